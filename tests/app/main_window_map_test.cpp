/*
 * Exercises the main window's map page from the user's side: mouse drags, ribbon commands, region
 * switches and printing, with the results read from the map view, its layers, the status bar and
 * the shown message boxes. The helpers turn view pixels into screen points for the mouse and look
 * parts up by name in the running main window, so they work only inside the steps given to Run.
 * Steps run in order, and one that opens a modal window leaves it to the next step to answer.
 * Answers to message boxes are queued before the command that asks.
 */
#include "tests/app/program_test_support.h"

#include "tests/app/map_test_support.h"

#include "app/main_window_parts.h"
#include "app/map_found_layer.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/editors/memo.h"
#include "controls/pagecontrol/page_control.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_test_driver.h"
#include "controls/ribbon/status_bar.h"
#include "directory/integer_list.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "map/layer_dialog.h"
#include "map/map.h"
#include "map/map_layers.h"
#include "map/map_objects.h"
#include "map/map_surface.h"
#include "map/mini_map.h"
#include "platform/forms/canvas.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/forms.h"
#include "platform/forms/message_box.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_label.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/file_names.h"
#include "platform/rtl/geometry.h"
#include "platform/user/clipboard.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "report/report.h"
#include "report/report_preview.h"
#include "report/report_printer.h"
#include "platform/forms/printer.h"
#include "tests/report/report_pdf_text.h"
#include "utilctl/rx_draw_grid.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>

namespace
{
namespace fs = std::filesystem;

// Looked up afresh on each call, since each Run starts the program with a main window of its own;
// a pointer kept from one Run means nothing in the next.
ThsMapSurface* MapView() { return dynamic_cast<ThsMapSurface*>(fmMain()->FindComponent("msMap")); }

// Gives null when the main window has no component of that name or when it is of another class.
// Most callers use the result straight away, so the name and T have to match the form.
template <typename T>
T* MapWindowPart(const char* name)
{
    return dynamic_cast<T*>(fmMain()->FindComponent(name));
}

// The map status panel (the first panel of the status bar).
AnsiString MapStatus()
{
    // Taking the first text requires a status bar with at least one panel. An empty string means
    // that no mouse action is being described.
    return ribbon_test_driver::StatusPanelTexts(MapWindowPart<TdxCustomStatusBar>("StatusBar"))[0];
}

// The mouse functions take screen points, while the tests think in pixels of the map view; the
// result holds only as long as the view stays where it is.
TPoint OnView(const TPoint& pixel) { return test_driver::ScreenPointOf(MapView()->GetHandle(), pixel); }

// Press, MoveTo and Release make up a drag. The pointer is moved to the place before the button
// goes down, and the queue is emptied, so a caller can read the status text of the press at once.
void Press(const TPoint& pixel, MouseButton button = MouseButton::Left)
{
    PostNativeMouse(NativeMouseAction::Move, OnView(pixel));
    PostNativeMouse(NativeMouseAction::Press, OnView(pixel), button);
    test_driver::PumpUntilIdle();
}

void MoveTo(const TPoint& pixel)
{
    // Callers read the status text straight after this, so the move has to be handled by the time
    // MoveMouse returns.
    test_driver::MoveMouse(OnView(pixel));
}

// Does not move the pointer first: a drag is brought to its end with MoveTo and released at the
// same point.
void Release(const TPoint& pixel, MouseButton button = MouseButton::Left)
{
    PostNativeMouse(NativeMouseAction::Release, OnView(pixel), button);
    test_driver::PumpUntilIdle();
}

// An ASSERT that fails here leaves this helper alone; the step that called it goes on and will
// most likely fail at its next check.
void Click(const char* item) { ASSERT_TRUE(ribbon_test_driver::ClickItem(fmMain(), item)) << item; }

bool Down(const char* item) { return MapWindowPart<TdxBarButton>(item)->GetDown(); }

// Draws a search area with the set-area command: a drag from (60, 60) to (160, 130) of the view.
void DrawSearchArea()
{
    // The drag spans 100 by 70 pixels. Releasing it adds the search area's layer and returns the
    // map to pan mode, so the area command has to be clicked again for another one.
    Click("bbMapSetRegion");
    Press({60, 60});
    MoveTo({160, 130});
    Release({160, 130});
}

// Opens the ribbon's map tab, which shows the map page.
void OpenMapTab()
{
    // The queue is emptied after the tab is picked, so the map page is laid out and drawn on
    // return; tests that count drawings or convert points rely on that.
    ASSERT_TRUE(ribbon_test_driver::PickTab(MapWindowPart<TdxRibbon>("Ribbon"), "Карта"_cp));
    test_driver::PumpUntilIdle();
}

// Null stands for nothing shown yet, which tests use as a result in its own right after a question
// answered with No.
ThsMapLayer* FoundLayer()
{
    return dynamic_cast<ThsMapLayer*>(RegionMap()->GetLayerById(FoundLayerId));
}

bool Near(double a, double b, double relative) { return std::fabs(a - b) <= std::fabs(b) * relative; }

// The first row of the found list whose organisation has (or lacks) a map position.
Integer FirstRow(bool withPosition)
{
    // The row returned counts from 0 as in the organisation list, and -1 tells that there is none;
    // SelectListRow takes it as it is and adds the header row itself.
    TOrgRecord record;
    for (Integer row = 0; row < OrgList()->GetOrgCount(); ++row) {
        OrgList()->GetOrg(row, record);
        if (HasMapPosition(record) == withPosition)
            return row;
    }
    return -1;
}

void SelectListRow(Integer row)
{
    // List row 0 is grid row 1 below the header. Column 1 is picked, so the selection stays off
    // the first column.
    SelectGridCell(MapWindowPart<TRxDrawGrid>("dgOrgList"), 1, row + 1);
}

std::string ShotPath(const char* name)
{
    // Creates the folder on the way, so a test may hand the path straight to a screenshot or to a
    // printer that writes a file.
    const fs::path folder = "/tmp/shots/w-map";
    fs::create_directories(folder);
    return (folder / name).string();
}

void Shot(const char* name)
{
    // Pending paints are handled first; otherwise the picture could show the window as it was
    // before the last command.
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot(ShotPath(name)));
}

// The text has to match as a whole, and the first group gets what stands before the distance:
// "сдвиг карты, расстояние 12,35 km" gives "сдвиг карты". The fraction may be missing and may
// follow a point or a comma.
const std::regex kDistanceStatus("^(.*), расстояние [0-9]+([.,][0-9]+)? km$");

// Window texts are in code page 1251, while plain literals here are UTF-8, so a text is converted
// before it meets the pattern, a plain literal or a failure message.
std::string Utf8(const AnsiString& text) { return Cp1251ToUtf8(text); }

ThsMapLayer* Notes() { return NotesLayer(); }

// A note's text, or "" when the layer holds no such note.
AnsiString NoteText(Integer index)
{
    // The cast gives null for an object of another class, which then reads as an empty text just
    // like a missing one.
    auto* note = dynamic_cast<ThsNamedPointMapObject*>(Notes()->GetObjects()->GetItem(index));
    return note ? note->GetText() : AnsiString();
}

using MapTabTest = ProgramTest;
} // namespace

// The catalogue shows at start and the map page is hidden: its view draws nothing while it is
// off screen, whatever its view changes, and draws once when the map tab shows it.
TEST_F(MapTabTest, TheHiddenMapIsDrawnOnceWhenItsTabOpens)
{
    // Declared outside Run, so it outlives the window whose progress handler refers to it.
    int drawings = 0;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&drawings] {
                       ThsMapSurface* view = MapView();
                       ASSERT_NE(view->GetMap(), nullptr);
                       // A drawing reports several stages; counting the final one alone makes one
                       // finished drawing add exactly one.
                       view->OnProgress = [&drawings](TObject*, Integer stage, Integer, Integer, Integer) {
                           if (stage == kProgressDone)
                               ++drawings;
                       };
                       // Two changes of the view while the page is hidden: neither may draw, and
                       // together they must lead to a single drawing once the page shows, not to
                       // one for each.
                       view->ShowAllMap();
                       view->ScaleMap(view->GetCenter(), 1, 2);
                       test_driver::PumpUntilIdle();
                       EXPECT_EQ(drawings, 0) << "not drawn off screen";
                       OpenMapTab();
                       EXPECT_EQ(drawings, 1) << "drawn once when shown";
                       Shot("map_drawn_when_shown.png");
                       // The handler is taken off before the window closes, so drawings made on
                       // the way out are not counted.
                       view->OnProgress = nullptr;
                   },
                   CloseMainWindow()}),
              0);
}

