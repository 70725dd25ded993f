/*
 * Exercises the message queue of a headless window system: posting, filtered peeks, the priority
 * of paint and timer messages, quit handling, calls from other threads, and timers. Tests either
 * pump through test_driver and read what the window procedure logged in gMessageLog, or call
 * PeekMessage and GetMessage themselves and inspect the MSG. Time comes from a virtual clock, so
 * timers become due only when a test moves it. The log, the clock and the timer capacity are
 * shared state, so tests empty or restore them around the part they measure.
 */
#include "window_test_support.h"

#include <thread>

using MessageQueue = HeadlessWindowTest;

namespace
{
// Takes matching messages until none is left and returns their numbers in retrieval order. Both
// ends of the range are inclusive, and 0, 0 means no filter.
std::vector<UINT> Drain(HWND wnd, UINT first, UINT last)
{
    std::vector<UINT> taken;
    MSG msg;
    while (PeekMessage(&msg, wnd, first, last, PM_REMOVE))
        taken.push_back(msg.message);
    return taken;
}
}  // namespace

TEST_F(MessageQueue, PostedPrivateMessagesArriveInOrder)
{
    const HWND wnd = CreateTopLevel(WS_POPUP, {0, 0, 10, 10});
    test_driver::PumpUntilIdle();
    // Creating the window may log messages of its own; pumping and clearing first lets indexes 0
    // to 2 below refer to the three posts.
    gMessageLog.clear();
    PostMessage(wnd, WM_USER + 1, 1, 0);
    PostMessage(wnd, WM_APP + 0x65, 2, 0);
    PostMessage(wnd, WM_USER + 1, 3, 0);
    EXPECT_EQ(test_driver::PumpUntilIdle(), 3);
    const auto log = gMessageLog;
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].WParam, 1u);
    EXPECT_EQ(log[1].Msg, WM_APP + 0x65);
    EXPECT_EQ(log[2].WParam, 3u);
    DestroyWindow(wnd);
}

TEST_F(MessageQueue, PeekHonoursRangesAndRemoval)
{
    const HWND wnd = CreateTopLevel(WS_POPUP, {0, 0, 10, 10});
    test_driver::PumpUntilIdle();
    PostMessage(wnd, WM_USER, 0, 0);
    PostMessage(wnd, WM_MOUSEMOVE, 0, 0);
    PostMessage(wnd, WM_CHAR, 'a', 0);
    PostMessage(wnd, WM_LBUTTONDOWN, 0, 0);
    MSG msg;
    // WM_USER was posted first but lies outside the range, so the peek skips it. PM_NOREMOVE
    // leaves WM_MOUSEMOVE queued, which is why the later mouse drain still finds it.
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_MOUSEMOVE);
    // Callers clear pending characters and then the mouse range.
    EXPECT_EQ(Drain(nullptr, WM_CHAR, WM_CHAR), (std::vector<UINT>{WM_CHAR}));
    EXPECT_EQ(Drain(nullptr, 512, 522), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN}));
    // Only WM_USER remains, which shows that each filtered drain took its own range and nothing
    // more.
    EXPECT_EQ(Drain(nullptr, 0, 0), (std::vector<UINT>{WM_USER}));
    DestroyWindow(wnd);
}

TEST_F(MessageQueue, PaintAndTimersComeOnlyWhenNothingElseWaits)
{
    const HWND wnd = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
    test_driver::PumpUntilIdle();
    SetTimer(wnd, 1, 10, nullptr);
    // Moves the clock without pumping, whereas test_driver::AdvanceClock would deliver the timer
    // at once. The 10 ms timer is now due, yet it must wait behind the post and the paint made
    // after it.
    HeadlessClock()->Advance(20);
    InvalidateRect(wnd, nullptr, TRUE);
    PostMessage(wnd, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    // In Win32, PM_REMOVE does not take WM_PAINT away while the window still has an invalid area.
    // The paint has to be dispatched before the timer gets its turn.
    DispatchMessage(&msg);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.wParam, 1u);
    // WM_PAINT is taken only through a range that holds it.
    InvalidateRect(wnd, nullptr, TRUE);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE));
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    KillTimer(wnd, 1);
    DestroyWindow(wnd);
}

