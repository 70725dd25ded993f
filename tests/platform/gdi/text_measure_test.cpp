/*
 * Checks text measurement: extents, the number of characters that fit a limit, tab expansion, font
 * metrics and failure on bad arguments. Most tests measure on a small canvas whose test font has a
 * fixed advance, so the expected widths are plain sums. The last test uses a bare DC and an
 * installed outline font instead, and compares two measuring calls with each other.
 */
#include "platform/gdi/text_measure.h"

#include "platform/gdi/font_faces.h"
#include "text_test_support.h"

#include <gtest/gtest.h>

#include <string>

// The test font at -8: every character advances 4 pixels, cells are 8 high.

TEST(TextExtent, SumsAdvancesWithCharacterExtraAndJustification)
{
    TextCanvas canvas(4, 4);
    struct Case
    {
        const char* text;
        int extra;
        int breakExtra, breakCount;
        LONG width;
    };
    // clang-format off
    const Case cases[] = {
        {"", 0, 0, 0, 0},
        {"abc", 0, 0, 0, 12},
        {"abc", 2, 0, 0, 18},          // the extra follows every character
        {"a b c", 0, 5, 2, 25},        // 5 pixels over the two blanks
        {"a b c", 1, 5, 2, 30},
        {"a b c", 0, 5, 0, 20},        // no break count: no justification
    };
    // clang-format on
    for (const Case& c : cases) {
        // Both settings stay on the DC between cases, so each case sets both, zeros included. With
        // extra 1 and 5 pixels of justification, "a b c" measures 5 * 4 + 5 * 1 + 5 = 30.
        SetTextCharacterExtra(canvas.DC(), c.extra);
        SetTextJustification(canvas.DC(), c.breakExtra, c.breakCount);
        TSize size;
        ASSERT_TRUE(GetTextExtentPoint32(canvas.DC(), c.text, static_cast<int>(std::strlen(c.text)), &size));
        EXPECT_EQ(size.cx, c.width) << c.text << " extra " << c.extra << " breaks " << c.breakExtra;
        EXPECT_EQ(size.cy, 8);
    }
}

TEST(TextExtent, ExPointCountsWhatFitsAndGivesPartialExtents)
{
    TextCanvas canvas(4, 4);
    int fit = -1;
    int extents[6] = {};
    TSize size;
    // With limit 10 the running extents 4 and 8 fit and 12 does not, so fit is 2. The limit
    // affects only that count: the extents and the size still cover all six characters.
    ASSERT_TRUE(GetTextExtentExPoint(canvas.DC(), "abcdef", 6, 10, &fit, extents, &size));
    EXPECT_EQ(fit, 2);
    EXPECT_EQ(std::vector<int>(extents, extents + 6), (std::vector<int>{4, 8, 12, 16, 20, 24}));
    EXPECT_EQ(size.cx, 24);
    ASSERT_TRUE(GetTextExtentExPoint(canvas.DC(), "abcdef", 6, 12, &fit, nullptr, nullptr));
    EXPECT_EQ(fit, 3) << "a character ending exactly on the limit fits";
    ASSERT_TRUE(GetTextExtentExPoint(canvas.DC(), "abcdef", 6, 3, &fit, nullptr, nullptr));
    EXPECT_EQ(fit, 0);
}

TEST(TextExtent, TabbedExtentExpandsTabs)
{
    TextCanvas canvas(4, 4);
    // Positions are measured from the start of the text. In the last case "a" ends at 4 and jumps
    // to 6, "b" ends at 10 and jumps to 20, "c" ends at 24 and jumps to 32, the next multiple of
    // the default spacing, and "d" ends at 36.
    const int stops[] = {6, 20};
    const int spacing[] = {10};
    struct Case
    {
        const char* text;
        int count;
        const int* stops;
        WORD width;
    };
    // clang-format off
    const Case cases[] = {
        {"a\tb", 0, nullptr, 36},     // default stops every 8 average widths (32)
        {"a\tb", 1, spacing, 14},     // one stop is the spacing
        {"a\tb\tc", 2, stops, 24},    // explicit positions
        {"a\tb\tc\td", 2, stops, 36}, // past the last stop the default spacing applies
    };
    // clang-format on
    for (const Case& c : cases) {
        const DWORD extent =
            GetTabbedTextExtent(canvas.DC(), c.text, static_cast<int>(std::strlen(c.text)), c.count, c.stops);
        EXPECT_EQ(LOWORD(extent), c.width) << c.text;
        EXPECT_EQ(HIWORD(extent), 8);
    }
}

