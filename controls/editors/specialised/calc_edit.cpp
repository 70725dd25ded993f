// The calc edit: a numeric field with a drop-down calculator that writes the field's text.
#include "controls/editors/specialised/calc_edit.h"

#include "controls/editors/edit_default_values.h"
#include "controls/editors/edit_kinds.h"
#include "controls/editors/edit_popup_window.h"
#include "controls/editors/edit_published.h"
#include "controls/editors/specialised/numeric_filter_operators.h"
#include "controls/editors/specialised/spin_edit.h"
#include "controls/editors/text_edit_routines.h"
#include "controls/editors/variant_routines.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/control_published.h"
#include "platform/forms/shortcuts.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/string_routines.h"
#include "platform/rtl/variant.h"
#include "platform/user/sounds.h"
#include "platform/user/virtual_keys.h"

#include <cmath>

namespace {

// Connects a text field that holds a number with a drop-down calculator that edits the same text.
// The settings class does the converting: TextToValue and ValueToText turn text into a double and
// back, and the editor uses them for its value and its display. The calculator keeps a pointer to
// the editor, reads the field's text through it, writes to the inner edit and asks for closing
// through a callback. The text is remembered as the popup opens, so that cancelling or closing on
// an error can restore it. Changed settings are passed on to the calculator in PropertiesChanged.
constexpr std::string_view kCalcEditKindText = "CalcEdit|Represents an edit control with a dropdown calculator window";

} // namespace

// Works on a number already written out: the exponent is taken off first, so that its own zeros
// survive, and put back at the end. With a point as separator, "1.2500E+003" becomes "1.25E+003"
// and "2.000E+003" becomes "2E+003".
AnsiString TrimMantissaZeros(const AnsiString& text, char decimalSeparator)
{
    AnsiString mantissa = text;
    const AnsiString exponent = ExtractExponent(mantissa);
    // Without a separator the trailing zeros are significant: "1500" must not shrink to "15".
    if (mantissa.find(decimalSeparator) != AnsiString::npos) {
        while (!mantissa.empty() && mantissa.back() == '0')
            mantissa.pop_back();
        // When the whole fraction was zeros the separator is left at the end and goes too:
        // "100.00" becomes "100." and then "100". The loop above stops at the separator, so the
        // zeros of the integer part stay.
        if (!mantissa.empty() && mantissa.back() == decimalSeparator)
            mantissa.pop_back();
    }
    return mantissa + exponent;
}

namespace {
// The text reads as a number a double holds: the value is kept as one, so "1E600", which the
// wider reading type takes, would become infinity.
bool ReadsAsDouble(const AnsiString& text)
{
    Extended value = 0;
    if (!TryStrToFloat(text, value))
        return false;
    const long double magnitude = std::fabs(value);
    // Zero lies below the lower bound and so is accepted on its own. The upper bound is a little
    // under the largest double, about 1.797E+308, so 1.75E+308 is refused as well.
    return magnitude == 0 || (magnitude >= 5.0E-324L && magnitude <= 1.7E+308L);
}
} // namespace

// Takes its own copy of the text, so the caller's keeps its thousand separators. IsValidChar uses
// it to judge the text as it would be after a key press.
bool IsTypedNumber(AnsiString text)
{
    RemoveThousandSeparators(text);
    return ReadsAsDouble(text);
}

// --- Settings -----------------------------------------------------------------------------------

void TcxCalcEditPropertiesValues::Assign(TPersistent* source)
{
    if (auto* other = dynamic_cast<TcxCalcEditPropertiesValues*>(source)) {
        BeginUpdate();
        TcxTextEditPropertiesValues::Assign(source);
        // This Precision is a flag telling whether a precision was set; the number of digits is
        // kept in the properties.
        SetPrecision(other->FPrecision);
        EndUpdate();
        return;
    }
    TcxTextEditPropertiesValues::Assign(source);
}

void TcxCalcEditPropertiesValues::RestoreDefaults()
{
    BeginUpdate();
    TcxTextEditPropertiesValues::RestoreDefaults();
    // With the flag down, GetPrecision ignores the stored digits and takes the provider's value or
    // 15.
    SetPrecision(false);
    EndUpdate();
}

