#pragma once

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_menu_animation.h"
#include "controls/bars/bar_shadow.h"

#include <memory>
#include <vector>

class TdxBarSubItemControl;
class TdxBarSubMenuControl;
class TCustomdxBarContainerItem;

// A container item listed in place of its own link in an open menu.
struct TdxExpandedContainer
{
    TdxBarItemLink* OwnLink = nullptr;
    TCustomdxBarContainerItem* Container = nullptr;
    bool Hidden = false;
};

// Container items list their links in place of their own link while a window shows them: each
// one listed among links is remembered in expanded, and the collapse takes the listed links away.
void ExpandContainerItemLinks(TdxBarItemLinks* links, std::vector<TdxExpandedContainer>& expanded);
void CollapseContainerItemLinks(TdxBarItemLinks* links, std::vector<TdxExpandedContainer>& expanded);

// What the owner of a menu's links may add to it: a side bar painted left of the items.
class IdxBarSubMenuOwner
{
public:
    virtual ~IdxBarSubMenuOwner() = default;
    virtual int GetBarSize() = 0;
    virtual void PaintBar(TCanvas* canvas, const TRect& r) = 0;
    // What else the menu asks of the owner of its links.
    virtual bool IsDetachable() { return false; }
    virtual bool AllowsCustomizing() { return false; }
    // A sub-item that a design-time items editor made.
    virtual bool IsEditorMade() { return false; }
    // The owner's own font and background, nil when the manager's are used.
    virtual TFont* GetOwnFont() { return nullptr; }
    virtual TBitmap* GetOwnBackground() { return nullptr; }
};

// Placement of a menu window against the work area of its monitor. Left and Top are the requested
// corner; an opener beside an item gives the item's width, one below an item its height.
struct TdxSubMenuPlacementInput
{
    TRect WorkArea{};
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int OwnerWidth = 0;
    int OwnerHeight = 0;
    bool OpenRight = true;
    bool OpenDown = true;
};

struct TdxSubMenuPlacement
{
    TRect Bounds{};
    bool FlippedH = false;
    bool FlippedV = false;
};

// The placement rules: a menu that does not fit flips to the side with more room, or becomes
// shorter (and scrolls) when flipping would not help.
TdxSubMenuPlacement CalcSubMenuPlacement(const TdxSubMenuPlacementInput& in);

// The full-menus flag of the current menu chain: once a menu expanded, every later menu of the
// chain shows all its items. Reset when a new chain starts.
bool GetFullMenusFlag();
void SetFullMenusFlag(bool value);

// The source of the random number (0 .. 99) that picks the animation of a randomly animated menu.
inline int (*SubMenuAnimationRandom)() = nullptr;

// Timer ids of the menu window.
inline constexpr UINT_PTR kSubMenuScrollTimer = 1;
inline constexpr UINT_PTR kSubMenuHighlightTimer = 2;
inline constexpr UINT_PTR kSubMenuExpandTimer = 3;
inline constexpr UINT_PTR kSubMenuAnimationTimer = 4;
inline constexpr UINT kSubMenuExpandDelay = 4000;
// The pause before a hovered expand button expands the menu: the hint window's show pause.
inline constexpr UINT kSubMenuExpandHintPause = 1000;

// The window of every drop-down and popup menu: the links shown as a column, placed against the
// monitor's work area, scrolled when taller than it, shortened to recently used items with an
// expand button, and closed level by level from the keyboard.
class TdxBarSubMenuControl : public TCustomdxBarControl
{
    DECLARE_CLASS(TdxBarSubMenuControl, TCustomdxBarControl)

public:
    explicit TdxBarSubMenuControl(TComponent* owner);
    ~TdxBarSubMenuControl() override;

    // --- Own virtual operations, in slot order -----------------------------------------------
    virtual void DrawBorder(HDC dc, const TRect& windowRect);
    virtual bool AllowRightButton();
    virtual UINT GetScrollInterval();
    virtual void CalcContentSize(TSize& size);
    virtual void ShowMenuWindow();
    virtual void DrawContent();
    virtual void GetNonClientBorders(TRect& margins);
    virtual void GetContentMargins(TRect& margins);

