/*
 * Provides a number editor whose value is stepped by buttons, arrow and page keys, or the mouse
 * wheel, along with its button layout, arrow painting, filter helper and registration. The ways of
 * stepping meet in DoSpin, which reads the current number, asks the properties for the next one
 * and writes its text. FTyped says where the number comes from: the text when the user typed it,
 * FLastValidValue otherwise. FPendingTyped is set by a key before the text changes, and DataChange
 * turns it into FTyped. FPressedSpinButton holds a key-held button's index plus one, with 0 for
 * none, and is handed to each new view data.
 */
#include "controls/editors/specialised/spin_edit.h"

#include "controls/editors/custom_edit_guard.h"
#include "controls/editors/edit_errors.h"
#include "controls/editors/edit_kinds.h"
#include "controls/editors/edit_paint.h"
#include "controls/editors/edit_published.h"
#include "controls/editors/edit_style.h"
#include "controls/editors/inner_text_edit.h"
#include "controls/editors/specialised/numeric_filter_operators.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/cx_timer.h"
#include "controls/foundation/geometry.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/control_published.h"
#include "platform/rtl/format_settings.h"
#include "platform/user/sounds.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <cmath>

using enum TcxSpinEditValueType;

namespace
{
constexpr std::string_view kSpinEditKindText = "SpinEdit|Represents a spin editor";
// A held button waits this long before its first repeat. The timer handler recognises the first
// tick by this interval and then changes to kNextRepeats.
constexpr Cardinal kFirstRepeat = 400;
constexpr Cardinal kNextRepeats = 100;

// Keeps the inner edit's caret hidden while a step writes the text and places the selection,
// which move it, and until the paint that shows the new text: the caret is erased and drawn once
// a step instead of at each move and again around the paint.
class CaretHold
{
public:
    // Without an inner edit, or with one that is not a TcxCustomInnerTextEdit, FEdit stays null
    // and the hold does nothing.
    explicit CaretHold(IcxInnerTextEdit* inner)
        : FEdit(inner != nullptr ? dynamic_cast<TcxCustomInnerTextEdit*>(inner->InnerControlObject()) : nullptr)
    {
        if (FEdit != nullptr)
            FEdit->HideCaretUntilPainted();
    }
    // Runs on an exception too, so a failed step does not leave the caret hidden.
    ~CaretHold()
    {
        if (FEdit != nullptr)
            FEdit->ShowCaretUnlessPaintDue();
    }
    // A copy would end the same hold twice.
    CaretHold(const CaretHold&) = delete;
    CaretHold& operator=(const CaretHold&) = delete;

private:
    TcxCustomInnerTextEdit* FEdit;
};

} // namespace

// The properties class is the caller's choice, so the custom and the published editor share one
// inner edit class and one view info class.
TcxCustomEditKind SpinEditKind(TClass propertiesClass)
{
    return {propertiesClass, ClassOf<TcxCustomInnerTextEdit>(), nullptr, nullptr, nullptr,
            &CreateContainerViewInfoOf<TcxSpinEditViewInfo>};
}

// --- Layout ---------------------------------------------------------------------------------
// The buttons are placed together, on the final call, since their sizes depend on each other; r
// then keeps the room left for the text.

bool TcxSpinEditViewData::CanPressButton(TcxCustomEditViewInfo* viewInfo, int index)
{
    // A key spin holds its button; the mouse cannot press another meanwhile.
    return PressedSpinButton == 0 && TcxCustomTextEditViewData::CanPressButton(viewInfo, index);
}

// Codes are one above the button index, which leaves 0 free for "none": code 1 shows button 0
// pressed, code 4 shows button 3.
bool TcxSpinEditViewData::IsButtonPressed(TcxCustomEditViewInfo* viewInfo, int index)
{
    return PressedSpinButton == index + 1 || TcxCustomTextEditViewData::IsButtonPressed(viewInfo, index);
}

