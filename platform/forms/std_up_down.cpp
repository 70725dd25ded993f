/*
 * Implements an up-down control whose buttons, repeat timer and arrow keys all lead to Step, which
 * works out the next position, asks the changing handlers, stores the result and writes it into
 * the associate's text. Step then reports to the parent window with a scroll message, and CNScroll
 * turns that message into a click. The associate's text counts as input: a number typed there is
 * taken over before the next step. The associate's window procedure is hooked so that its arrow
 * keys step this control too. While a form is loading, placing and range checks wait for Loaded.
 */
#include "platform/forms/std_up_down.h"

#include "platform/classes/class_registry.h"
#include "platform/gdi/user_drawing.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/int_text.h"
#include "platform/user/messages.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cstdlib>

const TEnumInfo UDAlignButtonInfo{{"udLeft", "udRight"}};
const TEnumInfo UDOrientationInfo{{"udHorizontal", "udVertical"}};

namespace
{
// Identifies this control's timer in SetTimer and KillTimer. Setting the same id again replaces
// the running timer, which is how the long first delay becomes the short repeat delay.
constexpr UINT_PTR kRepeatTimer = 1;

// Clears the in-step flag on every way out of a step, a throwing handler included.
struct InStepGuard
{
    bool& Flag;
    ~InStepGuard() { Flag = false; }
};

// The position as the associate shows it: with a group separator every three digits when asked.
AnsiString PositionText(Integer value, bool thousands)
{
    // The sign is taken off first so that grouping counts digits only; -1234 becomes "1234", then
    // "1,234", then "-1,234" where the separator is a comma.
    AnsiString digits = IntToStr(std::abs(value));
    const char separator = FormatSettings().ThousandSeparator;
    if (thousands && separator != '\0') {
        // Works from the right end, so an insertion never shifts the places still to come:
        // "1234567" gets separators at 4 and then at 1, giving "1,234,567". Three digits or fewer
        // start at 0 or below and stay whole.
        for (Integer at = Integer(digits.size()) - 3; at > 0; at -= 3)
            digits.insert(std::size_t(at), 1, separator);
    }
    return value < 0 ? "-" + digits : digits;
}

// Reads a number typed by a user, group separators and surrounding blanks allowed.
bool ParsePosition(const AnsiString& text, Integer& value)
{
    const char separator = FormatSettings().ThousandSeparator;
    // Drops the same separator that PositionText inserts, so a grouped text written by this
    // control reads back as its number. Blanks are dropped inside the text as well as around it.
    AnsiString plain;
    for (char c : text)
        if (c != separator && c != ' ')
            plain += c;
    // A text of nothing but blanks and separators counts as no number, not as zero.
    return !plain.empty() && TryStrToInt(plain, value);
}
}  // namespace

TCustomUpDown::TCustomUpDown(TComponent* owner) : TWinControl(owner)
{
    FControlStyle = {csCaptureMouse, csOpaque, csFixedWidth, csFixedHeight};
    SetBounds(FLeft, FTop, 17, 25);
}

TCustomUpDown::~TCustomUpDown()
{
    // With the handler cleared, Click does nothing from here on.
    OnClick = nullptr;
    // The associate may live on, and its WindowProc must not keep calling into this object once it
    // is destroyed.
    UnhookAssociate();
    if (HandleAllocated())
        KillTimer(FHandle, kRepeatTimer);
}

void TCustomUpDown::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    params.Style |= UDS_SETBUDDYINT | (FAlignButton == udRight ? UDS_ALIGNRIGHT : UDS_ALIGNLEFT);
    if (FWrap)
        params.Style |= UDS_WRAP;
    if (FArrowKeys)
        params.Style |= UDS_ARROWKEYS;
    if (FOrientation == udHorizontal)
        params.Style |= UDS_HORZ;
    // The window style is the negative of the property: it is set when grouping is off.
    if (!FThousands)
        params.Style |= UDS_NOTHOUSANDS;
}

