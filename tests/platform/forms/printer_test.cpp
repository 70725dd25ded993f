/*
 * Exercises the printer object from job start to finished PDF, along with the paper table, the
 * print queue list and the driver queries beside it. Jobs run on a printer owned by the fixture,
 * whose replacement command runner answers lpstat and lp from fixture fields, so a test sets those
 * fields before the call that uses them. The PDFs are then checked from outside by running the
 * poppler tools through RunCommand, which does not pass through that runner. Tests that need such
 * a tool skip themselves when it cannot be started.
 */
#include "dialogs_test_support.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/cups_printers.h"
#include "platform/forms/printer.h"
#include "platform/forms/screen.h"
#include "platform/gdi/device_caps.h"
#include "platform/rtl/global_memory.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace
{
// Presence is judged by whether the program could be started, not by whether it succeeded.
// RunCommand answers -1 when it cannot start a program, so an exit code of 0 or more counts as
// present, even if the tool dislikes "-v".
bool HasTool(const char* name)
{
    return RunCommand({name, "-v"}).ExitCode >= 0;
}

// What pdfinfo says about a file: the page count and the first page's size in points.
struct PdfFacts
{
    // Zero stands for "not found in the output", so a missing line fails the caller's comparison
    // instead of leaving a random value.
    int Pages = 0;
    double Width = 0;
    double Height = 0;
};

// Searches pdfinfo's text for its labels and reads the numbers behind them. The offsets 6 and 10
// are the lengths of "Pages:" and "Page size:"; atoi and %lf skip the padding spaces that follow.
// From "Page size:   612 x 792 pts" it takes 612 and 792. A failed run is reported but does not
// stop the function, which then returns zeros.
PdfFacts ReadPdfFacts(const AnsiString& file)
{
    PdfFacts facts;
    const CommandResult info = RunCommand({"pdfinfo", NativePath(file)});
    EXPECT_EQ(info.ExitCode, 0) << file;
    std::size_t at = info.Output.find("Pages:");
    if (at != std::string::npos)
        facts.Pages = std::atoi(info.Output.c_str() + at + 6);
    at = info.Output.find("Page size:");
    if (at != std::string::npos)
        std::sscanf(info.Output.c_str() + at + 10, "%lf x %lf", &facts.Width, &facts.Height);
    return facts;
}

// A printer of its own for each test, with the command runner answering lpstat from
// ListOutput and recording every command instead of reaching a print system.
class PrinterTest : public DialogsTest
{
protected:
    // The base fixture is set up first, then the runner goes in. The lambda holds the fixture's
    // address and reads the fields at call time, so a test may change ListOutput or SendExitCode
    // in its body and the next command sees the new value. Commands other than lpstat and lp get a
    // default result.
    void SetUp() override
    {
        DialogsTest::SetUp();
        SetCommandRunner([this](const std::vector<std::string>& arguments) {
            Commands.push_back(arguments);
            if (arguments[0] == "lpstat")
                return CommandResult{ListExitCode, ListOutput};
            if (arguments[0] == "lp") {
                const std::string file = arguments.back();
                // Must be looked up while lp is "running": the job file is temporary and is gone
                // once EndDoc returns.
                SentFileExisted = std::filesystem::exists(file);
                return CommandResult{SendExitCode, "request id is office-1"};
            }
            return CommandResult{};
        });
    }
    // The printer goes first, while the runner it may call is still in place. The runner is then
    // cleared because its lambda points into this fixture, which is about to be destroyed.
    void TearDown() override
    {
        printer.reset();
        SetCommandRunner(nullptr);
        DialogsTest::TearDown();
    }

    std::unique_ptr<TPrinter> printer = std::make_unique<TPrinter>();
    // Holds just what the printer code sends through the runner. The tests' own RunCommand calls
    // for the poppler tools do not appear here, which lets a test count the entries exactly.
    std::vector<std::vector<std::string>> Commands;
    std::string ListOutput;
    int ListExitCode = 1;  // no print system unless a test says so
    int SendExitCode = 0;
    bool SentFileExisted = false;
};
}  // namespace

