#include "platform/gdi/drawing.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/line_raster.h"
#include "platform/gdi/paths.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/scratch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

struct DashPattern
{
    int Lengths[6];
    int Count;
    int Total;
};

// Cosmetic dash lengths in pixels, on and off alternately.
constexpr DashPattern kDash{{18, 6}, 2, 24};
constexpr DashPattern kDot{{3, 3}, 2, 6};
constexpr DashPattern kDashDot{{9, 6, 3, 6}, 4, 24};
constexpr DashPattern kDashDotDot{{9, 3, 3, 3, 3, 3}, 6, 24};
constexpr DashPattern kAlternate{{1, 1}, 2, 2};

const DashPattern* PatternOf(UINT style)
{
    switch (style) {
    case PS_DASH: return &kDash;
    case PS_DOT: return &kDot;
    case PS_DASHDOT: return &kDashDot;
    case PS_DASHDOTDOT: return &kDashDotDot;
    case PS_ALTERNATE: return &kAlternate;
    }
    return nullptr;
}

bool IsDashOn(const DashPattern& pattern, long long index)
{
    int position = static_cast<int>(index % pattern.Total);
    for (int i = 0; i < pattern.Count; ++i) {
        if (position < pattern.Lengths[i])
            return i % 2 == 0;
        position -= pattern.Lengths[i];
    }
    return true;
}

std::vector<TPoint> ToDevice(const DeviceContext& dc, const TPoint* points, std::size_t count)
{
    std::vector<TPoint> result;
    result.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        result.push_back(dc.LogicalToDevice(points[i]));
    return result;
}

void DrawPolylineOnDC(DeviceContext& dc, const std::vector<TPoint>& devicePoints, bool closed)
{
    const PenInfo pen = CurrentPen(dc);
    if (pen.IsNull || devicePoints.size() < 2)
        return;
    DrawScope scope(dc);
    if (!scope.IsValid())
        return;
    StrokePolyline(dc, scope.View(), devicePoints, closed, pen);
    scope.MarkChanged();
}

}  // namespace

bool IsDashPixel(UINT style, long long index)
{
    const DashPattern* dash = PatternOf(style);
    return !dash || IsDashOn(*dash, index);
}

PenInfo CurrentPen(const DeviceContext& dc)
{
    PenInfo info;
    const PenObject* pen = FindPen(dc.State.Pen);
    if (!pen)
        return info;  // black, one pixel
    info.Style = pen->Style();
    info.IsNull = info.Style == PS_NULL;
    info.Width = pen->Width();
    info.EndCap = pen->Log.lopnStyle & PS_ENDCAP_MASK;
    info.Color = pen->Log.lopnColor;
    info.IsInsideFrame = info.Style == PS_INSIDEFRAME;
    return info;
}

namespace
{

// Turns a polygon counter-clockwise on screen, so that with WINDING all pieces of a stroke add up
// to their union in one scan.
void Orient(std::vector<PointF>& polygon)
{
    double area = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const PointF& p = polygon[i];
        const PointF& q = polygon[(i + 1) % polygon.size()];
        area += p.X * q.Y - q.X * p.Y;
    }
    if (area < 0)
        std::reverse(polygon.begin(), polygon.end());
}

// The pieces of a wide stroke, kept in lists that are reused from stroke to stroke: Count lists
// are in use, the rest only keep their capacity.
struct StrokePieces
{
    std::vector<std::vector<PointF>> Lists;
    std::size_t Count = 0;
    // The disc's corners relative to a pixel's centre, worked out once per stroke.
    std::vector<PointF> Disc;

    std::vector<PointF>& Next()
    {
        if (Count == Lists.size())
            Lists.emplace_back();
        std::vector<PointF>& list = Lists[Count++];
        list.clear();
        return list;
    }
};
struct StrokePiecesTag;

