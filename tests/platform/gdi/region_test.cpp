#include "platform/gdi/region.h"
#include "tests/platform/gdi/pixel_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{

// The region's pixels inside box as rows of '#' and '.'.
std::string Picture(const Region& region, const TRect& box)
{
    std::string result;
    for (int y = box.Top; y < box.Bottom; ++y) {
        for (int x = box.Left; x < box.Right; ++x)
            result += region.Contains({x, y}) ? '#' : '.';
        result += '\n';
    }
    return result;
}

// Brute-force truth for the combine operations, pixel by pixel.
bool Expected(int mode, bool a, bool b)
{
    switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    }
    return a;
}

}  // namespace

TEST(Region, CombineMatchesPixelTruthForEveryMode)
{
    const Region a = Region::FromRects({{0, 0, 6, 4}, {2, 4, 9, 7}});
    const Region b = Region::FromRects({{3, 2, 8, 5}, {0, 6, 2, 9}});
    for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY}) {
        const Region c = Region::Combine(a, b, mode);
        for (int y = -1; y < 10; ++y)
            for (int x = -1; x < 10; ++x)
                ASSERT_EQ(c.Contains({x, y}), Expected(mode, a.Contains({x, y}), b.Contains({x, y})))
                    << "mode " << mode << " at " << x << "," << y;
    }
}

namespace
{

// The canonical region of the pixels in box where the mode holds, built row by row.
Region PixelTruth(const Region& a, const Region& b, int mode, const TRect& box)
{
    std::vector<std::vector<std::pair<int, int>>> rows;
    for (int y = box.Top; y < box.Bottom; ++y) {
        rows.emplace_back();
        for (int x = box.Left; x < box.Right; ++x)
            if (Expected(mode, a.Contains({x, y}), b.Contains({x, y})))
                rows.back().push_back({x, x + 1});
    }
    return Region::FromRowSpans(box.Top, rows);
}

}  // namespace

TEST(Region, CombineShortcutsGiveTheSameCanonicalRegion)
{
    // Pairs that an empty operand, boxes that do not meet, or one rectangle holding the other
    // operand can answer without walking the bands; each must equal the pixel truth exactly.
    const Region shape = Region::FromRects({{2, 2, 6, 4}, {3, 4, 8, 7}});
    const Region farAway = Region::FromRects({{10, 0, 12, 3}, {9, 8, 11, 10}});
    const Region beside = Region::FromRects({{8, 1, 10, 5}});  // touches shape's box, no overlap
    const Region cover({1, 1, 9, 8});
    const Region tight({3, 4, 5, 6});
    const Region pairs[][2] = {{shape, Region()}, {Region(), shape},  {shape, farAway}, {farAway, shape},
                               {shape, beside},   {shape, cover},     {cover, shape},   {shape, tight},
                               {tight, shape},    {Region(), Region()}};
    const TRect box{0, 0, 13, 11};
    for (const auto& [a, b] : pairs)
        for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF})
            EXPECT_EQ(Region::Combine(a, b, mode), PixelTruth(a, b, mode, box))
                << "mode " << mode << "\n" << Picture(a, box) << "with\n" << Picture(b, box);
}

TEST(Region, CombineWithOneRectangleGivesTheSameCanonicalRegion)
{
    // Clipping narrows and excludes one rectangle at a time, which takes a band-by-band path of
    // its own: rectangles crossing a band's top or bottom, inside one band, spanning several, at
    // the edges, covering everything, cutting a band into pieces that equal their neighbours
    // above or below (the third shape), and (on the second, whose bands leave rows empty) lying
    // in the gap or above and below all.
    const Region shapes[] = {Region::FromRects({{2, 1, 9, 3}, {1, 3, 6, 5}, {7, 3, 11, 5}, {2, 5, 9, 8}}),
                             Region::FromRects({{2, 0, 9, 2}, {1, 2, 6, 3}, {3, 5, 8, 7}, {1, 7, 6, 8}, {2, 9, 9, 10}}),
                             Region::FromRects({{0, 0, 5, 2}, {0, 2, 10, 4}, {0, 4, 5, 6}})};
    const TRect rects[] = {{0, 0, 12, 10}, {3, 2, 5, 4},  {3, 0, 5, 10}, {0, 4, 12, 6}, {5, 1, 7, 8},
                           {1, 3, 11, 5},  {9, 1, 12, 3}, {2, 7, 9, 8},  {6, 2, 7, 7},  {0, 0, 1, 1},
                           {2, 1, 9, 3},   {4, 6, 5, 7},  {0, 3, 12, 5}, {4, 8, 7, 9},  {0, 10, 12, 11},
                           {5, 2, 10, 4},  {5, 2, 12, 3}};
    const TRect box{0, 0, 13, 11};
    for (const Region& shape : shapes)
        for (const TRect& r : rects) {
            const Region rect(r);
            for (int mode : {RGN_AND, RGN_DIFF})
                EXPECT_EQ(Region::Combine(shape, rect, mode), PixelTruth(shape, rect, mode, box))
                    << "mode " << mode << " with " << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom
                    << "\n" << Picture(shape, box);
            EXPECT_EQ(Region::Combine(rect, shape, RGN_AND), PixelTruth(rect, shape, RGN_AND, box));
        }
    // Excluded one after another, as a painter takes its tabs out of the clip.
    Region clip(box), truth(box);
    for (const TRect& r : rects) {
        if (r.Right - r.Left > 8 && r.Bottom - r.Top > 8)
            continue;
        clip = Region::Combine(clip, Region(r), RGN_DIFF);
        truth = PixelTruth(truth, Region(r), RGN_DIFF, box);
        ASSERT_EQ(clip, truth) << Picture(clip, box) << "should be\n" << Picture(truth, box);
    }
}

