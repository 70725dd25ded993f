/*
 * Builds a cross-tab from row bands and column bands and checks the text, place and size of the
 * printed cells. The value handler reads the current positions of the row and column counters, so
 * a cell is right only if the report moves both sources in step with its printing. Tests change
 * the template or the callbacks first, then call PrepareReport, then look cells up through Grid,
 * with ColumnLeft giving the expected left edges.
 */
#include "report_page_builders.h"
#include "report_test_support.h"

#include <map>
#include <set>

namespace
{
constexpr Integer kHeaderLeft = 20;
constexpr Integer kHeaderWidth = 98;
// This is the place in the template, not on the printed page: the first column prints at 20 + 98 =
// 118, right after the cross header.
constexpr Integer kDataLeft = 120;
constexpr Integer kColumnWidth = 60;

TfrBandView& AddCrossBand(TfrPage& page, const char* name, TfrBandType type, Integer left, Integer width,
                          const char* source)
{
    // The band helper takes a vertical place and height. A cross band is defined by its horizontal
    // extent, so Left and Width are set afterwards.
    TfrBandView& band = AddBandView(page, name, type, 0, 1000, source);
    band.Left = left;
    band.Width = width;
    return band;
}

// The texts a build printed, by row (0 the topmost) and left edge.
std::map<std::pair<std::size_t, Integer>, AnsiString> Grid(TfrReport& report)
{
    const std::vector<PrintedText> texts = PrintedTexts(report);
    // The set sorts the distinct tops, and a top's position in it is the row number: tops 20, 40
    // and 60 give rows 0, 1 and 2. Texts whose tops differ by a single unit count as different
    // rows.
    std::set<Integer> tops;
    for (const PrintedText& text : texts)
        tops.insert(text.Top);
    std::map<std::pair<std::size_t, Integer>, AnsiString> grid;
    for (const PrintedText& text : texts) {
        const auto row = std::size_t(std::distance(tops.begin(), tops.find(text.Top)));
        AnsiString value = text.Text;
        // Printed texts can end in a line break; it is cut off so that a cell compares equal to
        // plain "11".
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
            value.pop_back();
        grid[{row, text.Left}] = value;
    }
    return grid;
}
}

// A cross-tab of three rows and four columns: the cell of row r and column c shows r * 10 + c;
// a header row of column titles, a footer row of column sums and a cross footer of row sums.
class CrossTabTest : public ReportTest
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        Owner = new TComponent(nullptr);
        CrossReport = new TfrReport(Owner);
        Rows = std::make_unique<CountedRows>(Owner, "Rows", 3);
        Cols = std::make_unique<CountedRows>(Owner, "Cols", 4);
        Few = std::make_unique<CountedRows>(Owner, "Few", 2);
        Empty = std::make_unique<CountedRows>(Owner, "Empty", 0);
        // Both counters start at 0. In the second row and third column, Row is 1 and 2, so V is 2
        // * 10 + 3 = 23 and C ends in 3.
        CrossReport->OnGetValue = [this](const AnsiString& name, Variant& value) {
            if (name == "V")
                value = Variant(Integer((Rows->Row + 1) * 10 + Cols->Row + 1));
            else if (name == "C")
                value = Variant("К"_cp + std::to_string(Cols->Row + 1));
        };
        TfrPage& page = CrossReport->Pages().Add();
        AddBandView(page, "Head", btMasterHeader, 20, 20);
        AddBandView(page, "Data", btMasterData, 50, 20, "Rows");
        AddBandView(page, "Foot", btMasterFooter, 80, 20);
        AddCrossBand(page, "Titles", btCrossHeader, kHeaderLeft, kHeaderWidth, "");
        Columns = &AddCrossBand(page, "Columns", btCrossData, kDataLeft, kColumnWidth, "Cols");
        AddCrossBand(page, "Totals", btCrossFooter, 400, 80, "");
        AddMemoView(page, "RowTitle", 20, 50, 98, 20, "Строка [LINE#]"_cp);
        AddMemoView(page, "FootTitle", 20, 80, 98, 20, "Итого"_cp);
        AddMemoView(page, "ColumnTitle", kDataLeft, 20, 58, 20, "[C]");
        // The memo at (120, 50) lies where the Data band, 50 to 70, crosses the Columns band, 120
        // to 180. Moving either band means moving the memo too.
        Cell = &AddMemoView(page, "Cell", kDataLeft, 50, 58, 20, "[V]");
        AddMemoView(page, "ColumnSum", kDataLeft, 80, 58, 20, "[SUM([V])]");
        AddMemoView(page, "RowSum", 400, 50, 78, 20, "[SUM([V])]");
        for (const auto& view : page.Objects)
            if (view->Typ == gtMemo)
                view->FrameTyp = frLeft | frTop | frRight | frBottom;
    }
    void TearDown() override
    {
        // CrossReport goes with its owner, and Columns and Cell point into its template, so none
        // of the three may be used after this.
        delete Owner;
        ReportTest::TearDown();
    }

    // The columns start right of the cross header.
    static Integer ColumnLeft(Integer column) { return kHeaderLeft + kHeaderWidth + kColumnWidth * (column - 1); }

    TComponent* Owner = nullptr;
    TfrReport* CrossReport = nullptr;
    std::unique_ptr<CountedRows> Rows, Cols, Few, Empty;
    // Columns and Cell are for changing the template before PrepareReport; a build reloads the
    // template, so fetch the objects again afterwards.
    TfrBandView* Columns = nullptr;
    TfrMemoView* Cell = nullptr;
};

