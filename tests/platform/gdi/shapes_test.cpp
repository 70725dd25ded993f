/*
 * Draws shapes, fills and regions on small in-memory canvases and checks the resulting pixels.
 * Expected results take three forms: a character picture, a second canvas painted by another
 * route, or a snapshot taken before drawing. Pens, brushes, mixes, clips and origins are state of
 * the canvas DC, so they must be set before the drawing call they are meant to affect. Created
 * objects have to leave the DC before they are deleted, which a small scope guard does in many
 * tests and explicit calls do in the others.
 */
#include "platform/gdi/drawing.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/region.h"
#include "platform/gdi/solid_rects.h"
#include "platform/gdi/stock_objects.h"
#include "platform/gdi/system_colors.h"
#include "pixel_rows.h"

#include <gtest/gtest.h>

namespace
{

// Selects an object for the scope of a test and deletes it afterwards.
class Selected
{
public:
    // The object is selected while FOld is being initialised, so the guard takes effect as soon as
    // it is constructed and keeps the handle it displaced.
    Selected(HDC dc, HGDIOBJ object) : FDC(dc), FObject(object), FOld(SelectObject(dc, object)) {}
    ~Selected()
    {
        // The old object goes back first because an object must not be deleted while a DC still
        // has it selected. The DC must still exist here, so a guard has to be declared after its
        // canvas: locals are destroyed in reverse order.
        SelectObject(FDC, FOld);
        DeleteObject(FObject);
    }

private:
    HDC FDC;
    HGDIOBJ FObject;
    HGDIOBJ FOld;
};

// A COLORREF holds red in its lowest byte, so 0x0000FF is red and not blue.
const std::map<COLORREF, char> kRedBrushLegend{{0xFFFFFF, '.'}, {0x000000, '#'}, {0x0000FF, 'r'}};

}  // namespace

TEST(Rectangle, PenOutlineBrushInsideExclusiveCorner)
{
    PixelCanvas canvas(6, 5);
    Selected brush(canvas.DC(), CreateSolidBrush(0x0000FF));
    // Right and bottom are exclusive: corner (5, 4) puts the outline on columns 0 and 4 and rows 0
    // and 3, which leaves a 3x2 inside for the brush.
    ASSERT_TRUE(Rectangle(canvas.DC(), 0, 0, 5, 4));
    EXPECT_EQ(canvas.Rows(), Rows({"#####.",
                                   "#rrr#.",
                                   "#rrr#.",
                                   "#####.",
                                   "......"}));
}

TEST(Rectangle, UnnormalisedRectanglesAreTurnedRound)
{
    PixelCanvas a(6, 5), b(6, 5);
    Rectangle(a.DC(), 1, 1, 5, 4);
    // The same two corners are given in reverse. Column 5 and row 4 must stay the excluded edges
    // after the swap, so the outline again covers columns 1 to 4 and rows 1 to 3.
    Rectangle(b.DC(), 5, 4, 1, 1);
    EXPECT_EQ(a.Rows(), b.Rows());
    EXPECT_EQ(a.Rows(), Rows({"......",
                              ".####.",
                              ".#..#.",
                              ".####.",
                              "......"}));
}

TEST(Rectangle, NullPenFillLosesRightColumnAndBottomRow)
{
    PixelCanvas canvas(5, 4);
    SelectObject(canvas.DC(), GetStockObject(NULL_PEN));
    SelectObject(canvas.DC(), GetStockObject(BLACK_BRUSH));
    // With a pen the outline would take columns 0 to 3 and rows 0 to 2. Without one the fill
    // starts at column 0 but still stops before the last outline column and row, so 3x2 pixels are
    // painted.
    Rectangle(canvas.DC(), 0, 0, 4, 3);
    EXPECT_EQ(canvas.Rows(), Rows({"###..",
                                   "###..",
                                   ".....",
                                   "....."}));
}

TEST(Rectangle, InsideFrameKeepsAWidePenWithinTheRectangle)
{
    PixelCanvas inside(9, 9), centred(9, 9);
    {
        // The rectangle covers pixels 1 to 7 both ways. A two-pixel inside frame takes 1, 2, 6 and
        // 7, leaving a 3x3 hole. The inner scope puts the old pen back before the pixels are read.
        Selected pen(inside.DC(), CreatePen(PS_INSIDEFRAME, 2, 0));
        Rectangle(inside.DC(), 1, 1, 8, 8);
    }
    {
        Selected pen(centred.DC(), CreatePen(PS_SOLID, 2, 0));
        Rectangle(centred.DC(), 1, 1, 8, 8);
    }
    EXPECT_EQ(inside.Rows(), Rows({".........",
                                   ".#######.",
                                   ".#######.",
                                   ".##...##.",
                                   ".##...##.",
                                   ".##...##.",
                                   ".#######.",
                                   ".#######.",
                                   "........."}));
    // The centred pen reaches one pixel further out on the left and top.
    EXPECT_EQ(centred.Color(0, 0), 0u);
    // The two-pixel pen lies unevenly about its line: along pixel 1 it covers 0 and 1, along pixel
    // 7 it covers 6 and 7, so pixel 8 stays white.
    EXPECT_EQ(centred.Color(8, 8), 0xFFFFFFu);
}

