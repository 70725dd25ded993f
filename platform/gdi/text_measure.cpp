/*
 * Answers text measurement queries for a DC. Each query looks up the DC, sets the GDI error and
 * fails if that or an argument is bad, and otherwise takes the realized font from SelectedFont.
 * Widths of strings are summed by TextAdvances, which adds the DC's spacing to the font's own
 * advances, while TabStops moves the position between the pieces of tabbed text. The queries share
 * a small table of recently realized fonts, valid only while the font cache's stamp is unchanged.
 */
#include "platform/gdi/text_measure.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/glyph_cache.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Character extra and justification beyond this are taken as this: nothing legible needs more.
constexpr int kMaxExtra = 1 << 12;

// A repaint asks for the same few fonts hundreds of times; building the cache key and searching
// for it each time costs more than the text it measures. Handles are never reused, so a handle
// that still finds its font object still means the same LOGFONT, and the stamp tells whether the
// realized font remembered for it is still alive and still the one the cache would answer.
struct RememberedFont
{
    HGDIOBJ Handle = nullptr;
    RealizedFont* Font = nullptr;
    RealizedFontStamp Stamp;
};
std::array<RememberedFont, 4> gRememberedFonts;
std::size_t gNextRemembered = 0;

} // namespace

RealizedFont& SelectedFont(const DeviceContext& dc)
{
    // The lookup comes before the remembered fonts are searched: a deleted font's handle could
    // still match an entry there, and only this shows that the object is gone.
    const FontObject* object = FindGdiObjectOf<FontObject>(dc.State.Font);
    if (!object)
        return RealizeFont(SystemLogFont());
    const RealizedFontStamp stamp = CurrentRealizedFontStamp();
    for (const RememberedFont& remembered : gRememberedFonts) {
        if (remembered.Handle == dc.State.Font && remembered.Stamp == stamp)
            return *remembered.Font;
    }
    RealizedFont& font = RealizeFont(object->LogFont());
    // Stamped anew: realizing may have emptied a full cache, which starts a new generation.
    gRememberedFonts[gNextRemembered] = {dc.State.Font, &font, CurrentRealizedFontStamp()};
    // Entries are replaced in turn, so a fifth font overwrites the first. Outdated entries need no
    // clearing, since their stamp no longer matches.
    gNextRemembered = (gNextRemembered + 1) % gRememberedFonts.size();
    return font;
}

// With no break characters to share it, the justification is dropped. Measure relies on this: a
// non-zero FBreakExtra means that FBreakCount is positive and can be divided by.
TextAdvances::TextAdvances(RealizedFont& font, const DcState& state)
    : FFont(font), FCharacterExtra(std::clamp(state.CharacterExtra, -kMaxExtra, kMaxExtra)),
      FBreakExtra(state.JustificationBreaks > 0 ? std::clamp(state.JustificationExtra, -kMaxExtra, kMaxExtra)
                                                : 0),
      FBreakCount(state.JustificationBreaks)
{
}

int TextAdvances::Measure(std::string_view text, int* out)
{
    const unsigned char breakChar = static_cast<unsigned char>(FFont.Metrics().tmBreakChar);
    int total = 0;
    // The count of breaks starts again with each call, so in tabbed text every piece hands out the
    // remainder anew.
    FBreakIndex = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char code = static_cast<unsigned char>(text[i]);
        int advance = FFont.Advance(code) + FCharacterExtra;
        if (FBreakExtra != 0 && code == breakChar) {
            // An extra of 7 over 3 breaks gives 3, 2 and 2: each gets 7 / 3 = 2, and the first 7 %
            // 3 = 1 of them one pixel more.
            advance += FBreakExtra / FBreakCount + (FBreakIndex < FBreakExtra % FBreakCount ? 1 : 0);
            ++FBreakIndex;
        }
        if (out)
            out[i] = advance;
        total += advance;
    }
    return total;
}

int TextAdvances::Width(std::string_view text)
{
    return Measure(text, nullptr);
}

