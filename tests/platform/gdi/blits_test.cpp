/*
 * Checks the pixel-copying calls BitBlt, PatBlt, StretchBlt and MaskBlt, and the StretchPixels
 * routine, by running them on tiny bitmaps whose whole result can be written out by hand. A test
 * paints its canvases from rows of letters, sets the state the call reads (origins, clip, text and
 * background colours, brush, stretch mode), makes the call and compares the destination picture.
 * Raw pixel values are compared instead where alpha or exact rounding matters. Text and background
 * colours belong to one DC, so which DC they are set on decides how monochrome and colour pixels
 * are converted. Two tests also replay recorded blits after their source has changed.
 */
#include "platform/gdi/blits.h"

#include "platform/gdi/brush.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/stock_objects.h"
#include "platform/gdi/stretch.h"
#include "bits_test_support.h"

#include <gtest/gtest.h>

using RowTexts = std::vector<std::string>;

class Blits : public GdiBitsTest
{
};

TEST_F(Blits, CopyHonoursOriginsClipAndExclusiveEdges)
{
    BitsCanvas source(4, 3), dest(6, 5);
    source.Paint({"rgby", "rgby", "rgby"});
    dest.Paint({"......", "......", "......", "......", "......"});
    // The origin moves logical (0, 0) to device (1, 1), so the two copied rows land on rows 1 and
    // 2. The four source columns would fill device columns 1 to 4, but the clip ends before column
    // 4, which is why the y is missing.
    SetViewportOrgEx(dest.DC(), 1, 1, nullptr);
    IntersectClipRect(dest.DC(), 0, 0, 3, 10); // logical, so device columns 1..3
    EXPECT_TRUE(BitBlt(dest.DC(), 0, 0, 4, 2, source.DC(), 0, 1, SRCCOPY));
    EXPECT_EQ(dest.Picture(), (RowTexts{"......", ".rgb..", ".rgb..", "......", "......"}));
}

// Plain copies move whole groups of pixels at a time with the odd ones after; rows of every
// width from one to past two groups land exactly, and nothing beside them changes.
TEST_F(Blits, PlainCopiesOfEveryWidthLandExactly)
{
    BitsCanvas source(40, 3), dest(45, 3);
    // The top byte holds the row number plus one and the low bytes hold x * 977, at most 38103, so
    // no two source pixels are equal. None equals the 0xDEADBEEF filler either, as the top bytes
    // are only 1 to 3.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 40; ++x)
            source.At(x, y) = 0x01000000u * std::uint32_t(y + 1) + std::uint32_t(x * 977);
    // At the widest, the copy reads source columns 2 to 38 and writes destination columns 3 to 39.
    // That stays inside both bitmaps and leaves columns 40 to 44 to show a write that runs on too
    // far.
    for (int width = 1; width <= 37; ++width) {
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 45; ++x)
                dest.At(x, y) = 0xDEADBEEFu;
        ASSERT_TRUE(BitBlt(dest.DC(), 3, 1, width, 2, source.DC(), 2, 0, SRCCOPY));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 45; ++x) {
                // Destination (3, 1) takes source (2, 0), hence the offset of one both ways. The
                // conditional reads the source only for copied pixels, so x - 1 is not used as an
                // index at x = 0.
                const bool copied = y >= 1 && x >= 3 && x < 3 + width;
                ASSERT_EQ(dest.At(x, y), copied ? source.At(x - 1, y - 1) : 0xDEADBEEFu)
                    << "width " << width << " at " << x << "," << y;
            }
    }
}

TEST_F(Blits, ColourToMonochromeTakesTheSourceBackgroundAsWhite)
{
    BitsCanvas source(4, 2);
    source.Paint({"ryr.", "#ryb"});
    MonoCanvas mask({"....", "...."});
    // A COLORREF keeps red in its low byte. Pixels equal to this colour become 1 bits, shown as
    // dots, and the rest become 0 bits: "ryr." gives ".#.#", where even the white last pixel turns
    // black because it is not red.
    SetBkColor(source.DC(), 0x0000FF); // red
    EXPECT_TRUE(BitBlt(mask.DC(), 0, 0, 4, 2, source.DC(), 0, 0, SRCCOPY));
    EXPECT_EQ(mask.Picture(), (RowTexts{".#.#", "#.##"}));
}

