/*
 * Tests the Office 2003 colour set together with the drawing routines built on it. The colours
 * follow the active theme: a fake theme is installed under a colour name, UpdateOffice11Colors
 * recomputes the set, and without a known name the classic mixes of system colours apply. Brushes
 * and glyphs exist only while at least one reference is held, so tests that need them call
 * AddOffice11ColorsRef first. The drawing tests paint into small bitmaps and compare pixels,
 * either one by one or as rows of characters with one letter per colour.
 */
#include "controls/foundation/office2003_colors.h"

#include "controls/foundation/visual_styles.h"
#include "platform/gdi/gdi_handles.h"
#include "platform/gdi/system_colors.h"
#include "tests/controls/foundation/fake_theme.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <set>

using Rows = std::vector<std::string>;

namespace {
// References and the installed theme are global state. Teardown drains any references the test
// still holds, then removes the theme, and only then lets the base fixture go.
class Office11Test : public FoundationDrawingTest
{
protected:
    void TearDown() override
    {
        while (Office11ColorsRefCount() > 0)
            RemoveOffice11ColorsRef();
        FakeTheme::Remove();
        FoundationDrawingTest::TearDown();
    }
    // The theme must be in place before the update, because the update is what reads the colour
    // name and rebuilds the set.
    void UseLuna(const char16_t* color)
    {
        FakeTheme::Reset(color);
        FakeTheme::Install();
        UpdateOffice11Colors();
    }
    void DropTheme()
    {
        FakeTheme::Remove();
        UpdateOffice11Colors();
    }
};

// Counts different colours, not runs. For a gradient that moves steadily from one colour to
// another the two are the same, so the result is the number of bands.
int DistinctColorsAlongRow(CanvasBitmap& target, int y)
{
    std::set<TColor> colors;
    for (int x = 0; x < target.Bitmap.GetWidth(); ++x)
        colors.insert(target.At(x, y));
    return int(colors.size());
}
} // namespace

TEST_F(Office11Test, SchemeColoursComeFromTheTableOfTheActiveScheme)
{
    struct Case
    {
        const char16_t* ColorName;
        TOffice11Scheme Scheme;
        COLORREF Colour2, Colour3, Colour41;
        int TwoStagePercent;
    };
    // The three columns of colours differ from scheme to scheme, so a set left over from the
    // previous row would be caught.
    const Case cases[] = {
        {u"NormalColor", schemeBlue, RGB(221, 236, 254), RGB(129, 169, 226), RGB(0, 0, 128), 41},
        {u"HomeStead", schemeOlive, RGB(244, 247, 222), RGB(183, 198, 145), RGB(63, 93, 56), 125},
        {u"Metallic", schemeSilver, RGB(243, 244, 250), RGB(153, 151, 181), RGB(75, 75, 111), 40},
    };
    AddOffice11ColorsRef();
    for (const Case& c : cases) {
        UseLuna(c.ColorName);
        EXPECT_EQ(GetOffice11Scheme(), c.Scheme);
        EXPECT_TRUE(IsOffice11SchemeColors());
        EXPECT_EQ(COLORREF(Office11Color(2)), c.Colour2);
        EXPECT_EQ(COLORREF(Office11Color(3)), c.Colour3);
        EXPECT_EQ(COLORREF(Office11Color(41)), c.Colour41);
        EXPECT_EQ(Office11TwoStagePercent(), c.TwoStagePercent);
    }
    // Derived and tail colours of the blue scheme.
    UseLuna(u"NormalColor");
    EXPECT_EQ(COLORREF(Office11Color(26)), RGB(221, 236, 254));   // colour 2 again
    EXPECT_EQ(COLORREF(Office11Color(62)), RGB(253, 238, 201));
    EXPECT_EQ(COLORREF(Office11Color(77)), RGB(89, 135, 214));     // colour 74 = column 46
    EXPECT_EQ(COLORREF(Office11Color(15)), RGB(62, 109, 185));     // half colour 7, half colour 11
    // An unknown colour name, and then no visual styles at all, give the classic colours.
    UseLuna(u"Emerald");
    EXPECT_EQ(GetOffice11Scheme(), schemeClassic);
    DropTheme();
    EXPECT_FALSE(IsOffice11SchemeColors());
    // With a face of (212, 208, 200), red is 255 - 0.22 * 43 = 245.5, which gives 246; green and
    // blue come to 245 and 243 the same way.
    EXPECT_EQ(COLORREF(Office11Color(2)), RGB(246, 245, 243));  // 22% of the face over white
}

