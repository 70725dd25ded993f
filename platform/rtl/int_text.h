#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <concepts>
#include <cstdint>
#include <string_view>

// Integers to text and back.

AnsiString IntToStr(Int64 value);

// Upper-case hexadecimal, zero-padded to at least digits. A negative value shows its two's
// complement at the width of its type: 8 digits for a 32-bit (or narrower) value, 16 for 64-bit.
AnsiString IntToHex(Int64 value, int digits);
template <std::integral T>
    requires(sizeof(T) <= 4)
AnsiString IntToHex(T value, int digits)
{
    return IntToHex(static_cast<Int64>(static_cast<std::uint32_t>(static_cast<std::int32_t>(value))), digits);
}

// Text to integer. Leading blanks are skipped; an optional sign follows; the digits are decimal,
// or hexadecimal after "$", "0x" or "0X". Anything else (trailing characters included) or a value
// out of range raises EConvertError "'text' is not a valid integer value".
Integer StrToInt(std::string_view text);
Integer StrToIntDef(std::string_view text, Integer defaultValue);
bool TryStrToInt(std::string_view text, Integer& value);
Int64 StrToInt64(std::string_view text);
Int64 StrToInt64Def(std::string_view text, Int64 defaultValue);
bool TryStrToInt64(std::string_view text, Int64& value);

// The same syntax, reporting where it failed: code is 0 on success, else the 1-based position of the
// first character that cannot be used (the length + 1 when the text ends too soon, so "" gives 1);
// value is 0 after a failure.
void Val(std::string_view text, Integer& value, int& code);
void Val(std::string_view text, Int64& value, int& code);
