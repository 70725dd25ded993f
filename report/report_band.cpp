/*
 * Takes one band of a report page through a build: links it to its records, keeps the running
 * totals, measures it, breaks the page when room runs out and prints its objects. Show is the way
 * in: it runs the band's script, gets the height needed from CalcBandHeight and passes on to
 * DoDraw, which prints in one piece or through SplitAcrossPages. Parent's CurY, CurBottomY and
 * XAdjust carry the position from band to band; a page break can move them, so they are read again
 * afterwards. Totals live in the band that AggregateSource points to and start over when the band
 * named in their key has been shown.
 */
#include "report/report_band.h"

#include "platform/rtl/format.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/string_routines.h"
#include "report/report.h"
#include "report/report_data_links.h"
#include "report/report_dataset.h"
#include "report/report_engine.h"
#include "report/report_memo.h"
#include "report/report_page.h"
#include "report/report_prepared.h"
#include "report/report_round.h"
#include "report/report_script.h"
#include "report/report_simple_views.h"
#include "report/report_strings.h"

#include <algorithm>

namespace
{
// Passed to PageBreakCheck as a height that finds no room while CurBottomY is below top + 10000,
// which turns the check into an unconditional break.
constexpr Integer kForceBreakHeight = 10000;

// The parts of an aggregate key: band name, function code, expression and flag, joined by #1.
struct AggregateKey
{
    AnsiString Column;  // "0" for a cross-tab template, a column number for its copy, else ""
    AnsiString BandName;
    char Code = 0;
    AnsiString Expression;
    // "1" lets the entry take in records even while the data band is invisible; see
    // UpdateAggregates.
    AnsiString Flag;
};

// Takes a key apart at its #1 separators. Four fields are band name, code, expression and flag;
// with five or more the first one is the column. With fewer than four the parts stay empty and
// Code stays 0.
AggregateKey SplitAggregateKey(const AnsiString& key)
{
    AggregateKey parts;
    std::vector<AnsiString> fields;
    // A closing #1 is cut off first. Otherwise a key of four fields would end in an empty fifth
    // one, and its band name would be taken for a column.
    const std::string_view text =
        !key.empty() && key.back() == 1 ? std::string_view(key).substr(0, key.size() - 1) : std::string_view(key);
    std::size_t start = 0;
    // The loop runs one step past the last character, so that the last field is closed too.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == 1) {
            fields.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // A cross-tab template entry starts with "0" or a column number; the band name follows.
    if (fields.size() >= 5) {
        parts.Column = fields[0];
        fields.erase(fields.begin());
    }
    if (fields.size() >= 4) {
        parts.BandName = fields[0];
        parts.Code = fields[1].empty() ? 0 : fields[1][0];
        parts.Expression = fields[2];
        parts.Flag = fields[3];
    }
    return parts;
}

Variant InitialAggregate(char code)
{
    if (code == kAggregateMin)
        return Variant(kMinAggregateStart);
    // MAX starts below every value, so that a run of negative values gives the largest of them.
    if (code == kAggregateMax)
        return Variant(-kMinAggregateStart);
    return Variant(0);
}

// A null or empty value takes part in every aggregate as 0, in minimum and maximum as well.
Variant ZeroForNull(const Variant& value)
{
    return value.Type() == varNull || value.Type() == varEmpty ? Variant(0) : value;
}

TfrReport* CurrentReport()
{
    return Engine().CurrentReport;
}

}

TfrBand::TfrBand(TfrPage* page, TfrBandType type) : Parent(page), Typ(type)
{
}

// Data sources get their Exit, and owned ones are deleted, before the band goes. The engine's link
// is cleared so that it does not point to a freed band.
TfrBand::~TfrBand()
{
    ReleaseDataSource();
    if (Engine().CurrentBand == this)
        Engine().CurrentBand = nullptr;
}

// A band without a view is real only as a btNone band that has objects. DoDraw prints nothing for
// a band that is not real.
bool TfrBand::IsReal() const
{
    return View != nullptr || (Typ == btNone && !Objects.empty());
}

bool TfrBand::OnFirstPage() const
{
    return (Flags & flBandOnFirstPage) != 0;
}

bool TfrBand::OnLastPage() const
{
    return (Flags & flBandOnLastPage) != 0;
}

bool TfrBand::RepeatHeader() const
{
    return (Flags & flBandRepeatHeader) != 0;
}

bool TfrBand::PrintIfSubsetEmpty() const
{
    return PrintIfSubsetEmptyFlag;
}

