#pragma once

#include "platform/classes/component.h"
#include "platform/forms/fields.h"
#include "platform/rtl/enum_set.h"
#include "platform/rtl/variant.h"

#include <string_view>
#include <vector>

class TDataSource;

enum TLocateOption
{
    loCaseInsensitive,
    loPartialKey
};
using TLocateOptions = TSet<TLocateOption>;

// A position handle: the bytes of a record's identity, opaque to callers.
using TBookmark = AnsiString;

// What a data set tells the links of its data sources, in the class library's order.
enum TDataEvent
{
    deFieldChange,
    deRecordChange,
    deDataSetChange,
    deDataSetScroll,
    deLayoutChange,
    deUpdateRecord,
    deUpdateState
};

// A cursor over records of named, typed fields. The base class does the navigation, bookmarks,
// searching and the notices to data links; a concrete data set supplies the records through the
// Internal* operations. Records are numbered from 0 inside, RecNo counts from 1.
//
// State: closed, or open with a current record (none when empty) and the Bof and Eof marks: Bof
// after First or a step back off the first record, Eof after Last or a step past the last one.
class TDataSet : public TComponent
{
    DECLARE_CLASS(TDataSet, TComponent)

public:
    explicit TDataSet(TComponent* owner);
    ~TDataSet() override;

    bool GetActive() const { return FActive; }
    void SetActive(bool value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }

    // Navigation raises EDSError (SDataSetClosed) on a closed data set.
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    // Moves up to distance records and answers how many it moved.
    Integer MoveBy(Integer distance);
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }
    bool IsEmpty() const;
    // 1-based; -1 without records or when the data set is not sequenced.
    Integer GetRecNo() const;
    void SetRecNo(Integer value);
    Integer GetRecordCount() const;
    // Whether RecNo and RecordCount say where the cursor is (scroll bars can show it).
    virtual bool IsSequenced() const { return true; }

    // The current record's bookmark ("" without records); GotoBookmark raises EDSError
    // (SRecordNotFound) for one that leads nowhere.
    TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark& bookmark);
    bool BookmarkValid(const TBookmark& bookmark) const;
    // Negative, 0 or positive as a lies before, at or after b; an empty bookmark comes first.
    int CompareBookmarks(const TBookmark& a, const TBookmark& b) const;

    // Moves to the first record whose key fields (names separated by ";") match keyValues (one
    // value, or an array of one value per field). loCaseInsensitive compares texts without case,
    // loPartialKey takes a key text as a prefix. Answers whether it found one; the cursor stays
    // where it was otherwise. An unknown field raises EDSError.
    bool Locate(std::string_view keyFields, const Variant& keyValues, TLocateOptions options);

    Integer FieldCount() const { return Integer(FFields.size()); }
    TField* Fields(Integer index) const { return FFields[std::size_t(index)]; }
    // Case-insensitive; FindField answers nil, FieldByName raises EDSError (SFieldNotFound).
    TField* FindField(std::string_view fieldName) const;
    TField* FieldByName(std::string_view fieldName) const;
    // The fields named in a ";"-separated list, in its order (blanks around names ignored; empty
    // names skipped). An unknown name raises EDSError.
    void GetFieldList(std::vector<TField*>& list, std::string_view fieldNames) const;

    // While disabled (counted), links hear of no moves; the last EnableControls tells them the
    // data set changed when something happened meanwhile. Opening and closing are always told.
    void DisableControls() { ++FDisableCount; }
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }

    // The record index the fields read: the current one, or the buffer row a link chose.
    Integer ReadRecord() const { return FReadRecord >= 0 ? FReadRecord : FCurrent; }
    Integer CurrentRecord() const { return FCurrent; }
    Variant FieldValue(Integer field) const;
    // The data sources that show this data set (kept by the sources).
    const std::vector<TDataSource*>& DataSources() const { return FDataSources; }

protected:
    // A concrete data set: makes its records readable (InternalOpen) and forgets them.
    virtual void InternalOpen() = 0;
    virtual void InternalClose() {}
    virtual Integer InternalRecordCount() const = 0;
    virtual Variant InternalGetValue(Integer record, Integer field) const = 0;
    // A fast path for searching: a view of the record's text when the data set holds the value
    // as text and it is not null. The view lives until the records change.
    virtual bool InternalGetText(Integer, Integer, std::string_view&) const { return false; }
    // A stable identity of a record and the way back (-1: none).
    virtual Int64 InternalRecordId(Integer record) const { return record; }
    virtual Integer InternalFindRecordId(Int64 id) const;

    // Fields are defined while the data set is closed; the data set owns them.
    TField* CreateField(std::string_view fieldName, TFieldType dataType, Integer size);
    void CheckActive() const;
    void CheckInactive() const;
    // The records changed underneath (added or removed): the cursor is kept inside them and the
    // links are told.
    void RecordsChanged();

private:
    friend class TDataLink;
    friend class TDataSource;

    enum class MoveKind
    {
        Step,    // links scroll their rows as little as possible
        Centre   // a jump: links show the record in the middle of their rows
    };
    void MoveTo(Integer record, MoveKind kind);
    void NotifyLinks(TDataEvent event, Integer info);
    bool RecordMatches(Integer record, const std::vector<TField*>& fields, const std::vector<Variant>& keys,
                       const std::vector<AnsiString>& keyTexts, TLocateOptions options) const;

    std::vector<TField*> FFields;  // owned as components
    std::vector<TDataSource*> FDataSources;
    bool FActive = false;
    bool FBof = true;
    bool FEof = true;
    Integer FCurrent = -1;
    Integer FReadRecord = -1;
    int FDisableCount = 0;
    bool FPendingChange = false;
};