TEST(Rectangle, DashedPenRunsRoundTheEdge)
{
    PixelCanvas canvas(8, 5);
    Selected pen(canvas.DC(), CreatePen(PS_DOT, 1, 0));
    SelectObject(canvas.DC(), GetStockObject(NULL_BRUSH));
    SetBkMode(canvas.DC(), TRANSPARENT);
    // The outline is 22 pixels long and the pattern is three on, three off. Pixels 6 to 8 of the
    // walk are (6, 0), (7, 0) and (7, 1), so one dot bends round the corner. The walk ends with
    // the single gap pixel (0, 1), because 22 is not a multiple of six.
    Rectangle(canvas.DC(), 0, 0, 8, 5);
    // Clockwise from the top-left corner, the dots running on round the corners.
    EXPECT_EQ(canvas.Rows(), Rows({"###...##",
                                   ".......#",
                                   "#.......",
                                   "#.......",
                                   "#...###."}));
}

TEST(Ellipse, FilledInsideItsBoxAndSymmetric)
{
    PixelCanvas canvas(9, 7);
    Selected brush(canvas.DC(), CreateSolidBrush(0x0000FF));
    ASSERT_TRUE(Ellipse(canvas.DC(), 0, 0, 9, 7));
    EXPECT_EQ(canvas.Rows(kRedBrushLegend), Rows({"..#####..",
                                                  ".#rrrrr#.",
                                                  "#rrrrrrr#",
                                                  "#rrrrrrr#",
                                                  "#rrrrrrr#",
                                                  ".#rrrrr#.",
                                                  "..#####.."}));
    // Mirror images left-right and top-bottom.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            // The box covers columns 0 to 8 and rows 0 to 6, so the mirror of x is 8 - x and that
            // of y is 6 - y. The middle column 4 and middle row 3 map onto themselves.
            EXPECT_EQ(canvas.Color(x, y), canvas.Color(8 - x, y));
            EXPECT_EQ(canvas.Color(x, y), canvas.Color(x, 6 - y));
        }
}

TEST(Ellipse, XorTwiceRestoresForEveryPenShape)
{
    for (int width : {1, 3}) {
        PixelCanvas canvas(16, 12);
        // The canvas gets a different colour in each pixel, so a wrongly restored pixel cannot
        // hide in a plain background. Pixel 100 becomes RGB(100, 155, 244), the blue part being
        // 500 % 256.
        for (int i = 0; i < 16 * 12; ++i)
            canvas.Pixel(i % 16, i / 16) = PixelFromColorRef(RGB(i, 255 - i, i * 5 % 256));
        const std::vector<std::uint32_t> before = canvas.Pixels();
        Selected pen(canvas.DC(), CreatePen(PS_SOLID, width, RGB(10, 200, 90)));
        Selected brush(canvas.DC(), CreateHatchBrush(HS_DIAGCROSS, RGB(250, 0, 9)));
        SetROP2(canvas.DC(), R2_XORPEN);
        // XOR with the same value twice gives back the old pixel, even where the four shapes
        // overlap, since the order of XORs does not matter. A part that ignored the mix, or that
        // covered other pixels on the second pass, would leave a difference.
        for (int pass = 0; pass < 2; ++pass) {
            Ellipse(canvas.DC(), 1, 1, 14, 10);
            RoundRect(canvas.DC(), 2, 0, 15, 12, 6, 5);
            Rectangle(canvas.DC(), 3, 3, 9, 8);
            Pie(canvas.DC(), 0, 0, 16, 12, 16, 0, 0, 12);
        }
        EXPECT_EQ(canvas.Pixels(), before) << "width " << width;
    }
}

TEST(RoundRect, CornersAreCut)
{
    PixelCanvas canvas(8, 6);
    SelectObject(canvas.DC(), GetStockObject(NULL_BRUSH));
    // The last two arguments are the full width and height of the corner ellipse, not its radii.
    // At 4 by 4 the rounding removes a single pixel from each corner.
    RoundRect(canvas.DC(), 0, 0, 8, 6, 4, 4);
    EXPECT_EQ(canvas.Rows(), Rows({".######.",
                                   "#......#",
                                   "#......#",
                                   "#......#",
                                   "#......#",
                                   ".######."}));
}

TEST(Arc, RunsCounterClockwiseFromStartToEnd)
{
    // Start just below the right point, end at the top: the upper right quarter only.
    PixelCanvas canvas(9, 9);
    // The last two points only give directions from the centre of the box. (9, 5) lies outside the
    // pixels of the box and still marks where the arc starts.
    Arc(canvas.DC(), 0, 0, 9, 9, 9, 5, 4, 0);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            if (canvas.Color(x, y) == 0) {
                // Row 5 is allowed, although the middle row is 4, because the start direction
                // points slightly below the horizontal.
                EXPECT_TRUE(x >= 4 && y <= 5) << x << "," << y;
            }
    EXPECT_EQ(canvas.Color(8, 4), 0u);
    EXPECT_EQ(canvas.Color(4, 0), 0u);
    // Clockwise direction takes the other three quarters.
    PixelCanvas clockwise(9, 9);
    // The direction is DC state and must be set before Arc. The same two points now select the way
    // round through the bottom and the left. Pixel (7, 1) is on the circle's outline but in the
    // skipped quarter, so it has to stay white.
    SetArcDirection(clockwise.DC(), AD_CLOCKWISE);
    Arc(clockwise.DC(), 0, 0, 9, 9, 9, 5, 4, 0);
    EXPECT_EQ(clockwise.Color(0, 4), 0u);
    EXPECT_EQ(clockwise.Color(4, 8), 0u);
    EXPECT_EQ(clockwise.Color(7, 1), 0xFFFFFFu);
}

