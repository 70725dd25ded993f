#pragma once

#include "platform/classes/component.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/control_types.h"
#include "platform/forms/graphics_objects.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/geometry.h"

#include <memory>

class TWinControl;
class TBasicAction;
class TCustomImageList;
class TDragImageList;

// A window procedure bound to an object: what WindowProc holds. Replacing a control's WindowProc
// (and calling the old one) is how other code hooks a control without a window of its own.
using TWndMethod = TDelegate<void(TMessage& message)>;

// The root of every visual element: a rectangle in its parent's client area that takes messages,
// paints, and reacts to the mouse. Controls without a window of their own (TGraphicControl) get
// their mouse messages and painting from the parent window; TWinControl adds the window.
//
// Messages reach a control through Perform or, for a windowed control, its window procedure; both
// call WindowProc (normally WndProc), which keeps the mouse and drag state and then calls
// Dispatch: the nearest message-table handler of the class chain, else DefaultHandler.
class TControl : public TComponent
{
    DECLARE_CLASS(TControl, TComponent)

public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    // --- Parent and geometry ---------------------------------------------------------------
    TWinControl* GetParent() const { return FParent; }
    virtual void SetParent(TWinControl* parent);
    Integer GetLeft() const { return FLeft; }
    void SetLeft(Integer value) { SetBounds(value, FTop, FWidth, FHeight); }
    Integer GetTop() const { return FTop; }
    void SetTop(Integer value) { SetBounds(FLeft, value, FWidth, FHeight); }
    Integer GetWidth() const { return FWidth; }
    void SetWidth(Integer value) { SetBounds(FLeft, FTop, value, FHeight); }
    Integer GetHeight() const { return FHeight; }
    void SetHeight(Integer value) { SetBounds(FLeft, FTop, FWidth, value); }
    TRect GetBoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& rect) { SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height()); }
    // Moves and sizes the control in one step; a resize goes through CanResize and the
    // constraints first and realigns the parent afterwards.
    virtual void SetBounds(Integer left, Integer top, Integer width, Integer height);
    virtual TRect GetClientRect();
    Integer GetClientWidth() { return GetClientRect().Right; }
    void SetClientWidth(Integer value);
    Integer GetClientHeight() { return GetClientRect().Bottom; }
    void SetClientHeight(Integer value);
    void SetClientSize(const TPoint& value);
    // The screen point of the client area's top-left corner.
    virtual TPoint GetClientOrigin();
    TPoint ClientToScreen(const TPoint& point);
    TPoint ScreenToClient(const TPoint& point);
    // Between this control's client coordinates and those of an ancestor (the parent by default).
    TPoint ClientToParent(const TPoint& point, TWinControl* parent = nullptr);
    TPoint ParentToClient(const TPoint& point, TWinControl* parent = nullptr);

    // --- Visibility and state --------------------------------------------------------------
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);
    void Show();
    void Hide();
    // Visible on screen as far as the control tree goes: this and every parent visible, and the
    // top window showing.
    virtual bool Showing();
    virtual bool GetEnabled() const { return FEnabled; }
    virtual void SetEnabled(bool value);
    TControlStyle GetControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle value) { FControlStyle = value; }
    TControlState GetControlState() const { return FControlState; }
    void SetControlState(TControlState value) { FControlState = value; }

    // --- Inherited looks -------------------------------------------------------------------
    TColor GetColor() const { return FColor; }
    void SetColor(TColor value);
    bool GetParentColor() const { return FParentColor; }
    void SetParentColor(bool value);
    TFont* GetFont() const { return FFont.get(); }
    void SetFont(TFont* value);
    bool GetParentFont() const { return FParentFont; }
    void SetParentFont(bool value);
    TBiDiMode GetBiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode value);
    bool GetParentBiDiMode() const { return FParentBiDiMode; }
    void SetParentBiDiMode(bool value);
    bool IsRightToLeft() const;
    virtual bool UseRightToLeftAlignment() const;
    virtual bool UseRightToLeftReading() const;
    virtual bool UseRightToLeftScrollBar() const;
    // DrawText flags with DT_RIGHT/DT_RTLREADING added or swapped as the reading order asks.
    Longint DrawTextBiDiModeFlags(Longint flags) const;
    Longint DrawTextBiDiModeFlagsReadingOnly() const;

    // --- Pointer, hints, popup menu --------------------------------------------------------
    TCursor GetCursor() const { return FCursor; }
    void SetCursor(TCursor value);
    TCursor GetDragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor value) { FDragCursor = value; }
    const AnsiString& GetHint() const { return FHint; }
    void SetHint(const AnsiString& value) { FHint = value; }
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool value);
    bool GetParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool value);
    // The menu a right click shows. Menus are components of their own library; a freed menu
    // clears this link through free notification.
    TComponent* GetPopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TComponent* value);
    Integer GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(Integer value) { FHelpContext = value; }

    // --- Text and size ---------------------------------------------------------------------
    AnsiString GetText();
    void SetText(const AnsiString& value);
    // The text as a published property reads it (asking the window is not a change of state).
    AnsiString GetTextProperty() const { return const_cast<TControl*>(this)->GetText(); }
    AnsiString GetCaption() { return GetText(); }
    void SetCaption(const AnsiString& value) { SetText(value); }
    Integer GetTextLen();
    Integer GetTextBuf(char* buffer, Integer bufSize);
    void SetTextBuf(const char* buffer);
    bool GetAutoSize() const { return FAutoSize; }
    virtual void SetAutoSize(bool value);

    // --- Layout ----------------------------------------------------------------------------
    TAlign GetAlign() const { return FAlign; }
    void SetAlign(TAlign value);
    TAnchors GetAnchors() const { return FAnchors; }
    void SetAnchors(TAnchors value);
    TSizeConstraints* GetConstraints() const { return FConstraints.get(); }
    void SetConstraints(TSizeConstraints* value) { FConstraints->Assign(value); }
    // Asks the parent to realign its children (a child's size or visibility changed).
    virtual void RequestAlign();
    // Makes the control its own best size when AutoSize is on.
    virtual void AdjustSize();

    // --- Painting and messages -------------------------------------------------------------
    virtual void Invalidate();
    virtual void Repaint();
    virtual void Update();
    void Refresh() { Repaint(); }
    LRESULT Perform(UINT msg, WPARAM wParam, LPARAM lParam);
    // Without a window, a control keeps its text itself (WM_GETTEXT, WM_SETTEXT).
    void DefaultHandler(void* message) override;
    void BringToFront() { SetZOrder(true); }
    void SendToBack() { SetZOrder(false); }
    virtual void SetZOrder(bool topMost);

    // --- Mouse -----------------------------------------------------------------------------
    bool GetMouseCapture();
    void SetMouseCapture(bool value);
    // Stands for a click: the OnClick handler.
    virtual void Click();
    virtual void DblClick();

    // --- Actions ---------------------------------------------------------------------------
    // Idle processing calls this on visible controls marked csActionClient so that their action
    // follows the program's state; the base updates the control's own action, if it has one.
    virtual void InitiateAction();
    // Offered an action that nobody else handled (the application's hint, say); true when the
    // control took it. The base takes none.
    virtual bool ExecuteAction(TBasicAction* action);

    // --- Drag and drop ---------------------------------------------------------------------
    // Starts dragging this control: at once, or once the pointer has moved threshold pixels
    // (-1: the system's drag threshold).
    void BeginDrag(bool immediate, Integer threshold = -1);
    void EndDrag(bool drop);
    bool Dragging() const;
    virtual void DragDrop(TObject* source, Integer x, Integer y);
    TDragMode GetDragMode() const { return FDragMode; }
    virtual void SetDragMode(TDragMode value) { FDragMode = value; }
    TDragKind GetDragKind() const { return FDragKind; }
    void SetDragKind(TDragKind value) { FDragKind = value; }
    virtual TDragImageList* GetDragImages() { return nullptr; }

    // --- Docking ---------------------------------------------------------------------------
    // A control with DragKind dkDock is dragged to dock: dropped on a dock site that accepts it,
    // it docks there; dropped anywhere else, it floats in a host window of its own.
    // Docks the control into a dock site (nullptr: floats it where it stands); false when its
    // present site keeps it.
    bool ManualDock(TWinControl* newDockSite, TControl* dropControl = nullptr, TAlign controlSide = alNone);
    // Floats the control in a floating host window whose client area is the screen rectangle.
    bool ManualFloat(const TRect& screenPos);
    // The dock site the control is docked into (a floating host when it floats), or nullptr.
    TWinControl* GetHostDockSite() const { return FHostDockSite; }
    bool Floating() const;

    // --- Component tree --------------------------------------------------------------------
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* value) override;

    // The window procedure this control's messages go through (WndProc unless hooked).
    TWndMethod WindowProc;
    virtual void WndProc(TMessage& message);

    // Events.
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnResize;
    TCanResizeEvent OnCanResize;
    TConstrainedResizeEvent OnConstrainedResize;
    TContextPopupEvent OnContextPopup;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TStartDragEvent OnStartDrag;
    TEndDragEvent OnEndDrag;
    TStartDockEvent OnStartDock;
    TEndDragEvent OnEndDock;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void ChangeName(const AnsiString& newName) override;
    void ReadState(TReader& reader) override;
    void Loaded() override;

    // Sizing.
    virtual bool CanAutoSize(Integer& newWidth, Integer& newHeight);
    virtual bool CanResize(Integer& newWidth, Integer& newHeight);
    bool DoCanResize(Integer& newWidth, Integer& newHeight);
    virtual void ConstrainedResize(Integer& minWidth, Integer& minHeight, Integer& maxWidth, Integer& maxHeight);
    void DoConstrainedResize(Integer& newWidth, Integer& newHeight);
    bool DoCanAutoSize(Integer& newWidth, Integer& newHeight);
    virtual void DoConstraintsChange(TObject* sender);
    virtual void Resize();
    virtual void ChangeScale(Integer m, Integer d);
    virtual void UpdateBoundsRect(const TRect& rect);
    // Invalidates the control's rectangle in its parent's window.
    void InvalidateControl(bool isVisible, bool isOpaque);
    virtual void VisibleChanging() {}
    virtual TComponent* GetPopupMenuComponent() { return FPopupMenu; }

    // Mouse and context menu.
    virtual void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y);
    virtual void MouseMove(TShiftState shift, Integer x, Integer y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y);
    virtual bool DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos);
    virtual bool DoMouseWheelDown(TShiftState shift, TPoint mousePos);
    virtual bool DoMouseWheelUp(TShiftState shift, TPoint mousePos);
    virtual void DoContextPopup(TPoint mousePos, bool& handled);
    // Shows the popup menu at a screen point; the menus library installs how.
    void ShowPopupMenu(const TPoint& screen);

    // Drag and drop.
    virtual void DoStartDrag(TDragObject*& dragObject);
    virtual void DoEndDrag(TObject* target, Integer x, Integer y);
    virtual void DragOver(TObject* source, Integer x, Integer y, TDragState state, bool& accept);
    virtual void DragCanceled() {}
    // A dock drag starts (OnStartDock may give its own drag object) and ends: target is the site
    // the control docked into, its floating host, or nullptr when the drag was cancelled.
    virtual void DoStartDock(TDragObject*& dragObject);
    virtual void DoEndDock(TObject* target, Integer x, Integer y);

    // The DC to draw this control on: the parent window's, with the origin moved to the
    // control's corner. TWinControl answers its own window's.
    virtual HDC GetDeviceContext(HWND& window);
    virtual HPALETTE GetPalette() { return nullptr; }

    // Message handlers.
    void WMLButtonDown(TWMMouse& message);
    void WMRButtonDown(TWMMouse& message);
    void WMMButtonDown(TWMMouse& message);
    void WMLButtonDblClk(TWMMouse& message);
    void WMRButtonDblClk(TWMMouse& message);
    void WMMButtonDblClk(TWMMouse& message);
    void WMLButtonUp(TWMMouse& message);
    void WMRButtonUp(TWMMouse& message);
    void WMMButtonUp(TWMMouse& message);
    void WMMouseMove(TWMMouse& message);
    void WMMouseWheel(TWMMouseWheel& message);
    void WMCancelMode(TWMCancelMode& message);
    void WMWindowPosChanged(TWMWindowPosChanged& message);
    void WMContextMenu(TWMContextMenu& message);
    void CMVisibleChanged(TMessage& message);
    void CMEnabledChanged(TMessage& message);
    void CMFontChanged(TMessage& message);
    void CMColorChanged(TMessage& message);
    void CMParentFontChanged(TMessage& message);
    void CMParentColorChanged(TMessage& message);
    void CMParentShowHintChanged(TMessage& message);
    void CMParentBiDiModeChanged(TMessage& message);
    void CMSysColorChange(TMessage& message);
    void CMHitTest(TCMHitTest& message);
    void CMMouseEnter(TCMMouseEnterLeave& message);
    void CMMouseLeave(TCMMouseEnterLeave& message);
    void CMMouseWheel(TCMMouseWheel& message);
    void CMDrag(TCMDrag& message);

    TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    TControlState FControlState;
    TWinControl* FParent = nullptr;
    Integer FLeft = 0;
    Integer FTop = 0;
    Integer FWidth = 0;
    Integer FHeight = 0;
    bool FVisible = true;
    bool FEnabled = true;
    bool FAutoSize = false;
    bool FParentFont = true;
    bool FParentColor = true;
    bool FParentShowHint = true;
    bool FParentBiDiMode = true;
    bool FShowHint = false;
    bool FIsControl = false;
    TColor FColor = clWindow;
    TCursor FCursor = crDefault;
    TCursor FDragCursor = crDrag;
    TAlign FAlign = alNone;
    TAnchors FAnchors = kDefaultAnchors;
    TBiDiMode FBiDiMode = bdLeftToRight;
    TDragMode FDragMode = dmManual;
    TDragKind FDragKind = dkDrag;
    AnsiString FText;
    AnsiString FHint;
    Integer FHelpContext = 0;

