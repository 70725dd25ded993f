/*
 * Drives a tab control with mouse, wheel, keyboard and accelerator input and checks its selection,
 * hot, pressed and scroll state and the events it raises. Input arrives as messages sent to the
 * window, as driver actions at screen points, or as direct calls to the key and accelerator
 * handlers. The repeat of the scroll arrows runs on the driver's virtual clock, so tests step time
 * exactly instead of waiting. Events records the changing and change notifications in order and is
 * cleared where just the later ones matter.
 */
#include "controls/foundation/cx_timer.h"
#include "platform/user/messages.h"
#include "tests/controls/pagecontrol/tab_control_test_support.h"

#include "platform/user/display_backend.h"

#include <gtest/gtest.h>

namespace
{

// A tab control that keeps one page per tab, as the page control does.
class TPagedTabControl : public TTestTabControl
{
public:
    using TTestTabControl::TTestTabControl;
    // This answer decides what hiding the selected tab does: with true the control selects another
    // visible tab, without it the selection stays, as HidingTheSelectedTab checks.
    bool KeepsTabPerPage() override { return true; }
};

// The keys argument carries the MK_ flags for what is held during the message, so a button-up
// passes no MK_LBUTTON. The queue is drained before returning, so that callers can check the state
// directly.
void SendMouse(TcxCustomTabControl* control, UINT message, TPoint client, WPARAM keys = 0)
{
    SendMessage(control->GetHandle(), message, keys, PointToLParam(client));
    test_driver::PumpUntilIdle();
}

// Called before MakeShown, so that the first layout uses these widths. Eight tabs of 40 need 320
// pixels, more than the 200 the tests give the control, which brings up the scroll arrows.
void SetWidths(int count, int width)
{
    for (int i = 0; i < count; ++i)
        StandInMetrics::Widths[i] = width;
}

}  // namespace

class InputTest : public TabControlTest
{
protected:
    // The height of 120 leaves room under the tab row, so a point such as (20, 80) lies on the
    // control but on no tab or button.
    TTestTabControl* MakeShown(std::initializer_list<const char*> captions, int width = 300)
    {
        TTestTabControl* control = MakeControl(captions, width, 120);
        ShowForm();
        return control;
    }
};

TEST_F(InputTest, AClickSelectsWithOneChangingAndOneChange)
{
    TTestTabControl* control = MakeShown({"One", "Two", "Three"});
    ClickAt(control, TabCentre(control, 1));
    EXPECT_EQ(control->GetTabIndex(), 1);
    // The changing event carries the index still selected, the change event the new one.
    EXPECT_EQ(Events, (std::vector<std::string>{"changing 0", "change 1"}));
    Events.clear();
    ClickAt(control, TabCentre(control, 1));
    EXPECT_TRUE(Events.empty()) << "the selected tab again";
}

TEST_F(InputTest, ADisabledTabTakesNoClickNoHotStateAndNoKey)
{
    TTestTabControl* control = MakeShown({"One", "Two", "Three"});
    control->SetHotTrack(true);
    control->GetTabs()->GetTab(1)->SetEnabled(false);
    ClickAt(control, TabCentre(control, 1));
    EXPECT_EQ(control->GetTabIndex(), 0);
    EXPECT_EQ(control->GetHotTabIndex(), -1);
    // Starting from tab 0, the arrow passes over the disabled tab 1 and lands on tab 2.
    Word key = VK_RIGHT;
    EXPECT_TRUE(control->HandleKey(key, {}));
    EXPECT_EQ(control->GetTabIndex(), 2) << "the arrow skips the disabled tab";
    // No caption contains an ampersand, so even the first letter of Two and Three selects nothing.
    EXPECT_FALSE(control->DialogChar('T')) << "T is no accelerator here";
}

