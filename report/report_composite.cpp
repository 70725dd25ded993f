#include "report/report_composite.h"

#include "report/report_dataset.h"
#include "report/report_engine.h"
#include "report/report_page.h"
#include "report/report_prepared.h"
#include "report/report_template.h"

#include <utility>

void TfrCompositeReport::BeginDocument()
{
    // Scripts may change the templates of the parts while they build: they come back as they were.
    FSavedTemplates.clear();
    for (TfrReport* part : Reports) {
        part->FPages->AlignObjects();
        FSavedTemplates.push_back(WriteTemplatePages(*part));
        if (part->OnBeginDoc)
            part->OnBeginDoc();
    }
    TfrReport::BeginDocument();
}

void TfrCompositeReport::EndDocument()
{
    TfrReport::EndDocument();
    ReportEngine& engine = Engine();
    const bool failed = engine.ErrorFlag;
    const AnsiString errorText = engine.ErrorText;
    for (std::size_t i = 0; i < Reports.size() && i < FSavedTemplates.size(); ++i) {
        if (Reports[i]->OnEndDoc)
            Reports[i]->OnEndDoc();
        Reports[i]->ReadTemplate(FSavedTemplates[i]);
    }
    FSavedTemplates.clear();
    // Reading a template clears the build's error, which the composite still has to show.
    engine.ErrorFlag = failed;
    engine.ErrorText = errorText;
    engine.CurrentReport = this;
    engine.DrawMode = kPrintMode;
}

void TfrCompositeReport::BuildReport()
{
    ReportEngine& engine = Engine();
    // The final pass of a double pass starts from the templates as they were, not as the first
    // pass left them.
    if (FSavedDoublePass && !engine.FirstPass)
        for (std::size_t i = 0; i < Reports.size() && i < FSavedTemplates.size(); ++i)
            Reports[i]->ReadTemplate(FSavedTemplates[i]);
    FCanRebuild = true;
    engine.PageNumber = 0;
    engine.Continuation = {};
    if (Dataset != nullptr) {
        Dataset->Init();
        Dataset->First();
    }
    bool more = true;
    while (more && !Terminated) {
        BuildOneRecord();
        more = Dataset != nullptr && !Terminated;
        if (more) {
            Dataset->Next();
            more = !Dataset->Eof();
        }
    }
    if (Dataset != nullptr)
        Dataset->Exit();
    engine.NextReportContinues = false;
    engine.CurrentReport = this;
    InstallParserCallbacks();
}

void TfrCompositeReport::BuildOneRecord()
{
    for (std::size_t i = 0; i < Reports.size() && !Terminated && !Engine().ErrorFlag; ++i) {
        TfrReport& part = *Reports[i];
        if (Dataset == nullptr) {
            BuildPart(part, ContinuesAfter(i));
            continue;
        }
        // Each record builds the parts from their templates as they were.
        const std::string saved = WriteTemplatePages(part);
        BuildPart(part, ContinuesAfter(i));
        ReportEngine& engine = Engine();
        const bool failed = engine.ErrorFlag;
        const AnsiString errorText = engine.ErrorText;
        part.ReadTemplate(saved);
        engine.ErrorFlag = failed;
        engine.ErrorText = errorText;
        engine.DrawMode = kPrintMode;
    }
}

// The part builds into the composite's prepared pages and shows its steps in the composite's
// progress window.
void TfrCompositeReport::BuildPart(TfrReport& part, bool nextContinues)
{
    ReportEngine& engine = Engine();
    engine.NextReportContinues = nextContinues;
    std::swap(part.FEMFPages, FEMFPages);
    part.FProgress = FProgress;
    part.Terminated = false;
    part.FinalPass = FinalPass;
    try {
        part.BuildReport();
    } catch (...) {
        std::swap(part.FEMFPages, FEMFPages);
        part.FProgress = nullptr;
        throw;
    }
    std::swap(part.FEMFPages, FEMFPages);
    part.FProgress = nullptr;
    if (part.Terminated)
        Terminated = true;
    engine.CurrentReport = this;
}

// Whether the report after the one at index goes on on its last page: its first page prints to
// the previous page on the same paper and orientation as the last page of the one before.
bool TfrCompositeReport::ContinuesAfter(std::size_t index) const
{
    if (index + 1 >= Reports.size())
        return false;
    const TfrPages& before = Reports[index]->Pages();
    const TfrPages& after = Reports[index + 1]->Pages();
    if (before.Count() == 0 || after.Count() == 0 || !after.Page(0).PrintToPrevPage)
        return false;
    const PaperSettings& last = before.Page(before.Count() - 1).Paper;
    const PaperSettings& first = after.Page(0).Paper;
    return last.Size == first.Size && last.Orientation == first.Orientation;
}

IMPLEMENT_CLASS(TfrCompositeReport)
