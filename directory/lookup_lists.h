#pragma once

#include "directory/integer_list.h"
#include "directory/watched_storage.h"
#include "directory/packed_record.h"
#include "platform/rtl/ansi_string.h"

#include <string_view>
#include <utility>
#include <vector>

class TStream;

// Records of the six lookup lists: raw bytes with accessors at the file's offsets.
struct TRegionRecord : PackedRecord<86>
{
    Integer Code() const { return I32(0); }
    std::string_view Name() const { return Text(4, 82); }
    void Set(Integer code, std::string_view name) { SetI32(0, code), SetText(4, 82, name); }
};

struct TSettlementRecord : PackedRecord<91>
{
    Integer Code() const { return I32(0); }
    Integer RegionCode() const { return I32(4); }
    bool ShowRegion() const { return Bytes[8] != 0; }
    std::string_view Name() const { return Text(9, 82); }
    void Set(Integer code, Integer regionCode, bool showRegion, std::string_view name)
    {
        SetI32(0, code);
        SetI32(4, regionCode);
        Bytes[8] = showRegion ? 1 : 0;
        SetText(9, 82, name);
    }
};

struct TStreetRecord : PackedRecord<61>
{
    Integer Code() const { return I32(0); }
    Integer RegionCode() const { return I32(4); }
    Integer SettlementCode() const { return I32(8); }
    std::string_view Name() const { return Text(12, 49); }
    void Set(Integer code, Integer regionCode, Integer settlementCode, std::string_view name)
    {
        SetI32(0, code);
        SetI32(4, regionCode);
        SetI32(8, settlementCode);
        SetText(12, 49, name);
    }
};

// The two int32 after the code of district and station records are carried as they are.
struct TDistrictRecord : PackedRecord<45>
{
    Integer Code() const { return I32(0); }
    std::string_view Name() const { return Text(12, 33); }
    void Set(Integer code, std::string_view name) { SetI32(0, code), SetText(12, 33, name); }
};

struct TMetroStRecord : PackedRecord<49>
{
    Integer Code() const { return I32(0); }
    std::string_view Name() const { return Text(12, 37); }
    void Set(Integer code, std::string_view name) { SetI32(0, code), SetText(12, 37, name); }
};

struct TDepartmentRecord : PackedRecord<264>
{
    Integer Code() const { return I32(0); }
    std::string_view Name() const { return Text(8, 256); }
    void Set(Integer code, std::string_view name) { SetI32(0, code), SetText(8, 256, name); }
};

// What the lookup lists share: the code at offset 0, the name at a fixed place, rows through an
// optional subset or sort order, and a one-record cache for the grids.
class TLookupList : public TWatchedStorage
{
public:
    using TWatchedStorage::LoadFromStream;
    using TLinearStorage::SaveToStream;
    TLookupList(Integer itemSize, std::size_t nameOffset, std::size_t nameWidth)
        : TWatchedStorage(itemSize), FNameOffset(nameOffset), FNameWidth(nameWidth)
    {
    }

    Integer GetCount() const;
    bool IsFiltered() const { return FSubsetActive; }
    const TIndexArray& GetSubset() const { return FSubset; }
    bool SetSubset(const TIndexArray& indexes);
    void ClearSubset();
    void ResetCache() { FCachedRow = -2; }

    Integer CodeAt(Cardinal index) const { return GetRecordI32(GetItemPtr(index), 0); }
    std::string_view NameAt(Cardinal index) const { return GetRecordText(GetItemPtr(index), FNameOffset, FNameWidth); }
    // Record index of the first record with this code, or -2.
    Integer IndexOfCode(Integer code) const;
    // Copies the record with this code and answers true, or answers false: for callers that must
    // not raise (formatting an address while painting).
    bool TryFindByCode(Integer code, void* record) const;

    // Writes the record count and the records, compressed: the list file.
    void SaveToStream(TStream* stream) { SaveRecordList(stream); }

protected:
    Integer RecordIndexOfRow(Integer row) const;
    void CopyRow(Integer row, void* record, std::string_view rangeMessage);
    void FindOrRaise(Integer code, void* record, std::string_view message1, std::string_view message2) const;
    // Loads the file; a failure shows message and keeps the records read.
    void LoadShowing(TStream* stream, std::string_view message);
    // Loads the file; a failure passes on with its message behind prefix.
    void LoadPrefixing(TStream* stream, std::string_view prefix);
    void AfterLoad();
    // Found := codes or record indexes, in record order, of the records that qualify and whose
    // name passes the test.
    template <typename Qualifies>
    void SearchNames(std::string_view text, bool returnCodes, Byte mode, bool emptyFindsAll, Qualifies qualifies,
                     TIndexArray& found) const;