void TcxSpinEditViewData::CalculateButtonBounds(TcxCanvas* canvas, TcxCustomEditViewInfo* viewInfo, TRect& r,
                                                int index)
{
    // The buttons are visited from the last to the first: index 0 is the final call.
    if (index != 0)
        return;
    auto* properties = static_cast<TcxCustomSpinEditProperties*>(GetProperties());
    auto* info = static_cast<TcxSpinEditViewInfo*>(viewInfo);
    const TcxSpinEditButtonsPosition position = properties->GetSpinButtons()->GetPosition();
    const bool fast = viewInfo->ButtonCount() == 4;
    info->Position = position;
    // With no room the buttons get empty bounds, so nothing from an earlier layout stays behind,
    // and r is left as it came.
    if (RectIsEmpty(r)) {
        for (int i = 0; i < viewInfo->ButtonCount(); ++i)
            viewInfo->Button(i).Bounds = viewInfo->Button(i).VisibleBounds = {};
        return;
    }
    canvas->GetFont()->Assign(GetStyle()->GetFont());
    const int w = CalcEditButtonWidth(canvas, viewInfo->Button(0));
    // The arrow is measured for a button of half the height, whatever the position, so its size
    // does not change between stacked and side-by-side buttons.
    const TSize arrow = CalcArrowSize({w + 2, r.Height() / 2 + 2}, adUp);
    info->ArrowSize = arrow.cy;
    // Widths follow from the arrow's height: an arrow 4 high gives hw = 4 * 4 - 3 = 13 and fw =
    // ceil(19.5) = 20. An arrow of height 0 would give -3, hence the lower limit of 1.
    const int hw = std::max(4 * arrow.cy - 3, 1);
    const int fw = int(std::ceil(1.5 * hw));
    TRect rest = r;
    auto place = [&](int i, const TRect& bounds) {
        TcxEditButtonViewInfo& b = viewInfo->Button(i);
        b.Bounds = bounds;
        // r is still the whole area here, as it is only replaced at the end. In a narrow editor
        // the part of a button beyond the area is cut from VisibleBounds while Bounds keeps the
        // full size.
        IntersectRect(b.VisibleBounds, bounds, r);
        b.Data.LeftAlignment = position == sbpHorzLeftRight && (i == skDown || i == skFastDown);
    };
    // Buttons are taken from the right edge inwards, each shrinking rest for the next, so the
    // fast-up button is outermost and the order of these blocks is the order on screen.
    if (fast) {
        place(skFastUp, {rest.Right - fw, rest.Top, rest.Right, rest.Bottom});
        rest.Right -= fw;
    }
    if (position == sbpVert) {
        // For r from 0 to 100 with w = 17 and fw = 20, fast-up takes 80 to 100, the stacked pair
        // 63 to 80 and fast-down 43 to 63, leaving 0 to 43 for the text. With an odd height the
        // lower button gets the extra pixel: 21 splits into 10 and 11.
        const int half = rest.Top + rest.Height() / 2;
        place(skUp, {rest.Right - w, rest.Top, rest.Right, half});
        place(skDown, {rest.Right - w, half, rest.Right, rest.Bottom});
        rest.Right -= w;
        if (fast) {
            place(skFastDown, {rest.Right - fw, rest.Top, rest.Right, rest.Bottom});
            rest.Right -= fw;
        }
    } else {
        place(skUp, {rest.Right - hw, rest.Top, rest.Right, rest.Bottom});
        rest.Right -= hw;
        if (position == sbpHorzRight) {
            place(skDown, {rest.Right - hw, rest.Top, rest.Right, rest.Bottom});
            rest.Right -= hw;
            if (fast) {
                place(skFastDown, {rest.Right - fw, rest.Top, rest.Right, rest.Bottom});
                rest.Right -= fw;
            }
        } else {
            // Left and right mirror each other: the down buttons go to the left edge with the fast
            // one outermost, and the text lies between the two groups.
            if (fast) {
                place(skFastDown, {rest.Left, rest.Top, rest.Left + fw, rest.Bottom});
                rest.Left += fw;
            }
            place(skDown, {rest.Left, rest.Top, rest.Left + hw, rest.Bottom});
            rest.Left += hw;
        }
    }
    // The text keeps what the buttons left.
    r = rest;
}

IMPLEMENT_CLASS(TcxSpinEditViewData)

