// Reads a report template, writes it back and reads the written template again, which must give
// the same bytes once more; then builds the template and prints its first prepared pages on a
// bitmap, as a user who answers every question with its default.
#include "platform/classes/classes_errors.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/cups_printers.h"
#include "platform/forms/forms.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/message_box.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/verify.h"
#include "platform/user/display_backend.h"
#include "platform/user/window_api.h"
#include "report/report.h"
#include "report/report_engine.h"
#include "report/report_functions.h"
#include "report/report_page.h"
#include "report/report_prepared.h"
#include "report/report_printer.h"
#include "report/report_template.h"

#include <cstddef>
#include <cstdint>

namespace
{
// Pages built and printed at most for one input: enough to cross page breaks, headers and
// footers, few enough to keep an input fast.
constexpr Integer kMaxBuiltPages = 12;
constexpr Integer kMaxPrintedPages = 4;

// Answers the two functions that would ask the user, ahead of the standard library: INPUT gives
// its default, MESSAGEBOX the first button.
class NoUserFunctions : public TfrFunctionLibrary
{
public:
    NoUserFunctions()
    {
        FList.Add("INPUT");
        FList.Add("MESSAGEBOX");
    }
    AnsiString ClassName() const override { return "NoUserFunctions"; }

protected:
    void DoFunction(Integer index, const Variant&, const Variant& p2, const Variant&, Variant& val) override
    {
        val = index == 0 ? Variant(p2.AsString()) : Variant(IDOK);
    }
};

bool Initialize()
{
    InitializeGdi();
    HeadlessConfig config;
    config.ScreenWidth = 800;
    config.ScreenHeight = 600;
    InitializeWindowSystem(CreateHeadlessBackend(config));
    InitializeGraphics();
    InitializeControls();
    InitializeForms();
    // The print system is not asked: the printers are the PDF printer and the virtual one.
    SetCommandRunner([](const std::vector<std::string>&) { return CommandResult{}; });
    InitializeReportEngine();
    Engine().Libraries.insert(Engine().Libraries.begin(), std::make_unique<NoUserFunctions>());
    return true;
}

void BuildAndPrint(TfrReport& report)
{
    // Dialog pages wait for a user; the report pages are built without them.
    for (Integer i = report.Pages().Count() - 1; i >= 0; --i)
        if (report.Pages().Page(i).PageType == ptDialog)
            report.Pages().Delete(i);
    report.ShowProgress = false;
    report.OnProgress = [&report](Integer page) {
        if (page > kMaxBuiltPages)
            report.Terminated = true;
    };
    // A failed build shows its message once; the answer is queued so that it closes at once.
    QueueMessageBoxAnswer(mrOk);
    if (report.PrepareReport()) {
        TBitmap bitmap;
        bitmap.SetSize(397, 561);
        TfrEMFPages& pages = report.EMFPages();
        for (Integer page = 0; page < pages.Count() && page < kMaxPrintedPages; ++page) {
            pages.Draw(page, bitmap.GetCanvas(), TRect{0, 0, 397, 561});
        }
    }
    ClearMessageBoxAnswers();
    ClearShownMessageBoxes();
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialized = Initialize();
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
    std::string written;
    try {
        written = WriteTemplatePages(report);
        TfrReport again(nullptr);
        Engine().CurrentReport = &again;
        ReadTemplatePages(again, {reinterpret_cast<const std::uint8_t*>(written.data()), written.size()});
        Verify(WriteTemplatePages(again) == written);
    } catch (const EWriteError&) {
        // A text longer than a counted string holds cannot be written.
        written.clear();
    }
    if (!written.empty()) {
        try {
            BuildAndPrint(report);
        } catch (const Exception&) {
            // A build fails with the engine's own exceptions; it must not crash.
        }
    }
    Engine().ErrorFlag = false;
    Engine().ErrorText.clear();
    Engine().CurrentReport = nullptr;
    return 0;
}
