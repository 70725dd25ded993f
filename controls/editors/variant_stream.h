#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/variant.h"

#include <string_view>

class TStream;

// The tagged variant stream: one tag byte, then the value's data, little-endian.
enum TcxVariantStreamTag : Byte
{
    vstNull = 0,
    vstList = 1,        // element count as an integer value, then the elements
    vstInt8 = 2,
    vstInt16 = 3,
    vstInt32 = 4,
    vstExtended = 5,    // 80-bit float
    vstShortString = 6, // 1-byte length
    vstFalse = 8,
    vstTrue = 9,
    vstLongString = 12, // 32-bit length
    vstEmpty = 13,
    vstSingle = 15,
    vstCurrency = 16,
    vstDate = 17,
    vstWideString = 18, // 32-bit character count, 2 bytes each
};

// Lists nest; deeper nesting than this comes only from damaged data.
inline constexpr int kMaxVariantListDepth = 32;

// Writes a Variant; a value that has no stream form (an array of arrays deeper than the limit, a
// type that cannot become text) raises EWriteError "Stream write error".
void WriteStreamVariant(TStream* stream, const Variant& value);
// Reads one; an unknown tag, or a count or length beyond the bytes that remain, raises EReadError
// "Stream read error" before anything is allocated.
Variant ReadStreamVariant(TStream* stream);

// Plain strings: a 32-bit length (characters for the wide form), then the characters. The map's
// stream strings share the form and keep the shorter name.
void WriteStreamAnsiString(TStream* stream, std::string_view text);
AnsiString ReadStreamAnsiString(TStream* stream);
void WriteStreamWideString(TStream* stream, std::u16string_view text);
WideString ReadStreamWideString(TStream* stream);

// Raw little-endian numbers.
void WriteStreamByte(TStream* stream, Byte value);
Byte ReadStreamByte(TStream* stream);
void WriteStreamSmallInt(TStream* stream, SmallInt value);
SmallInt ReadStreamSmallInt(TStream* stream);
void WriteStreamWord(TStream* stream, Word value);
Word ReadStreamWord(TStream* stream);
void WriteStreamInteger(TStream* stream, Integer value);
Integer ReadStreamInteger(TStream* stream);
void WriteStreamCurrency(TStream* stream, Currency value);
Currency ReadStreamCurrency(TStream* stream);
void WriteStreamDouble(TStream* stream, double value);
double ReadStreamDouble(TStream* stream);
void WriteStreamExtended(TStream* stream, Extended value);  // 10 bytes
Extended ReadStreamExtended(TStream* stream);
