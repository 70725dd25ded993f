/*
 * Implements a numeric bar item and its in-place control, where the number lives as text with an
 * optional prefix and is parsed again when it is needed. Setters funnel through Normalise and
 * Format into Reformat, so the stored text follows the value type, limits and prefix. Arrow keys,
 * the wheel and the two buttons all end in ButtonClick, which steps the edited value. The control
 * adds press and auto-repeat state: FPressedPart is the button shown down, FHeldPart the one the
 * mouse went down on, and a nonzero FTimerId means a repeat is running.
 */
#include "controls/ribbon/bar_spin_edit.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_painter.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/int_text.h"
#include "platform/user/window_api.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/object_links.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
const TEnumInfo kPrefixPlaceInfo{{"ppStart", "ppEnd"}};
const TEnumInfo kSpinValueTypeInfo{{"svtInteger", "svtFloat"}};

// The first auto-repeat timer and the steady one that replaces it.
constexpr UINT_PTR kFirstRepeatTimer = 1;
constexpr UINT_PTR kRepeatTimer = 2;

bool IsSpinPart(int part)
{
    return part == kSpinPartUp || part == kSpinPartDown;
}

// Whatever is not the up part counts as down, so callers must pass one of the two spin parts.
TdxBarSpinEditButton ButtonOfPart(int part)
{
    return part == kSpinPartUp ? sbUp : sbDown;
}
} // namespace

template <> void ClassDescription<TdxBarSpinEdit>::Describe(TClassTables& t)
{
    using S = TdxBarSpinEdit;
    // Increment, MaxValue and MinValue lose their fraction while the type is svtInteger, so
    // svtFloat has to be set before fractional values are given to them: 0.5 as Increment would
    // otherwise become 1.
    t.Property("ValueType", &S::GetValueType, &S::SetValueType, kSpinValueTypeInfo).Default(svtInteger);
    t.Property("Increment", &S::GetIncrement, &S::SetIncrement).Stored(&S::IsIncrementStored);
    t.Property("MaxValue", &S::GetMaxValue, &S::SetMaxValue).Stored(&S::IsMaxValueStored);
    t.Property("MinValue", &S::GetMinValue, &S::SetMinValue).Stored(&S::IsMinValueStored);
    t.Property("Prefix", &S::GetPrefix, &S::SetPrefix);
    t.Property("PrefixPlace", &S::GetPrefixPlace, &S::SetPrefixPlace, kPrefixPlaceInfo).Default(ppEnd);
    t.Property("Value", &S::GetValue, &S::SetValue).Stored(&S::IsValueStored);
    t.Field("OnButtonClick", &S::OnButtonClick);
}
IMPLEMENT_CLASS(TdxBarSpinEdit)

template <> void ClassDescription<TdxBarSpinEditControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarSpinEditControl)

UINT SpinFirstRepeatDelay(UINT doubleClickTime)
{
    // A double-click time under 110 ms would leave no pause (or wrap round below zero).
    return doubleClickTime > 110 ? doubleClickTime - 100 : 10;
}

// --- Item --------------------------------------------------------------------------------------

TdxBarSpinEdit::TdxBarSpinEdit(TComponent* owner) : TdxBarEdit(owner)
{
    // Written straight to the field so that the item starts with a text Parse can convert.
    FText = "0";
}

// Removes the first occurrence wherever it stands, regardless of FPrefixPlace, so a text formatted
// under the other place still parses.
AnsiString TdxBarSpinEdit::WithoutPrefix(const AnsiString& text) const
{
    AnsiString result = text;
    if (!FPrefix.empty())
        if (const std::size_t at = result.find(FPrefix); at != AnsiString::npos)
            result.erase(at, FPrefix.size());
    return result;
}

bool TdxBarSpinEdit::Converts(const AnsiString& number) const
{
    if (FValueType == svtFloat) {
        Extended value;
        return TryStrToFloat(number, value);
    }
    Integer value;
    return TryStrToInt(number, value);
}

