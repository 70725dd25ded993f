#pragma once

#include "platform/rtl/ansi_string.h"

#include <memory>

class TBitmap;

// The extra items' artwork, drawn in code: six 16 x 16 item glyphs (a motif over a small combo
// box) and two 13 x 13 font-type marks. Every picture is transparent on its left-bottom pixel.
enum class TdxBarExtraGlyph
{
    ColorCombo,
    FontNameCombo,
    DateCombo,
    TreeViewCombo,
    ImageCombo,
    LookupCombo,
    TrueTypeFont,
    NonTrueTypeFont
};
inline constexpr int kExtraGlyphCount = 8;

// The resource name a glyph answers to ("DXBARCOLORCOMBO" ...).
const char* ExtraGlyphName(TdxBarExtraGlyph glyph);
// A new bitmap with the glyph drawn on its transparent key colour.
std::unique_ptr<TBitmap> DrawExtraGlyph(TdxBarExtraGlyph glyph);
// Draws the glyph of a resource name into bitmap; false (bitmap untouched) for an unknown name.
bool LoadExtraGlyph(TBitmap& bitmap, const AnsiString& name);
