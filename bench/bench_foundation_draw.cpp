// The control foundation's drawing: Lanczos-3 resampling against Cairo's best filter on the same
// picture, the solid brush cache's hit path, and the multi-line text engine against Pango laying
// out and drawing the same text in the same font and width (a short caption too, beside the
// platform's DrawText and Pango).
#include "controls/foundation/bitmap32.h"
#include "controls/foundation/brush_cache.h"
#include "controls/foundation/resample.h"
#include "controls/foundation/text_layout.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/cp1251.h"

#include "bench/cairo_bench_support.h"

#include <benchmark/benchmark.h>

#include <cairo/cairo.h>
#include <pango/pangocairo.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace {
constexpr int kSourceWidth = 2000;
constexpr int kSourceHeight = 1500;

std::atomic<long> gAllocations{0};

// A picture with detail at every scale: stripes, a gradient and a checkerboard.
void FillPicture(std::uint32_t* pixels, int width, int height, int stride)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t r = (x * 255 / width) & 0xFF;
            const std::uint32_t g = ((x / 7 + y / 5) % 2) * 200;
            const std::uint32_t b = (y * 3) & 0xFF;
            pixels[std::ptrdiff_t(y) * stride + x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
}

struct Graphics
{
    Graphics()
    {
        InitializeGdi();
        InitializeGraphics();
    }
};

const Graphics& StartGraphics()
{
    static const Graphics graphics;
    return graphics;
}

// Made once, outside the timed loops, and kept for every case.
TcxBitmap& SourceBitmap()
{
    static const std::unique_ptr<TcxBitmap> source = [] {
        auto bitmap = std::make_unique<TcxBitmap>(kSourceWidth, kSourceHeight);
        TRGBColors pixels(std::size_t(kSourceWidth) * kSourceHeight);
        FillPicture(pixels.data(), kSourceWidth, kSourceHeight, kSourceWidth);
        bitmap->SetPixels(pixels);
        return bitmap;
    }();
    return *source;
}

