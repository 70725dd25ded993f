/*
 * Finds the ribbon that holds a dock site or toolbar by climbing the parent windows and then
 * confirming the relation from the ribbon's side. Lying inside a ribbon is not enough: one of its
 * tabs must name the dock site, or its quick-access toolbar must name the bar. Null arguments and
 * undocked bars give nullptr.
 */
#include "controls/ribbon/ribbon_bar_placement.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_dock_control.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_quick_access.h"
#include "controls/ribbon/ribbon_tabs.h"

namespace
{
// The ribbon among the control and the windows that contain it.
TdxCustomRibbon* RibbonAbove(TControl* control)
{
    for (TControl* c = control; c != nullptr; c = c->GetParent())
        if (auto* ribbon = dynamic_cast<TdxCustomRibbon*>(c))
            return ribbon;
    return nullptr;
}
} // namespace

TdxCustomRibbon* RibbonOfGroupsDock(TdxDockControl* dock)
{
    // The climb starts with the control itself and stops at the nearest ribbon.
    TdxCustomRibbon* ribbon = RibbonAbove(dock);
    if (ribbon == nullptr || ribbon->GetTabs() == nullptr)
        return nullptr;
    for (int i = 0; i < ribbon->GetTabs()->Count(); ++i)
        if (ribbon->GetTabs()->Items(i)->GetGroupsDockControl() == dock)
            return ribbon;
    return nullptr;
}

TdxCustomRibbon* RibbonOfGroupToolbar(TdxBar* bar)
{
    return bar != nullptr && bar->GetDockControl() != nullptr ? RibbonOfGroupsDock(bar->GetDockControl()) : nullptr;
}

TdxCustomRibbon* RibbonOfQuickAccessToolbar(TdxBar* bar)
{
    TdxCustomRibbon* ribbon = bar != nullptr ? RibbonAbove(bar->GetDockControl()) : nullptr;
    TdxRibbonQuickAccessToolbar* qat = ribbon != nullptr ? ribbon->GetQuickAccessToolbar() : nullptr;
    return qat != nullptr && qat->GetToolbar() == bar ? ribbon : nullptr;
}
