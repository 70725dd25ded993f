/*
 * Builds the list, map and card reports from their generated templates and checks what comes out,
 * in the prepared pages and, where the PDF tools are present, in a printed PDF. The fixtures
 * stack: PrintTest starts the engine and loads the sample, ListPrintTest adds the list's data set,
 * MapPrintTest a shown map view, and CardPrintTest the card's two data sets. A report pulls its
 * data through callbacks while PrepareReport runs, so sources, subsets and substituted values must
 * be in place before that call. OrgList(), CommList(), RegionMap() and the printer choice are
 * global and shared by a test and the code it runs.
 */
#include "app/app_resources.h"
#include "app/print_card_report.h"
#include "app/print_list_report.h"
#include "app/print_map_picture.h"
#include "app/report_form_text.h"
#include "app/report_russian_texts.h"
#include "app/report_templates.h"
#include "app/report_texts.h"

#include "app/map_drag.h"
#include "app/map_found_layer.h"
#include "directory/comm_list.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "map/map.h"
#include "map/map_layers.h"
#include "map/map_objects.h"
#include "map/map_surface.h"
#include "platform/forms/cups_printers.h"
#include "platform/forms/forms.h"
#include "platform/forms/message_box.h"
#include "platform/forms/picture.h"
#include "platform/forms/printer.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/string_list.h"
#include "report/report_engine.h"
#include "report/report_locale.h"
#include "report/report_print_dialog.h"
#include "report/report_picture.h"
#include "report/report_printer.h"
#include "report/report_strings.h"
#include "tests/app/search_sample.h"
#include "tests/platform/forms/forms_app_test_support.h"
#include "tests/report/report_page_builders.h"
#include "tests/report/report_pdf_text.h"
#include "tests/support/test_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

namespace {

// The path climbs two folders from the tests' data folder, so the tests depend on where resources
// lies beside it.
std::filesystem::path TemplateFolder()
{
    return std::filesystem::path(OwnTestDataPath("")) / ".." / ".." / "resources" / "app" /
           "report_templates";
}

// The report engine on a headless application with the sample region loaded; pages lay out on the
// virtual printer and print on the platform's PDF printer.
class PrintTest : public FormsAppTest
{
protected:
    void SetUp() override
    {
        FormsAppTest::SetUp();
        // Commands sent through this runner get a default result instead of being run. It is set
        // before the engine starts, so commands issued during the start are caught too.
        SetCommandRunner([](const std::vector<std::string>&) { return CommandResult{}; });
        InitializeReportEngine();
        FrPrinter().SetPrinterIndex(FrPrinter().VirtualPrinterIndex());
        LoadSearchSample();
        Owner = new TComponent(nullptr);
        // current_path() is absolute, so Folder stays valid in the test that changes the current
        // folder.
        Folder = std::filesystem::current_path() / "app_print";
        std::filesystem::create_directories(Folder);
    }
    void TearDown() override
    {
        // The owner goes first because it frees the reports and data sets made with it, which must
        // happen while the engine and the printer still exist. The command runner is reset after
        // the printer is freed.
        delete Owner;
        FinalizeReportEngine();
        FreePrinter();
        SetCommandRunner({});
        FormsAppTest::TearDown();
    }

    TfrUserDataset* Dataset(const char* name)
    {
        // The data set is tied to a report here by nothing but the common Owner and this name, so
        // the name must match the one the template uses.
        auto* data = new TfrUserDataset(Owner);
        data->SetName(name);
        return data;
    }

    // Prints the prepared pages to a PDF file in the folder and gives back its pages' texts.
    std::vector<std::string> PrintToPdf(TfrReport& report, const char* name)
    {
        // The pages must already be prepared. Printer 0 is chosen before the output file is set,
        // and the virtual printer is put back afterwards for later layouts. A failed print is an
        // EXPECT, so the switch back still happens.
        FrPrinter().SetPrinterIndex(0);
        const std::string file = (Folder / (std::string(name) + ".pdf")).string();
        Printer()->SetOutputFileName(file);
        EXPECT_TRUE(report.PrintPreparedReport("", 1, true, ppAll)) << report.LastMessage();
        FrPrinter().SetPrinterIndex(FrPrinter().VirtualPrinterIndex());
        // Renders page 1 at 60 dpi to a PNG beside the PDF, for a person to look at; no check
        // reads it.
        RunTool("pdftoppm -png -r 60 -f 1 -l 1 '" + file + "' '" + (Folder / name).string() + "'");
        return PdfPageTexts(file);
    }

