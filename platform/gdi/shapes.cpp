#include "platform/gdi/drawing.h"

#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/line_raster.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/paths.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/scratch.h"
#include "platform/gdi/solid_rects.h"
#include "platform/gdi/system_colors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

// Records the call when the DC records; answers true when the DC only records, so the caller is
// done, unless a path is open: a recording DC also adds the path's shapes to a path of its own,
// from which its clip and regions are made as on any DC.
bool Record(DeviceContext& dc, RecordedCall call)
{
    RecordingDevice* recorder = dc.Recorder();
    if (!recorder)
        return false;
    recorder->Add(std::move(call));
    return dc.IsRecordingOnly();
}

TRect NormalisedRect(int left, int top, int right, int bottom)
{
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

TRect Deflated(const TRect& r, int by)
{
    return {r.Left + by, r.Top + by, r.Right - by, r.Bottom - by};
}

// The box the pen's outline covers for a shape with the given device bounds: a one-pixel pen sits
// on the shape's edge pixels, a wider one is centred on them, an inside-frame pen stays within.
TRect OutlineBox(const TRect& bounds, const PenInfo& pen)
{
    const int w = pen.Width;
    if (pen.IsInsideFrame || w <= 1)
        return bounds;
    const int before = w / 2;
    const int after = w - w / 2 - 1;
    return {bounds.Left - before, bounds.Top - before, bounds.Right + after, bounds.Bottom + after};
}

// Keeps the pixels of a region for which keep(x, y) holds.
template <typename F>
Region FilterRegion(const Region& region, F keep)
{
    if (region.IsEmpty())
        return {};
    const TRect box = region.Bounds();
    std::vector<std::vector<std::pair<int, int>>> rows(box.Bottom - box.Top);
    for (const TRect& r : region.Rects())
        for (int y = r.Top; y < r.Bottom; ++y) {
            auto& spans = rows[y - box.Top];
            for (int x = r.Left; x < r.Right; ++x) {
                if (!keep(x, y))
                    continue;
                if (!spans.empty() && spans.back().second == x)
                    spans.back().second = x + 1;
                else
                    spans.push_back({x, x + 1});
            }
        }
    return Region::FromRowSpans(box.Top, rows);
}

Region LineRegion(TPoint a, TPoint b, bool includeEnd, const TRect& limit)
{
    std::vector<TRect> pixels;
    WalkLine(a, b, limit, [&](int x, int y, long long) { pixels.push_back({x, y, x + 1, y + 1}); });
    if (includeEnd && b.X >= limit.Left && b.X < limit.Right && b.Y >= limit.Top && b.Y < limit.Bottom)
        pixels.push_back({b.X, b.Y, b.X + 1, b.Y + 1});
    return Region::FromRects(pixels);
}

// Where a dashed outline starts and how it runs: its pixels are taken in order of their angle
// about the centre, counter-clockwise from the start angle, so the dashes go round the curve.
struct DashOrder
{
    double CentreX = 0;
    double CentreY = 0;
    double StartAngle = 0;
};

void PaintDashedOutline(DeviceContext& dc, const PixelView& view, const Region& outline, const PenInfo& pen,
                        const DashOrder& order)
{
    struct OutlinePixel
    {
        double Angle;
        int X, Y;
    };
    std::vector<OutlinePixel> pixels;
    for (const TRect& r : outline.Rects())
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) {
                double angle = std::atan2(order.CentreY - (y + 0.5), x + 0.5 - order.CentreX) - order.StartAngle;
                while (angle < 0)
                    angle += 2 * std::numbers::pi;
                pixels.push_back({angle, x, y});
            }
    std::sort(pixels.begin(), pixels.end(), [](const OutlinePixel& a, const OutlinePixel& b) {
        return a.Angle != b.Angle ? a.Angle < b.Angle : (a.Y != b.Y ? a.Y < b.Y : a.X < b.X);
    });
    const Region drawable = dc.DrawableRegion();
    const std::uint32_t penPixel = PixelFromColorRef(pen.Color);
    const std::uint32_t gapPixel = PixelFromColorRef(dc.State.BkColor);
    const bool paintGaps = dc.State.BkMode == OPAQUE;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const OutlinePixel& p = pixels[i];
        if (!drawable.Contains({p.X, p.Y}))
            continue;
        std::uint32_t& target = view.At(p.X, p.Y);
        if (IsDashPixel(pen.Style, static_cast<long long>(i)))
            target = MixRop2(dc.State.Rop2, penPixel, target);
        else if (paintGaps)
            target = MixRop2(dc.State.Rop2, gapPixel, target);
    }
}

// Paints a shape: the interior with the selected brush, then the outline with the pen, both mixed
// by ROP2. A dashed one-pixel pen runs its pattern round the outline in the given order.
void PaintShape(DeviceContext& dc, const Region& interior, const Region& outline, const DashOrder& order = {})
{
    DrawScope scope(dc);
    if (!scope.IsValid())
        return;
    if (const BrushObject* brush = FindBrush(dc.State.Brush))
        PaintRegionBrush(dc, scope.View(), interior, *brush, dc.State.Rop2);
    const PenInfo pen = CurrentPen(dc);
    const bool isDashed = pen.IsCosmetic() && pen.Style != PS_SOLID && pen.Style != PS_INSIDEFRAME;
    if (pen.IsNull) {
        // nothing to outline
    } else if (isDashed) {
        PaintDashedOutline(dc, scope.View(), outline, pen, order);
    } else {
        PaintRegionSolid(dc, scope.View(), outline, pen.Color, dc.State.Rop2);
    }
    scope.MarkChanged();
}