private:
    friend class TWinControl;
    friend class TControlCanvas;
    friend class DragManager;
    friend class TBaseDragControlObject;
    friend class TDragDockObject;

    void UpdateAnchorRules();
    // Moves the control into a site (after its present site let it go) at the drag object's dock
    // rectangle; the site's DockDrop receives it at the client point.
    bool DockInto(TWinControl* site, TDragDockObject& dockObject, const TPoint& client);
    // A control going away leaves the site it is docked into.
    void LeaveDockSiteOnDestroy();

    void FontChanged(TObject* sender);
    void DoMouseDown(TWMMouse& message, TMouseButton button, TShiftState shift);
    void DoMouseUp(TWMMouse& message, TMouseButton button);
    void SendCancelMode(TControl* sender);
    bool CheckNewSize(Integer& newWidth, Integer& newHeight);

    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TSizeConstraints> FConstraints;
    TComponent* FPopupMenu = nullptr;  // link; SetPopupMenu asks for free notification
    TWinControl* FHostDockSite = nullptr; // the site lists this control among its dock clients
    // Distances the anchors keep: the left (or the centre when neither side is anchored) and the
    // right side against the parent's size at the time the anchors were set.
    TPoint FAnchorRules{};
    TPoint FOriginalParentSize{};
    Integer FAnchorMove = 0;  // > 0 while the parent moves the control for its anchors
    Integer FWheelAccumulator = 0;  // wheel travel not yet worth a whole notch
};

