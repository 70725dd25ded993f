/*
 * Chooses the cursor of a platform drag and remembers which drag object is over a control.
 */
#include "controls/foundation/drag_control_object.h"

#include "controls/foundation/control_cursors.h"
#include "controls/foundation/cx_control.h"

IMPLEMENT_CLASS(TcxDragImageList)
IMPLEMENT_CLASS(TcxDragControlObject)

namespace {
TDragObject* gCurrentDragObject = nullptr;  // link; compared with the drag under way before use
} // namespace

TCursor TcxDragControlObject::GetDragCursor(bool accepted, Integer x, Integer y)
{
    // A control that is not a TcxControl gives null here and gets the platform's cursor.
    auto* control = dynamic_cast<TcxControl*>(GetControl());
    if (accepted && control != nullptr && control->IsCopyDragDrop())
        return crcxDragCopy;
    return TDragControlObject::GetDragCursor(accepted, x, y);
}

TDragObject* GetCurrentDragObject()
{
    // The stored pointer is only compared, not followed, because its object may already be gone.
    if (gCurrentDragObject != nullptr && gCurrentDragObject != DragObject())
        gCurrentDragObject = nullptr;
    return gCurrentDragObject;
}

void SetCurrentDragObject(TDragObject* object)
{
    gCurrentDragObject = object;
}
