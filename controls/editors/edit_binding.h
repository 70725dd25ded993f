#pragma once

#include "controls/editors/data_binding.h"
#include "controls/editors/edit_default_values.h"
#include "platform/classes/persistent.h"
#include "platform/rtl/variant.h"

#include <memory>

class TBasicAction;
class TcxCustomEdit;
class TcxFreeNotificator;
class TComponent;

// An editor's link to its data. No editor here is bound to data: the binding gives the editor its
// default values provider and routes the value operations through these virtual slots, which a
// data-aware binding would override.
class TcxEditDataBinding : public TPersistent
{
    DECLARE_CLASS(TcxEditDataBinding, TPersistent)

public:
    using TOwnerType = TcxCustomEdit;

    explicit TcxEditDataBinding(TcxCustomEdit* edit);
    ~TcxEditDataBinding() override;

    virtual void ProviderDefaultsChanged();
    virtual void ReadDisplayText(Variant& value);
    virtual bool InEditingState();
    virtual void ReadStoredValue(Variant& value);
    virtual void ResetValue();
    virtual void WriteDisplayText(const Variant& value);
    virtual bool ConfirmEditing() { return true; }
    virtual void StoreValue(const Variant&) {}
    virtual bool MayCheckValue();
    virtual bool MayPostValue() { return InEditingState(); }
    virtual bool ExecuteAction(TBasicAction*) { return false; }
    virtual TClass ProviderClass() const;
    virtual void RefreshFromData() {}
    virtual bool UpdateAction(TBasicAction*) { return false; }
    virtual void RefreshDisplay();
    virtual void EditorStateChanged() {}

    IcxEditDefaultValuesProvider* GetDefaultValuesProvider() const;
    bool CanModifyData() const;
    TcxCustomEdit* GetEdit() const { return FEdit; }
    TPersistent* GetOwner() override;

private:
    mutable std::unique_ptr<TcxCustomEditDefaultValuesProvider> FDefaultValuesProvider;
    TcxCustomEdit* FEdit; // link; the editor owns the binding
};

// Per-row data a host keeps for an in-place editor between activations. It forgets an editor
// that is destroyed, so it may outlive it.
class TcxCustomEditData : public TObject
{
    DECLARE_CLASS(TcxCustomEditData, TObject)

public:
    using TOwnerType = TcxCustomEdit;

    explicit TcxCustomEditData(TcxCustomEdit* edit);
    ~TcxCustomEditData() override;

    // Marks the data cleared; the editor whose current data this is initialises it at once.
    virtual void Clear();
    bool IsCleared() const { return FCleared; }
    void SetCleared(bool value) { FCleared = value; }
    TcxCustomEdit* GetEdit() const { return FEdit; }

private:
    void EditFreed(TComponent* component);

    bool FCleared = false;
    TcxCustomEdit* FEdit; // link; cleared by the free notificator
    std::unique_ptr<TcxFreeNotificator> FFreeNotificator;
};

// Holds back an editor's OnChange and OnEditValueChanged while its change events are locked and
// fires each once, in that order, at the outermost unlock that asks for it.
class TcxEditChangeEventsCatcher : public TObject
{
public:
    explicit TcxEditChangeEventsCatcher(TcxCustomEdit* edit) : FEdit(edit) {}

    // lock false: unlock; invoke: fire what is pending when the count reaches 0.
    void Lock(bool lock, bool invoke = true);
    bool IsLocked() const { return FLockCount > 0; }

    bool OnChangeEvent = false;          // an OnChange is pending
    bool OnEditValueChangedEvent = false; // an OnEditValueChanged is pending

private:
    TcxCustomEdit* FEdit; // link; the editor owns the catcher
    Integer FLockCount = 0;
};
