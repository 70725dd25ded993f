/*
 * Checks the Office 2003 style painter by drawing single elements into small bitmaps and reading
 * the pixels back. Expected colours are taken from the shared Office 2003 colour set or from the
 * painter's own scheme colours, so most pictures describe which role a pixel plays instead of a
 * fixed RGB value. Where the painter should behave like another one, or treat two states alike,
 * both results are drawn and compared whole.
 */
#include "controls/foundation/painter_office11.h"

#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/painter_standard.h"
#include "controls/foundation/radio_images.h"
#include "tests/controls/foundation/foundation_test_support.h"

using Rows = std::vector<std::string>;

namespace {
class Office11PainterTest : public FoundationDrawingTest
{
protected:
    // The lookup is made by class, and the downcast is valid only because the class asked for is
    // the one cast to.
    TcxOffice11LookAndFeelPainter* Painter()
    {
        return static_cast<TcxOffice11LookAndFeelPainter*>(PainterOf(ClassOf<TcxOffice11LookAndFeelPainter>()));
    }
    // Turns system colour constants into the RGB values that a bitmap gives back; without it an
    // expected clBtnText would not match its own pixel.
    static TColor Rgb(TColor color) { return TColor(ColorToRGB(color)); }
};
} // namespace

TEST_F(Office11PainterTest, ButtonBordersAndFacesFollowTheState)
{
    struct Case
    {
        TcxButtonState State;
        TColor Frame, Face;
    };
    // The caption is empty in the drawing below, so the centre pixel shows the face and not text.
    // The corner and the right edge stand for the frame.
    const Case cases[] = {
        {cxbsNormal, clBtnText, Office11Color(0)},
        {cxbsHot, Office11Color(41), TColor(RGB(136, 147, 177))},
        {cxbsPressed, Office11Color(41), TColor(RGB(183, 191, 212))},
        {cxbsDisabled, Office11Color(52), clBtnFace},
        {cxbsDefault, clWindowFrame, Office11Color(0)},
    };
    for (const Case& c : cases) {
        CanvasBitmap target(8, 8);
        Painter()->DrawButton(target.Canvas.get(), {0, 0, 8, 8}, "", c.State);
        EXPECT_EQ(target.At(0, 0), Rgb(c.Frame)) << c.State;
        EXPECT_EQ(target.At(7, 4), Rgb(c.Frame)) << c.State;
        EXPECT_EQ(target.At(4, 4), Rgb(c.Face)) << c.State;
    }
    // The default button's frame is two pixels thick.
    CanvasBitmap target(8, 8);
    // The loop cannot tell a one-pixel frame from a two-pixel one, so (1, 1) is looked at
    // separately. The border size reported to layout code has to agree with it.
    Painter()->DrawButton(target.Canvas.get(), {0, 0, 8, 8}, "", cxbsDefault);
    EXPECT_EQ(target.At(1, 1), Rgb(clWindowFrame));
    EXPECT_EQ(Painter()->GetButtonBorderSize(cxbsDefault), 2);
}

TEST_F(Office11PainterTest, ButtonTextIsHighlightTextWhenPressedOutsideAScheme)
{
    // Without a colour scheme the pressed text is the system highlight text. The other two states
    // use colours from the set.
    EXPECT_EQ(Painter()->GetButtonTextColor(cxbsPressed), clHighlightText);
    EXPECT_EQ(Painter()->GetButtonTextColor(cxbsNormal), Office11Color(51));
    EXPECT_EQ(Painter()->GetButtonTextColor(cxbsDisabled), Office11Color(52));
}