TEST_F(InputTest, HotTrackingFollowsTheMouse)
{
    SetWidths(8, 40);
    TTestTabControl* control = MakeShown({"A", "B", "C", "D", "E", "F", "G", "H"}, 200);
    control->SetHotTrack(true);
    test_driver::MoveMouse(test_driver::ScreenPointOf(control->GetHandle(), TabCentre(control, 2)));
    EXPECT_EQ(control->GetHotTabIndex(), 2);
    // Moving onto a button must end the tab's hot state, so that a tab and a button are not hot
    // together.
    test_driver::MoveMouse(test_driver::ScreenPointOf(control->GetHandle(), ButtonCentre(control, nbForward)));
    EXPECT_EQ(control->GetHotTabIndex(), -1);
    EXPECT_EQ(control->GetButtonState(nbForward), nbsHot);
    EXPECT_EQ(control->GetHotButtons(), TcxPCNavigatorButtons{nbForward});
    test_driver::MoveMouse(test_driver::ScreenPointOf(control->GetHandle(), TPoint{100, 100}));
    EXPECT_EQ(control->GetButtonState(nbForward), nbsNormal);
    EXPECT_TRUE(control->GetHotButtons().Empty());
    // Once hot tracking is off, moving onto a tab leaves no hot index behind.
    control->SetHotTrack(false);
    test_driver::MoveMouse(test_driver::ScreenPointOf(control->GetHandle(), TabCentre(control, 1)));
    EXPECT_EQ(control->GetHotTabIndex(), -1);
}

// Holding the forward arrow scrolls at once, after 300 ms and then every 150 ms, and stops with
// the arrow disabled once the last tab is shown.
TEST_F(InputTest, TheHeldArrowRepeatsOnTheVirtualClock)
{
    SetWidths(8, 40);
    TTestTabControl* control = MakeShown({"A", "B", "C", "D", "E", "F", "G", "H"}, 200);
    // Pressed without a release, which keeps the repeat running through the clock steps below.
    SendMouse(control, WM_LBUTTONDOWN, ButtonCentre(control, nbForward), MK_LBUTTON);
    EXPECT_EQ(control->GetFirstShownIndex(), 1) << "at 0 ms";
    EXPECT_EQ(control->GetButtonState(nbForward), nbsPressed);
    // Stopping one millisecond short of 300 shows that the first repeat does not come early.
    test_driver::AdvanceClock(299);
    EXPECT_EQ(control->GetFirstShownIndex(), 1);
    test_driver::AdvanceClock(1);
    EXPECT_EQ(control->GetFirstShownIndex(), 2) << "at 300 ms";
    test_driver::AdvanceClock(150);
    EXPECT_EQ(control->GetFirstShownIndex(), 3) << "at 450 ms";
    test_driver::AdvanceClock(150);
    EXPECT_EQ(control->GetFirstShownIndex(), 4) << "at 600 ms";
    // From index 4 on, four tabs take 160 of the 200 pixels. From index 3, five tabs would take
    // 200, the whole width before any button is counted, so scrolling ends here.
    EXPECT_EQ(control->GetButtonState(nbForward), nbsDisabled);
    EXPECT_TRUE(control->GetLastTabFits());
    // Long enough for three more repeats of 150 ms if the timer were still running.
    test_driver::AdvanceClock(450);
    EXPECT_EQ(control->GetFirstShownIndex(), 4);
    EXPECT_FALSE(control->GetRepeatTimer()->GetEnabled());
    SendMouse(control, WM_LBUTTONUP, ButtonCentre(control, nbForward));
    EXPECT_EQ(control->GetButtonState(nbBack), nbsNormal);
    // The back arrow, clicked, scrolls once.
    SendMouse(control, WM_LBUTTONDOWN, ButtonCentre(control, nbBack), MK_LBUTTON);
    SendMouse(control, WM_LBUTTONUP, ButtonCentre(control, nbBack));
    EXPECT_EQ(control->GetFirstShownIndex(), 3);
    // The release came before the clock moved, so no repeat follows the single step from 4 to 3.
    test_driver::AdvanceClock(1000);
    EXPECT_EQ(control->GetFirstShownIndex(), 3);
}

