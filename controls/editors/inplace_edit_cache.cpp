/*
 * Hands out in-place editors by editor class and tracks which properties object holds each one.
 * GetEdit finds or creates an editor but leaves its entry free; binding is a separate step, done
 * by FindEditIndex and undone by ReleaseProperties. Editors are destroyed only in RemoveItem,
 * which Clear and the destructor also go through.
 */
#include "controls/editors/inplace_edit_cache.h"

#include "controls/editors/custom_edit.h"
#include "controls/editors/edit_properties.h"

#include <algorithm>
#include <memory>

namespace {

// The editor class is a class-level answer of the properties class; a short-lived sample answers
// it, so that no properties object outlives the call.
TClass EditClassOf(TClass propertiesClass)
{
    std::unique_ptr<TObject> sample(CreateObject(propertiesClass, nullptr));
    // The cast is unchecked, so the class passed in must descend from TcxCustomEditProperties.
    return static_cast<TcxCustomEditProperties*>(sample.get())->GetEditControlClass();
}

} // namespace

TcxInplaceEditList::TcxInplaceEditList()
{
    AddInplaceEditPropertiesCache(this);
}

TcxInplaceEditList::~TcxInplaceEditList()
{
    // Leaves the process-wide list before the entries go, so the list no longer holds a cache that
    // is being emptied.
    RemoveInplaceEditPropertiesCache(this);
    Clear();
}

TcxCustomEdit* TcxInplaceEditList::GetEdit(TClass propertiesClass)
{
    const TClass editClass = EditClassOf(propertiesClass);
    for (const Entry& entry : FItems)
        if (entry.Properties == nullptr && entry.Edit->ClassType() == editClass)
            return entry.Edit;
    TcxCustomEdit* edit = TcxCustomEdit::CreateInplace(editClass, nullptr, true);
    edit->SetVisible(false);
    FItems.push_back({edit, nullptr});
    return edit;
}

Integer TcxInplaceEditList::FindEditIndex(TcxCustomEditProperties* properties, bool bind)
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Properties == properties)
            return Integer(i);
    if (!bind)
        return -1;
    // Reached only when no entry is bound to these properties yet, so repeated calls with bind
    // don't take a second editor.
    const TClass editClass = properties->GetEditControlClass();
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Properties == nullptr && FItems[i].Edit->ClassType() == editClass) {
            FItems[i].Properties = properties;
            return Integer(i);
        }
    return -1;
}

void TcxInplaceEditList::ReleaseProperties(TcxCustomEditProperties* properties)
{
    const Integer index = FindEditIndex(properties, false);
    if (index != -1)
        FItems[std::size_t(index)].Properties = nullptr;
}

void TcxInplaceEditList::RemoveItem(Integer index)
{
    if (index == -1)
        return;
    TcxCustomEdit* edit = FItems[std::size_t(index)].Edit;
    // The entry goes before the editor is deleted, so FItems never holds a pointer to a destroyed
    // editor.
    FItems.erase(FItems.begin() + index);
    static_cast<TControl*>(edit)->SetParent(nullptr);
    delete edit;
}

void TcxInplaceEditList::Clear()
{
    while (!FItems.empty())
        RemoveItem(0);
}
