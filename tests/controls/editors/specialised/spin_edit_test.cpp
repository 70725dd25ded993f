/*
 * Runs a spin editor on a real form and checks what the user would get from it: the value, the
 * text, the state of the buttons and the area due for repainting. Input goes in as mouse events,
 * key presses or window messages. A test then pumps the message queue until it is idle, so that
 * posted input, focus changes and paints are done before it reads a result. Time moves by an
 * explicit clock advance, which lets the repeat of a held button be checked to the millisecond.
 * Button positions come from the editor's view info, so the form has to be shown before a test
 * aims at one.
 */
#include "controls/editors/specialised/spin_edit.h"

#include "controls/editors/edit_buttons.h"
#include "controls/editors/edit_view_info.h"
#include "platform/forms/form_test_driver.h"
#include "platform/user/caret.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <cmath>

using enum TcxSpinEditValueType;

namespace
{

class SpinEditTest : public SpecialisedFormTest
{
protected:
    // The form is passed as owner and set as parent, and no test deletes the editor. It has no
    // window on screen until ShowForm, so a test can still change settings before the first
    // layout.
    TcxSpinEdit* MakeSpin(int left, int top, int width = 120, int height = 21)
    {
        auto* spin = new TcxSpinEdit(Form);
        spin->SetParent(Form);
        spin->SetBounds(left, top, width, height);
        return spin;
    }
    // Button bounds are relative to the editor while the mouse events take screen points, hence
    // the conversion through the editor's handle. The bounds come from the current layout, so the
    // tests ask for them after ShowForm.
    static TPoint ButtonCentre(TcxSpinEdit* spin, int index)
    {
        const TRect b = spin->GetEditViewInfo()->Button(index).Bounds;
        return test_driver::ScreenPointOf(spin->GetHandle(), {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2});
    }
};

TEST_F(SpinEditTest, AFreshEditorIsIntegerZero)
{
    TcxSpinEdit* spin = MakeSpin(10, 10);
    ShowForm();
    EXPECT_EQ(spin->GetProperties()->GetValueType(), vtInt);
    EXPECT_EQ(VarType(spin->GetValue()), varInteger);
    EXPECT_EQ(spin->GetValue().AsDouble(), 0);
    EXPECT_EQ(spin->GetText(), "0");
}

TEST_F(SpinEditTest, AHeldButtonStepsAtOnceAfter400AndEvery100AndPausesOffIt)
{
    TcxSpinEdit* spin = MakeSpin(10, 10);
    ShowForm();
    spin->SetFocus();
    test_driver::PumpUntilIdle();
    // Taken once, because the same point serves for the press, the return to the button and the
    // release.
    const TPoint up = ButtonCentre(spin, skUp);
    PostNativeMouse(NativeMouseAction::Press, up);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(spin->GetValue().AsDouble(), 1) << "at once";
    EXPECT_TRUE(spin->IsSpinTimerRunning());
    // 399 ms and then 1 ms bracket the first delay: a repeat that came early would show 2 at the
    // first check, a late one would still show 1 at the second.
    test_driver::AdvanceClock(399);
    EXPECT_EQ(spin->GetValue().AsDouble(), 1);
    test_driver::AdvanceClock(1);
    EXPECT_EQ(spin->GetValue().AsDouble(), 2) << "after 400 ms";
    test_driver::AdvanceClock(100);
    EXPECT_EQ(spin->GetValue().AsDouble(), 3) << "500 ms";
    test_driver::AdvanceClock(100);
    EXPECT_EQ(spin->GetValue().AsDouble(), 4) << "600 ms";

    // Off the button the repeat pauses without stopping.
    PostNativeMouse(NativeMouseAction::Move, test_driver::ScreenPointOf(spin->GetHandle(), {5, 5}));
    test_driver::PumpUntilIdle();
    // Three beats' worth of time. A repeat that went on while the mouse was away would have
    // reached 7 instead of staying at 4.
    test_driver::AdvanceClock(300);
    EXPECT_EQ(spin->GetValue().AsDouble(), 4);
    EXPECT_TRUE(spin->IsSpinTimerRunning());

    // Back on it the repeat resumes on its 100 ms beat, without a step of its own.
    PostNativeMouse(NativeMouseAction::Move, up);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(spin->GetValue().AsDouble(), 4) << "coming back";
    // The count goes on from 4: one beat gives 5 and the next 6. Resuming costs neither a new 400
    // ms delay nor an extra step on entering the button.
    test_driver::AdvanceClock(100);
    EXPECT_EQ(spin->GetValue().AsDouble(), 5) << "the next beat";
    test_driver::AdvanceClock(100);
    EXPECT_EQ(spin->GetValue().AsDouble(), 6);

    PostNativeMouse(NativeMouseAction::Release, up);
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(spin->IsSpinTimerRunning());
    // Longer than the first delay and a beat together, so a timer left running after the release
    // would have moved the value on from 6.
    test_driver::AdvanceClock(500);
    EXPECT_EQ(spin->GetValue().AsDouble(), 6);
}

TEST_F(SpinEditTest, SettingsChangedAfterCreationReachTheEditor)
{
    TcxSpinEdit* spin = MakeSpin(10, 10);
    ShowForm();
    ASSERT_EQ(spin->GetEditViewInfo()->ButtonCount(), 2);
    // The fast pair joins the up and down buttons, so the count goes from 2 to 4. The pump comes
    // first because the new layout is read from the view info.
    spin->GetProperties()->GetSpinButtons()->SetShowFastButtons(true);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(spin->GetEditViewInfo()->ButtonCount(), 4);
    // There is no pump between this and the check: the setter itself has to carry the mask through
    // to the editor's mode.
    spin->GetProperties()->SetEditMask("000;1;0");
    EXPECT_EQ(spin->GetMode()->EditMask(), "000;1;0");
}

// The window's own input-method settings are kept and handed on to the inner edit.
TEST_F(SpinEditTest, TheWindowsInputMethodSettingsReachTheInnerEdit)
{
    // The form is not shown in this test, so the settings have to reach the inner edit without the
    // editor ever having been displayed.
    TcxSpinEdit* spin = MakeSpin(10, 10);
    spin->SetImeMode(imOpen);
    spin->SetImeName("Russian");
    EXPECT_EQ(spin->GetImeMode(), imOpen);
    IcxInnerTextEdit* inner = spin->GetInnerTextEdit();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetImeMode(), imOpen);
    EXPECT_EQ(inner->GetImeName(), "Russian");
}

