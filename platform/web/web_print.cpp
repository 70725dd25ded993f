#include "platform/web/web_browser.h"

#include "platform/forms/print_dialogs.h"
#include "platform/forms/printer.h"
#include "platform/gdi/device_caps.h"
#include "platform/web/html_view.h"

#include <algorithm>

namespace {
constexpr int kScreenPixelsPerInch = 96;
// A page that would print on more sheets than this prints its first this many.
constexpr int kMaxPrintedPages = 500;
} // namespace

void TWebBrowser::ExecWB(Integer cmdID, Integer cmdExecOpt)
{
    if (cmdID != OLECMDID_PRINT || FPageUtf8.empty())
        return;
    if (cmdExecOpt == OLECMDEXECOPT_PROMPTUSER) {
        TPrintDialog dialog(nullptr);
        if (!dialog.Execute())
            return;
    }
    PrintPage();
}

// The page is laid out again at the paper's width in screen pixels, then drawn sheet by sheet,
// scaled up to the printer's resolution. Lines that cross a sheet's lower edge are cut there.
void TWebBrowser::PrintPage()
{
    TPrinter* printer = Printer();
    // The job, and so the PDF printer's file, is named after the page.
    printer->SetTitle(GetLocationName());
    printer->BeginDoc();
    try {
        HDC dc = printer->GetHandle();
        const double scale = double(std::max(1, GetDeviceCaps(dc, LOGPIXELSX))) / kScreenPixelsPerInch;
        const int sheetWidth = printer->GetPageWidth();
        const int sheetHeight = printer->GetPageHeight();
        const int pageWidth = std::max(1, int(sheetWidth / scale));
        const int pageHeight = std::max(1, int(sheetHeight / scale));
        HtmlView view(FLimits);
        view.Load(FPageUtf8, FPageAddress);
        view.Layout(pageWidth, pageHeight);
        const int sheets =
            std::clamp((view.GetPageHeight() + pageHeight - 1) / pageHeight, 1, kMaxPrintedPages);
        for (int sheet = 0; sheet < sheets; ++sheet) {
            if (sheet > 0)
                printer->NewPage();
            view.Paint(dc, TPoint{0, sheet * pageHeight}, TRect{0, 0, sheetWidth, sheetHeight}, scale);
        }
    } catch (...) {
        printer->Abort();
        throw;
    }
    printer->EndDoc();
}
