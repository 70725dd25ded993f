/*
 * Supplies the map's value-type routines: binary stream forms, GDI font building, planar geometry
 * and hit tests, text forms and wildcard matching. Results depend on the arguments, and nothing is
 * kept between calls. Small geometric helpers feed the larger tests: quadrant and edge-side checks
 * decide whether a point is in a polygon, while distances and triangle areas decide whether it is
 * near a line. Coordinates are stored as Single, but distances, areas and rotations are worked out
 * in double and narrowed at the end. The stream writers and readers must keep the same field
 * order, since the data carries no field tags.
 */
#include "map/map_types.h"

#include "platform/gdi/fonts.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/object.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/rtl/streams.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The initialisers here and in DefaultSignFont are positional, so the field order of ThsFontData
// must not change without changing them.
ThsFontData DefaultLabelFont()
{
    return ThsFontData{"Arial", 0, 0, clNone, 0, 0, 0};
}

ThsFontData DefaultSignFont()
{
    // Apart from the face, this differs from the label font in Alignment, where 2 means centred.
    return ThsFontData{"Wingdings", 0, 0, clNone, 0, 2, 0};
}

void RaiseMapError(std::string_view className, std::string_view method, std::string_view reason)
{
    AnsiString message(className);
    message += '.';
    message += method;
    message += ": ";
    message += reason;
    throw EhsMapError(message);
}

// Takes the class name from the object itself, so sender must be a live object, not null.
void RaiseMapError(const TObject* sender, std::string_view method, std::string_view reason)
{
    RaiseMapError(sender->ClassName(), method, reason);
}

// ---- stream forms --------------------------------------------------------------------------------

void WriteStreamString(TStream* stream, const AnsiString& text)
{
    // The form is a 32-bit little-endian byte count followed by the bytes, without a terminator.
    // Empty text is the count alone.
    stream->WriteI32LE(Integer(text.size()));
    if (!text.empty())
        stream->WriteBuffer(text.data(), Longint(text.size()));
}

AnsiString ReadStreamString(TStream* stream)
{
    // Asks the stream for its size on each call; loops over many strings should take the size once
    // and use the other overload.
    return ReadStreamString(stream, stream->Size());
}

// streamSize is the total size of the stream, not what is left, because the current position is
// subtracted from it below.
AnsiString ReadStreamString(TStream* stream, Int64 streamSize)
{
    const Integer length = stream->ReadI32LE();
    // A zero or negative count gives an empty string and consumes just the four bytes of the
    // count.
    if (length <= 0)
        return {};
    // Never allocate more than the stream still holds.
    const Int64 remaining = streamSize - stream->Position();
    // The test comes before the allocation, so a corrupt count raises a read error instead of
    // requesting up to 2 GB. Comparing as Int64 also copes with a negative remainder.
    if (Int64(length) > remaining)
        throw EReadError(SReadError);
    AnsiString text(std::size_t(length), '\0');
    stream->ReadBuffer(text.data(), length);
    return text;
}

void WriteFontDataToStream(TStream* stream, const ThsFontData& font)
{
    WriteStreamString(stream, font.Name);
    stream->WriteI32LE(font.Style);
    stream->WriteI32LE(font.Color);
    stream->WriteI32LE(font.BackColor);
    stream->WriteI32LE(font.Spacing);
    stream->WriteU8(font.Alignment);
    stream->WriteSingleLE(font.Angle);
}

void ReadFontDataFromStream(TStream* stream, ThsFontData& font)
{
    // Fields are read into a temporary in the writer's order. If a read throws halfway, the
    // caller's font keeps its old contents.
    ThsFontData fresh;
    fresh.Name = ReadStreamString(stream);
    fresh.Style = stream->ReadI32LE();
    fresh.Color = stream->ReadI32LE();
    fresh.BackColor = stream->ReadI32LE();
    fresh.Spacing = stream->ReadI32LE();
    fresh.Alignment = stream->ReadU8();
    fresh.Angle = stream->ReadSingleLE();
    font = fresh;
}

// ---- fonts ---------------------------------------------------------------------------------------

