// The tab control's relayout: one scrolled row of 100 tabs laid out at 200 widths, and a 100-tab
// multi-line control, against Pango measuring the same 100 captions in the same font (the work
// a relayout cannot avoid: every caption is measured once).
#include "controls/foundation/control_unit_startup.h"
#include "controls/foundation/drawing_startup.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/foundation/canvas.h"
#include "controls/pagecontrol/painters_factory.h"
#include "controls/pagecontrol/tab_control.h"
#include "controls/pagecontrol/tab_painter.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/forms.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/forms_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/cp1251.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "platform/user/window_api.h"

#include <benchmark/benchmark.h>

#include <pango/pangocairo.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

// Measures how long a tab control takes to lay out its tabs after a change of width. TBenchPainter
// supplies the sizes and the row area the layout asks for, and WithTabControl registers it, builds
// a shown control filled from Captions and hands it to a callback. The two relayout benchmarks
// then change the width in a loop and read back a result of the layout. The Pango benchmark needs
// no control: it measures the same captions in a bare context as a yardstick.
constexpr int kTabCount = 100;
// Given to the control as a negative font height and to Pango as an absolute size, 13 *
// PANGO_SCALE, so both measure text of the same nominal pixel size.
constexpr int kFontPixels = 13;

// A painter with a real style's metrics: the caption's width plus margins, a fixed height and two
// 16-pixel arrows at the end of the row.
class TBenchPainter : public TcxPCCustomPainter
{
    DECLARE_CLASS(TBenchPainter, TcxPCCustomPainter)

public:
    using TcxPCCustomPainter::TcxPCCustomPainter;
    TcxPCStyleID GetStyleID() override { return 1; }
    int CalculateTabNormalHeight() override { return 20; }
    // The only metric here that depends on the caption: a text 60 pixels wide gives a tab of 72.
    int CalculateTabNormalWidth(TcxTab* tab) override
    {
        return FParentControl->GetTextSize(tab, tab->GetCaption()).cx + 12;
    }
    int GetMinTabNormalWidth(int) override { return 10; }
    void GetTabsDistance(DistancePair& distance) override { distance = {2, 2}; }
    // Takes the buttons off the right end and leaves the rest to the tabs. With two buttons and a
    // width of 600, buttonsLength is 32 and the tabs get 568; with no buttons they get the full
    // width. The rows are also inset by 2 pixels at the top and bottom.
    void CalculateTabsRegion(TcxPCNavigatorButtons buttons, TcxPCNavigatorLayout& layout) override
    {
        const int width = FParentInfo->Width(), height = FParentInfo->Height();
        const int buttonsLength = 16 * int(buttons.Count());
        layout.TabStripRect = {0, 0, width - buttonsLength, height};
        layout.AvailableLength = width - buttonsLength;
        layout.RowSpaceRect = {0, 2, width - buttonsLength, height - 2};
    }
    // Reports no button at any point and leaves the output argument unset.
    bool GetNavigatorButtonAt(int, int, TcxPCNavigatorButton&) override { return false; }
    void RepaintTab(int, TcxPCTabChangeKind) override {}
    // Painting is not measured: the shown tabs are outlined, the button area filled.
    void PaintNavigatorButtons() override
    {
        // Covers the strip that CalculateTabsRegion kept back: with two buttons at width 600, x
        // from 568 to 600. With no buttons the rectangle is empty.
        const int width = FParentInfo->Width();
        Canvas()->FillRectColor({width - 16 * int(FParentInfo->ShownButtons().Count()), 0, width, 22}, clBtnFace);
    }
    void PaintTabs() override
    {
        // GetShownRange fills in both ends, and the last one is inclusive.
        int first, last;
        FParentControl->GetShownRange(first, last);
        for (int i = first; i <= last; ++i)
            Canvas()->FrameRect(VisibleTab(i)->ShownRect(), clBtnShadow);
    }
};

// Built once on first use and shared by reference, so the control and Pango get the same texts.
// The index makes every caption different although the words repeat: i = 23 gives words[3]
// followed by " 23".
const std::vector<AnsiString>& Captions()
{
    static const std::vector<AnsiString> captions = [] {
        const char* words[] = {"Рубрикатор", "Карта", "О справочнике", "Найденное", "Избранное", "История поиска",
                               "Организации", "Улицы", "Населённые пункты", "Телефоны"};
        std::vector<AnsiString> result;
        for (int i = 0; i < kTabCount; ++i)
            result.push_back(Utf8ToCp1251(words[i % 10]) + " " + std::to_string(i));
        return result;
    }();
    return captions;
}

