/*
 * Checks how keyboard focus moves among three tab stops on a root panel: the order Tab follows,
 * which control gets a dialog key first, and when a control may take the focus at all. Each test
 * builds the same fixture, sets the focus, lets the message queue run dry and then presses keys or
 * calls SetFocus. Results are read from Focused and from lists that the event handlers fill. Those
 * handlers capture the test's locals by reference, so the root is deleted before the locals go out
 * of scope.
 */
#include "tests/platform/forms/controls_test_support.h"

#include "platform/rtl/exceptions.h"
#include "platform/user/virtual_keys.h"

namespace
{
using Focus = ControlsTest;

struct TabFixture
{
    TPanel* Root = nullptr;
    // Indexed by creation order, which differs from the tab order. An index here says nothing
    // about when Tab reaches the control.
    std::vector<TLoggingControl*> Controls;
};

// Three tab stops added in one order and given another tab order.
TabFixture MakeTabFixture(TPanel* root)
{
    TabFixture f{root, {}};
    for (int i = 0; i < 3; ++i) {
        auto* control = new TLoggingControl(nullptr);
        control->SetBounds(10 + 60 * i, 10, 50, 30);
        control->SetParent(root);
        control->SetTabStop(true);
        f.Controls.push_back(control);
    }
    // Moving the last control to place 0 pushes the other two back by one, so control 0 gets place
    // 1 and control 1 gets place 2.
    f.Controls[2]->SetTabOrder(0);  // tab order: 2, 0, 1
    return f;
}

TEST_F(Focus, TabOrderListFollowsTabOrderNotCreation)
{
    TabFixture f = MakeTabFixture(CreateRoot());
    TWinControlList list;
    f.Root->GetTabOrderList(list);
    const TWinControlList expected{f.Controls[2], f.Controls[0], f.Controls[1]};
    EXPECT_EQ(list, expected);
    EXPECT_EQ(f.Controls[2]->GetTabOrder(), 0);
    EXPECT_EQ(f.Controls[0]->GetTabOrder(), 1);
    // An order past the end goes last.
    f.Controls[2]->SetTabOrder(10);
    // Three controls have places 0 to 2, so the 10 asked for is stored as 2.
    EXPECT_EQ(f.Controls[2]->GetTabOrder(), 2);
    delete f.Root;
}

TEST_F(Focus, TabAndShiftTabWalkTheTabStopsSkippingDisabledOnes)
{
    TabFixture f = MakeTabFixture(CreateRoot());
    std::vector<std::string> events;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "c" + std::to_string(i);
        // The name is captured by value because it is a local of the loop body, while the event
        // list outlives the loop and is shared by reference.
        f.Controls[std::size_t(i)]->OnEnter = TNotifyEvent([&events, name](TObject*) { events.push_back("enter " + name); });
        f.Controls[std::size_t(i)]->OnExit = TNotifyEvent([&events, name](TObject*) { events.push_back("exit " + name); });
    }
    f.Controls[2]->SetFocus();
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(f.Controls[2]->Focused());

    test_driver::PressKey(VK_TAB);
    EXPECT_TRUE(f.Controls[0]->Focused());
    test_driver::PressKey(VK_TAB);
    EXPECT_TRUE(f.Controls[1]->Focused());
    test_driver::PressKey(VK_TAB);  // wraps round
    EXPECT_TRUE(f.Controls[2]->Focused());
    // Shift+Tab from control 2, the first in the tab order, wraps backwards to control 1, the
    // last.
    test_driver::PressKey(VK_TAB, test_driver::kShift);
    EXPECT_TRUE(f.Controls[1]->Focused());

    // Focus is on control 1 here, so the next Tab would wrap to control 2. With that one disabled
    // it goes on to control 0.
    f.Controls[2]->SetEnabled(false);
    test_driver::PressKey(VK_TAB);
    EXPECT_TRUE(f.Controls[0]->Focused()) << "the disabled control is skipped";

    // The exit of the old control comes before the enter of the new one on each move. The last
    // step shows that the skipped control gets neither event.
    const std::vector<std::string> expected{"enter c2", "exit c2", "enter c0", "exit c0", "enter c1",
                                            "exit c1",  "enter c2", "exit c2", "enter c1", "exit c1", "enter c0"};
    EXPECT_EQ(events, expected);
    delete f.Root;
}