enum class BoxShape
{
    Rectangle,
    RoundRect,
    Ellipse,
};

Region BoxRegion(BoxShape shape, const TRect& box, int ew, int eh, const TRect& limit)
{
    switch (shape) {
    case BoxShape::Rectangle: return Region::Combine(Region(box), Region(limit), RGN_AND);
    case BoxShape::RoundRect: return RoundRectRegion(box, ew, eh, limit);
    case BoxShape::Ellipse: return EllipseRegion(box, limit);
    }
    return {};
}

// Interior and outline of a rectangle, round rectangle or ellipse with the current pen.
void BoxGeometry(DeviceContext& dc, BoxShape shape, const TRect& bounds, int ew, int eh, Region& interior,
                 Region& outline)
{
    const TRect limit = dc.TargetBounds();
    const PenInfo pen = CurrentPen(dc);
    if (pen.IsNull) {
        interior = BoxRegion(shape, {bounds.Left, bounds.Top, bounds.Right - 1, bounds.Bottom - 1}, ew, eh, limit);
        return;
    }
    const TRect outer = OutlineBox(bounds, pen);
    // Built one pixel beyond the target so that the shape's edge is not mistaken for the cut.
    const TRect wider{limit.Left - 1, limit.Top - 1, limit.Right + 1, limit.Bottom + 1};
    const Region outerRegion = BoxRegion(shape, outer, ew, eh, wider);
    if (pen.Width <= 1) {
        // A one-pixel pen covers the shape's edge pixels: those with a side neighbour outside. The
        // outline stays one pixel thin and eight-connected however steep the curve.
        interior = outerRegion;
        for (const TPoint step : {TPoint{1, 0}, TPoint{-1, 0}, TPoint{0, 1}, TPoint{0, -1}}) {
            Region shifted = outerRegion;
            shifted.Offset(step.X, step.Y);
            interior = Region::Combine(interior, shifted, RGN_AND);
        }
    } else {
        const TRect inner = Deflated(outer, pen.Width);
        interior = BoxRegion(shape, inner, std::max(0, ew - 2 * pen.Width), std::max(0, eh - 2 * pen.Width), wider);
    }
    outline = Region::Combine(outerRegion, interior, RGN_DIFF);
    outline = Region::Combine(outline, Region(limit), RGN_AND);
    interior = Region::Combine(interior, Region(limit), RGN_AND);
}

// The ellipse outline as a path figure: enough points that the polygon stays within half a pixel.
std::vector<TPoint> EllipseFigure(const TRect& box)
{
    const double cx = (box.Left + box.Right) / 2.0, cy = (box.Top + box.Bottom) / 2.0;
    const double a = box.Width() / 2.0, b = box.Height() / 2.0;
    const int steps = std::clamp(static_cast<int>(std::max(a, b) * 2), 8, 720);
    std::vector<TPoint> points;
    for (int i = 0; i < steps; ++i) {
        const double t = 2 * std::numbers::pi * i / steps;
        points.push_back({static_cast<int>(std::lround(cx + a * std::cos(t))),
                          static_cast<int>(std::lround(cy - b * std::sin(t)))});
    }
    return points;
}

// A round rectangle's outline as a path figure: four quarter ellipses joined by the straight sides.
std::vector<TPoint> RoundRectFigure(const TRect& box, int ew, int eh)
{
    const double rx = std::min(std::abs(ew), box.Width()) / 2.0;
    const double ry = std::min(std::abs(eh), box.Height()) / 2.0;
    if (rx < 1 || ry < 1)
        return {{box.Left, box.Top}, {box.Right, box.Top}, {box.Right, box.Bottom}, {box.Left, box.Bottom}};
    const int steps = std::clamp(static_cast<int>(std::max(rx, ry)), 2, 90);
    // Corner centres, counter-clockwise on screen from the top right.
    const double centres[4][2] = {{box.Right - rx, box.Top + ry},
                                  {box.Left + rx, box.Top + ry},
                                  {box.Left + rx, box.Bottom - ry},
                                  {box.Right - rx, box.Bottom - ry}};
    std::vector<TPoint> points;
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= steps; ++i) {
            const double t = std::numbers::pi / 2 * (corner + static_cast<double>(i) / steps);
            points.push_back({static_cast<int>(std::lround(centres[corner][0] + rx * std::cos(t))),
                              static_cast<int>(std::lround(centres[corner][1] - ry * std::sin(t)))});
        }
    return points;
}

