/*
 * Checks the 32-bit bitmap: its pixel filters, premultiplied blending, resampling and the drawing
 * of glyphs in the various image modes. Small cases compare single pixels with worked values,
 * while the larger tests draw the same thing by two routes and require equal pictures. Pixels are
 * written as alpha, red, green, blue from the top byte down. Whether blending goes through msimg32
 * or is done by hand is state shared by the tests: SetLibraryAvailable changes it, BindAlphaBlend
 * must follow for the change to take effect, and the fixture puts it back after each test.
 */
#include "controls/foundation/bitmap32.h"

#include "controls/foundation/draw_image.h"
#include "controls/foundation/image_list32.h"
#include "platform/forms/image_list.h"
#include "controls/foundation/resample.h"
#include "platform/rtl/libraries.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <cmath>
#include <memory>

using Rows = std::vector<std::string>;

namespace {
class BitmapTest : public FoundationDrawingTest
{
protected:
    // Some tests end with the library switched off. Availability is set first because
    // BindAlphaBlend chooses its route by it; without both calls the next test would start on the
    // hand-made blend.
    void TearDown() override
    {
        SetLibraryAvailable("msimg32", true);
        BindAlphaBlend();
        FoundationDrawingTest::TearDown();
    }
};

// Alpha rising by 17 a pixel, premultiplied: no channel above alpha.
void FillAlphaRamp(TcxBitmap& bitmap)
{
    // Pixels are stored row by row, so a 4 by 4 bitmap takes 16 steps and its alpha runs from 0 to
    // 15 * 17 = 255, meeting the empty and the opaque pixel and 14 levels between. From the 17th
    // pixel on the mask wraps the value: 16 * 17 = 272 becomes 16.
    TRGBColors pixels(std::size_t(bitmap.GetWidth()) * bitmap.GetHeight());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t a = std::uint32_t(i * 17) & 0xFF;
        pixels[i] = a << 24 | (a / 2) << 16 | (a / 3);
    }
    bitmap.SetPixels(pixels);
}

// Runs the filter over a bitmap of one pixel, so the result depends on that pixel alone and not on
// neighbours.
std::uint32_t OnePixelThrough(TcxBitmapFilter filter, std::uint32_t pixel)
{
    TcxBitmap bitmap(1, 1);
    bitmap.SetPixels({pixel});
    bitmap.ApplyFilter(filter);
    TRGBColors out;
    bitmap.GetPixels(out);
    return out[0];
}
} // namespace

