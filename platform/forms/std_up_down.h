#pragma once

#include "platform/forms/win_control.h"

#include "platform/rtl/delegate.h"

// The up-down window's messages and styles. The control keeps its state itself, so the messages
// are answered by the class: other code may still talk to it as to the standard window.
inline constexpr UINT UDM_SETRANGE = 0x0400 + 101;  // lParam MAKELONG(max, min)
inline constexpr UINT UDM_GETRANGE = 0x0400 + 102;  // answers MAKELONG(max, min)
inline constexpr UINT UDM_SETPOS = 0x0400 + 103;    // lParam: the 16-bit position; answers the old one
inline constexpr UINT UDM_GETPOS = 0x0400 + 104;    // answers MAKELONG(position, error)
inline constexpr UINT UDM_SETBUDDY = 0x0400 + 105;
inline constexpr UINT UDM_GETBUDDY = 0x0400 + 106;

inline constexpr DWORD UDS_WRAP = 0x0001;
inline constexpr DWORD UDS_SETBUDDYINT = 0x0002;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
inline constexpr DWORD UDS_ALIGNLEFT = 0x0008;
inline constexpr DWORD UDS_ARROWKEYS = 0x0020;
inline constexpr DWORD UDS_HORZ = 0x0040;
inline constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

inline constexpr Integer UD_MAXVAL = 0x7FFF;
inline constexpr Integer UD_MINVAL = -UD_MAXVAL;

enum TUDAlignButton
{
    udLeft,
    udRight
};

enum TUDOrientation
{
    udHorizontal,
    udVertical
};

// The half that was pressed: next moves towards Max (up or right), previous towards Min.
enum TUDBtnType
{
    btNext,
    btPrev
};

enum TUpDownDirection
{
    updNone,
    updUp,
    updDown
};

extern const TEnumInfo UDAlignButtonInfo;
extern const TEnumInfo UDOrientationInfo;

using TUDClickEvent = TDelegate<void(TObject* sender, TUDBtnType button)>;
using TUDChangingEvent = TDelegate<void(TObject* sender, bool& allowChange)>;
using TUDChangingEventEx =
    TDelegate<void(TObject* sender, bool& allowChange, SmallInt newValue, TUpDownDirection direction)>;

// Two arrow buttons that step a number between Min and Max. A press steps once at once and then
// repeats while the button is held (a timer, first after kUpDownFirstDelay and then every
// kUpDownRepeatDelay ms). Each step asks CanChange, moves Position, writes it into the associated
// control, and reports itself to the parent window as WM_VSCROLL (WM_HSCROLL when horizontal) with
// SB_THUMBPOSITION and the new position; the parent reflects that back as CN_VSCROLL, where the
// class raises OnClick. The end of a press is reported as SB_ENDSCROLL.
//
// Descendants may take over the reflected scroll messages in their own message table (the spin
// buttons do), or override CanChange and Click.
class TCustomUpDown : public TWinControl
{
    DECLARE_CLASS(TCustomUpDown, TWinControl)

public:
    explicit TCustomUpDown(TComponent* owner);
    ~TCustomUpDown() override;

    // The control that shows the number (usually an edit). The up-down moves beside it, keeps
    // its text in step, and with ArrowKeys steps on its Up and Down keys. A control may have one
    // up-down only.
    TWinControl* GetAssociate() const { return FAssociate; }
    void SetAssociate(TWinControl* value);
    TUDAlignButton GetAlignButton() const { return FAlignButton; }
    void SetAlignButton(TUDAlignButton value);
    TUDOrientation GetOrientation() const { return FOrientation; }
    void SetOrientation(TUDOrientation value);
    SmallInt GetMin() const { return FMin; }
    void SetMin(SmallInt value);
    SmallInt GetMax() const { return FMax; }
    void SetMax(SmallInt value);
    Integer GetIncrement() const { return FIncrement; }
    void SetIncrement(Integer value) { FIncrement = value; }
    // The position; with an associate whose text holds a number, that number within the range
    // (a user may have typed it).
    SmallInt GetPosition() const;
    void SetPosition(SmallInt value);
    bool GetWrap() const { return FWrap; }
    void SetWrap(bool value) { FWrap = value; }
    bool GetArrowKeys() const { return FArrowKeys; }
    void SetArrowKeys(bool value) { FArrowKeys = value; }
    bool GetThousands() const { return FThousands; }
    void SetThousands(bool value);
    // Steps once as a press of that button would (without the auto-repeat).
    void Step(TUDBtnType button);
    // The control's plain click stays reachable beside the button click below.
    using TWinControl::Click;

