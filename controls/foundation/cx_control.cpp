/*
 * Builds and tears down the control, keeps its bounds and border geometry, and routes its window
 * messages. A message enters at WndProc, goes to HandleMessageBeforeInherited, then to
 * HandleAutomaticDragPress or the inherited handling, then to HandleMessageAfterInherited, and a
 * button press ends in AfterMouseDown. Since handlers may free the control, that path carries a
 * link guard and stops when the guard reports it dead. Setters that affect the layout go through
 * BoundsChanged, which by default updates the scroll bars, while CreateWnd rebuilds those bars for
 * every new window.
 */
#include "controls/foundation/cx_control.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/control_routines.h"
#include "controls/foundation/drag_and_drop.h"
#include "controls/foundation/drag_control_object.h"
#include "controls/foundation/object_links.h"
#include "controls/foundation/painter.h"
#include "controls/foundation/settings_controller.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/menus.h"
#include "platform/user/system_metrics.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

IMPLEMENT_CLASS(TcxControl)

TcxControl::TcxControl(TComponent* owner)
    : TCustomControl(owner), FLookAndFeel(std::make_unique<TcxLookAndFeel>(this))
{
    FCanvas = std::make_unique<TcxCanvas>(GetCanvas());
    // Remembers the control's regular cursor, since MouseMove replaces the current one with
    // whatever GetCursorAt returns for the point.
    FOwnCursor = GetCursor();
    FLookAndFeel->OnChanged = TcxLookAndFeelChangedEvent(this, &TcxControl::LookAndFeelChangedHandler);
    CreateScrollBars();
    SetTabStop(IsFocusable());
    // The inherited setter is called directly: the control's own one would return at once, because
    // the field already holds this value, and the base would never be told.
    TCustomControl::SetParentBackground(FParentBackground);
}

TcxControl::~TcxControl()
{
    // The platform drag ends first, while the image list and the drag object it may still use
    // exist.
    EndDrag(false);
    DestroyScrollBars();
    FDragAndDropObject.reset();
    FDragImages.reset();
    FDragObject.reset();
    FScreenCanvas.reset();
    FCanvas.reset();
    FLookAndFeel.reset();
    // Lets the link guards still on the stack, such as the one in WndProc, find out that the
    // control is gone.
    ClearObjectLinks(this);
}

TcxCanvas* TcxControl::GetActiveCanvas()
{
    if (HandleAllocated()) {
        // Dropping the screen canvas here means that a pointer obtained before the window existed
        // does not survive this call, so callers should ask again rather than keep it.
        FScreenCanvas.reset();
        return FCanvas.get();
    }
    if (FScreenCanvas == nullptr)
        FScreenCanvas = std::make_unique<TcxScreenCanvas>();
    return FScreenCanvas.get();
}

TcxCustomLookAndFeelPainter* TcxControl::GetPainter() const
{
    return PainterOf(FLookAndFeel->GetActivePainter());
}

void TcxControl::SetBorderStyle(TcxControlBorderStyle value)
{
    if (FBorderStyle == value)
        return;
    FBorderStyle = value;
    // The border takes part in the client bounds, so the scroll bars are laid out again before the
    // repaint.
    BoundsChanged();
    Invalidate();
}

void TcxControl::SetScrollBars(TScrollStyle value)
{
    if (FScrollBars == value)
        return;
    FScrollBars = value;
    BoundsChanged();
}

void TcxControl::SetPopupMenu(TComponent* value)
{
    if (!IsPopupMenuComponent(value))
        value = nullptr;
    if (value == GetPopupMenu())
        return;
    // The free notification moves from the old menu to the new one. Without it Notification would
    // not hear of the menu's deletion and the property would keep a dangling pointer.
    if (GetPopupMenu() != nullptr)
        GetPopupMenu()->RemoveFreeNotification(this);
    TCustomControl::SetPopupMenu(value);
    if (value != nullptr)
        value->FreeNotification(this);
}

void TcxControl::SetParentBackground(bool value)
{
    if (FParentBackground == value)
        return;
    FParentBackground = value;
    TCustomControl::SetParentBackground(value);
    Invalidate();
}

void TcxControl::Notification(TComponent* component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    // Uses the inherited setter because the control's own one would call RemoveFreeNotification on
    // a component that is already being removed.
    if (operation == opRemove && component == GetPopupMenu())
        TCustomControl::SetPopupMenu(nullptr);
}

bool TcxControl::CanFocusOnClick()
{
    return !IsDesigning() && FFocusOnClick && IsFocusable() && CanFocus();
}

// Stricter than CanFocus: the parent form must also be focusable, enabled and visible. A control
// without a parent form passes on its own answer alone.
bool TcxControl::CanFocusEx()
{
    if (!CanFocus())
        return false;
    TCustomForm* form = GetParentForm(this);
    return form == nullptr || (form->CanFocus() && form->GetEnabled() && form->GetVisible());
}

