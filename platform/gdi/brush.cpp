/*
 * Builds brush objects and hands them out as GDI handles. Each creator fills a LOGBRUSH, which
 * Describe later copies back to callers, and registers the object through one helper. Pattern
 * brushes also copy the bitmap's pixels, so drawing reads that copy and not the bitmap. Bad
 * arguments set the GDI error and give a null handle.
 */
#include "platform/gdi/brush.h"

#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/device_context.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{

HBRUSH AddBrush(std::unique_ptr<BrushObject> brush)
{
    return static_cast<HBRUSH>(AddGdiObject(std::move(brush)));
}

}  // namespace

// A null buffer asks for the full record size, whatever size says. A size too small for either
// record writes nothing and returns 0.
int BrushObject::Describe(int size, void* buffer) const
{
    constexpr int kSize = static_cast<int>(sizeof(LOGBRUSH));
    if (!buffer)
        return kSize;
    if (size >= kSize) {
        std::memcpy(buffer, &Log, sizeof(LOGBRUSH));
        return kSize;
    }
    // Callers that read the brush with the 12-byte record of 32-bit code get style, colour and the
    // hatch as 32 bits; handles are table ids and fit.
    if (size >= kSize32) {
        const std::uint32_t fields[3] = {Log.lbStyle, Log.lbColor, static_cast<std::uint32_t>(Log.lbHatch)};
        std::memcpy(buffer, fields, sizeof(fields));
        return kSize32;
    }
    return 0;
}

BrushObject* FindBrush(HGDIOBJ handle)
{
    return FindGdiObjectOf<BrushObject>(handle);
}

// Masking with 7 also wraps negative coordinates correctly: -1 becomes 7, where % would leave -1.
// On the rising diagonal, (1, 7) and (7, 1) both sum to 8, which masks to 0, so they lie on the
// line.
bool HatchBit(int hatch, int x, int y)
{
    x &= 7;
    y &= 7;
    switch (hatch) {
    case HS_HORIZONTAL: return y == 0;
    case HS_VERTICAL: return x == 0;
    case HS_FDIAGONAL: return x == y;               // "\": down to the right
    case HS_BDIAGONAL: return ((x + y) & 7) == 0;   // "/": up to the right
    case HS_CROSS: return x == 0 || y == 0;
    case HS_DIAGCROSS: return x == y || ((x + y) & 7) == 0;
    }
    return false;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto brush = std::make_unique<BrushObject>();
    brush->Log = {BS_SOLID, color & 0x00FFFFFF, 0};
    return AddBrush(std::move(brush));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return nullptr;
    }
    auto brush = std::make_unique<BrushObject>();
    brush->Log = {BS_HATCHED, color & 0x00FFFFFF, static_cast<std::uintptr_t>(hatch)};
    return AddBrush(std::move(brush));
}

// Only the top-left part of a bitmap larger than kMaxPatternSide is kept. The handle stored in
// lbHatch is there for Describe; the pixels come from Pattern.
HBRUSH CreatePatternBrush(HBITMAP bitmapHandle)
{
    BitmapObject* bitmap = FindGdiObjectOf<BitmapObject>(bitmapHandle);
    if (!bitmap || bitmap->Width() <= 0 || bitmap->Height() <= 0) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return nullptr;
    }
    auto brush = std::make_unique<BrushObject>();
    brush->Log = {BS_PATTERN, 0, reinterpret_cast<std::uintptr_t>(bitmapHandle)};
    brush->PatternWidth = std::min(bitmap->Width(), kMaxPatternSide);
    brush->PatternHeight = std::min(bitmap->Height(), kMaxPatternSide);
    brush->PatternIsMonochrome = bitmap->IsMonochrome();
    brush->Pattern.resize(static_cast<std::size_t>(brush->PatternWidth) * brush->PatternHeight);
    {
        BitmapDrawScope scope(*bitmap);
        const PixelView& view = scope.View();
        for (int y = 0; y < brush->PatternHeight; ++y)
            for (int x = 0; x < brush->PatternWidth; ++x) {
                // Monochrome pixels are kept as 0 or 1 rather than as colours, because the text
                // and background colours that replace them belong to the DC and are known only
                // when drawing.
                const COLORREF color = ColorRefFromPixel(view.At(x, y));
                // A monochrome bitmap shows its 1 bits white.
                brush->Pattern[y * brush->PatternWidth + x] =
                    brush->PatternIsMonochrome ? (color == 0xFFFFFF ? 1u : 0u) : color;
            }
    }
    return AddBrush(std::move(brush));
}

// Solid, hatched and pattern styles go through their own creators, so their checks and error codes
// apply here too. The DIB pattern styles are refused as invalid parameters.
HBRUSH CreateBrushIndirect(const LOGBRUSH* log)
{
    if (!log) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return nullptr;
    }
    switch (log->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(log->lbColor);
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(log->lbHatch), log->lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8: return CreatePatternBrush(reinterpret_cast<HBITMAP>(log->lbHatch));
    case BS_NULL: {
        auto brush = std::make_unique<BrushObject>();
        brush->Log = {BS_NULL, 0, 0};
        return AddBrush(std::move(brush));
    }
    }
    SetGdiLastError(kGdiErrorInvalidParameter);
    return nullptr;
}
