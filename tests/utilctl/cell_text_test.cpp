/*
 * Paints a letter into one grid cell under three pairs of alignment codes and reads the pixels
 * back to see where the ink went.
 */
#include "utilctl/cell_text.h"

#include "tests/utilctl/rx_grid_test_support.h"

namespace {
using CellTextTest = RxGridTest;

TEST_F(CellTextTest, GridCellTextAlignsByTheNamedSides)
{
    // "W" in black on a white cell 40 x 30, by horizontal and vertical alignment; the ink's
    // leftmost column and top row tell where it went.
    Grid->SetRowHeights(2, 30);
    // The paint handler captures both by reference, so each repaint uses the values ink has just
    // set.
    int alignment = 0;
    int verticalAlignment = 0;
    Grid->OnDrawCell = TDrawCellEvent([&](TObject*, Integer col, Integer row, TRect rect, TGridDrawState) {
        if (col != 2 || row != 2)
            return;
        Grid->GetCanvas()->GetBrush()->SetColor(clWhite);
        Grid->GetCanvas()->GetFont()->SetColor(clBlack);
        Grid->GetCanvas()->FillRect(rect);
        DrawGridCellText(Grid, col, row, "W", rect, alignment, verticalAlignment, /*wordWrap=*/false,
                         /*rightToLeft=*/false);
    });
    const TRect cell = Grid->CellRect(2, 2);
    auto ink = [&](int h, int v, int& left, int& top) {
        alignment = h;
        verticalAlignment = v;
        Grid->InvalidateCell(2, 2);
        // The repaint has to happen before the pixels are read.
        test_driver::PumpUntilIdle();
        // Starts at or beyond the largest offset inside the cell, so the first inked pixel
        // replaces it.
        left = cell.Right;
        top = cell.Bottom;
        for (int y = cell.Top; y < cell.Bottom; ++y)
            for (int x = cell.Left; x < cell.Right; ++x)
                if (Pixel(x, y) != RGB(255, 255, 255)) {
                    left = std::min(left, x - cell.Left);
                    top = std::min(top, y - cell.Top);
                }
    };
    int leftOfLeft = 0, topOfTop = 0, leftOfCentre = 0, topOfCentre = 0, leftOfRight = 0, topOfBottom = 0;
    // The two code sets differ: horizontally 1 is right and 2 is centre, vertically 1 is centre
    // and 2 is bottom.
    ink(0, 0, leftOfLeft, topOfTop);
    ink(2, 1, leftOfCentre, topOfCentre);
    ink(1, 2, leftOfRight, topOfBottom);
    EXPECT_LT(leftOfLeft, 5);
    EXPECT_LT(leftOfLeft, leftOfCentre);
    EXPECT_LT(leftOfCentre, leftOfRight);
    // 20 is half the cell's width, so right-aligned ink begins in the right half.
    EXPECT_GT(leftOfRight, 20);
    EXPECT_LT(topOfTop, topOfCentre);
    EXPECT_LT(topOfCentre, topOfBottom);
}
} // namespace
