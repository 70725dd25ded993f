#pragma once

#include "platform/classes/persistent.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/geometry.h"

// Plain routines on rectangles, points and sizes that every layout and painting routine of the
// control set uses. Right and bottom edges are exclusive; none of them allocates.

// RectWidth and RectHeight come with TRect itself (platform/rtl/geometry.h).
constexpr TSize RectSize(const TRect& r) { return {RectWidth(r), RectHeight(r)}; }
constexpr bool RectIsEmpty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }
constexpr bool RectsEqual(const TRect& r1, const TRect& r2) { return r1 == r2; }
constexpr TRect MakeRect(Longint left, Longint top, Longint right, Longint bottom)
{
    return {left, top, right, bottom};
}
constexpr TRect MakeBounds(Longint left, Longint top, Longint width, Longint height)
{
    return {left, top, left + width, top + height};
}

// The common part of r1 and r2; false and the zero rectangle when they do not overlap (touching
// edges do not overlap).
bool IntersectRects(TRect& result, const TRect& r1, const TRect& r2);
// r1 grown to cover r2; an r2 without area leaves r1 as it is.
TRect RectUnion(const TRect& r1, const TRect& r2);

constexpr TRect InflateRectBy(const TRect& r, Longint dx, Longint dy)
{
    return {r.Left - dx, r.Top - dy, r.Right + dx, r.Bottom + dy};
}
constexpr TRect InflateRectBySides(const TRect& r, Longint left, Longint top, Longint right, Longint bottom)
{
    return {r.Left - left, r.Top - top, r.Right + right, r.Bottom + bottom};
}
// margins holds the four margins in its four fields.
constexpr TRect RectInsideMargins(const TRect& r, const TRect& margins)
{
    return {r.Left + margins.Left, r.Top + margins.Top, r.Right - margins.Right, r.Bottom - margins.Bottom};
}
constexpr TRect RectOffset(const TRect& r, Longint dx, Longint dy)
{
    return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}
constexpr TRect RectOffsetByPoint(const TRect& r, const TPoint& p) { return RectOffset(r, p.X, p.Y); }
constexpr bool RectContainsXY(const TRect& r, Longint x, Longint y)
{
    return r.Left <= x && x < r.Right && r.Top <= y && y < r.Bottom;
}
constexpr bool RectContainsPoint(const TRect& r, const TPoint& p) { return RectContainsXY(r, p.X, p.Y); }
constexpr bool IsRectInside(const TRect& bounds, const TRect& inner)
{
    return inner.Left >= bounds.Left && inner.Top >= bounds.Top && inner.Right <= bounds.Right &&
           inner.Bottom <= bounds.Bottom;
}
// Centring divides with truncation toward zero, as C++ integer division does.
constexpr TRect CenterRectIn(const TRect& r, Longint width, Longint height)
{
    return MakeBounds((r.Left + r.Right - width) / 2, (r.Top + r.Bottom - height) / 2, width, height);
}
constexpr TRect CenterSizeIn(const TRect& r, const TSize& size) { return CenterRectIn(r, size.cx, size.cy); }
constexpr TRect RectSetLeft(const TRect& r, Longint left) { return {left, r.Top, left + RectWidth(r), r.Bottom}; }
constexpr TRect RectSetLeftAndWidth(const TRect& r, Longint left, Longint width)
{
    return {left, r.Top, left + width, r.Bottom};
}
constexpr TRect RectSetTop(const TRect& r, Longint top, Longint height) { return {r.Left, top, r.Right, top + height}; }
constexpr TRect RectSetBottom(const TRect& r, Longint bottom, Longint height)
{
    return {r.Left, bottom - height, r.Right, bottom};
}
constexpr TPoint MakePoint(Longint x, Longint y) { return {x, y}; }
constexpr TPoint OffsetPoint(const TPoint& p, Longint dx, Longint dy) { return {p.X + dx, p.Y + dy}; }
constexpr TPoint AddPoints(const TPoint& p, const TPoint& delta) { return OffsetPoint(p, delta.X, delta.Y); }
constexpr TPoint NegatePoint(const TPoint& p) { return {-p.X, -p.Y}; }
constexpr bool PointsEqual(const TPoint& p1, const TPoint& p2) { return p1 == p2; }
constexpr TSize MakeExtent(Longint cx, Longint cy) { return {cx, cy}; }

// A rectangle that is a published property: Left, Top, Right and Bottom, and OnChange fired
// whenever the rectangle really changes.
class TcxRect : public TPersistent
{
    DECLARE_CLASS(TcxRect, TPersistent)

public:
    explicit TcxRect(TPersistent* owner = nullptr) : FOwner(owner) {}

    void Assign(TPersistent* source) override;
    TPersistent* GetOwner() override { return FOwner; }

    Longint GetValue(int index) const;
    void SetValue(int index, Longint value);
    const TRect& GetRect() const { return FRect; }
    void SetRect(const TRect& r);
    bool IsEqual(const TRect& r) const { return FRect == r; }

    Longint GetLeft() const { return FRect.Left; }
    void SetLeft(Longint value) { SetValue(0, value); }
    Longint GetTop() const { return FRect.Top; }
    void SetTop(Longint value) { SetValue(1, value); }
    Longint GetRight() const { return FRect.Right; }
    void SetRight(Longint value) { SetValue(2, value); }
    Longint GetBottom() const { return FRect.Bottom; }
    void SetBottom(Longint value) { SetValue(3, value); }

    TNotifyEvent OnChange;

protected:
    virtual void DoChange();

private:
    TPersistent* FOwner;  // link; not owned
    TRect FRect;
};

// Enters TcxRect in the class registry, so that form descriptions can name it; and takes it out.
void RegisterGeometryClasses();
void UnregisterGeometryClasses();
