#pragma once

#include "platform/classes/persistent.h"
#include "platform/rtl/types.h"

#include <vector>

class TCollection;

enum TCollectionNotification
{
    cnAdded,
    cnExtracting,
    cnDeleting
};

// One item of a collection. Created through its class reference with the collection it joins.
class TCollectionItem : public TPersistent
{
    DECLARE_CLASS(TCollectionItem, TPersistent)

public:
    using TOwnerType = TCollection;

    explicit TCollectionItem(TCollection* collection);
    ~TCollectionItem() override;

    TCollection* Collection() const { return FCollection; }
    void SetCollection(TCollection* value);
    Integer ID() const { return FID; }
    Integer Index() const;
    virtual void SetIndex(Integer value);
    // The text the designer lists; the class name unless a descendant names the item.
    virtual AnsiString GetDisplayName();
    virtual void SetDisplayName(const AnsiString& value);
    AnsiString GetNamePath() override;
    TPersistent* GetOwner() override;

protected:
    // Tells the collection that this item changed (allItems: every item may have).
    void Changed(bool allItems);

private:
    TCollection* FCollection = nullptr;
    Integer FID = 0;

    friend class TCollection;
};

// An owned list of items of one class. Add/Insert create items through the item class; Delete
// and Clear free them. Notify reports each item added (cnAdded) and each item leaving
// (cnExtracting; cnDeleting first when it is deleted). Update is called after changes, once per
// outermost BeginUpdate/EndUpdate bracket.
class TCollection : public TPersistent
{
    DECLARE_CLASS(TCollection, TPersistent)

public:
    explicit TCollection(TClass itemClass);
    TCollection() : TCollection(ClassOf<TCollectionItem>()) {}
    ~TCollection() override;

    TCollectionItem* Add();
    TCollectionItem* Insert(Integer index);
    void Delete(Integer index);
    void Clear();
    TCollectionItem* FindItemID(Integer id) const;
    Integer Count() const { return Integer(FItems.size()); }
    // Raises EListError "List index out of bounds (%d)" for a bad index.
    TCollectionItem* Items(Integer index) const;
    void SetItem(Integer index, TCollectionItem* value);
    TClass ItemClass() const { return FItemClass; }

    virtual void BeginUpdate();
    virtual void EndUpdate();
    Integer UpdateCount() const { return FUpdateCount; }

    void Assign(TPersistent* source) override;
    AnsiString GetNamePath() override;

protected:
    virtual void Added(TCollectionItem* item);
    virtual void Deleting(TCollectionItem* item);
    virtual void Notify(TCollectionItem* item, TCollectionNotification action);
    virtual void SetItemName(TCollectionItem* item);
    // item nullptr: the whole collection changed.
    virtual void Update(TCollectionItem* item);
    void Changed();
    // The published property of the owner that holds this collection, for the name path.
    AnsiString GetPropName();

private:
    void InsertItem(TCollectionItem* item);
    void RemoveItem(TCollectionItem* item);

    TClass FItemClass;
    std::vector<TCollectionItem*> FItems;  // owned
    Integer FUpdateCount = 0;
    Integer FNextID = 0;

    friend class TCollectionItem;
};

// A collection that knows its owner (for the name path and the designer).
class TOwnedCollection : public TCollection
{
    DECLARE_CLASS(TOwnedCollection, TCollection)

public:
    TOwnedCollection(TPersistent* owner, TClass itemClass) : TCollection(itemClass), FOwner(owner) {}
    TPersistent* GetOwner() override { return FOwner; }

private:
    TPersistent* FOwner;  // link; the owner frees the collection
};
