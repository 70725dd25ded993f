#pragma once

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_toolbar_layout.h"

#include <functional>
#include <unordered_map>
#include <vector>

class TCustomForm;
class TdxBarCaptionButton;
class TdxDockControl;
class TdxBarControl;

// The active MDI child as the main menu bar sees it, read from the frame's client whenever a
// document changes (bar_mdi_client.h; a test may set it by hand); the bar's system buttons send
// their commands to Window as WM_SYSCOMMAND.
struct TdxBarMDIChildState
{
    HWND Window = nullptr;  // the active child, nil when none
    bool Maximized = false;
    bool HasSystemMenu = true;
    // The child's system-menu commands that are greyed: minimize, restore, close.
    bool Greyed[3] = {false, false, false};
};

// The view info of a toolbar window: its controls' places and the separators before group starts.
class TdxBarControlViewInfo : public TCustomdxBarControlViewInfo
{
    DECLARE_CLASS(TdxBarControlViewInfo, TCustomdxBarControlViewInfo)

public:
    explicit TdxBarControlViewInfo(TCustomdxBarControl* barControl) : TCustomdxBarControlViewInfo(barControl) {}
    void Calculate() override;
    // Whether a link's BeginGroup draws a separator in this window.
    virtual bool CanHaveSeparators() { return true; }

protected:
    // The separator before the control laid out at r in a row rowHeight high.
    virtual void CalcSeparatorRect(TdxBarItemControl* control, const TRect& r, int rowHeight);
};

// The window of one toolbar (or the main menu bar): docked as a child of a dock site, with a
// finger to drag it by, or floating as a small captioned window owned by the manager's form, with
// a close button and sizing in content steps. It places its links in a line (or in rows when it
// wraps), shows a mark when links do not fit, and hands caption drags to the drag-and-dock loop.
class TdxBarControl : public TCustomdxBarControl
{
    DECLARE_CLASS(TdxBarControl, TCustomdxBarControl)

public:
    TdxBarControl(TComponent* owner, TdxBar* bar);
    ~TdxBarControl() override;

    TdxBar* GetBar() const { return FBar; }
    TdxDockControl* GetDockControl() const { return FDockControl; }
    void DockControlDestroyed() { FDockControl = nullptr; }
    // A new docking style and dock site (nil for floating): the window is made again in its shape.
    void Redock(TdxBarDockingStyle style, TdxDockControl* dockControl);
    void RefreshBar();
    void StoreBarPosition();
    // The window writes its place into the bar, or is made again in another shape: the bar's
    // position setters must not move it meanwhile.
    bool IsStoringPosition() const { return FStoringPosition || FSwitching > 0; }
    // While another manager customizes, the window looks unavailable: a checkerboard dims it.
    bool IsDimmedForOtherManager();

    // --- Own operations ----------------------------------------------------------------------------
    virtual bool IsQuickAccessBar() { return false; }
    virtual bool CanMove();
    virtual void GetMarkHint(AnsiString& text);
    virtual bool CanWrapItems();
    virtual void GetFingerRect(TRect& r);
    virtual bool HasCloseButton();
    virtual bool CanCustomizeLinks() { return true; }
    // Whether Ctrl+Tab may give the window the keyboard (the quick-customization popup may not).
    virtual bool CanBeActiveInKeyboardMode() { return true; }
    virtual void CaptionChanged();
    // A caption button changed, or (nullptr) the buttons came or went.
    virtual void CaptionButtonsChanged(TdxBarCaptionButton* button);

