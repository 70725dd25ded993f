#include "platform/gdi/region.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>

namespace
{

using Spans = std::vector<std::pair<int, int>>;

// Appends one band [top, bottom) with the given spans, merging it into the previous band when
// that one ends at top with the same spans, so the result stays canonical.
void AppendBand(std::vector<TRect>& rects, std::size_t& lastBandStart, int top, int bottom, const Spans& spans)
{
    if (spans.empty() || top >= bottom)
        return;
    const std::size_t lastCount = rects.size() - lastBandStart;
    if (lastCount == spans.size() && lastCount > 0 && rects[lastBandStart].Bottom == top) {
        bool same = true;
        for (std::size_t i = 0; i < lastCount && same; ++i)
            same = rects[lastBandStart + i].Left == spans[i].first && rects[lastBandStart + i].Right == spans[i].second;
        if (same) {
            for (std::size_t i = lastBandStart; i < rects.size(); ++i)
                rects[i].Bottom = bottom;
            return;
        }
    }
    lastBandStart = rects.size();
    for (const auto& [left, right] : spans)
        rects.push_back({left, top, right, bottom});
}

// Sorts intervals and merges overlapping or touching ones.
void Normalise(Spans& spans)
{
    std::sort(spans.begin(), spans.end());
    Spans merged;
    for (const auto& s : spans) {
        if (s.first >= s.second)
            continue;
        if (!merged.empty() && s.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, s.second);
        else
            merged.push_back(s);
    }
    spans.swap(merged);
}

// Whether intervals are non-empty, sorted and apart (touching ones would be merged).
bool IsNormalised(const Spans& spans)
{
    for (std::size_t i = 0; i < spans.size(); ++i)
        if (spans[i].first >= spans[i].second || (i > 0 && spans[i - 1].second >= spans[i].first))
            return false;
    return true;
}

bool Apply(int mode, bool a, bool b)
{
    switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a;
    }
}

// Combines the spans of one band of each operand into result; xs is working space kept by the
// caller so that a combine over many bands allocates once.
void CombineSpans(const Spans& a, const Spans& b, int mode, std::vector<int>& xs, Spans& result)
{
    // A band only one operand covers is that operand's spans or nothing: they are already sorted
    // and apart. Most bands of a clip cut by one rectangle are such.
    if (a.empty() || b.empty()) {
        const bool keep = a.empty() ? mode == RGN_OR || mode == RGN_XOR : mode != RGN_AND;
        result.clear();
        if (keep)
            result = a.empty() ? b : a;
        return;
    }
    xs.clear();
    for (const auto& s : a) {
        xs.push_back(s.first);
        xs.push_back(s.second);
    }
    for (const auto& s : b) {
        xs.push_back(s.first);
        xs.push_back(s.second);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    result.clear();
    std::size_t ia = 0, ib = 0;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        const int x = xs[i];
        while (ia < a.size() && a[ia].second <= x)
            ++ia;
        while (ib < b.size() && b[ib].second <= x)
            ++ib;
        const bool inA = ia < a.size() && a[ia].first <= x;
        const bool inB = ib < b.size() && b[ib].first <= x;
        if (!Apply(mode, inA, inB))
            continue;
        if (!result.empty() && result.back().second == x)
            result.back().second = xs[i + 1];
        else
            result.push_back({x, xs[i + 1]});
    }
}

// The spans of the band of rects that covers row y, starting the search at index (advanced as the
// caller walks down).
void SpansAt(const std::vector<TRect>& rects, std::size_t& index, int y, Spans& spans)
{
    while (index < rects.size() && rects[index].Bottom <= y)
        ++index;
    spans.clear();
    for (std::size_t i = index; i < rects.size() && rects[i].Top <= y; ++i)
        if (rects[i].Bottom > y)
            spans.push_back({rects[i].Left, rects[i].Right});
}

