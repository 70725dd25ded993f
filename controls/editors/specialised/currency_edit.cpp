/*
 * Runs a text editor over amounts: it filters keystrokes, turns the text into a number and holds
 * that number within bounds, while the number rules themselves sit in the active properties
 * object. KeyPress first rewrites the key and then hands it to the base class; IsValidChar judges
 * a character against the current text and selection. While the user types, the text is the source
 * of the amount; after validation the stored edit value is. The filter helper prepares the same
 * editor for filter values.
 */
#include "controls/editors/specialised/currency_edit.h"

#include "controls/editors/edit_kinds.h"
#include "controls/editors/edit_published.h"
#include "controls/editors/inner_text_edit.h"
#include "controls/editors/specialised/numeric_filter_operators.h"
#include "controls/editors/specialised/spin_edit.h"
#include "controls/editors/variant_routines.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/control_published.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/format_settings.h"

namespace
{
constexpr std::string_view kCurrencyEditKindText = "CurrencyEdit|Represents an editor enabling editing currency data";

TcxCustomEditKind CurrencyEditKind(TClass propertiesClass)
{
    return {propertiesClass, ClassOf<TcxCustomInnerTextEdit>(), nullptr, nullptr, nullptr,
            &CreateContainerViewInfoOf<TcxCustomTextEditViewInfo>};
}
} // namespace

// --- Control --------------------------------------------------------------------------------

TcxCustomCurrencyEdit::TcxCustomCurrencyEdit(TComponent* owner)
    : TcxCustomCurrencyEdit(owner, CurrencyEditKind(ClassOf<TcxCustomCurrencyEditProperties>()))
{
}

TcxCustomCurrencyEdit::TcxCustomCurrencyEdit(TComponent* owner, const TcxCustomEditKind& kind)
    : TcxCustomTextEdit(owner, kind)
{
    InitializeCurrencyEdit();
}

void TcxCustomCurrencyEdit::InitializeCurrencyEdit()
{
    // The text is an amount, not a caption.
    SetControlStyle(GetControlStyle() - TControlStyle{csSetCaption});
}

TcxCustomCurrencyEditProperties* TcxCustomCurrencyEdit::GetActiveCurrencyProperties()
{
    // The cast holds because the constructors here pass a currency properties class to
    // CurrencyEditKind; a derived control must do the same.
    return static_cast<TcxCustomCurrencyEditProperties*>(GetActiveProperties());
}

void TcxCustomCurrencyEdit::InternalGetEditingValue(Variant& value)
{
    // The text is read as it stands, before validation, so an amount half typed may come out as
    // Null or 0.
    PrepareEditValue(Variant(GetText()), value, true);
}

void TcxCustomCurrencyEdit::PrepareEditValue(const Variant& displayValue, Variant& editValue, bool)
{
    editValue = GetActiveCurrencyProperties()->TextToEditValue(VarToStr(displayValue));
}

bool TcxCustomCurrencyEdit::IsValidChar(char key)
{
    TcxCustomCurrencyEditProperties* properties = GetActiveCurrencyProperties();
    const AnsiString text = GetText();
    // With two decimal places and an edit format that shows "1.234", the text already fails the
    // check, and typing at its end would be refused. Such a text is held to the character set
    // alone; one that passes is judged strictly below.
    if (properties->IsEditTextFormatted(this) && !CheckDecimalPlaces(properties->GetDecimalPlaces(), text)) {
        // A text an edit format laid out beyond the limit can still be typed into.
        return properties->IsCandidateChar(key);
    }
    return properties->IsValidChar(text, GetSelStart(), GetSelLength(), key);
}

void TcxCustomCurrencyEdit::KeyPress(char& key)
{
    const TFormatSettings& locale = FormatSettings();
    // Where "," is the decimal separator and "." groups thousands, "." stays as typed while the
    // thousand separator is in use and becomes "," when it is not. The rewrite comes before the
    // base call so that the base class sees the locale's own separator.
    const bool thousandKey = GetActiveCurrencyProperties()->GetUseThousandSeparator() && key == locale.ThousandSeparator;
    if (!thousandKey && (key == ',' || key == '.'))
        key = locale.DecimalSeparator;
    TcxCustomTextEdit::KeyPress(key);
}

void TcxCustomCurrencyEdit::PropertiesChanged(TObject* sender)
{
    // A focused editor keeps its text, since laying it out again would overwrite what is being
    // typed.
    if (!IsEditDestroying() && !InternalFocused())
        SynchronizeDisplayValue();
    TcxCustomTextEdit::PropertiesChanged(sender);
}

void TcxCustomCurrencyEdit::PasteFromClipboard()
{
    if (CanModify())
        TcxCustomTextEdit::PasteFromClipboard();
}

double TcxCustomCurrencyEdit::GetValue()
{
    // All three conditions must hold for the text to count. Typed text "12.5" reads 12.5 before it
    // is stored; a blank one gives Null in a nullable editor, which is not numeric and so reads 0.
    if (InternalFocused() && GetModifiedAfterEnter() && !IsValidated()) {
        Variant editing;
        InternalGetEditingValue(editing);
        return IsVarNumeric(editing) ? editing.AsDouble() : 0;
    }
    return TcxCustomCurrencyEditProperties::EditValueToNumber(GetEditValue());
}