// Text that does not convert yields FMinValue rather than an error. Callers that must tell the two
// apart ask Converts first, as SetText does.
Extended TdxBarSpinEdit::Parse(const AnsiString& text) const
{
    const AnsiString number = WithoutPrefix(text);
    if (FValueType == svtFloat) {
        Extended value;
        return TryStrToFloat(number, value) ? value : FMinValue;
    }
    Integer value;
    return TryStrToInt(number, value) ? Extended(value) : FMinValue;
}

AnsiString TdxBarSpinEdit::Format(Extended value) const
{
    const AnsiString number = FValueType == svtFloat ? FloatToStr(value) : IntToStr(Int64(std::trunc(value)));
    return FPrefixPlace == ppStart ? FPrefix + number : number + FPrefix;
}

// Truncation is toward zero, so -2.7 becomes -2, and it comes before the clamp. With active limits
// of 0 and 10, an integer item turns 12.9 into 12 and then 10.
Extended TdxBarSpinEdit::Normalise(Extended value) const
{
    if (FValueType == svtInteger)
        value = std::trunc(value);
    if (LimitsActive())
        value = std::min(std::max(value, FMinValue), FMaxValue);
    return value;
}

void TdxBarSpinEdit::Reformat(Extended value)
{
    const AnsiString text = Format(Normalise(value));
    // The inherited setter is called on purpose: this class's SetText comes back to Reformat and
    // would recurse, as FText would still hold the old text.
    if (text != FText)
        TdxBarEdit::SetText(text);
}

void TdxBarSpinEdit::SetValue(Extended value)
{
    Reformat(value);
}

// While an editor is open the number goes to the edited text and FText is not written here;
// otherwise it goes to the stored value.
void TdxBarSpinEdit::SetCurValue(Extended value)
{
    if (GetEditingControl() != nullptr)
        SetCurText(Format(Normalise(value)));
    else
        SetValue(value);
}

void TdxBarSpinEdit::SetText(const AnsiString& value)
{
    const AnsiString number = WithoutPrefix(value);
    // A text that is no number leaves the value as it was.
    if (!Converts(number))
        return;
    Reformat(Parse(value));
}

// Keeps the step positive. An integer item turns 2.7 into 2, and 0.5 or -3 into 1; a float item
// keeps 0.25 but replaces zero or a negative step by 1.
void TdxBarSpinEdit::SetIncrement(Extended value)
{
    if (FValueType == svtInteger) {
        value = std::trunc(value);
        if (value < 1)
            value = 1;
    } else if (value <= 0) {
        value = 1;
    }
    FIncrement = value;
}

// Used by setters that alter how text is read or written. If the prefix changed first, a text
// holding the old prefix would no longer convert and Parse would fall back to FMinValue.
void TdxBarSpinEdit::KeepingValue(const std::function<void()>& change)
{
    // The value and the edited value are read under the old settings and written under the new.
    const Extended current = GetValue(), edited = GetCurValue();
    change();
    Reformat(current);
    if (GetEditingControl() != nullptr)
        SetCurValue(edited);
}

void TdxBarSpinEdit::SetMaxValue(Extended value)
{
    if (FValueType == svtInteger)
        value = std::trunc(value);
    if (value == FMaxValue)
        return;
    KeepingValue([&] {
        FMaxValue = value;
        // The limit set last wins and pushes the other one along: with a range of 10 to 100, a new
        // maximum of 5 makes both limits 5. SetMinValue mirrors this.
        FMinValue = std::min(FMinValue, FMaxValue);
    });
}

void TdxBarSpinEdit::SetMinValue(Extended value)
{
    if (FValueType == svtInteger)
        value = std::trunc(value);
    if (value == FMinValue)
        return;
    KeepingValue([&] {
        FMinValue = value;
        FMaxValue = std::max(FMaxValue, FMinValue);
    });
}

