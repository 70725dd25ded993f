/*
 * Drives button windows by simulated mouse, keys and direct messages, and compares their check
 * state, their notifications to the parent and their painting. The fixture creates each button
 * under a parent window whose log records what the button sends, so a test acts first and then
 * reads both the button and the log. Many tests run a table over button styles, since the style
 * decides whether a click changes the check, which notifications are sent and who draws.
 */
#include "platform/user/button_control.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/system_colors.h"
#include "standard_controls_test_support.h"

#include <string>

namespace {

class ButtonTest : public StandardControlTest
{
protected:
    // The button is 80 by 24 pixels whatever its position; the points used in the tests rely on
    // that size.
    HWND MakeButton(DWORD style, int x = 10, int y = 10, int id = 7, const char* text = "Go")
    {
        return Make(kButtonClassName, style, Bounds(x, y, 80, 24), id, text);
    }

    static LRESULT Check(HWND button) { return SendMessage(button, BM_GETCHECK, 0, 0); }
};

TEST_F(ButtonTest, ClicksSetTheCheckPerKind)
{
    struct Case
    {
        const char* Name;
        DWORD Style;
        std::vector<LRESULT> ChecksAfterEachClick;
    };
    // The list gives the check after each click. Auto 3-state runs 0, 1, 2 and back to 0, while an
    // auto radio button stays at 1 when clicked again. The kinds the parent checks keep 0 here,
    // because nobody answers their click by setting it.
    const Case cases[] = {
        {"push", BS_PUSHBUTTON, {0, 0}},
        {"default push", BS_DEFPUSHBUTTON, {0, 0}},
        {"check box (the parent checks it)", BS_CHECKBOX, {0, 0}},
        {"auto check box", BS_AUTOCHECKBOX, {1, 0, 1}},
        {"3-state (the parent checks it)", BS_3STATE, {0, 0}},
        {"auto 3-state", BS_AUTO3STATE, {1, 2, 0, 1}},
        {"radio (the parent checks it)", BS_RADIOBUTTON, {0, 0}},
        {"auto radio", BS_AUTORADIOBUTTON, {1, 1}},
        {"owner draw", BS_OWNERDRAW, {0}},
    };
    for (const Case& c : cases) {
        HWND button = MakeButton(c.Style);
        int clicks = 0;
        for (LRESULT expected : c.ChecksAfterEachClick) {
            test_driver::AdvanceClock(1000);  // single clicks, never a double click
            test_driver::Click(button);
            ++clicks;
            EXPECT_EQ(Check(button), expected) << c.Name << " after click " << clicks;
        }
        // Each click must notify once, also for the kinds whose check did not change.
        EXPECT_EQ(CountOf(BN_CLICKED), clicks) << c.Name;
        ASSERT_FALSE(Notifications().empty());
        EXPECT_EQ(Notifications()[0].Id, 7);
        EXPECT_EQ(Notifications()[0].From, button);
        DestroyWindow(button);
    }
}

TEST_F(ButtonTest, SetCheckKeepsToTheStatesTheKindHas)
{
    struct Case
    {
        DWORD Style;
        WPARAM Set;
        LRESULT Expected;
    };
    const Case cases[] = {
        {BS_CHECKBOX, BST_CHECKED, BST_CHECKED},
        {BS_CHECKBOX, BST_INDETERMINATE, BST_CHECKED},  // two states only
        {BS_3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
        {BS_AUTO3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
        {BS_RADIOBUTTON, BST_CHECKED, BST_CHECKED},
        {BS_PUSHBUTTON, BST_CHECKED, 0},  // push buttons have no check
        {BS_GROUPBOX, BST_CHECKED, 0},
    };
    for (const Case& c : cases) {
        HWND button = MakeButton(c.Style);
        SendMessage(button, BM_SETCHECK, c.Set, 0);
        EXPECT_EQ(Check(button), c.Expected) << c.Style;
        // The low two bits of the state carry the check, so both messages have to agree.
        EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & 3, c.Expected) << c.Style;
        EXPECT_TRUE(Notifications().empty()) << "BM_SETCHECK does not notify";
        DestroyWindow(button);
    }
}

TEST_F(ButtonTest, AutoRadioButtonsClearTheRestOfTheirGroupOnly)
{
    // WS_GROUP on the first and last button bounds the group: a, b, check and c belong together,
    // and d starts the next one.
    HWND a = MakeButton(BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 1);
    HWND b = MakeButton(BS_AUTORADIOBUTTON, 10, 40, 2);
    HWND check = MakeButton(BS_AUTOCHECKBOX, 10, 70, 3);
    HWND c = MakeButton(BS_RADIOBUTTON, 10, 100, 4);
    HWND d = MakeButton(BS_AUTORADIOBUTTON | WS_GROUP, 10, 130, 5);
    // Checks everything but b by message, even both radio buttons of the group, so that the click
    // on b has something to clear.
    for (HWND wnd : {a, check, c, d})
        SendMessage(wnd, BM_SETCHECK, BST_CHECKED, 0);
    test_driver::Click(b);
    EXPECT_EQ(Check(a), 0);
    EXPECT_EQ(Check(b), 1);
    EXPECT_EQ(Check(check), 1) << "check boxes are not part of the radio group";
    EXPECT_EQ(Check(c), 0) << "plain radio buttons of the group are cleared too";
    EXPECT_EQ(Check(d), 1) << "the next group is left alone";
    // The checked radio button is where Tab stops in its group.
    EXPECT_TRUE(GetWindowLong(b, GWL_STYLE) & WS_TABSTOP);
    EXPECT_FALSE(GetWindowLong(a, GWL_STYLE) & WS_TABSTOP);
}

TEST_F(ButtonTest, APressCountsOnlyWhenReleasedOverTheButton)
{
    HWND button = MakeButton(BS_AUTOCHECKBOX);
    const TPoint inside = test_driver::ScreenPointOf(button);
    // The button is 80 pixels wide, so x = 200 lies well to its right.
    const TPoint outside = test_driver::ScreenPointOf(button, TPoint{200, 12});
    SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, LRESULT(BST_PUSHED));
    // The capture is what lets the button go on receiving mouse messages after the pointer has
    // left it.
    EXPECT_EQ(GetCapture(), button);
    EXPECT_EQ(GetFocus(), button);
    SendMessage(button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 5));
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << "the pointer left: drawn up";
    // A release outside cancels the press: no check, no notification, and the capture is given up
    // all the same.
    SendMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(200, 5));
    EXPECT_EQ(Check(button), 0);
    EXPECT_EQ(CountOf(BN_CLICKED), 0);
    EXPECT_EQ(GetCapture(), nullptr);
    test_driver::Drag(outside, inside);  // pressed outside: the button never saw the press
    EXPECT_EQ(CountOf(BN_CLICKED), 0);
}

