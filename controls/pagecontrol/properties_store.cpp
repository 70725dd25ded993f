/*
 * Keeps chosen properties of components from one run of a form to the next. An item of the store's
 * collection pairs a component with property paths, and the store passes its items one by one to a
 * TcxStorage, with a reader or writer picked by the storage type. Once loaded, the store sits in
 * the form's OnCreate and OnDestroy, which trigger restoring and storing. ResolvePaths has to run
 * before an item is handed to the storage, because the item answers from FResolved, which runs
 * parallel to FProperties. Free notifications tell the store when a component goes, so that its
 * items go too.
 */
#include "controls/pagecontrol/properties_store.h"

#include "controls/pagecontrol/property_storage_ini.h"
#include "controls/pagecontrol/property_storage_registry.h"
#include "controls/pagecontrol/property_storage_stream.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/type_info.h"
#include "platform/forms/control.h"
#include "platform/forms/custom_form.h"
#include "platform/rtl/int_text.h"

// The names follow the order of TcxStorageType; a new storage type needs its name at the matching
// position.
const TEnumInfo StorageTypeInfo{{"stIniFile", "stRegistry", "stStream"}};

namespace
{
// Components are excluded because they are kept as references by name, not walked into. A nil
// object gives false, since dynamic_cast passes null through.
bool IsPlainPersistent(TObject* object)
{
    return dynamic_cast<TPersistent*>(object) != nullptr && dynamic_cast<TComponent*>(object) == nullptr;
}

// The item of a collection at a decimal index; nil for a non-number or an index out of range.
TObject* CollectionItemAt(TObject* object, const AnsiString& index)
{
    auto* collection = dynamic_cast<TCollection*>(object);
    Integer i = 0;
    // The order matters: Count() is reached only with a collection at hand and a parsed index.
    // With three items "2" is accepted, while "3", "-1" and "x" give nil.
    if (collection == nullptr || !TryStrToInt(index, i) || i < 0 || i >= collection->Count())
        return nullptr;
    return collection->Items(i);
}

// Follows a property path from an object: every name before the last leads to a sub-object (a
// published object property holding a plain persistent, or a collection item by index).
bool ResolvePath(TObject* object, const AnsiString& path, TObject*& target, AnsiString& lastName)
{
    // "Items.0.Text" goes like this: "Items" is a class property and leads to the collection, "0"
    // is no property of it and so picks the first item, and "Text" has no dot left, so the item
    // becomes target and "Text" lastName. The last name is not looked up here; the callers do
    // that.
    AnsiString rest = path;
    // An empty path or one that ends in a dot, such as "Font.", runs out of names here and fails.
    while (object != nullptr && !rest.empty()) {
        const std::size_t dot = rest.find('.');
        if (dot == AnsiString::npos) {
            target = object;
            lastName = rest;
            return true;
        }
        const AnsiString head = rest.substr(0, dot);
        const TPropInfo* info = GetPropInfo(object, head);
        if (info != nullptr && info->Kind == tkClass) {
            TObject* value = GetObjectProp(object, *info);
            object = IsPlainPersistent(value) ? value : nullptr;
        } else if (info == nullptr) {
            // An index is tried only when the object has no published property of that name.
            object = CollectionItemAt(object, head);
        } else {
            // A plain value such as a number has nothing beneath it, so a path that goes on past
            // it fails.
            object = nullptr;
        }
        rest = rest.substr(dot + 1);
    }
    return false;
}
}  // namespace

// --- TcxPropertiesStoreComponent ---------------------------------------------------------------

template <>
void ClassDescription<TcxPropertiesStoreComponent>::Describe(TClassTables& t)
{
    using I = TcxPropertiesStoreComponent;
    t.Property("Component", &I::GetComponent, &I::SetComponent);
    t.Property("Properties", &I::GetProperties, &I::SetProperties);
}
IMPLEMENT_CLASS(TcxPropertiesStoreComponent)

template <>
void ClassDescription<TcxPropertiesStoreComponents>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TcxPropertiesStoreComponents)

TcxPropertiesStoreComponent::TcxPropertiesStoreComponent(TCollection* collection)
    : TCollectionItem(collection), FProperties(std::make_unique<TStringList>())
{
}

