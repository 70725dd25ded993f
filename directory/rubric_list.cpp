/*
 * Keeps a list of fixed-size records that can be viewed through a sort order or a subset, with a
 * check mark on each visible row. Callers address rows, and RecordIndexOfRow turns a row into a
 * record index: through the subset if one is active, else through the sort order, else unchanged.
 * Check marks are stored by row, so a change of order or subset first gathers the checked ids and
 * then marks the rows where those ids land. Loading comes first, since it resets the view and
 * leaves the records sorted by name and checked.
 */
#include "directory/rubric_list.h"

#include "directory/directory_messages.h"
#include "directory/directory_strings.h"
#include "directory/text_match.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <string>

namespace
{
// i and j are positions in items, not record indexes. Equal codes are decided by the value at
// offset 40, so with code 120 in both, a record holding 0 there comes before one holding 5.
// Comparing instead of subtracting keeps large values from overflowing.
Integer CompareRubrics(void* context, const TIndexArray& items, Cardinal i, Cardinal j, bool byCode)
{
    const auto* list = static_cast<const TRubricList*>(context);
    const Byte* a = list->RecordPtr(Cardinal(items[i]));
    const Byte* b = list->RecordPtr(Cardinal(items[j]));
    if (byCode) {
        const Integer ca = GetRecordI32(a, 8), cb = GetRecordI32(b, 8);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        const Integer ka = GetRecordI32(a, 40), kb = GetRecordI32(b, 40);
        return ka < kb ? -1 : (ka > kb ? 1 : 0);
    }
    return AnsiCompareStr(GetRecordText(a, 44, 151), GetRecordText(b, 44, 151));
}

Integer CompareByCode(void* context, const TIndexArray& items, Cardinal i, Cardinal j)
{
    return CompareRubrics(context, items, i, j, true);
}

Integer CompareByName(void* context, const TIndexArray& items, Cardinal i, Cardinal j)
{
    return CompareRubrics(context, items, i, j, false);
}
}

void TRubricList::LoadFromStream(TStream* stream)
{
    // No valid row equals -2, so the next GetRubric reads the new data instead of the old cached
    // record.
    FCachedRow = -2;
    FSubset.clear();
    FSubsetActive = false;
    // Kind 0 makes the later SetSortKind(3) do its work; if 3 were still set from an earlier load,
    // it would return early and leave the order empty.
    FSortKind = 0;
    FSortOrder.clear();
    try {
        LoadRecordList(stream);
    } catch (const Exception&) {
        // The error is only shown: the steps below still run, on whatever FCount the load left.
        ShowDirectoryError(SStreamReadError);
    }
    FChecks.assign(FCount, 1);
    ChecksChanged();
    SetSortKind(3);
    CheckAll();
}

Integer TRubricList::RecordIndexOfRow(Integer row) const
{
    if (FSubsetActive)
        return FSubset[std::size_t(row)];
    if (!FSortOrder.empty())
        return FSortOrder[std::size_t(row)];
    return row;
}

// The cache is tested before the range, so whatever changes the row mapping must reset it.
void TRubricList::GetRubric(Integer row, TRubricRecord& record)
{
    if (row == FCachedRow) {
        record = FCachedRecord;
        return;
    }
    // The cast turns a negative row into a huge number, so one comparison rejects both ends.
    if (Cardinal(row) >= Cardinal(GetCount()))
        throw Exception(SRubricRange);
    const Integer index = RecordIndexOfRow(row);
    if (Cardinal(index) >= FCount)
        throw Exception(SRubricRange);
    std::memcpy(FCachedRecord.Bytes.data(), GetItemPtr(Cardinal(index)), TRubricRecord::kSize);
    FCachedRow = row;
    record = FCachedRecord;
}

