/*
 * Moves a scroll bar by scroll codes, by a mouse click on its arrow and by its setters, and checks
 * that the result stays within its range. The tests also fix how the events work together:
 * OnScroll sees the proposed position first and may change it, then the position is stored and
 * OnChange follows.
 */
#include "tests/platform/forms/std_controls_test_support.h"

#include "platform/forms/std_controls_startup.h"
#include "platform/forms/std_scroll_bar.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/scroll_bars.h"

namespace
{
class StdScrollBar : public StdControlsRootTest
{
protected:
    void SetUp() override
    {
        StdControlsRootTest::SetUp();
        FBar = new TScrollBar(FRoot);
        FBar->SetParent(FRoot);
        FBar->SetBounds(10, 10, 200, 17);
    }
    TScrollBar* FBar = nullptr;
};

TEST_F(StdScrollBar, ScrollCodesMoveThePositionWithinTheRange)
{
    FBar->SetParams(50, 0, 100);
    FBar->SetSmallChange(2);
    FBar->SetLargeChange(10);
    FBar->SetPageSize(21);
    struct Case
    {
        WORD Code;
        Integer Start;
        Integer Expected;
    };
    // The last position is 100 - 21 + 1 = 80, where a page of 21 just reaches the maximum. So
    // SB_BOTTOM gives 80, and 75 + 10 stops there too, while 5 - 10 stops at 0.
    const Case cases[] = {
        {SB_LINEDOWN, 50, 52}, {SB_LINEUP, 50, 48}, {SB_PAGEDOWN, 50, 60}, {SB_PAGEUP, 50, 40},
        {SB_TOP, 50, 0},       {SB_BOTTOM, 50, 80}, {SB_PAGEUP, 5, 0},     {SB_PAGEDOWN, 75, 80},  // a page stops at the last full page
        {SB_ENDSCROLL, 33, 33},
    };
    for (const Case& c : cases) {
        FBar->SetPosition(c.Start);
        FBar->Perform(CN_HSCROLL, MAKEWPARAM(c.Code, 0), LPARAM(FBar->GetHandle()));
        EXPECT_EQ(FBar->GetPosition(), c.Expected) << "code " << c.Code << " from " << c.Start;
        // The position held by the window is read as well, since it must not drift from the
        // property.
        SCROLLINFO info;
        info.fMask = SIF_POS;
        GetScrollInfo(FBar->GetHandle(), SB_CTL, &info);
        EXPECT_EQ(info.nPos, c.Expected);
    }
}

TEST_F(StdScrollBar, ClickingTheArrowRaisesOnScrollThenOnChange)
{
    std::vector<std::string> events;
    FBar->OnScroll = TScrollEvent([&events](TObject*, TScrollCode code, Integer& pos) {
        events.push_back("scroll " + std::to_string(int(code)) + " " + std::to_string(pos));
    });
    FBar->OnChange = TNotifyEvent([&events, this](TObject*) { events.push_back("change " + std::to_string(FBar->GetPosition())); });
    // In a bar 200 wide and 17 high this point lies in the right-hand arrow.
    test_driver::Click(test_driver::ScreenPointOf(FBar->GetHandle(), {195, 8}));
    test_driver::PumpUntilIdle();
    // More events may follow the click, so just the first two are fixed. The proposed position in
    // the first is 0 + 1 = 1.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "scroll 1 1");
    EXPECT_EQ(events[1], "change 1");
    EXPECT_EQ(FBar->GetPosition(), 1);
}

TEST_F(StdScrollBar, OnScrollMayOverrideThePosition)
{
    // The position is passed by reference: the handler's 42 replaces the value the line step
    // proposed.
    FBar->OnScroll = TScrollEvent([](TObject*, TScrollCode, Integer& pos) { pos = 42; });
    FBar->Perform(CN_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(FBar->GetPosition(), 42);
}

TEST_F(StdScrollBar, BadRangesAreRefusedAndPositionsClamped)
{
    EXPECT_THROW(FBar->SetParams(0, 10, 5), EInvalidOperation);
    EXPECT_THROW(FBar->SetPageSize(500), EInvalidOperation);
    // A refused call changes nothing: the maximum is still 100, not the 5 passed above. Positions
    // out of range are clamped instead of refused.
    EXPECT_EQ(FBar->GetMax(), 100);
    FBar->SetPosition(150);
    EXPECT_EQ(FBar->GetPosition(), 100);
    FBar->SetPosition(-3);
    EXPECT_EQ(FBar->GetPosition(), 0);
}
}  // namespace
