/*
 * Turns numbers and texts into integer ranks, so that records can be sorted by comparing one
 * number each. DenseRanks ranks the values of a number field; SortTextTable gives each distinct
 * text an id and ranks the ids by their collation keys, which SortKeyBuffer sorts in eight-byte
 * chunks. RecordRanker then takes the ranks of one field after another, the most significant
 * first, and packs them into a 64-bit key per record. DistinctItemIndex is the hash table that
 * finds repeated numbers and texts.
 */
#include "directory/org_list_sort_keys.h"

#include "platform/rtl/collation.h"
#include "platform/rtl/verify.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <functional>

namespace
{
constexpr std::size_t kChunk = 8;

// Eight key bytes from depth on, big-endian so that integers order as the bytes do; bytes past the
// key's end read as zero.
std::uint64_t ChunkAt(std::string_view key, std::size_t depth)
{
    // The key "AB" at depth 0 gives 0x4142000000000000, and at depth 8 gives 0.
    std::uint64_t chunk = 0;
    for (std::size_t k = 0; k < kChunk; ++k) {
        const std::size_t at = depth + k;
        chunk = (chunk << 8) | (at < key.size() ? std::uint8_t(key[at]) : 0u);
    }
    return chunk;
}

struct ChunkedKey
{
    // Holds the chunk for the current depth only; SortChunked refills it at each level.
    std::uint64_t Chunk;
    std::uint32_t Id;
};

// Sorts keys eight bytes at a time: by the chunk at depth, then each run of equal chunks by the
// next chunk. Within a run, keys that end inside the chunk are prefixes of the longer ones (the
// padding equals their bytes), so they come first, shorter before longer.
void SortChunked(const SortKeyBuffer& keys, ChunkedKey* first, ChunkedKey* last, std::size_t depth)
{
    // Keys passed in here already agree on their first depth bytes, so only the bytes from depth
    // on can order them.
    for (ChunkedKey* e = first; e != last; ++e)
        e->Chunk = ChunkAt(keys.Key(e->Id), depth);
    std::sort(first, last, [](const ChunkedKey& a, const ChunkedKey& b) { return a.Chunk < b.Chunk; });
    for (ChunkedKey* run = first; run != last;) {
        ChunkedKey* end = run + 1;
        while (end != last && end->Chunk == run->Chunk)
            ++end;
        if (end - run > 1) {
            const std::size_t next = depth + kChunk;
            auto length = [&](const ChunkedKey& e) { return keys.Key(e.Id).size(); };
            // Equal chunks do not prove equal keys: "ab" and "ab" followed by a zero byte give the
            // same chunk, and only their lengths tell them apart. Keys that end by next are
            // therefore split off and ordered by length.
            ChunkedKey* longer = std::partition(run, end, [&](const ChunkedKey& e) { return length(e) <= next; });
            std::sort(run, longer, [&](const ChunkedKey& a, const ChunkedKey& b) { return length(a) < length(b); });
            // The longer keys agree on their first next bytes and each has at least one more, so
            // the recursion ends when the keys run out.
            if (end - longer > 1)
                SortChunked(keys, longer, end, next);
        }
        run = end;
    }
}

std::uint64_t HashOf(std::string_view bytes)
{
    return std::hash<std::string_view>{}(bytes);
}

// Spreads a number's bits over the whole word, so that neighbouring numbers land in distant slots.
std::uint64_t MixBits(std::uint64_t x)
{
    // The steps can be undone, so two different numbers never get the same 64-bit result, though
    // they may still share a slot.
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9u;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBu;
    return x ^ (x >> 31);
}
}

DistinctItemIndex::DistinctItemIndex(std::size_t expectedItems)
{
    // The slot count is a power of two so that a mask can replace the remainder; 1000 expected
    // items give 2048 slots. A slot holds an id plus one, which leaves 0 to mean empty.
    FSlots.assign(std::bit_ceil(std::max<std::size_t>(16, expectedItems * 2)), 0);
    FHashes.reserve(expectedItems);
}

void DistinctItemIndex::Grow()
{
    FSlots.assign(FSlots.size() * 2, 0);
    const std::size_t mask = FSlots.size() - 1;
    // Ids are placed again from their stored hashes without comparing items, since they are known
    // to differ. A taken slot passes the id to the next one, wrapping at the end.
    for (std::uint32_t id = 0; id < Count(); ++id) {
        std::size_t slot = FHashes[id] & mask;
        while (FSlots[slot] != 0)
            slot = (slot + 1) & mask;
        FSlots[slot] = id + 1;
    }
}

void SortKeyBuffer::Reserve(std::size_t keys, std::size_t bytes)
{
    FOffsets.reserve(keys + 1);
    FBuffer.reserve(bytes);
}

