/*
 * Turns a template page into printed output by sorting its objects into run-time bands, linking
 * those bands and looping over the data to show them. InitReport has to come first, because the
 * later steps walk the band chains it builds; PrepareFirstCalculation follows, then FormPage, and
 * DoneReport drops the bands. FormPage starts DataLoop, which calls itself for each data level and
 * queues bands in FPending until FlushPending shows them, while CheckGroups closes and opens
 * groups between rows. NewColumn and NewPage move the shared position (CurrentColumn, XAdjust,
 * CurY, CurBottomY), and the engine's PageNumber and Continuation carry the state from one
 * template page to the next.
 */
#include "report/report_page.h"

#include "platform/rtl/collation.h"
#include "platform/rtl/format.h"
#include "platform/rtl/string_routines.h"
#include "report/report.h"
#include "report/report_band.h"
#include "report/report_dataset.h"
#include "report/report_dictionary.h"
#include "platform/rtl/exceptions.h"
#include "report/report_engine.h"
#include "report/report_memo.h"
#include "report/report_prepared.h"
#include "report/report_round.h"
#include "report/report_script.h"
#include "report/report_strings.h"

#include <algorithm>

namespace
{
// Dereferences the engine's current report without a check, so callers must run while one is set.
TfrReport& CurrentReport()
{
    return *Engine().CurrentReport;
}

bool IsTerminated()
{
    return CurrentReport().Terminated;
}

// Compiles a script; a compile error is a build error.
void CompileScript(const TStrings& source, TStrings& compiled)
{
    TStringList errors;
    Engine().Interpreter->PrepareScript(source, compiled, errors);
    // Only the first error is reported, even when the compiler lists several.
    if (errors.Count() > 0)
        ComposeCalculationError(errors[0]);
}

constexpr Byte kActionShow = 0;
constexpr Byte kActionFirst = 1;
constexpr Byte kActionNext = 2;

// Both edges count as inside: a band with Top 100 and Height 20 takes positions 100 to 120. Where
// two bands touch, the one filled first gets the object, because FillBandsOfType then removes it
// from the free list.
bool WithinBand(Integer position, const TfrBand& band)
{
    return position >= band.Top && position <= band.Top + band.Height;
}

// For each data level, the band types whose aggregate calls are evaluated with that level's data
// band as the source. The deeper the level, the more footers can total it; btNone only pads the
// rows to equal length.
constexpr std::pair<TfrBandType, std::array<TfrBandType, 7>> kFirstCalculation[] = {
    {btMasterData, {btPageFooter, btColumnFooter, btMasterFooter, btGroupFooter, btReportSummary, btNone, btNone}},
    {btDetailData, {btPageFooter, btColumnFooter, btMasterFooter, btDetailFooter, btGroupFooter, btReportSummary,
                    btNone}},
    {btSubDetailData, {btPageFooter, btColumnFooter, btMasterFooter, btDetailFooter, btSubDetailFooter,
                       btGroupFooter, btReportSummary}},
};
}

// --- preparation -----------------------------------------------------------------------------

