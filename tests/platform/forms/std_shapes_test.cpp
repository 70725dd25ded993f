/*
 * Checks controls that draw straight onto their parent, by reading pixels of the root window. The
 * bevel test goes through shapes and styles and looks at both line colours and a spot left alone;
 * the paint box test draws from OnPaint. A white root makes untouched pixels easy to tell from
 * drawn ones.
 */
#include "tests/platform/forms/std_controls_test_support.h"

#include "platform/forms/colors.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/forms/std_shapes.h"

namespace
{
class StdShapes : public StdControlsRootTest
{
protected:
    void SetUp() override
    {
        StdControlsRootTest::SetUp();
        FRoot->SetColor(clWhite);
    }
    COLORREF Pixel(Integer x, Integer y) { return test_driver::ReadWindowPixel(FRoot->GetHandle(), {x, y}); }
};

TEST_F(StdShapes, BevelDrawsShadowAndHighlightOnTheSidesItsShapeAndStyleName)
{
    auto* bevel = new TBevel(FRoot);
    bevel->SetBounds(10, 10, 40, 30);
    bevel->SetParent(FRoot);
    const COLORREF shadow = ColorToRGB(clBtnShadow);
    const COLORREF light = ColorToRGB(clBtnHighlight);
    struct Case
    {
        TBevelShape Shape;
        TBevelStyle Style;
        TPoint First;   // pixel in the first colour of the style
        TPoint Second;  // pixel in the second colour
        TPoint Blank;   // pixel the shape leaves alone
    };
    // The bevel covers 10 to 49 across and 10 to 39 down. A line is two pixels thick and lies
    // against its side, so the bottom line is rows 38 and 39 and the right line columns 48 and 49.
    const Case cases[] = {
        {bsBox, bsLowered, {20, 10}, {20, 39}, {30, 25}},
        {bsTopLine, bsLowered, {20, 10}, {20, 11}, {20, 30}},
        {bsBottomLine, bsRaised, {20, 38}, {20, 39}, {20, 12}},
        {bsLeftLine, bsLowered, {10, 20}, {11, 20}, {40, 20}},
        {bsRightLine, bsRaised, {48, 20}, {49, 20}, {12, 20}},
    };
    for (const Case& c : cases) {
        bevel->SetShape(c.Shape);
        bevel->SetStyle(c.Style);
        test_driver::PumpUntilIdle();
        // A lowered bevel draws shadow first and highlight second; a raised one swaps them.
        const COLORREF first = c.Style == bsLowered ? shadow : light;
        const COLORREF second = c.Style == bsLowered ? light : shadow;
        EXPECT_EQ(Pixel(c.First.X, c.First.Y), first) << "shape " << c.Shape;
        EXPECT_EQ(Pixel(c.Second.X, c.Second.Y), second) << "shape " << c.Shape;
        EXPECT_EQ(Pixel(c.Blank.X, c.Blank.Y), ColorToRGB(clWhite)) << "shape " << c.Shape;
    }
}

TEST_F(StdShapes, PaintBoxHandsItsCanvasToOnPaint)
{
    auto* box = new TPaintBox(FRoot);
    box->SetBounds(100, 50, 30, 20);
    box->SetParent(FRoot);
    int paints = 0;
    box->OnPaint = TNotifyEvent([box, &paints](TObject*) {
        ++paints;
        box->GetCanvas()->GetBrush()->SetColor(clRed);
        box->GetCanvas()->FillRect({0, 0, 10, 10});
    });
    test_driver::PumpUntilIdle();
    // How often the window repaints is not fixed, so one call or more will do.
    EXPECT_GE(paints, 1);
    // The canvas is the box's own: its origin is the box's corner.
    EXPECT_EQ(Pixel(105, 55), ColorToRGB(clRed));
    // This point is inside the box, at (15, 15) of its own canvas, but beyond the 10 x 10 square.
    // The next one is left of the box.
    EXPECT_EQ(Pixel(115, 65), ColorToRGB(clWhite));
    EXPECT_EQ(Pixel(95, 55), ColorToRGB(clWhite));
}
}  // namespace
