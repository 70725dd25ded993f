/*
 * Implements the cursor, bookmarks, field lookup and searching on top of the Internal* operations
 * of a concrete data set. Navigation works out the target record and the Bof and Eof marks, then
 * hands over to MoveTo, which updates each active link's window and sends its notice. Changes to
 * the records go through RecordsChanged and NotifyLinks instead. DisableControls holds notices
 * back but not window updates, and EnableControls replaces what was held back with a single change
 * event.
 */
#include "platform/forms/data_set.h"

#include "platform/forms/data_link.h"
#include "platform/forms/data_source.h"
#include "platform/forms/db_errors.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/format.h"
#include "platform/rtl/string_routines.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_CLASS(TDataSet)

namespace
{
// Whether text matches key: whole or as a prefix, byte for byte or through the upper-case table
// (the key is upper-cased already then).
bool TextMatches(std::string_view text, std::string_view key, TLocateOptions options)
{
    const bool partial = options.Contains(loPartialKey);
    // The length test comes first because the comparisons below read key.size() bytes of text. An
    // empty partial key therefore matches any text.
    if (partial ? text.size() < key.size() : text.size() != key.size())
        return false;
    if (!options.Contains(loCaseInsensitive))
        return std::memcmp(text.data(), key.data(), key.size()) == 0;
    const auto& upper = AnsiUpperTable();
    // Only the record's text is mapped here, so a key that was not upper-cased beforehand would
    // miss. The index goes through unsigned char because a plain char may be negative.
    for (std::size_t i = 0; i < key.size(); ++i)
        if (static_cast<char>(upper[static_cast<unsigned char>(text[i])]) != key[i])
            return false;
    return true;
}

// Writes the lowest byte first, whatever the machine's byte order: 258 becomes the bytes 2, 1 and
// six zeros.
TBookmark EncodeBookmark(Int64 id)
{
    TBookmark bookmark(8, '\0');
    for (int i = 0; i < 8; ++i)
        bookmark[std::size_t(i)] = static_cast<char>((static_cast<UInt64>(id) >> (8 * i)) & 0xFF);
    return bookmark;
}

// Only the length is checked here; whether the identity leads to a record is for
// InternalFindRecordId to say. On failure id keeps its value.
bool DecodeBookmark(const TBookmark& bookmark, Int64& id)
{
    if (bookmark.size() != 8)
        return false;
    UInt64 value = 0;
    // Without the unsigned char cast a byte of 128 or more could be sign-extended and spoil the
    // higher bytes.
    for (int i = 0; i < 8; ++i)
        value |= UInt64(static_cast<unsigned char>(bookmark[std::size_t(i)])) << (8 * i);
    id = static_cast<Int64>(value);
    return true;
}
} // namespace

TDataSet::TDataSet(TComponent* owner) : TComponent(owner) {}

TDataSet::~TDataSet()
{
    // The sources outlive or forget this data set through free notification; clear their links
    // to it now so that no notice reaches a half-destroyed object.
    for (TDataSource* source : std::vector<TDataSource*>(FDataSources))
        source->SetDataSet(nullptr);
    // The fields are components owned by this object, so they are still alive here and must not
    // keep a pointer to it.
    for (TField* field : FFields)
        field->FDataSet = nullptr;
}

void TDataSet::CheckActive() const
{
    if (!FActive)
        throw EDSError(SDataSetClosed);
}

void TDataSet::CheckInactive() const
{
    if (FActive)
        throw EDSError(SDataSetOpen);
}

TField* TDataSet::CreateField(std::string_view fieldName, TFieldType dataType, Integer size)
{
    CheckInactive();
    // The lookup ignores case, so names that differ only in case count as duplicates.
    if (FindField(fieldName) != nullptr)
        throw EDSError(Format(SDuplicateFieldName, {AnsiString(fieldName)}));
    auto* field = new TField(this, fieldName, dataType, size);  // owned by this component
    field->FDataSet = this;
    // The index is the field's position in FFields, the same number the Internal* operations
    // receive.
    field->FIndex = Integer(FFields.size());
    FFields.push_back(field);
    return field;
}