LOGFONT MapLogFont(const ThsFontData& font, Integer height)
{
    LOGFONT logFont;
    logFont.lfHeight = height;
    // NaN and infinities become 0, since clamp would let NaN through. The limit of 1e6 keeps the
    // multiplied angle at 1e7, well inside a 32-bit LONG.
    const double angle = std::isfinite(font.Angle) ? std::clamp(double(font.Angle), -1e6, 1e6) : 0.0;
    // GDI takes tenths of a degree. Rounding happens before the multiplication, so text turns in
    // whole degrees: 12.4 becomes 12, then 120.
    logFont.lfEscapement = LONG(Round(angle) * 10);
    // In GDI's compatible graphics mode, escapement and orientation must be equal, so characters
    // tilt along with their baseline.
    logFont.lfOrientation = logFont.lfEscapement;
    logFont.lfWeight = (font.Style & 1) ? 700 : 400;
    logFont.lfItalic = (font.Style & 2) ? 1 : 0;
    logFont.lfUnderline = (font.Style & 4) ? 1 : 0;
    logFont.lfStrikeOut = 0;
    logFont.lfCharSet = 1;
    logFont.lfOutPrecision = 4;
    logFont.lfClipPrecision = 0;
    logFont.lfQuality = 0;
    logFont.lfPitchAndFamily = 2;
    // Longer names are cut to leave room for the terminator in the fixed-size face name array.
    const std::size_t length = std::min<std::size_t>(font.Name.size(), LF_FACESIZE - 1);
    std::memcpy(logFont.lfFaceName, font.Name.data(), length);
    logFont.lfFaceName[length] = '\0';
    return logFont;
}

HFONT CreateMapFont(const ThsFontData& font, Integer height)
{
    const LOGFONT logFont = MapLogFont(font, height);
    // A null handle from GDI is passed straight to the caller.
    return CreateFontIndirect(&logFont);
}

bool PenDataEquals(const ThsPenData& a, const ThsPenData& b)
{
    return a.Width == b.Width && a.Style == b.Style && a.Color == b.Color;
}

bool BrushDataEquals(const ThsBrushData& a, const ThsBrushData& b)
{
    return a.Color == b.Color && a.BackColor == b.BackColor && a.Style == b.Style;
}

bool FontDataEquals(const ThsFontData& a, const ThsFontData& b)
{
    // The angle is compared exactly, not within kMapEpsilon.
    return a.Name == b.Name && a.Style == b.Style && a.Color == b.Color && a.BackColor == b.BackColor &&
           a.Spacing == b.Spacing && a.Alignment == b.Alignment && a.Angle == b.Angle;
}

// ---- geometry ------------------------------------------------------------------------------------

TFloatPoint MakeFloatPoint(Single x, Single y)
{
    return {x, y};
}

TFloatRect MakeFloatRect(Single left, Single top, Single right, Single bottom)
{
    return {left, top, right, bottom};
}

// The points are copied as given, so Right may be less than Left, or Bottom less than Top, until
// the rectangle is normalised.
TFloatRect FloatRectFromPoints(const TFloatPoint& a, const TFloatPoint& b)
{
    return {a.X, a.Y, b.X, b.Y};
}

// Sorts each axis on its own, in place. Afterwards Top is the smaller Y, which on the map is the
// southern edge.
void NormalizeFloatRect(TFloatRect& rect)
{
    if (rect.Left > rect.Right)
        std::swap(rect.Left, rect.Right);
    if (rect.Top > rect.Bottom)
        std::swap(rect.Top, rect.Bottom);
}

void NormalizeRect(TRect& rect)
{
    if (rect.Left > rect.Right)
        std::swap(rect.Left, rect.Right);
    if (rect.Top > rect.Bottom)
        std::swap(rect.Top, rect.Bottom);
}

// Negative when the rectangle is not normalised; the same holds for the height.
Single FloatRectWidth(const TFloatRect& rect)
{
    return rect.Right - rect.Left;
}
Single FloatRectHeight(const TFloatRect& rect)
{
    return rect.Bottom - rect.Top;
}

int FloatSign(Single value)
{
    if (value > 0)
        return 1;
    if (value < 0)
        return -1;
    return 0;
}

TFloatPoint SubtractFloatPoints(const TFloatPoint& a, const TFloatPoint& b)
{
    return {a.X - b.X, a.Y - b.Y};
}

TFloatRect OffsetFloatRect(const TFloatRect& rect, Single dx, Single dy)
{
    return {rect.Left + dx, rect.Top + dy, rect.Right + dx, rect.Bottom + dy};
}