// The stops are not copied, so the caller's array must outlive this object. A null array counts as
// no stops, whatever tabCount says.
TabStops::TabStops(int tabCount, const int* stops, int averageCharWidth)
    : FCount(stops ? std::max(0, tabCount) : 0), FStops(stops), FSpacing(8 * std::max(1, averageCharWidth))
{
    if (FCount == 1) {
        // A single stop becomes the spacing, and clearing FCount sends Next straight to the
        // multiples of it. A stop of 0 is raised to 1, as Next divides by the spacing.
        FSpacing = static_cast<int>(std::clamp(std::llabs(static_cast<long long>(stops[0])), 1LL, 1LL << 20));
        FCount = 0;
    }
}

int TabStops::Next(int x) const
{
    // Stops far out are held at a bound, so that the text after them can still be added up.
    constexpr long long kFarthest = 1 << 29;
    // The first stop strictly beyond x wins, in array order, so a tab standing on a stop moves on.
    // With stops 50 and 100 and a spacing of 64, x = 50 goes to 100, and x = 100 to (100 / 64 + 1)
    // * 64 = 128.
    for (int i = 0; i < FCount; ++i) {
        // A negative stop right-aligns in the original; we treat it as its distance.
        const long long stop = std::llabs(static_cast<long long>(FStops[i]));
        if (stop > x)
            return static_cast<int>(std::min(stop, kFarthest));
    }
    // Division truncates towards zero, so without this a position just left of the origin would
    // skip it and land on the first multiple.
    if (x < 0)
        return 0;
    return static_cast<int>(std::min((static_cast<long long>(x) / FSpacing + 1) * FSpacing, kFarthest));
}

BOOL GetTextExtentPoint32(HDC handle, const char* text, int count, TSize* size)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !size || !IsValidTextRun(text, count)) {
        SetGdiLastError(dc ? kGdiErrorInvalidParameter : kGdiErrorInvalidHandle);
        return FALSE;
    }
    RealizedFont& font = SelectedFont(*dc);
    TextAdvances advances(font, dc->State);
    size->cx = count == 0 ? 0 : advances.Width({text, static_cast<std::size_t>(count)});
    // Empty text has no width but still the height of a line.
    size->cy = font.Metrics().tmHeight;
    return TRUE;
}

BOOL GetTextExtentPoint(HDC dc, const char* text, int count, TSize* size)
{
    return GetTextExtentPoint32(dc, text, count, size);
}

// Measures the whole text even when it overflows maxExtent: size and partialExtents cover every
// character, and only fit stops early.
BOOL GetTextExtentExPoint(HDC handle, const char* text, int count, int maxExtent, int* fit,
                          int* partialExtents, TSize* size)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !IsValidTextRun(text, count)) {
        SetGdiLastError(dc ? kGdiErrorInvalidParameter : kGdiErrorInvalidHandle);
        return FALSE;
    }
    RealizedFont& font = SelectedFont(*dc);
    TextAdvances advances(font, dc->State);
    int total = 0;
    int fitting = 0;
    if (count > 0) {
        std::vector<int> each(static_cast<std::size_t>(count));
        advances.Measure({text, static_cast<std::size_t>(count)}, each.data());
        for (int i = 0; i < count; ++i) {
            total += each[static_cast<std::size_t>(i)];
            if (partialExtents)
                partialExtents[i] = total;
            // Requiring fitting == i ends the count at the first character that overflows, even if
            // negative advances later bring the total back. Advances of 8 with maxExtent 20 give
            // totals 8, 16, 24 and a fit of 2.
            if (total <= maxExtent && fitting == i)
                fitting = i + 1;
        }
    }
    if (fit)
        *fit = fitting;
    if (size) {
        size->cx = total;
        size->cy = font.Metrics().tmHeight;
    }
    return TRUE;
}

