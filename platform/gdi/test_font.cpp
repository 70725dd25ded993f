/*
 * Builds a font whose metrics and glyph blocks are computed from the LOGFONT alone. The
 * constructor settles every measure once, and RenderGlyph later draws solid masks from those
 * stored values.
 */
#include "platform/gdi/test_font.h"

#include <algorithm>
#include <cmath>

namespace {

class TestFont : public RealizedFont
{
public:
    explicit TestFont(const LOGFONT& logFont) : RealizedFont(logFont)
    {
        // Positive and negative heights give the same em, held to 4096 so that advances and masks
        // stay bounded.
        const int em =
            logFont.lfHeight == 0 ? 16 : std::min(std::abs(static_cast<long>(logFont.lfHeight)), 4096L);
        // Subtracting the rounded quarter keeps ascent + descent equal to em: for em 13 that is 10
        // + 3.
        const int ascent = em - em / 4;
        const int advance = std::max(1, (em + 1) / 2);
        FFamilyName = kTestFontFace;
        FIsTestFont = true;
        FMetrics.tmHeight = em;
        FMetrics.tmAscent = ascent;
        FMetrics.tmDescent = em / 4;
        FMetrics.tmInternalLeading = 0;
        FMetrics.tmExternalLeading = em / 8;
        FMetrics.tmAveCharWidth = advance;
        FMetrics.tmMaxCharWidth = advance;
        FMetrics.tmWeight = logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : logFont.lfWeight;
        FMetrics.tmDigitizedAspectX = 96;
        FMetrics.tmDigitizedAspectY = 96;
        FMetrics.tmFirstChar = 0x1E;
        FMetrics.tmLastChar = 0xFF;
        FMetrics.tmDefaultChar = 0x1F;
        FMetrics.tmBreakChar = 0x20;
        FMetrics.tmItalic = logFont.lfItalic ? 1 : 0;
        FMetrics.tmUnderlined = logFont.lfUnderline ? 1 : 0;
        FMetrics.tmStruckOut = logFont.lfStrikeOut ? 1 : 0;
        // Fixed pitch (bit 0 clear), scalable, so callers take their TrueType branches.
        FMetrics.tmPitchAndFamily = FF_MODERN | TMPF_VECTOR | TMPF_TRUETYPE;
        FMetrics.tmCharSet = logFont.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : logFont.lfCharSet;
        for (int code = 0; code < 256; ++code)
            SetAdvance(static_cast<unsigned char>(code), advance);
        FUnderlineThickness = std::max(1, em / 16);
        FUnderlinePosition = 1;
        FStrikeOutThickness = FUnderlineThickness;
        FStrikeOutPosition = -(ascent / 3);
        // lfEscapement counts tenths of a degree, so 900 becomes pi / 2 radians.
        FAngle = logFont.lfEscapement * 3.14159265358979323846 / 1800.0;
    }

protected:
    GlyphMask RenderGlyph(unsigned char code) override
    {
        GlyphMask upright;
        if (code == 0x20 || code == 0xA0)
            return upright;
        const int advance = FAdvances[code];
        const bool bold = FLogFont.lfWeight >= FW_SEMIBOLD;
        // The column left free separates neighbouring glyphs; bold fills it, so they touch. At em
        // 16 the advance is 8 and the ascent 12, giving a block 7 wide and 11 high, with Top at
        // -11.
        upright.Width = bold ? advance : std::max(1, advance - 1);
        upright.Height = std::max(1, static_cast<int>(FMetrics.tmAscent) - 1);
        upright.Left = 0;
        upright.Top = -upright.Height;
        upright.Coverage.assign(static_cast<std::size_t>(upright.Width) * upright.Height, 255);
        // Whole turns count as upright and skip the rotation, the same test DrawTextLine makes.
        if (FLogFont.lfEscapement % 3600 == 0)
            return upright;
        return RotateGlyphMask(upright, FAngle);
    }
};

} // namespace

std::unique_ptr<RealizedFont> CreateTestFont(const LOGFONT& logFont)
{
    return std::make_unique<TestFont>(logFont);
}
