// The window manager's hot paths on the headless display: the cost of one message sent to a
// window procedure, of one posted message taken and dispatched by a loop, and of repainting a
// window with 200 child windows (invalidate everything, then run the paint messages).
#include "platform/gdi/brush.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/stock_objects.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "platform/user/window_api.h"

#include <benchmark/benchmark.h>

namespace
{

LRESULT CountingProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_USER)
        return LRESULT(wParam + 1);
    if (msg == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(wnd, &paint);
        RECT client{};
        GetClientRect(wnd, &client);
        FillRect(dc, &client, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        EndPaint(wnd, &paint);
        return 0;
    }
    return DefWindowProc(wnd, msg, wParam, lParam);
}

// A headless window system with one registered class, for the length of one benchmark.
class WindowSystemScope
{
public:
    WindowSystemScope()
    {
        InitializeWindowSystem(CreateHeadlessBackend());
        WNDCLASS wc;
        wc.lpfnWndProc = &CountingProc;
        wc.lpszClassName = "BenchWindow";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(std::uintptr_t(16));
        RegisterClass(&wc);
    }
    ~WindowSystemScope() { FinalizeWindowSystem(); }
};

void BM_SendMessage(benchmark::State& state)
{
    WindowSystemScope scope;
    HWND wnd = CreateWindowEx(0, "BenchWindow", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    WPARAM value = 0;
    for (auto _ : state)
        value = WPARAM(SendMessage(wnd, WM_USER, value, 0));
    benchmark::DoNotOptimize(value);
    state.SetItemsProcessed(state.iterations());
    DestroyWindow(wnd);
}
BENCHMARK(BM_SendMessage);

void BM_PostPeekDispatch(benchmark::State& state)
{
    WindowSystemScope scope;
    HWND wnd = CreateWindowEx(0, "BenchWindow", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    MSG msg;
    for (auto _ : state) {
        PostMessage(wnd, WM_USER, 1, 0);
        PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
        DispatchMessage(&msg);
    }
    state.SetItemsProcessed(state.iterations());
    DestroyWindow(wnd);
}
BENCHMARK(BM_PostPeekDispatch);

void BM_RepaintWith200Children(benchmark::State& state)
{
    WindowSystemScope scope;
    HWND top = CreateWindowEx(0, "BenchWindow", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 800,
                              600, nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < 200; ++i)
        CreateWindowEx(0, "BenchWindow", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, (i % 20) * 38, (i / 20) * 54, 36,
                       50, top, nullptr, nullptr, nullptr);
    test_driver::PumpUntilIdle();
    for (auto _ : state) {
        RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        test_driver::PumpUntilIdle();
    }
    state.SetItemsProcessed(state.iterations() * 201);
    DestroyWindow(top);
}
BENCHMARK(BM_RepaintWith200Children)->Unit(benchmark::kMillisecond);

}  // namespace