// --- Painting -------------------------------------------------------------------------------

TcxArrowDirection SpinButtonArrowDirection(TcxSpinEditButtonsPosition position, int index)
{
    if (position == sbpVert) {
        // Indexed by spin kind: down, up, fast down, fast up. The fast buttons stand beside the
        // stacked pair, so they point sideways.
        static constexpr TcxArrowDirection kVertical[] = {adDown, adUp, adLeft, adRight};
        return kVertical[index];
    }
    return index == skDown || index == skFastDown ? adLeft : adRight;
}

// DrawButtonContent reads both fields, so a copy without them would paint arrows of the wrong size
// or direction. A source of another class leaves them as they are.
void TcxSpinEditViewInfo::Assign(const TcxContainerViewInfo& source)
{
    TcxCustomTextEditViewInfo::Assign(source);
    if (auto* other = dynamic_cast<const TcxSpinEditViewInfo*>(&source)) {
        Position = other->Position;
        ArrowSize = other->ArrowSize;
    }
}

void TcxSpinEditViewInfo::DrawButtonContent(TcxCanvas* canvas, int index, bool pressedLook, TColor, TColor textColor,
                                            const TRect& r)
{
    // The fast kinds are the last two, so one comparison finds both; they are drawn with one extra
    // arrow.
    const int extra = index >= skFastDown ? 1 : 0;
    const TcxArrowDirection direction = SpinButtonArrowDirection(Position, index);
    const int size = std::max(ArrowSize, 2);
    // A disabled arrow is drawn twice: first a highlight one pixel down and to the right, then the
    // shadow colour over it. The order gives the engraved look, since the second drawing must
    // cover the first.
    if (Button(index).Data.State == ebsDisabled || !Enabled) {
        TRect shifted = r;
        OffsetRect(shifted, 1, 1);
        DrawStackedArrows(canvas, size, shifted, clBtnHighlight, false, extra, direction);
        DrawStackedArrows(canvas, size, r, clBtnShadow, false, extra, direction);
        return;
    }
    DrawStackedArrows(canvas, size, r, textColor == clDefault ? clBtnText : textColor, pressedLook, extra, direction);
}

IMPLEMENT_CLASS(TcxSpinEditViewInfo)

// --- The control ----------------------------------------------------------------------------

TcxCustomSpinEdit::TcxCustomSpinEdit(TComponent* owner)
    : TcxCustomSpinEdit(owner, SpinEditKind(ClassOf<TcxCustomSpinEditProperties>()))
{
}

TcxCustomSpinEdit::TcxCustomSpinEdit(TComponent* owner, const TcxCustomEditKind& kind)
    : TcxCustomMaskEdit(owner, kind)
{
    // Both start at integer zero, so a value read before any input is already a number.
    FLastValidValue = Variant(Integer(0));
    InternalSetEditValueChecked(Variant(Integer(0)));
}

TcxCustomSpinEdit::~TcxCustomSpinEdit() = default;

TcxCustomSpinEditProperties* TcxCustomSpinEdit::GetSpinProperties() const
{
    // The cast relies on the kind: a descendant that passes its own kind to the constructor must
    // name a properties class derived from TcxCustomSpinEditProperties.
    return static_cast<TcxCustomSpinEditProperties*>(TcxCustomEdit::GetProperties());
}

TcxCustomSpinEditProperties* TcxCustomSpinEdit::GetActiveSpinProperties()
{
    return static_cast<TcxCustomSpinEditProperties*>(TcxCustomEdit::GetActiveProperties());
}

void TcxCustomSpinEdit::InitializeEditData()
{
    TcxCustomMaskEdit::InitializeEditData();
    InternalSetEditValueChecked(Variant(Integer(0)));
    FPressedSpinButton = 0;
}

TcxContainerStyleValues TcxCustomSpinEdit::GetUnusedStyleValues() const
{
    return TcxContainerStyleValues{} + svPopupBorderStyle;
}

