// Reads a form description holding status bars (panels of every style, a toolbar panel resolved
// against the form's bar manager when the bars load) into a form, then writes the form back.
#include "controls/bars/bars_startup.h"
#include "controls/foundation/control_unit_startup.h"
#include "controls/foundation/drawing_startup.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/ribbon/ribbon_status_bar.h"
#include "controls/ribbon/status_bar.h"
#include "imaging/imaging_startup.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/actions.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/forms_startup.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/display_backend.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialized =
        (InitializeGdi(), InitializeWindowSystem(CreateHeadlessBackend()), InitializeGraphics(), InitializeControls(),
         InitializeForms(), InitializeStandardControls(), InitializeActions(), InitializeFoundationDrawing(),
         InitializeControlUnit(), InitializeLookAndFeelUnit(), InitializeImaging(), InitializeBarsUnit(),
         InitializeStatusBarUnit(), InitializeRibbonStatusBarUnit(), true);
    (void)initialized;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto* form = new TForm(nullptr);
    try {
        ReadComponentText(form, text);
        WriteComponentText(form);
    } catch (const Exception&) {
        // Rejecting bad text with the reader's own exception is the expected outcome.
    }
    delete form;
    return 0;
}
