#include "controls/navbar/views/navbar_views_unit.h"

#include "controls/navbar/navbar_views.h"
#include "controls/navbar/views/navbar_explorer_bar.h"
#include "controls/navbar/views/navbar_office11.h"
#include "controls/navbar/views/navbar_palettes.h"

void RegisterEmbeddedResources_controls_navbar_views();

namespace
{

struct TViewEntry
{
    Integer ID;
    const char* Name;
    TClass Painter;
};

const TViewEntry kViews[] = {
    {8, "ExplorerBarView", ClassOf<TdxNavBarExplorerBarPainter>()},
    {9, "UltraFlatExplorerView", ClassOf<TdxNavBarUltraFlatExplorerBarPainter>()},
    {10, "AdvExplorerBarView", ClassOf<TdxNavBarAdvExplorerBarPainter>()},
    {12, "Office11TaskPaneView", ClassOf<TdxNavBarOffice11Painter>()},
};

}  // namespace

void InitializeNavBarViewsUnit()
{
    RegisterEmbeddedResources_controls_navbar_views();
    BindShellStyle();
    for (const TViewEntry& view : kViews)
        TdxNavBarViewsFactory::Instance()->Register(view.ID, view.Name, view.Painter);
}

void FinalizeNavBarViewsUnit()
{
    for (const TViewEntry& view : kViews)
        TdxNavBarViewsFactory::Instance()->Unregister(view.ID);
    UnbindShellStyle();
}