// "Показать все на карте" from the catalogue: the layer is added while the map page is hidden and
// its view switched off, and the map page that the command then shows draws the new points.
TEST_F(MapTabTest, AllFoundShownFromTheCatalogueAreDrawnWhenTheMapPageShows)
{
    int drawings = 0;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&drawings] {
                       // The map page is shown once and left again, so that its first drawing is
                       // over before counting starts and the drawing counted later is caused by
                       // the new layer.
                       OpenMapTab();
                       ASSERT_TRUE(ribbon_test_driver::PickTab(MapWindowPart<TdxRibbon>("Ribbon"), "Рубрикатор"_cp));
                       test_driver::PumpUntilIdle();
                       // Page 1 is the map page. Being elsewhere before the command is what gives
                       // the check after it its meaning.
                       ASSERT_NE(MapWindowPart<TcxPageControl>("pcCondition")->GetActivePageIndex(), 1);
                       ThsMapSurface* view = MapView();
                       view->OnProgress = [&drawings](TObject*, Integer stage, Integer, Integer, Integer) {
                           if (stage == kProgressDone)
                               ++drawings;
                       };
                       // Queued before the command, because the question is asked while the
                       // command's handler is still running.
                       QueueMessageBoxAnswer(mrYes);
                       fmMain()->bbListShowAllOnMapClick(nullptr);
                       test_driver::PumpUntilIdle();
                       // The drawing count would mean little without the layer, so the test stops
                       // here if the command added none.
                       ASSERT_NE(FoundLayer(), nullptr);
                       EXPECT_EQ(MapWindowPart<TcxPageControl>("pcCondition")->GetActivePageIndex(), 1);
                       EXPECT_GE(drawings, 1) << "the map page shows the picture of the map with its new layer";
                       view->OnProgress = nullptr;
                   },
                   CloseMainWindow()}),
              0);
}

// The map's status panel is wide enough for its longest texts, the distance included.
TEST_F(MapTabTest, TheMapStatusPanelHoldsItsLongestTexts)
{
    // Collects each text that does not fit together with its width, so that one run names them
    // all.
    std::vector<std::string> cut;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       OpenMapTab();
                       auto* bar = MapWindowPart<TdxCustomStatusBar>("StatusBar");
                       // The width comes from the layout the bar really uses for its first panel,
                       // not from a number set at design time.
                       const Integer panel = bar->GetViewInfo()->PanelRect(bar->PanelAreaBounds(), 0).Width();
                       TCanvas* canvas = bar->GetCanvas();
                       // The canvas measures with whatever font it holds, so it is given the bar's
                       // own font first; otherwise the widths would belong to another text size.
                       canvas->GetFont()->Assign(bar->GetFont());
                       // Eight pixels are kept for the panel's edges: a text 392 pixels wide needs
                       // a panel of at least 400.
                       for (const AnsiString text : {"сдвиг карты, расстояние 12,35 km"_cp,
                                                     "увеличение выделения на карте, расстояние 12,35 km"_cp,
                                                     "выделение области для поиска организаций, расстояние 12,35 km"_cp})
                           if (canvas->TextWidth(text) + 8 > panel)
                               cut.push_back(Utf8(text) + ": " + std::to_string(canvas->TextWidth(text)) +
                                             " of " + std::to_string(panel));
                       // Written straight into the panel, so the screenshot shows the longest text
                       // without a drag having to produce it.
                       bar->GetPanels()->GetItem(0)->SetText(
                           "выделение области для поиска организаций, расстояние 12,35 km"_cp);
                       Shot("map_status_longest.png");
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
}

TEST_F(MapTabTest, PanZoomWheelBackAndWholeMapWithTheirStatusTexts)
{
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [] {
                       OpenMapTab();
                       ThsMapSurface* view = MapView();
                       ASSERT_NE(view->GetMap(), nullptr);
                       // The tests that drag without choosing a command first rely on this
                       // starting mode.
                       EXPECT_TRUE(Down("bbMapGrab")) << "pan mode at start";
                       // The scale is in view pixels for a unit of the map, which is why a
                       // tolerance of two pixels is written below as 2 / scale map units.
                       const Single scale = view->GetXScale();
                       ASSERT_LT(scale, 60.0f);

                       // A pan: the picture follows the mouse, the status tells the distance.
                       const TFloatRect before = view->GetWindow();
                       const TFloatPoint pressed = view->WindowPointToMapPoint({150, 150});
                       // Read before the press: the pixel seen here has to turn up 60 to the right
                       // and 40 down while the drag is still going on.
                       const COLORREF pixelBefore = test_driver::ReadWindowPixel(view->GetHandle(), {150, 150});
                       Press({150, 150});
                       EXPECT_EQ(MapStatus(), "сдвиг карты"_cp);
                       MoveTo({210, 190});
                       std::smatch match;
                       const std::string moving = Utf8(MapStatus());
                       // The match also fills the groups that the next check reads, so the test
                       // may not go on without it.
                       ASSERT_TRUE(std::regex_match(moving, match, kDistanceStatus)) << moving;
                       EXPECT_EQ(match[1].str(), "сдвиг карты");
                       EXPECT_EQ(test_driver::ReadWindowPixel(view->GetHandle(), {210, 190}), pixelBefore)
                           << "the picture moved with the mouse";
                       // The end of the drag clears the status text; the pan itself was visible
                       // before the release.
                       Release({210, 190});
                       EXPECT_EQ(MapStatus(), "");
                       const TFloatPoint under = view->WindowPointToMapPoint({210, 190});
                       // Allows two pixels, turned into map units: at a scale of 0.5 the point may
                       // be 4 units off.
                       EXPECT_NEAR(under.X, pressed.X, 2 / scale) << "the pressed point stays under the mouse";
                       EXPECT_NEAR(under.Y, pressed.Y, 2 / scale);
                       EXPECT_NE(view->GetWindow().Left, before.Left);

                       // A zoom click doubles the scale around the clicked point.
                       Click("bbMapZoomIn");
                       EXPECT_TRUE(Down("bbMapZoomIn"));
                       EXPECT_FALSE(Down("bbMapGrab"));
                       // Converted before the click, since the zoom changes which map point lies
                       // under this pixel.
                       const TFloatPoint clicked = view->WindowPointToMapPoint({120, 100});
                       Press({120, 100});
                       EXPECT_EQ(MapStatus(), "увеличение масштаба в 2 раза"_cp);
                       Release({120, 100});
                       EXPECT_TRUE(Near(view->GetXScale(), scale * 2, 0.01)) << view->GetXScale();
                       const TFloatPoint centre = view->GetCenter();
                       // The clicked point becomes the centre of the view; the tolerance uses the
                       // new scale, where two pixels cover half as much of the map as before.
                       EXPECT_NEAR(centre.X, clicked.X, 2 / view->GetXScale());

                       // A zoom rectangle shows what it covers, in the view's proportions.
                       const Single doubled = view->GetXScale();
                       // Both corners are turned into map points before the drag, as the zoom at
                       // its end gives these pixels another meaning.
                       const TFloatPoint corner = view->WindowPointToMapPoint({40, 40});
                       const TFloatPoint far = view->WindowPointToMapPoint({140, 90});
                       Press({40, 40});
                       MoveTo({140, 90});
                       const std::string dragging = Utf8(MapStatus());
                       ASSERT_TRUE(std::regex_match(dragging, match, kDistanceStatus)) << dragging;
                       EXPECT_EQ(match[1].str(), "увеличение выделения на карте");
                       Release({140, 90});
                       // Left and right may be off by 2 percent of the rectangle's width. Only
                       // these two are compared: the rectangle is twice as wide as high, so its
                       // width fills the view, and the view's own proportions then decide the
                       // height.
                       EXPECT_NEAR(view->GetWindow().Left, corner.X, 0.02 * (far.X - corner.X));
                       EXPECT_NEAR(view->GetWindow().Right, far.X, 0.02 * (far.X - corner.X));
                       // The rectangle is 100 pixels wide, so the scale grows by the view's width
                       // divided by 100; a growth of more than two needs a view wider than 200
                       // pixels.
                       EXPECT_GT(view->GetXScale(), doubled * 2);

                       // The wheel: 1.1 a step up, 0.9 a step down.
                       const Single beforeWheel = view->GetXScale();
                       // A step up and a step down do not cancel out: 1.1 times 0.9 leaves 0.99 of
                       // the scale before.
                       test_driver::Wheel(OnView({100, 100}), 1);
                       EXPECT_TRUE(Near(view->GetXScale(), beforeWheel * 1.1, 0.01));
                       test_driver::Wheel(OnView({100, 100}), -1);
                       EXPECT_TRUE(Near(view->GetXScale(), beforeWheel * 1.1 * 0.9, 0.01));

                       // Back to the view before the wheel step down, then the whole map.
                       Click("bbMapScaleUndo");
                       // Going back undoes the latest step alone, from 0.99 to 1.1 times the
                       // starting scale. The one percent of tolerance is small enough to tell
                       // these two apart.
                       EXPECT_TRUE(Near(view->GetXScale(), beforeWheel * 1.1, 0.01));
                       Click("bbMapZoomAll");
                       EXPECT_TRUE(Near(view->GetXScale(), view->GetFullXScale(), 0.001));

                       // A right click opens the popup menu and changes nothing else.
                       Click("bbMapGrab");
                       // The window is remembered to show that a right click in pan mode neither
                       // moves the map nor leaves a status text.
                       const TFloatRect still = view->GetWindow();
                       Press({100, 100}, MouseButton::Right);
                       Release({100, 100}, MouseButton::Right);
                       EXPECT_EQ(view->GetWindow().Left, still.Left);
                       EXPECT_EQ(MapStatus(), "");
                       // Closes the popup menu, which would otherwise cover part of the
                       // screenshot.
                       form_test_driver::PressKey(VK_ESCAPE);
                       Shot("map_tab_whole_map.png");
                   },
                   CloseMainWindow()}),
              0);
}

