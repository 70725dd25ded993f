/*
 * Arranges a group's items in columns of rows and narrows them step by step when space is short.
 * CalcInit chooses the starting forms, CalcLayout places the items from left to right, and
 * PrepareReducing followed by repeated ReduceWidth calls shrinks them, each successful step laying
 * the whole group out again. During a layout FWidth is the running right edge; FItemColumn and
 * FItemRow record where each item went and are what column reduction walks later. Button group
 * states must be set before a layout, because they decide column breaks, row breaks and gaps.
 */
#include "controls/ribbon/ribbon_group_layout.h"

#include "controls/bars/bar_item.h"

#include <algorithm>
#include <climits>

using namespace button_group_state;

namespace
{
constexpr int kMinGroupWidth = 30;
constexpr int kSeparatorWidth = 8;
constexpr int kSeparatorTop = 5;
constexpr int kSeparatorBottom = 6;
constexpr unsigned char kSeparatorKind = 1;

bool IsGroupEdgeStart(unsigned char state)
{
    return state == kFirst || state == kSingle;
}

bool IsGroupEdgeEnd(unsigned char state)
{
    return state == kLast || state == kSingle;
}

// None, first and single start something of their own in a row; middle and last continue a group.
bool StartsOwnPlace(unsigned char state)
{
    return state == kNone || IsGroupEdgeStart(state);
}

TRect Shifted(const TRect& r, int dx)
{
    return {r.Left + dx, r.Top, r.Right + dx, r.Bottom};
}
} // namespace

TdxRibbonGroupLayoutCalculator::TdxRibbonGroupLayoutCalculator(int rowHeight, int rowCount)
    : FRowHeight(rowHeight), FRowCount(rowCount)
{
}

