/*
 * Checks the page control's painters and the colour, glyph and region routines beneath them, by
 * returned values and by pixels read back. Small drawings go to a GlyphSurface, and Mask turns one
 * colour of its bitmap into text that can be compared. Whole controls come from MakePages and are
 * painted by Snapshot, after which pixels are compared with system or scheme colours. Some tests
 * need a drawing on a bitmap of their own: they lock the control's canvas, set the bitmap's
 * handle, draw, clear the handle and unlock, in that order. NavigatorTest supplies controls whose
 * navigator buttons show.
 */
#include "controls/foundation/canvas.h"
#include "controls/foundation/palette_notifier.h"
#include "controls/pagecontrol/painters_factory.h"
#include "controls/pagecontrol/painters/standard_painter.h"
#include "platform/gdi/region.h"
#include "tests/controls/foundation/fake_theme.h"
#include "tests/controls/pagecontrol/painters/painters_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{

// A bitmap of w x h in white, with a canvas wrapper, for drawing glyphs on.
struct GlyphSurface
{
    GlyphSurface(int w, int h, TColor background = clWhite) : Canvas(Bitmap.GetCanvas())
    {
        Bitmap.SetPixelFormat(pf24bit);
        Bitmap.SetSize(w, h);
        Canvas.FillRectColor({0, 0, w, h}, background);
    }
    // Declared ahead of Canvas: members are built in this order, and Canvas is made from the
    // bitmap's canvas. They go in reverse, so the wrapper is gone before the bitmap.
    TBitmap Bitmap;
    TcxCanvas Canvas;
};

// A '#' stands for a pixel of the ink colour and a '.' for any other, with a newline after each
// row. Both sides pass through ColorToRGB, so a system colour such as clBtnShadow can be the ink.
// A drawing in two colours takes two calls, one per ink.
std::string Mask(TBitmap* bitmap, TColor ink)
{
    std::string text;
    for (int y = 0; y < bitmap->GetHeight(); ++y) {
        for (int x = 0; x < bitmap->GetWidth(); ++x)
            text += ColorToRGB(bitmap->GetCanvas()->GetPixels(x, y)) == ColorToRGB(ink) ? '#' : '.';
        text += '\n';
    }
    return text;
}

}  // namespace

// Reference values from python3's colorsys.rgb_to_hsv, scaled to degrees and percent.
TEST(PainterColours, ColorToHSBMatchesTheColorsysTable)
{
    struct Case
    {
        int R, G, B;
        double H, S, V;
    };
    // The row 212, 208, 200 works out as follows: the spread is 12, so saturation is 12 / 212 or
    // 5.66 percent, brightness is 212 / 255 or 83.14 percent, and hue is 60 * (208 - 200) / 12 =
    // 40. Greys have no hue and are listed with 0.
    static constexpr Case kCases[] = {
        {0, 0, 0, 0.000000000000, 0.000000000000, 0.000000000000},
        {255, 255, 255, 0.000000000000, 0.000000000000, 100.000000000000},
        {255, 0, 0, 0.000000000000, 100.000000000000, 100.000000000000},
        {0, 255, 0, 120.000000000000, 100.000000000000, 100.000000000000},
        {0, 0, 255, 240.000000000000, 100.000000000000, 100.000000000000},
        {255, 255, 0, 60.000000000000, 100.000000000000, 100.000000000000},
        {0, 255, 255, 180.000000000000, 100.000000000000, 100.000000000000},
        {255, 0, 255, 300.000000000000, 100.000000000000, 100.000000000000},
        {128, 128, 128, 0.000000000000, 0.000000000000, 50.196078431373},
        {212, 208, 200, 40.000000000000, 5.660377358491, 83.137254901961},
        {10, 36, 106, 223.750000000000, 90.566037735849, 41.568627450980},
        {255, 244, 204, 47.058823529412, 20.000000000000, 100.000000000000},
        {165, 77, 202, 282.240000000000, 61.881188118812, 79.215686274510},
        {24, 37, 48, 207.500000000000, 50.000000000000, 18.823529411765},
        {187, 29, 109, 329.620253164557, 84.491978609626, 73.333333333333},
        {19, 44, 222, 232.610837438424, 91.441441441441, 87.058823529412},
        {214, 35, 123, 330.502793296089, 83.644859813084, 83.921568627451},
        {46, 217, 30, 114.866310160428, 86.175115207373, 85.098039215686},
        {63, 114, 31, 96.867469879518, 72.807017543860, 44.705882352941},
        {203, 25, 113, 330.337078651685, 87.684729064039, 79.607843137255},
        {23, 68, 148, 218.400000000000, 84.459459459459, 58.039215686275},
        {214, 73, 60, 5.064935064935, 71.962616822430, 83.921568627451},
        {157, 92, 52, 22.857142857143, 66.878980891720, 61.568627450980},
        {96, 190, 49, 100.000000000000, 74.210526315789, 74.509803921569},
    };
    for (const Case& c : kCases) {
        const TColor color = TColor(RGB(c.R, c.G, c.B));
        double h, s, v;
        ColorToHSB(color, h, s, v);
        EXPECT_NEAR(h, c.H, 1e-9) << c.R << "," << c.G << "," << c.B;
        EXPECT_NEAR(s, c.S, 1e-9) << c.R << "," << c.G << "," << c.B;
        EXPECT_NEAR(v, c.V, 1e-9) << c.R << "," << c.G << "," << c.B;
        // And back: the conversion is exact up to rounding of each channel.
        EXPECT_EQ(ColorToRGB(HSBToColor(h, s, v)), ColorToRGB(color)) << c.R << "," << c.G << "," << c.B;
    }
    // Brighter by 85 % caps at full brightness and keeps the hue.
    double h, s, v;
    ColorToHSB(ChangeBrightness(TColor(RGB(100, 50, 25)), 85), h, s, v);
    // Brightness starts at 100 / 255, or 39.2 percent, and 1.85 times that is 72.5. The red
    // channel becomes 185, a whole number, so the tolerance can be this small.
    EXPECT_NEAR(v, std::min(100.0, 100.0 * 100 / 255 * 1.85), 1e-6);
    // Green and blue come to 92.5 and 46.25 and must be rounded, which shifts the hue a little
    // from 60 * 25 / 75 = 20, so a full degree is allowed.
    EXPECT_NEAR(h, 20.0, 1.0);
}

