/*
 * Ties the ribbon's bar window classes to the helper classes that decide what can be customized or
 * added in them, by entering each pair in the bar design controller. Registration and removal come
 * as matching functions: one couple covers the group and quick-access windows, the other the
 * status bar toolbar, so either can start and stop without the other. Removal passes the same two
 * classes as registration and does nothing once the controller is gone.
 */
#include "controls/ribbon/ribbon_design_helpers.h"

#include "controls/ribbon/ribbon_bar_controls.h"
#include "controls/ribbon/ribbon_group_button_control.h"
#include "controls/ribbon/ribbon_quick_access_bar.h"
#include "controls/ribbon/ribbon_status_bar_toolbar.h"

template <> void ClassDescription<TdxRibbonGroupBarControlDesignHelper>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonGroupBarControlDesignHelper)
template <> void ClassDescription<TdxRibbonQuickAccessBarControlDesignHelper>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonQuickAccessBarControlDesignHelper)
template <> void ClassDescription<TdxRibbonStatusBarBarControlDesignHelper>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonStatusBarBarControlDesignHelper)

void TdxRibbonQuickAccessBarControlDesignHelper::GetItemEditorClasses(std::vector<TClass>& list)
{
    // The inherited editors go in first and the group button's editor is appended, so the
    // quick-access toolbar keeps what a plain toolbar offers and gains one entry at the end.
    TdxBarControlDesignHelper::GetItemEditorClasses(list);
    list.push_back(ClassOf<TdxAddGroupButtonEditor>());
}

namespace
{
void RibbonDesignHelperRegister(TClass windowClass, TClass helperClass)
{
    GetBarDesignController()->RegisterDesignHelper(windowClass, helperClass);
}

// The controller may have gone already when the bars stopped first.
void RibbonDesignHelperUnregister(TClass windowClass, TClass helperClass)
{
    if (HasBarDesignController())
        GetBarDesignController()->UnregisterDesignHelper(windowClass, helperClass);
}
}  // namespace

void RegisterRibbonDesignHelpers()
{
    RibbonDesignHelperRegister(ClassOf<TdxRibbonGroupBarControl>(), ClassOf<TdxRibbonGroupBarControlDesignHelper>());
    RibbonDesignHelperRegister(ClassOf<TdxRibbonQuickAccessBarControl>(),
                               ClassOf<TdxRibbonQuickAccessBarControlDesignHelper>());
}

void UnregisterRibbonDesignHelpers()
{
    // These pairs mirror RegisterRibbonDesignHelpers line for line; a pair added there needs its
    // counterpart here, or it stays registered after the ribbon unit has stopped.
    RibbonDesignHelperUnregister(ClassOf<TdxRibbonGroupBarControl>(), ClassOf<TdxRibbonGroupBarControlDesignHelper>());
    RibbonDesignHelperUnregister(ClassOf<TdxRibbonQuickAccessBarControl>(),
                                 ClassOf<TdxRibbonQuickAccessBarControlDesignHelper>());
}

void RegisterRibbonStatusBarDesignHelper()
{
    RibbonDesignHelperRegister(ClassOf<TdxRibbonStatusBarBarControl>(),
                               ClassOf<TdxRibbonStatusBarBarControlDesignHelper>());
}

void UnregisterRibbonStatusBarDesignHelper()
{
    RibbonDesignHelperUnregister(ClassOf<TdxRibbonStatusBarBarControl>(),
                                 ClassOf<TdxRibbonStatusBarBarControlDesignHelper>());
}
