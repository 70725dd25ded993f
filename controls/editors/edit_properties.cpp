/*
 * Implements the base settings object for editors: value setters, change notices, fallback values
 * and default validation. Setters that affect the editor store the value and call Changed, which
 * either fires OnPropertiesChanged or, while locked, only marks that a change is due for
 * EndUpdate. Limits and read-only come in layers: the object's own value if its assigned flag is
 * set, then the default values provider, then 0 or false. Alignment is held twice, as a stored
 * copy and as a published copy that GetAlignment refreshes from it. Each object also enters itself
 * in a global list on construction and leaves it on destruction.
 */
#include "controls/editors/edit_properties.h"

#include "controls/editors/edit_kinds.h"
#include "controls/editors/editors_strings.h"
#include "controls/editors/variant_routines.h"
#include "controls/foundation/free_notificator.h"
#include "platform/classes/component.h"

#include <algorithm>

namespace {

std::vector<TcxCustomEditProperties*>* gPropertiesList = nullptr; // owned; made on first use

void AddToPropertiesList(TcxCustomEditProperties* properties)
{
    if (gPropertiesList == nullptr)
        gPropertiesList = new std::vector<TcxCustomEditProperties*>;
    gPropertiesList->push_back(properties);
}

void RemoveFromPropertiesList(TcxCustomEditProperties* properties)
{
    // The list is null when an object outlives FreeEditPropertiesList. If a newer list was started
    // since, the object is simply not found in it, so both cases end quietly.
    if (gPropertiesList == nullptr)
        return;
    const auto it = std::find(gPropertiesList->begin(), gPropertiesList->end(), properties);
    if (it != gPropertiesList->end())
        gPropertiesList->erase(it);
}

} // namespace

const std::vector<TcxCustomEditProperties*>& EditPropertiesList()
{
    static const std::vector<TcxCustomEditProperties*> kNone;
    return gPropertiesList != nullptr ? *gPropertiesList : kNone;
}

void FreeEditPropertiesList()
{
    // The pointer is cleared along with the delete, so a later RemoveFromPropertiesList sees null
    // and a later AddToPropertiesList allocates afresh.
    delete std::exchange(gPropertiesList, nullptr);
}

template <> void ClassDescription<TcxCustomEditProperties>::Describe(TClassTables& t)
{
    using P = TcxCustomEditProperties;
    // The declared default has to agree with the initial value of FImmediatePost, because a value
    // equal to the default counts as not worth storing.
    t.Property("ImmediatePost", &P::GetImmediatePost, &P::SetImmediatePost).Default(false);
    // Uses GetOwnReadOnly rather than GetReadOnly, so that a provider's answer is not taken for
    // the object's own setting.
    t.Property("ReadOnly", &P::GetOwnReadOnly, &P::SetReadOnly).Stored(&P::IsReadOnlyStored);
}
IMPLEMENT_CLASS(TcxCustomEditProperties)

TcxCustomEditProperties::TcxCustomEditProperties(TPersistent* owner)
    : TcxInterfacedPersistent(owner), FOwner(owner)
{
    AddToPropertiesList(this);
    FFreeNotificator = std::make_unique<TcxFreeNotificator>(nullptr);
    FFreeNotificator->OnFreeNotification = TcxFreeNotificationEvent(this, &TcxCustomEditProperties::FreeNotification);
    FAlignment = std::make_unique<TcxEditAlignment>(this);
    FAlignment->OnChanged = TNotifyEvent(this, &TcxCustomEditProperties::AlignmentChanged);
    FButtons = std::make_unique<TcxEditButtons>(this);
    FButtons->OnChange = TNotifyEvent(this, &TcxCustomEditProperties::ButtonsChanged);
    // A kind whose DefaultUseLeftAlignmentOnEditing differs sets the value in its own constructor:
    // its override does not answer yet while this one runs.
    FUseLeftAlignmentOnEditing = DefaultUseLeftAlignmentOnEditing();
    // No change handler is attached here: AlignmentChanged and SetAlignment call Changed
    // themselves after writing to this copy. AlignmentChanged dereferences it, so FAlignment must
    // not be modified before this point.
    FInnerAlignment = std::make_unique<TcxEditAlignment>(this);
}

