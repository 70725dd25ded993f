// The browser control's page work: loading (decoding, parsing, styling), laying out and painting
// the generated organisation card and a 200 KB information page, and repainting one screen of
// the large page after a scroll (with and without the whole page selected), nested spanning
// tables, whose layout time grows threefold a level, and hostile pages the checks must refuse or
// get through cheaply. Pages are made in memory once, outside the timed loops.
#include "bench/web_page_support.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/cp1251.h"
#include "platform/web/html_text.h"
#include "platform/web/html_view.h"
#include "tests/platform/web/sample_card_page.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace {
constexpr int kCardWidth = 345;
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// An information page of about the given size in windows-1251: headings, paragraphs of
// Cyrillic text with links and bold runs, and price tables, as organisations' pages have them.
std::string InformationPage(std::size_t bytes)
{
    std::string page =
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
        "<title>Об организации</title><style>"
        "body { font-family: Arial; font-size: 10pt; } h3 { color: #008000; }"
        ".price { background-color: #F0F0F0; } .note { color: #800000; font-size: 8pt; }"
        "</style></head><body>"_cp;
    for (int section = 0; page.size() < bytes; ++section) {
        page += "<h3>Раздел "_cp + std::to_string(section) + "</h3>";
        for (int p = 0; p < 4; ++p)
            page +=
                "<p>Наша организация работает на рынке с 1995 года и предлагает <b>широкий выбор</b> "
                "товаров и услуг. Подробности по телефону <a href=\"tel://1\">(812) 555-01-02</a> или "
                "на странице <a href=\"prices.html\">цен</a>. Часы работы: с 9 до 21, без выходных.</p>"_cp;
        page += "<table class=\"price\" width=\"100%\"><tr><td width=\"60%\">Товар</td><td>Цена</td></tr>"_cp;
        for (int row = 0; row < 5; ++row)
            page += "<tr><td>Позиция "_cp + std::to_string(row) + "</td><td>" +
                    std::to_string(100 + row * 15) + " руб.</td></tr>"_cp;
        page += "</table><p class=\"note\">Цены указаны с учётом НДС.</p>"_cp;
    }
    return page + "</body></html>";
}

struct GraphicsStarted
{
    GraphicsStarted()
    {
        InitializeGdi();
        InitializeGraphics();
    }
    ~GraphicsStarted()
    {
        FinalizeGraphics();
        FinalizeGdi();
    }
};

void LoadLayoutPaint(benchmark::State& state, const std::string& page, int width)
{
    GraphicsStarted started;
    TBitmap screen;
    screen.SetSize(width, kScreenHeight);
    for (auto _ : state)
        web_bench::LoadLayoutPaintPage(page, screen);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(page.size()));
}

void BM_WebCardPage(benchmark::State& state)
{
    LoadLayoutPaint(state, SampleCardPage(), kCardWidth);
}
BENCHMARK(BM_WebCardPage)->Name("BM_WebLoadLayoutPaint/card")->Unit(benchmark::kMillisecond);

void BM_WebInformationPage(benchmark::State& state)
{
    LoadLayoutPaint(state, InformationPage(200 * 1024), kScreenWidth);
}
BENCHMARK(BM_WebInformationPage)->Name("BM_WebLoadLayoutPaint/info_200k")->Unit(benchmark::kMillisecond);