// The disc a round pen leaves at a pixel is a polygon close enough that it covers the same pixel
// centres as the true circle at the widths pens have.
void PrepareDisc(StrokePieces& pieces, double radius)
{
    const int sides = std::clamp(static_cast<int>(radius * 8), 16, 64);
    // Circumscribed slightly so the polygon's flats do not cut centres on the circle.
    const double r = radius / std::cos(std::numbers::pi / sides);
    pieces.Disc.clear();
    for (int i = 0; i < sides; ++i) {
        const double angle = 2 * std::numbers::pi * (i + 0.5) / sides;
        pieces.Disc.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
}

void AddDisc(StrokePieces& pieces, TPoint p)
{
    std::vector<PointF>& polygon = pieces.Next();
    for (const PointF& d : pieces.Disc)
        polygon.push_back({p.X + 0.5 + d.X, p.Y + 0.5 + d.Y});
    Orient(polygon);
}

// Fills pieces with the quadrilaterals along the segments and the discs at joins and round caps.
void BuildStrokePieces(const std::vector<TPoint>& points, bool closed, const PenInfo& pen, StrokePieces& pieces)
{
    const int width = pen.Width;
    const double half = width / 2.0;
    pieces.Count = 0;
    PrepareDisc(pieces, half);
    const std::size_t n = points.size();
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const TPoint a = points[i];
        const TPoint b = points[(i + 1) % n];
        const double ax = a.X + 0.5, ay = a.Y + 0.5, bx = b.X + 0.5, by = b.Y + 0.5;
        const double length = std::hypot(bx - ax, by - ay);
        if (length > 0) {
            const double ux = (bx - ax) / length, uy = (by - ay) / length;
            const double nx = -uy * half, ny = ux * half;
            // Square caps reach half the width past the open ends.
            const bool extendStart = !closed && i == 0 && pen.EndCap == PS_ENDCAP_SQUARE;
            const bool extendEnd = !closed && i + 1 == segments && pen.EndCap == PS_ENDCAP_SQUARE;
            const double sx = ax - (extendStart ? ux * half : 0), sy = ay - (extendStart ? uy * half : 0);
            const double ex = bx + (extendEnd ? ux * half : 0), ey = by + (extendEnd ? uy * half : 0);
            std::vector<PointF>& quad = pieces.Next();
            quad.push_back({sx + nx, sy + ny});
            quad.push_back({ex + nx, ey + ny});
            quad.push_back({ex - nx, ey - ny});
            quad.push_back({sx - nx, sy - ny});
            Orient(quad);
        }
        // Round joins everywhere, round caps at open ends unless the pen asks otherwise.
        const bool isOpenStart = !closed && i == 0;
        if (!isOpenStart || pen.EndCap == PS_ENDCAP_ROUND)
            AddDisc(pieces, a);
        const bool isOpenEnd = !closed && i + 1 == segments;
        if (isOpenEnd && pen.EndCap == PS_ENDCAP_ROUND)
            AddDisc(pieces, b);
    }
}

// Whether a wide stroke through points can touch limit: the points' bounds grown by half the
// pen's width (and a pixel for rounding) meet it. A stroke that cannot is skipped before its
// pieces are built.
bool StrokeCanReach(const std::vector<TPoint>& points, int width, const TRect& limit)
{
    long long left = points.front().X, right = left, top = points.front().Y, bottom = top;
    for (const TPoint& p : points) {
        left = std::min<long long>(left, p.X);
        right = std::max<long long>(right, p.X);
        top = std::min<long long>(top, p.Y);
        bottom = std::max<long long>(bottom, p.Y);
    }
    const long long reach = width / 2 + 1;
    return left - reach < limit.Right && right + reach >= limit.Left && top - reach < limit.Bottom &&
           bottom + reach >= limit.Top;
}

}  // namespace

Region StrokeRegion(const std::vector<TPoint>& points, bool closed, const PenInfo& pen, const TRect& limit)
{
    ScratchLease<StrokePieces, StrokePiecesTag> pieces;
    BuildStrokePieces(points, closed, pen, *pieces);
    std::vector<std::vector<PointF>> polygons(pieces->Lists.begin(),
                                              pieces->Lists.begin() + static_cast<std::ptrdiff_t>(pieces->Count));
    return PolygonRegionF(polygons, WINDING, limit);
}

