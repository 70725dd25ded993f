#pragma once

#include "controls/bars/bar_dock_control.h"
#include "controls/ribbon/ribbon_group_fitting.h"
#include "platform/rtl/enum_set.h"
#include "platform/rtl/geometry.h"

#include <memory>
#include <vector>

class TdxCustomRibbon;
class TdxRibbonTab;
class TdxRibbonGroupsDockControl;

// The common base of the ribbon's dock sites: no look of its own (the ribbon's background shows
// under it), no double-click customizing at run time.
class TdxCustomRibbonDockControl : public TdxBarDockControl
{
    DECLARE_CLASS(TdxCustomRibbonDockControl, TdxBarDockControl)

public:
    explicit TdxCustomRibbonDockControl(TComponent* owner);
    // Repaints every bar window on the site's rows and the site itself.
    virtual void RepaintAll();

protected:
    void WndProc(TMessage& message) override;
};

enum TdxRibbonScrollButton : unsigned char
{
    rsbLeft,
    rsbRight
};
using TdxRibbonScrollButtons = TSet<TdxRibbonScrollButton>;

// Where a tab's groups stand: the fitting of the groups to the area's width and the horizontal
// scrolling of groups that stay too wide.
class TdxRibbonGroupsDockControlViewInfo
{
public:
    // dockControl may be nullptr for a view info that only keeps the scroll state.
    explicit TdxRibbonGroupsDockControlViewInfo(TdxRibbonGroupsDockControl* dockControl);
    virtual ~TdxRibbonGroupsDockControlViewInfo();

    virtual void UpdateScrollState(int width);
    // Moves the groups by delta within [width - groups width, 0] and tells the tab.
    virtual void Scroll(int delta, int width);
    // Fits the groups into the bounds' width, then updates the scroll state.
    virtual void Calculate(const TRect& bounds);
    // One step of 10 pixels; toRight shows more of the groups' right part.
    virtual void ScrollStep(bool toRight, int width);

    // The groups, collected anew: pointers from an earlier call may be gone.
    std::vector<IdxRibbonGroupFitTarget*>& GetGroups();
    int GetGroupCount();
    IdxRibbonGroupFitTarget* GetGroupViewInfo(int index);
    bool IsGroupDockedHere(TdxBar* bar);
    int GetGroupsWidth();
    bool CanFitGroups(int width);
    int GetGroupsLeft();
    // The gap between two groups.
    virtual int GetGroupGap();

    TdxRibbonGroupsDockControl* GetDockControl() const { return FDockControl; }
    TdxRibbonScrollButtons GetScrollButtons() const { return FScrollButtons; }
    int GetScrollOffset() const { return FScrollOffset; }

    static constexpr int kScrollStep = 10;

protected:
    // The groups in tab order: the group windows docked here, seen through their fitting side.
    virtual void CollectGroups(std::vector<IdxRibbonGroupFitTarget*>& groups);

private:
    TdxRibbonGroupsDockControl* FDockControl;  // link; the dock control owns its view info
    TdxRibbonScrollButtons FScrollButtons;
    int FScrollOffset = 0;
    std::vector<IdxRibbonGroupFitTarget*> FGroups;  // refilled for each question
    // Stand-ins for group windows that do not answer the fitting questions themselves.
    std::vector<std::unique_ptr<IdxRibbonGroupFitTarget>> FPlainGroups;
};

// The dock site of one tab's groups: it places the group windows side by side, makes them fit
// and scrolls them when they stay too wide. The user cannot drag toolbars into it.
class TdxRibbonGroupsDockControl : public TdxCustomRibbonDockControl
{
    DECLARE_CLASS(TdxRibbonGroupsDockControl, TdxCustomRibbonDockControl)

public:
    explicit TdxRibbonGroupsDockControl(TdxRibbonTab* tab);
    ~TdxRibbonGroupsDockControl() override;

    TdxRibbonTab* GetTab() const { return FTab; }
    TdxCustomRibbon* GetRibbon() const;
    TdxRibbonGroupsDockControlViewInfo* GetViewInfo() const { return FViewInfo.get(); }

    // The bar windows of the groups: made by the ribbon.
    TClass GetBarControlClass() override;
    TdxBarControl* CreateBarControl(TdxBar* bar) override;
    TdxBarPainter* GetPainter() override;
    void UpdateSize() override {}
    void AlignRows() override;
    void SetBounds(Integer left, Integer top, Integer width, Integer height) override;

    // Places the group windows side by side from the view info's left edge in one batch.
    virtual void ArrangeGroups();
    // Scrolls so that a rectangle of the client area is in view.
    virtual void MakeRectVisible(const TRect& r);
    // The width of one scroll button: the tab font's height plus 2.
    int GetScrollButtonWidth();

protected:
    virtual std::unique_ptr<TdxRibbonGroupsDockControlViewInfo> CreateViewInfo();
    void AlignControls(TControl*, TRect&) override {}
    void Paint() override;
    void WndProc(TMessage& message) override;

private:
    // Has the tab place the dock site again, which fits and arranges the groups.
    void RecalculateGroups();
    // Fits the groups to the tab's groups bounds, takes the place beside the scroll buttons and
    // arranges the group windows.
    void PlaceInTab(TdxCustomRibbon* ribbon);

    TdxRibbonTab* FTab;  // link; the tab owns its dock control
    std::unique_ptr<TdxRibbonGroupsDockControlViewInfo> FViewInfo;
    bool FRecalculating = false;
};
