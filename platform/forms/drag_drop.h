#pragma once

#include "platform/forms/control.h"

#include <memory>

class TDragImageList;

// What is being dragged. The drag manager asks it for cursors and tells it where the drag ends.
class TDragObject : public TObject
{
    DECLARE_CLASS(TDragObject, TObject)

public:
    TDragObject() = default;

    virtual void Assign(TDragObject* source);
    virtual void Finished(TObject* target, Integer x, Integer y, bool accepted);
    virtual TCursor GetDragCursor(bool accepted, Integer x, Integer y);
    virtual TDragImageList* GetDragImages() { return nullptr; }
    virtual void HideDragImage();
    virtual void ShowDragImage();
    virtual AnsiString GetName() { return ClassName(); }
    // Makes the drag object the source DragOver and DragDrop report (the control for a control
    // drag).
    virtual TObject* Source() { return this; }

    TPoint GetDragPos() const { return FDragPos; }
    HWND GetDragTargetWindow() const { return FDragHandle; }
    TObject* GetDragTarget() const { return FDragTarget; }
    bool GetCancelling() const { return FCancelling; }
    bool GetDropped() const { return FDropped; }
    bool GetAlwaysShowDragImages() const { return FAlwaysShowDragImages; }
    void SetAlwaysShowDragImages(bool value) { FAlwaysShowDragImages = value; }
    // A drag object the drag manager frees when the drag ends (made by the manager itself).
    bool IsAutoFree() const { return FAutoFree; }

private:
    friend class DragManager;
    TPoint FDragPos{};
    TPoint FDragTargetPos{};
    HWND FDragHandle = nullptr;
    TObject* FDragTarget = nullptr;
    bool FCancelling = false;
    bool FDropped = false;
    bool FAlwaysShowDragImages = false;
    bool FAutoFree = false;
};

class TBaseDragControlObject : public TDragObject
{
    DECLARE_CLASS(TBaseDragControlObject, TDragObject)

public:
    explicit TBaseDragControlObject(TControl* control = nullptr) : FControl(control) {}

    void Assign(TDragObject* source) override;
    TControl* GetControl() const { return FControl; }
    void SetControl(TControl* value) { FControl = value; }
    void Finished(TObject* target, Integer x, Integer y, bool accepted) override;

protected:
    virtual void EndDrag(TObject* target, Integer x, Integer y);

private:
    TControl* FControl = nullptr;
};

// Dragging a control: DragOver and DragDrop see the control as the source.
class TDragControlObject : public TBaseDragControlObject
{
    DECLARE_CLASS(TDragControlObject, TBaseDragControlObject)

public:
    explicit TDragControlObject(TControl* control = nullptr) : TBaseDragControlObject(control) {}

    TCursor GetDragCursor(bool accepted, Integer x, Integer y) override;
    TDragImageList* GetDragImages() override;
    void HideDragImage() override;
    void ShowDragImage() override;
    TObject* Source() override { return GetControl(); }
    // The drag image is kept by the image list; whether it is meant to be seen now.
    bool IsDragImageShown() const { return FImageShown; }

private:
    bool FImageShown = false;
};

// Dragging a control to dock it. The dock rectangle (screen) is where the control would go: a dock
// site's DockOver sets it over the site; elsewhere it is the control's own size under the pointer,
// where dropping floats it.
class TDragDockObject : public TBaseDragControlObject
{
    DECLARE_CLASS(TDragDockObject, TBaseDragControlObject)

public:
    explicit TDragDockObject(TControl* control = nullptr) : TBaseDragControlObject(control) {}

    void Assign(TDragObject* source) override;
    TRect GetDockRect() const { return FDockRect; }
    void SetDockRect(const TRect& value) { FDockRect = value; }
    TAlign GetDropAlign() const { return FDropAlign; }
    void SetDropAlign(TAlign value) { FDropAlign = value; }
    TControl* GetDropOnControl() const { return FDropOnControl; }
    void SetDropOnControl(TControl* value) { FDropOnControl = value; }
    // Whether the drop would float the control (no site takes it under the pointer).
    bool GetFloating() const { return FFloating; }
    void SetFloating(bool value) { FFloating = value; }

protected:
    void EndDrag(TObject* target, Integer x, Integer y) override;

private:
    TRect FDockRect{};
    TAlign FDropAlign = alNone;
    TControl* FDropOnControl = nullptr;
    bool FFloating = true;
};

// The data of CM_DRAG: where the pointer is (screen), what is dragged, and the target found.
struct TDragRec
{
    TPoint Pos{};
    TDragObject* Source = nullptr;
    void* Target = nullptr;
    bool Docking = false;
};

// The drag manager. One drag at a time, on the GUI thread: it starts from BeginDrag (or a
// press on a dmAutomatic control), follows the pointer while it holds the capture, and ends on
// the button's release (a drop when the target accepts), Escape, or a lost capture.
// A control whose DragKind is dkDock is dragged to dock instead: the targets are the showing dock
// sites whose GetSiteInfo takes it under the pointer, asked through DockOver; the release docks it
// into an accepting site and floats it anywhere else.
//
// States: idle → pending (pressed, the pointer not yet past the threshold) → dragging → idle.
void DragInitControl(TControl* control, bool immediate, Integer threshold);
// The pointer moved to a screen point (the manager's capture window calls it).
void DragTo(const TPoint& screen);
// Ends the drag: with drop, the target under the pointer gets DragDrop if it accepts.
void DragDone(bool drop);
void CancelDrag();
bool IsDragging();
// The drag object of the drag under way, or nullptr.
TDragObject* DragObject();
// The control being dragged, or nullptr.
TControl* DragControl();
// Whether an object is a drag object (DragOver's source may be a control or a drag object).
bool IsDragObject(TObject* object);
// The pixels the pointer must travel before a pending drag begins: SM_CXDRAG unless set.
Integer DefaultDragThreshold();