TEST_F(BitmapTest, FiltersChangeEachPixelAsNamed)
{
    struct Case
    {
        TcxBitmapFilter Filter;
        std::uint32_t In, Out;
    };
    // Brightening keeps 0.7 of a channel and adds 0.3 of 255: 0x0A is 10, and 7 + 76.5 = 83.5
    // rounds to 84, which is 0x54. The average grey of pure blue is 255 / 3 = 85, or 0x55, whereas
    // the weighted grey of pure red is 0.299 * 255, about 76, or 0x4C.
    const Case cases[] = {
        {bfBrighten, 0x80000000, 0x804D4D4D},  // the colour lightens, the alpha stays
        {bfBrighten, 0xFF0A1464, 0xFF545B93},
        {bfAverageGrey, 0xFF0000FF, 0xFF555555},
        {bfOpaque, 0x00123456, 0xFF123456},
        {bfMask, 0x00000000, 0xFFFFFFFF},      // the transparent pixel
        {bfMask, 0xFF123456, 0x00000000},
        {bfGrey, 0xFFFF0000, 0xFF4C4C4C},      // red weighs 0.299
        {bfFadeGrey, 0xFF00FF00, 0xFFB6B6B6},  // green weighs 0.7146
        {bfSolidAlpha, 0x00123456, 0xFF123456},
        {bfSolidAlpha, 0x00000000, 0x00000000},
        {bfClear, 0xFF123456, 0x00000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OnePixelThrough(c.Filter, c.In), c.Out) << int(c.Filter) << " on " << std::hex << c.In;
}

TEST_F(BitmapTest, BlendPixelWeighsTheSourceAlpha)
{
    std::uint32_t dest = 0xFF000000;
    BlendPixel(0xFFFFFFFF, dest, 255);
    EXPECT_EQ(dest, 0xFFFFFFFFu);
    dest = 0xFF000000;
    BlendPixel(0x80808080, dest, 255);  // half see-through white (premultiplied) over black
    EXPECT_EQ(dest, 0xFF808080u);
    dest = 0xFF0000FF;
    // With a constant alpha of 0 even an opaque source must leave the destination as it was.
    BlendPixel(0xFFFF0000, dest, 0);
    EXPECT_EQ(dest, 0xFF0000FFu);
}

// The opaque and empty pixels at full alpha are answered without the weighing; every pixel of a
// spread of sources, destinations and alphas comes out as the weighing in doubles gives it.
TEST_F(BitmapTest, BlendPixelShortCutsGiveTheWeighedResult)
{
    // The reference formula: c is the constant alpha as a fraction, d the source alpha scaled by
    // it, and e the part of the destination that stays visible. The source colour is not
    // multiplied by its own alpha again, because it is premultiplied.
    const auto weighed = [](std::uint32_t source, std::uint32_t dest, BYTE alpha) {
        const auto channel = [](std::uint32_t p, int i) { return double((p >> (8 * i)) & 0xFF); };
        // The clamp matters for sources whose colour exceeds their alpha. 0x00123456 over
        // 0xFFABCDEF at 255 gives green 52 + 205 = 257, which has to stop at 255 and not carry
        // into red.
        const auto clamp = [](double v) { return std::uint32_t(v >= 255 ? 255 : v <= 0 ? 0 : std::lround(v)); };
        const double c = alpha / 255.0, d = c * channel(source, 3), e = 1 - d / 255;
        return clamp(c * channel(source, 0) + e * channel(dest, 0)) |
               clamp(c * channel(source, 1) + e * channel(dest, 1)) << 8 |
               clamp(c * channel(source, 2) + e * channel(dest, 2)) << 16 | clamp(d + e * channel(dest, 3)) << 24;
    };
    // Alphas 0 and 255 are where a short cut may apply, and 1 and 254 lie right beside them, so a
    // short cut that reaches one step too far shows up. 0x00123456 has colour without alpha, so it
    // must not be taken for an empty pixel.
    const std::uint32_t sources[] = {0x00000000, 0xFF000000, 0xFF123456, 0xFFFFFFFF, 0x00123456,
                                     0x80402010, 0x01000000, 0xFE7F7F7F};
    const std::uint32_t dests[] = {0x00000000, 0xFF000000, 0xFFABCDEF, 0x80404040, 0xFFFFFFFF};
    for (const std::uint32_t source : sources)
        for (const std::uint32_t dest : dests)
            for (const BYTE alpha : {BYTE(0), BYTE(1), BYTE(151), BYTE(254), BYTE(255)}) {
                std::uint32_t blended = dest;
                BlendPixel(source, blended, alpha);
                EXPECT_EQ(blended, weighed(source, dest, alpha))
                    << std::hex << source << " over " << dest << std::dec << " at " << int(alpha);
            }
}

// Without the library and without scaling the source is blended as it is, not through a stretched
// copy: every pixel, alpha included, is what the copy's route gives.
TEST_F(BitmapTest, UnscaledHandMadeBlendMatchesTheBlendThroughAStretchedCopy)
{
    SetLibraryAvailable("msimg32", false);
    BindAlphaBlend();
    // If the switch had not taken effect, the library would do the drawing and the comparison
    // below would say nothing about the hand-made route.
    ASSERT_FALSE(AlphaBlendBound());
    TcxBitmap glyph(6, 5);
    TRGBColors pixels(30);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = i % 3 == 0 ? 0xFF0000FFu : i % 3 == 1 ? 0u : 0x80400020u;
    glyph.SetPixels(pixels);
    // The rectangle is 6 by 5, exactly the glyph's size, which is what makes this the unscaled
    // case. It lies off the corner of the target, so a route that ignores the offset fails too.
    const TRect into{3, 2, 9, 7};
    for (const BYTE alpha : {BYTE(255), BYTE(151)}) {
        CanvasBitmap direct(12, 9, clTeal), throughCopy(12, 9, clTeal);
        AlphaBlendBitmap(direct.DC(), &glyph, into, glyph.ClientRect(), /*smooth=*/false, alpha);
        // The copy's route: the destination and a stretched copy of the source, blended by hand.
        TcxBitmap stretched(6, 5);
        StretchBlt(stretched.GetCanvas()->GetHandle(), 0, 0, 6, 5, glyph.GetCanvas()->GetHandle(), 0, 0, 6, 5,
                   SRCCOPY);
        const std::unique_ptr<TcxBitmap> under = CaptureDCRect(throughCopy.DC(), into);
        TRGBColors below, over;
        under->GetPixels(below);
        stretched.GetPixels(over);
        // Both arrays hold 6 by 5 pixels in the same order, so one index addresses matching pixels
        // of source and destination.
        for (std::size_t i = 0; i < below.size(); ++i)
            BlendPixel(over[i], below[i], alpha);
        under->SetPixels(below);
        BitBlt(throughCopy.DC(), into.Left, into.Top, 6, 5, under->GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
        // The whole target is compared, not just the drawn rectangle, so a pixel written outside
        // it is caught. Reading the scan lines as 32-bit values brings the alpha byte into the
        // comparison, which a colour read through the DC would not.
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x)
                ASSERT_EQ(static_cast<const std::uint32_t*>(direct.Bitmap.ScanLine(y))[x],
                          static_cast<const std::uint32_t*>(throughCopy.Bitmap.ScanLine(y))[x])
                    << "alpha " << int(alpha) << " at " << x << "," << y;
    }
}

TEST_F(BitmapTest, CheckerPatternAlternatesByCell)
{
    TcxBitmap bitmap(4, 2);
    // Cells are two pixels wide and high, so columns 0 and 1 are white and columns 2 and 3 red.
    // The bitmap is a single cell high, hence the last pixel of the second row is still red.
    bitmap.DrawCheckerPattern(clWhite, clRed, 2, 255, 255);
    TRGBColors pixels;
    bitmap.GetPixels(pixels);
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[2], 0xFFFF0000u);
    EXPECT_EQ(pixels[4 + 3], 0xFFFF0000u);
}

