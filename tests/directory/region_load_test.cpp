/*
 * Loads sample region data from disk and checks the lists it yields against answers computed
 * directly from the generator's model. The RegionLoad tests read the unchanged sample, loaded
 * before each test and freed after it. Most RegionLoadErrors tests copy the sample, damage or
 * replace files in the copy, load it, and then check the messages, the lists and the user's files.
 * The lists are reached through global accessors, so a test frees its data before the next load
 * and reads the user folder's path while the data is loaded. Favourites get the closest attention:
 * which copy is read, what is set aside, and when a save must not write.
 */
#include "tests/directory/sample_fixture.h"
#include "tests/support/gate.h"

#include "directory/comm_list.h"
#include "directory/constraints.h"
#include "directory/directory_strings.h"
#include "directory/img_cache.h"
#include "directory/lookup_lists.h"
#include "directory/org_history.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "directory/rubric_list.h"
#include "platform/forms/graphic.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/program_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <tuple>

namespace fs = std::filesystem;

namespace
{
// Plain, independent answers computed from the generator's model.
AnsiString Lower(std::string_view text)
{
    return AnsiLowerCase(text);
}

// Both sides are lowercased, so callers may pass either case. An empty part would match every
// text.
bool Has(std::string_view text, std::string_view part)
{
    return Lower(text).find(Lower(part)) != AnsiString::npos;
}

// Answers nullptr for a code the list does not have, so callers test the pointer before reading
// the name. The pointer refers into the list passed in.
const SampleNamed* Find(const std::vector<SampleNamed>& list, Integer code)
{
    for (const SampleNamed& item : list)
        if (item.Code == code)
            return &item;
    return nullptr;
}

// An organisation's rubrics are taken from its communication records; one record under a wanted
// rubric is enough.
bool InAnyRubric(const SampleOrg& o, const std::vector<Integer>& rubrics)
{
    for (const SampleComm& c : o.Comms)
        if (std::find(rubrics.begin(), rubrics.end(), c.RubricCode) != rubrics.end())
            return true;
    return false;
}

// Drops blanks and hyphens only; any other character stays and takes part in the match.
std::string Digits(std::string_view number)
{
    std::string out;
    for (char c : number)
        if (c != ' ' && c != '-')
            out.push_back(c);
    return out;
}

// Only the record's number is stripped here, so the fragment must come without blanks and hyphens:
// a search for "45-6" is checked with "456", which is found in 12-34-56. Kinds other than the five
// listed do not count as phones.
bool HasPhone(const SampleOrg& o, std::string_view fragment)
{
    for (const SampleComm& c : o.Comms) {
        const bool phone = c.Kind == 1 || c.Kind == 2 || c.Kind == 4 || c.Kind == 6 || c.Kind == 7;
        if (phone && Digits(c.Number).find(fragment) != std::string::npos)
            return true;
    }
    return false;
}

// Looks in the comments of kinds 10 and 11 alone, so the same word in the comment of a phone
// record does not count.
bool HasDescriptionWord(const SampleOrg& o, std::string_view word)
{
    for (const SampleComm& c : o.Comms)
        if ((c.Kind == 10 || c.Kind == 11) && Has(c.Comment, word))
            return true;
    return false;
}

// Collects zero-based positions in the model's order. The filter's result is compared with this as
// a whole array, so it must come in ascending order as well.
TIndexArray Expected(const std::function<bool(const SampleOrg&)>& accepts)
{
    TIndexArray found;
    const auto& orgs = Sample().Region78.Orgs;
    for (std::size_t i = 0; i < orgs.size(); ++i)
        if (accepts(orgs[i]))
            found.push_back(Integer(i));
    return found;
}

class RegionLoad : public ::testing::Test
{
protected:
    // The load answers its error messages as text, empty when there were none. A failure here
    // makes the test framework skip the test body, while TearDown still runs.
    void SetUp() override { ASSERT_EQ(LoadRegion(Sample().Root, Sample().UserData), ""); }
    void TearDown() override { FreeCommonData(); }
};
}

TEST_F(RegionLoad, EveryListAnswersByIndexCodeAndSearch)
{
    const SampleRegion& model = Sample().Region78;
    ASSERT_TRUE(IsDataLoaded());
    EXPECT_EQ(OrgList()->GetOrgCount(), Integer(model.Orgs.size()));
    EXPECT_EQ(CommList()->GetCount(), Cardinal(model.CommCount()));
    EXPECT_EQ(StreetList()->GetCount(), Integer(model.Streets.size()));

    TOrgRecord org;
    // No sort kind or subset has been set, so row 10 is expected to be the model's organisation
    // 10, and IndexOfCode to answer the same zero-based positions.
    OrgList()->GetOrg(10, org);
    EXPECT_EQ(org.Code(), model.Orgs[10].Code);
    EXPECT_EQ(OrgList()->IndexOfCode(model.Orgs[321].Code), 321);

    TStreetRecord street;
    StreetList()->FindByCode(model.Streets[7].Code, street);
    EXPECT_EQ(street.Name(), model.Streets[7].Name);
    TIndexArray found;
    // The search answers street codes, not positions, which is why the expected array collects
    // codes.
    StreetList()->Search("садовая"_cp, true, kMatchContains, nullptr, nullptr, found);
    TIndexArray expected;
    for (const SampleNamed& s : model.Streets)
        if (Has(s.Name, "садовая"_cp))
            expected.push_back(s.Code);
    EXPECT_EQ(found, expected);
    // Without this check, two empty arrays would pass as equal.
    EXPECT_FALSE(found.empty());

    TRubricRecord rubric;
    RubricList()->FindByCode(100, rubric);
    EXPECT_EQ(rubric.Name(), model.Rubrics[0].Name);
    EXPECT_EQ(RubricList()->GetCheckedCount(), Integer(model.Rubrics.size()));

    // The organisation card: a run of communication records and its rubrics.
    const SampleOrg& o = model.Orgs[4];
    // Selecting an organisation takes its code together with the index of its first communication
    // record.
    CommList()->SelectOrg(o.Code, o.FirstComm);
    // Counts the records under rubric code 0; the comparison adds 1 for each of them. The selected
    // run may hold more, so this is only a lower bound.
    Integer zeroRubric = 0;
    for (const SampleComm& c : o.Comms)
        zeroRubric += c.RubricCode == 0;
    EXPECT_GE(CommList()->GetCommCount(), zeroRubric);
    EXPECT_FALSE(CommList()->GetOrgRubrics().empty());

    EXPECT_EQ(Favourites()->GetCount(), Integer(model.Favourites.size()));
    EXPECT_EQ(Favourites()->Item(0).Orgs, model.Favourites[0].Orgs);
}

