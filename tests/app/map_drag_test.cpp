/*
 * Checks how mouse and menu-key input on a map view turns into pans, zooms, searches, notes, hints
 * and menus. Table tests cover the distance text and two rectangle helpers first. After them a
 * fixture joins a MapDrag to a map view and to a recording host that stands in for the window: the
 * tests feed in presses, moves and releases, and MapDrag changes the view or calls the host, which
 * logs the call and gives back a preset answer. The tests then compare that log, the view's window
 * and scale, and the map's layers with values worked out from pixels. Expected map points are
 * mostly taken before the input, because a pan or zoom changes what a pixel stands for.
 */
#include "app/map_drag.h"

#include "app/map_found_layer.h"
#include "directory/constraints.h"
#include "directory/org_list.h"
#include "platform/forms/application.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/hint_window.h"
#include "platform/user/messages.h"
#include "platform/user/test_driver.h"
#include "platform/user/virtual_keys.h"
#include "tests/app/map_view_fixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

// Significant digits count from the first nonzero one, so 0.012345 keeps four digits after its
// leading zeros and gives 0,01235, while 1234.56 has none left for a fraction and rounds to 1235.
// Trailing zeros are dropped: 1 stays "1 km".
TEST(MapDistanceText, FourSignificantDigitsWithTheLocaleSeparator)
{
    struct Case
    {
        Single km;
        const char* expected;
    };
    const Case cases[] = {{0, "0 km"}, {0.01f, "0,01 km"},     {0.012345f, "0,01235 km"},
                          {1, "1 km"}, {12.3456f, "12,35 km"}, {1234.56f, "1235 km"}};
    for (const Case& c : cases)
        EXPECT_EQ(MapDistanceText(c.km), c.expected) << c.km;
}

// Left, Top and Right come back as dragged and just Bottom is recomputed, as Top plus or minus the
// width times the window's height/width ratio.
TEST(FitRectToWindowProportions, TakesTheWindowsProportionsKeepingTheDragsDirection)
{
    const TFloatRect window = MakeFloatRect(0, 0, 400, 300); // height / width 0.75
    struct Case
    {
        TFloatRect drag;
        Single expectedBottom;
    };
    // The width is 100 in the first five cases, so the height is 100 * 0.75 = 75 and Bottom is 20
    // + 75 = 95, or 20 - 75 = -55 for the upward drag. With no width the height is 0 and Bottom
    // equals Top.
    const Case cases[] = {
        {MakeFloatRect(10, 20, 110, 25), 95},  // narrowed to 100 x 75
        {MakeFloatRect(10, 20, 110, 500), 95}, // widened
        {MakeFloatRect(10, 20, 110, 5), -55},  // the drag went the other way: so does the fit
        {MakeFloatRect(110, 20, 10, 40), 95},  // a leftward drag: the width counts as its size
        {MakeFloatRect(10, 20, 110, 20), 95},  // a level drag still gets a height
        {MakeFloatRect(10, 20, 10, 80), 20},   // no width: no height
    };
    for (const Case& c : cases) {
        const TFloatRect fitted = FitRectToWindowProportions(c.drag, window);
        EXPECT_FLOAT_EQ(fitted.Bottom, c.expectedBottom) << FloatRectToStr(c.drag);
        // These edges are compared exactly, not within a tolerance, because the fit must hand them
        // through unchanged, even when Left is greater than Right.
        EXPECT_EQ(fitted.Left, c.drag.Left);
        EXPECT_EQ(fitted.Top, c.drag.Top);
        EXPECT_EQ(fitted.Right, c.drag.Right);
    }
}

// A drag with no width or no height counts as a click, and the square is centred on its starting
// corner: 100 - 2.5 = 97.5 to 100 + 2.5 = 102.5. A real drag comes back as it was made, with
// Bottom 150 still less than Top 200.
TEST(AreaSearchRect, AClickSearchesTheSquareAroundItsPoint)
{
    struct Case
    {
        TFloatRect drag;
        TFloatRect expected;
    };
    const Case cases[] = {
        {MakeFloatRect(100, 200, 100, 200), MakeFloatRect(97.5f, 197.5f, 102.5f, 202.5f)},
        {MakeFloatRect(100, 200, 100, 260), MakeFloatRect(97.5f, 197.5f, 102.5f, 202.5f)}, // no width
        {MakeFloatRect(100, 200, 180, 200), MakeFloatRect(97.5f, 197.5f, 102.5f, 202.5f)}, // no height
        {MakeFloatRect(100, 200, 180, 150), MakeFloatRect(100, 200, 180, 150)},            // a real drag
    };
    for (const Case& c : cases)
        EXPECT_TRUE(FloatRectsEqual(AreaSearchRect(c.drag), c.expected)) << FloatRectToStr(c.drag);
}