void TdxBarSpinEdit::SetPrefix(const AnsiString& value)
{
    if (value != FPrefix)
        KeepingValue([&] { FPrefix = value; });
}

void TdxBarSpinEdit::SetPrefixPlace(TdxBarSpinEditPrefixPlace value)
{
    if (value != FPrefixPlace)
        KeepingValue([&] { FPrefixPlace = value; });
}

void TdxBarSpinEdit::SetValueType(TdxBarSpinEditValueType value)
{
    if (value == FValueType)
        return;
    // Going to float needs no rewrite, because integer text also reads as a float.
    if (value != svtInteger) {
        FValueType = value;
        return;
    }
    // The value must be read while the type is still float: "2.7" does not convert as an integer,
    // but read first it is written back as "2". The increment and limits are made whole before
    // that write, as Normalise uses the limits.
    KeepingValue([&] {
        FValueType = value;
        SetIncrement(FIncrement);
        FMinValue = std::trunc(FMinValue);
        FMaxValue = std::trunc(FMaxValue);
    });
}

// The limits are applied by SetCurValue, so with active limits 99 plus a step of 5 stops at a
// maximum of 100. The event is raised even if the number did not move, and comes last because its
// handler may destroy the objects involved.
void TdxBarSpinEdit::ButtonClick(TdxBarSpinEditButton button)
{
    const Extended current = GetCurValue();
    SetCurValue(button == sbUp ? current + FIncrement : current - FIncrement);
    if (OnButtonClick)
        OnButtonClick(this, button);
}

void TdxBarSpinEdit::KeyDown(Word& key, TShiftState shift)
{
    TdxBarEdit::KeyDown(key, shift);
    if ((key != VK_UP && key != VK_DOWN) || FReadOnly)
        return;
    auto* control = dynamic_cast<TdxBarSpinEditControl*>(GetEditingControl());
    if (control == nullptr)
        return;
    const int part = key == VK_UP ? kSpinPartUp : kSpinPartDown;
    // Zeroing the key marks it as handled, so the part has to be worked out beforehand.
    key = 0;
    // During a mouse repeat the pressed part belongs to the mouse. Changing it here would make it
    // differ from FHeldPart and stall the timer's steps.
    if (!control->IsRepeating())
        control->SetPressedPart(part);
    ButtonClick(ButtonOfPart(part));
}

void TdxBarSpinEdit::KeyUp(Word& key, TShiftState shift)
{
    TdxBarEdit::KeyUp(key, shift);
    if (key != VK_UP && key != VK_DOWN)
        return;
    if (auto* control = dynamic_cast<TdxBarSpinEditControl*>(GetEditingControl()))
        if (!control->IsRepeating())
            control->SetPressedPart(-1);
}

// Judges one character at a time, not the resulting text. A sequence such as "1-2" can be typed
// where negatives are allowed, and SetText then ignores it because it does not convert.
void TdxBarSpinEdit::KeyPress(char& key)
{
    TdxBarEdit::KeyPress(key);
    const char c = key;
    const bool allowed = c == 3 || c == 8 || c == 22 || c == 24 || (c >= '0' && c <= '9') ||
                         (c == '-' && FMinValue < 0) ||
                         (FValueType == svtFloat && c == FormatSettings().DecimalSeparator);
    if (!allowed)
        key = 0;
}

// --- Control -----------------------------------------------------------------------------------

TdxBarSpinEditControl::~TdxBarSpinEditControl()
{
    StopRepeat();
}

TdxBarSpinEdit* TdxBarSpinEditControl::GetSpinEdit() const
{
    return dynamic_cast<TdxBarSpinEdit*>(GetItem());
}

// A part of -1 means no button is down. A read-only item forces -1, which also lifts a button that
// was already down, and the repaint happens only on a real change.
void TdxBarSpinEditControl::SetPressedPart(int part)
{
    TdxBarSpinEdit* item = GetSpinEdit();
    if (item != nullptr && item->FReadOnly)
        part = -1;
    if (part == FPressedPart)
        return;
    FPressedPart = part;
    Repaint();
}