// The found list's card shows the numbers and coloured lines of one rubric of the organisation (the
// first ticked one): whichever rubric a firm is found through, a phone must stand under it, not only
// a fax, and with every rubric ticked its coloured line shows.
TEST_F(RegionLoad, EveryRubricOfAnOrganisationListsAPhone)
{
    // The counters are checked after the loop, so that the test cannot pass by never reaching its
    // inner checks.
    int checked = 0, coloured = 0;
    for (const SampleOrg& o : Sample().Region78.Orgs) {
        CommList()->SelectOrg(o.Code, o.FirstComm);
        // Coloured lines are demanded only of organisations that have a coloured record. The
        // second argument of FormatComms chooses what is written: 4 for these lines, 1 and 2 below
        // for the phone and the card.
        if (CommList()->HasColorRecord(o.FirstComm)) {
            AnsiString lines;
            CommList()->FormatComms(o.FirstComm, 4, CommList()->GetOrgRubrics().at(0), lines);
            EXPECT_FALSE(lines.empty()) << "organisation " << o.Code;
            ++coloured;
        }
        for (const Integer rubric : CommList()->GetOrgRubrics()) {
            AnsiString phone, card;
            CommList()->FormatComms(o.FirstComm, 1, rubric, phone);
            CommList()->FormatComms(o.FirstComm, 2, rubric, card);
            // Has to stop the test: an empty phone would be found at position 0 of any card, and
            // the next check would prove nothing.
            ASSERT_FALSE(phone.empty()) << "organisation " << o.Code << ", rubric " << rubric;
            EXPECT_NE(card.find(phone), AnsiString::npos) << card;
            ++checked;
        }
    }
    // A total above the number of organisations means that at least one of them was checked under
    // several rubrics.
    EXPECT_GT(checked, int(Sample().Region78.Orgs.size()));
    EXPECT_GT(coloured, 0);
}

// A firm stands once under each of its rubrics: a rubric given twice printed its phone twice in the
// found list's card and in the card window.
TEST_F(RegionLoad, NoOrganisationListsANumberTwiceUnderOneRubric)
{
    // This test reads the generator's model only, so a failure points at the sample data and not
    // at the lists.
    int numbers = 0;
    for (const SampleOrg& o : Sample().Region78.Orgs) {
        // A new set for each organisation, since different firms may share a number. The same
        // number under another rubric or of another kind is no repeat either.
        std::set<std::tuple<Integer, Integer, AnsiString>> seen;
        for (const SampleComm& c : o.Comms) {
            if (c.Number.empty())
                continue;
            ++numbers;
            // insert answers false in its second member when the same rubric, kind and number are
            // already in the set.
            EXPECT_TRUE(seen.insert({c.RubricCode, c.Kind, c.Number}).second)
                << "organisation " << o.Code << ", rubric " << c.RubricCode << ": " << c.Number;
        }
    }
    EXPECT_GT(numbers, int(Sample().Region78.Orgs.size()));
}

