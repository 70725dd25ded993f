/*
 * Works out where toolbar items and docked bar windows go, first as plain geometry and then for
 * real windows. The free functions take measured numbers and write their answers into the same
 * structs. The TdxBarControl methods feed them: MeasureItems turns shown links into items, the
 * size methods try lengths on them, and BeforeCalcItemRects places them and hands the rectangles
 * to the links. Sizing stores RowBreak on the item controls and measuring reads it back, so a
 * wrapping bar is laid out with the breaks of its latest sizing. Sizing also changes the links'
 * recent count, which GetDockedSize puts back.
 */
#include "controls/bars/bar_toolbar_layout.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_painter.h"
#include "controls/bars/bar_toolbar_control.h"
#include "platform/gdi/region.h"

#include <algorithm>

namespace
{
// With EndAlong and MoveAlong this lets the placement treat both directions alike: along is y on a
// vertical bar and x on a horizontal one.
int StartAlong(const TRect& r, bool vertical)
{
    return vertical ? r.Top : r.Left;
}

int EndAlong(const TRect& r, bool vertical)
{
    return vertical ? r.Bottom : r.Right;
}

void MoveAlong(TRect& r, bool vertical, int delta)
{
    if (vertical)
        OffsetRect(r, 0, delta);
    else
        OffsetRect(r, delta, 0);
}

// Rows of a wrapping bar are centred across once their height is known.
void FinishRow(const TdxToolbarLine& line, std::vector<TdxToolbarItem>& items, int first, int last, int rowHeight)
{
    for (int i = first; i <= last; ++i) {
        TdxToolbarItem& item = items[std::size_t(i)];
        if (!item.Placed)
            continue;
        // Rows of a vertical bar grow leftward from their right edge, so the shift is negative: an
        // item 20 wide in a row of 30 moves 5 to the left. On a horizontal bar it moves 5 down.
        if (line.Vertical)
            OffsetRect(item.Rect, (item.Rect.Width() - rowHeight) / 2, 0);
        else
            OffsetRect(item.Rect, 0, (rowHeight - item.Rect.Height()) / 2);
        item.RowHeight = rowHeight;
    }
}
} // namespace

// Walks the items once, keeping the run along the line in position and the row's place across in
// rowOffset. Earlier answers are cleared first, so items left over when a line that does not wrap
// is full keep an empty Rect and Placed false.
bool PlaceToolbarItems(const TdxToolbarLine& line, std::vector<TdxToolbarItem>& items)
{
    const bool vertical = line.Vertical;
    int position = 0, rowOffset = 0, rowStart = 0, last = -1;
    int rowHeight = line.Wraps ? 0 : line.FixedRowHeight;
    bool truncated = false;
    for (auto& item : items) {
        item.Rect = {};
        item.Placed = false;
        item.RowEnd = false;
    }
    const int count = int(items.size());
    for (int i = 0; i < count; ++i) {
        TdxToolbarItem& item = items[std::size_t(i)];
        // A separator is only reserved behind another item; a group that starts the line gets no
        // indent.
        int indent = item.BeginGroup && position > 0 ? line.SeparatorSize : 0;
        // The first item of a line is placed even when it is too long, except on a quick access
        // bar that does not wrap. With a length of 100 and items of 40, the third would end at 120
        // and overflows.
        const bool overflows = (position > 0 || (!line.Wraps && line.QuickAccess)) &&
                               position + indent + item.Along > line.LineLength;
        if (overflows || (line.Wraps && item.RowBreak && i > 0)) {
            if (!line.Wraps)
                break;
            if (last >= 0)
                items[std::size_t(last)].RowEnd = true;
            FinishRow(line, items, rowStart, i - 1, rowHeight);
            // The indent of a group that opens a row is spent between the rows instead of along
            // the line: after a row 22 high with a separator of 6, the next row starts 28 further
            // across. It is then zeroed so the item itself starts at 0.
            rowOffset += rowHeight + indent;
            position = indent = rowHeight = 0;
            rowStart = i;
        }
        TRect r;
        // Wrapped items sit at the row's near edge for now, because the row's height is known only
        // after its last item; FinishRow centres them later. A line that does not wrap has a fixed
        // height, so its items are centred at once.
        if (line.Wraps && !vertical)
            r = {position + indent, rowOffset, position + indent + item.Along, rowOffset + item.Across};
        else if (line.Wraps)
            r = {line.ClientWidth - rowOffset - item.Across, position + indent, line.ClientWidth - rowOffset,
                 position + indent + item.Along};
        else if (!vertical)
            r = {position + indent, (rowHeight - item.Across) / 2, position + indent + item.Along,
                 (rowHeight - item.Across) / 2 + item.Across};
        else
            r = {(rowHeight - item.Across) / 2, position + indent, (rowHeight - item.Across) / 2 + item.Across,
                 position + indent + item.Along};

        int lineLength = line.LineLength;
        // An aligned item on a wrapping bar stays clear of the system buttons, but only if it fits
        // in front of them; otherwise it may use the whole line.
        if (item.Align != TdxBarItemAlign::iaLeft && line.Wraps && line.SystemButtonsAlong > 0 &&
            EndAlong(r, vertical) + line.SystemButtonsAlong <= lineLength)
            lineLength -= line.SystemButtonsAlong;
        switch (item.Align) {
        // Centres within the room left after the earlier items, not within the whole line: an item
        // at 20 to 60 on a line of 100 moves by 20 to 40 to 80.
        case TdxBarItemAlign::iaCenter: MoveAlong(r, vertical, (lineLength - EndAlong(r, vertical)) / 2); break;
        case TdxBarItemAlign::iaRight: MoveAlong(r, vertical, lineLength - EndAlong(r, vertical)); break;
        case TdxBarItemAlign::iaClient: {
            // The item stretches to the end of the line, yet never gets shorter than MinAlong, so
            // it can reach past the line.
            const int end = std::max(lineLength, StartAlong(r, vertical) + item.MinAlong);
            (vertical ? r.Bottom : r.Right) = end;
            break;
        }
        default: break;
        }
        if (item.Align != TdxBarItemAlign::iaLeft) {
            // An aligned item uses up the line, so the position jumps to the end and later items
            // have to break the row or stop.
            position = lineLength;
            if (i + 1 < count)
                truncated = true;
        } else {
            position += indent + item.Along;
        }
        item.Rect = r;
        item.Placed = true;
        // On a wrapping bar this is only a provisional height, which FinishRow overwrites for the
        // whole row.
        item.RowHeight = rowHeight;
        rowHeight = std::max(rowHeight, item.Across);
        last = i;
    }
    // The loop finishes a row only when the next one opens, so the last row is still waiting here.
    if (line.Wraps && last >= 0)
        FinishRow(line, items, rowStart, last, rowHeight);
    if (last >= 0)
        items[std::size_t(last)].RowEnd = true;
    return truncated;
}

