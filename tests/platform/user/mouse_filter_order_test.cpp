#include "window_test_support.h"

using namespace test_driver;

namespace
{

struct SeenPress
{
    int Code = 0;
    HWND Active = nullptr;
};

std::vector<SeenPress> gPresses;
bool gSwallowPresses = false;
HHOOK gHook = nullptr;

LRESULT RecordPresses(int code, WPARAM wParam, LPARAM lParam)
{
    if (wParam == WM_LBUTTONDOWN) {
        gPresses.push_back({code, GetActiveWindow()});
        if (gSwallowPresses)
            return 1;
    }
    return CallNextHookEx(gHook, code, wParam, lParam);
}

using MouseFilterOrder = HeadlessWindowTest;

// A filter that closes a drop-down on a click elsewhere must run while the drop-down is still
// the active window, and see the press once.
TEST_F(MouseFilterOrder, AnActivatingPressReachesTheFiltersOnceBeforeTheActivation)
{
    const HWND back = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
    const HWND front = CreateTopLevel(WS_POPUP | WS_VISIBLE, {300, 0, 500, 100});
    ASSERT_EQ(GetActiveWindow(), front);
    gHook = SetWindowsHookEx(WH_MOUSE, &RecordPresses, nullptr, GetCurrentThreadId());

    for (const bool swallow : {true, false}) {
        gPresses.clear();
        gSwallowPresses = swallow;
        gMessageLog.clear();
        Click({50, 50});
        ASSERT_EQ(gPresses.size(), 1u) << swallow;
        EXPECT_EQ(gPresses[0].Code, HC_ACTION);
        EXPECT_EQ(gPresses[0].Active, front);
        EXPECT_EQ(GetActiveWindow(), swallow ? front : back) << "a swallowed press activates nothing";
        EXPECT_EQ(LoggedMessages(back, {WM_LBUTTONDOWN}).size(), swallow ? 0u : 1u);
    }
    // A press on the window that is already active reaches the filters as before.
    gPresses.clear();
    Click({50, 50});
    ASSERT_EQ(gPresses.size(), 1u);
    EXPECT_EQ(gPresses[0].Active, back);

    UnhookWindowsHookEx(gHook);
    DestroyWindow(front);
    DestroyWindow(back);
}

bool gPumpingInFilter = false;

LRESULT PumpOnFirstPress(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && wParam == WM_LBUTTONDOWN && !gPumpingInFilter) {
        gPumpingInFilter = true;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        gPumpingInFilter = false;
    }
    return CallNextHookEx(gHook, code, wParam, lParam);
}

// A filter may run a message loop of its own (a menu it opens, a drag it tracks), which takes the
// press it was shown and the input behind it: the outer loop must not deliver it again nor drop
// anything else.
TEST_F(MouseFilterOrder, AFilterThatPumpsMessagesLosesAndRepeatsNothing)
{
    const HWND wnd = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
    gHook = SetWindowsHookEx(WH_MOUSE, &PumpOnFirstPress, nullptr, GetCurrentThreadId());
    gMessageLog.clear();
    Click({50, 50});
    Click({60, 50});
    EXPECT_EQ(MessageNames(LoggedMessages(wnd, {WM_LBUTTONDOWN, WM_LBUTTONUP})),
              "WM_LBUTTONDOWN WM_LBUTTONUP WM_LBUTTONDOWN WM_LBUTTONUP");
    UnhookWindowsHookEx(gHook);
    DestroyWindow(wnd);
}

}  // namespace
