#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The code page of every text the system stores and shows: one byte, one character.
// Bytes 0x00-0x7F are ASCII; the upper half is this table (0x98 is unassigned and maps to U+0098).
inline constexpr std::array<char16_t, 128> kCp1251UpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0: А..
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0: а..
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

inline constexpr char32_t Cp1251ToCodePoint(unsigned char byte)
{
    return byte < 0x80 ? char32_t(byte) : char32_t(kCp1251UpperHalf[byte - 0x80]);
}

// The CP1251 byte of a code point, or -1 when the code page has no such character.
inline constexpr int CodePointToCp1251(char32_t codePoint)
{
    if (codePoint < 0x80)
        return int(codePoint);
    if (codePoint >= 0x0410 && codePoint <= 0x044F)
        return int(codePoint - 0x0410 + 0xC0);
    for (int i = 0; i < 0x40; ++i)
        if (kCp1251UpperHalf[i] == codePoint)
            return 0x80 + i;
    return -1;
}

// Decodes one UTF-8 sequence starting at text[pos]; advances pos. Malformed input yields U+FFFD
// and consumes one byte, so a decoder loop always ends. Overlong forms, surrogates and values past
// U+10FFFF are malformed: text from outside must not spell a backslash or a slash in two bytes and so slip a
// separator into a key name or a path.
inline constexpr char32_t DecodeUtf8(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    const std::size_t extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 0;
    if (extra == 0 || text.size() - pos <= extra) {
        ++pos;
        return 0xFFFD;
    }
    char32_t value = lead & (0x3F >> extra);
    for (std::size_t i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        value = (value << 6) | (next & 0x3F);
    }
    constexpr char32_t kSmallestOfLength[] = {0, 0x80, 0x800, 0x10000};
    if (value < kSmallestOfLength[extra] || (value >= 0xD800 && value < 0xE000) || value > 0x10FFFF) {
        ++pos;
        return 0xFFFD;
    }
    pos += extra + 1;
    return value;
}

// Appends one code point as UTF-8: the one encoder every edge (file names, fonts, X11, PDF) uses.
void AppendUtf8(std::string& out, char32_t codePoint);

// Conversions at the edges of the system (file names, fonts, X11 text, the terminal).
// Characters the code page lacks become '?'.
std::string Utf8ToCp1251(std::string_view utf8);
std::string Cp1251ToUtf8(std::string_view cp1251);
std::u16string Cp1251ToUtf16(std::string_view cp1251);
std::string Utf16ToCp1251(std::u16string_view utf16);
