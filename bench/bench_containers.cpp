// Repainting a form of 200 containers, each with an inner window, in the Office 2003 look, side by
// side with the same form whose controls draw the same rectangles and frames straight through the
// platform's drawing calls. One iteration invalidates the whole form and paints it through the
// message loop (the form and every container and inner window), as uncovering the window would.
// The difference is what the container layer costs: styles, view info, canvas and window regions.
// Cairo filling and framing the same 200 cells on a surface of the form's size is the third case:
// what drawing the picture costs a program without windows of its own.
#include "controls/foundation/container.h"
#include "controls/foundation/control_unit_startup.h"
#include "controls/foundation/drawing_startup.h"
#include "controls/foundation/look_and_feel.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/custom_control.h"
#include "platform/forms/forms.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "platform/user/window_api.h"

#include "bench/cairo_bench_support.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr int kControlCount = 200;
constexpr int kColumns = 10;
constexpr int kWidth = 92;
constexpr int kHeight = 24;

// The window inside each control: it fills itself in its colour, as an edit's background.
class TInnerWindow : public TCustomControl
{
public:
    explicit TInnerWindow(TWinControl* parent) : TCustomControl(parent) { SetParent(parent); }

protected:
    void Paint() override
    {
        GetCanvas()->GetBrush()->SetColor(GetColor());
        GetCanvas()->FillRect(GetClientRect());
    }
};

class TBenchContainer : public TcxContainer
{
public:
    TBenchContainer(TComponent* owner, bool transparentBorder) : TcxContainer(owner)
    {
        SetInnerControl(new TInnerWindow(this));
        GetStyle()->SetTransparentBorder(transparentBorder);
    }
};

// What a container with a one-pixel Office 2003 frame draws, drawn directly: the frame in the
// idle border colour, the background inside it, and the inner window placed inside.
class TDirectControl : public TCustomControl
{
public:
    explicit TDirectControl(TComponent* owner) : TCustomControl(owner)
    {
        FInner = new TInnerWindow(this);
        FInner->SetColor(clWindow);
    }
    void Place(int left, int top)
    {
        SetBounds(left, top, kWidth, kHeight);
        FInner->SetBounds(1, 1, kWidth - 2, kHeight - 2);
    }

protected:
    void Paint() override
    {
        TCanvas* canvas = GetCanvas();
        canvas->GetBrush()->SetColor(clBtnShadow);
        canvas->FrameRect(GetClientRect());
        TRect inside = GetClientRect();
        InflateRect(inside, -1, -1);
        canvas->GetBrush()->SetColor(clWindow);
        canvas->FillRect(inside);
    }

private:
    TInnerWindow* FInner;
};

TPoint CellOf(int i)
{
    return {6 + (i % kColumns) * (kWidth + 6), 6 + (i / kColumns) * (kHeight + 8)};
}

// Starts the headless application and the control units, fills a form with placeControl and
// measures full repaints of it.
void MeasureRepaint(benchmark::State& state, const std::function<void(TForm*, int)>& placeControl)
{
    InitializeGdi();
    HeadlessConfig config;
    config.ScreenWidth = 1024;
    config.ScreenHeight = 768;
    InitializeWindowSystem(CreateHeadlessBackend(config));
    InitializeGraphics();
    InitializeControls();
    InitializeForms();
    InitializeFoundationDrawing();
    InitializeControlUnit();
    InitializeLookAndFeelUnit();
    {
        auto* form = new TForm(nullptr);
        form->SetBounds(0, 0, 1000, 700);
        auto* lookAndFeel = new TcxLookAndFeelController(form);
        lookAndFeel->SetKind(lfOffice11);
        for (int i = 0; i < kControlCount; ++i)
            placeControl(form, i);
        form->Show();
        test_driver::PumpUntilIdle();
        for (auto _ : state) {
            RedrawWindow(form->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            benchmark::DoNotOptimize(test_driver::PumpUntilIdle());
        }
        state.SetItemsProcessed(state.iterations() * kControlCount);
        delete form;
    }
    FinalizeLookAndFeelUnit();
    FinalizeControlUnit();
    FinalizeFoundationDrawing();
    FinalizeForms();
    FinalizeControls();
    FinalizeGraphics();
    FinalizeWindowSystem();
    FinalizeGdi();
}

// range(0): 1 with the transparent two-pixel margin round the frame, which makes every container
// a shaped window; 0 with the frame at the window's edge, as the direct drawing has it.
void BM_RepaintContainers(benchmark::State& state)
{
    const bool transparentBorder = state.range(0) != 0;
    MeasureRepaint(state, [transparentBorder](TForm* form, int i) {
        auto* container = new TBenchContainer(form, transparentBorder);
        container->SetParent(form);
        const TPoint at = CellOf(i);
        container->SetBounds(at.X, at.Y, kWidth, kHeight);
    });
}
BENCHMARK(BM_RepaintContainers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RepaintDirectDrawing(benchmark::State& state)
{
    MeasureRepaint(state, [](TForm* form, int i) {
        auto* control = new TDirectControl(form);
        control->SetParent(form);
        const TPoint at = CellOf(i);
        control->Place(at.X, at.Y);
    });
}
BENCHMARK(BM_RepaintDirectDrawing)->Unit(benchmark::kMillisecond);

// The form's face, then per cell the frame, the background inside it and the inner window's fill.
void BM_CairoContainersDrawing(benchmark::State& state)
{
    TCairoPeer peer(1000, 700);
    for (auto _ : state) {
        peer.Fill({0, 0, 1000, 700}, clBtnFace);
        for (int i = 0; i < kControlCount; ++i) {
            const TPoint at = CellOf(i);
            const TRect cell{at.X, at.Y, at.X + kWidth, at.Y + kHeight};
            const TRect inside{cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1};
            peer.Frame(cell, clBtnShadow);
            peer.Fill(inside, clWindow);
            peer.Fill(inside, clWindow);
        }
        peer.Flush();
    }
    state.SetItemsProcessed(state.iterations() * kControlCount);
}
BENCHMARK(BM_CairoContainersDrawing)->Unit(benchmark::kMillisecond);

} // namespace
