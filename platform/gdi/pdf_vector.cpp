#include "platform/gdi/pdf_vector_internal.h"

#include "platform/gdi/blit_snapshot.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/pdf_cairo_internal.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/rop3.h"
#include "platform/gdi/stretch.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>

namespace {

// One pen as the pixel path sees it: a missing pen draws black, one pixel wide.
struct VectorPen
{
    UINT Style = PS_SOLID;
    int Width = 1;
    COLORREF Color = 0;
    UINT EndCap = PS_ENDCAP_ROUND;
    bool IsNull() const { return Style == PS_NULL; }
    bool IsCosmetic() const { return Width <= 1; }
    bool IsDashed() const { return IsCosmetic() && Style != PS_SOLID && Style != PS_INSIDEFRAME && !IsNull(); }
};

VectorPen PenOf(const RecordedCall& call)
{
    VectorPen pen;
    if (const PenObject* object = FindPen(call.Pen)) {
        pen.Style = object->Style();
        pen.Width = object->Width();
        pen.Color = object->Log.lopnColor;
        pen.EndCap = object->Log.lopnStyle & PS_ENDCAP_MASK;
    }
    return pen;
}

// The cosmetic dash patterns of the pixel path, in pixels along the line's major axis.
struct Dashes
{
    double Lengths[6];
    int Count;
};

std::optional<Dashes> DashesOf(UINT style)
{
    switch (style) {
    case PS_DASH: return Dashes{{18, 6}, 2};
    case PS_DOT: return Dashes{{3, 3}, 2};
    case PS_DASHDOT: return Dashes{{9, 6, 3, 6}, 4};
    case PS_DASHDOTDOT: return Dashes{{9, 3, 3, 3, 3, 3}, 6};
    case PS_ALTERNATE: return Dashes{{1, 1}, 2};
    }
    return std::nullopt;
}

// The ROP2 mixes whose result does not depend on the destination, as the colour they leave.
bool IsDestinationFree(int rop2)
{
    return rop2 == R2_COPYPEN || rop2 == R2_NOTCOPYPEN || rop2 == R2_BLACK || rop2 == R2_WHITE || rop2 == R2_NOP;
}

COLORREF Mixed(int rop2, COLORREF color)
{
    switch (rop2) {
    case R2_NOTCOPYPEN: return ~color & 0xFFFFFF;
    case R2_BLACK: return 0;
    case R2_WHITE: return 0xFFFFFF;
    }
    return color & 0xFFFFFF;
}

TPoint ToDevice(const RecordedCall& call, const TPoint& p)
{
    return {DeviceContext::ClampCoordinate(static_cast<long long>(p.X) + call.Offset.X),
            DeviceContext::ClampCoordinate(static_cast<long long>(p.Y) + call.Offset.Y)};
}

TRect NormalisedDeviceRect(const RecordedCall& call, const TRect& r)
{
    const TPoint a = ToDevice(call, r.TopLeft()), b = ToDevice(call, r.BottomRight());
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

TRect DeflatedRect(const TRect& r, int by)
{
    return {r.Left + by, r.Top + by, r.Right - by, r.Bottom - by};
}

bool IsEmpty(const TRect& r)
{
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

// ---- Brushes ------------------------------------------------------------------------------------

// A repeating tile of device pixels, its cell (0, 0) on the brush origin, drawn as runs of cells
// so it stays paths. A monochrome pattern takes the text colour for 0 bits and the background
// colour for 1 bits.
void SetPatternSource(cairo_t* cr, const BrushObject& brush, const RecordedCall& call, int rop2)
{
    const int width = brush.PatternWidth, height = brush.PatternHeight;
    const auto cellAt = [&](int x, int y) {
        const std::uint32_t value = brush.Pattern[static_cast<std::size_t>(y) * width + x];
        return Mixed(rop2, brush.PatternIsMonochrome ? (value ? call.BkColor : call.TextColor) : value);
    };
    const cairo_rectangle_t extents{0, 0, static_cast<double>(width), static_cast<double>(height)};
    cairo_surface_t* tile = cairo_recording_surface_create(CAIRO_CONTENT_COLOR, &extents);
    cairo_t* tc = cairo_create(tile);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width;) {
            const COLORREF cell = cellAt(x, y);
            int end = x + 1;
            while (end < width && cellAt(end, y) == cell)
                ++end;
            SetSourceColor(tc, cell);
            cairo_rectangle(tc, x, y, end - x, 1);
            cairo_fill(tc);
            x = end;
        }
    cairo_destroy(tc);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t matrix;
    cairo_matrix_init_translate(&matrix, -call.BrushOrigin.X, -call.BrushOrigin.Y);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(tile);
}

// The first k >= from with k = phase (mod 8).
double FirstOnGrid(double from, int phase)
{
    return from + (((phase - static_cast<long long>(std::floor(from))) % 8 + 8) % 8);
}

// A hatch over the current path: the gaps in the background colour when painted, then the lines
// as paths one pixel wide, every eighth row, column or diagonal counted from the brush origin.
void FillHatched(cairo_t* cr, const BrushObject& brush, const RecordedCall& call, int rop2, bool paintGaps)
{
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_save(cr);
    cairo_clip(cr);
    if (paintGaps) {
        SetSourceColor(cr, Mixed(rop2, call.BkColor));
        cairo_paint(cr);
    }
    const int hatch = static_cast<int>(brush.Log.lbHatch);
    const int ox = call.BrushOrigin.X, oy = call.BrushOrigin.Y;
    x1 = std::floor(x1) - 8, y1 = std::floor(y1) - 8, x2 = std::ceil(x2) + 8, y2 = std::ceil(y2) + 8;
    if (HatchBit(hatch, 3, 0))
        for (double y = FirstOnGrid(y1, oy); y < y2; y += 8)
            cairo_rectangle(cr, x1, y, x2 - x1, 1);
    if (HatchBit(hatch, 0, 3))
        for (double x = FirstOnGrid(x1, ox); x < x2; x += 8)
            cairo_rectangle(cr, x, y1, 1, y2 - y1);
    SetSourceColor(cr, Mixed(rop2, brush.Log.lbColor));
    cairo_fill(cr);
    // Diagonals through the centres of the pixels where x - y (or x + y) is on the grid.
    const double height = y2 - y1;
    if (HatchBit(hatch, 1, 1))
        for (double k = FirstOnGrid(x1 - y2, ox - oy); k < x2 - y1; k += 8) {
            cairo_move_to(cr, y1 + k + 0.5, y1 + 0.5);
            cairo_line_to(cr, y1 + k + height + 0.5, y2 + 0.5);
        }
    if (HatchBit(hatch, 1, 7))
        for (double k = FirstOnGrid(x1 + y1, ox + oy); k < x2 + y2; k += 8) {
            cairo_move_to(cr, k - y1 + 0.5, y1 + 0.5);
            cairo_line_to(cr, k - y2 + 0.5, y2 + 0.5);
        }
    cairo_set_line_width(cr, 1);
    StrokeAtPageScale(cr);
    cairo_restore(cr);
}

// Fills the current path with the brush; false when the brush is not one a PDF can show. Pen and
// brush drawing leaves hatch gaps alone in TRANSPARENT mode; pattern blits always paint them.
bool FillWithBrush(cairo_t* cr, HGDIOBJ handle, const RecordedCall& call, int rop2, bool isPatternBlit = false)
{
    const BrushObject* brush = FindBrush(handle);
    if (!brush) {
        cairo_new_path(cr);
        return !handle;
    }
    switch (brush->Log.lbStyle) {
    case BS_NULL: cairo_new_path(cr); return true;
    case BS_HATCHED: FillHatched(cr, *brush, call, rop2, isPatternBlit || call.BkMode == OPAQUE); return true;
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT:
    case BS_PATTERN8X8:
        if (brush->PatternWidth <= 0 || brush->PatternHeight <= 0 ||
            brush->Pattern.size() != std::size_t(brush->PatternWidth) * brush->PatternHeight) {
            cairo_new_path(cr);
            return true;
        }
        SetPatternSource(cr, *brush, call, rop2);
        break;
    default: SetSourceColor(cr, Mixed(rop2, brush->Log.lbColor)); break;
    }
    cairo_fill(cr);
    return true;
}

// ---- Lines --------------------------------------------------------------------------------------

// One cosmetic segment from pixel a up to (not including) pixel b: a one-pixel band through the
// pixel centres, starting at a's edge and ending at b's, so a horizontal or vertical run covers
// exactly the pixels the stepping covers.
void AddCosmeticSegment(cairo_t* cr, TPoint a, TPoint b)
{
    const double dx = b.X - a.X, dy = b.Y - a.Y, length = std::hypot(dx, dy);
    if (length == 0)
        return;
    const double ux = dx / length * 0.5, uy = dy / length * 0.5;
    cairo_move_to(cr, a.X + 0.5 - ux, a.Y + 0.5 - uy);
    cairo_line_to(cr, b.X + 0.5 - ux, b.Y + 0.5 - uy);
}

void StrokeCosmeticSegments(cairo_t* cr, const std::vector<TPoint>& points, bool closed, COLORREF color)
{
    const std::size_t n = points.size(), segments = closed ? n : n - 1;
    for (std::size_t s = 0; s < segments; ++s)
        AddCosmeticSegment(cr, points[s], points[(s + 1) % n]);
    SetSourceColor(cr, color);
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    StrokeAtPageScale(cr);
}

// Dashes run on over the corners by pixel steps along each segment's major axis, as the pixel
// path counts them; each segment scales the pattern to its own length.
void StrokeDashedSegments(cairo_t* cr, const std::vector<TPoint>& points, bool closed, const Dashes& dashes,
                          COLORREF color)
{
    const std::size_t n = points.size(), segments = closed ? n : n - 1;
    double total = 0;
    for (int i = 0; i < dashes.Count; ++i)
        total += dashes.Lengths[i];
    long long phase = 0;
    SetSourceColor(cr, color);
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (std::size_t s = 0; s < segments; ++s) {
        const TPoint a = points[s], b = points[(s + 1) % n];
        const long long steps = std::max(std::abs(static_cast<long long>(b.X) - a.X),
                                         std::abs(static_cast<long long>(b.Y) - a.Y));
        if (steps == 0)
            continue;
        const double scale = std::hypot(b.X - a.X, b.Y - a.Y) / static_cast<double>(steps);
        double scaled[6];
        for (int i = 0; i < dashes.Count; ++i)
            scaled[i] = dashes.Lengths[i] * scale;
        cairo_set_dash(cr, scaled, dashes.Count, std::fmod(static_cast<double>(phase), total) * scale);
        AddCosmeticSegment(cr, a, b);
        StrokeAtPageScale(cr);
        phase += steps;
    }
    cairo_set_dash(cr, nullptr, 0, 0);
}

void StrokeWide(cairo_t* cr, const std::vector<TPoint>& points, bool closed, const VectorPen& pen, COLORREF color)
{
    cairo_move_to(cr, points[0].X + 0.5, points[0].Y + 0.5);
    for (std::size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].X + 0.5, points[i].Y + 0.5);
    if (closed)
        cairo_close_path(cr);
    SetSourceColor(cr, color);
    cairo_set_line_width(cr, pen.Width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, pen.EndCap == PS_ENDCAP_SQUARE ? CAIRO_LINE_CAP_SQUARE
                           : pen.EndCap == PS_ENDCAP_FLAT ? CAIRO_LINE_CAP_BUTT
                                                          : CAIRO_LINE_CAP_ROUND);
    StrokeAtPageScale(cr);
}

// A polyline in device points with the call's pen: dashed one-pixel pens paint their gaps in the
// background colour in OPAQUE mode; wide pens are solid with round joins.
void StrokePolyline(cairo_t* cr, const std::vector<TPoint>& points, bool closed, const RecordedCall& call)
{
    const VectorPen pen = PenOf(call);
    if (pen.IsNull() || points.size() < 2)
        return;
    const COLORREF color = Mixed(call.Rop2, pen.Color);
    if (!pen.IsCosmetic()) {
        StrokeWide(cr, points, closed, pen, color);
        return;
    }
    const std::optional<Dashes> dashes = pen.IsDashed() ? DashesOf(pen.Style) : std::nullopt;
    if (!dashes) {
        StrokeCosmeticSegments(cr, points, closed, color);
        return;
    }
    if (call.BkMode == OPAQUE)
        StrokeCosmeticSegments(cr, points, closed, Mixed(call.Rop2, call.BkColor));
    StrokeDashedSegments(cr, points, closed, *dashes, color);
}

std::vector<TPoint> DevicePoints(const RecordedCall& call, std::size_t from, std::size_t count)
{
    std::vector<TPoint> points;
    points.reserve(count);
    for (std::size_t i = from; i < from + count && i < call.Points.size(); ++i)
        points.push_back(ToDevice(call, call.Points[i]));
    return points;
}

// ---- Shapes -------------------------------------------------------------------------------------

enum class Box
{
    Rectangle,
    RoundRect,
    Ellipse,
};

void AddEllipse(cairo_t* cr, const TRect& r)
{
    cairo_save(cr);
    cairo_translate(cr, (r.Left + r.Right) / 2.0, (r.Top + r.Bottom) / 2.0);
    cairo_scale(cr, r.Width() / 2.0, r.Height() / 2.0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void AddRoundRect(cairo_t* cr, const TRect& r, int ew, int eh)
{
    const double rx = std::min(std::abs(ew), r.Width()) / 2.0, ry = std::min(std::abs(eh), r.Height()) / 2.0;
    if (rx < 1 || ry < 1) {
        AddRect(cr, r);
        return;
    }
    const double corners[4][3] = {{r.Right - rx, r.Top + ry, -0.5},
                                  {r.Right - rx, r.Bottom - ry, 0.0},
                                  {r.Left + rx, r.Bottom - ry, 0.5},
                                  {r.Left + rx, r.Top + ry, 1.0}};
    cairo_new_sub_path(cr);
    for (const auto& corner : corners) {
        cairo_save(cr);
        cairo_translate(cr, corner[0], corner[1]);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, corner[2] * std::numbers::pi, (corner[2] + 0.5) * std::numbers::pi);
        cairo_restore(cr);
    }
    cairo_close_path(cr);
}

void AddBox(cairo_t* cr, Box shape, const TRect& r, int ew, int eh)
{
    if (IsEmpty(r))
        return;
    switch (shape) {
    case Box::Rectangle: AddRect(cr, r); break;
    case Box::RoundRect: AddRoundRect(cr, r, ew, eh); break;
    case Box::Ellipse: AddEllipse(cr, r); break;
    }
}

// The box a pen's outline covers: a one-pixel pen sits on the edge pixels, a wider one is centred
// on them, an inside-frame pen stays within.
TRect OutlineBox(const TRect& bounds, const VectorPen& pen)
{
    if (pen.Style == PS_INSIDEFRAME || pen.Width <= 1)
        return bounds;
    const int before = pen.Width / 2, after = pen.Width - pen.Width / 2 - 1;
    return {bounds.Left - before, bounds.Top - before, bounds.Right + after, bounds.Bottom + after};
}

bool PaintBox(cairo_t* cr, Box shape, const RecordedCall& call)
{
    const TRect bounds = NormalisedDeviceRect(call, call.Rect);
    const int ew = shape == Box::RoundRect && call.Values.size() >= 2 ? static_cast<int>(call.Values[0]) : 0;
    const int eh = shape == Box::RoundRect && call.Values.size() >= 2 ? static_cast<int>(call.Values[1]) : 0;
    const VectorPen pen = PenOf(call);
    if (pen.IsNull()) {
        AddBox(cr, shape, {bounds.Left, bounds.Top, bounds.Right - 1, bounds.Bottom - 1}, ew, eh);
        return FillWithBrush(cr, call.Brush, call, call.Rop2);
    }
    const TRect outer = OutlineBox(bounds, pen);
    const TRect inner = DeflatedRect(outer, pen.Width);
    const int innerEw = std::max(0, ew - 2 * pen.Width), innerEh = std::max(0, eh - 2 * pen.Width);
    AddBox(cr, shape, inner, innerEw, innerEh);
    if (!FillWithBrush(cr, call.Brush, call, call.Rop2))
        return false;
    if (pen.IsDashed() && shape == Box::Rectangle) {
        StrokePolyline(cr,
                       {{bounds.Left, bounds.Top},
                        {bounds.Right - 1, bounds.Top},
                        {bounds.Right - 1, bounds.Bottom - 1},
                        {bounds.Left, bounds.Bottom - 1}},
                       true, call);
        return true;
    }
    // The outline is the ring between the outer and the inner shape.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    AddBox(cr, shape, outer, ew, eh);
    AddBox(cr, shape, inner, innerEw, innerEh);
    SetSourceColor(cr, Mixed(call.Rop2, pen.Color));
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    return true;
}

// The interior of closed rings of at least minPoints points by the call's fill mode: pixel centres
// inside the polygon through the points themselves.
bool FillRings(cairo_t* cr, const std::vector<std::vector<TPoint>>& rings, std::size_t minPoints,
               const RecordedCall& call)
{
    for (const auto& ring : rings) {
        if (ring.empty() || ring.size() < minPoints)
            continue;
        cairo_move_to(cr, ring[0].X, ring[0].Y);
        for (const TPoint& p : ring)
            cairo_line_to(cr, p.X, p.Y);
        cairo_close_path(cr);
    }
    cairo_set_fill_rule(cr, call.PolyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    const bool filled = FillWithBrush(cr, call.Brush, call, call.Rop2);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    return filled;
}

bool PaintPolygons(cairo_t* cr, const RecordedCall& call)
{
    std::vector<std::vector<TPoint>> rings;
    std::size_t at = 0;
    for (long count : call.Values) {
        rings.push_back(DevicePoints(call, at, static_cast<std::size_t>(count)));
        at += static_cast<std::size_t>(count);
    }
    if (!FillRings(cr, rings, 1, call))
        return false;
    for (const auto& ring : rings)
        StrokePolyline(cr, ring, true, call);
    return true;
}

// A finished path's use: its figures (counts in Values, negated for closed ones) stroked with the
// pen, or their closed area filled with the brush by the fill mode, or both; only figures of
// three points or more have an area.
bool PaintPath(cairo_t* cr, const RecordedCall& call, bool fill, bool stroke)
{
    std::vector<std::vector<TPoint>> figures;
    std::vector<bool> closed;
    std::size_t at = 0;
    for (long signedCount : call.Values) {
        const auto count = static_cast<std::size_t>(signedCount < 0 ? -signedCount : signedCount);
        figures.push_back(DevicePoints(call, at, count));
        closed.push_back(signedCount < 0 || fill);
        at += count;
    }
    if (fill && !FillRings(cr, figures, 3, call))
        return false;
    if (stroke)
        for (std::size_t i = 0; i < figures.size(); ++i)
            StrokePolyline(cr, figures[i], closed[i], call);
    return true;
}

// ---- Brush rectangles and pattern blits ---------------------------------------------------------

bool PaintFillRect(cairo_t* cr, const RecordedCall& call, bool frameOnly)
{
    const TPoint a = ToDevice(call, call.Rect.TopLeft()), b = ToDevice(call, call.Rect.BottomRight());
    const TRect device{a.X, a.Y, b.X, b.Y};  // an unnormalised rectangle fills nothing
    if (IsEmpty(device))
        return FindBrush(call.Brush) != nullptr;
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    AddRect(cr, device);
    if (frameOnly && !IsEmpty(DeflatedRect(device, 1)))
        AddRect(cr, DeflatedRect(device, 1));
    const bool painted = FillWithBrush(cr, call.Brush, call, R2_COPYPEN);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    return painted;
}

bool PaintPatBlt(cairo_t* cr, const RecordedCall& call)
{
    if (call.Values.size() < 3)
        return false;
    const auto rop = static_cast<DWORD>(call.Values[2]);
    AddRect(cr, NormalisedDeviceRect(call, call.Rect));
    switch (rop) {
    case PATCOPY: return FillWithBrush(cr, call.Brush, call, R2_COPYPEN, true);
    case BLACKNESS: SetSourceColor(cr, 0); break;
    case WHITENESS: SetSourceColor(cr, 0xFFFFFF); break;
    default: cairo_new_path(cr); return false;
    }
    cairo_fill(cr);
    return true;
}

// A plain copy of a whole colour picture, enlarged or at its own size, is placed as the picture
// itself, scaled by the image's matrix with nearest pixels: a page pixel then shows the picture
// pixel under its centre, which is the one the blit at the page's resolution picks, and the file
// holds the picture's pixels instead of many times as many of the page's (a map on a sheet at
// 600 pixels an inch). A shrinking, mirrored or smoothing copy is left to the general path, whose
// result a scaled image would not give.
bool PaintPlacedPicture(cairo_t* cr, const RecordedCall& call)
{
    const auto* snapshot = call.Replay.target<SourceSnapshotReplay>();
    if (!snapshot || snapshot->Monochrome || !snapshot->Pixels || call.Values.size() < 3 ||
        static_cast<DWORD>(call.Values[2]) != SRCCOPY)
        return false;
    const int sourceWidth = static_cast<int>(call.Values[0]), sourceHeight = static_cast<int>(call.Values[1]);
    if (snapshot->SourceX != 0 || snapshot->SourceY != 0 || snapshot->Width != sourceWidth ||
        snapshot->Height != sourceHeight || sourceWidth <= 0 || sourceHeight <= 0)
        return false;
    const TPoint a = ToDevice(call, call.Rect.TopLeft()), b = ToDevice(call, call.Rect.BottomRight());
    const int width = b.X - a.X, height = b.Y - a.Y;
    const bool sameSize = width == sourceWidth && height == sourceHeight;
    if (width < sourceWidth || height < sourceHeight ||
        (!sameSize && StretchFilterForMode(call.StretchMode) == StretchFilter::Smooth))
        return false;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sourceWidth, sourceHeight);
    const bool made = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS;
    if (made) {
        unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (int y = 0; y < sourceHeight; ++y)
            std::copy_n(snapshot->Pixels->data() + static_cast<std::size_t>(y) * sourceWidth, sourceWidth,
                        reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride));
        cairo_surface_mark_dirty(image);
        cairo_translate(cr, a.X, a.Y);
        cairo_scale(cr, static_cast<double>(width) / sourceWidth, static_cast<double>(height) / sourceHeight);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
    }
    cairo_surface_destroy(image);
    return made;
}

bool PaintCall(cairo_t* cr, const RecordedCall& call)
{
    const std::string_view name = call.Function;
    if (name == "MoveToEx")
        return true;
    if (name == "FillRect" || name == "FrameRect")
        return PaintFillRect(cr, call, name == "FrameRect");
    if (name == "PatBlt")
        return PaintPatBlt(cr, call);
    if (name == "BitBlt" || name == "StretchBlt")
        return PaintPlacedPicture(cr, call);
    if (name == "SetPixel" && !call.Points.empty() && !call.Values.empty()) {
        const TPoint p = ToDevice(call, call.Points[0]);
        cairo_rectangle(cr, p.X, p.Y, 1, 1);
        SetSourceColor(cr, static_cast<COLORREF>(call.Values[0]));
        cairo_fill(cr);
        return true;
    }
    // The rest mix pen and brush by ROP2.
    if (!IsDestinationFree(call.Rop2))
        return false;
    if (call.Rop2 == R2_NOP)
        return name == "LineTo" || name == "Polyline" || name == "PolylineTo" || name == "Rectangle" ||
               name == "RoundRect" || name == "Ellipse" || name == "Polygon" || name == "PolyPolygon" ||
               name == "StrokePath" || name == "FillPath" || name == "StrokeAndFillPath";
    if (name == "LineTo" && !call.Points.empty()) {
        StrokePolyline(cr, {ToDevice(call, call.CurrentPosition), ToDevice(call, call.Points[0])}, false, call);
        return true;
    }
    if (name == "Polyline" || name == "PolylineTo") {
        std::vector<TPoint> points;
        if (name == "PolylineTo")
            points.push_back(ToDevice(call, call.CurrentPosition));
        for (const TPoint& p : call.Points)
            points.push_back(ToDevice(call, p));
        StrokePolyline(cr, points, false, call);
        return true;
    }
    if (name == "Rectangle")
        return PaintBox(cr, Box::Rectangle, call);
    if (name == "RoundRect")
        return PaintBox(cr, Box::RoundRect, call);
    if (name == "Ellipse")
        return PaintBox(cr, Box::Ellipse, call);
    if (name == "Polygon" || name == "PolyPolygon")
        return PaintPolygons(cr, call);
    if (name == "StrokePath" || name == "FillPath" || name == "StrokeAndFillPath")
        return PaintPath(cr, call, name != "StrokePath", name != "FillPath");
    return false;
}

} // namespace

bool PaintVectorCall(cairo_t* cr, const RecordedCall& call)
{
    cairo_save(cr);
    if (call.Clip)
        ClipToRegion(cr, *call.Clip);
    // A failed call has painted nothing yet: every painter decides before it fills.
    const bool painted = PaintCall(cr, call);
    cairo_restore(cr);
    return painted;
}

bool IsTextOutputCall(const RecordedCall& call)
{
    return call.Function == "TextOut" || call.Function == "ExtTextOut" || call.Function == "TabbedTextOut" ||
           call.Function == "DrawText";
}
