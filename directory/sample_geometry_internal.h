#pragma once

// Plane geometry and the random source of the sample generator: points in metres on the ground,
// before a region's map frame places them.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <unordered_map>
#include <vector>

namespace sample
{

// A small deterministic generator: the same seed always gives the same data set.
class Rng
{
public:
    explicit Rng(std::uint64_t seed) : FState(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E5ull) {}
    std::uint32_t Next()
    {
        FState ^= FState << 13;
        FState ^= FState >> 7;
        FState ^= FState << 17;
        return std::uint32_t(FState >> 11);
    }
    int Below(int n) { return int(Next() % std::uint32_t(n)); }
    // Uniform in [low, high).
    double Range(double low, double high) { return low + (high - low) * double(Next() % 1000000u) / 1e6; }
    template <typename T, std::size_t N>
    const T& Pick(const T (&items)[N])
    {
        return items[Below(int(N))];
    }

private:
    std::uint64_t FState;
};

struct Pt
{
    double X = 0, Y = 0;
};
using Line = std::vector<Pt>;

inline Pt operator+(Pt a, Pt b) { return {a.X + b.X, a.Y + b.Y}; }
inline Pt operator-(Pt a, Pt b) { return {a.X - b.X, a.Y - b.Y}; }
inline Pt operator*(Pt a, double k) { return {a.X * k, a.Y * k}; }
inline double Length(Pt a) { return std::hypot(a.X, a.Y); }
inline Pt Unit(Pt a)
{
    const double l = Length(a);
    return l > 0 ? a * (1 / l) : Pt{1, 0};
}
// The normal to the left of a direction.
inline Pt LeftOf(Pt d) { return {-d.Y, d.X}; }
inline Pt Polar(double radius, double angle) { return {radius * std::cos(angle), radius * std::sin(angle)}; }

double DistanceToSegment(Pt p, Pt a, Pt b);
double DistanceToLine(Pt p, const Line& line);
double LineLength(const Line& line);
bool PointInPolygon(Pt p, const Line& polygon);
// The point at distance s along the line, and the direction there.
Pt PointAlong(const Line& line, double s, Pt* direction = nullptr);
// Where segment ab crosses segment cd, when it does.
bool SegmentsCross(Pt a, Pt b, Pt c, Pt d, Pt& at);
// The pieces of a line outside the circle-free band of width around another line: a line cut
// wherever it comes closer than halfWidth to the barrier.
std::vector<Line> CutByBand(const Line& line, const Line& barrier, double halfWidth);
// The line moved sideways by offset (to the left for positive offsets).
Line OffsetLine(const Line& line, double offset);

// Segments of lines filed in square cells, for nearest-line questions over the whole city.
class SegmentIndex
{
public:
    explicit SegmentIndex(double cell) : FCell(cell) {}
    void Add(int owner, const Line& line, double halfWidth);
    // The smallest clearance (distance minus the line's half width) from p to any line other than
    // skip, looking no further than reach.
    double Clearance(Pt p, int skip, double reach) const;

private:
    struct Segment
    {
        Pt A, B;
        int Owner;
        double HalfWidth;
    };
    std::int64_t Key(int cx, int cy) const { return (std::int64_t(cx) << 32) ^ std::uint32_t(cy); }
    double FCell;
    std::vector<Segment> FSegments;
    std::unordered_map<std::int64_t, std::vector<int>> FCells;
};

} // namespace sample
