#include "platform/gdi/drawing.h"

#include "platform/gdi/clipping.h"
#include "platform/gdi/line_raster.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/stock_objects.h"
#include "pixel_rows.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace
{

// Selects a new pen for the scope of a test and deletes it afterwards.
class PenScope
{
public:
    PenScope(HDC dc, int style, int width, COLORREF color)
        : FDC(dc), FPen(CreatePen(style, width, color)), FOld(SelectObject(dc, FPen))
    {
    }
    ~PenScope()
    {
        SelectObject(FDC, FOld);
        DeleteObject(FPen);
    }

private:
    HDC FDC;
    HPEN FPen;
    HGDIOBJ FOld;
};

}  // namespace

TEST(LineTo, LeavesTheEndPointOutAndMovesThePosition)
{
    PixelCanvas canvas(6, 3);
    MoveToEx(canvas.DC(), 1, 1, nullptr);
    ASSERT_TRUE(LineTo(canvas.DC(), 5, 1));
    EXPECT_EQ(canvas.Rows(), Rows({"......",
                                   ".####.",
                                   "......"}));
    TPoint position;
    GetCurrentPositionEx(canvas.DC(), &position);
    EXPECT_EQ(position, (TPoint{5, 1}));
    // Drawing on from there joins without a gap or a double pixel.
    LineTo(canvas.DC(), 5, 3);
    EXPECT_EQ(canvas.Rows(), Rows({"......",
                                   ".#####",
                                   ".....#"}));
}

TEST(LineTo, ClassicIntegerStepping)
{
    struct Case
    {
        TPoint From, To;
        std::string Picture;
    };
    const Case cases[] = {
        // Halves round towards the start.
        {{0, 0}, {4, 2}, Rows({"##...", "..##.", "....."})},
        {{4, 2}, {0, 0}, Rows({".....", ".##..", "...##"})},
        {{0, 0}, {2, 4}, Rows({"#....", "#....", ".#...", ".#...", "....."})},
        {{0, 4}, {4, 0}, Rows({".....", "...#.", "..#..", ".#...", "#...."})},
        {{0, 0}, {5, 2}, Rows({"##...", "..##.", "....#"})},
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(5, c.Picture.size() / 6);
        MoveToEx(canvas.DC(), c.From.X, c.From.Y, nullptr);
        LineTo(canvas.DC(), c.To.X, c.To.Y);
        EXPECT_EQ(canvas.Rows(), c.Picture) << c.From.X << "," << c.From.Y << " to " << c.To.X << "," << c.To.Y;
    }
}

TEST(Polyline, DrawsEveryPointButTheLastAndKeepsThePosition)
{
    PixelCanvas canvas(5, 4);
    MoveToEx(canvas.DC(), 4, 3, nullptr);
    const TPoint points[] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
    ASSERT_TRUE(Polyline(canvas.DC(), points, 4));
    EXPECT_EQ(canvas.Rows(), Rows({"####.",
                                   "...#.",
                                   "...#.",
                                   ".###."}));
    TPoint position;
    GetCurrentPositionEx(canvas.DC(), &position);
    EXPECT_EQ(position, (TPoint{4, 3}));
    EXPECT_FALSE(Polyline(canvas.DC(), points, 1));
    EXPECT_FALSE(Polyline(canvas.DC(), nullptr, 4));
}

TEST(Polyline, PolyPolylineDrawsEachPart)
{
    PixelCanvas canvas(4, 3);
    const TPoint points[] = {{0, 0}, {4, 0}, {0, 2}, {3, 2}};
    const DWORD counts[] = {2, 2};
    ASSERT_TRUE(PolyPolyline(canvas.DC(), points, counts, 2));
    EXPECT_EQ(canvas.Rows(), Rows({"####",
                                   "....",
                                   "###."}));
}

