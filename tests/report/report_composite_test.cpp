#include "report_page_builders.h"
#include "report_test_support.h"
#include "report/report_composite.h"

namespace
{
// A composite of two list reports over rows of their own: "A" of three rows and "B" of two, each
// row on a page of its own with "[PAGE#] / [TOTALPAGES]" under the row's text.
class CompositeReportTest : public ReportTest
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        Owner = new TComponent(nullptr);
        Composite = new TfrCompositeReport(Owner);
        First = AddList("A", 3);
        Second = AddList("B", 2);
        Composite->Reports = {First, Second};
    }
    void TearDown() override
    {
        RowSets.clear();
        delete Owner;
        ReportTest::TearDown();
    }

    TfrReport* AddList(const char* letter, std::size_t rows)
    {
        auto* report = new TfrReport(Owner);
        const AnsiString source = AnsiString("Rows") + letter;
        RowSets.push_back(std::make_unique<CountedRows>(Owner, source.c_str(), rows));
        CountedRows* counted = RowSets.back().get();
        TfrPage& page = report->Pages().Add();
        TfrBandView& data = AddBandView(page, "Data", btMasterData, 40, 40, source.c_str());
        data.Flags |= flBandNewPageAfter;
        AddMemoView(page, "RowMemo", 20, 40, 300, 18, AnsiString(letter) + " [Row]");
        AddMemoView(page, "PageMemo", 20, 60, 300, 18, "[PAGE#] / [TOTALPAGES]");
        report->OnGetValue = [counted](const AnsiString& name, Variant& value) {
            if (name == "Row")
                value = Variant(Integer(counted->Row + 1));
        };
        return report;
    }

    // The texts of every prepared page of the composite, in drawing order.
    std::vector<std::vector<AnsiString>> PageTexts()
    {
        std::vector<std::vector<AnsiString>> pages;
        for (Integer page = 0; page < Composite->EMFPages().Count(); ++page) {
            pages.emplace_back();
            for (const Text& text : TextsOfPage(*Composite, page))
                pages.back().push_back(text.Value);
        }
        return pages;
    }

    TComponent* Owner = nullptr;
    TfrCompositeReport* Composite = nullptr;
    TfrReport* First = nullptr;
    TfrReport* Second = nullptr;
    std::vector<std::unique_ptr<CountedRows>> RowSets;
};
}

TEST_F(CompositeReportTest, BuildsItsReportsInOrderIntoOneSetOfPagesNumberedThrough)
{
    Composite->DoublePass = true;
    Composite->ShowProgress = false;
    std::vector<std::string> events;
    First->OnBeginDoc = [&] { events.push_back("begin A"); };
    First->OnEndDoc = [&] { events.push_back("end A"); };
    Composite->OnBeginDoc = [&] { events.push_back("begin"); };
    ASSERT_TRUE(Composite->PrepareReport()) << Composite->LastMessage();

    using Texts = std::vector<AnsiString>;
    const std::vector<Texts> expected{{"A 1", "1 / 5"}, {"A 2", "2 / 5"}, {"A 3", "3 / 5"},
                                      {"B 1", "4 / 5"}, {"B 2", "5 / 5"}};
    EXPECT_EQ(PageTexts(), expected);
    EXPECT_EQ(events, (std::vector<std::string>{"begin A", "begin", "end A"}));
    // The parts keep no pages of their own, and their templates come back whole.
    EXPECT_EQ(First->EMFPages().Count(), 0);
    EXPECT_EQ(Second->Pages().Page(0).Objects.size(), 3u);
}

TEST_F(CompositeReportTest, ANextReportGoesOnOnTheLastPageOnlyOnTheSamePaper)
{
    // One page each: B's first page asks to go on on the previous page.
    for (TfrReport* part : {First, Second})
        static_cast<TfrBandView&>(*part->Pages().Page(0).Objects[0]).Flags &= ~flBandNewPageAfter;
    RowSets[0]->Count = 1;
    RowSets[1]->Count = 1;
    Second->Pages().Page(0).PrintToPrevPage = true;
    struct Case
    {
        Byte Orientation;
        std::size_t Pages;
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}}) {
        Second->Pages().Page(0).Paper.Orientation = c.Orientation;
        ASSERT_TRUE(Composite->PrepareReport()) << Composite->LastMessage();
        const auto pages = PageTexts();
        ASSERT_EQ(pages.size(), c.Pages) << int(c.Orientation);
        // Continued, the one page holds both reports' rows one under the other.
        const std::vector<AnsiString> last =
            c.Pages == 1 ? std::vector<AnsiString>{"A 1", "1 / 0", "B 1", "1 / 0"} : std::vector<AnsiString>{"B 1", "2 / 0"};
        EXPECT_EQ(pages.back(), last);
        EXPECT_EQ(pages.front().front(), "A 1");
    }
}