// Here b is the run along the current row, f its height, t the offset of that row across and c the
// longest finished row. Take length 100, separator 6 and items of 40, 40 (group start) and 30,
// each 22 high. The third would reach 116, so the walk returns to the second, which opens a row at
// 28. The result is 70 along and 50 across.
void CalcToolbarWrappedSize(std::vector<TdxToolbarItem>& items, int length, int mark, int separatorSize,
                            const TSize& systemButtons, TSize& size)
{
    // The incoming size.cx acts as a minimum: the rows may use at least that length, and the
    // result never falls below it.
    length = std::max(length, int(size.cx)) - mark;
    int b = 0, f = 0, t = 0, c = 0;
    int groupStart = -1, savedB = 0, savedF = 0;
    bool fresh = true, retry = false;
    const int count = int(items.size());
    for (int i = 0; i < count; ++i) {
        TdxToolbarItem& item = items[std::size_t(i)];
        const int g = item.BeginGroup && b > 0 ? separatorSize : 0;
        // Remembers the row as it was before this group, so that the group can be taken back out
        // of it if a later member overflows.
        if (g > 0) {
            groupStart = i;
            savedB = b;
            savedF = f;
        }
        int m = b + g + item.Along;
        // Three things open a row: an item that does not fit, the second visit to a group start,
        // and a new group that follows one which itself had to be split. In that last case fresh
        // is false, and the new group does not share the split group's last row.
        if ((b > 0 && m > length) || retry || (g > 0 && !fresh)) {
            item.RowBreak = true;
            fresh = false;
            // Going back is allowed only once per group. On the second visit retry is set, so the
            // break is carried out and the walk cannot loop on the same group.
            if (groupStart >= 0 && !retry) {
                // The whole group moves to the next row: walk again from its start.
                i = groupStart - 1;
                b = savedB;
                f = savedF;
                retry = true;
                fresh = true;
                continue;
            }
            if (retry) {
                fresh = true;
                retry = false;
            }
            m = item.Along;
            // With no group start remembered, a group too long for a whole row is split at the
            // item that overflows instead of being moved again.
            groupStart = -1;
            c = std::max(c, b);
            t += g + f;
            f = 0;
        } else {
            // Must be written for items that fit too, as it clears breaks left from an earlier
            // sizing at another length.
            item.RowBreak = false;
        }
        b = m;
        f = std::max(f, item.Across);
    }
    // Without items the caller's height is kept as it came in.
    if (count > 0)
        size.cy = t + f;
    // The system buttons follow the last row if they fit there, otherwise they take a row of their
    // own below it.
    if (systemButtons.cx > 0 || systemButtons.cy > 0) {
        if (b + systemButtons.cx <= length)
            b += systemButtons.cx;
        else
            size.cy += systemButtons.cy;
    }
    size.cx = std::max({int(size.cx), c, b});
}

