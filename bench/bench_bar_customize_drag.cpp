// A command dragged over a toolbar of 100 links while customizing: each mouse move finds the link
// under the cursor, decides the drop and moves the insertion I-beam. The move must stay under a
// millisecond and repaint nothing but the I-beam, which is drawn straight onto the window with an
// inverting pen: the counters report the area left invalid per move (0 when nothing else repaints)
// and the area the I-beam covers.
#include "controls/bars/bar_drag_info.h"
#include "controls/bars/bar_toolbar_control.h"
#include "platform/user/messages.h"
#include "platform/user/test_driver.h"
#include "platform/user/window_api.h"

#include "bench/bar_bench_support.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int kLinks = 100;

struct TDragScene
{
    TBarBenchScene Scene;
    TdxBarControl* Window = nullptr;
    std::vector<TPoint> Points;  // screen points over the links, first and second halves
};

TDragScene& DragScene()
{
    static TDragScene scene = [] {
        TDragScene s;
        s.Scene = MakeBarBenchScene(kLinks, clNavy, {3, 3, 13, 13});
        s.Scene.Form->SetBounds(0, 0, 3200, 200);
        s.Scene.Form->Show();
        TdxBar* bar = s.Scene.Bar;
        for (int i = 0; i < kLinks; ++i)
            bar->GetItemLinks()->GetLink(i)->GetItem()->SetPaintStyle(psStandard);
        bar->SetDockingStyle(dsTop);
        bar->SetVisible(true);
        test_driver::PumpUntilIdle();
        s.Scene.Manager->SetCustomizing(true);
        test_driver::PumpUntilIdle();
        s.Window = bar->GetBarControl();
        for (int i = 0; i < kLinks; ++i) {
            const TRect r = bar->GetItemLinks()->GetLink(i)->GetItemRect();
            const int y = (r.Top + r.Bottom) / 2;
            s.Points.push_back(s.Window->ClientToScreen({r.Left + r.Width() / 4, y}));
            s.Points.push_back(s.Window->ClientToScreen({r.Right - r.Width() / 4, y}));
        }
        return s;
    }();
    return scene;
}

void BM_CommandDragMoveOverToolbar(benchmark::State& state)
{
    TDragScene& s = DragScene();
    TdxBarManager* manager = s.Scene.Manager;
    TdxBarDragInfo info(manager);
    info.StartDrag(manager->GetItem(0), nullptr);
    std::size_t next = 0;
    double invalid = 0, beam = 0;
    std::int64_t moves = 0;
    for (auto _ : state) {
        info.MouseMoveTo(s.Points[next]);
        next = (next + 1) % s.Points.size();
        state.PauseTiming();
        RECT update{};
        if (GetUpdateRect(s.Window->Handle(), &update, FALSE))
            invalid += double(update.Right - update.Left) * (update.Bottom - update.Top);
        if (info.IsDragLineVisible()) {
            const TRect b = TdxBarDragInfo::DragLineBounds(info.GetDragLineRect(), info.GetDragLineVertical(),
                                                           info.GetDragLineAtStart());
            beam += double(b.Width()) * b.Height();
        }
        ++moves;
        // Whatever was left invalid is validated, so that every move is measured alone.
        ValidateRect(s.Window->Handle(), nullptr);
        state.ResumeTiming();
    }
    info.EndDrag();
    state.counters["invalidated_px_per_move"] = moves > 0 ? invalid / double(moves) : 0;
    state.counters["ibeam_px_per_move"] = moves > 0 ? beam / double(moves) : 0;
}
BENCHMARK(BM_CommandDragMoveOverToolbar)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
