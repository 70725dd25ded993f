#include "platform/classes/name_index.h"

#include "platform/rtl/char_case.h"

#include <bit>

namespace
{
// Up to this many entries a lookup compares hashes one by one, which is as quick as a table.
constexpr std::size_t kLinearSearchEntries = 8;
}

std::uint32_t NameIndex::HashOf(std::string_view name)
{
    const auto& upper = AnsiUpperTable();
    std::uint32_t hash = name_hash::kFnvBasis;  // FNV-1a over the upper-cased bytes
    for (char c : name) {
        hash ^= upper[static_cast<unsigned char>(c)];
        hash *= 16777619u;
    }
    return name_hash::Mix(hash);
}

void NameIndex::Append(std::uint32_t hash)
{
    FHashes.push_back(hash);
    if (FHashes.size() <= kLinearSearchEntries)
        return;
    if (FHashes.size() * 2 > FSlots.size())
        Rebuild();
    else
        Place(FHashes.size() - 1);
}

void NameIndex::Insert(std::size_t position, std::uint32_t hash)
{
    if (position >= FHashes.size()) {
        Append(hash);
        return;
    }
    for (std::uint32_t& slot : FSlots)
        if (slot > position)
            ++slot;
    FHashes.insert(FHashes.begin() + std::ptrdiff_t(position), hash);
    if (FHashes.size() <= kLinearSearchEntries)
        return;
    if (FHashes.size() * 2 > FSlots.size())
        Rebuild();
    else
        Place(position);
}

void NameIndex::Erase(std::size_t position)
{
    if (!FSlots.empty()) {
        Unplace(position);
        // The entries behind it move up one place; erasing the last one (as an owner freeing
        // its list from the end does) renumbers nothing.
        if (position + 1 < FHashes.size())
            for (std::uint32_t& slot : FSlots)
                if (slot > position + 1)
                    --slot;
    }
    FHashes.erase(FHashes.begin() + std::ptrdiff_t(position));
    if (FHashes.size() <= kLinearSearchEntries && !FSlots.empty())
        Rebuild();
}

void NameIndex::Rehash(std::size_t position, std::uint32_t hash)
{
    if (FSlots.empty()) {
        FHashes[position] = hash;
        return;
    }
    Unplace(position);
    FHashes[position] = hash;
    Place(position);
}

void NameIndex::Rebuild()
{
    FSlots.clear();
    if (FHashes.size() <= kLinearSearchEntries) {
        FSlots.shrink_to_fit();
        return;
    }
    FSlots.assign(std::bit_ceil(FHashes.size() * 4), 0);
    for (std::size_t position = 0; position < FHashes.size(); ++position)
        Place(position);
}

void NameIndex::Place(std::size_t position)
{
    if (FHashes[position] == kUnnamedHash)
        return;
    const std::size_t mask = FSlots.size() - 1;
    std::size_t slot = FHashes[position] & mask;
    while (FSlots[slot] != 0)
        slot = (slot + 1) & mask;
    FSlots[slot] = std::uint32_t(position + 1);
}

void NameIndex::Unplace(std::size_t position)
{
    if (FHashes[position] == kUnnamedHash)
        return;
    const std::size_t mask = FSlots.size() - 1;
    std::size_t hole = FHashes[position] & mask;
    while (FSlots[hole] != position + 1)
        hole = (hole + 1) & mask;
    FSlots[hole] = 0;
    // Shift back the entries of the run behind the hole that may now sit nearer their home slot,
    // so every entry stays reachable from its home without crossing an empty slot.
    for (std::size_t next = (hole + 1) & mask; FSlots[next] != 0; next = (next + 1) & mask) {
        const std::size_t home = FHashes[FSlots[next] - 1] & mask;
        // Leave an entry whose home lies cyclically in (hole, next]: moving it would put it before
        // its home.
        const bool homeAfterHole = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (homeAfterHole)
            continue;
        FSlots[hole] = FSlots[next];
        FSlots[next] = 0;
        hole = next;
    }
}