TEST_F(MapTabTest, FoundOrganisationsShowOneShowAllAndTheirHoverHint)
{
    EXPECT_EQ(
        Run({PickRegion("nbiNorvel"),
             [] {
                 ThsMapSurface* view = MapView();
                 // Without more organisations than this limit the command would ask nothing, and
                 // the answers queued below would be left unused.
                 ASSERT_GT(OrgList()->GetOrgCount(), kShowAllQuietLimit);

                 // Over 500: the question; No changes no layer but still shows the map in pan mode.
                 MapWindowPart<TdxBarButton>("bbMapZoomIn")->Click();
                 QueueMessageBoxAnswer(mrNo);
                 fmMain()->bbListShowAllOnMapClick(nullptr);
                 ASSERT_FALSE(ShownMessageBoxes().empty());
                 EXPECT_EQ(ShownMessageBoxes().back().Caption, "Отображение списка организаций"_cp);
                 EXPECT_EQ(FoundLayer(), nullptr);
                 EXPECT_EQ(MapWindowPart<TcxPageControl>("pcCondition")->GetActivePageIndex(), 1);
                 // Zoom mode was chosen before the command, so pan mode here can only come from
                 // the command itself, even though its question was answered with No.
                 EXPECT_TRUE(Down("bbMapGrab"));

                 // Yes: every organisation with a position, the view kept where it was.
                 const TFloatRect window = view->GetWindow();
                 QueueMessageBoxAnswer(mrYes);
                 fmMain()->bbListShowAllOnMapClick(nullptr);
                 ASSERT_NE(FoundLayer(), nullptr);
                 EXPECT_GT(FoundLayer()->GetObjectCount(), kShowAllQuietLimit);
                 // Showing them all leaves the view alone, in contrast to showing a single
                 // organisation, which zooms to it.
                 EXPECT_EQ(view->GetWindow().Left, window.Left);

                 // One organisation: the layer "Найденное" alone with it, 75 times the whole map.
                 const Integer row = FirstRow(true);
                 ASSERT_GE(row, 0);
                 // The command works on the list's current row, so the row is selected before the
                 // handler is called.
                 SelectListRow(row);
                 fmMain()->bbListShowOnMapClick(nullptr);
                 ASSERT_NE(FoundLayer(), nullptr);
                 EXPECT_EQ(FoundLayer()->GetName(), "Найденное"_cp);
                 // The layer of all found organisations is replaced and not added to: one object
                 // is left where there were hundreds.
                 ASSERT_EQ(FoundLayer()->GetObjectCount(), 1);
                 EXPECT_TRUE(Near(view->GetXScale(), 75 * view->GetFullXScale(), 0.01));
                 TOrgRecord record;
                 OrgList()->GetOrg(row, record);
                 // Built by the same function as the map's own point text, from the same record
                 // and the same zero-based row, so a change to its wording does not touch this
                 // test.
                 const AnsiString text = FoundPointText(record, row);

                 // A rest over its point hints its name and address 80 ms later.
                 test_driver::PumpUntilIdle();
                 // Converted only now, after the zoom to the organisation and with the queue
                 // empty, since the pixel depends on the final view.
                 const TPoint point = view->MapPointToWindowPoint({record.MapX(), record.MapY()});
                 MoveTo(point);
                 // Brackets the delay: at 79 ms the hint must not hold the text yet, and the one
                 // more that makes 80 has to bring it.
                 test_driver::AdvanceClock(79);
                 EXPECT_EQ(view->GetHint().find(text), AnsiString::npos) << "not before 80 ms";
                 test_driver::AdvanceClock(1);
                 EXPECT_NE(view->GetHint().find(text), AnsiString::npos) << Utf8(view->GetHint());
                 Shot("map_tab_found_one_with_hint.png");

                 // An organisation without a position: the window says so and nothing changes.
                 const Integer nowhere = FirstRow(false);
                 // The other side of the command needs an organisation that lacks a position,
                 // which the sample data has to provide.
                 ASSERT_GE(nowhere, 0) << "the sample holds organisations without a position";
                 SelectListRow(nowhere);
                 const Single scale = view->GetXScale();
                 QueueMessageBoxAnswer(mrOk);
                 // Counted before the command, so that the check after it finds exactly one new
                 // box whatever was shown earlier in the run.
                 const std::size_t boxes = ShownMessageBoxes().size();
                 fmMain()->bbListShowOnMapClick(nullptr);
                 ASSERT_EQ(ShownMessageBoxes().size(), boxes + 1);
                 EXPECT_EQ(ShownMessageBoxes().back().Text, AnsiString(SOrgHasNoMapPosition));
                 // The earlier layer, its name and the scale all have to survive the refused
                 // command.
                 ASSERT_NE(FoundLayer(), nullptr);
                 EXPECT_EQ(FoundLayer()->GetName(), "Найденное"_cp);
                 EXPECT_EQ(view->GetXScale(), scale);
             },
             CloseMainWindow()}),
        0);
}

