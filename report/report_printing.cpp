/*
 * Sends the prepared pages to the printer or through an export filter. Printing runs from
 * PrintWithProgress to PrintPreparedReport, which sets up the printer, then to PrintPages for the
 * job and its copies and to PrintOnePage for each sheet. ExportTo opens the output file and lets
 * ExportPages feed the filter. Both paths share the Terminated flag, which is cleared at the start
 * and tested between pages, so a cancel takes effect at the next page.
 */
#include "report/report.h"

#include "platform/forms/printer.h"
#include "platform/forms/screen.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "report/report_engine.h"
#include "report/report_export.h"
#include "report/report_prepared.h"
#include "report/report_print_pages.h"
#include "report/report_printer.h"
#include "report/report_progress.h"
#include "report/report_strings.h"

#include <algorithm>

namespace
{
constexpr Integer kResPrintingPage = 55208;

// Odd and even go by the page's number in the report, not its place in the selection: of the pages
// 2-5, odd prints 3 and 5.
bool PassesPageKind(Integer pageNumber, TfrPrintPages printPages)
{
    switch (printPages) {
    case ppOdd:
        return pageNumber % 2 == 1;
    case ppEven:
        return pageNumber % 2 == 0;
    default:
        return true;
    }
}

// The rectangle a prepared page is drawn into on the printer's canvas, whose origin is the corner
// of the printable area: with margins the whole paper shifted by the printer's offsets, otherwise
// the printable area less the page's margins.
TRect PrintRect(const PreparedPage& entry)
{
    const PageGeometry& g = entry.Geometry;
    // With paper 5100 pixels wide and an offset of 100, the rectangle runs from -100 to 5000.
    if (entry.UseMargins)
        return {-g.OffsetXDevice, -g.OffsetYDevice, g.PaperWidthDevice - g.OffsetXDevice,
                g.PaperHeightDevice - g.OffsetYDevice};
    // Device pixels per report unit. With 4800 pixels for 800 units the scale is 6, so a left
    // margin of 20 starts at 120 and a right margin of 30 ends at 4620. An empty printable area
    // gives scale 0 instead of a division by zero.
    const double scaleX = g.PrintableWidth > 0 ? double(g.PrintableWidthDevice) / g.PrintableWidth : 0;
    const double scaleY = g.PrintableHeight > 0 ? double(g.PrintableHeightDevice) / g.PrintableHeight : 0;
    auto x = [scaleX](Integer units) { return Integer(Round(units * scaleX)); };
    auto y = [scaleY](Integer units) { return Integer(Round(units * scaleY)); };
    return {x(entry.Margins[0]), y(entry.Margins[1]), g.PrintableWidthDevice - x(entry.Margins[2]),
            g.PrintableHeightDevice - y(entry.Margins[3])};
}

// Pages and the wrapper mark the default bin differently, so the page's code is turned into the
// wrapper's -1 before comparing.
bool SettingsInForce(const TfrPrinter& printer, const PaperSettings& paper)
{
    const Integer bin = paper.Bin == kDefaultBin ? -1 : paper.Bin;
    return printer.IsEqualSettings(paper.Size, paper.Width, paper.Height, paper.Orientation, bin);
}
}

bool TfrReport::PrintPreparedReport(const AnsiString& pageNumbers, Integer copies, bool collate,
                                    TfrPrintPages printPages)
{
    FLastMessage.clear();
    TfrPrinter& printer = FrPrinter();
    // Brings the wrapper back in line with the application's printer, since the job goes to that
    // one even if the virtual printer was selected.
    printer.SetPrinterObject(Printer());
    const std::optional<PageList> list = PageList::Parse(pageNumbers, FEMFPages->Count());
    if (!list) {
        ShowError(LoadReportString(kResPagesHint));
        return false;
    }
    // An empty report or a system without printers ends here with false and no message.
    if (FEMFPages->Count() == 0 || !printer.HasSystemPrinters())
        return false;
    CurrentReportScope scope(this);
    Engine().DrawMode = kPrintMode;
    copies = std::clamp<Integer>(copies, 1, kMaxReportCopies);
    // Page 1 sets the job's paper even when the list leaves it out. This has to happen before the
    // job begins, because SetPrinterInfo is ignored while printing; PrintOnePage deals with pages
    // that differ.
    PreparedPage& first = FEMFPages->Entry(0);
    const Integer firstBin = first.Paper.Bin == kDefaultBin ? -1 : first.Paper.Bin;
    printer.SetPrinterInfo(first.Paper.Size, first.Paper.Width, first.Paper.Height, firstBin,
                           first.Paper.Orientation, false);
    first.Geometry = printer.GetGeometry();
    TPrinter& device = *Printer();
    device.SetTitle(Title.empty() ? LoadReportString(kResUntitled) : Title);
    if (OnPrintReport)
        OnPrintReport();
    bool printed = false;
    try {
        printed = PrintPages(*list, copies, collate, printPages);
    } catch (const EPrinter& e) {
        // The error may come before a job is open, and then there is nothing to abort.
        if (device.Printing())
            device.Abort();
        ShowError(e.Message());
    }
    // Pages of other paper changed the job's paper only: the printer's own settings count again.
    printer.ReadSettings();
    return printed;
}

