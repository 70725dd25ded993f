#include "tests/app/program_test_support.h"

#include "tests/app/map_test_support.h"

#include "app/card_window.h"
#include "app/map_found_layer.h"
#include "controls/bars/bar.h"
#include "controls/pagecontrol/page_control.h"
#include "controls/ribbon/ribbon_test_driver.h"
#include "controls/ribbon/status_bar.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "map/map.h"
#include "map/map_layers.h"
#include "map/map_objects.h"
#include "map/map_surface.h"
#include "platform/forms/forms.h"
#include "platform/forms/message_box.h"
#include "platform/rtl/cp1251.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "report/report.h"
#include "report/report_preview.h"

#include <cmath>
#include <filesystem>

namespace
{
template <typename T>
T* CardMapTestPart(const char* name)
{
    return dynamic_cast<T*>(CardWindow()->FindComponent(name));
}

ThsMapSurface* CardView() { return CardMapTestPart<ThsMapSurface>("msMap"); }

TPoint OnCardView(const TPoint& pixel) { return test_driver::ScreenPointOf(CardView()->GetHandle(), pixel); }

// The first row of the organisation list whose organisation has a map position.
Integer CardMapRowWithPosition()
{
    TOrgRecord record;
    for (Integer row = 0; row < OrgList()->GetOrgCount(); ++row) {
        OrgList()->GetOrg(row, record);
        if (HasMapPosition(record))
            return row;
    }
    return -1;
}

TFloatPoint PlaceOf(Integer row)
{
    TOrgRecord org;
    OrgList()->GetOrg(row, org);
    return {org.MapX(), org.MapY()};
}

// Two rows whose organisations lie far apart on the map.
std::vector<Integer> TwoRowsFarApart()
{
    const Integer first = CardMapRowWithPosition();
    TOrgRecord org;
    for (Integer row = first + 1; first >= 0 && row < OrgList()->GetOrgCount(); ++row) {
        OrgList()->GetOrg(row, org);
        const TFloatPoint a = PlaceOf(first);
        if (HasMapPosition(org) && std::abs(org.MapX() - a.X) + std::abs(org.MapY() - a.Y) > 500)
            return {first, row};
    }
    return {};
}

using CardMapTest = ProgramTest;
} // namespace