// A component already being destroyed is not called back. Store() still works here, because the
// base part, which knows the collection, is destroyed after this body.
TcxPropertiesStoreComponent::~TcxPropertiesStoreComponent()
{
    if (TcxCustomPropertiesStore* store = Store(); store != nullptr && FComponent != nullptr &&
                                                   !FComponent->ComponentState().Contains(csDestroying))
        FComponent->RemoveFreeNotification(store);
}

HRESULT TcxPropertiesStoreComponent::QueryInterface(const TGUID& iid, void** object)
{
    return QueryInterfaces<IcxStorableObject, IcxStorableContainer>(this, iid, object);
}

// Goes through SetComponent instead of copying the pointer, so that this item's own store asks for
// the free notification. FResolved is not copied; ResolvePaths rebuilds it before use.
void TcxPropertiesStoreComponent::Assign(TPersistent* source)
{
    if (auto* item = dynamic_cast<TcxPropertiesStoreComponent*>(source)) {
        SetComponent(item->FComponent);
        FProperties->SetStrings(*item->FProperties);
        return;
    }
    TCollectionItem::Assign(source);
}

// Nil when the item is in no collection or the collection belongs to something other than a store;
// callers have to check.
TcxCustomPropertiesStore* TcxPropertiesStoreComponent::Store() const
{
    TCollection* collection = Collection();
    return collection != nullptr ? dynamic_cast<TcxCustomPropertiesStore*>(collection->GetOwner()) : nullptr;
}

// The item does not own the component. It moves the store's free notification from the old
// component to the new one, so that Notification can drop the item before the pointer goes stale.
void TcxPropertiesStoreComponent::SetComponent(TComponent* value)
{
    if (FComponent == value)
        return;
    TcxCustomPropertiesStore* store = Store();
    if (store != nullptr && FComponent != nullptr && !FComponent->ComponentState().Contains(csDestroying))
        FComponent->RemoveFreeNotification(store);
    FComponent = value;
    if (store != nullptr && FComponent != nullptr)
        FComponent->FreeNotification(store);
}

// Copies the strings, so the caller keeps its list; nil empties the item's own.
void TcxPropertiesStoreComponent::SetProperties(TStrings* value)
{
    if (value != nullptr)
        FProperties->SetStrings(*value);
    else
        FProperties->Clear();
}

// A path that leads nowhere still gets an entry, an empty name with nil, so that FResolved[i]
// belongs to path i. "Font.Name" gives "Name" with the font object. The pointers are not owned and
// follow no later change of the objects, hence the fresh run before storing or restoring.
void TcxPropertiesStoreComponent::ResolvePaths()
{
    FResolved.clear();
    for (Integer i = 0; i < FProperties->Count(); ++i) {
        TObject* target = nullptr;
        AnsiString lastName;
        if (FComponent == nullptr || !ResolvePath(FComponent, FProperties->Strings(i), target, lastName))
            target = nullptr;
        FResolved.emplace_back(lastName, target);
    }
}

// The storage is shared by the items in turn, so the callback that captures this item must be set
// anew before each one is processed.
void TcxPropertiesStoreComponent::ConfigureStorage(TcxStorage& storage)
{
    storage.Modes = TcxStorageModes{smCreateChildren, smDeleteChildren};
    // The names are paths such as "Font.Name", not published properties of the item, so the
    // storage must ask the item for their values.
    storage.UseInterfaceOnly = true;
    storage.SaveComponentPropertiesByName = true;
    storage.SkipUnreadableValues = true;
    // Keeps components out of the children, so a referenced component is not stored as if it were
    // part of this object.
    storage.OnTestClassProperty = [](const AnsiString&, TPersistent* object) { return IsPlainPersistent(object); };
    storage.OnGetComponentByName = [this](const AnsiString& name) { return ComponentByName(name); };
}

// Serves references met inside the children, where the storage sets published properties itself.
// The store's parent is searched first, then its owner. References at the end of the item's own
// paths go through ReferencedComponent.
TComponent* TcxPropertiesStoreComponent::ComponentByName(const AnsiString& name)
{
    TcxCustomPropertiesStore* store = Store();
    if (store == nullptr)
        return nullptr;
    if (TComponent* parent = store->GetParentComponent())
        if (TComponent* found = parent->FindComponent(name))
            return found;
    return store->Owner() != nullptr ? store->Owner()->FindComponent(name) : nullptr;
}

