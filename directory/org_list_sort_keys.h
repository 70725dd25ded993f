#pragma once

#include "platform/rtl/types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The distinct sort keys of many records, kept in one buffer, and their ranks in bytewise order.
// Records that share a key share its entry, so a list with many equal names or addresses sorts its
// few distinct keys once instead of comparing long equal keys again and again.
class SortKeyTable
{
public:
    // expectedKeys sizes the hash table; more keys than that still work, only slower.
    explicit SortKeyTable(std::size_t expectedKeys);

    // The number of the distinct key equal to key, a new one when no earlier key equals it.
    std::uint32_t Intern(std::string_view key);
    std::size_t Count() const { return FOffsets.size() - 1; }
    std::string_view Key(std::uint32_t id) const
    {
        return std::string_view(FBuffer).substr(FOffsets[id], FOffsets[id + 1] - FOffsets[id]);
    }

    // For each distinct key, its position among all of them in bytewise order (std::string's).
    std::vector<std::uint32_t> Ranks() const;

private:
    void Grow();

    std::string FBuffer;
    std::vector<std::size_t> FOffsets{0};
    std::vector<std::uint64_t> FHashes;
    std::vector<std::uint32_t> FSlots; // distinct key number + 1; 0 for an empty slot
};