std::vector<std::uint32_t> SortKeyBuffer::Ranks() const
{
    std::vector<ChunkedKey> keys(Count());
    for (std::uint32_t id = 0; id < keys.size(); ++id)
        keys[id].Id = id;
    SortChunked(*this, keys.data(), keys.data() + keys.size(), 0);
    std::vector<std::uint32_t> ranks(keys.size());
    // A rank is a position in the sorted order, stored under the key's id, so the ranks run from 0
    // to one less than the count.
    for (std::uint32_t position = 0; position < keys.size(); ++position)
        ranks[keys[position].Id] = position;
    return ranks;
}

std::vector<std::uint32_t> DenseRanks(const std::vector<std::uint64_t>& values, std::uint32_t& distinctCount)
{
    // Fields mostly hold few distinct values: the index starts small and grows as needed.
    DistinctItemIndex index(1024);
    std::vector<std::uint64_t> distinct;
    std::vector<std::uint32_t> ranks(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::uint64_t value = values[i];
        // Ids are given in order of first appearance, so an id equal to distinct.size() marks a
        // new value. Values 50, 10, 50 get ids 0, 1, 0.
        const std::uint32_t id = index.FindOrAdd(MixBits(value), [&](std::uint32_t known) { return distinct[known] == value; });
        if (id == distinct.size())
            distinct.push_back(value);
        ranks[i] = id;
    }
    std::vector<std::uint32_t> byValue(distinct.size());
    for (std::uint32_t id = 0; id < byValue.size(); ++id)
        byValue[id] = id;
    std::sort(byValue.begin(), byValue.end(), [&](std::uint32_t a, std::uint32_t b) { return distinct[a] < distinct[b]; });
    std::vector<std::uint32_t> rankOfId(distinct.size());
    // Turns the sorted order around, from position to id into id to position. In the example above
    // 10 gets rank 0 and 50 rank 1, so the result is 1, 0, 1 with a distinct count of 2.
    for (std::uint32_t position = 0; position < byValue.size(); ++position)
        rankOfId[byValue[position]] = position;
    for (std::uint32_t& rank : ranks)
        rank = rankOfId[rank];
    distinctCount = std::uint32_t(distinct.size());
    return ranks;
}

void RecordRanker::AddField(const std::vector<std::uint32_t>& values, std::uint64_t bound)
{
    Verify(values.size() == FKeys.size());
    // A field of an empty list has bound 0, which would divide by zero below.
    bound = std::max<std::uint64_t>(bound, 1);
    // When the product would overflow, the keys so far are replaced by their dense ranks. Order
    // and ties stay the same, while the bound falls to the number of distinct keys.
    if (FBound > UINT64_MAX / bound) {
        std::uint32_t distinct = 0;
        const std::vector<std::uint32_t> narrowed = DenseRanks(FKeys, distinct);
        std::copy(narrowed.begin(), narrowed.end(), FKeys.begin());
        FBound = std::max<std::uint64_t>(distinct, 1);
    }
    // The key works as a number whose next digit is the new field: key 2 with value 3 and bound 10
    // becomes 23. Each value must be below bound, or it would spill into the earlier fields.
    for (std::size_t i = 0; i < FKeys.size(); ++i)
        FKeys[i] = FKeys[i] * bound + values[i];
    FBound *= bound;
}

std::vector<std::uint32_t> RecordRanker::Ranks() const
{
    // Keys are below FBound, so here they fit in 32 bits and serve as they are. Such ranks may
    // have gaps; only their order and equality count.
    if (FBound <= std::uint64_t(UINT32_MAX) + 1)
        return std::vector<std::uint32_t>(FKeys.begin(), FKeys.end());
    std::uint32_t distinct = 0;
    return DenseRanks(FKeys, distinct);
}

SortTextTable::SortTextTable(std::size_t expectedTexts) : FIndex(expectedTexts)
{
    FTexts.reserve(expectedTexts);
}

std::uint32_t SortTextTable::Intern(std::string_view text)
{
    // Equal hashes alone do not make a match; the texts themselves are compared.
    const std::uint32_t id = FIndex.FindOrAdd(HashOf(text), [&](std::uint32_t known) { return FTexts[known] == text; });
    if (id == FTexts.size())
        FTexts.push_back(text);
    return id;
}

std::vector<std::uint32_t> SortTextTable::CollationRanks() const
{
    // A key is about five bytes per text byte.
    std::size_t textBytes = 0;
    for (std::string_view text : FTexts)
        textBytes += text.size();
    SortKeyBuffer keys;
    keys.Reserve(FTexts.size(), 5 * textBytes + 3 * FTexts.size());
    for (std::string_view text : FTexts) {
        // Keys are added in id order, so a key's number is its text's id and the ranks can be
        // looked up by what Intern returned.
        AppendAnsiStrSortKey(text, keys.Bytes());
        keys.EndKey();
    }
    return keys.Ranks();
}
