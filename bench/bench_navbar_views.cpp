// The task pane view's full redraw: 10 groups of 50 links drawn into the bar's off-screen bitmap
// (background and group gradients, caption buttons with cut corners, frames, signs and texts),
// against Cairo and Pango drawing the same gradients, frames, images and texts at the same places.
#include "controls/foundation/drawing_startup.h"
#include "controls/navbar/navbar.h"
#include "controls/navbar/navbar_unit.h"
#include "controls/navbar/navbar_view_info.h"
#include "controls/navbar/views/navbar_office11.h"
#include "controls/navbar/views/navbar_palettes.h"
#include "controls/navbar/views/navbar_views_unit.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/forms_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/cp1251.h"
#include "platform/user/display_backend.h"

#include <benchmark/benchmark.h>

#include <cairo/cairo.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

namespace
{

// Each redraw covers 10 * 50 = 500 links; the group captions are drawn too but are not counted as
// items.
constexpr int kGroups = 10;
constexpr int kLinksPerGroup = 50;
constexpr int kBarWidth = 220;

const std::vector<std::string>& Captions()
{
    // The number comes last here: i = 7 gives "Ленинградская область 7". Both benchmarks use these
    // strings, the bar after conversion to CP1251.
    static const std::vector<std::string> captions = [] {
        const char* const names[] = {"Норвельская область", "Республика Карелия", "Ленинградская область",
                                     "Вологодская область", "Мурманская область"};
        std::vector<std::string> out;
        for (int i = 0; i < kGroups * kLinksPerGroup; ++i)
            out.push_back(names[i % 5] + std::string(" ") + std::to_string(i));
        return out;
    }();
    return captions;
}

void StartPlatform()
{
    // Must have run before a TBenchBar is built, which is why both benchmarks call StartPlatform
    // first.
    static const bool started = [] {
        InitializeGdi();
        InitializeWindowSystem(CreateHeadlessBackend(HeadlessConfig{}));
        InitializeGraphics();
        InitializeControls();
        InitializeForms();
        InitializeFoundationDrawing();
        InitializeNavBarUnit();
        InitializeNavBarViewsUnit();
        return true;
    }();
    (void)started;
}

// A bar in the task pane view, high enough to show every group, laid out once.
struct TBenchBar
{
    TdxNavBar* Bar = nullptr;
    // Borrowed from the bar; the destructor deletes only Bar.
    TdxNavBarViewInfo* Info = nullptr;

