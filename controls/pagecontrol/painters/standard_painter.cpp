/*
 * Measures and paints tabs, navigator buttons and the page frame for the standard styles of a tab
 * control, on top of free routines for shapes, runs of colour and glyphs. Layout comes first:
 * CalculateTabsRegion cuts the navigator's share off the tab area and fills FNavigatorButtons and
 * FNavigatorRegion, which hit testing, invalidation and painting then read. Painting runs from
 * front to back: what is drawn takes its own area out of the clip, and Paint fills the background
 * last, over whatever is left. Derived painters must supply DrawTabBody, and can build on the
 * metric, border and colour methods here.
 */
#include "controls/pagecontrol/painters/standard_painter.h"

#include "controls/editors/ext_edit_routines.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/parent_background.h"
#include "controls/foundation/region.h"
#include "controls/pagecontrol/pc_image_list.h"
#include "controls/pagecontrol/tab_control.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/region.h"
#include "platform/gdi/solid_rects.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/rtl_strings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// --- Shared routines ---------------------------------------------------------------------------

void AppendShapePoints(TPoints& points, TLinePositions& positions, const TPoints& sourcePoints,
                       const TLinePositions& sourcePositions)
{
    // The two lists run in parallel: positions[k] describes the edge that starts at points[k].
    // Append to both together, or CreateShapeRegion moves the wrong edges.
    points.insert(points.end(), sourcePoints.begin(), sourcePoints.end());
    positions.insert(positions.end(), sourcePositions.begin(), sourcePositions.end());
}

bool IsLinePositionIn(std::uint8_t position, const TLinePositions& positions)
{
    return std::find(positions.begin(), positions.end(), position) != positions.end();
}

// Moves some of the polygon's edges by one pixel before making a region of it. With inner set,
// edges 0, 1, 2 and 7 move inwards and leave their outline out; otherwise edges 3, 4, 5 and 6 move
// outwards and take theirs in. For example, the square (0,10), (0,0), (10,0), (10,10) with
// positions 0, 2, 4, 6 becomes (1,1)-(10,10) when inner and (0,0)-(11,11) when not. The points
// come by value, so the caller's outline stays as it was.
std::unique_ptr<TcxRegion> CreateShapeRegion(TPoints points, const TLinePositions& positions, bool inner)
{
    const auto has = [&](int position) { return IsLinePositionIn(std::uint8_t(position), positions); };
    const int n = int(points.size());
    // Edge k runs from point k to the next, and the last one closes back to point 0. Neighbouring
    // edges share a point, so a point can move twice, once for each edge. Edges beyond the end of
    // positions are not moved themselves.
    for (int k = 0; k < n && k < int(positions.size()); ++k) {
        TPoint& a = points[k];
        TPoint& b = points[(k + 1) % n];
        const int position = positions[k];
        const bool innerEdge = position == 0 || position == 1 || position == 2 || position == 7;
        // Each call moves one half of the edges and leaves the other half where the outline has
        // them.
        if (innerEdge != inner)
            continue;
        // Even positions are straight edges and shift as a whole; odd ones are the slanted corners
        // between them. Where a straight edge meets a slanted neighbour its end also slides along
        // the edge, and a slanted edge picks the axis of its move by whether the straight
        // neighbour is present, so that the joint stays closed without moving twice the same way.
        switch (position) {
        case 0:
            ++a.X;
            ++b.X;
            if (has(7)) ++a.Y;
            if (has(1)) --b.Y;
            break;
        case 1:
            if (has(0)) ++a.Y; else ++a.X;
            if (has(2)) ++b.X; else ++b.Y;
            break;
        case 2:
            ++a.Y;
            ++b.Y;
            if (has(1)) --a.X;
            if (has(3)) ++b.X;
            break;
        case 7:
            if (has(6)) ++a.X; else --a.Y;
            if (has(0)) --b.Y; else ++b.X;
            break;
        case 3:
            if (has(2)) ++a.X; else --a.Y;
            if (has(4)) --b.Y; else ++b.X;
            break;
        case 4:
            ++a.X;
            ++b.X;
            if (has(3)) ++a.Y;
            if (has(5)) --b.Y;
            break;
        case 5:
            if (has(4)) ++a.Y; else ++a.X;
            if (has(6)) ++b.X; else ++b.Y;
            break;
        case 6:
            ++a.Y;
            ++b.Y;
            if (has(5)) --a.X;
            if (has(7)) ++b.X;
            break;
        default:
            break;
        }
    }
    return PolygonRegionAtPoints(points);
}

// Turns the points into a region of one polygon, using the winding rule.
std::unique_ptr<TcxRegion> PolygonRegionAtPoints(const TPoints& points)
{
    // The platform's polygon regions take the pixels whose centres lie inside; these shapes are
    // measured in the pixels whose top-left points lie inside, so the polygon moves by half a
    // pixel: the outline's pixels then fall on the side of each edge that its moves intend.
    std::vector<std::vector<PointF>> polygon(1);
    for (const TPoint& p : points)
        polygon[0].push_back({p.X + 0.5, p.Y + 0.5});
    // The result is a new region that belongs to the caller.
    return std::make_unique<TcxRegion>(AddRegion(PolygonRegionF(polygon, WINDING)));
}

void DrawFrameSides(TcxCanvas* canvas, TRect& r, std::initializer_list<FrameSide> sides, bool exclude)
{
    // The lines go in one fill, in their order (in a rectangle too thin for its sides they
    // overlap), unless a side's colour is none or the canvas's own, which only the canvas draws.
    const bool oneFill =
        std::all_of(sides.begin(), sides.end(), [](const FrameSide& side) { return IsPlainColor(side.Color); });
    // Lines are gathered even when the canvas draws them one by one, because the exclusion at the
    // end needs them all.
    std::vector<TRect> lines;
    std::vector<COLORREF> colors;
    lines.reserve(sides.size());
    colors.reserve(sides.size());
    for (const FrameSide& side : sides) {
        TRect line;
        // Each side takes a strip one pixel wide and shrinks the caller's rectangle, so the order
        // of sides decides who owns a corner. From {0,0,10,10}, left then top gives {0,0,1,10} and
        // {1,0,10,1}, leaving {1,1,10,10}: the corner pixel belongs to the left side.
        switch (side.Side) {
        case fsLeft: line = {r.Left, r.Top, r.Left + 1, r.Bottom}; ++r.Left; break;
        case fsTop: line = {r.Left, r.Top, r.Right, r.Top + 1}; ++r.Top; break;
        case fsRight: line = {r.Right - 1, r.Top, r.Right, r.Bottom}; --r.Right; break;
        case fsBottom: line = {r.Left, r.Bottom - 1, r.Right, r.Bottom}; --r.Bottom; break;
        }
        // In the single fill the colours only collect here, in step with the lines; otherwise the
        // line is drawn at once.
        if (oneFill)
            colors.push_back(ColorToRGB(side.Color));
        else
            canvas->FillRectColor(line, side.Color);
        lines.push_back(line);
    }
    if (oneFill)
        FillColorRuns(canvas, lines, colors);
    // Each line is a strip peeled off the rectangle, so together they are the frame between the
    // first rectangle and the one left: cut one by one, without building that frame as a region.
    // Cut only after drawing, since in a rectangle too thin for its sides the lines overlap.
    if (exclude)
        for (const TRect& line : lines)
            canvas->ExcludeRectFromClip(line);
}

