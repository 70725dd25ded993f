#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

// Owns the objects that handles of one kind name, keyed by the handle's id. Every drawing call
// finds its DC and the pens, brushes and fonts it uses here, mostly the same few again and again,
// so a small direct-mapped array of recent finds sits in front of the hash map: a hit costs a
// shift and a compare where the map divides by its bucket count and follows a node. An entry is
// dropped when its object leaves the table, and ids are never reused, so an id found in the array
// always names a live object.
template <typename T>
class HandleTable
{
public:
    T* Find(std::uintptr_t id) const
    {
        Recent& recent = FRecent[SlotOf(id)];
        if (recent.Id == id)
            return recent.Object;
        auto it = FItems.find(id);
        if (it == FItems.end())
            return nullptr;
        recent = {id, it->second.get()};
        return recent.Object;
    }

    void Add(std::uintptr_t id, std::unique_ptr<T> object)
    {
        FItems.insert_or_assign(id, std::move(object));
        Forget(id);
    }

    // Frees the object; answers false when there was none.
    bool Erase(std::uintptr_t id)
    {
        Forget(id);
        return FItems.erase(id) > 0;
    }

    std::size_t Size() const { return FItems.size(); }

private:
    struct Recent
    {
        std::uintptr_t Id = 0;
        T* Object = nullptr;
    };
    // Ids step by 4, so the bits above the lowest two spread consecutive handles over the slots.
    static constexpr std::size_t kSlots = 64;
    static std::size_t SlotOf(std::uintptr_t id) { return (id >> 2) & (kSlots - 1); }

    void Forget(std::uintptr_t id)
    {
        Recent& recent = FRecent[SlotOf(id)];
        if (recent.Id == id)
            recent = {};
    }

    std::unordered_map<std::uintptr_t, std::unique_ptr<T>> FItems;
    mutable std::array<Recent, kSlots> FRecent{};
};
