#pragma once

#include "controls/bars/bar_item_control.h"
#include "controls/bars/bars_fwd.h"
#include "platform/forms/custom_control.h"
#include "platform/rtl/delegate.h"

#include <memory>
#include <vector>

class TBitmap;
class TcxCanvas;
class TcxScreenCanvas;
class TcxCustomPopupWindow;
class TdxBarShadow;
class TcxObjectLink;
class TFont;
class TCustomdxBarControl;

// Behaviour options of a bar window (a 16-bit set).
using TdxBarBehaviorOptions = unsigned short;
inline constexpr TdxBarBehaviorOptions bboSelectInsteadOfHide = 0x02;
inline constexpr TdxBarBehaviorOptions bboKeyboardOwnsSelection = 0x40;
inline constexpr TdxBarBehaviorOptions bboRightClickOnRelease = 0x100;
// The set of a bar window without parent.
inline constexpr TdxBarBehaviorOptions kDefaultBarBehaviorOptions = 0x13;

// State flags: re-entry guards, each set for the length of its operation.
inline constexpr unsigned char bcsCreatingControls = 0x01;
inline constexpr unsigned char bcsDestroyingControls = 0x02;
inline constexpr unsigned char bcsHiding = 0x08;
inline constexpr unsigned char bcsPaintingItem = 0x10;
inline constexpr unsigned char bcsRebuilding = 0x20;
inline constexpr unsigned char bcsUpdatingFont = 0x40;

// Bar window kinds (GetKind).
inline constexpr int kBarKindToolbar = 0;
inline constexpr int kBarKindQuickCustomizing = 1;
inline constexpr int kBarKindMenu = 2;

// A separator record of a bar window's view info.
struct TdxBarSeparatorInfo
{
    TdxBarItemControl* ItemControl = nullptr;
    TRect Rect{};
    unsigned char Kind = 0;
};

// Positions of a bar window's item controls (their view infos, in display order) and separators.
class TCustomdxBarControlViewInfo : public TObject
{
    DECLARE_CLASS(TCustomdxBarControlViewInfo, TObject)

public:
    explicit TCustomdxBarControlViewInfo(TCustomdxBarControl* barControl) : FBarControl(barControl)
    {
        TdxBarItemControlViewInfo::LayoutChanged();
    }
    virtual void Clear();
    virtual void Calculate() { Clear(); }

    TCustomdxBarControl* GetBarControl() const { return FBarControl; }
    void AddItemControlViewInfo(TdxBarItemControlViewInfo* viewInfo);
    void RemoveItemControlViewInfo(TdxBarItemControlViewInfo* viewInfo);
    int GetItemControlViewInfoCount() const { return int(FItems.size()); }
    TdxBarItemControlViewInfo* GetItemControlViewInfo(int index) const { return FItems[std::size_t(index)]; }
    int IndexOfItemControlViewInfo(TdxBarItemControl* control) const;
    bool ContainsItemControl(TdxBarItemControl* control) const { return IndexOfItemControlViewInfo(control) >= 0; }
    TdxBarSeparatorInfo& AddSeparatorInfo(const TRect& r, unsigned char kind, TdxBarItemControl* control);
    int GetSeparatorCount() const { return int(FSeparators.size()); }
    void GetSeparatorInfo(int index, TRect& r, unsigned char& kind) const;
    void SetSeparatorInfo(int index, const TRect& r, unsigned char kind);
    void ClearSeparators() { FSeparators.clear(); }
    // The first separator record of the control.
    bool IsAssociatedWithSeparator(TdxBarItemControl* control, int& index) const;

private:
    TCustomdxBarControl* FBarControl;  // link; the bar window owns the view info
    std::vector<TdxBarItemControlViewInfo*> FItems;  // links; each control's view info joins and leaves
    // Where the next search for a control begins: one past the last found, as rows are drawn and
    // asked about in their order.
    mutable std::size_t FSearchStart = 0;
    std::vector<TdxBarSeparatorInfo> FSeparators;
};