DWORD GetTabbedTextExtent(HDC handle, const char* text, int count, int tabCount, const int* tabStops)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !IsValidTextRun(text, count)) {
        SetGdiLastError(dc ? kGdiErrorInvalidParameter : kGdiErrorInvalidHandle);
        return 0;
    }
    RealizedFont& font = SelectedFont(*dc);
    TextAdvances advances(font, dc->State);
    const TabStops stops(tabCount, tabStops, font.Metrics().tmAveCharWidth);
    const std::string_view all(text, static_cast<std::size_t>(count));
    int x = 0;
    std::size_t start = 0;
    // The bound includes the end of the text, so text ending in a tab gets an empty last piece and
    // keeps the width the tab added. With advances of 8 and default stops every 64, "ab", a tab
    // and "c" go 16, 64, 72.
    while (start <= all.size()) {
        const std::size_t tab = all.find('\t', start);
        const std::string_view piece =
            all.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        x += advances.Width(piece);
        if (tab == std::string_view::npos)
            break;
        x = stops.Next(x);
        start = tab + 1;
    }
    // The width is clamped because a larger one would wrap when cut to a 16-bit word.
    return MAKELONG(static_cast<WORD>(std::clamp(x, 0, 0xFFFF)), static_cast<WORD>(font.Metrics().tmHeight));
}

BOOL GetTextMetrics(HDC handle, TEXTMETRIC* metrics)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !metrics) {
        SetGdiLastError(dc ? kGdiErrorInvalidParameter : kGdiErrorInvalidHandle);
        return FALSE;
    }
    *metrics = SelectedFont(*dc).Metrics();
    return TRUE;
}

// Gives the font's bare advances, without the DC's character extra or justification. widths needs
// last - first + 1 entries.
BOOL GetCharWidth(HDC handle, UINT first, UINT last, int* widths)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !widths || first > last || last > 0xFF) {
        SetGdiLastError(dc ? kGdiErrorInvalidParameter : kGdiErrorInvalidHandle);
        return FALSE;
    }
    RealizedFont& font = SelectedFont(*dc);
    for (UINT code = first; code <= last; ++code)
        widths[code - first] = font.Advance(static_cast<unsigned char>(code));
    return TRUE;
}

BOOL GetCharWidth32(HDC dc, UINT first, UINT last, int* widths)
{
    return GetCharWidth(dc, first, last, widths);
}

DWORD GetGlyphIndices(HDC handle, const char* text, int count, WORD* indices, DWORD flags)
{
    DeviceContext* dc = FindDC(handle);
    // Stricter than the measuring calls: text may not be null even when count is 0.
    if (!dc || !text || !indices || count < 0) {
        SetGdiLastError(dc ? kGdiErrorInvalidParameter : kGdiErrorInvalidHandle);
        return GDI_ERROR;
    }
    const RealizedFont& font = SelectedFont(*dc);
    for (int i = 0; i < count; ++i) {
        const unsigned index = font.GlyphIndex(static_cast<unsigned char>(text[i]));
        if (index == 0 && (flags & GGI_MARK_NONEXISTING_GLYPHS))
            indices[i] = 0xFFFF;
        else
            indices[i] = static_cast<WORD>(index);
    }
    return static_cast<DWORD>(count);
}

int GetTextFace(HDC handle, int count, char* faceName)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return 0;
    }
    const LOGFONT logFont = LogFontOf(static_cast<HFONT>(dc->State.Font));
    // The name may fill its whole field with no terminator, hence the bounded length.
    std::string face(logFont.lfFaceName, strnlen(logFont.lfFaceName, LF_FACESIZE));
    if (face.empty())
        face = SelectedFont(*dc).FamilyName();
    if (!faceName)
        return static_cast<int>(face.size()) + 1;
    if (count <= 0)
        return 0;
    // One byte is kept for the terminator: a count of 5 cuts "Courier" to "Cour" and answers 4.
    const std::size_t copied = std::min(face.size(), static_cast<std::size_t>(count - 1));
    std::memcpy(faceName, face.data(), copied);
    faceName[copied] = '\0';
    return static_cast<int>(copied);
}