void TDataSet::SetActive(bool value)
{
    if (value == FActive)
        return;
    if (value) {
        // FActive is set only after InternalOpen returns, so an exception there leaves the data
        // set closed. The record count is asked for afterwards, when the records are readable.
        InternalOpen();
        FActive = true;
        FReadRecord = -1;
        FCurrent = InternalRecordCount() > 0 ? 0 : -1;
        FBof = true;
        FEof = FCurrent < 0;
    } else {
        InternalClose();
        FActive = false;
        FCurrent = -1;
        FReadRecord = -1;
        FBof = FEof = true;
    }
    // The state is complete before the sources hear of it. This bypasses the DisableControls
    // count.
    for (TDataSource* source : std::vector<TDataSource*>(FDataSources))
        source->UpdateLinks();
}

bool TDataSet::IsEmpty() const
{
    return !FActive || InternalRecordCount() == 0;
}

Integer TDataSet::GetRecordCount() const
{
    CheckActive();
    return InternalRecordCount();
}

Integer TDataSet::GetRecNo() const
{
    if (!FActive || FCurrent < 0 || !IsSequenced())
        return -1;
    return FCurrent + 1;
}

void TDataSet::SetRecNo(Integer value)
{
    CheckActive();
    const Integer count = InternalRecordCount();
    if (count == 0)
        return;
    // Out-of-range numbers go to the nearest end: with 10 records, 0 leads to index 0 and 50 to
    // index 9.
    const Integer record = std::clamp(value, 1, count) - 1;
    FBof = FEof = false;
    MoveTo(record, MoveKind::Centre);
}

void TDataSet::First()
{
    CheckActive();
    // The marks are set before MoveTo, so a link sees them already correct when its notice
    // arrives. MoveTo runs even if the cursor is on the first record already.
    FBof = true;
    FEof = InternalRecordCount() == 0;
    MoveTo(FEof ? -1 : 0, MoveKind::Step);
}

void TDataSet::Last()
{
    CheckActive();
    const Integer count = InternalRecordCount();
    FEof = true;
    FBof = count == 0;
    // For an empty data set count - 1 is -1, the value that stands for no current record.
    MoveTo(count - 1, MoveKind::Step);
}

Integer TDataSet::MoveBy(Integer distance)
{
    CheckActive();
    const Integer count = InternalRecordCount();
    FBof = FEof = false;
    if (count == 0) {
        FBof = FEof = true;
        return 0;
    }
    // The sum is taken in 64 bits so that a very large distance cannot overflow. With 10 records,
    // index 8 and distance 5, the target 13 is cut to index 9, Eof is set and the answer is 1.
    // Landing exactly on the last record leaves Eof false, so a loop that runs until Eof still
    // handles that record.
    const Int64 target = Int64(FCurrent) + distance;
    Integer record = FCurrent;
    if (target < 0) {
        record = 0;
        FBof = true;
    } else if (target >= count) {
        record = count - 1;
        FEof = true;
    } else {
        record = Integer(target);
    }
    const Integer moved = record - FCurrent;
    if (moved != 0)
        MoveTo(record, MoveKind::Step);
    return moved;
}

void TDataSet::MoveTo(Integer record, MoveKind kind)
{
    FCurrent = record;
    // A row chosen through a link's SetActiveRecord is dropped, so field reads follow the new
    // current record.
    FReadRecord = -1;
    for (TDataSource* source : FDataSources)
        if (source->GetEnabled())
            for (TDataLink* link : source->DataLinks())
                if (link->GetActive()) {
                    // The window is updated even while notices are held back; otherwise its rows
                    // would no longer contain the cursor when the controls are enabled again.
                    const Integer scrolled = link->SyncWindow(kind == MoveKind::Centre);
                    if (FDisableCount > 0) {
                        FPendingChange = true;
                    } else if (kind == MoveKind::Centre) {
                        link->DataEvent(deDataSetChange, 0);
                    } else {
                        // A scroll distance of 0 means the cursor moved within the rows and the
                        // window stayed where it was.
                        link->DataEvent(deDataSetScroll, scrolled);
                    }
                }
}

