/*
 * Walks an object and its children, moving their properties to a writer or back from a reader.
 * StoreTo writes an object's values and then its children, each through a TcxStorage made by
 * ChildStorage. RestoreFrom sets the stored values, pairs stored children with those in memory by
 * name, and creates or deletes the unmatched ones as the modes allow. Names and values come from
 * the object's storage interfaces, its published properties or both. The entry points that take an
 * object set StoredObject first, because the other methods work on it.
 */
#include "controls/pagecontrol/property_storage.h"

#include "controls/pagecontrol/property_storage_stream.h"
#include "platform/classes/collection.h"
#include "platform/classes/component.h"
#include "platform/classes/type_info.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/int_text.h"

#include <limits>

// --- The do-nothing reader and writer ---------------------------------------------------------

void TcxCustomReader::ReadProperties(const AnsiString&, const AnsiString&, std::vector<AnsiString>&) {}

// Null is the sign for "no value stored", on which RestoreFrom leaves the property alone.
void TcxCustomReader::ReadValue(const AnsiString&, const AnsiString&, Variant& value, const AnsiString&)
{
    value = Null();
}

void TcxCustomReader::ReadChildren(const AnsiString&, const AnsiString&, std::vector<AnsiString>&,
                                   std::vector<AnsiString>&)
{
}

void TcxCustomWriter::BeginObject(const AnsiString&, const AnsiString&) {}
void TcxCustomWriter::EndObject(const AnsiString&, const AnsiString&) {}
void TcxCustomWriter::WriteValue(const AnsiString&, const AnsiString&, const Variant&, const AnsiString&) {}

// --- Names ------------------------------------------------------------------------------------

AnsiString StoredObjectName(TObject* object)
{
    // The object's own answer wins over a component's name. Storing and restoring both use this
    // function, so a child without a given name is found again under the same one.
    if (auto storable = StorableInterface<IcxStorableObject>(object)) {
        AnsiString name;
        storable->GetObjectName(name);
        return name;
    }
    if (auto* component = dynamic_cast<TComponent*>(object))
        return component->Name();
    return "Object";
}

// An empty name means the object names itself. With NamePrefix "Main" an object "Grid" becomes
// "Main.Grid".
AnsiString TcxStorage::ObjectName(const AnsiString& given) const
{
    AnsiString name = given.empty() ? StoredObjectName(StoredObject) : given;
    if (!NamePrefix.empty())
        name = NamePrefix + "." + name;
    return name;
}

void TcxStorage::PropertyNames(std::vector<AnsiString>& names) const
{
    if (auto storable = StorableInterface<IcxStorableObject>(StoredObject))
        if (storable->GetPropertyNames(names))
            return;
    // Reached also when the interface returned false; names it may have added by then are dropped
    // in favour of the published ones.
    names.clear();
    for (const TPropInfo* info : GetPropList(StoredObject->ClassType(), tkProperties))
        names.push_back(info->Name);
}

void TcxStorage::Children(TcxStorageChildren& children) const
{
    auto container = StorableInterface<IcxStorableContainer>(StoredObject);
    if (container)
        container->GetChildren(children);
    if (!EffectiveModes().Contains(smClassProperties))
        return;
    // Items are listed by position, "0", "1" and so on, but only without a container interface,
    // which otherwise decides what the children are.
    if (auto* collection = dynamic_cast<TCollection*>(StoredObject); collection != nullptr && !container)
        for (Integer i = 0; i < collection->Count(); ++i)
            children.emplace_back(IntToStr(i), collection->Items(i));
    for (const TPropInfo* info : GetPropList(StoredObject->ClassType(), TTypeKinds{tkClass})) {
        auto* value = dynamic_cast<TPersistent*>(GetObjectProp(StoredObject, *info));
        // Without OnTestClassProperty every persistent sub-object counts as a child; with it, the
        // callback can refuse one.
        if (value != nullptr && (!OnTestClassProperty || OnTestClassProperty(info->Name, value)))
            children.emplace_back(info->Name, value);
    }
}

// --- Values -----------------------------------------------------------------------------------

namespace
{
// Uses the narrower Integer where the value fits. With a 32-bit Integer, 3000000000 lies above the
// maximum of 2147483647 and stays an Int64.
Variant OrdinalVariant(Int64 value)
{
    if (value >= std::numeric_limits<Integer>::min() && value <= std::numeric_limits<Integer>::max())
        return Variant(Integer(value));
    return Variant(value);
}
}  // namespace

// False means the kind has no plain form, a class for example, and value is untouched; callers
// then try a component name or the interface. Enumerations and sets are read as names, not
// numbers.
bool GetPlainPropValue(TObject* object, const TPropInfo& info, Variant& value)
{
    switch (info.Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar:
        value = OrdinalVariant(GetOrdProp(object, info));
        return true;
    case tkEnumeration:
        value = GetEnumProp(object, info.Name);
        return true;
    case tkFloat:
        value = double(GetFloatProp(object, info));
        return true;
    case tkString:
    case tkLString:
        value = GetStrProp(object, info);
        return true;
    case tkSet:
        value = GetSetProp(object, info.Name, true);
        return true;
    case tkVariant:
        value = GetVariantProp(object, info);
        return true;
    default:
        return false;
    }
}

