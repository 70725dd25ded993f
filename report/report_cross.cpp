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
bool IsTerminated()
{
    TfrReport* report = Engine().MasterReport != nullptr ? Engine().MasterReport : Engine().CurrentReport;
    return report != nullptr && report->Terminated;
}

void RunScriptOf(TfrBand& band)
{
    if (band.CompiledScript.Count() > 0)
        Engine().Interpreter->DoScript(band.CompiledScript);
}
}

void TfrBand::DrawCrossCell(TfrBand* cross, Integer x)
{
    ReportEngine& engine = Engine();
    engine.CurrentBand = cross;
    cross->Positions[0] = Positions[0];
    cross->Positions[1] = Positions[1];
    if (cross->Typ == btCrossData)
        cross->AggregateSource = this;
    for (TfrView* view : cross->Objects) {
        if (std::find(Objects.begin(), Objects.end(), view) == Objects.end())
            continue;
        if (engine.FirstPass) {
            view->RunScript();
            continue;
        }
        PrintAt(view, x, Top);
        if (IsTerminated())
            return;
    }
    engine.CurrentBand = this;
}

void TfrBand::CrossColumnCheck(Integer& x, Integer width)
{
    if (Parent->PrintableRight() >= x + width)
        return;
    ReportEngine& engine = Engine();
    TfrReport* report = engine.CurrentReport;
    x = Parent->PrintableLeft();
    ++engine.PageNumber;
    if (engine.PageNumber >= report->EMFPages().Count()) {
        report->EMFPages().AddPage(*Parent);
        engine.PageNumber = report->EMFPages().Count() - 1;
        TfrBand* overlay = Parent->Band(btOverlay);
        if (overlay->IsReal())
            overlay->Show();
        TfrBand* header = Parent->Band(btPageHeader);
        if (header->IsReal() && header->OnFirstPage()) {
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

void TfrBand::DrawCross()
{
    ReportEngine& engine = Engine();
    Parent->ColumnPos = 1;
    if (Typ == btPageFooter)
        return;
    const Integer notedPage = engine.PageNumber;
    Integer x = 0;
    TfrBand* header = Parent->Band(btCrossHeader);
    if (header->IsReal()) {
        RunScriptOf(*header);
        DrawCrossCell(header, header->Left);
        x = header->Left + header->Width;
    }
    TfrBand* data = Parent->Band(btCrossData);
    if (data->IsReal() && data->DataSet != nullptr) {
        if (x == 0)
            x = data->Left;
        TfrDataset* dataset = data->DataSet;
        dataset->First();
        while (!dataset->Eof() && !IsTerminated()) {
            engine.CurrentObject = data->View;
            engine.CurrentBand = data;
            RunScriptOf(*data);
            CrossColumnCheck(x, data->Width);
            DrawCrossCell(data, x);
            data->UpdateAggregates();
            x += data->Width;
            ++Parent->ColumnPos;
            dataset->Next();
        }
    }
    TfrBand* footer = Parent->Band(btCrossFooter);
    if (footer->IsReal() && !IsTerminated()) {
        if (x == 0)
            x = footer->Left;
        RunScriptOf(*footer);
        CrossColumnCheck(x, footer->Width);
        DrawCrossCell(footer, x);
    }
    engine.PageNumber = notedPage;
    engine.CurrentBand = this;
}
