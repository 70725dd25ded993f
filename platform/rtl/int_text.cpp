/*
 * Converts between integers and text for 32-bit and 64-bit targets. All reading goes through one
 * parser that reports a failure position: the Try forms reduce it to a bool, the plain forms
 * raise, the Def forms substitute a default, and Val passes the position on. Magnitudes are kept
 * unsigned in both directions, so the lowest Int64, which has no positive counterpart, converts
 * without signed overflow.
 */
#include "platform/rtl/int_text.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/rtl_strings.h"

#include <limits>

namespace
{
// Parses the integer syntax shared by every StrToInt form and Val. maxMagnitude bounds a decimal
// value (negatives may reach one more); hexadecimal digits may fill every bit of the unsigned width
// and are taken as two's complement, so "$FFFFFFFF" reads as -1 for a 32-bit target.
// Answers 0 on success, else the 1-based position of the first character that cannot be used (the
// length + 1 when the text ends too soon).
std::size_t ParseInteger(std::string_view text, int bits, Int64& value)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // The prefix comes after the sign, so "-$10" reads as -16. A lone "0" has no x behind it and
    // stays decimal.
    bool hex = false;
    if (i < text.size() && text[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // No digit followed: "" answers 1 and "-" answers 2.
    if (i == text.size())
        return i + 1;

    // Shifting by 64 would be undefined, hence the separate case. For 32 bits the decimal limit is
    // 2147483647, or 2147483648 after a minus.
    const UInt64 unsignedMax = bits == 64 ? std::numeric_limits<UInt64>::max() : (UInt64(1) << bits) - 1;
    const UInt64 signedMax = unsignedMax >> 1;
    const UInt64 limit = hex ? unsignedMax : negative ? signedMax + 1 : signedMax;
    const unsigned base = hex ? 16 : 10;
    UInt64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = unsigned(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            digit = unsigned(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            digit = unsigned(c - 'A' + 10);
        else
            return i + 1;
        // Tested before multiplying, so magnitude cannot wrap. With limit 2147483647 and magnitude
        // 214748364, a 7 passes (bound 214748364) but an 8 does not (bound 214748363), so
        // "2147483648" fails at position 10.
        if (magnitude > (limit - digit) / base)
            return i + 1;
        magnitude = magnitude * base + digit;
    }
    if (hex && bits < 64 && magnitude > signedMax)
        magnitude |= ~unsignedMax;  // sign-extend the top bit of the narrower width
    const UInt64 bitsValue = negative ? UInt64(0) - magnitude : magnitude;
    value = static_cast<Int64>(bitsValue);
    return 0;
}

[[noreturn]] void RaiseInvalidInteger(std::string_view text)
{
    throw EConvertError(Format(SInvalidInteger, {text}));
}
}

AnsiString IntToStr(Int64 value)
{
    // Filled from the end, as digits come out lowest first; 19 digits and a sign fit.
    char buffer[24];
    char* end = buffer + sizeof buffer;
    char* p = end;
    UInt64 magnitude = value < 0 ? UInt64(0) - UInt64(value) : UInt64(value);
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--p = '-';
    return AnsiString(p, end);
}

AnsiString IntToHex(Int64 value, int digits)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Sixteen digits hold all 64 bits; they are stored lowest first and read back in reverse.
    char buffer[16];
    int n = 0;
    UInt64 bits = static_cast<UInt64>(value);
    do {
        buffer[n++] = kHex[bits & 15];
        bits >>= 4;
    } while (bits != 0);
    AnsiString out;
    // digits is a minimum: 10 with digits 4 gives "000A", while a longer number is not cut.
    if (digits > n)
        out.assign(static_cast<std::size_t>(digits - n), '0');
    while (n > 0)
        out += buffer[--n];
    return out;
}

bool TryStrToInt(std::string_view text, Integer& value)
{
    Int64 v;
    if (ParseInteger(text, 32, v) != 0)
        return false;
    // Reached only on success, so a failed call leaves the caller's value alone.
    value = static_cast<Integer>(v);
    return true;
}

Integer StrToInt(std::string_view text)
{
    Integer v;
    if (!TryStrToInt(text, v))
        RaiseInvalidInteger(text);
    return v;
}

Integer StrToIntDef(std::string_view text, Integer defaultValue)
{
    Integer v;
    return TryStrToInt(text, v) ? v : defaultValue;
}

bool TryStrToInt64(std::string_view text, Int64& value)
{
    return ParseInteger(text, 64, value) == 0;
}

Int64 StrToInt64(std::string_view text)
{
    Int64 v;
    if (!TryStrToInt64(text, v))
        RaiseInvalidInteger(text);
    return v;
}

// Out-of-range text gets the default too, not just malformed text.
Int64 StrToInt64Def(std::string_view text, Int64 defaultValue)
{
    Int64 v;
    return TryStrToInt64(text, v) ? v : defaultValue;
}

void Val(std::string_view text, Integer& value, int& code)
{
    // "12a" gives code 3 and value 0; the digits read before the failure are dropped.
    Int64 v = 0;
    code = static_cast<int>(ParseInteger(text, 32, v));
    value = code == 0 ? static_cast<Integer>(v) : 0;
}

void Val(std::string_view text, Int64& value, int& code)
{
    Int64 v = 0;
    code = static_cast<int>(ParseInteger(text, 64, v));
    value = code == 0 ? v : 0;
}
