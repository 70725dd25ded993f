/*
 * Fits, places, scrolls and paints a ribbon tab's groups inside the control they are docked in.
 * With an unlocked ribbon, a resize takes its rectangle from the tab: the view info fits the
 * groups to the width and settles the scroll buttons, the control gives up room for those buttons,
 * and the group windows are then moved into place. The scroll offset and buttons persist between
 * passes, while the list of groups is rebuilt at each request. FRecalculating spans a pass, so
 * that the layout a resize sets off does not start another.
 */
#include "controls/ribbon/ribbon_dock_controls.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_canvas.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_fonts.h"
#include "controls/ribbon/ribbon_groups_site.h"
#include "controls/ribbon/ribbon_painter.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "controls/ribbon/ribbon_view_info.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/graphics_objects.h"
#include "platform/user/window_api.h"

#include <cstdlib>

// --- Common base -----------------------------------------------------------------------------------

template <> void ClassDescription<TdxCustomRibbonDockControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxCustomRibbonDockControl)

TdxCustomRibbonDockControl::TdxCustomRibbonDockControl(TComponent* owner) : TdxBarDockControl(owner) {}

void TdxCustomRibbonDockControl::RepaintAll()
{
    // Repaints the docked windows row by row before the site's own surface; rows may not exist
    // yet, and without a window handle there is nothing to invalidate.
    if (FRows != nullptr)
        for (int i = 0; i < FRows->RowCount(); ++i)
            for (TdxBarControl* window : RowWindows(i))
                window->RepaintBar();
    if (HandleAllocated())
        Invalidate();
}

void TdxCustomRibbonDockControl::WndProc(TMessage& message)
{
    // At run time a double-click on the site does nothing; only a designer enters customizing.
    if (message.Msg == WM_LBUTTONDBLCLK && !(FBarManager != nullptr && FBarManager->IsDesigning())) {
        // Returning here keeps the message from the inherited handler altogether. A site without a
        // bar manager swallows the double-click as well.
        message.Result = 0;
        return;
    }
    TdxBarDockControl::WndProc(message);
}

// --- A group window that does not answer the fitting questions: it keeps its size ------------------

namespace
{
class TdxPlainGroupFitTarget : public IdxRibbonGroupFitTarget
{
public:
    explicit TdxPlainGroupFitTarget(TControl* window) : FWindow(window) {}
    void PrepareLayout() override {}
    void CalculateLayout() override {}
    int GetWidth() override { return FWindow->GetWidth(); }
    int GetHeight() override { return FWindow->GetHeight(); }
    void PrepareReducing() override {}
    // False here and from CanCollapse says that this window has no width to give up, so its
    // current size counts in full whenever the groups are measured.
    bool ReduceWidth(TdxBarItemViewLevel) override { return false; }
    bool CanCollapse() override { return false; }
    void Collapse() override {}
    void FinishLayout() override {}
    TControl* GetBarControl() override { return FWindow; }

private:
    // Not owned: the adapter only points at the bar's window and must not be used after that
    // window is gone.
    TControl* FWindow;
};
} // namespace

// --- View info ---------------------------------------------------------------------------------------

TdxRibbonGroupsDockControlViewInfo::TdxRibbonGroupsDockControlViewInfo(TdxRibbonGroupsDockControl* dockControl)
    : FDockControl(dockControl)
{
}

TdxRibbonGroupsDockControlViewInfo::~TdxRibbonGroupsDockControlViewInfo() = default;

