// Shared by the ribbon fuzz targets: the start-up of every unit a ribbon form needs, once.
#pragma once

#include "controls/bars/bars_startup.h"
#include "controls/foundation/control_unit_startup.h"
#include "controls/foundation/drawing_startup.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_skin.h"
#include "imaging/imaging_startup.h"
#include "platform/forms/actions.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/forms_startup.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/user/display_backend.h"

// Runs the unit initializers in one fixed sequence, from drawing and a headless window system up
// through forms and bars to the ribbon, so a target can call it for each input and pay only the
// first time.
inline void InitializeRibbonFuzzing()
{
    // The commas run the calls strictly left to right, and the closing true supplies the value
    // whatever the calls return.
    static const bool initialized =
        (InitializeGdi(), InitializeWindowSystem(CreateHeadlessBackend()), InitializeGraphics(), InitializeControls(),
         InitializeForms(), InitializeStandardControls(), InitializeActions(), InitializeFoundationDrawing(),
         InitializeControlUnit(), InitializeLookAndFeelUnit(), InitializeImaging(), InitializeBarsUnit(),
         RegisterRibbonSkins(), InitializeRibbonUnit(), true);
    (void)initialized;
}
