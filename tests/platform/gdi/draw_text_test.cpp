/*
 * Checks DrawText through the height it answers, the rectangle and text it leaves behind and the
 * pixels it paints. A test font with fixed cell sizes lets the expected numbers be worked out by
 * hand; one test uses an installed outline font to compare with GetTextExtentPoint32. Measuring
 * tests pass DT_CALCRECT and read the rectangle, while painting tests set a transparent background
 * first, so that the text's background box is not painted, and then read rows or ink bounds from
 * the canvas. The last test runs pseudo-random texts and flags to tie measuring and drawing
 * together.
 */
#include "platform/gdi/draw_text.h"

#include "platform/gdi/font_faces.h"
#include "platform/gdi/text_measure.h"
#include "text_test_support.h"

#include <gtest/gtest.h>

// The test font at -8: 4 pixels per character, lines 8 high, external leading 1.

TEST(DrawText, CalcRectMeasuresLayoutsAndMovesOnlyRightAndBottom)
{
    TextCanvas canvas(4, 4);
    struct Case
    {
        const char* text;
        // Width available for wrapping, in pixels. At 4 per character "aa bb" needs exactly 20, so
        // 20 keeps the two words together and 19 separates them: an exact fit counts as fitting.
        int width;
        UINT format;
        // The width is that of the widest line and the height is the line count times the line
        // height. For "aaaaaa bb" in 12 pixels, the edit control flag gives "aaa", "aaa" and "bb",
        // hence 12 by 24; without it the long word stays whole, hence 24 by 16. With external
        // leading each of the two lines takes 8 + 1, hence 18.
        int resultWidth, resultHeight;
    };
    // clang-format off
    const Case cases[] = {
        {"abc", 100, DT_SINGLELINE, 12, 8},
        {"aa bb cc", 20, DT_WORDBREAK, 20, 16},                   // "aa bb" / "cc"
        {"aa bb cc", 19, DT_WORDBREAK, 8, 24},                    // one word per line
        {"aaaaaa bb", 12, DT_WORDBREAK, 24, 16},                  // a long word is not broken
        {"aaaaaa bb", 12, DT_WORDBREAK | DT_EDITCONTROL, 12, 24}, // unless it is an edit control
        {"a  b", 8, DT_WORDBREAK, 4, 16},                         // blanks at a break vanish
        {"a\r\nb\nc", 100, 0, 4, 24},                             // hard breaks
        {"a\n\nb", 100, 0, 4, 24},                                // an empty line counts
        {"a\r\nb", 100, DT_SINGLELINE, 8, 8},                     // CR and LF ignored
        {"a\nb", 100, DT_EXTERNALLEADING, 4, 18},
        {"a&&b", 100, DT_SINGLELINE, 12, 8},                      // "&&" is one "&"
        {"&File", 100, DT_SINGLELINE, 16, 8},
        {"&File", 100, DT_SINGLELINE | DT_NOPREFIX, 20, 8},
        {"a\tb", 100, DT_SINGLELINE | DT_EXPANDTABS, 36, 8},     // tab stops every 8 averages
        {"a\tb", 100, DT_SINGLELINE, 12, 8},                      // a tab is a character
    };
    // clang-format on
    for (const Case& c : cases) {
        // An origin away from zero tells edges apart from sizes. For "abc" the rectangle goes from
        // {5, 7, 105, 1000} to {5, 7, 17, 15}, so a result that stored the width itself in Right
        // would fail.
        TRect rect{5, 7, 5 + c.width, 1000};
        // A count of -1 makes DrawText take the length from the terminating zero.
        const int height = DrawText(canvas.DC(), c.text, -1, &rect, c.format | DT_CALCRECT);
        EXPECT_EQ(height, c.resultHeight) << c.text << " format " << c.format;
        EXPECT_EQ(rect, (TRect{5, 7, 5 + c.resultWidth, 7 + c.resultHeight}))
            << c.text << " format " << c.format;
    }
    EXPECT_EQ(JoinRows(canvas.Rows()), "....\n....\n....\n....\n") << "measuring draws nothing";
}

TEST(DrawText, EmptyTextHasNoHeight)
{
    TextCanvas canvas(4, 4);
    TRect rect{1, 1, 50, 50};
    // The rectangle collapses onto its own top left corner rather than onto the origin, which is
    // why it starts at 1, 1.
    EXPECT_EQ(DrawText(canvas.DC(), "", 0, &rect, DT_CALCRECT), 0);
    EXPECT_EQ(rect, (TRect{1, 1, 1, 1}));
    // A null text answers 0 even though the count claims three characters, so the count must not
    // be trusted before the pointer is checked.
    EXPECT_EQ(DrawText(canvas.DC(), nullptr, 3, &rect, 0), 0);
}

