#include "platform/forms/bitmap.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/gdi/png_dump.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/file_names.h"
#include "platform/web/html_structure.h"
#include "platform/web/html_text.h"
#include "platform/web/html_view.h"
#include "platform/web/web_strings.h"

#include "tests/platform/web/sample_card_page.h"
#include "tests/support/test_data.h"

#include <gtest/gtest.h>
#include <gumbo.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {
class HtmlViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeGdi();
        InitializeGraphics();
    }
    void TearDown() override
    {
        FinalizeGraphics();
        FinalizeGdi();
    }

    // Lays the page out at the bitmap's width and paints it there.
    void Render(HtmlView& view, TBitmap& bitmap)
    {
        view.Layout(bitmap.GetWidth(), bitmap.GetHeight());
        view.Paint(bitmap.GetCanvas()->GetHandle(), TPoint{},
                   TRect{0, 0, bitmap.GetWidth(), bitmap.GetHeight()});
    }
};

const std::string kColouredTable = R"(<html><head><style>
    body { margin: 0; }
    td { padding: 0; height: 10px; }
    .red { background-color: #FF0000; }
    .blue { background-color: #0000FF; }
    .green { background-color: #00FF00; }
    </style></head><body>
    <table width="100" cellpadding="0" cellspacing="0" border="0">
    <tr><td class="red" width="30%"></td><td class="blue"></td></tr>
    <tr><td colspan="2" class="green"></td></tr>
    </table></body></html>)";
} // namespace

TEST_F(HtmlViewTest, ClassesColourTheCellsOfATableLaidOutByWidthAndColspan)
{
    HtmlView view;
    view.Load(kColouredTable, "about:blank");
    TBitmap bitmap;
    bitmap.SetSize(100, 30);
    Render(view, bitmap);
    TCanvas* canvas = bitmap.GetCanvas();
    struct Case
    {
        int X, Y;
        TColor Expected;
    };
    const Case cases[] = {
        {2, 5, clRed},   {27, 5, clRed},   {33, 5, clBlue},  {97, 5, clBlue},
        {2, 15, clLime}, {50, 15, clLime}, {97, 15, clLime}, {50, 25, clWhite},
    };
    for (const Case& c : cases)
        EXPECT_EQ(canvas->GetPixels(c.X, c.Y), c.Expected) << c.X << "," << c.Y;
}

TEST_F(HtmlViewTest, AWindows1251PageReadsAsItsCyrillicText)
{
    const AnsiString page = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                            "charset=windows-1251\"><title>Карточка организации</title></head>"
                            "<body><p>Аптека&nbsp;№1</p><p>ул. Ленина, 5</p></body></html>"_cp;
    HtmlView view;
    view.Load(DecodePageBytes(page), "about:blank");
    view.Layout(400, 300);
    EXPECT_EQ(view.GetTitle(), "Карточка организации"_cp);
    EXPECT_EQ(view.GetText(), "Аптека\u00A0№1\r\nул. Ленина, 5"_cp);
}

// Copied text keeps a table's cells apart with tabs and its rows on lines of their own, with no
// empty line for the white space between the rows.
TEST_F(HtmlViewTest, TheTextOfATableKeepsItsCellsAndRowsApart)
{
    HtmlView view;
    view.Load(Cp1251ToUtf8("<body><p><b>Автовокзал</b> № 78</p>\r\n<table width=\"100%\">\r\n"
                           "<tr><td width=20%>телефон</td><td>(812) 669-30-06</td><td>администратор</td></tr>\r\n"
                           "<tr><td width=20%>факс</td><td>(812) 594-66-89</td><td></td></tr>\r\n"
                           "<tr><td colspan=3>вход со двора</td></tr>\r\n</table></body>"_cp),
              "about:blank");
    view.Layout(400, 300);
    EXPECT_EQ(view.GetText(), "Автовокзал № 78\r\nтелефон\t(812) 669-30-06\tадминистратор\r\n"
                              "факс\t(812) 594-66-89\r\nвход со двора"_cp);
}

TEST_F(HtmlViewTest, SelectionTakesWholeWordsInReadingOrder)
{
    HtmlView view;
    view.Load(Cp1251ToUtf8("<body style=\"margin:0\"><p style=\"margin:0\">один два</p>"
                           "<p style=\"margin:0\">три четыре</p></body>"_cp),
              "about:blank");
    view.Layout(400, 300);
    EXPECT_FALSE(view.HasSelection());
    view.SelectAll();
    EXPECT_EQ(view.GetSelectedText(), "один два\r\nтри четыре"_cp);
    // From the top left corner to the far right of the first line.
    view.SelectBetween(TPoint{0, 0}, TPoint{1000, 2});
    EXPECT_EQ(view.GetSelectedText(), "один два"_cp);
    // Dragged backwards, from the end of the page to the start of the second line.
    view.SelectBetween(TPoint{1000, 1000}, TPoint{0, view.GetPageHeight() - 2});
    EXPECT_EQ(view.GetSelectedText(), "три четыре"_cp);
    view.ClearSelection();
    EXPECT_EQ(view.GetSelectedText(), "");
}

TEST_F(HtmlViewTest, PagesOverTheLimitsFailWithAMessageAndLeaveNoPage)
{
    HtmlLimits small;
    small.MaxDocumentBytes = 1000;
    small.MaxNodes = 50;
    small.MaxNestingDepth = 20;
    std::string deep, many, words, blanks, ideographs, large;
    for (int i = 0; i < 30; ++i)
        deep += "<div>";
    for (int i = 0; i < 60; ++i)
        many += "<b>x</b>";
    // Layout makes an element of every word, every blank character and every ideograph.
    for (int i = 0; i < 30; ++i)
        words += "ab ";
    blanks = "<b>x</b>" + std::string(60, '\n') + "<b>y</b>";
    for (int i = 0; i < 60; ++i)
        ideographs += "\u4E00";
    large.assign(1001, 'x');
    struct Case
    {
        std::string Page;
        std::string_view Message;
    };
    const Case cases[] = {
        {deep, SHtmlTooDeep},           {many, SHtmlTooManyElements},       {words, SHtmlTooManyElements},
        {blanks, SHtmlTooManyElements}, {ideographs, SHtmlTooManyElements}, {large, SHtmlTooLarge}};
    for (const Case& c : cases) {
        HtmlView view(small);
        view.Load("<p>before</p>", "about:blank");
        try {
            view.Load(c.Page, "about:blank");
            ADD_FAILURE() << "no error for " << Cp1251ToUtf8(c.Message);
        } catch (const EWebBrowserError& error) {
            EXPECT_EQ(error.Message(), c.Message);
        }
        EXPECT_FALSE(view.HasPage());
    }
}

// The parser's time grows with the square of the open elements: such pages are refused before it
// runs, in a moment rather than in seconds.
TEST_F(HtmlViewTest, ThousandsOfUnclosedElementsAreRefusedBeforeParsing)
{
    struct Case
    {
        const char* Head;
        const char* Tag;
        int Count;
    };
    const Case cases[] = {
        {"", "<div>", 20'000},     {"", "<b>", 200'000},   {"", "<dl><dd>", 20'000},
        {"", "<ul><li>", 20'000}, {"<noscript>", "<div>", 60'000},
    };
    for (const Case& c : cases) {
        std::string page = c.Head;
        for (int i = 0; i < c.Count; ++i)
            page += c.Tag;
        HtmlView view;
        const std::size_t runs = ParsedHtml::ParserRuns();
        try {
            view.Load(page, "about:blank");
            ADD_FAILURE() << "no error for " << c.Head << c.Tag;
        } catch (const EWebBrowserError& error) {
            EXPECT_EQ(error.Message(), SHtmlTooDeep);
        }
        EXPECT_EQ(ParsedHtml::ParserRuns(), runs) << c.Head << c.Tag << ": refused before the parser ran";
        EXPECT_FALSE(view.HasPage());
    }
}

TEST_F(HtmlViewTest, PicturesDrawThroughTheRegistryAndOversizedOnesAreLeftOut)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "html_view_pictures";
    std::filesystem::create_directories(folder);
    const AnsiString root = SystemPath(folder.string());
    TBitmap picture;
    picture.SetSize(10, 10);
    picture.GetCanvas()->GetBrush()->SetColor(clRed);
    picture.GetCanvas()->FillRect(TRect{0, 0, 10, 10});
    picture.SaveToFile(root + "/small.bmp");
    picture.SetSize(40, 10);
    picture.GetCanvas()->FillRect(TRect{0, 0, 40, 10});
    // No extension: the signature says what it is.
    picture.SaveToFile(root + "/large");

    HtmlLimits limits;
    limits.MaxImageSide = 32;
    HtmlView view(limits);
    view.Load("<style>body { margin: 0 } img { vertical-align: top }</style>"
              "<body><img src=\"large\"><img src=\"small.bmp\"><img src=\"missing.png\"></body>",
              AddressOfLocalPath(root + "/page.html"));
    TBitmap bitmap;
    bitmap.SetSize(60, 12);
    Render(view, bitmap);
    // The refused picture takes no room: the small one starts at the left edge.
    EXPECT_EQ(bitmap.GetCanvas()->GetPixels(1, 1), clRed);
    EXPECT_EQ(bitmap.GetCanvas()->GetPixels(9, 9), clRed);
    EXPECT_EQ(bitmap.GetCanvas()->GetPixels(30, 5), clWhite);
    std::filesystem::remove_all(folder);
}

// Pages that once crashed or hung the layout engine: each must load, lay out and paint, or be
// refused with a message before layout.
TEST_F(HtmlViewTest, KeptCrashersLoadLayOutAndPaintOrAreRefused)
{
    const std::filesystem::path folder(OwnTestDataPath("html/crashers"));
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        HtmlView view;
        try {
            view.Load(page, "about:blank");
        } catch (const EWebBrowserError& error) {
            EXPECT_FALSE(error.Message().empty()) << entry.path();
            EXPECT_FALSE(view.HasPage()) << entry.path();
            ++count;
            continue;
        }
        TBitmap bitmap;
        bitmap.SetSize(200, 100);
        Render(view, bitmap);
        EXPECT_TRUE(view.HasPage()) << entry.path();
        ++count;
    }
    EXPECT_GE(count, 4);
}