// Widths and heights are tenths of a millimetre: A4 is 2100 by 2970 for 210 by 297 mm. Insertion
// into the set fails on a repeated code, so the loop proves the codes unique. Codes 48 and 49 have
// no entry and FindPaper gives null for 48, while DMPAPER_USER is listed with a size of 0 by 0.
TEST(PaperSizes, TableHoldsTheStandardCodesAndSizes)
{
    EXPECT_EQ(PaperSizes().size(), 67u);
    std::set<short> codes;
    for (const PaperInfo& paper : PaperSizes())
        EXPECT_TRUE(codes.insert(paper.Code).second) << paper.Code;
    EXPECT_EQ(codes.count(48) + codes.count(49), 0u);
    struct Case
    {
        short Code;
        const char* Name;
        int Width;
        int Height;
    };
    const Case cases[] = {
        {DMPAPER_LETTER, "Letter", 2159, 2794}, {DMPAPER_LEGAL, "Legal", 2159, 3556},
        {DMPAPER_A3, "A3", 2970, 4200},         {DMPAPER_A4, "A4", 2100, 2970},
        {DMPAPER_A5, "A5", 1480, 2100},         {DMPAPER_USER, "User-defined", 0, 0},
    };
    for (const Case& c : cases) {
        const PaperInfo* paper = FindPaper(c.Code);
        ASSERT_NE(paper, nullptr) << c.Code;
        EXPECT_EQ(paper->Name, c.Name);
        EXPECT_EQ(paper->Width, c.Width);
        EXPECT_EQ(paper->Height, c.Height);
    }
    EXPECT_EQ(FindPaper(48), nullptr);
}

TEST(CupsDestinations, LpstatOutputIsParsedLineByLine)
{
    // One character over the limit, to show that such a name is dropped whole and not cut to
    // length.
    const std::string overlong(kMaxCupsNameLength + 1, 'x');
    // Six lines yield three names: spaces, tabs and the carriage return are trimmed, the blank
    // line is skipped, the second "office" is a duplicate, and the overlong name is refused. The
    // last line counts although no newline ends it. Order of first appearance is kept.
    const std::string output = "office\n  Лазерный_3 \r\n\n\toffice\n" + overlong + "\nlast";
    EXPECT_EQ(ParseLpstatDestinations(output), (std::vector<AnsiString>{"office", "Лазерный_3"_cp, "last"}));
    EXPECT_TRUE(ParseLpstatDestinations("").empty());
    std::string many;
    for (std::size_t i = 0; i < kMaxCupsDestinations + 10; ++i)
        many += "q" + std::to_string(i) + "\n";
    EXPECT_EQ(ParseLpstatDestinations(many).size(), kMaxCupsDestinations);
}

// The tool check above rests on this answer: -1 for a program that cannot be started, and also for
// an empty argument list.
TEST(CupsDestinations, MissingProgramsAnswerAsFailures)
{
    EXPECT_EQ(RunCommand({"/nonexistent/lpstat", "-e"}).ExitCode, -1);
    EXPECT_EQ(RunCommand({}).ExitCode, -1);
}

