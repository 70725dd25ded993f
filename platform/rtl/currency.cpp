/*
 * Does arithmetic on amounts held as scaled 64-bit integers and converts them to and from text.
 * Operators compute in 128 bits, round where a division is involved, and pass the result through
 * Narrow, which raises EOverflow instead of wrapping. Output turns the integer straight into
 * decimal digits for the float formatter, while input is parsed as a float, range-checked and then
 * scaled. Overloads without settings use FormatSettings().
 */
#include "platform/rtl/currency.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/rtl_strings.h"

#include <cmath>
#include <limits>

namespace
{
using Wide = __int128;

[[noreturn]] void RaiseOverflow()
{
    throw EOverflow(SOverflow);
}

Int64 Narrow(Wide value)
{
    if (value < std::numeric_limits<Int64>::min() || value > std::numeric_limits<Int64>::max())
        RaiseOverflow();
    return static_cast<Int64>(value);
}

// numerator / denominator rounded half to even, as the original's amounts round.
Wide DivideHalfEven(Wide numerator, Wide denominator)
{
    // Moving the sign to the numerator lets the remainder be compared with a positive denominator.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Wide quotient = numerator / denominator;
    Wide remainder = numerator % denominator;
    if (remainder < 0)
        remainder = -remainder;
    const Wide twice = remainder * 2;
    // Ties go to the even quotient: 25/10 stays 2, 35/10 becomes 4. The direction comes from the
    // numerator because the quotient may be 0 and carry no sign, as in -7/10, which gives -1.
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        quotient += numerator < 0 ? -1 : 1;
    return quotient;
}

// The exact decimal digits of an amount, as float formatting takes them.
TFloatRec AmountDigits(Currency value)
{
    TFloatRec r;
    r.Negative = value.Value < 0;
    // Unsigned subtraction also gives the right magnitude for the smallest Int64, whose negation
    // does not fit in Int64.
    UInt64 magnitude = r.Negative ? UInt64(0) - UInt64(value.Value) : UInt64(value.Value);
    if (magnitude == 0) {
        r.Negative = false;
        return r;
    }
    char buffer[24];
    int n = 0;
    while (magnitude != 0) {
        buffer[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    }
    // The last four digits are the fraction: raw 12345 gives exponent 1 (1.2345), raw 5 gives -3
    // (0.0005). It is set before trailing zeros are trimmed, so trimming leaves the value
    // unchanged.
    r.Exponent = static_cast<SmallInt>(n - 4);
    int count = 0;
    // The buffer holds the lowest digit first, so it is copied out backwards.
    while (n > 0)
        r.Digits[count++] = buffer[--n];
    while (count > 0 && r.Digits[count - 1] == '0')
        --count;
    r.Digits[count] = '\0';
    return r;
}
}

Currency::Currency(Extended amount) : Value(Round(amount * kScale))
{
}

Currency Currency::FromInt(Int64 whole)
{
    return FromRaw(Narrow(Wide(whole) * kScale));
}

Currency Currency::operator-() const
{
    // Widening before negating makes the smallest value raise EOverflow rather than overflow in
    // the negation itself.
    return FromRaw(Narrow(-Wide(Value)));
}

Currency& Currency::operator+=(Currency other)
{
    Value = Narrow(Wide(Value) + other.Value);
    return *this;
}

Currency& Currency::operator-=(Currency other)
{
    Value = Narrow(Wide(Value) - other.Value);
    return *this;
}

Currency operator*(Currency a, Currency b)
{
    // The raw product carries the scale twice, so one factor is divided out.
    return Currency::FromRaw(Narrow(DivideHalfEven(Wide(a.Value) * b.Value, Currency::kScale)));
}

Currency operator*(Currency a, Int64 b)
{
    return Currency::FromRaw(Narrow(Wide(a.Value) * b));
}

Currency operator/(Currency a, Currency b)
{
    if (b.Value == 0)
        throw EZeroDivide(SZeroDivide);
    // Scaling the numerator first keeps the fractional digits and cancels the scale lost in
    // dividing two raw values.
    return Currency::FromRaw(Narrow(DivideHalfEven(Wide(a.Value) * Currency::kScale, b.Value)));
}

AnsiString CurrToStr(Currency value, const TFormatSettings& settings)
{
    // An Int64 magnitude has at most 19 digits, hence the precision.
    return FloatRecToStrF(AmountDigits(value), ffGeneral, 19, 0, settings);
}

AnsiString CurrToStr(Currency value)
{
    return CurrToStr(value, FormatSettings());
}

AnsiString CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& settings)
{
    return FloatRecToStrF(AmountDigits(value), format, 19, digits, settings);
}

AnsiString CurrToStrF(Currency value, TFloatFormat format, int digits)
{
    return CurrToStrF(value, format, digits, FormatSettings());
}

bool TryStrToCurr(std::string_view text, Currency& value, const TFormatSettings& settings)
{
    // The caller's value is assigned only after both checks pass, so a failed parse leaves it
    // untouched.
    Extended amount;
    if (!TryStrToFloat(text, amount, settings))
        return false;
    // Checked on the scaled value, before rounding, so that rounding can never leave the range.
    constexpr Extended kMaxScaled = 9223372036854775807.0L;
    // Written as a negated <= so that NaN, which fails every comparison, is rejected too.
    if (!(std::fabs(amount * Currency::kScale) <= kMaxScaled))
        return false;
    value = Currency(amount);
    return true;
}

bool TryStrToCurr(std::string_view text, Currency& value)
{
    return TryStrToCurr(text, value, FormatSettings());
}

Currency StrToCurr(std::string_view text, const TFormatSettings& settings)
{
    Currency value;
    if (!TryStrToCurr(text, value, settings))
        throw EConvertError(Format(SInvalidFloat, {text}));
    return value;
}

Currency StrToCurr(std::string_view text)
{
    return StrToCurr(text, FormatSettings());
}

Currency StrToCurrDef(std::string_view text, Currency defaultValue)
{
    Currency value;
    return TryStrToCurr(text, value) ? value : defaultValue;
}