    TComponent* Owner = nullptr;
    std::filesystem::path Folder;
};

TEST_F(PrintTest, TheCheckedInTemplatesAreWhatTheGeneratorMakes)
{
    // Pairs a checked-in file with the function that generates it, so a change to a generator
    // without regenerating its file fails with the command to run.
    const struct
    {
        const char* file;
        std::string (*make)();
    } templates[] = {{"list_report.frf", &MakeListReportTemplate},
                     {"map_report.frf", &MakeMapReportTemplate},
                     {"card_report.frf", &MakeCardReportTemplate}};
    for (const auto& t : templates) {
        const std::string made = t.make();
        EXPECT_EQ(FileBytes(TemplateFolder() / t.file), made)
            << t.file << ": run make_report_templates resources/app/report_templates";
        // What the engine writes it reads back to the same bytes.
        TfrReport report(nullptr);
        // Loading and saving must be lossless: a property that the reader drops or the writer
        // orders differently changes the bytes, even though the file itself matched.
        report.LoadFromBytes(made);
        EXPECT_EQ(report.SaveToBytes(), made) << t.file;
        EXPECT_EQ(report.LastMessage(), "") << t.file;
    }
    // The main window's reports hold the list's and the map's templates in its description.
    const std::string description = FileBytes(TemplateFolder() / ".." / "RCDATA" / "TfmMain.txt");
    for (const char* report : {"ListReport", "MapReport"})
        EXPECT_NE(description.find("  object " + std::string(report) + ": TfrReport\n"), std::string::npos) << report;
    // Both report forms inside the description are replaced by freshly made ones. If the stored
    // forms are current, the replacement changes nothing and the text comes back byte for byte,
    // which also shows that the text around them is left alone.
    const std::string regenerated =
        WithReportForm(WithReportForm(description, "ListReport", MakeListReportTemplate()), "MapReport",
                       MakeMapReportTemplate());
    EXPECT_EQ(regenerated, description)
        << "run make_report_templates resources/app/report_templates resources/app/RCDATA/TfmMain.txt";
}

// The found list's report as the main window feeds it.
class ListPrintTest : public PrintTest
{
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        Report = new TfrReport(Owner);
        Report->Title = "Список организаций"_cp;
        Report->LoadFromBytes(MakeListReportTemplate());
        TfrUserDataset* data = Dataset("ListDataset");
        // The engine drives the row source through these four callbacks: First, then a test of the
        // end and a step for each printed row. They capture this, which is sound because the
        // report and data set die with Owner in TearDown while Source, a member, is still alive.
        data->OnFirst = [this](TObject*) { Source.First(); };
        data->OnNext = [this](TObject*) { Source.Next(); };
        data->OnPrior = [this](TObject*) { Source.Prior(); };
        data->OnCheckEOF = [this](TObject*, bool& eof) { eof = Source.IsEof(); };
        // The result of GetValue is dropped: for a name the source does not know, such as PAGE#,
        // value is left for the engine to fill.
        Report->OnGetValue = [this](const AnsiString& name, Variant& value) { Source.GetValue(name, value); };
        Source.SetTexts("Аптеки и магазины"_cp, "Ормилан - Санкт-Петербург"_cp);
    }

    TfrReport* Report = nullptr;
    ListReportSource Source;
};

TEST_F(ListPrintTest, PrintsTheTitleEveryNameInListOrderAndNumberedPages)
{
    if (!PdfToolsPresent())
        GTEST_SKIP() << "pdftotext is not installed: the printed list cannot be read back";
    TIndexArray rows;
    // Takes rows 0, 7, 14 and so on up to 623. The gaps make list positions differ from region
    // numbers, and ninety rows are meant to fill more than one page, which is asserted below.
    for (Integer i = 0; i < 90; ++i)
        rows.push_back(i * 7);
    OrgList()->SetSubset(rows);
    ASSERT_TRUE(Report->PrepareReport()) << Report->LastMessage();
    const Integer pages = Report->EMFPages().Count();
    ASSERT_GT(pages, 1);
    const std::vector<std::string> texts = PrintToPdf(*Report, "list");
    ASSERT_EQ(Integer(texts.size()), pages);
    EXPECT_NE(texts[0].find("Аптеки и магазины"), std::string::npos);
    for (Integer page = 0; page < pages; ++page) {
        EXPECT_NE(texts[std::size_t(page)].find("стр. " + std::to_string(page + 1)), std::string::npos)
            << page;
        EXPECT_NE(texts[std::size_t(page)].find("Телефон"), std::string::npos) << "the header on every page";
        // The notice is cut while still in CP1251, where a character is one byte. Cutting 20 bytes
        // of UTF-8 could split a Russian letter in half.
        EXPECT_NE(texts[std::size_t(page)].find(Cp1251ToUtf8(PublisherNotice().substr(0, 20))),
                  std::string::npos);
    }
    std::string all;
    for (const std::string& page : texts)
        all += page;
    // The search for a row's name starts where the previous one was found. With the last name at
    // offset 120, a name printed just before that offset is not seen, so a wrong order fails like
    // a missing row.
    std::size_t at = 0;
    for (Integer row = 0; row < OrgList()->GetOrgCount(); ++row) {
        TOrgRecord org;
        OrgList()->GetOrg(row, org);
        // A long name wraps in its column: its first word is what stands whole on one line.
        const AnsiString name(org.Name());
        // For a name without a space find gives npos, and substr then takes the whole name.
        const std::string firstWord = Cp1251ToUtf8(name.substr(0, name.find(' ')));
        const std::size_t found = all.find(firstWord, at);
        ASSERT_NE(found, std::string::npos) << "row " << row << " missing or out of order";
        at = found;
    }
}

