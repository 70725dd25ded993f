#pragma once

#include "controls/editors/mask_edit.h"
#include "controls/editors/specialised/spin_edit_properties.h"
#include "controls/editors/text_edit_view_data.h"

#include <memory>

class TcxTimer;

// The spin editor: a masked text edit with two or four spin buttons inside its frame, arrow and
// page keys, the wheel and auto-repeat while a button is held.

// The pressed-key code of the spin editor: 0 none, else spin kind + 1.
class TcxSpinEditViewData : public TcxCustomTextEditViewData
{
    DECLARE_CLASS(TcxSpinEditViewData, TcxCustomTextEditViewData)

public:
    bool CanPressButton(TcxCustomEditViewInfo* viewInfo, int index) override;
    bool IsButtonPressed(TcxCustomEditViewInfo* viewInfo, int index) override;
    // Lays out all buttons at once, on the final call; r keeps the text's room.
    void CalculateButtonBounds(TcxCanvas* canvas, TcxCustomEditViewInfo* viewInfo, TRect& r, int index) override;

    int PressedSpinButton = 0;
};

class TcxSpinEditViewInfo : public TcxCustomTextEditViewInfo
{
    DECLARE_CLASS(TcxSpinEditViewInfo, TcxCustomTextEditViewInfo)

public:
    void Assign(const TcxContainerViewInfo& source) override;
    void DrawButtonContent(TcxCanvas* canvas, int index, bool pressedLook, TColor backgroundColor, TColor textColor,
                           const TRect& r) override;

    TcxSpinEditButtonsPosition Position = sbpVert;
    int ArrowSize = 0;
};

// The edit kind of a spin editor with settings of propertiesClass.
TcxCustomEditKind SpinEditKind(TClass propertiesClass);

// Where each arrow of a spin button points.
TcxArrowDirection SpinButtonArrowDirection(TcxSpinEditButtonsPosition position, int index);

class TcxCustomSpinEdit : public TcxCustomMaskEdit
{
    DECLARE_CLASS(TcxCustomSpinEdit, TcxCustomMaskEdit)

public:
    explicit TcxCustomSpinEdit(TComponent* owner);
    ~TcxCustomSpinEdit() override;

    TcxCustomSpinEditProperties* GetSpinProperties() const;
    TcxCustomSpinEditProperties* GetActiveSpinProperties();

    // Never Null: what cannot be read as a number is 0 clamped into the bounds.
    virtual Variant GetValue();
    virtual void SetValue(const Variant& value);
    // Steps the value as the spin button of kind does; a user edit under locked change events.
    virtual void DoSpin(TcxSpinKind kind);
    int GetPressedSpinButton() const { return FPressedSpinButton; }
    // The value a validation judges: the text's when it was typed since the value was taken
    // over, else the last valid value. False (with the reason) when the typed text is no number.
    bool GetValidationValue(const AnsiString& text, Variant& value, TCaption& errorText);
    bool IsSpinTimerRunning() const { return FTimer != nullptr; }

protected:
    TcxCustomSpinEdit(TComponent* owner, const TcxCustomEditKind& kind);

    std::unique_ptr<TcxCustomEditViewData> CreateViewData() override;
    TcxContainerStyleValues GetUnusedStyleValues() const override;
    void DataChange(TObject* sender) override;
    void DoButtonDown(Integer index) override;
    void DoEditKeyDown(Word& key, TShiftState shift) override;
    void DoEditKeyPress(char& key) override;
    void DoEditKeyUp(Word& key, TShiftState shift) override;
    bool IsValidChar(char key) override;
    void PrepareEditValue(const Variant& displayValue, Variant& editValue, bool focused) override;
    void SynchronizeDisplayValue() override;
    bool DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void EditFocusChanged() override;
    void InitializeEditData() override;
    void AdjustInnerControl() override;
    bool IsWorkedOutViewCurrent() override;

    // The value of a text; falls back to the last valid value when it is no number.
    bool TextToValue(const AnsiString& text, Variant& value, bool raise, TCaption* errorText = nullptr);
    virtual AnsiString ValueToDisplayText(const Variant& value);
    // The step of a spin kind; the time editor steps by the part under the caret.
    virtual double GetSpinIncrement(TcxSpinKind kind);

private:
    void SetPressedSpinButton(int code);
    void StopSpin();
    void StartSpinTimer();
    void SpinTimerHandler(TObject* sender);
    Variant ZeroClamped();

    Variant FLastValidValue;
    bool FTyped = false;
    bool FPendingTyped = false;
    int FPressedSpinButton = 0;
    // Only the pressed look of a button changes: the text keeps its place and size.
    bool FRefreshingPressedLook = false;
    std::unique_ptr<TcxTimer> FTimer;
};

class TcxSpinEdit : public TcxCustomSpinEdit
{
    DECLARE_CLASS(TcxSpinEdit, TcxCustomSpinEdit)

public:
    explicit TcxSpinEdit(TComponent* owner);
    TcxSpinEditProperties* GetProperties() const;
    void SetProperties(TcxSpinEditProperties* value);
};

// A spin column is filtered with a spin editor that keeps its buttons and can always be typed in.
class TcxFilterSpinEditHelper : public TcxFilterMaskEditHelper
{
    DECLARE_CLASS(TcxFilterSpinEditHelper, TcxFilterMaskEditHelper)

public:
    bool KeepsEditButtons() const override { return true; }
    TClass GetFilterEditClass() const override;
    void InitializeProperties(TcxCustomEditProperties* properties, TcxCustomEditProperties* sourceProperties,
                              bool keepButtons) const override;
    TcxFilterOperators GetSupportedFilterOperators(TcxCustomEditProperties* properties, const TcxValueType* valueType,
                                                   bool extendedSet) const override;
};

// Registers the spin editor kind and its filter helper; the end removes them again.
void InitializeSpinEditUnit();
void FinalizeSpinEditUnit();
