// Parses a form description, prints it and parses the print again, then loads it into plain
// components (collections and names included) when its root is a TComponent.
#include "platform/classes/class_registry.h"
#include "platform/classes/component.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_text.h"
#include "platform/classes/form_writer.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/verify.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (GetClass("TComponent") == nullptr)
        RegisterClass(ClassOf<TComponent>());
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const FormObject tree = ParseFormDescription(text);
        const AnsiString printed = FormatFormDescription(tree);
        Verify(FormatFormDescription(ParseFormDescription(printed)) == printed);
        TComponent root(nullptr);
        ReadComponentText(&root, text);
        WriteComponentText(&root);
    } catch (const Exception&) {
        // Rejecting bad text with our own exception is the expected outcome.
    }
    return 0;
}
