// The drawing layer's own pixel code against the same work done directly with Cairo, in one run:
// filling rectangles, copying blocks, writing a line of text and filling a polygon, each on a
// 512 x 512 32-bit surface. The pairs show what our exact rules (ROP evaluation, integer
// rasterisation, clipping through regions) cost over the library's own paths.
#include "platform/gdi/alpha_blend.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/gdi/stretch.h"
#include "platform/gdi/text_out.h"

#include <benchmark/benchmark.h>

#include <cairo/cairo.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Each benchmark builds its surfaces, brushes, fonts and first pixels before its loop, so only the
// drawing calls and the small steps around them are timed. The target surface is not reset between
// iterations: every pass draws over the result of the last. After the loop the item count is set
// in pixels, characters or polygons, and the Cairo and GDI halves of a pair count the same unit,
// so their rates compare directly. Coordinates below are written for a side of 512 and must be
// checked if it changes.
constexpr int kSide = 512;

// A memory DC over a compatible bitmap, with the drawing layer started around it.
class GdiSurface
{
public:
    GdiSurface()
    {
        InitializeGdi();
        FDC = CreateCompatibleDC(nullptr);
        FBitmap = CreateCompatibleBitmap(FDC, kSide, kSide);
        SelectObject(FDC, FBitmap);
    }
    // The DC goes before the bitmap because the bitmap is still selected into it. Benchmarks with
    // a source and a dest nest two start and stop pairs, so the first FinalizeGdi must leave the
    // layer usable for the other surface's deletes.
    ~GdiSurface()
    {
        DeleteDC(FDC);
        DeleteObject(FBitmap);
        FinalizeGdi();
    }
    HDC DC() const { return FDC; }

private:
    HDC FDC = nullptr;
    HBITMAP FBitmap = nullptr;
};

class CairoSurface
{
public:
    CairoSurface()
        : FSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide)),
          FCairo(cairo_create(FSurface))
    {
        // Hard edges keep shapes comparable with integer rasterisation; in Cairo this setting does
        // not affect text.
        cairo_set_antialias(FCairo, CAIRO_ANTIALIAS_NONE);
    }
    ~CairoSurface()
    {
        cairo_destroy(FCairo);
        cairo_surface_destroy(FSurface);
    }
    cairo_t* Context() const { return FCairo; }
    cairo_surface_t* Surface() const { return FSurface; }

private:
    // Must stay declared before FCairo: members are initialised in declaration order, and
    // cairo_create needs the finished surface.
    cairo_surface_t* FSurface;
    cairo_t* FCairo;
};

// A 24-point star inside a 400-pixel circle, the kind of outline a map area has.
std::vector<TPoint> Star()
{
    std::vector<TPoint> points;
    for (int i = 0; i < 24; ++i) {
        const double angle = i * 3.14159265358979 / 12;
        // Even points are tips at radius 200, odd ones notches at 90, 15 degrees apart. Point 0 is
        // (456, 256) and point 1, cut to integers, is (342, 279). Coordinates stay within 56 to
        // 456, so the star never reaches the surface edge.
        const double radius = i % 2 ? 90 : 200;
        points.push_back({int(256 + radius * std::cos(angle)), int(256 + radius * std::sin(angle))});
    }
    return points;
}

// An array rather than a pointer, so that sizeof yields the length: 38 bytes less the terminator
// is 37 characters.
const char kText[] = "Organisation 1234, Nevsky prospect 28";

void BM_FillRect_Gdi(benchmark::State& state)
{
    GdiSurface surface;
    // The colour is ordered blue, green, red from the high byte: red 0x99, green 0x66, blue 0x33,
    // which are the 0.6, 0.4, 0.2 of the Cairo half.
    HBRUSH brush = CreateSolidBrush(0x336699);
    int i = 0;
    for (auto _ : state) {
        // The position moves each pass but the rectangle always fits: the furthest right and
        // bottom edges are 499 and 399. Nothing is clipped, so each fill is the full 10,000 pixels
        // counted below. Pass 450 fills from (50, 150) to (150, 250).
        const TRect rect{i % 400, i % 300, i % 400 + 100, i % 300 + 100};
        FillRect(surface.DC(), &rect, brush);
        ++i;
    }
    DeleteObject(brush);
    state.SetItemsProcessed(state.iterations() * 100 * 100);
}
BENCHMARK(BM_FillRect_Gdi);