// The program's templates are laid out on the printer the user prints on, before and after a print
// alike: they were written on the virtual printer, and building them had taken that one (5 mm
// kept free at the top) once a print had given the engine the printer list again.
TEST_F(ListPrintTest, TheListIsLaidOutOnThePrinterInUseBeforeAndAfterAPrint)
{
    OrgList()->SetSubset({0, 1, 2});
    // The program reads its template at the first print, on the printer the user has.
    const std::string listTemplate = MakeListReportTemplate();
    // The order matters: the template was made on the virtual printer, and it is loaded after the
    // real one is chosen, so the load must not carry the virtual printer along.
    FrPrinter().SetPrinterIndex(0);
    Report->LoadFromBytes(listTemplate);
    ASSERT_TRUE(Report->PrepareReport()) << Report->LastMessage();
    EXPECT_FALSE(FrPrinter().IsVirtual()) << "the stored printer is not chosen";
    // The geometry is copied, because the second PrepareReport replaces the pages it is compared
    // with.
    const PageGeometry first = Report->EMFPages().Entry(0).Geometry;
    EXPECT_EQ(first.OffsetY, 0) << "the PDF printer's own page";
    Printer()->SetOutputFileName((Folder / "before_again.pdf").string());
    ASSERT_TRUE(Report->PrintPreparedReport("", 1, true, ppAll)) << Report->LastMessage();
    // The print in between is the point of the test: the second layout must find the same printer
    // and the same page measures as the first.
    ASSERT_TRUE(Report->PrepareReport()) << Report->LastMessage();
    EXPECT_FALSE(FrPrinter().IsVirtual());
    EXPECT_EQ(Report->EMFPages().Entry(0).Geometry.OffsetY, first.OffsetY);
    EXPECT_EQ(Report->EMFPages().Entry(0).Geometry.PrintableHeight, first.PrintableHeight);
}

TEST_F(ListPrintTest, AnEmptyListPrintsItsHeaders)
{
    // No rows still has to give a full page: title and column header are printed and the row band
    // is not.
    OrgList()->SetSubset({});
    ASSERT_TRUE(Report->PrepareReport()) << Report->LastMessage();
    ASSERT_EQ(Report->EMFPages().Count(), 1);
    bool title = false, header = false, row = false;
    for (const PrintedText& text : PrintedTexts(*Report)) {
        title |= text.Text.find("Аптеки и магазины"_cp) != AnsiString::npos;
        header |= text.Text.find("Название"_cp) != AnsiString::npos;
        // Looks for a row between 184 and 299 from the top, below the headers. An empty memo may
        // carry a bare line break, so both an empty text and "\r\n" count as blank.
        row |= text.Top >= 184 && text.Top < 300 && !text.Text.empty() && text.Text != "\r\n";
    }
    EXPECT_TRUE(title);
    EXPECT_TRUE(header);
    EXPECT_FALSE(row) << "no row printed";
}

// The first printed object whose text holds what, or none.
std::optional<PrintedText> PrintedWith(TfrReport& report, const AnsiString& what)
{
    // The match is returned by value, so a caller can keep it after the page texts it came from
    // are gone. Objects are tried in the order PrintedTexts lists them.
    for (const PrintedText& text : PrintedTexts(report))
        if (text.Text.find(what) != AnsiString::npos)
            return text;
    return std::nullopt;
}

