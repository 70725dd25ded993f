#include "platform/gdi/handle_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{

// Counts the objects alive, so that freed chunks are seen to free what they held.
struct Counted
{
    explicit Counted(int& alive) : Alive(alive) { ++Alive; }
    ~Counted() { --Alive; }
    int& Alive;
};

constexpr std::uintptr_t kBase = 0x10000;
constexpr std::uintptr_t kStep = 4;

std::uintptr_t IdAt(std::size_t n)
{
    return kBase + kStep * (n + 1);
}

}  // namespace

// Ids handed out over many chunks, most freed soon after and a few kept, as a repaint's brushes
// among long-lived fonts: every live id finds its own object, every freed or foreign id nothing.
TEST(HandleTable, FindsLiveObjectsAcrossChunksAndNothingForFreedOrForeignIds)
{
    int alive = 0;
    HandleTable<Counted> table(kBase, kStep);
    std::vector<std::pair<std::uintptr_t, Counted*>> kept;
    constexpr std::size_t kIds = 5000;
    for (std::size_t n = 0; n < kIds; ++n) {
        // Every third id goes to another table sharing the counter, as DCs do beside objects.
        if (n % 3 == 2)
            continue;
        auto object = std::make_unique<Counted>(alive);
        Counted* raw = object.get();
        table.Add(IdAt(n), std::move(object));
        ASSERT_EQ(table.Find(IdAt(n)), raw);
        if (n % 97 == 0)
            kept.emplace_back(IdAt(n), raw);
        else if (n > 0 && n % 97 != 1)
            EXPECT_TRUE(table.Erase(IdAt(n)));
    }
    // The objects next to a kept one (n % 97 == 1) are freed late, after the ids moved on.
    for (std::size_t n = 1; n < kIds; n += 97)
        if (n % 3 != 2)
            EXPECT_TRUE(table.Erase(IdAt(n)));
    EXPECT_EQ(table.Size(), kept.size());
    EXPECT_EQ(alive, int(kept.size()));
    for (const auto& [id, object] : kept)
        EXPECT_EQ(table.Find(id), object);
    for (std::size_t n = 1; n < kIds; n += 7)
        if (n % 97 != 0)
            EXPECT_EQ(table.Find(IdAt(n)), nullptr) << n;

    const std::uintptr_t foreign[] = {0, 1, kBase, kBase + 1, kBase + kStep + 2, IdAt(kIds + 1000), ~std::uintptr_t(0)};
    for (std::uintptr_t id : foreign) {
        EXPECT_EQ(table.Find(id), nullptr) << id;
        EXPECT_FALSE(table.Erase(id)) << id;
    }
    EXPECT_FALSE(table.Erase(IdAt(1)));  // twice

    for (const auto& [id, object] : kept)
        EXPECT_TRUE(table.Erase(id));
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(alive, 0);
}

// An object whose destruction frees another object of the same table finds the table already
// without itself, and both go.
TEST(HandleTable, AnObjectFreeingAnotherOnItsWayOutLeavesTheTableWhole)
{
    struct Chained
    {
        HandleTable<Chained>* Table = nullptr;
        std::uintptr_t Self = 0;
        std::uintptr_t Next = 0;
        ~Chained()
        {
            EXPECT_EQ(Table->Find(Self), nullptr);
            if (Next)
                Table->Erase(Next);
        }
    };
    HandleTable<Chained> table(kBase, kStep);
    for (std::size_t n = 0; n < 300; ++n) {
        auto object = std::make_unique<Chained>();
        object->Table = &table;
        object->Self = IdAt(n);
        object->Next = n + 1 < 300 ? IdAt(n + 1) : 0;
        table.Add(IdAt(n), std::move(object));
    }
    EXPECT_TRUE(table.Erase(IdAt(0)));
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.Find(IdAt(299)), nullptr);
}
