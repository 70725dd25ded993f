// Building and printing a list report of about 1,000 pages to the platform's PDF printer, against
// drawing the same text boxes and lines straight onto a Cairo PDF surface; and the peak memory of
// a prepared report of about 10,000 pages. Each case runs once.
// Target: building and printing within 1.5 times Cairo's time for the same pages.
//
// The program's own print of a found list: BM_FoundListPdf runs the program on the sample city
// with 1,000 (and 50) organisations found, prints the list once from its print command through the
// preview to the PDF printer, then builds and prints the report again in each iteration;
// BM_CairoFoundListPdf draws the same texts (title, column headers, each organisation's
// name, address, phone, fax and mail broken into its column's width, every other row shaded, the footer
// and page numbers) on as many pages straight onto a Cairo PDF surface. Target: within 1.5 times.
#include "app/print_list_report.h"
#include "app/report_texts.h"
#include "bench/program_bench_support.h"
#include "directory/integer_list.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/cups_printers.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/forms_startup.h"
#include "platform/forms/printer.h"
#include "platform/gdi/font_faces.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/user/display_backend.h"
#include "platform/user/window_api.h"
#include "report/report.h"
#include "report/report_band_view.h"
#include "report/report_dataset.h"
#include "report/report_engine.h"
#include "report/report_memo.h"
#include "report/report_page.h"
#include "report/report_prepared.h"
#include "report/report_preview.h"
#include "report/report_printer.h"
#include "platform/forms/forms.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/variant.h"

#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr Integer kRowHeight = 20;   // units; 53 rows fill the printable height of A4
constexpr Integer kRowsPerPage = 53;
constexpr Integer kTextLeft = 20;
constexpr Integer kTextWidth = 700;

// Fontconfig reads its configuration and font lists once a process, for the platform's font
// look-ups and for Cairo's own, at the first font each looks up (the platform's alone is about 4 %
// of the instructions of a 50-page report). Every case loads both before it is timed, so that
// neither the printer nor Cairo pays them for being the first case the program runs: a program
// printing has looked up fonts long before.
void LoadFontConfiguration()
{
    FcInit();
    FindFontFile("Arial", false, false);
}

std::string RowText(std::size_t row)
{
    return "Organisation " + std::to_string(row + 1) + ", Nevsky prospekt " + std::to_string(row % 180 + 1) +
           ", tel. (812) 555-" + std::to_string(1000 + row % 9000);
}

// The engine on a headless window system, printing on the PDF printer into the temporary folder.
class ReportScope
{
public:
    ReportScope()
    {
        LoadFontConfiguration();
        InitializeGdi();
        InitializeWindowSystem(CreateHeadlessBackend());
        InitializeGraphics();
        InitializeControls();
        InitializeForms();
        SetCommandRunner([](const std::vector<std::string>&) { return CommandResult{}; });
        InitializeReportEngine();
        FrPrinter().SetPrinterIndex(0);
        Printer()->SetOutputFileName(OutputFile());
    }
    ~ReportScope()
    {
        FinalizeReportEngine();
        FreePrinter();
        SetCommandRunner({});
        FinalizeForms();
        FinalizeControls();
        FinalizeGraphics();
        FinalizeWindowSystem();
        FinalizeGdi();
    }
    static std::string OutputFile() { return (std::filesystem::temp_directory_path() / "bench_report.pdf").string(); }
};

// A list report: a master data band of one text box a row, underlined, over rowCount rows.
class ListReport
{
public:
    explicit ListReport(std::size_t rowCount) : FRowCount(rowCount)
    {
        Report = new TfrReport(&FOwner);
        Report->ShowProgress = false;
        auto* rows = new TfrUserDataset(&FOwner);
        rows->SetName("Rows");
        rows->OnFirst = [this](TObject*) { FRow = 0; };
        rows->OnNext = [this](TObject*) { ++FRow; };
        rows->OnPrior = [this](TObject*) { --FRow; };
        rows->OnCheckEOF = [this](TObject*, bool& eof) { eof = FRow >= FRowCount; };
        Report->OnGetValue = [this](const AnsiString& name, Variant& value) {
            if (name == "Text")
                value = Variant(AnsiString(RowText(FRow)));
        };
        TfrPage& page = Report->Pages().Add();
        auto band = std::make_unique<TfrBandView>();
        band->Name = "Data";
        band->SetBounds(0, 0, 740, kRowHeight);
        band->FrameTyp = btMasterData;
        band->DataSourceText() = "Rows";
        page.Objects.push_back(std::move(band));
        auto memo = std::make_unique<TfrMemoView>();
        memo->Name = "RowMemo";
        memo->SetBounds(kTextLeft, 0, kTextWidth, kRowHeight);
        memo->Memo.SetText("[Text]");
        memo->FrameTyp = frBottom;
        page.Objects.push_back(std::move(memo));
    }

