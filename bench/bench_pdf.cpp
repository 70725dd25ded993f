// Printing pages of boxes, lines and text through the PDF printer DC, beside drawing the same
// straight onto a Cairo PDF surface. Each job runs in a child process so that its peak memory can
// be read on its own; the counters give the file's size, the child's peak resident memory, its
// CPU time, and the resident memory it started from (what it shares with this program).

#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/gdi/pdf_device.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/text_out.h"
#include "platform/rtl/cp1251.h"

#include <benchmark/benchmark.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Prints the same list of organisations to a PDF by two routes and reports what each costs.
// DrawGdiPage and DrawCairoPage share the constants and the text from NameOf and PhoneOf, so their
// pages match in content and position. PrintWithGdi and PrintWithCairo wrap them in a whole job,
// from opening the document to completing the file. MeasureJob forks a child for each iteration,
// lets it run one job and collects its resource usage, so a job must leave a complete file before
// it returns.
constexpr int kDpi = 600;
constexpr int kPageWidth = 4960;   // A4 at 600 dpi
constexpr int kPageHeight = 7016;
// 40 rows of 150 starting at 500 end at 6500, which fits the page height of 7016.
constexpr int kRows = 40;
constexpr int kRowHeight = 150;
constexpr int kLeft = 300;
constexpr int kRight = kPageWidth - 300;
constexpr int kTop = 500;

// Numbers run on across pages while the house number restarts: page 2, row 4 gives number 2 * 40 +
// 4 + 1 = 85 and house 5. The result is UTF-8, which Cairo takes as it is and the GDI side
// converts first.
std::string NameOf(int page, int row)
{
    return "Организация № " + std::to_string(page * kRows + row + 1) + ", Невский проспект, " +
           std::to_string(row + 1);
}

// Page 2, row 4 gives 3000000 + 194 + 52 = 3000246. The text is plain ASCII, so DrawGdiPage passes
// it on without conversion.
std::string PhoneOf(int page, int row)
{
    return "+7 812 " + std::to_string(3000000 + page * 97 + row * 13);
}

// One page of the found list through GDI: a header band, a framed row per organisation with its
// name and phone, a rule under each row.
void DrawGdiPage(HDC dc, int page, HFONT font)
{
    // A GDI colour holds blue in the high byte, so 0xF0E0D0 is red D0, green E0, blue F0, the
    // colour DrawCairoPage sets.
    HBRUSH band = CreateSolidBrush(0xF0E0D0);
    const TRect header{kLeft, 200, kRight, kTop - 50};
    FillRect(dc, &header, band);
    HPEN rule = CreatePen(PS_SOLID, 3, 0x404040);
    HGDIOBJ oldPen = SelectObject(dc, rule);
    // With the null brush Rectangle draws just the outline. It is a stock object, so it is not
    // deleted at the end.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    const std::string title = Utf8ToCp1251("Найдено организаций: " + std::to_string(kRows) + ", страница " +
                                           std::to_string(page + 1));
    // TextOut counts bytes, and in code page 1251 a character is one byte, so the string's size is
    // the right length.
    TextOut(dc, kLeft + 50, 260, title.data(), static_cast<int>(title.size()));
    for (int row = 0; row < kRows; ++row) {
        // Row 3 starts at 500 + 3 * 150 = 950; its box ends at 1070 and its rule lies at 1090,
        // still inside the row.
        const int top = kTop + row * kRowHeight;
        Rectangle(dc, kLeft, top, kLeft + 120, top + 120);
        const std::string name = Utf8ToCp1251(NameOf(page, row));
        const std::string phone = PhoneOf(page, row);
        TextOut(dc, kLeft + 200, top + 20, name.data(), static_cast<int>(name.size()));
        TextOut(dc, kRight - 1200, top + 20, phone.data(), static_cast<int>(phone.size()));
        MoveToEx(dc, kLeft, top + kRowHeight - 10, nullptr);
        LineTo(dc, kRight, top + kRowHeight - 10);
    }
    // The old objects go back first, because a pen or brush must not be deleted while it is
    // selected. It also hands the next page the context in its former state.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(rule);
    DeleteObject(band);
}

void PrintWithGdi(const std::string& path, int pages)
{
    // Runs in the forked child, so GDI is started and finalized anew for each job and its cost is
    // part of the measurement.
    InitializeGdi();
    HDC dc = CreatePdfDC(path, kDpi);
    LOGFONT logFont;
    // Negative for character height: 75 pixels at 600 dpi are 75 / 600 * 72 = 9 points.
    logFont.lfHeight = -75;
    std::strcpy(logFont.lfFaceName, "Arial");
    HFONT font = CreateFontIndirect(&logFont);
    DOCINFO info;
    StartDoc(dc, &info);
    for (int page = 0; page < pages; ++page) {
        StartPage(dc);
        DrawGdiPage(dc, page, font);
        EndPage(dc);
    }
    EndDoc(dc);
    DeletePdfDC(dc);
    DeleteObject(font);
    FinalizeGdi();
}

