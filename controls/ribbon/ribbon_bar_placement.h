#pragma once

class TdxBar;
class TdxCustomRibbon;
class TdxDockControl;

// Where a toolbar of the bar manager lies in a ribbon. Each answers nil for a toolbar or dock
// site that no ribbon holds that way.
// The ribbon whose tab keeps dock as its groups dock site.
TdxCustomRibbon* RibbonOfGroupsDock(TdxDockControl* dock);
// The ribbon whose tab shows bar as a group (bar docked in a tab's groups dock site).
TdxCustomRibbon* RibbonOfGroupToolbar(TdxBar* bar);
// The ribbon whose quick-access toolbar bar is.
TdxCustomRibbon* RibbonOfQuickAccessToolbar(TdxBar* bar);