TEST(PainterGlyphs, TrianglesAndCrossesHaveTheirSizes)
{
    struct Case
    {
        TcxPCGlyphDirection Direction;
        // Size is the number of steps from tip to base, and the base is 2 * Size - 1 pixels long:
        // 9 for a size of 5, 7 for 4. W and H swap roles between the sideways and the upright
        // triangles.
        int Size, W, H;
        const char* Expected;
    };
    static const Case kCases[] = {
        {gdLeft, 5, 5, 9, "....#\n...##\n..###\n.####\n#####\n.####\n..###\n...##\n....#\n"},
        {gdRight, 5, 5, 9, "#....\n##...\n###..\n####.\n#####\n####.\n###..\n##...\n#....\n"},
        {gdUp, 5, 9, 5, "....#....\n...###...\n..#####..\n.#######.\n#########\n"},
        {gdDown, 4, 7, 4, "#######\n.#####.\n..###..\n...#...\n"},
    };
    for (const Case& c : kCases) {
        // A margin of one pixel on each side, with the glyph at {1, 1}, makes a pixel drawn
        // outside the expected box show up in the mask.
        GlyphSurface surface(c.W + 2, c.H + 2);
        DrawTriangleGlyph(&surface.Canvas, {1, 1}, c.Direction, c.Size, clBlack, clBlack);
        std::string expected;
        const std::string border(std::size_t(c.W + 2), '.');
        expected += border + "\n";
        // Each row is put between two dots, so "#...." becomes ".#.....". The rows all end in a
        // newline, which stops the inner loop, and the step past the last one lands on the closing
        // zero.
        for (const char* row = c.Expected; *row != 0;) {
            const char* end = row;
            while (*end != '\n')
                ++end;
            expected += "." + std::string(row, end) + ".\n";
            row = end + 1;
        }
        expected += border + "\n";
        EXPECT_EQ(Mask(&surface.Bitmap, clBlack), expected) << int(c.Direction);
    }

    GlyphSurface cross(9, 9);
    DrawCloseGlyph(&cross.Canvas, {0, 0}, clBlack, false, false);
    EXPECT_EQ(Mask(&cross.Bitmap, clBlack), "##.....##\n###...###\n.###.###.\n..#####..\n...###...\n"
                                            "..#####..\n.###.###.\n###...###\n##.....##\n");
    GlyphSurface small(8, 7);
    DrawCloseGlyph(&small.Canvas, {0, 0}, clBlack, true, false);
    EXPECT_EQ(Mask(&small.Bitmap, clBlack),
              "##....##\n.##..##.\n..####..\n...##...\n..####..\n.##..##.\n##....##\n");
    // With both flags set the result is the 8 x 7 cross with rows and columns swapped.
    GlyphSurface tall(7, 8);
    DrawCloseGlyph(&tall.Canvas, {0, 0}, clBlack, true, true);
    EXPECT_EQ(Mask(&tall.Bitmap, clBlack),
              "#.....#\n##...##\n.##.##.\n..###..\n..###..\n.##.##.\n##...##\n#.....#\n");
}

// A page control of the style whose arrows show, for the navigator tests.
class NavigatorTest : public PainterTest
{
protected:
    // Six captions do not fit into this width, so the back and forward arrows appear; the two
    // options add the dialog and close buttons, which makes four.
    TcxPageControl* ScrolledPages(int style, TcxTabPosition position = tpTop)
    {
        TcxPageControl* pages = MakePages(style, position,
                                          {"Рубрикатор"_cp, "Карта"_cp, "О справочнике"_cp, "Найденное"_cp,
                                           "Избранное"_cp, "История поиска"_cp},
                                          {10, 10, 200, 120});
        pages->SetOptions(pages->GetOptions() + TcxPCOptions{pcoGoDialog, pcoCloseButton});
        return pages;
    }
    TcxPCStandardPainter* Painter(TcxPageControl* pages)
    {
        return dynamic_cast<TcxPCStandardPainter*>(pages->GetPainter());
    }
};