TEST_F(Office11Test, ClassicColoursMixTheSystemColours)
{
    AddOffice11ColorsRef();
    // Compared without conversion: colour 0 is the system colour constant itself, not its RGB
    // value.
    EXPECT_EQ(Office11Color(0), clBtnFace);
    EXPECT_EQ(COLORREF(Office11Color(48)), RGB(136, 147, 177));
    // Colours 44 and 45 are colour 48, though it comes later in the set.
    EXPECT_EQ(Office11Color(44), Office11Color(48));
    EXPECT_EQ(Office11Color(45), Office11Color(48));
    EXPECT_EQ(COLORREF(Office11Color(66)), RGB(233, 231, 227));  // the light face shade
}

TEST_F(Office11Test, SystemMixOfABlackOrWhiteFaceIsTheHighlight)
{
    for (COLORREF face : {RGB(0, 0, 0), RGB(255, 255, 255)}) {
        const int index = COLOR_BTNFACE;
        // This changes the system colour for the whole process, so the reset below is needed
        // before the ordinary face can be expected again.
        SetSysColors(1, &index, &face);
        EXPECT_EQ(MixSystemColors(10, 20, 30), clHighlight);
    }
    ResetSysColors();
    // With 100 percent of the first colour and none of the others, the result is the plain button
    // face.
    EXPECT_EQ(COLORREF(MixSystemColors(100, 0, 0)), RGB(212, 208, 200));
    EXPECT_EQ(COLORREF(MixSystemColors(-100, 0, 0)), RGB(0, 0, 0));  // negative percentages clamp
}

TEST_F(Office11Test, ColourRoutinesWorkPerChannel)
{
    // The percentage is the share of the first colour. For red that is 200 * 25% + 0 * 75% = 50,
    // and for blue 0 * 25% + 200 * 75% = 150.
    EXPECT_EQ(COLORREF(MixColors(RGB(200, 100, 0), RGB(0, 100, 200), 25)), RGB(50, 100, 150));
    EXPECT_EQ(COLORREF(ScaleColor(RGB(100, 5, 255), 50)), RGB(50, 2, 128));  // 2.5 to even, 127.5 to 128
    // Half of each channel plus half of 255: 0 gives 127.5, 100 gives 177.5 and 200 gives 227.5,
    // rounded here to 128, 178 and 228.
    EXPECT_EQ(COLORREF(BlendColorWithWhite(RGB(0, 100, 200), 50)), RGB(128, 178, 228));
}

// Painters mix colours per pixel: a mix that kept the screen DC it asked would grow the handle
// tables without end while the leak checker, which sees them still reachable, stays quiet.
TEST_F(Office11Test, MixingColoursLeavesNoHandleBehind)
{
    const std::size_t before = LiveGdiHandleCount();
    for (int i = 0; i < 1000; ++i) {
        // i % 101 runs through the percentages 0 to 100, both ends included, so a shortcut for the
        // pure colours is exercised as well.
        MixColors(RGB(200, 100, 0), RGB(0, 100, 200), i % 101);
        GetNearestDisplayColor(TColor(RGB(i % 256, 0, 0)));
    }
    EXPECT_EQ(LiveGdiHandleCount(), before);
}

TEST_F(Office11Test, GradientBandsAreAtMost256)
{
    struct Case
    {
        int Width, Bands;
    };
    // A width below 256 gets one band per pixel and a larger one stops at 256. At 1000 pixels a
    // band is therefore about four pixels wide.
    for (const Case& c : {Case{1000, 256}, Case{10, 10}, Case{300, 256}}) {
        CanvasBitmap target(c.Width, 1);
        FillGradientRect(target.DC(), {0, 0, c.Width, 1}, RGB(0, 0, 0), RGB(255, 255, 255), true);
        EXPECT_EQ(DistinctColorsAlongRow(target, 0), c.Bands) << c.Width;
        EXPECT_EQ(COLORREF(target.At(0, 0)), RGB(0, 0, 0));
        EXPECT_EQ(COLORREF(target.At(c.Width - 1, 0)), RGB(255, 255, 255));
        // Painting and GetGradientColorAt have to cut the width into the same bands, or a colour
        // asked for at a position would not match the pixel on screen there.
        for (int x : {0, c.Width / 3, c.Width / 2, c.Width - 1})
            EXPECT_EQ(target.At(x, 0), GetGradientColorAt({0, 0, c.Width, 1}, x, RGB(0, 0, 0), RGB(255, 255, 255), true))
                << c.Width << " at " << x;
    }
}

