/*
 * Drives a spin edit through property calls and simulated keys, clicks and messages, then checks
 * the text, the numeric value, the beeps and the order of events. The text is what ties the tests
 * together: values are formatted into it, typing filters what enters it, and stepping reads a
 * number from it and writes one back. The shared fixture logs notifications as letters, so a test
 * that compares the log clears it first. The dialog key test at the end builds its own form with
 * default and cancel buttons.
 */
#include "utilctl/spin_edit.h"

#include "platform/forms/form_test_driver.h"
#include "platform/rtl/format_settings.h"
#include "platform/user/clipboard.h"
#include "platform/user/edit_control.h"
#include "platform/user/sounds.h"
#include "platform/user/system_metrics.h"
#include "platform/forms/std_buttons.h"
#include "tests/utilctl/spin_font_test_support.h"
#include "tests/platform/forms/forms_app_test_support.h"
#include "utilctl/font_combo.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace
{
class SpinEditTest : public SpinAndFontRootTest
{
protected:
    void SetUp() override
    {
        SpinAndFontRootTest::SetUp();
        // FRoot is passed as the owner as well as the parent, so no test deletes FEdit itself.
        FEdit = new TRxSpinEdit(FRoot);
        FEdit->SetParent(FRoot);
        FEdit->SetBounds(10, 10, 100, 21);
        FEdit->OnChange = TNotifyEvent([this](TObject*) { FEvents += 'C'; });
        FEdit->OnTopClick = TNotifyEvent([this](TObject*) { FEvents += 'T'; });
        FEdit->OnBottomClick = TNotifyEvent([this](TObject*) { FEvents += 'B'; });
        // Lets creation and layout messages run out, so that a test starts with an edit at rest.
        test_driver::PumpUntilIdle();
    }
    // Focuses the edit with its text selected, so that typing replaces it.
    void Focus()
    {
        FEdit->SetFocus();
        FEdit->SelectAll();
        test_driver::PumpUntilIdle();
    }

    TRxSpinEdit* FEdit = nullptr;
    // One letter per notification: C for a change, T for a top click, B for a bottom click. The
    // order counts: "CT" means that the change was reported before the click that caused it.
    std::string FEvents;
};

// Works on a copy of the current settings, so nothing changes until the result is handed to a
// FormatSettingsScope.
TFormatSettings WithSeparator(char separator)
{
    TFormatSettings settings = FormatSettings();
    settings.DecimalSeparator = separator;
    return settings;
}
}  // namespace

TEST_F(SpinEditTest, StartsAtZeroWithTheDiagonalButton)
{
    EXPECT_EQ(FEdit->GetText(), "0");
    EXPECT_EQ(FEdit->GetValue(), 0);
    ASSERT_NE(FEdit->GetSpinButton(), nullptr);
    EXPECT_EQ(FEdit->GetUpDown(), nullptr);
    EXPECT_EQ(FEdit->GetSpinButton()->GetFocusControl(), FEdit);
    FEdit->SetName("WidthEdit");  // a name is not a number: it does not become the text
    EXPECT_EQ(FEdit->GetText(), "0");
}

