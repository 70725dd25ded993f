/*
 * Checks the free functions under the map: mask matching, tolerant geometry, text forms, font data
 * and stream strings. Most tests run a table of inputs against expected results, with values
 * chosen just inside and just outside a limit. Expected stream bytes come from ByteBuilder, so the
 * writing code is not compared with itself.
 */
#include "map/map_types.h"

#include "map_test_support.h"

#include <gtest/gtest.h>

// A star stands for any run of characters, also an empty one, and a question mark for exactly one.
// The text has to be used up by the end of the mask.
TEST(MatchesMask, StarsQuestionMarksAndTheFinalSegment)
{
    struct Case
    {
        const char* Text;
        const char* Mask;
        bool IgnoreCase;
        bool Expected;
    };
    // The last segment is compared with the end of the text, wherever the earlier ones stopped.
    // For "abc" and "ab*bc", "ab" matches at the start and "bc" at the end, sharing the b. A last
    // segment longer than the text, such as "abc" against "ab", fails.
    const Case cases[] = {
        {"abc", "abc", false, true},
        {"", "", false, true},
        {"", "*", false, true},
        {"", "a*", false, false},
        {"abc", "", false, false},
        {"x w1", "*w1*w2*", true, false},  // second segment missing
        {"w2 w1", "*w1*w2*", true, false}, // wrong order
        {"a w1 b w2 c w3", "*w1*w2*w3*", true, true},
        {"abc", "ab*bc", false, true},  // final segment overlaps what was matched
        {"ab", "ab*abc", false, false}, // text shorter than the final segment
        {"abcd", "a**d", false, true},
        {"abd", "a?d", false, true},
        {"ad", "a?d", false, false},
        {"abc", "ab", false, false}, // mask used up with text left
        {"ab", "ab*", false, true},
        {"abc", "a*c", false, true},
        {"abc", "a*d", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesMask(c.Text, c.Mask, c.IgnoreCase), c.Expected)
            << "text '" << c.Text << "' mask '" << c.Mask << "'";
}

TEST(MatchesMask, FoldsCyrillicOnlyWhenAsked)
{
    EXPECT_TRUE(MatchesMask("Иванов Пётр"_cp, "*иванов*"_cp, /*ignoreCase=*/true));
    EXPECT_FALSE(MatchesMask("Иванов Пётр"_cp, "*иванов*"_cp, /*ignoreCase=*/false));
}

TEST(MapGeometry, TolerantComparisons)
{
    // The tolerance of 0.00001 is itself still equal; 0.0000101 is just over it.
    EXPECT_TRUE(FloatEquals(0, 0.00001f));
    EXPECT_FALSE(FloatEquals(0, 0.0000101f));
    EXPECT_TRUE(FloatRectsIntersect({0, 0, 1, 1}, {1, 0, 2, 1})) << "a shared edge intersects";
    EXPECT_FALSE(FloatRectsIntersect({0, 0, 1, 1}, {1.5f, 0, 2, 1}));
    EXPECT_TRUE(FloatRectsEqual({1, 1, 0, 0}, {0, 0, 1, 1})) << "compared normalised";
    // The point lies 0.000005 beyond the right edge, within the tolerance; 1.001 is 0.001 beyond
    // and outside.
    EXPECT_TRUE(PointInFloatRect({1.000005f, 0.5f}, {0, 0, 1, 1}));
    EXPECT_FALSE(PointInFloatRect({1.001f, 0.5f}, {0, 0, 1, 1}));
}

TEST(MapGeometry, PointInPolygonInBothOrientations)
{
    const TFloatPoints ccw{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const TFloatPoints cw{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    EXPECT_TRUE(PointInPolygon({0.5f, 0.5f}, ccw));
    EXPECT_TRUE(PointInPolygon({0.5f, 0.5f}, cw));
    EXPECT_FALSE(PointInPolygon({1.5f, 0.5f}, ccw));
    EXPECT_FALSE(PointInPolygon({-0.5f, 0.5f}, cw));
    EXPECT_FALSE(PointInPolygon({0.5f, 1.5f}, ccw));
    // A polygon without points contains nothing.
    EXPECT_FALSE(PointInPolygon({0.5f, 0.5f}, TFloatPoints{}));
    // A concave ring: the notch is outside.
    const TFloatPoints u{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    // At height 2 the ring has two arms, x from 0 to 1 and from 2 to 3. The first point is in the
    // left arm, the second between them, above the notch's floor at y = 1.
    EXPECT_TRUE(PointInPolygon({0.5f, 2}, u));
    EXPECT_FALSE(PointInPolygon({1.5f, 2}, u));
}

TEST(MapGeometry, PointNearPolylineWithinTheBand)
{
    const TFloatPoints part{{0, 0}, {10, 0}, {10, 10}};
    struct Case
    {
        TFloatPoint P;
        bool Near;
    };
    const Case cases[] = {
        {{5, 1.9f}, true},   {{5, -1.9f}, true}, {{5, 2.1f}, false},  {{-1.9f, 0}, true},
        {{-2.5f, 0}, false}, {{11.9f, 5}, true}, {{12.5f, 5}, false}, {{10, 11.5f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointNearPolyline(c.P, part), c.Near) << c.P.X << "," << c.P.Y;
    // With no segment to measure, only the distance to the vertex counts: (1, 1) is about 1.41
    // away, (3, 0) is 3.
    EXPECT_TRUE(PointNearPolyline({1, 1}, TFloatPoints{{0, 0}})) << "one point: vertex test only";
    EXPECT_FALSE(PointNearPolyline({3, 0}, TFloatPoints{{0, 0}}));
}

TEST(MapGeometry, PointsOnALongDiagonalLineAreNearIt)
{
    // A street some 3 km long: the areas summed over its band are large, and single-precision sums
    // lose points that lie on it.
    const TFloatPoint a{816.1355590820312f, 441.02020263671875f};
    const TFloatPoint b{2943.932373046875f, 2382.320556640625f};
    int missed = 0;
    for (int k = 1; k < 20; ++k) {
        const double t = k / 20.0;
        // Interpolates in double and rounds once at the end, so the point is off the line by no
        // more than float rounding.
        const TFloatPoint onLine{float(a.X + t * (double(b.X) - a.X)), float(a.Y + t * (double(b.Y) - a.Y))};
        missed += !PointNearSegment(onLine, a, b);
    }
    EXPECT_EQ(missed, 0);
    EXPECT_FALSE(PointNearSegment({a.X + 100, a.Y}, a, b)) << "a point 70 units off the line";
    // The point is about 4.24 units from the end.
    EXPECT_FALSE(PointNearSegment({b.X + 3, b.Y + 3}, a, b)) << "beyond the end, outside the end's circle";
}

// The limit is inclusive: (1, 10) and (4, 14) are exactly 5 apart. Points with x at 0 or at 5000
// are refused even when the other point is one pixel away.
TEST(MapGeometry, WindowPointsNearExcludesTheEdgeColumn)
{
    EXPECT_FALSE(WindowPointsNear({0, 10}, {1, 10}, 5));
    EXPECT_TRUE(WindowPointsNear({1, 10}, {4, 14}, 5));
    EXPECT_FALSE(WindowPointsNear({1, 10}, {7, 10}, 5));
    EXPECT_FALSE(WindowPointsNear({4999, 10}, {5000, 10}, 5));
}

TEST(MapGeometry, RotatePointsQuarterTurn)
{
    const TFloatPoints turned = RotatePoints({0, 0}, {{1, 0}}, 3.14159265358979 / 2);
    EXPECT_NEAR(turned[0].X, 0, 1e-6);
    EXPECT_NEAR(turned[0].Y, 1, 1e-6) << "counter-clockwise with Y up";
}

TEST(MapGeometry, BoundsAndSmallRoutines)
{
    const TFloatRect b = FloatPointsBounds({{3, -1}, {-2, 4}, {0, 0}});
    EXPECT_EQ(b.Left, -2);
    EXPECT_EQ(b.Top, -1);
    EXPECT_EQ(b.Right, 3);
    EXPECT_EQ(b.Bottom, 4);
    const TFloatRect none = FloatPointsBounds({});
    EXPECT_EQ(none.Left + none.Top + none.Right + none.Bottom, 0);
    // A missing value gives -2, not -1; with duplicates the first index is returned.
    EXPECT_EQ(FindInIndexArray(5, {}), -2);
    EXPECT_EQ(FindInIndexArray(5, {1, 5, 5}), 1);
    EXPECT_EQ(FindInIndexArray(7, {1, 5}), -2);
    // -1 does not count as contained, even when the array holds it.
    EXPECT_FALSE(IndexArrayContains(-1, {-1}));
    // Two equal points have no direction; the result is zero and not a division by zero length.
    EXPECT_EQ(UnitVector({2, 2}, {2, 2}).X, 0);
    // A 3-4-5 triangle in metres: 5000 m is 5 km.
    EXPECT_FLOAT_EQ(DistanceKm({0, 0}, {3000, 4000}), 5);
}

// Numbers use a decimal comma and drop trailing zeros; the radius is rounded to three decimals, so
// 1.23456 becomes 1,235.
TEST(MapTextForms, PointsRectanglesAndCircles)
{
    EXPECT_EQ(FloatPointToStr({1.5f, -2}), "X: 1,5, Y: -2");
    EXPECT_EQ(FloatRectToStr({1, 2, 3, 4}), "[X: 1, Y: 2; X: 3, Y: 4]");
    EXPECT_EQ(CircleToStr({1, 2, 0, 0}, 1.23456f), "[центр X: 1, Y: 2; радиус 1,235 km]"_cp);
}

TEST(MapFontData, StreamRoundTripAndEmptyName)
{
    const ThsFontData font{"Times New Roman", 5, 0x123456, 0x1FFFFFFF, 2, 1, 12.5f};
    TMemoryStream stream;
    WriteFontDataToStream(&stream, font);
    EXPECT_EQ(StreamBytes(stream),
              ByteBuilder().Font("Times New Roman", 5, 0x123456, 0x1FFFFFFF, 2, 1, 12.5f).Data);
    stream.SetPosition(0);
    ThsFontData back;
    ReadFontDataFromStream(&stream, back);
    EXPECT_TRUE(FontDataEquals(back, font));

    TMemoryStream empty;
    WriteFontDataToStream(&empty, ThsFontData{});
    // 4 bytes of name length, 4 * 4 for style, two colours and spacing, 1 for alignment and 4 for
    // the angle make 25.
    EXPECT_EQ(StreamBytes(empty).size(), 25u) << "a zero length and no name bytes";
}

TEST(MapFontData, StyleCodesGiveWeightItalicAndUnderline)
{
    struct Case
    {
        Integer Style;
        LONG Weight;
        BYTE Italic;
        BYTE Underline;
    };
    // The style is a set of bits: 1 bold, 2 italic, 4 underline. So 5 is bold and underlined, and
    // 7 has all three.
    const Case cases[] = {{0, 400, 0, 0}, {1, 700, 0, 0}, {2, 400, 1, 0}, {5, 700, 0, 1}, {7, 700, 1, 1}};
    for (const Case& c : cases) {
        ThsFontData font = DefaultLabelFont();
        font.Style = c.Style;
        font.Angle = 45.4f;
        const LOGFONT lf = MapLogFont(font, 12);
        EXPECT_EQ(lf.lfWeight, c.Weight) << c.Style;
        EXPECT_EQ(lf.lfItalic, c.Italic) << c.Style;
        EXPECT_EQ(lf.lfUnderline, c.Underline) << c.Style;
        // Escapement is in tenths of a degree. 45.4 gives 450 and not 454, so the angle is rounded
        // to whole degrees first.
        EXPECT_EQ(lf.lfEscapement, 450);
        EXPECT_EQ(lf.lfHeight, 12);
        EXPECT_STREQ(lf.lfFaceName, "Arial");
    }
}

// A negative length counts as an empty string. A length of 1000 with one byte behind it must raise
// the read error and not return a shortened text.
TEST(MapStreamString, NegativeLengthReadsEmptyAndOverlongIsRefused)
{
    TMemoryStream stream;
    LoadBytes(stream, ByteBuilder().I32(-5).Data);
    EXPECT_EQ(ReadStreamString(&stream), "");
    LoadBytes(stream, ByteBuilder().I32(1000).U8('a').Data);
    EXPECT_THROW(ReadStreamString(&stream), EReadError);
}