void TfrPage::InitReport()
{
    ReportEngine& engine = Engine();
    engine.CurrentPage = this;
    if (PageType == ptDialog) {
        RunDialog();
        return;
    }
    // Every type gets an empty band with no view, so after this FBands has no null entry and code
    // may ask any type whether it is real. FillBandsOfType gives the first placeholder of a type
    // its view and creates further bands only for more views of that type.
    FAllBands.clear();
    for (Integer type = 0; type < kBandTypeCount; ++type) {
        FAllBands.push_back(std::make_unique<TfrBand>(this, TfrBandType(type)));
        FBands[type] = FAllBands.back().get();
    }
    std::vector<TfrView*> freeObjects;
    for (const auto& view : Objects) {
        view->IsPrepared = true;
        if (auto* memo = dynamic_cast<TfrMemoView*>(view.get()); memo != nullptr && !memo->HighlightCondition.empty())
            memo->HighlightCondition = engine.Parser.ToPostfix(memo->HighlightCondition);
        if ((view->Flags & flNotify) != 0)
            engine.NotifyList.push_back(view.get());
        view->Parent = nullptr;
        CompileScript(view->Script, view->CompiledScript);
        if (view->Typ != gtBand)
            freeObjects.push_back(view.get());
    }
    // The order matters. Cross bands go first, so that the horizontal bands can recognise an
    // object already claimed by a vertical strip as a cross cell. Child bands go last and get only
    // the objects that no other band took.
    for (Integer type = btCrossHeader; type <= btCrossFooter; ++type)
        FillBandsOfType(TfrBandType(type), freeObjects);
    for (Integer type = 0; type <= btGroupFooter; ++type)
        FillBandsOfType(TfrBandType(type), freeObjects);
    FillBandsOfType(btChild, freeObjects);
    TfrBand* none = FBands[btNone];
    // Objects outside every horizontal band end up in the btNone band, which FormPage shows once
    // at the start of each page it opens. This replaces a cross band parent set earlier.
    for (TfrView* view : freeObjects) {
        view->Parent = none;
        none->Objects.push_back(view);
    }
    AssignCrossDataSources();
    LinkHeadersAndFooters();
    LinkGroupsAndChildren();
    if (Columns <= 0)
        Columns = 1;
    // Shares the printable width left after the gaps. With limits 20 and 740, three columns and a
    // gap of 15, it is (720 - 30) / 3 = 230. The 64-bit arithmetic keeps extreme margins or gaps
    // from overflowing before the clamp.
    ColumnWidth = ClampToPageRange((Int64(PrintableRight()) - PrintableLeft() - (Int64(Columns) - 1) * ColumnGap) /
                                   Columns);
    ColumnPos = 1;
    CurrentPos = 1;
    Prepared = true;
}

// Creates the bands of one type, moves the free objects lying on them into them, with positions
// made relative to the band, and chains the bands from top to bottom. A type without band views
// keeps its placeholder.
void TfrPage::FillBandsOfType(TfrBandType type, std::vector<TfrView*>& freeObjects)
{
    std::vector<TfrBand*> bands;
    for (const auto& view : Objects) {
        auto* bandView = dynamic_cast<TfrBandView*>(view.get());
        if (bandView == nullptr || bandView->BandType() != type)
            continue;
        TfrBand* band = FBands[type];
        if (band->View != nullptr) {
            FAllBands.push_back(std::make_unique<TfrBand>(this, type));
            band = FAllBands.back().get();
        }
        band->View = bandView;
        bandView->Parent = band;
        band->Memo.SetStrings(bandView->Memo);
        band->Script.SetStrings(bandView->Script);
        CompileScript(band->Script, band->CompiledScript);
        band->Left = bandView->Left;
        band->Width = bandView->Width;
        band->Top = bandView->Top;
        band->Height = bandView->Height;
        band->Flags = bandView->Flags;
        band->Visible = bandView->Visible != 0;
        band->Name = bandView->Name;
        band->ColumnCounter = 1;
        band->Stretched = (band->Flags & flStretched) != 0;
        band->PrintIfSubsetEmptyFlag = (band->Flags & flBandPrintIfSubsetEmpty) != 0;
        band->PrintChildIfInvisible = (band->Flags & flBandPrintChildIfInvisible) != 0;
        // A page marked Skip ignores the page break and break flags of its bands.
        band->NewPageAfter = !Skip && (band->Flags & flBandNewPageAfter) != 0;
        band->Breaked = !Skip && (band->Flags & flBandBreaked) != 0;
        band->SetDataSource(bandView->DataSourceText());
        if (band->IsCrossBand()) {
            // A cross band takes the objects in its vertical strip; they stay free for the
            // horizontal bands, where they become cells.
            for (TfrView* view : freeObjects) {
                if (view->Parent == nullptr && view->Left >= band->Left && view->Left <= band->Left + band->Width) {
                    view->Left -= band->Left;
                    view->Parent = band;
                    band->Objects.push_back(view);
                }
            }
            bands.push_back(band);
            continue;
        }
        // Moves matching objects from the free list into the band. A cell keeps its cross band as
        // Parent, although this band also lists it, and HasCrossCells records that such cells
        // exist.
        auto join = [&](bool subReports) {
            for (auto it = freeObjects.begin(); it != freeObjects.end();) {
                TfrView* view = *it;
                if ((view->Typ == gtSubReport) == subReports && WithinBand(view->Top, *band)) {
                    view->Top -= band->Top;
                    if (view->Parent != nullptr && view->Parent->IsCrossBand())
                        band->HasCrossCells = true;
                    else
                        view->Parent = band;
                    band->Objects.push_back(view);
                    it = freeObjects.erase(it);
                } else {
                    ++it;
                }
            }
        };
        // Sub-reports join in a second pass, so they come after the band's other objects in its
        // list.
        join(false);
        join(true);
        bands.push_back(band);
    }
    if (bands.empty())
        return;
    // Template order need not be page order, so the chain is sorted by Top; bands at the same
    // height keep their template order. The linking steps rely on this, as does the order in which
    // data bands print. LastBand is set on the head only.
    std::stable_sort(bands.begin(), bands.end(), [](TfrBand* a, TfrBand* b) { return a->Top < b->Top; });
    FBands[type] = bands.front();
    for (std::size_t i = 0; i < bands.size(); ++i) {
        bands[i]->Prev = i > 0 ? bands[i - 1] : nullptr;
        bands[i]->Next = i + 1 < bands.size() ? bands[i + 1] : nullptr;
    }
    bands.front()->LastBand = bands.back();
}

