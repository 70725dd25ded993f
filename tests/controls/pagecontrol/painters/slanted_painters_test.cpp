// The slanted and OneNote styles: shape points per side kind, shapes turned to each side, regions
// whose pixels match the outlines, hit tests in overlaps, rows, colours and the rotate rule.
#include "controls/foundation/canvas.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/region.h"
#include "controls/pagecontrol/painters/onenote_painter.h"
#include "controls/pagecontrol/painters/slanted_painter.h"
#include "tests/controls/foundation/fake_theme.h"
#include "tests/controls/pagecontrol/painters/painters_test_support.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

using PixelSet = std::set<std::pair<int, int>>;

// The pixels a one-pixel polyline through the points covers, its end point included.
PixelSet PolylinePixels(const TPoints& points, const TRect& area)
{
    // The line is drawn on a scratch bitmap and its black pixels are read back, so the expected
    // outline follows the canvas's own line rasterising, not a formula in the test. The list of
    // points must not be empty, because its last point is read below.
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(area.Width(), area.Height());
    TcxCanvas canvas(bitmap.GetCanvas());
    canvas.FillRectColor({0, 0, area.Width(), area.Height()}, clWhite);
    // The bitmap starts at 0, 0, so the points move by the area's corner, and the same offset is
    // added back when pixels are collected. With an area at 2, 2 the point 5, 18 is drawn at 3, 16
    // and stored as 5, 18.
    TPoints shifted = points;
    for (TPoint& p : shifted)
        p = {p.X - area.Left, p.Y - area.Top};
    canvas.GetPen()->SetColor(clBlack);
    canvas.Polyline(shifted);
    // GDI's Polyline leaves out the pixel at its last point. Without this the outline would be one
    // pixel short of the region it is compared with.
    canvas.SetPixel(shifted.back().X, shifted.back().Y, clBlack);
    PixelSet pixels;
    for (int y = 0; y < area.Height(); ++y)
        for (int x = 0; x < area.Width(); ++x)
            if (ColorToRGB(bitmap.GetCanvas()->GetPixels(x, y)) == 0)
                pixels.insert({x + area.Left, y + area.Top});
    return pixels;
}

PixelSet RegionPixels(const TcxRegion& region, const TRect& area)
{
    // Right and bottom are exclusive. The pixels keep the coordinates of the region, so the set
    // compares directly with one from PolylinePixels for the same area.
    PixelSet pixels;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            if (region.PtInRegionXY(x, y))
                pixels.insert({x, y});
    return pixels;
}

// A map of the area: '#' outline, 'o' outline that the fill also covers, 'f' fill, 'x' only the
// outer region, '!' outline outside the outer region, '.' nothing.
std::string MaskMap(const PixelSet& outline, const PixelSet& fill, const PixelSet& outer, const TRect& area)
{
    std::string text;
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            const bool o = outline.count({x, y}) > 0, f = fill.count({x, y}) > 0, x2 = outer.count({x, y}) > 0;
            // The outline is tested first, so '!' wins even where the fill also covers the pixel.
            // The fill comes next and prints 'f' whether or not the outer region holds it.
            text += o ? (!x2 ? '!' : f ? 'o' : '#') : f ? 'f' : x2 ? 'x' : '.';
        }
        text += '\n';
    }
    return text;
}

// The rectangle of a tab on each side (0 top, 1 bottom, 2 left, 3 right), 40 long and 14 thick.
TRect SideRect(int side) { return side < 2 ? TRect{5, 5, 45, 19} : TRect{5, 5, 19, 45}; }

}  // namespace

