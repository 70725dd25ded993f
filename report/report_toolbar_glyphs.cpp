/*
 * Paints the tool bar pictures into a bitmap one pixel at a time. LoadToolbarGlyph picks the
 * painter: letter maps go through PaletteColor, the two discs are computed from the distance to
 * the centre, and the page arrows from the row number. Each painter sets the bitmap's size and
 * then writes every pixel, so nothing the bitmap held before shows through. The pictures leave
 * their bottom-left pixel in kKeyColor, and an edited picture has to keep it so.
 */
#include "report/report_toolbar_glyphs.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"

#include <array>
#include <cmath>
#include <span>
#include <string_view>

namespace
{
// The background every glyph keys out.
constexpr TColor kKeyColor = clOlive;

// One letter per colour, from a muted palette that reads well on the button face.
TColor PaletteColor(char letter)
{
    // The default case serves the '.' of the maps. A letter with no case of its own turns into
    // background in the same way, so a new colour needs its case here before a map uses it.
    switch (letter) {
    case 'k': return TColor(RGB(46, 52, 54));     // outline
    case 'g': return TColor(RGB(85, 87, 83));     // dark metal
    case 'G': return TColor(RGB(136, 138, 133));  // lines of text
    case 's': return TColor(RGB(186, 189, 182));  // aluminium
    case 'l': return TColor(RGB(222, 225, 218));  // light aluminium
    case 'w': return TColor(RGB(255, 255, 255));
    case 'Y': return TColor(RGB(196, 160, 0));    // folder, back
    case 'y': return TColor(RGB(252, 233, 79));   // folder, front
    case 'v': return TColor(RGB(254, 246, 170));  // folder, lit edge
    case 'b': return TColor(RGB(52, 101, 164));   // dark blue
    case 'B': return TColor(RGB(114, 159, 207));  // blue
    case 'c': return TColor(RGB(200, 220, 242));  // glass
    case 'h': return TColor(RGB(143, 89, 2));     // handle
    case 'n': return TColor(RGB(115, 210, 22));   // lamp
    default: return kKeyColor;
    }
}

// 16 rows of 16 letters each; '.' is the background.
constexpr std::array<std::string_view, 16> kZoom{
    "................", "...kkkkk........", "..kwccccck......", ".kwccbcccck.....",
    ".kcccbccccck....", ".kcbbbbbcck.....", ".kcccbcccck.....", ".kcccbcccck.....",
    "..kcccccck......", "...kkkkkhk......", "........khhk....", ".........khhk...",
    "..........khhk..", "...........khhk.", "............kkk.", "................"};

constexpr std::array<std::string_view, 16> kOpen{
    "................", "................", ".kkkkk..........", "kYYYYYk.........",
    "kYYYYYYkkkkkkk..", "kYYYYYYYYYYYYk..", "kYYkkkkkkkkkkkkk", "kYYkvvvvvvvvvvvk",
    "kYkyyyyyyyyyyyk.", "kYkyyyyyyyyyyyk.", "kkyyyyyyyyyyyk..", "kkyyyyyyyyyyyk..",
    "kyyyyyyyyyyyk...", "kkkkkkkkkkkkk...", "................", "................"};

constexpr std::array<std::string_view, 16> kSave{
    "................", ".kkkkkkkkkkkkkk.", ".kbkwwwwwwwwkbk.", ".kbkwwwwwwwwkbk.",
    ".kbkwGGGGGGwkbk.", ".kbkwwwwwwwwkbk.", ".kbkwGGGGGGwkbk.", ".kbkwwwwwwwwkbk.",
    ".kbbkkkkkkkkbbk.", ".kbbbbbbbbbbbbk.", ".kbbbssssssbbbk.", ".kbbbsskkssbbbk.",
    ".kbbbsskkssbbbk.", ".kbbbssssssbbbk.", ".kkkkkkkkkkkkkk.", "................"};

constexpr std::array<std::string_view, 16> kPrint{
    "................", "....kkkkkkkk....", "....kwwwwwwk....", "....kwGGGGwk....",
    "....kwwwwwwk....", "..kkkkkkkkkkkk..", ".kllllllllllllk.", ".klllllllllnnlk.",
    ".kssssssssssssk.", ".kggggggggggggk.", ".kgkkkkkkkkkkgk.", ".kgkwwwwwwwwkgk.",
    ".kkkwGGGGGGwkkk.", "...kwwwwwwwwk...", "...kkkkkkkkkk...", "................"};

constexpr std::array<std::string_view, 16> kPageSetup{
    "..kkkkkkkkk.....", "..kwwwwwwwkk....", "..kwwwwwwwkwk...", "..kwwwwwwwkkkk..",
    "..kwBBBBBBBBwk..", "..kwBwwwwwwBwk..", "..kwBwGGGGwBwk..", "..kwBwwwwwwBwk..",
    "..kwBwGGGwwBwk..", "..kwBwwwwwwBwk..", "..kwBwGGGGwBwk..", "..kwBwwwwwwBwk..",
    "..kwBBBBBBBBwk..", "..kwwwwwwwwwwk..", "..kkkkkkkkkkkk..", "................"};

constexpr std::array<std::string_view, 16> kFind{
    "kkkkkkkk........", "kwwwwwwkk.......", "kwGGGGwkwk......", "kwwwwwwkkkk.....",
    "kwGGGGGGGwk.....", "kwwwwkkkkwk.....", "kwGGkccccwk.....", "kwwkcwcccck.....",
    "kwGkcccccck.....", "kwwkcccccck.....", "kwGkcccccck.....", "kwwwkcccckhk....",
    "kkkkkkkkkkkhhk..", "...........khhk.", "............khhk", ".............kkk"};

// The first row sets the width for the whole picture, so rows must not be empty and its strings
// must be equally long: a string_view does not check its index, and a shorter row would be read
// past its end.
void Paint(TBitmap& bitmap, std::span<const std::string_view> rows)
{
    const Integer height = Integer(rows.size());
    const Integer width = Integer(rows.front().size());
    bitmap.SetSize(width, height);
    TCanvas* canvas = bitmap.GetCanvas();
    for (Integer y = 0; y < height; ++y)
        for (Integer x = 0; x < width; ++x)
            canvas->SetPixels(x, y, PaletteColor(rows[std::size_t(y)][std::size_t(x)]));
}

// The white question mark of the help glyph, over its disc.
constexpr std::array<std::string_view, 16> kQuestionMark{
    "................", "................", "................", "......wwww......",
    ".....wwwwww.....", ".....ww..ww.....", ".........ww.....", "........www.....",
    ".......www......", ".......ww.......", "................", ".......ww.......",
    ".......ww.......", "................", "................", "................"};

// The callers fill this by position, so the order of the fields matters: the rim, then the upper
// half (rows 0 to 7), then the lower half (rows 8 to 15).
struct DiscColors
{
    TColor Rim;
    TColor Top;
    TColor Bottom;
};

// A disc with a dark rim, lighter in its upper half, and a white symbol on it.
template <typename Symbol>
void PaintDisc(TBitmap& bitmap, const DiscColors& colors, Symbol isSymbol)
{
    constexpr Integer kSize = 16;
    bitmap.SetSize(kSize, kSize);
    TCanvas* canvas = bitmap.GetCanvas();
    for (Integer y = 0; y < kSize; ++y) {
        for (Integer x = 0; x < kSize; ++x) {
            // The centre lies between pixels 7 and 8, which makes the disc symmetric: columns 0
            // and 15 are both 7.5 away from it.
            const double dx = x - 7.5;
            const double dy = y - 7.5;
            const double distance = std::sqrt(dx * dx + dy * dy);
            TColor color = kKeyColor;
            // In row 7, pixel 2 is about 5.5 from the centre and takes the disc colour, pixel 1
            // about 6.5 and takes the rim, pixel 0 about 7.5 and stays background. The symbol is
            // asked about inside 6.3 alone, so it cannot break the rim.
            if (distance <= 6.3)
                color = isSymbol(x, y, dx, dy) ? clWhite : y < 8 ? colors.Top : colors.Bottom;
            else if (distance <= 7.4)
                color = colors.Rim;
            canvas->SetPixels(x, y, color);
        }
    }
}

// Close: a red disc with a white cross, two strokes three pixels wide.
void PaintClose(TBitmap& bitmap)
{
    PaintDisc(bitmap, {TColor(RGB(164, 0, 0)), TColor(RGB(239, 41, 41)), TColor(RGB(204, 0, 0))},
              [](Integer, Integer, double dx, double dy) {
                  // The halves cancel out, so dx - dy is the whole number x - y, and the limit of
                  // 1.5 lets through -1, 0 and 1: three pixels in a row for each stroke. The limit
                  // of 4.0 keeps the cross to columns and rows 4 to 11.
                  const bool onStroke = std::abs(dx - dy) < 1.5 || std::abs(dx + dy) < 1.5;
                  return onStroke && std::abs(dx) < 4.0 && std::abs(dy) < 4.0;
              });
}

// Help: a blue disc with a white question mark.
void PaintHelp(TBitmap& bitmap)
{
    PaintDisc(bitmap, {TColor(RGB(32, 74, 135)), TColor(RGB(114, 159, 207)), TColor(RGB(52, 101, 164))},
              [](Integer x, Integer y, double, double) {
                  return kQuestionMark[std::size_t(y)][std::size_t(x)] == 'w';
              });
}

// A solid triangle 9 wide and 5 high pointing up or down, for the page buttons; a blank row
// below it keeps the key colour in the bottom-left corner, where the button reads it.
void PaintArrow(TBitmap& bitmap, bool up)
{
    constexpr Integer kWidth = 9;
    constexpr Integer kTriangleHeight = 5;
    bitmap.SetSize(kWidth, kTriangleHeight + 1);
    TCanvas* canvas = bitmap.GetCanvas();
    for (Integer y = 0; y <= kTriangleHeight; ++y) {
        // Pointing up, half runs from 0 to 4 and the rows are 1, 3, 5, 7 and 9 pixels wide;
        // pointing down, the same widths come in reverse.
        const Integer half = up ? y : kTriangleHeight - 1 - y;
        for (Integer x = 0; x < kWidth; ++x) {
            // The test on y keeps the extra row blank: half is 5 there for the upward arrow, which
            // would otherwise fill it from side to side.
            const bool inside = y < kTriangleHeight && std::abs(x - 4) <= half;
            canvas->SetPixels(x, y, inside ? PaletteColor('k') : kKeyColor);
        }
    }
}
}  // namespace

void LoadToolbarGlyph(TBitmap& bitmap, ToolbarGlyph glyph)
{
    // There is no default: a value outside the enumeration leaves the bitmap as it was. The page
    // arrows come out 9 by 6 pixels and the others 16 by 16, so a caller cannot count on one size.
    switch (glyph) {
    case ToolbarGlyph::Zoom: Paint(bitmap, kZoom); break;
    case ToolbarGlyph::Open: Paint(bitmap, kOpen); break;
    case ToolbarGlyph::Save: Paint(bitmap, kSave); break;
    case ToolbarGlyph::Print: Paint(bitmap, kPrint); break;
    case ToolbarGlyph::PageSetup: Paint(bitmap, kPageSetup); break;
    case ToolbarGlyph::Find: Paint(bitmap, kFind); break;
    case ToolbarGlyph::Close: PaintClose(bitmap); break;
    case ToolbarGlyph::Help: PaintHelp(bitmap); break;
    case ToolbarGlyph::PageUp: PaintArrow(bitmap, true); break;
    case ToolbarGlyph::PageDown: PaintArrow(bitmap, false); break;
    }
}