int ToolbarFullLength(const std::vector<TdxToolbarItem>& items, int separatorSize)
{
    int total = 0;
    for (const TdxToolbarItem& item : items)
        total += (item.BeginGroup && total > 0 ? separatorSize : 0) + item.Along;
    return total;
}

// Works from the last column to the first, so each bar's start limits the one before it. In a row
// of 100 with two bars of full length 80 and minimum 20 at positions 0 and 60, the second gets 60
// to 100 and the first is cut to 0 to 60.
void AlignDockColumns(std::vector<TdxDockColumn>& columns, int length)
{
    const int count = int(columns.size());
    if (count == 0)
        return;
    for (TdxDockColumn& col : columns)
        col.Truncated = false;
    // Only the first column is checked and laid out here; the answers of further columns are not
    // computed apart from the cleared Truncated.
    if (columns[0].WholeRow) {
        TdxDockColumn& col = columns[0];
        col.Start = 0;
        col.Length = std::max(length, col.MinLength);
        col.Truncated = !col.Wraps && col.Length < col.FullLength;
        return;
    }
    // Running totals of the minimum and full lengths in front of each column. They bound where a
    // column may start: the bars before it need at least the first and can use at most the second.
    std::vector<int> minBefore(std::size_t(count) + 1, 0), fullBefore(std::size_t(count) + 1, 0);
    for (int i = 0; i < count; ++i) {
        minBefore[std::size_t(i) + 1] = minBefore[std::size_t(i)] + columns[std::size_t(i)].MinLength;
        fullBefore[std::size_t(i) + 1] = fullBefore[std::size_t(i)] + columns[std::size_t(i)].FullLength;
    }
    auto clampBefore = [&](int i, int v) {
        return std::min(std::max(v, minBefore[std::size_t(i)]), fullBefore[std::size_t(i)]);
    };
    if (length < fullBefore[std::size_t(count)]) {
        int end = length;
        for (int i = count - 1; i >= 0; --i) {
            TdxDockColumn& col = columns[std::size_t(i)];
            int p = clampBefore(i, col.Position);
            // A bar following the dragged one is pulled back against its end. The new place is
            // stored in Position too, so the caller sees the bar's wanted position change, not
            // just its answer.
            if (i > 0 && columns[std::size_t(i) - 1].Moving) {
                const TdxDockColumn& dragged = columns[std::size_t(i) - 1];
                const int draggedEnd = std::max(dragged.Position, minBefore[std::size_t(i) - 1]) + dragged.FullLength;
                if (draggedEnd < p) {
                    p = draggedEnd;
                    col.Position = p;
                }
            }
            const int room = end - p;
            int len = col.FullLength;
            if (room < col.FullLength) {
                // A wrapping bar answers a shorter length with more rows, and a bar whose minimum
                // equals its full length hides nothing, so neither counts as truncated.
                col.Truncated = !(col.Wraps || col.MinLength == col.FullLength);
                len = std::max(room, col.MinLength);
            }
            // The first bar absorbs what the others leave, so the row has no gap at its start.
            if (i == 0)
                len = std::max(len, end);
            col.Length = len;
            col.Start = i == 0 ? 0 : clampBefore(i, end - len);
            end -= len;
        }
    } else {
        int limit = length;
        for (int i = count - 1; i >= 0; --i) {
            TdxDockColumn& col = columns[std::size_t(i)];
            col.Length = col.FullLength;
            int start = col.Position;
            if (start + col.Length > limit)
                start = limit - col.Length;
            // Never starts before the full lengths of the earlier bars, which guarantees them
            // room. In a row of 300, a bar of 80 wanted at 250 is drawn back to 220; wanted at 50
            // behind another bar of 80, it is pushed to 80.
            col.Start = std::max(start, fullBefore[std::size_t(i)]);
            limit = col.Start;
        }
    }
    // Runs first to last because each such bar starts where its predecessor now ends, which an
    // earlier turn of this loop may have changed.
    for (int i = 0; i < count; ++i) {
        TdxDockColumn& col = columns[std::size_t(i)];
        if (!col.UseRestSpace)
            continue;
        col.Start = i == 0 ? 0 : columns[std::size_t(i) - 1].Start + columns[std::size_t(i) - 1].Length;
        const int next = i + 1 < count ? columns[std::size_t(i) + 1].Start : length;
        col.Length = std::max(next - col.Start, col.MinLength);
    }
    // A truncated last bar is stretched to the end of the row, so no strip stays empty behind it.
    TdxDockColumn& lastCol = columns[std::size_t(count) - 1];
    if (lastCol.Truncated)
        lastCol.Length = std::max(length - lastCol.Start, lastCol.MinLength);
}