TEST_F(CrossTabTest, FooterRowsSumEachColumnAndCrossFootersSumEachRow)
{
    ASSERT_TRUE(CrossReport->PrepareReport()) << CrossReport->LastMessage();
    const auto grid = Grid(*CrossReport);
    struct Case
    {
        std::size_t Row;
        Integer Left;
        AnsiString Expected;
    };
    // Row 0 is the header, rows 1 to 3 are data and row 4 is the footer. ColumnLeft(5) is 118 + 4
    // * 60 = 358, where the cross footer prints although its template position is 400.
    const Case cases[] = {
        {0, ColumnLeft(1), "К1"_cp},   {0, ColumnLeft(4), "К4"_cp},   {1, 20, "Строка 1"_cp},
        {1, ColumnLeft(1), "11"},      {3, ColumnLeft(4), "34"},      {4, 20, "Итого"_cp},
        // Column sums: 11 + 21 + 31 and so on.
        {4, ColumnLeft(1), "63"},      {4, ColumnLeft(2), "66"},      {4, ColumnLeft(4), "72"},
        // Row sums at the cross footer, right of the last column: 11 + 12 + 13 + 14 and so on.
        {1, ColumnLeft(5), "50"},      {2, ColumnLeft(5), "90"},      {3, ColumnLeft(5), "130"},
    };
    for (const Case& c : cases) {
        const auto it = grid.find({c.Row, c.Left});
        ASSERT_NE(it, grid.end()) << c.Row << "," << c.Left;
        EXPECT_EQ(it->second, c.Expected) << c.Row << "," << c.Left;
    }
}

TEST_F(CrossTabTest, ColumnEventsRunPerRowAndPerColumnAndMayWidenAColumn)
{
    Integer rowsBegun = 0;
    CrossReport->OnBeginColumn = [&](TfrBand*) { ++rowsBegun; };
    // Columns count from 1 here. Column 2 starts at 178, so with a width of 100 the next cell
    // moves from 238 to 278.
    CrossReport->OnPrintColumn = [](Integer column, Integer& width) {
        if (column == 2)
            width = 100;
    };
    ASSERT_TRUE(CrossReport->PrepareReport()) << CrossReport->LastMessage();
    EXPECT_EQ(rowsBegun, 5);  // header, three data rows, footer
    const auto grid = Grid(*CrossReport);
    EXPECT_EQ(grid.at({1, ColumnLeft(2)}), "12");
    EXPECT_EQ(grid.at({1, ColumnLeft(2) + 100}), "13");
}