// What a window would do, recorded; the answers to its questions are queued by the test.
class RecordingHost : public MapDragHost
{
public:
    // Both button states come from the one PanDown flag, so exactly one of pan and zoom is down at
    // a time.
    bool IsPanButtonDown() override { return PanDown; }
    bool IsZoomButtonDown() override { return !PanDown; }
    void ShowMapStatus(const AnsiString& text) override { Statuses.push_back(text); }
    void PopupMapMenu(const TPoint& screen) override { Popups.push_back(screen); }
    void RunSearch(TConstraintList* constraints, const AnsiString& description) override
    {
        // A failed ASSERT returns from RunSearch alone, not from the test. The search then goes
        // unrecorded, and the size check on SearchDescriptions in the calling test stops it there.
        ASSERT_EQ(constraints->GetCount(), 1);
        auto* area = dynamic_cast<TCoordConstraint*>(constraints->GetItem(0));
        ASSERT_NE(area, nullptr);
        SearchedAreas.push_back(area->Area);
        SearchDescriptions.push_back(description);
        // The search shows the organisations in the area, as the search road would.
        TIndexArray found;
        // Filter collects the matching rows and SetSubset hands them to the list, so a test can
        // read the size of the result from OrgList()->GetOrgCount() after a drag.
        OrgList()->Filter(*constraints, found);
        OrgList()->SetSubset(found);
    }
    bool ConfirmManyOnMap() override
    {
        // Counted before the answer is given, so a question answered with No is seen by the tests
        // too.
        ++ManyQuestions;
        return ManyAnswer;
    }
    void SearchAreaSet() override { ++AreaSets; }
    void ShowPointInfo(const AnsiString& text) override { PointInfos.push_back(text); }
    // The note is filled in even when the answer is going to be No. A cancelled note therefore has
    // a text and a sign like any other, and the return value is what tells the caller to drop it.
    bool EditNote(const AnsiString& caption, const TPoint&, ThsNamedPointMapObject& note) override
    {
        NoteCaptions.push_back(caption);
        note.SetText(NoteText);
        note.SetSign(33);
        note.SetColor(255);
        note.SetSize(20);
        return NoteAnswer;
    }
    bool ConfirmDeleteNote(const AnsiString& question) override
    {
        DeleteQuestions.push_back(question);
        // With no answer queued the reply is No, so an unexpected question deletes nothing. The
        // check also keeps front and pop_front off an empty deque, where both are undefined.
        const bool yes = DeleteAnswers.empty() ? false : DeleteAnswers.front();
        if (!DeleteAnswers.empty())
            DeleteAnswers.pop_front();
        return yes;
    }
    // No timer runs here. A test sees that a rest was started and then calls ShowHoverHint itself,
    // in place of the timer running out.
    void StartHoverTimer() override { ++HoverStarts; }

    bool PanDown = true;
    std::vector<AnsiString> Statuses;
    std::vector<TPoint> Popups;
    std::vector<TFloatRect> SearchedAreas;
    std::vector<AnsiString> SearchDescriptions;
    int ManyQuestions = 0;
    bool ManyAnswer = true;
    int AreaSets = 0;
    std::vector<AnsiString> PointInfos;
    std::vector<AnsiString> NoteCaptions;
    AnsiString NoteText = "встреча"_cp;
    bool NoteAnswer = true;
    std::vector<AnsiString> DeleteQuestions;
    std::deque<bool> DeleteAnswers;
    int HoverStarts = 0;
};

class MapDragTest : public MapViewTest
{
protected:
    // The base SetUp runs first because MapDrag is built on the fixture's View.
    void SetUp() override
    {
        MapViewTest::SetUp();
        Drag = std::make_unique<MapDrag>(View, Host);
    }
    // MapDrag goes before the base fixture is torn down, since it was built on the view. Host is a
    // plain member and outlives it.
    void TearDown() override
    {
        Drag.reset();
        MapViewTest::TearDown();
    }

