#include "platform/gdi/paths.h"

#include "platform/gdi/brush.h"
#include "platform/gdi/line_raster.h"
#include "platform/gdi/raster.h"

namespace
{

// The finished path's figures, consumed: a path is used once.
bool TakeFinishedPath(DeviceContext& dc, DeviceContext::PathData& path)
{
    if (!dc.Path.IsDone || dc.Path.IsOpen)
        return false;
    path = std::move(dc.Path);
    dc.Path = {};
    return true;
}

Region PathArea(const DeviceContext::PathData& path, int fillMode, const TRect& limit)
{
    std::vector<std::vector<TPoint>> polygons;
    for (const auto& figure : path.Figures)
        if (figure.size() >= 3)
            polygons.push_back(figure);
    return PolygonRegion(polygons, fillMode, limit);
}

void Stroke(DeviceContext& dc, const PixelView& view, const DeviceContext::PathData& path)
{
    const PenInfo pen = CurrentPen(dc);
    for (std::size_t i = 0; i < path.Figures.size(); ++i)
        StrokePolyline(dc, view, path.Figures[i], path.Closed[i], pen);
}

}  // namespace

void PathMoveTo(DeviceContext& dc, TPoint point)
{
    dc.Path.Figures.push_back({point});
    dc.Path.Closed.push_back(false);
}

void PathLineTo(DeviceContext& dc, TPoint from, TPoint to)
{
    if (dc.Path.Figures.empty() || dc.Path.Closed.back())
        PathMoveTo(dc, from);
    dc.Path.Figures.back().push_back(to);
}

void PathAddFigure(DeviceContext& dc, const std::vector<TPoint>& points, bool closed)
{
    dc.Path.Figures.push_back(points);
    dc.Path.Closed.push_back(closed);
}

BOOL BeginPath(HDC handle)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return FALSE;
    dc->Path = {};
    dc->Path.IsOpen = true;
    return TRUE;
}

BOOL EndPath(HDC handle)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc || !dc->Path.IsOpen)
        return FALSE;
    dc->Path.IsOpen = false;
    dc->Path.IsDone = true;
    return TRUE;
}

BOOL AbortPath(HDC handle)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return FALSE;
    dc->Path = {};
    return TRUE;
}

BOOL CloseFigure(HDC handle)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc || !dc->Path.IsOpen || dc->Path.Figures.empty())
        return FALSE;
    dc->Path.Closed.back() = true;
    return TRUE;
}

HRGN PathToRegion(HDC handle)
{
    DeviceContext* dc = FindDCOrFail(handle);
    DeviceContext::PathData path;
    if (!dc || !TakeFinishedPath(*dc, path))
        return nullptr;
    return AddRegion(PathArea(path, dc->State.PolyFillMode, kRegionLimit));
}

BOOL StrokePath(HDC handle)
{
    DeviceContext* dc = FindDCOrFail(handle);
    DeviceContext::PathData path;
    if (!dc || !TakeFinishedPath(*dc, path))
        return FALSE;
    DrawScope scope(*dc);
    if (scope.IsValid()) {
        Stroke(*dc, scope.View(), path);
        scope.MarkChanged();
    }
    return TRUE;
}

namespace
{

BOOL FillAndMaybeStroke(HDC handle, bool stroke)
{
    DeviceContext* dc = FindDCOrFail(handle);
    DeviceContext::PathData path;
    if (!dc || !TakeFinishedPath(*dc, path))
        return FALSE;
    DrawScope scope(*dc);
    if (!scope.IsValid())
        return TRUE;
    if (const BrushObject* brush = FindBrush(dc->State.Brush))
        PaintRegionBrush(*dc, scope.View(), PathArea(path, dc->State.PolyFillMode, dc->TargetBounds()), *brush,
                         dc->State.Rop2);
    if (stroke) {
        // Every figure of a filled path is closed.
        for (std::size_t i = 0; i < path.Closed.size(); ++i)
            path.Closed[i] = true;
        Stroke(*dc, scope.View(), path);
    }
    scope.MarkChanged();
    return TRUE;
}

}  // namespace

BOOL FillPath(HDC handle)
{
    return FillAndMaybeStroke(handle, false);
}

BOOL StrokeAndFillPath(HDC handle)
{
    return FillAndMaybeStroke(handle, true);
}