void TDataSet::RecordsChanged()
{
    if (!FActive)
        return;
    const Integer count = InternalRecordCount();
    // The cursor keeps its index, not its record. If it was 7 and 3 records remain, it becomes 2;
    // with none left it becomes -1, and when the first records arrive it goes from -1 to 0.
    if (FCurrent >= count)
        FCurrent = count - 1;
    if (FCurrent < 0 && count > 0)
        FCurrent = 0;
    FReadRecord = -1;
    FBof = FCurrent <= 0;
    FEof = count == 0;
    // Every active window is brought into line before any link is notified, so a handler does not
    // meet another link with an outdated window.
    for (TDataSource* source : FDataSources)
        if (source->GetEnabled())
            for (TDataLink* link : source->DataLinks())
                if (link->GetActive())
                    link->SyncWindow(false);
    NotifyLinks(deDataSetChange, 0);
}

void TDataSet::NotifyLinks(TDataEvent event, Integer info)
{
    // A held-back event loses its kind and info; only the fact that something changed is
    // remembered. deUpdateState passes even while the controls are disabled.
    if (FDisableCount > 0 && event != deUpdateState) {
        FPendingChange = true;
        return;
    }
    // Working on copies keeps the iteration valid when a handler attaches or detaches a link.
    for (TDataSource* source : std::vector<TDataSource*>(FDataSources))
        if (source->GetEnabled())
            for (TDataLink* link : std::vector<TDataLink*>(source->DataLinks()))
                if (link->GetActive())
                    link->DataEvent(event, info);
}

void TDataSet::EnableControls()
{
    // A call without a matching DisableControls is ignored. After two disables the first call only
    // lowers the count to 1, and the second one reports.
    if (FDisableCount == 0 || --FDisableCount > 0)
        return;
    if (FPendingChange) {
        // The flag is cleared before the notice goes out, so a change made by a handler under a
        // new DisableControls is recorded afresh.
        FPendingChange = false;
        if (FActive)
            NotifyLinks(deDataSetChange, 0);
    }
}

TBookmark TDataSet::GetBookmark() const
{
    if (!FActive || FCurrent < 0)
        return {};
    return EncodeBookmark(InternalRecordId(FCurrent));
}