// A title of several lines (a favourites section's long name) prints whole above the header.
TEST_F(ListPrintTest, ALongTitleWrapsWholeAboveTheHeader)
{
    const AnsiString title = "Очень длинное название раздела избранного для проверки переноса заголовка при "
                             "печати списка организаций на бумаге формата А4"_cp;
    Source.SetTexts(title, "Ормилан"_cp);
    OrgList()->SetSubset({0, 1});
    ASSERT_TRUE(Report->PrepareReport()) << Report->LastMessage();
    const auto printed = PrintedWith(*Report, "Очень длинное"_cp);
    const auto header = PrintedWith(*Report, "Название"_cp);
    // Both must be found before they are dereferenced below; an empty optional here ends the test.
    ASSERT_TRUE(printed && header);
    // With 18 as the height of a line, two lines need at least 36, so a title cut to one line
    // fails.
    EXPECT_GE(printed->Height, 2 * 18) << "two lines of the title are room for both";
    EXPECT_GE(header->Top, printed->Top + printed->Height) << "the header stands below the title's last line";
}

TEST_F(ListPrintTest, ATemplateFileInTheCurrentFolderIsUsedAndADamagedOneIsReported)
{
    // The template is looked up by a relative name, so the test moves into a folder of its own and
    // returns to the previous one at the end.
    const auto previous = std::filesystem::current_path();
    const auto folder = Folder / "current";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    // A template of its own: one title text.
    {
        TfrReport other(nullptr);
        TfrPage& page = other.Pages().Add();
        AddBandView(page, "Title", btReportTitle, 20, 40);
        AddMemoView(page, "Own", 20, 20, 700, 30, "Свой шаблон"_cp);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before PrintReport reads it.
        std::ofstream(std::string(kListReportFile), std::ios::binary) << other.SaveToBytes();
    }
    // With a modal preview PrintReport would wait for the window to be closed, and the checks
    // after it would not be reached.
    Report->ModalPreview = false;
    PrintReport(*Report, kListReportFile);
    EXPECT_NE(Report->FindObject("Own"), nullptr) << "the file's template was printed";
    // Memo11 belongs to the built-in list template loaded in SetUp. Its absence shows that the
    // file replaced that template instead of being added to it.
    EXPECT_EQ(Report->FindObject("Memo11"), nullptr);
    delete Report->FindComponent("frPreviewForm"); // the preview the print opened, closed

    // Damaged, empty or unreadable template files: each is told of, in Russian, and nothing of it
    // prints; the window's report prints its built-in template instead.
    struct Damage
    {
        const char* What;
        std::string Bytes;
        AnsiString Caption;
    };
    RegisterAppResources(); // the built-in templates
    // Two kinds of failure are told apart by the caption: unreadable text content gives the error
    // caption, while zero bytes and an empty file give the print caption.
    const Damage damages[] = {
        {"a damaged template", "\x18 not a template", "Ошибка"_cp},
        {"five zero bytes", std::string(5, '\0'), "Печать"_cp},
        {"an empty file", "", "Печать"_cp},
    };
    for (const Damage& d : damages) {
        std::ofstream(std::string(kListReportFile), std::ios::binary | std::ios::trunc) << d.Bytes;
        // The boxes shown so far are counted per case, so one new box is expected after the first
        // print and a second one after the print with the fallback.
        const std::size_t shown = ShownMessageBoxes().size();
        // The answer is queued first because the box is raised inside PrintReport, which returns
        // after it has been answered.
        QueueMessageBoxAnswer(mrOk);
        PrintReport(*Report, kListReportFile);
        ASSERT_EQ(ShownMessageBoxes().size(), shown + 1) << d.What;
        EXPECT_EQ(ShownMessageBoxes().back().Caption, d.Caption) << d.What;
        // In the first case the report still holds Own from the good file printed above, so this
        // also shows that a failed load does not leave the earlier template in use.
        EXPECT_EQ(Report->FindObject("Own"), nullptr) << d.What << ": the damaged template is not used";
        EXPECT_EQ(Report->FindComponent("frPreviewForm"), nullptr) << d.What << ": nothing was printed";

        // The same damaged file again, now with a resource to fall back on: the user is still
        // told, but the report is printed.
        QueueMessageBoxAnswer(mrOk);
        PrintReport(*Report, kListReportFile, kListReportResource);
        ASSERT_EQ(ShownMessageBoxes().size(), shown + 2) << d.What;
        EXPECT_NE(Report->FindObject("Memo11"), nullptr) << d.What << ": the built-in template was printed";
        delete Report->FindComponent("frPreviewForm");
    }
    // The name is relative, so the file is removed before the current folder is changed back.
    std::filesystem::remove(std::string(kListReportFile));
    std::filesystem::current_path(previous);
    test_driver::PumpUntilIdle();
}

