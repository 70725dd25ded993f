#include "directory/record_memory.h"

#include "platform/rtl/virtual_memory.h"

#include <algorithm>
#include <bit>
#include <mutex>
#include <utility>
#include <vector>

namespace
{
// A region has ten record lists; a few more leave room for lists freed outside a switch.
constexpr std::size_t kMaxKeptBlocks = 16;
// A list may keep this much committed memory past its own size: the same list of the next region
// is often larger, and pages given back now would be asked for again at the next switch.
constexpr std::size_t kMaxSpareBytes = std::size_t(64) << 20;
// Small lists share one size class, so that any kept block can serve any of them.
constexpr std::size_t kSmallestReservation = std::size_t(1) << 20;
// Reservations from this size on ask for large pages: the two megabytes a large page may hold
// past a list's end are little beside the list.
constexpr std::size_t kLargePageListBytes = std::size_t(32) << 20;

// The pool's bound is no fixed size: the records of a region of a million organisations come to
// about two and a half gigabytes, and a bound below that gave back the largest list at every
// switch, whose fresh pages the next load faulted in and had zeroed again (most of the load's
// time, and more the busier the machine). It is the most the lists held at once, less what they
// hold now, and an eighth of that most: a load gathers each file's compressed blocks in a buffer
// of its own and frees it once the file has inflated, so the most held at once can miss one
// file's buffer while another list fills, and the pool would give it back at every switch. The
// files store their records about ten to one; an eighth covers them.
struct RecordMemoryPool
{
    std::mutex Lock;
    std::vector<RecordMemory> Blocks;
    std::size_t CommittedBytes = 0;
    std::size_t HeldBytes = 0;     // committed in the blocks of the lists in use
    std::size_t MostHeldBytes = 0; // the most HeldBytes has been
    void Hold(std::size_t bytes)
    {
        HeldBytes += bytes;
        MostHeldBytes = std::max(MostHeldBytes, HeldBytes);
    }
    void LetGo(std::size_t bytes) { HeldBytes -= std::min(bytes, HeldBytes); }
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
    taken = TrimmedFor(taken, bytes);
    std::lock_guard<std::mutex> guard(pool.Lock);
    pool.Hold(taken.CommittedBytes);
    return taken;
}

bool CommitRecordMemory(Byte* at, std::size_t bytes)
{
    if (!VirtualAlloc(at, bytes, MEM_COMMIT, PAGE_READWRITE))
        return false;
    RecordMemoryPool& pool = Pool();
    std::lock_guard<std::mutex> guard(pool.Lock);
    pool.Hold(bytes);
    return true;
}

bool DecommitRecordMemory(Byte* at, std::size_t bytes)
{
    if (!VirtualFree(at, bytes, MEM_DECOMMIT))
        return false;
    RecordMemoryPool& pool = Pool();
    std::lock_guard<std::mutex> guard(pool.Lock);
    pool.LetGo(bytes);
    return true;
}

void KeepRecordMemory(RecordMemory block)
{
    if (!block.Base)
        return;
    RecordMemoryPool& pool = Pool();
    std::vector<RecordMemory> released;
    {
        std::lock_guard<std::mutex> guard(pool.Lock);
        pool.LetGo(block.CommittedBytes);
        pool.Blocks.push_back(block);
        pool.CommittedBytes += block.CommittedBytes;
        const std::size_t maxKept = pool.MostHeldBytes - pool.HeldBytes + pool.MostHeldBytes / 8;
        const auto byCommitted = [](const RecordMemory& a, const RecordMemory& b) {
            return a.CommittedBytes < b.CommittedBytes;
        };
        const auto drop = [&](std::vector<RecordMemory>::iterator doomed) {
            released.push_back(*doomed);
            pool.CommittedBytes -= doomed->CommittedBytes;
            pool.Blocks.erase(doomed);
        };
        // Too many blocks: the one with the fewest committed pages saves the least. Too much
        // memory: the block kept longest goes first, as the lists loaded since did not want it,
        // where the lists just freed are those the next region's are most like.
        while (pool.Blocks.size() > kMaxKeptBlocks)
            drop(std::min_element(pool.Blocks.begin(), pool.Blocks.end(), byCommitted));
        while (pool.CommittedBytes > maxKept)
            drop(pool.Blocks.begin());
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
        pool.MostHeldBytes = pool.HeldBytes;
    }
    for (const RecordMemory& doomed : released)
        Release(doomed);
}

std::size_t HeldRecordMemoryBytes()
{
    RecordMemoryPool& pool = Pool();
    std::lock_guard<std::mutex> guard(pool.Lock);
    return pool.HeldBytes;
}

std::size_t KeptRecordMemoryBytes()
{
    RecordMemoryPool& pool = Pool();
    std::lock_guard<std::mutex> guard(pool.Lock);
    return pool.CommittedBytes;
}

RecordMemoryBuffer::~RecordMemoryBuffer()
{
    Free();
}

RecordMemoryBuffer::RecordMemoryBuffer(RecordMemoryBuffer&& other) noexcept
    : FBlock(std::exchange(other.FBlock, {})), FCapacity(std::exchange(other.FCapacity, 0)),
      FSize(std::exchange(other.FSize, 0))
{
}

RecordMemoryBuffer& RecordMemoryBuffer::operator=(RecordMemoryBuffer&& other) noexcept
{
    if (this != &other) {
        Free();
        FBlock = std::exchange(other.FBlock, {});
        FCapacity = std::exchange(other.FCapacity, 0);
        FSize = std::exchange(other.FSize, 0);
    }
    return *this;
}

void RecordMemoryBuffer::Free()
{
    KeepRecordMemory(FBlock);
    FBlock = {};
    FCapacity = 0;
    FSize = 0;
}

bool RecordMemoryBuffer::Reserve(std::size_t capacity)
{
    Free();
    if (capacity == 0)
        return true;
    if (capacity > kMaxReservationBytes)
        return false;
    RecordMemory block = TakeKeptRecordMemory(capacity);
    if (!block.Base)
        block = ReserveRecordMemory(capacity);
    if (!block.Base)
        return false;
    FBlock = block;
    FCapacity = capacity;
    return true;
}

bool RecordMemoryBuffer::Resize(std::size_t size)
{
    if (size > FCapacity)
        return false;
    const std::size_t needed = PageRounded(size);
    if (needed > FBlock.CommittedBytes) {
        if (!CommitRecordMemory(FBlock.Base + FBlock.CommittedBytes, needed - FBlock.CommittedBytes))
            return false;
        FBlock.CommittedBytes = needed;
    }
    FSize = size;
    return true;
}
