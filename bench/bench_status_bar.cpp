// Laying out and painting a status bar of text panels: 3 panels as the main window has, and 30.
// The layout runs on every change of a panel and on every resize, the paint on every found count.

#include "controls/foundation/control_unit_startup.h"
#include "controls/foundation/drawing_startup.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/ribbon/status_bar.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/forms_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/int_text.h"
#include "platform/user/display_backend.h"

#include <benchmark/benchmark.h>

namespace
{

// Times layout and painting of a status bar on one window and one bitmap, set up once and shared
// by both benchmarks. Each benchmark run asks for a bar with its own panel count before its timed
// loop, so neither the set-up nor the building of panels is measured. The bar from the previous
// run is replaced, not reused.
struct Setup
{
    Setup()
    {
        InitializeGdi();
        InitializeWindowSystem(CreateHeadlessBackend());
        InitializeGraphics();
        InitializeControls();
        InitializeForms();
        InitializeFoundationDrawing();
        InitializeControlUnit();
        InitializeLookAndFeelUnit();
        InitializeStatusBarUnit();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 800, 200);
        Form->Show();
        Target.SetPixelFormat(pf32bit);
        Target.SetSize(800, 24);
    }
    TdxStatusBar* Bar(int panels)
    {
        // Null on the first call, where delete does nothing. Afterwards this ends the bar returned
        // earlier, so a caller may use its pointer only until the next call.
        delete FBar;
        FBar = new TdxStatusBar(Form);
        FBar->SetParent(Form);
        for (int i = 0; i < panels; ++i) {
            TdxStatusBarPanel* panel = FBar->GetPanels()->Add();
            panel->SetWidth(20 + i);
            // Panels 1, 4, 7 and so on are not fixed: one of 3, ten of 30.
            panel->SetFixed(i % 3 != 1);
            panel->SetText("Panel " + IntToStr(i));
        }
        return FBar;
    }
    TForm* Form = nullptr;
    TBitmap Target;

private:
    TdxStatusBar* FBar = nullptr;
};

Setup& Shared()
{
    // Built on the first call only, so the start-up calls run once however often the benchmarks
    // are entered.
    static Setup setup;
    return setup;
}

void BM_StatusBarLayout(benchmark::State& state)
{
    TdxStatusBar* bar = Shared().Bar(int(state.range(0)));
    for (auto _ : state) {
        bar->Calculate();
        benchmark::DoNotOptimize(bar->GetViewInfo()->GetWidth(0));
    }
    // Counts panels, not layouts: 1000 iterations with 30 panels give 30,000 items, which makes
    // the two sizes comparable per panel.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StatusBarLayout)->Arg(3)->Arg(30);

void BM_StatusBarPaint(benchmark::State& state)
{
    Setup& setup = Shared();
    TdxStatusBar* bar = setup.Bar(int(state.range(0)));
    for (auto _ : state)
        bar->PaintTo(setup.Target.GetCanvas()->GetHandle(), 0, 0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StatusBarPaint)->Arg(3)->Arg(30);

}  // namespace
