/*
 * Checks the geometry of a scroll bar without a window: metrics and a range go in, and rectangles
 * for arrows, thumb and page areas come out. The tests follow the calculation both ways, from a
 * position to the thumb and from a moved thumb back to a position. Most use a 200-pixel vertical
 * bar, whose 17-pixel arrows leave a track of 166 pixels from 17 to 183.
 */
#include "controls/foundation/scroll_bar_layout.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

// A 17 x 200 vertical bar with 17-pixel arrows and the 8-pixel minimum thumb.
ScrollBarMetrics VerticalBar(Integer length = 200)
{
    ScrollBarMetrics metrics;
    metrics.Kind = sbVertical;
    metrics.ClientSize = {17, length};
    metrics.ArrowLength = 17;
    metrics.PlainThumb = 17;
    return metrics;
}

ScrollBarLayout Layout(const ScrollBarMetrics& metrics, const ScrollBarRange& range)
{
    ScrollBarLayout layout;
    layout.CalcArrowRects(metrics, range);
    return layout;
}

}  // namespace

// The range 0..100 holds 101 values, so a page of 10 gives a thumb of MulDiv(166, 10, 101) = 16
// pixels and leaves 150 pixels of travel. The last position is 100 - 10 + 1 = 91, which is why 91
// and 100 show the same thumb.
TEST(ScrollBarLayout, ThumbOfAPagedRangeOnA200PixelBar)
{
    struct Case
    {
        Integer Position;
        TRect Thumb;
    };
    const Case cases[] = {
        {0, Rect(0, 17, 17, 33)},
        {45, Rect(0, 91, 17, 107)},   // 17 + MulDiv(150, 45, 91)
        {91, Rect(0, 167, 17, 183)},  // ends at the second arrow
        {100, Rect(0, 167, 17, 183)},
    };
    for (const Case& c : cases) {
        const ScrollBarLayout layout = Layout(VerticalBar(), {0, 100, 10, c.Position});
        EXPECT_EQ(layout.Rect(sbpLineUp), Rect(0, 0, 17, 17));
        EXPECT_EQ(layout.Rect(sbpLineDown), Rect(0, 183, 17, 200));
        EXPECT_EQ(layout.Rect(sbpThumbnail), c.Thumb) << "position " << c.Position;
        // The page areas fill the track on both sides of the thumb without gap or overlap; at
        // position 0 the upper one is empty.
        EXPECT_EQ(layout.Rect(sbpPageUp), Rect(0, 17, 17, c.Thumb.Top));
        EXPECT_EQ(layout.Rect(sbpPageDown), Rect(0, c.Thumb.Bottom, 17, 183));
    }
}

TEST(ScrollBarLayout, EdgeRangesKeepEveryDivisionDefined)
{
    struct Case
    {
        const char* Name;
        ScrollBarRange Range;
        Integer Length;
        bool HasThumb;
        TRect Thumb;
    };
    // A page of 1 in 10001 values would round to 0 pixels, so the thumb is raised to 8: 158 pixels
    // of travel put position 5000 at 17 + 79 = 96. A page of 10 in the ten values 0..9 leaves
    // neither travel nor steps, so both divisors would be zero. A 40-pixel bar has 40 - 34 = 6
    // pixels of track, less than the minimum thumb.
    const Case cases[] = {
        {"tiny page raised to the minimum", {0, 10000, 1, 5000}, 200, true, Rect(0, 96, 17, 104)},
        {"negative minimum", {-50, 50, 10, 0}, 200, true, Rect(0, 99, 17, 115)},  // MulDiv(150, 50, 91)
        {"page as large as the range fills the track", {0, 9, 10, 5}, 200, true, Rect(0, 17, 17, 183)},
        {"one-value range has no thumb", {3, 3, 1, 3}, 200, false, {}},
        {"track below the minimum thumb", {0, 100, 10, 0}, 40, false, {}},
        {"no page: plain thumb", {0, 100, 0, 50}, 200, true, Rect(0, 92, 17, 109)},  // MulDiv(149, 50, 100)
        {"no page, one value", {7, 7, 0, 7}, 200, true, Rect(0, 17, 17, 34)},
    };
    for (const Case& c : cases) {
        const ScrollBarLayout layout = Layout(VerticalBar(c.Length), c.Range);
        EXPECT_EQ(layout.HasThumb(), c.HasThumb) << c.Name;
        EXPECT_EQ(layout.Rect(sbpThumbnail), c.Thumb) << c.Name;
        if (c.HasThumb) {
            EXPECT_GE(layout.PositionFromThumb(c.Range), c.Range.Min) << c.Name;
        }
    }
}