TEST(Region, CombineInPlaceGivesWhatCombineGives)
{
    // Regions of nothing, one rectangle and several, narrowed and cut by rectangles inside,
    // across, around, beside and far from them, empty or turned round; then one region narrowed
    // and cut in turn, as a clip is while a control paints, against the same steps by Combine.
    const Region regions[] = {Region(), Region({2, 2, 8, 6}),
                              Region::FromRects({{2, 1, 9, 3}, {1, 3, 6, 5}, {7, 3, 11, 5}, {2, 5, 9, 8}})};
    const TRect rects[] = {{3, 3, 5, 5}, {0, 0, 12, 10}, {5, 0, 12, 4}, {1, 4, 10, 5}, {8, 2, 10, 9},
                           {20, 20, 25, 25}, {9, 6, 12, 9}, {4, 4, 4, 8}, {7, 7, 3, 3}, {2, 1, 9, 3}};
    for (const Region& region : regions)
        for (const TRect& r : rects)
            for (int mode : {RGN_AND, RGN_DIFF}) {
                Region inPlace = region;
                inPlace.CombineInPlace(r, mode);
                EXPECT_EQ(inPlace, Region::Combine(region, Region(r), mode))
                    << "mode " << mode << " with " << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom
                    << "\n" << Picture(region, {0, 0, 13, 11});
            }
    const std::pair<int, TRect> steps[] = {{RGN_DIFF, {3, 3, 5, 5}}, {RGN_AND, {1, 1, 11, 9}},
                                           {RGN_DIFF, {5, 0, 12, 4}}, {RGN_DIFF, {0, 6, 4, 10}},
                                           {RGN_AND, {2, 2, 10, 8}},  {RGN_DIFF, {4, 4, 4, 8}},
                                           {RGN_AND, {9, 8, 3, 3}},   {RGN_DIFF, {2, 5, 9, 6}},
                                           {RGN_AND, {3, 3, 4, 4}},   {RGN_AND, {3, 3, 3, 3}}};
    Region inPlace({0, 0, 12, 10}), combined({0, 0, 12, 10});
    for (const auto& [mode, r] : steps) {
        inPlace.CombineInPlace(r, mode);
        combined = Region::Combine(combined, Region(r), mode);
        ASSERT_EQ(inPlace, combined) << Picture(combined, {0, 0, 13, 11});
    }
    EXPECT_TRUE(inPlace.IsEmpty());
}

TEST(Region, OffsetKeepsTheCanonicalForm)
{
    const std::vector<TRect> rects{{0, 0, 4, 2}, {0, 2, 2, 4}, {5, 1, 7, 6}};
    Region moved = Region::FromRects(rects);
    moved.Offset(-30, 17);
    std::vector<TRect> shifted = rects;
    for (TRect& r : shifted)
        r = {r.Left - 30, r.Top + 17, r.Right - 30, r.Bottom + 17};
    EXPECT_EQ(moved, Region::FromRects(shifted));
}