TEST_F(Office11Test, ShortGradientsPaintTheirFirstColour)
{
    // Each call has a row of its own, so one picture shows all four results. The third rectangle
    // has equal top and bottom and must leave its row untouched.
    CanvasBitmap target(3, 4);
    FillGradientRect(target.DC(), {0, 0, 3, 1}, clRed, clBlue, /*horizontal=*/false);   // one pixel high
    FillTwoStageGradientRect(target.DC(), {0, 1, 3, 2}, clRed, clBlue, false);
    FillTwoStageGradientRect(target.DC(), {0, 2, 3, 2}, clRed, clBlue, false);           // nothing to fill
    FillTwoStageGradientRect(target.DC(), {0, 3, 1, 4}, clLime, clBlue, true);
    EXPECT_EQ(target.Rows(), Rows({"rrr", "rrr", "...", "g.."}));
}

TEST_F(Office11Test, TwoStageGradientBendsAtTheMiddleColour)
{
    AddOffice11ColorsRef();  // classic: the middle is 75% of the way toward the second colour
    CanvasBitmap target(1, 10);
    FillTwoStageGradientRect(target.DC(), {0, 0, 1, 10}, RGB(200, 200, 200), RGB(0, 0, 0), false);
    EXPECT_EQ(COLORREF(target.At(0, 0)), RGB(200, 200, 200));
    // 125 is 37.5 percent of the way from 200 to 0. A straight gradient would be at 100 or darker
    // by this row, so the value shows the bend.
    EXPECT_EQ(COLORREF(target.At(0, 5)), RGB(125, 125, 125));  // 200 - 200 * 75 / 200
    EXPECT_EQ(COLORREF(target.At(0, 9)), RGB(0, 0, 0));
}

TEST_F(Office11Test, ArrowsAreFilledTrianglesCentredInTheirRectangle)
{
    AddOffice11ColorsRef();
    CanvasBitmap down(16, 6);
    // Size 3 gives rows of 5, 3 and 1 pixels. They take up rows 1 to 3 of the six, with the tip in
    // column 7.
    DrawOffice11ArrowInRect(down.DC(), {0, 0, 16, 6}, /*down=*/true, /*enabled=*/true, false);  // F 8, size 3
    EXPECT_EQ(down.Rows(), Rows({"................",
                                 ".....#####......",
                                 "......###.......",
                                 ".......#........",
                                 "................",
                                 "................"}));
    CanvasBitmap right(5, 9);
    // Here the size is passed in instead of being derived from the rectangle. Not pointing down
    // means pointing right, and the disabled state paints in the grey text colour.
    DrawOffice11Arrow(right.DC(), {0, 0, 5, 9}, /*down=*/false, 3, /*enabled=*/false, false);
    // The bitmap holds resolved RGB values, so the system colour has to be converted before it can
    // serve as a key.
    const std::map<TColor, char> legend = {{clWhite, '.'}, {TColor(ColorToRGB(clGrayText)), 'x'}};
    EXPECT_EQ(right.Rows(legend), Rows({".....", ".....", ".x...", ".xx..", ".xxx.", ".xx..", ".x...", ".....",
                                        "....."}));
}

TEST_F(Office11Test, DotGripCellsAreADarkSquareOverALightOne)
{
    AddOffice11ColorsRef();
    CanvasBitmap target(9, 3, clRed);
    // A cell repeats every four pixels: a dark 2 by 2 square at (1, 0), and a light one shifted by
    // one pixel right and down, which the dark one overlaps at (2, 1).
    DrawOffice11DotGrip(target.DC(), {0, 0, 9, 3}, /*vertical=*/false);  // 9 mod 4 = 1: one pixel in
    const std::map<TColor, char> legend = {
        {clRed, 'r'}, {TColor(ColorToRGB(Office11Color(18))), 'd'}, {TColor(ColorToRGB(Office11Color(19))), 'l'}};
    EXPECT_EQ(target.Rows(legend), Rows({"rddrrddrr",
                                         "rddlrddlr",
                                         "rrllrrllr"}));
}

