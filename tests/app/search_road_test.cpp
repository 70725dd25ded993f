/*
 * Runs searches through SearchRoad and watches their effect on the global organisation list and
 * search history. A run answers with its step: Filtered when the constraints were applied, Reused
 * when a history entry supplied the organisations, Unchanged when nothing had to be done. Which
 * one it is depends on the search key, so the tests vary typed texts, banners and favourites
 * sections that share the same words. The newest or last used entry stands at index 0 of the
 * history.
 */
#include "app/search_road.h"

#include "app/search_request.h"
#include "directory/constraints.h"
#include "directory/org_history.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "tests/app/search_sample.h"

#include <gtest/gtest.h>

namespace {
class SearchRoadTest : public ::testing::Test
{
protected:
    void SetUp() override { LoadSearchSample(); }

    // The road's run of a name search, as the search command makes it.
    SearchRunResult SearchName(std::string_view name)
    {
        SearchFieldValues fields;
        fields.Name = name;
        TConstraintList constraints;
        TIntegerList pickerCodes;
        // No information page list is passed, since only the name is set here.
        const AnsiString description =
            BuildFieldSearch(fields, pickerCodes, *RubricList(), nullptr, constraints);
        // The description serves as the key, so typing the same name twice gives equal keys.
        return Road.Run(&constraints, SearchKey::Typed(description));
    }

    static Integer HistoryCount() { return SearchHistory()->GetCount(); }
    static const TOrgHistoryItem& Entry(Integer index) { return SearchHistory()->Item(index); }
    static Integer Shown() { return OrgList()->GetOrgCount(); }

    SearchRoad Road;
};
} // namespace

TEST_F(SearchRoadTest, ASearchFiltersOnceAndKeepsAnEntryOnlyWhenItFoundSomething)
{
    const SearchRunResult first = SearchName("аптека"_cp);
    EXPECT_EQ(first.Step, SearchRunStep::Filtered);
    EXPECT_TRUE(first.HistoryChanged);
    ASSERT_GT(first.FoundCount, 0);
    EXPECT_EQ(first.FoundCount, Shown());
    ASSERT_EQ(HistoryCount(), 1);
    EXPECT_EQ(Entry(0).Text, "название: *аптека*"_cp);
    EXPECT_EQ(Integer(Entry(0).Orgs.size()), first.FoundCount);
    EXPECT_EQ(Road.CurrentDescription(), "название: *аптека*"_cp);

    // The key equals that of the search already shown, so the count is repeated without a second
    // filtering or a second entry.
    const SearchRunResult again = SearchName("аптека"_cp);
    EXPECT_EQ(again.Step, SearchRunStep::Unchanged);
    EXPECT_EQ(again.FoundCount, first.FoundCount);
    EXPECT_EQ(HistoryCount(), 1);

    // No name matches. The list is emptied all the same, but a search without results earns no
    // history entry.
    const SearchRunResult none = SearchName("щщщщщ"_cp);
    EXPECT_EQ(none.Step, SearchRunStep::Filtered);
    EXPECT_FALSE(none.HistoryChanged);
    EXPECT_EQ(none.FoundCount, 0);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(HistoryCount(), 1);
    // Although it has no entry, the fruitless search became the current one, so repeating it is
    // recognised.
    EXPECT_EQ(SearchName("щщщщщ"_cp).Step, SearchRunStep::Unchanged);
}

TEST_F(SearchRoadTest, ASearchInTheHistoryIsRaisedWithoutFilteringAgain)
{
    const Integer pharmacies = SearchName("аптека"_cp).FoundCount;
    const Integer schools = SearchName("школа"_cp).FoundCount;
    ASSERT_EQ(HistoryCount(), 2);
    EXPECT_EQ(Entry(0).Text, "название: *школа*"_cp);

    // An empty constraint list would find every organisation; the entry's organisations are shown.
    TConstraintList everything;
    const SearchRunResult result = Road.Run(&everything, SearchKey::Typed("название: *аптека*"_cp));
    EXPECT_EQ(result.Step, SearchRunStep::Reused);
    EXPECT_EQ(result.FoundCount, pharmacies);
    // Reusing an entry moves it to the front and pushes the school search to index 1.
    EXPECT_EQ(Entry(0).Text, "название: *аптека*"_cp);

    // Index 1 is the school search only because the pharmacies were raised just before. This run
    // swaps the two again.
    const SearchRunResult rerun = Road.RunHistoryEntry(1);
    EXPECT_EQ(rerun.Step, SearchRunStep::Reused);
    EXPECT_EQ(rerun.FoundCount, schools);
    EXPECT_EQ(Entry(0).Text, "название: *школа*"_cp);
    // Entry 0 is the search now on show, so there is nothing to do.
    EXPECT_EQ(Road.RunHistoryEntry(0).Step, SearchRunStep::Unchanged);
    // With two entries, 7 is out of range. It is ignored and the list stays as it is.
    EXPECT_EQ(Road.RunHistoryEntry(7).Step, SearchRunStep::Unchanged);
}

