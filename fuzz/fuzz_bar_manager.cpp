// Reads a form description holding a bar manager into a form (the manager's Loaded runs: links
// resolve, pending bar values and category visibilities apply), then writes the form back. The
// extra item kinds are registered too, so their own stored lists ("ImageIndexes") are read.
#include "form_round_trip.h"

#include "controls/bars/bars_startup.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/ribbon/bar_extra_items_unit.h"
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
         InitializeForms(), InitializeStandardControls(), InitializeActions(), InitializeLookAndFeelUnit(),
         InitializeBarsUnit(), InitializeExtraBarItemsUnit(), true);
    (void)initialized;
    ReadAndWriteBackForm(data, size);
    return 0;
}
