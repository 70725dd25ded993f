/*
 * Translates between sort buttons, header clicks and the sort kinds of the two lists, and re-sorts
 * a list while following its current row. The two lists number their kinds separately: 3 and 4
 * mean address order for organisations but name order for rubrics, so the constants must not be
 * mixed.
 */
#include "app/search_list_sort.h"

#include "directory/org_list.h"
#include "directory/rubric_list.h"

namespace {
constexpr Byte kByNameAscending = 1, kByNameDescending = 2, kByAddressAscending = 3, kByAddressDescending = 4;
constexpr Byte kRubricsAscending = 3, kRubricsDescending = 4;
} // namespace

Byte OrgSortKindOfTag(Integer tag)
{
    // Indexed by tag, so the order of the entries matters: tag 1 gives kind 3 and tag 2 gives kind
    // 2.
    static constexpr Byte kKinds[] = {kByNameAscending, kByAddressAscending, kByNameDescending,
                                      kByAddressDescending};
    return tag >= 0 && tag < 4 ? kKinds[tag] : kByNameAscending;
}

const char* OrgSortButtonOfKind(Byte kind)
{
    switch (kind) {
    case kByNameDescending: return "bbListSortByNameDesc";
    case kByAddressAscending: return "bbListSortByAddress";
    case kByAddressDescending: return "bbListSortByAddressDesc";
    default: return "bbListSortByName";
    }
}

Byte OrgHeaderSortKind(Integer col, Byte currentKind)
{
    if (col == 1)
        return currentKind == kByNameAscending ? kByNameDescending : kByNameAscending;
    // From kind 3 a press gives 4; from any other kind, 4 or 1 alike, it gives 3.
    if (col == 2)
        return currentKind == kByAddressAscending ? kByAddressDescending : kByAddressAscending;
    return 0;
}

Byte RubricHeaderSortKind(Byte currentKind)
{
    return currentKind == kRubricsAscending ? kRubricsDescending : kRubricsAscending;
}

Integer SortOrgListKeepingRow(TOrgList& orgs, Byte kind, Integer currentRow)
{
    const bool anyCurrent = currentRow >= 1 && currentRow <= orgs.GetOrgCount();
    // The record index must be taken before sorting, because afterwards the same row number may
    // show another organisation.
    const Integer index = anyCurrent ? orgs.GetRecordIndex(currentRow - 1) : -1;
    orgs.SetSortKind(kind);
    const Integer row = index >= 0 ? orgs.RowOfRecord(index) : -1;
    return row >= 0 ? row + 1 : 1;
}

Integer SortRubricsKeepingRow(TRubricList& rubrics, Byte kind, Integer currentRow)
{
    // An id of 0 stands for no current row, such as the header, and leads to row 1 after the sort.
    Integer id = 0;
    TRubricRecord record;
    if (currentRow >= 1 && currentRow <= rubrics.GetCount()) {
        rubrics.GetRubric(currentRow - 1, record);
        id = record.RowId();
    }
    rubrics.SetSortKind(kind);
    if (id == 0)
        return 1;
    // The row is found again by its id, since its position has changed with the order.
    for (Integer row = 0; row < rubrics.GetCount(); ++row) {
        rubrics.GetRubric(row, record);
        if (record.RowId() == id)
            return row + 1;
    }
    return 1;
}
