#include "platform/classes/settings_name_index.h"

#include "platform/rtl/char_case.h"

#include <bit>

namespace
{
// Up to this many entries a lookup compares hashes one by one, which is as quick as a table.
constexpr std::size_t kLinearSearchEntries = 8;
}

std::uint32_t SettingsNameIndex::HashOf(std::string_view name)
{
    const auto& upper = AnsiUpperTable();
    std::uint32_t hash = 2166136261u;  // FNV-1a over the upper-cased bytes
    for (char c : name) {
        hash ^= upper[static_cast<unsigned char>(c)];
        hash *= 16777619u;
    }
    // FNV leaves the low bits, which pick the slot, weakly mixed: fold the high ones in.
    hash ^= hash >> 16;
    hash *= 0x85EBCA6Bu;
    hash ^= hash >> 13;
    return hash;
}

void SettingsNameIndex::Append(std::uint32_t hash)
{
    FHashes.push_back(hash);
    if (FHashes.size() <= kLinearSearchEntries)
        return;
    if (FHashes.size() * 2 > FSlots.size())
        Rebuild();
    else
        Place(FHashes.size() - 1);
}

void SettingsNameIndex::Erase(std::size_t position)
{
    FHashes.erase(FHashes.begin() + std::ptrdiff_t(position));
    Rebuild();
}

void SettingsNameIndex::Rebuild()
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

void SettingsNameIndex::Place(std::size_t position)
{
    const std::size_t mask = FSlots.size() - 1;
    std::size_t slot = FHashes[position] & mask;
    while (FSlots[slot] != 0)
        slot = (slot + 1) & mask;
    FSlots[slot] = std::uint32_t(position + 1);
}