void TCustomUpDown::Notification(TComponent* component, TOperation operation)
{
    TWinControl::Notification(component, operation);
    // The associate is being destroyed, so the link and the saved procedure are simply forgotten.
    // Going through UnhookAssociate instead would write to a control that is on its way out.
    if (operation == opRemove && component == FAssociate) {
        FAssociate = nullptr;
        FAssociateOldProc = nullptr;
    }
}

void TCustomUpDown::Loaded()
{
    TWinControl::Loaded();
    // The associate is linked after its own properties are read; place and fill it only now.
    if (FAssociate != nullptr)
        PlaceBesideAssociate();
    // Runs the position through the range now that Min and Max are both known, and writes it to
    // the associate; while loading, SetPosition only stored it.
    SetPosition(FPosition);
}

// --- Properties ------------------------------------------------------------------------------

void TCustomUpDown::SetAssociate(TWinControl* value)
{
    if (value == FAssociate)
        return;
    if (value == this)
        throw EInvalidOperation("An up-down cannot be associated with itself");
    // Two up-downs on one associate would both write its text and both answer its arrow keys. Only
    // controls with the same parent are compared. The check comes before the old link is touched,
    // so a throw leaves the present association as it was.
    if (value != nullptr && FParent != nullptr) {
        for (Integer i = 0; i < FParent->ControlCount(); ++i) {
            auto* other = dynamic_cast<TCustomUpDown*>(FParent->Controls(i));
            if (other != nullptr && other != this && other->GetAssociate() == value)
                throw Exception(value->Name() + " is already associated with " + other->Name());
        }
    }
    // Must run while FAssociate still names the old control, since that is the one whose procedure
    // is put back.
    UnhookAssociate();
    if (FAssociate != nullptr)
        FAssociate->RemoveFreeNotification(this);
    FAssociate = value;
    if (FAssociate == nullptr)
        return;
    // Asks to be told when the associate is destroyed; Notification then drops the pointer.
    FAssociate->FreeNotification(this);
    HookAssociate();
    // During loading the associate's bounds may still change, so Loaded does the placing and
    // writing.
    if (!FComponentState.Contains(csLoading)) {
        PlaceBesideAssociate();
        WriteAssociate();
    }
}

void TCustomUpDown::SetAlignButton(TUDAlignButton value)
{
    if (FAlignButton == value)
        return;
    FAlignButton = value;
    if (!FComponentState.Contains(csLoading))
        PlaceBesideAssociate();
}

void TCustomUpDown::SetOrientation(TUDOrientation value)
{
    if (FOrientation == value)
        return;
    FOrientation = value;
    // Turned on its side, the control keeps its shape: width and height swap.
    if (!FComponentState.Contains(csLoading) && FAssociate == nullptr)
        SetBounds(FLeft, FTop, GetHeight(), GetWidth());
    Invalidate();
}

void TCustomUpDown::SetMin(SmallInt value)
{
    FMin = value;
    SetPosition(FPosition);
}

void TCustomUpDown::SetMax(SmallInt value)
{
    FMax = value;
    SetPosition(FPosition);
}

SmallInt TCustomUpDown::GetPosition() const
{
    // Prefers the number now in the associate, clamped to the range, so a typed value counts
    // before any step is made. FPosition itself stays unchanged here; Step and UDMGetPos are the
    // ones that take the typed number over.
    SmallInt typed = 0;
    if (ReadAssociate(typed))
        return typed;
    return FPosition;
}

void TCustomUpDown::SetPosition(SmallInt value)
{
    // While reading, the range may not be complete yet: Loaded brings the position into it.
    if (FComponentState.Contains(csLoading)) {
        FPosition = value;
        return;
    }
    // A range may run either way round (Min above Max steps downwards).
    const SmallInt low = std::min(FMin, FMax);
    const SmallInt high = std::max(FMin, FMax);
    // Clamping needs the lower bound first, hence the sorted pair: with Min 100 and Max 0, a value
    // of 120 becomes 100.
    FPosition = std::clamp(value, low, high);
    WriteAssociate();
}

