/*
 * Runs the preview's commands on the prepared pages the window holds for its report. Where the
 * report itself must load, save, print or change its setup, the call sits between DisconnectPages
 * and ConnectPages, because the report has only an empty page set while the window holds the
 * pages. Commands that can change the pages then call ResetView to lay them out again. The search
 * commands share the text, page and record of the last match, so that each search can carry on
 * from the one before.
 */
#include "report/report_preview.h"

#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "platform/forms/open_save_dialog.h"
#include "platform/rtl/file_names.h"
#include "platform/rtl/numbers.h"
#include "report/report.h"
#include "report/report_find.h"
#include "report/report_page_setup.h"
#include "report/report_prepared.h"
#include "report/report_print_dialog.h"
#include "report/report_preview_strings.h"
#include "report/report_strings.h"
#include "report/report_toolbar.h"

// The preview's commands that reach beyond the view: closing, removing a page, loading, saving,
// printing, page setup and finding text.

void TfrPreviewForm::Exit()
{
    // A modal window ends through its modal result, which returns control to the code that showed
    // it; a modeless one has no such loop and is closed directly.
    if (FormState().Contains(fsModal))
        SetModalResult(mrOk);
    else
        Close();
}

void TfrPreviewForm::RemovePage()
{
    // The last remaining page can't be removed, so the preview isn't emptied this way.
    if (PageCount() < 2)
        return;
    const Integer answer = Application()->MessageBox(
        LoadReportString(kResRemovePageQuestion), LoadReportString(kResRemovePageCaption), MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES)
        return;
    // FCurrentPage counts from 1, the page set from 0.
    FPages->Delete(FCurrentPage - 1);
    ResetView(true);
}

void TfrPreviewForm::LoadReport()
{
    if (FReport == nullptr)
        return;
    TOpenDialog dialog(nullptr);
    dialog.SetFilter(LoadReportString(kResReportFileFilter) + " (*.frp)|*.frp");
    if (!dialog.Execute())
        return;
    DisconnectPages();
    FReport->LoadPreparedReport(dialog.GetFileName());
    ConnectPages();
    ResetView(true);
}

void TfrPreviewForm::SaveReport()
{
    if (FReport == nullptr || PageCount() == 0)
        return;
    TSaveDialog dialog(nullptr);
    dialog.SetFilter(LoadReportString(kResReportFileFilter) + " (*.frp)|*.frp");
    dialog.SetFilterIndex(1);
    if (!dialog.Execute())
        return;
    DisconnectPages();
    // The extension is forced: "totals.txt" is saved as "totals.frp".
    FReport->SavePreparedReport(ChangeFileExt(dialog.GetFileName(), ".frp"));
    ConnectPages();
}

// Prints through the print dialog (or the report's defaults when it asks for none) and the
// progress window.
void TfrPreviewForm::Print()
{
    if (FReport == nullptr || PageCount() == 0 || !HasSystemPrinter())
        return;
    PrintChoice choice;
    choice.Copies = FReport->DefaultCopies;
    choice.Collate = FReport->DefaultCollate;
    // The dialog gets a copy of the defaults as its input because choice itself receives the
    // result.
    if (FReport->ShowPrintDialog && !ExecutePrintDialog(PrintChoice(choice), FCurrentPage, choice))
        return;
    DisconnectPages();
    FReport->PrintWithProgress(choice.Pages, choice.Copies, choice.Collate, TfrPrintPages(choice.PrintPages));
    ConnectPages();
    // Passing false keeps the view from starting over at the first page.
    ResetView(false);
}

void TfrPreviewForm::PageSetup()
{
    if (FReport == nullptr || PageCount() == 0 || !HasSystemPrinter())
        return;
    DisconnectPages();
    const bool rebuilt = EditPageSetup(*FReport);
    ConnectPages();
    // The pages are reconnected either way, but the reader's place is given up only when the
    // report was rebuilt.
    if (rebuilt)
        ResetView(true);
}

// --- Find -----------------------------------------------------------------------------------------

void TfrPreviewForm::Find()
{
    if (FReport == nullptr || PageCount() == 0)
        return;
    const std::optional<FindRequest> request = AskFindRequest(FFindText, FCaseSensitive);
    if (!request || request->Text.empty())
        return;
    FFindText = request->Text;
    FCaseSensitive = request->CaseSensitive;
    if (request->FromBegin)
        RunFind(1, 0);
    else
        FindNext();
}

void TfrPreviewForm::FindNext()
{
    if (FFindText.empty() || PageCount() == 0)
        return;
    // After a match at record 7 of page 3, the search resumes at record 8 while page 3 is current;
    // if page 5 has become current, it starts at that page's record 0.
    RunFind(FCurrentPage, FLastFoundPage == FCurrentPage ? FLastFoundRecord : 0);
}

void TfrPreviewForm::RunFind(Integer startPage, Integer startRecord)
{
    // The search runs to the last page without wrapping round, and startRecord applies to the
    // first page searched only.
    for (Integer page = startPage; page <= PageCount(); ++page) {
        const std::optional<PageTextMatch> match =
            FindTextOnPage(*FPages, page - 1, FFindText, FCaseSensitive, page == startPage ? startRecord : 0);
        if (match) {
            FLastFoundPage = page;
            FLastFoundRecord = match->Record + 1;
            ShowFound(page - 1, match->Bounds);
            return;
        }
        FPages->Entry(page - 1).InView = false;
        FPages->Draw(page - 1, PBox->GetCanvas(), TRect{});
    }
    // Pages count from 1, so 0 matches no current page and the next FindNext starts at record 0 of
    // the current page.
    FLastFoundPage = 0;
    FLastFoundRecord = 0;
}

// Scrolls the found text into the view and marks it: the page's corner goes 10 pixels in from the
// view's when the text then shows, else the view moves just far enough to bring the text's far
// edge in.
void TfrPreviewForm::ShowFound(Integer pageIndex, const TRect& boundsInUnits)
{
    const TRect& page = FLayout.PageRects[std::size_t(pageIndex)];
    const Integer top = Integer(Round(boundsInUnits.Top * FScale));
    const Integer left = Integer(Round(boundsInUnits.Left * FScale));
    const Integer height = Integer(Round(boundsInUnits.Height() * FScale));
    const Integer width = Integer(Round(boundsInUnits.Width() * FScale));
    const Integer boxHeight = PBox->GetHeight();
    const Integer boxWidth = PBox->GetWidth();
    Integer vert = page.Top - kPageGap;
    // With page.Top 1000, top 700, height 20 and a box 600 high, vert is 1120, which puts the
    // text's bottom at 1720 - 1120 = 600, the box's lower edge.
    if (kPageGap + top + height > boxHeight)
        vert = page.Top + top + height - boxHeight;
    Integer horz = page.Left - kPageGap;
    if (page.Left + left + width > boxWidth)
        horz = 2 * page.Left + left + width - boxWidth - kPageGap;
    SetVertPosition(vert);
    SetHorzPosition(horz);
    // Set after the scrolling so that the matched page ends up current; FindNext compares it with
    // FLastFoundPage.
    FCurrentPage = pageIndex + 1;
    UpdatePageLabel();
    // The offsets are the negated scroll positions, so adding them after both moves turns layout
    // coordinates into paint box ones.
    const Integer x = page.Left + left + FOffsetX;
    const Integer y = page.Top + top + FOffsetY;
    FFoundRect = TRect{x, y, x + width, y + height};
    PBox->Invalidate();
}
