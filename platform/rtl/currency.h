#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/types.h"

#include <compare>
#include <string_view>

struct TFormatSettings;

// A fixed-point amount: an Int64 counting ten-thousandths, so that 4 decimals are exact.
// Conversions from floats round halves to even; values that do not fit raise EInvalidOp, and
// arithmetic that overflows raises EOverflow.
struct Currency
{
    static constexpr Int64 kScale = 10000;

    Int64 Value = 0;  // the amount times 10000

    constexpr Currency() = default;
    explicit Currency(Extended amount);
    static constexpr Currency FromRaw(Int64 scaled)
    {
        Currency c;
        c.Value = scaled;
        return c;
    }
    static Currency FromInt(Int64 whole);

    Extended ToExtended() const { return static_cast<Extended>(Value) / kScale; }
    double ToDouble() const { return static_cast<double>(ToExtended()); }

    Currency operator-() const;
    Currency& operator+=(Currency other);
    Currency& operator-=(Currency other);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    // The exact product rounded half to even to 4 decimals.
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator*(Currency a, Int64 b);
    // The quotient rounded half to even to 4 decimals; division by zero raises EZeroDivide.
    friend Currency operator/(Currency a, Currency b);
    friend constexpr auto operator<=>(Currency a, Currency b) = default;
    friend constexpr bool operator==(Currency a, Currency b) = default;
};

// The shortest exact text: CurrToStr(12.5) = "12,5".
AnsiString CurrToStr(Currency value);
AnsiString CurrToStr(Currency value, const TFormatSettings& settings);
// As FloatToStrF with 19 digits of precision, from the exact value.
AnsiString CurrToStrF(Currency value, TFloatFormat format, int digits);
AnsiString CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& settings);
// Text to amount, as StrToFloat reads it, rounded to 4 decimals. Failures raise EConvertError
// "'text' is not a valid floating point value".
Currency StrToCurr(std::string_view text);
Currency StrToCurr(std::string_view text, const TFormatSettings& settings);
Currency StrToCurrDef(std::string_view text, Currency defaultValue);
bool TryStrToCurr(std::string_view text, Currency& value);
bool TryStrToCurr(std::string_view text, Currency& value, const TFormatSettings& settings);
