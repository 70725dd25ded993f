#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/object.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class TComponent;
class TStrings;

// The published properties of an object's class that can be stored as text: every kind except
// methods and the untyped kind.
class TPropInfoList : public TObject
{
public:
    explicit TPropInfoList(const TObject* object);

    Integer Count() const { return Integer(FList.size()); }
    const TPropInfo* Items(Integer index) const { return FList.at(std::size_t(index)); }
    // Ignoring case; nullptr when the class has no such property.
    const TPropInfo* PropByName(std::string_view name) const;

private:
    std::vector<const TPropInfo*> FList;
};

using TReadStrEvent =
    std::function<AnsiString(const AnsiString& section, const AnsiString& ident, const AnsiString& defaultValue)>;
using TWriteStrEvent = std::function<void(const AnsiString& section, const AnsiString& ident, const AnsiString& value)>;
using TEraseSectEvent = std::function<void(const AnsiString& section)>;

// Writes published properties of components as text values into a section/key store and reads
// them back. It knows nothing of files: the three handlers its user sets read, write and erase.
// The key of a simple property is its component's name, "_" and the property name; properties
// of sub-objects follow on directly ("Edit1_FontSize").
class TPropsStorage : public TObject
{
public:
    TPropsStorage() = default;

    TObject* AObject = nullptr;  // the object whose properties are handled now
    AnsiString Prefix;
    AnsiString Section;
    TReadStrEvent OnReadString;
    TWriteStrEvent OnWriteString;
    TEraseSectEvent OnEraseSection;

    // Lines "Component.Property" of root's components (see ResolveStoredProps): each property is
    // stored, or loaded back. Loading never fails; storing passes the handlers' errors on.
    void StoreComponentProps(TComponent* root, TStrings& lines);
    void LoadComponentProps(TComponent* root, TStrings& lines);

    // One property of AObject.
    void StoreProperty(const TPropInfo& info);
    void LoadProperty(const TPropInfo& info);
    // Every storable property of AObject.
    void StoreObjectProps();
    void LoadObjectProps();

    virtual AnsiString ReadValue(const AnsiString& ident, const AnsiString& defaultValue);
    virtual void WriteValue(const AnsiString& ident, const AnsiString& value);
    virtual void ClearSection(const AnsiString& section);
    virtual AnsiString KeyName(const AnsiString& name) { return Prefix + name; }
    // A storage for a sub-object with the same handlers (a descendant answers its own class).
    virtual std::unique_ptr<TPropsStorage> NewNested();

private:
    void RunComponentProps(TComponent* root, TStrings& lines, bool store);
    AnsiString PropertyText(const TPropInfo& info);
    void SetPropertyText(const TPropInfo& info, const AnsiString& text);
    AnsiString ObjectReferenceText(const TPropInfo& info);
    AnsiString StoreObjectProperty(const TPropInfo& info, TObject* object);
    void LoadObjectProperty(const TPropInfo& info, TObject* object, const AnsiString& text);
    AnsiString ComponentReferenceText(const TComponent* component) const;
    void StoreNested(TObject* object, const AnsiString& prefix, const AnsiString& section);
    void LoadNested(TObject* object, const AnsiString& prefix, const AnsiString& section);

    TComponent* FRoot = nullptr;  // the root of the current run, or nullptr
};

// A stored-properties line split at its first "." into the component and property names, each
// trimmed; valid when both are non-empty.
bool SplitStoredItem(std::string_view item, AnsiString& componentName, AnsiString& propertyName);
AnsiString JoinStoredItem(std::string_view componentName, std::string_view propertyName);
// Rewrites line index with the component's current name (keeping the property name).
void RenameStoredItem(TStrings& lines, Integer index, std::string_view newComponentName);
// From the last line to the first. With fromForm, a valid line whose component exists in root
// gets that component as its object; without, a valid line with a component is rewritten with
// the component's current name. Every other line is deleted.
void ResolveStoredProps(TComponent* root, TStrings& lines, bool fromForm);
