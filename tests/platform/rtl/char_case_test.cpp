/*
 * Checks upper and lower case mapping for single-byte code-page text, on whole strings and on
 * single characters. The AnsiUpperCase and AnsiLowerCase family maps Cyrillic as well as Latin
 * letters, while plain UpperCase and LowerCase change ASCII letters only. Sample alphabets fix the
 * expected pairs, and a pass over all 256 byte values then checks the rules that hold for any
 * byte.
 */
#include "platform/rtl/char_case.h"

#include <gtest/gtest.h>

TEST(CharCase, RussianAlphabetMapsBothWaysIncludingYo)
{
    const AnsiString lower = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"_cp;
    const AnsiString upper = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"_cp;
    EXPECT_EQ(AnsiUpperCase(lower), upper);
    EXPECT_EQ(AnsiLowerCase(upper), lower);
    // These two are 16 apart, so code that just adds or subtracts 0x20 would get them wrong.
    EXPECT_EQ(static_cast<unsigned char>(AnsiUpperChar(static_cast<char>(184))), 168);  // ё -> Ё
    EXPECT_EQ(static_cast<unsigned char>(AnsiLowerChar(static_cast<char>(168))), 184);
}

TEST(CharCase, OtherCyrillicLettersOfTheCodePageHavePartners)
{
    // Pairs whose bytes are not 0x20 apart in the code page.
    const AnsiString lower = "ґєіїўјѕђѓљњќћџ"_cp;
    const AnsiString upper = "ҐЄІЇЎЈЅЂЃЉЊЌЋЏ"_cp;
    EXPECT_EQ(AnsiUpperCase(lower), upper);
    EXPECT_EQ(AnsiLowerCase(upper), lower);
}

TEST(CharCase, NonLettersAreKept)
{
    const AnsiString symbols = "0123456789 !?.,;:«»№—–…€µ§©\t"_cp;
    EXPECT_EQ(AnsiUpperCase(symbols), symbols);
    EXPECT_EQ(AnsiLowerCase(symbols), symbols);
    // Checked one by one, as unchanged text alone does not show that IsAnsiLetter rejects these
    // characters.
    for (char c : symbols)
        EXPECT_FALSE(IsAnsiLetter(c)) << static_cast<int>(static_cast<unsigned char>(c));
    EXPECT_TRUE(IsAnsiLetter('q'));
    EXPECT_TRUE(IsAnsiLetter("ё"_cp[0]));
}

TEST(CharCase, TablesAreConsistentForEveryByte)
{
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const char up = AnsiUpperChar(c);
        const char low = AnsiLowerChar(c);
        // A letter is either upper or lower case, and mapping is idempotent and reversible.
        EXPECT_EQ(AnsiUpperChar(up), up) << b;
        EXPECT_EQ(AnsiLowerChar(low), low) << b;
        // A byte without case satisfies both sides, because it maps to itself each way.
        EXPECT_TRUE(up == c || low == c) << b;
        // Only bytes that change are mapped back: 184 goes to 168 and must return to 184.
        if (up != c) {
            EXPECT_EQ(AnsiLowerChar(up), c) << b;
        }
        if (low != c) {
            EXPECT_EQ(AnsiUpperChar(low), c) << b;
        }
    }
}

TEST(CharCase, PlainUpperAndLowerTouchOnlyAscii)
{
    EXPECT_EQ(UpperCase("abc xyz абв"_cp), "ABC XYZ абв"_cp);
    EXPECT_EQ(LowerCase("ABC XYZ АБВ"_cp), "abc xyz АБВ"_cp);
    EXPECT_EQ(AnsiUpperCase("Mixed Смесь 1"_cp), "MIXED СМЕСЬ 1"_cp);
}
