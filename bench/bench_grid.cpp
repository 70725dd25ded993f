// The draw grid's repaint and scrolling with 1,000 and 1,000,000 rows in one run: both touch only
// the cells on screen, so the times per repaint and per page step should come out alike. Each
// grid keeps a few sized rows near the end, which the sparse sizes must not turn into a walk.
// Target: each case at 1,000,000 rows within 1.5 times its time at 1,000 rows.
#include "platform/forms/controls_startup.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/grids.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <benchmark/benchmark.h>

namespace
{
// A headless window system and the control classes, with one grid of the given row count on a
// panel inside a top-level window, for the length of one benchmark.
class GridScope
{
public:
    explicit GridScope(Integer rows)
    {
        InitializeGdi();
        InitializeWindowSystem(CreateHeadlessBackend());
        InitializeGraphics();
        InitializeControls();
        WNDCLASS wc;
        wc.lpfnWndProc = &DefWindowProc;
        wc.lpszClassName = "BenchGridHost";
        RegisterClass(&wc);
        FHost = CreateWindowEx(0, "BenchGridHost", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 640, 480, nullptr,
                               nullptr, nullptr, nullptr);
        FRoot = new TPanel(nullptr);
        FRoot->SetBoundsRect(TRect{0, 0, 640, 480});
        FRoot->SetParentWindow(FHost);
        Grid = new TDrawGrid(FRoot);
        Grid->SetBounds(0, 0, 640, 480);
        Grid->SetColCount(6);
        Grid->SetRowCount(rows);
        Grid->SetDefaultRowHeight(18);
        for (Integer row = rows - 10; row < rows; ++row)
            Grid->SetRowHeights(row, 30);
        Grid->OnDrawCell = TDrawCellEvent([this](TObject*, Integer, Integer, TRect, TGridDrawState) { ++CellsDrawn; });
        Grid->SetParent(FRoot);
        test_driver::PumpUntilIdle();
    }
    ~GridScope()
    {
        delete FRoot;
        DestroyWindow(FHost);
        test_driver::PumpUntilIdle();
        FinalizeControls();
        FinalizeGraphics();
        FinalizeWindowSystem();
        FinalizeGdi();
    }

    TDrawGrid* Grid = nullptr;
    Int64 CellsDrawn = 0;

private:
    HWND FHost = nullptr;
    TPanel* FRoot = nullptr;
};

// Invalidate the whole grid and run the paint message, at the top and at the end of the rows.
void BM_GridRepaint(benchmark::State& state)
{
    GridScope scope(Integer(state.range(0)));
    scope.Grid->SetTopRow(Integer(state.range(0)));
    HWND wnd = scope.Grid->GetHandle();
    for (auto _ : state) {
        scope.Grid->InvalidateGrid();
        UpdateWindow(wnd);
    }
    state.SetItemsProcessed(scope.CellsDrawn);
    state.counters["cells_per_repaint"] =
        benchmark::Counter(double(scope.CellsDrawn) / double(state.iterations()));
}
BENCHMARK(BM_GridRepaint)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// Page down through the rows with the keyboard path (current row and top row move, the grid
// repaints what changed), wrapping to the top at the end.
void BM_GridPageDown(benchmark::State& state)
{
    const Integer rows = Integer(state.range(0));
    GridScope scope(rows);
    HWND wnd = scope.Grid->GetHandle();
    const Integer page = scope.Grid->GetVisibleRowCount();
    for (auto _ : state) {
        Integer next = scope.Grid->GetRow() + page;
        if (next >= rows)
            next = 1;
        scope.Grid->SetRow(next);
        UpdateWindow(wnd);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GridPageDown)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// Ctrl+End's work: jump to the last row (the last page is found from the end, not by walking).
void BM_GridJumpToEnd(benchmark::State& state)
{
    const Integer rows = Integer(state.range(0));
    GridScope scope(rows);
    for (auto _ : state) {
        scope.Grid->SetRow(rows - 1);
        scope.Grid->SetRow(1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GridJumpToEnd)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
}  // namespace