TEST_F(InputTest, LeavingAPressedArrowStopsTheRepeat)
{
    SetWidths(8, 40);
    TTestTabControl* control = MakeShown({"A", "B", "C", "D", "E", "F", "G", "H"}, 200);
    SendMouse(control, WM_LBUTTONDOWN, ButtonCentre(control, nbForward), MK_LBUTTON);
    // MK_LBUTTON says the button is still held while the pointer leaves the arrow.
    SendMouse(control, WM_MOUSEMOVE, TPoint{20, 80}, MK_LBUTTON);
    EXPECT_EQ(control->GetButtonState(nbForward), nbsNormal);
    EXPECT_TRUE(control->GetPressedButtons().Empty());
    // A running repeat would have scrolled at 300, 450 and 600 ms. Index 1 is the step made by the
    // press itself.
    test_driver::AdvanceClock(1000);
    EXPECT_EQ(control->GetFirstShownIndex(), 1);
    SendMouse(control, WM_LBUTTONUP, TPoint{20, 80});
}

TEST_F(InputTest, TheCloseButtonClosesOnlyWhenReleasedOnItAndAllowed)
{
    TTestTabControl* control = MakeShown({"One", "Two", "Three"});
    control->SetOptions(control->GetOptions() + TcxPCOptions{pcoCloseButton});
    // Lets the control settle after the option change, before the close button's position is asked
    // for.
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(control->GetShownButtons().Contains(nbClose));
    const TPoint close = ButtonCentre(control, nbClose);
    // Pressed on the button but released below the tab row, which must not count as a click.
    test_driver::Drag(test_driver::ScreenPointOf(control->GetHandle(), close),
                      test_driver::ScreenPointOf(control->GetHandle(), TPoint{20, 80}));
    EXPECT_EQ(control->GetTabs()->GetCount(), 3) << "released elsewhere";
    bool allow = false;
    // The handler reads allow by reference, so changing the variable later changes its answer
    // without a new handler.
    control->OnCanClose = TcxPCCanCloseEvent([&](TObject*, bool& canClose) { canClose = allow; });
    ClickAt(control, close);
    EXPECT_EQ(control->GetTabs()->GetCount(), 3) << "refused";
    allow = true;
    ClickAt(control, close);
    EXPECT_EQ(control->GetTabs()->Text(), "Two\r\nThree\r\n");
    // The first tab was selected and closed. Its successor moves to index 0, so the change event
    // names the same number for a different tab.
    EXPECT_EQ(Events.back(), "change 0");
}

TEST_F(InputTest, KeyTable)
{
    struct Case
    {
        Word Key;
        TShiftState Shift;
        int Start;
        bool Handled;
        int Expected;
    };
    // The last of the four tabs has index 3. Ctrl+Tab wraps round, while the arrows stop at the
    // ends yet still count as handled. Alt makes an arrow unhandled unless Ctrl is held as well.
    // In each unhandled row the expected index equals the start.
    const Case cases[] = {
        {VK_TAB, {ssCtrl}, 3, true, 0},          // wraps to the first
        {VK_TAB, {ssCtrl, ssShift}, 0, true, 3}, // wraps to the last
        {VK_TAB, {}, 1, false, 1},
        {VK_RIGHT, {}, 3, true, 3},              // handled, nothing changes
        {VK_RIGHT, {}, 1, true, 2},
        {VK_DOWN, {}, 1, true, 2},
        {VK_LEFT, {}, 0, true, 0},
        {VK_UP, {}, 2, true, 1},
        {VK_HOME, {}, 2, true, 0},
        {VK_END, {}, 0, true, 3},
        {VK_RIGHT, {ssAlt}, 1, false, 1},
        {VK_RIGHT, {ssShift, ssAlt}, 1, false, 1},
        {VK_RIGHT, {ssCtrl, ssAlt}, 1, true, 2},
        {VK_RETURN, {}, 1, false, 1},            // no focused tab
        {'A', {}, 1, false, 1},
    };
    TTestTabControl* control = MakeShown({"A", "B", "C", "D"});
    for (const Case& c : cases) {
        // Sets the start afresh, so that no row depends on the one before it.
        control->SetTabIndex(c.Start);
        Word key = c.Key;
        EXPECT_EQ(control->HandleKey(key, c.Shift), c.Handled) << c.Key << " from " << c.Start;
        EXPECT_EQ(control->GetTabIndex(), c.Expected) << c.Key << " from " << c.Start;
    }
    // The same arrow key is handled in the table above; with the tabs hidden it is refused.
    control->SetHideTabs(true);
    Word key = VK_RIGHT;
    EXPECT_FALSE(control->HandleKey(key, {}));
}