// Climbs from a child band to the head of its chain. The guard ends the walk after 1000 steps
// should the links form a ring.
TfrBand* TfrBand::LineSource()
{
    TfrBand* band = this;
    for (int guard = 0; band->ChildOf != nullptr && guard < 1000; ++guard)
        band = band->ChildOf;
    return band;
}

// --- data source -----------------------------------------------------------------------------

namespace
{
// The data source a band's text names: a record count (a text starting with a digit 1 to 9),
// which the band then owns, or a data source component.
TfrDataset* NamedDataSource(const AnsiString& name, bool& owned)
{
    owned = false;
    if (name.empty())
        return nullptr;
    if (name[0] >= '1' && name[0] <= '9') {
        owned = true;
        return MakeCountedDataSource(StrToIntDef(name, 0)).release();
    }
    // The cast gives nullptr both for a name not found and for a component that is no data source.
    return dynamic_cast<TfrDataset*>(FindComponentByName(CurrentReport(), name));
}

// Ends the use of a data source: Exit for both kinds, delete only for one the band owns. The link
// is cleared before Exit runs, so code reached from there no longer finds the data source on the
// band.
void Release(TfrDataset*& dataset, bool& owned)
{
    if (dataset == nullptr)
        return;
    TfrDataset* released = dataset;
    dataset = nullptr;
    released->Exit();
    if (owned)
        delete released;
    owned = false;
}
}

// For a group header the text is the group condition, kept in postfix form and evaluated by
// ResetAggregates. For other bands it names a data source, which replaces the one held before; a
// text with a semicolon names none here.
void TfrBand::SetDataSource(const AnsiString& text)
{
    if (Typ == btGroupHeader) {
        GroupCondition = Engine().Parser.ToPostfix(text);
        return;
    }
    Release(DataSet, OwnsDataSet);
    const AnsiString name = Trim(text);
    if (name.find(';') == AnsiString::npos)
        DataSet = NamedDataSource(name, OwnsDataSet);
    TfrReport* report = CurrentReport();
    // A master data band without a data source of its own runs over the report's Dataset, in
    // simple reports only. The band does not own it, so Release will not delete it.
    if (DataSet == nullptr && Typ == btMasterData && report != nullptr && report->ReportType == rtSimple)
        DataSet = report->Dataset;
    if (DataSet != nullptr)
        DataSet->Init();
}

void TfrBand::SetCrossDataSource(const AnsiString& name)
{
    Release(CrossDataSet, OwnsCrossDataSet);
    CrossDataSet = NamedDataSource(Trim(name), OwnsCrossDataSet);
    if (CrossDataSet != nullptr)
        CrossDataSet->Init();
}

void TfrBand::ReleaseDataSource()
{
    Release(DataSet, OwnsDataSet);
    Release(CrossDataSet, OwnsCrossDataSet);
}

// --- counters and aggregates -----------------------------------------------------------------

void TfrBand::ResetCounters(Integer value)
{
    Positions[0] = value;
    for (TfrView* view : Objects)
        if (auto* memo = dynamic_cast<TfrMemoView*>(view))
            memo->ResetLastValue();
}

// Registers an aggregate. A key already present keeps its value and its record count, so a second
// call does not clear a running total: a sum standing at 12 stays 12 when set again with 0.
void TfrBand::SetAggregate(const AnsiString& key, const Variant& value)
{
    if (Values.IndexOf(key) < 0)
        Values.SetVariable(key, value);
    const AggregateKey parts = SplitAggregateKey(key);
    RecordCounts.try_emplace({parts.Column, parts.BandName}, 0);
}

// Reads an aggregate for printing. An average is stored as a plain sum and divided only here: a
// sum of 30 over 4 records gives 7.5.
Variant TfrBand::GetAggregate(const AnsiString& key)
{
    const AggregateKey parts = SplitAggregateKey(key);
    // An owner not registered yet is added here with a count of 0.
    const Integer records = RecordCounts[{parts.Column, parts.BandName}];
    const Variant value = Values.GetVariable(key);
    // Over no records an average, a minimum and a maximum are 0, not a division by zero or the
    // starting values.
    if (records == 0 && (parts.Code == kAggregateAvg || parts.Code == kAggregateMin || parts.Code == kAggregateMax))
        return Variant(0);
    if (parts.Code == kAggregateAvg)
        return Variant(ZeroForNull(value).AsExtended() / records);
    return value;
}

