/*
 * Takes a report from its template to prepared pages, and answers the expression parser's requests
 * for values and functions on the way. PrepareReport sets up the shared Engine() state, keeps a
 * copy of the template and goes through RunPasses, BuildAllPasses and BuildReport to
 * BuildTemplatePages, which drives the pages and fills FEMFPages. The current report, page, band,
 * draw mode and error flag live in that one engine object, so loading, saving and building run
 * under a CurrentReportScope that puts the first and the draw mode back. Calculation errors are
 * collected in the engine and shown once the build is over.
 */
#include "report/report.h"

#include "platform/classes/classes_errors.h"
#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/rtl/streams.h"
#include "report/report_band.h"
#include "report/report_dataset.h"
#include "report/report_dictionary.h"
#include "report/report_engine.h"
#include "report/report_preview_panel.h"
#include "report/report_format.h"
#include "report/report_functions.h"
#include "report/report_memo.h"
#include "report/report_page.h"
#include "report/report_printer.h"
#include "report/report_progress.h"
#include "report/report_prepared.h"
#include "report/report_strings.h"
#include "report/report_table.h"
#include "report/report_template.h"
#include "report/report_simple_views.h"
#include "report/report_view.h"


namespace
{
// A view of the same memory, not a copy: the string has to outlive the span.
std::span<const std::uint8_t> AsBytes(std::string_view bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// Lets the window system run, so that the progress window's cancel button is seen; the engine may
// also run where no application object exists (tools, fuzz targets).
void ProcessWindowMessages()
{
    if (TApplication* application = ApplicationOrNull())
        application->ProcessMessages();
}

constexpr Integer kResFrom = 55199;
constexpr Integer kResPreparingReport = 55203;
constexpr Integer kResFirstPass = 55204;
// The version the "ReportForm" property of a form description begins with.
constexpr std::int32_t kReportFormVersion = 24;
}

// Sets the current report but only remembers the draw mode, so that code inside the scope, such as
// ReadTemplate, may switch modes without putting them back.
CurrentReportScope::CurrentReportScope(TfrReport* report)
    : FSavedReport(Engine().CurrentReport), FSavedMode(Engine().DrawMode)
{
    Engine().CurrentReport = report;
}

// Runs when an exception leaves the scope too. Scopes nest: a report loaded during another's build
// hands the engine back to that one.
CurrentReportScope::~CurrentReportScope()
{
    Engine().CurrentReport = FSavedReport;
    Engine().DrawMode = FSavedMode;
}

TfrReport::TfrReport(TComponent* owner)
    : TComponent(owner), FPages(std::make_unique<TfrPages>(this)), FEMFPages(std::make_unique<TfrEMFPages>(this)),
      FDictionary(std::make_unique<TfrDataDictionary>(this))
{
    FileName = LoadReportString(kResUntitled);
}

TfrReport::~TfrReport()
{
    ReportEngine& engine = Engine();
    // The prepared pages go first, then the template pages, while FDictionary still exists: as a
    // member it is destroyed after this body.
    FEMFPages.reset();
    FPages.reset();
    // The engine keeps plain pointers to reports and would be left holding a dead one.
    if (engine.CurrentReport == this)
        engine.CurrentReport = nullptr;
    if (engine.MasterReport == this)
        engine.MasterReport = nullptr;
}

void TfrReport::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == Dataset)
        Dataset = nullptr;
    if (operation == opRemove && component == FPreview)
        FPreview = nullptr;
}

// Keeps the free notification in step with the pointer: dropped for the old preview, asked for
// with the new one, so that Notification can clear FPreview when the preview is destroyed first.
void TfrReport::SetPreview(TfrPreview* value)
{
    if (FPreview == value)
        return;
    if (FPreview != nullptr)
        RemoveFreeNotification(FPreview);
    FPreview = value;
    if (FPreview != nullptr)
        FPreview->FreeNotification(this);
}

// --- template --------------------------------------------------------------------------------