// Each case pairs a constraint, as a caller would build it, with a predicate that decides the same
// question from the model. Both answers must be the same array of positions.
TEST_F(RegionLoad, EveryConstraintKindMatchesTheModel)
{
    const SampleRegion& model = Sample().Region78;
    const TIndexArray rubrics = {100, 103, 107, 111, 115};
    // The lambda is called on the spot so that the array of codes 100 to 119 can be const.
    const TIndexArray twentyRubrics = [] {
        TIndexArray codes;
        for (Integer c = 100; c < 120; ++c)
            codes.push_back(c);
        return codes;
    }();
    const Integer someCode = model.Orgs[77].Code;
    const SampleOrg& pointOrg = model.Orgs[5];
    struct Case
    {
        // The name also steers the test: a case whose name contains "nothing" may have an empty
        // result, while the others must have matches in the sample.
        const char* Name;
        std::function<void(TConstraintList&)> Build;
        std::function<bool(const SampleOrg&)> Accepts;
    };
    // The lambdas refer to the locals above, which outlive the loop that runs them. Two cases give
    // a number of blanks and hyphens alone, which leaves no digits to look for: without a
    // description it must match nothing rather than everything, and with one the description alone
    // decides.
    const Case cases[] = {
        {"name mask of two words", [](TConstraintList& c) { c.AddOrgName("*северная*звезда*"_cp, kMatchMask); },
         [](const SampleOrg& o) { return Has(o.Name, "северная звезда"_cp); }},
        {"name with ё in the mask",
         [](TConstraintList& c) { c.AddOrgName("*ЁЛОЧН*"_cp, kMatchMask); },
         [](const SampleOrg& o) { return Has(o.Name, "ёлочн"_cp); }},
        {"settlement, street and house",
         [](TConstraintList& c) {
             // Constraints added to the same list narrow each other: the predicate requires the
             // settlement, the street and the house together.
             c.AddSettlements(nullptr, "санкт"_cp, kMatchContains);
             c.AddStreets({}, "садовая"_cp, kMatchContains);
             c.AddHouse("1", kMatchBeginsWith);
         },
         [&model](const SampleOrg& o) {
             const SampleNamed* s = Find(model.Settlements, o.SettlementCode);
             const SampleNamed* st = Find(model.Streets, o.StreetCode);
             // The house number is matched as text from its start: 1, 12 and 103 pass for "1",
             // while 21 does not.
             return s && Has(s->Name, "санкт"_cp) && st && Has(st->Name, "садовая"_cp) &&
                    std::to_string(o.House).rfind("1", 0) == 0;
         }},
        {"house equal", [](TConstraintList& c) { c.AddHouse("12", kMatchEquals); },
         [](const SampleOrg& o) { return o.House == 12; }},
        {"building part", [](TConstraintList& c) { c.AddCorpus("а"_cp, kMatchEquals); },
         [](const SampleOrg& o) { return Lower(o.PartText) == "а"_cp; }},
        {"district", [](TConstraintList& c) { c.AddDistricts({}, "Невский"_cp, kMatchEquals); },
         [&model](const SampleOrg& o) {
             const SampleNamed* d = Find(model.Districts, o.DistrictCode);
             return d && d->Name == "Невский"_cp;
         }},
        {"metro station", [](TConstraintList& c) { c.AddMetroStations({}, "звёздная"_cp, kMatchEquals); },
         [&model](const SampleOrg& o) {
             const SampleNamed* m = Find(model.Metro, o.MetroCode);
             // The constraint spells the station in lower case, so the model's name is lowercased
             // before the two are compared.
             return m && Lower(m->Name) == "звёздная"_cp;
         }},
        {"a set of 20 rubrics", [&twentyRubrics](TConstraintList& c) { c.AddRubrics(twentyRubrics); },
         [&twentyRubrics](const SampleOrg& o) { return InAnyRubric(o, twentyRubrics); }},
        {"phone fragment", [](TConstraintList& c) { c.AddComm({}, "45-6", 0, kMatchContains, {}, 0); },
         [](const SampleOrg& o) { return HasPhone(o, "456"); }},
        {"phone of only hyphens finds nothing", [](TConstraintList& c) { c.AddComm({}, " - ", 0, kMatchContains, {}, 0); },
         [](const SampleOrg&) { return false; }},
        {"phone of only hyphens with a description searches by the description",
         [](TConstraintList& c) { c.AddComm({}, " - ", 0, kMatchContains, "*доставка*"_cp, kMatchMask); },
         [](const SampleOrg& o) { return HasDescriptionWord(o, "доставка"_cp); }},
        {"description words", [](TConstraintList& c) { c.AddComm({}, {}, -1, kMatchContains, "*доставка*"_cp, kMatchMask); },
         [](const SampleOrg& o) { return HasDescriptionWord(o, "доставка"_cp); }},
        {"area rectangle", [](TConstraintList& c) { c.AddArea({110000, 95000, 112500, 96500}, 0); },
         [](const SampleOrg& o) { return o.MapX >= 110000 && o.MapX <= 112500 && o.MapY >= 95000 && o.MapY <= 96500; }},
        {"area circle", [](TConstraintList& c) { c.AddArea({110000, 95500, 111000, 96500}, 2); },
         [](const SampleOrg& o) {
             // The circle is the one inscribed in the given rectangle: 110000 to 111000 by 95500
             // to 96500 gives the centre (110500, 96000) and the radius 500.
             const double dx = o.MapX - 110500.0, dy = o.MapY - 96000.0;
             // The small margin keeps a point lying exactly on the circle from being lost to
             // rounding.
             return std::sqrt(dx * dx + dy * dy) - 500.0 < 1e-5;
         }},
        {"area point",
         [&pointOrg](TConstraintList& c) { c.AddArea({pointOrg.MapX, pointOrg.MapY, 0, 0}, 1); },
         [&pointOrg](const SampleOrg& o) {
             // A point matches within 0.05 on each axis separately, which is a small square and
             // not a circle. Only the first two coordinates of the area are used.
             return std::fabs(o.MapX - pointOrg.MapX) <= 0.05f + 1e-5f && std::fabs(o.MapY - pointOrg.MapY) <= 0.05f + 1e-5f;
         }},
        {"district and metro together",
         [](TConstraintList& c) {
             c.AddDistricts({}, "Невский"_cp, kMatchEquals);
             c.AddMetroStations({}, "пионерская"_cp, kMatchEquals);
         },
         [&model](const SampleOrg& o) {
             const SampleNamed* d = Find(model.Districts, o.DistrictCode);
             const SampleNamed* m = Find(model.Metro, o.MetroCode);
             return d && d->Name == "Невский"_cp && m && Lower(m->Name) == "пионерская"_cp;
         }},
        {"rubrics with a phone", [&rubrics](TConstraintList& c) { c.AddComm(rubrics, "12", 0, kMatchContains, {}, 0); },
         [&rubrics](const SampleOrg& o) { return InAnyRubric(o, rubrics) && HasPhone(o, "12"); }},
        {"organisation code", [someCode](TConstraintList& c) { c.AddConstraint(TOrgCodeConstraint::CreateWithCode(someCode)); },
         [someCode](const SampleOrg& o) { return o.Code == someCode; }},
        {"combined: rubrics, area and name",
         [&rubrics](TConstraintList& c) {
             // Three different kinds of constraint at once: an organisation must pass all of them,
             // as the predicate's chain of conditions says.
             c.AddRubrics(rubrics);
             c.AddArea({108000, 93000, 111000, 96000}, 0);
             c.AddOrgName("*ая*"_cp, kMatchMask);
         },
         [&rubrics](const SampleOrg& o) {
             return InAnyRubric(o, rubrics) && o.MapX >= 108000 && o.MapX <= 111000 && o.MapY >= 93000 &&
                    o.MapY <= 96000 && Has(o.Name, "ая"_cp);
         }},
    };
    for (const Case& c : cases) {
        // A new list for each case, so that no constraint carries over to the next one.
        TConstraintList constraints;
        c.Build(constraints);
        TIndexArray found;
        OrgList()->Filter(constraints, found);
        const TIndexArray expected = Expected(c.Accepts);
        EXPECT_EQ(found, expected) << c.Name;
        // Guards the sample: a case without matches would pass even if the constraint rejected
        // everything.
        if (std::string(c.Name).find("nothing") == std::string::npos) {
            EXPECT_FALSE(expected.empty()) << c.Name << ": the sample should have matches";
        }
    }
}