void BM_LanczosResample(benchmark::State& state)
{
    StartGraphics();
    TcxBitmap& source = SourceBitmap();
    TcxBitmap dest(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        ResampleBitmap(&source, &dest, /*force=*/true);
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

void BM_CairoBestScale(benchmark::State& state)
{
    cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSourceWidth, kSourceHeight);
    FillPicture(reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(source)), kSourceWidth, kSourceHeight,
                cairo_image_surface_get_stride(source) / 4);
    cairo_surface_mark_dirty(source);
    const int width = int(state.range(0)), height = int(state.range(1));
    cairo_surface_t* dest = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    for (auto _ : state) {
        cairo_t* cr = cairo_create(dest);
        cairo_scale(cr, double(width) / kSourceWidth, double(height) / kSourceHeight);
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(dest);
    }
    cairo_surface_destroy(dest);
    cairo_surface_destroy(source);
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

constexpr int kColumnWidth = 300;
constexpr int kColumnHeight = 4000;
constexpr std::size_t kTextBytes = 10 * 1024;
constexpr int kFontPixels = 12;

// About 10 KB of Russian prose in paragraphs, the same bytes for both engines. Built in a plain
// function: clang 14 crashes on the converted literal inside a lambda that initialises a static.
AnsiString BuildTenKilobytesOfText()
{
    const AnsiString sentence =
        "Справочник содержит адреса, телефоны и виды деятельности организаций города; "
        "поиск ведётся по рубрикам, улицам и названиям. "_cp;
    AnsiString result;
    for (int i = 0; result.size() < kTextBytes; ++i) {
        result += sentence;
        if (i % 4 == 3)
            result += "\r\n";
    }
    result.resize(kTextBytes);
    return result;
}

const AnsiString& TenKilobytesOfText()
{
    static const AnsiString text = BuildTenKilobytesOfText();
    return text;
}

void BM_TextLayoutDraw(benchmark::State& state)
{
    StartGraphics();
    TBitmap column;
    column.SetPixelFormat(pf32bit);
    column.SetSize(kColumnWidth, kColumnHeight);
    TCanvas* canvas = column.GetCanvas();
    canvas->GetFont()->SetName("Tahoma");
    canvas->GetFont()->SetHeight(-kFontPixels);
    const AnsiString& text = TenKilobytesOfText();
    int height = 0;
    for (auto _ : state) {
        TRect r{0, 0, kColumnWidth, kColumnHeight};
        height = DrawTextWithHighlight(canvas->GetHandle(), text, r, mlWordBreak, 0, 0, clNone, clNone);
        benchmark::DoNotOptimize(height);
    }
    state.counters["text_height"] = height;
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}

void BM_PangoLayoutDraw(benchmark::State& state)
{
    const std::string text = Cp1251ToUtf8(TenKilobytesOfText());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kColumnWidth, kColumnHeight);
    cairo_t* cr = cairo_create(surface);
    // A font map of its own, freed before the platform shuts fontconfig down at exit.
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(fontMap);
    pango_cairo_update_context(cr, context);
    PangoFontDescription* font = pango_font_description_from_string("Liberation Sans");
    pango_font_description_set_absolute_size(font, kFontPixels * PANGO_SCALE);
    int height = 0;
    for (auto _ : state) {
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_font_description(layout, font);
        pango_layout_set_width(layout, kColumnWidth * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        pango_layout_set_text(layout, text.data(), int(text.size()));
        cairo_move_to(cr, 0, 0);
        pango_cairo_show_layout(cr, layout);
        pango_layout_get_pixel_size(layout, nullptr, &height);
        g_object_unref(layout);
    }
    cairo_surface_flush(surface);
    state.counters["text_height"] = height;
    state.SetBytesProcessed(state.iterations() * std::int64_t(TenKilobytesOfText().size()));
    pango_font_description_free(font);
    g_object_unref(context);
    g_object_unref(fontMap);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// A short caption, as bars and ribbons draw them: the engine against the platform's DrawText on
// the same DC, font and rectangle.
void DrawShortCaption(benchmark::State& state, bool engine)
{
    StartGraphics();
    TBitmap button;
    button.SetPixelFormat(pf32bit);
    button.SetSize(80, 24);
    TCanvas* canvas = button.GetCanvas();
    canvas->GetFont()->SetName("Tahoma");
    canvas->GetFont()->SetHeight(-11);
    HDC dc = canvas->GetHandle();
    const AnsiString caption = "OK";
    for (auto _ : state) {
        TRect r{0, 0, 80, 24};
        if (engine)
            benchmark::DoNotOptimize(DrawTextWithHighlight(dc, caption, r, mlSingleLine | mlhaCenter |
                                                                            (mlvaCenter << mlVertAlignShift),
                                                           0, 0, clNone, clNone));
        else
            benchmark::DoNotOptimize(
                DrawText(dc, caption.data(), int(caption.size()), &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER));
    }
}

void BM_TextLayoutShortCaption(benchmark::State& state)
{
    DrawShortCaption(state, /*engine=*/true);
}

void BM_PlatformDrawTextShortCaption(benchmark::State& state)
{
    DrawShortCaption(state, /*engine=*/false);
}

// The same caption centred in the same 80 x 24 rectangle by Pango onto Cairo.
void BM_PangoShortCaption(benchmark::State& state)
{
    TCairoPeer peer(80, 24);
    for (auto _ : state) {
        peer.Text({0, 0, 80, 24}, "OK", clBlack, TCairoPeer::TAlign::Center);
        peer.Flush();
    }
}

void BM_BrushCacheHit(benchmark::State& state)
{
    StartGraphics();
    TcxSolidBrushCache cache;
    for (int i = 0; i < 64; ++i)
        cache.GetBrush(TColor(i * 0x030201));
    const long before = gAllocations.load();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.GetBrush(TColor((i & 63) * 0x030201)));
        ++i;
    }
    state.counters["allocations_per_hit"] =
        benchmark::Counter(double(gAllocations.load() - before) / double(state.iterations()));
}
} // namespace

// Counts every allocation, so the brush cache's hits can show they make none. The replacement
// pairs malloc with free on purpose; gcc cannot see that the two replacements belong together.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    ++gAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

BENCHMARK(BM_LanczosResample)->Name("BM_LanczosResample/2000x1500_to_400x300")->Args({400, 300})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoBestScale)->Name("BM_CairoBestScale/2000x1500_to_400x300")->Args({400, 300})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanczosResample)->Name("BM_LanczosResample/2000x1500_to_4000x3000")->Args({4000, 3000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoBestScale)->Name("BM_CairoBestScale/2000x1500_to_4000x3000")->Args({4000, 3000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrushCacheHit);
BENCHMARK(BM_TextLayoutDraw)->Name("BM_TextLayoutDraw/10k_into_300px")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PangoLayoutDraw)->Name("BM_PangoLayoutDraw/10k_into_300px")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextLayoutShortCaption)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlatformDrawTextShortCaption)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PangoShortCaption)->Unit(benchmark::kMicrosecond);
