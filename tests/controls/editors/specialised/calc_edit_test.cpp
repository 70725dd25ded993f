/*
 * Tests a number editor with a drop-down calculator, from its conversions up to typing in a live
 * form. The properties turn values into text and back, and their precision comes from an assigned
 * value, from a provider of defaults, or from the built-in 15. In the form tests, keys go to the
 * field or to the open calculator, which writes its results into the field, and the way it closes
 * decides whether they stay. The decimal and thousand separators are fixed for each test, since
 * the expected texts depend on them.
 */
#include "controls/editors/specialised/calc_edit.h"

#include "controls/editors/edit_default_values.h"
#include "controls/editors/variant_routines.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/form_test_driver.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/format_settings.h"
#include "platform/user/sounds.h"
#include "platform/user/test_driver.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <cstdio>
#include <string>

namespace {

class CalcEditTest : public SpecialisedFormTest
{
protected:
    void SetUp() override
    {
        SpecialisedFormTest::SetUp();
        // Overrides whatever the machine's locale says. Without it "1,234,567.5" could read as
        // something else or as no number at all.
        FormatSettings().DecimalSeparator = '.';
        FormatSettings().ThousandSeparator = ',';
    }
    // The editor belongs to the form and starts at 0, not empty. A test that types a new number
    // therefore selects everything first, or the keys would join the "0".
    TcxCalcEdit* Build()
    {
        auto* edit = new TcxCalcEdit(Form);
        edit->SetParent(Form);
        edit->SetBounds(10, 10, 150, 21);
        ShowForm();
        edit->SetFocus();
        test_driver::PumpUntilIdle();
        return edit;
    }
    // Takes the settings as they stand when the fixture is built, which is before SetUp changes
    // the separators.
    FormatSettingsScope Saved{FormatSettings()};
};

TEST_F(CalcEditTest, ExponentTextsMatchPrintfWithTheMantissaTrimmed)
{
    for (int precision : {15, 6, 1}) {
        for (double value : {1050.0, 1000.0, 0.000125, -123456.789, 1.0, 7.5e-20}) {
            TcxCalcEditProperties p(nullptr);
            p.SetScientificFormat(true);
            p.SetPrecision(Byte(precision));
            const AnsiString ours = p.ValueToText(value);
            char buffer[64];
            // "%.*E" counts digits after the point while the precision counts all significant
            // digits, hence the minus one. At precision 6, 1050 prints as 1.05000E+03, and its
            // mantissa is then trimmed to 1.05.
            std::snprintf(buffer, sizeof buffer, "%.*E", precision - 1, value);
            std::string reference = buffer;
            const std::size_t e = reference.find('E');
            std::string mantissa = reference.substr(0, e);
            // At precision 1 printf writes no point, as in 1E+03, and there is nothing to trim.
            // Elsewhere the zeros go first and then a point left bare, so 1.00000 becomes 1.
            if (mantissa.find('.') != std::string::npos) {
                while (mantissa.back() == '0')
                    mantissa.pop_back();
                if (mantissa.back() == '.')
                    mantissa.pop_back();
            }
            // Exponents are compared as numbers because printf pads them to two digits, E+03,
            // where the editor writes E+3.
            const int exponent = std::stoi(reference.substr(e + 1));
            const std::size_t ourE = ours.find('E');
            ASSERT_NE(ourE, AnsiString::npos) << ours;
            EXPECT_EQ(ours.substr(0, ourE), mantissa) << value << " at " << precision;
            EXPECT_EQ(std::stoi(ours.substr(ourE + 1)), exponent) << value << " at " << precision;
        }
    }
    TcxCalcEditProperties p(nullptr);
    p.SetScientificFormat(true);
    EXPECT_EQ(p.ValueToText(1050), "1.05E+3");
    EXPECT_EQ(p.ValueToText(1000), "1E+3");
    EXPECT_EQ(TrimMantissaZeros("2.500E-7", '.'), "2.5E-7");
    EXPECT_EQ(TrimMantissaZeros("100", '.'), "100") << "no separator: the zeros are digits";
}

TEST_F(CalcEditTest, TextsValuesPrecisionAndGroups)
{
    TcxCalcEditProperties p(nullptr);
    EXPECT_EQ(p.GetPrecision(), 15);
    EXPECT_FALSE(p.IsPrecisionAssigned());
    // Zero is a real assignment and not the same as unassigned, though it displays with 15 digits
    // too.
    p.SetPrecision(0);
    EXPECT_TRUE(p.IsPrecisionAssigned());
    EXPECT_EQ(p.ValueToText(1.0L / 3), "0.333333333333333") << "precision 0 shows 15 digits";
    // 40 is out of range, and the setting ends up at 15.
    p.SetPrecision(40);
    EXPECT_EQ(p.GetPrecision(), 15);
    p.SetPrecision(3);
    // 1234.5 has more digits before the point than a precision of 3 can show, so the result must
    // be whatever the general float format makes of it.
    EXPECT_EQ(p.ValueToText(1234.5), FloatToStrF(1234.5, ffGeneral, 3, 0));
    p.SetPrecision(15);
    p.SetUseThousandSeparator(true);
    EXPECT_EQ(p.ValueToText(1234567.5), "1,234,567.5");
    EXPECT_EQ(p.TextToValue("1,234,567.5").AsDouble(), 1234567.5);
    // Blank and unreadable text both give Null and not 0, so a cleared field can be told from a
    // zero.
    EXPECT_TRUE(VarIsNull(p.TextToValue("  ")));
    EXPECT_TRUE(VarIsNull(p.TextToValue("12x")));
    // Beyond what a double holds: no value, and not a valid edit value (no infinity kept).
    for (const char* beyond : {"1E600", "-1E600", "1E-400"}) {
        EXPECT_TRUE(VarIsNull(p.TextToValue(beyond))) << beyond;
        EXPECT_FALSE(p.IsEditValueValid(Variant(AnsiString(beyond)), false)) << beyond;
    }
    EXPECT_TRUE(p.IsEditValueValid(Variant(AnsiString("1E300")), false));

    struct Case
    {
        const char* Text;
        bool Number;
    };
    // "12e" and "-" are beginnings of numbers but not numbers yet. 1e309 is just over the largest
    // double, about 1.8e308, and 1e-400 is too small for one and is refused, not rounded to 0.
    const Case cases[] = {{"12", true},     {"1e5", true},   {"12e", false}, {"-", false}, {"1,000", true},
                          {"1e309", false}, {"1e-400", false}, {"0", true},  {"-7.5", true}};
    for (const Case& c : cases)
        EXPECT_EQ(IsTypedNumber(c.Text), c.Number) << c.Text;
}

class CalcFieldProvider : public TcxCustomEditDefaultValuesProvider
{
public:
    using TcxCustomEditDefaultValuesProvider::TcxCustomEditDefaultValuesProvider;
    // 8 differs from the built-in 15 and from the 5 and 4 assigned below, so each result tells
    // which source it came from.
    Integer ProvidedPrecision() override { return 8; }
};

TEST_F(CalcEditTest, ThePrecisionIsAnAssignedValueOrTheProvidersOwn)
{
    TcxCalcEditProperties p(nullptr);
    // These flags are the properties' own object, not a copy: setting the precision raises the
    // flag here, and clearing the flag here brings the provider's value back. The pointer stays
    // good across the Assign below.
    auto* flags = dynamic_cast<TcxCalcEditPropertiesValues*>(p.GetAssignedValues());
    ASSERT_NE(flags, nullptr);
    CalcFieldProvider provider(nullptr);
    p.SetDefaultValuesProvider(&provider);
    EXPECT_EQ(p.GetPrecision(), 8) << "not assigned: the provider's";
    p.SetPrecision(5);
    EXPECT_TRUE(flags->GetPrecision());
    EXPECT_EQ(p.GetPrecision(), 5);
    flags->SetPrecision(false);
    EXPECT_FALSE(p.IsPrecisionAssigned());
    EXPECT_EQ(p.GetPrecision(), 8) << "the flag cleared gives the provider's back";

    TcxCalcEditProperties source(nullptr);
    source.SetPrecision(4);
    p.Assign(&source);
    p.SetDefaultValuesProvider(&provider);  // assigning took the source's (none)
    EXPECT_TRUE(flags->GetPrecision());
    EXPECT_EQ(p.GetPrecision(), 4);
    TcxCalcEditPropertiesValues copied(nullptr);
    copied.Assign(flags);
    EXPECT_TRUE(copied.GetPrecision());
    // Clears the assigned flag, and the provider's 8 shows again in place of the 4.
    flags->RestoreDefaults();
    EXPECT_EQ(p.GetPrecision(), 8);
    // With neither an assignment nor a provider the built-in 15 remains. The provider was declared
    // after the properties and is destroyed before them, so this also leaves them no pointer to a
    // dead object.
    p.SetDefaultValuesProvider(nullptr);
    EXPECT_EQ(p.GetPrecision(), 15);
}

TEST_F(CalcEditTest, TypingAcceptsOnlyWhatKeepsANumber)
{
    TcxCalcEdit* edit = Build();
    EXPECT_EQ(edit->GetValue(), 0) << "a new calc edit holds 0";
    EXPECT_EQ(VarToStr(edit->GetEditValue()), "0");
    edit->SelectAll();
    // The counter isn't reset for the test, so the check is on the difference. Of the four keys
    // typed next only the "e" is refused, which makes one beep.
    const int beeps = MessageBeepCount();
    form_test_driver::TypeText("-12e");
    EXPECT_EQ(edit->GetText(), "-12") << "a minus into an empty field is taken; 12e is no number";
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
    edit->SelectAll();
    form_test_driver::TypeText("15");
    // Puts the caret between 1 and 5. The same "e" that was refused at the end of 12 is taken
    // here, because the check looks at the whole text that would result.
    edit->SetSelStart(1);
    edit->SetSelLength(0);
    form_test_driver::TypeText("e");
    EXPECT_EQ(edit->GetText(), "1e5");
    form_test_driver::TypeText(",");
    EXPECT_EQ(edit->GetText(), "1e5") << "the comma becomes the separator, which 1e.5 cannot take";
}

TEST_F(CalcEditTest, TheCalculatorWritesTheFieldAndClosesWithEnterOrEscape)
{
    TcxCalcEdit* edit = Build();
    edit->SetValue(12);
    form_test_driver::PressKey(VK_F4);
    ASSERT_TRUE(edit->GetDroppedDown());
    EXPECT_TRUE(edit->GetCalculator()->Focused());
    form_test_driver::TypeText("*3");
    // Enter finishes the pending 12 * 3 and closes in one stroke, with no "=" needed.
    form_test_driver::PressKey(VK_RETURN);
    EXPECT_FALSE(edit->GetDroppedDown());
    EXPECT_EQ(edit->GetCloseReason(), crEnter);
    EXPECT_EQ(edit->GetText(), "36");
    // The text is already 36. Validating makes it the edit value, which is what GetValue is then
    // checked against.
    edit->ValidateEdit(true);
    EXPECT_EQ(edit->GetValue(), 36);

    // The memory and the pending operation survive closing and opening again.
    form_test_driver::PressKey(VK_F4);
    // Ctrl+M puts 36 into the memory, and the "+" leaves an addition waiting. After closing and
    // reopening, "4=" completes it as 36 + 4 = 40, and the memory still holds 36.
    form_test_driver::PressKey('M', test_driver::kCtrl);
    form_test_driver::TypeText("+");
    form_test_driver::PressKey(VK_F4);
    EXPECT_FALSE(edit->GetDroppedDown());
    form_test_driver::PressKey(VK_F4);
    form_test_driver::TypeText("4=");
    EXPECT_EQ(edit->GetText(), "40");
    EXPECT_EQ(edit->GetCalculator()->GetMemory(), 36);

    form_test_driver::PressKey(VK_RETURN);
    EXPECT_FALSE(edit->GetDroppedDown());
    EXPECT_EQ(edit->GetText(), "40");

    // Escape brings back the text the field had when the calculator opened.
    form_test_driver::PressKey(VK_F4);
    // The digits go into the field as they are typed, so Escape has to put the old 40 back, not
    // just close.
    form_test_driver::TypeText("999");
    form_test_driver::PressKey(VK_ESCAPE);
    EXPECT_EQ(edit->GetCloseReason(), crCancel);
    EXPECT_EQ(edit->GetText(), "40");

    // An error left in the field gives the previous number back when the calculator closes.
    form_test_driver::PressKey(VK_F4);
    form_test_driver::TypeText("/0=");
    EXPECT_EQ(edit->GetText(), "Error");
    form_test_driver::PressKey(VK_F4);
    EXPECT_EQ(edit->GetText(), "40");

    // QuickClose: the equals character closes with acceptance.
    edit->GetProperties()->SetQuickClose(true);
    // Starts from the 40 restored after the error, so "+2=" gives 42.
    form_test_driver::PressKey(VK_F4);
    form_test_driver::TypeText("+2=");
    EXPECT_FALSE(edit->GetDroppedDown());
    EXPECT_EQ(edit->GetText(), "42");

    // Read-only: no calculator.
    edit->GetProperties()->SetReadOnly(true);
    form_test_driver::PressKey(VK_F4);
    EXPECT_FALSE(edit->GetDroppedDown());
}

TEST_F(CalcEditTest, ContactSheetOfTheDroppedCalculator)
{
    // Sized before Build shows the form, to leave room for the open calculator in the screenshot.
    Form->SetClientWidth(260);
    Form->SetClientHeight(200);
    TcxCalcEdit* edit = Build();
    edit->SetValue(1234.5);
    form_test_driver::PressKey(VK_F4);
    ASSERT_TRUE(edit->GetDroppedDown());
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot(BuildFolderPath("calc_edit_dropped.png")));
    form_test_driver::PressKey(VK_ESCAPE);
}

} // namespace

