/*
 * Keeps an ordered list of items that the collection owns, and the link from each item back to it.
 * Joining and leaving both go through TCollectionItem::SetCollection, which calls RemoveItem on
 * the old collection and InsertItem on the new, so deleting an item also takes it out of the list.
 * Changes reach the virtual Update only while FUpdateCount is zero, so BeginUpdate and EndUpdate
 * must be paired.
 */
#include "platform/classes/collection.h"

#include "platform/classes/classes_errors.h"
#include "platform/classes/type_info.h"

#include <algorithm>
#include <string>

IMPLEMENT_CLASS(TCollectionItem)
IMPLEMENT_CLASS(TCollection)
IMPLEMENT_CLASS(TOwnedCollection)

TCollectionItem::TCollectionItem(TCollection* collection)
{
    SetCollection(collection);
}

TCollectionItem::~TCollectionItem()
{
    SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection* value)
{
    if (FCollection == value)
        return;
    // Leaving comes first, because RemoveItem clears FCollection and InsertItem then sets it to
    // the new collection.
    if (FCollection != nullptr)
        FCollection->RemoveItem(this);
    if (value != nullptr)
        value->InsertItem(this);
}

Integer TCollectionItem::Index() const
{
    if (FCollection == nullptr)
        return -1;
    auto& items = FCollection->FItems;
    auto it = std::find(items.begin(), items.end(), this);
    return it == items.end() ? -1 : Integer(it - items.begin());
}

void TCollectionItem::SetIndex(Integer value)
{
    const Integer current = Index();
    if (current < 0 || value < 0 || current == value)
        return;
    auto& items = FCollection->FItems;
    // A position past the end means the last place. With A B C D, moving A to 2 erases it, leaving
    // B C D, and inserts it before D: B C A D.
    value = std::min<Integer>(value, Integer(items.size()) - 1);
    items.erase(items.begin() + current);
    items.insert(items.begin() + value, this);
    Changed(true);
}

AnsiString TCollectionItem::GetDisplayName()
{
    return ClassName();
}

void TCollectionItem::SetDisplayName(const AnsiString&)
{
    Changed(false);
}

AnsiString TCollectionItem::GetNamePath()
{
    if (FCollection == nullptr)
        return ClassName();
    // For example "Form1.Grid.Columns[2]" for the third item; the number follows the item's
    // present position, unlike FID.
    return FCollection->GetNamePath() + "[" + std::to_string(Index()) + "]";
}

TPersistent* TCollectionItem::GetOwner()
{
    return FCollection;
}

void TCollectionItem::Changed(bool allItems)
{
    // A null argument tells Update that the whole collection may have changed, not just one item.
    if (FCollection != nullptr && FCollection->FUpdateCount == 0)
        FCollection->Update(allItems ? nullptr : this);
}

TCollection::TCollection(TClass itemClass) : FItemClass(itemClass) {}

TCollection::~TCollection()
{
    // Clear raises the count to 2 and lowers it back to 1, so it never reaches zero here.
    FUpdateCount = 1;  // no Update calls while the items go
    Clear();
}

TCollectionItem* TCollection::Add()
{
    // Created without the collection and joined afterwards, so that Notify and SetItemName see the
    // finished item of the item class rather than one still under construction.
    TObject* created = CreateObject(FItemClass, nullptr);
    auto* item = dynamic_cast<TCollectionItem*>(created);
    if (item == nullptr) {
        delete created;
        throw EInvalidCast(AnsiString("Invalid item class ") + ClassNameOf(FItemClass));
    }
    item->SetCollection(this);
    Added(item);
    return item;
}

TCollectionItem* TCollection::Insert(Integer index)
{
    TCollectionItem* item = Add();
    // The item has already joined at the end, so Notify and Added see it there before it moves. A
    // negative index leaves it last.
    item->SetIndex(index);
    return item;
}

void TCollection::Delete(Integer index)
{
    TCollectionItem* item = Items(index);
    // Sent while the item is still in the list; its destructor then causes a second notification,
    // cnExtracting, through RemoveItem.
    Notify(item, cnDeleting);
    Deleting(item);
    delete item;
}

void TCollection::Clear()
{
    if (FItems.empty())
        return;
    BeginUpdate();
    while (!FItems.empty()) {
        TCollectionItem* item = FItems.back();
        Notify(item, cnDeleting);
        // The destructor removes the item from FItems, which is what ends this loop.
        delete item;
    }
    EndUpdate();
}

TCollectionItem* TCollection::FindItemID(Integer id) const
{
    for (TCollectionItem* item : FItems)
        if (item->FID == id)
            return item;
    return nullptr;
}

TCollectionItem* TCollection::Items(Integer index) const
{
    if (index < 0 || index >= Count())
        throw EListError(FormatMessage(SListIndexErrorText, {std::to_string(index)}));
    return FItems[std::size_t(index)];
}

void TCollection::SetItem(Integer index, TCollectionItem* value)
{
    Items(index)->Assign(value);
}

void TCollection::BeginUpdate()
{
    ++FUpdateCount;
}

void TCollection::EndUpdate()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
    // In nested updates only the outermost EndUpdate reaches Update, with one call for the whole
    // batch.
    Changed();
}

void TCollection::Changed()
{
    if (FUpdateCount == 0)
        Update(nullptr);
}

void TCollection::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TCollection*>(source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    BeginUpdate();
    try {
        Clear();
        for (TCollectionItem* item : other->FItems)
            Add()->Assign(item);
    } catch (...) {
        // Restores the count before passing the failure on, or later changes would stay
        // unreported. Items copied so far remain.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

AnsiString TCollection::GetPropName()
{
    TPersistent* owner = GetOwner();
    if (owner == nullptr)
        return AnsiString();
    // The collection does not store its property's name; it looks for the owner's class-typed
    // property that holds this very object.
    for (const TPropInfo* info : GetPropList(owner->ClassType(), TTypeKinds{tkClass}))
        if (GetObjectProp(owner, *info) == this)
            return info->Name;
    return AnsiString();
}

AnsiString TCollection::GetNamePath()
{
    TPersistent* owner = GetOwner();
    if (owner == nullptr)
        return ClassName();
    const AnsiString ownerPath = owner->GetNamePath();
    if (ownerPath.empty())
        return ClassName();
    const AnsiString propName = GetPropName();
    if (propName.empty())
        return ClassName();
    return ownerPath + "." + propName;
}

void TCollection::Added(TCollectionItem*) {}
void TCollection::Deleting(TCollectionItem*) {}
void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}
void TCollection::SetItemName(TCollectionItem*) {}
void TCollection::Update(TCollectionItem*) {}

void TCollection::InsertItem(TCollectionItem* item)
{
    FItems.push_back(item);
    // The link and the FID are set before the virtual calls, so SetItemName and Notify can use
    // Index and the ID.
    item->FCollection = this;
    // The counter is not lowered when an item leaves, and an item that joins again gets a new
    // number.
    item->FID = FNextID++;
    SetItemName(item);
    Notify(item, cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* item)
{
    // Sent before the erase, so the handler still finds the item at its index.
    Notify(item, cnExtracting);
    std::erase(FItems, item);
    item->FCollection = nullptr;
    Changed();
}
