/*
 * Draws the extra items' pictures from character maps held in the code, so no image resource has
 * to be loaded. A picture starts as a square filled with the key colour; the characters of its map
 * are then plotted over it, each turned into a colour by one shared palette. An item picture is a
 * nine-row motif stacked on the common combo box strip, while the two font marks have maps of
 * their own. The enumeration's order ties names to pictures: its values index the name table, and
 * a lookup by name turns the table position back into a value.
 */
#include "controls/ribbon/bar_extra_glyphs.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/colors.h"

#include <array>
#include <string_view>

namespace
{
// Marks the transparent area; artwork must not use this colour, or its pixels would vanish with
// the background.
constexpr TColor kGlyphKey = clFuchsia;

// Case matters: 'g' is grey and 'G' green. A letter without an entry yields the key colour, so a
// mistyped map character shows as a hole in the picture.
TColor PaletteColor(char c)
{
    switch (c) {
    case 'k': return TColor(0x000000);
    case 'd': return TColor(0x404040);
    case 'g': return TColor(0x808080);
    case 's': return TColor(0xC0C0C0);
    case 'w': return TColor(0xFFFFFF);
    case 'r': return TColor(0x0000E0);  // red (colours are 0xBBGGRR)
    case 'm': return TColor(0x000080);  // dark red
    case 'G': return TColor(0x00A000);
    case 'b': return TColor(0xE00000);
    case 'n': return TColor(0x800000);  // navy
    case 'y': return TColor(0x00D8F8);  // warm yellow
    case 'c': return TColor(0xA0A000);  // teal
    case 'l': return TColor(0xF8D8A0);  // sky
    default: return kGlyphKey;
    }
}

// The combo box under every item glyph: a white field, a grey button with a black arrow.
constexpr std::array<std::string_view, 7> kComboStrip = {
    "dddddddddddddddd", "dwwwwwwdsssssssd", "dwwwwwwdsssssssd", "dwggggwdskkkkksd",
    "dwwwwwwdsskkkssd", "dwwwwwwdsssksssd", "dddddddddddddddd",
};

using Motif = std::array<std::string_view, 9>;

// Nine rows of 16 characters; with the seven rows of the strip they fill the 16 x 16 picture
// exactly. A dot leaves the background showing.
constexpr Motif kColorMotif = {
    "................", ".kkkkkkkkkkkkk..", ".krrrkGGGkbbbk..", ".krrrkGGGkbbbk..", ".kkkkkkkkkkkkk..",
    ".kyyykcccknnnk..", ".kyyykcccknnnk..", ".kkkkkkkkkkkkk..", "................",
};
constexpr Motif kFontMotif = {
    ".......n........", "......nnn.......", "......n.nn......", ".....n...nn.....", ".....nnnnnn.....",
    "....n.....nn....", "....n.....nn....", "..nnnn...nnnn...", "................",
};
constexpr Motif kDateMotif = {
    "...k.....k......", ".rrkrrrrrkrrrr..", ".rrrrrrrrrrrrr..", ".dwwwwwwwwwwwd..", ".dwkwkwkwkwkwd..",
    ".dwwwwwwwwwwwd..", ".dwkwkwrwkwkwd..", ".ddddddddddddd..", "................",
};
constexpr Motif kTreeMotif = {
    ".nn.dddddd......", ".nn.............", "..k.............", "..kkyy.ddddd....", "..k.yy..........",
    "..k.............", "..kkyy.ddddd....", "....yy..........", "................",
};
constexpr Motif kImageMotif = {
    "................", ".ddddddddddddd..", ".dllllllllyyld..", ".dllllllllyyld..", ".dlllGllllllld..",
    ".dllGGGlllGlld..", ".dlGGGGGlGGGGd..", ".ddddddddddddd..", "................",
};
constexpr Motif kLookupMotif = {
    "...ddddddd......", "..dllllllld.....", "..dcdddddcd.....", "..dcccccccd.....", "..dcdddddcd.kk..",
    "..dcccccccdk..k.", "..ddcccccddk..k.", "...ddddddd..kk.k", "................",
};

// Two letters T, a grey one behind a black one: the mark of scalable outline fonts.
constexpr std::array<std::string_view, 13> kTrueTypeMark = {
    "ggggggg......", "g..g..g......", "...g.........", "...g.........", "...g..kkkkkkk",
    "...g..k..k..k", "..ggg....k...", ".........k...", ".........k...", ".........k...",
    ".........k...", "........kkk..", ".............",
};
// A letter A built of 2 x 2 dots: the mark of fonts drawn from fixed bitmaps.
constexpr std::array<std::string_view, 6> kRasterLetter = {".mmm.", "m...m", "m...m", "mmmmm", "m...m", "m...m"};

// Wipes the bitmap to the key colour, which Plot relies on because it skips dots. At 24 bits a
// pixel the key is stored exactly and can be matched again as transparent.
void Prepare(TBitmap& bitmap, int size)
{
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(size, size);
    TCanvas* c = bitmap.GetCanvas();
    c->GetBrush()->SetColor(kGlyphKey);
    c->FillRect({0, 0, size, size});
}

template <std::size_t N>
void Plot(TBitmap& bitmap, const std::array<std::string_view, N>& rows, int top)
{
    TCanvas* c = bitmap.GetCanvas();
    for (std::size_t y = 0; y < N; ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] != '.')
                c->SetPixels(int(x), top + int(y), PaletteColor(rows[y][x]));
}

