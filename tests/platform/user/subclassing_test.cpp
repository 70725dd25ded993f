/*
 * Checks that window procedures can be stacked, left in any order and carried through destruction.
 * A thunk turns a callable into a plain procedure pointer; installing it returns the procedure it
 * displaced, and each link forwards to that one, so a message travels from the newest link to the
 * recording class procedure. Names of active links go to a shared list, and the base fixture's log
 * shows what reached the end. A thunk may be freed only after no window can call it any more.
 */
#include "window_test_support.h"

// Subclassing as callers do it: each procedure keeps the one it replaced and passes messages on.

namespace
{

// One link of the chain. Its thunk refers to this object, so the object must stay in place for as
// long as the thunk can be called.
struct Subclass
{
    const char* Name = "";
    WNDPROC Previous = nullptr;
    WNDPROC Own = nullptr;
    bool IsActive = true;  // an unhooked subclass that could not leave stays as a pass-through
};

std::vector<std::string> gCalls;

WNDPROC Install(HWND wnd, Subclass& subclass)
{
    // The object is captured by reference because Previous becomes known only through the swap
    // below; the thunk reads it, and IsActive, at each call.
    subclass.Own = AllocateProcedureThunk([&subclass](HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (subclass.IsActive && msg == WM_USER)
            gCalls.push_back(subclass.Name);
        return CallWindowProc(subclass.Previous, w, msg, wParam, lParam);
    });
    subclass.Previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(wnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(subclass.Own)));
    return subclass.Own;
}

// Leaves the chain only when it is at its head; otherwise a later subclasser relies on it.
void Unhook(HWND wnd, Subclass& subclass)
{
    // The flag is cleared even when the link has to stay in the chain: from then on it forwards
    // messages without acting on them.
    subclass.IsActive = false;
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtr(wnd, GWL_WNDPROC)) == subclass.Own)
        SetWindowLongPtr(wnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(subclass.Previous));
}

}  // namespace

using Subclassing = HeadlessWindowTest;

TEST_F(Subclassing, SettingAProcedureAnswersThePreviousOneWhichStillRuns)
{
    const HWND wnd = CreateTopLevel(WS_POPUP, {0, 0, 10, 10});
    gCalls.clear();
    Subclass first{"first"};
    Subclass second{"second"};
    Install(wnd, first);
    Install(wnd, second);
    EXPECT_EQ(first.Previous, &RecorderProc);
    EXPECT_EQ(second.Previous, first.Own);
    gMessageLog.clear();
    SendMessage(wnd, WM_USER, 0, 0);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(LoggedMessages(wnd), (std::vector<UINT>{WM_USER}));  // the original got it last
    // Destruction still sends messages through both links, so the thunks are freed after the
    // window.
    DestroyWindow(wnd);
    FreeProcedureThunk(first.Own);
    FreeProcedureThunk(second.Own);
}

TEST_F(Subclassing, ALaterSubclasserStaysWhenAnEarlierOneUnhooks)
{
    const HWND wnd = CreateTopLevel(WS_POPUP, {0, 0, 10, 10});
    gCalls.clear();
    Subclass early{"early"};
    Subclass foreign{"foreign"};
    Install(wnd, early);
    Install(wnd, foreign);
    // The newer link holds this one's address as its Previous, so taking it out now would put the
    // original procedure at the head and drop the newer link.
    Unhook(wnd, early);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtr(wnd, GWL_WNDPROC)), foreign.Own);
    gMessageLog.clear();
    SendMessage(wnd, WM_USER, 0, 0);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"foreign"}));
    EXPECT_EQ(LoggedMessages(wnd), (std::vector<UINT>{WM_USER}));
    Unhook(wnd, foreign);
    // The newer link restores what it found, the inactive earlier one, which therefore remains at
    // the head until the window is destroyed.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtr(wnd, GWL_WNDPROC)), early.Own);
    DestroyWindow(wnd);
    FreeProcedureThunk(early.Own);
    FreeProcedureThunk(foreign.Own);
}