TEST_F(Blits, MonochromeToColourUsesTheDestinationTextAndBackground)
{
    MonoCanvas mask({"#..#", ".##."});
    BitsCanvas dest(4, 2);
    // The colours are set on the destination here, the reverse of the colour to monochrome case.
    // In "#..#" the hash marks are 0 bits and take the text colour, so the row comes out as
    // "gbbg".
    SetTextColor(dest.DC(), 0x00FF00); // 0 bits: green
    SetBkColor(dest.DC(), 0xFF0000);   // 1 bits: blue
    EXPECT_TRUE(BitBlt(dest.DC(), 0, 0, 4, 2, mask.DC(), 0, 0, SRCCOPY));
    EXPECT_EQ(dest.Picture(), (RowTexts{"gbbg", "bggb"}));
}

TEST_F(Blits, CheckTickPaintsTheBrushWhereTheMaskIsBlack)
{
    MonoCanvas tick({"...#", "#.#.", ".#.."});
    BitsCanvas dest(4, 3);
    dest.Paint({"yyyy", "yyyy", "yyyy"});
    // Black text and white background turn the mask's bits into plain 0 and 1 for the raster
    // operation. Other colours would mix into the result.
    SetTextColor(dest.DC(), 0x000000);
    SetBkColor(dest.DC(), 0xFFFFFF);
    HBRUSH brush = CreateSolidBrush(0x0000FF);
    HGDIOBJ old = SelectObject(dest.DC(), brush);
    // The raster operation's high byte, 0xB8, is its truth table: where the source bit is 0 the
    // result is the pattern, where it is 1 the destination stays. So "...#" changes only its last
    // pixel to the red brush.
    EXPECT_TRUE(BitBlt(dest.DC(), 0, 0, 4, 3, tick.DC(), 0, 0, 0x00B8074A));
    EXPECT_EQ(dest.Picture(), (RowTexts{"yyyr", "ryry", "yryy"}));
    SelectObject(dest.DC(), old);
    DeleteObject(brush);
}

TEST_F(Blits, MaskOutClearsToFullyTransparent)
{
    // Image lists knock out masked pixels with D AND NOT S; a white mask pixel must leave
    // nothing, alpha included, so a later alpha blend sees a hole.
    BitsCanvas image(2, 1), mask(2, 1);
    image.At(0, 0) = 0xFF123456;
    image.At(1, 0) = 0x80402010;
    mask.At(0, 0) = 0xFFFFFFFF;
    mask.At(1, 0) = 0x00000000;
    // D AND NOT S on the raw words: 0xFF123456 & ~0xFFFFFFFF is 0, and 0x80402010 & ~0 is
    // unchanged. The pixels are compared as numbers because alpha is part of the claim.
    EXPECT_TRUE(BitBlt(image.DC(), 0, 0, 2, 1, mask.DC(), 0, 0, 0x00220326));
    EXPECT_EQ(image.At(0, 0), 0u);
    EXPECT_EQ(image.At(1, 0), 0x80402010u);
}