void TCustomUpDown::SetThousands(bool value)
{
    if (FThousands == value)
        return;
    FThousands = value;
    WriteAssociate();
}

// --- The associate ---------------------------------------------------------------------------

bool TCustomUpDown::ReadAssociate(SmallInt& value) const
{
    // Returns false and leaves value untouched when there is no associate or its text is no
    // number; callers rely on this by putting their fallback into value beforehand.
    if (FAssociate == nullptr)
        return false;
    Integer typed = 0;
    if (!ParsePosition(FAssociate->GetTextProperty(), typed))
        return false;
    // Clamped as a full integer and only then narrowed. In a range of 0 to 100 a typed 65541 gives
    // 100; narrowed first, it would wrap to 5.
    value = SmallInt(std::clamp(typed, Integer(std::min(FMin, FMax)), Integer(std::max(FMin, FMax))));
    return true;
}

void TCustomUpDown::WriteAssociate()
{
    if (FAssociate != nullptr)
        FAssociate->SetText(PositionText(FPosition, FThousands));
}

void TCustomUpDown::PlaceBesideAssociate()
{
    if (FAssociate == nullptr)
        return;
    const TRect bounds = FAssociate->GetBoundsRect();
    // Only the width is this control's own; top and height follow the associate. For an associate
    // from 40 to 140 and a width of 17, the left edge is 140 on the right side and 23 on the left.
    const Integer left = FAlignButton == udRight ? bounds.Right : bounds.Left - FWidth;
    SetBounds(left, bounds.Top, FWidth, bounds.Height());
}

void TCustomUpDown::HookAssociate()
{
    // The old procedure has to be saved before the new one is put in, because AssociateWndProc
    // hands on to it whatever it does not handle itself.
    FAssociateOldProc = FAssociate->WindowProc;
    FAssociate->WindowProc = TWndMethod(this, &TCustomUpDown::AssociateWndProc);
}

void TCustomUpDown::UnhookAssociate()
{
    if (FAssociate == nullptr || !FAssociateOldProc)
        return;
    // Someone who hooked the associate after us keeps their procedure in front; ours then stays
    // in their chain and passes everything on.
    if (FAssociate->WindowProc == TWndMethod(this, &TCustomUpDown::AssociateWndProc))
        FAssociate->WindowProc = FAssociateOldProc;
    FAssociateOldProc = nullptr;
}

void TCustomUpDown::AssociateWndProc(TMessage& message)
{
    // Only up and down are taken from the associate; left and right still reach it, where an edit
    // needs them to move its caret.
    if (FArrowKeys && GetEnabled() && message.Msg == WM_KEYDOWN && (message.WParam == VK_UP || message.WParam == VK_DOWN)) {
        Step(message.WParam == VK_UP ? btNext : btPrev);
        // Each key press is a complete scroll of its own, so the end is reported at once, and only
        // if the step really changed the position.
        if (FStepped)
            NotifyParent(SB_ENDSCROLL);
        FStepped = false;
        message.Result = 0;
        return;
    }
    // The associate answers first and the arrows flag is added to its answer, so the other keys it
    // asks for are kept. Without the flag a dialog may use the arrows to move the focus.
    if (message.Msg == WM_GETDLGCODE && FArrowKeys) {
        FAssociateOldProc(message);
        message.Result |= DLGC_WANTARROWS;
        return;
    }
    FAssociateOldProc(message);
}

// --- Stepping --------------------------------------------------------------------------------