TEST_F(SpinEditTest, KeysSpinAndTheCharacterFilterFollowsTheSettings)
{
    TcxSpinEdit* spin = MakeSpin(10, 10);
    ShowForm();
    spin->SetFocus();
    test_driver::PumpUntilIdle();
    struct Step
    {
        WORD Key;
        unsigned Modifiers;
        double After;
    };
    // The steps build on each other, starting from 0: Up gives 1, Page Up adds ten to make 11,
    // Down gives 10 and Page Down takes ten off to reach 0. Changing one row shifts the expected
    // value of those after it.
    const Step steps[] = {{VK_UP, 0, 1}, {VK_PRIOR, 0, 11}, {VK_DOWN, 0, 10}, {VK_NEXT, 0, 0}};
    for (const Step& s : steps) {
        test_driver::PressKey(s.Key, s.Modifiers);
        EXPECT_EQ(spin->GetValue().AsDouble(), s.After) << s.Key;
    }
    EXPECT_EQ(spin->GetPressedSpinButton(), 0) << "the key's release ends the key spin";

    // From here a plain arrow leaves the value at 0 and the same key with Ctrl takes it to 1.
    spin->GetProperties()->SetUseCtrlIncrement(true);
    test_driver::PressKey(VK_UP);
    EXPECT_EQ(spin->GetValue().AsDouble(), 0) << "without Ctrl Up does not spin";
    test_driver::PressKey(VK_UP, test_driver::kCtrl);
    EXPECT_EQ(spin->GetValue().AsDouble(), 1);

    // With everything selected, the 4 replaces the old text. The x is dropped without ending the
    // input, so the 2 still lands behind the 4.
    spin->SelectAll();
    test_driver::TypeText("4x2");
    EXPECT_EQ(spin->GetText(), "42") << "a letter is refused";
    EXPECT_EQ(spin->GetValue().AsDouble(), 42);

    // CanEdit closes the keyboard's way into the text but not the stepping. With 42 selected, an
    // accepted 7 would have replaced it; the Ctrl+Down afterwards still takes 42 to 41.
    spin->GetProperties()->SetCanEdit(false);
    spin->SelectAll();
    test_driver::TypeText("7");
    EXPECT_EQ(spin->GetText(), "42") << "nothing is typed without CanEdit";
    test_driver::PressKey(VK_DOWN, test_driver::kCtrl);
    EXPECT_EQ(spin->GetValue().AsDouble(), 41) << "but it still spins";
}

