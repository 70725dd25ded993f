#pragma once

#include "platform/classes/persistent.h"
#include "platform/rtl/types.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

// The directory's dynamic array of record indexes, record numbers and codes.
using TIndexArray = std::vector<Integer>;

// The directory's "not found" code; never a member of a TIntegerList.
inline constexpr Integer kNotFoundCode = -2;

// Compare(Context, Items, I, J): <0, 0 or >0 as the element at position I sorts before, with or
// after the element at position J. The callback reads the elements itself, so it can compare the
// records they index.
using TIndexCompare = Integer (*)(void* context, const TIndexArray& items, Cardinal i, Cardinal j);

// Sorts items[lo..hi] in place (Hoare partition, not stable). A missing compare raises Exception
// "В процедуру сортировки не передана функция сравнения элементов".
void QuickSortIndexArray(Cardinal lo, Cardinal hi, bool descending, TIndexArray& items, TIndexCompare compare,
                         void* context);

// The partition scheme behind QuickSortIndexArray, for any element type: compare(i, j) is <0, 0 or
// >0 for the elements at positions i and j. Equal elements end up in an order that depends only on
// the answers, so two element types whose comparisons agree are sorted into the same permutation.
template <class T, class Compare>
void HoareQuickSort(std::vector<T>& items, Cardinal lo, Cardinal hi, const Compare& compare)
{
    // The pivot is tracked by position: elements are compared in place, so a swap that moves the
    // pivot must move P with it.
    for (;;) {
        Cardinal i = lo;
        Cardinal j = hi;
        Cardinal p = Cardinal((std::uint64_t(lo) + hi) / 2);
        do {
            while (compare(i, p) < 0)
                ++i;
            while (compare(j, p) > 0)
                --j;
            if (i <= j) {
                std::swap(items[i], items[j]);
                if (p == i)
                    p = j;
                else if (p == j)
                    p = i;
                ++i;
                if (j != 0)
                    --j;
                else
                    break;
            }
        } while (i <= j);
        if (lo < j)
            HoareQuickSort(items, lo, j, compare);
        lo = i;
        if (i >= hi)
            break;
    }
}

// Sorts record indexes by a rank per record (equal ranks for records that compare equal) exactly
// as QuickSortIndexArray over order = 0..n-1 would with a compare that agrees with the ranks; the
// elements carry their rank, so comparing stays within the array. order gets the indexes.
void QuickSortByRank(const std::vector<std::uint32_t>& ranks, bool descending, TIndexArray& order);

// Orders an active subset by a sort order: the subset's members in the order's sequence. An empty
// order or subset is left alone. The order holds record indexes plus `bias` (1 for the 1-based
// orders of organisations).
void OrderSubsetBy(TIndexArray& subset, const TIndexArray& order, Integer bias, Cardinal recordCount);

// A set of codes built once and asked for membership per record in a search loop. Codes that lie
// close together (the usual case: organisation, rubric and lookup codes are dense) get a byte map,
// one load per question; a spread-out set falls back to binary search.
class CodeSet
{
public:
    void Assign(const TIndexArray& codes);
    bool Contains(Integer code) const
    {
        if (FUseMap) {
            const std::uint64_t offset = std::uint64_t(std::int64_t(code) - FMin);
            return offset < FMap.size() && FMap[std::size_t(offset)] != 0;
        }
        return std::binary_search(FSorted.begin(), FSorted.end(), code);
    }
    bool IsEmpty() const { return FEmpty; }

private:
    bool FEmpty = true;
    bool FUseMap = false;
    std::int64_t FMin = 0;
    std::vector<std::uint8_t> FMap;
    TIndexArray FSorted;
};

// A set of distinct codes, kept ascending when asked.
class TIntegerList : public TPersistent
{
    DECLARE_CLASS(TIntegerList, TPersistent)

public:
    TIntegerList() = default;

    bool HasItems() const { return !FItems.empty(); }
    Integer GetCount() const { return Integer(FItems.size()); }
    Integer GetItem(Integer index) const { return FItems[std::size_t(index)]; }
    Integer First() const { return FItems.front(); }
    const TIndexArray& Items() const { return FItems; }
    bool IsSorted() const { return FSorted; }

    void Add(Integer value);
    void AddArray(const TIndexArray& values);
    void Clear();
    void Sort();
    // Sorts first when needed, so the positions are those of the ascending order.
    Integer IndexOf(Integer value);
    bool Contains(Integer value) { return IndexOf(value) != -1; }
    bool Equals(TIntegerList& other);

    void Assign(TPersistent* source) override;

private:
    bool FSorted = true;
    TIndexArray FItems;
};
