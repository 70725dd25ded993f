/*
 * Exercises a map as a whole: loading and saving its byte stream, handing out layers, picking
 * objects and being drawn through a surface. The file tests start from BuildMapFile, which records
 * where the grid cell's list and the end of the data fall, so that a test can damage chosen bytes
 * and still know what the loader meets. Grid cells are the recurring theme: loading takes in just
 * their table of positions, and drawing, LoadAllObjects or saving reads the lists later. The
 * remaining tests build layers in memory and check order, bounds, error texts and which list frees
 * an object.
 */
#include "map/map.h"

#include "map/grid_layer.h"
#include "map/map_strings.h"
#include "map/map_surface.h"
#include "map_test_support.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// A map file written byte by byte: an object layer (id 1) with two lines, and a grid layer (id 7)
// of 2 x 3 cells in which only cell (1, 2) holds objects (one point, id 41).
struct MapFixture
{
    Bytes Data;
    std::int32_t CellPosition = 0;
    std::int32_t EndPosition = 0;
};

// Writes the layers in stream order and patches two values at the end, because the end position
// and the cell position are known only once the bytes after them exist. The order of the writes is
// the file format, so a field added here shifts both recorded positions with it.
MapFixture BuildMapFile()
{
    ByteBuilder b;
    b.I32(2);
    b.I32(0).DefaultHeader(1, "Base");
    b.I32(2);
    b.U8(2).I32(3).Pt(0, 0).Pt(10, 10);
    b.U8(2).I32(4).Pt(5, 5).Pt(8, 8);
    b.I32(1).DefaultHeader(7, "Grid");
    b.I32(2).I32(3).F32(0).F32(0).F32(10).F32(10);
    const std::size_t endAt = b.Size();
    b.I32(0); // EndPosition, filled in below
    const std::size_t tableAt = b.Size();
    // One entry for each of the 2 x 3 cells; -1 marks a cell that has no list.
    for (int i = 0; i < 6; ++i)
        b.I32(-1);
    MapFixture fixture;
    // The cell list follows the table directly, so the table starts 6 * 4 = 24 bytes before this
    // position. Tests that damage the table rely on that distance.
    fixture.CellPosition = std::int32_t(b.Size());
    // The list is a count of 1, then the object: kind 1, id 41 and its point (10, 20), followed by
    // an empty string and three integers.
    b.I32(1).U8(1).I32(41).Pt(10, 20).Str("").I32(33).I32(0).I32(8);
    fixture.EndPosition = std::int32_t(b.Size());
    // Overwrites four bytes in place, lowest byte first as I32 writes them. Nothing is inserted,
    // so the positions already taken stay valid.
    auto put = [&](std::size_t at, std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            b.Data[at + std::size_t(i)] = std::uint8_t(std::uint32_t(v) >> (8 * i));
    };
    put(endAt, fixture.EndPosition);
    // The table runs column by column with 3 rows each, so cell (1, 2) is entry 1 * 3 + 2 = 5, at
    // byte 5 * 4 = 20 of the table.
    put(tableAt + 5 * 4, fixture.CellPosition); // cell (1, 2) is the last of column 1
    fixture.Data = b.Data;
    return fixture;
}

// Gives the rectangle an id of ten times the layer's, so layer 3 holds object 30. The true passed
// to Add hands the rectangle to the layer's list; the caller still has to pass the returned layer
// on to a map.
ThsMapLayer* LayerWithBox(Integer id, float left, float top, float right, float bottom)
{
    auto* layer = new ThsMapLayer;
    layer->SetId(id);
    auto* rect = new TFloatRectMapObject(id * 10);
    rect->SetRect({left, top, right, bottom});
    layer->GetObjects()->Add(rect, true);
    return layer;
}

// Collects ids from index 0 upwards, which is bottom to top, so one vector comparison checks a
// whole order.
std::vector<Integer> LayerIds(const ThsMap& map)
{
    std::vector<Integer> ids;
    for (Integer i = 0; i < map.GetLayerCount(); ++i)
        ids.push_back(map.GetLayerByIndex(i)->GetId());
    return ids;
}

} // namespace

// Takes its GDI start-up from MapTest. The suite name also becomes part of each TempFolder path.
class MapFileTest : public MapTest
{
};