// Adds the current record to the aggregates. Column 0 takes the ordinary entries, whose key has no
// column; a column above 0 takes only the entries of that cross column.
void TfrBand::UpdateAggregates(Integer column)
{
    const AnsiString prefix = column > 0 ? IntToStr(column) : AnsiString();
    if (column > 0) {
        // The cross-tab templates ("0" in front) get a copy for this column when it has none.
        const Integer templates = Values.Count();
        // The count is taken before the loop because SetAggregate adds entries to the same list.
        for (Integer i = 0; i < templates; ++i) {
            const AnsiString name = Values.GetName(i);
            const AggregateKey key = SplitAggregateKey(name);
            // The leading "0" is replaced by the column number: for column 3, "0" + #1 + the rest
            // becomes "3" + #1 + the rest. SetAggregate leaves a copy made for an earlier record
            // untouched.
            if (key.Column == "0")
                SetAggregate(prefix + name.substr(1), InitialAggregate(key.Code));
        }
    }
    // Entries that follow one another with the same expression, such as a sum and an average of
    // one field, share a single calculation. Count entries in between do not disturb this, as they
    // calculate nothing.
    AnsiString lastExpression;
    Variant lastValue;
    bool haveLast = false;
    for (Integer i = 0; i < Values.Count(); ++i) {
        const AggregateKey key = SplitAggregateKey(Values.GetName(i));
        if (key.Column != prefix)
            continue;
        Variant value;
        if (key.Code != kAggregateCount) {
            if (haveLast && key.Expression == lastExpression) {
                value = lastValue;
            } else {
                value = ZeroForNull(Engine().Parser.Calc(key.Expression));
                lastExpression = key.Expression;
                lastValue = value;
                haveLast = true;
            }
        }
        if (!Visible && key.Flag != "1")
            continue;
        const Variant stored = ZeroForNull(Values.GetValueByIndex(i));
        switch (key.Code) {
        case kAggregateSum: case kAggregateAvg: Values.SetValueByIndex(i, stored + value); break;
        case kAggregateMin: if (value < stored) Values.SetValueByIndex(i, value); break;
        case kAggregateMax: if (value > stored) Values.SetValueByIndex(i, value); break;
        case kAggregateCount: Values.SetValueByIndex(i, stored + Variant(1)); break;
        default: break;
        }
    }
    if (column == 0)
        ++Count;
    // These counts are the divisors of the averages, kept per column and band name because the
    // bands showing totals start over at different times.
    for (auto& [owner, records] : RecordCounts)
        if (owner.first == prefix)
            ++records;
}

// Starts the band's totals over. A group header instead evaluates the conditions of itself and the
// groups nested below it through NextGroup, and notes the results as their group values. Any other
// band clears only the entries keyed with its own name in AggregateSource, so totals that another
// band shows from the same records run on.
void TfrBand::ResetAggregates()
{
    if (Typ == btGroupHeader) {
        for (TfrBand* group = this; group != nullptr; group = group->NextGroup) {
            Variant value;
            Engine().Parser.CalcPostfix(group->GroupCondition, value);
            group->GroupValue = value;
            group->HasGroupValue = true;
        }
        return;
    }
    if (AggregateSource == nullptr)
        return;
    TfrVariables& values = AggregateSource->Values;
    for (Integer i = 0; i < values.Count(); ++i) {
        const AggregateKey key = SplitAggregateKey(values.GetName(i));
        if (key.BandName == Name)
            values.SetValueByIndex(i, InitialAggregate(key.Code));
    }
    AggregateSource->Count = 0;
    for (auto& [owner, records] : AggregateSource->RecordCounts)
        if (owner.second == Name)
            records = 0;
}

// --- heights ---------------------------------------------------------------------------------

Integer TfrBand::ObjectsBottom(bool withCells)
{
    Integer result = Height;
    for (TfrView* view : Objects) {
        const bool own = view->Parent == this || (withCells && view->Parent != nullptr);
        if (!own || !view->IsStretcheable())
            continue;
        // CurrentBand must name this band before the object measures itself, since measuring other
        // bands may have changed it.
        Engine().CurrentBand = this;
        result = std::max(result, view->Top + static_cast<TfrStretcheable*>(view)->CalcHeight());
    }
    return result;
}

// Measures a stretched band and notes each object's height beforehand; DoDraw puts these heights
// back after printing, so the next record starts from the template's sizes again.
Integer TfrBand::StretchHeight()
{
    Engine().CurrentBand = this;
    for (TfrView* view : Objects)
        view->OriginalHeight = view->Height;
    const Integer result = HasCrossCells ? CrossRowHeight() : ObjectsBottom(/*withCells=*/false);
    CalculatedHeight = result;
    return result;
}

