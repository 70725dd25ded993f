// Reads a report template, writes it back and reads the written template again, which must give
// the same bytes once more.
#include "platform/classes/classes_errors.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/verify.h"
#include "report/report.h"
#include "report/report_engine.h"
#include "report/report_template.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialized = (InitializeGdi(), InitializeGraphics(), InitializeReportEngine(), true);
    (void)initialized;
    TfrReport report(nullptr);
    Engine().CurrentReport = &report;
    Engine().ErrorFlag = false;
    Engine().ErrorText.clear();
    try {
        ReadTemplatePages(report, {data, size});
    } catch (const Exception&) {
        // Refusing a damaged template with our own exception is the expected outcome.
    }
    Engine().ErrorFlag = false;
    Engine().ErrorText.clear();
    try {
        const std::string written = WriteTemplatePages(report);
        TfrReport again(nullptr);
        Engine().CurrentReport = &again;
        ReadTemplatePages(again, {reinterpret_cast<const std::uint8_t*>(written.data()), written.size()});
        Verify(WriteTemplatePages(again) == written);
    } catch (const EWriteError&) {
        // A text longer than a counted string holds cannot be written.
    }
    Engine().CurrentReport = nullptr;
    return 0;
}