// The tops and bottoms of the bands of a canonical list, ascending and without repeats: bands
// follow one another downwards, so the edges are met in order.
void BandEdges(const std::vector<TRect>& rects, std::vector<int>& edges)
{
    edges.clear();
    for (const TRect& r : rects)
        for (int y : {r.Top, r.Bottom})
            if (edges.empty() || edges.back() < y)
                edges.push_back(y);
}

// The working lists of Combine, kept per thread so that the many small combines of clipping
// allocate only for their results.
struct CombineScratch
{
    std::vector<int> EdgesA, EdgesB, Ys, Xs;
    Spans A, B, Combined;
};
struct CombineScratchTag;

bool BoxesOverlap(const TRect& a, const TRect& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool BoxContains(const TRect& outer, const TRect& inner)
{
    return outer.Left <= inner.Left && outer.Top <= inner.Top && outer.Right >= inner.Right &&
           outer.Bottom >= inner.Bottom;
}

// The answers that need no band walk: an empty operand, operands whose boxes do not meet, and an
// intersection with a single rectangle that holds the other operand whole. Canonical form makes
// each of them the same list the walk would build.
std::optional<Region> TrivialCombine(const Region& a, const Region& b, int mode)
{
    if (mode == RGN_COPY)
        return a;
    if (a.IsEmpty() || b.IsEmpty()) {
        if (mode == RGN_AND)
            return Region();
        if (mode == RGN_DIFF || b.IsEmpty())
            return a;
        return b;  // OR and XOR with an empty a
    }
    const TRect boxA = a.Bounds(), boxB = b.Bounds();
    if (!BoxesOverlap(boxA, boxB)) {
        if (mode == RGN_AND)
            return Region();
        if (mode == RGN_DIFF)
            return a;
        return std::nullopt;  // a union of disjoint operands still interleaves their bands
    }
    if (mode == RGN_AND) {
        if (b.Rects().size() == 1 && BoxContains(boxB, boxA))
            return a;
        if (a.Rects().size() == 1 && BoxContains(boxA, boxB))
            return b;
    }
    return std::nullopt;
}

// The spans of a band cut to, or with a hole at, [left, right): AND keeps what lies inside, DIFF
// what lies outside. Spans stay sorted and apart.
void ClipSpans(const Spans& band, int left, int right, int mode, Spans& result)
{
    result.clear();
    for (const auto& [l, r] : band) {
        if (mode == RGN_AND) {
            const int from = std::max(l, left), to = std::min(r, right);
            if (from < to)
                result.push_back({from, to});
            continue;
        }
        if (l < std::min(r, left))
            result.push_back({l, std::min(r, left)});
        if (std::max(l, right) < r)
            result.push_back({std::max(l, right), r});
    }
}

using RectIterator = std::vector<TRect>::const_iterator;

// The first rectangle of the first band that reaches below row y: bands run down with bottoms
// that never decrease, so what lies at or below y starts there.
RectIterator FirstBandReaching(const std::vector<TRect>& rects, int y)
{
    return std::partition_point(rects.begin(), rects.end(), [y](const TRect& r) { return r.Bottom <= y; });
}

// Reads the spans of the band starting at i and moves i past it.
void ReadBand(RectIterator& i, RectIterator end, Spans& spans)
{
    const int top = i->Top;
    spans.clear();
    for (; i != end && i->Top == top; ++i)
        spans.push_back({i->Left, i->Right});
}

// The rectangles of a canonical region cut to (AND) or by (DIFF) one rectangle, band by band: the
// clip arithmetic of drawing, which narrows or excludes one rectangle at a time. A band the
// rectangle's top or bottom crosses is split there; AppendBand merges what comes out equal, so the
// result is the same canonical list as the general walk gives.
void CombineWithRect(const std::vector<TRect>& rects, const TRect& rect, int mode, std::vector<TRect>& result)
{
    ScratchLease<CombineScratch, CombineScratchTag> scratch;
    Spans& band = scratch->A;
    Spans& cut = scratch->Combined;
    result.reserve(rects.size() + 4);
    // Bands wholly above the rectangle come out as they are: kept whole by DIFF, dropped by AND.
    RectIterator i = FirstBandReaching(rects, rect.Top);
    std::size_t lastBand = 0;
    if (mode == RGN_DIFF && i != rects.begin()) {
        result.assign(rects.begin(), i);
        const int lastTop = result.back().Top;
        lastBand = result.size();
        while (lastBand > 0 && result[lastBand - 1].Top == lastTop)
            --lastBand;
    }
    // The bands the rectangle's rows reach.
    while (i != rects.end() && i->Top < rect.Bottom) {
        const int top = i->Top, bottom = i->Bottom;
        ReadBand(i, rects.end(), band);
        // The rows above the rectangle, beside it, and below it.
        const int insideTop = std::clamp(rect.Top, top, bottom);
        const int insideBottom = std::clamp(rect.Bottom, insideTop, bottom);
        if (mode == RGN_DIFF)
            AppendBand(result, lastBand, top, insideTop, band);
        ClipSpans(band, rect.Left, rect.Right, mode, cut);
        AppendBand(result, lastBand, insideTop, insideBottom, cut);
        if (mode == RGN_DIFF)
            AppendBand(result, lastBand, insideBottom, bottom, band);
    }
    if (mode != RGN_DIFF || i == rects.end())
        return;
    // Below the rectangle DIFF keeps every band too; only the first may merge with the last band
    // cut, the others follow unchanged bands and stay as they are.
    const int top = i->Top, bottom = i->Bottom;
    ReadBand(i, rects.end(), band);
    AppendBand(result, lastBand, top, bottom, band);
    result.insert(result.end(), i, rects.end());
}

}  // namespace