// Follows one grid cell from its table entry to a read object and back to bytes. Saving must give
// the identical file even though this cell was turned into an object in between.
TEST_F(MapFileTest, LoadsGridCellsOnDemandAndSavesByteExactly)
{
    TempFolder folder;
    const MapFixture fixture = BuildMapFile();
    const std::string path = folder.File("data.map");
    WriteFileBytes(path, fixture.Data);

    // Both counters are globals that other tests may have moved, so they are reset to make the
    // exact values below hold.
    NextMapObjectId = 0;
    NextMapLayerId = 0;
    ThsMap map;
    map.LoadFromFile(path);
    ASSERT_EQ(map.GetLayerCount(), 2);
    EXPECT_EQ(NextMapLayerId, 8) << "largest layer id + 1";
    // Only objects 3 and 4 of the first layer are read here. Id 41 sits in an unread cell and does
    // not move the counter yet: 4 + 1 = 5, and one more gives 6.
    EXPECT_EQ(NextMapObjectId, 6) << "past the largest id read (4 + 1), then one more";
    auto* grid = dynamic_cast<TGridLayer*>(map.GetLayerByIndex(1));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetObjectCount(), 0) << "no cell is read at load";
    EXPECT_EQ(grid->GetCell(1, 2).Position, fixture.CellPosition);

    ThsMapSurface surface(nullptr, 200, 200);
    ThsMapObjectList found(false);
    map.FindObjectsAt(&surface, {10, 20}, &found);
    EXPECT_EQ(found.GetCount(), 0) << "picking does not read cells";
    surface.SetMap(&map); // shows the map's bounds (0, 0, 10, 20), the grid's included
    EXPECT_EQ(grid->GetLoadedCellReads(), 1);
    EXPECT_EQ(grid->GetObjectCount(), 1);
    // The new window still covers the point at (10, 20), so the cell is wanted again and has to
    // come from memory.
    surface.SetWindow({0, 0, 41, 41});
    EXPECT_EQ(grid->GetLoadedCellReads(), 1) << "a read cell is never read again";
    map.FindObjectsAt(&surface, {10, 20}, &found);
    ASSERT_EQ(found.GetCount(), 1);
    EXPECT_EQ(found.GetItem(0)->GetId(), 41);
    // The result still refers to an object of the map; the list is emptied before going on.
    found.Clear(false);

    TMemoryStream out;
    map.SaveToStream(&out);
    EXPECT_EQ(StreamBytes(out), fixture.Data);
    surface.SetMap(nullptr);
}

// Two cells whose lists overlap: the first list would run on into the second's bytes, so that
// one list could be read again and again; it is refused instead.
TEST_F(MapFileTest, ACellListRunningIntoTheNextCellsIsRefused)
{
    MapFixture fixture = BuildMapFile();
    // Steps back over the six 4-byte entries from the list to the start of the table.
    const std::size_t tableAt = std::size_t(fixture.CellPosition) - 6 * 4;
    auto put = [&](std::size_t at, std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            fixture.Data[at + std::size_t(i)] = std::uint8_t(std::uint32_t(v) >> (8 * i));
    };
    put(tableAt, fixture.CellPosition);             // cell (0, 0): the whole list
    // Four bytes in is just past the count. The first list therefore has room for its count of 1
    // and for none of the object it announces.
    put(tableAt + 5 * 4, fixture.CellPosition + 4); // cell (1, 2): inside it
    TempFolder folder;
    WriteFileBytes(folder.File("overlap.map"), fixture.Data);
    ThsMap map;
    map.LoadFromFile(folder.File("overlap.map"));
    auto* grid = dynamic_cast<TGridLayer*>(map.GetLayerByIndex(1));
    ASSERT_NE(grid, nullptr);
    // Loading accepted the file, since the two positions differ and both lie behind the table. The
    // clash shows only when the lists themselves are read.
    EXPECT_THROW(grid->LoadAllObjects(), EhsMapError);
    EXPECT_EQ(grid->GetObjectCount(), 0);
}

// No surface is ever attached, so saving has to fetch the cell lists itself. The saved copy is
// loaded and saved again, and the result must still equal the first bytes, which shows that
// nothing was lost in either pass.
TEST_F(MapFileTest, SavingReadsTheCellsNeverDrawn)
{
    TempFolder folder;
    const MapFixture fixture = BuildMapFile();
    WriteFileBytes(folder.File("data.map"), fixture.Data);
    ThsMap map;
    map.LoadFromFile(folder.File("data.map"));
    map.SaveToFile(folder.File("copy.map"));
    ThsMap copy;
    copy.LoadFromFile(folder.File("copy.map"));
    TMemoryStream out;
    copy.SaveToStream(&out);
    EXPECT_EQ(StreamBytes(out), fixture.Data);
}

