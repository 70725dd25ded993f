/*
 * Checks which sort kind a button or header press selects, that sorting keeps the current item
 * current, and that typed letters find a row. The sample tests work on the shared organisation and
 * rubric lists, so their set-up loads the sample and returns the organisations to kind 1. Grid
 * rows count from 1 and list indexes from 0, hence the "row - 1" throughout.
 */
#include "app/search_incremental.h"
#include "app/search_list_sort.h"

#include "directory/org_list.h"
#include "directory/region_data.h"
#include "directory/rubric_list.h"
#include "platform/rtl/char_case.h"
#include "tests/app/search_sample.h"

#include <gtest/gtest.h>

TEST(ListSort, ButtonTagsAndHeaderPressesChooseTheKind)
{
    const std::pair<Integer, Byte> tags[] = {{0, 1}, {1, 3}, {2, 2}, {3, 4}};
    for (const auto& [tag, kind] : tags)
        EXPECT_EQ(OrgSortKindOfTag(tag), kind) << "tag " << tag;

    struct Press
    {
        Integer col;
        Byte current, next;
    };
    // Column 1 switches between kinds 1 and 2, column 2 between 3 and 4. Coming from the other
    // pair starts at 1 or 3, and other columns give 0.
    const Press presses[] = {{1, 1, 2}, {1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {2, 3, 4},
                             {2, 4, 3}, {2, 1, 3}, {2, 2, 3}, {0, 1, 0}, {3, 1, 0}};
    for (const Press& p : presses)
        EXPECT_EQ(OrgHeaderSortKind(p.col, p.current), p.next)
            << "column " << p.col << " kind " << int(p.current);
    EXPECT_EQ(RubricHeaderSortKind(3), 4);
    EXPECT_EQ(RubricHeaderSortKind(4), 3);
    EXPECT_EQ(RubricHeaderSortKind(0), 3);
}

namespace {
class ListSortOnSample : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoadSearchSample();
        OrgList()->SetSortKind(1);
    }
};

Integer OrgCodeAtRow(Integer row)
{
    TOrgRecord org;
    OrgList()->GetOrg(row - 1, org);
    return org.Code();
}
} // namespace

TEST_F(ListSortOnSample, SortingKeepsTheCurrentOrganisationCurrent)
{
    // The code identifies the organisation, since its row changes with each sort.
    const Integer code = OrgCodeAtRow(40);
    Integer row = SortOrgListKeepingRow(*OrgList(), 4, 40);
    EXPECT_EQ(OrgList()->GetSortKind(), 4);
    EXPECT_EQ(OrgCodeAtRow(row), code);
    // Must start from the row the first sort returned; row 40 may now hold another organisation.
    row = SortOrgListKeepingRow(*OrgList(), 2, row);
    EXPECT_EQ(OrgCodeAtRow(row), code);
    EXPECT_EQ(SortOrgListKeepingRow(*OrgList(), 1, 0), 1) << "no current row";

    // Not shown after the sort: row 1.
    OrgList()->SetSubset({});
    EXPECT_EQ(SortOrgListKeepingRow(*OrgList(), 3, 1), 1);
}

TEST_F(ListSortOnSample, TheRubricHeaderKeepsTheCurrentRubric)
{
    TRubricRecord before, after;
    RubricList()->GetRubric(9, before);
    const Integer row = SortRubricsKeepingRow(*RubricList(), 4, 10);
    RubricList()->GetRubric(row - 1, after);
    EXPECT_EQ(after.RowId(), before.RowId());
    // Without a real move the check of the row id would prove nothing.
    EXPECT_NE(row, 10);
    EXPECT_EQ(SortRubricsKeepingRow(*RubricList(), 3, row), 10);
}

TEST_F(ListSortOnSample, TypingInTheAddressColumnFindsTheAddressFromTheCurrentRowOn)
{
    SetShowPostalIndex(false);
    IncrementalSearch search;
    const auto addresses = OrgListSearch(OrgList(), 2);
    const Integer count = OrgList()->GetOrgCount();
    Integer row = 0;
    // The letters build up inside the search while the current row stays 100; only the last result
    // counts.
    for (char c : "нев"_cp)
        row = search.Type(c, 100, count, addresses);
    ASSERT_GE(row, 1);
    AnsiString address;
    OrgList()->GetAddressText(row - 1, address);
    EXPECT_EQ(AnsiLowerCase(address).rfind("нев"_cp, 0), 0u) << address;
    // Every row between the current one and the found one starts otherwise.
    for (Integer r = 100; r != row; r = r % count + 1) {
        OrgList()->GetAddressText(r - 1, address);
        EXPECT_NE(AnsiLowerCase(address).rfind("нев"_cp, 0), 0u) << r;
    }
    SetShowPostalIndex(true);

    // The name column and the rubric grid compare names.
    IncrementalSearch byName;
    TOrgRecord fifth;
    OrgList()->GetOrg(4, fifth);
    // The current row counts as a candidate: the first letter of its own name stays on row 5.
    EXPECT_EQ(byName.Type(fifth.Name()[0], 5, count, OrgListSearch(OrgList(), 1)), 5);
    IncrementalSearch rubric;
    // A capital is typed and the result compared in lower case, so either case of the letter will
    // do.
    const Integer found =
        rubric.Type("Д"_cp[0], 1, RubricList() -> GetCount(), RubricSearch(RubricList()));
    ASSERT_GE(found, 1);
    TRubricRecord record;
    RubricList()->GetRubric(found - 1, record);
    EXPECT_EQ(AnsiLowerChar(record.Name()[0]), "д"_cp[0]);
}