// Runs at the start of each operation that takes a target, so the item list follows the target's
// current controls. The helpers reach the target through FTarget. A negative count is treated as
// zero.
void TdxRibbonGroupLayoutCalculator::Collect(IdxRibbonGroupLayoutTarget& target)
{
    FTarget = &target;
    const int count = target.GetItemControlCount();
    FItems.resize(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        FItems[size_t(i)] = target.GetItemControlViewInfo(i);
}

// --- Terms ------------------------------------------------------------------------------------------

int TdxRibbonGroupLayoutCalculator::ItemWidth(int index) const
{
    IdxBarItemControlViewInfo* item = Item(index);
    return item->GetWidth(TdxBarItemViewLevel(item->GetViewLevel()));
}

bool TdxRibbonGroupLayoutCalculator::IsLarge(int index) const
{
    return Item(index)->GetViewLevel() == ivlLargeIconWithText;
}

// An item whose sole form is the large one has nothing smaller to turn into, so turning it small
// could gain no room.
bool TdxRibbonGroupLayoutCalculator::IsLargeOnly(int index) const
{
    IdxBarItemControlViewInfo* item = Item(index);
    return item->GetButtonGroupState() == kNone &&
           item->GetPossibleViewLevels() == TdxBarItemViewLevels{ivlLargeIconWithText};
}

// A begin-group item always breaks the column. A requested column break is ignored on the middle
// and last members of a button group, which would otherwise be torn apart.
bool TdxRibbonGroupLayoutCalculator::BeginsNewColumn(int index) const
{
    IdxBarItemControlViewInfo* item = Item(index);
    if (item->GetBeginGroup())
        return true;
    const unsigned char state = item->GetButtonGroupState();
    return item->GetPosition() == ipBeginsNewColumn && state != kMiddle && state != kLast;
}

// True when the item shares its row with a neighbour: as a member of a button group of two or
// more, because the next item continues the row, or because it continues the row itself. A break
// before the next item, or before this one, cuts that tie. Reduction counts such a run as one unit
// of height.
bool TdxRibbonGroupLayoutCalculator::InRowGroup(int index) const
{
    const unsigned char state = Item(index)->GetButtonGroupState();
    if (state == kFirst || state == kMiddle || state == kLast)
        return true;
    if (index + 1 < Count() && !BeginsNewColumn(index + 1) && Item(index + 1)->GetPosition() == ipContinuesRow)
        return true;
    return Item(index)->GetPosition() == ipContinuesRow && index > 0 && !BeginsNewColumn(index);
}

int TdxRibbonGroupLayoutCalculator::RowGroupEnd(int index) const
{
    // A row group never runs over a column break: its items share one row.
    int last = index;
    while (last + 1 < Count() && InRowGroup(last + 1) && !BeginsNewColumn(last + 1))
        ++last;
    return last;
}

bool TdxRibbonGroupLayoutCalculator::RowGroupHasLarge(int first, int last) const
{
    for (int i = first; i <= last; ++i)
        if (IsLarge(i))
            return true;
    return false;
}

// --- Initial state -----------------------------------------------------------------------------------

void TdxRibbonGroupLayoutCalculator::CalcButtonGroupStates()
{
    auto continuesGroup = [this](int next) {
        return next < Count() && Item(next)->GetButtonGroupPosition() == bgpMember && !Item(next)->GetBeginGroup();
    };
    // Runs forward because a member's state depends on the state just given to the item before it.
    // Start, member, member become first, middle, last; a start with no member behind it becomes
    // single. A member that begins a group, or has no open group before it, stays none, and so do
    // the members following it.
    for (int i = 0; i < Count(); ++i) {
        IdxBarItemControlViewInfo* item = Item(i);
        unsigned char state = kNone;
        switch (item->GetButtonGroupPosition()) {
        case bgpStart:
            state = continuesGroup(i + 1) ? kFirst : kSingle;
            break;
        case bgpMember:
            if (!item->GetBeginGroup() && i > 0) {
                const unsigned char prev = Item(i - 1)->GetButtonGroupState();
                if (prev == kFirst || prev == kMiddle)
                    state = continuesGroup(i + 1) ? kMiddle : kLast;
            }
            break;
        case bgpNone:
            break;
        }
        item->SetButtonGroupState(state);
    }
}

// Resets bounds and levels, so earlier reductions are forgotten. Call it before the first layout,
// which relies on the button group states set here.
void TdxRibbonGroupLayoutCalculator::CalcInit(IdxRibbonGroupLayoutTarget& target)
{
    Collect(target);
    CalcButtonGroupStates();
    for (IdxBarItemControlViewInfo* item : FItems) {
        item->SetBounds({});
        if (item->GetButtonGroupState() != kNone) {
            // Button-group members always show their smallest form.
            item->SetViewLevel(item->GetLastViewLevel());
            continue;
        }
        const TdxBarItemViewLevels levels = item->GetPossibleViewLevels();
        // Tried from the largest form down, and the first one the item supports wins. An item that
        // supports none of them keeps its level.
        for (TdxBarItemViewLevel level : {ivlLargeIconWithText, ivlSmallIconWithText, ivlSmallIcon, ivlControlOnly})
            if (levels.Contains(level)) {
                item->SetViewLevel(level);
                break;
            }
    }
}

// --- Layout ------------------------------------------------------------------------------------------

void TdxRibbonGroupLayoutCalculator::CalcLayout(IdxRibbonGroupLayoutTarget& target)
{
    Collect(target);
    target.DeleteSeparators();
    FOffsets = target.GetLayoutOffsets();
    FColumnIndex = -1;
    FWidth = 0;
    const size_t n = FItems.size();
    // -1 marks an item not placed yet; walks over a column stop there, so they never run into
    // items still to come.
    FItemColumn.assign(n, -1);
    FItemRow.assign(n, 0);
    FItemSeparator.assign(n, -1);

    int i = 0;
    while (i < Count()) {
        // Finds the run of small items up to the next large item or column break. The j == i test
        // lets the run's own first item be a break; without it the outer loop would not advance.
        int j = i;
        while (j < Count() && !IsLarge(j) && (j == i || !BeginsNewColumn(j)))
            ++j;
        if (j > i) {
            BeginColumn(i - 1);
            LayoutSmallItems(i, j - 1, true);
            i = j;
        }
        while (i < Count() && IsLarge(i)) {
            BeginColumn(i - 1);
            LayoutLargeItem(i);
            ++i;
        }
    }
    // BeginColumn finishes only the column before the new one, so the last column needs its own
    // call.
    FinishColumn(Count() - 1);

    // Columns are laid out from x = 0; the left offset is applied once at the end, to items and
    // separators alike.
    OffsetItems(0, Count() - 1, FOffsets.LeftOffset);
    FWidth += FOffsets.LeftOffset + FOffsets.RightOffset;
    EnsureMinWidth();
    target.SetContentSize({FWidth, GetContentHeight()});
}

void TdxRibbonGroupLayoutCalculator::BeginColumn(int prevLast)
{
    FinishColumn(prevLast);
    ++FColumnIndex;
}

// Moves the column that ends at item last to the right when a button group edge, in it or in the
// column before, would stand closer to the neighbouring column than ColumnGap. Columns without
// button groups may touch. It must run before the next column takes its left edge from FWidth,
// which grows by the same shift.
void TdxRibbonGroupLayoutCalculator::FinishColumn(int last)
{
    if (FColumnIndex < 1 || last < 0)
        return;
    int first = last;
    while (first > 0 && FItemColumn[size_t(first - 1)] == FItemColumn[size_t(last)])
        --first;
    if (Item(first)->GetBeginGroup() || first == 0)
        return;  // a separator stands between the columns, or there is no column before

    int maxRight = INT_MIN, maxEdgeRight = -1;
    const int prevColumn = FItemColumn[size_t(first - 1)];
    for (int k = first - 1; k >= 0 && FItemColumn[size_t(k)] == prevColumn; --k) {
        const TRect r = Item(k)->GetBounds();
        maxRight = std::max(maxRight, r.Right);
        if (IsGroupEdgeEnd(Item(k)->GetButtonGroupState()))
            maxEdgeRight = std::max(maxEdgeRight, r.Right);
    }
    const int firstLeft = Item(first)->GetBounds().Left;
    int minEdgeLeft = INT_MAX;
    for (int k = first; k <= last; ++k)
        if (IsGroupEdgeStart(Item(k)->GetButtonGroupState()))
            minEdgeLeft = std::min(minEdgeLeft, Item(k)->GetBounds().Left);

    // d1 keeps the previous column's button groups away from this column, d2 keeps this column's
    // button groups away from the previous one, and the larger shift satisfies both. With
    // ColumnGap 4, a group ending at 50 and a column starting at 51 give d1 = 4 - 1 = 3.
    int d1 = 0, d2 = 0;
    if (maxEdgeRight != -1)
        d1 = std::max(0, FOffsets.ColumnGap - (firstLeft - maxEdgeRight));
    if (minEdgeLeft != INT_MAX)
        d2 = std::max(0, FOffsets.ColumnGap - (minEdgeLeft - maxRight));
    const int d = std::max(d1, d2);
    if (d != 0) {
        OffsetItems(first, last, d);
        FWidth += d;
    }
}

void TdxRibbonGroupLayoutCalculator::OffsetItems(int first, int last, int delta)
{
    if (delta == 0)
        return;
    for (int k = first; k <= last; ++k) {
        IdxBarItemControlViewInfo* item = Item(k);
        item->SetBounds(Shifted(item->GetBounds(), delta));
        // A separator belongs to the item it was placed before and moves with it, so the space
        // between them stays the same.
        if (const int separator = FItemSeparator[size_t(k)]; separator != -1) {
            TdxRibbonGroupSeparatorInfo info = FTarget->GetSeparatorInfo(separator);
            info.Bounds = Shifted(info.Bounds, delta);
            FTarget->SetSeparatorInfo(separator, info);
        }
    }
}

// Takes its width from the running edge, so it must be called before the item's own bounds are
// set. The separator's index is stored under the item for later shifts.
void TdxRibbonGroupLayoutCalculator::PlaceSeparator(int index)
{
    FTarget->AddSeparator(
        {{FWidth, kSeparatorTop, FWidth + kSeparatorWidth, GetContentHeight() - kSeparatorBottom}, kSeparatorKind});
    FWidth += kSeparatorWidth;
    FItemSeparator[size_t(index)] = FTarget->GetSeparatorCount() - 1;
}

void TdxRibbonGroupLayoutCalculator::LayoutLargeItem(int index)
{
    IdxBarItemControlViewInfo* item = Item(index);
    if (item->GetBeginGroup())
        PlaceSeparator(index);
    const int width = ItemWidth(index);
    item->SetBounds({FWidth, 0, FWidth + width, GetContentHeight()});
    FItemColumn[size_t(index)] = FColumnIndex;
    FItemRow[size_t(index)] = 0;
    FWidth += width;
}

// Fills rows from the top and opens another column whenever the rows run out. FWidth stays at the
// current column's left edge until that column is complete, while columnRight tracks its widest
// row. Only the first item can need a separator, since a begin-group item always starts a new run.
void TdxRibbonGroupLayoutCalculator::LayoutSmallItems(int first, int last, bool distribute)
{
    if (Item(first)->GetBeginGroup())
        PlaceSeparator(first);
    int row = 0;
    int x = FWidth;
    int columnRight = FWidth;
    int columnStart = first;
    for (int i = first; i <= last; ++i) {
        IdxBarItemControlViewInfo* item = Item(i);
        const unsigned char state = item->GetButtonGroupState();
        // Middle and last members never open a row, so a button group stays on one line whatever
        // position its members ask for.
        if (i > first && item->GetPosition() == ipBeginsNewRow && StartsOwnPlace(state)) {
            ++row;
            if (row < FRowCount) {
                x = FWidth;
            } else {
                // With three rows, a fourth item that begins a new row lands here. The finished
                // column is aligned while FWidth is still its left edge; then FWidth moves to its
                // right edge, and BeginColumn may push it further, so x is read only after that.
                AlignColumnItems(columnStart, columnRight - FWidth);
                columnStart = i;
                row = 0;
                FWidth = columnRight;
                BeginColumn(i - 1);
                x = FWidth;
                columnRight = FWidth;
            }
        }
        FItemColumn[size_t(i)] = FColumnIndex;
        FItemRow[size_t(i)] = row;
        if (i > first && StartsOwnPlace(state) && FItemColumn[size_t(i - 1)] == FColumnIndex &&
            FItemRow[size_t(i - 1)] == row) {
            // Members of one button group touch; a button group keeps the gap from its neighbours.
            if (state != kNone || IsGroupEdgeEnd(Item(i - 1)->GetButtonGroupState()))
                x += FOffsets.ColumnGap;
        }
        const int width = ItemWidth(i);
        item->SetBounds({x, row * FRowHeight, x + width, (row + 1) * FRowHeight});
        x += width;
        columnRight = std::max(columnRight, x);
    }
    // The last column has no following item to trigger its alignment, so it is done here, again
    // before FWidth moves on.
    AlignColumnItems(columnStart, columnRight - FWidth);
    FWidth = columnRight;
    if (distribute)
        DistributeColumnRows(first, last);
}

// Aligns only items that are alone in their row, since moving one of several would make it overlap
// its neighbours. The column width must already be final.
void TdxRibbonGroupLayoutCalculator::AlignColumnItems(int start, int columnWidth)
{
    const int column = FItemColumn[size_t(start)];
    int k = start;
    while (k < Count() && FItemColumn[size_t(k)] == column) {
        const int row = FItemRow[size_t(k)];
        if (k + 1 < Count() && FItemColumn[size_t(k + 1)] == column && FItemRow[size_t(k + 1)] == row) {
            // Items that share a row keep their places.
            while (k < Count() && FItemColumn[size_t(k)] == column && FItemRow[size_t(k)] == row)
                ++k;
            continue;
        }
        AlignItem(k, columnWidth);
        ++k;
    }
}

// Expects the item at the column's left edge, as an item alone in its row is. Client alignment
// stretches it over the column instead of moving it.
void TdxRibbonGroupLayoutCalculator::AlignItem(int index, int columnWidth)
{
    IdxBarItemControlViewInfo* item = Item(index);
    TRect r = item->GetBounds();
    const int width = r.Right - r.Left;
    switch (TdxBarItemAlign(item->GetAlign())) {
    case TdxBarItemAlign::iaCenter:
        r = Shifted(r, (columnWidth - width) / 2);
        break;
    case TdxBarItemAlign::iaRight:
        r = Shifted(r, columnWidth - width);
        break;
    case TdxBarItemAlign::iaClient:
        r.Right = r.Left + columnWidth;
        break;
    case TdxBarItemAlign::iaLeft:
        return;
    }
    item->SetBounds(r);
}

void TdxRibbonGroupLayoutCalculator::DistributeColumnRows(int first, int last)
{
    const int contentHeight = GetContentHeight();
    int k = first;
    while (k <= last) {
        const int column = FItemColumn[size_t(k)];
        int m = k;
        while (m + 1 <= last && FItemColumn[size_t(m + 1)] == column)
            ++m;
        // Row numbers never fall within a column, so its last item gives the number of rows used.
        const int used = FItemRow[size_t(m)] + 1;
        if (used < FRowCount) {
            const int space = (contentHeight - FRowHeight * used) / (used + 1);
            for (int t = k; t <= m; ++t) {
                TRect r = Item(t)->GetBounds();
                // Counting up from the bottom leaves the rounding remainder above the first row.
                // With content height 66, row height 22 and two rows used, space is 22 / 3 = 7 and
                // the tops are 66 - 58 = 8 and 66 - 29 = 37.
                r.Top = contentHeight - (space + FRowHeight) * (used - FItemRow[size_t(t)]);
                r.Bottom = r.Top + FRowHeight;
                Item(t)->SetBounds(r);
            }
        }
        k = m + 1;
    }
}

// Centres the content when it is narrower than the minimum: a width of 20 against 30 shifts
// everything by 5. The constant applies even when the target asks for less.
void TdxRibbonGroupLayoutCalculator::EnsureMinWidth()
{
    const int minWidth = std::max(FTarget->GetMinContentWidth(), kMinGroupWidth);
    if (minWidth > FWidth) {
        OffsetItems(0, Count() - 1, (minWidth - FWidth) / 2);
        FWidth = minWidth;
    }
}

// --- Reduction ---------------------------------------------------------------------------------------

int TdxRibbonGroupLayoutCalculator::Waste(int units) const
{
    // Counts the cells left empty in the last column when units are stacked. With three rows, 1
    // unit wastes 2, 2 waste 1, and 0 or 3 waste none.
    return (FRowCount - units % FRowCount) % FRowCount;
}

// Tells whether turning the large item small leaves no more empty cells than the units on its two
// sides leave now. With three rows, 2 units before and none after give 1 >= 0, so it packs; with
// no units on either side 0 >= 2 fails, as a lone small item would take a column anyway.
bool TdxRibbonGroupLayoutCalculator::Packs(const SequenceItem& record) const
{
    return Waste(record.UnitsBefore) + Waste(record.UnitsAfter) >=
           Waste(record.UnitsBefore + 1 + record.UnitsAfter);
}

// Must run before the first reduction to small forms, and again once levels have been reset. The
// records point at the items' view infos, which therefore have to stay alive while reduction goes
// on. Both walks start from the right end.
void TdxRibbonGroupLayoutCalculator::PrepareReducing(IdxRibbonGroupLayoutTarget& target)
{
    Collect(target);
    FSequences.clear();
    int index = 0;
    for (;;) {
        Sequence sequence = BuildSequence(index);
        if (sequence.empty())
            break;
        FSequences.push_back(std::move(sequence));
    }
    FSequenceIndex = int(FSequences.size()) - 1;
    FReduceIndex = Count() - 1;
}

// Collects the next stretch of large items, each with the number of small units directly before
// and after it, and leaves index where the following call continues. An empty result means that no
// stretch is left.
TdxRibbonGroupLayoutCalculator::Sequence TdxRibbonGroupLayoutCalculator::BuildSequence(int& index)
{
    Sequence sequence;
    while (index < Count()) {
        // The first reducible place: a small unit or a single large item.
        int units = 0;
        while (index < Count()) {
            if (IsLargeOnly(index)) {
                ++index;
                continue;
            }
            if (InRowGroup(index)) {
                const int last = RowGroupEnd(index);
                const bool hasLarge = RowGroupHasLarge(index, last);
                index = last + 1;
                // A shared row holding a large item cannot be stacked as one unit, so it is passed
                // over here and ends the stretch in the loop below.
                if (hasLarge)
                    continue;
                units = 1;
                break;
            }
            if (!IsLarge(index)) {
                units = 1;
                ++index;
                break;
            }
            units = 0;
            break;
        }
        if (index >= Count())
            break;
        if (IsLarge(index)) {
            sequence.push_back({Item(index), units, 0});
            units = 0;
            ++index;
        }
        while (index < Count()) {
            if (IsLargeOnly(index) || BeginsNewColumn(index))
                break;
            if (InRowGroup(index)) {
                const int last = RowGroupEnd(index);
                const bool hasLarge = RowGroupHasLarge(index, last);
                index = last + 1;
                if (hasLarge)
                    break;
                ++units;
                continue;
            }
            if (!IsLarge(index)) {
                ++units;
                ++index;
                continue;
            }
            // Units between two large items are counted for both: after the earlier one and before
            // the later one.
            if (!sequence.empty())
                sequence.back().UnitsAfter = units;
            sequence.push_back({Item(index), units, 0});
            units = 0;
            ++index;
        }
        if (!sequence.empty()) {
            if (units > 0)
                sequence.back().UnitsAfter = units;
            return sequence;
        }
        // A stretch without reducible large items is passed over.
    }
    return sequence;
}

// Picks the largest of the small forms; an item without any keeps its level.
void TdxRibbonGroupLayoutCalculator::MakeSmall(IdxBarItemControlViewInfo* item)
{
    const TdxBarItemViewLevels levels = item->GetPossibleViewLevels();
    for (TdxBarItemViewLevel level : {ivlSmallIconWithText, ivlSmallIcon, ivlControlOnly})
        if (levels.Contains(level)) {
            item->SetViewLevel(level);
            return;
        }
}

// One step of reduction, working from the sequence's right end. A lone record must pass the
// packing test and empties the sequence on success, so the next call returns false.
bool TdxRibbonGroupLayoutCalculator::ReduceSequence(int index)
{
    Sequence& s = FSequences[size_t(index)];
    if (s.empty())
        return false;
    if (s.size() == 1) {
        if (!Packs(s.front()))
            return false;
        MakeSmall(s.front().Item);
        s.clear();
        return true;
    }
    // The last large item of the sequence turns small without the packing test; its units and
    // itself join the units after the record before it.
    auto removeLast = [&s]() {
        const SequenceItem removed = s.back();
        MakeSmall(removed.Item);
        s.pop_back();
        if (s.empty())
            return -1;
        const int gap = s.back().UnitsAfter;
        s.back().UnitsAfter += removed.UnitsAfter + 1;
        return gap;
    };
    int gap = removeLast();
    // A gap of 0 means the item just reduced stood directly beside the record now last, so both
    // can share a column. With three rows and four adjacent large items, the last three turn small
    // in one step and fill a column; the first then has 3 units after it, 0 + 0 >= 2 fails, and it
    // stays large. An emptied sequence returns -1, which also ends the loop.
    while (gap == 0 && !s.empty() && Packs(s.back()))
        gap = removeLast();
    return true;
}

bool TdxRibbonGroupLayoutCalculator::ReduceSequences()
{
    while (FSequenceIndex >= 0) {
        if (ReduceSequence(FSequenceIndex)) {
            CalcLayout(*FTarget);
            return true;
        }
        // The index always names the last remaining sequence, so erasing it leaves the earlier
        // ones in place.
        FSequences.erase(FSequences.begin() + FSequenceIndex);
        --FSequenceIndex;
    }
    return false;
}

// Narrows one column to the given level, starting at FReduceIndex and going left until a column
// changes. It needs the columns and rows of the latest layout.
bool TdxRibbonGroupLayoutCalculator::ReduceColumn(TdxBarItemViewLevel level)
{
    std::vector<Candidate>& candidates = FCandidates;
    for (;;) {
        while (FReduceIndex >= 0 && IsLarge(FReduceIndex))
            --FReduceIndex;
        if (FReduceIndex < 0)
            return false;
        const int column = FItemColumn[size_t(FReduceIndex)];
        int oldWidth = 0, newWidth = 0;
        candidates.clear();
        int k = FReduceIndex;
        while (k >= 0 && FItemColumn[size_t(k)] == column) {
            const int row = FItemRow[size_t(k)];
            // Items sharing a row are not reduced; their summed width counts as a limit below
            // which the column cannot shrink.
            if (k > 0 && FItemColumn[size_t(k - 1)] == column && FItemRow[size_t(k - 1)] == row) {
                int sum = 0;
                for (; k >= 0 && FItemColumn[size_t(k)] == column && FItemRow[size_t(k)] == row; --k)
                    sum += ItemWidth(k);
                oldWidth = std::max(oldWidth, sum);
                newWidth = std::max(newWidth, sum);
                continue;
            }
            IdxBarItemControlViewInfo* item = Item(k);
            const int width = ItemWidth(k);
            oldWidth = std::max(oldWidth, width);
            if (item->GetViewLevel() < level && item->GetPossibleViewLevels().Contains(level)) {
                const int reduced = item->GetWidth(level);
                candidates.push_back({k, reduced});
                newWidth = std::max(newWidth, reduced);
            } else {
                newWidth = std::max(newWidth, width);
            }
            --k;
        }
        bool changed = false;
        // Reduces only items wider than the column will be, so no text is given up without gain.
        // If widths 80 and 30 can both drop to 20 beside a fixed 40, newWidth is 40: the 80 is
        // reduced and the 30 stays. When a fixed item is the widest, nothing changes and the walk
        // moves on to the next column.
        for (const Candidate& c : candidates)
            if (c.NewWidth < oldWidth && ItemWidth(c.Index) > newWidth) {
                Item(c.Index)->SetViewLevel(level);
                changed = true;
            }
        // k now stands on the last item of the column to the left, or at -1, so the next call
        // carries on from there.
        FReduceIndex = k;
        if (changed) {
            CalcLayout(*FTarget);
            return true;
        }
    }
}

// Performs one step and returns whether something shrank. Callers repeat it with the same level
// until it returns false or the width suffices.
bool TdxRibbonGroupLayoutCalculator::ReduceWidth(IdxRibbonGroupLayoutTarget& target, TdxBarItemViewLevel upToViewLevel)
{
    Collect(target);
    if (Count() == 0)
        return false;
    if (FItemColumn.size() != FItems.size())
        CalcLayout(target);  // the columns of the last layout are what reduction walks
    // This level is reserved for turning large items small; the levels after it narrow the small
    // items column by column.
    if (upToViewLevel == ivlSmallIconWithText)
        return ReduceSequences();
    if (ReduceColumn(upToViewLevel))
        return true;
    // Rewinds to the right end, so the next level visits all columns again.
    FReduceIndex = Count() - 1;
    return false;
}