void TCustomUpDown::Step(TUDBtnType button)
{
    // Starts from the typed number if there is one, else from the stored position. The typed
    // number stays in FPosition even when the step is then refused.
    SmallInt current = FPosition;
    ReadAssociate(current);
    FPosition = current;
    // Next moves towards Max, whichever way round the range runs.
    const Integer towardsMax = FMax >= FMin ? 1 : -1;
    const Integer delta = (button == btNext ? 1 : -1) * towardsMax * FIncrement;
    const Integer low = std::min(FMin, FMax);
    const Integer high = std::max(FMin, FMax);
    // A step that would pass the end stops on it first; only a step from the end itself wraps.
    // With 0 to 100, an increment of 5 and Wrap on, 98 goes to 100 and the next step to 0. Without
    // Wrap, 100 stays 100 and the method leaves below with no event sent.
    Integer next = current + delta;
    if (next > high)
        next = FWrap && current == high ? low : high;
    else if (next < low)
        next = FWrap && current == low ? high : low;
    if (next == current)
        return;
    // The direction names the button, not the sign of the change: with Min above Max, btNext
    // lowers the number and is still updUp.
    const TUpDownDirection direction = button == btNext ? updUp : updDown;
    if (!DoCanChange(SmallInt(next), direction))
        return;
    FPosition = SmallInt(next);
    WriteAssociate();
    // Tells the callers that a closing SB_ENDSCROLL is due. It is set before the parent is
    // notified, because handlers run during that call.
    FStepped = true;
    FStepButton = button;
    // While this is set, CNScroll takes the button from FStepButton instead of judging it from the
    // position.
    FInStep = true;
    const InStepGuard guard{FInStep};
    NotifyParent(SB_THUMBPOSITION);
}

bool TCustomUpDown::CanChange()
{
    bool allow = true;
    if (OnChanging)
        OnChanging(this, allow);
    return allow;
}

bool TCustomUpDown::DoCanChange(SmallInt newValue, TUpDownDirection direction)
{
    // Stored before CanChange runs, since that call carries neither the new value nor the
    // direction.
    FNewValue = newValue;
    FDirection = direction;
    bool allow = CanChange();
    // OnChangingEx is asked only if OnChanging agreed, so either handler can refuse the step. The
    // value it sees is already clamped or wrapped.
    if (allow && OnChangingEx)
        OnChangingEx(this, allow, newValue, direction);
    return allow;
}

void TCustomUpDown::Click(TUDBtnType button)
{
    if (OnClick)
        OnClick(this, button);
}

void TCustomUpDown::NotifyParent(WORD code)
{
    const UINT msg = FOrientation == udVertical ? WM_VSCROLL : WM_HSCROLL;
    // The code goes into the low word and the position into the high word; a negative position
    // travels as its 16-bit pattern, -5 as 0xFFFB.
    const WPARAM wParam = MAKEWPARAM(code, WORD(FPosition));
    HWND parent = HandleAllocated() ? ::GetParent(FHandle) : nullptr;
    if (parent != nullptr)
        SendMessage(parent, msg, wParam, LPARAM(FHandle));
    else
        Perform(CN_BASE + msg, wParam, LPARAM(FHandle));
}

void TCustomUpDown::CNScroll(TWMScroll& message)
{
    // The closing SB_ENDSCROLL stops here; it is meant for the parent and makes no click.
    if (message.ScrollCode != SB_THUMBPOSITION)
        return;
    // A step of ours names its button; a notification from elsewhere is judged by its position
    // and moves the control there.
    TUDBtnType button = FStepButton;
    if (!FInStep) {
        // In a range from 0 to 100 at position 10, a message with 15 counts as btNext and one with
        // 5 as btPrev; with Min above Max it is the other way round. An equal position counts as
        // btNext. This has to be judged before SetPosition changes FPosition.
        const bool up = FMax >= FMin ? message.Pos >= FPosition : message.Pos <= FPosition;
        button = up ? btNext : btPrev;
        SetPosition(message.Pos);
    }
    Click(button);
}

// --- Mouse and keys --------------------------------------------------------------------------

