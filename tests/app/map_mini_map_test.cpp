/*
 * Checks the mini map in two stages. Plain calculations come first, without a window: turning map
 * units into picture pixels, placing the frame, and choosing which sides to anchor to. Then a live
 * mini map is put over a map view on a form and driven by direct mouse calls, with the results
 * read from the view's window, the box's position and the pixels on screen. The link runs both
 * ways: the mouse on the mini map moves the view, and the view's OnChange moves the frame back on
 * the mini map. The last test composes the whole map tab for a screenshot.
 */
#include "app/mini_map_view.h"

#include "app/map_drag.h"
#include "app/map_found_layer.h"

#include "map/mini_map.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "tests/app/map_view_fixture.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// A map of 154 by 142 units over a picture of 77 by 71 pixels: half a pixel per unit, so that
// halves of a pixel are exact.
const MiniMapMapping kHalfMapping = MakeMiniMapMapping(MakeFloatRect(0, 0, 154, 142), 77, 71);

// Each edge is mapped and rounded, then the frame is limited to the picture, then widened to three
// pixels from its left and top. The order shows in the last row: left is 1000 * 0.5 = 500 and
// stays there, so right becomes 503, while the top comes out negative, is raised to 0, and the
// bottom becomes 3.
TEST(MiniMapFrame, RoundsHalvesToEvenClampsToThePictureAndKeepsThreePixels)
{
    // The expected pixels below are worked out from these two scales, so a wrong scale stops the
    // test here. ScaleY is negative because map Y is measured from Bottom: 122 gives (122 - 142) *
    // -0.5 = row 10, and 60 gives row 41.
    ASSERT_FLOAT_EQ(kHalfMapping.ScaleX, 0.5f);
    ASSERT_FLOAT_EQ(kHalfMapping.ScaleY, -0.5f);
    struct Case
    {
        TFloatRect window;
        TRect expected;
    };
    const Case cases[] = {
        {MakeFloatRect(0, 0, 154, 142), {0, 0, 77, 71}},           // the whole map: the whole picture
        {MakeFloatRect(-100, -100, 400, 400), {0, 0, 77, 71}},     // beyond it: clamped
        {MakeFloatRect(20, 60, 80, 122), {10, 10, 40, 41}},        // picture rows run south
        {MakeFloatRect(5, 0, 7, 142), {2, 0, 5, 71}},              // 2.5 -> 2, 3.5 -> 4, then 3 wide
        {MakeFloatRect(20, 20, 20.5f, 20.5f), {10, 61, 13, 64}},   // under a pixel: still 3 by 3
        {MakeFloatRect(1000, 1000, 1001, 1001), {500, 0, 503, 3}}, // far off: off the picture, 3 by 3
    };
    for (const Case& c : cases)
        EXPECT_EQ(MiniMapFrame(c.window, kHalfMapping, 77, 71), c.expected) << FloatRectToStr(c.window);
}

// A mapping is unset as soon as one dimension is zero, even when the other is good, because clicks
// are turned into map points by dividing by both scales.
TEST(MiniMapMapping, BoundsWithoutWidthOrHeightMapNothing)
{
    EXPECT_TRUE(kHalfMapping.IsSet());
    EXPECT_FALSE(MakeMiniMapMapping(MakeFloatRect(5, 0, 5, 710), 77, 71).IsSet());
    EXPECT_FALSE(MakeMiniMapMapping(MakeFloatRect(0, 7, 770, 7), 77, 71).IsSet());
    EXPECT_FALSE(MakeMiniMapMapping(TFloatRect(), 77, 71).IsSet());
}