    // --- Sizes ----------------------------------------------------------------------------------
    virtual int CalcVertSize(TdxBarDockingStyle style);
    virtual int CalcHorzSize(TdxBarDockingStyle style);
    int GetFullWidth(TdxBarDockingStyle style);
    int GetFullHeight(TdxBarDockingStyle style);
    void CalcWrappedSize(TdxBarDockingStyle style, int length, TSize& size);
    virtual void CalcSize(TdxBarDockingStyle style, int width, TSize& size);
    void CalcSizeForHeight(TdxBarDockingStyle style, int height, TSize& size);
    // The window size for a style, border included.
    void GetDockedSize(TdxBarDockingStyle style, TSize& size);
    // The border totals of the window for a style: (left + right, top + bottom).
    TSize GetBorderSize(TdxBarDockingStyle style);
    bool GetTruncated() const { return FTruncated; }
    void SetTruncated(bool value) { FTruncated = value; }

    void GetCloseButtonRect(TRect& r);
    int GetCloseButtonState() const { return FCloseButtonState; }
    void SetCloseButtonState(int state);
    int GetHitCode() const { return FHitCode; }
    // Windows that answer the hit test their own way remember their own code.
    void SetHitCode(int value) { FHitCode = value; }
    bool IsMarkTimerRunning() const { return FMarkTimer != 0; }

    // --- The main menu bar's system buttons (0 minimize, 1 restore, 2 close) ----------------------
    static TdxBarMDIChildState ActiveMDIChild;
    bool HasSystemMenu();
    bool HasSystemButtons();
    TSize GetSystemButtonSize();
    // The extent of the buttons along the bar (across it with systemButtonsAcross).
    int GetSystemButtonsExtent(bool across = false);
    void GetSystemButtonRect(int index, TRect& r);
    bool IsSystemButtonEnabled(int index);
    // The enabled-or-not button at a client point, -1 for none.
    int SystemButtonAt(const TPoint& p);
    // The process-wide state of the buttons: one can be pressed at a time.
    static int PressedSystemButton() { return sMDIPressed ? sMDIPressedIndex : -1; }
    static int HotSystemButton() { return sMDIHot ? sMDIHotIndex : -1; }

    // The drag-and-dock loop of the bars collection: the window calls it when the user drags it
    // by the finger or the caption. Until the loop is built nothing is dragged.
    static std::function<void(TdxBarControl*)> DragDockLoopHook;
    // The window is being dragged by the move loop: it registers itself as the moving window and
    // writes its placement back into the bar when the move ends.
    bool IsMoving() const { return FMoving; }
    void SetMoving(bool value);
    // The two windows of a move: while the bar moves, one of each shape exists and a change of
    // shape swaps them; outside a move both are nil.
    HWND GetDockedHandle() const { return FDockedHandle; }
    HWND GetFloatingHandle() const { return FFloatingHandle; }
    // Where the cursor pressed the finger or caption (window coordinates) and the window's size then.
    TPoint GetDragStart() const { return FDragStart; }
    TSize GetDragStartSize() const { return FDragStartSize; }
    // The bar's translucency: its AlphaBlendValue while it floats or moves, opaque otherwise.
    // False when the window could not take it.
    bool UpdateAlphaBlend();
    // What the window shows as hint over its mark (the manager's hint window takes it).
    AnsiString ShownHint;

