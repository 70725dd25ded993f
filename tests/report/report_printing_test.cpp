/*
 * Builds a small report and checks what comes out when it is prepared, printed, exported or
 * written as form text. The fixture makes the report, its row source and a scratch folder, and the
 * tests then follow one path: PrepareReport turns the template into finished pages, and
 * PrintPreparedReport, PrintWithProgress or ExportTo works from those pages, so preparing has to
 * come first. Printed results are read back from the PDF with external tools, and tests that need
 * those tools skip themselves when they are absent. Progress and cancelling are observed through
 * the report's events, the progress window and the Terminated flag. The printer objects are shared
 * by the whole process, so SetUp selects the printer and output file anew.
 */
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/message_box.h"
#include "platform/rtl/streams.h"
#include "report/report_export.h"
#include "report/report_printer.h"
#include "report/report_progress.h"
#include "report_page_builders.h"
#include "report_pdf_text.h"
#include "report_test_support.h"

#include <filesystem>

#include <unistd.h>

namespace
{
// A report of one page per row: "Page [PAGE#] of [TOTALPAGES]" and the row's text, printed on the
// platform's PDF printer into a scratch folder.
class ReportPrintingTest : public ReportTest
{
protected:
    // The base SetUp runs first because it supplies the Report that is deleted and replaced below.
    void SetUp() override
    {
        ReportTest::SetUp();
        // Index 0 is the PDF printer. On the virtual printer no file would appear for the tests to
        // read.
        FrPrinter().SetPrinterIndex(0);
        // A folder of this process's own: another run of these tests may share the temporary folder.
        Folder = std::filesystem::path(testing::TempDir()) / ("report_printing_test_" + std::to_string(getpid()));
        // Process numbers are reused, so a folder left by a run that died early may still be here.
        // Its old report.pdf would upset the checks that no file was written.
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder);
        // Needs Folder to be set already, since Output() is derived from it.
        Printer()->SetOutputFileName(Output());
        Owner = new TComponent(nullptr);
        // The report finds its data sources among its owner's components.
        delete Report;
        // The new report belongs to Owner, so deleting Owner in TearDown deletes the report too.
        Report = new TfrReport(Owner);
        // The name "Rows" is what the data band below refers to and what FindComponent looks up in
        // the cancel test. Five rows are the source of the page counts of 5 expected throughout.
        Rows = std::make_unique<CountedRows>(Owner, "Rows", 5);
        TfrPage& page = Report->Pages().Add();
        TfrBandView& data = AddBandView(page, "Data", btMasterData, 40, 40, "Rows");
        // Starts a new page after each row's band, which makes five rows into five pages. Without
        // the flag several 40-unit bands would share a page.
        data.Flags |= flBandNewPageAfter;
        AddMemoView(page, "PageMemo", 20, 40, 400, 18, "Page [PAGE#] of [TOTALPAGES]");
        AddMemoView(page, "RowMemo", 20, 60, 400, 18, "Row [Row]");
        // Rows->Row counts from 0, so the first row prints as "Row 1" and the last as "Row 5".
        // Since every row has its own page, the printed number equals the number of the page in
        // the prepared report.
        Report->OnGetValue = [this](const AnsiString& name, Variant& value) {
            if (name == "Row")
                value = Variant(Integer(Rows->Row + 1));
        };
    }
    // The order matters: Rows was built on Owner and goes first, then Owner takes the report with
    // it. Report is cleared before the base TearDown so that the base never sees the deleted
    // object.
    void TearDown() override
    {
        Rows.reset();
        delete Owner;
        Report = nullptr;
        std::filesystem::remove_all(Folder);
        ReportTest::TearDown();
    }

    AnsiString Output() const { return (Folder / "report.pdf").string(); }

    // The row each printed page shows, in the order of the PDF's pages.
    std::vector<int> PrintedRows(const AnsiString& file) const
    {
        // Answers one entry per PDF page, so the result shows order, repeats and gaps at once: two
        // collated copies of pages 1 and 2 read as 1, 2, 1, 2.
        std::vector<int> rows;
        for (const std::string& page : PdfPageTexts(file)) {
            const std::size_t at = page.find("Row ");
            // The number starts 4 characters after the match, past "Row ". atoi stops at the first
            // character that is not a digit, and a page without the text counts as 0, which no
            // real row has.
            rows.push_back(at == std::string::npos ? 0 : std::atoi(page.c_str() + at + 4));
        }
        return rows;
    }