void TfrPage::AssignCrossDataSources()
{
    TfrBand* cross = FBands[btCrossData];
    if (cross->View == nullptr)
        return;
    const AnsiString list = cross->View->DataSourceText();
    if (list.find(';') == AnsiString::npos)
        return;
    std::size_t start = 0;
    // Each pair has to end with a semicolon, since the loop runs from one semicolon to the next.
    // "Master1=Sales;Detail1=Items;" gives two assignments, and an entry without an equals sign is
    // passed over. The band name is trimmed, the source is taken as written.
    for (std::size_t end = list.find(';'); end != AnsiString::npos; start = end + 1, end = list.find(';', start)) {
        const std::string_view pair = std::string_view(list).substr(start, end - start);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            continue;
        const AnsiString bandName = Trim(pair.substr(0, equals));
        const AnsiString source(pair.substr(equals + 1));
        for (const auto& band : FAllBands)
            if (band->Typ >= btMasterHeader && band->Typ <= btChild && band->View != nullptr &&
                AnsiCompareText(band->View->Name, bandName) == 0)
                band->SetCrossDataSource(source);
    }
}

void TfrPage::LinkHeadersAndFooters()
{
    constexpr std::array<std::array<TfrBandType, 3>, 3> kTriples = {{
        {btMasterHeader, btMasterData, btMasterFooter},
        {btDetailHeader, btDetailData, btDetailFooter},
        {btSubDetailHeader, btSubDetailData, btSubDetailFooter},
    }};
    for (const auto& [headerType, dataType, footerType] : kTriples) {
        for (TfrBand* header = FBands[headerType]; header != nullptr && header->IsReal(); header = header->Next) {
            for (TfrBand* data = FBands[dataType]; data != nullptr && data->IsReal(); data = data->Next) {
                // Because the chain is sorted, the first data band at or below the header's bottom
                // edge is the nearest one. A header at Top 40 with Height 20 matches a data band
                // at Top 60. If that band already has a header, the later header stays unlinked.
                if (data->Top >= header->Top + header->Height) {
                    if (data->Header == nullptr) {
                        data->Header = header;
                        header->DataBand = data;
                    }
                    break;
                }
            }
        }
        for (TfrBand* footer = FBands[footerType]; footer != nullptr && footer->IsReal(); footer = footer->Next) {
            TfrBand* last = nullptr;
            // Keeps the last data band that ends at or above the footer, which is the nearest one.
            // A band at Top 60 with Height 20 can take a footer at Top 80; the first footer to
            // claim a band keeps it.
            for (TfrBand* data = FBands[dataType]; data != nullptr && data->IsReal(); data = data->Next)
                if (data->Top + data->Height <= footer->Top)
                    last = data;
            if (last != nullptr && last->Footer == nullptr) {
                last->Footer = footer;
                footer->DataBand = last;
            }
        }
    }
}