std::unique_ptr<TcxCustomEditViewData> TcxCustomSpinEdit::CreateViewData()
{
    std::unique_ptr<TcxCustomEditViewData> viewData = TcxCustomMaskEdit::CreateViewData();
    // View data starts without knowledge of the control's state, so the held button is passed on
    // here; both CanPressButton and IsButtonPressed depend on it.
    if (auto* spin = dynamic_cast<TcxSpinEditViewData*>(viewData.get()))
        spin->PressedSpinButton = FPressedSpinButton;
    return viewData;
}

// The fallback wherever no usable number exists. Zero itself may lie outside the bounds, so it is
// clamped before it takes the value type.
Variant TcxCustomSpinEdit::ZeroClamped()
{
    TcxCustomSpinEditProperties* p = GetActiveSpinProperties();
    return p->ApplyValueType(p->ClampValue(Variant(Integer(0))));
}

// Returns whether the text gave a value. Empty text succeeds with Null. Unreadable text goes to
// OnGetValue, which may accept it by clearing error; if it stays an error, the method either
// raises or falls back to FLastValidValue and returns false.
bool TcxCustomSpinEdit::TextToValue(const AnsiString& text, Variant& value, bool raise, TCaption* errorTextOut)
{
    TcxCustomSpinEditProperties* p = GetActiveSpinProperties();
    if (text.empty()) {
        value = Null();
        return true;
    }
    bool error = !p->StrToValue(text, value);
    TCaption errorText;
    if (error && p->OnGetValue) {
        // The handler starts from Null instead of whatever the failed parse left in value.
        value = Null();
        try {
            p->OnGetValue(this, text, value, errorText, error);
        } catch (const Exception& e) {
            // An exception from the handler passes through only if the caller asked for raising.
            // Otherwise its message becomes the error text, and value is not replaced by the last
            // valid one.
            if (raise)
                throw;
            if (errorTextOut != nullptr)
                *errorTextOut = e.Message();
            return false;
        }
    }
    if (error) {
        if (errorText.empty())
            errorText = "Invalid numeric value";
        // Raising takes both the caller's consent and the ExceptionOnInvalidInput setting; with
        // either off, the failure shows only in the return value and the error text.
        if (raise && p->GetExceptionOnInvalidInput())
            throw EcxEditError(errorText);
        if (errorTextOut != nullptr)
            *errorTextOut = errorText;
        value = FLastValidValue;
    }
    value = p->ApplyValueType(value);
    return !error;
}

bool TcxCustomSpinEdit::GetValidationValue(const AnsiString& text, Variant& value, TCaption& errorText)
{
    // Only typed text is parsed. After a step or a value set by the program the stored number is
    // used, so the display format cannot alter it.
    if (FTyped)
        return TextToValue(text, value, false, &errorText);
    value = FLastValidValue;
    return true;
}

AnsiString TcxCustomSpinEdit::ValueToDisplayText(const Variant& value)
{
    Variant display;
    // The display depends on the focus, so the same value can have one text while being edited and
    // another afterwards.
    GetActiveSpinProperties()->PrepareDisplayValue(value, display, InternalFocused());
    return VarToStr(display);
}

Variant TcxCustomSpinEdit::GetValue()
{
    TcxCustomSpinEditProperties* p = GetActiveSpinProperties();
    Variant value;
    // While focused, the edit value may lag behind the text, so the number comes from the typed
    // text or the last valid value. Typed text that cannot be read may raise here, and empty text
    // gives Null, which becomes the clamped zero.
    if (InternalFocused()) {
        if (FTyped)
            TextToValue(GetText(), value, true);
        else
            value = FLastValidValue;
        if (!VarIsNumeric(value))
            value = ZeroClamped();
    } else {
        // Without the focus the edit value counts. A string in it is parsed inside the condition,
        // which already fills value, so that branch has nothing left to do.
        const Variant edit = GetEditValue();
        if (VarIsNumeric(edit))
            value = edit;
        else if (VarIsStr(edit) && !VarToStr(edit).empty() && p->StrToValue(VarToStr(edit), value))
            ;
        else
            value = ZeroClamped();
    }
    return p->ApplyValueType(value);
}

