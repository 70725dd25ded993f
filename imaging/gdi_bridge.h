#pragma once

#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <cstdint>
#include <functional>
#include <span>

// The few drawing-layer calls the picture classes make, in plain types, so the picture classes need
// none of the drawing layer's DIB records.

// A 32-bit picture area: rows top-down, blue, green, red, unused; stride in bytes.
using PixelPainter = std::function<void(std::uint8_t* pixels, int width, int height, int stride)>;

// Copies the area rect of dc into a 32-bit top-down section, lets paint change it and copies it back.
// Nothing happens for an empty rectangle. Returns false when the section cannot be made.
bool PaintThroughPixels(HDC dc, const TRect& rect, const PixelPainter& paint);

// A logical palette of the colour-table entries (blue | green << 8 | red << 16 each); the caller
// deletes it with DeleteObject.
HPALETTE CreatePaletteOfEntries(std::span<const std::uint32_t> entries);
// The entry of the palette nearest to the colour.
unsigned NearestPaletteIndexOf(HPALETTE palette, COLORREF colour);
void DeletePaletteHandle(HPALETTE palette);