Integer TfrBand::CalcBandHeight()
{
    auto heightOf = [](TfrBand* band) { return band->Stretched ? band->StretchHeight() : band->Height; };
    // A data band followed by bands without a data source prints with them as one block for each
    // record. The heights of the whole block are added, so 20, 30 and 30 ask for 80 in one piece.
    // Show tests the same condition when it draws, and the two must agree.
    if (IsDataBand() && DataSet != nullptr && Next != nullptr && Next->DataSet == nullptr) {
        Int64 total = 0;
        for (TfrBand* band = this; band != nullptr; band = band->Next)
            total += band->Stretched ? band->StretchHeight() : band->Height;
        return ClampToPageRange(total);
    }
    if (Child == nullptr) {
        // For a stretched band StretchHeight overwrites this value at once.
        CalculatedHeight = Height;
        return heightOf(this);
    }
    // Added in 64 bits, as many tall bands could overflow an Integer before the result is clamped.
    // Invisible child bands take no room.
    Int64 total = 0;
    int guard = 0;
    for (TfrBand* band = this; band != nullptr && guard < 1000; band = band->Child, ++guard)
        if (band->Visible)
            total += heightOf(band);
    return ClampToPageRange(total);
}

// The room to keep free at the bottom of the column; 0 when there is no real column footer or
// repeating is disabled for the page.
Integer TfrBand::ColumnFooterHeight() const
{
    TfrBand* footer = Parent->Band(btColumnFooter);
    return footer != nullptr && footer->IsReal() && !Parent->DisableRepeatHeader ? footer->Height : 0;
}

// Answers whether the height does not fit above the column footer, and breaks the column if so;
// with noBreak it only answers. With CurBottomY 1000, top 900, height 80 and a footer of 30, 1010
// is needed and the result is true. After a break the caller must read Parent->CurY again.
bool TfrBand::PageBreakCheck(Integer top, Integer height, bool noBreak)
{
    // A sub-report page never breaks itself: its bands wait for the parent page to break.
    if (Typ == btColumnFooter || Parent->Skip)
        return false;
    if (Parent->CurBottomY >= top + height + ColumnFooterHeight())
        return false;
    if (!noBreak)
        Parent->NewColumn(this);
    return true;
}

// --- showing ---------------------------------------------------------------------------------

bool TfrBand::ChainHasBreakedBand() const
{
    int guard = 0;
    for (const TfrBand* band = this; band != nullptr && guard < 1000; band = band->Child, ++guard)
        if (band->Breaked)
            return true;
    return false;
}

// A script error is passed to ComposeCalculationError here, so it does not unwind through the page
// breaks and bands that called Show.
void TfrBand::RunBandScript()
{
    if (CompiledScript.Count() == 0 || !Engine().Interpreter)
        return;
    try {
        Engine().Interpreter->DoScript(CompiledScript);
    } catch (const Exception& e) {
        ComposeCalculationError(e.Message());
    }
}

namespace
{
// How deeply bands may be shown inside one another. Real templates nest a few levels (a page
// break shows the footer and header, a sub-report plays its bands); a header that breaks the
// page it starts, a footer that asks for a new page or a chain of child bands leading back to
// itself would nest without end and exhaust the stack.
constexpr Integer kMaxBandNesting = 100;

// Counts the depth in the constructor and destructor, so every return from Show and every
// exception lowers it again. Not copyable, because a copy would lower the count without having
// raised it. Depth 100 is still allowed, 101 is too deep.
class BandNestingGuard
{
public:
    BandNestingGuard() { ++Engine().BandNesting; }
    ~BandNestingGuard() { --Engine().BandNesting; }
    BandNestingGuard(const BandNestingGuard&) = delete;
    BandNestingGuard& operator=(const BandNestingGuard&) = delete;
    bool TooDeep() const { return Engine().BandNesting > kMaxBandNesting; }
};
}