// Starts the headless application, places one tab control of kTabCount tabs and runs measure.
void WithTabControl(bool multiLine, const std::function<void(TcxCustomTabControl*)>& measure)
{
    // Finalized below in the reverse order. The benchmark library may call a function more than
    // once, so the start and stop must work repeatedly in one process.
    InitializeGdi();
    InitializeWindowSystem(CreateHeadlessBackend(HeadlessConfig{}));
    InitializeGraphics();
    InitializeControls();
    InitializeForms();
    InitializeFoundationDrawing();
    InitializeControlUnit();
    InitializeLookAndFeelUnit();
    // Has to precede the creation of the control, which needs a painter for its metrics.
    TcxPCPaintersFactory::RegisterPainterClass(ClassOf<TBenchPainter>());
    {
        auto* form = new TForm(nullptr);
        form->SetBounds(0, 0, 800, 600);
        auto* control = new TcxCustomTabControl(form);
        control->SetParent(form);
        control->SetBounds(0, 0, 600, 500);
        control->GetFont()->SetName("Tahoma");
        // A negative height asks for the character height, without the internal leading that a
        // positive cell height would include.
        control->GetFont()->SetHeight(-kFontPixels);
        // Holds back updates while the tabs are added, so filling the control does not lay it out
        // a hundred times.
        control->GetTabs()->BeginUpdate();
        for (const AnsiString& caption : Captions())
            control->GetTabs()->Add(caption);
        control->GetTabs()->EndUpdate();
        control->SetMultiLine(multiLine);
        form->Show();
        test_driver::PumpUntilIdle();
        measure(control);
        // The control goes with its owner, the form, before the painter class is unregistered
        // below.
        delete form;
    }
    TcxPCPaintersFactory::UnregisterPainterClass(ClassOf<TBenchPainter>());
    FinalizeLookAndFeelUnit();
    FinalizeControlUnit();
    FinalizeFoundationDrawing();
    FinalizeForms();
    FinalizeControls();
    FinalizeGraphics();
    FinalizeWindowSystem();
    FinalizeGdi();
}

void BM_SingleRowRelayout(benchmark::State& state)
{
    WithTabControl(false, [&](TcxCustomTabControl* control) {
        int width = 300;
        for (auto _ : state) {
            // Goes 301, 302 and so on to 499, then back to 300. The width differs from the
            // previous one on each pass, so SetWidth always has a real change to handle.
            width = width >= 499 ? 300 : width + 1;  // 200 widths in turn
            control->SetWidth(width);
            // Reading the result inside the loop also brings in any layout work left until someone
            // asks for it.
            benchmark::DoNotOptimize(control->GetLastShownIndex());
        }
    });
    // One item is one relayout of all the tabs.
    state.SetItemsProcessed(state.iterations());
}

void BM_MultiLineRelayout(benchmark::State& state)
{
    WithTabControl(true, [&](TcxCustomTabControl* control) {
        int width = 300;
        for (auto _ : state) {
            // The same cycle of widths as in the single-row case, so the two timings can be set
            // side by side.
            width = width >= 499 ? 300 : width + 1;
            control->SetWidth(width);
            benchmark::DoNotOptimize(control->GetRowCount());
        }
    });
    state.SetItemsProcessed(state.iterations());
}

void BM_PangoMeasureCaptions(benchmark::State& state)
{
    // Nothing is drawn on this surface; it only provides the Cairo context from which the Pango
    // context takes its settings.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
    cairo_t* cr = cairo_create(surface);
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(fontMap);
    pango_cairo_update_context(cr, context);
    PangoFontDescription* font = pango_font_description_from_string("Liberation Sans");
    // An absolute size is in device units, so the result does not depend on the font map's
    // resolution.
    pango_font_description_set_absolute_size(font, kFontPixels * PANGO_SCALE);
    // Pango takes UTF-8. The captions are converted back before the loop, which keeps the
    // conversion out of the timing.
    std::vector<std::string> captions;
    for (const AnsiString& caption : Captions())
        captions.push_back(Cp1251ToUtf8(caption));
    for (auto _ : state) {
        int total = 0;
        for (const std::string& caption : captions) {
            // A new layout per caption, since a layout kept between passes could answer from its
            // cached result.
            PangoLayout* layout = pango_layout_new(context);
            pango_layout_set_font_description(layout, font);
            pango_layout_set_text(layout, caption.data(), int(caption.size()));
            int width = 0;
            pango_layout_get_pixel_size(layout, &width, nullptr);
            total += width;
            g_object_unref(layout);
        }
        benchmark::DoNotOptimize(total);
    }
    // One item is a pass over all the captions, the counterpart of one relayout above.
    state.SetItemsProcessed(state.iterations());
    pango_font_description_free(font);
    g_object_unref(context);
    g_object_unref(fontMap);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}  // namespace

// Adds nothing to the class tables. It stands outside the unnamed namespace because an explicit
// specialization must be declared in a namespace that encloses the template.
template <>
void ClassDescription<TBenchPainter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TBenchPainter)

BENCHMARK(BM_SingleRowRelayout)->Name("BM_SingleRowRelayout/100_tabs")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultiLineRelayout)->Name("BM_MultiLineRelayout/100_tabs")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PangoMeasureCaptions)->Name("BM_PangoMeasureCaptions/100_captions")->Unit(benchmark::kMicrosecond);
