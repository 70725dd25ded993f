/*
 * Feeds the printed list of organisations one row at a time. First, Next and Prior move the row
 * counter and call ReadRow, which copies the current organisation's name, address and
 * communication numbers into fields; GetValue then answers from those fields alone and does not
 * touch the directory. The row counter and the list size decide IsEof, so a position outside the
 * list yields blanks.
 */
#include "app/print_list_report.h"

#include "directory/comm_list.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "platform/rtl/variant.h"

#include <algorithm>
#include <vector>

namespace {
constexpr std::string_view kNoNumberFiller = "000 0000";

bool IsPhoneKind(Integer kind)
{
    return kind == 1 || kind == 4 || kind == 7;
}
bool IsFaxKind(Integer kind)
{
    return kind == 2 || kind == 6;
}
constexpr Integer kEMailKind = 8;
constexpr std::string_view kWholeListTitle = "Все организации"_cpv;

// The organisation's records in the communication list, every rubric together, in their order.
std::vector<TCommRecord> OrgComms(const TOrgRecord& org)
{
    std::vector<TCommRecord> records;
    TCommList* comms = CommList();
    const Integer first = org.FirstComm();
    if (!comms || first < 1)
        return records;
    // FirstComm counts from 1, so a value of 5 starts at index 4, and a value below 1 means no
    // records. The loop relies on the records of one organisation standing next to each other: the
    // first record with another code ends it.
    for (Cardinal i = Cardinal(first - 1); i < comms->GetCount(); ++i) {
        TCommRecord record;
        const Byte* bytes = comms->RecordPtr(i);
        std::copy(bytes, bytes + TCommRecord::kSize, record.Bytes.begin());
        if (record.OrgCode() != org.Code())
            break;
        records.push_back(record);
    }
    return records;
}
} // namespace

ListComms ChooseListComms(std::span<const ListCommEntry> records)
{
    ListComms chosen;
    bool havePhone = false, haveFax = false, haveMail = false;
    for (const ListCommEntry& record : records) {
        const bool filler = record.Number == kNoNumberFiller;
        // A filler fails its own branch and matches no other, so it is passed over without taking
        // the column. With kinds 1 "000 0000", 4 "123 4567" and 7 "765 4321", Phone becomes "123
        // 4567". E-mail records are not compared with the filler.
        if (!havePhone && IsPhoneKind(record.Kind) && !filler) {
            chosen.Phone = AnsiString(record.Number);
            havePhone = true;
        } else if (!haveFax && IsFaxKind(record.Kind) && !filler) {
            chosen.Fax = AnsiString(record.Number);
            haveFax = true;
        } else if (!haveMail && record.Kind == kEMailKind) {
            chosen.EMail = AnsiString(record.Number);
            haveMail = true;
        }
    }
    return chosen;
}

void ListReportSource::SetTexts(const AnsiString& title, const AnsiString& footer)
{
    FTitle = title.empty() ? AnsiString(kWholeListTitle) : title;
    FFooter = footer;
}

void ListReportSource::First()
{
    FRow = 0;
    ReadRow();
}

void ListReportSource::Next()
{
    ++FRow;
    ReadRow();
}

void ListReportSource::Prior()
{
    --FRow;
    ReadRow();
}

bool ListReportSource::IsEof() const
{
    // Without a list the count is 0, so row 0 is already the end. With three rows, row 3 is the
    // end, while row -1, reached by Prior from row 0, is not.
    const Integer count = OrgList() ? OrgList()->GetOrgCount() : 0;
    return FRow >= 0 && FRow >= count;
}

void ListReportSource::ReadRow()
{
    // Cleared before the range test, so a row before the start or past the end shows blanks and
    // not the values of the row read earlier.
    FHasRow = false;
    FName.clear();
    FAddress.clear();
    FComms = ListComms();
    TOrgList* orgs = OrgList();
    if (!orgs || FRow < 0 || FRow >= orgs->GetOrgCount())
        return;
    TOrgRecord org;
    orgs->GetOrg(FRow, org);
    FName = AnsiString(org.Name());
    orgs->GetAddressText(FRow, FAddress);
    const std::vector<TCommRecord> records = OrgComms(org);
    std::vector<ListCommEntry> entries;
    // The entries hold only views of the numbers, so records must stay alive and unchanged until
    // ChooseListComms has copied the chosen ones into its own strings.
    entries.reserve(records.size());
    for (const TCommRecord& record : records)
        entries.push_back({record.Kind(), record.Number()});
    FComms = ChooseListComms(entries);
    FHasRow = true;
}

bool ListReportSource::GetValue(const AnsiString& name, Variant& value) const
{
    const std::pair<std::string_view, const AnsiString*> answers[] = {
        {"Name", &FName},         {"Address", &FAddress}, {"Phone", &FComms.Phone}, {"Fax", &FComms.Fax},
        {"EMail", &FComms.EMail}, {"ListTitle", &FTitle}, {"ListFooter", &FFooter},
    };
    for (const auto& [answerName, text] : answers)
        if (name == answerName) {
            value = Variant(*text);
            return true;
        }
    return false;
}
