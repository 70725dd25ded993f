/*
 * Checks the drawing and colour code of the navigation bar views, mostly by painting into
 * off-screen bitmaps and reading pixels back. The plain tests cover calculations: gradient cells,
 * arrow points, percentages and a tint. The fixture tests run with both navigation bar units
 * initialized, and several of them change state shared by the whole process: the availability of
 * GDI+, the fake theme and reference-counted sets of colours and bitmaps. Such a test acquires a
 * set before it relies on its contents and releases it at the end, because a set left held would
 * carry over into the next test.
 */
#include "controls/foundation/gdiplus_binding.h"
#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/visual_styles.h"
#include "controls/navbar/views/navbar_element_painters.h"
#include "controls/navbar/views/navbar_palettes.h"
#include "controls/navbar/views/navbar_sign_art.h"
#include "controls/navbar/views/navbar_style_sheet.h"
#include "controls/navbar/views/navbar_views_unit.h"
#include "controls/navbar/navbar_unit.h"
#include "platform/rtl/libraries.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/picture.h"
#include "platform/rtl/numbers.h"
#include "platform/gdi/fonts.h"
#include "tests/controls/foundation/fake_theme.h"
#include "tests/controls/foundation/foundation_app_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <map>

namespace
{

// Wanted colours are put through ColorToRGB as well when they are named ones, since a name such as
// clWindow stands for a system colour and not for an RGB value.
COLORREF Pixel(TBitmap& bitmap, int x, int y)
{
    return ColorToRGB(bitmap.GetCanvas()->GetPixels(x, y));
}

// A 32-bit picture filled with one colour.
void Fill(TBitmap& bitmap, int width, int height, TColor color)
{
    // A second call on the same bitmap wipes what was drawn before. The canvas brush keeps the
    // fill colour afterwards, so code that fills again sets its own colour first.
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetSize(width, height);
    bitmap.GetCanvas()->GetBrush()->SetColor(color);
    bitmap.GetCanvas()->FillRect(TRect{0, 0, width, height});
}

class NavBarElementPaintersTest : public FoundationAppTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the navigation bar unit, then the views unit.
        // TearDown undoes them in the opposite order.
        FoundationAppTest::SetUp();
        InitializeNavBarUnit();
        InitializeNavBarViewsUnit();
    }
    void TearDown() override
    {
        // A test may end with GDI+ turned off, by its last step or by a failed assertion. TearDown
        // runs in both cases, so the library is made available again here and the next test does
        // not inherit the change.
        SetLibraryAvailable("gdiplus", true);
        FinalizeGdiPlus();
        FinalizeNavBarViewsUnit();
        FinalizeNavBarUnit();
        FoundationAppTest::TearDown();
    }
    // Without GDI+ the colour layer takes the GDI gradient.
    static void TurnGdiPlusOff()
    {
        // Finalizes first, then marks the library unavailable, and asks GdiPlusAvailable to
        // confirm the result. ASSERT_FALSE returns only from this helper, so after a failure here
        // the calling test still goes on.
        FinalizeGdiPlus();
        SetLibraryAvailable("gdiplus", false);
        ASSERT_FALSE(GdiPlusAvailable());
    }
};

// What one run of ForEachGradientCell delivered. Count rises with each callback while At is keyed
// by corner, so two cells with the same corner would count as two but leave one entry with the
// later colour.
struct Cells
{
    int Count = 0;
    std::map<std::pair<int, int>, TColor> At;  // colour by the cell's top-left corner
    TRect Bounds{};
};

Cells Collect(const TRect& r, TColor c1, TColor c2, TdxBarStyleGradientMode mode)
{
    Cells cells;
    // Starts inside out so that the first cell sets all four sides through min and max. For {0, 0,
    // 40, 1} the start is {40, 1, 0, 0}, and a cell {0, 0, 1, 1} turns it into {0, 0, 1, 1}. With
    // no cells at all it stays inside out.
    cells.Bounds = TRect{r.Right, r.Bottom, r.Left, r.Top};
    ForEachGradientCell(r, c1, c2, mode, [&cells](const TRect& cell, TColor color) {
        ++cells.Count;
        cells.At[{cell.Left, cell.Top}] = color;
        cells.Bounds.Left = std::min(cells.Bounds.Left, cell.Left);
        cells.Bounds.Top = std::min(cells.Bounds.Top, cell.Top);
        cells.Bounds.Right = std::max(cells.Bounds.Right, cell.Right);
        cells.Bounds.Bottom = std::max(cells.Bounds.Bottom, cell.Bottom);
    });
    return cells;
}

}  // namespace