// Paints pixels [rect] cut to clip in one colour mixed by rop2.
void PaintClippedRectSolid(const PixelView& view, const TRect& rect, const TRect& clip, std::uint32_t pixel, int rop2)
{
    TRect piece;
    if (!IntersectRect(piece, rect, clip))
        return;
    const std::size_t width = static_cast<std::size_t>(piece.Right - piece.Left);
    if (rop2 == R2_COPYPEN) {
        for (int y = piece.Top; y < piece.Bottom; ++y)
            FillPixels(view.Row(y) + piece.Left, width, pixel);
        return;
    }
    const std::uint32_t onZero = MixRop2(rop2, pixel, 0u);
    const std::uint32_t follows = onZero ^ MixRop2(rop2, pixel, 0xFFFFFFFFu);
    for (int y = piece.Top; y < piece.Bottom; ++y) {
        std::uint32_t* row = view.Row(y);
        for (int x = piece.Left; x < piece.Right; ++x)
            row[x] = onZero ^ (row[x] & follows);
    }
}

// A rectangle with no pen or a solid one-pixel pen on a DC whose drawable area is the one
// rectangle clip: the interior and the frame are rectangles, painted without building regions.
// Without a pen the rectangle is a pixel smaller on the right and bottom; with one, the frame is
// the bounds' edge pixels and the brush fills what lies inside it. The four sides of the frame are
// kept apart so no pixel is mixed twice.
void PaintThinRectangle(DeviceContext& dc, const TRect& bounds, const PenInfo& pen, const TRect& clip)
{
    DrawScope scope(dc);
    if (!scope.IsValid())
        return;
    const PixelView& view = scope.View();
    // Without a pen an empty box still turns round to cover the pixel before it, as a region made
    // from the same corners does.
    const TRect interior = pen.IsNull ? NormalisedRect(bounds.Left, bounds.Top, bounds.Right - 1, bounds.Bottom - 1)
                                      : Deflated(bounds, 1);
    TRect piece;
    if (const BrushObject* brush = FindBrush(dc.State.Brush))
        if (brush->Log.lbStyle != BS_NULL && IntersectRect(piece, interior, clip))
            PaintClippedRectBrush(dc, view, piece, *brush, dc.State.Rop2);
    if (!pen.IsNull) {
        const std::uint32_t pixel = PixelFromColorRef(pen.Color);
        const int rop2 = dc.State.Rop2;
        if (bounds.Right - bounds.Left <= 2 || bounds.Bottom - bounds.Top <= 2) {
            PaintClippedRectSolid(view, bounds, clip, pixel, rop2);
        } else {
            PaintClippedRectSolid(view, {bounds.Left, bounds.Top, bounds.Right, bounds.Top + 1}, clip, pixel, rop2);
            PaintClippedRectSolid(view, {bounds.Left, bounds.Bottom - 1, bounds.Right, bounds.Bottom}, clip, pixel,
                                  rop2);
            PaintClippedRectSolid(view, {bounds.Left, bounds.Top + 1, bounds.Left + 1, bounds.Bottom - 1}, clip, pixel,
                                  rop2);
            PaintClippedRectSolid(view, {bounds.Right - 1, bounds.Top + 1, bounds.Right, bounds.Bottom - 1}, clip,
                                  pixel, rop2);
        }
    }
    scope.MarkChanged();
}

BOOL DrawBox(HDC handle, BoxShape shape, const char* name, int left, int top, int right, int bottom, int ew, int eh)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return FALSE;
    if (dc->Recorder() && !PathTakesShapes(*dc)) {
        RecordedCall call{.Function = name, .Rect = {left, top, right, bottom}};
        if (shape == BoxShape::RoundRect)
            call.Values = {ew, eh};
        call.Replay = [shape, left, top, right, bottom, ew, eh](HDC d) {
            switch (shape) {
            case BoxShape::Rectangle: Rectangle(d, left, top, right, bottom); break;
            case BoxShape::RoundRect: RoundRect(d, left, top, right, bottom, ew, eh); break;
            case BoxShape::Ellipse: Ellipse(d, left, top, right, bottom); break;
            }
        };
        if (Record(*dc, std::move(call)) && !dc->Path.IsOpen)
            return TRUE;
    }
    const TRect bounds = NormalisedRect(dc->LogicalToDevice(TPoint{left, top}).X,
                                        dc->LogicalToDevice(TPoint{left, top}).Y,
                                        dc->LogicalToDevice(TPoint{right, bottom}).X,
                                        dc->LogicalToDevice(TPoint{right, bottom}).Y);
    if (dc->Path.IsOpen) {
        if (shape == BoxShape::Ellipse)
            PathAddFigure(*dc, EllipseFigure(bounds), true);
        else if (shape == BoxShape::RoundRect)
            PathAddFigure(*dc, RoundRectFigure(bounds, ew, eh), true);
        else
            PathAddFigure(*dc,
                          {{bounds.Left, bounds.Top}, {bounds.Right, bounds.Top}, {bounds.Right, bounds.Bottom},
                           {bounds.Left, bounds.Bottom}},
                          true);
        return TRUE;
    }
    const PenInfo pen = CurrentPen(*dc);
    // A dashed one-pixel pen walks the rectangle's edge so the dashes run round it.
    if (shape == BoxShape::Rectangle && !pen.IsNull && pen.IsCosmetic() && pen.Style != PS_SOLID &&
        pen.Style != PS_INSIDEFRAME) {
        if (bounds.Width() <= 0 || bounds.Height() <= 0)
            return TRUE;
        DrawScope scope(*dc);
        if (!scope.IsValid())
            return TRUE;
        if (const BrushObject* brush = FindBrush(dc->State.Brush))
            PaintRegionBrush(*dc, scope.View(), Region(Deflated(bounds, 1)), *brush, dc->State.Rop2);
        StrokePolyline(*dc, scope.View(),
                       {{bounds.Left, bounds.Top},
                        {bounds.Right - 1, bounds.Top},
                        {bounds.Right - 1, bounds.Bottom - 1},
                        {bounds.Left, bounds.Bottom - 1}},
                       true, pen);
        scope.MarkChanged();
        return TRUE;
    }
    TRect clip;
    if (shape == BoxShape::Rectangle && (pen.IsNull || pen.Width <= 1) && SimpleClipBox(*dc, clip)) {
        PaintThinRectangle(*dc, bounds, pen, clip);
        return TRUE;
    }
    Region interior, outline;
    BoxGeometry(*dc, shape, bounds, ew, eh, interior, outline);
    PaintShape(*dc, interior, outline, {(bounds.Left + bounds.Right) / 2.0, (bounds.Top + bounds.Bottom) / 2.0, 0});
    return TRUE;
}

