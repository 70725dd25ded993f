// Drawing a ribbon tab-group body (an 8 x 68 part, margins 3, 14, 3, 0) 10,000 times, at one size
// and at two alternating sizes, against Cairo painting the same nine cells from the same pixels.

#include "controls/foundation/gdiplus_binding.h"
#include "controls/ribbon/bar_skin.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/gdi/gdi_startup.h"

#include <benchmark/benchmark.h>

#include <cairo/cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Times a skinned part's draw against a hand-written Cairo equivalent. One generated pixel set
// feeds both sides: it is loaded into the skinned part through a GDI+ bitmap, and kept as a vector
// that Cairo wraps as an image surface. The fixture is built on first use, ahead of the timed
// loop, and shared by all four cases. Each case reports a single iteration of kDraws draws.
constexpr int kPartWidth = 8, kPartHeight = 68;
constexpr TRect kMargins{3, 14, 3, 0};
constexpr int kDraws = 10000;

// A premultiplied body: a vertical gradient with a darker outline.
std::vector<std::uint32_t> BodyPixels()
{
    std::vector<std::uint32_t> pixels(size_t(kPartWidth * kPartHeight));
    for (int y = 0; y < kPartHeight; ++y)
        for (int x = 0; x < kPartWidth; ++x) {
            const bool edge = x == 0 || x == kPartWidth - 1 || y == 0;
            // Off the edge y runs from 1 to 67, so c falls from 239 to 173. The bottom row is no
            // edge, in keeping with the bottom margin of 0.
            const std::uint32_t c = edge ? 0x90 : std::uint32_t(0xF0 - y);
            // Alpha is 0xFF, so premultiplied and straight values are equal; an edge pixel comes
            // out as 0xFF9098FF.
            pixels[size_t(y * kPartWidth + x)] = 0xFF000000u | c << 16 | (c + 8 > 255 ? 255 : c + 8) << 8 | 0xFF;
        }
    return pixels;
}

struct Setup
{
    Setup()
    {
        InitializeGdi();
        InitializeGraphics();
        GdiPlusAvailable();
        std::vector<std::uint32_t> pixels = BodyPixels();
        GpBitmap* atlas = nullptr;
        // GDI+ reads the caller's buffer in place here, so pixels must outlive atlas; it lives to
        // the end of the constructor.
        GdiPlus().GdipCreateBitmapFromScan0(kPartWidth, kPartHeight, kPartWidth * 4, PixelFormat32bppPARGB,
                                            reinterpret_cast<BYTE*>(pixels.data()), &atlas);
        Part = std::make_unique<TdxSkinnedRect>();
        Part->LoadFromBitmap(atlas, {0, 0, kPartWidth, kPartHeight}, kMargins);
        GdiPlus().GdipDisposeImage(atlas);
        Target = std::make_unique<TBitmap>();
        Target->SetPixelFormat(pf32bit);
        // Holds the largest draw, whose right and bottom are 130 and 103.
        Target->SetSize(200, 120);
        Source = pixels;
    }
    std::unique_ptr<TdxSkinnedRect> Part;
    std::unique_ptr<TBitmap> Target;
    std::vector<std::uint32_t> Source;
};

Setup& Shared()
{
    static Setup setup;
    return setup;
}

void SkinPartOneSize(benchmark::State& state)
{
    Setup& s = Shared();
    HDC dc = s.Target->GetCanvas()->GetHandle();
    for (auto _ : state)
        for (int i = 0; i < kDraws; ++i)
            s.Part->Draw(dc, {10, 10, 10 + 120, 10 + 93});
}
// The time shown covers all 10,000 draws, so 50 ms would mean 5 microseconds a draw. A single
// iteration also counts whatever the first draw costs extra.
BENCHMARK(SkinPartOneSize)->Unit(benchmark::kMillisecond)->Iterations(1);

void SkinPartAlternatingSizes(benchmark::State& state)
{
    Setup& s = Shared();
    HDC dc = s.Target->GetCanvas()->GetHandle();
    for (auto _ : state)
        for (int i = 0; i < kDraws; ++i) {
            // Even draws are 90 wide and odd ones 120, so no two draws in a row share a size.
            const int width = i % 2 ? 120 : 90;
            s.Part->Draw(dc, {10, 10, 10 + width, 10 + 93});
        }
}
BENCHMARK(SkinPartAlternatingSizes)->Unit(benchmark::kMillisecond)->Iterations(1);

// Cairo: the nine cells, each scaled from its source rectangle into its target, every draw.
void CairoNineCells(cairo_t* cr, cairo_surface_t* source, int width, int height)
{
    // For a 120 x 93 target the cuts are xs 0, 3, 5, 8 to tx 0, 3, 117, 120, and ys 0, 14, 68, 68
    // to ty 0, 14, 93, 93.
    const int xs[4] = {0, kMargins.Left, kPartWidth - kMargins.Right, kPartWidth};
    const int ys[4] = {0, kMargins.Top, kPartHeight - kMargins.Bottom, kPartHeight};
    const int tx[4] = {0, kMargins.Left, width - kMargins.Right, width};
    const int ty[4] = {0, kMargins.Top, height - kMargins.Bottom, height};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const int sw = xs[column + 1] - xs[column], sh = ys[row + 1] - ys[row];
            const int dw = tx[column + 1] - tx[column], dh = ty[row + 1] - ty[row];
            // The bottom margin of 0 leaves the last row empty, so six cells are painted. Skipping
            // also keeps the scale below from dividing by zero.
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
                continue;
            // Clip and transform accumulate in the context, so each cell must undo its own.
            cairo_save(cr);
            cairo_rectangle(cr, 10 + tx[column], 10 + ty[row], dw, dh);
            cairo_clip(cr);
            // Translating before scaling keeps the target offset in unscaled pixels; the source
            // offset below is then in source pixels.
            cairo_translate(cr, 10 + tx[column], 10 + ty[row]);
            cairo_scale(cr, double(dw) / sw, double(dh) / sh);
            cairo_set_source_surface(cr, source, -xs[column], -ys[row]);
            // The filter belongs to the pattern that setting the source has just created, so it
            // must be set again for each cell.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            cairo_paint(cr);
            cairo_restore(cr);
        }
}

void CairoOneSizeOrAlternating(benchmark::State& state, bool alternate)
{
    Setup& s = Shared();
    // Cairo uses this memory without copying it; the static fixture keeps it alive past the
    // surface.
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(s.Source.data()), CAIRO_FORMAT_ARGB32, kPartWidth, kPartHeight, kPartWidth * 4);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 120);
    cairo_t* cr = cairo_create(target);
    for (auto _ : state)
        for (int i = 0; i < kDraws; ++i)
            CairoNineCells(cr, source, alternate && i % 2 ? 90 : 120, 93);
    cairo_surface_flush(target);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
}

void CairoOneSize(benchmark::State& state)
{
    CairoOneSizeOrAlternating(state, false);
}
BENCHMARK(CairoOneSize)->Unit(benchmark::kMillisecond)->Iterations(1);

void CairoAlternatingSizes(benchmark::State& state)
{
    CairoOneSizeOrAlternating(state, true);
}
BENCHMARK(CairoAlternatingSizes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