TEST_F(SpinEditTest, ValueIsWrittenByItsKind)
{
    // The expected texts contain a point, so the separator is pinned; otherwise "2.50" would
    // depend on the settings in force.
    const FormatSettingsScope point(WithSeparator('.'));
    struct Case
    {
        TValueType Type;
        Byte Decimal;
        Extended Min, Max, Value;
        const char* Text;
    };
    // Min and Max both zero mean no range: 42 and -7 pass unchanged, while 1 to 10 turns 25 into
    // 10. Integers round halves to even (2.5 gives 2), but the float kind with no decimals rounds
    // 2.5 up to 3. Hexadecimal shows negative numbers as 64-bit two's complement, so -1 takes
    // sixteen digits, and 4294967296 (2 to the 32nd) shows that the upper half is not cut off.
    const Case cases[] = {
        {vtInteger, 2, 0, 0, 42, "42"},
        {vtInteger, 2, 0, 0, -7, "-7"},
        {vtInteger, 2, 0, 0, 2.5, "2"},    // halves to even
        {vtInteger, 2, 0, 0, 3.5, "4"},
        {vtInteger, 2, 1, 10, 25, "10"},   // clamped
        {vtInteger, 2, 1, 10, -3, "1"},
        {vtFloat, 2, 0, 0, 2.5, "2.50"},
        {vtFloat, 0, 0, 0, 2.5, "3"},
        {vtFloat, 3, 0, 0, -0.125, "-0.125"},
        {vtHex, 2, 0, 0, 255, "FF"},
        {vtHex, 2, 0, 0, 0, "0"},
        {vtHex, 2, 0, 0, -1, "FFFFFFFFFFFFFFFF"},
        {vtHex, 2, 0, 0, 4294967296.0, "100000000"},
    };
    for (const Case& c : cases) {
        // One edit serves all the cases, so kind, decimals and limits are replaced before the
        // value that is to be formatted and clamped by them.
        FEdit->SetValueType(c.Type);
        FEdit->SetDecimal(c.Decimal);
        FEdit->SetMinValue(c.Min);
        FEdit->SetMaxValue(c.Max);
        FEdit->SetValue(c.Value);
        EXPECT_EQ(FEdit->GetText(), c.Text) << "value " << double(c.Value) << " kind " << c.Type;
    }
}

TEST_F(SpinEditTest, TextIsReadByItsKindAndFallsBackToMinValue)
{
    struct Case
    {
        TValueType Type;
        Extended Min;
        const char* Text;
        Extended Expected;
    };
    // Unreadable text gives the minimum, which the integer and hexadecimal kinds truncate toward
    // zero: 3.7 becomes 3 and -3.7 becomes -3. The float kind keeps 1.5 whole. A hexadecimal sign
    // applies to the digits after it, so "-1A" is -(16 + 10) = -26, whereas sixteen F digits are
    // the bit pattern of -1. The comma entries rely on the separator already in force, as this
    // test installs no scope.
    const Case cases[] = {
        {vtInteger, 0, "123", 123},
        {vtInteger, 0, "-45", -45},
        {vtInteger, 3.7, "", 3},            // truncated minimum
        {vtInteger, -3.7, "1-2", -3},
        {vtInteger, 0, "5000000000", 5000000000.0},
        {vtFloat, 0, "2,75", 2.75},
        {vtFloat, 0, "1,5E2", 150},
        {vtFloat, 1.5, "1,2,3", 1.5},
        {vtHex, 0, "ff", 255},
        {vtHex, 0, "-1A", -26},
        {vtHex, 0, "+10", 16},
        {vtHex, 9.9, "G", 9},
        {vtHex, 0, "FFFFFFFFFFFFFFFF", -1},
        {vtHex, 2, "10000000000000000", 2},  // seventeen digits cannot be shown
    };
    for (const Case& c : cases) {
        // A change of kind rereads the text, so the last case's entry is first replaced by one
        // that every kind can read. The text under test goes in last, after kind and minimum.
        FEdit->SetText("0");
        FEdit->SetValueType(c.Type);
        FEdit->SetMinValue(c.Min);
        FEdit->SetText(c.Text);
        EXPECT_EQ(FEdit->GetValue(), c.Expected) << "text '" << c.Text << "' kind " << c.Type;
    }
}

