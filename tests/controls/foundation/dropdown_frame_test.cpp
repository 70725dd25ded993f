/*
 * Checks the frame of a drop-down window: which corner its size grip takes, and what is painted in
 * its non-client area. The corner is tested as plain arithmetic on rectangles, without a window.
 * The painting is tested on a real popup at a fixed place, by comparing the returned rectangles
 * and reading single pixels back from the screen.
 */
#include "controls/foundation/dropdown_frame.h"

#include "platform/gdi/system_colors.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_styles.h"
#include "tests/controls/foundation/foundation_app_test_support.h"

TEST(DropDownFrame, GripGoesToTheCornerAwayFromTheEditBox)
{
    const TRect edit = Rect(100, 100, 200, 120);
    struct Case
    {
        TRect DropDown;
        TcxGripCorner Corner;
        Integer HitTest;
    };
    // Top 120 is the edit's bottom, so that window hangs below and the grip goes to the bottom;
    // bottom 100 means it opens upwards. A left edge of 20, before the edit's 100, moves the grip
    // to the left.
    const Case cases[] = {
        {Rect(100, 120, 250, 300), gcBottomRight, HTBOTTOMRIGHT},
        {Rect(20, 120, 90, 300), gcBottomLeft, HTBOTTOMLEFT},
        {Rect(100, 0, 250, 100), gcTopRight, HTTOPRIGHT},
        {Rect(20, 0, 90, 100), gcTopLeft, HTTOPLEFT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetDropDownGripCorner(edit, c.DropDown), c.Corner);
        EXPECT_EQ(GripCornerToHitTest(c.Corner), c.HitTest);
    }
}

namespace
{

class DropDownFrameTest : public FoundationAppTest
{
protected:
    void SetUp() override
    {
        FoundationAppTest::SetUp();
        // At (100, 100) and 200 x 150 in size, its last column and row are at offsets 199 and 149,
        // the numbers used in the checks below.
        Wnd = CreateWindowEx(0, "STATIC", "", WS_POPUP | WS_BORDER | WS_VISIBLE, 100, 100, 200, 150, nullptr,
                             nullptr, nullptr, nullptr);
        test_driver::PumpUntilIdle();
    }
    void TearDown() override
    {
        // The window goes first, while the window system is still up and before the base class
        // checks for leaks.
        DestroyWindow(Wnd);
        FoundationAppTest::TearDown();
    }
    COLORREF Pixel(int x, int y) { return test_driver::ReadPixel({100 + x, 100 + y}); }
    HWND Wnd = nullptr;
};

}  // namespace

TEST_F(DropDownFrameTest, SizeableFrameReturnsGripAndCloseRectanglesOnScreen)
{
    const Integer strip = GetDropDownNCHeight();
    // The larger of the scroll bar height plus 2 and the caption button size, plus 1: heights of
    // 17 and 18 would give 20.
    const Integer expectedStrip = GetSystemMetrics(SM_CYHSCROLL) + 2 < GetSystemMetrics(SM_CYSIZE)
                                      ? GetSystemMetrics(SM_CYSIZE) + 1
                                      : GetSystemMetrics(SM_CYHSCROLL) + 3;
    EXPECT_EQ(strip, expectedStrip);
    TRect grip;
    TRect close;
    DrawDropDownNonClientFrame(Wnd, /*sizeable=*/true, /*flatBorder=*/false, gcBottomRight, grip, close,
                               /*mouseOver=*/true, /*mouseDown=*/false);
    // The strip ends on row 149 inclusive, so a strip of 20 starts at offset 130 and the line
    // above it is at 129.
    const Integer stripTop = 100 + 149 - strip + 1;
    EXPECT_EQ(grip.Right, 100 + 199 + 2);
    EXPECT_EQ(grip.Left, 100 + 199 - GetSystemMetrics(SM_CXVSCROLL) - 2);
    EXPECT_EQ(grip.Top, stripTop) << "limited to the strip";
    EXPECT_EQ(grip.Bottom, 100 + 149);
    EXPECT_LT(close.Right, 150) << "the close button sits at the left end, away from the grip";
    EXPECT_GE(close.Top, stripTop);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Pixel(0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(Pixel(100, 149 - strip), GetSysColor(COLOR_WINDOWFRAME)) << "the line above the strip";
    EXPECT_EQ(Pixel(100, 140), GetSysColor(COLOR_BTNFACE)) << "the strip";
    test_driver::Screenshot("foundation_dropdown_frame.png");
}

TEST_F(DropDownFrameTest, PlainFrameDrawsOnlyTheOuterLine)
{
    // Both start non-empty, so the checks below prove that the call itself clears them.
    TRect grip = Rect(1, 2, 3, 4);
    TRect close = grip;
    DrawDropDownNonClientFrame(Wnd, /*sizeable=*/false, /*flatBorder=*/true, gcTopLeft, grip, close, false, false);
    EXPECT_TRUE(IsRectEmpty(grip));
    EXPECT_TRUE(IsRectEmpty(close));
    EXPECT_EQ(Pixel(0, 0), GetSysColor(COLOR_BTNSHADOW));
}