// Without a file named by the program, each job of the PDF printer goes to a new file of the
// user's documents folder named after its title, never over an earlier one, and the notice is
// told where; a job that is abandoned leaves no file behind.
TEST_F(PrinterTest, JobsGoToNewFilesOfTheDocumentsFolderAndTheNoticeSaysWhere)
{
    MakeFolder("config");
    MakeFolder("Документы"_cp);
    std::ofstream(NativePath(Path("config/user-dirs.dirs"))) << "# user folders\nXDG_DOCUMENTS_DIR=\"" << FRoot
                                                                 << "/Документы\"\n";
    // The environment belongs to the whole process, so the old value is put back later. It is
    // copied because setenv may invalidate the pointer from getenv; the pointer itself is
    // afterwards only compared with null, to tell a variable that was unset from one that was
    // empty.
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = oldConfig != nullptr ? oldConfig : "";
    setenv("XDG_CONFIG_HOME", NativePath(Path("config")).c_str(), 1);
    std::vector<AnsiString> told;
    // The callback refers to a local vector, so it has to be removed before this function returns.
    SetPrintedFileNotice([&](const AnsiString& file) { told.push_back(file); });
    const AnsiString folder = Path("Документы"_cp) + "/";
    // Takes the plain name in advance. The two jobs titled the same must therefore move on to
    // "(2)" and then "(3)", and this file must keep its content.
    std::ofstream(NativePath(folder + "Карточка.pdf"_cp)) << "the user's own";

    printer->SetTitle("Карточка"_cp);
    for (int job = 0; job < 2; ++job) {
        printer->BeginDoc();
        printer->GetCanvas()->TextOut(600, 600, "Ромашка"_cp);
        printer->EndDoc();
    }
    // Still carries the earlier title, so a leftover from this job would show up as a fourth file
    // of that name. It must also add nothing to the notices.
    printer->BeginDoc();
    printer->Abort();
    // The slash and the colon each become an underscore in the file name, giving "a_b_c.pdf" in
    // the same folder and not a path into a folder "a".
    printer->SetTitle("a/b:c");
    printer->BeginDoc();
    printer->EndDoc();

    SetPrintedFileNotice(nullptr);
    if (oldConfig != nullptr)
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(told, (std::vector<AnsiString>{folder + "Карточка (2).pdf"_cp, folder + "Карточка (3).pdf"_cp,
                                             folder + "a_b_c.pdf"}));
    EXPECT_EQ(printer->LastOutputFile(), folder + "a_b_c.pdf");
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(NativePath(folder)))
        files.insert(entry.path().filename().string());
    // The whole folder is compared, so a stray extra file fails the test as surely as a missing
    // one.
    EXPECT_EQ(files, (std::set<std::string>{"Карточка.pdf", "Карточка (2).pdf", "Карточка (3).pdf", "a_b_c.pdf"}))
        << "the abandoned job's file is gone";
    std::ifstream kept(NativePath(folder + "Карточка.pdf"_cp));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the user's own");
    std::ifstream printed(NativePath(folder + "Карточка (2).pdf"_cp));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(printed), {}).substr(0, 5), "%PDF-");
}

