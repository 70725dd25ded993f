/*
 * Computes the overlap and the union of two rectangles and holds a rectangle that reports its own
 * changes. The four edge properties go through SetValue, and SetValue and Assign both end in
 * SetRect, which alone writes FRect. SetRect drops a rectangle equal to the present one; otherwise
 * it stores the new one and then calls DoChange, so an OnChange handler already reads the new
 * edges.
 */
#include "controls/foundation/geometry.h"

#include "platform/classes/class_registry.h"
#include "platform/rtl/class_tables.h"

#include <algorithm>

bool IntersectRects(TRect& result, const TRect& r1, const TRect& r2)
{
    // The new rectangle is complete before it is assigned, so result may be the same variable as
    // r1 or r2. {0, 0, 10, 10} and {10, 0, 20, 10} give Left 10 and Right 10, which counts as no
    // overlap.
    result = {std::max(r1.Left, r2.Left), std::max(r1.Top, r2.Top), std::min(r1.Right, r2.Right),
              std::min(r1.Bottom, r2.Bottom)};
    if (result.Left < result.Right && result.Top < result.Bottom)
        return true;
    result = {};
    return false;
}

TRect RectUnion(const TRect& r1, const TRect& r2)
{
    if (RectWidth(r2) <= 0 || RectHeight(r2) <= 0)
        return r1;
    return {std::min(r1.Left, r2.Left), std::min(r1.Top, r2.Top), std::max(r1.Right, r2.Right),
            std::max(r1.Bottom, r2.Bottom)};
}

template <>
void ClassDescription<TcxRect>::Describe(TClassTables& t)
{
    t.Property("Left", &TcxRect::GetLeft, &TcxRect::SetLeft).Default(0);
    t.Property("Top", &TcxRect::GetTop, &TcxRect::SetTop).Default(0);
    t.Property("Right", &TcxRect::GetRight, &TcxRect::SetRight).Default(0);
    t.Property("Bottom", &TcxRect::GetBottom, &TcxRect::SetBottom).Default(0);
}

IMPLEMENT_CLASS(TcxRect)

void TcxRect::Assign(TPersistent* source)
{
    if (auto* other = dynamic_cast<TcxRect*>(source))
        SetRect(other->FRect);
}

Longint TcxRect::GetValue(int index) const
{
    switch (index) {
    case 0: return FRect.Left;
    case 1: return FRect.Top;
    case 2: return FRect.Right;
    default: return FRect.Bottom;
    }
}

void TcxRect::SetValue(int index, Longint value)
{
    // Changes a copy, so that SetRect can still compare the new edges with the old ones.
    TRect r = FRect;
    switch (index) {
    case 0: r.Left = value; break;
    case 1: r.Top = value; break;
    case 2: r.Right = value; break;
    default: r.Bottom = value; break;
    }
    SetRect(r);
}

void TcxRect::SetRect(const TRect& r)
{
    if (r == FRect)
        return;
    FRect = r;
    DoChange();
}

void TcxRect::DoChange()
{
    if (OnChange)
        OnChange(this);
}

void RegisterGeometryClasses() { RegisterClass(ClassOf<TcxRect>()); }

void UnregisterGeometryClasses() { UnRegisterClass(ClassOf<TcxRect>()); }