Region::Region(const TRect& rect)
{
    TRect r = rect;
    if (r.Left > r.Right)
        std::swap(r.Left, r.Right);
    if (r.Top > r.Bottom)
        std::swap(r.Top, r.Bottom);
    if (r.Left < r.Right && r.Top < r.Bottom)
        FRects.push_back(r);
}

Region Region::FromRects(const std::vector<TRect>& rects)
{
    std::vector<int> ys;
    ys.reserve(2 * rects.size());
    for (const TRect& r : rects)
        if (r.Left < r.Right && r.Top < r.Bottom) {
            ys.push_back(r.Top);
            ys.push_back(r.Bottom);
        }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    Region result;
    std::size_t lastBand = 0;
    // One list of spans serves every band: a band's list is built, normalised and copied out.
    Spans spans;
    for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
        spans.clear();
        for (const TRect& r : rects)
            if (r.Left < r.Right && r.Top <= ys[i] && r.Bottom > ys[i])
                spans.push_back({r.Left, r.Right});
        Normalise(spans);
        AppendBand(result.FRects, lastBand, ys[i], ys[i + 1], spans);
    }
    return result;
}

Region Region::FromRowSpans(int top, const std::vector<std::vector<std::pair<int, int>>>& rows)
{
    Region result;
    std::size_t lastBand = 0;
    Spans spans;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int y = top + static_cast<int>(i);
        // The rasterisers give sorted spans apart from one another: those need no copy.
        if (IsNormalised(rows[i])) {
            AppendBand(result.FRects, lastBand, y, y + 1, rows[i]);
            continue;
        }
        spans = rows[i];
        Normalise(spans);
        AppendBand(result.FRects, lastBand, y, y + 1, spans);
    }
    return result;
}

void Region::SpanBuilder::Add(int top, int bottom, int left, int right)
{
    if (left >= right || top >= bottom)
        return;
    std::vector<TRect>& rects = FRects;
    if (rects.size() == FLastBand + 1 && rects[FLastBand].Bottom == top && rects[FLastBand].Left == left &&
        rects[FLastBand].Right == right) {
        rects[FLastBand].Bottom = bottom;
        return;
    }
    FLastBand = rects.size();
    rects.push_back({left, top, right, bottom});
}