// Shows the band at the current position: events and script first, then requested breaks, the
// check for room, drawing, child bands and the reset of totals. True means that the check for room
// broke the page, or that a band on a sub-report page has to wait for its parent to break. False
// also covers a terminated report and nesting that is too deep.
bool TfrBand::Show()
{
    ReportEngine& engine = Engine();
    TfrReport* report = CurrentReport();
    const BandNestingGuard nesting;
    if (nesting.TooDeep()) {
        if (!IsReportTerminated()) {
            engine.CurrentObject = View;
            ComposeCalculationError(Format(SEndlessBand, {Name}));
        }
        return false;
    }
    engine.CurrentObject = View;
    engine.CurrentBand = this;
    // -1 means not measured yet; DoDraw then falls back on Height.
    CalculatedHeight = -1;
    NewPageRequests = NewColumnRequests = 0;
    if (report != nullptr && report->OnBeginBand)
        report->OnBeginBand(this);
    TfrBand* previous = Parent->PreviousBand;
    // The previous band stopped in the middle of a row of columns, where AdvanceColumns had moved
    // CurY back up for the next column. Return to the first column and go below that row, or this
    // band would print beside it.
    if (previous != nullptr && previous != this && previous->IsReal() && previous->ColumnCounter > 1) {
        Parent->XAdjust = previous->SavedColumnStart;
        Parent->CurY += previous->Height;
        previous->ColumnCounter = 1;
    }
    KeepPosition = false;
    // PrintSubReports sets SkipScriptOnce before it breaks the page, so that a showing of this
    // band during the break does not run the script a second time. The flag holds for one showing
    // only.
    if (!SkipScriptOnce)
        RunBandScript();
    SkipScriptOnce = false;
    const Integer notedY = Parent->CurY;
    if (IsReportTerminated())
        return false;
    for (Integer i = 0; i < NewPageRequests; ++i) {
        // With the last column made current, NewColumn has no further column on this page to go
        // to.
        Parent->CurrentColumn = Parent->Columns - 1;
        Parent->NewColumn(this);
    }
    for (Integer i = 0; i < NewColumnRequests; ++i)
        Parent->NewColumn(this);
    // KeepPosition was cleared before the script ran, so it is only true if it was set since. The
    // band then goes on at the height it had before the requested breaks.
    if (KeepPosition)
        Parent->CurY = notedY;
    bool result = false;
    if (Visible) {
        if (Typ == btColumnHeader)
            Parent->FirstColumnY = Parent->CurY;
        // A page footer is anchored to the bottom of the page; DoDraw leaves this Top alone
        // instead of moving the band to CurY.
        if (Typ == btPageFooter)
            Top = Parent->CurBottomY;
        if (IsReal()) {
            CalculatedHeight = Height;
            if (Typ != btPageFooter && Typ != btOverlay && Typ != btColumnFooter && Typ != btNone) {
                const Integer h = CalcBandHeight();
                // The height includes the child bands or the bands of the block, so these move to
                // the next page together. A Breaked band is not moved as a whole: it starts in the
                // room left and is split while drawing.
                if (Parent->CurBottomY < Parent->CurY + h && !Breaked) {
                    if (Parent->Skip)
                        return true;  // on a sub-report page: suspended until the parent breaks
                    PageBreakCheck(Parent->CurY, kForceBreakHeight, false);
                    result = true;
                    // A band taller than a whole empty page would break pages without end, unless
                    // a band of its chain may be split across pages.
                    if (Parent->CurBottomY < Parent->CurY + h && !ChainHasBreakedBand()) {
                        engine.CurrentObject = View;
                        ComposeCalculationError(Format(SBandDoesNotFit, {Name}));
                        return true;
                    }
                }
            }
            if (IsDataBand() && DataSet != nullptr && Next != nullptr && Next->DataSet == nullptr) {
                // The bands of the block are drawn directly, not through Show, so the following
                // ones run no script and raise no OnBeginBand.
                for (TfrBand* band = this; band != nullptr && !IsReportTerminated(); band = band->Next)
                    band->DoDraw();
            } else {
                DoDraw();
                if (Child != nullptr && !IsReportTerminated())
                    Child->Show();
                if (!IsDataBand() && Typ != btGroupHeader && NewPageAfter && Visible)
                    Parent->NewPage();
            }
        }
    } else {
        if (Child != nullptr && PrintChildIfInvisible)
            Child->Show();
        // A visible data band counts its record in DoDraw; an invisible one does not get there and
        // counts it here.
        if (IsDataBand())
            UpdateAggregates();
    }
    // Totals start over only after the band had its chance to print them. A repeated showing
    // leaves them alone, and a page footer clears them only on the last of the prepared pages.
    if (!Repeating) {
        if (Typ != btPageFooter)
            ResetAggregates();
        else if (report != nullptr && engine.PageNumber == report->EMFPages().Count() - 1)
            ResetAggregates();
    }
    if (report != nullptr && report->OnEndBand)
        report->OnEndBand(this);
    return result;
}

