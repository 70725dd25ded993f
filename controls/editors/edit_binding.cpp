/*
 * Joins an editor to its value operations, its per-row data and its change events. The binding
 * forwards reads, writes and resets to the editor and creates the default values provider on
 * demand. The edit data watches for the editor's destruction, and the catcher counts nested locks
 * before it lets pending events out.
 */
#include "controls/editors/edit_binding.h"

#include "controls/editors/custom_edit.h"
#include "controls/editors/edit_properties.h"
#include "controls/foundation/free_notificator.h"

namespace {

// The editor keeps these operations protected; its binding and edit data are its companions and
// call them as the editor itself would.
struct EditCompanionAccess : TcxCustomEdit
{
    using TcxCustomEdit::InitializeEditData;
    using TcxCustomEdit::ResetEditValue;
    using TcxCustomEdit::SetInnerEditDisplayValue;
    using TcxCustomEdit::SynchronizeDisplayValue;
};

// A member named through EditCompanionAccess still has the type of a TcxCustomEdit member, so it
// can be applied to the editor without casting the object to the helper struct.
template <typename Member, typename... Args>
void CallEdit(TcxCustomEdit* edit, Member member, Args&&... args)
{
    (edit->*member)(std::forward<Args>(args)...);
}

bool IsLoadingOrDestroying(TcxCustomEdit* edit)
{
    const TComponentState state = edit->ComponentState();
    return state.Contains(csLoading) || state.Contains(csDestroying);
}

} // namespace

// --- Data binding -------------------------------------------------------------------------------

template <> void ClassDescription<TcxEditDataBinding>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxEditDataBinding)

TcxEditDataBinding::TcxEditDataBinding(TcxCustomEdit* edit) : FEdit(edit) {}

TcxEditDataBinding::~TcxEditDataBinding() = default;

TPersistent* TcxEditDataBinding::GetOwner()
{
    return FEdit;
}

// An override must return a descendant of TcxCustomEditDefaultValuesProvider, since the created
// object is cast to that type unchecked.
TClass TcxEditDataBinding::ProviderClass() const
{
    return ClassOf<TcxCustomEditDefaultValuesProvider>();
}

IcxEditDefaultValuesProvider* TcxEditDataBinding::GetDefaultValuesProvider() const
{
    // Made on first use, so that a descendant's ProviderClass answers.
    if (FDefaultValuesProvider == nullptr)
        FDefaultValuesProvider.reset(
            static_cast<TcxCustomEditDefaultValuesProvider*>(CreateObject(ProviderClass(), nullptr)));
    return FDefaultValuesProvider.get();
}

bool TcxEditDataBinding::CanModifyData() const
{
    return GetDefaultValuesProvider()->AllowsDataChange();
}

void TcxEditDataBinding::ProviderDefaultsChanged()
{
    TcxCustomEditProperties* active = FEdit->GetActiveProperties();
    if (FEdit->GetRepositoryItem() == nullptr) {
        active->Changed();
        return;
    }
    // The item's properties are shared: their users hear nothing, this editor alone updates.
    active->BeginUpdate();
    // Changed runs inside the update lock and the lock ends without a notice, so the direct
    // PropertiesChanged call below is what brings this editor up to date.
    active->Changed();
    active->EndUpdate(/*invokeChanged=*/false);
    FEdit->PropertiesChanged(active);
}

void TcxEditDataBinding::ReadDisplayText(Variant& value)
{
    value = FEdit->GetDisplayValue();
}

// The default MayPostValue relies on this answer too.
bool TcxEditDataBinding::InEditingState()
{
    return FEdit->GetModifiedAfterEnter();
}

void TcxEditDataBinding::ReadStoredValue(Variant& value)
{
    value = FEdit->GetEditValue();
}

void TcxEditDataBinding::ResetValue()
{
    CallEdit(FEdit, &EditCompanionAccess::ResetEditValue);
}

void TcxEditDataBinding::WriteDisplayText(const Variant& value)
{
    CallEdit(FEdit, &EditCompanionAccess::SetInnerEditDisplayValue, value);
}

// At design time checking is always allowed; otherwise it stops once the editor reports a
// modification after entry.
bool TcxEditDataBinding::MayCheckValue()
{
    return FEdit->ComponentState().Contains(csDesigning) || !FEdit->GetModifiedAfterEnter();
}

void TcxEditDataBinding::RefreshDisplay()
{
    CallEdit(FEdit, &EditCompanionAccess::SynchronizeDisplayValue);
}

// --- Edit data ----------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomEditData>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomEditData)

TcxCustomEditData::TcxCustomEditData(TcxCustomEdit* edit)
    : FEdit(edit), FFreeNotificator(std::make_unique<TcxFreeNotificator>(nullptr))
{
    // The notification leads to EditFreed, which nulls FEdit. Without it the pointer would dangle
    // when the editor is destroyed before its data.
    FFreeNotificator->OnFreeNotification = TcxFreeNotificationEvent(this, &TcxCustomEditData::EditFreed);
    FFreeNotificator->Subscribe(FEdit);
    Clear();
}

TcxCustomEditData::~TcxCustomEditData() = default;

void TcxCustomEditData::EditFreed(TComponent* component)
{
    if (component == FEdit)
        FEdit = nullptr;
}

// Data that is not the editor's current data, or whose editor is gone, stays marked as cleared.
// The constructor's call always runs this version, even for a descendant that overrides it.
void TcxCustomEditData::Clear()
{
    FCleared = true;
    if (FEdit != nullptr && FEdit->GetEditData() == this) {
        // The editor initialises the data while it is still marked cleared; the mark is dropped
        // only afterwards.
        CallEdit(FEdit, &EditCompanionAccess::InitializeEditData);
        FCleared = false;
    }
}

// --- Change events catcher ----------------------------------------------------------------------

void TcxEditChangeEventsCatcher::Lock(bool lock, bool invoke)
{
    if (lock) {
        // Only the outermost lock discards old pending flags; a nested one must keep those
        // gathered so far.
        if (FLockCount == 0) {
            OnChangeEvent = false;
            OnEditValueChangedEvent = false;
        }
        ++FLockCount;
        return;
    }
    // An unlock without a matching lock is ignored, so the count never goes below 0.
    if (FLockCount == 0)
        return;
    --FLockCount;
    // After two locks the first unlock leaves the count at 1 and returns here; the second reaches
    // 0 and may fire. Only that last call's invoke matters, and nothing fires while the editor is
    // loading or being destroyed.
    if (FLockCount != 0 || !invoke || IsLoadingOrDestroying(FEdit))
        return;
    if (OnChangeEvent && FEdit->HasChangeHandler())
        FEdit->DoOnChange();
    if (OnEditValueChangedEvent && FEdit->HasEditValueChangedHandler())
        FEdit->DoOnEditValueChanged();
}