// Layout passes over a table's cells multiply with every table around them, and layout keeps a
// cell for every row and spanned column: pages whose tables, made by tags or by a style sheet,
// would keep layout busy are refused before layout; pages with a few nested tables and spans
// are laid out.
TEST_F(HtmlViewTest, TablesThatWouldKeepLayoutBusyAreRefused)
{
    const auto repeat = [](std::string_view piece, int count) {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += piece;
        return out;
    };
    const std::string styledCells = "<style>div { display: table-cell }</style>" + repeat("<div>", 20) + "x";
    // A grid made by a style sheet: rows of one cell, then a last row of lastRowCells cells.
    const auto styledGrid = [&](int rows, int lastRowCells) {
        return "<style>.t { display: table } .r { display: table-row } .c { display: table-cell }</style>"
               "<div class=t>" +
               repeat("<div class=r><span class=c>x</span></div>", rows) + "<div class=r>" +
               repeat("<span class=c>x</span>", lastRowCells) + "</div></div>";
    };
    struct Case
    {
        const char* Name;
        std::string Page;
        bool Refused;
    };
    const Case cases[] = {
        {"tables 20 deep", repeat("<table><tr><td>", 20) + "x", true},
        {"spanning tables 10 deep", repeat("<table><tr><td colspan=1000>", 10) + "x", true},
        {"styled cells 20 deep", styledCells, true},
        {"a wide row over a thousand rows", "<table>" + repeat("<tr><td>x", 1000) + "<tr><td colspan=1000>",
         true},
        {"a row of two hundred wide cells", "<table><tr>" + repeat("<td colspan=1000>", 200), true},
        {"a styled wide row over a thousand styled rows", styledGrid(1000, 1000), true},
        {"cells spanning down widen the rows below them", "<table>" + repeat("<tr><td rowspan=1000>x", 400),
         true},
        {"a styled table of fifty rows", styledGrid(50, 8), false},
        {"tables 4 deep with spans",
         repeat("<table width=100%><tr><td colspan=3>head</td></tr><tr><td>a</td><td colspan=2>", 4) + "text",
         false},
        {"card", SampleCardPage(), false},
    };
    for (const Case& c : cases) {
        HtmlView view;
        try {
            view.Load(DecodePageBytes(c.Page), "about:blank");
            EXPECT_FALSE(c.Refused) << c.Name;
            EXPECT_TRUE(view.HasPage()) << c.Name;
        } catch (const EWebBrowserError& error) {
            EXPECT_TRUE(c.Refused) << c.Name;
            EXPECT_EQ(error.Message(), SHtmlTablesTooComplex) << c.Name;
            EXPECT_FALSE(view.HasPage()) << c.Name;
        }
    }
}