template <> void ClassDescription<TcxCalcEditPropertiesValues>::Describe(TClassTables& t)
{
    using V = TcxCalcEditPropertiesValues;
    t.Property("Precision", &V::GetPrecision, &V::SetPrecision).Default(false);
}
IMPLEMENT_CLASS(TcxCalcEditPropertiesValues)

template <> void ClassDescription<TcxCustomCalcEditProperties>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomCalcEditProperties)

template <> void ClassDescription<TcxCalcEditProperties>::Describe(TClassTables& t)
{
    using P = TcxCustomCalcEditProperties;
    t.Property("BeepOnError", &P::GetBeepOnError, &P::SetBeepOnError).Default(true);
    // Written only when set explicitly. There is no fixed default to compare with, since an unset
    // precision can come from the default values provider.
    t.Property("Precision", &P::GetPrecision, &P::SetPrecision).Stored(&P::IsPrecisionAssigned);
    t.Property("QuickClose", &P::GetQuickClose, &P::SetQuickClose).Default(false);
    t.Property("ScientificFormat", &P::GetScientificFormat, &P::SetScientificFormat).Default(false);
    t.Property("UseThousandSeparator", &P::GetUseThousandSeparator, &P::SetUseThousandSeparator).Default(false);
    PublishEditProperties(
        t,
        "AssignedValues Alignment AutoSelect ButtonGlyph ClearKey DisplayFormat ImeMode ImeName "
        "UseLeftAlignmentOnEditing ValidateOnEnter OnChange OnCloseUp OnEditValueChanged "
        "OnInitPopup OnPopup OnValidate",
        {{"ValidateOnEnter", true}});
}
IMPLEMENT_CLASS(TcxCalcEditProperties)

TcxCustomCalcEditProperties::TcxCustomCalcEditProperties(TPersistent* owner) : TcxCustomPopupEditProperties(owner)
{
    SetPopupSizeable(false);
    SetImmediateDropDown(false);
}

void TcxCustomCalcEditProperties::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxCustomCalcEditProperties*>(source);
    // A source of another kind has none of the calculator settings, so only the inherited part is
    // copied.
    if (other == nullptr) {
        TcxCustomPopupEditProperties::Assign(source);
        return;
    }
    BeginUpdate();
    TcxCustomPopupEditProperties::Assign(source);
    SetBeepOnError(other->FBeepOnError);
    // Lowering the flag first lets an unset precision be copied too. If this object had 4 set and
    // the source has none, the 4 is no longer used and GetPrecision returns to the provider's
    // value or 15.
    CalcAssignedValues()->SetPrecision(false);
    if (other->IsPrecisionAssigned())
        SetPrecision(other->FPrecision);
    SetQuickClose(other->FQuickClose);
    SetScientificFormat(other->FScientificFormat);
    SetUseThousandSeparator(other->FUseThousandSeparator);
    EndUpdate();
}

TClass TcxCustomCalcEditProperties::GetEditControlClass() const
{
    return ClassOf<TcxCalcEdit>();
}

TClass TcxCustomCalcEditProperties::GetAssignedValuesClass() const
{
    return ClassOf<TcxCalcEditPropertiesValues>();
}

TcxCalcEditPropertiesValues* TcxCustomCalcEditProperties::CalcAssignedValues() const
{
    // The cast relies on GetAssignedValuesClass naming this class; a descendant that overrides it
    // must return a class derived from this one.
    return static_cast<TcxCalcEditPropertiesValues*>(GetAssignedValues());
}

bool TcxCustomCalcEditProperties::IsPrecisionAssigned() const
{
    return CalcAssignedValues()->GetPrecision();
}

// The precision set here wins, then that of the default values provider, then 15.
Byte TcxCustomCalcEditProperties::GetPrecision() const
{
    int precision = 15;
    if (IsPrecisionAssigned())
        precision = FPrecision;
    else if (IcxEditDefaultValuesProvider* provider = GetDefaultValuesProvider())
        precision = provider->ProvidedPrecision();
    // The setter stores the number as given and the range is applied on reading: 200 set reads as
    // 15. Zero passes through, and ValueToText takes it as 15.
    return Byte(std::clamp(precision, 0, 15));
}

