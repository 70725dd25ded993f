/*
 * Measures, cuts and shifts polylines in ground metres, and files their segments in a square grid
 * so that clearance to nearby lines can be asked without scanning them all. Distances rest on one
 * point-to-segment routine: the distance to a line is its minimum over the segments, cutting by a
 * band uses that to drop vertices, and the grid query applies it to segments in cells around the
 * point. The grid answers for lines added before the query, since adding fills both the segment
 * list and the cell table.
 */
#include "directory/sample_geometry_internal.h"

#include <algorithm>
#include <limits>

namespace sample
{

double DistanceToSegment(Pt p, Pt a, Pt b)
{
    const Pt ab = b - a;
    const double len2 = ab.X * ab.X + ab.Y * ab.Y;
    // The fraction of ab at which p projects; a zero-length segment uses 0, so the distance is to
    // a. For a (0,0), b (10,0), p (13,4), t is 1.3, clamped to 1, giving 5.
    double t = len2 > 0 ? ((p.X - a.X) * ab.X + (p.Y - a.Y) * ab.Y) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return Length(p - (a + ab * t));
}

double DistanceToLine(Pt p, const Line& line)
{
    // An empty line stays at infinity, so with an empty barrier CutByBand drops no vertex.
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < line.size(); ++i)
        best = std::min(best, DistanceToSegment(p, line[i - 1], line[i]));
    if (line.size() == 1)
        best = Length(p - line[0]);
    return best;
}

double LineLength(const Line& line)
{
    double total = 0;
    for (std::size_t i = 1; i < line.size(); ++i)
        total += Length(line[i] - line[i - 1]);
    return total;
}

bool PointInPolygon(Pt p, const Line& polygon)
{
    bool inside = false;
    // j trails i and starts at the last vertex, so the closing edge is tested without repeating
    // the first point.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Pt a = polygon[i], b = polygon[j];
        // The unequal Y test skips horizontal edges, which also keeps the division from a zero
        // divisor.
        if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < (b.X - a.X) * (p.Y - a.Y) / (b.Y - a.Y) + a.X)
            inside = !inside;
    }
    return inside;
}

Pt PointAlong(const Line& line, double s, Pt* direction)
{
    for (std::size_t i = 1; i < line.size(); ++i) {
        const double l = Length(line[i] - line[i - 1]);
        // The last segment takes whatever distance is left, and min stops the result at its end.
        if (s <= l || i + 1 == line.size()) {
            const Pt d = Unit(line[i] - line[i - 1]);
            if (direction)
                *direction = d;
            return line[i - 1] + d * std::min(s, l);
        }
        s -= l;
    }
    if (direction)
        *direction = {1, 0};
    return line.empty() ? Pt{} : line.front();
}

bool SegmentsCross(Pt a, Pt b, Pt c, Pt d, Pt& at)
{
    const Pt r = b - a, s = d - c;
    const double denominator = r.X * s.Y - r.Y * s.X;
    if (std::fabs(denominator) < 1e-12)
        return false;
    const Pt ca = c - a;
    const double t = (ca.X * s.Y - ca.Y * s.X) / denominator;
    const double u = (ca.X * r.Y - ca.Y * r.X) / denominator;
    if (t < 0 || t > 1 || u < 0 || u > 1)
        return false;
    at = a + r * t;
    return true;
}

std::vector<Line> CutByBand(const Line& line, const Line& barrier, double halfWidth)
{
    std::vector<Line> pieces;
    Line current;
    for (const Pt& p : line) {
        if (DistanceToLine(p, barrier) < halfWidth) {
            // A lone vertex makes no line, so such a piece is dropped.
            if (current.size() >= 2)
                pieces.push_back(current);
            current.clear();
        } else {
            current.push_back(p);
        }
    }
    if (current.size() >= 2)
        pieces.push_back(current);
    return pieces;
}

Line OffsetLine(const Line& line, double offset)
{
    Line out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Pt before = line[i > 0 ? i - 1 : i], after = line[i + 1 < line.size() ? i + 1 : i];
        out.push_back(line[i] + LeftOf(Unit(after - before)) * offset);
    }
    return out;
}

void SegmentIndex::Add(int owner, const Line& line, double halfWidth)
{
    for (std::size_t i = 1; i < line.size(); ++i) {
        const int index = int(FSegments.size());
        FSegments.push_back({line[i - 1], line[i], owner, halfWidth});
        const Pt a = line[i - 1], b = line[i];
        // floor keeps negative coordinates apart: with a cell of 100, -50 falls in cell -1, where
        // a plain cast would give 0.
        const int x0 = int(std::floor(std::min(a.X, b.X) / FCell)), x1 = int(std::floor(std::max(a.X, b.X) / FCell));
        const int y0 = int(std::floor(std::min(a.Y, b.Y) / FCell)), y1 = int(std::floor(std::max(a.Y, b.Y) / FCell));
        for (int cx = x0; cx <= x1; ++cx)
            for (int cy = y0; cy <= y1; ++cy)
                FCells[Key(cx, cy)].push_back(index);
    }
}

double SegmentIndex::Clearance(Pt p, int skip, double reach) const
{
    // The result never exceeds reach, and is negative when p lies within another line's half
    // width.
    double best = reach;
    const int x0 = int(std::floor((p.X - reach) / FCell)), x1 = int(std::floor((p.X + reach) / FCell));
    const int y0 = int(std::floor((p.Y - reach) / FCell)), y1 = int(std::floor((p.Y + reach) / FCell));
    for (int cx = x0; cx <= x1; ++cx)
        for (int cy = y0; cy <= y1; ++cy) {
            const auto found = FCells.find(Key(cx, cy));
            if (found == FCells.end())
                continue;
            for (int index : found->second) {
                const Segment& s = FSegments[std::size_t(index)];
                if (s.Owner != skip)
                    best = std::min(best, DistanceToSegment(p, s.A, s.B) - s.HalfWidth);
            }
        }
    return best;
}

} // namespace sample