void TcxCustomSpinEdit::SetValue(const Variant& value)
{
    // NaN compares false with any bound and so could not be clamped; it is dropped like a value
    // that is not a number.
    if (!VarIsNumeric(value) || std::isnan(value.AsDouble()))
        return;
    // A 64-bit integer, which the text editors do not show, becomes the value type, and a number
    // beyond the value type is clamped into it, as a number beyond the bounds is: refused, either
    // left the old text standing as if it had been set.
    TcxCustomSpinEditProperties* p = GetActiveSpinProperties();
    const double number = value.AsDouble();
    const bool inRange = p->IsInValueTypeRange(number);
    // Three cases: a number in range passes unchanged, a 64-bit integer in range is converted to
    // the value type, and a number out of range is first clamped to the type's limit and then
    // converted.
    const Variant typed = inRange && VarType(value) != varInt64
                              ? value
                              : p->ApplyValueType(Variant(inRange ? number : p->ClampToValueType(number, false)));
    if (p->IsEditValueValid(typed, IsInplace()))
        InternalSetEditValueChecked(typed);
}

void TcxCustomSpinEdit::PrepareEditValue(const Variant& displayValue, Variant& editValue, bool)
{
    TextToValue(VarToStr(displayValue), editValue, true);
}

void TcxCustomSpinEdit::SynchronizeDisplayValue()
{
    TcxCustomSpinEditProperties* p = GetActiveSpinProperties();
    const Variant edit = GetEditValue();
    try {
        // FLastValidValue is renewed before the base shows the value, so a step or a read that
        // follows starts from the new number and not from the previous one.
        FLastValidValue = p->IsEditValueValid(edit, IsInplace()) ? p->ConvertToTypedValue(edit) : ZeroClamped();
    } catch (const Exception&) {
        // A value that cannot be converted must not stop the display from being updated, so it
        // counts as the clamped zero.
        FLastValidValue = ZeroClamped();
    }
    TcxCustomMaskEdit::SynchronizeDisplayValue();
}

void TcxCustomSpinEdit::DataChange(TObject* sender)
{
    // Typing "5" sets FPendingTyped in the key handler, and the change that follows arrives here
    // and becomes typed. The flag is set before the base call, so whatever the base does about the
    // change already sees it, and it is used up afterwards: a later change without a key does not
    // count as typed.
    FTyped = FPendingTyped;
    TcxCustomMaskEdit::DataChange(sender);
    FPendingTyped = false;
}

// Change events are locked over the whole step and released on both ways out, as reading
// unreadable typed text can raise. The step starts from GetValue, so typed but not yet posted text
// counts: after typing 12, a step up by 1 gives 13.
void TcxCustomSpinEdit::DoSpin(TcxSpinKind kind)
{
    LockChangeEvents(true);
    try {
        Variant value;
        // DoEditing comes first: if editing is refused, no value is read and nothing changes.
        // GetSpinnedValue can also decline the step.
        if (DoEditing() && GetActiveSpinProperties()->GetSpinnedValue(kind, GetValue(), value, GetSpinIncrement(kind))) {
            const AnsiString oldText = GetText();
            const bool preserveSelection = GetActiveSpinProperties()->PreserveSelectionOnSpin();
            // The selection is read before UserSetText, which replaces the text it belongs to.
            const int selStart = preserveSelection ? GetSelStart() : 0;
            const int selLength = preserveSelection ? GetSelLength() : 0;
            const AnsiString text = ValueToDisplayText(value);
            const CaretHold caret(GetInnerTextEdit());
            // The new number and the cleared flags must be in place before the text is written.
            // DataChange copies FPendingTyped into FTyped, so a flag left over from a key would
            // mark the stepped text as typed.
            FLastValidValue = value;
            FTyped = false;
            FPendingTyped = false;
            UserSetText(text);
            FTyped = false;
            // A step that ends on the same text neither marks the editor as modified nor moves the
            // selection.
            if (text != oldText) {
                SetModifiedAfterEnter(true);
                if (preserveSelection)
                    SelectText(selStart, selLength);
                else
                    SelectText(int(text.size()), 0);
            }
        }
    } catch (...) {
        LockChangeEvents(false);
        throw;
    }
    LockChangeEvents(false);
}

