// Cross-tab rows: the cells of cross bands (vertical strips) printed in a horizontal band.
#include "report/report_band.h"

#include "report/report.h"
#include "report/report_dataset.h"
#include "report/report_engine.h"
#include "report/report_page.h"
#include "report/report_prepared.h"
#include "report/report_script.h"

#include <algorithm>

namespace
{

// A cross band's script runs before its cell is drawn, so the cell prints what the script has set.
void RunScriptOf(TfrBand& band)
{
    if (band.CompiledScript.Count() > 0)
        Engine().Interpreter->DoScript(band.CompiledScript);
}
}

// Draws the cell where this row meets the cross band. A cell is a view that both bands list in
// Objects; views of the cross band alone are passed over.
void TfrBand::DrawCrossCell(TfrBand* cross, Integer x)
{
    ReportEngine& engine = Engine();
    engine.CurrentBand = cross;
    cross->Positions[0] = Positions[0];
    cross->Positions[1] = Positions[1];
    // The column's aggregates read from the row being printed, so the source is set again for each
    // row.
    if (cross->Typ == btCrossData)
        cross->AggregateSource = this;
    for (TfrView* view : cross->Objects) {
        if (std::find(Objects.begin(), Objects.end(), view) == Objects.end())
            continue;
        // The first pass runs the cell scripts for their effects and prints nothing.
        if (engine.FirstPass) {
            view->RunScript();
            continue;
        }
        PrintAt(view, x, Top);
        if (IsReportTerminated())
            return;
    }
    engine.CurrentBand = this;
}

// Moves on to the next page when a column does not fit. With a right edge of 700, x 650 and width
// 100 the column would end at 750, so x restarts at the left edge, after the repeated cross header
// if there is one.
void TfrBand::CrossColumnCheck(Integer& x, Integer width)
{
    if (Parent->PrintableRight() >= x + width)
        return;
    ReportEngine& engine = Engine();
    TfrReport* report = engine.CurrentReport;
    x = Parent->PrintableLeft();
    ++engine.PageNumber;
    // PageNumber is an index from 0. With 3 pages, index 3 needs a new page; later rows that
    // overflow find that page already there and print on it.
    if (engine.PageNumber >= report->EMFPages().Count()) {
        report->EMFPages().AddPage(*Parent);
        engine.PageNumber = report->EMFPages().Count() - 1;
        TfrBand* overlay = Parent->Band(btOverlay);
        if (overlay->IsReal())
            overlay->Show();
        TfrBand* header = Parent->Band(btPageHeader);
        if (header->IsReal() && header->OnFirstPage()) {
            // The page header prints at the top of the new page, but the row has to go on at its
            // own height, so CurY is put back.
            const Integer savedY = Parent->CurY;
            Parent->CurY = Parent->PrintableTop();
            header->Show();
            Parent->CurY = savedY;
        }
        engine.CurrentBand = this;
    }
    report->ShowProgressStep(engine.PageNumber + 1);
    TfrBand* crossHeader = Parent->Band(btCrossHeader);
    if (crossHeader->IsReal() && crossHeader->RepeatHeader()) {
        DrawCrossCell(crossHeader, x);
        x += crossHeader->Width;
    }
}

// Picks the records that make the columns. The caller keeps standIn alive as long as it uses the
// result, which may point into it.
TfrDataset* TfrBand::CrossSource(TfrBand& data, std::unique_ptr<TfrDataset>& standIn)
{
    TfrDataset* dataset = CrossDataSet != nullptr ? CrossDataSet : data.DataSet;
    if (Typ != btMasterFooter)
        return dataset;
    // A master footer may find its source empty after the rows have printed. It then takes as many
    // columns as the widest row had: after rows of 4 and 6 columns it prints 6.
    if (dataset != nullptr) {
        dataset->First();
        if (!dataset->Eof())
            return dataset;
    }
    standIn = MakeCountedDataSource(data.WidestCross);
    return standIn.get();
}