TEST_F(MapTabTest, ASearchAreaIsDrawnHatchedAndCleared)
{
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [] {
                       OpenMapTab();
                       Click("bbMapSetRegion");
                       // The command's button stays down while it waits for the drag and gives way
                       // to pan mode once the area is drawn.
                       EXPECT_TRUE(Down("bbMapSetRegion"));
                       Press({60, 60});
                       MoveTo({160, 130});
                       // With a position of 0, rfind looks at the very start only, so this asks
                       // whether the text begins with the phrase; the distance after it is left
                       // open.
                       EXPECT_EQ(Utf8(MapStatus()).rfind("выделение области для поиска организаций, расстояние ", 0),
                                 0u)
                           << Utf8(MapStatus());
                       Release({160, 130});
                       // The release alone makes the layer, and the commands that depend on an
                       // area, clearing it and searching in it, are ready at the same moment.
                       ASSERT_NE(RegionMap()->GetLayerById(SearchAreaLayerId), nullptr);
                       EXPECT_TRUE(MapWindowPart<TdxBarItem>("bbMapClearRegion")->GetEnabled());
                       EXPECT_TRUE(Down("bbSearchUseRegion"));
                       EXPECT_TRUE(Down("bbMapGrab")) << "back in pan mode";
                       Shot("map_tab_search_area.png");

                       Click("bbMapClearRegion");
                       // Clearing takes the layer away and leaves no command that refers to it:
                       // the search option is both released and disabled, so no search can ask for
                       // an area that is gone.
                       EXPECT_EQ(RegionMap()->GetLayerById(SearchAreaLayerId), nullptr);
                       EXPECT_FALSE(MapWindowPart<TdxBarItem>("bbMapClearRegion")->GetEnabled());
                       EXPECT_FALSE(Down("bbSearchUseRegion"));
                       EXPECT_FALSE(MapWindowPart<TdxBarItem>("bbSearchUseRegion")->GetEnabled());
                   },
                   CloseMainWindow()}),
              0);
}

// The card hides the search area while it shows its own map on the region's map, which redraws the
// main view; the closed card's area comes back on the main view at once, not with its next change.
TEST_F(MapTabTest, TheSearchAreaIsBackOnTheMapWhenTheCardCloses)
{
    // Counts the pixels in the pen colour of the area's border on the view's own bitmap. The card
    // window lying over the map on screen therefore does not disturb the count.
    const auto areaPixels = [] {
        TBitmap* picture = MapView()->GetBitmap();
        const TColor border = SearchAreaPen.Color;
        int count = 0;
        for (int y = 0; y < picture->GetHeight(); ++y)
            for (int x = 0; x < picture->GetWidth(); ++x)
                count += picture->GetCanvas()->GetPixels(x, y) == border ? 1 : 0;
        return count;
    };
    // whileCard starts at -1, so a step that never ran cannot pass for the expected 0.
    int beforeCard = 0, whileCard = -1, afterCard = 0;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       OpenMapTab();
                       DrawSearchArea();
                       beforeCard = areaPixels();
                       // An organisation on the map without an information page: its card opens on the
                       // card page, which shows the map.
                       TOrgRecord record;
                       Integer row = 0;
                       // The loop leaves row at the list's count when nothing fits, so the sample
                       // has to hold an organisation with a map position and without an
                       // information page.
                       for (; row < OrgList()->GetOrgCount(); ++row) {
                           OrgList()->GetOrg(row, record);
                           if (HasMapPosition(record) && !InfoPageCodes()->Contains(record.Code()))
                               break;
                       }
                       SelectListRow(row);
                       // Opened at the end of the step, so that the next one runs with the card on
                       // screen.
                       fmMain()->bbListOpenCardClick(nullptr);
                   },
                   [&] {
                       // The card puts its organisation on the map a moment after it shows.
                       test_driver::AdvanceClock(600);
                       test_driver::PumpUntilIdle();
                       // Counted while the card is still open, when the main map has been redrawn
                       // without the area.
                       whileCard = areaPixels();
                       ASSERT_NE(form_test_driver::FindForm("fmInfoPage"), nullptr);
                       // Closing comes last in its step; the count after it belongs to the next
                       // one, when the card is gone and no other change of the map has come in
                       // between.
                       form_test_driver::FindForm("fmInfoPage")->Close();
                   },
                   [&] { afterCard = areaPixels(); },
                   CloseMainWindow()}),
              0);
    // Guards the two checks that follow: with no area drawn at all, 0 during the card and equality
    // after it would hold for nothing.
    EXPECT_GT(beforeCard, 50);
    EXPECT_EQ(whileCard, 0) << "the card's organisation is shown on the map without the area";
    // The view has not moved, so the area returns with exactly as many border pixels as before.
    EXPECT_EQ(afterCard, beforeCard);
}

TEST_F(MapTabTest, NotesAreAddedHintedHiddenKeptForTheNextRunAndDeleted)
{
    // Press, release and the later hover share this pixel, so the hint is looked for where the
    // note was set.
    const TPoint spot{180, 140};
    AnsiString userNotes;
    AnsiString caption;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       OpenMapTab();
                       ASSERT_NE(Notes(), nullptr);
                       ASSERT_EQ(Notes()->GetObjectCount(), 0);
                       // The path is asked for while the program runs and kept outside the step,
                       // as the file is looked at after the run has ended.
                       userNotes = UserFolder() + "notes.lr";
                       Click("bbMapAddNote");
                       // With the note command active, the right button starts the note as well;
                       // moving away while it is held describes a growing area in the status
                       // panel.
                       Press(spot, MouseButton::Right);
                       MoveTo({spot.X + 30, spot.Y});
                       EXPECT_EQ(Utf8(MapStatus()).rfind("выделение области для поиска организаций, ", 0), 0u)
                           << "a circle text: " << Utf8(MapStatus());
                       // Goes back to the starting pixel, so the release ends the drag where it
                       // began.
                       MoveTo(spot);
                       // The release opens the note dialog; the next step answers it.
                       Release(spot, MouseButton::Right);
                   },
                   [&] {
                       // The dialog is modal and was opened by the release in the step before, so
                       // it is found as the innermost modal form.
                       TCustomForm* dialog = InnermostModalForm();
                       ASSERT_NE(dialog, nullptr) << "the note dialog is shown";
                       ASSERT_TRUE(dialog->ClassNameIs("TfmMapPointInfo")) << dialog->ClassName() << " " << Utf8(dialog->GetCaption()) << " " << (ShownMessageBoxes().empty() ? std::string() : Utf8(ShownMessageBoxes().back().Text));
                       // Kept for a check after the dialog has closed, when the form can no longer
                       // be asked.
                       caption = dialog->GetCaption();
                       dynamic_cast<TcxMemo*>(dialog->FindComponent("Memo"))->SetText("Встреча у фонтана"_cp);
                       // Accepting the dialog is what adds the note; the next step then finds one
                       // object in the layer.
                       form_test_driver::Click(dynamic_cast<TButton*>(dialog->FindComponent("btnOK")));
                   },
                   [&] {
                       EXPECT_EQ(Utf8(caption).rfind("Информация о точке X: ", 0), 0u) << Utf8(caption);
                       ASSERT_EQ(Notes()->GetObjectCount(), 1);
                       EXPECT_EQ(NoteText(0), "Встреча у фонтана"_cp);

                       // Hinted after a rest over it.
                       Click("bbMapGrab");
                       // One pixel beside the note's point is close enough for the hint; the 80 ms
                       // that follow are the same delay as for found organisations.
                       MoveTo({spot.X + 1, spot.Y});
                       test_driver::AdvanceClock(80);
                       EXPECT_NE(MapView()->GetHint().find("Встреча у фонтана"_cp), AnsiString::npos)
                           << Utf8(MapView()->GetHint());
                       Shot("map_tab_note_hint.png");

                       // Hidden and shown again.
                       Click("bbMapShowNotes");
                       // Hiding the notes clears the layer's visible flag and keeps the layer with
                       // its objects, so the second click brings them back unchanged.
                       EXPECT_FALSE(Notes()->GetFlag(kLayerVisible));
                       Click("bbMapShowNotes");
                       EXPECT_TRUE(Notes()->GetFlag(kLayerVisible));
                   },
                   CloseMainWindow()}),
              0);
    // Checked between the two runs: the file has to be on disk once the first window has closed,
    // for the second run reads the note from it.
    ASSERT_TRUE(fs::exists(NativePath(userNotes))) << "the notes were saved with the user data";

    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       OpenMapTab();
                       ASSERT_EQ(Notes()->GetObjectCount(), 1) << "back after a restart";
                       EXPECT_EQ(NoteText(0), "Встреча у фонтана"_cp);
                       auto* note = dynamic_cast<ThsNamedPointMapObject*>(Notes()->GetObjects()->GetItem(0));
                       // The pixel is worked out from the note's map position, since the view
                       // after a restart need not stand where it stood when the note was made.
                       const TPoint at = MapView()->MapPointToWindowPoint(note->GetPoint());
                       Click("bbMapDeleteNote");
                       // No keeps it, Yes deletes it: one question per note.
                       for (TModalResult answer : {mrNo, mrYes}) {
                           // The delete command stays active through both rounds: after No the
                           // note is still under the same pixel, so the second click asks again,
                           // and Yes then empties the layer.
                           const std::size_t boxes = ShownMessageBoxes().size();
                           QueueMessageBoxAnswer(answer);
                           Press(at);
                           Release(at);
                           ASSERT_EQ(ShownMessageBoxes().size(), boxes + 1);
                           EXPECT_EQ(ShownMessageBoxes().back().Caption, "Удаление заметки"_cp);
                           EXPECT_EQ(ShownMessageBoxes().back().Text,
                                     "Действительно удалить заметку: Встреча у фонтана?"_cp);
                       }
                       EXPECT_EQ(Notes()->GetObjectCount(), 0);
                   },
                   CloseMainWindow()}),
              0);
}

