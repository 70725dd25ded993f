#pragma once

#include "platform/rtl/windows_types.h"

#include <cstdint>
#include <string>
#include <vector>

// Writes what a DC draws on (its selected bitmap, window or screen) or a bitmap to a PNG file, for
// tests and screenshots. By default the picture is written opaque, as a screen shows it; with
// keepAlpha the alpha channel is written too. The file is written beside its final name and
// renamed into place, so a failure never leaves half a file. Answers false when the handle has no
// pixels or the file cannot be written.
bool SaveSurfaceAsPng(HDC dc, const std::string& path, bool keepAlpha = false);
bool SaveSurfaceAsPng(HBITMAP bitmap, const std::string& path, bool keepAlpha = false);
// The PNG file's bytes of a bitmap, written opaque; false when the handle has no pixels.
bool EncodeBitmapAsPng(HBITMAP bitmap, std::vector<std::uint8_t>& bytes);