// The counterpart of GetPlainPropValue and must cover the same kinds. True means the kind was
// handled. An exception from a conversion passes through to RestoreFrom, which decides whether to
// go on.
bool SetPlainPropValue(TObject* object, const TPropInfo& info, const Variant& value)
{
    switch (info.Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar:
        SetOrdProp(object, info, value.AsInteger());
        return true;
    case tkEnumeration:
        SetEnumProp(object, info.Name, value.AsString());
        return true;
    case tkFloat:
        SetFloatProp(object, info, value.AsExtended());
        return true;
    case tkString:
    case tkLString:
        SetStrProp(object, info, value.AsString());
        return true;
    case tkSet:
        SetSetProp(object, info.Name, value.AsString());
        return true;
    case tkVariant:
        SetVariantProp(object, info, value);
        return true;
    default:
        return false;
    }
}

Variant TcxStorage::GetValue(const AnsiString& name) const
{
    Variant value = Null();
    auto storable = StorableInterface<IcxStorableObject>(StoredObject);
    const TPropInfo* info = EffectiveUseInterfaceOnly() ? nullptr : GetPropInfo(StoredObject, name);
    // No property information means that the name is not published or that only the interface may
    // be used; without an interface the value stays Null.
    if (info == nullptr) {
        if (storable)
            storable->GetPropertyValue(name, value);
    } else if (!GetPlainPropValue(StoredObject, *info, value)) {
        // A nil reference leaves Null, so StoreTo writes nothing for it.
        if (info->Kind == tkClass && SaveComponentPropertiesByName) {
            if (auto* component = dynamic_cast<TComponent*>(GetObjectProp(StoredObject, *info)))
                value = component->Name();
        } else if (storable) {
            storable->GetPropertyValue(name, value);
        }
    }
    // Booleans become text here, so writers get the same two words whichever way the value was
    // obtained.
    if (VarType(value) == varBoolean)
        value = value.AsBoolean() ? "True" : "False";
    return value;
}

void TcxStorage::SetValue(const AnsiString& name, const Variant& value) const
{
    if (VarIsNull(value))
        return;
    auto storable = StorableInterface<IcxStorableObject>(StoredObject);
    const TPropInfo* info = EffectiveUseInterfaceOnly() ? nullptr : GetPropInfo(StoredObject, name);
    if (info == nullptr) {
        if (storable)
            storable->SetPropertyValue(name, value);
        return;
    }
    if (SetPlainPropValue(StoredObject, *info, value))
        return;
    // A name is looked up only for a property whose class descends from TComponent; other class
    // properties go to the interface, if there is one.
    const bool byName = info->Kind == tkClass && SaveComponentPropertiesByName && VarIsStr(value) &&
                        info->PropClass != nullptr && ::InheritsFrom(info->PropClass, TComponent::ClassInfo());
    if (byName) {
        // Without a lookup callback, or when it finds nothing, the reference keeps its present
        // value.
        if (OnGetComponentByName)
            if (TComponent* component = OnGetComponentByName(value.AsString()))
                SetObjectProp(StoredObject, *info, component);
    } else if (storable) {
        storable->SetPropertyValue(name, value);
    }
}

// --- Storing and restoring ---------------------------------------------------------------------

std::unique_ptr<TcxStorage> TcxStorage::ChildStorage(const AnsiString& path, TObject* child) const
{
    // The parent's path becomes the prefix: under "Grid" a child "Columns" is stored as
    // "Grid/Columns" and its first item as "Grid/Columns/0". NamePrefix is not passed on, as the
    // path already contains it. UseInterfaceOnly is not either, so it stays a setting of the
    // parent.
    auto storage = std::make_unique<TcxStorage>(StorageName);
    storage->ObjectNamePrefix = path + "/";
    storage->StoredObject = child;
    storage->OnTestClassProperty = OnTestClassProperty;
    storage->OnGetComponentByName = OnGetComponentByName;
    storage->Modes = Modes;
    storage->SaveComponentPropertiesByName = SaveComponentPropertiesByName;
    storage->SkipUnreadableValues = SkipUnreadableValues;
    return storage;
}

// Children are written between the parent's BeginObject and EndObject, so a writer sees properly
// nested calls.
void TcxStorage::StoreTo(TcxCustomWriter& writer, const AnsiString& objectName)
{
    const AnsiString path = ObjectNamePrefix + ObjectName(objectName);
    const AnsiString className = StoredObject->ClassName();
    writer.BeginObject(path, className);
    std::vector<AnsiString> names;
    PropertyNames(names);
    for (const AnsiString& name : names) {
        const Variant value = GetValue(name);
        // Null and empty variants are left out; an empty string is a value and is written.
        if (!VarIsNull(value) && !VarIsEmpty(value))
            writer.WriteValue(path, className, value, name);
    }
    TcxStorageChildren children;
    Children(children);
    for (const auto& [name, child] : children)
        ChildStorage(path, child)->StoreTo(writer, name);
    writer.EndObject(path, className);
}

