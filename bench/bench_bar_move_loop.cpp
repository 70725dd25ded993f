// One step of the toolbar move loop over a top dock site of toolbars (two to a row, 12 buttons
// each): the mouse moves a docked bar along its row, or across into the next row and back, and the
// site lays its rows out and repaints before the next step. With 10 toolbars a step must stay
// under 2 ms; the same step over 4 toolbars shows how it grows with the site.
#include "bench/bar_bench_support.h"
#include "controls/bars/bar.h"
#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_move_loop.h"
#include "controls/bars/bar_toolbar_control.h"
#include "platform/forms/custom_form.h"
#include "platform/user/test_driver.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace
{
constexpr int kButtonsPerBar = 12;

struct MoveSite
{
    TForm* Form = nullptr;
    TdxBar* Moved = nullptr;
    TdxDockControl* Site = nullptr;
};

MoveSite& Site(int bars)
{
    static std::map<int, MoveSite> sites;
    if (sites.empty())
        StartBarBenchUnits();
    auto [it, made] = sites.try_emplace(bars);
    if (made) {
        MoveSite& s = it->second;
        s.Form = new TForm(nullptr);
        s.Form->SetBounds(0, 0, 1000, 700);
        auto* manager = new TdxBarManager(s.Form);
        manager->SetStyle(bmsOffice11);
        s.Form->Show();
        for (int b = 0; b < bars; ++b) {
            TdxBar* bar = manager->GetBars()->AddBar();
            bar->SetCaption("Bar " + std::to_string(b));
            for (int i = 0; i < kButtonsPerBar; ++i) {
                auto* button = static_cast<TdxBarButton*>(manager->CreateItem(ClassOf<TdxBarButton>()));
                button->SetCaption("Cmd " + std::to_string(i));
                button->SetPaintStyle(psCaption);
                bar->GetItemLinks()->AddItem(button);
            }
            bar->SetDockingStyle(dsTop);
            bar->SetDockedLeft(b % 2 == 0 ? 0 : 480);
            bar->SetRow(b / 2);
            bar->SetVisible(true);
        }
        test_driver::PumpUntilIdle();
        s.Moved = manager->GetBars()->GetBar(2);
        s.Site = manager->GetDockSite(dsTop);
    }
    return it->second;
}

// The loop's state as MoveBar leaves it for its steps: the window moving from where it was grabbed.
TdxBarControl* StartMove(MoveSite& s)
{
    TdxBarControl* window = s.Moved->GetBarControl();
    BarMoveState() = {};
    BarMoveState().Moving = true;
    BarMoveState().StartDockingStyle = dsTop;
    window->SetMoving(true);
    return window;
}

void EndMove(TdxBarControl* window)
{
    window->SetMoving(false);
    BarMoveState() = {};
}

void BM_MoveStepAlongRow(benchmark::State& state)
{
    MoveSite& s = Site(int(state.range(0)));
    TdxBarControl* window = StartMove(s);
    const int y = s.Site->ClientToScreen({0, 0}).Y + 2;
    const int x0 = s.Site->ClientToScreen({0, 0}).X;
    int step = 0;
    for (auto _ : state) {
        MoveBarTo(window, {x0 + 20 + (++step % 40) * 5, y});
        test_driver::PumpUntilIdle();
    }
    EndMove(window);
}
BENCHMARK(BM_MoveStepAlongRow)->Arg(10)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_MoveStepAcrossRows(benchmark::State& state)
{
    MoveSite& s = Site(int(state.range(0)));
    TdxBarControl* window = StartMove(s);
    const TPoint origin = s.Site->ClientToScreen({0, 0});
    const int h = window->GetHeight();
    int step = 0;
    for (auto _ : state) {
        // Into the row below, then back: the rows change and the site lays them all out.
        const int row = ++step % 2 == 0 ? 1 : 2;
        MoveBarTo(window, {origin.X + 200, origin.Y + row * h + 2});
        test_driver::PumpUntilIdle();
    }
    EndMove(window);
}
BENCHMARK(BM_MoveStepAcrossRows)->Arg(10)->Arg(4)->Unit(benchmark::kMicrosecond);
} // namespace
