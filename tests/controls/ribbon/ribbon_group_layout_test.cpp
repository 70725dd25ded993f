/*
 * Pins down the geometry and the shrinking rules of TdxRibbonGroupLayoutCalculator with small
 * groups whose coordinates can be worked out by hand. CalcInit comes first and sets the button
 * group states, then CalcLayout writes levels, bounds, separators and the content size into the
 * fake group. Tests of narrowing go on with PrepareReducing and then call ReduceWidth repeatedly;
 * one call makes one step at the given level, lays the group out again and returns whether
 * anything changed. The sums use a margin of 2 on either side, rows of 22 and separators 8 wide.
 */
#include "controls/ribbon/ribbon_group_layout.h"

#include "tests/controls/ribbon/ribbon_group_layout_fakes.h"

#include <gtest/gtest.h>

using namespace button_group_state;

namespace
{
// Pairs one group with one calculator. Items and settings must be in place before Run, which reads
// them.
struct Layout
{
    FakeGroupTarget Group;
    TdxRibbonGroupLayoutCalculator Calculator{kFakeRowHeight, 3};

    void Run()
    {
        Calculator.CalcInit(Group);
        Calculator.CalcLayout(Group);
    }
    TRect Bounds(int index) { return Group.Items[size_t(index)]->Bounds; }
    int Level(int index) { return Group.Items[size_t(index)]->Level; }
};
} // namespace

TEST(RibbonGroupLayout, AnEmptyGroupIsAsWideAsItsCaptionButAtLeast30)
{
    // The width is the larger of the caption and 30: a caption of 10 gives 30, one of 57 gives 57.
    // The height stays at three rows, 3 * 22 = 66.
    for (const auto& [caption, width] : {std::pair{0, 30}, {10, 30}, {30, 30}, {57, 57}}) {
        Layout l;
        l.Group.CaptionWidth = caption;
        l.Run();
        EXPECT_EQ(l.Group.ContentSize, (TSize{width, 66})) << caption;
        l.Calculator.PrepareReducing(l.Group);
        // With no items there is nothing to reduce, and the calls must report that instead of
        // failing on an empty group.
        EXPECT_FALSE(l.Calculator.ReduceWidth(l.Group, ivlSmallIconWithText));
        EXPECT_FALSE(l.Calculator.ReduceWidth(l.Group, ivlSmallIcon));
    }
}

TEST(RibbonGroupLayout, SmallItemsStackThreeToAColumnAndShareTheHeightWhenFewer)
{
    struct Case
    {
        int count;
        std::vector<TRect> bounds;
        int width;
    };
    // Spare height is shared out around the items. One item leaves 66 - 22 = 44, so 22 lies above
    // it. Two leave 22 for three gaps, split as 8, 7 and 7, which puts them at 8 and 37. Plain
    // columns touch, so the fourth item starts at 62, where the first column ends.
    const Case cases[] = {
        {1, {{2, 22, 62, 44}}, 64},
        {2, {{2, 8, 62, 30}, {2, 37, 62, 59}}, 64},
        {3, {{2, 0, 62, 22}, {2, 22, 62, 44}, {2, 44, 62, 66}}, 64},
        // A fourth starts a second column, where it sits alone in the middle row.
        {4, {{2, 0, 62, 22}, {2, 22, 62, 44}, {2, 44, 62, 66}, {62, 22, 122, 44}}, 124},
    };
    for (const Case& c : cases) {
        Layout l;
        for (int i = 0; i < c.count; ++i)
            l.Group.Add(SmallButton());
        l.Run();
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(l.Bounds(i), c.bounds[size_t(i)]) << c.count << " items, item " << i;
        EXPECT_EQ(l.Group.ContentSize.cx, c.width) << c.count;
    }
}

TEST(RibbonGroupLayout, LargeItemsTakeTheWholeHeightAndBeginGroupPlacesASeparator)
{
    Layout l;
    l.Group.Add(LargeButton(40));
    FakeItemViewInfo* second = l.Group.Add(LargeButton(50));
    second->BeginGroup = true;
    FakeItemViewInfo* small = l.Group.Add(SmallButton(30));
    small->BeginGroup = true;
    // Running from the left: margin 2, button 40 to 42, separator 8 to 50, button 50 to 100,
    // separator 8 to 108, small button 30 to 138, margin 2 to 140.
    l.Run();
    EXPECT_EQ(l.Level(0), ivlLargeIconWithText);
    EXPECT_EQ(l.Bounds(0), (TRect{2, 0, 42, 66}));
    ASSERT_EQ(l.Group.Separators.size(), 2u);
    EXPECT_EQ(l.Group.Separators[0].Bounds, (TRect{42, 5, 50, 60}));
    EXPECT_EQ(l.Group.Separators[0].Kind, 1);
    EXPECT_EQ(l.Bounds(1), (TRect{50, 0, 100, 66}));
    EXPECT_EQ(l.Group.Separators[1].Bounds, (TRect{100, 5, 108, 60}));
    EXPECT_EQ(l.Bounds(2), (TRect{108, 22, 138, 44}));
    EXPECT_EQ(l.Group.ContentSize.cx, 140);
}

