/*
 * Drags the borders and cells of the grid's headers and checks which columns or rows get resized
 * or moved. Both actions depend on options, so the same drag is tried with and without them. A
 * drag from a header line changes the size of the column or row before that line, while a drag
 * from the middle of a header cell carries the whole column or row to another place.
 */
#include "tests/platform/forms/grid_test_support.h"

namespace
{
using GridSizing = GridTest;

TEST_F(GridSizing, DraggingAHeaderBorderSizesTheColumnOrRowOnlyWithTheOption)
{
    struct Case
    {
        const char* what;
        TGridOption option;
        TPoint from, to;  // client points
        // Selects which size to read back: column widths when true, row heights when false.
        bool column;
        Integer index, expected;
    };
    // Column 1's line is x = 81 on the header row; row 1's line is y = 41 on the header column.
    const Case cases[] = {
        {"column wider", goColSizing, {81, 10}, {101, 10}, true, 1, 60},
        {"column narrower", goColSizing, {81, 10}, {61, 10}, true, 1, 20},
        {"row taller", goRowSizing, {20, 41}, {20, 51}, false, 1, 30},
    };
    for (const Case& c : cases) {
        for (bool withOption : {false, true}) {
            // Setting the defaults again also drops the size left by the previous drag. Without
            // that, column 1 would still be 60 wide and its line no longer at x = 81, where the
            // next case presses.
            Grid->SetDefaultColWidth(40);
            Grid->SetDefaultRowHeight(20);
            TGridOptions options{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine};
            if (withOption)
                options.Include(c.option);
            Grid->SetOptions(options);
            test_driver::Drag(Screen(c.from.X, c.from.Y), Screen(c.to.X, c.to.Y));
            Settle();
            const Integer size = c.column ? Grid->GetColWidths(c.index) : Grid->GetRowHeights(c.index);
            EXPECT_EQ(size, withOption ? c.expected : (c.column ? 40 : 20)) << c.what << " option " << withOption;
            EXPECT_EQ(Grid->GetGridState(), gsNormal);
        }
    }
}

// Column 1 grows from 40 to 60 pixels, so its line goes from x = 81 to x = 101, and both places
// have to be painted again.
TEST_F(GridSizing, SizedColumnIsRepaintedWithItsNewLine)
{
    Grid->SetOptions(Grid->GetOptions() + TGridOptions{goColSizing});
    test_driver::Drag(Screen(81, 10), Screen(101, 10));
    Settle();
    EXPECT_EQ(Pixel(101, 30), ColorToRGB(clSilver)) << "the line moved right";
    EXPECT_EQ(Pixel(81, 30), ColorToRGB(clWindow)) << "the old line is inside the cell now";
}

TEST_F(GridSizing, DraggingAHeaderCellMovesTheColumnOrRow)
{
    std::vector<std::pair<Integer, Integer>> colMoves;
    std::vector<std::pair<Integer, Integer>> rowMoves;
    Grid->OnColumnMoved = TMovedEvent([&](TObject*, Integer from, Integer to) { colMoves.push_back({from, to}); });
    Grid->OnRowMoved = TMovedEvent([&](TObject*, Integer from, Integer to) { rowMoves.push_back({from, to}); });
    // A width of its own marks column 1, so that it can be recognised after the move.
    Grid->SetColWidths(1, 30);

    test_driver::Drag(CellCenter(1, 0), CellCenter(3, 0));
    Settle();
    EXPECT_TRUE(colMoves.empty()) << "moving is an option";

    Grid->SetOptions(Grid->GetOptions() + TGridOptions{goColMoving, goRowMoving});
    test_driver::Drag(CellCenter(1, 0), CellCenter(3, 0));
    Settle();
    EXPECT_EQ(colMoves, (std::vector<std::pair<Integer, Integer>>{{1, 3}}));
    EXPECT_EQ(Grid->GetColWidths(3), 30) << "the width travels with the column";
    // The old column 2, with the default width, has moved up into place 1.
    EXPECT_EQ(Grid->GetColWidths(1), 40);
    EXPECT_EQ(Grid->GetCol(), 3) << "the current column travels too";

    test_driver::Drag(CellCenter(0, 4), CellCenter(0, 2));
    Settle();
    EXPECT_EQ(rowMoves, (std::vector<std::pair<Integer, Integer>>{{4, 2}}));
    // The current row 1 lies outside the moved stretch of rows 2 to 4, so it keeps its number.
    EXPECT_EQ(Grid->GetRow(), 1);

    // Dropping on the cell it came from is no move.
    test_driver::Drag(CellCenter(2, 0), CellCenter(2, 0));
    Settle();
    EXPECT_EQ(colMoves.size(), 1u);
}
}  // namespace
