/*
 * Computes the text and the place of the panel that names the visible rows of a grid.
 */
#include "app/search_rows_indicator.h"

#include "platform/rtl/int_text.h"

#include <algorithm>

AnsiString VisibleRowsText(Integer topRow, Integer visibleRows, Integer lastRow)
{
    // The outer maximum keeps the range from running backwards: top row 1 with last row 0 gives "1
    // - 1".
    return IntToStr(topRow) + " - " + IntToStr(std::max(topRow, std::min(topRow + visibleRows, lastRow)));
}

TRect RowsIndicatorBounds(const RowsIndicatorGrid& grid, Integer textWidth)
{
    const Integer gridWidth = grid.Bounds.Right - grid.Bounds.Left;
    const Integer gridHeight = grid.Bounds.Bottom - grid.Bounds.Top;
    const Integer width = textWidth + 2 * kRowsIndicatorBorder + 4;
    // What the client area and scroll bar leave of the width is the frame on both sides, hence the
    // half below.
    const Integer frame = gridWidth - grid.ClientWidth - grid.ScrollBarWidth;
    const Integer left = grid.Bounds.Left + gridWidth - grid.ScrollBarWidth - frame / 2 - width - 4;
    const Integer top = grid.Bounds.Top + grid.HeaderHeight + (gridHeight - grid.ClientHeight) / 2 + 3;
    return TRect{left, top, left + width, top + kRowsIndicatorHeight};
}