TEST_F(InputTest, CtrlTabFromTheKeyboardAndArrowsInAReversedRow)
{
    TTestTabControl* control = MakeShown({"A", "B", "C"});
    // The driver's key presses go to the focused window, so the control needs the focus first.
    control->SetFocus();
    test_driver::PumpUntilIdle();
    test_driver::PressKey(VK_TAB, test_driver::kCtrl);
    EXPECT_EQ(control->GetTabIndex(), 1);
    test_driver::PressKey(VK_RIGHT);
    EXPECT_EQ(control->GetTabIndex(), 2);
    control->SetTabPosition(tpLeft);
    ASSERT_TRUE(control->IsReversedRow());
    test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(control->GetTabIndex(), 1) << "directions swap in a reversed row";
    // Home goes to the end where the reversed row begins, which is the last index: 3 - 1 = 2.
    test_driver::PressKey(VK_HOME);
    EXPECT_EQ(control->GetTabIndex(), 2);
}

TEST_F(InputTest, ButtonStylesMoveTheFocusAndSelectOnEnter)
{
    TTestTabControl* control = MakeShown({"A", "B", "C"});
    control->SetStyle(2);
    // With this style the arrow moves the focused index and leaves the selection at 0. Return then
    // selects the focused tab and resets the focused index to -1.
    Word key = VK_RIGHT;
    EXPECT_TRUE(control->HandleKey(key, {}));
    EXPECT_EQ(control->GetFocusedTabIndex(), 1);
    EXPECT_EQ(control->GetTabIndex(), 0);
    key = VK_RETURN;
    EXPECT_TRUE(control->HandleKey(key, {}));
    EXPECT_EQ(control->GetTabIndex(), 1);
    EXPECT_EQ(control->GetFocusedTabIndex(), -1);
}

TEST_F(InputTest, ButtonStylesSelectOnReleaseAndCtrlClickTogglesSelection)
{
    TTestTabControl* control = MakeShown({"A", "B", "C"});
    control->SetStyle(2);
    SendMouse(control, WM_LBUTTONDOWN, TabCentre(control, 1), MK_LBUTTON);
    // The press is just remembered here; the selection waits for the release.
    EXPECT_EQ(control->GetPressedTabIndex(), 1);
    EXPECT_EQ(control->GetTabIndex(), 0);
    SendMouse(control, WM_LBUTTONUP, TabCentre(control, 1));
    EXPECT_EQ(control->GetPressedTabIndex(), -1);
    EXPECT_EQ(control->GetTabIndex(), 1);
    // Tab 1 is still the main tab. Marking tabs 0 and 2 beside it brings the control into
    // multi-select mode, which the assertion confirms before the Ctrl+clicks.
    control->GetTabs()->GetTab(0)->SetSelected(true);
    control->GetTabs()->GetTab(2)->SetSelected(true);
    ASSERT_TRUE(control->GetMultiSelectMode());
    // MK_CONTROL goes with both messages, since each one reports the modifiers held at its own
    // moment.
    SendMouse(control, WM_LBUTTONDOWN, TabCentre(control, 2), MK_LBUTTON | MK_CONTROL);
    SendMouse(control, WM_LBUTTONUP, TabCentre(control, 2), MK_CONTROL);
    EXPECT_FALSE(control->GetTabs()->GetTab(2)->GetSelected());
    // Unmarking another tab leaves the main tab alone. Ctrl+click on the main tab itself, below,
    // leaves the control with no selected index.
    EXPECT_EQ(control->GetTabIndex(), 1);
    SendMouse(control, WM_LBUTTONDOWN, TabCentre(control, 1), MK_LBUTTON | MK_CONTROL);
    SendMouse(control, WM_LBUTTONUP, TabCentre(control, 1), MK_CONTROL);
    EXPECT_EQ(control->GetTabIndex(), -1) << "Ctrl+click on the main tab";
}