enum class ArcShape
{
    Arc,
    Chord,
    Pie,
};

// Angle of a device point about the centre, counter-clockwise on screen, in [0, 2 pi).
double AngleAbout(double cx, double cy, double x, double y)
{
    double angle = std::atan2(-(y - cy), x - cx);
    if (angle < 0)
        angle += 2 * std::numbers::pi;
    return angle;
}

BOOL DrawArc(HDC handle, ArcShape shape, const char* name, int left, int top, int right, int bottom, int xs, int ys,
             int xe, int ye)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return FALSE;
    RecordedCall call{.Function = name, .Points = {{xs, ys}, {xe, ye}}, .Rect = {left, top, right, bottom}};
    call.Replay = [=](HDC d) {
        switch (shape) {
        case ArcShape::Arc: Arc(d, left, top, right, bottom, xs, ys, xe, ye); break;
        case ArcShape::Chord: Chord(d, left, top, right, bottom, xs, ys, xe, ye); break;
        case ArcShape::Pie: Pie(d, left, top, right, bottom, xs, ys, xe, ye); break;
        }
    };
    if (Record(*dc, std::move(call)))
        return TRUE;
    const TPoint a = dc->LogicalToDevice(TPoint{left, top});
    const TPoint b = dc->LogicalToDevice(TPoint{right, bottom});
    const TRect bounds = NormalisedRect(a.X, a.Y, b.X, b.Y);
    if (bounds.Width() <= 0 || bounds.Height() <= 0)
        return TRUE;
    const TPoint start = dc->LogicalToDevice(TPoint{xs, ys});
    const TPoint end = dc->LogicalToDevice(TPoint{xe, ye});
    const double cx = (bounds.Left + bounds.Right) / 2.0, cy = (bounds.Top + bounds.Bottom) / 2.0;
    double from = AngleAbout(cx, cy, start.X, start.Y);
    double to = AngleAbout(cx, cy, end.X, end.Y);
    if (dc->State.ArcDirection == AD_CLOCKWISE)
        std::swap(from, to);
    double sweep = to - from;
    if (sweep <= 0)
        sweep += 2 * std::numbers::pi;  // equal radials: the whole ellipse
    // A pixel is in the sector when its centre's direction lies between the two radials, both
    // included; cross products decide that without an angle per pixel.
    const double sx = std::cos(from), sy = std::sin(from);
    const double ex = std::cos(from + sweep), ey = std::sin(from + sweep);
    const bool isFull = sweep >= 2 * std::numbers::pi;
    const bool isWide = sweep > std::numbers::pi;
    auto inSector = [&](int x, int y) {
        if (isFull)
            return true;
        const double vx = x + 0.5 - cx, vy = cy - (y + 0.5);
        const double afterStart = sx * vy - sy * vx;  // >= 0: counter-clockwise of the start radial
        const double beforeEnd = vx * ey - vy * ex;   // >= 0: clockwise of the end radial
        if (!isWide)
            return afterStart >= 0 && beforeEnd >= 0;
        return afterStart >= 0 || beforeEnd >= 0;
    };
    // Where a radial meets the ellipse, as a pixel.
    const double ra = bounds.Width() / 2.0, rb = bounds.Height() / 2.0;
    auto onEllipse = [&](double angle) {
        const double dx = std::cos(angle), dy = -std::sin(angle);
        const double t = 1.0 / std::sqrt((dx / ra) * (dx / ra) + (dy / rb) * (dy / rb));
        return TPoint{static_cast<int>(std::floor(cx + t * dx)), static_cast<int>(std::floor(cy + t * dy))};
    };
    const TPoint startPixel = onEllipse(from);
    const TPoint endPixel = onEllipse(from + sweep);
    const TPoint centrePixel{static_cast<int>(std::floor(cx)), static_cast<int>(std::floor(cy))};

    const TRect limit = dc->TargetBounds();
    Region interior, ring;
    BoxGeometry(*dc, BoxShape::Ellipse, bounds, 0, 0, interior, ring);
    const PenInfo pen = CurrentPen(*dc);
    if (pen.IsNull)
        ring = {};
    Region outline = FilterRegion(ring, inSector);
    if (shape == ArcShape::Pie) {
        interior = FilterRegion(interior, inSector);
        if (!pen.IsNull) {
            outline = Region::Combine(outline, LineRegion(centrePixel, startPixel, true, limit), RGN_OR);
            outline = Region::Combine(outline, LineRegion(centrePixel, endPixel, true, limit), RGN_OR);
        }
    } else if (shape == ArcShape::Chord) {
        // The chord keeps the side of the line from start to end where the arc runs.
        const double mx = cx + ra * std::cos(from + sweep / 2), my = cy - rb * std::sin(from + sweep / 2);
        const double lx = endPixel.X - startPixel.X, ly = endPixel.Y - startPixel.Y;
        auto side = [&](double x, double y) { return lx * (y - startPixel.Y - 0.5) - ly * (x - startPixel.X - 0.5); };
        const bool arcSide = side(mx, my) >= 0;
        interior = FilterRegion(interior, [&](int x, int y) { return (side(x + 0.5, y + 0.5) >= 0) == arcSide; });
        if (!pen.IsNull)
            outline = Region::Combine(outline, LineRegion(startPixel, endPixel, true, limit), RGN_OR);
    } else {
        interior = {};
    }
    if (!pen.IsNull && !pen.IsCosmetic() && shape != ArcShape::Arc) {
        // Wide pens: the straight edges get the pen's width too.
        const std::vector<TPoint> edges = shape == ArcShape::Pie
                                              ? std::vector<TPoint>{startPixel, centrePixel, endPixel}
                                              : std::vector<TPoint>{startPixel, endPixel};
        outline = Region::Combine(outline, StrokeRegion(edges, false, pen, limit), RGN_OR);
    }
    PaintShape(*dc, Region::Combine(interior, outline, RGN_DIFF), outline, {cx, cy, from});
    return TRUE;
}

}  // namespace

