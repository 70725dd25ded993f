#include "directory/record_memory.h"

#include "platform/rtl/virtual_memory.h"

#include <algorithm>
#include <bit>
#include <mutex>
#include <vector>

namespace
{
// A region has ten record lists; a few more leave room for lists freed outside a switch.
constexpr std::size_t kMaxKeptBlocks = 16;
// Beyond this the pool gives memory back rather than keep it for a list that may never come. The
// records of a region of a million organisations come to well over a gigabyte; below that the
// largest list of such a region was given back at every switch and its pages faulted in afresh,
// which cost the load a third of its time.
constexpr std::size_t kMaxKeptCommittedBytes = std::size_t(2) << 30;
// A list may keep this much committed memory past its own size: the same list of the next region
// is often larger, and pages given back now would be asked for again at the next switch.
constexpr std::size_t kMaxSpareBytes = std::size_t(64) << 20;
// Small lists share one size class, so that any kept block can serve any of them.
constexpr std::size_t kSmallestReservation = std::size_t(1) << 20;
// Reservations from this size on ask for large pages: the two megabytes a large page may hold
// past a list's end are little beside the list.
constexpr std::size_t kLargePageListBytes = std::size_t(32) << 20;

struct RecordMemoryPool
{
    std::mutex Lock;
    std::vector<RecordMemory> Blocks;
    std::size_t CommittedBytes = 0;
};

RecordMemoryPool& Pool()
{
    // Never destroyed: lists freed by static objects at exit may still hand their blocks in.
    static auto* pool = new RecordMemoryPool;
    return *pool;
}

std::size_t PageRounded(std::size_t bytes)
{
    const std::size_t page = VirtualPageSize();
    return (bytes + page - 1) / page * page;
}

void Release(const RecordMemory& block)
{
    if (block.Base)
        VirtualFree(block.Base, 0, MEM_RELEASE);
}

// Gives back the committed pages past what a list of bytes may keep; when the system refuses, the
// block is released instead and answers empty, so that no page is held that the pool does not count.
RecordMemory TrimmedFor(RecordMemory block, std::size_t bytes)
{
    const std::size_t keep = PageRounded(bytes) + kMaxSpareBytes;
    if (block.CommittedBytes <= keep)
        return block;
    if (!VirtualFree(block.Base + keep, block.CommittedBytes - keep, MEM_DECOMMIT)) {
        Release(block);
        return {};
    }
    block.CommittedBytes = keep;
    return block;
}
} // namespace

std::size_t RecordReservationBytes(std::size_t bytes)
{
    if (bytes <= kSmallestReservation)
        return kSmallestReservation;
    if (bytes > kMaxReservationBytes / 2)
        return bytes;
    return std::bit_ceil(bytes);
}

RecordMemory ReserveRecordMemory(std::size_t bytes)
{
    RecordMemory block;
    block.ReservedBytes = RecordReservationBytes(bytes);
    // Only a list that fills several large pages gains from them.
    const DWORD pages = block.ReservedBytes >= kLargePageListBytes ? MEM_LARGE_PAGES : 0;
    block.Base = static_cast<Byte*>(VirtualAlloc(nullptr, block.ReservedBytes, MEM_RESERVE | pages, PAGE_NOACCESS));
    return block;
}

RecordMemory TakeKeptRecordMemory(std::size_t bytes)
{
    RecordMemoryPool& pool = Pool();
    RecordMemory taken;
    {
        std::lock_guard<std::mutex> guard(pool.Lock);
        auto best = pool.Blocks.end();
        std::size_t bestUsable = 0;
        for (auto it = pool.Blocks.begin(); it != pool.Blocks.end(); ++it) {
            if (it->ReservedBytes < bytes)
                continue;
            const std::size_t usable = std::min(it->CommittedBytes, bytes);
            if (best == pool.Blocks.end() || usable > bestUsable ||
                (usable == bestUsable && it->ReservedBytes < best->ReservedBytes)) {
                best = it;
                bestUsable = usable;
            }
        }
        if (best == pool.Blocks.end())
            return {};
        taken = *best;
        pool.Blocks.erase(best);
        pool.CommittedBytes -= taken.CommittedBytes;
    }
    return TrimmedFor(taken, bytes);
}

void KeepRecordMemory(RecordMemory block)
{
    if (!block.Base)
        return;
    RecordMemoryPool& pool = Pool();
    std::vector<RecordMemory> released;
    {
        std::lock_guard<std::mutex> guard(pool.Lock);
        pool.Blocks.push_back(block);
        pool.CommittedBytes += block.CommittedBytes;
        const auto byCommitted = [](const RecordMemory& a, const RecordMemory& b) {
            return a.CommittedBytes < b.CommittedBytes;
        };
        const auto drop = [&](std::vector<RecordMemory>::iterator doomed) {
            released.push_back(*doomed);
            pool.CommittedBytes -= doomed->CommittedBytes;
            pool.Blocks.erase(doomed);
        };
        // Too many blocks: the one with the fewest committed pages saves the least. Too much
        // memory: the largest block gives the most back.
        while (pool.Blocks.size() > kMaxKeptBlocks)
            drop(std::min_element(pool.Blocks.begin(), pool.Blocks.end(), byCommitted));
        while (pool.CommittedBytes > kMaxKeptCommittedBytes)
            drop(std::max_element(pool.Blocks.begin(), pool.Blocks.end(), byCommitted));
    }
    for (const RecordMemory& doomed : released)
        Release(doomed);
}

void ReleaseKeptRecordMemory()
{
    RecordMemoryPool& pool = Pool();
    std::vector<RecordMemory> released;
    {
        std::lock_guard<std::mutex> guard(pool.Lock);
        released.swap(pool.Blocks);
        pool.CommittedBytes = 0;
    }
    for (const RecordMemory& doomed : released)
        Release(doomed);
}

std::size_t KeptRecordMemoryBytes()
{
    RecordMemoryPool& pool = Pool();
    std::lock_guard<std::mutex> guard(pool.Lock);
    return pool.CommittedBytes;
}
