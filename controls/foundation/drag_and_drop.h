#pragma once

#include "platform/forms/control_types.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/object.h"

class TcxCanvas;
class TcxControl;

// Carries one internal drag-and-drop operation of a TcxControl: the control calls DoBegin, then
// DoDragAndDrop for every mouse move, then DoEnd; descendants draw the feedback.
class TcxDragAndDropObject : public TObject
{
    DECLARE_CLASS(TcxDragAndDropObject, TObject)

public:
    using TOwnerType = TcxControl;
    explicit TcxDragAndDropObject(TcxControl* control);

    virtual TCursor GetDragAndDropCursor(bool accepted) { return accepted ? crDrag : crNoDrop; }
    // False: the operation waits for the drag threshold; true: it starts at mouse down.
    virtual bool GetImmediateStart() { return false; }

    void DoBeginDragAndDrop();
    void DoDragAndDrop(const TPoint& p, bool& accepted);
    void DoEndDragAndDrop(bool accepted);

    TcxControl* GetControl() const { return FControl; }
    TcxCanvas* GetCanvas() const;
    const TPoint& GetCurMousePos() const { return FCurMousePos; }
    const TPoint& GetPrevMousePos() const { return FPrevMousePos; }
    bool GetPaintPending() const { return FPaintPending; }
    void SetPaintPending(bool value);

protected:
    virtual void PaintPendingChanged() {}
    virtual void AfterDragAndDrop(bool) {}
    virtual void BeginDragAndDrop() { PaintPendingChanged(); }
    virtual void DragAndDrop(const TPoint& p, bool& accepted);
    virtual void EndDragAndDrop(bool) { FPaintPending = true; }

private:
    TcxControl* FControl;  // link; the control frees this object
    TPoint FCurMousePos{-1, -1};
    TPoint FPrevMousePos{-1, -1};
    bool FPaintPending = false;
};
