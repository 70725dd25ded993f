#include "directory/constraints.h"
#include "directory/org_list.h"
#include "directory/text_match.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/streams.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace
{
TOrgRecord NamedOrg(Integer code, std::string_view utf8Name)
{
    TOrgRecord r;
    r.SetI32(org_field::Code, code);
    r.SetText(org_field::Name, org_field::NameWidth, Utf8ToCp1251(utf8Name));
    return r;
}

const char* const kNames[] = {"Северная звезда",       "СЕВЕРНАЯ ЗВЕЗДА, ООО", "Звезда северная", "Ёлка",
                              "ёлочка",                "Елка",                 "Кафе *северная*", "",
                              "северный ветер",        "Аптека Северная"};

// Room is left for two more records.
void AppendNames(TOrgList& list)
{
    list.Reserve(Cardinal(std::size(kNames)) + 2);
    Integer code = 1;
    for (const char* name : kNames) {
        const TOrgRecord r = NamedOrg(code++, name);
        list.Append(r.Bytes.data(), 1);
    }
}

TIndexArray FoundByName(const TOrgList& list, std::string_view utf8Mask)
{
    TConstraintList constraints;
    constraints.AddOrgName(Utf8ToCp1251(utf8Mask), kMatchMask);
    TIndexArray found;
    list.Filter(constraints, found);
    return found;
}

// The same question asked of each record's own name, one by one.
TIndexArray FoundRecordByRecord(const TOrgList& list, std::string_view utf8Mask)
{
    TOrgNameConstraint name(kMatchMask, Utf8ToCp1251(utf8Mask));
    TIndexArray found;
    for (Cardinal i = 0; i < list.GetCount(); ++i)
        if (name.Matches(list.RecordPtr(i)))
            found.push_back(Integer(i));
    return found;
}
} // namespace

TEST(OrgNameSearch, FindsWhatEachNameMatchesFoldingCyrillicCase)
{
    TOrgList list;
    AppendNames(list);
    struct Case
    {
        const char* Mask;
        TIndexArray Expected;
    };
    const Case cases[] = {
        {"*северная*", {0, 1, 2, 6, 9}},
        {"*СЕВЕРНАЯ*ЗВЕЗДА*", {0, 1}}, // the two words in their order only
        {"*звезда*северная*", {2}},
        {"*ёлка*", {3}},  // ё and Ё fold into each other, never into е
        {"*ЁЛ*", {3, 4}},
        {"*елка*", {5}},
        {"*север?ая*", {0, 1, 2, 6, 9}},
        {"*северная", {2, 9}}, // the last piece ends the name
        {"северн*", {0, 1, 8}},
        {"*луна*", {}},
        {"*", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"", {7}}, // an empty mask is equal to the empty name alone
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FoundByName(list, c.Mask), c.Expected) << c.Mask;
        EXPECT_EQ(FoundByName(list, c.Mask), FoundRecordByRecord(list, c.Mask)) << c.Mask;
    }
}

// Names that fill their field to its last byte (no terminator in the record) sit in the folded
// buffer beside short and empty ones without running into their neighbours.
TEST(OrgNameSearch, NamesFillingTheirFieldAreFoundWhole)
{
    TOrgList list;
    const std::string full(org_field::NameWidth - 1, 'a');
    const std::string names[] = {full + "z", "", "za", full + "b", "zaa"};
    list.Reserve(Cardinal(std::size(names)));
    Integer code = 1;
    for (const std::string& name : names) {
        const TOrgRecord r = NamedOrg(code++, name);
        list.Append(r.Bytes.data(), 1);
    }
    struct Case
    {
        const char* Mask;
        TIndexArray Expected;
    };
    const Case cases[] = {{"*Z", {0}}, {"*za*", {2, 4}}, {"*ab", {3}}, {"*aaz", {0}}, {"", {1}}};
    for (const Case& c : cases) {
        EXPECT_EQ(FoundByName(list, c.Mask), c.Expected) << c.Mask;
        EXPECT_EQ(FoundByName(list, c.Mask), FoundRecordByRecord(list, c.Mask)) << c.Mask;
    }
}

TEST(OrgNameSearch, OtherConstraintsStillApplyToTheNamesFound)
{
    TOrgList list;
    AppendNames(list);
    TConstraintList constraints;
    constraints.AddOrgName(Utf8ToCp1251("*северн*"), kMatchMask);
    constraints.AddConstraint(TOrgCodeConstraint::CreateWithCodes({2, 3, 9, 10}));
    TIndexArray found;
    list.Filter(constraints, found);
    EXPECT_EQ(found, (TIndexArray{1, 2, 8, 9}));
}

TEST(OrgNameSearch, ChangedRecordsAreSearchedAsTheyAreNow)
{
    // Loaded from a file, then written over in place: the search sees the record as it is now.
    TOrgList source;
    AppendNames(source);
    TMemoryStream stream;
    source.SaveToStream(&stream);
    stream.SetPosition(0);
    TOrgList loaded;
    loaded.LoadFromStream(&stream);
    ASSERT_EQ(FoundByName(loaded, "*ель*"), TIndexArray{});
    const TOrgRecord renamed = NamedOrg(6, "Северная ель");
    loaded.WriteItems(renamed.Bytes.data(), 5, 1);
    EXPECT_EQ(FoundByName(loaded, "*ель*"), TIndexArray{5});

    // Grown and cut after a search.
    TOrgList grown;
    AppendNames(grown);
    ASSERT_EQ(FoundByName(grown, "*ель*"), TIndexArray{});
    const TOrgRecord added = NamedOrg(11, "Ель и сосна");
    grown.Append(added.Bytes.data(), 1);
    EXPECT_EQ(FoundByName(grown, "*ель*"), TIndexArray{10});
    grown.SetCount(10);
    EXPECT_EQ(FoundByName(grown, "*ель*"), TIndexArray{});
}