// The table fixes the exact corner points. They are inclusive pixels: the rectangle ends at 60 and
// 40, so the outline runs to 59 and 39.
TEST(SlantedShapes, PointsPerSideKindFollowTheTable)
{
    struct Case
    {
        TcxTabSlantKind Kind;
        TcxTabSlantPositions Positions;
        bool Rotate;
        TPoints Points;
        // Entry i names the line from point i to point i + 1, so there is one entry fewer than
        // points. 0 is the left side, 1 the left cut, 2 the top, 3 the right cut and 4 the right
        // side; a line that the shape lacks is left out.
        TLinePositions Lines;
    };
    // A tab on top at L 10, B 40, 50 long and 20 high.
    const TRect r{10, 20, 60, 40};
    // A slant is as wide as the height less one: 19 here, from 10, 39 to 29, 20. The unslanted end
    // of a slanted tab gets a cut of 2 pixels. A cut corner takes 6 pixels, from 10, 26 to 16, 20,
    // and leaves the other corner square, unless neither is chosen: then both get the 2-pixel cut.
    const Case kCases[] = {
        {skSlant, {spLeft}, false, {{10, 39}, {29, 20}, {57, 20}, {59, 22}, {59, 39}}, {1, 2, 3, 4}},
        {skSlant, {spLeft, spRight}, false, {{10, 39}, {29, 20}, {40, 20}, {59, 39}}, {1, 2, 3}},
        {skSlant, {spRight}, false, {{10, 39}, {10, 22}, {12, 20}, {40, 20}, {59, 39}}, {0, 1, 2, 3}},
        {skSlant, {}, false, {{10, 39}, {10, 22}, {12, 20}, {57, 20}, {59, 22}, {59, 39}}, {0, 1, 2, 3, 4}},
        {skCutCorner, {spLeft}, false, {{10, 39}, {10, 26}, {16, 20}, {59, 20}, {59, 39}}, {0, 1, 2, 4}},
        {skCutCorner, {spRight}, false, {{10, 39}, {10, 20}, {53, 20}, {59, 26}, {59, 39}}, {0, 2, 3, 4}},
        {skCutCorner, {}, false, {{10, 39}, {10, 22}, {12, 20}, {57, 20}, {59, 22}, {59, 39}}, {0, 1, 2, 3, 4}},
        // Rotated tabs fall back from slants, but keep their cut corners.
        {skSlant, {spLeft, spRight}, true, {{10, 39}, {10, 22}, {12, 20}, {57, 20}, {59, 22}, {59, 39}}, {0, 1, 2, 3, 4}},
        {skCutCorner, {spLeft}, true, {{10, 39}, {10, 26}, {16, 20}, {59, 20}, {59, 39}}, {0, 1, 2, 4}},
    };
    for (const Case& c : kCases) {
        const TcxPCTabShape shape = BuildSlantedShape(r, c.Kind, c.Positions, c.Rotate);
        EXPECT_EQ(shape.Points, c.Points) << int(c.Kind) << " " << c.Positions.Mask() << " " << c.Rotate;
        EXPECT_EQ(shape.Positions, c.Lines) << int(c.Kind) << " " << c.Positions.Mask() << " " << c.Rotate;
    }
}

// Each shape is built in the frame of a top tab and then turned. The start of the outline stays on
// the page side, so its last point also lies next to the page.
TEST(SlantedShapes, TurnedShapesRenameTheirEdgesAndNudgeTheLastPoint)
{
    struct Case
    {
        int Side;
        TRect Rect;
        TPoints Points;
        // The names are places round the tab counted modulo 8, and turning adds a fixed step: 4
        // for the bottom, 6 for the left, 2 for the right. The left slant, 1, becomes 5, 7 and 3.
        TLinePositions Lines;
    };
    // A tab slanted at both ends, 60 long and 20 thick, on each side.
    const Case kCases[] = {
        {0, {0, 0, 60, 20}, {{0, 19}, {19, 0}, {40, 0}, {60, 20}}, {1, 2, 3}},
        {1, {0, 0, 60, 20}, {{59, 0}, {40, 19}, {19, 19}, {-1, -1}}, {5, 6, 7}},
        {2, {0, 0, 20, 60}, {{20, 60}, {0, 40}, {0, 19}, {20, -1}}, {7, 0, 1}},
        {3, {0, 0, 20, 60}, {{0, 0}, {19, 19}, {19, 40}, {-1, 60}}, {3, 4, 5}},
    };
    // The last point ends one pixel beyond the outline in both directions: the top shape ends at
    // 60, 20 and not at 59, 19. On the left side the first point moves too, to 20, 60 from 19, 59.
    for (const Case& c : kCases) {
        const TcxPCTabShape shape =
            BuildSlantedShape(TopFrameRect(c.Rect, c.Side), skSlant, {spLeft, spRight}, false);
        const TcxPCTabShape turned = TurnShape(shape, c.Rect, c.Side);
        EXPECT_EQ(turned.Points, c.Points) << c.Side;
        EXPECT_EQ(turned.Positions, c.Lines) << c.Side;
    }
}

