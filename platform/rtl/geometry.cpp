/*
 * Does rectangle arithmetic directly on the edge values. The emptiness test is the base:
 * intersection, union and subtraction use it to settle their results, and subtraction also builds
 * on intersection. Those three write through the result parameter and answer whether a non-empty
 * rectangle is left, while the routines that set, copy or move edges simply answer true.
 */
#include "platform/rtl/geometry.h"

#include <algorithm>

bool IsRectEmpty(const TRect& r)
{
    // Inverted edges count as empty too, so a negative width needs no separate check.
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

bool PtInRect(const TRect& r, const TPoint& p)
{
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

bool EqualRect(const TRect& a, const TRect& b)
{
    // Compares edges, so two empty rectangles at different places are unequal.
    return a == b;
}

bool IntersectRect(TRect& result, const TRect& a, const TRect& b)
{
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    if (IsRectEmpty(r)) {
        result = TRect{};
        return false;
    }
    result = r;
    return true;
}

bool UnionRect(TRect& result, const TRect& a, const TRect& b)
{
    // An empty operand is left out, or its stray coordinates would stretch the union.
    if (IsRectEmpty(a))
        result = b;
    else if (IsRectEmpty(b))
        result = a;
    else
        result = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                  std::max(a.Bottom, b.Bottom)};
    if (IsRectEmpty(result)) {
        result = TRect{};
        return false;
    }
    return true;
}

bool SubtractRect(TRect& result, const TRect& a, const TRect& b)
{
    // Only a subtraction that removes a whole side strip leaves a rectangle; otherwise a is kept.
    TRect cut;
    result = a;
    if (IsRectEmpty(a))
        return false;
    if (!IntersectRect(cut, a, b))
        return true;
    const bool spansWidth = cut.Left == a.Left && cut.Right == a.Right;
    const bool spansHeight = cut.Top == a.Top && cut.Bottom == a.Bottom;
    if (spansWidth && spansHeight) {
        result = TRect{};
        return false;
    }
    // A strip along one side moves that edge: {0,0,10,10} less {0,0,4,10} leaves {4,0,10,10}. A
    // strip through the middle matches neither side and leaves a whole.
    if (spansWidth) {
        if (cut.Top == a.Top)
            result.Top = cut.Bottom;
        else if (cut.Bottom == a.Bottom)
            result.Bottom = cut.Top;
    } else if (spansHeight) {
        if (cut.Left == a.Left)
            result.Left = cut.Right;
        else if (cut.Right == a.Right)
            result.Right = cut.Left;
    }
    return true;
}

bool OffsetRect(TRect& r, Longint dx, Longint dy)
{
    r.Left += dx;
    r.Right += dx;
    r.Top += dy;
    r.Bottom += dy;
    return true;
}

bool InflateRect(TRect& r, Longint dx, Longint dy)
{
    // Both sides move, so the width grows by twice dx; negative values shrink it.
    r.Left -= dx;
    r.Right += dx;
    r.Top -= dy;
    r.Bottom += dy;
    return true;
}

bool SetRect(TRect& r, Longint left, Longint top, Longint right, Longint bottom)
{
    r = {left, top, right, bottom};
    return true;
}

bool SetRectEmpty(TRect& r)
{
    r = TRect{};
    return true;
}

bool CopyRect(TRect& destination, const TRect& source)
{
    destination = source;
    return true;
}
