/*
 * Drives the popup menu and menu bar loops with scripted keys and mouse input and checks which
 * command comes out, what the owner window hears and that no menu window stays open. The loops
 * block until the menu closes, so input for them is queued beforehand as idle actions that run
 * while the loop waits; input that has to start a loop is posted straight to the window instead.
 * Loops over cases clear leftover actions after each round, or they would run in the next. The
 * fixtures build on one another and share the file menu, which the base one owns, so a bar has to
 * give it up before being destroyed.
 */
#include "platform/gdi/system_colors.h"
#include "platform/rtl/sync.h"
#include "platform/user/menu_bar.h"
#include "platform/user/menu_window.h"
#include "platform/user/menus.h"
#include "platform/user/owner_draw.h"
#include "platform/user/system_metrics.h"
#include "window_test_support.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

namespace
{

// Keys a user presses while the menu loop waits: posted as raw input, so the loop reads them.
struct Key
{
    WORD Vk;
    // The character the press carries, or 0 for a key without one. Accelerators are tested with
    // both values set, such as {'X', 'x'}.
    char Ch = 0;
};

void QueueKeys(std::initializer_list<Key> keys)
{
    std::vector<Key> list(keys);
    for (const Key& key : list) {
        // One action per key, so the loop deals with a key before the next one is posted. The
        // lambda copies the key because it runs long after the list is gone.
        test_driver::QueueIdleAction([key] {
            PostNativeKey(key.Vk, true, BYTE(key.Ch));
            PostNativeKey(key.Vk, false);
        });
    }
}

// Queues a whole click as a single action. The move comes first so that the pointer is already on
// the spot when the button goes down.
void QueueClick(TPoint screen, MouseButton button = MouseButton::Left)
{
    test_driver::QueueIdleAction([=] {
        PostNativeMouse(NativeMouseAction::Move, screen);
        PostNativeMouse(NativeMouseAction::Press, screen, button);
        PostNativeMouse(NativeMouseAction::Release, screen, button);
    });
}

// One window for each open menu level, in whatever order TopLevelWindows gives them.
std::vector<HWND> MenuWindows()
{
    std::vector<HWND> out;
    for (HWND wnd : TopLevelWindows())
        if (GetClassNameString(wnd) == kPopupMenuClassName)
            out.push_back(wnd);
    return out;
}

// The tests depend on the layout built here: position 0 is Open (101), 1 a separator, 2 the grayed
// Save (102), 3 the Recent sub-menu with One (201) and Two (202), and 4 Exit (103).
class MenuTest : public HeadlessWindowTest
{
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        owner = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        file = CreatePopupMenu();
        AppendMenu(file, MF_STRING, 101, "&Open\tCtrl+O");
        AppendMenu(file, MF_SEPARATOR, 0, nullptr);
        AppendMenu(file, MF_STRING | MF_GRAYED, 102, "&Save");
        recent = CreatePopupMenu();
        AppendMenu(recent, MF_STRING, 201, "&One");
        AppendMenu(recent, MF_STRING, 202, "&Two");
        AppendMenu(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent");
        AppendMenu(file, MF_STRING, 103, "E&xit");
        // Drops what creating the window logged, so a test sees only the messages it causes.
        gMessageLog.clear();
    }

    void TearDown() override
    {
        // Takes the attached sub-menu with it, so recent needs no call of its own.
        DestroyMenu(file);
        DestroyWindow(owner);
        HeadlessWindowTest::TearDown();
    }

    // With TPM_RETURNCMD the result is the chosen command, or 0 if there was none. Without it the
    // result is only TRUE or FALSE, and the command reaches the owner as a message.
    UINT Track(UINT flags = TPM_RETURNCMD)
    {
        return UINT(TrackPopupMenu(file, flags, 200, 150, 0, owner, nullptr));
    }

