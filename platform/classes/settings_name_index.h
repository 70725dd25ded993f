#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Finds a settings key's sub-keys and values by name, ignoring case as AnsiSameText does, without
// making an upper-cased copy of any name. The entries stay in their owner's vector; the index
// keeps one hash per entry, in the entries' order, and once there are more than a few entries a
// table of their positions by hash. So a lookup costs the same for one entry or a million, and a
// key with a handful of entries carries no table at all.
class SettingsNameIndex
{
public:
    static constexpr std::size_t npos = std::size_t(-1);

    // The hash of a name's case-folded bytes: names equal but for case hash alike.
    static std::uint32_t HashOf(std::string_view name);

    // The position of the entry of that hash for which isNamed(position) holds, npos if none.
    template <typename IsNamed>
    std::size_t Find(std::uint32_t hash, IsNamed isNamed) const
    {
        if (FSlots.empty()) {
            for (std::size_t position = 0; position < FHashes.size(); ++position)
                if (FHashes[position] == hash && isNamed(position))
                    return position;
            return npos;
        }
        const std::size_t mask = FSlots.size() - 1;
        for (std::size_t slot = hash & mask; FSlots[slot] != 0; slot = (slot + 1) & mask) {
            const std::size_t position = FSlots[slot] - 1;
            if (FHashes[position] == hash && isNamed(position))
                return position;
        }
        return npos;
    }

    // The owner appended an entry whose name has that hash.
    void Append(std::uint32_t hash);
    // The owner erased the entry at position; the ones behind it moved up.
    void Erase(std::size_t position);

private:
    void Rebuild();
    void Place(std::size_t position);

    std::vector<std::uint32_t> FHashes;  // one per entry
    std::vector<std::uint32_t> FSlots;   // entry position + 1, 0 for an empty slot; none while few entries
};
