#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace name_hash
{
inline constexpr std::uint32_t kFnvBasis = 2166136261u;

// FNV leaves the low bits, which pick the slot, weakly mixed: fold the high ones in.
constexpr std::uint32_t Mix(std::uint32_t hash)
{
    hash ^= hash >> 16;
    hash *= 0x85EBCA6Bu;
    hash ^= hash >> 13;
    return hash;
}
} // namespace name_hash

// Finds entries of an ordered list by name, ignoring case, without making an upper-cased copy of
// any name: a settings key's sub-keys and values, a component's owned components. The entries
// stay in their owner's vector; the index keeps one hash per entry, in the entries' order, and
// once there are more than a few entries a table of their positions by hash. So a lookup costs
// the same for one entry or a million. A list of a handful of entries keeps its hashes in the
// index itself: a settings file holds hundreds of thousands of such lists, and a heap block for
// each would cost more than the entries.
//
// The owner tells the index of every change to its list (and to an entry's name) as it makes it,
// so positions stay aligned. Where several entries match, Find gives the first in the list's
// order, as a walk over the list would.
class NameIndex
{
public:
    static constexpr std::size_t npos = std::size_t(-1);

    NameIndex() = default;
    NameIndex(const NameIndex& other);
    NameIndex& operator=(const NameIndex& other);
    NameIndex(NameIndex&&) noexcept = default;
    NameIndex& operator=(NameIndex&&) noexcept = default;

    // The hash of a name's case-folded bytes: names equal but for case hash alike. The folding
    // covers ASCII, so names that match ignoring ASCII case always hash alike.
    static std::uint32_t HashOf(std::string_view name);

    // The first position, in the list's order, of the entries of that hash for which
    // isNamed(position) holds; npos if none.
    template <typename IsNamed>
    std::size_t Find(std::uint32_t hash, IsNamed isNamed) const
    {
        if (!FLarge || FLarge->Slots.empty() || hash == kUnnamedHash) {
            const std::uint32_t* hashes = Hashes();
            for (std::size_t position = 0; position < FSize; ++position)
                if (hashes[position] == hash && isNamed(position))
                    return position;
            return npos;
        }
        std::size_t found = npos;
        const std::vector<std::uint32_t>& slots = FLarge->Slots;
        const std::size_t mask = slots.size() - 1;
        for (std::size_t slot = hash & mask; slots[slot] != 0; slot = (slot + 1) & mask) {
            const std::size_t position = slots[slot] - 1;
            if (position < found && FLarge->Hashes[position] == hash && isNamed(position))
                found = position;
        }
        return found;
    }

    std::size_t Size() const { return FSize; }

    // The owner appended an entry whose name has that hash.
    void Append(std::uint32_t hash);
    // The owner inserted an entry at position; the ones from there on moved down.
    void Insert(std::size_t position, std::uint32_t hash);
    // The owner erased the entry at position; the ones behind it moved up.
    void Erase(std::size_t position);
    // The entry at position was renamed.
    void Rehash(std::size_t position, std::uint32_t hash);
    // The owner is about to append that many entries: room for their hashes is made at once.
    void Reserve(std::size_t more);

private:
    // Unnamed entries (a component without a name, a key's default value) all share one hash, and
    // a list may hold tens of thousands of them: placed in the table they would form one run that
    // every placement and removal walks. They stay out of it; a lookup of the empty name walks the
    // list instead, which only a key's default value asks for.
    static constexpr std::uint32_t kUnnamedHash = name_hash::Mix(name_hash::kFnvBasis);
    static constexpr std::size_t kInlineHashes = 4;

    struct Large
    {
        std::vector<std::uint32_t> Hashes;  // one per entry
        std::vector<std::uint32_t> Slots;   // entry position + 1, 0 for an empty slot; none while few entries
    };

    const std::uint32_t* Hashes() const { return FLarge ? FLarge->Hashes.data() : FInline.data(); }
    std::uint32_t* Hashes() { return FLarge ? FLarge->Hashes.data() : FInline.data(); }
    // Moves the hashes to the heap, or back inline, as the list outgrows or shrinks into FInline.
    void Relocate();
    void Rebuild();
    void Place(std::size_t position);
    void Unplace(std::size_t position);

    std::unique_ptr<Large> FLarge;  // once the list outgrows FInline
    std::array<std::uint32_t, kInlineHashes> FInline{};
    std::uint32_t FSize = 0;
};
