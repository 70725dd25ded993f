/*
 * Keeps an ordered array of untyped pointers in a vector and reports arrivals and departures
 * through the virtual Notify. The list tracks its own capacity in FCapacity, which never falls
 * below the count and decides when Grow runs. Removal takes the pointer out first and notifies
 * afterwards, so an override sees a list that no longer holds it. TObjectList builds ownership on
 * this alone: its Notify deletes an object on lnDeleted and leaves it alive on lnExtracted.
 */
#include "platform/rtl/list.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/rtl_strings.h"

#include <algorithm>
#include <utility>

TList::~TList()
{
    // Descendants that free their items clear themselves in their own destructors: Notify no
    // longer reaches them here.
    Clear();
}

void TList::Error(std::string_view message, Integer data)
{
    throw EListError(Format(message, {data}));
}

void TList::CheckIndex(Integer index) const
{
    if (index < 0 || index >= Count())
        Error(SListIndexError, index);
}

Integer TList::Add(void* item)
{
    // The count before the append is the new item's index.
    const Integer result = Count();
    if (result == FCapacity)
        Grow();
    FList.push_back(item);
    if (item)
        Notify(item, lnAdded);
    return result;
}

void TList::Clear()
{
    // Items leave one by one from the end, so a Notify that inspects the list sees it consistent.
    while (!FList.empty()) {
        void* item = FList.back();
        FList.pop_back();
        if (item)
            Notify(item, lnDeleted);
    }
    SetCapacity(0);
}

void TList::Delete(Integer index)
{
    CheckIndex(index);
    // Read before the erase, which shifts later items into this slot.
    void* item = FList[index];
    FList.erase(FList.begin() + index);
    if (item)
        Notify(item, lnDeleted);
}

void TList::Exchange(Integer index1, Integer index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(FList[index1], FList[index2]);
}

TList* TList::Expand()
{
    if (Count() == FCapacity)
        Grow();
    return this;
}

void* TList::ExtractItem(void* item, TListDirection direction)
{
    Integer index = -1;
    if (direction == TListDirection::FromBeginning) {
        index = IndexOf(item);
    } else {
        const auto found = std::find(FList.rbegin(), FList.rend(), item);
        // Turns the reverse position into a forward index: in A B A, searching A from the end
        // gives a distance of 3, so index 2.
        index = found == FList.rend() ? -1 : Integer(FList.rend() - found) - 1;
    }
    if (index < 0)
        return nullptr;
    FList.erase(FList.begin() + index);
    // Sends lnExtracted rather than lnDeleted, so an owning list hands the object over instead of
    // freeing it.
    Notify(item, lnExtracted);
    return item;
}

void* TList::First() const
{
    return Items(0);
}

void* TList::Last() const
{
    // On an empty list this asks for index -1, and CheckIndex raises EListError.
    return Items(Count() - 1);
}

Integer TList::IndexOf(const void* item) const
{
    for (Integer i = 0; i < Count(); ++i)
        if (FList[i] == item)
            return i;
    return -1;
}

void TList::Insert(Integer index, void* item)
{
    // Unlike CheckIndex, this accepts an index equal to Count, which appends.
    if (index < 0 || index > Count())
        Error(SListIndexError, index);
    if (Count() == FCapacity)
        Grow();
    FList.insert(FList.begin() + index, item);
    if (item)
        Notify(item, lnAdded);
}

void TList::Move(Integer curIndex, Integer newIndex)
{
    if (curIndex == newIndex)
        return;
    // Both indices are checked before the erase, so a bad one leaves the list unchanged. newIndex
    // is the final position: in A B C D, Move(0, 2) gives B C A D. No Notify is sent, as nothing
    // enters or leaves.
    CheckIndex(newIndex);
    void* item = Items(curIndex);
    FList.erase(FList.begin() + curIndex);
    FList.insert(FList.begin() + newIndex, item);
}

Integer TList::Remove(void* item)
{
    const Integer index = IndexOf(item);
    if (index >= 0)
        Delete(index);
    return index;
}

void TList::Pack()
{
    // Keeps the order of the rest and leaves FCapacity as it was; Notify is not called for nil
    // pointers.
    std::erase(FList, nullptr);
}

void TList::Assign(const TList& source)
{
    // Without this, Clear would empty the source before it is copied.
    if (&source == this)
        return;
    Clear();
    SetCapacity(source.Capacity());
    for (void* item : source)
        Add(item);
}