TEST(Pie, FillsTheSectorAndDrawsTheRadials)
{
    PixelCanvas canvas(9, 9);
    Selected brush(canvas.DC(), CreateSolidBrush(0x0000FF));
    // Both directions run along the axes, so the radials are row 4 and column 4 and meet in the
    // centre pixel (4, 4). The pen draws them over the fill, which is why they are black and not
    // red.
    Pie(canvas.DC(), 0, 0, 9, 9, 9, 4, 4, 0);
    // A quarter of the 9x9 circle: its arc from the right to the top, and both radials.
    EXPECT_EQ(canvas.Rows(kRedBrushLegend), Rows({"....###..",
                                                  "....#rr#.",
                                                  "....#rrr#",
                                                  "....#rrr#",
                                                  "....#####",
                                                  ".........",
                                                  ".........",
                                                  ".........",
                                                  "........."}));
}

TEST(Chord, FillsBetweenArcAndChord)
{
    PixelCanvas canvas(9, 9);
    Selected brush(canvas.DC(), CreateSolidBrush(0x0000FF));
    // Lower half: from the left point counter-clockwise to the right point.
    Chord(canvas.DC(), 0, 0, 9, 9, 0, 4, 9, 4);
    // Row 2 lies above the chord on row 4. It would be painted if the arc were taken the wrong way
    // round, through the top.
    for (int x = 0; x < 9; ++x)
        EXPECT_EQ(canvas.Color(x, 2), 0xFFFFFFu) << x;
    EXPECT_EQ(canvas.Color(4, 6), 0x0000FFu);
    EXPECT_EQ(canvas.Color(4, 8), 0u);
}

