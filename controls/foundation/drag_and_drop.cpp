/*
 * Tracks the mouse through one drag and passes each stage on to the virtual methods that
 * descendants override. The positions are updated before those methods run, so an override can
 * compare the current point with the previous one.
 */
#include "controls/foundation/drag_and_drop.h"

#include "controls/foundation/cx_control.h"
#include "platform/forms/mouse.h"
#include "platform/forms/screen.h"

IMPLEMENT_CLASS(TcxDragAndDropObject)

TcxDragAndDropObject::TcxDragAndDropObject(TcxControl* control) : FControl(control)
{
}

TcxCanvas* TcxDragAndDropObject::GetCanvas() const
{
    return FControl->GetCxCanvas();
}

void TcxDragAndDropObject::SetPaintPending(bool value)
{
    if (FPaintPending == value)
        return;
    FPaintPending = value;
    PaintPendingChanged();
}

void TcxDragAndDropObject::DoBeginDragAndDrop()
{
    FCurMousePos = FControl->ScreenToClient(Mouse()->GetCursorPos());
    // Both points start equal, so the first step does not see the initial -1,-1.
    FPrevMousePos = FCurMousePos;
    BeginDragAndDrop();
}

void TcxDragAndDropObject::DoDragAndDrop(const TPoint& p, bool& accepted)
{
    FPrevMousePos = FCurMousePos;
    FCurMousePos = p;
    DragAndDrop(p, accepted);
}

void TcxDragAndDropObject::DoEndDragAndDrop(bool accepted)
{
    EndDragAndDrop(accepted);
    AfterDragAndDrop(accepted);
}

void TcxDragAndDropObject::DragAndDrop(const TPoint&, bool& accepted)
{
    // Set directly, so PaintPendingChanged is not called for it.
    FPaintPending = false;
    Screen()->SetCursor(GetDragAndDropCursor(accepted));
}