void TcxCustomCalcEditProperties::SetPrecision(Byte value)
{
    // An equal number alone is not enough to return: while the flag is down, setting the number
    // already stored must still mark it as assigned.
    if (IsPrecisionAssigned() && FPrecision == value)
        return;
    FPrecision = value;
    CalcAssignedValues()->SetPrecision(true);
    Changed();
}

void TcxCustomCalcEditProperties::SetBeepOnError(bool value)
{
    if (FBeepOnError != value) {
        FBeepOnError = value;
        Changed();
    }
}

void TcxCustomCalcEditProperties::SetQuickClose(bool value)
{
    if (FQuickClose != value) {
        FQuickClose = value;
        Changed();
    }
}

void TcxCustomCalcEditProperties::SetScientificFormat(bool value)
{
    if (FScientificFormat != value) {
        FScientificFormat = value;
        Changed();
    }
}

void TcxCustomCalcEditProperties::SetUseThousandSeparator(bool value)
{
    if (FUseThousandSeparator != value) {
        FUseThousandSeparator = value;
        Changed();
    }
}

// Blank text and text that does not read as a double both give Null, so callers can tell "no
// number" from zero.
Variant TcxCustomCalcEditProperties::TextToValue(AnsiString text) const
{
    // Separators are removed under the same condition on which ValueToText puts them in. In
    // scientific format, or with the option off, the text goes to the reader unchanged.
    if (!FScientificFormat && FUseThousandSeparator)
        RemoveThousandSeparators(text);
    text = Trim(text);
    if (text.empty() || !ReadsAsDouble(text))
        return Null();
    Extended value = 0;
    // The result needs no check, because ReadsAsDouble has just read the same text.
    TryStrToFloat(text, value);
    return Variant(double(value));
}

// Scientific format takes precedence over thousand separators, as in TextToValue, so what is
// written here can be read back under the same settings.
AnsiString TcxCustomCalcEditProperties::ValueToText(long double value) const
{
    const int precision = GetPrecision() == 0 ? 15 : GetPrecision();
    AnsiString text = FloatToStrF(value, FScientificFormat ? ffExponent : ffGeneral, precision, 0);
    // The exponent format pads the mantissa to the full precision; 1.5 at 15 digits would
    // otherwise show a long row of zeros.
    if (FScientificFormat)
        text = TrimMantissaZeros(text, FormatSettings().DecimalSeparator);
    else if (FUseThousandSeparator)
        NormalizeNumericText(text);
    return text;
}

bool TcxCustomCalcEditProperties::IsEditValueValid(const Variant& editValue, bool)
{
    // Null counts as valid because it is the empty field. Strings must be empty or read as a
    // double, and thousand separators are not removed for this test. Other kinds of variant are
    // refused.
    if (VarIsNull(editValue) || VarIsNumeric(editValue))
        return true;
    if (VarIsStr(editValue)) {
        const AnsiString text = VarToStr(editValue);
        return text.empty() || ReadsAsDouble(text);
    }
    return false;
}

void TcxCustomCalcEditProperties::PrepareDisplayValue(const Variant& editValue, Variant& displayValue, bool isFocused)
{
    // An empty value shows as empty text, not as 0.
    if (VarIsNull(editValue) || (VarIsStr(editValue) && VarToStr(editValue).empty())) {
        displayValue = Variant(AnsiString());
        return;
    }
    long double value = 0;
    if (VarIsNumeric(editValue)) {
        value = editValue.AsDouble();
    } else {
        const Variant read = TextToValue(VarToStr(editValue));
        // Text that is not a number is displayed as zero; the edit value itself is left alone.
        value = VarIsNull(read) ? 0 : read.AsDouble();
    }
    const AnsiString format = const_cast<TcxCustomCalcEditProperties*>(this)->GetDisplayFormat();
    // While focused, the field shows the plain number so that it can be edited and read back; a
    // display format may add characters TextToValue does not read.
    if (isFocused || format.empty())
        displayValue = Variant(ValueToText(value));
    else
        displayValue = Variant(FormatFloat(format, value));
}

// --- The drop-down calculator -------------------------------------------------------------------

template <> void ClassDescription<TcxPopupCalculator>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxPopupCalculator)

TcxPopupCalculator::TcxPopupCalculator(TComponent* owner) : TcxCustomCalculator(owner)
{
    SetIsPopup(true);
}

