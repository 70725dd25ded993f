// Opens the report preview's window where any settings store text puts it: a stored place from a
// damaged file must leave the whole window on the work area, and it must paint there.
#include "stored_input.h"

#include "platform/forms/custom_form.h"
#include "platform/forms/screen.h"
#include "platform/rtl/verify.h"
#include "report/report_preview_position.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InitializeHeadlessForms();
    if (size > 64 * 1024 || !UseSettingsText(std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    {
        TForm form(nullptr); // its place is kept under "Form\\TForm"
        form.SetBounds(50, 40, 400, 300);
        try {
            RestoreFormPosition(form);
            form.SetWindowState(wsNormal);
            const TRect area = Screen()->WorkAreaRect();
            const TRect bounds = form.GetBoundsRect();
            Verify(bounds.Left >= area.Left && bounds.Top >= area.Top && bounds.Right <= area.Right &&
                   bounds.Bottom <= area.Bottom);
            PaintWhatWasRead(form);
        } catch (const Exception&) {
        }
    }
    DropSettingsText();
    return 0;
}
