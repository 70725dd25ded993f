#pragma once

#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/pixel_view.h"
#include "platform/gdi/region.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Sets count pixels to one value. Stores go out sixteen bytes at a time once the pointer is
// aligned (rows of a rectangle start anywhere), so no store straddles two cache lines; a plain loop
// over 32-bit values is not vectorised at the default optimisation level.
inline void FillPixels(std::uint32_t* pixels, std::size_t count, std::uint32_t value)
{
    using Four = std::uint32_t __attribute__((vector_size(16)));
    const Four four{value, value, value, value};
    while (count > 0 && (reinterpret_cast<std::uintptr_t>(pixels) & 15u) != 0) {
        *pixels++ = value;
        --count;
    }
    for (; count >= 16; count -= 16, pixels += 16) {
        std::memcpy(pixels, &four, 16);
        std::memcpy(pixels + 4, &four, 16);
        std::memcpy(pixels + 8, &four, 16);
        std::memcpy(pixels + 12, &four, 16);
    }
    for (; count >= 4; count -= 4, pixels += 4)
        std::memcpy(pixels, &four, 16);
    while (count-- > 0)
        *pixels++ = value;
}

// ROP2: the pen or brush colour P mixed with the destination D bit by bit. Mode m's truth table is
// the four bits of m - 1, indexed by P * 2 + D. Mixes that ignore the destination leave an opaque
// pixel; the others keep the destination's alpha, so drawing twice in XOR restores it exactly.
inline std::uint32_t MixRop2(int rop2, std::uint32_t pen, std::uint32_t destination)
{
    const unsigned table = static_cast<unsigned>(rop2 - 1) & 15u;
    std::uint32_t result = 0;
    if (table & 1u)
        result |= ~pen & ~destination;
    if (table & 2u)
        result |= ~pen & destination;
    if (table & 4u)
        result |= pen & ~destination;
    if (table & 8u)
        result |= pen & destination;
    const bool readsDestination = ((table ^ (table >> 1)) & 5u) != 0;
    return (result & 0x00FFFFFFu) | (readsDestination ? (destination & 0xFF000000u) : 0xFF000000u);
}

// When everything drawable on the DC (target bounds, clip, the target's visible region) is one
// rectangle, answers true and sets box to it (empty when nothing may be drawn), so that painters
// can cut against it directly; answers false when ForEachClipRect must be walked.
bool SimpleClipBox(DeviceContext& dc, TRect& box);

// Paints each pixel of the device region that the DC's clip allows, mixing colour by rop2.
void PaintRegionSolid(DeviceContext& dc, const PixelView& view, const Region& region, COLORREF color, int rop2);

// Fills the device region with the brush: solid, hatched (gaps in the background colour when the
// background mode is OPAQUE, untouched when TRANSPARENT), or a pattern (monochrome patterns take
// the text colour for 0 bits and the background colour for 1 bits). Patterns are aligned to the
// brush origin in device pixels. A null brush paints nothing.
void PaintRegionBrush(DeviceContext& dc, const PixelView& view, const Region& region, const BrushObject& brush,
                      int rop2);
void PaintRectBrush(DeviceContext& dc, const PixelView& view, const TRect& deviceRect, const BrushObject& brush,
                    int rop2);
// Paints one rectangle that already lies within the drawable area (see SimpleClipBox) with the
// brush, as PaintRegionBrush paints each of its pieces.
void PaintClippedRectBrush(DeviceContext& dc, const PixelView& view, const TRect& rect, const BrushObject& brush,
                           int rop2);
