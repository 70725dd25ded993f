/*
 * Checks how report values become text: single values through format words and inline formats, the
 * report's built-in functions, and whole prepared pages. The formatting tests call FormatValue
 * directly, and FunctionsTest sends argument expressions through DoUserFunction. AggregateReport
 * goes further: its dataset callbacks move one row index, its value callback reads that row, and
 * the printed texts come back from the prepared pages. The last two tests build their own pages
 * for cases with many group levels or overlapping aligned objects. Pages can be read only after
 * PrepareReport has run and LoadPageObjects has loaded them.
 */
#include "platform/rtl/date_format.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/format_settings.h"
#include "report/report_band_view.h"
#include "report/report_dataset.h"
#include "report/report_format.h"
#include "report/report_memo.h"
#include "report/report_page.h"
#include "report/report_prepared.h"
#include "report_test_support.h"

TEST(FormatValue, FormatWordsAndStrings)
{
    struct Case
    {
        Variant Value;
        Integer Word;
        AnsiString FormatString;
        AnsiString Expected;
    };
    // The second argument of MakeFormatWord picks the style within a kind. With two decimals and a
    // comma, style 1 pads 1234.5 to "1234,50", while style 0 drops trailing zeros and gives
    // "1234,5". Style 4 takes its picture from FormatString, so 2.5 under "000.00" becomes
    // "002.50". For booleans the picture lists the false word first, and any nonzero value counts
    // as true. Blank text and Null print nothing, and text that is no number passes through a
    // number format unchanged.
    const Case cases[] = {
        {Variant(1234.5), MakeFormatWord(fmtNumber, 1, 2, ','), "", "1234,50"},
        {Variant(1234.5), MakeFormatWord(fmtNumber, 0, 2, ','), "", "1234,5"},
        {Variant(1234), MakeFormatWord(fmtNumber, 0, 2, ','), "", "1234"},
        {Variant(1234.5), MakeFormatWord(fmtNumber, 1, 1, '.'), "", "1234.5"},
        {Variant(2.5), MakeFormatWord(fmtNumber, 4, 0, '.'), "000.00", "002.50"},
        {Variant("   "), MakeFormatWord(fmtNumber, 1, 2, ','), "", ""},
        {Variant("   "), MakeFormatWord(fmtText, 0, 0, 0), "", ""},
        {Variant("abc"), MakeFormatWord(fmtNumber, 1, 2, ','), "", "abc"},
        {Null(), MakeFormatWord(fmtText, 0, 0, 0), "", ""},
        {Variant(0), MakeFormatWord(fmtBoolean, 1, 0, 0), "", "No"},
        {Variant(5), MakeFormatWord(fmtBoolean, 1, 0, 0), "", "Yes"},
        {Variant(1), MakeFormatWord(fmtBoolean, 4, 0, 0), "нет;да"_cp, "да"_cp},
        {Variant("text"), MakeFormatWord(fmtText, 0, 0, 0), "", "text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatValue(c.Value, c.Word, c.FormatString), c.Expected) << c.Expected;
    const TDateTime date = EncodeDate(2026, 12, 9);
    EXPECT_EQ(FormatValue(VarFromDateTime(date), MakeFormatWord(fmtDate, 1, 0, 0), ""), "12.09.2026");
    // The fraction of a TDateTime is the part of the day gone by, so adding 0.5 means noon.
    EXPECT_EQ(FormatValue(VarFromDateTime(date + 0.5), MakeFormatWord(fmtTime, 2, 0, 0), ""), "12:00");
    // A time of day without a format ([TIME] in a footer) is that time, not the zero day's date.
    const AnsiString plainTime = FormatValue(VarFromDateTime(EncodeTime(16, 14, 59, 0)), MakeFormatWord(fmtText, 0, 0, 0), "");
    EXPECT_EQ(plainTime, TimeToStr(EncodeTime(16, 14, 59, 0)));
    EXPECT_EQ(plainTime.find("1899"), AnsiString::npos) << plainTime;
    // A value with both a day and a time keeps both parts when no format is given.
    EXPECT_EQ(FormatValue(VarFromDateTime(date + 0.5), MakeFormatWord(fmtText, 0, 0, 0), ""),
              DateTimeToStr(date + 0.5));
}

TEST(FormatValue, InlineFormatsAfterBlankHash)
{
    struct Case
    {
        const char* Expression;
        Variant Value;
        AnsiString Expected;
    };
    const TDateTime date = EncodeDate(2026, 3, 9);
    // A copy, so the separator changes for the expected text alone. The picture case then expects
    // a decimal point whatever the current settings say.
    TFormatSettings dot = FormatSettings();
    dot.DecimalSeparator = '.';
    // The letter after the hash picks the kind, and a bare "10,2" is still read as a number. The
    // separator is taken from the format itself, so "10.2" gives "1234.50" and "10,2" gives
    // "1234,50". In "N0.00" the digits after the point act as a count of zero decimals, hence
    // "1234", whereas "N#,##0.00" is used as a picture. The unknown letter Q leaves the value as
    // it is.
    const Case cases[] = {
        {"X #N10.2", Variant(1234.5), "1234.50"},
        {"X #10,2", Variant(1234.5), "1234,50"},
        {"X #N0.00", Variant(1234.25), "1234"},
        {"X #N#,##0.00", Variant(1234.25), FormatFloat("#,##0.00", 1234.25, dot)},
        {"X #Dmm/yyyy", VarFromDateTime(date), FormatDateTime("mm/yyyy", date)},
        {"X #BNo;Yes", Variant(0), "No"},
        {"X #BNo;Yes", Variant(3), "Yes"},
        {"X #Q", Variant("q"), "q"},
    };
    for (const Case& c : cases) {
        // Parsing must also cut off the blank before the hash, or the expression would be "X " and
        // not "X". The word and the format string belong together and are passed on as a pair.
        const InlineFormat format = ParseInlineFormat(c.Expression, 0, "");
        EXPECT_EQ(format.Expression, "X") << c.Expression;
        EXPECT_EQ(FormatValue(c.Value, format.Word, format.FormatString), c.Expected) << c.Expression;
    }
    EXPECT_FALSE(ParseInlineFormat("X", 0, "").HasFormat);
}

class FunctionsTest : public ReportTest
{
protected:
    // The parameters are expressions that the function evaluates itself, so a string literal needs
    // its own quotes inside the C++ string: "'abc'" is text, while "3" is a number. Parameters
    // left out go in as empty strings, and the result is compared as text whatever its type.
    AnsiString Call(const char* name, const AnsiString& p1, const AnsiString& p2 = "", const AnsiString& p3 = "")
    {
        Variant value;
        Report->DoUserFunction(name, Variant(p1), Variant(p2), Variant(p3), value);
        return value.AsString();
    }
};

TEST_F(FunctionsTest, StandardFunctions)
{
    struct Case
    {
        const char* Name;
        AnsiString P1;
        AnsiString P2;
        AnsiString Expected;
    };
    // POS counts from 1 and returns 0 when nothing is found. The Cyrillic rows use code page
    // strings, where LENGTH counts 3 for three letters. STRTODATE reads the day first, so
    // '09.12.2026' yields day 9 and month 12. A name that no function answers to gives "0" and no
    // error.
    const Case cases[] = {
        {"NAMECASE", "'iVAN'", "", "Ivan"},
        {"NAMECASE", "''", "", ""},
        {"POS", "'b'", "'abc'", "2"},
        {"POS", "'z'", "'abc'", "0"},
        {"LENGTH", "''", "", "0"},
        {"LENGTH", "'абв'"_cp, "", "3"},
        {"UPPERCASE", "'абв'"_cp, "", "АБВ"_cp},
        {"LOWERCASE", "'ЁЖ'"_cp, "", "ёж"_cp},
        {"TRIM", "'  a b  '", "", "a b"},
        {"MAXNUM", "3", "5", "5"},
        {"MINNUM", "3", "5", "3"},
        {"FORMATTEXT", "'000-000'", "'123456'", "123-456"},
        {"FORMATFLOAT", "'000.0'", "2.5", FormatFloat("000.0", 2.5)},
        {"DAYOF", "STRTODATE('09.12.2026')", "", "9"},
        {"MONTHOF", "STRTODATE('09.12.2026')", "", "12"},
        {"YEAROF", "STRTODATE('09.12.2026')", "", "2026"},
        {"UNKNOWNFUNCTION", "", "", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call(c.Name, c.P1, c.P2), c.Expected) << c.Name << "(" << c.P1 << ")";
}

namespace
{
// A report over a list of (group, value) rows with a group header and footer and a summary.
class AggregateReport
{
public:
    // Sets up the data source and the template together. The callbacks capture this, so the object
    // must stay where it was constructed for as long as the report is used.
    explicit AggregateReport(std::vector<std::pair<AnsiString, Integer>> rows) : FRows(std::move(rows))
    {
        FOwner = new TComponent(nullptr);
        Report = new TfrReport(FOwner);
        auto* data = new TfrUserDataset(FOwner);
        data->SetName("Values");
        data->OnFirst = [this](TObject*) { FRow = 0; };
        data->OnNext = [this](TObject*) { ++FRow; };
        // Stepping back from row 0 wraps the unsigned index to its largest value, which OnCheckEOF
        // then reports as the end.
        data->OnPrior = [this](TObject*) { --FRow; };
        data->OnCheckEOF = [this](TObject*, bool& eof) { eof = FRow >= FRows.size(); };
        Report->OnGetValue = [this](const AnsiString& name, Variant& value) {
            // Past the last row the value stays as it was passed in, so no read goes beyond the
            // vector. With an empty list this holds from the start.
            if (FRow >= FRows.size())
                return;
            if (name == "V" || name == "v")
                value = Variant(FRows[FRow].second);
            else if (name == "G" || name == "g")
                value = Variant(FRows[FRow].first);
        };
        // A memo names no band. It shares the top of its band, and its height of 18 fits within
        // the band's 20, so a band and its memo have to be moved together.
        TfrPage& page = Report->Pages().Add();
        AddBand(page, "GroupHeader", btGroupHeader, 20, 20).DataSourceText() = "[G]";
        AddMemo(page, 20, "G:[G]");
        AddBand(page, "MasterData", btMasterData, 50, 20).DataSourceText() = "Values";
        AddMemo(page, 50, "V:[V]");
        AddBand(page, "GroupFooter", btGroupFooter, 80, 20);
        AddMemo(page, 80, "S:[SUM([V])]");
        AddBand(page, "Summary", btReportSummary, 110, 20);
        // COUNT takes the name of a band, so its argument must match the name given to the master
        // band above. SUM([V]) here covers the whole list, though the group footer uses the same
        // expression for its group alone.
        AddMemo(page, 110, "T:[SUM([V])] [AVG([V])] [MAX([V])] [MIN([V])] [COUNT(MasterData)]");
    }
    // The owner frees the report and the dataset while FRow and FRows still exist, since members
    // are destroyed after this body has run.
    ~AggregateReport() { delete FOwner; }

    // The texts of the built page, in printing order.
    std::vector<AnsiString> Build()
    {
        EXPECT_TRUE(Report->PrepareReport()) << Report->LastMessage();
        std::vector<AnsiString> texts;
        for (Integer page = 0; page < Report->EMFPages().Count(); ++page) {
            Report->EMFPages().LoadPageObjects(page);
            // Takes the first line of each object. One without lines adds an empty string, so the
            // list still has an entry for it.
            for (const auto& view : Report->EMFPages().Entry(page).PageObject->Objects)
                texts.push_back(view->Memo.Count() > 0 ? view->Memo[0] : AnsiString());
        }
        return texts;
    }

    TfrReport* Report;

private:
    TfrBandView& AddBand(TfrPage& page, const char* name, TfrBandType type, Integer top, Integer height)
    {
        auto band = std::make_unique<TfrBandView>();
        band->Name = name;
        band->FrameTyp = type;
        band->SetBounds(0, top, 700, height);
        // The reference is taken before the pointer moves into the page. The band itself stays at
        // the same address, so callers can go on setting it up.
        TfrBandView& result = *band;
        page.Objects.push_back(std::move(band));
        return result;
    }
    void AddMemo(TfrPage& page, Integer top, const char* text)
    {
        auto memo = std::make_unique<TfrMemoView>();
        // The count of objects already on the page makes the name unique: the first memo follows
        // one band and becomes Memo1, the next Memo3.
        memo->Name = "Memo" + std::to_string(page.Objects.size());
        memo->SetBounds(20, top, 600, 18);
        memo->Memo.Add(text);
        memo->Format = 0;
        page.Objects.push_back(std::move(memo));
    }

    TComponent* FOwner;
    std::vector<std::pair<AnsiString, Integer>> FRows;
    std::size_t FRow = 0;
};
}

TEST_F(FunctionsTest, GroupsAndAggregatesRestartAtEachFooter)
{
    // Group A sums 1 + 2 = 3 and group B starts again at 6. The summary still sees all three rows:
    // sum 9, average 9 / 3 = 3, maximum 6, minimum 1, count 3.
    AggregateReport report({{"A", 1}, {"A", 2}, {"B", 6}});
    EXPECT_EQ(report.Build(), (std::vector<AnsiString>{"G:A", "V:1", "V:2", "S:3", "G:B", "V:6", "S:6",
                                                        "T:9 3 6 1 3"}));
}

TEST_F(FunctionsTest, MaxOfNegativeValuesAndAverageOfNoRecords)
{
    // A maximum that started from 0 would beat all these values, so -2 shows that it starts from
    // the data. The average is -16 / 3, printed with 15 significant digits.
    AggregateReport negative({{"A", -5}, {"A", -2}, {"A", -9}});
    const std::vector<AnsiString> texts = negative.Build();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "T:-16 -5,33333333333333 -2 -9 3");

    // With no rows the summary band still prints, and the average is 0 with no division by the
    // zero count.
    AggregateReport empty({});
    const std::vector<AnsiString> none = empty.Build();
    ASSERT_FALSE(none.empty());
    EXPECT_EQ(none.back(), "T:0 0 0 0 0");
}

TEST_F(FunctionsTest, MoreThanAHundredGroupLevelsAllShow)
{
    constexpr int kGroups = 120;
    TComponent owner(nullptr);
    auto* report = new TfrReport(&owner);
    auto* data = new TfrUserDataset(&owner);
    data->SetName("Rows");
    // The record count ends this dataset after two rows, so it needs no callbacks.
    data->RangeEnd = reCount;
    data->RangeEndCount = 2;
    TfrPage& page = report->Pages().Add();
    for (int i = 0; i < kGroups; ++i) {
        auto band = std::make_unique<TfrBandView>();
        band->Name = "Group" + std::to_string(i);
        band->FrameTyp = btGroupHeader;
        // Each header is 1 high and starts 2 below the one before, from 20 to 258, so none overlap
        // and all lie above the master band at 400.
        band->SetBounds(0, 20 + i * 2, 700, 1);
        // The condition is constant, so the second row starts no new group. The headers hold no
        // memos and therefore add no objects to the printed page.
        band->DataSourceText() = "1";
        page.Objects.push_back(std::move(band));
    }
    auto master = std::make_unique<TfrBandView>();
    master->Name = "MasterData";
    master->FrameTyp = btMasterData;
    master->SetBounds(0, 400, 700, 4);
    master->DataSourceText() = "Rows";
    page.Objects.push_back(std::move(master));
    auto memo = std::make_unique<TfrMemoView>();
    memo->Name = "Row";
    memo->SetBounds(20, 400, 300, 4);
    memo->Memo.Add("[LINE#]");
    page.Objects.push_back(std::move(memo));
    ASSERT_TRUE(report->PrepareReport()) << report->LastMessage();
    report->EMFPages().LoadPageObjects(0);
    const auto& printed = report->EMFPages().Entry(0).PageObject->Objects;
    ASSERT_EQ(printed.size(), 2u);  // both rows printed after the 120 group headers
    EXPECT_EQ(printed[0]->Memo[0], "1");
    EXPECT_EQ(printed[1]->Memo[0], "2");
}

TEST_F(FunctionsTest, BandAlignedObjectsNeverGetANegativeWidth)
{
    TfrPage& page = Report->Pages().Add();
    auto add = [&](const char* name, Integer left, Integer width, Byte align) -> TfrView& {
        auto memo = std::make_unique<TfrMemoView>();
        memo->Name = name;
        memo->SetBounds(left, 100, width, 20);
        memo->BandAlign = align;
        TfrView& view = *memo;
        page.Objects.push_back(std::move(memo));
        return view;
    };
    // The three objects overlap across the page: 600 to 800, 700 to 750 and 650 to 680. The middle
    // one must not come out with a width below zero when its neighbours leave it no room.
    add("LeftOne", 600, 200, baLeft);
    TfrView& rest = add("Rest", 700, 50, baRest);
    add("RightOne", 650, 30, baRight);
    // AlignObjects runs with this report as the current one and in print mode. Both settings are
    // put back afterwards so that they don't leak into later tests, and the check between is an
    // EXPECT so that a failure still reaches those lines.
    Engine().CurrentReport = Report;
    Engine().DrawMode = kPrintMode;
    Report->Pages().AlignObjects();
    EXPECT_GE(rest.Width, 0);
    Engine().DrawMode = kDesignMode;
    Engine().CurrentReport = nullptr;
}