// Tries every shorter length, from the empty file up to one byte less than the whole. Cuts inside
// the cell list are the subtle ones: headers and table are complete and loading reads no cell, yet
// the stored end position lies beyond the data.
TEST_F(MapFileTest, EveryCutOfTheFileIsRefusedAndLeavesTheMapEmpty)
{
    TempFolder folder;
    const MapFixture fixture = BuildMapFile();
    const std::string path = folder.File("cut.map");
    for (std::size_t length = 0; length < fixture.Data.size(); ++length) {
        WriteFileBytes(path, Bytes(fixture.Data.begin(), fixture.Data.begin() + std::ptrdiff_t(length)));
        ThsMap map;
        try {
            map.LoadFromFile(path);
            ADD_FAILURE() << "a file cut at " << length << " loaded";
        } catch (const EhsMapError& e) {
            // rfind with start 0 can match only at the very beginning, so a result of 0 means that
            // the text starts with this prefix.
            EXPECT_EQ(e.Message().rfind("ThsMap.LoadFromFile: ", 0), 0u) << e.Message();
            EXPECT_NE(e.Message().find(path), std::string::npos) << "names the file";
        }
        // A layer read before the cut was met must not survive the failure.
        EXPECT_EQ(map.GetLayerCount(), 0) << length;
        EXPECT_EQ(map.GetFileName(), "") << "not left pointing at the failed file";
    }
}

TEST_F(MapFileTest, MalformedFilesAreRefused)
{
    TempFolder folder;
    const std::string path = folder.File("bad.map");
    const MapFixture good = BuildMapFile();
    Bytes badCell = good.Data;
    const std::size_t tableAt = std::size_t(good.CellPosition) - 24;
    badCell[tableAt] = 0x10; // cell (0, 0) points into the table itself
    Bytes twoCellsAtOne = good.Data;
    // Both entries now hold the same position. Unlike the overlapping lists above, this is already
    // refused while loading.
    for (int i = 0; i < 4; ++i) // cell (0, 0) points at the list of cell (1, 2)
        twoCellsAtOne[tableAt + std::size_t(i)] = std::uint8_t(std::uint32_t(good.CellPosition) >> (8 * i));
    struct Case
    {
        const char* What;
        Bytes Data;
    };
    // Layer classes 0 and 1 exist, so 2 is unknown. The table of 60000 x 60000 needs 3,600,000,000
    // entries, more than a signed 32-bit number holds, so a size check must not multiply in 32
    // bits. Zero columns by 5 rows would need an empty table, which a check of size alone would
    // let through.
    const Case cases[] = {
        {"unknown layer class", ByteBuilder().I32(1).I32(2).DefaultHeader(1, "x").I32(0).Data},
        {"layer count beyond the data", ByteBuilder().I32(5000).I32(0).Data},
        {"grid table beyond the data", ByteBuilder()
                                           .I32(1)
                                           .I32(1)
                                           .DefaultHeader(1, "g")
                                           .I32(60000)
                                           .I32(60000)
                                           .F32(0)
                                           .F32(0)
                                           .F32(1)
                                           .F32(1)
                                           .I32(0)
                                           .Data},
        {"grid with rows but no columns", ByteBuilder()
                                              .I32(1)
                                              .I32(1)
                                              .DefaultHeader(1, "g")
                                              .I32(0)
                                              .I32(5)
                                              .F32(0)
                                              .F32(0)
                                              .F32(1)
                                              .F32(1)
                                              .I32(0)
                                              .Data},
        {"cell position inside the table", badCell},
        {"two cells at one position", twoCellsAtOne},
    };
    for (const Case& c : cases) {
        WriteFileBytes(path, c.Data);
        ThsMap map;
        EXPECT_THROW(map.LoadFromFile(path), EhsMapError) << c.What;
        // The first layer of the two damaged grid fixtures is valid, so a count of 0 shows that it
        // was dropped again.
        EXPECT_EQ(map.GetLayerCount(), 0) << c.What;
    }
}