TEST(ScrollBarLayout, PositionFollowsTheDraggedThumbWithinItsTrack)
{
    const ScrollBarRange range{0, 100, 10, 0};
    ScrollBarLayout layout = Layout(VerticalBar(), range);
    // MoveThumb takes the starting corner and a distance along the bar, so each call below is
    // measured from the same origin and does not add to the previous one.
    const TPoint origin = layout.Rect(sbpThumbnail).TopLeft();
    layout.MoveThumb(origin, 75);
    EXPECT_EQ(layout.PositionFromThumb(range), 46);  // MulDiv(91, 75, 150)
    // The distance is cut off where the thumb meets the arrow, so the position stops at 91, the
    // last one a page of 10 allows, and not at 100.
    layout.MoveThumb(origin, 1000);
    EXPECT_EQ(layout.Rect(sbpThumbnail).Bottom, 183);
    EXPECT_EQ(layout.PositionFromThumb(range), 91);
    layout.MoveThumb(origin, -1000);
    EXPECT_EQ(layout.Rect(sbpThumbnail).Top, 17);
    EXPECT_EQ(layout.PositionFromThumb(range), 0);
}

TEST(ScrollBarLayout, PartsAtPointsAndArrowsOfAShortBar)
{
    ScrollBarMetrics metrics = VerticalBar();
    metrics.Kind = sbHorizontal;
    metrics.ClientSize = {24, 17};
    const ScrollBarLayout shortBar = Layout(metrics, {0, 100, 10, 0});
    EXPECT_EQ(shortBar.Rect(sbpLineUp), Rect(0, 0, 12, 17)) << "arrows take at most half the bar";
    EXPECT_EQ(shortBar.Rect(sbpLineDown), Rect(12, 0, 24, 17));
    EXPECT_FALSE(shortBar.HasThumb());

    // At position 45 the thumb covers 91 to 107, so y = 95 hits it while 50 and 150 fall in the
    // page areas. The point with x = 20 lies outside the 17-pixel width.
    const ScrollBarLayout bar = Layout(VerticalBar(), {0, 100, 10, 45});
    struct Case
    {
        TPoint Point;
        TcxScrollBarPart Part;
    };
    const Case cases[] = {
        {{5, 5}, sbpLineUp},    {{5, 190}, sbpLineDown}, {{5, 95}, sbpThumbnail},
        {{5, 50}, sbpPageUp},   {{5, 150}, sbpPageDown}, {{20, 50}, sbpNone},
        {{5, -1}, sbpNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bar.PartAt(c.Point), c.Part) << c.Point.X << "," << c.Point.Y;

    metrics = VerticalBar();
    metrics.Enabled = false;
    EXPECT_FALSE(Layout(metrics, {0, 100, 10, 45}).HasThumb()) << "a disabled bar has no thumb";
}

TEST(ScrollBarLayout, RangesOverTheWholeIntegerSpanKeepTheThumbOnTheTrack)
{
    constexpr Integer kMax = std::numeric_limits<Integer>::max();
    constexpr Integer kMin = std::numeric_limits<Integer>::min();
    struct Case
    {
        const char* Name;
        ScrollBarRange Range;
        Integer ThumbTop;
    };
    // MinInt..MaxInt holds 2^32 values, more than an Integer can count, so the sizes have to be
    // worked out in a wider type. With a page of MaxInt, about half the range, the thumb is 83
    // pixels and its last top is 183 - 83 = 100.
    const Case cases[] = {
        {"0..MaxInt at the end, no page", {0, kMax, 0, kMax}, 166},
        {"0..MaxInt at the end, paged", {0, kMax, 1000, kMax}, 175},
        {"MinInt..MaxInt in the middle", {kMin, kMax, 0, 0}, 92},
        {"MinInt..MaxInt at the end, a page of MaxInt", {kMin, kMax, kMax, kMax}, 100},
        {"MinInt..MaxInt at the start", {kMin, kMax, 1, kMin}, 17},
    };
    for (const Case& c : cases) {
        ScrollBarLayout layout = Layout(VerticalBar(), c.Range);
        const TRect thumb = layout.Rect(sbpThumbnail);
        EXPECT_EQ(thumb.Top, c.ThumbTop) << c.Name;
        EXPECT_GE(thumb.Top, 17) << c.Name;
        EXPECT_LE(thumb.Bottom, 183) << c.Name;
        const Integer position = layout.PositionFromThumb(c.Range);
        EXPECT_GE(position, c.Range.Min) << c.Name;
        EXPECT_LE(position, c.Range.Max) << c.Name;
        // The distance exceeds the track, so the thumb stops at its end and must give back the
        // last position exactly, without rounding loss.
        layout.MoveThumb(thumb.TopLeft(), 1000);
        const Int64 last = c.Range.PageSize > 0 ? Int64(c.Range.Max) - c.Range.PageSize + 1 : c.Range.Max;
        EXPECT_EQ(layout.PositionFromThumb(c.Range), last) << c.Name << ": the thumb at the end";
    }
}