TEST_F(NavigatorTest, ButtonsLineUpInTheirOrderWithTheStyleSizes)
{
    struct Case
    {
        int Style;
        TcxPCNavigatorPosition Position;
        std::vector<TcxPCNavigatorButton> Order;
        std::vector<int> Lengths;
        int Height;
    };
    // Close stays at the outer end: last in a right-hand row, first in a left-hand one. The whole
    // order turns round with it, and so do the lengths, as 12, 20, 20, 20 against 20, 20, 20, 12
    // for style 1 shows.
    const Case kCases[] = {
        {1, npRightTop, {nbGoDialog, nbBack, nbForward, nbClose}, {12, 20, 20, 20}, 20},
        {1, npLeftTop, {nbClose, nbBack, nbForward, nbGoDialog}, {20, 20, 20, 12}, 20},
        {5, npRightTop, {nbGoDialog, nbBack, nbForward, nbClose}, {13, 13, 13, 13}, 13},
        {6, npRightTop, {nbGoDialog, nbBack, nbForward, nbClose}, {11, 15, 15, 14}, 15},
        {7, npRightTop, {nbGoDialog, nbBack, nbForward, nbClose}, {10, 18, 18, 18}, 18},
        {8, npLeftTop, {nbClose, nbBack, nbForward, nbGoDialog}, {14, 15, 15, 11}, 15},
    };
    for (const Case& c : kCases) {
        TcxPageControl* pages = ScrolledPages(c.Style);
        pages->SetNavigatorPosition(c.Position);
        const TcxPCNavigatorButtonPositions& buttons = Painter(pages)->NavigatorButtons();
        ASSERT_EQ(buttons.size(), c.Order.size()) << c.Style;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i].Kind, c.Order[i]) << c.Style << " " << i;
            EXPECT_EQ(buttons[i].Bounds.Width(), c.Lengths[i]) << c.Style << " " << i;
            EXPECT_EQ(buttons[i].Bounds.Height(), c.Height) << c.Style << " " << i;
            // Right is exclusive, so equality means that two buttons touch; a gap is allowed, an
            // overlap is not.
            if (i > 0) {
                EXPECT_GE(buttons[i].Bounds.Left, buttons[i - 1].Bounds.Right) << c.Style << " " << i;
            }
        }
        delete pages;
    }
}

TEST_F(NavigatorTest, SideRowsStackTheButtonsFromTheBottom)
{
    TcxPageControl* pages = ScrolledPages(1, tpLeft);
    pages->SetBounds(10, 10, 200, 150);
    pages->SetNavigatorPosition(npRightBottom);
    const TcxPCNavigatorButtonPositions& buttons = Painter(pages)->NavigatorButtons();
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_EQ(buttons[0].Kind, nbGoDialog);
    EXPECT_EQ(buttons[3].Kind, nbClose);
    // 150 is the height given to SetBounds, so the last button of the stack ends flush with the
    // control's lower edge.
    EXPECT_EQ(buttons[3].Bounds.Bottom, 150);
    for (const auto& button : buttons)
        EXPECT_EQ(button.Bounds.Width(), 20);
    EXPECT_EQ(Painter(pages)->NavigatorRegion().Width(), 20);
}

TEST_F(NavigatorTest, PressedGlyphsMoveAndDisabledOnesAreEmbossed)
{
    TcxPageControl* pages = ScrolledPages(1);
    TcxPCStandardPainter* painter = Painter(pages);
    TPoint normal, pressed;
    painter->GetNavigatorGlyphOffset(nbForward, normal);
    painter->GetNavigatorGlyphOffset(nbGoDialog, pressed);
    const TPoint goNormal = pressed;
    // A pressed button is what a held mouse button makes.
    ShowForm();
    const TRect forward = painter->NavigatorButtonBounds(nbForward);
    // Three pixels in from the corner lies inside the button. The button stays down until the
    // WM_LBUTTONUP below, and the pressed offset is read in between.
    SendMessage(pages->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam({forward.Left + 3, forward.Top + 3}));
    ASSERT_EQ(pages->GetButtonState(nbForward), nbsPressed);
    painter->GetNavigatorGlyphOffset(nbForward, pressed);
    EXPECT_EQ(pressed.X, normal.X + 1);
    EXPECT_EQ(pressed.Y, normal.Y + 1);
    SendMessage(pages->GetHandle(), WM_LBUTTONUP, 0, PointToLParam({forward.Left + 3, forward.Top + 3}));
    EXPECT_EQ(goNormal.Y, 8);

    // Disabled: highlight one pixel right and down, the shadow glyph over it.
    GlyphSurface surface(8, 12, clBtnFace);
    TcxPCNavigatorGlyphColors colors;
    colors.Enabled = false;
    TCanvas* canvas = pages->GetCanvas();
    canvas->Lock();
    // DrawNavigatorGlyph draws on the control's canvas, so the bitmap's handle is lent to it for
    // the one call and taken back before the unlock.
    canvas->SetHandle(surface.Bitmap.GetCanvas()->GetHandle());
    painter->DrawNavigatorGlyph(nbBack, {1, 1}, colors);
    canvas->SetHandle(nullptr);
    canvas->Unlock();
    // The shadow glyph is whole: a left triangle of size 5 from {1, 1}, in columns 1 to 5 and rows
    // 1 to 9.
    EXPECT_EQ(Mask(&surface.Bitmap, clBtnShadow),
              "........\n.....#..\n....##..\n...###..\n..####..\n.#####..\n..####..\n...###..\n....##..\n"
              ".....#..\n........\n........\n");
    // The highlight lies at columns 2 to 6 and rows 2 to 10, but the shadow drawn after it covers
    // its columns 2 to 5, so column 6 is what remains. On a white ground this mask would also
    // match the background wherever clBtnHighlight is white.
    EXPECT_EQ(Mask(&surface.Bitmap, clBtnHighlight),
              "........\n........\n......#.\n......#.\n......#.\n......#.\n......#.\n......#.\n......#.\n"
              "......#.\n......#.\n........\n");
}

