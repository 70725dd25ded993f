#pragma once

#include "controls/pagecontrol/property_storage.h"
#include "platform/classes/collection.h"
#include "platform/classes/component.h"
#include "platform/classes/handler_stand_in.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/string_list.h"

#include <memory>

class TcxCustomPropertiesStore;
class TStream;

enum TcxStorageType
{
    stIniFile,
    stRegistry,
    stStream
};
extern const TEnumInfo StorageTypeInfo;

// One component of the store and the property paths ("Caption", "Font.Name", "Items.0.Text") to
// keep for it. It answers the storage as a stored object and as a container of the sub-objects
// its paths name.
class TcxPropertiesStoreComponent : public TCollectionItem, public IcxStorableObject, public IcxStorableContainer
{
    DECLARE_CLASS(TcxPropertiesStoreComponent, TCollectionItem)

public:
    explicit TcxPropertiesStoreComponent(TCollection* collection);
    ~TcxPropertiesStoreComponent() override;

    void Assign(TPersistent* source) override;

    TComponent* GetComponent() const { return FComponent; }
    void SetComponent(TComponent* value);
    TStrings* GetProperties() const { return FProperties.get(); }
    void SetProperties(TStrings* value);

    TcxCustomPropertiesStore* Store() const;

    // Reference counting is off: the collection owns the item.
    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }

    void GetObjectName(AnsiString& name) override;
    bool GetPropertyNames(std::vector<AnsiString>& names) override;
    void GetPropertyValue(const AnsiString& name, Variant& value) override;
    void SetPropertyValue(const AnsiString& name, const Variant& value) override;
    TObject* CreateChild(const AnsiString& objectName, const AnsiString& className) override;
    void DeleteChild(const AnsiString& objectName, TObject* object) override;
    void GetChildren(TcxStorageChildren& children) override;

    // Resolves every path to the object and last name it ends at (nil where it does not).
    void ResolvePaths();
    void ConfigureStorage(TcxStorage& storage);

private:
    TComponent* ComponentByName(const AnsiString& name);
    TComponent* ReferencedComponent(const AnsiString& name);

    TComponent* FComponent = nullptr;
    std::unique_ptr<TStringList> FProperties;
    std::vector<std::pair<AnsiString, TObject*>> FResolved;  // per path: last name, its object
};

class TcxPropertiesStoreComponents : public TOwnedCollection
{
    DECLARE_CLASS(TcxPropertiesStoreComponents, TOwnedCollection)

public:
    explicit TcxPropertiesStoreComponents(TPersistent* owner)
        : TOwnedCollection(owner, TcxPropertiesStoreComponent::ClassInfo())
    {
    }
    TcxPropertiesStoreComponent* Item(Integer index) const
    {
        return static_cast<TcxPropertiesStoreComponent*>(Items(index));
    }
};

// A non-visual component of a form that restores the listed properties when the form is created
// (before the form's own creation handler) and stores them when it is destroyed (after the
// form's own destruction handler). It stands in for the form's two handlers and names them, so
// that the form's description still names its own.
class TcxCustomPropertiesStore : public TComponent, public IHandlerStandIn
{
    DECLARE_CLASS(TcxCustomPropertiesStore, TComponent)

public:
    explicit TcxCustomPropertiesStore(TComponent* owner);
    ~TcxCustomPropertiesStore() override;

    void Restore();
    void Store(bool reCreate = true);
    AnsiString GetStorageName() const { return FStorageName.empty() ? Name() : FStorageName; }
    void SetStorageName(const AnsiString& value) { FStorageName = value; }
    TcxStorageType GetStorageType() const { return FStorageType; }
    void SetStorageType(TcxStorageType value) { FStorageType = value; }
    TStream* GetStorageStream() const { return FStorageStream; }
    void SetStorageStream(TStream* value) { FStorageStream = value; }
    bool GetActive() const { return FActive; }
    void SetActive(bool value) { FActive = value; }
    TcxPropertiesStoreComponents* GetComponents() const { return FComponents.get(); }
    void SetComponents(TcxPropertiesStoreComponents* value);

    void Loaded() override;
    TMethod StoodInHandler(const TMethod& installed) const override;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void OwnerCreate(TObject* sender);
    void OwnerDestroy(TObject* sender);
    std::unique_ptr<TcxStorage> CreateStorage() const;

    std::unique_ptr<TcxPropertiesStoreComponents> FComponents;
    TNotifyEvent FOwnerCreate;
    TNotifyEvent FOwnerDestroy;
    AnsiString FStorageName;
    TcxStorageType FStorageType = stIniFile;
    TStream* FStorageStream = nullptr;
    bool FActive = true;
};

class TcxPropertiesStore : public TcxCustomPropertiesStore
{
    DECLARE_CLASS(TcxPropertiesStore, TcxCustomPropertiesStore)

public:
    using TcxCustomPropertiesStore::TcxCustomPropertiesStore;
};

// Registers the store's classes for the form reader, and takes them out again.
void RegisterPropertiesStoreClasses();
void UnregisterPropertiesStoreClasses();
