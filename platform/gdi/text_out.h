#pragma once

#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <string_view>

class DeviceContext;

// Text output with the DC's font, text colour, background mode and colour, and text alignment.
// Text is CP1251, one byte one character. Right-to-left reading is accepted and draws the bytes
// in their stored order: every text we draw is written left to right.

inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;
inline constexpr UINT ETO_GLYPH_INDEX = 0x0010;
inline constexpr UINT ETO_RTLREADING = 0x0080;

inline constexpr UINT TA_NOUPDATECP = 0;
inline constexpr UINT TA_UPDATECP = 1;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;
inline constexpr UINT TA_RTLREADING = 256;

BOOL TextOut(HDC dc, int x, int y, const char* text, int count);
// rect is used by ETO_OPAQUE (filled with the background colour) and ETO_CLIPPED (limits the
// glyphs); dx, when given, holds the advance of each character. A call with no text and
// ETO_OPAQUE only fills the rectangle.
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const TRect* rect, const char* text, UINT count,
                const int* dx);
// Draws the text with tabs expanded (see TabStops in text_measure.h) from tabOrigin; answers
// MAKELONG(width, height) of what was drawn, 0 on failure.
LONG TabbedTextOut(HDC dc, int x, int y, const char* text, int count, int tabCount, const int* tabStops,
                   int tabOrigin);

// For DrawText and the other text files: draws one line at (x, y) exactly as ExtTextOut does but
// without recording it; prefixIndex >= 0 underlines that character (the "&" prefix), and
// prefixOnly draws that underline alone. Answers the width of the line.
int DrawTextLine(DeviceContext& dc, int x, int y, UINT options, const TRect* rect, std::string_view text,
                 const int* dx, int prefixIndex = -1, bool prefixOnly = false);