TEST_F(Focus, AControlThatWantsTabKeepsIt)
{
    TabFixture f = MakeTabFixture(CreateRoot());
    // DLGC_WANTTAB is the answer by which a control claims Tab for itself, so the key arrives as
    // an ordinary key press and moves no focus.
    f.Controls[0]->DialogCode = DLGC_WANTTAB;
    std::vector<Word> keys;
    f.Controls[0]->OnKeyDown = TKeyEvent([&](TObject*, Word& key, TShiftState) { keys.push_back(key); });
    f.Controls[0]->SetFocus();
    test_driver::PumpUntilIdle();
    test_driver::PressKey(VK_TAB);
    EXPECT_TRUE(f.Controls[0]->Focused());
    EXPECT_EQ(keys, std::vector<Word>{VK_TAB});
    delete f.Root;
}

TEST_F(Focus, DialogKeysReachTheRootFirstAndAControlCanTakeThem)
{
    TabFixture f = MakeTabFixture(CreateRoot());
    // Control 1 acts as a default button: it takes Enter from whichever control has the focus.
    std::vector<WPARAM> dialogKeys;
    TWndMethod previous = f.Controls[1]->WindowProc;
    // Replaces the control's window procedure, recording dialog keys and passing other messages on
    // to the saved one, without which the control would stop handling them.
    f.Controls[1]->WindowProc = TWndMethod([&](TMessage& m) {
        if (m.Msg == CM_DIALOGKEY) {
            dialogKeys.push_back(m.WParam);
            // A nonzero result marks the key as taken, so the focused control 0 never sees Enter.
            // Zero lets Escape travel on to its OnKeyDown.
            m.Result = m.WParam == VK_RETURN ? 1 : 0;
            return;
        }
        previous(m);
    });
    std::vector<Word> keys;
    f.Controls[0]->OnKeyDown = TKeyEvent([&](TObject*, Word& key, TShiftState) { keys.push_back(key); });
    f.Controls[0]->SetFocus();
    test_driver::PumpUntilIdle();
    test_driver::PressKey(VK_RETURN);
    test_driver::PressKey(VK_ESCAPE);
    EXPECT_EQ(dialogKeys, (std::vector<WPARAM>{VK_RETURN, VK_ESCAPE}));
    EXPECT_EQ(keys, std::vector<Word>{VK_ESCAPE}) << "Enter was taken; Escape went on to the control";
    // Put back before the root is deleted, so that messages during destruction go to the control's
    // own procedure.
    f.Controls[1]->WindowProc = previous;
    delete f.Root;
}

TEST_F(Focus, HiddenDisabledAndParentlessControlsCannotTakeTheFocus)
{
    TabFixture f = MakeTabFixture(CreateRoot());
    EXPECT_TRUE(f.Controls[0]->CanFocus());
    f.Controls[0]->SetVisible(false);
    EXPECT_FALSE(f.Controls[0]->CanFocus());
    EXPECT_THROW(f.Controls[0]->SetFocus(), EInvalidOperation);
    f.Controls[1]->SetEnabled(false);
    EXPECT_FALSE(f.Controls[1]->CanFocus());
    // Control 2 is itself still visible and enabled, so only the state of its parent can make the
    // answer false.
    f.Root->SetEnabled(false);
    EXPECT_FALSE(f.Controls[2]->CanFocus()) << "a disabled parent disables its children";
    TLoggingControl loose(nullptr);
    EXPECT_FALSE(loose.CanFocus());
    delete f.Root;
}

TEST_F(Focus, ExitHandlerThatMovesTheFocusEndsTheMove)
{
    TabFixture f = MakeTabFixture(CreateRoot());
    int entered1 = 0;
    f.Controls[1]->OnEnter = TNotifyEvent([&](TObject*) { ++entered1; });
    f.Controls[0]->SetFocus();
    test_driver::PumpUntilIdle();
    // Leaving control 0 sends the focus to control 2 instead of the one asked for.
    f.Controls[0]->OnExit = TNotifyEvent([&](TObject*) { f.Controls[2]->SetFocus(); });
    f.Controls[1]->SetFocus();
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(f.Controls[2]->Focused());
    // The move to control 1 was given up when the exit handler chose control 2, so control 1 must
    // not be told it was entered.
    EXPECT_EQ(entered1, 0);
    delete f.Root;
}
}  // namespace