void FillRectPlain(TcxCanvas* canvas, const TRect& r, TColor color)
{
    // Colours that are not plain have no fixed RGB value to hand to the run fill, so the canvas
    // resolves them itself.
    if (!IsPlainColor(color)) {
        canvas->FillRectColor(r, color);
        return;
    }
    const COLORREF rgb[1] = {ColorToRGB(color)};
    FillColorRuns(canvas, std::span<const TRect>(&r, 1), rgb);
}

void GetOrientedSize(const TRect& r, bool horizontal, int& length, int& thickness)
{
    // Length is the extent along the given direction and thickness the extent across it: a 100 x
    // 20 rectangle gives 100 and 20 when horizontal, 20 and 100 when not.
    length = horizontal ? r.Width() : r.Height();
    thickness = horizontal ? r.Height() : r.Width();
}

TRect GetClientBounds(TControl* control) { return {0, 0, control->GetWidth(), control->GetHeight()}; }

// Hue comes out in degrees from 0 up to 360, saturation and brightness as 0 to 100, all unrounded
// so that HSBToColor can restore the colour. RGB(200,100,50) gives brightness 78.4, saturation 100
// - 50 * 100 / 200 = 75 and hue (100 - 50) * 60 / 150 = 20.
void ColorToHSB(TColor color, double& hue, double& saturation, double& brightness)
{
    // System colours are resolved to their RGB value first, since the channels are read straight
    // from it.
    const COLORREF rgb = ColorToRGB(color);
    const double r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    brightness = max * 100 / 255;
    // Black has no largest channel to divide by, so its saturation is set to 0.
    saturation = max == 0 ? 0 : 100 - min * 100 / max;
    // Greys and black have no hue. Leaving here also keeps max - min, which is 0 for them, out of
    // the divisions below.
    if (saturation == 0) {
        hue = 0;
        return;
    }
    if (r == max)
        hue = (g - b) * 60 / (max - min);
    else if (g == max)
        hue = (b - r) * 60 / (max - min) + 120;
    else
        hue = (r - g) * 60 / (max - min) + 240;
    // Reds that lean to blue come out negative and wrap round: RGB(200,50,100) gives -20, which
    // becomes 340.
    if (hue < 0)
        hue += 360;
}

// The inverse of ColorToHSB: v is the largest channel, m the smallest, and the hue picks which
// channel lies between them and how far. Hue 20, saturation 75 and the brightness of 200 give v =
// 200, m = 50, d = 150 and green 50 + 150 * 20 / 60 = 100, so RGB(200,100,50) again.
TColor HSBToColor(double hue, double saturation, double brightness)
{
    if (brightness == 0)
        return clBlack;
    const double v = brightness * 255 / 100;
    const double m = v * (100 - saturation) / 100;
    const double d = v - m;
    const double h = hue;
    double r, g, b;
    // Each branch covers 60 degrees of hue. Neighbouring branches agree at their common limit, so
    // it does not matter which of them takes it.
    if (h <= 60) {
        r = v; g = m + d * h / 60; b = m;
    } else if (h <= 120) {
        r = m + d * (120 - h) / 60; g = v; b = m;
    } else if (h <= 180) {
        r = m; g = v; b = m + d * (h - 120) / 60;
    } else if (h <= 240) {
        r = m; g = m + d * (240 - h) / 60; b = v;
    } else if (h <= 300) {
        r = m + d * (h - 240) / 60; g = m; b = v;
    } else {
        r = v; g = m; b = m + d * (360 - h) / 60;
    }
    // Rounds to the nearest integer rather than cutting off, so a tiny floating point error does
    // not darken a channel by one; the clamp keeps values outside 0 to 255 from wrapping in the
    // byte.
    const auto channel = [](double value) { return BYTE(std::clamp(int(std::nearbyint(value)), 0, 255)); };
    return TColor(RGB(channel(r), channel(g), channel(b)));
}

// Scales brightness by a percentage of itself and keeps hue and saturation. RGB(200,100,50) with
// 20 becomes RGB(240,120,60).
TColor ChangeBrightness(TColor color, int percent)
{
    double hue, saturation, brightness;
    ColorToHSB(color, hue, saturation, brightness);
    // Brightness stops at 100, so a large percentage ends at the brightest colour of the same hue
    // and saturation instead of shifting it. A percentage below -100 turns brightness negative,
    // which the channel clamp in HSBToColor makes black.
    return HSBToColor(hue, saturation, std::min(100.0, brightness * (100 + percent) / 100));
}

TPoint SwapPoint(const TPoint& p) { return {p.Y, p.X}; }

namespace
{

// One set of derived colours shared by all painters. Computed is false until RefreshPainterColors
// has run, and the accessors check it before they read the rest.
struct PainterColors
{
    TColor FaceLight = clBtnFace;
    std::array<TColor, 4> OneNote{clBtnShadow, clBtnShadow, TColor(RGB(10, 36, 106)), clBtnFace};
    bool Computed = false;
};

// The set is created on first use, so it does not depend on the order in which other static
// objects are initialised.
PainterColors& Colors()
{
    static PainterColors colors;
    return colors;
}

// One row for each scheme other than the classic one, in scheme order from 1, and one column for
// each index that OneNoteSchemeColor takes.
constexpr std::array<std::array<COLORREF, 4>, 3> kOneNoteSchemeColors{{
    {RGB(59, 97, 156), RGB(0, 53, 154), RGB(0, 0, 128), RGB(117, 166, 241)},
    {RGB(96, 128, 88), RGB(96, 119, 107), RGB(63, 93, 56), RGB(176, 194, 140)},
    {RGB(124, 124, 148), RGB(118, 116, 146), RGB(75, 75, 111), RGB(186, 185, 206)},
}};

}  // namespace

// Recomputes the shared colours at once, whether or not they were computed before. The accessors
// call it only the first time, so after a change of scheme or system colours it has to be called
// again for the new values to show.
void RefreshPainterColors()
{
    PainterColors& colors = Colors();
    colors.FaceLight = LightenColor(clBtnFace, 20, 20, 20);
    // The classic scheme uses system colours and has no row in the table. Any other scheme is used
    // as a row number after subtracting 1, so it has to be from 1 to 3.
    const int scheme = GetOffice11Scheme();
    if (scheme == schemeClassic)
        colors.OneNote = {clBtnShadow, clBtnShadow, TColor(RGB(10, 36, 106)), clBtnFace};
    else
        for (int i = 0; i < 4; ++i)
            colors.OneNote[i] = TColor(kOneNoteSchemeColors[scheme - 1][i]);
    colors.Computed = true;
}

TColor FaceLightColor()
{
    if (!Colors().Computed)
        RefreshPainterColors();
    return Colors().FaceLight;
}

TColor OneNoteSchemeColor(int index)
{
    if (!Colors().Computed)
        RefreshPainterColors();
    // The mask keeps the index inside the four entries: 5 reads entry 1.
    return Colors().OneNote[std::size_t(index) & 3];
}

