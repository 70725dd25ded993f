/*
 * Carries one drag at a time from the press to the drop or cancel. DragInitControl has the manager
 * fetch a drag object and capture the mouse; the capture window's procedure then feeds MoveTo and
 * DragDone, which code can also drive through DragTo and CancelDrag. An ordinary drag talks to its
 * target with CM_DRAG messages, while a dock drag asks the registered dock sites and ends in the
 * control's DockInto or ManualFloat. Done resets the manager before it calls the object's
 * Finished, which tells the dragged control how the drag ended.
 */
#include "platform/forms/drag_drop.h"

#include "platform/forms/controls_internal.h"
#include "platform/forms/image_list.h"
#include "platform/forms/win_control.h"
#include "platform/user/cursors.h"
#include "platform/user/system_metrics.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <cstdlib>
#include <memory>

// The drag manager's state machine, documented at DragInitControl:
//   idle     no drag: DragControl() is nullptr.
//   pending  pressed on a control; the pointer has not yet moved the threshold.
//   dragging the pointer drags: targets get dmDragEnter/Move/Leave through CM_DRAG.
class DragManager
{
public:
    enum class State
    {
        Idle,
        Pending,
        Dragging
    };

    State Stage = State::Idle;
    TControl* Control = nullptr;
    // Points either into OwnedObject or at an object the start handler supplied; the manager
    // deletes only the former.
    TDragObject* Object = nullptr;
    std::unique_ptr<TDragObject> OwnedObject;  // made by the manager when DoStartDrag gave none
    TPoint StartPos{};
    Integer Threshold = 0;
    TControl* Target = nullptr; // a dock drag's target is a dock site
    // The target's latest answer; it decides the cursor during the drag and whether a release
    // counts as a drop.
    bool Accepted = false;
    HWND CaptureWindow = nullptr;
    TDragDockObject* DockObject = nullptr; // the drag object of a dock drag, else nullptr
    TPoint GrabOffset{}; // a dock drag: from the control's corner to the pointer at the start

    // Made with the first drag and freed by FinalizeControls.
    static DragManager& Instance();
    static void Free();

    void Init(TControl* control, bool immediate, Integer threshold);
    void MoveTo(const TPoint& screen);
    void Done(bool drop);

private:
    LRESULT SendDrag(TControl* target, TDragMessage message, const TPoint& screen)
    {
        // The record lives on the stack, so a target may use it only while it handles the message.
        // A nonzero result means the target accepts. Object must be set when this is called.
        TDragRec rec{screen, Object, target, false};
        Object->FDragTarget = target;
        return target->Perform(CM_DRAG, WPARAM(message), reinterpret_cast<LPARAM>(&rec));
    }
    void CreateCaptureWindow();
    void DestroyCaptureWindow();
    TDragObject* StartDrag(TControl* control);
    void DockMoveTo(const TPoint& screen);
    TWinControl* FindDockSite(const TPoint& screen);
    void SendDockOver(TDragState state, const TPoint& screen);
    TControl* DockDrop(bool drop, const TPoint& screen);
};

namespace
{
DragManager* gDragManager = nullptr;
}  // namespace

DragManager& DragManager::Instance()
{
    // Created on demand, so the queries below test gDragManager themselves rather than create a
    // manager just to report that nothing is dragged.
    if (gDragManager == nullptr)
        gDragManager = new DragManager();
    return *gDragManager;
}

void DragManager::Free()
{
    delete gDragManager;
    gDragManager = nullptr;
}

namespace
{
constexpr const char* kDragCaptureClass = "ControlDragCapture";

// The hidden window that holds the capture while a drag is pending or under way: every pointer
// move and the release reach the manager wherever the pointer is.
LRESULT DragCaptureProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    DragManager& manager = DragManager::Instance();
    switch (msg) {
    case WM_MOUSEMOVE: {
        // Mouse messages carry client coordinates of the capture window, while the manager works
        // in screen coordinates throughout.
        POINT screen = LParamToPoint(lParam);
        ClientToScreen(wnd, &screen);
        manager.MoveTo(screen);
        return 0;
    }
    case WM_LBUTTONUP: {
        POINT screen = LParamToPoint(lParam);
        ClientToScreen(wnd, &screen);
        // The release point is handled as a move first, so the drop goes to what lies under the
        // pointer now, even if no move message came for that spot.
        manager.MoveTo(screen);
        DragDone(true);
        return 0;
    }
    case WM_RBUTTONDOWN:
    case WM_CANCELMODE:
        DragDone(false);
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window cancels the drag. Done sets the stage to Idle
        // before it releases the capture, so the manager's own release does not come back in here.
        if (reinterpret_cast<HWND>(lParam) != wnd && manager.Stage != DragManager::State::Idle)
            DragDone(false);
        return 0;
    default:
        return DefWindowProc(wnd, msg, wParam, lParam);
    }
}
}  // namespace

