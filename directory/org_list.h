#pragma once

#include "directory/integer_list.h"
#include "directory/watched_storage.h"
#include "directory/org_name_index.h"
#include "directory/packed_record.h"
#include "platform/rtl/ansi_string.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

class TStream;
class TConstraintList;

// Field offsets of the 666-byte organisation record.
namespace org_field
{
inline constexpr std::size_t Code = 0, Name = 4, NameWidth = 291, DepartmentCode = 295, PostalIndex = 299,
                             RegionCode = 303, SettlementCode = 307, StreetCode = 311, House = 315, Fraction = 319,
                             PartKind = 323, PartText = 327, PartTextWidth = 16, Litera = 343, LiteraWidth = 16,
                             OfficeKind = 359, OfficeText = 363, OfficeTextWidth = 19, AddressComment = 382,
                             AddressCommentWidth = 256, DistrictCode = 638, MetroCode = 642, Reserved = 646,
                             MapX = 650, MapY = 654, SortGroup = 658, FirstComm = 662;
}

struct TOrgRecord : PackedRecord<666>
{
    Integer Code() const { return I32(org_field::Code); }
    std::string_view Name() const { return Text(org_field::Name, org_field::NameWidth); }
    Integer DepartmentCode() const { return I32(org_field::DepartmentCode); }
    Integer PostalIndex() const { return I32(org_field::PostalIndex); }
    Integer RegionCode() const { return I32(org_field::RegionCode); }
    Integer SettlementCode() const { return I32(org_field::SettlementCode); }
    Integer StreetCode() const { return I32(org_field::StreetCode); }
    Integer House() const { return I32(org_field::House); }
    Integer Fraction() const { return I32(org_field::Fraction); }
    Integer PartKind() const { return I32(org_field::PartKind); }
    std::string_view PartText() const { return Text(org_field::PartText, org_field::PartTextWidth); }
    std::string_view Litera() const { return Text(org_field::Litera, org_field::LiteraWidth); }
    Integer OfficeKind() const { return I32(org_field::OfficeKind); }
    std::string_view OfficeText() const { return Text(org_field::OfficeText, org_field::OfficeTextWidth); }
    std::string_view AddressComment() const
    {
        return Text(org_field::AddressComment, org_field::AddressCommentWidth);
    }
    Integer DistrictCode() const { return I32(org_field::DistrictCode); }
    Integer MetroCode() const { return I32(org_field::MetroCode); }
    float MapX() const { return GetRecordSingle(Bytes.data(), org_field::MapX); }
    float MapY() const { return GetRecordSingle(Bytes.data(), org_field::MapY); }
    Integer SortGroup() const { return I32(org_field::SortGroup); }
    Integer FirstComm() const { return I32(org_field::FirstComm); }
};

// One address line. Unknown region, settlement and street codes format as absent: the grid
// builds addresses while painting, where an exception would abort the whole paint.
void FormatAddress(Integer postalIndex, Integer regionCode, Integer settlementCode, Integer streetCode, Integer house,
                   Integer fraction, Integer partKind, std::string_view partText, std::string_view litera,
                   Integer officeKind, std::string_view officeText, std::string_view addressComment,
                   AnsiString& text);
void FormatOrgAddress(const TOrgRecord& record, AnsiString& text);
// Whether the record's address line, lower-cased, begins with lowerText; only as much of the line
// is made as the comparison reads.
bool OrgAddressBeginsWith(const Byte* record, std::string_view lowerText);

// What a row of the found list is searched by as a user types.
enum class OrgRowText : Byte
{
    Name,
    Address
};

// Settlement that is never printed in an address.
inline constexpr Integer kUnprintedSettlementCode = 24783;

class TOrgList : public TWatchedStorage
{
public:
    using TWatchedStorage::LoadFromStream;
    using TLinearStorage::SaveToStream;
    TOrgList() : TWatchedStorage(TOrgRecord::kSize) {}

    // Reads "org.dat": the records, then the four sort orders. Orders the file lacks are built.
    // A failure empties the list and shows "Ошибка при чтении потока!".
    void LoadFromStream(TStream* stream);
    // Writes the records and the four orders (built here when none were loaded).
    void SaveToStream(TStream* stream);

    Integer GetOrgCount() const { return FSubsetActive ? Integer(FSubset.size()) : Integer(FCount); }
    void GetOrg(Integer row, TOrgRecord& record);
    Integer GetRecordIndex(Integer row) const;
    Integer IndexOfCode(Integer code) const;
    void GetOrgByCode(Integer code, TOrgRecord& record) const;
    void GetAddressText(Integer row, AnsiString& text);
    // The first row from `from` (0-based) to the last, then from the first row on, whose name or
    // address, lower-cased, begins with lowerText; -1 when none does.
    Integer FindRowBeginningWith(OrgRowText what, Integer from, std::string_view lowerText) const;
    // The row that shows the record of that index, -1 when none does.
    Integer RowOfRecord(Integer index) const;

    // 0 none, 1 name ascending, 2 name descending, 3 address ascending, 4 address descending.
    void SetSortKind(Byte kind);
    Byte GetSortKind() const { return FSortKind; }
    const TIndexArray& GetSortOrder() const;
    const TIndexArray& GetStoredOrder(Byte kind) const { return FStoredOrders[std::size_t(kind - 1)]; }
    void BuildSortOrder(Byte kind, TIndexArray& order) const;
    // Both directions of one order (ascendingKind 1: by name, 3: by address), the same as building
    // them one by one, for about half the work: the records' keys are ranked once.
    void BuildSortOrderPair(Byte ascendingKind, TIndexArray& ascending, TIndexArray& descending) const;

    // Found := record indexes of every record the constraints accept, ascending.
    void Filter(TConstraintList& constraints, TIndexArray& found) const;
    bool SetSubset(const TIndexArray& indexes);
    void ClearSubset();
    bool IsFiltered() const { return FSubsetActive; }
    const TIndexArray& GetSubset() const { return FSubset; }
    void ResetCache() { FCachedRow = -2; }

    const Byte* RecordPtr(Cardinal index) const { return GetItemPtr(index); }

private:
    // The folded names are made again when next needed.
    void RecordsChanging() override { FNameIndex.Clear(); }

    // The place of each record's key of that order among the distinct keys, ascending.
    std::vector<std::uint32_t> RankRecords(Byte kind) const;

    void ReadOrders(TStream* stream);
    void OrderSubset();
    // Whether the folded names cover the records, making them first when they do not.
    bool NameIndexReady() const;

    Integer FCachedRow = -2;
    TOrgRecord FCachedRecord;
    TIndexArray FSubset;
    bool FSubsetActive = false;
    Byte FSortKind = 0;
    std::array<TIndexArray, 4> FStoredOrders;
    mutable OrgNameIndex FNameIndex; // made at load, or at the first search after a change
};