TEST_F(BitmapTest, ResamplingSpreadsAndShrinks)
{
    TcxBitmap source(1, 1);
    source.SetPixels({0xFF336699});
    TcxBitmap wide(10, 3);
    ResampleBitmap(&source, &wide, /*force=*/true);
    TRGBColors pixels;
    wide.GetPixels(pixels);
    // The kernel's weights are not renormalised, so the one colour comes back within a few steps.
    for (std::uint32_t p : pixels)
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_NEAR(int((p >> (8 * channel)) & 0xFF), int((0xFF336699u >> (8 * channel)) & 0xFF), 6);
    // A strong reduction of a small picture reaches past the mirrored edges; the indexes stay inside.
    TcxBitmap big(7, 5);
    big.DrawCheckerPattern(clWhite, clBlack, 1, 255, 255);
    TcxBitmap dot(1, 1);
    ResampleBitmap(&big, &dot, true);
    dot.GetPixels(pixels);
    // The pattern is opaque, so its alpha should survive the reduction. The bound leaves a few
    // steps below 255 for weights that do not add up to exactly one.
    EXPECT_GE(pixels[0] >> 24, 250u);
    // Here the width is halved while the height stays the same. The pixels are not compared; the
    // call just has to run through.
    TcxBitmap tiny(2, 2);
    TcxBitmap one(1, 2);
    ResampleBitmap(&tiny, &one, true);
}

