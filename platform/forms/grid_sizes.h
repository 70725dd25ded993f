#pragma once

#include "platform/rtl/types.h"

#include <map>

// The widths of a grid's columns or the heights of its rows. Only sizes that differ from the
// default are stored, so a grid of a million rows costs nothing until rows are sized one by one.
class GridSizes
{
public:
    GridSizes(Integer count, Integer defaultSize) : FCount(count), FDefault(defaultSize) {}

    Integer Count() const { return FCount; }
    // Growing keeps the sizes set so far; shrinking forgets those past the end.
    void SetCount(Integer value);
    Integer DefaultSize() const { return FDefault; }
    // A new default replaces every size: the grid's rows all take the new height.
    void SetDefaultSize(Integer value);
    Integer Size(Integer index) const;
    void SetSize(Integer index, Integer value);
    // Takes the size at fromIndex out and puts it in at toIndex, shifting those between.
    void Move(Integer fromIndex, Integer toIndex);
    void Delete(Integer index);
    // The sum of sizes plus one line width per cell over [first, last), without walking the
    // cells: the default times the count, corrected by the stored sizes in the range.
    Int64 Span(Integer first, Integer last, Integer lineWidth) const;
    std::size_t StoredCount() const { return FSizes.size(); }

private:
    Integer FCount;
    Integer FDefault;
    std::map<Integer, Integer> FSizes;  // index -> size, only where it is not the default
};
