#pragma once

#include "platform/classes/interfaces.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/enum_set.h"
#include "platform/rtl/object.h"
#include "platform/rtl/variant.h"

#include <memory>
#include <utility>
#include <vector>

class TStream;
class TPersistent;
class TComponent;

// Child objects as (name, object) pairs, in listing order.
using TcxStorageChildren = std::vector<std::pair<AnsiString, TObject*>>;

// An object that names itself and answers its own property values instead of its published ones.
class IcxStorableObject : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{79A05009-CAC3-47E8-B454-F6F3D91F495D}");
    virtual void GetObjectName(AnsiString& name) = 0;
    // False: the published properties are used instead.
    virtual bool GetPropertyNames(std::vector<AnsiString>& names) = 0;
    virtual void GetPropertyValue(const AnsiString& name, Variant& value) = 0;
    virtual void SetPropertyValue(const AnsiString& name, const Variant& value) = 0;

protected:
    ~IcxStorableObject() = default;
};

// An object that lists, creates and deletes its stored children.
class IcxStorableContainer : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{6AF48CD0-3A0B-4BEC-AC88-5D323432A686}");
    virtual TObject* CreateChild(const AnsiString& objectName, const AnsiString& className) = 0;
    virtual void DeleteChild(const AnsiString& objectName, TObject* object) = 0;
    virtual void GetChildren(TcxStorageChildren& children) = 0;

protected:
    ~IcxStorableContainer() = default;
};

// The interface of an object when its class implements it; nil otherwise. The storage only borrows
// it for the length of a call, so no reference is taken.
template <typename I>
I* StorableInterface(TObject* object)
{
    return dynamic_cast<I*>(object);
}

class TcxCustomReader : public TObject
{
public:
    explicit TcxCustomReader(const AnsiString& storageName) : FStorageName(storageName) {}
    virtual void ReadProperties(const AnsiString& objectPath, const AnsiString& className,
                                std::vector<AnsiString>& names);
    virtual void ReadValue(const AnsiString& objectPath, const AnsiString& className, Variant& value,
                           const AnsiString& propertyName);
    virtual void ReadChildren(const AnsiString& objectPath, const AnsiString& className,
                              std::vector<AnsiString>& classNames, std::vector<AnsiString>& objectNames);
    const AnsiString& StorageName() const { return FStorageName; }

protected:
    AnsiString FStorageName;
};

class TcxCustomWriter : public TObject
{
public:
    TcxCustomWriter(const AnsiString& storageName, bool reCreate) : FStorageName(storageName), FReCreate(reCreate) {}
    virtual void BeginObject(const AnsiString& objectPath, const AnsiString& className);
    virtual void EndObject(const AnsiString& objectPath, const AnsiString& className);
    virtual void WriteValue(const AnsiString& objectPath, const AnsiString& className, const Variant& value,
                            const AnsiString& propertyName);
    const AnsiString& StorageName() const { return FStorageName; }
    bool ReCreate() const { return FReCreate; }

protected:
    AnsiString FStorageName;
    bool FReCreate = true;
};

using TcxReaderFactory = std::unique_ptr<TcxCustomReader> (*)(const AnsiString& storageName);
using TcxWriterFactory = std::unique_ptr<TcxCustomWriter> (*)(const AnsiString& storageName, bool reCreate);

enum TcxStorageMode
{
    smCreateChildren,
    smDeleteChildren,
    smClassProperties
};
using TcxStorageModes = TSet<TcxStorageMode>;

using TcxGetStorageModesEvent = TDelegate<TcxStorageModes()>;
using TcxGetComponentByNameEvent = TDelegate<TComponent*(const AnsiString& name)>;
using TcxTestClassPropertyEvent = TDelegate<bool(const AnsiString& name, TPersistent* object)>;
using TcxGetUseInterfaceOnlyEvent = TDelegate<bool()>;

// Saves the published properties (or the stored-object interface's values) of an object and of
// its children through a writer, and sets them back through a reader.
class TcxStorage : public TObject
{
public:
    explicit TcxStorage(const AnsiString& storageName) : StorageName(storageName) {}
    explicit TcxStorage(TStream* stream) : Stream(stream) {}

    virtual void RestoreFrom(TcxCustomReader& reader, const AnsiString& objectName);
    virtual void StoreTo(TcxCustomWriter& writer, const AnsiString& objectName);
    virtual void RestoreWithReaderClass(TObject* object, TcxReaderFactory readerClass);
    virtual void RestoreWithReader(TObject* object, TcxCustomReader* reader);
    virtual void StoreWithWriterClass(TObject* object, TcxWriterFactory writerClass);
    virtual void StoreWithWriter(TObject* object, TcxCustomWriter* writer);

    TcxStorageModes EffectiveModes() const { return OnGetModes ? OnGetModes() : Modes; }
    bool EffectiveUseInterfaceOnly() const { return OnGetUseInterfaceOnly ? OnGetUseInterfaceOnly() : UseInterfaceOnly; }

    AnsiString NamePrefix;
    TcxStorageModes Modes;
    AnsiString ObjectNamePrefix;
    bool ReCreate = true;
    AnsiString StorageName;
    TStream* Stream = nullptr;
    TObject* StoredObject = nullptr;
    bool SaveComponentPropertiesByName = false;
    bool UseInterfaceOnly = false;
    // A stored value the property refuses is left out and the restore goes on with the next one
    // (a form's store must not keep its window from opening over one hand-edited value).
    bool SkipUnreadableValues = false;
    TcxGetStorageModesEvent OnGetModes;
    TcxGetComponentByNameEvent OnGetComponentByName;
    TcxTestClassPropertyEvent OnTestClassProperty;
    TcxGetUseInterfaceOnlyEvent OnGetUseInterfaceOnly;

private:
    AnsiString ObjectName(const AnsiString& given) const;
    void PropertyNames(std::vector<AnsiString>& names) const;
    void Children(TcxStorageChildren& children) const;
    Variant GetValue(const AnsiString& name) const;
    void SetValue(const AnsiString& name, const Variant& value) const;
    std::unique_ptr<TcxStorage> ChildStorage(const AnsiString& path, TObject* child) const;
};

struct TPropInfo;
// A published property of the plain kinds (ordinals as integers, enumerations by name, floats as
// doubles, strings, sets as bracketed text, variants): false for object and other kinds.
bool GetPlainPropValue(TObject* object, const TPropInfo& info, Variant& value);
bool SetPlainPropValue(TObject* object, const TPropInfo& info, const Variant& value);

// The name an object answers when it names itself: its interface name, else its component name,
// else "Object".
AnsiString StoredObjectName(TObject* object);
