#pragma once

#include "platform/gdi/pixel_view.h"
#include "platform/rtl/geometry.h"

#include <cstdint>
#include <vector>

enum class StretchFilter
{
    Nearest, // one source pixel per destination pixel, chosen by its centre: exact and repeatable
    Smooth,  // area average when shrinking, bilinear when enlarging; premultiplied channels
    // Shrinking ANDs every source pixel a destination pixel covers (black lines of masks
    // survive); enlarging picks like Nearest.
    AndScans,
    OrScans, // the same with OR (white lines survive)
};

// HALFTONE smooths, COLORONCOLOR picks, BLACKONWHITE ANDs and WHITEONBLACK ORs.
StretchFilter StretchFilterForMode(int stretchMode);

// Source index of destination index i when count destination pixels cover sourceCount source
// pixels: the source pixel under the destination pixel's centre.
constexpr int NearestSourceIndex(int i, int count, int sourceCount)
{
    return static_cast<int>((std::int64_t(2 * i + 1) * sourceCount) / (std::int64_t(2) * count));
}

// Scales sourceRect of source (normalised, inside the source) to a destWidth x destHeight image,
// mirrored as asked, and writes only the part of that image inside part (in destination image
// coordinates, within [0, destWidth) x [0, destHeight)) to out, row by row with outStride pixels.
// scratch is reused between calls.
struct StretchScratch
{
    std::vector<std::uint32_t> Rows; // source rows filtered across, a ring of them
    std::vector<int> RowInSlot;      // which source row each slot of the ring holds
};
void StretchPixels(const PixelView& source, const TRect& sourceRect, bool mirrorX, bool mirrorY,
                   int destWidth, int destHeight, const TRect& part, StretchFilter filter, std::uint32_t* out,
                   int outStride, StretchScratch& scratch);
