#pragma once

#include "platform/forms/data_set.h"

#include <initializer_list>
#include <vector>

// A data set that holds its records in memory, column by column; text columns keep their texts
// as strings, so that searching reads them without copies. Define the fields while closed
// (AddField), then open it and append records: one value per field, converted to the field's type
// (Null stays Null; a value that does not convert raises EVariantError).
class TMemDataSet : public TDataSet
{
    DECLARE_CLASS(TMemDataSet, TDataSet)

public:
    explicit TMemDataSet(TComponent* owner = nullptr) : TDataSet(owner) {}

    TField* AddField(std::string_view fieldName, TFieldType dataType, Integer size = 0);
    // Raises EDSError on a closed data set or a count of values that is not the field count.
    void AppendRecord(const std::vector<Variant>& values);
    void AppendRecord(std::initializer_list<Variant> values) { AppendRecord(std::vector<Variant>(values)); }
    void Reserve(Integer records);
    // Removes every record; the fields stay.
    void EmptyTable();

    // A data set whose cursor position cannot be told (as a live query's): RecNo answers -1.
    void SetSequenced(bool value) { FSequenced = value; }
    bool IsSequenced() const override { return FSequenced; }

protected:
    void InternalOpen() override;
    void InternalClose() override {}
    Integer InternalRecordCount() const override { return FRecordCount; }
    Variant InternalGetValue(Integer record, Integer field) const override;
    bool InternalGetText(Integer record, Integer field, std::string_view& text) const override;

private:
    struct Column
    {
        bool IsText = false;
        std::vector<AnsiString> Texts;      // text columns
        std::vector<unsigned char> Nulls;   // text columns: 1 for a null value
        std::vector<Variant> Values;        // the others
    };
    std::vector<Column> FColumns;
    Integer FRecordCount = 0;
    bool FSequenced = true;
};