TEST(Region, CanonicalFormMakesEqualAreasEqual)
{
    // The same L shape built from different rectangles.
    const Region one = Region::FromRects({{0, 0, 4, 2}, {0, 2, 2, 4}});
    const Region two = Region::FromRects({{0, 0, 2, 4}, {2, 0, 4, 2}});
    const Region three = Region::Combine(Region({0, 0, 4, 4}), Region({2, 2, 4, 4}), RGN_DIFF);
    EXPECT_EQ(one, two);
    EXPECT_EQ(one, three);
    EXPECT_EQ(one.Rects().size(), 2u);
    // Stacked rectangles of equal width merge into one band.
    EXPECT_EQ(Region::FromRects({{1, 0, 3, 2}, {1, 2, 3, 5}}).Rects().size(), 1u);
}

TEST(Region, ComplexityAndBounds)
{
    EXPECT_EQ(Region().Complexity(), NULLREGION);
    EXPECT_EQ(Region({5, 5, 5, 9}).Complexity(), NULLREGION);
    EXPECT_EQ(Region({1, 2, 3, 4}).Complexity(), SIMPLEREGION);
    const Region l = Region::FromRects({{0, 0, 4, 2}, {0, 2, 2, 4}});
    EXPECT_EQ(l.Complexity(), COMPLEXREGION);
    EXPECT_EQ(l.Bounds(), (TRect{0, 0, 4, 4}));
    // Unnormalised rectangles are turned round.
    EXPECT_EQ(Region({3, 4, 1, 2}).Bounds(), (TRect{1, 2, 3, 4}));
}

TEST(Region, PolygonFillModes)
{
    // A five-pointed star drawn in one stroke: ALTERNATE leaves the middle out, WINDING fills it.
    const std::vector<std::vector<TPoint>> star{{{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}}};
    const Region alternate = PolygonRegion(star, ALTERNATE);
    const Region winding = PolygonRegion(star, WINDING);
    EXPECT_FALSE(alternate.Contains({10, 11}));
    EXPECT_TRUE(winding.Contains({10, 11}));
    EXPECT_TRUE(alternate.Contains({10, 4}));  // a point of the star
    EXPECT_EQ(Region::Combine(alternate, winding, RGN_DIFF), Region());
}

TEST(Region, PolygonCoversPixelsWhoseCentresAreInside)
{
    const Region square = PolygonRegion({{{1, 1}, {4, 1}, {4, 3}, {1, 3}}}, ALTERNATE);
    EXPECT_EQ(square, Region({1, 1, 4, 3}));
    const Region triangle = PolygonRegion({{{0, 0}, {4, 0}, {0, 4}}}, ALTERNATE);
    // The hypotenuse passes through the centres of the diagonal pixels, which stay out.
    EXPECT_EQ(Picture(triangle, {0, 0, 4, 4}), Rows({"###.",
                                                      "##..",
                                                      "#...",
                                                      "...."}));
}