// ---- Shapes -------------------------------------------------------------------------------------

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    return DrawBox(dc, BoxShape::Rectangle, "Rectangle", left, top, right, bottom, 0, 0);
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int widthEllipse, int heightEllipse)
{
    return DrawBox(dc, BoxShape::RoundRect, "RoundRect", left, top, right, bottom, widthEllipse, heightEllipse);
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    return DrawBox(dc, BoxShape::Ellipse, "Ellipse", left, top, right, bottom, 0, 0);
}

BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return DrawArc(dc, ArcShape::Arc, "Arc", left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return DrawArc(dc, ArcShape::Chord, "Chord", left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return DrawArc(dc, ArcShape::Pie, "Pie", left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL PolyPolygon(HDC handle, const TPoint* points, const int* counts, int polygonCount)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return FALSE;
    if (!points || !counts || polygonCount <= 0) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return FALSE;
    }
    std::size_t total = 0;
    for (int i = 0; i < polygonCount; ++i) {
        if (counts[i] < 2) {
            SetGdiLastError(kGdiErrorInvalidParameter);
            return FALSE;
        }
        total += static_cast<std::size_t>(counts[i]);
    }
    // Only a recording DC pays for the copy its recording keeps.
    if (dc->Recorder() && !PathTakesShapes(*dc)) {
        RecordedCall call{.Function = polygonCount == 1 ? "Polygon" : "PolyPolygon"};
        call.Points.assign(points, points + total);
        for (int i = 0; i < polygonCount; ++i)
            call.Values.push_back(static_cast<long>(counts[i]));
        call.Replay = [points = call.Points, counts = std::vector<int>(counts, counts + polygonCount)](HDC d) {
            PolyPolygon(d, points.data(), counts.data(), static_cast<int>(counts.size()));
        };
        if (Record(*dc, std::move(call)) && !dc->Path.IsOpen)
            return TRUE;
    }
    // The device points go into lists this thread keeps, so a run of small polygons (a map's
    // buildings) does not allocate for each.
    struct DevicePolygonsTag;
    ScratchLease<std::vector<std::vector<TPoint>>, DevicePolygonsTag> scratch;
    std::vector<std::vector<TPoint>>& device = *scratch;
    const std::size_t rings = static_cast<std::size_t>(polygonCount);
    ResetPointLists(device, rings);
    const TPoint* p = points;
    for (std::size_t i = 0; i < rings; ++i) {
        std::vector<TPoint>& polygon = device[i];
        for (int k = 0; k < counts[i]; ++k)
            polygon.push_back(dc->LogicalToDevice(*p++));
    }
    if (dc->Path.IsOpen) {
        for (std::size_t i = 0; i < rings; ++i)
            PathAddFigure(*dc, device[i], true);
        return TRUE;
    }
    DrawScope scope(*dc);
    if (!scope.IsValid())
        return TRUE;
    const BrushObject* brush = FindBrush(dc->State.Brush);
    TRect box;
    if (!brush || brush->Log.lbStyle == BS_NULL) {
        // nothing to fill
    } else if (SimpleClipBox(*dc, box)) {
        // One drawable rectangle: the scan's runs are cut against it and painted as they come,
        // without building the polygon's region first. Runs never overlap, so every pixel is mixed
        // once, as through the region.
        const int rop2 = dc->State.Rop2;
        if (box.Left < box.Right) {
            if (brush->Log.lbStyle == BS_SOLID && rop2 == R2_COPYPEN) {
                // The common fill: each run is one row store.
                const PixelView& view = scope.View();
                const std::uint32_t pixel = PixelFromColorRef(brush->Log.lbColor);
                ForEachPolygonSpan(device, rings, dc->State.PolyFillMode, box, [&](int y, int left, int right) {
                    FillPixels(view.Row(y) + left, static_cast<std::size_t>(right - left), pixel);
                });
            } else {
                ForEachPolygonSpan(device, rings, dc->State.PolyFillMode, box, [&](int y, int left, int right) {
                    PaintClippedRectBrush(*dc, scope.View(), TRect{left, y, right, y + 1}, *brush, rop2);
                });
            }
        }
    } else {
        std::vector<std::vector<TPoint>> polygons(device.begin(), device.begin() + static_cast<std::ptrdiff_t>(rings));
        PaintRegionBrush(*dc, scope.View(), PolygonRegion(polygons, dc->State.PolyFillMode, dc->TargetBounds()),
                         *brush, dc->State.Rop2);
    }
    const PenInfo pen = CurrentPen(*dc);
    if (!pen.IsNull)
        for (std::size_t i = 0; i < rings; ++i)
            StrokePolyline(*dc, scope.View(), device[i], true, pen);
    scope.MarkChanged();
    return TRUE;
}

BOOL Polygon(HDC dc, const TPoint* points, int count)
{
    return PolyPolygon(dc, points, &count, 1);
}

// ---- Brush rectangles ---------------------------------------------------------------------------

namespace
{

// Paints a device region with the brush or with an inverting mix, recording the call first.
int PaintDeviceRegion(DeviceContext& dc, const Region& region, const BrushObject* brush, int rop2)
{
    DrawScope scope(dc);
    if (!scope.IsValid())
        return TRUE;
    if (brush)
        PaintRegionBrush(dc, scope.View(), region, *brush, rop2);
    else
        PaintRegionSolid(dc, scope.View(), region, 0, rop2);
    scope.MarkChanged();
    return TRUE;
}

// FillRect and FrameRect also take a system colour index plus one in place of a brush.
const BrushObject* BrushOrSystemColor(HBRUSH handle)
{
    if (const BrushObject* brush = FindBrush(handle))
        return brush;
    const std::uintptr_t value = IdFromHandle(handle);
    if (value >= 1 && value <= static_cast<std::uintptr_t>(kSysColorCount))
        return FindBrush(GetSysColorBrush(static_cast<int>(value) - 1));
    return nullptr;
}

TRect DeviceRect(const DeviceContext& dc, const TRect& rect)
{
    return dc.LogicalToDeviceRect(rect);
}

Region DeviceRegion(const DeviceContext& dc, const Region& logical)
{
    Region region = logical;
    region.Offset(dc.State.ViewportOrigin.X - dc.State.WindowOrigin.X,
                  dc.State.ViewportOrigin.Y - dc.State.WindowOrigin.Y);
    return region;
}

}  // namespace

int FillRect(HDC handle, const TRect* rect, HBRUSH brushHandle)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return FALSE;
    const BrushObject* brush = BrushOrSystemColor(brushHandle);
    if (!rect || !brush) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return FALSE;
    }
    const TRect r = *rect;
    // The record is built only for a DC that keeps one: FillRect is called for every small
    // background, and the record's strings and function object would cost more than the fill.
    if (dc->Recorder()) {
        RecordedCall call{.Function = "FillRect", .Rect = r, .Replay = [r, brushHandle](HDC d) { FillRect(d, &r, brushHandle); }};
        call.Brush = brushHandle;
        if (Record(*dc, std::move(call)))
            return TRUE;
    }
    // An unnormalised rectangle fills nothing.
    const TRect device = DeviceRect(*dc, r);
    if (device.Left >= device.Right || device.Top >= device.Bottom)
        return TRUE;
    DrawScope scope(*dc);
    if (!scope.IsValid())
        return TRUE;
    PaintRectBrush(*dc, scope.View(), device, *brush, R2_COPYPEN);
    scope.MarkChanged();
    return TRUE;
}

