// PNG decoding of large pictures, ours beside libpng on the same bytes, and colour reduction.
// Target: our decode takes no longer than libpng's on both inputs.
#include "imaging/colour_reduction.h"
#include "imaging/png_document.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <cstring>

namespace
{
// A photo-like picture: smooth gradients with a little noise, as scanned logos and banners are.
DibImage PhotoLike(int width, int height)
{
    DibImage dib = MakeDib(width, height, 24);
    // A fixed seed makes the picture the same on every run, so timings refer to identical data.
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = dib.TopRow(y);
        for (int x = 0; x < width; ++x, p += 3) {
            // A linear congruential step that relies on unsigned arithmetic wrapping at 32 bits.
            seed = seed * 1664525u + 1013904223u;
            // The top three bits give 0 to 7, shifted to -4 to 3. All three channels of a pixel
            // get the same noise.
            const int noise = int(seed >> 29) - 4;
            p[0] = std::uint8_t(std::clamp(int(128 + 100 * std::sin(x * 0.01) + noise), 0, 255));
            p[1] = std::uint8_t(std::clamp(int(128 + 100 * std::cos(y * 0.013) + noise), 0, 255));
            // The clamp matters here: near the top left corner the ramp is 0 and noise of -4 would
            // wrap to 252. The sine and cosine channels stay between 24 and 231.
            p[2] = std::uint8_t(std::clamp(int((x + y) / 16 % 256 + noise), 0, 255));
        }
    }
    return dib;
}

DibImage PaletteLike(int width, int height)
{
    // One byte per pixel, an index into the palette filled below.
    DibImage dib = MakeDib(width, height, 8);
    for (int i = 0; i < 256; ++i)
        dib.Palette[std::size_t(i)] = std::uint32_t(i * 0x010305);
    // Blocks 40 wide and 25 high share an index: x = 85, y = 30 gives (2 + 1) * 7 = 21. Long runs
    // of equal bytes make this input very unlike the photo.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dib.TopRow(y)[x] = std::uint8_t((x / 40 + y / 25) * 7 % 256);
    return dib;
}

// Both decoders read the bytes made here, so they face the same filters and compression.
std::vector<std::uint8_t> Encode(const DibImage& dib)
{
    PngDocument image;
    image.AssignFromDib(dib, false, 0);
    image.RowFilters = 0x1F;  // adaptive filters, as common encoders write
    image.DeflateLevel = 6;
    return image.SaveToBytes();
}

// Encoded once, on first use. The call is evaluated as an argument before the decode function
// starts, so building the picture is not timed.
const std::vector<std::uint8_t>& Photo()
{
    static const std::vector<std::uint8_t> bytes = Encode(PhotoLike(2000, 2000));
    return bytes;
}
const std::vector<std::uint8_t>& Paletted()
{
    static const std::vector<std::uint8_t> bytes = Encode(PaletteLike(2000, 2000));
    return bytes;
}

void DecodeOurs(benchmark::State& state, const std::vector<std::uint8_t>& bytes)
{
    PngDocument image;
    for (auto _ : state) {
        image.LoadFromBytes(bytes);
        benchmark::DoNotOptimize(image.HeaderChunk().Pixels.Pixels.data());
    }
    // Counts compressed input bytes, as DecodeLibpng does, so the two rates are comparable.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

// A read position over bytes it does not own; Pos never passes Size. It must live until libpng has
// finished reading.
struct MemoryReader
{
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t Pos;
};

// libpng decoding the same bytes into rows of the file's own layout.
void DecodeLibpng(benchmark::State& state, const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
    for (auto _ : state) {
        // A read structure serves one image only, so creating and destroying it is part of each
        // timed decode.
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        MemoryReader reader{bytes.data(), bytes.size(), 0};
        // The lambda captures nothing and so converts to the plain function pointer libpng wants;
        // the reader reaches it through the io pointer.
        png_set_read_fn(png, &reader, [](png_structp p, png_bytep out, png_size_t count) {
            auto* r = static_cast<MemoryReader*>(png_get_io_ptr(p));
            const std::size_t n = std::min(count, r->Size - r->Pos);
            std::memcpy(out, r->Data + r->Pos, n);
            r->Pos += n;
        });
        // The header has to be read before the row size and height are known. No transformations
        // are set, so a 24-bit row 2000 pixels wide takes 6000 bytes.
        png_read_info(png, info);
        const std::size_t rowBytes = png_get_rowbytes(png, info);
        const std::uint32_t height = png_get_image_height(png, info);
        // Grows on the first iteration only, since later ones decode the same picture. The row
        // pointers are set after it because resizing may move the buffer.
        pixels.resize(rowBytes * height);
        rows.resize(height);
        for (std::uint32_t y = 0; y < height; ++y)
            rows[y] = pixels.data() + y * rowBytes;
        png_read_image(png, rows.data());
        // Reads on through the chunks after the image data to the end of the file.
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

void BM_PngDecode_Photo(benchmark::State& state) { DecodeOurs(state, Photo()); }
void BM_PngDecodeLibpng_Photo(benchmark::State& state) { DecodeLibpng(state, Photo()); }
void BM_PngDecode_Palette(benchmark::State& state) { DecodeOurs(state, Paletted()); }
void BM_PngDecodeLibpng_Palette(benchmark::State& state) { DecodeLibpng(state, Paletted()); }

void BM_ColourReduction(benchmark::State& state)
{
    // Built once and shared by all the methods, so they reduce the same picture.
    static const DibImage source = PhotoLike(1000, 1000);
    const auto method = ReductionMethod(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReduceDib(source, 8, method).Pixels.data());
    // Items are pixels, one million for each iteration.
    state.SetItemsProcessed(std::int64_t(state.iterations()) * 1000 * 1000);
}
}  // namespace

BENCHMARK(BM_PngDecode_Photo)->Name("BM_PngDecode/photo_2000x2000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngDecodeLibpng_Photo)->Name("BM_PngDecodeLibpng/photo_2000x2000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngDecode_Palette)->Name("BM_PngDecode/palette_2000x2000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngDecodeLibpng_Palette)->Name("BM_PngDecodeLibpng/palette_2000x2000")->Unit(benchmark::kMillisecond);
// Methods by number: 0 popularity, 1 median cut, 2 cube 7x8x4, 3 cube 6x6x6, 4 triad, 5 grey.
BENCHMARK(BM_ColourReduction)->Name("BM_ColourReduction/photo_1000x1000")->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