// For each shape and side the outer region must be exactly the outline plus the fill, with no
// pixel in both and none left over.
TEST(SlantedShapes, RegionsCoverTheOutlineAndFillJustInsideIt)
{
    struct Shape
    {
        TcxTabSlantKind Kind;
        TcxTabSlantPositions Positions;
    };
    const Shape kShapes[] = {{skSlant, {spLeft}}, {skSlant, {spLeft, spRight}}, {skSlant, {}},
                             {skCutCorner, {spLeft, spRight}}, {skCutCorner, {spRight}}};
    for (const Shape& s : kShapes)
        for (int side = 0; side < 4; ++side) {
            const TRect r = SideRect(side);
            const TcxPCTabShape shape = BuildSlantedShape(TopFrameRect(r, side), s.Kind, s.Positions, false);
            // The outline is turned point by point instead of being taken from TurnShape, whose
            // last point is moved beyond the tab. PolylinePixels paints the end point, so the
            // moved one would add pixels outside the outline.
            TPoints outlinePoints = shape.Points;
            for (TPoint& p : outlinePoints)
                p = TcxPCCustomPainter::TransformPoint(r, p, side);
            const TcxPCTabShape turned = TurnShape(shape, r, side);
            // The three pixels of margin let a region that spills over the tab's rectangle show
            // up; they would go unseen if only the rectangle were scanned.
            const TRect area = InflateRectBy(r, 3, 3);
            const PixelSet outline = PolylinePixels(outlinePoints, area);
            const PixelSet fill = RegionPixels(*CreateShapeRegion(turned.Points, turned.Positions, true), area);
            const PixelSet outer = RegionPixels(*CreateShapeRegion(turned.Points, turned.Positions, false), area);
            // One verdict is gathered for the whole shape, so a failure prints a single map and
            // not a message for each pixel.
            bool exact = true;
            // A set's count is 0 or 1, so the inequality holds only when the pixel is in exactly
            // one of outline and fill.
            for (const auto& p : outer)
                exact = exact && PtInRect(r, TPoint{p.first, p.second}) && (outline.count(p) != fill.count(p));
            // The loop above looks only at pixels of the outer region. This one and the next catch
            // outline or fill pixels that lie outside it.
            for (const auto& p : outline)
                exact = exact && outer.count(p) > 0;
            for (const auto& p : fill)
                exact = exact && outer.count(p) > 0;
            EXPECT_TRUE(exact) << int(s.Kind) << " " << s.Positions.Mask() << " side " << side << "\n"
                               << MaskMap(outline, fill, outer, area);
        }
}

namespace
{

// A point in both tabs' clip regions, or (-1, -1).
TPoint OverlapOf(TcxPCCustomPainter* painter, TcxTab* a, TcxTab* b)
{
    // Both regions are asked for by visible index. The scan goes row by row through the first
    // tab's rectangle and returns the first shared pixel, so the answer is the same on every run
    // for the same layout.
    const std::unique_ptr<TcxRegion> first = painter->GetTabClipRegion(a->GetVisibleIndex());
    const std::unique_ptr<TcxRegion> second = painter->GetTabClipRegion(b->GetVisibleIndex());
    const TRect r = a->TabRect();
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (first->PtInRegionXY(x, y) && second->PtInRegionXY(x, y))
                return {x, y};
    return {-1, -1};
}

}  // namespace