    std::size_t FNameOffset;
    std::size_t FNameWidth;
    Integer FCachedRow = -2;

    bool FSubsetActive = false;
    TIndexArray FSubset;
    TIndexArray FSortOrder; // record indexes; empty for record order

private:
    // Addresses look codes up for every row they show or search: the records' codes, each with
    // its first record, ascending, made at the first look-up after a change.
    void RecordsChanging() override { FCodeIndex.clear(); }
    mutable std::vector<std::pair<Integer, Cardinal>> FCodeIndex;
};

class TRegionList : public TLookupList
{
public:
    using TLinearStorage::LoadFromStream;
    using TLinearStorage::SaveToStream;
    TRegionList() : TLookupList(TRegionRecord::kSize, 4, 82) {}
    void LoadFromStream(TStream* stream);
    void GetRegion(Integer row, TRegionRecord& record);
    void FindByCode(Integer code, TRegionRecord& record) const;
};

class TSettlementList : public TLookupList
{
public:
    using TLinearStorage::LoadFromStream;
    using TLinearStorage::SaveToStream;
    TSettlementList() : TLookupList(TSettlementRecord::kSize, 9, 82) {}
    void LoadFromStream(TStream* stream);
    void GetSettlement(Integer row, TSettlementRecord& record);
    // Never raises: an unknown code gives Code -1, RegionCode -1, no region flag and no name.
    void FindByCode(Integer code, TSettlementRecord& record) const;
    void Search(std::string_view text, bool returnCodes, Byte mode, TIntegerList* regionFilter,
                TIndexArray& found) const;
    // The argument order the windows use.
    void Search(std::string_view text, bool returnCodes, TIndexArray& found, TIntegerList* regionFilter,
                Byte mode) const
    {
        Search(text, returnCodes, mode, regionFilter, found);
    }
};

class TStreetList : public TLookupList
{
public:
    using TLinearStorage::LoadFromStream;
    using TLinearStorage::SaveToStream;
    TStreetList() : TLookupList(TStreetRecord::kSize, 12, 49) {}
    void LoadFromStream(TStream* stream);
    void GetStreet(Integer row, TStreetRecord& record);
    void FindByCode(Integer code, TStreetRecord& record) const;
    // Only one filter applies: the settlement filter when it holds codes, else the region filter.
    void Search(std::string_view text, bool returnCodes, Byte mode, TIntegerList* regionFilter,
                TIntegerList* settlementFilter, TIndexArray& found) const;
    // The argument order the windows use.
    void Search(std::string_view text, bool returnCodes, TIndexArray& found, TIntegerList* settlementFilter,
                TIntegerList* regionFilter, Byte mode) const
    {
        Search(text, returnCodes, mode, regionFilter, settlementFilter, found);
    }
    // 1 code ascending, 2 code descending, 3 record order, 4 reverse record order.
    void SetSortKind(Byte kind);
    Byte GetSortKind() const { return FSortKind; }

private:
    Byte FSortKind = 3;
};

class TDistrictList : public TLookupList
{
public:
    using TLinearStorage::LoadFromStream;
    using TLinearStorage::SaveToStream;
    TDistrictList() : TLookupList(TDistrictRecord::kSize, 12, 33) {}
    void LoadFromStream(TStream* stream);
    void GetDistrict(Integer row, TDistrictRecord& record);
    void FindByCode(Integer code, TDistrictRecord& record) const;
    // No shortcut for an empty text: it finds only records with an empty name.
    void Search(std::string_view text, bool returnCodes, Byte mode, TIndexArray& found) const;
};

class TMetroStList : public TLookupList
{
public:
    using TLinearStorage::LoadFromStream;
    using TLinearStorage::SaveToStream;
    TMetroStList() : TLookupList(TMetroStRecord::kSize, 12, 37) {}
    void LoadFromStream(TStream* stream);
    void GetStation(Integer row, TMetroStRecord& record);
    void FindByCode(Integer code, TMetroStRecord& record) const;
    void Search(std::string_view text, bool returnCodes, Byte mode, TIndexArray& found) const;
};

class TDepartmentList : public TLookupList
{
public:
    using TLinearStorage::LoadFromStream;
    using TLinearStorage::SaveToStream;
    TDepartmentList() : TLookupList(TDepartmentRecord::kSize, 8, 256) {}
    void LoadFromStream(TStream* stream);
    void FindByCode(Integer code, TDepartmentRecord& record) const;
};
