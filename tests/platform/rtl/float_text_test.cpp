/*
 * Checks the conversion between floating-point numbers and text in both directions: general and
 * fixed formats, currency layouts, pattern formatting, parsing, and the decimal digits they can be
 * described by. Separators and currency forms come from a TFormatSettings, passed in explicitly or
 * taken from the current scope, and two contrasting sets built below serve the tests. The tables
 * fix the exact text, so rounding, the sign of values that round to zero and the switch to
 * exponent form are all part of the contract.
 */
#include "platform/rtl/float_text.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// Sets separators and currency fields itself, so the expected texts do not rest on what Russian()
// holds for them. Format 3 puts the symbol after the amount with a space, and negative format 8
// does the same behind a leading minus.
TFormatSettings RussianNumbers()
{
    TFormatSettings s = TFormatSettings::Russian();
    s.DecimalSeparator = ',';
    s.ThousandSeparator = ' ';
    s.CurrencyString = "р."_cp;
    s.CurrencyFormat = 3;
    s.NegCurrFormat = 8;
    return s;
}

// Both currency formats are 0: the symbol goes directly before the amount, and negative amounts
// are put in parentheses instead of getting a minus.
TFormatSettings UnitedStates()
{
    TFormatSettings s = TFormatSettings::Russian();
    s.DecimalSeparator = '.';
    s.ThousandSeparator = ',';
    s.CurrencyString = "$";
    s.CurrencyFormat = 0;
    s.NegCurrFormat = 0;
    return s;
}

constexpr Extended kNan = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended kInf = std::numeric_limits<Extended>::infinity();
}

TEST(FloatToStr, FifteenSignificantDigitsInGeneralForm)
{
    const TFormatSettings s = RussianNumbers();
    struct Case { Extended value; const char* expected; };
    // Up to 15 digits before the separator print in full, so 999999999999999 stays plain while
    // 1e15, with 16, switches to an exponent. On the small side 0,0001 is still plain and 1,5E-5
    // is not. The 1e4000L row needs an Extended with a wider range than double.
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-1.5, "-1,5"},
        {0.1, "0,1"},
        {0.1 + 0.2, "0,3"},  // the binary noise lies past 15 digits
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {123456789012345678.0, "1,23456789012346E17"},
        {0.0001, "0,0001"},
        {1.5e-5, "1,5E-5"},
        {-2.5e-300, "-2,5E-300"},
        {1e4000L, "1E4000"},
        {kNan, "NAN"},
        {kInf, "INF"},
        {-kInf, "-INF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStr(c.value, s), c.expected) << static_cast<double>(c.value);

    // The overload without settings uses the current ones, which this object replaces until the
    // end of the block.
    FormatSettingsScope scope(UnitedStates());
    EXPECT_EQ(FloatToStr(-1.25), "-1.25");
}