// Null means the glyph has no combo box under it; Draw then picks one of the two font marks.
const Motif* MotifOf(TdxBarExtraGlyph glyph)
{
    switch (glyph) {
    case TdxBarExtraGlyph::ColorCombo: return &kColorMotif;
    case TdxBarExtraGlyph::FontNameCombo: return &kFontMotif;
    case TdxBarExtraGlyph::DateCombo: return &kDateMotif;
    case TdxBarExtraGlyph::TreeViewCombo: return &kTreeMotif;
    case TdxBarExtraGlyph::ImageCombo: return &kImageMotif;
    case TdxBarExtraGlyph::LookupCombo: return &kLookupMotif;
    default: return nullptr;
    }
}

// Entry i names the glyph of value i. ExtraGlyphName and LoadExtraGlyph both count on this, so a
// new glyph needs its name at the matching position and a larger kExtraGlyphCount.
constexpr std::array<const char*, kExtraGlyphCount> kNames = {
    "DXBARCOLORCOMBO", "DXBARFONTNAMECOMBO", "DXBARDATECOMBO",   "DXBARTREEVIEWCOMBO",
    "DXBARIMAGECOMBO", "DXBARLOOKUPCOMBO",   "DXBARTRUETYPEFONT", "DXBARNONTRUETYPEFONT",
};

void Draw(TBitmap& bitmap, TdxBarExtraGlyph glyph)
{
    if (const Motif* motif = MotifOf(glyph)) {
        Prepare(bitmap, 16);
        Plot(bitmap, *motif, 0);
        Plot(bitmap, kComboStrip, 9);
    } else if (glyph == TdxBarExtraGlyph::TrueTypeFont) {
        Prepare(bitmap, 13);
        Plot(bitmap, kTrueTypeMark, 0);
    } else {
        Prepare(bitmap, 13);
        TCanvas* c = bitmap.GetCanvas();
        for (int y = 0; y < int(kRasterLetter.size()); ++y)
            for (int x = 0; x < int(kRasterLetter[std::size_t(y)].size()); ++x)
                if (kRasterLetter[std::size_t(y)][std::size_t(x)] != '.') {
                    c->GetBrush()->SetColor(PaletteColor('m'));
                    c->FillRect({1 + 2 * x, 2 * y, 3 + 2 * x, 2 + 2 * y});
                }
    }
    // The left-bottom pixel is the key of every glyph: keep it free of artwork.
    bitmap.GetCanvas()->SetPixels(0, bitmap.GetHeight() - 1, kGlyphKey);
    // Item glyphs depend on the corner reset above, because the strip's last row paints that pixel
    // dark grey.
    bitmap.SetTransparentColor(kGlyphKey);
}
} // namespace

const char* ExtraGlyphName(TdxBarExtraGlyph glyph)
{
    return kNames[std::size_t(glyph)];
}

std::unique_ptr<TBitmap> DrawExtraGlyph(TdxBarExtraGlyph glyph)
{
    auto bitmap = std::make_unique<TBitmap>();
    Draw(*bitmap, glyph);
    return bitmap;
}

// Searches before drawing, which is why an unknown name changes nothing; a known one replaces the
// bitmap's size and all its pixels.
bool LoadExtraGlyph(TBitmap& bitmap, const AnsiString& name)
{
    for (int i = 0; i < kExtraGlyphCount; ++i)
        if (name == kNames[std::size_t(i)]) {
            Draw(bitmap, TdxBarExtraGlyph(i));
            return true;
        }
    return false;
}
