// Repainting a form with 200 child controls on the headless display: 150 windowed panels and 50
// painted controls without windows of their own, laid out in a grid. One iteration invalidates
// the whole form and paints it through the message loop (WM_PAINT of the form and of every
// child), as a user's uncovering of the window would.
#include "platform/forms/controls_startup.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/forms.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/graphic_control.h"
#include "platform/forms/menus.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "platform/user/window_api.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
// A control without a window that fills itself and draws a frame.
class TSwatch : public TGraphicControl
{
public:
    explicit TSwatch(TComponent* owner) : TGraphicControl(owner) {}

protected:
    void Paint() override
    {
        GetCanvas()->GetBrush()->SetColor(clTeal);
        GetCanvas()->FillRect(GetClientRect());
        GetCanvas()->GetBrush()->SetColor(clBlack);
        GetCanvas()->FrameRect(GetClientRect());
    }
};

void BM_RepaintFormWith200Controls(benchmark::State& state)
{
    InitializeGdi();
    HeadlessConfig config;
    config.ScreenWidth = 1024;
    config.ScreenHeight = 768;
    InitializeWindowSystem(CreateHeadlessBackend(config));
    InitializeGraphics();
    InitializeControls();
    InitializeForms();
    {
        auto* form = new TForm(nullptr);
        form->SetBounds(0, 0, 1000, 700);
        for (int i = 0; i < 200; ++i) {
            const int left = 5 + (i % 20) * 49;
            const int top = 5 + (i / 20) * 66;
            if (i % 4 == 3) {
                auto* swatch = new TSwatch(form);
                swatch->SetBounds(left, top, 45, 60);
                swatch->SetParent(form);
            } else {
                auto* panel = new TPanel(form);
                panel->SetBounds(left, top, 45, 60);
                panel->SetCaption(AnsiString("P") + std::to_string(i));
                panel->SetParent(form);
            }
        }
        form->Show();
        test_driver::PumpUntilIdle();
        for (auto _ : state) {
            RedrawWindow(form->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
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
BENCHMARK(BM_RepaintFormWith200Controls)->Unit(benchmark::kMillisecond);

// Creating and freeing menu items without names under one owner, as a generated menu does. Each
// item takes a command number and a place in its owner's name index; the cost per item must not
// grow with the count, also past the 65,535 command numbers there are.
void BM_UnnamedMenuItems(benchmark::State& state)
{
    const auto count = Integer(state.range(0));
    for (auto _ : state) {
        auto owner = std::make_unique<TComponent>(nullptr);
        for (Integer i = 0; i < count; ++i)
            new TMenuItem(owner.get());
        owner.reset();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UnnamedMenuItems)->Arg(8'000)->Arg(80'000)->Unit(benchmark::kMillisecond);
}  // namespace
