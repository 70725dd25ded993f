/*
 * Exercises the commands that work on a map's layer list by row: moving, flagging, removing,
 * converting to a grid, loading and saving, and editing settings. The tests build small named
 * maps, run a command and compare the order of names, object counts or saved bytes. Much of the
 * checking concerns refusals, which have to leave layers and settings as they were. Conversions
 * and map loads must also leave the map out of its updating state, whether they succeed or throw.
 */
#include "map/layer_commands.h"

#include "map/grid_layer.h"
#include "map/map.h"
#include "map/map_layers.h"
#include "map/map_objects.h"
#include "map_test_support.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so map and folder start fresh. NextMapLayerId
// lies outside it, so tests compare against a value read beforehand, not a fixed number.
class LayerCommandsTest : public MapTest
{
protected:
    void AddThreeLayers()
    {
        AddLayer(FMap, 1, "A", kTown);
        AddLayer(FMap, 2, "B", kTown);
        AddLayer(FMap, 3, "C", kTown);
    }

    ThsMap FMap;
    TempFolder FFolder;
};

TEST_F(LayerCommandsTest, MovesReorderLayersAndSayWhichRowFollows)
{
    struct Case
    {
        const char* name;
        std::function<Integer(ThsMap&, Integer)> move;
        Integer row;
        const char* order;
        Integer rowAfter;
    };
    // Names run from the bottom layer, row 1, to the top one. A single step returns the row the
    // layer landed on, as A goes from 1 to 2; a move to an end returns the row passed in, though A
    // is then in row 3.
    const Case cases[] = {
        {"to top", MoveLayerRowToTop, 1, "B,C,A", 1},
        {"to top from the last row", MoveLayerRowToTop, 3, "A,B,C", 3},
        {"up", MoveLayerRowUp, 1, "B,A,C", 2},
        {"up from the last row", MoveLayerRowUp, 3, "A,B,C", 3},
        {"down", MoveLayerRowDown, 2, "B,A,C", 1},
        {"down from row 1", MoveLayerRowDown, 1, "A,B,C", 1},
        {"to bottom", MoveLayerRowToBottom, 3, "C,A,B", 3},
        {"to bottom from row 1", MoveLayerRowToBottom, 1, "A,B,C", 1},
        {"exchange by dragging",
         [](ThsMap& map, Integer row) {
             // An exchange swaps two layers and leaves B between them; moving A to row 3 would
             // give B,C,A instead.
             ExchangeLayerRows(map, row, 3);
             return row;
         },
         1, "C,B,A", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FMap.Clear();
        AddThreeLayers();
        EXPECT_EQ(c.move(FMap, c.row), c.rowAfter);
        EXPECT_EQ(Order(FMap), c.order);
    }
}

TEST_F(LayerCommandsTest, WhatTheActionsAllowFollowsTheRow)
{
    EXPECT_FALSE(CanMoveLayerUp(FMap, 1)) << "an empty map";
    EXPECT_FALSE(CanMoveLayerDown(FMap, 1));
    EXPECT_FALSE(CanRemoveLayer(FMap, 1));
    AddThreeLayers();
    AddLayer(FMap, kNotesLayerId, "notes", {});
    // Row 4 is the top of four layers, so up ends there, down ends at row 1, and row 5 does not
    // exist. The notes layer may be moved but not removed.
    EXPECT_TRUE(CanMoveLayerUp(FMap, 1));
    EXPECT_FALSE(CanMoveLayerDown(FMap, 1));
    EXPECT_FALSE(CanMoveLayerUp(FMap, 4));
    EXPECT_TRUE(CanMoveLayerDown(FMap, 4));
    EXPECT_TRUE(CanRemoveLayer(FMap, 1));
    EXPECT_FALSE(CanRemoveLayer(FMap, 4)) << "the notes layer";
    EXPECT_FALSE(CanRemoveLayer(FMap, 5));
}

TEST_F(LayerCommandsTest, TogglingAFlagTwiceLeavesItAsItWas)
{
    AddThreeLayers();
    // Rows count from 1 and indexes from 0, so row 2 is index 1.
    ToggleLayerRowFlag(FMap, 2, kLayerVisible);
    EXPECT_FALSE(FMap.GetLayerByIndex(1)->IsVisible());
    ToggleLayerRowFlag(FMap, 2, kLayerVisible);
    EXPECT_TRUE(FMap.GetLayerByIndex(1)->IsVisible());
    ToggleLayerRowFlag(FMap, 3, kLayerSelectable);
    EXPECT_FALSE(FMap.GetLayerByIndex(2)->IsSelectable());
    EXPECT_TRUE(FMap.GetLayerByIndex(2)->IsVisible());
}

TEST_F(LayerCommandsTest, RemoveFreesOrdinaryLayersAndRefusesReservedOnes)
{
    AddLayer(FMap, kFoundLayerId, "found", {});
    AddLayer(FMap, 7, "streets", kTown);
    AddLayer(FMap, kSearchAreaLayerId, "area", {});
    AddLayer(FMap, kNotesLayerId, "notes", {});
    // A refused removal leaves all four layers in place, so the row numbers stay valid through the
    // loop and row 2 is still the streets layer afterwards.
    for (const Integer row : {1, 3, 4}) {
        SCOPED_TRACE(row);
        // EXPECT_THROW cannot look at the message, which here has to say that the layer cannot be
        // deleted. ADD_FAILURE covers a call that returns normally.
        try {
            RemoveLayerRow(FMap, row);
            ADD_FAILURE() << "a reserved layer was removed";
        } catch (const EhsMapError& error) {
            EXPECT_NE(error.Message().find("удалить его нельзя"_cp), std::string::npos) << error.Message();
        }
        EXPECT_EQ(FMap.GetLayerCount(), 4);
    }
    RemoveLayerRow(FMap, 2);
    EXPECT_EQ(Order(FMap), "found,area,notes");
    EXPECT_THROW(RemoveLayerRow(FMap, 9), EhsMapError);
}

TEST_F(LayerCommandsTest, ConvertingBuildsAGridDirectlyAboveTheHiddenEmptiedSource)
{
    AddLayer(FMap, 1, "A", kTown);
    ThsMapLayer* source = AddLayer(FMap, 2, "Дома"_cp, kTown);
    source->SetPen({3, 2, 0x123456});
    source->SetBrush({0x00FF00, 0x0000FF, 4});
    source->SetLabelLineStyle(2);
    source->SetUseScale(true);
    source->SetScaleMin(100);
    source->SetScaleMax(5000);
    AddLayer(FMap, 3, "C", kTown);
    // Read before the conversion, which takes this number for the grid and moves the counter on by
    // one.
    const Integer id = NextMapLayerId;

    TGridLayer* grid = ConvertLayerRowToGrid(FMap, 2);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Order(FMap), "A,"_cp + "Дома"_cp + ",Дома (копия)"_cp + ",C");
    EXPECT_EQ(FMap.GetLayerByIndex(2), grid);
    EXPECT_EQ(grid->GetId(), id);
    EXPECT_EQ(NextMapLayerId, id + 1);
    // The objects move and are not copied: the grid ends up with them all and the source with
    // none.
    EXPECT_EQ(grid->GetObjectCount(), Integer(kTown.size()));
    EXPECT_EQ(source->GetObjectCount(), 0);
    EXPECT_FALSE(source->IsVisible());
    EXPECT_EQ(grid->GetPen().Width, 3);
    EXPECT_EQ(grid->GetBrush().BackColor, 0x0000FF);
    EXPECT_EQ(grid->GetLabelLineStyle(), 2);
    EXPECT_TRUE(grid->GetUseScale());
    EXPECT_EQ(grid->GetScaleMax(), 5000);
    EXPECT_FALSE(FMap.IsUpdating());

    // Row 3 is now the grid itself, so null comes back and no layer is added.
    EXPECT_EQ(ConvertLayerRowToGrid(FMap, 3), nullptr) << "a grid layer is not converted again";
    EXPECT_EQ(FMap.GetLayerCount(), 4);
}

