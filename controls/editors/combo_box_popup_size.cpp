// The size rules of a combo box popup: the list's preferred size, the snapping of a size the user
// drags to onto whole rows, and the window size around the list.
#include "controls/editors/combo_box_popup_size.h"

#include <algorithm>

namespace
{

Integer ItemCount(const ComboListMetrics& list)
{
    return Integer(list.ItemHeights.size());
}

Integer SumOfRows(const ComboListMetrics& list, Integer rows)
{
    Integer height = 0;
    for (Integer i = 0; i < rows; ++i)
        height += list.ItemHeights[std::size_t(i)];
    return height;
}

// The vertical bar takes its width from the text first. At width 150, extent 140 and a bar of 17,
// showing 8 of 10 rows leaves 133, so the horizontal bar appears; showing all 10 leaves 150 and it
// does not.
bool ShowsHorizontalBar(const ComboListMetrics& list, Integer rows, Integer width)
{
    const bool moreFollow = rows < ItemCount(list);
    return width - (moreFollow ? list.VScrollBarWidth : 0) < list.HorizontalExtent;
}

// A height equal to the maximum still fits.
bool PassesMaximum(Integer height, Integer maxHeight)
{
    return maxHeight > 0 && height > maxHeight;
}

// The rows the snapped height shows, following the drag row by row from the first.
Integer SnappedRowCount(const ComboListMetrics& list, const TSize& listSize, const TSize& size, Integer maxHeight)
{
    // With rows of 20, no horizontal bar and a drag to height 50, the loop passes 20 and 40 and
    // stops at 60. A list that was 40 high is growing and gets 2 rows; one that was 80 high is
    // shrinking and gets 3.
    const Integer count = ItemCount(list);
    for (Integer rows = 1; rows <= count; ++rows) {
        const Integer height = ComboListRowsHeight(list, rows, size.cx);
        const bool passed = PassesMaximum(height, maxHeight);
        if (height == size.cy && !passed)
            return rows;
        if (size.cy > height && !passed)
            continue;
        const bool grows = size.cy >= listSize.cy;
        // Never down to no row at all: an empty list could not be dragged open again.
        return passed || grows ? std::max(rows - 1, Integer(1)) : rows;
    }
    // The drag went beyond the last row, or the list is empty and the count is 0.
    return count;
}

}  // namespace

Integer ComboListRowsHeight(const ComboListMetrics& list, Integer rows, Integer width)
{
    // SumOfRows indexes the heights without a check, so the row count must be brought into range
    // first.
    rows = std::clamp(rows, Integer(0), ItemCount(list));
    Integer height = SumOfRows(list, rows);
    if (ShowsHorizontalBar(list, rows, width))
        height += list.HScrollBarHeight;
    return height;
}

// Ten items of height 20 with a widest text of 100, 8 rows asked for and a vertical bar of 17 give
// 100 + 4 + 17 = 121 by 160. A maxHeight of 130 cuts this to 6 rows, 120 high.
TSize ComboListPopupSize(const ComboListMetrics& list, Integer rows, Integer maxHeight, Integer maxWidth)
{
    const Integer count = ItemCount(list);
    const auto widthFor = [&list, count](Integer shownRows) {
        return list.WidestItem + kComboItemTextPadding + (count > shownRows ? list.VScrollBarWidth : 0);
    };
    const auto isClipped = [maxWidth](Integer width) { return maxWidth > 0 && maxWidth < width; };
    Integer shown = std::clamp(rows, Integer(0), count);
    Integer width = widthFor(shown);
    // It captures width by reference, so it answers for the current width; width has to be updated
    // before the height is asked for again.
    const auto heightOf = [&](Integer shownRows) {
        return SumOfRows(list, shownRows) + (isClipped(width) ? list.HScrollBarHeight : 0);
    };
    while (shown > 1 && PassesMaximum(heightOf(shown), maxHeight)) {
        --shown;
        // Dropping a row can bring in the vertical bar, and the wider list can then be clipped.
        // Three items of 20 with a widest text of 100, maxWidth 110, maxHeight 50 and bars of 17
        // start at 104 by 60. Two rows need width 121, are clipped and stand 57 high, so the loop
        // goes on to one row: 110 by 37.
        width = widthFor(shown);
    }
    return {isClipped(width) ? maxWidth : width, heightOf(shown)};
}

void SnapComboListSize(const ComboListMetrics& list, const TSize& listSize, TSize& size, Integer maxHeight)
{
    // An unchanged size is left alone, even when it does not end on a whole row.
    if (size.cx == listSize.cx && size.cy == listSize.cy)
        return;
    const Integer rows = SnappedRowCount(list, listSize, size, maxHeight);
    size.cy = ComboListRowsHeight(list, rows, size.cx);
    Integer minWidth = 0;
    if (rows < ItemCount(list))
        minWidth += list.VScrollBarWidth;
    if (ShowsHorizontalBar(list, rows, size.cx))
        minWidth += list.VScrollBarWidth;
    size.cx = std::max(size.cx, minWidth);
}

TSize ComboPopupWindowSize(const ComboPopupSizeInput& input)
{
    const TRect& e = input.ClientExtent;
    // A size the user chose counts only while the popup is still sizeable.
    const bool userSized = input.UserSized && input.Sizeable;
    Integer width = 0;
    if (userSized || (!input.AutoSize && input.Requested.cx > 0))
        width = input.Requested.cx;
    else if (input.AutoSize)
        width = std::max(input.Preferred.cx + e.Left + e.Right, input.EditWidth);
    else
        width = input.EditWidth;
    if (input.Sizeable && input.Minimum.cx > 0)
        width = std::max(width, input.Minimum.cx);

    Integer height = 0;
    // A popup that is auto-sized and not sizeable follows its rows even when a height was
    // requested.
    if ((!userSized && input.Requested.cy <= 0) || (!input.Sizeable && input.AutoSize))
        height = input.Preferred.cy + e.Top + e.Bottom;
    else
        height = input.Requested.cy;
    if (input.Sizeable && input.Minimum.cy > 0)
        height = std::max(height, input.Minimum.cy);
    // The smallest window size is applied last, so it wins over each of the rules above.
    return {std::max(width, input.MinClientExtent.cx), std::max(height, input.MinClientExtent.cy)};
}