TRect TCustomUpDown::ButtonRect(TUDBtnType button) const
{
    const Integer w = FWidth;
    const Integer h = FHeight;
    if (FOrientation == udVertical) {
        // An odd height gives the spare pixel to the lower button: 25 splits into 12 and 13.
        // ButtonAt divides at the same line, and the two must stay in agreement, or a press would
        // show on one button and step the other.
        const Integer half = h / 2;
        return button == btNext ? TRect{0, 0, w, half} : TRect{0, half, w, h};
    }
    const Integer half = w / 2;
    return button == btPrev ? TRect{0, 0, half, h} : TRect{half, 0, w, h};
}

TUDBtnType TCustomUpDown::ButtonAt(Integer x, Integer y) const
{
    if (FOrientation == udVertical)
        return y < FHeight / 2 ? btNext : btPrev;
    return x < FWidth / 2 ? btPrev : btNext;
}

void TCustomUpDown::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TWinControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || !GetEnabled())
        return;
    // The button is fixed for the whole press; moving onto the other half releases the picture but
    // does not switch buttons.
    FPressedButton = ButtonAt(x, y);
    FPressed = true;
    FPressedShown = true;
    FRepeating = false;
    FStepped = false;
    Invalidate();
    // The first step comes at once with the press; the timer only adds the repeats.
    Step(FPressedButton);
    // The step may have run code that destroyed the window or released the mouse.
    if (FPressed && HandleAllocated())
        SetTimer(FHandle, kRepeatTimer, kUpDownFirstDelay, nullptr);
}

void TCustomUpDown::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TWinControl::MouseMove(shift, x, y);
    if (!FPressed)
        return;
    // Leaving the button shows it released and, through FPressedShown, pauses the repeats. The
    // press itself goes on, and coming back resumes it.
    const bool over = PtInRect(ButtonRect(FPressedButton), TPoint{x, y});
    if (over != FPressedShown) {
        FPressedShown = over;
        Invalidate();
    }
}

void TCustomUpDown::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    // Ends the press before the inherited handling, so the parent hears of the end of the scroll
    // first.
    if (button == mbLeft)
        EndPress();
    TWinControl::MouseUp(button, shift, x, y);
}

void TCustomUpDown::EndPress()
{
    // Both a button release and WM_CANCELMODE lead here. The flag makes the second call do
    // nothing, so the parent gets no more than one SB_ENDSCROLL for a press.
    if (!FPressed)
        return;
    FPressed = false;
    FPressedShown = false;
    if (HandleAllocated())
        KillTimer(FHandle, kRepeatTimer);
    Invalidate();
    if (FStepped)
        NotifyParent(SB_ENDSCROLL);
    FStepped = false;
}

void TCustomUpDown::WMTimer(TWMTimer& message)
{
    if (message.TimerID != kRepeatTimer)
        return;
    // A timer message can still arrive after the press has ended; it must not cause another step.
    if (!FPressed) {
        KillTimer(FHandle, kRepeatTimer);
        return;
    }
    // The first tick ends the longer opening delay and restarts the timer at the repeat rate.
    if (!FRepeating) {
        FRepeating = true;
        SetTimer(FHandle, kRepeatTimer, kUpDownRepeatDelay, nullptr);
    }
    // The timer keeps running while the pointer is off the button, but no step is made.
    if (FPressedShown)
        Step(FPressedButton);
}

void TCustomUpDown::WMCancelMode(TWMCancelMode& message)
{
    // The mouse is being taken away, so the button release may never arrive; without this the
    // repeats would go on.
    EndPress();
    TControl::WMCancelMode(message);
}

void TCustomUpDown::KeyDown(Word& key, TShiftState shift)
{
    TWinControl::KeyDown(key, shift);
    // The inherited call may have set the key to zero to mark it as used, and then there is
    // nothing left to step for.
    if (!FArrowKeys || key == 0)
        return;
    // All four arrows work here in either orientation, unlike in the associate.
    const bool next = key == VK_UP || key == VK_RIGHT;
    const bool prev = key == VK_DOWN || key == VK_LEFT;
    if (!next && !prev)
        return;
    FStepped = false;
    Step(next ? btNext : btPrev);
    if (FStepped)
        NotifyParent(SB_ENDSCROLL);
    FStepped = false;
    // Zero marks the key as used, even if the position was already at its end.
    key = 0;
}

