/*
 * Turns mouse, wheel, Escape and context-menu input into focus changes, the internal drag and
 * drop, pan scrolling, platform drags and popup menus. The internal drag starts in MouseDown,
 * waits in ddsStarting until MouseMove leaves the pressed area, runs in ddsInProcess and ends
 * through FinishDragAndDrop. The drag state, the mouse capture and the capture object are shared
 * by these steps and have to change in the order given here, because releasing the capture can
 * lead back into the same code.
 */
#include "controls/foundation/cx_control.h"

#include "controls/foundation/control_routines.h"
#include "controls/foundation/drag_and_drop.h"
#include "controls/foundation/object_links.h"
#include "controls/foundation/pan_scroll.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/mouse.h"
#include "platform/forms/screen.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <cstdlib>

bool TcxControl::IsMouseInPressedArea(Integer x, Integer y) const
{
    return IsWithinDragThreshold(FMouseDownPos, x, y);
}

void TcxControl::SetMouseCaptureObject(TObject* object)
{
    if (FMouseCaptureObject == object)
        return;
    // The previous holder is told to cancel while it is still the recorded one.
    if (auto captureObject = Supports<IcxMouseCaptureObject>(dynamic_cast<IInterface*>(FMouseCaptureObject)))
        captureObject->DoCancelMode();
    // Read before SetMouseCapture changes the answer.
    const bool hadCapture = GetMouseCapture();
    FMouseCaptureObject = object;
    SetMouseCapture(object != nullptr);
    // A drag still waiting for its threshold cannot go on without the capture; the message leads
    // to FinishDragAndDrop(false).
    if (hadCapture && object == nullptr && FDragAndDropState == ddsStarting)
        Perform(WM_CANCELMODE, 0, 0);
}

void TcxControl::CancelMouseOperations()
{
    FMouseButtonPressed = false;
    SetMouseCaptureObject(nullptr);
}

void TcxControl::FinishMouseOperations()
{
    FinishDragAndDrop(true);
    SetMouseCaptureObject(nullptr);
}

TClass TcxControl::GetDragAndDropObjectClass()
{
    return FDragAndDropObjectClass != nullptr ? FDragAndDropObjectClass : ClassOf<TcxDragAndDropObject>();
}

bool TcxControl::IsCopyDragDrop()
{
    return IsControlKeyDown();
}

TcxDragAndDropObject* TcxControl::GetDragAndDropObject()
{
    // Made on first use and kept until FinishDragAndDrop deletes it, so state held in the object
    // does not carry over to the next drag.
    if (FDragAndDropObject == nullptr)
        FDragAndDropObject.reset(static_cast<TcxDragAndDropObject*>(CreateObject(GetDragAndDropObjectClass(), this)));
    return FDragAndDropObject.get();
}

void TcxControl::SetDragAndDropState(TcxDragAndDropState value)
{
    if (FDragAndDropState == value)
        return;
    FDragAndDropState = value;
    // Skipped while FinishDragAndDrop runs, as EndDragAndDrop then releases the capture itself.
    if (value == ddsNone && !FFinishingDragAndDrop)
        CancelMouseOperations();
}

void TcxControl::BeginDragAndDrop()
{
    GetDragAndDropObject()->DoBeginDragAndDrop();
    SetMouseCapture(true);
    // Saved before the drag can change the screen cursor; EndDragAndDrop puts it back.
    FSavedScreenCursor = Screen()->GetCursor();
    SetDragAndDropState(ddsInProcess);
}

void TcxControl::DragAndDrop(const TPoint& p, bool& accepted)
{
    GetDragAndDropObject()->DoDragAndDrop(p, accepted);
}

void TcxControl::EndDragAndDrop(bool accepted)
{
    // The state is reset before the capture is released, so messages caused by the release no
    // longer find a drag. The drag object is told last, with cursor and capture already restored.
    SetDragAndDropState(ddsNone);
    Screen()->SetCursor(FSavedScreenCursor);
    SetMouseCapture(false);
    SetMouseCaptureObject(nullptr);
    GetDragAndDropObject()->DoEndDragAndDrop(accepted);
}

void TcxControl::FinishDragAndDrop(bool accepted)
{
    // EndDragAndDrop can lead back here, for example when losing the capture cancels the mode; the
    // second entry must not end the drag or delete its object again.
    if (FFinishingDragAndDrop)
        return;
    FFinishingDragAndDrop = true;
    if (FDragAndDropState == ddsInProcess)
        EndDragAndDrop(accepted);
    else
        SetDragAndDropState(ddsNone);
    FDragAndDropObject.reset();
    FFinishingDragAndDrop = false;
}

void TcxControl::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    FMouseDownPos = {x, y};
    TcxObjectLinkGuard link(this);
    // The second press of a double click does not ask for the focus again.
    if (CanFocusOnClickAt(x, y) && !shift.Contains(ssDouble)) {
        const TRect before = GetBoundsRect();
        SetFocus();
        if (!link.Alive())
            return;
        TCustomForm* form = GetParentForm(this);
        // The form may already count this control as active while the window focus is elsewhere,
        // so the focus is set directly on the window.
        if (form != nullptr && form->GetActiveControl() == this && !Focused())
            ::SetFocus(GetHandle());
        // If the focus was refused, the press is dropped altogether: no drag, no handlers, and the
        // capture is given back.
        if (!Focused() && !AllowOperationWithoutFocus()) {
            SetMouseCapture(false);
            return;
        }
        x += GetLeft() - before.Left;
        y += GetTop() - before.Top;
    }
    if (button == mbLeft && !shift.Contains(ssDouble) && StartDragAndDrop({x, y})) {
        if (GetDragAndDropObject()->GetImmediateStart())
            BeginDragAndDrop();
        else
            SetDragAndDropState(ddsStarting);
    } else {
        // Any press that starts no drag ends one left over from before, without accepting it.
        FinishDragAndDrop(false);
    }
    if (link.Alive())
        BeforeMouseDown(button, shift, x, y);
    if (link.Alive())
        TCustomControl::MouseDown(button, shift, x, y);
    if (link.Alive() && GetMouseCapture())
        FMouseButtonPressed = true;
}