TEST_F(Office11PainterTest, HeaderBorderRoundsItsCornersTowardNeighbours)
{
    struct Case
    {
        TcxNeighbors Neighbors;
        Rows Expected;
    };
    // With no neighbours the right corners are softened with mixed pixels, x at the top and y at
    // the bottom. With neighbours on both sides the mixed pixels q move to the left and right
    // edges, one row above the dark line, and the corners are square.
    const Case cases[] = {
        {{}, {"mmmmmx", "w....l", "w....l", "w....l", "d....y", "llllll"}},
        {{nLeft, nRight}, {"mmmmmm", "m....m", "w....l", "q....q", "d....d", "llllll"}},
    };
    TcxOffice11LookAndFeelPainter* p = Painter();
    const TColor mid = p->GetSchemeMidColor(), dark = p->GetSchemeDarkColor(), line = p->GetSchemeLineColor();
    // The keys are colours, so two roles sharing one colour would fall together into a single
    // entry and the picture could not tell them apart. The size check below guards against that.
    const std::map<TColor, char> legend = {
        {clRed, '.'},
        {Rgb(mid), 'm'},
        {Rgb(dark), 'd'},
        {Rgb(line), 'l'},
        {Rgb(p->GetSchemeLightLineColor()), 'w'},
        {Rgb(MixColors(mid, line, 50)), 'x'},
        {Rgb(MixColors(dark, line, 50)), 'y'},
        {Rgb(MixColors(mid, dark, 25)), 'q'},
    };
    ASSERT_EQ(legend.size(), 8u) << "the scheme colours must differ for this picture";
    for (const Case& c : cases) {
        CanvasBitmap target(6, 6, clRed);
        p->DrawHeaderBorder(target.Canvas.get(), {0, 0, 6, 6}, c.Neighbors, cxBordersAll);
        EXPECT_EQ(target.Rows(legend), c.Expected);
    }
}

TEST_F(Office11PainterTest, HeaderContentEndsInAGradientAndHotHeadersInAStrip)
{
    TcxOffice11LookAndFeelPainter* p = Painter();
    // Ten rows leave the upper part in the middle colour and let the gradient reach the dark
    // colour in the last row.
    CanvasBitmap normal(4, 10);
    p->DrawHeaderContent(normal.Canvas.get(), {0, 0, 4, 10}, {0, 0, 4, 10}, cxbsNormal, {}, "", nullptr, clDefault,
                         clRed, {}, false);
    EXPECT_EQ(normal.At(1, 0), Rgb(p->GetSchemeMidColor()));  // the background colour given is not used
    EXPECT_EQ(normal.At(1, 9), Rgb(p->GetSchemeDarkColor()));
    // The header rectangle starts at x = 1 and ends at y = 8 inside a larger red canvas, leaving
    // room for the part of the strip that falls outside it.
    CanvasBitmap hot(4, 10, clRed);
    p->DrawHeaderContent(hot.Canvas.get(), {1, 0, 4, 8}, {1, 0, 4, 8}, cxbsHot, {}, "", nullptr, clDefault, clRed, {},
                         false);
    EXPECT_EQ(hot.At(2, 2), Rgb(Office11Color(2)));
    EXPECT_EQ(hot.At(0, 6), Rgb(Office11Color(42)));  // the strip reaches one pixel left and below
    EXPECT_EQ(hot.At(2, 8), Rgb(Office11Color(43)));
    CanvasBitmap footer(4, 10);
    p->DrawHeaderContent(footer.Canvas.get(), {0, 0, 4, 10}, {0, 0, 4, 10}, cxbsNormal, {}, "", nullptr, clDefault,
                         clRed, {}, /*footerCell=*/true);
    // A footer cell has no gradient at its end, so the last row keeps the colour that the normal
    // header has at its top.
    EXPECT_EQ(footer.At(1, 9), Rgb(p->GetSchemeMidColor()));
}

TEST_F(Office11PainterTest, ExpandButtonCornersBlendIntoTheBackground)
{
    // 11 by 11 is the size the expand button glyphs have, so the pixel positions below hold for
    // both states.
    for (bool expanded : {false, true}) {
        CanvasBitmap target(11, 11, clRed);
        Painter()->DrawExpandButton(target.Canvas.get(), {0, 0, 11, 11}, expanded);
        // A quarter of the frame colour and three quarters of the background, which makes the
        // corner look rounded on whatever lies behind it.
        EXPECT_EQ(target.At(0, 0), MixColors(Office11ExpandButtonColor(0), clRed, 25));
        for (TPoint corner : {TPoint{10, 10}, TPoint{0, 10}, TPoint{10, 0}})
            EXPECT_EQ(target.At(corner.X, corner.Y), MixColors(Office11ExpandButtonColor(1), clRed, 25));
        EXPECT_EQ(target.At(5, 0), Office11ExpandButtonColor(0));  // the frame
        EXPECT_EQ(target.At(5, 5), Office11ExpandButtonColor(1));  // the sign's middle
        // (5, 3) lies above the centre, on the vertical bar. A collapsed button shows a plus and
        // has it; an expanded one shows a minus and does not.
        EXPECT_EQ(target.At(5, 3) == Office11ExpandButtonColor(1), !expanded) << "plus has a vertical bar";
    }
}

