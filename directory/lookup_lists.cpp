/*
 * Loads the region, settlement, street, district, metro station and department lists and answers
 * three kinds of request: a row for display, a record by code, and a search of names. A display
 * row is mapped through the subset, or else the sort order, to a record index; look-ups by code
 * and searches ignore both. Loading drops the subset, sort order and cached row before reading,
 * since they refer to the old records. The per-list classes supply messages and filters to the
 * shared code in TLookupList.
 */
#include "directory/lookup_lists.h"

#include "directory/directory_messages.h"
#include "directory/directory_strings.h"
#include "directory/text_match.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
[[noreturn]] void RaiseNotFound(std::string_view message1, Integer code, std::string_view message2)
{
    AnsiString text(message1);
    text += std::to_string(code);
    text += message2;
    throw Exception(text);
}

// The context is the TStreetList that SetSortKind passes as this; i and j are positions in items,
// whose values are record indexes.
Integer CompareStreetCodes(void* context, const TIndexArray& items, Cardinal i, Cardinal j)
{
    const auto* list = static_cast<const TStreetList*>(context);
    const Integer a = list->CodeAt(Cardinal(items[i]));
    const Integer b = list->CodeAt(Cardinal(items[j]));
    return a < b ? -1 : (a > b ? 1 : 0);
}
}

Integer TLookupList::GetCount() const
{
    // The flag decides, not the size of FSubset: an active subset with no entries means zero rows,
    // not the whole list.
    return FSubsetActive ? Integer(FSubset.size()) : Integer(FCount);
}

// An active but empty subset falls through to the orders below, but GetCount is then 0 and CopyRow
// refuses the row first.
Integer TLookupList::RecordIndexOfRow(Integer row) const
{
    if (!FSubset.empty())
        return FSubset[std::size_t(row)];
    if (!FSortOrder.empty())
        return FSortOrder[std::size_t(row)];
    return row;
}

void TLookupList::CopyRow(Integer row, void* record, std::string_view rangeMessage)
{
    // A negative row turns into a very large Cardinal, so this one test refuses rows below zero as
    // well as those past the end.
    if (Cardinal(row) >= Cardinal(GetCount()))
        throw Exception(rangeMessage);
    const Integer index = RecordIndexOfRow(row);
    // The subset and orders are checked against the count when they are set, but a subset of
    // codes the caller built by hand could still point outside.
    if (Cardinal(index) >= FCount)
        throw Exception(rangeMessage);
    std::memcpy(record, GetItemPtr(Cardinal(index)), std::size_t(FItemSize));
    FCachedRow = row;
}

// The indexes are stored unchecked, in the order given; CopyRow refuses a bad one when its row is
// asked for. The result tells whether the filter leaves any row to show.
bool TLookupList::SetSubset(const TIndexArray& indexes)
{
    FSubset = indexes;
    FSubsetActive = true;
    ResetCache();
    return !FSubset.empty();
}

void TLookupList::ClearSubset()
{
    FSubset.clear();
    FSubsetActive = false;
    ResetCache();
}

Integer TLookupList::IndexOfCode(Integer code) const
{
    // RecordsChanging empties the index, so a size other than FCount means it must be rebuilt.
    // With no records both are 0 and the search below ends in -2.
    if (FCodeIndex.size() != FCount) {
        FCodeIndex.clear();
        FCodeIndex.reserve(FCount);
        for (Cardinal i = 0; i < FCount; ++i)
            FCodeIndex.emplace_back(CodeAt(i), i);
        // Pairs order by code, then record: the first of equal codes is the first record.
        std::sort(FCodeIndex.begin(), FCodeIndex.end());
    }
    // Record 0 is the lowest possible partner, so the search lands on the first record with the
    // code. Codes 7, 5, 7 give the pairs (5,1), (7,0), (7,2): code 7 answers 0, while code 6 also
    // lands on (7,0), finds another code there and answers -2.
    const auto found = std::lower_bound(FCodeIndex.begin(), FCodeIndex.end(), std::pair<Integer, Cardinal>(code, 0));
    return found != FCodeIndex.end() && found->first == code ? Integer(found->second) : -2;
}