// Falls back to pure blue where the system has no hot-light colour of its own.
TColor NavigatorHotGlyphColor() { return SystemHasHotLightColor() ? clHotLight : TColor(RGB(0, 0, 255)); }

// Paints runs[i] in colors[i]. The count is taken from runs alone, so colors must hold at least as
// many entries.
void FillColorRuns(TcxCanvas* canvas, std::span<const TRect> runs, std::span<const COLORREF> colors)
{
    // All runs in one call, as the gradient fills paint their bands; a DC that records its calls
    // takes one fill per run instead.
    if (FillSolidRects(canvas->GetHandle(), runs.data(), colors.data(), int(runs.size())))
        return;
    for (std::size_t i = 0; i < runs.size(); ++i)
        canvas->FillRectColor(runs[i], TColor(colors[i]));
}

void GradientLineRuns(const TRect& reference, const TRect& target, TColor first, TColor second, bool horizontal,
                      std::vector<TRect>& runs, std::vector<COLORREF>& colors)
{
    // The vectors are outputs only: whatever they held is dropped, and they stay empty when the
    // target has no extent along the gradient.
    runs.clear();
    colors.clear();
    const int from = horizontal ? target.Left : target.Top, to = horizontal ? target.Right : target.Bottom;
    if (to <= from)
        return;
    runs.reserve(std::size_t(to - from));
    colors.reserve(std::size_t(to - from));
    int runStart = from;
    // Colours are measured over the reference rectangle, not the target, so a part painted on its
    // own matches the same part of the whole gradient.
    TColor runColor = GetGradientColorAt(reference, from, first, second, horizontal);
    // Lines of equal colour merge into one run. The loop goes one step past the last line to flush
    // the open run: colours A A B B B over 0 to 5 give 0..2 in A, pushed at 2, and 2..5 in B,
    // pushed at 5.
    for (int at = from + 1; at <= to; ++at) {
        const TColor color = at < to ? GetGradientColorAt(reference, at, first, second, horizontal) : runColor;
        if (at < to && color == runColor)
            continue;
        runs.push_back(horizontal ? TRect{runStart, target.Top, at, target.Bottom}
                                  : TRect{target.Left, runStart, target.Right, at});
        colors.push_back(ColorToRGB(runColor));
        runStart = at;
        runColor = color;
    }
}

void FillGradientLines(TcxCanvas* canvas, const TRect& reference, const TRect& target, TColor first, TColor second,
                       bool horizontal)
{
    std::vector<TRect> runs;
    std::vector<COLORREF> colors;
    GradientLineRuns(reference, target, first, second, horizontal, runs, colors);
    // An empty target yields no runs, so the fill is not called at all.
    if (!runs.empty())
        FillColorRuns(canvas, runs, colors);
}

void FrameRectRuns(TcxCanvas* canvas, const TRect& r, TColor color)
{
    const COLORREF rgb = ColorToRGB(color);
    // At two pixels or less across there is no inside left, and separate sides would overlap or
    // turn inside out, so one fill does.
    if (r.Width() <= 2 || r.Height() <= 2) {
        // The sides cover the whole rectangle.
        const COLORREF colors[1] = {rgb};
        FillColorRuns(canvas, std::span<const TRect>(&r, 1), colors);
        return;
    }
    // The left and right sides leave out the top and bottom lines, so no pixel is painted twice: a
    // 10 x 10 frame is two runs of 10 x 1 and two of 1 x 8.
    const TRect sides[4] = {{r.Left, r.Top, r.Right, r.Top + 1},
                            {r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1},
                            {r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1},
                            {r.Left, r.Bottom - 1, r.Right, r.Bottom}};
    const COLORREF colors[4] = {rgb, rgb, rgb, rgb};
    FillColorRuns(canvas, sides, colors);
}

// Maps the gradient's rectangle from control coordinates to those of a caption drawn at its own
// origin and then turned into place. The strip and the two colours change in place, and the result
// tells whether the gradient runs horizontally in the caption.
bool CaptionGradientFrame(TcxCustomTabControl* control, const TRect& textRect, TSize size, TRect& strip,
                          TColor& first, TColor& second)
{
    TPoint offset{textRect.Left, textRect.Top};
    const bool rotate = control->GetRotate();
    const int rotation = control->TextRotation();
    // A vertical caption is drawn lying down, so X and Y trade places in both the strip and the
    // offset before one is moved by the other.
    if (control->IsVerticalText()) {
        strip = {strip.Top, strip.Left, strip.Bottom, strip.Right};
        offset = SwapPoint(offset);
    }
    OffsetRect(strip, -offset.X, -offset.Y);
    bool reversed = false;
    // These two turns reverse the gradient's axis, so the strip is mirrored inside the caption:
    // with size.cx 50, a strip from 10 to 30 becomes 20 to 40.
    if (rotate && rotation == 1) {
        strip = {size.cx - strip.Right, strip.Top, size.cx - strip.Left, strip.Bottom};
        reversed = true;
    } else if (!rotate && rotation == 2) {
        strip = {strip.Left, size.cy - strip.Bottom, strip.Right, size.cy - strip.Top};
        reversed = true;
    }
    // Mirroring the strip alone would leave the colours running the wrong way, so they swap ends
    // too.
    if (reversed)
        std::swap(first, second);
    return rotate;
}

void FillCaptionGradient(TcxCustomTabControl* control, TcxCanvas* canvas, TSize size, const TRect& textRect,
                         TRect strip, TColor first, TColor second)
{
    // The strip and colours are this function's own copies, so the conversion does not reach the
    // caller.
    const bool horizontal = CaptionGradientFrame(control, textRect, size, strip, first, second);
    FillGradientLines(canvas, strip, {0, 0, size.cx, size.cy}, first, second, horizontal);
}

// --- Glyphs --------------------------------------------------------------------------------------