TEST_F(NavigatorTest, HotGlyphTakesTheSystemHotLightColour)
{
    // The system reports version 6.1: it has a hot-light colour, and hot glyphs use it.
    ASSERT_TRUE(SystemHasHotLightColor());
    for (const int style : {1, 7}) {
        TcxPageControl* pages = ScrolledPages(style);
        EXPECT_EQ(Painter(pages)->GetNavigatorGlyphColor(nbsHot), clHotLight) << style;
        EXPECT_EQ(Painter(pages)->GetNavigatorGlyphColor(nbsNormal), clBtnText) << style;
        delete pages;
    }
}

TEST(PainterRoutines, FrameSidesDrawInOrderAndMoveInwards)
{
    GlyphSurface surface(6, 5);
    TRect r{0, 0, 6, 5};
    // A side takes one pixel off the rectangle before the next is drawn, so the order settles the
    // corners. Left goes first and gets the full height of 5, top then runs over columns 1 to 5,
    // right over rows 1 to 4 and bottom over columns 1 to 4.
    DrawFrameSides(&surface.Canvas, r, {{fsLeft, clRed}, {fsTop, clBlue}, {fsRight, clRed}, {fsBottom, clBlue}}, false);
    EXPECT_EQ(r, (TRect{1, 1, 5, 4}));
    EXPECT_EQ(Mask(&surface.Bitmap, clRed), "#.....\n#....#\n#....#\n#....#\n#....#\n");
    EXPECT_EQ(Mask(&surface.Bitmap, clBlue), ".#####\n......\n......\n......\n.####.\n");
}

TEST(PainterRoutines, ShapeRegionsMoveTheirEdgesByPosition)
{
    // A square walked clockwise: left side up, top rightwards, right side down, bottom leftwards.
    const TPoints square{{0, 10}, {0, 0}, {10, 0}, {10, 10}};
    const TLinePositions positions{0, 2, 4, 6};
    // The outer form moves the right and bottom edges out by one: 11 x 11.
    std::unique_ptr<TcxRegion> outer = CreateShapeRegion(square, positions, false);
    TRect box;
    GetRgnBox(outer->GetHandle(), &box);
    EXPECT_EQ(box, (TRect{0, 0, 11, 11}));
    // The inner form moves the left and top edges in by one.
    std::unique_ptr<TcxRegion> inner = CreateShapeRegion(square, positions, true);
    GetRgnBox(inner->GetHandle(), &box);
    // The box's right and bottom are exclusive: this form covers pixels 1 to 9 and the outer one 0
    // to 10, so the outer less the inner is an outline one pixel wide.
    EXPECT_EQ(box, (TRect{1, 1, 10, 10}));
    EXPECT_TRUE(IsLinePositionIn(4, positions));
    EXPECT_FALSE(IsLinePositionIn(3, positions));
}

TEST_F(PainterTest, StylesRegisterInTableOrderAndFollowTheLookAndFeel)
{
    ASSERT_EQ(TcxPCPaintersFactory::Count(), 9);
    // Table index and style number differ: there is no 4 in the table, so index 3 is style 5 and
    // index 8 is style 10.
    const int ids[] = {1, 2, 3, 5, 6, 7, 8, 9, 10};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(PainterClassInfo(TcxPCPaintersFactory::PainterClass(i))->GetStyleID(), ids[i]);
    struct Case
    {
        TcxLookAndFeelKind Kind;
        int Style;
    };
    for (const Case c : {Case{lfFlat, 7}, Case{lfStandard, 1}, Case{lfUltraFlat, 6}, Case{lfOffice11, 8}}) {
        TcxPageControl* pages = MakePages(0, tpTop, {"A"});
        pages->GetLookAndFeel()->SetKind(c.Kind);
        // With style 0 the look and feel picks the painter. The painter reports the style that was
        // picked, while the control's own style stays 0.
        EXPECT_EQ(pages->GetPainter()->GetStyleID(), c.Style) << int(c.Kind);
        EXPECT_EQ(pages->GetStyle(), 0);
        delete pages;
    }
    // Nesting: only the last matching call unregisters.
    RegisterTabPainters();
    UnregisterTabPainters();
    EXPECT_EQ(TcxPCPaintersFactory::Count(), 9);
}

TEST_F(PainterTest, FlatRowsFollowTheTabHeightRule)
{
    for (const int style : {5, 6, 8}) {
        TcxPageControl* pages = MakePages(style, tpTop, {"A", "B"});
        pages->GetFont()->SetHeight(-7);
        pages->SetTabHeight(20);
        // The computed height falls short by 3 at 20 and by 4 at 30, so the deduction is not a
        // fixed one, and the three styles share it.
        EXPECT_EQ(pages->GetTabs()->ComputedTabHeight, 17) << style;
        pages->SetTabHeight(30);
        EXPECT_EQ(pages->GetTabs()->ComputedTabHeight, 26) << style;
        delete pages;
    }
}

