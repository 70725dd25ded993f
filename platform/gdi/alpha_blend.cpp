#include "platform/gdi/alpha_blend.h"

#include "platform/gdi/blits.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gradient_fill.h"
#include "platform/gdi/stretch.h"
#include "platform/gdi/transparent_blt.h"
#include "platform/rtl/libraries.h"

void AlphaBlendRow(const std::uint32_t* source, std::uint32_t* dest, int count, BYTE constantAlpha,
                   bool sourceAlpha)
{
    if (sourceAlpha) {
        for (int i = 0; i < count; ++i) {
            const std::uint32_t s = source[i];
            const std::uint32_t alpha = s >> 24;
            // Opaque and empty source pixels are the common case of glyphs and masks.
            if (constantAlpha == 255 && alpha == 255)
                dest[i] = s;
            else if (!(constantAlpha == 255 && s == 0))
                dest[i] = BlendPixelOver(s, dest[i], constantAlpha, true);
        }
    } else {
        for (int i = 0; i < count; ++i)
            dest[i] = BlendPixelOver(source[i], dest[i], constantAlpha, false);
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
    if (blend.BlendOp != AC_SRC_OVER || width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0) {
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
                  blitSource, sourceRect, StretchFilterForMode(destDC->State.StretchMode),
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