// A template that cannot be built tells why in the program's language, the engine's own labels of
// its message included.
TEST_F(ListPrintTest, TheTextsOfAFailedBuildAreInRussian)
{
    Report->ModalPreview = false;
    PrintReport(*Report, kListReportFile, kListReportResource);
    // Deleting the result directly is fine when no preview was opened, since delete accepts a null
    // pointer.
    delete Report->FindComponent("frPreviewForm");
    for (const Integer id : {kResErrorCaption, kResUnsupportedFormat, kResCalcError, kResReportLabel, kResObjectLabel}) {
        const AnsiString text = LoadReportString(id);
        EXPECT_FALSE(text.empty()) << id;
        // The texts are CP1251, where Russian letters lie above the ASCII range, so a match means
        // a Latin letter and thus a text or part of one left untranslated.
        EXPECT_EQ(text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), AnsiString::npos)
            << id << ": " << text;
    }
}

// The map report's picture and the card report, over a map view of the sample region.
class MapPrintTest : public PrintTest
{
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 420, 320);
        View = new ThsMapSurface(Form);
        View->SetBounds(0, 0, 400, 300);
        View->SetParent(Form);
        Form->Show();
        // The pending messages of Show are handled first, so the map is set and scaled on a view
        // that is already shown at its size.
        test_driver::PumpUntilIdle();
        View->SetMap(RegionMap());
        View->ScaleMap(View->GetCenter(), 0, 3);
    }
    void TearDown() override
    {
        // The form owns the view and takes it along. Both go before the base class shuts down the
        // engine and the printer they were created under.
        delete Form;
        PrintTest::TearDown();
    }

    TForm* Form = nullptr;
    ThsMapSurface* View = nullptr;
};

TEST_F(MapPrintTest, TheMapPrintsWithoutTheSearchAreaWhichStaysOnScreen)
{
    // The search area is made as large as the visible window, so if it were printed, its hatch
    // would cross the row of pixels sampled below.
    const TFloatRect window = View->GetWindow();
    SetSearchAreaLayer(View, MakeFloatRect(window.Left, window.Top, window.Right, window.Bottom));
    TfrReport report(Owner);
    report.LoadFromBytes(MakeMapReportTemplate());
    report.OnGetValue = [](const AnsiString& name, Variant& value) {
        GetMapReportValue(name, "Ормилан - Санкт-Петербург"_cp, value);
    };
    // Starts false and is set in the callback, so the test also fails if no picture is ever
    // offered for printing.
    bool drawnAtTwiceTheSize = false;
    // The callback runs for the views of the report, not just the picture. The map is drawn first,
    // because the bitmap examined next is the one that drawing produced.
    report.OnBeforePrint = [&](TStrings&, TfrView* view) {
        PrintScreenMapPicture(view, RegionMap(), View);
        if (auto* picture = dynamic_cast<TfrPictureView*>(view)) {
            TBitmap* bitmap = picture->Picture()->GetBitmap();
            drawnAtTwiceTheSize = bitmap->GetWidth() == 1440;
            // The whole view was hatched; the printed map shows no orange hatch.
            int hatch = 0;
            // Samples the middle row at every third pixel: 480 points for a bitmap 1440 wide.
            for (int x = 0; x < bitmap->GetWidth(); x += 3)
                hatch += bitmap->GetCanvas()->GetPixels(x, bitmap->GetHeight() / 2) == TColor(0xFF8000);
            EXPECT_EQ(hatch, 0);
        }
    };
    ASSERT_TRUE(report.PrepareReport()) << report.LastMessage();
    EXPECT_TRUE(drawnAtTwiceTheSize) << "the map was drawn at twice the picture's size";
    // The layer may be hidden for the drawing but not removed: it must still be in the map, and
    // visible again.
    ASSERT_NE(RegionMap()->GetLayerById(SearchAreaLayerId), nullptr);
    EXPECT_TRUE(RegionMap()->GetLayerById(SearchAreaLayerId)->IsVisible()) << "the area stays on screen";
    if (PdfToolsPresent()) {
        const std::vector<std::string> texts = PrintToPdf(report, "map");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find("Карта"), std::string::npos);
        EXPECT_NE(texts[0].find("Ормилан - Санкт-Петербург"), std::string::npos) << "the footer";
    }
}

