/*
 * Builds small reports in code, prepares them and checks where the printed texts land, for
 * sub-reports placed side by side and for a cross-tab too wide for its page. Row sources step
 * through their rows during PrepareReport, and OnGetValue turns the current row into a unique text
 * such as L7. The prepared pages are then loaded one at a time and their objects gathered in a map
 * from text to position, which the expectations read.
 */
#include "platform/forms/metafile.h"
#include "report/report_band_view.h"
#include "report/report_dataset.h"
#include "report/report_memo.h"
#include "report/report_page.h"
#include "report/report_prepared.h"
#include "report/report_simple_views.h"
#include "report_page_builders.h"
#include "report_test_support.h"

#include <map>

namespace
{
void AddMemo(TfrPage& page, const char* name, Integer left, Integer top, const char* text)
{
    auto memo = std::make_unique<TfrMemoView>();
    memo->Name = name;
    memo->SetBounds(left, top, 200, 18);
    memo->Memo.Add(text);
    page.Objects.push_back(std::move(memo));
}

// subPage is an index into the report's pages, kept here as a plain number, so the page it names
// may be added afterwards; the first test does that.
void AddSubReport(TfrPage& page, const char* name, Integer left, Integer top, Integer subPage)
{
    auto sub = std::make_unique<TfrSubReportView>();
    sub->Name = name;
    sub->SetBounds(left, top, 300, 20);
    sub->SubPage = subPage;
    page.Objects.push_back(std::move(sub));
}

struct Placed
{
    Integer Page;
    Integer X;
    Integer Y;
};
}

class SubReportCrossTest : public ReportTest
{
};

TEST_F(SubReportCrossTest, TwoSubReportsSideBySideContinueOnTheNextPageAndTheBandEndsBelowBoth)
{
    TComponent owner(nullptr);
    auto* report = new TfrReport(&owner);
    CountedRows longList(&owner, "LongRows", 70);
    CountedRows shortList(&owner, "ShortRows", 3);
    // Row counts from 0 while the texts count from 1. The sources are captured by reference and
    // must stay alive until PrepareReport returns.
    report->OnGetValue = [&](const AnsiString& name, Variant& value) {
        if (name == "L")
            value = Variant("L" + std::to_string(longList.Row + 1));
        else if (name == "S")
            value = Variant("S" + std::to_string(shortList.Row + 1));
    };
    TfrPage& main = report->Pages().Add();
    main.Name = "Main";
    AddBandView(main, "Holder", btMasterData, 40, 20, "1");
    AddSubReport(main, "LeftList", 18, 40, 1);
    AddSubReport(main, "RightList", 400, 40, 2);
    AddBandView(main, "After", btReportSummary, 100, 20, "");
    AddMemo(main, "AfterMemo", 18, 100, "after");
    TfrPage& left = report->Pages().Add();
    AddBandView(left, "LeftData", btMasterData, 18, 18, "LongRows");
    AddMemo(left, "LeftMemo", 18, 18, "[L]");
    TfrPage& right = report->Pages().Add();
    AddBandView(right, "RightData", btMasterData, 18, 18, "ShortRows");
    AddMemo(right, "RightMemo", 18, 18, "[S]");

    ASSERT_TRUE(report->PrepareReport()) << report->LastMessage();
    ASSERT_EQ(report->EMFPages().Count(), 2);  // the sub-report pages print only inside the band
    std::map<AnsiString, Placed> placed;
    for (Integer page = 0; page < 2; ++page) {
        // The objects of a prepared page have to be loaded before PageObject is read.
        report->EMFPages().LoadPageObjects(page);
        for (const auto& view : report->EMFPages().Entry(page).PageObject->Objects)
            placed[view->Memo[0]] = {page, view->Left, view->Top};
    }
    // Checked with contains because operator[] would add a zeroed entry for a text that was not
    // printed.
    for (int row = 1; row <= 70; ++row)
        ASSERT_TRUE(placed.contains("L" + std::to_string(row))) << row;
    EXPECT_EQ(placed["L1"].Page, 0);
    EXPECT_EQ(placed["L1"].X, 18);
    EXPECT_EQ(placed["L1"].Y, placed["S1"].Y);  // side by side
    // RightMemo stands at 18 on its own page, so the 400 comes from the sub-report object's left
    // edge.
    EXPECT_EQ(placed["S1"].X, 400);
    EXPECT_EQ(placed["S3"].Page, 0);
    EXPECT_EQ(placed["L70"].Page, 1);  // the long list went on on the next page
    EXPECT_EQ(placed["after"].Page, 1);
    EXPECT_GT(placed["after"].Y, placed["L70"].Y);  // below the lower of the two lists
}

TEST_F(SubReportCrossTest, CrossTabColumnsThatDoNotFitGoOnAtTheLeftOfTheNextPage)
{
    TComponent owner(nullptr);
    auto* report = new TfrReport(&owner);
    CountedRows columns(&owner, "Cols", 12);
    report->OnGetValue = [&](const AnsiString& name, Variant& value) {
        if (name == "C")
            value = Variant("C" + std::to_string(columns.Row + 1));
    };
    TfrPage& page = report->Pages().Add();
    page.Margins[2] = page.Geometry.PaperWidth - 618;  // printable from 18 to 618: ten columns of 60
    AddBandView(page, "Row", btMasterData, 40, 20, "1");
    auto cross = std::make_unique<TfrBandView>();
    cross->Name = "Columns";
    cross->FrameTyp = btCrossData;
    // The column spans x 18 to 78 and runs down across the row band at 40, so the cell at 18, 40
    // lies in both.
    cross->SetBounds(18, 0, 60, 1000);
    cross->DataSourceText() = "Cols";
    page.Objects.push_back(std::move(cross));
    AddMemo(page, "Cell", 18, 40, "[C]");
    // AddMemo made the cell 200 wide; 58 keeps it inside its 60 wide column. back() is still the
    // cell here, as nothing was added since.
    page.Objects.back()->Width = 58;

    ASSERT_TRUE(report->PrepareReport()) << report->LastMessage();
    ASSERT_EQ(report->EMFPages().Count(), 2);
    std::map<AnsiString, Placed> placed;
    for (Integer p = 0; p < 2; ++p) {
        report->EMFPages().LoadPageObjects(p);
        for (const auto& view : report->EMFPages().Entry(p).PageObject->Objects)
            placed[view->Memo[0]] = {p, view->Left, view->Top};
    }
    for (int column = 1; column <= 10; ++column) {
        const Placed& cell = placed["C" + std::to_string(column)];
        EXPECT_EQ(cell.Page, 0) << column;
        // Column 10 starts at 18 + 60 * 9 = 558 and ends at 618, exactly the printable edge.
        EXPECT_EQ(cell.X, 18 + 60 * (column - 1)) << column;
        EXPECT_EQ(cell.Y, placed["C1"].Y);
    }
    EXPECT_EQ(placed["C11"].Page, 1);
    EXPECT_EQ(placed["C11"].X, 18);
    EXPECT_EQ(placed["C12"].X, 78);
    EXPECT_EQ(placed["C12"].Y, placed["C1"].Y);
}