// Scans in record order and takes the first record with 0 at offset 40 that has the code in one of
// its slots. When nothing matches, record is left untouched.
bool TRubricList::TryFindByCode(Integer code, TRubricRecord& record) const
{
    for (Cardinal i = 0; i < FCount; ++i) {
        const Byte* r = GetItemPtr(i);
        if (GetRecordI32(r, 40) != 0)
            continue;
        for (std::size_t k = 0; k < TRubricRecord::kCodes; ++k)
            if (GetRecordI32(r, 8 + 4 * k) == code) {
                std::memcpy(record.Bytes.data(), r, TRubricRecord::kSize);
                return true;
            }
    }
    return false;
}

void TRubricList::FindByCode(Integer code, TRubricRecord& record) const
{
    if (!TryFindByCode(code, record))
        throw Exception(AnsiString(SRubricNotFound1) + std::to_string(code) + AnsiString(SRubricNotFound2));
}

// Returns record indexes in record order, not rows, which is the form SetSubset takes. A mode
// above kMatchMask finds nothing.
void TRubricList::Search(std::string_view text, bool includeKeywords, TIndexArray& found, Byte mode) const
{
    found.clear();
    if (mode > kMatchMask)
        return;
    const TextTest test(mode, text);
    for (Cardinal i = 0; i < FCount; ++i) {
        const Byte* r = GetItemPtr(i);
        if (mode == kMatchMask) {
            if ((GetRecordI32(r, 40) == 0 || includeKeywords) && test.Matches(GetRecordText(r, 44, 151)))
                found.push_back(Integer(i));
        } else if (text.empty() || test.Matches(GetRecordText(r, 44, 151))) {
            found.push_back(Integer(i));
        }
    }
}

void TRubricList::CollectCheckedIds(TIndexArray& ids) const
{
    ids.clear();
    const Integer rows = GetCount();
    for (Integer row = 0; row < rows && std::size_t(row) < FChecks.size(); ++row) {
        const Integer index = RecordIndexOfRow(row);
        if (FChecks[std::size_t(row)] == 1 && Cardinal(index) < FCount)
            ids.push_back(GetRecordI32(GetItemPtr(Cardinal(index)), 0));
    }
    // RestoreChecks looks ids up by binary search, which needs them sorted.
    std::sort(ids.begin(), ids.end());
}

void TRubricList::BuildOrder(TIndexArray& order) const
{
    order.resize(FCount);
    for (Cardinal i = 0; i < FCount; ++i)
        order[i] = Integer(i);
    // FCount is unsigned, so FCount - 1 below would wrap round for an empty list.
    if (FCount == 0)
        return;
    // Kinds 1 and 2 compare codes and the others compare names; 2 and 4 also set the sort's third
    // argument.
    const bool byCode = FSortKind == 1 || FSortKind == 2;
    QuickSortIndexArray(0, FCount - 1, FSortKind == 2 || FSortKind == 4, order,
                        byCode ? &CompareByCode : &CompareByName, const_cast<TRubricList*>(this));
}

// Expects sorted ids and the new row mapping already in place. Marks go by id, so records sharing
// an id are checked together.
void TRubricList::RestoreChecks(const TIndexArray& ids)
{
    const Integer rows = GetCount();
    FChecks.resize(std::size_t(rows));
    for (Integer row = 0; row < rows; ++row) {
        const Integer index = RecordIndexOfRow(row);
        const bool checked = Cardinal(index) < FCount &&
                             std::binary_search(ids.begin(), ids.end(), GetRecordI32(GetItemPtr(Cardinal(index)), 0));
        FChecks[std::size_t(row)] = checked ? 1 : 0;
    }
    ChecksChanged();
}

void TRubricList::ApplyOrder(TIndexArray order)
{
    TIndexArray ids;
    // Must run before FSortOrder changes, while rows still match their marks. With ids 10, 20, 30
    // in order and only row 0 checked, this gathers 10; after the order becomes 2, 1, 0 the mark
    // belongs on row 2.
    CollectCheckedIds(ids);
    FSortOrder = std::move(order);
    // An active subset hides FSortOrder from RecordIndexOfRow, so it has to be put in the new
    // order itself.
    if (FSubsetActive)
        OrderSubsetBy(FSubset, FSortOrder, 0, FCount);
    if (!FSortOrder.empty())
        RestoreChecks(ids);
    ResetCache();
}