void DrawTriangleGlyph(TcxCanvas* canvas, TPoint origin, TcxPCGlyphDirection direction, int size, TColor fill,
                       TColor outline)
{
    // The triangle of the unit points scaled by size - 1, filled and outlined as a polygon is,
    // laid out run by run so that its pixels are exact at every size: an arrow of size 5 is 5 x 9
    // (9 x 5 turned), the go-dialog triangle of size 4 is 7 x 4.
    const int k = size - 1;
    const bool across = direction == gdUp || direction == gdDown;  // runs along X
    std::vector<TRect> runs;
    std::vector<COLORREF> colors;
    // A row needs at most three runs (outline, fill, outline) and there are 2 * k + 1 rows, so the
    // vectors do not grow while drawing.
    runs.reserve(std::size_t(3 * (2 * k + 1)));
    colors.reserve(runs.capacity());
    const COLORREF fillRGB = ColorToRGB(fill), outlineRGB = ColorToRGB(outline);
    const auto add = [&](const TRect& run, COLORREF color) {
        runs.push_back(run);
        colors.push_back(color);
    };
    // The depth climbs from 0 to k at the middle row and falls back. For size 5, k is 4 and the
    // nine rows have depths 0, 1, 2, 3, 4, 3, 2, 1, 0.
    for (int row = 0; row <= 2 * k; ++row) {
        // The run of this row (or column) of the long side, from its point towards the base.
        const int depth = k - std::abs(row - k);
        int from, to;
        // Left and up triangles keep their base at k and grow back from it; right and down ones
        // keep it at 0 and grow forward.
        switch (direction) {
        case gdLeft: from = k - depth; to = k; break;
        case gdRight: from = 0; to = depth; break;
        case gdUp: from = k - depth; to = k; break;
        default: from = 0; to = depth; break;
        }
        // The run from..to of this row, in control coordinates.
        const auto span = [&](int a, int b) {
            // Both ends are inclusive, hence the + 1 on the far side. For up and down triangles,
            // row counts along X and the run stands upright.
            return across ? TRect{origin.X + row, origin.Y + a, origin.X + row + 1, origin.Y + b + 1}
                          : TRect{origin.X + a, origin.Y + row, origin.X + b + 1, origin.Y + row + 1};
        };
        // A glyph filled in its outline's colour (every enabled one) is one run a row.
        if (row == 0 || row == 2 * k || to - from < 2 || fillRGB == outlineRGB) {
            add(span(from, to), outlineRGB);
            continue;
        }
        add(span(from, from), outlineRGB);
        add(span(from + 1, to - 1), fillRGB);
        add(span(to, to), outlineRGB);
    }
    FillColorRuns(canvas, runs, colors);
}

void DrawCloseGlyph(TcxCanvas* canvas, TPoint origin, TColor color, bool small, bool vertical)
{
    struct Line
    {
        int X1, Y1, X2, Y2;
    };
    // Each cross is built from neighbouring diagonals to make its strokes thick. Coordinates are
    // relative to the origin and both ends belong to the line; the small vertical form is the
    // small one with X and Y exchanged.
    static constexpr Line kNormal[6] = {{1, 0, 8, 7}, {0, 0, 8, 8}, {0, 1, 7, 8}, {0, 7, 7, 0}, {0, 8, 8, 0}, {1, 8, 8, 1}};
    static constexpr Line kSmall[4] = {{1, 0, 7, 6}, {0, 0, 6, 6}, {0, 6, 6, 0}, {1, 6, 7, 0}};
    static constexpr Line kSmallVertical[4] = {{0, 0, 6, 6}, {0, 1, 6, 7}, {0, 6, 6, 0}, {0, 7, 6, 1}};
    const Line* lines = small ? (vertical ? kSmallVertical : kSmall) : kNormal;
    const int count = small ? 4 : 6;
    canvas->GetPen()->SetColor(color);
    for (int i = 0; i < count; ++i) {
        const TPoint points[2] = {{origin.X + lines[i].X1, origin.Y + lines[i].Y1},
                                  {origin.X + lines[i].X2, origin.Y + lines[i].Y2}};
        canvas->Polyline(points);
        // A GDI polyline leaves its last pixel unpainted, so the end point is set separately.
        canvas->SetPixel(points[1].X, points[1].Y, color);
    }
}

// --- TcxPCStandardPainter --------------------------------------------------------------------------

template <>
void ClassDescription<TcxPCStandardPainter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TcxPCStandardPainter)

TcxPCStandardPainter::TcxPCStandardPainter(TcxCustomTabControl* control) : TcxPCCustomPainter(control) {}

TcxPCStandardPainter::~TcxPCStandardPainter() = default;

// Tabs above or below the page form horizontal rows, and those at the sides form vertical ones.
// Most of the layout below branches on this.
bool TcxPCStandardPainter::IsHorizontalRows() const
{
    const TcxTabPosition position = TabPosition();
    return position == tpTop || position == tpBottom;
}

TcxTabPosition TcxPCStandardPainter::TabPosition() const { return FParentInfo->TabPosition(); }

// The start is the left end of horizontal rows and the top end of vertical ones, so the same
// corner can count either way: npRightTop is the end of a horizontal row but the start of a
// vertical one.
bool TcxPCStandardPainter::IsNavigatorAtStart() const
{
    const TcxPCNavigatorPosition position = FParentInfo->NavigatorPosition();
    if (IsHorizontalRows())
        return position == npLeftTop || position == npLeftBottom;
    return position == npLeftTop || position == npRightTop;
}

TcxPCNavigatorButtonState TcxPCStandardPainter::ButtonState(TcxPCNavigatorButton kind) const
{
    return FParentInfo->ButtonState(kind);
}

// Takes margins written for tabs at tpTop and passes their values round for the other positions,
// so one set of numbers serves all four.
TabMargins TcxPCStandardPainter::TurnMargins(const TabMargins& c) const
{
    switch (TabPosition()) {
    case tpBottom: return {c.Right, c.Bottom, c.Left, c.Top};
    case tpLeft: return {c.Top, c.Right, c.Bottom, c.Left};
    case tpRight: return {c.Bottom, c.Left, c.Top, c.Right};
    default: return c;
    }
}

// --- Metrics ---------------------------------------------------------------------------------------

int TcxPCStandardPainter::GetMinTabHeight()
{
    // One entry for each standard style. The style indexes the table unchecked, here and in the
    // margin and distance tables below, so it must stay from 0 to 2.
    static constexpr int kHeights[3] = {18, 20, 20};
    return kHeights[GetStandardStyle()];
}

TColor TcxPCStandardPainter::GetControlColor() { return FParentInfo->Color(); }

// Width a tab needs besides its caption. An image 16 wide with no image border gives 16 + 18 = 34;
// without image space it is 12.
int TcxPCStandardPainter::GetTabNonTextWidth(int visibleIndex)
{
    const bool images = HasImages();
    // An index of -1 stands for no particular tab and reserves image space; it is tested first so
    // that TabHasImage is not asked about it. With rotation, tabs without an image of their own
    // reserve the space as well.
    if (images && (visibleIndex == -1 || TabHasImage(visibleIndex) || FParentInfo->Rotate()))
        return GetImageSize().cx + 2 * FParentInfo->ImageBorder() + 18;
    return 12;
}

// The larger of what image and caption need: an image 16 high with border 1 needs 24, a caption 13
// high needs 21, so the result is 24.
int TcxPCStandardPainter::GetTabHeightByContent()
{
    const int images = HasImages() ? GetImageSize().cy + 2 * FParentInfo->ImageBorder() + 6 : 0;
    return std::max(images, 8 + GetMaxCaptionHeight());
}

int TcxPCStandardPainter::CalculateTabNormalWidth(TcxTab* tab)
{
    // A width set on the control is taken as it is, even below the minimum that applies to
    // computed widths.
    if (FParentInfo->TabWidth() > 0)
        return FParentInfo->TabWidth();
    const int visibleIndex = tab->GetVisibleIndex();
    const int width = GetTabNonTextWidth(visibleIndex) + FParentControl->GetTextSize(tab, tab->GetCaption()).cx;
    return std::max(width, GetMinTabNormalWidth(visibleIndex));
}

int TcxPCStandardPainter::GetMinTabNormalWidth(int visibleIndex)
{
    return std::max(GetTabNonTextWidth(visibleIndex), GetMinTabWidth());
}

