/*
 * Pins down the integer rules of the rectangle helpers: right and bottom edges lie outside the
 * rectangle, halves are cut toward zero, and a rectangle without width or height is empty. The
 * helpers return new values, apart from the intersection, which fills its first argument; the
 * rectangle property at the end is the one object with state, and it reports changes through a
 * callback.
 */
#include "controls/foundation/geometry.h"

#include <gtest/gtest.h>

TEST(Geometry, CentringTruncatesTowardZero)
{
    struct Case
    {
        TRect Within;
        int Width, Height;
        TRect Expected;
    };
    // Left is (left + right - width) / 2, so the first case gives (0 + 10 - 5) / 2 = 2. A size
    // larger than the rectangle sticks out on both sides: (0 + 4 - 6) / 2 = -1.
    const Case cases[] = {
        {{0, 0, 10, 10}, 5, 5, {2, 2, 7, 7}},
        {{-11, -11, -1, -1}, 5, 5, {-8, -8, -3, -3}},  // -17 / 2 is -8, not -9
        {{0, 0, 4, 4}, 6, 6, {-1, -1, 5, 5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CenterRectIn(c.Within, c.Width, c.Height), c.Expected);
    EXPECT_EQ(CenterSizeIn({0, 0, 10, 10}, {5, 5}), (TRect{2, 2, 7, 7}));
}

TEST(Geometry, IntersectionOfTouchingRectanglesIsEmpty)
{
    struct Case
    {
        TRect A, B;
        bool Overlap;
        TRect Expected;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false, {}},
        {{0, 0, 10, 10}, {0, 10, 10, 20}, false, {}},
        {{0, 0, 10, 10}, {5, 5, 20, 20}, true, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, true, {2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        // Starts non-empty to show that the result is reset to zeros when nothing overlaps.
        TRect result{1, 1, 1, 1};
        EXPECT_EQ(IntersectRects(result, c.A, c.B), c.Overlap);
        EXPECT_EQ(result, c.Expected);
    }
}

TEST(Geometry, UnionIgnoresASecondRectangleWithoutArea)
{
    EXPECT_EQ(RectUnion({0, 0, 5, 5}, {10, 10, 20, 10}), (TRect{0, 0, 5, 5}));
    EXPECT_EQ(RectUnion({3, 3, 3, 3}, {10, 10, 10, 20}), (TRect{3, 3, 3, 3}));  // even when the first is empty
    EXPECT_EQ(RectUnion({0, 0, 5, 5}, {10, 10, 20, 20}), (TRect{0, 0, 20, 20}));
}

TEST(Geometry, ContainmentExcludesRightAndBottomEdges)
{
    const TRect r{0, 0, 10, 10};
    EXPECT_TRUE(RectContainsXY(r, 0, 0));
    EXPECT_TRUE(RectContainsXY(r, 9, 9));
    EXPECT_FALSE(RectContainsXY(r, 10, 5));
    EXPECT_FALSE(RectContainsXY(r, 5, 10));
    EXPECT_TRUE(IsRectInside(r, r));
    EXPECT_FALSE(IsRectInside(r, {-1, 0, 5, 5}));
}

TEST(Geometry, RoutinesMoveAndResizeAsNamed)
{
    const TRect r{10, 20, 30, 60};
    EXPECT_EQ(RectSize(r), (TSize{20, 40}));
    EXPECT_TRUE(RectIsEmpty({5, 5, 5, 9}));
    EXPECT_EQ(MakeBounds(1, 2, 3, 4), (TRect{1, 2, 4, 6}));
    EXPECT_EQ(InflateRectBy(r, 2, 3), (TRect{8, 17, 32, 63}));
    EXPECT_EQ(InflateRectBySides(r, 1, 2, 3, 4), (TRect{9, 18, 33, 64}));
    // Margins move the edges inward: 10 + 1, 20 + 2, 30 - 3, 60 - 4.
    EXPECT_EQ(RectInsideMargins(r, {1, 2, 3, 4}), (TRect{11, 22, 27, 56}));
    EXPECT_EQ(RectOffsetByPoint(r, {-10, 5}), (TRect{0, 25, 20, 65}));
    // The width of 20 is kept, so the right edge moves to 20.
    EXPECT_EQ(RectSetLeft(r, 0), (TRect{0, 20, 20, 60}));
    EXPECT_EQ(RectSetLeftAndWidth(r, 5, 7), (TRect{5, 20, 12, 60}));
    EXPECT_EQ(RectSetTop(r, 0, 5), (TRect{10, 0, 30, 5}));
    EXPECT_EQ(RectSetBottom(r, 100, 5), (TRect{10, 95, 30, 100}));
    EXPECT_EQ(AddPoints({1, 2}, {3, 4}), (TPoint{4, 6}));
    EXPECT_EQ(NegatePoint({1, -2}), (TPoint{-1, 2}));
}

TEST(Geometry, RectPropertyFiresOnlyOnARealChange)
{
    TcxRect rect;
    int changes = 0;
    rect.OnChange = TNotifyEvent([&](TObject*) { ++changes; });
    // Index 2 is the right edge. This call changes it to 30, and the next two only repeat that
    // state, so one notification is expected.
    rect.SetValue(2, 30);
    rect.SetRight(30);
    rect.SetRect({0, 0, 30, 0});
    EXPECT_EQ(changes, 1);
    TcxRect other;
    other.SetRect({1, 2, 3, 4});
    rect.Assign(&other);
    EXPECT_TRUE(rect.IsEqual({1, 2, 3, 4}));
    EXPECT_EQ(rect.GetValue(3), 4);
    EXPECT_EQ(changes, 2);
}