// A region switch replaces the map: the search area drawn on the old one goes with it, and so do
// its commands; the notes of the new map show as their button says, whatever flag their file was
// saved with (hidden, when the user hid them before leaving), also after a restart.
TEST_F(MapTabTest, ANewMapHasNoSearchAreaAndShowsItsNotesAsTheButtonSays)
{
    // A missing notes layer counts as not shown, so the lambda can also be used right after a
    // region switch.
    const auto notesShown = [] { return Notes() != nullptr && Notes()->GetFlag(kLayerVisible); };
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       OpenMapTab();
                       DrawSearchArea();
                       ASSERT_TRUE(Down("bbSearchUseRegion"));
                       // The notes are hidden before the region is left, so that their file is
                       // saved with the visible flag off, which is the state the second run starts
                       // from.
                       Click("bbMapShowNotes");
                       ASSERT_FALSE(notesShown());

                       // The switch happens on the open map page with an area drawn and the search
                       // option down, so the old area's layer and both of its commands have to be
                       // reset by the switch itself.
                       ASSERT_TRUE(fmMain()->SwitchRegion(29, "Архангельская область"_cp));
                       EXPECT_EQ(RegionMap()->GetLayerById(SearchAreaLayerId), nullptr);
                       EXPECT_FALSE(MapWindowPart<TdxBarItem>("bbMapClearRegion")->GetEnabled());
                       EXPECT_FALSE(Down("bbSearchUseRegion"));
                       EXPECT_FALSE(MapWindowPart<TdxBarItem>("bbSearchUseRegion")->GetEnabled());
                       EXPECT_FALSE(notesShown()) << "the button is up";
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       // The button's state is not carried over to the next run. The loaded layer
                       // has to follow the button, and so show the notes, although its file says
                       // hidden.
                       EXPECT_TRUE(Down("bbMapShowNotes")) << "down at start";
                       // Region 78's notes were saved hidden as it was left.
                       EXPECT_TRUE(notesShown()) << "saved hidden, shown after a restart as the button says";
                   },
                   CloseMainWindow()}),
              0);
}

// A damaged notes file of the user's is reported once, kept aside, and the map starts with an
// empty notes layer of its own.
TEST_F(MapTabTest, ADamagedNotesFileIsReportedOnceKeptAndReplacedByAFreshLayer)
{
    AnsiString userNotes;
    std::string saved;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       // A first, undamaged run produces a real notes file, whose bytes the cases
                       // below then damage.
                       userNotes = UserFolder() + "notes.lr";
                       // The note takes the next free object id and advances the counter, so no
                       // two objects made in this way share one.
                       auto* note = new ThsNamedPointMapObject(NextMapObjectId++);
                       note->SetPoint(MapView()->GetCenter());
                       note->SetText("Старая заметка"_cp);
                       // Put straight into the layer, without the command and its dialog; closing
                       // the window then saves it.
                       Notes()->GetObjects()->Add(note, true);
                   },
                   CloseMainWindow()}),
              0);
    {
        // The whole file is read as raw bytes, as the damage below works on byte positions.
        std::ifstream in(NativePath(userNotes), std::ios::binary);
        saved.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Makes sure that there is more to the file than what the cases cut off or replace, so both
    // damaged versions still have content.
    ASSERT_GT(saved.size(), 16u);

    // One version loses its last 7 bytes and so ends too early; the other keeps its length but has
    // its first four bytes replaced.
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {{"cut short", saved.substr(0, saved.size() - 7)},
                 {"a bad header", "XXXX" + saved.substr(4)}};
    for (const auto& c : cases) {
        {
            // The inner block closes the stream, and with it writes the bytes out, before the
            // program starts and reads the file.
            std::ofstream out(NativePath(userNotes), std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        // Set anew for each case; count starts at -1, so that a step that never ran cannot look
        // like an empty layer.
        std::size_t notesBoxes = 0;
        Integer layerId = 0, count = -1;
        // The box about the notes waits for its answer before the region's start-up goes on; the
        // empty step is what its wait runs.
        EXPECT_EQ(Run({PickRegion("nbiNorvel"), [] {},
                       [&] {
                           // Goes through all boxes shown in the run and adds one for each that
                           // names the damaged file, so a second report would make the count 2.
                           for (const MessageBoxRecord& box : ShownMessageBoxes())
                               notesBoxes += box.Text.find("Файл заметок повреждён"_cp) != AnsiString::npos;
                           ASSERT_NE(Notes(), nullptr);
                           layerId = Notes()->GetId();
                           count = Notes()->GetObjectCount();
                       },
                       CloseMainWindow()},
                      {mrOk}),
                  0)
            << c.what;
        EXPECT_EQ(notesBoxes, 1u) << c.what;
        // The fresh layer has to carry the fixed id of the notes layer, by which the program finds
        // it.
        EXPECT_EQ(layerId, NotesLayerId) << c.what;
        EXPECT_EQ(count, 0) << c.what;
        // The damaged file is expected beside the original under the added ending ".bad", with
        // exactly the bytes written above.
        std::ifstream aside(NativePath(userNotes) + ".bad", std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(aside)), {});
        EXPECT_EQ(kept, c.bytes) << c.what << ": the damaged file is kept";
        // Removed, so that the next case cannot pass on the copy left by this one.
        fs::remove(NativePath(userNotes) + ".bad");
    }
}

TEST_F(MapTabTest, TheMiniMapCentresOnAClickAndMovesWithARightDrag)
{
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [] {
                       OpenMapTab();
                       // The mini map's position is relative to the map view, which is why its
                       // Left and Top can be added to view pixels for the mouse below.
                       auto* mini = MapWindowPart<TControl>("pbMiniMap");
                       EXPECT_FALSE(mini->GetVisible());
                       Click("bbMapToggleMinimap");
                       ASSERT_TRUE(mini->GetVisible());
                       ThsMapSurface* view = MapView();
                       Shot("map_tab_mini_map.png");

                       // A left click: centred there at 15 times the whole-map scale.
                       const TFloatRect before = view->GetWindow();
                       // A click 20 pixels right and 50 down from the mini map's corner goes to
                       // the mini map and not to the map under it; the main view answers with a
                       // new centre and scale.
                       test_driver::Click(OnView({mini->GetLeft() + 20, mini->GetTop() + 50}));
                       EXPECT_TRUE(Near(view->GetXScale(), 15 * view->GetFullXScale(), 0.01)) << view->GetXScale();
                       EXPECT_NE(view->GetWindow().Left, before.Left);

                       // A point 10 pixels inside the mini map, from which the right button can
                       // take hold of it.
                       const TPoint inMini{mini->GetLeft() + 10, mini->GetTop() + 10};
                       // A right drag to the bottom right corner anchors it there.
                       Press(inMini, MouseButton::Right);
                       // Five pixels from the view's lower right corner, near enough for the mini
                       // map to settle there.
                       const TPoint corner{view->GetClientWidth() - 5, view->GetClientHeight() - 5};
                       MoveTo(corner);
                       Release(corner, MouseButton::Right);
                       EXPECT_GT(mini->GetLeft(), view->GetClientWidth() / 2);
                       // Anchored right and bottom and no longer left, the mini map keeps its
                       // distance to this corner when the view changes its size.
                       EXPECT_TRUE(mini->GetAnchors().Contains(akRight));
                       EXPECT_TRUE(mini->GetAnchors().Contains(akBottom));
                       EXPECT_FALSE(mini->GetAnchors().Contains(akLeft));
                       // The scale label stands beside it, whole and in sight, and the mini map's
                       // lower right corner takes its own clicks.
                       auto* scale = MapWindowPart<TControl>("lScale");
                       // IntersectRect returns false when the two rectangles share no area; the
                       // rectangle it fills is not used.
                       TRect overlap;
                       EXPECT_FALSE(IntersectRect(overlap, scale->GetBoundsRect(), mini->GetBoundsRect()));
                       EXPECT_GE(scale->GetLeft(), 0);
                       EXPECT_GT(scale->GetTop(), mini->GetTop()) << "at the view's bottom still";
                       // Hidden, the mini map leaves the corner to the label again.
                       Click("bbMapToggleMinimap");
                       // With the mini map hidden, the label's right edge goes back to 6 pixels
                       // from the view's edge: 794 in a view 800 wide. Showing the mini map again
                       // has to push it aside once more.
                       EXPECT_EQ(scale->GetLeft() + scale->GetWidth(), view->GetClientWidth() - 6);
                       Click("bbMapToggleMinimap");
                       EXPECT_FALSE(IntersectRect(overlap, scale->GetBoundsRect(), mini->GetBoundsRect()));

                       // A right click without moving opens the menu and leaves it where it is.
                       const TPoint moved{mini->GetLeft() + 10, mini->GetTop() + 10};
                       // Press and release at one point make a click and not a drag, so the
                       // position may not change; the menu it opens is closed with Escape.
                       const Integer left = mini->GetLeft();
                       Press(moved, MouseButton::Right);
                       Release(moved, MouseButton::Right);
                       EXPECT_EQ(mini->GetLeft(), left);
                       form_test_driver::PressKey(VK_ESCAPE);
                   },
                   CloseMainWindow()}),
              0);
}