namespace
{
// The span of drop index r across a site: the zone before the rows (r = -1), a row, or the zone
// after them (r = the row count).
TdxDockSpan DropSpan(const std::vector<TdxDockSpan>& rows, bool leading, int extent, int size, int zone, int r)
{
    if (r == -1)
        return leading ? TdxDockSpan{-zone, 0} : TdxDockSpan{extent - size - zone, extent - size};
    if (r == int(rows.size()))
        return leading ? TdxDockSpan{size, size + zone} : TdxDockSpan{extent, extent + zone};
    return rows[std::size_t(r)];
}

// The 5-pixel strip of a span that opens a new row.
int DropStripStart(const TdxDockSpan& span, bool leading, int zone)
{
    // With a zone of 23, a leading span has its strip at pixels 9 to 13, and a trailing span has
    // it from 14 to 10 pixels before its end.
    return leading ? span.Start + (zone - 5) / 2 : span.End - (zone - 5) / 2 - 5;
}
} // namespace

// Each span is split by its strip: in front of it the point joins row r, on it a new row opens at
// r + 1, and behind it the point joins row r + 1. The zones around the rows can yield -1 and count
// + 1, so the result is not always an index into rows.
int DockRowIndexAtPoint(const std::vector<TdxDockSpan>& rows, bool leading, int extent, int coord, int zone,
                        bool& newRow)
{
    const int count = int(rows.size());
    newRow = false;
    if (count == 0) {
        newRow = true;
        return 0;
    }
    int size = 0;
    for (const TdxDockSpan& row : rows)
        size += row.End - row.Start;
    for (int r = -1; r <= count; ++r) {
        const TdxDockSpan span = DropSpan(rows, leading, extent, size, zone, r);
        const int stripStart = DropStripStart(span, leading, zone);
        const int stripEnd = stripStart + 5;
        // Marks that this span did not match; -1 cannot serve, since it is a real answer for the
        // outer part of the zone before the rows.
        int answer = -2;
        if (coord >= span.Start && coord < stripStart)
            answer = r;
        else if (coord >= stripStart && coord < stripEnd) {
            answer = r + 1;
            newRow = true;
        } else if (coord >= stripEnd && coord < span.End)
            answer = r + 1;
        if (answer != -2) {
            // There is no row to join past the last one, so such an answer also opens a new row.
            if (answer >= count)
                newRow = true;
            return answer;
        }
    }
    newRow = true;
    return coord < size ? 0 : count;
}

int DockRowCentre(const std::vector<TdxDockSpan>& rows, bool leading, int extent, int zone, int index, bool newRow)
{
    const int count = int(rows.size());
    if (count == 0)
        return 0;
    int size = 0;
    for (const TdxDockSpan& row : rows)
        size += row.End - row.Start;
    const auto stripStart = [&](int r) {
        return DropStripStart(DropSpan(rows, leading, extent, size, zone, r), leading, zone);
    };
    index = std::clamp(index, 0, count);
    // The strip is 5 pixels wide, so adding 2 hits its middle. A row index equal to the count can
    // only mean a new row, whatever newRow says.
    if (newRow || index == count)
        return stripStart(index - 1) + 2;
    // Between the strip before the row and the row's own strip.
    return (stripStart(index - 1) + 5 + stripStart(index)) / 2;
}

// --- The toolbar window's sizes and placement ---------------------------------------------------

void TdxBarControl::ShowAllLinks()
{
    // A recent count of -1 stands for no limit on the shown links.
    if (GetItemLinks() != nullptr && GetItemLinks()->GetRecentLinkCount() != -1)
        GetItemLinks()->SetRecentLinkCount(-1);
}

// While a scope is open, each control of these bars is measured once and the kept size is reused,
// even if the control changes meanwhile. The bars are held as plain pointers and must outlive the
// scope.
TdxBarControl::TMeasureScope::TMeasureScope(std::vector<TdxBarControl*> bars) : FBars(std::move(bars))
{
    for (TdxBarControl* bar : FBars)
        ++bar->FMeasureScopes;
}

TdxBarControl::TMeasureScope::~TMeasureScope()
{
    // Scopes can be nested or overlap on a bar; the kept sizes go only when the last of them
    // closes.
    for (TdxBarControl* bar : FBars)
        if (--bar->FMeasureScopes == 0)
            bar->FMeasuredControls.clear();
}

TSize TdxBarControl::MeasureControl(TdxBarItemControl* control)
{
    if (FMeasureScopes > 0) {
        const auto kept = FMeasuredControls.find(control);
        if (kept != FMeasuredControls.end())
            return kept->second;
    }
    // The controls' names run across: CalcHeight is the extent on the screen's x axis.
    const TSize screen = control->CalcSize();
    // Outside a scope nothing would clear the entry, so the size is not kept.
    if (FMeasureScopes > 0)
        FMeasuredControls.emplace(control, screen);
    return screen;
}

