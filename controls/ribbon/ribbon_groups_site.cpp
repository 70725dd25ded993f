/*
 * Hosts the active tab's groups below the tab row and keeps the scroll button rectangles for them.
 * CalculateViewInfo gathers the client rectangle, the shown state and the tab height, and
 * Calculate turns them into two strips that stay stored until the next call. Painting goes to the
 * ribbon's painter. Mouse presses, moves and releases run the inherited handler first, then pass
 * through ToRibbon to the ribbon's controller, so the site keeps no mouse state of its own here.
 */
#include "controls/ribbon/ribbon_groups_site.h"

#include "controls/bars/bar_canvas.h"
#include "controls/bars/bar_dock_control.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_controller.h"
#include "controls/ribbon/ribbon_painter.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "controls/ribbon/ribbon_view_info.h"

// ---- Scroll buttons of the site ----------------------------------------------------------------------

void TdxRibbonGroupsDockControlSiteViewInfo::Calculate(const TRect& client, bool groupsShown, bool canScrollLeft,
                                                       bool canScrollRight, int buttonWidth)
{
    // Both rectangles are emptied first, so a side that can no longer scroll does not keep the
    // strip of an earlier call.
    FLeftButton = {};
    FRightButton = {};
    FCanScrollLeft = groupsShown && canScrollLeft;
    FCanScrollRight = groupsShown && canScrollRight;
    if (FCanScrollLeft)
        FLeftButton = {client.Left, client.Top, client.Left + buttonWidth, client.Bottom};
    // With a client from 0 to 400 and a button width of 13, the left strip spans 0 to 13 and the
    // right one 387 to 400.
    if (FCanScrollRight)
        FRightButton = {client.Right - buttonWidth, client.Top, client.Right, client.Bottom};
}

// ---- The site window -----------------------------------------------------------------------------------

template <>
void ClassDescription<TdxRibbonGroupsDockControlSite>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TdxRibbonGroupsDockControlSite)

TdxRibbonGroupsDockControlSite::TdxRibbonGroupsDockControlSite(TdxCustomRibbon* ribbon)
    : TcxControl(ribbon), FRibbon(ribbon)
{
    SetDoubleBuffered(true);
    SetTabStop(false);
    SetParent(ribbon);
}

TdxRibbonGroupsDockControlSite::~TdxRibbonGroupsDockControlSite() = default;

// The groups dock control is placed by its tab.
void TdxRibbonGroupsDockControlSite::AlignControls(TControl*, TRect&) {}

void TdxRibbonGroupsDockControlSite::CreateParams(TCreateParams& params)
{
    TcxControl::CreateParams(params);
    // With these class styles set, Windows would invalidate the whole client area at every change
    // of width or height.
    params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

TWinControl* TdxRibbonGroupsDockControlSite::GetActiveDockControl() const
{
    TdxRibbonTab* tab = FRibbon->GetActiveTab();
    return tab != nullptr ? tab->GetGroupsDockControl() : nullptr;
}

void TdxRibbonGroupsDockControlSite::CalculateViewInfo(bool canScrollLeft, bool canScrollRight)
{
    TdxRibbonViewInfo* viewInfo = FRibbon->GetViewInfo();
    // The division drops the remainder: a tab row 25 high gives 25 / 2 + 1 = 13.
    FViewInfo.Calculate(GetClientRect(), viewInfo->AreGroupsShown() && FRibbon->GetActiveTab() != nullptr,
                        canScrollLeft, canScrollRight, viewInfo->GetTabsHeight() / 2 + 1);
}

void TdxRibbonGroupsDockControlSite::InvalidateSite()
{
    if (HandleAllocated())
        Invalidate();
}

void TdxRibbonGroupsDockControlSite::Paint()
{
    // The binding must stay in scope until the painter has finished with the bar canvas.
    TdxBarCanvasBinding binding(GetCxCanvas()->GetHandle());
    FRibbon->GetRibbonPainter()->DrawGroupsSite(GetBarCanvas());
}

TPoint TdxRibbonGroupsDockControlSite::ToRibbon(int x, int y) const
{
    // The offset is relative to the site's parent, so the result is in ribbon coordinates while
    // the ribbon is that parent. A site at (0, 24) turns (10, 5) into (10, 29).
    return {x + GetLeft(), y + GetTop()};
}

void TdxRibbonGroupsDockControlSite::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxControl::MouseDown(button, shift, x, y);
    const TPoint p = ToRibbon(x, y);
    FRibbon->GetController()->MouseDown(button, shift, p.X, p.Y);
}

void TdxRibbonGroupsDockControlSite::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TcxControl::MouseMove(shift, x, y);
    const TPoint p = ToRibbon(x, y);
    FRibbon->GetController()->MouseMove(shift, p.X, p.Y);
}

void TdxRibbonGroupsDockControlSite::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxControl::MouseUp(button, shift, x, y);
    const TPoint p = ToRibbon(x, y);
    FRibbon->GetController()->MouseUp(button, shift, p.X, p.Y);
}

void TdxRibbonGroupsDockControlSite::MouseLeave(TControl* control)
{
    TcxControl::MouseLeave(control);
    FRibbon->GetController()->MouseLeave();
}

void TdxRibbonGroupsDockControlSite::CancelMouseOperations()
{
    TcxControl::CancelMouseOperations();
    FRibbon->GetController()->CancelMode();
}

bool TdxRibbonGroupsDockControlSite::DoMouseWheelDown(TShiftState shift, TPoint mousePos)
{
    // The controller gets the wheel only when the inherited handler returns false; the position is
    // passed on unconverted.
    return TcxControl::DoMouseWheelDown(shift, mousePos) || FRibbon->GetController()->MouseWheelDown(shift, mousePos);
}

bool TdxRibbonGroupsDockControlSite::DoMouseWheelUp(TShiftState shift, TPoint mousePos)
{
    return TcxControl::DoMouseWheelUp(shift, mousePos) || FRibbon->GetController()->MouseWheelUp(shift, mousePos);
}
