/*
 * Tests how a custom edit handles keys, buttons, in-place activation and automatic sizing on a
 * real form. The fixture shows one normal editor and records its key presses and button clicks;
 * in-place editors are added hidden and brought up by a key or a mouse click. Time comes from a
 * clock that the tests advance themselves, and messages are pumped after an action so that its
 * effects have arrived before they are checked.
 */
#include "controls/editors/custom_edit.h"

#include "controls/editors/edit_binding.h"
#include "controls/editors/edit_buttons.h"
#include "controls/foundation/cx_timer.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/std_edit.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/custom_edit_test_support.h"

namespace {

class CustomEditKeysTest : public EditFormTest
{
public:
    void SetUp() override
    {
        EditFormTest::SetUp();
        Edit = AddEdit(20, 20);
        // The handlers are attached before the form is shown, so nothing the editor reports
        // afterwards is missed.
        Edit->OnKeyPress = [this](TObject*, char& key) { KeyPresses.push_back(key); };
        Edit->GetProperties()->OnButtonClick = [this](TObject*, Integer index) { ButtonClicks.push_back(index); };
        ShowForm();
    }
    void Focus(TWinControl* control)
    {
        // Setting the focus queues further messages; pumping them first keeps them from mixing
        // with the keys sent next.
        control->SetFocus();
        test_driver::PumpUntilIdle();
    }
    // A hidden in-place editor on the form, as a host creates it.
    TTestEdit* AddInplaceEdit()
    {
        auto* edit = static_cast<TTestEdit*>(TcxCustomEdit::CreateInplace(ClassOf<TTestEdit>(), Form, true));
        // Hidden before it gets a parent, so it does not show on the form until it is activated.
        edit->SetVisible(false);
        edit->SetParent(Form);
        edit->SetBounds(20, 120, 120, 20);
        return edit;
    }

    TTestEdit* Edit = nullptr;
    std::vector<int> KeyPresses;
    std::vector<Integer> ButtonClicks;
};

} // namespace

TEST_F(CustomEditKeysTest, CtrlEnterClicksTheDefaultButtonOnceAndSwallowsTheEnter)
{
    Edit->GetProperties()->GetButtons()->Add()->SetKind(bkEllipsis);
    // The second button is the default one, so the expected click index is 1; a handler that
    // simply took the first button would report 0.
    Edit->GetProperties()->GetButtons()->Add()->SetDefault(true);
    Focus(Edit);
    form_test_driver::PressKey(VK_RETURN, test_driver::kCtrl);
    EXPECT_EQ(ButtonClicks, std::vector<Integer>{1});
    EXPECT_TRUE(KeyPresses.empty()) << "no Enter character reached the editor or its inner edit";
}

TEST_F(CustomEditKeysTest, CtrlEnterWithoutADefaultButtonIsAnOrdinaryKey)
{
    Edit->GetProperties()->GetButtons()->Add();
    int keyDowns = 0;
    // Counts only Enter, so a key-down from Ctrl itself would not disturb the total.
    Edit->OnKeyDown = [&](TObject*, Word& key, TShiftState) { keyDowns += key == VK_RETURN; };
    Focus(Edit);
    form_test_driver::PressKey(VK_RETURN, test_driver::kCtrl);
    EXPECT_TRUE(ButtonClicks.empty());
    EXPECT_EQ(keyDowns, 1);
}

TEST_F(CustomEditKeysTest, NavigationKeysGoToTheAfterKeyDownEventAndNoFurther)
{
    std::vector<Word> offered;
    Edit->SetOnAfterKeyDown([&](TObject*, Word& key, TShiftState) { offered.push_back(key); });
    Edit->SetEditValue(Variant("abc"_cp));
    Focus(Edit);
    // Puts the caret behind the last letter, where both Left and Home would move it if they got
    // through to the inner edit.
    Edit->Inner()->SetSelStart(3);
    form_test_driver::PressKey(VK_LEFT);
    form_test_driver::PressKey(VK_HOME);
    EXPECT_EQ(offered, (std::vector<Word>{VK_LEFT, VK_HOME}));
    EXPECT_EQ(Edit->Inner()->GetSelStart(), 3) << "the caret did not move";
}

TEST_F(CustomEditKeysTest, ActivateByKeyShowsFocusesAndTypesTheKey)
{
    TTestEdit* edit = AddInplaceEdit();
    edit->SetEditValue(Variant("old"_cp));
    // Remembered so that the test can tell whether activation leaves the inner edit with a
    // replaced window procedure.
    const TWndMethod ownWndProc = edit->Inner()->WindowProc;
    TcxCustomEditData* data = nullptr;
    edit->ActivateByKey('z', data);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(edit->GetVisible());
    EXPECT_TRUE(edit->IsFocused());
    EXPECT_TRUE(edit->IsActivated());
    EXPECT_EQ(edit->GetDisplayValue(), "z"_cp) << "the selected old text was replaced by the key";
    EXPECT_TRUE(edit->Inner()->WindowProc == ownWndProc) << "the inner edit's window procedure is its own again";
    EXPECT_TRUE(edit->Deactivate());
    // The typed text has become the edit value by the time Deactivate has returned.
    EXPECT_EQ(VarToStr(edit->GetEditValue()), "z"_cp);
}