void TCustomUpDown::WMGetDlgCode(TMessage& message)
{
    message.Result = FArrowKeys ? DLGC_WANTARROWS : 0;
}

// --- Messages of the standard window ---------------------------------------------------------

void TCustomUpDown::UDMSetRange(TMessage& message)
{
    // The upper limit is in the low word and the lower one in the high word. Narrowing to SmallInt
    // brings back the sign, so 0xFFF6 is -10. Both limits are set before the position is clamped,
    // so it is never measured against half of the new range.
    FMax = SmallInt(LOWORD(std::uintptr_t(message.LParam)));
    FMin = SmallInt(HIWORD(std::uintptr_t(message.LParam)));
    SetPosition(FPosition);
    message.Result = 0;
}

void TCustomUpDown::UDMGetRange(TMessage& message)
{
    message.Result = MAKELRESULT(WORD(FMax), WORD(FMin));
}

void TCustomUpDown::UDMSetPos(TMessage& message)
{
    // The answer is the position stored before the change, not a number typed into the associate
    // since.
    const SmallInt old = FPosition;
    SetPosition(SmallInt(LOWORD(std::uintptr_t(message.LParam))));
    message.Result = LRESULT(old);
}

void TCustomUpDown::UDMGetPos(TMessage& message)
{
    // The associate's number is taken over; a text that is no number is reported as an error.
    SmallInt typed = FPosition;
    // Without an associate there is nothing to fail. When the text is no number, typed keeps the
    // stored position, which is returned with 1 in the high word.
    const bool failed = FAssociate != nullptr && !ReadAssociate(typed);
    FPosition = typed;
    message.Result = MAKELRESULT(WORD(FPosition), failed ? 1 : 0);
}

void TCustomUpDown::UDMSetBuddy(TMessage& message)
{
    // Kept before SetAssociate replaces it, because the message answers with the previous
    // associate's window, or null if it has none.
    TWinControl* old = FAssociate;
    SetAssociate(FindControl(reinterpret_cast<HWND>(message.WParam)));
    message.Result = LRESULT(old != nullptr && old->HandleAllocated() ? old->GetHandle() : nullptr);
}

void TCustomUpDown::UDMGetBuddy(TMessage& message)
{
    message.Result = LRESULT(FAssociate != nullptr && FAssociate->HandleAllocated() ? FAssociate->GetHandle() : nullptr);
}

// --- Painting --------------------------------------------------------------------------------

void TCustomUpDown::WMPaint(TWMPaint& message)
{
    // The arrows are ours to draw: the window's paint goes through PaintWindow, not the class.
    struct CustomPaintGuard
    {
        // Held by reference, so the flag is cleared in the control itself, also when a paint
        // handler throws.
        TControlState& State;
        ~CustomPaintGuard() { State.Exclude(csCustomPaint); }
    };
    FControlState.Include(csCustomPaint);
    const CustomPaintGuard guard{FControlState};
    TWinControl::WMPaint(message);
}

void TCustomUpDown::PaintWindow(HDC dc)
{
    const bool vertical = FOrientation == udVertical;
    for (TUDBtnType button : {btNext, btPrev}) {
        TRect rect = ButtonRect(button);
        UINT state = vertical ? (button == btNext ? DFCS_SCROLLUP : DFCS_SCROLLDOWN)
                              : (button == btNext ? DFCS_SCROLLRIGHT : DFCS_SCROLLLEFT);
        // A disabled control draws both buttons inactive, even in the middle of a press; only
        // otherwise is the held button drawn pushed, and only while the pointer is over it.
        if (!GetEnabled())
            state |= DFCS_INACTIVE;
        else if (FPressed && FPressedShown && FPressedButton == button)
            state |= DFCS_PUSHED;
        DrawFrameControl(dc, &rect, DFC_SCROLL, state);
    }
}

