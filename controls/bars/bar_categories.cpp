/*
 * Keeps the category list and the category numbers held by the manager's items in step. Each
 * structural change renumbers the affected items around the change to the list itself, in an order
 * that never lets two categories share a number by accident. Extra settings hang on the list's
 * object slots and are freed with their entries.
 */
#include "controls/bars/bar_categories.h"

#include "controls/bars/bar_item.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bars_strings.h"

#include <vector>

TdxBarManagerCategories::TdxBarManagerCategories(TdxBarManager* manager) : FBarManager(manager)
{
    if (!manager->IsLoading())
        Add(AnsiString(SdxDefaultCategory));
    // Attached after the default category is added, so that creating the list does not mark the
    // manager modified.
    OnChange = TNotifyEvent([this](TObject*) { FBarManager->NotifyModified(); });
}

TdxBarManagerCategories::~TdxBarManagerCategories()
{
    // Detached first, so that emptying the slots cannot call back into the manager.
    OnChange = nullptr;
    FreeAllData();
}

TdxBarCategoryData* TdxBarManagerCategories::GetData(Integer index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return static_cast<TdxBarCategoryData*>(Objects(index));
}

TdxBarCategoryData* TdxBarManagerCategories::GetOrCreateData(Integer index)
{
    TdxBarCategoryData* data = GetData(index);
    // An index out of range creates nothing and returns nullptr.
    if (data == nullptr && index >= 0 && index < Count()) {
        data = new TdxBarCategoryData;
        TStringList::PutObject(index, data);
    }
    return data;
}

void TdxBarManagerCategories::FreeAllData()
{
    for (Integer i = 0; i < Count(); ++i) {
        delete GetData(i);
        TStringList::PutObject(i, nullptr);
    }
}

void TdxBarManagerCategories::SetItemsCategory(Integer from, Integer to)
{
    // Only the source must be an existing index: an insertion moves the last category's items to
    // Count(), which is not valid yet.
    if (from < 0 || from >= Count() || to < 0)
        return;
    for (Integer i = 0; i < FBarManager->GetItemCount(); ++i) {
        TdxBarItem* item = FBarManager->GetItem(i);
        if (item->GetCategory() == from)
            item->FCategory = to;
    }
    FBarManager->ItemIndexChanged();
}

void TdxBarManagerCategories::Clear()
{
    FreeAllData();
    TStringList::Clear();
}

void TdxBarManagerCategories::Delete(Integer index)
{
    // Move has already renumbered the items, so its inner deletion must not delete commands or
    // shift numbers.
    if (FMoving) {
        TStringList::Delete(index);
        return;
    }
    if (index < 0 || index >= Count()) {
        TStringList::Delete(index);  // raises the list's index error
        return;
    }
    // The category's commands go with it; the later categories' commands move down one.
    std::vector<TdxBarItem*> items;
    // Collected before any is deleted, so the loop does not walk a list that is shrinking.
    FBarManager->GetItemsByCategory(index, items);
    for (TdxBarItem* item : items)
        delete item;
    // Ascending order matters: deleting 1 of four moves 2 to 1, then 3 to 2. Backwards, 3 would
    // join 2 and both would end in 1.
    for (Integer j = index + 1; j < Count(); ++j)
        SetItemsCategory(j, j - 1);
    delete GetData(index);
    TStringList::PutObject(index, nullptr);
    TStringList::Delete(index);
    if (Count() == 0)
        Add(AnsiString(SdxDefaultCategory));
}

void TdxBarManagerCategories::Insert(Integer index, const AnsiString& s)
{
    InsertObject(index, s, nullptr);
}

void TdxBarManagerCategories::InsertObject(Integer index, const AnsiString& s, TObject* object)
{
    // Descending for the same reason: inserting at 1 among three moves 2 to 3, then 1 to 2.
    // Appending renumbers nothing.
    if (!FMoving && index >= 0 && index < Count())
        for (Integer j = Count() - 1; j >= index; --j)
            SetItemsCategory(j, j + 1);
    TStringList::InsertObject(index, s, object);
}

void TdxBarManagerCategories::Exchange(Integer index1, Integer index2)
{
    if (index1 >= 0 && index1 < Count() && index2 >= 0 && index2 < Count()) {
        // Both groups are gathered before either changes; otherwise the first group would be found
        // in the second and moved back.
        std::vector<TdxBarItem*> first, second;
        FBarManager->GetItemsByCategory(index1, first);
        FBarManager->GetItemsByCategory(index2, second);
        for (TdxBarItem* item : first)
            item->SetCategory(index2);
        for (TdxBarItem* item : second)
            item->SetCategory(index1);
    }
    TStringList::Exchange(index1, index2);
}

void TdxBarManagerCategories::Move(Integer curIndex, Integer newIndex)
{
    if (curIndex < 0 || curIndex >= Count() || newIndex < 0 || newIndex >= Count() || curIndex == newIndex) {
        TStringList::Move(curIndex, newIndex);
        return;
    }
    // A number no category has, so the shifts below pass these items by. Move(1, 3) sets 1 aside,
    // moves 2 to 1 and 3 to 2, then gives the set-aside items 3.
    constexpr Integer kSetAside = -1000;
    std::vector<TdxBarItem*> moving;
    FBarManager->GetItemsByCategory(curIndex, moving);
    for (TdxBarItem* item : moving)
        item->FCategory = kSetAside;
    if (curIndex < newIndex)
        for (Integer j = curIndex + 1; j <= newIndex; ++j)
            SetItemsCategory(j, j - 1);
    else
        for (Integer j = curIndex - 1; j >= newIndex; --j)
            SetItemsCategory(j, j + 1);
    for (TdxBarItem* item : moving)
        item->FCategory = newIndex;
    FBarManager->ItemIndexChanged();
    FMoving = true;
    try {
        TStringList::Move(curIndex, newIndex);
    } catch (...) {
        // Left set, the flag would make later deletions skip the items.
        FMoving = false;
        throw;
    }
    FMoving = false;
}