TEST_F(PainterTest, SlantedNeighboursOverlapAndTheMainTabWinsTheOverlap)
{
    for (int style : {9, 10}) {
        TcxPageControl* pages = MakePages(style, tpTop, {"Рубрикатор"_cp, "Карта"_cp, "Справка"_cp});
        pages->GetTabSlants()->SetPositions({spLeft, spRight});
        TcxPCCustomPainter* painter = pages->GetPainter();
        TcxTabs* tabs = pages->GetTabs();
        // Each tab becomes the main one in turn, so that both pairs are tried with the main tab on
        // the left, on the right and not in the pair.
        for (int main : {0, 1, 2}) {
            pages->SetActivePageIndex(main);
            for (int i = 0; i < 2; ++i) {
                const TPoint p = OverlapOf(painter, tabs->GetTab(i), tabs->GetTab(i + 1));
                ASSERT_NE(p.X, -1) << style << " tabs " << i << " and " << i + 1 << " overlap";
                // The main tab takes the overlap if it belongs to the pair; otherwise the left
                // neighbour does. With tab 2 as main, the point shared by tabs 0 and 1 belongs to
                // 0; with tab 1 as main it belongs to 1.
                const int expected = main == i || main == i + 1 ? main : i;
                EXPECT_EQ(pages->GetTabAtPoint(p.X, p.Y), expected) << style << " main " << main << " pair " << i;
            }
        }
        if (style == 9) {
            DistancePair distance;
            painter->GetTabsDistance(distance);
            // The overlap is the slant's width, height less one, rounded down to an even number. A
            // height of 20 gives 19 / 2 * 2 = 18, so the distance is -18; a height of 21 gives
            // -20.
            EXPECT_EQ(distance.First, -((painter->CalculateTabNormalHeight() - 1) / 2) * 2);
            // The negative distance makes the next tab start before the previous one ends.
            EXPECT_EQ(tabs->GetTab(1)->TabRect().Left, tabs->GetTab(0)->TabRect().Right + distance.First);
        }
        delete pages;
    }
}

TEST_F(PainterTest, SlantedTabsWithoutPositionsHaveSmallCutsAndDoNotOverlap)
{
    TcxPageControl* pages = MakePages(9, tpTop, {"Рубрикатор"_cp, "Карта"_cp, "Справка"_cp});
    pages->GetTabSlants()->SetPositions({});
    auto* painter = dynamic_cast<TcxPCSlantedPainter*>(pages->GetPainter());
    ASSERT_NE(painter, nullptr);
    DistancePair distance;
    painter->GetTabsDistance(distance);
    // With no slanted side the distance turns positive: one free pixel column lies between
    // neighbours, and the overlap search below must find nothing.
    EXPECT_EQ(distance.First, 1);
    TcxTabs* tabs = pages->GetTabs();
    for (int i = 0; i < 3; ++i) {
        // All five lines are present because the small cuts stand at both top corners, as in the
        // table's rows without positions.
        EXPECT_EQ(painter->GetTabShape(i).Positions, (TLinePositions{0, 1, 2, 3, 4})) << i;
        if (i < 2) {
            EXPECT_EQ(tabs->GetTab(i + 1)->TabRect().Left, tabs->GetTab(i)->TabRect().Right + 1);
            EXPECT_EQ(OverlapOf(painter, tabs->GetTab(i), tabs->GetTab(i + 1)).X, -1);
        }
    }
    EXPECT_EQ(painter->GetMinShapeWidth(), 8);
    delete pages;
}