TEST_F(MessageQueue, QuitEndsTheLoopAndNestedLoopsPassItOn)
{
    const HWND wnd = CreateTopLevel(WS_POPUP, {0, 0, 10, 10});
    int nestedRuns = 0;
    gRecorderAnswer = [&](HWND w, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg != WM_USER + 2)
            return false;
        // A modal loop inside the outer one: it sees WM_QUIT, posts it again and ends.
        ++nestedRuns;
        // Quit is posted before the inner loop starts, so its GetMessage returns zero once nothing
        // else waits, with 5 in inner.wParam.
        PostQuitMessage(5);
        MSG inner;
        while (GetMessage(&inner, nullptr, 0, 0)) {
            TranslateMessage(&inner);
            DispatchMessage(&inner);
        }
        // The inner GetMessage has used up the quit. Without this second post the outer loop would
        // wait forever; with it, the same code 5 reaches the outer msg.wParam.
        PostQuitMessage(int(inner.wParam));
        (void)w;
        return true;
    };
    PostMessage(wnd, WM_USER + 2, 0, 0);
    MSG msg;
    int outerMessages = 0;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        ++outerMessages;
        DispatchMessage(&msg);
    }
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_EQ(nestedRuns, 1);
    DestroyWindow(wnd);
}

TEST_F(MessageQueue, PostFromAWorkerWakesTheWaitingLoop)
{
    const HWND wnd = CreateTopLevel(WS_POPUP, {0, 0, 10, 10});
    test_driver::PumpUntilIdle();
    std::thread worker([wnd] { PostMessage(wnd, WM_USER + 3, 42, 0); });
    MSG msg;
    // The post may land before or during this wait, and both orders must work. The one-message
    // range keeps anything else from ending the wait.
    ASSERT_TRUE(GetMessage(&msg, nullptr, WM_USER + 3, WM_USER + 3));
    EXPECT_EQ(msg.wParam, 42u);
    worker.join();
    DestroyWindow(wnd);
}

TEST_F(MessageQueue, SendFromAWorkerIsAnsweredByTheOwningThread)
{
    const HWND wnd = CreateTopLevel(WS_POPUP, {0, 0, 10, 10});
    gRecorderAnswer = [](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
        if (msg != WM_USER + 7)
            return false;
        // The worker sends 21, so it gets 42 back. This code runs on the thread that owns the
        // window, so the quit posted next ends that thread's loop.
        result = LRESULT(wParam * 2);
        PostQuitMessage(0);
        return true;
    };
    LRESULT answer = 0;
    std::thread worker([&] { answer = SendMessage(wnd, WM_USER + 7, 21, 0); });
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0))
        DispatchMessage(&msg);
    // SendMessage blocks the worker until the loop above handles the message, so joining any
    // earlier would deadlock. The join also makes answer safe to read here.
    worker.join();
    EXPECT_EQ(answer, 42);
    DestroyWindow(wnd);
}

TEST_F(MessageQueue, WindowTimersFireFromTheVirtualClock)
{
    const HWND wnd = CreateTopLevel(WS_POPUP, {0, 0, 10, 10});
    ASSERT_EQ(SetTimer(wnd, 2, 100, nullptr), 2u);
    gMessageLog.clear();
    test_driver::AdvanceClock(99);
    EXPECT_TRUE(LoggedOf(WM_TIMER).empty());
    // 99 + 901 = 1000 ms, so the 100 ms timer fires ten times: once per elapsed interval, not once
    // for the whole jump.
    test_driver::AdvanceClock(901);
    EXPECT_EQ(LoggedOf(WM_TIMER).size(), 10u);
    // Setting it again restarts the interval from now.
    test_driver::AdvanceClock(50);
    // Counting from the first SetTimer, it is now 1050 and the old schedule would fire at 1100.
    // The restart moves that to 1150, so nothing comes at 1110 and one message comes at 1150.
    SetTimer(wnd, 2, 100, nullptr);
    gMessageLog.clear();
    test_driver::AdvanceClock(60);
    EXPECT_TRUE(LoggedOf(WM_TIMER).empty());
    test_driver::AdvanceClock(40);
    EXPECT_EQ(LoggedOf(WM_TIMER).size(), 1u);
    EXPECT_TRUE(KillTimer(wnd, 2));
    EXPECT_FALSE(KillTimer(wnd, 2));
    gMessageLog.clear();
    test_driver::AdvanceClock(500);
    EXPECT_TRUE(LoggedOf(WM_TIMER).empty());
    // A ten-millisecond interval is kept; shorter ones are raised to it.
    SetTimer(wnd, 3, 1, nullptr);
    // 100 ms at the raised interval of 10 gives 10 messages, not 100.
    test_driver::AdvanceClock(100);
    EXPECT_EQ(LoggedOf(WM_TIMER).size(), 10u);
    DestroyWindow(wnd);  // takes its timers with it
    EXPECT_EQ(ActiveTimerCount(), 0);
}