TEST_F(MapFileTest, SameNameLoadsOnceUntilCleared)
{
    TempFolder folder;
    WriteFileBytes(folder.File("data.map"), BuildMapFile().Data);
    ThsMap map;
    map.LoadFromFile(folder.File("data.map"));
    // Removing a layer makes a second load visible: reading the file again would bring the count
    // back to 2.
    map.RemoveLayerById(1);
    map.LoadFromFile(folder.File("data.map"));
    EXPECT_EQ(map.GetLayerCount(), 1) << "the same name twice loads nothing";
    // Clear also forgets the file name, which is what lets the same name load again.
    map.Clear();
    map.LoadFromFile(folder.File("data.map"));
    EXPECT_EQ(map.GetLayerCount(), 2);
    // A file that cannot be opened raises the stream's own error, not EhsMapError, and the earlier
    // name is gone afterwards.
    EXPECT_THROW(map.LoadFromFile(folder.File("absent.map")), EFOpenError);
    EXPECT_EQ(map.GetFileName(), "");
}

// The union takes the smallest left and top and the largest right and bottom: left is min(0, 5,
// -2) = -2, top min(0, 5, 3) = 0, right max(1, 6, 0) = 6 and bottom max(1, 6, 4) = 6. The layer
// without objects adds nothing.
TEST(Map, BoundsUniteLayersThatHoldObjects)
{
    ThsMap map;
    map.AddLayer(LayerWithBox(1, 0, 0, 1, 1));
    map.AddLayer(new ThsMapLayer);
    map.AddLayer(LayerWithBox(2, 5, 5, 6, 6));
    map.AddLayer(LayerWithBox(3, -2, 3, 0, 4));
    const TFloatRect b = map.GetBounds();
    EXPECT_EQ(b.Left, -2);
    EXPECT_EQ(b.Top, 0);
    EXPECT_EQ(b.Right, 6);
    EXPECT_EQ(b.Bottom, 6);
}

// Each step works on the order left by the one before, so a new step in the middle changes every
// expectation after it. Index 0 is the bottom layer and the last index the top.
TEST(Map, LayerOrderOperations)
{
    ThsMap map;
    for (Integer id : {1, 2, 3, 4})
        map.AddLayer(LayerWithBox(id, 0, 0, 1, 1));
    // The layer at index 3 lands just above index 0 and not in its place: 1, 2, 3, 4 becomes 1, 4,
    // 2, 3.
    map.MoveLayer(3, 0);
    EXPECT_EQ(LayerIds(map), (std::vector<Integer>{1, 4, 2, 3}));
    // In the other direction the call changes nothing, and a target outside the list, as in the
    // next call, is ignored without an error.
    map.MoveLayer(0, 3);
    EXPECT_EQ(LayerIds(map), (std::vector<Integer>{1, 4, 2, 3}));
    map.MoveLayer(0, 9);
    EXPECT_EQ(LayerIds(map), (std::vector<Integer>{1, 4, 2, 3}));
    map.MoveLayerToTop(0);
    EXPECT_EQ(LayerIds(map), (std::vector<Integer>{4, 2, 3, 1}));
    // Index 2 is layer 3 at this point, so 4, 2, 3, 1 becomes 3, 4, 2, 1.
    map.MoveLayerToBottom(2);
    EXPECT_EQ(LayerIds(map), (std::vector<Integer>{3, 4, 2, 1}));
    map.ExchangeLayers(0, 3);
    EXPECT_EQ(LayerIds(map), (std::vector<Integer>{1, 4, 2, 3}));
}

