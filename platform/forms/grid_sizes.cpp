/*
 * Keeps the sizes of a run of rows or columns as one default plus an ordered map of the
 * exceptions. SetSize stores no entry equal to the default, and the cost of Move, Delete and Span
 * grows with the stored entries rather than the count.
 */
#include "platform/forms/grid_sizes.h"

#include <algorithm>
#include <vector>

void GridSizes::SetCount(Integer value)
{
    // Entries past the new end are dropped, so cells added again later start at the default size.
    FCount = std::max<Integer>(value, 0);
    FSizes.erase(FSizes.lower_bound(FCount), FSizes.end());
}

void GridSizes::SetDefaultSize(Integer value)
{
    FDefault = value;
    // A new default discards every individual size.
    FSizes.clear();
}

Integer GridSizes::Size(Integer index) const
{
    if (index < 0 || index >= FCount)
        return 0;
    auto it = FSizes.find(index);
    return it == FSizes.end() ? FDefault : it->second;
}

void GridSizes::SetSize(Integer index, Integer value)
{
    if (index < 0 || index >= FCount)
        return;
    if (value == FDefault)
        FSizes.erase(index);
    else
        FSizes[index] = value;
}

void GridSizes::Move(Integer fromIndex, Integer toIndex)
{
    if (fromIndex == toIndex || fromIndex < 0 || toIndex < 0 || fromIndex >= FCount || toIndex >= FCount)
        return;
    const Integer moved = Size(fromIndex);
    const Integer low = std::min(fromIndex, toIndex);
    const Integer high = std::max(fromIndex, toIndex);
    // Cells between the two places step towards the gap. Move(1, 3) on sizes {1: 50, 3: 80} gives
    // {2: 80, 3: 50}.
    const Integer shift = fromIndex < toIndex ? -1 : 1;
    // Only the stored sizes inside the moved range change places.
    std::vector<std::pair<Integer, Integer>> inRange(FSizes.lower_bound(low), FSizes.upper_bound(high));
    FSizes.erase(FSizes.lower_bound(low), FSizes.upper_bound(high));
    for (const auto& [index, size] : inRange)
        if (index != fromIndex)
            FSizes[index + shift] = size;
    SetSize(toIndex, moved);
}

void GridSizes::Delete(Integer index)
{
    if (index < 0 || index >= FCount)
        return;
    // Copied out first, since map keys cannot be changed in place.
    std::vector<std::pair<Integer, Integer>> after(FSizes.upper_bound(index), FSizes.end());
    FSizes.erase(FSizes.lower_bound(index), FSizes.end());
    for (const auto& [i, size] : after)
        FSizes[i - 1] = size;
    --FCount;
}

Int64 GridSizes::Span(Integer first, Integer last, Integer lineWidth) const
{
    first = std::max<Integer>(first, 0);
    last = std::min(last, FCount);
    if (last <= first)
        return 0;
    // last is exclusive. Four cells of 64 with lines of 1 make 260; one stored size of 100 adds
    // 36, giving 296.
    Int64 total = Int64(last - first) * (FDefault + lineWidth);
    for (auto it = FSizes.lower_bound(first); it != FSizes.end() && it->first < last; ++it)
        total += it->second - FDefault;
    return total;
}
