/*
 * Draws the round picture shown where a pan starts: a disc, a pair of arrowheads for each
 * scrollable axis and a small hub on top. The bitmap is built in a temporary memory device context
 * and handed to the caller, who must delete it.
 */
#include "controls/foundation/arrow_shapes.h"
#include "controls/foundation/pan_scroll.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/system_colors.h"

namespace
{

constexpr Integer kCentre = cxPanIndicatorSize / 2;
constexpr Integer kArrowTip = 3;     // from the edge
constexpr Integer kArrowDepth = 4;   // from tip to base; the base is twice as wide

// An arrowhead pointing along (dx, dy) from the centre, its tip kArrowTip inside the edge.
void DrawArrowhead(HDC dc, Integer dx, Integer dy, COLORREF color)
{
    // With an indicator size of 28, say, the centre is 14 and the reach 11. The up arrow (0, -1)
    // then has its tip at (14, 3), its base centre at (14, 7) and its corners at (18, 7) and (10,
    // 7).
    const Integer reach = kCentre - kArrowTip;
    const TPoint tip{kCentre + dx * reach, kCentre + dy * reach};
    const TPoint base{tip.X - dx * kArrowDepth, tip.Y - dy * kArrowDepth};
    const TPoint side{dy * kArrowDepth, dx * kArrowDepth};  // across the arrow
    const TPoint points[3] = {tip, {base.X - side.X, base.Y - side.Y}, {base.X + side.X, base.Y + side.Y}};
    FillArrowTriangle(dc, points, color);
}

void FillDisc(HDC dc, const TRect& r, COLORREF fill, COLORREF edge)
{
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 1, edge);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Ellipse(dc, r.Left, r.Top, r.Right, r.Bottom);
    // GDI objects must not be deleted while selected, so the old pen and brush go back first.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

}  // namespace

HBITMAP CreatePanIndicatorBitmap(TcxPanBars bars)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, cxPanIndicatorSize, cxPanIndicatorSize);
    HGDIOBJ old = SelectObject(dc, bitmap);

    const COLORREF face = GetSysColor(COLOR_WINDOW);
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF shade = GetSysColor(COLOR_BTNSHADOW);
    FillDisc(dc, Rect(0, 0, cxPanIndicatorSize, cxPanIndicatorSize), face, face);
    if (bars.Vertical) {
        DrawArrowhead(dc, 0, -1, ink);
        DrawArrowhead(dc, 0, 1, ink);
    }
    if (bars.Horizontal) {
        DrawArrowhead(dc, -1, 0, ink);
        DrawArrowhead(dc, 1, 0, ink);
    }
    // Ellipse leaves out the right and bottom edge, so -3 to +4 gives a hub 7 pixels wide, centred
    // on kCentre.
    FillDisc(dc, Rect(kCentre - 3, kCentre - 3, kCentre + 4, kCentre + 4), shade, ink);

    // Deselecting the bitmap lets the caller select it into another device context.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}
