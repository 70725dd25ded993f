/*
 * Implements the provider for editors without data: it answers interface queries and, when
 * destroyed, makes the properties objects that point at it let go.
 */
#include "controls/editors/edit_default_values.h"

#include "controls/editors/edit_properties.h"

template <> void ClassDescription<TcxCustomEditDefaultValuesProvider>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomEditDefaultValuesProvider)

TcxCustomEditDefaultValuesProvider::TcxCustomEditDefaultValuesProvider(TPersistent* owner)
    : TcxInterfacedPersistent(owner)
{
}

TcxCustomEditDefaultValuesProvider::~TcxCustomEditDefaultValuesProvider()
{
    // A properties object still attached after this would keep a pointer to a dead provider.
    DetachFromProperties();
}

HRESULT TcxCustomEditDefaultValuesProvider::QueryInterface(const TGUID& iid, void** object)
{
    if (iid == IcxEditDefaultValuesProvider::IID) {
        *object = static_cast<IcxEditDefaultValuesProvider*>(this);
        _AddRef();
        return S_OK;
    }
    return TcxInterfacedPersistent::QueryInterface(iid, object);
}

void TcxCustomEditDefaultValuesProvider::DetachFromProperties()
{
    // From a copy: a properties object may react by changing the list.
    const std::vector<TcxCustomEditProperties*> list = EditPropertiesList();
    for (TcxCustomEditProperties* properties : list) {
        // An object in the list may use another provider or none, so each is asked and only those
        // naming this object are told.
        IcxEditDefaultValuesProvider* provider = properties->GetDefaultValuesProvider();
        if (provider != nullptr && provider->GetProviderObject() == this)
            properties->DefaultValuesProviderDestroyed();
    }
}
