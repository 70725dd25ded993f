/*
 * Pins down how Variant picks a type code, converts, calculates, compares, holds arrays and refers
 * to other variants. Most tests walk a table of cases and check the type code as well as the text,
 * since the text alone cannot tell an Integer 5 from a Double 5. The fixture fixes the locale, on
 * which both parsing and printing depend, and VariantErrorOf turns a raised EVariantError into its
 * message so that failures can be compared too.
 */
#include "platform/rtl/variant.h"

#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/rtl_strings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>

namespace
{
// Every test runs with the Russian conventions written out, whatever the process holds.
class VariantTest : public ::testing::Test
{
protected:
    // Held as a member so that it lasts for the whole test body: gtest builds a new fixture object
    // for each test.
    FormatSettingsScope FSettings{TFormatSettings::Russian()};
};

// Runs `action` and answers the message of the EVariantError it raised ("" when none was raised).
AnsiString VariantErrorOf(const std::function<void()>& action)
{
    try {
        // An exception of another type passes through and fails the test in gtest, so a match on
        // the message also proves the class.
        action();
    } catch (const EVariantError& error) {
        return error.Message();
    }
    return "";
}

// TDateTime counts days from 30.12.1899 and keeps the time of day in the fraction, so kMarch15 +
// 0.5 is noon of that day.
const TDateTime kMarch15 = 40252;  // 15.03.2010
}