TEST_F(Office11Test, SizeGripIsAStaircaseOfDots)
{
    AddOffice11ColorsRef();
    CanvasBitmap target(12, 12, clRed);
    DrawOffice11SizeGrip(target.DC(), {0, 0, 12, 12});
    const TColor dark = TColor(ColorToRGB(Office11Color(18)));
    // The dots are four pixels apart, three in the bottom row, two above them and one at the top,
    // all against the right edge. The positions in the second loop complete the 3 by 3 grid and
    // must stay background.
    for (TPoint dot : {TPoint{0, 9}, TPoint{4, 9}, TPoint{8, 9}, TPoint{4, 5}, TPoint{8, 5}, TPoint{8, 1}})
        EXPECT_EQ(target.At(dot.X, dot.Y), dark) << dot.X << "," << dot.Y;
    for (TPoint empty : {TPoint{0, 5}, TPoint{0, 1}, TPoint{4, 1}})
        EXPECT_EQ(target.At(empty.X, empty.Y), clRed) << empty.X << "," << empty.Y;
}

TEST_F(Office11Test, TintSpreadsTheReadsOverTheTwoSchemeColours)
{
    AddOffice11ColorsRef();
    TBitmap glyph;
    glyph.SetSize(4, 1);
    TCanvas* canvas = glyph.GetCanvas();
    canvas->SetPixels(0, 0, clFuchsia);                       // the background
    canvas->SetPixels(1, 0, TColor(RGB(100, 100, 100)));
    canvas->SetPixels(2, 0, TColor(RGB(200, 200, 200)));
    canvas->SetPixels(3, 0, clBlack);                         // black stays
    // The background and black are left out of the range. The darkest value that remains, 100,
    // becomes colour 3 and the brightest, 200, becomes colour 2. Were black counted, it would take
    // the lower end and 100 would land in between.
    TintBitmapWithSchemeColors(&glyph);
    EXPECT_EQ(canvas->GetPixels(0, 0), clFuchsia);
    EXPECT_EQ(canvas->GetPixels(1, 0), TColor(ColorToRGB(Office11Color(3))));
    EXPECT_EQ(canvas->GetPixels(2, 0), TColor(ColorToRGB(Office11Color(2))));
    EXPECT_EQ(canvas->GetPixels(3, 0), clBlack);
}

TEST_F(Office11Test, TintOfAGlyphWithOneGreyTakesTheMiddleColour)
{
    AddOffice11ColorsRef();
    TBitmap glyph;
    glyph.SetSize(2, 1);
    glyph.GetCanvas()->SetPixels(0, 0, clWhite);
    // The only grey besides the background, so lowest and highest value coincide and there is no
    // span to spread over. The even mix of the two scheme colours is used instead.
    glyph.GetCanvas()->SetPixels(1, 0, TColor(RGB(128, 128, 128)));
    TintBitmapWithSchemeColors(&glyph);
    EXPECT_EQ(glyph.GetCanvas()->GetPixels(1, 0), MixColors(Office11Color(2), Office11Color(3), 50));
}

TEST_F(Office11Test, ReferencesKeepTheBrushesAndGlyphsAlive)
{
    while (Office11ColorsRefCount() > 0)  // the painters hold one while they are started
        RemoveOffice11ColorsRef();
    EXPECT_EQ(Office11Brush(obBrushG), nullptr);
    AddOffice11ColorsRef();
    AddOffice11ColorsRef();
    // The handle is kept to show that giving up one of the two references neither frees nor
    // recreates the brush.
    HBRUSH brush = Office11Brush(obBrushG);
    EXPECT_NE(brush, nullptr);
    // An assertion and not an expectation, because the next line goes through the pointer.
    ASSERT_NE(Office11Glyph(ogExpandButtonPlus), nullptr);
    EXPECT_EQ(Office11Glyph(ogExpandButtonPlus)->GetWidth(), 11);
    RemoveOffice11ColorsRef();
    EXPECT_EQ(Office11Brush(obBrushG), brush);
    // The last reference takes the brushes and the glyphs with it, and asking for either then
    // gives null.
    RemoveOffice11ColorsRef();
    EXPECT_EQ(Office11Brush(obBrushG), nullptr);
    EXPECT_EQ(Office11Glyph(ogSubMenuExpand), nullptr);
}