Integer TDataSet::InternalFindRecordId(Int64 id) const
{
    // By default a record's identity is its index, and the range is checked before the value is
    // narrowed to Integer. A data set that overrides InternalRecordId must override this as well.
    return id >= 0 && id < InternalRecordCount() ? Integer(id) : -1;
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const
{
    Int64 id = 0;
    return FActive && DecodeBookmark(bookmark, id) && InternalFindRecordId(id) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark)
{
    CheckActive();
    Int64 id = 0;
    const Integer record = DecodeBookmark(bookmark, id) ? InternalFindRecordId(id) : -1;
    if (record < 0)
        throw EDSError(SRecordNotFound);
    FBof = FEof = false;
    MoveTo(record, MoveKind::Centre);
}

int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const
{
    Int64 idA = 0, idB = 0;
    const bool hasA = DecodeBookmark(a, idA), hasB = DecodeBookmark(b, idB);
    // A bookmark that does not decode comes before one that does, and two such bookmarks are
    // equal.
    if (!hasA || !hasB)
        return int(hasA) - int(hasB);
    // Positions are compared, not identities. An identity that is no longer found gives -1 and so
    // comes before the existing records.
    const Integer recordA = InternalFindRecordId(idA), recordB = InternalFindRecordId(idB);
    return recordA < recordB ? -1 : recordA > recordB ? 1 : 0;
}

TField* TDataSet::FindField(std::string_view fieldName) const
{
    for (TField* field : FFields)
        if (AnsiSameText(field->GetFieldName(), fieldName))
            return field;
    return nullptr;
}

TField* TDataSet::FieldByName(std::string_view fieldName) const
{
    TField* field = FindField(fieldName);
    if (field == nullptr)
        throw EDSError(Format(SFieldNotFound, {AnsiString(fieldName)}));
    return field;
}

void TDataSet::GetFieldList(std::vector<TField*>& list, std::string_view fieldNames) const
{
    std::size_t pos = 0;
    // For "A; B" the passes take "A" and then "B", after which pos is 5 and the loop ends. A
    // missing separator makes end the length of the text. Names are appended to list, which is not
    // cleared first.
    while (pos <= fieldNames.size()) {
        const std::size_t end = std::min(fieldNames.find(';', pos), fieldNames.size());
        const AnsiString name = Trim(fieldNames.substr(pos, end - pos));
        if (!name.empty())
            list.push_back(FieldByName(name));
        pos = end + 1;
    }
}

Variant TDataSet::FieldValue(Integer field) const
{
    CheckActive();
    const Integer record = ReadRecord();
    // A link may have pointed the reads at a row without a record, so an index outside the records
    // or fields answers Null rather than reaching InternalGetValue.
    if (record < 0 || record >= InternalRecordCount() || field < 0 || field >= FieldCount())
        return Null();
    return InternalGetValue(record, field);
}

// Every field has to match. For each one the cheapest usable comparison is taken: stored text,
// then null handling, then plain strings, then text with options, and the variant comparison last.
bool TDataSet::RecordMatches(Integer record, const std::vector<TField*>& fields, const std::vector<Variant>& keys,
                             const std::vector<AnsiString>& keyTexts, TLocateOptions options) const
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Integer field = fields[i]->GetIndex();
        const Variant& key = keys[i];
        std::string_view text;
        if (VarIsStr(key) && InternalGetText(record, field, text)) {
            if (!TextMatches(text, keyTexts[i], options))
                return false;
            continue;
        }
        const Variant value = InternalGetValue(record, field);
        // Null and empty count as the same here: they match each other and nothing else.
        if (VarIsNull(value) || VarIsEmpty(value) || VarIsNull(key) || VarIsEmpty(key)) {
            if (!((VarIsNull(value) || VarIsEmpty(value)) && (VarIsNull(key) || VarIsEmpty(key))))
                return false;
            continue;
        }
        if (VarIsStr(key) && !options.Contains(loPartialKey) && !options.Contains(loCaseInsensitive) &&
            VarIsStr(value)) {
            if (value.AsString() != keyTexts[i])
                return false;
            continue;
        }
        if (VarIsStr(key) && (options.Contains(loPartialKey) || options.Contains(loCaseInsensitive))) {
            // Values that are not strings are turned into text too, so a prefix can be tried
            // against a number, for example.
            if (!TextMatches(FieldValueText(fields[i]->GetDataType(), value), keyTexts[i], options))
                return false;
            continue;
        }
        try {
            if (VarCompareValue(value, key) != vrEqual)
                return false;
        } catch (const Exception&) {
            return false;  // values of kinds that do not compare are not equal
        }
    }
    return true;
}

bool TDataSet::Locate(std::string_view keyFields, const Variant& keyValues, TLocateOptions options)
{
    CheckActive();
    std::vector<TField*> fields;
    GetFieldList(fields, keyFields);
    if (fields.empty())
        return false;
    std::vector<Variant> keys;
    if (fields.size() == 1) {
        keys.push_back(keyValues);
    } else {
        if (!VarIsArray(keyValues))
            return false;
        // Elements are counted from the array's own low bound. An array of 1 to 2 serves two
        // fields with elements 1 and 2; for three fields it is too short and the search fails.
        // Surplus elements are ignored.
        const Integer low = VarArrayLowBound(keyValues, 1);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (low + Integer(i) > VarArrayHighBound(keyValues, 1))
                return false;
            keys.push_back(keyValues.GetElement(low + Integer(i)));
        }
    }
    std::vector<AnsiString> keyTexts(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (VarIsStr(keys[i]))
            keyTexts[i] = options.Contains(loCaseInsensitive) ? AnsiUpperCase(keys[i].AsString()) : keys[i].AsString();
    const Integer count = InternalRecordCount();
    // The incremental search's case, one text key, reads texts as views without variants; a
    // record whose value is not held as text takes the general comparison.
    const bool singleText = fields.size() == 1 && VarIsStr(keys[0]);
    const Integer fieldIndex = fields[0]->GetIndex();
    // The search starts at the first record wherever the cursor is, so repeating it with the same
    // key finds the same record.
    for (Integer record = 0; record < count; ++record) {
        std::string_view text;
        const bool matches = singleText && InternalGetText(record, fieldIndex, text)
                                 ? TextMatches(text, keyTexts[0], options)
                                 : RecordMatches(record, fields, keys, keyTexts, options);
        if (matches) {
            FBof = FEof = false;
            MoveTo(record, MoveKind::Centre);
            return true;
        }
    }
    return false;
}
