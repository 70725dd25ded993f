#include "platform/rtl/handle_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{

// Counts the objects alive, so that freed chunks are seen to free what they held.
struct Tracked
{
    explicit Tracked(int& alive) : Alive(alive) { ++Alive; }
    ~Tracked() { --Alive; }
    int& Alive;
};

using TestIds = HandleIds<0x10000, 4>;
using TestTable = HandleTable<Tracked, TestIds>;

}  // namespace

// Ids handed out over many chunks to two tables sharing one sequence, most objects freed soon after
// and a few kept, as a repaint's brushes and DCs among long-lived fonts: every live id finds its own
// object in its own table only, every freed or foreign id nothing, and the walk meets the live
// objects in id order.
TEST(HandleTable, FindsLiveObjectsAcrossChunksAndNothingForFreedOrForeignIds)
{
    int alive = 0;
    TestIds ids;
    TestTable table(ids);
    TestTable other(ids);
    std::vector<std::pair<std::uintptr_t, Tracked*>> kept;
    std::vector<std::uintptr_t> late;
    std::vector<std::uintptr_t> freed;
    std::uintptr_t previous = 0;
    constexpr std::size_t kAdds = 5000;
    for (std::size_t n = 0; n < kAdds; ++n) {
        // Every third id goes to the other table, as DCs do beside objects.
        if (n % 3 == 2) {
            const std::uintptr_t id = other.Add(std::make_unique<Tracked>(alive));
            EXPECT_EQ(table.Find(id), nullptr);
            EXPECT_NE(other.Take(id), nullptr);
            freed.push_back(id);
            continue;
        }
        auto object = std::make_unique<Tracked>(alive);
        Tracked* raw = object.get();
        const std::uintptr_t id = table.Add(std::move(object));
        // The next id of the sequence, past the other table's: 0x10004, 0x10008, 0x10010, ...
        ASSERT_EQ(id, previous + (n == 0 ? 0x10004 : n % 3 == 0 ? 8 : 4));
        previous = id;
        ASSERT_EQ(table.Find(id), raw);
        EXPECT_EQ(other.Find(id), nullptr);
        if (n % 97 == 0)
            kept.emplace_back(id, raw);
        else if (n % 97 == 1)
            late.push_back(id);  // freed late, after the ids moved on
        else {
            EXPECT_EQ(table.Take(id).get(), raw);
            freed.push_back(id);
        }
    }
    for (std::uintptr_t id : late)
        EXPECT_NE(table.Take(id), nullptr);
    EXPECT_EQ(table.Size(), kept.size());
    EXPECT_EQ(other.Size(), 0u);
    EXPECT_EQ(alive, int(kept.size()));
    for (const auto& [id, object] : kept)
        EXPECT_EQ(table.Find(id), object);
    for (std::uintptr_t id : freed)
        ASSERT_EQ(table.Find(id), nullptr) << id;

    std::vector<std::pair<std::uintptr_t, Tracked*>> walked;
    table.ForEach([&](std::uintptr_t id, Tracked& object) { walked.emplace_back(id, &object); });
    EXPECT_EQ(walked, kept);

    const std::uintptr_t last = ids.Last();
    const std::uintptr_t foreign[] = {0, 1, 0x10000, 0x10001, 0x10004 + 2, last + 4, last + 4000, ~std::uintptr_t(0)};
    for (std::uintptr_t id : foreign) {
        EXPECT_EQ(table.Find(id), nullptr) << id;
        EXPECT_EQ(table.Take(id), nullptr) << id;
    }
    EXPECT_EQ(table.Take(late.front()), nullptr);  // twice
    EXPECT_EQ(table.Add(nullptr), 0u);
    EXPECT_EQ(ids.Last(), last);

    for (const auto& [id, object] : kept)
        EXPECT_NE(table.Take(id), nullptr);
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(alive, 0);
}

// Churn of objects made and freed around a few that live on, among them one made first: the table
// holds the chunks of the live ones and the newest, not one for every id handed out.
TEST(HandleTable, ChurnAroundLongLivedObjectsKeepsOnlyTheirChunks)
{
    int alive = 0;
    HandleIds<0x10000, 2> ids;
    HandleTable<Tracked, HandleIds<0x10000, 2>> table(ids);
    const std::uintptr_t first = table.Add(std::make_unique<Tracked>(alive));
    EXPECT_EQ(first, 0x10002u);
    std::vector<std::uintptr_t> kept{first};
    for (std::size_t n = 1; n <= 200000; ++n) {
        const std::uintptr_t id = table.Add(std::make_unique<Tracked>(alive));
        if (n % 50000 == 0)
            kept.push_back(id);
        else
            table.Take(id);
    }
    EXPECT_LE(table.ChunkCount(), kept.size() + 1);
    EXPECT_EQ(table.Size(), kept.size());
    for (std::uintptr_t id : kept)
        EXPECT_NE(table.Find(id), nullptr);
    for (std::uintptr_t id : kept)
        table.Take(id);
    EXPECT_LE(table.ChunkCount(), 1u);
    EXPECT_EQ(alive, 0);
}

// An object whose destruction frees another object of the same table finds the table already
// without itself, and both go.
TEST(HandleTable, AnObjectFreeingAnotherOnItsWayOutLeavesTheTableWhole)
{
    struct Chained
    {
        HandleTable<Chained, TestIds>* Owner = nullptr;
        std::uintptr_t Self = 0;
        std::uintptr_t Next = 0;
        ~Chained()
        {
            EXPECT_EQ(Owner->Find(Self), nullptr);
            if (Next)
                Owner->Take(Next);
        }
    };
    TestIds ids;
    HandleTable<Chained, TestIds> table(ids);
    std::vector<Chained*> made;
    for (std::size_t n = 0; n < 300; ++n) {
        auto object = std::make_unique<Chained>();
        object->Owner = &table;
        made.push_back(object.get());
        made.back()->Self = table.Add(std::move(object));
        if (n > 0)
            made[n - 1]->Next = made.back()->Self;
    }
    const std::uintptr_t lastId = made.back()->Self;
    table.Take(made.front()->Self);
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.Find(lastId), nullptr);
}