void DragManager::CreateCaptureWindow()
{
    WNDCLASS registered{};
    // The window class stays registered after a drag, so later drags find it and skip this.
    if (!GetClassInfo(nullptr, kDragCaptureClass, &registered)) {
        WNDCLASS wc{};
        wc.lpfnWndProc = &DragCaptureProc;
        wc.lpszClassName = kDragCaptureClass;
        ::RegisterClass(&wc);
    }
    CaptureWindow = CreateWindowEx(0, kDragCaptureClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (CaptureWindow != nullptr)
        SetCapture(CaptureWindow);
}

void DragManager::DestroyCaptureWindow()
{
    HWND wnd = CaptureWindow;
    // The member is cleared before the window is touched, so a nested call finds nothing to
    // destroy.
    CaptureWindow = nullptr;
    if (wnd == nullptr)
        return;
    // If another window holds the capture by now, it keeps it.
    if (GetCapture() == wnd)
        ReleaseCapture();
    DestroyWindow(wnd);
}

// Asks the control for its drag object (OnStartDrag, or OnStartDock for a dock drag); makes one
// when it gives none.
TDragObject* DragManager::StartDrag(TControl* control)
{
    const bool docking = control->GetDragKind() == dkDock;
    TDragObject* object = nullptr;
    if (docking)
        control->DoStartDock(object);
    else
        control->DoStartDrag(object);
    // A handler's own object leaves OwnedObject empty, so its lifetime stays with whoever made it.
    if (object == nullptr) {
        if (docking)
            OwnedObject = std::make_unique<TDragDockObject>(control);
        else
            OwnedObject = std::make_unique<TDragControlObject>(control);
        OwnedObject->FAutoFree = true;
        object = OwnedObject.get();
    }
    // DockObject is what later sends MoveTo and Done down the dock path; it stays null for an
    // ordinary drag.
    DockObject = docking ? dynamic_cast<TDragDockObject*>(object) : nullptr;
    return object;
}

void DragManager::Init(TControl* control, bool immediate, Integer threshold)
{
    // Control is set before the start handler runs, and the stage is still Idle then. A handler
    // that calls CancelDrag reaches Done, which clears Control, and the test after the try block
    // reads that as a cancelled start.
    Control = control;
    TDragObject* object = nullptr;
    try {
        object = StartDrag(control);
    } catch (...) {
        Control = nullptr;
        throw;
    }
    if (Control == nullptr) {
        OwnedObject.reset(); // the start handler cancelled the drag
        DockObject = nullptr;
        return;
    }
    Object = object;
    Object->FDragTarget = nullptr;
    Object->FCancelling = false;
    Object->FDropped = false;
    const TPoint pos = MessageScreenPos();
    StartPos = pos;
    Object->FDragPos = pos;
    Threshold = threshold;
    Target = nullptr;
    Accepted = false;
    if (DockObject != nullptr) {
        const TRect bounds = control->GetBoundsRect();
        const TPoint corner = control->GetParent() != nullptr
                                  ? control->GetParent()->ClientToScreen(bounds.TopLeft())
                                  : bounds.TopLeft();
        // With the control's corner at (200, 100) and the press at (215, 108) the offset is (15,
        // 8). When the pointer reaches (315, 208), DockMoveTo puts the rectangle's corner at (300,
        // 200), so the control stays held at the same spot.
        GrabOffset = {pos.X - corner.X, pos.Y - corner.Y};
        DockObject->SetDockRect(Bounds(corner.X, corner.Y, bounds.Width(), bounds.Height()));
    }
    // The stage leaves Idle before the capture is taken, so a capture loss from here on ends the
    // drag.
    Stage = State::Pending;
    CreateCaptureWindow();
    // An immediate drag skips the threshold, and the move to the start point lets the target there
    // hear of it without waiting for the mouse.
    if (immediate) {
        Stage = State::Dragging;
        Object->ShowDragImage();
        MoveTo(StartPos);
    }
}

void DragManager::MoveTo(const TPoint& screen)
{
    if (Stage == State::Idle || Object == nullptr)
        return;
    if (Stage == State::Pending) {
        // Each axis is tested alone: with a threshold of 5, a move of (4, 4) still waits and (5,
        // 0) starts the drag. A threshold of 0 or less starts it on the first move.
        if (std::abs(screen.X - StartPos.X) < Threshold && std::abs(screen.Y - StartPos.Y) < Threshold)
            return;
        Stage = State::Dragging;
        Object->ShowDragImage();
    }
    Object->FDragPos = screen;
    if (DockObject != nullptr) {
        DockMoveTo(screen);
        return;
    }
    TControl* target = FindDragTarget(screen, /*allowDisabled=*/false);
    // On a change the old target hears leave before the new one hears enter. The new target then
    // gets a move for the same point as well, and that answer replaces the one it gave to enter.
    if (target != Target) {
        if (Target != nullptr)
            SendDrag(Target, dmDragLeave, screen);
        Target = target;
        Accepted = false;
        if (Target != nullptr)
            Accepted = SendDrag(Target, dmDragEnter, screen) != 0;
    }
    if (Target != nullptr)
        Accepted = SendDrag(Target, dmDragMove, screen) != 0;
    TPoint client{};
    if (Target != nullptr)
        client = Target->ScreenToClient(screen);
    ::SetCursor(CursorHandleOf(Object->GetDragCursor(Accepted, client.X, client.Y)));
}

void DragManager::Done(bool drop)
{
    // Also reached with no drag running: a start handler cancelling needs Control cleared here. A
    // call made while the object is already finishing stops here too, so the end events are not
    // raised twice.
    if (Stage == State::Idle || Object == nullptr || Object->FCancelling) {
        DestroyCaptureWindow();
        Stage = State::Idle;
        Control = nullptr;
        return;
    }
    TDragObject* object = Object;
    // The object is moved into a local so that it outlives Finished, and so that a drag begun by
    // an end handler can fill OwnedObject without destroying this one.
    std::unique_ptr<TDragObject> owned = std::move(OwnedObject);
    object->FCancelling = true;
    object->FDropped = drop;
    // Read before the stage is reset: a press released within the threshold has no target and ends
    // as a cancelled drag.
    const bool wasDragging = Stage == State::Dragging;
    Stage = State::Idle;
    DestroyCaptureWindow();
    object->HideDragImage();
    const TPoint screen = object->FDragPos;
    TControl* target = nullptr;
    bool accepted = false;
    if (DockObject != nullptr) {
        // A dock drag ends docked, floating, or (cancelled) where it was.
        target = wasDragging ? DockDrop(drop, screen) : nullptr;
        accepted = target != nullptr;
        DockObject = nullptr;
    } else {
        target = wasDragging ? Target : nullptr;
        // A drop needs both the release and the target's last consent. A target that refused, or
        // whose drag was cancelled, hears dmDragLeave instead.
        accepted = drop && target != nullptr && Accepted;
        if (target != nullptr)
            SendDrag(target, accepted ? dmDragDrop : dmDragLeave, screen);
    }
    const TPoint client = target != nullptr ? target->ScreenToClient(screen) : TPoint{};
    // The manager is emptied before Finished, so end handlers see DragObject and DragControl as
    // nullptr and may start a new drag.
    Target = nullptr;
    Control = nullptr;
    Object = nullptr;
    object->Finished(accepted ? target : nullptr, client.X, client.Y, accepted);
    object->FCancelling = false;
}

// --- Dock drags -------------------------------------------------------------------------------

// The showing dock site that takes the control under the pointer: the innermost when sites nest.
// A site inside the dragged control is never one.
TWinControl* DragManager::FindDockSite(const TPoint& screen)
{
    auto* dragged = dynamic_cast<TWinControl*>(Control);
    TWinControl* found = nullptr;
    // A site's answer may change the list (a handler that sets DockSite): walk a copy.
    const std::vector<TWinControl*> sites = RegisteredDockSites();
    for (TWinControl* site : sites) {
        // Besides the dragged control and what it contains, hidden sites are passed over without
        // being asked.
        if (site == Control || !site->Showing() || (dragged != nullptr && dragged->ContainsControl(site)))
            continue;
        TRect influence{};
        bool canDock = true;
        site->GetSiteInfo(Control, influence, screen, canDock);
        if (!canDock || !PtInRect(influence, screen))
            continue;
        // A later site replaces the found one only if it lies inside it, so the innermost wins in
        // either order: an outer site met after its inner one is ignored. Of overlapping sites
        // that do not nest, the one registered first is kept.
        if (found == nullptr || found->ContainsControl(site))
            found = site;
    }
    return found;
}

void DragManager::SendDockOver(TDragState state, const TPoint& screen)
{
    // The cast holds because a dock drag stores only dock sites in Target. Callers check that
    // Target is set.
    auto* site = static_cast<TWinControl*>(Target);
    const TPoint client = site->ScreenToClient(screen);
    // Consent is the default, so a site without a dock-over handler accepts. The answer to a leave
    // is ignored.
    bool accept = true;
    site->DockOver(DockObject, client.X, client.Y, state, accept);
    if (state != dsDragLeave)
        Accepted = accept;
}

// The dock rectangle follows the pointer (the control's size, held where it was grabbed) unless an
// accepting site puts it elsewhere.
void DragManager::DockMoveTo(const TPoint& screen)
{
    const TRect floating =
        Bounds(screen.X - GrabOffset.X, screen.Y - GrabOffset.Y, Control->GetWidth(), Control->GetHeight());
    // The floating rectangle is put back on each move before the site is asked, so a site that
    // wants another place must set it on every move and not just on enter.
    DockObject->SetDockRect(floating);
    TWinControl* site = FindDockSite(screen);
    if (site != Target) {
        if (Target != nullptr)
            SendDockOver(dsDragLeave, screen);
        Target = site;
        Accepted = false;
        if (Target != nullptr)
            SendDockOver(dsDragEnter, screen);
    }
    if (Target != nullptr)
        SendDockOver(dsDragMove, screen);
    // A site that refuses may still have changed the rectangle; this undoes that, so a release
    // floats the control where the pointer holds it.
    if (!Accepted)
        DockObject->SetDockRect(floating);
    DockObject->SetFloating(!Accepted);
    ::SetCursor(CursorHandleOf(Object->GetDragCursor(true, 0, 0)));
}

// The release docks the control into the accepting site, or floats it at the dock rectangle;
// answers where it went (nullptr: cancelled, or its site kept it).
TControl* DragManager::DockDrop(bool drop, const TPoint& screen)
{
    TDragDockObject* dock = DockObject;
    auto* site = static_cast<TWinControl*>(Target);
    if (!drop) {
        if (site != nullptr)
            SendDockOver(dsDragLeave, screen);
        return nullptr;
    }
    // The control comes from the dock object, so it does not depend on the manager's Control,
    // which a CancelDrag from a handler clears.
    TControl* control = dock->GetControl();
    if (site != nullptr && Accepted) {
        const TPoint client = site->ScreenToClient(screen);
        // DockInto fails when the control's present site refuses to let it go; the nullptr then
        // makes Done report a cancelled drag.
        return control->DockInto(site, *dock, client) ? site : nullptr;
    }
    if (site != nullptr)
        SendDockOver(dsDragLeave, screen);
    // Floating counts as an accepted end, with the new or moved host window as the target.
    return control->ManualFloat(dock->GetDockRect()) ? control->GetHostDockSite() : nullptr;
}

// --- Free functions ---------------------------------------------------------------------------

void DragInitControl(TControl* control, bool immediate, Integer threshold)
{
    DragManager& manager = DragManager::Instance();
    // A second start while a drag is pending or under way is ignored; the first one goes on.
    if (manager.Stage != DragManager::State::Idle)
        return;
    manager.Init(control, immediate, threshold);
}

void DragTo(const TPoint& screen)
{
    DragManager::Instance().MoveTo(screen);
}

void DragDone(bool drop)
{
    DragManager::Instance().Done(drop);
}

void CancelDrag()
{
    DragDone(false);
}

bool IsDragging()
{
    return gDragManager != nullptr && gDragManager->Stage != DragManager::State::Idle;
}

TDragObject* DragObject()
{
    return gDragManager != nullptr ? gDragManager->Object : nullptr;
}

TControl* DragControl()
{
    return gDragManager != nullptr ? gDragManager->Control : nullptr;
}

bool IsDragObject(TObject* object)
{
    return dynamic_cast<TDragObject*>(object) != nullptr;
}

Integer DefaultDragThreshold()
{
    const int threshold = GetSystemMetrics(SM_CXDRAG);
    // The fallback of 5 applies when the system reports no usable distance.
    return threshold > 0 ? threshold : 5;
}

// --- Drag objects -----------------------------------------------------------------------------

void TDragObject::Assign(TDragObject* source)
{
    // Copies the state of the drag but not FAutoFree, which says how this particular object is
    // freed. The source must not be null.
    FDragTarget = source->FDragTarget;
    FDragHandle = source->FDragHandle;
    FDragPos = source->FDragPos;
    FDragTargetPos = source->FDragTargetPos;
    FCancelling = source->FCancelling;
    FDropped = source->FDropped;
    FAlwaysShowDragImages = source->FAlwaysShowDragImages;
}

void TDragObject::Finished(TObject*, Integer, Integer, bool) {}

TCursor TDragObject::GetDragCursor(bool accepted, Integer, Integer)
{
    return accepted ? crDrag : crNoDrop;
}

void TDragObject::HideDragImage() {}

void TDragObject::ShowDragImage() {}

void TBaseDragControlObject::Assign(TDragObject* source)
{
    TDragObject::Assign(source);
    // A source of another kind passes on only the common state, and FControl stays as it was.
    if (auto* other = dynamic_cast<TBaseDragControlObject*>(source))
        FControl = other->FControl;
}

void TBaseDragControlObject::Finished(TObject* target, Integer x, Integer y, bool accepted)
{
    if (FControl == nullptr)
        return;
    // A refused or cancelled drag raises DragCanceled first and then still goes through EndDrag
    // with a null target, so the control hears of the end in either case.
    if (!accepted) {
        FControl->DragCanceled();
        target = nullptr;
    }
    EndDrag(target, x, y);
}

void TBaseDragControlObject::EndDrag(TObject* target, Integer x, Integer y)
{
    // Uses FControl unchecked; Finished has tested it before calling.
    FControl->DoEndDrag(target, x, y);
}

void TDragDockObject::Assign(TDragObject* source)
{
    TBaseDragControlObject::Assign(source);
    if (auto* other = dynamic_cast<TDragDockObject*>(source)) {
        FDockRect = other->FDockRect;
        FDropAlign = other->FDropAlign;
        FDropOnControl = other->FDropOnControl;
        FFloating = other->FFloating;
    }
}

void TDragDockObject::EndDrag(TObject* target, Integer x, Integer y)
{
    // This override is what turns the shared Finished into dock events: the control gets DoEndDock
    // in place of DoEndDrag.
    GetControl()->DoEndDock(target, x, y);
}

TCursor TDragControlObject::GetDragCursor(bool accepted, Integer, Integer)
{
    if (accepted)
        return GetControl() != nullptr ? GetControl()->GetDragCursor() : crDrag;
    return crNoDrop;
}

TDragImageList* TDragControlObject::GetDragImages()
{
    return GetControl() != nullptr ? GetControl()->GetDragImages() : nullptr;
}

void TDragControlObject::HideDragImage()
{
    FImageShown = false;
}

void TDragControlObject::ShowDragImage()
{
    // The flag is set only if the control supplies images, so it stays false for a drag without a
    // picture.
    FImageShown = GetDragImages() != nullptr;
}

void FinalizeDragManager()
{
    if (gDragManager == nullptr)
        return;
    // A drag still running is cancelled first, so its control gets the end events and the capture
    // window is destroyed while the manager still exists.
    if (gDragManager->Stage != DragManager::State::Idle)
        gDragManager->Done(false);
    DragManager::Free();
}

IMPLEMENT_CLASS(TDragObject)
IMPLEMENT_CLASS(TBaseDragControlObject)
IMPLEMENT_CLASS(TDragControlObject)
IMPLEMENT_CLASS(TDragDockObject)
