/*
 * Keeps an item's index within its collection, finds the bar that an item belongs to, and runs
 * name searches and action updates over a collection.
 */
#include "controls/navbar/navbar_collection.h"

#include "controls/navbar/navbar.h"

#include <algorithm>

IMPLEMENT_CLASS(TdxNavBarComponentCollectionItem)
IMPLEMENT_CLASS(TdxNavBarComponentCollection)

void TdxNavBarComponentCollectionItem::SetIndex(Integer value)
{
    TcxComponentCollection* collection = GetCollection();
    if (collection == nullptr)
        return;
    // With three items, 7 becomes 2 and -4 becomes 0.
    TcxComponentCollectionItem::SetIndex(std::clamp<Integer>(value, 0, collection->GetCount() - 1));
}

TdxCustomNavBar* TdxNavBarComponentCollectionItem::GetNavBar() const
{
    TcxComponentCollection* collection = GetCollection();
    // The cast also gives nullptr when the collection's parent is some component other than a bar,
    // so callers must test the result.
    return collection != nullptr ? dynamic_cast<TdxCustomNavBar*>(collection->GetParentComponent()) : nullptr;
}

TdxNavBarComponentCollectionItem* TdxNavBarComponentCollection::ItemByName(const AnsiString& name) const
{
    for (Integer i = 0; i < GetCount(); ++i)
        if (GetItem(i)->Name() == name)
            return Items(i);
    return nullptr;
}

void TdxNavBarComponentCollection::RefreshActions()
{
    for (Integer i = 0; i < GetCount(); ++i)
        Items(i)->RefreshActions();
}
