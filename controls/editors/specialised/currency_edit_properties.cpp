/*
 * Holds the number rules of the amount editor. Text becomes a number through
 * TryCurrencyTextToFloat, whether a key is judged, a text validated or a string value read, so
 * these paths agree on what a number is. PrepareDisplayValue goes the other way and picks a text
 * for null, unreadable and ordinary values. The decimal places live in two parts, a number here
 * and an assigned flag in the values object; while the flag is off, the locale's setting counts
 * and the number is ignored. Setters report through Changed, and Assign groups them into one
 * update.
 */
#include "controls/editors/specialised/currency_edit_properties.h"

#include "controls/editors/edit_published.h"
#include "controls/editors/format_controller.h"
#include "controls/editors/specialised/currency_edit.h"
#include "controls/editors/variant_routines.h"
#include "platform/rtl/exceptions.h"

#include "platform/classes/class_registry.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/format_settings.h"

#include <algorithm>
#include <cmath>

// --- Numbers --------------------------------------------------------------------------------

bool TryCurrencyTextToFloat(const AnsiString& text, double& number)
{
    AnsiString digits;
    const char separator = FormatSettings().ThousandSeparator;
    // Separators are dropped wherever they stand, so with "," as the separator both "1,234.5" and
    // "12,34.5" read 1234.5.
    for (char c : text)
        if (c != separator)
            digits += c;
    // A failed conversion leaves 0 behind, not the caller's old number.
    number = 0;
    if (digits.empty())
        return text.empty();  // separators alone are no number
    Extended parsed = 0;
    if (!TryStrToFloat(digits, parsed, FormatSettings()))
        return false;
    const double value = double(parsed);
    const double magnitude = std::fabs(value);
    // The test is negated so that NaN, which fails both comparisons, is refused along with
    // infinity. 0 is let through apart, as it lies below the smallest magnitude.
    if (value != 0 && !(magnitude >= 5.0e-324 && magnitude <= 1.7e308))
        return false;
    number = value;
    return true;
}

bool CheckDecimalPlaces(int decimalPlaces, const AnsiString& text)
{
    const auto separator = text.find(FormatSettings().DecimalSeparator);
    if (separator != AnsiString::npos) {
        // Upper-casing finds "e" and "E" alike and keeps the positions. In "1.25E3" the separator
        // is at 1 and the exponent at 4, so 4 - 1 - 1 = 2 digits count; in "1.25" the length 4
        // takes the exponent's place and gives 2 as well.
        const auto exponent = UpperCase(text).find('E');
        const std::size_t decimals = exponent != AnsiString::npos && separator < exponent
                                         ? exponent - separator - 1
                                         : text.size() - separator - 1;
        if (std::size_t(std::max(decimalPlaces, 0)) < decimals)
            return false;
    }
    double number = 0;
    return TryCurrencyTextToFloat(text, number);
}

// --- Assigned values ------------------------------------------------------------------------

void TcxCurrencyEditPropertiesValues::Assign(TPersistent* source)
{
    if (auto* other = dynamic_cast<TcxCurrencyEditPropertiesValues*>(source)) {
        BeginUpdate();
        TcxTextEditPropertiesValues::Assign(source);
        // Only the flag is copied here; the number itself travels with
        // TcxCustomCurrencyEditProperties::Assign.
        SetDecimalPlaces(other->FDecimalPlaces);
        EndUpdate();
        return;
    }
    TcxTextEditPropertiesValues::Assign(source);
}

void TcxCurrencyEditPropertiesValues::RestoreDefaults()
{
    BeginUpdate();
    TcxTextEditPropertiesValues::RestoreDefaults();
    SetDecimalPlaces(false);
    EndUpdate();
}

template <>
void ClassDescription<TcxCurrencyEditPropertiesValues>::Describe(TClassTables& t)
{
    using C = TcxCurrencyEditPropertiesValues;
    t.Property("DecimalPlaces", &C::GetDecimalPlaces, &C::SetDecimalPlaces).Default(false);
}
IMPLEMENT_CLASS(TcxCurrencyEditPropertiesValues)

// --- Properties -----------------------------------------------------------------------------

TcxCustomCurrencyEditProperties::TcxCustomCurrencyEditProperties(TPersistent* owner)
    : TcxCustomTextEditProperties(owner)
{
    SetValidateOnEnter(true);
}

TClass TcxCustomCurrencyEditProperties::GetAssignedValuesClass() const
{
    return ClassOf<TcxCurrencyEditPropertiesValues>();
}

