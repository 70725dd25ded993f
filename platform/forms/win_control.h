#pragma once

#include "platform/forms/control.h"
#include "platform/user/window_api.h"

#include <functional>
#include <vector>

// What CreateWnd passes to the window manager; descendants adjust it in CreateParams.
struct TCreateParams
{
    AnsiString Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    Integer X = 0;
    Integer Y = 0;
    Integer Width = 0;
    Integer Height = 0;
    HWND WndParent = nullptr;
    void* Param = nullptr;
    WNDCLASS WindowClass{};
    // The class name the window is registered under: the control's class name unless set.
    AnsiString WinClassName;
};

using TWinControlList = std::vector<TWinControl*>;

// A control with a window of its own: it creates the window on demand (Handle), keeps children,
// paints its non-windowed children, and takes the focus and the keys.
//
// The window's procedure is the control's object procedure: a procedure pointer bound to the
// control (MakeObjectInstance), calling MainWndProc → WindowProc → WndProc → Dispatch. Messages
// the control does not handle go to DefaultHandler, which calls the class's procedure (FDefWndProc:
// DefWindowProc, or a standard class's procedure for a subclassed standard control).
//
// Recreating the window (RecreateWnd) keeps the text, bounds, visibility, the children (their
// windows are recreated with the parent's) and the procedures other code has put in front of the
// object procedure.
class TWinControl : public TControl
{
    DECLARE_CLASS(TWinControl, TControl)

public:
    explicit TWinControl(TComponent* owner);
    // A control inside a window that is not a control (an embedded preview, a plug-in).
    static TWinControl* CreateParented(TClass cls, HWND parentWindow);
    ~TWinControl() override;

    // --- Window ----------------------------------------------------------------------------
    HWND GetHandle();
    HWND Handle() { return GetHandle(); }
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded();
    HWND GetParentWindow() const { return FParentWindow; }
    void SetParentWindow(HWND value);
    // The object procedure: what GWL_WNDPROC holds while nobody has subclassed the window.
    WNDPROC ObjectInstance() const { return FObjectInstance; }
    WNDPROC DefWndProc() const { return FDefWndProc; }
    void SetDefWndProc(WNDPROC value) { FDefWndProc = value; }
    void RecreateWnd();
    // The calls a window procedure makes for the object; exceptions go to the handler installed
    // with SetWindowProcExceptionHandler.
    void MainWndProc(TMessage& message);
    void DefaultHandler(void* message) override;
    void WndProc(TMessage& message) override;

    // --- Children --------------------------------------------------------------------------
    Integer ControlCount() const { return Integer(FControls.size() + FWinControls.size()); }
    // Non-windowed children first, then windowed ones, each in z-order from the bottom.
    TControl* Controls(Integer index) const;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    bool ContainsControl(TControl* control) const;
    TControl* ControlAtPos(const TPoint& pos, bool allowDisabled, bool allowWinControls = false);
    void Broadcast(TMessage& message);
    void NotifyControls(UINT msg);
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void SetChildOrder(TComponent* child, Integer order) override;

