/*
 * Follows windows from class registration through creation, change and destruction. Many tests
 * compare the messages logged by the recorder window procedure with an expected sequence;
 * gMessageLog gathers them from several windows, so it is cleared before the step of interest.
 * gRecorderAnswer lets a test answer a message in the procedure's place. The rest check state
 * directly: handles, classes, extra bytes, text, parents and z-order.
 */
#include "window_test_support.h"

#include "platform/rtl/cp1251.h"

using WindowLifetime = HeadlessWindowTest;

TEST_F(WindowLifetime, CreationSendsItsMessagesInOrder)
{
    const HWND top = CreateTopLevel(WS_OVERLAPPEDWINDOW);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(MessageNames(LoggedMessages(top)),
              MessageNames({WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));

    gMessageLog.clear();
    // The 7 is the child's id, which comes back in the parent's notice. The log is then read for
    // all windows at once, so the notice shows its place after the child's own messages.
    const HWND child = CreateChild(top, {10, 10, 60, 40}, WS_CHILD, 0, 7);
    // Children have no min-max query; the parent hears of the new child afterwards.
    EXPECT_EQ(MessageNames(LoggedMessages(nullptr, {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,
                                                     WM_SIZE, WM_MOVE, WM_PARENTNOTIFY})),
              MessageNames({WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY}));
    const auto notices = LoggedOf(WM_PARENTNOTIFY);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].Wnd, top);
    // The low word names the event and the high word the child's id.
    EXPECT_EQ(notices[0].WParam, MAKEWPARAM(WM_CREATE, 7));
    EXPECT_EQ(reinterpret_cast<HWND>(notices[0].LParam), child);
    DestroyWindow(top);
}

TEST_F(WindowLifetime, CreationSizeAndMoveCarryTheClientArea)
{
    // The rectangle gives edges, so the window is 400 x 300. Its client area is 400 - 2 * 4 = 392
    // wide and 300 - 2 * 4 - 19 = 273 high.
    const HWND top = CreateTopLevel(WS_OVERLAPPEDWINDOW, {100, 100, 500, 400});
    const auto sizes = LoggedOf(WM_SIZE);
    const auto moves = LoggedOf(WM_MOVE);
    ASSERT_EQ(sizes.size(), 1u);
    ASSERT_EQ(moves.size(), 1u);
    // A sizing frame of 4 and a caption of 19 around a 392 x 273 client area.
    EXPECT_EQ(sizes[0].LParam, MAKELPARAM(392, 273));
    // The client area's corner on the screen: 100 + 4 and 100 + 4 + 19.
    EXPECT_EQ(moves[0].LParam, MAKELPARAM(104, 123));
    RECT client{};
    GetClientRect(top, &client);
    EXPECT_EQ(client, (TRect{0, 0, 392, 273}));
    DestroyWindow(top);
}