TEST_F(PainterTest, RotatedSlantedTabsFallBackToStraightSidesAndOneNoteSwitchesRotateOff)
{
    TcxPageControl* pages = MakePages(9, tpTop, {"Рубрикатор"_cp, "Карта"_cp, "Справка"_cp});
    pages->GetTabSlants()->SetPositions({spLeft, spRight});
    pages->SetRotate(true);
    auto* painter = dynamic_cast<TcxPCSlantedPainter*>(pages->GetPainter());
    ASSERT_NE(painter, nullptr);
    // The chosen positions stay set on the control, but the painter reports no slanted side while
    // the tabs are rotated.
    EXPECT_TRUE(painter->GetSlantedSides().Empty());
    EXPECT_EQ(painter->GetTabShape(1).Positions, (TLinePositions{0, 1, 2, 3, 4}));
    EXPECT_EQ(painter->GetMinShapeWidth(), 0);
    pages->GetTabSlants()->SetKind(skCutCorner);
    EXPECT_EQ(painter->GetTabShape(1).Positions, (TLinePositions{0, 1, 2, 3, 4})) << "cut corners stay";
    // The list of lines is the same for small cuts and for cut corners, so the width has to tell
    // them apart. Point 0 is on the left edge and point 2 is where the top begins: 6 pixels apart
    // for a cut corner, 2 for the fallback.
    EXPECT_EQ(painter->GetTabShape(1).Points[2].X - painter->GetTabShape(1).Points[0].X, 6);

    // The control is still rotated here, so the change of style itself has to clear the setting.
    pages->SetStyle(10);
    EXPECT_FALSE(pages->GetRotate());
    EXPECT_FALSE(pages->GetPainter()->AllowRotate());
    EXPECT_THROW(pages->SetRotate(true), Exception);
    // The refused call must leave the setting as it was, not only throw.
    EXPECT_FALSE(pages->GetRotate());
    delete pages;
}

TEST_F(PainterTest, SlantedTabsFillWithAGradientOnlyWithTheOption)
{
    TcxPageControl* pages = MakePages(9, tpTop, {"Рубрикатор"_cp, "Карта"_cp, "Справка"_cp});
    pages->SetActivePageIndex(0);
    pages->SetColor(TColor(0xC08040));
    // Tab 2 is used because it is not the main tab, which is painted plain.
    const TRect r = pages->GetTabs()->GetTab(2)->TabRect();
    const int x = r.Right - 6;
    // The sum of the channels is enough to tell lighter from darker: the plain colour gives 192 +
    // 128 + 64 = 384, whichever order the channels have.
    const auto brightness = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
    std::unique_ptr<TBitmap> shot = Snapshot(pages);
    // Lighter at the outer edge, darker towards the page, neither the plain colour.
    const COLORREF outer = PixelAt(shot.get(), x, r.Top + 1), inner = PixelAt(shot.get(), x, r.Bottom - 1);
    EXPECT_GT(brightness(outer), brightness(Rgb(TColor(0xC08040))));
    EXPECT_LT(brightness(inner), brightness(Rgb(TColor(0xC08040))));
    pages->SetOptions(pages->GetOptions() - TcxPCOptions{pcoGradient});
    // The earlier bitmap holds the old painting, so the control is drawn again after the option
    // goes. Both probes must then give the plain colour exactly.
    shot = Snapshot(pages);
    EXPECT_EQ(PixelAt(shot.get(), x, r.Top + 1), Rgb(TColor(0xC08040)));
    EXPECT_EQ(PixelAt(shot.get(), x, r.Bottom - 1), Rgb(TColor(0xC08040)));
    // The main tab is plain and carries the highlight strip along its top.
    const TRect main = pages->GetTabs()->GetTab(0)->TabRect();
    // Going down from the top: row 0 is the outline, rows 1 to 3 the strip, and row 4 the tab's
    // own colour. Probing rows 1, 3 and 4 fixes the strip at three pixels.
    EXPECT_EQ(PixelAt(shot.get(), main.Left + main.Width() / 2, main.Top), Rgb(clBtnShadow));
    EXPECT_EQ(PixelAt(shot.get(), main.Left + main.Width() / 2, main.Top + 1), Rgb(clHighlight));
    EXPECT_EQ(PixelAt(shot.get(), main.Left + main.Width() / 2, main.Top + 3), Rgb(clHighlight));
    EXPECT_EQ(PixelAt(shot.get(), main.Left + main.Width() / 2, main.Top + 4), Rgb(TColor(0xC08040)));
    // Its join line opens it to the page.
    EXPECT_EQ(PixelAt(shot.get(), main.Left + main.Width() / 2, main.Bottom), Rgb(TColor(0xC08040)));
    // Bottom is exclusive, so this probe hits the first row below the tab. Under a tab that is not
    // the main one the edge line stays closed.
    EXPECT_EQ(PixelAt(shot.get(), r.Left + r.Width() / 2, r.Bottom), Rgb(clBtnShadow));
    delete pages;
}