// Placing each cell of a table, the layout engine looks back over every row above it: building a
// tall table's grid costs its rows squared, which the layout work counts.
TEST_F(HtmlViewTest, ATallTablesGridCostsItsRowsSquared)
{
    HtmlLimits limits;
    limits.MaxLayoutWork = 100'000;
    for (const auto& [rows, refused] : {std::pair{1000, false}, std::pair{4000, true}}) {
        std::string page = "<table>";
        for (int i = 0; i < rows; ++i)
            page += "<tr><td>";
        HtmlView view(limits);
        try {
            view.Load(page, "about:blank");
            EXPECT_FALSE(refused) << rows;
        } catch (const EWebBrowserError& error) {
            EXPECT_TRUE(refused) << rows;
            EXPECT_EQ(error.Message(), SHtmlTablesTooComplex) << rows;
        }
    }
}

TEST_F(HtmlViewTest, TheRootStaysABlockAndOnlyCellsSpanClampedBeforeLayout)
{
    const std::string page =
        "<html style=\"display:table-cell\"><body><table><tr>"
        "<td colspan=\"100000\" rowspan=5000>x</td><td colspan=3>y</td></tr></table>"
        "<div colspan=1000 style=\"display:table-cell\">z</div></body></html>";
    const ParsedHtml parsed(page, HtmlLimits());
    EXPECT_EQ(parsed.AttributeValues("style"), (std::vector<std::string>{"", "display:table-cell"}));
    // Only table cells span: a cell made by a style sheet spans one column.
    EXPECT_EQ(parsed.AttributeValues("colspan"), (std::vector<std::string>{"1000", "3", "1"}));
    EXPECT_EQ(parsed.AttributeValues("rowspan"), std::vector<std::string>{"1000"});
}