void TfrBand::DoDraw()
{
    if (!IsReal())
        return;
    // A page break may have shown other bands: this one is current again for its objects.
    Engine().CurrentBand = this;
    // Top is moved to the page position while drawing and put back at the end, as the band is
    // drawn again for later records.
    const Integer notedTop = Top;
    const bool keepsOwnTop = Typ == btPageFooter || Typ == btOverlay || Typ == btNone;
    if (!keepsOwnTop)
        Top = Parent->CurY;
    SubReportsPrinted = false;
    if (Stretched) {
        const Integer h = CalculatedHeight >= 0 ? std::max(CalculatedHeight, Height) : Height;
        // Objects flagged flStretched are drawn down to the bottom of the grown band: with h 80,
        // one at Top 10 becomes 70 high.
        if (Height < h) {
            for (TfrView* view : Objects)
                if (view->Parent != nullptr && view->IsStretcheable() && (view->Flags & flStretched) != 0 &&
                    view->Height > 0)
                    view->Height = h - view->Top;
        }
        PrintedHeight = h;
        if (!Breaked) {
            PageBreakCheck(Top, h, false);
            if (!keepsOwnTop)
                Top = Parent->CurY;
        }
        if (Breaked) {
            SplitAcrossPages();
        } else {
            PrintObjects();
            for (TfrView* view : Objects)
                if (view->Parent != nullptr)
                    view->Height = view->OriginalHeight;
            // PrintSubReports has already set CurY below the sub-reports; adding the height again
            // would leave a gap.
            if (!SubReportsPrinted && !keepsOwnTop)
                Parent->CurY += h;
        }
    } else {
        if (!keepsOwnTop && !Breaked) {
            PageBreakCheck(Top, Height, false);
            Top = Parent->CurY;
        }
        if (Breaked) {
            PrintedHeight = std::max(CalculatedHeight, Height);
            SplitAcrossPages();
        } else {
            PrintObjects();
            if (!keepsOwnTop && !SubReportsPrinted)
                Parent->CurY += Height;
        }
    }
    AdvanceColumns();
    Top = notedTop;
    // Counted after printing, so an object of the band that shows a running total does not include
    // its own record yet.
    if (IsDataBand())
        UpdateAggregates();
}

// Moves on to the next column of a band printed in columns. With 3 columns of 200, a gap of 10 and
// a start of 0, XAdjust is 210 after the first record and 420 after the second, with CurY moved
// back up each time. After the third it returns to 0 and CurY stays below the row. If another band
// was drawn in between, counting starts again at the first column.
void TfrBand::AdvanceColumns()
{
    if (Parent->PreviousBand != this)
        ColumnCounter = 1;
    Parent->PreviousBand = this;
    if (View == nullptr || View->Columns <= 1 || View->NewColumnAfter != 1)
        return;
    if (ColumnCounter == 1)
        SavedColumnStart = Parent->XAdjust;
    const Integer k = ColumnCounter++;
    if (View->Columns < k + 1) {
        Parent->XAdjust = SavedColumnStart;
        ColumnCounter = 1;
    } else {
        Parent->XAdjust = ClampToPageRange((Int64(View->ColumnWidth) + View->ColumnGap) * k + SavedColumnStart);
        Parent->CurY -= std::max(CalculatedHeight, Height);
    }
}

void TfrBand::PrintObjects()
{
    for (std::size_t i = 0; i < Objects.size(); ++i) {
        if (IsReportTerminated())
            return;
        TfrView* view = Objects[i];
        // The first visible sub-report ends this loop: PrintSubReports plays it together with the
        // sub-reports after it. In the first pass sub-reports are passed over.
        if (view->Typ == gtSubReport && view->Visible != 0 && view->Parent == this && !Engine().FirstPass) {
            PrintSubReports(i);
            return;
        }
        if (view->Typ != gtSubReport)
            PrintObject(view);
    }
    if (HasCrossCells && !IsReportTerminated())
        DrawCross();
}