TEST_F(InputTest, AcceleratorsSelectTheFirstMatchingTab)
{
    TTestTabControl* control = MakeShown({"&Alpha", "&Beta", "B&ravo"});
    // The lower-case b finds &Beta, so case does not matter, and the result 1 reports the
    // character as handled. The third caption also starts with B but has its ampersand before the
    // r, so that letter selects it.
    EXPECT_EQ(SendMessage(control->GetHandle(), CM_DIALOGCHAR, 'b', 0), 1);
    EXPECT_EQ(control->GetTabIndex(), 1);
    EXPECT_TRUE(control->DialogChar('R'));
    EXPECT_EQ(control->GetTabIndex(), 2);
    control->GetTabs()->GetTab(0)->SetVisible(false);
    EXPECT_FALSE(control->DialogChar('A')) << "a hidden tab cannot be selected";
    // B was accepted before, so the refusal comes from the control no longer being focusable.
    control->SetFocusable(false);
    EXPECT_FALSE(control->DialogChar('B'));
}

TEST_F(InputTest, TheWheelScrollsOnlyInTheRowBand)
{
    SetWidths(8, 40);
    TTestTabControl* control = MakeShown({"A", "B", "C", "D", "E", "F", "G", "H"}, 200);
    // Wheel messages go to the focused window on Windows, so the focus is set before the pointer
    // position is tested.
    control->SetFocus();
    test_driver::PumpUntilIdle();
    test_driver::Wheel(test_driver::ScreenPointOf(control->GetHandle(), TPoint{20, 80}), -1);
    EXPECT_EQ(control->GetFirstShownIndex(), 0);
    // Two notches down move the first shown tab from 0 to 2, one tab per notch.
    test_driver::Wheel(test_driver::ScreenPointOf(control->GetHandle(), TabCentre(control, 1)), -2);
    EXPECT_EQ(control->GetFirstShownIndex(), 2);
    // Aimed at tab 2, now the first one shown; tab 1 has scrolled out of the row. One notch up
    // goes back to 1.
    test_driver::Wheel(test_driver::ScreenPointOf(control->GetHandle(), TabCentre(control, 2)), 1);
    EXPECT_EQ(control->GetFirstShownIndex(), 1);
}

TEST_F(InputTest, HidingTheSelectedTab)
{
    TTestTabControl* control = MakeShown({"A", "B", "C"});
    control->SetTabIndex(1);
    // Drops the events of the selection above, so that the final check covers hiding and showing
    // alone.
    Events.clear();
    control->GetTabs()->GetTab(1)->SetVisible(false);
    EXPECT_EQ(control->GetTabIndex(), 1) << "a plain tab control keeps its selection";
    // This index counts visible tabs. With B hidden, A is 0 and C is 1, so 1 means C here; once B
    // is shown again, the same 1 means B.
    EXPECT_EQ(control->GetMainVisibleIndex(), 1) << "the next visible tab stands in";
    EXPECT_FALSE(control->GetTabs()->GetTab(1)->IsShown());
    control->GetTabs()->GetTab(1)->SetVisible(true);
    EXPECT_EQ(control->GetMainVisibleIndex(), 1);
    EXPECT_TRUE(control->GetTabs()->GetTab(1)->IsShown());
    EXPECT_TRUE(Events.empty());

    // The form is passed as owner and set as parent, so the test does not delete the control
    // itself.
    auto* paged = new TPagedTabControl(Form);
    paged->SetParent(Form);
    paged->SetBounds(10, 150, 300, 60);
    paged->GetTabs()->Add("X");
    paged->GetTabs()->Add("Y");
    paged->GetTabs()->Add("Z");
    paged->SetTabIndex(1);
    int changes = 0;
    // Attached after SetTabIndex, so that the counter sees just the change caused by hiding a tab.
    paged->OnChange = TNotifyEvent([&](TObject*) { ++changes; });
    paged->GetTabs()->GetTab(1)->SetVisible(false);
    EXPECT_EQ(paged->GetTabIndex(), 2) << "the page control reselects";
    EXPECT_EQ(changes, 1);
    paged->GetTabs()->GetTab(0)->SetVisible(false);
    paged->GetTabs()->GetTab(2)->SetVisible(false);
    // Without a visible tab the visible index is -1, while the tab index keeps its last value
    // although that tab is hidden.
    EXPECT_EQ(paged->GetMainVisibleIndex(), -1);
    EXPECT_EQ(paged->GetTabIndex(), 2) << "no tab left to reselect";
}

