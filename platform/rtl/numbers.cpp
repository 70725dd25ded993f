#include "platform/rtl/numbers.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/rtl_strings.h"

#include <cmath>
#include <limits>

namespace
{
[[noreturn]] void RaiseInvalidFloatOp()
{
    throw EInvalidOp(SInvalidOp);
}

// 2^63 is exact in every floating type; an integral value v fits Int64 when -2^63 <= v < 2^63.
constexpr Extended kTwoPow63 = 9223372036854775808.0L;

Int64 ToInt64(Extended integral)
{
    if (!(integral >= -kTwoPow63 && integral < kTwoPow63))  // also refuses NaN
        RaiseInvalidFloatOp();
    return static_cast<Int64>(integral);
}

Integer ToInteger(Extended integral)
{
    if (!(integral >= -2147483648.0L && integral <= 2147483647.0L))
        RaiseInvalidFloatOp();
    return static_cast<Integer>(integral);
}

// Rounds halves to even without touching the floating-point environment, so the caller's rounding
// mode neither changes the result nor has to be switched and restored (a compiler may move a
// rounding call across fesetround).
Extended NearestEven(Extended value)
{
    const Extended nearest = std::round(value);  // halves away from zero, in every mode
    if (std::fabs(value - std::trunc(value)) != 0.5L)
        return nearest;
    return 2 * std::round(value / 2);
}
}

Int64 Round(Extended value)
{
    if (std::isnan(value) || std::isinf(value))
        RaiseInvalidFloatOp();
    return ToInt64(NearestEven(value));
}

Int64 Trunc(Extended value)
{
    if (std::isnan(value) || std::isinf(value))
        RaiseInvalidFloatOp();
    return ToInt64(std::trunc(value));
}

Extended Frac(Extended value)
{
    return value - std::trunc(value);
}

Extended Int(Extended value)
{
    return std::trunc(value);
}

Integer Ceil(Extended value)
{
    return ToInteger(std::ceil(value));
}

Integer Floor(Extended value)
{
    return ToInteger(std::floor(value));
}

Integer MulDiv(Integer a, Integer b, Integer c)
{
    if (c == 0)
        return -1;
    const Int64 product = static_cast<Int64>(a) * b;  // at most 2^62 in magnitude: no overflow
    Int64 quotient = product / c;
    const Int64 remainder = product % c;
    // Round half away from zero: compare twice the remainder with the divisor, in magnitude.
    const Int64 absRemainder = remainder < 0 ? -remainder : remainder;
    const Int64 absDivisor = c < 0 ? -static_cast<Int64>(c) : static_cast<Int64>(c);
    if (absRemainder * 2 >= absDivisor)
        quotient += (product < 0) != (c < 0) ? -1 : 1;
    if (quotient < std::numeric_limits<Integer>::min() || quotient > std::numeric_limits<Integer>::max())
        return -1;
    return static_cast<Integer>(quotient);
}

Extended IntPower(Extended base, Integer exponent)
{
    if (exponent < 0 && base == 0)
        throw EZeroDivide(SZeroDivide);
    return std::pow(base, static_cast<Extended>(exponent));
}

Extended Power(Extended base, Extended exponent)
{
    if (std::isnan(base) || std::isnan(exponent))
        RaiseInvalidFloatOp();
    if (exponent == 0)
        return 1;
    if (base == 0) {
        if (exponent > 0)
            return 0;
        throw EZeroDivide(SZeroDivide);
    }
    if (base < 0 && std::trunc(exponent) != exponent)
        RaiseInvalidFloatOp();  // no real root
    return std::pow(base, exponent);
}

bool IsNan(Extended value)
{
    return std::isnan(value);
}

bool IsInfinite(Extended value)
{
    return std::isinf(value);
}

Extended CheckFloat(Extended value)
{
    if (std::isnan(value))
        RaiseInvalidFloatOp();
    if (std::isinf(value))
        throw EOverflow(SOverflow);
    return value;
}

Extended CheckedDivide(Extended dividend, Extended divisor)
{
    if (divisor == 0) {
        if (dividend == 0 || std::isnan(dividend))
            RaiseInvalidFloatOp();
        throw EZeroDivide(SZeroDivide);
    }
    return CheckFloat(dividend / divisor);
}

Int64 CheckedIntDivide(Int64 dividend, Int64 divisor)
{
    if (divisor == 0)
        throw EDivByZero(SDivByZero);
    if (dividend == std::numeric_limits<Int64>::min() && divisor == -1)
        throw EIntOverflow(SIntOverflow);
    return dividend / divisor;
}
