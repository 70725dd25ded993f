#pragma once

// The units the card window is made of, started on a window system already up and stopped in
// the reverse order: shared by the card window's tests and its benchmark.

#include "app/app_resources.h"
#include "controls/bars/bars_startup.h"
#include "controls/editors/editors_unit.h"
#include "controls/editors/specialised/specialised_editors_unit.h"
#include "controls/foundation/container_popup.h"
#include "controls/foundation/control_unit_startup.h"
#include "controls/foundation/drawing_startup.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/pagecontrol/page_control.h"
#include "controls/pagecontrol/painters/painters_registration.h"
#include "controls/ribbon/bar_skin.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_form.h"
#include "controls/ribbon/ribbon_skin.h"
#include "controls/ribbon/ribbon_status_bar.h"
#include "controls/ribbon/status_bar.h"
#include "imaging/imaging_startup.h"
#include "platform/forms/dialogs_startup.h"
#include "platform/forms/menus.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/forms/std_more_controls.h"

inline void StartCardWindowUnits()
{
    InitializeFoundationDrawing();
    InitializeControlUnit();
    InitializeLookAndFeelUnit();
    InitializeStandardControls();
    InitializeImaging();
    InitializeBarsUnit();
    InitializeRibbonUnit();
    if (BarSkinManager()->Count() == 0)
        RegisterRibbonSkins();
    InitializeRibbonFormUnit();
    InitializeStatusBarUnit();
    InitializeRibbonStatusBarUnit();
    InitializeMenus();
    RegisterDialogClasses();
    RegisterMoreStandardClasses();
    InitializeContainerUnit();
    InitializeEditorsUnit();
    InitializeSpecialisedEditors();
    RegisterPageControlClasses();
    RegisterTabPainters();
    RegisterAppResources();
}

inline void StopCardWindowUnits()
{
    UnregisterTabPainters();
    UnregisterPageControlClasses();
    FinalizeSpecialisedEditors();
    FinalizeEditorsUnit();
    FinalizeContainerUnit();
    UnregisterMoreStandardClasses();
    UnregisterDialogClasses();
    FinalizeRibbonStatusBarUnit();
    FinalizeStatusBarUnit();
    FinalizeRibbonFormUnit();
    FinalizeRibbonUnit();
    FinalizeBarSkinManager();
    FinalizeBarsUnit();
    FinalizeImaging();
    FinalizeStandardControls();
    FinalizeLookAndFeelUnit();
    FinalizeControlUnit();
    FinalizeFoundationDrawing();
}