void TfrPage::LinkGroupsAndChildren()
{
    std::vector<TfrBand*> headers;
    std::vector<TfrBand*> footers;
    for (TfrBand* b = FBands[btGroupHeader]; b != nullptr && b->IsReal(); b = b->Next)
        headers.push_back(b);
    for (TfrBand* b = FBands[btGroupFooter]; b != nullptr && b->IsReal(); b = b->Next)
        footers.push_back(b);
    // Headers nest from the outside in and footers from the inside out, so they pair in opposite
    // order. With headers H1, H2, H3 and footers F1, F2, the pairs are H3 with F1 and H2 with F2,
    // and H1 has no footer.
    for (std::size_t i = 0; i < headers.size() && i < footers.size(); ++i) {
        headers[headers.size() - 1 - i]->Footer = footers[i];
        footers[i]->DataBand = headers[headers.size() - 1 - i];
    }
    for (const auto& band : FAllBands) {
        if (band->View == nullptr || band->View->ChildBand.empty())
            continue;
        // Parent is the run-time band made from that view, so the lookup works only after all the
        // types have been filled.
        auto* childView = dynamic_cast<TfrBandView*>(FindObject(band->View->ChildBand));
        if (childView != nullptr && childView->Parent != nullptr && childView->Parent != band.get()) {
            band->Child = childView->Parent;
            band->Child->ChildOf = band.get();
        }
    }
    // Child bands that lead back to their first band would be shown without end.
    for (const auto& band : FAllBands) {
        TfrBand* child = band->Child;
        // Follows the child links until they end or return to the starting band. The step limit is
        // needed for a band that leads into a loop it is not part of: with C to A, A to B and B to
        // A, the walk from C never meets C again, and the loop is found when the walk starts at A
        // or B.
        for (std::size_t steps = 0; child != nullptr && child != band.get() && steps < FAllBands.size(); ++steps)
            child = child->Child;
        if (child == band.get()) {
            Engine().CurrentObject = band->View;
            ComposeCalculationError(Format(SChildBandCycle, {band->Name}));
            band->Child = nullptr;
            return;
        }
    }
    TfrBand* master = FBands[btMasterData];
    if (master == nullptr || !master->IsReal())
        return;
    // Each group header joins the data band named in its Master, or the first master band when
    // none is found. Headers are added from top to bottom, so FirstGroup is the outermost group
    // and LastGroup the innermost, the order CheckGroups depends on.
    for (TfrBand* header : headers) {
        TfrBand* data = master;
        if (header->View != nullptr && !header->View->Master.empty())
            if (auto* named = dynamic_cast<TfrBandView*>(FindObject(header->View->Master)); named && named->Parent)
                data = named->Parent;
        header->DataBand = data;
        header->PrevGroup = data->LastGroup;
        if (data->LastGroup != nullptr)
            data->LastGroup->NextGroup = header;
        else
            data->FirstGroup = header;
        data->LastGroup = header;
    }
}

// The views outlive the bands, so their Parent pointers and the queue are cleared before FAllBands
// destroys what they point to.
void TfrPage::DoneReport()
{
    CloseDialog();
    FPending.clear();
    for (const auto& view : Objects)
        view->Parent = nullptr;
    FAllBands.clear();
    FBands = {};
    PreviousBand = nullptr;
    Prepared = false;
}

// Gathers the aggregate calls from the scripts and memo texts of a band, its objects and its child
// bands, and evaluates each collected call. PrepareFirstCalculation sets Collecting and
// AggregateSource beforehand.
void TfrPage::CalculateBandOnce(TfrBand* band)
{
    ReportEngine& engine = Engine();
    TStringList calls;
    int guard = 0;
    for (TfrBand* b = band; b != nullptr && guard < 1000; b = b->Child, ++guard) {
        engine.CurrentBand = b;
        calls.Clear();
        SplitAggregateCalls(TStringList(), b->CompiledScript, &CurrentReport().Dictionary().Variables, calls);
        for (TfrView* view : b->Objects) {
            SplitAggregateCalls(TStringList(), view->CompiledScript, nullptr, calls);
            if (auto* memo = dynamic_cast<TfrMemoView*>(view))
                SplitAggregateCalls(memo->Memo, TStringList(), &CurrentReport().Dictionary().Variables, calls);
        }
        for (Integer i = 0; i < calls.Count(); ++i)
            engine.Parser.Calc(calls[i]);
    }
}