    // --- Overrides of the bar window ------------------------------------------------------------
    void AdjustPopupPosition(TPoint& p, int height) override;
    void CalcLayout() override;
    bool GetItemLinkAt(const TPoint& p, TdxBarItemLink*& link, bool& vertical, bool& before,
                       bool& inGroupArea) override;
    void CalcMetrics() override;
    void CalcItemsArea() override;
    void BeforeCalcItemRects() override;
    bool CanActivate() override { return true; }
    bool AllowCustomizing() override;
    bool IsUnderScrollButtons(const TRect& r) override;
    bool ShowsHint() override { return (GetBehaviorOptions() & 0x04) != 0; }
    bool GetFlatStyleFlag() override { return false; }
    void ReserveTopScrollArea() override;
    void ReserveBottomScrollArea() override;
    void MouseLeaveBar() override;
    void ForwardMouseMove(int x, int y, bool& handled) override;
    void MouseMoveOnControl(TShiftState shift, const TPoint& p, TdxBarItemControl* control) override;
    void CreateItemControls() override;
    void DestroyItemControls() override;
    void DoHide() override;
    void DrawItemControl(TdxBarItemControl* control, TcxCanvas* canvas, const TRect& r) override;
    void DoRebuildBar(bool recreateControls) override;
    void DoSetIsActive(bool value) override;
    TClass GetAccessibilityHelperClass() override;
    TBitmap* GetBackgroundBitmap() override;
    int GetSeparatorSize() override;
    TdxBarBehaviorOptions GetBehaviorOptions() override;
    int GetItemHeight(TdxBarItemControl* control) override;
    TFont* GetFont() override;
    bool IsCustomizing() override;
    bool IsMainMenu() override { return false; }
    bool IsShadowVisible() override;
    int GetBeginGroupIndent(TdxBarItemLink* link) override;
    void GetItemRect(TdxBarItemControl* control, TRect& r) override;
    int GetPaintType() override { return kBarOrientationMenu; }
    TObject* GetOwnerObject() override;
    TClass GetViewInfoClass() override { return ClassOf<TCustomdxBarControlViewInfo>(); }
    void MakeControlVisible(TdxBarItemControl* control) override;
    int GetEmptyHeight() override;
    int GetTextHeight() override;
    bool IsPopupKind() override { return true; }
    bool IsOwnerWindow(HWND wnd) override;
    bool IsPopupWindow() override { return true; }
    bool IsVerticalLayout() override { return true; }
    bool IsMarkVisible() override;
    void GetSizingRect(TRect& r) override;
    int GetMarkState() override;
    void SetMarkState(int value) override;
    void UpdateFont() override;
    void SelectAndEnter(TdxBarItemControl* control, bool selectOnly) override;
    void SelectByKey(TdxBarItemControl* control) override;
    void RepaintItem(TdxBarItemControl* control) override;
    void ItemLinksChanged(TdxBarItemLinks* links) override;
    void DrawBackground(HDC dc, const TRect& r, HBRUSH brush, TColor color) override;
    bool ShowsBackground(HBRUSH brush, const TRect& r) override;
    bool IsInsidePopup() override;
    bool IsDoubleBufferedByOwner() override;
    int GetKind() override { return kBarKindMenu; }

