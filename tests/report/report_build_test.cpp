/*
 * Prints a list of organisations through a complete report template and checks the texts,
 * positions, colours, saved files and error messages that result. The fixture's dataset has no
 * table behind it: its callbacks move the Row index over Rows, and OnGetValue supplies the fields
 * of the current row. A test fills Rows, may alter the template built in SetUp, and then calls
 * PrepareReport. Results are read from the prepared pages, while the failing cases look at
 * LastMessage.
 */
#include "directory/sample_region.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/metafile.h"
#include "platform/gdi/png_dump.h"
#include "report/report_band_view.h"
#include "report/report_dataset.h"
#include "report/report_memo.h"
#include "report/report_page.h"
#include "report/report_prepared.h"
#include "report/report_simple_views.h"
#include "report/report_strings.h"
#include "report_page_builders.h"
#include "report_test_support.h"

#include <map>

namespace
{
// A COLORREF keeps red in its lowest byte, so this is a dark red.
constexpr Integer kHighlightColor = 0x0000C0;

struct ListRow
{
    AnsiString Name;
    AnsiString Address;
};

// The sample region's first organisations with their street addresses.
std::vector<ListRow> SampleRows(std::size_t count)
{
    SampleProfile profile;
    profile.RegionCode = 78;
    profile.OrgCount = Integer(count);
    profile.Seed = 78;
    profile.WithPictures = false;
    const SampleRegion region = MakeSampleRegion(profile);
    std::map<Integer, AnsiString> streets;
    for (const SampleNamed& street : region.Streets)
        streets[street.Code] = street.Name;
    std::vector<ListRow> rows;
    for (const SampleOrg& org : region.Orgs) {
        // Indexing the map with an unknown code yields an empty name, and the address then starts
        // directly with the house number.
        const AnsiString& street = streets[org.StreetCode];
        AnsiString address = (street.empty() ? AnsiString() : street + ", ") + "д. "_cp + std::to_string(org.House);
        // Leading commas and spaces are cut from the comment, so ", корп. 2" is added as " (корп.
        // 2)". A comment that is empty or holds nothing else adds no brackets.
        const std::size_t comment = org.AddressComment.find_first_not_of(", ");
        if (comment != AnsiString::npos)
            address += " (" + org.AddressComment.substr(comment) + ")";
        rows.push_back({org.Name, address});
    }
    return rows;
}

// A band keeps its type in FrameTyp, the field that memos use for their frame lines.
TfrBandView& AddBand(TfrPage& page, const char* name, TfrBandType type, Integer top, Integer height)
{
    TfrBandView& band = AddView<TfrBandView>(page, name, 0, top, 740, height);
    band.FrameTyp = type;
    return band;
}

TfrMemoView& AddMemo(TfrPage& page, const char* name, Integer left, Integer top, Integer width, Integer height,
                     const AnsiString& text)
{
    TfrMemoView& memo = AddView<TfrMemoView>(page, name, left, top, width, height);
    memo.Memo.Add(text);
    return memo;
}
}

