#pragma once

#include "platform/rtl/types.h"

#include <memory>
#include <vector>

// One item of a width distribution: its minimum, its natural width, whether it keeps that width,
// and the result (-1 until Calculate runs).
struct TcxAutoWidthItem
{
    Integer MinWidth = 0;
    Integer Width = 0;
    bool Fixed = false;
    Integer AutoWidth = -1;
};

// Spreads AvailableWidth over the items in proportion to their widths. Fixed items keep their
// width; an item whose share would fall below its minimum gets the minimum and the others share
// what is left. The shares of the last pass add up exactly to the width that remains.
class TcxAutoWidthObject
{
public:
    explicit TcxAutoWidthObject(Integer count) { FItems.reserve(std::size_t(count > 0 ? count : 0)); }

    TcxAutoWidthItem* NewItem();
    Integer GetItemCount() const { return Integer(FItems.size()); }
    TcxAutoWidthItem* GetItemByIndex(Integer index) const;
    Integer GetTotalWidth() const;
    void Clear() { FItems.clear(); }

    // Fills AutoWidth of every item.
    void Calculate();

    Integer AvailableWidth = 0;

private:
    std::vector<std::unique_ptr<TcxAutoWidthItem>> FItems;
};