// Fills two parallel lists: items[i] always belongs to controls[i], and a link without a control
// is left out of both. Callers rely on this when they write answers back by index. Controls that
// do not exist yet are created on the way, and without a window handle both lists stay empty.
void TdxBarControl::MeasureItems(std::vector<TdxToolbarItem>& items, std::vector<TdxBarItemControl*>& controls,
                                 TdxBarDockingStyle style)
{
    items.clear();
    controls.clear();
    TdxBarItemLinks* links = GetItemLinks();
    if (links == nullptr || !HandleAllocated())
        return;
    const bool vertical = IsVerticalDockingStyle(style);
    items.reserve(std::size_t(links->GetShownLinkCount()));
    // Walks the whole list once alongside the shown links: asking each link for its group start
    // would search the list for it again.
    Integer listIndex = 0;
    for (int i = 0; i < links->GetShownLinkCount(); ++i) {
        TdxBarItemLink* link = links->GetShownLink(i);
        // Asked for each shown link, before the check that may skip it, because listIndex is
        // carried from one call to the next.
        const bool beginGroup = links->ShownLinkBeginsGroup(i, listIndex);
        if (link->GetControl() == nullptr)
            link->CreateControl();
        TdxBarItemControl* control = link->GetControl();
        if (control == nullptr)
            continue;
        const TSize screen = MeasureControl(control);
        TdxToolbarItem item;
        item.Along = vertical ? screen.cy : screen.cx;
        item.Across = vertical ? screen.cx : screen.cy;
        item.BeginGroup = beginGroup;
        item.Align = link->GetItem() != nullptr ? link->GetItem()->GetAlign() : TdxBarItemAlign::iaLeft;
        item.MinAlong = control->GetMinHeight();
        item.RowBreak = control->RowBreak;
        items.push_back(item);
        controls.push_back(control);
    }
}

// Cuts the list to one shown link for the measuring and then restores the previous count.
void TdxBarControl::MeasureFirstLink(std::vector<TdxToolbarItem>& items, std::vector<TdxBarItemControl*>& controls,
                                     TdxBarDockingStyle style)
{
    TdxBarItemLinks* links = GetItemLinks();
    const int recent = links != nullptr ? links->GetRecentLinkCount() : -1;
    if (links != nullptr)
        links->SetRecentLinkCount(1);
    MeasureItems(items, controls, style);
    if (links != nullptr)
        links->SetRecentLinkCount(recent);
}

// Answers the least width on screen, whatever the docking side. A vertical or wrapping bar needs
// its widest item; a single horizontal line needs just its first link and the system buttons.
// Measuring with dsTop makes Along the width.
int TdxBarControl::CalcVertSize(TdxBarDockingStyle style)
{
    std::vector<TdxToolbarItem> items;
    std::vector<TdxBarItemControl*> controls;
    int result = 0;
    if (IsVerticalDockingStyle(style) || CanWrapItems()) {
        MeasureItems(items, controls, dsTop);
        if (items.empty())
            result = GetPainter()->GetEmptyBarWidth(this);
        for (const TdxToolbarItem& item : items)
            result = std::max(result, item.Along);
    } else {
        MeasureFirstLink(items, controls, dsTop);
        result = (items.empty() ? GetPainter()->GetEmptyBarWidth(this) : items[0].Along) + GetSystemButtonSize().cx *
                                                                                          (HasSystemButtons() ? 1 : 0);
    }
    if (HasSystemButtons())
        result = std::max(result, int(GetSystemButtonSize().cx));
    if ((style == dsTop || style == dsBottom) && IsMarkVisible())
        result += GetPainter()->GetMarkSize();
    return result;
}

// Answers the least height on screen, the counterpart of CalcVertSize. A horizontal or wrapping
// bar needs its tallest item, while a vertical bar in one line can shrink to its first link, whose
// height is Along when measured with dsLeft.
int TdxBarControl::CalcHorzSize(TdxBarDockingStyle style)
{
    std::vector<TdxToolbarItem> items;
    std::vector<TdxBarItemControl*> controls;
    int result = 0;
    if (!IsVerticalDockingStyle(style) || CanWrapItems()) {
        MeasureItems(items, controls, dsTop);
        result = GetPainter()->GetEmptyBarHeight();
        for (const TdxToolbarItem& item : items)
            result = std::max(result, item.Across);
    } else {
        MeasureFirstLink(items, controls, dsLeft);
        result = items.empty() ? GetPainter()->GetEmptyBarHeight() : items[0].Along;
    }
    if (IsVerticalDockingStyle(style) && IsMarkVisible())
        result += GetPainter()->GetMarkSize();
    return result;
}