TEST(NavBarGdiGradient, CellsAndColoursForThinAndLargeRectanglesInEveryMode)
{
    const TColor from = TColor(RGB(0, 100, 200));
    const TColor to = TColor(RGB(200, 100, 0));
    struct Case
    {
        TRect R;
        TdxBarStyleGradientMode Mode;
        int Cells;
        TColor TopLeft, TopRight, BottomLeft, BottomRight;  // colours of the corner cells
    };
    // Halfway between the two ends in each channel: (0 + 200) / 2, 100, and (200 + 0) / 2. A
    // diagonal gradient gives half of its way to each direction, so a single row or column covers
    // only the half between from and mid. In a large square the two corners off the diagonal have
    // the middle colour.
    const TColor mid = TColor(RGB(100, 100, 100));
    const Case cases[] = {
        // One column: the horizontal part has nothing to divide.
        {{10, 10, 11, 60}, gmHorizontal, 50, from, from, from, from},
        {{10, 10, 11, 60}, gmVertical, 50, from, from, to, to},
        {{10, 10, 11, 60}, gmForwardDiagonal, 50, from, from, mid, mid},
        {{10, 10, 11, 60}, gmBackwardDiagonal, 50, from, from, mid, mid},
        // One row.
        {{0, 0, 40, 1}, gmHorizontal, 40, from, to, from, to},
        {{0, 0, 40, 1}, gmVertical, 40, from, from, from, from},
        {{0, 0, 40, 1}, gmForwardDiagonal, 40, from, mid, from, mid},
        {{0, 0, 40, 1}, gmBackwardDiagonal, 40, mid, from, mid, from},
        // Larger than 256 each way: 256 x 256 cells.
        {{0, 0, 300, 300}, gmHorizontal, 65536, from, to, from, to},
        {{0, 0, 300, 300}, gmVertical, 65536, from, from, to, to},
        {{0, 0, 300, 300}, gmForwardDiagonal, 65536, from, mid, mid, to},
        {{0, 0, 300, 300}, gmBackwardDiagonal, 65536, mid, from, to, mid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.R.Right - c.R.Left << " x " << c.R.Bottom - c.R.Top << " mode " << c.Mode);
        const Cells cells = Collect(c.R, from, to, c.Mode);
        EXPECT_EQ(cells.Count, c.Cells);
        EXPECT_EQ(cells.Bounds, c.R) << "the cells cover the rectangle exactly";
        const Integer w = c.R.Right - c.R.Left;
        const Integer h = c.R.Bottom - c.R.Top;
        // Start of the last column of cells. A side is split into n = min(w, 256) parts, and part
        // i starts at i x w / n, rounded by MulDiv. For w = 40 that is 39 x 40 / 40 = 39, and for
        // w = 300 it is 255 x 300 / 256 = 298.8, so 299. The look-ups below use at(), which throws
        // if no cell starts at that corner, so a shifted grid fails the test too.
        const Integer lastX = c.R.Left + MulDiv(std::min<Integer>(w, 256) - 1, w, std::min<Integer>(w, 256));
        const Integer lastY = c.R.Top + MulDiv(std::min<Integer>(h, 256) - 1, h, std::min<Integer>(h, 256));
        EXPECT_EQ(cells.At.at({c.R.Left, c.R.Top}), c.TopLeft);
        EXPECT_EQ(cells.At.at({lastX, c.R.Top}), c.TopRight);
        EXPECT_EQ(cells.At.at({c.R.Left, lastY}), c.BottomLeft);
        EXPECT_EQ(cells.At.at({lastX, lastY}), c.BottomRight);
    }
}

TEST(NavBarGdiGradient, EqualColoursAreOneSolidCell)
{
    // With two different colours a 300 x 20 rectangle would take 256 x 20 = 5120 cells. Equal ends
    // need no steps, so a single fill does the same work, even in a diagonal mode.
    const Cells cells = Collect(TRect{0, 0, 300, 20}, clRed, clRed, gmForwardDiagonal);
    EXPECT_EQ(cells.Count, 1);
    EXPECT_EQ(cells.Bounds, (TRect{0, 0, 300, 20}));
    // The rectangle is 0 wide but 4 high, so one empty side is enough to give no cells, although
    // the colours differ.
    EXPECT_EQ(Collect(TRect{5, 5, 5, 9}, clRed, clBlue, gmVertical).Count, 0) << "an empty rectangle has no cells";
}

TEST_F(NavBarElementPaintersTest, TheColourLayerTakesGdiPlusOrTheGdiGradientOrNothing)
{
    const TRect r{0, 0, 40, 10};
    struct Case
    {
        const char* Name;
        bool GdiPlus;
        TColor C1, C2;
        Byte A1, A2;
        COLORREF Left, Right;  // pixels at x = 0 and x = 39 over a green background
    };
    const COLORREF green = RGB(0, 255, 0);
    // Alpha 128 over green keeps 255 x 128 / 255 = 128 of red and leaves 255 - 128 = 127 of green.
    // The GDI gradient cannot blend: with both alphas 0 it is skipped and the green stays, while
    // with alpha 10 it is drawn at full strength, red at the left end and blue at the right.
    const Case cases[] = {
        {"equal and opaque: solid", true, clRed, clRed, 255, 255, RGB(255, 0, 0), RGB(255, 0, 0)},
        {"equal and opaque without GDI+", false, clRed, clRed, 255, 255, RGB(255, 0, 0), RGB(255, 0, 0)},
        {"equal but translucent: blended by GDI+", true, clRed, clRed, 128, 128, RGB(128, 127, 0), RGB(128, 127, 0)},
        {"transparent without GDI+: nothing", false, clRed, clBlue, 0, 0, green, green},
        {"translucent without GDI+: an opaque gradient", false, clRed, clBlue, 10, 10, RGB(255, 0, 0), RGB(0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Applies to this row alone. The end of the loop body makes the library available again,
        // so the order of the rows does not matter.
        if (!c.GdiPlus)
            TurnGdiPlusOff();
        TBitmap bitmap;
        Fill(bitmap, 40, 10, TColor(green));
        DrawNavBarBackground(bitmap.GetCanvas(), r, nullptr, false, clNone, c.C1, c.C2, c.A1, c.A2, gmHorizontal);
        const COLORREF left = Pixel(bitmap, 0, 5);
        const COLORREF right = Pixel(bitmap, 39, 5);
        // A COLORREF holds red in the low byte, green from bit 8 and blue from bit 16, so the
        // three shifts compare one channel at a time. A difference of up to 2 passes, which leaves
        // room for rounding in the blend and at the gradient's ends.
        for (auto [got, want] : {std::pair{left, c.Left}, std::pair{right, c.Right}})
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), 2) << std::hex << got;
        SetLibraryAvailable("gdiplus", true);
        FinalizeGdiPlus();
    }
}

TEST_F(NavBarElementPaintersTest, AnErasedOrTiledBackgroundShowsUnderATransparentLayer)
{
    // With GDI+ off and both alphas 0 the colour layer draws nothing. The pixels read below
    // therefore come from the tiles or the erase fill, and neither call can hide them under its
    // red to green gradient.
    TurnGdiPlusOff();
    TBitmap tile;
    Fill(tile, 3, 3, clBlue);
    // The one yellow pixel marks where each tile begins. Tiles 3 wide from x = 1 begin at 1, 4 and
    // 7, and the rectangle ends before 8, so the tile at 7 shows only its first row and column.
    // The call also asks for a red erase, and the blue at 2, 1 shows that the tile lies on top of
    // it.
    tile.GetCanvas()->SetPixels(0, 0, clYellow);
    TPicture picture;
    picture.SetGraphic(&tile);
    TBitmap bitmap;
    Fill(bitmap, 10, 10, clWhite);
    DrawNavBarBackground(bitmap.GetCanvas(), TRect{1, 1, 8, 8}, &picture, true, clRed, clRed, clGreen, 0, 0,
                         gmVertical);
    EXPECT_EQ(Pixel(bitmap, 1, 1), ColorToRGB(clYellow)) << "tiles start at the top-left corner";
    EXPECT_EQ(Pixel(bitmap, 4, 4), ColorToRGB(clYellow));
    EXPECT_EQ(Pixel(bitmap, 7, 7), ColorToRGB(clYellow));
    EXPECT_EQ(Pixel(bitmap, 2, 1), ColorToRGB(clBlue));
    EXPECT_EQ(Pixel(bitmap, 8, 8), ColorToRGB(clWhite)) << "the last tile is cut at the edge";

    // The bitmap is wiped and the same call repeated without a picture. Otherwise the tiles from
    // the first call could be mistaken for the result of the second.
    Fill(bitmap, 10, 10, clWhite);
    DrawNavBarBackground(bitmap.GetCanvas(), TRect{1, 1, 8, 8}, nullptr, true, clRed, clRed, clGreen, 0, 0,
                         gmVertical);
    EXPECT_EQ(Pixel(bitmap, 4, 4), ColorToRGB(clRed)) << "the erase fill stays";
}