TEST_F(MapPrintTest, AFailedMapDrawingShowsTheHiddenLayersAgain)
{
    SetSearchAreaLayer(View, MakeFloatRect(1, 1, 50, 50));
    auto found = MakeFoundLayer("Найденное"_cp);
    RegionMap()->AddLayer(found.release());
    // release() hands the layer to the map, which is responsible for it from then on.
    TfrPictureView picture;
    picture.SetBounds(0, 0, 100, 100);
    picture.Memo.SetText("[Map]");
    // The zero scale given by the callback makes the drawing throw after the print view has been
    // set up. The exception must reach the caller, not be swallowed.
    EXPECT_THROW(DrawPrintMap(&picture, RegionMap(), [](ThsMapSurface& view) { view.ScaleMap({}, 0, 0); }),
                 Exception);
    {
        // The object hides the listed layers while it lives and shows them again in its
        // destructor, so the hidden state lasts exactly as long as this block.
        PrintHiddenLayers hidden(RegionMap(), {SearchAreaLayerId, FoundLayerId});
        EXPECT_FALSE(RegionMap()->GetLayerById(SearchAreaLayerId)->IsVisible());
        EXPECT_FALSE(RegionMap()->GetLayerById(FoundLayerId)->IsVisible());
    }
    EXPECT_TRUE(RegionMap()->GetLayerById(SearchAreaLayerId)->IsVisible());
    EXPECT_TRUE(RegionMap()->GetLayerById(FoundLayerId)->IsVisible());
    // Left by an error: both are back on.
    try {
        // Here the scope is left by a throw. Unwinding runs the destructor, so restoring the
        // layers needs no code in the handler.
        PrintHiddenLayers hidden(RegionMap(), {SearchAreaLayerId, FoundLayerId});
        throw Exception("the drawing failed");
    } catch (const Exception&) {
    }
    EXPECT_TRUE(RegionMap()->GetLayerById(SearchAreaLayerId)->IsVisible());
    EXPECT_TRUE(RegionMap()->GetLayerById(FoundLayerId)->IsVisible());
}

// The height of what is drawn over the background of a picture (its top left pixel's colour).
int InkHeight(TCanvas* canvas, int width, int height)
{
    // The top left pixel must be free of drawing, as it defines the background. Ink on rows 10 to
    // 14 gives 14 - 10 + 1 = 5; with no ink, bottom stays -1 below top and the result is 0.
    const TColor background = canvas->GetPixels(0, 0);
    int top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (canvas->GetPixels(x, y) != background) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return bottom < top ? 0 : bottom - top + 1;
}

TEST_F(MapPrintTest, AHouseNumberOnThePrintedPageIsAsTallAsOnScreen)
{
    // The map is drawn at twice the picture's size and shrunk onto the page: the number must be
    // drawn twice as tall, or it prints as a speck.
    ThsMap map;
    auto* numbers = new ThsMapLayer;
    auto* house = new ThsNamedPointMapObject(1);
    house->SetPoint({50, 40});
    house->SetSign(159);
    house->SetText("128");
    house->SetShowName(true);
    numbers->GetObjects()->Add(house, true);
    map.AddLayer(numbers);
    // The view is declared after the map, so it is destroyed first.
    ThsMapSurface screen(nullptr, 200, 160);
    screen.SetMap(&map);
    // A window of 100 by 80 on 200 by 160 pixels gives two pixels per map unit both ways and puts
    // the house at (50, 40) in the middle, away from the corner that InkHeight reads as
    // background.
    screen.SetWindow({0, 0, 100, 80});
    TfrPictureView picture;
    // The picture has the size of the screen view, so the printed bitmap at 400 by 320 is exactly
    // twice as large and its heights can be halved and compared.
    picture.SetBounds(0, 0, 200, 160);
    PrintScreenMapPicture(&picture, &map, &screen);
    TBitmap* printed = picture.Picture()->GetBitmap();
    ASSERT_EQ(printed->GetWidth(), 400);
    const int onScreen = InkHeight(screen.GetCanvas(), 200, 160);
    // Guards the comparison below: if nothing were drawn on either side, 0 would equal 0 and the
    // test would pass.
    ASSERT_GT(onScreen, 3);
    // The tolerance of 1 allows for rounding of the font size: for 9 pixels on screen, a printed
    // height from 16 to 20 is accepted.
    EXPECT_NEAR(InkHeight(printed->GetCanvas(), 400, 320) / 2.0, onScreen, 1.0) << "the number's height on the page";
    screen.SetMap(nullptr);
}

