/*
 * Copies a rectangle between two DCs, skipping source pixels of one key colour. Handles and
 * extents are checked first, then the source is opened, then the call is recorded if the
 * destination has a recorder, and last the pixels are combined on the destination, unless it only
 * records.
 */
#include "platform/gdi/transparent_blt.h"

#include "platform/gdi/blits.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/stretch.h"

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                    int sourceWidth, int sourceHeight, UINT transparent)
{
    DeviceContext* destDC = FindDC(dest);
    DeviceContext* sourceDC = FindDC(source);
    if (!destDC || !sourceDC) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return FALSE;
    }
    // Zero extents pass this test; negative ones are refused.
    if (width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0 ||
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
    // The extents are added after the corner is converted, so they count device pixels.
    const TRect sourceRect{sourceCorner.X, sourceCorner.Y, sourceCorner.X + sourceWidth,
                           sourceCorner.Y + sourceHeight};
    if (RecordingDevice* recorder = destDC->Recorder()) {
        RecordedCall call;
        call.Function = "TransparentBlt";
        call.Points = {TPoint{x, y}, TPoint{sourceX, sourceY}};
        call.Rect = TRect{x, y, x + width, y + height};
        call.Values = {sourceWidth, sourceHeight, long(transparent)};
        // The replay draws from the memory DC it is handed and does not hold source, which may
        // have changed or gone by then.
        call.Replay = SnapshotSourceReplay(blitSource, sourceRect, sourceDC->State.BkColor, sourceCorner,
                                           [=](HDC target, HDC memory, int sx, int sy) {
                                               TransparentBlt(target, x, y, width, height, memory, sx, sy,
                                                              sourceWidth, sourceHeight, transparent);
                                           });
        recorder->Add(std::move(call));
        if (destDC->IsRecordingOnly())
            return TRUE;
    }
    const TPoint corner = destDC->LogicalToDevice(TPoint{x, y});
    const std::uint32_t key = PixelFromColorRef(transparent) & 0x00FFFFFF;
    // Nearest yields unblended source pixels; a smoothing filter would mix the key colour with its
    // neighbours and the comparison would miss it.
    CombinePixels(*destDC, TRect{corner.X, corner.Y, corner.X + width, corner.Y + height}, false, false,
                  blitSource, sourceRect, StretchFilter::Nearest,
                  [&](const std::uint32_t* s, std::uint32_t* d, int count, int, int) {
                      for (int i = 0; i < count; ++i)
                          if ((s[i] & 0x00FFFFFF) != key)
                              d[i] = s[i];
                  });
    return TRUE;
}