// Compares complete messages, including the method prefix, so rewording an error in the map breaks
// this test.
TEST(Map, ErrorsCarryTheirTexts)
{
    ThsMap map;
    map.AddLayer(LayerWithBox(1, 0, 0, 1, 1));
    struct Case
    {
        std::function<void()> Call;
        std::string Message;
    };
    // The prefix names the method that raises the error, which need not be the one called:
    // RemoveLayerById reports as RemoveLayerOrdered. Index 1 is one past the only layer.
    const Case cases[] = {
        {[&] { map.RemoveLayerById(99); },
         "ThsMap.RemoveLayerOrdered: Слой с таким индексом не существует"_cp},
        {[&] { map.GetLayerByIndex(1); }, "ThsMap.GetLayerByIndex: Слой с таким номером не существует"_cp},
        {[&] { map.AddLayer(nullptr); }, "ThsMap.AddLayer: Слой не существует"_cp},
        {[&] { map.Draw(-1); }, "ThsMap.Draw: MapSurface не зарегистрирован."_cp},
        {[&] { map.RegisterSurface(nullptr); }, "ThsMap.RegisterSurface: MapSurface уже зарегистрирован."_cp},
    };
    for (const Case& c : cases) {
        try {
            c.Call();
            ADD_FAILURE() << "no error for " << c.Message;
        } catch (const EhsMapError& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
    // None of the failed calls may have changed the map.
    EXPECT_EQ(map.GetLayerCount(), 1);
}

// While an update is open, saving raises an error but picking just finds nothing. The same pick
// succeeds once EndUpdate is called.
TEST(Map, NothingIsSavedOrPickedWhileUpdating)
{
    ThsMap map;
    map.AddLayer(LayerWithBox(1, 0, 0, 10, 10));
    map.BeginUpdate();
    TMemoryStream out;
    try {
        map.SaveToStream(&out);
        ADD_FAILURE() << "saved while updating";
    } catch (const EhsMapError& e) {
        EXPECT_EQ(e.Message(), "ThsMap.SaveToStream: Карта всё ещё обновляется..."_cp);
    }
    // The check comes before the first write, so the stream is not left with part of a map.
    EXPECT_EQ(out.Size(), 0);
    ThsMapObjectList found(false);
    map.FindObjectsAt(nullptr, {5, 5}, &found);
    EXPECT_EQ(found.GetCount(), 0);
    map.EndUpdate();
    map.FindObjectsAt(nullptr, {5, 5}, &found);
    EXPECT_EQ(found.GetCount(), 1);
    found.Clear(false);
    map.GetLayerByIndex(0)->SetFlag(kLayerSelectable, false);
    map.FindObjectsAt(nullptr, {5, 5}, &found);
    EXPECT_EQ(found.GetCount(), 0) << "a visible layer that is not selectable is skipped";
}

namespace {

// A rectangle that counts its destructions, so a test sees which objects a list freed.
class CountedRect : public TFloatRectMapObject
{
public:
    // The rectangle covers (5, 5), the point the tests pick at.
    explicit CountedRect(Integer id, int& freed) : TFloatRectMapObject(id), FFreed(freed)
    {
        SetRect({0, 0, 10, 10});
    }
    ~CountedRect() override { ++FFreed; }

private:
    // A reference to the test's counter, which must outlive the object. Tests therefore declare
    // the counter before the map or list that may free it.
    int& FFreed;
};

// A map of one layer holding one counted rectangle (id 7) over (0, 0, 10, 10).
ThsMapLayer* AddCountedLayer(ThsMap& map, int& freed)
{
    auto* layer = new ThsMapLayer;
    layer->GetObjects()->Add(new CountedRect(7, freed), true);
    map.AddLayer(layer);
    return layer;
}

} // namespace

// A results list may hold owned objects and plain references side by side. Each pick empties the
// list first, and that must free the former and leave the latter alive.
TEST(Map, PickingIntoAReusedListFreesOnlyWhatTheListOwns)
{
    int freedFromMap = 0;
    int freedFromResults = 0;
    ThsMap map;
    ThsMapLayer* layer = AddCountedLayer(map, freedFromMap);

    // The false given here does not decide ownership for later entries: Add receives its own flag,
    // and object 99 is freed because it was added with true.
    ThsMapObjectList found(false);
    found.Add(new CountedRect(99, freedFromResults), true); // the caller's own object
    map.FindObjectsAt(nullptr, {5, 5}, &found);
    EXPECT_EQ(freedFromResults, 1) << "an object the results list owned is freed";
    // Emptying the list now meets a reference to object 7; freeing it would leave the layer with a
    // dangling pointer.
    map.FindObjectsAt(nullptr, {5, 5}, &found); // the list still references the map's object
    ASSERT_EQ(found.GetCount(), 1);
    EXPECT_EQ(freedFromMap, 0) << "a picked object stays alive in its layer";
    EXPECT_EQ(layer->GetObjects()->GetItem(0)->GetId(), 7);
}

TEST(Map, AResultsListDestroyedWithReferencesLeavesTheMapIntact)
{
    int freed = 0;
    ThsMap map;
    AddCountedLayer(map, freed);
    {
        // The inner block ends the list's life while the map still exists, so the counter shows
        // only what the list's destructor did.
        ThsMapObjectList found(false);
        map.FindObjectsAt(nullptr, {5, 5}, &found);
        ASSERT_EQ(found.GetCount(), 1);
    }
    EXPECT_EQ(freed, 0);
}

// Expects the right edge at 10 and the bottom at 20 although the only object, the point (10, 20),
// has not been read. Without these bounds a map of grid layers alone would have no extent from
// which to work out a scale.
TEST_F(MapFileTest, GridLayersCountInTheBoundsBeforeTheirCellsAreRead)
{
    TempFolder folder;
    WriteFileBytes(folder.File("data.map"), BuildMapFile().Data);
    ThsMap map;
    map.LoadFromFile(folder.File("data.map"));
    map.RemoveLayerById(1); // only the grid layer is left, none of its cells read
    const TFloatRect b = map.GetBounds();
    EXPECT_EQ(b.Left, 0);
    EXPECT_EQ(b.Top, 0);
    EXPECT_EQ(b.Right, 10);
    EXPECT_EQ(b.Bottom, 20);

    ThsMapSurface surface(nullptr, 200, 200);
    surface.SetMap(&map);
    surface.ShowAllMap();
    EXPECT_GT(surface.GetXScale(), 0);
    EXPECT_NO_THROW(surface.ScaleMap({5, 5}, 0, 2)) << "an absolute zoom has a whole-map scale to start from";
}

TEST_F(MapFileTest, ACorruptGridCellIsSkippedAndReportedOnce)
{
    MapFixture fixture = BuildMapFile();
    // Four bytes past the cell position skips the count and reaches the kind byte of the first
    // object.
    fixture.Data[std::size_t(fixture.CellPosition) + 4] = 99; // the cell's first object has no kind 99
    TempFolder folder;
    WriteFileBytes(folder.File("data.map"), fixture.Data);
    ThsMap map;
    map.LoadFromFile(folder.File("data.map"));
    ThsMapLayer* top = LayerWithBox(5, 0, 0, 10, 10);
    int drawnAbove = 0;
    // Adds 1 for a change whose reason is drawing and 0 for any other.
    top->GetObjects()->OnChange = [&](TObject*, Integer, Byte reason) { drawnAbove += reason == kObjectDrawn; };
    map.AddLayer(top);

    ThsMapSurface surface(nullptr, 200, 200);
    // The error leaves SetMap only after the remaining layers are drawn, so the map stays attached
    // and the surface usable.
    EXPECT_THROW(surface.SetMap(&map), EhsMapError) << "the broken cell is reported";
    EXPECT_EQ(drawnAbove, 1) << "the layer above the grid is still drawn";
    EXPECT_GT(surface.GetFullXScale(), 0) << "the whole-map scales are set before the drawing fails";
    EXPECT_GT(surface.GetFullYScale(), 0);
    EXPECT_NO_THROW(surface.ScaleMap({5, 5}, 0, 2)) << "an absolute zoom has a whole-map scale to start from";
    EXPECT_NO_THROW(surface.UpdateView(true)) << "a redraw does not report the same cell again";
    // One drawing each from SetMap, ScaleMap and UpdateView.
    EXPECT_EQ(drawnAbove, 3);
}

// Inputs that once broke the reader or the drawing: each loads or is refused with a map error, then
// draws, is picked at and saved without fault.
TEST_F(MapFileTest, KeptCrashersAreReadAndDrawnSafely)
{
    // Counts the inputs, so that an empty folder cannot pass as a success.
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(OwnTestDataPath("map_file/crashers"))) {
        ++count;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        TMemoryStream in;
        in.WriteBuffer(bytes.data(), Longint(bytes.size()));
        // Writing leaves the position at the end; without the rewind the loader would see no data.
        in.SetPosition(0);
        ThsMap map;
        try {
            map.LoadFromStream(&in);
            ThsMapSurface surface(nullptr, 64, 48);
            surface.SetMap(&map);
            surface.ShowAllMap();
            ThsMapObjectList found(false);
            // Picks at the centre of the view, a point that follows from whatever bounds the input
            // produced.
            map.FindObjectsAt(&surface, surface.GetCenter(), &found);
            found.Clear(false);
            surface.SetMap(nullptr);
            TMemoryStream out;
            map.SaveToStream(&out);
        } catch (const Exception&) {
            // Refusing bad bytes with our own exception is a sound outcome.
        }
    }
    EXPECT_GT(count, 0);
}
