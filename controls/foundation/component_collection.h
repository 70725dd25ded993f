#pragma once

#include "platform/classes/component.h"
#include "platform/classes/persistent.h"
#include "platform/rtl/delegate.h"

#include <vector>

class TcxComponentCollection;

enum TcxComponentCollectionNotification
{
    ccnAdded,
    ccnChanged,
    ccnExtracting,
    ccnDeleted
};

// An item of a component collection: a component owned by the form, stored as a child of the
// collection's parent component (toolbars, ribbon tabs, navigation-bar groups).
class TcxComponentCollectionItem : public TComponent
{
    DECLARE_CLASS(TcxComponentCollectionItem, TComponent)

public:
    explicit TcxComponentCollectionItem(TComponent* owner) : TComponent(owner) {}
    ~TcxComponentCollectionItem() override;

    TcxComponentCollection* GetCollection() const { return FCollection; }
    // Leaves the current collection and joins value (either may be nullptr).
    virtual void SetCollection(TcxComponentCollection* value);
    Integer GetID() const { return FID; }
    Integer GetIndex() const;
    virtual void SetIndex(Integer value);
    virtual AnsiString GetDisplayName() const { return Name(); }

    TComponent* GetParentComponent() const override;
    bool HasParent() const override { return GetParentComponent() != nullptr; }
    // Used by the form reader: joins the parent's collection of this item kind.
    void SetParentComponent(TComponent* parent) override;

protected:
    // Which collection of parent the item belongs to: every descendant answers.
    virtual TcxComponentCollection* GetCollectionFromParent(TComponent* parent) = 0;
    // Has the collection report a change of this item, or of all items.
    void Changed(bool allItems);
    void BeforeDestruction() override;

private:
    friend class TcxComponentCollection;
    void AddToCollection(TcxComponentCollection* collection);
    void RemoveFromCollection(TcxComponentCollection* collection);

    TcxComponentCollection* FCollection = nullptr;  // link; the collection drops us in our destructor
    Integer FID = 0;
};

using TcxComponentCollectionItemClass = TClass;
using TcxComponentCollectionChangeEvent =
    TDelegate<void(TObject* sender, TcxComponentCollectionItem* item, TcxComponentCollectionNotification action)>;

// A collection whose items are components owned by the parent component's owner. The collection
// frees them on Clear and when it is destroyed.
class TcxComponentCollection : public TPersistent
{
    DECLARE_CLASS(TcxComponentCollection, TPersistent)

public:
    TcxComponentCollection(TComponent* parentComponent, TcxComponentCollectionItemClass itemClass);
    ~TcxComponentCollection() override;

    // Creates an item owned by the parent's owner and puts it into this collection.
    TcxComponentCollectionItem* Add();
    void Clear();
    void Assign(TPersistent* source) override;
    void BeginUpdate() { ++FUpdateCount; }
    // With forceUpdate a change of all items is reported, once the count is back at zero.
    void EndUpdate(bool forceUpdate = true);

    Integer GetCount() const { return Integer(FItems.size()); }
    TcxComponentCollectionItem* GetItem(Integer index) const;
    TComponent* GetParentComponent() const { return FParentComponent; }
    TcxComponentCollectionItemClass GetItemClass() const { return FItemClass; }

    TcxComponentCollectionChangeEvent OnChange;

protected:
    virtual void Notify(TcxComponentCollectionItem* item, TcxComponentCollectionNotification action);
    virtual void SetItemName(TcxComponentCollectionItem* item);
    virtual void Update(TcxComponentCollectionItem* item, TcxComponentCollectionNotification action);
    // Reports unless an update is open.
    void Changed(TcxComponentCollectionItem* item = nullptr, TcxComponentCollectionNotification action = ccnChanged);

private:
    friend class TcxComponentCollectionItem;
    void InsertItem(TcxComponentCollectionItem* item);
    void RemoveItem(TcxComponentCollectionItem* item);
    void MoveItem(TcxComponentCollectionItem* item, Integer newIndex);

    TComponent* FParentComponent;                   // link; the parent owns the collection
    TcxComponentCollectionItemClass FItemClass;
    std::vector<TcxComponentCollectionItem*> FItems;  // owned by the parent's owner; freed by Clear
    Integer FNextID = 0;
    Integer FUpdateCount = 0;
};