// The card report as the card window feeds it.
class CardPrintTest : public MapPrintTest
{
protected:
    // Prepares the card of one row of the shown list. The organisation's records must be selected
    // before the rubric names are read from CommList(), and the names must be filled before the
    // report runs. Values in Answers have to be set by the caller beforehand, as the pages are
    // laid out in here.
    void Build(Integer row)
    {
        OrgList()->GetOrg(row, Org);
        CommList()->SelectOrg(Org.Code(), Org.FirstComm());
        CommList()->GetOrgRubricNames(&RubricNames);
        Source = std::make_unique<CardReportSource>(row, &RubricNames);
        Report = new TfrReport(Owner);
        Report->LoadFromBytes(MakeCardReportTemplate());
        TfrUserDataset* rubrics = Dataset("RubricDataSet");
        TfrUserDataset* comms = Dataset("CommDataSet");
        // The data set pointers are captured by value because the callbacks stay in the report
        // after this function and its locals are gone. The source receives the data set with each
        // call, and the communication data set has no step callback of its own.
        rubrics->OnFirst = [=, this](TObject*) { Source->RubricFirst(*rubrics); };
        rubrics->OnNext = [=, this](TObject*) { Source->RubricNext(*rubrics); };
        rubrics->OnCheckEOF = [=, this](TObject*, bool& eof) { eof = Source->IsRubricEof(*rubrics); };
        comms->OnFirst = [=, this](TObject*) { Source->CommFirst(*comms); };
        comms->OnCheckEOF = [=, this](TObject*, bool& eof) { eof = Source->IsCommEof(*comms); };
        Report->OnGetValue = [=, this](const AnsiString& name, Variant& value) {
            // The card's own source answers first and a test's value then replaces it, so names
            // missing from Answers keep their real values.
            Source->GetValue(name, value, *rubrics, *comms);
            if (const auto it = Answers.find(name); it != Answers.end())
                value = Variant(it->second);
        };
        Report->OnBeforePrint = [this](TStrings& memo, TfrView* view) {
            // PrintCardPicture runs first since it may change the view's visibility; reading
            // Visible before it would miss a map hidden for want of a position.
            PrintCardPicture(view, memo, RegionMap(), Org);
            if (dynamic_cast<TfrPictureView*>(view) && view->Memo.Text().find("Map") != AnsiString::npos)
                MapPrinted = view->Visible != 0;
        };
        ASSERT_TRUE(Report->PrepareReport()) << Report->LastMessage();
    }
    // Finds the first shown organisation that has, or lacks, a map position and also has rubrics
    // and communication records, so that its card has rows to print. Gives -1 if there is none.
    // The search moves the selection of the shared CommList(); Build selects the right
    // organisation again.
    Integer RowWith(bool position)
    {
        for (Integer row = 0; row < OrgList()->GetOrgCount(); ++row) {
            TOrgRecord org;
            OrgList()->GetOrg(row, org);
            CommList()->SelectOrg(org.Code(), org.FirstComm());
            if (HasMapPosition(org) == position && !CommList()->GetOrgRubrics().empty() &&
                CommList()->GetCommCount() > 0)
                return row;
        }
        return -1;
    }

    // Values answered in place of the card's own, by variable name.
    std::map<AnsiString, AnsiString> Answers;
    TOrgRecord Org;
    TStringList RubricNames;
    std::unique_ptr<CardReportSource> Source;
    TfrReport* Report = nullptr;
    bool MapPrinted = false;
};

TEST_F(CardPrintTest, ACardPrintsItsRowsTheRingedMapAndTheFooter)
{
    const Integer row = RowWith(true);
    ASSERT_GE(row, 0);
    Build(row);
    EXPECT_TRUE(MapPrinted);
    AnsiString all;
    // The texts are joined without separators, so each check looks for a value that stands inside
    // a single printed object.
    for (const PrintedText& text : PrintedTexts(*Report))
        all += text.Text;
    AnsiString address;
    OrgList()->GetAddressText(row, address);
    EXPECT_NE(all.find("Карточка организации"_cp), AnsiString::npos);
    EXPECT_NE(all.find(AnsiString(Org.Name())), AnsiString::npos);
    EXPECT_NE(all.find(address), AnsiString::npos);
    EXPECT_NE(all.find(RubricNames.Strings(0)), AnsiString::npos);
    EXPECT_NE(all.find(PublisherNotice()), AnsiString::npos) << "the footer's [OrgFooter] is answered";
    EXPECT_NE(all.find("стр. 1"_cp), AnsiString::npos);
    // The first rubric is selected explicitly, so record 0 is read from a known place whatever
    // selection the report left behind. RowWith has made sure that the organisation has rubrics.
    CommList()->SelectRubric(0);
    TCommRecord comm;
    CommList()->GetComm(0, comm);
    EXPECT_NE(all.find(AnsiString(comm.Number())), AnsiString::npos);
    if (PdfToolsPresent()) {
        const std::vector<std::string> texts = PrintToPdf(*Report, "card");
        ASSERT_FALSE(texts.empty());
        EXPECT_NE(texts[0].find("Карточка организации"), std::string::npos);
    }
}

