#pragma once

#include "platform/gdi/fonts.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A realized font: a LOGFONT bound to a face at a pixel size, with its metrics, the advance of
// every byte code and a cache of rendered glyphs. Text is CP1251 (or symbol codes), one byte one
// character, so every table has 256 entries.

// A glyph's coverage, 0 (none) to 255 (full), rows top to bottom. Left and Top place the mask's
// top-left pixel relative to the glyph origin on the baseline; Top is negative above the baseline.
// Rotated fonts keep rotated masks.
struct GlyphMask
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Coverage;

    std::uint8_t At(int x, int y) const { return Coverage[static_cast<std::size_t>(y) * Width + x]; }
};

class RealizedFont
{
public:
    virtual ~RealizedFont() = default;

    const LOGFONT& LogFont() const { return FLogFont; }
    const TEXTMETRIC& Metrics() const { return FMetrics; }
    // Asked of the face on first use: a face loads (and hints) a glyph to know its advance, and a
    // document of many sizes would otherwise pay for 256 glyphs per size it shows two of.
    int Advance(unsigned char code) const
    {
        if (!FAdvanceKnown[code]) {
            FAdvances[code] = LoadAdvance(code);
            FAdvanceKnown[code] = true;
        }
        return FAdvances[code];
    }
    // The face that actually draws ("Liberation Sans", "Test Fixed").
    const std::string& FamilyName() const { return FFamilyName; }
    bool IsTestFont() const { return FIsTestFont; }
    // The face's glyph for a code; 0 when the face has none and would draw its missing-glyph box.
    virtual unsigned GlyphIndex(unsigned char code) const { return code; }

    // Baseline-relative rows (positive below the baseline) and thicknesses of the decoration lines.
    int UnderlinePosition() const { return FUnderlinePosition; }
    int UnderlineThickness() const { return FUnderlineThickness; }
    int StrikeOutPosition() const { return FStrikeOutPosition; }
    int StrikeOutThickness() const { return FStrikeOutThickness; }

    // Escapement in radians, counter-clockwise.
    double Angle() const { return FAngle; }

    // The glyph for a code, rendered once and kept while the font's glyph budget lasts; past it,
    // the answer is valid only until the next call.
    const GlyphMask& Glyph(unsigned char code);

protected:
    explicit RealizedFont(const LOGFONT& logFont);
    virtual GlyphMask RenderGlyph(unsigned char code) = 0;
    // The advance of a code not yet known; fonts that fill FAdvances whole need not answer.
    virtual int LoadAdvance(unsigned char) const { return 0; }
    void SetAdvance(unsigned char code, int advance) const
    {
        FAdvances[code] = advance;
        FAdvanceKnown[code] = true;
    }

    LOGFONT FLogFont;
    TEXTMETRIC FMetrics;
    mutable std::array<int, 256> FAdvances{};
    mutable std::bitset<256> FAdvanceKnown;
    std::string FFamilyName;
    bool FIsTestFont = false;
    int FUnderlinePosition = 1;
    int FUnderlineThickness = 1;
    int FStrikeOutPosition = -3;
    int FStrikeOutThickness = 1;
    double FAngle = 0;

private:
    std::array<std::optional<GlyphMask>, 256> FGlyphs;
    std::size_t FCachedBytes = 0;
    GlyphMask FScratch;
};

// The realized font for a LOGFONT; the same object for equal LOGFONTs until ClearFontCache.
// References stay valid until ClearFontCache.
RealizedFont& RealizeFont(const LOGFONT& logFont);
void ClearFontCache();

// What a realized font found earlier depends on: the cache that owns it (a new generation after
// ClearFontCache or an eviction) and the font list and test-font switch that chose its face. A
// font remembered under an equal stamp is still alive and still the answer for its LOGFONT.
struct RealizedFontStamp
{
    unsigned CacheGeneration = 0;
    int FontListGeneration = 0;
    bool TestFontForAllFaces = false;
    bool operator==(const RealizedFontStamp&) const = default;
};
RealizedFontStamp CurrentRealizedFontStamp();

// Rotates an upright mask about the glyph origin, counter-clockwise by angle radians, sampling at
// pixel centres so that right angles come out exact.
GlyphMask RotateGlyphMask(const GlyphMask& upright, double angle);