// Measures with the recent limit lifted, so hidden links count too. The limit is restored before
// CalcVertSize is asked, which then measures the links as they were shown.
int TdxBarControl::GetFullWidth(TdxBarDockingStyle style)
{
    std::vector<TdxToolbarItem> items;
    std::vector<TdxBarItemControl*> controls;
    const int recent = GetItemLinks() != nullptr ? GetItemLinks()->GetRecentLinkCount() : -1;
    ShowAllLinks();
    MeasureItems(items, controls, dsTop);
    int result = 0;
    if (!IsVerticalDockingStyle(style) || CanWrapItems()) {
        result = ToolbarFullLength(items, GetSeparatorSize());
        if ((style == dsTop || style == dsBottom) && IsMarkVisible())
            result += GetPainter()->GetMarkSize();
    } else {
        for (const TdxToolbarItem& item : items)
            result = std::max(result, item.Along);
    }
    if (GetItemLinks() != nullptr && recent != -1)
        GetItemLinks()->SetRecentLinkCount(recent);
    return std::max(result, CalcVertSize(style));
}

// Mirrors GetFullWidth for heights: dsLeft makes Along the height, and the limit on recent links
// is lifted and restored in the same way.
int TdxBarControl::GetFullHeight(TdxBarDockingStyle style)
{
    std::vector<TdxToolbarItem> items;
    std::vector<TdxBarItemControl*> controls;
    const int recent = GetItemLinks() != nullptr ? GetItemLinks()->GetRecentLinkCount() : -1;
    ShowAllLinks();
    MeasureItems(items, controls, dsLeft);
    int result = 0;
    if (IsVerticalDockingStyle(style) || CanWrapItems()) {
        result = ToolbarFullLength(items, GetSeparatorSize());
        if (IsVerticalDockingStyle(style) && IsMarkVisible())
            result += GetPainter()->GetMarkSize();
    } else {
        for (const TdxToolbarItem& item : items)
            result = std::max(result, item.Along);
    }
    if (GetItemLinks() != nullptr && recent != -1)
        GetItemLinks()->SetRecentLinkCount(recent);
    return std::max(result, CalcHorzSize(style));
}

void TdxBarControl::CalcWrappedSize(TdxBarDockingStyle style, int length, TSize& size)
{
    std::vector<TdxToolbarItem> items;
    std::vector<TdxBarItemControl*> controls;
    const bool vertical = IsVerticalDockingStyle(style);
    MeasureItems(items, controls, style);
    const int mark = style != dsNone && IsMarkVisible() ? GetPainter()->GetMarkSize() : 0;
    // The row calculation works in along and across, so a vertical bar's width and height are
    // swapped on the way in and back again on the way out.
    TSize along = vertical ? TSize{size.cy, size.cx} : size;
    const TSize systemButtons{GetSystemButtonsExtent(), GetSystemButtonsExtent(true)};
    CalcToolbarWrappedSize(items, length, mark, GetSeparatorSize(), systemButtons, along);
    size = vertical ? TSize{along.cy, along.cx} : along;
    // Keeps the breaks on the controls, where MeasureItems picks them up for the next placement.
    for (std::size_t i = 0; i < items.size(); ++i)
        controls[i]->RowBreak = items[i].RowBreak;
}

namespace
{
// How many links of the list fit in a length, and the length and the largest across size they take.
int FittingLength(const std::vector<TdxToolbarItem>& items, int separatorSize, int length, int& across, bool& all)
{
    int used = 0;
    across = 0;
    all = true;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int indent = items[i].BeginGroup && used > 0 ? separatorSize : 0;
        // The first item always counts, so the length returned can exceed the one asked for.
        if (i > 0 && used + indent + items[i].Along > length) {
            all = false;
            break;
        }
        used += indent + items[i].Along;
        across = std::max(across, items[i].Across);
    }
    return used;
}
} // namespace

int TdxBarControl::LineMarkSize()
{
    TdxBarItemLinks* links = GetItemLinks();
    return links != nullptr && links->GetShowableLinkCount() > 0 && IsMarkVisible() ? GetPainter()->GetMarkSize() : 0;
}

// May leave the list with a different recent count, chosen to fit the length; GetDockedSize relies
// on that during sizing and restores the old count afterwards.
int TdxBarControl::FitLinksInLine(TdxBarDockingStyle style, int length, int& across)
{
    std::vector<TdxToolbarItem> items;
    std::vector<TdxBarItemControl*> controls;
    MeasureItems(items, controls, style);
    bool all = true;
    int found = FittingLength(items, GetSeparatorSize(), length, across, all);
    TdxBarItemLinks* links = GetItemLinks();
    TdxBarManager* manager = GetBarManager();
    if (all || links == nullptr || !links->UsesRecentItems() || manager == nullptr || manager->IsDesigning())
        return found;
    // A personalised toolbar shows as many of its recently used links as fit.
    int best = 1;
    // Adds one link at a time and measures again, since another link may become visible at each
    // count. It stops at the first count that overflows; one link is kept even if it is too long.
    for (int n = 2; n <= links->GetShowableLinkCount(); ++n) {
        links->SetRecentLinkCount(n);
        MeasureItems(items, controls, style);
        int a = 0;
        bool fit = true;
        FittingLength(items, GetSeparatorSize(), length, a, fit);
        if (!fit)
            break;
        best = n;
    }
    links->SetRecentLinkCount(best >= links->GetShowableLinkCount() ? -1 : best);
    MeasureItems(items, controls, style);
    return FittingLength(items, GetSeparatorSize(), length, across, all);
}

