#pragma once

#include "controls/editors/edit_properties_values.h"
#include "controls/editors/mask_edit.h"
#include "controls/editors/popup_edit.h"
#include "controls/editors/popup_edit_properties.h"
#include "controls/editors/specialised/calculator.h"

#include <optional>

class TcxCustomCalcEdit;

// The mantissa of an exponent text without trailing zeros after the separator (and without the
// separator when nothing is left after it): 1.05000E+3 reads 1.05E+3.
AnsiString TrimMantissaZeros(const AnsiString& text, char decimalSeparator);

// Whether a typed text is a number the field can hold: thousand separators ignored, read
// completely, and 0 or of a magnitude from 5.0E-324 to 1.7E+308.
bool IsTypedNumber(AnsiString text);

// Which settings of a calc edit were set explicitly: the text editor's, and the precision.
class TcxCalcEditPropertiesValues : public TcxTextEditPropertiesValues
{
    DECLARE_CLASS(TcxCalcEditPropertiesValues, TcxTextEditPropertiesValues)

public:
    using TcxTextEditPropertiesValues::TcxTextEditPropertiesValues;
    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;
    bool GetPrecision() const { return FPrecision; }
    void SetPrecision(bool value) { SetFlag(FPrecision, value); }

private:
    bool FPrecision = false;
};

// The settings of the calc edit: how its number is shown and what the drop-down calculator does.
class TcxCustomCalcEditProperties : public TcxCustomPopupEditProperties
{
    DECLARE_CLASS(TcxCustomCalcEditProperties, TcxCustomPopupEditProperties)

public:
    explicit TcxCustomCalcEditProperties(TPersistent* owner);

    void Assign(TPersistent* source) override;
    TClass GetAssignedValuesClass() const override;
    TClass GetEditControlClass() const override;
    bool IsEditValueValid(const Variant& editValue, bool isInplace) override;
    void PrepareDisplayValue(const Variant& editValue, Variant& displayValue, bool isFocused) override;

    // The text read as a number: Null for a blank text or one the number reader cannot read.
    Variant TextToValue(AnsiString text) const;
    // The number as the field shows it while focused.
    AnsiString ValueToText(long double value) const;

    bool GetBeepOnError() const { return FBeepOnError; }
    void SetBeepOnError(bool value);
    // The assigned precision, else the default values provider's (15 without one); never above 15.
    // 0 stands for 15 digits where numbers are shown.
    Byte GetPrecision() const;
    void SetPrecision(Byte value);
    bool IsPrecisionAssigned() const;
    bool GetQuickClose() const { return FQuickClose; }
    void SetQuickClose(bool value);
    bool GetScientificFormat() const { return FScientificFormat; }
    void SetScientificFormat(bool value);
    bool GetUseThousandSeparator() const { return FUseThousandSeparator; }
    void SetUseThousandSeparator(bool value);

private:
    TcxCalcEditPropertiesValues* CalcAssignedValues() const;

    bool FBeepOnError = true;
    Byte FPrecision = 15;
    bool FQuickClose = false;
    bool FScientificFormat = false;
    bool FUseThousandSeparator = false;
};

class TcxCalcEditProperties : public TcxCustomCalcEditProperties
{
    DECLARE_CLASS(TcxCalcEditProperties, TcxCustomCalcEditProperties)

public:
    using TcxCustomCalcEditProperties::TcxCustomCalcEditProperties;
};

// The calculator dropped from a calc edit: its display is the edit's text.
class TcxPopupCalculator : public TcxCustomCalculator
{
    DECLARE_CLASS(TcxPopupCalculator, TcxCustomCalculator)

public:
    explicit TcxPopupCalculator(TComponent* owner);
    TcxCustomCalcEdit* Edit = nullptr;

    AnsiString GetDisplayText() override;
    void SetDisplayText(const AnsiString& text) override;

protected:
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(char& key) override;
};

// A numeric text editor with a calculator in its drop-down.
class TcxCustomCalcEdit : public TcxCustomPopupEdit
{
    DECLARE_CLASS(TcxCustomCalcEdit, TcxCustomPopupEdit)

public:
    explicit TcxCustomCalcEdit(TComponent* owner);
    ~TcxCustomCalcEdit() override;

    TcxCustomCalcEditProperties* GetCalcProperties() const;
    TcxCustomCalcEditProperties* GetActiveCalcProperties();
    TcxPopupCalculator* GetCalculator() const { return FCalculator; }
    long double GetValue();
    void SetValue(long double value);

    bool CanDropDown() override;
    void DoInitPopup() override;
    void PopupWindowClosed(TObject* sender) override;
    void PropertiesChanged(TObject* sender) override;
    void PrepareEditValue(const Variant& displayValue, Variant& editValue, bool focused) override;

protected:
    TcxCustomCalcEdit(TComponent* owner, TClass propertiesClass);
    bool IsValidChar(char key) override;
    void KeyPress(char& key) override;
    void InternalGetEditingValue(Variant& value) override;
    void SetupPopupWindow() override;
    void CreatePopupWindow() override;
    void PopupWindowShowed(TObject* sender) override;

private:
    void AttachCalculator();
    TcxPopupCalculator* FCalculator = nullptr;
    // The text the field had when the calculator opened; Escape and an error bring it back.
    AnsiString FTextAtOpen;
};

class TcxCalcEdit : public TcxCustomCalcEdit
{
    DECLARE_CLASS(TcxCalcEdit, TcxCustomCalcEdit)

public:
    explicit TcxCalcEdit(TComponent* owner);
    TcxCalcEditProperties* GetProperties() const;
    TcxCalcEditProperties* GetActiveProperties();
    void SetProperties(TcxCalcEditProperties* value);
};

// A calc edit column is filtered with a calc edit that closes on the equals key.
class TcxFilterCalcEditHelper : public TcxFilterDropDownEditHelper
{
    DECLARE_CLASS(TcxFilterCalcEditHelper, TcxFilterDropDownEditHelper)

public:
    TClass GetFilterEditClass() const override;
    void InitializeProperties(TcxCustomEditProperties* properties, TcxCustomEditProperties* sourceProperties,
                              bool keepButtons) const override;
    TcxFilterOperators GetSupportedFilterOperators(TcxCustomEditProperties* properties, const TcxValueType* valueType,
                                                   bool extendedSet) const override;
};

void InitializeCalcEditUnit();
void FinalizeCalcEditUnit();
