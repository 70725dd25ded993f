#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// The ids of one kind of handle: First + Step, First + 2 * Step, ..., handed out in rising order and
// never again, so a stale handle names nothing and First itself, and everything below it, is never
// a handle. Tables whose handles must never pass for each other's draw from one sequence.
template <std::uintptr_t First, std::uintptr_t Step>
class HandleIds
{
public:
    static_assert(Step > 0 && (Step & (Step - 1)) == 0, "a slot is found by a shift");
    static constexpr std::uintptr_t kFirst = First;
    static constexpr std::uintptr_t kStep = Step;

    std::uintptr_t Next() { return FLast += Step; }
    // The id handed out last (First while none was).
    std::uintptr_t Last() const { return FLast; }

private:
    std::uintptr_t FLast = First;
};

// Owns the objects that handles of one kind name, keyed by the handle's id. Every message, paint
// and drawing call finds its window, DC, pen or brush here, often many times over, and a repaint
// makes and frees them by the hundred, so a handle is found by indexing rather than by hashing:
// an id names a slot ((id - First) / Step) in a chunk of consecutive slots, and the few chunks
// in use sit in a small direct-mapped array in front of the list of all of them, so finding an
// object is mostly two indexings. A chunk is freed once the ids have moved past it and none of its
// objects is left, so the table keeps the chunks of live objects only, however many ids were
// handed out before.
template <typename T, typename Ids>
class HandleTable
{
public:
    explicit HandleTable(Ids& ids) : FIds(ids) {}
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // Takes the object in under a fresh id of the sequence and answers the id (0 for no object).
    std::uintptr_t Add(std::unique_ptr<T> object)
    {
        if (!object)
            return 0;
        const std::uintptr_t id = FIds.Next();
        const std::size_t slot = SlotFor(id);
        const std::size_t index = slot / kChunkSize;
        if (index != FNewestChunk) {
            // The ids have left the newest chunk for good: it goes if nothing of it is left.
            if (Chunk* newest = FindChunk(FNewestChunk); newest && newest->LiveCount == 0)
                FreeChunk(FNewestChunk);
            FNewestChunk = index;
        }
        Chunk* chunk = FindChunk(index);
        if (!chunk) {
            // Ids rise, so a new chunk comes after every chunk there is.
            FChunks.emplace_back(index, std::make_unique<Chunk>());
            chunk = FChunks.back().second.get();
            FRecent[index % kRecentChunks] = {index, chunk};
        }
        chunk->Objects[slot % kChunkSize] = std::move(object);
        ++chunk->LiveCount;
        ++FSize;
        return id;
    }

    T* Find(std::uintptr_t id) const
    {
        if (!IsOfForm(id))
            return nullptr;
        const std::size_t slot = SlotFor(id);
        const Chunk* chunk = FindChunk(slot / kChunkSize);
        return chunk ? chunk->Objects[slot % kChunkSize].get() : nullptr;
    }

    // Takes the object out and answers it for the caller to free, after the table is already
    // without it (its destructor may call back into the table); empty for an id naming none.
    std::unique_ptr<T> Take(std::uintptr_t id)
    {
        if (!IsOfForm(id))
            return nullptr;
        const std::size_t slot = SlotFor(id);
        const std::size_t index = slot / kChunkSize;
        Chunk* chunk = FindChunk(index);
        if (!chunk)
            return nullptr;
        std::unique_ptr<T> taken = std::move(chunk->Objects[slot % kChunkSize]);
        if (!taken)
            return nullptr;
        --chunk->LiveCount;
        --FSize;
        if (chunk->LiveCount == 0 && index != FNewestChunk)
            FreeChunk(index);
        return taken;
    }

    // Calls visit(id, object) for every live object in rising id order. The visit must not add or
    // take out objects: collect the ids first for that.
    template <typename Visit>
    void ForEach(Visit&& visit) const
    {
        for (const auto& [index, chunk] : FChunks)
            for (std::size_t n = 0; n < kChunkSize; ++n)
                if (T* object = chunk->Objects[n].get())
                    visit(IdFor(index * kChunkSize + n), *object);
    }

    std::size_t Size() const { return FSize; }
    // Chunks held: those with live objects and the one ids are being handed out from.
    std::size_t ChunkCount() const { return FChunks.size(); }

private:
    static constexpr std::size_t kChunkSize = 128;
    static constexpr std::size_t kRecentChunks = 16;
    static constexpr std::size_t kNoChunk = ~std::size_t(0);
    struct Chunk
    {
        std::array<std::unique_ptr<T>, kChunkSize> Objects;
        std::size_t LiveCount = 0;
    };
    struct Recent
    {
        std::size_t Index = kNoChunk;
        Chunk* Value = nullptr;
    };

    // An id of the sequence's form. Whether it was handed out is left to the slot: the ids past the
    // last one name empty slots or chunks there are none of, which costs no load of the sequence.
    static bool IsOfForm(std::uintptr_t id) { return id > Ids::kFirst && (id - Ids::kFirst) % Ids::kStep == 0; }
    // Slot 0 is First's, which is never handed out.
    static std::size_t SlotFor(std::uintptr_t id) { return std::size_t((id - Ids::kFirst) / Ids::kStep); }
    static std::uintptr_t IdFor(std::size_t slot) { return Ids::kFirst + std::uintptr_t(slot) * Ids::kStep; }

    Chunk* FindChunk(std::size_t index) const
    {
        Recent& recent = FRecent[index % kRecentChunks];
        if (recent.Index == index)
            return recent.Value;
        auto it = Locate(index);
        if (it == FChunks.end() || it->first != index)
            return nullptr;
        recent = {index, it->second.get()};
        return recent.Value;
    }

    auto Locate(std::size_t index) const
    {
        return std::lower_bound(FChunks.begin(), FChunks.end(), index,
                                [](const auto& entry, std::size_t wanted) { return entry.first < wanted; });
    }

    void FreeChunk(std::size_t index)
    {
        Recent& recent = FRecent[index % kRecentChunks];
        if (recent.Index == index)
            recent = {};
        auto it = Locate(index);
        if (it != FChunks.end() && it->first == index)
            FChunks.erase(it);
    }

    Ids& FIds;
    // Sorted by chunk index, which is the order the chunks were made in.
    std::vector<std::pair<std::size_t, std::unique_ptr<Chunk>>> FChunks;
    mutable std::array<Recent, kRecentChunks> FRecent{};
    std::size_t FNewestChunk = kNoChunk;
    std::size_t FSize = 0;
};
