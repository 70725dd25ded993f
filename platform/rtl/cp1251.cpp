/*
 * Converts text between CP1251 and UTF-8 or UTF-16 one character at a time, with the Unicode code
 * point as the common middle form. Conversions into CP1251 share one helper that turns the
 * lookup's -1 into a question mark.
 */
#include "platform/rtl/cp1251.h"

namespace
{
char ToCp1251OrQuestionMark(char32_t c)
{
    const int byte = CodePointToCp1251(c);
    return byte < 0 ? '?' : char(byte);
}
}

std::string Utf8ToCp1251(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    // DecodeUtf8 moves pos forward by at least one byte, so the loop ends and the output never
    // outgrows the reservation.
    for (std::size_t pos = 0; pos < utf8.size();)
        out += ToCp1251OrQuestionMark(DecodeUtf8(utf8, pos));
    return out;
}

std::string Cp1251ToUtf8(std::string_view cp1251)
{
    std::string out;
    out.reserve(cp1251.size() * 2);
    for (char c : cp1251)
        AppendUtf8(out, Cp1251ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::u16string Cp1251ToUtf16(std::string_view cp1251)
{
    std::u16string out;
    out.reserve(cp1251.size());
    for (char c : cp1251)
        out += char16_t(Cp1251ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf16ToCp1251(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        // A surrogate pair is joined and consumed as one character, so D83D DE00 becomes U+1F600
        // and yields one '?', not two. An unpaired surrogate also yields one.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        out += ToCp1251OrQuestionMark(c);
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}