    // --- Overrides ----------------------------------------------------------------------------------
    void CalcLayout() override;
    void BeforeCalcItemRects() override;
    bool IsControlUsingRestSpace(TdxBarItemControl* control) override;
    bool CanShowItems() override;
    bool AllowCustomizing() override;
    // Outside customizing a right click shows the toolbars popup.
    void DoRightClick(TdxBarItemControl* control) override;
    void MouseDownOnControl(TMouseButton button, TShiftState shift, bool inClient, TdxBarItemControl* control,
                            const TPoint& p) override;
    void MouseLeaveBar() override;
    void ControlClicked(TdxBarItemControl* control) override;
    void SetSelectedControl(TdxBarItemControl* control) override;
    void ShowSelectedControl(TdxBarItemControl* control, TMouseButton button, TShiftState shift) override;
    void DoSetIsActive(bool value) override;
    void ActivateForKeyboard(TdxBarItemControl* control) override;
    void RestoreActiveObject() override;
    // The form that holds the bar's dock site; for a floating bar, its manager's form.
    TCustomForm* GetDockingForm();
    // Whether the window keeps a size grip at its right end, as its last frame calculation found.
    bool HasSizeGrip() const { return FSizeGripShown; }
    // The grip's square in window coordinates (bottom right, the scroll arrows' size).
    void GetSizeGripRect(TRect& r);
    void MouseMoveOnControl(TShiftState shift, const TPoint& p, TdxBarItemControl* control) override;
    // The bar's caption buttons follow the pointer (at a client point; outside the window with
    // none): a button turning hot asks for its hint, the last one cooling down drops it.
    void TrackCaptionButtons(const TPoint* client);
    // Clicks the bar's caption button at index (its OnClick).
    void CaptionButtonClick(int index);
    void DoRebuildBar(bool recreateControls) override;
    TClass GetAccessibilityHelperClass() override;
    TBitmap* GetBackgroundBitmap() override;
    int GetSeparatorSize() override;
    TFont* GetFont() override;
    bool IsMainMenu() override;
    // 1 while the mark's helper holds the keyboard selection.
    int GetMarkState() override;
    void SetMarkState(int value) override;
    bool IsMarkVisible() override;
    void GetSizingRect(TRect& r) override;
    TObject* GetOwnerObject() override;
    HBRUSH GetBarBrush() override;
    TClass GetViewInfoClass() override;
    void GetItemRectEx(TdxBarItemControl* control, TRect& r) override;
    HRGN GetItemRegion(TdxBarItemControl* control) override;
    void SetDockingStyle(TdxBarDockingStyle value) override;
    void UpdateFont() override;
    void RepaintItem(TdxBarItemControl* control) override;
    void DrawBackground(HDC dc, const TRect& r, HBRUSH brush, TColor color) override;
    void GetBackgroundOffset(TPoint& p) override;
    bool IsVerticalDocked() override;
    bool IsVertical() override;
    int GetKind() override { return kBarKindToolbar; }

    // While a dock site lays a row out, nothing changes the size of the bars' item controls, yet the
    // row's steps (least, full and fitted lengths, then the placing) measure each control several
    // times. Within the scope each control of the bars is measured once; nested scopes share the
    // outer one.
    class TMeasureScope
    {
    public:
        explicit TMeasureScope(std::vector<TdxBarControl*> bars);
        ~TMeasureScope();
        TMeasureScope(const TMeasureScope&) = delete;
        TMeasureScope& operator=(const TMeasureScope&) = delete;

