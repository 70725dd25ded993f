#pragma once

#include "platform/gdi/pixel_view.h"
#include "platform/rtl/windows_types.h"

#include <cstdint>
#include <vector>

// Turning a bitmap by quarter turns, as the tab painters draw vertical tabs. Angle codes:
// 0 none, 1 a quarter turn counter-clockwise, 2 a quarter turn clockwise, 3 a half turn. Mirroring
// flips the result top to bottom. For a source pixel at (x, y) of a W x H picture the pixel lands
// at:
//   angle 0: (x, y), mirrored (x, H - 1 - y)
//   angle 1: (y, W - 1 - x), mirrored (y, x)
//   angle 2: (H - 1 - y, x), mirrored (H - 1 - y, W - 1 - x)
//   angle 3: (W - 1 - x, H - 1 - y), mirrored (W - 1 - x, y)
// Angles 1 and 2 exchange width and height.

// Writes the turned picture to out (resized) and answers its width; false for an unknown angle.
bool RotatePixels(const PixelView& source, int angle, bool mirror, std::vector<std::uint32_t>& out,
                  int& width, int& height);

// Turns a bitmap in place (its handle stays the same; a DIB section's bits move). Answers FALSE
// for a bad handle or angle.
BOOL RotateBitmap(HBITMAP bitmap, int angle, bool mirror);