// Finds the size for a given width. For wrapping bars this and CalcSizeForHeight call each other,
// but only across directions: each solves one direction straight through CalcWrappedSize, so the
// calls end there.
void TdxBarControl::CalcSize(TdxBarDockingStyle style, int width, TSize& size)
{
    ShowAllLinks();
    const bool vertical = IsVerticalDockingStyle(style);
    if (CanWrapItems()) {
        if (vertical) {
            // Starts as high as all items in one column and gives up a pixel of height at a time
            // until the columns fill the width. An unchanged height means the minimum is reached,
            // and the loop has to stop.
            CalcSizeForHeight(style, GetFullHeight(style), size);
            while (size.cx < width && size.cy > 1) {
                TSize next;
                CalcSizeForHeight(style, size.cy - 1, next);
                if (next.cy == size.cy)
                    break;
                size = next;
            }
        } else {
            size = {CalcVertSize(style), CalcHorzSize(style)};
            CalcWrappedSize(style, width, size);
        }
        return;
    }
    if (vertical) {
        size = {CalcVertSize(style), GetFullHeight(style)};
        return;
    }
    size = {CalcVertSize(style), CalcHorzSize(style)};
    width = std::max(width, int(size.cx));
    const int mark = LineMarkSize();
    const int system = GetSystemButtonsExtent();
    // Mark and system buttons come off before fitting and are added back after. With a width of
    // 200, a mark of 12 and buttons of 18, links get 170; if they use 150, the bar becomes 180
    // wide.
    width -= mark + system;
    int across = 0;
    const int found = FitLinksInLine(style, width, across);
    size.cx = std::max(int(size.cx), found + mark) + system;
    size.cy = std::max(across, GetSystemButtonsExtent(true));
}

void TdxBarControl::CalcSizeForHeight(TdxBarDockingStyle style, int height, TSize& size)
{
    ShowAllLinks();
    const bool vertical = IsVerticalDockingStyle(style);
    if (CanWrapItems()) {
        if (vertical) {
            size = {CalcVertSize(style), CalcHorzSize(style)};
            CalcWrappedSize(style, height, size);
            return;
        }
        // A wrapping horizontal bar narrows a pixel at a time until its rows reach the height.
        int width = GetFullWidth(style);
        CalcSize(style, width, size);
        const int least = CalcVertSize(style);
        while (size.cy < height && width > least) {
            --width;
            TSize next;
            CalcSize(style, width, next);
            // A width that makes the bar higher than allowed is dropped, and the last size that
            // fitted stays.
            if (next.cy > height)
                break;
            size = next;
        }
        return;
    }
    if (!vertical) {
        size = {GetFullWidth(style), CalcHorzSize(style)};
        return;
    }
    size = {CalcVertSize(style), CalcHorzSize(style)};
    height = std::max(height, int(size.cy));
    const int mark = LineMarkSize();
    height -= mark;
    int across = 0;
    const int found = FitLinksInLine(style, height, across);
    size.cy = std::max(int(size.cy), found + mark);
    size.cx = std::max(int(size.cx), across);
}

// Adds the border to the client size. A bar that fills its whole row takes the dock's full extent
// as its answer, and its links are fitted into that extent less the border.
void TdxBarControl::GetDockedSize(TdxBarDockingStyle style, TSize& size)
{
    TdxBarItemLinks* links = GetItemLinks();
    const int recent = links != nullptr ? links->GetRecentLinkCount() : -1;
    const TSize border = GetBorderSize(style);
    if (style == dsNone) {
        CalcSize(dsNone, FBar->GetFloatClientWidth(), size);
        size.cx += border.cx;
        size.cy += border.cy;
    } else if (IsVerticalDockingStyle(style)) {
        const int dockHeight = FDockControl != nullptr ? FDockControl->GetClientHeight() : 0;
        const int height = FBar->GetWholeRow() ? dockHeight - border.cy : GetFullHeight(style);
        CalcSizeForHeight(style, height, size);
        size.cx += border.cx;
        size.cy = FBar->GetWholeRow() ? dockHeight : size.cy + border.cy;
    } else {
        const int dockWidth = FDockControl != nullptr ? FDockControl->GetClientWidth() : 0;
        const int width = FBar->GetWholeRow() ? dockWidth - border.cx : GetFullWidth(style);
        CalcSize(style, width, size);
        size.cy += border.cy;
        size.cx = FBar->GetWholeRow() ? dockWidth : size.cx + border.cx;
    }
    // The calls above lift or change the limit on recent links, so asking for a size must not
    // alter what the bar shows.
    if (links != nullptr && links->GetRecentLinkCount() != recent)
        links->SetRecentLinkCount(recent);
}

