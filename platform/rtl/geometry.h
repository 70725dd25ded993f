/*
 * Plain value types for coordinates, with small constexpr helpers that build and measure them.
 * Rectangles store four edges rather than a size, so a width and height are converted to edges on
 * the way in. The types and helpers neither order nor check the edges; the emptiness test is what
 * tells an inverted rectangle from a real one.
 */
#pragma once

#include "platform/rtl/types.h"

// Points, sizes and rectangles as the system and the Windows-shaped API both use them.
// A rectangle's right and bottom edges are exclusive.
struct TPoint
{
    Longint X = 0;
    Longint Y = 0;
    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize
{
    Longint cx = 0;
    Longint cy = 0;
    friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

struct TRect
{
    Longint Left = 0;
    Longint Top = 0;
    Longint Right = 0;
    Longint Bottom = 0;

    // Negative when the edges are inverted. Left 5 and Right 15 give 10, the columns 5 to 14.
    constexpr Longint Width() const { return Right - Left; }
    constexpr Longint Height() const { return Bottom - Top; }
    constexpr TPoint TopLeft() const { return {Left, Top}; }
    constexpr TPoint BottomRight() const { return {Right, Bottom}; }
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

struct TSmallPoint
{
    SmallInt x = 0;
    SmallInt y = 0;
    friend constexpr bool operator==(const TSmallPoint&, const TSmallPoint&) = default;
};

using POINT = TPoint;
using SIZE = TSize;
using RECT = TRect;

constexpr Longint RectWidth(const TRect& r) { return r.Right - r.Left; }
constexpr Longint RectHeight(const TRect& r) { return r.Bottom - r.Top; }

constexpr TPoint Point(Longint x, Longint y) { return {x, y}; }
constexpr TRect Rect(Longint left, Longint top, Longint right, Longint bottom) { return {left, top, right, bottom}; }
constexpr TRect Rect(const TPoint& topLeft, const TPoint& bottomRight)
{
    return {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
}
// Turns a size into exclusive edges: left 10 with width 30 gives Right 40.
constexpr TRect Bounds(Longint left, Longint top, Longint width, Longint height)
{
    return {left, top, left + width, top + height};
}

// The Windows rectangle routines. Each returns FALSE-like results as the original does:
// an empty intersection yields an all-zero rectangle.
bool IsRectEmpty(const TRect& r);
bool PtInRect(const TRect& r, const TPoint& p);
bool EqualRect(const TRect& a, const TRect& b);
bool IntersectRect(TRect& result, const TRect& a, const TRect& b);
// An empty operand adds nothing; false means both were empty.
bool UnionRect(TRect& result, const TRect& a, const TRect& b);
// False means nothing of a is left; true may also mean that a came back unchanged.
bool SubtractRect(TRect& result, const TRect& a, const TRect& b);
bool OffsetRect(TRect& r, Longint dx, Longint dy);
bool InflateRect(TRect& r, Longint dx, Longint dy);
bool SetRect(TRect& r, Longint left, Longint top, Longint right, Longint bottom);
bool SetRectEmpty(TRect& r);
bool CopyRect(TRect& destination, const TRect& source);
