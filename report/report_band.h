#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/variant.h"
#include "report/report_band_view.h"
#include "report/report_fwd.h"
#include "report/report_variables.h"

#include <map>
#include <memory>
#include <vector>

// Aggregate function codes, one character of an aggregate's key.
inline constexpr char kAggregateSum = 11;
inline constexpr char kAggregateMin = 12;
inline constexpr char kAggregateMax = 13;
inline constexpr char kAggregateAvg = 14;
inline constexpr char kAggregateCount = 15;
inline constexpr double kMinAggregateStart = 1e300;

// A band at build time: its objects, data source, links to headers, footers, groups and child,
// its counters and aggregate values.
class TfrBand
{
public:
    TfrBand(TfrPage* page, TfrBandType type);
    ~TfrBand();

    // Shows the band where the page stands; true when a page break happened.
    bool Show();
    Integer CalcBandHeight();
    void SetDataSource(const AnsiString& text);
    // The data source this band's row of cross cells walks, named in the cross data band's list.
    void SetCrossDataSource(const AnsiString& name);
    void ReleaseDataSource();
    // Updates the aggregate entries after a record; with a cross column number, only that
    // column's entries, made from the cross-tab templates first when missing.
    void UpdateAggregates(Integer column = 0);
    void ResetAggregates();
    void SetAggregate(const AnsiString& key, const Variant& value);
    Variant GetAggregate(const AnsiString& key);
    // LINE# := value; the band's text objects forget their last printed text.
    void ResetCounters(Integer value);

    bool IsReal() const;
    bool IsCrossBand() const { return Typ >= btCrossHeader && Typ <= btCrossFooter; }
    bool IsDataBand() const { return Typ == btMasterData || Typ == btDetailData || Typ == btSubDetailData; }
    bool OnFirstPage() const;
    bool OnLastPage() const;
    bool RepeatHeader() const;
    bool PrintIfSubsetEmpty() const;
    // The data band whose line counters this band shows (a child band's parent chain).
    TfrBand* LineSource();

    TfrPage* Parent;
    TfrBandView* View = nullptr;  // link: the band object, none for a default band
    Word Flags = flBandOnFirstPage | flBandOnLastPage;
    TfrBand* Next = nullptr;  // the chain of bands of one type, sorted by Top
    TfrBand* Prev = nullptr;
    TfrBand* NextGroup = nullptr;
    TfrBand* PrevGroup = nullptr;
    TfrBand* FirstGroup = nullptr;
    TfrBand* LastGroup = nullptr;
    TfrBand* Child = nullptr;
    TfrBand* ChildOf = nullptr;  // the band whose child this one is
    TfrBand* AggregateSource = nullptr;
    TfrBand* Header = nullptr;
    TfrBand* Footer = nullptr;
    TfrBand* DataBand = nullptr;
    TfrBand* LastBand = nullptr;
    Integer Positions[2] = {1, 1};  // LINE#, LINETHROUGH#
    Variant GroupValue;
    bool HasGroupValue = false;
    TfrVariables Values;  // aggregate entries
    Integer Count = 0;    // records aggregated
    // Records aggregated since the band of each name (the band that shows the values) last reset
    // them, by cross column ("" outside cross-tabs) and band name: a group footer's reset does not
    // spoil the summary's average.
    std::map<std::pair<AnsiString, AnsiString>, Integer> RecordCounts;
    bool Repeating = false;
    Integer CalculatedHeight = 0;
    Integer ColumnCounter = 1;
    Integer SavedColumnStart = 0;
    bool KeepPosition = false;
    bool SkipScriptOnce = false;
    Integer Left = 0;
    Integer Top = 0;
    Integer Width = 0;
    Integer Height = 0;
    Integer PrintedHeight = 0;
    TfrBandType Typ;
    AnsiString Name;
    bool PrintIfSubsetEmptyFlag = false;
    bool NewPageAfter = false;
    bool Stretched = false;
    bool Breaked = false;
    bool PrintChildIfInvisible = false;
    bool Visible = true;
    std::vector<TfrView*> Objects;  // links; the objects belong to the page
    TStringList Memo;
    TStringList Script;
    TStringList CompiledScript;
    TfrDataset* DataSet = nullptr;  // the band owns it when OwnsDataSet
    bool OwnsDataSet = false;
    TfrDataset* CrossDataSet = nullptr;  // the band owns it when OwnsCrossDataSet
    bool OwnsCrossDataSet = false;
    Integer WidestCross = 0;  // of a cross data band: the most columns a row has had
    AnsiString GroupCondition;  // postfix
    Integer NewPageRequests = 0;
    Integer NewColumnRequests = 0;
    bool SubReportsPrinted = false;
    bool HasCrossCells = false;  // objects of cross bands lie in this band
    Integer PrintedPieces = 0;  // objects printed, counted to see that splitting goes on

private:
    void DoDraw();
    bool DrawStretched(Integer height);
    void PrintObjects();
    void PrintObject(TfrView* view);
    // Prints an object into the current prepared page, shifted by dx and dy for the time.
    void PrintAt(TfrView* view, Integer dx, Integer dy);
    // Builds and plays the sub-report pages of the band's sub-report objects from this one on.
    void PrintSubReports(std::size_t first);
    // Prints the row of cross cells of this horizontal band: the cross header, one column per
    // record of the cross data source (going on at the left of the next page when a column does
    // not fit), the cross footer.
    void DrawCross();
    void DrawCrossCell(TfrBand* cross, Integer x);
    // Starts the next page to the right when a column of width does not fit at x.
    void CrossColumnCheck(Integer& x, Integer width);
    // The data source of this row's cross columns: its own from the cross data band's list, else
    // the cross data band's. A master footer row without records gets stand-in columns, as many as
    // the widest row had, held by standIn.
    TfrDataset* CrossSource(TfrBand& data, std::unique_ptr<TfrDataset>& standIn);
    // The height of a row of cross cells: the lowest bottom of the stretchable objects, cells
    // included, over every cross column.
    Integer CrossRowHeight();
    // The lowest bottom of the band's stretchable objects (and of its cells when asked).
    Integer ObjectsBottom(bool withCells);
    Integer StretchHeight();
    void SplitAcrossPages();
    void AdvanceColumns();
    bool PageBreakCheck(Integer top, Integer height, bool noBreak);
    Integer ColumnFooterHeight() const;
    void RunBandScript();
    bool ChainHasBreakedBand() const;
};
