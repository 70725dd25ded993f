#pragma once

#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

// The pen and brush primitives. Coordinates are logical; every primitive mixes with the
// destination by the DC's ROP2 mode and draws only inside the clip.

// Lines: the end point of each line is not drawn; the current position moves to it.
BOOL MoveToEx(HDC dc, int x, int y, TPoint* previous);
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const TPoint* points, int count);
BOOL PolylineTo(HDC dc, const TPoint* points, DWORD count);
BOOL PolyPolyline(HDC dc, const TPoint* points, const DWORD* counts, DWORD polylineCount);

// Filled shapes: outlined with the pen, filled with the brush. Rectangles may be unnormalised;
// right and bottom are exclusive. With a null pen the filled area loses its right column and
// bottom row, as the original's callers expect.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int widthEllipse, int heightEllipse);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Polygon(HDC dc, const TPoint* points, int count);
BOOL PolyPolygon(HDC dc, const TPoint* points, const int* counts, int polygonCount);
// Arcs run counter-clockwise (or clockwise, after SetArcDirection) from the start radial to the
// end radial; equal radials mean the whole ellipse.
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);

// Brush rectangles: FillRect and FrameRect ignore ROP2 (they copy the brush); InvertRect inverts.
int FillRect(HDC dc, const TRect* rect, HBRUSH brush);
int FrameRect(HDC dc, const TRect* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const TRect* rect);

// Region painting: FillRgn and PaintRgn use the given or the selected brush with ROP2;
// FrameRgn draws a width x height frame inside the region's edges.
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL PaintRgn(HDC dc, HRGN region);
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);
BOOL InvertRgn(HDC dc, HRGN region);

// Pixels. SetPixel answers the colour set, GetPixel the exact colour there; both answer
// CLR_INVALID outside the clip or the target.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);
