#pragma once

#include "controls/bars/bar_toolbar_control.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_bar_painter.h"
#include "controls/ribbon/ribbon_group_fitting.h"
#include "controls/ribbon/ribbon_group_layout.h"

#include <memory>

class TdxBarItem;
class TdxBarItemLink;
class TdxRibbonPopupMenu;
class TdxRibbonQuickAccessToolbar;

// The behaviour options every ribbon bar window has: keyboard navigation owns the selection, the
// right click acts on release, and the toolbar's own hit test is left to the system.
inline constexpr TdxBarBehaviorOptions kRibbonBarBehaviorOptions = 0x1CC;

// The base of every bar window the ribbon hosts (its groups, the collapsed-group popup, the
// quick-access toolbar and its overflow popup, the status bar's toolbars). It draws no background
// of its own (the ribbon or the form's caption shows under it), takes the ribbon's group font,
// can never be dragged by a caption or border, gets no double clicks at run time, and opens the
// ribbon's commands on a right click.
class TdxRibbonCustomBarControl : public TdxBarControl
{
    DECLARE_CLASS(TdxRibbonCustomBarControl, TdxBarControl)

public:
    TdxRibbonCustomBarControl(TComponent* owner, TdxBar* bar);
    ~TdxRibbonCustomBarControl() override;

    // --- Own virtual operations, in slot order ---------------------------------------------------
    // The ribbon the window belongs to; abstract here.
    virtual TdxCustomRibbon* GetRibbon();
    // The cursor lies in the strip of the window below its client area (a group's caption).
    virtual bool IsCursorInCaption();
    // A command of the ribbon's context menu was chosen: the ribbon runs it.
    virtual void DoPopupMenuCommand(TdxBarItem* item);
    // What the context menu shows: the ribbon's items without the menu's own items, and without
    // adding to or removing from the quick-access toolbar while that toolbar is hidden.
    virtual TdxRibbonPopupMenuItems GetPopupMenuItems();

    // The ribbon's quick-access toolbar, nil without a ribbon.
    TdxRibbonQuickAccessToolbar* GetQuickAccessToolbar();
    // The context menu last opened from this window, nil before the first.

    // --- Overrides --------------------------------------------------------------------------------
    TdxBarBehaviorOptions GetBehaviorOptions() override;
    TFont* GetFont() override;
    // The ribbon's bar painter; the manager's without a ribbon.
    TdxBarPainter* GetPainter() override;
    bool IsMarkVisible() override { return false; }
    bool CanWrapItems() override { return false; }
    bool IsMouseInactive(bool checkPos) override;
    void DoRightClick(TdxBarItemControl* control) override;
    // Fills the context menu's links with the ribbon's commands.
    void ItemLinksChanged(TdxBarItemLinks* links) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void WndProc(TMessage& message) override;

private:
    void ShowContextMenu(TdxBarItemLink* link);
    void ContextCommandClick(TObject* sender);

    TdxBarItemLink* FPopupLink = nullptr;  // the link under the menu being filled
};

// --- Group windows ------------------------------------------------------------------------------------

class TdxRibbonGroupBarControl;
class TdxRibbonGroupBarControlViewInfo;
class TdxRibbonTabGroup;
class TdxRibbonCollapsedGroupPopupBarControl;

// The layout side of a group view info as the calculator sees it; one is made for each request and
// forwards every call to the view info.
class TdxRibbonGroupBarControlViewInfoHelper : public IdxRibbonGroupLayoutTarget
{
public:
    explicit TdxRibbonGroupBarControlViewInfoHelper(TdxRibbonGroupBarControlViewInfo* viewInfo) : FViewInfo(viewInfo) {}
    void AddSeparator(const TdxRibbonGroupSeparatorInfo& info) override;
    void DeleteSeparators() override;
    TSize GetContentSize() override;
    int GetItemControlCount() override;
    IdxBarItemControlViewInfo* GetItemControlViewInfo(int index) override;
    int GetMinContentWidth() override;
    TdxRibbonGroupLayoutOffsets GetLayoutOffsets() override;
    int GetSeparatorCount() override;
    TdxRibbonGroupSeparatorInfo GetSeparatorInfo(int index) override;
    void SetContentSize(const TSize& size) override;
    void SetSeparatorInfo(int index, const TdxRibbonGroupSeparatorInfo& info) override;

private:
    TdxRibbonGroupBarControlViewInfo* FViewInfo;  // link
};

// Where a group's items stand: the group layout runs here, one calculator per pass, and the group
// remembers whether the fitting collapsed it. The groups dock site drives a pass: Prepare,
// Calculate, then reductions or a collapse, and FinishCalculation, which hands the item rectangles
// to the links.
class TdxRibbonGroupBarControlViewInfo : public TCustomdxBarControlViewInfo
{
    DECLARE_CLASS(TdxRibbonGroupBarControlViewInfo, TCustomdxBarControlViewInfo)

public:
    explicit TdxRibbonGroupBarControlViewInfo(TCustomdxBarControl* barControl);
    ~TdxRibbonGroupBarControlViewInfo() override;

    // Lays the group out at its current levels, or at its collapsed size.
    void Calculate() override;
    virtual std::unique_ptr<IdxRibbonGroupLayoutCalculator> CreateLayoutCalculator();
    virtual TSize GetNonContentSize();
    // Releases the calculator and copies the item rectangles into the links.
    virtual void FinishCalculation();
    // Collects the item view infos, makes the calculator and gives the items their first levels.
    virtual void Prepare();