TEST_F(BitmapTest, HandMadeBlendMatchesTheLibrary)
{
    TcxBitmap glyph(6, 6);
    TRGBColors pixels(36);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = i % 2 ? 0x80400000u : 0xFF0000FFu;  // premultiplied half blue, opaque red
    glyph.SetPixels(pixels);
    Rows pictures[2];
    // The first pass blends through the library and the second by hand, filling pictures[0] and
    // pictures[1]. The assertion on the binding keeps the test from comparing one route with
    // itself.
    for (bool bound : {true, false}) {
        SetLibraryAvailable("msimg32", bound);
        BindAlphaBlend();
        ASSERT_EQ(AlphaBlendBound(), bound);
        CanvasBitmap target(12, 12, clLime);
        AlphaBlendBitmap(target.DC(), &glyph, {0, 0, 12, 12}, glyph.ClientRect(), /*smooth=*/true, 200);
        std::map<TColor, char> legend;
        Rows rows;
        for (int y = 0; y < 12; ++y) {
            std::string row;
            for (int x = 0; x < 12; ++x) {
                // Each channel becomes one letter for a band of 16 levels, so lime reads "apa".
                // Small rounding differences between the two routes pass as long as they stay
                // within a band; values such as 15 and 16 still fall in different ones.
                const COLORREF c = COLORREF(target.At(x, y));
                row += char('a' + GetRValue(c) / 16) ;
                row += char('a' + GetGValue(c) / 16);
                row += char('a' + GetBValue(c) / 16);
            }
            rows.push_back(row);
        }
        pictures[bound ? 0 : 1] = rows;
    }
    EXPECT_EQ(pictures[0], pictures[1]);
}

TEST_F(BitmapTest, DrawModesOfAGlyphWithoutAlpha)
{
    TBitmap glyph;
    Paint(glyph, {"#r.", ".b#"});
    glyph.SetPixelFormat(pf24bit);
    const std::map<TColor, char> legend = {
        {clLime, 'g'}, {clBlack, '#'}, {clRed, 'r'}, {clBlue, 'b'}, {TColor(RGB(85, 85, 85)), 'a'},
        {TColor(RGB(255, 77, 77)), 'p'}, {TColor(RGB(77, 77, 77)), 'k'}, {TColor(RGB(77, 77, 255)), 'q'},
        {TColor(ColorToRGB(clBtnShadow)), 's'}, {TColor(ColorToRGB(clBtnHighlight)), 'h'}};
    struct Case
    {
        TcxImageDrawMode Mode;
        Rows Expected;
    };
    // Grey takes the plain average, so red and blue both become 255 / 3 = 85. Dingy uses the
    // brightening sum: a channel at 0 rises to 77 and one at 255 stays, turning black into (77,
    // 77, 77) and red into (255, 77, 77). The last column and row lie outside the 3 by 2 image and
    // stay lime.
    const Case cases[] = {
        {idmNormal, {"#rgg", "gb#g", "gggg"}},
        {idmGrayScale, {"#agg", "ga#g", "gggg"}},
        {idmDingy, {"kpgg", "gqkg", "gggg"}},
    };
    for (const Case& c : cases) {
        CanvasBitmap target(4, 3, clLime);
        DrawImageInMode(target.DC(), {0, 0, 3, 2}, {0, 0, 4, 3}, &glyph, nullptr, -1, c.Mode, false, nullptr,
                        clWhite);
        EXPECT_EQ(target.Rows(legend), c.Expected) << int(c.Mode);
    }
}

TEST_F(BitmapTest, ShadowedGlyphHasItsShadowTwoDownAndRightThenMovesBackByOne)
{
    TBitmap glyph;
    Paint(glyph, {"##..", "##..", "....", "...."});
    CanvasBitmap target(4, 4, clLime);
    DrawImageInMode(target.DC(), {0, 0, 4, 4}, {0, 0, 4, 4}, &glyph, nullptr, -1, idmShadowed, false, nullptr, clWhite);
    const std::map<TColor, char> legend = {{clLime, 'g'}, {clBlack, '#'}, {TColor(ColorToRGB(clBtnShadow)), 's'}};
    // The 2 by 2 glyph ends up at (-1, -1), so just its lower right pixel is left in view at (0,
    // 0). Its shadow, two pixels further down and right, covers (1, 1) to (2, 2).
    EXPECT_EQ(target.Rows(legend), Rows({"#ggg", "gssg", "gssg", "gggg"}));
}