TcxCustomEditProperties::~TcxCustomEditProperties()
{
    // Freeing the buttons reports a change; nobody may hear of it from a dying object.
    OnPropertiesChanged = nullptr;
    // Done while the members still exist, and before they are released below.
    RemovePropertiesFromInplaceEditLists(this);
    FDefaultValuesProvider = nullptr;
    FButtons.reset();
    FInnerAlignment.reset();
    FAssignedValues.reset();
    FAlignment.reset();
    FFreeNotificator.reset();
    RemoveFromPropertiesList(this);
}

// --- Update counting and change notification ---------------------------------------------------

void TcxCustomEditProperties::BeginUpdate()
{
    // Only the outermost bracket clears the mark; a nested one must keep a change already
    // recorded. For example, Begin, change, Begin, End, End takes the count 1, 2, 1, 0 and sends
    // one notice at the last End.
    if (FUpdateCount == 0)
        FChangedWhileLocked = false;
    ++FUpdateCount;
}

// An unmatched call is ignored, so the count never drops below 0. With invokeChanged false, the
// outermost call drops the recorded change without a notice. The final Changed still respects
// FChangeLocked, which is independent of the count.
void TcxCustomEditProperties::EndUpdate(bool invokeChanged)
{
    if (FUpdateCount < 1)
        return;
    --FUpdateCount;
    if (FUpdateCount == 0 && invokeChanged && FChangedWhileLocked)
        Changed();
}

// Looks at the direct owner only. A null owner, or one that is not a component, gives false.
bool TcxCustomEditProperties::IsOwnerComponentIn(TComponentStateItem state) const
{
    auto* component = dynamic_cast<TComponent*>(FOwner);
    return component != nullptr && component->ComponentState().Contains(state);
}

// A call while locked, or while the owner is being destroyed, leaves just the mark. The mark is a
// flag and not a counter, so several changes in one bracket collapse into one notice.
void TcxCustomEditProperties::Changed()
{
    if (IsChangeLocked() || IsOwnerComponentIn(csDestroying)) {
        FChangedWhileLocked = true;
        return;
    }
    if (OnPropertiesChanged)
        OnPropertiesChanged(this);
}

// --- Assign -------------------------------------------------------------------------------------

void TcxCustomEditProperties::Assign(TPersistent* source)
{
    // A null source or one of another class fails the cast and is left to the base class.
    auto* other = dynamic_cast<TcxCustomEditProperties*>(source);
    if (other == nullptr) {
        TcxInterfacedPersistent::Assign(source);
        return;
    }
    BeginUpdate();
    try {
        SetAutoSelect(other->FAutoSelect);
        FButtons->Assign(other->FButtons.get());
        SetButtonsViewStyle(other->FButtonsViewStyle);
        // Fields written directly, like this one, do not count as a change; those set through
        // setters do.
        FBeepOnError = other->FBeepOnError;
        FClearKey = other->FClearKey;
        FClickKey = other->FClickKey;
        SetUseLeftAlignmentOnEditing(other->FUseLeftAlignmentOnEditing);
        FDefaultValuesProvider = other->FDefaultValuesProvider;
        // SetAlignment calls Changed without comparing, so in this class even copying equal
        // settings leads to a notice at the end of the bracket.
        SetAlignment(other->GetAlignment());
        TcxCustomEditPropertiesValues* values = GetAssignedValues();
        TcxCustomEditPropertiesValues* otherValues = other->GetAssignedValues();
        // The flag is cleared first so that a limit unassigned in the source ends up unassigned
        // here too, and falls back to the provider. If the source has 10 assigned, SetMaxValue(10)
        // then sees no flag and sets it again, even when the field already held 10. The minimum
        // and read-only follow the same pattern.
        values->SetMaxValue(false);
        if (otherValues->GetMaxValue())
            SetMaxValue(other->GetMaxValue());
        values->SetMinValue(false);
        if (otherValues->GetMinValue())
            SetMinValue(other->GetMinValue());
        values->SetReadOnly(false);
        if (otherValues->GetReadOnly())
            SetReadOnly(other->GetReadOnly());
        FImmediatePost = other->FImmediatePost;
        SetTransparent(other->FTransparent);
        FUseMouseWheel = other->FUseMouseWheel;
        FValidateOnEnter = other->FValidateOnEnter;
        // The event handlers are copied as well, but OnPropertiesChanged is not: it belongs to
        // whoever listens to this particular object.
        OnButtonClick = other->OnButtonClick;
        OnChange = other->OnChange;
        OnEditValueChanged = other->OnEditValueChanged;
        OnValidate = other->OnValidate;
    } catch (...) {
        // Without this the count would stay raised after an exception and later changes would
        // never be announced.
        EndUpdate(/*invokeChanged=*/true);
        throw;
    }
    EndUpdate(/*invokeChanged=*/true);
}