    bool ReduceWidth(TdxBarItemViewLevel level);
    void PrepareReducing();
    // The whole group: content and frame.
    TSize GetSize() const { return {FContentSize.cx + FNonContentSize.cx, FContentSize.cy + FNonContentSize.cy}; }
    void UpdateLinkBounds();
    std::unique_ptr<IdxRibbonGroupLayoutTarget> GetLayoutTarget();
    TdxRibbonGroupBarControl* GetGroupBarControl() const;

    bool GetCollapsed() const { return FCollapsed; }
    void SetCollapsed(bool value) { FCollapsed = value; }
    TSize GetContentSize() const { return FContentSize; }
    void SetContentSize(const TSize& value) { FContentSize = value; }
    bool IsCalculating() const { return FLayoutCalculator != nullptr; }

private:
    bool FCollapsed = false;
    TSize FContentSize{};
    std::unique_ptr<IdxRibbonGroupLayoutCalculator> FLayoutCalculator;  // during a pass only
    TSize FNonContentSize{};
};

// Answers the fitting's questions for a group window. The window's own width and height keep
// their names; the fitting asks through GetGroupWidth and GetGroupHeight.
class TdxRibbonGroupFitTargetBridge : public IdxRibbonGroupFitTarget
{
public:
    int GetWidth() final { return GetGroupWidth(); }
    int GetHeight() final { return GetGroupHeight(); }
    TControl* GetBarControl() final { return GetGroupWindow(); }
    virtual int GetGroupWidth() = 0;
    virtual int GetGroupHeight() = 0;
    virtual TControl* GetGroupWindow() = 0;
};

// The window of one tab group: the group's toolbar docked in its tab's groups dock site, laid out
// by the group layout and drawn with its frame and caption, or as one button when collapsed. A
// collapsed group opens its content in a popup below the ribbon.
class TdxRibbonGroupBarControl : public TdxRibbonCustomBarControl,
                                 public TdxRibbonGroupFitTargetBridge,
                                 public IdxRibbonGroupBarControl
{
    DECLARE_CLASS(TdxRibbonGroupBarControl, TdxRibbonCustomBarControl)

public:
    TdxRibbonGroupBarControl(TComponent* owner, TdxBar* bar);
    ~TdxRibbonGroupBarControl() override;

    using TControl::GetHeight;
    using TControl::GetWidth;

    // The tab group whose toolbar the window shows, found in the dock site's tab.
    TdxRibbonTabGroup* GetTabGroup();
    // The ribbon, when the window is not (yet) docked in one of its groups dock sites.
    void SetRibbon(TdxCustomRibbon* ribbon) { FRibbon = ribbon; }
    TdxRibbonGroupBarControlViewInfo* GetGroupViewInfo() const;
    bool GetCollapsed() const;

    // --- Overrides ----------------------------------------------------------------------------------
    TdxCustomRibbon* GetRibbon() override;
    TClass GetViewInfoClass() override;
    bool IsMarkVisible() override;
    int GetMarkState() override;
    void GetMarkHint(AnsiString& text) override;
    void ControlActivated(TdxBarItemControl* control) override;
    void CaptionChanged() override;
    void CaptionButtonsChanged(TdxBarCaptionButton* button) override;
    void CalcLayout() override {}
    void RecalcViewInfo() override;
    int GetItemViewLevel(TdxBarItemControl* control) override;
    void AdjustPopupPosition(TPoint& p, int height) override;
    void MouseInsideChanged(int value) override;

    // Lays the caption buttons out right to left from the group caption's right end.
    void LayoutCaptionButtons();
    // The caption buttons' glyph square side for a button: N x 12 for N < 2, else N x 11.
    static int CaptionButtonGlyphSide(const TRect& button);

    // --- The fitting's side ---------------------------------------------------------------------------
    void PrepareLayout() override;
    void CalculateLayout() override;
    int GetGroupWidth() override { return GetGroupViewInfo()->GetSize().cx; }
    int GetGroupHeight() override { return GetGroupViewInfo()->GetSize().cy; }
    void PrepareReducing() override;
    bool ReduceWidth(TdxBarItemViewLevel upToViewLevel) override;
    bool CanCollapse() override;
    void Collapse() override;
    void FinishLayout() override;
    TControl* GetGroupWindow() override { return this; }

    // --- The bar painter's side -------------------------------------------------------------------------
    bool IsGroupCollapsed() override { return GetCollapsed(); }
    int GetGroupMarkState() override { return GetMarkState(); }
    bool IsGroupKeyboardSelected() override;
    TBitmap* GetGroupGlyph() override;
    TRect GetCaptionButtonsBounds() override;
    AnsiString GetGroupCaption() override;

    // The popup a collapsed group shows its content in; nil while closed.
    TdxRibbonCollapsedGroupPopupBarControl* GetCollapsedPopup() const { return FPopup.get(); }
    // Opens the popup of a collapsed group below the ribbon (above it when the screen has no room).
    void ShowCollapsedPopup();
    // Closes it once the message being handled is done.
    void CloseCollapsedPopup();
    // Told by a popup freed by its owner (the bar manager, going with its form) before the group
    // freed it: the group no longer holds it.
    void ForgetCollapsedPopup(TdxRibbonCollapsedGroupPopupBarControl* popup);

protected:
    void DoHide() override;
    void DoPaint() override;
    void PaintNonClient(HDC dc) override;
    void WndProc(TMessage& message) override;

private:
    void DrawCaptionButtons(HDC dc);

    TdxCustomRibbon* FRibbon = nullptr;  // link; the ribbon frees its groups' windows first
    std::unique_ptr<TdxRibbonCollapsedGroupPopupBarControl> FPopup;
};


// Whether another bar menu, or a dropped-down item of another bar window, holds the input: an
// open sub-menu, or a dropped-down control (with checkCursor only while the cursor is outside it).
bool IsOtherBarMenuActive(TCustomdxBarControl* barControl, bool checkCursor);