TEST_F(Subclassing, DestroyReachesTheOriginalProcedureWhenASubclassLeavesOnIt)
{
    const HWND wnd = CreateTopLevel(WS_POPUP, {0, 0, 10, 10});
    // Static, so that the lambda can use it without a capture.
    static WNDPROC previous = nullptr;
    WNDPROC own = AllocateProcedureThunk([](HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
        // The link removes itself in the middle of WM_DESTROY and still forwards that message by
        // hand. WM_NCDESTROY then goes straight to the original procedure, so each message is
        // logged exactly once.
        if (msg == WM_DESTROY)
            SetWindowLongPtr(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        return CallWindowProc(previous, w, msg, wParam, lParam);
    });
    previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(wnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(own)));
    gMessageLog.clear();
    DestroyWindow(wnd);
    EXPECT_EQ(LoggedMessages(wnd, {WM_DESTROY, WM_NCDESTROY}), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
    FreeProcedureThunk(own);
}

TEST_F(Subclassing, ARecreatedWindowStartsFromItsClassProcedureAndTakesTheHookAgain)
{
    Subclass hook{"hook"};
    gCalls.clear();
    for (int round = 0; round < 2; ++round) {
        const HWND wnd = CreateTopLevel(WS_POPUP, {0, 0, 10, 10});
        EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtr(wnd, GWL_WNDPROC)), &RecorderProc);
        // The thunk of the first round is freed here, after its window was destroyed and before
        // Install overwrites the pointer to it.
        if (hook.Own)
            FreeProcedureThunk(hook.Own);
        hook.IsActive = true;
        Install(wnd, hook);
        SendMessage(wnd, WM_USER, 0, 0);
        DestroyWindow(wnd);
    }
    EXPECT_EQ(gCalls, (std::vector<std::string>{"hook", "hook"}));
    FreeProcedureThunk(hook.Own);
}

TEST_F(Subclassing, ProcedureThunksAreDistinctAndReusable)
{
    int calls[2] = {0, 0};
    WNDPROC a = AllocateProcedureThunk([&](HWND, UINT, WPARAM, LPARAM) { return LRESULT(++calls[0]); });
    WNDPROC b = AllocateProcedureThunk([&](HWND, UINT, WPARAM, LPARAM) { return LRESULT(++calls[1] * 10); });
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a, b);
    EXPECT_EQ(CallWindowProc(a, nullptr, WM_NULL, 0, 0), 1);
    EXPECT_EQ(CallWindowProc(b, nullptr, WM_NULL, 0, 0), 10);
    FreeProcedureThunk(a);
    // This thunk may take the place freed by the first one. It must answer 7, and calls[0] staying
    // at 1 shows that the old callable no longer runs.
    WNDPROC c = AllocateProcedureThunk([](HWND, UINT, WPARAM, LPARAM) { return LRESULT(7); });
    EXPECT_EQ(CallWindowProc(c, nullptr, WM_NULL, 0, 0), 7);
    EXPECT_EQ(calls[0], 1);
    FreeProcedureThunk(b);
    FreeProcedureThunk(c);
}

TEST_F(Subclassing, DefWindowProcAnswersTheStandardFrameToACalculationProbe)
{
    struct Case { DWORD Style; DWORD ExStyle; TRect Client; };
    // Each rectangle is what remains of 100 by 100 after the frame. A sizing frame takes 4 and a
    // fixed one 3, with 19 more at the top for a caption: 4 + 19 = 23 and 3 + 19 = 22. A tool
    // window's caption is 15, giving 18.
    const Case cases[] = {
        {WS_OVERLAPPEDWINDOW, 0, {4, 23, 96, 96}},
        {WS_POPUP | WS_CAPTION, 0, {3, 22, 97, 97}},
        {WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, {3, 18, 97, 97}},
        {WS_POPUP | WS_BORDER, 0, {1, 1, 99, 99}},
        {WS_CHILD, WS_EX_CLIENTEDGE, {2, 2, 98, 98}},
        {WS_POPUP, 0, {0, 0, 100, 100}},
    };
    const HWND probe = CreateTopLevel(WS_POPUP, {0, 0, 10, 10});
    for (const Case& c : cases) {
        SetWindowLong(probe, GWL_STYLE, LONG(c.Style));
        SetWindowLong(probe, GWL_EXSTYLE, LONG(c.ExStyle));
        // Filled afresh for each case, because the call overwrites it with the client area. With
        // FALSE in wParam, lParam points to a single rectangle.
        TRect rect{0, 0, 100, 100};
        DefWindowProc(probe, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rect));
        EXPECT_EQ(rect, c.Client) << std::hex << c.Style << " " << c.ExStyle;
    }
    SetWindowLong(probe, GWL_STYLE, LONG(WS_POPUP));
    DestroyWindow(probe);
}