// Unlike OffsetFloatRect, the offsets come before the rectangle.
TRect ShiftRect(int dx, int dy, const TRect& rect)
{
    return TRect{rect.Left + dx, rect.Top + dy, rect.Right + dx, rect.Bottom + dy};
}

Single FloatPointDistance(const TFloatPoint& a, const TFloatPoint& b)
{
    // Widening before the subtraction avoids rounding the difference to Single.
    const double dx = double(b.X) - a.X;
    const double dy = double(b.Y) - a.Y;
    return Single(std::sqrt(dx * dx + dy * dy));
}

Single DistanceKm(const TFloatPoint& a, const TFloatPoint& b)
{
    // Metres are scaled to kilometres first: (0, 0) to (3000, 4000) gives 3 and 4, hence 5.
    const double dx = (double(b.X) - a.X) / 1000.0;
    const double dy = (double(b.Y) - a.Y) / 1000.0;
    return Single(std::sqrt(dx * dx + dy * dy));
}

bool FloatEquals(Single a, Single b)
{
    // The tolerance is absolute. From 128 upwards, neighbouring Singles lie more than 1e-5 apart,
    // so for larger coordinates this amounts to exact equality.
    return std::fabs(b - a) <= kMapEpsilon;
}
bool FloatIsZero(Single value)
{
    return FloatEquals(0, value);
}

bool FloatPointsEqual(const TFloatPoint& a, const TFloatPoint& b)
{
    return FloatEquals(a.X, b.X) && FloatEquals(a.Y, b.Y);
}

// The rectangles are taken by value so that normalising them leaves the caller's untouched.
// Opposite corners given in another order still compare equal.
bool FloatRectsEqual(TFloatRect a, TFloatRect b)
{
    NormalizeFloatRect(a);
    NormalizeFloatRect(b);
    return FloatPointsEqual(a.TopLeft(), b.TopLeft()) && FloatPointsEqual(a.BottomRight(), b.BottomRight());
}

bool FloatRectsIntersect(TFloatRect a, TFloatRect b)
{
    NormalizeFloatRect(a);
    NormalizeFloatRect(b);
    // Comparisons are inclusive and have no tolerance: rectangles that share just an edge or a
    // corner intersect.
    return b.Left <= a.Right && b.Right >= a.Left && b.Top <= a.Bottom && b.Bottom >= a.Top;
}

bool PointInFloatRect(const TFloatPoint& point, TFloatRect rect)
{
    NormalizeFloatRect(rect);
    return rect.Left - kMapEpsilon <= point.X && point.X <= rect.Right + kMapEpsilon &&
           rect.Top - kMapEpsilon <= point.Y && point.Y <= rect.Bottom + kMapEpsilon;
}

// Points on the rim count as inside. The radius is in the same units as the coordinates, not
// kilometres.
bool PointInCircle(const TFloatPoint& centre, const TFloatPoint& point, Single radius)
{
    return FloatPointDistance(centre, point) - radius < kMapEpsilon;
}

TFloatRect FloatPointsBounds(const TFloatPoints& points)
{
    // An empty list gives the zero rectangle, the same result as a single point at the origin;
    // callers that care must test for emptiness first.
    if (points.empty())
        return {};
    // Starting from the first point matters: a zero rectangle would stretch the bounds to the
    // origin.
    TFloatRect bounds{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const TFloatPoint& p : points) {
        bounds.Left = std::min(bounds.Left, p.X);
        bounds.Right = std::max(bounds.Right, p.X);
        bounds.Top = std::min(bounds.Top, p.Y);
        bounds.Bottom = std::max(bounds.Bottom, p.Y);
    }
    return bounds;
}

Single TriangleArea(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c)
{
    // This is the cross-product sum, twice the signed area; fabs drops the orientation. For (0,
    // 0), (4, 0), (0, 3) the sum is 12 and the area 6.
    const double sum = double(a.X) * b.Y - double(a.Y) * b.X + double(b.X) * c.Y - double(b.Y) * c.X +
                       double(a.Y) * c.X - double(a.X) * c.Y;
    return Single(std::fabs(sum) / 2.0);
}

