#include "directory/org_list.h"

#include "directory/constraints.h"
#include "directory/directory_messages.h"
#include "directory/directory_strings.h"
#include "directory/lookup_lists.h"
#include "directory/org_list_sort_keys.h"
#include "directory/region_data.h"
#include "directory/text_match.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace
{
// The fields of the two orders: by group and name, and by group and address (street, house,
// fraction, then the part, office and comment texts).
constexpr std::size_t kNameNumbers[] = {org_field::SortGroup};
constexpr std::pair<std::size_t, std::size_t> kNameTexts[] = {{org_field::Name, org_field::NameWidth}};
constexpr std::size_t kAddressNumbers[] = {org_field::SortGroup, org_field::StreetCode, org_field::House,
                                           org_field::Fraction};
constexpr std::pair<std::size_t, std::size_t> kAddressTexts[] = {
    {org_field::PartText, org_field::PartTextWidth},
    {org_field::OfficeText, org_field::OfficeTextWidth},
    {org_field::AddressComment, org_field::AddressCommentWidth}};

// An order is usable when it lists every record exactly once.
bool IsCompleteOrder(const TIndexArray& order, Cardinal count)
{
    if (order.size() != count)
        return false;
    std::vector<bool> seen(count, false);
    for (Integer entry : order) {
        if (entry < 1 || Cardinal(entry) > count || seen[std::size_t(entry - 1)])
            return false;
        seen[std::size_t(entry - 1)] = true;
    }
    return true;
}
}

void TOrgList::LoadFromStream(TStream* stream)
{
    FCachedRow = -2;
    FSubset.clear();
    FSubsetActive = false;
    FSortKind = 0;
    for (auto& order : FStoredOrders)
        order.clear();
    try {
        LoadRecordList(stream);
        ReadOrders(stream);
    } catch (const Exception&) {
        Clear();
        for (auto& order : FStoredOrders)
            order.clear();
        ShowDirectoryError(SStreamReadError);
    }
    FNameIndex.Build(*this);
}

void TOrgList::ReadOrders(TStream* stream)
{
    bool missing[4] = {false, false, false, false};
    bool ended = false;
    for (std::size_t k = 0; k < 4; ++k) {
        TIndexArray& order = FStoredOrders[k];
        if (ended) {
            missing[k] = true;
            continue;
        }
        try {
            const Integer n = stream->ReadI32LE();
            if (n <= 0)
                continue;
            // An order cannot be longer than the rest of the file holds, nor than the records.
            if (Int64(n) * 4 > stream->Size() - stream->Position() || Cardinal(n) != FCount) {
                missing[k] = true;
                stream->Seek(std::min<Int64>(Int64(n) * 4, stream->Size() - stream->Position()), soCurrent);
                continue;
            }
            order.resize(std::size_t(n));
            stream->ReadBuffer(order.data(), n * 4);
            for (Integer& entry : order)
                entry = GetRecordI32(reinterpret_cast<const Byte*>(&entry), 0);
            if (!IsCompleteOrder(order, FCount)) {
                order.clear();
                missing[k] = true;
            }
        } catch (const EReadError&) {
            order.clear();
            missing[k] = true;
            ended = true;
        }
    }
    for (std::size_t k = 0; k < 4; k += 2) {
        if (missing[k])
            BuildSortOrder(Byte(k + 1), FStoredOrders[k]);
        if (missing[k + 1]) {
            FStoredOrders[k + 1] = FStoredOrders[k];
            std::reverse(FStoredOrders[k + 1].begin(), FStoredOrders[k + 1].end());
        }
    }
}

void TOrgList::SaveToStream(TStream* stream)
{
    SaveRecordList(stream);
    for (Byte kind = 1; kind <= 4; ++kind) {
        TIndexArray built;
        const TIndexArray* order = &FStoredOrders[kind - 1];
        if (order->size() != FCount) {
            BuildSortOrder(kind, built);
            order = &built;
        }
        stream->WriteI32LE(Integer(order->size()));
        for (Integer entry : *order)
            stream->WriteI32LE(entry);
    }
}