TEST_F(RegionLoad, FoundSetFollowsTheSortOrder)
{
    TConstraintList constraints;
    constraints.AddArea({105000, 90000, 111000, 96000}, 0);
    TIndexArray found;
    OrgList()->Filter(constraints, found);
    OrgList()->SetSortKind(1);
    // Once the subset is set, GetOrgCount and GetOrg refer to its rows alone, in the order chosen
    // above.
    ASSERT_TRUE(OrgList()->SetSubset(found));
    TOrgRecord previous, current;
    for (Integer row = 0; row < OrgList()->GetOrgCount(); ++row) {
        OrgList()->GetOrg(row, current);
        if (row > 0) {
            // The group decides first and the name only within a group. Equal names are allowed
            // next to each other, hence <= 0.
            const bool ordered = previous.SortGroup() < current.SortGroup() ||
                                 (previous.SortGroup() == current.SortGroup() &&
                                  AnsiCompareStr(previous.Name(), current.Name()) <= 0);
            EXPECT_TRUE(ordered) << "row " << row;
        }
        previous = current;
    }
    // The subset must neither lose nor add rows; the loop above checks their order only.
    EXPECT_EQ(OrgList()->GetOrgCount(), Integer(found.size()));
}

// "Sorted by address" reads down the streets by name, as the address lines show them, house after
// house; descending is the same list backwards.
TEST_F(RegionLoad, TheAddressOrderGoesByStreetNameAndHouse)
{
    OrgList()->SetSortKind(3);
    // Records hold a street's code while the order goes by its name, so the names are looked up
    // here.
    std::map<Integer, AnsiString> streets;
    for (const SampleNamed& s : Sample().Region78.Streets)
        streets[s.Code] = s.Name;
    TOrgRecord previous, current;
    int compared = 0;
    for (Integer row = 0; row < OrgList()->GetOrgCount(); ++row) {
        OrgList()->GetOrg(row, current);
        // Neighbours are compared only within one sort group and one settlement, and only when
        // both have a street; where one of these changes, the street names need not ascend.
        const bool sameStretch = row > 0 && previous.SortGroup() == current.SortGroup() &&
                                 previous.SettlementCode() == current.SettlementCode() &&
                                 previous.StreetCode() > 0 && current.StreetCode() > 0;
        if (sameStretch) {
            // The street names are compared without regard to case. House numbers count only when
            // the names compare equal.
            const int c = AnsiCompareText(streets[previous.StreetCode()], streets[current.StreetCode()]);
            EXPECT_TRUE(c < 0 || (c == 0 && previous.House() <= current.House())) << "row " << row;
            ++compared;
        }
        previous = current;
    }
    // Requires that more than half of the rows were really compared, as a condition that skips too
    // much would make the test empty.
    EXPECT_GT(compared, OrgList()->GetOrgCount() / 2);
    // A copy, taken before the sort kind changes, since the list answers its current order. The
    // descending order must then be the exact mirror of it, ties included.
    TIndexArray ascending = OrgList()->GetSortOrder();
    OrgList()->SetSortKind(4);
    std::reverse(ascending.begin(), ascending.end());
    EXPECT_EQ(OrgList()->GetSortOrder(), ascending);
}