TEST_F(SpinEditTest, BoundsAndValuesBeyondTheValueTypeAreClampedIntoIt)
{
    TcxSpinEdit* spin = MakeSpin(10, 10);
    ShowForm();
    spin->SetFocus();
    test_driver::PumpUntilIdle();
    // Neither maximum fits the integer value type: 1e10 is beyond 32 bits and NaN is no number at
    // all. In C++ converting such a double straight to int is undefined, so the bound has to be
    // brought into range before the step uses it. In both rounds 0 steps to 1 and nothing is
    // thrown.
    for (const double max : {1e10, std::nan("")}) {
        spin->GetProperties()->SetMinValue(-5);
        spin->GetProperties()->SetMaxValue(max);
        spin->SetValue(Variant(0));
        EXPECT_NO_THROW(test_driver::PressKey(VK_UP)) << max;
        EXPECT_EQ(spin->GetValue().AsDouble(), 1) << max;
        EXPECT_EQ(spin->GetText(), "1") << max;
    }
    // With both bounds at 0 the value is not held at 0: the next step reaches 2, and the cases
    // below run out to the limits of the value type. The pair thus takes the earlier limits off
    // again.
    spin->GetProperties()->SetMinValue(0);
    spin->GetProperties()->SetMaxValue(0);

    // The value is still 1 from the last round of the loop, so a step of one gives 2. Any
    // arithmetic with NaN would have given NaN.
    spin->GetProperties()->SetIncrement(std::nan(""));
    test_driver::PressKey(VK_UP);
    EXPECT_EQ(spin->GetValue().AsDouble(), 2) << "an increment that is no number steps by one";
    spin->GetProperties()->SetIncrement(1);

    struct Case
    {
        Int64 Value;
        const char* Text;
    };
    // Ten thousand million either way lies outside 32 bits and ends at the nearest limit,
    // 2147483647 or -2147483648. Mere truncation to the low 32 bits would give an unrelated number
    // instead.
    for (const Case& c : {Case{7, "7"}, Case{10'000'000'000, "2147483647"}, Case{-10'000'000'000, "-2147483648"}}) {
        spin->SetValue(Variant(c.Value));
        EXPECT_EQ(spin->GetText(), c.Text) << c.Value;
    }
}