Region Region::SpanBuilder::Take()
{
    Region result;
    result.FRects = std::move(FRects);
    FRects.clear();
    FLastBand = 0;
    return result;
}

TRect Region::Bounds() const
{
    if (FRects.empty())
        return {};
    TRect box = FRects.front();
    for (const TRect& r : FRects) {
        box.Left = std::min(box.Left, r.Left);
        box.Right = std::max(box.Right, r.Right);
    }
    box.Bottom = FRects.back().Bottom;
    return box;
}

int Region::Complexity() const
{
    if (FRects.empty())
        return NULLREGION;
    return FRects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool Region::Contains(const TPoint& p) const
{
    // Bands are sorted and their bottoms rise, so both searches are binary: the band holding the
    // row, then the last rectangle starting at or before the column.
    auto band = std::upper_bound(FRects.begin(), FRects.end(), p.Y,
                                 [](int y, const TRect& r) { return y < r.Bottom; });
    if (band == FRects.end() || band->Top > p.Y)
        return false;
    const int bandTop = band->Top;
    auto bandEnd = std::partition_point(band, FRects.end(), [bandTop](const TRect& r) { return r.Top == bandTop; });
    auto after = std::upper_bound(band, bandEnd, p.X, [](int x, const TRect& r) { return x < r.Left; });
    return after != band && p.X < std::prev(after)->Right;
}

bool Region::Intersects(const TRect& rect) const
{
    for (RectIterator r = FirstBandReaching(FRects, rect.Top); r != FRects.end() && r->Top < rect.Bottom; ++r)
        if (r->Left < rect.Right && r->Right > rect.Left)
            return true;
    return false;
}

void Region::Offset(int dx, int dy)
{
    // Saturating, so that moving a region by any amount never overflows; rectangles pushed past
    // the edge of the coordinate space flatten there.
    if (FRects.empty() || (dx == 0 && dy == 0))
        return;
    auto moved = [](int value, int by) {
        const long long v = static_cast<long long>(value) + by;
        return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    };
    // A shift that stays inside the coordinate space keeps the bands as they are, so the
    // (costly) rebuild is needed only when something reaches the edge.
    const TRect box = Bounds();
    const bool saturates = moved(box.Left, dx) != static_cast<long long>(box.Left) + dx ||
                           moved(box.Right, dx) != static_cast<long long>(box.Right) + dx ||
                           moved(box.Top, dy) != static_cast<long long>(box.Top) + dy ||
                           moved(box.Bottom, dy) != static_cast<long long>(box.Bottom) + dy;
    for (TRect& r : FRects) {
        r.Left = moved(r.Left, dx);
        r.Right = moved(r.Right, dx);
        r.Top = moved(r.Top, dy);
        r.Bottom = moved(r.Bottom, dy);
    }
    if (saturates)
        *this = FromRects(FRects);  // drops rectangles that flattened, keeps the form canonical
}

namespace
{
// The list a combine in place builds its result in; it takes the region's old list in exchange,
// so each keeps its capacity for the next.
struct InPlaceResultTag;
}  // namespace

void Region::CombineInPlace(const TRect& rect, int mode)
{
    const TRect r{std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom), std::max(rect.Left, rect.Right),
                  std::max(rect.Top, rect.Bottom)};
    if (FRects.empty())
        return;
    const TRect box = Bounds();
    if (IsRectEmpty(r) || !BoxesOverlap(box, r)) {
        if (mode == RGN_AND)
            FRects.clear();
        return;
    }
    if (mode == RGN_AND && BoxContains(r, box))
        return;
    if (mode == RGN_AND && FRects.size() == 1) {
        IntersectRect(FRects.front(), box, r);  // the boxes overlap, so this is never empty
        return;
    }
    ScratchLease<std::vector<TRect>, InPlaceResultTag> result;
    result->clear();
    CombineWithRect(FRects, r, mode, *result);
    FRects.swap(*result);
}