    HWND owner = nullptr;
    HMENU file = nullptr;
    HMENU recent = nullptr;
};

TEST_F(MenuTest, ItemsAnswerTheirStateStringsAndIds)
{
    EXPECT_EQ(GetMenuItemCount(file), 5);
    EXPECT_EQ(GetMenuItemID(file, 0), 101u);
    EXPECT_EQ(GetMenuItemID(file, 3), UINT(-1)) << "a sub-menu has no command";
    EXPECT_EQ(GetSubMenu(file, 3), recent);
    EXPECT_EQ(GetMenuState(file, 102, MF_BYCOMMAND), MF_GRAYED);
    // Two items in the sub-menu give 2 << 8 = 0x200, and MF_POPUP is added in the low byte.
    EXPECT_EQ(GetMenuState(file, 3, MF_BYPOSITION), (2u << 8) | MF_POPUP) << "item count in the high byte";
    EXPECT_EQ(GetMenuState(file, 999, MF_BYCOMMAND), UINT(-1));
    EXPECT_EQ(GetMenuState(file, 202, MF_BYCOMMAND), 0u) << "commands are found in sub-menus";
    EXPECT_EQ(GetMenuStringValue(file, 103, MF_BYCOMMAND), "E&xit");

    char small[4];
    // The size of 4 includes the terminator, so three characters fit and the text is cut to "&Op".
    EXPECT_EQ(GetMenuString(file, 101, small, 4, MF_BYCOMMAND), 3);
    EXPECT_STREQ(small, "&Op");
    // Five characters for "&Open", one tab and six for "Ctrl+O" make 12.
    EXPECT_EQ(GetMenuString(file, 101, nullptr, 0, MF_BYCOMMAND), 12) << "no buffer: the length";

    // The answer is the state before the call, so checking reports unchecked and the next call
    // reports checked.
    EXPECT_EQ(CheckMenuItem(file, 101, MF_CHECKED), DWORD(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(file, 101, MF_UNCHECKED), DWORD(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(file, 999, MF_CHECKED), DWORD(-1));
    EXPECT_EQ(EnableMenuItem(file, 102, MF_ENABLED), BOOL(MF_GRAYED));
    EXPECT_EQ(GetMenuState(file, 102, MF_BYCOMMAND), 0u);

    // 201 to 202 is the group and the third number the item to mark. The others in the group lose
    // their mark.
    ASSERT_TRUE(CheckMenuRadioItem(recent, 201, 202, 202, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(recent, 202, MF_BYCOMMAND), MF_CHECKED | MFT_RADIOCHECK);
    EXPECT_EQ(GetMenuState(recent, 201, MF_BYCOMMAND) & MF_CHECKED, 0u);

    EXPECT_EQ(GetMenuDefaultItem(file, FALSE, 0), UINT(-1));
    ASSERT_TRUE(SetMenuDefaultItem(file, 103, FALSE));
    // The default was set by command and is asked for by position here: Exit stands at 4.
    EXPECT_EQ(GetMenuDefaultItem(file, TRUE, 0), 4u);
}

TEST_F(MenuTest, InsertModifyRemoveAndDelete)
{
    ASSERT_TRUE(InsertMenu(file, 0, MF_BYPOSITION | MF_STRING, 100, "&New"));
    // With New in front, the order is now New, Open, separator, Save, Recent, Print, Exit. That
    // puts Print at 5 and Exit at 6.
    ASSERT_TRUE(InsertMenu(file, 103, MF_BYCOMMAND | MF_STRING, 104, "&Print"));
    EXPECT_EQ(GetMenuItemID(file, 0), 100u);
    EXPECT_EQ(GetMenuItemID(file, 5), 104u) << "inserted before the command";
    EXPECT_EQ(GetMenuItemID(file, 6), 103u);

    // Modifying replaces the command as well: the item is found as 104 and from then on answers to
    // 105.
    ASSERT_TRUE(ModifyMenu(file, 104, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 105, "Pre&view"));
    EXPECT_EQ(GetMenuStringValue(file, 105, MF_BYCOMMAND), "Pre&view");
    EXPECT_EQ(GetMenuState(file, 105, MF_BYCOMMAND), MF_CHECKED);

    // RemoveMenu leaves the sub-menu alive; DeleteMenu destroys it.
    HMENU sub = GetSubMenu(file, 4);
    ASSERT_EQ(sub, recent);
    ASSERT_TRUE(RemoveMenu(file, 4, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(sub));
    // Attached again at the end, so that DeleteMenu can show the other outcome on the same
    // sub-menu.
    ASSERT_TRUE(AppendMenu(file, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&Recent"));
    ASSERT_TRUE(DeleteMenu(file, UINT(GetMenuItemCount(file) - 1), MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(sub));
    EXPECT_FALSE(DeleteMenu(file, 999, MF_BYCOMMAND));
}

TEST_F(MenuTest, StaleHandlesAndBadRecordsFail)
{
    HMENU gone = CreatePopupMenu();
    ASSERT_TRUE(DestroyMenu(gone));
    // Cleared so that the error read below must come from the failing AppendMenu.
    SetLastError(0);
    EXPECT_FALSE(AppendMenu(gone, MF_STRING, 1, "x"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    EXPECT_EQ(GetMenuItemCount(gone), -1);
    EXPECT_FALSE(DestroyMenu(gone));
    EXPECT_FALSE(TrackPopupMenu(gone, TPM_RETURNCMD, 0, 0, 0, owner, nullptr));
    EXPECT_FALSE(AppendMenu(file, MF_POPUP, reinterpret_cast<UINT_PTR>(gone), "dead sub-menu"));

    // The short record (without hbmpItem) is accepted; other sizes are refused.
    MENUITEMINFO info;
    info.cbSize = kMenuItemInfoShortSize;
    info.fMask = MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_BITMAP;
    // A marker that is only compared and never used as a bitmap. MIIM_BITMAP is asked for on
    // purpose: with the short size the call must still leave this field alone.
    info.hbmpItem = reinterpret_cast<HBITMAP>(std::uintptr_t(0x77));
    char buffer[16];
    info.dwTypeData = buffer;
    // On the way in, cch tells how much room the buffer has.
    info.cch = sizeof(buffer);
    ASSERT_TRUE(GetMenuItemInfo(file, 0, TRUE, &info));
    EXPECT_EQ(info.wID, 101u);
    EXPECT_STREQ(buffer, "&Open\tCtrl+O");
    EXPECT_EQ(info.hbmpItem, reinterpret_cast<HBITMAP>(std::uintptr_t(0x77))) << "the short record has no hbmpItem";
    info.cbSize = 20;
    EXPECT_FALSE(GetMenuItemInfo(file, 0, TRUE, &info));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

    EXPECT_EQ(GetSystemMenu(owner, FALSE), nullptr);
    // No system menu is handed out, so EnableMenuItem gets a null handle and answers -1, the same
    // value as for an item that does not exist.
    EXPECT_EQ(EnableMenuItem(GetSystemMenu(owner, FALSE), 0xF060, MF_GRAYED), BOOL(-1));
}

TEST_F(MenuTest, KeysMovePastSeparatorsAndRunTheSelectedItem)
{
    struct Case
    {
        const char* Name;
        std::vector<Key> Keys;
        UINT Expected;
    };
    // In the second case Down goes to Open, then over the separator to Save; Enter does nothing
    // there, and two more steps reach Exit. Right opens Recent with One already selected, so one
    // Down reaches Two (202). After Left closes Recent the selection is still on it, which is why
    // Up lands on the grayed Save.
    const Case cases[] = {
        {"first item", {{VK_DOWN}, {VK_RETURN}}, 101},
        {"separator skipped, grayed item selectable but not run, then Exit",
         {{VK_DOWN}, {VK_DOWN}, {VK_RETURN}, {VK_DOWN}, {VK_DOWN}, {VK_RETURN}}, 103},
        {"up wraps to the last item", {{VK_UP}, {VK_RETURN}}, 103},
        {"accelerator letter", {{'X', 'x'}}, 103},
        {"accelerator letter of a grayed item does nothing", {{'S', 's'}, {VK_ESCAPE}}, 0},
        {"escape", {{VK_ESCAPE}}, 0},
        {"right opens the sub-menu, enter runs its item", {{VK_DOWN}, {VK_DOWN}, {VK_DOWN}, {VK_RIGHT}, {VK_DOWN}, {VK_RETURN}}, 202},
        {"letter opens the sub-menu, letter there runs", {{'R', 'r'}, {'T', 't'}}, 202},
        {"left closes the sub-menu only; enter on the grayed item does nothing",
         {{'R', 'r'}, {VK_LEFT}, {VK_UP}, {VK_RETURN}, {VK_ESCAPE}}, 0},
        {"escape in a sub-menu closes it only", {{'R', 'r'}, {VK_ESCAPE}, {'O', 'o'}}, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        gMessageLog.clear();
        for (const Key& key : c.Keys)
            QueueKeys({key});
        const UINT result = Track();
        // Keys the loop did not use up would otherwise be posted in the next case.
        test_driver::ClearIdleActions();
        EXPECT_EQ(result, c.Expected);
        EXPECT_TRUE(MenuWindows().empty());
        EXPECT_TRUE(test_driver::PumpUntilIdle() >= 0);
    }
}

TEST_F(MenuTest, OwnerHearsTheLoopAndNoCharacterIsLeftBehind)
{
    QueueKeys({{VK_DOWN}, {VK_RETURN}});
    EXPECT_EQ(Track(), 101u);
    test_driver::PumpUntilIdle();
    const std::vector<UINT> seen = LoggedMessages(owner, {WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_MENUSELECT,
                                                          WM_UNINITMENUPOPUP, WM_EXITMENULOOP, WM_CHAR, WM_KEYDOWN});
    // The first WM_MENUSELECT comes from Down, the second from closing. WM_CHAR and WM_KEYDOWN
    // were in the filter as well, so their absence shows that the loop kept its keys from the
    // owner.
    EXPECT_EQ(MessageNames(seen), MessageNames({WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_MENUSELECT, WM_UNINITMENUPOPUP,
                                                WM_MENUSELECT, WM_EXITMENULOOP}));
    const std::vector<LoggedMessage> init = LoggedOf(WM_INITMENUPOPUP);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(reinterpret_cast<HMENU>(init[0].WParam), file);
    const std::vector<LoggedMessage> select = LoggedOf(WM_MENUSELECT);
    ASSERT_EQ(select.size(), 2u);
    EXPECT_EQ(LOWORD(DWORD(select[0].WParam)), 101);
    // The high word carries the flags; all bits set marks the message sent when the menu closes.
    EXPECT_EQ(HIWORD(DWORD(select.back().WParam)), 0xFFFF) << "closing says so";
}

TEST_F(MenuTest, WithoutReturnCommandTheChoiceIsPostedAsACommand)
{
    QueueKeys({{'X', 'x'}});
    // Only TRUE comes back here, not 103: without TPM_RETURNCMD the result tells nothing about the
    // item.
    EXPECT_EQ(Track(0), UINT(TRUE));
    // Checked before pumping. A sent WM_COMMAND would already be in the log, while a posted one is
    // still waiting in the queue.
    EXPECT_TRUE(LoggedOf(WM_COMMAND).empty()) << "posted, not sent";
    test_driver::PumpUntilIdle();
    const std::vector<LoggedMessage> commands = LoggedOf(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].WParam, WPARAM(103));

    gMessageLog.clear();
    QueueKeys({{'X', 'x'}});
    // The choice still counts as made, but the owner gets neither the command nor the message
    // about the opening menu.
    EXPECT_EQ(Track(TPM_NONOTIFY), UINT(TRUE));
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(LoggedOf(WM_COMMAND).empty());
    EXPECT_TRUE(LoggedOf(WM_INITMENUPOPUP).empty());
}

TEST_F(MenuTest, UnknownLetterAsksTheOwner)
{
    gRecorderAnswer = [](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
        if (msg != WM_MENUCHAR)
            return false;
        // The low word of the answer is an item position and the high word the action. For 'q'
        // item 4 is run; for any other letter the menu is closed without a choice.
        result = LOWORD(DWORD(wParam)) == 'q' ? MAKELRESULT(4, MNC_EXECUTE) : MAKELRESULT(0, MNC_CLOSE);
        return true;
    };
    QueueKeys({{'Q', 'q'}});
    EXPECT_EQ(Track(), 103u) << "position 4 is Exit";
    QueueKeys({{'Z', 'z'}});
    EXPECT_EQ(Track(), 0u);
}

TEST_F(MenuTest, QuitDuringTheLoopClosesTheMenuAndIsPostedAgain)
{
    test_driver::QueueIdleAction([] { PostQuitMessage(7); });
    EXPECT_EQ(Track(), 0u);
    EXPECT_TRUE(MenuWindows().empty());
    MSG msg;
    // Takes the reposted WM_QUIT out of the queue, which also keeps it from ending a later message
    // loop.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, WPARAM(7));
}

TEST_F(MenuTest, NestedTrackingIsRefused)
{
    // Starts as TRUE, so the test also fails if the queued action never runs.
    BOOL inner = TRUE;
    DWORD error = 0;
    test_driver::QueueIdleAction([&] {
        inner = TrackPopupMenu(recent, TPM_RETURNCMD, 0, 0, 0, owner, nullptr);
        error = GetLastError();
        // The refused inner call leaves the outer menu open, so it still has to be closed by a
        // key.
        PostNativeKey(VK_ESCAPE, true);
    });
    EXPECT_EQ(Track(), 0u);
    EXPECT_FALSE(inner);
    EXPECT_EQ(error, ERROR_POPUP_ALREADY_ACTIVE);
}

// Items are found by the classic layout: a 3-pixel frame, rows of the menu item height and
// 9-pixel separators.
class MenuMouseTest : public MenuTest
{
protected:
    // The middle of a row of the file menu, in screen coordinates. It fits that menu only, since
    // it takes row 1, and no other, for a separator.
    TPoint ItemPoint(HWND menuWindow, int row)
    {
        RECT r;
        GetWindowRect(menuWindow, &r);
        const int itemHeight = std::max(GetSystemMetrics(SM_CYMENUCHECK) + 2, GetSystemMetrics(SM_CYMENU) - 2);
        // Rows: items of itemHeight, separators of 9 pixels, after a 3-pixel frame.
        int y = r.Top + 3;
        // Adds up the heights of the rows above. With items 18 high, row 3 starts at 3 + 18 + 9 +
        // 18 = 48 below the window's top and its middle is at 57.
        for (int i = 0; i < row; ++i)
            y += (i == 1) ? 9 : itemHeight;
        return {r.Left + 20, y + itemHeight / 2};
    }
};

TEST_F(MenuMouseTest, HoverOpensTheSubMenuAfterTheDelayAndAClickRunsItsItem)
{
    std::vector<HWND> levelsBeforeDelay;
    std::vector<HWND> levelsAfterDelay;
    // Three actions in a fixed order: move onto Recent, let the delay pass, then click in the
    // sub-menu. Each needs what the loop did after the one before.
    test_driver::QueueIdleAction([&] {
        const std::vector<HWND> menus = MenuWindows();
        ASSERT_EQ(menus.size(), 1u);
        PostNativeMouse(NativeMouseAction::Move, ItemPoint(menus[0], 3));  // Recent
    });
    test_driver::QueueIdleAction([&] {
        // Read before the clock moves, so this shows the state while the delay is still running.
        levelsBeforeDelay = MenuWindows();
        UINT delay = 0;
        SystemParametersInfo(SPI_GETMENUSHOWDELAY, 0, &delay, 0);
        test_driver::AdvanceClock(delay);
    });
    test_driver::QueueIdleAction([&] {
        levelsAfterDelay = MenuWindows();
        // If the sub-menu did not open, two Escapes close whatever is there. Without them the loop
        // would wait for ever instead of letting the test fail.
        if (levelsAfterDelay.size() != 2) {
            PostNativeKey(VK_ESCAPE, true);
            PostNativeKey(VK_ESCAPE, true);
            return;
        }
        // The order of the windows is not relied on: the sub-menu is the one that was not there
        // before.
        HWND sub = levelsAfterDelay[0] == levelsBeforeDelay[0] ? levelsAfterDelay[1] : levelsAfterDelay[0];
        RECT r;
        GetWindowRect(sub, &r);
        const int itemHeight = std::max(GetSystemMetrics(SM_CYMENUCHECK) + 2, GetSystemMetrics(SM_CYMENU) - 2);
        // Two is the second row and no separator stands above it, so its middle is 3 + itemHeight
        // + itemHeight / 2 below the top.
        const TPoint second{r.Left + 20, r.Top + 3 + itemHeight + itemHeight / 2};
        PostNativeMouse(NativeMouseAction::Move, second);
        PostNativeMouse(NativeMouseAction::Press, second);
        PostNativeMouse(NativeMouseAction::Release, second);
    });
    EXPECT_EQ(Track(), 202u);
    EXPECT_EQ(levelsBeforeDelay.size(), 1u) << "the sub-menu waits for the delay";
    EXPECT_EQ(levelsAfterDelay.size(), 2u);
}

TEST_F(MenuMouseTest, ClickOnAnItemRunsItAndGrayedItemsStayOpen)
{
    test_driver::QueueIdleAction([&] {
        // A click on the grayed Save must leave the menu open. The next action needs that, since
        // it looks the menu window up again to aim at Open.
        const TPoint save = ItemPoint(MenuWindows()[0], 2);
        PostNativeMouse(NativeMouseAction::Move, save);
        PostNativeMouse(NativeMouseAction::Press, save);
        PostNativeMouse(NativeMouseAction::Release, save);
    });
    test_driver::QueueIdleAction([&] {
        const TPoint open = ItemPoint(MenuWindows()[0], 0);
        PostNativeMouse(NativeMouseAction::Move, open);
        PostNativeMouse(NativeMouseAction::Press, open);
        PostNativeMouse(NativeMouseAction::Release, open);
    });
    EXPECT_EQ(Track(), 101u);
}

TEST_F(MenuMouseTest, OutsideClickClosesTheMenuAndReachesTheWindowUnderIt)
{
    HWND other = CreateTopLevel(WS_POPUP | WS_VISIBLE, {500, 400, 700, 500});
    // Forgets the messages from creating the second window, so the press found later comes from
    // the click.
    gMessageLog.clear();
    // Inside the other window and well away from the menu, which opens at (200, 150).
    QueueClick({600, 450});
    EXPECT_EQ(Track(), 0u);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(MenuWindows().empty());
    EXPECT_FALSE(LoggedMessages(other, {WM_LBUTTONDOWN}).empty()) << "the press was not swallowed";
    DestroyWindow(other);
}

TEST_F(MenuTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheOwner)
{
    HMENU menu = CreatePopupMenu();
    // With MF_OWNERDRAW the last argument is a value for the owner and not a pointer to text.
    AppendMenu(menu, MF_OWNERDRAW, 301, reinterpret_cast<const char*>(std::uintptr_t(0xABC)));
    gRecorderAnswer = [](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT& result) {
        if (msg == WM_MEASUREITEM) {
            auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            m->itemWidth = 120;
            m->itemHeight = 40;
            result = TRUE;
            return true;
        }
        return false;
    };
    HWND popup = nullptr;
    test_driver::QueueIdleAction([&] {
        popup = MenuWindows().empty() ? nullptr : MenuWindows()[0];
        // Forces the painting now, so WM_DRAWITEM arrives before Escape takes the window away.
        UpdateWindow(popup);
        PostNativeKey(VK_ESCAPE, true);
    });
    TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, owner, nullptr);
    const std::vector<LoggedMessage> measured = LoggedOf(WM_MEASUREITEM);
    ASSERT_EQ(measured.size(), 1u);
    const std::vector<LoggedMessage> drawn = LoggedOf(WM_DRAWITEM);
    ASSERT_FALSE(drawn.empty());
    // By now the window is gone; the handle only shows that a menu was open when the action ran.
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(test_driver::PumpUntilIdle() >= 0);
    DestroyMenu(menu);
}

TEST_F(MenuTest, TheBarStepsBetweenItsMenusByKeysAndRunsTheChoice)
{
    HMENU bar = CreateMenu();
    HMENU view = CreatePopupMenu();
    AppendMenu(view, MF_STRING, 301, "&Large");
    AppendMenu(view, MF_STRING, 302, "&Small");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
    AppendMenu(bar, MF_STRING, 401, "&Help");
    ASSERT_TRUE(SetMenu(owner, bar));
    EXPECT_EQ(GetMenu(owner), bar);
    EXPECT_EQ(MenuBarItemForLetter(owner, 'v'), 1);
    EXPECT_EQ(MenuBarItemForLetter(owner, 'q'), -1);
    // The top left corner belongs to the item itself, so neighbouring items do not both claim the
    // border.
    EXPECT_EQ(MenuBarItemAt(owner, MenuBarItemRect(owner, 1).TopLeft()), 1);

    struct Case
    {
        const char* Name;
        int Start;
        std::vector<Key> Keys;
        UINT Expected;
    };
    // Stepping right opens View with Large already selected, so one Down reaches Small (302).
    // Stepping left from File wraps to Help, which has no menu to open, and that alone ends the
    // loop with 401.
    const Case cases[] = {
        {"right steps to the next menu", 0, {{VK_RIGHT}, {VK_DOWN}, {VK_RETURN}}, 302},
        {"left wraps to the last item, a plain command", 0, {{VK_LEFT}}, 401},
        {"escape leaves", 1, {{VK_ESCAPE}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        gMessageLog.clear();
        for (const Key& key : c.Keys)
            QueueKeys({key});
        EXPECT_EQ(TrackMenuBar(owner, c.Start, true), c.Expected);
        test_driver::ClearIdleActions();
        test_driver::PumpUntilIdle();
        const std::vector<LoggedMessage> commands = LoggedOf(WM_COMMAND);
        // A choice is both returned and sent to the owner as exactly one WM_COMMAND. Escape yields
        // 0 and no message.
        ASSERT_EQ(commands.size(), c.Expected != 0 ? 1u : 0u);
        if (!commands.empty()) {
            EXPECT_EQ(LOWORD(DWORD(commands[0].WParam)), c.Expected);
        }
        EXPECT_EQ(LoggedMessages(owner, {WM_ENTERMENULOOP}).size(), 1u) << "one loop for the whole bar";
        // After the loop no item may stay highlighted, whichever way it ended.
        EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION) & MF_HILITE, 0u);
    }
    // The window's menu goes with SetMenu(nullptr); the bar is the caller's to destroy.
    ASSERT_TRUE(SetMenu(owner, nullptr));
    EXPECT_EQ(GetMenu(owner), nullptr);
    RemoveMenu(bar, 0, MF_BYPOSITION);  // file belongs to the fixture
    DestroyMenu(bar);
}

}  // namespace

namespace
{
// Adds a bar with File, View and Help. SetUp only builds it and each test attaches it itself, so a
// test can also measure the window without a bar.
class MenuBarFrameTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        view = CreatePopupMenu();
        AppendMenu(view, MF_STRING, 301, "&Large");
        AppendMenu(view, MF_STRING, 302, "&Small");
        bar = CreateMenu();
        AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
        AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
        AppendMenu(bar, MF_STRING, 401, "&Help");
    }
    void TearDown() override
    {
        // Taken off the window first, because the bar is about to be destroyed.
        SetMenu(owner, nullptr);
        RemoveMenu(bar, 0, MF_BYPOSITION); // the file menu is the fixture's to destroy
        // Destroys the view menu too, which is still attached. The base class then deals with the
        // file menu and the window.
        DestroyMenu(bar);
        MenuTest::TearDown();
    }
    // The client area's top left corner in screen coordinates, which is also the point where the
    // bar's bottom edge meets it.
    TPoint ClientOrigin()
    {
        POINT origin{0, 0};
        ClientToScreen(owner, &origin);
        return origin;
    }
    HMENU bar = nullptr;
    HMENU view = nullptr;
};
} // namespace

TEST_F(MenuBarFrameTest, TheBarTakesItsRowFromTheClientAreaAndPaints)
{
    test_driver::PumpUntilIdle();
    // Measured without a bar, to give the values the bar's row is later subtracted from.
    const TPoint originBefore = ClientOrigin();
    RECT clientBefore;
    GetClientRect(owner, &clientBefore);

    ASSERT_TRUE(SetMenu(owner, bar));
    test_driver::PumpUntilIdle();
    const int row = GetSystemMetrics(SM_CYMENU);
    RECT client;
    GetClientRect(owner, &client);
    EXPECT_EQ(ClientOrigin().Y, originBefore.Y + row) << "the client area starts below the bar";
    // The window keeps its outer size, so the height the bar takes is lost from the client area.
    EXPECT_EQ(client.Bottom, clientBefore.Bottom - row);
    EXPECT_EQ(client.Right, clientBefore.Right);

    // The bar is painted in the menu colour with its items' captions on it.
    const TRect item = MenuBarItemRect(owner, 0);
    ASSERT_FALSE(IsRectEmpty(item));
    EXPECT_EQ(item.Bottom, ClientOrigin().Y);
    const COLORREF menuColor = GetSysColor(COLOR_MENU);
    const COLORREF textColor = GetSysColor(COLOR_MENUTEXT);
    // Three pixels from the right edge and halfway up the bar, beyond the last item, where only
    // the background shows.
    EXPECT_EQ(test_driver::ReadPixel({ClientOrigin().X + client.Right - 3, ClientOrigin().Y - row / 2}), menuColor);
    int captionPixels = 0;
    for (int y = item.Top; y < item.Bottom; ++y)
        for (int x = item.Left; x < item.Right; ++x)
            captionPixels += test_driver::ReadPixel({x, y}) == textColor ? 1 : 0;
    EXPECT_GT(captionPixels, 5) << "the caption \"File\" is drawn";

    // Hit testing answers the menu code over the bar, and the client below it.
    const TPoint middle{(item.Left + item.Right) / 2, (item.Top + item.Bottom) / 2};
    // WM_NCHITTEST carries screen coordinates, so the item's rectangle can be used without
    // conversion.
    EXPECT_EQ(SendMessage(owner, WM_NCHITTEST, 0, PointToLParam(middle)), HTMENU);
    EXPECT_EQ(SendMessage(owner, WM_NCHITTEST, 0, PointToLParam({middle.X, item.Bottom + 2})), HTCLIENT);
}

TEST_F(MenuBarFrameTest, AClickOnABarItemDropsItsMenuDownAndRunsTheChoice)
{
    ASSERT_TRUE(SetMenu(owner, bar));
    test_driver::PumpUntilIdle();
    gMessageLog.clear();
    const TRect item = MenuBarItemRect(owner, 1);
    // The click goes through the window's own queue; the menu loop it starts runs the rest.
    const TPoint point{(item.Left + item.Right) / 2, (item.Top + item.Bottom) / 2};
    // Posted directly and not as an idle action, because no menu loop is running yet: the window
    // has to receive this click to start one.
    PostNativeMouse(NativeMouseAction::Move, point);
    PostNativeMouse(NativeMouseAction::Press, point, MouseButton::Left);
    PostNativeMouse(NativeMouseAction::Release, point, MouseButton::Left);
    std::size_t menusOpen = 0;
    // Queued ahead of the keys, so it counts the windows while the menu the click opened is still
    // up.
    test_driver::QueueIdleAction([&] { menusOpen = MenuWindows().size(); });
    // A menu opened by the mouse starts with nothing selected: the first Down reaches Large, the
    // second Small (302).
    QueueKeys({{VK_DOWN}, {VK_DOWN}, {VK_RETURN}});
    test_driver::PumpUntilIdle();
    test_driver::ClearIdleActions();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(menusOpen, 1u) << "the click opened the item's menu";
    const std::vector<LoggedMessage> commands = LoggedOf(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(LOWORD(DWORD(commands[0].WParam)), 302);
    EXPECT_TRUE(MenuWindows().empty());
}

TEST_F(MenuBarFrameTest, AltLetterAndF10OpenTheBarFromTheKeyboard)
{
    ASSERT_TRUE(SetMenu(owner, bar));
    SetFocus(owner);
    test_driver::PumpUntilIdle();
    struct Case
    {
        const char* Name;
        std::function<void()> Open;
        UINT Expected;
    };
    // The V is pressed and released while Alt is held. A menu opened this way has its first item
    // selected, so Enter alone runs Large (301).
    const Case cases[] = {
        {"alt+v opens the view menu",
         [] {
             PostNativeKey(VK_MENU, true);
             PostNativeKey('V', true, 'v');
             PostNativeKey('V', false);
             PostNativeKey(VK_MENU, false);
         },
         301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        gMessageLog.clear();
        c.Open();
        // Waits for an idle moment, by which time the posted keys have opened the menu and Enter
        // goes to its loop.
        QueueKeys({{VK_RETURN}});
        test_driver::PumpUntilIdle();
        test_driver::ClearIdleActions();
        test_driver::PumpUntilIdle();
        const std::vector<LoggedMessage> commands = LoggedOf(WM_COMMAND);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(LOWORD(DWORD(commands[0].WParam)), c.Expected);
    }
}

TEST_F(MenuBarFrameTest, F10OrAltAloneSelectsTheBarWithoutDroppingAMenu)
{
    ASSERT_TRUE(SetMenu(owner, bar));
    SetFocus(owner);
    test_driver::PumpUntilIdle();
    const auto pressF10 = [] {
        PostNativeKey(VK_F10, true);
        PostNativeKey(VK_F10, false);
    };
    // Nothing is pressed between down and up. Alt selects the bar only when used alone; with a
    // letter it would open that item's menu.
    const auto pressAlt = [] {
        PostNativeKey(VK_MENU, true);
        PostNativeKey(VK_MENU, false);
    };
    struct Case
    {
        const char* Name;
        std::function<void()> Select;
        std::vector<Key> Keys;
        UINT Expected;
    };
    // Here the bar is selected with no menu open. Down, Enter or a letter drops a menu with its
    // first item selected, so Right, Down, Enter runs Large (301), while V, Down, Enter goes one
    // further to Small (302). Help has no menu, so Enter runs 401 at once.
    const Case cases[] = {
        {"F10, then Enter drops the first menu and Enter runs its first item", pressF10, {{VK_RETURN}, {VK_RETURN}}, 101},
        {"Alt alone, Right steps to View, Down drops it", pressAlt, {{VK_RIGHT}, {VK_DOWN}, {VK_RETURN}}, 301},
        {"Alt alone, then a letter drops the item it marks", pressAlt, {{'V', 'v'}, {VK_DOWN}, {VK_RETURN}}, 302},
        {"Left wraps to Help, a command of its own", pressF10, {{VK_LEFT}, {VK_RETURN}}, 401},
        {"Escape leaves the bar", pressF10, {{VK_ESCAPE}}, 0},
        {"Alt again leaves the bar", pressAlt, {{VK_MENU}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        gMessageLog.clear();
        // Starts as true, so the check below also fails if the queued action never runs.
        bool droppedEarly = true;
        UINT hilite = 0;
        // Queued before the keys, so it sees the bar just after it was selected and before any key
        // moves on.
        test_driver::QueueIdleAction([&] {
            droppedEarly = !MenuWindows().empty();
            hilite = GetMenuState(bar, 0, MF_BYPOSITION) & MF_HILITE;
        });
        for (const Key& key : c.Keys)
            QueueKeys({key});
        c.Select();
        test_driver::PumpUntilIdle();
        test_driver::ClearIdleActions();
        test_driver::PumpUntilIdle();
        EXPECT_FALSE(droppedEarly) << "selecting the bar drops no menu";
        // The case's name decides whether the highlight is checked, so renaming a case can switch
        // this check on or off.
        if (std::string_view(c.Name).starts_with("F10")) {
            EXPECT_NE(hilite, 0u) << "the first item is selected";
        }
        const std::vector<LoggedMessage> commands = LoggedOf(WM_COMMAND);
        ASSERT_EQ(commands.size(), c.Expected != 0 ? 1u : 0u);
        if (c.Expected != 0) {
            EXPECT_EQ(LOWORD(DWORD(commands[0].WParam)), c.Expected);
        }
        EXPECT_TRUE(MenuWindows().empty());
        EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION) & MF_HILITE, 0u);
    }
}

TEST_F(MenuBarFrameTest, AltSpaceOpensTheWindowMenuInRussian)
{
    SetFocus(owner);
    test_driver::PumpUntilIdle();
    std::vector<AnsiString> texts;
    std::vector<bool> grayed;
    test_driver::QueueIdleAction([&] {
        // The menu's handle is taken from the message that announces it, and its items are read
        // while it is still open.
        const std::vector<LoggedMessage> init = LoggedOf(WM_INITMENUPOPUP);
        ASSERT_EQ(init.size(), 1u);
        const auto menu = reinterpret_cast<HMENU>(init[0].WParam);
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            texts.push_back(GetMenuStringValue(menu, UINT(i), MF_BYPOSITION));
            grayed.push_back((GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_GRAYED) != 0);
        }
    });
    // From Restore, three steps down reach Minimise.
    QueueKeys({{VK_DOWN}, {VK_DOWN}, {VK_DOWN}, {VK_RETURN}});
    // Cleared before the keys are posted, because the queued action expects exactly one
    // WM_INITMENUPOPUP in the log.
    gMessageLog.clear();
    PostNativeKey(VK_MENU, true);
    PostNativeKey(VK_SPACE, true, ' ');
    PostNativeKey(VK_SPACE, false);
    PostNativeKey(VK_MENU, false);
    test_driver::PumpUntilIdle();
    test_driver::ClearIdleActions();
    EXPECT_EQ(texts, (std::vector<AnsiString>{"&Восстановить"_cp, "&Переместить"_cp, "&Размер"_cp, "&Свернуть"_cp,
                                              "Р&азвернуть"_cp, "", "&Закрыть\tAlt+F4"_cp}));
    // Only the first item, Restore, is grayed: the window is neither minimised nor maximised, so
    // there is nothing to restore.
    EXPECT_EQ(grayed, (std::vector<bool>{true, false, false, false, false, false, false}));
    // The result of the fourth key: Enter on the fourth item has minimised the window.
    EXPECT_TRUE(IsIconic(owner));
    EXPECT_TRUE(MenuWindows().empty());
    // Brings the window back to its normal state before TearDown destroys it.
    ShowWindow(owner, SW_RESTORE);
    test_driver::PumpUntilIdle();
}