    std::filesystem::path Folder;
    TComponent* Owner = nullptr;
    std::unique_ptr<CountedRows> Rows;
};

// Records what an export hands to it.
class RecordingFilter : public TfrExportFilter
{
public:
    // Stands in for the filter's dialog: mrOk lets the export go on, mrCancel refuses it before
    // any page is handed over.
    Integer ShowModal() override { return DialogResult; }
    // Calls collects one mark per event, so a single string comparison checks both number and
    // nesting. Two complete pages in a finished document read "doc([][])".
    void OnBeginDoc() override { Calls += "doc("; }
    void OnEndDoc() override { Calls += ")"; }
    void OnBeginPage() override { Calls += "["; }
    void OnEndPage() override { Calls += "]"; }
    void OnData(Integer, Integer, TfrView*) override { ++Objects; }
    void OnText(const TRect&, Integer, Integer, const AnsiString& text, Word, TfrView*) override
    {
        Texts.push_back(text);
        // Writes the text out so that the export has a real file to leave behind or to remove.
        if (Stream != nullptr)
            Stream->WriteBuffer(text.data(), Longint(text.size()));
    }

    Integer DialogResult = mrOk;
    std::string Calls;
    Integer Objects = 0;
    std::vector<AnsiString> Texts;
};
}

TEST_F(ReportPrintingTest, DoublePassKnowsTheTotalOnEveryPageAndShowsItsProgress)
{
    // The first pass only finds out how many pages there are; the second can then fill in
    // [TOTALPAGES]. The page event therefore comes twice per page, 10 times for 5 pages.
    Report->DoublePass = true;
    Report->Title = "Rows";
    std::vector<AnsiString> lines;
    AnsiString caption;
    // The window exists only during the build, so its caption and text have to be collected from
    // inside the event. A failing ASSERT here leaves just the lambda; the size check on lines
    // below catches the missing entries.
    Report->OnBeginPage = [&](Integer) {
        TCustomForm* progress = form_test_driver::FindForm("frProgressForm");
        ASSERT_NE(progress, nullptr);
        caption = progress->GetText();
        lines.push_back(Report->ProgressForm()->FirstLine());
        // The eighth call is page 3 of the second pass, when the window shows its "from 5" text.
        // The picture goes to the current folder, not the scratch folder, and so outlives the
        // test.
        if (lines.size() == 8) {
            const std::string shot = (std::filesystem::current_path() / "report_progress.png").string();
            EXPECT_TRUE(form_test_driver::Screenshot(shot));
        }
    };
    ASSERT_TRUE(Report->PrepareReport());
    ASSERT_EQ(Report->EMFPages().Count(), 5);
    std::vector<AnsiString> pageLines;
    // Leaves out the row memos, keeping one text per page. Prepared texts end with a line break,
    // hence the "\r\n" in the expected values.
    for (const PrintedText& text : PrintedTexts(*Report))
        if (text.Text.starts_with("Page "))
            pageLines.push_back(text.Text);
    EXPECT_EQ(pageLines, (std::vector<AnsiString>{"Page 1 of 5\r\n", "Page 2 of 5\r\n", "Page 3 of 5\r\n",
                                                  "Page 4 of 5\r\n", "Page 5 of 5\r\n"}));
    EXPECT_EQ(caption, "Preparing report - Rows");
    ASSERT_EQ(lines.size(), 10u);
    // Entries 0 to 4 belong to the first pass and 5 to 9 to the second, so index 6 is the second
    // page of the second pass.
    EXPECT_EQ(lines[0], "Performing 1st pass:  1");
    EXPECT_EQ(lines[6], "Processing page:  2 from 5");
    EXPECT_EQ(form_test_driver::FindForm("frProgressForm"), nullptr) << "the window closes after the build";
}

TEST_F(ReportPrintingTest, WithoutProgressNoWindowShowsAndOnProgressGetsThePages)
{
    Report->ShowProgress = false;
    bool windowSeen = false;
    Report->OnBeginPage = [&](Integer) { windowSeen |= form_test_driver::FindForm("frProgressForm") != nullptr; };
    ASSERT_TRUE(Report->PrepareReport());
    EXPECT_FALSE(windowSeen);
    EXPECT_EQ(Report->EMFPages().Count(), 5);

    // Turned on again so that the handler alone can be the reason why no window shows in the
    // second build.
    Report->ShowProgress = true;
    std::vector<Integer> steps;
    // The OnBeginPage handler from the first build is still set, so windowSeen is watched from
    // both events.
    Report->OnProgress = [&](Integer n) {
        windowSeen |= form_test_driver::FindForm("frProgressForm") != nullptr;
        steps.push_back(n);
    };
    ASSERT_TRUE(Report->PrepareReport());
    EXPECT_FALSE(windowSeen) << "a progress handler stands in for the window";
    ASSERT_FALSE(steps.empty());
    // With a single pass the steps run from the first page to the last; only the two ends are
    // checked.
    EXPECT_EQ(steps.front(), 1);
    EXPECT_EQ(steps.back(), 5);
}

