#pragma once

#include "platform/rtl/object.h"

// A weak reference: Ref becomes nullptr when the watched object's destructor calls
// ClearObjectLinks. A message handler that may free its own object takes a link first and
// checks Ref after every call out.
class TcxObjectLink
{
public:
    explicit TcxObjectLink(TObject* ref) : Ref(ref) {}
    TObject* Ref;
};

// A new link to object (nullptr, and no link, for nullptr). The holder frees it with
// RemoveObjectLink.
TcxObjectLink* AddObjectLink(TObject* object);
// Frees a link; nullptr is ignored.
void RemoveObjectLink(TcxObjectLink* link);
// Called by the destructors of watched objects: every link to object gets Ref nullptr. The link
// objects stay valid for their holders.
void ClearObjectLinks(TObject* object);
// Links handed out and not yet removed (for leak checks).
int ObjectLinkCount();

// Takes a link for the length of a scope: Alive() says whether the object still exists.
class TcxObjectLinkGuard
{
public:
    explicit TcxObjectLinkGuard(TObject* object) : FLink(AddObjectLink(object)) {}
    ~TcxObjectLinkGuard() { RemoveObjectLink(FLink); }
    TcxObjectLinkGuard(const TcxObjectLinkGuard&) = delete;
    TcxObjectLinkGuard& operator=(const TcxObjectLinkGuard&) = delete;
    bool Alive() const { return FLink != nullptr && FLink->Ref != nullptr; }

private:
    TcxObjectLink* FLink;  // owned
};
