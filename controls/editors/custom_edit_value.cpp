// The value model of the base editor: setting the edit value, change events (collected while
// locked), asking whether the user may edit, validating the display value and posting.
#include "controls/editors/custom_edit.h"

#include "controls/editors/custom_edit_guard.h"
#include "controls/editors/edit_binding.h"
#include "controls/editors/edit_properties.h"
#include "controls/editors/variant_routines.h"
#include "platform/forms/application.h"
#include "platform/user/sounds.h"


// --- Setting the value ------------------------------------------------------------------------

void TcxCustomEdit::GetEditValue(Variant& value)
{
    value = FEditValue;
}

void TcxCustomEdit::SetEditValue(const Variant& value)
{
    if (FEditValueChangingLockCount > 0)
        return;
    LockClick(true);
    TcxEditScopeExit unlock([this] { LockClick(false); });
    if (FUserEdit && !DoEditing())
        return;
    InternalSetEditValue(value, true);
}

void TcxCustomEdit::InternalSetEditValueChecked(const Variant& value)
{
    if (FEditValueChangingLockCount > 0)
        return;
    if (FUserEdit && !DoEditing())
        return;
    InternalSetEditValue(value, true);
}

void TcxCustomEdit::InternalSetEditValue(const Variant& value, bool /*validateEditValue*/)
{
    if (FUserEdit && !DoEditing())
        return;
    bool changed = false;
    if (GetActiveProperties()->CanCompareEditValue())
        changed = VarType(FEditValue) != VarType(value) || !VarEqualsSameType(FEditValue, value);
    FEditValue = value;
    SynchronizeDisplayValue();
    if (FUserEdit)
        SetModifiedAfterEnter(true);
    else
        SetModified(false);
    if (changed) {
        DoEditValueChanged();
        if (!GetActiveProperties()->HasOwnChangeNotification())
            DoChange();
    }
}

void TcxCustomEdit::GetEditingValue(Variant& value)
{
    if (IsFocused() && !FValidated && FModifiedAfterEnter)
        InternalGetEditingValue(value);
    else
        GetEditValue(value);
}

void TcxCustomEdit::GetDisplayValue(AnsiString& text)
{
    text.clear();
}

void TcxCustomEdit::Clear()
{
    Variant value;
    GetClearValue(value);
    SetEditValue(value);
}

void TcxCustomEdit::SetInternalDisplayValue(const Variant& value)
{
    SaveModifiedState();
    TcxEditScopeExit restore([this] { RestoreModifiedState(); });
    InternalSetDisplayValue(value);
}

void TcxCustomEdit::PrepareDisplayValue(const Variant& editValue, Variant& displayValue, bool focused)
{
    GetActiveProperties()->PrepareDisplayValue(editValue, displayValue, focused);
}

void TcxCustomEdit::PrepareEditValue(const Variant&, Variant&, bool) {}

bool TcxCustomEdit::IsEditValueStored() const
{
    return !VarIsNull(GetPublishedEditValue());
}

// --- Modified flags ---------------------------------------------------------------------------

void TcxCustomEdit::SetModified(bool value)
{
    FValueModified = value;
    if (!value)
        FModifiedAfterEnter = false;
}

void TcxCustomEdit::SetModifiedAfterEnter(bool value)
{
    FModifiedAfterEnter = value;
    if (value) {
        FValueModified = true;
        FValidated = false;
    }
}

void TcxCustomEdit::SaveModifiedState()
{
    FModifiedStateStack.emplace_back(FValueModified, FModifiedAfterEnter);
}

void TcxCustomEdit::RestoreModifiedState()
{
    Verify(!FModifiedStateStack.empty());
    std::tie(FValueModified, FModifiedAfterEnter) = FModifiedStateStack.back();
    FModifiedStateStack.pop_back();
}

void TcxCustomEdit::UserModified()
{
    SetModifiedAfterEnter(true);
    if (FClickLockCount == 0)
        Click();
}

// --- Change events ----------------------------------------------------------------------------

bool TcxCustomEdit::HasChangeHandler()
{
    return bool(FProperties->OnChange) || bool(GetActiveProperties()->OnChange);
}

bool TcxCustomEdit::HasEditValueChangedHandler()
{
    return bool(FProperties->OnEditValueChanged) ||
           bool(GetActiveProperties()->OnEditValueChanged);
}

bool TcxCustomEdit::HasValidateHandler()
{
    return bool(FProperties->OnValidate) || bool(GetActiveProperties()->OnValidate);
}

void TcxCustomEdit::DoOnChange()
{
    if (FProperties->OnChange)
        FProperties->OnChange(this);
    if (FRepositoryItem != nullptr && GetActiveProperties()->OnChange)
        GetActiveProperties()->OnChange(this);
}