// The calculator's display is the field's own text, so what is typed in the field and what is
// calculated cannot drift apart.
AnsiString TcxPopupCalculator::GetDisplayText()
{
    return Edit != nullptr ? Edit->GetText() : AnsiString();
}

void TcxPopupCalculator::SetDisplayText(const AnsiString& text)
{
    // The text is dropped when the editor does not enter editing, so the calculator cannot change
    // a field that refuses it.
    if (Edit == nullptr || !Edit->DoEditing())
        return;
    // The text goes to the inner edit unconverted. Unfinished input and the calculator's error
    // text can therefore stand in the field while the popup is open.
    Edit->GetInnerEdit()->SetEditValue(Variant(text));
    Edit->SetModifiedAfterEnter(true);
}

void TcxPopupCalculator::KeyDown(Word& key, TShiftState shift)
{
    // The key is passed to the base by reference and may be changed there, so the decisions below
    // use this copy.
    const Word pressed = key;
    TcxCustomCalculator::KeyDown(key, shift);
    // The mask drops mouse button states, which would spoil the exact comparisons below.
    const TShiftState modifiers = shift * TShiftState{ssShift, ssCtrl, ssAlt};
    if (pressed == VK_RETURN)
        RequestClose(crEnter);
    else if (pressed == VK_ESCAPE)
        RequestClose(crCancel);
    else if (((pressed == VK_UP || pressed == VK_DOWN) && modifiers == TShiftState{ssAlt}) ||
             (pressed == VK_F4 && !shift.Contains(ssAlt)))
        RequestClose(crClose);
    else if (pressed == VK_INSERT && modifiers == TShiftState{ssShift})
        PasteFromClipboard();
    else if (pressed == VK_INSERT && modifiers == TShiftState{ssCtrl})
        CopyToClipboard();
}

void TcxPopupCalculator::KeyPress(char& key)
{
    const char pressed = key;
    TcxCustomCalculator::KeyPress(key);
    // The base handles "=" first, so the popup closes after the calculator has dealt with the key.
    // Enter as the reason keeps the text.
    if (pressed == '=' && Edit != nullptr && Edit->GetActiveCalcProperties()->GetQuickClose())
        RequestClose(crEnter);
}

// --- The editor ---------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomCalcEdit>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomCalcEdit)

template <> void ClassDescription<TcxCalcEdit>::Describe(TClassTables& t)
{
    t.Property("Properties", &TcxCalcEdit::GetProperties, &TcxCalcEdit::SetProperties);
    PublishControlProperties(
        t,
        "Anchors BiDiMode Constraints DragCursor DragKind DragMode ParentBiDiMode "
        "ParentShowHint PopupMenu ShowHint TabStop Visible OnClick OnContextPopup OnDblClick "
        "OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp "
        "OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag",
        {{"TabStop", true}});
    PublishEditControlProperties(t, "ImeMode ImeName ParentColor ParentFont OnEditing");
    // The edit value holds the same and is what is written.
    PublishThrough<TcxCalcEdit, long double>(
        t, "Value", [](TcxCalcEdit& e) { return e.GetValue(); },
        [](TcxCalcEdit& e, long double v) { e.SetValue(v); })
        .Stored(false);
}
IMPLEMENT_CLASS(TcxCalcEdit)

TcxCustomCalcEdit::TcxCustomCalcEdit(TComponent* owner)
    : TcxCustomCalcEdit(owner, ClassOf<TcxCustomCalcEditProperties>())
{
}

// The properties class must descend from TcxCustomCalcEditProperties, because the accessors below
// cast without checking.
TcxCustomCalcEdit::TcxCustomCalcEdit(TComponent* owner, TClass propertiesClass)
    : TcxCustomPopupEdit(owner, DropDownEditKind(propertiesClass))
{
    FCalculator = new TcxPopupCalculator(this);
    FCalculator->Edit = this;
    FCalculator->SetScaleFont(false);
    // Capturing the editor is sound because its destructor deletes the calculator, so the callback
    // does not outlive it.
    FCalculator->OnCloseRequest = [this](TObject*, Byte reason) { ClosePopupWithReason(reason); };
    AttachCalculator();
    SetValue(0);
}

TcxCustomCalcEdit::~TcxCustomCalcEdit()
{
    delete FCalculator;
    FCalculator = nullptr;
}

