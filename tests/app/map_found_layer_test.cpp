#include "app/map_found_layer.h"

#include "app/map_drag.h"
#include "directory/org_list.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/streams.h"
#include "tests/app/map_view_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ShowAllNeedsConfirmation, AsksFromFiveHundredAndOneOrganisations)
{
    EXPECT_FALSE(ShowAllNeedsConfirmation(0));
    EXPECT_FALSE(ShowAllNeedsConfirmation(500));
    EXPECT_TRUE(ShowAllNeedsConfirmation(501));
}

class FoundLayerTest : public MapViewTest
{
protected:
    // The first shown row whose organisation has (or lacks) a map position.
    Integer RowWithPosition(bool position, TOrgRecord& org)
    {
        for (Integer row = 0; row < OrgList()->GetOrgCount(); ++row) {
            OrgList()->GetOrg(row, org);
            if (HasMapPosition(org) == position)
                return row;
        }
        return -1;
    }
    ThsMapLayer* FoundLayer() { return dynamic_cast<ThsMapLayer*>(RegionMap()->GetLayerById(FoundLayerId)); }
};

TEST_F(FoundLayerTest, ShowingOneMakesTheFoundLayerAndZoomsToIt)
{
    TOrgRecord org;
    const Integer row = RowWithPosition(true, org);
    ASSERT_GE(row, 0);
    ASSERT_TRUE(ShowOneFoundOrg(RegionMap(), View, org, FoundPointText(org, row), 75));
    ThsMapLayer* layer = FoundLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetName(), "Найденное"_cp);
    EXPECT_TRUE(layer->IsVisible());
    EXPECT_EQ(layer->GetSignType(), 164);
    EXPECT_EQ(layer->GetSignSize(), 18);
    ASSERT_EQ(layer->GetObjectCount(), 1);
    auto* point = dynamic_cast<ThsNamedPointMapObject*>(layer->GetObjects()->GetItem(0));
    ASSERT_NE(point, nullptr);
    AnsiString address;
    OrgList()->GetAddressText(row, address);
    EXPECT_EQ(point->GetText(), AnsiString(org.Name()) + ", " + address);
    EXPECT_EQ(point->GetSign(), 164);
    EXPECT_EQ(point->GetColor(), 0);
    EXPECT_EQ(point->GetSize(), 18);
    EXPECT_NEAR(View->GetXScale(), View->GetFullXScale() * 75, 1e-3);
    EXPECT_NEAR(View->GetCenter().X, org.MapX(), 0.5);
    EXPECT_NEAR(View->GetCenter().Y, org.MapY(), 0.5);

    // Showing another replaces the layer: one found layer at a time.
    const Integer layers = RegionMap()->GetLayerCount();
    ASSERT_TRUE(ShowOneFoundOrg(RegionMap(), View, org, "другая"_cp, 75));
    EXPECT_EQ(RegionMap()->GetLayerCount(), layers);
    EXPECT_EQ(FoundLayer()->GetObjectCount(), 1);
}

TEST_F(FoundLayerTest, AnOrganisationWithoutPositionChangesNothing)
{
    TOrgRecord placed, unplaced;
    ASSERT_GE(RowWithPosition(true, placed), 0);
    const Integer row = RowWithPosition(false, unplaced);
    ASSERT_GE(row, 0) << "the sample has organisations without a map position";
    ASSERT_TRUE(ShowOneFoundOrg(RegionMap(), View, placed, "прежняя"_cp, 75));
    const TFloatRect window = View->GetWindow();
    const Integer views = View->GetHistory().GetCount();
    EXPECT_FALSE(ShowOneFoundOrg(RegionMap(), View, unplaced, FoundPointText(unplaced, row), 75));
    ASSERT_NE(FoundLayer(), nullptr);
    EXPECT_EQ(static_cast<ThsNamedPointMapObject*>(FoundLayer()->GetObjects()->GetItem(0))->GetText(),
              "прежняя"_cp);
    EXPECT_TRUE(FloatRectsEqual(View->GetWindow(), window));
    EXPECT_EQ(View->GetHistory().GetCount(), views);
    EXPECT_FALSE(ShowOneFoundOrg(nullptr, View, placed, "без карты"_cp, 75)) << "no map: nothing to show on";
}

