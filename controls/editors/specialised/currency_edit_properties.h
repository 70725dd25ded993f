#pragma once

#include "controls/editors/edit_properties_values.h"
#include "controls/editors/text_edit_properties.h"
#include "platform/rtl/variant.h"

// The settings and number rules of the currency editor: a floating-point amount typed with at
// most DecimalPlaces digits after the decimal separator, optionally grouped with the thousand
// separator, with a null state of its own text.

class TcxCurrencyEditPropertiesValues : public TcxTextEditPropertiesValues
{
    DECLARE_CLASS(TcxCurrencyEditPropertiesValues, TcxTextEditPropertiesValues)

public:
    using TcxTextEditPropertiesValues::TcxTextEditPropertiesValues;
    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;
    bool GetDecimalPlaces() const { return FDecimalPlaces; }
    void SetDecimalPlaces(bool value) { SetFlag(FDecimalPlaces, value); }

private:
    bool FDecimalPlaces = false;
};

class TcxCustomCurrencyEditProperties : public TcxCustomTextEditProperties
{
    DECLARE_CLASS(TcxCustomCurrencyEditProperties, TcxCustomTextEditProperties)

public:
    explicit TcxCustomCurrencyEditProperties(TPersistent* owner);

    void Assign(TPersistent* source) override;
    TClass GetAssignedValuesClass() const override;
    bool IsEditValueNumeric() override { return true; }
    TClass GetEditControlClass() const override;
    // The bound data's display format may apply, but never as a currency edit format.
    TcxEditDisplayFormatOptions GetDisplayFormatOptions() const override
    {
        return {dfoDataDisplayFormat, dfoNotForCurrency};
    }
    // Without a display format of its own an amount is shown in the locale's currency format.
    AnsiString GetDefaultDisplayFormat() override;
    bool UsesThousandSeparator(bool flag) override { return !flag && FUseThousandSeparator; }
    // The amount is formatted here: no data source reports a text handler of its own.
    bool IsValueFormattedByData(bool) const override { return false; }
    void PrepareDisplayValue(const Variant& editValue, Variant& displayValue, bool isFocused) override;
    void ValidateDisplayValue(Variant& displayValue, TCaption& errorText, bool& error, TcxCustomEdit* edit) override;
    bool IsDisplayValueValid(Variant& value, bool focused) override;
    // Whether an edit format (or a text handler of the data) lays out the focused text, so that
    // it need not be a plain amount.
    bool IsEditTextFormatted(TcxCustomEdit* edit);

    // The locale's currency decimals, read at each use, unless assigned.
    int GetDecimalPlaces() const;
    void SetDecimalPlaces(int value);
    bool IsDecimalPlacesStored() const;
    bool GetNullable() const { return FNullable; }
    void SetNullable(bool value);
    const AnsiString& GetNullString() const { return FNullString; }
    void SetNullString(const AnsiString& value);
    bool GetUseThousandSeparator() const { return FUseThousandSeparator; }
    void SetUseThousandSeparator(bool value);

    // The edit value of a typed text: Null (or 0 when not nullable) for an empty text, the null
    // text or one that does not convert; else the number.
    Variant TextToEditValue(const AnsiString& text) const;
    // The number an edit value stands for: Null and unparsable strings give 0.
    static double EditValueToNumber(const Variant& editValue);
    // Clamps a number written from code into the bounds that apply.
    double ClampToBounds(double value);
    // Whether typing ch over the selection of text keeps a text that converts within the
    // decimal places ("-" into an empty text is taken, so a negative number can be started).
    bool IsValidChar(const AnsiString& text, int selStart, int selLength, char ch) const;
    // Whether ch may appear in an amount at all: digits, signs, the exponent letter, the decimal
    // separator and, when in use, the thousand separator.
    bool IsCandidateChar(char ch) const;

private:
    int FDecimalPlaces = 2;
    bool FNullable = true;
    AnsiString FNullString;
    bool FUseThousandSeparator = false;
};

class TcxCurrencyEditProperties : public TcxCustomCurrencyEditProperties
{
    DECLARE_CLASS(TcxCurrencyEditProperties, TcxCustomCurrencyEditProperties)

public:
    using TcxCustomCurrencyEditProperties::TcxCustomCurrencyEditProperties;
};

// The one number parser of the currency editor: thousand separators are dropped, the rest must be
// a number of 0 or 5e-324 to 1.7e308 in magnitude. An empty text is a valid 0; a text of
// separators only is not a number.
bool TryCurrencyTextToFloat(const AnsiString& text, double& number);
// Whether text keeps within decimalPlaces digits after the separator (an exponent ends the
// digits that count) and converts.
bool CheckDecimalPlaces(int decimalPlaces, const AnsiString& text);