TEST_F(MapTabTest, TheFoundListPrintsWithItsDescriptionEveryNameInOrderAndPageNumbers)
{
    if (!PdfToolsPresent())
        GTEST_SKIP() << "pdftotext is not installed: the printed list cannot be read back";
    // The printer writes the file here, and the tools below read it back after the program has
    // ended.
    const std::string pdf = ShotPath("found_list.pdf");
    std::vector<AnsiString> names;
    bool previewed = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       // The found list as a search leaves it.
                       TIndexArray rows;
                       // Every eleventh organisation, 60 in all, from index 0 to 59 * 11 = 649,
                       // which needs a list of at least 650 and is enough to fill more than one
                       // page.
                       for (Integer i = 0; i < 60; ++i)
                           rows.push_back(i * 11);
                       OrgList()->SetSubset(rows);
                       fmMain()->SetSearchDescription("Аптеки и магазины"_cp);
                       // The names are read back through the list after the subset is set, so they
                       // stand in the order in which the print has to bring them.
                       for (Integer row = 0; row < OrgList()->GetOrgCount(); ++row) {
                           TOrgRecord org;
                           OrgList()->GetOrg(row, org);
                           names.push_back(AnsiString(org.Name()));
                       }
                       // The print opens the preview; the next step prints it and closes it.
                       fmMain()->bbListPrintClick(nullptr);
                       // The print command comes back only after the preview has closed, so the
                       // next step has already run inside this call and set the flag.
                       EXPECT_TRUE(previewed);
                   },
                   [&] {
                       // Runs while the print command of the step before is still waiting on its
                       // preview, which is the innermost modal form.
                       TCustomForm* preview = InnermostModalForm();
                       ASSERT_NE(preview, nullptr) << "the preview is shown";
                       previewed = true;
                       // Printed as the preview's print button does, on the PDF printer.
                       auto* report = MapWindowPart<TfrReport>("ListReport");
                       // Without this the print would put up its own dialog, for which no step
                       // here has an answer.
                       report->ShowPrintDialog = false;
                       FrPrinter().SetPrinterIndex(0);
                       Printer()->SetOutputFileName(pdf);
                       dynamic_cast<TfrPreviewForm*>(preview)->Print();
                       // Closing the preview lets the waiting print command return and the step
                       // before finish.
                       preview->Close();
                   },
                   CloseMainWindow()}),
              0);
    // Turns the first page into a picture for looking at; no check depends on it.
    RunTool("pdftoppm -png -r 60 -f 1 -l 1 '" + pdf + "' '" + ShotPath("found_list_page") + "'");
    const std::vector<std::string> pages = PdfPageTexts(pdf);
    // More than one page is needed for the page numbers to mean anything, and pages[0] is read
    // right after.
    ASSERT_GT(pages.size(), 1u);
    EXPECT_NE(pages[0].find("Аптеки и магазины"), std::string::npos) << "the description is the title";
    std::string all;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        // Pages are numbered from 1 in print and from 0 here. The texts are joined in page order,
        // so the search for the names can run across page breaks.
        EXPECT_NE(pages[page].find("стр. " + std::to_string(page + 1)), std::string::npos) << page;
        all += pages[page];
    }
    // Moves forward only, which is how the order of the names is checked and not just their
    // presence.
    std::size_t at = 0;
    for (const AnsiString& name : names) {
        // A long name wraps in its column: its first word stands whole on one line.
        const std::string firstWord = Utf8(name.substr(0, name.find(' ')));
        // Searches from the place of the name before. A name printed too early lies behind that
        // place and is reported as missing.
        const std::size_t found = all.find(firstWord, at);
        ASSERT_NE(found, std::string::npos) << firstWord << " missing or out of order";
        // The next search starts at this word and not after it, so neighbours that begin with the
        // same word both pass.
        at = found;
    }
}

