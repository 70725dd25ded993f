#include "platform/gdi/pdf_device.h"

#include "tests/platform/gdi/pdf_test_support.h"

#include "platform/gdi/device_caps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/text_measure.h"
#include "platform/gdi/text_out.h"
#include "platform/rtl/ansi_string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

namespace {

using PdfText = PdfTestFolder;

constexpr int kDpi = 600;
constexpr int kEm = 87; // 10.44 points
constexpr double kPointsPerPixel = 72.0 / kDpi;
// How far a glyph may stray from where the DC measured it: half a device pixel, which nothing
// on the page shows, and the thousandths of an em the PDF writes its moves in (Cairo leaves out
// moves under three of them).
constexpr double kTolerancePoints = (0.5 + 0.0025 * kEm) * kPointsPerPixel;

// Arial at the test's size, turned by tenths of a degree.
HFONT TurnedArialFont(int escapement = 0)
{
    LOGFONT logFont;
    logFont.lfHeight = -kEm;
    logFont.lfEscapement = escapement;
    logFont.lfOrientation = escapement;
    std::strcpy(logFont.lfFaceName, "Arial");
    return CreateFontIndirect(&logFont);
}

// How far along the baseline each word of the text starts, as the DC measures it now.
std::vector<int> WordStarts(HDC dc, const AnsiString& text)
{
    std::vector<int> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && text[i - 1] != ' ')
            continue;
        TSize prefix{};
        GetTextExtentPoint32(dc, text.data(), static_cast<int>(i), &prefix);
        starts.push_back(prefix.cx);
    }
    return starts;
}

// Prints one page drawn by draw(dc) with the font selected.
template <typename F> void PrintPage(const std::string& path, HFONT font, F draw)
{
    HDC dc = CreatePdfDC(path, kDpi);
    SelectObject(dc, font);
    RunPdfPage(dc, draw);
    DeletePdfDC(dc);
    DeleteObject(font);
}

struct FoundWord
{
    std::string Text;
    double Left = 0; // points from the page's edges
    double Bottom = 0;
};

// The words pdftotext finds on a page, with their boxes.
std::vector<FoundWord> WordsOf(const std::string& path, int page = 1)
{
    const std::string number = std::to_string(page);
    const std::string html = RunTool("pdftotext -bbox -f " + number + " -l " + number + " '" + path + "' -");
    const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="[0-9.]+" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::vector<FoundWord> words;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back({(*it)[3], std::stod((*it)[1]), std::stod((*it)[2])});
    return words;
}

struct PlacedLine
{
    int X = 0, Y = 0;
    AnsiString Text;
    int BreakExtra = 0;          // spread over the blanks by SetTextJustification
    std::vector<int> WordStarts; // device pixels from X, as the DC measured them
};

} // namespace

// The PDF lets the face's own advances place most glyphs, yet every word of a plain and of a
// justified line starts where the DC measured it (where a raster DC draws it) within the
// tolerance.
TEST_F(PdfText, WordsStartWhereTheDCMeasuredThemOnPlainAndJustifiedLines)
{
    if (!HasTool("pdftotext"))
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const std::string path = PathOf("placed.pdf");
    const AnsiString cyrillic = "Организация «Северная звезда», Литейный проспект 34"_cp;
    std::vector<PlacedLine> lines = {
        {300, 400, "Organisation 1047, Nevsky prospekt 161, tel. (812) 555-2046", 0, {}},
        {300, 700, cyrillic, 0, {}},
        {300, 1000, "Justified words spread to fill the whole width of the box", 517, {}},
    };
    PrintPage(path, TurnedArialFont(), [&](HDC dc) {
        for (PlacedLine& line : lines) {
            const int blanks = static_cast<int>(std::count(line.Text.begin(), line.Text.end(), ' '));
            SetTextJustification(dc, line.BreakExtra, line.BreakExtra ? blanks : 0);
            line.WordStarts = WordStarts(dc, line.Text);
            ASSERT_TRUE(TextOut(dc, line.X, line.Y, line.Text.data(), static_cast<int>(line.Text.size())));
            SetTextJustification(dc, 0, 0);
        }
        // The justified line's blanks took all the extra: its last word starts that much further on.
        const PlacedLine& justified = lines.back();
        EXPECT_EQ(justified.WordStarts.back(), WordStarts(dc, justified.Text).back() + justified.BreakExtra);
    });

    const std::vector<FoundWord> words = WordsOf(path);
    std::size_t at = 0;
    for (const PlacedLine& line : lines) {
        for (int start : line.WordStarts) {
            ASSERT_LT(at, words.size()) << "pdftotext found fewer words than were drawn";
            EXPECT_NEAR(words[at].Left, (line.X + start) * kPointsPerPixel, kTolerancePoints)
                << words[at].Text;
            ++at;
        }
    }
    EXPECT_EQ(at, words.size());
}