// The angle is in radians, counter-clockwise where Y grows upward. The half-angle form adds a
// displacement to each original point, equivalent to the usual sine and cosine rotation. A quarter
// turn of (1, 0) about the origin has s and c near 0.7071, so X becomes 1 - 1 = 0 and Y becomes 0
// + 1 = 1.
TFloatPoints RotatePoints(const TFloatPoint& centre, const TFloatPoints& points, Extended angle)
{
    const double s = std::sin(double(angle) / 2.0);
    const double c = std::cos(double(angle) / 2.0);
    TFloatPoints result;
    result.reserve(points.size());
    for (const TFloatPoint& p : points) {
        const double dx = double(p.X) - centre.X;
        const double dy = double(p.Y) - centre.Y;
        result.push_back({Single(p.X - 2 * s * (s * dx + c * dy)), Single(p.Y + 2 * s * (c * dx - s * dy))});
    }
    return result;
}

TFloatPoint UnitVector(const TPoint& a, const TPoint& b)
{
    const double dx = double(b.X) - a.X;
    const double dy = double(b.Y) - a.Y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Coincident points have no direction; the zero vector avoids a division by zero.
    if (length == 0)
        return {0, 0};
    return {Single(dx / length), Single(dy / length)};
}

bool WindowPointsNear(const TPoint& a, const TPoint& b, Extended tolerance)
{
    // Coordinates must lie in 1 to 4999. If one of the four falls outside, the answer is false
    // even for identical points.
    const auto inside = [](int v) { return v > 0 && v < 5000; };
    if (!inside(a.X) || !inside(a.Y) || !inside(b.X) || !inside(b.Y))
        return false;
    const double dx = double(b.X) - a.X;
    const double dy = double(b.Y) - a.Y;
    return std::sqrt(dx * dx + dy * dy) <= double(tolerance);
}

// Numbers quadrants counter-clockwise from 1. Each half-axis belongs to one quadrant: right to 1,
// up to 2, left to 3 and down to 4. A point equal to the origin also gives 4. PointLeftOfEdge
// relies on this numbering.
int PointQuadrant(const TFloatPoint& origin, const TFloatPoint& point)
{
    const Single dx = point.X - origin.X;
    const Single dy = point.Y - origin.Y;
    if (dx > 0)
        return dy >= 0 ? 1 : 4;
    if (dx == 0)
        return dy > 0 ? 2 : 4;
    return dy > 0 ? 2 : 3;
}

bool PointLeftOfEdge(const TFloatPoint& point, const TFloatPoint& a, const TFloatPoint& b)
{
    const int qE = PointQuadrant(a, b);
    const int qP = PointQuadrant(a, point);
    // Counts quadrants counter-clockwise from the edge to the point: 1 is the same, 2 the next, 3
    // the opposite, 4 the previous. An edge in quadrant 4 and a point in quadrant 1 give ((1 - 4 +
    // 4) % 4) + 1 = 2, so the point is on the left. Only 1 and 3 need the finer comparison below.
    const int v = ((qP - qE + 4) % 4) + 1;
    if (v == 2)
        return true;
    if (v == 4)
        return false;
    const Single eX = b.X - a.X;
    const Single eY = b.Y - a.Y;
    const Single pX = point.X - a.X;
    const Single pY = point.Y - a.Y;
    // Vertical directions are settled before the slopes, which would otherwise divide by zero.
    // When both are vertical, the point counts as left only if it lies in the edge's own
    // direction.
    if (eX == 0 && pX == 0)
        return qE == qP;
    if (eX == 0)
        return eY < 0 ? pX > 0 : pX < 0;
    if (pX == 0)
        return pY < 0 ? eX <= 0 : eX > 0;
    const Single sE = eY / eX;
    const Single sP = pY / pX;
    // In the same quadrant a steeper slope means further counter-clockwise, and a point on the
    // edge counts as left. In opposite quadrants the comparison reverses: edge (1, 1) and point
    // (-2, -1) give 0.5 < 1, which is left.
    return v == 1 ? sP >= sE : sP < sE;
}

namespace {

// The range includes its lower end and excludes its upper end, so a vertex between two edges
// running the same way is counted once. Equal ends never cross.
bool Crosses(Single a, Single b, Single p)
{
    return a < b ? (a <= p && p < b) : (b <= p && p < a);
}

} // namespace