    // Calls the handlers directly with client pixels of the view. The move is sent even when both
    // points are the same, so a click passes through MouseMove as well.
    void Press(TMouseButton button, const TPoint& from, const TPoint& to)
    {
        Drag->MouseDown(button, from);
        Drag->MouseMove(to);
        Drag->MouseUp(to);
    }
    void Click(TMouseButton button, const TPoint& at) { Press(button, at, at); }
    // Zooms in to factor times the whole-map scale around the view's centre.
    void ZoomTo(Single factor) { View->ScaleMap(View->GetCenter(), 0, factor); }

    RecordingHost Host;
    std::unique_ptr<MapDrag> Drag;
};

TEST_F(MapDragTest, APanDrawsTheKeptPictureShiftedAndScrollsOnRelease)
{
    ZoomTo(4);
    TBitmap before;
    // Copied before the press, because the comparison below needs the pixels as they stood before
    // the drag drew anything.
    before.Assign(View->GetBitmap());
    const TFloatRect window = View->GetWindow();
    const TPoint from{200, 150}, to{250, 170};
    // Both points are read through the window as it is now. After the release the same pixels
    // would give other map points.
    const TFloatPoint pressPoint = MapPointAt(from), releasePoint = MapPointAt(to);

    Drag->MouseDown(mbLeft, from);
    EXPECT_EQ(Drag->GetDragMode(), DragMode::Pan);
    EXPECT_EQ(Host.Statuses.back(), "сдвиг карты"_cp);
    EXPECT_TRUE(View->GetMouseCapture());
    Drag->MouseMove(to);
    // The picture follows the mouse: each pixel of the old picture now stands 50 right, 20 down;
    // the strip it uncovered is white.
    TCanvas* now = View->GetCanvas();
    // The pixel at (10, 10) must turn up at (60, 30), and so on. The bounds check skips a sample
    // whose shifted place would fall outside the bitmap.
    for (const TPoint& p : {TPoint{10, 10}, TPoint{120, 60}, TPoint{300, 200}, TPoint{70, 250}})
        if (p.X + 50 < View->GetBitmap()->GetWidth() && p.Y + 20 < View->GetBitmap()->GetHeight()) {
            EXPECT_EQ(now->GetPixels(p.X + 50, p.Y + 20), before.GetCanvas()->GetPixels(p.X, p.Y)) << p.X;
        }
    // (20, 5) lies left of x = 50 and above y = 20, so no pixel of the old picture lands on it.
    EXPECT_EQ(now->GetPixels(20, 5), clWhite);
    EXPECT_TRUE(FloatRectsEqual(View->GetWindow(), window)) << "the map is not redrawn while panning";
    const AnsiString status = Host.Statuses.back();
    EXPECT_EQ(status, "сдвиг карты, расстояние "_cp + MapDistanceText(DistanceKm(pressPoint, releasePoint)));

    Drag->MouseUp(to);
    EXPECT_FALSE(View->GetMouseCapture());
    EXPECT_EQ(Drag->GetDragMode(), DragMode::None);
    EXPECT_EQ(Host.Statuses.back(), "");
    // The window moves against the drag: with the mouse going right, the release point has the
    // larger X and Left shrinks by the difference. That puts the pressed map point under the
    // cursor at the release.
    EXPECT_NEAR(View->GetWindow().Left, window.Left + (pressPoint.X - releasePoint.X), 0.01);
    EXPECT_NEAR(View->GetWindow().Top, window.Top + (pressPoint.Y - releasePoint.Y), 0.01);
    EXPECT_TRUE(Host.Popups.empty());
}

TEST_F(MapDragTest, AZoomClickDoublesTheScaleAroundThePressPoint)
{
    Host.PanDown = false;
    const Single scale = View->GetXScale();
    const TFloatPoint point = MapPointAt({120, 80});
    Click(mbLeft, {120, 80});
    EXPECT_FLOAT_EQ(View->GetXScale(), scale * 2);
    EXPECT_NEAR(View->GetCenter().X, point.X, 0.5);
    EXPECT_NEAR(View->GetCenter().Y, point.Y, 0.5);
    // The first status is the one to check, as later events of the same click may replace it.
    EXPECT_EQ(Host.Statuses.front(), "увеличение масштаба в 2 раза"_cp);
}