// Everything the map tab draws at once, for the eye: notes, found points, the hatched search area,
// the mini map, the scale label and a hint.
TEST_F(MapTabTest, TheMapTabWithEverythingOnIt)
{
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [] {
                       OpenMapTab();
                       ThsMapSurface* view = MapView();
                       // The sample holds more organisations than are shown without a question, so
                       // the answer is queued first.
                       QueueMessageBoxAnswer(mrYes);
                       fmMain()->bbListShowAllOnMapClick(nullptr);
                       // The mini map is switched on before the area is drawn, and the drag
                       // further down keeps to another part of the view.
                       Click("bbMapToggleMinimap");
                       Click("bbMapSetRegion");
                       Press({150, 260});
                       MoveTo({250, 330});
                       Release({250, 330});
                       auto* note = new ThsNamedPointMapObject(NextMapObjectId++);
                       // The point is given as a view pixel and converted, so the hint can later
                       // be looked for at that same pixel, whatever the view shows.
                       note->SetPoint(view->WindowPointToMapPoint({200, 200}));
                       note->SetText("Встреча у фонтана"_cp);
                       note->SetSign(74);
                       note->SetColor(255);
                       note->SetSize(20);
                       Notes()->GetObjects()->Add(note, true);
                       // The note went straight into the layer, past the command that adds notes,
                       // so the view is told to redraw.
                       view->UpdateView(true);

                       auto* scale = MapWindowPart<TLabel>("lScale");
                       // The label shows the view's own scale text and has to lie wholly within
                       // the view's lower right quarter.
                       EXPECT_EQ(scale->GetCaption(), view->GetScaleText());
                       EXPECT_TRUE(scale->GetVisible());
                       EXPECT_GE(scale->GetLeft(), view->GetClientWidth() / 2) << "in the bottom right corner";
                       EXPECT_GE(scale->GetTop(), view->GetClientHeight() / 2);
                       EXPECT_LE(scale->GetLeft() + scale->GetWidth(), view->GetClientWidth());
                       EXPECT_LE(scale->GetTop() + scale->GetHeight(), view->GetClientHeight());

                       // One pixel beside the note, then the 80 ms of rest after which a hint
                       // appears.
                       MoveTo({201, 200});
                       test_driver::AdvanceClock(80);
                       EXPECT_NE(view->GetHint().find("Встреча у фонтана"_cp), AnsiString::npos);
                       Shot("map_tab_everything.png");

                       // Copying puts the view's picture on the clipboard.
                       Click("bbMapCopyToClipboard");
                       EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));

                       // The layer manager opens over the window, on the loaded map.
                       Click("bbMapShowLayersDialog");
                       TfmLayerDlg* layers = LayerDlg();
                       ASSERT_NE(layers, nullptr);
                       EXPECT_TRUE(layers->GetVisible());
                       // The dialog has to work on the region's loaded map itself, so that changes
                       // made in it reach the map on screen.
                       EXPECT_EQ(layers->GetMap(), RegionMap());
                       Shot("map_layer_manager.png");
                       // Closed before the step ends, so that the main window is closed with no
                       // other window of this test open.
                       layers->Close();
                   },
                   CloseMainWindow()}),
              0);
}

// The map prints what the view shows, without the search area, which is on screen again after.
TEST_F(MapTabTest, TheMapPrintsWithoutTheSearchAreaWhichStaysOnScreen)
{
    if (!PdfToolsPresent())
        GTEST_SKIP() << "pdftotext is not installed: the printed map cannot be read back";
    const std::string pdf = ShotPath("map.pdf");
    bool previewed = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       OpenMapTab();
                       DrawSearchArea();
                       // Makes sure that there is an area to leave out of the print; without it
                       // the checks after the print would hold for nothing.
                       ASSERT_NE(RegionMap()->GetLayerById(SearchAreaLayerId), nullptr);
                       // The print opens the preview; the next step prints it and closes it.
                       Click("bbMapPrint");
                       // True already at this point, since the click returns only after the next
                       // step has printed and closed the preview.
                       EXPECT_TRUE(previewed);
                       ThsMapCustomLayer* area = RegionMap()->GetLayerById(SearchAreaLayerId);
                       ASSERT_NE(area, nullptr);
                       // The layer exists during the print as well; its visibility is what is
                       // checked here, after the print command has returned.
                       EXPECT_TRUE(area->IsVisible()) << "the area is back on screen";
                   },
                   [&] {
                       TCustomForm* preview = InnermostModalForm();
                       ASSERT_NE(preview, nullptr) << "the preview is shown";
                       previewed = true;
                       // The map has a report of its own beside the list's, and its print dialog
                       // is switched off separately.
                       MapWindowPart<TfrReport>("MapReport")->ShowPrintDialog = false;
                       FrPrinter().SetPrinterIndex(0);
                       Printer()->SetOutputFileName(pdf);
                       dynamic_cast<TfrPreviewForm*>(preview)->Print();
                       preview->Close();
                   },
                   CloseMainWindow()}),
              0);
    RunTool("pdftoppm -png -r 60 -f 1 -l 1 '" + pdf + "' '" + ShotPath("map_page") + "'");
    const std::vector<std::string> pages = PdfPageTexts(pdf);
    // The map fits one page whatever the view shows, and this page carries the title and its
    // number.
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("Карта"), std::string::npos);
    EXPECT_NE(pages[0].find("стр. 1"), std::string::npos);
}

// The mini map follows region 78's map whenever it is loaded, also after a start elsewhere; in a
// region with another map it stays off.
TEST_F(MapTabTest, TheMiniMapIsMappedWheneverRegion78sMapLoads)
{
    EXPECT_EQ(Run({PickRegion("nbiArkhangelsk"),
                   [] {
                       ASSERT_NE(RegionMap(), nullptr) << "region 29 has a map of its own";
                       // Region 29 has a map, so the command is off because the mini map's picture
                       // belongs to another one and not because there is nothing to show.
                       EXPECT_FALSE(MapWindowPart<TdxBarItem>("bbMapToggleMinimap")->GetEnabled());
                       // The switch happens inside the same run, so the link between the mini map
                       // and region 78's map has to be made at that load and not only at start.
                       ASSERT_TRUE(fmMain()->SwitchRegion(78, "Норвель и Норвельская область"_cp));
                       OpenMapTab();
                       ASSERT_TRUE(MapWindowPart<TdxBarItem>("bbMapToggleMinimap")->GetEnabled());
                       Click("bbMapToggleMinimap");
                       auto* mini = MapWindowPart<TControl>("pbMiniMap");
                       ASSERT_TRUE(mini->GetVisible());
                       test_driver::Click(OnView({mini->GetLeft() + 30, mini->GetTop() + 30}));
                       ThsMapSurface* view = MapView();
                       // The same 15 times the whole-map scale as after a start in region 78,
                       // which shows that the click reached the mini map and was turned into a
                       // place on the loaded map.
                       EXPECT_TRUE(Near(view->GetXScale(), 15 * view->GetFullXScale(), 0.01)) << view->GetXScale();
                   },
                   CloseMainWindow()}),
              0);
}

// Needs the search road's RunSearch, which another work fills: enabled once it is merged.
TEST_F(MapTabTest, SelectAndSearchFindsTheAreaAndShowsTheFoundOnTheMap)
{
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [] {
                       OpenMapTab();
                       ThsMapSurface* view = MapView();
                       Click("bbMapSelectRegionAndSearch");
                       // The corners are taken as map points before the drag, since the search may
                       // change the view once it has shown what it found.
                       const TFloatPoint a = view->WindowPointToMapPoint({40, 40});
                       const TFloatPoint b = view->WindowPointToMapPoint({260, 300});
                       Press({40, 40});
                       MoveTo({260, 300});
                       Release({260, 300});
                       // The release both draws the area and runs the search, so the list already
                       // holds the result here.
                       const Integer found = OrgList()->GetOrgCount();
                       ASSERT_GT(found, 0);
                       // Within the limit the found are shown without a question, which is why no
                       // answer is queued in this test.
                       ASSERT_LE(found, kShowAllQuietLimit);
                       EXPECT_EQ(Utf8(fmMain()->GetSearchDescription()).rfind("область поиска на карте: ", 0), 0u);
                       ThsMapLayer* layer = FoundLayer();
                       ASSERT_NE(layer, nullptr);
                       // The layer carries the search description as its name, unlike the layer
                       // made for a single organisation.
                       EXPECT_EQ(layer->GetName(), fmMain()->GetSearchDescription());
                       for (Integer i = 0; i < layer->GetObjectCount(); ++i) {
                           auto* point = dynamic_cast<ThsNamedPointMapObject*>(layer->GetObjects()->GetItem(i));
                           ASSERT_NE(point, nullptr);
                           // min and max make the check hold whichever corner has the larger map
                           // coordinate.
                           EXPECT_GE(point->GetPoint().X, std::min(a.X, b.X));
                           EXPECT_LE(point->GetPoint().X, std::max(a.X, b.X));
                       }
                       EXPECT_TRUE(Down("bbMapSelectRegionAndSearch")) << "the mode stays";
                   },
                   CloseMainWindow()}),
              0);
}