TEST_F(CrossTabTest, BandsTakeTheirCrossSourcesFromTheListAndAnEmptyFooterGetsStandInColumns)
{
    // Each pair names a row band and the source that band takes its columns from, in place of the
    // single source given in SetUp.
    Columns->DataSourceText() = "Head=Few; Data=Cols; Foot=Empty;";
    ASSERT_TRUE(CrossReport->PrepareReport()) << CrossReport->LastMessage();
    const auto grid = Grid(*CrossReport);
    EXPECT_EQ(grid.count({0, ColumnLeft(2)}), 1u);
    EXPECT_EQ(grid.count({0, ColumnLeft(3)}), 0u);  // the header row walks Few: two columns
    EXPECT_EQ(grid.at({3, ColumnLeft(4)}), "34");
    // The footer's own source is empty: it shows as many columns as the widest row, with their sums.
    EXPECT_EQ(grid.at({4, ColumnLeft(1)}), "63");
    EXPECT_EQ(grid.at({4, ColumnLeft(4)}), "72");
}

TEST_F(CrossTabTest, AStretchedRowTakesTheHeightOfItsTallestCell)
{
    CrossReport->Pages().Page(0).FindObject("Data")->Flags |= flStretched;
    Cell->Memo.SetText("[T]");
    // The old handler is copied into the lambda before the assignment replaces it. It still has to
    // answer V, which the sums use; calling the member instead would make the lambda call itself.
    CrossReport->OnGetValue = [this, values = CrossReport->OnGetValue](const AnsiString& name, Variant& value) {
        if (name == "T")
            value = Variant(Cols->Row == 2 && Rows->Row == 0 ? "длинный текст третьей колонки"_cp
                                                             : "x"_cp + std::to_string(Cols->Row + 1));
        else
            values(name, value);
    };
    ASSERT_TRUE(CrossReport->PrepareReport()) << CrossReport->LastMessage();
    std::map<Integer, std::set<Integer>> heightsByTop;
    std::set<Integer> dataTops;
    // Left edges from 118 up to, but not including, 358 keep the four columns and leave out the
    // row titles and the row sums.
    for (const PrintedText& text : PrintedTexts(*CrossReport))
        if (text.Left >= ColumnLeft(1) && text.Left < ColumnLeft(5)) {
            heightsByTop[text.Top].insert(text.Height);
            dataTops.insert(text.Top);
        }
    ASSERT_GE(dataTops.size(), 4u);
    // The set also holds the tops of the header and footer rows. The smallest is the header's, so
    // the first data row is the second entry.
    const Integer firstRow = *std::next(dataTops.begin());
    const Integer secondRow = *std::next(dataTops.begin(), 2);
    const std::set<Integer>& heights = heightsByTop[firstRow];
    ASSERT_EQ(heights.size(), 1u);  // every cell of the row stretched to one height
    EXPECT_GT(*heights.begin(), 40);  // three wrapped lines
    EXPECT_EQ(secondRow - firstRow, *heights.begin());
    EXPECT_EQ(heightsByTop[secondRow], std::set<Integer>{20});
    // Measuring the row left no column's text behind in the cells.
    const auto grid = Grid(*CrossReport);
    EXPECT_EQ(grid.at({1, ColumnLeft(1)}), "x1");
    EXPECT_EQ(grid.at({1, ColumnLeft(4)}), "x4");
    // The cells now print T, yet the row sum still adds up V: 11 + 12 + 13 + 14.
    EXPECT_EQ(grid.at({1, ColumnLeft(5)}), "50");
    EXPECT_TRUE(SavePageAsPng(*CrossReport, 0, "report_cross_tab.png"));
}