int TcxPCStandardPainter::CalculateTabNormalHeight()
{
    int height = std::max(GetTabHeightByContent(), GetMinTabHeight());
    // Rotated, the image's width lies across the tab. An odd difference could not be split evenly
    // on both sides, so a pixel is added: height 21 with an image 16 wide becomes 22, which leaves
    // 3 on each side.
    if (FParentInfo->Rotate() && HasImages() && (height - GetImageSize().cx) % 2 != 0)
        ++height;
    // The height set on the control acts only as a lower limit. It comes after the parity step, so
    // it can bring back an odd difference.
    return std::max(height, FParentInfo->TabHeight());
}

void TcxPCStandardPainter::GetTabImageMargins(int visibleIndex, TabMargins& margins)
{
    // Indexed by standard style, then by whether the tab is pressed. The negative values let the
    // image reach past the edge they are measured from.
    static constexpr TabMargins kMargins[3][2] = {
        {{6, 1, 0, 0}, {8, 1, 0, 3}}, {{6, -1, 0, 1}, {7, -1, 0, 1}}, {{6, -1, 0, 1}, {7, -1, 0, 1}}};
    margins = kMargins[GetStandardStyle()][IsTabPressed(visibleIndex) ? 1 : 0];
}

void TcxPCStandardPainter::GetTabTextMargins(int visibleIndex, TabMargins& margins)
{
    static constexpr TabMargins kMargins[3][2] = {
        {{5, 1, 5, -1}, {5, 1, 5, 2}}, {{6, 0, 4, 1}, {6, 0, 4, 1}}, {{6, 0, 4, 1}, {6, 0, 4, 1}}};
    margins = kMargins[GetStandardStyle()][IsTabPressed(visibleIndex) ? 1 : 0];
}

void TcxPCStandardPainter::GetTabsDistance(DistancePair& distance)
{
    static constexpr DistancePair kDistances[3] = {{0, 0}, {3, 3}, {10, 3}};
    distance = kDistances[GetStandardStyle()];
}

// In these styles the main tab counts as the pressed one, which selects the second column of the
// margin tables.
bool TcxPCStandardPainter::IsTabPressed(int visibleIndex) { return VisibleTab(visibleIndex)->IsMainTab(); }

// There is one slot for the whole painter, so it describes only the tab stored last; VisibleIndex
// tells which.
void TcxPCStandardPainter::StoreTabContentRects(int visibleIndex, const TRect& imageRect, const TRect& textRect)
{
    FContentRects.VisibleIndex = visibleIndex;
    FContentRects.ImageRect = imageRect;
    FContentRects.TextRect = textRect;
}

// --- Navigator ---------------------------------------------------------------------------------

int TcxPCStandardPainter::GetNavigatorButtonWidth(TcxPCNavigatorButton kind)
{
    // This is the extent along the row, which is the button's height on screen when the rows are
    // vertical.
    if (kind == nbGoDialog)
        return IsHorizontalRows() ? 12 : 13;
    return 20;
}

TColor TcxPCStandardPainter::GetNavigatorGlyphColor(TcxPCNavigatorButtonState state)
{
    return state == nbsHot ? NavigatorHotGlyphColor() : clBtnText;
}

void TcxPCStandardPainter::GetNavigatorButtonOrder(TcxPCNavigatorButtons shown, TcxPCNavigatorButtonA& order)
{
    // The orders place the close button at the outer end and the go-dialog button next to the
    // tabs, whichever end the navigator stands at.
    static constexpr TcxPCNavigatorButton kAtStart[4] = {nbClose, nbBack, nbForward, nbGoDialog};
    static constexpr TcxPCNavigatorButton kAtEnd[4] = {nbGoDialog, nbBack, nbForward, nbClose};
    const TcxPCNavigatorButton* full = IsNavigatorAtStart() ? kAtStart : kAtEnd;
    // Buttons that are not shown drop out while the rest keep their order, and anything the
    // caller's list held before is discarded.
    order.clear();
    for (int i = 0; i < 4; ++i)
        if (shown.Contains(full[i]))
            order.push_back(full[i]);
}

// Length the navigator takes from the tabs along the row: buttons and the distances between them,
// plus the offset from the control's side and the gap before the tabs. Its sum of buttons must
// match the one in CalculateNavigatorRegion, or the tabs and buttons would overlap or drift apart.
int TcxPCStandardPainter::GetNavigatorRegionWidth(TcxPCNavigatorButtons shown)
{
    TcxPCNavigatorButtonA order;
    GetNavigatorButtonOrder(shown, order);
    int length = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        length += GetNavigatorButtonWidth(order[i]);
        if (i + 1 < order.size())
            length += GetNavigatorButtonsDistance(order[i], order[i + 1]);
    }
    // With no buttons the offset and gap are dropped too, so the tabs get the full length.
    if (length > 0)
        length += GetNavigatorSideOffset() + GetNavigatorTabsGap();
    return length;
}

void TcxPCStandardPainter::CalculateNavigatorRegion(TcxPCNavigatorButtons shown)
{
    TcxPCNavigatorButtonA order;
    GetNavigatorButtonOrder(shown, order);
    int length = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        length += GetNavigatorButtonWidth(order[i]);
        if (i + 1 < order.size())
            length += GetNavigatorButtonsDistance(order[i], order[i + 1]);
    }
    // The region covers only the buttons themselves; the side and edge offsets place it but are
    // not part of it.
    const int h = GetNavigatorButtonHeight();
    const int side = GetNavigatorSideOffset();
    const int edge = GetNavigatorEdgeOffset();
    const int width = FParentInfo->Width(), height = FParentInfo->Height();
    const TcxTabPosition position = TabPosition();
    if (IsHorizontalRows()) {
        // At the end the region is measured back from the far side: width 200, length 60 and side
        // offset 2 put its left at 138.
        const int left = IsNavigatorAtStart() ? side : width - length - side;
        const int top = position == tpTop ? edge : height - h - edge;
        FNavigatorRegion = {left, top, left + length, top + h};
    } else {
        const int left = position == tpLeft ? edge : width - h - edge;
        const int top = IsNavigatorAtStart() ? side : height - length - side;
        FNavigatorRegion = {left, top, left + h, top + length};
    }
}

void TcxPCStandardPainter::CalculateNavigatorButtons(TcxPCNavigatorButtons shown)
{
    FNavigatorButtons.clear();
    // Without buttons the region is emptied as well, so no stale rectangle outlives the last
    // layout.
    if (shown.Empty()) {
        FNavigatorRegion = {};
        return;
    }
    CalculateNavigatorRegion(shown);
    TcxPCNavigatorButtonA order;
    GetNavigatorButtonOrder(shown, order);
    const bool horizontal = IsHorizontalRows();
    const int h = GetNavigatorButtonHeight();
    // Walks along the row from the region's start. Widths and distances are the same ones the
    // region was measured with, so the last button ends exactly at the region's far side.
    int at = horizontal ? FNavigatorRegion.Left : FNavigatorRegion.Top;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int w = GetNavigatorButtonWidth(order[i]);
        const TRect bounds = horizontal ? TRect{at, FNavigatorRegion.Top, at + w, FNavigatorRegion.Top + h}
                                        : TRect{FNavigatorRegion.Left, at, FNavigatorRegion.Left + h, at + w};
        FNavigatorButtons.push_back({order[i], bounds});
        at += w;
        if (i + 1 < order.size())
            at += GetNavigatorButtonsDistance(order[i], order[i + 1]);
    }
}

