#include "directory/linear_storage.h"
#include "directory/record_memory.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/virtual_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace
{
constexpr Integer kRecordMemoryItemSize = 100;

Cardinal RecordsInPages(std::size_t pages)
{
    return Cardinal(pages * VirtualPageSize() / std::size_t(kRecordMemoryItemSize));
}

// Leaves one freed list of dirty pages in the pool, and nothing else.
void KeepDirtyList(Cardinal count)
{
    ReleaseKeptRecordMemory();
    TLinearStorage dirty(kRecordMemoryItemSize);
    dirty.Reserve(count);
    const std::vector<Byte> bytes(std::size_t(count) * kRecordMemoryItemSize, 0xAB);
    dirty.Append(bytes.data(), count);
}

bool AllZeroFrom(const TLinearStorage& list, Cardinal first)
{
    const Byte* begin = list.GetItemPtr(first);
    const Byte* end = list.GetItemPtr(list.GetCount());
    return std::all_of(begin, end, [](Byte b) { return b == 0; });
}

void WriteRecordList(TStream* stream, Cardinal count, Byte value)
{
    TLinearStorage list(kRecordMemoryItemSize);
    list.Reserve(count);
    const std::vector<Byte> bytes(std::size_t(count) * kRecordMemoryItemSize, value);
    list.Append(bytes.data(), count);
    list.SaveRecordList(stream);
}
} // namespace

TEST(RecordMemory, AFreedListServesTheNextAndRecordsNotWrittenReadZero)
{
    struct Size
    {
        const char* Name;
        Cardinal Capacity;
        Cardinal Written; // ends inside a page
        Cardinal Dropped; // records dropped again after writing
    };
    // A list of 48 MB is reserved on large pages: records dropped there give back part of one.
    const Size sizes[] = {
        {"small list", RecordsInPages(40), RecordsInPages(3) + 7, 5},
        {"large-page list", RecordsInPages(12 * 1024), RecordsInPages(1100) + 7, RecordsInPages(700)},
    };
    for (const Size& size : sizes) {
        const Cardinal written = size.Written;
        const std::vector<Byte> ones(std::size_t(written) * kRecordMemoryItemSize, 0x11);
        struct Case
        {
            const char* Name;
            std::function<Cardinal(TLinearStorage&)> WriteSome; // answers the records written
        };
        const Case cases[] = {
            {"count grown", [](TLinearStorage&) { return Cardinal(0); }},
            {"records appended",
             [&](TLinearStorage& list) {
                 list.Append(ones.data(), written);
                 return written;
             }},
            {"records appended, some dropped",
             [&](TLinearStorage& list) {
                 list.Append(ones.data(), written);
                 list.SetCount(written - size.Dropped);
                 return written - size.Dropped;
             }},
            {"list loaded",
             [&](TLinearStorage& list) {
                 TMemoryStream file;
                 WriteRecordList(&file, written, 0x22);
                 file.SetPosition(0);
                 list.LoadFromStream(&file, true, TLinearStorage::ReadRecordCount(&file, kRecordMemoryItemSize));
                 return written;
             }},
        };
        for (const Case& c : cases) {
            KeepDirtyList(size.Capacity);
            ASSERT_GT(KeptRecordMemoryBytes(), 0u) << size.Name << ", " << c.Name;
            TLinearStorage list(kRecordMemoryItemSize);
            list.Reserve(size.Capacity);
            EXPECT_EQ(KeptRecordMemoryBytes(), 0u)
                << size.Name << ", " << c.Name << ": the freed list's pages were not taken";
            const Cardinal kept = c.WriteSome(list);
            ASSERT_EQ(list.GetCount(), kept) << size.Name << ", " << c.Name;
            EXPECT_TRUE(std::all_of(list.GetItemPtr(0), list.GetItemPtr(kept), [](Byte b) { return b != 0xAB; }))
                << size.Name << ", " << c.Name;
            list.SetCount(size.Capacity);
            EXPECT_TRUE(AllZeroFrom(list, kept)) << size.Name << ", " << c.Name << ": an earlier list's bytes show";
        }
        // The same on fresh pages: records dropped and the count grown again read zero.
        ReleaseKeptRecordMemory();
        TLinearStorage fresh(kRecordMemoryItemSize);
        fresh.Reserve(size.Capacity);
        fresh.Append(ones.data(), written);
        fresh.SetCount(written - size.Dropped);
        fresh.SetCount(size.Capacity);
        EXPECT_TRUE(AllZeroFrom(fresh, written - size.Dropped)) << size.Name << ": dropped records show again";
    }
    ReleaseKeptRecordMemory();
}