void TcxStorage::RestoreFrom(TcxCustomReader& reader, const AnsiString& objectName)
{
    const AnsiString path = ObjectNamePrefix + ObjectName(objectName);
    const AnsiString className = StoredObject->ClassName();
    std::vector<AnsiString> names;
    // The names come from the reader, not from the object, so properties that were not stored keep
    // what they have.
    reader.ReadProperties(path, className, names);
    for (const AnsiString& name : names) {
        if (name.empty())
            continue;
        Variant value = Null();
        reader.ReadValue(path, className, value, name);
        if (VarIsNull(value))
            continue;
        if (!SkipUnreadableValues) {
            SetValue(name, value);
            continue;
        }
        // One bad value, such as text for a number, must not stop the remaining ones. Only
        // Exception and its descendants are held back.
        try {
            SetValue(name, value);
        } catch (const Exception&) {
            // The property keeps its value; the rest are restored.
        }
    }

    std::vector<AnsiString> classNames, objectNames;
    reader.ReadChildren(path, className, classNames, objectNames);
    TcxStorageChildren inMemory;
    Children(inMemory);
    // Gives unnamed children the name StoreTo used for them; without it they would match nothing
    // below.
    for (auto& [name, child] : inMemory)
        if (name.empty())
            name = StoredObjectName(child);

    const TcxStorageModes modes = EffectiveModes();
    auto container = StorableInterface<IcxStorableContainer>(StoredObject);
    for (std::size_t i = 0; i < objectNames.size(); ++i) {
        TObject* child = nullptr;
        // A match is taken out of the list, so equal names pair off one by one, and what is left
        // at the end has no stored counterpart.
        for (auto it = inMemory.begin(); it != inMemory.end(); ++it)
            if (SameText(it->first, objectNames[i])) {
                child = it->second;
                inMemory.erase(it);
                break;
            }
        // With items "0" and "1" in memory and "0" to "2" stored, "2" finds no match and Add
        // appends the third item. The stored class name matters only to a container; a collection
        // knows its item class.
        if (child == nullptr && modes.Contains(smCreateChildren)) {
            // The reader may return fewer class names than object names; a missing one is passed
            // as empty.
            const AnsiString childClass = i < classNames.size() ? classNames[i] : AnsiString();
            if (container)
                child = container->CreateChild(objectNames[i], childClass);
            else if (auto* collection = dynamic_cast<TCollection*>(StoredObject))
                child = collection->Add();
        }
        // A new child is filled from the stored name, not its own, as its data lies under that
        // name.
        if (child != nullptr)
            ChildStorage(path, child)->RestoreFrom(reader, objectNames[i]);
    }
    // Runs after the matching, when inMemory holds only children the storage does not know: with
    // one item stored and three in memory, the last two go. The list holds pointers, not indexes,
    // so a shrinking collection does not upset the loop.
    if (modes.Contains(smDeleteChildren))
        for (const auto& [name, child] : inMemory) {
            if (container)
                container->DeleteChild(name, child);
            else if (dynamic_cast<TCollection*>(StoredObject) != nullptr)
                delete child;
        }
}

// The reader exists only for this call. The empty object name makes the root use its own name.
void TcxStorage::RestoreWithReaderClass(TObject* object, TcxReaderFactory readerClass)
{
    StoredObject = object;
    std::unique_ptr<TcxCustomReader> reader = readerClass(StorageName);
    RestoreFrom(*reader, "");
}

void TcxStorage::RestoreWithReader(TObject* object, TcxCustomReader* reader)
{
    // Without a reader nothing happens, and StoredObject keeps its old value.
    if (reader == nullptr)
        return;
    StoredObject = object;
    // A stream reader needs its tree loaded before RestoreFrom asks it for names and values.
    if (auto* streamReader = dynamic_cast<TcxStreamReader*>(reader))
        streamReader->LoadTree();
    RestoreFrom(*reader, "");
}

// Passes ReCreate to the factory; StoreWithWriter leaves that choice to whoever made the writer.
void TcxStorage::StoreWithWriterClass(TObject* object, TcxWriterFactory writerClass)
{
    StoredObject = object;
    std::unique_ptr<TcxCustomWriter> writer = writerClass(StorageName, ReCreate);
    StoreTo(*writer, "");
}

void TcxStorage::StoreWithWriter(TObject* object, TcxCustomWriter* writer)
{
    if (writer == nullptr)
        return;
    StoredObject = object;
    StoreTo(*writer, "");
    // Flushed only after StoreTo, when the object and its children have been handed over in full.
    if (auto* streamWriter = dynamic_cast<TcxStreamWriter*>(writer))
        streamWriter->Flush();
}
