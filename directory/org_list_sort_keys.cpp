#include "directory/org_list_sort_keys.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace
{
constexpr std::size_t kChunk = 8;

// Eight key bytes from depth on, big-endian so that integers order as the bytes do; bytes past the
// key's end read as zero.
std::uint64_t ChunkAt(std::string_view key, std::size_t depth)
{
    std::uint64_t chunk = 0;
    for (std::size_t k = 0; k < kChunk; ++k) {
        const std::size_t at = depth + k;
        chunk = (chunk << 8) | (at < key.size() ? std::uint8_t(key[at]) : 0u);
    }
    return chunk;
}

struct ChunkedKey
{
    std::uint64_t Chunk;
    std::uint32_t Id;
};

// Sorts distinct keys eight bytes at a time: by the chunk at depth, then each run of equal chunks by
// the next chunk. Within a run, keys that end inside the chunk are prefixes of the longer ones (the
// padding equals their bytes), so they come first, shorter before longer.
void SortChunked(const SortKeyTable& table, ChunkedKey* first, ChunkedKey* last, std::size_t depth)
{
    for (ChunkedKey* e = first; e != last; ++e)
        e->Chunk = ChunkAt(table.Key(e->Id), depth);
    std::sort(first, last, [](const ChunkedKey& a, const ChunkedKey& b) { return a.Chunk < b.Chunk; });
    for (ChunkedKey* run = first; run != last;) {
        ChunkedKey* end = run + 1;
        while (end != last && end->Chunk == run->Chunk)
            ++end;
        if (end - run > 1) {
            const std::size_t next = depth + kChunk;
            auto length = [&](const ChunkedKey& e) { return table.Key(e.Id).size(); };
            ChunkedKey* longer = std::partition(run, end, [&](const ChunkedKey& e) { return length(e) <= next; });
            std::sort(run, longer, [&](const ChunkedKey& a, const ChunkedKey& b) { return length(a) < length(b); });
            if (end - longer > 1)
                SortChunked(table, longer, end, next);
        }
        run = end;
    }
}
}

SortKeyTable::SortKeyTable(std::size_t expectedKeys)
{
    FSlots.assign(std::bit_ceil(std::max<std::size_t>(16, expectedKeys * 2)), 0);
    FHashes.reserve(expectedKeys);
    FOffsets.reserve(expectedKeys + 1);
}

std::uint32_t SortKeyTable::Intern(std::string_view key)
{
    const std::uint64_t hash = std::hash<std::string_view>{}(key);
    const std::size_t mask = FSlots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = FSlots[slot];
        if (entry == 0) {
            const auto id = std::uint32_t(Count());
            FSlots[slot] = id + 1;
            FHashes.push_back(hash);
            FBuffer.append(key);
            FOffsets.push_back(FBuffer.size());
            if (Count() * 2 > FSlots.size())
                Grow();
            return id;
        }
        if (FHashes[entry - 1] == hash && Key(entry - 1) == key)
            return entry - 1;
    }
}

void SortKeyTable::Grow()
{
    FSlots.assign(FSlots.size() * 2, 0);
    const std::size_t mask = FSlots.size() - 1;
    for (std::uint32_t id = 0; id < Count(); ++id) {
        std::size_t slot = FHashes[id] & mask;
        while (FSlots[slot] != 0)
            slot = (slot + 1) & mask;
        FSlots[slot] = id + 1;
    }
}

std::vector<std::uint32_t> SortKeyTable::Ranks() const
{
    std::vector<ChunkedKey> keys(Count());
    for (std::uint32_t id = 0; id < keys.size(); ++id)
        keys[id].Id = id;
    SortChunked(*this, keys.data(), keys.data() + keys.size(), 0);
    std::vector<std::uint32_t> ranks(keys.size());
    for (std::uint32_t position = 0; position < keys.size(); ++position)
        ranks[keys[position].Id] = position;
    return ranks;
}