// Turned text runs up the page along its baseline, its words one above the other where the DC
// measured them.
TEST_F(PdfText, TurnedTextRunsAlongItsBaseline)
{
    if (!HasTool("pdftotext"))
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const std::string path = PathOf("turned.pdf");
    const AnsiString text = "Turned words go up";
    const int x = 500, y = 2000;
    std::vector<int> starts;
    PrintPage(path, TurnedArialFont(900), [&](HDC dc) {
        starts = WordStarts(dc, text);
        ASSERT_TRUE(TextOut(dc, x, y, text.data(), static_cast<int>(text.size())));
    });

    const std::vector<FoundWord> words = WordsOf(path);
    ASSERT_EQ(words.size(), starts.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_NEAR(words[i].Bottom, (y - starts[i]) * kPointsPerPixel, kTolerancePoints) << words[i].Text;
        // The cell's top, to the left of a baseline going up, lies at the reference point.
        EXPECT_NEAR(words[i].Left, x * kPointsPerPixel, kEm * kPointsPerPixel / 4) << words[i].Text;
    }
}

namespace {

// The plain page of the test below: lines without decorations, one of them clipped short.
void DrawPlainLines(HDC dc)
{
    SetBkMode(dc, TRANSPARENT);
    const AnsiString lines[] = {"Plain words", "Second line, a little longer", "Клиппированная строка"_cp};
    int y = 200;
    for (const AnsiString& line : lines) {
        ExtTextOut(dc, 150, y, 0, nullptr, line.data(), static_cast<UINT>(line.size()), nullptr);
        y += 200;
    }
    const TRect clip{150, y - 100, 900, y + 20};
    const AnsiString cut = "A line cut at its box's right edge";
    ExtTextOut(dc, 150, y, ETO_CLIPPED, &clip, cut.data(), static_cast<UINT>(cut.size()), nullptr);
}

// A page of more, longer lines in an underlined, struck-out face, on opaque boxes and backgrounds.
void DrawDecoratedLines(HDC dc)
{
    LOGFONT logFont;
    logFont.lfHeight = -kEm;
    logFont.lfUnderline = 1;
    logFont.lfStrikeOut = 1;
    std::strcpy(logFont.lfFaceName, "Arial");
    HFONT decorated = CreateFontIndirect(&logFont);
    HGDIOBJ previous = SelectObject(dc, decorated);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, 0x00E0E0);
    const AnsiString text = "Decorated words of a much longer line, (812) 555-2046, №";
    for (int y = 120; y < 1500; y += 110) {
        const TRect box{100, y - 90, 2300, y + 10};
        ExtTextOut(dc, 100, y, ETO_OPAQUE | ETO_CLIPPED, &box, text.data(), static_cast<UINT>(text.size()), nullptr);
    }
    SelectObject(dc, previous);
    DeleteObject(decorated);
}

struct PrintedJob
{
    std::vector<std::vector<std::uint32_t>> Twins; // each page's raster twin
};