TEST_F(LayerCommandsTest, AConversionThatCannotBuildItsGridLeavesTheSourceAsItWas)
{
    // Every object on one vertical line: the grid has no width.
    ThsMapLayer* source = AddLayer(FMap, 1, "posts", {{5, 0, 5, 10}, {5, 20, 5, 30}});
    // Both lines lie at x = 5, so the bounds are 0 wide. The failure must leave no half-built grid
    // layer in the map, must not cost the source its objects or visibility, and must still end the
    // map's update.
    EXPECT_THROW(ConvertLayerRowToGrid(FMap, 1), EhsMapError);
    EXPECT_EQ(FMap.GetLayerCount(), 1);
    EXPECT_TRUE(source->IsVisible());
    EXPECT_EQ(source->GetObjectCount(), 2);
    EXPECT_FALSE(FMap.IsUpdating());
}

TEST_F(LayerCommandsTest, ALayerFileReadsBackOnTopWithTheNextLayerId)
{
    ThsMapLayer* layer = AddLayer(FMap, 5, "streets", kTown);
    layer->SetPen({2, 1, 0xABCDEF});
    const AnsiString file = FFolder.File("streets.lr");
    SaveLayerFile(layer, file);
    // The file was saved from the layer with id 5, which is still in the map, so the loaded one
    // takes the counter's number instead.
    const Integer id = NextMapLayerId;
    ThsMapCustomLayer* loaded = LoadLayerFile(FMap, file);
    EXPECT_EQ(FMap.GetLayerCount(), 2);
    EXPECT_EQ(FMap.GetLayerByIndex(1), loaded);
    EXPECT_EQ(loaded->GetId(), id);
    EXPECT_EQ(loaded->GetName(), "streets");
    EXPECT_EQ(loaded->GetPen().Color, 0xABCDEF);
    EXPECT_EQ(loaded->GetObjectCount(), Integer(kTown.size()));
}