TEST(RecordMemory, ASmallListKeepsABoundedSpareOfALargeBlock)
{
    ReleaseKeptRecordMemory();
    const std::size_t largeBytes = std::size_t(256) << 20;
    {
        TLinearStorage large(kRecordMemoryItemSize);
        large.Reserve(Cardinal(largeBytes / kRecordMemoryItemSize));
        large.SetCount(large.GetCapacity()); // committed, never written
    }
    EXPECT_GE(KeptRecordMemoryBytes(), largeBytes);
    {
        TLinearStorage small(kRecordMemoryItemSize);
        small.Reserve(3);
        EXPECT_EQ(KeptRecordMemoryBytes(), 0u);
        small.SetCount(3);
        EXPECT_TRUE(AllZeroFrom(small, 0));
    }
    EXPECT_GE(KeptRecordMemoryBytes(), VirtualPageSize());
    EXPECT_LT(KeptRecordMemoryBytes(), largeBytes / 2) << "the small list held on to the large one's pages";
    ReleaseKeptRecordMemory();
    EXPECT_EQ(KeptRecordMemoryBytes(), 0u);
}

// Lists are committed and never written here: their pages take address space, not memory.
TEST(RecordMemory, ThePoolKeepsWhatTheListsHeldAtOnceAndNoMore)
{
    ReleaseKeptRecordMemory();
    const std::size_t mb = std::size_t(1) << 20;
    const auto committedList = [](std::size_t bytes) {
        auto list = std::make_unique<TLinearStorage>(kRecordMemoryItemSize);
        list->Reserve(Cardinal(bytes / kRecordMemoryItemSize));
        list->SetCount(list->GetCapacity());
        return list;
    };
    // Taking a kept block is enough to count it: committing its pages again would zero them.
    const auto reservedList = [](std::size_t bytes) {
        auto list = std::make_unique<TLinearStorage>(kRecordMemoryItemSize);
        list->Reserve(Cardinal(bytes / kRecordMemoryItemSize));
        return list;
    };
    const std::size_t held = HeldRecordMemoryBytes();
    // A region whose lists together pass any fixed bound a pool might set: all of them come back
    // for the next load, none faulted in afresh.
    const std::size_t regionLists[] = {1700 * mb, 700 * mb, 300 * mb, 1 * mb};
    std::size_t regionBytes = 0;
    {
        std::vector<std::unique_ptr<TLinearStorage>> lists;
        for (std::size_t bytes : regionLists) {
            lists.push_back(committedList(bytes));
            regionBytes += std::size_t(lists.back()->GetCommittedPages()) * VirtualPageSize();
        }
        EXPECT_EQ(HeldRecordMemoryBytes(), held + regionBytes);
    }
    EXPECT_EQ(HeldRecordMemoryBytes(), held);
    EXPECT_EQ(KeptRecordMemoryBytes(), regionBytes) << "a freed list of the region was given back";
    {
        std::vector<std::unique_ptr<TLinearStorage>> lists;
        for (std::size_t bytes : regionLists)
            lists.push_back(reservedList(bytes));
        EXPECT_EQ(KeptRecordMemoryBytes(), 0u) << "the next region's lists left kept pages unused";
        EXPECT_EQ(HeldRecordMemoryBytes(), held + regionBytes);
    }
    // Past the most the lists held at once (and an eighth), the block kept longest goes: a list of
    // 256 MB freed, then one of 512 MB that cannot use its block.
    ReleaseKeptRecordMemory();
    committedList(256 * mb).reset();
    EXPECT_EQ(KeptRecordMemoryBytes(), 256 * mb);
    committedList(512 * mb).reset();
    EXPECT_EQ(KeptRecordMemoryBytes(), 512 * mb) << "the pool holds more than the lists ever did, or the older block";
    {
        const auto list = reservedList(512 * mb);
        EXPECT_EQ(KeptRecordMemoryBytes(), 0u);
    }
    ReleaseKeptRecordMemory();
    EXPECT_EQ(HeldRecordMemoryBytes(), held);
}
