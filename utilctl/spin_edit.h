#pragma once

#include "platform/forms/std_edit.h"
#include "utilctl/rx_up_down.h"
#include "utilctl/spin_button.h"

enum TSpinButtonKind
{
    bkStandard,
    bkDiagonal
};

enum TValueType
{
    vtInteger,
    vtFloat,
    vtHex
};

extern const TEnumInfo SpinButtonKindInfo;
extern const TEnumInfo ValueTypeInfo;

// Whether the platform draws controls in its newer style; without it a spin edit always shows the
// diagonal button.
bool NewStyleControls();

// A numeric edit with a step button at its side. Its text is the value, read and written by
// ValueType: a decimal integer, a float in the user's locale with Decimal decimals, or
// hexadecimal digits. The Up and Down keys and the button's halves step it by Increment within
// MinValue..MaxValue (no range when the two are equal). Only characters that can make a number of
// its kind may be typed.
class TRxSpinEdit : public TCustomEdit
{
    DECLARE_CLASS(TRxSpinEdit, TCustomEdit)

public:
    explicit TRxSpinEdit(TComponent* owner);
    ~TRxSpinEdit() override;

    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    bool GetArrowKeys() const { return FArrowKeys; }
    void SetArrowKeys(bool value);
    TSpinButtonKind GetButtonKind() const { return FButtonKind; }
    void SetButtonKind(TSpinButtonKind value);
    TSpinButtonKind EffectiveButtonKind() const;
    Byte GetDecimal() const { return FDecimal; }
    void SetDecimal(Byte value);
    bool GetEditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool value) { FEditorEnabled = value; }
    Extended GetIncrement() const { return FIncrement; }
    void SetIncrement(Extended value) { FIncrement = value; }
    Extended GetMinValue() const { return FMinValue; }
    void SetMinValue(Extended value);
    Extended GetMaxValue() const { return FMaxValue; }
    void SetMaxValue(Extended value);
    TValueType GetValueType() const { return FValueType; }
    void SetValueType(TValueType value);
    // The text read as a number; text that does not parse reads as MinValue (truncated for the
    // integer kinds). Never raises.
    Extended GetValue();
    // Clamps the value into the range and writes it as text.
    void SetValue(Extended value);
    Extended ClampValue(Extended value) const;

    // The operations behind the button halves and the Up and Down keys.
    virtual void StepUp();
    virtual void StepDown();
    // Whether a typed character may enter the text.
    virtual bool AcceptsChar(char key);

    // The step button: the up-down for bkStandard, else the diagonal button (nullptr when none).
    TRxUpDown* GetUpDown() const { return FUpDown; }
    TRxSpinButton* GetSpinButton() const { return FButton; }
    TWinControl* GetButtonHost() const { return FButtonHost; }
    Integer ButtonAreaWidth() const;
    Integer MinimumHeight();

    TNotifyEvent OnTopClick;
    TNotifyEvent OnBottomClick;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void Change() override;
    void DoExit() override;
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    virtual void BuildButton();
    virtual void PlaceButton();
    void UpdateTextArea();

    void WMSize(TWMSize& message);
    void WMCut(TMessage& message);
    void WMPaste(TMessage& message);
    void CMEnabledChanged(TMessage& message);
    void CMLookChanged(TMessage& message);

private:
    friend struct ClassDescription<TRxSpinEdit>;
    void UpDownClick(TObject* sender, TUDBtnType button);
    void SpinUpClick(TObject* sender);
    void SpinDownClick(TObject* sender);
    void Step(Extended delta, const TNotifyEvent& after);
    void FreeButton();
    bool IsIncrementStored() const { return FIncrement != 1; }
    bool IsMinValueStored() const { return FMinValue != 0; }
    bool IsMaxValueStored() const { return FMaxValue != 0; }
    Extended GetValueProperty() const { return const_cast<TRxSpinEdit*>(this)->GetValue(); }
    bool IsValueStored() const { return GetValueProperty() != 0; }

    TAlignment FAlignment = taLeftJustify;
    bool FArrowKeys = true;
    TSpinButtonKind FButtonKind = bkDiagonal;
    TSpinButtonKind FBuiltKind = bkDiagonal;  // the effective kind the current button was built for
    Byte FDecimal = 2;
    bool FEditorEnabled = true;
    Extended FIncrement = 1.0;
    Extended FMinValue = 0;
    Extended FMaxValue = 0;
    TValueType FValueType = vtInteger;
    bool FChanging = false;  // a step is rewriting the text: the change event waits for its end
    TRxUpDown* FUpDown = nullptr;        // owned by the edit as a component
    TWinControl* FButtonHost = nullptr;  // owned by the edit as a component; holds FButton
    TRxSpinButton* FButton = nullptr;    // owned by the edit as a component
    Integer FRaisedFrom = -1;  // the height a raise to MinimumHeight started from, while it runs
};