// A view placed while its page is hidden is laid out at the size it shows at, not at the size of
// its form description: each way of placing it before the map page shows puts its point in the
// middle of the view, or the whole map in the view.
TEST_F(MapTabTest, TheStartUpViewIsCentredWhereItWasPlaced)
{
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [] {
                       OpenMapTab();
                       // The point is given in map coordinates; it has to lie in the middle of the
                       // view at the size the page has once it shows.
                       ExpectAtViewCentre(MapView(), {111000, 96000});
                       Shot("map_start_up_centre.png");
                   },
                   CloseMainWindow()}),
              0);
}

TEST_F(MapTabTest, OneOrganisationShownBeforeTheMapPageLandsInItsMiddle)
{
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [] {
                       const Integer row = FirstRow(true);
                       ASSERT_GE(row, 0);
                       SelectListRow(row);
                       // Called while the map page has not been opened in this run, so the view is
                       // placed before it has its final size.
                       fmMain()->bbListShowOnMapClick(nullptr);
                       test_driver::PumpUntilIdle();
                       // The command itself switches to the map page; without that the centre
                       // would be measured on a hidden view.
                       ASSERT_TRUE(MapView()->Showing());
                       TOrgRecord record;
                       OrgList()->GetOrg(row, record);
                       // The centre is compared with the position in the organisation's own
                       // record.
                       ExpectAtViewCentre(MapView(), {record.MapX(), record.MapY()});
                       Shot("map_one_shown_before_the_page.png");

                       // Again from the catalogue, which switches the map view off: the next
                       // organisation is brought into sight all the same.
                       ASSERT_TRUE(ribbon_test_driver::PickTab(MapWindowPart<TdxRibbon>("Ribbon"), "Рубрикатор"_cp));
                       test_driver::PumpUntilIdle();
                       // Confirms the state the second half is about: the view is switched off
                       // while the catalogue shows, and the next command has to place it all the
                       // same.
                       ASSERT_FALSE(MapView()->GetEnabled());
                       // Looks for an organisation at another place, as one at the same position
                       // would be in the middle already without the view having moved.
                       Integer next = row + 1;
                       TOrgRecord other;
                       for (; next < OrgList()->GetOrgCount(); ++next) {
                           OrgList()->GetOrg(next, other);
                           if (HasMapPosition(other) && (other.MapX() != record.MapX() || other.MapY() != record.MapY()))
                               break;
                       }
                       ASSERT_LT(next, OrgList()->GetOrgCount());
                       SelectListRow(next);
                       fmMain()->bbListShowOnMapClick(nullptr);
                       test_driver::PumpUntilIdle();
                       ASSERT_TRUE(MapView()->Showing());
                       ExpectAtViewCentre(MapView(), {other.MapX(), other.MapY()});
                   },
                   CloseMainWindow()}),
              0);
}

// A region switched to while the map page shows: the whole new map, and "Вернуться" leads
// nowhere, as the user has seen no other view of that map.
TEST_F(MapTabTest, ARegionSwitchedOnTheMapPageLeavesNothingToGoBackTo)
{
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [] {
                       OpenMapTab();
                       ThsMapSurface* view = MapView();
                       // Changes the view of the first map, so that there is something to go back
                       // to which the switches have to clear.
                       view->ScaleMap(view->GetCenter(), 1, 2);
                       ASSERT_TRUE(fmMain()->SwitchRegion(29, "Архангельская область"_cp));
                       OpenMapTab();
                       ASSERT_TRUE(view->GetEnabled());
                       // The second switch takes place with the map page showing, the state
                       // confirmed by the check above.
                       ASSERT_TRUE(fmMain()->SwitchRegion(78, "Норвель и Норвельская область"_cp));
                       OpenMapTab();
                       test_driver::PumpUntilIdle();
                       // An empty history means that neither the old views nor steps made while
                       // loading the new map were kept.
                       EXPECT_EQ(view->GetHistory().GetCount(), 0);
                       const TFloatRect whole = view->GetWindow();
                       // With nothing to go back to, the command has to leave the window exactly
                       // as it was.
                       Click("bbMapScaleUndo");
                       EXPECT_TRUE(FloatRectsEqual(view->GetWindow(), whole));
                   },
                   CloseMainWindow()}),
              0);
}

TEST_F(MapTabTest, BackToRegion78TheWholeMapFillsTheView)
{
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [] {
                       // One organisation shown close up, then the catalogue before the switches.
                       SelectListRow(FirstRow(true));
                       fmMain()->bbListShowOnMapClick(nullptr);
                       // Lets the close view be drawn, so the whole map expected at the end
                       // replaces a view that was really shown.
                       test_driver::PumpUntilIdle();
                       ASSERT_TRUE(ribbon_test_driver::PickTab(MapWindowPart<TdxRibbon>("Ribbon"), "Рубрикатор"_cp));
                       test_driver::PumpUntilIdle();
                       ASSERT_FALSE(MapView()->GetEnabled()) << "the catalogue switches the map view off";
                       // Both switches happen while the map view is off, so the whole-map view is
                       // chosen for a page that only shows later.
                       ASSERT_TRUE(fmMain()->SwitchRegion(29, "Архангельская область"_cp));
                       ASSERT_TRUE(fmMain()->SwitchRegion(78, "Норвель и Норвельская область"_cp));
                       OpenMapTab();
                       ThsMapSurface* view = MapView();
                       TFloatRect bounds = RegionMap()->GetBounds();
                       // Puts the edges in order first, so that the two corners converted below
                       // are opposite ones whichever way the map's bounds were stored.
                       NormalizeFloatRect(bounds);
                       const TPoint a = view->MapPointToWindowPoint(bounds.TopLeft());
                       const TPoint b = view->MapPointToWindowPoint(bounds.BottomRight());
                       const int width = view->GetBitmap()->GetWidth();
                       const int height = view->GetBitmap()->GetHeight();
                       // Whole and inside, touching two opposite edges of the view.
                       EXPECT_NEAR(std::min(a.X, b.X), 0, 2);
                       // The map starts at the view's left edge and may end before the right one,
                       // but may not run past it by more than two pixels.
                       EXPECT_LE(std::max(a.X, b.X), width + 2);
                       EXPECT_GE(std::min(a.Y, b.Y), -2);
                       EXPECT_LE(std::max(a.Y, b.Y), height + 2);
                       // Two pixels are allowed for rounding: a map 398 high fills a view of 400,
                       // one of 390 does not. One of the two directions has to be filled, or the
                       // map would be shown smaller than the view allows.
                       const bool fillsHeight = std::abs(std::abs(a.Y - b.Y) - height) <= 2;
                       const bool fillsWidth = std::abs(std::abs(a.X - b.X) - width) <= 2;
                       EXPECT_TRUE(fillsHeight || fillsWidth)
                           << "map " << std::abs(b.X - a.X) << " x " << std::abs(a.Y - b.Y) << " in " << width << " x "
                           << height;
                       // A map wider than the view is centred north to south, and it is drawn.
                       if (!fillsHeight) {
                           EXPECT_NEAR((a.Y + b.Y) / 2, height / 2, 2);
                       }
                       // Lets the page paint before a pixel is read from the window itself.
                       test_driver::PumpUntilIdle();
                       // The pixel is the middle of the map and not of the view; white there would
                       // mean a page that was laid out but not drawn.
                       EXPECT_NE(test_driver::ReadWindowPixel(view->GetHandle(), {(a.X + b.X) / 2, (a.Y + b.Y) / 2}),
                                 RGB(255, 255, 255))
                           << "the middle of the map is drawn";
                       Shot("map_back_to_region_78.png");
                   },
                   CloseMainWindow()}),
              0);
}