TEST_F(MapDragTest, ALongZoomDragShowsTheRectangleInTheViewsProportions)
{
    Host.PanDown = false;
    const TFloatRect window = View->GetWindow();
    // Worked out with the same helper before the press, since the zoom changes both the window and
    // what the pixels map to.
    const TFloatRect expected = FitRectToWindowProportions(
        FloatRectFromPoints(MapPointAt({100, 100}), MapPointAt({200, 120})), window);
    Drag->MouseDown(mbLeft, {100, 100});
    Drag->MouseMove({200, 120});
    // In code page 1251 a character is one byte, so 29 is the length of the fixed text, and
    // whatever follows it is left out of the comparison.
    EXPECT_EQ(Host.Statuses.back().substr(0, 29), "увеличение выделения на карте"_cp);
    Drag->MouseUp({200, 120});
    // The fit keeps the direction of the drag, so its edges may be in reverse order. They are
    // sorted before being compared with the view's window.
    TFloatRect normal = expected;
    NormalizeFloatRect(normal);
    EXPECT_NEAR(View->GetWindow().Left, normal.Left, 1);
    EXPECT_NEAR(View->GetWindow().Right, normal.Right, 1);
    EXPECT_NEAR(FloatRectHeight(View->GetWindow()) / FloatRectWidth(View->GetWindow()),
                FloatRectHeight(window) / FloatRectWidth(window), 0.01);
}

// The limit itself belongs to the refused side: 59 still zooms, 60 and 75 do not, for a click and
// for a drag alike.
TEST_F(MapDragTest, NoMouseZoomFromSixtyPixelsAMapUnitOn)
{
    Host.PanDown = false;
    struct Case
    {
        Single scale;
        bool zooms;
    };
    for (const Case c : {Case{59, true}, Case{60, false}, Case{75, false}})
        for (const bool click : {true, false}) {
            // ZoomTo takes a multiple of the whole-map scale, so the wanted scale is divided by
            // that scale to get the factor.
            ZoomTo(c.scale / View->GetFullXScale());
            ASSERT_NEAR(View->GetXScale(), c.scale, 0.01);
            // Read after ZoomTo, so that a view stored by the setup is not taken for one made by
            // the mouse. A change in the count is the sign that the mouse zoomed.
            const Integer views = View->GetHistory().GetCount();
            if (click)
                Click(mbLeft, {150, 150});
            else
                Press(mbLeft, {100, 100}, {300, 250});
            EXPECT_EQ(View->GetHistory().GetCount() != views, c.zooms)
                << (click ? "a click" : "a drag") << " at scale " << c.scale;
        }
}

// Covers the normal, search and search-area modes. In the note modes the right button acts on the
// point instead, as the notes test shows.
TEST_F(MapDragTest, ARightClickOpensTheMenuAndChangesNothingElse)
{
    for (MapMode mode : {MapMode::Normal, MapMode::SelectAndSearch, MapMode::SetSearchArea}) {
        Drag->SetMapMode(mode);
        const Integer views = View->GetHistory().GetCount();
        const Integer layers = RegionMap()->GetLayerCount();
        Click(mbRight, {40, 50});
        ASSERT_FALSE(Host.Popups.empty());
        // The host is given screen coordinates, while the handlers take client pixels.
        EXPECT_EQ(Host.Popups.back(), View->ClientToScreen({40, 50}));
        EXPECT_EQ(View->GetHistory().GetCount(), views);
        EXPECT_EQ(RegionMap()->GetLayerCount(), layers);
        EXPECT_EQ(Drag->GetDragMode(), DragMode::None);
        EXPECT_FALSE(View->GetMouseCapture());
    }
    EXPECT_EQ(Host.Popups.size(), 3u);
}

