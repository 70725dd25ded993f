#pragma once

#include "platform/rtl/types.h"

#include <type_traits>

// Rounding and the small numeric routines. The runtime raises where a float operation would trap on
// the original machine: NaN or an out-of-range value converted to an integer raises EInvalidOp, and
// the checked division helpers raise EZeroDivide or EInvalidOp. Nothing here relies on FPU traps.

// Nearest integer, halves to even: Round(0.5) = 0, Round(1.5) = 2, Round(10.5) = 10.
// NaN, infinities and values outside Int64 raise EInvalidOp.
Int64 Round(Extended value);
// Toward zero; the same failures as Round.
Int64 Trunc(Extended value);
// The fractional and integral parts, both with the sign of the value.
Extended Frac(Extended value);
Extended Int(Extended value);
// Smallest integer >= value and largest integer <= value; the same failures as Round.
Integer Ceil(Extended value);
Integer Floor(Extended value);

// a * b / c with a 64-bit product, the quotient rounded half away from zero. c == 0, or a result
// outside the Integer range, gives -1: callers scaling a zero-length range rely on this.
Integer MulDiv(Integer a, Integer b, Integer c);

template <typename A, typename B>
    requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
constexpr std::common_type_t<A, B> Min(A a, B b)
{
    using R = std::common_type_t<A, B>;
    return R(b) < R(a) ? R(b) : R(a);
}
template <typename A, typename B>
    requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
constexpr std::common_type_t<A, B> Max(A a, B b)
{
    using R = std::common_type_t<A, B>;
    return R(a) < R(b) ? R(b) : R(a);
}
// value limited to [low, high]; low wins when the range is empty.
template <typename T>
    requires std::is_arithmetic_v<T>
constexpr T EnsureRange(T value, T low, T high)
{
    if (value > high)
        value = high;
    if (value < low)
        value = low;
    return value;
}
// -1, 0 or 1.
template <typename T>
    requires std::is_arithmetic_v<T>
constexpr int Sign(T value)
{
    return value > T(0) ? 1 : value < T(0) ? -1 : 0;
}

// base ** exponent. Integral exponents are exact for negative bases; 0 ** 0 = 1; a negative base
// with a fractional exponent, or 0 raised to a negative power, raises EInvalidOp / EZeroDivide.
Extended Power(Extended base, Extended exponent);
Extended IntPower(Extended base, Integer exponent);

bool IsNan(Extended value);
bool IsInfinite(Extended value);

// Explicit checks where the original would trap.
// Raises EInvalidOp when value is NaN, and EOverflow when it is infinite; otherwise returns it.
Extended CheckFloat(Extended value);
// dividend / divisor, raising EInvalidOp for 0/0 and EZeroDivide for x/0.
Extended CheckedDivide(Extended dividend, Extended divisor);
// Integer division raising EDivByZero, as integer division by zero does.
Int64 CheckedIntDivide(Int64 dividend, Int64 divisor);