TEST_F(ReportPrintingTest, CancelInTheProgressWindowStopsTheBuildWithoutPages)
{
    TfrUserDataset* rows = static_cast<TfrUserDataset*>(Owner->FindComponent("Rows"));
    // A copy of the dataset's own handler. The replacement must still call it, or the row would
    // not advance and the build would never reach the row that cancels.
    const auto next = rows->OnNext;
    rows->OnNext = [&](TObject* sender) {
        next(sender);
        // Row 2 is the third row, so the build is stopped midway, after pages have been started.
        if (Rows->Row == 2)
            form_test_driver::Click(form_test_driver::FindControl("frProgressForm.Button1"));
    };
    EXPECT_FALSE(Report->PrepareReport());
    EXPECT_TRUE(Report->Terminated);
    // Pages already built are dropped too, so a cancelled build cannot be mistaken for a short
    // report.
    EXPECT_EQ(Report->EMFPages().Count(), 0);
    EXPECT_TRUE(ShownMessageBoxes().empty());
}

TEST_F(ReportPrintingTest, PrintsPageListsPageKindsCopiesAndCollation)
{
    if (!PdfToolsPresent())
        GTEST_SKIP() << "pdftotext is not installed: the printed pages cannot be read back";
    ASSERT_TRUE(Report->PrepareReport());
    // printed lists the row numbers expected in the PDF, in page order. Odd and even go by the
    // page's number in the report, not its place in the list: "2-5" with ppOdd gives 3 and 5.
    struct Case { const char* pages; Integer copies; bool collate; TfrPrintPages kind; std::vector<int> printed; };
    const Case cases[] = {
        {"", 1, true, ppAll, {1, 2, 3, 4, 5}},
        {"3-", 1, true, ppAll, {3, 4, 5}},
        {"1, 3", 1, true, ppAll, {1, 3}},
        {"03", 1, true, ppAll, {3}},
        {"", 1, true, ppEven, {2, 4}},
        {"2-5", 1, true, ppOdd, {3, 5}},
        {"1-3", 2, true, ppAll, {1, 2, 3, 1, 2, 3}},
        {"1-3", 2, false, ppAll, {1, 1, 2, 2, 3, 3}},  // the PDF printer cannot make copies itself
        {"2", 0, true, ppAll, {2}},                     // no copies count as one
    };
    for (const Case& c : cases) {
        // Removes the previous case's file, which would otherwise be read again if this case
        // printed nothing.
        std::filesystem::remove(Output().c_str());
        EXPECT_TRUE(Report->PrintPreparedReport(c.pages, c.copies, c.collate, c.kind)) << c.pages;
        EXPECT_EQ(PrintedRows(Output()), c.printed) << c.pages << " copies " << c.copies;
    }
    // A range that runs backwards prints nothing, and writes no file.
    std::filesystem::remove(Output().c_str());
    // An empty selection still counts as success, unlike a malformed list, which returns false.
    EXPECT_TRUE(Report->PrintPreparedReport("5-2", 1, true, ppAll));
    EXPECT_FALSE(std::filesystem::exists(Output().c_str()));
    EXPECT_FALSE(Printer()->Printing());
}

