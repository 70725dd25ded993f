/*
 * Ties the ribbon group window class to its design helper through the shared bar design
 * controller; the register and unregister calls must name the same two classes.
 */
#include "controls/ribbon/ribbon_group_design_helper.h"

#include "controls/ribbon/ribbon_bar_controls.h"

template <> void ClassDescription<TdxRibbonGroupBarControlDesignHelper>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonGroupBarControlDesignHelper)

void RegisterRibbonGroupDesignHelper()
{
    GetBarDesignController()->RegisterDesignHelper(ClassOf<TdxRibbonGroupBarControl>(),
                                                   ClassOf<TdxRibbonGroupBarControlDesignHelper>());
}

void UnregisterRibbonGroupDesignHelper()
{
    // With no controller there is nothing to unregister from.
    if (HasBarDesignController())
        GetBarDesignController()->UnregisterDesignHelper(ClassOf<TdxRibbonGroupBarControl>(),
                                                         ClassOf<TdxRibbonGroupBarControlDesignHelper>());
}
