/*
 * Types, clicks and sends dialog messages to edits, buttons, check boxes, radio buttons, group
 * boxes and labels, then checks their properties and events. The controls stand on the root of the
 * base fixture, mostly made through Add, which gives them their parent at once. Tests that need
 * another parent, or settings made before there is one, build the control by hand. After simulated
 * typing or clicks the tests pump until idle before they look at the result, and some also ask the
 * native window for its check state, so that control and window are seen to agree.
 */
#include "tests/platform/forms/std_controls_test_support.h"

#include "platform/forms/std_buttons.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/forms/std_edit.h"
#include "platform/forms/std_label.h"
#include "platform/user/button_control.h"
#include "platform/user/virtual_keys.h"

namespace
{
class StdTextButtons : public StdControlsRootTest
{
protected:
    // The root is both owner and parent of the new control, so a test need not free it. T must be
    // constructible from its owner alone.
    template <class T>
    T* Add(const TRect& bounds)
    {
        auto* control = new T(FRoot);
        control->SetParent(FRoot);
        control->SetBoundsRect(bounds);
        return control;
    }
};

TEST_F(StdTextButtons, TypingIntoAnEditChangesTextAndRaisesOnChangeEachTime)
{
    auto* edit = Add<TEdit>({10, 10, 130, 31});
    int changes = 0;
    edit->OnChange = TNotifyEvent([&changes](TObject*) { ++changes; });
    edit->SetFocus();
    test_driver::TypeText("abc");
    test_driver::PumpUntilIdle();
    EXPECT_EQ(edit->GetText(), "abc");
    // One change for each typed letter, not one for the whole text.
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(edit->GetModified());
    EXPECT_TRUE(edit->CanUndo());
    // A single Undo takes back all three letters.
    edit->Undo();
    EXPECT_EQ(edit->GetText(), "");
}

TEST_F(StdTextButtons, SettingsMadeBeforeTheWindowExistsReachIt)
{
    // Add is not used here because it sets the parent first; these settings must be kept by the
    // control and handed to the window once that is created.
    auto* edit = new TEdit(FRoot);
    edit->SetMaxLength(4);
    edit->SetCharCase(ecUpperCase);
    edit->SetReadOnly(false);
    edit->SetParent(FRoot);
    edit->SetFocus();
    test_driver::TypeText("abcdef");
    test_driver::PumpUntilIdle();
    // Six letters were typed: the limit of 4 drops "ef" and the character case turns the rest into
    // capitals.
    EXPECT_EQ(edit->GetText(), "ABCD");

    edit->SetReadOnly(true);
    test_driver::TypeText("x");
    test_driver::PumpUntilIdle();
    EXPECT_EQ(edit->GetText(), "ABCD");
}

TEST_F(StdTextButtons, SelectionPropertiesReadAndReplaceTheSelectedText)
{
    auto* edit = Add<TEdit>({10, 10, 130, 31});
    edit->SetText("hello world");
    // Positions count from 0, so 6 is the "w" of "world" and the 5 characters from there reach the
    // end of the text.
    edit->SetSelStart(6);
    edit->SetSelLength(5);
    EXPECT_EQ(edit->GetSelStart(), 6);
    EXPECT_EQ(edit->GetSelLength(), 5);
    EXPECT_EQ(edit->GetSelText(), "world");
    edit->SetSelText("there");
    EXPECT_EQ(edit->GetText(), "hello there");
    // The caret sits after the inserted text with nothing selected.
    EXPECT_EQ(edit->GetSelStart(), 11);
    // The caret position 11 checked before this is 6, the old start, plus the 5 letters of
    // "there".
    EXPECT_EQ(edit->GetSelLength(), 0);
    edit->SelectAll();
    EXPECT_EQ(edit->GetSelLength(), 11);
}

TEST_F(StdTextButtons, ModifiedSurvivesARecreatedWindowAndPasswordMasking)
{
    auto* edit = Add<TEdit>({10, 10, 130, 31});
    edit->SetFocus();
    test_driver::TypeText("secret");
    test_driver::PumpUntilIdle();
    edit->SetPasswordChar('*');  // recreates the window
    // The new window starts unmodified and empty, so the control has to carry both flag and text
    // across. The text comes back as typed, not as mask characters.
    EXPECT_TRUE(edit->GetModified());
    EXPECT_EQ(edit->GetText(), "secret");
    edit->SetModified(false);
    EXPECT_FALSE(edit->GetModified());
}

TEST_F(StdTextButtons, ClickingAButtonRaisesOnClickAndDialogKeysFollowDefaultAndCancel)
{
    auto* button = Add<TButton>({10, 10, 85, 35});
    int clicks = 0;
    button->OnClick = TNotifyEvent([&clicks](TObject*) { ++clicks; });
    test_driver::Click(button->GetHandle());
    test_driver::PumpUntilIdle();
    EXPECT_EQ(clicks, 1);

    struct Case
    {
        bool Default;
        bool Cancel;
        Word Key;
        bool Clicks;
    };
    // Return clicks only a default button and Escape only a cancel button; the last two rows cross
    // key and property to show that neither stands in for the other.
    const Case cases[] = {
        {true, false, VK_RETURN, true},  {false, false, VK_RETURN, false}, {false, true, VK_ESCAPE, true},
        {true, false, VK_ESCAPE, false}, {false, true, VK_RETURN, false},
    };
    for (const Case& c : cases) {
        button->SetDefault(c.Default);
        button->SetCancel(c.Cancel);
        // The button and its counter are shared by the cases, so the count starts again at each
        // one.
        clicks = 0;
        const LRESULT handled = button->Perform(CM_DIALOGKEY, c.Key, 0);
        EXPECT_EQ(clicks, c.Clicks ? 1 : 0) << c.Key << " default " << c.Default << " cancel " << c.Cancel;
        // A result other than 0 says the key was used; a button that does not click must answer 0.
        EXPECT_EQ(handled != 0, c.Clicks);
    }
}

TEST_F(StdTextButtons, CheckBoxCyclesThroughItsStatesOnClicks)
{
    struct Case
    {
        bool AllowGrayed;
        std::vector<TCheckBoxState> States;  // after each click
    };
    // A new box is unchecked. Without the grayed state it alternates between two states; with it
    // the order is grayed, checked, unchecked, so three clicks come back to the start.
    const Case cases[] = {
        {false, {cbChecked, cbUnchecked, cbChecked}},
        {true, {cbGrayed, cbChecked, cbUnchecked}},
    };
    for (const Case& c : cases) {
        auto* box = Add<TCheckBox>({10, 10, 110, 27});
        box->SetAllowGrayed(c.AllowGrayed);
        int clicks = 0;
        box->OnClick = TNotifyEvent([&clicks](TObject*) { ++clicks; });
        for (std::size_t i = 0; i < c.States.size(); ++i) {
            test_driver::Click(box->GetHandle());
            test_driver::PumpUntilIdle();
            EXPECT_EQ(box->GetState(), c.States[i]) << "grayed allowed " << c.AllowGrayed << " click " << i;
            // BM_GETCHECK answers 0 for unchecked, 1 for checked and 2 for the indeterminate
            // state, which is cbGrayed here.
            const WPARAM expected = c.States[i] == cbChecked ? 1 : c.States[i] == cbGrayed ? 2 : 0;
            EXPECT_EQ(WPARAM(SendMessage(box->GetHandle(), BM_GETCHECK, 0, 0)), expected);
        }
        EXPECT_EQ(clicks, int(c.States.size()));
        // The next case puts its box in the same place, and the handler refers to this round's
        // counter, so the box goes before either matters.
        delete box;
    }
}

TEST_F(StdTextButtons, CheckedFromCodeRaisesOnClickOnlyOnAChange)
{
    auto* box = Add<TCheckBox>({10, 10, 110, 27});
    int clicks = 0;
    box->OnClick = TNotifyEvent([&clicks](TObject*) { ++clicks; });
    box->SetChecked(true);
    box->SetChecked(true);
    // The first call turns the box from unchecked to checked and raises the event; the second
    // changes nothing and stays silent.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(SendMessage(box->GetHandle(), BM_GETCHECK, 0, 0), LRESULT(BST_CHECKED));
}

TEST_F(StdTextButtons, CheckingARadioButtonUnchecksItsSiblingsOnly)
{
    auto* group = Add<TGroupBox>({0, 0, 200, 120});
    auto* other = Add<TRadioButton>({210, 10, 300, 27});
    // Checked before the others are touched, so that a wrong uncheck across parents would show at
    // the end.
    other->SetChecked(true);
    std::vector<TRadioButton*> radios;
    for (int i = 0; i < 3; ++i) {
        // Built by hand because the parent has to be the group box; Add would put the buttons on
        // the root, together with the outside one.
        auto* radio = new TRadioButton(FRoot);
        radio->SetParent(group);
        radio->SetBounds(8, 20 + 20 * i, 100, 17);
        radios.push_back(radio);
    }
    radios[0]->SetChecked(true);
    test_driver::Click(radios[2]->GetHandle());
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(radios[0]->GetChecked());
    EXPECT_FALSE(radios[1]->GetChecked());
    EXPECT_TRUE(radios[2]->GetChecked());
    EXPECT_EQ(SendMessage(radios[0]->GetHandle(), BM_GETCHECK, 0, 0), LRESULT(BST_UNCHECKED));
    // A radio button under another parent belongs to another group.
    EXPECT_TRUE(other->GetChecked());
}

// Alt with the marked letter of a caption, as the form hands it round (CM_DIALOGCHAR from the
// root), Cyrillic letters in either case included: the push button clicks, the check box toggles
// and takes the focus, the radio button is checked.
TEST_F(StdTextButtons, TheMarkedLetterOfACaptionPressesTheButton)
{
    auto* button = Add<TButton>({10, 10, 85, 35});
    button->SetText("&Печать"_cp);
    auto* box = Add<TCheckBox>({10, 40, 110, 57});
    box->SetText("&Учитывать регистр"_cp);
    auto* all = Add<TRadioButton>({10, 60, 110, 77});
    all->SetText("&Все"_cp);
    all->SetChecked(true);
    auto* numbers = Add<TRadioButton>({10, 80, 110, 97});
    numbers->SetText("&Номера"_cp);
    int clicks = 0;
    button->OnClick = TNotifyEvent([&clicks](TObject*) { ++clicks; });
    const auto press = [this](const AnsiString& letter) {
        // The Cyrillic letters lie above 127 in a single-byte code page. Without the cast to Byte
        // a signed char would be negative and widen into a huge WPARAM.
        return FRoot->Perform(CM_DIALOGCHAR, WPARAM(Byte(letter[0])), 0);
    };
    // A result of 1 means that some control took the letter. The caption marks a capital and the
    // key is a small letter, so the match ignores case.
    EXPECT_EQ(press("п"_cp), 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(press("У"_cp), 1);
    EXPECT_TRUE(box->GetChecked());
    EXPECT_TRUE(box->Focused());
    EXPECT_EQ(press("н"_cp), 1);
    EXPECT_TRUE(numbers->GetChecked());
    // Checking one radio button through its letter unchecks its sibling, just as a click does.
    EXPECT_FALSE(all->GetChecked());
    EXPECT_EQ(press("ж"_cp), 0) << "no caption marks it";
    button->SetEnabled(false);
    EXPECT_EQ(press("п"_cp), 0) << "a disabled button is passed over";
    EXPECT_EQ(clicks, 1);
}

TEST_F(StdTextButtons, GroupBoxPlacesChildrenBelowItsCaption)
{
    auto* group = Add<TGroupBox>({0, 0, 200, 120});
    group->SetText("Group");
    auto* child = new TEdit(FRoot);
    child->SetParent(group);
    child->SetAlign(alTop);
    // The child is aligned to the top, so its offsets come from the room the group box keeps:
    // above 0 for the caption and at the left for the frame.
    EXPECT_GT(child->GetTop(), 0);
    EXPECT_GT(child->GetLeft(), 0);
}

// A group box is no panel: it shows the colour of the form it stands on, and so do the check
// boxes in it, unless it is given a colour of its own.
TEST_F(StdTextButtons, GroupBoxTakesItsParentsColourUnlessGivenOne)
{
    constexpr TColor kDialogColour = 0xFFDBBF;
    FRoot->SetColor(kDialogColour);
    auto* group = Add<TGroupBox>({0, 0, 200, 120});
    auto* box = new TCheckBox(FRoot);
    box->SetParent(group);
    EXPECT_TRUE(group->GetParentColor());
    // The colour passes down two levels, from the root to the group box and from there to the
    // check box.
    EXPECT_EQ(group->GetColor(), kDialogColour);
    EXPECT_EQ(box->GetColor(), kDialogColour);
    group->SetColor(clBtnFace);
    EXPECT_EQ(box->GetColor(), clBtnFace);
    // Once the group box has its own colour it no longer follows the root.
    FRoot->SetColor(clWhite);
    EXPECT_EQ(group->GetColor(), clBtnFace);
}

TEST_F(StdTextButtons, AutoSizedLabelFitsItsTextAndItsAcceleratorFocusesTheControl)
{
    auto* label = Add<TLabel>({10, 10, 75, 27});
    label->SetText("&Name of the organisation");
    // Widths depend on the font, so the test compares two captions instead of expecting a number.
    const Integer longWidth = label->GetWidth();
    label->SetText("&Name");
    EXPECT_LT(label->GetWidth(), longWidth);
    EXPECT_GT(label->GetHeight(), 0);

    auto* edit = Add<TEdit>({10, 40, 130, 61});
    label->SetFocusControl(edit);
    EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'n', 0), 1);
    EXPECT_TRUE(edit->Focused());
    // An unmarked letter is answered with 0, which leaves it free for other controls.
    EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'x', 0), 0);
    // Freeing the focus control clears the link.
    delete edit;
    EXPECT_EQ(label->GetFocusControl(), nullptr);
    // With the link cleared the marked letter has nothing to focus and counts as unused.
    EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'n', 0), 0);
}
}  // namespace