TEST(DrawText, EllipsesShortenAndModifyStringWritesBack)
{
    TextCanvas canvas(4, 4);
    struct Case
    {
        const char* text;
        // The dots count towards the width. In 30 pixels seven characters fit, four letters and
        // three dots, which take 28. For word ellipsis in 28 pixels, "aa bb..." would need 32, so
        // the cut falls back to the previous word and "aa..." takes 20.
        int width;
        UINT format;
        const char* shown;
    };
    // clang-format off
    const Case cases[] = {
        {"abcdefghij", 30, DT_END_ELLIPSIS, "abcd..."},
        {"abcdefghij", 40, DT_END_ELLIPSIS, "abcdefghij"},   // fits: unchanged
        {"c:\\dir\\sub\\file", 40, DT_PATH_ELLIPSIS, "c:...\\file"},
        {"aa bb cc", 28, DT_WORD_ELLIPSIS, "aa..."},
        {"abc", 8, DT_END_ELLIPSIS, "..."},                  // not even one character fits
    };
    // clang-format on
    for (const Case& c : cases) {
        // DT_MODIFYSTRING writes into the text, so each case works on its own copy and the table
        // stays constant.
        AnsiString text = c.text;
        TRect rect{0, 0, c.width, 100};
        DrawText(canvas.DC(), text, &rect, c.format | DT_SINGLELINE | DT_CALCRECT | DT_MODIFYSTRING);
        EXPECT_EQ(text, c.shown) << c.text;
        // The measured width is that of the shortened text. For "..." it is 12 although the
        // rectangle was 8 wide, so measuring can also widen the rectangle.
        EXPECT_EQ(rect.Right, static_cast<Longint>(std::strlen(c.shown) * 4)) << c.text;
    }
    AnsiString kept = "abcdefghij";
    TRect rect{0, 0, 30, 100};
    DrawText(canvas.DC(), kept, &rect, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    EXPECT_EQ(kept, "abcdefghij") << "without DT_MODIFYSTRING the text stays";
    // The width is still that of "abcd...", 7 * 4 = 28: the flag decides about writing back, not
    // about shortening.
    EXPECT_EQ(rect.Right, 28);
}

TEST(DrawText, PlacesSingleLinesAndAnswersTheOffsetOfTheBottom)
{
    struct Case
    {
        UINT format;
        // Two characters advance 8 pixels but ink covers 7, as a glyph leaves the last column of
        // its advance empty; ink also starts one row below the top of the line. Centred, left and
        // top are both (20 - 8) / 2 = 6, so ink runs from 6 to 13 across and from 7 to 12 down.
        TRect ink;
        // Distance from the top of the rectangle to the bottom of the text, not the text height: 6
        // + 8 = 14 when centred and 12 + 8 = 20 at the bottom.
        int answer;
    };
    const Case cases[] = {
        {DT_SINGLELINE, {0, 1, 7, 6}, 8},
        {DT_SINGLELINE | DT_VCENTER | DT_CENTER, {6, 7, 13, 12}, 14},
        {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, {12, 13, 19, 18}, 20},
        {DT_VCENTER, {0, 1, 7, 6}, 8}, // only single lines are centred vertically
    };
    for (const Case& c : cases) {
        // A fresh canvas for each case, because InkBounds would otherwise include the ink of
        // earlier cases.
        TextCanvas canvas(20, 20);
        SetBkMode(canvas.DC(), TRANSPARENT);
        TRect rect{0, 0, 20, 20};
        EXPECT_EQ(DrawText(canvas.DC(), "ab", 2, &rect, c.format), c.answer) << c.format;
        EXPECT_EQ(canvas.InkBounds(), c.ink) << c.format;
        // Without DT_CALCRECT the rectangle is input only.
        EXPECT_EQ(rect, (TRect{0, 0, 20, 20}));
    }
}

TEST(DrawText, PrefixUnderlinesTheNextCharacter)
{
    struct Case
    {
        const char* text;
        UINT format;
        // Expected pixels of row 7, just under the baseline. The "&" takes no room, so the "b" of
        // "a&bc" starts at column 4, and the underline covers its full advance, columns 4 to 7,
        // one more than the glyph's ink.
        const char* underlineRow;
    };
    const Case cases[] = {
        {"a&bc", 0, "....####...."},
        {"a&bc", DT_HIDEPREFIX, "............"},
        {"a&&b", 0, "............"},
        {"a&bc", DT_PREFIXONLY, "....####...."},
    };
    for (const Case& c : cases) {
        TextCanvas canvas(12, 9);
        SetBkMode(canvas.DC(), TRANSPARENT);
        TRect rect{0, 0, 12, 9};
        DrawText(canvas.DC(), c.text, -1, &rect, c.format);
        EXPECT_EQ(canvas.Rows()[7], c.underlineRow) << c.text;
        // Row 3 runs through the glyph blocks, so it is blank exactly when no glyphs were drawn.
        // Comparing both sides as booleans lets one line serve every case.
        EXPECT_EQ(canvas.Rows()[3] == "............", (c.format & DT_PREFIXONLY) != 0)
            << "DT_PREFIXONLY draws no glyphs";
    }
}

TEST(DrawText, ClipsToTheRectangleUnlessNoClip)
{
    TextCanvas canvas(30, 10);
    SetBkMode(canvas.DC(), TRANSPARENT);
    TRect rect{0, 0, 10, 10};
    DrawText(canvas.DC(), "abcdef", -1, &rect, DT_SINGLELINE);
    // The third character's ink covers columns 8 to 10; the clip at 10 cuts off its last column.
    EXPECT_EQ(canvas.InkBounds().Right, 10);
    // The ink of the clipped text has to go first, or the second measurement would cover both
    // drawings.
    canvas.Clear(0xFFFFFF);
    DrawText(canvas.DC(), "abcdef", -1, &rect, DT_SINGLELINE | DT_NOCLIP);
    // Six characters advance 24 pixels, and the last column holds no ink.
    EXPECT_EQ(canvas.InkBounds().Right, 23);
}

// "ab c" needs 16 pixels and has 12, so it breaks at the blank. "ab" is 8 wide and starts at
// column 4; "c" starts at column 8. Row 3 of the second line is canvas row 8 + 3 = 11.
TEST(DrawText, WrappedLinesFollowEachOther)
{
    TextCanvas canvas(12, 20);
    SetBkMode(canvas.DC(), TRANSPARENT);
    TRect rect{0, 0, 12, 20};
    EXPECT_EQ(DrawText(canvas.DC(), "ab c", -1, &rect, DT_WORDBREAK | DT_RIGHT), 16);
    const std::vector<std::string> rows = canvas.Rows();
    EXPECT_EQ(rows[3], "....###.###.");
    EXPECT_EQ(rows[11], "........###.") << "the second line is right-aligned on its own";
}

TEST(DrawText, TabStopTakesTheTabLengthFromTheFormat)
{
    TextCanvas canvas(12, 9);
    SetBkMode(canvas.DC(), TRANSPARENT);
    TRect rect{0, 0, 12, 9};
    // Bits 8-15 hold the length (2 characters), so they cannot be read as flags.
    DrawText(canvas.DC(), "a\tb", -1, &rect, DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (2 << 8));
    // The stops are 2 * 4 = 8 pixels apart, so "b" starts at column 8. With the default stops
    // every 32 pixels it would lie outside this 12 pixel canvas.
    EXPECT_EQ(canvas.Rows()[3], "###.....###.");
}

TEST(DrawText, RecordedAsOneTextRecordButNotWhenMeasuring)
{
    TextCanvas canvas(4, 4);
    HDC recorder = CreateRecordingDC();
    TRect rect{0, 0, 50, 50};
    DrawText(recorder, "abc", 3, &rect, DT_CALCRECT);
    // The measuring call has moved Right and Bottom, so the rectangle is set up again before the
    // real drawing.
    rect = {0, 0, 50, 50};
    EXPECT_GT(DrawText(recorder, "abc", 3, &rect, DT_SINGLELINE), 0);
    const Recording recording = TakeRecording(recorder);
    // Two calls were made on the recorder and one record is expected: measuring must leave no
    // trace, and the drawing must appear as DrawText rather than as the output calls it is made
    // of.
    ASSERT_EQ(recording.Calls.size(), 1u);
    EXPECT_EQ(recording.Calls[0].Function, "DrawText");
    EXPECT_EQ(recording.Calls[0].Text, "abc");
    EXPECT_EQ(recording.Calls[0].TextIndex, 0);
    EXPECT_EQ(recording.Calls[0].Values, (std::vector<long>{static_cast<long>(DT_SINGLELINE)}));
    DeleteDC(recorder);
}

TEST(DrawText, SingleLineMeasureAgreesWithTextExtent)
{
    if (!FindFontFile("Liberation Sans", false, false))
        GTEST_SKIP() << "Liberation Sans is not installed";
    TextCanvas canvas(4, 4);
    for (LONG height : {-11, -13, -16}) {
        LOGFONT logFont;
        logFont.lfHeight = height;
        std::strcpy(logFont.lfFaceName, "Tahoma");
        HFONT font = CreateFontIndirect(&logFont);
        HGDIOBJ old = SelectObject(canvas.DC(), font);
        const char* text = "Найдено: 12 организаций";
        // The text functions count bytes, one per character in code page 1251, whereas the UTF-8
        // literal takes two for each Cyrillic letter. Lengths must therefore come from the
        // converted string.
        const AnsiString cp = Utf8ToCp1251(text);
        TSize size;
        GetTextExtentPoint32(canvas.DC(), cp.data(), static_cast<int>(cp.size()), &size);
        // Starting from an empty rectangle at the origin makes Right and Bottom equal to the
        // measured width and height.
        TRect rect{0, 0, 0, 0};
        DrawText(canvas.DC(), cp.data(), static_cast<int>(cp.size()), &rect,
                 DT_CALCRECT | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
        EXPECT_EQ(rect.Right, size.cx) << height;
        EXPECT_EQ(rect.Bottom, size.cy) << height;
        // The font must leave the DC before it is deleted, since GDI does not allow deleting an
        // object that is still selected.
        SelectObject(canvas.DC(), old);
        DeleteObject(font);
    }
}

TEST(DrawText, AnyMixOfFlagsAndTextLaysOutInWholeLines)
{
    // Texts made of the characters layout cares about, under many flag mixes: every answer must
    // be whole lines, and measuring must agree with drawing.
    TextCanvas canvas(40, 40);
    const char alphabet[] = "ab &\t\r\n\\.";
    // clang-format off
    const UINT flagBits[] = {DT_CENTER,       DT_RIGHT,        DT_VCENTER,         DT_BOTTOM,     DT_WORDBREAK,
                             DT_SINGLELINE,   DT_EXPANDTABS,   DT_NOCLIP,          DT_NOPREFIX,   DT_EDITCONTROL,
                             DT_PATH_ELLIPSIS, DT_END_ELLIPSIS, DT_WORD_ELLIPSIS,  DT_HIDEPREFIX, DT_MODIFYSTRING};
    // clang-format on
    std::uint32_t seed = 12345;
    // Linear congruential generator with a fixed seed, so a failing round comes back on each run.
    // The low bits of such a generator repeat quickly, hence the shift before the remainder. The
    // multiplication wraps, which is well defined for unsigned values.
    auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    for (int round = 0; round < 400; ++round) {
        AnsiString text;
        const std::uint32_t length = next(24);
        // The - 1 leaves out the terminating zero of the alphabet. Texts are 0 to 23 characters
        // long, so empty ones occur too.
        for (std::uint32_t i = 0; i < length; ++i)
            text += alphabet[next(sizeof(alphabet) - 1)];
        UINT format = 0;
        for (UINT bit : flagBits)
            if (next(3) == 0)
                format |= bit;
        const int width = static_cast<int>(next(40));
        AnsiString measured = text;
        TRect calc{0, 0, width, 40};
        const int height = DrawText(canvas.DC(), measured, &calc, format | DT_CALCRECT);
        // For a single line placed at the centre or bottom the answer is an offset that depends on
        // the rectangle, such as 14 in the placement test above, so neither the multiple of 8 nor
        // the match with Bottom applies.
        const bool placed = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM));
        if (!placed) {
            EXPECT_EQ(height % 8, 0) << "'" << text << "' format " << format;
            // The rectangle starts at 0, so Bottom and the height are the same number.
            EXPECT_EQ(calc.Bottom, height) << "'" << text << "' format " << format;
        }
        // Drawing starts from the original text and a new rectangle, since measuring may have
        // changed its own copies of both.
        AnsiString drawn = text;
        TRect rect{0, 0, width, 40};
        EXPECT_EQ(DrawText(canvas.DC(), drawn, &rect, format), height)
            << "'" << text << "' format " << format;
        EXPECT_EQ(drawn, measured) << "the same text is written back either way";
    }
}