Region Region::Combine(const Region& a, const Region& b, int mode)
{
    if (std::optional<Region> answer = TrivialCombine(a, b, mode))
        return *std::move(answer);
    Region result;
    if (b.FRects.size() == 1 && (mode == RGN_AND || mode == RGN_DIFF)) {
        CombineWithRect(a.FRects, b.FRects.front(), mode, result.FRects);
        return result;
    }
    if (a.FRects.size() == 1 && mode == RGN_AND) {
        CombineWithRect(b.FRects, a.FRects.front(), mode, result.FRects);
        return result;
    }
    ScratchLease<CombineScratch, CombineScratchTag> scratch;
    // Each operand's band edges come out in order, so merging them is enough.
    BandEdges(a.FRects, scratch->EdgesA);
    BandEdges(b.FRects, scratch->EdgesB);
    std::vector<int>& ys = scratch->Ys;
    ys.clear();
    std::merge(scratch->EdgesA.begin(), scratch->EdgesA.end(), scratch->EdgesB.begin(), scratch->EdgesB.end(),
               std::back_inserter(ys));
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    result.FRects.reserve(a.FRects.size() + b.FRects.size());
    std::size_t lastBand = 0, ia = 0, ib = 0;
    for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
        SpansAt(a.FRects, ia, ys[i], scratch->A);
        SpansAt(b.FRects, ib, ys[i], scratch->B);
        CombineSpans(scratch->A, scratch->B, mode, scratch->Xs, scratch->Combined);
        AppendBand(result.FRects, lastBand, ys[i], ys[i + 1], scratch->Combined);
    }
    return result;
}

// ---- Shapes -------------------------------------------------------------------------------------

// A pixel belongs to a shape when its centre does. Rows are computed in closed form from the
// centre line, so ellipses come out symmetric in both axes.
namespace
{

// The span [left, right) of row `row` of an ellipse filling the box {0, 0, width, height};
// false when the row is empty.
bool EllipseRowSpan(double width, double height, long long row, double& left, double& right)
{
    const double a = width / 2.0, b = height / 2.0;
    const double dy = (row + 0.5 - b) / b;
    const double t = 1.0 - dy * dy;
    if (t < 0)
        return false;
    const double half = a * std::sqrt(t);
    left = std::ceil(a - half - 0.5);
    right = std::floor(a + half - 0.5) + 1;
    return left < right;
}

}  // namespace

Region EllipseRegion(const TRect& bounds, const TRect& limit)
{
    const double width = double(bounds.Right) - bounds.Left;
    const double height = double(bounds.Bottom) - bounds.Top;
    if (width <= 0 || height <= 0)
        return {};
    const int top = std::max(bounds.Top, limit.Top);
    const int bottom = std::min(bounds.Bottom, limit.Bottom);
    Region::SpanBuilder result;
    for (int y = top; y < bottom; ++y) {
        double left, right;
        if (!EllipseRowSpan(width, height, static_cast<long long>(y) - bounds.Top, left, right))
            continue;
        left = std::max<double>(left + bounds.Left, limit.Left);
        right = std::min<double>(right + bounds.Left, limit.Right);
        if (left < right)
            result.Add(y, y + 1, static_cast<int>(left), static_cast<int>(right));
    }
    return result.Take();
}