TEST_F(SpinEditTest, HexReadsBackWhatItShows)
{
    FEdit->SetValueType(vtHex);
    // Covers both signs, the edges of 32 bits and both ends of the 64-bit range, where a narrower
    // conversion would lose digits or the sign.
    const Int64 values[] = {0, 1, 255, -1, -255, 0x7FFFFFFF, 0x80000000LL, -0x80000000LL, 0x123456789ABCDEFLL,
                            std::numeric_limits<Int64>::max(), std::numeric_limits<Int64>::min()};
    for (Int64 value : values) {
        FEdit->SetValue(Extended(value));
        const AnsiString shown = FEdit->GetText();
        EXPECT_EQ(FEdit->GetValue(), Extended(value)) << "shown " << shown;
        // Stepping works from the value shown, not from the minimum.
        FEdit->SetIncrement(1);
        // Adding one to the largest Int64 would overflow in the expectation itself, so that value
        // is not stepped. Stepping from -1 must give 0, although the text shows sixteen F digits.
        if (value != std::numeric_limits<Int64>::max()) {
            FEdit->StepUp();
            EXPECT_EQ(FEdit->GetValue(), Extended(value + 1)) << "after " << shown;
        }
    }
}

TEST_F(SpinEditTest, TypedCharactersAreFilteredByKind)
{
    const FormatSettingsScope comma(WithSeparator(','));
    struct Case
    {
        TValueType Type;
        const char* Typed;
        const char* Text;
        int Beeps;
    };
    // The filter judges characters, not whole numbers: "-4+" is accepted without a beep although
    // it is no number. A refused character beeps once and the rest still go in, so "12a3" leaves
    // "123". The exponent letter counts as the same in either case, which is why the E in "2e5E1"
    // is dropped. Hexadecimal digits keep the case they were typed in.
    const Case cases[] = {
        {vtInteger, "12a3", "123", 1},
        {vtInteger, "-4+", "-4+", 0},
        {vtInteger, "1,5", "15", 1},
        {vtFloat, "1,5,2", "1,52", 1},     // a second separator is refused
        {vtFloat, "1.5", "15", 1},         // not this locale's separator
        {vtFloat, "2e5E1", "2e51", 1},     // only one exponent
        {vtHex, "fFg1", "fF1", 1},
        {vtHex, "AbCdEf09", "AbCdEf09", 0},
    };
    for (const Case& c : cases) {
        FEdit->SetValueType(c.Type);
        FEdit->SetText("0");
        // Selects the "0", so that the first accepted character replaces it instead of joining it.
        Focus();
        // The beep counter runs on across cases, so only the difference is compared.
        const int before = MessageBeepCount();
        form_test_driver::TypeText(c.Typed);
        EXPECT_EQ(FEdit->GetText(), c.Text) << "typed " << c.Typed;
        EXPECT_EQ(MessageBeepCount() - before, c.Beeps) << "typed " << c.Typed;
    }
}

TEST_F(SpinEditTest, ArrowKeysStepByIncrement)
{
    FEdit->SetValueType(vtFloat);
    FEdit->SetIncrement(0.5);
    FEdit->SetValue(1);
    Focus();
    // Drops whatever SetValue and the focus change logged, leaving only the key presses.
    FEvents.clear();
    form_test_driver::PressKey(VK_UP);
    EXPECT_EQ(FEdit->GetValue(), 1.5);
    form_test_driver::PressKey(VK_DOWN);
    form_test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(FEdit->GetValue(), 0.5);
    // Three keys, three pairs: up to 1.5, then down to 1 and to 0.5, each with its change before
    // its click.
    EXPECT_EQ(FEvents, "CTCBCB");
    EXPECT_TRUE(FEdit->GetModified());

    // With ArrowKeys off the same key must leave 0.5 alone.
    FEdit->SetArrowKeys(false);
    form_test_driver::PressKey(VK_UP);
    EXPECT_EQ(FEdit->GetValue(), 0.5);
}