// Returns an empty rectangle for a button that is not shown, which GetGoDialogPosition relies on
// to tell that there is nothing to align to.
TRect TcxPCStandardPainter::NavigatorButtonBounds(TcxPCNavigatorButton kind) const
{
    for (const TcxPCNavigatorButtonPosition& button : FNavigatorButtons)
        if (button.Kind == kind)
            return button.Bounds;
    return {};
}

// When no button is hit the result is false and the button argument keeps its old value.
bool TcxPCStandardPainter::GetNavigatorButtonAt(int x, int y, TcxPCNavigatorButton& button)
{
    for (const TcxPCNavigatorButtonPosition& position : FNavigatorButtons)
        if (PtInRect(position.Bounds, TPoint{x, y})) {
            button = position.Kind;
            return true;
        }
    return false;
}

void TcxPCStandardPainter::GetGoDialogButtonBounds(TRect& bounds) { bounds = NavigatorButtonBounds(nbGoDialog); }

void TcxPCStandardPainter::GetGoDialogPosition(TSize size, TPoint& point)
{
    const TRect bounds = NavigatorButtonBounds(nbGoDialog);
    // Without the go-dialog button the caller's point stays as it was.
    if (IsRectEmpty(bounds))
        return;
    // Rows follow the tab position, columns the navigator position. Codes 0 and 2 open below the
    // button and 1 and 3 above it; 0 and 1 align left edges, 2 and 3 right edges. For bounds
    // {100,4,112,24} and a size of 80 x 50, code 2 gives (112 - 80, 24) = (32, 24).
    static constexpr int kCorners[4][4] = {{0, 0, 2, 2}, {1, 1, 3, 3}, {0, 1, 0, 1}, {2, 3, 2, 3}};
    const int code = kCorners[TabPosition()][FParentInfo->NavigatorPosition()];
    point.X = code == 2 || code == 3 ? bounds.Right - size.cx : bounds.Left;
    point.Y = code == 1 || code == 3 ? bounds.Top - size.cy : bounds.Bottom;
}

void TcxPCStandardPainter::InvalidateNavigatorButton(TcxPCNavigatorButton button, TcxPCNavigatorButtonState)
{
    for (const TcxPCNavigatorButtonPosition& position : FNavigatorButtons)
        if (position.Kind == button)
            InvalidateRect(position.Bounds);
}

void TcxPCStandardPainter::InvalidateNavigatorRegion()
{
    if (!FNavigatorButtons.empty())
        InvalidateRect(FNavigatorRegion);
}

void TcxPCStandardPainter::RepaintTab(int visibleIndex, TcxPCTabChangeKind kind)
{
    FLastChangeKind = kind;
    // The rotated caption is kept between paints, so it is dropped here to be made again with the
    // tab's new look.
    if (FParentControl->IsVerticalText())
        VisibleTab(visibleIndex)->FreeRotatedCaption();
    InvalidateTab(visibleIndex);
}

TcxPCGlyphDirection TcxPCStandardPainter::ArrowDirection(TcxPCNavigatorButton kind) const
{
    const bool horizontal = IsHorizontalRows();
    // The go-dialog triangle points down at every tab position; only the back and forward arrows
    // turn with the rows.
    if (kind == nbGoDialog)
        return gdDown;
    if (kind == nbBack)
        return horizontal ? gdLeft : gdUp;
    return horizontal ? gdRight : gdDown;
}

void TcxPCStandardPainter::GetNavigatorGlyphOffset(TcxPCNavigatorButton kind, TPoint& offset)
{
    const bool vertical = !IsHorizontalRows();
    TSize glyph;
    // These sizes centre the glyph, and those of the triangles have to match what
    // DrawTriangleGlyph draws for sizes 4 and 5.
    switch (kind) {
    case nbGoDialog: glyph = {7, 4}; break;
    case nbClose: glyph = {8, 7}; break;
    default: glyph = vertical ? TSize{9, 5} : TSize{5, 9}; break;
    }
    // Width and height are given along and across the row, so they trade places for vertical rows
    // before centring. An arrow 5 wide in a button 20 wide starts at (20 - 5) / 2 = 7.
    TSize button{GetNavigatorButtonWidth(kind), GetNavigatorButtonHeight()};
    if (vertical)
        std::swap(button.cx, button.cy);
    offset = {(button.cx - glyph.cx) / 2, (button.cy - glyph.cy) / 2};
    if (kind == nbGoDialog)
        ++offset.Y;
    // A pressed glyph shifts one pixel right and down with the button; the go-dialog triangle only
    // moves down.
    if (ButtonState(kind) == nbsPressed) {
        if (kind != nbGoDialog)
            ++offset.X;
        ++offset.Y;
    }
}

// Constant offsets instead of centring, so button and glyph sizes play no part. Here the pressed
// shift goes both ways for the go-dialog button too.
void TcxPCStandardPainter::GetFixedNavigatorGlyphOffset(TcxPCNavigatorButton kind, TPoint& offset)
{
    const bool horizontal = IsHorizontalRows();
    switch (kind) {
    case nbClose: offset = {5, 5}; break;
    case nbGoDialog: offset = horizontal ? TPoint{2, 8} : TPoint{6, 4}; break;
    default:
        switch (ArrowDirection(kind)) {
        case gdUp:
        case gdDown: offset = {5, 7}; break;
        case gdLeft: offset = {6, 5}; break;
        default: offset = {8, 5}; break;
        }
        break;
    }
    if (ButtonState(kind) == nbsPressed) {
        ++offset.X;
        ++offset.Y;
    }
}

void TcxPCStandardPainter::GetNavigatorButtonColors(TcxPCNavigatorButton kind, TcxPCNavigatorGlyphColors& colors)
{
    const TcxPCNavigatorButtonState state = ButtonState(kind);
    colors.Fill = colors.Outline = GetNavigatorGlyphColor(state);
    // A disabled control makes its buttons look disabled, whatever their own state says.
    colors.Enabled = FParentControl->GetEnabled() && state != nbsDisabled;
    colors.SmallClose = false;
}

void TcxPCStandardPainter::DrawNavigatorGlyph(TcxPCNavigatorButton kind, TPoint origin,
                                              const TcxPCNavigatorGlyphColors& colors)
{
    TcxCanvas* canvas = Canvas();
    const auto draw = [&](TPoint at, TColor fill, TColor outline) {
        if (kind == nbClose)
            DrawCloseGlyph(canvas, at, outline, colors.SmallClose, !IsHorizontalRows());
        else
            DrawTriangleGlyph(canvas, at, ArrowDirection(kind), kind == nbGoDialog ? 4 : 5, fill, outline);
    };
    if (colors.Enabled) {
        draw(origin, colors.Fill, colors.Outline);
    } else {
        // The disabled look is engraved: a highlight copy one pixel right and down, then the
        // shadow copy on top of it. Drawn the other way round, the highlight would cover part of
        // the glyph.
        draw({origin.X + 1, origin.Y + 1}, clBtnHighlight, clBtnHighlight);
        draw(origin, clBtnShadow, clBtnShadow);
    }
    canvas->GetBrush()->SetStyle(bsSolid);
}