// Plays the band's sub-reports side by side. FormPage first records the bands of each sub-report
// page; then each page plays its record until the room runs out. When all have stopped and one is
// unfinished, the parent page breaks and the unfinished ones go on at the new position.
void TfrBand::PrintSubReports(std::size_t first)
{
    ReportEngine& engine = Engine();
    TfrReport* report = CurrentReport();
    TfrPages& pages = report->Pages();
    const Integer notedY = Parent->CurY;
    const Integer notedPage = engine.PageNumber;
    struct SubReport
    {
        TfrPage* Page;
        bool Done;
    };
    std::vector<SubReport> subReports;
    for (std::size_t i = first; i < Objects.size(); ++i) {
        auto* view = dynamic_cast<TfrSubReportView*>(Objects[i]);
        if (view == nullptr || view->Visible == 0 || view->Parent != this || view->SubPage < 0 ||
            view->SubPage >= pages.Count())
            continue;
        TfrPage& page = pages.Page(view->SubPage);
        page.Recording = true;
        page.RecordList.clear();
        engine.CurrentPage = &page;
        page.FormPage();
        page.Recording = false;
        // The sub-report starts at the place of its object on the page: an object at Top 10 in a
        // band at Top 300 starts at 310.
        page.CurY = view->Top + Top;
        page.CurBottomY = Parent->CurBottomY;
        page.XAdjust = Parent->XAdjust + view->Left - Parent->PrintableLeft();
        page.UseMargins = Parent->UseMargins;
        std::copy(std::begin(Parent->Margins), std::end(Parent->Margins), page.Margins);
        page.Columns = 1;
        page.PlayPosition = 0;
        subReports.push_back({&page, false});
    }
    Integer lowest = Parent->CurY;
    bool freshPage = false;
    for (;;) {
        bool finished = true;
        bool progress = false;
        // Started anew for each page, so that in the end only the sub-reports finishing on the
        // last page decide where the band ends.
        lowest = Parent->CurY;
        for (SubReport& sub : subReports) {
            if (sub.Done)
                continue;
            engine.CurrentPage = sub.Page;
            const std::size_t before = sub.Page->PlayPosition;
            if (sub.Page->Play()) {
                finished = false;
            } else {
                sub.Done = true;
                lowest = std::max(lowest, sub.Page->CurY);
            }
            progress = progress || sub.Done || sub.Page->PlayPosition != before;
        }
        engine.CurrentPage = Parent;
        engine.CurrentBand = this;
        if (finished || IsReportTerminated())
            break;
        if (freshPage && !progress) {
            // A sub-report band taller than a whole page would break pages without end.
            ComposeCalculationError(Format(SBandDoesNotFit, {Name}));
            break;
        }
        SkipScriptOnce = true;
        Parent->NewPage();
        engine.CurrentBand = this;
        for (SubReport& sub : subReports) {
            sub.Page->CurY = Parent->CurY;
            sub.Page->CurBottomY = Parent->CurBottomY;
        }
        freshPage = true;
    }
    for (SubReport& sub : subReports)
        sub.Page->RecordList.clear();
    Parent->CurY = lowest;
    // Without a page break the band takes at least its own Height: starting at 100 with Height 60,
    // sub-reports ending at 130 still leave CurY at 160.
    if (engine.PageNumber == notedPage && Parent->CurY < notedY + Height)
        Parent->CurY = notedY + Height;
    SubReportsPrinted = true;
}

// Objects belonging to another band are passed over. The first pass only runs scripts and draws
// nothing, except for a Breaked band: SplitAcrossPages judges its progress by PrintedPieces, which
// PrintAt counts.
void TfrBand::PrintObject(TfrView* view)
{
    if (view->Parent != this)
        return;
    ReportEngine& engine = Engine();
    if (engine.FirstPass && !Breaked) {
        engine.CurrentObject = view;
        auto* stretcheable = dynamic_cast<TfrStretcheable*>(view);
        if (stretcheable == nullptr || stretcheable->DrawMode == 0 || dynamic_cast<TfrMemoView*>(view) == nullptr)
            view->RunScript();
        return;
    }
    PrintAt(view, Parent->XAdjust - Parent->PrintableLeft(), Top);
}

// Shifts the object to its place on the page for the time of Print. An Exception from Print is
// caught, so Left and Top are put back in that case too and the next record does not start from a
// shifted object.
void TfrBand::PrintAt(TfrView* view, Integer dx, Integer dy)
{
    ReportEngine& engine = Engine();
    const Integer savedLeft = view->Left;
    const Integer savedTop = view->Top;
    view->Left += dx;
    view->Top += dy;
    ++PrintedPieces;
    try {
        view->Print(CurrentReport()->EMFPages().PageStream(engine.PageNumber));
    } catch (const Exception& e) {
        ComposeCalculationError(e.Message());
    }
    view->Left = savedLeft;
    view->Top = savedTop;
}