namespace
{

// IntersectRect for the inner loops of a fill: inlined, since a gradient band meets every clip
// rectangle of its rows and the call would cost as much as the test.
inline bool Overlap(TRect& result, const TRect& a, const TRect& b)
{
    result = {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
              std::min(a.Bottom, b.Bottom)};
    return result.Left < result.Right && result.Top < result.Bottom;
}

// The clip rectangle that holds all of the device rectangles, or nullptr when none does.
const TRect* ClipRectHolding(const DeviceContext& dc, const TRect* rects, int count)
{
    TRect all{};
    for (int i = 0; i < count; ++i) {
        const TRect r = DeviceRect(dc, rects[i]);
        if (r.Left >= r.Right || r.Top >= r.Bottom)
            continue;
        all = all.Left >= all.Right ? r
                                    : TRect{std::min(all.Left, r.Left), std::min(all.Top, r.Top),
                                            std::max(all.Right, r.Right), std::max(all.Bottom, r.Bottom)};
    }
    const std::vector<TRect>& clip = dc.State.Clip->Rects();
    auto c = std::partition_point(clip.begin(), clip.end(), [&](const TRect& r) { return r.Bottom <= all.Top; });
    for (; c != clip.end() && c->Top <= all.Top; ++c)
        if (c->Left <= all.Left && c->Right >= all.Right && c->Bottom >= all.Bottom)
            return &*c;
    return nullptr;
}

}  // namespace