// The same page drawn with Cairo in the same device pixels.
void DrawCairoPage(cairo_t* cr, int page)
{
    cairo_set_source_rgb(cr, 0xD0 / 255.0, 0xE0 / 255.0, 0xF0 / 255.0);
    // The height is 500 - 250 = 250, so the band spans 200 to 450 like the GDI header rectangle.
    cairo_rectangle(cr, kLeft, 200, kRight - kLeft, kTop - 250);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Cairo places text by its baseline and TextOut by the top of the cell, so 68 pixels are added
    // here; the rows below use 20 + 68 = 88.
    cairo_move_to(cr, kLeft + 50, 260 + 68);
    cairo_show_text(cr, ("Найдено организаций: " + std::to_string(kRows) + ", страница " + std::to_string(page + 1))
                            .c_str());
    for (int row = 0; row < kRows; ++row) {
        const int top = kTop + row * kRowHeight;
        cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
        cairo_set_line_width(cr, 3);
        // A stroke is centred on its path. Insetting the path by half the line width keeps the
        // 3-pixel frame within the 120-pixel box: 1.5 - 1.5 = 0 and 118.5 + 1.5 = 120.
        cairo_rectangle(cr, kLeft + 1.5, top + 1.5, 117, 117);
        cairo_move_to(cr, kLeft, top + kRowHeight - 8.5);
        cairo_line_to(cr, kRight, top + kRowHeight - 8.5);
        // Strokes the box and the rule together, as cairo_move_to began a second subpath, and then
        // clears the path.
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, kLeft + 200, top + 88);
        cairo_show_text(cr, NameOf(page, row).c_str());
        cairo_move_to(cr, kRight - 1200, top + 88);
        cairo_show_text(cr, PhoneOf(page, row).c_str());
    }
}

void PrintWithCairo(const std::string& path, int pages)
{
    // PDF surfaces are sized in points: 4960 * 72 / 600 = 595.2 by 841.92.
    cairo_surface_t* surface =
        cairo_pdf_surface_create(path.c_str(), kPageWidth * 72.0 / kDpi, kPageHeight * 72.0 / kDpi);
    for (int page = 0; page < pages; ++page) {
        cairo_t* cr = cairo_create(surface);
        // Makes one user unit one 600 dpi pixel, so DrawCairoPage can use the GDI coordinates. The
        // context is new for each page, so scale and font are set every time.
        cairo_scale(cr, 72.0 / kDpi, 72.0 / kDpi);
        cairo_select_font_face(cr, "Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 75);
        DrawCairoPage(cr, page);
        cairo_destroy(cr);
        cairo_surface_show_page(surface);
    }
    // Completes the file here, as the child leaves through _exit right after the job.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
}

// The second field of statm is the resident size in pages: 2560 pages of 4096 bytes give 10 MiB.
// If the file can't be read, the result is 0.
double ResidentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Runs print(path, pages) in a child process per iteration and reports what it cost.
template <typename F>
void MeasureJob(benchmark::State& state, const char* name, F print)
{
    const int pages = static_cast<int>(state.range(0));
    // The job's name and page count are part of the file name, so different jobs don't overwrite
    // each other's output; iterations of one job reuse the same file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              (std::string("bench_pdf_") + name + "_" + std::to_string(pages) + ".pdf"))
                                 .string();
    double peak = 0, cpu = 0;
    const double baseline = ResidentMiB();
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            print(path, pages);
            // _exit skips the exit handlers and stream buffers inherited from the parent, which
            // would otherwise run or be written twice.
            _exit(0);
        }
        int status = 0;
        rusage usage{};
        // wait4 returns the usage of this one child, where getrusage would add up all children
        // waited for so far.
        wait4(child, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the printing child failed");
            break;
        }
        // Linux gives ru_maxrss in KiB. The peak is the largest over the iterations, while CPU
        // time is summed and later averaged by the counter.
        peak = std::max(peak, usage.ru_maxrss / 1024.0);
        cpu += usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    // With an error code the file calls report a missing file through it and don't throw.
    std::error_code error;
    state.counters["file_KiB"] = static_cast<double>(std::filesystem::file_size(path, error)) / 1024;
    state.counters["peak_MiB"] = peak;
    state.counters["start_MiB"] = baseline;
    state.counters["child_cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    std::filesystem::remove(path, error);
}

void BM_PrintPdf_Gdi(benchmark::State& state)
{
    MeasureJob(state, "gdi", PrintWithGdi);
}
// The parent merely waits, so its own CPU time says nothing about the job; real time is used
// instead. The count is fixed because each iteration is a whole print job.
BENCHMARK(BM_PrintPdf_Gdi)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PrintPdf_Cairo(benchmark::State& state)
{
    MeasureJob(state, "cairo", PrintWithCairo);
}
BENCHMARK(BM_PrintPdf_Cairo)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