TEST_F(LayerCommandsTest, AMissingOrBrokenLayerFileAddsNothing)
{
    AddLayer(FMap, 1, "A", kTown);
    // A file that cannot be opened and one that cannot be read are told apart by exception type;
    // neither may leave a part-read layer in the map.
    EXPECT_THROW(LoadLayerFile(FMap, FFolder.File("none.lr")), EFOpenError);
    WriteFileBytes(FFolder.File("broken.lr"), {1, 0, 0, 0, 200, 0, 0, 0});
    EXPECT_THROW(LoadLayerFile(FMap, FFolder.File("broken.lr")), EhsMapError);
    EXPECT_EQ(FMap.GetLayerCount(), 1);
}

// A grid layer of a loaded map has read none of its cells; saving it reads them all and writes a
// plain layer file.
TEST_F(LayerCommandsTest, SavingAGridLayerWritesAPlainLayerFileWithAllItsObjects)
{
    AddLayer(FMap, 1, "Дома"_cp, kTown);
    ConvertLayerRowToGrid(FMap, 1);
    const AnsiString mapFile = FFolder.File("town.map");
    FMap.SaveToFile(mapFile);
    ThsMap reopened;
    reopened.LoadFromFile(mapFile);
    auto* grid = dynamic_cast<TGridLayer*>(reopened.GetLayerByIndex(1));
    ASSERT_NE(grid, nullptr);
    // This must be 0 here, or the test would not show that saving itself reads the cells.
    ASSERT_EQ(grid->GetLoadedCellReads(), 0);

    const AnsiString layerFile = FFolder.File("grid.lr");
    SaveLayerFile(grid, layerFile);
    ThsMap target;
    ThsMapCustomLayer* loaded = LoadLayerFile(target, layerFile);
    EXPECT_EQ(loaded->GetLayerKind(), kLayerKindObjects);
    EXPECT_EQ(loaded->GetObjectCount(), Integer(kTown.size()));
    EXPECT_EQ(loaded->GetName(), "Дома (копия)"_cp);
    TFloatRect bounds = loaded->GetBounds();
    EXPECT_FLOAT_EQ(bounds.Right, 100);
    EXPECT_FLOAT_EQ(bounds.Bottom, 100);
    EXPECT_EQ(grid->GetObjectCount(), Integer(kTown.size())) << "the grid keeps its objects";
}

