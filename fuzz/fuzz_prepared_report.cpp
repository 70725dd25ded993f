// Reads a prepared-report file, reads the objects of every page and writes the file back.
#include "platform/forms/forms_graphics_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/exceptions.h"
#include "report/report.h"
#include "report/report_engine.h"
#include "report/report_prepared.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialized = (InitializeGdi(), InitializeGraphics(), InitializeReportEngine(), true);
    (void)initialized;
    TfrReport report(nullptr);
    Engine().CurrentReport = &report;
    try {
        TfrEMFPages& pages = report.EMFPages();
        pages.LoadFromBytes({data, size});
        for (Integer page = 0; page < pages.Count(); ++page)
            pages.LoadPageObjects(page);
        pages.SaveToBytes("");
    } catch (const Exception&) {
        // Refusing a damaged file with our own exception is the expected outcome.
    }
    Engine().ErrorFlag = false;
    Engine().ErrorText.clear();
    Engine().CurrentReport = nullptr;
    return 0;
}