// Each side is judged alone by the gap between the box and that edge of the view. The limit is not
// the same everywhere: a gap of exactly 30 still anchors left, right and bottom, but no longer
// top. At 292, 198 the right gap is 400 - 369 = 31 and the bottom gap 300 - 269 = 31, so neither
// anchors.
TEST(MiniMapAnchors, FollowTheSidesTheMiniMapWasDroppedNear)
{
    // A 77 by 71 mini map in a 400 by 300 view.
    struct Case
    {
        TPoint at;
        TAnchors expected;
    };
    const Case cases[] = {
        {{4, 4}, TAnchors{akLeft, akTop}},
        {{30, 29}, TAnchors{akLeft, akTop}}, // left at 30 or less, top below 30
        {{31, 30}, TAnchors{}},              // near no side: no anchor at all
        {{160, 100}, TAnchors{}},
        {{321, 227}, TAnchors{akRight, akBottom}}, // right edge 398, bottom 298
        {{293, 199}, TAnchors{akRight, akBottom}}, // right edge 370, bottom 270: exactly at 30
        {{292, 198}, TAnchors{}},
        {{10, 227}, TAnchors{akLeft, akBottom}},
        {{321, 10}, TAnchors{akTop, akRight}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MiniMapAnchors({c.at.X, c.at.Y, c.at.X + 77, c.at.Y + 71}, 400, 300), c.expected)
            << c.at.X << ", " << c.at.Y;
}

// The mini map over the corner of the sample map's view, its picture drawn from the map itself.
class MiniMapViewTest : public MapViewTest
{
protected:
    void SetUp() override
    {
        MapViewTest::SetUp();
        // Anchored on four sides, the view grows and shrinks with the form. The resize test relies
        // on this: in a view of fixed size the mini map's gaps could not change.
        View->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
        Picture.SetSize(77, 71);
        ThsMapSurface overview(nullptr, 77, 71);
        overview.SetMap(RegionMap());
        overview.ShowAllMap();
        Picture.GetCanvas()->Draw(0, 0, overview.GetBitmap());
        // The picture has been copied by now, so the temporary surface lets go of the map before
        // it is destroyed at the end of SetUp.
        overview.SetMap(nullptr);
        Box = new ThsPaintBox(Form);
        Box->SetBounds(4, 4, 77, 71);
        Box->SetParent(View);
        Mini = std::make_unique<MiniMapView>(Box, View, &Picture);
        // Set only after Mini exists, since the handler goes through the pointer.
        Box->OnPaint = [this](TObject*) { Mini->Paint(); };
        Mini->OnPopup = [this](const TPoint& screen) { Popups.push_back(screen); };
        // Without this the frame would stay put when the view moves, and the tests that compare
        // GetFrame with the view's window would fail.
        View->OnChange = [this](TObject*) { Mini->UpdateFrame(); };
        Mini->SetMapping(MakeMiniMapMapping(RegionMap()->GetBounds(), 77, 71));
        test_driver::PumpUntilIdle();
    }
    // The handler on the view uses Mini, so it is removed before Mini is destroyed; the base
    // fixture is taken down last.
    void TearDown() override
    {
        View->OnChange = nullptr;
        Mini.reset();
        MapViewTest::TearDown();
    }

    // Mini is given this bitmap's address. Being declared before Mini, it is also destroyed after
    // it.
    TBitmap Picture;
    ThsPaintBox* Box = nullptr;
    std::unique_ptr<MiniMapView> Mini;
    std::vector<TPoint> Popups;
};

TEST_F(MiniMapViewTest, ALeftClickCentresTheViewAtFifteenTimesTheWholeMap)
{
    const TPoint at{30, 40};
    const MiniMapMapping& m = Mini->GetMapping();
    // The reverse of the frame's mapping. With the half scale used above, pixel 30, 40 would be
    // map point 30 / 0.5 + 0 = 60, 40 / -0.5 + 142 = 62.
    const TFloatPoint point =
        MakeFloatPoint(at.X / m.ScaleX + m.Bounds.Left, at.Y / m.ScaleY + m.Bounds.Bottom);
    Mini->MouseDown(mbLeft, at);
    EXPECT_TRUE(Mini->IsDragging());
    Mini->MouseUp(at);
    EXPECT_FALSE(Mini->IsDragging());
    EXPECT_NEAR(View->GetXScale(), View->GetFullXScale() * 15, 1e-4);
    EXPECT_NEAR(View->GetCenter().X, point.X, 1);
    EXPECT_NEAR(View->GetCenter().Y, point.Y, 1);
    EXPECT_EQ(Mini->GetFrame(), MiniMapFrame(View->GetWindow(), m, 77, 71)) << "the frame follows the view";
    EXPECT_TRUE(Popups.empty());
}

// The history length tells whether a click zoomed, as a change of view adds to it. It is read
// after ScaleMap, so that the test's own scaling is not counted. 60 is the first scale at which
// the click does nothing.
TEST_F(MiniMapViewTest, NoZoomFromSixtyPixelsAMapUnitOnAsOnTheMap)
{
    for (const auto& [scale, zooms] : {std::pair{Single(59), true}, {Single(60), false}, {Single(75), false}}) {
        // The last argument is a multiple of the whole-map scale, so the wanted pixels per unit
        // are divided by that scale.
        View->ScaleMap(View->GetCenter(), 0, scale / View->GetFullXScale());
        ASSERT_NEAR(View->GetXScale(), scale, 0.01);
        const Integer views = View->GetHistory().GetCount();
        Mini->MouseDown(mbLeft, {30, 40});
        Mini->MouseUp({30, 40});
        EXPECT_EQ(View->GetHistory().GetCount() != views, zooms) << "at scale " << scale;
    }
}

// The drag is checked by its width alone: columns 10 and 40 must become the left and right edges
// of the window, and the frame computed back from that window must land on the same columns within
// a pixel.
TEST_F(MiniMapViewTest, ALeftDragShowsTheDraggedPartOfTheMap)
{
    const MiniMapMapping& m = Mini->GetMapping();
    Mini->MouseDown(mbLeft, {10, 12});
    Mini->MouseMove({40, 30});
    Mini->MouseUp({40, 30});
    const Single left = 10 / m.ScaleX + m.Bounds.Left;
    const Single right = 40 / m.ScaleX + m.Bounds.Left;
    EXPECT_NEAR(View->GetWindow().Left, left, 2);
    EXPECT_NEAR(View->GetWindow().Right, right, 2);
    const TRect frame = Mini->GetFrame();
    EXPECT_NEAR(frame.Left, 10, 1);
    EXPECT_NEAR(frame.Right, 40, 1);
}

TEST_F(MiniMapViewTest, DrawsThePictureTheGreyOutlineAndTheRedFrame)
{
    View->ScaleMap(View->GetCenter(), 0, 4);
    test_driver::PumpUntilIdle();
    const TRect frame = Mini->GetFrame();
    // A wider frame than this keeps the middle pixel read below clear of the red border.
    ASSERT_GT(frame.Right - frame.Left, 5);
    const TPoint origin = Box->ClientToScreen({0, 0});
    EXPECT_EQ(test_driver::ReadPixel({origin.X + frame.Left, origin.Y + (frame.Top + frame.Bottom) / 2}),
              RGB(255, 0, 0));
    // Column 76 is the last of the 77, where the outline runs.
    EXPECT_EQ(test_driver::ReadPixel({origin.X + 76, origin.Y + 30}), RGB(0x80, 0x80, 0x80));
    const TPoint inside{origin.X + (frame.Left + frame.Right) / 2, origin.Y + (frame.Top + frame.Bottom) / 2};
    // The middle of the frame must show the picture unchanged: the frame is an outline, not a
    // fill.
    EXPECT_EQ(test_driver::ReadPixel(inside),
              Picture.GetCanvas()->GetPixels((frame.Left + frame.Right) / 2, (frame.Top + frame.Bottom) / 2));
    test_driver::Screenshot(ScreenPath("mini_map.png"));
}

// The box stops with gaps of 2 on the right and bottom, well within the 30 that anchor it there on
// release. The gaps are measured before the form is resized and must be the same after it. A right
// drag also must not open the menu, which belongs to a right press released without moving.
TEST_F(MiniMapViewTest, ARightDragToTheCornerAnchorsItThereThroughAResize)
{
    Mini->MouseDown(mbRight, {10, 10});
    Mini->MouseMove({500, 500}); // far past the corner: it stops 2 pixels inside
    EXPECT_EQ(Box->GetLeft(), View->GetClientWidth() - 77 - 2);
    EXPECT_EQ(Box->GetTop(), View->GetClientHeight() - 71 - 2);
    Mini->MouseUp({500, 500});
    EXPECT_TRUE(Popups.empty());
    EXPECT_EQ(Box->GetAnchors(), (TAnchors{akRight, akBottom}));
    const Integer rightGap = View->GetClientWidth() - Box->GetLeft() - Box->GetWidth();
    const Integer bottomGap = View->GetClientHeight() - Box->GetTop() - Box->GetHeight();
    Form->SetBounds(0, 0, 520, 420);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(View->GetClientWidth() - Box->GetLeft() - Box->GetWidth(), rightGap);
    EXPECT_EQ(View->GetClientHeight() - Box->GetTop() - Box->GetHeight(), bottomGap);
}

TEST_F(MiniMapViewTest, ARightClickOpensTheMenuAndLeavesTheMiniMapWhereItWas)
{
    Mini->MouseDown(mbRight, {20, 20});
    Mini->MouseUp({20, 20});
    ASSERT_EQ(Popups.size(), 1u);
    EXPECT_EQ(Popups[0], Box->ClientToScreen({20, 20}));
    EXPECT_EQ(Box->GetLeft(), 4);
    EXPECT_EQ(Box->GetTop(), 4);
    EXPECT_EQ(Box->GetAnchors(), kDefaultAnchors);
}

// Replaces the good mapping from SetUp with an unset one. The mouse methods are called directly,
// past the disabled box, so they have to ignore both buttons themselves: no view change and no
// menu.
TEST_F(MiniMapViewTest, WithoutAMappingItIsDisabledAndDividesByNothing)
{
    Mini->SetMapping(MakeMiniMapMapping(MakeFloatRect(0, 0, 0, 0), 77, 71));
    EXPECT_FALSE(Box->GetEnabled());
    const TFloatRect window = View->GetWindow();
    Mini->MouseDown(mbLeft, {30, 30});
    Mini->MouseUp({30, 30});
    Mini->MouseDown(mbRight, {30, 30});
    Mini->MouseUp({30, 30});
    EXPECT_TRUE(FloatRectsEqual(View->GetWindow(), window));
    EXPECT_TRUE(Popups.empty());
    test_driver::PumpUntilIdle(); // paints the plain box
}

} // namespace

