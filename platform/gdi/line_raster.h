#pragma once

#include "platform/gdi/device_context.h"
#include "platform/gdi/pixel_view.h"
#include "platform/gdi/region.h"

#include <vector>

// What drawing needs to know of the selected pen.
struct PenInfo
{
    bool IsNull = false;
    int Width = 1;
    UINT Style = 0;       // PS_SOLID .. PS_ALTERNATE
    UINT EndCap = 0;      // PS_ENDCAP_ROUND, _SQUARE or _FLAT
    COLORREF Color = 0;
    bool IsInsideFrame = false;
    bool IsCosmetic() const { return Width <= 1; }
};

PenInfo CurrentPen(const DeviceContext& dc);

// Whether the index-th pixel along a cosmetic line of the style is a dash (true) or a gap; solid
// styles are all dash.
bool IsDashPixel(UINT style, long long index);

// The pixels of a one-pixel line from a towards b, b itself excluded, in the classic integer
// stepping: along the major axis one pixel per step, the minor coordinate the nearest integer to
// the exact line, halves rounded towards the start's side. Calls plot(x, y, index) for the pixels
// inside bounds only; index counts from a, so dash patterns stay in step however the line is cut.
template <typename F>
void WalkLine(TPoint a, TPoint b, const TRect& bounds, F plot);

// Draws an open or closed polyline of device points with the pen. One-pixel pens draw pixel by
// pixel with their dash pattern (gaps in the background colour when the background mode is
// OPAQUE) and the dash phase runs on across the segments; wider pens are filled as one stroke
// region with round joins, so XOR never doubles a pixel.
void StrokePolyline(DeviceContext& dc, const PixelView& view, const std::vector<TPoint>& points, bool closed,
                    const PenInfo& pen);

// The pixels a wide pen covers along the polyline (round joins; caps as the pen says).
Region StrokeRegion(const std::vector<TPoint>& points, bool closed, const PenInfo& pen, const TRect& limit);

// ---- template definitions -----------------------------------------------------------------------

namespace line_detail
{
// Minor-axis offset of step i of a line with major length major and minor length minor.
inline long long MinorAt(long long i, long long major, long long minor)
{
    // 128 bits: coordinates span 32 bits each, so the product can pass 64.
    const __int128 numerator = static_cast<__int128>(2 * minor) * i + major - 1;
    return static_cast<long long>(numerator / (2 * major));
}
}  // namespace line_detail

template <typename F>
void WalkLine(TPoint a, TPoint b, const TRect& bounds, F plot)
{
    const long long dx = static_cast<long long>(b.X) - a.X;
    const long long dy = static_cast<long long>(b.Y) - a.Y;
    const long long adx = dx < 0 ? -dx : dx;
    const long long ady = dy < 0 ? -dy : dy;
    const int sx = dx < 0 ? -1 : 1;
    const int sy = dy < 0 ? -1 : 1;
    const bool xMajor = adx >= ady;
    const long long major = xMajor ? adx : ady;
    const long long minor = xMajor ? ady : adx;
    if (major == 0)
        return;
    auto pointAt = [&](long long i) {
        const long long m = line_detail::MinorAt(i, major, minor);
        const long long x = a.X + (xMajor ? sx * i : sx * m);
        const long long y = a.Y + (xMajor ? sy * m : sy * i);
        return std::pair<long long, long long>{x, y};
    };
    // Steps whose major coordinate lies in bounds, then narrowed by the minor coordinate, which
    // moves monotonically: a line of any length costs only the pixels it shows.
    const long long majorStart = xMajor ? a.X : a.Y;
    const int majorSign = xMajor ? sx : sy;
    const long long lo = xMajor ? bounds.Left : bounds.Top;
    const long long hi = xMajor ? bounds.Right : bounds.Bottom;
    long long first = majorSign > 0 ? lo - majorStart : majorStart - (hi - 1);
    long long last = majorSign > 0 ? hi - 1 - majorStart : majorStart - lo;
    first = first < 0 ? 0 : first;
    last = last > major - 1 ? major - 1 : last;
    if (first > last)
        return;
    // The minor coordinate is monotone in i: find the first and last inside steps by bisection.
    auto minorInside = [&](long long i) {
        const auto [x, y] = pointAt(i);
        return xMajor ? (y >= bounds.Top && y < bounds.Bottom) : (x >= bounds.Left && x < bounds.Right);
    };
    auto minorBefore = [&](long long i) {  // true while still before the inside range
        const auto [x, y] = pointAt(i);
        const long long v = xMajor ? y : x;
        const int s = xMajor ? sy : sx;
        const long long vlo = xMajor ? bounds.Top : bounds.Left;
        const long long vhi = xMajor ? bounds.Bottom : bounds.Right;
        return s > 0 ? v < vlo : v >= vhi;
    };
    if (!minorInside(first)) {
        long long l = first, h = last + 1;  // first index not before the range, in [first, last + 1]
        while (l < h) {
            const long long mid = l + (h - l) / 2;
            if (minorBefore(mid))
                l = mid + 1;
            else
                h = mid;
        }
        first = l;
    }
    // From the first inside step on, the minor offset is carried along instead of divided out
    // afresh: the remainder of MinorAt's division grows by 2 * minor per step and, as minor never
    // exceeds major, passes 2 * major at most once.
    const long long twoMajor = 2 * major, twoMinor = 2 * minor;
    const __int128 numerator = static_cast<__int128>(twoMinor) * first + major - 1;
    long long m = static_cast<long long>(numerator / twoMajor);
    long long remainder = static_cast<long long>(numerator - static_cast<__int128>(m) * twoMajor);
    for (long long i = first; i <= last; ++i) {
        const long long x = a.X + (xMajor ? sx * i : sx * m);
        const long long y = a.Y + (xMajor ? sy * m : sy * i);
        if (x < bounds.Left || x >= bounds.Right || y < bounds.Top || y >= bounds.Bottom)
            break;
        plot(static_cast<int>(x), static_cast<int>(y), i);
        remainder += twoMinor;
        if (remainder >= twoMajor) {
            remainder -= twoMajor;
            ++m;
        }
    }
}