TEST_F(BitmapTest, DisabledGlyphWithoutAlphaIsGreyWithAHighlightEdge)
{
    TBitmap glyph;
    Paint(glyph, {"##.", "##.", "..."});
    CanvasBitmap target(3, 3, clLime);
    // The 2 by 2 shape is repeated in the highlight colour from (1, 1) to (2, 2). That is why (2,
    // 2) is highlighted while (2, 0), beside the shape's top row, keeps the background.
    DrawImageInMode(target.DC(), {0, 0, 3, 3}, {0, 0, 3, 3}, &glyph, nullptr, -1, idmDisabled, false, nullptr, clWhite);
    EXPECT_NE(target.At(0, 0), clBlack);
    EXPECT_EQ(target.At(2, 2), TColor(ColorToRGB(clBtnHighlight)));  // the edge, one pixel down-right
    EXPECT_EQ(target.At(2, 0), clLime);
}

TEST_F(BitmapTest, FadedAlphaGlyphIsMostlySeeThrough)
{
    TcxBitmap glyph(1, 1);
    glyph.SetPixels({0xFF000000});  // opaque black with alpha
    CanvasBitmap target(1, 1, clWhite);
    DrawImageInMode(target.DC(), {0, 0, 1, 1}, {0, 0, 1, 1}, &glyph, nullptr, -1, idmFaded);
    const COLORREF c = COLORREF(target.At(0, 0));
    EXPECT_EQ(GetRValue(c), GetGValue(c));
    // The expected level is 255 - 64 = 191, and the bounds leave about ten steps either way for
    // rounding.
    EXPECT_GT(GetRValue(c), 180);  // 64 of 255 black over white
    EXPECT_LT(GetRValue(c), 200);
}

// A glyph that lies inside the rectangle it is drawn over is blended straight onto the target; one
// that sticks out is blended over a copy of that rectangle, which is then copied back. Both must
// give the same pixels: drawn with the last column cut off, the second must match the first
// everywhere but there, and leave that column as it was.
TEST_F(BitmapTest, GlyphBlendedStraightOntoTheTargetMatchesTheOneBlendedOverACopy)
{
    TBitmap keyed;
    Paint(keyed, {"#r..", ".b#y", "r.y#", "#b.r"});
    keyed.SetPixelFormat(pf24bit);
    TcxBitmap withAlpha(4, 4);
    FillAlphaRamp(withAlpha);
    TImageList platformList(nullptr);
    platformList.SetSize(4, 4);
    platformList.AddMasked(&keyed, clYellow);
    TcxImageList maskedList(nullptr);
    maskedList.SetSize(4, 4);
    TBitmap mask;
    mask.SetMonochrome(true);
    Paint(mask, {"..##", "####", "####", "##.."});
    maskedList.AddBitmap(&keyed, &mask);
    struct Source
    {
        const char* Name;
        TBitmap* Bitmap;
        TCustomImageList* List;
    };
    const Source sources[] = {
        {"keyed bitmap", &keyed, nullptr},
        {"alpha bitmap", &withAlpha, nullptr},
        {"platform list", nullptr, &platformList},
        {"masked list", nullptr, &maskedList},
    };
    struct Geometry
    {
        TRect Image;  // drawn inside {0, 0, 8, 8}; the copy's rectangle ends a column short
    };
    // The first image has the glyph's own 4 by 4 size, the second doubles it, and the third is 6
    // by 3, stretched one way and shrunk the other. All three fit inside the 8 by 8 target, as the
    // straight route requires.
    const Geometry geometries[] = {{{2, 1, 6, 5}}, {{0, 0, 8, 8}}, {{1, 2, 7, 5}}};
    for (const bool bound : {true, false}) {
        SetLibraryAvailable("msimg32", bound);
        BindAlphaBlend();
        for (const Source& source : sources)
            for (const Geometry& g : geometries)
                for (const TcxImageDrawMode mode :
                     {idmNormal, idmDisabled, idmFaded, idmGrayScale, idmDingy, idmShadowed})
                    for (const bool smooth : {false, true}) {
                        CanvasBitmap straight(8, 8, clLime), overCopy(8, 8, clLime);
                        for (CanvasBitmap* target : {&straight, &overCopy}) {
                            // A lower half in another colour gives the background a visible
                            // position: a copy taken from or put back at the wrong height would
                            // mix up lime and navy.
                            target->Bitmap.GetCanvas()->GetBrush()->SetColor(clNavy);
                            target->Bitmap.GetCanvas()->FillRect({0, 4, 8, 8});
                        }
                        // Ending the rectangle one column before the image's right edge makes the
                        // image stick out, which forces the route over a copy. For the image {2,
                        // 1, 6, 5} the cut is at 5, so columns 5 to 7 must keep their background.
                        const int cut = g.Image.Right - 1;
                        DrawImageInMode(straight.DC(), g.Image, {0, 0, 8, 8}, source.Bitmap, source.List, 0,
                                        mode, smooth, nullptr, clWhite);
                        DrawImageInMode(overCopy.DC(), g.Image, {0, 0, cut, 8}, source.Bitmap, source.List, 0,
                                        mode, smooth, nullptr, clWhite);
                        for (int y = 0; y < 8; ++y)
                            for (int x = 0; x < 8; ++x) {
                                const TColor expected =
                                    x < cut ? straight.At(x, y) : (y < 4 ? clLime : clNavy);
                                ASSERT_EQ(overCopy.At(x, y), expected)
                                    << source.Name << ", mode " << int(mode) << ", smooth " << smooth
                                    << ", bound " << bound << ", image " << g.Image.Left << "," << g.Image.Top
                                    << " at " << x << "," << y;
                            }
                    }
    }
}

