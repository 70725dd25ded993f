#pragma once

#include "controls/bars/bars_fwd.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/types.h"
#include "platform/rtl/windows_types.h"

#include <memory>
#include <vector>

class TComponent;
class TcxFreeNotificator;
enum TdxBarItemMergeKind : unsigned char;

// What a bar remembers about merging: the bars merged into it, the bars to merge again after
// customizing, the bar it is merged into and how it was shown before.
class TdxBarMergeData
{
public:
    TdxBarMergeData();
    ~TdxBarMergeData();
    TdxBarMergeData(const TdxBarMergeData&) = delete;
    TdxBarMergeData& operator=(const TdxBarMergeData&) = delete;

    // Copies the flags, the merged-with bar and both lists, and watches the saved bars.
    void Assign(const TdxBarMergeData& source);
    // Appends the merged bars to list; without one, to the saved list (watched).
    void SaveMergedBars(std::vector<TdxBar*>* list);
    void ClearSavedBars();
    TdxBar* GetSavedBar(Integer index) const { return FSavedBars[std::size_t(index)]; }
    Integer GetSavedBarCount() const { return Integer(FSavedBars.size()); }

    std::vector<TdxBar*> MergedBars;
    bool CreatedByMerging = false;
    TdxBar* MergedWith = nullptr;
    bool VisibleBeforeMerging = false;
    // A bar made for merging that goes while customizing puts its data into the manager's queue.
    bool QueueWhenDestroyed = false;

private:
    void SavedBarFreed(TComponent* component);

    std::vector<TdxBar*> FSavedBars;
    std::unique_ptr<TcxFreeNotificator> FNotificator;
};

// The bar whose links a merge is copying now (nil outside a merge): copied links take it as the
// bar that created them.
TdxBar* MergingBar();

// The links of target that a merge of source adds, by each item's merge kind and order.
void MergeItemLinks(TdxBarItemLinks* target, TdxBarItemLinks* source);
// Frees the links a merge with bar made (any merge when bar is nil), also inside sub-menus.
void UnmergeItemLinks(TdxBarItemLinks* links, TdxBar* bar);

// What the merge handlers of a manager receive: 0 add, 1 remove, 2 maximized state changed.
struct TdxBarMergeEventArgs
{
    Integer Kind = 0;
    HWND ChildWindow = nullptr;
};