using VariantTypes = VariantTest;
// The alias gives these tests a suite name of their own while they share the one fixture.
TEST_F(VariantTypes, ConstructorsChooseTheTypeCode)
{
    struct Case
    {
        Variant Value;
        TVarType Type;
    };
    // Small integers keep their own width instead of widening to Integer, and a single character
    // is text, not a number. An array's code is varArray combined with the code of its elements.
    const Case cases[] = {
        {Variant(), varEmpty},
        {Null(), varNull},
        {Unassigned(), varEmpty},
        {true, varBoolean},
        {std::int8_t(-3), varShortInt},
        {std::uint8_t(200), varByte},
        {std::int16_t(-300), varSmallint},
        {std::uint16_t(60000), varWord},
        {42, varInteger},
        {4000000000u, varLongWord},
        {Int64(1) << 40, varInt64},
        {1.5f, varSingle},
        {1.5, varDouble},
        {Currency(1.5L), varCurrency},
        {VarFromDateTime(kMarch15), varDate},
        {"text", varString},
        {'x', varString},
        {AnsiString("text"), varString},
        {u"текст", varOleStr},
        {VarArrayCreate({0, 1}, varInteger), TVarType(varArray | varInteger)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VarType(c.Value), c.Type) << "expected type " << c.Type;
    // 2^64 - 1 is above the Int64 maximum of 2^63 - 1, and the constructor raises rather than wrap
    // to a negative number.
    EXPECT_THROW(Variant{std::numeric_limits<std::uint64_t>::max()}, EVariantError);
    // A pointer other than text must not slip in as a Boolean.
    static_assert(!std::is_constructible_v<Variant, const int*>);
    static_assert(!std::is_constructible_v<Variant, TVariantRelationship*>);
    // Text pointers stay accepted, whether to mutable or to wide characters.
    static_assert(std::is_constructible_v<Variant, char*>);
    static_assert(std::is_constructible_v<Variant, const char16_t*>);
}

TEST_F(VariantTypes, QueriesGroupTheTypes)
{
    struct Case
    {
        Variant Value;
        bool IsStr, IsOrdinal, IsFloat, IsNumeric;
    };
    // A Boolean counts as ordinal and numeric, and Currency as a float. A date belongs to no
    // group, although it is built from a number of days.
    const Case cases[] = {
        {"a", true, false, false, false},
        {u"a", true, false, false, false},
        {true, false, true, false, true},
        {std::uint8_t(1), false, true, false, true},
        {Int64(1), false, true, false, true},
        {1.0f, false, false, true, true},
        {Currency(1.0L), false, false, true, true},
        {VarFromDateTime(1), false, false, false, false},
        {Null(), false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VarIsStr(c.Value), c.IsStr) << VarType(c.Value);
        EXPECT_EQ(VarIsOrdinal(c.Value), c.IsOrdinal) << VarType(c.Value);
        EXPECT_EQ(VarIsFloat(c.Value), c.IsFloat) << VarType(c.Value);
        EXPECT_EQ(VarIsNumeric(c.Value), c.IsNumeric) << VarType(c.Value);
    }
    // Null and Empty are different states, and neither query accepts the other's value.
    EXPECT_TRUE(VarIsNull(Null()));
    EXPECT_FALSE(VarIsNull(Variant()));
    EXPECT_TRUE(VarIsEmpty(Variant()));
    EXPECT_FALSE(VarIsEmpty(Null()));
}

using VariantText = VariantTest;
TEST_F(VariantText, ValuesBecomeTextByTheLocale)
{
    struct Case
    {
        Variant Value;
        AnsiString Expected;
    };
    // Null and Empty both print as nothing. A Double shows 15 significant digits, and a date shows
    // its time only when the fraction is not zero: kMarch15 prints the day alone, half a day more
    // adds 12:00:00.
    const Case cases[] = {
        {Variant(), ""},
        {Null(), ""},
        {-7, "-7"},
        {Int64(-1234567890123), "-1234567890123"},
        {true, "True"},
        {false, "False"},
        {2.5, "2,5"},
        {1.0 / 3, "0,333333333333333"},
        {0.1f, "0,1"},  // a Single shows its 7 significant digits, not the double's noise
        {Currency(12.5L), "12,5"},
        {VarFromDateTime(kMarch15), "15.03.2010"},
        {VarFromDateTime(kMarch15 + 0.5), "15.03.2010 12:00:00"},
        {u"Привет", "Привет"_cp},
        {"Привет"_cp, "Привет"_cp},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VarToStr(c.Value), c.Expected) << "type " << VarType(c.Value);
}

TEST_F(VariantText, NullHasTextOnlyThroughVarToStr)
{
    // The default stands in for Null alone; Empty still gives an empty string.
    EXPECT_EQ(VarToStrDef(Null(), "нет"_cp), "нет"_cp);
    EXPECT_EQ(VarToStrDef(Variant(), "нет"_cp), "");
    EXPECT_EQ(VarToStrDef(5, "нет"_cp), "5");
    // The member conversions raise on Null, where VarToStr answers an empty string.
    EXPECT_EQ(VariantErrorOf([] { Null().AsString(); }), SInvalidVarCast);
    EXPECT_EQ(VariantErrorOf([] { Null().AsInteger(); }), SInvalidVarCast);
    EXPECT_EQ(VariantErrorOf([] { VarToStr(VarArrayOf({1})); }), SInvalidVarCast);
}

TEST_F(VariantText, TextBecomesNumbersBooleansAndDates)
{
    EXPECT_EQ(Variant("12").AsInteger(), 12);
    // The $ prefix marks hexadecimal: 15 * 16 + 15 = 255.
    EXPECT_EQ(Variant("$FF").AsInteger(), 255);
    EXPECT_EQ(Variant(" 3,5").AsExtended(), 3.5L);
    EXPECT_EQ(Variant("2,5").AsInteger(), 2);  // rounded half to even
    // Boolean text goes through its Boolean value, and True as a number is -1.
    EXPECT_EQ(Variant("True").AsInteger(), -1);
    EXPECT_EQ(Variant(u"17").AsInt64(), 17);
    // The raw value of a Currency counts ten-thousandths, so 12,3456 is 123456.
    EXPECT_EQ(Variant("12,3456").AsCurrency(), Currency::FromRaw(123456));

    struct BooleanCase
    {
        const char* Text;
        bool Expected;
    };
    // The words match in any letter case, and other text is read as a number where non-zero means
    // True. "0,5" shows that no rounding to an integer comes first: half to even would make it 0,
    // hence False.
    const BooleanCase booleans[] = {{"true", true}, {"FALSE", false}, {"tRuE", true}, {"0", false}, {"-1", true}, {"0,5", true}};
    for (const BooleanCase& c : booleans)
        EXPECT_EQ(Variant(c.Text).AsBoolean(), c.Expected) << c.Text;

    EXPECT_EQ(Variant("15.03.2010").AsDateTime(), kMarch15);
    EXPECT_EQ(VarToDateTime("15.03.2010 12:00"), kMarch15 + 0.5);
    // Text that holds a plain number is taken as a day count.
    EXPECT_EQ(Variant("40252").AsDateTime(), kMarch15);

    // Empty text is no number, unlike an Empty variant, which counts as 0.
    for (const char* bad : {"abc", "", "1,2,3", "12abc"})
        EXPECT_EQ(VariantErrorOf([bad] { Variant(bad).AsExtended(); }), SInvalidVarCast) << bad;
    EXPECT_EQ(VariantErrorOf([] { Variant("yes").AsBoolean(); }), SInvalidVarCast);
    EXPECT_EQ(VariantErrorOf([] { Variant("когда-то"_cp).AsDateTime(); }), SInvalidVarCast);
}

TEST_F(VariantText, ConversionsFollowTheProcessSettings)
{
    TFormatSettings settings = TFormatSettings::Russian();
    settings.DecimalSeparator = '.';
    settings.DateSeparator = '/';
    settings.ShortDateFormat = "MM/dd/yyyy";
    // Nested inside the fixture's scope and destroyed before it, so the two end in the reverse
    // order of their start.
    FormatSettingsScope scope(settings);
    EXPECT_EQ(VarToStr(2.5), "2.5");
    EXPECT_EQ(Variant("2.5").AsExtended(), 2.5L);
    // The text is parsed with the new separator before the sum: 1.5 + 1 = 2.5.
    EXPECT_EQ(VarToStr(Variant("1.5") + 1), "2.5");
    EXPECT_EQ(VarToStr(VarFromDateTime(kMarch15)), "03/15/2010");
    EXPECT_EQ(Variant("03/15/2010").AsDateTime(), kMarch15);
    // With the dot as separator the comma form is no longer a number, so no Russian fallback may
    // remain.
    EXPECT_EQ(VariantErrorOf([] { Variant("2,5").AsExtended(); }), SInvalidVarCast);
}

using VariantConvert = VariantTest;
TEST_F(VariantConvert, FloatsRoundHalvesToEvenAndRangesAreChecked)
{
    struct Case
    {
        Variant Value;
        Int64 Expected;
    };
    // An exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Currency(2.5001) lies
    // past the half and gives 3, so the decision needs all four decimals.
    const Case cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4999, 2}, {Currency(2.5L), 2}, {Currency(3.5L), 4},
        {Currency(-3.5L), -4}, {Currency(2.5001L), 3}, {true, -1}, {Variant(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Value.AsInt64(), c.Expected) << VarToStr(c.Value);

    const Variant failures[] = {
        Int64(1) << 40,                           // AsInteger: beyond 32 bits
        std::numeric_limits<double>::quiet_NaN(), //
        std::numeric_limits<double>::infinity(),  //
        1e19,                                      // beyond Int64
    };
    // gtest evaluates the streamed VarToStr(v) only when the check fails, so it plays no part in a
    // passing run.
    for (const Variant& v : failures)
        EXPECT_EQ(VariantErrorOf([&v] { v.AsInteger(); }), SInvalidVarCast) << VarToStr(v);
}

TEST_F(VariantConvert, VarAsTypeConvertsOrRaises)
{
    struct Case
    {
        Variant Value;
        TVarType Type;
        AnsiString Text;  // the converted value as text
    };
    // Numbers round rather than truncate, so 3.7 becomes 4. A conversion to varEmpty drops the
    // value, and Empty converted to Integer becomes 0.
    const Case cases[] = {
        {"42", varInteger, "42"},
        {3.7, varInteger, "4"},
        {300, varSmallint, "300"},
        {-5, varShortInt, "-5"},
        {true, varString, "True"},
        {5, varBoolean, "True"},
        {"false", varBoolean, "False"},
        {u"текст", varString, "текст"_cp},
        {"текст"_cp, varOleStr, "текст"_cp},
        {"15.03.2010", varDate, "15.03.2010"},
        {"1,25", varCurrency, "1,25"},
        {1.25, varSingle, "1,25"},
        {Int64(7), varDouble, "7"},
        {7, varEmpty, ""},
        {Variant(), varInteger, "0"},
    };
    for (const Case& c : cases) {
        const Variant converted = VarAsType(c.Value, c.Type);
        EXPECT_EQ(VarType(converted), c.Type) << c.Text;
        EXPECT_EQ(VarToStr(converted), c.Text) << "to type " << c.Type;
    }
    // Any value may be turned into Null, but the table below shows that Null does not convert to
    // an Integer or a string.
    EXPECT_TRUE(VarIsNull(VarAsType(5, varNull)));

    struct Failure
    {
        Variant Value;
        TVarType Type;
    };
    // A value outside the target's range raises instead of wrapping: 300 is above a Byte's 255,
    // 70000 above a Smallint's 32767, -1 below the unsigned types and 1e300 beyond a Single's
    // roughly 3.4e38. An array does not become a scalar, nor a scalar an array.
    const Failure failures[] = {
        {300, varByte}, {-1, varWord}, {70000, varSmallint}, {-1, varLongWord}, {1e300, varSingle},
        {Null(), varInteger}, {Null(), varString}, {"x", varDouble}, {VarArrayOf({1}), varInteger},
        {1, varDispatch}, {1, TVarType(varArray | varInteger)},
    };
    for (const Failure& f : failures)
        EXPECT_EQ(VariantErrorOf([&f] { VarAsType(f.Value, f.Type); }), SInvalidVarCast) << "to type " << f.Type;
}

using VariantArithmetic = VariantTest;
TEST_F(VariantArithmetic, MixedOperandsFollowTheDocumentedRules)
{
    // 2147483647, so adding 1 is the smallest step that leaves 32 bits.
    const Variant maxInteger = std::numeric_limits<Integer>::max();
    struct Case
    {
        const char* What;
        // Results are computed while the table is built, so an exception in one row ends the test
        // before the loop checks anything.
        Variant Result;
        TVarType Type;
        AnsiString Text;
    };
    // Plus joins when both operands are strings; with a number on one side the text is parsed, so
    // "2" + 3 is 5 but "2" + "3" is "23". Minus is arithmetic even between two strings. Empty
    // takes the neutral value of its partner: 0 beside a number, "" beside text. VarIntDiv rounds
    // a float operand before dividing: 7.6 becomes 8 and gives 4, where dropping the fraction
    // would give 3.
    const Case cases[] = {
        {"numeric text takes part as a number", Variant("2") + 3, varInteger, "5"},
        {"two strings join", Variant("2") + Variant("3"), varString, "23"},
        {"float text multiplies", Variant("2,5") * 2, varDouble, "5"},
        {"text minus text is arithmetic", Variant("7") - Variant("2"), varInteger, "5"},
        {"Empty adds as 0", Variant() + 5, varInteger, "5"},
        {"Empty joins as an empty string", Variant() + Variant("x"), varString, "x"},
        {"two wide strings stay wide", Variant(u"ab") + Variant(u"cd"), varOleStr, "abcd"},
        {"a narrow string makes the join narrow", Variant(u"ab") + Variant("cd"), varString, "abcd"},
        {"integer division gives a double", Variant(7) / 2, varDouble, "3,5"},
        {"small integers widen to Integer", Variant(std::int16_t(30000)) + Variant(std::int16_t(30000)), varInteger, "60000"},
        {"past 32 bits the result is Int64", maxInteger + 1, varInt64, "2147483648"},
        {"Currency with an integer stays Currency", Variant(Currency(1.5L)) + 1, varCurrency, "2,5"},
        {"Currency sums are exact", Variant(Currency(0.1L)) * 3, varCurrency, "0,3"},
        {"Currency times Currency", Variant(Currency(1.5L)) * Variant(Currency(1.5L)), varCurrency, "2,25"},
        {"a float beats Currency", Variant(0.5) + Variant(Currency(1.0L)), varDouble, "1,5"},
        {"date plus days is a date", VarFromDateTime(kMarch15) + 1, varDate, "16.03.2010"},
        {"date minus days is a date", VarFromDateTime(kMarch15) - Variant(0.5), varDate, "14.03.2010 12:00:00"},
        {"date minus date is days", VarFromDateTime(kMarch15) - VarFromDateTime(kMarch15 - 10), varDouble, "10"},
        {"True counts as -1", Variant(true) + 1, varInteger, "0"},
        {"mod keeps the dividend's sign", Variant(-7) % 3, varInteger, "-1"},
        {"mod of text", Variant("7") % Variant(3), varInteger, "1"},
        {"div truncates", VarIntDiv(7, 2), varInteger, "3"},
        {"div rounds a float operand first", VarIntDiv(7.6, 2), varInteger, "4"},
        {"div by -1 of the lowest Integer widens", VarIntDiv(std::numeric_limits<Integer>::min(), -1), varInt64, "2147483648"},
        {"compound assignment", [] { Variant v = 1; v += 2; v *= "3"; return v; }(), varInteger, "9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VarType(c.Result), c.Type) << c.What;
        EXPECT_EQ(VarToStr(c.Result), c.Text) << c.What;
    }
}

TEST_F(VariantArithmetic, NullPropagatesAndFailuresRaise)
{
    const Variant null = Null();
    // Null wins before the other operand is looked at: "x" is not parsed and the zero divisor is
    // not noticed, so neither raises.
    for (const Variant& result : {null + 1, Variant(1) - null, null * "x", null / 0, null % 2, VarIntDiv(3, null), -null,
                                  VarNot(null), null + null})
        EXPECT_TRUE(VarIsNull(result));

    EXPECT_EQ(VariantErrorOf([] { Variant("abc") + 1; }), SInvalidVarCast);
    EXPECT_EQ(VariantErrorOf([] { Variant(1) * "abc"; }), SInvalidVarCast);
    // An array fails as an operand (SInvalidVarOp), while unreadable text fails as a conversion
    // (SInvalidVarCast).
    EXPECT_EQ(VariantErrorOf([] { VarArrayOf({1}) + 1; }), SInvalidVarOp);
    EXPECT_EQ(VariantErrorOf([] { -VarArrayOf({1}); }), SInvalidVarOp);
    // The slash is float division, so 1 / 0 raises EZeroDivide and 0.0 / 0.0, which has no value,
    // EInvalidOp. The integer operations raise EDivByZero, also for an Empty divisor, since it
    // counts as 0.
    EXPECT_THROW(Variant(1) / 0, EZeroDivide);
    EXPECT_THROW(Variant(0.0) / 0.0, EInvalidOp);
    EXPECT_THROW(Variant(5) % 0, EDivByZero);
    EXPECT_THROW(VarIntDiv(5, Variant()), EDivByZero);
    // Integer results widen to Int64, but there is no wider integer type after that, so passing
    // its range raises. The lowest Int64 has no positive counterpart, which is why both
    // multiplying it by -1 and negating it overflow.
    EXPECT_THROW(Variant(std::numeric_limits<Int64>::max()) + 1, EIntOverflow);
    EXPECT_THROW(Variant(std::numeric_limits<Int64>::min()) * -1, EIntOverflow);
    EXPECT_THROW(-Variant(std::numeric_limits<Int64>::min()), EIntOverflow);
    // The largest Double is about 1.8e308, so the product would be infinite.
    EXPECT_THROW(Variant(1e308) * 10, EOverflow);
}

TEST_F(VariantArithmetic, NegationKeepsFloatCurrencyAndDateTypes)
{
    struct Case
    {
        Variant Result;
        TVarType Type;
        AnsiString Text;
    };
    // The lowest Integer widens, as 2147483648 does not fit in 32 bits. Text becomes a number
    // first, and its form chooses the type: "3" gives an Integer, "2,5" a Double.
    const Case cases[] = {
        {-Variant(5), varInteger, "-5"},
        {-Variant(std::numeric_limits<Integer>::min()), varInt64, "2147483648"},
        {-Variant(1.5f), varSingle, "-1,5"},
        {-Variant(1.5), varDouble, "-1,5"},
        {-Variant(Currency(1.5L)), varCurrency, "-1,5"},
        {-Variant("3"), varInteger, "-3"},
        {-Variant("2,5"), varDouble, "-2,5"},
        {-Variant(), varInteger, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VarType(c.Result), c.Type) << c.Text;
        EXPECT_EQ(VarToStr(c.Result), c.Text);
    }
    EXPECT_EQ(VarType(-VarFromDateTime(2)), varDate);
    // The number of days changes sign while the type stays a date.
    EXPECT_EQ(VarToDateTime(-VarFromDateTime(2)), -2.0);
}

TEST_F(VariantArithmetic, LogicIsBooleanOnBooleansAndBitwiseOtherwise)
{
    struct Case
    {
        const char* What;
        Variant Result;
        TVarType Type;
        AnsiString Text;
    };
    // Two Booleans, or a Boolean with Boolean text, give a Boolean; with an integer the work is on
    // bits. True is then -1, all bits set, so True and 6 is 6. Likewise 12 and 10 is 1100 and
    // 1010, giving 1000, or 8. Null yields to a Boolean that settles the result alone: False for
    // and, True for or. The integer 0 gets no such treatment, so 0 and Null is Null.
    const Case cases[] = {
        {"not True", VarNot(true), varBoolean, "False"},
        {"! is not", !Variant(false), varBoolean, "True"},
        {"not of Boolean text", VarNot("false"), varBoolean, "True"},
        {"not of an integer", VarNot(0), varInteger, "-1"},
        {"not of Empty", VarNot(Variant()), varInteger, "-1"},
        {"and of Booleans", Variant(true) & Variant(false), varBoolean, "False"},
        {"or of Booleans", Variant(true) | Variant(false), varBoolean, "True"},
        {"xor of Booleans", VarXor(true, true), varBoolean, "False"},
        {"Boolean with Boolean text", VarAnd(true, "TRUE"), varBoolean, "True"},
        {"bitwise and", Variant(12) & Variant(10), varInteger, "8"},
        {"bitwise or", VarOr(12, 3), varInteger, "15"},
        {"bitwise xor", Variant(6) ^ Variant(3), varInteger, "5"},
        {"Boolean with an integer is bitwise", VarAnd(true, 6), varInteger, "6"},
        {"integer text is bitwise", VarOr("8", 1), varInteger, "9"},
        {"False and Null is False", VarAnd(false, Null()), varBoolean, "False"},
        {"Null and False is False", VarAnd(Null(), false), varBoolean, "False"},
        {"True or Null is True", VarOr(true, Null()), varBoolean, "True"},
        {"True and Null is Null", VarAnd(true, Null()), varNull, ""},
        {"False or Null is Null", VarOr(Null(), false), varNull, ""},
        {"xor with Null is Null", VarXor(true, Null()), varNull, ""},
        {"integer and Null is Null", VarAnd(0, Null()), varNull, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VarType(c.Result), c.Type) << c.What;
        EXPECT_EQ(VarToStr(c.Result), c.Text) << c.What;
    }
    EXPECT_EQ(VariantErrorOf([] { VarAnd(1, "abc"); }), SInvalidVarCast);
}

using VariantCompare = VariantTest;
TEST_F(VariantCompare, RelationshipsAcrossTypes)
{
    // 2^53 is where a Double stops holding every integer: 2^53 + 1 would round back to 2^53, and a
    // comparison through Double would call the two equal.
    const Int64 big = Int64(1) << 53;
    struct Case
    {
        const char* What;
        Variant A, B;
        TVariantRelationship Expected;
    };
    // The pair of types decides the method: "10" is above the number 9, but below the text "9"
    // because '1' sorts before '9'. In "ёж" against "еа" the first letters tie, so ж after а
    // decides. The largest Currency is 922337203685477.5807, and its fraction must survive the
    // comparison with the Int64. Pairs without an order, such as Null with a value or NaN with a
    // number, answer vrNotEqual.
    const Case cases[] = {
        {"Integer and Double", 1, 1.0, vrEqual},
        {"Byte and Int64", std::uint8_t(200), Int64(200), vrEqual},
        {"text order", "abc", "abd", vrLessThan},
        {"wide and narrow text", u"abc", "abc", vrEqual},
        {"numeric text against a number", "10", 9, vrGreaterThan},
        {"numeric text against numeric text is text", "10", "9", vrLessThan},
        {"ё sorts with е", "ёж"_cp, "еа"_cp, vrGreaterThan},
        {"lower case sorts before upper case", "abc", "ABC", vrLessThan},
        {"False before True", false, true, vrLessThan},
        {"Boolean against its text", true, "True", vrEqual},
        {"Boolean against a number is -1", true, -1, vrEqual},
        {"Currency against Double", Currency(1.5L), 1.5, vrEqual},
        {"Currency against Integer", Currency(2.0L), 3, vrLessThan},
        {"large integers compare exactly", big + 1, big, vrGreaterThan},
        {"large Currency against Int64", Currency::FromRaw(std::numeric_limits<Int64>::max()), Int64(922337203685477), vrGreaterThan},
        {"Empty equals 0", Variant(), 0, vrEqual},
        {"Empty equals an empty string", Variant(), "", vrEqual},
        {"Empty is below a string", Variant(), "a", vrLessThan},
        {"Empty equals Empty", Variant(), Variant(), vrEqual},
        {"date against its text", VarFromDateTime(kMarch15), "15.03.2010", vrEqual},
        {"date against a number", VarFromDateTime(kMarch15), 40253, vrLessThan},
        {"Null against Null", Null(), Null(), vrEqual},
        {"Null against a value", Null(), 1, vrNotEqual},
        {"Null against Empty", Variant(), Null(), vrNotEqual},
        {"NaN has no order", std::numeric_limits<double>::quiet_NaN(), 1.0, vrNotEqual},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VarCompareValue(c.A, c.B), c.Expected) << c.What;
    }
}

// The operators give Null a place in the order, below Empty and negative numbers too, whereas
// VarCompareValue reports a Null and a value merely as vrNotEqual.
TEST_F(VariantCompare, OperatorsPutNullBelowEverything)
{
    const Variant null = Null();
    EXPECT_TRUE(null == Null());
    EXPECT_FALSE(null == Variant());
    EXPECT_FALSE(Variant(0) == null);
    EXPECT_TRUE(null < Variant());
    EXPECT_TRUE(null < -1000);
    EXPECT_FALSE(Variant(-1000) < null);
    EXPECT_TRUE(Variant(-1000) > null);
    // Null equals Null, so <= and >= hold while < does not.
    EXPECT_TRUE(null <= null);
    EXPECT_TRUE(null >= null);
    EXPECT_FALSE(null < null);

    EXPECT_TRUE(Variant(2) < 3);
    EXPECT_TRUE(Variant(3) <= 3.0);
    EXPECT_TRUE(Variant("b") > "a");
    EXPECT_TRUE(Variant(1) == "1");
    EXPECT_TRUE(Variant(1) != 2);
    const Variant nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is not even equal to itself, and >= must not be worked out as the opposite of <, which
    // would make it true here.
    EXPECT_FALSE(nan == nan);
    EXPECT_FALSE(nan < 1.0);
    EXPECT_FALSE(nan >= 1.0);
}

TEST_F(VariantCompare, ArraysAndBadTextRaise)
{
    EXPECT_EQ(VariantErrorOf([] { VarCompareValue(VarArrayOf({1}), VarArrayOf({1})); }), SInvalidVarOp);
    // An array raises even against Null, so the Null rule must not answer before the operands are
    // checked.
    EXPECT_EQ(VariantErrorOf([] { (void)(VarArrayOf({1}) == Null()); }), SInvalidVarOp);
    EXPECT_EQ(VariantErrorOf([] { (void)(Variant("abc") < 5); }), SInvalidVarCast);
    EXPECT_EQ(VariantErrorOf([] { (void)(Variant(true) == "yes"); }), SInvalidVarCast);
}

using VariantArray = VariantTest;
TEST_F(VariantArray, TypedArrayConvertsWhatIsPut)
{
    // Both bounds are inclusive, so this makes three elements, indexed 1 to 3. Integer elements
    // start as 0, not as Empty.
    Variant array = VarArrayCreate({1, 3}, varInteger);
    EXPECT_TRUE(VarIsArray(array));
    EXPECT_EQ(VarArrayDimCount(array), 1);
    EXPECT_EQ(VarArrayLowBound(array, 1), 1);
    EXPECT_EQ(VarArrayHighBound(array, 1), 3);
    EXPECT_EQ(VarType(VarArrayGet(array, 2)), varInteger);
    EXPECT_EQ(VarArrayGet(array, 2).AsInteger(), 0);

    // VarArrayPut takes the value before the index, while PutElement takes the index first.
    VarArrayPut(array, "7", 2);
    EXPECT_EQ(VarType(array.GetElement(2)), varInteger);
    EXPECT_EQ(array.GetElement(2).AsInteger(), 7);
    EXPECT_EQ(VariantErrorOf([&array] { array.PutElement(2, "x"); }), SInvalidVarCast);
    EXPECT_EQ(array.GetElement(2).AsInteger(), 7);  // the failed put left the element alone

    // 0 and 4 lie just outside the bounds. The lowest Integer guards the check itself: subtracting
    // the low bound 1 from it in 32 bits would overflow.
    for (Integer index : {0, 4, std::numeric_limits<Integer>::min()}) {
        EXPECT_EQ(VariantErrorOf([&array, index] { array.GetElement(index); }), SVarArrayBounds) << index;
        EXPECT_EQ(VariantErrorOf([&array, index] { array.PutElement(index, 1); }), SVarArrayBounds) << index;
    }
    // The array has one dimension, so asking for a second is a bounds error.
    EXPECT_EQ(VariantErrorOf([&array] { VarArrayHighBound(array, 2); }), SVarArrayBounds);
}

TEST_F(VariantArray, CreationChecksBoundsAndElementType)
{
    // A high bound one below the low one is a valid array without elements; the first failure
    // below shows that one step further is refused.
    const Variant empty = VarArrayCreate({0, -1}, varVariant);
    EXPECT_EQ(VarArrayLowBound(empty, 1), 0);
    EXPECT_EQ(VarArrayHighBound(empty, 1), -1);
    EXPECT_EQ(VarArrayHighBound(VarArrayCreate({-5, -5}, varString), 1), -5);

    struct Failure
    {
        Integer Low, High;
        TVarType Type;
    };
    // Inclusive bounds make 0..kMaxVarArrayElements one element more than the constant. The full
    // Integer range has 2^32 elements, a count that does not fit in 32 bits. The last three rows
    // have sound bounds and fail on the element type.
    const Failure failures[] = {
        {0, -2, varVariant},
        {0, kMaxVarArrayElements, varVariant},
        {std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max(), varVariant},
        {0, 1, varNull},
        {0, 1, TVarType(varArray | varInteger)},
        {0, 1, varDispatch},
    };
    for (const Failure& f : failures)
        EXPECT_EQ(VariantErrorOf([&f] { VarArrayCreate({f.Low, f.High}, f.Type); }), SVarArrayCreate) << f.Low << ".." << f.High;
    // The bounds must be exactly one low and high pair: half a pair and two pairs are both
    // refused.
    EXPECT_EQ(VariantErrorOf([] { VarArrayCreate({0}, varVariant); }), SVarArrayCreate);
    EXPECT_EQ(VariantErrorOf([] { VarArrayCreate({0, 1, 0, 1}, varVariant); }), SVarArrayCreate);

    // Asking a scalar for its dimension count is allowed and gives 0, but asking for a bound or an
    // element raises. Empty and Null count as scalars here.
    for (const Variant& scalar : {Variant(1), Variant(), Null()}) {
        EXPECT_EQ(VarArrayDimCount(scalar), 0);
        EXPECT_EQ(VariantErrorOf([&scalar] { VarArrayLowBound(scalar, 1); }), SVarNotArray);
        EXPECT_EQ(VariantErrorOf([&scalar] { scalar.GetElement(0); }), SVarNotArray);
    }
}

TEST_F(VariantArray, ArraysOfVariantsHoldAnyValueAndCopyDeeply)
{
    // Elements of type varVariant keep their own types, Null included, and VarArrayOf numbers them
    // from 0.
    Variant original = VarArrayOf({1, "два"_cp, Null()});
    EXPECT_EQ(VarType(original), TVarType(varArray | varVariant));
    EXPECT_EQ(VarArrayHighBound(original, 1), 2);
    EXPECT_EQ(VarType(original.GetElement(0)), varInteger);
    EXPECT_EQ(VarToStr(original.GetElement(1)), "два"_cp);
    EXPECT_TRUE(VarIsNull(original.GetElement(2)));

    Variant copy = original;
    // The write must reach the copy alone, so the two variants may not share their elements
    // afterwards.
    copy.PutElement(0, 99);
    EXPECT_EQ(original.GetElement(0).AsInteger(), 1);
    EXPECT_EQ(copy.GetElement(0).AsInteger(), 99);

    // The second argument is the new high bound, not a count: 4 makes five elements. The old ones
    // stay, and the added ones are Empty.
    VarArrayRedim(copy, 4);
    EXPECT_EQ(VarArrayHighBound(copy, 1), 4);
    EXPECT_EQ(copy.GetElement(0).AsInteger(), 99);
    EXPECT_TRUE(VarIsEmpty(copy.GetElement(4)));
    VarArrayRedim(copy, 0);
    EXPECT_EQ(VarArrayHighBound(copy, 1), 0);
    // With the low bound 0, -1 would still describe an empty array; -2 is past that.
    EXPECT_EQ(VariantErrorOf([&copy] { VarArrayRedim(copy, -2); }), SVarArrayCreate);
}

using VariantReference = VariantTest;
TEST_F(VariantReference, ReferencesFollowTheirTarget)
{
    // Declared before the references to it, so it is destroyed after them.
    Variant target = 5;
    Variant reference = VarByRef(target);
    // 0x400C is the by-reference flag 0x4000 combined with 0x000C, the code for Variant. VarType
    // reports the reference itself, while the queries below look at the target.
    EXPECT_EQ(VarType(reference), 0x400C);
    EXPECT_TRUE(VarIsByRef(reference));
    EXPECT_TRUE(VarIsNumeric(reference));
    EXPECT_EQ(VarToStr(reference + 1), "6");

    // The target changes from a number to text, and the reference has to follow the type as well
    // as the value.
    target = "abc";
    EXPECT_TRUE(VarIsStr(reference));
    EXPECT_EQ(VarToStr(reference), "abc");
    EXPECT_TRUE(reference == "abc");

    // Compound assignment writes through to the target, and the variable stays a reference instead
    // of turning into the string.
    reference += "d";
    EXPECT_EQ(VarToStr(target), "abcd");
    EXPECT_EQ(VarType(reference), 0x400C);

    // A reference to a reference leads to the value, and an array element stores the value.
    Variant second = VarByRef(reference);
    EXPECT_EQ(VarToStr(second), "abcd");
    Variant array = VarArrayCreate({0, 0}, varVariant);
    array.PutElement(0, reference);
    // Changed after the put to show the difference: the element still holds the string, while the
    // reference now reads 1.
    target = 1;
    EXPECT_EQ(VarType(array.GetElement(0)), varString);
    // Converting to varVariant follows the reference and gives the target's current value.
    EXPECT_EQ(VarToStr(VarAsType(reference, varVariant)), "1");
}
