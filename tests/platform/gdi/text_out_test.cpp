/*
 * Draws text onto small canvases and compares the resulting pixels, ink bounds or current position
 * with values worked out from the test font's fixed blocks. The cases cover background, alignment,
 * origins, clipping, spacing, line decorations, rotation, tabs, recording and extreme arguments.
 * Many tests switch to a transparent background first, so that the ink bounds describe the glyphs
 * and not the filled cell. Where a canvas is reused it is cleared between drawings, but the DC
 * settings carry over.
 */
#include "platform/gdi/text_out.h"

#include "platform/gdi/drawing.h"
#include "platform/gdi/font_faces.h"
#include "platform/gdi/text_measure.h"
#include "platform/gdi/draw_text.h"
#include "text_test_support.h"

#include <climits>

#include <gtest/gtest.h>

// The test font at -8: blocks 3 wide and 5 high, advance 4, baseline 6 below the cell top.

TEST(TextOut, DrawsGlyphBlocksFromTheCellTop)
{
    // The cell top is at y 1 and the baseline at y 7, so the 5-pixel blocks fill rows 2 to 6. With
    // an advance of 4 they start at x 1 and x 5.
    TextCanvas canvas(10, 9);
    ASSERT_TRUE(TextOut(canvas.DC(), 1, 1, "ab", 2));
    // clang-format off
    const std::vector<std::string> expected = {
        "..........",
        "..........",
        ".###.###..",
        ".###.###..",
        ".###.###..",
        ".###.###..",
        ".###.###..",
        "..........",
        "..........",
    };
    // clang-format on
    EXPECT_EQ(JoinRows(canvas.Rows()), JoinRows(expected));
}