TEST(Polygon, FillModeAndOutline)
{
    // The points are listed in the order a five-pointed star is drawn in one stroke, so its edges
    // cross and enclose a pentagon in the middle.
    const TPoint star[] = {{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
    for (int mode : {ALTERNATE, WINDING}) {
        PixelCanvas canvas(21, 21);
        SelectObject(canvas.DC(), GetStockObject(BLACK_BRUSH));
        Selected pen(canvas.DC(), CreatePen(PS_SOLID, 1, 0x0000FF));
        SetPolyFillMode(canvas.DC(), mode);
        ASSERT_TRUE(Polygon(canvas.DC(), star, 5));
        // The outline goes round the middle pentagon twice in the same direction. ALTERNATE sees
        // an even number of crossings and leaves it empty, while WINDING sees a count other than
        // zero and fills it.
        EXPECT_EQ(canvas.Color(10, 11), mode == WINDING ? 0u : 0xFFFFFFu) << mode;
        // The upper tip is enclosed just once, so both modes fill it.
        EXPECT_EQ(canvas.Color(10, 3), 0u);
        // The outline closes back to the first point and covers every vertex.
        for (const TPoint& p : star)
            EXPECT_EQ(canvas.Color(std::min(p.X, 20), std::min(p.Y, 20)), 0x0000FFu);
    }
}

TEST(Polygon, SquareCoversItsEdgesLikeARectangle)
{
    PixelCanvas a(6, 6), b(6, 6);
    const TPoint square[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
    Polygon(a.DC(), square, 4);
    // A polygon's outline passes through its vertices, so vertex 4 is painted. Rectangle excludes
    // its right and bottom edges and needs 5 to reach the same pixels.
    Rectangle(b.DC(), 1, 1, 5, 5);
    EXPECT_EQ(a.Rows(), b.Rows());
}

// With a one-rectangle clip a polygon is painted run by run as it is scanned; with a clip of
// several rectangles it still goes through its region. A clip that adds one far pixel the drawing
// never reaches must therefore change nothing, whatever the mix, brush, pen and fill mode.
TEST(Polygon, RunByRunPaintingMatchesThePaintingThroughTheRegion)
{
    // The edges cross one another, and vertices such as (-6, 12) and (33, -4) lie off the canvas,
    // so runs have to be cut at the clip as well as split by the fill mode.
    const TPoint shape[] = {{-6, 12}, {33, -4}, {18, 27}, {9, 1}, {36, 20}, {3, 24}};
    struct Case
    {
        int Mode, Rop2;
        bool Hatched;
        int PenStyle;
    };
    const Case cases[] = {
        {ALTERNATE, R2_COPYPEN, false, PS_SOLID}, {WINDING, R2_COPYPEN, false, PS_SOLID},
        {ALTERNATE, R2_XORPEN, false, PS_DOT},    {WINDING, R2_NOTMERGEPEN, true, PS_SOLID},
        {ALTERNATE, R2_MASKPEN, true, PS_NULL},   {WINDING, R2_NOT, false, PS_DASHDOT},
    };
    for (const Case& c : cases) {
        PixelCanvas simple(40, 30), complex(40, 30);
        for (PixelCanvas* canvas : {&simple, &complex}) {
            // The product wraps at 32 bits, and the shift binds tighter than the or, so its upper
            // 24 bits become the colour under a fixed 0xFF top byte. The background must vary
            // because the mixes here other than R2_COPYPEN read the destination.
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    canvas->Pixel(x, y) = 0xFF000000u | std::uint32_t(x * 6151 + y * 877) * 2654435761u >> 8;
            SetPolyFillMode(canvas->DC(), c.Mode);
            SetROP2(canvas->DC(), c.Rop2);
            // The background mode is left opaque, so this colour goes through the mix too, in the
            // gaps of the hatches and of the broken pens.
            SetBkColor(canvas->DC(), 0x00C0FF);
            SelectObject(canvas->DC(), c.Hatched ? CreateHatchBrush(HS_DIAGCROSS, 0x2080F0)
                                                 : CreateSolidBrush(0x4060A0));
            SelectObject(canvas->DC(), CreatePen(c.PenStyle, 1, 0x10E030));
        }
        IntersectClipRect(simple.DC(), 1, 2, 35, 27);
        // The second clip is the same rectangle plus pixel (39, 29). The shape reaches no further
        // right than x = 36 and its pen is one pixel wide, so the extra pixel changes the form of
        // the clip but not the picture.
        const HRGN twoPieces = CreateRectRgn(1, 2, 35, 27);
        const HRGN farPixel = CreateRectRgn(39, 29, 40, 30);
        CombineRgn(twoPieces, twoPieces, farPixel, RGN_OR);
        SelectClipRgn(complex.DC(), twoPieces);
        ASSERT_TRUE(Polygon(simple.DC(), shape, 6));
        ASSERT_TRUE(Polygon(complex.DC(), shape, 6));
        EXPECT_EQ(simple.Pixels(), complex.Pixels()) << "mode " << c.Mode << " rop2 " << c.Rop2;
        for (PixelCanvas* canvas : {&simple, &complex}) {
            // SelectObject returns the brush it displaces, which is the one created for this case.
            // Selecting the stock brush first therefore frees the created one for deletion within
            // a single expression.
            DeleteObject(SelectObject(canvas->DC(), GetStockObject(WHITE_BRUSH)));
            DeleteObject(SelectObject(canvas->DC(), GetStockObject(BLACK_PEN)));
        }
        DeleteObject(twoPieces);
        DeleteObject(farPixel);
    }
}

TEST(FillRect, CopiesTheBrushWhateverTheMix)
{
    PixelCanvas canvas(4, 3);
    SetROP2(canvas.DC(), R2_XORPEN);
    const HBRUSH brush = CreateSolidBrush(0x000000);
    const TRect r{1, 0, 3, 2};
    // XOR with black would leave the white canvas unchanged, so black pixels show that the mix is
    // not applied. The second fill must not alter them either.
    ASSERT_TRUE(FillRect(canvas.DC(), &r, brush));
    ASSERT_TRUE(FillRect(canvas.DC(), &r, brush));
    EXPECT_EQ(canvas.Rows(), Rows({".##.",
                                   ".##.",
                                   "...."}));
    // Unnormalised rectangles fill nothing; a bad brush fails.
    const TRect backwards{3, 2, 1, 0};
    // The canvas is made white again so that one pixel painted by the backwards rectangle would
    // show.
    canvas.Fill(0xFFFFFF);
    EXPECT_TRUE(FillRect(canvas.DC(), &backwards, brush));
    EXPECT_EQ(canvas.Rows(), Rows({"....", "....", "...."}));
    // Deletion turns the handle into the bad brush for the next check, so it has to come after the
    // last valid use.
    DeleteObject(brush);
    EXPECT_FALSE(FillRect(canvas.DC(), &r, brush));
}

TEST(FillRect, TakesASystemColourIndexPlusOne)
{
    PixelCanvas canvas(2, 1);
    const TRect r{0, 0, 2, 1};
    // FillRect accepts a small integer in place of a brush handle. The added one keeps colour
    // index 0 from looking like a null handle. No object is created, so there is nothing to
    // delete.
    ASSERT_TRUE(FillRect(canvas.DC(), &r, reinterpret_cast<HBRUSH>(std::uintptr_t(COLOR_BTNSHADOW + 1))));
    EXPECT_EQ(canvas.Color(0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.Color(1, 0), GetSysColor(COLOR_BTNSHADOW));
}

// A batch of solid fills paints what one FillRect a rectangle with a solid brush of its colour
// paints, under a moved viewport, a clip, unnormalised and clipped-away rectangles, and the mix.
TEST(FillSolidRects, PaintsWhatFillRectWithSolidBrushesPaints)
{
    // The second rectangle overlaps the first at (2, 1), so the fills must keep their order. The
    // third is turned round, the fourth and fifth stick out of the 8x6 canvas, and the last lies
    // wholly outside it.
    const std::vector<TRect> rects{{0, 0, 3, 2}, {2, 1, 7, 3}, {5, 4, 1, 2}, {-3, 3, 2, 6}, {6, 0, 9, 9}, {20, 20, 22, 22}};
    // 0x0200AA00 carries the palette-relative flag in its top byte and has to paint as 0x00AA00.
    const std::vector<COLORREF> colors{0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0x0200AA00, 0x000000};
    struct Setup
    {
        const char* Name;
        TPoint Viewport;
        TRect Clip;  // empty: none
        int Rop2;
        TRect Hole;  // cut out of the clip; empty: none
        std::size_t Count = 6;  // the first rectangles of the list that are filled
    };
    // The last two setups fill just the first two rectangles, which lie in rows 0 to 2. A hole
    // across row 4 leaves them within one clip rectangle, while a hole at (7, 0) makes row 0 a
    // clip band of its own, so both fills together span two bands.
    for (const Setup& setup : {Setup{"plain", {0, 0}, {}, R2_COPYPEN, {}}, Setup{"viewport", {2, -1}, {}, R2_COPYPEN, {}},
                               Setup{"clip", {0, 0}, {1, 1, 6, 5}, R2_COPYPEN, {}}, Setup{"mix", {1, 1}, {0, 2, 8, 6}, R2_XORPEN, {}},
                               Setup{"holed clip", {0, 0}, {0, 0, 8, 6}, R2_COPYPEN, {2, 1, 4, 3}},
                               Setup{"holed and moved", {-1, 1}, {1, 0, 7, 6}, R2_COPYPEN, {3, 2, 5, 5}},
                               Setup{"inside one clip rectangle", {0, 0}, {0, 0, 8, 6}, R2_COPYPEN, {0, 4, 8, 5}, 2},
                               Setup{"across two clip bands", {0, 0}, {0, 0, 8, 6}, R2_COPYPEN, {7, 0, 8, 1}, 2}}) {
        SCOPED_TRACE(setup.Name);
        PixelCanvas batch(8, 6, 0x808080), single(8, 6, 0x808080);
        for (PixelCanvas* canvas : {&batch, &single}) {
            // The viewport has to be moved before the clip is set, because the clip calls take
            // logical coordinates. In the "mix" setup the clip's left edge 0 and top edge 2 thus
            // become device column 1 and row 3.
            SetViewportOrgEx(canvas->DC(), setup.Viewport.X, setup.Viewport.Y, nullptr);
            // A value-initialised rectangle is all zeros and fails this test, so no clip call is
            // made for it.
            if (setup.Clip.Right > setup.Clip.Left)
                IntersectClipRect(canvas->DC(), setup.Clip.Left, setup.Clip.Top, setup.Clip.Right, setup.Clip.Bottom);
            SetROP2(canvas->DC(), setup.Rop2);
            if (setup.Hole.Right > setup.Hole.Left)
                ExcludeClipRect(canvas->DC(), setup.Hole.Left, setup.Hole.Top, setup.Hole.Right, setup.Hole.Bottom);
        }
        ASSERT_TRUE(FillSolidRects(batch.DC(), rects.data(), colors.data(), int(setup.Count)));
        for (std::size_t i = 0; i < setup.Count; ++i) {
            const HBRUSH brush = CreateSolidBrush(colors[i]);
            FillRect(single.DC(), &rects[i], brush);
            DeleteObject(brush);
        }
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(batch.Color(x, y), single.Color(x, y)) << x << "," << y;
        // Two untouched canvases would also be equal, so this makes sure that something was
        // painted.
        EXPECT_NE(batch.Pixels(), PixelCanvas(8, 6, 0x808080).Pixels());
    }
    // A DC that records its calls is left to FillRect, and so is a bad DC.
    const HDC recorder = CreateRecordingDC();
    EXPECT_FALSE(FillSolidRects(recorder, rects.data(), colors.data(), int(rects.size())));
    DeleteDC(recorder);
    EXPECT_FALSE(FillSolidRects(nullptr, rects.data(), colors.data(), 1));
}

TEST(Ellipse, InsideFrameStaysInTheBox)
{
    PixelCanvas canvas(12, 12);
    Selected pen(canvas.DC(), CreatePen(PS_INSIDEFRAME, 3, 0));
    Ellipse(canvas.DC(), 2, 2, 10, 10);
    // A three-pixel pen centred on the edge of the box would spill outwards, and this loop would
    // catch it. The box covers columns 2 to 9, so in row 5 the frame takes columns 2, 3 and 4.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (x < 2 || y < 2 || x >= 10 || y >= 10) {
                EXPECT_EQ(canvas.Color(x, y), 0xFFFFFFu) << x << "," << y;
            }
    EXPECT_EQ(canvas.Color(2, 5), 0u);
    EXPECT_EQ(canvas.Color(4, 5), 0u);   // three pixels thick
    EXPECT_EQ(canvas.Color(5, 5), 0xFFFFFFu);
}

TEST(FrameRect, OnePixelFrameOfTheBrush)
{
    PixelCanvas canvas(5, 4);
    const HBRUSH brush = CreateSolidBrush(0x000000);
    const TRect r{0, 0, 4, 4};
    // The frame is painted with the brush passed in, and the selected pen plays no part. Right and
    // bottom are exclusive, so the last column and row of the frame are both 3.
    FrameRect(canvas.DC(), &r, brush);
    EXPECT_EQ(canvas.Rows(), Rows({"####.",
                                   "#..#.",
                                   "#..#.",
                                   "####."}));
    DeleteObject(brush);
}

// The frame must be exactly the rectangle less its inside, filled with the brush: thin boxes are
// all frame, a hatch keeps its alignment and the clip cuts every side.
TEST(FrameRect, PaintsTheRectangleLessItsInside)
{
    struct Case
    {
        TRect Rect;
        bool Hatched;
        bool Clipped;
    };
    // The second box is two pixels wide and the third is a single row, so their opposite sides
    // touch or coincide. The clip of the last two cuts off their right and bottom sides, and for
    // {1, 1, 9, 9} the left side too.
    const Case cases[] = {
        {{1, 1, 9, 7}, false, false}, {{2, 3, 4, 9}, false, false}, {{0, 5, 10, 6}, false, false},
        {{1, 1, 9, 9}, true, false},  {{1, 1, 9, 9}, false, true},  {{3, 2, 10, 10}, true, true},
    };
    for (const Case& c : cases) {
        const HBRUSH brush = c.Hatched ? CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 255)) : CreateSolidBrush(RGB(0, 0, 255));
        PixelCanvas framed(10, 10);
        PixelCanvas filled(10, 10);
        if (c.Clipped) {
            IntersectClipRect(framed.DC(), 2, 0, 7, 8);
            IntersectClipRect(filled.DC(), 2, 0, 7, 8);
        }
        FrameRect(framed.DC(), &c.Rect, brush);
        const HRGN frame = CreateRectRgn(c.Rect.Left, c.Rect.Top, c.Rect.Right, c.Rect.Bottom);
        // A region made from a turned rectangle is put right way round, so a thin box has no inside.
        const bool hasInside = c.Rect.Right - c.Rect.Left > 2 && c.Rect.Bottom - c.Rect.Top > 2;
        // Shrinking the one-row box {0, 5, 10, 6} would give {1, 6, 9, 5}, which turned round is
        // {1, 5, 9, 6}: eight frame pixels would be taken out by mistake. An empty region stands
        // in for such boxes.
        const HRGN inside = hasInside ? CreateRectRgn(c.Rect.Left + 1, c.Rect.Top + 1, c.Rect.Right - 1, c.Rect.Bottom - 1)
                                      : CreateRectRgn(0, 0, 0, 0);
        CombineRgn(frame, frame, inside, RGN_DIFF);
        FillRgn(filled.DC(), frame, brush);
        EXPECT_EQ(framed.Pixels(), filled.Pixels()) << c.Rect.Left << "," << c.Rect.Top << " hatched " << c.Hatched
                                                << " clipped " << c.Clipped;
        DeleteObject(inside);
        DeleteObject(frame);
        DeleteObject(brush);
    }
}

TEST(InvertRect, TwiceRestores)
{
    PixelCanvas canvas(3, 2);
    // Three different channel values show that inversion works channel by channel: 1, 2, 3 becomes
    // 254, 253, 252.
    canvas.Pixel(1, 1) = PixelFromColorRef(RGB(1, 2, 3));
    const std::vector<std::uint32_t> before = canvas.Pixels();
    const TRect r{0, 0, 3, 2};
    InvertRect(canvas.DC(), &r);
    EXPECT_EQ(canvas.Color(0, 0), 0u);
    EXPECT_EQ(canvas.Color(1, 1), RGB(254, 253, 252));
    InvertRect(canvas.DC(), &r);
    EXPECT_EQ(canvas.Pixels(), before);
}

TEST(Brush, HatchesAreAlignedToTheBrushOrigin)
{
    // Two fills of neighbouring rectangles join into one seamless pattern.
    PixelCanvas joined(16, 8), whole(16, 8);
    const HBRUSH brush = CreateHatchBrush(HS_BDIAGONAL, 0);
    // The split at column 5 is not a multiple of the eight-pixel hatch period, so a pattern
    // restarted at each rectangle's left edge would show a seam.
    const TRect left{0, 0, 5, 8}, right{5, 0, 16, 8}, all{0, 0, 16, 8};
    FillRect(joined.DC(), &left, brush);
    FillRect(joined.DC(), &right, brush);
    FillRect(whole.DC(), &all, brush);
    EXPECT_EQ(joined.Rows(), whole.Rows());
    // The window origin does not move the pattern: it is tied to device pixels.
    PixelCanvas shifted(16, 8);
    // Logical (3, 2) now maps to device (0, 0), so the rectangle {3, 2, 19, 10} covers the same
    // 16x8 device pixels as before and has to show the same pattern.
    SetWindowOrgEx(shifted.DC(), 3, 2, nullptr);
    const TRect logical{3, 2, 19, 10};
    FillRect(shifted.DC(), &logical, brush);
    EXPECT_EQ(shifted.Rows(), whole.Rows());
    // The brush origin does.
    PixelCanvas moved(8, 8);
    // This hatch has a line pixel at the tile's corner (0, 0), so moving the brush origin by one
    // column brings that pixel to (1, 0).
    SetBrushOrgEx(moved.DC(), 1, 0, nullptr);
    const TRect small{0, 0, 8, 8};
    FillRect(moved.DC(), &small, brush);
    EXPECT_EQ(moved.Color(1, 0), 0u);
    DeleteObject(brush);
}

TEST(Brush, HatchGapsFollowTheBackgroundMode)
{
    struct Case
    {
        int Hatch;
        std::string Picture;
    };
    // The pictures show the first three rows of the 8x8 tile. In row y the forward diagonal is at
    // column y and the backward one at (8 - y) % 8, hence columns 0, 7 and 6. The diagonal cross
    // is the two together.
    const Case cases[] = {
        {HS_HORIZONTAL, Rows({"########", "wwwwwwww", "wwwwwwww"})},
        {HS_VERTICAL, Rows({"#wwwwwww", "#wwwwwww", "#wwwwwww"})},
        {HS_FDIAGONAL, Rows({"#wwwwwww", "w#wwwwww", "ww#wwwww"})},
        {HS_BDIAGONAL, Rows({"#wwwwwww", "wwwwwww#", "wwwwww#w"})},
        {HS_CROSS, Rows({"########", "#wwwwwww", "#wwwwwww"})},
        {HS_DIAGCROSS, Rows({"#wwwwwww", "w#wwwww#", "ww#www#w"})},
    };
    const std::map<COLORREF, char> legend{{0x000000, '#'}, {0x00FF00, 'w'}, {0x808080, 'm'}};
    for (const Case& c : cases) {
        // The canvas colour differs from both the hatch and the background colour, so a gap left
        // alone can be told from a gap that was painted.
        PixelCanvas canvas(8, 3, 0x808080);
        const HBRUSH brush = CreateHatchBrush(c.Hatch, 0);
        const TRect r{0, 0, 8, 3};
        SetBkColor(canvas.DC(), 0x00FF00);
        FillRect(canvas.DC(), &r, brush);
        EXPECT_EQ(canvas.Rows(legend), c.Picture) << "hatch " << c.Hatch;
        canvas.Fill(0x808080);
        SetBkMode(canvas.DC(), TRANSPARENT);
        FillRect(canvas.DC(), &r, brush);
        std::string transparent = c.Picture;
        // In transparent mode the lines stay and the gaps show the canvas, so the expected picture
        // is the opaque one with 'w' turned into 'm'.
        for (char& ch : transparent)
            ch = ch == 'w' ? 'm' : ch;
        EXPECT_EQ(canvas.Rows(legend), transparent) << "hatch " << c.Hatch;
        DeleteObject(brush);
    }
}

TEST(Brush, MonochromePatternTakesTextAndBackgroundColours)
{
    // A 2x2 checker (rows padded to 16 bits): 1 bits at top-left and bottom-right.
    const unsigned char bits[] = {0x80, 0x00, 0x40, 0x00};
    const HBITMAP bitmap = CreateBitmap(2, 2, 1, 1, bits);
    ASSERT_NE(bitmap, nullptr);
    const HBRUSH brush = CreatePatternBrush(bitmap);
    ASSERT_NE(brush, nullptr);
    DeleteObject(bitmap);  // the brush keeps its own copy
    PixelCanvas canvas(4, 2);
    SetTextColor(canvas.DC(), 0x0000FF);  // for 0 bits
    SetBkColor(canvas.DC(), 0x00FF00);    // for 1 bits
    const TRect r{0, 0, 4, 2};
    // The first row has bits 1, 0, which become green and red. The two-pixel tile then repeats
    // across four columns, giving "grgr".
    FillRect(canvas.DC(), &r, brush);
    EXPECT_EQ(canvas.Rows(), Rows({"grgr",
                                   "rgrg"}));
    LOGBRUSH log;
    EXPECT_EQ(GetObject(brush, sizeof(log), &log), static_cast<int>(sizeof(log)));
    EXPECT_EQ(log.lbStyle, BS_PATTERN);
    DeleteObject(brush);
    // The 12-byte record of 32-bit callers.
    const HBRUSH hatch = CreateHatchBrush(HS_CROSS, 0x123456);
    // The fourth word is a guard: it must keep its value, which shows that no more than the 12
    // requested bytes were written.
    std::uint32_t small[4] = {0, 0, 0, 0xDEADBEEF};
    EXPECT_EQ(GetObject(hatch, 12, small), 12);
    EXPECT_EQ(small[0], BS_HATCHED);
    EXPECT_EQ(small[1], 0x123456u);
    EXPECT_EQ(small[2], static_cast<std::uint32_t>(HS_CROSS));
    EXPECT_EQ(small[3], 0xDEADBEEFu);
    // Eleven bytes cannot hold the whole record, so the call reports 0 bytes.
    EXPECT_EQ(GetObject(hatch, 11, small), 0);
    DeleteObject(hatch);
}

TEST(RegionPainting, FillFrameInvertInLogicalCoordinates)
{
    PixelCanvas canvas(7, 5);
    const HRGN region = CreateRectRgn(0, 0, 5, 4);
    const HRGN notch = CreateRectRgn(3, 2, 5, 4);
    // Cutting the notch from the lower right corner leaves an L shape: two rows of five pixels
    // above two rows of three.
    CombineRgn(region, region, notch, RGN_DIFF);
    const HBRUSH black = CreateSolidBrush(0);
    SetViewportOrgEx(canvas.DC(), 1, 1, nullptr);
    // The viewport origin shifts the region by (1, 1) on the canvas. A pixel belongs to the frame
    // when a neighbour beside, above or below it is outside the region. Region pixel (3, 1)
    // qualifies because the notch lies below it, while (2, 1) touches the notch just diagonally
    // and stays inside.
    ASSERT_TRUE(FrameRgn(canvas.DC(), region, black, 1, 1));
    EXPECT_EQ(canvas.Rows(), Rows({".......",
                                   ".#####.",
                                   ".#..##.",
                                   ".#.#...",
                                   ".###..."}));
    // Inverting the same region turns the black frame white and leaves black just the three pixels
    // that the frame had not covered.
    ASSERT_TRUE(InvertRgn(canvas.DC(), region));
    EXPECT_EQ(canvas.Rows(), Rows({".......",
                                   ".......",
                                   "..##...",
                                   "..#....",
                                   "......."}));
    ASSERT_TRUE(FillRgn(canvas.DC(), region, black));
    EXPECT_EQ(canvas.Color(1, 1), 0u);
    // PaintRgn takes the selected brush.
    Selected red(canvas.DC(), CreateSolidBrush(0x0000FF));
    // The notch starts at region pixel (3, 2), which is canvas pixel (4, 3). Canvas pixel (3, 3)
    // belongs to the L shape beside it and must keep the black of the previous fill.
    ASSERT_TRUE(PaintRgn(canvas.DC(), notch));
    EXPECT_EQ(canvas.Color(4, 3), 0x0000FFu);
    EXPECT_EQ(canvas.Color(3, 3), 0u);
    EXPECT_FALSE(FillRgn(canvas.DC(), nullptr, black));
    DeleteObject(region);
    DeleteObject(notch);
    DeleteObject(black);
}

TEST(Pixels, SetAndGetAreExactAndHonourTheClip)
{
    PixelCanvas canvas(4, 4);
    EXPECT_EQ(SetPixel(canvas.DC(), 1, 2, RGB(12, 34, 56)), RGB(12, 34, 56));
    EXPECT_EQ(GetPixel(canvas.DC(), 1, 2), RGB(12, 34, 56));
    EXPECT_EQ(canvas.Color(1, 2), RGB(12, 34, 56));
    // Palette-relative colours are plain RGB.
    SetPixel(canvas.DC(), 0, 0, 0x02000000 | RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(canvas.DC(), 0, 0), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(canvas.DC(), 4, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.DC(), -1, 0), CLR_INVALID);
    // Columns 0 and 1 leave the clip, so the pixel written earlier can no longer be read through
    // the DC. The check on (1, 1) reads the canvas directly to show that the refused SetPixel
    // painted nothing.
    ExcludeClipRect(canvas.DC(), 0, 0, 2, 4);
    EXPECT_EQ(GetPixel(canvas.DC(), 1, 2), CLR_INVALID);
    EXPECT_EQ(SetPixel(canvas.DC(), 1, 1, 0), CLR_INVALID);
    EXPECT_EQ(canvas.Color(1, 1), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
}

TEST(Drawing, MemoryDCDrawsOnItsBitmap)
{
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 3);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    const TRect all{0, 0, 4, 3};
    // The bitmap is painted white first, so the expected picture does not depend on what a new
    // bitmap contains.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    Rectangle(dc, 1, 0, 4, 3);
    // The bitmap is taken out of the DC before it is read and deleted.
    SelectObject(dc, old);
    EXPECT_EQ(PixelRowsOfBitmap(bitmap), Rows({".###",
                                               ".#.#",
                                               ".###"}));
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST(Drawing, EachCallPairsBeginAndEndDraw)
{
    PixelCanvas canvas(4, 4);
    const TRect r{0, 0, 2, 2};
    Rectangle(canvas.DC(), 0, 0, 3, 3);
    FillRect(canvas.DC(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    GetPixel(canvas.DC(), 0, 0);
    EXPECT_EQ(canvas.OpenDraws(), 0);
    // Rectangle both fills and outlines but counts as one change, so with FillRect the total is
    // two.
    EXPECT_EQ(canvas.ChangeCount(), 2);  // GetPixel changes nothing
}

TEST(Ellipse, DashedPenRunsRoundTheCurve)
{
    PixelCanvas solid(21, 21), dotted(21, 21);
    SelectObject(solid.DC(), GetStockObject(NULL_BRUSH));
    SelectObject(dotted.DC(), GetStockObject(NULL_BRUSH));
    Ellipse(solid.DC(), 0, 0, 21, 21);
    Selected pen(dotted.DC(), CreatePen(PS_DOT, 1, 0));
    SetBkMode(dotted.DC(), TRANSPARENT);
    Ellipse(dotted.DC(), 0, 0, 21, 21);
    // The dots lie on the solid outline and cover about half of it, in runs of three.
    int solidCount = 0, dottedCount = 0;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x) {
            solidCount += solid.Color(x, y) == 0;
            dottedCount += dotted.Color(x, y) == 0;
            if (dotted.Color(x, y) == 0) {
                EXPECT_EQ(solid.Color(x, y), 0u) << x << "," << y;
            }
        }
    // Three on and three off should cover about half the outline. The limits leave room for an
    // incomplete last run: for an outline of 60 pixels the count must lie strictly between 24 and
    // 39.
    EXPECT_GT(dottedCount, solidCount * 2 / 5);
    EXPECT_LT(dottedCount, solidCount * 3 / 5 + 3);
    // The pattern starts at angle 0: the rightmost pixel of the middle row is a dot.
    EXPECT_EQ(dotted.Color(20, 10), 0u);
}

TEST(Drawing, ExtremeCoordinatesAndWidthsStayBounded)
{
    PixelCanvas canvas(8, 8);
    const int big = 2147483647;
    // Mapping subtracts the window origin, so logical big becomes 2 * 2147483647 = 4294967294,
    // which does not fit in a signed 32-bit integer.
    SetWindowOrgEx(canvas.DC(), -big, -big, nullptr);  // every point lands far outside
    Rectangle(canvas.DC(), big, big, -big, -big);
    SetWindowOrgEx(canvas.DC(), 0, 0, nullptr);
    Selected pen(canvas.DC(), CreatePen(PS_SOLID, big, 0x0000FF));
    Ellipse(canvas.DC(), -big, -big, big, big);
    RoundRect(canvas.DC(), -big, -big, big, big, big, big);
    Pie(canvas.DC(), -big, -big, big, big, big, 0, 0, -big);
    MoveToEx(canvas.DC(), -big, 3, nullptr);
    // The line runs along row 3, yet with this pen it must cover all eight rows, so the picture
    // below does not depend on what the earlier shapes left behind.
    LineTo(canvas.DC(), big, 3);
    // The widest pen covers the whole canvas; nothing hung or overflowed on the way.
    const char* red = "rrrrrrrr";
    EXPECT_EQ(canvas.Rows(), Rows({red, red, red, red, red, red, red, red}));
    // A polygon far larger than the canvas fills it with the (white) brush.
    const TPoint points[] = {{-big, -big}, {big, 0}, {0, big}};
    // The canvas is red at this point, so white at (4, 4), which lies inside the triangle, proves
    // that the fill happened. The edges span up to 2 * big, again more than 32-bit differences can
    // hold.
    Polygon(canvas.DC(), points, 3);
    EXPECT_EQ(canvas.Color(4, 4), 0xFFFFFFu);
}