// One screen of the laid-out large page painted at successive scroll positions, as scrolling
// through it repaints the whole view; a scroll by a line repaints only its strip, a fraction of this.
void BM_WebRepaintScreen(benchmark::State& state)
{
    GraphicsStarted started;
    const std::string page = InformationPage(200 * 1024);
    HtmlView view;
    view.Load(DecodePageBytes(page), "about:blank");
    view.Layout(kScreenWidth, kScreenHeight);
    TBitmap screen;
    screen.SetSize(kScreenWidth, kScreenHeight);
    int y = 0;
    for (auto _ : state) {
        view.Paint(screen.GetCanvas()->GetHandle(), TPoint{0, y}, TRect{0, 0, kScreenWidth, kScreenHeight});
        y = (y + 97) % std::max(1, view.GetPageHeight() - kScreenHeight);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WebRepaintScreen)->Name("BM_WebRepaintScreen/info_200k")->Unit(benchmark::kMillisecond);

std::string Repeat(std::string_view piece, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

// Hostile pages: loaded, and refused when over the limits.
void LoadHostile(benchmark::State& state, const std::string& page)
{
    GraphicsStarted started;
    for (auto _ : state) {
        HtmlView view;
        try {
            view.Load(page, "about:blank");
        } catch (const EWebBrowserError&) {
        }
        benchmark::DoNotOptimize(view.HasPage());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(page.size()));
}

// 20,000 unclosed blocks, refused for their depth.
void BM_WebUnclosedBlocks(benchmark::State& state)
{
    LoadHostile(state, Repeat("<div>", 20'000));
}
BENCHMARK(BM_WebUnclosedBlocks)->Name("BM_WebLoadHostile/unclosed_div_20k")->Unit(benchmark::kMillisecond);

// 2,000,000 stray end tags, each a parse error.
void BM_WebStrayEndTags(benchmark::State& state)
{
    LoadHostile(state, Repeat("</a>", 2'000'000));
}
BENCHMARK(BM_WebStrayEndTags)->Name("BM_WebLoadHostile/stray_end_2m")->Unit(benchmark::kMillisecond);

// Tables nested depth deep, each cell spanning a thousand columns: layout passes over a table's
// cells three times and lays out every table inside again on each pass, so the time grows about
// threefold a level. Eight levels is near the most a page may cost.
void BM_WebNestedSpanningTables(benchmark::State& state)
{
    std::string page;
    for (int level = 0; level < state.range(0); ++level)
        page += "<table><tr><td colspan=1000>";
    LoadLayoutPaint(state, page + "x", kScreenWidth);
}
BENCHMARK(BM_WebNestedSpanningTables)
    ->Name("BM_WebLoadLayoutPaint/nested_span_tables")
    ->DenseRange(4, 8, 2)
    ->Unit(benchmark::kMillisecond);

// Fourteen such tables would keep layout busy for minutes: refused once styled, before layout.
void BM_WebNestedTablesRefused(benchmark::State& state)
{
    LoadHostile(state, Repeat("<table><tr><td colspan=1000>", 14));
}
BENCHMARK(BM_WebNestedTablesRefused)
    ->Name("BM_WebLoadHostile/nested_span_tables_14")
    ->Unit(benchmark::kMillisecond);

// A megabyte of two-letter words: layout makes an element of every word and blank, 680,000.
void BM_WebWordsRefused(benchmark::State& state)
{
    LoadHostile(state, "<p>" + Repeat("ab ", 350'000));
}
BENCHMARK(BM_WebWordsRefused)->Name("BM_WebLoadHostile/words_1mb")->Unit(benchmark::kMillisecond);

// A grid a style sheet makes of ordinary elements: a thousand rows of one cell and a row of a
// thousand, a million grid cells, refused before the layout engine builds any of them.
void BM_WebStyledGridRefused(benchmark::State& state)
{
    LoadHostile(state,
                "<style>.t { display: table } .r { display: table-row } .c { display: table-cell }</style>"
                "<div class=t>" +
                    Repeat("<div class=r><span class=c>x</span></div>", 1000) + "<div class=r>" +
                    Repeat("<span class=c>x</span>", 1000));
}
BENCHMARK(BM_WebStyledGridRefused)
    ->Name("BM_WebLoadHostile/styled_grid_1000x1000")
    ->Unit(benchmark::kMillisecond);

// Three thousand rows of one cell spanning a thousand rows down: each row is widened by the spans
// from above, three million grid cells, refused before they are built.
void BM_WebRowSpansRefused(benchmark::State& state)
{
    LoadHostile(state, "<table>" + Repeat("<tr><td rowspan=1000>x", 3000));
}
BENCHMARK(BM_WebRowSpansRefused)->Name("BM_WebLoadHostile/rowspan_rows_3000")->Unit(benchmark::kMillisecond);

// A table of one column and many rows, within the limits: building its grid looks back over every
// row above each cell.
void BM_WebTallTable(benchmark::State& state)
{
    LoadLayoutPaint(state, "<table>" + Repeat("<tr><td>x", int(state.range(0))), kScreenWidth);
}
BENCHMARK(BM_WebTallTable)
    ->Name("BM_WebLoadLayoutPaint/tall_table")
    ->Arg(12'000)
    ->Unit(benchmark::kMillisecond);

// Short paragraphs, up to the most elements a page may hold (a paragraph and its word make two):
// what a page costs without any table.
void BM_WebParagraphs(benchmark::State& state)
{
    LoadLayoutPaint(state, Repeat("<p>x</p>", int(state.range(0))), kScreenWidth);
}
BENCHMARK(BM_WebParagraphs)
    ->Name("BM_WebLoadLayoutPaint/paragraphs")
    ->Arg(25'000)
    ->Arg(50'000)
    ->Arg(99'000)
    ->Unit(benchmark::kMillisecond);

// The whole large page selected, one screen repainted: only the runs on that screen are inverted.
void BM_WebRepaintSelectedScreen(benchmark::State& state)
{
    GraphicsStarted started;
    const std::string page = InformationPage(200 * 1024);
    HtmlView view;
    view.Load(DecodePageBytes(page), "about:blank");
    view.Layout(kScreenWidth, kScreenHeight);
    view.SelectAll();
    TBitmap screen;
    screen.SetSize(kScreenWidth, kScreenHeight);
    for (auto _ : state)
        view.Paint(screen.GetCanvas()->GetHandle(), TPoint{0, 0}, TRect{0, 0, kScreenWidth, kScreenHeight});
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WebRepaintSelectedScreen)
    ->Name("BM_WebRepaintScreen/info_200k_selected")
    ->Unit(benchmark::kMillisecond);
} // namespace
