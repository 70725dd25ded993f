/*
 * Finds fields by name, walks records kept in memory and replaces null values with defaults by
 * field kind. MemoryTable's position is the row index FRecord plus the flag FAtEnd, which Next
 * sets and Open, Prior and a valid GotoBookmark clear. Columns are to be added before records,
 * since AddField leaves stored rows as they are.
 */
#include "report/report_table.h"

#include "platform/rtl/collation.h"

IMPLEMENT_CLASS(ReportTable)
IMPLEMENT_CLASS(MemoryTable)

Integer ReportTable::FindField(std::string_view name) const
{
    for (Integer i = 0; i < FieldCount(); ++i)
        if (AnsiCompareText(FieldName(i), name) == 0)
            return i;
    return -1;
}

void MemoryTable::AddField(std::string_view name, ReportFieldKind kind)
{
    FFields.push_back(Field{AnsiString(name), kind});
}

void MemoryTable::AppendRecord(std::vector<Variant> values)
{
    // Missing values are filled with default Variants and surplus ones dropped, so the row matches
    // the columns.
    values.resize(FFields.size());
    FRows.push_back(std::move(values));
}

void MemoryTable::Open()
{
    FActive = true;
    FRecord = 0;
    FAtEnd = false;
}

void MemoryTable::Next()
{
    // At the end FRecord stays on the last row: with three rows it goes 0, 1, 2 and then remains 2
    // with FAtEnd set.
    if (FRecord + 1 < Integer(FRows.size()))
        ++FRecord;
    else
        FAtEnd = true;
}

void MemoryTable::Prior()
{
    FAtEnd = false;
    if (FRecord > 0)
        --FRecord;
}

void MemoryTable::GotoBookmark(Integer bookmark)
{
    if (bookmark >= 0 && bookmark < Integer(FRows.size())) {
        FRecord = bookmark;
        FAtEnd = false;
    }
}

AnsiString MemoryTable::FieldName(Integer index) const
{
    return index >= 0 && index < FieldCount() ? FFields[index].Name : AnsiString();
}

ReportFieldKind MemoryTable::FieldKind(Integer index) const
{
    return index >= 0 && index < FieldCount() ? FFields[index].Kind : ReportFieldKind::String;
}

Variant MemoryTable::FieldValue(Integer index) const
{
    if (index < 0 || index >= FieldCount() || FRows.empty())
        return Null();
    return FRows[FRecord][index];
}

bool IsBlobField(const ReportTable* table, Integer field)
{
    if (table == nullptr || field < 0)
        return false;
    const ReportFieldKind kind = table->FieldKind(field);
    return kind == ReportFieldKind::Blob || kind == ReportFieldKind::Memo || kind == ReportFieldKind::Graphic;
}

Variant GetFieldValue(ReportTable& table, Integer field)
{
    if (!table.GetActive())
        table.Open();
    // For a MemoryTable, the -1 of a failed FindField yields Null here and kind String below,
    // hence an empty text.
    const Variant value = table.FieldValue(field);
    if (value.Type() != varNull)
        return value;
    switch (table.FieldKind(field)) {
    case ReportFieldKind::String: case ReportFieldKind::Memo: return Variant(AnsiString());
    case ReportFieldKind::Boolean: return Variant(false);
    default: return Variant(0);
    }
}
