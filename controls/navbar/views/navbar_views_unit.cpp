/*
 * Holds one table that ties each view's ID to its name and painter class, and walks it to register
 * the views with the factory at start-up and to unregister them at the end.
 */
#include "controls/navbar/views/navbar_views_unit.h"

#include "controls/navbar/navbar_views.h"
#include "controls/navbar/views/navbar_base_views.h"
#include "controls/navbar/views/navbar_explorer_bar.h"
#include "controls/navbar/views/navbar_office11.h"
#include "controls/navbar/views/navbar_navigation_pane.h"
#include "controls/navbar/views/navbar_office_views.h"
#include "controls/navbar/views/navbar_palettes.h"
#include "controls/navbar/views/navbar_tool_box_view.h"
#include "controls/navbar/views/navbar_xp_views.h"

void RegisterEmbeddedResources_controls_navbar_views();

namespace
{

struct TViewEntry
{
    Integer ID;
    const char* Name;
    TClass Painter;
};

// Removal goes by ID alone, so each ID must be unique. The painter class is what sets a view
// apart; it creates the view's own layout objects.
const TViewEntry kViews[] = {
    {0, "BaseView", ClassOf<TdxNavBarBasePainter>()},
    {1, "FlatView", ClassOf<TdxNavBarFlatPainter>()},
    {2, "Office1View", ClassOf<TdxNavBarOffice1Painter>()},
    {3, "Office2View", ClassOf<TdxNavBarOffice2Painter>()},
    {4, "Office3View", ClassOf<TdxNavBarOffice3Painter>()},
    {5, "VSToolBoxView", ClassOf<TdxNavBarVSToolBoxPainter>()},
    {6, "XP1View", ClassOf<TdxNavBarXP1Painter>()},
    {7, "XP2View", ClassOf<TdxNavBarXP2Painter>()},
    {8, "ExplorerBarView", ClassOf<TdxNavBarExplorerBarPainter>()},
    {9, "UltraFlatExplorerView", ClassOf<TdxNavBarUltraFlatExplorerBarPainter>()},
    {10, "AdvExplorerBarView", ClassOf<TdxNavBarAdvExplorerBarPainter>()},
    {11, "XPExplorerBarView", ClassOf<TdxNavBarXPExplorerBarPainter>()},
    {12, "Office11TaskPaneView", ClassOf<TdxNavBarOffice11Painter>()},
    {13, "Office11NavigatorPaneView", ClassOf<TdxNavBarOffice11NavPanePainter>()},
};

}  // namespace

void InitializeNavBarViewsUnit()
{
    // The resources and the shell style are set up before the first view is registered, so they
    // are in place once the factory can hand out a painter.
    RegisterEmbeddedResources_controls_navbar_views();
    BindShellStyle();
    for (const TViewEntry& view : kViews)
        TdxNavBarViewsFactory::Instance()->Register(view.ID, view.Name, view.Painter);
}

void FinalizeNavBarViewsUnit()
{
    // The reverse of the start: the views leave the factory before the shell style, which the XP
    // explorer bar draws with, is unbound.
    for (const TViewEntry& view : kViews)
        TdxNavBarViewsFactory::Instance()->Unregister(view.ID);
    UnbindShellStyle();
}
