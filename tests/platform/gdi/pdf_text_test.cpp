#include "platform/gdi/pdf_device.h"

#include "tests/platform/gdi/pdf_test_support.h"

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

// The words pdftotext finds on the first page, with their boxes.
std::vector<FoundWord> WordsOf(const std::string& path)
{
    const std::string html = RunTool("pdftotext -bbox -f 1 -l 1 '" + path + "' -");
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
