// Rectangles with a thin pen and wide-pen lines are painted piece by piece when the drawable area
// is one rectangle, and through their regions otherwise. A clip that adds one far pixel the
// drawing never reaches forces the region path, so it must change nothing.
#include "platform/gdi/drawing.h"

#include "platform/gdi/brush.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/region.h"
#include "platform/gdi/stock_objects.h"
#include "pixel_rows.h"

#include <gtest/gtest.h>

namespace
{

constexpr int kWidth = 40;
constexpr int kHeight = 30;

struct DrawingCase
{
    int Rop2;
    bool Hatched;
    int PenStyle;
    int PenWidth;
    int EndCap;
};

const DrawingCase kCases[] = {
    {R2_COPYPEN, false, PS_SOLID, 1, 0},
    {R2_COPYPEN, false, PS_SOLID, 0, 0},
    {R2_XORPEN, false, PS_SOLID, 1, 0},
    {R2_NOTMERGEPEN, true, PS_INSIDEFRAME, 1, 0},
    {R2_MASKPEN, true, PS_NULL, 1, 0},
    {R2_NOT, false, PS_NULL, 1, 0},
    {R2_COPYPEN, false, PS_SOLID, 3, 0},
    {R2_XORPEN, true, PS_SOLID, 5, 0},
    {R2_COPYPEN, false, PS_SOLID, 4, PS_ENDCAP_SQUARE},
    {R2_NOTCOPYPEN, false, PS_SOLID, 7, PS_ENDCAP_FLAT},
    {R2_NOP, false, PS_SOLID, 3, 0},
};

// Two canvases with the same noisy pixels, pen, brush and mix: one clipped to a rectangle, the
// other to the same rectangle plus a far pixel, so its clip is no longer one rectangle.
class ClipPair
{
public:
    explicit ClipPair(const DrawingCase& c)
    {
        for (PixelCanvas* canvas : {&FSimple, &FComplex}) {
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    canvas->Pixel(x, y) = 0xFF000000u | std::uint32_t(x * 6151 + y * 877) * 2654435761u >> 8;
            SetROP2(canvas->DC(), c.Rop2);
            SetBkColor(canvas->DC(), 0x00C0FF);
            SelectObject(canvas->DC(),
                         c.Hatched ? CreateHatchBrush(HS_DIAGCROSS, 0x2080F0) : CreateSolidBrush(0x4060A0));
            const LOGBRUSH penBrush{BS_SOLID, 0x10E030, 0};
            SelectObject(canvas->DC(), c.PenWidth > 1 ? ExtCreatePen(PS_GEOMETRIC | c.PenStyle | c.EndCap,
                                                                     c.PenWidth, &penBrush, 0, nullptr)
                                                      : CreatePen(c.PenStyle, c.PenWidth, 0x10E030));
        }
        IntersectClipRect(FSimple.DC(), 1, 2, 35, 27);
        const HRGN twoPieces = CreateRectRgn(1, 2, 35, 27);
        const HRGN farPixel = CreateRectRgn(39, 29, 40, 30);
        CombineRgn(twoPieces, twoPieces, farPixel, RGN_OR);
        SelectClipRgn(FComplex.DC(), twoPieces);
        DeleteObject(twoPieces);
        DeleteObject(farPixel);
    }
    ~ClipPair()
    {
        for (PixelCanvas* canvas : {&FSimple, &FComplex}) {
            DeleteObject(SelectObject(canvas->DC(), GetStockObject(WHITE_BRUSH)));
            DeleteObject(SelectObject(canvas->DC(), GetStockObject(BLACK_PEN)));
        }
    }
    ClipPair(const ClipPair&) = delete;
    ClipPair& operator=(const ClipPair&) = delete;

    PixelCanvas& Simple() { return FSimple; }
    PixelCanvas& Complex() { return FComplex; }

private:
    PixelCanvas FSimple{kWidth, kHeight};
    PixelCanvas FComplex{kWidth, kHeight};
};

}  // namespace

TEST(SimpleClipPaths, RectanglesMatchThePaintingThroughRegions)
{
    // Ordinary, one to three pixels thin or flat, empty, turned round, and reaching past the clip
    // and the target on each side (never over the far pixel).
    const TRect boxes[] = {{3, 4, 20, 15},  {5, 5, 6, 12},    {5, 5, 7, 12},   {5, 5, 8, 12},
                           {4, 9, 30, 10},  {4, 9, 30, 11},   {4, 9, 30, 12},  {8, 8, 8, 20},
                           {25, 20, 10, 6}, {-5, -3, 12, 10}, {20, 18, 50, 28}, {-3, 20, 12, 40}, {0, 2, 36, 27},
                           {34, 1, 38, 28}};
    for (const DrawingCase& c : kCases) {
        if (c.PenWidth > 1)
            continue;
        for (const TRect& b : boxes) {
            ClipPair pair(c);
            ASSERT_TRUE(Rectangle(pair.Simple().DC(), b.Left, b.Top, b.Right, b.Bottom));
            ASSERT_TRUE(Rectangle(pair.Complex().DC(), b.Left, b.Top, b.Right, b.Bottom));
            EXPECT_EQ(pair.Simple().Pixels(), pair.Complex().Pixels())
                << "rop2 " << c.Rop2 << " pen " << c.PenStyle << " box " << b.Left << "," << b.Top << ","
                << b.Right << "," << b.Bottom;
        }
    }
}

TEST(SimpleClipPaths, WidePenLinesAndPolygonsMatchThePaintingThroughRegions)
{
    const TPoint bent[] = {{-4, 6}, {17, 14}, {12, 29}, {36, 3}};
    const TPoint ring[] = {{6, 5}, {30, 8}, {22, 24}, {4, 20}};
    for (const DrawingCase& c : kCases) {
        if (c.PenWidth <= 1)
            continue;
        ClipPair lines(c);
        ASSERT_TRUE(Polyline(lines.Simple().DC(), bent, 4));
        ASSERT_TRUE(Polyline(lines.Complex().DC(), bent, 4));
        EXPECT_EQ(lines.Simple().Pixels(), lines.Complex().Pixels()) << "polyline rop2 " << c.Rop2 << " width "
                                                                     << c.PenWidth;
        ClipPair polygons(c);
        ASSERT_TRUE(Polygon(polygons.Simple().DC(), ring, 4));
        ASSERT_TRUE(Polygon(polygons.Complex().DC(), ring, 4));
        EXPECT_EQ(polygons.Simple().Pixels(), polygons.Complex().Pixels()) << "polygon rop2 " << c.Rop2
                                                                           << " width " << c.PenWidth;
    }
}