void TcxControl::MouseMove(TShiftState shift, Integer x, Integer y)
{
    // Setting the cursor raises CM_CURSORCHANGED, and CursorChanged would then store the cursor
    // for this point as the control's own; the saved value undoes that.
    const TCursor own = FOwnCursor;
    SetCursor(GetCursorAt(x, y));
    FOwnCursor = own;
    TCustomControl::MouseMove(shift, x, y);
    // The move that leaves the pressed area both starts the drag and, through the next test,
    // delivers its first step.
    if (FDragAndDropState == ddsStarting && !IsMouseInPressedArea(x, y))
        BeginDragAndDrop();
    if (FDragAndDropState == ddsInProcess) {
        bool accepted = false;
        DragAndDrop({x, y}, accepted);
    }
}

void TcxControl::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    FMouseButtonPressed = false;
    // The drag is completed as accepted before the inherited call, so mouse-up handlers find the
    // state already back at ddsNone.
    FinishMouseOperations();
    TCustomControl::MouseUp(button, shift, x, y);
}

void TcxControl::KeyDown(Word& key, TShiftState shift)
{
    if (key == VK_ESCAPE && FDragAndDropState != ddsNone)
        FinishDragAndDrop(false);
    TCustomControl::KeyDown(key, shift);
}

void TcxControl::PanScroll()
{
    TcxObjectLinkGuard link(this);
    FPanScrolling = true;
    // The destructor clears the flag however the scrolling ends, even by an exception, and only if
    // the control still exists. It uses link, which therefore has to be declared before it.
    struct ClearFlag
    {
        TcxObjectLinkGuard& Link;
        TcxControl& Control;
        ~ClearFlag()
        {
            if (Link.Alive())
                Control.FPanScrolling = false;
        }
    } clearFlag{link, *this};
    RunPanScroll(*this, {GetHScrollBarVisible(), GetVScrollBarVisible()});
}

void TcxControl::AfterMouseDown(TMouseButton button, Integer x, Integer y)
{
    if (button == mbMiddle) {
        PanScroll();
        return;
    }
    // Without the capture the press was given up along the way, for instance when MouseDown was
    // refused the focus, and no platform drag may follow.
    if (button != mbLeft || GetDragMode() != dmAutomatic || !GetMouseCapture())
        return;
    if ((IsDesigning() && !AllowAutoDragAtDesignTime(x, y, {})) || !CanDrag(x, y))
        return;
    // Detection has already waited for the mouse to move, so the drag begins at once without a
    // second threshold.
    if (DetectDragStart(GetHandle()) == dsrStartDrag)
        BeginDrag(/*immediate=*/true);
}

Integer TcxControl::GetMouseWheelScrollingKind()
{
    return GetVScrollBarVisible() ? 2 : 0;
}

bool TcxControl::DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos)
{
    const bool handled = TCustomControl::DoMouseWheel(shift, wheelDelta, mousePos);
    const Integer kind = GetMouseWheelScrollingKind();
    if (handled || kind == 0)
        return handled;
    // Only the sign of the delta counts, and zero goes with up or left. With kind 2, a delta of
    // -120 and three lines per notch, ScrollContent(dirDown) runs three times.
    TcxScrollDirection direction;
    if (kind == 1)
        direction = wheelDelta >= 0 ? dirLeft : dirRight;
    else
        direction = wheelDelta >= 0 ? dirUp : dirDown;
    for (Integer i = 0; i < Mouse()->WheelScrollLines(); ++i)
        ScrollContent(direction);
    return true;
}

bool TcxControl::DoShowPopupMenu(TComponent* menu, Integer x, Integer y)
{
    return ::ShowPopupMenu(this, menu, x, y);
}

void TcxControl::DoContextPopup(TPoint mousePos, bool& handled)
{
    // Inherited handling, with any context-popup handler, goes first and can keep the control's
    // own menu from showing.
    TCustomControl::DoContextPopup(mousePos, handled);
    if (handled)
        return;
    const TPoint screen = ContextPopupScreenPoint(this, mousePos);
    handled = DoShowPopupMenu(GetPopupMenu(), screen.X, screen.Y);
}

void TcxControl::ContextMenu(TMessage& message)
{
    if (message.Result != 0)
        return;
    if (!IsDesigning()) {
        TPoint point = LParamToPoint(message.LParam);
        // Coordinates of (-1, -1) mean the menu was asked for from the keyboard; they are passed
        // on unconverted, since they are no screen position.
        if (point.X != -1 || point.Y != -1) {
            point = ScreenToClient(point);
            // A click outside the client area is left to the inherited handling.
            if (!PtInRect(GetClientRect(), point)) {
                TCustomControl::WndProc(message);
                return;
            }
        }
        bool handled = false;
        DoContextPopup(point, handled);
        if (handled) {
            message.Result = 1;
            return;
        }
    }
    // HandleMessageBeforeInherited reports this message as fully handled, so WndProc will not pass
    // it on; design-time and unhandled requests have to be forwarded from here.
    TCustomControl::WndProc(message);
}
