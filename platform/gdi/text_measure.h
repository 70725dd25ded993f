#pragma once

#include "platform/gdi/fonts.h"
#include "platform/rtl/geometry.h"

#include <string_view>

class DeviceContext;
class RealizedFont;
struct DcState;

// Text measurement with the font selected into a DC. Text is CP1251, one byte one character.

// Counts above this are refused rather than measured or drawn: no caller draws a longer line, and
// with each advance bounded (2^14 pixels at most) sums over a line stay far inside int.
inline constexpr int kMaxTextCount = 1 << 16;
inline bool IsValidTextRun(const char* text, long count)
{
    return count == 0 || (text && count > 0 && count <= kMaxTextCount);
}

BOOL GetTextExtentPoint32(HDC dc, const char* text, int count, TSize* size);
BOOL GetTextExtentPoint(HDC dc, const char* text, int count, TSize* size);
// fit (may be nullptr) receives how many characters fit in maxExtent; partialExtents (may be
// nullptr, else count entries) the extent after each character; size the whole text's extent.
BOOL GetTextExtentExPoint(HDC dc, const char* text, int count, int maxExtent, int* fit, int* partialExtents,
                          TSize* size);
// MAKELONG(width, height) of the text with tabs expanded; 0 for a bad DC.
DWORD GetTabbedTextExtent(HDC dc, const char* text, int count, int tabCount, const int* tabStops);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
BOOL GetCharWidth(HDC dc, UINT first, UINT last, int* widths);
BOOL GetCharWidth32(HDC dc, UINT first, UINT last, int* widths);
// The selected face's glyph index of each character; with GGI_MARK_NONEXISTING_GLYPHS a character
// the face has no glyph for gives 0xFFFF instead of 0. Answers count, or GDI_ERROR.
constexpr DWORD GGI_MARK_NONEXISTING_GLYPHS = 0x0001;
constexpr DWORD GDI_ERROR = 0xFFFFFFFF;
DWORD GetGlyphIndices(HDC dc, const char* text, int count, WORD* indices, DWORD flags);
// Copies the selected font's face name (as it was asked for) and answers its length; with a null
// buffer answers the size needed, terminator included.
int GetTextFace(HDC dc, int count, char* faceName);

// For the other text files: the selected font, realized.
RealizedFont& SelectedFont(const DeviceContext& dc);

// Advances of a line of text as drawn on a DC: the glyph advance, then the character extra and
// the justification share of break characters. The justification spreads breakExtra over
// breakCount break characters, the first ones getting the remainder.
class TextAdvances
{
public:
    TextAdvances(RealizedFont& font, const DcState& state);
    // Writes count advances into out and answers their sum.
    int Measure(std::string_view text, int* out);
    int Width(std::string_view text);

private:
    RealizedFont& FFont;
    int FCharacterExtra;
    int FBreakExtra;
    int FBreakCount;
    int FBreakIndex = 0;
};

// Tab expansion shared by TabbedTextOut, GetTabbedTextExtent and DrawText. With no stops a tab
// goes to the next multiple of 8 average character widths; one stop gives the spacing; more
// give the positions, past the last of which the default spacing applies. Positions count from
// the tab origin.
class TabStops
{
public:
    TabStops(int tabCount, const int* stops, int averageCharWidth);
    // The position a tab at x (relative to the origin) moves to.
    int Next(int x) const;

private:
    int FCount;
    const int* FStops;
    int FSpacing;
};
