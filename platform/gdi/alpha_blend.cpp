#include "platform/gdi/alpha_blend.h"

#include "platform/gdi/blits.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gradient_fill.h"
#include "platform/gdi/stretch.h"
#include "platform/gdi/transparent_blt.h"
#include "platform/rtl/libraries.h"

#include <cstring>

namespace {

// Four pixels as eight 16-bit lanes. Each lane carries one channel at a time (blue and red, or
// green and alpha), so every product of two bytes and every sum below fits without spilling into
// the next lane, and the compiler turns each line into a few vector instructions on any x86-64.
using Lanes = std::uint16_t __attribute__((vector_size(16)));
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));

inline Lanes Div255Lanes(Lanes x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Lanes holding 256 .. 510 become 255, as the clamp of BlendPixelOver does.
inline Lanes Clamp255(Lanes x)
{
    const Lanes over = reinterpret_cast<Lanes>(x > 255);
    return (x | over) & 0xFF;
}

// Each pixel's alpha (the high lane of its green/alpha pair) copied into both of its lanes.
inline Lanes AlphaOfPairs(Lanes greenAlpha)
{
    const Pixels4 alpha = reinterpret_cast<Pixels4>(greenAlpha) >> 16;
    return reinterpret_cast<Lanes>(alpha | (alpha << 16));
}

// BlendPixelOver on four pixels.
inline Pixels4 BlendFour(Pixels4 source, Pixels4 dest, std::uint16_t constantAlpha, bool sourceAlpha)
{
    const Lanes s = reinterpret_cast<Lanes>(source), d = reinterpret_cast<Lanes>(dest);
    Lanes sLow = s & 0xFF, sHigh = s >> 8;
    const Lanes dLow = d & 0xFF, dHigh = d >> 8;
    Lanes low, high;
    if (sourceAlpha) {
        if (constantAlpha != 255) {
            sLow = Div255Lanes(sLow * constantAlpha);
            sHigh = Div255Lanes(sHigh * constantAlpha);
        }
        const Lanes inverse = 255 - AlphaOfPairs(sHigh);
        low = Clamp255(sLow + Div255Lanes(dLow * inverse));
        high = Clamp255(sHigh + Div255Lanes(dHigh * inverse));
    } else {
        const std::uint16_t inverse = 255 - constantAlpha;
        low = Div255Lanes(sLow * constantAlpha + dLow * inverse);
        high = Div255Lanes(sHigh * constantAlpha + dHigh * inverse);
    }
    return reinterpret_cast<Pixels4>(low | (high << 8));
}

#if defined(__x86_64__) || defined(__i386__)
// The same on eight pixels for processors with 256-bit integer vectors, which most machines the
// program meets have; the row code asks the processor once and picks this or the four-pixel path.
using WideLanes = std::uint16_t __attribute__((vector_size(32)));
using Pixels8 = std::uint32_t __attribute__((vector_size(32)));

[[gnu::target("avx2")]] inline WideLanes Div255Lanes(WideLanes x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
}

[[gnu::target("avx2")]] inline WideLanes Clamp255(WideLanes x)
{
    const WideLanes over = reinterpret_cast<WideLanes>(x > 255);
    return (x | over) & 0xFF;
}

[[gnu::target("avx2")]] inline WideLanes AlphaOfPairs(WideLanes greenAlpha)
{
    const Pixels8 alpha = reinterpret_cast<Pixels8>(greenAlpha) >> 16;
    return reinterpret_cast<WideLanes>(alpha | (alpha << 16));
}

[[gnu::target("avx2")]] inline Pixels8 BlendEight(Pixels8 source, Pixels8 dest, std::uint16_t constantAlpha,
                                                  bool sourceAlpha)
{
    const WideLanes s = reinterpret_cast<WideLanes>(source), d = reinterpret_cast<WideLanes>(dest);
    WideLanes sLow = s & 0xFF, sHigh = s >> 8;
    const WideLanes dLow = d & 0xFF, dHigh = d >> 8;
    WideLanes low, high;
    if (sourceAlpha) {
        if (constantAlpha != 255) {
            sLow = Div255Lanes(sLow * constantAlpha);
            sHigh = Div255Lanes(sHigh * constantAlpha);
        }
        const WideLanes inverse = 255 - AlphaOfPairs(sHigh);
        low = Clamp255(sLow + Div255Lanes(dLow * inverse));
        high = Clamp255(sHigh + Div255Lanes(dHigh * inverse));
    } else {
        const std::uint16_t inverse = 255 - constantAlpha;
        low = Div255Lanes(sLow * constantAlpha + dLow * inverse);
        high = Div255Lanes(sHigh * constantAlpha + dHigh * inverse);
    }
    return reinterpret_cast<Pixels8>(low | (high << 8));
}

// Blends count - count % 8 pixels; answers how many it did.
template <bool SourceAlpha>
[[gnu::target("avx2")]] int BlendRowWide(const std::uint32_t* source, std::uint32_t* dest, int count,
                                         std::uint16_t constantAlpha)
{
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        Pixels8 s, d;
        std::memcpy(&s, source + i, sizeof s);
        std::memcpy(&d, dest + i, sizeof d);
        d = BlendEight(s, d, constantAlpha, SourceAlpha);
        std::memcpy(dest + i, &d, sizeof d);
    }
    return i;
}

bool HasWideVectors()
{
    // The feature table may not be filled yet when drawing happens during static initialisation.
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#else
bool HasWideVectors()
{
    return false;
}

template <bool SourceAlpha>
int BlendRowWide(const std::uint32_t*, std::uint32_t*, int, std::uint16_t)
{
    return 0;
}
#endif

template <bool SourceAlpha>
void BlendRow(const std::uint32_t* source, std::uint32_t* dest, int count, std::uint16_t constantAlpha)
{
    int i = HasWideVectors() ? BlendRowWide<SourceAlpha>(source, dest, count, constantAlpha) : 0;
    for (; i + 4 <= count; i += 4) {
        Pixels4 s, d;
        std::memcpy(&s, source + i, sizeof s);
        std::memcpy(&d, dest + i, sizeof d);
        d = BlendFour(s, d, constantAlpha, SourceAlpha);
        std::memcpy(dest + i, &d, sizeof d);
    }
    for (; i < count; ++i)
        dest[i] = BlendPixelOver(source[i], dest[i], static_cast<BYTE>(constantAlpha), SourceAlpha);
}

} // namespace

void AlphaBlendRow(const std::uint32_t* source, std::uint32_t* dest, int count, BYTE constantAlpha,
                   bool sourceAlpha)
{
    if (sourceAlpha && constantAlpha == 255) {
        // Glyphs and masks are mostly opaque or empty pixels: those need no arithmetic (an opaque
        // pixel covers the destination, an empty one leaves it).
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            const std::uint32_t* s = source + i;
            if ((s[0] | s[1] | s[2] | s[3]) == 0)
                continue;
            if ((s[0] & s[1] & s[2] & s[3]) >> 24 == 255) {
                std::memcpy(dest + i, s, 4 * sizeof(std::uint32_t));
                continue;
            }
            Pixels4 sv, dv;
            std::memcpy(&sv, s, sizeof sv);
            std::memcpy(&dv, dest + i, sizeof dv);
            dv = BlendFour(sv, dv, 255, true);
            std::memcpy(dest + i, &dv, sizeof dv);
        }
        for (; i < count; ++i)
            dest[i] = BlendPixelOver(source[i], dest[i], 255, true);
    } else if (sourceAlpha) {
        BlendRow<true>(source, dest, count, constantAlpha);
    } else {
        BlendRow<false>(source, dest, count, constantAlpha);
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
