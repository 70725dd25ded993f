#include "tests/platform/forms/grid_test_support.h"

namespace
{
using GridPainting = GridTest;

const COLORREF kWhite = ColorToRGB(clWindow);

// How many pixels of a horizontal run differ from a colour.
int CountNot(GridTest& t, Integer y, Integer x0, Integer x1, COLORREF color)
{
    int count = 0;
    for (Integer x = x0; x < x1; ++x)
        if (t.Pixel(x, y) != color)
            ++count;
    return count;
}

TEST_F(GridPainting, LinesFollowTheirOptions)
{
    struct Case
    {
        const char* what;
        TGridOption removed;
        TPoint where;
        COLORREF expected;
    };
    // Cell (1,1) spans 41..80 x 21..40; its right line is x = 81, its bottom line y = 41.
    // Fixed cell (0,1)'s right line is x = 40, fixed cell (1,0)'s bottom line y = 20.
    const Case cases[] = {
        {"data vertical line", goVertLine, {81, 30}, ColorToRGB(clSilver)},
        {"data horizontal line", goHorzLine, {60, 41}, ColorToRGB(clSilver)},
        {"fixed vertical line", goFixedVertLine, {40, 30}, ColorToRGB(clBlack)},
        {"fixed horizontal line", goFixedHorzLine, {60, 20}, ColorToRGB(clBlack)},
    };
    for (const Case& c : cases) {
        TGridOptions all{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine};
        Grid->SetOptions(all);
        Settle();
        EXPECT_EQ(Pixel(c.where.X, c.where.Y), c.expected) << c.what << " drawn";
        all.Exclude(c.removed);
        Grid->SetOptions(all);
        Settle();
        EXPECT_NE(Pixel(c.where.X, c.where.Y), c.expected) << c.what << " left out";
    }
    // Cells: the fixed colour in the header, the grid colour in the body.
    EXPECT_EQ(Pixel(20, 10), ColorToRGB(clBtnFace));
    EXPECT_EQ(Pixel(100, 50), kWhite);
}

TEST_F(GridPainting, LineWidthZeroPacksCellsTogether)
{
    Grid->SetGridLineWidth(0);
    EXPECT_EQ(Grid->CellRect(1, 1), (TRect{40, 20, 80, 40}));
    Settle();
    EXPECT_EQ(Pixel(40, 30), ColorToRGB(clHighlight)) << "no line: the selected cell starts where the fixed one ends";
    EXPECT_EQ(Pixel(20, 30), ColorToRGB(clBtnFace));
}

TEST_F(GridPainting, FocusRectangleAndSelectionColours)
{
    // Not focused: the current cell is drawn selected, with no focus rectangle.
    EXPECT_EQ(Pixel(60, 30), ColorToRGB(clHighlight));
    Focus();
    // Focused: the grid's colour inside, a dotted rectangle on the cell's edge.
    EXPECT_EQ(Pixel(60, 30), kWhite);
    EXPECT_GE(CountNot(*this, 21, 41, 81, kWhite), 10) << "top edge dotted";
    EXPECT_EQ(CountNot(*this, 22, 43, 79, kWhite), 0) << "inside is clear";
    EXPECT_EQ(CountNot(*this, 42, 41, 81, kWhite), 0) << "the next row has no rectangle";
    ASSERT_TRUE(States.count(std::make_pair(1, 1)));
    EXPECT_TRUE(StateOf(1, 1).Contains(gdFocused));
    EXPECT_TRUE(StateOf(1, 1).Contains(gdSelected));
    EXPECT_TRUE(StateOf(0, 0).Contains(gdFixed));

    // Drawing the focused cell selected is an option.
    Grid->SetOptions(Grid->GetOptions() + TGridOptions{goDrawFocusSelected});
    Settle();
    EXPECT_EQ(Pixel(60, 30), ColorToRGB(clHighlight));

    // Row select: the whole row is selected and one rectangle runs round it.
    Grid->SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect});
    Settle();
    EXPECT_EQ(Pixel(180, 30), ColorToRGB(clHighlight));
    EXPECT_EQ(Pixel(20, 30), ColorToRGB(clBtnFace)) << "the fixed column is not part of the row";
    EXPECT_GE(CountNot(*this, 21, 41, 204, ColorToRGB(clHighlight)), 60) << "the rectangle spans the row";
}

TEST_F(GridPainting, WithoutDefaultDrawingTheCellsAreTheHandlers)
{
    Grid->SetDefaultDrawing(false);
    Grid->OnDrawCell = TDrawCellEvent([this](TObject*, Integer col, Integer row, TRect rect, TGridDrawState) {
        Grid->GetCanvas()->GetBrush()->SetColor(col == 2 && row == 2 ? clRed : clLime);
        Grid->GetCanvas()->FillRect(rect);
    });
    Focus();
    Grid->Invalidate();
    Settle();
    EXPECT_EQ(Pixel(100, 50), ColorToRGB(clRed));
    EXPECT_EQ(Pixel(60, 30), ColorToRGB(clLime)) << "no selection colour";
    EXPECT_EQ(CountNot(*this, 21, 41, 81, ColorToRGB(clLime)), 0) << "no focus rectangle";
    EXPECT_EQ(Pixel(20, 10), ColorToRGB(clLime));
}

TEST_F(GridPainting, MovingTheCurrentCellRepaintsOnlyTheTwoCells)
{
    Focus();
    Drawn.clear();
    Key(VK_RIGHT);
    std::vector<TGridCoord> expected{{1, 1}, {2, 1}};
    EXPECT_EQ(Drawn, expected);
    Drawn.clear();
    Grid->InvalidateCell(3, 4);
    Settle();
    EXPECT_EQ(Drawn, (std::vector<TGridCoord>{{3, 4}}));
    Drawn.clear();
    Grid->InvalidateRow(2);
    Settle();
    EXPECT_EQ(Drawn.size(), 5u);
    Drawn.clear();
    Grid->InvalidateCol(4);
    Settle();
    EXPECT_EQ(Drawn.size(), 6u);
}
TEST_F(GridPainting, ScrollingByARowKeepsThePixelsAndPaintsOnlyTheRowBroughtIn)
{
    Grid->SetRowCount(20);
    Grid->SetDefaultDrawing(false);
    Grid->OnDrawCell = TDrawCellEvent([this](TObject*, Integer col, Integer row, TRect rect, TGridDrawState) {
        Drawn.push_back({col, row});
        Grid->GetCanvas()->GetBrush()->SetColor(row % 2 == 0 ? clRed : clLime);
        Grid->GetCanvas()->FillRect(rect);
    });
    Grid->Invalidate();
    Settle();
    EXPECT_EQ(Pixel(60, 30), ColorToRGB(clLime)) << "row 1";
    Drawn.clear();
    Grid->SetTopRow(2);
    Settle();
    for (const TGridCoord& cell : Drawn)
        EXPECT_EQ(cell.Y, 6) << "only the row scrolled in is drawn, not " << cell.X << "," << cell.Y;
    EXPECT_EQ(Drawn.size(), 5u);
    EXPECT_EQ(Pixel(60, 30), ColorToRGB(clRed)) << "row 2 moved up under the fixed row";
    EXPECT_EQ(Pixel(60, 10), ColorToRGB(clRed)) << "the fixed row stayed";
    EXPECT_EQ(Pixel(60, 115), ColorToRGB(clRed)) << "row 6 painted at the bottom";
    // A jump of more than a page repaints the whole scrolled area.
    Drawn.clear();
    Grid->SetTopRow(12);
    Settle();
    EXPECT_EQ(Drawn.size(), 25u);
}

}  // namespace