TEST_F(PainterTest, OfficeColoursFollowTheClassicFormulas)
{
    struct Case
    {
        TColor Actual;
        TColor Expected;
    };
    const Case kCases[] = {
        {Office11BarLightColor(), MixColors(clBtnFace, clWindow, 22)},
        {Office11BarDarkColor(), MixColors(clBtnFace, clWindow, 96)},
        {Office11SeparatorDarkColor(), MixColors(clBtnShadow, clWindow, 70)},
        {Office11SeparatorLightColor(), clWhite},
        {Office11SelectionBorderColor(), clHighlight},
        {Office11HotLightColor(), GetNearestDisplayColor(MixSystemColors(-2, 30, 72))},
        {Office11HotDarkColor(), GetNearestDisplayColor(MixSystemColors(-2, 30, 72))},
        {Office11PressedLightColor(), GetNearestDisplayColor(MixSystemColors(14, 44, 40))},
        {Office11PressedDarkColor(), GetNearestDisplayColor(MixSystemColors(14, 44, 40))},
        {Office11TextColor(), clBtnText},
        {Office11DisabledTextColor(), clGrayText},
    };
    // The formulas hold for the classic scheme; under another one the comparison below would mean
    // nothing.
    ASSERT_EQ(GetOffice11Scheme(), schemeClassic);
    for (std::size_t i = 0; i < std::size(kCases); ++i)
        EXPECT_EQ(ColorToRGB(kCases[i].Actual), ColorToRGB(kCases[i].Expected)) << i;
}

TEST_F(PainterTest, TabsOutlineTurnsWithTheSideAndTheMainTabJoinsThePage)
{
    struct Probe
    {
        // Offsets from the tab's rectangle: the x from Left (or Right when FromRight), the y from
        // Top (or Bottom when FromBottom).
        bool FromRight;
        // Right and Bottom are exclusive, so -1 from them is the tab's last column or row. With
        // FromRight and DX -1, FromBottom false and DY 2, the probe is at x = Right - 1, y = Top +
        // 2.
        int DX;
        bool FromBottom;
        int DY;
        TColor Color;
    };
    struct Case
    {
        TcxTabPosition Position;
        std::vector<Probe> Probes;
    };
    // The light does not turn with the tabs: left and top edges have clBtnHighlight outside and
    // cl3DLight within, right and bottom ones cl3DDkShadow outside and clBtnShadow within. For
    // every position the probes cover the three edges away from the page.
    const Case kCases[] = {
        {tpTop, {{false, 0, false, 2, clBtnHighlight}, {false, 1, false, 2, cl3DLight}, {true, -1, false, 2, cl3DDkShadow},
                 {true, -2, false, 2, clBtnShadow}, {false, 2, false, 0, clBtnHighlight}}},
        {tpBottom, {{false, 0, false, 0, clBtnHighlight}, {false, 1, false, 0, cl3DLight}, {true, -1, false, 0, cl3DDkShadow},
                    {false, 2, true, -1, cl3DDkShadow}, {false, 2, true, -2, clBtnShadow}}},
        {tpLeft, {{false, 0, false, 2, clBtnHighlight}, {false, 2, false, 0, clBtnHighlight}, {false, 2, false, 1, cl3DLight},
                  {true, -1, true, -1, cl3DDkShadow}, {true, -1, true, -2, clBtnShadow}}},
        {tpRight, {{false, 0, false, 0, clBtnHighlight}, {false, 0, false, 1, cl3DLight}, {true, -1, false, 2, cl3DDkShadow},
                   {true, -2, false, 2, clBtnShadow}, {false, 0, true, -1, cl3DDkShadow}}},
    };
    for (const Case& c : kCases) {
        TcxPageControl* pages =
            MakePages(1, c.Position, {"Рубрикатор"_cp, "Карта"_cp, "Справка"_cp}, {10, 10, 330, 420});
        ASSERT_TRUE(pages->GetTabs()->GetTab(2)->IsShown()) << int(c.Position);
        std::unique_ptr<TBitmap> shot = Snapshot(pages);
        // The third tab is neither the main one nor its neighbour, which the larger main tab covers
        // in part: its outline is the plain table.
        const TRect r = pages->GetTabs()->GetTab(2)->TabRect();
        for (const Probe& p : c.Probes) {
            const int x = (p.FromRight ? r.Right : r.Left) + p.DX, y = (p.FromBottom ? r.Bottom : r.Top) + p.DY;
            EXPECT_EQ(PixelAt(shot.get(), x, y), Rgb(p.Color)) << int(c.Position) << " at " << x << "," << y;
        }
        // The main tab touches the control's edge: the join starts with highlight at 0.
        const TRect main = pages->GetTabs()->GetTab(0)->TabRect();
        if (c.Position == tpTop) {
            ASSERT_EQ(main.Left, 0);
            EXPECT_EQ(PixelAt(shot.get(), 0, main.Bottom), Rgb(clBtnHighlight));
            EXPECT_EQ(PixelAt(shot.get(), 1, main.Bottom), Rgb(cl3DLight));
            // main.Bottom is the first row below the tab. Past the two edge pixels it is plain
            // face colour, sampled at 5 and at the tab's last column, so no line parts the tab
            // from the page.
            EXPECT_EQ(PixelAt(shot.get(), 5, main.Bottom), Rgb(clBtnFace));
            EXPECT_EQ(PixelAt(shot.get(), main.Right - 1, main.Bottom), Rgb(clBtnFace));
        }
        delete pages;
    }
}

