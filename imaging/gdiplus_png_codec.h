#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct GdiplusPixels;

// The PNG codec of the GDI+ subset, over the engine. Pixels are top-down premultiplied 0xAARRGGBB.
// Both answer false instead of raising.
bool DecodePngForGdiplus(std::span<const std::uint8_t> bytes, GdiplusPixels& image);
// Writes 8-bit RGBA (colour type 6); the alpha is divided back out of the colours.
bool EncodePngForGdiplus(const GdiplusPixels& image, std::vector<std::uint8_t>& bytes);
