// Parses a form description, prints it and parses the print again, then loads it as the program
// loads its forms: a TForm description into a form, a TComponent one into a plain component. The
// editors, bars and extra bar items are started and their classes registered, so the objects a
// description names are created and their readers (legacy properties included) run.
#include "controls/bars/bars_startup.h"
#include "controls/editors/button_edit.h"
#include "controls/editors/editors_unit.h"
#include "controls/editors/specialised/blob_edit.h"
#include "controls/editors/specialised/calc_edit.h"
#include "controls/editors/specialised/check_box.h"
#include "controls/editors/specialised/color_combo_box.h"
#include "controls/editors/specialised/group_box.h"
#include "controls/editors/specialised/hyper_link_edit.h"
#include "controls/editors/specialised/image_edit.h"
#include "controls/editors/specialised/list_box.h"
#include "controls/editors/specialised/mru_edit.h"
#include "controls/editors/specialised/progress_bar.h"
#include "controls/editors/specialised/push_button.h"
#include "controls/editors/specialised/radio_group.h"
#include "controls/editors/specialised/rich_edit.h"
#include "controls/editors/specialised/specialised_editors_unit.h"
#include "controls/editors/text_edit.h"
#include "controls/foundation/container_popup.h"
#include "controls/foundation/control_unit_startup.h"
#include "controls/foundation/drawing_startup.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/ribbon/bar_extra_items_unit.h"
#include "imaging/imaging_startup.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/component.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_text.h"
#include "platform/classes/form_writer.h"
#include "platform/classes/identifiers.h"
#include "platform/forms/actions.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/forms_startup.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/verify.h"
#include "platform/user/display_backend.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {
// The libraries register their components' classes only in part: the specialised editors' own
// controls and the extra bar items are registered here, as a program whose forms hold them does.
void RegisterStreamedClasses()
{
    RegisterClasses({ClassOf<TComponent>(), ClassOf<TcxBlobEdit>(), ClassOf<TcxButton>(),
                     ClassOf<TcxCalcEdit>(), ClassOf<TcxCheckBox>(), ClassOf<TcxColorComboBox>(),
                     ClassOf<TcxGroupBox>(), ClassOf<TcxHyperLinkEdit>(), ClassOf<TcxImage>(),
                     ClassOf<TcxListBox>(), ClassOf<TcxMRUEdit>(), ClassOf<TcxProgressBar>(),
                     ClassOf<TcxRadioGroup>(), ClassOf<TcxRichEdit>()});
    for (const auto& registration : ExtraBarItemRegistrations())
        RegisterClass(registration.first);
}

// The editor units hold window-backed objects (the format controller's window): they are shut
// down before the process's static objects go, as the program does on exit.
void ShutDown()
{
    FinalizeExtraBarItemsUnit();
    FinalizeSpecialisedEditors();
    FinalizeButtonEditUnit();
    FinalizeTextEditUnit();
    FinalizeEditorsUnit();
    FinalizeContainerUnit();
}

// The root the description asks for: a form for a form, else a plain component (whose class the
// reader checks against the description).
std::unique_ptr<TComponent> MakeRoot(const FormObject& tree)
{
    if (SameIdentifier(tree.ClassName, "TForm"))
        return std::make_unique<TForm>(nullptr);
    return std::make_unique<TComponent>(nullptr);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialized =
        (InitializeGdi(), InitializeWindowSystem(CreateHeadlessBackend()), InitializeGraphics(),
         InitializeControls(), InitializeForms(), InitializeStandardControls(), InitializeActions(),
         InitializeFoundationDrawing(), InitializeControlUnit(), InitializeLookAndFeelUnit(),
         InitializeImaging(), InitializeBarsUnit(), InitializeContainerUnit(), InitializeEditorsUnit(),
         InitializeTextEditUnit(), InitializeButtonEditUnit(), InitializeSpecialisedEditors(),
         InitializeExtraBarItemsUnit(), RegisterStreamedClasses(), std::atexit(ShutDown), true);
    (void)initialized;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const FormObject tree = ParseFormDescription(text);
        const AnsiString printed = FormatFormDescription(tree);
        Verify(FormatFormDescription(ParseFormDescription(printed)) == printed);
        const std::unique_ptr<TComponent> root = MakeRoot(tree);
        ReadComponentText(root.get(), text);
        WriteComponentText(root.get());
    } catch (const Exception&) {
        // Rejecting bad text with our own exception is the expected outcome.
    }
    return 0;
}