// Records are ranked field by field: each number field by its value's place among the field's
// distinct values, each text field by its text's place among the distinct texts in collating order
// (so each distinct text is collated once, however many records share it), the fields' places then
// combined into one number per record. The quicksort compares those numbers, held in its own array;
// it is the same quicksort as ever, so records that tie keep the order it has always given them.
std::vector<std::uint32_t> TOrgList::RankRecords(Byte kind) const
{
    const bool byName = kind <= 2;
    using Numbers = std::span<const std::size_t>;
    using Texts = std::span<const std::pair<std::size_t, std::size_t>>;
    const Numbers numbers = byName ? Numbers(kNameNumbers) : Numbers(kAddressNumbers);
    const Texts textFields = byName ? Texts(kNameTexts) : Texts(kAddressTexts);

    RecordRanker ranker(FCount);
    std::vector<std::uint64_t> values(FCount);
    for (std::size_t field : numbers) {
        // Signed values biased so that they order as unsigned numbers.
        for (Cardinal i = 0; i < FCount; ++i)
            values[i] = std::uint32_t(GetRecordI32(RecordPtr(i), field)) ^ 0x80000000u;
        std::uint32_t distinct = 0;
        const std::vector<std::uint32_t> ranks = DenseRanks(values, distinct);
        ranker.AddField(ranks, distinct);
    }

    SortTextTable texts(1024);
    std::vector<std::vector<std::uint32_t>> textIds(textFields.size(), std::vector<std::uint32_t>(FCount));
    for (Cardinal i = 0; i < FCount; ++i)
        for (std::size_t k = 0; k < textFields.size(); ++k)
            textIds[k][i] = texts.Intern(GetRecordText(RecordPtr(i), textFields[k].first, textFields[k].second));
    const std::vector<std::uint32_t> textRanks = texts.CollationRanks();
    for (std::vector<std::uint32_t>& ids : textIds) {
        for (std::uint32_t& id : ids)
            id = textRanks[id];
        ranker.AddField(ids, texts.Count());
    }
    return ranker.Ranks();
}

void TOrgList::BuildSortOrder(Byte kind, TIndexArray& order) const
{
    QuickSortByRank(RankRecords(kind), kind == 2 || kind == 4, order);
    for (Integer& entry : order)
        ++entry;
}

void TOrgList::BuildSortOrderPair(Byte ascendingKind, TIndexArray& ascending, TIndexArray& descending) const
{
    const std::vector<std::uint32_t> ranks = RankRecords(ascendingKind);
    QuickSortByRank(ranks, false, ascending);
    QuickSortByRank(ranks, true, descending);
    for (TIndexArray* order : {&ascending, &descending})
        for (Integer& entry : *order)
            ++entry;
}

Integer TOrgList::GetRecordIndex(Integer row) const
{
    if (FSubsetActive)
        return FSubset[std::size_t(row)];
    const TIndexArray& order = GetSortOrder();
    if (!order.empty())
        return order[std::size_t(row)] - 1;
    return row;
}

const TIndexArray& TOrgList::GetSortOrder() const
{
    static const TIndexArray kRecordOrder;
    return FSortKind == 0 ? kRecordOrder : FStoredOrders[FSortKind - 1];
}

Integer TOrgList::RowOfRecord(Integer index) const
{
    if (FSubsetActive) {
        const auto found = std::find(FSubset.begin(), FSubset.end(), index);
        return found == FSubset.end() ? -1 : Integer(found - FSubset.begin());
    }
    if (Cardinal(index) >= FCount)
        return -1;
    const TIndexArray& order = GetSortOrder();
    if (order.empty())
        return index;
    const auto found = std::find(order.begin(), order.end(), index + 1);
    return found == order.end() ? -1 : Integer(found - order.begin());
}

Integer TOrgList::FindRowBeginningWith(OrgRowText what, Integer from, std::string_view lowerText) const
{
    const Integer count = GetOrgCount();
    if (count <= 0)
        return -1;
    from = std::clamp<Integer>(from, 0, count - 1);
    auto rowAt = [from, count](Integer k) { return from + k < count ? from + k : from + k - count; };
    const std::size_t field = what == OrgRowText::Name ? org_field::Name : org_field::PostalIndex;
    auto begins = [what, lowerText](const Byte* record) {
        return what == OrgRowText::Name
                   ? LowerStartsWith(GetRecordText(record, org_field::Name, org_field::NameWidth), lowerText)
                   : OrgAddressBeginsWith(record, lowerText);
    };

    // The rows near the current one are read in row order: a key that matches usually matches there.
    // Rows of a sort order lie anywhere among the records, so for many more rows each record would
    // be a wait for memory: those are read once in storage order, then looked up by row.
    constexpr Integer kRowsInRowOrder = 4096;
    constexpr Integer kAhead = 16;
    const bool storagePass = Cardinal(count - std::min(count, kRowsInRowOrder)) > FCount / 4;
    const Integer inRowOrder = storagePass ? kRowsInRowOrder : count;
    for (Integer k = 0; k < inRowOrder; ++k) {
        if (k + kAhead < inRowOrder)
            __builtin_prefetch(GetItemPtr(Cardinal(GetRecordIndex(rowAt(k + kAhead)))) + field);
        const Integer index = GetRecordIndex(rowAt(k));
        if (Cardinal(index) < FCount && begins(GetItemPtr(Cardinal(index))))
            return rowAt(k);
    }
    if (!storagePass)
        return -1;
    std::vector<bool> recordBegins(FCount);
    for (Cardinal i = 0; i < FCount; ++i) {
        if (i + kAhead < FCount)
            __builtin_prefetch(GetItemPtr(i + kAhead) + field);
        recordBegins[i] = begins(GetItemPtr(i));
    }
    for (Integer k = inRowOrder; k < count; ++k) {
        const Integer index = GetRecordIndex(rowAt(k));
        if (Cardinal(index) < FCount && recordBegins[std::size_t(index)])
            return rowAt(k);
    }
    return -1;
}

