/*
 * Checks drawing at pixel level: how pen and destination mix, which pixels a line covers and how
 * runs of pixels are filled. Most tests draw through a PixelCanvas DC and read its pixels back,
 * while the alpha and fill tests call MixRop2 and FillPixels directly on raw 32-bit values. Pens
 * are selected into a DC before drawing and swapped out again before they are deleted.
 */
#include "platform/gdi/raster.h"

#include "platform/gdi/drawing.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/stock_objects.h"
#include "pixel_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(Rop2, AllSixteenMixesOverEveryBitPair)
{
    // Each mix written out as the bitwise expression it names.
    struct Case
    {
        int Mode;
        std::uint32_t (*Expected)(std::uint32_t p, std::uint32_t d);
    };
    const Case cases[] = {
        {R2_BLACK, [](std::uint32_t, std::uint32_t) { return 0u; }},
        {R2_NOTMERGEPEN, [](std::uint32_t p, std::uint32_t d) { return ~(p | d); }},
        {R2_MASKNOTPEN, [](std::uint32_t p, std::uint32_t d) { return ~p & d; }},
        {R2_NOTCOPYPEN, [](std::uint32_t p, std::uint32_t) { return ~p; }},
        {R2_MASKPENNOT, [](std::uint32_t p, std::uint32_t d) { return p & ~d; }},
        {R2_NOT, [](std::uint32_t, std::uint32_t d) { return ~d; }},
        {R2_XORPEN, [](std::uint32_t p, std::uint32_t d) { return p ^ d; }},
        {R2_NOTMASKPEN, [](std::uint32_t p, std::uint32_t d) { return ~(p & d); }},
        {R2_MASKPEN, [](std::uint32_t p, std::uint32_t d) { return p & d; }},
        {R2_NOTXORPEN, [](std::uint32_t p, std::uint32_t d) { return ~(p ^ d); }},
        {R2_NOP, [](std::uint32_t, std::uint32_t d) { return d; }},
        {R2_MERGENOTPEN, [](std::uint32_t p, std::uint32_t d) { return ~p | d; }},
        {R2_COPYPEN, [](std::uint32_t p, std::uint32_t) { return p; }},
        {R2_MERGEPENNOT, [](std::uint32_t p, std::uint32_t d) { return p | ~d; }},
        {R2_MERGEPEN, [](std::uint32_t p, std::uint32_t d) { return p | d; }},
        {R2_WHITE, [](std::uint32_t, std::uint32_t) { return 0xFFFFFFFFu; }},
    };
    // Colour pairs that hold every combination of pen and destination bits in every channel.
    const COLORREF pen = RGB(0xF0, 0xCC, 0xAA);
    const COLORREF destination = RGB(0xFF, 0xF0, 0x0F);
    for (const Case& c : cases) {
        // A fresh canvas per mode, so one mix never becomes the destination of the next.
        PixelCanvas canvas(2, 1, destination);
        const HPEN hpen = CreatePen(PS_SOLID, 1, pen);
        const HGDIOBJ old = SelectObject(canvas.DC(), hpen);
        SetROP2(canvas.DC(), c.Mode);
        MoveToEx(canvas.DC(), 0, 0, nullptr);
        // LineTo leaves out its end point, so only pixel 0 is mixed and pixel 1 must keep the
        // destination colour.
        LineTo(canvas.DC(), 1, 0);
        // The mask drops the top byte, which the inverting expressions set but a COLORREF leaves
        // zero. For R2_XORPEN, 0xAACCF0 ^ 0x0FF0FF gives 0xA53C0F.
        EXPECT_EQ(canvas.Color(0, 0), c.Expected(pen, destination) & 0xFFFFFF) << "mode " << c.Mode;
        EXPECT_EQ(canvas.Color(1, 0), destination) << "mode " << c.Mode;
        // A pen must not be deleted while a DC still has it selected.
        SelectObject(canvas.DC(), old);
        DeleteObject(hpen);
    }
}

TEST(Rop2, MixesThatReadTheDestinationKeepItsAlpha)
{
    // Alpha 0x80 sits in the top byte. Plain bitwise mixing would spoil it: 0xFF ^ 0x80 and ~0x80
    // both give 0x7F. Mixes that ignore the destination come out opaque instead, R2_BLACK even
    // with a pen value of 0.
    const std::uint32_t translucent = 0x80402010;
    EXPECT_EQ(MixRop2(R2_XORPEN, 0xFF0000FF, translucent) >> 24, 0x80u);
    EXPECT_EQ(MixRop2(R2_NOT, 0, translucent) >> 24, 0x80u);
    EXPECT_EQ(MixRop2(R2_COPYPEN, 0xFF0000FF, translucent) >> 24, 0xFFu);
    EXPECT_EQ(MixRop2(R2_BLACK, 0, translucent), 0xFF000000u);
    EXPECT_EQ(MixRop2(R2_NOP, 0, translucent), translucent);
}