void BM_FillRect_Cairo(benchmark::State& state)
{
    CairoSurface surface;
    cairo_set_source_rgb(surface.Context(), 0.6, 0.4, 0.2);
    int i = 0;
    for (auto _ : state) {
        cairo_rectangle(surface.Context(), i % 400, i % 300, 100, 100);
        cairo_fill(surface.Context());
        ++i;
    }
    cairo_surface_flush(surface.Surface());
    state.SetItemsProcessed(state.iterations() * 100 * 100);
}
BENCHMARK(BM_FillRect_Cairo);

// Gives a surface non-trivial pixels, so no library can skip a copy of a known-empty source.
void Scribble(HDC dc)
{
    // Sixteen bands of 32 rows cover exactly the 512 rows of the surface. The last one, i = 15,
    // has the colour (240, 15, 105).
    for (int i = 0; i < 16; ++i) {
        HBRUSH brush = CreateSolidBrush(RGB(BYTE(i * 16), BYTE(255 - i * 16), BYTE(i * 7)));
        const TRect band{0, i * 32, kSide, i * 32 + 32};
        FillRect(dc, &band, brush);
        DeleteObject(brush);
    }
}

void Scribble(cairo_t* cairo)
{
    for (int i = 0; i < 16; ++i) {
        // Close to the GDI bands rather than equal: for i = 15 red is 0.9375, about 239 of 255
        // against 240 there.
        cairo_set_source_rgb(cairo, i / 16.0, 1 - i / 16.0, i * 7 / 255.0);
        cairo_rectangle(cairo, 0, i * 32, kSide, 32);
        cairo_fill(cairo);
    }
}

void BM_BitBlt_Gdi(benchmark::State& state)
{
    GdiSurface source, dest;
    Scribble(source.DC());
    Scribble(dest.DC());
    for (auto _ : state)
        BitBlt(dest.DC(), 128, 128, 256, 256, source.DC(), 0, 0, SRCCOPY);
    state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_BitBlt_Gdi);

void BM_BitBltInvert_Gdi(benchmark::State& state)
{
    GdiSurface source, dest;
    Scribble(source.DC());
    Scribble(dest.DC());
    // SRCINVERT XORs the source into the destination, so it must read both. Two passes restore the
    // block, and the destination alternates between two pictures.
    for (auto _ : state)
        BitBlt(dest.DC(), 128, 128, 256, 256, source.DC(), 0, 0, SRCINVERT);
    state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_BitBltInvert_Gdi);

void BM_BitBlt_Cairo(benchmark::State& state)
{
    CairoSurface source, dest;
    Scribble(source.Context());
    Scribble(dest.Context());
    // SOURCE replaces the destination pixels as SRCCOPY does; Cairo's default operator would
    // blend.
    cairo_set_operator(dest.Context(), CAIRO_OPERATOR_SOURCE);
    for (auto _ : state) {
        // The offset places the source's origin at (128, 128), so the rectangle there takes source
        // pixels from (0, 0), as in the BitBlt call.
        cairo_set_source_surface(dest.Context(), source.Surface(), 128, 128);
        cairo_rectangle(dest.Context(), 128, 128, 256, 256);
        cairo_fill(dest.Context());
    }
    cairo_surface_flush(dest.Surface());
    state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_BitBlt_Cairo);

void BM_AlphaBlend_Gdi(benchmark::State& state)
{
    GdiSurface source, dest;
    Scribble(source.DC());
    Scribble(dest.DC());
    // The constant alpha of 160 scales the source on top of its per-pixel alpha; the Cairo half
    // passes the same factor, 160 / 255 or about 0.63.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 160, AC_SRC_ALPHA};
    for (auto _ : state)
        AlphaBlend(dest.DC(), 128, 128, 256, 256, source.DC(), 0, 0, 256, 256, blend);
    state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_AlphaBlend_Gdi);

void BM_AlphaBlend_Cairo(benchmark::State& state)
{
    CairoSurface source, dest;
    Scribble(source.Context());
    Scribble(dest.Context());
    for (auto _ : state) {
        cairo_set_source_surface(dest.Context(), source.Surface(), 128, 128);
        cairo_rectangle(dest.Context(), 128, 128, 256, 256);
        // cairo_paint_with_alpha fills the whole clip, so the clip is what limits it to the block.
        // Clips only ever shrink by intersection, hence the reset after each pass.
        cairo_clip(dest.Context());
        cairo_paint_with_alpha(dest.Context(), 160 / 255.0);
        cairo_reset_clip(dest.Context());
    }
    cairo_surface_flush(dest.Surface());
    state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_AlphaBlend_Cairo);