void TOrgList::GetOrg(Integer row, TOrgRecord& record)
{
    if (row == FCachedRow) {
        record = FCachedRecord;
        return;
    }
    if (Cardinal(row) >= Cardinal(GetOrgCount()))
        throw Exception(SOrgRange);
    const Integer index = GetRecordIndex(row);
    if (Cardinal(index) >= FCount)
        throw Exception(SOrgRange);
    std::memcpy(FCachedRecord.Bytes.data(), GetItemPtr(Cardinal(index)), TOrgRecord::kSize);
    FCachedRow = row;
    record = FCachedRecord;
}

Integer TOrgList::IndexOfCode(Integer code) const
{
    for (Cardinal i = 0; i < FCount; ++i)
        if (GetRecordI32(GetItemPtr(i), org_field::Code) == code)
            return Integer(i);
    return -2;
}

void TOrgList::GetOrgByCode(Integer code, TOrgRecord& record) const
{
    const Integer index = IndexOfCode(code);
    if (index < 0) {
        record.Clear();
        return;
    }
    std::memcpy(record.Bytes.data(), GetItemPtr(Cardinal(index)), TOrgRecord::kSize);
}

void TOrgList::GetAddressText(Integer row, AnsiString& text)
{
    TOrgRecord record;
    GetOrg(row, record);
    FormatOrgAddress(record, text);
}

void TOrgList::SetSortKind(Byte kind)
{
    if (kind == FSortKind || kind > 4)
        return;
    FSortKind = kind;
    OrderSubset();
    ResetCache();
}

void TOrgList::OrderSubset()
{
    if (FSubsetActive)
        OrderSubsetBy(FSubset, GetSortOrder(), 1, FCount);
}

void TOrgList::Filter(TConstraintList& constraints, TIndexArray& found) const
{
    found.clear();
    constraints.Prepare();
    const std::string_view piece = constraints.RequiredNamePiece();
    if (!piece.empty() && piece.find('\0') == std::string_view::npos && NameIndexReady()) {
        FNameIndex.ForEachContaining(piece, [&](Cardinal index) {
            if (constraints.Matches(GetItemPtr(index)))
                found.push_back(Integer(index));
        });
        return;
    }
    // Records are 666 bytes apart and a constraint reads one or two fields of each: asking for the
    // lines of a record a few records ahead keeps the scan from waiting on memory.
    constexpr Cardinal kAhead = 8;
    for (Cardinal i = 0; i < FCount; ++i) {
        if (i + kAhead < FCount) {
            const Byte* next = GetItemPtr(i + kAhead);
            __builtin_prefetch(next);
            __builtin_prefetch(next + org_field::SettlementCode);
            __builtin_prefetch(next + org_field::MapX);
        }
        if (constraints.Matches(GetItemPtr(i)))
            found.push_back(Integer(i));
    }
}

bool TOrgList::NameIndexReady() const
{
    if (!FNameIndex.Covers(FCount))
        FNameIndex.Build(*this);
    return FNameIndex.Covers(FCount);
}

bool TOrgList::SetSubset(const TIndexArray& indexes)
{
    FSubset.clear();
    FSubset.reserve(indexes.size());
    // Indexes come from favourites files and the history as well as from searches: anything that
    // is not a record of this list is dropped rather than shown as a row that cannot be read.
    for (Integer index : indexes)
        if (index >= 0 && Cardinal(index) < FCount)
            FSubset.push_back(index);
    FSubsetActive = true;
    OrderSubset();
    ResetCache();
    return !FSubset.empty();
}

void TOrgList::ClearSubset()
{
    FSubset.clear();
    FSubsetActive = false;
    ResetCache();
}