// Needs FComponent to be set, which SetPropertyValue checks. For a control on a form the form's
// answer is final, even nil; the parent and the owner are asked only in the other cases.
TComponent* TcxPropertiesStoreComponent::ReferencedComponent(const AnsiString& name)
{
    if (auto* control = dynamic_cast<TControl*>(FComponent))
        if (TCustomForm* form = GetParentForm(control))
            return form->FindComponent(name);
    if (TComponent* parent = FComponent->GetParentComponent())
        return parent->FindComponent(name);
    return FComponent->Owner() != nullptr ? FComponent->Owner()->FindComponent(name) : nullptr;
}

// An unnamed component is stored under its position, "Component2" for the item at index 2, so
// moving the item changes the name its data is looked up by.
void TcxPropertiesStoreComponent::GetObjectName(AnsiString& name)
{
    name = FComponent != nullptr && !FComponent->Name().empty() ? FComponent->Name()
                                                                 : "Component" + IntToStr(Index());
}

// The result true marks the list as complete; on false the storage would list the item's own
// published properties instead.
bool TcxPropertiesStoreComponent::GetPropertyNames(std::vector<AnsiString>& names)
{
    names.clear();
    for (Integer i = 0; i < FProperties->Count(); ++i)
        names.push_back(FProperties->Strings(i));
    return true;
}

// Null stands for "nothing to store": the storage skips it, which covers a missing component, an
// unresolved path and a property that does not exist.
void TcxPropertiesStoreComponent::GetPropertyValue(const AnsiString& name, Variant& value)
{
    value = Null();
    if (FComponent == nullptr)
        return;
    const Integer index = FProperties->IndexOf(name);
    // Guards against paths added since the last ResolvePaths, which have no entry yet.
    if (index < 0 || std::size_t(index) >= FResolved.size())
        return;
    const auto& [lastName, object] = FResolved[std::size_t(index)];
    const TPropInfo* info = object != nullptr ? GetPropInfo(object, lastName) : nullptr;
    if (info == nullptr)
        return;
    if (GetPlainPropValue(object, *info, value) || info->Kind != tkClass)
        return;
    // Components by name; other objects are children of their own.
    TObject* referenced = GetObjectProp(object, *info);
    // A nil reference becomes an empty name, not Null, so that it is written and can clear the
    // reference on restoring. A plain sub-object leaves Null here and is handled by GetChildren.
    if (referenced == nullptr)
        value = AnsiString();
    else if (auto* component = dynamic_cast<TComponent*>(referenced))
        value = component->Name();
}

void TcxPropertiesStoreComponent::SetPropertyValue(const AnsiString& name, const Variant& value)
{
    if (FComponent == nullptr || VarIsNull(value))
        return;
    const Integer index = FProperties->IndexOf(name);
    if (index < 0 || std::size_t(index) >= FResolved.size())
        return;
    const auto& [lastName, object] = FResolved[std::size_t(index)];
    const TPropInfo* info = object != nullptr ? GetPropInfo(object, lastName) : nullptr;
    // Read-only properties are passed over, as are paths that did not resolve.
    if (info == nullptr || !info->IsWritable())
        return;
    if (SetPlainPropValue(object, *info, value) || info->Kind != tkClass)
        return;
    // The value names a component: an empty name clears the reference.
    const AnsiString componentName = value.AsString();
    // A name that finds no component leaves the present reference in place; only an empty one
    // clears it.
    if (componentName.empty())
        SetObjectProp(object, *info, nullptr);
    else if (TComponent* component = ReferencedComponent(componentName))
        SetObjectProp(object, *info, component);
}

// With nil the storage passes over a stored child that matches none of the paths. Items missing
// from a collection further down are added by the storage itself.
TObject* TcxPropertiesStoreComponent::CreateChild(const AnsiString&, const AnsiString&)
{
    return nullptr;
}

// Called for children in memory that the storage does not hold. Only collection items are freed:
// for the path "Items.2" that is the third item. A sub-object such as a font belongs to its
// component and stays.
void TcxPropertiesStoreComponent::DeleteChild(const AnsiString&, TObject* object)
{
    if (dynamic_cast<TCollectionItem*>(object) != nullptr)
        delete object;
}

