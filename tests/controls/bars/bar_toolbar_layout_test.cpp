#include "controls/bars/bar_toolbar_layout.h"

#include <gtest/gtest.h>

namespace
{
TdxToolbarItem Item(int along, bool beginGroup = false, TdxBarItemAlign align = TdxBarItemAlign::iaLeft)
{
    TdxToolbarItem item;
    item.Along = along;
    item.Across = 22;
    item.BeginGroup = beginGroup;
    item.Align = align;
    item.MinAlong = 10;
    return item;
}

TdxToolbarLine Line(int length, bool wraps = false)
{
    TdxToolbarLine line;
    line.LineLength = length;
    line.Wraps = wraps;
    line.FixedRowHeight = 22;
    line.ClientWidth = length;
    line.SeparatorSize = 6;
    return line;
}

// The drop position across a site whose two rows are 26 pixels thick: before the strip a point
// joins the row, in the strip it opens a new row after it, past the strip it joins the next row.
TEST(ToolbarLayout, TheDropStripOpensANewRow)
{
    const std::vector<TdxDockSpan> rows{{0, 26}, {26, 52}};
    struct Case
    {
        bool leading;
        int coord;
        int row;
        bool newRow;
    } cases[] = {
        {true, 5, 0, false},    // in row 0 before its strip (0 + 9)
        {true, 9, 1, true},     // the strip of row 0: a new row 1
        {true, 13, 1, true},
        {true, 14, 1, false},   // past the strip: joins row 1
        {true, 35, 2, true},    // the strip of row 1 (26 + 9): a new last row
        {true, -12, 0, true},   // above the site, in the strip before the first row
        {true, 60, 2, true},    // below the rows: a new last row
        // On a trailing site (bottom, right) each strip sits 14 pixels before its span's end.
        {false, 5, 0, false},
        {false, 12, 1, true},
        {false, 20, 1, false},
        {false, 40, 2, true},
        {false, -10, 0, true},
    };
    for (const Case& c : cases) {
        bool newRow = false;
        const int row = DockRowIndexAtPoint(rows, c.leading, 52, c.coord, 23, newRow);
        SCOPED_TRACE(testing::Message() << "leading " << c.leading << " at " << c.coord);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(newRow, c.newRow);
    }
    bool newRow = false;
    EXPECT_EQ(DockRowIndexAtPoint({}, true, 52, 40, 23, newRow), 0);
    EXPECT_TRUE(newRow) << "an empty site always opens its first row";
}

TdxDockColumn Column(int position, int minLength, int fullLength)
{
    TdxDockColumn col;
    col.Position = position;
    col.MinLength = minLength;
    col.FullLength = fullLength;
    return col;
}

// Three bars of 100 full and 30 minimum length in a row too short for them: the last ones give up
// their length first, down to their minimum, and the first still starts at 0.
TEST(ToolbarLayout, AnOverflowingRowShrinksItsLastBarsFirst)
{
    struct Case
    {
        int length;
        int starts[3];
        int lengths[3];
        bool truncated[3];
    } cases[] = {
        {300, {0, 100, 200}, {100, 100, 100}, {false, false, false}},
        {260, {0, 100, 200}, {100, 100, 60}, {false, false, true}},
        {230, {0, 100, 200}, {100, 100, 30}, {false, false, true}},
        {200, {0, 100, 170}, {100, 70, 30}, {false, true, true}},
        {120, {0, 60, 90}, {60, 30, 30}, {true, true, true}},
        {50, {0, 30, 60}, {30, 30, 30}, {true, true, true}},  // at their minimum, past the end
    };
    for (const Case& c : cases) {
        std::vector<TdxDockColumn> cols{Column(0, 30, 100), Column(100, 30, 100), Column(200, 30, 100)};
        AlignDockColumns(cols, c.length);
        SCOPED_TRACE(testing::Message() << "row length " << c.length);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(cols[std::size_t(i)].Start, c.starts[i]) << "bar " << i;
            EXPECT_EQ(cols[std::size_t(i)].Length, c.lengths[i]) << "bar " << i;
            EXPECT_EQ(cols[std::size_t(i)].Truncated, c.truncated[i]) << "bar " << i;
        }
    }
}

