/*
 * Forwards reference counts to the owner through an IInterface pointer that dynamic_cast finds
 * once, at construction, so a null owner or one without that interface gives nullptr and no
 * counting. The two free functions query an object's interfaces or owner.
 */
#include "controls/foundation/interfaced_persistent.h"

IMPLEMENT_CLASS(TcxInterfacedPersistent)

TcxInterfacedPersistent::TcxInterfacedPersistent(TPersistent* owner)
    : FOwner(owner), FOwnerInterface(dynamic_cast<IInterface*>(owner))
{
}

HRESULT TcxInterfacedPersistent::QueryInterface(const TGUID& iid, void** object)
{
    return QueryInterfaces<IInterface>(this, iid, object);
}

Integer TcxInterfacedPersistent::_AddRef()
{
    return FOwnerInterface != nullptr ? FOwnerInterface->_AddRef() : -1;
}

Integer TcxInterfacedPersistent::_Release()
{
    return FOwnerInterface != nullptr ? FOwnerInterface->_Release() : -1;
}

bool SupportsInterface(TObject* object, const TGUID& iid)
{
    return Supports(object, iid);
}

TPersistent* GetPersistentOwner(TPersistent* persistent)
{
    return persistent != nullptr ? persistent->GetOwner() : nullptr;
}