TEST_F(LayerCommandsTest, LoadingAMapAppendsOrReplacesItsLayersAsAnswered)
{
    ThsMap other;
    AddLayer(other, 11, "x", kTown);
    AddLayer(other, 12, "y", kTown);
    AddLayer(other, 13, "z", kTown);
    const AnsiString file = FFolder.File("other.map");
    other.SaveToFile(file);

    struct Case
    {
        bool replace;
        Integer layers;
    };
    // The map holds five layers and the file three: appending gives 5 + 3 = 8, replacing leaves 3.
    // The loaded ones go on top either way, so the last is z.
    for (const Case& c : {Case{false, 8}, Case{true, 3}}) {
        SCOPED_TRACE(c.replace);
        FMap.Clear();
        for (Integer i = 0; i < 5; ++i)
            AddLayer(FMap, i + 1, "m", kTown);
        int asked = 0;
        LoadMapFile(FMap, file, [&] {
            ++asked;
            return c.replace;
        });
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(FMap.GetLayerCount(), c.layers);
        EXPECT_EQ(FMap.GetLayerByIndex(c.layers - 1)->GetName(), "z");
        EXPECT_FALSE(FMap.IsUpdating());
    }
    FMap.Clear();
    int asked = 0;
    // The lambda counts its calls and answers yes, since ++asked is at least 1.
    LoadMapFile(FMap, file, [&] { return ++asked > 0; });
    EXPECT_EQ(asked, 0) << "nothing to replace, nothing asked";
    EXPECT_EQ(Order(FMap), "x,y,z");
}

// Replacing the map's layers keeps the program's own: the user's notes, the found organisations
// and the search area are no part of a map file and would be lost with the session's notes.
TEST_F(LayerCommandsTest, ReplacingTheMapsLayersKeepsTheReservedOnesOnTop)
{
    ThsMap other;
    AddLayer(other, 11, "x", kTown);
    AddLayer(other, 12, "y", kTown);
    const AnsiString file = FFolder.File("other.map");
    other.SaveToFile(file);
    // Reserved layers stand between ordinary ones, so dropping A and B must pick out single
    // layers, and those kept must hold their order.
    AddLayer(FMap, 1, "A", kTown);
    ThsMapCustomLayer* notes = AddLayer(FMap, kNotesLayerId, "notes", kTown);
    AddLayer(FMap, 2, "B", kTown);
    AddLayer(FMap, kFoundLayerId, "found", kTown);
    AddLayer(FMap, kSearchAreaLayerId, "area", kTown);
    LoadMapFile(FMap, file, [] { return true; });
    EXPECT_EQ(Order(FMap), "x,y,notes,found,area");
    EXPECT_EQ(FMap.GetLayerById(kNotesLayerId), notes) << "the same layer, with the session's notes";
    EXPECT_FALSE(FMap.IsUpdating());
}

TEST_F(LayerCommandsTest, AMapWithGridLayersOrABrokenMapIsRefusedAndChangesNothing)
{
    ThsMap withGrid;
    AddLayer(withGrid, 11, "houses", kTown);
    ConvertLayerRowToGrid(withGrid, 1);
    const AnsiString gridFile = FFolder.File("grid.map");
    withGrid.SaveToFile(gridFile);
    WriteFileBytes(FFolder.File("broken.map"), {2, 0, 0, 0, 0, 0, 0, 0});
    // With layers present, a load that got far enough would ask about replacing them, so asked
    // staying 0 shows that the refusal comes before the question.
    AddThreeLayers();
    int asked = 0;
    const auto yes = [&] { return ++asked > 0; };
    try {
        LoadMapFile(FMap, gridFile, yes);
        ADD_FAILURE() << "a map with grid layers was loaded";
    } catch (const EhsMapError& error) {
        EXPECT_NE(error.Message().find("сеточные слои"_cp), std::string::npos) << error.Message();
        EXPECT_NE(error.Message().find(gridFile), std::string::npos);
    }
    EXPECT_THROW(LoadMapFile(FMap, FFolder.File("broken.map"), yes), EhsMapError);
    EXPECT_THROW(LoadMapFile(FMap, FFolder.File("missing.map"), yes), EFOpenError);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Order(FMap), "A,B,C");
    EXPECT_FALSE(FMap.IsUpdating());
}

TEST_F(LayerCommandsTest, SavedMapReadsBack)
{
    AddThreeLayers();
    const AnsiString file = FFolder.File("saved.map");
    SaveMapFile(FMap, file);
    ThsMap copy;
    copy.LoadFromFile(file);
    EXPECT_EQ(Order(copy), "A,B,C");
}