void TRubricList::SetSortKind(Byte kind)
{
    if (kind == FSortKind)
        return;
    FSortKind = kind;
    TIndexArray order;
    BuildOrder(order);
    ApplyOrder(std::move(order));
}

// Marks carry over only for records inside the new subset; those of the others are dropped. An
// empty result still leaves the subset active and returns false.
bool TRubricList::SetSubset(const TIndexArray& indexes)
{
    TIndexArray ids;
    CollectCheckedIds(ids);
    FSubsetActive = true;
    FSubset.clear();
    FSubset.reserve(indexes.size());
    // Rows must be records of this list; anything else is dropped rather than drawn.
    for (Integer index : indexes)
        if (index >= 0 && Cardinal(index) < FCount)
            FSubset.push_back(index);
    FChecks.assign(FSubset.size(), 0);
    if (!FSubset.empty()) {
        TIndexArray order;
        BuildOrder(order);
        FSortOrder = std::move(order);
        OrderSubsetBy(FSubset, FSortOrder, 0, FCount);
        RestoreChecks(ids);
    }
    ChecksChanged();
    ResetCache();
    return !FSubset.empty();
}

void TRubricList::CheckAll()
{
    std::fill(FChecks.begin(), FChecks.end(), 1);
    ChecksChanged();
}

void TRubricList::UncheckAll()
{
    std::fill(FChecks.begin(), FChecks.end(), 0);
    ChecksChanged();
}

void TRubricList::InvertChecks()
{
    for (Integer& check : FChecks)
        check = check == 1 ? 0 : 1;
    ChecksChanged();
}

void TRubricList::SetChecked(Integer row, bool checked)
{
    if (Cardinal(row) >= FChecks.size())
        throw Exception(SRubricRange);
    FChecks[std::size_t(row)] = checked ? 1 : 0;
    ChecksChanged();
}

bool TRubricList::IsChecked(Integer row) const
{
    return Cardinal(row) < FChecks.size() && FChecks[std::size_t(row)] == 1;
}

// Counts again only when marked stale, so code that writes FChecks must call ChecksChanged
// afterwards.
Integer TRubricList::GetCheckedCount()
{
    if (FCountStale) {
        FCheckedCount = Integer(std::count(FChecks.begin(), FChecks.end(), 1));
        FCountStale = false;
    }
    return FCheckedCount;
}

// Codes come out in row order, so a new order or subset makes the cached list stale just as a
// changed mark does.
void TRubricList::GetCheckedCodes(TIndexArray& codes)
{
    if (FCodesStale) {
        FCheckedCodes.clear();
        for (std::size_t row = 0; row < FChecks.size(); ++row) {
            if (FChecks[row] != 1)
                continue;
            const Integer index = RecordIndexOfRow(Integer(row));
            if (Cardinal(index) >= FCount)
                continue;
            const Byte* r = GetItemPtr(Cardinal(index));
            if (GetRecordI32(r, 40) != 0) {
                for (std::size_t k = 0; k < TRubricRecord::kCodes; ++k) {
                    const Integer code = GetRecordI32(r, 8 + 4 * k);
                    // Zero slots and codes already gathered are skipped: with 5 gathered, slots 5,
                    // 0, 7 add only 7.
                    if (code != 0 && std::find(FCheckedCodes.begin(), FCheckedCodes.end(), code) == FCheckedCodes.end())
                        FCheckedCodes.push_back(code);
                }
            } else {
                FCheckedCodes.push_back(GetRecordI32(r, 8));
            }
        }
        FCodesStale = false;
    }
    codes = FCheckedCodes;
}