bool TLookupList::TryFindByCode(Integer code, void* record) const
{
    const Integer index = IndexOfCode(code);
    if (index < 0)
        return false;
    std::memcpy(record, GetItemPtr(Cardinal(index)), std::size_t(FItemSize));
    return true;
}

void TLookupList::FindOrRaise(Integer code, void* record, std::string_view message1, std::string_view message2) const
{
    if (!TryFindByCode(code, record))
        RaiseNotFound(message1, code, message2);
}

// Despite the name, both loaders call this before reading, so a load that fails half-way cannot
// leave a subset or order made for the old records.
void TLookupList::AfterLoad()
{
    FCachedRow = -2;
    FSubset.clear();
    FSubsetActive = false;
    FSortOrder.clear();
}

void TLookupList::LoadShowing(TStream* stream, std::string_view message)
{
    AfterLoad();
    try {
        LoadRecordList(stream);
    } catch (const Exception&) {
        ShowDirectoryError(message);
    }
}

void TLookupList::LoadPrefixing(TStream* stream, std::string_view prefix)
{
    AfterLoad();
    try {
        LoadRecordList(stream);
    } catch (Exception& e) {
        // The exception is caught by non-const reference, so the bare throw sends on the same
        // object, its type kept and its message changed.
        e.SetMessage(AnsiString(prefix) + e.Message());
        throw;
    }
}

template <typename Qualifies>
void TLookupList::SearchNames(std::string_view text, bool returnCodes, Byte mode, bool emptyFindsAll,
                              Qualifies qualifies, TIndexArray& found) const
{
    found.clear();
    if (FCount == 0)
        return;
    const TextTest test(mode, text);
    const bool all = emptyFindsAll && text.empty();
    for (Cardinal i = 0; i < FCount; ++i) {
        const Byte* record = GetItemPtr(i);
        if (!qualifies(record))
            continue;
        if (!all && !test.Matches(GetRecordText(record, FNameOffset, FNameWidth)))
            continue;
        // SetSubset needs record indexes, so results asked for as codes cannot be handed to it.
        found.push_back(returnCodes ? GetRecordI32(record, 0) : Integer(i));
    }
}

// Regions

void TRegionList::LoadFromStream(TStream* stream)
{
    LoadShowing(stream, SRegionReadError);
}

void TRegionList::GetRegion(Integer row, TRegionRecord& record)
{
    CopyRow(row, record.Bytes.data(), SRegionRange);
}

void TRegionList::FindByCode(Integer code, TRegionRecord& record) const
{
    FindOrRaise(code, record.Bytes.data(), SRegionNotFound1, SRegionNotFound2);
}

// Settlements

void TSettlementList::LoadFromStream(TStream* stream)
{
    LoadShowing(stream, SSettlementReadError);
}

void TSettlementList::GetSettlement(Integer row, TSettlementRecord& record)
{
    CopyRow(row, record.Bytes.data(), SSettlementRange);
}

void TSettlementList::FindByCode(Integer code, TSettlementRecord& record) const
{
    if (!TryFindByCode(code, record.Bytes.data())) {
        record.Clear();
        record.SetI32(0, -1);
        record.SetI32(4, -1);
    }
}

void TSettlementList::Search(std::string_view text, bool returnCodes, Byte mode, TIntegerList* regionFilter,
                             TIndexArray& found) const
{
    // A missing or empty filter means no restriction; taken literally, an empty one would reject
    // every settlement.
    TIntegerList* filter = regionFilter && regionFilter->HasItems() ? regionFilter : nullptr;
    if (filter)
        filter->Sort();
    SearchNames(
        text, returnCodes, mode, true,
        [filter](const Byte* record) { return !filter || filter->Contains(GetRecordI32(record, 4)); }, found);
}

// Streets

void TStreetList::LoadFromStream(TStream* stream)
{
    LoadPrefixing(stream, SStreetReadPrefix);
    // Kind 3 matches the sort order AfterLoad has emptied. Were kind 1 left here, a later
    // SetSortKind(1) would return at once and the new streets would stay unsorted.
    FSortKind = 3;
}