// A long name, address or comment wraps onto more lines, and what follows moves down under it.
TEST_F(CardPrintTest, LongNamesAndCommentsWrapWholeAndPushTheNextRowDown)
{
    const Integer row = RowWith(true);
    ASSERT_GE(row, 0);
    const AnsiString name = "Общество с ограниченной ответственностью «Северо-Западная торгово-промышленная "
                            "компания по снабжению строительных организаций Норвельской области»"_cp;
    const AnsiString comment = "звонить с девяти до шести по рабочим дням, в субботу только по предварительной "
                               "договорённости с секретарём, спросить отдел снабжения"_cp;
    // Set before Build, which already lays out the pages. The substituted comment answers for each
    // communication row, and PrintedWith then picks the first of them.
    Answers = {{"OrgName", name}, {"Comment", comment}};
    Build(row);
    const auto printedName = PrintedWith(*Report, "Общество с"_cp);
    const auto address = PrintedWith(*Report, "Адрес"_cp);
    ASSERT_TRUE(printedName && address);
    EXPECT_GE(printedName->Height, 2 * 16);
    EXPECT_GE(address->Top, printedName->Top + printedName->Height) << "the address below the name's last line";
    const auto printedComment = PrintedWith(*Report, "звонить с"_cp);
    ASSERT_TRUE(printedComment);
    EXPECT_GE(printedComment->Height, 2 * 16);
    // Whatever is printed lower on the page starts below the comment's last line.
    Integer below = -1;
    for (const PrintedText& text : PrintedTexts(*Report))
        if (text.Page == printedComment->Page && text.Top > printedComment->Top && (below < 0 || text.Top < below))
            below = text.Top;
    ASSERT_GE(below, 0) << "a second communication row or the map follows";
    EXPECT_GE(below, printedComment->Top + printedComment->Height);
}

TEST_F(CardPrintTest, ACardWithoutPositionPrintsNoMap)
{
    const Integer row = RowWith(false);
    if (row < 0)
        GTEST_SKIP() << "every organisation of the sample has a map position";
    // Preset to true, so the false expected below can come only from the print callback having
    // seen the map picture hidden.
    MapPrinted = true;
    Build(row);
    EXPECT_FALSE(MapPrinted);
}

// Every text of the engine that a user of the program meets (the preview, its find box, the print
// dialog, the progress window, a build's error) is said in Russian.
TEST_F(PrintTest, ThePreviewAndThePrintDialogSpeakRussian)
{
    // Collects the numbers to check: the whole range 53000 to 53055, where gaps are skipped below,
    // and single numbers picked from the range from 55000 on.
    std::vector<Integer> shown;
    for (Integer id = 53000; id <= 53055; ++id)
        shown.push_back(id);
    for (Integer id : {55000, 55001, 55004, 55005, 55006, 55007, 55199, 55200, 55201, 55202, 55203, 55204, 55205,
                       55206, 55207, 55208, 55209, 55211, 55345, 55439})
        shown.push_back(id);
    for (Integer id : shown) {
        if (LoadReportString(id).empty())
            continue;  // a number the engine does not use
        const std::string text = Cp1251ToUtf8(RussianReportText(id));
        // In UTF-8 the bytes of a Russian letter have the high bit set and ASCII has not, so one
        // such byte shows that the text is not plain English.
        EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; }))
            << id << " \"" << LoadReportString(id) << "\" is \"" << text << "\"";
    }
    EXPECT_TRUE(RussianReportText(55082).empty()) << "the designer's band names keep the engine's own";

    ReportLocale().OnLocalize = &RussianReportText;
    PrintChoice proposed;
    PrintChoice choice;
    // The action is queued before the dialog opens and runs from the dialog's own message loop.
    // Setting the modal result there ends the loop, so ExecutePrintDialog returns false instead of
    // waiting for a user.
    test_driver::QueueIdleAction([&] {
        TCustomForm* dialog = form_test_driver::FindForm("frPrintForm");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetText(), "Печать"_cp);
        EXPECT_EQ(form_test_driver::ReadCaption(form_test_driver::FindControl("frPrintForm.CancelButton")),
                  "Отмена"_cp);
        EXPECT_TRUE(form_test_driver::Screenshot((Folder / "print_dialog_russian.png").string()));
        dialog->SetModalResult(mrCancel);
    });
    EXPECT_FALSE(ExecutePrintDialog(proposed, 1, choice));
    // The localizer is global to the engine, so it is taken off again to keep later tests on the
    // engine's own texts.
    ReportLocale().OnLocalize = nullptr;
}

} // namespace