// Shrinking a 512-pixel square to 200 pixels, smoothed.
void BM_StretchHalftone_Gdi(benchmark::State& state)
{
    GdiSurface source, dest;
    Scribble(source.DC());
    // The mode is set on the destination because StretchBlt reads it from there.
    SetStretchBltMode(dest.DC(), HALFTONE);
    for (auto _ : state)
        StretchBlt(dest.DC(), 0, 0, 200, 200, source.DC(), 0, 0, kSide, kSide, SRCCOPY);
    state.SetItemsProcessed(state.iterations() * 200 * 200);
}
BENCHMARK(BM_StretchHalftone_Gdi);

void BM_StretchHalftone_Cairo(benchmark::State& state)
{
    CairoSurface source, dest;
    Scribble(source.Context());
    cairo_set_operator(dest.Context(), CAIRO_OPERATOR_SOURCE);
    for (auto _ : state) {
        // cairo_scale multiplies into the current matrix. Without the save and restore the factor
        // 0.390625 would compound, and the second pass would draw about 78 pixels instead of 200.
        cairo_save(dest.Context());
        cairo_scale(dest.Context(), 200.0 / kSide, 200.0 / kSide);
        cairo_set_source_surface(dest.Context(), source.Surface(), 0, 0);
        // The filter belongs to the pattern that cairo_set_source_surface has just created, so it
        // has to be set again after each such call.
        cairo_pattern_set_filter(cairo_get_source(dest.Context()), CAIRO_FILTER_GOOD);
        cairo_paint(dest.Context());
        cairo_restore(dest.Context());
    }
    cairo_surface_flush(dest.Surface());
    state.SetItemsProcessed(state.iterations() * 200 * 200);
}
BENCHMARK(BM_StretchHalftone_Cairo);

void BM_TextOut_Gdi(benchmark::State& state)
{
    GdiSurface surface;
    LOGFONT logFont;
    // A negative height asks for the character height without internal leading, matching Cairo's
    // font size of 11.
    logFont.lfHeight = -11;
    std::strcpy(logFont.lfFaceName, "Tahoma");
    HFONT font = CreateFontIndirect(&logFont);
    SelectObject(surface.DC(), font);
    // Only glyph pixels are written, with no background box, as cairo_show_text does.
    SetBkMode(surface.DC(), TRANSPARENT);
    const int length = int(sizeof(kText) - 1);
    for (auto _ : state)
        TextOut(surface.DC(), 10, 100, kText, length);
    DeleteObject(font);
    state.SetItemsProcessed(state.iterations() * length);
}
BENCHMARK(BM_TextOut_Gdi);

void BM_TextOut_Cairo(benchmark::State& state)
{
    CairoSurface surface;
    cairo_select_font_face(surface.Context(), "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(surface.Context(), 11);
    cairo_set_source_rgb(surface.Context(), 0, 0, 0);
    for (auto _ : state) {
        // Cairo's y is the baseline while TextOut's default is the top of the line, hence 100 +
        // 11. Showing text advances the current point, so it is set again each pass.
        cairo_move_to(surface.Context(), 10, 111);
        cairo_show_text(surface.Context(), kText);
    }
    cairo_surface_flush(surface.Surface());
    state.SetItemsProcessed(state.iterations() * int(sizeof(kText) - 1));
}
BENCHMARK(BM_TextOut_Cairo);

void BM_Polygon_Gdi(benchmark::State& state)
{
    GdiSurface surface;
    HBRUSH brush = CreateSolidBrush(0x20A020);
    SelectObject(surface.DC(), brush);
    const std::vector<TPoint> star = Star();
    for (auto _ : state)
        Polygon(surface.DC(), star.data(), int(star.size()));
    DeleteObject(brush);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Polygon_Gdi);

void BM_Polygon_Cairo(benchmark::State& state)
{
    CairoSurface surface;
    const std::vector<TPoint> star = Star();
    // Corresponds to GDI's default ALTERNATE polygon mode.
    cairo_set_fill_rule(surface.Context(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_width(surface.Context(), 1);
    for (auto _ : state) {
        // Half a pixel moves each vertex to a pixel centre, so a line of width 1 covers one row of
        // pixels instead of straddling two.
        cairo_move_to(surface.Context(), star[0].X + 0.5, star[0].Y + 0.5);
        for (std::size_t i = 1; i < star.size(); ++i)
            cairo_line_to(surface.Context(), star[i].X + 0.5, star[i].Y + 0.5);
        cairo_close_path(surface.Context());
        cairo_set_source_rgb(surface.Context(), 0.12, 0.62, 0.12);
        // Keeps the path for the outline, since Polygon both fills and strokes; cairo_stroke then
        // clears it for the next pass.
        cairo_fill_preserve(surface.Context());
        cairo_set_source_rgb(surface.Context(), 0, 0, 0);
        cairo_stroke(surface.Context());
    }
    cairo_surface_flush(surface.Surface());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Polygon_Cairo);

} // namespace