TEST_F(Blits, InvertingTwiceRestoresEveryPixelExactly)
{
    BitsCanvas canvas(3, 2);
    canvas.Paint({"r#.", "gbo"});
    // This replaces the painted o with a raw value whose alpha is neither 0 nor 0xFF. It must come
    // before the picture is taken, since that picture is what the inversions have to return to.
    canvas.At(2, 1) = 0x40102030; // translucent too
    const RowTexts before = canvas.Picture();
    const std::uint32_t translucent = canvas.At(2, 1);
    HBRUSH brush = CreateSolidBrush(0x336699);
    SelectObject(canvas.DC(), brush);
    // Both operations undo themselves: NOT twice gives the old bits, and D ^ P ^ P is D. Each pass
    // ends with the starting picture, so PATINVERT begins from the same pixels as DSTINVERT did.
    for (DWORD rop : {DSTINVERT, PATINVERT}) {
        PatBlt(canvas.DC(), 0, 0, 3, 2, rop);
        EXPECT_NE(canvas.Picture(), before);
        PatBlt(canvas.DC(), 0, 0, 3, 2, rop);
        EXPECT_EQ(canvas.Picture(), before) << std::hex << rop;
        EXPECT_EQ(canvas.At(2, 1), translucent) << std::hex << rop;
    }
    // The brush is swapped for a stock one first, because an object still selected into a DC is
    // not released by DeleteObject.
    SelectObject(canvas.DC(), GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

TEST_F(Blits, HatchBrushesAreAlignedToTheBrushOrigin)
{
    BitsCanvas canvas(10, 3);
    HBRUSH brush = CreateHatchBrush(HS_VERTICAL, 0x0000FF);
    SelectObject(canvas.DC(), brush);
    SetBkColor(canvas.DC(), 0xFFFFFF);
    // The pattern's line falls on the brush origin, column 3. Hatches repeat every 8 pixels, so
    // the neighbouring lines would be at -5 and 11, both off this canvas, and one red column is
    // left.
    SetBrushOrgEx(canvas.DC(), 3, 0, nullptr);
    EXPECT_TRUE(PatBlt(canvas.DC(), 0, 0, 10, 3, PATCOPY));
    EXPECT_EQ(canvas.Picture(), (RowTexts{"...r......", "...r......", "...r......"}));
    SelectObject(canvas.DC(), GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

TEST_F(Blits, NullBrushPaintsNothing)
{
    BitsCanvas canvas(2, 1);
    canvas.Paint({"gg"});
    SelectObject(canvas.DC(), GetStockObject(NULL_BRUSH));
    // Painting with the null brush counts as success; only the pixels show that nothing was done.
    EXPECT_TRUE(PatBlt(canvas.DC(), 0, 0, 2, 1, PATCOPY));
    EXPECT_EQ(canvas.Picture(), (RowTexts{"gg"}));
}

TEST_F(Blits, OverlappingCopyWithinOneBitmapReadsTheOldPixels)
{
    BitsCanvas canvas(5, 1);
    canvas.Paint({"rgby."});
    // Source and destination overlap by three pixels. Copying in place from left to right would
    // read the pixel just written each time and smear the first one into "rrrrr".
    EXPECT_TRUE(BitBlt(canvas.DC(), 1, 0, 4, 1, canvas.DC(), 0, 0, SRCCOPY));
    EXPECT_EQ(canvas.Picture(), (RowTexts{"rrgby"}));
}

TEST_F(Blits, UnscaledCopyDrawsOnlyWhereTheSourceExists)
{
    BitsCanvas source(2, 2), dest(4, 1);
    source.Paint({"rg", "by"});
    dest.Paint({"...."});
    // The source starts at column -1 of row 1. Destination columns 0 and 3 map to source columns
    // -1 and 2, which do not exist, so they keep their dots, while columns 1 and 2 receive b and
    // y.
    EXPECT_TRUE(BitBlt(dest.DC(), 0, 0, 4, 1, source.DC(), -1, 1, SRCCOPY));
    EXPECT_EQ(dest.Picture(), (RowTexts{".by."}));
}

TEST_F(Blits, StretchPicksTheSourcePixelUnderEachCentre)
{
    // A negative extent runs back from its corner: x + width + 1 .. x.
    struct Case
    {
        // The rows of text also give the sizes of both bitmaps, so a case needs no separate
        // dimensions. The source height is taken from them as well, with the source's top at 0.
        RowTexts source;
        int x, y, width, height, sourceX, sourceWidth;
        RowTexts expected;
        const char* what;
    };
    // The source position is the destination pixel's centre scaled back. Shrinking six columns to
    // three puts the centres at 1, 3 and 5, which picks r, g and y; enlarging three to six puts
    // them at 0.25, 0.75, 1.25 and so on, so each colour appears twice.
    const Case cases[] = {
        {{"rgb"}, 0, 0, 6, 2, 0, 3, {"rrggbb", "rrggbb"}, "enlarged"},
        {{"rrggyy", "rrggyy"}, 0, 0, 3, 1, 0, 6, {"rgy"}, "shrunk"},
        {{"rgb"}, 2, 0, -3, 1, 0, 3, {"bgr"}, "mirrored by the destination"},
        {{"rgb"}, 0, 0, 3, 1, 2, -3, {"bgr"}, "mirrored by the source"},
        {{"rgb"}, 2, 0, -3, 1, 2, -3, {"rgb"}, "mirrored twice"},
        {{"r", "y"}, 0, 1, 1, -2, 0, 1, {"y", "r"}, "upside down"},
    };
    for (const Case& c : cases) {
        BitsCanvas source(int(c.source[0].size()), int(c.source.size()));
        BitsCanvas dest(int(c.expected[0].size()), int(c.expected.size()));
        source.Paint(c.source);
        SetStretchBltMode(dest.DC(), COLORONCOLOR);
        EXPECT_TRUE(StretchBlt(dest.DC(), c.x, c.y, c.width, c.height, source.DC(), c.sourceX, 0,
                               c.sourceWidth, int(c.source.size()), SRCCOPY));
        EXPECT_EQ(dest.Picture(), c.expected) << c.what;
    }
}

// A stretch reads its source where it lies. Part of a larger picture must come out as the same
// part copied to a bitmap of its own does, in every stretch mode; and a stretch within one bitmap,
// whose source the drawing overlaps, must read the pixels as they were before it drew.
TEST_F(Blits, StretchReadsAPartOfItsSourceAsACopyOfThatPart)
{
    const RowTexts picture{"#r.gb#.", ".yb#rg#", "g#.ybr.", "#b.g#y.", "r.#b.gy"};
    // The part covers columns 2 to 5 and rows 1 to 3, so it has other pixels on all four sides. A
    // filter that looked past the part's edge would blend them in and differ from the separate
    // copy.
    const int sourceX = 2, sourceY = 1, sourceWidth = 4, sourceHeight = 3;
    for (const int mode : {COLORONCOLOR, HALFTONE, BLACKONWHITE, WHITEONBLACK}) {
        // The three sizes enlarge the 4x3 part, shrink it and keep it as it is, since a mode may
        // treat these differently.
        for (const TSize size : {TSize{7, 5}, TSize{2, 2}, TSize{4, 3}}) {
            BitsCanvas whole(7, 5), part(sourceWidth, sourceHeight);
            whole.Paint(picture);
            BitBlt(part.DC(), 0, 0, sourceWidth, sourceHeight, whole.DC(), sourceX, sourceY, SRCCOPY);
            BitsCanvas fromWhole(size.cx, size.cy), fromPart(size.cx, size.cy);
            for (BitsCanvas* dest : {&fromWhole, &fromPart})
                SetStretchBltMode(dest->DC(), mode);
            StretchBlt(fromWhole.DC(), 0, 0, size.cx, size.cy, whole.DC(), sourceX, sourceY, sourceWidth,
                       sourceHeight, SRCCOPY);
            StretchBlt(fromPart.DC(), 0, 0, size.cx, size.cy, part.DC(), 0, 0, sourceWidth, sourceHeight,
                       SRCCOPY);
            for (int y = 0; y < size.cy; ++y)
                for (int x = 0; x < size.cx; ++x)
                    ASSERT_EQ(fromWhole.At(x, y), fromPart.At(x, y))
                        << "mode " << mode << ", " << size.cx << "x" << size.cy << " at " << x << "," << y;
        }
        // The source is columns 0 to 3 and rows 0 to 2, the destination starts at (1, 1), so they
        // share pixels. The expected result reads from an untouched twin, and starting it from the
        // same picture makes the uncovered pixels comparable too.
        BitsCanvas self(7, 5), original(7, 5), expected(7, 5);
        for (BitsCanvas* canvas : {&self, &original, &expected}) {
            canvas->Paint(picture);
            SetStretchBltMode(canvas->DC(), mode);
        }
        StretchBlt(self.DC(), 1, 1, 6, 4, self.DC(), 0, 0, sourceWidth, sourceHeight, SRCCOPY);
        StretchBlt(expected.DC(), 1, 1, 6, 4, original.DC(), 0, 0, sourceWidth, sourceHeight, SRCCOPY);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                ASSERT_EQ(self.At(x, y), expected.At(x, y)) << "mode " << mode << " within one bitmap at " << x
                                                            << "," << y;
    }
}

TEST_F(Blits, HalftoneAveragesWhenShrinking)
{
    BitsCanvas source(4, 2), dest(2, 1);
    // Each destination pixel covers a 2x2 block with two black and two white pixels, an average of
    // 127.5 that rounds up to 0x80. COLORONCOLOR instead reads one pixel, (1, 1) or (3, 1), and
    // both of those are black.
    source.Paint({"#.#.", ".#.#"});
    SetStretchBltMode(dest.DC(), HALFTONE);
    EXPECT_TRUE(StretchBlt(dest.DC(), 0, 0, 2, 1, source.DC(), 0, 0, 4, 2, SRCCOPY));
    EXPECT_EQ(dest.At(0, 0), 0xFF808080u);
    EXPECT_EQ(dest.At(1, 0), 0xFF808080u);
    SetStretchBltMode(dest.DC(), COLORONCOLOR);
    EXPECT_TRUE(StretchBlt(dest.DC(), 0, 0, 2, 1, source.DC(), 0, 0, 4, 2, SRCCOPY));
    EXPECT_EQ(dest.Picture(), (RowTexts{"##"}));
}

// Averaging a picture of one colour gives that colour at any size. Rounding each weight on its own
// can hand out more than the whole; where a row or column the destination pixel barely touches
// took the difference, one row of a shrunk picture came out white.
TEST_F(Blits, HalftoneKeepsAPictureOfOneColourThatColour)
{
    struct Case
    {
        TSize source, dest;
    };
    // Sizes such as 54 to 26 give each destination pixel about 2.08 source pixels, so the weights
    // are uneven fractions. The others cover enlarging, an unchanged size, and shrinking one way
    // while enlarging the other.
    const Case cases[] = {
        {{1, 54}, {1, 26}}, {{54, 1}, {26, 1}}, {{3, 58}, {2, 14}}, {{62, 62}, {30, 30}},
        {{7, 5}, {3, 2}},   {{3, 2}, {8, 7}},   {{9, 9}, {9, 9}},   {{40, 3}, {1, 7}},
    };
    const std::uint32_t colour = 0x80402010; // premultiplied, half transparent
    for (const Case& c : cases) {
        BitsCanvas source(c.source.cx, c.source.cy), dest(c.dest.cx, c.dest.cy);
        for (int y = 0; y < c.source.cy; ++y)
            for (int x = 0; x < c.source.cx; ++x)
                source.At(x, y) = colour;
        SetStretchBltMode(dest.DC(), HALFTONE);
        StretchBlt(dest.DC(), 0, 0, c.dest.cx, c.dest.cy, source.DC(), 0, 0, c.source.cx, c.source.cy,
                   SRCCOPY);
        for (int y = 0; y < c.dest.cy; ++y)
            for (int x = 0; x < c.dest.cx; ++x)
                ASSERT_EQ(dest.At(x, y), colour) << c.source.cx << "x" << c.source.cy << " to " << c.dest.cx
                                                 << "x" << c.dest.cy << " at " << x << "," << y;
    }
}

// The averaging stretch of a fixed picture of every byte value gives these bytes (a checksum of
// the destination pixels) when shrinking, enlarging, both at once, mirrored, from part of the
// source and into part of the destination: a faster way to the same sums must not move a pixel.
TEST_F(Blits, HalftoneGivesKnownBytesForAFixedPicture)
{
    const int width = 61, height = 47;
    // Unsigned 32-bit arithmetic wraps in a defined way, so the picture is the same on any
    // platform and the checksums can be fixed numbers.
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[std::size_t(y) * width + x] =
                (std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u) * 2654435761u;
    const PixelView picture{pixels.data(), width, height, width};
    struct Case
    {
        TRect sourceRect;
        bool mirrorX, mirrorY;
        TSize dest;
        // Only this part of the full destination is computed, and the output buffer holds nothing
        // else. {2, 3, 11, 8} of a 13x9 result needs 9 * 5 = 45 pixels, with rows 9 pixels apart.
        TRect part;
        std::uint64_t checksum;
    };
    const TRect whole{0, 0, width, height};
    const Case cases[] = {
        {whole, false, false, {13, 9}, {0, 0, 13, 9}, 0x957669E08E4629AEull},
        {whole, true, true, {13, 9}, {2, 3, 11, 8}, 0xCA04631B0C8D918Dull},
        {whole, false, false, {150, 100}, {40, 30, 90, 77}, 0x468F5429A86E3EB0ull},
        {whole, false, false, {61, 47}, {0, 0, 61, 47}, 0xDDC84786884A9D36ull},
        {whole, false, true, {200, 5}, {0, 0, 200, 5}, 0xAB2558EF0928FEA2ull},
        {{5, 4, 50, 40}, true, false, {17, 23}, {0, 0, 17, 23}, 0x48BC22459CF53A70ull},
        {whole, false, false, {1, 1}, {0, 0, 1, 1}, 0x0EE1B036FE3B7882ull},
    };
    StretchScratch scratch; // shared, as a thread's stretches share it
    for (const Case& c : cases) {
        std::vector<std::uint32_t> out(std::size_t(c.part.Width()) * c.part.Height());
        StretchPixels(picture, c.sourceRect, c.mirrorX, c.mirrorY, c.dest.cx, c.dest.cy, c.part,
                      StretchFilter::Smooth, out.data(), c.part.Width(), scratch);
        std::uint64_t checksum = 14695981039346656037ull; // FNV-1a over the bytes
        for (const std::uint32_t pixel : out)
            for (int shift = 0; shift < 32; shift += 8) {
                // Bytes are taken by shifting, lowest first, so the checksum does not depend on
                // the machine's byte order.
                checksum ^= (pixel >> shift) & 0xFF;
                checksum *= 1099511628211ull;
            }
        EXPECT_EQ(checksum, c.checksum)
            << c.dest.cx << "x" << c.dest.cy << " part from " << c.part.Left << "," << c.part.Top;
    }
}

TEST_F(Blits, ScanModesKeepThinLinesWhenShrinking)
{
    struct Case
    {
        int mode;
        std::string source;
        std::string expected;
    };
    // Four pixels become two. COLORONCOLOR keeps columns 1 and 3 and so loses the black pixel in
    // "..#."; BLACKONWHITE ANDs each pair, which lets black win, and WHITEONBLACK ORs each pair,
    // which lets white win.
    const Case cases[] = {
        {COLORONCOLOR, "..#.", ".."},
        {BLACKONWHITE, "..#.", ".#"},
        {COLORONCOLOR, "##.#", "##"},
        {WHITEONBLACK, "##.#", "#."},
    };
    for (const Case& c : cases) {
        BitsCanvas source(4, 1), dest(2, 1);
        source.Paint({c.source});
        SetStretchBltMode(dest.DC(), c.mode);
        EXPECT_TRUE(StretchBlt(dest.DC(), 0, 0, 2, 1, source.DC(), 0, 0, 4, 1, SRCCOPY));
        EXPECT_EQ(dest.Picture(), (RowTexts{c.expected})) << "mode " << c.mode << " " << c.source;
    }
}

TEST_F(Blits, HalftoneInterpolatesWhenEnlarging)
{
    BitsCanvas source(2, 1), dest(4, 1);
    source.Paint({"#."});
    SetStretchBltMode(dest.DC(), HALFTONE);
    EXPECT_TRUE(StretchBlt(dest.DC(), 0, 0, 4, 1, source.DC(), 0, 0, 2, 1, SRCCOPY));
    // The destination centres fall at -0.25, 0.25, 0.75 and 1.25 in source pixels. The outer two
    // are held to the edge colours; the inner two give 255 * 0.25 = 63.75, rounded to 0x40, and
    // 191.25, rounded to 0xBF.
    const std::uint32_t expected[4] = {0xFF000000, 0xFF404040, 0xFFBFBFBF, 0xFFFFFFFF};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(dest.At(x, 0), expected[x]) << x;
}

TEST_F(Blits, MaskSequenceDrawsAnImageWithAKeyColourTransparent)
{
    // The classic sequence: a mask from the key colour, then XOR, AND with the mask, XOR.
    BitsCanvas image(4, 2), dest(4, 2);
    image.Paint({"mrmg", "bmmm"});
    dest.Paint({"yyy.", "#..."});
    MonoCanvas mask({"....", "...."});
    SetBkColor(image.DC(), 0xFF00FF);
    BitBlt(mask.DC(), 0, 0, 4, 2, image.DC(), 0, 0, SRCCOPY);
    EXPECT_EQ(mask.Picture(), (RowTexts{".#.#", "#..."}));
    // The mask must act as pure black and white in the AND, so these colours have to be set before
    // it is drawn.
    SetTextColor(dest.DC(), 0x000000);
    SetBkColor(dest.DC(), 0xFFFFFF);
    // Where the mask is white, D ^ S passes the AND and the second XOR gives D back. Where it is
    // black, the AND leaves 0 and the XOR gives S. The first row therefore keeps y under each m
    // and shows r and g.
    BitBlt(dest.DC(), 0, 0, 4, 2, image.DC(), 0, 0, SRCINVERT);
    BitBlt(dest.DC(), 0, 0, 4, 2, mask.DC(), 0, 0, SRCAND);
    BitBlt(dest.DC(), 0, 0, 4, 2, image.DC(), 0, 0, SRCINVERT);
    EXPECT_EQ(dest.Picture(), (RowTexts{"yryg", "b..."}));
}

TEST_F(Blits, MaskBltChoosesTheRopByTheMask)
{
    BitsCanvas source(3, 1), dest(3, 1);
    source.Paint({"rgb"});
    dest.Paint({"yyy"});
    HBITMAP mask = CreateBitmap(3, 1, 1, 1, nullptr);
    // The leftmost pixel is the highest bit, so 0xA0 begins 1, 0, 1. Bitmap rows are padded to 16
    // bits, which is why a three-pixel row takes two bytes.
    const std::uint8_t bits[2] = {0xA0, 0}; // white, black, white
    SetBitmapBits(mask, 2, bits);
    // The first operation applies where the mask is 1 and the second where it is 0. The second
    // leaves the destination alone, so the middle pixel stays yellow.
    const DWORD rop = MAKEROP4(SRCCOPY, 0x00AA0029);
    EXPECT_TRUE(MaskBlt(dest.DC(), 0, 0, 3, 1, source.DC(), 0, 0, mask, 0, 0, rop));
    EXPECT_EQ(dest.Picture(), (RowTexts{"ryb"}));

    // Recorded, it replays with the source and mask as they were.
    HDC recorder = CreateRecordingDC();
    EXPECT_TRUE(MaskBlt(recorder, 0, 0, 3, 1, source.DC(), 0, 0, mask, 0, 0, rop));
    // The mask is deleted and the source painted over before the replay, so the result can only
    // come from what the recording kept.
    DeleteObject(mask);
    source.Paint({"###"});
    BitsCanvas replayed(3, 1);
    replayed.Paint({"yyy"});
    EXPECT_TRUE(PlayRecording(replayed.DC(), TakeRecording(recorder)));
    EXPECT_EQ(replayed.Picture(), (RowTexts{"ryb"}));
    DeleteDC(recorder);
}

TEST_F(Blits, BadHandlesFail)
{
    BitsCanvas canvas(2, 2);
    EXPECT_FALSE(BitBlt(canvas.DC(), 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(nullptr, 0, 0, 2, 2, canvas.DC(), 0, 0, SRCCOPY));
    // PatBlt has no source, so an operation that needs one is refused. The next call shows the
    // opposite: BLACKNESS reads no source, so a null source DC is accepted.
    EXPECT_FALSE(PatBlt(canvas.DC(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_TRUE(BitBlt(canvas.DC(), 0, 0, 2, 2, nullptr, 0, 0, BLACKNESS));
    // Coordinates whose sums could leave 32 bits.
    EXPECT_FALSE(PatBlt(canvas.DC(), 0x7FFFFFF0, 0, 0x7FFFFFF0, 2, BLACKNESS));
    EXPECT_FALSE(StretchBlt(canvas.DC(), 0, 0, 2, 2, canvas.DC(), -0x7FFFFFFF, 0, -0x7FFFFFFF, 2, SRCCOPY));
}

TEST_F(Blits, RecordedBlitsReplayTheSourceAsItWas)
{
    BitsCanvas source(2, 1), dest(2, 1);
    source.Paint({"rg"});
    dest.Paint({".."});
    HDC recorder = CreateRecordingDC();
    EXPECT_TRUE(BitBlt(recorder, 0, 0, 2, 1, source.DC(), 0, 0, SRCCOPY));
    source.Paint({"bb"});
    const Recording recording = TakeRecording(recorder);
    // This has to stop the test on failure, because the next line indexes the first call.
    ASSERT_EQ(recording.Calls.size(), 1u);
    EXPECT_EQ(recording.Calls[0].Function, "BitBlt");
    EXPECT_TRUE(PlayRecording(dest.DC(), recording));
    EXPECT_EQ(dest.Picture(), (RowTexts{"rg"}));
    DeleteDC(recorder);
}