void TdxRibbonGroupsDockControlViewInfo::CollectGroups(std::vector<IdxRibbonGroupFitTarget*>& groups)
{
    // Frees the adapters of the previous pass, so pointers to them from an earlier list are dead
    // from here on. GetGroups empties FGroups before calling this, which keeps the two in step.
    FPlainGroups.clear();
    if (FDockControl == nullptr || FDockControl->GetTab() == nullptr)
        return;
    TdxRibbonTabGroups* tabGroups = FDockControl->GetTab()->GetGroups();
    for (int i = 0; i < tabGroups->Count(); ++i) {
        TdxBar* bar = tabGroups->Items(i)->GetToolBar();
        // A toolbar on its way out is still named by the groups of other tabs for a moment.
        if (bar == nullptr || static_cast<TComponent*>(bar)->ComponentState().Contains(csDestroying) ||
            !IsGroupDockedHere(bar))
            continue;
        TdxBarControl* window = bar->GetBarControl();
        // IsGroupDockedHere has already ruled out a null window. Windows that implement the
        // fitting interface are used directly; others get an adapter owned by FPlainGroups, and
        // the list holds only raw pointers to both kinds.
        if (auto* target = dynamic_cast<IdxRibbonGroupFitTarget*>(window)) {
            groups.push_back(target);
        } else {
            FPlainGroups.push_back(std::make_unique<TdxPlainGroupFitTarget>(window));
            groups.push_back(FPlainGroups.back().get());
        }
    }
}

std::vector<IdxRibbonGroupFitTarget*>& TdxRibbonGroupsDockControlViewInfo::GetGroups()
{
    // One vector is shared by all callers and refilled on each call. Code looping over the
    // returned reference must not call GetGroups, or anything that uses it such as GetGroupsWidth,
    // before the loop ends.
    FGroups.clear();
    CollectGroups(FGroups);
    return FGroups;
}

bool TdxRibbonGroupsDockControlViewInfo::IsGroupDockedHere(TdxBar* bar)
{
    // Groups of several tabs can name the same toolbar, so being listed by this tab is not enough:
    // its window must sit in this very dock control.
    return bar != nullptr && bar->GetBarControl() != nullptr && FDockControl != nullptr &&
           bar->GetBarControl()->GetDockControl() == FDockControl;
}

int TdxRibbonGroupsDockControlViewInfo::GetGroupCount()
{
    return int(GetGroups().size());
}

IdxRibbonGroupFitTarget* TdxRibbonGroupsDockControlViewInfo::GetGroupViewInfo(int index)
{
    std::vector<IdxRibbonGroupFitTarget*>& groups = GetGroups();
    return index >= 0 && index < int(groups.size()) ? groups[size_t(index)] : nullptr;
}

int TdxRibbonGroupsDockControlViewInfo::GetGroupGap()
{
    TdxBarPainter* painter = FDockControl != nullptr ? FDockControl->GetPainter() : nullptr;
    return painter != nullptr ? painter->GetStyleMetric() : 2;
}

int TdxRibbonGroupsDockControlViewInfo::GetGroupsWidth()
{
    std::vector<IdxRibbonGroupFitTarget*>& groups = GetGroups();
    int width = 0;
    for (IdxRibbonGroupFitTarget* group : groups)
        width += group->GetWidth();
    // Gaps lie only between neighbours: three groups of 100 with a gap of 2 make 304, and a single
    // group adds none.
    if (groups.size() >= 2)
        width += int(groups.size() - 1) * GetGroupGap();
    return width;
}

bool TdxRibbonGroupsDockControlViewInfo::CanFitGroups(int width)
{
    return RibbonGroupsFit(GetGroups(), width, GetGroupGap());
}

int TdxRibbonGroupsDockControlViewInfo::GetGroupsLeft()
{
    // The offset is measured from the left edge of the tab's bounds, but the groups are placed
    // relative to the dock, which moves right to make room for a left button. The shift is taken
    // off again: with bounds at 4, the dock at 15 and an offset of -50, the result is -61, which
    // is still 46 pixels left of the site's edge, as 4 - 50 is.
    int left = FScrollOffset;
    if (FScrollButtons.Contains(rsbLeft) && FDockControl != nullptr && FDockControl->GetTab() != nullptr)
        left -= FDockControl->GetLeft() - FDockControl->GetTab()->GetGroupsDockControlBounds().Left;
    return left;
}

void TdxRibbonGroupsDockControlViewInfo::Calculate(const TRect& bounds)
{
    const int gap = GetGroupGap();
    // Fitting comes first because it can change the groups' widths, and the scroll state is worked
    // out from their total afterwards.
    FitRibbonGroups(GetGroups(), bounds.Width(), gap);
    UpdateScrollState(bounds.Width());
}

