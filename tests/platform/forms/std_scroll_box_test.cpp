/*
 * Checks a scroll box that works out its ranges from its children's edges and scrolls by moving
 * those children. The fixture puts one panel below the visible part, so the vertical bar is needed
 * and the horizontal one is not. Tests scroll through window messages, the mouse, the wheel and
 * direct calls, then compare the bar's position with the panel's Top, which must always add up to
 * the unscrolled place. The last test compares pixels, so that moving what is already drawn gives
 * the same picture as painting it anew.
 */
#include "tests/platform/forms/std_controls_test_support.h"

#include "platform/forms/form_test_driver.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/forms/std_more_controls.h"
#include "platform/forms/std_scroll_box.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_surface.h"

#include <algorithm>

namespace
{
class StdScrollBox : public StdControlsRootTest
{
protected:
    void SetUp() override
    {
        StdControlsRootTest::SetUp();
        FBox = new TScrollBox(FRoot);
        FBox->SetParent(FRoot);
        FBox->SetBounds(10, 10, 200, 100);
        FChild = new TPanel(FBox);
        FChild->SetParent(FBox);
        // The bottom edge, 150 + 30 = 180, is beyond the box's height of 100, while the right
        // edge, 10 + 50 = 60, is well inside its width of 200.
        FChild->SetBounds(10, 150, 50, 30);
        test_driver::PumpUntilIdle();
    }
    void Scroll(UINT msg, WORD code)
    {
        // SendMessage returns after the box has handled the message, so callers can check the
        // position at once. The last argument is zero because the message stands for the box's own
        // bar, not a separate scroll bar control.
        SendMessage(FBox->GetHandle(), msg, MAKEWPARAM(code, 0), 0);
    }
    TScrollBox* FBox = nullptr;
    TPanel* FChild = nullptr;
};

TEST_F(StdScrollBox, TheRangesFollowTheChildrenAndABarShowsOnlyWhenNeeded)
{
    TControlScrollBar* vert = FBox->GetVertScrollBar();
    TControlScrollBar* horz = FBox->GetHorzScrollBar();
    // A range reaches to the far edge of the children: 150 + 30 = 180 down and 10 + 50 = 60
    // across.
    EXPECT_EQ(vert->GetRange(), 180);
    EXPECT_EQ(horz->GetRange(), 60);
    EXPECT_TRUE(vert->IsScrollBarVisible());
    EXPECT_FALSE(horz->IsScrollBarVisible());
    // The border and the vertical bar come off the client area.
    const Integer clientHeight = FBox->GetClientHeight();
    EXPECT_EQ(FBox->GetClientWidth(), 200 - 4 - GetSystemMetrics(SM_CXVSCROLL));
    // ScrollRange is the highest position, the part of the range that does not fit in the client
    // area.
    EXPECT_EQ(vert->ScrollRange(), 180 - clientHeight);

    FChild->SetLeft(300);
    // The panel now ends at 300 + 50 = 350, wider than the box, so the horizontal bar appears.
    EXPECT_EQ(horz->GetRange(), 350);
    EXPECT_TRUE(horz->IsScrollBarVisible());
    FChild->SetBounds(0, 0, 20, 20);
    EXPECT_FALSE(horz->IsScrollBarVisible());
    EXPECT_FALSE(vert->IsScrollBarVisible());

    // A range of the caller's own turns the automatic one off.
    vert->SetRange(1000);
    EXPECT_FALSE(FBox->GetAutoScroll());
    // The bar shows because of the fixed range of 1000, although the panel itself would fit.
    EXPECT_TRUE(vert->IsScrollBarVisible());
}

TEST_F(StdScrollBox, ScrollCodesMoveTheChildrenTheOtherWay)
{
    TControlScrollBar* vert = FBox->GetVertScrollBar();
    const Integer top = vert->ScrollRange();
    // A page is nine tenths of the client height, so a little of the old view stays visible. A
    // line is 8 pixels.
    const Integer page = FBox->GetClientHeight() * 9 / 10;
    struct Case
    {
        WORD Code;
        Integer Expected;
    };
    // The cases run on from each other: 8, 16, back to 8, then the end, where one more line
    // changes nothing, and likewise at the top. The min covers a page longer than the distance
    // left.
    const Case cases[] = {
        {SB_LINEDOWN, 8}, {SB_LINEDOWN, 16}, {SB_LINEUP, 8}, {SB_BOTTOM, top}, {SB_LINEDOWN, top},
        {SB_TOP, 0},      {SB_LINEUP, 0},    {SB_PAGEDOWN, std::min(page, top)},
    };
    for (const Case& c : cases) {
        Scroll(WM_VSCROLL, c.Code);
        EXPECT_EQ(vert->GetPosition(), c.Expected) << "code " << c.Code;
        // Scrolling really changes the child's Top: at position 8 it is 150 - 8 = 142. Code that
        // places children has to allow for this.
        EXPECT_EQ(FChild->GetTop(), 150 - c.Expected) << "code " << c.Code;
        SCROLLINFO info;
        info.fMask = SIF_POS;
        GetScrollInfo(FBox->GetHandle(), SB_VERT, &info);
        EXPECT_EQ(info.nPos, c.Expected);
    }
    // Scrolled, the range still measures from the unscrolled origin.
    EXPECT_EQ(vert->GetRange(), 180);
}

TEST_F(StdScrollBox, ClickingTheBarsArrowScrollsALine)
{
    // The bar lies just right of the client area, so half its width beyond the client's edge is
    // its middle. Four pixels above the bottom is in the down arrow.
    const Integer barX = FBox->GetClientWidth() + GetSystemMetrics(SM_CXVSCROLL) / 2;
    test_driver::Click(test_driver::ScreenPointOf(FBox->GetHandle(), {barX, FBox->GetClientHeight() - 4}));
    EXPECT_EQ(FBox->GetVertScrollBar()->GetPosition(), 8);
    EXPECT_EQ(FChild->GetTop(), 142);
}

TEST_F(StdScrollBox, ScrollInViewBringsAHiddenChildIn)
{
    FBox->ScrollInView(FChild);
    // The box scrolls just far enough for the panel's bottom edge to meet the bottom of the client
    // area.
    EXPECT_EQ(FChild->GetBoundsRect().Bottom, FBox->GetClientHeight());
    FBox->GetVertScrollBar()->SetPosition(FBox->GetVertScrollBar()->ScrollRange());
    auto* first = new TPanel(FBox);
    first->SetParent(FBox);
    // Child coordinates are relative to the scrolled view. To stand at the very top of the
    // contents the panel needs a Top of minus the position, for example -80 at position 80.
    first->SetBounds(0, 0 - FBox->GetVertScrollBar()->GetPosition(), 20, 20);
    FBox->ScrollInView(first);
    EXPECT_EQ(first->GetTop(), 0);
    EXPECT_EQ(FBox->GetVertScrollBar()->GetPosition(), 0);
}

TEST_F(StdScrollBox, ShrinkingTheRangePullsThePositionBack)
{
    TControlScrollBar* vert = FBox->GetVertScrollBar();
    Scroll(WM_VSCROLL, SB_BOTTOM);
    ASSERT_GT(vert->GetPosition(), 0);
    // At 300 high the box holds the whole range of 180. The position has to return to 0 and take
    // the panel with it, or the contents would stay shifted with no bar to bring them back.
    FBox->SetHeight(300);
    EXPECT_EQ(vert->GetPosition(), 0);
    EXPECT_FALSE(vert->IsScrollBarVisible());
    EXPECT_EQ(FChild->GetTop(), 150);
}

TEST_F(StdScrollBox, TheWheelScrollsThreeLinesANotchAndPassesOnWhenThereIsNothingToScroll)
{
    TControlScrollBar* vert = FBox->GetVertScrollBar();
    const Integer top = vert->ScrollRange();
    ASSERT_GT(top, 40);
    // The wheel reaches the focused control; a box whose child has the focus scrolls for it.
    auto* inner = new TScrollBox(FBox);
    inner->SetParent(FBox);
    inner->SetBounds(0, 0, 40, 40);
    // The inner box has the focus but no children, so it has nothing to scroll and the wheel has
    // to pass to the outer box.
    inner->SetFocus();
    test_driver::PumpUntilIdle();
    const TPoint at = test_driver::ScreenPointOf(FBox->GetHandle(), {60, 20});
    struct Case
    {
        int Notches;
        Integer Expected;
    };
    // One notch is three lines of 8, or 24 pixels, and negative notches scroll down. The cases run
    // on from each other: ten notches would be 240 and stop at the end, two back give top - 48,
    // and ten more stop at 0.
    const Case cases[] = {{-1, 24}, {-1, 48}, {1, 24}, {-10, top}, {2, top - 48}, {10, 0}};
    for (const Case& c : cases) {
        test_driver::Wheel(at, c.Notches);
        EXPECT_EQ(vert->GetPosition(), c.Expected) << "after " << c.Notches << " notches";
        EXPECT_EQ(FChild->GetTop(), 150 - c.Expected);
    }
    EXPECT_EQ(inner->GetVertScrollBar()->GetPosition(), 0);
    // A line is the bar's increment.
    vert->SetIncrement(5);
    test_driver::Wheel(at, -1);
    // The position was 0 after the last case, so three lines of 5 give 15.
    EXPECT_EQ(vert->GetPosition(), 15);
}
}  // namespace

