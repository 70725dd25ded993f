// Reads a form description holding a ribbon (tabs, groups naming their toolbars, the quick-access
// toolbar, fonts) into a form, then writes the form back.
#include "form_round_trip.h"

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

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialized =
        (InitializeGdi(), InitializeWindowSystem(CreateHeadlessBackend()), InitializeGraphics(), InitializeControls(),
         InitializeForms(), InitializeStandardControls(), InitializeActions(), InitializeFoundationDrawing(),
         InitializeControlUnit(), InitializeLookAndFeelUnit(), InitializeImaging(), InitializeBarsUnit(),
         RegisterRibbonSkins(), InitializeRibbonUnit(), true);
    (void)initialized;
    ReadAndWriteBackForm(data, size);
    return 0;
}