    TfrReport* Report = nullptr;

private:
    TComponent FOwner{nullptr};
    std::size_t FRowCount;
    std::size_t FRow = 0;
};

std::uintmax_t FileSize(const std::string& file)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    return error ? 0 : size;
}

void BM_ReportBuildAndPrintPdf(benchmark::State& state)
{
    ReportScope scope;
    const std::size_t rows = std::size_t(state.range(0)) * kRowsPerPage;
    Integer pages = 0;
    for (auto _ : state) {
        ListReport list(rows);
        if (!list.Report->PrepareReport() || !list.Report->PrintPreparedReport("", 1, true, ppAll))
            state.SkipWithError("the report did not build or print");
        pages = list.Report->EMFPages().Count();
    }
    state.counters["pages"] = double(pages);
    state.counters["pdf_bytes"] = double(FileSize(ReportScope::OutputFile()));
    std::filesystem::remove(ReportScope::OutputFile());
}
BENCHMARK(BM_ReportBuildAndPrintPdf)->Arg(50)->Arg(1'000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same pages drawn directly: a text and a line under it for every row, in points.
void BM_CairoPdfDirect(benchmark::State& state)
{
    LoadFontConfiguration();
    const std::string file = (std::filesystem::temp_directory_path() / "bench_report_cairo.pdf").string();
    const double pointsPerUnit = 72.0 / (93.0 / 1.015);
    const std::size_t pages = std::size_t(state.range(0));
    for (auto _ : state) {
        cairo_surface_t* surface = cairo_pdf_surface_create(file.c_str(), 595.28, 841.89);
        cairo_t* cr = cairo_create(surface);
        cairo_select_font_face(cr, "Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 10.0);
        cairo_set_line_width(cr, 0.75);
        std::size_t row = 0;
        for (std::size_t page = 0; page < pages; ++page) {
            for (Integer line = 0; line < kRowsPerPage; ++line, ++row) {
                const double top = line * kRowHeight * pointsPerUnit;
                const double bottom = top + kRowHeight * pointsPerUnit;
                cairo_move_to(cr, (kTextLeft + 2) * pointsPerUnit, top + 11.0);
                cairo_show_text(cr, RowText(row).c_str());
                cairo_move_to(cr, kTextLeft * pointsPerUnit, bottom);
                cairo_line_to(cr, (kTextLeft + kTextWidth) * pointsPerUnit, bottom);
                cairo_stroke(cr);
            }
            cairo_show_page(cr);
        }
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }
    state.counters["pages"] = double(pages);
    state.counters["pdf_bytes"] = double(FileSize(file));
    std::filesystem::remove(file);
}
BENCHMARK(BM_CairoPdfDirect)->Arg(50)->Arg(1'000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Kilobytes of the process's resident memory: "VmRSS" now or "VmHWM" at its peak.
double ResidentKb(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::stod(line.substr(key.size() + 1));
    return 0;
}

// Resets the peak the kernel keeps, so that VmHWM counts from here (Linux 4.0 and later).
void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_PreparedReportPeakMemory(benchmark::State& state)
{
    ReportScope scope;
    const std::size_t rows = std::size_t(state.range(0)) * kRowsPerPage;
    for (auto _ : state) {
        const double before = ResidentKb("VmRSS");
        ResetPeakMemory();
        ListReport list(rows);
        if (!list.Report->PrepareReport())
            state.SkipWithError("the report did not build");
        TfrEMFPages& pages = list.Report->EMFPages();
        std::size_t streamBytes = 0;
        for (Integer i = 0; i < pages.Count(); ++i)
            streamBytes += pages.Entry(i).Stream.Bytes().size();
        state.counters["pages"] = double(pages.Count());
        state.counters["page_stream_bytes_per_page"] = double(streamBytes) / std::max<Integer>(1, pages.Count());
        state.counters["peak_rss_growth_mb"] = (ResidentKb("VmHWM") - before) / 1024.0;
        state.counters["rss_growth_mb"] = (ResidentKb("VmRSS") - before) / 1024.0;
    }
}
BENCHMARK(BM_PreparedReportPeakMemory)->Arg(10'000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- The program's print of a found list ----------------------------------------------------------

std::string FoundListPdf()
{
    return (std::filesystem::temp_directory_path() / "bench_report_found_list.pdf").string();
}

// The program on the sample city with the given number of organisations found (every other one,
// up to 1,000), its list report printing to the PDF printer without asking; closed when the case
// ends.
class FoundListProgram
{
public:
    explicit FoundListProgram(Integer foundRows)
    {
        const std::string root = program_bench::TemporaryFolder() + "bench_program/";
        program_bench::WriteSampleDataSetOnce(root + "program/");
        program_bench::UseProgramFolders(root + "program/", root);
        Window = program_bench::OpenProgram();
        if (Window == nullptr)
            return;
        SetCommandRunner([](const std::vector<std::string>&) { return CommandResult{}; });
        TIndexArray rows;
        for (Integer row = 0; Integer(rows.size()) < foundRows && row < OrgList()->GetOrgCount(); row += 2)
            rows.push_back(row);
        OrgList()->SetSubset(rows);
        Window->SetSearchDescription("Каждая вторая организация"_cp);
        Report = dynamic_cast<TfrReport*>(Window->FindComponent("ListReport"));
        Report->ShowPrintDialog = false;
        FrPrinter().SetPrinterIndex(0);
        Printer()->SetOutputFileName(FoundListPdf());
    }
    ~FoundListProgram()
    {
        if (Window == nullptr)
            return;
        SetCommandRunner({});
        program_bench::CloseProgram(Window);
        std::filesystem::remove(FoundListPdf());
    }
    TfmMain* Window = nullptr;
    TfrReport* Report = nullptr;
};

TCustomForm* ModalPreview()
{
    for (int i = Screen()->FormCount() - 1; i >= 0; --i)
        if (auto* preview = dynamic_cast<TfrPreviewForm*>(Screen()->Forms(i)); preview && preview->FormState().Contains(fsModal))
            return preview;
    return nullptr;
}

// The print command once, as a user gives it: the preview shown, printed from its print button and
// closed. False when no preview came.
bool PrintThroughThePreview(TfmMain* window)
{
    bool printed = false;
    test_driver::QueueIdleAction([&] {
        if (auto* preview = dynamic_cast<TfrPreviewForm*>(ModalPreview())) {
            preview->Print();
            preview->Close();
            printed = true;
        }
    });
    window->bbListPrintClick(nullptr);
    test_driver::PumpUntilIdle();
    return printed;
}

// After one print through the preview (which gives the report its template, title and footer),
// the report built and printed again as the preview's print does, each time: the report engine's
// own work, held against Cairo as its list benchmark above is.
void BM_PrintFoundList(benchmark::State& state)
{
    FoundListProgram program(Integer(state.range(0)));
    if (program.Window == nullptr || !PrintThroughThePreview(program.Window)) {
        state.SkipWithError("the found list's print shows no preview");
        return;
    }
    for (auto _ : state)
        if (!program.Report->PrepareReport() || !program.Report->PrintPreparedReport("", 1, true, ppAll)) {
            state.SkipWithError("the report did not build or print");
            return;
        }
    state.counters["rows"] = double(OrgList()->GetOrgCount());
    state.counters["pages"] = double(program.Report->EMFPages().Count());
    state.counters["pdf_bytes"] = double(FileSize(FoundListPdf()));
}
BENCHMARK(BM_PrintFoundList)->Name("BM_FoundListPdf")->Arg(50)->Arg(1'000)->Unit(benchmark::kMillisecond)->UseRealTime();

struct FoundListRow
{
    std::string Name, Address, Phone, Fax, EMail;
};

// The columns of the printed list in points, as its page lays them out.
constexpr int kFoundListColumns = 4;
constexpr double kFoundListLeft = 14;
constexpr double kFoundListRight = 578;
constexpr double kFoundListColumnLeft[kFoundListColumns + 1] = {14, 175, 336, 438, 578};
constexpr double kFoundListLineHeight = 10;
const char* const kFoundListHeaders[kFoundListColumns] = {"Название", "Адрес", "Телефон", "e-mail"};

void ShowCairoText(cairo_t* cr, double x, double y, const std::string& cp1251)
{
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, Cp1251ToUtf8(cp1251).c_str());
}

// The paragraphs of a cell broken at blanks into the lines its column holds.
std::vector<std::string> WrapCell(cairo_t* cr, int column, const std::vector<std::string>& paragraphs)
{
    const double width = kFoundListColumnLeft[column + 1] - kFoundListColumnLeft[column] - 4;
    std::vector<std::string> lines;
    for (const std::string& paragraph : paragraphs) {
        const std::string text = Cp1251ToUtf8(paragraph);
        std::string line;
        std::size_t at = 0;
        while (at <= text.size()) {
            const std::size_t blank = std::min(text.find(' ', at), text.size());
            const std::string word = text.substr(at, blank - at);
            const std::string longer = line.empty() ? word : line + " " + word;
            cairo_text_extents_t extents;
            cairo_text_extents(cr, longer.c_str(), &extents);
            if (!line.empty() && extents.x_advance > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
            at = blank + 1;
        }
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

void BM_CairoPdfFoundList(benchmark::State& state)
{
    FoundListProgram program(Integer(state.range(0)));
    if (program.Window == nullptr) {
        state.SkipWithError("the program did not start");
        return;
    }
    // The texts the report prints and the number of its pages, taken once.
    LoadBuiltInTemplate(*program.Report, kListReportResource);
    program.Report->PrepareReport();
    const Integer pages = std::max<Integer>(1, program.Report->EMFPages().Count());
    std::vector<FoundListRow> rows;
    ListReportSource source;
    auto text = [&source](const char* name) {
        Variant value;
        source.GetValue(name, value);
        return std::string(VarToStr(value));
    };
    for (source.First(); !source.IsEof(); source.Next())
        rows.push_back({text("Name"), text("Address"), text("Phone"), text("Fax"), text("EMail")});
    const std::string title = "Каждая вторая организация"_cp;
    const std::size_t rowsPerPage = (rows.size() + std::size_t(pages) - 1) / std::size_t(pages);
    const std::string file = (std::filesystem::temp_directory_path() / "bench_report_found_list_cairo.pdf").string();
    for (auto _ : state) {
        cairo_surface_t* surface = cairo_pdf_surface_create(file.c_str(), 595.28, 841.89);
        cairo_t* cr = cairo_create(surface);
        cairo_select_font_face(cr, "Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_line_width(cr, 0.75);
        std::size_t row = 0;
        for (Integer page = 0; page < pages; ++page) {
            cairo_set_font_size(cr, 11.0);
            if (page == 0)
                ShowCairoText(cr, kFoundListLeft, 24, title);
            cairo_set_font_size(cr, 8.0);
            double top = 40;
            for (int column = 0; column < kFoundListColumns; ++column) {
                cairo_move_to(cr, kFoundListColumnLeft[column] + 2, top + 10);
                cairo_show_text(cr, kFoundListHeaders[column]);
            }
            top += kFoundListLineHeight + 4;
            for (std::size_t line = 0; line < rowsPerPage && row < rows.size(); ++line, ++row) {
                const FoundListRow& r = rows[row];
                const std::vector<std::string> cells[kFoundListColumns] = {
                    WrapCell(cr, 0, {r.Name}), WrapCell(cr, 1, {r.Address}), WrapCell(cr, 2, {r.Phone, r.Fax}),
                    WrapCell(cr, 3, {r.EMail})};
                std::size_t lines = 1;
                for (const std::vector<std::string>& cell : cells)
                    lines = std::max(lines, cell.size());
                const double height = double(lines) * kFoundListLineHeight + 2;
                // Every other row shaded, under a line, as the page shows them.
                if (line % 2 == 1) {
                    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
                    cairo_rectangle(cr, kFoundListLeft, top, kFoundListRight - kFoundListLeft, height);
                    cairo_fill(cr);
                    cairo_set_source_rgb(cr, 0, 0, 0);
                }
                for (int column = 0; column < kFoundListColumns; ++column)
                    for (std::size_t k = 0; k < cells[column].size(); ++k) {
                        cairo_move_to(cr, kFoundListColumnLeft[column] + 2, top + double(k + 1) * kFoundListLineHeight - 2);
                        cairo_show_text(cr, cells[column][k].c_str());
                    }
                cairo_move_to(cr, kFoundListLeft, top + height);
                cairo_line_to(cr, kFoundListRight, top + height);
                cairo_stroke(cr);
                top += height;
            }
            ShowCairoText(cr, kFoundListLeft, 820, program.Window->GetCaption());
            ShowCairoText(cr, 540, 820, "стр. "_cp + std::to_string(page + 1));
            cairo_show_page(cr);
        }
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }
    state.counters["rows"] = double(rows.size());
    state.counters["pages"] = double(pages);
    state.counters["pdf_bytes"] = double(FileSize(file));
    std::filesystem::remove(file);
}
BENCHMARK(BM_CairoPdfFoundList)->Name("BM_CairoFoundListPdf")->Arg(50)->Arg(1'000)->Unit(benchmark::kMillisecond)->UseRealTime();
}