// Drops the old binding first, so an object whose text no longer names a field does not keep a
// stale table. Text-only memos are left unbound.
void TfrPage::BindDatabaseFields()
{
    ReportEngine& engine = Engine();
    TfrDataDictionary& dictionary = CurrentReport().Dictionary();
    engine.CurrentPage = this;
    for (const auto& view : Objects) {
        view->BoundTable = nullptr;
        view->BoundField = -1;
        if (view->Typ == gtMemo && (view->Flags & flTextOnly) != 0)
            continue;
        const AnsiString text = view->Memo.Text();
        // Searching from the end tolerates characters after the bracket, such as a line break. For
        // "[Orders.Photo]" the bracket is at 13, so the 12 characters from position 1 are looked
        // up. An empty "[]" is too short to qualify.
        const std::size_t close = text.rfind(']');
        if (text.size() <= 2 || text[0] != '[' || close == AnsiString::npos || close < 1)
            continue;
        engine.CurrentBand = view->Parent;
        ReportTable* table = nullptr;
        Integer field = -1;
        if (dictionary.FieldOf(text.substr(1, close - 1), table, field)) {
            view->BoundTable = table;
            view->BoundField = field;
        }
    }
    engine.CurrentBand = nullptr;
}

void TfrPage::PrepareFirstCalculation()
{
    if (PageType != ptReport)
        return;
    ReportEngine& engine = Engine();
    engine.Collecting = true;
    // An exception is turned into a calculation error here, so Collecting and AggregateSource are
    // reset below even when an expression fails.
    try {
        BindDatabaseFields();
        for (const auto& [dataType, types] : kFirstCalculation) {
            for (TfrBand* data = FBands[dataType]; data != nullptr && data->IsReal() && data->DataSet != nullptr;
                 data = data->Next) {
                engine.AggregateSource = data;
                for (TfrBandType type : types) {
                    if (type == btNone)
                        continue;
                    for (TfrBand* band = FBands[type]; band != nullptr && band->IsReal(); band = band->Next)
                        CalculateBandOnce(band);
                }
            }
        }
        if (FBands[btCrossData]->IsReal()) {
            engine.AggregateSource = FBands[btCrossData];
            CalculateBandOnce(FBands[btCrossFooter]);
        }
    } catch (const Exception& e) {
        ComposeCalculationError(e.Message());
    }
    engine.Collecting = false;
    engine.AggregateSource = nullptr;
}

// --- building --------------------------------------------------------------------------------

void TfrPage::RunScriptLines(const TStrings& lines)
{
    if (lines.Count() == 0)
        return;
    Engine().CurrentObject = nullptr;
    TStringList compiled;
    CompileScript(lines, compiled);
    try {
        Engine().Interpreter->DoScript(compiled);
    } catch (const Exception& e) {
        ComposeCalculationError(e.Message());
    }
}

void TfrPage::AddPreparedPage()
{
    ReportEngine& engine = Engine();
    engine.PageNumber = CurrentReport().EMFPages().AddPage(*this);
}

// The gate between drawing and recording: a band that exists is either shown at once or noted for
// Play. Placeholders are ignored, so callers need not check.
void TfrPage::ShowBandIfReal(TfrBand* band)
{
    if (band == nullptr || !band->IsReal())
        return;
    if (Recording)
        RecordList.emplace_back(band, kActionShow);
    else
        band->Show();
}

// PlayPosition advances only after a step is complete. When a band does not fit, the position
// stays on it, and the next call starts with that same band.
bool TfrPage::Play()
{
    while (PlayPosition < RecordList.size()) {
        if (IsTerminated())
            return false;
        const auto [band, action] = RecordList[PlayPosition];
        if (action == kActionShow) {
            if (band->Show())
                return true;  // suspended: shown again on the next page
        } else if (action == kActionFirst) {
            band->DataSet->First();
            band->ResetCounters(1);
            band->Positions[1] = 1;
        } else {
            // Repeats the counting DataLoop does after a row, which it leaves out while recording,
            // so that the numbers are right when the band is really shown.
            band->DataSet->Next();
            ++CurrentPos;
            ++band->Positions[0];
            ++band->Positions[1];
        }
        ++PlayPosition;
    }
    return false;
}

void TfrPage::FlushPending()
{
    // The queue is emptied before anything is shown, so a band added during a Show waits for the
    // next flush and cannot disturb this loop. After a termination the remaining bands are
    // dropped.
    std::vector<TfrBand*> pending;
    pending.swap(FPending);
    for (TfrBand* band : pending) {
        if (IsTerminated())
            return;
        ShowBandIfReal(band);
    }
}

Integer TfrPage::DeepestLevel() const
{
    if (FBands[btSubDetailData] != nullptr && FBands[btSubDetailData]->IsReal())
        return 3;
    if (FBands[btDetailData] != nullptr && FBands[btDetailData]->IsReal())
        return 2;
    return 1;
}