TEST_F(FoundLayerTest, ShowingAllPlacesEveryOrganisationWithAPositionAndKeepsTheView)
{
    Integer placed = 0;
    TOrgRecord org;
    for (Integer row = 0; row < OrgList()->GetOrgCount(); ++row) {
        OrgList()->GetOrg(row, org);
        placed += HasMapPosition(org);
    }
    ASSERT_GT(placed, 0);
    ASSERT_LT(placed, OrgList()->GetOrgCount());
    const TFloatRect window = View->GetWindow();
    EXPECT_EQ(ShowAllFoundOrgs(RegionMap(), View, "Аптеки"_cp), placed);
    ThsMapLayer* layer = FoundLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetName(), "Аптеки"_cp);
    EXPECT_EQ(layer->GetObjectCount(), placed);
    EXPECT_TRUE(FloatRectsEqual(View->GetWindow(), window));
    EXPECT_EQ(Screen()->GetCursor(), crDefault) << "the hourglass is gone";

    // The whole list, which no search narrowed, has no description: its layer is named as the
    // printed whole list is, not left a blank row of the layer manager.
    EXPECT_EQ(ShowAllFoundOrgs(RegionMap(), View, ""), placed);
    ASSERT_NE(FoundLayer(), nullptr);
    EXPECT_EQ(FoundLayer()->GetName(), "Все организации"_cp);

    // A found list without positions removes the old layer and adds none.
    TOrgRecord unplaced;
    const Integer row = RowWithPosition(false, unplaced);
    ASSERT_GE(row, 0);
    OrgList()->SetSubset({OrgList()->GetRecordIndex(row)});
    EXPECT_EQ(ShowAllFoundOrgs(RegionMap(), View, "Пусто"_cp), 0);
    EXPECT_EQ(RegionMap()->GetLayerById(FoundLayerId), nullptr);
}

// A shown list's points make their hint texts when hovered, from the organisation each was made
// for: the list shown later, or its order, does not change them, and a saved layer holds them.
TEST_F(FoundLayerTest, ShownListPointsHintTheirOwnOrganisation)
{
    std::vector<AnsiString> expected;
    TOrgRecord org;
    for (Integer row = 0; row < OrgList()->GetOrgCount(); ++row) {
        OrgList()->GetOrg(row, org);
        if (HasMapPosition(org))
            expected.push_back(FoundPointText(org, row));
    }
    ASSERT_EQ(ShowAllFoundOrgs(RegionMap(), View, "Все"_cp), Integer(expected.size()));
    TOrgRecord unplaced;
    const Integer row = RowWithPosition(false, unplaced);
    ASSERT_GE(row, 0);
    OrgList()->SetSubset({OrgList()->GetRecordIndex(row)});

    ThsMapObjectList* points = FoundLayer()->GetObjects();
    bool hovered = false;
    for (Integer i = 0; i < points->GetCount(); ++i) {
        auto* point = static_cast<ThsNamedPointMapObject*>(points->GetItem(i));
        const AnsiString& text = expected[std::size_t(i)];
        const TPoint pixel = View->MapPointToWindowPoint(point->GetPoint());
        if (!hovered && PtInRect(View->GetClientRect(), pixel)) {
            hovered = true;
            EXPECT_NE(MapHoverText(View, MapPointAt(pixel)).find(text), AnsiString::npos) << Cp1251ToUtf8(text);
        }
        ASSERT_EQ(PointHintText(*point), text) << "point " << i;
    }
    EXPECT_TRUE(hovered) << "a point lies in the view";

    // Written as the layer manager saves a layer, a point carries its text.
    auto* last = static_cast<ThsNamedPointMapObject*>(points->GetItem(points->GetCount() - 1));
    TMemoryStream stream;
    last->WriteToStream(&stream);
    stream.Seek(0, soBeginning);
    ThsNamedPointMapObject read(0);
    read.ReadFromStream(&stream);
    EXPECT_EQ(read.GetText(), expected.back());
}

// Replacing the found layer draws the view once: removing the old layer and adding the new one
// each drew every view of the map again, and the view was drawn a third time after them.
TEST_F(FoundLayerTest, ShowingAllDrawsTheViewOnce)
{
    ASSERT_GT(ShowAllFoundOrgs(RegionMap(), View, "Первый раз"_cp), 0);
    int drawn = 0;
    View->OnChange = [&](TObject*) { ++drawn; };
    // What one drawing of the view tells.
    View->UpdateView(true);
    const int oneDrawing = drawn;
    ASSERT_GT(oneDrawing, 0);
    drawn = 0;
    ASSERT_GT(ShowAllFoundOrgs(RegionMap(), View, "Второй раз"_cp), 0);
    EXPECT_EQ(drawn, oneDrawing) << "a found layer replaced";
    drawn = 0;
    TOrgRecord unplaced;
    const Integer row = RowWithPosition(false, unplaced);
    ASSERT_GE(row, 0);
    OrgList()->SetSubset({OrgList()->GetRecordIndex(row)});
    EXPECT_EQ(ShowAllFoundOrgs(RegionMap(), View, "Пусто"_cp), 0);
    EXPECT_EQ(drawn, oneDrawing) << "the old layer removed, none added";
    View->OnChange = nullptr;
}

} // namespace