class ListReportTest : public ReportTest
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        Owner = new TComponent(nullptr);
        ListReport = new TfrReport(Owner);
        DataSet = new TfrUserDataset(Owner);
        DataSet->SetName("OrgData");
        // These four callbacks are the whole dataset. OnFirst has to reset Row, because a second
        // build of the same report starts from wherever the first one stopped.
        DataSet->OnFirst = [this](TObject*) { Row = 0; };
        DataSet->OnNext = [this](TObject*) { ++Row; };
        DataSet->OnPrior = [this](TObject*) { --Row; };
        // With no rows this is true straight after OnFirst, so an empty list needs no special
        // case.
        DataSet->OnCheckEOF = [this](TObject*, bool& eof) { eof = Row >= Rows.size(); };
        // A name not listed here leaves value untouched. The bounds checks matter because a field
        // may be asked for when Row has already moved past the last entry.
        ListReport->OnGetValue = [this](const AnsiString& name, Variant& value) {
            if (name == "ListTitle")
                value = Variant("Найденные организации"_cp);
            else if (name == "Name" && Row < Rows.size())
                value = Variant(Rows[Row].Name);
            else if (name == "Address" && Row < Rows.size())
                value = Variant(Rows[Row].Address);
        };
        // The template can be built while Rows is still empty, since the callbacks look at Rows
        // during PrepareReport and not before.
        BuildListTemplate();
    }
    void TearDown() override
    {
        // The report and the dataset belong to Owner and go with it, so they must not be deleted
        // separately.
        delete Owner;
        ReportTest::TearDown();
    }

    // Title, a page header from the second page on, a master data band with a highlight on every
    // tenth row, its stretched child with the address, and a page footer.
    void BuildListTemplate()
    {
        TfrPage& page = ListReport->Pages().Add();
        page.Name = "Page1";
        AddBand(page, "Title", btReportTitle, 18, 34);
        TfrMemoView& title = AddMemo(page, "TitleMemo", 18, 18, 722, 30, "[ListTitle]");
        title.Font()->SetSize(16);
        title.Font()->SetStyle(TFontStyles{fsBold});
        TfrBandView& header = AddBand(page, "Header", btPageHeader, 60, 20);
        header.Flags = 0;  // not on the first page
        TfrMemoView& columns = AddMemo(page, "HeaderMemo", 18, 60, 722, 18, "Организация и адрес"_cp);
        columns.FrameTyp = frBottom;
        columns.Font()->SetStyle(TFontStyles{fsItalic});
        TfrBandView& data = AddBand(page, "MasterData", btMasterData, 90, 18);
        data.DataSourceText() = "OrgData";
        // The child is linked by name, so this text has to match the name of the band added below.
        data.ChildBand = "AddressChild";
        TfrMemoView& name = AddMemo(page, "NameMemo", 18, 90, 722, 18, "[LINE#]. [Name]");
        // LINE# counts from 1, so the highlight falls on rows 10, 20, 30 and so on.
        name.HighlightCondition = "[LINE#] mod 10 = 0";
        name.HighlightStyle = 2;  // bold
        name.HighlightColor = kHighlightColor;
        name.HighlightFill = 0xE0F0FF;
        TfrBandView& child = AddBand(page, "AddressChild", btChild, 120, 16);
        // Lets the band grow when an address wraps within the memo's width of 260; the 16 units
        // are just its height for a single line.
        child.Flags |= flStretched;
        TfrMemoView& address = AddMemo(page, "AddressMemo", 40, 120, 260, 16, "[Address]");
        address.Font()->SetSize(8);
        address.Font()->SetColor(0x505050);
        AddBand(page, "Footer", btPageFooter, 1000, 24);
        TfrMemoView& footer = AddMemo(page, "FooterMemo", 18, 1000, 722, 20, "Страница [PAGE#]"_cp);
        footer.Alignment = frtaRight;
        footer.FrameTyp = frTop;
    }

    TComponent* Owner = nullptr;
    TfrReport* ListReport = nullptr;
    TfrUserDataset* DataSet = nullptr;
    std::vector<ListRow> Rows;
    // Zero-based index of the current record in Rows; it equals Rows.size() at the end of the
    // data.
    std::size_t Row = 0;
};

TEST_F(ListReportTest, ListOfSampleOrganisationsPrintsTheRightTextsInTheRightPlaces)
{
    Rows = SampleRows(90);
    ASSERT_TRUE(ListReport->PrepareReport()) << ListReport->LastMessage();
    const Integer pages = ListReport->EMFPages().Count();
    ASSERT_GE(pages, 2);
    // Kept outside the page loop so that the rows must continue from one page to the next without
    // a gap or a repeat.
    std::size_t nextRow = 0;
    for (Integer page = 0; page < pages; ++page) {
        const std::vector<Text> texts = TextsOfPage(*ListReport, page);
        ASSERT_FALSE(texts.empty());
        bool sawTitle = false;
        bool sawHeader = false;
        // Starting at -1 lets the first row of a page pass the "below the previous row" check at
        // any height, and keeps the footer check valid on a page without rows.
        Integer lastRowY = -1;
        Integer footerY = -1;
        for (const Text& text : texts) {
            if (text.Value == "Найденные организации"_cp) {
                sawTitle = true;
                EXPECT_EQ(text.Y, 18 + 1);  // the page's top limit and the gap
            } else if (text.Value == "Организация и адрес"_cp) {
                sawHeader = true;
            } else if (text.Value.starts_with("Страница "_cp)) {
                EXPECT_EQ(text.Value, "Страница "_cp + std::to_string(page + 1));
                footerY = text.Y;
            } else if (nextRow < Rows.size() &&
                       text.Value == std::to_string(nextRow + 1) + ". " + Rows[nextRow].Name) {
                EXPECT_GT(text.Y, lastRowY);
                EXPECT_EQ(text.X, 18 + 2);
                // nextRow is zero-based and the printed number is one higher, so index 9 is row 10
                // and must have the highlight colour.
                EXPECT_EQ(text.Color, (nextRow + 1) % 10 == 0 ? COLORREF(kHighlightColor) : COLORREF(0))
                    << text.Value;
                lastRowY = text.Y;
                ++nextRow;
            }
        }
        EXPECT_EQ(sawTitle, page == 0);
        EXPECT_EQ(sawHeader, page > 0);  // the page header is not on the first page
        EXPECT_GT(footerY, lastRowY);
        EXPECT_GE(footerY, 1000);
    }
    EXPECT_EQ(nextRow, Rows.size());  // every row, once, in order
}

