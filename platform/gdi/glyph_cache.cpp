#include "platform/gdi/glyph_cache.h"

#include "platform/gdi/font_faces.h"
#include "platform/gdi/font_substitution.h"
#include "platform/gdi/test_font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

namespace {

// Map labels come in many sizes and angles; past this many realized fonts the cache starts over
// rather than grow without end.
constexpr std::size_t kMaxRealizedFonts = 256;
// Glyph masks one font keeps; a font big enough to pass it (a poster heading) renders the rest on
// each use instead of holding hundreds of megabytes.
constexpr std::size_t kGlyphBudgetBytes = 4 << 20;

// The LOGFONT fields that change what is drawn, in a comparable form. A fixed-size value rather
// than a string, so that the lookup every text call makes allocates nothing.
struct FontKey
{
    std::array<LONG, 4> Numbers{};
    std::array<BYTE, 7> Flags{};
    int Generation = 0;
    std::array<char, LF_FACESIZE> Face{};

    explicit FontKey(const LOGFONT& logFont)
        : Numbers{logFont.lfHeight, logFont.lfWidth, logFont.lfEscapement, logFont.lfWeight},
          Flags{BYTE(logFont.lfItalic ? 1 : 0), BYTE(logFont.lfUnderline ? 1 : 0), BYTE(logFont.lfStrikeOut ? 1 : 0),
                logFont.lfCharSet, logFont.lfQuality, logFont.lfPitchAndFamily,
                BYTE(TestFontForAllFaces() ? 1 : 0)},
          Generation(FontListGeneration())
    {
        std::memcpy(Face.data(), logFont.lfFaceName, strnlen(logFont.lfFaceName, LF_FACESIZE));
    }
    auto operator<=>(const FontKey&) const = default;
};

std::map<FontKey, std::unique_ptr<RealizedFont>>& FontCache()
{
    // The realized fonts of the process; emptied by ClearFontCache.
    static std::map<FontKey, std::unique_ptr<RealizedFont>> cache;
    return cache;
}

// Bumped whenever the cache lets its fonts go, so that a remembered pointer is never used after.
unsigned gCacheGeneration = 0;

void EmptyFontCache()
{
    FontCache().clear();
    ++gCacheGeneration;
}

std::unique_ptr<RealizedFont> Realize(const LOGFONT& logFont)
{
    const std::string_view face(logFont.lfFaceName, strnlen(logFont.lfFaceName, LF_FACESIZE));
    const FaceChoice choice = SubstituteFace(face, logFont.lfPitchAndFamily);
    if (choice.Kind == FaceKind::Test)
        return CreateTestFont(logFont);
    const bool bold = logFont.lfWeight >= FW_SEMIBOLD;
    const bool symbol = choice.Kind == FaceKind::SymbolMapped;
    for (const std::string& family : choice.Families) {
        if (std::optional<FontFile> file = FindFontFile(family, bold, logFont.lfItalic != 0)) {
            const VerticalMetrics* cell = choice.Metrics ? &*choice.Metrics : nullptr;
            if (std::unique_ptr<RealizedFont> font = CreateOutlineFont(logFont, *file, symbol, cell))
                return font;
        }
    }
    // No outline face is installed at all: text still lays out and draws, with the test font.
    return CreateTestFont(logFont);
}

} // namespace

RealizedFont::RealizedFont(const LOGFONT& logFont) : FLogFont(logFont)
{
}

const GlyphMask& RealizedFont::Glyph(unsigned char code)
{
    std::optional<GlyphMask>& slot = FGlyphs[code];
    if (slot)
        return *slot;
    GlyphMask mask = RenderGlyph(code);
    if (FCachedBytes + mask.Coverage.size() > kGlyphBudgetBytes) {
        FScratch = std::move(mask);
        return FScratch;
    }
    FCachedBytes += mask.Coverage.size();
    slot = std::move(mask);
    return *slot;
}

RealizedFont& RealizeFont(const LOGFONT& logFont)
{
    auto& cache = FontCache();
    FontKey key(logFont);
    auto found = cache.find(key);
    if (found != cache.end())
        return *found->second;
    if (cache.size() >= kMaxRealizedFonts)
        EmptyFontCache();
    std::unique_ptr<RealizedFont> font = Realize(logFont);
    RealizedFont& result = *font;
    cache.emplace(std::move(key), std::move(font));
    return result;
}

void ClearFontCache()
{
    EmptyFontCache();
}

RealizedFontStamp CurrentRealizedFontStamp()
{
    return {gCacheGeneration, FontListGeneration(), TestFontForAllFaces()};
}

GlyphMask RotateGlyphMask(const GlyphMask& upright, double angle)
{
    GlyphMask rotated;
    if (upright.Width <= 0 || upright.Height <= 0)
        return rotated;
    const double c = std::cos(angle), s = std::sin(angle);
    // Screen rows grow downwards, so a counter-clockwise turn maps (x, y) to
    // (x cos + y sin, -x sin + y cos).
    double minU = 1e9, maxU = -1e9, minV = 1e9, maxV = -1e9;
    const double xs[2] = {double(upright.Left), double(upright.Left + upright.Width)};
    const double ys[2] = {double(upright.Top), double(upright.Top + upright.Height)};
    for (double x : xs) {
        for (double y : ys) {
            const double u = x * c + y * s, v = -x * s + y * c;
            minU = std::min(minU, u);
            maxU = std::max(maxU, u);
            minV = std::min(minV, v);
            maxV = std::max(maxV, v);
        }
    }
    rotated.Left = static_cast<int>(std::floor(minU + 1e-9));
    rotated.Top = static_cast<int>(std::floor(minV + 1e-9));
    rotated.Width = static_cast<int>(std::ceil(maxU - 1e-9)) - rotated.Left;
    rotated.Height = static_cast<int>(std::ceil(maxV - 1e-9)) - rotated.Top;
    if (rotated.Width <= 0 || rotated.Height <= 0)
        return GlyphMask{};
    rotated.Coverage.assign(static_cast<std::size_t>(rotated.Width) * rotated.Height, 0);
    for (int row = 0; row < rotated.Height; ++row) {
        const double v = rotated.Top + row + 0.5;
        for (int column = 0; column < rotated.Width; ++column) {
            const double u = rotated.Left + column + 0.5;
            const int x = static_cast<int>(std::floor(u * c - v * s)) - upright.Left;
            const int y = static_cast<int>(std::floor(u * s + v * c)) - upright.Top;
            if (x >= 0 && y >= 0 && x < upright.Width && y < upright.Height)
                rotated.Coverage[static_cast<std::size_t>(row) * rotated.Width + column] = upright.At(x, y);
        }
    }
    return rotated;
}