TRect TcxControl::GetBounds()
{
    // Explicit bounds win unless they are empty. Before there is a window, the size comes from the
    // width and height, so asking for the bounds does not depend on a handle.
    if (!IsRectEmpty(FExplicitBounds))
        return FExplicitBounds;
    return HandleAllocated() ? GetClientRect() : Rect(0, 0, GetWidth(), GetHeight());
}

Integer TcxControl::GetBorderSize()
{
    return FBorderStyle != cxcbsNone ? GetPainter()->GetBorderSize() : 0;
}

TRect TcxControl::GetClientBounds()
{
    // Takes the border off all four sides, then the visible bars off the bottom and right. With
    // bounds of 200 by 100, a border of 2 and both bars 17 thick, the result runs from (2, 2) to
    // (181, 81).
    TRect r = GetBounds();
    const Integer border = GetBorderSize();
    InflateRect(r, -border, -border);
    if (GetHScrollBarVisible())
        r.Bottom -= FHScrollBar->GetHeight();
    if (GetVScrollBarVisible())
        r.Right -= FVScrollBar->GetWidth();
    return r;
}

void TcxControl::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    params.Style |= WS_CLIPCHILDREN;
}

void TcxControl::CreateWnd()
{
    // Asked here rather than in the constructor, where a descendant's answer is not reachable yet.
    if (HasDragImages()) {
        TControlStyle style = GetControlStyle();
        style.Include(csDisplayDragImage);
        SetControlStyle(style);
    }
    TCustomControl::CreateWnd();
    // The platform may recreate the window during the control's life, so everything from here on,
    // InitControl included, can run more than once and has to tolerate that.
    RecreateScrollBars();
    InitControl();
}

void TcxControl::InitControl()
{
    InitScrollBars();
}

void TcxControl::Paint()
{
    if (FBorderStyle != cxcbsNone) {
        GetPainter()->DrawBorder(FCanvas.get(), GetBounds());
        // Keeps the inherited painting, and with it any paint handler, off the border just drawn
        // and off the area of the visible scroll bars.
        FCanvas->ClipToRect(GetClientBounds());
    }
    TCustomControl::Paint();
    UpdateInternalControlsState();
}

void TcxControl::Resize()
{
    TCustomControl::Resize();
    BoundsChanged();
}

void TcxControl::FocusChanged()
{
    if (OnFocusChanged)
        OnFocusChanged(this);
}

void TcxControl::MouseEnter(TControl*)
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TcxControl::MouseLeave(TControl*)
{
    if (OnMouseLeave)
        OnMouseLeave(this);
}

// Translates the wanted keys into the WM_GETDLGCODE answer. Tab is left out while Ctrl is held, so
// Ctrl+Tab stays with the dialog. For example, kArrows and kTab give DLGC_WANTARROWS |
// DLGC_WANTTAB, but only DLGC_WANTARROWS with Ctrl down.
LRESULT TcxControl::DialogCode() const
{
    LRESULT code = 0;
    if (FKeys.Contains(kAll))
        code |= DLGC_WANTALLKEYS;
    if (FKeys.Contains(kArrows))
        code |= DLGC_WANTARROWS;
    if (FKeys.Contains(kChars))
        code |= DLGC_WANTCHARS;
    if (FKeys.Contains(kTab) && !IsControlKeyDown())
        code |= DLGC_WANTTAB;
    return code;
}

bool TcxControl::IsMenuShortCut(TWMKey& message)
{
    if (IsDesigning())
        return false;
    // The search starts at this control and climbs through its parents, so the nearest menu that
    // knows the shortcut wins. Parents of other classes are passed over without ending the climb.
    for (TWinControl* control = this; control != nullptr; control = control->GetParent())
        if (auto* cxControl = dynamic_cast<TcxControl*>(control))
            if (IsPopupMenuShortCut(cxControl->GetPopupMenu(), message))
                return true;
    return false;
}