// The menu key and Shift+F10 open the map's menu in the middle of the view; a request that comes
// with the mouse's point is left to the button's release, which opened the menu already.
TEST_F(MapDragTest, TheMenuKeyOpensTheMenuInTheMiddleOfTheView)
{
    // Keyboard input goes to the focused window, so the view needs the focus before the keys are
    // pressed.
    View->SetFocus();
    test_driver::PressKey(VK_APPS);
    const TPoint middle = View->ClientToScreen({View->GetClientWidth() / 2, View->GetClientHeight() / 2});
    ASSERT_EQ(Host.Popups.size(), 1u);
    EXPECT_EQ(Host.Popups.back(), middle);
    test_driver::PressKey(VK_F10, test_driver::kShift);
    ASSERT_EQ(Host.Popups.size(), 2u);
    EXPECT_EQ(Host.Popups.back(), middle);
    // A context menu request from the keyboard carries the position (-1, -1). This one carries a
    // real screen point, as a right click does, and must not open a second menu.
    View->Perform(WM_CONTEXTMENU, WPARAM(View->GetHandle()), PointToLParam(View->ClientToScreen({40, 50})));
    EXPECT_EQ(Host.Popups.size(), 2u);
}

TEST_F(MapDragTest, TheWheelZoomsAroundThePointUnderTheCursor)
{
    const TPoint pixel{300, 60};
    const TFloatPoint point = MapPointAt(pixel);
    const Single scale = View->GetXScale();
    // Unlike the press, move and release handlers, MouseWheel takes a screen point.
    EXPECT_TRUE(Drag->MouseWheel(/*up=*/true, View->ClientToScreen(pixel)));
    EXPECT_FLOAT_EQ(View->GetXScale(), scale * 1.1f);
    EXPECT_NEAR(View->GetCenter().X, point.X, 0.5);
    EXPECT_NEAR(View->GetCenter().Y, point.Y, 0.5);
    EXPECT_TRUE(Drag->MouseWheel(/*up=*/false, View->ClientToScreen({200, 150})));
    // A step up multiplies by 1.1 and a step down by 0.9, so the two do not cancel: a scale of 1
    // would end at 0.99. The whole-map scale is the lower bound, which is why the larger of the
    // two values is expected.
    EXPECT_NEAR(View->GetXScale(), std::max(scale * 1.1f * 0.9f, View->GetFullXScale()), 1e-4);
    View->UndoView();
    EXPECT_FLOAT_EQ(View->GetXScale(), scale * 1.1f);
}

TEST_F(MapDragTest, SettingTheSearchAreaMakesTheHatchedLayerAndReturnsToPan)
{
    Drag->SetMapMode(MapMode::SetSearchArea);
    // Dragged from the lower right to the upper left, so the stored rectangle matches the expected
    // one only if its edges were put in order.
    Drag->MouseDown(mbLeft, {250, 200});
    EXPECT_EQ(Drag->GetDragMode(), DragMode::Rectangle);
    Drag->MouseMove({100, 80});
    EXPECT_EQ(Host.Statuses.back().substr(0, 40), "выделение области для поиска организаций"_cp);
    EXPECT_NE(Host.Statuses.back().find(", расстояние "_cp), AnsiString::npos);
    Drag->MouseUp({100, 80});
    EXPECT_EQ(Host.AreaSets, 1);
    auto* layer = dynamic_cast<ThsMapLayer*>(RegionMap()->GetLayerById(SearchAreaLayerId));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetName(), "область поиска на карте"_cp);
    EXPECT_TRUE(layer->IsVisible());
    EXPECT_TRUE(PenDataEquals(layer->GetPen(), SearchAreaPen));
    EXPECT_TRUE(BrushDataEquals(layer->GetBrush(), SearchAreaBrush));
    ASSERT_EQ(layer->GetObjectCount(), 1);
    auto* area = dynamic_cast<TFloatRectMapObject*>(layer->GetObjects()->GetItem(0));
    ASSERT_NE(area, nullptr);
    TFloatRect expected = FloatRectFromPoints(MapPointAt({250, 200}), MapPointAt({100, 80}));
    NormalizeFloatRect(expected);
    EXPECT_TRUE(FloatRectsEqual(area->GetRect(), expected));
    // The area shows hatched inside the rectangle and the map stays itself outside it.
    const TRect pixels = View->MapRectToWindowRect(expected);
    // Samples the middle row of the rectangle, staying four pixels inside its left and right
    // edges. A hatch colours just some of the pixels, so a minimum count is asked for and not a
    // full row.
    int hatch = 0;
    for (int x = pixels.Left + 4; x < pixels.Right - 4; ++x)
        hatch += View->GetCanvas()->GetPixels(x, (pixels.Top + pixels.Bottom) / 2) == TColor(0xFF8000);
    EXPECT_GT(hatch, 5) << "the orange cross hatch";

    // A second area replaces the first.
    Drag->MouseDown(mbLeft, {10, 10});
    Drag->MouseUp({40, 40});
    layer = dynamic_cast<ThsMapLayer*>(RegionMap()->GetLayerById(SearchAreaLayerId));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetObjectCount(), 1);
}