TEST(ToolbarLayout, BarsKeepTheirPlacesWhenTheyFitAndTheRestSpaceIsFilled)
{
    std::vector<TdxDockColumn> cols{Column(0, 30, 80), Column(150, 30, 80)};
    AlignDockColumns(cols, 400);
    EXPECT_EQ(cols[1].Start, 150) << "a bar stays where it was dropped";
    cols = {Column(0, 30, 80), Column(360, 30, 80)};
    AlignDockColumns(cols, 400);
    EXPECT_EQ(cols[1].Start, 320) << "but not past the row's end";

    cols = {Column(0, 30, 80), Column(150, 30, 80)};
    cols[0].UseRestSpace = true;
    AlignDockColumns(cols, 400);
    EXPECT_EQ(cols[0].Start, 0);
    EXPECT_EQ(cols[0].Length, 150) << "up to the next bar";
    cols[0].UseRestSpace = false;
    cols[1].UseRestSpace = true;
    AlignDockColumns(cols, 400);
    EXPECT_EQ(cols[1].Start, 80);
    EXPECT_EQ(cols[1].Length, 320) << "up to the row's end";

    std::vector<TdxDockColumn> whole{Column(50, 30, 120)};
    whole[0].WholeRow = true;
    AlignDockColumns(whole, 400);
    EXPECT_EQ(whole[0].Start, 0);
    EXPECT_EQ(whole[0].Length, 400) << "a WholeRow bar is as long as the row";
    AlignDockColumns(whole, 90);
    EXPECT_EQ(whole[0].Length, 90);
    EXPECT_TRUE(whole[0].Truncated);
}

TEST(ToolbarLayout, ANarrowBarStillShowsItsFirstItem)
{
    std::vector<TdxToolbarItem> items{Item(40), Item(40)};
    EXPECT_FALSE(PlaceToolbarItems(Line(25), items));
    EXPECT_TRUE(items[0].Placed);
    EXPECT_EQ(items[0].Rect, (TRect{0, 0, 40, 22}));
    EXPECT_FALSE(items[1].Placed);
    EXPECT_TRUE(items[0].RowEnd);

    TdxToolbarLine quick = Line(25);
    quick.QuickAccess = true;
    PlaceToolbarItems(quick, items);
    EXPECT_FALSE(items[0].Placed) << "the quick-access bar shows nothing then";
}

TEST(ToolbarLayout, AlignedItemsUseTheRestOfTheLine)
{
    struct Case
    {
        TdxBarItemAlign align;
        TRect rect;
    } cases[] = {
        {TdxBarItemAlign::iaLeft, {30, 4, 70, 26}},
        {TdxBarItemAlign::iaCenter, {95, 4, 135, 26}},
        {TdxBarItemAlign::iaRight, {160, 4, 200, 26}},
        {TdxBarItemAlign::iaClient, {30, 4, 200, 26}},
    };
    for (const Case& c : cases) {
        std::vector<TdxToolbarItem> items{Item(30), Item(40, false, c.align), Item(20)};
        TdxToolbarLine line = Line(200);
        line.FixedRowHeight = 30;
        const bool truncated = PlaceToolbarItems(line, items);
        SCOPED_TRACE(int(c.align));
        EXPECT_EQ(items[1].Rect, c.rect);
        // An aligned item takes the rest of the line: the items after it are left out.
        EXPECT_EQ(truncated, c.align != TdxBarItemAlign::iaLeft);
        EXPECT_EQ(items[2].Placed, c.align == TdxBarItemAlign::iaLeft);
    }
}

TEST(ToolbarLayout, WrappingMovesAWholeGroupToTheNextRow)
{
    // 40 + 40 | 6 + 40 + 40: the second group overflows at its second item and moves whole.
    std::vector<TdxToolbarItem> items{Item(40), Item(40), Item(40, true), Item(40)};
    TSize size{40, 22};
    CalcToolbarWrappedSize(items, 150, 0, 6, {}, size);
    EXPECT_FALSE(items[1].RowBreak);
    EXPECT_TRUE(items[2].RowBreak) << "the group starts the next row";
    EXPECT_FALSE(items[3].RowBreak);
    EXPECT_EQ(size.cx, 80);
    EXPECT_EQ(size.cy, 22 + 6 + 22) << "the row break at a group start adds the separator once";

    TdxToolbarLine line = Line(150, true);
    PlaceToolbarItems(line, items);
    EXPECT_EQ(items[2].Rect, (TRect{0, 28, 40, 50}));
    EXPECT_EQ(items[3].Rect, (TRect{40, 28, 80, 50}));
    EXPECT_TRUE(items[1].RowEnd);

    // Without groups the row simply breaks where the length ends.
    std::vector<TdxToolbarItem> plain{Item(40), Item(40), Item(40), Item(40)};
    size = {40, 22};
    CalcToolbarWrappedSize(plain, 100, 0, 6, {}, size);
    EXPECT_TRUE(plain[2].RowBreak);
    EXPECT_EQ(size.cy, 44);
    // A shown mark takes its room from the length.
    size = {40, 22};
    CalcToolbarWrappedSize(plain, 170, 11, 6, {}, size);
    EXPECT_TRUE(plain[3].RowBreak);
}
} // namespace
