#pragma once

#include "platform/classes/collection.h"
#include "platform/classes/component.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/enum_set.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/variant.h"
#include "platform/forms/custom_form.h"
#include "platform/user/messages.h"
#include "utilctl/ini_link.h"

#include <memory>
#include <vector>

class TIniFile;
class TRegIniFile;
class TRxWindowHook;
class TFormPlacement;
class TFormStorage;

enum TPlacementOption
{
    fpState,
    fpPosition,
    fpActiveControl
};
using TPlacementOptions = TSet<TPlacementOption>;

enum TPlacementRegRoot
{
    prCurrentUser,
    prLocalMachine,
    prCurrentConfig,
    prClassesRoot,
    prUsers,
    prDynData
};

extern const TEnumInfo PlacementOptionInfo;
extern const TEnumInfo PlacementRegRootInfo;

// A window's size limits, each 0 when not set; a change tells the owner placement.
class TWinMinMaxInfo : public TPersistent
{
    DECLARE_CLASS(TWinMinMaxInfo, TPersistent)

public:
    // Index of each limit, as the indexed properties name them.
    enum TLimit
    {
        liMaxPosLeft,
        liMaxPosTop,
        liMaxSizeHeight,
        liMaxSizeWidth,
        liMaxTrackHeight,
        liMaxTrackWidth,
        liMinTrackHeight,
        liMinTrackWidth
    };

    explicit TWinMinMaxInfo(TFormPlacement* owner = nullptr) : FOwner(owner) {}

    Integer GetMinMaxInfo(TLimit index) const;
    void SetMinMaxInfo(TLimit index, Integer value);
    void Assign(TPersistent* source) override;
    bool IsEmpty() const;
    const MINMAXINFO& Info() const { return FMinMaxInfo; }

    Integer GetMaxPosLeft() const { return GetMinMaxInfo(liMaxPosLeft); }
    void SetMaxPosLeft(Integer v) { SetMinMaxInfo(liMaxPosLeft, v); }
    Integer GetMaxPosTop() const { return GetMinMaxInfo(liMaxPosTop); }
    void SetMaxPosTop(Integer v) { SetMinMaxInfo(liMaxPosTop, v); }
    Integer GetMaxSizeHeight() const { return GetMinMaxInfo(liMaxSizeHeight); }
    void SetMaxSizeHeight(Integer v) { SetMinMaxInfo(liMaxSizeHeight, v); }
    Integer GetMaxSizeWidth() const { return GetMinMaxInfo(liMaxSizeWidth); }
    void SetMaxSizeWidth(Integer v) { SetMinMaxInfo(liMaxSizeWidth, v); }
    Integer GetMaxTrackHeight() const { return GetMinMaxInfo(liMaxTrackHeight); }
    void SetMaxTrackHeight(Integer v) { SetMinMaxInfo(liMaxTrackHeight, v); }
    Integer GetMaxTrackWidth() const { return GetMinMaxInfo(liMaxTrackWidth); }
    void SetMaxTrackWidth(Integer v) { SetMinMaxInfo(liMaxTrackWidth, v); }
    Integer GetMinTrackHeight() const { return GetMinMaxInfo(liMinTrackHeight); }
    void SetMinTrackHeight(Integer v) { SetMinMaxInfo(liMinTrackHeight, v); }
    Integer GetMinTrackWidth() const { return GetMinMaxInfo(liMinTrackWidth); }
    void SetMinTrackWidth(Integer v) { SetMinMaxInfo(liMinTrackWidth, v); }

private:
    TFormPlacement* FOwner;  // link; the placement owns this object
    MINMAXINFO FMinMaxInfo{};
};

// Saves a form's position, size, window state and active control when it closes and restores
// them when it is shown, in an INI file or under a key of the settings store.
class TFormPlacement : public TComponent
{
    DECLARE_CLASS(TFormPlacement, TComponent)

public:
    explicit TFormPlacement(TComponent* owner);
    ~TFormPlacement() override;