// --- Layout ---------------------------------------------------------------------------------------

void TdxBarControl::CalcLayout()
{
    CalcItemsArea();
    CalcItemRects(GetPaintType(), 0);
}

void TdxBarControl::BeforeCalcItemRects()
{
    // Cleared before the handle check, so heights keyed by earlier controls are not left behind
    // when there is no window.
    FRowHeights.clear();
    if (!HandleAllocated())
        return;
    const bool vertical = IsVerticalDocked();
    const TRect client = FItemsArea;
    const int along = vertical ? client.Height() : client.Width();
    const int across = vertical ? client.Width() : client.Height();
    const int mark = IsMarkVisible() ? GetPainter()->GetMarkSize() : 0;
    TdxToolbarLine line;
    line.Wraps = CanWrapItems();
    line.Vertical = vertical;
    // A single line loses room for the mark and the system buttons at once. A wrapping bar loses
    // only the mark, and only when docked; its system buttons are passed separately, since they
    // matter only to aligned items.
    line.LineLength = line.Wraps ? along - (GetDockingStyle() != dsNone ? mark : 0)
                                 : along - mark - GetSystemButtonsExtent();
    line.SystemButtonsAlong = line.Wraps ? GetSystemButtonsExtent() : 0;
    line.FixedRowHeight = across;
    line.ClientWidth = client.Width();
    line.SeparatorSize = GetSeparatorSize();
    line.QuickAccess = IsQuickAccessBar();
    std::vector<TdxToolbarItem> items;
    std::vector<TdxBarItemControl*> controls;
    MeasureItems(items, controls, GetDockingStyle() == dsNone ? dsTop : GetDockingStyle());
    if (PlaceToolbarItems(line, items))
        FTruncated = true;
    for (std::size_t i = 0; i < items.size(); ++i) {
        TdxBarItemControl* control = controls[i];
        control->RowEnd = items[i].RowEnd;
        // Items that found no room get an empty rectangle, which replaces one from an earlier
        // layout.
        control->GetLink()->SetItemRect(items[i].Placed ? items[i].Rect : TRect{});
        FRowHeights[control] = items[i].RowHeight;
    }
}

// Grows the item's rectangle across to its full row, undoing the centring: an item 20 high in a
// row of 30 moves its top up by 5 and becomes 30 high. Controls without a recorded height keep
// their plain rectangle.
void TdxBarControl::GetItemRectEx(TdxBarItemControl* control, TRect& r)
{
    GetItemControlRect(control, r);
    const auto it = FRowHeights.find(control);
    if (it == FRowHeights.end())
        return;
    if (IsVerticalDocked()) {
        r.Left -= (it->second - r.Width()) / 2;
        r.Right = r.Left + it->second;
    } else {
        r.Top -= (it->second - r.Height()) / 2;
        r.Bottom = r.Top + it->second;
    }
}

// The caller owns the returned region and has to delete it. A separator that belongs to the item
// is merged in, and its own region can go at once because CombineRgn stores the union in the first
// one.
HRGN TdxBarControl::GetItemRegion(TdxBarItemControl* control)
{
    TRect r;
    GetItemRect(control, r);
    HRGN region = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
    int index;
    if (GetViewInfo()->IsAssociatedWithSeparator(control, index)) {
        TRect s;
        unsigned char kind;
        GetViewInfo()->GetSeparatorInfo(index, s, kind);
        HRGN separator = CreateRectRgn(s.Left, s.Top, s.Right, s.Bottom);
        CombineRgn(region, region, separator, RGN_OR);
        DeleteObject(separator);
    }
    return region;
}

void TdxBarControl::DoRebuildBar(bool recreateControls)
{
    TCustomdxBarControl::DoRebuildBar(recreateControls);
    if (GetDockingStyle() != dsNone) {
        // A docked bar leaves its size to the dock site. While the site is aligning, no further
        // update is requested from here.
        if (FDockControl != nullptr && !FDockControl->IsAligning())
            FDockControl->UpdateDock();
    } else if (HandleAllocated()) {
        TSize size;
        CalcSize(dsNone, GetClientWidth(), size);
        SetClientWidth(size.cx);
        SetClientHeight(size.cy);
    }
    // Comes after the resizing, so the view info is worked out for the final client size.
    RecalcViewInfo();
    Invalidate();
    if (HandleAllocated())
        Perform(WM_NCPAINT, 0, 0);
}

void TdxBarControl::Resize()
{
    TCustomdxBarControl::Resize();
    // During destruction or without a window there is nothing left to lay out.
    if (HandleAllocated() && !ComponentState().Contains(csDestroying))
        RecalcViewInfo();
}