TEST(RegionLoadErrors, BrokenFilesAreReportedAndTheLoadGoesOn)
{
    const std::string root = CopySampleRoot("broken");
    const std::string base = root + "base/78/";
    // org.dat cut inside its records; comms.dat cut inside its second block; street.dat missing;
    // rubric.dat announcing more records than any file could hold.
    std::string org = ReadFileBytes(base + "org.dat");
    WriteFileBytes(base + "org.dat", org.substr(0, org.size() / 3));
    std::string comms = ReadFileBytes(base + "comms.dat");
    // Bytes 4 to 7 hold the length of the first block, lowest byte first. The casts to an unsigned
    // byte keep values from 0x80 up from turning negative and spoiling the sum.
    const std::size_t firstBlock = std::size_t(std::uint8_t(comms[4]) | std::uint8_t(comms[5]) << 8 |
                                               std::uint8_t(comms[6]) << 16 | std::uint8_t(comms[7]) << 24);
    // Keeps the 8 bytes before the first block, the whole block, the next 4 bytes and 100 bytes
    // more, so the file ends inside the second block.
    WriteFileBytes(base + "comms.dat", comms.substr(0, 8 + firstBlock + 4 + 100));
    fs::remove(base + "street.dat");
    std::string rubric = ReadFileBytes(base + "rubric.dat");
    // This is the highest byte of a count stored lowest byte first, which makes the count at least
    // 1,073,741,824.
    rubric[3] = 0x40;
    WriteFileBytes(base + "rubric.dat", rubric);

    const std::string errors = LoadRegion(root, root + "user");
    EXPECT_NE(errors.find("Ошибка при чтении потока!"_cp), std::string::npos) << errors;
    EXPECT_NE(errors.find("Не удалось загрузить список организаций\r\nсписок пуст"_cp), std::string::npos);
    EXPECT_NE(errors.find("Ошибка при чтении средств связи!"_cp), std::string::npos);
    EXPECT_NE(errors.find("Не удалось загрузить список рубрик\r\nсписок пуст"_cp), std::string::npos);
    // Broken files do not make the load as a whole fail: the data counts as loaded, and the lists
    // concerned are empty or short.
    EXPECT_TRUE(IsDataLoaded());
    EXPECT_EQ(OrgList()->GetOrgCount(), 0);
    // Only whole runs are kept: no zero-filled records from the broken block.
    EXPECT_EQ(CommList()->GetCount(), 8192u);
    // The capacity still follows the full number of records in the sample, although only the first
    // run was read.
    EXPECT_EQ(CommList()->GetCapacity(), Cardinal(Sample().Region78.CommCount()));
    EXPECT_EQ(StreetList()->GetCount(), 0);
    // The settlements were not touched, so their list must be filled in spite of the errors around
    // it.
    EXPECT_GT(SettlementList()->GetCount(), 0);
    EXPECT_EQ(RubricList()->GetCount(), 0);
    FreeCommonData();
}

TEST(RegionLoadErrors, FavouritesBeyondTheRecordsAreDropped)
{
    const std::string root = CopySampleRoot("favourites");
    const std::string user = root + "user";
    const Integer orgs = Integer(Sample().Region78.Orgs.size());
    {
        TOrgSelections favourites;
        favourites.AddSection("A", "");
        // Valid positions run from 0 to orgs - 1, so orgs is the first one past the end and -1
        // lies before the start; 1 and 7 must survive in their order.
        for (Integer index : {1, orgs, -1, 7})
            favourites.AddOrg(0, index);
        favourites.SaveToFile(root + "base/78/selections.dat");
    }
    // Entries dropped from the program's own favourites file are not reported, unlike those of the
    // user's file.
    ASSERT_EQ(LoadRegion(root, user), "");
    EXPECT_EQ(Favourites()->Item(0).Orgs, (TIndexArray{1, 7}));
    FreeCommonData();
}

// A per-user folder that cannot be made leaves nothing of the user's to be written into the
// program's data set: the user folder handed out is the user's own, missing one.
TEST(RegionLoadErrors, AUserFolderThatCannotBeMadeIsNeverTheProgramsFolder)
{
    const std::string root = CopySampleRoot("no_user_folder");
    // A plain file stands where the data folder should be, so no folder can be created below it.
    WriteFileBytes(root + "blocker", "a file where the data folder should be");
    LoadRegion(root, root + "blocker");
    EXPECT_TRUE(GetUserDataSaveDisabled());
    EXPECT_NE(UserFolder(), DataFolder());
    // rfind with position 0 tests for a prefix: the folder handed out must lie under the blocked
    // path.
    EXPECT_EQ(Cp1251ToUtf8(UserFolder()).rfind(root + "blocker/", 0), 0u) << Cp1251ToUtf8(UserFolder());
    EXPECT_GT(OrgList()->GetOrgCount(), 0) << "the region still loads from the data set";
    FreeCommonData();
    // Puts the global setting back, so that the tests that follow can save.
    SetUserDataSaveDisabled(false);
}