    TBenchBar()
    {
        Bar = new TdxNavBar(nullptr);
        // The view is chosen before ViewInfo() is read below, so that Info is the one that goes
        // with this view.
        Bar->SetView(12);
        int caption = 0;
        for (int g = 0; g < kGroups; ++g) {
            TdxNavBarGroup* group = Bar->GetGroups()->Add();
            group->SetCaption(Utf8ToCp1251("Федеральный округ " + std::to_string(g + 1)));
            for (int l = 0; l < kLinksPerGroup; ++l) {
                TdxNavBarItem* item = Bar->GetItems()->Add();
                item->SetCaption(Utf8ToCp1251(Captions()[std::size_t(caption++)]));
                group->CreateLink(item);
            }
        }
        // The height of 100 is provisional. The first calculation only serves to find where the
        // last group ends.
        Bar->SetBounds(0, 0, kBarWidth, 100);
        Info = Bar->ViewInfo();
        Info->CreateInfo();
        Info->CalculateBounds();
        // One group gap is left below the last group: a bottom of 900 and a gap of 15 would make
        // the bar 915 high.
        const Integer content = Info->Groups(kGroups - 1)->Rect().Bottom + Info->GroupGap();
        Bar->SetBounds(0, 0, kBarWidth, content);
        // The new height calls for new rectangles, but the groups and links are unchanged, so
        // CreateInfo is not repeated. The bitmap is sized afterwards, from the final client area.
        Info->CalculateBounds();
        Bar->OffscreenBitmap()->SetSize(Info->ClientWidth(), Info->ClientHeight());
    }
    ~TBenchBar() { delete Bar; }
};

void BM_NavBarTaskPaneRedraw(benchmark::State& state)
{
    StartPlatform();
    TBenchBar bench;
    TdxNavBarCustomPainter* painter = bench.Bar->Painter();
    for (auto _ : state) {
        // Invalidated before every DrawControl, so that each iteration asks for a full redraw
        // instead of building on what the previous one left in the bitmap.
        painter->Invalidate(doRedraw);
        painter->DrawControl();
        benchmark::DoNotOptimize(bench.Bar->OffscreenBitmap()->GetCanvas()->GetHandle());
    }
    state.SetItemsProcessed(state.iterations() * kGroups * kLinksPerGroup);
}

void SetSource(cairo_t* cr, TColor color)
{
    // A COLORREF holds red in its low byte and blue in its third: 0xFF8000 gives red 0, green 128
    // / 255 and blue 1.
    const COLORREF c = ColorToRGB(color);
    cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

// Fills r with c1 at the left or top edge and c2 at the right or bottom one. The gradient line
// runs along one axis, so its other coordinate can be 0 wherever the rectangle lies.
void FillGradient(cairo_t* cr, const TRect& r, TColor c1, TColor c2, bool horizontal)
{
    cairo_pattern_t* pattern = horizontal ? cairo_pattern_create_linear(r.Left, 0, r.Right, 0)
                                          : cairo_pattern_create_linear(0, r.Top, 0, r.Bottom);
    const COLORREF a = ColorToRGB(c1);
    const COLORREF b = ColorToRGB(c2);
    cairo_pattern_add_color_stop_rgb(pattern, 0, (a & 0xFF) / 255.0, ((a >> 8) & 0xFF) / 255.0, ((a >> 16) & 0xFF) / 255.0);
    cairo_pattern_add_color_stop_rgb(pattern, 1, (b & 0xFF) / 255.0, ((b >> 8) & 0xFF) / 255.0, ((b >> 16) & 0xFF) / 255.0);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    cairo_fill(cr);
    // Drops only this function's reference; the context holds its own until another source is set.
    cairo_pattern_destroy(pattern);
}

// The layout is shared between calls: text and width are replaced here, but the font is whatever
// the caller set last. With the ellipsis mode set on the layout, text wider than r is shortened at
// its end.
void DrawText(cairo_t* cr, PangoLayout* layout, const std::string& text, const TRect& r, TColor color)
{
    pango_layout_set_text(layout, text.data(), int(text.size()));
    pango_layout_set_width(layout, (r.Right - r.Left) * PANGO_SCALE);
    SetSource(cr, color);
    // Pango takes the current point as the layout's top left corner, not as the text baseline.
    cairo_move_to(cr, r.Left, r.Top);
    pango_cairo_show_layout(cr, layout);
}

// The same elements at the layout's places, drawn by Cairo and Pango.
void BM_CairoTaskPaneRedraw(benchmark::State& state)
{
    StartPlatform();
    TBenchBar bench;
    // Places and colours come from the bar's own calculated layout, so bench must outlive the
    // loop; the bar's painter is not called here.
    TdxNavBarViewInfo* info = bench.Info;
    const int width = info->ClientWidth();
    const int height = info->ClientHeight();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1);
    // Nothing is drawn into this image, so it keeps the full transparency it is created with;
    // painting it composites an 18 by 18 image and leaves the pixels below as they were.
    cairo_surface_t* sign = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 18, 18);
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(fontMap);
    pango_cairo_update_context(cr, context);
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    PangoFontDescription* font = pango_font_description_from_string("Liberation Sans");
    pango_font_description_set_absolute_size(font, 11 * PANGO_SCALE);
    PangoFontDescription* bold = pango_font_description_from_string("Liberation Sans Bold");
    pango_font_description_set_absolute_size(bold, 13 * PANGO_SCALE);
    std::vector<std::string> groupCaptions;
    // Prepared before the loop to keep string building out of the timing; the texts match those
    // TBenchBar gives its groups.
    for (int g = 0; g < kGroups; ++g)
        groupCaptions.push_back("Федеральный округ " + std::to_string(g + 1));
    for (auto _ : state) {
        FillGradient(cr, TRect{0, 0, width, height}, info->BackgroundBackColor(), info->BackgroundBackColor2(), false);
        // Restarts in each iteration and runs on across groups, in the order TBenchBar assigned
        // the captions: link 3 of group 2 uses caption 103.
        int caption = 0;
        for (int g = 0; g < info->GroupCount(); ++g) {
            TdxNavBarGroupViewInfo* group = info->Groups(g);
            const TRect items = group->ItemsRect();
            FillGradient(cr, items, group->BackgroundBackColor(), group->BackgroundBackColor2(), false);
            SetSource(cr, group->BorderColor());
            // The stroke is one pixel wide and centred on its path, so the half-pixel inset puts
            // it on whole pixels: for Left 10 and Right 110 the path runs from 10.5 to 109.5 and
            // covers columns 10 and 109, both inside the rectangle.
            cairo_rectangle(cr, items.Left + 0.5, items.Top + 0.5, items.Right - items.Left - 1, items.Bottom - items.Top - 1);
            cairo_stroke(cr);
            // Needed for every group, because the previous one left the bold caption font on the
            // shared layout.
            pango_layout_set_font_description(layout, font);
            for (int l = 0; l < group->LinkCount(); ++l)
                DrawText(cr, layout, Captions()[std::size_t(caption++)], group->Links(l)->CaptionRect(),
                         group->Links(l)->FontColor());
            FillGradient(cr, group->CaptionRect(), group->CaptionBackColor(), group->CaptionBackColor2(), true);
            pango_layout_set_font_description(layout, bold);
            DrawText(cr, layout, groupCaptions[std::size_t(g)], group->CaptionTextRect(), group->CaptionFontColor());
            // The offset moves the image's origin to the sign's corner. The paint that follows has
            // no shape of its own, but outside the image the source is transparent, so only the
            // sign's area is involved.
            cairo_set_source_surface(cr, sign, group->CaptionSignRect().Left, group->CaptionSignRect().Top);
            cairo_paint(cr);
        }
        // Cairo requires a flush before the pixels are accessed directly, so that pending drawing
        // has reached them.
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    state.SetItemsProcessed(state.iterations() * kGroups * kLinksPerGroup);
    pango_font_description_free(bold);
    pango_font_description_free(font);
    g_object_unref(layout);
    g_object_unref(context);
    g_object_unref(fontMap);
    cairo_surface_destroy(sign);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}  // namespace

// Neither takes an argument: both build the same TBenchBar and count the same 500 links per
// iteration, so their item rates can be set side by side.
BENCHMARK(BM_NavBarTaskPaneRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoTaskPaneRedraw)->Unit(benchmark::kMillisecond);