TEST_F(SearchRoadTest, ASectionNamedLikeASearchKeepsItsOwnEntryAndAlwaysShowsWhatItHoldsNow)
{
    const AnsiString text = "название: *аптека*"_cp;
    const Integer pharmacies = SearchName("аптека"_cp).FoundCount;
    TOrgSelections& favourites = *Favourites();
    favourites.AddSection(text, "");
    // A new section is appended, so it is the last one.
    const Integer section = favourites.GetCount() - 1;
    favourites.AddOrg(section, 3);

    SearchRunResult opened = Road.OpenSection(section);
    EXPECT_EQ(opened.Step, SearchRunStep::Reused);
    EXPECT_EQ(opened.FoundCount, 1);
    // Both entries carry the same text but have different keys. The section was opened last and
    // stands at 0, the typed search at 1.
    ASSERT_EQ(HistoryCount(), 2);
    EXPECT_EQ(Integer(Entry(1).Orgs.size()), pharmacies) << "the typed search keeps its entry";

    // Opened again after adding to it: the section's organisations as they are now, one entry.
    favourites.AddOrg(section, 5);
    // The section is already the current search, yet its contents are read anew: the count rises
    // from 1 to 2 while the history stays at two entries.
    opened = Road.OpenSection(section);
    EXPECT_EQ(opened.FoundCount, 2);
    EXPECT_EQ(HistoryCount(), 2);

    // The typed search of the same text is the typed search's entry, not the section's.
    TConstraintList unused;
    EXPECT_EQ(Road.Run(&unused, SearchKey::Typed(text)).FoundCount, pharmacies);
    EXPECT_EQ(HistoryCount(), 2);
}

TEST_F(SearchRoadTest, BannersWithOneHintAreSeparateSearches)
{
    TOrgRecord first, second;
    // Both records are read before the first run, because afterwards GetOrg counts within the
    // found organisations, where a banner leaves only index 0.
    OrgList()->GetOrg(0, first);
    OrgList()->GetOrg(1, second);
    const AnsiString hint = "Лучшие цены"_cp;
    for (const TOrgRecord* org : {&first, &second}) {
        TConstraintList constraints;
        constraints.AddConstraint(TOrgCodeConstraint::CreateWithCode(org->Code()));
        const SearchRunResult result = Road.Run(&constraints, SearchKey::Banner(org->Code(), hint));
        // The second banner has the same hint as the first. That it filters, and is neither Reused
        // nor Unchanged, shows that the organisation's code is part of the key.
        EXPECT_EQ(result.Step, SearchRunStep::Filtered);
        EXPECT_EQ(result.FoundCount, 1);
        TOrgRecord shown;
        OrgList()->GetOrg(0, shown);
        EXPECT_EQ(shown.Code(), org->Code());
    }
    EXPECT_EQ(HistoryCount(), 2);
    // The second banner's entry is at 0, so the first banner's has moved to 1.
    EXPECT_EQ(SearchRoad::KeyOfEntry(*SearchHistory(), 1), SearchKey::Banner(first.Code(), hint));
    // Typing the very words of the hint is another key, and -1 says that the history has no such
    // entry.
    EXPECT_EQ(SearchRoad::IndexOfKey(*SearchHistory(), SearchKey::Typed(hint)), -1);
}

TEST_F(SearchRoadTest, WithoutARegionOrItsOrganisationsNothingBreaks)
{
    TConstraintList constraints;
    // From here the global list, history and favourites are gone, and each way into the road has
    // to answer Unchanged instead of reaching for them.
    FreeCommonData();
    EXPECT_EQ(Road.Run(&constraints, SearchKey::Typed("x")).Step, SearchRunStep::Unchanged);
    EXPECT_EQ(Road.RunHistoryEntry(0).Step, SearchRunStep::Unchanged);
    EXPECT_EQ(Road.OpenSection(0).Step, SearchRunStep::Unchanged);
    // The global objects exist again but no region is loaded, so the filter does run, over no
    // organisations, and leaves no entry.
    CreateCommonData();
    const SearchRunResult empty = Road.Run(&constraints, SearchKey::Typed("x"));
    EXPECT_EQ(empty.Step, SearchRunStep::Filtered);
    EXPECT_EQ(empty.FoundCount, 0);
    EXPECT_EQ(SearchHistory()->GetCount(), 0);
    Road.Reset();
    EXPECT_EQ(Road.CurrentDescription(), "");
}