void TdxRibbonGroupsDockControlViewInfo::UpdateScrollState(int width)
{
    const int total = GetGroupsWidth();
    const bool left = FScrollButtons.Contains(rsbLeft), right = FScrollButtons.Contains(rsbRight);
    // Adapts the earlier scroll state to a new width. When everything fits, scrolling is dropped;
    // when it stops fitting, only the right button appears and the offset stays 0. A lone right
    // button needs no change, since the left end is already in place.
    if (width >= total) {
        FScrollButtons = {};
        FScrollOffset = 0;
    } else if (!left && !right) {
        FScrollButtons = {rsbRight};
    } else if (left && !right) {
        FScrollOffset = width - total;  // the right end stays in place
    } else if (left && right) {
        // The right end has come into view. With a total of 500 and an offset of -150, a width of
        // 300 keeps both buttons, while 360 exceeds the remaining 350, so the right button goes
        // and the offset becomes -140.
        if (width >= total + FScrollOffset) {
            FScrollButtons = {rsbLeft};
            FScrollOffset = width - total;
        }
    }
}

void TdxRibbonGroupsDockControlViewInfo::Scroll(int delta, int width)
{
    const int total = GetGroupsWidth();
    FScrollOffset += delta;
    // Keeps the offset between width - total and 0 for groups wider than the view. With a total of
    // 500 and a width of 300, a delta of -250 from 0 stops at -200; 500 - 200 is not above 300, so
    // only the left button remains.
    if (FScrollOffset > 0)
        FScrollOffset = 0;
    else
        FScrollOffset = std::max(FScrollOffset, width - total);
    FScrollButtons = {};
    if (FScrollOffset < 0)
        FScrollButtons += rsbLeft;
    if (total + FScrollOffset > width)
        FScrollButtons += rsbRight;
    // The new buttons change the room left for the dock, so the tab is asked to set the bounds
    // again instead of only moving the groups.
    if (FDockControl != nullptr && FDockControl->GetTab() != nullptr)
        FDockControl->GetTab()->SetGroupsDockControlBounds();
}

void TdxRibbonGroupsDockControlViewInfo::ScrollStep(bool toRight, int width)
{
    // Scrolling towards the right end moves the groups left, hence the negative delta.
    Scroll(toRight ? -kScrollStep : kScrollStep, width);
}

// --- Groups dock control ----------------------------------------------------------------------------

template <> void ClassDescription<TdxRibbonGroupsDockControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonGroupsDockControl)

TdxRibbonGroupsDockControl::TdxRibbonGroupsDockControl(TdxRibbonTab* tab)
    : TdxCustomRibbonDockControl(nullptr), FTab(tab)
{
    // The base gets no owner, so component ownership will not free this control; whoever creates
    // it has to.
    AllowDocking = false;
    // During construction this call reaches this class's CreateViewInfo, even if a descendant
    // overrides it.
    FViewInfo = CreateViewInfo();
}

TdxRibbonGroupsDockControl::~TdxRibbonGroupsDockControl() = default;

std::unique_ptr<TdxRibbonGroupsDockControlViewInfo> TdxRibbonGroupsDockControl::CreateViewInfo()
{
    return std::make_unique<TdxRibbonGroupsDockControlViewInfo>(this);
}

TdxCustomRibbon* TdxRibbonGroupsDockControl::GetRibbon() const
{
    // Null when there is no tab or the tab has no ribbon; the callers below test for it and have
    // their own fallback.
    return FTab != nullptr ? FTab->GetRibbon() : nullptr;
}

TClass TdxRibbonGroupsDockControl::GetBarControlClass()
{
    TdxCustomRibbon* ribbon = GetRibbon();
    return ribbon != nullptr ? ribbon->GetGroupBarControlClass() : TdxCustomRibbonDockControl::GetBarControlClass();
}

TdxBarControl* TdxRibbonGroupsDockControl::CreateBarControl(TdxBar* bar)
{
    TdxCustomRibbon* ribbon = GetRibbon();
    return ribbon != nullptr ? ribbon->CreateGroupBarControl(bar) : TdxCustomRibbonDockControl::CreateBarControl(bar);
}

