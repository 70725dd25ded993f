/*
 * Holds a table in memory as one Column per field, so a record is the same index across the
 * columns. AppendRecord converts a row and pushes one entry to each column, and the Internal
 * methods read entries back by record and field without checking the ranges themselves. Text
 * columns use Texts with a parallel Nulls flag; the others keep Variants, where Null marks itself.
 */
#include "platform/forms/mem_data_set.h"

#include "platform/forms/db_errors.h"
#include "platform/rtl/format.h"

IMPLEMENT_CLASS(TMemDataSet)

namespace
{
// Binary and unknown types count as text too, so their values are kept as strings.
bool IsTextType(TFieldType type)
{
    return type == ftString || type == ftMemo || type == ftBlob || type == ftGraphic || type == ftBytes ||
           type == ftVarBytes || type == ftUnknown;
}

Variant ConvertValue(TFieldType type, const Variant& value)
{
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: return value.AsInteger();
    case ftBoolean: return value.AsBoolean();
    case ftFloat:
    case ftBCD: return value.AsDouble();
    case ftCurrency: return value.AsCurrency();
    case ftDate:
    case ftTime:
    case ftDateTime: return VarFromDateTime(value.AsDateTime());
    default: return value;
    }
}
} // namespace

// The field is created first and the column pushed after it, because AppendRecord pairs
// FColumns[i] with Fields(i).
TField* TMemDataSet::AddField(std::string_view fieldName, TFieldType dataType, Integer size)
{
    TField* field = CreateField(fieldName, dataType, size);
    Column column;
    column.IsText = IsTextType(dataType);
    FColumns.push_back(std::move(column));
    return field;
}

void TMemDataSet::InternalOpen() {}

// Sets aside capacity only; the record count stays as it is.
void TMemDataSet::Reserve(Integer records)
{
    for (Column& column : FColumns) {
        if (column.IsText) {
            column.Texts.reserve(std::size_t(records));
            column.Nulls.reserve(std::size_t(records));
        } else {
            column.Values.reserve(std::size_t(records));
        }
    }
}

void TMemDataSet::AppendRecord(const std::vector<Variant>& values)
{
    CheckActive();
    if (values.size() != FColumns.size())
        throw EDSError(Format(SFieldValueCount, {Integer(values.size()), Integer(FColumns.size())}));
    // Converted first, so that a value that does not convert leaves no half record behind.
    std::vector<Variant> converted(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!VarIsNull(values[i]) && !VarIsEmpty(values[i]))
            converted[i] = FColumns[i].IsText ? Variant(values[i].AsString())
                                              : ConvertValue(Fields(Integer(i))->GetDataType(), values[i]);
    for (std::size_t i = 0; i < values.size(); ++i) {
        Column& column = FColumns[i];
        // A null or empty input left a default Variant in converted, so both are stored as null
        // here.
        const bool isNull = VarIsNull(converted[i]) || VarIsEmpty(converted[i]);
        if (column.IsText) {
            column.Texts.push_back(isNull ? AnsiString() : converted[i].AsString());
            column.Nulls.push_back(isNull ? 1 : 0);
        } else {
            column.Values.push_back(isNull ? Null() : std::move(converted[i]));
        }
    }
    // Counted once the columns hold the whole row, so whoever RecordsChanged reaches can read the
    // new record.
    ++FRecordCount;
    RecordsChanged();
}

void TMemDataSet::EmptyTable()
{
    for (Column& column : FColumns) {
        column.Texts.clear();
        column.Nulls.clear();
        column.Values.clear();
    }
    FRecordCount = 0;
    RecordsChanged();
}

Variant TMemDataSet::InternalGetValue(Integer record, Integer field) const
{
    const Column& column = FColumns[std::size_t(field)];
    if (column.IsText)
        return column.Nulls[std::size_t(record)] != 0 ? Null() : Variant(column.Texts[std::size_t(record)]);
    return column.Values[std::size_t(record)];
}

// False means a null or a column without texts. The view points into the column's own string, so
// appending or emptying can leave it dangling.
bool TMemDataSet::InternalGetText(Integer record, Integer field, std::string_view& text) const
{
    const Column& column = FColumns[std::size_t(field)];
    if (!column.IsText || column.Nulls[std::size_t(record)] != 0)
        return false;
    text = column.Texts[std::size_t(record)];
    return true;
}