// The glyph bitmap kept between drawings is resized and rewritten by each: a run of glyphs of
// different sources, sizes and looks gives the pixels that a new bitmap for each gives.
TEST_F(BitmapTest, KeptGlyphBitmapDrawsWhatANewOneDraws)
{
    TBitmap keyed;
    Paint(keyed, {"#r..", ".b#y", "r.y#", "#b.r"});
    keyed.SetPixelFormat(pf24bit);
    TBitmap wide;
    Paint(wide, {"ry#b.r", "..#yy#", "b.r#.."});
    TcxBitmap withAlpha(4, 4);
    FillAlphaRamp(withAlpha);
    TImageList platformList(nullptr);
    platformList.SetSize(4, 4);
    platformList.AddMasked(&keyed, clYellow);
    TcxImageList cxList(nullptr);
    cxList.SetSize(6, 3);
    cxList.AddBitmap(&wide, nullptr);
    // Draws 3 modes of 5 sources, each image 6 by 4 and 7 columns after the last, so 15 * 7 = 105
    // columns are needed. A change to either list has to change the width of both targets and of
    // the comparison loop. Neighbouring glyphs differ in source and size on purpose: leftovers in
    // a reused bitmap would then show.
    const auto drawRun = [&](CanvasBitmap& target) {
        int x = 0;
        for (const TcxImageDrawMode mode : {idmNormal, idmDisabled, idmShadowed})
            for (const auto& [bitmap, list] : std::initializer_list<std::pair<TBitmap*, TCustomImageList*>>{
                     {&keyed, nullptr}, {nullptr, &platformList}, {&wide, nullptr}, {&withAlpha, nullptr},
                     {nullptr, &cxList}}) {
                const TRect image{x, 1, x + 6, 5};
                DrawImageInMode(target.DC(), image, image, bitmap, list, 0, mode, false, nullptr, clWhite);
                x += 7;
            }
    };
    CanvasBitmap fresh(105, 6, clLime), kept(105, 6, clLime);
    KeepGlyphBitmap(false);
    drawRun(fresh);
    // The switch outlives the call, so the order counts: the reference run comes first with
    // keeping off, and the test leaves keeping on.
    KeepGlyphBitmap(true);
    drawRun(kept);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 105; ++x)
            ASSERT_EQ(kept.At(x, y), fresh.At(x, y)) << x << "," << y;
}