TEST_F(SpinEditTest, SteppingStopsAtTheLimitsAndNotesOnlyRealChanges)
{
    FEdit->SetMinValue(1);
    FEdit->SetMaxValue(3);
    FEdit->SetValue(2);
    FEvents.clear();
    FEdit->StepUp();
    FEdit->StepUp();  // already 3: the text stays, so no change is reported
    EXPECT_EQ(FEdit->GetText(), "3");
    EXPECT_EQ(FEvents, "CTT");
    // From 3 the steps go to 2, to 1 and then nowhere. The click is reported even when the limit
    // stops the step, so the three calls add "CB", "CB" and a lone "B".
    FEdit->StepDown();
    FEdit->StepDown();
    FEdit->StepDown();
    EXPECT_EQ(FEdit->GetText(), "1");
    EXPECT_EQ(FEvents, "CTTCBCBB");
}

TEST_F(SpinEditTest, WithoutRangeSteppingGoesBelowZero)
{
    // Minimum and maximum are still equal at zero, which means no limits rather than a range
    // holding only zero.
    FEdit->StepDown();
    FEdit->StepDown();
    EXPECT_EQ(FEdit->GetText(), "-2");
}

TEST_F(SpinEditTest, ReadOnlyEditOnlyBeeps)
{
    FEdit->SetReadOnly(true);
    FEvents.clear();
    const int before = MessageBeepCount();
    // A refused step reports neither a change nor a click; the single beep is the only sign of it.
    FEdit->StepUp();
    EXPECT_EQ(FEdit->GetText(), "0");
    EXPECT_EQ(FEvents, "");
    EXPECT_EQ(MessageBeepCount() - before, 1);
}

TEST_F(SpinEditTest, LeavingClampsAnOutOfRangeEntry)
{
    auto* other = new TRxSpinEdit(FRoot);
    other->SetParent(FRoot);
    other->SetBounds(10, 50, 100, 21);
    FEdit->SetMinValue(1);
    FEdit->SetMaxValue(10);
    Focus();
    // Typing is not clamped: 25 stays while the edit has the focus, although the maximum is 10.
    // The limit is applied when the focus moves to the other edit.
    form_test_driver::TypeText("25");
    EXPECT_EQ(FEdit->GetText(), "25");
    other->SetFocus();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(FEdit->GetText(), "10");
}

TEST_F(SpinEditTest, EnteringSelectsTheTextUnlessAutoSelectIsOffOrTheMouseEnters)
{
    auto* other = new TRxSpinEdit(FRoot);
    other->SetParent(FRoot);
    other->SetBounds(10, 50, 100, 21);
    FEdit->SetValue(123);
    struct Case
    {
        bool AutoSelect;
        bool ByMouse;
        Integer Selected;
    };
    const Case cases[] = {{true, false, 3}, {false, false, 0}, {true, true, 0}};
    for (const Case& c : cases) {
        // Takes the focus away first, so that each case really enters the edit again.
        other->SetFocus();
        test_driver::PumpUntilIdle();
        FEdit->SetAutoSelect(c.AutoSelect);
        // Leaves a caret without a selection, so that any selection found later was made by
        // entering. Selecting all of "123" gives length 3.
        FEdit->SetSelStart(1);
        FEdit->SetSelLength(0);
        if (c.ByMouse)
            form_test_driver::Click(FEdit);
        else
            FEdit->SetFocus();
        test_driver::PumpUntilIdle();
        ASSERT_TRUE(FEdit->Focused());
        EXPECT_EQ(FEdit->GetSelLength(), c.Selected) << "auto-select " << c.AutoSelect << " mouse " << c.ByMouse;
    }
}

