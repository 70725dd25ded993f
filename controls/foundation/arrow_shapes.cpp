/*
 * Fills a three-point arrow in one solid colour. Each edge that lies level or upright is tried as
 * the base and painted in one-pixel strips toward the apex; if no edge fits, the triangle goes to
 * GDI's Polygon with a temporary pen and brush.
 */
#include "controls/foundation/arrow_shapes.h"

#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/pen.h"

#include <algorithm>
#include <cstdlib>

namespace {
void FillSolid(HDC dc, const TRect& r, HBRUSH brush) { FillRect(dc, &r, brush); }

// Rows (or columns, when vertical) from the base toward the apex, one pixel shorter at both ends
// each step. Answers false when the points do not form such a triangle.
bool FillStepped(HDC dc, const TPoint& a, const TPoint& b, const TPoint& apex, bool vertical, HBRUSH brush)
{
    const int baseAt = vertical ? a.X : a.Y;
    const int low = vertical ? std::min(a.Y, b.Y) : std::min(a.X, b.X);
    const int high = vertical ? std::max(a.Y, b.Y) : std::max(a.X, b.X);
    const int apexAt = vertical ? apex.X : apex.Y;
    const int apexAcross = vertical ? apex.Y : apex.X;
    const int depth = std::abs(apexAt - baseAt);
    // The sides run at 45 degrees only if the base spans twice the depth and the apex sits over
    // its middle. For (0,0), (6,0), (3,3) the depth is 3 and the strips are 7, 5, 3 and 1 pixels
    // long.
    if ((high - low) != 2 * depth || apexAcross - low != depth)
        return false;
    const int step = apexAt >= baseAt ? 1 : -1;
    for (int k = 0; k <= depth; ++k) {
        const int at = baseAt + k * step;
        // FillRect leaves out the right and bottom edges, hence the + 1 on each far side.
        const TRect line = vertical ? TRect{at, low + k, at + 1, high - k + 1} : TRect{low + k, at, high - k + 1, at + 1};
        FillSolid(dc, line, brush);
    }
    return true;
}
} // namespace

void FillArrowTriangle(HDC dc, const TPoint (&points)[3], COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    bool done = false;
    for (int i = 0; i < 3 && !done; ++i) {
        const TPoint& a = points[i];
        const TPoint& b = points[(i + 1) % 3];
        const TPoint& apex = points[(i + 2) % 3];
        if (a.Y == b.Y)
            done = FillStepped(dc, a, b, apex, false, brush);
        else if (a.X == b.X)
            done = FillStepped(dc, a, b, apex, true, brush);
    }
    if (!done) {
        HPEN pen = CreatePen(PS_SOLID, 1, color);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        Polygon(dc, points, 3);
        // GDI objects must be out of the DC before they are deleted.
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    DeleteObject(brush);
}
