#pragma once

#include "controls/editors/specialised/currency_edit_properties.h"
#include "controls/editors/text_edit.h"

// The currency editor: a text editor whose edit value is a floating-point amount. Typing is
// judged on the text it would make, so the text always converts (a lone "-" aside, which starts
// a negative amount); "," and "." both type the decimal separator unless the thousand separator
// is in use.
class TcxCustomCurrencyEdit : public TcxCustomTextEdit
{
    DECLARE_CLASS(TcxCustomCurrencyEdit, TcxCustomTextEdit)

public:
    explicit TcxCustomCurrencyEdit(TComponent* owner);

    TcxCustomCurrencyEditProperties* GetActiveCurrencyProperties();
    // The amount: the text being typed while it is unvalidated, else the stored value (Null and
    // unparsable strings read 0).
    double GetValue();
    // Clamped into the bounds that apply, then stored as a user-independent change.
    void SetValue(double value);

    void PrepareEditValue(const Variant& displayValue, Variant& editValue, bool focused) override;
    void PasteFromClipboard() override;
    void PropertiesChanged(TObject* sender) override;

protected:
    TcxCustomCurrencyEdit(TComponent* owner, const TcxCustomEditKind& kind);
    void InternalGetEditingValue(Variant& value) override;
    bool IsValidChar(char key) override;
    void KeyPress(char& key) override;
    void InternalCheckEditorValueBounds() override;

private:
    void InitializeCurrencyEdit();
};

class TcxCurrencyEdit : public TcxCustomCurrencyEdit
{
    DECLARE_CLASS(TcxCurrencyEdit, TcxCustomCurrencyEdit)

public:
    explicit TcxCurrencyEdit(TComponent* owner);
    TcxCurrencyEditProperties* GetProperties() const;
    TcxCurrencyEditProperties* GetActiveProperties();
    void SetProperties(TcxCurrencyEditProperties* value);
};

// Prepares a currency editor for typing a filter value: no bounds, an empty text is Null.
class TcxFilterCurrencyEditHelper : public TcxFilterTextEditHelper
{
    DECLARE_CLASS(TcxFilterCurrencyEditHelper, TcxFilterTextEditHelper)

public:
    TClass GetFilterEditClass() const override;
    TcxFilterOperators GetSupportedFilterOperators(TcxCustomEditProperties* properties, const TcxValueType* valueType,
                                                   bool extendedSet) const override;
    void InitializeProperties(TcxCustomEditProperties* properties, TcxCustomEditProperties* sourceProperties,
                              bool keepButtons) const override;
};

// Registers the currency editor kind and its filter helper; the end removes them again.
void InitializeCurrencyEditUnit();
void FinalizeCurrencyEditUnit();