TEST(RibbonGroupLayout, ButtonGroupMembersTouchAndKeepTheGapFromNeighbours)
{
    Layout l;
    FakeItemViewInfo* a = l.Group.Add(SmallButton(60, 20));
    a->ButtonGroup = bgpStart;
    // Keeps the default position ipBeginsNewRow and still lands in the row of a: for a member,
    // belonging to the button group outweighs its own row setting.
    FakeItemViewInfo* b = l.Group.Add(SmallButton(60, 20));
    b->ButtonGroup = bgpMember;
    FakeItemViewInfo* c = l.Group.Add(SmallButton(60, 20));
    c->Position = ipContinuesRow;
    FakeItemViewInfo* d = l.Group.Add(SmallButton(60, 20));
    d->ButtonGroup = bgpStart;  // alone: a group of one
    l.Run();
    EXPECT_EQ(a->State, kFirst);
    EXPECT_EQ(b->State, kLast);
    EXPECT_EQ(c->State, kNone);
    EXPECT_EQ(d->State, kSingle);
    // Members show their smallest form; the plain item its largest.
    EXPECT_EQ(a->Level, ivlSmallIcon);
    EXPECT_EQ(c->Level, ivlSmallIconWithText);
    EXPECT_EQ(a->Bounds.Right, b->Bounds.Left);
    // The row reads 2 to 22 for a, 22 to 42 for b, then a gap of 3, so c starts at 45.
    EXPECT_EQ(c->Bounds.Left - b->Bounds.Right, 3);
    EXPECT_EQ(a->Bounds.Top, b->Bounds.Top);
    EXPECT_EQ(b->Bounds.Top, c->Bounds.Top);
    EXPECT_GT(d->Bounds.Top, a->Bounds.Top);  // a new row
}

TEST(RibbonGroupLayout, ButtonGroupStatesFollowStartsMembersAndBreaks)
{
    struct Case
    {
        std::vector<TdxBarButtonGroupPosition> positions;
        std::vector<bool> beginGroup;
        std::vector<unsigned char> states;
    };
    // A group opens only at bgpStart, so members without one stay kNone. It ends at the next
    // bgpStart, at an item outside button groups, or at BeginGroup, after which the remaining
    // members are not picked up again. The last item before the end becomes kLast, or kSingle if
    // it is also the first.
    const Case cases[] = {
        {{bgpStart, bgpMember, bgpMember}, {false, false, false}, {kFirst, kMiddle, kLast}},
        {{bgpMember, bgpMember}, {false, false}, {kNone, kNone}},
        {{bgpStart, bgpMember, bgpMember}, {false, false, true}, {kFirst, kLast, kNone}},
        {{bgpStart, bgpStart, bgpMember}, {false, false, false}, {kSingle, kFirst, kLast}},
        {{bgpStart, bgpNone, bgpMember}, {false, false, false}, {kSingle, kNone, kNone}},
    };
    for (const Case& c : cases) {
        Layout l;
        for (size_t i = 0; i < c.positions.size(); ++i) {
            FakeItemViewInfo* item = l.Group.Add(SmallButton());
            item->ButtonGroup = c.positions[i];
            item->BeginGroup = c.beginGroup[i];
        }
        // CalcInit alone is enough here, because the states do not depend on positions.
        l.Calculator.CalcInit(l.Group);
        for (size_t i = 0; i < c.states.size(); ++i)
            EXPECT_EQ(l.Group.Items[i]->State, c.states[i]) << "case " << (&c - cases) << " item " << i;
    }
}

TEST(RibbonGroupLayout, ColumnsWhoseButtonGroupEdgesMeetKeepTheColumnGap)
{
    // A column of single-item button groups next to a column of them: edge against edge.
    Layout l;
    for (int i = 0; i < 4; ++i)
        l.Group.Add(SmallButton(60, 20))->ButtonGroup = bgpStart;
    l.Run();
    EXPECT_EQ(l.Bounds(2).Right, 22);
    // Three groups fill the first column from 2 to 22. The fourth starts at 22 + 3 = 25 and ends
    // at 45, which with the margin makes 47. Plain columns would touch instead.
    EXPECT_EQ(l.Bounds(3).Left, 25);
    EXPECT_EQ(l.Group.ContentSize.cx, 47);
}

