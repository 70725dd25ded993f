#pragma once

#include "platform/rtl/windows_types.h"

#include <cstdint>

inline constexpr BYTE AC_SRC_OVER = 0x00;
inline constexpr BYTE AC_SRC_ALPHA = 0x01;

struct BLENDFUNCTION
{
    BYTE BlendOp = AC_SRC_OVER;
    BYTE BlendFlags = 0;
    BYTE SourceConstantAlpha = 255;
    BYTE AlphaFormat = 0;
};

// x / 255 rounded to nearest, exact for every x in [0, 255 * 255].
constexpr std::uint32_t Div255(std::uint32_t x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// One pixel of AlphaBlend, in integers, so that results are the same everywhere. With c the
// constant alpha and every channel (blue, green, red, alpha) premultiplied:
//   with AC_SRC_ALPHA:  s' = Div255(s * c) per channel; d = min(255, s' + Div255(d * (255 - s'.alpha)))
//   without it:         d = Div255(s * c + d * (255 - c)) per channel, alpha included
// The clamp only matters for pixels whose colour exceeds their alpha, which premultiplied
// pixels never do.
constexpr std::uint32_t BlendPixelOver(std::uint32_t source, std::uint32_t dest, BYTE constantAlpha,
                                       bool sourceAlpha)
{
    std::uint32_t result = 0;
    if (sourceAlpha) {
        std::uint32_t s[4];
        for (int c = 0; c < 4; ++c) {
            const std::uint32_t v = (source >> (8 * c)) & 0xFF;
            s[c] = constantAlpha == 255 ? v : Div255(v * constantAlpha);
        }
        const std::uint32_t inverse = 255 - s[3];
        for (int c = 0; c < 4; ++c) {
            const std::uint32_t v = s[c] + Div255(((dest >> (8 * c)) & 0xFF) * inverse);
            result |= (v > 255 ? 255 : v) << (8 * c);
        }
    } else {
        for (int c = 0; c < 4; ++c) {
            const std::uint32_t v = Div255(((source >> (8 * c)) & 0xFF) * constantAlpha +
                                           ((dest >> (8 * c)) & 0xFF) * (255u - constantAlpha));
            result |= v << (8 * c);
        }
    }
    return result;
}

void AlphaBlendRow(const std::uint32_t* source, std::uint32_t* dest, int count, BYTE constantAlpha,
                   bool sourceAlpha);

// Blends the source rectangle over the destination rectangle; when the sizes differ the source is
// smoothed if the destination's stretch mode is HALFTONE, else scaled by picking pixels. Fails for negative
// extents, a source rectangle outside the source, or a blend operation other than AC_SRC_OVER.
BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, BLENDFUNCTION blend);
BOOL GdiAlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                   int sourceWidth, int sourceHeight, BLENDFUNCTION blend);

// Enters AlphaBlend, TransparentBlt and GradientFill in the late-bound library table ("msimg32",
// and the gdi32 aliases); called by InitializeGdi.
void RegisterBitmapLibraryEntries();