namespace
{
// A global because a timer procedure is a plain function pointer and cannot capture. All timers
// using CountTimer add to it, so a test must zero it first.
int gTimerCalls = 0;
void CountTimer(HWND, UINT msg, UINT_PTR, DWORD)
{
    if (msg == WM_TIMER)
        ++gTimerCalls;
}
}  // namespace

TEST_F(MessageQueue, WindowlessTimersCallTheirProcedure)
{
    gTimerCalls = 0;
    // Without a window the passed id is not used; the returned one is needed to kill the timer.
    const UINT_PTR a = SetTimer(nullptr, 0, 20, &CountTimer);
    const UINT_PTR b = SetTimer(nullptr, 0, 50, &CountTimer);
    ASSERT_NE(a, 0u);
    ASSERT_NE(a, b);
    test_driver::AdvanceClock(100);
    // The 20 ms timer fires at 20, 40, 60, 80 and 100, the 50 ms one at 50 and 100.
    EXPECT_EQ(gTimerCalls, 5 + 2);
    KillTimer(nullptr, a);
    KillTimer(nullptr, b);
}

TEST_F(MessageQueue, TimerCreationFailsWhenNoneAreLeft)
{
    SetTimerCapacity(1);
    const UINT_PTR first = SetTimer(nullptr, 0, 20, &CountTimer);
    EXPECT_NE(first, 0u);
    // Clears any earlier error, so the code checked below must come from the failed SetTimer.
    SetLastError(0);
    EXPECT_EQ(SetTimer(nullptr, 0, 20, &CountTimer), 0u);
    EXPECT_EQ(GetLastError(), ERROR_NO_TIMERS_AVAILABLE);
    KillTimer(nullptr, first);
    // Puts the limit back so that later tests can hold more than one timer.
    SetTimerCapacity(kDefaultTimerCapacity);
}

TEST_F(MessageQueue, RegisteredMessagesShareNumbersByName)
{
    const UINT a = RegisterWindowMessage("OrgDirectoryRefresh");
    EXPECT_GE(a, 0xC000u);
    // Names are matched without regard to case, so both spellings yield one number.
    EXPECT_EQ(RegisterWindowMessage("ORGDIRECTORYREFRESH"), a);
    EXPECT_NE(RegisterWindowMessage("Other"), a);
}

TEST_F(MessageQueue, AWaitingModalLoopRunsTheTestsIdleActions)
{
    const HWND wnd = CreateTopLevel(WS_POPUP, {0, 0, 10, 10});
    SetTimer(wnd, 9, 100, nullptr);
    test_driver::PumpUntilIdle();
    gMessageLog.clear();
    // What a user would do while the loop waits: time passes, then the dialog is closed.
    test_driver::QueueIdleAction([] { HeadlessClock()->Advance(100); });
    test_driver::QueueIdleAction([wnd] { PostMessage(wnd, WM_USER + 1, 0, 0); });
    test_driver::QueueIdleAction([] { PostQuitMessage(3); });
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0))
        DispatchMessage(&msg);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(MessageNames(LoggedMessages(wnd, {WM_TIMER, WM_USER + 1})), MessageNames({WM_TIMER, WM_USER + 1}));
    KillTimer(wnd, 9);
    DestroyWindow(wnd);
}