void TList::SetCount(Integer newCount)
{
    if (newCount < 0 || newCount > kMaxListSize)
        Error(SListCountError, newCount);
    if (newCount > FCapacity)
        SetCapacity(newCount);
    if (newCount > Count()) {
        FList.resize(newCount, nullptr);
    } else {
        // Shrinking goes through Delete so that each non-nil item is notified, and an owning list
        // frees it.
        while (Count() > newCount)
            Delete(Count() - 1);
    }
}

void TList::SetCapacity(Integer newCapacity)
{
    // Refusing a capacity below the count means this call never drops items.
    if (newCapacity < Count() || newCapacity > kMaxListSize)
        Error(SListCapacityError, newCapacity);
    // Memory is released only at capacity 0; lowering to another value changes just the reported
    // figure.
    if (newCapacity > Integer(FList.capacity()))
        FList.reserve(newCapacity);
    else if (newCapacity == 0)
        FList.shrink_to_fit();
    FCapacity = newCapacity;
}

void* TList::Items(Integer index) const
{
    CheckIndex(index);
    return FList[index];
}

void TList::SetItem(Integer index, void* item)
{
    CheckIndex(index);
    void* old = FList[index];
    // Storing the same pointer again must do nothing: an owning list would otherwise free the
    // object it still holds.
    if (old == item)
        return;
    // The new item is in place before the old one is notified, so the list never exposes a freed
    // pointer.
    FList[index] = item;
    if (old)
        Notify(old, lnDeleted);
    if (item)
        Notify(item, lnAdded);
}

void TList::Notify(void*, TListNotification)
{
}

void TList::Grow()
{
    // Small lists grow in small steps, large ones by a quarter, so appending stays amortised.
    const Integer delta = FCapacity > 64 ? FCapacity / 4 : FCapacity > 8 ? 16 : 4;
    // Clamped to the limit. From empty, the capacities run 4, 8, 12, 28, 44, 60, 76, 95.
    const Integer wanted = FCapacity > kMaxListSize - delta ? kMaxListSize : FCapacity + delta;
    if (wanted == FCapacity)
        Error(SListCapacityError, FCapacity + 1);
    SetCapacity(wanted);
}

void TList::Sort(TListSortCompare compare)
{
    // Hoare's quicksort on the middle element, the order the system's callers were written
    // against for equal items. The scans stop at the range ends, so a comparison that is not a
    // consistent order gives some permutation rather than running off the list.
    if (Count() < 2)
        return;
    struct Sorter
    {
        std::vector<void*>& Items;
        TListSortCompare Compare;
        void Run(Integer left, Integer right)
        {
            while (left < right) {
                Integer i = left;
                Integer j = right;
                // A copy of the pointer, so swaps that move the middle element do not change the
                // pivot.
                void* pivot = Items[(left + right) / 2];
                while (i <= j) {
                    // Items equal to the pivot stop both scans and are swapped, which keeps the
                    // parts balanced with many duplicates but means equal items may change order.
                    while (i < right && Compare(Items[i], pivot) < 0)
                        ++i;
                    while (j > left && Compare(Items[j], pivot) > 0)
                        --j;
                    if (i <= j) {
                        // Also runs when i equals j; stepping both past that item is what
                        // guarantees progress.
                        std::swap(Items[i], Items[j]);
                        ++i;
                        --j;
                    }
                }
                // Recurse into the smaller part and loop on the larger: the stack stays logarithmic.
                if (j - left < right - i) {
                    if (left < j)
                        Run(left, j);
                    left = i;
                } else {
                    if (i < right)
                        Run(i, right);
                    right = j;
                }
            }
        }
    };
    Sorter{FList, compare}.Run(0, Count() - 1);
}

TObjectList::~TObjectList()
{
    // Must happen here: once this destructor ends, virtual calls reach TList::Notify, which frees
    // nothing.
    Clear();
}

void TObjectList::SetItem(Integer index, TObject* object)
{
    TList::SetItem(index, object);
}

void TObjectList::Notify(void* ptr, TListNotification action)
{
    // Ownership is read at the moment of removal, so SetOwnsObjects affects items already in the
    // list. The cast needs pointers that were stored as TObject*, which Add and Insert of this
    // class ensure.
    if (FOwnsObjects && action == lnDeleted)
        delete static_cast<TObject*>(ptr);
    TList::Notify(ptr, action);
}
