#pragma once

#include "platform/gdi/gdiplus.h"

#include <cstdint>
#include <vector>

// The pictures of the program's small windows, drawn in code; each call gives the same pixels
// (top-down premultiplied 0xAARRGGBB), so the checked-in PNGs in resources/app/RCDATA can be compared
// byte for byte (tools/art_canvas.h encodes them). make_window_art writes them.

// The splash window's picture, SPLASH.png, 500 x 337: a night-blue city plan with its streets,
// river and a marked place, and the program's name.
GdiplusPixels DrawSplashPicture();
// The region dialog's picture, REGION_HINT.png, 41 x 41: the round application button the hint
// beside it points to, with an arrow towards the top left corner, on a clear background.
GdiplusPixels DrawRegionHintPicture();