void TcxCustomCurrencyEditProperties::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxCustomCurrencyEditProperties*>(source);
    if (other == nullptr) {
        TcxCustomTextEditProperties::Assign(source);
        return;
    }
    BeginUpdate();
    TcxCustomTextEditProperties::Assign(source);
    // The flag is cleared first so that a source without its own decimal places puts this object
    // back on the locale's. It also makes SetDecimalPlaces below take effect even when the number
    // is unchanged.
    static_cast<TcxCurrencyEditPropertiesValues*>(GetAssignedValues())->SetDecimalPlaces(false);
    if (other->IsDecimalPlacesStored())
        SetDecimalPlaces(other->FDecimalPlaces);
    SetNullable(other->FNullable);
    SetNullString(other->FNullString);
    SetUseThousandSeparator(other->FUseThousandSeparator);
    EndUpdate();
}

int TcxCustomCurrencyEditProperties::GetDecimalPlaces() const
{
    return IsDecimalPlacesStored() ? FDecimalPlaces : FormatSettings().CurrencyDecimals;
}

bool TcxCustomCurrencyEditProperties::IsDecimalPlacesStored() const
{
    return static_cast<TcxCurrencyEditPropertiesValues*>(GetAssignedValues())->GetDecimalPlaces();
}

void TcxCustomCurrencyEditProperties::SetDecimalPlaces(int value)
{
    // Assigning the number already in the field still counts while the flag is off: it pins the
    // value, so a later change of locale no longer matters.
    if (IsDecimalPlacesStored() && FDecimalPlaces == value)
        return;
    FDecimalPlaces = value;
    static_cast<TcxCurrencyEditPropertiesValues*>(GetAssignedValues())->SetDecimalPlaces(true);
    Changed();
}

void TcxCustomCurrencyEditProperties::SetNullable(bool value)
{
    if (FNullable == value)
        return;
    FNullable = value;
    Changed();
}

void TcxCustomCurrencyEditProperties::SetNullString(const AnsiString& value)
{
    if (FNullString == value)
        return;
    FNullString = value;
    Changed();
}

void TcxCustomCurrencyEditProperties::SetUseThousandSeparator(bool value)
{
    if (FUseThousandSeparator == value)
        return;
    FUseThousandSeparator = value;
    Changed();
}

Variant TcxCustomCurrencyEditProperties::TextToEditValue(const AnsiString& text) const
{
    double number = 0;
    // The null text is compared before parsing, so a null text such as "0" gives Null, not the
    // number 0. With Nullable off, the fallback is a Currency zero, while a parsed number is a
    // floating-point value.
    if (text.empty() || text == FNullString || !TryCurrencyTextToFloat(text, number))
        return FNullable ? Null() : Variant(Currency{});
    return Variant(number);
}

double TcxCustomCurrencyEditProperties::EditValueToNumber(const Variant& editValue)
{
    if (VarIsNull(editValue) || VarIsEmpty(editValue))
        return 0;
    if (VarIsStr(editValue)) {
        // The editor's own parser: a small amount such as 0.00004 is not taken for 0.
        double number = 0;
        return TryCurrencyTextToFloat(VarToStr(editValue), number) ? number : 0;
    }
    return editValue.AsDouble();
}

double TcxCustomCurrencyEditProperties::ClampToBounds(double value)
{
    // The argument names the bound asked about: false the lower, true the upper. With bounds 10
    // and 100, 5 gives 10, 250 gives 100 and 40 is returned as it is.
    if (IsValueBoundDefined(false) && GetMinValue() > value)
        return GetMinValue();
    if (IsValueBoundDefined(true) && value > GetMaxValue())
        return GetMaxValue();
    return value;
}