TEST_F(Office11PainterTest, ScrollBarPartsAreTheStandardOnesWithoutAScrollBarTheme)
{
    for (TcxScrollBarPart part : {sbpLineUp, sbpThumbnail, sbpPageDown})
        for (TcxButtonState state : {cxbsNormal, cxbsPressed, cxbsDisabled}) {
            // Both painters draw the same part and state into bitmaps of equal size, so the
            // comparison covers the whole picture without spelling it out.
            CanvasBitmap office(17, 20), standard(17, 20);
            Painter()->DrawScrollBarPart(office.Canvas.get(), false, {0, 0, 17, 20}, part, state);
            PainterOf(ClassOf<TcxStandardLookAndFeelPainter>())
                ->DrawScrollBarPart(standard.Canvas.get(), false, {0, 0, 17, 20}, part, state);
            EXPECT_EQ(office.Rows(), standard.Rows()) << part << " " << state;
        }
}

TEST_F(Office11PainterTest, SizeGripIsTheDottedStaircase)
{
    CanvasBitmap target(12, 12, clRed);
    Painter()->PaintSizeGrip(target.Canvas.get(), {0, 0, 12, 12}, clBtnFace);
    // The canvas starts red, so a face-coloured corner shows that the background was filled before
    // the dots were drawn.
    EXPECT_EQ(target.At(0, 0), Rgb(clBtnFace));
    // These three pixels run diagonally through the bottom right dot: two dark ones, then the
    // light square showing one pixel beyond them.
    EXPECT_EQ(target.At(8, 9), Rgb(Office11Color(18)));
    EXPECT_EQ(target.At(9, 10), Rgb(Office11Color(18)));
    EXPECT_EQ(target.At(10, 11), Rgb(Office11Color(19)));
}

TEST_F(Office11PainterTest, DropDownButtonFramesInTheSchemeLine)
{
    CanvasBitmap target(9, 8);
    Painter()->DrawDropDownButton(target.Canvas.get(), {0, 0, 9, 8}, cxbsNormal, false);
    // Three roles are enough for the picture: a frame one pixel thick, the face, and an arrow of
    // three pixels over one.
    const std::map<TColor, char> legend = {{Rgb(Painter()->GetSchemeLineColor()), 'l'},
                                           {Rgb(Office11Color(0)), 'f'},
                                           {Rgb(Office11Color(51)), '#'}};
    EXPECT_EQ(target.Rows(legend), Rows({"lllllllll",
                                         "lfffffffl",
                                         "lfffffffl",
                                         "lff###ffl",
                                         "lfff#fffl",
                                         "lfffffffl",
                                         "lfffffffl",
                                         "lllllllll"}));
}

TEST_F(Office11PainterTest, DefaultRadioStateDrawsTheNormalImage)
{
    // The default state belongs to push buttons and has no radio picture of its own, so for these
    // four kinds it has to share the index of the normal state, checked or not.
    for (TcxLookAndFeelKind kind : {lfFlat, lfStandard, lfUltraFlat, lfOffice11})
        for (bool checked : {false, true})
            EXPECT_EQ(RadioButtonImageIndex(kind, cxbsDefault, checked, false, false),
                      RadioButtonImageIndex(kind, cxbsNormal, checked, false, false));
    EXPECT_EQ(RadioButtonImageIndex(lfFlat, cxbsDefault, false, false, false), 0);
    const TSize size = Painter()->RadioImageSize();
    // Sized from the painter's own image, so the comparison below takes in the whole radio button.
    CanvasBitmap byDefault(size.cx, size.cy), normal(size.cx, size.cy);
    Painter()->DrawRadioButton(byDefault.Canvas.get(), 0, 0, cxbsDefault, true, false, clWhite);
    Painter()->DrawRadioButton(normal.Canvas.get(), 0, 0, cxbsNormal, true, false, clWhite);
    EXPECT_EQ(byDefault.Rows(), normal.Rows());
}

TEST_F(Office11PainterTest, CheckInteriorTakesTheButtonColourWhenActive)
{
    // The normal interior is the window colour, and only the hot state takes its colour from the
    // set here.
    EXPECT_EQ(Painter()->CheckBoxInteriorColor(cxbsNormal), clWindow);
    EXPECT_EQ(Painter()->CheckBoxInteriorColor(cxbsHot), Office11Color(44));
    EXPECT_EQ(Painter()->GetPainterStyle(), lfsOffice11);
    // Mapping the painter's style back to a kind has to lead to lfOffice11, the kind this painter
    // stands for.
    EXPECT_EQ(PainterStyleToKind(Painter()->GetPainterStyle()), lfOffice11);
}
