#pragma once

#include "platform/gdi/gdiplus.h"
#include "platform/rtl/ansi_string.h"

// The mini map's overview picture: the whole of a region's map (its bounds stretched over the
// picture, north at the top, as the mini map maps it back) with its water, land, parks and main
// streets. Drawn from the sample city's map file by make_mini_map; the same file always gives the
// same pixels (top-down 0xAARRGGBB, opaque).
inline constexpr int kMiniMapPictureWidth = 77;
inline constexpr int kMiniMapPictureHeight = 71;

// Raises the map's own error for a file that does not read.
GdiplusPixels DrawMiniMapPicture(const AnsiString& mapFileName);
