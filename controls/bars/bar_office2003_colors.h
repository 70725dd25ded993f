#pragma once

#include "platform/forms/colors.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

// The 32 colours the Office 2003 bar painter reads. Entry n is column n of the colour scheme's
// 49-colour row (or its derivation from system colours in the classic scheme); the shared colour set
// of the foundation keeps those columns at other positions of its own 79-colour list, so every
// read goes through the one table in bar_office2003_colors.cpp.

inline constexpr int kBarOffice11EntryCount = 32;

// The index in the foundation's colour set that holds entry n (0 to 31).
int BarOffice11SetIndex(int entry);
// Entry n of the current scheme, as the colour set computed it last.
TColor BarOffice11Color(int entry);
// A solid brush of entry n, shared and never freed by the caller.
HBRUSH BarOffice11Brush(int entry);
// Frees the brushes and the gradient strip; the bar library's shutdown calls it.
void ReleaseBarOffice11Brushes();
// FillTwoStageGradientRect for a bar's background: the same pixels, copied from a strip kept for the
// last length across the bar and colours where a copy gives what a fill does.
void FillBarOffice11TwoStageGradient(HDC dc, const TRect& r, TColor color1, TColor color2, bool vertical);
// The toolbar gradient's ends darkened to 92 % (the glyph column behind a hot menu row): 0 light, 1 dark.
TColor BarOffice11DarkenedBarColor(int which);
// The glyph-arrow colours: black and white in the schemes, clBtnText and clWindow classic.
TColor BarOffice11GlyphBlack();
TColor BarOffice11GlyphWhite();
// Whether the colours come from a visual-style colour scheme (not from system colours).
bool BarOffice11UsesSchemeColors();
