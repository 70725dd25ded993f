#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

#include <string_view>

// Display format word: category in bits 24-27, kind in 16-23, decimals in 8-15, the decimal
// separator character in 0-7. Kind 4 of every category uses the format string.
inline constexpr Integer fmtText = 0;
inline constexpr Integer fmtNumber = 1;
inline constexpr Integer fmtDate = 2;
inline constexpr Integer fmtTime = 3;
inline constexpr Integer fmtBoolean = 4;
inline constexpr Integer fmtCustomKind = 4;

constexpr Integer MakeFormatWord(Integer category, Integer kind, Integer decimals, char separator)
{
    return category << 24 | kind << 16 | decimals << 8 | Byte(separator);
}

// The text of a value under a format word and string; a value that the format cannot take (a
// text under a number format) is shown as plain text.
AnsiString FormatValue(const Variant& value, Integer formatWord, std::string_view formatString);

// An expression's inline format: "<expression> #<format>". Answers false when the text carries
// none; otherwise splits it and gives the format word and string the format text means (an
// unknown format letter keeps the object's own format).
struct InlineFormat
{
    AnsiString Expression;
    Integer Word = 0;
    AnsiString FormatString;
    bool HasFormat = false;
};
InlineFormat ParseInlineFormat(std::string_view expression, Integer ownWord, std::string_view ownString);
