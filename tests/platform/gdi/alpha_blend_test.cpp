/*
 * Checks alpha blending from its arithmetic up to the GDI call. The AlphaBlendFormula tests run
 * without the drawing layer: they check the rounding division, then BlendPixelOver against fixed
 * values, and then use BlendPixelOver as the reference for AlphaBlendRow. So the table of fixed
 * values is what ties the row code to the formula. The AlphaBlending tests start GDI through their
 * fixture and call AlphaBlend on real device contexts.
 */
#include "platform/gdi/alpha_blend.h"

#include "platform/gdi/clipping.h"
#include "platform/rtl/libraries.h"
#include "bits_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

class AlphaBlending : public GdiBitsTest
{
};

TEST(AlphaBlendFormula, Div255RoundsToNearest)
{
    // 65025 is the largest product of two bytes. No tie can occur because 255 is odd: 127 gives 0
    // and 128 gives 1.
    for (std::uint32_t x = 0; x <= 255 * 255; ++x)
        ASSERT_EQ(Div255(x), std::uint32_t(std::floor(x / 255.0 + 0.5))) << x;
}

TEST(AlphaBlendFormula, PixelsFollowTheWrittenFormula)
{
    // With sourceAlpha the source colours are already multiplied by their alpha. The constant
    // scales the source, and the destination keeps what the scaled alpha leaves of 255. Half red
    // over white: red is 128 + 127 = 255, green is 0 + 127 = 0x7F.
    struct Case
    {
        std::uint32_t source, dest;
        BYTE constant;
        // When false, only the constant weighs the two pixels: at 128, red 255 becomes 0x80 and
        // the blue below it keeps 0x7F.
        bool sourceAlpha;
        std::uint32_t expected;
        const char* what;
    };
    const Case cases[] = {
        {0xFF102030, 0xFFFFFFFF, 255, true, 0xFF102030, "opaque source replaces"},
        {0x00000000, 0xFF405060, 255, true, 0xFF405060, "empty source keeps"},
        {0x80800000, 0xFFFFFFFF, 255, true, 0xFFFF7F7F, "half red over white"},
        {0xFF00FF00, 0xFF0000FF, 128, true, 0xFF00807F, "opaque green at half"},
        {0x80800000, 0x00000000, 128, true, 0x40400000, "over nothing"},
        {0xFFFF0000, 0xFF0000FF, 128, false, 0xFF80007F, "constant alpha only"},
        {0x00FF0000, 0xFF0000FF, 255, false, 0x00FF0000, "constant 255 copies, alpha too"},
        {0xFFFF0000, 0xFF0000FF, 0, false, 0xFF0000FF, "constant 0 keeps"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlendPixelOver(c.source, c.dest, c.constant, c.sourceAlpha), c.expected)
            << c.what << std::hex << " got " << BlendPixelOver(c.source, c.dest, c.constant, c.sourceAlpha);
}

TEST(AlphaBlendFormula, RowsGiveTheSameAnswerAsSinglePixels)
{
    // The fixed seed repeats the same pixels in each run. A colour byte may exceed its alpha here,
    // and both functions must agree on that too.
    std::mt19937 random(11);
    const int count = 4096;
    std::vector<std::uint32_t> source(count), dest(count);
    for (int i = 0; i < count; ++i) {
        source[i] = random();
        dest[i] = random();
    }
    source[0] = 0; // the skipped cases too
    source[1] = 0xFF123456;
    for (BYTE constant : {BYTE(0), BYTE(1), BYTE(128), BYTE(254), BYTE(255)})
        for (bool sourceAlpha : {false, true}) {
            // AlphaBlendRow writes in place, so each round works on a copy and dest stays intact
            // for the reference.
            std::vector<std::uint32_t> row = dest;
            AlphaBlendRow(source.data(), row.data(), count, constant, sourceAlpha);
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(row[i], BlendPixelOver(source[i], dest[i], constant, sourceAlpha))
                    << std::hex << source[i] << " over " << dest[i] << " constant " << int(constant);
        }
}

// Rows are blended several pixels at a time with a pixel-by-pixel tail; every length and start
// must still agree with the single-pixel formula, including groups that mix opaque, empty and
// partly covered pixels.
TEST(AlphaBlendFormula, RowsOfEveryLengthAndStartAgreeWithSinglePixels)
{
    std::mt19937 random(5);
    const int size = 40;
    std::vector<std::uint32_t> source(size), dest(size);
    for (int i = 0; i < size; ++i) {
        const int kind = int(random() % 3);
        source[i] = kind == 0 ? 0u : kind == 1 ? (0xFF000000u | (random() & 0xFFFFFF)) : std::uint32_t(random());
        dest[i] = random();
    }
    for (BYTE constant : {BYTE(0), BYTE(77), BYTE(255)})
        for (bool sourceAlpha : {false, true})
            for (int start = 0; start < 5; ++start)
                for (int count = 0; start + count <= size; ++count) {
                    std::vector<std::uint32_t> row = dest;
                    AlphaBlendRow(source.data() + start, row.data() + start, count, constant, sourceAlpha);
                    for (int i = 0; i < size; ++i) {
                        // Pixels outside the range must keep their old value, which catches a
                        // group write that runs past either end.
                        const bool inside = i >= start && i < start + count;
                        ASSERT_EQ(row[i], inside ? BlendPixelOver(source[i], dest[i], constant, sourceAlpha) : dest[i])
                            << "start " << start << " count " << count << " pixel " << i;
                    }
                }
}

TEST_F(AlphaBlending, BlendsThroughTheClipAndStretches)
{
    BitsCanvas source(1, 1), dest(4, 1);
    source.At(0, 0) = 0x80800000;
    dest.Paint({"...."});
    // The right edge is exclusive: x 0 to 2 may change, while x 3 stays white although the blend
    // is 4 wide.
    IntersectClipRect(dest.DC(), 0, 0, 3, 1);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    EXPECT_TRUE(AlphaBlend(dest.DC(), 0, 0, 4, 1, source.DC(), 0, 0, 1, 1, blend));
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(dest.At(x, 0), 0xFFFF7F7Fu) << x;
    EXPECT_EQ(dest.At(3, 0), 0xFFFFFFFFu);
}

TEST_F(AlphaBlending, RefusesBadRequests)
{
    BitsCanvas source(2, 2), dest(2, 2);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    BLENDFUNCTION badOp = blend;
    badOp.BlendOp = 1;
    EXPECT_FALSE(AlphaBlend(dest.DC(), 0, 0, -2, 2, source.DC(), 0, 0, 2, 2, blend));
    EXPECT_FALSE(AlphaBlend(dest.DC(), 0, 0, 2, 2, source.DC(), 1, 0, 2, 2, blend)); // past the source
    EXPECT_FALSE(AlphaBlend(dest.DC(), 0, 0, 2, 2, source.DC(), 0, 0, 2, 2, badOp));
    EXPECT_FALSE(AlphaBlend(dest.DC(), 0, 0, 2, 2, nullptr, 0, 0, 2, 2, blend));
}

TEST_F(AlphaBlending, IsFoundThroughTheLibraryTable)
{
    HMODULE library = LoadLibrary("msimg32.dll");
    ASSERT_NE(library, nullptr);
    // Equal addresses mean that a lookup at run time reaches the same function as a direct call.
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(library, "AlphaBlend")),
              reinterpret_cast<void*>(&AlphaBlend));
    EXPECT_NE(GetProcAddress(library, "GradientFill"), nullptr);
    EXPECT_NE(GetProcAddress(library, "TransparentBlt"), nullptr);
    FreeLibrary(library);
}
