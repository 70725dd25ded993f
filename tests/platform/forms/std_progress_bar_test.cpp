/*
 * Drives a progress bar through its setters and checks the outcome as a position, as a computed
 * filled length and as pixels read back from the window. The fixture leaves 100 pixels inside the
 * bar, and the range runs from 0 to 100, so one unit of position is one pixel and expected lengths
 * equal positions.
 */
#include "tests/platform/forms/std_controls_test_support.h"

#include "platform/forms/colors.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/forms/std_progress_bar.h"

namespace
{
class StdProgressBar : public StdControlsRootTest
{
protected:
    void SetUp() override
    {
        StdControlsRootTest::SetUp();
        FBar = new TProgressBar(FRoot);
        FBar->SetBounds(10, 10, 104, 16);  // 100 pixels inside frame and inset
        FBar->SetParent(FRoot);
    }
    TProgressBar* FBar = nullptr;
};

TEST_F(StdProgressBar, StepItWrapsAndPositionsAreClamped)
{
    struct Case
    {
        Integer Start;
        Integer Step;
        Integer Expected;
    };
    // What passes one end carries on from the other: 95 + 10 = 105 gives 5, and 5 - 10 = -5 gives
    // 95. Landing on 100 exactly does not wrap.
    const Case cases[] = {{0, 10, 10}, {95, 10, 5}, {100, 10, 10}, {5, -10, 95}};
    for (const Case& c : cases) {
        FBar->SetPosition(c.Start);
        FBar->SetStep(c.Step);
        FBar->StepIt();
        EXPECT_EQ(FBar->GetPosition(), c.Expected) << c.Start << " by " << c.Step;
    }
    FBar->SetPosition(500);
    EXPECT_EQ(FBar->GetPosition(), 100);
    // StepBy stops at the end of the range where StepIt would wrap.
    FBar->StepBy(-300);
    EXPECT_EQ(FBar->GetPosition(), 0);
    FBar->SetMax(-5);  // below Min: Max follows Min
    EXPECT_EQ(FBar->GetMax(), 0);
}

TEST_F(StdProgressBar, BlocksFillInWholeStepsAndSmoothFillsExactly)
{
    // Bar 16 high: 12 pixels thick inside, blocks of 8 with gaps of 2 (pitch 10).
    FBar->SetPosition(25);
    // A block that is only partly reached counts whole, with its gap: 25 reaches into the third,
    // so 3 x 10 = 30.
    EXPECT_EQ(FBar->FilledLength(), 30);
    FBar->SetSmooth(true);
    EXPECT_EQ(FBar->FilledLength(), 25);
    FBar->SetSmooth(false);
    FBar->SetPosition(100);
    EXPECT_EQ(FBar->FilledLength(), 100);
    FBar->SetPosition(0);
    EXPECT_EQ(FBar->FilledLength(), 0);
}

TEST_F(StdProgressBar, PaintsBlocksInTheHighlightColourWithGapsBetween)
{
    FBar->SetPosition(25);
    test_driver::PumpUntilIdle();
    HWND wnd = FRoot->GetHandle();
    const Integer y = 18;
    // The inside starts at 10 + 2 = 12. Offsets 0 to 7, 10 to 17 and 20 to 27 are filled blocks,
    // so 25 is in the third and 35 falls where a fourth would be.
    EXPECT_EQ(test_driver::ReadWindowPixel(wnd, {12 + 3, y}), ColorToRGB(clHighlight));
    EXPECT_EQ(test_driver::ReadWindowPixel(wnd, {12 + 8, y}), ColorToRGB(clBtnFace)) << "the gap after the first block";
    EXPECT_EQ(test_driver::ReadWindowPixel(wnd, {12 + 25, y}), ColorToRGB(clHighlight)) << "the third block shows";
    EXPECT_EQ(test_driver::ReadWindowPixel(wnd, {12 + 35, y}), ColorToRGB(clBtnFace));
}
}  // namespace
