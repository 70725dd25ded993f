#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <string_view>

struct TFormatSettings;

// Floating-point values to text and back. Every routine has a form that reads the process-wide
// FormatSettings() and one that takes its settings explicitly.

enum TFloatFormat
{
    ffGeneral,   // shortest of fixed and scientific with at most precision significant digits
    ffExponent,  // d.ddddE+dddd with precision significant digits, digits = minimum exponent digits
    ffFixed,     // digits decimals (scientific when the value needs more than precision digits)
    ffNumber,    // as ffFixed with thousand separators
    ffCurrency,  // as ffNumber with the currency string and formats
};

// General format with 15 significant digits.
AnsiString FloatToStr(Extended value);
AnsiString FloatToStr(Extended value, const TFormatSettings& settings);

// precision: significant digits (clamped to 1..18); digits: decimals, or exponent digits for
// ffExponent, or minimum exponent digits for ffGeneral. NaN and infinities give "NAN", "INF", "-INF".
AnsiString FloatToStrF(Extended value, TFloatFormat format, int precision, int digits);
AnsiString FloatToStrF(Extended value, TFloatFormat format, int precision, int digits,
                       const TFormatSettings& settings);

// Pattern formatting: "0" a digit always shown, "#" a digit shown when significant, "." the
// decimal separator, "," thousand separators, "E+", "E-", "e+", "e-" scientific, '...' and "..."
// literal text, ";" separates the sections for positive, negative and zero values.
AnsiString FormatFloat(std::string_view pattern, Extended value);
AnsiString FormatFloat(std::string_view pattern, Extended value, const TFormatSettings& settings);

// Text to float: blanks around the number are allowed; the decimal separator is the settings' one;
// an optional exponent "E[+-]ddd" follows. Failures raise EConvertError
// "'text' is not a valid floating point value".
Extended StrToFloat(std::string_view text);
Extended StrToFloat(std::string_view text, const TFormatSettings& settings);
Extended StrToFloatDef(std::string_view text, Extended defaultValue);
Extended StrToFloatDef(std::string_view text, Extended defaultValue, const TFormatSettings& settings);
bool TryStrToFloat(std::string_view text, Extended& value);
bool TryStrToFloat(std::string_view text, Extended& value, const TFormatSettings& settings);
bool TryStrToFloat(std::string_view text, double& value);
bool TryStrToFloat(std::string_view text, double& value, const TFormatSettings& settings);
bool TryStrToFloat(std::string_view text, float& value);
bool TryStrToFloat(std::string_view text, float& value, const TFormatSettings& settings);
// The same parse, reporting success instead of raising.
bool TextToFloat(std::string_view text, Extended& value);
bool TextToFloat(std::string_view text, Extended& value, const TFormatSettings& settings);

// The decimal digits of a value, as float formatting works on them: the digits without leading or
// trailing zeros, the decimal exponent (value = 0.d1d2d3... * 10^Exponent) and the sign.
struct TFloatRec
{
    SmallInt Exponent = 0;  // 0x7FFF for NaN, 0x8000 (-32768) for infinities
    bool Negative = false;
    char Digits[21] = {};   // zero-terminated ASCII digits
};
// The value is first taken to 18 significant digits, then rounded half away from zero to precision
// significant digits or, when decimals >= 0, to that many places after the point (never more than
// precision digits).
void FloatToDecimal(TFloatRec& result, Extended value, int precision, int decimals);

// FloatToStrF for a value already held as exact decimal digits (precision up to 19), so that
// amounts kept in decimal, such as Currency, are formatted without passing through binary.
AnsiString FloatRecToStrF(const TFloatRec& value, TFloatFormat format, int precision, int digits,
                          const TFormatSettings& settings);
