#pragma once

#include "imaging/png_document.h"
#include "platform/rtl/geometry.h"

#include <cstdint>

// A 32-bit surface the picture draws onto: rows top-down, blue, green, red, unused, stride in bytes.
struct BgraSurface
{
    std::uint8_t* Pixels = nullptr;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t Stride = 0;
};

// Draws the picture stretched into target (nearest pixel), clipped to the surface, as its
// transparency kind says: opaque pictures are copied, colour-keyed ones leave the key colour's pixels
// alone, alpha pictures are blended as (c x a + s x (255 - a) + 255) div 256 per channel. Alpha
// pictures are drawn into the whole target rectangle like the others. Nothing is drawn without a
// header or for an empty target.
void DrawPngOnto(const PngDocument& image, const BgraSurface& surface, const TRect& target);