TEST(Region, EvenOddOverRingsEqualsXorOfAlternatePolygons)
{
    // An area with a hole and an island inside the hole, as the map draws lakes with islands.
    const std::vector<TPoint> outer{{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    const std::vector<TPoint> hole{{4, 4}, {16, 4}, {16, 16}, {4, 16}};
    const std::vector<TPoint> island{{8, 8}, {12, 8}, {12, 12}, {8, 12}};
    const Region evenOdd = PolygonRegion({outer, hole, island}, ALTERNATE);
    Region xored;
    for (const auto& ring : {outer, hole, island})
        xored = Region::Combine(xored, PolygonRegion({ring}, ALTERNATE), RGN_XOR);
    EXPECT_EQ(evenOdd, xored);
    EXPECT_TRUE(evenOdd.Contains({2, 2}));
    EXPECT_FALSE(evenOdd.Contains({5, 5}));
    EXPECT_TRUE(evenOdd.Contains({10, 10}));
}

TEST(Region, EllipseIsSymmetricAndInsideItsBox)
{
    for (const TRect box : {TRect{0, 0, 7, 5}, TRect{0, 0, 8, 8}, TRect{2, 3, 13, 6}, TRect{0, 0, 1, 1}}) {
        const Region e = EllipseRegion(box);
        EXPECT_FALSE(e.IsEmpty());
        TRect bounds = e.Bounds();
        EXPECT_TRUE(bounds.Left >= box.Left && bounds.Top >= box.Top && bounds.Right <= box.Right &&
                    bounds.Bottom <= box.Bottom);
        for (int y = box.Top; y < box.Bottom; ++y)
            for (int x = box.Left; x < box.Right; ++x) {
                const int mx = box.Left + box.Right - 1 - x;
                const int my = box.Top + box.Bottom - 1 - y;
                ASSERT_EQ(e.Contains({x, y}), e.Contains({mx, y})) << x << "," << y;
                ASSERT_EQ(e.Contains({x, y}), e.Contains({x, my})) << x << "," << y;
            }
    }
    EXPECT_EQ(Picture(EllipseRegion({0, 0, 6, 6}), {0, 0, 6, 6}), Rows({".####.",
                                                                      "######",
                                                                      "######",
                                                                      "######",
                                                                      "######",
                                                                      ".####."}));
}

TEST(Region, RoundRectCutsOnlyTheCorners)
{
    const Region r = RoundRectRegion({0, 0, 8, 6}, 4, 4);
    EXPECT_EQ(Picture(r, {0, 0, 8, 6}), Rows({".######.",
                                              "########",
                                              "########",
                                              "########",
                                              "########",
                                              ".######."}));
    // Corner ellipses smaller than two pixels leave a plain rectangle.
    EXPECT_EQ(RoundRectRegion({0, 0, 5, 5}, 1, 1), Region({0, 0, 5, 5}));
}

TEST(Region, RoundRectIsACrossWithFourEllipseQuartersAtItsCorners)
{
    // The straight middle of a round rectangle is one band however tall it is, and its corner rows
    // are those of the corner ellipse: the whole must equal the cross of the straight parts joined
    // with each corner ellipse cut to its quarter, also where a limit cuts through corners or middle.
    struct Case
    {
        TRect box;
        int ew, eh;
        TRect limit;
    };
    const Case cases[] = {
        {{0, 0, 1107, 751}, 9, 9, kRegionLimit},  // a main window's outline
        {{3, -4, 40, 90}, 9, 9, kRegionLimit},
        {{0, 0, 20, 12}, 5, 7, kRegionLimit},     // odd corners
        {{0, 0, 6, 6}, 6, 6, kRegionLimit},       // corners meeting: an ellipse
        {{0, 0, 30, 8}, 4, 8, kRegionLimit},      // no straight rows
        {{0, 0, 40, 40}, 9, 9, {0, 2, 40, 30}},   // limit through the top corner rows
        {{0, 0, 40, 40}, 9, 9, {5, 10, 35, 38}},  // through the middle and the bottom corners
        {{0, 0, 40, 40}, 9, 9, {0, 50, 40, 60}},  // past the box
        {{-7, -7, 25, 25}, 11, 3, {-2, -9, 19, 1}},
    };
    for (const Case& c : cases) {
        const int l = c.box.Left, t = c.box.Top, r = c.box.Right, b = c.box.Bottom;
        const int sx = c.ew / 2, sy = c.eh / 2;
        auto quarter = [](const TRect& ellipse, const TRect& part) {
            return Region::Combine(EllipseRegion(ellipse), Region(part), RGN_AND);
        };
        const Region pieces[] = {
            Region({l + sx, t, r - (c.ew - sx), b}),
            Region({l, t + sy, r, b - (c.eh - sy)}),
            quarter({l, t, l + c.ew, t + c.eh}, {l, t, l + sx, t + sy}),
            quarter({r - c.ew, t, r, t + c.eh}, {r - c.ew + sx, t, r, t + sy}),
            quarter({l, b - c.eh, l + c.ew, b}, {l, b - c.eh + sy, l + sx, b}),
            quarter({r - c.ew, b - c.eh, r, b}, {r - c.ew + sx, b - c.eh + sy, r, b}),
        };
        Region expected;
        for (const Region& piece : pieces)
            expected = Region::Combine(expected, piece, RGN_OR);
        expected = Region::Combine(expected, Region(c.limit), RGN_AND);
        EXPECT_EQ(RoundRectRegion(c.box, c.ew, c.eh, c.limit), expected)
            << c.box.Left << "," << c.box.Top << "," << c.box.Right << "," << c.box.Bottom << " ellipse " << c.ew
            << "x" << c.eh;
    }
}

TEST(Region, HugeShapesAreCutToTheLimit)
{
    const TRect limit{0, 0, 10, 10};
    const Region polygon =
        PolygonRegion({{{-2000000000, -2000000000}, {2000000000, -2000000000}, {0, 2000000000}}}, WINDING, limit);
    EXPECT_EQ(polygon.Bounds(), limit);
    EXPECT_EQ(EllipseRegion({-1000000000, -1000000000, 1000000000, 1000000000}, limit), Region(limit));
    EXPECT_EQ(RoundRectRegion({-1000000000, -1000000000, 1000000000, 1000000000}, 1000000, 1000000, limit),
              Region(limit));
}

TEST(RegionApi, HandlesAndQueries)
{
    const HRGN a = CreateRectRgn(0, 0, 10, 10);
    const HRGN b = CreateRectRgn(5, 5, 15, 15);
    const HRGN d = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(d, a, b, RGN_AND), SIMPLEREGION);
    TRect box;
    EXPECT_EQ(GetRgnBox(d, &box), SIMPLEREGION);
    EXPECT_EQ(box, (TRect{5, 5, 10, 10}));
    EXPECT_EQ(CombineRgn(d, a, b, RGN_OR), COMPLEXREGION);
    EXPECT_EQ(CombineRgn(d, a, a, RGN_DIFF), NULLREGION);
    EXPECT_EQ(CombineRgn(d, b, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(d, b));
    EXPECT_EQ(OffsetRgn(d, -5, -5), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(d, a));
    EXPECT_TRUE(PtInRegion(a, 9, 9));
    EXPECT_FALSE(PtInRegion(a, 10, 9));  // right edge is exclusive
    const TRect touching{10, 0, 12, 5};
    const TRect crossing{9, 0, 12, 5};
    EXPECT_FALSE(RectInRegion(a, &touching));
    EXPECT_TRUE(RectInRegion(a, &crossing));

    // Errors: a stale or wrong handle, a bad mode.
    EXPECT_EQ(CombineRgn(d, a, b, 9), ERROR_REGION);
    ASSERT_TRUE(DeleteObject(b));
    EXPECT_EQ(CombineRgn(d, a, b, RGN_OR), ERROR_REGION);
    EXPECT_EQ(GetRgnBox(b, &box), ERROR_REGION);
    EXPECT_FALSE(PtInRegion(b, 6, 6));
    EXPECT_EQ(CreatePolygonRgn(nullptr, 3, ALTERNATE), nullptr);
    const TPoint tri[] = {{0, 0}, {4, 0}, {0, 4}};
    EXPECT_EQ(CreatePolygonRgn(tri, 3, 7), nullptr);
    DeleteObject(a);
    DeleteObject(d);
}

TEST(RegionApi, RegionDataListsTheBandedRectangles)
{
    const HRGN region = CreateRectRgn(0, 0, 4, 2);
    const HRGN other = CreateRectRgn(0, 2, 2, 4);
    CombineRgn(region, region, other, RGN_OR);
    const DWORD needed = GetRegionData(region, 0, nullptr);
    ASSERT_EQ(needed, 32u + 2 * 16u);
    std::vector<unsigned char> data(needed);
    EXPECT_EQ(GetRegionData(region, needed - 1, data.data()), 0u);
    ASSERT_EQ(GetRegionData(region, needed, data.data()), needed);
    auto field = [&](int offset) {
        std::int32_t v;
        std::memcpy(&v, data.data() + offset, 4);
        return v;
    };
    EXPECT_EQ(field(0), 32);                 // header size
    EXPECT_EQ(field(4), 1);                  // RDH_RECTANGLES
    EXPECT_EQ(field(8), 2);                  // rectangle count
    EXPECT_EQ(field(28), 4);                 // bounds bottom
    EXPECT_EQ(field(32 + 16 + 0), 0);        // second rectangle: 0, 2, 2, 4
    EXPECT_EQ(field(32 + 16 + 4), 2);
    EXPECT_EQ(field(32 + 16 + 8), 2);
    EXPECT_EQ(field(32 + 16 + 12), 4);
    DeleteObject(region);
    DeleteObject(other);
}

TEST(RegionApi, ExtremeCoordinatesNeverOverflow)
{
    const int big = 2147483647;
    const HRGN all = CreateRectRgn(-big - 1, -big - 1, big, big);
    EXPECT_EQ(OffsetRgn(all, big, big), SIMPLEREGION);
    TRect box;
    GetRgnBox(all, &box);
    EXPECT_EQ(box.Right, big);
    EXPECT_EQ(OffsetRgn(all, big, 0), SIMPLEREGION);  // one column left before the edge
    EXPECT_EQ(OffsetRgn(all, big, 0), NULLREGION);    // pushed wholly past it
    const HRGN ellipse = CreateEllipticRgn(-big - 1, -big - 1, big, big);
    EXPECT_TRUE(PtInRegion(ellipse, 0, 0));
    const HRGN round = CreateRoundRectRgn(-big - 1, -big - 1, big, big, big, big);
    EXPECT_TRUE(PtInRegion(round, 0, 0));
    const TPoint points[] = {{-big - 1, -big - 1}, {big, -big - 1}, {0, big}};
    const HRGN triangle = CreatePolygonRgn(points, 3, WINDING);
    EXPECT_TRUE(PtInRegion(triangle, 0, 0));
    for (HRGN r : {all, ellipse, round, triangle})
        DeleteObject(r);
}