using TdxBarControlNotify = TDelegate<void(TCustomdxBarControl* sender)>;

// The window behind every toolbar, menu and ribbon bar: it shows the links of one bar or menu,
// keeps an item control for each shown link, paints through the manager's painter, tracks the hot
// and selected controls, turns input into clicks, drop-downs and selection moves, takes part in
// the process-wide chain of windows active for the keyboard, and never keeps the focus. Abstract:
// toolbars, menus and ribbon bars fill in the abstract operations, which raise when called.
class TCustomdxBarControl : public TCustomControl
{
    DECLARE_CLASS(TCustomdxBarControl, TCustomControl)

public:
    explicit TCustomdxBarControl(TComponent* owner);
    ~TCustomdxBarControl() override;
    void BeforeDestruction() override;

    // --- Virtual operations, in the order of their slots ---------------------------------------
    virtual void AdjustPopupPosition(TPoint& p, int height);
    virtual void SelectOrHide(TdxBarItemControl* control);
    virtual void TrackMousePosition(TShiftState shift, int x, int y);
    virtual bool GetChildMenuBounds(TRect& bounds);
    virtual void CalcLayout();
    virtual bool GetItemLinkAt(const TPoint& p, TdxBarItemLink*& link, bool& vertical, bool& before,
                               bool& inGroupArea);
    virtual void CalcMetrics();
    virtual void CalcItemsArea();
    virtual void CalcItemRectsFrom(int index);
    virtual void BeforeCalcItemRects() {}
    virtual void CalcItemRects(int kind, int index);
    virtual void RecalcViewInfo();
    virtual void CreateControls();
    virtual void DestroyControls();
    virtual void PostUpdate() {}
    virtual bool CanActivate();
    virtual bool IsControlUsingRestSpace(TdxBarItemControl*) { return false; }
    virtual bool CanShowItems() { return true; }
    virtual bool AllowCustomizing();
    virtual bool CanReleaseActivation(TdxBarManager* manager, HWND wnd);
    virtual bool IsUnderScrollButtons(const TRect&) { return false; }
    virtual bool IsInActiveChain();
    virtual bool IsClickMouseEvent(bool buttonDown);
    virtual bool ShowsHint() { return !FIsActive; }
    virtual bool IsManagerUpdating();
    virtual bool GetFlatStyleFlag();
    virtual void ReserveTopScrollArea() {}
    virtual void ReserveBottomScrollArea() {}
    virtual bool CanStartDrag(const TPoint& p);
    virtual void ActivateForKeyboard(TdxBarItemControl* control);
    virtual void RestoreActiveObject();
    virtual void MouseEnterBar(TShiftState shift, const TPoint& p, TdxBarItemControl* control);
    virtual void MouseDownOnControl(TMouseButton button, TShiftState shift, bool inClient,
                                    TdxBarItemControl* control, const TPoint& p);
    virtual void MouseLeaveBar();
    virtual void MouseMoveOnControl(TShiftState shift, const TPoint& p, TdxBarItemControl* control);
    virtual void MouseUpOnControl(TMouseButton button, TShiftState shift, bool inClient,
                                  TdxBarItemControl* control, const TPoint& p);
    virtual void CreateItemControls();
    virtual void NotifyDestroying();
    virtual void DestroyItemControls();
    virtual void DoHide();
    virtual void DrawItemControl(TdxBarItemControl* control, TcxCanvas* canvas, const TRect& r);
    // The rectangle DrawItemControl clips a control's drawing to (its view info's bounds).
    TRect ItemControlClip(TdxBarItemControl* control, const TRect& r) const;
    virtual void DoRebuildBar(bool recreateControls);
    virtual void DoSetIsActive(bool value);
    // A drag over the window passes the cursor on; handled goes False when the window refuses a drop.
    virtual void ForwardMouseMove(int, int, bool&) {}
    virtual TdxBarItemLink* FindLinkByAccel(Word key, TShiftState shift, TdxBarItemLink* from);
    virtual TdxBarItemLink* GetLinkByAccel(Word key, TShiftState shift, TdxBarItemLink* from, bool& notUnique);
    virtual void ControlClicked(TdxBarItemControl* control);
    virtual TClass GetAccessibilityHelperClass();
    virtual TBitmap* GetBackgroundBitmap();
    virtual int GetSeparatorSize();
    virtual TdxBarBehaviorOptions GetBehaviorOptions();
    virtual int GetItemHeight(TdxBarItemControl* control);
    virtual TBitmap* GetDefaultGlyph() { return nullptr; }
    virtual TFont* GetFont();
    virtual int GetItemExtraValue() { return 0; }
    virtual void GetItemRectEx(TdxBarItemControl* control, TRect& r) { GetItemControlRect(control, r); }
    virtual bool IsCustomizing();
    virtual bool IsMainMenu();
    virtual bool IsShadowVisible();
    virtual int GetItemViewLevel(TdxBarItemControl*) { return ivlDefault; }
    virtual int GetBeginGroupIndent(TdxBarItemLink* link);
    virtual void GetItemRect(TdxBarItemControl* control, TRect& r) { GetItemControlRect(control, r); }
    virtual HRGN GetItemRegion(TdxBarItemControl* control);
    virtual int GetMarkState() { return FMarkState; }
    virtual int GetMinItemHeight();
    // The window that holds the item this window dropped down from, when that rectangle is set.
    virtual TCustomControl* GetChildBarControl();
    virtual TdxBarPainter* GetPainter();
    virtual int GetPaintType();
    virtual TObject* GetOwnerObject() { return nullptr; }
    virtual HBRUSH GetBarBrush();
    virtual HBRUSH GetSelectedBrush();
    virtual HBRUSH GetPressedBrush();
    virtual HBRUSH GetHotBrush();
    virtual TClass GetViewInfoClass();
    virtual void MakeControlVisible(TdxBarItemControl*) {}
    virtual int GetEmptyHeight();
    virtual int GetEmptyWidth();
    virtual int GetTextHeight();
    // The text height an item control takes on: while the controls are made it is measured once
    // for all of them.
    int GetItemTextHeight();
    virtual bool HasShadow();
    // Shows the drop shadow, joined with the item the window opened from when it lies against it,
    // or hides it; a window calls it when it shows and hides, and after every move or resize.
    virtual void UpdateShadow(bool visible);
    TdxBarShadow* GetShadow() const { return FShadow.get(); }
    virtual void HideAlone();
    virtual bool IsPopupKind() { return false; }
    virtual bool IsParentOf(TCustomdxBarControl* control);
    virtual bool IsDockedNextTo();
    virtual bool IsOwnerWindow(HWND) { return false; }
    virtual bool IsPopupWindow() { return false; }
    virtual bool IsVerticalLayout() { return IsVerticalDocked(); }
    virtual bool IsWindowEnabledChain();
    virtual void ControlActivated(TdxBarItemControl*) {}
    virtual bool IsMarkVisible() { return false; }
    virtual void GetSizingRect(TRect& r) { r = {}; }
    virtual void SetMarkState(int value);
    virtual bool IsQuickControl() { return false; }
    virtual bool IsMouseInactive(bool checkPos);
    virtual void PaintItemControl(TdxBarItemControl* control);
    virtual void SetDockingStyle(TdxBarDockingStyle value);
    virtual void UpdateFont();
    virtual void UpdateBackground() {}
    virtual void ShowSelectedControl(TdxBarItemControl* control, TMouseButton button, TShiftState shift);
    virtual void SelectAndEnter(TdxBarItemControl* control, bool byKeyOnly);
    virtual void SetSelectedControl(TdxBarItemControl* control);
    virtual void HotTrackControl(TdxBarItemControl* control);
    virtual void SelectByKey(TdxBarItemControl* control);
    virtual void RepaintItem(TdxBarItemControl* control);
    virtual void MouseInsideChanged(int) {}
    virtual void ItemLinksChanged(TdxBarItemLinks*) {}
    virtual void DoRightClick(TdxBarItemControl* control);
    virtual void DrawBackground(HDC dc, const TRect& r, HBRUSH brush, TColor color);
    virtual void FillBackgroundRegion(HDC dc, HRGN region, HBRUSH brush);
    // True while the background drawn with brush already covers r, so that drawing it there again
    // would change no pixel (a menu's rows during the menu's full repaint, a bar's client area
    // while its items are painted on the background just drawn).
    virtual bool ShowsBackground(HBRUSH brush, const TRect& r);
    // True while that background is moreover a plain fill of brush over r, so that a solid fill of
    // brush there would change no pixel either.
    bool ShowsPlainBackground(HBRUSH brush, const TRect& r);
    virtual bool IsInsidePopup() { return false; }
    virtual bool HasBackgroundBitmap() { return false; }
    virtual bool IsDoubleBufferedByOwner() { return false; }
    virtual void GetBackgroundOffset(TPoint& p) { p = {0, 0}; }
    virtual void ClearBackgroundBitmap();
    virtual bool UpdateDoubleBuffered();
    virtual void HideWithParentMenus();
    virtual bool IsVerticalDocked() { return false; }
    virtual bool IsVertical() { return false; }
    virtual int GetKind();
    virtual void RepaintBar() { RebuildBar(true); }
    // The two message-style operations.
    virtual void MouseLeave();
    virtual void DblClickOnControl(TdxBarItemControl* control);