TEST_F(SpinEditTest, DisabledEditorStillStepsButTakesNoTyping)
{
    FEdit->SetEditorEnabled(false);
    FEdit->SetValue(5);
    Focus();
    const int before = MessageBeepCount();
    form_test_driver::TypeText("7");
    form_test_driver::PressKey(VK_BACK);
    form_test_driver::PressKey(VK_DELETE);
    EXPECT_EQ(FEdit->GetText(), "5");
    // Three keys but two beeps, so at least one of them is refused silently.
    EXPECT_EQ(MessageBeepCount() - before, 2);
    FEdit->SelectAll();
    // Sends the clipboard messages straight to the control, a route that does not pass through the
    // key handling.
    FEdit->Perform(WM_CUT, 0, 0);
    FEdit->Perform(WM_PASTE, 0, 0);
    EXPECT_EQ(FEdit->GetText(), "5");
    // Turning the editor off stops text entry only; the arrow key still steps from 5 to 6.
    form_test_driver::PressKey(VK_UP);
    EXPECT_EQ(FEdit->GetText(), "6");

    // With the editor on, the same cut goes through.
    FEdit->SetEditorEnabled(true);
    FEdit->SelectAll();
    FEdit->Perform(WM_CUT, 0, 0);
    EXPECT_EQ(FEdit->GetText(), "");
}

TEST_F(SpinEditTest, CutAndPasteKeysAreRefusedLikeTheMessages)
{
    struct Case
    {
        WORD Key;
        unsigned Modifiers;
        const char* Name;
    };
    const Case cases[] = {
        {'V', test_driver::kCtrl, "Ctrl+V"},
        {'X', test_driver::kCtrl, "Ctrl+X"},
        {VK_INSERT, test_driver::kShift, "Shift+Insert"},
        {VK_DELETE, test_driver::kShift, "Shift+Delete"},
    };
    // Each pass sets one obstacle alone: first the editor is off and the edit writable, then the
    // editor is on and the edit read-only.
    for (bool readOnly : {false, true}) {
        FEdit->SetEditorEnabled(readOnly);
        FEdit->SetReadOnly(readOnly);
        for (const Case& c : cases) {
            FEdit->SetValue(5);
            // The clipboard text differs from the "5" in the edit, so a paste that slipped through
            // would show.
            ReceiveForeignClipboardText("9");
            Focus();
            form_test_driver::PressKey(c.Key, c.Modifiers);
            EXPECT_EQ(FEdit->GetText(), "5") << c.Name << (readOnly ? " read-only" : " editor off");
        }
    }
    // An editable edit takes them.
    FEdit->SetReadOnly(false);
    FEdit->SetEditorEnabled(true);
    Focus();
    form_test_driver::PressKey('X', test_driver::kCtrl);
    EXPECT_EQ(FEdit->GetText(), "");
    ReceiveForeignClipboardText("9");
    form_test_driver::PressKey('V', test_driver::kCtrl);
    EXPECT_EQ(FEdit->GetText(), "9");
    // The clipboard outlives the edit, so its contents are cleared for the tests that follow.
    ResetClipboard();
}

TEST_F(SpinEditTest, ChangingTheKindRereadsTheTextAndRoundsTheIncrement)
{
    const FormatSettingsScope comma(WithSeparator(','));
    FEdit->SetValueType(vtFloat);
    FEdit->SetIncrement(0.4);
    FEdit->SetValue(3);
    EXPECT_EQ(FEdit->GetText(), "3,00");
    FEdit->SetValueType(vtInteger);
    // Rounding 0.4 would give 0, an increment that could not step; the result is raised to 1.
    EXPECT_EQ(FEdit->GetIncrement(), 1);
    // "3,00" is not an integer: it reads as the minimum.
    EXPECT_EQ(FEdit->GetText(), "0");

    FEdit->SetValue(255);
    // The digits are kept and reread in the new base, so the number changes from 255 to 0x255,
    // which is 597.
    FEdit->SetValueType(vtHex);
    EXPECT_EQ(FEdit->GetText(), "255");  // read as hexadecimal 0x255 and shown as such
    EXPECT_EQ(FEdit->GetValue(), 0x255);
    FEdit->SetIncrement(2.6);
    // Going to the float kind and back makes the kind change again, after which 2.6 reads as 3.
    FEdit->SetValueType(vtFloat);
    FEdit->SetValueType(vtHex);
    EXPECT_EQ(FEdit->GetIncrement(), 3);
}

