#pragma once

#include "platform/rtl/geometry.h"

#include <span>
#include <vector>

// How the preview chooses its scale: a fixed one, or one that fits the page width, the whole
// page, or two pages side by side into the view. The numbers are the zoom menu's tags.
enum class PreviewZoomMode
{
    ByScale = 0,
    PageWidth = 1,
    WholePage = 2,
    TwoPages = 3
};

// The gap around and between pages, in view pixels.
inline constexpr Integer kPageGap = 10;
// The smallest scale a fitting mode gives, so a view squeezed to nothing or a page of no size
// cannot make a zero or negative scale.
inline constexpr double kMinPreviewScale = 0.01;

// Where the pages sit in the view at one scale.
struct PreviewLayout
{
    double Scale = 1.0;
    std::vector<TRect> PageRects;  // in view pixels at scroll position 0
    Integer HorzRange = 0;         // how far each scroll bar can move (0: the pages fit)
    Integer VertRange = 0;
};

// Lays the pages (their paper sizes in units) out in a view of viewSize pixels. A fitting mode
// computes the scale from the current page (0-based); ByScale keeps the given one.
PreviewLayout LayOutPreviewPages(std::span<const TSize> pageSizes, Integer currentPage, PreviewZoomMode mode,
                                 double scale, TSize viewSize);

// The first page whose rectangle spans the line at position (a layout coordinate, vertical when
// vertical is set); -1 when none does.
Integer PageAtLine(std::span<const TRect> pageRects, Integer position, bool vertical);
