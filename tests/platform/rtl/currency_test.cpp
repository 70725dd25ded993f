/*
 * Checks a money type that holds its amount as a 64-bit count of ten-thousandths, so 1.5 is stored
 * as 15000. The arithmetic and text tests start from such raw counts, which keeps binary floating
 * point out of their inputs. Ties round to the even neighbour, and a result that does not fit the
 * 64 bits raises an exception.
 */
#include "platform/rtl/currency.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Sets again the fields that the expected strings depend on, so those strings hold whatever the
// general Russian settings contain.
TFormatSettings Russian()
{
    TFormatSettings s = TFormatSettings::Russian();
    s.DecimalSeparator = ',';
    s.ThousandSeparator = ' ';
    s.CurrencyString = "р."_cp;
    s.CurrencyFormat = 3;
    s.NegCurrFormat = 8;
    return s;
}

Currency Raw(Int64 scaled)
{
    return Currency::FromRaw(scaled);
}
}

TEST(Currency, FromFloatRoundsHalvesToEvenInTheFourthDecimal)
{
    struct Case { Extended amount; Int64 raw; };
    const Case cases[] = {
        {1.5L, 15000}, {0.00005L, 0}, {0.00015L, 2}, {-0.00025L, -2}, {12.34567L, 123457}, {-1, -10000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Currency(c.amount).Value, c.raw) << static_cast<double>(c.amount);
    EXPECT_EQ(Currency(2.5L).ToDouble(), 2.5);
    // Scaled by 10000 this becomes 1e20, above the Int64 limit of about 9.2e18.
    EXPECT_THROW(Currency(1e16L), EInvalidOp);
    EXPECT_THROW(static_cast<void>(Currency(std::numeric_limits<Extended>::quiet_NaN())), EInvalidOp);
}

TEST(Currency, ArithmeticIsExactAndChecked)
{
    EXPECT_EQ((Raw(15000) + Raw(2500)).Value, 17500);
    EXPECT_EQ((Raw(15000) - Raw(25000)).Value, -10000);
    EXPECT_EQ((Raw(15000) * Raw(15000)).Value, 22500);  // 1.5 * 1.5
    EXPECT_EQ((Raw(1) * Raw(5000)).Value, 0);            // 0.00005: the half goes to even 0
    EXPECT_EQ((Raw(3) * Raw(5000)).Value, 2);            // 0.00015 -> 0.0002
    // The dividend is scaled up once more before dividing: 10000 * 10000 / 30000 = 3333.3, stored
    // as 3333.
    EXPECT_EQ((Raw(10000) / Raw(30000)).Value, 3333);
    EXPECT_EQ((Raw(-20000) / Raw(30000)).Value, -6667);
    EXPECT_EQ((Raw(12345) * Int64(3)).Value, 37035);
    EXPECT_EQ((-Raw(5)).Value, -5);
    EXPECT_EQ(Currency::FromInt(7).Value, 70000);
    EXPECT_LT(Raw(-1), Raw(0));
    EXPECT_EQ(Raw(5), Raw(5));

    const Currency max = Raw(std::numeric_limits<Int64>::max());
    EXPECT_THROW(max + Raw(1), EOverflow);
    EXPECT_THROW(max * Raw(20000), EOverflow);
    // The lowest Int64 has no positive counterpart, so negating it must be refused.
    EXPECT_THROW(-Raw(std::numeric_limits<Int64>::min()), EOverflow);
    // The argument itself fits in an Int64; only the scaling by 10000 takes it past the limit.
    EXPECT_THROW(Currency::FromInt(std::numeric_limits<Int64>::max() / 1000), EOverflow);
    EXPECT_THROW(Raw(1) / Raw(0), EZeroDivide);
}

TEST(Currency, TextBothWays)
{
    const TFormatSettings s = Russian();
    EXPECT_EQ(CurrToStr(Raw(125000), s), "12,5");
    EXPECT_EQ(CurrToStr(Raw(-1), s), "-0,0001");
    EXPECT_EQ(CurrToStr(Raw(0), s), "0");
    EXPECT_EQ(CurrToStr(Raw(std::numeric_limits<Int64>::max()), s), "922337203685477,5807");
    EXPECT_EQ(CurrToStr(Raw(std::numeric_limits<Int64>::min()), s), "-922337203685477,5808");
    EXPECT_EQ(CurrToStrF(Raw(12345678), ffCurrency, 2, s), "1 234,57 р."_cp);
    EXPECT_EQ(CurrToStrF(Raw(-12345678), ffNumber, 3, s), "-1 234,568");
    EXPECT_EQ(CurrToStrF(Raw(5), ffFixed, 4, s), "0,0005");

    EXPECT_EQ(StrToCurr("12,5", s).Value, 125000);
    EXPECT_EQ(StrToCurr(" -0,00015 ", s).Value, -2);
    EXPECT_EQ(StrToCurr("922337203685477,5807", s).Value, std::numeric_limits<Int64>::max());
    // Starts at 9 so that the check below can tell a failed parse leaves the target untouched.
    Currency c = Raw(9);
    EXPECT_FALSE(TryStrToCurr("1e20", c, s));
    EXPECT_FALSE(TryStrToCurr("1.5", c, s));
    EXPECT_EQ(c.Value, 9);
    EXPECT_THROW(StrToCurr("abc", s), EConvertError);
    FormatSettingsScope scope(s);
    EXPECT_EQ(StrToCurrDef("x", Raw(42)).Value, 42);
}
