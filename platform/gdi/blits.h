#pragma once

#include "platform/gdi/pixel_view.h"
#include "platform/gdi/rop3.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

class DeviceContext;
enum class StretchFilter;

// Block transfers with ternary raster operations. Coordinates are logical; the destination (and
// the source DC's) origins move them. Every write goes through the destination's clip.
//
// Colour conversions between a source and a destination of different kinds, where monochrome
// means a device-dependent 1-bit bitmap (IsMonochromeSurface); a 1-bit DIB section draws and is
// drawn through its colour table like any other DIB:
// - colour to monochrome: a source pixel equal to the source DC's background colour becomes
//   white (1), every other pixel black (0);
// - monochrome to colour: white (1) takes the destination DC's background colour, black (0) its
//   text colour;
// - the brush on a monochrome destination is reduced to black or white (IsLightPixel).
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
// A negative width or height on either side mirrors the picture; the rectangle then spans
// x + width + 1 .. x (and likewise for the others). COLORONCOLOR picks the source pixel under
// each destination pixel's centre; HALFTONE averages; when shrinking, BLACKONWHITE (a new DC's
// mode) ANDs the source pixels each destination pixel covers and WHITEONBLACK ORs them, so thin
// black or white lines of masks survive.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);
BOOL PatBlt(HDC dest, int x, int y, int width, int height, DWORD rop);

// MaskBlt: where the monochrome mask is white the foreground ROP applies, elsewhere the
// background ROP (MAKEROP4(fore, back)). Without a mask it is BitBlt with the foreground ROP.
constexpr DWORD MAKEROP4(DWORD fore, DWORD back)
{
    return ((back << 8) & 0xFF000000u) | fore;
}
BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
             HBITMAP mask, int maskX, int maskY, DWORD rop);

// Coordinates and extents beyond +-2^27 are refused by every blit: device space never comes near
// them, and keeping sums of two of them inside 32 bits rules out overflow.
inline constexpr long kMaxBlitCoordinate = 1L << 27;
bool AreBlitCoordinates(std::initializer_list<long> values);

// Whether the DC draws on a monochrome device-dependent bitmap.
bool IsMonochromeSurface(DeviceContext& dc);

// The engine under every blit of the drawing layer (BitBlt, StretchBlt, the DIB transfers).
// Source pixels come as a view; how to turn them into destination pixels is said by Kind.
struct BlitSource
{
    enum class Kind
    {
        Colour,      // colour pixels; to a monochrome destination by the background rule
        Monochrome,  // black/white pixels; to colour by the destination's text/background colours
        Independent, // DIB pixels; to a monochrome destination by lightness
    };
    PixelView View;
    Kind SourceKind = Kind::Colour;
    std::uint32_t BkPixel = 0; // the source DC's background colour, for Kind::Colour
};

// Transfers sourceRect of source (any rectangle; pixels outside the view are never read: an
// unscaled blit shrinks to the part that exists, a scaled one stretches that part over the whole
// destination) to destRect, both normalised, in device coordinates of dc. source may be null when the ROP
// does not use it. Returns false only for a bad argument; a DC without a target draws nothing and succeeds.
bool BlitPixels(DeviceContext& dc, const TRect& destRect, bool mirrorX, bool mirrorY,
                const BlitSource* source, const TRect& sourceRect, DWORD rop);

// The same transfer with the per-row work given by the caller (AlphaBlend, TransparentBlt):
// combine(source, destination, count, x, y) gets count converted (and scaled) source pixels for
// device row y from column x. The source must be given.
using BlitRowCombiner = std::function<void(const std::uint32_t*, std::uint32_t*, int, int, int)>;
bool CombinePixels(DeviceContext& dc, const TRect& destRect, bool mirrorX, bool mirrorY,
                   const BlitSource& source, const TRect& sourceRect, StretchFilter filter,
                   const BlitRowCombiner& combine);

// Reads the source side of a blit from a DC: its target's pixels, the kind they are and its
// background colour. The view stays valid while the returned scope lives.
class DrawScope;
std::unique_ptr<DrawScope> OpenBlitSource(DeviceContext& dc, BlitSource& source);

// A recording's replay for a call that reads a source DC: the source pixels are copied now, and
// on replay draw(target, memoryDC, sourceX, sourceY) runs with a memory DC holding that copy
// (sourceX/Y being where sourceCorner landed in it) and the source's background colour.
std::function<void(HDC)> SnapshotSourceReplay(const BlitSource& source, const TRect& sourceRect,
                                              COLORREF sourceBk, const TPoint& sourceCorner,
                                              std::function<void(HDC, HDC, int, int)> draw);