TEST_F(CardMapTest, TheCardMapShowsTheOrganisationPansZoomsAndPrintsTheCard)
{
    Integer row = -1;
    bool previewed = false;
    EXPECT_EQ(
        Run({PickRegion("nbiNorvel"),
             [&] {
                 row = CardMapRowWithPosition();
                 ASSERT_GE(row, 0);
                 ShowOrgCard(row);
             },
             [&] {
                 ASSERT_NE(CardWindow(), nullptr);
                 // The map shows half a second after the window.
                 test_driver::AdvanceClock(500);
                 EXPECT_TRUE(CardMapTestPart<TdxBar>("barMap")->GetVisible());
                 EXPECT_FALSE(CardMapTestPart<TdxBar>("barGoogleMap")->GetVisible());
                 ThsMapSurface* view = CardView();
                 ASSERT_TRUE(view->GetVisible());
                 auto* found = dynamic_cast<ThsMapLayer*>(RegionMap()->GetLayerById(FoundLayerId));
                 ASSERT_NE(found, nullptr);
                 EXPECT_EQ(found->GetName(), "Найденное"_cp);
                 ASSERT_EQ(found->GetObjectCount(), 1);
                 TOrgRecord org;
                 OrgList()->GetOrg(row, org);
                 EXPECT_EQ(dynamic_cast<ThsNamedPointMapObject*>(found->GetObjects()->GetItem(0))->GetText(),
                           AnsiString(org.Name()));
                 EXPECT_NEAR(view->GetXScale() / view->GetFullXScale(), 100, 1);

                 // A pan drag tells its distance on the second panel and moves the view.
                 CardMapTestPart<TcxPageControl>("pcCard")->SetActivePageIndex(1);
                 test_driver::PumpUntilIdle();
                 const TFloatRect before = view->GetWindow();
                 PostNativeMouse(NativeMouseAction::Move, OnCardView({100, 100}));
                 PostNativeMouse(NativeMouseAction::Press, OnCardView({100, 100}));
                 test_driver::PumpUntilIdle();
                 test_driver::MoveMouse(OnCardView({140, 120}));
                 const auto texts = ribbon_test_driver::StatusPanelTexts(CardMapTestPart<TdxCustomStatusBar>("StatusBar"));
                 EXPECT_EQ(Cp1251ToUtf8(texts[1]).rfind("сдвиг карты, расстояние ", 0), 0u) << Cp1251ToUtf8(texts[1]);
                 PostNativeMouse(NativeMouseAction::Release, OnCardView({140, 120}));
                 test_driver::PumpUntilIdle();
                 EXPECT_NE(view->GetWindow().Left, before.Left);
                 EXPECT_EQ(ribbon_test_driver::StatusPanelTexts(CardMapTestPart<TdxCustomStatusBar>("StatusBar"))[1], "");

                 // Zoom out halves the scale; back to the organisation shows it again.
                 const Single scale = view->GetXScale();
                 CardWindow()->bbZoomOutClick(nullptr);
                 EXPECT_NEAR(view->GetXScale(), scale / 2, scale * 0.01);
                 CardWindow()->bbMapCenterClick(nullptr);
                 EXPECT_NEAR(view->GetXScale() / view->GetFullXScale(), 100, 1);
                 test_driver::PumpUntilIdle();
                 const auto shots = std::filesystem::path("/tmp/shots/w-map");
                 std::filesystem::create_directories(shots);
                 EXPECT_TRUE(test_driver::Screenshot((shots / "card_map.png").string()));

                 // The whole-map scale the card's zoom counts from is that of the view's own size
                 // (it was placed while hidden, at its described size): the whole map shown now, in
                 // the pane, takes about the same scale, not a tenth of it.
                 const Single full = view->GetFullYScale();
                 view->ShowAllMap();
                 EXPECT_NEAR(view->GetFullYScale() / full, 1, 0.25);

                 // The card page prints the card report; the next step reads its preview.
                 CardWindow()->actnPrintExecute(nullptr);
                 EXPECT_TRUE(previewed);
                 CardWindow()->actnCloseExecute(nullptr);
             },
             [&] {
                 auto* preview = dynamic_cast<TfrPreviewForm*>(InnermostModalForm());
                 ASSERT_NE(preview, nullptr) << "the card report's preview is shown";
                 previewed = true;
                 EXPECT_GT(preview->PageCount(), 0);
                 preview->Close();
             },
             // The program's end does not free the card window yet: the test frees it while the
             // units it is made of still stand.
             [] { FreeCardWindow(); },
             CloseMainWindow()}),
        0);
}

