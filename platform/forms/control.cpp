/*
 * The common base of visual controls: bounds, visibility, properties that follow the parent, text,
 * mouse input, dragging and popup menus. A setter typically stores its value and then sends the
 * control a message with Perform, which passes through WindowProc and WndProc to the handlers
 * registered at the end of the file. A control without a window of its own draws, captures the
 * mouse and finds its screen position through its parent. Two global pointers record which control
 * has the capture and which has the mouse; neither owns its control, so the destructor clears
 * them.
 */
#include "platform/forms/control.h"

#include "platform/classes/class_cast.h"
#include "platform/classes/form_reader.h"
#include "platform/forms/action_links.h"
#include "platform/forms/actions.h"
#include "platform/forms/control_strings.h"
#include "platform/forms/controls_internal.h"
#include "platform/forms/drag_drop.h"
#include "platform/forms/win_control.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
TControl* gCaptureControl = nullptr;  // a non-windowed control holding the capture through its parent
// The control that was last told the mouse is over it; null when there is none.
TControl* gMouseControl = nullptr;
// While this is null, no popup menu is shown from here.
TPopupMenuHook gPopupMenuHook = nullptr;
THintMouseMessageHook gHintMouseMessageHook = nullptr;

// A context menu request from the keyboard has no mouse position and carries -1, -1.
bool IsInvalidPoint(const TPoint& p)
{
    return p.X == -1 && p.Y == -1;
}

// The pointer changes before any message goes out, so a handler that asks already sees the new
// control. The handler of the leave message may move the mouse on or destroy the new control,
// which resets the pointer; the second comparison then suppresses the enter message.
void SetMouseControl(TControl* control)
{
    if (gMouseControl == control)
        return;
    TControl* old = gMouseControl;
    gMouseControl = control;
    if (old != nullptr)
        old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
    if (control != nullptr && gMouseControl == control)
        control->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(control));
}
}  // namespace

// --- Free functions ---------------------------------------------------------------------------

TPoint MessageScreenPos()
{
    const DWORD pos = GetMessagePos();
    // The macros keep the sign, which matters on a monitor left of or above the primary one, where
    // coordinates are negative.
    return {GET_X_LPARAM(LPARAM(pos)), GET_Y_LPARAM(LPARAM(pos))};
}

void SetPopupMenuHook(TPopupMenuHook hook)
{
    gPopupMenuHook = hook;
}

void SetHintMouseMessageHook(THintMouseMessageHook hook)
{
    gHintMouseMessageHook = hook;
}

// Windows knows only the window that has the capture. The remembered child is answered only as
// long as that window is its parent; otherwise the window's own control is.
TControl* GetCaptureControl()
{
    TControl* result = FindControl(GetCapture());
    if (result != nullptr && gCaptureControl != nullptr && gCaptureControl->GetParent() == result)
        return gCaptureControl;
    return result;
}

// The old capture ends first in every case. A control without a window is remembered, and its
// parent's window takes the capture; if it has no parent either, the call amounts to a release.
void SetCaptureControl(TControl* control)
{
    ReleaseCapture();
    gCaptureControl = nullptr;
    if (control == nullptr)
        return;
    auto* windowed = ClassCast<TWinControl>(control);
    if (windowed == nullptr) {
        if (control->GetParent() == nullptr)
            return;
        gCaptureControl = control;
        windowed = control->GetParent();
    }
    SetCapture(windowed->GetHandle());
}

TControl* GetMouseControl()
{
    return gMouseControl;
}

void UpdateMouseControl(const TPoint& screen)
{
    SetMouseControl(FindDragTarget(screen, /*allowDisabled=*/false));
}

// Forgets a control that is going away, so that no later mouse message reaches freed memory.
void ControlDestroyed(TControl* control)
{
    if (gCaptureControl == control)
        gCaptureControl = nullptr;
    if (gMouseControl == control)
        gMouseControl = nullptr;
}

// Walks up from the window under the point, so a point over a child window that belongs to no
// control finds the nearest control around it.
TWinControl* FindVCLWindow(const TPoint& screen)
{
    for (HWND wnd = WindowFromPoint(screen); wnd != nullptr; wnd = GetParent(wnd))
        if (TWinControl* control = FindControl(wnd))
            return control;
    return nullptr;
}

// Prefers the child that the window finds at the point, and falls back on the window itself.
TControl* FindDragTarget(const TPoint& screen, bool allowDisabled)
{
    TWinControl* window = FindVCLWindow(screen);
    if (window == nullptr)
        return nullptr;
    if (TControl* control = window->ControlAtPos(window->ScreenToClient(screen), allowDisabled))
        return control;
    return window;
}

TControl* ControlAtPos(TWinControl* parent, const TPoint& point, bool allowDisabled, bool allowWinControls)
{
    return parent != nullptr ? parent->ControlAtPos(point, allowDisabled, allowWinControls) : nullptr;
}

// --- TControl ---------------------------------------------------------------------------------

TControl::TControl(TComponent* owner) : TComponent(owner)
{
    // Perform calls through this field rather than WndProc directly, so replacing it intercepts
    // all messages sent that way.
    WindowProc = TWndMethod(this, &TControl::WndProc);
    FFont = std::make_unique<TFont>();
    // Reports changes made inside the font object too, for example a new size, not just those made
    // through SetFont.
    FFont->OnChange = TNotifyEvent(this, &TControl::FontChanged);
    FConstraints = std::make_unique<TSizeConstraints>(this);
    FConstraints->OnChange = TNotifyEvent(this, &TControl::DoConstraintsChange);
}

TControl::~TControl()
{
    if (FParent != nullptr)
        FParent->RemoveControl(this);
    if (DragControl() == this)
        CancelDrag();
    LeaveDockSiteOnDestroy();
    // Comes after the removal from the parent and the end of a drag, so that a pointer to this
    // control set during those steps is cleared as well.
    ControlDestroyed(this);
}

// Leaves the old parent before joining the new one; null just detaches the control.
void TControl::SetParent(TWinControl* parent)
{
    if (FParent == parent)
        return;
    if (parent == this)
        throw EInvalidOperation(SControlParentSetToSelf);
    if (FParent != nullptr)
        FParent->RemoveControl(this);
    if (parent != nullptr)
        parent->InsertControl(this);
}

