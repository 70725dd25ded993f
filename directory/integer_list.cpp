/*
 * Sorts record indexes and keeps sets of integer codes. Both index sorts run through
 * HoareQuickSort with a comparison by position, and the resulting order can then be imposed on a
 * subset of records. CodeSet is filled in one pass and picks its lookup form then, while
 * TIntegerList grows item by item and tracks whether it is ascending, since that flag decides
 * between binary and linear search.
 */
#include "directory/integer_list.h"

#include "directory/directory_strings.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <utility>
#include <vector>

void QuickSortIndexArray(Cardinal lo, Cardinal hi, bool descending, TIndexArray& items, TIndexCompare compare,
                         void* context)
{
    if (!compare)
        throw Exception(SSortNoCompare);
    const Integer s = descending ? -1 : 1;
    HoareQuickSort(items, lo, hi, [&](Cardinal i, Cardinal j) { return s * compare(context, items, i, j); });
}

void QuickSortByRank(const std::vector<std::uint32_t>& ranks, bool descending, TIndexArray& order)
{
    struct RankedIndex
    {
        std::uint32_t Rank;
        Integer Index;
    };
    std::vector<RankedIndex> items(ranks.size());
    for (std::size_t k = 0; k < ranks.size(); ++k)
        items[k] = {ranks[k], Integer(k)};
    // Without this check, size() - 1 would wrap to a huge upper bound for an empty list.
    if (!items.empty()) {
        const auto compare = [&](Cardinal i, Cardinal j) -> int {
            const std::uint32_t a = items[i].Rank, b = items[j].Rank;
            const int c = a < b ? -1 : (a > b ? 1 : 0);
            return descending ? -c : c;
        };
        HoareQuickSort(items, 0, Cardinal(items.size() - 1), compare);
    }
    order.resize(items.size());
    for (std::size_t k = 0; k < items.size(); ++k)
        order[k] = items[k].Index;
}

// Marks the subset's members, then walks order and collects those marked. With bias 1, subset {0,
// 4} and order {3, 5, 1} give {4, 0}. Members that order lacks drop out.
void OrderSubsetBy(TIndexArray& subset, const TIndexArray& order, Integer bias, Cardinal recordCount)
{
    if (subset.empty() || order.empty())
        return;
    std::vector<bool> member(recordCount, false);
    for (Integer index : subset)
        if (index >= 0 && Cardinal(index) < recordCount)
            member[std::size_t(index)] = true;
    TIndexArray ordered;
    ordered.reserve(subset.size());
    for (Integer entry : order) {
        const Integer index = entry - bias;
        if (index >= 0 && Cardinal(index) < recordCount && member[std::size_t(index)]) {
            ordered.push_back(index);
            member[std::size_t(index)] = false; // each member once, even if the order repeats it
        }
    }
    subset = std::move(ordered);
}

void CodeSet::Assign(const TIndexArray& codes)
{
    FEmpty = codes.empty();
    FMap.clear();
    FSorted.clear();
    FUseMap = false;
    if (codes.empty())
        return;
    const auto [low, high] = std::minmax_element(codes.begin(), codes.end());
    // Widened to 64 bits because the span between two Integer codes can overflow Integer.
    const std::uint64_t range = std::uint64_t(std::int64_t(*high) - std::int64_t(*low)) + 1;
    // A map pays off while it stays within a few bytes per code and a bounded size.
    constexpr std::uint64_t kMaxMapBytes = std::uint64_t(64) << 20;
    // For 1000 codes the limit is 32000 + 65536 = 97536: a span of 50000 gets the map, one of
    // 100000 the sorted array.
    if (range <= kMaxMapBytes && range <= std::uint64_t(codes.size()) * 32 + 65536) {
        FUseMap = true;
        FMin = *low;
        FMap.assign(std::size_t(range), 0);
        for (Integer code : codes)
            FMap[std::size_t(std::int64_t(code) - FMin)] = 1;
        return;
    }
    FSorted = codes;
    std::sort(FSorted.begin(), FSorted.end());
}

IMPLEMENT_CLASS(TIntegerList)

void TIntegerList::Add(Integer value)
{
    if (value == kNotFoundCode)
        return;
    if (FSorted ? std::binary_search(FItems.begin(), FItems.end(), value)
                : std::find(FItems.begin(), FItems.end(), value) != FItems.end())
        return;
    FItems.push_back(value);
    // The new value is already last, so it is compared with the one before it. Adding 5 after 3, 7
    // clears the flag, and later adds scan linearly until a sort.
    FSorted = FItems.size() < 2 || (FSorted && FItems[FItems.size() - 2] < value);
}

void TIntegerList::AddArray(const TIndexArray& values)
{
    for (Integer v : values)
        Add(v);
}

void TIntegerList::Clear()
{
    FItems.clear();
    FSorted = true;
}

void TIntegerList::Sort()
{
    if (!FItems.empty())
        std::sort(FItems.begin(), FItems.end());
    FSorted = true;
}

Integer TIntegerList::IndexOf(Integer value)
{
    if (FItems.empty())
        return -1;
    if (!FSorted)
        Sort();
    const auto it = std::lower_bound(FItems.begin(), FItems.end(), value);
    return it != FItems.end() && *it == value ? Integer(it - FItems.begin()) : -1;
}

// Compares as sets: {2, 1} equals {1, 2}. With equal counts, either list may be reordered, so
// positions held by callers can change.
bool TIntegerList::Equals(TIntegerList& other)
{
    if (FItems.size() != other.FItems.size())
        return false;
    if (!FSorted)
        Sort();
    if (!other.FSorted)
        other.Sort();
    return FItems == other.FItems;
}

void TIntegerList::Assign(TPersistent* source)
{
    if (auto* list = dynamic_cast<TIntegerList*>(source)) {
        FItems = list->FItems;
        // The flag must travel with the items, or binary search could run on unsorted ones.
        FSorted = list->FSorted;
        return;
    }
    TPersistent::Assign(source);
}