void TcxCustomCurrencyEdit::SetValue(double value)
{
    // Clamping comes before the store, so a value set from code lands on the nearest bound instead
    // of failing: with bounds 10 to 100, 250 is stored as 100.
    InternalSetEditValueChecked(Variant(GetActiveCurrencyProperties()->ClampToBounds(value)));
}

void TcxCustomCurrencyEdit::InternalCheckEditorValueBounds()
{
    // The user-edit mark is raised for the time of the correction if the user changed the text,
    // and lowered at the end in either case. The value is read once, before SetValue can replace
    // the text it may come from.
    SetUserEdit(GetModifiedAfterEnter());
    TcxCustomCurrencyEditProperties* properties = GetActiveCurrencyProperties();
    const double value = GetValue();
    if (properties->IsValueBoundDefined(false) && value < properties->GetMinValue())
        SetValue(properties->GetMinValue());
    else if (properties->IsValueBoundDefined(true) && value > properties->GetMaxValue())
        SetValue(properties->GetMaxValue());
    SetUserEdit(false);
}

template <>
void ClassDescription<TcxCustomCurrencyEdit>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TcxCustomCurrencyEdit)

TcxCurrencyEdit::TcxCurrencyEdit(TComponent* owner)
    : TcxCustomCurrencyEdit(owner, CurrencyEditKind(ClassOf<TcxCurrencyEditProperties>()))
{
}

TcxCurrencyEditProperties* TcxCurrencyEdit::GetProperties() const
{
    return static_cast<TcxCurrencyEditProperties*>(TcxCustomEdit::GetProperties());
}

TcxCurrencyEditProperties* TcxCurrencyEdit::GetActiveProperties()
{
    return static_cast<TcxCurrencyEditProperties*>(TcxCustomEdit::GetActiveProperties());
}

void TcxCurrencyEdit::SetProperties(TcxCurrencyEditProperties* value)
{
    // Copies the settings into the control's own properties object; value stays the caller's.
    GetProperties()->Assign(value);
}

template <>
void ClassDescription<TcxCurrencyEdit>::Describe(TClassTables& t)
{
    t.Property("Properties", &TcxCurrencyEdit::GetProperties, &TcxCurrencyEdit::SetProperties);
    PublishControlProperties(
        t,
        "Anchors BiDiMode Constraints DragCursor DragKind DragMode ParentBiDiMode "
        "ParentShowHint PopupMenu ShowHint TabStop Visible OnClick OnContextPopup OnDblClick "
        "OnEndDock OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnStartDock",
        {{"TabStop", true}});
    PublishEditControlProperties(t, "ImeMode ImeName ParentColor ParentFont OnEditing");
    // The edit value holds the same and is what is written.
    PublishThrough<TcxCurrencyEdit, double>(
        t, "Value", [](TcxCurrencyEdit& e) { return e.GetValue(); },
        [](TcxCurrencyEdit& e, double v) { e.SetValue(v); })
        .Stored(false);
}
IMPLEMENT_CLASS(TcxCurrencyEdit)

// --- Filter helper --------------------------------------------------------------------------

TClass TcxFilterCurrencyEditHelper::GetFilterEditClass() const
{
    return ClassOf<TcxCurrencyEdit>();
}

void TcxFilterCurrencyEditHelper::InitializeProperties(TcxCustomEditProperties* properties,
                                                       TcxCustomEditProperties* sourceProperties,
                                                       bool keepButtons) const
{
    TcxFilterTextEditHelper::InitializeProperties(properties, sourceProperties, keepButtons);
    auto* currency = dynamic_cast<TcxCustomCurrencyEditProperties*>(properties);
    if (currency == nullptr)
        return;
    // Equal bounds mean none: a filter value may be any amount.
    currency->SetMinValue(0);
    currency->SetMaxValue(0);
    // Nullable with an empty null text lets a cleared filter field read as Null and show blank,
    // whatever the source properties say.
    currency->SetNullable(true);
    currency->SetNullString(AnsiString());
}

TcxFilterOperators TcxFilterCurrencyEditHelper::GetSupportedFilterOperators(TcxCustomEditProperties*,
                                                                            const TcxValueType*, bool extendedSet) const
{
    return NumericFilterOperators(extendedSet);
}

template <>
void ClassDescription<TcxFilterCurrencyEditHelper>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TcxFilterCurrencyEditHelper)

void InitializeCurrencyEditUnit()
{
    GetEditorKindRegistry().Register(ClassOf<TcxCurrencyEditProperties>(), AnsiString(kCurrencyEditKindText));
    GetFilterEditsController().AddPair(ClassOf<TcxCurrencyEditProperties>(), ClassOf<TcxFilterCurrencyEditHelper>());
    RegisterClasses({ClassOf<TcxCurrencyEdit>()});
}

void FinalizeCurrencyEditUnit()
{
    GetFilterEditsController().RemovePair(ClassOf<TcxCurrencyEditProperties>(), ClassOf<TcxFilterCurrencyEditHelper>());
    GetEditorKindRegistry().Unregister(ClassOf<TcxCurrencyEditProperties>());
}