TEST_F(LayerCommandsTest, SettingsReadFromALayerWriteBackUnchanged)
{
    ThsMapLayer* layer = AddLayer(FMap, 42, "roads", kTown);
    layer->SetFont({"Arial", 6, 0x112233, clNone, 1, 2, 30});
    layer->SetPen({2, 3, 0x445566});
    layer->SetPen2({4, 1, clNone});
    layer->SetBrush({clBtnFace, clNone, 5});
    layer->SetSignType(164);
    layer->SetSignSize(12);
    layer->SetFlag(kLayerEditable, true);
    // Comparing saved bytes covers every setting the layer writes, without a check for each.
    TMemoryStream before;
    layer->SaveToStream(&before);

    const LayerSettings s = ReadLayerSettings(layer);
    EXPECT_EQ(s.Number, "42");
    // Style 6 is 2 + 4, italic and underline; bold is 1 and is not in it.
    EXPECT_FALSE(s.Bold) << "style 6";
    EXPECT_TRUE(s.Italic);
    EXPECT_TRUE(s.Underline);
    EXPECT_EQ(s.Alignment, 2);
    // The sign index is the sign type less 33, so 164 shows as 131.
    EXPECT_EQ(s.SignIndex, 164 - 33);
    ApplyLayerSettings(layer, s);
    TMemoryStream after;
    layer->SaveToStream(&after);
    EXPECT_EQ(StreamBytes(after), StreamBytes(before)) << "every setting, the angle and clNone included";
}

// Styles that no item of the dialog's lists names show no choice, and a font the font list does
// not hold shows no name: written back, each stays as it was.
TEST_F(LayerCommandsTest, StylesNoListNamesAndAnUnlistedFontStayAsTheyWere)
{
    ThsMapLayer* layer = AddLayer(FMap, 3, "odd", kTown);
    layer->SetPen({1, 6, 0});
    layer->SetPen2({1, 200, 0});
    layer->SetBrush({0, clNone, 8});
    layer->SetLabelLineStyle(3);
    layer->SetFont({"Нет такого шрифта"_cp, 0, 0, clNone, 0, 0, 0});
    TMemoryStream before;
    layer->SaveToStream(&before);

    LayerSettings s = ReadLayerSettings(layer);
    // -1 stands for no choice, as the empty font name below stands for no font. Applying must skip
    // both, since writing them would change the saved bytes.
    EXPECT_EQ(s.LineStyle, -1);
    EXPECT_EQ(s.Line2Style, -1);
    EXPECT_EQ(s.AreaFillStyle, -1);
    EXPECT_EQ(s.LabelLineStyle, -1);
    s.FontName.clear();
    ApplyLayerSettings(layer, s);
    TMemoryStream after;
    layer->SaveToStream(&after);
    EXPECT_EQ(StreamBytes(after), StreamBytes(before));
}

TEST_F(LayerCommandsTest, ConfirmedSettingsAreWrittenAndBadOnesRefusedFirst)
{
    ThsMapLayer* layer = AddLayer(FMap, 42, "roads", kTown);
    layer->SetSignType(-1);
    LayerSettings s = ReadLayerSettings(layer);
    // -1 passes through unshifted; the offset of 33 is for real signs, so index 0 becomes type 33
    // below.
    EXPECT_EQ(s.SignIndex, -1) << "no sign selected";
    s.Name = "new";
    s.Number = "77";
    s.Bold = true;
    s.AreaBackColor = clNone;
    // Rounded to the nearest whole width, so 2.6 becomes 3, where cutting off the fraction would
    // give 2.
    s.LineWidth = 2.6;
    ApplyLayerSettings(layer, s);
    EXPECT_EQ(layer->GetSignType(), -1) << "no sign chosen keeps the old one";
    EXPECT_EQ(layer->GetName(), "new");
    EXPECT_EQ(layer->GetId(), 77);
    EXPECT_EQ(layer->GetFont().Style, 1);
    EXPECT_EQ(layer->GetBrush().BackColor, clNone);
    EXPECT_EQ(layer->GetPen().Width, 3);
    s.SignIndex = 0;
    ApplyLayerSettings(layer, s);
    EXPECT_EQ(layer->GetSignType(), 33);

    // In turn a trailing letter, no digits, a fraction, and a value above the 32-bit limit of
    // 2147483647.
    for (const char* number : {"7a", "", "1.5", "99999999999"}) {
        SCOPED_TRACE(number);
        LayerSettings bad = s;
        bad.Number = number;
        // The changed name would give away a setter that ran before the number was converted.
        bad.Name = "never";
        EXPECT_THROW(ApplyLayerSettings(layer, bad), EConvertError);
        EXPECT_EQ(layer->GetName(), "new") << "nothing written";
        EXPECT_EQ(layer->GetId(), 77);
    }
}

} // namespace