// Sums signed crossings of the vertical and horizontal lines through the point. For the square (0,
// 0), (4, 0), (4, 4), (0, 4), point (1, 2) is left of all four edges and scores 4. Point (6, 2)
// meets just the right and left edges, scoring -1 and +1, so 0. A clockwise ring gives -4 inside,
// hence the test against zero rather than for a positive sum.
bool PointInPolygon(const TFloatPoint& point, const TFloatPoints& ring)
{
    const std::size_t n = ring.size();
    if (n == 0)
        return false;
    int counter = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const TFloatPoint& a = ring[i];
        // The modulo closes the ring. Repeating the first point at the end is harmless, as the
        // zero-length edge crosses neither line.
        const TFloatPoint& b = ring[(i + 1) % n];
        const bool vertical = Crosses(a.X, b.X, point.X);
        const bool horizontal = Crosses(a.Y, b.Y, point.Y);
        if (!vertical && !horizontal)
            continue;
        const int step = PointLeftOfEdge(point, a, b) ? 1 : -1;
        // An edge crossing both lines counts twice, so these are two separate tests.
        if (vertical)
            counter += step;
        if (horizontal)
            counter += step;
    }
    return counter != 0;
}

namespace
{
struct DoublePoint
{
    double X, Y;
};

double DoubleTriangleArea(const DoublePoint& a, const DoublePoint& b, const DoublePoint& c)
{
    return std::fabs(a.X * b.Y - a.Y * b.X + b.X * c.Y - b.Y * c.X + a.Y * c.X - a.X * c.Y) / 2.0;
}

// Whether point lies in the band of half-width w along segment a-b. The band's corners and the
// areas are taken in doubles with point as the origin: single-precision sums over a long line lose
// more than the tolerance, and points on the line would be missed.
bool PointInSegmentBand(const TFloatPoint& point, const TFloatPoint& a, const TFloatPoint& b, double w)
{
    const DoublePoint p{0, 0};
    const DoublePoint da{double(a.X) - point.X, double(a.Y) - point.Y};
    const DoublePoint db{double(b.X) - point.X, double(b.Y) - point.Y};
    const double dx = db.X - da.X;
    const double dy = db.Y - da.Y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // A zero-length segment has no normal. The negated form also rejects a NaN length.
    if (!(length > 0))
        return false;
    // The normal has length w; adding and subtracting it at both ends gives the four corners.
    const DoublePoint n{w * dy / length, -w * dx / length};
    const DoublePoint c1{da.X + n.X, da.Y + n.Y};
    const DoublePoint c2{da.X - n.X, da.Y - n.Y};
    const DoublePoint c3{db.X + n.X, db.Y + n.Y};
    const DoublePoint c4{db.X - n.X, db.Y - n.Y};
    // Inside the band, the triangles from the point to its four sides add up to the band's area;
    // outside they add up to more. For a segment from (0, 0) to (10, 0) with w = 2 the area is 40:
    // point (5, 1) gives 40, but (5, 3) gives 5 + 25 + 10 + 10 = 50.
    const double around = DoubleTriangleArea(p, c2, c4) + DoubleTriangleArea(p, c2, c1) +
                          DoubleTriangleArea(p, c1, c3) + DoubleTriangleArea(p, c4, c3);
    const double band = DoubleTriangleArea(c4, c3, c2) + DoubleTriangleArea(c1, c2, c3);
    return around - band < kMapEpsilon;
}
} // namespace

bool PointNearPolyline(const TFloatPoint& point, const TFloatPoints& part)
{
    const Single w = kLinePickHalfWidth;
    // The bands end square at each vertex, so circles around the vertices cover the outer side of
    // bends and the line's ends. They also make a one-point part or a zero-length segment
    // pickable. An empty part is never near.
    for (const TFloatPoint& v : part)
        if (FloatPointDistance(v, point) - w < kMapEpsilon)
            return true;
    for (std::size_t i = 0; i + 1 < part.size(); ++i)
        if (PointInSegmentBand(point, part[i], part[i + 1], w))
            return true;
    return false;
}

bool PointNearSegment(const TFloatPoint& point, const TFloatPoint& a, const TFloatPoint& b)
{
    return PointNearPolyline(point, TFloatPoints{a, b});
}

// ---- text forms ----------------------------------------------------------------------------------

AnsiString FloatPointToStr(const TFloatPoint& point)
{
    // Seven significant digits are about what a Single can hold.
    return "X: " + FloatToStrF(point.X, ffGeneral, 7, 0) + ", Y: " + FloatToStrF(point.Y, ffGeneral, 7, 0);
}

AnsiString FloatRectToStr(const TFloatRect& rect)
{
    return "[" + FloatPointToStr(rect.TopLeft()) + "; " + FloatPointToStr(rect.BottomRight()) + "]";
}

