/*
 * Checks the small drawing and conversion routines that editors paint with. The pure calculations
 * compare returned values against tables or against the running system's version. The drawing
 * tests paint into a tiny canvas bitmap and compare it with a picture in text, one string per
 * pixel row and one character per pixel, so an offset of one pixel shows up as a changed
 * character.
 */
#include "controls/editors/edit_paint.h"

#include "platform/forms/bitmap.h"
#include "platform/gdi/draw_text.h"
#include "platform/rtl/system_info.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <vector>

namespace {

using Rows = std::vector<std::string>;

class EditPaintTest : public FoundationDrawingTest
{
};

TEST(EditPaintRoutines, ArrowSizeIsOddAcrossAndSwappedForSideways)
{
    struct Case
    {
        TSize Size;
        TcxArrowDirection Direction;
        TSize Expected;
    };
    // A 16 x 9 box gives a down arrow 5 across and 3 deep, and the same box gives 3 x 5 when the
    // arrow points left. The depth is half the odd width rounded up: 5 gives 3, 3 gives 2, 1 gives
    // 1.
    const Case cases[] = {
        {{16, 9}, adDown, {5, 3}},  {{16, 9}, adLeft, {3, 5}}, {{9, 16}, adRight, {3, 5}},
        {{11, 11}, adUp, {5, 3}},   {{8, 20}, adDown, {3, 2}}, {{1, 1}, adDown, {1, 1}},
    };
    for (const Case& c : cases) {
        const TSize size = CalcArrowSize(c.Size, c.Direction);
        EXPECT_EQ(size.cx, c.Expected.cx) << c.Size.cx << "x" << c.Size.cy;
        EXPECT_EQ(size.cy, c.Expected.cy) << c.Size.cx << "x" << c.Size.cy;
    }
}

TEST(EditPaintRoutines, TextFlagsConvertPairByPairAndDropTheRest)
{
    EXPECT_EQ(ConvertCxTextFlagsToDT(cxtfVCenter | cxtfRight | cxtfSingleLine | cxtfWordBreak | cxtfExpandTabs |
                                     cxtfCalcRect),
              DT_VCENTER | DT_RIGHT | DT_SINGLELINE | DT_WORDBREAK | DT_EXPANDTABS | DT_CALCRECT);
    EXPECT_EQ(ConvertDTToCxTextFlags(DT_VCENTER | DT_CALCRECT), cxtfVCenter | cxtfCalcRect);
    EXPECT_EQ(ConvertDTToCxTextFlags(DT_CENTER | DT_BOTTOM), 0u);
    EXPECT_EQ(ConvertCxTextFlagsToDT(4 | 8 | 64), 0u);
}

TEST(EditPaintRoutines, HotTrackTextIsBlueWithoutAHotLightColour)
{
    // The expectation follows the running system, so the test holds on either branch. On NT the
    // major version must be exactly 5, so a later one also expects the fallback, which is blue
    // because TColor keeps blue in the high byte.
    const bool expected = Win32Platform() == VER_PLATFORM_WIN32_NT ? Win32MajorVersion() == 5
                                                                   : Win32MinorVersion() != 0;
    EXPECT_EQ(IsHotLightColorAvailable(), expected);
    EXPECT_EQ(GetHotTrackTextColor(), expected ? clHotLight : TColor(0xFF0000));
}

TEST_F(EditPaintTest, EdgeLinesAreDrawnAtTheGivenRectangleWhichShrinks)
{
    CanvasBitmap target(6, 5);
    TRect r{0, 0, 6, 5};
    DrawEdgeLines(target.Canvas.get(), r, TcxBorders{bLeft, bTop, bRight, bBottom}, clBlack);
    EXPECT_EQ(r, (TRect{1, 1, 5, 4}));
    EXPECT_EQ(target.Rows(), (Rows{"######", "#....#", "#....#", "#....#", "######"}));

    CanvasBitmap partial(4, 3);
    TRect q{0, 0, 4, 3};
    // Only the sides in the set are drawn and cut off: left and top stay at 0, right goes from 4
    // to 3 and bottom from 3 to 2.
    DrawEdgeLines(partial.Canvas.get(), q, TcxBorders{bRight, bBottom}, clRed);
    EXPECT_EQ(q, (TRect{0, 0, 3, 2}));
    EXPECT_EQ(partial.Rows(), (Rows{"...r", "...r", "rrrr"}));
}

TEST_F(EditPaintTest, StackedArrowsShareOneCentredBlock)
{
    CanvasBitmap down(7, 8);
    // Two arrows 3 deep make a block of 6 rows in 8, which leaves (8 - 6) / 2 = 1 blank row above
    // and below.
    DrawStackedArrows(down.Canvas.get(), 3, {0, 0, 7, 8}, clBlack, false, 1, adDown);
    EXPECT_EQ(down.Rows(), (Rows{".......", ".#####.", "..###..", "...#...", ".#####.", "..###..", "...#...",
                                 "......."}));

    CanvasBitmap pressedUp(5, 4);
    // A single arrow 3 wide and 2 deep would be centred at (1, 1); the pressed state moves it one
    // pixel right and down, to (2, 2).
    DrawStackedArrows(pressedUp.Canvas.get(), 2, {0, 0, 5, 4}, clBlack, true, 0, adUp);
    EXPECT_EQ(pressedUp.Rows(), (Rows{".....", ".....", "...#.", "..###"}));

    CanvasBitmap sideways(5, 3);
    DrawStackedArrows(sideways.Canvas.get(), 2, {0, 0, 5, 3}, clBlack, false, 1, adRight);
    EXPECT_EQ(sideways.Rows(), (Rows{"#.#..", "####.", "#.#.."}));
    CanvasBitmap left(4, 3);
    DrawStackedArrows(left.Canvas.get(), 2, {0, 0, 4, 3}, clBlack, false, 1, adLeft);
    EXPECT_EQ(left.Rows(), (Rows{".#.#", "####", ".#.#"}));
}

TEST_F(EditPaintTest, SolidPolylineIncludesItsLastPointEitherWay)
{
    // GDI's own line drawing leaves out the end point, so (3, 2) must be painted explicitly; both
    // drawing modes have to give the same pixels.
    const std::vector<TPoint> points{{0, 0}, {3, 0}, {3, 2}};
    for (bool byRects : {false, true}) {
        CanvasBitmap target(5, 4);
        DrawPolylineSolid(target.Canvas.get(), points, byRects, clBlack);
        EXPECT_EQ(target.Rows(), (Rows{"####.", "...#.", "...#.", "....."})) << byRects;
    }
}

TEST_F(EditPaintTest, TransparentGlyphShowsTheBackgroundColourOrWhatIsBeneath)
{
    TBitmap glyph;
    glyph.SetSize(3, 1);
    glyph.GetCanvas()->SetPixels(0, 0, clLime);
    glyph.GetCanvas()->SetPixels(1, 0, clBlack);
    glyph.GetCanvas()->SetPixels(2, 0, clLime);
    glyph.SetTransparentColor(clLime);

    CanvasBitmap filled(5, 1);
    DrawTransparentGlyph(filled.Canvas.get(), 1, 0, nullptr, clRed, true, &glyph);
    EXPECT_EQ(filled.Rows(), (Rows{".r#r."}));

    CanvasBitmap clear(5, 1, clBlue);
    // With clNone the lime pixels are skipped and the blue beneath stays, where clRed above
    // painted them red.
    DrawTransparentGlyph(clear.Canvas.get(), 1, 0, nullptr, clNone, true, &glyph);
    EXPECT_EQ(clear.Rows(), (Rows{"bb#bb"}));
}

TEST_F(EditPaintTest, BitmapIsUsableOnlyWithPixels)
{
    TBitmap empty;
    EXPECT_FALSE(IsBitmapUsable(nullptr));
    EXPECT_FALSE(IsBitmapUsable(&empty));
    // A width alone is not enough: 4 x 0 still holds no pixels.
    empty.SetSize(4, 0);
    EXPECT_FALSE(IsBitmapUsable(&empty));
    empty.SetSize(4, 2);
    EXPECT_TRUE(IsBitmapUsable(&empty));
}

} // namespace
