/*
 * Exercises the currency editor's settings object on its own, with no editor placed on a form: the
 * text parser, the count of decimals, the judging of typed characters, the way between text and
 * edit value, the bounds and the storing of settings. A locale scope held by the fixture covers
 * the whole of a test, so the point and the comma in the texts mean the same on any machine.
 * Tables of cases stream their input into the failure message, so a failing row names itself. The
 * storing test writes a repository to text and reads that text into a second one.
 */
#include "controls/editors/specialised/currency_edit_properties.h"

#include "controls/editors/specialised/repository_items.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/rtl/format_settings.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"

namespace
{

// A point for decimals and a comma for thousands, as the cases are written.
class CurrencyPropertiesTest : public SpecialisedFormTest
{
protected:
    // Starts from the settings in force and replaces just the three fields the cases depend on. It
    // is static because it runs as the initialiser of Locale, before the fixture is fully built.
    static TFormatSettings PointLocale()
    {
        TFormatSettings settings = FormatSettings();
        settings.DecimalSeparator = '.';
        settings.ThousandSeparator = ',';
        settings.CurrencyDecimals = 2;
        return settings;
    }
    // As a member it takes effect before a test body runs and ends before the base fixture is torn
    // down.
    FormatSettingsScope Locale{PointLocale()};
};

TEST_F(CurrencyPropertiesTest, TheParserTakesTheRangeAndRefusesSeparatorsAlone)
{
    struct Case
    {
        const char* Text;
        bool Ok;
        double Number;
    };
    // The large numbers sit on both sides of the largest double, about 1.798e308: 1.7e308 is
    // taken, while 1.8e308 and 1e309 overflow and are refused. 1e-320 is below the normal range
    // but still not zero, so it must not be refused or flattened to 0.
    const Case cases[] = {
        {"", true, 0},           {"1,234.5", true, 1234.5}, {"0.00004", true, 0.00004}, {"-12", true, -12},
        {"1e-320", true, 1e-320}, {"1.7e308", true, 1.7e308}, {"1e309", false, 0},        {"1.8e308", false, 0},
        {",,,", false, 0},       {",", false, 0},           {"abc", false, 0},          {"-", false, 0},
        {"+", false, 0},         {"1e", false, 0},          {"1.2.3", false, 0},
    };
    for (const Case& c : cases) {
        // Starting at -1 proves that a refused text writes 0: had the parser left the output
        // alone, the refused rows would still read -1.
        double number = -1;
        EXPECT_EQ(TryCurrencyTextToFloat(c.Text, number), c.Ok) << c.Text;
        EXPECT_DOUBLE_EQ(number, c.Number) << c.Text;
    }
}

TEST_F(CurrencyPropertiesTest, DecimalPlacesCountOnlyTheDigitsBeforeAnExponent)
{
    struct Case
    {
        int Places;
        const char* Text;
        bool Ok;
    };
    // "1.5E3" has one decimal and fits 1 place although it stands for 1500; "1.55e3" has two and
    // does not. "12." has a separator with no digits after it, which fits 0 places. "x" fails for
    // not being a number at all.
    const Case cases[] = {{2, "1.25", true}, {2, "1.257", false}, {1, "1.5E3", true}, {1, "1.55e3", false},
                          {0, "12.", true},  {0, "12.5", false},  {2, "12", true},   {2, "x", false}};
    for (const Case& c : cases)
        EXPECT_EQ(CheckDecimalPlaces(c.Places, c.Text), c.Ok) << c.Places << " " << c.Text;
}

TEST_F(CurrencyPropertiesTest, TypedCharactersAreJudgedOnTheWouldBeText)
{
    TcxCurrencyEditProperties properties(nullptr);
    properties.SetDecimalPlaces(2);
    struct Case
    {
        const char* Text;
        int SelStart, SelLength;
        char Ch;
        bool Thousands;
        bool Valid;
    };
    // The character replaces the selection and the result is what gets judged: "12" with both
    // characters selected and "-" typed becomes "-", which is allowed. Inserting "," at 1 in "125"
    // gives "1,25", so with thousand separators in use the grouping by threes is not enforced.
    const Case cases[] = {
        {"1.25", 4, 0, '7', false, false},  // a third decimal
        {"1.25", 0, 0, '3', false, true},   // 31.25
        {"", 0, 0, '-', false, true},       // a lone minus starts a negative number
        {"12", 0, 2, '-', false, true},     // also over the whole selection
        {"", 0, 0, '+', false, false},      // a lone plus is refused
        {"12", 2, 0, 'e', false, false},    // a lone exponent letter does not convert
        {"1.2", 3, 0, '.', false, false},   // a second separator
        {"12", 2, 0, '.', false, true},
        {"125", 1, 0, ',', false, false},   // not a candidate without thousand separators
        {"125", 1, 0, ',', true, true},
        {"12", 2, 0, 'x', false, false},
    };
    for (const Case& c : cases) {
        // Set on each turn because the rows share one properties object; otherwise a row would
        // inherit the setting of the row before.
        properties.SetUseThousandSeparator(c.Thousands);
        EXPECT_EQ(properties.IsValidChar(c.Text, c.SelStart, c.SelLength, c.Ch), c.Valid)
            << c.Text << " + '" << c.Ch << "' at " << c.SelStart;
    }
}

TEST_F(CurrencyPropertiesTest, DecimalPlacesFollowTheLocaleUntilAssigned)
{
    TcxCurrencyEditProperties properties(nullptr);
    EXPECT_EQ(properties.GetDecimalPlaces(), 2);
    TFormatSettings three = PointLocale();
    three.CurrencyDecimals = 3;
    {
        FormatSettingsScope scope(three);
        EXPECT_EQ(properties.GetDecimalPlaces(), 3) << "read at each use";
        EXPECT_FALSE(properties.IsDecimalPlacesStored());
        properties.SetDecimalPlaces(3);
        EXPECT_TRUE(properties.IsDecimalPlacesStored()) << "assigned even when equal to the locale's";
    }
    // The inner scope has ended and the locale is back at 2 decimals, so a 3 here can come only
    // from the assignment.
    EXPECT_EQ(properties.GetDecimalPlaces(), 3);
}

TEST_F(CurrencyPropertiesTest, TextsBecomeEditValuesAndEditValuesNumbers)
{
    TcxCurrencyEditProperties properties(nullptr);
    properties.SetNullString("нет"_cp);
    EXPECT_TRUE(VarIsNull(properties.TextToEditValue("")));
    EXPECT_TRUE(VarIsNull(properties.TextToEditValue("нет"_cp)));
    // A text that does not parse gives null here and raises nothing, the same result as an empty
    // text or the null text.
    EXPECT_TRUE(VarIsNull(properties.TextToEditValue("1..2")));
    EXPECT_DOUBLE_EQ(properties.TextToEditValue("1,000.5").AsDouble(), 1000.5);
    properties.SetNullable(false);
    const Variant zero = properties.TextToEditValue("");
    EXPECT_EQ(VarType(zero), varCurrency) << "not nullable: an empty text is 0";
    EXPECT_EQ(zero.AsDouble(), 0);

    struct Case
    {
        Variant Value;
        double Number;
    };
    // Null and strings that do not parse count as 0, so a caller cannot tell them from a real zero
    // by the number alone.
    const Case cases[] = {{Null(), 0}, {Variant(AnsiString("0.00004")), 0.00004}, {Variant(AnsiString("abc")), 0},
                          {Variant(AnsiString(",,")), 0}, {Variant(5.5), 5.5}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TcxCustomCurrencyEditProperties::EditValueToNumber(c.Value), c.Number) << VarToStr(c.Value);
}

TEST_F(CurrencyPropertiesTest, WrittenValuesAreClampedOnlyByBoundsThatApply)
{
    TcxCurrencyEditProperties properties(nullptr);
    EXPECT_EQ(properties.ClampToBounds(-5), -5) << "both bounds 0: none applies";
    // The bounds are set one after the other, and clamping is checked only once the pair 10 to 20
    // is complete.
    properties.SetMinValue(10);
    properties.SetMaxValue(20);
    EXPECT_EQ(properties.ClampToBounds(5), 10);
    EXPECT_EQ(properties.ClampToBounds(25), 20);
    EXPECT_EQ(properties.ClampToBounds(15), 15);
}

TEST_F(CurrencyPropertiesTest, SettingsRoundTripStoringOnlyWhatDiffers)
{
    TcxEditRepository repository(nullptr);
    auto* item =
        static_cast<TcxEditRepositoryCurrencyItem*>(repository.CreateItem(ClassOf<TcxEditRepositoryCurrencyItem>()));
    // The name is what FindComponent looks for after the text has been read back.
    item->SetName("Money");
    const AnsiString plain = WriteComponentText(&repository);
    // The names are searched for in the whole text, which works because the repository holds a
    // single item.
    for (const char* name : {"DecimalPlaces", "Nullable", "UseThousandSeparator"})
        EXPECT_EQ(plain.find(name), AnsiString::npos) << name << "\n" << plain;

    item->GetTypedProperties()->SetDecimalPlaces(2);  // the locale's number, but assigned
    item->GetTypedProperties()->SetNullable(false);
    item->GetTypedProperties()->SetNullString("пусто"_cp);
    const AnsiString text = WriteComponentText(&repository);
    TcxEditRepository again(nullptr);
    ReadComponentText(&again, text);
    auto* read = dynamic_cast<TcxEditRepositoryCurrencyItem*>(again.FindComponent("Money"));
    // Stops the test here if the item was not read back, since the lines below go through the
    // pointer.
    ASSERT_NE(read, nullptr) << text;
    EXPECT_TRUE(read->GetTypedProperties()->IsDecimalPlacesStored()) << text;
    EXPECT_EQ(read->GetTypedProperties()->GetDecimalPlaces(), 2);
    EXPECT_FALSE(read->GetTypedProperties()->GetNullable());
    EXPECT_EQ(read->GetTypedProperties()->GetNullString(), "пусто"_cp);
}

} // namespace