// One job of the given pages, each drawn by its function on a small sheet, with the raster twin.
PrintedJob PrintJob(const std::string& path, std::initializer_list<void (*)(HDC)> pages)
{
    PrintedJob job;
    HDC dc = CreatePdfDC(path, kDpi);
    EXPECT_TRUE(SetPdfPageSizePixels(dc, 2400, 1600));
    SetPdfRasterSink(dc, [&](int, const PixelView& view) {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < view.Height; ++y)
            pixels.insert(pixels.end(), view.Row(y), view.Row(y) + view.Width);
        job.Twins.push_back(std::move(pixels));
    });
    HFONT font = TurnedArialFont();
    SelectObject(dc, font);
    DOCINFO info;
    EXPECT_GT(StartDoc(dc, &info), 0);
    for (void (*draw)(HDC) : pages) {
        EXPECT_GT(StartPage(dc), 0);
        draw(dc);
        EXPECT_GT(EndPage(dc), 0);
    }
    EXPECT_GT(EndDoc(dc), 0);
    DeletePdfDC(dc);
    DeleteObject(font);
    return job;
}

// The drawing operators of each page: the inflated streams that show text.
std::vector<std::string> PageOperators(const std::string& path)
{
    std::vector<std::string> pages;
    for (std::string& stream : InflatedStreamList(path))
        if (stream.find(" Tf") != std::string::npos)
            pages.push_back(std::move(stream));
    return pages;
}

// The operators with each string shown as "()": literal strings (with their escapes) and hex
// strings, not dictionaries.
std::string WithoutStrings(const std::string& operators)
{
    std::string kept;
    for (std::size_t i = 0; i < operators.size(); ++i) {
        const char c = operators[i];
        if (c == '(') {
            int depth = 1;
            while (depth > 0 && ++i < operators.size()) {
                if (operators[i] == '\\')
                    ++i;
                else if (operators[i] == '(')
                    ++depth;
                else if (operators[i] == ')')
                    --depth;
            }
            kept += "()";
        } else if (c == '<' && i + 1 < operators.size() && operators[i + 1] != '<' && (i == 0 || operators[i - 1] != '<')) {
            i = std::min(operators.find('>', i), operators.size() - 1);
            kept += "()";
        } else {
            kept += c;
        }
    }
    return kept;
}

} // namespace

// A page's lines are made in the storage of the lines of the page before: a plain page after a
// page of more, longer, decorated and opaque lines prints exactly as it does on its own (the
// same words at the same places, the same operators, the same raster twin).
TEST_F(PdfText, APageAfterALongerDecoratedPagePrintsAsItDoesAlone)
{
    if (!HasTool("pdftotext"))
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const std::string after = PathOf("after.pdf"), alone = PathOf("alone.pdf");
    const PrintedJob both = PrintJob(after, {DrawDecoratedLines, DrawPlainLines});
    const PrintedJob single = PrintJob(alone, {DrawPlainLines});
    ASSERT_EQ(both.Twins.size(), 2u);
    ASSERT_EQ(single.Twins.size(), 1u);
    EXPECT_TRUE(both.Twins[1] == single.Twins[0]) << "the raster twins differ";

    const std::vector<FoundWord> words = WordsOf(after, 2), expected = WordsOf(alone, 1);
    ASSERT_EQ(words.size(), expected.size());
    EXPECT_GE(words.size(), 9u);
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].Text, expected[i].Text);
        EXPECT_EQ(words[i].Left, expected[i].Left) << words[i].Text;
        EXPECT_EQ(words[i].Bottom, expected[i].Bottom) << words[i].Text;
    }
    // The operators and their numbers alike; the glyph codes in the strings depend on the glyphs
    // the file used first.
    const std::vector<std::string> afterPages = PageOperators(after), alonePages = PageOperators(alone);
    ASSERT_EQ(afterPages.size(), 2u);
    ASSERT_EQ(alonePages.size(), 1u);
    EXPECT_EQ(WithoutStrings(afterPages[1]), WithoutStrings(alonePages[0]));
    std::map<std::string, int> afterCounts = WordCounts(afterPages[1]);
    EXPECT_EQ(afterCounts["W"], 1) << "the clipped line's clip";
    EXPECT_EQ(afterCounts["f"], 0) << "no opaque box nor band of the page before";
}