    // --- Painting --------------------------------------------------------------------------
    void Invalidate() override;
    void Repaint() override;
    void Update() override;
    // Paints the window: PaintWindow, then the non-windowed children in z-order above first.
    void PaintHandler(TWMPaint& message);
    // Paints the non-windowed children from first on (nullptr: all) into dc.
    void PaintControls(HDC dc, TControl* first);
    void PaintTo(HDC dc, Integer x, Integer y);
    bool GetDoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool value) { FDoubleBuffered = value; }
    bool GetCtl3D() const { return FCtl3D; }
    void SetCtl3D(bool value);
    bool GetParentCtl3D() const { return FParentCtl3D; }
    void SetParentCtl3D(bool value);
    TBrush* GetBrush() const { return FBrush.get(); }
    bool GetParentBackground() const { return FControlStyle.Contains(csParentBackground); }
    virtual void SetParentBackground(bool value);

    // --- Focus -----------------------------------------------------------------------------
    virtual bool CanFocus();
    bool Focused();
    virtual void SetFocus();
    bool GetTabStop() const { return FTabStop; }
    void SetTabStop(bool value);
    TTabOrder GetTabOrder() const;
    void SetTabOrder(TTabOrder value);
    // The windowed children that take part in tabbing, depth first, in tab order. The tab walk
    // asks each child for its part, so a compound control can put a stand-in there.
    virtual void GetTabOrderList(TWinControlList& list);
    // Moves the focus from current (nullptr: from the start) to the next control that is a tab
    // stop (when checkTabStop) among this control's descendants.
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);
    TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent);
    // The root of the control tree this control sits in: the form.
    TWinControl* RootControl();

    // --- Layout ----------------------------------------------------------------------------
    void DisableAlign();
    void EnableAlign();
    void Realign();
    bool AlignDisabled() const { return FAlignLevel != 0; }
    void ScaleBy(Integer m, Integer d);
    // Brings a child into view: each container up the chain shows the one below it (a page
    // control turns to the page that holds it).
    virtual void ShowControl(TControl* control);
    void SetBounds(Integer left, Integer top, Integer width, Integer height) override;
    TRect GetClientRect() override;
    TPoint GetClientOrigin() override;
    bool Showing() override;
    void SetZOrder(bool topMost) override;
    bool GetUseDockManager() const { return false; }

    // --- Docking ---------------------------------------------------------------------------
    // A dock site takes the controls dragged to dock onto it (see TControl::ManualDock).
    bool GetDockSite() const { return FDockSite; }
    void SetDockSite(bool value);
    Integer DockClientCount() const { return Integer(FDockClients.size()); }
    TControl* DockClients(Integer index) const;
    // Asked while a control is dragged to dock: whether this site takes it, and the screen
    // rectangle the pointer must be in (the window's by default); OnGetSiteInfo has the last word.
    virtual void GetSiteInfo(TControl* client, TRect& influenceRect, TPoint mousePos, bool& canDock);
    // The pointer moves over the site: the drag object's dock rectangle is set where the client
    // would go (the client area by default) and OnDockOver may refuse.
    virtual void DockOver(TDragDockObject* source, Integer x, Integer y, TDragState state, bool& accept);
    // The client is dropped here: it becomes a child at the dock rectangle, then OnDockDrop.
    virtual void DockDrop(TDragDockObject* source, Integer x, Integer y);
    // A dock client is about to leave for newTarget (nullptr: to float); false keeps it.
    virtual bool DoUnDock(TWinControl* newTarget, TControl* client);
    // A dock client has left.
    virtual void DoRemoveDockClient(TControl*) {}
    TGetSiteInfoEvent OnGetSiteInfo;
    TDockOverEvent OnDockOver;
    TDockDropEvent OnDockDrop;
    TUnDockEvent OnUnDock;

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TAlignInsertBeforeEvent OnAlignInsertBefore;