TEST_F(ListReportTest, AStretchedChildGrowsWithItsWrappedAddress)
{
    Rows = {{"Первая"_cp, "Короткий адрес"_cp},
            {"Вторая"_cp, "Очень длинный адрес, который не помещается в одну строку и переносится"_cp},
            {"Третья"_cp, "Адрес"_cp}};
    ASSERT_TRUE(ListReport->PrepareReport()) << ListReport->LastMessage();
    // Positions are looked up by printed text, so the names have to differ. The pieces of a
    // wrapped address get entries of their own, which are not used.
    std::map<AnsiString, Integer> y;
    for (const Text& text : TextsOfPage(*ListReport, 0))
        y[text.Value] = text.Y;
    const Integer short1 = y["2. Вторая"_cp] - y["1. Первая"_cp];
    const Integer long2 = y["3. Третья"_cp] - y["2. Вторая"_cp];
    // The distance between two names is the data band plus its child: 18 + 16 = 34 when the
    // address fits on one line.
    EXPECT_EQ(short1, 18 + 16);
    EXPECT_GT(long2, short1);  // the second address took more than one line
}

TEST_F(ListReportTest, PreparedPagesSurviveTheFileAndRenderToPng)
{
    Rows = SampleRows(40);
    ASSERT_TRUE(ListReport->PrepareReport());
    const std::string file = "report_list.frp";
    ListReport->SavePreparedReport(file);
    // The file names the printer in use.
    const std::string saved = ListReport->EMFPages().SaveToBytes(FrPrinter().StoredName());
    TfrReport reloaded(nullptr);
    ASSERT_TRUE(reloaded.LoadPreparedReport(file));
    ASSERT_EQ(reloaded.EMFPages().Count(), ListReport->EMFPages().Count());
    // Saving the reloaded pages must give the same bytes again, which also covers properties that
    // the text comparison below does not look at.
    EXPECT_EQ(reloaded.EMFPages().SaveToBytes(FrPrinter().StoredName()), saved);
    const std::vector<Text> before = TextsOfPage(*ListReport, 0);
    const std::vector<Text> after = TextsOfPage(reloaded, 0);
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i].Value, after[i].Value);

    EXPECT_TRUE(SavePageAsPng(reloaded, 0, "report_list_page1.png"));
}

TEST_F(ListReportTest, AScriptChangingAnObjectLeavesTheTemplateAsItWas)
{
    Rows = SampleRows(3);
    TfrView* name = ListReport->FindObject("NameMemo");
    // The script changes its own memo and hides an object in another band. Both changes must
    // affect the printed pages and be undone in the template once the build is over.
    name->Script.Add("begin Memo := 'changed'; FooterMemo.Visible := False end");
    ASSERT_TRUE(ListReport->PrepareReport()) << ListReport->LastMessage();
    for (const Text& text : TextsOfPage(*ListReport, 0))
        EXPECT_FALSE(text.Value.starts_with("Страница"_cp));
    EXPECT_EQ(ListReport->FindObject("NameMemo")->Memo[0], "[LINE#]. [Name]");
    EXPECT_NE(ListReport->FindObject("FooterMemo")->Visible, 0);
}