// --- Alignment ----------------------------------------------------------------------------------

void TcxCustomEditProperties::AlignmentChanged(TObject*)
{
    // The caller of GetAlignment edits the published copy; this carries the edit over to the
    // stored one, which would otherwise overwrite it on the next read.
    FInnerAlignment->Assign(FAlignment.get());
    Changed();
}

void TcxCustomEditProperties::SetAlignment(TcxEditAlignment* value)
{
    FInnerAlignment->Assign(value);
    Changed();
}

TcxEditAlignment* TcxCustomEditProperties::GetAlignment()
{
    // Detached because the refresh below modifies FAlignment: with the handler in place, merely
    // reading the alignment would write back to the stored copy and announce a change.
    FAlignment->OnChanged = nullptr;
    FAlignment->Assign(FInnerAlignment.get());
    // While the form is written the stored value itself is what goes out.
    if (IsAlignmentStored()) {
        // Climbs the owner chain to the nearest component and asks only that one; components
        // further up are not considered.
        for (TPersistent* owner = FOwner; owner != nullptr; owner = GetPersistentOwner(owner))
            if (auto* component = dynamic_cast<TComponent*>(owner)) {
                if (component->ComponentState().Contains(csWriting))
                    return FAlignment.get();
                break;
            }
    }
    // Fills in a horizontal value for display while leaving the stored copy unassigned, so a later
    // change in the provider's alignment still shows through.
    if (!FInnerAlignment->IsHorzAssigned())
        FAlignment->SetHorzUnassigned(GetDefaultHorzAlignment());
    FAlignment->OnChanged = TNotifyEvent(this, &TcxCustomEditProperties::AlignmentChanged);
    return FAlignment.get();
}

bool TcxCustomEditProperties::IsAlignmentStored() const
{
    return FInnerAlignment->IsHorzStored() || FInnerAlignment->IsVertStored();
}

TAlignment TcxCustomEditProperties::GetDefaultHorzAlignment()
{
    if (FDefaultValuesProvider)
        return FDefaultValuesProvider->ProvidedAlignment();
    // When called from GetAlignment, FAlignment has just been refreshed, so this hands back the
    // stored horizontal value.
    return FAlignment->GetHorz();
}

// --- Simple settings ----------------------------------------------------------------------------

void TcxCustomEditProperties::SetAutoSelect(bool value)
{
    if (FAutoSelect == value)
        return;
    FAutoSelect = value;
    Changed();
}

void TcxCustomEditProperties::SetButtons(TcxEditButtons* value)
{
    // No call to Changed is needed: the collection reports through its OnChange, which leads to
    // ButtonsChanged.
    FButtons->Assign(value);
}

void TcxCustomEditProperties::ButtonsChanged(TObject*)
{
    Changed();
}

void TcxCustomEditProperties::SetButtonsViewStyle(Byte value)
{
    if (FButtonsViewStyle == value)
        return;
    FButtonsViewStyle = value;
    Changed();
}

void TcxCustomEditProperties::SetTransparent(bool value)
{
    if (FTransparent == value)
        return;
    FTransparent = value;
    Changed();
}

void TcxCustomEditProperties::SetUseLeftAlignmentOnEditing(bool value)
{
    if (FUseLeftAlignmentOnEditing == value)
        return;
    FUseLeftAlignmentOnEditing = value;
    Changed();
}

bool TcxCustomEditProperties::IsUseLeftAlignmentOnEditingStored() const
{
    // Compares with the kind's own default, not a fixed true: a kind whose default is false stores
    // true and omits false.
    return FUseLeftAlignmentOnEditing != DefaultUseLeftAlignmentOnEditing();
}

// --- Assigned values and the provider -----------------------------------------------------------

TClass TcxCustomEditProperties::GetAssignedValuesClass() const
{
    return ClassOf<TcxCustomEditPropertiesValues>();
}