protected:
    // --- Window life -----------------------------------------------------------------------
    virtual void CreateParams(TCreateParams& params);
    // Registers the window class under the control's class name with the standard class's
    // procedure as the default one (a subclassed EDIT answers through EDIT's procedure).
    void CreateSubClass(TCreateParams& params, const char* controlClassName);
    virtual void CreateWnd();
    virtual void CreateWindowHandle(const TCreateParams& params);
    virtual void CreateHandle();
    virtual void DestroyWnd();
    virtual void DestroyWindowHandle();
    virtual void DestroyHandle();
    // Runs once the window exists: the children's windows are made, the text and font set.
    virtual void CreateHandleDone() {}
    void UpdateControlState();
    void UpdateShowing();
    virtual void ReadState(TReader& reader) override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    HDC GetDeviceContext(HWND& window) override;
    void ChangeScale(Integer m, Integer d) override;

    // --- Painting --------------------------------------------------------------------------
    virtual void PaintWindow(HDC dc);
    // Erases the background unless a child covers it or the control is opaque.
    void DefaultEraseBackground(HDC dc);

    // --- Layout ----------------------------------------------------------------------------
    virtual void AlignControls(TControl* control, TRect& rect);
    virtual void AdjustClientRect(TRect& rect);
    virtual bool CanAutoSizeChildren() { return true; }
    bool CanAutoSize(Integer& newWidth, Integer& newHeight) override;
    void AlignControl(TControl* control);
    virtual void DoAlignInsertBefore() {}
    virtual void CustomAlignPosition(TControl*, Integer&, Integer&, Integer&, Integer&, TRect&) {}

    // --- Focus and keys --------------------------------------------------------------------
    // The root's bookkeeping of the focused control: sends CM_EXIT to the controls losing the
    // focus and CM_ENTER to those gaining it. A form replaces it (ActiveControl); answers false
    // when the control must not become active.
    virtual bool SetFocusedControl(TWinControl* control);
    // The root's part of SetFocus: a form makes the control its active control.
    virtual void FocusControl(TWinControl* control);
    // The root forgets a focused control that is hidden, disabled or removed.
    virtual void DefocusControl(TWinControl* control, bool removing);
    void RemoveFocus(bool removing);
    // A root that is a window of its own (a form) shows itself; other roots need a parent window.
    virtual bool IsTopLevelForm() const { return false; }
    virtual TWinControl* FocusedControl() const { return FFocusedControl; }
    // Whether the root control wants to see keys before the focused control (KeyPreview).
    virtual bool WantsKeyPreview() const { return false; }
    virtual void DoEnter();
    virtual void DoExit();
    virtual void KeyDown(Word& key, TShiftState shift);
    virtual void KeyUp(Word& key, TShiftState shift);
    virtual void KeyPress(char& key);
    bool DoKeyEvent(TWMKey& message, bool (TWinControl::*dispatch)(TWMKey&),
                    void (TWinControl::*handler)(Word&, TShiftState));
    bool DoKeyDown(TWMKey& message);
    bool DoKeyUp(TWMKey& message);
    bool DoKeyPress(TWMKey& message);
    virtual bool IsControlMouseMsg(TWMMouse& message);
    void SelectFirst();
    virtual void SelectControl(TWinControl* control) { (void)control; }

    // --- Message handlers ------------------------------------------------------------------
    void WMPaint(TWMPaint& message);
    void WMPrintClient(TWMPrint& message);
    void WMEraseBkgnd(TWMEraseBkgnd& message);
    void WMCommand(TWMCommand& message);
    void WMNotify(TWMNotify& message);
    void WMHScroll(TWMScroll& message);
    void WMVScroll(TWMScroll& message);
    void WMDrawItem(TWMDrawItem& message);
    void WMMeasureItem(TWMMeasureItem& message);
    void WMCtlColor(TWMCtlColor& message);
    void WMSetFocus(TWMSetFocus& message);
    void WMKillFocus(TWMKillFocus& message);
    void WMKeyDown(TWMKey& message);
    void WMSysKeyDown(TWMKey& message);
    void WMKeyUp(TWMKey& message);
    void WMSysKeyUp(TWMKey& message);
    void WMChar(TWMKey& message);
    void WMSysChar(TWMKey& message);
    void WMSetCursor(TWMSetCursor& message);
    void WMSize(TWMSize& message);
    void WMMove(TWMMove& message);
    void WMWindowPosChanged(TWMWindowPosChanged& message);
    void WMDestroy(TWMDestroy& message);
    void WMNCDestroy(TWMNCDestroy& message);
    void WMContextMenu(TWMContextMenu& message);
    void WMMouseWheel(TWMMouseWheel& message);
    void CNKeyDown(TWMKey& message);
    void CNKeyUp(TWMKey& message);
    void CNChar(TWMKey& message);
    void CNSysKeyDown(TWMKey& message);
    void CNSysChar(TWMKey& message);
    void CMEnter(TCMEnter& message);
    void CMExit(TCMExit& message);
    void CMDialogKey(TCMDialogKey& message);
    void CMDialogChar(TCMDialogChar& message);
    void CMChildKey(TCMChildKey& message);
    void CMFocusChanged(TCMFocusChanged& message);
    void CMShowingChanged(TMessage& message);
    void CMVisibleChanged(TMessage& message);
    void CMEnabledChanged(TMessage& message);
    void CMColorChanged(TMessage& message);
    void CMFontChanged(TMessage& message);
    void CMCtl3DChanged(TMessage& message);
    void CMParentCtl3DChanged(TMessage& message);
    void CMTextChanged(TMessage& message);
    void CMSysColorChange(TMessage& message);
    void CMRecreateWnd(TMessage& message);
    void CMInvalidate(TMessage& message);
    void CMShowHintChanged(TMessage& message);
    void WMMouseLeave(TMessage& message);

    HWND FHandle = nullptr;
    HWND FParentWindow = nullptr;
    WNDPROC FObjectInstance = nullptr;
    WNDPROC FDefWndProc = nullptr;
    std::vector<TControl*> FControls;     // non-windowed children, bottom of the z-order first
    std::vector<TWinControl*> FWinControls;
    std::vector<TWinControl*> FTabList;   // windowed children in tab order
    bool FShowing = false;
    bool FTabStop = false;
    bool FCtl3D = true;
    bool FParentCtl3D = true;
    bool FDoubleBuffered = false;
    bool FDockSite = false;
    Integer FAlignLevel = 0;
    TWinControl* FFocusedControl = nullptr;  // the root's focused descendant (see SetFocusedControl)
    TTabOrder FTabOrder = -1;                // kept while reading, applied by FixupTabList
    Integer FFocusCount = 0;                 // changes when a CM_EXIT or CM_ENTER moves the focus
    std::unique_ptr<TBrush> FBrush;          // the background, in Color
    std::vector<TControl*> FDockClients;     // the controls docked here; each knows this site