TEST_F(MapDragTest, SelectAndSearchAsksBeforeReplacingTheFoundLayer)
{
    // A found layer from an earlier command.
    ZoomTo(2);
    ASSERT_GT(ShowAllFoundOrgs(RegionMap(), View, "раньше"_cp), 0);
    Drag->SetMapMode(MapMode::SelectAndSearch);

    // A whole-view rectangle finds more than 500 organisations: No leaves the old layer.
    View->ShowAllMap();
    Host.ManyAnswer = false;
    Press(mbLeft, {1, 1}, {398, 298});
    ASSERT_EQ(Host.SearchDescriptions.size(), 1u);
    EXPECT_EQ(Host.SearchDescriptions[0].substr(0, 26), "область поиска на карте: ["_cp);
    // RunSearch has replaced the list's subset by now, so this count is the size of the search
    // result and confirms that the question was due.
    ASSERT_GT(OrgList()->GetOrgCount(), 500);
    EXPECT_EQ(Host.ManyQuestions, 1);
    ASSERT_NE(RegionMap()->GetLayerById(FoundLayerId), nullptr);
    EXPECT_EQ(RegionMap()->GetLayerById(FoundLayerId)->GetName(), "раньше"_cp);

    // Yes builds the new one, named after the search.
    Host.ManyAnswer = true;
    Press(mbLeft, {1, 1}, {398, 299});
    EXPECT_EQ(Host.ManyQuestions, 2);
    ThsMapCustomLayer* found = RegionMap()->GetLayerById(FoundLayerId);
    ASSERT_NE(found, nullptr);
    // The layer takes its name from the description passed to RunSearch, so the latest recorded
    // one must match.
    EXPECT_EQ(found->GetName(), Host.SearchDescriptions.back());
    EXPECT_EQ(Drag->GetMapMode(), MapMode::SelectAndSearch) << "the mode stays";

    // A click searches the square of 2.5 map units around its point, without asking.
    const TFloatPoint point = MapPointAt({200, 150});
    Click(mbLeft, {200, 150});
    EXPECT_TRUE(FloatRectsEqual(Host.SearchedAreas.back(), MakeFloatRect(point.X - 2.5f, point.Y - 2.5f,
                                                                         point.X + 2.5f, point.Y + 2.5f)));
    EXPECT_EQ(Host.ManyQuestions, 2);
}

TEST_F(MapDragTest, NotesAreAddedWithTheirPointsCaptionAndDeletedOneQuestionEach)
{
    ThsMapLayer* notes = NotesLayer();
    ASSERT_NE(notes, nullptr);
    const Integer before = notes->GetObjectCount();
    ZoomTo(8);
    Drag->SetMapMode(MapMode::AddNote);
    const TPoint at{160, 120};
    const TFloatPoint point = MapPointAt(at);
    Drag->MouseDown(mbLeft, at);
    Drag->MouseMove({170, 125});
    EXPECT_NE(Host.Statuses.back().find(", [центр "_cp), AnsiString::npos) << "a circle text while moving";
    Drag->MouseUp(at);
    ASSERT_EQ(Host.NoteCaptions.size(), 1u);
    EXPECT_EQ(Host.NoteCaptions[0], "Информация о точке "_cp + FloatPointToStr(point));
    ASSERT_EQ(notes->GetObjectCount(), before + 1);
    // A second note at the same place, a cancelled third.
    Host.NoteText = "вторая"_cp;
    // The right button adds a note here just as the left one does.
    Click(mbRight, at);
    Host.NoteAnswer = false;
    Click(mbLeft, at);
    // Two notes, not three: the cancelled one was filled in by EditNote but must not reach the
    // layer.
    ASSERT_EQ(notes->GetObjectCount(), before + 2);
    EXPECT_TRUE(Host.Popups.empty()) << "in the note modes every button acts on the point";
    // The hover hint gives both texts, a line each.
    EXPECT_NE(MapHoverText(View, point).find("встреча\r\nвторая"_cp), AnsiString::npos);

    Drag->SetMapMode(MapMode::DeleteNotes);
    // The answers are used in the order of the questions: No keeps the first note and Yes deletes
    // the second, which leaves before + 2 - 1 notes.
    Host.DeleteAnswers = {false, true};
    Click(mbLeft, at);
    ASSERT_EQ(Host.DeleteQuestions.size(), 2u);
    EXPECT_EQ(Host.DeleteQuestions[0], "Действительно удалить заметку: встреча?"_cp);
    EXPECT_EQ(Host.DeleteQuestions[1], "Действительно удалить заметку: вторая?"_cp);
    ASSERT_EQ(notes->GetObjectCount(), before + 1);
    EXPECT_NE(MapHoverText(View, point).find("встреча"_cp), AnsiString::npos);
    EXPECT_EQ(MapHoverText(View, point).find("вторая"_cp), AnsiString::npos);
}

