#pragma once

#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_item_kinds.h"
#include "platform/rtl/delegate.h"

#include <functional>

enum TdxBarSpinEditPrefixPlace : unsigned char
{
    ppStart,
    ppEnd
};

enum TdxBarSpinEditValueType : unsigned char
{
    svtInteger,
    svtFloat
};

enum TdxBarSpinEditButton : unsigned char
{
    sbUp = 1,
    sbDown = 2
};

class TdxBarSpinEdit;
using TdxBarSpinEditButtonClickEvent = TDelegate<void(TdxBarSpinEdit* sender, TdxBarSpinEditButton button)>;

// A numeric edit with up and down buttons. The value lives only in the text: the prefix (a unit
// written before or after the number) and the limits are applied whenever the text is set.
class TdxBarSpinEdit : public TdxBarEdit
{
    DECLARE_CLASS(TdxBarSpinEdit, TdxBarEdit)

public:
    explicit TdxBarSpinEdit(TComponent* owner);

    Extended GetIncrement() const { return FIncrement; }
    void SetIncrement(Extended value);
    Extended GetMaxValue() const { return FMaxValue; }
    void SetMaxValue(Extended value);
    Extended GetMinValue() const { return FMinValue; }
    void SetMinValue(Extended value);
    const AnsiString& GetPrefix() const { return FPrefix; }
    void SetPrefix(const AnsiString& value);
    TdxBarSpinEditPrefixPlace GetPrefixPlace() const { return FPrefixPlace; }
    void SetPrefixPlace(TdxBarSpinEditPrefixPlace value);
    TdxBarSpinEditValueType GetValueType() const { return FValueType; }
    void SetValueType(TdxBarSpinEditValueType value);
    Extended GetValue() const { return Parse(GetText()); }
    void SetValue(Extended value);
    // The same on the text being edited.
    Extended GetCurValue() const { return Parse(GetCurText()); }
    void SetCurValue(Extended value);

    // Text without prefix to number; a text that does not convert reads MinValue.
    Extended Parse(const AnsiString& text) const;
    AnsiString Format(Extended value) const;
    // Truncated for integers; kept within the limits unless both are 0.
    Extended Normalise(Extended value) const;

    // Steps the edited value and tells OnButtonClick.
    void ButtonClick(TdxBarSpinEditButton button);
    TdxBarSpinEditButtonClickEvent OnButtonClick;

    void SetText(const AnsiString& value) override;
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyUp(Word& key, TShiftState shift) override;
    void KeyPress(char& key) override;

    bool IsIncrementStored() const { return FIncrement != 1; }
    bool IsMaxValueStored() const { return FMaxValue != 0; }
    bool IsMinValueStored() const { return FMinValue != 0; }
    bool IsValueStored() const { return GetValue() != 0; }

private:
    bool Converts(const AnsiString& number) const;
    AnsiString WithoutPrefix(const AnsiString& text) const;
    void Reformat(Extended value);
    // Runs a change of the settings and puts the value and the edited value back through them.
    void KeepingValue(const std::function<void()>& change);
    bool LimitsActive() const { return !(FMinValue == 0 && FMaxValue == 0); }

    Extended FIncrement = 1;
    Extended FMaxValue = 0;
    Extended FMinValue = 0;
    AnsiString FPrefix;
    TdxBarSpinEditPrefixPlace FPrefixPlace = ppEnd;
    TdxBarSpinEditValueType FValueType = svtInteger;
};

// Parts of a spin edit control beyond an edit's.
inline constexpr int kSpinPartUp = kEditPartButton;
inline constexpr int kSpinPartDown = kEditPartExtra;

// The first auto-repeat delay for a double-click time: 100 ms less, never below 10 ms.
UINT SpinFirstRepeatDelay(UINT doubleClickTime);
inline constexpr UINT kSpinRepeatInterval = 100;

// A spin edit on a bar: two buttons right of the editor, stepping once on a press and again by
// auto-repeat while the pointer stays on the held button.
class TdxBarSpinEditControl : public TdxBarEditControl
{
    DECLARE_CLASS(TdxBarSpinEditControl, TdxBarEditControl)

public:
    explicit TdxBarSpinEditControl(TdxBarItemLink* link) : TdxBarEditControl(link) {}
    ~TdxBarSpinEditControl() override;

    TdxBarSpinEdit* GetSpinEdit() const;
    int GetPressedPart() const { return FPressedPart; }
    void SetPressedPart(int part);
    bool IsRepeating() const { return FTimerId != 0; }

    int GetPartCount() override { return 5; }
    void CalcParts() override;
    void CalcDrawParams(bool full) override;
    void AdjustEditWindowRect(TRect& r) override;
    void DrawEdit() override;
    void DoMouseDown(bool byMouse, TShiftState shift) override;
    void EditWndProc(TMessage& message) override;
    // Ends a repeat whose button has risen (the pointer left it); a button still held down on
    // goes on.
    void CloseUp() override;

private:
    void StopRepeat();
    void PressAt(int part);
    int PartAtEditPoint(LPARAM lParam);

    int FPressedPart = -1;
    int FHeldPart = -1;  // the button auto-repeat steps while the pointer is on it
    UINT_PTR FTimerId = 0;
};
