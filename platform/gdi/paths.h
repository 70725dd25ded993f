#pragma once

#include "platform/gdi/device_context.h"

#include <vector>

// Paths. Between BeginPath and EndPath the line and shape functions add figures to the DC's path
// instead of drawing; afterwards the path becomes a region or is stroked or filled, and is gone.
BOOL BeginPath(HDC dc);
BOOL EndPath(HDC dc);
BOOL AbortPath(HDC dc);
BOOL CloseFigure(HDC dc);
// The closed figures' area by the DC's polygon fill mode; nullptr without a finished path.
HRGN PathToRegion(HDC dc);
BOOL StrokePath(HDC dc);
BOOL FillPath(HDC dc);
BOOL StrokeAndFillPath(HDC dc);
// The closed figures' area by the polygon fill mode becomes the clip, combined with the clip in
// force by mode (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY). FALSE without a finished path.
BOOL SelectClipPath(HDC dc, int mode);

// Whether an open path takes the line and shape calls of a drawing DC, which then draw nothing
// and are not recorded: a DC that replays its recording (a printer's page) would draw them else.
bool PathTakesShapes(const DeviceContext& dc);

// Used by the drawing functions while a path is open. Points are device coordinates.
void PathMoveTo(DeviceContext& dc, TPoint point);
void PathLineTo(DeviceContext& dc, TPoint from, TPoint to);
void PathAddFigure(DeviceContext& dc, const std::vector<TPoint>& points, bool closed);