// Walks the columns as DrawCross does, without drawing, and returns the tallest result. A band 20
// high with cells ending at 18, 45 and 30 gives 45.
Integer TfrBand::CrossRowHeight()
{
    TfrReport* report = Engine().CurrentReport;
    Parent->ColumnPos = 1;
    report->DoBeginColumn(this);
    TfrBand* data = Parent->Band(btCrossData);
    std::unique_ptr<TfrDataset> standIn;
    TfrDataset* dataset = data->IsReal() ? CrossSource(*data, standIn) : nullptr;
    if (dataset == nullptr)
        return ObjectsBottom(/*withCells=*/true);
    Integer result = Height;
    dataset->First();
    while (!dataset->Eof() && !IsReportTerminated()) {
        // A fresh copy for each column: the event may change it, and the band's own width stays.
        Integer width = data->Width;
        report->DoPrintColumn(Parent->ColumnPos, width);
        result = std::max(result, ObjectsBottom(/*withCells=*/true));
        ++Parent->ColumnPos;
        dataset->Next();
    }
    // A cell keeps no text from measuring: it prints once per column, with that column's values.
    for (TfrView* view : Objects)
        if (view->Parent != this && view->IsStretcheable())
            static_cast<TfrStretcheable*>(view)->DrawMode = 0;
    return result;
}

void TfrBand::DrawCross()
{
    ReportEngine& engine = Engine();
    TfrReport* report = engine.CurrentReport;
    Parent->ColumnPos = 1;
    // A page footer prints no cross cells.
    if (Typ == btPageFooter)
        return;
    // Wide rows move PageNumber forward; it is restored at the end so that the next band starts on
    // the page where this row began.
    const Integer notedPage = engine.PageNumber;
    Integer x = 0;
    report->DoBeginColumn(this);
    TfrBand* header = Parent->Band(btCrossHeader);
    if (header->IsReal()) {
        RunScriptOf(*header);
        DrawCrossCell(header, header->Left);
        x = header->Left + header->Width;
    }
    TfrBand* data = Parent->Band(btCrossData);
    std::unique_ptr<TfrDataset> standIn;
    TfrDataset* dataset = data->IsReal() ? CrossSource(*data, standIn) : nullptr;
    if (dataset != nullptr) {
        // x is still 0 when no cross header has set a position, so the column starts at the band's
        // own left edge.
        if (x == 0)
            x = data->Left;
        Integer records = 0;
        dataset->First();
        while (!dataset->Eof() && !IsReportTerminated()) {
            engine.CurrentObject = data->View;
            engine.CurrentBand = data;
            Integer width = data->Width;
            // The event runs before the page check, so a width it changes counts for both the fit
            // and the next x.
            report->DoPrintColumn(Parent->ColumnPos, width);
            RunScriptOf(*data);
            CrossColumnCheck(x, width);
            DrawCrossCell(data, x);
            data->UpdateAggregates();
            if (IsDataBand())
                UpdateAggregates(Parent->ColumnPos);
            x += width;
            ++Parent->ColumnPos;
            ++records;
            dataset->Next();
        }
        // Kept for a master footer whose source has no records left; see CrossSource.
        data->WidestCross = std::max(data->WidestCross, records);
    }
    TfrBand* footer = Parent->Band(btCrossFooter);
    if (footer->IsReal() && !IsReportTerminated()) {
        if (x == 0)
            x = footer->Left;
        RunScriptOf(*footer);
        CrossColumnCheck(x, footer->Width);
        DrawCrossCell(footer, x);
        // The footer has printed this row's totals, and the next row must start from none.
        footer->ResetAggregates();
    }
    engine.PageNumber = notedPage;
    engine.CurrentBand = this;
}

void TfrReport::DoBeginColumn(TfrBand* band)
{
    if (OnBeginColumn)
        OnBeginColumn(band);
}

void TfrReport::DoPrintColumn(Integer columnNumber, Integer& width)
{
    if (OnPrintColumn)
        OnPrintColumn(columnNumber, width);
}