double TcxCustomSpinEdit::GetSpinIncrement(TcxSpinKind kind)
{
    return GetActiveSpinProperties()->GetSpinIncrement(kind);
}

// Takes the spin kind plus one, or 0 to release. Without spin buttons, or with the code unchanged,
// there is nothing to repaint.
void TcxCustomSpinEdit::SetPressedSpinButton(int code)
{
    if (GetActiveSpinProperties()->GetSpinButtonCount() == 0 || FPressedSpinButton == code)
        return;
    FPressedSpinButton = code;
    // The refresh repaints the buttons whose look changed; the text keeps its place and size.
    // Deferred, it keeps the view as long as the button is released again by the paint.
    FRefreshingPressedLook = true;
    const bool keepsView = MarkRefreshesViewKeeping(true);
    // Restores the earlier setting, and not simply false, so a surrounding call keeps its own; it
    // also runs if the refresh raises.
    const TcxEditScopeExit restore([this, keepsView] {
        MarkRefreshesViewKeeping(keepsView);
        FRefreshingPressedLook = false;
    });
    RefreshAtCursor();
}

bool TcxCustomSpinEdit::IsWorkedOutViewCurrent()
{
    // The view stores a button index and the control a code one higher, so with no button held -1
    // matches 0 - 1. A view that shows another button as pressed has to be worked out again.
    return GetEditViewInfo()->PressedButton == FPressedSpinButton - 1 && TcxCustomMaskEdit::IsWorkedOutViewCurrent();
}

void TcxCustomSpinEdit::AdjustInnerControl()
{
    if (!FRefreshingPressedLook)
        TcxCustomMaskEdit::AdjustInnerControl();
}

void TcxCustomSpinEdit::StartSpinTimer()
{
    // In an editor that cannot be changed, repeats would do nothing, so no timer is made.
    if (GetActiveSpinProperties()->GetReadOnly() || !CanModify())
        return;
    FTimer = std::make_unique<TcxTimer>(nullptr);
    FTimer->SetInterval(kFirstRepeat);
    FTimer->SetOnTimer(TNotifyEvent(this, &TcxCustomSpinEdit::SpinTimerHandler));
}

void TcxCustomSpinEdit::SpinTimerHandler(TObject*)
{
    // The first tick shortens the interval, so a held button repeats after 400, 500, 600 and so
    // on.
    if (FTimer->GetInterval() == kFirstRepeat)
        FTimer->SetInterval(kNextRepeats);
    // Off the button the press pauses: the view then shows no pressed button.
    const int pressed = GetEditViewInfo()->PressedButton;
    if (pressed >= 0)
        DoSpin(TcxSpinKind(pressed));
}

void TcxCustomSpinEdit::StopSpin()
{
    // Only a spin in progress gives the mouse back: the focus a press gives comes after the press
    // took the capture, and the press must keep it.
    const bool spinning = FTimer != nullptr || FPressedSpinButton != 0;
    // spinning is worked out above because this line and the next clear the two things it reads.
    SetPressedSpinButton(0);
    FTimer.reset();
    if (spinning && HandleAllocated() && GetCapture() == GetHandle())
        ReleaseCapture();
}

void TcxCustomSpinEdit::DoButtonDown(Integer index)
{
    TcxCustomMaskEdit::DoButtonDown(index);
    // Back on the held button the paused repeat goes on at its own pace: no extra step, no
    // new first delay.
    if (FPressedSpinButton != 0 || index < 0 || FTimer != nullptr)
        return;
    // The first step comes at once and the timer starts after it. The button index serves directly
    // as the spin kind, so the buttons must stay in the order of the kinds.
    DoSpin(TcxSpinKind(index));
    StartSpinTimer();
}

void TcxCustomSpinEdit::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxCustomMaskEdit::MouseUp(button, shift, x, y);
    // The release of whichever mouse button ends the repeat.
    StopSpin();
}

void TcxCustomSpinEdit::EditFocusChanged()
{
    TcxCustomMaskEdit::EditFocusChanged();
    // Runs on gaining as well as losing the focus, so a key or button held across the change does
    // not go on stepping.
    StopSpin();
}