// The centre is taken from Left and Top; Right and Bottom are ignored. The radius is printed
// unconverted, so it must already be in kilometres.
AnsiString CircleToStr(const TFloatRect& rect, Single radius)
{
    return "[центр "_cp + FloatPointToStr(rect.TopLeft()) + "; радиус "_cp +
           FloatToStrF(radius, ffGeneral, 4, 0) + " km]";
}

// ---- small routines ------------------------------------------------------------------------------

int FindInIndexArray(Integer key, const TIndexArray& array)
{
    const auto found = std::find(array.begin(), array.end(), key);
    // With duplicates, the first position is returned.
    return found == array.end() ? -2 : int(found - array.begin());
}

bool IndexArrayContains(Integer value, const TIndexArray& array)
{
    // Negative values are reported as absent even if the array holds them, unlike in
    // FindInIndexArray.
    return value >= 0 && std::find(array.begin(), array.end(), value) != array.end();
}

bool IntInArray(Integer key, std::initializer_list<Integer> values)
{
    return std::find(values.begin(), values.end(), key) != values.end();
}

// ---- mask matching -------------------------------------------------------------------------------

namespace {

bool CharMatches(char maskChar, char textChar)
{
    return maskChar == '?' || maskChar == textChar;
}

// Leftmost position at or after from where segment matches the text, or npos.
std::size_t MaskSegmentPos(std::string_view segment, std::string_view text, std::size_t from)
{
    if (segment.size() > text.size())
        return std::string_view::npos;
    // The sum in the condition avoids subtracting unsigned sizes, and a start too near the end
    // simply finds nothing.
    for (std::size_t at = from; at + segment.size() <= text.size(); ++at) {
        bool all = true;
        for (std::size_t i = 0; i < segment.size() && all; ++i)
            all = CharMatches(segment[i], text[at + i]);
        if (all)
            return at;
    }
    return std::string_view::npos;
}

} // namespace

bool MatchesMask(const AnsiString& textIn, const AnsiString& maskIn, bool ignoreCase)
{
    // Identical strings match before wildcards are considered, which also lets an empty mask match
    // empty text.
    if (maskIn == textIn)
        return true;
    AnsiString mask = maskIn;
    // Runs of stars shrink to one, so a*** becomes a*. The loop below relies on this: a segment
    // between two stars is never empty.
    for (std::size_t at = mask.find("**"); at != AnsiString::npos; at = mask.find("**"))
        mask.erase(at, 1);
    // This must precede the empty-text test, because a lone star matches empty text too.
    if (mask == "*")
        return true;
    AnsiString text = textIn;
    if (ignoreCase) {
        text = AnsiUpperCase(text);
        mask = AnsiUpperCase(mask);
    }
    if (mask.empty() || text.empty())
        return false;

    std::size_t m = 0;
    std::size_t t = 0;
    while (m < mask.size() && t < text.size()) {
        const char c = mask[m];
        if (c == '*') {
            const std::string_view rest = std::string_view(mask).substr(m + 1);
            const std::size_t nextStar = rest.find('*');
            if (nextStar != std::string_view::npos) {
                const std::string_view segment = rest.substr(0, nextStar);
                // Taking the leftmost place leaves the most text for later segments, so no
                // backtracking is needed. With mask a*b?*d and text axbcd, b? is found at 2, t
                // moves to 4, and m lands on the second star.
                const std::size_t found = MaskSegmentPos(segment, text, t);
                if (found == std::string_view::npos)
                    return false;
                t = found + segment.size();
                m = m + 1 + nextStar;
                continue;
            }
            if (rest.empty())
                return true;
            // The final segment is compared with the end of the text, even where that overlaps
            // the part already matched.
            if (rest.size() > text.size())
                return false;
            const std::size_t start = text.size() - rest.size();
            for (std::size_t i = 0; i < rest.size(); ++i)
                if (!CharMatches(rest[i], text[start + i]))
                    return false;
            return true;
        }
        if (CharMatches(c, text[t])) {
            ++m;
            ++t;
            continue;
        }
        return false;
    }
    // With the text used up, the rest of the mask may be nothing or a single star, so ab* matches
    // ab. With text left over and the mask used up, the match fails.
    if (t >= text.size()) {
        const std::string_view left = std::string_view(mask).substr(m);
        return left.empty() || left == "*";
    }
    return false;
}
