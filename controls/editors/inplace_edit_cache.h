#pragma once

#include "controls/editors/edit_kinds.h"
#include "platform/classes/classes_fwd.h"
#include "platform/rtl/types.h"

#include <vector>

class TcxCustomEdit;
class TcxCustomEditProperties;

// A host's cache of hidden in-place editors, one per editor class, created on first need and
// kept for the cache's life (bar edit items and filter editors keep one each). An entry may be
// bound to a properties object; an unbound entry is free for any properties of its editor class.
// Every cache is in the process-wide list of caches, so that a properties object that goes frees
// its entries in all of them.
class TcxInplaceEditList : public IcxInplaceEditPropertiesCache
{
public:
    TcxInplaceEditList();
    ~TcxInplaceEditList();
    TcxInplaceEditList(const TcxInplaceEditList&) = delete;
    TcxInplaceEditList& operator=(const TcxInplaceEditList&) = delete;

    // The hidden in-place editor for properties of that class: a free one of exactly the
    // properties' editor class, else a new one appended to the cache.
    TcxCustomEdit* GetEdit(TClass propertiesClass);
    // The entry bound to the properties becomes free; its editor stays.
    void ReleaseProperties(TcxCustomEditProperties* properties) override;
    // The entry bound to the properties, or, with bind, the first free one of their editor
    // class bound to them now; -1 when none fits.
    Integer FindEditIndex(TcxCustomEditProperties* properties, bool bind);
    // Frees the entry's editor and removes the entry; -1 does nothing.
    void RemoveItem(Integer index);
    void Clear();
    Integer Count() const { return Integer(FItems.size()); }
    TcxCustomEdit* GetEditAt(Integer index) const { return FItems[std::size_t(index)].Edit; }

private:
    struct Entry
    {
        TcxCustomEdit* Edit;                      // owned
        TcxCustomEditProperties* Properties;      // link; none: the entry is free
    };
    std::vector<Entry> FItems;
};