// A child is listed under its whole path, "Items.0" and not "0", so that the same path finds it
// again on restoring. Components and plain values are left to GetPropertyValue.
void TcxPropertiesStoreComponent::GetChildren(TcxStorageChildren& children)
{
    for (Integer i = 0; i < FProperties->Count() && std::size_t(i) < FResolved.size(); ++i) {
        const auto& [lastName, object] = FResolved[std::size_t(i)];
        if (object == nullptr || lastName.empty())
            continue;
        const TPropInfo* info = GetPropInfo(object, lastName);
        if (info == nullptr) {
            if (TObject* item = CollectionItemAt(object, lastName))
                children.emplace_back(FProperties->Strings(i), item);
        } else if (info->Kind == tkClass) {
            TObject* value = GetObjectProp(object, *info);
            if (IsPlainPersistent(value))
                children.emplace_back(FProperties->Strings(i), value);
        }
    }
}

// --- TcxCustomPropertiesStore ------------------------------------------------------------------

template <>
void ClassDescription<TcxCustomPropertiesStore>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TcxCustomPropertiesStore)

template <>
void ClassDescription<TcxPropertiesStore>::Describe(TClassTables& t)
{
    using S = TcxPropertiesStore;
    t.Property("Active", &S::GetActive, &S::SetActive).Default(true);
    t.Property("Components", &S::GetComponents, &S::SetComponents);
    t.Property("StorageName", &S::GetStorageName, &S::SetStorageName);
    t.Property("StorageType", &S::GetStorageType, &S::SetStorageType, StorageTypeInfo).Default(stIniFile);
}
IMPLEMENT_CLASS(TcxPropertiesStore)

TcxCustomPropertiesStore::TcxCustomPropertiesStore(TComponent* owner)
    : TComponent(owner), FComponents(std::make_unique<TcxPropertiesStoreComponents>(this))
{
}

// A handler is put back only while the store's own is still installed; one assigned later by other
// code is left alone.
TcxCustomPropertiesStore::~TcxCustomPropertiesStore()
{
    // A store freed before its form gives the form its own handlers back.
    if (auto* form = dynamic_cast<TCustomForm*>(Owner())) {
        if (form->OnCreate == TNotifyEvent(this, &TcxCustomPropertiesStore::OwnerCreate))
            form->OnCreate = FOwnerCreate;
        if (form->OnDestroy == TNotifyEvent(this, &TcxCustomPropertiesStore::OwnerDestroy))
            form->OnDestroy = FOwnerDestroy;
    }
    // The items go first, while the store is still complete, because their destructors call
    // Store() to withdraw notifications. As the first member declared, FComponents would otherwise
    // be destroyed after the other members.
    FComponents.reset();
}

void TcxCustomPropertiesStore::SetComponents(TcxPropertiesStoreComponents* value)
{
    FComponents->Assign(value);
}

void TcxCustomPropertiesStore::Loaded()
{
    TComponent::Loaded();
    // At design time the form's events stay untouched, so the designer sees the form's own
    // handlers.
    if (ComponentState().Contains(csDesigning))
        return;
    // Only forms: the platform has no data modules.
    auto* form = dynamic_cast<TCustomForm*>(Owner());
    if (form == nullptr)
        return;
    // The form's handlers must be saved before they are replaced, since OwnerCreate and
    // OwnerDestroy pass the event on to them.
    FOwnerCreate = form->OnCreate;
    FOwnerDestroy = form->OnDestroy;
    form->OnCreate = TNotifyEvent(this, &TcxCustomPropertiesStore::OwnerCreate);
    form->OnDestroy = TNotifyEvent(this, &TcxCustomPropertiesStore::OwnerDestroy);
}

// Translates a handler of this store back to the form's saved one; the result is empty for a
// handler that is not this store's.
TMethod TcxCustomPropertiesStore::StoodInHandler(const TMethod& installed) const
{
    const auto isOwn = [&](void (TcxCustomPropertiesStore::*member)(TObject*)) {
        // Code alone is not enough: another store has the same code but different Data.
        return installed.Data == this && installed.Code == TNotifyEvent::Unbound(member).Code;
    };
    if (isOwn(&TcxCustomPropertiesStore::OwnerCreate))
        return FOwnerCreate.Method();
    if (isOwn(&TcxCustomPropertiesStore::OwnerDestroy))
        return FOwnerDestroy.Method();
    return {};
}