TdxBarPainter* TdxRibbonGroupsDockControl::GetPainter()
{
    TdxCustomRibbon* ribbon = GetRibbon();
    return ribbon != nullptr ? ribbon->GetGroupsPainter() : TdxCustomRibbonDockControl::GetPainter();
}

int TdxRibbonGroupsDockControl::GetScrollButtonWidth()
{
    TdxCustomRibbon* ribbon = GetRibbon();
    // Font heights are negative when they give the character height, hence the absolute value: -11
    // yields a button 13 pixels wide.
    return ribbon != nullptr ? std::abs(ribbon->GetFonts()->GetTabHeader()->GetHeight()) + 2 : 0;
}

void TdxRibbonGroupsDockControl::RecalculateGroups()
{
    // A call made during a running pass is dropped, which breaks the loop from setting bounds to
    // aligning rows and back here. The flag is also cleared on an exception, or the groups would
    // never be fitted through here again.
    if (FRecalculating || FTab == nullptr)
        return;
    FRecalculating = true;
    try {
        FTab->SetGroupsDockControlBounds();
    } catch (...) {
        FRecalculating = false;
        throw;
    }
    FRecalculating = false;
}

void TdxRibbonGroupsDockControl::AlignRows()
{
    // The rows are not laid out: the tab fits and places the groups.
    if (GetVisible())
        RecalculateGroups();
}

void TdxRibbonGroupsDockControl::SetBounds(Integer left, Integer top, Integer width, Integer height)
{
    TdxCustomRibbon* ribbon = GetRibbon();
    // Only this branch uses the rectangle passed in. Otherwise PlaceInTab takes the tab's bounds,
    // and the arguments serve merely as a trigger.
    if (ribbon == nullptr || ribbon->IsLocked() || FTab == nullptr) {
        TdxCustomRibbonDockControl::SetBounds(left, top, width, height);
        return;
    }
    // The resize below lays the site's rows out again, which would fit the groups once more.
    const bool outer = !FRecalculating;
    FRecalculating = true;
    try {
        PlaceInTab(ribbon);
    } catch (...) {
        if (outer)
            FRecalculating = false;
        throw;
    }
    // Only the call that raised the flag lowers it. When RecalculateGroups leads here, the flag
    // was already set and must stay so until that method finishes.
    if (outer)
        FRecalculating = false;
}

void TdxRibbonGroupsDockControl::PlaceInTab(TdxCustomRibbon* ribbon)
{
    const TRect r = FTab->GetGroupsDockControlBounds();
    // Calculated with the tab's full width, before any room is taken for scroll buttons, because
    // this step decides which buttons there are.
    FViewInfo->Calculate(r);
    const int w = GetScrollButtonWidth();
    int left = r.Left;
    const int top = r.Top;
    int width = r.Width();
    const int height = r.Height();
    const TdxRibbonScrollButtons buttons = FViewInfo->GetScrollButtons();
    // A button is measured from the site's edge, so the margin r.Left counts towards its width.
    // With r from 4 to 304 and w 15, a left button moves the dock to 15 and cuts the width from
    // 300 to 289; a right button then cuts it to 278.
    if (buttons.Contains(rsbLeft)) {
        left += w - r.Left;
        width -= w - r.Left;
    }
    if (buttons.Contains(rsbRight))
        width -= w - r.Left;
    TdxCustomRibbonDockControl::SetBounds(left, top, width, height);
    // Must follow SetBounds, because GetGroupsLeft reads the dock's new left edge.
    ArrangeGroups();
    // The site belongs to the ribbon, not to one tab, so only the active tab may set its scroll
    // buttons.
    if (TdxRibbonGroupsDockControlSite* site = ribbon->GetGroupsDockControlSite(); site != nullptr && FTab->GetActive()) {
        site->CalculateViewInfo(buttons.Contains(rsbLeft), buttons.Contains(rsbRight));
        site->InvalidateSite();
    }
    if (HandleAllocated())
        Invalidate();
}

