#pragma once

#include "platform/forms/drag_drop.h"
#include "platform/forms/image_list.h"

// The list that holds a control's drag image for one platform drag.
class TcxDragImageList : public TDragImageList
{
    DECLARE_CLASS(TcxDragImageList, TDragImageList)

public:
    using TDragImageList::TDragImageList;
};

// The platform drag object of the owner-drawn controls: it shows the copy cursor (2100) over a
// target that accepts while the control says the drop copies. A control makes one for each drag
// and keeps it until its next drag or its end: the drag manager still reads the object after
// Finished returns, so the object cannot free itself there.
class TcxDragControlObject : public TDragControlObject
{
    DECLARE_CLASS(TcxDragControlObject, TDragControlObject)

public:
    using TOwnerType = TControl;
    explicit TcxDragControlObject(TControl* control) : TDragControlObject(control) {}

    TCursor GetDragCursor(bool accepted, Integer x, Integer y) override;
};

// The drag object of the platform drag while the cursor is over a TcxControl, else nullptr. A
// drag that ended meanwhile is not answered, even when no control was told the cursor left.
TDragObject* GetCurrentDragObject();
// TcxControl::DragOver keeps it up to date: the object while the cursor is over, nullptr after.
void SetCurrentDragObject(TDragObject* object);
