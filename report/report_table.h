#pragma once

#include "platform/classes/component.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/variant.h"

#include <string_view>
#include <vector>

// What the report engine needs of a database table: open and close it, walk its records, keep a
// position and read field values. The program has no database layer; MemoryTable below holds its
// records in memory, and a database binding would implement the same interface.
enum class ReportFieldKind
{
    String,
    Integer,
    Float,
    Boolean,
    DateTime,
    Blob,    // the large-object kinds: blob, memo, graphic, formatted memo, OLE, typed data
    Memo,
    Graphic,
};

class ReportTable : public TComponent
{
    DECLARE_CLASS(ReportTable, TComponent)

public:
    explicit ReportTable(TComponent* owner) : TComponent(owner) {}

    virtual bool GetActive() const = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
    virtual bool Eof() const = 0;
    // A position handle of the current record, and the way back to it.
    virtual Integer GetBookmark() const = 0;
    virtual void GotoBookmark(Integer bookmark) = 0;

    virtual Integer FieldCount() const = 0;
    virtual AnsiString FieldName(Integer index) const = 0;
    virtual ReportFieldKind FieldKind(Integer index) const = 0;
    // The current record's value; Null for a null field.
    virtual Variant FieldValue(Integer index) const = 0;

    // The field of that name, compared without regard to case, or -1.
    Integer FindField(std::string_view name) const;
};

// A table held in memory: named, typed columns and rows of values.
class MemoryTable : public ReportTable
{
    DECLARE_CLASS(MemoryTable, ReportTable)

public:
    explicit MemoryTable(TComponent* owner = nullptr) : ReportTable(owner) {}

    void AddField(std::string_view name, ReportFieldKind kind);
    void AppendRecord(std::vector<Variant> values);

    bool GetActive() const override { return FActive; }
    void Open() override;
    void Close() override { FActive = false; }
    void First() override { FRecord = 0; }
    void Next() override;
    void Prior() override;
    bool Eof() const override { return FAtEnd || FRows.empty(); }
    Integer GetBookmark() const override { return FRecord; }
    void GotoBookmark(Integer bookmark) override;

    Integer FieldCount() const override { return Integer(FFields.size()); }
    AnsiString FieldName(Integer index) const override;
    ReportFieldKind FieldKind(Integer index) const override;
    Variant FieldValue(Integer index) const override;

private:
    struct Field
    {
        AnsiString Name;
        ReportFieldKind Kind;
    };
    std::vector<Field> FFields;
    std::vector<std::vector<Variant>> FRows;
    Integer FRecord = 0;
    bool FActive = false;
    bool FAtEnd = false;
};

bool IsBlobField(const ReportTable* table, Integer field);
// The value of a field of the current record, opening the table when it is closed; a null value
// becomes "" for text fields, False for Boolean fields and 0 for the others.
Variant GetFieldValue(ReportTable& table, Integer field);