TEST(FloatToStrF, EachFormat)
{
    const TFormatSettings ru = RussianNumbers();
    const TFormatSettings us = UnitedStates();
    struct Case { Extended value; TFloatFormat format; int precision; int digits; const TFormatSettings* s; AnsiString expected; };
    // Precision limits significant digits and is applied first: 1.23456789 at 4 becomes 1,235 and
    // is then padded to six decimals. In exponent form digits is the least number of exponent
    // digits, so 4 gives E-0004. Grouping follows rounding, which is why -999.5 comes out as "-1
    // 000".
    const Case cases[] = {
        {3.14159, ffGeneral, 4, 0, &ru, "3,142"},
        {1234567, ffGeneral, 4, 0, &ru, "1,235E6"},
        {0.00012345, ffGeneral, 7, 0, &ru, "0,00012345"},
        {0.5, ffFixed, 15, 0, &ru, "1"},           // halves go away from zero in text
        {2.5, ffFixed, 15, 0, &ru, "3"},
        {0.05, ffFixed, 15, 1, &ru, "0,1"},
        {9.999, ffFixed, 15, 2, &ru, "10,00"},
        {-0.001, ffFixed, 15, 2, &ru, "0,00"},      // nothing left to be negative
        {1.23456789, ffFixed, 4, 6, &ru, "1,235000"},  // precision caps the digits
        {1e20, ffFixed, 15, 2, &ru, "1E20"},        // too wide for fixed
        {1234567.891, ffNumber, 15, 2, &ru, "1 234 567,89"},
        {-999.5, ffNumber, 15, 0, &ru, "-1 000"},
        {123.456, ffExponent, 4, 2, &ru, "1,235E+02"},
        {-0.000123, ffExponent, 3, 4, &ru, "-1,23E-0004"},
        {0, ffExponent, 3, 0, &ru, "0,00E+0"},
        {-1234.5, ffCurrency, 15, 2, &ru, "-1 234,50 р."_cp},
        {1234.5, ffCurrency, 15, 2, &ru, "1 234,50 р."_cp},
        {-1234.5, ffCurrency, 15, 2, &us, "($1,234.50)"},
        {1234.5, ffCurrency, 15, 2, &us, "$1,234.50"},
        {kNan, ffFixed, 15, 2, &ru, "NAN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, *c.s), c.expected)
            << static_cast<double>(c.value) << " format " << c.format;
}

TEST(FloatToStrF, EveryNegativeCurrencyForm)
{
    TFormatSettings s = UnitedStates();
    // The index is the NegCurrFormat value itself, so the order of the entries carries meaning.
    const char* expected[16] = {"($1.00)", "-$1.00", "$-1.00", "$1.00-", "(1.00$)", "-1.00$", "1.00-$", "1.00$-",
                                "-1.00 $", "-$ 1.00", "1.00 $-", "$ 1.00-", "$ -1.00", "1.00- $", "($ 1.00)", "(1.00 $)"};
    for (int f = 0; f < 16; ++f) {
        s.NegCurrFormat = static_cast<Byte>(f);
        EXPECT_EQ(FloatToStrF(-1, ffCurrency, 15, 2, s), expected[f]) << f;
    }
    const char* positive[4] = {"$1.00", "1.00$", "$ 1.00", "1.00 $"};
    for (int f = 0; f < 4; ++f) {
        s.CurrencyFormat = static_cast<Byte>(f);
        EXPECT_EQ(FloatToStrF(1, ffCurrency, 15, 2, s), positive[f]) << f;
    }
}

TEST(FormatFloat, Patterns)
{
    const TFormatSettings s = RussianNumbers();
    struct Case { AnsiString pattern; Extended value; AnsiString expected; };
    // In a pattern "0" forces a digit and "#" shows one only if needed, but surplus whole digits
    // are never dropped: "00.##" turns 123.456 into 123,46. The point and comma are fixed pattern
    // signs; the output takes its separators from the settings. Sections stand for positive,
    // negative and zero, and the negative one supplies its own sign, so -2.25 gives "(2,3)". "E+"
    // prints either sign of the exponent, "E-" only a minus.
    const Case cases[] = {
        {"0.00", 3.14159, "3,14"},
        {"0.00", 2.005, "2,00"},  // the double 2.005 is 2.00499999999999989...: below the half
        {"#.##", 3.1, "3,1"},
        {"#.##", 0.5, ",5"},
        {"0.##", 0.5, "0,5"},
        {"0.##", 2, "2"},          // no digits after the point, no separator
        {"000", 7, "007"},
        {"00.##", 123.456, "123,46"},
        {"#,##0.00", 1234567.891, "1 234 567,89"},
        {"#,##0.00", 999.999, "1 000,00"},
        {"#,##0.00", 0, "0,00"},
        {"#,##0", -1234.5, "-1 235"},
        {"0.0;(0.0);'zero'", -2.25, "(2,3)"},
        {"0.0;(0.0);'zero'", 0, "zero"},
        {"0.0;(0.0);'zero'", 0.01, "zero"},  // rounds to nothing: the zero section
        {"0.0;;'zero'", -1.5, "-1,5"},       // an empty section falls back to the first
        {"0.0", -0.01, "0,0"},
        {"0.00E+00", 12345, "1,23E+04"},
        {"0.00E-00", 0.00012345, "1,23E-04"},
        {"0.00E-00", 12345, "1,23E04"},
        {"0.0e+0", 0, "0,0e+0"},
        {"#.###E-0", 0, "0E0"},
        {"#.###E+0", 0, "0E+0"},
        {"#.###E-0", 1500, "1,5E3"},
        {"'Итого: '0.0' руб.'"_cp, 5, "Итого: 5,0 руб."_cp},
        {"0.0 \"m;\"", 2, "2,0 m;"},  // quoted ';' does not split sections
        {"", 1.5, "1,5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(c.pattern, c.value, s), c.expected) << c.pattern << " " << static_cast<double>(c.value);
}

TEST(StrToFloat, AcceptsTheNumberSyntaxWithTheSettingsSeparator)
{
    const TFormatSettings s = RussianNumbers();
    struct Case { const char* text; Extended expected; };
    // Spaces around the number are allowed, and digits may be absent on one side of the separator.
    // The long rows require the same rounding as the compiler's literals, since the comparison is
    // exact.
    const Case cases[] = {
        {"1,5", 1.5L},       {" -2,25 ", -2.25L}, {"1E3", 1000},     {"1,5e-3", 0.0015L},
        {"5,", 5},           {",5", 0.5L},        {"+3", 3},         {"0", 0},
        {"1e-5000", 0},  // below the smallest denormal: zero
        {"0,00000000000000000000000000000000000000000000000001", 1e-50L},
        {"123456789012345678901234567890123456789012345678901234567890", 123456789012345678901234567890123456789012345678901234567890.0L},
    };
    for (const Case& c : cases) {
        // No row expects -99, so a call that reports success without storing a result is caught.
        Extended v = -99;
        EXPECT_TRUE(TryStrToFloat(c.text, v, s)) << c.text;
        EXPECT_EQ(v, c.expected) << c.text;
        EXPECT_EQ(StrToFloat(c.text, s), c.expected) << c.text;
    }
    EXPECT_EQ(StrToFloat("1.5", UnitedStates()), 1.5L);
}

TEST(StrToFloat, RejectsAnythingElse)
{
    const TFormatSettings s = RussianNumbers();
    // The thousand separator is refused on input even though these settings print it, and so are
    // the INF and NAN that FloatToStr produces. Overflow as in 1e5000 is an error, whereas
    // underflow above counts as zero.
    const char* bad[] = {"", " ", "1.5", "abc", "1e", "1e+", "1,2,3", "1 000", "--1", ",", "e5", "INF", "NAN", "1e5000"};
    for (const char* text : bad) {
        Extended v = 7;
        EXPECT_FALSE(TryStrToFloat(text, v, s)) << text;
        // The target must keep its old value when parsing fails.
        EXPECT_EQ(v, 7) << text;
        EXPECT_FALSE(TextToFloat(text, v, s)) << text;
        EXPECT_EQ(StrToFloatDef(text, -1, s), -1) << text;
    }
    try {
        StrToFloat("x", s);
        ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "«x» не является числом"_cp);
    }
}

TEST(StrToFloat, NarrowTargetsRefuseWhatTheyCannotHold)
{
    const TFormatSettings s = RussianNumbers();
    double d = 0;
    EXPECT_FALSE(TryStrToFloat("1e400", d, s));
    EXPECT_TRUE(TryStrToFloat("0,1", d, s));
    EXPECT_EQ(d, 0.1);  // rounded once, straight to double
    float f = 0;
    EXPECT_FALSE(TryStrToFloat("1e40", f, s));
    EXPECT_TRUE(TryStrToFloat("0,1", f, s));
    EXPECT_EQ(f, 0.1f);
    Extended e = 0;
    // The same text that double refused fits here, so the limit depends on the target type.
    EXPECT_TRUE(TryStrToFloat("1e400", e, s));
}

TEST(FloatToDecimal, DigitsAndExponent)
{
    TFloatRec r;
    FloatToDecimal(r, 123.456L, 15, 9999);
    EXPECT_STREQ(r.Digits, "123456");
    EXPECT_EQ(r.Exponent, 3);
    EXPECT_FALSE(r.Negative);
    // The value reads as 0.Digits times ten to the Exponent, so 123.456 above is "123456" with 3.
    // Here two decimals round 0.00995 to 0.01, which is 0.1 times ten to the -1, hence "1" and -1.
    FloatToDecimal(r, -0.00995L, 15, 2);
    EXPECT_STREQ(r.Digits, "1");
    EXPECT_EQ(r.Exponent, -1);
    EXPECT_TRUE(r.Negative);
    FloatToDecimal(r, 0.004L, 15, 2);
    // With no digits left the sign is dropped too, which keeps "-0" out of the formatted text.
    EXPECT_STREQ(r.Digits, "");
    EXPECT_FALSE(r.Negative);
}

TEST(FloatToStrF, ANulThousandSeparatorMeansNone)
{
    TFormatSettings s = RussianNumbers();
    // A NUL must switch grouping off, not be inserted as a character between the groups.
    s.ThousandSeparator = '\0';
    EXPECT_EQ(FloatToStrF(1234567.891, ffNumber, 15, 2, s), "1234567,89");
    EXPECT_EQ(FormatFloat("#,##0", 1234567, s), "1234567");
}

TEST(FormatFloat, ArbitraryPatternsGiveBoundedTextAndNeverFail)
{
    // Patterns reach us from stored report layouts, so any byte soup must format quietly.
    const TFormatSettings s = RussianNumbers();
    const char alphabet[] = "0#.,;Ee+-'\"x 0#";
    const Extended values[] = {0, -0.5L, 1234.5678L, -1e15L, 1e-7L, 999.995L};
    // The fixed start value gives the same patterns on each run, so a failure can be repeated.
    std::uint32_t state = 1;
    for (int n = 0; n < 3000; ++n) {
        AnsiString pattern;
        const int length = 1 + n % 14;
        for (int i = 0; i < length; ++i) {
            state = state * 1664525u + 1013904223u;
            // The upper bits are used because the low bits of such a generator repeat after short
            // cycles. Subtracting 1 from the size keeps the terminating NUL out of the patterns.
            pattern += alphabet[(state >> 16) % (sizeof alphabet - 1)];
        }
        for (Extended v : values) {
            const AnsiString text = FormatFloat(pattern, v, s);
            // The allowance of 40 leaves room for digits that the pattern does not ask for: -1e15
            // with grouping alone takes 22 characters. An exception from any pattern would fail
            // the test as well.
            EXPECT_LE(text.size(), 2 * pattern.size() + 40) << "'" << pattern << "'";
        }
    }
}
