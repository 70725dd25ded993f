#include "platform/gdi/alpha_blend.h"

#include "platform/gdi/blits.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gradient_fill.h"
#include "platform/gdi/stretch.h"
#include "platform/gdi/transparent_blt.h"
#include "platform/rtl/libraries.h"

namespace {

// Two 8-bit lanes at a time (bits 0-7 and 16-23): Div255 of each lane's product, exact for
// products up to 255 * 255 as the scalar Div255 is.
inline std::uint32_t Div255Lanes(std::uint32_t lanes)
{
    lanes += 0x00800080;
    return ((lanes + ((lanes >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
}

// Adds two lane pairs, clamping each lane at 255.
inline std::uint32_t AddLanesSaturated(std::uint32_t a, std::uint32_t b)
{
    const std::uint32_t sum = a + b;
    const std::uint32_t carry = sum & 0x01000100;
    return (sum | (carry - (carry >> 8))) & 0x00FF00FF;
}

// BlendPixelOver, two channels per step.
inline std::uint32_t BlendLanes(std::uint32_t source, std::uint32_t dest, std::uint32_t constantAlpha,
                                bool sourceAlpha)
{
    std::uint32_t rb = source & 0x00FF00FF, ag = (source >> 8) & 0x00FF00FF;
    const std::uint32_t drb = dest & 0x00FF00FF, dag = (dest >> 8) & 0x00FF00FF;
    if (sourceAlpha) {
        if (constantAlpha != 255) {
            rb = Div255Lanes(rb * constantAlpha);
            ag = Div255Lanes(ag * constantAlpha);
        }
        const std::uint32_t inverse = 255 - (ag >> 16);
        rb = AddLanesSaturated(rb, Div255Lanes(drb * inverse));
        ag = AddLanesSaturated(ag, Div255Lanes(dag * inverse));
    } else {
        const std::uint32_t inverse = 255 - constantAlpha;
        rb = Div255Lanes(rb * constantAlpha + drb * inverse);
        ag = Div255Lanes(ag * constantAlpha + dag * inverse);
    }
    return rb | ag << 8;
}

} // namespace

void AlphaBlendRow(const std::uint32_t* source, std::uint32_t* dest, int count, BYTE constantAlpha,
                   bool sourceAlpha)
{
    const std::uint32_t constant = constantAlpha;
    if (sourceAlpha && constant == 255) {
        // Opaque and empty source pixels are the common case of glyphs and masks.
        for (int i = 0; i < count; ++i) {
            const std::uint32_t s = source[i];
            if ((s >> 24) == 255)
                dest[i] = s;
            else if (s != 0)
                dest[i] = BlendLanes(s, dest[i], 255, true);
        }
    } else if (sourceAlpha) {
        for (int i = 0; i < count; ++i)
            dest[i] = BlendLanes(source[i], dest[i], constant, true);
    } else {
        for (int i = 0; i < count; ++i)
            dest[i] = BlendLanes(source[i], dest[i], constant, false);
    }
}

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, BLENDFUNCTION blend)
{
    DeviceContext* destDC = FindDC(dest);
    DeviceContext* sourceDC = FindDC(source);
    if (!destDC || !sourceDC) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return FALSE;
    }
    if (blend.BlendOp != AC_SRC_OVER || width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0 ||
        !AreBlitCoordinates({x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight})) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return FALSE;
    }
    BlitSource blitSource;
    std::unique_ptr<DrawScope> sourceScope = OpenBlitSource(*sourceDC, blitSource);
    if (!sourceScope) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return FALSE;
    }
    const TPoint sourceCorner = sourceDC->LogicalToDevice(TPoint{sourceX, sourceY});
    const TRect sourceRect{sourceCorner.X, sourceCorner.Y, sourceCorner.X + sourceWidth,
                           sourceCorner.Y + sourceHeight};
    TRect inside;
    if (!IntersectRect(inside, sourceRect, TRect{0, 0, blitSource.View.Width, blitSource.View.Height}) ||
        inside != sourceRect) {
        if (sourceWidth != 0 && sourceHeight != 0) {
            SetGdiLastError(kGdiErrorInvalidParameter);
            return FALSE;
        }
    }
    if (RecordingDevice* recorder = destDC->Recorder()) {
        RecordedCall call;
        call.Function = "AlphaBlend";
        call.Points = {TPoint{x, y}, TPoint{sourceX, sourceY}};
        call.Rect = TRect{x, y, x + width, y + height};
        call.Values = {sourceWidth, sourceHeight, blend.SourceConstantAlpha, blend.AlphaFormat};
        call.Replay = SnapshotSourceReplay(blitSource, sourceRect, sourceDC->State.BkColor, sourceCorner,
                                           [=](HDC target, HDC memory, int sx, int sy) {
                                               AlphaBlend(target, x, y, width, height, memory, sx, sy,
                                                          sourceWidth, sourceHeight, blend);
                                           });
        recorder->Add(std::move(call));
        if (destDC->IsRecordingOnly())
            return TRUE;
    }
    const TPoint corner = destDC->LogicalToDevice(TPoint{x, y});
    const BYTE constantAlpha = blend.SourceConstantAlpha;
    const bool sourceAlpha = blend.AlphaFormat & AC_SRC_ALPHA;
    CombinePixels(*destDC, TRect{corner.X, corner.Y, corner.X + width, corner.Y + height}, false, false,
                  blitSource, sourceRect,
                  destDC->State.StretchMode == HALFTONE ? StretchFilter::Smooth : StretchFilter::Nearest,
                  [&](const std::uint32_t* s, std::uint32_t* d, int count, int, int) {
                      AlphaBlendRow(s, d, count, constantAlpha, sourceAlpha);
                  });
    return TRUE;
}

BOOL GdiAlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                   int sourceWidth, int sourceHeight, BLENDFUNCTION blend)
{
    return AlphaBlend(dest, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, blend);
}

void RegisterBitmapLibraryEntries()
{
    RegisterLibraryEntry("msimg32", "AlphaBlend", AlphaBlend);
    RegisterLibraryEntry("msimg32", "TransparentBlt", TransparentBlt);
    RegisterLibraryEntry("msimg32", "GradientFill", GradientFill);
    RegisterLibraryEntry("gdi32", "GdiAlphaBlend", GdiAlphaBlend);
    RegisterLibraryEntry("gdi32", "GdiTransparentBlt", TransparentBlt);
    RegisterLibraryEntry("gdi32", "GdiGradientFill", GradientFill);
}