bool TcxCustomSpinEdit::DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint)
{
    if (!IsMouseWheelAllowed(shift))
        return false;
    // One message makes one step, however large the delta: 240 steps as far as 120. The wheel
    // counts as handled even if the step changed nothing.
    DoSpin(wheelDelta < 0 ? skDown : skUp);
    return true;
}

void TcxCustomSpinEdit::DoEditKeyDown(Word& key, TShiftState shift)
{
    FPendingTyped = false;
    TcxCustomSpinEditProperties* p = GetActiveSpinProperties();
    const bool spinKey = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT;
    // With UseCtrlIncrement on, these keys step only together with Ctrl; without it they fall
    // through to the ordinary key handling.
    if (spinKey && (!p->GetUseCtrlIncrement() || shift.Contains(ssCtrl))) {
        if (DoEditing()) {
            // Refreshes are put off until the end of the block, so the pressed look and the new
            // text can appear together.
            const bool deferred = DeferRefreshes(true);
            TcxEditScopeExit restore([this, deferred] { DeferRefreshes(deferred); });
            const TcxSpinKind kind = key == VK_PRIOR ? skFastUp : key == VK_UP ? skUp : key == VK_DOWN ? skDown
                                                                                                       : skFastDown;
            SetPressedSpinButton(kind + 1);
            // A key step takes over from a mouse press, so the mouse capture is given up.
            if (HandleAllocated() && GetCapture() == GetHandle())
                ReleaseCapture();
            DoSpin(kind);
        }
        // The key is consumed even if editing was refused; otherwise the inner edit would move its
        // caret with it.
        key = 0;
        return;
    }
    StopSpin();
    // Keys such as Delete or a paste shortcut change the text without a printable character, so
    // the mark is set for them as well. Escape is left out, as its change is not typed input.
    if (key != VK_ESCAPE)
        FPendingTyped = true;
    // Without CanEdit the text cannot be typed over, though the step keys above still work. A key
    // that would change it is reported through DoAfterKeyDown and then swallowed.
    if (!p->GetCanEdit() && CanKeyDownModifyEdit(key, shift)) {
        DoAfterKeyDown(key, shift);
        key = 0;
        return;
    }
    TcxCustomMaskEdit::DoEditKeyDown(key, shift);
}

void TcxCustomSpinEdit::DoEditKeyUp(Word& key, TShiftState shift)
{
    // A key that changed no text must not leave its mark behind, or the next change made by the
    // program would count as typed.
    FPendingTyped = false;
    TcxCustomMaskEdit::DoEditKeyUp(key, shift);
    if (key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT) {
        // Put off as in DoEditKeyDown, so a quick press and release need not repaint the button
        // twice.
        const bool deferred = DeferRefreshes(true);
        TcxEditScopeExit restore([this, deferred] { DeferRefreshes(deferred); });
        StopSpin();
    }
}

void TcxCustomSpinEdit::DoEditKeyPress(char& key)
{
    // Either character stands for the decimal separator in force, so the numeric keypad's key
    // works under each regional setting.
    if (key == '.' || key == ',')
        key = FormatSettings().DecimalSeparator;
    // The cast keeps characters above 127 from counting as negative and so slipping past the
    // check. Backspace is included because it changes the text; other control characters go
    // straight to the base.
    if (Byte(key) >= 32 || key == '\b') {
        if (IsValidChar(key)) {
            FPendingTyped = true;
        } else {
            key = 0;
            MessageBeep(0);
            return;
        }
    }
    TcxCustomMaskEdit::DoEditKeyPress(key);
}

bool TcxCustomSpinEdit::IsValidChar(char key)
{
    TcxCustomSpinEditProperties* p = GetActiveSpinProperties();
    // Without CanEdit only control characters pass, and not backspace, which would delete text.
    if (!p->GetCanEdit())
        return Byte(key) < 32 && key != '\b';
    // A handler may understand texts such as units or expressions, so no character can be ruled
    // out beforehand.
    if (p->OnGetValue)
        return true;
    // Each character is judged alone, wherever it stands: "1-e" passes here and is left for
    // TextToValue to judge as a whole.
    if ((key >= '0' && key <= '9') || key == '+' || key == '-' || key == 'e' || key == 'E')
        return true;
    if (p->GetValueType() == vtFloat && key == FormatSettings().DecimalSeparator)
        return true;
    return Byte(key) < 32 || p->GetExtraValidChars().test(Byte(key));
}