TEST_F(ReportPrintingTest, PrintQueueMakesUncollatedCopiesItself)
{
    if (!PdfToolsPresent())
        GTEST_SKIP() << "pdftotext is not installed: the printed pages cannot be read back";
    std::vector<std::string> sent;
    std::vector<int> pagesSent;
    // The platform's printer is released before the command runner is replaced, so that the next
    // Printer() call builds its list from the faked lpstat answer. FrPrinter must then be given
    // the new object.
    FreePrinter();
    SetCommandRunner([&](const std::vector<std::string>& arguments) {
        if (arguments.front() == "lpstat")
            return CommandResult{0, "Office\n"};
        sent = arguments;
        // The last argument is the file being sent. It is read while the command runs, so the test
        // does not depend on the file staying afterwards.
        pagesSent = PrintedRows(arguments.back());
        return CommandResult{0, ""};
    });
    FrPrinter().SetPrinterObject(Printer());
    // The queue "Office" follows the PDF printer, which keeps index 0.
    Printer()->SetPrinterIndex(1);
    ASSERT_TRUE(Report->PrepareReport());
    ASSERT_TRUE(Report->PrintPreparedReport("1-3", 2, false, ppAll));
    // Guards the access to sent[4] below.
    ASSERT_GE(sent.size(), 5u);
    EXPECT_EQ(sent[0], "lp");
    EXPECT_EQ(sent[4], "2") << "lp -d Office -n 2 ...";
    EXPECT_EQ(pagesSent, (std::vector<int>{1, 2, 3}));

    // Collated copies are laid out in the file itself: the queue is asked for one copy of six
    // pages instead of two copies of three.
    ASSERT_TRUE(Report->PrintPreparedReport("1-3", 2, true, ppAll));
    EXPECT_EQ(sent[4], "1");
    EXPECT_EQ(pagesSent, (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

TEST_F(ReportPrintingTest, ABadPageListIsRefusedBeforeAnythingPrints)
{
    ASSERT_TRUE(Report->PrepareReport());
    // An empty entry, a word, a range with two dashes and page zero, each of which must be refused
    // as a whole.
    for (const char* pages : {"1,,2", "x", "2-1-3", "0"}) {
        ClearShownMessageBoxes();
        // The answer is set before the call because the message box opens inside it.
        form_test_driver::AnswerMessageBox(mrOk);
        EXPECT_FALSE(Report->PrintPreparedReport(pages, 1, true, ppAll)) << pages;
        ASSERT_EQ(ShownMessageBoxes().size(), 1u) << pages;
        EXPECT_EQ(ShownMessageBoxes()[0].Text,
                  "Enter page numbers and/or page ranges, separated by commas. For example, 1,3,5-12");
        EXPECT_FALSE(std::filesystem::exists(Output().c_str())) << pages;
        EXPECT_FALSE(Printer()->Printing());
    }
}

TEST_F(ReportPrintingTest, PrintWithProgressShowsThePrintedPages)
{
    Report->Title = "Rows";
    ASSERT_TRUE(Report->PrepareReport());
    std::vector<AnsiString> lines;
    // Runs while printing is under way, the only time the window can be found; the check after the
    // call expects it gone.
    Report->OnPrintReport = [&] {
        TCustomForm* progress = form_test_driver::FindForm("frProgressForm");
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->GetText(), "Preparing report - Rows");
    };
    ASSERT_TRUE(Report->PrintWithProgress("4-", 1, true, ppAll));
    EXPECT_EQ(Printer()->GetTitle(), "Rows");
    EXPECT_TRUE(std::filesystem::exists(Output().c_str()));
    EXPECT_EQ(form_test_driver::FindForm("frProgressForm"), nullptr);
}

TEST_F(ReportPrintingTest, ExportHandsEveryPageToTheFilterAndCleansUpWhenCancelled)
{
    ASSERT_TRUE(Report->PrepareReport());
    const AnsiString file = (Folder / "export.txt").string();
    RecordingFilter filter;
    AnsiString after;
    filter.OnAfterExport = [&](const AnsiString& name) { after = name; };
    ASSERT_TRUE(Report->ExportTo(filter, file));
    EXPECT_EQ(filter.Calls, "doc([][][][][])");
    EXPECT_EQ(filter.FileName, file);
    EXPECT_EQ(after, file);
    // Five pages with two memos each.
    EXPECT_EQ(filter.Objects, 10);
    ASSERT_FALSE(filter.Texts.empty());
    // Unlike the prepared texts, the text handed to a filter carries no trailing line break.
    EXPECT_EQ(filter.Texts.front(), "Page 1 of 0") << "a single pass knows no total";
    EXPECT_TRUE(std::filesystem::exists(file.c_str()));
    // The filter is a local variable, so a pointer kept in the report would dangle after the test.
    EXPECT_EQ(Report->ExportFilter, nullptr) << "the report forgets the filter";

    // The filter's dialog and its before-export event may each call the export off.
    std::filesystem::remove(file.c_str());
    RecordingFilter refused;
    refused.DialogResult = mrCancel;
    EXPECT_FALSE(Report->ExportTo(refused, file));
    RecordingFilter vetoed;
    vetoed.OnBeforeExport = [](const AnsiString&, bool& proceed) { proceed = false; };
    EXPECT_FALSE(Report->ExportTo(vetoed, file));
    // Both refusals come before OnBeginDoc, so the filters see no event at all.
    EXPECT_TRUE(refused.Calls.empty());
    EXPECT_TRUE(vetoed.Calls.empty());
    EXPECT_FALSE(std::filesystem::exists(file.c_str()));

    // Cancelled half way, the export leaves no half-written file.
    RecordingFilter cancelled;
    // Raising Terminated at page 2 still lets that page finish, but OnEndDoc is not called: the
    // trace is "doc([][]" without its closing bracket.
    Report->OnProgress = [&](Integer n) {
        if (n == 2)
            Report->Terminated = true;
    };
    EXPECT_FALSE(Report->ExportTo(cancelled, file));
    EXPECT_EQ(cancelled.Calls, "doc([][]");
    EXPECT_FALSE(std::filesystem::exists(file.c_str()));
}

TEST_F(ReportPrintingTest, TemplateTravelsInTheFormDescriptionOnlyWhenStoredThere)
{
    // Reading a component from text finds its class by name, so the class must be registered
    // first. It is unregistered at the end because the registry outlives the test.
    RegisterClass(ClassOf<TfrReport>());
    TfrReport report(nullptr);
    report.SetName("frReport1");
    report.Pages().Add().Name = "Sheet";
    report.ShowProgress = false;
    report.InitialZoom = pzTwoPages;
    report.PreviewButtons = TfrPreviewButtons{pbZoom, pbExit};

    const AnsiString plain = WriteComponentText(&report);
    EXPECT_NE(plain.find("ReportForm = {\n    18000000}"), AnsiString::npos) << plain;
    EXPECT_NE(plain.find("ShowProgress = False"), AnsiString::npos) << plain;
    EXPECT_NE(plain.find("InitialZoom = pzTwoPages"), AnsiString::npos) << plain;

    report.StoreInDFM = true;
    const AnsiString stored = WriteComponentText(&report);
    std::unique_ptr<TComponent> copy(CreateComponentFromText(stored, nullptr));
    auto* read = dynamic_cast<TfrReport*>(copy.get());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->StoreInDFM);
    EXPECT_FALSE(read->ShowProgress);
    EXPECT_EQ(read->InitialZoom, pzTwoPages);
    EXPECT_TRUE(read->PreviewButtons.Contains(pbExit));
    EXPECT_FALSE(read->PreviewButtons.Contains(pbPrint));
    ASSERT_EQ(read->Pages().Count(), 1);
    EXPECT_EQ(read->Pages().Page(0).Name, "Sheet");
    // The template read from the description writes back as the same text.
    EXPECT_EQ(WriteComponentText(read), stored);

    // Without StoreInDFM the form holds no template, and reading it loads none.
    std::unique_ptr<TComponent> other(CreateComponentFromText(plain, nullptr));
    auto* empty = dynamic_cast<TfrReport*>(other.get());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Pages().Count(), 0);
    UnRegisterClass(ClassOf<TfrReport>());
}