void TcxCustomPropertiesStore::OwnerCreate(TObject* sender)
{
    // Active governs only the restoring; the form's own handler runs in either case.
    if (FActive)
        Restore();
    if (FOwnerCreate)
        FOwnerCreate(sender);
}

void TcxCustomPropertiesStore::OwnerDestroy(TObject* sender)
{
    if (FOwnerDestroy)
        FOwnerDestroy(sender);
    // Comes last, so that changes made by the form's handler are stored too. A stream is written
    // only by a direct call of Store.
    if (FActive && FStorageType != stStream)
        Store(true);
}

std::unique_ptr<TcxStorage> TcxCustomPropertiesStore::CreateStorage() const
{
    if (FStorageType == stStream)
        return std::make_unique<TcxStorage>(FStorageStream);
    return std::make_unique<TcxStorage>(GetStorageName());
}

void TcxCustomPropertiesStore::Restore()
{
    std::unique_ptr<TcxCustomReader> reader;
    switch (FStorageType) {
    case stIniFile:
        reader = std::make_unique<TcxIniFileReader>(GetStorageName());
        break;
    case stRegistry:
        reader = std::make_unique<TcxRegistryReader>(GetStorageName());
        break;
    case stStream:
        reader = std::make_unique<TcxStreamReader>(FStorageStream);
        break;
    }
    std::unique_ptr<TcxStorage> storage = CreateStorage();
    // Paths are resolved item by item, right before use, because restoring an earlier item can
    // create or delete the objects that a later path leads through.
    for (Integer i = 0; i < FComponents->Count(); ++i) {
        TcxPropertiesStoreComponent* item = FComponents->Item(i);
        item->ResolvePaths();
        item->ConfigureStorage(*storage);
        storage->RestoreWithReader(item, reader.get());
    }
}

void TcxCustomPropertiesStore::Store(bool reCreate)
{
    std::unique_ptr<TcxStorage> storage = CreateStorage();
    // Leaves before a writer is made, so a store without items does not pass reCreate on to the
    // existing data.
    if (FComponents->Count() == 0)
        return;
    // One writer serves the whole pass; with one per item, reCreate would be applied again for the
    // next item.
    std::unique_ptr<TcxCustomWriter> writer;
    switch (FStorageType) {
    case stIniFile:
        writer = std::make_unique<TcxIniFileWriter>(GetStorageName(), reCreate);
        break;
    case stRegistry:
        writer = std::make_unique<TcxRegistryWriter>(GetStorageName(), reCreate);
        break;
    case stStream:
        writer = std::make_unique<TcxStreamWriter>(FStorageStream);
        break;
    }
    for (Integer i = 0; i < FComponents->Count(); ++i) {
        TcxPropertiesStoreComponent* item = FComponents->Item(i);
        item->ResolvePaths();
        item->ConfigureStorage(*storage);
        storage->StoreWithWriter(item, writer.get());
    }
}

void TcxCustomPropertiesStore::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // FComponents is already null while the destructor frees the items. The store itself and its
    // owner are passed over.
    if (operation != opRemove || component == this || component == Owner() || !FComponents)
        return;
    // Several items may name the same component. Counting down keeps the remaining indexes valid
    // when Delete closes the gap.
    for (Integer i = FComponents->Count() - 1; i >= 0; --i)
        if (FComponents->Item(i)->GetComponent() == component)
            FComponents->Delete(i);
}

void RegisterPropertiesStoreClasses()
{
    RegisterClasses({TcxPropertiesStore::ClassInfo(), TcxPropertiesStoreComponent::ClassInfo()});
}

// Has to name the same classes as RegisterPropertiesStoreClasses.
void UnregisterPropertiesStoreClasses()
{
    UnRegisterClass(TcxPropertiesStore::ClassInfo());
    UnRegisterClass(TcxPropertiesStoreComponent::ClassInfo());
}