TEST(TextOut, BackgroundModeDecidesWhetherTheCellIsFilled)
{
    TextCanvas canvas(10, 10);
    SetBkColor(canvas.DC(), RGB(255, 0, 0));
    // Two advances of 4 and a height of 8 make the filled cell span 1 to 8 on both axes, hence (8,
    // 8) is its last pixel and (9, 9) lies outside.
    SetBkMode(canvas.DC(), OPAQUE);
    TextOut(canvas.DC(), 1, 1, "ab", 2);
    EXPECT_EQ(canvas.Pixel(1, 1), RGB(255, 0, 0)) << "cell top row";
    EXPECT_EQ(canvas.Pixel(8, 8), RGB(255, 0, 0)) << "cell bottom-right pixel";
    EXPECT_EQ(canvas.Pixel(9, 9), RGB(255, 255, 255)) << "outside the cell";
    EXPECT_EQ(canvas.Pixel(2, 3), RGB(0, 0, 0)) << "the glyph in the text colour";

    canvas.Clear(0xFFFFFF);
    SetBkMode(canvas.DC(), TRANSPARENT);
    SetTextColor(canvas.DC(), RGB(0, 0, 255));
    TextOut(canvas.DC(), 1, 1, "ab", 2);
    EXPECT_EQ(canvas.Pixel(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(2, 3), RGB(0, 0, 255));
}

TEST(TextOut, AlignmentMovesTheReferencePoint)
{
    struct Case
    {
        UINT align;
        // The ink is 7 wide but the extent is 8, because the last advance ends in a blank column.
        // Right alignment therefore starts at 20 - 8 = 12 and its ink stops at 19; centring starts
        // at 16. Bottom alignment puts the cell top at 12 and baseline alignment at 14, with the
        // ink one row lower.
        TRect ink;
    };
    // clang-format off
    const Case cases[] = {
        {TA_LEFT | TA_TOP, {20, 21, 27, 26}},
        {TA_RIGHT | TA_TOP, {12, 21, 19, 26}},
        {TA_CENTER | TA_TOP, {16, 21, 23, 26}},
        {TA_LEFT | TA_BOTTOM, {20, 13, 27, 18}},
        {TA_LEFT | TA_BASELINE, {20, 15, 27, 20}},
    };
    // clang-format on
    for (const Case& c : cases) {
        TextCanvas canvas(40, 40);
        SetBkMode(canvas.DC(), TRANSPARENT);
        SetTextAlign(canvas.DC(), c.align);
        TextOut(canvas.DC(), 20, 20, "ab", 2);
        EXPECT_EQ(canvas.InkBounds(), c.ink) << "align " << c.align;
    }
}

TEST(TextOut, UpdateCurrentPositionDrawsThereAndMovesIt)
{
    TextCanvas canvas(30, 20);
    SetBkMode(canvas.DC(), TRANSPARENT);
    MoveToEx(canvas.DC(), 5, 5, nullptr);
    // From here the coordinates passed to TextOut are ignored. "ab" moves the position from 5 to
    // 13, "c" is drawn at 13 to 15, and the position ends at 17. Its y stays 5.
    SetTextAlign(canvas.DC(), TA_UPDATECP);
    TextOut(canvas.DC(), 0, 0, "ab", 2);
    TextOut(canvas.DC(), 0, 0, "c", 1);
    EXPECT_EQ(canvas.InkBounds(), (TRect{5, 6, 16, 11}));
    TPoint position;
    ASSERT_TRUE(GetCurrentPositionEx(canvas.DC(), &position));
    EXPECT_EQ(position, (TPoint{17, 5}));
}

TEST(TextOut, OriginsMoveText)
{
    TextCanvas canvas(30, 20);
    SetBkMode(canvas.DC(), TRANSPARENT);
    // Window coordinates are shifted by the viewport origin minus the window origin: x is 3 - 3 +
    // 10 = 10 and y is 0 - 0 + 2 = 2. The ink begins one row below that, at 3.
    SetViewportOrgEx(canvas.DC(), 10, 2, nullptr);
    SetWindowOrgEx(canvas.DC(), 3, 0, nullptr);
    TextOut(canvas.DC(), 3, 0, "a", 1);
    EXPECT_EQ(canvas.InkBounds(), (TRect{10, 3, 13, 8}));
}

TEST(ExtTextOut, OpaqueRectangleClippingAndSpacing)
{
    TextCanvas canvas(20, 10);
    SetBkColor(canvas.DC(), RGB(0, 128, 0));
    const TRect fill{2, 2, 5, 4};
    ASSERT_TRUE(ExtTextOut(canvas.DC(), 0, 0, ETO_OPAQUE, &fill, nullptr, 0, nullptr));
    EXPECT_EQ(canvas.InkBounds(), fill) << "no text: only the rectangle is filled";
    EXPECT_EQ(canvas.Pixel(2, 2), RGB(0, 128, 0));

    canvas.Clear(0xFFFFFF);
    SetBkMode(canvas.DC(), TRANSPARENT);
    // The right edge at 6 cuts "b" from columns 4 to 6 down to 4 and 5, and removes "c", which
    // would start at 8.
    const TRect clip{0, 0, 6, 10};
    ExtTextOut(canvas.DC(), 0, 0, ETO_CLIPPED, &clip, "abc", 3, nullptr);
    EXPECT_EQ(canvas.InkBounds(), (TRect{0, 1, 6, 6}));

    canvas.Clear(0xFFFFFF);
    // Each entry replaces the advance of its own character, so "b" starts at 7. The second entry
    // only sets where the text would end.
    const int dx[] = {7, 4};
    ExtTextOut(canvas.DC(), 0, 0, 0, nullptr, "ab", 2, dx);
    EXPECT_EQ(canvas.Rows()[3], "###....###..........");
}

TEST(TextOut, UnderlineAndStrikeOutAreLines)
{
    TextCanvas canvas(10, 10);
    LOGFONT logFont;
    logFont.lfHeight = -8;
    logFont.lfUnderline = 1;
    logFont.lfStrikeOut = 1;
    std::strcpy(logFont.lfFaceName, kTestFontFace);
    HFONT font = CreateFontIndirect(&logFont);
    HGDIOBJ old = SelectObject(canvas.DC(), font);
    SetBkMode(canvas.DC(), TRANSPARENT);
    TextOut(canvas.DC(), 0, 0, "ab", 2);
    const std::vector<std::string> rows = canvas.Rows();
    // Both lines run over the full extent of 8, including the blank columns 3 and 7 that row 3
    // leaves open.
    EXPECT_EQ(rows[7], "########..") << "underline one row below the baseline";
    EXPECT_EQ(rows[4], "########..") << "strike-out crosses the gaps";
    EXPECT_EQ(rows[3], "###.###...");
    // The old font is selected back first, so the created one is no longer in use by the DC when
    // it is deleted.
    SelectObject(canvas.DC(), old);
    DeleteObject(font);
}

TEST(TextOut, EscapementTurnsTextAboutTheReferencePoint)
{
    struct Case
    {
        // Tenths of a degree, counterclockwise. For 900 at (10, 30) the text runs up from y 30 to
        // 23, and the block, 1 to 6 pixels from the cell top, falls on x 11 to 16. For 2700 at
        // (10, 10) the same distances count leftwards from x 10, giving 4 to 9.
        LONG escapement;
        TPoint at;
        TRect ink;
    };
    // Upwards (900) the cell top faces left, so glyphs sit left of x + ascent; downwards (2700,
    // also written -900) it faces right.
    const Case cases[] = {
        {900, {10, 30}, {11, 23, 16, 30}},
        {2700, {10, 10}, {4, 10, 9, 17}},
        {-900, {10, 10}, {4, 10, 9, 17}},
        {1800, {20, 20}, {13, 14, 20, 19}}, // upside down: the cell hangs above y 20
    };
    for (const Case& c : cases) {
        TextCanvas canvas(40, 40, -8, c.escapement);
        SetBkMode(canvas.DC(), TRANSPARENT);
        TextOut(canvas.DC(), c.at.X, c.at.Y, "ab", 2);
        EXPECT_EQ(canvas.InkBounds(), c.ink) << c.escapement;
        TSize size;
        GetTextExtentPoint32(canvas.DC(), "ab", 2, &size);
        EXPECT_EQ(size.cx, 8) << "extents are measured along the baseline";
    }
}

TEST(TextOut, StaysInsideTheClip)
{
    TextCanvas canvas(20, 10);
    SetBkMode(canvas.DC(), TRANSPARENT);
    // The clip is written straight into the DC state. It cuts the blocks at column 6 and after row
    // 3, though they would reach row 5.
    FindDC(canvas.DC())->State.Clip = Region(TRect{0, 0, 6, 4});
    TextOut(canvas.DC(), 0, 0, "abc", 3);
    EXPECT_EQ(canvas.InkBounds(), (TRect{0, 1, 6, 4}));
}

TEST(TextOut, AClipOfManyPiecesKeepsExactlyItsPixels)
{
    // A clip cut into bands with holes, as a painter leaves it after taking tabs out one by one:
    // the text through it equals the unclipped text wherever the clip holds and leaves every other
    // pixel, with and without a limiting rectangle and an opaque one.
    Region clip(TRect{0, 0, 30, 12});
    for (const TRect& hole : {TRect{2, 0, 4, 12}, TRect{9, 3, 12, 5}, TRect{14, 2, 20, 3}, TRect{22, 4, 23, 9}})
        clip = Region::Combine(clip, Region(hole), RGN_DIFF);
    const TRect limit{1, 1, 27, 10};
    // With options 0 the rectangle is still passed, but no flag asks for its use.
    for (UINT options : {0u, UINT(ETO_CLIPPED), UINT(ETO_CLIPPED | ETO_OPAQUE)}) {
        TextCanvas whole(30, 12), clipped(30, 12);
        for (TextCanvas* canvas : {&whole, &clipped}) {
            SetBkColor(canvas->DC(), RGB(0, 128, 0));
            SetBkMode(canvas->DC(), OPAQUE);
        }
        // Only one canvas gets the clip; everything else about the two must stay equal, or the
        // comparison below would show a difference that clipping did not cause.
        FindDC(clipped.DC())->State.Clip = clip;
        ExtTextOut(whole.DC(), 0, 1, options, &limit, "abcdefg", 7, nullptr);
        ExtTextOut(clipped.DC(), 0, 1, options, &limit, "abcdefg", 7, nullptr);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(clipped.Pixel(x, y), clip.Contains({x, y}) ? whole.Pixel(x, y) : RGB(255, 255, 255))
                    << "options " << options << " at " << x << "," << y;
    }
}

TEST(TextOut, RecordingKeepsNumberedTextRecordsThatReplayTheSame)
{
    TextCanvas direct(20, 10);
    TextOut(direct.DC(), 1, 1, "ab", 2);
    // A call with a count of 0 must leave no ink: the replay below has no such call and still has
    // to match this canvas.
    TabbedTextOut(direct.DC(), 0, 0, "", 0, 0, nullptr, 0);

    TextCanvas replayed(20, 10);
    HDC recorder = CreateRecordingDC();
    LOGFONT logFont;
    logFont.lfHeight = -8;
    std::strcpy(logFont.lfFaceName, kTestFontFace);
    HFONT font = CreateFontIndirect(&logFont);
    SelectObject(recorder, font);
    ASSERT_TRUE(TextOut(recorder, 1, 1, "ab", 2));
    const TRect rect{0, 0, 3, 3};
    ASSERT_TRUE(ExtTextOut(recorder, 5, 5, ETO_CLIPPED, &rect, "xyz", 3, nullptr));
    const Recording recording = TakeRecording(recorder);
    // Selecting the font adds no entry to Calls; just the two text calls are counted, and their
    // text indices run from 0.
    ASSERT_EQ(recording.Calls.size(), 2u);
    EXPECT_EQ(recording.Calls[0].Function, "TextOut");
    EXPECT_EQ(recording.Calls[0].Text, "ab");
    EXPECT_EQ(recording.Calls[0].TextIndex, 0);
    EXPECT_EQ(recording.Calls[0].Points, (std::vector<TPoint>{{1, 1}}));
    EXPECT_EQ(recording.Calls[1].Function, "ExtTextOut");
    EXPECT_EQ(recording.Calls[1].TextIndex, 1);
    EXPECT_EQ(recording.Calls[1].Rect, rect);

    // Only the first call is replayed, since the direct canvas has no counterpart for the second.
    Recording first;
    first.Calls.push_back(recording.Calls[0]);
    first.Holds = recording.Holds;
    ASSERT_TRUE(PlayRecording(replayed.DC(), first));
    EXPECT_EQ(JoinRows(replayed.Rows()), JoinRows(direct.Rows()));
    // The recorder still has the font selected, so it is deleted before the font.
    DeleteDC(recorder);
    DeleteObject(font);
}

TEST(TabbedTextOut, DrawsPiecesAtTheStops)
{
    TextCanvas canvas(30, 10);
    SetBkMode(canvas.DC(), TRANSPARENT);
    const int stops[] = {10};
    // "a" ends at 6 and the tab moves on to 10. The stop is measured from the tab origin, the last
    // argument, and not from the text's x; counted from x 2 it would put "b" at 12.
    const LONG extent = TabbedTextOut(canvas.DC(), 2, 0, "a\tb", 3, 1, stops, 0);
    EXPECT_EQ(LOWORD(extent), 12) << "from x 2 to the end of b at 14";
    EXPECT_EQ(HIWORD(extent), 8);
    EXPECT_EQ(canvas.Rows()[3], "..###.....###.................");

    // From the current position, which moves to the end of the text.
    canvas.Clear(0xFFFFFF);
    MoveToEx(canvas.DC(), 1, 0, nullptr);
    SetTextAlign(canvas.DC(), TA_UPDATECP);
    // The position passed here is ignored: "a" starts at x 1, yet "b" still lands on the stop at
    // 10 and ends at 14.
    TabbedTextOut(canvas.DC(), 20, 20, "a\tb", 3, 1, stops, 0);
    EXPECT_EQ(canvas.Rows()[3], ".###......###.................");
    TPoint position;
    GetCurrentPositionEx(canvas.DC(), &position);
    EXPECT_EQ(position, (TPoint{14, 0}));
}

TEST(TextOut, OutlineFontsDrawAntialiasedInsideTheCell)
{
    if (!FindFontFile("Liberation Sans", false, false))
        GTEST_SKIP() << "Liberation Sans is not installed";
    TextCanvas canvas(60, 20);
    LOGFONT logFont = SystemLogFont();
    HFONT font = CreateFontIndirect(&logFont);
    SelectObject(canvas.DC(), font);
    TextOut(canvas.DC(), 2, 2, "Hello", 5);
    TSize size;
    GetTextExtentPoint32(canvas.DC(), "Hello", 5, &size);
    const TRect ink = canvas.InkBounds();
    EXPECT_GE(ink.Left, 2);
    // One extra column is allowed on the right for a blended edge that spills past the advance.
    EXPECT_LE(ink.Right, 2 + size.cx + 1);
    EXPECT_GE(ink.Top, 2);
    EXPECT_LE(ink.Bottom, 2 + size.cy);
    const std::string all = JoinRows(canvas.Rows());
    EXPECT_NE(all.find('#'), std::string::npos) << "stems get full coverage";
    EXPECT_NE(all.find('o'), std::string::npos) << "edges are blended";
    SelectObject(canvas.DC(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(TextOut, ExtremeArgumentsStayInRange)
{
    TextCanvas canvas(10, 10);
    SetBkMode(canvas.DC(), TRANSPARENT);
    // This text lies far off the canvas and must leave no ink, because the bounds checked below
    // also cover whatever it drew.
    EXPECT_TRUE(TextOut(canvas.DC(), INT_MAX - 5, INT_MIN + 5, "abc", 3));
    const int dx[] = {INT_MAX, INT_MIN, INT_MAX};
    EXPECT_TRUE(ExtTextOut(canvas.DC(), 0, 0, 0, nullptr, "abc", 3, dx));
    EXPECT_EQ(canvas.InkBounds(), (TRect{0, 1, 3, 6})) << "only the first glyph lands on the canvas";

    // These two settings remain on the DC, so the tabbed and DrawText calls below run with them as
    // well. Summed over three characters the extra alone exceeds the int range; the extent must
    // still come out positive rather than wrap round.
    SetTextCharacterExtra(canvas.DC(), INT_MAX);
    SetTextJustification(canvas.DC(), INT_MAX, 1);
    TSize size;
    ASSERT_TRUE(GetTextExtentPoint32(canvas.DC(), "a b", 3, &size));
    EXPECT_GT(size.cx, 0);
    const int stops[] = {INT_MAX, INT_MIN};
    EXPECT_NE(TabbedTextOut(canvas.DC(), 0, 0, "a\tb\tc", 5, 2, stops, 0), 0);
    // The width here is 1073741823 + 1073741824 = INT_MAX, the largest that still fits an int. The
    // rectangles in the loop below span the whole range, so their width does not fit.
    TRect rect{INT_MIN / 2, 0, INT_MAX / 2, 10};
    EXPECT_GT(DrawText(canvas.DC(), "a b\tc", -1, &rect, DT_EXPANDTABS | DT_WORDBREAK | DT_CENTER), 0);
    for (UINT format :
         {DT_CENTER | DT_VCENTER | DT_SINGLELINE, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, DT_CALCRECT}) {
        // The rectangle is set afresh before each call because DT_CALCRECT writes its result into
        // it.
        rect = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
        EXPECT_GT(DrawText(canvas.DC(), "a b", -1, &rect, format), 0) << format;
        rect = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        // With the edges reversed no result is checked; the call only has to return.
        DrawText(canvas.DC(), "a b", -1, &rect, format | DT_WORDBREAK);
    }

    LOGFONT extreme;
    // INT_MIN has no positive counterpart in int, so a height or angle cannot simply be negated
    // here.
    extreme.lfHeight = INT_MIN;
    extreme.lfEscapement = INT_MIN;
    std::strcpy(extreme.lfFaceName, kTestFontFace);
    EXPECT_GT(RealizeFont(extreme).Metrics().tmHeight, 0);
    // Nothing is skipped if this face is not installed: a usable height is expected either way.
    std::strcpy(extreme.lfFaceName, "Arial");
    EXPECT_GT(RealizeFont(extreme).Metrics().tmHeight, 0);
}