TEST(RibbonGroupLayout, ItemsAloneInTheirRowFollowTheirAlignment)
{
    struct Case
    {
        TdxBarItemAlign align;
        TRect bounds;
    };
    // The wider neighbours make the column 60 wide, from 2 to 62. The 30-pixel item has 30 to
    // spare: none of it goes to the left for iaLeft, 15 for iaCenter and all 30 for iaRight, while
    // iaClient stretches the item over the whole column.
    const Case cases[] = {
        {TdxBarItemAlign::iaLeft, {2, 22, 32, 44}},
        {TdxBarItemAlign::iaCenter, {17, 22, 47, 44}},
        {TdxBarItemAlign::iaRight, {32, 22, 62, 44}},
        {TdxBarItemAlign::iaClient, {2, 22, 62, 44}},
    };
    for (const Case& c : cases) {
        Layout l;
        l.Group.Add(SmallButton(60));
        l.Group.Add(SmallButton(30))->Align = c.align;
        l.Group.Add(SmallButton(60));
        l.Run();
        EXPECT_EQ(l.Bounds(1), c.bounds) << int(c.align);
    }
}

TEST(RibbonGroupLayout, ANarrowGroupIsCentredInItsCaptionWidth)
{
    Layout l;
    l.Group.CaptionWidth = 100;
    l.Group.Add(LargeButton(40));
    l.Run();
    EXPECT_EQ(l.Group.ContentSize.cx, 100);
    EXPECT_EQ(l.Bounds(0), (TRect{30, 0, 70, 66}));  // (100 - 44) div 2 to the right
}

TEST(RibbonGroupLayout, ALargeItemTurnsSmallOnlyWhenThatAddsNoEmptyRowPlaces)
{
    struct Case
    {
        int before, after;
        bool converts;
    };
    // Compare the empty places in the small columns, three per column, before and after. 2/0 goes
    // from one to none, 1/0 from two to one, and 1/1 from four to none, as all three items share a
    // column. 0/0, 3/0 and 3/3 have none before, and converting would open a column with two empty
    // places, so the item stays large.
    const Case cases[] = {{2, 0, true}, {1, 0, true}, {3, 3, false}, {0, 0, false}, {1, 1, true}, {3, 0, false}};
    for (const Case& c : cases) {
        Layout l;
        for (int i = 0; i < c.before; ++i)
            l.Group.Add(SmallButton());
        FakeItemViewInfo* large = l.Group.Add(LargeButton());
        for (int i = 0; i < c.after; ++i)
            l.Group.Add(SmallButton());
        l.Run();
        l.Calculator.PrepareReducing(l.Group);
        // There is no large-only item to split the row, so a single sequence holds the one large
        // item together with its counts of small units on either side.
        ASSERT_EQ(l.Calculator.GetSequences().size(), 1u);
        EXPECT_EQ(l.Calculator.GetSequences()[0][0].UnitsBefore, c.before);
        EXPECT_EQ(l.Calculator.GetSequences()[0][0].UnitsAfter, c.after);
        const int widthBefore = l.Group.ContentSize.cx;
        EXPECT_EQ(l.Calculator.ReduceWidth(l.Group, ivlSmallIconWithText), c.converts) << c.before << "/" << c.after;
        EXPECT_EQ(large->Level, c.converts ? ivlSmallIconWithText : ivlLargeIconWithText);
        if (c.converts) {
            // For 2/0 the content goes from 2 + 60 + 40 + 2 = 104 to 64. ReduceWidth has done the
            // new layout itself, as the test does not call CalcLayout again.
            EXPECT_NE(l.Group.ContentSize.cx, widthBefore);
        }  // laid out again
        // Nothing more can happen at this level: the item has either been converted already or is
        // refused for the same reason as before.
        EXPECT_FALSE(l.Calculator.ReduceWidth(l.Group, ivlSmallIconWithText));
    }
}