// Builds the whole output of one template page, which may fill several prepared pages. In
// recording mode only the title, data and summary are noted, because the parent page supplies the
// paper, page headers and footers.
void TfrPage::FormPage()
{
    ReportEngine& engine = Engine();
    TfrReport& report = CurrentReport();
    if (Recording) {
        PreviousBand = nullptr;
        ShowBandIfReal(FBands[btReportTitle]);
        DataLoop(1);
        ShowBandIfReal(FBands[btReportSummary]);
        return;
    }
    TfrBand* master = FBands[btMasterData];
    auto& continuation = engine.Continuation;
    // With PrintIfEmpty off, a page whose first master band has no data set or no rows produces
    // nothing. A pending continuation is used up here as well, so it does not reach the next page.
    if (!report.PrintIfEmpty) {
        TfrDataset* dataset = master != nullptr ? master->DataSet : nullptr;
        if (dataset != nullptr)
            dataset->First();
        if (dataset == nullptr || dataset->Eof()) {
            if (continuation.Pending) {
                continuation.Pending = false;
                ++engine.PageNumber;
            }
            return;
        }
    }
    DisableRepeatHeader = false;
    RunScriptLines(Script);
    if (continuation.Pending && continuation.Y == continuation.Bottom) {
        continuation.Pending = false;  // the page it would go on is full
        engine.PageNumber = report.EMFPages().Count();
    }
    const bool continuing = continuation.Pending;
    const bool afterFooter = continuing && continuation.AfterFooter;
    // When the previous page's footer is already printed, the usable area ends where that page's
    // did, above the footer, instead of at the printable bottom.
    CurBottomY = afterFooter ? continuation.Bottom : PrintableBottom();
    CurrentColumn = 0;
    XAdjust = PrintableLeft();
    if (continuing) {
        CurY = continuation.Y;
    } else {
        AddPreparedPage();
        CurY = PrintableTop();
        ShowBandIfReal(FBands[btOverlay]);
        ShowBandIfReal(FBands[btNone]);
    }
    bool titleBrokePage = false;
    if (!report.OnManualBuild) {
        TfrBand* title = FBands[btReportTitle];
        // If the title broke the page, NewPage has already shown the page and column headers, so
        // they are not shown again below.
        titleBrokePage = title->IsReal() && title->Show();
    }
    if (!titleBrokePage) {
        TfrBand* header = FBands[btPageHeader];
        if (header->IsReal() && header->OnFirstPage())
            header->Show();
        ShowBandIfReal(FBands[btColumnHeader]);
    }
    if (report.OnManualBuild) {
        report.OnManualBuild(this);
    } else {
        DataLoop(1);
        // From here on only closing bands print: a break caused by the summary must neither print
        // the column footer again nor repeat group and data headers.
        DisableRepeatHeader = true;
        ShowBandIfReal(FBands[btColumnFooter]);
        ShowBandIfReal(FBands[btReportSummary]);
        DisableRepeatHeader = false;
    }
    // Notes where a following page could go on, before the footers are printed. If a later column
    // is in use, the space beside it is partly taken, so the bottom is stored; Y then equals
    // Bottom, and the next FormPage opens a fresh page.
    continuation.Y = CurrentColumn > 0 ? CurBottomY : CurY;
    continuation.Bottom = CurBottomY;
    CurrentColumn = 0;
    XAdjust = PrintableLeft();
    // ShowPageFooters leaves PageNumber at the page count, so the index is kept here and the next
    // page's number is derived from it at the end.
    const Integer noted = engine.PageNumber;
    TfrBand* footer = FBands[btPageFooter];
    bool footerPrinted = continuation.Pending && continuation.AfterFooter;
    if (!report.OnManualBuild && !IsTerminated() && footer->IsReal() &&
        ((report.EMFPages().Count() == 1 && footer->OnFirstPage()) || footer->OnLastPage())) {
        // ShowPageFooters refuses page 0 unless the footer is allowed on the first page. Setting
        // the flag for this one call lets a footer meant for the last page print when the report
        // has a single page.
        const Word savedFlags = footer->Flags;
        footer->Flags |= flBandOnFirstPage;
        ShowPageFooters();
        footer->Flags = savedFlags;
        footerPrinted = true;
    }
    continuation.AfterFooter = footerPrinted;
    continuation.Pending = false;
    if (report.OnEndPage)
        report.OnEndPage(engine.PageNumber);
    engine.PageNumber = noted + 1;
    PreviousBand = nullptr;
}