TEST_F(NavBarElementPaintersTest, TheAdvancedButtonCutsThreePixelsOffEachUpperCorner)
{
    TBitmap bitmap;
    Fill(bitmap, 20, 10, clWhite);
    const TRect r{2, 2, 18, 9};
    TdxBaseButtonPainter::DrawButton(ClassOf<TdxNavBarOffice11ButtonPainter>(), bitmap.GetCanvas(), r, nullptr,
                                     clNavy, clBlue, 255, 255, gmHorizontal, clNone, {});
    // Each corner loses two pixels in the top row and one in the row below. The right side of the
    // rectangle is exclusive, so its last column is 17: the right corner loses 16 and 17 in row 2,
    // and 17 in row 3.
    for (TPoint cut : {TPoint{2, 2}, TPoint{3, 2}, TPoint{2, 3}, TPoint{16, 2}, TPoint{17, 2}, TPoint{17, 3}})
        EXPECT_EQ(Pixel(bitmap, cut.X, cut.Y), ColorToRGB(clWhite)) << cut.X << "," << cut.Y;
    // These are the direct neighbours of the cut pixels, so a cut one pixel too large would be
    // noticed. The point 2, 8 is the lower left corner, which stays square. The test asks only for
    // a colour other than white, because the gradient gives the pixels different blues.
    for (TPoint kept : {TPoint{4, 2}, TPoint{3, 3}, TPoint{2, 4}, TPoint{15, 2}, TPoint{16, 3}, TPoint{2, 8}})
        EXPECT_NE(Pixel(bitmap, kept.X, kept.Y), ColorToRGB(clWhite)) << kept.X << "," << kept.Y;
    // This fills one of the pixels that the painter had to leave out. It can turn navy only if the
    // clip region is no longer selected into the canvas, and a clip left behind would also cut
    // whatever is drawn next.
    bitmap.GetCanvas()->GetBrush()->SetColor(clNavy);
    bitmap.GetCanvas()->FillRect(TRect{2, 2, 3, 3});
    EXPECT_EQ(Pixel(bitmap, 2, 2), ColorToRGB(clNavy)) << "the clip is removed afterwards";
}

TEST_F(NavBarElementPaintersTest, TheExplorerFrameIsOpenAtTheTopUnderACaption)
{
    for (bool withCaption : {true, false}) {
        TBitmap bitmap;
        Fill(bitmap, 20, 20, clWhite);
        TdxBaseGroupBorderPainter::DrawGroupBorder(ClassOf<TdxNavBarExplorerBarBorderPainter>(), bitmap.GetCanvas(),
                                                   TRect{2, 5, 12, 15}, clRed, withCaption);
        const COLORREF red = ColorToRGB(clRed);
        // Right and bottom are exclusive, so the frame's lines lie at x = 2, x = 11 and y = 14.
        // The top line at y = 5 is there only without a caption. Under a caption the sides still
        // reach up to y = 5, and the point 11, 4 shows that the right side does not run on above
        // it.
        EXPECT_EQ(Pixel(bitmap, 2, 10), red);
        EXPECT_EQ(Pixel(bitmap, 11, 10), red);
        EXPECT_EQ(Pixel(bitmap, 6, 14), red);
        EXPECT_EQ(Pixel(bitmap, 6, 5) == red, !withCaption);
        EXPECT_EQ(Pixel(bitmap, 11, 5), red) << "the right side closes the top-right corner";
        EXPECT_NE(Pixel(bitmap, 11, 4), red);
    }
}

TEST(NavBarScrollArrow, ApexAndBaseFollowTheButtonsHeight)
{
    struct Case
    {
        TRect R;
        bool Down;
        TPoint Apex;
        Integer BaseY, BaseLeft, BaseRight;
    };
    // The rows fit q = height div 4. The base is 2q - 1 pixels wide with both ends counted, and
    // starts (2q - 1) div 2 left of the apex: for height 16 it runs from 7 - 3 = 4 to 4 + 6 = 10.
    // The apex is q - 1 = 3 rows from the base, below it for a down arrow and above it for an up
    // arrow. In the last row q is 0, so the right end, 5, falls left of the left end, 7.
    const Case cases[] = {
        {{0, 0, 16, 16}, true, {7, 9}, 6, 4, 10},    // q = 4: a base 7 wide
        {{0, 0, 16, 16}, false, {7, 5}, 8, 4, 10},
        {{10, 20, 27, 30}, false, {17, 23}, 24, 16, 18},  // q = 2: a base 3 wide
        {{0, 0, 16, 3}, true, {7, 0}, 1, 7, 5},  // q = 0: (2q - 1) div 2 truncates to 0
    };
    for (const Case& c : cases) {
        const TdxScrollArrow arrow = ScrollButtonArrow(c.R, c.Down);
        EXPECT_EQ(arrow.Apex, c.Apex);
        EXPECT_EQ(arrow.BaseY, c.BaseY);
        EXPECT_EQ(arrow.BaseLeft, c.BaseLeft);
        EXPECT_EQ(arrow.BaseRight, c.BaseRight);
    }
}