    bool GetActive() const { return FActive; }
    void SetActive(bool value) { FActive = value; }
    // The file or key name; empty means the default (of the program file).
    AnsiString GetIniFileName() const;
    void SetIniFileName(const AnsiString& value) { FIniFileName = value; }
    // The section; empty means the default section of the owner (a form's class name).
    AnsiString GetIniSection() const;
    void SetIniSection(const AnsiString& value) { FIniSection = value; }
    bool GetUseRegistry() const { return FUseRegistry; }
    void SetUseRegistry(bool value) { FUseRegistry = value; }
    TPlacementRegRoot GetRegistryRoot() const { return FRegistryRoot; }
    void SetRegistryRoot(TPlacementRegRoot value) { FRegistryRoot = value; }
    TPlacementOptions GetOptions() const { return FOptions; }
    void SetOptions(TPlacementOptions value) { FOptions = value; }
    Integer GetVersion() const { return FVersion; }
    void SetVersion(Integer value) { FVersion = value; }
    bool GetPreventResize() const { return FPreventResize; }
    void SetPreventResize(bool value);
    TWinMinMaxInfo* GetMinMaxInfo() const { return FWinMinMaxInfo.get(); }
    void SetMinMaxInfo(TWinMinMaxInfo* value) { FWinMinMaxInfo->Assign(value); }

    // The open store (only during one save, restore or single-value call).
    TIniFile* IniFileObject() const { return FIniFile.get(); }
    TRegIniFile* RegIniFile() const { return FRegIniFile.get(); }
    // The open store as the store routines take it, or nullptr.
    TObject* StoreObject() const;

    bool IsSaved() const { return FSaved; }
    bool IsRestored() const { return FRestored; }

    void SaveFormPlacement() { StorePlacement(); }
    void RestoreFormPlacement() { LoadPlacement(); }
    void StorePlacement();
    void LoadPlacement();

    AnsiString ReadSectionEntry(const AnsiString& ident, const AnsiString& defaultValue);
    void WriteSectionEntry(const AnsiString& ident, const AnsiString& value);
    Integer ReadSectionInteger(const AnsiString& ident, Integer defaultValue);
    void WriteSectionInteger(const AnsiString& ident, Integer value);

    // Links in registration order (the order of DoSave and DoLoad).
    const std::vector<TIniLink*>& Links() const { return FLinks; }
    // The window hook that enforces PreventResize and the size limits.
    TRxWindowHook* WindowHook() const { return FWinHook; }

    TNotifyEvent OnSavePlacement;
    TNotifyEvent OnRestorePlacement;

    void Loaded() override;
    // Puts the placement's OnShow, OnCloseQuery and OnDestroy handlers in front of the form's
    // own, so that showing restores and closing saves. Loaded does it after a form description;
    // a placement made in code calls it itself (once).
    void TakeOverFormEvents();

    // Entries in the open store (registry or INI), under the given section.
    virtual AnsiString ReadEntry(const AnsiString& section, const AnsiString& ident, const AnsiString& defaultValue);
    virtual void WriteEntry(const AnsiString& section, const AnsiString& ident, const AnsiString& value);
    // Erases a section of the open store.
    void EraseEntrySection(const AnsiString& section);

protected:
    virtual void WriteStoredData();
    virtual void ReadStoredData();
    virtual void FireSaveEvent();
    virtual void FireRestoreEvent();

    TCustomForm* Form() const;
    void OpenStore(bool readOnly);
    void CloseStore();
    bool IsLoading() const;
    bool IsDesigning() const;

    bool FSaved = false;
    bool FRestored = false;
    bool FDestroying = false;

private:
    // Runs action with the store open: the open one, or one opened for this call and closed
    // again on every way out.
    template <typename Action>
    auto InStore(bool readOnly, Action action)
    {
        const bool opened = StoreObject() == nullptr;
        if (opened)
            OpenStore(readOnly);
        struct Closer
        {
            TFormPlacement* Self;
            bool Opened;
            ~Closer()
            {
                if (Opened)
                    Self->CloseStore();
            }
        } closer{this, opened};
        return action();
    }
    void RegisterLink(TIniLink* link);
    void UnregisterLink(TIniLink* link);
    void BroadcastToLinks(bool save);

    void GiveBackFormEvents();
    void FormShowHandler(TObject* sender);
    void FormCloseQueryHandler(TObject* sender, bool& canClose);
    void FormDestroyHandler(TObject* sender);

    void MinMaxChanged();
    bool HasMinMaxLimits() const { return !FWinMinMaxInfo->IsEmpty(); }
    void ApplyPreventResize();
    void UpdateHook();
    void AttachHook();
    void DetachHook();
    void HookAfterMessage(TObject* sender, TMessage& msg, bool& handled);
    void AdjustMaximizedPosition();

