#pragma once

#include "controls/bars/bar_painter.h"
#include "controls/ribbon/ribbon_quick_access_bar.h"

class TdxRibbonStatusBar;
class TdxRibbonStatusBarDockControl;

// The toolbar window of a status bar's toolbar panel: a quick-access window without mark or
// default glyph whose begin-group links draw separators, laid out at each control's last view level.
class TdxRibbonStatusBarBarControl : public TdxRibbonQuickAccessBarControl
{
    DECLARE_CLASS(TdxRibbonStatusBarBarControl, TdxRibbonQuickAccessBarControl)

public:
    TdxRibbonStatusBarBarControl(TComponent* owner, TdxBar* bar);

    // The status bar of the dock site that holds the window (nil elsewhere).
    TdxRibbonStatusBar* GetStatusBar();
    TdxRibbonStatusBarDockControl* GetStatusBarDockControl();
    // The window exists and its manager is neither loading nor being destroyed.
    bool IsReady();

    bool IsClickMouseEvent(bool buttonDown) override;
    TBitmap* GetDefaultGlyph() override { return nullptr; }
    int GetItemViewLevel(TdxBarItemControl* control) override;
    TClass GetViewInfoClass() override;
    bool IsMarkVisible() override { return false; }
    bool UpdateDoubleBuffered() override;
    int CalcHorzSize(TdxBarDockingStyle style) override;
    TdxCustomRibbon* GetRibbon() override;
    int GetSeparatorWidth(TdxBarItemLink* link, bool first) override;
    // The customizing popup: a check button per present link (only when quick customizing is
    // allowed), which shows or hides the link.
    void ItemLinksChanged(TdxBarItemLinks* links) override;
    void DoRightClick(TdxBarItemControl* control) override;

protected:
    // A new font changes the toolbar's height, so a skinned status bar lays out and repaints.
    void WndProc(TMessage& message) override;
};

// Its view info: a link's BeginGroup draws a separator again.
class TdxRibbonStatusBarBarControlViewInfo : public TdxRibbonQuickAccessBarControlViewInfo
{
    DECLARE_CLASS(TdxRibbonStatusBarBarControlViewInfo, TdxRibbonQuickAccessBarControlViewInfo)

public:
    using TdxRibbonQuickAccessBarControlViewInfo::TdxRibbonQuickAccessBarControlViewInfo;
    bool CanHaveSeparators() override { return true; }
    virtual bool GetSeparatorExtra() { return true; }
};

// The skinned painter of a status-bar toolbar while a ribbon is linked: the toolbar continues the
// panel's background, separators reach up through the top border.
class TdxRibbonStatusBarBarControlPainter : public TdxBarSkinnedPainter
{
    DECLARE_CLASS(TdxRibbonStatusBarBarControlPainter, TdxBarSkinnedPainter)

public:
    explicit TdxRibbonStatusBarBarControlPainter(TdxCustomRibbon* ribbon);

    void DrawBarControlBackground(TCustomdxBarControl* barControl) override;
    void DrawBarNonClient(TCustomdxBarControl* barControl, HDC dc) override;
    // What the items stand on (their backgrounds are asked of the bar) is the panel's background too.
    void DrawBarBackground(TCustomdxBarControl* barControl, HDC dc, TColor color, HBRUSH brush, const TRect& origin,
                           const TRect& r) override;
    void GetDisabledTextColors(TdxBarItemControl* control, bool selected, TColor& shadow, TColor& text,
                               bool flat) override;
    TColor GetEnabledTextColor(TdxBarItemControl* control, bool selected, bool flat) override;
    void GetBarBorderRect(TdxBar* bar, TCustomdxBarControl* barControl, bool docked, TRect& r,
                          bool hasScrollArrows) override;
    int GetBarSeparatorSize() override { return 2; }
    void DrawBarSeparator(TCustomdxBarControl* barControl, HDC dc, bool horizontal, HBRUSH brush,
                          const TRect& r) override;
    int GetMarkSize() override { return 0; }
    int GetButtonHeightIndent() override;

private:
    TdxCustomRibbon* FRibbon;  // link; the dock site frees the painter when the ribbon goes
};

// The flat painter of a status-bar toolbar without a ribbon.
class TdxDefaultRibbonStatusBarBarControlPainter : public TdxBarFlatPainter
{
    DECLARE_CLASS(TdxDefaultRibbonStatusBarBarControlPainter, TdxBarFlatPainter)

public:
    void GetBarBorderRect(TdxBar*, TCustomdxBarControl*, bool, TRect& r, bool) override { r = {2, 2, 2, 1}; }
    int GetMarkSize() override { return 0; }
    int GetButtonHeightIndent() override;
};

// Installs the real toolbar window as the toolbar panels' window (the ribbon unit's start-up).
void InitializeRibbonStatusBarToolbarUnit();
void FinalizeRibbonStatusBarToolbarUnit();
