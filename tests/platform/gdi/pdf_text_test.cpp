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
// How far a glyph may stray from where the DC measured it: half a device pixel, which nothing
// on the page shows.
constexpr double kTolerancePixels = 0.5;

struct FoundWord
{
    std::string Text;
    double Left = 0; // points from the page's left edge
    double Top = 0;
};

// The words pdftotext finds on the first page, with their boxes.
std::vector<FoundWord> WordsOf(const std::string& path)
{
    const std::string html = RunTool("pdftotext -bbox -f 1 -l 1 '" + path + "' -");
    const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="[0-9.]+">([^<]*)</word>)re");
    std::vector<FoundWord> words;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back({(*it)[3], std::stod((*it)[1]), std::stod((*it)[2])});
    return words;
}

struct PlacedLine
{
    int X = 0, Y = 0;
    AnsiString Text;
    int BreakExtra = 0;             // spread over the blanks by SetTextJustification
    std::vector<double> WordStarts; // device pixels, as the DC measured them
};

} // namespace

// The PDF lets the face's own advances place most glyphs, yet every word of a plain and of a
// justified line starts where the DC measured it (where a raster DC draws it) within the
// tolerance and the thousandth of an em the PDF's positions are written in.
TEST_F(PdfText, WordsStartWhereTheDCMeasuredThemOnPlainAndJustifiedLines)
{
    if (!HasTool("pdftotext"))
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const std::string path = PathOf("placed.pdf");
    HDC dc = CreatePdfDC(path, kDpi);
    LOGFONT logFont;
    logFont.lfHeight = -kEm;
    std::strcpy(logFont.lfFaceName, "Arial");
    HFONT font = CreateFontIndirect(&logFont);
    SelectObject(dc, font);
    std::vector<PlacedLine> lines = {
        {300, 400, "Organisation 1047, Nevsky prospekt 161, tel. (812) 555-2046", 0, {}},
        {300, 700, "Организация «Северная звезда», Литейный проспект 34"_cp, 0, {}},
        {300, 1000, "Justified words spread to fill the whole width of the box", 517, {}},
    };
    DOCINFO info;
    ASSERT_GT(StartDoc(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    for (PlacedLine& line : lines) {
        const int blanks = static_cast<int>(std::count(line.Text.begin(), line.Text.end(), ' '));
        SetTextJustification(dc, line.BreakExtra, line.BreakExtra ? blanks : 0);
        for (std::size_t i = 0; i < line.Text.size(); ++i) {
            if (i > 0 && line.Text[i - 1] != ' ')
                continue;
            TSize prefix{};
            ASSERT_TRUE(GetTextExtentPoint32(dc, line.Text.data(), static_cast<int>(i), &prefix));
            line.WordStarts.push_back(line.X + prefix.cx);
        }
        ASSERT_TRUE(TextOut(dc, line.X, line.Y, line.Text.data(), static_cast<int>(line.Text.size())));
        SetTextJustification(dc, 0, 0);
    }
    // The justified line's blanks took all the extra: its last word starts that much further on.
    const PlacedLine& justified = lines.back();
    const int lastWord = static_cast<int>(justified.Text.rfind(' ')) + 1;
    TSize natural{};
    ASSERT_TRUE(GetTextExtentPoint32(dc, justified.Text.data(), lastWord, &natural));
    EXPECT_EQ(justified.WordStarts.back(), justified.X + natural.cx + justified.BreakExtra);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeletePdfDC(dc);
    DeleteObject(font);

    const double pointsPerPixel = 72.0 / kDpi;
    const double tolerance = (kTolerancePixels + 0.0025 * kEm) * pointsPerPixel;
    const std::vector<FoundWord> words = WordsOf(path);
    std::size_t at = 0;
    for (const PlacedLine& line : lines) {
        for (double start : line.WordStarts) {
            ASSERT_LT(at, words.size()) << "pdftotext found fewer words than were drawn";
            EXPECT_NEAR(words[at].Left, start * pointsPerPixel, tolerance) << words[at].Text;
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
    HDC dc = CreatePdfDC(path, kDpi);
    LOGFONT logFont;
    logFont.lfHeight = -kEm;
    logFont.lfEscapement = 900;
    logFont.lfOrientation = 900;
    std::strcpy(logFont.lfFaceName, "Arial");
    HFONT font = CreateFontIndirect(&logFont);
    SelectObject(dc, font);
    const AnsiString text = "Turned words go up";
    const int x = 500, y = 2000;
    std::vector<double> wordStarts;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i == 0 || text[i - 1] == ' ') {
            TSize prefix{};
            GetTextExtentPoint32(dc, text.data(), static_cast<int>(i), &prefix);
            wordStarts.push_back(y - prefix.cx);
        }
    DOCINFO info;
    ASSERT_GT(StartDoc(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_TRUE(TextOut(dc, x, y, text.data(), static_cast<int>(text.size())));
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeletePdfDC(dc);
    DeleteObject(font);

    const double pointsPerPixel = 72.0 / kDpi;
    const double tolerance = (kTolerancePixels + 0.0025 * kEm) * pointsPerPixel;
    const std::string html = RunTool("pdftotext -bbox '" + path + "' -");
    const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="[0-9.]+" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::vector<std::pair<double, double>> found; // the left and the bottom of each word
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
        found.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    ASSERT_EQ(found.size(), wordStarts.size()) << html;
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_NEAR(found[i].second, wordStarts[i] * pointsPerPixel, tolerance) << i;
        // The cell's top, to the left of a baseline going up, lies at the reference point.
        EXPECT_NEAR(found[i].first, x * pointsPerPixel, kEm * pointsPerPixel / 4) << i;
    }
}