// Every pixel of the control is painted by some part: the snapshot starts magenta.
TEST_F(PainterTest, SlantedStylesLeaveNoPixelUnpainted)
{
    // The styles run on all four sides, with one row and with several, since the parts that meet
    // at the edges differ in each layout.
    for (int style : {9, 10})
        for (int position = 0; position < 4; ++position)
            for (bool multiLine : {false, true}) {
                TcxPageControl* pages =
                    MakePages(style, TcxTabPosition(position),
                              {"Рубрикатор"_cp, "Карта"_cp, "Справка"_cp, "Найденное"_cp, "Избранное"_cp, "История"_cp},
                              {0, 0, 250, 190});
                pages->SetMultiLine(multiLine);
                // A main tab, a hot tab and ordinary ones are painted together, so a gap in any of
                // these states shows.
                pages->SetActivePageIndex(1);
                pages->GetTabs()->SetHotTab(2);
                std::unique_ptr<TBitmap> shot = Snapshot(pages);
                // The coordinates are collected as text for the failure message. The length is
                // checked before each addition, so a fully unpainted control gives a little over
                // 200 characters and not thousands of entries.
                std::string unpainted;
                for (int y = 0; y < shot->GetHeight(); ++y)
                    for (int x = 0; x < shot->GetWidth(); ++x)
                        if (PixelAt(shot.get(), x, y) == RGB(255, 0, 255) && unpainted.size() < 200)
                            unpainted += " " + std::to_string(x) + "," + std::to_string(y);
                EXPECT_EQ(unpainted, "") << style << " position " << position << " rows " << multiLine;
                delete pages;
            }
}

