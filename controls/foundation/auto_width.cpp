#include "controls/foundation/auto_width.h"

#include "platform/rtl/list.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/rtl_strings.h"

TcxAutoWidthItem* TcxAutoWidthObject::NewItem()
{
    FItems.push_back(std::make_unique<TcxAutoWidthItem>());
    return FItems.back().get();
}

TcxAutoWidthItem* TcxAutoWidthObject::GetItemByIndex(Integer index) const
{
    if (index < 0 || index >= GetItemCount())
        TList::Error(SListIndexError, index);
    return FItems[std::size_t(index)].get();
}

Integer TcxAutoWidthObject::GetTotalWidth() const
{
    Integer total = 0;
    for (const auto& item : FItems)
        total += item->Width;
    return total;
}

void TcxAutoWidthObject::Calculate()
{
    Integer remainingAvailable = AvailableWidth;
    Integer remainingTotal = GetTotalWidth();
    auto takeOut = [&](TcxAutoWidthItem& item, Integer width) {
        item.AutoWidth = width;
        remainingAvailable -= width;
        remainingTotal -= item.Width;
    };
    for (const auto& item : FItems)
        if (item->Fixed)
            takeOut(*item, item->Width);

    // Passes pin items whose share falls below their minimum until none does; then one final
    // pass hands out the shares of what is left.
    bool isFinalPass = false;
    bool pinned = false;
    do {
        const Integer available = remainingAvailable;
        const Integer total = remainingTotal;
        Integer runningSum = 0;
        pinned = false;
        for (const auto& item : FItems) {
            if (item->AutoWidth != -1)
                continue;
            const Integer share =
                MulDiv(runningSum + item->Width, available, total) - MulDiv(runningSum, available, total);
            if (isFinalPass) {
                item->AutoWidth = share;
            } else if (item->MinWidth >= share) {
                takeOut(*item, item->MinWidth);
                pinned = true;
            }
            runningSum += item->Width;
        }
        if (!pinned)
            isFinalPass = !isFinalPass;
    } while (remainingTotal != 0 && (pinned || isFinalPass));

    // The loop stops as soon as no width is left to share; an item it never reached still gets
    // its minimum rather than staying uncalculated.
    for (const auto& item : FItems)
        if (item->AutoWidth == -1)
            item->AutoWidth = item->MinWidth;
}