TEST_F(SpinEditTest, ValidationClampsATypedValueOrRefusesItAsOutOfBounds)
{
    TcxSpinEdit* spin = MakeSpin(10, 10);
    // Exists to take the focus, since leaving the first editor is what makes it validate what was
    // typed.
    TcxSpinEdit* other = MakeSpin(10, 40);
    TcxSpinEditProperties* properties = spin->GetProperties();
    properties->SetMinValue(0);
    properties->SetMaxValue(10);
    ShowForm();
    struct Case
    {
        const char* Typed;
        bool ExceptionOnInvalidInput;
        bool Error;
        AnsiString ErrorText;
        const char* Shown;
    };
    // With bounds 0 to 10 and the flag off, an outside value moves to the nearer bound without an
    // error: 25 becomes 10 and -3 becomes 0. With the flag on, 25 is reported and stays as typed,
    // while 7 passes in both modes.
    const Case cases[] = {
        {"7", false, false, "", "7"},
        {"25", false, false, "", "10"},
        {"-3", false, false, "", "0"},
        {"", false, false, "", "0"},  // nothing typed is 0 clamped
        {"25", true, true, "Значение вне допустимых пределов"_cp, "25"},
        {"7", true, false, "", "7"},
    };
    for (const Case& c : cases) {
        properties->SetExceptionOnInvalidInput(c.ExceptionOnInvalidInput);
        spin->SetFocus();
        test_driver::PumpUntilIdle();
        // Selecting and deleting first empties the field. Without it the row that types nothing
        // would validate the text left by the row before.
        spin->SelectAll();
        test_driver::PressKey(VK_BACK);
        test_driver::TypeText(c.Typed);
        // Goes in holding the typed text and comes back holding the text to show. The error flag
        // and message are made anew for each case, so one refusal can't leak into the next.
        Variant display = Variant(spin->GetText());
        TCaption errorText;
        bool error = false;
        properties->ValidateDisplayValue(display, errorText, error, spin);
        EXPECT_EQ(error, c.Error) << c.Typed;
        EXPECT_EQ(errorText, c.ErrorText) << c.Typed;
        EXPECT_EQ(VarToStr(display), c.Shown) << c.Typed;
        spin->SetText("5");  // leave a valid text behind for the next case
        other->SetFocus();
        test_driver::PumpUntilIdle();
    }

    // Leaving the field after typing past the maximum clamps the text and the value.
    properties->SetExceptionOnInvalidInput(false);
    // This time the real focus change does the validating, not a direct call. The flag is off
    // again because the last case left it on, and with it 99 would count as an error instead of
    // becoming 10.
    spin->SetFocus();
    test_driver::PumpUntilIdle();
    spin->SelectAll();
    test_driver::TypeText("99");
    other->SetFocus();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(spin->GetText(), "10");
    EXPECT_EQ(spin->GetValue().AsDouble(), 10);
}

TEST_F(SpinEditTest, LayoutsPlaceTheButtonsInTheirOrder)
{
    TcxSpinEdit* spin = MakeSpin(10, 10, 160, 21);
    spin->GetProperties()->GetSpinButtons()->SetShowFastButtons(true);
    spin->GetProperties()->GetSpinButtons()->SetPosition(sbpHorzLeftRight);
    ShowForm();
    TcxCustomEditViewInfo* info = spin->GetEditViewInfo();
    ASSERT_EQ(info->ButtonCount(), 4);
    // Reads the bounds anew at each call, by button kind rather than by place on screen, which is
    // what lets the comparisons below prove the order.
    const auto left = [&](int i) { return info->Button(i).Bounds.Left; };
    EXPECT_LT(left(skFastDown), left(skDown)) << "fast down, down, text, up, fast up";
    // ClientRect is the text area between the two groups. The down button starts left of it, and
    // the up button starts at or after its right edge.
    EXPECT_LT(left(skDown), info->ClientRect.Left);
    EXPECT_GE(left(skUp), info->ClientRect.Right);
    EXPECT_LT(left(skUp), left(skFastUp));
    const int hw = info->Button(skUp).Bounds.Width();
    const int fw = info->Button(skFastUp).Bounds.Width();
    // A fast button is one and a half times as wide as a plain one, rounded up. An arrow size of
    // 3, for example, gives a plain width of 4 * 3 - 3 = 9 and a fast width of 14, from 13.5.
    EXPECT_EQ(fw, int(std::ceil(1.5 * hw)));
    EXPECT_EQ(hw, 4 * static_cast<TcxSpinEditViewInfo*>(info)->ArrowSize - 3);

    // Hiding the buttons empties the collection in the properties, so key stepping must not depend
    // on a button being there.
    spin->GetProperties()->GetSpinButtons()->SetVisible(false);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(spin->GetProperties()->GetButtons()->Count(), 0);
    spin->SetFocus();
    test_driver::PressKey(VK_UP);
    EXPECT_EQ(spin->GetValue().AsDouble(), 1) << "no buttons, keys still spin";
}