TEST(Pens, DescribeThemselvesAndFollowTheStyleRules)
{
    // The colour's top byte is not kept, so 0x01123456 reads back as 0x123456. Width 0 still
    // counts as thin enough for dashes.
    const HPEN pen = CreatePen(PS_DASH, 0, 0x01123456);
    LOGPEN log;
    ASSERT_EQ(GetObject(pen, sizeof(log), &log), static_cast<int>(sizeof(log)));
    EXPECT_EQ(log.lopnStyle, PS_DASH);
    EXPECT_EQ(log.lopnColor, 0x123456u);
    // A null buffer asks for the size needed; a buffer too small for the whole LOGPEN gets 0.
    EXPECT_EQ(GetObject(pen, 0, nullptr), static_cast<int>(sizeof(log)));
    EXPECT_EQ(GetObject(pen, 4, &log), 0);
    // Wider dashed pens draw solid.
    const HPEN wide = CreatePen(PS_DOT, 3, 0);
    GetObject(wide, sizeof(log), &log);
    EXPECT_EQ(log.lopnStyle, PS_SOLID);
    EXPECT_EQ(CreatePen(42, 1, 0), nullptr);
    const LOGBRUSH solid{BS_SOLID, 0x00FF00, 0};
    const HPEN extended = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 5, &solid, 0, nullptr);
    EXPECT_EQ(GetObjectType(extended), OBJ_EXTPEN);
    for (HPEN p : {pen, wide, extended})
        DeleteObject(p);
}

TEST(Pens, FlatCapsStopAtTheEndPoints)
{
    // A 3-wide pen along y = 2 covers rows 1 to 3. With flat caps, x from 3 to 7 fills columns 3
    // to 6; round caps reach one column further at each end, to 2 and 7.
    PixelCanvas round(10, 5), flat(10, 5);
    const LOGBRUSH black{BS_SOLID, 0, 0};
    const HPEN roundPen = CreatePen(PS_SOLID, 3, 0);
    const HPEN flatPen = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 3, &black, 0, nullptr);
    SelectObject(round.DC(), roundPen);
    SelectObject(flat.DC(), flatPen);
    for (HDC dc : {round.DC(), flat.DC()}) {
        MoveToEx(dc, 3, 2, nullptr);
        LineTo(dc, 7, 2);
    }
    EXPECT_EQ(flat.Rows(), Rows({"..........",
                                 "...####...",
                                 "...####...",
                                 "...####...",
                                 ".........."}));
    EXPECT_EQ(round.Color(2, 2), 0u);
    EXPECT_EQ(round.Color(7, 2), 0u);
    // Selecting a stock pen releases the test's own pens, so they can be deleted while both DCs
    // live on.
    SelectObject(round.DC(), GetStockObject(BLACK_PEN));
    SelectObject(flat.DC(), GetStockObject(BLACK_PEN));
    DeleteObject(roundPen);
    DeleteObject(flatPen);
}

// Row fills store a few pixels one by one up to an aligned address, then whole vectors, then the
// rest one by one: every start and length must set exactly the pixels asked for.
TEST(FillPixels, EveryStartAndLengthSetsExactlyItsPixels)
{
    // Fills end by pixel 70, so at least ten pixels behind them reveal a write past the end. Eight
    // starts cover each pixel offset within a 32-byte vector, wherever the row itself begins.
    std::vector<std::uint32_t> row(80);
    for (std::size_t start = 0; start < 8; ++start)
        for (std::size_t count = 0; start + count <= 70; ++count) {
            // Resetting the whole row keeps an earlier, longer fill from hiding a pixel this one
            // misses. With start 3 and count 5, only pixels 3 to 7 may change; count 0 must change
            // none.
            std::fill(row.begin(), row.end(), 0x11111111u);
            FillPixels(row.data() + start, count, 0xFF336699u);
            for (std::size_t i = 0; i < row.size(); ++i)
                ASSERT_EQ(row[i], i >= start && i < start + count ? 0xFF336699u : 0x11111111u)
                    << "start " << start << " count " << count << " pixel " << i;
        }
}