TEST_F(CustomEditKeysTest, ActivateByMouseTurnsAQuickSecondClickIntoADoubleClick)
{
    struct Case
    {
        const char* Name;
        DWORD Wait;
        int DoubleClicks;
    };
    const Case cases[] = {
        {"second click at once", 0, 1},
        {"second click after the double-click time", GetDoubleClickTime() + 1, 0},
    };
    for (const Case& c : cases) {
        TTestEdit* edit = AddInplaceEdit();
        int doubleClicks = 0;
        edit->OnDblClick = [&](TObject*) { ++doubleClicks; };
        TcxCustomEditData* data = nullptr;
        // Activation takes the point in the parent's coordinates: with the editor at 20, 120 this
        // is 30, 125.
        const TPoint inParent = Point(edit->GetLeft() + 10, edit->GetTop() + 5);
        edit->ActivateByMouse(TShiftState{ssLeft}, inParent.X, inParent.Y, data);
        test_driver::PumpUntilIdle();
        // The activating click has started the timer that decides whether the next click counts as
        // a double one.
        EXPECT_TRUE(edit->GetDblClickTimer()->GetEnabled()) << c.Name;
        test_driver::AdvanceClock(c.Wait);
        // Advancing the clock only makes the timer due; pumping lets it fire before the second
        // click arrives.
        test_driver::PumpUntilIdle();
        form_test_driver::Click(edit);
        EXPECT_EQ(doubleClicks, c.DoubleClicks) << c.Name;
        // Off in both cases: the second click has used it up, or it has already expired.
        EXPECT_FALSE(edit->GetDblClickTimer()->GetEnabled()) << c.Name;
        // The next case puts its editor in the same place, and this one's handler refers to a
        // counter that ends with the loop pass.
        delete edit;
    }
}

TEST_F(CustomEditKeysTest, DeactivateWithARejectedValueRaisesAndKeepsTheEditor)
{
    TTestEdit* edit = AddInplaceEdit();
    // Rejects whatever is entered, so leaving the editor cannot succeed.
    edit->GetProperties()->OnValidate = [](TObject*, Variant&, TCaption& text, bool& error) {
        error = true;
        text = "Bad";
    };
    TcxCustomEditData* data = nullptr;
    edit->ActivateByKey('q', data);
    test_driver::PumpUntilIdle();
    EXPECT_THROW(edit->Deactivate(), EcxEditValidationError);
    // The exception leaves the editor focused with the typed text still in it, so the user can
    // correct the value.
    EXPECT_TRUE(edit->IsFocused());
    EXPECT_EQ(edit->GetDisplayValue(), "q"_cp);
}

TEST_F(CustomEditKeysTest, AutoSizeKeepsTheSidesThatTheAlignmentGives)
{
    auto* panel = new TCustomPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(200, 20, 150, 90);
    TTestEdit* edit = AddEdit(0, 0);
    edit->SetParent(panel);
    // Turned off first so that the bounds set below are kept; turning it on later is then the only
    // thing that could change the size.
    edit->SetAutoSize(false);
    edit->SetBounds(0, 0, 60, 70);
    edit->SetAlign(alClient);
    test_driver::PumpUntilIdle();
    const TRect aligned = edit->GetBoundsRect();

    edit->SetAutoSize(true);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(edit->GetBoundsRect(), aligned) << "alClient gives both sides";

    edit->SetAlign(alNone);
    // Without alignment the same start size of 60 by 70 shows the difference: the width stays and
    // the height is replaced by a measured one.
    edit->SetBounds(0, 0, 60, 70);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(edit->GetWidth(), 60) << "the width is the user's without a buttons-only view";
    EXPECT_NE(edit->TControl::GetHeight(), 70) << "the height is measured";
}

TEST_F(CustomEditKeysTest, PressingAnEditButtonClicksItAndADoubleClickClicksItTwice)
{
    Edit->GetProperties()->GetButtons()->Add()->SetKind(bkEllipsis);
    Edit->SetAutoSize(false);
    Edit->SetBounds(20, 20, 160, 22);
    // The button's bounds are read from the view info next, so the new size has to be laid out
    // first.
    test_driver::PumpUntilIdle();
    const TRect button = Edit->GetEditViewInfo()->ButtonsInfo.at(0)->Bounds;
    const TPoint centre = Point((button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2);
    EXPECT_EQ(Edit->GetButtonIndexAt(centre), 0);

    test_driver::Click(form_test_driver::ScreenPointOf(Edit, centre));
    EXPECT_EQ(ButtonClicks, std::vector<Integer>{0});
    // Lets the double-click time pass, so the single click above does not pair up with the first
    // press of the double click.
    test_driver::AdvanceClock(GetDoubleClickTime() + 1);
    ButtonClicks.clear();
    test_driver::DoubleClick(form_test_driver::ScreenPointOf(Edit, centre));
    // Each press of the double click counts as a click on button 0, so a user clicking fast loses
    // none.
    EXPECT_EQ(ButtonClicks, (std::vector<Integer>{0, 0}));
}