// The size is limited first because the range for the position depends on it: were the limit 1000,
// a width of 300 would allow a left of at most 700, which keeps the right edge within 1000. A
// negative size counts as 0 here.
void KeepWithinControlCoordinates(Integer& left, Integer& top, Integer& width, Integer& height)
{
    constexpr Integer limit = kMaxControlCoordinate;
    width = std::min(width, limit);
    height = std::min(height, limit);
    left = std::clamp(left, -limit, limit - std::max(width, 0));
    top = std::clamp(top, -limit, limit - std::max(height, 0));
}

// The one path for moving and resizing. CheckNewSize may refuse the size or alter it, and bounds
// that come out unchanged end the call without a message, repaint or OnResize.
void TControl::SetBounds(Integer left, Integer top, Integer width, Integer height)
{
    if (!CheckNewSize(width, height))
        return;
    KeepWithinControlCoordinates(left, top, width, height);
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight)
        return;
    // Must run while the fields still hold the old bounds: it marks the area being left, to be
    // erased because the control no longer covers it.
    InvalidateControl(FVisible, false);
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    UpdateAnchorRules();
    Invalidate();
    Perform(WM_WINDOWPOSCHANGED, 0, 0);
    RequestAlign();
    // OnResize is held back while the control is being loaded.
    if (!FComponentState.Contains(csLoading))
        Resize();
}

TRect TControl::GetClientRect()
{
    return Rect(0, 0, FWidth, FHeight);
}

void TControl::SetClientWidth(Integer value)
{
    SetClientSize(TPoint{value, GetClientHeight()});
}

void TControl::SetClientHeight(Integer value)
{
    SetClientSize(TPoint{GetClientWidth(), value});
}

// Changes the outer size by the difference the client area needs: with a width of 100, a client
// width of 96 and a wanted 50, the new width is 54. SetBounds may still adjust it.
void TControl::SetClientSize(const TPoint& value)
{
    const TRect client = GetClientRect();
    SetBounds(FLeft, FTop, FWidth - client.Right + value.X, FHeight - client.Bottom + value.Y);
}

// Adds up the offsets through the chain of parents. Without a parent there is no place on the
// screen, so it raises an exception.
TPoint TControl::GetClientOrigin()
{
    if (FParent == nullptr)
        throw EInvalidOperation(Format(SParentRequired, {Name()}));
    TPoint origin = FParent->GetClientOrigin();
    return {origin.X + FLeft, origin.Y + FTop};
}

TPoint TControl::ClientToScreen(const TPoint& point)
{
    const TPoint origin = GetClientOrigin();
    return {point.X + origin.X, point.Y + origin.Y};
}

TPoint TControl::ScreenToClient(const TPoint& point)
{
    const TPoint origin = GetClientOrigin();
    return {point.X - origin.X, point.Y - origin.Y};
}

// Sums the positions from this control up to the given ancestor, or to the direct parent when null
// is passed.
TPoint TControl::ClientToParent(const TPoint& point, TWinControl* parent)
{
    if (parent == nullptr)
        parent = FParent;
    if (parent == nullptr)
        throw EInvalidOperation(Format(SParentRequired, {Name()}));
    TPoint result = point;
    for (TControl* control = this; control != parent; control = control->FParent) {
        // The chain ended without meeting parent, so parent is not an ancestor and the sum would
        // mean nothing.
        if (control == nullptr)
            throw EInvalidOperation(Format(SParentRequired, {Name()}));
        result.X += control->FLeft;
        result.Y += control->FTop;
    }
    return result;
}

// Finds where the control's own origin lies in parent and subtracts it, so it raises in the same
// cases as ClientToParent.
TPoint TControl::ParentToClient(const TPoint& point, TWinControl* parent)
{
    const TPoint offset = ClientToParent(TPoint{0, 0}, parent);
    return {point.X - offset.X, point.Y - offset.Y};
}

void TControl::SetVisible(bool value)
{
    if (FVisible == value)
        return;
    // Called while FVisible still has the old value.
    VisibleChanging();
    FVisible = value;
    Perform(CM_VISIBLECHANGED, value ? 1 : 0, 0);
    // The parent aligns its children anew, as the space of a hidden control may go to others and a
    // shown one needs its own.
    RequestAlign();
}

void TControl::Show()
{
    if (FParent != nullptr)
        FParent->ShowControl(this);
    SetVisible(true);
}

void TControl::Hide()
{
    SetVisible(false);
}

// True only if the control and its chain of parents are showing; FVisible alone says nothing about
// the parents.
bool TControl::Showing()
{
    return FVisible && FParent != nullptr && FParent->Showing();
}