    // --- Non-virtual operations ------------------------------------------------------------------
    TdxBarManager* GetBarManager() const;
    TcxCanvas* GetCxCanvas();
    TdxBarItemControl* GetSelectedControl() const;
    TdxBarItemLink* GetSelectedLink() const { return FSelectedLink; }
    TdxBarItemLink* GetHotLink() const { return FHotLink; }
    TdxBarItemControl* GetPressedControl() const { return FPressedControl; }
    TdxBarItemControl* ItemControlAtPos(const TPoint& p);
    void SetIsActive(bool value);
    bool GetIsActive() const { return FIsActive; }
    TCustomdxBarControl* ChildBarControl() const { return FChildBarControl; }
    TCustomdxBarControl* ParentBarControl() const { return FParentBarControl; }
    void SetChildBarControl(TCustomdxBarControl* value);
    void SetParentBarControl(TCustomdxBarControl* value);
    TCustomdxBarControl* GetParentInChain();
    TCustomdxBarControl* NextInChain() const { return FNextActive; }
    void SetMouseInside(int value);
    int GetMouseInside() const { return FMouseInside; }
    void LeaveKeyboardMode();
    void RebuildBar(bool recreateControls);
    // A rebuild asked for while the manager's update bracket is open waits for the bracket's end.
    bool IsRebuildPending() const { return FRebuildPending; }
    void ClearRebuildPending() { FRebuildPending = false; }
    void ShowNoActivate();
    void HideNoActivate();
    void GetItemControlRect(TdxBarItemControl* control, TRect& r);
    // The one-pixel line of the window's edge where it touches the item it dropped from (painters
    // leave the border open there); empty unless docked next to it. With offset the line lies one
    // pixel outside and is given in the parent's coordinates (moved by Left and Top).
    void GetJoinEdgeRect(bool offset, TRect& r);
    bool ContainsControl(TdxBarItemControl* control);
    void SelectNextBar(bool forward);
    // The next left-button press and release on the window are swallowed (the press that closed
    // a popup of the window must not open it again).
    void IgnoreNextButtonUp() { FIgnoreNextButtonUp = true; }
    // The next selectable shown link from index from (exclusive) in direction step; with wrap it
    // continues at the other end.
    TdxBarItemLink* SelectableLink(int from, int step, bool wrap);
    bool ChildWantsKey(Word key);
    TdxBarItemLinks* GetItemLinks() const { return FItemLinks; }
    void SetItemLinks(TdxBarItemLinks* links);
    TCustomdxBarControlViewInfo* GetViewInfo() const { return FViewInfo.get(); }
    TdxBarDockingStyle GetDockingStyle() const { return FDockingStyle; }
    void SetHotLink(TdxBarItemLink* link, const TPoint& p, TShiftState shift);
    void UpdateHint();
    // A control of this window is going: every reference to it or its link is dropped.
    void ItemControlDestroyed(TdxBarItemControl* control);
    // Drops the selected link without deactivating its control.
    void DropSelection();
    bool GetHideAlone() const { return FHideAlone; }
    void SetHideAlone(bool value) { FHideAlone = value; }
    unsigned char GetStateFlags() const { return FState; }
    bool GetKeyboardSelection() const { return FKeyboardSelection; }
    void SetKeyboardSelection(bool value) { FKeyboardSelection = value; }
    bool GetDragPending() const { return FDragPending; }
    TPoint GetLastMousePos() const { return FLastMousePos; }
    // The mouse counts as outside until its next move enters the window again.
    void ResetLastMousePos() { FLastMousePos = {-1, -1}; }
    const TRect& GetParentItemRect() const { return FParentItemRect; }
    void SetParentItem(const TRect& screenRect, TCustomControl* window)
    {
        FParentItemRect = screenRect;
        FParentItemWindow = window;
    }
    void SetOwnPainter(TdxBarPainter* painter) { FOwnPainter = painter; }
    TdxBarControlNotify OnDestroyNotify;
    HBRUSH GetCurrentBrush() const { return FCurrentBrush; }
    // Menus paint rarely used items on a brush of their own.
    void SetCurrentBrush(HBRUSH brush) { FCurrentBrush = brush; }
    // The bar-control metrics the painters read.
    int FTextHeight = 0;
    int FEditControlHeight = 0;
    int FSpacing = 4;
    int FComboButtonWidth = 0;
    int FEmptyWidth = 0;
    double FScale = 1.0;
    // Marks a button press by mouse on the bar (the pressed state the buttons read).
    bool FMouseDownState = false;
    // The item the manager drags while customizing, and the state of a drag being armed.
    TdxBarItem* DraggingItem = nullptr;
    TdxBarItemLink* DraggingLink = nullptr;
    // Customizing drags started from this window (the manager's drag of links takes them over).
    int DragStartCount = 0;

protected:
    void WndProc(TMessage& message) override;
    void CreateWnd() override;
    void CreateWindowHandle(const TCreateParams& params) override;
    void DestroyWindowHandle() override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void Resize() override;
    void AdjustSize() override {}
    void Paint() override;
    // The key handler of WM_KEYDOWN.
    void KeyDownMessage(TMessage& message);
    // Gives away the focus the window was given (see WM_SETFOCUS).
    void PassFocusOn();
    void LButtonUpMessage(TMessage& message);
    void UpdateCanvasFont();
    void SetViewInfo(std::unique_ptr<TCustomdxBarControlViewInfo> viewInfo) { FViewInfo = std::move(viewInfo); }
    void LeaveBar();
    // Starts a customizing drag once the mouse left the threshold; answers whether it did.
    bool CheckDragStart(const TPoint& p);

