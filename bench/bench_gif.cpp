// GIF decoding of a large animated picture, ours beside giflib on the same bytes.
// Target: ours takes no longer than giflib's.
// Also one tick of an animation on a 4096 x 4096 screen whose frames change nothing, and the
// animator's own tick on a large screen: composing, copying into its cache and repainting.
#include "imaging/gif_composer.h"
#include "imaging/gif_image.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/forms.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/streams.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "tests/imaging/gif_screen_support.h"
#include "utilctl/gif_animator.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <algorithm>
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

// One iteration is one tick: the next frame composed, as the animator asks for it. The frames
// repeat the screen, so nothing is cleared between them and nothing counts as changed: what a tick
// costs is decoding and comparing one frame, not clearing, copying and repainting the screen.
// Target: well under the half second a tick of a 4096 x 4096 screen took when every frame cleared
// and copied all of it.
void BM_GifTickEmptyFrames(benchmark::State& state)
{
    GifImage image = ParseGif(EmptyFramesGif(4096, 4096, 200));
    GifLimits limits;
    limits.MaxPixelsPerByte = std::uint64_t(1) << 40; // the work allowance is not what is measured,
    limits.MaxKeptPixels = limits.MaxPixels;           // nor the bound on what one picture keeps
    GifComposer composer(image, limits);
    std::int64_t changed = 0;
    for (auto _ : state) {
        if (!composer.Next())
            composer.SeekTo(0);
        changed += composer.Changed().IsEmpty() ? 0 : 1;
    }
    state.counters["changed_ticks"] = benchmark::Counter(double(changed));
}
// A 1600 x 1200 screen: a first frame that fills it, then three frames of a 16 x 16 square each,
// kept on the screen; the animation loops, so every fourth tick goes round to the first frame.
std::vector<std::uint8_t> SmallChangesGif()
{
    GifImage image;
    image.FormatVersion = 2;
    image.LoopFlag = true;
    DibImage back = MakeDib(1600, 1200, 8);
    back.Palette[0] = 0x00C0C0C0;
    back.Palette[1] = 0x000000FF;
    GifFrame first;
    first.Disposal = 1;
    first.DelayMs = 100;
    EncodeFrame(image, first, back);
    image.Frames.push_back(first);
    DibImage square = MakeDib(16, 16, 8);
    square.Palette = back.Palette;
    for (int y = 0; y < 16; ++y)
        std::fill_n(square.TopRow(y), 16, std::uint8_t(1));
    for (int i = 0; i < 3; ++i) {
        GifFrame frame;
        frame.Disposal = 1;
        frame.DelayMs = 100;
        frame.Left = std::uint16_t(400 + 300 * i);
        frame.Top = 600;
        EncodeFrame(image, frame, square);
        image.Frames.push_back(frame);
    }
    return ComposeGif(image);
}

// One iteration is one tick of the animator on a form, the wrap-around included: the frame
// composed into the animator's cache and the changed pixels painted on the window. Target: a tick
// that changes a square costs a small part of repainting the screen (a tick took 0.6 to 1.1 s on
// a large screen when the wrap-around made a new screen-sized bitmap and repainted all of it).
void BM_GifAnimatorTick(benchmark::State& state)
{
    InitializeGdi();
    HeadlessConfig config;
    config.ScreenWidth = 1700;
    config.ScreenHeight = 1300;
    InitializeWindowSystem(CreateHeadlessBackend(config));
    InitializeGraphics();
    InitializeControls();
    InitializeForms();
    {
        auto* form = new TForm(nullptr);
        form->SetBounds(0, 0, 1650, 1280);
        auto* animator = new TRxGIFAnimator(form);
        animator->SetBounds(0, 0, 1600, 1200);
        animator->SetParent(form);
        const std::vector<std::uint8_t> bytes = SmallChangesGif();
        TMemoryStream stream;
        stream.WriteBuffer(bytes.data(), Longint(bytes.size()));
        stream.SetPosition(0);
        animator->GetImage()->LoadFromStream(&stream);
        form->Show();
        test_driver::PumpUntilIdle();
        for (auto _ : state) {
            animator->TimerTick(animator->Timer());
            benchmark::DoNotOptimize(test_driver::PumpUntilIdle());
        }
        delete form;
    }
    FinalizeForms();
    FinalizeControls();
    FinalizeGraphics();
    FinalizeWindowSystem();
    FinalizeGdi();
}
}  // namespace

BENCHMARK(BM_GifAnimatorTick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifTickEmptyFrames)->Name("BM_GifTick/empty_frames_4096x4096")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifDecode)->Name("BM_GifDecode/banner_24x640x480")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifDecodeGiflib)->Name("BM_GifDecodeGiflib/banner_24x640x480")->Unit(benchmark::kMillisecond);
