// Showing a plain hint from its timer to a painted window: the bar manager's hint (its show timer
// fires, the shared hint window builds the view info, measures the word-wrapped text, places and
// shows itself and paints) beside the platform's own hint window showing the same text from a
// timer of the same pause (measure, place, show, paint), and beside Cairo and Pango measuring the
// text and painting it on a surface of the hint's size. Each iteration hides the hint again.
#include "bench/bar_bench_support.h"
#include "bench/cairo_bench_support.h"
#include "controls/bars/bar_hint_controller.h"
#include "controls/bars/bar_hint_window.h"
#include "platform/forms/hint_window.h"
#include "platform/user/test_driver.h"
#include "platform/user/window_api.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr UINT kPause = 1000;
const AnsiString kText = "Open the card of the selected organisation in a window of its own";

struct Scene
{
    TForm* Form = nullptr;
    TdxBarManager* Manager = nullptr;
    THintWindow* PlatformHint = nullptr;
};

Scene& GetScene()
{
    static Scene* scene = [] {
        // The shared bar scene without buttons: only its form and manager are used.
        const TBarBenchScene bars = MakeBarBenchScene(0, clBlack, {0, 0, 1, 1});
        auto* s = new Scene;
        s->Form = bars.Form;
        s->Form->Show();
        s->Manager = bars.Manager;
        s->PlatformHint = new THintWindow(nullptr);
        test_driver::MoveMouse({200, 200});
        test_driver::PumpUntilIdle();
        return s;
    }();
    return *scene;
}

void BM_ShowBarHint(benchmark::State& state)
{
    Scene& s = GetScene();
    for (auto _ : state) {
        UpdateBarHint(s.Manager, true, kText, nullptr);
        test_driver::AdvanceClock(kPause);
        if (!IsBarHintVisible()) {
            state.SkipWithError("the hint did not show");
            break;
        }
        UpdateWindow(BarHintWindow()->Handle());
        UpdateBarHint(s.Manager, false, {}, nullptr);
    }
}
BENCHMARK(BM_ShowBarHint);

THintWindow* gPlatformHint = nullptr;
UINT_PTR gPlatformTimer = 0;

void PlatformHintTimer(HWND, UINT, UINT_PTR, DWORD)
{
    KillTimer(nullptr, gPlatformTimer);
    gPlatformTimer = 0;
    TRect r = gPlatformHint->CalcHintRect(640, kText, nullptr);
    OffsetRect(r, 200, 220);
    gPlatformHint->ActivateHint(r, kText);
}

void BM_ShowPlatformHint(benchmark::State& state)
{
    Scene& s = GetScene();
    gPlatformHint = s.PlatformHint;
    for (auto _ : state) {
        gPlatformTimer = SetTimer(nullptr, 0, kPause, &PlatformHintTimer);
        test_driver::AdvanceClock(kPause);
        if (!s.PlatformHint->IsHintVisible()) {
            state.SkipWithError("the hint did not show");
            break;
        }
        UpdateWindow(s.PlatformHint->Handle());
        ShowWindow(s.PlatformHint->Handle(), SW_HIDE);
    }
}
BENCHMARK(BM_ShowPlatformHint);

// The text measured, a surface of the hint's size made (as the window is) and painted: the face,
// the frame and the text.
void BM_CairoHintDrawing(benchmark::State& state)
{
    TCairoPeer peer(1, 1);
    for (auto _ : state) {
        const TSize text = peer.Measure(kText);
        const TRect hint{0, 0, text.cx + 8, text.cy + 4};
        peer.Resize(hint.Right, hint.Bottom);
        peer.Fill(hint, clInfoBk);
        peer.Frame(hint, clWindowFrame);
        peer.Text({4, 2, hint.Right - 4, hint.Bottom - 2}, kText, clInfoText);
        peer.Flush();
    }
}
BENCHMARK(BM_CairoHintDrawing);
} // namespace

BENCHMARK_MAIN();
