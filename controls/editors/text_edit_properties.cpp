// The settings of the text editor kinds: casing, echo, lookup items, maximum length, formats and
// the rules that turn an edit value into the text shown.
#include "controls/editors/text_edit_properties.h"

#include "controls/editors/custom_edit.h"
#include "controls/editors/edit_properties_values.h"
#include "controls/editors/lookup_data.h"
#include "controls/editors/smart_date.h"
#include "controls/editors/text_edit_view_data.h"
#include "controls/editors/variant_routines.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/collation.h"

#include <cmath>

namespace
{

// Holds the text editor's settings and converts edit values into the text shown. Most setters
// store a value and call Changed only when it differs; larger changes run inside one BeginUpdate
// and EndUpdate pair. Formats and the maximum length carry an assigned flag, and without it the
// getters fall back to the default values provider and then to the class default. GetDisplayText
// checks a value, formats it through PrepareDisplayValue and finally applies casing or password
// masking. Validation adds the numeric bounds to the base class's own checks.
constexpr std::string_view SValueOutOfBounds = "Значение вне допустимых пределов"_cpv;
constexpr std::string_view SCouldNotConvertToNumeric = "Не удалось прочитать число"_cpv;
constexpr char kDefaultPasswordChar = '*';
constexpr int kNumericPrecision = 15;

// The general format of the focused text. A whole number of up to 15 digits shows just its
// digits, written without working out the decimal digits of a float (a spin step shows one).
AnsiString GeneralNumericText(double value)
{
    // The limit also keeps the cast within Int64. 42.0 gives "42", while 2.5, infinity and
    // not-a-number fail the test and use the float formatting.
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        return IntToStr(Int64(value));
    return FloatToStrF(value, ffGeneral, kNumericPrecision, 0);
}

// Bits of the supported operations a text editor adds to the base set.
// Kept as one set: the operations are asked several times at every pointer move over an editor on
// a bar, and one union costs a fraction of six inclusions.
constexpr TcxEditSupportedOperations kTextOperations{
    TcxEditSupportedOperation(1), TcxEditSupportedOperation(2), TcxEditSupportedOperation(3),
    TcxEditSupportedOperation(4), TcxEditSupportedOperation(6), TcxEditSupportedOperation(8)};

// Clears the flag when the scope ends, also when Changed raises.
class FlagScope
{
public:
    explicit FlagScope(bool& flag) : FFlag(flag) { FFlag = true; }
    ~FlagScope() { FFlag = false; }
    // A copy would clear the flag when it is destroyed, while the first scope is still running.
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    // Held by reference, so the flag must outlive the scope.
    bool& FFlag;
};

}  // namespace

template <> void ClassDescription<TcxCustomTextEditProperties>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomTextEditProperties)

template <> void ClassDescription<TcxTextEditProperties>::Describe(TClassTables& t)
{
    using P = TcxTextEditProperties;
    t.Property("CharCase", &P::GetCharCase, &P::SetCharCase, EditCharCaseInfo).Default(ecNormal);
    t.Property("HideSelection", &P::GetHideSelection, &P::SetHideSelection).Default(true);
    t.Property("IncrementalSearch", &P::GetIncrementalSearch, &P::SetIncrementalSearch).Default(true);
    t.Property("LookupItemsSorted", &P::GetLookupItemsSorted, &P::SetLookupItemsSorted).Default(false);
    t.Property("OEMConvert", &P::GetOEMConvert, &P::SetOEMConvert).Default(false);
}
IMPLEMENT_CLASS(TcxTextEditProperties)

TcxCustomTextEditProperties::TcxCustomTextEditProperties(TPersistent* owner)
    : TcxCustomEditProperties(owner), FLookupItems(std::make_unique<TStringList>())
{
    // Lets a sorted list keep repeated items instead of dropping or refusing them.
    FLookupItems->SetDuplicates(dupAccept);
    // Edits made directly on the list reach Changed this way, so users of GetLookupItems need not
    // notify anyone.
    FLookupItems->OnChange = TNotifyEvent(this, &TcxCustomTextEditProperties::LookupItemsChanged);
    GetFormatController()->AddListener(this);
}

TcxCustomTextEditProperties::~TcxCustomTextEditProperties()
{
    // Pairs with AddListener in the constructor; otherwise the format controller would go on
    // calling a destroyed object.
    GetFormatController()->RemoveListener(this);
    // Cleared before the list is freed, so nothing the list does while going away calls back into
    // this half-destroyed object.
    FLookupItems->OnChange = nullptr;
}