TEST_F(ButtonTest, KeysAndBmClickClickLikeTheMouse)
{
    HWND check = MakeButton(BS_AUTOCHECKBOX);
    SetFocus(check);
    test_driver::PressKey(VK_SPACE);
    EXPECT_EQ(Check(check), 1);
    SendMessage(check, WM_CHAR, '-', 0);
    EXPECT_EQ(Check(check), 0);
    SendMessage(check, WM_CHAR, '-', 0);  // already clear: no click
    // Two clicks so far: the space key and the first minus. The second minus found the box clear
    // and did not count.
    EXPECT_EQ(CountOf(BN_CLICKED), 2);
    SendMessage(check, BM_CLICK, 0, 0);
    EXPECT_EQ(Check(check), 1);
    EXPECT_EQ(CountOf(BN_CLICKED), 3);
    EnableWindow(check, FALSE);
    SendMessage(check, BM_CLICK, 0, 0);
    EXPECT_EQ(Check(check), 1) << "a disabled button ignores BM_CLICK";
    EXPECT_EQ(CountOf(BN_CLICKED), 3);
}

TEST_F(ButtonTest, DoubleClicksNotifyForRadioAndOwnerDrawButtons)
{
    struct Case
    {
        DWORD Style;
        int Clicked;
        int DoubleClicked;
    };
    // Kinds that do not report double clicks treat the second press as another click, giving 2 and
    // 0. The others report one click and one double click, and BS_NOTIFY moves a push button into
    // that second group.
    const Case cases[] = {
        {BS_PUSHBUTTON, 2, 0},  // the second press is a second click
        {BS_AUTOCHECKBOX, 2, 0},
        {BS_AUTORADIOBUTTON, 1, 1},
        {BS_OWNERDRAW, 1, 1},
        {BS_PUSHBUTTON | BS_NOTIFY, 1, 1},
    };
    for (const Case& c : cases) {
        HWND button = MakeButton(c.Style);
        // Moves past the double-click time, so the first press is not paired with one from the
        // previous case.
        test_driver::AdvanceClock(1000);
        test_driver::DoubleClick(button);
        EXPECT_EQ(CountOf(BN_CLICKED), c.Clicked) << c.Style;
        EXPECT_EQ(CountOf(BN_DOUBLECLICKED), c.DoubleClicked) << c.Style;
        DestroyWindow(button);
        // The counts add up over the log, so each case has to start with an empty one.
        ClearLog();
    }
}