TEST_F(PainterTest, OfficeSeparatorsOfBottomTabsRunFromThreeBelowTheTopToOnePastTheBottom)
{
    TcxPageControl* pages = MakePages(8, tpBottom, {"Рубрикатор"_cp, "Карта"_cp, "Справка"_cp, "Найденное"_cp});
    // The last page is made active so that tabs 1 and 2, with the separator between them, are both
    // plain ones.
    pages->SetActivePageIndex(3);
    std::unique_ptr<TBitmap> shot = Snapshot(pages);
    const TRect tab = pages->GetTabs()->GetTab(1)->TabRect();
    const COLORREF dark = Rgb(Office11SeparatorDarkColor()), light = Rgb(Office11SeparatorLightColor());
    EXPECT_NE(PixelAt(shot.get(), tab.Right, tab.Top + 2), dark);
    EXPECT_EQ(PixelAt(shot.get(), tab.Right, tab.Top + 3), dark);
    EXPECT_EQ(PixelAt(shot.get(), tab.Right, tab.Bottom - 1), dark);
    // The light line is the dark one moved one pixel right and down: it is sampled at Top + 4 and
    // Bottom, where the dark one is sampled at Top + 3 and Bottom - 1.
    EXPECT_EQ(PixelAt(shot.get(), tab.Right + 1, tab.Top + 4), light);
    EXPECT_EQ(PixelAt(shot.get(), tab.Right + 1, tab.Bottom), light);
    // The row border lies along the page side of the row: the line above the tabs.
    EXPECT_EQ(PixelAt(shot.get(), (tab.Left + tab.Right) / 2, tab.Top - 1), Rgb(Office11SelectionBorderColor()));
}

namespace
{

// The Office 2003 painter that counts the captions it draws over the fill under them, or, with
// overFills false, draws every caption on a background of its own.
class CaptionPathPainter : public TcxPCOffice11Painter
{
public:
    CaptionPathPainter(TcxCustomTabControl* control, bool overFills)
        : TcxPCOffice11Painter(control), FOverFills(overFills)
    {
    }
    // With FOverFills false the base is not asked and the answer is false, which sends the caption
    // down the path with its own background.
    bool RowFillLiesUnderCaption(int visibleIndex) override
    {
        return Count(FOverFills && TcxPCOffice11Painter::RowFillLiesUnderCaption(visibleIndex));
    }
    bool BodyFillLiesUnderCaption(int visibleIndex) override
    {
        return Count(FOverFills && TcxPCOffice11Painter::BodyFillLiesUnderCaption(visibleIndex));
    }
    int OverFills = 0;

private:
    // Adds one for a true answer and hands the answer back unchanged, so counting has no effect on
    // the painting.
    bool Count(bool overFill)
    {
        OverFills += overFill;
        return overFill;
    }
    bool FOverFills;
};

// One paint of the painter into a bitmap of the control's size.
std::vector<COLORREF> PaintedPixels(TcxPageControl* pages, TcxPCStandardPainter* painter)
{
    painter->CalculateNavigatorButtons(pages->GetShownButtons());
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetSize(pages->GetWidth(), pages->GetHeight());
    TCanvas* canvas = pages->GetCanvas();
    canvas->Lock();
    canvas->SetHandle(bitmap.GetCanvas()->GetHandle());
    pages->GetCxCanvas()->PushClipRegion();
    painter->Paint();
    pages->GetCxCanvas()->PopClipRegion();
    canvas->SetHandle(nullptr);
    canvas->Unlock();
    std::vector<COLORREF> pixels;
    for (int y = 0; y < pages->GetHeight(); ++y)
        for (int x = 0; x < pages->GetWidth(); ++x)
            pixels.push_back(ColorToRGB(bitmap.GetCanvas()->GetPixels(x, y)));
    return pixels;
}

}  // namespace

// A caption drawn over the row's or the main tab's fill gives the pixels it had on a background
// of its own: the fill under it must be the very gradient (or mix) that background was.
TEST_F(PainterTest, OfficeCaptionsOverTheirFillsLookAsOnTheirOwnBackgrounds)
{
    struct Case
    {
        TcxTabPosition Position;
        bool Gradient;
        int Hot;
    };
    // The hot tabs, 2 and 3, differ from the active page 1, so a hot caption is drawn apart from
    // the main one; with -1 no hot tab is set. The last case drops pcoGradient to cover the plain
    // mix.
    for (const Case& c : {Case{tpTop, true, 2}, Case{tpBottom, true, -1}, Case{tpTop, false, 3}}) {
        TcxPageControl* pages = MakePages(8, c.Position,
                                          {"Рубрикатор"_cp, "Карта"_cp, "О справочнике"_cp, "Найденное"_cp,
                                           "Избранное"_cp},
                                          {10, 10, 300, 120});
        pages->SetActivePageIndex(1);
        pages->SetHotTrack(true);
        if (!c.Gradient)
            pages->SetOptions(pages->GetOptions() - TcxPCOptions{pcoGradient});
        if (c.Hot != -1)
            pages->GetTabs()->SetHotTab(c.Hot);
        // Both painters work on the same control in the same state, so the caption path is the one
        // thing that differs between the two results.
        CaptionPathPainter overFills(pages, true), ownBackgrounds(pages, false);
        const std::vector<COLORREF> over = PaintedPixels(pages, &overFills);
        // At least two captions must have gone over a fill; if none had, both results would come
        // from the same path and match without proving anything.
        EXPECT_GT(overFills.OverFills, 1) << c.Position;
        EXPECT_TRUE(over == PaintedPixels(pages, &ownBackgrounds)) << c.Position << " gradient " << c.Gradient;
        delete pages;
    }
}