void StrokePolyline(DeviceContext& dc, const PixelView& view, const std::vector<TPoint>& points, bool closed,
                    const PenInfo& pen)
{
    if (pen.IsNull || points.size() < 2)
        return;
    const TRect bounds{0, 0, view.Width, view.Height};
    if (!pen.IsCosmetic()) {
        TRect box;
        if (!SimpleClipBox(dc, box)) {
            PaintRegionSolid(dc, view, StrokeRegion(points, closed, pen, bounds), pen.Color, dc.State.Rop2);
            return;
        }
        // One drawable rectangle: the stroke's runs are painted as the scan finds them. They never
        // overlap, so each pixel is mixed once, as through the stroke's region.
        TRect limit;
        if (!IntersectRect(limit, box, bounds) || !StrokeCanReach(points, pen.Width, limit))
            return;
        ScratchLease<StrokePieces, StrokePiecesTag> pieces;
        BuildStrokePieces(points, closed, pen, *pieces);
        const int rop2 = dc.State.Rop2;
        const std::uint32_t pixel = PixelFromColorRef(pen.Color);
        if (rop2 == R2_COPYPEN) {
            ForEachPolygonSpan(pieces->Lists, pieces->Count, WINDING, limit, [&](int y, int left, int right) {
                FillPixels(view.Row(y) + left, static_cast<std::size_t>(right - left), pixel);
            });
            return;
        }
        const std::uint32_t onZero = MixRop2(rop2, pixel, 0u);
        const std::uint32_t follows = onZero ^ MixRop2(rop2, pixel, 0xFFFFFFFFu);
        ForEachPolygonSpan(pieces->Lists, pieces->Count, WINDING, limit, [&](int y, int left, int right) {
            std::uint32_t* row = view.Row(y);
            for (int x = left; x < right; ++x)
                row[x] = onZero ^ (row[x] & follows);
        });
        return;
    }
    // The drawable area, looked up per pixel only when it is more than one rectangle.
    TRect clipBox;
    const bool isSimple = SimpleClipBox(dc, clipBox);
    const Region drawable = isSimple ? Region() : dc.DrawableRegion();
    if (isSimple ? clipBox.Left >= clipBox.Right : drawable.IsEmpty())
        return;
    if (!isSimple)
        clipBox = drawable.Bounds();
    const DashPattern* dash = PatternOf(pen.Style);
    // With the colour fixed, each mix keeps, flips, clears or sets every destination bit; the
    // answers for an all-zero and an all-one destination say which (see MixRop2).
    const int rop2 = dc.State.Rop2;
    const std::uint32_t penPixel = PixelFromColorRef(pen.Color);
    const std::uint32_t gapPixel = PixelFromColorRef(dc.State.BkColor);
    const std::uint32_t penOnZero = MixRop2(rop2, penPixel, 0u);
    const std::uint32_t penFollows = penOnZero ^ MixRop2(rop2, penPixel, 0xFFFFFFFFu);
    const std::uint32_t gapOnZero = MixRop2(rop2, gapPixel, 0u);
    const std::uint32_t gapFollows = gapOnZero ^ MixRop2(rop2, gapPixel, 0xFFFFFFFFu);
    const bool paintGaps = dc.State.BkMode == OPAQUE;
    long long phase = 0;
    const std::size_t n = points.size();
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t s = 0; s < segments; ++s) {
        const TPoint a = points[s];
        const TPoint b = points[(s + 1) % n];
        WalkLine(a, b, clipBox, [&](int x, int y, long long index) {
            if (!isSimple && !drawable.Contains({x, y}))
                return;
            std::uint32_t& pixel = view.At(x, y);
            if (!dash || IsDashOn(*dash, phase + index))
                pixel = penOnZero ^ (pixel & penFollows);
            else if (paintGaps)
                pixel = gapOnZero ^ (pixel & gapFollows);
        });
        phase += std::max(std::abs(static_cast<long long>(b.X) - a.X), std::abs(static_cast<long long>(b.Y) - a.Y));
    }
}

// ---- The public line functions ------------------------------------------------------------------

BOOL MoveToEx(HDC handle, int x, int y, TPoint* previous)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->State.CurrentPosition;
    if (RecordingDevice* r = dc->Recorder(); r && !PathTakesShapes(*dc))
        r->Add({.Function = "MoveToEx", .Points = {{x, y}}, .Replay = [x, y](HDC d) { MoveToEx(d, x, y, nullptr); }});
    dc->State.CurrentPosition = {x, y};
    if (dc->Path.IsOpen)
        PathMoveTo(*dc, dc->LogicalToDevice(TPoint{x, y}));
    return TRUE;
}

