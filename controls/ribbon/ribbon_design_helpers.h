#pragma once

#include "controls/bars/bar_design_controller.h"

// What the ribbon's bar windows offer of the customizing actions (the link context menu while
// customizing) and of the adding commands in design mode. Used through the class instance only.

// A ribbon group's window: a toolbar's actions and, since a group lays its items out by their
// view levels, button groups and positions too; neither paint styles nor the recently-used flag.
class TdxRibbonGroupBarControlDesignHelper : public TdxBarControlDesignHelper
{
    DECLARE_CLASS(TdxRibbonGroupBarControlDesignHelper, TdxBarControlDesignHelper)

public:
    TdxBarCustomizingActions GetForbiddenActions() override { return 0x0820; }
};

// The quick-access toolbar's window: a toolbar's actions less "Begin a group" (its links draw no
// separators), and, only here, the group button's adding command.
class TdxRibbonQuickAccessBarControlDesignHelper : public TdxBarControlDesignHelper
{
    DECLARE_CLASS(TdxRibbonQuickAccessBarControlDesignHelper, TdxBarControlDesignHelper)

public:
    void GetItemEditorClasses(std::vector<TClass>& list) override;
    TdxBarCustomizingActions GetForbiddenActions() override
    {
        return TdxBarControlDesignHelper::GetForbiddenActions() | kCustomizingActionBeginGroup;
    }
};

// A status bar's toolbar window: the base set less view levels and button groups, which its
// links offer.
class TdxRibbonStatusBarBarControlDesignHelper : public TCustomdxBarControlDesignHelper
{
    DECLARE_CLASS(TdxRibbonStatusBarBarControlDesignHelper, TCustomdxBarControlDesignHelper)

public:
    TdxBarCustomizingActions GetForbiddenActions() override
    {
        return TCustomdxBarControlDesignHelper::GetForbiddenActions() &
               ~(kCustomizingActionViewLevels | kCustomizingActionButtonGroup);
    }
};

// The group and quick-access helpers, registered for their windows by the ribbon unit.
void RegisterRibbonDesignHelpers();
void UnregisterRibbonDesignHelpers();
// The status bar toolbar's helper, registered by the status bar toolbar unit.
void RegisterRibbonStatusBarDesignHelper();
void UnregisterRibbonStatusBarDesignHelper();