TEST_F(MapDragTest, ShowCoordinatesGivesTheReleasePointsText)
{
    Drag->SetMapMode(MapMode::ShowCoordinates);
    Click(mbLeft, {33, 44});
    ASSERT_EQ(Host.PointInfos.size(), 1u);
    EXPECT_EQ(Host.PointInfos[0], FloatPointToStr(MapPointAt({33, 44})));
}

TEST_F(MapDragTest, ARestOverFoundPointsHintsTheirNameAndAddress)
{
    TOrgRecord org;
    Integer row = 0;
    for (; row < OrgList()->GetOrgCount(); ++row) {
        OrgList()->GetOrg(row, org);
        if (HasMapPosition(org))
            break;
    }
    ASSERT_TRUE(ShowOneFoundOrg(RegionMap(), View, org, FoundPointText(org, row), 75));
    // Converted after the found point is shown, so that the pixel fits the view as it stands then.
    const TPoint pixel = View->MapPointToWindowPoint(MakeFloatPoint(org.MapX(), org.MapY()));
    Drag->MouseMove(pixel);
    EXPECT_EQ(Host.HoverStarts, 1);
    Drag->MouseMove(pixel);
    EXPECT_EQ(Host.HoverStarts, 1) << "no move, no new rest";
    Drag->ShowHoverHint();
    EXPECT_NE(View->GetHint().find(FoundPointText(org, row)), AnsiString::npos);
    EXPECT_NE(Application()->HintWindow(), nullptr) << "the hint is shown";
    // The pointer left the map (or the hint's pause ran out) and comes back to rest on the point:
    // the same text is shown again.
    Application()->CancelHint();
    // A move to the same pixel does not count as a move, as checked above, so the pointer steps
    // one pixel aside and back to make a new rest.
    Drag->MouseMove({pixel.X + 1, pixel.Y});
    Drag->MouseMove(pixel);
    Drag->ShowHoverHint();
    EXPECT_NE(Application()->HintWindow(), nullptr) << "the hint is shown again";
    // A rest while it shows does not show it anew.
    THintWindow* hint = Application()->HintWindow();
    Drag->ShowHoverHint();
    // The same window object means that the hint was left standing, not closed and opened again.
    EXPECT_EQ(Application()->HintWindow(), hint);
    // Off every object the hint is cleared.
    for (int y = 10; y < 300; y += 20)
        for (int x = 10; x < 400; x += 20)
            if (MapHoverText(View, MapPointAt({x, y})).empty()) {
                // The grid search stops at the first pixel with no hover text, checks the cleared
                // hint there and ends the test.
                Drag->MouseMove({x, y});
                Drag->ShowHoverHint();
                EXPECT_EQ(View->GetHint(), "");
                return;
            }
}

// With no map set, presses of both buttons must leave no menu, no status text and no mouse capture
// behind.
TEST_F(MapDragTest, NothingHappensWithoutAMap)
{
    View->SetMap(nullptr);
    Click(mbLeft, {10, 10});
    Click(mbRight, {10, 10});
    EXPECT_TRUE(Host.Popups.empty());
    EXPECT_TRUE(Host.Statuses.empty());
    EXPECT_FALSE(View->GetMouseCapture());
}

} // namespace