TEST(TextMetrics, ComeFromTheSelectedFont)
{
    TextCanvas canvas(4, 4, -13);
    TEXTMETRIC metrics;
    ASSERT_TRUE(GetTextMetrics(canvas.DC(), &metrics));
    EXPECT_EQ(metrics.tmHeight, 13);
    EXPECT_EQ(metrics.tmAscent, 10);
    EXPECT_EQ(metrics.tmBreakChar, ' ');
    int widths[3] = {};
    ASSERT_TRUE(GetCharWidth(canvas.DC(), 'a', 'c', widths));
    // The advance is 4 at height 8, so height 13 gives 6.5, expected as 7.
    EXPECT_EQ(std::vector<int>(widths, widths + 3), (std::vector<int>{7, 7, 7}));
    EXPECT_FALSE(GetCharWidth(canvas.DC(), 'c', 'a', widths));
    char face[32] = {};
    // Without a buffer the result counts the terminator, 10 + 1 = 11. With a buffer it counts only
    // the characters copied, so a size of 5 gives 4 and leaves room for the terminator.
    EXPECT_EQ(GetTextFace(canvas.DC(), 0, nullptr), 11);
    EXPECT_EQ(GetTextFace(canvas.DC(), sizeof(face), face), 10);
    EXPECT_STREQ(face, "Test Fixed");
    EXPECT_EQ(GetTextFace(canvas.DC(), 5, face), 4) << "cut to the buffer";
    EXPECT_STREQ(face, "Test");
}

TEST(TextMetrics, BadArgumentsFailWithoutThrowing)
{
    TextCanvas canvas(4, 4);
    TSize size;
    TEXTMETRIC metrics;
    // A made-up handle value that no create call in this test returned.
    HDC stale = reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0x7FFFFFF));
    EXPECT_FALSE(GetTextExtentPoint32(stale, "a", 1, &size));
    EXPECT_FALSE(GetTextExtentPoint32(canvas.DC(), nullptr, 3, &size));
    EXPECT_FALSE(GetTextExtentPoint32(canvas.DC(), "a", -1, &size));
    EXPECT_FALSE(GetTextMetrics(stale, &metrics));
    EXPECT_EQ(GetTabbedTextExtent(stale, "a", 1, 0, nullptr), 0u);
}

TEST(TextMetrics, DCWithoutFontMeasuresWithTheSystemFont)
{
    // The skip comes before InitializeGdi, so an early exit leaves nothing to shut down.
    if (!FindFontFile("Liberation Sans", false, false))
        GTEST_SKIP() << "Liberation Sans is not installed";
    InitializeGdi();
    HDC dc = CreateCompatibleDC(nullptr);
    TEXTMETRIC metrics;
    ASSERT_TRUE(GetTextMetrics(dc, &metrics));
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, 11);
    // Extents agree with the character widths, character by character.
    int widths[26];
    ASSERT_TRUE(GetCharWidth(dc, 'a', 'z', widths));
    TSize size;
    ASSERT_TRUE(GetTextExtentPoint32(dc, "abcdefghijklmnopqrstuvwxyz", 26, &size));
    int sum = 0;
    for (int w : widths)
        sum += w;
    EXPECT_EQ(size.cx, sum);
    // The DC is deleted while GDI is still running; FinalizeGdi comes last.
    DeleteDC(dc);
    FinalizeGdi();
}