TEST(NavBarOffice11Sign, PercentOfTheRampAndTheEmptyRange)
{
    // The percentage is the place of a red value within the range: (150 - 100) x 100 / (200 - 100)
    // = 50. A range whose ends meet would divide by zero, so it gives 0 whatever the red value is.
    EXPECT_EQ(Office11SignPercent(200, TdxRedRange{100, 200}), 100);
    EXPECT_EQ(Office11SignPercent(100, TdxRedRange{100, 200}), 0);
    EXPECT_EQ(Office11SignPercent(150, TdxRedRange{100, 200}), 50);
    EXPECT_EQ(Office11SignPercent(120, TdxRedRange{120, 120}), 0) << "every pixel of one red value: no division";
    EXPECT_EQ(Office11SignPercent(1, TdxRedRange{}), 0) << "nothing to recolour";
}

TEST_F(NavBarElementPaintersTest, TheTaskPaneSignKeepsKeyAndBlackAndRampsTheRestBetweenTheBackColours)
{
    TBitmap* sign = Office11ExpandSign();
    AcquireOffice11NavBarColors();
    sign = Office11ExpandSign();
    ASSERT_NE(sign, nullptr);
    ASSERT_FALSE(sign->GetEmpty()) << "the embedded picture is loaded";
    // The ends of this range are what Office11SignPercent measures against. If Min were equal to
    // Max, each recoloured pixel would get 0 percent and the sign would lose its shading, so the
    // test makes sure first that there is a real span.
    const TdxRedRange range = RecolouredRedRange(sign);
    EXPECT_LT(range.Min, range.Max);

    TBitmap bitmap;
    // Lime lies under the sign so that a transparent pixel can be told apart from a drawn one:
    // neither the black nor a mix of white and blue can give it.
    Fill(bitmap, 30, 30, clLime);
    TdxBaseSignPainter::DrawSign(ClassOf<TdxNavBarOffice11SignPainter>(), bitmap.GetCanvas(), TRect{5, 5, 23, 23},
                                 clNone, clWhite, TColor(RGB(0, 0, 200)), {});
    int black = 0, lime = 0, ramp = 0, other = 0;
    for (int y = 0; y < sign->GetHeight(); ++y)
        for (int x = 0; x < sign->GetWidth(); ++x) {
            // Sorts pixels by their source colour and then looks at what was drawn at the same
            // place, moved by the 5, 5 origin of the target rectangle. 0xFF00FF is the transparent
            // key and 0 the black of the chevrons. The rest must be a mix of white and RGB(0, 0,
            // 200): halfway that is about (127, 127, 227), so red equals green and blue stays at
            // 200 or more. A coloured pixel that breaks this goes to other.
            const COLORREF source = ColorToRGB(sign->GetCanvas()->GetPixels(x, y));
            const COLORREF drawn = Pixel(bitmap, 5 + x, 5 + y);
            if (source == 0xFF00FF)
                lime += drawn == ColorToRGB(clLime);
            else if (source == 0)
                black += drawn == 0;
            else if ((drawn & 0xFF) == ((drawn >> 8) & 0xFF) && ((drawn >> 16) & 0xFF) >= 200)
                ++ramp;  // a mix of white and blue: red and green equal, blue high
            else
                ++other;
        }
    EXPECT_GT(lime, 0) << "the key colour is transparent";
    EXPECT_GT(black, 0) << "black chevrons stay";
    EXPECT_GT(ramp, 0);
    EXPECT_EQ(other, 0);
    // Inside the disc, three rows down: red 255 - 3 x 72 / 17 on the ramp.
    EXPECT_EQ(Pixel(bitmap, 5 + 9, 5 + 3),
              ColorToRGB(MixColors(clWhite, TColor(RGB(0, 0, 200)), Office11SignPercent(243, range))));
    EXPECT_EQ(Pixel(bitmap, 5 + 9, 5 + 1), ColorToRGB(TColor(RGB(0, 0, 200)))) << "the ring takes the second colour";
    ReleaseOffice11NavBarColors();
}

TEST_F(NavBarElementPaintersTest, TheEmbeddedPicturesAreTheGeneratorsArtwork)
{
    // The pictures are read only while their sets are held. The navigation pane's pictures, for
    // instance, are null again as soon as their release has run at the end of this test.
    AcquireOffice11NavBarColors();
    AcquireAdvExplorerBarColors();
    AcquireNavPaneBitmaps();
    const std::pair<TdxNavBarSignArt, TBitmap*> signs[] = {
        {saOffice11Expand, Office11ExpandSign()},
        {saOffice11Collapse, Office11CollapseSign()},
        {saAdvExplorerExpand, AdvExplorerBarExpandSign()},
        {saAdvExplorerCollapse, AdvExplorerBarCollapseSign()},
        {saNavPaneOverflow, NavPaneBitmap(npOverflow)},
        {saNavPaneSplitter, NavPaneBitmap(npSplitter)},
        {saNavPaneArrowUp, NavPaneBitmap(npArrowUp)},
        {saNavPaneArrowDown, NavPaneBitmap(npArrowDown)},
        {saNavPaneDefaultLarge, NavPaneBitmap(npDefaultLarge)},
        {saNavPaneDefaultSmall, NavPaneBitmap(npDefaultSmall)},
    };
    for (auto [art, loaded] : signs) {
        SCOPED_TRACE(NavBarSignArtName(art));
        TBitmap drawn;
        // Runs the drawing code afresh and compares it with the embedded picture pixel by pixel. A
        // change to the artwork that was not carried over into the embedded pictures shows up here
        // as a number of differing pixels, under the name of the sign.
        DrawNavBarSignArt(&drawn, art);
        // The loop below takes its limits from the drawn picture and reads both bitmaps with them,
        // so the sizes have to agree before it starts.
        ASSERT_EQ(loaded->GetWidth(), drawn.GetWidth());
        ASSERT_EQ(loaded->GetHeight(), drawn.GetHeight());
        int differences = 0;
        for (int y = 0; y < drawn.GetHeight(); ++y)
            for (int x = 0; x < drawn.GetWidth(); ++x)
                differences += Pixel(*loaded, x, y) != Pixel(drawn, x, y);
        EXPECT_EQ(differences, 0) << "run make_navbar_signs after changing the artwork";
    }
    EXPECT_TRUE(NavPaneBitmap(npOverflow)->GetTransparent());
    ReleaseNavPaneBitmaps();
    EXPECT_EQ(NavPaneBitmap(npOverflow), nullptr);
    ReleaseAdvExplorerBarColors();
    ReleaseOffice11NavBarColors();
}