    TUDClickEvent OnClick;
    TUDChangingEvent OnChanging;
    TUDChangingEventEx OnChangingEx;

protected:
    void CreateParams(TCreateParams& params) override;
    void Notification(TComponent* component, TOperation operation) override;
    void Loaded() override;
    void PaintWindow(HDC dc) override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void KeyDown(Word& key, TShiftState shift) override;
    // Whether the step under way may happen: OnChanging. NewValue and Direction tell which step.
    virtual bool CanChange();
    SmallInt NewValue() const { return FNewValue; }
    TUpDownDirection Direction() const { return FDirection; }
    virtual void Click(TUDBtnType button);

    void CNScroll(TWMScroll& message);
    void WMPaint(TWMPaint& message);
    void WMTimer(TWMTimer& message);
    void WMGetDlgCode(TMessage& message);
    void WMCancelMode(TWMCancelMode& message);
    void UDMSetRange(TMessage& message);
    void UDMGetRange(TMessage& message);
    void UDMSetPos(TMessage& message);
    void UDMGetPos(TMessage& message);
    void UDMSetBuddy(TMessage& message);
    void UDMGetBuddy(TMessage& message);

private:
    // The button under a client point.
    TUDBtnType ButtonAt(Integer x, Integer y) const;
    TRect ButtonRect(TUDBtnType button) const;
    // The associate's text as a number within the range; false when it holds none.
    bool ReadAssociate(SmallInt& value) const;
    void WriteAssociate();
    void PlaceBesideAssociate();
    void HookAssociate();
    void UnhookAssociate();
    void AssociateWndProc(TMessage& message);
    void NotifyParent(WORD code);
    void EndPress();
    // CanChange, then OnChangingEx with the new value and the direction.
    bool DoCanChange(SmallInt newValue, TUpDownDirection direction);

    TWinControl* FAssociate = nullptr;  // link; SetAssociate asks for free notification
    TWndMethod FAssociateOldProc;       // the associate's window procedure before ours
    TUDAlignButton FAlignButton = udRight;
    TUDOrientation FOrientation = udVertical;
    SmallInt FMin = 0;
    SmallInt FMax = 100;
    SmallInt FPosition = 0;
    Integer FIncrement = 1;
    bool FWrap = false;
    bool FArrowKeys = true;
    bool FThousands = true;
    // The press in progress: which button is down and whether the pointer is still on it (the
    // button looks pushed and repeats only then).
    bool FPressed = false;
    bool FPressedShown = false;
    TUDBtnType FPressedButton = btNext;
    bool FRepeating = false;  // the timer has passed its first delay
    bool FStepped = false;    // this press (or key) moved the position; SB_ENDSCROLL is owed
    bool FInStep = false;     // a step is reporting itself; CN_ scroll messages are its echo
    TUDBtnType FStepButton = btNext;
    SmallInt FNewValue = 0;  // the step being asked about
    TUpDownDirection FDirection = updNone;
};

// The up-down with its properties published for form descriptions.
class TUpDown : public TCustomUpDown
{
    DECLARE_CLASS(TUpDown, TCustomUpDown)

public:
    explicit TUpDown(TComponent* owner) : TCustomUpDown(owner) {}
};

inline constexpr UINT kUpDownFirstDelay = 400;
inline constexpr UINT kUpDownRepeatDelay = 100;