TEST_F(PainterTest, FramesOfTheFlatAndOfficeStyles)
{
    // Office 2003: a frame of the border colour round the page, one pixel out, on all sides.
    TcxPageControl* office = MakePages(8, tpTop, {"Рубрикатор"_cp, "Карта"_cp});
    office->SetShowFrame(true);
    std::unique_ptr<TBitmap> shot = Snapshot(office);
    const TRect page = office->GetDisplayRect();
    const COLORREF border = Rgb(Office11SelectionBorderColor());
    // The rectangle's right and bottom are exclusive, so Left - 1, Top - 1, Right and Bottom are
    // the first pixels outside the page, where the frame lies. Sampling at the middles keeps clear
    // of the corners.
    const int midX = (page.Left + page.Right) / 2, midY = (page.Top + page.Bottom) / 2;
    EXPECT_EQ(PixelAt(shot.get(), page.Left - 1, midY), border);
    EXPECT_EQ(PixelAt(shot.get(), page.Right, midY), border);
    EXPECT_EQ(PixelAt(shot.get(), midX, page.Bottom), border);
    EXPECT_EQ(PixelAt(shot.get(), midX, page.Top - 1), border);
    // ExtraFlat: highlight on the left, shadow on the right and bottom, the tabs side open.
    TcxPageControl* flat = MakePages(5, tpTop, {"Рубрикатор"_cp, "Карта"_cp});
    flat->SetShowFrame(true);
    shot = Snapshot(flat);
    const TRect frame = flat->GetPageFrameRect();
    const int y = (frame.Top + frame.Bottom) / 2, x = (frame.Left + frame.Right) / 2;
    EXPECT_EQ(PixelAt(shot.get(), frame.Left, y), Rgb(clBtnHighlight));
    EXPECT_EQ(PixelAt(shot.get(), frame.Right - 1, y), Rgb(clBtnShadow));
    EXPECT_EQ(PixelAt(shot.get(), x, frame.Bottom - 1), Rgb(clBtnShadow));
    EXPECT_EQ(PixelAt(shot.get(), x, frame.Top), Rgb(flat->GetPainter()->GetTabColor(flat->GetMainVisibleIndex())));
}

TEST_F(PainterTest, OfficeClosesAFramelessPageWithRowsOnBothSides)
{
    TcxPageControl* pages = MakePages(8, tpTop,
                                      {"Рубрикатор"_cp, "Карта"_cp, "О справочнике"_cp, "Найденное"_cp, "Избранное"_cp,
                                       "История поиска"_cp},
                                      {10, 10, 200, 200});
    pages->SetMultiLine(true);
    pages->SetScrollOpposite(true);
    pages->SetActivePageIndex(0);
    // Rows must exist on the far side too, that is, more rows in all than near ones, or there
    // would be nothing for the line to close off.
    ASSERT_GT(pages->GetRowCount(), pages->GetNearRowCount());
    auto* painter = dynamic_cast<TcxPCOffice11Painter*>(pages->GetPainter());
    ASSERT_TRUE(painter->HasFarSideLine());
    std::unique_ptr<TBitmap> shot = Snapshot(pages);
    const TRect page = pages->GetDisplayRect();
    EXPECT_EQ(PixelAt(shot.get(), (page.Left + page.Right) / 2, page.Bottom), Rgb(Office11SelectionBorderColor()));
    pages->SetShowFrame(true);
    EXPECT_FALSE(painter->HasFarSideLine());
}

TEST_F(PainterTest, FaceLightAndOneNoteColoursFollowTheSchemeThroughThePaletteListener)
{
    const COLORREF face = ColorToRGB(clBtnFace);
    // Adds 20 to a channel and stops at 255: 212 becomes 232, while 240 becomes 255.
    const auto lighter = [](int channel) { return std::min(255, channel + 20); };
    EXPECT_EQ(ColorToRGB(FaceLightColor()),
              RGB(lighter(GetRValue(face)), lighter(GetGValue(face)), lighter(GetBValue(face))));
    EXPECT_EQ(ColorToRGB(OneNoteSchemeColor(2)), RGB(10, 36, 106));
    FakeTheme::Reset(u"NormalColor");
    FakeTheme::Install();
    // The notification has to come after the theme has changed; sent before Install, it would find
    // the old scheme still in place.
    NotifySystemPaletteChanged();
    EXPECT_EQ(ColorToRGB(OneNoteSchemeColor(2)), RGB(0, 0, 128));
    EXPECT_EQ(ColorToRGB(OneNoteSchemeColor(3)), RGB(117, 166, 241));
    FakeTheme::Remove();
    NotifySystemPaletteChanged();
    EXPECT_EQ(ColorToRGB(OneNoteSchemeColor(2)), RGB(10, 36, 106));
}