TEST_F(PrinterTest, PrintsAOnePageCyrillicDocumentThatPdftotextReadsBack)
{
    if (!HasTool("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    printer->SetOutputFileName(Path("отчёт.pdf"_cp));
    printer->SetTitle("Список организаций"_cp);
    EXPECT_EQ(printer->Printers()->Count(), 1) << "no print system: the PDF printer only";
    printer->BeginDoc();
    EXPECT_TRUE(printer->Printing());
    TCanvas* canvas = printer->GetCanvas();
    canvas->GetFont()->SetName("Arial");
    canvas->GetFont()->SetSize(14);
    // At 600 dots an inch, 14 points are 14 * 600 / 72 = 116.7 pixels. The integer expression
    // truncates to -116, and the tolerance of 1 also admits a height rounded to -117. A negative
    // height means character height, as in a Windows font.
    EXPECT_NEAR(canvas->GetFont()->GetHeight(), -14 * 600 / 72, 1) << "sizes are in printer points";
    canvas->TextOut(600, 600, "Справочник организаций Санкт-Петербурга"_cp);
    canvas->Rectangle(500, 500, 4000, 900);
    printer->EndDoc();
    EXPECT_FALSE(printer->Printing());
    EXPECT_FALSE(printer->Aborted());
    EXPECT_EQ(printer->LastOutputFile(), Path("отчёт.pdf"_cp));

    const std::string file = NativePath(Path("отчёт.pdf"_cp));
    const CommandResult text = RunCommand({"pdftotext", "-enc", "UTF-8", file, "-"});
    ASSERT_EQ(text.ExitCode, 0);
    EXPECT_NE(text.Output.find("Справочник организаций Санкт-Петербурга"), std::string::npos) << text.Output;
    EXPECT_EQ(ReadPdfFacts(Path("отчёт.pdf"_cp)).Pages, 1);
    // Asking for the printer list ran lpstat once; writing the PDF needed no lp.
    EXPECT_TRUE(Commands.size() == 1 && Commands[0][0] == "lpstat") << "only the listing ran";
}

// Ties three units together. A4 is 210 mm wide: 210 / 25.4 * 72 = 595.3 points and 210 / 25.4 *
// 600 = 4960.6, rounded to 4961 pixels. Landscape swaps the sides, so A5 turned on its side is as
// wide as A4 upright.
TEST_F(PrinterTest, PaperAndOrientationGiveThePdfPageSize)
{
    if (!HasTool("pdfinfo"))
        GTEST_SKIP() << "pdfinfo is not installed";
    struct Case
    {
        short Paper;  // DMPAPER_USER: 100 x 150 mm
        TPrinterOrientation Orientation;
        double Width;  // points
        double Height;
        int PixelWidth;  // HORZRES at 600 dpi
    };
    const Case cases[] = {
        {DMPAPER_A4, poPortrait, 595.3, 841.9, 4961},
        {DMPAPER_A4, poLandscape, 841.9, 595.3, 7016},
        {DMPAPER_LETTER, poPortrait, 612, 792, 5100},
        {DMPAPER_A5, poLandscape, 595.3, 419.5, 4961},
        {DMPAPER_USER, poPortrait, 283.5, 425.2, 2362},
    };
    int job = 0;
    for (const Case& c : cases) {
        // The table has no size for the user-defined code, so its lengths are given directly, in
        // tenths of a millimetre. Every case sets both paper and orientation, since the one
        // printer carries its settings over from the case before.
        if (c.Paper == DMPAPER_USER)
            printer->SetCustomPaperSize(1000, 1500);
        else
            printer->SetPaperSize(c.Paper);
        printer->SetOrientation(c.Orientation);
        EXPECT_EQ(printer->GetPageWidth(), c.PixelWidth) << c.Paper;
        EXPECT_EQ(GetDeviceCaps(printer->GetHandle(), LOGPIXELSX), 600);
        const AnsiString file = Path("job" + std::to_string(++job) + ".pdf");
        printer->SetOutputFileName(file);
        printer->BeginDoc();
        printer->GetCanvas()->TextOut(10, 10, "x");
        printer->EndDoc();
        const PdfFacts facts = ReadPdfFacts(file);
        EXPECT_NEAR(facts.Width, c.Width, 0.6) << c.Paper << " " << c.Orientation;
        EXPECT_NEAR(facts.Height, c.Height, 0.6) << c.Paper << " " << c.Orientation;
    }
}

// The offset applies to both edges: 5 / 25.4 * 600 = 118.1, rounded to 118, and the page width
// shrinks by twice that. Measurements are taken before BeginDoc, as the settings may not change
// during a job.
TEST_F(PrinterTest, NewPageCountsPagesAndMarginsShrinkThePrintableArea)
{
    if (!HasTool("pdfinfo"))
        GTEST_SKIP() << "pdfinfo is not installed";
    printer->SetPaperSize(DMPAPER_A5);
    const int fullWidth = printer->GetPageWidth();
    printer->SetPhysicalOffsetMm(5);
    EXPECT_EQ(GetDeviceCaps(printer->GetHandle(), PHYSICALOFFSETX), 118);  // 5 mm at 600 dpi
    EXPECT_EQ(printer->GetPageWidth(), fullWidth - 2 * 118);
    printer->SetOutputFileName(Path("pages.pdf"));
    printer->BeginDoc();
    EXPECT_EQ(printer->GetPageNumber(), 1);
    // The first page is left without any drawing, and so is the third. Both still count in the
    // PDF, so a page exists because it was begun, not because something was drawn on it.
    printer->NewPage();
    printer->GetCanvas()->TextOut(0, 0, "2");
    printer->NewPage();
    EXPECT_EQ(printer->GetPageNumber(), 3);
    printer->EndDoc();
    EXPECT_EQ(ReadPdfFacts(Path("pages.pdf")).Pages, 3);
}

TEST_F(PrinterTest, JobStateIsChecked)
{
    printer->SetOutputFileName(Path("state.pdf"));
    // Fails if the action returns normally, and otherwise compares the message, so the right kind
    // of error with the wrong text is caught too. An exception of another type passes through and
    // fails the test.
    const auto printerError = [](const std::function<void()>& action, std::string_view message) {
        try {
            action();
            ADD_FAILURE() << "no error for " << message;
        } catch (const EPrinter& error) {
            EXPECT_EQ(error.Message(), message);
        }
    };
    printerError([&] { printer->EndDoc(); }, SNotPrinting);
    printerError([&] { printer->NewPage(); }, SNotPrinting);
    printerError([&] { printer->Abort(); }, SNotPrinting);
    printerError([&] { printer->SetPrinterIndex(5); }, SInvalidPrinter);
    printer->BeginDoc();
    // From here a job is open, and starting another or changing settings is refused. Choosing
    // index 0 is refused as well, although that printer is already selected.
    printerError([&] { printer->BeginDoc(); }, SPrinting);
    printerError([&] { printer->SetOrientation(poLandscape); }, SPrinting);
    printerError([&] { printer->SetPaperSize(DMPAPER_A3); }, SPrinting);
    printerError([&] { printer->SetPrinterIndex(0); }, SPrinting);
    printer->Abort();
    EXPECT_TRUE(printer->Aborted());
    EXPECT_FALSE(printer->Printing());
    EXPECT_FALSE(FileExists(Path("state.pdf"))) << "an aborted job leaves no file";
    // The output file name survives the abort, so this job writes the same state.pdf. The aborted
    // flag lasts until this call clears it.
    printer->BeginDoc();
    EXPECT_FALSE(printer->Aborted()) << "a new job starts afresh";
    printer->EndDoc();
    EXPECT_TRUE(FileExists(Path("state.pdf")));

    // A file that cannot be written fails the job with the printer's error, and the job is over.
    printer->SetOutputFileName(Path("нет/state.pdf"_cp));
    // The folder was never made. Both calls are inside the block because the test leaves open
    // which of them reports the error; what matters is that the printer is ready for another job
    // afterwards.
    EXPECT_THROW(
        {
            printer->BeginDoc();
            printer->EndDoc();
        },
        EPrinter);
    EXPECT_FALSE(printer->Printing());
}

TEST_F(PrinterTest, PrintQueuesAreListedAndSentTheFinishedPdf)
{
    // Set before the first call to Printers(). The listing is run once and then kept, as the count
    // of two commands further down confirms.
    ListExitCode = 0;
    ListOutput = "office\nЛазерный\n";
    // The PDF printer comes first and the queues follow in lpstat's order, so "office" is 1 and
    // the second queue is 2.
    ASSERT_EQ(printer->Printers()->Count(), 3);
    EXPECT_EQ(printer->Printers()->Strings(0), "PDF");
    EXPECT_EQ(printer->Printers()->Strings(2), "Лазерный"_cp);
    EXPECT_EQ(printer->GetPrinterIndex(), 0);
    printer->SetPrinterIndex(2);
    printer->SetCopies(2);
    printer->SetTitle("Карта"_cp);
    printer->BeginDoc();
    printer->GetCanvas()->TextOut(100, 100, "Карта"_cp);
    printer->EndDoc();
    // One lpstat, then one lp. The last argument of lp is a temporary file name that cannot be
    // known in advance, so the first eight are compared exactly. The "--" ends the options, so
    // nothing after it is read as one.
    ASSERT_EQ(Commands.size(), 2u);
    const std::vector<std::string>& lp = Commands[1];
    ASSERT_EQ(lp.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(lp.begin(), lp.end() - 1),
              (std::vector<std::string>{"lp", "-d", "Лазерный", "-n", "2", "-t", "Карта", "--"}));
    EXPECT_TRUE(SentFileExisted);
    EXPECT_FALSE(std::filesystem::exists(lp.back())) << "the temporary job file is removed";
    EXPECT_TRUE(printer->LastOutputFile().empty()) << "a queue's job is no file of the user's";

    // A refusal by lp surfaces from EndDoc, and the job is nevertheless over.
    SendExitCode = 1;
    printer->BeginDoc();
    EXPECT_THROW(printer->EndDoc(), EPrinter);
    EXPECT_FALSE(printer->Printing());
}

TEST_F(PrinterTest, SettingsTravelThroughTheSettingsRecord)
{
    char device[128];
    char driver[128];
    char port[128];
    HGLOBAL mode = nullptr;
    printer->GetPrinter(device, driver, port, mode);
    EXPECT_STREQ(device, "PDF");
    ASSERT_NE(mode, nullptr);
    // The handle must be locked to get a pointer, and the pointer is used only until GlobalUnlock
    // below.
    auto* settings = static_cast<DEVMODE*>(GlobalLock(mode));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(settings->dmPaperWidth, 2100);
    EXPECT_EQ(settings->dmOrientation, DMORIENT_PORTRAIT);
    settings->dmPaperSize = DMPAPER_A3;
    settings->dmOrientation = DMORIENT_LANDSCAPE;
    // The flags say which members count. The width and length still hold A4's values here, but
    // they are not flagged, so the A3 code decides the size.
    settings->dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    GlobalUnlock(mode);
    printer->SetPrinter(device, driver, port, mode);
    EXPECT_EQ(printer->GetPaperSize(), DMPAPER_A3);
    EXPECT_EQ(printer->GetOrientation(), poLandscape);
    EXPECT_EQ(GetDeviceCaps(printer->GetHandle(), PHYSICALWIDTH), 9921);  // 420 mm at 600 dpi

    // A size of its own: the user-defined code with both lengths.
    DEVMODE custom = printer->CurrentSettings();
    // The record is a copy, so these edits reach the printer only through ApplySettings. Both
    // length flags are needed because the user-defined code carries no size itself.
    custom.dmFields = DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_ORIENTATION;
    custom.dmPaperSize = DMPAPER_USER;
    custom.dmPaperWidth = 1000;
    custom.dmPaperLength = 2000;
    custom.dmOrientation = DMORIENT_PORTRAIT;
    printer->ApplySettings(custom);
    EXPECT_EQ(printer->GetPaperSize(), DMPAPER_USER);
    EXPECT_EQ(printer->PaperSizeTenthsMm(), (TSize{1000, 2000}));
    EXPECT_EQ(printer->CurrentSettings().dmPaperLength, 2000);

    // Neither an unknown device name nor a page half a millimetre square is accepted.
    EXPECT_THROW(printer->SetPrinter("No such printer", "", "", nullptr), EPrinter);
    EXPECT_THROW(printer->SetCustomPaperSize(5, 5), EPrinter);
}

TEST_F(PrinterTest, DriverQueriesAnswerThePaperTable)
{
    // The queries ask the application's printer for its list.
    TPrinter* previous = SetPrinter(printer.release());
    // SetPrinter returns the printer it replaces, and the fixture's pointer is empty until the
    // last line swaps it back. With no buffer the query only counts, which tells the caller how
    // much room to provide.
    ASSERT_EQ(DeviceCapabilities("PDF", "", DC_PAPERS, nullptr, nullptr), 67);
    std::vector<WORD> codes(67);
    DeviceCapabilities("PDF", "", DC_PAPERS, reinterpret_cast<char*>(codes.data()), nullptr);
    EXPECT_EQ(codes[8], DMPAPER_A4);
    EXPECT_EQ(codes.back(), DMPAPER_USER);
    // Names lie in fixed-width slots in the same order as the codes, so entry 8 starts at 8 *
    // kPaperNameChars and belongs to codes[8], A4.
    std::vector<char> names(67 * kPaperNameChars);
    DeviceCapabilities("PDF", "", DC_PAPERNAMES, names.data(), nullptr);
    EXPECT_STREQ(names.data() + 8 * kPaperNameChars, "A4");
    char bin[kBinNameChars];
    EXPECT_EQ(DeviceCapabilities("PDF", "", DC_BINNAMES, bin, nullptr), 1);
    EXPECT_EQ(AnsiString(bin), AnsiString(SDefaultBinName));
    // An unknown device and an unknown query both answer -1, which cannot be mistaken for a count.
    EXPECT_EQ(DeviceCapabilities("Elsewhere", "", DC_PAPERS, nullptr, nullptr), -1);
    EXPECT_EQ(DeviceCapabilities("PDF", "", 999, nullptr, nullptr), -1);
    printer.reset(SetPrinter(previous));
}

TEST_F(PrinterTest, PrinterFontsAreTheScreenFonts)
{
    // Checked first, since two empty lists would also compare equal.
    ASSERT_GT(printer->Fonts()->Count(), 0);
    EXPECT_TRUE(printer->Fonts()->Equals(*Screen()->Fonts()));
}

TEST_F(PrinterTest, AReportPageIsPrintedAsPathsWithOnlyItsPictureAsAnImage)
{
    if (!HasTool("pdfimages") || !HasTool("pdftotext"))
        GTEST_SKIP() << "poppler-utils are not installed";
    printer->SetOutputFileName(Path("list.pdf"_cp));
    printer->BeginDoc();
    TCanvas* canvas = printer->GetCanvas();
    // A header band, a ruled table, a hatched cell, a round mark, text and a small picture.
    canvas->GetBrush()->SetColor(0xF0E0D0);
    canvas->FillRect(TRect{300, 300, 4600, 600});
    canvas->GetPen()->SetWidth(3);
    // Eleven rules, from y = 700 to y = 2200, which leaves them clear of the shapes that start at
    // 2400.
    for (int row = 0; row <= 10; ++row) {
        canvas->MoveTo(300, 700 + row * 150);
        canvas->LineTo(4600, 700 + row * 150);
    }
    canvas->GetBrush()->SetStyle(bsDiagCross);
    canvas->GetBrush()->SetColor(0x0000C0);
    canvas->Rectangle(300, 2400, 1300, 2900);
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(0x00A000);
    canvas->Ellipse(1500, 2400, 2000, 2900);
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->GetFont()->SetName("Arial");
    canvas->GetFont()->SetSize(12);
    canvas->TextOut(350, 380, "Найдено организаций: 11"_cp);
    TBitmap picture;
    picture.SetSize(16, 16);
    // Bit 4 of x ^ y changes every four pixels along either axis, giving a chequerboard of 4 by 4
    // squares: (4, 0) is dark, while (0, 0) and (4, 4) are light.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            picture.GetCanvas()->SetPixels(x, y, (x ^ y) & 4 ? 0x3060C0 : 0xF0F0F0);
    canvas->StretchDraw(TRect{2200, 2400, 2520, 2720}, &picture);
    printer->EndDoc();

    const std::string file = NativePath(Path("list.pdf"_cp));
    // Kept beside the test program to be looked at.
    const auto folder = std::filesystem::canonical("/proc/self/exe").parent_path();
    // The result is ignored, so a missing pdftoppm costs only the preview and not the test.
    RunCommand({"pdftoppm", "-png", "-singlefile", "-r", "100", file, (folder / "printer_report_page").string()});
    const CommandResult images = RunCommand({"pdfimages", "-list", file});
    ASSERT_EQ(images.ExitCode, 0);
    // Two heading lines, then one row per image: the picture alone, at its own 16 pixels, placed
    // over 320 of the page's 600 an inch (30 pixels an inch).
    std::istringstream rows(images.Output);
    std::string line;
    std::vector<std::string> listed;
    while (std::getline(rows, line))
        listed.push_back(line);
    // Must hold before listed[2] is read. Any text, line or hatching turned into an image would
    // add a row here.
    ASSERT_EQ(listed.size(), 3u) << images.Output;
    int page = 0, number = 0, width = 0, height = 0, xPpi = 0, yPpi = 0;
    char type[16] = {}, colour[16] = {}, bpc[8] = {}, encoding[16] = {}, interpolate[8] = {};
    // The two starred fields skip columns without being counted, so a full match is 12. The
    // variable number is filled twice and ends up with the later column; it is not checked. Each
    // string width is one less than its array, leaving room for the terminator.
    ASSERT_EQ(std::sscanf(listed[2].c_str(), "%d %d %15s %d %d %15s %d %7s %15s %7s %*s %*s %d %d", &page, &number,
                          type, &width, &height, colour, &number, bpc, encoding, interpolate, &xPpi, &yPpi),
              12)
        << listed[2];
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    EXPECT_EQ(xPpi, 30);
    EXPECT_EQ(yPpi, 30);
    EXPECT_STREQ(interpolate, "no") << "each page pixel shows the picture pixel under it, unblended";
    const CommandResult text = RunCommand({"pdftotext", "-enc", "UTF-8", file, "-"});
    EXPECT_NE(text.Output.find("Найдено организаций: 11"), std::string::npos) << text.Output;
    std::printf("one report page: %ju bytes\n", static_cast<std::uintmax_t>(std::filesystem::file_size(file)));
    EXPECT_LT(std::filesystem::file_size(file), 64u * 1024) << "a page of lines stays small";
}
