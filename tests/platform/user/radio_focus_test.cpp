/*
 * Checks how a button reacts when the focus reaches it, by sending simulated keys and clicks and
 * reading back the focus, the check state and the recorded notifications. The fixture adds a plain
 * field that answers Tab by focusing the window in FTabTarget, so TabTo starts at the field,
 * clears the log and presses Tab. The tests compare an unchecked automatic radio with other
 * buttons reached by Tab, and then with a mouse press.
 */
#include "platform/user/button_control.h"

#include "platform/user/virtual_keys.h"
#include "standard_controls_test_support.h"

// A button of a radio group that the keyboard moves the focus to is chosen as if clicked; one the
// mouse presses is chosen by the click alone.

namespace {

class RadioFocusTest : public StandardControlTest
{
protected:
    void SetUp() override
    {
        StandardControlTest::SetUp();
        // A field before the group that passes the focus on at Tab, as a dialog does.
        FField = CreateChild(FParent, Bounds(10, 10, 80, 24), WS_CHILD | WS_VISIBLE);
        // Copied before the assignment below, because the new answer passes on every message but
        // this Tab; calling gRecorderAnswer by name there would call itself without end.
        auto parentAnswer = gRecorderAnswer;
        gRecorderAnswer = [this, parentAnswer](HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            if (wnd == FField && msg == WM_KEYDOWN && wParam == VK_TAB && FTabTarget != nullptr) {
                SetFocus(FTabTarget);
                result = 0;
                return true;
            }
            return parentAnswer(wnd, msg, wParam, lParam, result);
        };
    }

    HWND MakeButton(DWORD style, int y, int id, DWORD extra = 0)
    {
        return Make(kButtonClassName, style | extra, Bounds(10, y, 80, 24), id, "Choice");
    }

    // Gives the field the focus, then presses Tab to move it to target.
    void TabTo(HWND target)
    {
        SetFocus(FField);
        test_driver::PumpUntilIdle();
        // Cleared only after the move to the field has settled, so the log holds just what the Tab
        // causes.
        ClearLog();
        FTabTarget = target;
        test_driver::PressKey(VK_TAB);
        test_driver::PumpUntilIdle();
    }

    static LRESULT Check(HWND button) { return SendMessage(button, BM_GETCHECK, 0, 0); }

    HWND FField = nullptr;
    HWND FTabTarget = nullptr;
};

TEST_F(RadioFocusTest, TabbingToAnUncheckedAutomaticRadioChoosesItAndTellsTheParent)
{
    HWND first = MakeButton(BS_AUTORADIOBUTTON, 50, 1, WS_GROUP | WS_TABSTOP);
    HWND second = MakeButton(BS_AUTORADIOBUTTON, 80, 2);
    SendMessage(first, BM_SETCHECK, BST_CHECKED, 0);

    TabTo(second);

    EXPECT_EQ(GetFocus(), second);
    EXPECT_EQ(Check(second), BST_CHECKED);
    EXPECT_EQ(Check(first), BST_UNCHECKED) << "the rest of the group is cleared as by a click";
    ASSERT_EQ(Notifications().size(), 1u);
    EXPECT_EQ(Notifications()[0].Code, BN_CLICKED);
    EXPECT_EQ(Notifications()[0].Id, 2);
    EXPECT_EQ(Notifications()[0].From, second);
}

TEST_F(RadioFocusTest, FocusByKeyboardLeavesOtherKindsAndCheckedRadiosAlone)
{
    struct Case
    {
        const char* Name;
        DWORD Style;
        WPARAM CheckBefore;
    };
    // The first row is an automatic radio that is already checked, and the other three have other
    // styles, so no row may change its check or send BN_CLICKED.
    const Case cases[] = {
        {"checked automatic radio", BS_AUTORADIOBUTTON, BST_CHECKED},
        {"radio the parent checks", BS_RADIOBUTTON, BST_UNCHECKED},
        {"automatic check box", BS_AUTOCHECKBOX, BST_UNCHECKED},
        {"push button", BS_PUSHBUTTON, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        HWND button = MakeButton(c.Style, 50, 3, WS_TABSTOP);
        SendMessage(button, BM_SETCHECK, c.CheckBefore, 0);
        TabTo(button);
        EXPECT_EQ(GetFocus(), button) << c.Name;
        EXPECT_EQ(Check(button), LRESULT(c.CheckBefore)) << c.Name;
        EXPECT_EQ(CountOf(BN_CLICKED), 0) << c.Name;
        // Each row reuses the same place and id 3, so the old button has to go first.
        DestroyWindow(button);
    }
}

TEST_F(RadioFocusTest, APressOfTheMouseChoosesTheRadioByItsClickOnly)
{
    HWND first = MakeButton(BS_AUTORADIOBUTTON, 50, 1, WS_GROUP);
    HWND second = MakeButton(BS_AUTORADIOBUTTON, 80, 2);
    SendMessage(first, BM_SETCHECK, BST_CHECKED, 0);
    // The focus starts on the field, so the click has to move it. If the arriving focus chose the
    // radio as well as the click, the count below would be 2.
    SetFocus(FField);
    test_driver::PumpUntilIdle();
    ClearLog();

    test_driver::Click(second);

    EXPECT_EQ(GetFocus(), second);
    EXPECT_EQ(Check(second), BST_CHECKED);
    EXPECT_EQ(Check(first), BST_UNCHECKED);
    EXPECT_EQ(CountOf(BN_CLICKED), 1) << "one click, one notification";
}

}  // namespace