TEST_F(SpinEditTest, ButtonHalvesStepTheValue)
{
    TRxSpinButton* button = FEdit->GetSpinButton();
    ASSERT_NE(button, nullptr);
    FEvents.clear();
    form_test_driver::Click(button);  // the centre lies on the diagonal: the top half
    EXPECT_EQ(FEdit->GetText(), "1");
    EXPECT_TRUE(FEdit->Focused());
    // Two pixels in from the bottom right corner, well inside the lower half. Two clicks there
    // take the value from 1 through 0 to -1.
    const TPoint bottom{button->GetWidth() - 2, button->GetHeight() - 2};
    test_driver::Click(form_test_driver::ScreenPointOf(button, bottom));
    test_driver::Click(form_test_driver::ScreenPointOf(button, bottom));
    EXPECT_EQ(FEdit->GetText(), "-1");
    EXPECT_EQ(FEvents, "CTCBCB");
}

TEST_F(SpinEditTest, ButtonSitsInTheClientAreaBesideTheTextArea)
{
    // The size is read back rather than taken from SetUp, because the edit may raise its own
    // height to its minimum. At 100 by 21 the host would sit at 78, -1 and be 18 pixels square.
    const Integer w = FEdit->GetWidth();
    const Integer h = FEdit->GetHeight();
    EXPECT_EQ(FEdit->GetButtonHost()->GetBoundsRect(), Bounds(w - h - 1, -1, h - 3, h - 3));
    EXPECT_EQ(FEdit->GetSpinButton()->GetBoundsRect(), Rect(0, 0, h - 3, h - 3));
    // EM_GETRECT returns the rectangle in which the edit lays out its text. It must end two pixels
    // before the button, or long text would run beneath it.
    TRect area{};
    SendMessage(FEdit->GetHandle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    const TRect client = FEdit->GetClientRect();
    EXPECT_EQ(area.Right, client.Width() - (h - 3) - 2);

    FEdit->SetCtl3D(false);
    test_driver::PumpUntilIdle();
    // Without the 3D border the host takes the full height and starts at the top edge;
    // right-to-left layout then moves it to the left side.
    EXPECT_EQ(FEdit->GetButtonHost()->GetBoundsRect(), Bounds(w - h, 0, h, h));

    FEdit->SetBiDiMode(bdRightToLeft);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(FEdit->GetButtonHost()->GetBoundsRect(), Rect(0, 0, h, h));
}

TEST_F(SpinEditTest, TooLowAnEditGrowsToItsMinimumHeight)
{
    FEdit->SetHeight(5);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(FEdit->GetHeight(), FEdit->MinimumHeight());
    // Without this check a minimum of 5 or less would let the test pass with no growth at all.
    EXPECT_GT(FEdit->MinimumHeight(), 5);
}

TEST_F(SpinEditTest, EnablingReachesTheButton)
{
    // The button is a control with its own enabled state, so it has to follow the edit in both
    // directions.
    FEdit->SetEnabled(false);
    EXPECT_FALSE(FEdit->GetSpinButton()->GetEnabled());
    FEdit->SetEnabled(true);
    EXPECT_TRUE(FEdit->GetSpinButton()->GetEnabled());
}

TEST_F(SpinEditTest, StandardKindStepsThroughTheUpDown)
{
    // The up-down control is expected only with the new style controls, so the test stops here
    // without them.
    ASSERT_TRUE(NewStyleControls());
    FEdit->SetButtonKind(bkStandard);
    test_driver::PumpUntilIdle();
    TRxUpDown* upDown = FEdit->GetUpDown();
    ASSERT_NE(upDown, nullptr);
    EXPECT_EQ(FEdit->GetSpinButton(), nullptr);
    EXPECT_EQ(upDown->GetWidth(), SpinButtonWidth());
    EXPECT_EQ(upDown->GetLeft() + upDown->GetWidth(), FEdit->GetClientRect().Width());  // at the right

    FEvents.clear();
    const Integer w = upDown->GetWidth();
    const Integer h = upDown->GetHeight();
    // Points near the top and bottom edges fall clearly into one half each, whatever the exact
    // height.
    test_driver::Click(form_test_driver::ScreenPointOf(upDown, {w / 2, 2}));
    EXPECT_EQ(FEdit->GetText(), "1");
    EXPECT_TRUE(FEdit->Focused());
    test_driver::Click(form_test_driver::ScreenPointOf(upDown, {w / 2, h - 3}));
    test_driver::Click(form_test_driver::ScreenPointOf(upDown, {w / 2, h - 3}));
    EXPECT_EQ(FEdit->GetText(), "-1");
    EXPECT_EQ(FEvents, "CTCBCB");
    EXPECT_EQ(upDown->GetPosition(), 0);  // back at rest, ready for the next step either way

    // The two kinds exclude each other: the accessor of the kind not in use returns null, so
    // upDown is not touched after this.
    FEdit->SetButtonKind(bkDiagonal);
    EXPECT_EQ(FEdit->GetUpDown(), nullptr);
    EXPECT_NE(FEdit->GetSpinButton(), nullptr);
}

TEST_F(SpinEditTest, UpDownKeepsItsNarrowWidth)
{
    TRxUpDown upDown(nullptr);
    EXPECT_EQ(SpinButtonWidth(), std::min(GetSystemMetrics(SM_CXVSCROLL), 15));
    // The requested width of 40 is overridden by the fixed one, while the height is taken as
    // given. The range of -1 to 1 leaves one step either way from rest at 0.
    upDown.SetBounds(0, 0, 40, 30);
    EXPECT_EQ(upDown.GetWidth(), SpinButtonWidth());
    EXPECT_EQ(upDown.GetHeight(), 30);
    EXPECT_EQ(upDown.GetMin(), -1);
    EXPECT_EQ(upDown.GetMax(), 1);
}

using SpinEditOnForm = FormsAppTest;

TEST_F(SpinEditOnForm, EnterEscapeAndTabWorkAsInADialog)
{
    // The fixture used here is the plain form one, so the classes are registered and unregistered
    // by hand.
    RegisterSpinAndFontClasses();
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 300, 200);
    auto* edit = new TRxSpinEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 100, 21);
    std::string pressed;
    auto* ok = new TButton(form);
    ok->SetParent(form);
    ok->SetBounds(10, 50, 75, 25);
    ok->SetDefault(true);
    ok->OnClick = TNotifyEvent([&pressed](TObject*) { pressed += "ok "; });
    auto* cancel = new TButton(form);
    cancel->SetParent(form);
    cancel->SetBounds(100, 50, 75, 25);
    cancel->SetCancel(true);
    cancel->OnClick = TNotifyEvent([&pressed](TObject*) { pressed += "cancel "; });
    form->Show();
    // The focus is set after Show, since a control on a hidden form cannot take it. Enter and
    // Escape must then reach the buttons although the edit has the focus.
    edit->SetFocus();
    test_driver::PumpUntilIdle();

    form_test_driver::TypeText("12");
    form_test_driver::PressKey(VK_RETURN);
    form_test_driver::PressKey(VK_ESCAPE);
    EXPECT_EQ(pressed, "ok cancel ");
    EXPECT_EQ(edit->GetText(), "12");  // no line break entered the multi-line window
    form_test_driver::PressKey(VK_TAB);
    EXPECT_TRUE(ok->Focused());        // Tab leaves the edit rather than entering its text
    EXPECT_EQ(edit->GetText(), "12");
    // The form owns the edit and buttons and frees them. The click handlers refer to the local
    // string, so the form must go before it does.
    delete form;
    UnregisterSpinAndFontClasses();
}
