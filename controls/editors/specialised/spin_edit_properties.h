#pragma once

#include "controls/editors/edit_properties_values.h"
#include "controls/editors/mask_edit_properties.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/variant.h"

#include <memory>

// The settings and value arithmetic of the spin editor: a number typed or stepped up and down
// within typed bounds, as an integer or a floating-point value.

// Scoped: the utility spin edit's value type has a vtFloat of its own. Code of this editor says
// `using enum TcxSpinEditValueType;`.
enum class TcxSpinEditValueType
{
    vtInt,
    vtFloat
};
extern const TEnumInfo SpinEditValueTypeInfo;

enum TcxSpinEditButtonsPosition
{
    sbpHorzLeftRight,
    sbpHorzRight,
    sbpVert
};
extern const TEnumInfo SpinEditButtonsPositionInfo;

// Spin kinds: the index of the spin button that steps.
enum TcxSpinKind
{
    skDown = 0,
    skUp = 1,
    skFastDown = 2,
    skFastUp = 3
};

// How a step that would pass a bound ends.
enum TcxSpinBoundsMode
{
    sbmStop = 0,      // the step is refused
    sbmToBound = 1,   // the value stops on the bound
    sbmCircular = 2   // the value wraps around to the other bound
};

class TcxCustomSpinEditProperties;

class TcxSpinEditButtons : public TPersistent
{
    DECLARE_CLASS(TcxSpinEditButtons, TPersistent)

public:
    explicit TcxSpinEditButtons(TcxCustomSpinEditProperties* owner);
    void Assign(TPersistent* source) override;

    TcxSpinEditButtonsPosition GetPosition() const { return FPosition; }
    void SetPosition(TcxSpinEditButtonsPosition value);
    bool GetShowFastButtons() const { return FShowFastButtons; }
    void SetShowFastButtons(bool value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);

private:
    TcxCustomSpinEditProperties* FOwner;
    TcxSpinEditButtonsPosition FPosition = sbpVert;
    bool FShowFastButtons = false;
    bool FVisible = true;
};

class TcxSpinEditPropertiesValues : public TcxTextEditPropertiesValues
{
    DECLARE_CLASS(TcxSpinEditPropertiesValues, TcxTextEditPropertiesValues)

public:
    using TcxTextEditPropertiesValues::TcxTextEditPropertiesValues;
    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;
    bool GetValueType() const { return FValueType; }
    void SetValueType(bool value) { SetFlag(FValueType, value); }

private:
    bool FValueType = false;
};

using TcxSpinEditGetValueEvent =
    TDelegate<void(TObject* sender, const TCaption& text, Variant& value, TCaption& errorText, bool& error)>;

class TcxCustomSpinEditProperties : public TcxCustomMaskEditProperties
{
    DECLARE_CLASS(TcxCustomSpinEditProperties, TcxCustomMaskEditProperties)

public:
    explicit TcxCustomSpinEditProperties(TPersistent* owner);
    ~TcxCustomSpinEditProperties() override;

    void Assign(TPersistent* source) override;
    TClass GetAssignedValuesClass() const override;
    TClass GetEditControlClass() const override;
    TClass GetViewDataClass() const override;
    TClass GetViewInfoClass() const override;
    void Changed() override;
    bool IsEditValueValid(const Variant& editValue, bool isInplace) override;
    bool IsEditValueNumeric() override { return true; }
    bool IsDisplayValueValid(Variant& value, bool focused) override;
    // A typed text must be a number; one out of the bounds is clamped and shown plain, or, under
    // ExceptionOnInvalidInput, refused as out of bounds.
    void ValidateDisplayValue(Variant& displayValue, TCaption& errorText, bool& error, TcxCustomEdit* edit) override;
    // An empty spin editor shows 0 clamped into the bounds.
    void GetEmptyEditValue(Variant& value) override;

