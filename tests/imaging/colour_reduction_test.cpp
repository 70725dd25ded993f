/*
 * Checks the reduction of true-colour images to palettes, using small images whose pixels are
 * computed from their position. TrueColour builds the 24-bit source, ReduceDib or
 * ReduceDibByColours converts it, and Shown turns a palette index back into a colour. Where the
 * palette depends on the image, the tests mostly compare shown colours; for the fixed palettes
 * they compare the indices themselves.
 */
#include "imaging/colour_reduction.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
template <class Colour> DibImage TrueColour(int width, int height, Colour colour)
{
    DibImage dib = MakeDib(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = colour(x, y);  // 0xRRGGBB
            std::uint8_t* p = dib.TopRow(y) + x * 3;
            // Pixels are stored blue first: 0x80C040 becomes the bytes 40 C0 80. Bits above the
            // 24th are lost.
            p[0] = std::uint8_t(c);
            p[1] = std::uint8_t(c >> 8);
            p[2] = std::uint8_t(c >> 16);
        }
    return dib;
}

// Needs an image with a palette. The mask removes the entry's top byte, so the result compares
// directly with 0xRRGGBB.
std::uint32_t Shown(const DibImage& dib, int x, int y) { return dib.Palette[dib.PixelValue(x, y)] & 0xFFFFFF; }
}  // namespace

TEST(ColourReduction, PopularityKeepsUpTo256ColoursExactly)
{
    // x * 30 + y runs through 0 to 1199, so all 256 remainders occur. The largest sum, 0x114384F,
    // is stored as 0x14384F; the odd factor keeps the colours distinct even so.
    const DibImage source = TrueColour(40, 30, [](int x, int y) { return std::uint32_t((x * 30 + y) % 256 * 0x010307 + 0x123456); });
    const DibImage reduced = ReduceDib(source, 8, ReductionMethod::Popularity);
    ASSERT_EQ(reduced.BitsPerPixel, 8);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(Shown(reduced, x, y), source.PixelValue(x, y)) << x << ", " << y;
}

TEST(ColourReduction, PopularityDropsTheLowestBlueBitFirstWhenColoursOverflow)
{
    // 1100 colours, each in two forms differing only in the lowest blue bit: 2200 colours in all.
    const DibImage source = TrueColour(2200, 1, [](int x, int) {
        // Five bits go to red and the rest to green, with x % 2 as the lowest blue bit. For x = 67
        // the base is 33 and the colour 0x080401.
        const std::uint32_t base = std::uint32_t(x / 2);
        return (base % 32) << 19 | (base / 32) << 10 | std::uint32_t(x % 2);
    });
    const DibImage reduced = ReduceDib(source, 8, ReductionMethod::Popularity);
    std::set<std::uint32_t> shown;
    for (int x = 0; x < 2200; ++x)
        shown.insert(Shown(reduced, x, 0));
    for (std::uint32_t colour : shown)
        EXPECT_EQ(colour & 1, 0u) << std::hex << colour;
    EXPECT_EQ(shown.size(), 256u);
}

TEST(ColourReduction, MedianCutOfOneColourGivesOneEntry)
{
    const DibImage source = TrueColour(7, 5, [](int, int) { return 0x80C040u; });
    const DibImage reduced = ReduceDib(source, 8, ReductionMethod::MedianCut);
    // Even a single colour comes back changed: 0xC0 has the high nibble 12 and shows as 12 x 16 +
    // 15 = 207.
    EXPECT_EQ(reduced.ImportantColours, 1u);
    // The node's high nibbles, scaled back: (16 x 8 + 15) div 1 and so on.
    EXPECT_EQ(Shown(reduced, 3, 2), std::uint32_t(143 << 16 | 207 << 8 | 79));
}

TEST(ColourReduction, MedianCutSeparatesDistinctColours)
{
    const std::uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    const DibImage source = TrueColour(8, 8, [&](int x, int y) { return colours[(x / 4) + 2 * (y / 4)]; });
    const DibImage reduced = ReduceDib(source, 8, ReductionMethod::MedianCut);
    EXPECT_EQ(reduced.ImportantColours, 4u);
    std::set<std::uint32_t> indices;
    // Takes the top left pixel of each quadrant. Indices are compared because median cut does not
    // keep colours exact.
    for (int i = 0; i < 4; ++i)
        indices.insert(reduced.PixelValue((i % 2) * 4, (i / 2) * 4));
    EXPECT_EQ(indices.size(), 4u);
}

TEST(ColourReduction, FixedPaletteMethods)
{
    const DibImage source = TrueColour(3, 1, [](int x, int) { return x == 0 ? 0xFFFFFFu : x == 1 ? 0xFF0000u : 0x2A2A2Au; });
    struct Case
    {
        ReductionMethod Method;
        std::uint32_t Indices[3];
        std::uint32_t Important;
    };
    // The cube indices are red x 32 + green x 4 + blue, and red x 36 + green x 6 + blue. The grey
    // 0x2A is 42, which reaches level 1 in every channel except the blue of Cube784, with its four
    // coarse levels. In Triad each primary has 64 indices, so blue 42 gives 128 + 42 / 4 = 138.
    const Case cases[] = {
        {ReductionMethod::Cube784, {6 * 32 + 7 * 4 + 3, 6 * 32, 1 * 32 + 1 * 4 + 0}, 224},
        {ReductionMethod::Cube6, {215, 5 * 36, 36 + 6 + 1}, 216},
        {ReductionMethod::GreyScale, {255, 76, 42}, 0},
        // Triad: column 0 of the bottom row shows red, 1 green, 2 blue.
        {ReductionMethod::Triad, {63, 64 + 0, 128 + 10}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Method));
        const DibImage reduced = ReduceDib(source, 8, c.Method);
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(reduced.PixelValue(x, 0), c.Indices[x]) << "pixel " << x;
        EXPECT_EQ(reduced.ImportantColours, c.Important);
    }
}

TEST(ColourReduction, NearestLevelTiesGoToTheLowerLevel)
{
    const std::uint8_t levels[] = {0, 43, 85, 128};
    // 64 is 21 away from both 43 and 85, so the lower index wins; 65 is nearer to 85. Values past
    // the last level take the last index.
    EXPECT_EQ(NearestLevel(64, levels, 4), 1);
    EXPECT_EQ(NearestLevel(65, levels, 4), 2);
    EXPECT_EQ(NearestLevel(255, levels, 4), 3);
}

TEST(ColourReduction, DepthFollowsTheColourCount)
{
    const DibImage source = TrueColour(9, 2, [](int x, int) { return x % 2 ? 0xFFFFFFu : 0u; });
    struct Case
    {
        int Colours, Bits;
    };
    for (const Case& c : {Case{2, 1}, Case{16, 4}, Case{256, 8}, Case{1000, 24}}) {
        const DibImage reduced = ReduceDibByColours(source, c.Colours);
        EXPECT_EQ(reduced.BitsPerPixel, c.Bits);
        // A 24-bit result has no palette to look up: its pixel value is already the colour.
        const std::uint32_t white = c.Bits == 24 ? reduced.PixelValue(1, 1) : Shown(reduced, 1, 1);
        const std::uint32_t black = c.Bits == 24 ? reduced.PixelValue(0, 1) : Shown(reduced, 0, 1);
        EXPECT_EQ(white, 0xFFFFFFu);
        EXPECT_EQ(black, 0u);
    }
    EXPECT_THROW(ReduceDib(source, 16, ReductionMethod::Popularity), EAbort);
}
