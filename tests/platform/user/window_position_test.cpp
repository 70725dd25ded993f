/*
 * Checks where windows end up, how they stack, how coordinates map, and how drag detection and
 * message waits return, all against a headless window system. The fixture starts that system
 * before a test and looks for leftover windows, timers and hooks afterwards, so a body destroys
 * its own top-level windows. Where messages matter, gRecorderAnswer looks into one while it is
 * being handled and gMessageLog gives the order afterwards. The last test swaps the fixture's
 * system for one with no window manager.
 */
#include "window_test_support.h"

#include "platform/rtl/sync.h"
#include "platform/user/menus.h"
#include "platform/user/window_menu.h"

#include <thread>

using namespace test_driver;
using WindowPosition = HeadlessWindowTest;

TEST_F(WindowPosition, SetWindowPosReportsWhatChanged)
{
    const HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
    const HWND child = CreateChild(top, {10, 10, 60, 60});
    struct Case { int X, Y, Cx, Cy; UINT Flags; UINT Reported; std::vector<UINT> Follow; };
    // The cases build on one another. The child starts 50 by 50, moves to (20, 20), becomes 80 by
    // 70 there, then goes to (5, 5) at 40 by 40, so reordering them changes the final frame
    // checked below.
    const Case cases[] = {
        {20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER, SWP_NOCLIENTSIZE, {WM_MOVE}},
        {0, 0, 80, 70, SWP_NOMOVE | SWP_NOZORDER, SWP_NOCLIENTMOVE, {WM_SIZE}},
        {5, 5, 40, 40, SWP_NOZORDER, 0, {WM_MOVE, WM_SIZE}},
    };
    UINT reported = 0;
    // The flags are read while the message is handled, because the log keeps the pointer and not
    // the WINDOWPOS behind it. Returning false passes the message on to DefWindowProc, which is
    // what sends WM_MOVE and WM_SIZE.
    gRecorderAnswer = [&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT&) {
        if (msg == WM_WINDOWPOSCHANGED)
            reported = reinterpret_cast<const WINDOWPOS*>(lParam)->flags;
        return false;
    };
    for (const Case& c : cases) {
        gMessageLog.clear();
        SetWindowPos(child, nullptr, c.X, c.Y, c.Cx, c.Cy, c.Flags);
        const auto changed = LoggedOf(WM_WINDOWPOSCHANGED);
        ASSERT_EQ(changed.size(), 1u);
        // Callers test the flags word of the record they get.
        EXPECT_EQ(reported & (SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE), c.Reported);
        // Comparing the joined names checks order as well as presence: a pure move has to log
        // CHANGING, CHANGED and WM_MOVE, with no WM_SIZE.
        EXPECT_EQ(MessageNames(LoggedMessages(child, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE})),
                  MessageNames([&] {
                      std::vector<UINT> all{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED};
                      all.insert(all.end(), c.Follow.begin(), c.Follow.end());
                      return all;
                  }()));
    }
    RECT frame{};
    GetWindowRect(child, &frame);
    EXPECT_EQ(frame, (TRect{5, 5, 45, 45}));
    DestroyWindow(top);
}