// The pointer's screen position when the message being handled was sent: input queued ahead
// has not moved it yet.
TPoint MessageScreenPos();

// Hooks the menus library fills in: showing a popup menu (a TComponent) at a screen point, so
// that this library stays below menus.
using TPopupMenuHook = void (*)(TControl* control, TComponent* popupMenu, const TPoint& screen);
void SetPopupMenuHook(TPopupMenuHook hook);

// The control under a screen point: the deepest windowed control of this library, then its
// visible non-windowed child under the point when allowDisabled or enabled.
TControl* FindDragTarget(const TPoint& screen, bool allowDisabled);
// The control of this library that owns the window (its object procedure), or nullptr.
TWinControl* FindControl(HWND window);
// The control under a screen point, windowed only (the drag manager and the hint timer).
TWinControl* FindVCLWindow(const TPoint& screen);
// Finds the control under a point of a parent's client area among its non-windowed children.
TControl* ControlAtPos(TWinControl* parent, const TPoint& point, bool allowDisabled, bool allowWinControls = false);

// The control that has the mouse captured: a windowed control holds the window manager's
// capture itself; a non-windowed one through its parent's window.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* control);

// The control under the pointer. Moving to another control sends CM_MOUSELEAVE to the old one
// and CM_MOUSEENTER to the new one, each with the control it concerns in lParam (parents get the
// same message with the child in lParam). Mouse moves update it; the application's idle
// processing may call UpdateMouseControl with the pointer's position.
TControl* GetMouseControl();
void UpdateMouseControl(const TPoint& screen);
// Forgets a control that is going away (capture, pointer, drag).
void ControlDestroyed(TControl* control);

// Called with each mouse message a control receives, before it is handled: the application's
// hint machinery watches them.
using THintMouseMessageHook = void (*)(TControl* control, TMessage& message);
void SetHintMouseMessageHook(THintMouseMessageHook hook);
