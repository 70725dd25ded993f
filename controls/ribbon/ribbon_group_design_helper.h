#pragma once

#include "controls/bars/bar_design_controller.h"

// What a ribbon group's window offers of the customizing actions: a toolbar's, less only the
// paint style and the recently-used flag (a group lays its items out by their view levels).
class TdxRibbonGroupBarControlDesignHelper : public TdxBarControlDesignHelper
{
    DECLARE_CLASS(TdxRibbonGroupBarControlDesignHelper, TdxBarControlDesignHelper)

public:
    TdxBarCustomizingActions GetForbiddenActions() override { return 0x0820; }
};

// Registered for the group windows with the bar design controller by the ribbon unit.
void RegisterRibbonGroupDesignHelper();
void UnregisterRibbonGroupDesignHelper();