TEST(RibbonGroupLayout, SequencesReduceFromTheRightAndNeighboursFollowTogether)
{
    // Large-only items split the items into sequences; the rightmost sequence goes first and its
    // last large item first, pulling an adjacent large item with it when that one packs.
    Layout l;
    l.Group.Add(SmallButton());
    FakeItemViewInfo* a = l.Group.Add(LargeButton());
    // Cuts the row in two: the small button with a on the left, b with c on the right.
    l.Group.Add(LargeOnlyButton());
    FakeItemViewInfo* b = l.Group.Add(LargeButton());
    FakeItemViewInfo* c = l.Group.Add(LargeButton());
    l.Run();
    l.Calculator.PrepareReducing(l.Group);
    ASSERT_EQ(l.Calculator.GetSequences().size(), 2u);
    ASSERT_TRUE(l.Calculator.ReduceWidth(l.Group, ivlSmallIconWithText));
    EXPECT_EQ(c->Level, ivlSmallIconWithText);
    EXPECT_EQ(b->Level, ivlSmallIconWithText);  // next to c, and two small units pack
    EXPECT_EQ(a->Level, ivlLargeIconWithText);
    ASSERT_TRUE(l.Calculator.ReduceWidth(l.Group, ivlSmallIconWithText));
    EXPECT_EQ(a->Level, ivlSmallIconWithText);  // one small unit before it: it packs
    EXPECT_FALSE(l.Calculator.ReduceWidth(l.Group, ivlSmallIconWithText));
    EXPECT_EQ(l.Level(2), ivlLargeIconWithText);  // the large-only item never shrinks
    // Uses up the remaining levels. The work happens in the loop condition, so the body is empty,
    // and the limit of 10 steps keeps a reduction that always reports a change from looping for
    // ever.
    for (TdxBarItemViewLevel level : {ivlSmallIcon, ivlControlOnly})
        for (int step = 0; step < 10 && l.Calculator.ReduceWidth(l.Group, level); ++step) {
        }
    EXPECT_EQ(l.Level(2), ivlLargeIconWithText);
    EXPECT_EQ(l.Level(4), ivlSmallIcon);
}

TEST(RibbonGroupLayout, AColumnNarrowsOnlyThroughItsWidestItems)
{
    struct Case
    {
        const char* name;
        std::vector<std::array<int, 4>> widths;  // one column of three
        std::vector<int> levels;                 // after one step at ivlSmallIcon
        bool changed;
    };
    // In the first case the column shrinks from 60 to 20, and all three items must follow. In the
    // second the fixed item holds it at 50, so only the 60-pixel item has to shrink and the
    // 40-pixel one keeps its text. In the third the 60-pixel item has no smaller form, so
    // shrinking the others would gain nothing and no level changes.
    const Case cases[] = {
        {"all shrink", {{0, 60, 20, 0}, {0, 40, 20, 0}, {0, 30, 20, 0}}, {2, 2, 2}, true},
        {"a fixed item bounds the column", {{0, 60, 20, 0}, {0, 40, 20, 0}, {0, 50, 0, 0}}, {2, 1, 1}, true},
        {"the widest cannot shrink", {{0, 60, 0, 0}, {0, 40, 20, 0}, {0, 30, 20, 0}}, {1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        Layout l;
        for (const auto& w : c.widths)
            l.Group.Add(std::make_unique<FakeItemViewInfo>(w));
        l.Run();
        l.Calculator.PrepareReducing(l.Group);
        EXPECT_EQ(l.Calculator.ReduceWidth(l.Group, ivlSmallIcon), c.changed) << c.name;
        for (size_t i = 0; i < c.levels.size(); ++i)
            EXPECT_EQ(l.Level(int(i)), c.levels[i]) << c.name << " item " << i;
    }
}

TEST(RibbonGroupLayout, ColumnReductionWalksFromTheRightAndStartsOverPerLevel)
{
    Layout l;
    for (int i = 0; i < 6; ++i)
        l.Group.Add(SmallButton());
    l.Run();
    l.Calculator.PrepareReducing(l.Group);
    // The buttons already show this level, so nothing changes. The false result must not use up
    // the columns for the next level, which starts again at the rightmost one.
    EXPECT_FALSE(l.Calculator.ReduceWidth(l.Group, ivlSmallIconWithText));
    ASSERT_TRUE(l.Calculator.ReduceWidth(l.Group, ivlSmallIcon));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(l.Level(i), i >= 3 ? ivlSmallIcon : ivlSmallIconWithText) << i;
    // One step narrows one column, here the right one with items 3 to 5: 124 becomes 86. The next
    // step takes the left column, down to 48.
    EXPECT_EQ(l.Group.ContentSize.cx, 2 + 60 + 22 + 2);
    ASSERT_TRUE(l.Calculator.ReduceWidth(l.Group, ivlSmallIcon));
    EXPECT_EQ(l.Level(0), ivlSmallIcon);
    EXPECT_FALSE(l.Calculator.ReduceWidth(l.Group, ivlSmallIcon));
    EXPECT_EQ(l.Group.ContentSize.cx, 2 + 22 + 22 + 2);
}

TEST(RibbonGroupLayout, SeparatorsMoveWithTheirItems)
{
    Layout l;
    l.Group.CaptionWidth = 120;
    l.Group.Add(SmallButton(20));
    l.Group.Add(SmallButton(20))->BeginGroup = true;
    l.Run();
    ASSERT_EQ(l.Group.Separators.size(), 1u);
    // 2 + 20 + 8 + 20 + 2 = 52 wide, centred in 120: everything 34 to the right.
    EXPECT_EQ(l.Group.Separators[0].Bounds, (TRect{56, 5, 64, 60}));
    EXPECT_EQ(l.Bounds(1).Left, 64);
}
