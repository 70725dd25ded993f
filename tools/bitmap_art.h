#pragma once

#include "platform/gdi/gdiplus.h"

#include <cstdint>
#include <functional>

class TCanvas;

// Artwork drawn with the drawing layer's canvas (lines, ellipses, text) rather than sampled shapes.

// A background painted in this colour (RGB 255, 0, 255) is left clear, so that the picture stands
// on any window colour.
inline constexpr std::uint32_t kArtClearKey = 0x00FF00FFu;

// Draws on a 32-bit bitmap of the size and takes its pixels (top-down 0xAARRGGBB): opaque, but
// clear where kArtClearKey is left.
GdiplusPixels DrawOnBitmap(int width, int height, const std::function<void(TCanvas*)>& draw);
