/*
 * Turns pen requests into GDI objects and copies their settings back out. Both creation routes
 * check the style, reduce the request to one LOGPEN the drawing code can honour, and pass it to
 * AddPen, which gives a new PenObject to AddGdiObject and returns its handle. Bad arguments set
 * the last error and return null before any object is made.
 */
#include "platform/gdi/pen.h"

#include "platform/gdi/device_context.h"

#include <cstring>
#include <memory>

namespace
{

bool IsKnownStyle(UINT style)
{
    // Callers mask with PS_STYLE_MASK first: PS_DASH with a flat cap is 0x201, which would fail
    // this test unmasked.
    return style <= PS_ALTERNATE;
}

HPEN AddPen(const LOGPEN& log, bool isExtended)
{
    auto pen = std::make_unique<PenObject>();
    pen->Log = log;
    pen->IsExtended = isExtended;
    return static_cast<HPEN>(AddGdiObject(std::move(pen)));
}

}  // namespace

int PenObject::Describe(int size, void* buffer) const
{
    constexpr int kSize = static_cast<int>(sizeof(LOGPEN));
    if (!buffer)
        return kSize;
    // A short buffer gets nothing at all, never a partial record.
    if (size < kSize)
        return 0;
    std::memcpy(buffer, &Log, sizeof(LOGPEN));
    return kSize;
}

PenObject* FindPen(HGDIOBJ handle)
{
    return FindGdiObjectOf<PenObject>(handle);
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    if (!IsKnownStyle(static_cast<UINT>(style) & PS_STYLE_MASK)) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return nullptr;
    }
    LOGPEN log;
    log.lopnStyle = static_cast<UINT>(style);
    log.lopnWidth = {width < 0 ? 0 : width, 0};
    log.lopnColor = color & 0x00FFFFFF;
    // Dashed styles are cosmetic: wider dashed pens draw solid, as they do on the original.
    const UINT kind = log.lopnStyle & PS_STYLE_MASK;
    // Only the style bits are swapped, so caps and joins survive: 0x201 at width 3 becomes 0x200.
    if (log.lopnWidth.X > 1 && kind >= PS_DASH && kind <= PS_DASHDOTDOT)
        log.lopnStyle = (log.lopnStyle & ~PS_STYLE_MASK) | PS_SOLID;
    return AddPen(log, false);
}

HPEN CreatePenIndirect(const LOGPEN* log)
{
    if (!log) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return nullptr;
    }
    return CreatePen(static_cast<int>(log->lopnStyle), log->lopnWidth.X, log->lopnColor);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD /*styleCount*/, const DWORD* /*styles*/)
{
    if (!brush || !IsKnownStyle(style & PS_STYLE_MASK)) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return nullptr;
    }
    LOGPEN log;
    log.lopnStyle = style;
    if ((style & PS_STYLE_MASK) == PS_USERSTYLE)
        log.lopnStyle = (style & ~PS_STYLE_MASK) | PS_SOLID;
    // Tested after the user style, so a null brush wins and the pen draws nothing.
    if (brush->lbStyle == BS_NULL)
        log.lopnStyle = (style & ~PS_STYLE_MASK) | PS_NULL;
    // Cosmetic pens are one pixel wide whatever width says.
    log.lopnWidth = {(style & PS_TYPE_MASK) == PS_GEOMETRIC ? static_cast<int>(width) : 1, 0};
    log.lopnColor = brush->lbColor & 0x00FFFFFF;
    return AddPen(log, true);
}