// The cast is unchecked, so an override of GetAssignedValuesClass must name a class derived from
// TcxCustomEditPropertiesValues. Const getters may create the object too, hence the mutable
// member.
TcxCustomEditPropertiesValues* TcxCustomEditProperties::GetAssignedValues() const
{
    // Made on first use, so that a kind's class answers (it does not during construction).
    if (FAssignedValues == nullptr) {
        auto* self = const_cast<TcxCustomEditProperties*>(this);
        TObject* values = CreateObject(GetAssignedValuesClass(), self);
        FAssignedValues.reset(static_cast<TcxCustomEditPropertiesValues*>(values));
    }
    return FAssignedValues.get();
}

void TcxCustomEditProperties::SetAssignedValues(TcxCustomEditPropertiesValues* value)
{
    GetAssignedValues()->Assign(value);
}

// With an own maximum of 10 assigned the result is 10, whatever the provider says; unassigned with
// a provider giving 99 it is 99; with neither it is 0.
double TcxCustomEditProperties::ProvidedLimit(bool assigned, double value,
                                              double (IcxEditDefaultValuesProvider::*provided)())
{
    if (assigned)
        return value;
    if (FDefaultValuesProvider)
        return (FDefaultValuesProvider.Get()->*provided)();
    return 0;
}

double TcxCustomEditProperties::GetMaxValue()
{
    return ProvidedLimit(GetAssignedValues()->GetMaxValue(), FMaxValue, &IcxEditDefaultValuesProvider::ProvidedMaxValue);
}

double TcxCustomEditProperties::GetMinValue()
{
    return ProvidedLimit(GetAssignedValues()->GetMinValue(), FMinValue, &IcxEditDefaultValuesProvider::ProvidedMinValue);
}

void TcxCustomEditProperties::SetLimit(double& field, double value, bool assigned,
                                       void (TcxCustomEditPropertiesValues::*setFlag)(bool))
{
    // An equal value is skipped only if already assigned. Setting 0 on a fresh object, whose field
    // is 0 anyway, must still raise the flag, since it overrides the provider's limit.
    if (assigned && field == value)
        return;
    // The flag and the value change under one notice.
    BeginUpdate();
    (GetAssignedValues()->*setFlag)(true);
    field = value;
    Changed();
    EndUpdate(/*invokeChanged=*/true);
}

void TcxCustomEditProperties::SetMaxValue(double value)
{
    SetLimit(FMaxValue, value, GetAssignedValues()->GetMaxValue(), &TcxCustomEditPropertiesValues::SetMaxValue);
}

void TcxCustomEditProperties::SetMinValue(double value)
{
    SetLimit(FMinValue, value, GetAssignedValues()->GetMinValue(), &TcxCustomEditPropertiesValues::SetMinValue);
}

bool TcxCustomEditProperties::IsMaxValueStored() const
{
    return GetAssignedValues()->GetMaxValue();
}

bool TcxCustomEditProperties::IsMinValueStored() const
{
    return GetAssignedValues()->GetMinValue();
}

bool TcxCustomEditProperties::GetReadOnly()
{
    if (GetAssignedValues()->GetReadOnly())
        return FReadOnly;
    return FDefaultValuesProvider ? FDefaultValuesProvider->ProvidedReadOnly() : false;
}

void TcxCustomEditProperties::SetReadOnly(bool value)
{
    // As with the limits, an explicit false differs from unassigned: it stops the provider from
    // making the editor read-only.
    if (GetAssignedValues()->GetReadOnly() && FReadOnly == value)
        return;
    BeginUpdate();
    GetAssignedValues()->SetReadOnly(true);
    FReadOnly = value;
    Changed();
    EndUpdate(/*invokeChanged=*/true);
}

bool TcxCustomEditProperties::IsReadOnlyStored() const
{
    return GetAssignedValues()->GetReadOnly();
}

// An assigned false wins outright, without asking the provider. Otherwise the effective read-only
// state decides, and after that a provider, if present, must both have editable data and allow
// editing.
bool TcxCustomEditProperties::CanModifyInplace()
{
    if (GetAssignedValues()->GetReadOnly() && !FReadOnly)
        return true;
    if (GetReadOnly())
        return false;
    if (!FDefaultValuesProvider)
        return true;
    return FDefaultValuesProvider->HasEditableData() && FDefaultValuesProvider->AllowsEditing();
}