TEST_F(HtmlViewTest, StyleSheetsImportingThemselvesOrEachOtherAreReadOnce)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("html_imports_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
    };
    write("self.css", "@import url(self.css);\nbody { background-color: #00FF00; }\n");
    write("one.css", "@import url(\"two.css\");\np { margin: 0; }\n");
    write("two.css", "@import url(one.css);\np { color: #FF0000; }\n");
    HtmlView view;
    view.Load("<html><head><link rel=\"stylesheet\" href=\"self.css\"><style>@import url(one.css);</style>"
              "</head><body><p>text</p></body></html>",
              AddressOfLocalPath((folder / "page.html").string()));
    view.Layout(200, 100);
    EXPECT_EQ(view.GetBackground(), RGB(0, 255, 0));
    EXPECT_EQ(view.GetText(), "text");
    std::filesystem::remove_all(folder);
}

TEST_F(HtmlViewTest, TheLayoutEnginesParseKeepsNoErrors)
{
    // The parser copies its stack of open elements into every error it keeps: unclosed elements
    // would cost memory with the square of their number.
    std::string page;
    for (int i = 0; i < 300; ++i)
        page += "<div></span>";
    GumboOutput* output = gumbo_parse(page.c_str());
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->errors.length, 0u);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    // The page itself is refused for its depth, after one parse.
    HtmlView view;
    EXPECT_THROW(view.Load(page, "about:blank"), EWebBrowserError);
    // A checked page's tree goes to the engine's parse of the same text instead of a second parse.
    ParsedHtml parsed("<p>one</p>", HtmlLimits());
    GumboOutput* taken = nullptr;
    EXPECT_TRUE(parsed.HandOver([&](const char* text) { taken = gumbo_parse(text); }));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->root->v.element.tag, GUMBO_TAG_HTML);
    gumbo_destroy_output(&kGumboDefaultOptions, taken);
}

