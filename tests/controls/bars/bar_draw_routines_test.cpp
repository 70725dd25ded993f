/*
 * Checks the bars' drawing helpers and the plain painter by comparing computed numbers, text and
 * pixels with worked-out values. Pixel checks draw into a white memory bitmap and read it back, so
 * no window is needed. Tests that touch shared state, such as the bar canvas, the sound log or the
 * class registry, run on the bars fixture, while purely arithmetic ones stand alone. The last test
 * compares the clip cutting with a second DC on which the same result is built from GDI regions.
 */
#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_canvas.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item_registry.h"
#include "controls/bars/bar_painter.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/region.h"
#include "platform/gdi/stock_objects.h"
#include "tests/controls/bars/bar_control_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A memory DC over a white bitmap, for drawing routines without a window.
struct MemoryDC
{
    // The bitmap is made compatible with the screen, not with the new memory DC: a fresh memory DC
    // holds a one-pixel monochrome bitmap, and a bitmap compatible with it would lose all colours.
    // New bitmap contents are undefined, hence the white fill that the pixel checks count on.
    MemoryDC(int w, int h)
    {
        HDC screen = GetDC(nullptr);
        DC = CreateCompatibleDC(screen);
        Bitmap = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        Old = SelectObject(DC, Bitmap);
        TRect r{0, 0, w, h};
        FillRect(DC, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~MemoryDC()
    {
        // The order matters: GDI does not delete a bitmap that is still selected into a DC, so the
        // original object goes back in first.
        SelectObject(DC, Old);
        DeleteObject(Bitmap);
        DeleteDC(DC);
    }
    COLORREF At(int x, int y) const { return GetPixel(DC, x, y); }
    HDC DC;
    HBITMAP Bitmap;
    HGDIOBJ Old;
};

using BarRoutinesTest = BarsTest;
} // namespace

TEST(BarDrawRoutines, ArrowSizeFollowsTheRectangle)
{
    // The side across the arrow decides its size. With the other side held at 10, one more pixel
    // of width takes a down arrow from 3 to 5, and one more pixel of height takes a right arrow
    // from 6 to 8.
    struct Case
    {
        TRect R;
        int Direction;
        int Size;
    } cases[] = {
        {{0, 0, 16, 10}, kBarArrowDown, 3},   // E = 8: (8 - 1) div 2 = 3
        {{0, 0, 17, 10}, kBarArrowDown, 5},   // E = 9 (odd): 4 + 1
        {{0, 0, 10, 10}, kBarArrowDown, 3},   // too small: at least 3
        {{0, 0, 10, 20}, kBarArrowRight, 6},  // E = 14: 6, even
        {{0, 0, 10, 21}, kBarArrowRight, 8},  // E = 15: 7 + 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalcBarArrowSize(c.R, c.Direction), c.Size) << c.R.Width() << "x" << c.R.Height();
    TPoint points[3];
    // The points are the outermost pixels, both ends included: x runs from 5 to 9 and y from 3 to
    // 5. Of the 11 spare columns 5 stay on the left, and of the 7 spare rows 3 stay above, so the
    // odd pixel goes to the right and the bottom.
    CalcBarArrowPoints({0, 0, 16, 10}, kBarArrowDown, 3, points);
    // A down arrow of size 3 is 5 wide and 3 high, centred.
    EXPECT_EQ(points[0], (TPoint{5, 3}));
    EXPECT_EQ(points[1], (TPoint{9, 3}));
    EXPECT_EQ(points[2], (TPoint{7, 5}));
}

TEST(BarDrawRoutines, StripAccelCharsKeepsTheCharacterAfterEachAmpersand)
{
    // An ampersand is dropped and the character after it is copied unseen, even when that is
    // another ampersand. In "&&&x" the first goes, the second stays, the third goes and x stays. A
    // last ampersand with nothing after it is kept.
    struct Case
    {
        const char* In;
        const char* Out;
    } cases[] = {{"&File", "File"}, {"Save &As", "Save As"}, {"R&&D", "R&D"}, {"End&", "End&"},
                 {"&&&x", "&x"},    {"", ""},               {"plain", "plain"}, {"&&", "&"}};
    for (const Case& c : cases)
        EXPECT_EQ(StripAccelChars(c.In), c.Out) << c.In;
}

TEST(BarDrawRoutines, ViewLevelSetHelpers)
{
    // 4 is the end mark: the first level of an empty set and the level after the last one both
    // give it, so a walk from first to next ends there and takes no step on an empty set. Asking
    // an empty set for its last level gives 255 instead.
    const TdxBarItemViewLevels none;
    const TdxBarItemViewLevels small{ivlSmallIconWithText, ivlSmallIcon};
    EXPECT_EQ(GetFirstViewLevel(none), 4);
    EXPECT_EQ(GetLastViewLevel(none), 255);
    EXPECT_EQ(GetFirstViewLevel(small), ivlSmallIconWithText);
    EXPECT_EQ(GetLastViewLevel(small), ivlSmallIcon);
    EXPECT_EQ(GetNextViewLevel(small, ivlSmallIconWithText), ivlSmallIcon);
    EXPECT_EQ(GetNextViewLevel(small, ivlSmallIcon), 4);
}

TEST_F(BarRoutinesTest, ShortCutTextIsBracketedAndEmptyWithoutShortCut)
{
    // The leading space and the brackets belong to the result, so without a shortcut nothing at
    // all is left, not an empty pair of brackets.
    EXPECT_EQ(FormatShortCutText(0), "");
    EXPECT_EQ(FormatShortCutText(ShortCut('S', {ssCtrl})), " (Ctrl+S)");
}

TEST_F(BarRoutinesTest, NestedCanvasBindingsRestoreTheOuterDCAndObjects)
{
    MemoryDC first(10, 10), second(10, 10);
    TdxBarCanvas* canvas = GetBarCanvas();
    canvas->EndPaint();  // without a binding: nothing happens
    EXPECT_FALSE(canvas->IsPainting());
    // Bindings nest like a stack. Red and blue are set under the first DC, then lime and yellow
    // under the second. Ending the inner binding must bring back the first handle together with
    // its colours, and only the outer EndPaint ends the painting.
    canvas->BeginPaint(first.DC);
    canvas->GetBrush()->SetColor(clRed);
    canvas->GetFont()->SetColor(clBlue);
    canvas->BeginPaint(second.DC);
    EXPECT_EQ(canvas->GetHandle(), second.DC);
    canvas->GetBrush()->SetColor(clLime);
    canvas->GetFont()->SetColor(clYellow);
    canvas->EndPaint();
    EXPECT_EQ(canvas->GetHandle(), first.DC);
    EXPECT_EQ(canvas->GetBrush()->GetColor(), clRed);
    EXPECT_EQ(canvas->GetFont()->GetColor(), clBlue);
    canvas->EndPaint();
    EXPECT_FALSE(canvas->IsPainting());
}

TEST_F(BarRoutinesTest, TiledFillKeepsThePhaseOfItsOrigin)
{
    // A 4 x 4 tile whose only black pixel is its top-left corner.
    TBitmap tile;
    tile.SetSize(4, 4);
    TRect all{0, 0, 4, 4};
    FillRect(tile.GetCanvas()->GetHandle(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetPixel(tile.GetCanvas()->GetHandle(), 0, 0, RGB(0, 0, 0));
    MemoryDC dc(20, 20);
    // The tiled plane starts at (-1, -2): corners fall on x = 3, 7, ... and y = 2, 6, ...
    FillRectByBitmap(dc.DC, {2, 2, 12, 12}, {-1, -2, 30, 30}, &tile);
    // The black pixels expected are those where x is 3, 7 or 11 and y is 2, 6 or 10. For the first
    // of them, (3 + 1) % 4 and (2 + 2) % 4 are both 0. A fill that started its tiles at the corner
    // of the filled rectangle would put the first one at (2, 2).
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 14; ++x) {
            const bool inside = x >= 2 && x < 12 && y >= 2 && y < 12;
            const bool corner = (x + 1) % 4 == 0 && (y + 2) % 4 == 0;
            EXPECT_EQ(dc.At(x, y), inside && corner ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x << "," << y;
        }
    // A bitmap that was never given a size has no tile to step by, and the call must leave the DC
    // as it was.
    TBitmap empty;
    MemoryDC untouched(6, 6);
    FillRectByBitmap(untouched.DC, {0, 0, 6, 6}, {0, 0, 6, 6}, &empty);
    EXPECT_EQ(untouched.At(3, 3), RGB(255, 255, 255));
}

TEST_F(BarRoutinesTest, CheckedBrushAlternatesFaceAndHighlight)
{
    MemoryDC dc(8, 8);
    TRect r{0, 0, 8, 8};
    // Pixels whose x + y is even take the face colour and the odd ones the highlight. The expected
    // values go through ColorToRGB because GetPixel returns real RGB values while these constants
    // name system colours.
    FillRect(dc.DC, &r, GetCheckedPatternBrush());
    EXPECT_EQ(dc.At(0, 0), ColorToRGB(clBtnFace));
    EXPECT_EQ(dc.At(1, 0), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(dc.At(1, 1), ColorToRGB(clBtnFace));
}

TEST_F(BarRoutinesTest, MenuSoundsPlayByAliasAndStopWhenAskedOrSwitchedOff)
{
    // The log and the sound switch outlive a single call, so the log is emptied first and the
    // switch is turned on again after use. Four calls leave just three entries.
    ResetSoundLog();
    PlayMenuSound(0);
    PlayMenuSound(1);
    SetMenuSoundsEnabled(false);
    PlayMenuSound(1);
    SetMenuSoundsEnabled(true);
    PlayMenuSound(2);
    ASSERT_EQ(PlayedSounds().size(), 3u);
    EXPECT_EQ(PlayedSounds()[0].Name, "MenuPopup");
    EXPECT_EQ(PlayedSounds()[1].Name, "MenuCommand");
    // The sound must not hold up the menu, hence the asynchronous flag, and an alias with no sound
    // assigned must stay silent instead of playing the system default.
    EXPECT_EQ(PlayedSounds()[1].Flags & (SND_ASYNC | SND_NODEFAULT), SND_ASYNC | SND_NODEFAULT);
    EXPECT_EQ(PlayedSounds()[2].Name, "");
}

TEST_F(BarRoutinesTest, ItemClassRegistryOffersVisibleClassesInOrder)
{
    TdxBarItemList* list = GetBarItemList();
    EXPECT_EQ(list->OfferedClassAt(0), ClassOf<TdxBarButton>());
    // The label is registered but not offered: the separator comes next in the visible numbering.
    EXPECT_EQ(list->OfferedClassAt(1), ClassOf<TdxBarSeparator>());
    // An index equal to the count is answered with null, so a caller can walk the offered classes
    // until null comes back.
    EXPECT_EQ(list->OfferedClassAt(list->CountOfferedClasses()), nullptr);
    EXPECT_EQ(list->ControlClassOf(ClassOf<TdxBarLabel>()), ClassOf<TdxBarCustomStaticControl>());
    // Exact classes only: a large button is a button but has no record of its own.
    EXPECT_EQ(list->ControlClassOf(ClassOf<TdxBarLargeButton>()), nullptr);
    // A second record of a class: lookups take the first; removing drops the first.
    const int before = list->Count();
    // The button now has two records, and lookups still find TdxBarButtonControl from the older
    // one. Unregistering takes that older record away, and the lookup then falls through to the
    // one added here.
    RegisterBarItemClass(ClassOf<TdxBarButton>(), ClassOf<TdxBarSeparatorControl>(), false);
    EXPECT_EQ(list->Count(), before + 1);
    EXPECT_EQ(list->ControlClassOf(ClassOf<TdxBarButton>()), ClassOf<TdxBarButtonControl>());
    UnregisterBarItemClass(ClassOf<TdxBarButton>());
    EXPECT_EQ(list->ControlClassOf(ClassOf<TdxBarButton>()), ClassOf<TdxBarSeparatorControl>());
    EXPECT_NE(GetClass("TdxBarButton"), nullptr) << "the remaining record keeps the class streamable";
}

TEST_F(BarRoutinesTest, CursorsOfTheLibraryAreInTheScreenTable)
{
    // Comparing with the default cursor shows whether each number has a cursor of its own.
    for (int number : {crdxBarDrag, crdxBarDragCopy, crdxBarDragNoDrop, crdxBarEditSizing})
        EXPECT_NE(Screen()->GetCursors(TCursor(number)), Screen()->GetCursors(crDefault)) << number;
}

TEST(BarPainterNumbers, ButtonSizesAndIndents)
{
    TdxBarPainter painter;
    TSize size;
    // A button is 7 wider and 6 higher than its glyph: 16 gives 23 x 22 and 32 gives 39 x 38.
    painter.CalcButtonSize(16, 0, size);
    EXPECT_EQ(size, (TSize{23, 22}));
    painter.CalcButtonSize(32, 0, size);
    EXPECT_EQ(size, (TSize{39, 38}));
    // The limit is inclusive: a height of 16 is still thin, 17 is not.
    EXPECT_TRUE(painter.IsThinBar({0, 0, 50, 16}));
    EXPECT_FALSE(painter.IsThinBar({0, 0, 50, 17}));
    int scale;
    // The box is 9 x 7 times the scale, so scale 2 gives 18 x 14.
    TdxBarPainter::CheckMarkBox(8, scale, size);
    EXPECT_EQ(scale, 1);
    EXPECT_EQ(size, (TSize{9, 7}));
    TdxBarPainter::CheckMarkBox(16, scale, size);
    EXPECT_EQ(scale, 2);
    EXPECT_EQ(size, (TSize{18, 14}));
    EXPECT_EQ(painter.GetBarSeparatorOffset(), 2);
    int arrow, rest;
    painter.CalcScrollArrowSize(13, arrow, rest);
    EXPECT_EQ(arrow, 3);
    EXPECT_EQ(rest, 1);
}

TEST(BarPainterNumbers, LargeGlyphPlacementByLayout)
{
    // In the 90 x 60 rectangle a centred 32-pixel glyph starts at 10 + 29 = 39 and 20 + 14 = 34.
    // Left and right keep 4 pixels from the edge (14, and 100 - 32 - 4 = 64), top and bottom keep
    // 2 (22, and 80 - 32 - 2 = 46). On a vertical bar the layout turns clockwise: left becomes the
    // top with its 4 pixels, top becomes the right side at 100 - 32 - 2 = 66.
    TdxBarPainter painter;
    struct Case
    {
        TdxBarGlyphLayout Layout;
        bool Vertical;
        TPoint TopLeft;
    } cases[] = {{glLeft, false, {14, 34}},  {glRight, false, {64, 34}}, {glTop, false, {39, 22}},
                 {glBottom, false, {39, 46}}, {glLeft, true, {39, 24}},  {glTop, true, {66, 34}}};
    for (const Case& c : cases) {
        // The rectangle goes in as the button's area and comes out as the glyph's, so each case
        // needs a new one.
        TRect r{10, 20, 100, 80};
        painter.CalcLargeGlyphRect(nullptr, {32, 32}, r, c.Layout, true, c.Vertical);
        EXPECT_EQ((TPoint{r.Left, r.Top}), c.TopLeft) << int(c.Layout) << " vertical " << c.Vertical;
        EXPECT_EQ(r.Width(), 32);
    }
    // With the flag after the layout off, glLeft no longer counts and the glyph is centred both
    // ways.
    TRect centred{10, 20, 100, 80};
    painter.CalcLargeGlyphRect(nullptr, {32, 32}, centred, glLeft, false, false);
    EXPECT_EQ((TPoint{centred.Left, centred.Top}), (TPoint{39, 34}));
}

TEST_F(BarRoutinesTest, ArrowWidthsFollowTheManagerAndLargeIcons)
{
    NewManager();
    TdxBarPainter painter;
    // The result is odd in each case. Large icons double the width before it is made odd: 12
    // becomes 24 and then 25, where rounding first would give 13 and then 27.
    struct Case
    {
        int Width;
        bool Large;
        int Expected;
    } cases[] = {{11, false, 11}, {12, false, 13}, {11, true, 23}, {12, true, 25}};
    for (const Case& c : cases) {
        Manager->SetButtonArrowWidth(c.Width);
        Manager->GetImageOptions()->SetLargeIcons(c.Large);
        EXPECT_EQ(painter.GetButtonArrowWidth(Manager), c.Expected) << c.Width << (c.Large ? " large" : "");
    }
}

// An editor's frame cut from the clip leaves the clip the region difference (outer less inner, in
// device units) leaves, whatever the clip before, the DC's window origin and the rectangles'
// order or overlap.
TEST_F(BarRoutinesTest, FrameCutFromTheClipMatchesTheRegionDifference)
{
    const TRect frames[][2] = {
        {{10, 5, 70, 26}, {11, 6, 69, 25}},   // a one-pixel frame
        {{10, 5, 70, 26}, {10, 8, 40, 26}},   // inner touching three sides
        {{10, 5, 70, 26}, {60, 20, 90, 40}},  // inner reaching out of the outer
        {{10, 5, 70, 26}, {80, 30, 90, 40}},  // inner outside: the whole outer goes
        {{10, 5, 70, 26}, {30, 10, 30, 20}},  // empty inner
        {{70, 26, 10, 5}, {69, 25, 11, 6}},   // both given the wrong way round
        {{10, 5, 10, 26}, {11, 6, 69, 25}},   // empty outer
        {{10, 5, 70, 26}, {10, 5, 70, 26}},   // nothing between them
    };
    // The clip before: none, empty, inside the outer, across it, and of two rectangles inside and
    // across it.
    const std::vector<TRect> clips[] = {{},
                                        {{5, 5, 5, 5}},
                                        {{12, 6, 60, 20}},
                                        {{0, 0, 40, 60}},
                                        {{12, 6, 30, 12}, {40, 15, 70, 26}},
                                        {{0, 0, 30, 10}, {50, 15, 100, 50}}};
    // With a window origin of (7, -4), logical (10, 5) is device (3, 9). The cut must still land
    // at device (10, 5), so an implementation that clips in logical units passes at the first
    // origin and fails at the second.
    const TPoint origins[] = {{0, 0}, {7, -4}};
    MemoryDC cut(120, 60), reference(120, 60);
    // The canvases are declared after the DC they draw on, so they are destroyed before it is
    // deleted.
    TCanvas surface;
    surface.SetHandle(cut.DC);
    TcxCanvas canvas(&surface);
    for (const auto& frame : frames)
        for (const std::vector<TRect>& clip : clips)
            for (const TPoint& origin : origins) {
                SCOPED_TRACE(testing::Message() << "outer " << frame[0].Left << "," << frame[0].Top << " inner "
                                                << frame[1].Left << "," << frame[1].Top << " clip rects "
                                                << clip.size() << " origin " << origin.X);
                // Both DCs serve all rounds, so each round drops the old clip and builds the same
                // new one. An empty list leaves no clip at all, while a list with one empty
                // rectangle leaves a clip that hides everything. ExtSelectClipRgn works on a copy,
                // which is why each part can be deleted at once.
                for (HDC dc : {cut.DC, reference.DC}) {
                    SelectClipRgn(dc, nullptr);
                    for (std::size_t i = 0; i < clip.size(); ++i) {
                        HRGN part = CreateRectRgn(clip[i].Left, clip[i].Top, clip[i].Right, clip[i].Bottom);
                        ExtSelectClipRgn(dc, part, i == 0 ? RGN_COPY : RGN_OR);
                        DeleteObject(part);
                    }
                    SetWindowOrgEx(dc, origin.X, origin.Y, nullptr);
                }
                ExcludeFrameRegion(&canvas, frame[0], frame[1]);
                HRGN outer = CreateRectRgn(frame[0].Left, frame[0].Top, frame[0].Right, frame[0].Bottom);
                HRGN inner = CreateRectRgn(frame[1].Left, frame[1].Top, frame[1].Right, frame[1].Bottom);
                // The outer region is first reduced to the frame itself, and that frame is then
                // taken out of the reference clip.
                CombineRgn(outer, outer, inner, RGN_DIFF);
                ExtSelectClipRgn(reference.DC, outer, RGN_DIFF);
                DeleteObject(inner);
                DeleteObject(outer);
                // GetClipRgn fills a region that must already exist. It returns 0 when the DC has
                // no clip and 1 when it has one, even an empty one. The return values are compared
                // too, because in the no-clip case both regions stay empty and would look equal.
                HRGN got = CreateRectRgn(0, 0, 0, 0), wanted = CreateRectRgn(0, 0, 0, 0);
                EXPECT_EQ(GetClipRgn(cut.DC, got), GetClipRgn(reference.DC, wanted));
                EXPECT_TRUE(EqualRgn(got, wanted));
                DeleteObject(got);
                DeleteObject(wanted);
            }
    SelectClipRgn(cut.DC, nullptr);
}