Region RoundRectRegion(const TRect& bounds, int widthEllipse, int heightEllipse, const TRect& limit)
{
    const long long width = static_cast<long long>(bounds.Right) - bounds.Left;
    const long long height = static_cast<long long>(bounds.Bottom) - bounds.Top;
    if (width <= 0 || height <= 0)
        return {};
    const long long ew = std::min<long long>(std::abs(static_cast<long long>(widthEllipse)), width);
    const long long eh = std::min<long long>(std::abs(static_cast<long long>(heightEllipse)), height);
    if (ew < 2 || eh < 2)
        return Region::Combine(Region(bounds), Region(limit), RGN_AND);
    // The four corners are the quarters of an ew x eh ellipse; the middle is straight.
    const long long splitX = ew / 2, splitY = eh / 2;
    const int top = std::max(bounds.Top, limit.Top);
    const int bottom = std::min(bounds.Bottom, limit.Bottom);
    if (top >= bottom)
        return {};
    // Rows [straightTop, straightBottom) of the box span its full width: one band, whatever the
    // height. Only the corner rows are worked out one by one.
    const long long straightTop = std::clamp<long long>(bounds.Top + splitY, top, bottom);
    const long long straightBottom =
        std::clamp<long long>(bounds.Top + height - (eh - splitY), straightTop, bottom);
    const int fullLeft = std::max(bounds.Left, limit.Left);
    const int fullRight = std::min(bounds.Right, limit.Right);
    Region::SpanBuilder result;
    auto cornerRow = [&](int y) {
        const long long row = static_cast<long long>(y) - bounds.Top;
        const long long ey = row < splitY ? row : row - (height - eh);
        double left, right;
        if (!EllipseRowSpan(double(ew), double(eh), ey, left, right))
            return;
        // Left corner keeps the ellipse's left edge, right corner its right edge.
        const double l = std::max<double>(bounds.Left + std::min<double>(left, double(splitX)), limit.Left);
        const double r =
            std::min<double>(bounds.Right - (double(ew) - std::max<double>(right, double(splitX))), limit.Right);
        if (l < r)
            result.Add(y, y + 1, static_cast<int>(l), static_cast<int>(r));
    };
    for (long long y = top; y < straightTop; ++y)
        cornerRow(static_cast<int>(y));
    result.Add(static_cast<int>(straightTop), static_cast<int>(straightBottom), fullLeft, fullRight);
    for (long long y = straightBottom; y < bottom; ++y)
        cornerRow(static_cast<int>(y));
    return result.Take();
}

Region PolygonRegion(const std::vector<std::vector<TPoint>>& polygons, int fillMode, const TRect& limit)
{
    int top = 0;
    std::vector<Spans> rows;
    ForEachPolygonSpan(polygons, fillMode, limit, [&](int y, int left, int right) {
        if (rows.empty())
            top = y;
        rows.resize(static_cast<std::size_t>(y - top) + 1);
        rows.back().push_back({left, right});
    });
    return Region::FromRowSpans(top, rows);
}

Region PolygonRegionF(const std::vector<std::vector<PointF>>& polygons, int fillMode, const TRect& limit)
{
    int top = 0;
    std::vector<Spans> rows;
    ForEachPolygonSpan(polygons, fillMode, limit, [&](int y, int left, int right) {
        if (rows.empty())
            top = y;
        rows.resize(static_cast<std::size_t>(y - top) + 1);
        rows.back().push_back({left, right});
    });
    return Region::FromRowSpans(top, rows);
}

// ---- The region objects and their API ----------------------------------------------------------

int RegionObject::Describe(int /*size*/, void* /*buffer*/) const
{
    // Regions have no GetObject description; GetRegionData describes them.
    return 0;
}

RegionObject* FindRegion(HRGN handle)
{
    return FindGdiObjectOf<RegionObject>(handle);
}

HRGN AddRegion(Region region)
{
    return static_cast<HRGN>(AddGdiObject(std::make_unique<RegionObject>(std::move(region))));
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    return AddRegion(Region({left, top, right, bottom}));
}

HRGN CreateRectRgnIndirect(const TRect* rect)
{
    return rect ? CreateRectRgn(rect->Left, rect->Top, rect->Right, rect->Bottom) : nullptr;
}