void TdxBarSpinEditControl::CalcParts()
{
    // The inherited call comes first because the painter is handed the box rectangle from FParts.
    TdxBarEditControl::CalcParts();
    if (GetPainter() != nullptr && FParts.size() >= 5 && !IsVertical())
        GetPainter()->CalcSpinParts(GetDrawParams(), FParts.data(), FParts[kEditPartBox]);
}

void TdxBarSpinEditControl::CalcDrawParams(bool full)
{
    TdxBarEditControl::CalcDrawParams(full);
    TdxBarEditLikeControlDrawParams* p = GetEditDrawParams();
    // The same numbering, 1 for up and 2 for down, is passed to DrawSpinButton; 0 stands for
    // neither.
    p->PressedSpinPart = FPressedPart == kSpinPartUp ? 1 : FPressedPart == kSpinPartDown ? 2 : 0;
}

void TdxBarSpinEditControl::AdjustEditWindowRect(TRect& r)
{
    if (GetPainter() != nullptr)
        GetPainter()->AdjustSpinEditRect(GetDrawParams(), r);
}

// Paints the buttons before the rest of the edit, then takes their area out of the clip region so
// that the inherited drawing cannot cover them.
void TdxBarSpinEditControl::DrawEdit()
{
    TdxBarPainter* painter = GetPainter();
    TdxBarItemControlDrawParams* p = GetDrawParams();
    if (painter != nullptr && p != nullptr && p->Canvas != nullptr && FParts.size() >= 5 &&
        !IsRectEmpty(FParts[kSpinPartUp])) {
        CalcDrawParams(false);
        TRect area;
        UnionRect(area, FParts[kSpinPartUp], FParts[kSpinPartDown]);
        TRect borders;
        painter->GetSpinButtonBorders(borders);
        // Widens the joined button rectangles by the painter's borders: 80,2,96,20 with borders of
        // 1 becomes 79,1,97,21.
        area.Left -= borders.Left;
        area.Top -= borders.Top;
        area.Right += borders.Right;
        area.Bottom += borders.Bottom;
        HDC dc = p->Canvas->GetHandle();
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, area.Left, area.Top, area.Right, area.Bottom);
        painter->FillSpinButtonBackground(p, area);
        painter->DrawSpinButton(p, FParts[kSpinPartUp], 1);
        painter->DrawSpinButton(p, FParts[kSpinPartDown], 2);
        // The narrow clip must be undone before the exclusion, or the inherited drawing would have
        // no area left to paint in.
        RestoreDC(dc, saved);
        ExcludeClipRect(dc, area.Left, area.Top, area.Right, area.Bottom);
    }
    TdxBarEditControl::DrawEdit();
}

// Mouse messages reach the editor in its own coordinates, while the parts are laid out in the
// bar's.
int TdxBarSpinEditControl::PartAtEditPoint(LPARAM lParam)
{
    TPoint p;
    EditPointToBar(LParamToPoint(lParam), p);
    return GetPartAt(p);
}

void TdxBarSpinEditControl::PressAt(int part)
{
    TdxBarSpinEdit* item = GetSpinEdit();
    HWND editor = GetEditHandle();
    if (item == nullptr || item->FReadOnly || !IsSpinPart(part) || editor == nullptr)
        return;
    SetPressedPart(part);
    FHeldPart = part;
    SetCapture(editor);
    // The click runs the user's handler, which may destroy this control or end the press. No
    // member may be touched before the guard is checked, and no timer starts for a press that is
    // already over.
    TcxObjectLinkGuard self(this);
    item->ButtonClick(ButtonOfPart(part));
    if (!self.Alive() || FPressedPart < 0)
        return;
    // The timer starts only after the first step; a double-click time of 500 ms gives a first
    // delay of 400 ms.
    FTimerId = SetTimer(editor, kFirstRepeatTimer, SpinFirstRepeatDelay(GetDoubleClickTime()), nullptr);
}