// Runs one data level. Headers and rows wait in FPending until the deepest level has a row, so a
// parent is not printed before it is known to have details. Example: master A has no details and B
// has two. A is removed, the header stays queued, then header, B and the first detail print
// together, and the second detail prints alone.
void TfrPage::DataLoop(Integer level)
{
    const TfrBandType type = level == 1 ? btMasterData : level == 2 ? btDetailData : btSubDetailData;
    const Integer deepest = DeepestLevel();
    for (TfrBand* band = FBands[type]; band != nullptr && band->IsReal(); band = band->Next) {
        TfrDataset* dataset = band->DataSet;
        if (dataset == nullptr)
            continue;
        dataset->First();
        if (Recording) {
            RecordList.emplace_back(band, kActionFirst);
        } else {
            band->ResetCounters(1);
            band->Positions[1] = 1;
        }
        for (TfrBand* group = band->FirstGroup; group != nullptr; group = group->NextGroup)
            group->ResetCounters(0);
        if (dataset->Eof())
            continue;
        for (TfrBand* group = band->FirstGroup; group != nullptr; group = group->NextGroup) {
            ++group->Positions[0];
            ++group->Positions[1];
            AddPendingBand(group);
        }
        if (band->Header != nullptr)
            AddPendingBand(band->Header);
        if (band->Footer != nullptr)
            band->Footer->ResetAggregates();
        while (!dataset->Eof() && !IsTerminated()) {
            AddPendingBand(band);
            bool counted = true;
            if (level == deepest) {
                FlushPending();
            } else {
                // The inner level flushes the queue as soon as it has a row to show. A queue that
                // is still filled afterwards means this row had nothing below it.
                DataLoop(level + 1);
                if (!FPending.empty()) {
                    if (band->PrintIfSubsetEmpty()) {
                        FlushPending();
                    } else {
                        std::erase(FPending, band);
                        counted = false;
                    }
                }
            }
            // The groups are checked on the next record, so a group closes before the first row of
            // the following group is queued.
            dataset->Next();
            CheckGroups(band);
            if (Recording) {
                RecordList.emplace_back(band, kActionNext);
            } else if (counted) {
                ++CurrentPos;
                ++band->Positions[0];
                ++band->Positions[1];
                // No page break follows the last row, which would otherwise leave a page with no
                // more rows of this band.
                if (!dataset->Eof() && band->NewPageAfter && band->Visible)
                    NewPage();
            }
        }
        // A queue that is still filled means the band's rows were held back, so its waiting header
        // is taken off and no footer is shown.
        if (!FPending.empty())
            FPending.pop_back();
        else if (band->Footer != nullptr)
            ShowBandIfReal(band->Footer);
    }
}

// Compares the record just reached with the open groups, from the outermost inwards. The first
// group that differs closes together with all the groups inside it; at the end of the data, all of
// them close.
void TfrPage::CheckGroups(TfrBand* band)
{
    if (band->FirstGroup == nullptr)
        return;
    TfrDataset* dataset = band->DataSet;
    const bool ended = dataset->Eof();
    TfrBand* changed = ended ? band->FirstGroup : nullptr;
    for (TfrBand* group = band->FirstGroup; group != nullptr && changed == nullptr; group = group->NextGroup) {
        if (!group->HasGroupValue) {
            changed = group;
            break;
        }
        Variant value;
        Engine().Parser.CalcPostfix(group->GroupCondition, value);
        if (!(value == group->GroupValue))
            changed = group;
    }
    if (changed == nullptr)
        return;
    // Footers must print with the values of the group's last record, so the data set steps back
    // for the flush and forward again afterwards. At the end of the data no step is made.
    if (!ended)
        dataset->Prior();
    // Footers are queued from the innermost group out to the changed one. With groups Country and
    // City, a new country queues the City footer, then the Country footer. City's counters are
    // reset, while Country's go on counting.
    for (TfrBand* group = band->LastGroup; group != nullptr; group = group->PrevGroup) {
        if (group->Footer != nullptr)
            AddPendingBand(group->Footer);
        if (group == changed)
            break;
        group->ResetCounters(0);
        if (group->Footer != nullptr)
            group->Footer->ResetCounters(0);
    }
    FlushPending();
    if (ended)
        return;
    dataset->Next();
    if (changed->NewPageAfter && changed->Visible)
        NewPage();
    // New headers are queued from the changed group inwards and print with the next row that is
    // shown.
    for (TfrBand* group = changed; group != nullptr; group = group->NextGroup) {
        ++group->Positions[0];
        ++group->Positions[1];
        AddPendingBand(group);
    }
    // DataLoop adds one right after this for a row that counted, so numbering within the new group
    // starts at 1.
    band->Positions[0] = 0;
}