void TControl::SetEnabled(bool value)
{
    if (FEnabled == value)
        return;
    FEnabled = value;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetColor(TColor value)
{
    // Choosing a colour, even the one the control has, is choosing not to follow the parent's:
    // a class that sets its default colour keeps it on a coloured parent.
    FParentColor = false;
    if (FColor == value)
        return;
    FColor = value;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool value)
{
    if (FParentColor == value)
        return;
    FParentColor = value;
    // While properties are being read the parent's value is not fetched; ReadState sends the same
    // message once reading is done.
    if (FParent != nullptr && !FComponentState.Contains(csReading))
        Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetFont(TFont* value)
{
    FFont->Assign(value);
}

void TControl::SetParentFont(bool value)
{
    if (FParentFont == value)
        return;
    FParentFont = value;
    if (FParent != nullptr && !FComponentState.Contains(csReading))
        Perform(CM_PARENTFONTCHANGED, 0, 0);
}

// Any change to the font ends following the parent. CMParentFontChanged causes such a change
// itself and sets the flag again afterwards.
void TControl::FontChanged(TObject*)
{
    FParentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

// Choosing a different mode stops following the parent's; choosing the present one returns early
// and leaves that flag alone, unlike SetColor.
void TControl::SetBiDiMode(TBiDiMode value)
{
    if (FBiDiMode == value)
        return;
    FBiDiMode = value;
    FParentBiDiMode = false;
    Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool value)
{
    if (FParentBiDiMode == value)
        return;
    FParentBiDiMode = value;
    if (FParent != nullptr && !FComponentState.Contains(csReading))
        Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

bool TControl::IsRightToLeft() const
{
    return FBiDiMode != bdLeftToRight;
}

bool TControl::UseRightToLeftAlignment() const
{
    return FBiDiMode == bdRightToLeft;
}

bool TControl::UseRightToLeftReading() const
{
    return FBiDiMode != bdLeftToRight;
}

// bdRightToLeft gives reading order, alignment and scroll bar, bdRightToLeftNoAlign leaves out the
// alignment, and any other mode except bdLeftToRight gives the reading order alone.
bool TControl::UseRightToLeftScrollBar() const
{
    return FBiDiMode == bdRightToLeft || FBiDiMode == bdRightToLeftNoAlign;
}

Longint TControl::DrawTextBiDiModeFlags(Longint flags) const
{
    Longint result = flags;
    // Right-to-left alignment mirrors a left or right alignment; centred text stays.
    if (UseRightToLeftAlignment() && (result & DT_CENTER) == 0) {
        // DT_LEFT is 0, so left alignment shows only as the absence of DT_RIGHT.
        if (result & DT_RIGHT)
            result &= ~Longint(DT_RIGHT);
        else
            result |= DT_RIGHT;
    }
    return result | DrawTextBiDiModeFlagsReadingOnly();
}

Longint TControl::DrawTextBiDiModeFlagsReadingOnly() const
{
    return UseRightToLeftReading() ? Longint(DT_RTLREADING) : 0;
}

void TControl::SetCursor(TCursor value)
{
    if (FCursor == value)
        return;
    FCursor = value;
    Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetShowHint(bool value)
{
    if (FShowHint == value)
        return;
    FShowHint = value;
    // A value set directly ends following the parent; CMParentShowHintChanged sets the flag again
    // after using this setter.
    FParentShowHint = false;
    Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool value)
{
    if (FParentShowHint == value)
        return;
    FParentShowHint = value;
    if (FParent != nullptr && !FComponentState.Contains(csReading))
        Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

// The pointer does not own the menu. Registering for its free notification lets Notification clear
// the pointer when the menu is destroyed first.
void TControl::SetPopupMenu(TComponent* value)
{
    if (FPopupMenu == value)
        return;
    if (FPopupMenu != nullptr)
        FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = value;
    if (value != nullptr)
        value->FreeNotification(this);
}

// Text is read and written by messages, so a derived class can keep it elsewhere by answering
// them; otherwise DefaultHandler serves it from FText.
Integer TControl::GetTextLen()
{
    return Integer(Perform(WM_GETTEXTLENGTH, 0, 0));
}

Integer TControl::GetTextBuf(char* buffer, Integer bufSize)
{
    return Integer(Perform(WM_GETTEXT, WPARAM(bufSize), reinterpret_cast<LPARAM>(buffer)));
}

void TControl::SetTextBuf(const char* buffer)
{
    Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(buffer));
    // Sent after the text is stored, so a handler reads the new one.
    Perform(CM_TEXTCHANGED, 0, 0);
}

AnsiString TControl::GetText()
{
    const Integer length = GetTextLen();
    if (length <= 0)
        return {};
    // One byte more than the length, for the closing NUL.
    std::vector<char> buffer(std::size_t(length) + 1, '\0');
    const Integer copied = GetTextBuf(buffer.data(), length + 1);
    // The copy may report a different count than the length asked for before; the clamp keeps it
    // within the buffer.
    return AnsiString(buffer.data(), std::size_t(std::clamp(copied, 0, length)));
}

// Equal text sends nothing, so CM_TEXTCHANGED stands for a real change here. SetTextBuf takes a C
// string, so text after an embedded NUL is lost.
void TControl::SetText(const AnsiString& value)
{
    if (GetText() != value)
        SetTextBuf(value.c_str());
}

void TControl::SetAutoSize(bool value)
{
    if (FAutoSize == value)
        return;
    FAutoSize = value;
    // Switching it on applies the automatic size at once; switching it off keeps the present size.
    if (value)
        AdjustSize();
}

void TControl::SetAlign(TAlign value)
{
    // Indexed by the TAlign value, so the entries must stay in the order of that enumeration.
    // Choosing an alignment replaces the anchors set before.
    static constexpr TAnchors kAnchorAlign[] = {
        {akLeft, akTop},          {akLeft, akTop, akRight},         {akLeft, akRight, akBottom},
        {akLeft, akTop, akBottom}, {akRight, akTop, akBottom},      {akLeft, akTop, akRight, akBottom},
        {akLeft, akTop}};
    if (FAlign != value) {
        const TAlign old = FAlign;
        FAlign = value;
        FAnchors = kAnchorAlign[value];
        if (!FComponentState.Contains(csLoading)) {
            // The two flags are equal exactly when the direction changes: from top to left both
            // are true, from left to top both are false. A bar of 200 by 20 then becomes 20 by
            // 200, while top to bottom keeps its size.
            const bool wasVertical = old == alTop || old == alBottom;
            const bool isHorizontal = value == alLeft || value == alRight;
            // Turning a top or bottom bar into a side bar swaps its width and height.
            if (wasVertical == isHorizontal && old != alNone && old != alClient && value != alNone &&
                value != alClient && old != alCustom && value != alCustom)
                SetBounds(FLeft, FTop, FHeight, FWidth);
            else
                AdjustSize();
        }
    }
    // Asked for even when the value is unchanged.
    RequestAlign();
}

void TControl::SetAnchors(TAnchors value)
{
    if (FAnchors == value)
        return;
    FAnchors = value;
    if (!FComponentState.Contains(csLoading))
        UpdateAnchorRules();
}

// Records what anchoring needs once the parent changes size: a reference for each axis and the
// parent's present client size.
void TControl::UpdateAnchorRules()
{
    // While FAnchorMove is above zero or the control is loading, the recorded reference must stay
    // as it is.
    if (FAnchorMove > 0 || FComponentState.Contains(csLoading))
        return;
    // Left and top anchoring needs no reference; a recorded parent size of zero goes with that
    // case.
    if (FAnchors == kDefaultAnchors) {
        FOriginalParentSize = {0, 0};
        return;
    }
    // A centre kept within the integers: a restored position may be near the largest one.
    const auto centre = [](Integer start, Integer size) {
        return Integer(std::clamp<Int64>(Int64(start) + size / 2, std::numeric_limits<Integer>::min(),
                                         std::numeric_limits<Integer>::max()));
    };
    // Anchored on both sides the width is recorded, on the right alone the left edge, and
    // otherwise the centre. For a left of 10 and a width of 50 that is 50, 10 or 35. The vertical
    // axis works the same way.
    if (FAnchors.Contains(akRight))
        FAnchorRules.X = FAnchors.Contains(akLeft) ? FWidth : FLeft;
    else
        FAnchorRules.X = centre(FLeft, FWidth);
    if (FAnchors.Contains(akBottom))
        FAnchorRules.Y = FAnchors.Contains(akTop) ? FHeight : FTop;
    else
        FAnchorRules.Y = centre(FTop, FHeight);
    if (FParent != nullptr) {
        const TRect client = FParent->GetClientRect();
        FOriginalParentSize = {client.Right, client.Bottom};
    }
}

void TControl::RequestAlign()
{
    if (FParent != nullptr)
        FParent->AlignControl(this);
}

// Setting the present bounds again is not idle: CheckNewSize runs the constraints and the
// automatic size over them, and either may change them.
void TControl::AdjustSize()
{
    if (!FComponentState.Contains(csLoading))
        SetBounds(FLeft, FTop, FWidth, FHeight);
}

// Accepts the proposed size; a class that has a natural size writes it into the parameters.
bool TControl::CanAutoSize(Integer&, Integer&)
{
    return true;
}

bool TControl::CanResize(Integer& newWidth, Integer& newHeight)
{
    bool result = true;
    if (OnCanResize)
        OnCanResize(this, newWidth, newHeight, result);
    return result;
}

// The constraints come after the OnCanResize handler, so a size chosen by the handler is still
// held to them.
bool TControl::DoCanResize(Integer& newWidth, Integer& newHeight)
{
    const bool result = CanResize(newWidth, newHeight);
    if (result)
        DoConstrainedResize(newWidth, newHeight);
    return result;
}

void TControl::ConstrainedResize(Integer& minWidth, Integer& minHeight, Integer& maxWidth, Integer& maxHeight)
{
    if (OnConstrainedResize)
        OnConstrainedResize(this, minWidth, minHeight, maxWidth, maxHeight);
}

// A limit of 0 means none. With a minimum of 50 and a maximum of 200, a width of 30 becomes 50 and
// 250 becomes 200. ConstrainedResize may first change the limits for this call, without altering
// the stored ones.
void TControl::DoConstrainedResize(Integer& newWidth, Integer& newHeight)
{
    Integer minWidth = FConstraints->GetMinWidth();
    Integer minHeight = FConstraints->GetMinHeight();
    Integer maxWidth = FConstraints->GetMaxWidth();
    Integer maxHeight = FConstraints->GetMaxHeight();
    ConstrainedResize(minWidth, minHeight, maxWidth, maxHeight);
    if (maxWidth > 0 && newWidth > maxWidth)
        newWidth = maxWidth;
    else if (minWidth > 0 && newWidth < minWidth)
        newWidth = minWidth;
    if (maxHeight > 0 && newHeight > maxHeight)
        newHeight = maxHeight;
    else if (minHeight > 0 && newHeight < minHeight)
        newHeight = minHeight;
}

// A control that fills its parent never sizes itself, since the parent decides both sides.
bool TControl::DoCanAutoSize(Integer& newWidth, Integer& newHeight)
{
    const bool result = FAlign != alClient && CanAutoSize(newWidth, newHeight);
    if (result) {
        // An aligned control keeps the side its alignment gives it.
        if (FAlign == alLeft || FAlign == alRight)
            newHeight = FHeight;
        else if (FAlign == alTop || FAlign == alBottom)
            newWidth = FWidth;
        DoConstrainedResize(newWidth, newHeight);
    }
    return result;
}

// The parameters are written only on success, so a refusal leaves the caller's values alone.
bool TControl::CheckNewSize(Integer& newWidth, Integer& newHeight)
{
    Integer w = newWidth;
    Integer h = newHeight;
    if (!DoCanResize(w, h))
        return false;
    Integer w2 = w;
    Integer h2 = h;
    // Without automatic size the first check is enough. With it, a size that came out unchanged is
    // accepted directly, and a different one has to pass DoCanResize again, so OnCanResize may run
    // twice for one change.
    const bool result = !FAutoSize || (DoCanAutoSize(w2, h2) && w2 == w && h2 == h) || DoCanResize(w2, h2);
    if (result) {
        newWidth = w2;
        newHeight = h2;
    }
    return result;
}

void TControl::DoConstraintsChange(TObject*)
{
    AdjustSize();
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

// Scales by m / d, multiplying in 64 bits so that the product cannot overflow.
void TControl::ChangeScale(Integer m, Integer d)
{
    if (m == d || d == 0)
        return;
    const auto scale = [m, d](Integer v) { return Integer((Int64(v) * m) / d); };
    const Integer left = scale(FLeft);
    const Integer top = scale(FTop);
    // The edges are scaled rather than the sizes, so controls that touched still touch. At 3 / 2,
    // a left of 5 and a width of 5 give 7 and 15, hence a width of 8, where scaling the width
    // alone would give 7.
    const Integer right = scale(FLeft + FWidth);
    const Integer bottom = scale(FTop + FHeight);
    SetBounds(left, top, right - left, bottom - top);
    // A font that follows the parent is left alone, as it gets its size from there.
    if (!FParentFont)
        FFont->SetSize(scale(FFont->GetSize()));
}

// Only stores the bounds: no check of the size, no repaint, no message and no alignment, unlike
// SetBounds.
void TControl::UpdateBoundsRect(const TRect& rect)
{
    UpdateAnchorRules();
    FLeft = rect.Left;
    FTop = rect.Top;
    FWidth = rect.Width();
    FHeight = rect.Height();
}

// The control has no window, so its rectangle is marked in the parent's. With no parent or no
// window handle yet there is nothing to mark, and no handle is created for it.
void TControl::InvalidateControl(bool isVisible, bool isOpaque)
{
    if (!isVisible || FParent == nullptr || !FParent->HandleAllocated())
        return;
    const TRect bounds = GetBoundsRect();
    // The background is erased only if neither the control nor its parent promises to cover it,
    // which avoids flicker.
    const bool erase = !(isOpaque || FParent->FControlStyle.Contains(csOpaque));
    InvalidateRect(FParent->GetHandle(), &bounds, erase ? TRUE : FALSE);
}

void TControl::Invalidate()
{
    InvalidateControl(FVisible, FControlStyle.Contains(csOpaque));
}

void TControl::Repaint()
{
    if (!FVisible || FParent == nullptr || !FParent->HandleAllocated())
        return;
    // An opaque control needs no background, so it is painted at once into the parent's device
    // context, clipped to its own bounds. Any other is marked for painting and the parent is
    // updated, so that what lies behind it is drawn too.
    if (FControlStyle.Contains(csOpaque)) {
        HWND parentWindow = FParent->GetHandle();
        HDC dc = GetDC(parentWindow);
        IntersectClipRect(dc, FLeft, FTop, FLeft + FWidth, FTop + FHeight);
        FParent->PaintControls(dc, this);
        ReleaseDC(parentWindow, dc);
    } else {
        Invalidate();
        Update();
    }
}

void TControl::Update()
{
    if (FParent != nullptr)
        FParent->Update();
}

// Runs the handlers directly, without the message queue, so their effect is complete on return.
// The result is 0 unless a handler sets it.
LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam)
{
    TMessage message{msg, wParam, lParam, 0};
    WindowProc(message);
    return message.Result;
}

// Handles the text messages for a control that keeps its text in FText, and leaves others
// unanswered.
void TControl::DefaultHandler(void* message)
{
    TMessage& m = *static_cast<TMessage*>(message);
    switch (m.Msg) {
    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(m.LParam);
        if (buffer == nullptr || m.WParam == 0) {
            m.Result = 0;
            break;
        }
        // WParam counts the closing NUL: for "Hello" and a buffer of 4, "Hel" is copied and the
        // result is 3. The zero case has to be caught above, or the subtraction would wrap round.
        const std::size_t count = std::min<std::size_t>(FText.size(), m.WParam - 1);
        std::memcpy(buffer, FText.data(), count);
        buffer[count] = '\0';
        m.Result = LRESULT(count);
        break;
    }
    case WM_GETTEXTLENGTH:
        m.Result = LRESULT(FText.size());
        break;
    case WM_SETTEXT:
        FText = m.LParam != 0 ? AnsiString(reinterpret_cast<const char*>(m.LParam)) : AnsiString();
        m.Result = 1;
        break;
    default:
        break;
    }
}

// The end of the parent's list is the top of the order and its beginning the bottom.
void TControl::SetZOrder(bool topMost)
{
    if (FParent == nullptr)
        return;
    auto& list = FParent->FControls;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end())
        return;
    list.erase(it);
    if (topMost)
        list.push_back(this);
    else
        list.insert(list.begin(), this);
    InvalidateControl(FVisible, true);
}

bool TControl::GetMouseCapture()
{
    return GetCaptureControl() == this;
}

// A control can give up only a capture it has: passing false while another control holds the
// capture changes nothing.
void TControl::SetMouseCapture(bool value)
{
    if (GetMouseCapture() != value)
        SetCaptureControl(value ? this : nullptr);
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::InitiateAction()
{
    if (TBasicAction* action = GetControlAction(this))
        action->Update();
}

bool TControl::ExecuteAction(TBasicAction*)
{
    return false;
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

// Does nothing at design time or when this control is already being dragged. A negative threshold
// asks for the default one.
void TControl::BeginDrag(bool immediate, Integer threshold)
{
    if (FComponentState.Contains(csDesigning))
        return;
    if (Dragging())
        return;
    if (threshold < 0)
        threshold = DefaultDragThreshold();
    DragInitControl(this, immediate, threshold);
}

void TControl::EndDrag(bool drop)
{
    if (Dragging())
        DragDone(drop);
}

bool TControl::Dragging() const
{
    return DragControl() == this;
}

void TControl::DragDrop(TObject* source, Integer x, Integer y)
{
    if (OnDragDrop)
        OnDragDrop(this, source, x, y);
}

TComponent* TControl::GetParentComponent() const
{
    return FParent;
}

// A component that is not a windowed control cannot be a parent and is ignored.
void TControl::SetParentComponent(TComponent* value)
{
    if (auto* parent = ClassCast<TWinControl>(value))
        SetParent(parent);
}

void TControl::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FPopupMenu)
        FPopupMenu = nullptr;
}

void TControl::ChangeName(const AnsiString& newName)
{
    // The caption follows the name while the two are equal, as a control just dropped on a form
    // shows its name; a loaded control keeps the caption its description gives.
    const bool changeText = FControlStyle.Contains(csSetCaption) && !FComponentState.Contains(csLoading) &&
                            Name() == GetText();
    // The comparison above has to come first, since Name() gives the new name after this call.
    TComponent::ChangeName(newName);
    if (changeText)
        SetText(newName);
}

// The parent is set before the properties are read, so that they are applied to a control that
// already has its place. The state flag is removed on failure too, before the exception goes on.
void TControl::ReadState(TReader& reader)
{
    FControlState.Include(csReadingState);
    if (auto* parent = ClassCast<TWinControl>(reader.Parent()))
        SetParent(parent);
    try {
        TComponent::ReadState(reader);
    } catch (...) {
        FControlState.Exclude(csReadingState);
        throw;
    }
    FControlState.Exclude(csReadingState);
    // Catches up on what the setters left out during reading: each message lets a property that
    // still follows the parent take the parent's value.
    if (FParent != nullptr) {
        Perform(CM_PARENTCOLORCHANGED, 0, 0);
        Perform(CM_PARENTFONTCHANGED, 0, 0);
        Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
        Perform(CM_SYSCOLORCHANGE, 0, 0);
        Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
    }
}

void TControl::Loaded()
{
    // Must come first: UpdateAnchorRules does nothing as long as csLoading is set.
    TComponent::Loaded();
    UpdateAnchorRules();
}

// Borrows the parent's device context and shifts it so that 0, 0 is the control's corner. The
// origin has to move before the clipping, because the clip rectangle is given in the shifted
// coordinates. The parent fills in window.
HDC TControl::GetDeviceContext(HWND& window)
{
    if (FParent == nullptr)
        throw EInvalidOperation(Format(SParentRequired, {Name()}));
    HDC dc = FParent->GetDeviceContext(window);
    SetViewportOrgEx(dc, FLeft, FTop, nullptr);
    IntersectClipRect(dc, 0, 0, FWidth, FHeight);
    return dc;
}

void TControl::ShowPopupMenu(const TPoint& screen)
{
    if (gPopupMenuHook != nullptr && FPopupMenu != nullptr)
        gPopupMenuHook(this, FPopupMenu, screen);
}

// --- Window procedure and mouse ---------------------------------------------------------------

void TControl::WndProc(TMessage& message)
{
    if (message.Msg >= WM_MOUSEFIRST && message.Msg <= WM_MOUSELAST) {
        // A control without csDoubleClicks sees a second press as a plain press.
        if (!FControlStyle.Contains(csDoubleClicks)) {
            switch (message.Msg) {
            case WM_LBUTTONDBLCLK:
            case WM_RBUTTONDBLCLK:
            case WM_MBUTTONDBLCLK:
                // Double click and press are the same distance apart for all three buttons, 2 in
                // the message numbers, so one subtraction serves them all.
                message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
                break;
            default:
                break;
            }
        }
        if (gHintMouseMessageHook != nullptr)
            gHintMouseMessageHook(this, message);
        switch (message.Msg) {
        case WM_MOUSEMOVE:
            if (FParent != nullptr || ClassCast<TWinControl>(this) != nullptr) {
                const TWMMouse& mouse = MessageAs<TWMMouse>(message);
                TControl* target = this;
                // Under a capture the pointer may be over another control.
                if (GetCaptureControl() == this) {
                    target = FindDragTarget(MessageScreenPos(), false);
                } else if (!PtInRect(GetClientRect(), mouse.Pos())) {
                    target = nullptr;
                }
                // Under the capture a null target is passed on as well, so the control is told
                // that the mouse left. Without it, a position outside the client area changes
                // nothing.
                if (target != nullptr || GetCaptureControl() == this)
                    SetMouseControl(target);
            }
            if (IsDragging() && DragControl() == this) {
                DragTo(MessageScreenPos());
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // With automatic dragging the press starts a drag and goes no further, so no
            // mouse-down handler runs for it here. The button is recorded all the same.
            if (FDragMode == dmAutomatic) {
                BeginDrag(false);
                FControlState.Include(csLButtonDown);
                return;
            }
            FControlState.Include(csLButtonDown);
            break;
        case WM_LBUTTONUP:
            FControlState.Exclude(csLButtonDown);
            // The release that ends a drag means a drop and is not dispatched, so it causes
            // neither a click nor a mouse-up event.
            if (IsDragging() && DragControl() == this) {
                DragDone(true);
                return;
            }
            break;
        default:
            break;
        }
    } else if (message.Msg == CM_VISIBLECHANGED) {
        // A control that has just been hidden is no longer under the mouse and gets its leave
        // message now.
        if (!FVisible && gMouseControl == this)
            SetMouseControl(nullptr);
    }
    Dispatch(&message);
}

// Tells the focused control of the same root that input is going elsewhere, passing the sender
// along. The sender itself is not told.
void TControl::SendCancelMode(TControl* sender)
{
    TWinControl* root = GetRootControl(this);
    if (root == nullptr)
        return;
    TWinControl* focused = root->FocusedControl();
    if (focused != nullptr && focused != sender)
        focused->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(sender));
}

void TControl::DoMouseDown(TWMMouse& message, TMouseButton button, TShiftState shift)
{
    // The extra shift state adds what the key flags do not carry, such as ssDouble.
    if (!FControlStyle.Contains(csNoStdEvents))
        MouseDown(button, KeysToShiftState(Word(message.Keys)) + shift, message.XPos, message.YPos);
}

void TControl::DoMouseUp(TWMMouse& message, TMouseButton button)
{
    if (!FControlStyle.Contains(csNoStdEvents))
        MouseUp(button, KeysToShiftState(Word(message.Keys)), message.XPos, message.YPos);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, Integer x, Integer y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

// The capture makes the release arrive here even if the mouse has left the control by then.
// csClicked notes that the press began here, which WMLButtonUp needs in order to recognise a
// click. The event handler runs last, with both already in place.
void TControl::WMLButtonDown(TWMMouse& message)
{
    SendCancelMode(this);
    DefaultHandler(&message);
    if (FControlStyle.Contains(csCaptureMouse))
        SetMouseCapture(true);
    if (FControlStyle.Contains(csClickEvents))
        FControlState.Include(csClicked);
    DoMouseDown(message, mbLeft, {});
}

void TControl::WMRButtonDown(TWMMouse& message)
{
    DefaultHandler(&message);
    DoMouseDown(message, mbRight, {});
}

void TControl::WMMButtonDown(TWMMouse& message)
{
    DefaultHandler(&message);
    DoMouseDown(message, mbMiddle, {});
}

void TControl::WMLButtonDblClk(TWMMouse& message)
{
    SendCancelMode(this);
    DefaultHandler(&message);
    if (FControlStyle.Contains(csCaptureMouse))
        SetMouseCapture(true);
    // csClicked is not set here, so the second release of a double click causes no further Click.
    if (FControlStyle.Contains(csClickEvents))
        DblClick();
    DoMouseDown(message, mbLeft, {ssDouble});
}

void TControl::WMRButtonDblClk(TWMMouse& message)
{
    DefaultHandler(&message);
    DoMouseDown(message, mbRight, {ssDouble});
}

void TControl::WMMButtonDblClk(TWMMouse& message)
{
    DefaultHandler(&message);
    DoMouseDown(message, mbMiddle, {ssDouble});
}

// Gives up the capture before any handler runs, so a handler that opens a window does not hold the
// mouse. Click comes before the mouse-up event.
void TControl::WMLButtonUp(TWMMouse& message)
{
    DefaultHandler(&message);
    if (FControlStyle.Contains(csCaptureMouse))
        SetMouseCapture(false);
    if (FControlState.Contains(csClicked)) {
        // Cleared before Click, so the press is used up whatever the handler does.
        FControlState.Exclude(csClicked);
        // Releasing outside the control is not a click.
        if (PtInRect(GetClientRect(), message.Pos()))
            Click();
    }
    DoMouseUp(message, mbLeft);
}

void TControl::WMRButtonUp(TWMMouse& message)
{
    DefaultHandler(&message);
    DoMouseUp(message, mbRight);
}

void TControl::WMMButtonUp(TWMMouse& message)
{
    DefaultHandler(&message);
    DoMouseUp(message, mbMiddle);
}

void TControl::WMMouseMove(TWMMouse& message)
{
    DefaultHandler(&message);
    if (!FControlStyle.Contains(csNoStdEvents))
        MouseMove(KeysToShiftState(Word(message.Keys)), message.XPos, message.YPos);
}

// Offers the wheel to the controls first, as CM_MOUSEWHEEL, and falls back on the default handling
// only if none of them took it. The upper half of wParam, with the wheel distance, is passed on
// unchanged.
void TControl::WMMouseWheel(TWMMouseWheel& message)
{
    TMessage& raw = reinterpret_cast<TMessage&>(message);
    const TShiftState shift = KeysToShiftState(message.Keys);
    // CM_MOUSEWHEEL carries the shift state where WM_MOUSEWHEEL had the key flags.
    const WPARAM wParam = (raw.WParam & ~WPARAM(0xFFFF)) | WPARAM(shift.Mask() & 0xFF);
    message.Result = Perform(CM_MOUSEWHEEL, wParam, raw.LParam);
    if (message.Result == 0)
        DefaultHandler(&message);
}

// A message this control does not handle goes up to the parent with its original parameters, and
// so on until one handles it or the parents end.
void TControl::CMMouseWheel(TCMMouseWheel& message)
{
    message.Result = 0;
    const TShiftState shift = TShiftState::FromMask(message.ShiftStateBits);
    if (DoMouseWheel(shift, message.WheelDelta, message.Pos())) {
        message.Result = 1;
    } else if (FParent != nullptr) {
        const TMessage& raw = reinterpret_cast<const TMessage&>(message);
        message.Result = FParent->Perform(CM_MOUSEWHEEL, raw.WParam, raw.LParam);
    }
}

bool TControl::DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos)
{
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
    if (handled)
        return true;
    // Collects small movements until a full step of 120 is reached: two of 80 make one step up and
    // leave 40 for the next message. A large movement runs the loop several times, and the result
    // is that of the last step.
    FWheelAccumulator += wheelDelta;
    while (std::abs(FWheelAccumulator) >= WHEEL_DELTA) {
        const bool down = FWheelAccumulator < 0;
        FWheelAccumulator = down ? FWheelAccumulator + WHEEL_DELTA : FWheelAccumulator - WHEEL_DELTA;
        handled = down ? DoMouseWheelDown(shift, mousePos) : DoMouseWheelUp(shift, mousePos);
    }
    return handled;
}

bool TControl::DoMouseWheelDown(TShiftState shift, TPoint mousePos)
{
    bool handled = false;
    if (OnMouseWheelDown)
        OnMouseWheelDown(this, shift, mousePos, handled);
    return handled;
}

bool TControl::DoMouseWheelUp(TShiftState shift, TPoint mousePos)
{
    bool handled = false;
    if (OnMouseWheelUp)
        OnMouseWheelUp(this, shift, mousePos, handled);
    return handled;
}

void TControl::DoContextPopup(TPoint mousePos, bool& handled)
{
    if (OnContextPopup)
        OnContextPopup(this, mousePos, handled);
}

// OnContextPopup comes first and can stop the rest by reporting the request as handled. Next comes
// the control's menu, if a hook is there to show it, and finally the default handling. A request
// that already has a result is left alone.
void TControl::WMContextMenu(TWMContextMenu& message)
{
    if (message.Result != 0)
        return;
    TPoint screen = message.Pos();
    // The keyboard's -1, -1 is passed to the handler as it is, since converting it would turn it
    // into an ordinary point.
    const TPoint client = IsInvalidPoint(screen) ? TPoint{-1, -1} : ScreenToClient(screen);
    bool handled = false;
    DoContextPopup(client, handled);
    message.Result = handled ? 1 : 0;
    if (handled)
        return;
    if (TComponent* menu = GetPopupMenuComponent(); menu != nullptr && gPopupMenuHook != nullptr) {
        SendCancelMode(nullptr);
        // Without a mouse position the menu opens at the control's top-left corner.
        if (IsInvalidPoint(screen))
            screen = ClientToScreen(TPoint{0, 0});
        gPopupMenuHook(this, menu, screen);
        message.Result = 1;
    }
    if (message.Result == 0)
        DefaultHandler(&message);
}

void TControl::WMCancelMode(TWMCancelMode&)
{
    if (GetMouseCapture()) {
        // Ends the capture, then sends the release that will no longer come. Its position of -1,
        // -1 is outside the client area, so WMLButtonUp clears the pressed state without calling
        // Click.
        SetMouseCapture(false);
        if (FControlState.Contains(csLButtonDown))
            Perform(WM_LBUTTONUP, 0, PointToLParam(TPoint{-1, -1}));
    }
}

void TControl::WMWindowPosChanged(TWMWindowPosChanged& message)
{
    DefaultHandler(&message);
}

void TControl::CMVisibleChanged(TMessage&)
{
    // Passes true because the area needs painting even when the control has just been hidden; in
    // that case it is erased as well, so that what lies behind appears.
    InvalidateControl(true, FVisible && FControlStyle.Contains(csOpaque));
}

void TControl::CMEnabledChanged(TMessage&)
{
    Invalidate();
}

void TControl::CMFontChanged(TMessage&)
{
    Invalidate();
}

void TControl::CMColorChanged(TMessage&)
{
    Invalidate();
}

// A nonzero WParam means that the font comes with the message; otherwise it is taken from the
// parent.
void TControl::CMParentFontChanged(TMessage& message)
{
    if (!FParentFont)
        return;
    if (message.WParam != 0)
        SetFont(reinterpret_cast<TFont*>(message.LParam));
    else if (FParent != nullptr)
        SetFont(FParent->GetFont());
    // SetFont cleared the flag by way of FontChanged; without this line the control would follow
    // its parent only once.
    FParentFont = true;
}

void TControl::CMParentColorChanged(TMessage& message)
{
    if (!FParentColor)
        return;
    if (message.WParam != 0)
        SetColor(TColor(message.LParam));
    else if (FParent != nullptr)
        SetColor(FParent->GetColor());
    // SetColor turns following off, so it is turned on again here.
    FParentColor = true;
}

void TControl::CMParentShowHintChanged(TMessage&)
{
    if (FParentShowHint && FParent != nullptr) {
        SetShowHint(FParent->GetShowHint());
        FParentShowHint = true;
    }
}

void TControl::CMParentBiDiModeChanged(TMessage&)
{
    if (FParentBiDiMode && FParent != nullptr) {
        SetBiDiMode(FParent->GetBiDiMode());
        FParentBiDiMode = true;
    }
}

// System colours are stored as indexes and resolved when drawing, so a repaint is enough to show
// the new scheme.
void TControl::CMSysColorChange(TMessage&)
{
    Invalidate();
}

// Counts every point asked about as part of the control.
void TControl::CMHitTest(TCMHitTest& message)
{
    message.Result = HTCLIENT;
}

// The message climbs through the parents and keeps the control it started from. The event fires
// only on that control, so a parent's own OnMouseEnter does not run for its children. A message
// that names no control counts as this one's.
void TControl::CMMouseEnter(TCMMouseEnterLeave& message)
{
    if (message.Control == this || message.Control == nullptr) {
        if (OnMouseEnter)
            OnMouseEnter(this);
    }
    if (FParent != nullptr)
        FParent->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(message.Control ? message.Control : this));
}

void TControl::CMMouseLeave(TCMMouseEnterLeave& message)
{
    if (message.Control == this || message.Control == nullptr) {
        if (OnMouseLeave)
            OnMouseLeave(this);
    }
    if (FParent != nullptr)
        FParent->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(message.Control ? message.Control : this));
}

void TControl::CMDrag(TCMDrag& message)
{
    TDragRec* rec = message.DragRec;
    // Without a source there is nothing to report, and the result stays as it was.
    if (rec == nullptr || rec->Source == nullptr)
        return;
    const TPoint client = ScreenToClient(rec->Pos);
    TObject* source = rec->Source->Source();
    switch (TDragMessage(message.DragMessage)) {
    case dmDragEnter:
    case dmDragLeave:
    case dmDragMove: {
        // Indexed by the message number, so dmDragEnter, dmDragLeave and dmDragMove must keep the
        // values 0, 1 and 2.
        static constexpr TDragState kStates[] = {dsDragEnter, dsDragLeave, dsDragMove};
        bool accept = true;
        DragOver(source, client.X, client.Y, kStates[message.DragMessage], accept);
        message.Result = accept ? 1 : 0;
        break;
    }
    case dmDragDrop:
        DragDrop(source, client.X, client.Y);
        break;
    case dmDragCancel:
        DragCanceled();
        break;
    case dmFindTarget:
        message.Result = reinterpret_cast<LRESULT>(this);
        break;
    }
}

void TControl::DoStartDrag(TDragObject*& dragObject)
{
    if (OnStartDrag)
        OnStartDrag(this, dragObject);
}

void TControl::DoEndDrag(TObject* target, Integer x, Integer y)
{
    if (OnEndDrag)
        OnEndDrag(this, target, x, y);
}

void TControl::DragOver(TObject* source, Integer x, Integer y, TDragState state, bool& accept)
{
    // Without a handler a control takes nothing.
    accept = false;
    if (OnDragOver) {
        // With a handler the answer starts as yes, so one that does not touch accept takes the
        // drag.
        accept = true;
        OnDragOver(this, source, x, y, state, accept);
    }
}

// --- Class tables -----------------------------------------------------------------------------

template <>
void ClassDescription<TControl>::Describe(TClassTables& t)
{
    t.Property("Left", &TControl::GetLeft, &TControl::SetLeft);
    t.Property("Top", &TControl::GetTop, &TControl::SetTop);
    t.Property("Width", &TControl::GetWidth, &TControl::SetWidth);
    t.Property("Height", &TControl::GetHeight, &TControl::SetHeight);
    // The default must match the initial cursor of a new control, as a property at its default is
    // taken as not needing to be stored.
    t.Property("Cursor", &TControl::GetCursor, &TControl::SetCursor).Default(crDefault).NamedValues(CursorIdentMap);
    t.Property("Hint", &TControl::GetHint, &TControl::SetHint);
    t.Property("HelpContext", &TControl::GetHelpContext, &TControl::SetHelpContext).Default(0);

    // Dispatch finds the handlers through these entries, so a new handler method has no effect
    // until it is listed here.
    t.Message(WM_LBUTTONDOWN, &TControl::WMLButtonDown);
    t.Message(WM_RBUTTONDOWN, &TControl::WMRButtonDown);
    t.Message(WM_MBUTTONDOWN, &TControl::WMMButtonDown);
    t.Message(WM_LBUTTONDBLCLK, &TControl::WMLButtonDblClk);
    t.Message(WM_RBUTTONDBLCLK, &TControl::WMRButtonDblClk);
    t.Message(WM_MBUTTONDBLCLK, &TControl::WMMButtonDblClk);
    t.Message(WM_LBUTTONUP, &TControl::WMLButtonUp);
    t.Message(WM_RBUTTONUP, &TControl::WMRButtonUp);
    t.Message(WM_MBUTTONUP, &TControl::WMMButtonUp);
    t.Message(WM_MOUSEMOVE, &TControl::WMMouseMove);
    t.Message(WM_MOUSEWHEEL, &TControl::WMMouseWheel);
    t.Message(WM_CANCELMODE, &TControl::WMCancelMode);
    t.Message(WM_WINDOWPOSCHANGED, &TControl::WMWindowPosChanged);
    t.Message(WM_CONTEXTMENU, &TControl::WMContextMenu);
    t.Message(CM_VISIBLECHANGED, &TControl::CMVisibleChanged);
    t.Message(CM_ENABLEDCHANGED, &TControl::CMEnabledChanged);
    t.Message(CM_FONTCHANGED, &TControl::CMFontChanged);
    t.Message(CM_COLORCHANGED, &TControl::CMColorChanged);
    t.Message(CM_PARENTFONTCHANGED, &TControl::CMParentFontChanged);
    t.Message(CM_PARENTCOLORCHANGED, &TControl::CMParentColorChanged);
    t.Message(CM_PARENTSHOWHINTCHANGED, &TControl::CMParentShowHintChanged);
    t.Message(CM_PARENTBIDIMODECHANGED, &TControl::CMParentBiDiModeChanged);
    t.Message(CM_SYSCOLORCHANGE, &TControl::CMSysColorChange);
    t.Message(CM_HITTEST, &TControl::CMHitTest);
    t.Message(CM_MOUSEENTER, &TControl::CMMouseEnter);
    t.Message(CM_MOUSELEAVE, &TControl::CMMouseLeave);
    t.Message(CM_MOUSEWHEEL, &TControl::CMMouseWheel);
    t.Message(CM_DRAG, &TControl::CMDrag);
}
IMPLEMENT_CLASS(TControl)
