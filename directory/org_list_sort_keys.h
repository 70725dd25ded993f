#pragma once

#include "platform/rtl/types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Numbers distinct items by their hashes (open addressing over the items' numbers); the items
// themselves are kept by the caller, who answers whether a numbered item equals a new one.
class DistinctItemIndex
{
public:
    // expectedItems sizes the table; more items than that still work, only slower.
    explicit DistinctItemIndex(std::size_t expectedItems);

    // The number of the item of that hash for which isSame(number) holds, or Count() before the
    // call when there is none: the new item then has that number and the caller keeps it.
    template <typename IsSame>
    std::uint32_t FindOrAdd(std::uint64_t hash, IsSame isSame)
    {
        const std::size_t mask = FSlots.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t entry = FSlots[slot];
            if (entry == 0) {
                const auto id = Count();
                FSlots[slot] = id + 1;
                FHashes.push_back(hash);
                if (FHashes.size() * 2 > FSlots.size())
                    Grow();
                return id;
            }
            if (FHashes[entry - 1] == hash && isSame(entry - 1))
                return entry - 1;
        }
    }
    std::uint32_t Count() const { return std::uint32_t(FHashes.size()); }

private:
    void Grow();

    std::vector<std::uint64_t> FHashes;
    std::vector<std::uint32_t> FSlots; // item number + 1; 0 for an empty slot
};

// Keys kept one after the other in one buffer, and their ranks in bytewise order.
class SortKeyBuffer
{
public:
    void Reserve(std::size_t keys, std::size_t bytes);
    // Appends the next key: write its bytes to Bytes(), then call EndKey.
    std::string& Bytes() { return FBuffer; }
    void EndKey() { FOffsets.push_back(FBuffer.size()); }

    std::size_t Count() const { return FOffsets.size() - 1; }
    std::string_view Key(std::uint32_t id) const
    {
        return std::string_view(FBuffer).substr(FOffsets[id], FOffsets[id + 1] - FOffsets[id]);
    }

    // For each key, its position among all of them in bytewise order (std::string's); equal keys
    // get neighbouring positions in no particular order.
    std::vector<std::uint32_t> Ranks() const;

private:
    std::string FBuffer;
    std::vector<std::size_t> FOffsets{0};
};

// Each value's place among the distinct values, ascending: equal values get equal ranks, and the
// ranks run from 0 to distinctCount - 1.
std::vector<std::uint32_t> DenseRanks(const std::vector<std::uint64_t>& values, std::uint32_t& distinctCount);

// Ranks records by several fields compared one after another. Each field gives every record a
// number below the field's bound, in the field's order; the numbers are combined into one 64-bit
// key per record (the earlier field weighing more), and combined keys are narrowed to their dense
// ranks only when the next field would not fit beside them.
class RecordRanker
{
public:
    explicit RecordRanker(std::size_t recordCount) : FKeys(recordCount, 0) {}

    void AddField(const std::vector<std::uint32_t>& values, std::uint64_t bound);
    // Numbers in the order of the records' fields, equal exactly when all their fields are equal.
    std::vector<std::uint32_t> Ranks() const;

private:
    std::vector<std::uint64_t> FKeys;
    std::uint64_t FBound = 1;
};

// The distinct texts of many records, numbered as they come. The texts are not copied: they must
// outlive the table.
class SortTextTable
{
public:
    explicit SortTextTable(std::size_t expectedTexts);

    std::uint32_t Intern(std::string_view text);
    std::size_t Count() const { return FTexts.size(); }

    // For each distinct text, its position among all of them in the order AnsiCompareStr gives.
    // Each text's collation key is made once here, however many records share the text.
    std::vector<std::uint32_t> CollationRanks() const;

private:
    std::vector<std::string_view> FTexts;
    DistinctItemIndex FIndex;
};