template <>
void ClassDescription<TCustomUpDown>::Describe(TClassTables& t)
{
    // The parent's scroll messages come back under these two numbers, one for each orientation,
    // and a single handler serves both.
    t.Message(CN_HSCROLL, &TCustomUpDown::CNScroll);
    t.Message(CN_VSCROLL, &TCustomUpDown::CNScroll);
    t.Message(WM_PAINT, &TCustomUpDown::WMPaint);
    t.Message(WM_TIMER, &TCustomUpDown::WMTimer);
    t.Message(WM_GETDLGCODE, &TCustomUpDown::WMGetDlgCode);
    t.Message(WM_CANCELMODE, &TCustomUpDown::WMCancelMode);
    // Code that drives the control with the standard up-down messages reaches the same fields and
    // setters as the properties do.
    t.Message(UDM_SETRANGE, &TCustomUpDown::UDMSetRange);
    t.Message(UDM_GETRANGE, &TCustomUpDown::UDMGetRange);
    t.Message(UDM_SETPOS, &TCustomUpDown::UDMSetPos);
    t.Message(UDM_GETPOS, &TCustomUpDown::UDMGetPos);
    t.Message(UDM_SETBUDDY, &TCustomUpDown::UDMSetBuddy);
    t.Message(UDM_GETBUDDY, &TCustomUpDown::UDMGetBuddy);
}
IMPLEMENT_CLASS(TCustomUpDown)

template <>
void ClassDescription<TUpDown>::Describe(TClassTables& t)
{
    // Associate, AlignButton, Min, Max and Position may be read in whichever order: their setters
    // only store or link while loading, and Loaded then places the control and clamps the
    // position.
    t.Property("AlignButton", &TCustomUpDown::GetAlignButton, &TCustomUpDown::SetAlignButton, UDAlignButtonInfo)
        .Default(udRight);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    t.Property("ArrowKeys", &TCustomUpDown::GetArrowKeys, &TCustomUpDown::SetArrowKeys).Default(true);
    t.Property("Associate", &TCustomUpDown::GetAssociate, &TCustomUpDown::SetAssociate);
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    t.Property("Hint", &TControl::GetHint, &TControl::SetHint);
    t.Property("Increment", &TCustomUpDown::GetIncrement, &TCustomUpDown::SetIncrement).Default(1);
    t.Property("Max", &TCustomUpDown::GetMax, &TCustomUpDown::SetMax).Default(100);
    t.Property("Min", &TCustomUpDown::GetMin, &TCustomUpDown::SetMin).Default(0);
    t.Property("Orientation", &TCustomUpDown::GetOrientation, &TCustomUpDown::SetOrientation, UDOrientationInfo)
        .Default(udVertical);
    t.Property("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint).Default(true);
    t.Property("Position", &TCustomUpDown::GetPosition, &TCustomUpDown::SetPosition).Default(0);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    t.Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(false);
    t.Property("Thousands", &TCustomUpDown::GetThousands, &TCustomUpDown::SetThousands).Default(true);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Property("Wrap", &TCustomUpDown::GetWrap, &TCustomUpDown::SetWrap).Default(false);
    t.Field("OnChanging", &TCustomUpDown::OnChanging);
    t.Field("OnChangingEx", &TCustomUpDown::OnChangingEx);
    t.Field("OnClick", &TCustomUpDown::OnClick);
    t.Field("OnEnter", &TWinControl::OnEnter);
    t.Field("OnExit", &TWinControl::OnExit);
    t.Field("OnMouseDown", &TControl::OnMouseDown);
    t.Field("OnMouseMove", &TControl::OnMouseMove);
    t.Field("OnMouseUp", &TControl::OnMouseUp);
}
IMPLEMENT_CLASS(TUpDown)