void TdxBarSpinEditControl::StopRepeat()
{
    if (FTimerId == 0)
        return;
    HWND editor = GetEditHandle();
    if (editor != nullptr) {
        KillTimer(editor, kFirstRepeatTimer);
        KillTimer(editor, kRepeatTimer);
    }
    // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED to
    // the editor at once and a nonzero id would lead EditWndProc back into the repeat handling.
    FTimerId = 0;
    FHeldPart = -1;
    if (editor != nullptr && GetCapture() == editor)
        ReleaseCapture();
}

void TdxBarSpinEditControl::CloseUp()
{
    if (FPressedPart < 0)
        StopRepeat();
}

void TdxBarSpinEditControl::DoMouseDown(bool byMouse, TShiftState shift)
{
    TCustomdxBarControl* bar = GetBarControl();
    int part = -1;
    if (byMouse && bar != nullptr && bar->HandleAllocated()) {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(bar->Handle(), &p);
        part = GetPartAt({p.X, p.Y});
    }
    if (!IsSpinPart(part) || FPressedPart >= 0) {
        TdxBarEditControl::DoMouseDown(byMouse, shift);
        return;
    }
    // A press on a button steps at once and takes the editor, which then follows the held button.
    TcxObjectLinkGuard self(this);
    // PressAt needs an editor window, so focus comes first. Focusing can run other code, hence the
    // check that the control still exists.
    SetFocused(true);
    if (self.Alive())
        PressAt(part);
}

void TdxBarSpinEditControl::EditWndProc(TMessage& message)
{
    TcxObjectLinkGuard self(this);
    const UINT msg = message.Msg;
    if (msg == WM_TIMER && FTimerId != 0 && (message.WParam == kFirstRepeatTimer || message.WParam == kRepeatTimer)) {
        HWND editor = GetEditHandle();
        if (message.WParam == kFirstRepeatTimer) {
            KillTimer(editor, kFirstRepeatTimer);
            FTimerId = SetTimer(editor, kRepeatTimer, kSpinRepeatInterval, nullptr);
        }
        TdxBarSpinEdit* item = GetSpinEdit();
        // With the pointer off the button the timer keeps running but does not step; stepping
        // resumes when the pointer returns. After the click nothing of this object is used, as the
        // handler may have destroyed it.
        if (item != nullptr && FPressedPart >= 0 && FPressedPart == FHeldPart)
            item->ButtonClick(ButtonOfPart(FHeldPart));
        return;
    }
    if (FTimerId != 0) {
        switch (msg) {
        case WM_MOUSEMOVE:
            // The held button rises while the pointer is off it.
            SetPressedPart(PartAtEditPoint(message.LParam) == FHeldPart ? FHeldPart : -1);
            return;
        case WM_LBUTTONUP:
            StopRepeat();
            if (self.Alive())
                SetPressedPart(-1);
            return;
        case WM_CAPTURECHANGED:
            // Another window took the mouse: the repeat ends with the press.
            StopRepeat();
            if (self.Alive())
                SetPressedPart(-1);
            break;
        default: break;
        }
    }
    // The inherited handler sees the message before the wheel and press handling below, and may
    // destroy the control.
    TdxBarEditControl::EditWndProc(message);
    if (!self.Alive())
        return;
    TdxBarSpinEdit* item = GetSpinEdit();
    if (msg == WM_MOUSEWHEEL && item != nullptr && !item->FReadOnly) {
        // A wheel message makes one step whatever the size of its delta: 120 and 240 both step up
        // once, -120 steps down once.
        item->ButtonClick(GET_WHEEL_DELTA_WPARAM(message.WParam) < 1 ? sbDown : sbUp);
        return;
    }
    if (msg == WM_LBUTTONDOWN && FPressedPart < 0) {
        const int part = PartAtEditPoint(message.LParam);
        if (IsSpinPart(part))
            PressAt(part);
    }
}
