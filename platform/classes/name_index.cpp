#include "platform/classes/name_index.h"

#include "platform/rtl/char_case.h"

#include <algorithm>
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

NameIndex::NameIndex(const NameIndex& other)
    : FLarge(other.FLarge ? std::make_unique<Large>(*other.FLarge) : nullptr), FInline(other.FInline),
      FSize(other.FSize)
{
}

NameIndex& NameIndex::operator=(const NameIndex& other)
{
    if (this != &other)
        *this = NameIndex(other);
    return *this;
}

void NameIndex::Append(std::uint32_t hash)
{
    if (!FLarge && FSize < kInlineHashes) {
        FInline[FSize++] = hash;
        return;
    }
    if (!FLarge)
        Relocate();
    FLarge->Hashes.push_back(hash);
    ++FSize;
    if (FSize <= kLinearSearchEntries)
        return;
    if (std::size_t(FSize) * 2 > FLarge->Slots.size())
        Rebuild();
    else
        Place(FSize - 1);
}

void NameIndex::Insert(std::size_t position, std::uint32_t hash)
{
    if (position >= FSize) {
        Append(hash);
        return;
    }
    if (!FLarge && FSize < kInlineHashes) {
        std::copy_backward(FInline.begin() + std::ptrdiff_t(position), FInline.begin() + FSize,
                           FInline.begin() + FSize + 1);
        FInline[position] = hash;
        ++FSize;
        return;
    }
    if (!FLarge)
        Relocate();
    for (std::uint32_t& slot : FLarge->Slots)
        if (slot > position)
            ++slot;
    FLarge->Hashes.insert(FLarge->Hashes.begin() + std::ptrdiff_t(position), hash);
    ++FSize;
    if (FSize <= kLinearSearchEntries)
        return;
    if (std::size_t(FSize) * 2 > FLarge->Slots.size())
        Rebuild();
    else
        Place(position);
}

void NameIndex::Erase(std::size_t position)
{
    if (!FLarge) {
        std::copy(FInline.begin() + std::ptrdiff_t(position) + 1, FInline.begin() + FSize,
                  FInline.begin() + std::ptrdiff_t(position));
        --FSize;
        return;
    }
    std::vector<std::uint32_t>& slots = FLarge->Slots;
    if (!slots.empty()) {
        Unplace(position);
        // The entries behind it move up one place; erasing the last one (as an owner freeing
        // its list from the end does) renumbers nothing.
        if (position + 1 < FSize)
            for (std::uint32_t& slot : slots)
                if (slot > position + 1)
                    --slot;
    }
    FLarge->Hashes.erase(FLarge->Hashes.begin() + std::ptrdiff_t(position));
    --FSize;
    if (FSize <= kLinearSearchEntries && !slots.empty())
        Rebuild();
    if (FSize <= kInlineHashes)
        Relocate();
}

void NameIndex::Rehash(std::size_t position, std::uint32_t hash)
{
    if (!FLarge || FLarge->Slots.empty()) {
        Hashes()[position] = hash;
        return;
    }
    Unplace(position);
    FLarge->Hashes[position] = hash;
    Place(position);
}

void NameIndex::Reserve(std::size_t more)
{
    if (FSize + more <= kInlineHashes)
        return;
    if (!FLarge)
        Relocate();
    FLarge->Hashes.reserve(FSize + more);
}

void NameIndex::Relocate()
{
    if (!FLarge) {
        FLarge = std::make_unique<Large>();
        FLarge->Hashes.assign(FInline.begin(), FInline.begin() + FSize);
        return;
    }
    std::copy_n(FLarge->Hashes.begin(), FSize, FInline.begin());
    FLarge.reset();
}

void NameIndex::Rebuild()
{
    std::vector<std::uint32_t>& slots = FLarge->Slots;
    slots.clear();
    if (FSize <= kLinearSearchEntries) {
        slots.shrink_to_fit();
        return;
    }
    // At most half full, so that a miss ends within a few slots.
    slots.assign(std::bit_ceil(std::size_t(FSize) * 2 + 2), 0);
    for (std::size_t position = 0; position < FSize; ++position)
        Place(position);
}

void NameIndex::Place(std::size_t position)
{
    const std::vector<std::uint32_t>& hashes = FLarge->Hashes;
    std::vector<std::uint32_t>& slots = FLarge->Slots;
    if (hashes[position] == kUnnamedHash)
        return;
    const std::size_t mask = slots.size() - 1;
    std::size_t slot = hashes[position] & mask;
    while (slots[slot] != 0)
        slot = (slot + 1) & mask;
    slots[slot] = std::uint32_t(position + 1);
}

void NameIndex::Unplace(std::size_t position)
{
    const std::vector<std::uint32_t>& hashes = FLarge->Hashes;
    std::vector<std::uint32_t>& slots = FLarge->Slots;
    if (hashes[position] == kUnnamedHash)
        return;
    const std::size_t mask = slots.size() - 1;
    std::size_t hole = hashes[position] & mask;
    while (slots[hole] != position + 1)
        hole = (hole + 1) & mask;
    slots[hole] = 0;
    // Shift back the entries of the run behind the hole that may now sit nearer their home slot,
    // so every entry stays reachable from its home without crossing an empty slot.
    for (std::size_t next = (hole + 1) & mask; slots[next] != 0; next = (next + 1) & mask) {
        const std::size_t home = hashes[slots[next] - 1] & mask;
        // Leave an entry whose home lies cyclically in (hole, next]: moving it would put it before
        // its home.
        const bool homeAfterHole = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (homeAfterHole)
            continue;
        slots[hole] = slots[next];
        slots[next] = 0;
        hole = next;
    }
}
