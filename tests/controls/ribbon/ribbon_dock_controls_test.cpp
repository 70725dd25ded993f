#include "controls/ribbon/ribbon_dock_controls.h"

#include "tests/controls/ribbon/ribbon_fixture.h"

#include <gtest/gtest.h>

namespace
{
// A group of a fixed width.
class FixedGroup : public IdxRibbonGroupFitTarget
{
public:
    explicit FixedGroup(int width) : Width(width) {}
    void PrepareLayout() override {}
    void CalculateLayout() override {}
    int GetWidth() override { return Width; }
    int GetHeight() override { return 86; }
    void PrepareReducing() override {}
    bool ReduceWidth(TdxBarItemViewLevel) override { return false; }
    bool CanCollapse() override { return false; }
    void Collapse() override {}
    void FinishLayout() override {}
    TControl* GetBarControl() override { return nullptr; }
    int Width;
};

// The scroll state of a groups area without a window: three groups of 100 with gaps of 2.
class ScrollState : public TdxRibbonGroupsDockControlViewInfo
{
public:
    ScrollState() : TdxRibbonGroupsDockControlViewInfo(nullptr) {}
    std::vector<FixedGroup> Fixed{FixedGroup(100), FixedGroup(100), FixedGroup(100)};

protected:
    void CollectGroups(std::vector<IdxRibbonGroupFitTarget*>& groups) override
    {
        for (FixedGroup& g : Fixed)
            groups.push_back(&g);
    }
};

const TdxRibbonScrollButtons kNone{}, kLeft{rsbLeft}, kRight{rsbRight}, kBoth{rsbLeft, rsbRight};
} // namespace

TEST(RibbonGroupsScrolling, GroupsThatFitShowNoButtonsWhateverTheOffset)
{
    ScrollState s;
    EXPECT_EQ(s.GetGroupsWidth(), 304);
    s.UpdateScrollState(200);
    s.ScrollStep(true, 200);
    ASSERT_EQ(s.GetScrollOffset(), -10);
    s.UpdateScrollState(304);
    EXPECT_EQ(s.GetScrollButtons(), kNone);
    EXPECT_EQ(s.GetScrollOffset(), 0);
}

TEST(RibbonGroupsScrolling, StepsOfTenStopExactlyWhenTheLastGroupReachesTheEdge)
{
    ScrollState s;
    s.UpdateScrollState(250);
    EXPECT_EQ(s.GetScrollButtons(), kRight);  // the groups start at the left edge
    EXPECT_EQ(s.GetScrollOffset(), 0);
    const int expected[] = {-10, -20, -30, -40, -50, -54, -54};
    for (int offset : expected) {
        s.ScrollStep(true, 250);
        EXPECT_EQ(s.GetScrollOffset(), offset);
        EXPECT_EQ(s.GetScrollButtons(), offset == -54 ? kLeft : kBoth) << offset;
        EXPECT_GE(304 + s.GetScrollOffset(), 250);  // the right end never leaves the edge
    }
    for (int offset : {-44, -34, -24, -14, -4, 0, 0}) {
        s.ScrollStep(false, 250);
        EXPECT_EQ(s.GetScrollOffset(), offset);
        EXPECT_EQ(s.GetScrollButtons(), offset == 0 ? kRight : kBoth) << offset;
    }
}

TEST(RibbonGroupsScrolling, ResizingKeepsTheScrollPositionWhereItCan)
{
    struct Case
    {
        const char* name;
        int scrollSteps;  // to the right, at width 250
        int newWidth;
        TdxRibbonScrollButtons buttons;
        int offset;
    };
    const Case cases[] = {
        {"scrolled to the end, wider: the right end stays", 6, 280, kLeft, -24},
        {"scrolled to the end, wide enough", 6, 304, kNone, 0},
        {"in the middle, the right end comes into view", 3, 280, kLeft, -24},
        {"in the middle, the right end still beyond", 3, 260, kBoth, -30},
        {"not scrolled, narrower", 0, 200, kRight, 0},
    };
    for (const Case& c : cases) {
        ScrollState s;
        s.UpdateScrollState(250);
        for (int i = 0; i < c.scrollSteps; ++i)
            s.ScrollStep(true, 250);
        s.UpdateScrollState(c.newWidth);
        EXPECT_EQ(s.GetScrollButtons(), c.buttons) << c.name;
        EXPECT_EQ(s.GetScrollOffset(), c.offset) << c.name;
    }
}

TEST(RibbonGroupsScrolling, CanFitGroupsAddsGapsAfterEachGroup)
{
    ScrollState s;
    EXPECT_TRUE(s.CanFitGroups(304));
    EXPECT_FALSE(s.CanFitGroups(303));
    s.Fixed.erase(s.Fixed.begin() + 1, s.Fixed.end());
    EXPECT_EQ(s.GetGroupsWidth(), 100);
    EXPECT_TRUE(s.CanFitGroups(100));
}
