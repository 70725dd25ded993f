#pragma once

#include <memory>

// A per-thread buffer that the hot drawing paths reuse from call to call, so that drawing many
// small shapes does not allocate for each one. The buffer keeps its capacity between calls. A call
// that arrives while the buffer is lent out (a draw nested in another) gets a fresh one of its own,
// so the lender's contents are never disturbed. Tag tells apart users of the same type.
template <typename T, typename Tag>
class ScratchLease
{
public:
    ScratchLease() : FSlot(Slot())
    {
        if (FSlot.InUse) {
            FOwn = std::make_unique<T>();
            FValue = FOwn.get();
        } else {
            FSlot.InUse = true;
            FValue = &FSlot.Value;
        }
    }
    ~ScratchLease()
    {
        if (!FOwn)
            FSlot.InUse = false;
    }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;

    T& operator*() const { return *FValue; }
    T* operator->() const { return FValue; }

private:
    struct Holder
    {
        T Value{};
        bool InUse = false;
    };
    static Holder& Slot()
    {
        thread_local Holder holder;
        return holder;
    }

    Holder& FSlot;
    std::unique_ptr<T> FOwn;
    T* FValue = nullptr;
};

// Sizes a list of point lists to count entries, emptying each but keeping the capacity of those
// already there, so refilling it does not allocate once it has grown.
template <typename List>
void ResetPointLists(List& lists, std::size_t count)
{
    if (lists.size() < count)
        lists.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        lists[i].clear();
}