void TfrPage::NewPage()
{
    // A build that failed inside a page break starts no more pages while it unwinds.
    if (IsTerminated())
        return;
    TfrReport& report = CurrentReport();
    // PageNumber is a zero-based index, so the page about to start is two higher: leaving index 0
    // reports page 2.
    report.ShowProgressStep(Engine().PageNumber + 2);
    if (!DisableRepeatHeader)
        ShowBandIfReal(FBands[btColumnFooter]);
    // The closing bands must print before AddPreparedPage moves PageNumber to the new page. This
    // call also returns to the first column, where the new page begins.
    ShowPageFooters();
    CurBottomY = PrintableBottom();
    AddPreparedPage();
    // The new page is not shared with an earlier template page. The flag is cleared only now,
    // because ShowPageFooters reads it to tell whether the old page already has its footer.
    Engine().Continuation.Pending = false;
    ShowBandIfReal(FBands[btOverlay]);
    CurY = PrintableTop();
    ShowBandIfReal(FBands[btPageHeader]);
    ShowBandIfReal(FBands[btColumnHeader]);
}

// Moves to the next column, or to a new page after the last one, then repeats the headers the
// given band needs. With width 230 and gap 15, XAdjust goes from 20 to 265 to 510.
void TfrPage::NewColumn(TfrBand* band)
{
    if (CurrentColumn < Columns - 1) {
        ShowBandIfReal(FBands[btColumnFooter]);
        ++CurrentColumn;
        ++ColumnPos;
        XAdjust = ClampToPageRange(Int64(XAdjust) + ColumnWidth + ColumnGap);
        CurY = FirstColumnY;
        ShowBandIfReal(FBands[btColumnHeader]);
    } else {
        NewPage();
    }
    if (DisableRepeatHeader || band == nullptr)
        return;
    TfrBand* data = band->IsDataBand() ? band : band->Typ == btGroupHeader ? band->DataBand : nullptr;
    if (data == nullptr)
        return;
    // Repeats the headers of the groups around the band, outermost first. If the band is itself a
    // group header, the loop stops there, since that band is about to be shown anyway.
    for (TfrBand* group = data->FirstGroup; group != nullptr && group != band; group = group->NextGroup) {
        if (group->RepeatHeader()) {
            group->Repeating = true;
            group->Show();
            group->Repeating = false;
        }
    }
    // The data header is repeated only for the data band itself; a group header that breaks comes
    // before it.
    if (band == data && data->Header != nullptr && data->Header->RepeatHeader()) {
        data->Header->Repeating = true;
        data->Header->Show();
        data->Header->Repeating = false;
    }
}

void TfrPage::ShowPageFooters()
{
    ReportEngine& engine = Engine();
    TfrReport& report = CurrentReport();
    CurrentColumn = 0;
    XAdjust = PrintableLeft();
    TfrBand* footer = FBands[btPageFooter];
    const bool footerThere = engine.Continuation.Pending && engine.Continuation.AfterFooter;
    if (!footerThere && (engine.PageNumber > 0 || footer->OnFirstPage())) {
        // Visits each prepared page from the current index to the last, so pages added beyond the
        // current one get their footer too. PageNumber is set before the event and the footer,
        // which both work on that page.
        for (Integer page = engine.PageNumber; page < report.EMFPages().Count(); ++page) {
            engine.PageNumber = page;
            if (report.OnEndPage)
                report.OnEndPage(page);
            ShowBandIfReal(footer);
        }
    }
    engine.PageNumber = report.EMFPages().Count();
}

// Searches the chains type by type, ignoring case, and shows the first match. It calls Show
// directly, so the band is drawn and not recorded; an unknown name does nothing.
void TfrPage::ShowBandByName(std::string_view name)
{
    for (TfrBand* first : FBands)
        for (TfrBand* band = first; band != nullptr; band = band->Next)
            if (band->View != nullptr && AnsiCompareText(band->View->Name, name) == 0) {
                band->Show();
                return;
            }
}
