#include "directory/org_list.h"
#include "directory/region_data.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/streams.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Enough records that a search from one row reads most of them in storage order, not row order;
// names sort in another order than the records lie.
constexpr Integer kSearchedRecords = 6000;

class OrgRowSearch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TOrgList source;
        source.Reserve(kSearchedRecords);
        for (Integer i = 0; i < kSearchedRecords; ++i) {
            TOrgRecord r;
            r.SetI32(org_field::Code, i + 1);
            r.SetText(org_field::Name, org_field::NameWidth,
                      "Фирма "_cp + std::to_string(std::int64_t(i) * 7919 % kSearchedRecords));
            r.SetI32(org_field::House, i + 1);
            source.Append(r.Bytes.data(), 1);
        }
        TMemoryStream stream;
        source.SaveToStream(&stream);
        stream.SetPosition(0);
        List.LoadFromStream(&stream);
        List.SetSortKind(1);
    }

    // The row the search should find, read row by row from the texts the list shows.
    Integer Reference(OrgRowText what, Integer from, const AnsiString& lowerText)
    {
        AnsiString text;
        for (Integer k = 0; k < List.GetOrgCount(); ++k) {
            const Integer row = (from + k) % List.GetOrgCount();
            if (what == OrgRowText::Name) {
                TOrgRecord r;
                List.GetOrg(row, r);
                text = r.Name();
            } else {
                List.GetAddressText(row, text);
            }
            if (AnsiLowerCase(text).rfind(lowerText, 0) == 0)
                return row;
        }
        return -1;
    }

    TOrgList List;
};
} // namespace

TEST_F(OrgRowSearch, FindsTheFirstRowFromTheCurrentOneOnWrappingToTheTop)
{
    struct Case
    {
        OrgRowText What;
        const char* Text;
    };
    const Case cases[] = {
        {OrgRowText::Name, "фирма 5999"}, {OrgRowText::Name, "фирма 12"}, {OrgRowText::Name, "фирма 0"},
        {OrgRowText::Name, "х"},          {OrgRowText::Address, "5999"},  {OrgRowText::Address, "123"},
        {OrgRowText::Address, "1"},       {OrgRowText::Address, "q"},     {OrgRowText::Address, "59990"},
    };
    for (const Case& c : cases)
        for (Integer from : {0, 1, 2500, kSearchedRecords - 1}) {
            const AnsiString lower = Utf8ToCp1251(c.Text);
            const Integer expected = Reference(c.What, from, lower);
            EXPECT_EQ(List.FindRowBeginningWith(c.What, from, lower), expected) << c.Text << " from " << from;
        }
    // The far answers are there to be found: a name and an address that only one row begins with.
    EXPECT_NE(Reference(OrgRowText::Name, 0, Utf8ToCp1251("фирма 5999")), -1);
    EXPECT_EQ(Reference(OrgRowText::Address, 0, "q"), -1);
}
