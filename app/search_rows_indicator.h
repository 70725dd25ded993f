#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/types.h"

// The small panel that shows, while a grid scrolls, which rows are in view: the top row and the
// top row plus the rows fully in view, "41 - 53" for twelve rows fully in view from row 41 (the
// second number reaches the row cut off at the bottom). At the end of the list no row is cut off:
// the second number is then the last row, never one past it.
AnsiString VisibleRowsText(Integer topRow, Integer visibleRows, Integer lastRow);

// What the panel's place depends on: the grid's bounds in the panel's parent, its client size,
// the header row's height and the width of its vertical scroll bar.
struct RowsIndicatorGrid
{
    TRect Bounds;
    Integer ClientWidth = 0;
    Integer ClientHeight = 0;
    Integer HeaderHeight = 0;
    Integer ScrollBarWidth = 0;
};

inline constexpr Integer kRowsIndicatorHeight = 19;
inline constexpr Integer kRowsIndicatorBorder = 2;

// The panel's bounds: as wide as its text plus its borders and 4 pixels, at the grid's top right,
// left of the scroll bar and just below the header row.
TRect RowsIndicatorBounds(const RowsIndicatorGrid& grid, Integer textWidth);