namespace
{
// Copies the host window's surface row by row, from the top. A copy is needed because the next
// repaint draws over the same surface. The result is empty if the window or its surface does not
// exist.
std::vector<std::uint32_t> HostPixels(HWND host)
{
    Window* window = FindWindowObject(host);
    if (!window || !window->Surface)
        return {};
    PixelView view = window->Surface->View();
    std::vector<std::uint32_t> out;
    for (int y = 0; y < view.Height; ++y)
        out.insert(out.end(), view.Row(y), view.Row(y) + view.Width);
    return out;
}

// Scrolling keeps what is drawn and moves it: whatever it leaves on the surface must be what a
// repaint of everything draws, outside the box (its frame, the form) as well as inside.
TEST_F(StdScrollBox, ScrollingAChildLargerThanTheBoxLeavesWhatAFullRepaintDraws)
{
    FChild->SetColor(clRed);
    // The panel ends at 330 across and 270 down, past the box both ways, so both directions can
    // scroll.
    FChild->SetBounds(10, 10, 320, 260);
    auto* inner = new TPanel(FChild);
    inner->SetParent(FChild);
    // A second colour inside the red gives an edge that shows when the contents were moved by the
    // wrong distance.
    inner->SetColor(clBlue);
    inner->SetBounds(20, 20, 60, 60);
    test_driver::PumpUntilIdle();
    // The steps add up, covering both directions and a way back in each, so strips are uncovered
    // on different sides.
    const struct
    {
        UINT Msg;
        WORD Code;
    } steps[] = {{WM_VSCROLL, SB_LINEDOWN}, {WM_VSCROLL, SB_PAGEDOWN}, {WM_HSCROLL, SB_LINEDOWN},
                 {WM_HSCROLL, SB_PAGEDOWN}, {WM_VSCROLL, SB_LINEUP},   {WM_HSCROLL, SB_TOP}};
    for (const auto& step : steps) {
        Scroll(step.Msg, step.Code);
        test_driver::PumpUntilIdle();
        // This copy has to be taken before the full redraw below, which would wipe out anything
        // the scroll left behind.
        const std::vector<std::uint32_t> scrolled = HostPixels(FHost);
        RedrawWindow(FHost, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        test_driver::PumpUntilIdle();
        const std::vector<std::uint32_t> repainted = HostPixels(FHost);
        // Two empty copies would compare as equal, so a missing surface has to fail here.
        ASSERT_FALSE(repainted.empty());
        // The difference is the index of the first pixel that differs, or the full size if none
        // does, so a failure shows where the pictures part. Dividing it by the surface width gives
        // the row.
        EXPECT_EQ(std::mismatch(scrolled.begin(), scrolled.end(), repainted.begin()).first - scrolled.begin(),
                  std::ptrdiff_t(scrolled.size()))
            << "after message " << step.Msg << " code " << step.Code;
    }
}
}  // namespace
