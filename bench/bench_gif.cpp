// GIF decoding of a large animated picture, ours beside giflib on the same bytes.
// Target: ours takes no longer than giflib's.
#include "imaging/gif_image.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cmath>
#include <cstring>

namespace
{
// 24 frames of 640 x 480 with 256 colours: moving bands over noise, as an animated banner is.
const std::vector<std::uint8_t>& AnimatedBanner()
{
    static const std::vector<std::uint8_t> bytes = [] {
        GifImage image;
        image.FormatVersion = 2;
        image.LoopFlag = true;
        std::uint32_t seed = 99;
        for (int f = 0; f < 24; ++f) {
            DibImage dib = MakeDib(640, 480, 8);
            for (int i = 0; i < 256; ++i)
                dib.Palette[std::size_t(i)] = std::uint32_t(i * 0x030201);
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) {
                    seed = seed * 1664525u + 1013904223u;
                    const int band = int(128 + 100 * std::sin((x + f * 20) * 0.02));
                    dib.TopRow(y)[x] = std::uint8_t(((seed >> 28) == 0 ? seed >> 20 : band + y / 60) & 0xFF);
                }
            GifFrame frame;
            frame.DelayMs = 100;
            EncodeFrame(image, frame, dib);
            image.Frames.push_back(frame);
        }
        return ComposeGif(image);
    }();
    return bytes;
}

void BM_GifDecode(benchmark::State& state)
{
    const auto& bytes = AnimatedBanner();
    for (auto _ : state) {
        GifImage image = ParseGif(bytes);
        for (GifFrame& frame : image.Frames)
            benchmark::DoNotOptimize(DecodeFrame(frame).Pixels.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

struct MemoryReader
{
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t Pos;
};

void BM_GifDecodeGiflib(benchmark::State& state)
{
    const auto& bytes = AnimatedBanner();
    for (auto _ : state) {
        MemoryReader reader{bytes.data(), bytes.size(), 0};
        int error = 0;
        GifFileType* gif = DGifOpen(&reader, [](GifFileType* g, GifByteType* out, int count) {
            auto* r = static_cast<MemoryReader*>(g->UserData);
            const std::size_t n = std::min(std::size_t(count), r->Size - r->Pos);
            std::memcpy(out, r->Data + r->Pos, n);
            r->Pos += n;
            return int(n);
        }, &error);
        if (!gif || DGifSlurp(gif) != GIF_OK)
            state.SkipWithError("giflib could not read the banner");
        benchmark::DoNotOptimize(gif ? gif->SavedImages : nullptr);
        if (gif)
            DGifCloseFile(gif, &error);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
}  // namespace

BENCHMARK(BM_GifDecode)->Name("BM_GifDecode/banner_24x640x480")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifDecodeGiflib)->Name("BM_GifDecodeGiflib/banner_24x640x480")->Unit(benchmark::kMillisecond);
