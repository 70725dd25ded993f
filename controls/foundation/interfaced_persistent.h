#pragma once

#include "platform/classes/interfaces.h"
#include "platform/classes/persistent.h"

// The persistent base of settings objects that also answer interface queries (look-and-feels,
// container styles). Its life belongs to its owner: reference counting goes to the owner's
// IInterface when the owner has one, and answers -1 otherwise.
class TcxInterfacedPersistent : public TPersistent, public IInterface
{
    DECLARE_CLASS(TcxInterfacedPersistent, TPersistent)

public:
    using TOwnerType = TPersistent;

    explicit TcxInterfacedPersistent(TPersistent* owner);

    // Answers the interfaces the object itself implements; descendants add theirs.
    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    Integer _AddRef() override;
    Integer _Release() override;

    TPersistent* GetOwner() override { return FOwner; }

private:
    TPersistent* FOwner;               // link; the owner frees this object
    IInterface* FOwnerInterface;       // the owner's IInterface, or nullptr
};

// True when the object answers the interface (the reference obtained is released at once).
bool SupportsInterface(TObject* object, const TGUID& iid);
// The owner of any persistent object (its GetOwner).
TPersistent* GetPersistentOwner(TPersistent* persistent);
