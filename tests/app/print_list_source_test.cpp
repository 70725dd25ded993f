/*
 * Checks how texts are picked and cut for the printed list and card, then the row source that
 * feeds the list report. The first two tests call plain functions with literal records. The others
 * run ListReportSource over the sample region: First, Next, Prior and IsEof move through the rows
 * of the global OrgList(), and GetValue answers a column by name for the current row. The subset
 * held by OrgList() is shared state, so a test that narrows it does so before First.
 */
#include "app/print_card_report.h"
#include "app/print_list_report.h"

#include "directory/comm_list.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "platform/rtl/variant.h"
#include "tests/app/search_sample.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ChooseListComms, TakesTheFirstRealPhoneFaxAndMail)
{
    // Kinds 1, 4 and 7 give a phone, 2 and 6 a fax, 8 a mail address. The first usable record of a
    // group wins: {7, "77-77"} before {1, "11-11"} yields 77-77, and the filler "000 0000" is
    // passed over.
    struct Case
    {
        const char* what;
        std::vector<ListCommEntry> records;
        const char* phone;
        const char* fax;
        const char* mail;
    };
    const Case cases[] = {
        {"none", {}, "", "", ""},
        {"each kind of phone counts", {{4, "8 900 1"}}, "8 900 1", "", ""},
        {"radio phone", {{7, "77-77"}, {1, "11-11"}}, "77-77", "", ""},
        {"first of several", {{1, "11-11"}, {1, "22-22"}}, "11-11", "", ""},
        {"the filler is no number: a later one is taken",
         {{1, "000 0000"}, {1, "33-33"}, {2, "000 0000"}, {6, "44-44"}},
         "33-33",
         "44-44",
         ""},
        {"only the filler", {{1, "000 0000"}}, "", "", ""},
        {"a phone-and-fax is a fax, never a phone", {{6, "55-55"}}, "", "55-55", ""},
        {"mail", {{8, "a@b.ru"}, {8, "c@d.ru"}}, "", "", "a@b.ru"},
        {"other kinds are left out", {{3, "x"}, {5, "y"}, {9, "z"}, {10, "w"}}, "", "", ""},
        {"all three in any order", {{8, "m@x.ru"}, {2, "66-66"}, {1, "99-99"}}, "99-99", "66-66", "m@x.ru"},
    };
    for (const Case& c : cases) {
        const ListComms chosen = ChooseListComms(c.records);
        EXPECT_EQ(chosen.Phone, c.phone) << c.what;
        EXPECT_EQ(chosen.Fax, c.fax) << c.what;
        EXPECT_EQ(chosen.EMail, c.mail) << c.what;
    }
}

TEST(CardCommentText, LeavesOutLabelsAndTheCodeOfMarks)
{
    EXPECT_EQ(CardCommentText(11, "красный"_cp), "");
    EXPECT_EQ(CardCommentText(10, "05заметка"_cp), "заметка"_cp);
    EXPECT_EQ(CardCommentText(10, "05"), "");
    // The two-character code is dropped before the length is limited: of 2 + 300 characters
    // exactly 264 y's remain, so the code takes nothing from the limit.
    EXPECT_EQ(CardCommentText(10, AnsiString(2, 'x') + AnsiString(300, 'y')), AnsiString(264, 'y'));
    EXPECT_EQ(CardCommentText(1, "после 18"_cp), "после 18"_cp);
}

class ListReportSourceTest : public ::testing::Test
{
protected:
    void SetUp() override { LoadSearchSample(); }
    AnsiString Value(const char* name)
    {
        // EXPECT is used because a googletest ASSERT needs a function returning void. An
        // unanswered name is recorded as a failure and the test goes on.
        Variant value;
        EXPECT_TRUE(Source.GetValue(name, value)) << name;
        return value.AsString();
    }
    ListReportSource Source;
};

