/*
 * Checks how a template page with PrintToPrevPage set goes on below the previous page's output
 * instead of opening a prepared page of its own. AddTitledPage builds the template pages,
 * PrepareReport turns them into prepared pages, and TextPlaces reduces those to maps from text to
 * y, which the tests compare. The cases cover two template pages, the records of a multiple report
 * and a continued page that overflows.
 */
#include "report_page_builders.h"
#include "report_test_support.h"

#include <map>

namespace
{
// A continued title lands one title band below the one before it, so this height is also the y
// distance the tests expect.
constexpr Integer kTitleHeight = 30;

// A page whose report title prints text, and a page footer when footer is set.
TfrPage& AddTitledPage(TfrReport& report, const AnsiString& text, bool continues, bool footer)
{
    TfrPage& page = report.Pages().Add();
    page.PrintToPrevPage = continues;
    AddBandView(page, "Title", btReportTitle, 18, kTitleHeight);
    AddMemoView(page, "TitleMemo", 18, 18, 400, 20, text);
    if (footer) {
        AddBandView(page, "Footer", btPageFooter, 1000, 24);
        AddMemoView(page, "FooterMemo", 18, 1000, 400, 20, "Подвал [PAGE#]"_cp);
    }
    return page;
}

// The y of every text drawn on each prepared page, by text.
std::vector<std::map<AnsiString, Integer>> TextPlaces(TfrReport& report)
{
    // The text is the key, so a text drawn twice on one page keeps only its last y. Give texts
    // that are to be measured different wording.
    std::vector<std::map<AnsiString, Integer>> places;
    for (Integer page = 0; page < report.EMFPages().Count(); ++page) {
        // A page without text still gets an empty map, which keeps the index equal to the prepared
        // page number.
        places.emplace_back();
        for (const Text& text : TextsOfPage(report, page))
            places.back()[text.Value] = text.Y;
    }
    return places;
}
}

class ContinuationTest : public ReportTest
{
};

TEST_F(ContinuationTest, APageThatPrintsToThePreviousPageStartsAtTheYWhereThatPageEnded)
{
    AddTitledPage(*Report, "Первая"_cp, /*continues=*/false, /*footer=*/true);
    AddTitledPage(*Report, "Вторая"_cp, /*continues=*/true, /*footer=*/false);
    Integer pagesBegun = 0;
    // Counts prepared pages, not template pages: the two template pages here cause one call.
    Report->OnBeginPage = [&](Integer) { ++pagesBegun; };
    ASSERT_TRUE(Report->PrepareReport()) << Report->LastMessage();

    const auto places = TextPlaces(*Report);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(pagesBegun, 1);
    ASSERT_TRUE(places[0].contains("Первая"_cp));
    ASSERT_TRUE(places[0].contains("Вторая"_cp));
    EXPECT_EQ(places[0].at("Вторая"_cp) - places[0].at("Первая"_cp), kTitleHeight);
    EXPECT_TRUE(places[0].contains("Подвал 1"_cp));  // the first page's footer, printed once
}

TEST_F(ContinuationTest, WithoutTheFlagTheNextPageStartsAPreparedPageOfItsOwn)
{
    AddTitledPage(*Report, "Первая"_cp, /*continues=*/false, /*footer=*/false);
    AddTitledPage(*Report, "Вторая"_cp, /*continues=*/false, /*footer=*/false);
    ASSERT_TRUE(Report->PrepareReport()) << Report->LastMessage();
    const auto places = TextPlaces(*Report);
    ASSERT_EQ(places.size(), 2u);
    // Each title opens its own page, so both stand at the same y.
    EXPECT_EQ(places[0].at("Первая"_cp), places[1].at("Вторая"_cp));
}

TEST_F(ContinuationTest, AMultipleReportGoesOnWithItsNextRecordOnTheLastPage)
{
    for (const bool continues : {true, false}) {
        TComponent owner(nullptr);
        // The owner deletes the report at the end of each pass, so the second flag value starts
        // from a new template.
        auto* report = new TfrReport(&owner);
        CountedRows records(&owner, "Records", 3);
        report->ReportType = rtMultiple;
        report->Dataset = dynamic_cast<TfrDataset*>(owner.FindComponent("Records"));
        report->OnGetValue = [&](const AnsiString& name, Variant& value) {
            // Row counts from 0, so the three records print as 1, 2 and 3.
            if (name == "N")
                value = Variant(Integer(records.Row + 1));
        };
        AddTitledPage(*report, "Запись [N]"_cp, continues, /*footer=*/false);
        ASSERT_TRUE(report->PrepareReport()) << report->LastMessage();

        const auto places = TextPlaces(*report);
        if (!continues) {
            EXPECT_EQ(places.size(), 3u);  // one page per record
            continue;
        }
        ASSERT_EQ(places.size(), 1u);
        EXPECT_EQ(places[0].at("Запись 2"_cp) - places[0].at("Запись 1"_cp), kTitleHeight);
        EXPECT_EQ(places[0].at("Запись 3"_cp) - places[0].at("Запись 2"_cp), kTitleHeight);
    }
}

TEST_F(ContinuationTest, AContinuedPageThatOverflowsBreaksOntoANewPageWithItsFooters)
{
    TComponent owner(nullptr);
    auto* report = new TfrReport(&owner);
    // 80 rows of height 18 need 1440 units, more than is left under the two titles, which forces
    // the break. They still end on the second page, where row 80 is looked for.
    CountedRows rows(&owner, "Rows", 80);
    AddTitledPage(*report, "Первая"_cp, /*continues=*/false, /*footer=*/true);
    TfrPage& second = AddTitledPage(*report, "Вторая"_cp, /*continues=*/true, /*footer=*/true);
    AddBandView(second, "Data", btMasterData, 60, 18, "Rows");
    AddMemoView(second, "Row", 18, 60, 300, 18, "Строка [LINE#]"_cp);
    QueueMessageBoxAnswer(mrOk);
    ASSERT_TRUE(report->PrepareReport()) << report->LastMessage();

    const auto places = TextPlaces(*report);
    ASSERT_GE(places.size(), 2u);
    EXPECT_TRUE(places[0].contains("Строка 1"_cp));
    EXPECT_TRUE(places[1].contains("Строка 80"_cp));
    // The first prepared page keeps the footer it had; the continued page's footer goes on the
    // pages it added.
    EXPECT_TRUE(places[0].contains("Подвал 1"_cp));
    EXPECT_EQ(places[0].count("Подвал 2"_cp), 0u);
    EXPECT_TRUE(places[1].contains("Подвал 2"_cp));
}