void TcxCustomEdit::DoOnEditValueChanged()
{
    if (FProperties->OnEditValueChanged)
        FProperties->OnEditValueChanged(this);
    if (FRepositoryItem != nullptr && GetActiveProperties()->OnEditValueChanged)
        GetActiveProperties()->OnEditValueChanged(this);
}

void TcxCustomEdit::FireChangeEvent(void (TcxCustomEdit::*fire)())
{
    if (!FIsInplace) {
        (this->*fire)();
        return;
    }
    // The host of an in-place editor reads the flags in its handler as a modified editor.
    SaveModifiedState();
    TcxEditScopeExit restore([this] { RestoreModifiedState(); });
    FValueModified = true;
    FModifiedAfterEnter = true;
    (this->*fire)();
}

void TcxCustomEdit::DoChange()
{
    if (IsLoading() || IsDestroying())
        return;
    if (HasChangeHandler()) {
        if (IsChangeEventsLocked())
            FChangeEventsCatcher->OnChangeEvent = true;
        else
            FireChangeEvent(&TcxCustomEdit::DoOnChange);
    }
    TcxCustomEditProperties* properties = GetActiveProperties();
    if (!properties->HasOwnChangeNotification() && !properties->CanCompareEditValue())
        DoEditValueChanged();
}

void TcxCustomEdit::DoEditValueChanged()
{
    if (IsLoading() || IsDestroying() || !HasEditValueChangedHandler())
        return;
    if (IsChangeEventsLocked())
        FChangeEventsCatcher->OnEditValueChangedEvent = true;
    else
        FireChangeEvent(&TcxCustomEdit::DoOnEditValueChanged);
}

void TcxCustomEdit::LockChangeEvents(bool lock, bool invokeChanged)
{
    FChangeEventsCatcher->Lock(lock, invokeChanged);
}

bool TcxCustomEdit::IsChangeEventsLocked()
{
    return FChangeEventsCatcher->IsLocked();
}

void TcxCustomEdit::LockClick(bool lock)
{
    FClickLockCount += lock ? 1 : -1;
}

void TcxCustomEdit::LockEditValueChanging(bool lock)
{
    FEditValueChangingLockCount += lock ? 1 : -1;
}

void TcxCustomEdit::DataChange(TObject*)
{
    if (IsFocused())
        SetModifiedAfterEnter(true);
    else
        FDataBinding->RefreshFromData();
    DoChange();
}

// --- May the user edit ------------------------------------------------------------------------

bool TcxCustomEdit::DoEditing()
{
    if (!CanEdit())
        return false;
    if (FDataBinding->InEditingState())
        return true;
    FEditingCheck = true;
    TcxEditScopeExit clear([this] { FEditingCheck = false; });
    bool result = CanModify();
    if (FIsInplace) {
        if (result && FOnEditing) {
            LockEditValueChanging(true);
            TcxEditScopeExit unlock([this] { LockEditValueChanging(false); });
            FOnEditing(this, result);
        }
        return result;
    }
    if (result && FOnEditing)
        FOnEditing(this, result);
    if (result) {
        LockEditValueChanging(true);
        TcxEditScopeExit unlock([this] { LockEditValueChanging(false); });
        result = FDataBinding->ConfirmEditing();
    }
    return result;
}

bool TcxCustomEdit::CanModify()
{
    TcxCustomEditProperties* properties = GetActiveProperties();
    if (FIsInplace)
        return properties->CanModifyInplace();
    if (properties->GetAssignedValues()->GetReadOnly())
        return !properties->GetReadOnly();
    IcxEditDefaultValuesProvider* provider = FDataBinding->GetDefaultValuesProvider();
    return provider == nullptr || (provider->HasEditableData() && provider->AllowsEditing());
}

bool TcxCustomEdit::RealReadOnly()
{
    return GetActiveProperties()->GetReadOnly() || !FDataBinding->CanModifyData();
}

bool TcxCustomEdit::IsValidChar(char key)
{
    IcxEditDefaultValuesProvider* provider = GetActiveProperties()->GetDefaultValuesProvider();
    return provider == nullptr || provider->AcceptsChar(key) || provider->AcceptsAnyChar();
}

bool TcxCustomEdit::HandleEditKeyPress(char& key)
{
    if (Byte(key) >= 32 && !IsValidChar(key)) {
        key = 0;
        MessageBeep(0);
    } else if (!FDataBinding->InEditingState() && CanKeyPressModifyEdit(key) && !DoEditing()) {
        key = 0;
    }
    return key != 0;
}

// --- Validation -------------------------------------------------------------------------------