TEST_F(NavBarElementPaintersTest, ColourSetsLoadTheirBitmapsWhileHeldAndRecomputeOnRefresh)
{
    // The test counts from zero. A set still held by an earlier test would make the null check
    // below fail for a reason that has nothing to do with the refresh.
    ASSERT_EQ(Office11NavBarColorsRefCount(), 0);
    RefreshOffice11NavBarColors();
    EXPECT_EQ(Office11ExpandSign(), nullptr) << "a refresh loads nothing while the set is not held";
    AcquireOffice11NavBarColors();
    // Held twice on purpose. The count goes 2, 1, 0 through the releases, and the pictures have to
    // survive the step to 1 and go at 0.
    AcquireOffice11NavBarColors();
    TBitmap* first = Office11ExpandSign();
    ASSERT_NE(first, nullptr);
    // After the refresh the getter is asked again instead of using first, so the test does not
    // demand that the bitmap stays the same object, only that there is one.
    RefreshOffice11NavBarColors();
    ASSERT_NE(Office11ExpandSign(), nullptr);
    ReleaseOffice11NavBarColors();
    EXPECT_NE(Office11ExpandSign(), nullptr) << "still held once";
    ReleaseOffice11NavBarColors();
    EXPECT_EQ(Office11ExpandSign(), nullptr);
    ReleaseOffice11NavBarColors();
    EXPECT_EQ(Office11NavBarColorsRefCount(), 0) << "a release too many does not go below zero";
}

TEST_F(NavBarElementPaintersTest, PalettesPerSchemeUnderTheFakeThemeAndClassic)
{
    struct Case
    {
        const char16_t* Color;
        int Scheme;
        unsigned Office11First, Office11Last;
        unsigned AdvFirst, AdvSeven, AdvFifteen, AdvSixteen;
    };
    // The hexadecimal values are in TColor order, with blue in the high byte and red in the low
    // one: 0xFADAC4 is red C4, green DA, blue FA.
    const Case cases[] = {
        {u"NormalColor", 1, 0xFADAC4, 0xB23D00, 0xE7A27B, 0xA53C00, 0xFFFFFF, 0xFF8E42},
        {u"HomeStead", 2, 0xE7F2F3, 0x5E8674, 0xADD9CC, 0x1C674B, 0xFFFFFF, 0xB8E7E0},
        {u"Metallic", 3, 0xF4EEEE, 0x99797A, 0xD4C8C4, 0x734431, 0xFFFFFF, 0xE6E6E6},
    };
    FakeTheme::Install();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Scheme);
        // The theme colour has to be set before the sets are acquired and refreshed, since both
        // work out their colours from the scheme in force at that moment.
        FakeTheme::Reset(c.Color);
        AcquireOffice11NavBarColors();
        AcquireAdvExplorerBarColors();
        RefreshOffice11NavBarColors();
        RefreshAdvExplorerBarColors();
        EXPECT_EQ(GetXPColorScheme(), c.Scheme);
        EXPECT_EQ(unsigned(Office11NavBarColor(0)), c.Office11First);
        EXPECT_EQ(unsigned(Office11NavBarColor(8)), c.Office11Last);
        EXPECT_EQ(unsigned(AdvExplorerBarColor(0)), c.AdvFirst);
        EXPECT_EQ(unsigned(AdvExplorerBarColor(7)), c.AdvSeven) << "colour 7 is t9";
        EXPECT_EQ(unsigned(AdvExplorerBarColor(15)), c.AdvFifteen);
        EXPECT_EQ(unsigned(AdvExplorerBarColor(16)), c.AdvSixteen) << "colour 16 is t11";
        // Both sets are let go at the end of each pass, so the next scheme starts with nothing
        // held. The classic part below also depends on this: it calls no refresh and takes the
        // colours that the acquire works out.
        ReleaseAdvExplorerBarColors();
        ReleaseOffice11NavBarColors();
    }
    FakeTheme::Reset(u"Royale");
    EXPECT_EQ(GetXPColorScheme(), 0) << "another colour of Luna is no scheme";
    // The theme must go before the classic part. With it gone the scheme is 0 and the sets fall
    // back to system colours.
    FakeTheme::Remove();

    // Classic: mixed from the system colours.
    AcquireOffice11NavBarColors();
    AcquireAdvExplorerBarColors();
    EXPECT_EQ(GetXPColorScheme(), 0);
    EXPECT_EQ(Office11NavBarColor(0), MixColors(clBtnFace, clWindow, 50));
    EXPECT_EQ(Office11NavBarColor(6), MixColors(clBtnFace, clWindow, 5));
    // Colours 7 and 8 are fixed values in the classic set and do not follow the system colours. In
    // TColor order 0xFF0000 is pure blue.
    EXPECT_EQ(Office11NavBarColor(7), TColor(0));
    EXPECT_EQ(Office11NavBarColor(8), TColor(0xFF0000));
    // Here the wanted side is the system colour constant itself, without ColorToRGB, so the set
    // has to hold the constant and not the RGB value it stands for at the moment.
    EXPECT_EQ(AdvExplorerBarColor(0), clInactiveCaption);
    EXPECT_EQ(AdvExplorerBarColor(5), clWindow);
    // Colour 2 is the tint itself and colour 3 is the same tint blended with white, so both follow
    // the user's highlight colour. The tint's own arithmetic is checked in the next test.
    EXPECT_EQ(AdvExplorerBarColor(2), AdvExplorerBarHighlightTint());
    EXPECT_EQ(AdvExplorerBarColor(3), BlendColorWithWhite(AdvExplorerBarHighlightTint(), 80));
    EXPECT_EQ(AdvExplorerBarColor(11), clHighlight);
    EXPECT_EQ(AdvExplorerBarColor(16), clCaptionText);
    ReleaseAdvExplorerBarColors();
    ReleaseOffice11NavBarColors();
}