// The first card map of a run is placed while the view is still hidden at its described size: it
// shows the organisation in its middle all the same. The next card, of an organisation without a
// position, shows no map of the one before.
TEST_F(CardMapTest, TheCardMapCentresTheOrganisationAndIsGoneForOneWithoutAPosition)
{
    Integer row = -1;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       row = CardMapRowWithPosition();
                       ASSERT_GE(row, 0);
                       ShowOrgCard(row);
                   },
                   [&] {
                       test_driver::AdvanceClock(500);
                       test_driver::PumpUntilIdle();
                       ASSERT_TRUE(CardView()->GetVisible());
                       TOrgRecord org;
                       OrgList()->GetOrg(row, org);
                       ExpectAtViewCentre(CardView(), {org.MapX(), org.MapY()});
                       const auto shots = std::filesystem::path("/tmp/shots/w-map");
                       std::filesystem::create_directories(shots);
                       EXPECT_TRUE(test_driver::Screenshot((shots / "card_map_first.png").string()));
                       CardWindow()->actnCloseExecute(nullptr);
                   },
                   [&] {
                       TOrgRecord org;
                       for (row = 0; row < OrgList()->GetOrgCount(); ++row) {
                           OrgList()->GetOrg(row, org);
                           if (!HasMapPosition(org))
                               break;
                       }
                       ASSERT_LT(row, OrgList()->GetOrgCount());
                       ShowOrgCard(row);
                   },
                   [&] {
                       EXPECT_FALSE(CardView()->GetVisible()) << "the map of the card before";
                       test_driver::AdvanceClock(500);
                       test_driver::PumpUntilIdle();
                       EXPECT_FALSE(CardView()->GetVisible());
                       EXPECT_TRUE(CardMapTestPart<TdxBar>("barGoogleMap")->GetVisible());
                       EXPECT_FALSE(CardMapTestPart<TdxBar>("barMap")->GetVisible());
                       CardWindow()->actnCloseExecute(nullptr);
                   },
                   [] { FreeCardWindow(); },
                   CloseMainWindow()}),
              0);
}

// The card map's view is kept from card to card; "Вернуться" goes back through the views of the
// card shown, never to the place of the organisation shown before.
TEST_F(CardMapTest, BackOnACardsMapNeverLeadsToTheOrganisationShownBefore)
{
    std::vector<Integer> rows;
    std::vector<std::function<void()>> steps = {PickRegion("nbiNorvel"), [&] {
                                                    rows = TwoRowsFarApart();
                                                    ASSERT_EQ(rows.size(), 2u);
                                                }};
    for (size_t card = 0; card < 2; ++card) {
        steps.push_back([&, card] { ShowOrgCard(rows[card]); });
        steps.push_back([&, card] {
            test_driver::AdvanceClock(500);
            test_driver::PumpUntilIdle();
            ASSERT_TRUE(CardView()->GetVisible());
            const Single scale = CardView()->GetXScale();
            CardWindow()->bbMapGoBackClick(nullptr);
            ExpectAtViewCentre(CardView(), PlaceOf(rows[card]));
            EXPECT_FLOAT_EQ(CardView()->GetXScale(), scale);
            // A view of the card's own comes back.
            CardWindow()->bbZoomOutClick(nullptr);
            CardWindow()->bbMapGoBackClick(nullptr);
            ExpectAtViewCentre(CardView(), PlaceOf(rows[card]));
            EXPECT_FLOAT_EQ(CardView()->GetXScale(), scale);
            CardWindow()->actnCloseExecute(nullptr);
        });
    }
    steps.push_back([] { FreeCardWindow(); });
    steps.push_back(CloseMainWindow());
    EXPECT_EQ(Run(std::move(steps)), 0);
}

// A card closed within the half second before its map shows never places its organisation: the
// main map's found layer stays as the list put it there.
TEST_F(CardMapTest, ACardClosedBeforeItsMapLeavesTheMainMapsFoundLayer)
{
    Integer shown = 0;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       QueueMessageBoxAnswer(mrYes);
                       fmMain()->bbListShowAllOnMapClick(nullptr);
                       auto* found = dynamic_cast<ThsMapLayer*>(RegionMap()->GetLayerById(FoundLayerId));
                       ASSERT_NE(found, nullptr);
                       shown = found->GetObjectCount();
                       ASSERT_GT(shown, 1);
                       ShowOrgCard(CardMapRowWithPosition());
                   },
                   [&] { CardWindow()->actnCloseExecute(nullptr); },
                   [&] {
                       test_driver::AdvanceClock(500);
                       test_driver::PumpUntilIdle();
                       auto* found = dynamic_cast<ThsMapLayer*>(RegionMap()->GetLayerById(FoundLayerId));
                       ASSERT_NE(found, nullptr);
                       EXPECT_EQ(found->GetObjectCount(), shown);
                   },
                   [] { FreeCardWindow(); },
                   CloseMainWindow()}),
              0);
}