void TfrReport::ShowError(const AnsiString& text)
{
    // Stored before the box opens, because the box blocks until the user closes it. Loading and
    // building clear the text when they start.
    FLastMessage = text;
    const AnsiString caption = LoadReportString(kResErrorCaption);
    MessageBox(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

// Replaces the template and leaves the engine in design mode with its error state cleared. Callers
// that go on building must set the print mode again, and those that need the error flag must copy
// it first. Exceptions from the reader pass through to the caller.
void TfrReport::ReadTemplate(std::string_view bytes)
{
    ReportEngine& engine = Engine();
    engine.DrawMode = kDesignMode;
    engine.CurrentReport = this;
    FDictionary->Clear();
    engine.ErrorFlag = false;
    engine.ErrorText.clear();
    ReadTemplatePages(*this, AsBytes(bytes));
}

void TfrReport::LoadFromBytes(std::string_view bytes)
{
    FLastMessage.clear();
    // No bytes means nothing to load: the template in memory stays as it is.
    if (bytes.empty())
        return;
    // The first byte of a template is its version. One above kTemplateVersion is refused before
    // ReadTemplate clears anything, so the template loaded until now survives.
    const Byte version = Byte(bytes[0]);
    CurrentReportScope scope(this);
    if (version > kTemplateVersion) {
        ShowError(LoadReportString(kResUnsupportedFormat));
        return;
    }
    try {
        ReadTemplate(bytes);
    } catch (const EClassNotFound&) {
        // Unlike the handler below, this one leaves the pages as the reader left them. ErrorText
        // holds what the reader collected and goes between the two fixed texts.
        ShowError(AnsiString(SNonPluggedComponents) + Engine().ErrorText + AnsiString(SIncludeComponents));
    } catch (const Exception&) {
        // The reader may have stopped halfway, so whatever it left is replaced by a single new
        // page.
        FPages->Clear();
        FPages->Add();
        ShowError(LoadReportString(kResUnsupportedFormat));
    }
    Engine().ErrorFlag = false;
    Engine().ErrorText.clear();
}

void TfrReport::LoadFromStream(TStream& stream)
{
    LoadFromBytes(ReadStreamBytes(stream));
}

std::string TfrReport::SaveToBytes()
{
    CurrentReportScope scope(this);
    return WriteTemplatePages(*this);
}

void TfrReport::SaveToStream(TStream& stream)
{
    const std::string bytes = SaveToBytes();
    stream.WriteBuffer(bytes.data(), Longint(bytes.size()));
}

bool TfrReport::LoadFromFile(const AnsiString& fileName)
{
    // The result tells whether the file was found, not whether it parsed: LoadFromBytes shows
    // parse errors itself and keeps the text in FLastMessage.
    if (!FileExists(fileName))
        return false;
    TMemoryStream stream;
    stream.LoadFromFile(fileName);
    LoadFromStream(stream);
    FileName = fileName;
    return true;
}

void TfrReport::Clear()
{
    FPages->Clear();
    FDictionary->Clear();
}

TfrView* TfrReport::FindObject(std::string_view name) const
{
    // Pages are searched in order and the first match wins, so of two objects with the same name
    // the one on the earlier page is found.
    for (Integer i = 0; i < FPages->Count(); ++i)
        if (TfrView* view = FPages->Page(i).FindObject(name))
            return view;
    return nullptr;
}

// --- prepared pages --------------------------------------------------------------------------

bool TfrReport::LoadPreparedReport(const AnsiString& fileName)
{
    FLastMessage.clear();
    if (!FileExists(fileName))
        return false;
    TMemoryStream stream;
    stream.LoadFromFile(fileName);
    const std::string bytes = ReadStreamBytes(stream);
    CurrentReportScope scope(this);
    // A file that does not read must not cost the pages shown until now (a preview would be left
    // empty, taking no key, not even Escape).
    auto pages = std::make_unique<TfrEMFPages>(this);
    try {
        pages->LoadFromBytes(AsBytes(bytes));
    } catch (const EReportError& e) {
        ShowError(e.Message());
        return false;
    }
    FEMFPages = std::move(pages);
    // These pages come from a file and not from the template in memory, so they cannot be built
    // again from it. BuildReport sets the flag once more.
    FCanRebuild = false;
    return true;
}

void TfrReport::SavePreparedReport(const AnsiString& fileName)
{
    // The bytes are made before the file is opened, because fmCreate empties an existing file: a
    // failure while composing them leaves the old one as it was.
    const std::string bytes = FEMFPages->SaveToBytes(FrPrinter().StoredName());
    TFileStream stream(fileName, fmCreate);
    stream.WriteBuffer(bytes.data(), Longint(bytes.size()));
}

// --- building --------------------------------------------------------------------------------

bool TfrReport::PrepareReport()
{
    // A build inside this one would put the template back and drop the copy this one reads back.
    if (FBuilding)
        return false;
    FBuilding = true;
    // Clears FBuilding on the way out, also when the build throws; left set, it would make later
    // calls return false at once.
    struct BuildingFlag
    {
        bool& Flag;
        ~BuildingFlag() { Flag = false; }
    } building{FBuilding};
    ReportEngine& engine = Engine();
    FLastMessage.clear();
    CurrentReportScope scope(this);
    SetPrinterTo(PrinterName);
    engine.DrawMode = kPrintMode;
    const TDateTime now = Now();
    // A date-time counts days, with the date in the whole part and the time in the fraction:
    // 45000.75 gives Date 45000 and Time 0.75, which is 18:00. The clock is read once, so DATE and
    // TIME belong to the same moment throughout the build.
    engine.Date = Int(now);
    engine.Time = Frac(now);
    FPages->AlignObjects();
    engine.CurrentPage = nullptr;
    engine.CurrentBand = nullptr;
    // BuildTemplatePages compares this with the report it is given, to tell a part of a composite
    // from a report built on its own.
    engine.MasterReport = this;
    // RunPasses and BuildAllPasses go by this copy, so a change of DoublePass in OnBeginDoc no
    // longer alters how many passes run.
    FSavedDoublePass = DoublePass;
    InstallParserCallbacks();
    engine.ErrorFlag = false;
    engine.ErrorText.clear();
    engine.DialogCancelled = false;
    // Scripts may change the template while it builds: it comes back as it was.
    FBuildTemplate = WriteTemplatePages(*this);
    BeginDocument();
    const bool completed = RunPasses();
    EndDocument();
    FinalPass = false;
    // Flag and text are copied before ReadTemplate below, which clears both.
    const bool failed = engine.ErrorFlag;
    const AnsiString errorText = engine.ErrorText;
    try {
        ReadTemplate(FBuildTemplate);
    } catch (const Exception&) {
        Verify(false);  // the engine reads back what it wrote
    }
    FBuildTemplate.clear();
    engine.CurrentBand = nullptr;
    engine.CurrentPage = nullptr;
    engine.MasterReport = nullptr;
    engine.ErrorFlag = false;
    if (failed) {
        // The error is shown only now, with the template restored and the engine no longer
        // pointing at the pages of this build: the message box pumps window messages, so other
        // code may run while it is open.
        FEMFPages->Clear();
        ShowError(errorText);
        return false;
    }
    // A cancel, in the progress window or in a dialog page, is not an error: the pages made so far
    // are dropped and no message appears.
    if (!completed || engine.DialogCancelled) {
        FEMFPages->Clear();
        return false;
    }
    return true;
}

// The parser belongs to the engine and holds one callback of each kind, so the report that
// installed last gives the answers; BuildReport therefore installs its own again. The lambdas keep
// a bare this, so the report must be alive whenever they are called.
void TfrReport::InstallParserCallbacks()
{
    ReportEngine& engine = Engine();
    engine.Parser.OnGetValue = [this](const AnsiString& name, Variant& value) { GetVariableValue(name, value); };
    engine.Parser.OnFunction = [this](const AnsiString& name, const Variant& p1, const Variant& p2,
                                      const Variant& p3, Variant& val) { DoUserFunction(name, p1, p2, p3, val); };
}

void TfrReport::BeginDocument()
{
    if (OnBeginDoc)
        OnBeginDoc();
}

void TfrReport::EndDocument()
{
    if (OnEndDoc)
        OnEndDoc();
}

// Sets the state of a final pass: both flags, page numbers from zero and no prepared pages.
// BuildAllPasses turns the flags round for a counting pass and calls this again afterwards, which
// also throws away the pages that were only counted.
void TfrReport::ResetPass()
{
    Engine().FirstPass = false;
    Engine().PageNumber = 0;
    FinalPass = true;
    FEMFPages->Clear();
}

bool TfrReport::RunPasses()
{
    Terminated = false;
    ResetPass();
    // A single pass cannot know the total while it builds, so TOTALPAGES reads 0 instead of a
    // number left by an earlier report.
    if (!FSavedDoublePass)
        Engine().TotalPages = 0;
    if (!UsesProgressWindow()) {
        BuildAllPasses();
        return !Terminated;
    }
    return RunWithProgress(LoadReportString(FSavedDoublePass ? kResFirstPass : kResProcessingPage),
                           [this] { BuildAllPasses(); });
}

void TfrReport::BuildAllPasses()
{
    ReportEngine& engine = Engine();
    if (FSavedDoublePass) {
        // The first pass only counts the pages, so that TOTALPAGES is known in the final one.
        engine.FirstPass = true;
        FinalPass = false;
        BuildReport();
        // Taken before ResetPass empties FEMFPages: a first pass that made 12 pages lets the final
        // one print 12 as TOTALPAGES.
        engine.TotalPages = FEMFPages->Count();
        if (Terminated || engine.ErrorFlag || engine.DialogCancelled)
            return;
        // The final pass starts from the template as it was, not as the first pass left it.
        ReadTemplate(FBuildTemplate);
        // ReadTemplate has just left the engine in design mode.
        engine.DrawMode = kPrintMode;
        ResetPass();
        if (FProgress != nullptr)
            FProgress->LinePrefix = LoadReportString(kResProcessingPage);
    }
    BuildReport();
}

AnsiString TfrReport::ProgressCaption() const
{
    AnsiString caption = LoadReportString(kResPreparingReport);
    if (!Title.empty())
        caption += " - " + Title;
    return caption;
}

// Runs work while the progress window is open and returns false when it was cancelled. FProgress
// is set only for that time; ShowProgressStep writes its line there and BuildAllPasses changes its
// prefix between the passes.
bool TfrReport::RunWithProgress(const AnsiString& prefix, const std::function<void()>& work)
{
    auto form = std::make_unique<TfrProgressForm>();
    form->LinePrefix = prefix;
    form->SetFirstLine(prefix + "  1");
    FProgress = form.get();
    // The work runs inside the window's modal loop: a failure ends the window and goes on from here.
    std::exception_ptr failure;
    const TModalResult result = form->Run(
        ProgressCaption(),
        [&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            // Called after a failure as well, because the window would otherwise stay open. The
            // failure counts as a cancel until it is rethrown below.
            form->Finish(failure || Terminated ? mrCancel : mrOk);
        },
        [this] { Terminated = true; });
    // The pointer goes before the window it points to, and the window before the rethrow, so that
    // code handling the failure finds neither.
    FProgress = nullptr;
    form.reset();
    if (failure)
        std::rethrow_exception(failure);
    return result != mrCancel && !Terminated;
}

namespace
{
// A page that prints itself as a sub-report, directly or through other pages, would record and
// play itself without end; such a template is refused.
bool PrintsItself(const TfrPages& pages, Integer start)
{
    // Walks the SubPage links with a stack. The start page is not marked as seen, since coming
    // back to it is the answer; the others are, so that a loop without the start page still ends.
    // With links 0 to 1, 1 to 2 and 2 to 1, the walk from 0 ends with false and the walk from 1
    // returns true.
    std::vector<Integer> stack{start};
    std::vector<bool> seen(std::size_t(pages.Count()), false);
    while (!stack.empty()) {
        const Integer index = stack.back();
        stack.pop_back();
        for (const auto& view : pages.Page(index).Objects) {
            if (view->Typ != gtSubReport)
                continue;
            const Integer target = static_cast<TfrSubReportView&>(*view).SubPage;
            if (target == start)
                return true;
            // A sub-report whose SubPage lies outside the page list leads nowhere and is passed
            // over; BuildTemplatePages makes the same test.
            if (target >= 0 && target < pages.Count() && !seen[std::size_t(target)]) {
                seen[std::size_t(target)] = true;
                stack.push_back(target);
            }
        }
    }
    return false;
}
}

namespace
{
// After a page: the next page either goes on on the last prepared page or starts a new one.
void ContinueOnLastPage(TfrReport& report, bool continues)
{
    ReportEngine& engine = Engine();
    const Integer count = report.EMFPages().Count();
    engine.Continuation.Pending = continues && count > 0;
    // Page numbers count from zero. With 3 prepared pages a new page gets number 3, while going on
    // keeps number 2, the last one; PAGE# then prints 4 or 3.
    engine.PageNumber = engine.Continuation.Pending ? count - 1 : count;
    if (!engine.Continuation.Pending)
        report.ShowProgressStep(engine.PageNumber);
}

// Prepares the report pages and builds them, once or once per record of a multiple report.
void BuildReportPages(TfrReport& report)
{
    ReportEngine& engine = Engine();
    TfrPages& pages = report.Pages();
    // Dialog pages are left out here; BuildTemplatePages initialises them when it runs the
    // dialogs.
    for (Integer i = 0; i < pages.Count() && !report.Terminated; ++i)
        if (pages.Page(i).PageType == ptReport)
            pages.Page(i).InitReport();
    // A loop of its own, so that the report pages have all been initialised before the first of
    // them calculates.
    for (Integer i = 0; i < pages.Count() && !report.Terminated; ++i)
        pages.Page(i).PrepareFirstCalculation();
    bool more = true;
    while (more && !report.Terminated) {
        report.ShowProgressStep(engine.PageNumber + 1);
        for (Integer i = 0; i < pages.Count() && !report.Terminated; ++i) {
            TfrPage& page = pages.Page(i);
            engine.CurrentPage = &page;
            page.PageIndex = i + 1;
            // An invisible page still runs its script but is not formed. A page with Skip set is
            // the target of a sub-report and is not formed on its own here.
            if (page.PageType == ptReport && !page.Visible)
                page.RunScriptLines(page.Script);
            else if (page.PageType == ptReport && !page.Skip)
                page.FormPage();
            // After the last page there is no next page to ask, so NextReportContinues decides;
            // this also keeps i + 1 within the list.
            const bool last = i + 1 == pages.Count();
            ContinueOnLastPage(report, last ? engine.NextReportContinues : pages.Page(i + 1).PrintToPrevPage);
        }
        more = report.ReportType == rtMultiple && report.Dataset != nullptr;
        if (more) {
            // BuildReport has already moved to the first record, so the pages are built before Eof
            // is first asked: a dataset of 3 records gives 3 rounds, and an empty one still gives
            // 1.
            report.Dataset->Next();
            more = !report.Dataset->Eof();
            // The next record's pages go on where this record's last page ended.
            if (more && pages.Count() > 0)
                ContinueOnLastPage(report, pages.Page(0).PrintToPrevPage);
        }
    }
}
}

// Carries out one pass for one report: refuses a template that prints itself, marks the pages used
// as sub-reports, runs the dialogs and then builds. Failures of type Exception go to
// ComposeCalculationError instead of the caller, who finds them in the engine's error state.
void BuildTemplatePages(TfrReport& report)
{
    ReportEngine& engine = Engine();
    TfrPages& pages = report.Pages();
    engine.NotifyList.clear();
    // A report of a composite may go on on the page the report before it left open.
    const bool partOfComposite = engine.MasterReport != nullptr && engine.MasterReport != &report;
    if (!partOfComposite)
        engine.Continuation = {};
    // Marks from an earlier pass are dropped here. The recursion test comes before the first
    // InitReport, so the early return leaves no page waiting for its DoneReport.
    for (Integer i = 0; i < pages.Count(); ++i) {
        pages.Page(i).Skip = false;
        if (PrintsItself(pages, i)) {
            engine.CurrentObject = nullptr;
            ComposeCalculationError(Format(SRecursiveSubReport, {pages.Page(i).Name}));
            return;
        }
    }
    // Needs a loop of its own after the reset above: in a shared loop page 0 could mark page 2,
    // and the turn of page 2 would wipe the mark again.
    for (Integer i = 0; i < pages.Count(); ++i)
        for (const auto& view : pages.Page(i).Objects)
            if (view->Typ == gtSubReport) {
                const Integer target = static_cast<TfrSubReportView&>(*view).SubPage;
                if (target >= 0 && target < pages.Count())
                    pages.Page(target).Skip = true;
            }
    try {
        // The dialogs run once, before the report pages are prepared; one that is cancelled ends
        // the build.
        if (engine.FirstPass || !report.DoublePass) {
            // Reached in the counting pass of a double build and in the only pass of a single one.
            // In the final pass of a double build FirstPass is false and DoublePass true, so the
            // user is not asked a second time.
            engine.DialogCancelled = false;
            for (Integer i = 0; i < pages.Count() && !engine.DialogCancelled; ++i)
                if (pages.Page(i).PageType == ptDialog)
                    pages.Page(i).InitReport();
        }
        if (!engine.DialogCancelled)
            BuildReportPages(report);
    } catch (const Exception& e) {
        ComposeCalculationError(e.Message());
    }
    // Also runs after an error or a cancelled dialog, and then reaches pages that were not
    // initialised, so DoneReport has to cope with those.
    for (Integer i = 0; i < pages.Count(); ++i)
        pages.Page(i).DoneReport();
}

void TfrReport::BuildReport()
{
    ReportEngine& engine = Engine();
    ProcessWindowMessages();
    FCanRebuild = true;
    engine.DrawMode = kPrintMode;
    engine.CurrentReport = this;
    // Values cached in an earlier pass would otherwise be carried into this one.
    FDictionary->ClearCache();
    InstallParserCallbacks();
    // Opens the dataset on its first record; BuildReportPages moves on from there and Exit ends
    // the round. A double build goes through the records twice, each time from the start.
    if (Dataset != nullptr && ReportType == rtMultiple) {
        Dataset->Init();
        Dataset->First();
    }
    BuildTemplatePages(*this);
    if (Dataset != nullptr && ReportType == rtMultiple)
        Dataset->Exit();
}

void TfrReport::ShowProgressStep(Integer pageNumber)
{
    // A handler takes the place of the window's line, and then no messages are processed here
    // either.
    if (OnProgress) {
        OnProgress(pageNumber);
        return;
    }
    if (!ShowProgress || FProgress == nullptr)
        return;
    AnsiString line = FProgress->LinePrefix + "  " + IntToStr(pageNumber);
    // The total is added in the final one of two passes, where the first has counted it, and
    // during an export. Page 3 of 12 then gives the prefix, 3, the kResFrom text and 12.
    if ((FSavedDoublePass && FinalPass) || ExportFilter != nullptr)
        line += " " + LoadReportString(kResFrom) + " " + IntToStr(Engine().TotalPages);
    FProgress->SetFirstLine(line);
    // Gives a click on cancel the chance to arrive; it sets Terminated, which the page loops test
    // before the next page.
    ProcessWindowMessages();
}

void TfrReport::SetPrinterTo(const AnsiString& printerName)
{
    // A template made for the virtual printer names it by the byte 1 alone. It is found by its
    // place, the last, not by its name: the list may have been made before or after the program
    // gave the engine its own texts, so that a lookup by name found it only now and then.
    if (!PrintToDefault) {
        TfrPrinter& printer = FrPrinter();
        const Integer index =
            printerName == "\x01" ? printer.VirtualPrinterIndex() : printer.Printers().IndexOf(printerName);
        // A name that is not in the list leaves the selected printer alone, yet PrinterName below
        // still records what was asked for.
        if (index >= 0)
            printer.SetPrinterIndex(index);
    }
    PrinterName = printerName;
}

// --- values ----------------------------------------------------------------------------------

bool TfrReport::SpecialValue(const AnsiString& upper, Variant& value)
{
    ReportEngine& engine = Engine();
    TfrBand* band = engine.CurrentBand;
    TfrPage* page = engine.CurrentPage;
    if (upper == "VALUE") value = engine.LastValue;
    else if (upper == "PAGE#") value = Variant(engine.PageNumber + 1);
    else if (upper == "DATE") value = VarFromDateTime(engine.Date);
    else if (upper == "TIME") value = VarFromDateTime(engine.Time);
    else if (upper == "LINE#") value = Variant(band != nullptr ? band->LineSource()->Positions[0] : 0);
    else if (upper == "LINETHROUGH#") value = Variant(band != nullptr ? band->LineSource()->Positions[1] : 0);
    else if (upper == "COLUMN#") value = Variant(page != nullptr ? page->ColumnPos : 0);
    else if (upper == "CURRENT#") value = Variant(page != nullptr ? page->CurrentPos : 0);
    else if (upper == "TOTALPAGES") value = Variant(engine.TotalPages);
    else if (upper == "CALCWIDTH") {
        TfrView* view = engine.CurrentObject;
        if (auto* memo = dynamic_cast<TfrMemoView*>(view)) {
            // The memo is expanded before Memo1 is measured. Another kind of object answers with
            // its own width, and no object at all with 0.
            memo->ExpandMemo();
            value = Variant(memo->CalcTextWidth(memo->Memo1));
        } else {
            value = Variant(view != nullptr ? view->Width : 0);
        }
    } else {
        return false;
    }
    return true;
}

// Looks a name up in a fixed order and stops at the first hit: OnGetValue, the dictionary,
// SpecialValue, the globals, page values such as CURY, object properties, constants, and at last
// the parser, which takes the name as an expression. The order decides which meaning wins: a
// dictionary variable called DATE hides the built-in one, and OnGetValue can override either.
void TfrReport::GetVariableValue(const AnsiString& name, Variant& value)
{
    ReportEngine& engine = Engine();
    value = Variant();
    if (OnGetValue) {
        // The handler declines a name by leaving the value empty.
        OnGetValue(name, value);
        if (value.Type() != varEmpty)
            return;
    }
    value = Variant(0);
    if (FDictionary->IsVariable(name)) {
        FDictionary->GetValue(name, value);
        return;
    }
    const AnsiString upper = UpperCase(name);
    if (SpecialValue(upper, value))
        return;
    if (engine.Globals.IndexOf(name) >= 0) {
        value = engine.Globals.GetVariable(name);
        return;
    }
    // From here on an empty value means that nothing has been found yet, so the 0 set above has to
    // go.
    value = Variant();
    TfrPage* page = engine.CurrentPage;
    // Without a current page the page names do not match here and fall through to the object
    // properties and constants.
    if (upper == "CURY" && page != nullptr) {
        value = Variant(page->CurY);
    } else if (upper == "FREESPACE" && page != nullptr) {
        // With CurBottomY at 1000 and CurY at 850, 150 units are left.
        value = Variant(page->CurBottomY - page->CurY);
    } else if (upper == "FINALPASS") {
        value = Variant(FinalPass);
    } else if (upper == "PAGEHEIGHT" && page != nullptr) {
        value = Variant(page->CurBottomY);
    } else if (upper == "PAGEWIDTH" && page != nullptr) {
        value = Variant(page->PrintableRight() - page->PrintableLeft());
    } else {
        const ResolvedProperty target = ResolveObjectProperty(name);
        if (target.Object != nullptr && target.Object->FindProperty(target.Property) != nullptr)
            value = target.Object->GetProperty(target.Property);
        else if (engine.Constants.IndexOf(name) >= 0)
            value = engine.Constants.GetVariable(name);
    }
    if (value.Type() != varEmpty)
        return;
    // The parser asks for the names in an expression through this same method. For A+B it asks for
    // A and B, which differ from the name being evaluated; for an unknown X it asks for X again,
    // and without this test that would go on without end.
    if (UpperCase(engine.EvaluatingName) != upper) {
        const AnsiString saved = engine.EvaluatingName;
        engine.EvaluatingName = name;
        try {
            value = engine.Parser.Calc(name);
        } catch (...) {
            // Evaluations nest, so the outer name must come back after a failure too; otherwise a
            // later lookup of this name would be taken for a repeat.
            engine.EvaluatingName = saved;
            throw;
        }
        engine.EvaluatingName = saved;
        return;
    }
    // While Collecting, an unknown name is no error and the value stays empty.
    if (!engine.Collecting)
        throw EParserError(LoadReportString(kResUndefinedSymbol) + " \"" + name + "\"");
}

void TfrReport::DoUserFunction(const AnsiString& name, const Variant& p1, const Variant& p2, const Variant& p3,
                               Variant& val)
{
    // The text 0 is the result when nobody takes the function, so an unknown name raises no error
    // here. Libraries are asked first, then TryReportProcedure, and OnUserFunction comes last.
    val = Variant("0");
    for (const auto& library : Engine().Libraries)
        if (library->OnFunction(name, p1, p2, p3, val))
            return;
    if (TryReportProcedure(name, p1, p2, p3, val))
        return;
    if (OnUserFunction)
        OnUserFunction(name, p1, p2, p3, val);
}

AnsiString TfrReport::GetFormattedValue(const AnsiString& expression, TfrView* view)
{
    ReportEngine& engine = Engine();
    const InlineFormat format = ParseInlineFormat(expression, view != nullptr ? view->Format : 0,
                                                  view != nullptr ? view->FormatStr : AnsiString());
    Variant value;
    GetVariableValue(format.Expression, value);
    // Stored before zeros are hidden, so VALUE still gives 0 where the printed text is blank.
    engine.LastValue = value;
    // Texts, null and empty values are ruled out before the comparison: the number 0 becomes
    // blank, the text 0 is printed.
    if (view != nullptr && view->Typ == gtMemo && (view->Flags & flHideZeros) != 0 && value.Type() != varString &&
        value.Type() != varOleStr && value.Type() != varNull && value.Type() != varEmpty && value == Variant(0))
        value = Variant(AnsiString());
    // While Collecting, the expression has been evaluated above, but no text is made from it.
    if (engine.Collecting)
        return {};
    return FormatValue(value, format.Word, format.FormatString);
}

void TfrReport::DoBeforePrint(TStrings& memo, TfrView* view)
{
    // The blob is loaded before the handler runs, so OnBeforePrint finds the view already filled
    // and may still change it.
    if (view != nullptr && view->BoundTable != nullptr && IsBlobField(view->BoundTable, view->BoundField))
        view->LoadFromField(*view->BoundTable, view->BoundField);
    if (OnBeforePrint)
        OnBeforePrint(memo, view);
}

// --- the form description ------------------------------------------------------------------

void TfrReport::DefineProperties(TFiler& filer)
{
    TComponent::DefineProperties(filer);
    // Stores the template as a version number and, with StoreInDFM set, a 32-bit length and that
    // many bytes. The reader goes by StoreInDFM too, so that property has to be read before this
    // one.
    filer.DefineBinaryProperty(
        "ReportForm",
        [this](TStream& stream) {
            stream.ReadI32LE();  // the version the template was stored with; the template says it again
            FStoredTemplate.clear();
            if (!StoreInDFM)
                return;
            const std::int32_t count = stream.ReadI32LE();
            // The length comes from the stream and is checked before memory is reserved for it:
            // with 40 bytes left, 41 and -1 both end in a read error.
            if (count < 0 || count > stream.Size() - stream.Position())
                throw EReadError(SReadError);
            FStoredTemplate.resize(std::size_t(count));
            stream.ReadBuffer(FStoredTemplate.data(), count);
        },
        [this](TStream& stream) {
            stream.WriteI32LE(kReportFormVersion);
            if (!StoreInDFM)
                return;
            const std::string bytes = SaveToBytes();
            stream.WriteI32LE(std::int32_t(bytes.size()));
            stream.WriteBuffer(bytes.data(), Longint(bytes.size()));
        },
        true);
}

// The reader in DefineProperties only keeps the raw bytes; they are parsed here, once the
// component's other properties have been read, and dropped afterwards because the pages now hold
// the template.
void TfrReport::Loaded()
{
    TComponent::Loaded();
    if (StoreInDFM && !FStoredTemplate.empty())
        LoadFromBytes(FStoredTemplate);
    FStoredTemplate.clear();
}

namespace
{
// The names carry no values, only their position, so their order in these three lists has to
// follow the enums.
const TEnumInfo PreviewZoomInfo{{"pzDefault", "pzPageWidth", "pzOnePage", "pzTwoPages"}};
const TEnumInfo PreviewButtonInfo{{"pbZoom", "pbLoad", "pbSave", "pbPrint", "pbFind", "pbHelp", "pbExit", "pbPageSetup"}};
const TEnumInfo ReportTypeInfo{{"rtSimple", "rtMultiple"}};
}

// Ties the names used in a stored form to the members, so a name changed here no longer matches
// forms saved earlier. The template is not in the list; it goes through DefineProperties as
// ReportForm.
template <>
void ClassDescription<TfrReport>::Describe(TClassTables& t)
{
    t.Field("Dataset", &TfrReport::Dataset);
    t.Field("DefaultCopies", &TfrReport::DefaultCopies).Default(1);
    t.Field("DefaultCollate", &TfrReport::DefaultCollate).Default(true);
    t.Field("GrayedButtons", &TfrReport::GrayedButtons).Default(false);
    t.Field("InitialZoom", &TfrReport::InitialZoom, PreviewZoomInfo);
    t.Field("MDIPreview", &TfrReport::MDIPreview).Default(false);
    t.Field("ModalPreview", &TfrReport::ModalPreview).Default(true);
    t.Field("ModifyPrepared", &TfrReport::ModifyPrepared).Default(true);
    t.Field("PreviewButtons", &TfrReport::PreviewButtons, PreviewButtonInfo);
    t.Field("PrintIfEmpty", &TfrReport::PrintIfEmpty).Default(true);
    t.Field("ReportType", &TfrReport::ReportType, ReportTypeInfo).Default(rtSimple);
    t.Field("ShowPrintDialog", &TfrReport::ShowPrintDialog).Default(true);
    t.Field("ShowProgress", &TfrReport::ShowProgress).Default(true);
    t.Field("StoreInDFM", &TfrReport::StoreInDFM).Default(false);
    t.Field("Title", &TfrReport::Title);
    t.Field("OnBeginDoc", &TfrReport::OnBeginDoc);
    t.Field("OnEndDoc", &TfrReport::OnEndDoc);
    t.Field("OnBeginPage", &TfrReport::OnBeginPage);
    t.Field("OnEndPage", &TfrReport::OnEndPage);
    t.Field("OnBeginBand", &TfrReport::OnBeginBand);
    t.Field("OnEndBand", &TfrReport::OnEndBand);
    t.Field("OnGetValue", &TfrReport::OnGetValue);
    t.Field("OnBeforePrint", &TfrReport::OnBeforePrint);
    t.Field("OnUserFunction", &TfrReport::OnUserFunction);
    t.Field("OnProgress", &TfrReport::OnProgress);
    t.Field("OnBeginColumn", &TfrReport::OnBeginColumn);
    t.Field("OnPrintColumn", &TfrReport::OnPrintColumn);
    t.Field("OnManualBuild", &TfrReport::OnManualBuild);
    t.Field("OnObjectClick", &TfrReport::OnObjectClick);
    t.Field("OnMouseOverObject", &TfrReport::OnMouseOverObject);
    t.Field("OnPrintReport", &TfrReport::OnPrintReport);
}
IMPLEMENT_CLASS(TfrReport)