template <>
void ClassDescription<TcxCustomSpinEdit>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TcxCustomSpinEdit)

TcxSpinEdit::TcxSpinEdit(TComponent* owner) : TcxCustomSpinEdit(owner, SpinEditKind(ClassOf<TcxSpinEditProperties>()))
{
}

TcxSpinEditProperties* TcxSpinEdit::GetProperties() const
{
    return static_cast<TcxSpinEditProperties*>(TcxCustomEdit::GetProperties());
}

void TcxSpinEdit::SetProperties(TcxSpinEditProperties* value)
{
    // Copies the settings into the editor's own properties object; the caller's object is not
    // kept.
    GetProperties()->Assign(value);
}

template <>
void ClassDescription<TcxSpinEdit>::Describe(TClassTables& t)
{
    t.Property("Properties", &TcxSpinEdit::GetProperties, &TcxSpinEdit::SetProperties);
    PublishControlProperties(
        t,
        "Anchors Constraints DragCursor DragKind DragMode ParentShowHint PopupMenu ShowHint "
        "TabStop Visible OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag "
        "OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseEnter OnMouseLeave "
        "OnMouseMove OnMouseUp OnStartDock OnStartDrag",
        {{"TabStop", true}});
    PublishEditControlProperties(t, "ImeMode ImeName ParentColor ParentFont OnEditing");
    // The edit value holds the same and is what is written.
    PublishThrough<TcxSpinEdit, Variant>(
        t, "Value", [](TcxSpinEdit& e) { return e.GetValue(); },
        [](TcxSpinEdit& e, Variant v) { e.SetValue(v); })
        .Stored(false);
}
IMPLEMENT_CLASS(TcxSpinEdit)

template <> void ClassDescription<TcxFilterSpinEditHelper>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxFilterSpinEditHelper)

TClass TcxFilterSpinEditHelper::GetFilterEditClass() const
{
    return ClassOf<TcxSpinEdit>();
}

void TcxFilterSpinEditHelper::InitializeProperties(TcxCustomEditProperties* properties,
                                                   TcxCustomEditProperties* sourceProperties, bool keepButtons) const
{
    // The base receives the source's properties, so CanEdit is switched on after it: a filter
    // value must be typed even where the source editor allows only stepping.
    TcxFilterMaskEditHelper::InitializeProperties(properties, sourceProperties, keepButtons);
    if (auto* spin = dynamic_cast<TcxCustomSpinEditProperties*>(properties))
        spin->SetCanEdit(true);
}

TcxFilterOperators TcxFilterSpinEditHelper::GetSupportedFilterOperators(TcxCustomEditProperties*,
                                                                        const TcxValueType*, bool extendedSet) const
{
    // The operators are those for numbers whatever the properties or value type, so both arguments
    // are ignored.
    return NumericFilterOperators(extendedSet);
}

void InitializeSpinEditUnit()
{
    GetEditorKindRegistry().Register(ClassOf<TcxSpinEditProperties>(), AnsiString(kSpinEditKindText));
    // Ties the properties class to its helper, through which filtering finds the editor class and
    // operators for this kind.
    GetFilterEditsController().AddPair(ClassOf<TcxSpinEditProperties>(), ClassOf<TcxFilterSpinEditHelper>());
    RegisterClasses({ClassOf<TcxSpinEdit>()});
}

void FinalizeSpinEditUnit()
{
    // Undone in reverse: the filter pair goes before the kind it refers to.
    GetFilterEditsController().RemovePair(ClassOf<TcxSpinEditProperties>(), ClassOf<TcxFilterSpinEditHelper>());
    GetEditorKindRegistry().Unregister(ClassOf<TcxSpinEditProperties>());
}