private:
    friend class TControl;
    friend LRESULT InitWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

    void Insert(TControl* control);
    void Remove(TControl* control);
    // A site going away: its clients no longer name it, and it is no dock site any more.
    void ForgetDockClients();
    void UpdateTabOrder(TTabOrder value);
    void DoAlign(TAlign align, TRect& rect);
    void AlignOne(TControl* control, TAlign align, TRect& rect);
    void DoAnchors(TControl* control);
    void DoubleBufferedPaint(TWMPaint& message);
    bool DoControlMsg(HWND child, TMessage& message);
    void FixupTabList();
    void SetRecreating(bool value);
    HWND PrecedingWindow(TWinControl* control);
    void UpdateBounds();

    bool FRecreating = false;
    TControl* FAligningControl = nullptr;  // the control whose change started AlignControls
    bool FTrackingLeave = false;   // TrackMouseEvent asked for WM_MOUSELEAVE
    WNDPROC FSavedHook = nullptr;  // the head of the procedure chain kept across RecreateWnd
};

// What MainWndProc does with an exception a handler lets escape: the application shows it. Until
// a handler is installed the exception goes on to the caller.
using TWindowProcExceptionHandler = std::function<void(TObject* sender)>;
void SetWindowProcExceptionHandler(TWindowProcExceptionHandler handler);

// Offers a key message taken from the queue to the control classes before it is translated and
// dispatched: the window's control (or its nearest control ancestor) gets it as CN_KEYDOWN and
// the like. True when the control consumed it; the message loop then drops it.
bool IsKeyMsg(MSG& msg);

// The parent-free top of a control's tree, which forms are (nullptr for a control with none).
TWinControl* GetRootControl(TControl* control);