namespace
{

TRect Normalised(int left, int top, int right, int bottom)
{
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

}  // namespace

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse, int heightEllipse)
{
    return AddRegion(RoundRectRegion(Normalised(left, top, right, bottom), widthEllipse, heightEllipse));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return AddRegion(EllipseRegion(Normalised(left, top, right, bottom)));
}

HRGN CreateEllipticRgnIndirect(const TRect* rect)
{
    return rect ? CreateEllipticRgn(rect->Left, rect->Top, rect->Right, rect->Bottom) : nullptr;
}

HRGN CreatePolygonRgn(const TPoint* points, int count, int fillMode)
{
    return CreatePolyPolygonRgn(points, &count, 1, fillMode);
}

HRGN CreatePolyPolygonRgn(const TPoint* points, const int* counts, int polygonCount, int fillMode)
{
    if (!points || !counts || polygonCount <= 0 || (fillMode != ALTERNATE && fillMode != WINDING))
        return nullptr;
    std::vector<std::vector<TPoint>> polygons;
    const TPoint* p = points;
    for (int i = 0; i < polygonCount; ++i) {
        if (counts[i] < 0)
            return nullptr;
        polygons.emplace_back(p, p + counts[i]);
        p += counts[i];
    }
    return AddRegion(PolygonRegion(polygons, fillMode));
}

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode)
{
    RegionObject* d = FindRegion(destination);
    RegionObject* a = FindRegion(source1);
    RegionObject* b = mode == RGN_COPY ? a : FindRegion(source2);
    if (!d || !a || !b || mode < RGN_AND || mode > RGN_COPY)
        return ERROR_REGION;
    d->Value = Region::Combine(a->Value, b->Value, mode);
    return d->Value.Complexity();
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    RegionObject* r = FindRegion(region);
    if (!r)
        return ERROR_REGION;
    r->Value.Offset(dx, dy);
    return r->Value.Complexity();
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    RegionObject* r = FindRegion(region);
    return r && r->Value.Contains({x, y}) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const TRect* rect)
{
    RegionObject* r = FindRegion(region);
    if (!r || !rect)
        return FALSE;
    return r->Value.Intersects(Normalised(rect->Left, rect->Top, rect->Right, rect->Bottom)) ? TRUE : FALSE;
}

int GetRgnBox(HRGN region, TRect* rect)
{
    RegionObject* r = FindRegion(region);
    if (!r || !rect)
        return ERROR_REGION;
    *rect = r->Value.Bounds();
    return r->Value.Complexity();
}

BOOL EqualRgn(HRGN region1, HRGN region2)
{
    RegionObject* a = FindRegion(region1);
    RegionObject* b = FindRegion(region2);
    return a && b && a->Value == b->Value ? TRUE : FALSE;
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    RegionObject* r = FindRegion(region);
    if (!r)
        return FALSE;
    r->Value = Region({left, top, right, bottom});
    return TRUE;
}

DWORD GetRegionData(HRGN region, DWORD size, void* data)
{
    RegionObject* r = FindRegion(region);
    if (!r)
        return 0;
    const std::vector<TRect>& rects = r->Value.Rects();
    const DWORD needed = static_cast<DWORD>(32 + 16 * rects.size());
    if (!data)
        return needed;
    if (size < needed)
        return 0;
    auto* out = static_cast<unsigned char*>(data);
    auto put = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            *out++ = static_cast<unsigned char>(v >> (8 * i));
    };
    const TRect box = r->Value.Bounds();
    put(32);
    put(RDH_RECTANGLES);
    put(static_cast<std::uint32_t>(rects.size()));
    put(static_cast<std::uint32_t>(16 * rects.size()));
    for (int v : {box.Left, box.Top, box.Right, box.Bottom})
        put(static_cast<std::uint32_t>(v));
    for (const TRect& rect : rects)
        for (int v : {rect.Left, rect.Top, rect.Right, rect.Bottom})
            put(static_cast<std::uint32_t>(v));
    return needed;
}