BOOL FillSolidRects(HDC handle, const TRect* rects, const COLORREF* colors, int count)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc || dc->Recorder() || (count > 0 && (!rects || !colors)))
        return FALSE;
    DrawScope scope(*dc);
    if (!scope.IsValid())
        return TRUE;
    BrushObject brush;
    DrawingTarget* target = dc->Target();
    const TRect bounds{0, 0, target->Width(), target->Height()};
    const Region* visible = target->VisibleRegion();
    const auto paint = [&](const TRect& piece) {
        if (!visible) {
            PaintClippedRectBrush(*dc, scope.View(), piece, brush, R2_COPYPEN);
            return;
        }
        for (const TRect& v : visible->Rects()) {
            TRect part;
            if (Overlap(part, piece, v))
                PaintClippedRectBrush(*dc, scope.View(), part, brush, R2_COPYPEN);
        }
    };
    // Rectangles that lie inside one rectangle of the clip, as a gradient's bands on an open area
    // do, are painted without walking the clip for each.
    const bool clipped = dc->State.Clip && ClipRectHolding(*dc, rects, count) == nullptr;
    for (int i = 0; i < count; ++i) {
        TRect area;
        if (!IntersectRect(area, DeviceRect(*dc, rects[i]), bounds))
            continue;
        brush.Log = {BS_SOLID, colors[i] & 0x00FFFFFF, 0};
        if (!clipped) {
            paint(area);
            continue;
        }
        // The clip's bands run down the target with bottoms that never decrease: start at the
        // first band that reaches below the area's top, not at the first band (a rounded
        // outline's clip has a band a row, and a gradient fills one row at a time).
        const std::vector<TRect>& clip = dc->State.Clip->Rects();
        auto c = std::partition_point(clip.begin(), clip.end(), [&](const TRect& r) { return r.Bottom <= area.Top; });
        for (; c != clip.end() && c->Top < area.Bottom; ++c) {
            TRect piece;
            if (Overlap(piece, area, *c))
                paint(piece);
        }
    }
    scope.MarkChanged();
    return TRUE;
}

int FrameRect(HDC handle, const TRect* rect, HBRUSH brushHandle)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return FALSE;
    const BrushObject* brush = BrushOrSystemColor(brushHandle);
    if (!rect || !brush) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return FALSE;
    }
    const TRect r = *rect;
    // As in FillRect, the record is built only for a DC that keeps one: every menu row frames.
    if (dc->Recorder()) {
        RecordedCall call{.Function = "FrameRect", .Rect = r, .Replay = [r, brushHandle](HDC d) { FrameRect(d, &r, brushHandle); }};
        call.Brush = brushHandle;
        if (Record(*dc, std::move(call)))
            return TRUE;
    }
    const TRect device = DeviceRect(*dc, r);
    if (device.Left >= device.Right || device.Top >= device.Bottom)
        return TRUE;
    DrawScope scope(*dc);
    if (!scope.IsValid())
        return TRUE;
    // The frame as four strips that do not overlap, so each pixel is painted once, as through
    // the region of the rectangle less its inside; a box two pixels thin or less is all frame.
    if (device.Right - device.Left <= 2 || device.Bottom - device.Top <= 2) {
        PaintRectBrush(*dc, scope.View(), device, *brush, R2_COPYPEN);
    } else {
        const TRect strips[] = {{device.Left, device.Top, device.Right, device.Top + 1},
                                {device.Left, device.Top + 1, device.Left + 1, device.Bottom - 1},
                                {device.Right - 1, device.Top + 1, device.Right, device.Bottom - 1},
                                {device.Left, device.Bottom - 1, device.Right, device.Bottom}};
        for (const TRect& strip : strips)
            PaintRectBrush(*dc, scope.View(), strip, *brush, R2_COPYPEN);
    }
    scope.MarkChanged();
    return TRUE;
}

BOOL InvertRect(HDC handle, const TRect* rect)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return FALSE;
    if (!rect) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return FALSE;
    }
    const TRect r = *rect;
    if (Record(*dc, {.Function = "InvertRect", .Rect = r, .Replay = [r](HDC d) { InvertRect(d, &r); }}))
        return TRUE;
    const TRect device = DeviceRect(*dc, r);
    if (device.Left >= device.Right || device.Top >= device.Bottom)
        return TRUE;
    return PaintDeviceRegion(*dc, Region(device), nullptr, R2_NOT);
}

// ---- Region painting ----------------------------------------------------------------------------

