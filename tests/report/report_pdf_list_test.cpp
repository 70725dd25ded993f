/*
 * Prints a generated master and detail list to a PDF file and reads the file back to check its
 * page count, paper size and order. SetUp builds the data, the template and the output folder. Two
 * row indexes link the callbacks: Org selects the organisation, and Comm runs through the
 * communications of that one. The test then prepares, prints and searches the extracted text from
 * front to back.
 */
#include "directory/sample_region.h"
#include "platform/rtl/cp1251.h"
#include "report/report_printer.h"
#include "report_page_builders.h"
#include "report_pdf_text.h"
#include "report_test_support.h"

#include <filesystem>

namespace
{
// The sample region's organisations as a list: each organisation's name, then its communications
// (telephones, faxes, addresses) from a detail band, printed on the platform's PDF printer on A4.
class OrganisationListPdfTest : public ReportTest
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        SampleProfile profile;
        profile.RegionCode = 78;
        profile.OrgCount = 120;
        // The fixed seed is part of the profile, along with the region and the number of
        // organisations.
        profile.Seed = 78;
        profile.WithPictures = false;
        Region = MakeSampleRegion(profile);

        Owner = new TComponent(nullptr);
        // The fixture's own report is replaced by one that belongs to Owner, so that the report
        // and both datasets are freed together.
        delete Report;
        Report = new TfrReport(Owner);
        Report->Title = "Организации"_cp;
        auto* orgs = new TfrUserDataset(Owner);
        orgs->SetName("Orgs");
        orgs->OnFirst = [this](TObject*) { Org = 0; };
        orgs->OnNext = [this](TObject*) { ++Org; };
        orgs->OnPrior = [this](TObject*) { --Org; };
        orgs->OnCheckEOF = [this](TObject*, bool& eof) { eof = Org >= Region.Orgs.size(); };
        auto* phones = new TfrUserDataset(Owner);
        phones->SetName("Phones");
        // Each pass over the detail rows starts again at the first communication. The end check
        // asks CurrentComms, so it follows whichever organisation Org points to at that moment.
        phones->OnFirst = [this](TObject*) { Comm = 0; };
        phones->OnNext = [this](TObject*) { ++Comm; };
        phones->OnPrior = [this](TObject*) { --Comm; };
        phones->OnCheckEOF = [this](TObject*, bool& eof) { eof = Comm >= CurrentComms().size(); };
        Report->OnGetValue = [this](const AnsiString& name, Variant& value) {
            if (name == "Name" && Org < Region.Orgs.size())
                value = Variant(Region.Orgs[Org].Name);
            else if (name == "Phone" && Comm < CurrentComms().size())
                value = Variant(CurrentComms()[Comm].Number);
        };

        TfrPage& page = Report->Pages().Add();
        AddBandView(page, "Title", btReportTitle, 20, 40);
        AddMemoView(page, "TitleMemo", 20, 20, 700, 30, "Организации района"_cp).Font()->SetSize(16);
        AddBandView(page, "OrgBand", btMasterData, 70, 22, "Orgs");
        AddMemoView(page, "NameMemo", 20, 70, 700, 20, "[LINE#]. [Name]").Font()->SetStyle(TFontStyles{fsBold});
        AddBandView(page, "PhoneBand", btDetailData, 100, 16, "Phones");
        AddMemoView(page, "PhoneMemo", 60, 100, 300, 16, "[Phone]");
        AddBandView(page, "Footer", btPageFooter, 1000, 24);
        AddMemoView(page, "FooterMemo", 20, 1000, 700, 20, "Страница [PAGE#]"_cp).Alignment = frtaRight;

        FrPrinter().SetPrinterIndex(0);
        Folder = std::filesystem::current_path() / "report_pdf_list";
        // Clearing the folder keeps a file from an earlier run from passing for this run's output.
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder);
        Printer()->SetOutputFileName((Folder / "organisations.pdf").string());
    }
    void TearDown() override
    {
        delete Owner;
        // Deleting Owner has already freed the report, so the pointer is cleared before the base
        // class can see it.
        Report = nullptr;
        ReportTest::TearDown();
    }

    const std::vector<SampleComm>& CurrentComms() const
    {
        // The result is a reference, so the empty list must outlive the call. It stands in when
        // Org is past the last organisation, and the detail band then has no rows.
        static const std::vector<SampleComm> none;
        return Org < Region.Orgs.size() ? Region.Orgs[Org].Comms : none;
    }

    SampleRegion Region;
    TComponent* Owner = nullptr;
    std::size_t Org = 0;
    std::size_t Comm = 0;
    std::filesystem::path Folder;
};
}

TEST_F(OrganisationListPdfTest, PrintsEveryOrganisationWithItsPhonesInOrderOnA4)
{
    // Checked first, as nothing printed could be verified without the tools.
    if (!PdfToolsPresent())
        GTEST_SKIP() << "pdftotext or pdfinfo is not installed: the printed list cannot be read back";
    ASSERT_TRUE(Report->PrepareReport()) << Report->LastMessage();
    const Integer pages = Report->EMFPages().Count();
    // More than two pages, so the order is also tested across page breaks.
    ASSERT_GT(pages, 2);
    ASSERT_TRUE(Report->PrintPreparedReport("", 1, true, ppAll)) << Report->LastMessage();
    const AnsiString file = Printer()->LastOutputFile();
    ASSERT_TRUE(std::filesystem::exists(file.c_str())) << file;

    EXPECT_EQ(PdfInfo(file, "Pages"), std::to_string(pages));
    // At 600 dpi, 210 by 297 mm rounds to 4961 by 7016 pixels. At 72 points to the inch, 4961 /
    // 600 * 72 = 595.32 and 7016 / 600 * 72 = 841.92.
    EXPECT_EQ(PdfInfo(file, "Page size"), "595.32 x 841.92 pts (A4)");  // A4 in whole pixels at 600 dpi

    // Every organisation's name, and its first communication under it, in list order.
    std::string text;
    for (const std::string& page : PdfPageTexts(file))
        text += page;
    // Each search begins at the name found last, so an organisation printed too early is not found
    // and counts as out of order.
    std::size_t at = 0;
    for (std::size_t i = 0; i < Region.Orgs.size(); ++i) {
        const SampleOrg& org = Region.Orgs[i];
        // The report holds code page 1251 text and the extracted text is UTF-8, so names are
        // converted before the search. LINE# counts from 1, hence i + 1.
        const std::size_t name = text.find(std::to_string(i + 1) + ". " + Cp1251ToUtf8(org.Name), at);
        ASSERT_NE(name, std::string::npos) << "organisation " << i + 1 << " missing or out of order";
        at = name;
        if (!org.Comms.empty()) {
            const std::size_t phone = text.find(Cp1251ToUtf8(org.Comms.front().Number), at);
            ASSERT_NE(phone, std::string::npos) << "the phone of organisation " << i + 1;
            if (i + 1 < Region.Orgs.size()) {
                const std::size_t next = text.find(Cp1251ToUtf8(Region.Orgs[i + 1].Name), at);
                // If the next name is missing, next is npos, the largest value, and this check
                // passes. The following round then reports the missing name.
                EXPECT_LT(phone, next) << "the phone of organisation " << i + 1 << " printed under the next one";
            }
        }
    }
    // The last page's footer must carry the number of the last page.
    EXPECT_NE(text.find("Страница " + std::to_string(pages)), std::string::npos);

    // The first page as a picture, to be looked at.
    RunTool("pdftoppm -png -r 60 -f 1 -l 1 '" + file + "' '" + (Folder / "page").string() + "'");
}