BOOL LineTo(HDC handle, int x, int y)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return FALSE;
    const TPoint from = dc->State.CurrentPosition;
    // Recorded before the position moves, so the record's state says where the line starts.
    // Within a path the line goes on from where the figure stands, as a move would start another.
    if (RecordingDevice* r = dc->Recorder(); r && !PathTakesShapes(*dc))
        r->Add({.Function = "LineTo",
                .Points = {{x, y}},
                .Replay = [from, x, y, inPath = dc->Path.IsOpen](HDC d) {
                    if (!inPath)
                        MoveToEx(d, from.X, from.Y, nullptr);
                    LineTo(d, x, y);
                }});
    dc->State.CurrentPosition = {x, y};
    if (dc->IsRecordingOnly() && !dc->Path.IsOpen)
        return TRUE;
    if (dc->Path.IsOpen) {
        PathLineTo(*dc, dc->LogicalToDevice(from), dc->LogicalToDevice(TPoint{x, y}));
        return TRUE;
    }
    DrawPolylineOnDC(*dc, std::vector<TPoint>{dc->LogicalToDevice(from), dc->LogicalToDevice(TPoint{x, y})}, false);
    return TRUE;
}

BOOL Polyline(HDC handle, const TPoint* points, int count)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return FALSE;
    if (!points || count < 2) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return FALSE;
    }
    if (RecordingDevice* r = dc->Recorder(); r && !PathTakesShapes(*dc)) {
        std::vector<TPoint> copy(points, points + count);
        r->Add({.Function = "Polyline", .Points = copy, .Replay = [copy](HDC d) {
                    Polyline(d, copy.data(), static_cast<int>(copy.size()));
                }});
        if (dc->IsRecordingOnly() && !dc->Path.IsOpen)
            return TRUE;
    }
    // The device points go into a list this thread keeps, so a run of short lines (a map's
    // streets) does not allocate for each.
    struct PolylineTag;
    ScratchLease<std::vector<TPoint>, PolylineTag> device;
    device->clear();
    for (int i = 0; i < count; ++i)
        device->push_back(dc->LogicalToDevice(points[i]));
    if (dc->Path.IsOpen) {
        PathAddFigure(*dc, *device, false);
        return TRUE;
    }
    DrawPolylineOnDC(*dc, *device, false);
    return TRUE;
}

BOOL PolylineTo(HDC handle, const TPoint* points, DWORD count)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return FALSE;
    if (!points || count == 0) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return FALSE;
    }
    std::vector<TPoint> all{dc->State.CurrentPosition};
    all.insert(all.end(), points, points + count);
    // Recorded before the position moves, so that within a path the replay starts where this did.
    if (RecordingDevice* r = dc->Recorder(); r && !PathTakesShapes(*dc))
        r->Add({.Function = "PolylineTo", .Points = all, .Replay = [all, inPath = dc->Path.IsOpen](HDC d) {
                    if (inPath)
                        PolylineTo(d, all.data() + 1, static_cast<DWORD>(all.size() - 1));
                    else
                        Polyline(d, all.data(), static_cast<int>(all.size()));
                }});
    dc->State.CurrentPosition = points[count - 1];
    if (dc->IsRecordingOnly() && !dc->Path.IsOpen)
        return TRUE;
    const std::vector<TPoint> device = ToDevice(*dc, all.data(), all.size());
    if (dc->Path.IsOpen) {
        for (std::size_t i = 1; i < device.size(); ++i)
            PathLineTo(*dc, device[i - 1], device[i]);
        return TRUE;
    }
    DrawPolylineOnDC(*dc, device, false);
    return TRUE;
}

BOOL PolyPolyline(HDC handle, const TPoint* points, const DWORD* counts, DWORD polylineCount)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return FALSE;
    if (!points || !counts || polylineCount == 0) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return FALSE;
    }
    const TPoint* p = points;
    for (DWORD i = 0; i < polylineCount; ++i) {
        if (counts[i] < 2 || counts[i] > 0x7FFFFFFF) {
            SetGdiLastError(kGdiErrorInvalidParameter);
            return FALSE;
        }
        if (!Polyline(handle, p, static_cast<int>(counts[i])))
            return FALSE;
        p += counts[i];
    }
    return TRUE;
}