    bool FActive = true;
    AnsiString FIniFileName;
    AnsiString FIniSection;
    std::unique_ptr<TIniFile> FIniFile;
    bool FUseRegistry = false;
    std::unique_ptr<TRegIniFile> FRegIniFile;
    TPlacementRegRoot FRegistryRoot = prCurrentUser;
    std::vector<TIniLink*> FLinks;  // links, each clears itself here when freed
    TPlacementOptions FOptions{fpState, fpPosition};
    Integer FVersion = 0;
    bool FPreventResize = false;
    std::unique_ptr<TWinMinMaxInfo> FWinMinMaxInfo;
    bool FDefMaximize = false;
    bool FMaximizeHidden = false;  // PreventResize took the maximize icon away
    TRxWindowHook* FWinHook = nullptr;  // owned as a component
    bool FEventsTaken = false;
    TNotifyEvent FSaveFormShow;
    TNotifyEvent FSaveFormDestroy;
    TCloseQueryEvent FSaveFormCloseQuery;

    friend class TIniLink;
    friend class TWinMinMaxInfo;
};

class TStoredValue;
using TStoredValueEvent = TDelegate<void(TStoredValue* sender, Variant& value)>;

// A named value a form storage keeps beside its placement.
class TStoredValue : public TCollectionItem
{
    DECLARE_CLASS(TStoredValue, TCollectionItem)

public:
    explicit TStoredValue(TCollection* collection);

    const AnsiString& GetName() const { return FName; }
    // Raises EStringListError with the string list's duplicates text when another item has the name.
    void SetName(const AnsiString& value);
    const Variant& GetValue() const { return FValue; }
    void SetValue(const Variant& value) { FValue = value; }
    const AnsiString& GetKeyString() const { return FKeyString; }
    void SetKeyString(const AnsiString& value) { FKeyString = value; }
    bool IsValueStored() const;
    AnsiString GetDisplayName() override;
    void SetDisplayName(const AnsiString& value) override;
    void Assign(TPersistent* source) override;

    void Clear() { FValue = Variant(); }
    // Writes the value (through OnSave, scrambled under KeyString when set) under Name in the
    // storage's section; ReadValue reads it back the same way.
    virtual void WriteValue();
    virtual void ReadValue();

    TStoredValueEvent OnSave;
    TStoredValueEvent OnRestore;

private:
    TFormStorage* Storage() const;

    AnsiString FName;
    Variant FValue;
    AnsiString FKeyString;
};

// The named values of a form storage, saved and restored in item order.
class TStoredValues : public TOwnedCollection
{
    DECLARE_CLASS(TStoredValues, TOwnedCollection)

public:
    explicit TStoredValues(TPersistent* owner);

    TFormStorage* Storage() const { return FStorage; }
    void SetStorage(TFormStorage* value) { FStorage = value; }
    TStoredValue* Items(Integer index) const;
    // -1 when no item has the name (ignoring case).
    Integer IndexOfName(const AnsiString& name) const;
    TStoredValue* FindByName(const AnsiString& name) const;
    Variant GetValue(const AnsiString& name) const;
    void SetValue(const AnsiString& name, const Variant& value);
    void WriteAll();
    void ReadAll();

private:
    TFormStorage* FStorage = nullptr;  // link; the storage owns this collection
};

// A placement that also keeps published properties of the form's components (StoredProps lines
// "Component.Property") and named values.
class TFormStorage : public TFormPlacement
{
    DECLARE_CLASS(TFormStorage, TFormPlacement)

public:
    explicit TFormStorage(TComponent* owner);
    ~TFormStorage() override;

    TStrings* GetStoredProps() const { return FStoredProps.get(); }
    void SetStoredProps(TStrings* value);
    TStoredValues* GetStoredValues() const { return FStoredValues.get(); }
    void SetStoredValues(TStoredValues* value);
    Variant GetStoredValue(const AnsiString& name) const { return FStoredValues->GetValue(name); }
    void SetStoredValue(const AnsiString& name, const Variant& value) { FStoredValues->SetValue(name, value); }

    // Resolves the StoredProps lines to the owner's components (after loading) and back to names.
    void SetNotification();
    void Loaded() override;
    void WriteState(TWriter& writer) override;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void WriteStoredData() override;
    void ReadStoredData() override;
    virtual void WriteProperties();
    virtual void ReadProperties();

private:
    std::unique_ptr<TStrings> FStoredProps;
    std::unique_ptr<TStoredValues> FStoredValues;
};

// Registers TRxWindowHook, TFormPlacement and TFormStorage with the class registry (for form
// descriptions), and takes them out again.
void RegisterPlacementClasses();
void UnregisterPlacementClasses();