    // --- the spin kind's own slots ---
    // A step that would pass a bound stops on it (the time editor refuses it instead).
    virtual bool CanSpinToBound() const { return true; }
    TcxSpinBoundsMode GetSpinBoundsMode() const;
    // The bound when it applies, else the type's limit; rounded half to even for vtInt.
    virtual Variant GetTypedMaxValue();
    virtual Variant GetTypedMinValue();
    virtual bool ParsesDisplayValueAsNumber() const { return true; }
    // Null or an empty string becomes 0; then the value type's variant type (a failure raises).
    virtual Variant ConvertToTypedValue(const Variant& value);
    virtual bool PreserveSelectionOnSpin() const { return false; }

    // --- value arithmetic ---
    int GetSpinButtonCount() const;
    // Parses text as the value type ("$" hex and a sign for vtInt, the locale's decimal separator
    // and ±1.7e308 for vtFloat); never raises.
    bool StrToValue(const AnsiString& text, Variant& value);
    Variant ClampValue(const Variant& value);
    // The text a number shows when the editor puts it back (no display format).
    AnsiString PlainText(const Variant& value);
    Variant ConvertToValueType(const Variant& value);
    // Numbers are converted to the value type; anything else passes unchanged.
    Variant ApplyValueType(const Variant& value);
    double DoubleAsValueType(double value) const;
    double GetValueTypeLimit(bool lowest) const;
    double ClampToValueType(double value, bool lowest) const;
    bool IsInValueTypeRange(double value) const;
    // The step of a spin kind; a non-zero increment never rounds to a step of 0 in an integer
    // editor: it steps by 1 in its direction.
    double GetSpinIncrement(TcxSpinKind kind) const;
    // How far value may move toward a bound without leaving the type's range.
    double GetDeltaToBound(double value, bool lower);
    // Adds delta by the bounds mode; false when the value must not change.
    bool AddDelta(double& value, double delta);
    // The value after a spin of kind from current; false when nothing is to change.
    bool GetSpinnedValue(TcxSpinKind kind, const Variant& current, Variant& value);
    // The same with a step of the caller's.
    bool GetSpinnedValue(TcxSpinKind kind, const Variant& current, Variant& value, double increment);

    TcxSpinEditButtons* GetSpinButtons() const { return FSpinButtons.get(); }
    void SetSpinButtons(TcxSpinEditButtons* value) { FSpinButtons->Assign(value); }
    bool GetCanEdit() const { return FCanEdit; }
    void SetCanEdit(bool value);
    bool GetCircular() const { return FCircular; }
    void SetCircular(bool value);
    double GetIncrement() const { return FIncrement; }
    void SetIncrement(double value);
    double GetLargeIncrement() const { return FLargeIncrement; }
    void SetLargeIncrement(double value);
    bool GetExceptionOnInvalidInput() const { return FExceptionOnInvalidInput; }
    void SetExceptionOnInvalidInput(bool value) { FExceptionOnInvalidInput = value; }
    bool GetUseCtrlIncrement() const { return FUseCtrlIncrement; }
    void SetUseCtrlIncrement(bool value) { FUseCtrlIncrement = value; }
    TcxSpinEditValueType GetValueType() const;
    void SetValueType(TcxSpinEditValueType value);
    bool IsValueTypeStored() const;
    bool IsIncrementStored() const { return FIncrement != 1.0; }
    bool IsLargeIncrementStored() const { return FLargeIncrement != 10.0; }
    TcxSpinEditPropertiesValues* GetSpinAssignedValues() const;

    TcxSpinEditGetValueEvent OnGetValue;

private:
    std::unique_ptr<TcxSpinEditButtons> FSpinButtons;
    bool FCanEdit = true;
    bool FCircular = false;
    double FIncrement = 1.0;
    double FLargeIncrement = 10.0;
    bool FExceptionOnInvalidInput = false;
    bool FUseCtrlIncrement = false;
    TcxSpinEditValueType FValueType = TcxSpinEditValueType::vtInt;
};

class TcxSpinEditProperties : public TcxCustomSpinEditProperties
{
    DECLARE_CLASS(TcxSpinEditProperties, TcxCustomSpinEditProperties)

public:
    using TcxCustomSpinEditProperties::TcxCustomSpinEditProperties;
};

// Rounds to the nearest integer, halves to the even neighbour.
double RoundHalfToEven(double value);
