#include "platform/rtl/ansi_string.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace
{
// glibc's converter is an independent reference for the code page table.
std::string IconvToUtf8(const std::string& cp1251)
{
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    std::string out(cp1251.size() * 4, '\0');
    char* in = const_cast<char*>(cp1251.data());
    std::size_t inLeft = cp1251.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == std::size_t(-1))
        return "<iconv failed>";
    out.resize(out.size() - outLeft);
    return out;
}
}

TEST(Cp1251, EveryAssignedByteMatchesTheSystemConverter)
{
    for (int byte = 1; byte < 256; ++byte) {
        if (byte == 0x98)
            continue;  // unassigned in the code page; iconv refuses it
        const std::string one(1, char(byte));
        EXPECT_EQ(Cp1251ToUtf8(one), IconvToUtf8(one)) << "byte " << byte;
    }
}

TEST(Cp1251, RoundTripsAllBytesThroughUtf8AndUtf16)
{
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += char(byte);
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
    EXPECT_EQ(Utf16ToCp1251(Cp1251ToUtf16(all)), all);
}

TEST(Cp1251, LiteralsConvertAtCompileTime)
{
    EXPECT_EQ("Найдено: "_cp, std::string("\xCD\xE0\xE9\xE4\xE5\xED\xEE: "));
    EXPECT_EQ("ёЁ№"_cp, std::string("\xB8\xA8\xB9"));
    constexpr std::string_view view = "Тальвир"_cpv;
    static_assert(view.size() == 7);
    EXPECT_EQ(std::string(view), Utf8ToCp1251("Тальвир"));
    EXPECT_EQ(""_cp, std::string());
}

TEST(Cp1251, UnmappableAndMalformedInputBecomesQuestionMarks)
{
    struct Case { std::string utf8; std::string expected; };
    const Case cases[] = {
        {"a\xE4\xB8\xAD" "b", "a?b"},  // a CJK character has no byte
        {"\xD0", "?"},                 // truncated sequence
        {"\x80z", "?z"},               // stray continuation byte
        {"\xF0\x9F\x98\x80", "?"},     // outside the basic plane
        // Overlong forms would smuggle in ASCII: C1 9C would be a backslash, a key separator.
        {"\xC1\x9C", "??"},
        {"\xC0\x80", "??"},
        {"\xE0\x80\xAF", "???"},
        {"\xF0\x80\x80\xAF", "????"},
        {"\xED\xA0\x80", "???"},         // a lone UTF-16 surrogate
        {"\xF4\x90\x80\x80", "????"},   // past the last code point
        {"\xF4\x8F\xBF\xBF", "?"},      // the last code point itself is well formed
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToCp1251(c.utf8), c.expected);
}

// The one decoder every caller uses is as strict as the conversion: a malformed sequence gives
// U+FFFD and consumes one byte.
TEST(Cp1251, DecodeUtf8RefusesOverlongFormsSurrogatesAndValuesPastTheLast)
{
    struct Case { std::string utf8; char32_t expected; std::size_t consumed; };
    const Case cases[] = {
        {"\xC1\x9C", 0xFFFD, 1},         {"\xC0\x80", 0xFFFD, 1},     {"\xE0\x80\xAF", 0xFFFD, 1},
        {"\xF0\x80\x80\xAF", 0xFFFD, 1}, {"\xED\xA0\x80", 0xFFFD, 1}, {"\xF4\x90\x80\x80", 0xFFFD, 1},
        {"\xC2\x80", 0x80, 2},           {"\xE0\xA0\x80", 0x800, 3}, {"\xF0\x90\x80\x80", 0x10000, 4},
        {"\xD0\x96", 0x416, 2},          {"/", '/', 1},
    };
    for (const Case& c : cases) {
        std::size_t pos = 0;
        EXPECT_EQ(DecodeUtf8(c.utf8, pos), c.expected) << c.utf8.size();
        EXPECT_EQ(pos, c.consumed);
    }
    static_assert([] {
        std::size_t pos = 0;
        return DecodeUtf8("\xC1\x9C", pos) == 0xFFFD && pos == 1;
    }());
}