TEST_F(PainterTest, OneNoteRegionsHoldTheOutlineAndFillInsideIt)
{
    for (int side = 0; side < 4; ++side) {
        TcxPageControl* pages = MakePages(10, TcxTabPosition(side), {"Рубрикатор"_cp, "Карта"_cp, "Справка"_cp},
                                          {0, 0, 300, 300});
        // Tab 0 is examined, so the main tab is put at the far end, where it is not a neighbour of
        // tab 0.
        pages->SetActivePageIndex(2);
        auto* painter = dynamic_cast<TcxPCOneNotePainter*>(pages->GetPainter());
        ASSERT_NE(painter, nullptr);
        TcxTab* tab = pages->GetTabs()->GetTab(0);
        ASSERT_EQ(tab->Side(), side);
        const TRect r = tab->TabRect();
        // The points below are written as for a top tab and then turned, so one set of formulas
        // serves all four sides.
        const TRect top = TopFrameRect(r, side);
        const int L = top.Left, B = top.Bottom, W = top.Width(), H = top.Height();
        const auto turned = [&](TPoints points) {
            for (TPoint& p : points)
                p = TcxPCCustomPainter::TransformPoint(r, p, side);
            return points;
        };
        const TRect area = InflateRectBy(r, 2, 2);
        // With L 0, B 20, W 80 and H 20 the outline runs 1, 19 to 17, 3 at 45 degrees, bends more
        // gently to 22, 0, follows the top to 77, 0, cuts the corner to 79, 2 and goes down to 79,
        // 19.
        const PixelSet outline = PolylinePixels(turned({{L + 1, B - 1}, {L + H - 3, B - H + 3}, {L + H + 2, B - H},
                                                        {L + W - 3, B - H}, {L + W - 1, B - H + 2}, {L + W - 1, B - 1}}),
                                                area);
        // The light line follows the slant and the top one pixel inside the outline; in the same
        // example it runs 2, 19 to 17, 4 to 22, 1 to 76, 1.
        const PixelSet light = PolylinePixels(
            turned({{L + 2, B - 1}, {L + H - 3, B - H + 4}, {L + H + 2, B - H + 1}, {L + W - 4, B - H + 1}}), area);
        // The inner line takes over at the right corner and runs down beside the right side, from
        // 77, 1 through 78, 2 to 78, 19.
        const PixelSet inner = PolylinePixels(turned({{L + W - 3, B - H + 1}, {L + W - 2, B - H + 2}, {L + W - 2, B - 1}}), area);
        const PixelSet fill = RegionPixels(*painter->CreateTabRegion(0, true), area);
        std::unique_ptr<TcxRegion> clip = painter->CreateTabRegion(0, false);
        // The tab's region is cut to the part of the tab that is shown, so the lines and the fill
        // are checked against that part.
        clip->Combine(TcxRegion(tab->ShownRect()), roIntersect);
        const PixelSet outer = RegionPixels(*clip, area);
        const TPoint corner = TcxPCCustomPainter::TransformPoint(r, {L, B - 1}, side);
        bool exact = true;
        for (const PixelSet* lines : {&outline, &light, &inner})
            for (const auto& p : *lines)
                exact = exact && outer.count(p) > 0;
        // Only the outline has to be free of the fill. The light and inner lines may lie on it, so
        // they are not tested here.
        for (const auto& p : outline)
            exact = exact && fill.count(p) == 0;
        for (const auto& p : fill)
            exact = exact && outer.count(p) > 0;
        // Inside the outline nothing is left out: each pixel is a line or the fill; the corner
        // pixel before the outline's start takes the softened colour.
        for (const auto& p : outer)
            exact = exact && (outline.count(p) + light.count(p) + inner.count(p) + fill.count(p) > 0 ||
                              p == std::make_pair(corner.X, corner.Y));
        // The map knows one kind of line, so the three sets are joined for the message only, after
        // the checks that need them apart.
        PixelSet lines = outline;
        lines.insert(light.begin(), light.end());
        lines.insert(inner.begin(), inner.end());
        EXPECT_TRUE(exact) << "side " << side << "\n" << MaskMap(lines, fill, outer, area);
        delete pages;
    }
}

TEST_F(PainterTest, OneNoteOutlinesTakeTheSchemeColoursByTabState)
{
    FakeTheme::Reset(u"NormalColor");
    // The order matters: the theme must be in place before the Office colours are worked out, and
    // the painters' colours are refreshed after those.
    FakeTheme::Install();
    UpdateOffice11Colors();
    RefreshPainterColors();
    ASSERT_EQ(GetOffice11Scheme(), schemeBlue);
    TcxPageControl* pages = MakePages(10, tpTop, {"Рубрикатор"_cp, "Карта"_cp, "Справка"_cp, "Найденное"_cp});
    pages->SetColor(TColor(0xE0E0E0));
    pages->SetActivePageIndex(1);
    pages->GetTabs()->SetHotTab(2);
    std::unique_ptr<TBitmap> shot = Snapshot(pages);
    struct Case
    {
        int Tab;
        COLORREF Outline, Light;
    };
    const TColor face(0xE0E0E0);
    // Tab 1 is the main tab, tab 2 the hot one and tab 3 an ordinary one. The hot tab has the same
    // colour on both lines.
    const Case kCases[] = {
        {1, RGB(59, 97, 156), Rgb(MixColors(clWhite, face, 60))},
        {2, RGB(0, 0, 128), RGB(0, 0, 128)},
        {3, RGB(0, 53, 154), Rgb(MixColors(MixColors(clWhite, TColor(RGB(117, 166, 241)), 50), face, 50))},
    };
    for (const Case& c : kCases) {
        const TRect r = pages->GetTabs()->GetTab(c.Tab)->TabRect();
        // On the flat top, right of the slant and clear of the rounded corner.
        const int x = r.Right - 8;
        // The top row of the tab is the outline and the next row the light line, as in the
        // geometry checked above.
        EXPECT_EQ(PixelAt(shot.get(), x, r.Top), c.Outline) << c.Tab;
        EXPECT_EQ(PixelAt(shot.get(), x, r.Top + 1), c.Light) << c.Tab;
    }
    // The page's edge and the frame of the row take scheme colour 1, the main tab opens to the page.
    const TRect main = pages->GetTabs()->GetTab(1)->TabRect();
    EXPECT_EQ(PixelAt(shot.get(), main.Right - 8, main.Bottom), Rgb(face));
    const TRect last = pages->GetTabs()->GetTab(3)->TabRect();
    EXPECT_EQ(PixelAt(shot.get(), last.Right - 8, last.Bottom), RGB(59, 97, 156));
    delete pages;
    // The colours are shared beyond this test, so they are worked out again once the theme is
    // gone; otherwise later tests would start with the blue scheme.
    FakeTheme::Remove();
    UpdateOffice11Colors();
    RefreshPainterColors();
}