// Prints a band piece by piece over as many pages as it needs. Each round prints what fits, shifts
// the unfinished objects up by the room used and breaks the page; object positions stay relative
// to the band's Top. All sizes are restored at the end.
void TfrBand::SplitAcrossPages()
{
    for (TfrView* view : Objects) {
        view->Selected = false;  // not printed yet
        // Right and Bottom hold the width and height here, not edges; restore reads them the same
        // way.
        view->OriginalRect = TRect{view->Left, view->Top, view->Width, view->Height};
    }
    auto restore = [&]() {
        for (TfrView* view : Objects) {
            view->Left = view->OriginalRect.Left;
            view->Top = view->OriginalRect.Top;
            view->Width = view->OriginalRect.Right;
            view->Height = view->OriginalRect.Bottom;
        }
    };
    // Only asks, without breaking: a band that fits whole needs no splitting.
    if (!PageBreakCheck(Top, PrintedHeight, true)) {
        PrintObjects();
        restore();
        Parent->CurY += PrintedHeight;
        return;
    }
    for (TfrView* view : Objects) {
        if (auto* stretcheable = dynamic_cast<TfrStretcheable*>(view)) {
            stretcheable->ActualHeight = 0;
            if (dynamic_cast<TfrMemoView*>(view) != nullptr)
                stretcheable->CalcHeight();
        }
    }
    Integer lowest = 0;
    bool freshPage = false;
    for (;;) {
        if (IsReportTerminated())
            break;
        // The room below the band's Top: with CurBottomY 1000, a column footer of 30 and Top 700
        // it is 268.
        const Integer available = Parent->CurBottomY - ColumnFooterHeight() - Top - 2;
        lowest = 0;
        bool waiting = false;
        const Integer linesBefore = PrintedPieces;
        for (TfrView* view : Objects) {
            if (view->Parent != this || view->Selected)
                continue;
            auto* stretcheable = dynamic_cast<TfrStretcheable*>(view);
            const Integer top = view->Top;
            const Integer bottom = view->Top + view->Height;
            if (top < 0 && stretcheable != nullptr) {
                // The rest of an object split on an earlier page.
                const Integer remain = stretcheable->RemainHeight() + 2 * view->GapY + 1;
                view->Top = 0;
                view->Height = std::min(remain, available);
                stretcheable->DrawMode = 2;
                PrintObject(view);
                lowest = std::max(lowest, view->Height);
                if (remain <= available)
                    view->Selected = true;
                else
                    waiting = true;
                // The negative Top is put back so that the object still counts as split on the
                // next page.
                view->Top = top;
                view->Height = bottom - top;
            } else if (top >= available) {
                waiting = true;
            } else if (bottom > available) {
                if (stretcheable != nullptr) {
                    const Integer h = available - top + 1;
                    stretcheable->ActualHeight += h;
                    // A strip no higher than MinHeight is left blank. The object still waits, and
                    // since its Top lies above the page end, the shift makes it negative and the
                    // first branch prints it on the next page.
                    if (h > stretcheable->MinHeight()) {
                        const Integer savedHeight = view->Height;
                        view->Height = h;
                        stretcheable->DrawMode = 2;
                        PrintObject(view);
                        view->Height = savedHeight;
                        lowest = std::max(lowest, top + h);
                    }
                } else if (freshPage && top == 0) {
                    // Taller than an empty page and unable to stretch: it would move on forever.
                    ComposeCalculationError(Format(SObjectDoesNotFit, {view->Name, Name}));
                    restore();
                    return;
                } else {
                    // An object that cannot stretch moves whole to the next page: placed at
                    // available, the shift below brings it to Top 0 there.
                    view->Top = available;
                }
                waiting = true;
            } else {
                PrintObject(view);
                view->Selected = true;
                lowest = std::max(lowest, bottom);
            }
        }
        if (!waiting)
            break;
        // Nothing came out on a fresh page, so another break would not help; this keeps the loop
        // from adding pages forever.
        if (freshPage && PrintedPieces == linesBefore && lowest == 0) {
            ComposeCalculationError(Format(SObjectDoesNotFit, {AnsiString(), Name}));
            break;
        }
        // With 268 available, an object at Top 200 and Height 150 printed a strip here and goes on
        // with Top -68; one at Top 300 starts at 32 on the next page.
        for (TfrView* view : Objects)
            if (view->Parent == this && !view->Selected)
                view->Top -= available;
        PageBreakCheck(Top, kForceBreakHeight, false);
        Top = Parent->CurY;
        freshPage = true;
    }
    // Only the part on the last page counts, because CurY already refers to that page.
    PrintedHeight = lowest;
    restore();
    Parent->CurY += PrintedHeight;
}