TEST_F(ReportPrintingTest, PagesOfOtherPaperChangeThePaperWithinTheJob)
{
    if (!PdfToolsPresent())
        GTEST_SKIP() << "pdfinfo is not installed: the printed paper cannot be read back";
    TfrPage& second = Report->Pages().Add();
    // Turned A5 is 210 mm wide and 148 mm high, which is the 595.32 x 419.52 points expected
    // below. The width equals that of A4, so only the height tells the two pages apart.
    second.ChangePaper(11, 0, 0, -1, 1);  // A5 turned
    AddMemoView(second, "Landscape", 20, 20, 300, 18, "Turned A5");
    // One row gives one page from the first template page, and the second adds its own, two in
    // all.
    Rows->Count = 1;
    ASSERT_TRUE(Report->PrepareReport());
    ASSERT_EQ(Report->EMFPages().Count(), 2);
    ASSERT_TRUE(Report->PrintPreparedReport("", 1, true, ppAll));
    // The quotes keep a folder name with spaces together as one argument.
    const std::string info = RunTool("pdfinfo -f 1 -l 2 '" + Output() + "'");
    EXPECT_NE(info.find("Page    1 size:  595.32 x 841.92 pts (A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    2 size:  595.32 x 419.52 pts"), std::string::npos) << info;
    EXPECT_NE(PdfPageTexts(Output()).at(1).find("Turned A5"), std::string::npos);
    // The printer's own paper is as before the job.
    EXPECT_EQ(Printer()->GetPaperSize(), 9);
    EXPECT_EQ(FrPrinter().PaperSize, 9);
}
