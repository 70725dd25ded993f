#include "report/report.h"
#include "report/report_engine.h"
#include "report/report_prepared.h"
#include "report/report_preview.h"
#include "report/report_preview_panel.h"
#include "report/report_preview_strings.h"
#include "report/report_strings.h"
#include "platform/forms/screen.h"

void TfrReport::ShowReport()
{
    // Asked again while it builds: the first request shows the pages when they are done.
    if (FBuilding)
        return;
    {
        // Building may take a while before the preview opens (a map drawn at print size, many
        // pages): the pointer says the program is at work meanwhile.
        TScreenCursorScope busy;
        PrepareReport();
    }
    ShowPreparedReport();
}

void TfrReport::ShowPreparedReport()
{
    ReportEngine& engine = Engine();
    engine.DrawMode = kPrintMode;
    engine.CurrentReport = this;
    engine.MasterReport = this;
    engine.CurrentBand = nullptr;
    if (EMFPages().Count() == 0)
        return;
    if (FPreview != nullptr && !ComponentState().Contains(csDesigning)) {
        FPreview->Connect(this);
        return;
    }
    AnsiString caption = LoadReportString(kResPreviewCaption);
    if (!Title.empty())
        caption += " - " + Title;
    auto* preview = new TfrPreviewForm(this);
    if (MDIPreview) {
        // A document's window is a child of the frame's client: the window made with the form
        // gives way to one made when it is shown.
        preview->SetFormStyle(fsMDIChild);
        preview->SetWindowState(wsNormal);
        preview->RecreateWnd();
    }
    preview->SetCaption(caption);
    try {
        preview->ShowForReport(this);
    } catch (...) {
        // A window that could not be shown (a document without a frame) gives the pages back.
        preview->ReleaseReport();
        delete preview;
        throw;
    }
}

std::unique_ptr<TfrEMFPages> TfrReport::TakeEMFPages()
{
    std::unique_ptr<TfrEMFPages> pages = std::move(FEMFPages);
    FEMFPages = std::make_unique<TfrEMFPages>(this);
    return pages;
}

void TfrReport::GiveEMFPages(std::unique_ptr<TfrEMFPages> pages)
{
    FEMFPages = std::move(pages);
}