TEST_F(ListReportSourceTest, WalksTheShownRowsAndAnswersTheirValues)
{
    OrgList()->SetSubset({4, 9, 2});
    Source.SetTexts("Аптеки"_cp, "Ормилан"_cp);
    std::vector<AnsiString> names;
    for (Source.First(); !Source.IsEof(); Source.Next()) {
        names.push_back(Value("Name"));
        TOrgRecord org;
        OrgList()->GetOrg(Source.GetRow(), org);
        EXPECT_EQ(names.back(), AnsiString(org.Name()));
        AnsiString address;
        OrgList()->GetAddressText(Source.GetRow(), address);
        EXPECT_EQ(Value("Address"), address);
        CommList()->SelectOrg(org.Code(), org.FirstComm());
        EXPECT_EQ(Value("ListTitle"), "Аптеки"_cp);
        EXPECT_EQ(Value("ListFooter"), "Ормилан"_cp);
    }
    EXPECT_EQ(names.size(), 3u);
    // The loop stops past the third row, so Prior steps back onto index 2. The index is a place in
    // the shown subset, not an organisation's number in the region.
    Source.Prior();
    EXPECT_EQ(Source.GetRow(), 2);
    EXPECT_FALSE(Source.IsEof());
    Variant other;
    EXPECT_FALSE(Source.GetValue("PAGE#", other)) << "left to the engine";
}

TEST_F(ListReportSourceTest, AListNoSearchNarrowedIsTitledAsEveryOrganisation)
{
    // Before any search (or after one with every field empty) the description is empty and the
    // list holds the whole region: the printed title says what the list is, not nothing.
    Source.SetTexts("", "Ормилан"_cp);
    EXPECT_EQ(Value("ListTitle"), "Все организации"_cp);
    Source.SetTexts("рубрики Аптеки"_cp, "Ормилан"_cp);
    EXPECT_EQ(Value("ListTitle"), "рубрики Аптеки"_cp);
}

TEST_F(ListReportSourceTest, AnEmptyListIsAtItsEndBeforeAnyRowIsRead)
{
    OrgList()->SetSubset({});
    // An empty subset must mean no rows, not an unfiltered list.
    ASSERT_EQ(OrgList()->GetOrgCount(), 0);
    Source.First();
    EXPECT_TRUE(Source.IsEof());
    EXPECT_EQ(Value("Name"), "");
    EXPECT_EQ(Value("Phone"), "");
}

TEST_F(ListReportSourceTest, ThePhoneColumnMatchesTheOrganisationsRecords)
{
    // Every organisation of the sample: the phone printed is the first real phone among all its
    // records, whatever rubric they belong to.
    Integer withPhone = 0;
    for (Source.First(); !Source.IsEof(); Source.Next()) {
        TOrgRecord org;
        OrgList()->GetOrg(Source.GetRow(), org);
        AnsiString expected;
        // FirstComm counts from 1, so 5 starts at index 4. A value of 0 is raised to 1 and starts
        // at index 0, where the code check below ends the walk if the record is another
        // organisation's.
        for (Cardinal i = Cardinal(std::max(org.FirstComm(), 1) - 1); i < CommList()->GetCount(); ++i) {
            TCommRecord record;
            std::copy(CommList()->RecordPtr(i), CommList()->RecordPtr(i) + TCommRecord::kSize,
                      record.Bytes.begin());
            // The walk relies on an organisation's records lying together: the first foreign code
            // ends them.
            if (record.OrgCode() != org.Code())
                break;
            const Integer kind = record.Kind();
            if ((kind == 1 || kind == 4 || kind == 7) && record.Number() != "000 0000") {
                expected = AnsiString(record.Number());
                break;
            }
        }
        withPhone += !expected.empty();
        ASSERT_EQ(Value("Phone"), expected) << Value("Name");
    }
    // Without this the test would also pass on a sample where both sides are empty for every row.
    EXPECT_GT(withPhone, 0);
}

} // namespace
