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

}  // namespace