void TcxPCStandardPainter::DrawNavigatorButton(TcxPCNavigatorButton kind, const TRect& r)
{
    const TcxPCNavigatorButtonState state = ButtonState(kind);
    // The border shrinks inner to what it leaves free and the fill covers only that, so it cannot
    // overwrite the border. The glyph's offset still counts from the whole button.
    TRect inner = r;
    DrawNavigatorButtonBorder(inner, state);
    FillNavigatorButton(inner, state);
    TPoint offset;
    GetNavigatorGlyphOffset(kind, offset);
    TcxPCNavigatorGlyphColors colors;
    GetNavigatorButtonColors(kind, colors);
    DrawNavigatorGlyph(kind, {r.Left + offset.X, r.Top + offset.Y}, colors);
}

void TcxPCStandardPainter::FillNavigatorButton(const TRect& r, TcxPCNavigatorButtonState state)
{
    Canvas()->FillRectColor(r, GetNavigatorButtonColor(state));
}

void TcxPCStandardPainter::DrawNavigatorButtonBorder(TRect& r, TcxPCNavigatorButtonState state)
{
    // Pressing exchanges the light and dark sides, which makes the raised button look sunken.
    const bool pressed = state == nbsPressed;
    const TColor outerTopLeft = pressed ? clBtnShadow : cl3DLight;
    const TColor innerTopLeft = pressed ? cl3DDkShadow : clBtnHighlight;
    const TColor outerBottomRight = pressed ? clBtnHighlight : cl3DDkShadow;
    const TColor innerBottomRight = pressed ? cl3DLight : clBtnShadow;
    // The top and left lines start one pixel short of the bottom and right ones, which are drawn
    // after them and own the corners they share.
    const TPoint outerTL[3] = {{r.Left, r.Bottom - 2}, {r.Left, r.Top}, {r.Right - 2, r.Top}};
    const TPoint innerTL[3] = {{r.Left + 1, r.Bottom - 3}, {r.Left + 1, r.Top + 1}, {r.Right - 3, r.Top + 1}};
    const TPoint outerBR[3] = {{r.Left, r.Bottom - 1}, {r.Right - 1, r.Bottom - 1}, {r.Right - 1, r.Top}};
    const TPoint innerBR[3] = {{r.Left + 1, r.Bottom - 2}, {r.Right - 2, r.Bottom - 2}, {r.Right - 2, r.Top + 1}};
    DrawPolyline(outerTL, 3, nullptr, outerTopLeft);
    DrawPolyline(innerTL, 3, nullptr, innerTopLeft);
    DrawPolyline(outerBR, 3, nullptr, outerBottomRight);
    DrawPolyline(innerBR, 3, nullptr, innerBottomRight);
    // The two lines on each side are taken off the caller's rectangle, so the fill that follows
    // starts inside them.
    r = InflateRectBy(r, -2, -2);
}

// A variant with one line on each side, so the rectangle shrinks by one pixel where the full
// border takes two.
void TcxPCStandardPainter::DrawThinNavigatorButtonBorder(TRect& r, TcxPCNavigatorButtonState state)
{
    const bool pressed = state == nbsPressed;
    const TPoint outerTL[3] = {{r.Left, r.Bottom - 2}, {r.Left, r.Top}, {r.Right - 2, r.Top}};
    const TPoint outerBR[3] = {{r.Left, r.Bottom - 1}, {r.Right - 1, r.Bottom - 1}, {r.Right - 1, r.Top}};
    DrawPolyline(outerTL, 3, nullptr, pressed ? cl3DDkShadow : cl3DLight);
    DrawPolyline(outerBR, 3, nullptr, pressed ? cl3DLight : cl3DDkShadow);
    r = InflateRectBy(r, -1, -1);
}

void TcxPCStandardPainter::PaintNavigatorButtons()
{
    if (FNavigatorButtons.empty())
        return;
    TcxCanvas* canvas = Canvas();
    // One look at the clip serves every button: a button that meets the clip's box is drawn, and
    // whatever of it the clip leaves out (a button in a hole of a clip of several rectangles) is
    // simply not painted. Asking the exact question per button builds the drawable area each time.
    TRect clipBox;
    const int clip = GetClipBox(canvas->GetHandle(), &clipBox);
    // With nothing visible, or a clip that cannot be read, there is nothing to draw.
    if (clip == NULLREGION || clip == ERROR_REGION)
        return;
    for (const TcxPCNavigatorButtonPosition& button : FNavigatorButtons) {
        TRect shown;
        if (!IntersectRect(shown, clipBox, button.Bounds))
            continue;
        SaveClipRegion();
        canvas->ClipToRect(button.Bounds);
        DrawNavigatorButton(button.Kind, button.Bounds);
        RestoreClipRegion();
        // This comes after the restore, which would otherwise undo it. Taking the button out of
        // the clip keeps what is painted later, the background included, from covering it.
        canvas->ExcludeRectFromClip(button.Bounds);
    }
}

// --- Layout ------------------------------------------------------------------------------------

void TcxPCStandardPainter::TakeNavigatorFromRegion(TRect& region, TcxPCNavigatorButtons shown)
{
    if (shown.Empty())
        return;
    // This length includes the side offset and the gap to the tabs, so the tabs stop short of the
    // buttons instead of touching them.
    const int length = GetNavigatorRegionWidth(shown);
    const TcxPCNavigatorPosition position = FParentInfo->NavigatorPosition();
    if (IsHorizontalRows()) {
        if (position == npRightTop || position == npRightBottom)
            region.Right -= length;
        else
            region.Left += length;
    } else {
        if (position == npLeftBottom || position == npRightBottom)
            region.Bottom -= length;
        else
            region.Top += length;
    }
}

void TcxPCStandardPainter::CalculateTabsRegion(TcxPCNavigatorButtons buttons, TcxPCNavigatorLayout& layout)
{
    TRect margins;
    GetTabsRegionMargins(margins);
    // Starts from the whole control less the margins; the navigator is then cut off one end, so
    // the space for tabs depends on which buttons are shown.
    TRect region{margins.Left, margins.Top, FParentInfo->Width() - margins.Right,
                 FParentInfo->Height() - margins.Bottom};
    TakeNavigatorFromRegion(region, buttons);
    layout.TabStripRect = region;
    layout.AvailableLength = IsHorizontalRows() ? region.Width() : region.Height();
    layout.RowSpaceRect = region;
    layout.NearExtra = layout.FarExtra = 0;
    DistancePair distance;
    GetTabsDistance(distance);
    layout.TabAreaGap = distance.Second;
    // The buttons are placed from the control's size, not from the region just reduced, so both
    // must be computed for the same set of buttons.
    CalculateNavigatorButtons(buttons);
}

