/*
 * Exercises the settings of a text editor directly, with no editor control around them: display
 * text, number formats, length and range limits, list validation, copying and view styles. Two
 * small subclasses override a virtual query, one to choose the editing style and one to report a
 * numeric value, and the inherited code is then run against those answers. Several calls rewrite
 * the value passed to them, so the tests hand over a fresh copy and read the result from it. Where
 * one object serves a whole table, each pass first sets every property that varies.
 */
#include "controls/editors/text_edit_properties.h"

#include "controls/editors/edit_properties_values.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/string_list.h"
#include "tests/controls/editors/custom_edit_test_support.h"

namespace
{

using TextEditPropertiesTest = EditFormTest;

// Settings whose editing style a test chooses, as the list editors built on them do.
class TStyledTextProperties : public TcxTextEditProperties
{
public:
    using TcxTextEditProperties::TcxTextEditProperties;
    // Reads the field on each call, so one object can be validated under several styles in turn.
    TextEditingStyle GetEditingStyle() override { return Style; }
    TextEditingStyle Style = TextEditingStyle::FreeText;
};

TEST_F(TextEditPropertiesTest, DisplayTextIsMaskedForPasswordsOrCased)
{
    struct Case
    {
        TcxEditEchoMode Echo;
        char PasswordChar;
        TEditCharCase CharCase;
        AnsiString Text;
        AnsiString Shown;
    };
    // Password mode masks one character for one, falling back to '*' when no password character is
    // set, and casing then has no visible effect. In normal mode the '#' is ignored and only the
    // casing counts.
    const Case cases[] = {
        {eemPassword, '\0', ecNormal, "abc", "***"},
        {eemPassword, '#', ecUpperCase, "Тверь"_cp, "#####"},
        {eemNormal, '#', ecUpperCase, "Тверь ok"_cp, "ТВЕРЬ OK"_cp},
        {eemNormal, '\0', ecLowerCase, "ТВЕРЬ OK"_cp, "тверь ok"_cp},
        {eemNormal, '\0', ecNormal, "Тверь"_cp, "Тверь"_cp},
    };
    TcxTextEditProperties properties(nullptr);
    for (const Case& c : cases) {
        properties.SetEchoMode(c.Echo);
        properties.SetPasswordChar(c.PasswordChar);
        properties.SetCharCase(c.CharCase);
        // DisplayValueToDisplayText changes its argument in place, and the original text is needed
        // again below for GetDisplayText, which must give the same result.
        AnsiString text = c.Text;
        properties.DisplayValueToDisplayText(text);
        EXPECT_EQ(text, c.Shown) << c.Text;
        EXPECT_EQ(Variant(properties.GetDisplayText(Variant(c.Text))).AsString(), c.Shown);
    }
}

// The settings of a numeric kind, as the spin and currency editors give them.
class TNumericTextProperties : public TcxTextEditProperties
{
public:
    using TcxTextEditProperties::TcxTextEditProperties;
    // The number and range tests below rely on this answer to have their values treated as
    // numbers.
    bool IsEditValueNumeric() override { return true; }
};

TEST_F(TextEditPropertiesTest, NumbersShowInTheDisplayFormatAndEditInTheEditFormat)
{
    TNumericTextProperties properties(nullptr);
    // Expected texts are built with the current decimal separator, so they hold under any regional
    // settings.
    const AnsiString separator(1, FormatSettings().DecimalSeparator);
    Variant shown;
    properties.PrepareDisplayValue(Variant(3.14159), shown, /*isFocused=*/false);
    EXPECT_EQ(shown.AsString(), "3" + separator + "14159") << "no display format: the value's own text";
    properties.SetDisplayFormat("0.00");
    properties.PrepareDisplayValue(Variant(3.14159), shown, false);
    EXPECT_EQ(shown.AsString(), "3" + separator + "14");
    properties.PrepareDisplayValue(Variant(3.14159), shown, true);
    EXPECT_EQ(shown.AsString(), "3" + separator + "14159") << "the display format edits only when allowed";
    properties.SetUseDisplayFormatWhenEditing(true);
    properties.PrepareDisplayValue(Variant(3.14159), shown, true);
    EXPECT_EQ(shown.AsString(), "3" + separator + "14");
    // The display format "0.00" is still allowed while editing, but the edit format takes
    // precedence: 2.26 shows as 2.3. The value arrives as text here, so numeric text is formatted
    // like a number.
    properties.SetEditFormat("0.0");
    properties.PrepareDisplayValue(Variant("2" + separator + "26"), shown, true);
    EXPECT_EQ(shown.AsString(), "2" + separator + "3");
    // An empty value stays empty and is not formatted as zero.
    properties.PrepareDisplayValue(Variant(AnsiString()), shown, true);
    EXPECT_EQ(shown.AsString(), "");
}

// Whole numbers take a shorter road to their focused text than fractions; both read the same.
TEST_F(TextEditPropertiesTest, FocusedNumbersShowTheGeneralFormat)
{
    TNumericTextProperties properties(nullptr);
    const AnsiString separator(1, FormatSettings().DecimalSeparator);
    // The rows sit at the edges of the general format. -2147483649 is one below the 32-bit integer
    // range, 999999999999999 is the largest whole number with 15 digits, and 1e15 needs a
    // sixteenth and so turns to exponent form. Negative zero must lose its sign.
    const struct
    {
        double Value;
        AnsiString Text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {42.0, "42"},
        {-2147483649.0, "-2147483649"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {-2.5, "-2" + separator + "5"},
        {0.0001, "0" + separator + "0001"},
    };
    for (const auto& c : cases) {
        Variant shown;
        properties.PrepareDisplayValue(Variant(c.Value), shown, /*isFocused=*/true);
        EXPECT_EQ(shown.AsString(), c.Text) << c.Value;
    }
}

TEST_F(TextEditPropertiesTest, MaxLengthIsNeverNegativeAndCountsAsAssignedOnce)
{
    TcxTextEditProperties properties(nullptr);
    int changes = 0;
    properties.OnPropertiesChanged = [&changes](TObject*) { ++changes; };
    EXPECT_FALSE(properties.GetTextAssignedValues()->GetMaxLength());
    // The negative length is stored as 0, which is also the default, yet the call still marks the
    // property as assigned and sends one notification.
    properties.SetMaxLength(-5);
    EXPECT_EQ(properties.GetMaxLength(), 0);
    EXPECT_TRUE(properties.GetTextAssignedValues()->GetMaxLength()) << "writing the default still assigns";
    EXPECT_EQ(changes, 1);
    properties.SetMaxLength(0);
    EXPECT_EQ(changes, 1) << "the same value changes nothing";
    properties.SetMaxLength(12);
    EXPECT_EQ(changes, 2);
}

TEST_F(TextEditPropertiesTest, RangeBoundsApplyByWhichWereAssigned)
{
    struct Case
    {
        bool MinAssigned;
        double Min;
        bool MaxAssigned;
        double Max;
        bool MinApplies;
        bool MaxApplies;
    };
    // Whether a bound was assigned decides, not its value: in the second row the minimum reads 0
    // but does not apply.
    const Case cases[] = {
        {true, 10, false, 0, true, false},
        {false, 0, true, 5, false, true},
        {true, 10, true, 5, false, false},  // a maximum below the minimum switches both off
        {true, 1, true, 5, true, true},
        {false, 0, false, 0, false, false},
    };
    for (const Case& c : cases) {
        // A new object for each row, because a bound assigned in one row would still count as
        // assigned in the next.
        TcxTextEditProperties properties(nullptr);
        if (c.MinAssigned)
            properties.SetMinValue(c.Min);
        if (c.MaxAssigned)
            properties.SetMaxValue(c.Max);
        // The argument picks the bound: false asks about the minimum, true about the maximum.
        EXPECT_EQ(properties.IsValueBoundDefined(false), c.MinApplies) << c.Min << ".." << c.Max;
        EXPECT_EQ(properties.IsValueBoundDefined(true), c.MaxApplies) << c.Min << ".." << c.Max;
    }

    TcxTextEditProperties properties(nullptr);
    properties.SetMinValue(1);
    properties.SetMaxValue(5);
    // Both bounds are inclusive: 1 and 5 pass, while 6 and 0.5 are refused.
    for (double value : {1.0, 5.0, 6.0, 0.5}) {
        Variant display(value);
        TCaption errorText;
        bool error = false;
        properties.ValidateValueBounds(display, errorText, error, nullptr);
        EXPECT_EQ(error, value > 5 || value < 1) << value;
        EXPECT_EQ(errorText, error ? "Значение вне допустимых пределов"_cp : AnsiString());
    }

    // The whole validation of a numeric kind keeps the bounds' verdict: the validate handlers
    // start from "no error", and must not turn an out-of-range value into an accepted one.
    TNumericTextProperties numeric(nullptr);
    numeric.SetMinValue(1);
    numeric.SetMaxValue(5);
    for (double value : {3.0, 6.0}) {
        Variant display(value);
        TCaption errorText;
        bool error = false;
        numeric.ValidateDisplayValue(display, errorText, error, nullptr);
        EXPECT_EQ(error, value > 5) << value;
        if (error) {
            EXPECT_EQ(errorText, "Значение вне допустимых пределов"_cp);
        }
    }
}

TEST_F(TextEditPropertiesTest, ListStylesAcceptOnlyItemsOrTheEmptyTextAndCaseWhatTheyAccept)
{
    TStyledTextProperties properties(nullptr);
    properties.GetLookupItems()->Add("Москва"_cp);
    properties.SetCharCase(ecUpperCase);
    struct Case
    {
        TextEditingStyle Style;
        AnsiString Text;
        bool Valid;
    };
    // An item matches whatever the case, but only as a whole, so the prefix "Мос" is refused. The
    // empty text passes although it is not an item, and free text accepts what the list lacks.
    const Case cases[] = {
        {TextEditingStyle::ListText, "москва"_cp, true},
        {TextEditingStyle::ListText, "Мос"_cp, false},
        {TextEditingStyle::ListText, "", true},
        {TextEditingStyle::FixedList, "Тверь"_cp, false},
        {TextEditingStyle::FreeText, "Тверь"_cp, true},
    };
    for (const Case& c : cases) {
        properties.Style = c.Style;
        // The value is passed in and out: an accepted text comes back cased, so "москва" returns
        // in capitals and not in the item's own spelling.
        Variant value(c.Text);
        EXPECT_EQ(properties.IsDisplayValueValid(value, true), c.Valid) << c.Text;
        if (c.Valid) {
            EXPECT_EQ(value.AsString(), AnsiUpperCase(c.Text));
        }
    }
}

TEST_F(TextEditPropertiesTest, AssignCopiesItemsInTheirOrderAndOnlyAssignedFormats)
{
    TcxTextEditProperties source(nullptr);
    for (const char* item : {"b", "c", "a"})
        source.GetLookupItems()->Add(item);
    source.SetCharCase(ecLowerCase);
    source.SetEchoMode(eemPassword);
    source.SetMaxLength(7);
    source.SetDisplayFormat("0.00");

    TcxTextEditProperties target(nullptr);
    // The target starts with a format the source lacks, so the copy has to take the assigned mark
    // away as well as set others.
    target.SetEditFormat("0");
    target.Assign(&source);
    // Sorting is off at this point, so the items keep the order in which they were added.
    EXPECT_EQ(target.GetLookupItems()->Text(), "b\r\nc\r\na\r\n");
    EXPECT_EQ(target.GetCharCase(), ecLowerCase);
    EXPECT_EQ(target.GetEchoMode(), eemPassword);
    EXPECT_EQ(target.GetMaxLength(), 7);
    EXPECT_TRUE(target.GetTextAssignedValues()->GetDisplayFormat());
    EXPECT_EQ(target.GetDisplayFormat(), "0.00");
    EXPECT_FALSE(target.GetTextAssignedValues()->GetEditFormat()) << "the source had none";

    // Copying again carries the sorted flag over, and the target's items now come out in
    // alphabetical order.
    source.SetLookupItemsSorted(true);
    target.Assign(&source);
    EXPECT_TRUE(target.GetLookupItemsSorted());
    EXPECT_EQ(target.GetLookupItems()->Text(), "a\r\nb\r\nc\r\n");
}

TEST_F(TextEditPropertiesTest, ViewStyleIsReadFromTheButtonsViewStyleAndHideCursor)
{
    TcxTextEditProperties properties(nullptr);
    // One object goes through the styles in turn. Ending with vsNormal shows that the cursor and
    // free text come back after the styles that take them away.
    for (TcxTextEditViewStyle style : {vsHideCursor, vsButtonsOnly, vsButtonsAutoWidth, vsNormal}) {
        properties.SetViewStyle(style);
        EXPECT_EQ(properties.GetViewStyle(), style);
        EXPECT_EQ(properties.GetHideCursor(), style != vsNormal);
        EXPECT_EQ(properties.GetEditingStyle(),
                  style == vsNormal ? TextEditingStyle::FreeText : TextEditingStyle::NoText);
    }
}

}  // namespace
