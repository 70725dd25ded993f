/*
 * Shapes and draws tabs with one slanted edge and a cut corner. Geometry is written once, as if
 * the tabs were on top: TopFrameRect gives the rectangle in that frame, and TransformPoint or
 * DrawTransformedPolyline carries the points to the real side. CreateTabRegion builds the tab's
 * region from OneNoteShapeRect and OneNoteShapePoints, while DrawTabFrame and DrawTabJoin draw the
 * lines with offsets of their own, so a change to the slant has to be made in both places.
 */
#include "controls/pagecontrol/painters/onenote_painter.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/region.h"
#include "controls/pagecontrol/tab_control.h"
#include "controls/pagecontrol/tabs.h"
#include "platform/rtl/class_tables.h"

#include <utility>

template <>
void ClassDescription<TcxPCOneNotePainter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TcxPCOneNotePainter)

void TcxPCOneNotePainter::GetTabContentOffsets(int, DistancePair& offsets)
{
    offsets = {FCutValue, 4};
    if (FParentControl->TextRotation() == 2)
        std::swap(offsets.First, offsets.Second);
}

TRect TcxPCOneNotePainter::OneNoteShapeRect(const TRect& r, int side, bool fill)
{
    // The region of the whole tab starts from a rectangle one pixel larger on each side; the fill
    // uses the small shifts below.
    if (!fill)
        return InflateRectBy(r, 1, 1);
    // The sides are not symmetrical: side 0 moves {10, 0, 60, 20} down to {10, 1, 60, 21} at full
    // size, while side 1 only trims its left edge, giving {11, 0, 60, 20}.
    switch (side) {
    case 0: return {r.Left, r.Top + 1, r.Right, r.Bottom + 1};
    case 1: return {r.Left + 1, r.Top, r.Right, r.Bottom};
    case 2: return {r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom};
    default: return {r.Left, r.Top + 1, r.Right, r.Bottom};
    }
}

TPoints TcxPCOneNotePainter::OneNoteShapePoints(const TRect& r, int side, bool fill)
{
    const int L = r.Left, B = r.Bottom, W = r.Width(), H = r.Height();
    if (fill) {
        struct Bend
        {
            // A and B place the upper end of the slant, and C the start of the flat top, all
            // relative to the height.
            int A, B, C;
        };
        static constexpr Bend kBends[4] = {{-2, 3, 2}, {-3, 4, 2}, {-2, 3, 2}, {-1, 3, 3}};
        const Bend k = kBends[side & 3];
        // With L = 0, B = 20, W = 100, H = 20 and side 0 the points are (2, 19), (18, 3), (22, 1),
        // (98, 1) and (98, 19): the slant climbs 16 pixels over 16, then eases into the top.
        return {{L + 2, B - 1}, {L + H + k.A, B - H + k.B}, {L + H + k.C, B - H + 1}, {L + W - 2, B - H + 1},
                {L + W - 2, B - 1}};
    }
    if (side == 3)
        return {{L - 1, B - 1},    {L - 1, B - 3},     {L + 2, B - 3},         {L + H - 2, B - H + 2},
                {L + H + 2, B - H}, {L + W - 4, B - H}, {L + W - 1, B - H + 3}, {L + W - 1, B - 1}};
    TPoints points{{L, B - 2},         {L + 1, B - 2},    {L + H - 3, B - H + 3}, {L + H + 2, B - H},
                   {L + W - 4, B - H}, {L + W - 1, B - H + 3}, {L + W - 1, B - 1}};
    // Side 2 cuts the far corner by four pixels each way instead of three. The indices refer to
    // the list above and must follow any change in its order.
    if (side == 2) {
        points[4] = {L + W - 5, B - H};
        points[5] = {L + W - 1, B - H + 4};
    }
    return points;
}

