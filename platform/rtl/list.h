#pragma once

#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

#include <string_view>
#include <vector>

// What happened to a pointer of a TList, told to Notify after the fact (before, for lnDeleted and
// lnExtracted: the pointer is out of the list but not yet freed).
enum TListNotification
{
    lnAdded,
    lnExtracted,
    lnDeleted
};

// Where a search for a pointer starts: a list that loses its members last first finds them at once
// from its end.
enum class TListDirection
{
    FromBeginning,
    FromEnd
};

// Returns <0, 0 or >0 as item1 sorts before, with or after item2.
using TListSortCompare = int (*)(void* item1, void* item2);

// The largest number of items a list may hold; a larger count or capacity is a caller's fault and
// raises EListError instead of asking for unbounded memory.
inline constexpr Integer kMaxListSize = 0x7FFFFFFF / 16;

// An ordered list of untyped pointers. Out-of-range indices raise EListError
// "List index out of bounds (%d)".
class TList : public TObject
{
public:
    TList() = default;
    ~TList() override;

    Integer Add(void* item);
    virtual void Clear();
    void Delete(Integer index);
    void Exchange(Integer index1, Integer index2);
    TList* Expand();
    void* Extract(void* item) { return ExtractItem(item, TListDirection::FromBeginning); }
    // Removes the first occurrence met from that side without freeing it (lnExtracted); nullptr if absent.
    void* ExtractItem(void* item, TListDirection direction);
    void* First() const;
    void* Last() const;
    Integer IndexOf(const void* item) const;
    void Insert(Integer index, void* item);
    void Move(Integer curIndex, Integer newIndex);
    Integer Remove(void* item); // deletes the first occurrence; returns its index or -1
    void Pack();                // drops nil pointers
    void Sort(TListSortCompare compare);
    void Assign(const TList& source); // replaces the items with the source's

    Integer Count() const { return Integer(FList.size()); }
    void SetCount(Integer newCount); // growth adds nil pointers, shrinking deletes from the end
    Integer Capacity() const { return FCapacity; }
    void SetCapacity(Integer newCapacity);

    void* Items(Integer index) const;
    void SetItem(Integer index, void* item);
    void* operator[](Integer index) const { return Items(index); }
    void* const* List() const { return FList.data(); } // the items in order, for fast scans

    // Raises EListError with the message, its %d replaced by data. Callers supply their own texts.
    [[noreturn]] static void Error(std::string_view message, Integer data);

    using const_iterator = std::vector<void*>::const_iterator;
    const_iterator begin() const { return FList.begin(); }
    const_iterator end() const { return FList.end(); }

protected:
    // Called after an item is added, and after one leaves the list by Delete, Remove, Clear or
    // Extract. Descendants that own their items free them here.
    virtual void Notify(void* ptr, TListNotification action);
    virtual void Grow();

private:
    void CheckIndex(Integer index) const;

    std::vector<void*> FList;
    Integer FCapacity = 0; // the list's reported capacity; FList reserves at least this much
};

// A list that owns the objects it holds (unless OwnsObjects is false): Delete, Remove, Clear,
// SetCount and destruction free them; Extract hands the object back without freeing it.
class TObjectList : public TList
{
public:
    TObjectList() = default;
    explicit TObjectList(bool ownsObjects) : FOwnsObjects(ownsObjects) {}
    ~TObjectList() override;

    Integer Add(TObject* object) { return TList::Add(object); }
    void Insert(Integer index, TObject* object) { TList::Insert(index, object); }
    Integer IndexOf(const TObject* object) const { return TList::IndexOf(object); }
    Integer Remove(TObject* object) { return TList::Remove(object); }
    TObject* Extract(TObject* object) { return static_cast<TObject*>(TList::Extract(object)); }
    TObject* First() const { return static_cast<TObject*>(TList::First()); }
    TObject* Last() const { return static_cast<TObject*>(TList::Last()); }

    TObject* Items(Integer index) const { return static_cast<TObject*>(TList::Items(index)); }
    void SetItem(Integer index, TObject* object); // frees the replaced object when owning
    TObject* operator[](Integer index) const { return Items(index); }

    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool value) { FOwnsObjects = value; }

    // Iterates the objects as TObject*.
    class const_iterator
    {
    public:
        explicit const_iterator(TList::const_iterator it) : FIt(it) {}
        TObject* operator*() const { return static_cast<TObject*>(*FIt); }
        const_iterator& operator++()
        {
            ++FIt;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return FIt == other.FIt; }

    private:
        TList::const_iterator FIt;
    };
    const_iterator begin() const { return const_iterator(TList::begin()); }
    const_iterator end() const { return const_iterator(TList::end()); }

protected:
    void Notify(void* ptr, TListNotification action) override;

private:
    bool FOwnsObjects = true;
};
