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

// A link held in place by its holder, as a guard holds one: counted and cleared as any other
// link until unwatched. A link to nullptr is not watched, and only a watched link is unwatched.
void WatchObjectLink(TcxObjectLink& link);
void UnwatchObjectLink(TcxObjectLink& link);

// Takes a link for the length of a scope: Alive() says whether the object still exists. Guards
// are taken at every message a control handles: the link lives in the guard, not on the heap.
class TcxObjectLinkGuard
{
public:
    explicit TcxObjectLinkGuard(TObject* object) : FLink(object), FWatched(object != nullptr)
    {
        if (FWatched)
            WatchObjectLink(FLink);
    }
    ~TcxObjectLinkGuard()
    {
        if (FWatched)
            UnwatchObjectLink(FLink);
    }
    TcxObjectLinkGuard(const TcxObjectLinkGuard&) = delete;
    TcxObjectLinkGuard& operator=(const TcxObjectLinkGuard&) = delete;
    bool Alive() const { return FLink.Ref != nullptr; }

private:
    TcxObjectLink FLink;
    bool FWatched;
};
