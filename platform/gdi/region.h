#pragma once

#include "platform/gdi/gdi_object.h"
#include "platform/gdi/scratch.h"
#include "platform/rtl/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

// CombineRgn modes.
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;

// Region complexity, as CombineRgn, GetRgnBox and the clip functions answer it.
inline constexpr int RGN_ERROR = 0;
inline constexpr int ERROR_REGION = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

// Polygon fill modes.
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;

// A set of pixels kept as y-x bands: rectangles sorted by top, then left; the rectangles of one
// band share top and bottom, never touch or overlap, and two vertically adjacent bands never have
// the same x spans (they would have been merged). Keeping that canonical form makes equality a
// plain comparison of the lists and keeps every scan over the region in drawing order.
class Region
{
public:
    Region() = default;
    explicit Region(const TRect& rect);

    // Builds the canonical form from any rectangles (they may overlap; empty ones are ignored).
    static Region FromRects(const std::vector<TRect>& rects);
    // Pixel rows: for each row y in [top, top + spans.size()), the sorted, disjoint [left, right)
    // spans of that row. Used by the shape rasterisers.
    static Region FromRowSpans(int top, const std::vector<std::vector<std::pair<int, int>>>& spans);

    // Builds a region one span a band, bands added top to bottom without overlapping (a shape
    // whose rows each hold one span). Equal spans in touching bands merge, so the result is
    // canonical without row lists.
    class SpanBuilder
    {
    public:
        // Rows [top, bottom) covering [left, right); an empty span or band adds nothing.
        void Add(int top, int bottom, int left, int right);
        Region Take();

    private:
        std::vector<TRect> FRects;
        std::size_t FLastBand = 0;
    };

    bool IsEmpty() const { return FRects.empty(); }
    const std::vector<TRect>& Rects() const { return FRects; }
    TRect Bounds() const;                   // all zero when empty
    int Complexity() const;                 // NULLREGION, SIMPLEREGION or COMPLEXREGION

    bool Contains(const TPoint& point) const;
    bool Intersects(const TRect& rect) const;
    void Offset(int dx, int dy);

    // The five CombineRgn operations; RGN_COPY answers a.
    static Region Combine(const Region& a, const Region& b, int mode);
    // Narrows this region to rect (RGN_AND) or cuts rect out of it (RGN_DIFF), the only two modes
    // it takes: the region Combine(*this, Region(rect), mode) gives, worked in this region's own
    // storage. A clip is narrowed and cut over and over while a control paints; this way a region
    // of one rectangle stays one rectangle written in place, and a larger one reuses the lists it
    // has had, so neither allocates once its lists have grown.
    void CombineInPlace(const TRect& rect, int mode);

    friend bool operator==(const Region&, const Region&) = default;

private:
    std::vector<TRect> FRects;
};

// The table object behind an HRGN.
class RegionObject : public GdiObject
{
public:
    explicit RegionObject(Region region = {}) : Value(std::move(region)) {}
    DWORD ObjectType() const override { return OBJ_REGION; }
    int Describe(int size, void* buffer) const override;

    Region Value;
};

RegionObject* FindRegion(HRGN handle);
HRGN AddRegion(Region region);

// Creation. Unnormalised rectangles are accepted; shapes follow the same pixel rules as the
// filled primitives, so a region made from an ellipse covers what Ellipse fills.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const TRect* rect);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse, int heightEllipse);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const TRect* rect);
HRGN CreatePolygonRgn(const TPoint* points, int count, int fillMode);
HRGN CreatePolyPolygonRgn(const TPoint* points, const int* counts, int polygonCount, int fillMode);

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const TRect* rect);
int GetRgnBox(HRGN region, TRect* rect);
BOOL EqualRgn(HRGN region1, HRGN region2);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);

// GetRegionData: a 32-byte header (dwSize 32, iType RDH_RECTANGLES 1, nCount, nRgnSize, rcBound)
// followed by nCount RECTs of four 32-bit integers, little-endian. Returns the bytes needed when
// data is nullptr, the bytes written on success and 0 when size is too small.
inline constexpr DWORD RDH_RECTANGLES = 1;
DWORD GetRegionData(HRGN region, DWORD size, void* data);

// Shape rasterisers shared by regions and the filled primitives. Coordinates are device pixels;
// rectangles must be normalised. Only the part inside limit is built, which bounds the work and the
// memory whatever coordinates come in; drawing passes the target's bounds.
inline constexpr int kRegionCoordinateLimit = 1 << 16;
inline constexpr TRect kRegionLimit{-kRegionCoordinateLimit, -kRegionCoordinateLimit, kRegionCoordinateLimit,
                                    kRegionCoordinateLimit};
