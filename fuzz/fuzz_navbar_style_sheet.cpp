// Feeds any text to the navigation bar's shell style-sheet reading: it may end with the
// conversion error of a bad colour, and must never read past the text.

#include "controls/navbar/views/navbar_style_sheet.h"
#include "platform/forms/graphics_objects.h"
#include "platform/rtl/exceptions.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TFont caption, hotCaption, link, hotLink;
    TdxShellStyleFonts fonts{&caption, &hotCaption, &link, &hotLink, clNone};
    try {
        ApplyShellStyleSheet(text, fonts);
    } catch (const EConvertError&) {
    }
    return 0;
}