TEST(LineTo, CosmeticDashPatterns)
{
    struct Case
    {
        int Style;
        const char* Row;
    };
    // 30 pixels of each style from the start of the line; gaps in the background colour (white).
    const Case cases[] = {
        {PS_SOLID, "##############################"},
        {PS_DASH, "##################......######"},
        {PS_DOT, "###...###...###...###...###..."},
        {PS_DASHDOT, "#########......###......######"},
        {PS_DASHDOTDOT, "#########...###...###...######"},
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(30, 1, 0x808080);
        PenScope pen(canvas.DC(), c.Style, 1, 0x000000);
        SetBkColor(canvas.DC(), 0xFFFFFF);
        MoveToEx(canvas.DC(), 0, 0, nullptr);
        LineTo(canvas.DC(), 30, 0);
        EXPECT_EQ(canvas.Rows(), Rows({c.Row})) << "style " << c.Style;
        // In TRANSPARENT mode the gaps keep what was there.
        canvas.Fill(0x808080);
        SetBkMode(canvas.DC(), TRANSPARENT);
        MoveToEx(canvas.DC(), 0, 0, nullptr);
        LineTo(canvas.DC(), 30, 0);
        std::string transparent = Rows({c.Row});
        for (char& ch : transparent)
            ch = ch == '.' ? 'm' : ch;
        EXPECT_EQ(canvas.Rows(), transparent) << "style " << c.Style;
    }
}

TEST(LineTo, DashesStayInStepWhenTheStartIsClippedAway)
{
    // The same dotted line drawn on a canvas whose left part is cut off: the dots stay where they
    // were, so scrolling a dotted frame does not make it crawl.
    PixelCanvas whole(12, 1);
    PixelCanvas clipped(12, 1);
    for (PixelCanvas* canvas : {&whole, &clipped}) {
        PenScope pen(canvas->DC(), PS_DOT, 1, 0);
        if (canvas == &clipped)
            ExcludeClipRect(canvas->DC(), 0, 0, 4, 1);
        MoveToEx(canvas->DC(), -100, 0, nullptr);
        LineTo(canvas->DC(), 12, 0);
    }
    EXPECT_EQ(whole.Rows().substr(4), clipped.Rows().substr(4));
    EXPECT_EQ(clipped.Rows().substr(0, 4), "....");
}

TEST(LineTo, XorTwiceRestoresThePicture)
{
    for (int mode : {R2_NOT, R2_XORPEN, R2_NOTXORPEN}) {
        PixelCanvas canvas(9, 9);
        for (int i = 0; i < 81; ++i)
            canvas.Pixel(i % 9, i / 9) = PixelFromColorRef(RGB(i * 3, 255 - i, i * 7 % 256));
        const std::vector<std::uint32_t> before = canvas.Pixels();
        PenScope pen(canvas.DC(), PS_SOLID, 1, RGB(200, 100, 50));
        SetROP2(canvas.DC(), mode);
        for (int pass = 0; pass < 2; ++pass) {
            const TPoint points[] = {{0, 0}, {8, 3}, {2, 8}, {0, 0}};
            Polyline(canvas.DC(), points, 4);
            if (pass == 0) {
                EXPECT_NE(canvas.Pixels(), before) << "mode " << mode;
            }
        }
        EXPECT_EQ(canvas.Pixels(), before) << "mode " << mode;
    }
}

TEST(LineTo, WidePenIsCentredOnTheLineAndXorsEachPixelOnce)
{
    PixelCanvas canvas(9, 7);
    PenScope pen(canvas.DC(), PS_SOLID, 3, 0);
    MoveToEx(canvas.DC(), 2, 3, nullptr);
    LineTo(canvas.DC(), 6, 3);
    // Three rows thick; the round ends reach half the width past both end points (at this width
    // the disc is a full 3x3 square).
    EXPECT_EQ(canvas.Rows(), Rows({".........",
                                   ".........",
                                   ".#######.",
                                   ".#######.",
                                   ".#######.",
                                   ".........",
                                   "........."}));
    // A polyline that turns back on itself still inverts each covered pixel once.
    canvas.Fill(0xFFFFFF);
    SetROP2(canvas.DC(), R2_NOT);
    const TPoint points[] = {{1, 3}, {7, 3}, {1, 3}};
    Polyline(canvas.DC(), points, 3);
    for (std::uint32_t pixel : canvas.Pixels())
        EXPECT_TRUE(ColorRefFromPixel(pixel) == 0 || ColorRefFromPixel(pixel) == 0xFFFFFF);
}

