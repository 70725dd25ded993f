/*
 * Checks where a grid puts its cells and how far it can scroll. The first two tests drive
 * GridSizes alone, as a sparse list of row or column sizes; the rest drive the fixture's live
 * grid, changing counts, sizes and the top row and then reading back rectangles, hit tests and
 * visible counts. The expected pixels all build on the fixture's layout, where each cell is
 * followed by a one pixel line, so a default column takes 41 pixels and a default row 21.
 */
#include "tests/platform/forms/grid_test_support.h"

#include "platform/forms/grid_sizes.h"

namespace
{
TEST(GridSizes, StoresOnlySizesThatDifferFromTheDefault)
{
    GridSizes sizes(1'000'000, 18);
    EXPECT_EQ(sizes.StoredCount(), 0u);
    // The third argument is added once per item, as a line width: a million rows of 18 + 1.
    EXPECT_EQ(sizes.Span(0, 1'000'000, 1), Int64(1'000'000) * 19);
    sizes.SetSize(500'000, 40);
    sizes.SetSize(10, 18);  // the default: nothing to keep
    EXPECT_EQ(sizes.StoredCount(), 1u);
    // Only the sized row changes the total, by 40 - 18 = 22.
    EXPECT_EQ(sizes.Span(0, 1'000'000, 1), Int64(1'000'000) * 19 + 22);
    EXPECT_EQ(sizes.Span(0, 500'000, 0), Int64(500'000) * 18) << "the span stops before the sized row";
    sizes.SetCount(400'000);
    EXPECT_EQ(sizes.StoredCount(), 0u) << "shrinking forgets sizes past the end";
}

// Move takes the size out and puts it back at the target index, so 1 to 3 turns 10, 11, 12, 13, 14
// into 10, 12, 13, 11, 14. Delete closes the gap and lowers Count by one.
TEST(GridSizes, MovingAndDeletingCarrySizesAlong)
{
    struct Case
    {
        const char* what;
        int from;
        int to;  // -1: delete from
        std::vector<Integer> expected;
    };
    // Start: sizes 10, 11, 12, 13, 14 (default 10).
    const Case cases[] = {
        {"forward", 1, 3, {10, 12, 13, 11, 14}},
        {"backward", 4, 0, {14, 10, 11, 12, 13}},
        {"same place", 2, 2, {10, 11, 12, 13, 14}},
        {"delete", 1, -1, {10, 12, 13, 14}},
    };
    for (const Case& c : cases) {
        GridSizes sizes(5, 10);
        for (int i = 0; i < 5; ++i)
            sizes.SetSize(i, 10 + i);
        if (c.to < 0)
            sizes.Delete(c.from);
        else
            sizes.Move(c.from, c.to);
        std::vector<Integer> got;
        for (int i = 0; i < sizes.Count(); ++i)
            got.push_back(sizes.Size(i));
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

using GridGeometry = GridTest;

TEST_F(GridGeometry, CellRectsAndMouseCoordsFollowSizesLinesAndScrolling)
{
    Grid->SetColWidths(1, 60);
    Grid->SetRowHeights(2, 30);
    EXPECT_EQ(Grid->CellRect(0, 0), (TRect{0, 0, 40, 20}));
    EXPECT_EQ(Grid->CellRect(1, 1), (TRect{41, 21, 101, 41}));
    // Column 1 ends at 41 + 60 = 101 and its line takes that pixel, so column 2 starts at 102. Row
    // 2 starts at 42 and ends at 42 + 30 = 72.
    EXPECT_EQ(Grid->CellRect(2, 2), (TRect{102, 42, 142, 72}));
    struct Case
    {
        Integer x, y;
        TGridCoord cell;
    };
    // A point on a line counts for the cell to its left or above: 72 is the line under row 2.
    // Points outside the client area give -1 for both coordinates, even when only one of them is
    // outside.
    const Case cases[] = {
        {0, 0, {0, 0}},    {39, 19, {0, 0}},  {40, 20, {0, 0}},   // the line belongs to the cell before it
        {41, 21, {1, 1}},  {101, 41, {1, 1}}, {102, 72, {2, 2}},  {205, 125, {4, 5}},
        {-1, 5, {-1, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Grid->MouseCoord(c.x, c.y), c.cell) << c.x << "," << c.y;

    // Scrolled down by one row, row 1 is out of view and row 2 sits just below the fixed row.
    Grid->SetRowCount(20);
    Grid->SetTopRow(2);
    EXPECT_EQ(Grid->GetTopRow(), 2);
    EXPECT_EQ(Grid->CellRect(1, 1), (TRect{0, 0, 0, 0}));
    EXPECT_EQ(Grid->CellRect(1, 2), (TRect{41, 21, 101, 51}));
    EXPECT_EQ(Grid->MouseCoord(50, 25), (TGridCoord{1, 2}));
    EXPECT_EQ(Grid->CellRect(1, 0).Top, 0) << "fixed rows stay in place";
}

TEST_F(GridGeometry, VisibleCountsAndTheLastPageBoundScrolling)
{
    Grid->SetRowCount(100);
    // 126 pixels: one fixed row of 21, then five rows of 21 fit exactly.
    EXPECT_EQ(Grid->GetVisibleRowCount(), 5);
    EXPECT_EQ(Grid->GetVisibleColCount(), 4);
    // With five rows to a page the largest top row is 100 - 5 = 95.
    Grid->SetTopRow(1000);
    EXPECT_EQ(Grid->GetTopRow(), 95) << "the last page ends with the last row";
    Grid->SetTopRow(-5);
    EXPECT_EQ(Grid->GetTopRow(), 1) << "never above the first scrolling row";
    Grid->SetTopRow(95);
    Grid->SetRowCount(10);
    Settle();
    EXPECT_EQ(Grid->GetTopRow(), 5) << "shrinking pulls the top row back";
}

// A fixed count has to stay strictly below its total count, so 5 of 5 columns is already refused.
// Size indexes run from 0 to count - 1.
TEST_F(GridGeometry, BadStructureRaisesTheGridError)
{
    try {
        Grid->SetFixedCols(5);
        FAIL() << "no exception";
    } catch (const EInvalidGridOperation& e) {
        EXPECT_EQ(e.Message(), "Fixed column count must be less than column count");
    }
    try {
        Grid->SetFixedRows(6);
        FAIL() << "no exception";
    } catch (const EInvalidGridOperation& e) {
        EXPECT_EQ(e.Message(), "Fixed row count must be less than row count");
    }
    EXPECT_THROW(Grid->SetColWidths(5, 10), EInvalidGridOperation);
    EXPECT_THROW(Grid->SetRowHeights(-1, 10), EInvalidGridOperation);
    // Cutting the counts below the fixed counts takes the fixed counts down too.
    Grid->SetColCount(1);
    EXPECT_EQ(Grid->GetFixedCols(), 0);
}

TEST_F(GridGeometry, AMillionRowsCostNothingUntilSizedAndScrollToTheEnd)
{
    Grid->SetRowCount(1'000'000);
    Grid->SetRowHeights(999'999, 40);
    Grid->SetTopRow(999'999);
    // The last row is 40 high: it shares the last page with three rows of 21 (126 - 21 fixed).
    EXPECT_EQ(Grid->GetTopRow(), 999'996);
    EXPECT_EQ(Grid->CellRect(1, 999'999), (TRect{41, 84, 81, 124}));
    Drawn.clear();
    Grid->Invalidate();
    Settle();
    // Five columns by the fixed row and the four rows of the last page.
    EXPECT_EQ(Drawn.size(), 5u * 5u) << "only the cells on screen are drawn";
}
}  // namespace