TcxCustomCalcEditProperties* TcxCustomCalcEdit::GetCalcProperties() const
{
    return static_cast<TcxCustomCalcEditProperties*>(TcxCustomEdit::GetProperties());
}

TcxCustomCalcEditProperties* TcxCustomCalcEdit::GetActiveCalcProperties()
{
    return static_cast<TcxCustomCalcEditProperties*>(TcxCustomEdit::GetActiveProperties());
}

void TcxCustomCalcEdit::AttachCalculator()
{
    // The comparison lets this be called repeatedly, on construction, on opening and on each
    // change of settings, without setting the same control again.
    if (FCalculator != nullptr && GetCalcProperties()->GetPopupControl() != FCalculator)
        GetCalcProperties()->SetPopupControl(FCalculator);
}

// Empty and unreadable values both come back as 0. A caller that must tell an empty field from a
// zero has to look at the edit value.
long double TcxCustomCalcEdit::GetValue()
{
    const Variant value = GetEditValue();
    if (VarIsNull(value) || (VarIsStr(value) && VarToStr(value).empty()))
        return 0;
    if (VarIsNumeric(value))
        return value.AsDouble();
    const Variant read = GetActiveCalcProperties()->TextToValue(VarToStr(value));
    return VarIsNull(read) ? 0 : read.AsDouble();
}

void TcxCustomCalcEdit::SetValue(long double value)
{
    SetEditValue(Variant(double(value)));
}

bool TcxCustomCalcEdit::CanDropDown()
{
    // The calculator writes to the field, so a read-only field does not open it.
    return !GetActiveProperties()->GetReadOnly() && TcxCustomPopupEdit::CanDropDown();
}

void TcxCustomCalcEdit::DoInitPopup()
{
    TcxCustomPopupEdit::DoInitPopup();
    AttachCalculator();
    // Taken anew at each opening, and as text, so that cancelling restores exactly what the field
    // showed. With "12" at opening and "36" calculated, Escape brings back "12" while Enter keeps
    // "36".
    FTextAtOpen = GetText();
}

void TcxCustomCalcEdit::CreatePopupWindow()
{
    TcxCustomPopupEdit::CreatePopupWindow();
    // The calculator works inside the application's own message loop.
    GetPopupWindow()->SetModalMode(false);
}

void TcxCustomCalcEdit::SetupPopupWindow()
{
    TcxCustomPopupEdit::SetupPopupWindow();
    FCalculator->GetFont()->Assign(GetFont());
    FCalculator->SetBounds(0, 0, FCalculator->GetWidth(), FCalculator->GetHeight());
}

void TcxCustomCalcEdit::PopupWindowShowed(TObject* sender)
{
    TcxCustomPopupEdit::PopupWindowShowed(sender);
    FCalculator->ReleaseKeyboardButton();
}

void TcxCustomCalcEdit::PopupWindowClosed(TObject* sender)
{
    // Cancelling, or closing on the calculator's error, brings back the number the field had.
    if (GetCloseReason() == crCancel || GetText() == kCalcError) {
        GetInnerEdit()->SetEditValue(Variant(FTextAtOpen));
        FCalculator->CancelError();
    }
    // Comes after the text is restored, so the selection or the caret fits the final text.
    if (GetActiveProperties()->GetAutoSelect())
        SelectAll();
    else
        SetSelStart(Integer(GetText().size()));
    TcxCustomPopupEdit::PopupWindowClosed(sender);
}

void TcxCustomCalcEdit::PropertiesChanged(TObject* sender)
{
    TcxCustomPopupEdit::PropertiesChanged(sender);
    if (FCalculator == nullptr)
        return;
    FCalculator->SetBeepOnError(GetActiveCalcProperties()->GetBeepOnError());
    // Passes on the effective precision, already limited to 0 to 15, rather than the stored
    // number.
    FCalculator->SetPrecision(GetActiveCalcProperties()->GetPrecision());
    AttachCalculator();
}

void TcxCustomCalcEdit::PrepareEditValue(const Variant& displayValue, Variant& editValue, bool)
{
    // Text that is no number, such as a lone minus, becomes Null.
    editValue = GetActiveCalcProperties()->TextToValue(VarToStr(displayValue));
}

