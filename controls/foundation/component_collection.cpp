/*
 * Keeps an ordered list of components and reports changes to it, with membership driven from the
 * item's side. An item joins or leaves through SetCollection, which calls the collection's
 * InsertItem and RemoveItem; these keep the list and the item's back link in step. Notify runs at
 * each joining and leaving, while Changed reaches Update and OnChange just when no update bracket
 * is open. Destroying an item takes it out of its collection, and Clear depends on that.
 */
#include "controls/foundation/component_collection.h"

#include "platform/rtl/list.h"
#include "platform/rtl/rtl_strings.h"

#include <algorithm>

IMPLEMENT_CLASS(TcxComponentCollectionItem)
IMPLEMENT_CLASS(TcxComponentCollection)

namespace
{

// Closes an update bracket on every path out, as the collection's try-finally blocks do.
class UpdateBracket
{
public:
    explicit UpdateBracket(TcxComponentCollection& collection) : FCollection(collection) { FCollection.BeginUpdate(); }
    // The report comes out only if this was the outermost bracket, because EndUpdate goes through
    // Changed, which tests the count.
    ~UpdateBracket() { FCollection.EndUpdate(true); }
    UpdateBracket(const UpdateBracket&) = delete;
    UpdateBracket& operator=(const UpdateBracket&) = delete;

private:
    TcxComponentCollection& FCollection;
};

}  // namespace

TcxComponentCollectionItem::~TcxComponentCollectionItem()
{
    // After BeforeDestruction the link is already null and this returns at once.
    SetCollection(nullptr);
}

void TcxComponentCollectionItem::BeforeDestruction()
{
    // Leave while the whole object still exists, so the collection's notifications see it intact.
    SetCollection(nullptr);
    TComponent::BeforeDestruction();
}

// Setting the same collection again changes nothing, so the item keeps its place and ID. If the
// new collection refuses the item, it ends up in none.
void TcxComponentCollectionItem::SetCollection(TcxComponentCollection* value)
{
    if (FCollection == value)
        return;
    RemoveFromCollection(FCollection);
    AddToCollection(value);
}

void TcxComponentCollectionItem::AddToCollection(TcxComponentCollection* collection)
{
    if (collection != nullptr)
        collection->InsertItem(this);
}

void TcxComponentCollectionItem::RemoveFromCollection(TcxComponentCollection* collection)
{
    if (collection != nullptr)
        collection->RemoveItem(this);
}

Integer TcxComponentCollectionItem::GetIndex() const
{
    if (FCollection == nullptr)
        return -1;
    const auto& items = FCollection->FItems;
    // A linear search; a set FCollection implies that the item is in the list.
    return Integer(std::find(items.begin(), items.end(), this) - items.begin());
}

void TcxComponentCollectionItem::SetIndex(Integer value)
{
    if (FCollection != nullptr && value != GetIndex())
        FCollection->MoveItem(this, value);
}

TComponent* TcxComponentCollectionItem::GetParentComponent() const
{
    return FCollection != nullptr ? FCollection->GetParentComponent() : TComponent::GetParentComponent();
}

void TcxComponentCollectionItem::SetParentComponent(TComponent* parent)
{
    SetCollection(GetCollectionFromParent(parent));
}

void TcxComponentCollectionItem::Changed(bool allItems)
{
    if (ComponentState().Contains(csDestroying) || FCollection == nullptr)
        return;
    FCollection->Changed(allItems ? nullptr : this, ccnChanged);
}

TcxComponentCollection::TcxComponentCollection(TComponent* parentComponent, TcxComponentCollectionItemClass itemClass)
    : FParentComponent(parentComponent), FItemClass(itemClass)
{
}

TcxComponentCollection::~TcxComponentCollection()
{
    // Clear's own bracket raises this to 2 and brings it back to 1, so the count does not reach
    // zero and Changed stays silent. Notify is still called.
    FUpdateCount = 1;  // no change reports while dying
    Clear();
}

// The item is not inserted here: SetParentComponent asks the item which collection of the parent
// it belongs to and joins that one. The item class must therefore map FParentComponent to this
// collection. Naming comes last, when the item is already in the list.
TcxComponentCollectionItem* TcxComponentCollection::Add()
{
    TComponent* owner = FParentComponent != nullptr ? FParentComponent->Owner() : nullptr;
    auto* item = static_cast<TcxComponentCollectionItem*>(CreateComponent(FItemClass, owner));
    item->SetParentComponent(FParentComponent);
    SetItemName(item);
    return item;
}

void TcxComponentCollection::Clear()
{
    if (FItems.empty())
        return;
    UpdateBracket bracket(*this);
    // The loop ends because each deleted item removes itself through RemoveItem; without that it
    // would delete the same pointer again.
    while (!FItems.empty())
        delete FItems.back();  // the item leaves the list as it is destroyed
}

void TcxComponentCollection::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxComponentCollection*>(source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    // Clear opens a nested bracket, so the whole replacement gives a single report at the end.
    UpdateBracket bracket(*this);
    Clear();
    for (TcxComponentCollectionItem* sourceItem : other->FItems)
        Add()->Assign(sourceItem);
}

void TcxComponentCollection::EndUpdate(bool forceUpdate)
{
    // The count drops before Changed tests it. With forceUpdate false, changes held back during
    // the bracket go unreported.
    --FUpdateCount;
    if (forceUpdate)
        Changed(nullptr, ccnChanged);
}

TcxComponentCollectionItem* TcxComponentCollection::GetItem(Integer index) const
{
    if (index < 0 || index >= GetCount())
        TList::Error(SListIndexError, index);
    return FItems[std::size_t(index)];
}

void TcxComponentCollection::Notify(TcxComponentCollectionItem*, TcxComponentCollectionNotification)
{
}

void TcxComponentCollection::SetItemName(TcxComponentCollectionItem*)
{
}

void TcxComponentCollection::Update(TcxComponentCollectionItem* item, TcxComponentCollectionNotification action)
{
    if (OnChange)
        OnChange(this, item, action);
}

void TcxComponentCollection::Changed(TcxComponentCollectionItem* item, TcxComponentCollectionNotification action)
{
    if (FUpdateCount == 0)
        Update(item, action);
}

void TcxComponentCollection::InsertItem(TcxComponentCollectionItem* item)
{
    // A null item or one of another class is ignored without an error, and its link stays unset.
    if (item == nullptr || !item->InheritsFrom(FItemClass))
        return;
    FItems.push_back(item);
    item->FCollection = this;
    // IDs count up and are not reused after a removal, so an item that leaves and rejoins gets a
    // new one.
    item->FID = FNextID++;
    Notify(item, ccnAdded);
    Changed(item, ccnAdded);
}

void TcxComponentCollection::RemoveItem(TcxComponentCollectionItem* item)
{
    // ccnExtracting is sent while the item is still in the list and linked, ccnDeleted once it is
    // out. During destruction the second one carries an item that is about to go.
    Notify(item, ccnExtracting);
    std::erase(FItems, item);
    item->FCollection = nullptr;
    Notify(item, ccnDeleted);
    Changed(item, ccnDeleted);
}

void TcxComponentCollection::MoveItem(TcxComponentCollectionItem* item, Integer newIndex)
{
    // The item is taken out first, so newIndex is its final position: moving A to 2 in A B C D
    // gives B C A D. Values past the end are clamped to the last place.
    std::erase(FItems, item);
    newIndex = std::clamp<Integer>(newIndex, 0, GetCount());
    FItems.insert(FItems.begin() + newIndex, item);
    Changed(nullptr, ccnChanged);
}