TEST(NavBarHighlightTint, TakesFifteenOffEachChannelAndTenOffRed)
{
    const COLORREF h = ColorToRGB(clHighlight);
    const COLORREF tint = ColorToRGB(AdvExplorerBarHighlightTint());
    auto ch = [](COLORREF c, int shift) { return int((c >> shift) & 0xFF); };
    // The absolute value matters for dark channels. A green of 4 gives |4 - 15| = 11; it is
    // neither cut off at 0 nor wrapped round to a large byte. Shift 0 is the red channel, the one
    // that loses 10 instead of 15.
    EXPECT_EQ(ch(tint, 0), std::abs(ch(h, 0) - 10));
    EXPECT_EQ(ch(tint, 8), std::abs(ch(h, 8) - 15));
    EXPECT_EQ(ch(tint, 16), std::abs(ch(h, 16) - 15));
}

// Nothing here compares pixels of the sheet: the result is a saved picture to look at. The
// coordinates are laid out by hand so that the blocks do not overlap, and a new row or column has
// to fit into the space left between them.
TEST_F(NavBarElementPaintersTest, SheetOfEveryElementPainterInEveryState)
{
    // In the blue scheme, whose colours show the gradients and signs plainly; no theme opens for
    // buttons, tool bars or scroll bars, so the XP painters show their own drawing.
    FakeTheme::Install();
    FakeTheme::Reset(u"NormalColor", {u"ExplorerBar"});
    AcquireOffice11NavBarColors();
    AcquireAdvExplorerBarColors();
    TBitmap sheet;
    Fill(sheet, 560, 330, clWindow);
    TCanvas* canvas = sheet.GetCanvas();
    using S = TdxNavBarElementState;
    // The order gives the columns. Buttons use the first four states, selections all five, so
    // esSelected appears only on the selections, while signs and scroll buttons have states of
    // their own.
    const S states[] = {S{}, S{} + esHotTracked, S{} + esPressed, S{} + esActive + esExpanded, S{} + esSelected};
    const TColor c1 = Office11NavBarColor(4);
    const TColor c2 = Office11NavBarColor(5);

    // Buttons: one row per class, one column per state.
    const TClass buttons[] = {ClassOf<TdxNavBarButtonPainter>(), ClassOf<TdxNavBarFlatButtonPainter>(),
                              ClassOf<TdxNavBarOfficeButtonPainter>(), ClassOf<TdxNavBarVSToolBoxButtonPainter>(),
                              ClassOf<TdxNavBarXPButtonPainter>(), ClassOf<TdxNavBarExplorerButtonPainter>(),
                              ClassOf<TdxNavBarOffice11ButtonPainter>(), ClassOf<TdxNavBarOffice11NavPaneButtonPainter>(),
                              ClassOf<TdxNavBarOffice11NavPaneGroupButtonPainter>()};
    // Cells are 48 x 18 with a gap of 4, at 4 + 52s across and 4 + 22b down. The ninth row ends at
    // 4 + 8 x 22 + 18 = 198, just above the gradients that start at 210.
    for (int b = 0; b < 9; ++b)
        for (int s = 0; s < 4; ++s) {
            // The first five classes are drawn with the plain button face as both colours. The
            // other four get colours 4 and 5 of the set, so their gradient can be seen.
            const bool plain = b < 5;
            TdxBaseButtonPainter::DrawButton(buttons[b], canvas, TRect{4 + s * 52, 4 + b * 22, 52 + s * 52, 22 + b * 22},
                                             nullptr, plain ? clBtnFace : c1, plain ? clBtnFace : c2, 255, 255,
                                             gmHorizontal, clGrayText, states[s]);
        }
    // Selections: one row per class, one column per state.
    const TClass selections[] = {ClassOf<TdxNavBarSelectionPainter>(), ClassOf<TdxNavBarUltraFlatSelectionPainter>(),
                                 ClassOf<TdxNavBarVSToolBoxSelectionPainter>(), ClassOf<TdxNavBarXPSelectionPainter>()};
    // Cells are 20 x 20 in steps of 24, starting at x = 220, right of the buttons. The last row
    // ends at 4 + 3 x 24 + 20 = 96, above the sign rows that start at 104.
    for (int k = 0; k < 4; ++k)
        for (int s = 0; s < 5; ++s)
            TdxBaseSelectionPainter::DrawSelection(selections[k], canvas,
                                                   TRect{220 + s * 24, 4 + k * 24, 240 + s * 24, 24 + k * 24},
                                                   clBtnFace, states[s]);
    // Signs on their caption colours: collapsed, expanded, then both hot.
    const TClass signs[] = {ClassOf<TdxNavBarExplorerBarSignPainter>(), ClassOf<TdxNavBarAdvExplorerBarSignPainter>(),
                            ClassOf<TdxNavBarOffice11SignPainter>()};
    const S signStates[] = {S{}, S{} + esExpanded, S{} + esHotTracked, S{} + esHotTracked + esExpanded};
    for (int k = 0; k < 3; ++k) {
        // Only the middle sign class belongs to the other colour set. Its row takes the background
        // from colours 5 and 6 and the foreground from colour 7, while the two rows around it use
        // the Office11 set.
        const bool adv = k == 1;
        const TColor from = adv ? AdvExplorerBarColor(5) : c1;
        const TColor to = adv ? AdvExplorerBarColor(6) : c2;
        const TColor fore = adv ? AdvExplorerBarColor(7) : Office11NavBarColor(7);
        // The row is painted first because the signs are drawn over it, with the same from and to
        // colours. Four signs 22 wide in steps of 29 run from 222 to 331, inside the row that ends
        // at 340.
        const TRect row{220, 104 + k * 30, 340, 130 + k * 30};
        DrawNavBarBackground(canvas, row, nullptr, false, clNone, from, to, 255, 255, gmHorizontal);
        for (int s = 0; s < 4; ++s)
            TdxBaseSignPainter::DrawSign(signs[k], canvas, TRect{222 + s * 29, 106 + k * 30, 244 + s * 29, 128 + k * 30},
                                         fore, from, to, signStates[s]);
    }
    // Scroll buttons, normal and disabled, down and up.
    for (int s = 0; s < 2; ++s) {
        const S state = s == 0 ? S{} : S{} + esDisabled;
        // Each state takes up 40 pixels: the bottom button at 350 and the top button at 370, then
        // the disabled pair at 390 and 410.
        TdxBaseScrollButtonsPainter::DrawBottomButton(ClassOf<TdxNavBarScrollButtonsPainter>(), canvas,
                                                      TRect{350 + s * 40, 4, 366 + s * 40, 20},
                                                      ClassOf<TdxNavBarButtonPainter>(), clBtnFace, clBtnFace, 255,
                                                      255, gmVertical, clNone, state);
        TdxBaseScrollButtonsPainter::DrawTopButton(ClassOf<TdxNavBarScrollButtonsPainter>(), canvas,
                                                   TRect{370 + s * 40, 4, 386 + s * 40, 20},
                                                   ClassOf<TdxNavBarButtonPainter>(), clBtnFace, clBtnFace, 255, 255,
                                                   gmVertical, clNone, state);
    }
    // The group frame with and without a caption.
    TdxBaseGroupBorderPainter::DrawGroupBorder(ClassOf<TdxNavBarExplorerBarBorderPainter>(), canvas,
                                               TRect{350, 30, 420, 70}, Office11NavBarColor(5), true);
    TdxBaseGroupBorderPainter::DrawGroupBorder(ClassOf<TdxNavBarExplorerBarBorderPainter>(), canvas,
                                               TRect{430, 30, 500, 70}, Office11NavBarColor(5), false);
    // Drop targets: the arrow between links and at both ends, and a group's wash.
    const Integer ys[] = {90, 110, 130};
    // Distance of the arrow's corners above and below the drop line, matched by index with ys and
    // downs. Between two links both are 4, which gives whole triangles. At the ends one of them is
    // 0, so only the half above or the half below the line is left.
    const Integer ups[] = {4, 4, 0};
    const Integer downs[] = {4, 0, 4};
    for (int k = 0; k < 3; ++k) {
        const Integer x = 350, y = ys[k], w = 120;
        // Two triangles point inwards at each other. The left one has its upright side at x and
        // its tip at x + 6; the right one is its mirror image, with the side at x + 119 and the
        // tip at x + 113.
        TdxBaseDropTargetLinkPainter::DrawDropTargetLink(
            ClassOf<TdxNavBarDropTargetLinkPainter>(), canvas, TPoint{x + 6, y}, TPoint{x, y - ups[k]},
            TPoint{x, y + downs[k]}, TPoint{x + w - 7, y}, TPoint{x + w - 1, y - ups[k]},
            TPoint{x + w - 1, y + downs[k]}, clBlack);
    }
    TdxBaseDropTargetGroupPainter::DrawDropTargetGroup(ClassOf<TdxNavBarDropTargetGroupPainter>(), canvas,
                                                       TRect{350, 145, 470, 165}, clHighlight, clHighlight, 60, 60,
                                                       gmHorizontal);
    // The hint box.
    TFont font;
    TdxBaseHintPainter::DrawHint(ClassOf<TdxNavBarHintPainter>(), canvas, TRect{350, 175, 550, 215},
                                 "Подсказка к пункту: Ленинградская область"_cp, nullptr, clInfoBk, clInfoBk, 255, 255,
                                 gmHorizontal, &font);
    // The background routine in its four gradient modes, with GDI+ and without.
    for (int m = 0; m < 4; ++m)
        DrawNavBarBackground(canvas, TRect{4 + m * 64, 210, 64 + m * 64, 260}, nullptr, false, clNone, Office11NavBarColor(0),
                             Office11NavBarColor(5), 255, 255, TdxBarStyleGradientMode(m));
    // GDI+ stays off for the rest of the test, and TearDown brings it back. The four gradients are
    // repeated 56 pixels lower with the same colours and modes, so the two ways of drawing stand
    // one above the other.
    TurnGdiPlusOff();
    for (int m = 0; m < 4; ++m)
        DrawNavBarBackground(canvas, TRect{4 + m * 64, 266, 64 + m * 64, 316}, nullptr, false, clNone, Office11NavBarColor(0),
                             Office11NavBarColor(5), 255, 255, TdxBarStyleGradientMode(m));
    // The navigation pane's pictures, drawn transparent on the pane's colour.
    AcquireNavPaneBitmaps();
    canvas->GetBrush()->SetColor(Office11NavBarColor(4));
    canvas->FillRect(TRect{280, 230, 550, 262});
    // x moves on by the width of the picture just drawn plus a gap of 8, so large and small
    // pictures can stand in one row without overlapping.
    Integer x = 284;
    for (int b = 0; b < npBitmapCount; ++b) {
        TBitmap* picture = NavPaneBitmap(TdxNavPaneBitmap(b));
        canvas->Draw(x, 234, picture);
        x += picture->GetWidth() + 8;
    }
    ReleaseNavPaneBitmaps();
    SaveScreenshot(sheet, "navbar_element_painters");
    ReleaseAdvExplorerBarColors();
    ReleaseOffice11NavBarColors();
    FakeTheme::Remove();
}