void TcxCustomCalcEdit::InternalGetEditingValue(Variant& value)
{
    value = GetActiveCalcProperties()->TextToValue(GetText());
}

bool TcxCustomCalcEdit::IsValidChar(char key)
{
    // Control characters, such as Backspace, do not add to the number and are left to the base.
    if (Byte(key) < 32)
        return TcxCustomPopupEdit::IsValidChar(key);
    const char separator = FormatSettings().DecimalSeparator;
    if (!((key >= '0' && key <= '9') || key == '+' || key == '-' || key == separator || key == 'e' || key == 'E'))
        return false;
    // The key is tried on a copy of the text: the selection is removed, the key inserted at its
    // start and the result tested as a number. In "125" with the "2" selected, a point gives "1.5"
    // and is accepted.
    AnsiString text = GetText();
    const Integer start = GetSelStart();
    text.erase(std::size_t(start), std::size_t(GetSelLength()));
    // A minus alone is not yet a number, so it needs its own rule. It also applies when all the
    // text is selected and about to be replaced.
    if (key == '-' && Trim(text).empty())
        return true;
    text.insert(std::size_t(start), 1, key);
    return IsTypedNumber(text);
}

void TcxCustomCalcEdit::KeyPress(char& key)
{
    // Both keys give the decimal separator whatever the regional settings, so a thousand separator
    // cannot be typed. This must come before the check, which knows only the configured separator.
    if (key == '.' || key == ',')
        key = FormatSettings().DecimalSeparator;
    if (Byte(key) >= 32 && !IsValidChar(key)) {
        if (GetActiveCalcProperties()->GetBeepOnError())
            MessageBeep(0);
        // A zero key marks the character as consumed, and the base does not see it.
        key = 0;
        return;
    }
    TcxCustomPopupEdit::KeyPress(key);
}

TcxCalcEdit::TcxCalcEdit(TComponent* owner) : TcxCustomCalcEdit(owner, ClassOf<TcxCalcEditProperties>()) {}

TcxCalcEditProperties* TcxCalcEdit::GetProperties() const
{
    return static_cast<TcxCalcEditProperties*>(TcxCustomEdit::GetProperties());
}

TcxCalcEditProperties* TcxCalcEdit::GetActiveProperties()
{
    return static_cast<TcxCalcEditProperties*>(TcxCustomEdit::GetActiveProperties());
}

void TcxCalcEdit::SetProperties(TcxCalcEditProperties* value)
{
    // Copies the settings into the editor's own object; the one passed in is not kept.
    GetProperties()->Assign(value);
}

template <> void ClassDescription<TcxFilterCalcEditHelper>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxFilterCalcEditHelper)

TClass TcxFilterCalcEditHelper::GetFilterEditClass() const
{
    return ClassOf<TcxCalcEdit>();
}

void TcxFilterCalcEditHelper::InitializeProperties(TcxCustomEditProperties* properties,
                                                   TcxCustomEditProperties* sourceProperties, bool keepButtons) const
{
    TcxFilterDropDownEditHelper::InitializeProperties(properties, sourceProperties, keepButtons);
    // In a filter, "=" closes the calculator and keeps the result, whatever the source properties
    // say. Properties of another kind are left as they are.
    if (auto* calc = dynamic_cast<TcxCustomCalcEditProperties*>(properties))
        calc->SetQuickClose(true);
}

TcxFilterOperators TcxFilterCalcEditHelper::GetSupportedFilterOperators(TcxCustomEditProperties*,
                                                                        const TcxValueType*, bool extendedSet) const
{
    return NumericFilterOperators(extendedSet);
}

void InitializeCalcEditUnit()
{
    GetEditorKindRegistry().Register(ClassOf<TcxCalcEditProperties>(), AnsiString(kCalcEditKindText));
    GetFilterEditsController().AddPair(ClassOf<TcxCalcEditProperties>(), ClassOf<TcxFilterCalcEditHelper>());
}

// Undoes the registration in reverse order, with the same class pair that was added.
void FinalizeCalcEditUnit()
{
    GetFilterEditsController().RemovePair(ClassOf<TcxCalcEditProperties>(), ClassOf<TcxFilterCalcEditHelper>());
    GetEditorKindRegistry().Unregister(ClassOf<TcxCalcEditProperties>());
}