bool TcxCustomCurrencyEditProperties::IsCandidateChar(char ch) const
{
    const TFormatSettings& locale = FormatSettings();
    return (ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == 'e' || ch == 'E' ||
           ch == locale.DecimalSeparator || (FUseThousandSeparator && ch == locale.ThousandSeparator);
}

bool TcxCustomCurrencyEditProperties::IsValidChar(const AnsiString& text, int selStart, int selLength, char ch) const
{
    if (!IsCandidateChar(ch))
        return false;
    AnsiString wouldBe = text;
    // Erase and insert need a position inside the text, so a start beyond either end is moved to
    // that end.
    selStart = std::clamp(selStart, 0, int(wouldBe.size()));
    wouldBe.erase(std::size_t(selStart), std::size_t(std::max(selLength, 0)));
    // A lone "-" does not convert, so it is let through by itself, also when the whole text is
    // selected and replaced.
    if (ch == '-' && wouldBe.empty())
        return true;
    wouldBe.insert(std::size_t(selStart), 1, ch);
    // The whole resulting text is tested. With two decimal places, "5" typed at the end of "12.34"
    // makes "12.345" and is refused; typed over the selected "4" it makes "12.35" and is taken.
    return CheckDecimalPlaces(GetDecimalPlaces(), wouldBe);
}

TClass TcxCustomCurrencyEditProperties::GetEditControlClass() const
{
    return ClassOf<TcxCurrencyEdit>();
}

AnsiString TcxCustomCurrencyEditProperties::GetDefaultDisplayFormat()
{
    return GetFormatController()->CurrencyFormat();
}

void TcxCustomCurrencyEditProperties::PrepareDisplayValue(const Variant& editValue, Variant& displayValue,
                                                          bool isFocused)
{
    // A focused editor starts blank; an unfocused one shows the null text, or a formatted 0 when
    // null is not allowed.
    if (VarIsNullOrEmptyString(editValue)) {
        if (isFocused)
            displayValue = Variant(AnsiString());
        else if (FNullable)
            displayValue = Variant(FNullString);
        else
            TcxCustomTextEditProperties::PrepareDisplayValue(Variant(0.0), displayValue, false);
        return;
    }
    try {
        TcxCustomTextEditProperties::PrepareDisplayValue(editValue, displayValue, isFocused);
    } catch (const EConvertError&) {
        displayValue = isFocused ? Variant(AnsiString()) : editValue;
    } catch (const EVariantError&) {
        displayValue = isFocused ? Variant(AnsiString()) : editValue;
    }
}

void TcxCustomCurrencyEditProperties::ValidateDisplayValue(Variant& displayValue, TCaption& errorText, bool& error,
                                                           TcxCustomEdit* edit)
{
    double number = 0;
    // An empty text converts to 0 and is not rejected here. Bounds are looked at only for a text
    // that converts.
    bool rejected = !TryCurrencyTextToFloat(VarToStr(displayValue), number);
    if (!rejected && IsValueBoundsDefined())
        ValidateValueBounds(displayValue, errorText, rejected, edit);
    // The base check starts from "no error" for the validate handlers; this verdict stands.
    TcxCustomEditProperties::ValidateDisplayValue(displayValue, errorText, error, edit);
    error = error || rejected;
}

bool TcxCustomCurrencyEditProperties::IsEditTextFormatted(TcxCustomEdit* edit)
{
    bool isCurrency = false;
    bool getTextHandler = false;
    AnsiString format;
    GetEditFormatInfo(isCurrency, getTextHandler, format, edit);
    return !format.empty() || getTextHandler;
}

bool TcxCustomCurrencyEditProperties::IsDisplayValueValid(Variant& value, bool focused)
{
    // Text laid out by a format, such as one with a currency sign, need not parse, so the check
    // applies just to plain text in a focused editor.
    if (!focused || IsEditTextFormatted(nullptr))
        return true;
    double number = 0;
    return TryCurrencyTextToFloat(VarToStr(value), number);
}

template <>
void ClassDescription<TcxCustomCurrencyEditProperties>::Describe(TClassTables& t)
{
    using C = TcxCustomCurrencyEditProperties;
    // DecimalPlaces is written only when assigned, so that an untouched editor follows the locale
    // of the machine it runs on.
    t.Property("DecimalPlaces", &C::GetDecimalPlaces, &C::SetDecimalPlaces).Stored(&C::IsDecimalPlacesStored);
    t.Property("MaxValue", &C::GetOwnMaxValue, &C::SetMaxValue).Stored(&C::IsMaxValueStored);
    t.Property("MinValue", &C::GetOwnMinValue, &C::SetMinValue).Stored(&C::IsMinValueStored);
    t.Property("Nullable", &C::GetNullable, &C::SetNullable).Default(true);
    t.Property("NullString", &C::GetNullString, &C::SetNullString);
    t.Property("UseThousandSeparator", &C::GetUseThousandSeparator, &C::SetUseThousandSeparator).Default(false);
}
IMPLEMENT_CLASS(TcxCustomCurrencyEditProperties)

template <> void ClassDescription<TcxCurrencyEditProperties>::Describe(TClassTables& t)
{
    PublishEditProperties(t,
                          "Alignment AssignedValues AutoSelect ClearKey DisplayFormat EchoMode EditFormat "
                          "HideSelection ImeMode ImeName MaxLength PasswordChar UseDisplayFormatWhenEditing "
                          "UseLeftAlignmentOnEditing ValidateOnEnter OnChange OnEditValueChanged OnValidate",
                          {{"ValidateOnEnter", true}});
}
IMPLEMENT_CLASS(TcxCurrencyEditProperties)