// The per-user region folder that cannot be made at save (a file where it should be) is told with
// what was not saved; the save answers false instead of raising, so an exit can go on.
TEST(RegionLoadErrors, AFolderThatCannotBeMadeAtSaveIsToldAndAnswersFalse)
{
    const std::string root = CopySampleRoot("save_no_folder");
    const std::string user = root + "user";
    LoadRegion(root, user);
    const std::string userFolder = Cp1251ToUtf8(UserFolder());
    fs::remove_all(userFolder);
    // The folder's path ends in a slash, so the first parent_path only takes the slash off and the
    // second one reaches the folder above.
    fs::create_directories(fs::path(userFolder).parent_path().parent_path());
    // The last character, the slash, is cut off so that the file takes the very name of the region
    // folder.
    WriteFileBytes(userFolder.substr(0, userFolder.size() - 1), "a file where the region folder should be");
    // Starts as true, so that the false checked below can only come from the save.
    bool saved = true;
    const std::string errors = CollectDirectoryErrors([&] { EXPECT_NO_THROW(saved = SaveUserData()); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(errors.rfind("Не удалось создать папку "_cp, 0), 0u) << errors;
    EXPECT_NE(errors.find("Избранное и заметки не сохранены."_cp), std::string::npos) << errors;
    FreeCommonData();
}

namespace
{
// Loads the region and saves the user's data once, so that the user folder holds "selections.dat";
// answers that folder.
std::string SaveUserCopyOnce(const std::string& root, const std::string& user)
{
    LoadRegion(root, user);
    SaveUserData();
    // The path is taken while the data is still loaded. It ends in a slash, and callers append
    // file names to it directly.
    const std::string userCopy = Cp1251ToUtf8(UserFolder());
    FreeCommonData();
    return userCopy;
}
} // namespace

// The user's own favourites naming organisations this data does not have (another release's
// data): the file as it was is set aside and the user told where, before any save writes the
// favourites without them.
TEST(RegionLoadErrors, UserFavouritesBeyondTheRecordsAreSetAsideAndTold)
{
    const std::string root = CopySampleRoot("favourites_beyond");
    const std::string user = root + "user";
    const std::string userCopy = SaveUserCopyOnce(root, user);
    const Integer orgs = Integer(Sample().Region78.Orgs.size());
    {
        TOrgSelections favourites;
        favourites.AddSection("A", "");
        // One of the three positions lies beyond the records, which is the number the message must
        // give.
        for (Integer index : {1, orgs + 5, 7})
            favourites.AddOrg(0, index);
        favourites.SaveToFile(Utf8ToCp1251(userCopy) + "selections.dat");
    }
    // The exact bytes are kept to show that the file set aside is the user's file unchanged.
    const std::string written = ReadFileBytes(userCopy + "selections.dat");

    const std::string errors = LoadRegion(root, user);
    EXPECT_NE(errors.find("Их число: 1\r\n"_cp), std::string::npos) << errors;
    EXPECT_NE(errors.find(Utf8ToCp1251(userCopy) + "selections.dat.old"), std::string::npos) << errors;
    EXPECT_EQ(Favourites()->Item(0).Orgs, (TIndexArray{1, 7}));
    // This save writes the shortened favourites; the check after it shows that the copy set aside
    // is not touched.
    SaveUserData();
    FreeCommonData();
    EXPECT_EQ(ReadFileBytes(userCopy + "selections.dat.old"), written) << "nothing of the user's is lost";
}

TEST(RegionLoadErrors, ADamagedUserFavouritesFileIsKeptAsideAndNewFavouritesAreSaved)
{
    const std::string root = CopySampleRoot("damaged_user");
    const std::string user = root + "user";
    const std::string userCopy = SaveUserCopyOnce(root, user);
    std::string bytes = ReadFileBytes(userCopy + "selections.dat");
    ASSERT_FALSE(bytes.empty());
    // Three bytes fewer leave the file cut off inside its contents.
    bytes.resize(bytes.size() - 3);
    WriteFileBytes(userCopy + "selections.dat", bytes);

    const std::string errors = LoadRegion(root, user);
    // The whole text is compared, so a second message about the same file would fail the test.
    EXPECT_EQ(errors, "Ошибка при чтении потока!\r\nПовреждённый файл избранного сохранён как "_cp +
                          Utf8ToCp1251(userCopy) + "selections.dat.bad"_cp)
        << "one message says what happened and where the damaged file is";
    EXPECT_EQ(Favourites()->GetCount(), 0) << "nothing of a damaged file is taken";
    EXPECT_EQ(ReadFileBytes(userCopy + "selections.dat.bad"), bytes) << "the damaged copy is kept as it was";
    Favourites()->AddSection("Новый"_cp, "");
    // The new section is the last one, so its index is the count less one. Adding an organisation
    // to it shows that favourites can be used again after the damage.
    Favourites()->AddOrg(Favourites()->GetCount() - 1, 3);
    SaveUserData();
    FreeCommonData();

    // The load finds a readable file again, because the save wrote a new one in place of the
    // damaged file that had been moved.
    EXPECT_EQ(LoadRegion(root, user), "") << "the user's own file was saved whole";
    ASSERT_GT(Favourites()->GetCount(), 0);
    EXPECT_EQ(Favourites()->Item(Favourites()->GetCount() - 1).Text, "Новый"_cp);
    FreeCommonData();

    // A second damage never overwrites the copy kept before.
    WriteFileBytes(userCopy + "selections.dat", bytes);
    LoadRegion(root, user);
    EXPECT_EQ(ReadFileBytes(userCopy + "selections.dat.bad"), bytes);
    EXPECT_EQ(ReadFileBytes(userCopy + "selections.dat.bad2"), bytes);
    FreeCommonData();
}

// A favourites file that cannot be opened (a pipe here; no permission for a user other than the
// superuser) is not damage: the load neither waits on it nor moves it aside, and the exit does
// not write over it.
TEST(RegionLoadErrors, AFavouritesFileThatCannotBeOpenedIsReportedAndLeftAlone)
{
    const std::string root = CopySampleRoot("unreadable_user");
    const std::string user = root + "user";
    const std::string userCopy = SaveUserCopyOnce(root, user);
    const std::string path = userCopy + "selections.dat";
    // The regular file must go first, since mkfifo fails on a name that exists. Opening a pipe for
    // reading normally waits for a writer, so a load that simply opened it would hang here.
    std::filesystem::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);

    const std::string errors = LoadRegion(root, user);
    EXPECT_EQ(errors.rfind(std::string(SFavouritesUnreadable) + "\r\n", 0), 0u) << errors;
    EXPECT_NE(errors.find(Utf8ToCp1251(path)), std::string::npos) << errors;
    EXPECT_EQ(Favourites()->GetCount(), 0);
    // Gives the save something to write; the pipe must still be a pipe afterwards.
    Favourites()->AddSection("Новый"_cp, "");
    SaveUserData();
    FreeCommonData();
    EXPECT_TRUE(std::filesystem::is_fifo(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
}

TEST(RegionLoadErrors, ADamagedProgramFavouritesFileDoesNotStopSaving)
{
    const std::string root = CopySampleRoot("damaged_program");
    const std::string user = root + "user";
    std::string bytes = ReadFileBytes(root + "base/78/selections.dat");
    // Makes sure that taking three bytes off the size cannot go below zero.
    ASSERT_GT(bytes.size(), 3u);
    bytes.resize(bytes.size() - 3);
    WriteFileBytes(root + "base/78/selections.dat", bytes);

    EXPECT_EQ(LoadRegion(root, user), "Ошибка при чтении потока!"_cp);
    EXPECT_EQ(Favourites()->GetCount(), 0) << "nothing of a damaged file is taken";
    const std::string userCopy = Cp1251ToUtf8(UserFolder());
    // There are no sections at this point, yet the reload below finds organisation 3 in the first
    // one, so adding to section 0 has to bring the section into being.
    Favourites()->AddOrg(0, 3);
    SaveUserData();
    FreeCommonData();
    EXPECT_EQ(ReadFileBytes(root + "base/78/selections.dat"), bytes) << "the program's copy is never written";
    // The program's file is still damaged, but no error comes up, because the user's copy saved
    // above is read instead.
    EXPECT_EQ(LoadRegion(root, user), "");
    const TIndexArray& orgs = Favourites()->Item(0).Orgs;
    EXPECT_NE(std::find(orgs.begin(), orgs.end(), 3), orgs.end());
    FreeCommonData();
}

TEST(RegionLoadErrors, FavouritesReadWhileTheOrganisationsFailedAreNeverSaved)
{
    const std::string root = CopySampleRoot("favourites_no_orgs");
    const std::string user = root + "user";
    const std::string userCopy = SaveUserCopyOnce(root, user);
    const std::string saved = ReadFileBytes(userCopy + "selections.dat");
    ASSERT_FALSE(saved.empty());
    // An empty file leaves the list without organisations, so every position in the favourites
    // lies beyond its end.
    WriteFileBytes(root + "base/78/org.dat", "");

    LoadRegion(root, user);
    EXPECT_EQ(OrgList()->GetOrgCount(), 0);
    // Writing now would replace the user's sections with ones that have lost their organisations,
    // so the file must stay byte for byte the same.
    SaveUserData();
    FreeCommonData();
    EXPECT_EQ(ReadFileBytes(userCopy + "selections.dat"), saved) << "the sections keep their organisations";
}

TEST(RegionLoadErrors, PerUserCopiesTakePrecedence)
{
    const std::string root = CopySampleRoot("peruser");
    const std::string user = root + "user";
    // This first load serves only to learn where the user's folder is.
    LoadRegion(root, user);
    const std::string userFolder = Cp1251ToUtf8(UserFolder());
    FreeCommonData();
    // A per-user org.dat of three records.
    {
        TOrgList small;
        small.Reserve(3);
        for (Integer code : {5, 6, 7}) {
            TOrgRecord r;
            r.SetI32(org_field::Code, code);
            small.Append(r.Bytes.data(), 1);
        }
        fs::create_directories(userFolder);
        TFileStream stream(Utf8ToCp1251(userFolder) + "org.dat", fmCreate);
        small.SaveToStream(&stream);
    }
    ASSERT_EQ(LoadRegion(root, user), "");
    // Three records instead of the sample's full list prove that the user's file was read; code 6
    // is the second of them, at index 1.
    EXPECT_EQ(OrgList()->GetOrgCount(), 3);
    EXPECT_EQ(OrgList()->IndexOfCode(6), 1);
    FreeCommonData();
}

TEST(RegionLoadErrors, MapRatioFollowsTheRegionCode)
{
    struct Case
    {
        const char* Folder;
        double Ratio;
    };
    // The codes 129 and 290 contain the digits 29 but keep the ratio 1.0, so the whole code has to
    // match and not a part of it.
    const Case cases[] = {{"base\\29\\", 3.0}, {"base\\129\\", 1.0}, {"base\\78\\", 1.0}, {"base\\290\\", 1.0}};
    for (const Case& c : cases) {
        LoadRegion(Sample().Root, Sample().UserData, c.Folder);
        EXPECT_EQ(RegionMapYXRatio(), c.Ratio) << c.Folder;
        FreeCommonData();
    }
}

TEST(RegionLoadErrors, SaveUserDataActsOnlyWhileLoaded)
{
    const std::string root = CopySampleRoot("save");
    const std::string user = root + "user";
    LoadRegion(root, user);
    const std::string userFolder = Cp1251ToUtf8(UserFolder());
    FreeCommonData();
    // Nothing is loaded any more, so this call must not create the file.
    SaveUserData();
    EXPECT_FALSE(fs::exists(userFolder + "selections.dat"));
    LoadRegion(root, user);
    Favourites()->AddOrg(0, 3);
    SaveUserData();
    FreeCommonData();
    ASSERT_TRUE(fs::exists(userFolder + "selections.dat"));
    LoadRegion(root, user);
    // The first section already holds 0, 5 and 17 in the sample; the added organisation goes to
    // the end.
    EXPECT_EQ(Favourites()->Item(0).Orgs, (TIndexArray{0, 5, 17, 3}));
    FreeCommonData();
}

TEST_F(RegionLoad, PictureCacheServesLogosRubricPicturesAndBanners)
{
    const SampleRegion& model = Sample().Region78;
    EXPECT_EQ(ImgCache()->CountOfKind(kPictureLeftBanner), 2);
    EXPECT_EQ(ImgCache()->CountOfKind(kPictureBottomBanner), 2);
    for (const SamplePicture& p : model.Pictures) {
        // Logos and rubric pictures are asked for by code and kind. Banners are asked for by
        // number further down.
        if (p.Kind == kPictureLogo || p.Kind == kPictureRubric) {
            const CachedPicture* entry = ImgCache()->GetPicture(p.Code, p.Kind);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->Format, p.Format);
            EXPECT_EQ(entry->Bytes, p.Bytes);
            // A decoded picture is demanded of these two formats only; for the others the stored
            // bytes are enough.
            if (p.Format == kPictureJpeg || p.Format == kPictureBmp) {
                ASSERT_NE(entry->Picture, nullptr);
                EXPECT_GT(entry->Picture->GetWidth(), 0);
            }
        }
    }
    // A fresh cache, since the logos above filled it to its capacity.
    FreeCommonData();
    ASSERT_EQ(LoadRegion(Sample().Root, Sample().UserData), "");
    TPayedRecord record;
    // Banner numbers start at 0 and count within one kind.
    ImgCache()->GetIndexRecordByNumber(0, kPictureBottomBanner, record);
    EXPECT_EQ(record.Hint(), "Доставка цветов на дом"_cp);
    ImgCache()->GetIndexRecordByNumber(1, kPictureBottomBanner, record);
    EXPECT_EQ(record.Hint(), "Ёлки к празднику"_cp);
    const CachedPicture* banner = ImgCache()->GetPictureByNumber(1, kPictureBottomBanner);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->Bytes.substr(0, 6), "GIF89a");
    // Banner 1 is already in the cache at this point, yet asking for it again by number must add
    // another entry.
    const Integer before = ImgCache()->GetEntryCount();
    ImgCache()->GetPictureByNumber(1, kPictureBottomBanner);
    EXPECT_EQ(ImgCache()->GetEntryCount(), before + 1);
}

TEST_F(RegionLoad, ACommunicationConstraintRecomputesAfterASettingChanges)
{
    TCommConstraint constraint;
    const TIndexArray none;
    constraint.Set(none, "123", 0, kMatchContains, {}, 0);
    constraint.Prepare();
    TIndexArray expected;
    for (const SampleOrg& o : Sample().Region78.Orgs)
        if (HasPhone(o, "123"))
            expected.push_back(o.Code);
    // The constraint collects organisation codes in the model's order, not positions as the filter
    // does.
    EXPECT_EQ(constraint.OrgCodes(), expected);
    constraint.SetNumberText("987");
    TOrgRecord record;
    OrgList()->GetOrg(0, record);
    // Called for its effect, so the answer is ignored: the first match after the setting changes
    // must compute the codes anew, without another Prepare.
    constraint.Matches(record.Bytes.data());
    expected.clear();
    for (const SampleOrg& o : Sample().Region78.Orgs)
        if (HasPhone(o, "987"))
            expected.push_back(o.Code);
    EXPECT_EQ(constraint.OrgCodes(), expected);
}

TEST(RegionLoadErrors, ErrorsOfFilesLoadedAtOnceAreShownInTheOrderOfTheFiles)
{
    const std::string root = CopySampleRoot("broken_in_order");
    const std::string base = root + "base/78/";
    for (const char* name : {"comms.dat", "org.dat", "settlement.dat", "rubric.dat"}) {
        std::string bytes = ReadFileBytes(base + name);
        // Half of each file is kept, so all four loads fail.
        WriteFileBytes(base + name, bytes.substr(0, bytes.size() / 2));
    }
    // The rubrics, first in the loader's order, fail last: the messages still come in that order.
    SetRecordFileHookForTests([](std::string_view name) {
        if (name == "rubric.dat")
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
    });
    const std::string errors = LoadRegion(root, root + "user");
    SetRecordFileHookForTests({});
    const std::size_t rubrics = errors.find("Не удалось загрузить список рубрик"_cp);
    const std::size_t settlements = errors.find("данные списка населённых пунктов"_cp);
    const std::size_t orgs = errors.find("Не удалось загрузить список организаций"_cp);
    const std::size_t comms = errors.find("Ошибка при чтении средств связи!"_cp);
    // One check against npos covers all four: npos is the largest value, so a message that is
    // missing could not come before the next one.
    ASSERT_NE(comms, std::string::npos) << errors;
    EXPECT_LT(rubrics, settlements) << errors;
    EXPECT_LT(settlements, orgs) << errors;
    EXPECT_LT(orgs, comms) << errors;
    FreeCommonData();
}

TEST(RegionLoadErrors, WhileTheFilesLoadTheStoreShowsNoListAndProgressIsTold)
{
    // The test calls the loader directly, so it sets the user's data folder and the program folder
    // itself.
    setenv("XDG_DATA_HOME", Sample().UserData.c_str(), 1);
    SetProgramFolderForTests(Sample().Root);
    // The department file waits for the first progress report: the load cannot end before it.
    Gate gate;
    // The hook refers to the gate, so it is cleared after the load while the gate still exists.
    SetRecordFileHookForTests([&gate](std::string_view name) {
        if (name == "department.dat")
            gate.Wait();
    });
    std::vector<int> percents;
    bool listsSeen = false;
    const std::string errors = CollectDirectoryErrors([&] {
        FreeCommonData();
        CreateCommonData();
        LoadRegionData("base\\78\\", [&](int percent) {
            percents.push_back(percent);
            // The last report comes once the files are in, and the lists with them.
            listsSeen = listsSeen || (percent < 100 && (OrgList() != nullptr || RubricList() != nullptr ||
                                                          CommList() != nullptr || ImgCache() != nullptr));
            // Every report opens the gate; the first one is what lets the department file go on.
            gate.Open();
        });
    });
    SetRecordFileHookForTests({});
    EXPECT_EQ(errors, "");
    // At least one report must come before the end to open the gate, and the final 100 makes two.
    ASSERT_GE(percents.size(), 2u);
    EXPECT_FALSE(listsSeen) << "a list was in the store while it loaded";
    // Equal neighbours are allowed: the percentage may repeat but never fall.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_LT(percents.front(), 100);
    EXPECT_EQ(percents.back(), 100);
    ASSERT_NE(OrgList(), nullptr);
    EXPECT_EQ(OrgList()->GetOrgCount(), Integer(Sample().Region78.Orgs.size()));
    // The qualified call takes the base class's own count, whatever GetCount the list itself may
    // offer.
    EXPECT_GT(DepartmentList()->TLinearStorage::GetCount(), 0u);
    FreeCommonData();
}
