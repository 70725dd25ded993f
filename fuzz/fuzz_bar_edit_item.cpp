// Reads a form description holding a bar manager with editor-hosting items (their editor kind,
// settings and stored values of every type) into a form, then writes the form back.
#include "form_round_trip.h"

#include "controls/bars/bars_startup.h"
#include "controls/editors/button_edit.h"
#include "controls/editors/editors_unit.h"
#include "controls/editors/specialised/specialised_editors_unit.h"
#include "controls/editors/text_edit.h"
#include "controls/foundation/container_popup.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/ribbon/bar_edit_item.h"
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
#include <cstdlib>

namespace
{
// The editor units hold window-backed objects (the format controller's window): they are shut
// down before the process's static objects go, as the program does on exit.
void ShutDownEditors()
{
    FinalizeExtraBarItemsUnit();
    FinalizeSpecialisedEditors();
    FinalizeButtonEditUnit();
    FinalizeTextEditUnit();
    FinalizeEditorsUnit();
    FinalizeContainerUnit();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialized =
        (InitializeGdi(), InitializeWindowSystem(CreateHeadlessBackend()), InitializeGraphics(), InitializeControls(),
         InitializeForms(), InitializeStandardControls(), InitializeActions(), InitializeLookAndFeelUnit(),
         InitializeBarsUnit(), InitializeContainerUnit(), InitializeEditorsUnit(), InitializeTextEditUnit(),
         InitializeButtonEditUnit(), InitializeSpecialisedEditors(), InitializeExtraBarItemsUnit(),
         std::atexit(ShutDownEditors), true);
    (void)initialized;
    ReadAndWriteBackForm(data, size);
    return 0;
}
