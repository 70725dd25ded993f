#pragma once

#include "directory/integer_list.h"
#include "directory/linear_storage.h"
#include "directory/packed_record.h"
#include "platform/rtl/ansi_string.h"

#include <array>
#include <string_view>

class TStream;
class TStrings;

struct TCommRecord : PackedRecord<355>
{
    Integer RecordId() const { return I32(0); }
    Integer OrgCode() const { return I32(4); }
    Integer RubricCode() const { return I32(8); }
    Integer Kind() const { return I32(12); }
    std::string_view Number() const { return Text(16, 73); }
    std::string_view Comment() const { return Text(89, 266); }
    void Set(Integer recordId, Integer orgCode, Integer rubricCode, Integer kind, std::string_view number,
             std::string_view comment)
    {
        SetI32(0, recordId);
        SetI32(4, orgCode);
        SetI32(8, rubricCode);
        SetI32(12, kind);
        SetText(16, 73, number);
        SetText(89, 266, comment);
    }
};

// Kind names and short forms of communication records, indexed by kind.
const std::array<std::string_view, 12>& CommKindNames();
const std::array<std::string_view, 11>& CommKindShortNames();
// KindGroup -1 is every kind; 0 phones, 1 web site, 2 e-mail, 3 telex and teletype, 4 colour label.
bool CommKindInGroup(Integer kindGroup, Integer kind);

bool PhoneLacksNumber(std::string_view text);
AnsiString NormalizePhone(std::string_view text);

class TCommList : public TLinearStorage
{
public:
    using TLinearStorage::LoadFromStream;
    using TLinearStorage::SaveToStream;
    TCommList() : TLinearStorage(TCommRecord::kSize) {}

    // A failure shows "Ошибка при чтении средств связи!" and keeps the records read.
    void LoadFromStream(TStream* stream);
    void SaveToStream(TStream* stream) { SaveRecordList(stream); }

    void SelectOrg(Integer orgCode, Integer firstComm);
    void SelectRubric(Integer index);
    Integer GetRubricIndex() const { return FRubricIndex; }
    const TIndexArray& GetOrgRubrics() const { return FOrgRubrics; }
    // Names of the selected organisation's rubrics, one per code so that positions match
    // SelectRubric; a code the rubric list lacks gives an empty name rather than an error.
    void GetOrgRubricNames(TStrings* strings) const;
    Integer GetCommCount() const { return Integer(FKept.size()); }
    void GetComm(Integer index, TCommRecord& record);
    void GetKindName(Integer index, AnsiString& name);
    AnsiString GetKindName(Integer index)
    {
        AnsiString name;
        GetKindName(index, name);
        return name;
    }
    bool HasColorRecord(Integer firstComm) const;
    bool HasMarkRecord(Integer firstComm) const { return HasColorRecord(firstComm); }
    Integer FindOrgRubric(Integer firstComm, const TIndexArray& rubrics) const;
    void FormatComms(Integer firstComm, Integer style, Integer rubricCode, AnsiString& text) const;
    // The argument order the windows use.
    void FormatComms(Integer firstComm, Integer style, AnsiString& text, Integer rubricCode) const
    {
        FormatComms(firstComm, style, rubricCode, text);
    }
    Integer GetOrgColor(Integer firstComm) const;

    // FoundOrgCodes := ascending codes of the organisations whose records pass (see the tests).
    void Search(const TIndexArray& rubricCodes, std::string_view numberText, Integer kindGroup, Byte numberMode,
                std::string_view descriptionText, Byte descriptionMode);
    const TIndexArray& GetFoundOrgCodes() const { return FFoundOrgCodes; }

    const Byte* RecordPtr(Cardinal index) const { return GetItemPtr(index); }

private:
    // [first, end) of the organisation's run, or an empty range for a FirstComm outside the list.
    std::pair<Cardinal, Cardinal> Run(Integer firstComm) const;

    TIndexArray FFoundOrgCodes;
    TIndexArray FSelection;
    TIndexArray FOrgRubrics;
    TIndexArray FKept;
    Integer FCachedRow = -2;
    TCommRecord FCachedRecord;
    Integer FRubricIndex = 0;
    // Scratch of the search, kept to avoid allocating per record.
    TIndexArray FCandidates;
    AnsiString FLowerNumber, FNormalNumber, FLowerComment, FWords;
};