TEST_F(InputTest, GoDialogListsEnabledTabsSortedByTheirPlainCaption)
{
    TTestTabControl* control = MakeShown({"&Beta", "Alpha", "Gamma", "A&&B", "Hidden"});
    control->GetTabs()->GetTab(2)->SetEnabled(false);
    control->GetTabs()->GetTab(4)->SetVisible(false);
    // Builds the dialog anew on each call, so that the list reflects the options and tab states of
    // that moment.
    const auto captions = [&] {
        control->GetGoDialog()->Build(control);
        std::vector<std::string> items;
        for (int i = 0; i < control->GetGoDialog()->GetItems()->Count(); ++i)
            items.push_back(control->GetGoDialog()->GetItems()->Items(i)->GetCaption());
        return items;
    };
    // Gamma is disabled and Hidden is not visible, so both are left out. The rest keep tab order
    // and their ampersands.
    EXPECT_EQ(captions(), (std::vector<std::string>{"&Beta", "Alpha", "A&&B"}));
    control->SetOptions(control->GetOptions() + TcxPCOptions{pcoSort});
    // Sorting compares the captions as they are displayed, A&B, Alpha, Beta, but the items keep
    // the original text with its ampersands.
    EXPECT_EQ(captions(), (std::vector<std::string>{"A&&B", "Alpha", "&Beta"}));
}

TEST_F(InputTest, GoDialogOpensAtTheButtonCornerAndSelectsTheChosenTab)
{
    TTestTabControl* control = MakeShown({"One", "Two", "Three"});
    control->SetOptions(control->GetOptions() + TcxPCOptions{pcoGoDialog});
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(control->GetShownButtons().Contains(nbGoDialog));
    const TRect button = control->StandIn()->ButtonRect(nbGoDialog);
    bool wasShown = false;
    // Queued before the click, because it has to run while the popup is open. It notes that the
    // dialog is shown and then closes it with Escape.
    test_driver::QueueIdleAction([&] {
        wasShown = control->GetGoDialogShown();
        PostNativeKey(VK_ESCAPE, true);
    });
    ClickAt(control, ButtonCentre(control, nbGoDialog));
    EXPECT_TRUE(wasShown);
    EXPECT_FALSE(control->GetGoDialogShown());
    EXPECT_EQ(control->GetButtonState(nbGoDialog), nbsNormal);
    // The popup point is the button's lower left corner, converted to screen coordinates.
    EXPECT_EQ(control->GetGoDialog()->GetPopupPoint(), control->ClientToScreen(TPoint{button.Left, button.Bottom}));
    EXPECT_EQ(control->GetTabIndex(), 0);
    // Closing with Escape must leave the selection alone and raise neither event.
    EXPECT_TRUE(Events.empty());
    // Choosing the third item selects its tab.
    test_driver::QueueIdleAction([] {
        // The first Down moves onto the first item, so three of them reach the third, which stands
        // for tab index 2.
        PostNativeKey(VK_DOWN, true);
        PostNativeKey(VK_DOWN, true);
        PostNativeKey(VK_DOWN, true);
        PostNativeKey(VK_RETURN, true);
    });
    ClickAt(control, ButtonCentre(control, nbGoDialog));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(control->GetTabIndex(), 2);
    EXPECT_EQ(Events, (std::vector<std::string>{"changing 0", "change 2"}));
    EXPECT_FALSE(control->GetGoDialogShown());
}

TEST_F(InputTest, FocusRepaintsTheMainTab)
{
    TTestTabControl* control = MakeShown({"One", "Two"});
    // Empties the painting log, so that an entry for tab 0 can come just from the focus change.
    StandInMetrics::Log.clear();
    control->SetFocus();
    test_driver::PumpUntilIdle();
    // Looks for the entry anywhere in the log, since gaining the focus may paint other things as
    // well.
    EXPECT_NE(std::find(StandInMetrics::Log.begin(), StandInMetrics::Log.end(), "tab 0 kind 3"),
              StandInMetrics::Log.end());
}
