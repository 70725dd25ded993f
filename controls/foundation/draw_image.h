#pragma once

#include "platform/forms/colors.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

class TBitmap;
class TCustomImageList;

// How a glyph is drawn.
enum TcxImageDrawMode : unsigned char
{
    idmNormal,
    idmDisabled,  // grey; see-through when the glyph has alpha, else with a highlight edge
    idmFaded,     // light grey, mostly see-through
    idmGrayScale,
    idmDingy,     // brightened
    idmShadowed,  // with a shadow two pixels down and right
};

// Draws a glyph (bitmap, or image index of a list) into imageRect, over what destRect of destDC
// shows or over backgroundBrush. A glyph without alpha is cut out by transparentColor (clNone for
// none), by the bitmap's own transparent colour with useBitmapTransparency, and by the list's mask.
void DrawImageInMode(HDC destDC, const TRect& imageRect, const TRect& destRect, TBitmap* bitmap,
                     TCustomImageList* images, int index, TcxImageDrawMode mode, bool smooth = false,
                     HBRUSH backgroundBrush = nullptr, TColor transparentColor = clNone,
                     bool useBitmapTransparency = true);

// While kept (the drawing layer keeps it from its start to its end), DrawImageInMode reuses one
// glyph bitmap instead of making one a call.
void KeepGlyphBitmap(bool keep);
