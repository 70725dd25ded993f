#pragma once

#include "platform/forms/colors.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

class TBitmap;

// The shared colours of the Office 2003 look: which colour scheme is active (0 classic, that is
// system colours, 1 blue, 2 olive, 3 silver), the 79 colours of that scheme, the solid brushes and
// glyphs made of them, and the colour mixing, gradient and small drawing routines of that look.

inline constexpr int kOffice11ColorCount = 79;

enum TOffice11Scheme : int
{
    schemeClassic = 0,
    schemeBlue = 1,
    schemeOlive = 2,
    schemeSilver = 3
};

// The brushes of the colour set, alive while any user holds a reference.
enum TOffice11Brush : int
{
    obBrushA,  // colour 18: dark dots
    obBrushB,  // colour 19: light dots
    obBrushC,  // colour 20
    obBrushD,  // colour 21
    obBrushE,  // colour 38
    obBrushF,  // colour 31
    obBrushG,  // colour 41: the selection frame
    obBrushH,  // colour 46
    obBrushI,  // colour 47
    obBrushJ,  // colour 48
    obBrushK,  // colour 49
    obBrushL,  // colour 40
    obBrushM,  // colour 55
    obBrushCount
};

enum TOffice11Glyph : int
{
    ogSubMenuExpand,
    ogExpandButtonMinus,
    ogExpandButtonPlus,
    ogGlyphCount
};

// Reference counting: the first reference computes the colours and makes the brushes and glyphs;
// the last release frees them. UpdateOffice11Colors recomputes at any count and remakes the objects
// while references are held.
void AddOffice11ColorsRef();
void RemoveOffice11ColorsRef();
void UpdateOffice11Colors();
int Office11ColorsRefCount();

TOffice11Scheme DetectOffice11ColorScheme();
TOffice11Scheme GetOffice11Scheme();
bool IsOffice11SchemeColors();
// Colour n of the set (0 to 78), as computed last.
TColor Office11Color(int index);
// The two fixed colours of the expand button.
TColor Office11ExpandButtonColor(int index);
// The brush of a colour-set slot; nullptr while no reference is held.
HBRUSH Office11Brush(TOffice11Brush brush);
TBitmap* Office11Glyph(TOffice11Glyph glyph);
int Office11TwoStagePercent();

// The named colours of the look, each taken from its column of the scheme's row (blue, olive,
// silver) or, in the classic scheme, made of system colours. Computed with the colour set above.
TColor Office11BarLightColor();         // column 0; classic face 22 % over window
TColor Office11BarDarkColor();          // column 1; classic face 96 % over window
TColor Office11SeparatorDarkColor();    // column 14; classic shadow 70 % over window
TColor Office11SeparatorLightColor();   // column 15; classic white
TColor Office11SelectionBorderColor();  // column 21; classic clHighlight
TColor Office11HotLightColor();         // column 22
TColor Office11HotDarkColor();          // column 23
TColor Office11PressedLightColor();     // column 24
TColor Office11PressedDarkColor();      // column 25
TColor Office11TextColor();             // column 30; classic clBtnText
TColor Office11DisabledTextColor();     // column 31; classic clGrayText

// The navigation pane's fourteen colours, in this order. A scheme takes the first twelve from its
// row and gives the splitter the header's pair; the classic set is made of system colours.
enum TOffice11NavPaneColor : int
{
    npcBorder,
    npcCaption1,
    npcCaption2,
    npcHot1,
    npcHot2,
    npcActive1,
    npcActive2,
    npcActiveHot1,
    npcActiveHot2,
    npcHeader1,
    npcHeader2,
    npcHeaderFont,
    npcSplitter1,
    npcSplitter2,
    npcColorCount
};
TColor Office11NavPaneColor(TOffice11NavPaneColor color);

bool IsBlackButtonFace();
bool IsWhiteButtonFace();
bool IsBlackFaceColoredText();

// Colour routines; they take platform colours, system colours included.
TColor MixColors(TColor color1, TColor color2, int percent);
TColor MixSystemColors(int btnFacePercent, int highlightPercent, int windowPercent);
TColor ScaleColor(TColor color, int percent);
TColor BlendColorWithWhite(TColor color, int percent);
TColor GetButtonFaceShade(bool light);
TColor GetNearestDisplayColor(TColor color);

// Drawing routines on DCs.
void FillGradientRect(HDC dc, const TRect& r, TColor color1, TColor color2, bool horizontal);
TColor GetGradientColorAt(const TRect& r, int pos, TColor color1, TColor color2, bool horizontal);
void FillTwoStageGradientRect(HDC dc, const TRect& r, TColor color1, TColor color2, bool horizontal);
void FillRectSolid(HDC dc, const TRect& r, TColor color);
void FrameRectSolid(HDC dc, const TRect& r, TColor color);
void DrawOffice11SelectionFrame(HDC dc, const TRect& r);
void DrawOffice11DotGrip(HDC dc, const TRect& r, bool vertical);
void DrawOffice11SizeGrip(HDC dc, const TRect& r);
void DrawOffice11ArrowInRect(HDC dc, const TRect& r, bool down, bool enabled, bool selected);
void DrawOffice11Arrow(HDC dc, const TRect& r, bool down, int size, bool enabled, bool selected);
// Recolours a grey glyph with the scheme's two tint colours (colours 2 and 3).
void TintBitmapWithSchemeColors(TBitmap* bitmap);