// Counts the refreshes that worked the view out, not those left to the next paint.
class TCountingSpinEdit : public TcxSpinEdit
{
public:
    using TcxSpinEdit::TcxSpinEdit;
    // The test sets this back to 0 once the form is shown and focused, as those steps may refresh
    // the view too.
    int Worked = 0;
    bool RefreshContainer(const TPoint& p, Integer button, TShiftState shift, bool isMouseEvent) override
    {
        // The base runs first because the pending flag tells only afterwards whether the work was
        // done now or put off. Without a window handle there is no paint to wait for, so such
        // calls are not counted.
        const bool result = TcxSpinEdit::RefreshContainer(p, button, shift, isMouseEvent);
        if (HandleAllocated() && !IsRefreshPending())
            ++Worked;
        return result;
    }
};

TEST_F(SpinEditTest, AKeyStepWorksTheViewOutAtMostOnceAndThePaintShowsIt)
{
    auto* spin = new TCountingSpinEdit(Form);
    spin->SetParent(Form);
    spin->SetBounds(10, 10, 120, 21);
    ShowForm();
    spin->SetFocus();
    test_driver::PumpUntilIdle();
    // The messages sent further down go to the inner edit's window, not the editor's.
    const HWND inner = spin->GetInnerEdit()->InnerControlObject()->GetHandle();
    const auto upState = [&] { return spin->GetEditViewInfo()->Button(skUp).Data.State; };

    spin->Worked = 0;
    for (int i = 0; i < 3; ++i) {
        test_driver::PressKey(VK_UP);
        test_driver::PumpUntilIdle();
    }
    EXPECT_EQ(spin->GetValue().AsDouble(), 3);
    // Three steps with one refresh each at most. If the press, the new text and the release each
    // worked the view out, the count could reach 9.
    EXPECT_LE(spin->Worked, 3) << "at most one refresh a step: press, new text and release together";
    EXPECT_FALSE(spin->IsRefreshPending());
    EXPECT_EQ(upState(), ebsNormal);
    EXPECT_EQ(spin->GetEditViewInfo()->PressedButton, -1);
    EXPECT_EQ(static_cast<TcxCustomTextEditViewInfo*>(spin->GetEditViewInfo())->TextPart.Text, "3");

    // A held key shows the pressed button at the paint, and its release the normal one.
    SendMessage(inner, WM_KEYDOWN, VK_UP, 0);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(spin->GetText(), "4");
    EXPECT_EQ(upState(), ebsPressed);
    SendMessage(inner, WM_KEYUP, VK_UP, 0);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(upState(), ebsNormal);
    EXPECT_FALSE(spin->IsRefreshPending());
}

// A step changes the text and the value only: the editor's frame and buttons, pressed and
// released again before the paint, are not repainted; only the inner edit shows the new text.
TEST_F(SpinEditTest, AKeyStepLeavesTheFrameAndButtonsUnpainted)
{
    TcxSpinEdit* spin = MakeSpin(10, 10);
    ShowForm();
    spin->SetFocus();
    test_driver::PumpUntilIdle();
    const HWND inner = spin->GetInnerEdit()->InnerControlObject()->GetHandle();
    // SendMessage returns when the message has been handled, and there is no pump between the two,
    // so the button is pressed and released before a paint can show it.
    SendMessage(inner, WM_KEYDOWN, VK_UP, 0);
    SendMessage(inner, WM_KEYUP, VK_UP, 0);
    TRect update;
    // Has to be read before the pump, because painting clears the update region. FALSE leaves the
    // background unerased, so the query itself draws nothing.
    ASSERT_TRUE(GetUpdateRect(spin->GetHandle(), &update, FALSE)) << "the step still brings a paint";
    const TRect covered = spin->GetInnerEdit()->InnerControlObject()->GetBoundsRect();
    EXPECT_TRUE(update.Left >= covered.Left && update.Top >= covered.Top && update.Right <= covered.Right &&
                update.Bottom <= covered.Bottom)
        << "only the area the inner edit covers is due";
    test_driver::PumpUntilIdle();
    EXPECT_EQ(spin->GetText(), "1");
    EXPECT_FALSE(spin->IsRefreshPending());
    EXPECT_EQ(spin->GetEditViewInfo()->Button(skUp).Data.State, ebsNormal);
}

