#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <concepts>
#include <initializer_list>
#include <string_view>

struct TFormatSettings;
struct Currency;

// One argument of Format. It is built implicitly from the values callers pass, keeps only a view
// of text arguments (the initializer list lives for the whole call) and records which kind of
// value it holds, so that a specifier of the wrong kind can be refused.
struct FormatArg
{
    enum class Kind
    {
        Integer,   // signed; %d %u %x accept it
        Unsigned,  // an unsigned 64-bit value above the Int64 range stays exact
        Float,
        Currency,  // scaled by 10000; the float specifiers accept it
        Text,
        Char,
        Pointer,
    };

    Kind Type;
    bool Wide = false;  // a 64-bit integer: %x and %u show all 64 bits of a negative value
    Int64 IntValue = 0;
    UInt64 UIntValue = 0;
    Extended FloatValue = 0;
    std::string_view TextValue;
    char CharValue = 0;
    const void* PointerValue = nullptr;

    template <std::integral T>
        requires(!std::same_as<T, char> && !std::same_as<T, bool>)
    FormatArg(T value)
    {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) == 8) {
            Type = Kind::Unsigned;
            UIntValue = value;
        } else {
            Type = Kind::Integer;
            Wide = sizeof(T) == 8;
            IntValue = static_cast<Int64>(value);
        }
    }
    FormatArg(bool value) : Type(Kind::Integer), IntValue(value ? 1 : 0) {}
    FormatArg(char value) : Type(Kind::Char), CharValue(value) {}
    FormatArg(float value) : Type(Kind::Float), FloatValue(value) {}
    FormatArg(double value) : Type(Kind::Float), FloatValue(value) {}
    FormatArg(long double value) : Type(Kind::Float), FloatValue(value) {}
    FormatArg(const Currency& value);
    FormatArg(const char* value) : Type(Kind::Text), TextValue(value ? std::string_view(value) : std::string_view()) {}
    FormatArg(const AnsiString& value) : Type(Kind::Text), TextValue(value) {}
    FormatArg(std::string_view value) : Type(Kind::Text), TextValue(value) {}
    FormatArg(const void* value) : Type(Kind::Pointer), PointerValue(value) {}
    FormatArg(std::nullptr_t) : Type(Kind::Pointer) {}
};

// Fills a format with its arguments:
//   "%" [index ":"] ["-"] [width] ["." precision] type, and "%%" for a percent sign.
// index, width and precision may be "*", taking the value from the next (integer) argument; an
// index sets the argument the next specifiers continue from. A width written with a leading zero
// ("%02X") pads numbers with zeros rather than blanks.
//   d  integer, precision = minimum digits          u  integer as unsigned
//   x  hexadecimal (X: the same, digits are upper case either way)
//   e  scientific, precision = significant digits (default 15)
//   f  fixed, precision = decimals (default 2)      g  general, shortest (default 15 digits)
//   n  as f with thousand separators                m  money: currency string and format
//   s  text or character, precision = maximum length
//   c  a character (or an integer taken as its code)
//   p  a pointer as 8 hexadecimal digits or more
// A specifier the argument does not fit raises EConvertError with SInvalidFormat, a missing
// argument raises EConvertError with SArgumentMissing; both name the format.
AnsiString Format(std::string_view format, std::initializer_list<FormatArg> args);
AnsiString Format(const TFormatSettings& settings, std::string_view format,
                  std::initializer_list<FormatArg> args);
