/*
 * Formats GUIDs, tests objects for interfaces and counts references. Queries go through
 * QueryInterfaces, which adds a reference on success. The classes differ in who counts: the object
 * itself, nobody, or its owner.
 */
#include "platform/classes/interfaces.h"

#include <cstdio>

IMPLEMENT_CLASS(TInterfacedObject)
IMPLEMENT_CLASS(TNoRefCountObject)
IMPLEMENT_CLASS(TInterfacedPersistent)
IMPLEMENT_CLASS(TAggregatedObject)

AnsiString GUIDToString(const TGUID& g)
{
    // The braced text takes 38 characters and the terminator one more, so 40 bytes hold it.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(g.D1),
                  unsigned(g.D2), unsigned(g.D3), g.D4[0], g.D4[1], g.D4[2], g.D4[3], g.D4[4], g.D4[5], g.D4[6],
                  g.D4[7]);
    return text;
}

bool Supports(IInterface* object, const TGUID& iid)
{
    void* result = nullptr;
    if (object == nullptr || object->QueryInterface(iid, &result) != S_OK)
        return false;
    // Gives back the reference the query added. A counted object must already be referenced here:
    // going from 0 to 1 and back would delete it.
    static_cast<IInterface*>(result)->_Release();
    return true;
}

bool Supports(TObject* object, const TGUID& iid)
{
    return Supports(dynamic_cast<IInterface*>(object), iid);
}

HRESULT TInterfacedObject::QueryInterface(const TGUID& iid, void** object)
{
    return QueryInterfaces<IInterface>(this, iid, object);
}

Integer TInterfacedObject::_AddRef()
{
    return ++FRefCount;
}

Integer TInterfacedObject::_Release()
{
    // Kept in a local because FRefCount is gone after the delete.
    const Integer count = --FRefCount;
    if (count == 0)
        delete this;
    return count;
}

HRESULT TNoRefCountObject::QueryInterface(const TGUID& iid, void** object)
{
    return QueryInterfaces<IInterface>(this, iid, object);
}

HRESULT TInterfacedPersistent::QueryInterface(const TGUID& iid, void** object)
{
    return QueryInterfaces<IInterface>(this, iid, object);
}

IInterface* TInterfacedPersistent::OwnerInterface()
{
    // Looked up on each call, so a reference must be released under the owner that counted it.
    return dynamic_cast<IInterface*>(GetOwner());
}

Integer TInterfacedPersistent::_AddRef()
{
    IInterface* owner = OwnerInterface();
    return owner != nullptr ? owner->_AddRef() : -1;
}

Integer TInterfacedPersistent::_Release()
{
    IInterface* owner = OwnerInterface();
    return owner != nullptr ? owner->_Release() : -1;
}
