/*
 * Supplies what a platform drag needs from the control and follows the drag while it passes over.
 * DoStartDrag settles on a drag object, GetDragImages builds the image list on first request, and
 * DoEndDrag discards that list. DragOver records the current drag object, which HideDragImage and
 * ShowDragImage then use around repainting.
 */
#include "controls/foundation/cx_control.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/drag_control_object.h"
#include "platform/forms/bitmap.h"

// The platform drag and drop of TcxControl: its drag object, its drag image and the target side.

TClass TcxControl::GetDragObjectClass()
{
    return ClassOf<TcxDragControlObject>();
}

TClass TcxControl::GetDragImagesClass()
{
    return ClassOf<TcxDragImageList>();
}

void TcxControl::DoStartDrag(TDragObject*& dragObject)
{
    // Pending painting is finished before the drag begins and its image covers the control.
    Update();
    TCustomControl::DoStartDrag(dragObject);
    // An object supplied by the inherited call, such as one from an event handler, takes
    // precedence over the control's own.
    if (dragObject == nullptr && GetDragObjectClass() != nullptr) {
        FDragObject.reset(static_cast<TDragObject*>(CreateObject(GetDragObjectClass(), this)));
        dragObject = FDragObject.get();
    }
    if (!CanStartDrag(dragObject)) {
        // Only an object made here is deleted; one supplied from outside is merely dropped.
        if (dragObject == FDragObject.get())
            FDragObject.reset();
        dragObject = nullptr;
        CancelDrag();
    }
}

void TcxControl::DoEndDrag(TObject* target, Integer x, Integer y)
{
    TCustomControl::DoEndDrag(target, x, y);
    FDragImages.reset();
}

void TcxControl::DragOver(TObject* source, Integer x, Integer y, TDragState state, bool& accept)
{
    // Cleared on leaving, so later repaints of this control do not touch the image of a drag that
    // is elsewhere.
    SetCurrentDragObject(state == dsDragLeave ? nullptr : DragObject());
    TCustomControl::DragOver(source, x, y, state, accept);
}

void TcxControl::HideDragImage()
{
    if (TDragObject* object = GetCurrentDragObject())
        object->HideDragImage();
}

void TcxControl::ShowDragImage()
{
    if (TDragObject* object = GetCurrentDragObject())
        object->ShowDragImage();
}

TDragImageList* TcxControl::GetDragImages()
{
    if (!HasDragImages())
        return nullptr;
    if (FDragImages == nullptr) {
        FDragImages.reset(static_cast<TcxDragImageList*>(CreateObject(GetDragImagesClass(), nullptr)));
        InitDragImages(FDragImages.get());
    }
    return FDragImages->GetCount() > 0 ? FDragImages.get() : nullptr;
}

void TcxControl::InitDragImages(TcxDragImageList* imageList)
{
    const TPoint size = GetDragImagesSize();
    imageList->SetSize(size.X, size.Y);
    // With no size the list stays empty, and GetDragImages then returns nullptr.
    if (size.X == 0 || size.Y == 0)
        return;
    TBitmap bitmap;
    bitmap.SetSize(size.X, size.Y);
    TcxCanvas canvas(bitmap.GetCanvas());
    DrawDragImage(&canvas, Rect(0, 0, size.X, size.Y));
    imageList->AddMasked(&bitmap, bitmap.GetTransparentColor());
}
