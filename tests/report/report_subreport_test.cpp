/*
 * Prepares a report whose main page has a band holding two sub-reports of different length, and
 * checks the page and position of the printed texts. RowSource feeds the bands through dataset
 * events and exposes its row, from which OnGetValue makes the texts L1 to L70 and S1 to S3. After
 * PrepareReport the prepared pages are loaded and indexed by text, so that both lists and the
 * closing summary can be compared.
 */
#include "platform/forms/metafile.h"
#include "report/report_band_view.h"
#include "report/report_dataset.h"
#include "report/report_memo.h"
#include "report/report_page.h"
#include "report/report_prepared.h"
#include "report/report_simple_views.h"
#include "report_test_support.h"

#include <map>

namespace
{
// A user data source of count rows whose value is "<prefix><row>".
class RowSource
{
public:
    // The dataset belongs to owner, but its handlers hold this: the RowSource must stay at its
    // address and outlive the report run. With a count of 3, rows 0, 1 and 2 are served and Row 3
    // reports the end; a count of 0 ends at once.
    RowSource(TComponent* owner, const char* name, std::size_t count) : FCount(count)
    {
        auto* data = new TfrUserDataset(owner);
        data->SetName(name);
        data->OnFirst = [this](TObject*) { Row = 0; };
        data->OnNext = [this](TObject*) { ++Row; };
        data->OnPrior = [this](TObject*) { --Row; };
        data->OnCheckEOF = [this](TObject*, bool& eof) { eof = Row >= FCount; };
    }
    std::size_t Row = 0;

private:
    std::size_t FCount;
};

void AddBand(TfrPage& page, const char* name, TfrBandType type, Integer top, Integer height, const char* source)
{
    auto band = std::make_unique<TfrBandView>();
    band->Name = name;
    // The band type travels in FrameTyp; with the width fixed at 740, bands differ in top and
    // height.
    band->FrameTyp = type;
    band->SetBounds(0, top, 740, height);
    band->DataSourceText() = source;
    page.Objects.push_back(std::move(band));
}

void AddMemo(TfrPage& page, const char* name, Integer left, Integer top, const char* text)
{
    auto memo = std::make_unique<TfrMemoView>();
    memo->Name = name;
    memo->SetBounds(left, top, 200, 18);
    memo->Memo.Add(text);
    page.Objects.push_back(std::move(memo));
}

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

class SubReportTest : public ReportTest
{
};

TEST_F(SubReportTest, TwoSubReportsSideBySideContinueOnTheNextPageAndTheBandEndsBelowBoth)
{
    TComponent owner(nullptr);
    auto* report = new TfrReport(&owner);
    RowSource longList(&owner, "LongRows", 70);
    RowSource shortList(&owner, "ShortRows", 3);
    report->OnGetValue = [&](const AnsiString& name, Variant& value) {
        if (name == "L")
            value = Variant("L" + std::to_string(longList.Row + 1));
        else if (name == "S")
            value = Variant("S" + std::to_string(shortList.Row + 1));
    };
    TfrPage& main = report->Pages().Add();
    main.Name = "Main";
    AddBand(main, "Holder", btMasterData, 40, 20, "1");
    // Pages 1 and 2 do not exist yet; they are the second and third page added below.
    AddSubReport(main, "LeftList", 18, 40, 1);
    AddSubReport(main, "RightList", 400, 40, 2);
    AddBand(main, "After", btReportSummary, 100, 20, "");
    AddMemo(main, "AfterMemo", 18, 100, "after");
    TfrPage& left = report->Pages().Add();
    AddBand(left, "LeftData", btMasterData, 18, 18, "LongRows");
    AddMemo(left, "LeftMemo", 18, 18, "[L]");
    TfrPage& right = report->Pages().Add();
    AddBand(right, "RightData", btMasterData, 18, 18, "ShortRows");
    AddMemo(right, "RightMemo", 18, 18, "[S]");

    ASSERT_TRUE(report->PrepareReport()) << report->LastMessage();
    ASSERT_EQ(report->EMFPages().Count(), 2);  // the sub-report pages print only inside the band
    std::map<AnsiString, Placed> placed;
    for (Integer page = 0; page < 2; ++page) {
        report->EMFPages().LoadPageObjects(page);
        // A text printed twice would keep its last position, so the texts have to be unique.
        for (const auto& view : report->EMFPages().Entry(page).PageObject->Objects)
            placed[view->Memo[0]] = {page, view->Left, view->Top};
    }
    for (int row = 1; row <= 70; ++row)
        ASSERT_TRUE(placed.contains("L" + std::to_string(row))) << row;
    EXPECT_EQ(placed["L1"].Page, 0);
    EXPECT_EQ(placed["L1"].X, 18);
    EXPECT_EQ(placed["L1"].Y, placed["S1"].Y);  // side by side
    EXPECT_EQ(placed["S1"].X, 400);
    EXPECT_EQ(placed["S3"].Page, 0);
    EXPECT_EQ(placed["L70"].Page, 1);  // the long list went on on the next page
    EXPECT_EQ(placed["after"].Page, 1);
    // The summary was designed at 100, but it must move down past the 70 rows, which at 18 each
    // take 1260.
    EXPECT_GT(placed["after"].Y, placed["L70"].Y);  // below the lower of the two lists
}
