// The navigation bar's layout: building the layout objects and calculating every rectangle of a
// bar of 20 groups with 100 links each, with small and with large images, against Pango laying
// out the same 2,000 captions in the same font and width.
#include "controls/foundation/drawing_startup.h"
#include "controls/navbar/navbar.h"
#include "controls/navbar/navbar_view_info.h"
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

// A pass covers 20 * 100 = 2,000 links. Captions() builds exactly that many strings, and both
// benchmarks report the same product as items processed, so their rates compare directly.
constexpr int kGroups = 20;
constexpr int kLinksPerGroup = 100;
constexpr int kBarWidth = 150;
constexpr int kFontPixels = 11;  // the default styles' "MS Sans Serif" -11, drawn in Liberation Sans

// A view whose every group shows its links, as the explorer-bar views do, so that all 2,000
// links are laid out.
class TBenchViewInfo : public TdxNavBarViewInfo
{
public:
    using TdxNavBarViewInfo::TdxNavBarViewInfo;
    bool IsGroupContentShown(TdxNavBarGroup*) const override { return true; }
};

// Hands the bar a TBenchViewInfo and replaces the drawing methods with empty ones, so a bar can be
// laid out without painting anything.
class TBenchPainter : public TdxNavBarCustomPainter
{
    DECLARE_CLASS(TBenchPainter, TdxNavBarCustomPainter)

public:
    explicit TBenchPainter(TdxCustomNavBar* bar) : TdxNavBarCustomPainter(bar) {}
    // The painter keeps no pointer to the new object, so the caller takes it over.
    TdxNavBarViewInfo* CreateViewInfo() override { return new TBenchViewInfo(this); }
    void DrawControl() override {}
    void DrawGroupControl(TCanvas*, const TRect&, TdxNavBarGroupViewInfo*) override {}
    void DrawHint() override {}
};

}  // namespace

// The unnamed namespace is closed before this line and reopened after it, so that the macro
// expands at global scope.
IMPLEMENT_CLASS(TBenchPainter)

namespace
{

// The captions, in UTF-8 for Pango; the bar takes them in CP1251.
const std::vector<std::string>& Captions()
{
    // Built once, on the first call; later calls return the same vector, so references to its
    // strings stay valid.
    static const std::vector<std::string> captions = [] {
        const char* const names[] = {"Норвельская область", "Республика Карелия", "Ленинградская область",
                                     "Вологодская область", "Мурманская область"};
        std::vector<std::string> out;
        // The number makes every caption different although the names repeat: i = 7 gives
        // "Организация 7 Ленинградская область", since 7 % 5 = 2.
        for (int i = 0; i < kGroups * kLinksPerGroup; ++i)
            out.push_back(std::string("Организация ") + std::to_string(i) + " " + names[i % 5]);
        return out;
    }();
    return captions;
}

void StartPlatform()
{
    // The benchmark library may call a benchmark function several times while it settles the
    // iteration count; the static keeps the start-up and the registration to one run.
    static const bool started = [] {
        InitializeGdi();
        InitializeWindowSystem(CreateHeadlessBackend(HeadlessConfig{}));
        InitializeGraphics();
        InitializeControls();
        InitializeForms();
        InitializeFoundationDrawing();
        TdxNavBarViewsFactory::Instance()->Register(0, "Bench", ClassOf<TBenchPainter>());
        return true;
    }();
    (void)started;
}

// The bar has no owner, so the caller must delete it.
TdxNavBar* MakeBar(bool smallImages)
{
    auto* bar = new TdxNavBar(nullptr);
    bar->SetBounds(0, 0, kBarWidth, 600);
    int caption = 0;
    for (int g = 0; g < kGroups; ++g) {
        TdxNavBarGroup* group = bar->GetGroups()->Add();
        group->SetCaption("Group " + std::to_string(g));
        group->SetLinksUseSmallImages(smallImages);
        for (int l = 0; l < kLinksPerGroup; ++l) {
            // Each link gets an item of its own. The caption index runs on across groups: link 7
            // of group 3 takes caption 3 * 100 + 7 = 307.
            TdxNavBarItem* item = bar->GetItems()->Add();
            item->SetCaption(Utf8ToCp1251(Captions()[std::size_t(caption++)]));
            group->CreateLink(item);
        }
    }
    return bar;
}

void BM_NavBarLayout(benchmark::State& state)
{
    StartPlatform();
    TdxNavBar* bar = MakeBar(state.range(0) != 0);
    TdxNavBarViewInfo* info = bar->ViewInfo();
    for (auto _ : state) {
        // The layout objects are built anew in each iteration and must exist before their
        // rectangles are calculated. Making the bar and converting its captions stay outside the
        // timing.
        info->CreateInfo();
        info->CalculateBounds();
        benchmark::DoNotOptimize(info->Groups(kGroups - 1)->Rect());
    }
    state.SetItemsProcessed(state.iterations() * kGroups * kLinksPerGroup);
    delete bar;
}

// The same captions through Pango: one line each for small images, wrapped to the link's width
// for large ones.
void BM_PangoCaptions(benchmark::State& state)
{
    const bool smallImages = state.range(0) != 0;
    // Nothing is drawn on this surface; it only provides the cairo context from which Pango takes
    // its font settings, so its height does not matter.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kBarWidth, 64);
    cairo_t* cr = cairo_create(surface);
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(fontMap);
    pango_cairo_update_context(cr, context);
    PangoFontDescription* font = pango_font_description_from_string("Liberation Sans");
    // An absolute size is in device units and ignores the font map's resolution: 11 pixels are 11
    // * 1024 = 11,264 Pango units.
    pango_font_description_set_absolute_size(font, kFontPixels * PANGO_SCALE);
    for (auto _ : state) {
        int total = 0;
        for (const std::string& caption : Captions()) {
            PangoLayout* layout = pango_layout_new(context);
            pango_layout_set_font_description(layout, font);
            // Without a width Pango does not wrap, so small-image captions stay on one line.
            // Otherwise the limit is 149 pixels, broken between words only.
            if (!smallImages) {
                pango_layout_set_width(layout, (kBarWidth - 1) * PANGO_SCALE);
                pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
                pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
            }
            pango_layout_set_text(layout, caption.data(), int(caption.size()));
            int width = 0;
            int height = 0;
            // Pango lays text out lazily; asking for the size is what forces the measured work.
            pango_layout_get_pixel_size(layout, &width, &height);
            total += height;
            g_object_unref(layout);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kGroups * kLinksPerGroup);
    pango_font_description_free(font);
    g_object_unref(context);
    g_object_unref(fontMap);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}  // namespace

BENCHMARK(BM_NavBarLayout)->Arg(1)->Name("BM_NavBarLayout/small_images")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavBarLayout)->Arg(0)->Name("BM_NavBarLayout/large_images")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PangoCaptions)->Arg(1)->Name("BM_PangoCaptions/small_images")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PangoCaptions)->Arg(0)->Name("BM_PangoCaptions/large_images")->Unit(benchmark::kMillisecond);
