#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

// Owns the objects that handles of one kind name, keyed by the handle's id. Every drawing call
// finds its DC and the pens, brushes and fonts it uses here, and a repaint makes and frees many
// of them, so a handle is found by indexing rather than by hashing each id: ids are handed out in
// rising order, a step apart, from a first id on, and never reused, so an id names a slot
// ((id - first) / step) in a chunk of consecutive slots. The few chunks in use sit in a small
// direct-mapped array in front of a map of all of them, so finding an object is mostly two
// indexings. A chunk is freed once the ids have moved past it and none of its objects is left, so
// the table keeps the chunks of live objects only, however many ids were used before.
template <typename T>
class HandleTable
{
public:
    // Ids are first + step, first + 2 * step, ...; anything else is no handle of ours.
    HandleTable(std::uintptr_t first, std::uintptr_t step) : FFirst(first), FStep(step) {}

    T* Find(std::uintptr_t id) const
    {
        std::size_t slot = 0;
        if (!SlotOf(id, slot))
            return nullptr;
        const Chunk* chunk = FindChunk(slot / kChunkSize);
        return chunk ? chunk->Objects[slot % kChunkSize].get() : nullptr;
    }

    // The id must be a fresh one, above every id added before.
    void Add(std::uintptr_t id, std::unique_ptr<T> object)
    {
        std::size_t slot = 0;
        if (!object || !SlotOf(id, slot))
            return;
        const std::size_t index = slot / kChunkSize;
        if (index != FNewestChunk) {
            // The ids have left the newest chunk for good: it goes if nothing of it is left.
            if (Chunk* newest = FindChunk(FNewestChunk); newest && newest->LiveCount == 0)
                FreeChunk(FNewestChunk);
            FNewestChunk = index;
        }
        Chunk* chunk = FindChunk(index);
        if (!chunk) {
            auto made = std::make_unique<Chunk>();
            chunk = made.get();
            FChunks.emplace(index, std::move(made));
            Remember(index, chunk);
        }
        std::unique_ptr<T>& place = chunk->Objects[slot % kChunkSize];
        if (!place) {
            ++chunk->LiveCount;
            ++FSize;
        }
        place = std::move(object);
    }

    // Frees the object; answers false when there was none.
    bool Erase(std::uintptr_t id)
    {
        std::size_t slot = 0;
        if (!SlotOf(id, slot))
            return false;
        const std::size_t index = slot / kChunkSize;
        Chunk* chunk = FindChunk(index);
        if (!chunk)
            return false;
        std::unique_ptr<T> doomed = std::move(chunk->Objects[slot % kChunkSize]);
        if (!doomed)
            return false;
        --chunk->LiveCount;
        --FSize;
        if (chunk->LiveCount == 0 && index != FNewestChunk)
            FreeChunk(index);
        // The object goes last, with the table already without it: its destructor may call back.
        doomed.reset();
        return true;
    }

    std::size_t Size() const { return FSize; }

private:
    static constexpr std::size_t kChunkSize = 128;
    static constexpr std::size_t kRecentChunks = 16;
    struct Chunk
    {
        std::array<std::unique_ptr<T>, kChunkSize> Objects;
        std::size_t LiveCount = 0;
    };
    struct Recent
    {
        std::size_t Index = ~std::size_t(0);
        Chunk* Value = nullptr;
    };

    bool SlotOf(std::uintptr_t id, std::size_t& slot) const
    {
        if (id <= FFirst || (id - FFirst) % FStep != 0)
            return false;
        slot = std::size_t((id - FFirst) / FStep);
        return true;
    }

    Chunk* FindChunk(std::size_t index) const
    {
        Recent& recent = FRecent[index % kRecentChunks];
        if (recent.Index == index)
            return recent.Value;
        auto it = FChunks.find(index);
        if (it == FChunks.end())
            return nullptr;
        recent = {index, it->second.get()};
        return recent.Value;
    }

    void Remember(std::size_t index, Chunk* chunk) const { FRecent[index % kRecentChunks] = {index, chunk}; }

    void FreeChunk(std::size_t index)
    {
        Recent& recent = FRecent[index % kRecentChunks];
        if (recent.Index == index)
            recent = {};
        FChunks.erase(index);
    }

    std::uintptr_t FFirst;
    std::uintptr_t FStep;
    std::unordered_map<std::size_t, std::unique_ptr<Chunk>> FChunks;
    mutable std::array<Recent, kRecentChunks> FRecent{};
    std::size_t FNewestChunk = 0;
    std::size_t FSize = 0;
};