void TdxRibbonGroupsDockControl::ArrangeGroups()
{
    const int gap = FViewInfo->GetGroupGap();
    const int left = FViewInfo->GetGroupsLeft();
    const std::vector<IdxRibbonGroupFitTarget*>& groups = FViewInfo->GetGroups();
    // Moves the group windows in one batch, so that they change place together. Windows without a
    // handle, or any window when there is no batch, are set directly.
    HDWP batch = BeginDeferWindowPos(int(groups.size()));
    try {
        int x = left;
        for (IdxRibbonGroupFitTarget* group : groups) {
            TControl* window = group->GetBarControl();
            const TRect r{x, 0, x + group->GetWidth(), group->GetHeight()};
            if (window != nullptr && window->GetBoundsRect() != r) {
                auto* winControl = dynamic_cast<TWinControl*>(window);
                if (winControl != nullptr && winControl->HandleAllocated() && batch != nullptr)
                    batch = DeferWindowPos(batch, winControl->Handle(), nullptr, r.Left, r.Top, r.Width(), r.Height(),
                                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
                else
                    window->SetBoundsRect(r);
            }
            // Advances past unmoved windows too, since the next position depends on every group
            // before it.
            x = r.Right + gap;
        }
    } catch (...) {
        if (batch != nullptr)
            EndDeferWindowPos(batch);
        throw;
    }
    if (batch != nullptr)
        EndDeferWindowPos(batch);
}

void TdxRibbonGroupsDockControl::MakeRectVisible(const TRect& r)
{
    const int clientWidth = GetClientWidth();
    if (r.Left >= 0 && r.Right <= clientWidth)
        return;
    // A rectangle too wide for the client area or cut off at the left is aligned to the left edge,
    // any other to the right edge. With a client width of 300, a rectangle from 280 to 340 gets
    // target 240 and scrolls by -40.
    const int target = r.Width() > clientWidth || r.Left < 0 ? 0 : clientWidth - r.Width();
    if (target == r.Left)
        return;
    TdxCustomRibbon* ribbon = GetRibbon();
    // Scroll needs the width of the whole groups area; the client width is already reduced by
    // visible scroll buttons and would give wrong limits.
    const int width = ribbon != nullptr ? ribbon->GetViewInfo()->GetGroupsSiteClient().Width()
                      : FTab != nullptr ? FTab->GetGroupsDockControlBounds().Width()
                                        : clientWidth;
    FViewInfo->Scroll(target - r.Left, width);
}

void TdxRibbonGroupsDockControl::Paint()
{
    TdxCustomRibbon* ribbon = GetRibbon();
    TdxRibbonPainter* painter = ribbon != nullptr ? ribbon->GetRibbonPainter() : nullptr;
    if (painter == nullptr)
        return;
    // The groups background of the window holding this dock (the ribbon's groups site, also while
    // a minimised ribbon lends it to its popup), shifted so that the dock shows the part behind it.
    TWinControl* host = GetParent();
    const TRect site = host != nullptr ? TRect{0, 0, host->GetClientWidth(), host->GetClientHeight()}
                                       : ribbon->GetViewInfo()->GetGroupsSiteBounds();
    TdxBarCanvasBinding canvas(GetCanvas()->GetHandle());
    const TPoint origin = canvas->GetWindowOrigin();
    // With the dock at x 15 and an origin of 0, logical x 15 lands on the dock's first column, so
    // the background continues that of the host. The old origin is put back after drawing.
    canvas->SetWindowOrigin({origin.X + GetLeft(), origin.Y + GetTop()});
    painter->DrawGroupsArea(canvas.Get(), {0, 0, site.Right - site.Left, site.Bottom - site.Top});
    canvas->SetWindowOrigin(origin);
}

void TdxRibbonGroupsDockControl::WndProc(TMessage& message)
{
    // A nonzero WParam means the control is becoming visible. AlignRows skips a hidden dock, so
    // its groups may be out of date and are fitted here, before the inherited handling.
    if (message.Msg == CM_VISIBLECHANGED && message.WParam != 0 && HandleAllocated()) {
        RecalculateGroups();
        RepaintAll();
    }
    TdxCustomRibbonDockControl::WndProc(message);
    // The active tab's groups are fitted while the form is read, when their items cannot be
    // measured yet; once the form shows them they are fitted again.
    if (message.Msg == CM_SHOWINGCHANGED && Showing()) {
        RecalculateGroups();
        RepaintAll();
    }
}