namespace
{

BOOL PaintLogicalRegion(HDC handle, const char* name, HRGN regionHandle, HBRUSH brushHandle, bool invert)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return FALSE;
    const RegionObject* region = FindRegion(regionHandle);
    const BrushObject* brush = invert ? nullptr : FindBrush(brushHandle ? brushHandle : dc->State.Brush);
    if (!region || (!invert && !brush)) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return FALSE;
    }
    // The replay repaints the region as it is now.
    RecordedCall call{.Function = name, .Rect = region->Value.Bounds()};
    call.Brush = brushHandle;
    call.Replay = [copy = region->Value, brushHandle, invert, name = std::string(name)](HDC d) {
        const HRGN temporary = AddRegion(copy);
        if (invert)
            InvertRgn(d, temporary);
        else if (name == "PaintRgn")
            PaintRgn(d, temporary);
        else
            FillRgn(d, temporary, brushHandle);
        DeleteObject(temporary);
    };
    if (Record(*dc, std::move(call)))
        return TRUE;
    return PaintDeviceRegion(*dc, DeviceRegion(*dc, region->Value), brush, invert ? R2_NOT : dc->State.Rop2);
}

}  // namespace

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush)
{
    if (!FindBrush(brush)) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return FALSE;
    }
    return PaintLogicalRegion(dc, "FillRgn", region, brush, false);
}

BOOL PaintRgn(HDC dc, HRGN region)
{
    return PaintLogicalRegion(dc, "PaintRgn", region, nullptr, false);
}

BOOL InvertRgn(HDC dc, HRGN region)
{
    return PaintLogicalRegion(dc, "InvertRgn", region, nullptr, true);
}

BOOL FrameRgn(HDC handle, HRGN regionHandle, HBRUSH brushHandle, int width, int height)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return FALSE;
    const RegionObject* region = FindRegion(regionHandle);
    const BrushObject* brush = FindBrush(brushHandle);
    if (!region || !brush || width < 0 || height < 0) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return FALSE;
    }
    RecordedCall call{.Function = "FrameRgn", .Rect = region->Value.Bounds(), .Values = {width, height}};
    call.Brush = brushHandle;
    call.Replay = [copy = region->Value, brushHandle, width, height](HDC d) {
        const HRGN temporary = AddRegion(copy);
        FrameRgn(d, temporary, brushHandle, width, height);
        DeleteObject(temporary);
    };
    if (Record(*dc, std::move(call)))
        return TRUE;
    // The frame is what the region loses when it shrinks by width and height: a pixel stays only
    // if every pixel within width across and height down and up is in the region too.
    const Region& whole = region->Value;
    const TRect box = whole.Bounds();
    // A frame as wide as half the region already covers all of it.
    const int w = std::min(width, box.Width() / 2 + 1);
    const int h = std::min(height, box.Height() / 2 + 1);
    Region inner = whole;
    for (int k = 1; k <= w; ++k)
        for (int sign : {-1, 1}) {
            Region shifted = whole;
            shifted.Offset(sign * k, 0);
            inner = Region::Combine(inner, shifted, RGN_AND);
        }
    for (int k = 1; k <= h; ++k)
        for (int sign : {-1, 1}) {
            Region shifted = whole;
            shifted.Offset(0, sign * k);
            inner = Region::Combine(inner, shifted, RGN_AND);
        }
    const Region frame = Region::Combine(whole, inner, RGN_DIFF);
    return PaintDeviceRegion(*dc, DeviceRegion(*dc, frame), brush, dc->State.Rop2);
}

// ---- Pixels -------------------------------------------------------------------------------------

namespace
{

// The device point when the clip lets it be drawn.
bool VisiblePixel(DeviceContext& dc, int x, int y, TPoint& device)
{
    device = dc.LogicalToDevice(TPoint{x, y});
    bool visible = false;
    ForEachClipRect(dc, {device.X, device.Y, device.X + 1, device.Y + 1}, [&](const TRect&) { visible = true; });
    return visible;
}

}  // namespace

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return CLR_INVALID;
    const COLORREF plain = color & 0x00FFFFFF;
    if (Record(*dc, {.Function = "SetPixel", .Points = {{x, y}}, .Values = {static_cast<long>(plain)},
                     .Replay = [x, y, plain](HDC d) { SetPixel(d, x, y, plain); }}))
        return plain;
    TPoint device;
    if (!VisiblePixel(*dc, x, y, device))
        return CLR_INVALID;
    DrawScope scope(*dc);
    if (!scope.IsValid())
        return CLR_INVALID;
    scope.View().At(device.X, device.Y) = PixelFromColorRef(plain);
    scope.MarkChanged();
    return plain;
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color)
{
    return SetPixel(dc, x, y, color) == CLR_INVALID ? FALSE : TRUE;
}

COLORREF GetPixel(HDC handle, int x, int y)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return CLR_INVALID;
    TPoint device;
    if (!VisiblePixel(*dc, x, y, device))
        return CLR_INVALID;
    DrawScope scope(*dc);
    if (!scope.IsValid())
        return CLR_INVALID;
    return ColorRefFromPixel(scope.View().At(device.X, device.Y));
}