    // While alive, the background just drawn with brush over the client area counts as shown; a
    // null brush (a skin's part, not drawn again piece by piece) shows nothing. plain tells that the
    // background was a plain fill of brush, not a bitmap, gradient or the dock running on.
    class TBackgroundShownScope
    {
    public:
        TBackgroundShownScope(TCustomdxBarControl* bar, HBRUSH brush, bool plain = false);
        ~TBackgroundShownScope();
        TBackgroundShownScope(const TBackgroundShownScope&) = delete;
        TBackgroundShownScope& operator=(const TBackgroundShownScope&) = delete;

    private:
        TCustomdxBarControl* FBar;
        HBRUSH FPrevious;
        TRect FPreviousArea;
        bool FPreviousPlain;
    };

    TRect FItemsArea{};
    TRect FItemCursor{};
    TMessage FCurrentMessage{};
    TdxBarItemControl* FPressedControl = nullptr;
    bool FIgnoreNextButtonUp = false;

private:

    // The owner as a manager, found again only when the owner changes: painting and measuring ask
    // for the manager (through the painter) for every item they touch.
    mutable TComponent* FManagerOwner = nullptr;
    mutable TdxBarManager* FManager = nullptr;
    std::unique_ptr<TcxScreenCanvas> FScreenCanvas;
    std::unique_ptr<TBitmap> FBackgroundBitmap;
    HBRUSH FCurrentBrush = nullptr;  // borrowed from the painter
    HBRUSH FBackgroundShownBrush = nullptr;
    TRect FBackgroundShownArea{};
    bool FBackgroundShownPlain = false;
    std::unique_ptr<TcxCanvas> FCanvas;
    TCustomdxBarControl* FChildBarControl = nullptr;
    bool FHideAlone = false;
    TObject* FDockControl = nullptr;
    TdxBarDockingStyle FDockingStyle = dsNone;
    bool FDragPending = false;
    TPoint FDragStartPoint{};
    bool FIsActive = false;
    bool FKeyboardSelection = false;
    TdxBarItemLinks* FItemLinks = nullptr;  // link; the bar or menu owns the links
    TRect FParentItemRect{};
    TCustomControl* FParentItemWindow = nullptr;
    TCustomdxBarControl* FParentBarControl = nullptr;
    TCustomdxBarControl* FNextActive = nullptr;
    TcxObjectLink* FPrevActiveObject = nullptr;  // owned link
    TdxBarItemLink* FHotLink = nullptr;
    TdxBarItemLink* FSelectedLink = nullptr;
    TPoint FLastMousePos{-1, -1};
    int FMarkState = 0;
    TdxBarPainter* FOwnPainter = nullptr;
    unsigned char FState = 0;
    int FCreationTextHeight = -1;  // -1: not measured in this creation of the controls
    std::unique_ptr<TCustomdxBarControlViewInfo> FViewInfo;
    // What ItemControlAtPos found last, and for which layout.
    struct
    {
        bool Known = false;
        unsigned Generation = 0;
        TPoint Point{};
        const TCustomdxBarControlViewInfo* ViewInfo = nullptr;
        TdxBarItemControl* Control = nullptr;
    } FLastHit;
    std::unique_ptr<TdxBarShadow> FShadow;
    int FMouseInside = 0;
    bool FDestroying = false;
    bool FRebuildPending = false;
};

// The live list: every bar window joins when made and leaves when destroyed. Code that runs after
// a call that may have destroyed a window asks the list first.
bool IsLiveBarControl(const TCustomdxBarControl* control);
int LiveBarControlCount();
// The head of the active chain (the innermost bar window active for the keyboard), nil when none.
TCustomdxBarControl* GetActiveBarControl();
bool IsActiveChainStartedInCustomizing();
// nil-safe accessors between links, controls and items.
TdxBarItemControl* GetLinkControl(TdxBarItemLink* link);
TdxBarItemLink* GetControlLink(TdxBarItemControl* control);
TdxBarItem* GetControlItem(TdxBarItemControl* control);
TdxBarItem* GetLinkItem(TdxBarItemLink* link);
void RepaintItemControl(TdxBarItemControl* control);
// The popup window that holds a windowed control, found up through its parent windows and, with
// throughParentBars, from a bar window on to the bar window it drops from; nil when none.
TcxCustomPopupWindow* FindHostPopupWindow(TWinControl* control, bool throughParentBars);