TEST(LineTo, AWideStrokeJustOutsideTheCanvasStillPaintsWhatItReaches)
{
    // A 5-pixel pen covers two rows either side of its line: a line two rows above or below the
    // canvas still paints its edge row, a line three rows away paints nothing.
    struct Case
    {
        int Y;
        std::string Expected;
    };
    const Case cases[] = {
        {-2, Rows({"######", "......", "......"})},
        {-3, Rows({"......", "......", "......"})},
        {4, Rows({"......", "......", "######"})},
        {5, Rows({"......", "......", "......"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Y);
        PixelCanvas canvas(6, 3);
        PenScope pen(canvas.DC(), PS_SOLID, 5, 0);
        MoveToEx(canvas.DC(), -10, c.Y, nullptr);
        LineTo(canvas.DC(), 20, c.Y);
        EXPECT_EQ(canvas.Rows(), c.Expected);
    }
}

TEST(LineTo, OriginsMoveDrawingButNotTheClip)
{
    PixelCanvas canvas(6, 4);
    IntersectClipRect(canvas.DC(), 0, 0, 3, 4);
    SetWindowOrgEx(canvas.DC(), -1, 0, nullptr);  // logical 0 is device 1
    SetViewportOrgEx(canvas.DC(), 0, 2, nullptr);
    MoveToEx(canvas.DC(), 0, 0, nullptr);
    LineTo(canvas.DC(), 5, 0);
    EXPECT_EQ(canvas.Rows(), Rows({"......",
                                   "......",
                                   ".##...",
                                   "......"}));
}

TEST(LineTo, FarAwayEndsCostOnlyTheVisiblePixels)
{
    PixelCanvas canvas(4, 4);
    MoveToEx(canvas.DC(), -2000000000, -2000000000, nullptr);
    LineTo(canvas.DC(), 2000000000, 2000000000);
    EXPECT_EQ(canvas.Rows(), Rows({"#...",
                                   ".#..",
                                   "..#.",
                                   "...#"}));
    MoveToEx(canvas.DC(), 2000000000, -5, nullptr);
    LineTo(canvas.DC(), -2000000000, -5);  // entirely outside
    EXPECT_EQ(canvas.ChangeCount(), 2);
}

TEST(LineTo, NullPenDrawsNothingAndBadHandlesFail)
{
    PixelCanvas canvas(4, 1);
    SelectObject(canvas.DC(), GetStockObject(NULL_PEN));
    MoveToEx(canvas.DC(), 0, 0, nullptr);
    EXPECT_TRUE(LineTo(canvas.DC(), 4, 0));
    EXPECT_EQ(canvas.Rows(), Rows({"...."}));
    EXPECT_FALSE(LineTo(HandleFromId<HDC>(12345), 1, 1));
    EXPECT_FALSE(MoveToEx(nullptr, 1, 1, nullptr));
}

// The walker carries the minor offset from step to step instead of dividing it out for each
// pixel; on every kind of line, cut or not, it must visit exactly the pixels the per-step formula
// gives, in order, with their step numbers.
TEST(WalkLine, StepsAgreeWithThePerStepFormula)
{
    struct Case
    {
        TPoint A, B;
        TRect Bounds;
    };
    const TRect small{0, 0, 40, 30};
    const Case cases[] = {
        {{0, 0}, {39, 7}, small},          {{39, 29}, {0, 2}, small},        {{3, 0}, {10, 29}, small},
        {{10, 29}, {3, 0}, small},         {{0, 0}, {29, 29}, small},        {{5, 5}, {5, 5}, small},
        {{-50, 3}, {90, 25}, small},       {{20, -40}, {25, 70}, small},     {{-100000, 1}, {300000, 17}, small},
        {{7, 100000}, {31, -200000}, small}, {{0, 0}, {1000, 3}, {100, -5, 400, 5}},
        {{-5, -5}, {-1, -1}, small},       {{200000, 0}, {-200000, 29}, small},
    };
    for (const Case& c : cases) {
        std::vector<std::array<long long, 3>> walked, expected;
        WalkLine(c.A, c.B, c.Bounds, [&](int x, int y, long long i) { walked.push_back({x, y, i}); });
        const long long dx = static_cast<long long>(c.B.X) - c.A.X, dy = static_cast<long long>(c.B.Y) - c.A.Y;
        const bool xMajor = std::llabs(dx) >= std::llabs(dy);
        const long long major = xMajor ? std::llabs(dx) : std::llabs(dy);
        const long long minor = xMajor ? std::llabs(dy) : std::llabs(dx);
        const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
        for (long long i = 0; i < major; ++i) {
            const long long m = line_detail::MinorAt(i, major, minor);
            const long long x = c.A.X + (xMajor ? sx * i : sx * m);
            const long long y = c.A.Y + (xMajor ? sy * m : sy * i);
            if (x >= c.Bounds.Left && x < c.Bounds.Right && y >= c.Bounds.Top && y < c.Bounds.Bottom)
                expected.push_back({x, y, i});
        }
        EXPECT_EQ(walked, expected) << c.A.X << "," << c.A.Y << " -> " << c.B.X << "," << c.B.Y;
    }
}
