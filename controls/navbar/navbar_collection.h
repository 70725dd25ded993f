#pragma once

#include "controls/foundation/component_collection.h"
#include "controls/navbar/navbar_types.h"

// The base of every component a navigation bar lists in one of its collections (groups, items,
// style items).
class TdxNavBarComponentCollectionItem : public TcxComponentCollectionItem
{
    DECLARE_CLASS(TdxNavBarComponentCollectionItem, TcxComponentCollectionItem)

public:
    explicit TdxNavBarComponentCollectionItem(TComponent* owner) : TcxComponentCollectionItem(owner) {}

    // Clamped into the collection; nothing outside one.
    void SetIndex(Integer value) override;
    // Always stored as a child of its bar, so a form reader hands it the bar to join.
    bool HasParent() const override { return true; }
    // Groups ask their links' actions to update; the others do nothing.
    virtual void RefreshActions() {}
    // The bar whose collection holds the item (nullptr outside one).
    TdxCustomNavBar* GetNavBar() const;

protected:
    using TcxComponentCollectionItem::Changed;
    bool IsLoading() const { return ComponentState().Contains(csLoading) || ComponentState().Contains(csReading); }
    bool IsDestroying() const { return ComponentState().Contains(csDestroying); }
};

class TdxNavBarComponentCollection : public TcxComponentCollection
{
    DECLARE_CLASS(TdxNavBarComponentCollection, TcxComponentCollection)

public:
    TdxNavBarComponentCollection(TComponent* parentComponent, TClass itemClass)
        : TcxComponentCollection(parentComponent, itemClass)
    {
    }

    // The first item whose component name is exactly name, or nullptr.
    TdxNavBarComponentCollectionItem* ItemByName(const AnsiString& name) const;
    void RefreshActions();
    TdxNavBarComponentCollectionItem* Items(Integer index) const
    {
        return static_cast<TdxNavBarComponentCollectionItem*>(GetItem(index));
    }
    Integer Count() const { return GetCount(); }
    bool IsUpdating() const { return FUpdateLock > 0; }
    void BeginUpdate()
    {
        ++FUpdateLock;
        TcxComponentCollection::BeginUpdate();
    }
    void EndUpdate(bool forceUpdate = true)
    {
        --FUpdateLock;
        TcxComponentCollection::EndUpdate(forceUpdate);
    }

private:
    Integer FUpdateLock = 0;
};