    // --- Operations the openers and the painters use --------------------------------------------
    void Show();
    void Close();
    void CloseByKey();
    void Expand();
    int GetTopIndex() const { return FTopIndex; }
    void SetTopIndex(int value);
    // Ends a running open animation at once: the window takes its final place and repaints.
    void StopAnimation();
    TdxBarMenuAnimation* GetAnimation() const { return FAnimation.get(); }
    // Draws the whole menu into dc, as a paint of the window would.
    void PaintInto(HDC dc) { PaintWindow(dc); }
    int GetBarSize();
    void GetBarRect(TRect& r);
    int GetCaptionLineHeight();
    bool HasDetachCaption();
    int GetDetachCaptionHeight();
    void GetDetachCaptionRect(TRect& r);
    bool GetDetachCaptionHot() const { return FDetachCaptionHot; }
    void GetInnerRect(TRect& r);
    const TRect& GetItemsArea() const { return FItemsArea; }
    TdxBarItemControl* GetTopControl();
    TdxBarItemControl* GetLastVisibleControl();
    bool IsCursorOverTopScrollButton();
    bool IsCursorOverBottomScrollButton();
    HBRUSH GetMenuBrush();
    HBRUSH GetRarelyUsedBrush() const { return FRarelyUsedBrush; }
    int GetMarkHeight() const { return FMarkHeight; }
    // The derived visible range.
    int GetVisibleCount();
    bool HasTopScroll() { return FTopIndex > 0; }
    bool HasBottomScroll();
    int GetFirstVisibleIndex();
    int GetLastVisibleIndex();
    bool IsScrolling() const { return FScrollTimerId != 0; }
    TdxBarMenuAnimations GetAnimationKind() const { return FAnimationKind; }
    bool GetClosedByKey() const { return FClosedByKey; }
    // The hints the menu shows for its expand button and its detach caption while hovered (the
    // hint window shows them).
    AnsiString ExpandHint;
    AnsiString DetachHint;

    // Set by the opener before Show.
    int OwnerWidth = 0;
    int OwnerHeight = 0;
    bool OpenRight = true;
    bool OpenDown = true;
    bool PlayAnimation = false;
    TdxBarSubItemControl* SubItemControl = nullptr;
    TControl* OwnerControl = nullptr;
    TNotifyEvent OnCloseUp;
    TNotifyEvent OnPopup;
    // The flips of the last placement.
    bool FlippedH = false;
    bool FlippedV = false;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    // The window went: the close-up notice (container menus first drop their listed links).
    virtual void CloseUpNotify();
    void WndProc(TMessage& message) override;
    void Paint() override;

    // Places the window (sizes it) and answers the flips.
    void CalcPosition();
    void CalcSize(TSize& size);
    void UpdateRecentLinkCount();
    void UpdateRecentItemFlags();
    bool InRecentItemsMode();
    void KillScrollTimer();
    void KillDelayTimer();
    void TimerMessage(UINT_PTR id);
    // The unfold or slide: starts it after the window is placed, and runs its frames.
    void StartAnimation();
    void AnimationTimer();
    void MenuKeyDown(TMessage& message);
    void LButtonDown(TMessage& message);
    void InvalidateScrollAndExpand();
    void ExpandContainerItems();
    void CollapseContainerItems();
    // The detach caption: hot tracking, and the drag that floats the sub-item's detaching bar.
    void UpdateDetachCaptionHot(const TPoint& client);
    void Detach();
    // The brush a row's background is drawn with: the rarely used face or the menu's own.
    HBRUSH GetRowBrush(TdxBarItemControl* control);
    HBRUSH GetUsualRowBrush();
    // Draws the background under the visible rows once; until EndRowsBackground the rows' own
    // fills of it are skipped, so each pixel is painted once.
    void DrawRowsBackground(HDC dc);
    void EndRowsBackground();

    bool FDetachCaptionHot = false;
    bool FRecreatingForExpand = false;
    UINT_PTR FDelayTimerId = 0;
    HBRUSH FRarelyUsedBrush = nullptr;
    int FMarkHeight = 0;
    TdxBarMenuAnimations FAnimationKind = maNone;
    int FSavedLeft = 0;
    int FSavedTop = 0;
    UINT_PTR FScrollTimerId = 0;
    int FTopIndex = 0;
    int FGlyphSize = 0;
    bool FClosedByKey = false;
    bool FClosing = false;
    std::vector<TRect> FRowsBackground;
    HBRUSH FRowsBackgroundBrush = nullptr;
public:
    bool IsRecreatingForExpand() const { return FRecreatingForExpand; }
protected:
    TPoint FLastScrollCursor{-1, -1};
    // Where the pointer rested as the menu came up: a move reported there (the window appearing
    // under a still pointer) is no move of the user's, and chooses no item.
    TPoint FCursorAtShow{-1, -1};
    int FMarkStateValue = 0;
    std::vector<TdxExpandedContainer> FExpanded;
    std::unique_ptr<TdxBarMenuAnimation> FAnimation;
};