TEST_F(WindowLifetime, RefusedCreationAnswersNoWindow)
{
    struct Case { UINT Refusing; LRESULT Answer; std::vector<UINT> Seen; };
    // The two messages refuse with different answers, FALSE and -1. A window refused at
    // WM_NCCREATE gets only WM_NCDESTROY, while one refused at WM_CREATE goes through the full
    // pair of destroy messages.
    const Case cases[] = {
        {WM_NCCREATE, FALSE, {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCDESTROY}},
        {WM_CREATE, -1, {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
    };
    for (const Case& c : cases) {
        gMessageLog.clear();
        // Returning true means result is the answer; false leaves the message to the recorder's
        // usual handling.
        gRecorderAnswer = [&](HWND, UINT msg, WPARAM, LPARAM, LRESULT& result) {
            if (msg != c.Refusing)
                return false;
            result = c.Answer;
            return true;
        };
        EXPECT_EQ(CreateTopLevel(WS_OVERLAPPEDWINDOW), nullptr);
        EXPECT_EQ(MessageNames(LoggedMessages(nullptr, {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,
                                                         WM_DESTROY, WM_NCDESTROY})),
                  MessageNames(c.Seen));
        // A refused window must not linger in the list of top-level windows either.
        EXPECT_TRUE(TopLevelWindows().empty());
    }
}

TEST_F(WindowLifetime, DestroyGoesParentsFirstThenChildrenFirst)
{
    const HWND top = CreateTopLevel();
    const HWND child = CreateChild(top, {0, 0, 50, 50});
    const HWND grandchild = CreateChild(child, {0, 0, 10, 10});
    // A popup owned by top, not its child, yet it is destroyed along with it.
    const HWND owned = CreateTopLevel(WS_POPUP, {0, 0, 10, 10}, 0, kRecorderClass, top);
    gMessageLog.clear();
    ASSERT_TRUE(DestroyWindow(top));
    std::vector<std::pair<HWND, UINT>> order;
    // One sequence for all windows, because the order between windows is what counts here.
    for (const LoggedMessage& m : gMessageLog)
        if (m.Msg == WM_DESTROY || m.Msg == WM_NCDESTROY)
            order.push_back({m.Wnd, m.Msg});
    const std::vector<std::pair<HWND, UINT>> expected = {
        {owned, WM_DESTROY}, {owned, WM_NCDESTROY},                               // owned windows go first
        {top, WM_DESTROY}, {child, WM_DESTROY}, {grandchild, WM_DESTROY},          // parents first
        {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY},   // children first
    };
    EXPECT_EQ(order, expected);
    for (HWND wnd : {top, child, grandchild, owned})
        EXPECT_FALSE(IsWindow(wnd));
}

TEST_F(WindowLifetime, StaleHandlesFailAndAreNeverReused)
{
    const HWND first = CreateTopLevel();
    DestroyWindow(first);
    EXPECT_FALSE(IsWindow(first));
    // 0 could also be a real value, so the last error is cleared first and tells the failure
    // apart.
    SetLastError(0);
    EXPECT_EQ(GetWindowLong(first, GWL_STYLE), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    SetLastError(0);
    EXPECT_FALSE(DestroyWindow(first));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(PostMessage(first, WM_USER, 0, 0));
    // Created right after the other was destroyed, when handing out the same handle again would be
    // easiest.
    const HWND second = CreateTopLevel();
    EXPECT_NE(second, first);
    DestroyWindow(second);
}

// Windows are kept in blocks of handles that are let go when all their windows are: handles of
// many windows made and destroyed around one that lives on stay dead, its own keeps finding it,
// and a handle made up between or beyond the real ones finds nothing.
TEST_F(WindowLifetime, HandlesStayDeadWhenTheirBlockOfWindowsIsLetGo)
{
    const HWND kept = CreateTopLevel();
    std::vector<HWND> gone;
    // Four of every five children die at once. The fifth, at i = 4, 9 and so on up to 699, lives
    // until the second loop, so 140 windows are still scattered among the dead handles until then.
    for (int i = 0; i < 700; ++i) {
        const HWND wnd = CreateChild(kept, {0, 0, 10, 10}, WS_CHILD);
        gone.push_back(wnd);
        if (i % 5 != 4)
            DestroyWindow(wnd);
    }
    for (std::size_t i = 4; i < gone.size(); i += 5)
        DestroyWindow(gone[i]);
    for (HWND wnd : gone)
        ASSERT_FALSE(IsWindow(wnd));
    EXPECT_TRUE(IsWindow(kept));
    // Created after all the children are gone, so it also shows that new windows work once blocks
    // have been let go.
    const HWND later = CreateTopLevel();
    EXPECT_TRUE(IsWindow(later));
    EXPECT_EQ(GetParent(gone.front()), nullptr);
    // The two top-level windows are independent: destroying one must leave the other alive.
    EXPECT_TRUE(DestroyWindow(kept) && IsWindow(later));
    const auto id = reinterpret_cast<std::uintptr_t>(later);
    // Near misses on both sides of a live handle, and one far beyond it.
    for (std::uintptr_t made : {id + 1, id + 2, id + 4000, id - 1})
        EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(made))) << made;
    DestroyWindow(later);
}

TEST_F(WindowLifetime, ClassesAreFoundByNameInAnyCase)
{
    WNDCLASS probe;
    EXPECT_TRUE(GetClassInfo(nullptr, "recorder", &probe));
    EXPECT_EQ(probe.lpfnWndProc, &RecorderProc);
    SetLastError(0);
    EXPECT_FALSE(GetClassInfo(nullptr, "RICHEDIT50A", &probe));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);

    // The same name in other letters counts as a duplicate, so no atom is given out.
    WNDCLASS again;
    again.lpfnWndProc = &RecorderProc;
    again.lpszClassName = "RECORDER";
    EXPECT_EQ(RegisterClass(&again), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

    const HWND top = CreateTopLevel();
    char name[32];
    // The length leaves out the terminator, and the name comes back as it was registered, whatever
    // case a lookup used.
    EXPECT_EQ(GetClassName(top, name, sizeof(name)), 8);
    EXPECT_STREQ(name, "Recorder");
    // A class cannot go while one of its windows exists; the same call succeeds once top is
    // destroyed. After that, creating a window fails because its class is unknown.
    EXPECT_FALSE(UnregisterClass("Recorder", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    DestroyWindow(top);
    EXPECT_TRUE(UnregisterClass("Recorder", nullptr));
    EXPECT_EQ(CreateTopLevel(), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

TEST_F(WindowLifetime, ChildWithoutParentIsRefused)
{
    EXPECT_EQ(CreateWindowEx(0, kRecorderClass, "", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
}

TEST_F(WindowLifetime, WindowDataSlotsKeepTheirValues)
{
    WNDCLASS wc;
    wc.lpfnWndProc = &RecorderProc;
    wc.lpszClassName = "WithExtra";
    // Room for two four-byte values, at offsets 0 and 4.
    wc.cbWndExtra = 8;
    ASSERT_NE(RegisterClass(&wc), 0);
    const HWND wnd = CreateTopLevel(WS_POPUP, {0, 0, 10, 10}, 0, "WithExtra");
    // The setter returns the previous value, and extra bytes start at zero: 0 first, then 1234
    // when 99 is written.
    EXPECT_EQ(SetWindowLong(wnd, 4, 1234), 0);
    EXPECT_EQ(GetWindowLong(wnd, 4), 1234);
    EXPECT_EQ(SetWindowLong(wnd, 4, 99), 1234);
    // An unused slot also reads as 0, so only the last error shows that the offset was refused.
    SetLastError(0);
    EXPECT_EQ(GetWindowLong(wnd, 6), 0);  // four bytes from 6 run past the eight there are
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    SetWindowLongPtr(wnd, GWL_USERDATA, 0x5A5A);
    EXPECT_EQ(GetWindowLongPtr(wnd, GWL_USERDATA), 0x5A5A);

    EXPECT_TRUE(SetProp(wnd, "Owner", reinterpret_cast<HANDLE>(std::uintptr_t(42))));
    // Property names ignore case. The handle is just the number 42 and is never followed.
    EXPECT_EQ(GetProp(wnd, "OWNER"), reinterpret_cast<HANDLE>(std::uintptr_t(42)));
    EXPECT_EQ(RemoveProp(wnd, "Owner"), reinterpret_cast<HANDLE>(std::uintptr_t(42)));
    EXPECT_EQ(GetProp(wnd, "Owner"), nullptr);
    DestroyWindow(wnd);
}

TEST_F(WindowLifetime, StyleChangesAreAnnounced)
{
    const HWND wnd = CreateTopLevel(WS_POPUP, {0, 0, 10, 10});
    gMessageLog.clear();
    const LONG old = GetWindowLong(wnd, GWL_STYLE);
    // WS_POPUP is the top bit, which makes the style negative as a LONG, so the bits are combined
    // as a DWORD. The setter returns the old style.
    EXPECT_EQ(SetWindowLong(wnd, GWL_STYLE, LONG(DWORD(old) | WS_BORDER)), old);
    EXPECT_EQ(DWORD(GetWindowLong(wnd, GWL_STYLE)), DWORD(old) | WS_BORDER);
    EXPECT_EQ(MessageNames(LoggedMessages(wnd)), MessageNames({WM_STYLECHANGING, WM_STYLECHANGED}));
    DestroyWindow(wnd);
}

TEST_F(WindowLifetime, TextTravelsAsCp1251)
{
    const HWND wnd = CreateTopLevel();
    const AnsiString title = "Справочник организаций"_cp;
    EXPECT_TRUE(SetWindowText(wnd, title.c_str()));
    // Cp1251 takes one byte per character, so the byte count is also the character count, 22 here.
    EXPECT_EQ(GetWindowTextLength(wnd), int(title.size()));
    EXPECT_EQ(GetWindowTextString(wnd), title);
    char shortBuffer[5];
    // Five bytes hold four characters and the terminator; the rest of the title is cut off.
    EXPECT_EQ(GetWindowText(wnd, shortBuffer, sizeof(shortBuffer)), 4);
    EXPECT_EQ(AnsiString(shortBuffer), title.substr(0, 4));
    EXPECT_EQ(FindWindow("Recorder", title.c_str()), wnd);
    const ATOM atom = ATOM(GetClassLong(wnd, GCW_ATOM));
    // A class atom can stand in for the class name, and a null title matches any title.
    EXPECT_EQ(FindWindow(reinterpret_cast<const char*>(std::uintptr_t(atom)), nullptr), wnd);
    EXPECT_EQ(FindWindow("Shell_TrayWnd", nullptr), nullptr);
    DestroyWindow(wnd);
}

TEST_F(WindowLifetime, SetParentWithTheDesktopMakesAChildTopLevel)
{
    const HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
    const HWND child = CreateChild(top, {10, 10, 60, 60});
    EXPECT_EQ(GetParent(child), top);
    // A null parent means the desktop. The call returns the previous parent.
    EXPECT_EQ(SetParent(child, nullptr), top);
    EXPECT_FALSE(IsChild(top, child));
    EXPECT_NE(std::find(TopLevelWindows().begin(), TopLevelWindows().end(), child), TopLevelWindows().end());
    RECT rect{};
    GetWindowRect(child, &rect);
    EXPECT_EQ(rect, (TRect{10, 10, 60, 60}));  // the position now counts from the screen
    // The point lies inside the moved child and outside top, which starts at (100, 100).
    EXPECT_EQ(WindowFromPoint({20, 20}), child);
    // The child was top-level until now, so there is no previous parent to return.
    EXPECT_EQ(SetParent(child, top), nullptr);
    EXPECT_TRUE(IsChild(top, child));
    // The child belongs to top again and goes with it.
    DestroyWindow(top);
}

TEST_F(WindowLifetime, TreeQueriesFollowZOrder)
{
    const HWND top = CreateTopLevel();
    const HWND a = CreateChild(top, {0, 0, 10, 10});
    const HWND b = CreateChild(top, {0, 0, 10, 10});
    // Children join at the bottom, so creation order is z-order from the top.
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), nullptr);
    // The zeros are ignored because of the two flags, so b rises to the top without moving or
    // changing size.
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), b);
    std::vector<HWND> seen;
    // The vector travels through the LPARAM, because a lambda used as a plain callback cannot
    // capture it. Returning TRUE carries on with the next child.
    EnumChildWindows(top, [](HWND wnd, LPARAM data) {
        reinterpret_cast<std::vector<HWND>*>(data)->push_back(wnd);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&seen));
    EXPECT_EQ(seen, (std::vector<HWND>{b, a}));
    DWORD process = 0;
    // A window belongs to the thread that created it, which is the one running the test.
    EXPECT_EQ(GetWindowThreadProcessId(a, &process), GetCurrentThreadId());
    DestroyWindow(top);
}