namespace {
// Host answers for the screenshot: pan mode, a note's text.
class ScreenshotHost : public MapDragHost
{
public:
    bool IsPanButtonDown() override { return true; }
    bool IsZoomButtonDown() override { return false; }
    void ShowMapStatus(const AnsiString&) override {}
    void PopupMapMenu(const TPoint&) override {}
    // Fills in the note and accepts it at once, so the click in AddNote mode finishes without
    // waiting for a user.
    bool EditNote(const AnsiString&, const TPoint&, ThsNamedPointMapObject& note) override
    {
        note.SetText("Встреча в 15:00"_cp);
        note.SetSign(33 + 5);
        note.SetColor(0x0000C0);
        note.SetSize(20);
        return true;
    }
};

TEST_F(MiniMapViewTest, TheMapTabWithFoundPointsANoteTheAreaTheMiniMapAndAHint)
{
    ScreenshotHost host;
    MapDrag drag(View, host);
    View->ScaleMap(View->GetCenter(), 0, 6);
    ShowAllFoundOrgs(RegionMap(), View, "Все"_cp);
    SetSearchAreaLayer(View, FloatRectFromPoints(MapPointAt({40, 150}), MapPointAt({160, 240})));
    drag.SetMapMode(MapMode::AddNote);
    drag.MouseDown(mbLeft, {300, 120});
    drag.MouseUp({300, 120});
    View->UpdateView(true);
    // A rest over a found point shows its name and address.
    auto* found = dynamic_cast<ThsMapLayer*>(RegionMap()->GetLayerById(FoundLayerId));
    ASSERT_NE(found, nullptr);
    for (Integer i = 0; i < found->GetObjectCount(); ++i) {
        auto* point = static_cast<ThsNamedPointMapObject*>(found->GetObjects()->GetItem(i));
        const TPoint pixel = View->MapPointToWindowPoint(point->GetPoint());
        // Takes the first found point well inside this part of the view and stops there. If none
        // lies in it, no hint is asked for and the check on the hint text after the loop reports
        // it.
        if (pixel.X > 120 && pixel.X < 300 && pixel.Y > 60 && pixel.Y < 200) {
            drag.MouseMove(pixel);
            drag.ShowHoverHint();
            break;
        }
    }
    test_driver::PumpUntilIdle();
    EXPECT_NE(View->GetHint(), "");
    test_driver::Screenshot(ScreenPath("map_tab.png"));
}
} // namespace