    private:
        std::vector<TdxBarControl*> FBars;
    };

protected:
    // A window of the bar that shows other links than the bar's own (a popup copy of some of them).
    TdxBarControl(TComponent* owner, TdxBar* bar, TdxBarItemLinks* links);
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void CreateWindowHandle(const TCreateParams& params) override;
    void WndProc(TMessage& message) override;
    void Paint() override;
    void Resize() override;
    virtual void DoPaint();
    virtual void PaintNonClient(HDC dc);

private:
    friend class TdxBarControlViewInfo;
    void RepaintSystemButtons();
    // Brings the docking form (without one, the manager's owner window) to the front, in place.
    void RaiseDockingForm();
    // No popup window hosts the bar: a press on a floating bar's frame ends keyboard mode first.
    bool IsOutsidePopupWindow();
    // A press on a floating bar activates the form the bar belongs to, unless floating bars hide
    // while it is inactive (then they are only seen while it is active).
    void ActivateOwnerForm();
    // A caption button held by the mouse looks pressed while the pointer is on it and is clicked
    // when let go over it; let go elsewhere (or losing the mouse), nothing is clicked.
    bool PressCaptionButton(const TPoint& client);
    void FollowPressedCaptionButton(const TPoint& client);
    bool ReleaseCaptionButton(const TPoint& client);
    void CancelCaptionButtonPress();
    // A client point in the window coordinates the caption buttons' rectangles use.
    TPoint ClientToWindowPoint(const TPoint& client);
    void RepaintCaptionButtons();
    bool FSizeGripShown = false;  // taken from the bar at each frame calculation
    static bool sMDIPressed, sMDIHot;
    static int sMDIPressedIndex, sMDIHotIndex;
    void NCHitTest(TMessage& message);
    void NCLButtonDown(TMessage& message);
    void Sizing(TMessage& message);
    void WindowPosChanging(TMessage& message);
    void WindowPosChanged(TMessage& message);
    void ToggleDocking();
    // Every in-place editor of the bar lets go of its editor window (leave) or takes it again.
    void LeaveOrTakeEditWindows(bool leave);
    // A move starts: the window of the other shape is made beside the current one.
    void PrepareHandles();
    // A change of shape during a move: the prepared window of the new shape becomes the bar's.
    void TakePreparedHandle(TdxBarDockingStyle style, TdxDockControl* dockControl);
    // A move ends (or the window goes): the window not in use is destroyed.
    void ReleasePreparedHandle();
    // The base keys, then Escape: the bar leaves the keyboard alone (its menus close).
    void ToolbarKeyDown(TMessage& message);
    void MarkTimerTick();
    void StopMarkTimer();
    void FollowMarkWithQuickControl();
    // The measured shown links, in order, with the controls they belong to.
    void MeasureItems(std::vector<TdxToolbarItem>& items, std::vector<TdxBarItemControl*>& controls,
                      TdxBarDockingStyle style);
    // The first link alone (the recent link count is 1 for the measure and restored).
    void MeasureFirstLink(std::vector<TdxToolbarItem>& items, std::vector<TdxBarItemControl*>& controls,
                          TdxBarDockingStyle style);
    // A control's extents on the screen's x and y axes, measured once within a measure scope.
    TSize MeasureControl(TdxBarItemControl* control);
    void ShowAllLinks();
    // The length along the style's axis that the links fitting in length take, and their largest
    // across size; a personalised bar first cuts its shown links down to the recent ones that fit.
    int FitLinksInLine(TdxBarDockingStyle style, int length, int& across);
    // The room a visible mark takes from a line with links.
    int LineMarkSize();
    bool IsVerticalStyle(TdxBarDockingStyle style) const { return IsVerticalDockingStyle(style); }

    TdxBar* FBar;                          // link; the bar frees its window
    TdxDockControl* FDockControl = nullptr;  // link; the site frees its children
    int FCloseButtonState = 0;
    int FPressedCaptionButton = -1;  // index into the bar's caption buttons; -1 when none is held
    int FHitCode = 0;
    UINT_PTR FMarkTimer = 0;
    int FMarkState = 0;
    bool FTruncated = false;
    bool FStoringPosition = false;
    bool FUserSizing = false;
    bool FMoving = false;  // the system moves or sizes the floating window for the user
    int FSwitching = 0;
    HWND FDockedHandle = nullptr;
    HWND FFloatingHandle = nullptr;
    bool FPreparing = false;        // the prepared window is being made: its shape and parent below
    HWND FPreparedParent = nullptr;
    bool FReleasingHandle = false;  // the unused window is being destroyed: no bar bookkeeping
    TPoint FDragStart{};
    TSize FDragStartSize{};
    std::unordered_map<TdxBarItemControl*, int> FRowHeights;  // the height of the row each control sits in
    int FMeasureScopes = 0;  // open measure scopes; the sizes below are kept only while one is open
    std::unordered_map<const TdxBarItemControl*, TSize> FMeasuredControls;
    HWND FPreviousFocus = nullptr;  // had the focus when keyboard mode started
};

// A window's constant alpha: below 255 it becomes layered with that alpha; 255 makes it an
// ordinary window again, drawn anew. False when the window could not take the alpha.
bool SetWindowAlpha(HWND wnd, BYTE alpha);

inline constexpr int kMarkTimerId = 1;
inline constexpr UINT kMarkTimerInterval = 50;