TEST_F(PainterTest, SlantedRowsStartPastTheirMarginsAndKeepTheShapeWidth)
{
    struct Case
    {
        int Style;
        TcxTabSlantKind Kind;
        TcxTabSlantPositions Positions;
        // The expected left edge of the row's first tab: a left slant needs one pixel of margin,
        // OneNote four, and small cuts or cut corners none.
        int FirstLeft;
    };
    const Case kCases[] = {{9, skSlant, {spLeft}, 1}, {9, skSlant, {}, 0}, {9, skCutCorner, {spLeft}, 0},
                           {10, skSlant, {}, 4}};
    for (const Case& c : kCases) {
        // The first caption is empty, so the tab's width comes from the shape and not from text.
        TcxPageControl* pages = MakePages(c.Style, tpTop, {"", "Карта"_cp});
        pages->GetTabSlants()->SetKind(c.Kind);
        pages->GetTabSlants()->SetPositions(c.Positions);
        pages->SetOptions(pages->GetOptions() + TcxPCOptions{pcoNoArrows} - TcxPCOptions{pcoAlwaysShowGoDialogButton});
        auto* painter = dynamic_cast<TcxPCSlantedPainter*>(pages->GetPainter());
        ASSERT_NE(painter, nullptr);
        const int height = painter->CalculateTabNormalHeight();
        // The cut depends on the height for the slanted shapes only. At a height of 20 it is 22
        // for OneNote, where the outline above reaches the flat top, 19 for a slant and always 6
        // for a cut corner.
        const int cut = c.Style == 10 ? height + 2 : c.Kind == skSlant ? height - 1 : 6;
        EXPECT_EQ(painter->CutValue(), cut) << c.Style;
        const TRect empty = pages->GetTabs()->GetTab(0)->TabRect();
        EXPECT_EQ(empty.Left, c.FirstLeft) << c.Style << " " << c.Positions.Mask();
        EXPECT_EQ(empty.Top, 0) << c.Style << " " << c.Positions.Mask() << ": the margins lie at the row's ends";
        // A tab without caption or image is as wide as its shape needs.
        const int n = int(c.Positions.Contains(spLeft)) + int(c.Positions.Contains(spRight));
        // Small cuts need 8 pixels. At a height of 20 one slant needs 19 - 2 + 8 = 25 and OneNote
        // 22 + 4 = 26, while one cut corner needs 6 + 1 + 4 = 11 at any height.
        int least = 8;
        if (c.Style == 10)
            least = cut + 4;
        else if (n > 0)
            least = c.Kind == skSlant ? cut * n - 2 * n + 8 : cut * n + (2 - n) + 4;
        EXPECT_EQ(empty.Width(), least) << c.Style << " " << c.Positions.Mask();
        delete pages;
    }
}