TEST_F(ButtonTest, OwnerDrawButtonsAreDrawnByTheParentWithTheirState)
{
    HWND button = MakeButton(BS_OWNERDRAW);
    SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // Forgets earlier drawing, so that the one entry expected below comes from the pressed state.
    Drawn.clear();
    UpdateWindow(button);
    ASSERT_EQ(Drawn.size(), 1u);
    EXPECT_EQ(Drawn[0].CtlType, ODT_BUTTON);
    EXPECT_EQ(Drawn[0].CtlID, 7u);
    EXPECT_EQ(Drawn[0].hwndItem, button);
    // The button is still held down and took the focus with the press, hence both flags.
    EXPECT_EQ(Drawn[0].itemState, ODS_SELECTED | ODS_FOCUS);
    // The rectangle is in the button's own coordinates and starts at 0, 0 although the button
    // stands at 10, 10.
    EXPECT_EQ(Drawn[0].rcItem, Bounds(0, 0, 80, 24));
    // Ends the press, so the button does not keep the mouse capture.
    SendMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

TEST_F(ButtonTest, GroupBoxesLetThePointerThroughAndCheckBoxesAskForStaticColours)
{
    HWND group = Make(kButtonClassName, BS_GROUPBOX, Bounds(300, 10, 200, 100), 9, "Group");
    // The pointer is over the group box, yet the window found is the parent, so controls inside
    // the frame can still be reached.
    EXPECT_EQ(WindowFromPoint(test_driver::ScreenPointOf(group)), FParent);
    EXPECT_EQ(SendMessage(group, WM_GETDLGCODE, 0, 0), DLGC_STATIC);

    HWND check = MakeButton(BS_AUTOCHECKBOX);
    HWND push = MakeButton(BS_DEFPUSHBUTTON, 10, 50);
    EXPECT_EQ(SendMessage(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    // RDW_UPDATENOW paints before the call returns, so the colour requests are already in the log
    // when it is read.
    RedrawWindow(check, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RedrawWindow(push, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_EQ(LoggedOf(WM_CTLCOLORSTATIC).size(), 1u);
    // The colour messages carry the asking control in LParam, which shows that the check box asked
    // for static colours and the push button for button colours.
    EXPECT_EQ(reinterpret_cast<HWND>(LoggedOf(WM_CTLCOLORSTATIC)[0].LParam), check);
    ASSERT_EQ(LoggedOf(WM_CTLCOLORBTN).size(), 1u);
    EXPECT_EQ(reinterpret_cast<HWND>(LoggedOf(WM_CTLCOLORBTN)[0].LParam), push);
    SendMessage(push, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_EQ(DWORD(GetWindowLong(push, GWL_STYLE)) & BS_TYPEMASK, BS_PUSHBUTTON);
    EXPECT_TRUE(GetWindowLong(push, GWL_STYLE) & WS_VISIBLE) << "only the low word changes";
}

TEST_F(ButtonTest, PaintsIntoADcHandedToIt)
{
    // A print-client message, or a paint message carrying a DC, draws the button there: the
    // face, and the caption's dark pixels in the middle.
    HWND button = MakeButton(BS_PUSHBUTTON, 10, 10, 7, "Caption");
    for (const UINT msg : {UINT(WM_PRINTCLIENT), UINT(WM_PAINT)}) {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateBitmap(80, 24, 1, 32, nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        const TRect all = Bounds(0, 0, 80, 24);
        // A white ground first, so that face-coloured pixels can be counted as the button's own
        // painting.
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        FillRect(dc, &all, white);
        DeleteObject(white);
        SendMessage(button, msg, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        int face = 0;
        int text = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 80; ++x) {
                const COLORREF pixel = GetPixel(dc, x, y);
                face += pixel == GetSysColor(COLOR_BTNFACE);
                // Counts only inside the edges, because a dark border could otherwise pass for the
                // caption.
                text += pixel == GetSysColor(COLOR_BTNTEXT) && x > 10 && x < 70 && y > 4 && y < 20;
            }
        // The face must cover more than 960 of the 1920 pixels, which leaves room for the edges
        // and the caption.
        EXPECT_GT(face, 80 * 24 / 2) << msg;
        EXPECT_GT(text, 10) << msg;
        // The bitmap has to be out of the DC before it can be deleted, so the old one goes back in
        // first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
}

}  // namespace
