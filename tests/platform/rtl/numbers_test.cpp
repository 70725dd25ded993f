/*
 * Pins down the rounding, range and failure rules of the numeric helpers, mostly with values on
 * the edge between two answers. Failures come in two forms: MulDiv answers -1, while the rounding,
 * power and checked helpers raise an exception type that names the cause.
 */
#include "platform/rtl/numbers.h"

#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

TEST(Round, HalvesGoToEven)
{
    struct Case { Extended value; Int64 expected; };
    // Exact ties go to the even neighbour, so 2.5 gives 2 but 1.5 also gives 2; 2.5001 is no tie
    // and gives 3. The last value lies just below the Int64 limit and needs the L suffix, as a
    // double cannot hold it exactly.
    const Case cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},    {10.5, 10}, {11.5, 12}, {-0.5, 0},
        {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.5001, -3},
        {1e15 + 0.5, 1000000000000000}, {9.2233720368547758e18L, 9223372036854775800},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Round(c.value), c.expected) << "value " << c.value;
}

TEST(Round, IgnoresTheCallersRoundingMode)
{
    std::fesetround(FE_UPWARD);
    const Int64 r = Round(2.5);
    const int mode = std::fegetround();
    // The mode belongs to the thread, so it is put back before the checks, which then run under
    // normal rounding.
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(mode, FE_UPWARD);  // and leaves it as it found it
}

TEST(Round, BadValuesRaiseInvalidOp)
{
    // Int64 ends near 9.22e18, so 1e19 is finite but still does not fit.
    const Extended bad[] = {std::numeric_limits<Extended>::quiet_NaN(), std::numeric_limits<Extended>::infinity(),
                            -std::numeric_limits<Extended>::infinity(), 1e19L, -1e19L};
    for (Extended v : bad) {
        EXPECT_THROW(Round(v), EInvalidOp) << v;
        EXPECT_THROW(Trunc(v), EInvalidOp) << v;
    }
    // 3e9 would fit Int64; it fails because Ceil answers within 32 bits.
    EXPECT_THROW(Ceil(3e9L), EInvalidOp);
    EXPECT_THROW(Floor(std::numeric_limits<Extended>::quiet_NaN()), EInvalidOp);
}

TEST(Numbers, TruncFracIntCeilFloor)
{
    EXPECT_EQ(Trunc(2.9), 2);
    EXPECT_EQ(Trunc(-2.9), -2);
    EXPECT_EQ(Int(-2.75L), -2.0L);
    // The fraction keeps the sign of its value, so Int and Frac add up to it again: -2 + -0.75 =
    // -2.75.
    EXPECT_EQ(Frac(-2.75L), -0.75L);
    EXPECT_EQ(Frac(2.75L), 0.75L);
    EXPECT_EQ(Ceil(1.1), 2);
    EXPECT_EQ(Ceil(-1.9), -1);
    EXPECT_EQ(Floor(-1.1), -2);
    EXPECT_EQ(Floor(1.9), 1);
}

TEST(MulDiv, RoundsHalfAwayFromZeroAndAnswersMinusOneOnFailure)
{
    struct Case { Integer a, b, c, expected; };
    // Unlike Round, ties move away from zero: 5*1/2 is 2.5 and gives 3, and 7*1/-2 is -3.5 and
    // gives -4. The lowest Integer divided by -1 is one more than the highest, so it counts as out
    // of range.
    const Case cases[] = {
        {10, 10, 3, 33},    {20, 10, 3, 67},     {5, 1, 2, 3},       {-5, 1, 2, -3},
        {5, -1, 2, -3},     {-5, -1, -2, -3},    {7, 1, -2, -4},     {3, 1, 2, 2},
        {100, 96, 96, 100}, {0, 123, 7, 0},
        {2000000000, 2000000000, 2000000000, 2000000000},  // the product needs 64 bits
        {1, 1, 0, -1},      {0, 0, 0, -1},                   // division by zero
        {2000000000, 2, 1, -1},                               // result out of range
        {std::numeric_limits<Integer>::min(), 1, -1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Numbers, PowerAndItsFailures)
{
    EXPECT_EQ(Power(2, 10), 1024);
    EXPECT_EQ(Power(-2, 3), -8);
    EXPECT_EQ(Power(0, 0), 1);
    EXPECT_EQ(Power(0, 2), 0);
    EXPECT_NEAR(static_cast<double>(Power(9, 0.5)), 3.0, 1e-15);
    EXPECT_EQ(IntPower(2, -2), 0.25L);
    // A negative base with a fractional exponent raises, even though -8 has the real cube root -2.
    EXPECT_THROW(Power(-8, 1.0L / 3), EInvalidOp);
    EXPECT_THROW(Power(0, -1), EZeroDivide);
    EXPECT_THROW(IntPower(0, -1), EZeroDivide);
}

TEST(Numbers, CheckedOperationsRaiseWhereTheMachineWouldTrap)
{
    EXPECT_THROW(CheckedDivide(0, 0), EInvalidOp);
    EXPECT_THROW(CheckedDivide(1, 0), EZeroDivide);
    // Both operands are valid, but the quotient 1e8000 is beyond the Extended range.
    EXPECT_THROW(CheckedDivide(1e4000L, 1e-4000L), EOverflow);
    EXPECT_EQ(CheckedDivide(1, 4), 0.25L);
    EXPECT_THROW(CheckFloat(std::numeric_limits<Extended>::quiet_NaN()), EInvalidOp);
    EXPECT_THROW(CheckedIntDivide(1, 0), EDivByZero);
    EXPECT_THROW(CheckedIntDivide(std::numeric_limits<Int64>::min(), -1), EIntOverflow);
    // Integer division cuts toward zero: -3.5 becomes -3, not -4.
    EXPECT_EQ(CheckedIntDivide(-7, 2), -3);
    EXPECT_TRUE(IsNan(std::nanl("")));
    EXPECT_FALSE(IsNan(1));
    EXPECT_TRUE(IsInfinite(-std::numeric_limits<Extended>::infinity()));
}

TEST(Numbers, MinMaxSignEnsureRange)
{
    EXPECT_EQ(Min(3, 5), 3);
    EXPECT_EQ(Max(3, Int64(5)), 5);
    EXPECT_EQ(Min(-1.5, 2), -1.5);
    EXPECT_EQ(Sign(-3), -1);
    EXPECT_EQ(Sign(0.0), 0);
    EXPECT_EQ(Sign(7.5), 1);
    EXPECT_EQ(EnsureRange(15, 0, 10), 10);
    EXPECT_EQ(EnsureRange(-5, 0, 10), 0);
    EXPECT_EQ(EnsureRange(5, 10, 0), 10);  // an empty range answers low
}