TEST_F(WindowPosition, AProcedureMayChangeThePositionItIsOffered)
{
    const HWND wnd = CreateTopLevel(WS_POPUP, {0, 0, 100, 100});
    UINT seenFlags = 0;
    gRecorderAnswer = [&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT&) {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (msg == WM_WINDOWPOSCHANGING)
            pos->cx = 50;  // a control that keeps its own width
        if (msg == WM_WINDOWPOSCHANGED)
            seenFlags = pos->flags;
        return false;
    };
    SetWindowPos(wnd, nullptr, 10, 10, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT frame{};
    GetWindowRect(wnd, &frame);
    // The width written during WM_WINDOWPOSCHANGING replaces the 200 asked for, so right is 10 +
    // 50 = 60. The height of 100 stands, so bottom is 110.
    EXPECT_EQ(frame, (TRect{10, 10, 60, 110}));
    EXPECT_EQ(seenFlags & SWP_NOCLIENTMOVE, 0u);
    EXPECT_EQ(seenFlags & SWP_NOZORDER, SWP_NOZORDER);
    DestroyWindow(wnd);
}

TEST_F(WindowPosition, TopmostWindowsStayAboveTheOthers)
{
    const HWND normal = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    const HWND hint = CreateTopLevel(WS_POPUP, {50, 50, 150, 150}, WS_EX_TOPMOST);
    ShowWindow(hint, SW_SHOWNOACTIVATE);
    const HWND later = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    EXPECT_EQ(TopLevelWindows().front(), hint);
    EXPECT_EQ(WindowFromPoint({60, 60}), hint);
    SetWindowPos(hint, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindowLong(hint, GWL_EXSTYLE) & LONG(WS_EX_TOPMOST), 0);
    // HWND_TOP can lift this window over hint because hint lost WS_EX_TOPMOST in the step before.
    // The zero coordinates are ignored under SWP_NOMOVE and SWP_NOSIZE.
    SetWindowPos(later, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(WindowFromPoint({60, 60}), later);
    DestroyWindow(later);
    DestroyWindow(hint);
    DestroyWindow(normal);
}

TEST_F(WindowPosition, DeferredPositionsApplyTogether)
{
    const HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
    const HWND a = CreateChild(top, {0, 0, 10, 10});
    const HWND b = CreateChild(top, {0, 0, 10, 10});
    HDWP batch = BeginDeferWindowPos(2);
    // Pass on the handle that comes back, as adding an entry may replace the batch.
    batch = DeferWindowPos(batch, a, nullptr, 10, 20, 30, 40, SWP_NOZORDER);
    batch = DeferWindowPos(batch, b, nullptr, 50, 60, 70, 80, SWP_NOZORDER);
    RECT frame{};
    GetWindowRect(a, &frame);
    EXPECT_EQ(frame, (TRect{0, 0, 10, 10}));
    EXPECT_TRUE(EndDeferWindowPos(batch));
    GetWindowRect(a, &frame);
    EXPECT_EQ(frame, (TRect{10, 20, 40, 60}));
    GetWindowRect(b, &frame);
    EXPECT_EQ(frame, (TRect{50, 60, 120, 140}));
    // The first EndDeferWindowPos used the batch up, so ending it again has to fail.
    EXPECT_FALSE(EndDeferWindowPos(batch));
    DestroyWindow(top);
}

TEST_F(WindowPosition, CoordinatesMapBetweenWindows)
{
    const HWND top = CreateTopLevel(WS_OVERLAPPEDWINDOW, {100, 100, 500, 400});
    const HWND child = CreateChild(top, {10, 20, 110, 120});
    POINT p{0, 0};
    ClientToScreen(child, &p);
    // x is 100 + 4 + 10 = 114 and y is 100 + 4 + 19 + 20 = 143. The child has no border of its own
    // to add.
    EXPECT_EQ(p, (TPoint{114, 143}));  // frame 4, caption 19
    ScreenToClient(top, &p);
    EXPECT_EQ(p, (TPoint{10, 20}));
    POINT points[2] = {{0, 0}, {5, 5}};
    MapWindowPoints(child, top, points, 2);
    EXPECT_EQ(points[1], (TPoint{15, 25}));
    TRect rect{0, 0, 100, 50};
    AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
    // The frame adds 4 on every side and the caption another 19 at the top: 0 - 4 - 19 = -23. With
    // no menu, nothing more is added.
    EXPECT_EQ(rect, (TRect{-4, -23, 104, 54}));
    DestroyWindow(top);
}

TEST_F(WindowPosition, DragDetectWatchesThePointerLeaveTheDragBox)
{
    const HWND wnd = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    struct Case { TPoint MoveTo; bool Dragged; };
    const Case cases[] = {{{52, 52}, false}, {{60, 50}, true}};
    for (const Case& c : cases) {
        // Both events are queued first because DragDetect runs its own message loop until the
        // pointer leaves the box or the button comes up. From (50, 50), two pixels each way stay
        // inside and ten across count as a drag.
        PostNativeMouse(NativeMouseAction::Move, c.MoveTo);
        PostNativeMouse(NativeMouseAction::Release, c.MoveTo);
        EXPECT_EQ(DragDetect(wnd, {50, 50}) != FALSE, c.Dragged);
        PumpUntilIdle();
        EXPECT_EQ(GetCapture(), nullptr);
    }
    DestroyWindow(wnd);
}

TEST_F(WindowPosition, WaitingForObjectsAlsoWakesForMessages)
{
    HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    std::thread worker([event] { SetEvent(event); });
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
    worker.join();
    // The event is manual-reset and stays signalled after a wait, which would hide the message
    // wake-up tested next.
    ResetEvent(event);
    const HWND wnd = CreateTopLevel(WS_POPUP, {0, 0, 10, 10});
    PumpUntilIdle();
    PostMessage(wnd, WM_USER, 0, 0);
    // One past the last handle index means that a message ended the wait; with one handle that is
    // WAIT_OBJECT_0 + 1.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
    PumpUntilIdle();
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), WAIT_TIMEOUT);
    CloseHandle(event);
    DestroyWindow(wnd);
}