// --- Painting ----------------------------------------------------------------------------------

void TcxPCStandardPainter::Paint()
{
    // A named object, so that it lives to the end of the method and covers the content as well as
    // the background.
    const TabRectsKept kept(this);
    // The content goes first and takes its pixels out of the clip, so the background after it
    // fills only what is left and nothing flickers through. Filling first would need the content
    // to be drawn over it.
    PaintContent();
    const TRect client{0, 0, FParentInfo->Width(), FParentInfo->Height()};
    if (IsNativePainter() && FParentControl->GetParentBackground())
        DrawThemeParentBackgroundCx(FParentControl, Canvas(), client);
    else
        Canvas()->FillRectColor(client, GetControlColor());
}

void TcxPCStandardPainter::PaintTabs()
{
    int first, last;
    FParentControl->GetShownRange(first, last);
    // The range includes both ends; tabs in it that have no visible rectangle are skipped.
    for (int i = first; i <= last; ++i)
        if (!IsRectEmpty(ShownRectOf(i)))
            DrawTab(i);
}

// A short cut for DrawTab: a transparent tab whose content lies wholly within its clip can be
// drawn without saving or changing the clip first. False means that nothing was painted and
// DrawTab has to take the usual way.
bool TcxPCStandardPainter::DrawTransparentTabUnclipped(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    if (!IsTabTransparent(visibleIndex) || tab->IsMainTab() || IsNativePainter() || IsOwnerDrawEnabled() ||
        GetTabClipOperation(visibleIndex) != roIntersect)
        return false;
    TRect box;
    if (!RectangularTabClip(visibleIndex, box))
        return false;
    // Without a font event the tab's font is the control's: its caption's kept extent needs no
    // font on the canvas, and a caption left to the row's fill is drawn later in its own.
    const bool fontByEvent = FParentControl->OnDrawTabEx.IsAssigned();
    if (fontByEvent)
        PrepareTabFont(tab, Canvas());
    CalculateTabContentRects(visibleIndex, fontByEvent);
    // An empty rectangle counts as inside, so a tab without an image or caption still qualifies;
    // otherwise the rectangle must come through the intersection unchanged.
    const auto inside = [&box](const TRect& r) {
        TRect part;
        return IsRectEmpty(r) || (IntersectRect(part, r, box) && EqualRect(part, r));
    };
    // Content that sticks out would paint over its surroundings without a clip, so it goes back to
    // the clipped way.
    if (!inside(FContentRects.ImageRect) || !inside(FContentRects.TextRect))
        return false;
    // The content takes itself out of the clip; the body of a transparent tab that is not the
    // main one draws nothing.
    FContentRectsReadyFor = visibleIndex;
    DrawTabContent(visibleIndex);
    DrawTabBody(visibleIndex);
    return true;
}

void TcxPCStandardPainter::DrawTab(int visibleIndex)
{
    if (DrawTransparentTabUnclipped(visibleIndex))
        return;
    // A rectangular clip that narrows the current one is worked on the clip directly, without a
    // region built, copied and combined for the tab and again for taking it out.
    const TcxRegionOperation operation = TcxRegionOperation(GetTabClipOperation(visibleIndex));
    TRect box;
    const bool rectangular = operation == roIntersect && GetTabClipRect(visibleIndex, box);
    // The region is null exactly when the clip is rectangular, and both later branches rely on
    // that before they use it.
    const std::unique_ptr<TcxRegion> region = rectangular ? nullptr : GetTabClipRegion(visibleIndex);
    TcxCanvas* canvas = Canvas();
    SaveClipRegion();
    bool byOwner = false;
    try {
        if (rectangular)
            canvas->ClipToRect(box);
        else
            canvas->SetClipRegion(*region, operation);
        // The event can take over the whole tab; when it reports that it did, the default
        // background, content and body are left out.
        byOwner = IsOwnerDrawEnabled() && DrawTabByEvent(visibleIndex);
        if (!byOwner) {
            if (IsNativePainter())
                DrawNativeTabBackground(visibleIndex);
            DrawTabContent(visibleIndex);
            DrawTabBody(visibleIndex);
        }
    } catch (...) {
        // The saved clip is put back before the exception goes on, so a failing handler does not
        // leave the canvas clipped to one tab.
        RestoreClipRegion();
        throw;
    }
    // Has to come before the tab is taken out of the clip, or it would undo that exclusion.
    RestoreClipRegion();
    // An opaque or owner-drawn tab gives up its whole shape. A transparent one gives up only its
    // content, so that the background painted later shows between image and caption.
    if (byOwner || !IsTabTransparent(visibleIndex)) {
        DoDrawTabEx(visibleIndex);
        if (rectangular)
            canvas->ExcludeRectFromClip(box);
        else
            canvas->SetClipRegion(*region, roSubtract);
    } else {
        ExcludeTabContentFromClip(visibleIndex);
    }
}

// There is no default body: a derived painter that does not override this throws on the first tab
// it draws.
void TcxPCStandardPainter::DrawTabBody(int) { throw EAbstractError(SAbstractError); }

// The first rule that applies wins: highlighting, then a colour defined for the tab, then the main
// or other colour. clDefault means that the tab defines none.
TColor TcxPCStandardPainter::ChosenTabColor(int visibleIndex, TColor mainColor, TColor otherColor)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    if (tab->GetHighlighted())
        return clHighlight;
    const TColor defined = GetTabDefinedColor(visibleIndex);
    if (defined != clDefault)
        return defined;
    return tab->IsMainTab() ? mainColor : otherColor;
}

void TcxPCStandardPainter::DrawTabFocusRect(int visibleIndex, const TRect& r)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    // Only an enabled main tab of a focused control shows the focus rectangle.
    if (!tab->IsEnabledNow() || !tab->IsMainTab() || !FParentControl->IsFocused())
        return;
    TcxCanvas* canvas = Canvas();
    SaveClipRegion();
    // The rectangle is clipped to the visible part of the tab, so a tab that is partly hidden does
    // not mark its neighbours.
    canvas->ClipToRect(ShownRectOf(visibleIndex));
    canvas->GetPen()->SetColor(FParentInfo->Font()->GetColor());
    canvas->DrawFocusRect(InflateRectBy(r, -1, -1));
    RestoreClipRegion();
}

void TcxPCStandardPainter::DrawFrameBorder()
{
    TRect r = GetPageFrameRect();
    const int least = GetMinFrameSize();
    // A frame that is too small grows to the right and down and keeps its top left corner; r is a
    // copy, so the stored layout is unaffected.
    if (r.Width() < least)
        r.Right = r.Left + least;
    if (r.Height() < least)
        r.Bottom = r.Top + least;
    DrawFrameLines(r);
}

void TcxPCStandardPainter::DrawFrameLines(const TRect& r)
{
    TcxCanvas* canvas = Canvas();
    canvas->DrawTwoColorFrame(r, clBtnHighlight, cl3DDkShadow);
    // The second frame lies one pixel inside the first, which makes the border two pixels thick.
    canvas->DrawTwoColorFrame(InflateRectBy(r, -1, -1), cl3DLight, clBtnShadow);
}
