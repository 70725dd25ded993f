#pragma once

#include "directory/integer_list.h"
#include "directory/linear_storage.h"
#include "directory/packed_record.h"

#include <string_view>

class TStream;

// A rubric row names a rubric (its own code first); a keyword row carries a search word and the
// rubrics it leads to.
struct TRubricRecord : PackedRecord<195>
{
    static constexpr std::size_t kCodes = 8;
    Integer RowId() const { return I32(0); }
    Integer Code(std::size_t i) const { return I32(8 + 4 * i); }
    bool IsKeyword() const { return I32(40) != 0; }
    std::string_view Name() const { return Text(44, 151); }
    void SetCode(std::size_t i, Integer code) { SetI32(8 + 4 * i, code); }
    void Set(Integer rowId, bool keyword, std::string_view name)
    {
        SetI32(0, rowId);
        SetI32(40, keyword ? 1 : 0);
        SetText(44, 151, name);
    }
};

class TRubricList : public TLinearStorage
{
public:
    using TLinearStorage::LoadFromStream;
    using TLinearStorage::SaveToStream;
    TRubricList() : TLinearStorage(TRubricRecord::kSize) {}

    // After loading the rows are sorted by name and every row is checked. A failure shows
    // "Ошибка при чтении потока!" and keeps the records read.
    void LoadFromStream(TStream* stream);
    void SaveToStream(TStream* stream) { SaveRecordList(stream); }

    Integer GetCount() const { return FSubsetActive ? Integer(FSubset.size()) : Integer(FCount); }
    void GetRubric(Integer row, TRubricRecord& record);
    void FindByCode(Integer code, TRubricRecord& record) const;
    // Answers false instead of raising, for names shown while painting.
    bool TryFindByCode(Integer code, TRubricRecord& record) const;
    void Search(std::string_view text, bool includeKeywords, TIndexArray& found, Byte mode) const;
    bool SetSubset(const TIndexArray& indexes);
    void SetSortKind(Byte kind);
    Byte GetSortKind() const { return FSortKind; }
    bool IsFiltered() const { return FSubsetActive; }
    void ResetCache() { FCachedRow = -2; }

    void CheckAll();
    void UncheckAll();
    void InvertChecks();
    void SetChecked(Integer row, bool checked);
    bool IsChecked(Integer row) const;
    Integer GetCheckedCount();
    void GetCheckedCodes(TIndexArray& codes);

    const Byte* RecordPtr(Cardinal index) const { return GetItemPtr(index); }

private:
    Integer RecordIndexOfRow(Integer row) const;
    void CollectCheckedIds(TIndexArray& ids) const;
    void BuildOrder(TIndexArray& order) const;
    void ApplyOrder(TIndexArray order);
    void RestoreChecks(const TIndexArray& ids);
    void ChecksChanged() { FCodesStale = FCountStale = true; }

    Integer FCachedRow = -2;
    TRubricRecord FCachedRecord;
    TIndexArray FSubset;
    bool FSubsetActive = false;
    Byte FSortKind = 0;
    TIndexArray FSortOrder;
    TIndexArray FChecks;
    bool FCodesStale = true;
    bool FCountStale = true;
    TIndexArray FCheckedCodes;
    Integer FCheckedCount = 0;
};