void TStreetList::GetStreet(Integer row, TStreetRecord& record)
{
    CopyRow(row, record.Bytes.data(), SStreetRange);
}

void TStreetList::FindByCode(Integer code, TStreetRecord& record) const
{
    FindOrRaise(code, record.Bytes.data(), SStreetNotFound1, SStreetNotFound2);
}

void TStreetList::Search(std::string_view text, bool returnCodes, Byte mode, TIntegerList* regionFilter,
                         TIntegerList* settlementFilter, TIndexArray& found) const
{
    TIntegerList* bySettlement = settlementFilter && settlementFilter->HasItems() ? settlementFilter : nullptr;
    TIntegerList* byRegion = !bySettlement && regionFilter && regionFilter->HasItems() ? regionFilter : nullptr;
    if (bySettlement)
        bySettlement->Sort();
    if (byRegion)
        byRegion->Sort();
    SearchNames(
        text, returnCodes, mode, true,
        [bySettlement, byRegion](const Byte* record) {
            if (bySettlement)
                return bySettlement->Contains(GetRecordI32(record, 8));
            if (byRegion)
                return byRegion->Contains(GetRecordI32(record, 4));
            return true;
        },
        found);
}

void TStreetList::SetSortKind(Byte kind)
{
    if (kind == FSortKind || kind < 1 || kind > 4)
        return;
    FSortKind = kind;
    TIndexArray order(FCount);
    for (Cardinal i = 0; i < FCount; ++i)
        order[i] = Integer(kind == 4 ? FCount - 1 - i : i);
    // FCount is unsigned, so for an empty list FCount - 1 would wrap round to a huge upper bound.
    // The third argument asks for descending order.
    if ((kind == 1 || kind == 2) && FCount > 0)
        QuickSortIndexArray(0, FCount - 1, kind == 2, order, &CompareStreetCodes, this);
    FSortOrder = std::move(order);
    // RecordIndexOfRow takes rows from the subset while it has entries, so a new FSortOrder alone
    // would not change a filtered view.
    if (FSubsetActive)
        OrderSubsetBy(FSubset, FSortOrder, 0, FCount);
    ResetCache();
}

// Districts and metro stations

void TDistrictList::LoadFromStream(TStream* stream)
{
    LoadShowing(stream, SDistrictReadError);
}

void TDistrictList::GetDistrict(Integer row, TDistrictRecord& record)
{
    CopyRow(row, record.Bytes.data(), SDistrictRange);
}

void TDistrictList::FindByCode(Integer code, TDistrictRecord& record) const
{
    FindOrRaise(code, record.Bytes.data(), SDistrictNotFound1, SDistrictNotFound2);
}

void TDistrictList::Search(std::string_view text, bool returnCodes, Byte mode, TIndexArray& found) const
{
    SearchNames(text, returnCodes, mode, false, [](const Byte*) { return true; }, found);
}

void TMetroStList::LoadFromStream(TStream* stream)
{
    LoadShowing(stream, SMetroReadError);
}

void TMetroStList::GetStation(Integer row, TMetroStRecord& record)
{
    CopyRow(row, record.Bytes.data(), SMetroRange);
}

void TMetroStList::FindByCode(Integer code, TMetroStRecord& record) const
{
    FindOrRaise(code, record.Bytes.data(), SMetroNotFound1, SMetroNotFound2);
}

void TMetroStList::Search(std::string_view text, bool returnCodes, Byte mode, TIndexArray& found) const
{
    SearchNames(text, returnCodes, mode, false, [](const Byte*) { return true; }, found);
}

// Departments

void TDepartmentList::LoadFromStream(TStream* stream)
{
    // Unlike the region, settlement, district and metro lists, a failed read here reaches the
    // caller as an exception.
    LoadPrefixing(stream, SDepartmentReadPrefix);
}

void TDepartmentList::FindByCode(Integer code, TDepartmentRecord& record) const
{
    FindOrRaise(code, record.Bytes.data(), SDepartmentNotFound1, SDepartmentNotFound2);
}