TEST_F(NavBarElementPaintersTest, WithoutAShellStyleTheSetStaysEmptyAndTheFontsAreTheMessageFont)
{
    AcquireShellStyle();
    // The count rises even though no module could be loaded, so the release at the end is still
    // needed to bring it back to 0.
    EXPECT_EQ(ShellStyleRefCount(), 1);
    EXPECT_EQ(ShellStyleModule(), nullptr) << "the shell function is unbound here";
    EXPECT_EQ(ShellStyleBitmap(110), nullptr);
    TFont message;
    CreateMessageFont(&message);
    const TdxShellStyleFonts& fonts = ShellStyleFonts();
    // All four fonts have to fall back, the hot ones as well as the normal ones. Name and height
    // are compared with a message font made separately by CreateMessageFont.
    for (TFont* font : {fonts.Caption, fonts.HotCaption, fonts.Link, fonts.HotLink}) {
        EXPECT_EQ(font->GetName(), message.GetName());
        EXPECT_EQ(font->GetHeight(), message.GetHeight());
    }
    EXPECT_EQ(fonts.BorderColor, clNone);
    // A refresh while the set is held must cope with the missing module as well, and must leave
    // the module pointer null.
    RefreshShellStyle();
    EXPECT_EQ(ShellStyleModule(), nullptr);
    ReleaseShellStyle();
    EXPECT_EQ(ShellStyleRefCount(), 0);
}

