/*
 * Places the report's pages in the preview's view with plain arithmetic, keeping no state between
 * calls. The layout first takes its scale from the current page, then settles how many pages stand
 * in a row, and last walks the rows from top to bottom. Rectangles are stored in page order, so an
 * index found by the line lookup is also a page index.
 */
#include "report/report_preview_layout.h"

#include "platform/rtl/numbers.h"

#include <algorithm>

namespace
{
// Leaves the gaps out of the view before dividing by the page size. A view 820 wide and a page of
// 1000 units give (820 - 20) / 1000 = 0.8 for one page's width. Two pages need three gaps. A page
// with no size in the fitted direction falls back to the given scale.
double FittingScale(TSize page, PreviewZoomMode mode, double scale, TSize view)
{
    double fitted = scale;
    switch (mode) {
    // Returned as given, without the lower limit that the fitting modes get.
    case PreviewZoomMode::ByScale: return scale;
    case PreviewZoomMode::PageWidth:
        fitted = page.cx > 0 ? double(view.cx - 2 * kPageGap) / page.cx : scale;
        break;
    case PreviewZoomMode::WholePage:
        fitted = page.cy > 0 ? double(view.cy - 2 * kPageGap) / page.cy : scale;
        break;
    case PreviewZoomMode::TwoPages:
        fitted = page.cx > 0 ? double(view.cx - 3 * kPageGap) / (2.0 * page.cx) : scale;
        break;
    }
    return std::max(fitted, kMinPreviewScale);
}

Integer Scaled(Integer units, double scale)
{
    return Integer(Round(units * scale));
}

// The most pages that ever stand side by side within the view's width (at least one).
Integer PagesPerRow(std::span<const TSize> pages, double scale, Integer viewWidth)
{
    Integer best = 1;
    Integer inRow = 0;
    Integer x = kPageGap;
    for (const TSize& page : pages) {
        const Integer width = Scaled(page.cx, scale);
        // A page wider than the view still takes a place in an empty row, so the walk always moves
        // on.
        if (inRow > 0 && x + width + kPageGap > viewWidth) {
            inRow = 0;
            x = kPageGap;
        }
        x += width + kPageGap;
        ++inRow;
        // Three pages 100 wide take x from 10 to 120, 230 and 340, so a view of 340 holds three;
        // at 339 the third wraps and the best is 2.
        if (x <= viewWidth)
            best = std::max(best, inRow);
    }
    return best;
}
}  // namespace

PreviewLayout LayOutPreviewPages(std::span<const TSize> pageSizes, Integer currentPage, PreviewZoomMode mode,
                                 double scale, TSize viewSize)
{
    PreviewLayout layout;
    if (pageSizes.empty()) {
        layout.Scale = scale;
        return layout;
    }
    const Integer last = Integer(pageSizes.size()) - 1;
    const std::size_t current = std::size_t(std::clamp<Integer>(currentPage, 0, last));
    layout.Scale = FittingScale(pageSizes[current], mode, scale, viewSize);
    Integer perRow = PagesPerRow(pageSizes, layout.Scale, viewSize.cx);
    if (mode == PreviewZoomMode::WholePage)
        perRow = 1;
    else if (mode == PreviewZoomMode::TwoPages)
        perRow = 2;

    Integer right = 0;
    Integer bottom = 0;
    Integer y = kPageGap;
    // Rows are groups of perRow pages by index, whatever their widths. With mixed sizes a row can
    // be wider than the view, and right records that for the scroll range.
    for (std::size_t first = 0; first < pageSizes.size(); first += std::size_t(perRow)) {
        const std::size_t last = std::min(pageSizes.size(), first + std::size_t(perRow));
        Integer x = kPageGap;
        Integer rowHeight = 0;
        for (std::size_t i = first; i < last; ++i) {
            const Integer width = Scaled(pageSizes[i].cx, layout.Scale);
            const Integer height = Scaled(pageSizes[i].cy, layout.Scale);
            Integer left = x;
            // Only a single column is centred; a page as wide as the view or wider starts at the
            // gap.
            if (perRow == 1 && width < viewSize.cx)
                left = (viewSize.cx - width) / 2;
            layout.PageRects.push_back(TRect{left, y, left + width, y + height});
            x += width + kPageGap;
            rowHeight = std::max(rowHeight, height);
            right = std::max(right, left + width);
        }
        y += rowHeight + kPageGap;
        bottom = std::max(bottom, y - kPageGap);
    }
    // The added gap keeps a margin past the last edge when scrolled to the end: a bottom of 810 in
    // a view of 500 gives a range of 320.
    layout.HorzRange = std::max(0, right - viewSize.cx + kPageGap);
    layout.VertRange = std::max(0, bottom - viewSize.cy + kPageGap);
    return layout;
}

Integer PageAtLine(std::span<const TRect> pageRects, Integer position, bool vertical)
{
    for (std::size_t i = 0; i < pageRects.size(); ++i) {
        const TRect& r = pageRects[i];
        const Integer from = vertical ? r.Top : r.Left;
        const Integer to = vertical ? r.Bottom : r.Right;
        // Both edges count as inside. Pages side by side share a vertical span, so the lowest
        // index wins there; a line in a gap matches no page.
        if (position >= from && position <= to)
            return Integer(i);
    }
    return -1;
}