namespace {

class TCalcRoot : public TForm
{
    DECLARE_CLASS(TCalcRoot, TForm)

public:
    using TForm::TForm;
};

} // namespace

// Stands outside the unnamed namespace because a specialisation must be declared in a namespace
// that encloses its template. It is empty since the class adds no settings of its own.
template <> void ClassDescription<TCalcRoot>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TCalcRoot)

namespace {

TEST_F(CalcEditTest, SettingsRoundTripAndTheFilterEditorClosesOnEquals)
{
    RegisterClasses({ClassOf<TcxCalcEdit>()});
    TCalcRoot root(nullptr);
    // Two editors, one with a precision assigned as 0 and one with none, so the written text must
    // keep the two cases apart.
    ReadComponentText(&root, "object Root: TCalcRoot\n"
                             "  object Amount: TcxCalcEdit\n"
                             "    Properties.Precision = 0\n"
                             "    Properties.ScientificFormat = True\n"
                             "    Properties.QuickClose = True\n"
                             "  end\n"
                             "  object Plain: TcxCalcEdit\n"
                             "  end\n"
                             "end\n");
    auto* amount = dynamic_cast<TcxCalcEdit*>(root.FindComponent("Amount"));
    ASSERT_NE(amount, nullptr);
    EXPECT_TRUE(amount->GetProperties()->IsPrecisionAssigned());
    // Reading the property gives the stored 0. It turns into 15 digits only when a value is
    // formatted.
    EXPECT_EQ(amount->GetProperties()->GetPrecision(), 0);
    const AnsiString text = WriteComponentText(&root);
    for (const char* line : {"Properties.Precision = 0", "Properties.ScientificFormat = True",
                             "Properties.QuickClose = True"})
        EXPECT_NE(text.find(line), AnsiString::npos) << line << "\n" << text;
    // The search for "Precision" starts at Plain, because Amount comes earlier in the text and
    // does contain that word.
    const std::size_t plainAt = text.find("object Plain");
    ASSERT_NE(plainAt, AnsiString::npos);
    EXPECT_EQ(text.find("Precision", plainAt), AnsiString::npos) << "an unassigned precision is not stored";

    TcxFilterCalcEditHelper helper;
    TcxCalcEditProperties filter(nullptr);
    // Fills a fresh set of properties from Amount's, as a filter editor would receive them. The
    // filter's editor is of the same class as the ordinary one.
    helper.InitializeProperties(&filter, amount->GetProperties(), false);
    EXPECT_TRUE(filter.GetQuickClose());
    EXPECT_EQ(helper.GetFilterEditClass(), ClassOf<TcxCalcEdit>());
}

} // namespace
