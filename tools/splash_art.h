#pragma once

#include "platform/gdi/gdiplus.h"

#include <cstdint>
#include <vector>

// The splash window's picture, drawn in code: a night-blue city plan with its streets, river and
// a marked place, and the program's name. 500 x 337 pixels, top-down 0xAARRGGBB, opaque. The
// same call always gives the same pixels, so the checked-in resources/app/RCDATA/SPLASH.png can
// be compared byte for byte (make_splash_art writes it).
GdiplusPixels DrawSplashPicture();
std::vector<std::uint8_t> SplashPictureFile();