TEST_F(ListReportTest, ABuildAskedForAgainWhileItRunsIsRefusedAndTheFirstOneFinishes)
{
    // The build lets the window system run, where a second click on Print asks again.
    Rows = SampleRows(12);
    int nestedAnswers = 0;
    // Replaces the handler from SetUp, so it has to advance Row itself or the build would never
    // reach the end of the data.
    DataSet->OnNext = [&](TObject*) {
        ++Row;
        // In one pass over 12 rows Row becomes 5 once, so the nested requests are made once, in
        // the middle of the build.
        if (Row == 5) {
            EXPECT_TRUE(ListReport->IsBuilding());
            EXPECT_FALSE(ListReport->PrepareReport());
            ListReport->ShowReport();  // would preview the half-built pages
            ++nestedAnswers;
        }
    };
    ASSERT_TRUE(ListReport->PrepareReport()) << ListReport->LastMessage();
    // Checked before the second build, which runs with the same handler and raises the count
    // again.
    EXPECT_EQ(nestedAnswers, 1);
    EXPECT_FALSE(ListReport->IsBuilding());
    EXPECT_EQ(ListReport->FindObject("NameMemo")->Memo[0], "[LINE#]. [Name]");
    // The next build runs as usual.
    EXPECT_TRUE(ListReport->PrepareReport()) << ListReport->LastMessage();
}

TEST_F(ListReportTest, ABandTallerThanAPageFailsTheBuild)
{
    Rows = SampleRows(2);
    auto* child = dynamic_cast<TfrBandView*>(ListReport->FindObject("AddressChild"));
    // Without the stretch flag the band keeps the height set below. At 5000 it is taller than even
    // an empty page, so moving it to a new page cannot help.
    child->Flags &= ~flStretched;
    child->Height = 5000;
    QueueMessageBoxAnswer(mrOk);
    EXPECT_FALSE(ListReport->PrepareReport());
    EXPECT_NE(ListReport->LastMessage().find("не помещается на пустой странице"_cp), AnsiString::npos);
    EXPECT_EQ(ListReport->EMFPages().Count(), 0);
}

TEST_F(ListReportTest, ABreakedBandWhoseObjectCannotFitStopsWithAnError)
{
    Rows = SampleRows(2);
    auto* child = dynamic_cast<TfrBandView*>(ListReport->FindObject("AddressChild"));
    // Breaking is allowed here, so the height of 1200 alone is not the obstacle. The check box is:
    // it is 1190 high, lies inside the child band, and cannot be divided between pages.
    child->Flags |= flBandBreaked;
    child->Height = 1200;
    TfrPage& page = ListReport->Pages().Page(0);
    TfrCheckBoxView& tall = AddView<TfrCheckBoxView>(page, "TallCheck", 300, 120, 20, 1190);
    tall.Memo.Add("1");
    QueueMessageBoxAnswer(mrOk);
    EXPECT_FALSE(ListReport->PrepareReport());
    EXPECT_NE(ListReport->LastMessage().find("не растягивается и не помещается на странице"_cp), AnsiString::npos)
        << ListReport->LastMessage();
}

TEST_F(ListReportTest, APageThatIsItsOwnSubReportIsRefused)
{
    Rows = SampleRows(2);
    TfrPage& page = ListReport->Pages().Page(0);
    // Index 0 is the page that holds this object, so printing the sub-report would start the same
    // page again.
    AddView<TfrSubReportView>(page, "Self", 400, 90, 100, 18).SubPage = 0;
    QueueMessageBoxAnswer(mrOk);
    EXPECT_FALSE(ListReport->PrepareReport());
    EXPECT_NE(ListReport->LastMessage().find("печатает саму себя как вложенный отчёт"_cp), AnsiString::npos);
}

TEST_F(ListReportTest, CheckBoxesPrintTheirExpressionTruncatedToAWholeNumber)
{
    Rows = SampleRows(5);
    TfrPage& page = ListReport->Pages().Page(0);
    TfrCheckBoxView& check = AddView<TfrCheckBoxView>(page, "Mark", 700, 90, 16, 16);
    // The factor 0.9 tells truncation from rounding: for the rows 1 to 5 rounding would give -1,
    // 0, 1, 2, 3.
    check.Memo.Add("([LINE#] - 2) * 0.9");
    ASSERT_TRUE(ListReport->PrepareReport()) << ListReport->LastMessage();
    ListReport->EMFPages().LoadPageObjects(0);
    std::vector<AnsiString> marks;
    // The box lies in the data band, so the prepared page holds one copy for each row, with the
    // evaluated value as its memo text.
    for (const auto& view : ListReport->EMFPages().Entry(0).PageObject->Objects)
        if (view->Name == "Mark")
            marks.push_back(view->Memo[0]);
    EXPECT_EQ(marks, (std::vector<AnsiString>{"0", "0", "0", "1", "2"}));  // -0.9, 0, 0.9, 1.8, 2.7
}