// Messages answered before (or instead of) the inherited handling; true when fully handled.
bool TcxControl::HandleMessageBeforeInherited(TMessage& message)
{
    switch (message.Msg) {
    case WM_GETDLGCODE:
        message.Result = DialogCode();
        return true;
    case WM_ERASEBKGND:
        if (NeedEraseBackground())
            return false;
        // A nonzero result tells Windows that the background is done, so nothing is filled in
        // before Paint and the control does not flicker.
        message.Result = 1;
        return true;
    case WM_CONTEXTMENU:
        ContextMenu(message);
        return true;
    case CM_COLORCHANGED:
        // Returning false after the hook lets the inherited handling see the message too; the
        // cursor case below works the same way.
        ControlColorChanged();
        return false;
    case CM_CURSORCHANGED:
        CursorChanged();
        return false;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: {
        auto& key = reinterpret_cast<TWMKey&>(message);
        if (IsMenuShortCut(key)) {
            message.Result = 1;
            return true;
        }
        if (message.Msg == CN_KEYDOWN && FDragAndDropState != ddsNone) {
            // Escape reaches KeyDown again (which ends the operation); other keys are swallowed.
            if (message.WParam == VK_ESCAPE)
                PostMessage(GetHandle(), WM_KEYDOWN, message.WParam, message.LParam);
            message.Result = 1;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

void TcxControl::HandleMessageAfterInherited(const TMessage& message)
{
    switch (message.Msg) {
    case WM_CANCELMODE:
        // Ending the drag first resets its state to ddsNone, so the capture released by
        // CancelMouseOperations does not make SetMouseCaptureObject send WM_CANCELMODE again.
        FinishDragAndDrop(false);
        CancelMouseOperations();
        break;
    case CM_FONTCHANGED:
        FontChanged();
        break;
    case CM_TEXTCHANGED:
        TextChanged();
        break;
    case CM_VISIBLECHANGED:
        VisibleChanged();
        break;
    case CM_MOUSEENTER:
        MouseEnter(ControlOfMouseMessage(message.LParam, this));
        break;
    case CM_MOUSELEAVE:
        MouseLeave(ControlOfMouseMessage(message.LParam, this));
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        FocusChanged();
        break;
    case WM_NCCALCSIZE:
        // Posted, not called, so that the scroll bars are updated only after the size calculation
        // now in progress has finished.
        if (HandleAllocated())
            PostMessage(GetHandle(), DXM_SYSTEMMETRICS, 0, 0);
        break;
    case DXM_SYSTEMMETRICS:
        SystemMetricsChanged();
        break;
    case WM_PAINT:
        // The hook is put off until a paint and compares with the value at the last one, so
        // switching the property twice between two paints reports nothing.
        if (FParentBackground != FLastParentBackground) {
            FLastParentBackground = FParentBackground;
            ParentBackgroundChanged();
        }
        break;
    default:
        break;
    }
}

// The mouse point of a message: its signed 16-bit coordinates, which cannot reach past 32767, so
// a larger control takes the cursor position instead.
TPoint TcxControl::MouseMessagePoint(const TMessage& message)
{
    // A size of exactly 32768 still passes, because its last coordinate is 32767. If either
    // dimension is larger, both coordinates come from the cursor.
    if (GetWidth() <= 32768 && GetHeight() <= 32768)
        return LParamToPoint(message.LParam);
    TPoint cursor;
    GetCursorScreenPos(cursor);
    return ScreenToClient(cursor);
}

// A left press on a control that drags automatically goes straight to the handlers, so that the
// mouse-down protocol runs and the drag starts only once the mouse moves (AfterMouseDown), not at
// the press as the platform would start it.
bool TcxControl::HandleAutomaticDragPress(TMessage& message)
{
    if ((message.Msg != WM_LBUTTONDOWN && message.Msg != WM_LBUTTONDBLCLK) || IsDragging() || IsDesigning() ||
        GetDragMode() != dmAutomatic)
        return false;
    if (ControlAtPos(LParamToPoint(message.LParam), /*allowDisabled=*/false) != nullptr)
        return false;  // a press on a child graphic control is the child's
    TControlState state = GetControlState();
    // The flag is on only while the press is being dispatched. Clearing it writes to the control,
    // hence the guard: a handler may have freed the control by then.
    state.Include(csLButtonDown);
    SetControlState(state);
    TcxObjectLinkGuard link(this);
    Dispatch(&message);
    if (link.Alive()) {
        state = GetControlState();
        state.Exclude(csLButtonDown);
        SetControlState(state);
    }
    return true;
}

void TcxControl::WndProc(TMessage& message)
{
    // A handler may free the control: every step after one checks the link.
    TcxObjectLinkGuard link(this);
    if (message.Msg == WM_KEYDOWN && message.WParam == VK_ESCAPE && Dragging()) {
        // The drag manager holds the capture but not the focus: Escape reaches the dragged control.
        CancelDrag();
        return;
    }
    const bool paint = message.Msg == WM_PAINT;
    // The drag image is taken off the screen for the duration of the paint, as drawing underneath
    // it would leave traces once it moves. If the paint frees the control, the image is not shown
    // again from here.
    if (paint)
        HideDragImage();
    if (!HandleMessageBeforeInherited(message) && !HandleAutomaticDragPress(message))
        TCustomControl::WndProc(message);
    if (!link.Alive())
        return;
    if (paint)
        ShowDragImage();
    HandleMessageAfterInherited(message);
    if (!link.Alive())
        return;
    // Comes last because AfterMouseDown can run a whole pan scroll or start a platform drag, after
    // which the control may no longer exist; nothing that touches members may follow the switch.
    // WM_LBUTTONDBLCLK is not listed, so a double click does not reach AfterMouseDown.
    const TPoint point = MouseMessagePoint(message);
    switch (message.Msg) {
    case WM_LBUTTONDOWN:
        AfterMouseDown(mbLeft, point.X, point.Y);
        break;
    case WM_RBUTTONDOWN:
        AfterMouseDown(mbRight, point.X, point.Y);
        break;
    case WM_MBUTTONDOWN:
        AfterMouseDown(mbMiddle, point.X, point.Y);
        break;
    default:
        break;
    }
}
