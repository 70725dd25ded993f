/*
 * Checks conversion between integers and text in both directions, at the limits of 32 and 64 bits.
 * Each parsing family reports failure its own way: StrToInt raises, TryStrToInt returns false, the
 * Def forms return a fallback, and Val gives a position. The tables run the same text through
 * several of them, so they must agree on what counts as a number.
 */
#include "platform/rtl/int_text.h"

#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

TEST(IntText, IntToStrAndIntToHex)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-17), "-17");
    EXPECT_EQ(IntToStr(std::numeric_limits<Int64>::min()), "-9223372036854775808");
    EXPECT_EQ(IntToStr(std::numeric_limits<Int64>::max()), "9223372036854775807");

    EXPECT_EQ(IntToHex(255, 2), "FF");
    EXPECT_EQ(IntToHex(255, 6), "0000FF");
    EXPECT_EQ(IntToHex(0x1234, 2), "1234");  // digits is a minimum
    EXPECT_EQ(IntToHex(0, 0), "0");
    EXPECT_EQ(IntToHex(-1, 1), "FFFFFFFF");  // a 32-bit value shows 32 bits
    // The value is widened to 32 bits with its sign before printing, so asking for 4 digits still
    // yields 8.
    EXPECT_EQ(IntToHex(std::int16_t(-2), 4), "FFFFFFFE");
    EXPECT_EQ(IntToHex(std::uint32_t(0x80000000u), 1), "80000000");
    EXPECT_EQ(IntToHex(Int64(-1), 1), "FFFFFFFFFFFFFFFF");
}

TEST(IntText, StrToIntAcceptsDecimalAndHexForms)
{
    struct Case { const char* text; Integer expected; };
    const Case cases[] = {
        {"0", 0},           {"42", 42},           {"-42", -42},          {"+7", 7},
        {"   12", 12},      {"$FF", 255},         {"$ff", 255},          {"0x1A", 26},
        {"0X1a", 26},       {"-$10", -16},        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<Integer>::min()},
        {"$FFFFFFFF", -1},  // hexadecimal fills all 32 bits
        {"$7FFFFFFF", 2147483647},
        {"007", 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrToInt(c.text), c.expected) << c.text;
        Integer v = 0;
        EXPECT_TRUE(TryStrToInt(c.text, v)) << c.text;
        EXPECT_EQ(v, c.expected) << c.text;
    }
}

TEST(IntText, StrToIntRejectsEverythingElse)
{
    // Leading spaces are accepted elsewhere but a trailing one is refused. 2147483648 is one above
    // the 32-bit maximum, and $100000000 needs a 33rd bit.
    const char* bad[] = {"",    " ",       "-",      "$",          "0x",     "12 ",  "1.5",   "1e3",
                         "abc", "2147483648", "-2147483649", "$100000000", "12a", "+-1", "--1", "\t"};
    for (const char* text : bad) {
        // No text here could produce 77, so finding it afterwards proves that nothing was written.
        Integer v = 77;
        EXPECT_FALSE(TryStrToInt(text, v)) << "'" << text << "'";
        EXPECT_EQ(v, 77) << "a failed parse leaves the value alone";
        EXPECT_EQ(StrToIntDef(text, -1), -1) << text;
    }
    try {
        StrToInt("12x");
        ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "«12x» не является целым числом"_cp);
    }
}

TEST(IntText, Int64FormsCoverTheWholeRange)
{
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<Int64>::min());
    EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<Int64>::max());
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    // The same digits give -1 in 32 bits; in 64 bits the sign bit stays clear and the value is
    // positive.
    EXPECT_EQ(StrToInt64("$FFFFFFFF"), 4294967295);
    // One above the 64-bit maximum, so the fallback 5 comes back.
    EXPECT_EQ(StrToInt64Def("9223372036854775808", 5), 5);
    Int64 v = 0;
    EXPECT_FALSE(TryStrToInt64("99999999999999999999", v));
    EXPECT_THROW(StrToInt64("x"), EConvertError);
}

TEST(IntText, ValReportsWhereTheTextStopsBeingANumber)
{
    struct Case { const char* text; Integer value; int code; };
    // The code is 0 on success and otherwise the 1-based position of the failure, which may be one
    // past the end: "" gives 1 and "-" gives 2. In the last row nine digits still fit, and the
    // tenth takes the value past 2147483647. Unlike TryStrToInt, a failure sets the value to 0.
    const Case cases[] = {
        {"123", 123, 0}, {"  -5", -5, 0}, {"$1f", 31, 0}, {"12a", 0, 3}, {"", 0, 1},
        {"-", 0, 2},     {"1 ", 0, 2},    {"99999999999", 0, 10},  // the digit that overflows
    };
    for (const Case& c : cases) {
        Integer value = 77;
        int code = -1;
        Val(c.text, value, code);
        EXPECT_EQ(code, c.code) << "'" << c.text << "'";
        EXPECT_EQ(value, c.value) << "'" << c.text << "'";
    }
    Int64 big = 0;
    int code = -1;
    // The type of the output variable decides the range: this number overflows 32 bits but fits
    // here.
    Val("9000000000", big, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(big, 9000000000);
}