Region EllipseRegion(const TRect& bounds, const TRect& limit = kRegionLimit);
Region RoundRectRegion(const TRect& bounds, int widthEllipse, int heightEllipse,
                       const TRect& limit = kRegionLimit);
Region PolygonRegion(const std::vector<std::vector<TPoint>>& polygons, int fillMode,
                     const TRect& limit = kRegionLimit);
// The same over continuous coordinates (a pixel's centre is at x + 0.5), for wide pen strokes.
struct PointF
{
    double X = 0;
    double Y = 0;
};
Region PolygonRegionF(const std::vector<std::vector<PointF>>& polygons, int fillMode,
                      const TRect& limit = kRegionLimit);

// The scan behind PolygonRegion and PolygonRegionF: calls emit(y, left, right) for each run of
// pixels whose centres lie inside, rows top to bottom and runs left to right within a row. Runs of
// one row never overlap, so a painter may take them one by one instead of building a region.
// Point is TPoint or PointF.
// The scan's working lists, kept per thread between calls (see ScratchLease) so that scanning many
// small polygons does not allocate for each one.
struct PolygonScanScratch
{
    struct Edge
    {
        double X0, Y0, X1, Y1;
        int Direction;
    };
    std::vector<Edge> Edges;
    std::vector<std::pair<double, int>> Crossings;
    std::vector<const Edge*> Active;
};
struct PolygonScanScratchTag;

// As below over the first polygonCount lists only, so callers may keep longer lists for reuse.
template <typename Point, typename F>
void ForEachPolygonSpan(const std::vector<std::vector<Point>>& polygons, std::size_t polygonCount, int fillMode,
                        const TRect& limit, F emit)
{
    using Edge = PolygonScanScratch::Edge;
    ScratchLease<PolygonScanScratch, PolygonScanScratchTag> scratch;
    std::vector<Edge>& edges = scratch->Edges;
    edges.clear();
    double minY = 0, maxY = 0;
    bool first = true;
    for (std::size_t k = 0; k < polygonCount && k < polygons.size(); ++k) {
        const auto& polygon = polygons[k];
        const std::size_t n = polygon.size();
        if (n < 2)
            continue;
        for (std::size_t i = 0; i < n; ++i) {
            const double px = static_cast<double>(polygon[i].X), py = static_cast<double>(polygon[i].Y);
            const double qx = static_cast<double>(polygon[(i + 1) % n].X);
            const double qy = static_cast<double>(polygon[(i + 1) % n].Y);
            if (first) {
                minY = maxY = py;
                first = false;
            }
            minY = std::min(minY, py);
            maxY = std::max(maxY, py);
            if (py == qy)
                continue;
            if (py < qy)
                edges.push_back({px, py, qx, qy, 1});
            else
                edges.push_back({qx, qy, px, py, -1});
        }
    }
    // Rows whose centres can lie inside, cut to the limit.
    const int top = static_cast<int>(std::max<double>(std::floor(minY), limit.Top));
    const int bottom = static_cast<int>(std::min<double>(std::ceil(maxY), limit.Bottom));
    if (edges.empty() || top >= bottom)
        return;
    std::vector<std::pair<double, int>>& crossings = scratch->Crossings;
    // Edges enter the active list as the scan reaches their top and leave past their bottom, so
    // each row looks only at the edges that cross it.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.Y0 < b.Y0; });
    std::vector<const Edge*>& active = scratch->Active;
    active.clear();
    std::size_t next = 0;
    for (int y = top; y < bottom; ++y) {
        const double yc = y + 0.5;
        while (next < edges.size() && edges[next].Y0 <= yc)
            active.push_back(&edges[next++]);
        active.erase(std::remove_if(active.begin(), active.end(), [yc](const Edge* e) { return e->Y1 <= yc; }),
                     active.end());
        crossings.clear();
        for (const Edge* e : active)
            crossings.push_back({e->X0 + (yc - e->Y0) * (e->X1 - e->X0) / (e->Y1 - e->Y0), e->Direction});
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].second;
            const bool inside = fillMode == WINDING ? winding != 0 : (i % 2 == 0);
            if (!inside)
                continue;
            // Pixels whose centres lie in [xa, xb).
            const double left = std::max<double>(std::ceil(crossings[i].first - 0.5), limit.Left);
            const double right = std::min<double>(std::ceil(crossings[i + 1].first - 0.5), limit.Right);
            if (left < right)
                emit(y, static_cast<int>(left), static_cast<int>(right));
        }
    }
}

template <typename Point, typename F>
void ForEachPolygonSpan(const std::vector<std::vector<Point>>& polygons, int fillMode, const TRect& limit, F emit)
{
    ForEachPolygonSpan(polygons, polygons.size(), fillMode, limit, emit);
}