TEST_F(WindowPosition, OwnedWindowsStayAboveTheirOwner)
{
    const HWND owner = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    const HWND tool = CreateTopLevel(WS_POPUP, {50, 50, 100, 100}, WS_EX_TOOLWINDOW, kRecorderClass, owner);
    ShowWindow(tool, SW_SHOWNOACTIVATE);
    const HWND other = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
    EXPECT_EQ(WindowFromPoint({60, 60}), other);
    // Activating the owner raises it over other and takes tool along, so (60, 60) hits tool, while
    // (10, 10) lies outside tool and hits owner.
    SetActiveWindow(owner);
    EXPECT_EQ(WindowFromPoint({60, 60}), tool);
    EXPECT_EQ(WindowFromPoint({10, 10}), owner);
    DestroyWindow(other);
    // Destroying the owner destroys tool as well, which is why tool has no DestroyWindow call.
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(tool));
}

// With no desktop to keep its icon (an X display without a window manager) a minimised window
// could never be brought back: it stays as it is, and its window menu offers no minimising.
TEST_F(WindowPosition, WithoutADesktopToKeepItsIconAWindowIsNotMinimised)
{
    // The fixture has already started a system, so it is shut down before another is started;
    // TearDown then finalizes the replacement.
    FinalizeWindowSystem();
    HeadlessConfig config;
    config.WindowManager = false;
    ASSERT_TRUE(InitializeWindowSystem(CreateHeadlessBackend(config)));
    WNDCLASS wc;
    wc.lpfnWndProc = &DefWindowProc;
    wc.lpszClassName = "NoDesktopIcon";
    ASSERT_NE(RegisterClass(&wc), 0);
    const HWND wnd = CreateWindowEx(0, "NoDesktopIcon", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 300, 200,
                                    nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(wnd, nullptr);
    SetActiveWindow(wnd);
    HMENU menu = CreateWindowMenu(wnd);
    EXPECT_NE(GetMenuState(menu, SC_MINIMIZE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    DestroyMenu(menu);

    // Minimising is tried by the direct call and by the system command; neither may hide,
    // deactivate or move the window.
    ShowWindow(wnd, SW_MINIMIZE);
    SendMessage(wnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_FALSE(IsIconic(wnd));
    EXPECT_TRUE(IsWindowVisible(wnd));
    EXPECT_EQ(GetActiveWindow(), wnd);
    RECT frame;
    GetWindowRect(wnd, &frame);
    EXPECT_EQ(frame, (TRect{50, 60, 350, 260}));
    DestroyWindow(wnd);
}