void TcxCustomEditProperties::DefaultValuesProviderDestroyed()
{
    // Unassigned limits now read as 0 and unassigned read-only as false. No change notice is sent.
    FDefaultValuesProvider = nullptr;
}

void TcxCustomEditProperties::FreeNotification(TComponent*) {}

TcxContainerStyleClass TcxCustomEditProperties::GetStyleClass() const
{
    return &CreateContainerStyleOf<TcxEditStyle>;
}

// --- Display and formatting ---------------------------------------------------------------------

AnsiString TcxCustomEditProperties::GetValidateErrorText(Integer)
{
    return AnsiString(SEditInvalidInputValue);
}

bool TcxCustomEditProperties::IsDataDisplayFormatDefined(bool isInplace)
{
    const TcxEditDisplayFormatOptions options = GetDisplayFormatOptions();
    if (isInplace || !options.Contains(dfoDataDisplayFormat) || !FDefaultValuesProvider)
        return false;
    // The provider is asked with true unless the kind includes dfoNotForCurrency.
    return FDefaultValuesProvider->HasDataDisplayFormat(!options.Contains(dfoNotForCurrency));
}

// True only for a kind whose values are formatted by the data when unfocused but not when focused,
// with a provider that has a format. The base IsValueFormattedByData returns false for both, so a
// kind must override it to get true here.
bool TcxCustomEditProperties::UsesDataValueFormatting()
{
    const TcxEditDisplayFormatOptions options = GetDisplayFormatOptions();
    return options.Contains(dfoDataDisplayFormat) && !IsValueFormattedByData(/*focused=*/true) &&
           IsValueFormattedByData(/*focused=*/false) && FDefaultValuesProvider &&
           FDefaultValuesProvider->HasDataDisplayFormat(!options.Contains(dfoNotForCurrency));
}

// Two different edit values count as equal if they are shown alike without focus. The base
// PrepareDisplayValue copies its input, so there this compares the edit values themselves.
bool TcxCustomEditProperties::CompareDisplayValues(const Variant& value1, const Variant& value2)
{
    Variant display1;
    Variant display2;
    PrepareDisplayValue(value1, display1, /*isFocused=*/false);
    PrepareDisplayValue(value2, display2, /*isFocused=*/false);
    return VarEquals(display1, display2);
}

// Creates an object of the run-time class, not of this base, with default settings and no owner;
// the caller owns it.
std::unique_ptr<TcxCustomEditProperties> TcxCustomEditProperties::CreateSampleProperties() const
{
    return std::unique_ptr<TcxCustomEditProperties>(
        static_cast<TcxCustomEditProperties*>(CreateObject(ClassType(), nullptr)));
}

WideString TcxCustomEditProperties::GetDisplayText(const Variant&, bool, bool)
{
    return WideString();
}

TcxEditSupportedOperations TcxCustomEditProperties::GetSupportedOperations() const
{
    if (FButtons->Count() > 0)
        return {esoHasButtons};
    return {};
}

bool TcxCustomEditProperties::IsEditValueValid(const Variant&, bool)
{
    return true;
}

void TcxCustomEditProperties::PrepareDisplayValue(const Variant& editValue, Variant& displayValue, bool)
{
    displayValue = editValue;
}

void TcxCustomEditProperties::RestoreDefaults()
{
    FInnerAlignment->Reset();
    // Changes reported while the assigned values are reset are gathered into one notice, sent only
    // if Changed was called inside the bracket.
    BeginUpdate();
    GetAssignedValues()->RestoreDefaults();
    EndUpdate(/*invokeChanged=*/true);
}

// --- Validation ---------------------------------------------------------------------------------

void TcxCustomEditProperties::ValidateDisplayValue(Variant& displayValue, TCaption& errorText, bool& error,
                                                   TcxCustomEdit* edit)
{
    // CanValidate is false in this class, so a kind must override it before any handler runs;
    // until then the value, text and error flag stay untouched.
    if (!CanValidate())
        return;
    // A text supplied by the caller is kept. The default is filled in before DoValidate so that
    // the handlers receive it and can replace it.
    if (errorText.empty())
        errorText = GetValidateErrorText(0);
    DoValidate(displayValue, errorText, edit, error);
}