TEST_F(NavBarElementPaintersTest, XPPaintersGoThroughTheThemeWhenItOpensElseDrawTheirOwnFace)
{
    const TRect r{0, 0, 20, 10};
    TBitmap bitmap;
    FakeTheme::Install();
    // Of the theme classes only Button opens. That lets one setup test both branches: the button
    // call succeeds, and the tool bar call returns false, which is the sign for a painter to use
    // its own drawing.
    FakeTheme::Reset(u"NormalColor", {u"Button"});
    Fill(bitmap, 20, 10, clWhite);
    EXPECT_TRUE(DrawNavBarThemeElement(bitmap.GetCanvas(), r, totButton, 1, 1));
    EXPECT_FALSE(DrawNavBarThemeElement(bitmap.GetCanvas(), r, totToolBar, 1, 1));
    // The painter is given red for both colours. If it drew its own face in spite of the open
    // theme, the middle pixel would be red and not the white of the background.
    TdxBaseButtonPainter::DrawButton(ClassOf<TdxNavBarXPButtonPainter>(), bitmap.GetCanvas(), r, nullptr, clRed, clRed,
                                     255, 255, gmHorizontal, clNone, {});
    EXPECT_EQ(Pixel(bitmap, 10, 5), ColorToRGB(clWhite)) << "the theme drew the button (the fake one draws nothing)";
    TdxBaseSelectionPainter::DrawSelection(ClassOf<TdxNavBarXPSelectionPainter>(), bitmap.GetCanvas(), r, clRed,
                                           TdxNavBarElementState{} + esSelected);
    EXPECT_EQ(Pixel(bitmap, 0, 5), ColorToRGB(NavBarDark(clRed, 20))) << "no tool-bar theme: the sunken frame";
    FakeTheme::Remove();

    // The selection above left its frame on the bitmap. It is cleared so that the light left edge
    // checked below can only come from the button.
    Fill(bitmap, 20, 10, clWhite);
    TdxBaseButtonPainter::DrawButton(ClassOf<TdxNavBarXPButtonPainter>(), bitmap.GetCanvas(), r, nullptr, clRed, clRed,
                                     255, 255, gmHorizontal, clNone, {});
    EXPECT_EQ(Pixel(bitmap, 10, 5), ColorToRGB(clRed)) << "without visual styles: the office button's face";
    EXPECT_EQ(Pixel(bitmap, 0, 5), ColorToRGB(NavBarLight(clRed, 20)));
}

TEST_F(NavBarElementPaintersTest, ButtonFacesFollowTheirLineTables)
{
    const TColor c = TColor(RGB(100, 150, 200));
    // The shades from which the line tables are built. The face colour has no channel near 0 or
    // 255, so there is room for both lighter and darker shades that differ from it.
    const TColor l20 = NavBarLight(c, 20), l70 = NavBarLight(c, 70), d20 = NavBarDark(c, 20), d70 = NavBarDark(c, 70);
    using S = TdxNavBarElementState;
    struct Case
    {
        const char* Name;
        TClass Painter;
        S State;
        TColor Left, InnerLeft, InnerRight, Right, Bottom;  // pixels along the middle row, then the bottom row
    };
    // An inner column equal to c means that there is no second line on that side. Pressing the
    // raised button changes only its left lines, l20 to d20 and l70 to d70. A hot flat button
    // gains an inner right line, a pressed one turns its light and dark sides round. Being active
    // makes the bottom line black for the raised and office buttons but not for the tool box, and
    // the explorer button has no lines at all.
    const Case cases[] = {
        {"raised", ClassOf<TdxNavBarButtonPainter>(), S{}, l20, l70, d70, d20, d20},
        {"raised, pressed", ClassOf<TdxNavBarButtonPainter>(), S{} + esPressed, d20, d70, d70, d20, d20},
        {"raised, active", ClassOf<TdxNavBarButtonPainter>(), S{} + esActive, l20, l70, d70, d20, clBlack},
        {"flat", ClassOf<TdxNavBarFlatButtonPainter>(), S{}, l20, c, c, d70, d70},
        {"flat, hot", ClassOf<TdxNavBarFlatButtonPainter>(), S{} + esHotTracked, l20, c, d70, d20, d20},
        {"flat, pressed", ClassOf<TdxNavBarFlatButtonPainter>(), S{} + esPressed, d20, d70, c, l20, l20},
        {"office", ClassOf<TdxNavBarOfficeButtonPainter>(), S{}, l20, c, c, d20, d20},
        {"office, hot", ClassOf<TdxNavBarOfficeButtonPainter>(), S{} + esHotTracked, l20, l70, d70, d20, d20},
        {"office, active", ClassOf<TdxNavBarOfficeButtonPainter>(), S{} + esActive, l20, c, c, d20, clBlack},
        {"tool box", ClassOf<TdxNavBarVSToolBoxButtonPainter>(), S{}, l20, l70, c, d20, d20},
        {"tool box, active", ClassOf<TdxNavBarVSToolBoxButtonPainter>(), S{} + esActive, l20, l70, c, d20, d20},
        {"explorer", ClassOf<TdxNavBarExplorerButtonPainter>(), S{} + esPressed, c, c, c, c, c},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.Name);
        TBitmap bitmap;
        Fill(bitmap, 20, 10, clWhite);
        // Both colours are c and both alphas 255, so the background is one solid fill. Any pixel
        // that differs from c must then come from a line.
        TdxBaseButtonPainter::DrawButton(t.Painter, bitmap.GetCanvas(), TRect{0, 0, 20, 10}, nullptr, c, c, 255, 255,
                                         gmHorizontal, clNone, t.State);
        // The rectangle fills the 20 x 10 bitmap, so the outer lines are at x = 0 and 19 and the
        // inner ones at 1 and 18. Row 5 lies clear of the top and bottom lines, and column 10
        // clear of the side lines.
        EXPECT_EQ(Pixel(bitmap, 0, 5), ColorToRGB(t.Left));
        EXPECT_EQ(Pixel(bitmap, 1, 5), ColorToRGB(t.InnerLeft));
        EXPECT_EQ(Pixel(bitmap, 18, 5), ColorToRGB(t.InnerRight));
        EXPECT_EQ(Pixel(bitmap, 19, 5), ColorToRGB(t.Right));
        EXPECT_EQ(Pixel(bitmap, 10, 9), ColorToRGB(t.Bottom));
        EXPECT_EQ(Pixel(bitmap, 10, 5), ColorToRGB(c)) << "the face";
    }
}
