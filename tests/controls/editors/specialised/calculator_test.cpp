/*
 * Drives a calculator control through scripted buttons, mouse, keyboard and clipboard, and checks
 * the text it displays; the layout functions behind its size are tested without a control. Most
 * tests build a calculator on the fixture's form, feed it a script of one-character button names
 * and compare the display text. The display doubles as the working value, so a test that sets the
 * display text is entering an operand. The fixture fixes both separators, because scripts and
 * expected strings are written with a point.
 */
#include "controls/editors/specialised/calculator.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/clipboard_object.h"
#include "platform/forms/form_test_driver.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/format_settings.h"
#include "platform/user/sounds.h"
#include "platform/user/test_driver.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <random>
#include <string>

namespace {

// Presses the buttons a script names: digits, + - * / = %, '.' the separator, S sqrt, R 1/x,
// N +/-, B back, C clear, E clear entry, and memory: m MC, r MR, s MS, p M+.
void PressScript(TcxCustomCalculator& calc, const std::string& script)
{
    for (char c : script) {
        // An unknown character leaves this marker in place, so a typing mistake in a script is
        // reported below and never pressed.
        Byte b = kCalcNoButton;
        if (c >= '0' && c <= '9')
            b = Byte(cbDigit0 + (c - '0'));
        else
            switch (c) {
            case '+': b = cbAdd; break;
            case '-': b = cbSubtract; break;
            case '*': b = cbMultiply; break;
            case '/': b = cbDivide; break;
            case '=': b = cbEquals; break;
            case '%': b = cbPercent; break;
            case '.': b = cbDecimal; break;
            case 'S': b = cbSqrt; break;
            case 'R': b = cbReciprocal; break;
            case 'N': b = cbSign; break;
            case 'B': b = cbBack; break;
            case 'C': b = cbClear; break;
            case 'E': b = cbCancelEntry; break;
            case 'm': b = cbMemoryClear; break;
            case 'r': b = cbMemoryRecall; break;
            case 's': b = cbMemoryStore; break;
            case 'p': b = cbMemoryAdd; break;
            default: break;
            }
        // In a helper this assertion leaves only PressScript: the calling test goes on with the
        // script half entered, and its later expectations fail as well.
        ASSERT_NE(b, kCalcNoButton) << c;
        calc.PressButton(b);
    }
}

class CalculatorTest : public SpecialisedFormTest
{
protected:
    void SetUp() override
    {
        SpecialisedFormTest::SetUp();
        FormatSettings().DecimalSeparator = '.';
        FormatSettings().ThousandSeparator = ',';
    }
    // Every calculator starts at the same place, so a test that needs two moves one of them, and
    // the loops delete theirs before building the next. The beep is switched on because the digit
    // limit test counts beeps.
    TcxCalculator* Build()
    {
        auto* calc = new TcxCalculator(Form);
        calc->SetParent(Form);
        calc->SetLeft(10);
        calc->SetTop(10);
        calc->SetBeepOnError(true);
        return calc;
    }
    // As a member it is initialised before SetUp runs, so it receives the settings as they were
    // before the separators are overwritten.
    FormatSettingsScope Saved{FormatSettings()};
};

TEST(CalculatorMetrics, TheButtonHeightIsScannedUpFrom22AndTheGridFollowsIt)
{
    struct Case
    {
        int Width, Height, ButtonHeight;
    };
    // 198 x 131: 22 needs 128, 23 needs 133 (closer), 24 needs 138 (farther): 23.
    const Case cases[] = {{198, 131, 23}, {202, 133, 23}, {400, 300, 46}, {100, 50, 22}, {1000, 131, 23}};
    // The 100 x 50 case is too small even for the 22 grid and still gives 22, the lower bound. In
    // the 1000 x 131 case spare width does not help, since the height alone stops the scan at 23.
    // The 400 x 300 case is stopped by its width: five rows of 50 with six gaps of 3 take only 268
    // of the 300 pixels.
    for (const Case& c : cases)
        EXPECT_EQ(ScaledCalculatorButtonHeight(c.Width, c.Height), c.ButtonHeight) << c.Width << "x" << c.Height;
    // The sums spell out the grid: 6 * 28 + 8 * 3 + 4 is 196 wide and 5 * 22 + 6 * 3 is 128 high,
    // the 128 from which the first case above is reasoned.
    const TcxCalculatorMetrics m = CalculatorMetricsFor(22);
    EXPECT_EQ(m.ButtonWidth, 28);
    EXPECT_EQ(m.Gap, 3);
    EXPECT_EQ(m.WideButtonWidth, 48);
    EXPECT_EQ(m.CalcWidth, 6 * 28 + 8 * 3 + 4);
    EXPECT_EQ(m.CalcHeight, 5 * 22 + 6 * 3);
}

TEST_F(CalculatorTest, KeySequencesFromTheExamples)
{
    struct Case
    {
        const char* Script;
        const char* Display;
    };
    // Percent after + takes its share of the first operand: 10% of 50 is 5, so 55 is shown without
    // =. After * it is a plain fraction: 50 * 0.1 is 5. A second operator replaces the first, so
    // 6+*2 is 12. A root applies to the operand being entered: 2 + sqrt(9) is 5. Erasing the only
    // digit of -5 leaves 0, not a lone minus.
    const Case cases[] = {
        {"2+3=", "5"},     {"2+=", "2"},      {"6+*2=", "12"},   {"50+10%", "55"},  {"50*10%", "5"},
        {"9S", "3"},       {"4NS", "Error"},  {"4NS5+", "Error"}, {"4NSC", "0"},   {"4NSE7", "7"},
        {"0R", "Error"},   {"4R", "0.25"},    {"2+9S=", "5"},    {"7/0=", "Error"}, {"1.5*4=", "6"},
        {"12B", "1"},      {"5NB", "0"},      {"B", "0"},        {"1..5", "1.5"},   {"3N", "-3"},
    };
    for (const Case& c : cases) {
        // Each script gets a new calculator, so no pending operator or error reaches the next
        // case.
        TcxCalculator* calc = Build();
        PressScript(*calc, c.Script);
        EXPECT_EQ(calc->GetDisplayText(), c.Display) << c.Script;
        delete calc;
    }
}

TEST_F(CalculatorTest, TheDigitLimitIgnoresALeadingMinusAndAnErrorIsLeftOnlyByClearing)
{
    TcxCalculator* calc = Build();
    // The beep counter is compared with this starting value, not with zero, so beeps counted
    // earlier do not matter.
    const int beeps = MessageBeepCount();
    PressScript(*calc, "123456789012345");
    EXPECT_EQ(calc->GetDisplayText(), "123456789012345");
    PressScript(*calc, "6");
    EXPECT_EQ(calc->GetDisplayText(), "123456789012345") << "the sixteenth digit is refused";
    EXPECT_EQ(MessageBeepCount(), beeps + 1);

    // The sign is pressed after the first digit; the finished text has 16 characters, of which 15
    // are digits.
    PressScript(*calc, "C1N23456789012345");
    EXPECT_EQ(calc->GetDisplayText(), "-123456789012345") << "the minus sign does not count";
    // Fourteen digits and the separator fill the 15 places, so the 5 pressed next is refused.
    PressScript(*calc, "C1.2345678901234");
    EXPECT_EQ(calc->GetDisplayText(), "1.2345678901234") << "the separator does";
    PressScript(*calc, "5");
    EXPECT_EQ(calc->GetDisplayText(), "1.2345678901234");

    // Precision 0 means the full 15 digits.
    calc->SetPrecision(0);
    EXPECT_EQ(calc->GetPrecision(), 15);

    // An unreadable display counts as 0 instead of failing the button.
    calc->SetDisplayText("-");
    PressScript(*calc, "+2=");
    EXPECT_EQ(calc->GetDisplayText(), "2");
}

TEST_F(CalculatorTest, AResultBeyondTheFloatRangeIsAnError)
{
    TcxCalculator* calc = Build();
    // 1E4000 fits an 80-bit long double, which reaches about 1E4932, but its square does not. The
    // * takes the first 1E4000 as left operand, the 9 starts a second operand, and the replaced
    // display turns that into 1E4000, so = has to form 1E8000.
    calc->SetDisplayText("1E4000");
    PressScript(*calc, "*9");
    calc->SetDisplayText("1E4000");
    PressScript(*calc, "=");
    EXPECT_EQ(calc->GetDisplayText(), "Error");
    PressScript(*calc, "5");
    EXPECT_EQ(calc->GetDisplayText(), "Error") << "left only by clearing, as every error";
    PressScript(*calc, "C");
    EXPECT_EQ(calc->GetDisplayText(), "0");
}

TEST_F(CalculatorTest, MemoryGraysItsButtonsAtZeroAndSurvivesClearingAndResizing)
{
    TcxCalculator* calc = Build();
    EXPECT_TRUE(calc->Button(cbMemoryClear).Grayed);
    EXPECT_TRUE(calc->Button(cbMemoryRecall).Grayed);
    PressScript(*calc, "5s");
    EXPECT_FALSE(calc->Button(cbMemoryRecall).Grayed);
    // After a store the next digit starts a new number: 3 is added to 5, giving 8. Had it been
    // appended, 53 would have been added.
    PressScript(*calc, "3p");
    EXPECT_EQ(calc->GetMemory(), 8);
    // C and E clear the entry but not the memory, and 7+ leaves an addition pending across the
    // resize.
    PressScript(*calc, "CE7+");
    calc->SetBounds(10, 10, 400, 300); // a resize lays out again but keeps memory and the operation
    EXPECT_EQ(calc->Metrics().ButtonHeight, 46);
    EXPECT_EQ(calc->GetClientWidth(), calc->Metrics().CalcWidth) << "the control keeps its grid's size";
    EXPECT_EQ(calc->GetMemory(), 8);
    PressScript(*calc, "r=");
    EXPECT_EQ(calc->GetDisplayText(), "15") << "7 + the recalled 8";
    PressScript(*calc, "r1");
    EXPECT_EQ(calc->GetDisplayText(), "81") << "digits go on after a recalled number";
    PressScript(*calc, "m");
    EXPECT_TRUE(calc->Button(cbMemoryClear).Grayed);
    EXPECT_TRUE(calc->Button(cbMemoryRecall).Grayed);
}

TEST_F(CalculatorTest, RandomChainsAgreeWithALongDoubleEvaluator)
{
    // The fixed seed gives the same 300 chains on each run, so a failure can be repeated.
    std::mt19937 random(2026);
    const char ops[] = {'+', '-', '*', '/'};
    for (int round = 0; round < 300; ++round) {
        TcxCalculator* calc = Build();
        std::string script;
        long double expected = 0;
        const int count = 2 + int(random() % 4);
        for (int i = 0; i < count; ++i) {
            // Numbers run from 1 to 999; with no zero among them, a division never ends in the
            // error state.
            const int number = 1 + int(random() % 999);
            script += std::to_string(number);
            if (i == 0) {
                expected = number;
            } else {
                // The operator stands just before the number appended last: in "12+345" that is
                // index 6 - 3 - 1 = 2. Evaluation runs strictly from left to right, without
                // precedence.
                switch (script[script.size() - std::to_string(number).size() - 1]) {
                case '+': expected += number; break;
                case '-': expected -= number; break;
                case '*': expected *= number; break;
                case '/': expected /= number; break;
                }
                // The display is the register: each result goes on as the 15 digits shown.
                expected = StrToFloat(FloatToStrF(expected, ffGeneral, 15, 0));
            }
            script += i + 1 < count ? ops[random() % 4] : '=';
        }
        PressScript(*calc, script);
        EXPECT_EQ(calc->GetDisplayText(), FloatToStrF(expected, ffGeneral, 15, 0)) << script;
        delete calc;
    }
}

TEST_F(CalculatorTest, MouseAndKeysPressTheButtons)
{
    TcxCalculator* calc = Build();
    ShowForm();
    // Clicks the middle of a button; moving the clock on by 500 ms keeps successive clicks apart
    // in time.
    const auto clickButton = [&](Byte b) {
        const TRect r = calc->Button(b).Bounds;
        test_driver::AdvanceClock(500);
        test_driver::Click(form_test_driver::ScreenPointOf(calc, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
    };
    for (Byte b : {Byte(cbDigit0 + 7), Byte(cbAdd), Byte(cbDigit0 + 8), Byte(cbEquals)})
        clickButton(b);
    EXPECT_EQ(calc->GetDisplayText(), "15");
    EXPECT_TRUE(calc->Focused());

    // A press released off its button is cancelled.
    const TRect nine = calc->Button(cbDigit0 + 9).Bounds;
    test_driver::Drag(form_test_driver::ScreenPointOf(calc, {nine.Left + 4, nine.Top + 4}),
                      form_test_driver::ScreenPointOf(calc, {nine.Left + 4, nine.Bottom + 40}));
    EXPECT_EQ(calc->GetDisplayText(), "15");

    // The display still holds the result 15; the first typed digit replaces it, otherwise the sum
    // would start from 151.
    form_test_driver::TypeText("12*3=");
    EXPECT_EQ(calc->GetDisplayText(), "36");
    form_test_driver::PressKey(VK_ESCAPE);
    EXPECT_EQ(calc->GetDisplayText(), "0");
    form_test_driver::TypeText("9");
    form_test_driver::PressKey('R');
    EXPECT_EQ(calc->GetDisplayText(), FloatToStrF(1.0L / 9, ffGeneral, 15, 0));

    // Backspace repeats while held: each character the keyboard repeats removes one more digit.
    form_test_driver::PressKey(VK_ESCAPE);
    form_test_driver::TypeText("12345");
    HWND wnd = calc->GetHandle();
    // Bit 30 of the last parameter says the key was already down, so the second pair is an
    // auto-repeat. Two WM_CHAR messages take two digits off 12345, and the button stays down until
    // WM_KEYUP.
    SendMessage(wnd, WM_KEYDOWN, VK_BACK, 0x000E0001);
    SendMessage(wnd, WM_CHAR, '\b', 0x000E0001);
    SendMessage(wnd, WM_KEYDOWN, VK_BACK, 0x400E0001);
    SendMessage(wnd, WM_CHAR, '\b', 0x400E0001);
    EXPECT_EQ(calc->GetKeyButton(), cbBack);
    EXPECT_TRUE(calc->Button(cbBack).Down);
    SendMessage(wnd, WM_KEYUP, VK_BACK, 0xC00E0001);
    EXPECT_EQ(calc->GetDisplayText(), "123");
    EXPECT_FALSE(calc->Button(cbBack).Down);

    // The clipboard both ways; the currency sign is dropped from a pasted amount.
    form_test_driver::PressKey('C', test_driver::kCtrl);
    EXPECT_EQ(Clipboard()->GetAsText(), "123");
    Clipboard()->SetAsText(AnsiString("42.5") + FormatSettings().CurrencyString);
    form_test_driver::PressKey('V', test_driver::kCtrl);
    EXPECT_EQ(calc->GetDisplayText(), "42.5");
    form_test_driver::TypeText("1");
    EXPECT_EQ(calc->GetDisplayText(), "42.51") << "typing goes on after a paste";
}

TEST_F(CalculatorTest, ContactSheet)
{
    TcxCalculator* calc = Build();
    Form->SetClientWidth(430);
    Form->SetClientHeight(330);
    ShowForm();
    // Storing 5 enables the memory buttons here, while the larger calculator has an empty memory,
    // so the picture shows both looks.
    PressScript(*calc, "5s");
    auto* large = Build();
    large->SetBounds(10, 140, 260, 150);
    calc->SetFocus();
    test_driver::PumpUntilIdle();
    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    sheet.SetSize(Form->GetClientWidth(), Form->GetClientHeight());
    Form->PaintTo(sheet.GetCanvas()->GetHandle(), 0, 0);
    SaveScreenshot(sheet, "calculator");
}

} // namespace