std::unique_ptr<TcxRegion> TcxPCOneNotePainter::CreateTabRegion(int visibleIndex, bool fill)
{
    // Two statements: the shape rect sets side, and arguments of one call may be read in any order.
    int side;
    const TRect shape = TabShapeRect(visibleIndex, side);
    const TRect r = OneNoteShapeRect(shape, side, fill);
    TPoints points = OneNoteShapePoints(TopFrameRect(r, side), side, fill);
    // The points go back through the same r that TopFrameRect was given; using shape here would
    // shift the region.
    for (TPoint& p : points)
        p = TransformPoint(r, p, side);
    // The outline closed back along the page side, as a path of it would be filled.
    return PolygonRegionAtPoints(points);
}

void TcxPCOneNotePainter::DrawTabFrame(int visibleIndex, const TRect& r)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    const int side = tab->Side();
    const TColor tabColor = GetTabColor(visibleIndex);
    TColor outline, light, inner;
    // Being hot takes precedence over being the main tab, and one colour for all three lines makes
    // the bevel disappear.
    if (tab->IsHot()) {
        outline = light = inner = OneNoteSchemeColor(2);
    } else if (tab->IsMainTab()) {
        outline = OneNoteSchemeColor(0);
        light = MixColors(clWhite, tabColor, 60);
        inner = MixColors(light, tabColor, 70);
    } else {
        outline = OneNoteSchemeColor(1);
        light = MixColors(MixColors(clWhite, OneNoteSchemeColor(3), 50), tabColor, 50);
        inner = MixColors(OneNoteSchemeColor(3), tabColor, 50);
    }
    const TRect top = TopFrameRect(r, side);
    const int L = top.Left, B = top.Bottom, W = top.Width(), H = top.Height();
    TcxCanvas* canvas = Canvas();
    // A pixel in the outline's colour mixed with what lies under a neighbouring point.
    const auto smooth = [&](TPoint at, TPoint under, int percent) {
        const TPoint p = TransformPoint(r, at, side), q = TransformPoint(r, under, side);
        canvas->SetPixel(p.X, p.Y, MixColors(outline, ColorUnder(q.X, q.Y), percent));
    };
    // The lower end of the slant is softened by one blended pixel just before the outline's first
    // point.
    smooth({L, B - 1}, {L - 1, B - 1}, 25);
    const TPoint outer[6] = {{L + 1, B - 1},     {L + H - 3, B - H + 3}, {L + H + 2, B - H},
                             {L + W - 3, B - H}, {L + W - 1, B - H + 2}, {L + W - 1, B - 1}};
    DrawTransformedPolyline(r, outer, 6, outline, side);
    // This point is also a corner of the outline, so it has to be set after the polyline or the
    // blend would be overwritten.
    smooth({L + H + 2, B - H}, {L + H + 1, B - H}, 60);
    // The light line follows the slant and the top one pixel inside the outline, and innerLine
    // takes over at the far corner and runs down to the page.
    const TPoint lightLine[4] = {{L + 2, B - 1}, {L + H - 3, B - H + 4}, {L + H + 2, B - H + 1}, {L + W - 4, B - H + 1}};
    DrawTransformedPolyline(r, lightLine, 4, light, side);
    const TPoint innerLine[3] = {{L + W - 3, B - H + 1}, {L + W - 2, B - H + 2}, {L + W - 2, B - 1}};
    DrawTransformedPolyline(r, innerLine, 3, inner, side);
}

void TcxPCOneNotePainter::DrawTabJoin(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    // The main tab's join takes the tab's colour, so tab and page run together; under the others
    // the frame colour continues and closes them off.
    const TColor color = tab->IsMainTab() ? GetTabColor(visibleIndex) : SlantFrameColor();
    TcxCanvas* canvas = Canvas();
    canvas->FillRectColor(JoinLineRect(visibleIndex), color);
    const int side = tab->Side();
    const TRect r = tab->ShownRect();
    const TPoint first = TransformPoint(r, {r.Left, TopFrameRect(r, side).Bottom}, side);
    // Set after the join line is filled, this blends the frame into the main tab's colour. For
    // other tabs both colours of the mix are the same.
    canvas->SetPixel(first.X, first.Y, MixColors(SlantFrameColor(), color, 50));
}