// Stores before notifying, so whoever reacts to Changed reads the new value; an equal value causes
// no notification.
template <typename T> void TcxCustomTextEditProperties::SetAndNotify(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    Changed();
}

AnsiString DateValueText(const Variant& value)
{
    const double date = value.AsDouble();
    AnsiString text;
    // The time is written only if the value has a fraction of a day: 45000.0 shows a date alone,
    // 45000.5 shows the date with noon.
    DateTimeToText(/*useControllerFormats=*/false, /*withTime=*/date != double(Int64(date)), /*fourDigitYear=*/true,
                   text, date);
    return text;
}

// Keeps BeginUpdate and EndUpdate balanced when the action raises: the update is closed first and
// the exception then goes on to the caller.
template <typename Action> void TcxCustomTextEditProperties::WithinUpdate(Action action)
{
    BeginUpdate();
    try {
        action();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// --- Assign ------------------------------------------------------------------------------------

void TcxCustomTextEditProperties::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxCustomTextEditProperties*>(source);
    // A source of another kind has no text settings to copy, so the base class alone decides what
    // to do with it.
    if (other == nullptr) {
        TcxCustomEditProperties::Assign(source);
        return;
    }
    // The base settings and the text settings are copied inside one update, so they belong to a
    // single change.
    WithinUpdate([this, source, other] {
        TcxCustomEditProperties::Assign(source);
        AssignTextSettings(other);
    });
}

void TcxCustomTextEditProperties::AssignTextSettings(TcxCustomTextEditProperties* source)
{
    SetCharCase(source->FCharCase);
    SetEchoMode(source->FEchoMode);
    SetHideCursor(source->FHideCursor);
    SetHideSelection(source->FHideSelection);
    SetImmediateUpdateText(source->FImmediateUpdateText);
    SetIncrementalSearch(source->FIncrementalSearch);
    // Written straight to the fields, so these two raise no notification of their own during the
    // copy.
    FMRUMode = source->FMRUMode;
    FExtraValidChars = source->FExtraValidChars;
    // Copied unsorted first, so a sorted source's order comes from sorting here as well.
    SetLookupItemsSorted(false);
    FLookupItems->SetStrings(*source->FLookupItems);
    SetLookupItemsSorted(source->GetLookupItemsSorted());

    TcxTextEditPropertiesValues* values = GetTextAssignedValues();
    TcxTextEditPropertiesValues* sourceValues = source->GetTextAssignedValues();
    // The flag is dropped first and set again only through the setter. A source that never
    // assigned a format thus leaves this object on its defaults rather than on a fixed copy of an
    // unused value. The edit format and the maximum length follow the same pattern.
    values->SetDisplayFormat(false);
    if (sourceValues->GetDisplayFormat())
        SetDisplayFormat(source->FDisplayFormat);
    values->SetEditFormat(false);
    if (sourceValues->GetEditFormat())
        SetEditFormat(source->FEditFormat);
    values->SetMaxLength(false);
    if (sourceValues->GetMaxLength())
        SetMaxLength(source->FMaxLength);

    SetOEMConvert(source->FOEMConvert);
    SetImeMode(source->FImeMode);
    SetImeName(source->FImeName);
    SetPasswordChar(source->FPasswordChar);
    SetUseDisplayFormatWhenEditing(source->FUseDisplayFormatWhenEditing);
    OnNewLookupDisplayText = source->OnNewLookupDisplayText;
}

// --- Introduced operations -----------------------------------------------------------------

void TcxCustomTextEditProperties::FormatChanged()
{
    // The flag is up only while Changed runs, which lets code called from there tell a locale
    // change from a change of settings.
    FlagScope changing(FLocaleFormatChanging);
    Changed();
}

void TcxCustomTextEditProperties::GetEmptyEditValue(Variant& value)
{
    value = Variant(AnsiString());
}

bool TcxCustomTextEditProperties::IsLookupItem(const AnsiString& text)
{
    for (Integer i = 0; i < FLookupItems->Count(); ++i)
        if (AnsiSameText(FLookupItems->Strings(i), text))
            return true;
    return false;
}

Integer TcxCustomTextEditProperties::GetDefaultMaxLength()
{
    IcxEditDefaultValuesProvider* provider = GetDefaultValuesProvider();
    // Without a provider the result is 0.
    return provider != nullptr ? provider->ProvidedMaxLength() : 0;
}

TextEditingStyle TcxCustomTextEditProperties::GetEditingStyle()
{
    // Hiding the cursor also takes away text entry, which in turn makes CanRestoreEditValue answer
    // false.
    return FHideCursor ? TextEditingStyle::NoText : TextEditingStyle::FreeText;
}

TClass TcxCustomTextEditProperties::GetLookupDataClass()
{
    return ClassOf<TcxCustomTextEditLookupData>();
}

bool TcxCustomTextEditProperties::IsValueBoundDefined(bool isMaximum)
{
    TcxCustomEditPropertiesValues* values = GetAssignedValues();
    // When just one bound is assigned, its flag answers: with only a minimum of 5, the minimum is
    // defined and the maximum is not. When both or neither are assigned, the bounds count only if
    // the maximum is greater, so 0 and 0 mean no limits while 0 and 10 mean two.
    if (values->GetMinValue() != values->GetMaxValue())
        return isMaximum ? values->GetMaxValue() : values->GetMinValue();
    return GetMaxValue() > GetMinValue();
}

void TcxCustomTextEditProperties::SetCharCase(TEditCharCase value)
{
    SetAndNotify(FCharCase, value);
}

void TcxCustomTextEditProperties::DisplayValueToDisplayText(AnsiString& text)
{
    if (FEchoMode == eemPassword) {
        // Each character is replaced, so "abc" becomes "***" and the length is kept. Casing is
        // skipped because it has nothing left to change.
        text.assign(text.size(), FPasswordChar != '\0' ? FPasswordChar : kDefaultPasswordChar);
        return;
    }
    ApplyCharCase(text, FCharCase);
}

bool TcxCustomTextEditProperties::IsDisplayValueValid(Variant& value, bool)
{
    AnsiString text = VarToStr(value);
    const TextEditingStyle style = GetEditingStyle();
    const bool listBound = style == TextEditingStyle::ListText || style == TextEditingStyle::FixedList;
    // Empty text passes even in the list styles. On refusal the value is left as it came; only an
    // accepted value is rewritten in the chosen case.
    if (!text.empty() && listBound && UseLookupData() && !IsLookupItem(text))
        return false;
    ApplyCharCase(text, FCharCase);
    value = Variant(text);
    return true;
}

void TcxCustomTextEditProperties::GetEditFormatInfo(bool& isCurrency, bool& getTextHandlerAssigned,
                                                    AnsiString& format, TcxCustomEdit* edit)
{
    isCurrency = false;
    getTextHandlerAssigned = false;
    format.clear();
    TcxTextEditPropertiesValues* values = GetTextAssignedValues();
    // An assigned edit format wins, then a non-empty one from the provider. Both return early and
    // so are not affected by FUseDisplayFormatWhenEditing.
    if (values->GetEditFormat()) {
        format = FEditFormat;
        return;
    }
    IcxEditDefaultValuesProvider* provider = GetDefaultValuesProvider();
    if (provider != nullptr) {
        format = provider->ProvidedEditFormat();
        if (!format.empty())
            return;
    }
    // Without an edit format the display formats are tried in order: assigned, provider, class
    // default. An assigned format ends the search even if it is empty.
    if (values->GetDisplayFormat()) {
        format = FDisplayFormat;
    } else if (provider != nullptr && !provider->ProvidedDisplayFormat().empty()) {
        format = provider->ProvidedDisplayFormat();
    } else if (!GetDefaultDisplayFormat().empty()) {
        format = GetDefaultDisplayFormat();
    } else if (provider != nullptr && !GetDisplayFormatOptions().Contains(dfoNotForCurrency)) {
        // Reached only when no display format was found, so a format takes precedence over the
        // currency form.
        isCurrency = provider->HoldsCurrency();
    }
    (void)edit;
    // Drops only a format borrowed from the display side; isCurrency keeps its value.
    if (!FUseDisplayFormatWhenEditing)
        format.clear();
}

// --- Overrides ----------------------------------------------------------------------------

void TcxCustomTextEditProperties::AlignmentChanged(TObject* sender)
{
    // The base handler runs inside an update, so the notifications it causes stay within one
    // bracket.
    WithinUpdate([this, sender] { TcxCustomEditProperties::AlignmentChanged(sender); });
}

void TcxCustomTextEditProperties::SetAlignment(TcxEditAlignment* value)
{
    WithinUpdate([this, value] { TcxCustomEditProperties::SetAlignment(value); });
}

TClass TcxCustomTextEditProperties::GetAssignedValuesClass() const
{
    return ClassOf<TcxTextEditPropertiesValues>();
}

AnsiString TcxCustomTextEditProperties::GetValidateErrorText(Integer errorKind)
{
    // Kind 1 is the code ValidateValueBounds passes for a number outside its limits; other kinds
    // belong to the base class.
    if (errorKind == 1)
        return AnsiString(SValueOutOfBounds);
    return TcxCustomEditProperties::GetValidateErrorText(errorKind);
}

bool TcxCustomTextEditProperties::CompareDisplayValues(const Variant& value1, const Variant& value2)
{
    // Compares what the user would see, so two different numbers that the format rounds to the
    // same text count as equal.
    return GetDisplayText(value1, true) == GetDisplayText(value2, true);
}

WideString TcxCustomTextEditProperties::GetDisplayText(const Variant& editValue, bool, bool)
{
    AnsiString text;
    if (UsesDataValueFormatting()) {
        text = VarToStr(editValue);
    } else {
        // The value is formatted as focused unless the display depends on focus; in that case the
        // unfocused form is used.
        const bool focused = !IsDisplayValueFocusDependent();
        Variant displayValue;
        // A value that fails the check is still shown: a date as date text, anything else as its
        // plain string. Nothing is raised for it here.
        if (IsEditValueValid(editValue, focused)) {
            PrepareDisplayValue(editValue, displayValue, focused);
            text = VarToStr(displayValue);
        } else if (VarIsDate(editValue)) {
            text = DateValueText(editValue);
        } else {
            text = VarToStr(editValue);
        }
    }
    // Applied last on every path, so password masking also covers values that skipped formatting.
    DisplayValueToDisplayText(text);
    return Variant(text).AsWideString();
}

TcxEditSupportedOperations TcxCustomTextEditProperties::GetSupportedOperations() const
{
    return TcxCustomEditProperties::GetSupportedOperations() + kTextOperations;
}

bool TcxCustomTextEditProperties::IsEditValueValid(const Variant& editValue, bool isInplace)
{
    // Only strings are checked against the items and their rules; null and values of other types
    // pass.
    if (VarIsNull(editValue) || !VarIsString(editValue))
        return true;
    // A copy is needed because IsDisplayValueValid rewrites an accepted value with its cased text.
    Variant value = editValue;
    return IsDisplayValueValid(value, isInplace);
}

bool TcxCustomTextEditProperties::CanRestoreEditValue() const
{
    // GetEditingStyle is not const, hence the cast.
    return const_cast<TcxCustomTextEditProperties*>(this)->GetEditingStyle() != TextEditingStyle::NoText;
}

void TcxCustomTextEditProperties::PrepareDisplayValue(const Variant& editValue, Variant& displayValue,
                                                      bool isFocused)
{
    if (IsEditValueNumeric())
        PrepareNumericDisplayValue(editValue, displayValue, isFocused);
    else
        displayValue = Variant(VarToStr(editValue));
}

void TcxCustomTextEditProperties::PrepareNumericDisplayValue(const Variant& editValue, Variant& displayValue,
                                                             bool isFocused)
{
    // Handled before any conversion, so an empty value shows as empty text and not as a zero or an
    // error.
    if (VarIsNullOrEmptyString(editValue)) {
        displayValue = Variant(AnsiString());
        return;
    }
    // Strings are let through here and converted just below; a value that is neither a number nor
    // a string raises EConvertError.
    if (!IsVarNumeric(editValue) && !VarIsString(editValue))
        throw EConvertError(AnsiString(SCouldNotConvertToNumeric));
    const double value = editValue.AsDouble();
    if (!isFocused) {
        const AnsiString format = GetDisplayFormat();
        // Without a display format the original value is turned into text directly, so it does not
        // pass through the double.
        displayValue = Variant(format.empty() ? VarToStr(editValue) : FormatFloat(format, value));
        return;
    }
    bool isCurrency = false;
    bool handlerAssigned = false;
    AnsiString format;
    GetEditFormatInfo(isCurrency, handlerAssigned, format, nullptr);
    AnsiString text;
    // The order matters: currency comes first, then the format, then the general form. With two
    // currency decimals, 12.5 is written with two places, as 12.50 in the locale's notation.
    if (isCurrency) {
        text = FloatToStrF(value, ffFixed, kNumericPrecision, FormatSettings().CurrencyDecimals);
    } else if (!format.empty()) {
        text = FormatFloat(format, value);
    } else {
        text = GeneralNumericText(value);
        if (UsesThousandSeparator(false))
            NormalizeNumericText(text);
    }
    displayValue = Variant(text);
}

void TcxCustomTextEditProperties::ValidateDisplayValue(Variant& displayValue, TCaption& errorText, bool& error,
                                                       TcxCustomEdit* edit)
{
    // Kept apart from error because the base call below works on error itself and could lose the
    // verdict.
    bool outOfBounds = false;
    if (IsEditValueNumeric() && IsValueBoundsDefined())
        ValidateValueBounds(displayValue, errorText, outOfBounds, edit);
    TcxCustomEditProperties::ValidateDisplayValue(displayValue, errorText, error, edit);
    // The base check starts from "no error" for the validate handlers; the bounds' verdict stands.
    error = error || outOfBounds;
}

void TcxCustomTextEditProperties::ValidateValueBounds(Variant& displayValue, TCaption& errorText, bool& error,
                                                      TcxCustomEdit* edit)
{
    Variant value = displayValue;
    if (edit != nullptr)
        edit->PrepareEditValue(displayValue, value, edit->InternalFocused());
    // Values that are neither numbers nor dates cannot be compared with the bounds and are left to
    // the base check.
    if (!IsVarNumeric(value) && !VarIsDate(value))
        return;
    const double number = value.AsDouble();
    // Each bound is tested only if defined, and the comparison is strict: with 1 to 10, the value
    // 10 passes and 10.5 is refused.
    const bool belowMinimum = IsValueBoundDefined(false) && number < GetMinValue();
    const bool aboveMaximum = IsValueBoundDefined(true) && number > GetMaxValue();
    if (belowMinimum || aboveMaximum) {
        error = true;
        errorText = GetValidateErrorText(1);
    }
}

// --- Accessors -----------------------------------------------------------------------------

TcxTextEditPropertiesValues* TcxCustomTextEditProperties::GetTextAssignedValues() const
{
    // The cast relies on GetAssignedValuesClass; a descendant that overrides it must return a
    // class derived from TcxTextEditPropertiesValues.
    return static_cast<TcxTextEditPropertiesValues*>(GetAssignedValues());
}

void TcxCustomTextEditProperties::SetEchoMode(TcxEditEchoMode value) { SetAndNotify(FEchoMode, value); }
void TcxCustomTextEditProperties::SetPasswordChar(char value) { SetAndNotify(FPasswordChar, value); }
void TcxCustomTextEditProperties::SetHideSelection(bool value) { SetAndNotify(FHideSelection, value); }
void TcxCustomTextEditProperties::SetImeMode(TImeMode value) { SetAndNotify(FImeMode, value); }
void TcxCustomTextEditProperties::SetImeName(const AnsiString& value) { SetAndNotify(FImeName, value); }
void TcxCustomTextEditProperties::SetIncrementalSearch(bool value) { SetAndNotify(FIncrementalSearch, value); }
void TcxCustomTextEditProperties::SetOEMConvert(bool value) { SetAndNotify(FOEMConvert, value); }
void TcxCustomTextEditProperties::SetImmediateUpdateText(bool value) { SetAndNotify(FImmediateUpdateText, value); }
void TcxCustomTextEditProperties::SetHideCursor(bool value) { SetAndNotify(FHideCursor, value); }

void TcxCustomTextEditProperties::SetUseDisplayFormatWhenEditing(bool value)
{
    SetAndNotify(FUseDisplayFormatWhenEditing, value);
}

void TcxCustomTextEditProperties::SetMRUMode(bool value)
{
    // Unlike the setters above, this one notifies even if the value is unchanged.
    FMRUMode = value;
    Changed();
}

TStrings* TcxCustomTextEditProperties::GetLookupItems() const
{
    // The list stays owned by the properties; callers must not free it.
    return FLookupItems.get();
}

void TcxCustomTextEditProperties::SetLookupItems(TStrings* value)
{
    // Copies the strings into the existing list, so the caller keeps its own list and pointers
    // from GetLookupItems stay valid.
    FLookupItems->SetStrings(*value);
}

bool TcxCustomTextEditProperties::GetLookupItemsSorted() const
{
    return FLookupItems->Sorted();
}

void TcxCustomTextEditProperties::SetLookupItemsSorted(bool value)
{
    FLookupItems->SetSorted(value);
}

void TcxCustomTextEditProperties::LookupItemsChanged(TObject*)
{
    Changed();
}

Integer TcxCustomTextEditProperties::GetMaxLength()
{
    return GetTextAssignedValues()->GetMaxLength() ? FMaxLength : GetDefaultMaxLength();
}

void TcxCustomTextEditProperties::SetMaxLength(Integer value)
{
    // Negative lengths are stored as 0, so -5 and 0 mean the same.
    value = std::max<Integer>(value, 0);
    TcxTextEditPropertiesValues* values = GetTextAssignedValues();
    // An equal value is skipped only if it was assigned before. Setting 0 for the first time still
    // counts, because it replaces the provider's default.
    if (values->GetMaxLength() && FMaxLength == value)
        return;
    // Stored before either notification, so MaxLengthChanged finds the new length. Only one of the
    // two branches may announce it, or it would be told twice.
    FMaxLength = value;
    if (values->GetMaxLength())
        MaxLengthChanged();
    else
        values->SetMaxLength(true);  // tells MaxLengthChanged itself
}

AnsiString TcxCustomTextEditProperties::GetDisplayFormat()
{
    // The flag decides, not the text: an assigned empty format hides the one from the provider.
    if (GetTextAssignedValues()->GetDisplayFormat())
        return FDisplayFormat;
    IcxEditDefaultValuesProvider* provider = GetDefaultValuesProvider();
    if (provider != nullptr && !provider->ProvidedDisplayFormat().empty())
        return provider->ProvidedDisplayFormat();
    return GetDefaultDisplayFormat();
}

void TcxCustomTextEditProperties::SetDisplayFormat(const AnsiString& value)
{
    TcxTextEditPropertiesValues* values = GetTextAssignedValues();
    // Assigning an empty format for the first time passes this test and marks it as assigned.
    if (values->GetDisplayFormat() && FDisplayFormat == value)
        return;
    FDisplayFormat = value;
    // Setting the flag and calling Changed form one update, and the field already holds the new
    // format by then.
    WithinUpdate([this, values] {
        values->SetDisplayFormat(true);
        Changed();
    });
}

AnsiString TcxCustomTextEditProperties::GetEditFormat()
{
    bool isCurrency = false;
    bool handlerAssigned = false;
    AnsiString format;
    // The currency flag is dropped here; callers that need it must ask GetEditFormatInfo
    // themselves.
    GetEditFormatInfo(isCurrency, handlerAssigned, format, nullptr);
    return format;
}

void TcxCustomTextEditProperties::SetEditFormat(const AnsiString& value)
{
    TcxTextEditPropertiesValues* values = GetTextAssignedValues();
    if (values->GetEditFormat() && FEditFormat == value)
        return;
    FEditFormat = value;
    // Same order as for the display format: the field first, then the flag and the notification in
    // one update.
    WithinUpdate([this, values] {
        values->SetEditFormat(true);
        Changed();
    });
}

TcxTextEditViewStyle TcxCustomTextEditProperties::GetViewStyle() const
{
    switch (GetButtonsViewStyle()) {
    case 0:
        // The hidden cursor distinguishes two styles only for button style 0; the other button
        // styles decide the result alone.
        return FHideCursor ? vsHideCursor : vsNormal;
    case 1:
        return vsButtonsOnly;
    default:
        return vsButtonsAutoWidth;
    }
}

void TcxCustomTextEditProperties::SetViewStyle(TcxTextEditViewStyle value)
{
    if (value == GetViewStyle())
        return;
    WithinUpdate([this, value] {
        // Sets both stored settings that GetViewStyle reads back. vsButtonsOnly gives button style
        // 1 with the cursor hidden, vsHideCursor gives 0 with it hidden, and vsNormal gives 0 with
        // it shown.
        SetButtonsViewStyle(value == vsButtonsOnly ? 1 : value == vsButtonsAutoWidth ? 2 : 0);
        SetHideCursor(value != vsNormal);
    });
}