// What a handler changes in the middle of a key step is worked out by the step's paint, though
// the step itself changes nothing of the view but the text: the frame and buttons take the colour.
TEST_F(SpinEditTest, AKeyStepShowsWhatItsChangeHandlerAltered)
{
    TcxSpinEdit* spin = MakeSpin(10, 10);
    ShowForm();
    spin->SetFocus();
    test_driver::PumpUntilIdle();
    // Runs while the step is still writing the new text, so the colour changes in the middle of
    // it. If the step then dropped the refresh because just its text had changed, the old
    // background would remain.
    spin->GetProperties()->OnChange = [&](TObject*) { spin->GetStyle()->SetColor(clYellow); };
    test_driver::PressKey(VK_UP);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(spin->GetText(), "1");
    EXPECT_EQ(spin->GetEditViewInfo()->BackgroundColor, clYellow);
    EXPECT_FALSE(spin->IsRefreshPending());
}

// A step keeps the caret off while it writes the text; the caret comes back at the text's end,
// also when the step stops at a bound and nothing is repainted.
TEST_F(SpinEditTest, TheCaretComesBackAfterEveryStep)
{
    TcxSpinEdit* spin = MakeSpin(10, 10);
    spin->GetProperties()->SetMaxValue(10);
    ShowForm();
    spin->SetFocus();
    test_driver::PumpUntilIdle();
    const HWND inner = spin->GetInnerEdit()->InnerControlObject()->GetHandle();
    // The first Page Up goes from 0 to 10. The second starts at the maximum and changes nothing,
    // yet the caret must be back all the same.
    for (const char* expected : {"10", "10"}) {
        test_driver::PressKey(VK_PRIOR);
        test_driver::PumpUntilIdle();
        EXPECT_EQ(spin->GetText(), expected);
        EXPECT_EQ(CaretOwner(), inner);
        EXPECT_TRUE(IsCaretDrawn());
        // Both rounds show "10", so the end of the text is position 2.
        EXPECT_EQ(spin->GetSelStart(), 2);
    }
}

// Lays out a grid for looking at: a row for each look and a column for each button layout. The
// picture is saved but not compared with anything, so the test fails over it just when saving
// fails.
TEST_F(SpinEditTest, ContactSheet)
{
    Form->SetBounds(0, 0, 520, 300);
    const TcxSpinEditButtonsPosition positions[] = {sbpVert, sbpHorzRight, sbpHorzLeftRight};
    const TcxLookAndFeelKind kinds[] = {lfStandard, lfFlat, lfUltraFlat, lfOffice11};
    TcxSpinEdit* held = nullptr;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            TcxSpinEdit* spin = MakeSpin(8 + col * 126, 8 + row * 30, 118, 21);
            spin->GetStyle()->GetLookAndFeel()->SetKind(kinds[row]);
            // The fourth column wraps round to the first position, as 3 % 3 is 0. It differs from
            // the first column by its fast buttons.
            spin->GetProperties()->GetSpinButtons()->SetPosition(positions[col % 3]);
            spin->GetProperties()->GetSpinButtons()->SetShowFastButtons(col == 3 || (row == 3 && col == 2));
            // The value names the cell: row 2, column 3 shows 23.
            spin->SetValue(Variant(Integer(row * 10 + col)));
            if (row == 1 && col == 1)
                spin->SetEnabled(false);
            if (row == 0 && col == 0)
                held = spin;
        }
    ShowForm();
    // The button stays down across the screenshot so that the picture has a pressed one. It is
    // released afterwards, so no repeat is left running at the end of the test.
    PostNativeMouse(NativeMouseAction::Press, ButtonCentre(held, skUp));
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot(BuildFolderPath("spin_edits.png")));
    PostNativeMouse(NativeMouseAction::Release, ButtonCentre(held, skUp));
    test_driver::PumpUntilIdle();
}

} // namespace