bool TcxCustomEdit::ValidateEdit(bool raiseError)
{
    if (!FModifiedAfterEnter || FValidated)
        return true;
    FValidating = true;
    TcxEditScopeExit clear([this] { FValidating = false; });
    Variant displayValue = Variant(GetDisplayValue());
    AnsiString errorText;
    bool error = false;
    TcxCustomEditProperties* properties = GetActiveProperties();
    if (properties->CanValidate())
        properties->ValidateDisplayValue(displayValue, errorText, error, this);
    if (error) {
        // What the handler left (or corrected) goes back into the editor even when the error
        // handling raises, so the user sees the text that was judged.
        TcxEditScopeExit showJudgedText([this, &displayValue] { ShowRejectedDisplayValue(displayValue); });
        if (raiseError) {
            HandleValidationError(errorText);
            Application()->ProcessMessages();
        }
        return false;
    }
    if (FUserEdit && !DoEditing())
        return true;
    SetInternalDisplayValue(displayValue);
    if (!FIsInplace && !IsFocused())
        SetModifiedAfterEnter(false);
    FValidated = true;
    return true;
}

void TcxCustomEdit::ShowRejectedDisplayValue(const Variant& displayValue)
{
    const AnsiString text = VarToStr(displayValue);
    if (GetDisplayValue() != text)
        SetInnerEditDisplayValue(displayValue);
    if (GetVisible()) {
        SelectAll();
        if (!IsInnerEditTextPainted())
            UpdateDrawValue();
    }
}

void TcxCustomEdit::HandleValidationError(const AnsiString& errorText)
{
    if (!CanFocus()) {
        // Nothing to focus: the value stays rejected, so the next validation judges the same
        // text again instead of taking it as passed, and no focus is chased.
    } else if (GetVisible()) {
        if (!IsFocused()) {
            FIsFocusingForError = true;
            TcxEditScopeExit clear([this] { FIsFocusingForError = false; });
            if (FInnerEdit != nullptr)
                FInnerEdit->SetFocus();
            else
                SetFocus();
        }
        SelectAll();
    }
    if (GetActiveProperties()->GetBeepOnError())
        MessageBeep(0);
    if (!errorText.empty())
        throw EcxEditValidationError(errorText);
}

// --- Posting and reset ------------------------------------------------------------------------

bool TcxCustomEdit::CanPostEditValue()
{
    return !IsDesigning() && FDataBinding->InEditingState();
}

void TcxCustomEdit::PostEditValue(bool validateFirst)
{
    if (validateFirst) {
        const bool userEdit = FUserEdit;
        FUserEdit = false;
        TcxEditScopeExit restore([this, userEdit] { FUserEdit = userEdit; });
        if (!ValidateEdit(true))
            return;
    }
    try {
        BeginPostEditValue();
        TcxEditScopeExit end([this] { EndPostEditValue(); });
        if (FIsInplace) {
            if (FOnInplacePostEditValue)
                FOnInplacePostEditValue(this);
            SetModified(false);
        } else {
            FDataBinding->StoreValue(GetEditValue());
        }
    } catch (const Exception&) {
        if (FIsInplace)
            return; // the host keeps the editor open; its value stays as typed
        HandleValidationError(AnsiString());
        throw;
    }
}

void TcxCustomEdit::ResetEditValue()
{
    if (!FModifiedAfterEnter || !GetActiveProperties()->CanRestoreEditValue())
        return;
    LockChangeEvents(true);
    TcxEditScopeExit unlock([this] { LockChangeEvents(false, true); });
    FModifiedAfterEnter = false;
    Variant value;
    if (IsDataAware())
        FDataBinding->ReadStoredValue(value);
    else
        value = FPrevEditValue;
    InternalSetEditValueChecked(value);
    SetModified(true);
    SelectAll();
    if (GetActiveProperties()->GetImmediatePost() && CanPostEditValue())
        PostEditValue(false);
}

void TcxCustomEdit::Reset()
{
    FDataBinding->ResetValue();
}

bool TcxCustomEdit::IsDataAware()
{
    IcxEditDefaultValuesProvider* provider = FDataBinding->GetDefaultValuesProvider();
    return provider != nullptr && provider->IsBoundToData();
}

bool TcxCustomEdit::IsDataAwarePaintCopy()
{
    return IsDataAware() && GetControlState().Contains(csPaintCopy);
}

void TcxCustomEdit::PrepareEditingOnEnter()
{
    SaveModifiedState();
    {
        TcxEditScopeExit restore([this] { RestoreModifiedState(); });
        TcxContainer::DoEnter();
        if (NeedsDisplaySyncOnEnter())
            FDataBinding->RefreshDisplay();
        if (GetActiveProperties()->CanRestoreEditValue())
            GetEditValue(FPrevEditValue);
        if (NeedsDisplaySyncOnEnter())
            SynchronizeDisplayValue();
    }
    FModifiedAfterEnter = false;
}
