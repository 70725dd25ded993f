/*
 * Collects figures in a device context's path and then uses them up as a region, a clip, a stroke
 * or a fill. BeginPath opens an empty path, the PathMoveTo, PathLineTo and PathAddFigure helpers
 * fill it, and EndPath marks it done; the calls that use it take it out of the context first, so a
 * second use fails. Figures and Closed run in parallel, one flag for each figure, and must grow
 * together. Strokes and fills are also handed to the context's recorder, if it has one, before the
 * drawing starts.
 */
#include "platform/gdi/paths.h"

#include "platform/gdi/brush.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/line_raster.h"
#include "platform/gdi/raster.h"

namespace
{

// The finished path's figures, consumed: a path is used once.
bool TakeFinishedPath(DeviceContext& dc, DeviceContext::PathData& path)
{
    if (!dc.Path.IsDone || dc.Path.IsOpen)
        return false;
    // The move alone would leave the IsDone flag set, so the path is reset to make the next use
    // fail.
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

// A stroke or fill of a finished path, kept by a DC's recorder: the figures' points in the
// logical coordinates of the moment, each figure's point count in Values, negated for a closed
// figure. The replay builds the path again on the target and uses it the same way.
void RecordPathUse(DeviceContext& dc, const char* function, const DeviceContext::PathData& path, BOOL (*use)(HDC))
{
    RecordingDevice* recorder = dc.Recorder();
    // A recording-only context is left to RecordPathCall, which tests the opposite, so calling
    // both records a use once.
    if (!recorder || dc.IsRecordingOnly())
        return;
    RecordedCall call{.Function = function};
    for (std::size_t i = 0; i < path.Figures.size(); ++i) {
        // Logical points let the replay go through the target's own mapping instead of this
        // device's pixels.
        for (const TPoint& p : path.Figures[i])
            call.Points.push_back(dc.DeviceToLogical(p));
        const long count = static_cast<long>(path.Figures[i].size());
        // A closed triangle followed by an open two-point line gives -3 and 2, and the replay
        // reads their points from offsets 0 and 3.
        call.Values.push_back(path.Closed[i] ? -count : count);
    }
    // The closure holds its own copies of the points and counts, since it runs after this function
    // has returned. Its BeginPath drops a path the target already had.
    call.Replay = [points = call.Points, counts = call.Values, use](HDC target) {
        BeginPath(target);
        std::size_t at = 0;
        for (long signedCount : counts) {
            const auto count = static_cast<std::size_t>(signedCount < 0 ? -signedCount : signedCount);
            // An empty figure has no first point to move to, so it is skipped.
            if (count > 0) {
                MoveToEx(target, points[at].X, points[at].Y, nullptr);
                if (count > 1)
                    PolylineTo(target, points.data() + at + 1, static_cast<DWORD>(count - 1));
                if (signedCount < 0)
                    CloseFigure(target);
            }
            at += count;
        }
        EndPath(target);
        use(target);
    };
    recorder->Add(std::move(call));
}

// A recording DC keeps the path calls themselves, between which it records the shapes as it
// does elsewhere, so that replay builds the same path on the target and uses it the same way.
void RecordPathCall(DeviceContext& dc, const char* function, BOOL (*call)(HDC))
{
    RecordingDevice* recorder = dc.Recorder();
    if (recorder && dc.IsRecordingOnly())
        recorder->Add({.Function = function, .Replay = [call](HDC target) { call(target); }});
}

}  // namespace

bool PathTakesShapes(const DeviceContext& dc)
{
    return dc.Path.IsOpen && !dc.IsRecordingOnly();
}

void PathMoveTo(DeviceContext& dc, TPoint point)
{
    dc.Path.Figures.push_back({point});
    dc.Path.Closed.push_back(false);
}

void PathLineTo(DeviceContext& dc, TPoint from, TPoint to)
{
    // With no figure yet, or after a closed one, the line starts a new figure at from; otherwise
    // from is ignored and the last figure grows by one point.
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
    // A path already open or finished is thrown away, not continued.
    dc->Path = {};
    dc->Path.IsOpen = true;
    RecordPathCall(*dc, "BeginPath", BeginPath);
    return TRUE;
}

BOOL EndPath(HDC handle)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc || !dc->Path.IsOpen)
        return FALSE;
    dc->Path.IsOpen = false;
    dc->Path.IsDone = true;
    RecordPathCall(*dc, "EndPath", EndPath);
    return TRUE;
}

BOOL AbortPath(HDC handle)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return FALSE;
    dc->Path = {};
    RecordPathCall(*dc, "AbortPath", AbortPath);
    return TRUE;
}

BOOL CloseFigure(HDC handle)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc || !dc->Path.IsOpen || dc->Path.Figures.empty())
        return FALSE;
    // Only the flag is set; the first point is not added again. The next PathLineTo then starts a
    // new figure.
    dc->Path.Closed.back() = true;
    RecordPathCall(*dc, "CloseFigure", CloseFigure);
    return TRUE;
}

HRGN PathToRegion(HDC handle)
{
    DeviceContext* dc = FindDCOrFail(handle);
    DeviceContext::PathData path;
    if (!dc || !TakeFinishedPath(*dc, path))
        return nullptr;
    // The area is bounded by kRegionLimit and not by the target's bounds as in a fill, because the
    // region is not tied to this drawing surface.
    return AddRegion(PathArea(path, dc->State.PolyFillMode, kRegionLimit));
}

BOOL StrokePath(HDC handle)
{
    DeviceContext* dc = FindDCOrFail(handle);
    DeviceContext::PathData path;
    if (!dc || !TakeFinishedPath(*dc, path))
        return FALSE;
    // Recording comes before the scope is tested, so the stroke is kept, and TRUE returned, even
    // when there is nothing to draw on.
    RecordPathUse(*dc, "StrokePath", path, StrokePath);
    RecordPathCall(*dc, "StrokePath", StrokePath);
    DrawScope scope(*dc);
    if (scope.IsValid()) {
        Stroke(*dc, scope.View(), path);
        scope.MarkChanged();
    }
    return TRUE;
}

namespace
{

// Shared by FillPath and StrokeAndFillPath. It records the public function that matches stroke, so
// a replay comes back through here on the target.
BOOL FillAndMaybeStroke(HDC handle, bool stroke)
{
    DeviceContext* dc = FindDCOrFail(handle);
    DeviceContext::PathData path;
    if (!dc || !TakeFinishedPath(*dc, path))
        return FALSE;
    RecordPathUse(*dc, stroke ? "StrokeAndFillPath" : "FillPath", path, stroke ? StrokeAndFillPath : FillPath);
    RecordPathCall(*dc, stroke ? "StrokeAndFillPath" : "FillPath", stroke ? StrokeAndFillPath : FillPath);
    DrawScope scope(*dc);
    if (!scope.IsValid())
        return TRUE;
    // Filling comes first so that the outline lies on top. Without a brush the fill is left out,
    // but the stroke still follows.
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

BOOL SelectClipPath(HDC handle, int mode)
{
    DeviceContext* dc = FindDCOrFail(handle);
    DeviceContext::PathData path;
    if (!dc || !TakeFinishedPath(*dc, path))
        return FALSE;
    const HRGN area = AddRegion(PathArea(path, dc->State.PolyFillMode, kRegionLimit));
    // The region serves only this call, so it is deleted whatever the outcome, and the result is
    // kept until after that.
    const int kind = ExtSelectClipRgn(handle, area, mode);
    DeleteObject(area);
    return kind != ERROR_REGION;
}
