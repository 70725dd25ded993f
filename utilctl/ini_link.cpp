/*
 * Passes a placement's save and restore calls on to handlers and hands them its store; without a
 * placement the getters answer nullptr or an empty string.
 */
#include "utilctl/ini_link.h"

#include "utilctl/form_placement.h"

IMPLEMENT_CLASS(TIniLink)

TIniLink::~TIniLink()
{
    AttachStore(nullptr);
}

void TIniLink::AttachStore(TFormPlacement* value)
{
    // Attaching the same placement again returns early, so the link is not unregistered and
    // registered anew.
    if (value == FPlacement)
        return;
    if (FPlacement != nullptr)
        FPlacement->UnregisterLink(this);
    if (value != nullptr)
        value->RegisterLink(this);
}

TObject* TIniLink::StoreObject() const
{
    return FPlacement != nullptr ? FPlacement->StoreObject() : nullptr;
}

AnsiString TIniLink::RootSection() const
{
    if (FPlacement == nullptr)
        return AnsiString();
    AnsiString section = FPlacement->FIniSection;
    if (!section.empty())
        section += '\\';
    return section;
}

void TIniLink::DoSave()
{
    if (OnSave)
        OnSave(this);
}

void TIniLink::DoLoad()
{
    if (OnLoad)
        OnLoad(this);
}