TEST_F(PainterTest, APageControlTakesTheFocusOnlyOnTheActivePagesTab)
{
    TcxPageControl* pages = MakePages(8, tpTop, {"Рубрикатор"_cp, "Карта"_cp});
    ShowForm();
    // Presses and releases the button 5 pixels inside the tab, then lets posted messages run, so
    // that page and focus are settled before they are read.
    const auto click = [&](int visibleIndex) {
        const TRect r = pages->GetTabs()->GetVisibleTab(visibleIndex)->ShownRect();
        SendMessage(pages->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam({r.Left + 5, r.Top + 5}));
        SendMessage(pages->GetHandle(), WM_LBUTTONUP, 0, PointToLParam({r.Left + 5, r.Top + 5}));
        test_driver::PumpUntilIdle();
    };
    click(1);
    EXPECT_EQ(pages->GetActivePageIndex(), 1);
    // The first click finds another page active, so it just changes the page. The second falls on
    // the tab that is active by then, and that one gives the control the focus.
    EXPECT_FALSE(pages->Focused());
    click(1);
    EXPECT_TRUE(pages->Focused());
}

TEST_F(NavigatorTest, TheGoDialogOpensAtTheCornerAwayFromTheEdge)
{
    struct Case
    {
        TcxTabPosition Position;
        TcxPCNavigatorPosition Navigator;
        bool FromRight, Above;
    };
    // Top rows open downwards and bottom rows upwards, with the side taken from the navigator. In
    // the tpRight case the dialog is lined up on the right though the navigator position is a left
    // one, which makes it extend inwards from the control's edge.
    const Case kCases[] = {{tpTop, npRightTop, true, false},   {tpTop, npLeftTop, false, false},
                           {tpBottom, npLeftBottom, false, true}, {tpBottom, npRightBottom, true, true},
                           {tpLeft, npLeftBottom, false, true},   {tpRight, npLeftTop, true, false}};
    for (const Case& c : kCases) {
        TcxPageControl* pages = ScrolledPages(1, c.Position);
        pages->SetBounds(10, 10, 200, 150);
        pages->SetNavigatorPosition(c.Navigator);
        const TRect button = Painter(pages)->NavigatorButtonBounds(nbGoDialog);
        ASSERT_FALSE(IsRectEmpty(button));
        TPoint at;
        Painter(pages)->GetGoDialogPosition({100, 60}, at);
        // The dialog is 100 wide and 60 high, so right edges meet when it starts at Right - 100,
        // and it ends on the button's top when it starts at Top - 60.
        EXPECT_EQ(at.X, c.FromRight ? button.Right - 100 : button.Left) << int(c.Position) << int(c.Navigator);
        EXPECT_EQ(at.Y, c.Above ? button.Top - 60 : button.Bottom) << int(c.Position) << int(c.Navigator);
        delete pages;
    }
}

// A repaint keeps the tabs' rectangles and colours only while it runs: after the main tab, a
// tab's colour and a highlight change, the next one shows what a control made that way shows.
TEST_F(PainterTest, ARepaintAfterTheTabsChangeShowsWhatAControlMadeSoShows)
{
    // The tabs' colours and main tab; the font, in which captions measured before are kept.
    const std::vector<std::function<void(TcxPageControl*)>> changes = {
        [](TcxPageControl* pages) {
            pages->GetTabs()->GetTab(2)->SetColor(TColor(0xC0F0FF));
            pages->GetTabs()->GetTab(1)->SetHighlighted(true);
            pages->SetActivePageIndex(3);
        },
        [](TcxPageControl* pages) { pages->GetFont()->SetSize(pages->GetFont()->GetSize() + 3); },
    };
    for (const int style : {8, 5, 1})
        for (std::size_t i = 0; i < changes.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "style " << style << ", change " << i);
            const std::initializer_list<AnsiString> captions{"Рубрикатор"_cp, "Карта"_cp, "Справка"_cp,
                                                             "Найденное"_cp};
            TcxPageControl* changed = MakePages(style, tpTop, captions);
            changed->SetActivePageIndex(0);
            // The picture is thrown away; the paint is what counts. It fills whatever the control
            // keeps between paints, so that the next one has the chance to show something stale.
            Snapshot(changed);
            changes[i](changed);
            const std::unique_ptr<TBitmap> after = Snapshot(changed);
            // This control must have the size MakePages gives by default, because the two pictures
            // are compared at equal coordinates.
            TcxPageControl* made = MakePages(style, tpTop, captions, {10, 160, 330, 300});
            made->SetActivePageIndex(0);
            // Here the change comes before the first paint, so no earlier picture's state can be
            // left over.
            changes[i](made);
            const std::unique_ptr<TBitmap> expected = Snapshot(made);
            int differing = 0;
            for (int y = 0; y < changed->GetHeight(); ++y)
                for (int x = 0; x < changed->GetWidth(); ++x)
                    differing += PixelAt(after.get(), x, y) != PixelAt(expected.get(), x, y);
            EXPECT_EQ(differing, 0);
            delete changed;
            delete made;
        }
}
