/*
 * Loads regions through LoadRegion and checks the map and notes layer that RegionMap and
 * NotesLayer then expose. Both are process-wide state, so each test loads first, keeps its checks
 * between that and FreeCommonData, and ends by releasing. The notes layer sits in the map when
 * there is one and is still available when there is none. Tests that depend on which files exist,
 * or that damage one, work on their own copy of the sample tree.
 */
#include "tests/directory/sample_fixture.h"

#include "directory/region_data.h"
#include "map/grid_layer.h"
#include "map/map.h"
#include "map/map_layers.h"
#include "map/map_objects.h"
#include "platform/rtl/cp1251.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <typeinfo>

namespace fs = std::filesystem;

TEST(RegionMap, TheSampleMapHasEveryKindAndTheNotesComeLast)
{
    ASSERT_EQ(LoadRegion(Sample().Root, Sample().UserData), "");
    ThsMap* map = RegionMap();
    ASSERT_NE(map, nullptr);
    ASSERT_GE(map->GetLayerCount(), 5);
    ThsMapCustomLayer* last = map->GetLayerByIndex(map->GetLayerCount() - 1);
    EXPECT_EQ(last->GetId(), 2030);
    EXPECT_EQ(last->GetName(), "заметки"_cp);
    // Pointer identity matters here: the map holds the very layer NotesLayer returns, so removing
    // it from the map also affects the notes.
    EXPECT_EQ(NotesLayer(), last);

    // The flags and kinds accumulate over all layers, so one example of each anywhere in the map
    // is enough.
    std::set<Byte> kinds;
    bool grid = false, hidden = false, scaled = false, angled = false;
    for (Integer i = 0; i < map->GetLayerCount(); ++i) {
        ThsMapCustomLayer* layer = map->GetLayerByIndex(i);
        grid |= dynamic_cast<TGridLayer*>(layer) != nullptr;
        hidden |= !layer->IsVisible();
        scaled |= layer->GetUseScale();
        if (auto* objects = dynamic_cast<ThsMapLayer*>(layer))
            for (Integer k = 0; k < objects->GetObjectCount(); ++k) {
                ThsGenericMapObject* object = objects->GetObjects()->GetItem(k);
                kinds.insert(object->GetKind());
                if (auto* text = dynamic_cast<ThsTextMapObject*>(object))
                    angled |= text->GetFont().Angle != 0;
            }
    }
    EXPECT_TRUE(grid && hidden && scaled && angled);
    for (Byte kind = 1; kind <= 10; ++kind)
        EXPECT_TRUE(kinds.count(kind)) << "kind " << int(kind);
    FreeCommonData();
    EXPECT_EQ(RegionMap(), nullptr);
    EXPECT_EQ(NotesLayer(), nullptr);
}

TEST(RegionMap, NotesAreFreedOnceWhateverHappensToTheMap)
{
    // Each way the map can lose the layer; the sanitizers see a double free or a dangling read.
    struct Case
    {
        const char* Name;
        // A plain function pointer takes only lambdas without captures, so each action reaches the
        // map through RegionMap().
        void (*Act)();
    };
    const Case cases[] = {
        {"removed from the map", [] { RegionMap()->RemoveLayerById(2030); }},
        {"map cleared", [] { RegionMap()->Clear(); }},
        {"left in the map", [] {}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(LoadRegion(Sample().Root, Sample().UserData), "") << c.Name;
        c.Act();
        // Null is accepted after the action, but a layer that is returned must still be readable.
        if (ThsMapLayer* notes = NotesLayer()) {
            EXPECT_EQ(notes->GetId(), 2030) << c.Name;
        }
        SaveUserData();
        FreeCommonData();
    }
    // A region without a map keeps the notes in the store, which frees them.
    ASSERT_EQ(LoadRegion(Sample().Root, Sample().UserData, "base\\47\\"), "");
    EXPECT_EQ(RegionMap(), nullptr);
    ASSERT_NE(NotesLayer(), nullptr);
    EXPECT_EQ(NotesLayer()->GetObjectCount(), 0);
    FreeCommonData();
}

TEST(RegionMap, NotesAreSavedOnlyWhenThereIsSomethingToKeep)
{
    const std::string root = CopySampleRoot("notes");
    const std::string user = root + "user";
    LoadRegion(root, user);
    const std::string userFolder = Cp1251ToUtf8(UserFolder());
    SaveUserData();
    EXPECT_TRUE(fs::exists(userFolder + "selections.dat"));
    EXPECT_FALSE(fs::exists(userFolder + "notes.lr"));

    auto note = std::make_unique<TFloatPointMapObject>(777001);
    note->SetPoint({12, 34});
    note->SetText("Позвонить в пятницу"_cp);
    // release() ends the unique_ptr's ownership, so the note must not be deleted here afterwards.
    NotesLayer()->GetObjects()->Add(note.release(), true);
    SaveUserData();
    // Releasing before the second load means the note found later has to come from notes.lr, not
    // from memory.
    FreeCommonData();
    ASSERT_TRUE(fs::exists(userFolder + "notes.lr"));

    LoadRegion(root, user);
    ASSERT_NE(NotesLayer(), nullptr);
    ASSERT_EQ(NotesLayer()->GetObjectCount(), 1);
    auto* loaded = dynamic_cast<TFloatPointMapObject*>(NotesLayer()->GetObjects()->GetItem(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetText(), "Позвонить в пятницу"_cp);
    FreeCommonData();
}

TEST(RegionMap, ABrokenMapIsReportedAndLeavesNoMap)
{
    const std::string root = CopySampleRoot("brokenmap");
    const std::string path = root + "base/78/data.map";
    std::string bytes = ReadFileBytes(path);
    WriteFileBytes(path, bytes.substr(0, bytes.size() / 2));
    const std::string errors = LoadRegion(root, root + "user");
    // rfind with position 0 matches only at the start, so further error text may follow the
    // heading.
    EXPECT_EQ(errors.rfind("Не удалось загрузить карту\r\n"_cp, 0), 0u) << errors;
    EXPECT_EQ(RegionMap(), nullptr);
    // Losing the map is not fatal: the notes layer and the rest of the data stay loaded.
    ASSERT_NE(NotesLayer(), nullptr);
    EXPECT_TRUE(IsDataLoaded());
    FreeCommonData();
}
