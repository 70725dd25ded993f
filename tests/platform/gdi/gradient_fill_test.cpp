/*
 * Paints small canvases through GradientFill and compares exact 0xAARRGGBB pixels, for rectangles
 * in both directions, for a triangle, and for meshes and arguments that must be refused.
 */
#include "platform/gdi/gradient_fill.h"

#include "bits_test_support.h"

#include <gtest/gtest.h>

class Gradients : public GdiBitsTest
{
};

TEST_F(Gradients, RectanglesRunFromTheFirstColourInEqualSteps)
{
    for (ULONG mode : {GRADIENT_FILL_RECT_H, GRADIENT_FILL_RECT_V}) {
        const bool horizontal = mode == GRADIENT_FILL_RECT_H;
        BitsCanvas canvas(horizontal ? 4 : 1, horizontal ? 1 : 4);
        // Given lower-right first: colours follow their vertices.
        TRIVERTEX vertices[2] = {{horizontal ? 4 : 1, horizontal ? 1 : 4, 0xFF00, 0, 0, 0},
                                 {0, 0, 0, 0, 0xFF00, 0}};
        GRADIENT_RECT rect{0, 1};
        ASSERT_TRUE(GradientFill(canvas.DC(), vertices, 2, &rect, 1, mode));
        // Blue fades to red, sampled at i/4 from the start: at i = 1 red is 0xFF00 / 4 = 0x3FC0,
        // cut to 0x3F, and blue is 0xBF40, cut to 0xBF. Full red belongs to the edge past the last
        // pixel, so no pixel shows it.
        const std::uint32_t expected[4] = {0xFF0000FF, 0xFF3F00BF, 0xFF7F007F, 0xFFBF003F};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(horizontal ? canvas.At(i, 0) : canvas.At(0, i), expected[i]) << mode << " pixel " << i;
    }
}

TEST_F(Gradients, TrianglesInterpolateBetweenCorners)
{
    BitsCanvas canvas(9, 9);
    canvas.Paint(std::vector<std::string>(9, "........."));
    TRIVERTEX vertices[3] = {{0, 0, 0xFF00, 0, 0, 0}, {9, 0, 0xFF00, 0, 0, 0}, {0, 9, 0xFF00, 0, 0, 0}};
    GRADIENT_TRIANGLE triangle{0, 1, 2};
    ASSERT_TRUE(GradientFill(canvas.DC(), vertices, 3, &triangle, 1, GRADIENT_FILL_TRIANGLE));
    EXPECT_EQ(canvas.At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(canvas.At(3, 4), 0xFFFF0000u); // centre inside
    // 8 + 8 lies beyond the slanted edge x + y = 9, so the white painted beforehand stays.
    EXPECT_EQ(canvas.At(8, 8), 0xFFFFFFFFu); // outside the triangle
}

TEST_F(Gradients, BadMeshesFail)
{
    BitsCanvas canvas(2, 2);
    TRIVERTEX vertices[2] = {};
    GRADIENT_RECT outOfRange{0, 2};
    EXPECT_FALSE(GradientFill(canvas.DC(), vertices, 2, &outOfRange, 1, GRADIENT_FILL_RECT_H));
    GRADIENT_RECT fine{0, 1};
    EXPECT_FALSE(GradientFill(canvas.DC(), vertices, 2, &fine, 1, 7));
    EXPECT_FALSE(GradientFill(nullptr, vertices, 2, &fine, 1, GRADIENT_FILL_RECT_H));
    // Corners 0x7FFFFFFF away on each axis must make the call fail.
    TRIVERTEX far[3] = {{0, 0}, {0x7FFFFFFF, 0}, {0, -0x7FFFFFFF}};
    GRADIENT_TRIANGLE triangle{0, 1, 2};
    EXPECT_FALSE(GradientFill(canvas.DC(), far, 3, &triangle, 1, GRADIENT_FILL_TRIANGLE));
}