TEST_F(HtmlViewTest, OnlyTheSelectedRunsInThePaintedAreaAreInverted)
{
    std::string page = "<body style=\"margin:0\">";
    for (int i = 0; i < 200; ++i)
        page += "<p style=\"margin:0;height:20px\">line " + std::to_string(i) + "</p>";
    HtmlView view;
    view.Load(page + "</body>", "about:blank");
    view.Layout(300, 100);
    view.SelectAll();
    const TRect area{0, 0, 300, 100};
    const std::vector<TRect> boxes = view.SelectionBoxes(TPoint{0, 1000}, area);
    ASSERT_FALSE(boxes.empty());
    for (const TRect& box : boxes) {
        TRect seen;
        EXPECT_TRUE(IntersectRect(seen, box, area)) << box.Top;
    }
    // Five lines of 20 px show, each of two words and the blank between them.
    EXPECT_LE(boxes.size(), 6u * 3u);
    // The inverted pixels are those boxes'.
    TBitmap bitmap;
    bitmap.SetSize(300, 100);
    view.Paint(bitmap.GetCanvas()->GetHandle(), TPoint{0, 1000}, area);
    EXPECT_NE(bitmap.GetCanvas()->GetPixels(boxes.front().Left + 1, boxes.front().Top + 1), clWhite);
}

// The card's phone rows have a first column of 20% and its mail and web rows span the other two:
// every word of the card stands clear of every other at the widths the card pane takes.
TEST_F(HtmlViewTest, TheCardsColumnsKeepTheirTextApartBesideSpanningRows)
{
    // Mail and web addresses wider than the phone and comment columns together, as the card of a
    // "Ёлочный базар" has them.
    std::string page = Cp1251ToUtf8(SampleCardPage());
    for (std::size_t at; (at = page.find("zdorovie.example")) != std::string::npos;)
        page.replace(at, 16, "elochnyybazar25.ru");
    for (int width : {260, 328, 420, 700}) {
        HtmlView view;
        view.Load(page, "about:blank");
        view.Layout(width, 400);
        view.SelectAll();
        const std::vector<TRect> words =
            view.SelectionBoxes(TPoint{}, TRect{0, 0, view.GetPageWidth(), view.GetPageHeight()});
        ASSERT_GT(words.size(), 20u);
        int overlaps = 0;
        for (std::size_t i = 0; i < words.size(); ++i)
            for (std::size_t j = i + 1; j < words.size(); ++j) {
                TRect both;
                if (IntersectRect(both, words[i], words[j]) && both.Width() > 1 && both.Height() > 1)
                    ++overlaps;
            }
        EXPECT_EQ(overlaps, 0) << "at " << width << " pixels";
        if (width == 328) {
            TBitmap bitmap;
            bitmap.SetSize(width, 400);
            view.ClearSelection();
            Render(view, bitmap);
            SaveSurfaceAsPng(bitmap.GetCanvas()->GetHandle(), testing::TempDir() + "card_columns.png");
        }
    }
}