// Copies are made in one of three ways. Three copies of pages 1 and 2 come out collated as three
// runs of 1 2; uncollated on a print queue as one run with the device set to 3 copies; uncollated
// on the PDF printer as 1 1 1 2 2 2.
bool TfrReport::PrintPages(const PageList& list, Integer copies, bool collate, TfrPrintPages printPages)
{
    TPrinter& device = *Printer();
    // A print queue makes uncollated copies itself; the PDF printer writes every copy of a page.
    const bool deviceCopies = !collate && device.Printers()->Strings(device.GetPrinterIndex()) != SPdfPrinterName;
    device.SetCopies(deviceCopies ? copies : 1);
    const Integer sequences = collate ? copies : 1;
    const Integer pageRepeats = collate || deviceCopies ? 1 : copies;
    device.BeginDoc();
    // Stays true until a sheet is printed, so after the loops it also tells that the job is empty.
    bool firstOfJob = true;
    for (Integer sequence = 0; sequence < sequences && !Terminated; ++sequence) {
        for (Integer index = 0; index < FEMFPages->Count() && !Terminated; ++index) {
            const Integer pageNumber = index + 1;
            if (!list.Contains(pageNumber) || !PassesPageKind(pageNumber, printPages))
                continue;
            for (Integer repeat = 0; repeat < pageRepeats; ++repeat) {
                PrintOnePage(index, firstOfJob);
                firstOfJob = false;
            }
            ShowProgressStep(pageNumber);
        }
    }
    if (Terminated || firstOfJob) {
        // A cancelled job, or a page list that named no page, prints nothing at all.
        device.Abort();
        // A selection without pages still counts as success; only a cancel answers false.
        return !Terminated;
    }
    device.EndDoc();
    return true;
}

void TfrReport::PrintOnePage(Integer index, bool firstOfJob)
{
    TfrPrinter& printer = FrPrinter();
    PreparedPage& entry = FEMFPages->Entry(index);
    // The paper is changed before NewPage, because the change holds for pages started after it.
    if (!SettingsInForce(printer, entry.Paper))
        printer.SetJobPaper(entry.Paper);
    // BeginDoc has already opened the first page; another NewPage would put a blank sheet in
    // front.
    if (!firstOfJob)
        Printer()->NewPage();
    // Measured again for each sheet, since PrintRect depends on the paper now in force.
    entry.Geometry = printer.GetGeometry();
    TCanvas* canvas = Printer()->GetCanvas();
    entry.InView = true;
    FEMFPages->Draw(index, canvas, PrintRect(entry));
    // Drawn once more with the page out of view, which releases its objects.
    entry.InView = false;
    FEMFPages->Draw(index, canvas, TRect{});
}

bool TfrReport::PrintWithProgress(const AnsiString& pageNumbers, Integer copies, bool collate,
                                  TfrPrintPages printPages)
{
    Terminated = false;
    if (!UsesProgressWindow()) {
        // Without the progress window nothing else shows that a long job (many pages to a file)
        // is under way: the pointer does, until the job has ended.
        TScreenCursorScope busy;
        // The mouse-over handler is taken out while the job runs and put back afterwards.
        const TMouseOverObjectEvent saved = OnMouseOverObject;
        OnMouseOverObject = nullptr;
        const bool printed = PrintPreparedReport(pageNumbers, copies, collate, printPages);
        OnMouseOverObject = saved;
        return printed;
    }
    bool printed = false;
    const bool finished = RunWithProgress(LoadReportString(kResPrintingPage), [&] {
        printed = PrintPreparedReport(pageNumbers, copies, collate, printPages);
    });
    return finished && printed;
}

// --- export ------------------------------------------------------------------------------------

bool TfrReport::ExportTo(TfrExportFilter& filter, const AnsiString& fileName)
{
    FLastMessage.clear();
    CurrentReportScope scope(this);
    ReportEngine& engine = Engine();
    engine.DrawMode = kPrintMode;
    filter.FileName = fileName;
    bool proceed = true;
    if (filter.OnBeforeExport)
        filter.OnBeforeExport(fileName, proceed);
    // A refusal by the handler or a cancelled dialog returns before the file is created.
    if (!proceed || filter.ShowModal() != mrOk)
        return false;
    ExportFilter = &filter;
    Terminated = false;
    engine.MasterReport = this;
    engine.TotalPages = FEMFPages->Count();
    bool written = false;
    // The stream lives inside this block, so the file is closed before it is deleted or handed to
    // OnAfterExport.
    try {
        TFileStream stream(fileName, fmCreate);
        filter.Stream = &stream;
        filter.OnBeginDoc();
        if (UsesProgressWindow())
            RunWithProgress(LoadReportString(kResProcessingPage), [&] { ExportPages(filter); });
        else
            ExportPages(filter);
        if (!Terminated)
            filter.OnEndDoc();
        written = !Terminated;
    } catch (const Exception& e) {
        FLastMessage = e.Message();
    }
    // The stream no longer exists here, so the filter must not keep its address. This runs after
    // success and failure alike.
    filter.Stream = nullptr;
    ExportFilter = nullptr;
    engine.MasterReport = nullptr;
    if (!written) {
        // A cancelled or failed export leaves no half-written file behind.
        DeleteFile(fileName);
        // A cancel leaves the message empty and so shows no error.
        if (!FLastMessage.empty())
            ShowError(FLastMessage);
        return false;
    }
    if (filter.OnAfterExport)
        filter.OnAfterExport(fileName);
    return true;
}

// A cancel during a page still reaches OnEndPage, as the flag is tested only before the next page
// begins.
void TfrReport::ExportPages(TfrExportFilter& filter)
{
    for (Integer index = 0; index < FEMFPages->Count() && !Terminated; ++index) {
        filter.OnBeginPage();
        FEMFPages->ExportPage(index);
        ShowProgressStep(index + 1);
        filter.OnEndPage();
    }
}
