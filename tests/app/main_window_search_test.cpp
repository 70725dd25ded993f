/*
 * Plays user actions against the running main window and checks what its searches show. A test
 * passes steps to RunOnCity or Run; they pick a region, type into ribbon fields, click grid cells
 * and copy the visible state into locals, and the last step closes the window. The copied values
 * are therefore compared after the run, while checks that need a live window sit inside the steps.
 * Expected results come from the generated sample city or are written out as texts. Steps share
 * one found list, one history and one set of fields, so each starts from what the steps before it
 * left behind.
 */
#include "tests/app/program_test_support.h"

#include "app/picker_support.h"
#include "app/search_list_sort.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_link.h"
#include "controls/pagecontrol/page_control.h"
#include "controls/editors/combo_box_properties.h"
#include "controls/ribbon/bar_edit_item.h"
#include "controls/ribbon/bar_edit_item_control.h"
#include "controls/editors/custom_edit.h"
#include "controls/editors/edit_buttons.h"
#include "controls/editors/edit_properties.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_test_driver.h"
#include "directory/lookup_lists.h"
#include "directory/org_history.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "directory/rubric_list.h"
#include "directory/sample_region.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/message_box.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/program_paths.h"
#include "platform/rtl/string_list.h"
#include "platform/user/sounds.h"
#include "platform/user/test_driver.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "platform/forms/screen.h"
#include "utilctl/rx_draw_grid.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// What a user sees of a search: the description the ribbon shows, the count in the status bar,
// the found list's rows and the history's.
struct SearchView
{
    // Holds the conditions joined by commas, as in "Ломоносов, название: *аптека*"; it is empty as
    // long as no search has run.
    AnsiString Description;
    AnsiString Count;
    // An empty result still has a row under the header, so no hits and one hit both give 2. Names
    // tells the two apart.
    Integer ListRows = 0;       // rows of dgOrgList, the header included
    // Entry i belongs to grid row i + 1, because row 0 is the header.
    std::vector<AnsiString> Names;  // the organisations the rows show, from row 1
    Integer CurrentRow = 0;
    std::vector<AnsiString> History;  // entry texts, newest first
    // Counts the header as well: two entries give 3. An empty history keeps one blank row and
    // gives 2, the same as a history of one entry, so read it together with History.
    Integer HistoryRows = 0;
    bool HistoryTab = false;
    // The component name of the page in front, "tsList" or "tsHistory" in these tests, and empty
    // when no page is active.
    AnsiString ResultsPage;
    bool OpenCardEnabled = false;
    bool AddToFavouritesEnabled = false;
    bool RemoveFromFavouritesEnabled = false;
    TCursor Cursor = crDefault;  // the screen's, after the command
};

// Built on the first call and kept until the process ends, so references and pointers into it,
// such as the one OrgWithStreetAndHouse returns, stay valid across steps. Expected counts and
// names are taken from here, so the profile has to agree with the data the program loads.
const SampleRegion& SearchTestCity()
{
    // As the sample data set writes region 78.
    static const SampleRegion city = MakeSampleRegion(SampleProfile{78, 2500, 78});
    return city;
}

// Lower-cases both sides, so "Аптека № 5" contains "аптека". This mirrors the *text* form in which
// the window describes a name condition. An empty part is contained in any name.
bool SearchTestNameContains(const AnsiString& name, const AnsiString& part)
{
    return AnsiLowerCase(name).find(AnsiLowerCase(part)) != std::string::npos;
}

// The static helpers look up components of the open main window, so they belong inside steps,
// between picking the region and closing the window.
class MainWindowSearch : public ProgramTest
{
protected:
    static TRxDrawGrid* Grid(const char* name) { return Find<TRxDrawGrid>(name); }
    static TdxRibbon* Ribbon() { return Find<TdxRibbon>("Ribbon"); }

    // Copies the state into plain values that outlive the window. The names come from the
    // organisation list behind the grid, not from painted cells, so the row counts are read from
    // the grids separately to check that both agree.
    static SearchView ReadView()
    {
        SearchView view;
        view.Description = Window()->GetSearchDescription();
        view.Count = Find<TdxBarItem>("lOrgCount")->GetCaption();
        TRxDrawGrid* list = Grid("dgOrgList");
        view.ListRows = list->GetRowCount();
        view.CurrentRow = list->GetRow();
        // One record is refilled on each pass, so its name is copied into a string of its own
        // before the next GetOrg.
        TOrgRecord org;
        // GetOrg counts from 0 without the header: index 0 is what grid row 1 shows.
        for (Integer i = 0; i < OrgList()->GetOrgCount(); ++i) {
            OrgList()->GetOrg(i, org);
            view.Names.push_back(AnsiString(org.Name()));
        }
        for (Integer i = 0; i < SearchHistory()->GetCount(); ++i)
            view.History.push_back(SearchHistory()->Item(i).Text);
        view.HistoryRows = Grid("dgHistory")->GetRowCount();
        view.HistoryTab = Find<TcxTabSheet>("tsHistory")->GetTabVisible();
        TControl* page = Find<TcxPageControl>("pcResults")->GetActivePage();
        // Without an active page the name stays empty, so a test fails on the comparison instead
        // of on a null pointer.
        view.ResultsPage = page != nullptr ? page->Name() : AnsiString();
        view.OpenCardEnabled = Find<TdxBarItem>("bbListOpenCard")->GetEnabled();
        view.AddToFavouritesEnabled = Find<TdxBarItem>("bbListAddToFavorites")->GetEnabled();
        view.RemoveFromFavouritesEnabled = Find<TdxBarItem>("bbListRemoveFromFavorites")->GetEnabled();
        view.Cursor = Screen()->GetCursor();
        return view;
    }

    // Empties the fields with "Очистить поля" and types into one of them; Enter runs the search.
    static void TypeSearch(const char* field, const AnsiString& text)
    {
        // ASSERT_TRUE leaves the enclosing function with a plain return, which is why the helpers
        // and steps that use it return void.
        ASSERT_TRUE(ribbon_test_driver::PickTab(Ribbon(), "Расширенный поиск"_cp));
        // Field values survive a search. Without clearing, a second search would add its text to
        // the conditions of the first, and the descriptions expected by the tests would not match.
        ASSERT_TRUE(ribbon_test_driver::ClickItem(Window(), "bbSearchClear"));
        ASSERT_TRUE(ribbon_test_driver::TypeIntoItem(Window(), field, text));
    }
    static void SearchByName(const AnsiString& text)
    {
        TypeSearch("beSearchName", text);
        // The key goes to whatever has the focus, here the field TypeIntoItem has just typed into,
        // so nothing may be clicked in between.
        test_driver::PressKey(VK_RETURN);
    }

    // Gives the centre of a cell as a screen point, which the mouse functions of the test driver
    // take. Rows count the header as 0. Ask for the point in the step that clicks, since the
    // cell's place depends on the view and the page shown at that moment.
    static TPoint CellPoint(TRxDrawGrid* grid, Integer col, Integer row)
    {
        const TRect r = grid->CellRect(col, row);
        return form_test_driver::ScreenPointOf(grid, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }

    static void Shot(const char* name)
    {
        // Pending messages, repaints among them, are handled first, so the picture shows the
        // finished state of the window.
        test_driver::PumpUntilIdle();
        // Succeeds as well when the folder is already there, so the tests can take their pictures
        // in any order.
        fs::create_directories("/tmp/shots/w-search");
        EXPECT_TRUE(test_driver::Screenshot(std::string("/tmp/shots/w-search/") + name));
    }

    // Runs the program on the sample city with these steps between the start and the close.
    void RunOnCity(std::vector<std::function<void()>> steps)
    {
        // The vector is taken by value and extended at both ends: steps {A, B} run as pick region,
        // A, B, close window. A test that needs another region or has to answer message boxes
        // calls Run itself.
        steps.insert(steps.begin(), PickRegion("nbiNorvel"));
        steps.push_back(CloseMainWindow());
        EXPECT_EQ(Run(std::move(steps)), 0);
    }
};

// Works out the expected number of hits independently of the program's own search, by going
// through the generated organisations.
Integer SearchTestCountOfName(const AnsiString& part)
{
    Integer count = 0;
    // The bool adds 1 for a match and 0 otherwise.
    for (const SampleOrg& org : SearchTestCity().Orgs)
        count += SearchTestNameContains(org.Name, part);
    return count;
}
} // namespace

// Runs one search twice and then one without hits. The repeat has to leave both list and history
// as they were, and the empty result has to show its message row, disable the list commands and
// leave the history alone.
TEST_F(MainWindowSearch, ANameSearchFillsTheListAndTheHistoryOnceAndNothingFoundShowsTheRedRow)
{
    // Declared outside the steps, which fill them through reference captures. They stay alive long
    // enough because RunOnCity returns only after the last step.
    SearchView first, again, none, noneAgain;
    RunOnCity({[] { SearchByName("аптека"_cp); },
               [&] {
                   first = ReadView();
                   Shot("card_view.png");
               },
               [] { SearchByName("аптека"_cp); },
               [&] { again = ReadView(); },
               [] { SearchByName("щщщщ"_cp); },
               [&] {
                   none = ReadView();
                   Shot("empty_result.png");
               },
               // Neither a click nor a double click nor Enter opens anything on the empty row.
               [] {
                   TRxDrawGrid* list = Grid("dgOrgList");
                   // Row 1 exists even without hits, as it carries the message, so the double
                   // click lands on a real cell that has no organisation behind it.
                   test_driver::DoubleClick(CellPoint(list, 1, 1));
                   form_test_driver::PressKey(VK_RETURN);
               },
               [&] { noneAgain = ReadView(); }});

    const Integer pharmacies = SearchTestCountOfName("аптека"_cp);
    // Guards the checks below: with no pharmacy in the sample, this would be the empty case and
    // the loop over the names would check nothing.
    ASSERT_GT(pharmacies, 0);
    EXPECT_EQ(first.Description, "название: *аптека*"_cp);
    EXPECT_EQ(first.Count, "Найдено: "_cp + std::to_string(pharmacies));
    // The header adds one: 12 hits would make 13 rows.
    EXPECT_EQ(first.ListRows, pharmacies + 1);
    ASSERT_EQ(Integer(first.Names.size()), pharmacies);
    for (const AnsiString& name : first.Names)
        EXPECT_TRUE(SearchTestNameContains(name, "аптека"_cp)) << name;
    // A new result starts on its first organisation, just under the header.
    EXPECT_EQ(first.CurrentRow, 1);
    EXPECT_EQ(first.History, std::vector<AnsiString>{"название: *аптека*"_cp});
    // The header and the single entry.
    EXPECT_EQ(first.HistoryRows, 2);
    EXPECT_TRUE(first.HistoryTab);
    EXPECT_EQ(first.ResultsPage, "tsList");
    EXPECT_TRUE(first.OpenCardEnabled);
    EXPECT_TRUE(first.AddToFavouritesEnabled);
    EXPECT_EQ(first.Cursor, crDefault) << "the hourglass is gone";

    // The same search again changes nothing.
    EXPECT_EQ(again.Description, first.Description);
    EXPECT_EQ(again.Names, first.Names);
    EXPECT_EQ(again.History, first.History);

    EXPECT_EQ(none.Description, "название: *щщщщ*"_cp);
    EXPECT_EQ(none.Count, "Найдено: 0"_cp);
    // The header and the message row, although no organisation was found.
    EXPECT_EQ(none.ListRows, 2);
    EXPECT_TRUE(none.Names.empty());
    EXPECT_EQ(none.History, first.History) << "a search that finds nothing adds no entry";
    EXPECT_FALSE(none.OpenCardEnabled);
    EXPECT_FALSE(none.AddToFavouritesEnabled);
    EXPECT_FALSE(none.RemoveFromFavouritesEnabled);
    // The double click and Enter on the message row must neither start a search nor leave the list
    // page.
    EXPECT_EQ(noneAgain.Description, none.Description);
    EXPECT_EQ(noneAgain.ResultsPage, "tsList");
}

namespace
{
// Returns a pointer into the given list, so the list must outlive it. The first entry with the
// code wins, and an unknown code gives nullptr, which the callers that list shown rows turn into
// "?".
const SampleNamed* SearchTestNamedOf(const std::vector<SampleNamed>& list, Integer code)
{
    for (const SampleNamed& named : list)
        if (named.Code == code)
            return &named;
    return nullptr;
}

// The street and house of the shown organisations, as the sample city names them.
std::vector<std::pair<AnsiString, Integer>> ShownStreetsAndHouses()
{
    std::vector<std::pair<AnsiString, Integer>> shown;
    TOrgRecord org;
    for (Integer i = 0; i < OrgList()->GetOrgCount(); ++i) {
        OrgList()->GetOrg(i, org);
        // The record holds only a code for the street, so the name is looked up in the sample
        // city.
        const SampleNamed* street = SearchTestNamedOf(SearchTestCity().Streets, org.StreetCode());
        // An unknown code becomes "?", which then fails the comparison with a readable value.
        shown.emplace_back(street != nullptr ? street->Name : AnsiString("?"), org.House());
    }
    return shown;
}

// Keeps the order of the found list, so entry i describes the same organisation as Names[i] of a
// view read in the same step.
std::vector<AnsiString> ShownSettlements()
{
    std::vector<AnsiString> shown;
    TOrgRecord org;
    for (Integer i = 0; i < OrgList()->GetOrgCount(); ++i) {
        OrgList()->GetOrg(i, org);
        const SampleNamed* place = SearchTestNamedOf(SearchTestCity().Settlements, org.SettlementCode());
        shown.push_back(place != nullptr ? place->Name : AnsiString("?"));
    }
    return shown;
}

// An organisation of the sample city on a named street with a house number.
const SampleOrg& OrgWithStreetAndHouse()
{
    // The caller types the street's name and the house number into the quick line, so both have to
    // be present.
    for (const SampleOrg& org : SearchTestCity().Orgs)
        if (org.House > 0 && SearchTestNamedOf(SearchTestCity().Streets, org.StreetCode) != nullptr)
            return org;
    return SearchTestCity().Orgs.front();
}
} // namespace

// Covers three ways to start a search: the button of the extended fields, Enter in the quick line
// and the quick line's own button. At the end the history must hold the four searches together,
// which shows that the quick searches are recorded like the others.
TEST_F(MainWindowSearch, CombinedFieldsAndTheQuickSearchesBuildTheirDescriptions)
{
    const SampleOrg& target = OrgWithStreetAndHouse();
    const AnsiString street = SearchTestNamedOf(SearchTestCity().Streets, target.StreetCode)->Name;
    const AnsiString house = std::to_string(target.House);
    // The split drops the full stop of an abbreviation ("пер.") before the house number.
    AnsiString streetPart = street;
    // Cuts full stops from the end only: "Садовый пер." becomes "Садовый пер", while a name
    // without one stays as it is. The test for an empty string comes first because back() needs at
    // least one character.
    while (!streetPart.empty() && streetPart.back() == '.')
        streetPart.pop_back();

    SearchView combined, byStreet, byName, byButton;
    std::vector<AnsiString> combinedPlaces;
    std::vector<std::pair<AnsiString, Integer>> streetRows;
    AnsiString lineAfterEnter, lineAfterButton, streetField, houseField;
    // Reads the stored value of the item, which is where the placeholder text shows up once the
    // line has been reset.
    const auto quickLine = [] { return VarToStr(Find<TcxBarEditItem>("bcSearchSimpleLine")->GetEditValue()); };
    const auto chooseQuickType = [](const AnsiString& type) {
        // The type list is a fixed drop-down; its choice is the item's value.
        Find<TcxBarEditItem>("bcSearchSimpleType")->SetEditValue(Variant(type));
    };
    RunOnCity({[] {
                   TypeSearch("beSearchCity", "Ломоносов"_cp);
                   // Typed straight into the field, not through TypeSearch, because that would
                   // clear the city entered just before and leave a single condition.
                   ASSERT_TRUE(ribbon_test_driver::TypeIntoItem(Window(), "beSearchName", "аптека"_cp));
                   ASSERT_TRUE(ribbon_test_driver::ClickItem(Window(), "bbSearchDo"));
               },
               [&] {
                   combined = ReadView();
                   // Read in the same step as the view, before another search can refill the list,
                   // so that the two can be compared row by row.
                   combinedPlaces = ShownSettlements();
               },
               [&] {
                   chooseQuickType("по улице и дому"_cp);
                   // Street and house go in as one text, such as "Лесная ул., 28"; the program
                   // divides it into the two conditions.
                   ASSERT_TRUE(ribbon_test_driver::TypeIntoItem(Window(), "bcSearchSimpleLine", street + ", " + house));
                   test_driver::PressKey(VK_RETURN);
               },
               [&] {
                   byStreet = ReadView();
                   streetRows = ShownStreetsAndHouses();
                   lineAfterEnter = quickLine();
                   // A quick search by street also writes its two parts into the fields of the
                   // extended search, and these are read here to see how the text was divided.
                   streetField = VarToStr(Find<TcxBarEditItem>("beSearchStreet")->GetEditValue());
                   houseField = VarToStr(Find<TcxBarEditItem>("beSearchHouse")->GetEditValue());
               },
               [&] {
                   chooseQuickType("по названию"_cp);
                   ASSERT_TRUE(ribbon_test_driver::TypeIntoItem(Window(), "bcSearchSimpleLine", "школа"_cp));
                   test_driver::PressKey(VK_RETURN);
               },
               [&] { byName = ReadView(); },
               [&] {
                   // The type chosen in the earlier step, "по названию", still applies, so only
                   // the text is replaced.
                   ASSERT_TRUE(ribbon_test_driver::TypeIntoItem(Window(), "bcSearchSimpleLine", "кафе"_cp));
                   ASSERT_TRUE(ribbon_test_driver::ClickItem(Window(), "bbSimpleSearchDo"));
               },
               [&] {
                   byButton = ReadView();
                   lineAfterButton = quickLine();
               }});

    EXPECT_EQ(combined.Description, "Ломоносов, название: *аптека*"_cp);
    ASSERT_FALSE(combinedPlaces.empty());
    // Both vectors come from the same list, so one index addresses the same organisation in each.
    for (std::size_t i = 0; i < combinedPlaces.size(); ++i) {
        EXPECT_EQ(combinedPlaces[i], "Ломоносов"_cp);
        EXPECT_TRUE(SearchTestNameContains(combined.Names[i], "аптека"_cp)) << combined.Names[i];
    }

    // For "Лесная ул., 28" this expects "*Лесная ул*, д. 28": the street is a pattern, the house
    // an exact number.
    EXPECT_EQ(byStreet.Description, "*" + streetPart + "*, " + "д. "_cp + house);
    EXPECT_EQ(streetField, streetPart);
    EXPECT_EQ(houseField, house);
    EXPECT_EQ(lineAfterEnter, street + ", " + house) << "Enter in the line keeps the text";
    ASSERT_FALSE(streetRows.empty());
    for (const auto& [shownStreet, shownHouse] : streetRows) {
        // Tested by containment, as the pattern also admits other streets whose names include the
        // same text.
        EXPECT_TRUE(SearchTestNameContains(shownStreet, streetPart)) << shownStreet;
        EXPECT_EQ(shownHouse, target.House);
    }

    EXPECT_EQ(byName.Description, "название: *школа*"_cp);
    ASSERT_FALSE(byName.Names.empty());
    EXPECT_EQ(byButton.Description, "название: *кафе*"_cp);
    EXPECT_EQ(lineAfterButton, "быстрый поиск"_cp) << "the button puts the placeholder back";
    // Newest first: the two name searches, the street search and, last, the combined one.
    EXPECT_EQ(byButton.History,
              (std::vector<AnsiString>{"название: *кафе*"_cp, "название: *школа*"_cp, byStreet.Description,
                                       combined.Description}));
}

// Each history entry keeps the organisations it found. Showing an older entry again must bring
// back the same rows, move that entry to the top without adding another, and put the list page in
// front; on the entry already current it must change nothing.
TEST_F(MainWindowSearch, ADoubleClickOrEnterOnAHistoryEntryShowsItsOrganisationsAgainAndRaisesIt)
{
    SearchView pharmacies, beforeRerun, afterRerun, afterCurrent, byKeys;
    std::vector<std::size_t> countsBefore, countsAfter;
    Integer conditionsWidth = 0;
    // The number of organisations stored with each entry, in the order of the history, so that a
    // mix-up of entries and their results becomes visible.
    const auto entryCounts = [] {
        std::vector<std::size_t> counts;
        for (Integer i = 0; i < SearchHistory()->GetCount(); ++i)
            counts.push_back(SearchHistory()->Item(i).Orgs.size());
        return counts;
    };
    // Showing an entry brings the found list to the front, so the history page has to be chosen
    // again before its grid can be clicked.
    const auto showHistoryPage = [] {
        Find<TcxPageControl>("pcResults")->SetActivePage(Find<TcxTabSheet>("tsHistory"));
    };
    RunOnCity({[] { SearchByName("аптека"_cp); },
               [&] { pharmacies = ReadView(); },
               [] { SearchByName("школа"_cp); },
               [&] {
                   // Comes before the view is read, because the page in front is part of what is
                   // checked, and before the click of the next step, which needs the history grid
                   // on screen.
                   showHistoryPage();
                   beforeRerun = ReadView();
                   countsBefore = entryCounts();
                   conditionsWidth = Grid("dgHistory")->GetColWidths(1);
                   Shot("history_page.png");
               },
               [] { test_driver::DoubleClick(CellPoint(Grid("dgHistory"), 1, 2)); },
               [&] {
                   afterRerun = ReadView();
                   countsAfter = entryCounts();
                   showHistoryPage();
               },
               // The entry of the current search, double-clicked: nothing changes.
               [] { test_driver::DoubleClick(CellPoint(Grid("dgHistory"), 1, 1)); },
               [&] {
                   afterCurrent = ReadView();
                   showHistoryPage();
               },
               // From the keyboard: the second entry chosen with Down, shown again with Enter.
               [] { test_driver::Click(CellPoint(Grid("dgHistory"), 1, 1)); },
               [] {
                   // The click of the step before put the grid on row 1, so Down moves to row 2,
                   // by then the "школа" entry, and Enter shows it.
                   form_test_driver::PressKey(VK_DOWN);
                   form_test_driver::PressKey(VK_RETURN);
               },
               [&] { byKeys = ReadView(); }});

    EXPECT_EQ(beforeRerun.ResultsPage, "tsHistory");
    EXPECT_EQ(beforeRerun.History, (std::vector<AnsiString>{"название: *школа*"_cp, "название: *аптека*"_cp}));
    // The header and two entries.
    EXPECT_EQ(beforeRerun.HistoryRows, 3);
    EXPECT_GE(conditionsWidth, 200) << "the conditions column shows its texts";

    EXPECT_EQ(afterRerun.Description, "название: *аптека*"_cp);
    EXPECT_EQ(afterRerun.History, (std::vector<AnsiString>{"название: *аптека*"_cp, "название: *школа*"_cp}));
    EXPECT_EQ(afterRerun.Names, pharmacies.Names);
    EXPECT_EQ(afterRerun.Count, pharmacies.Count);
    EXPECT_EQ(afterRerun.ResultsPage, "tsList");
    // Stops the test before the next check indexes entries 0 and 1.
    ASSERT_EQ(countsBefore.size(), 2u);
    // The second entry moved to the top, so its count moves too: {40, 25} before has to read {25,
    // 40} after.
    EXPECT_EQ(countsAfter, (std::vector<std::size_t>{countsBefore[1], countsBefore[0]})) << "the counts move with their entries";

    EXPECT_EQ(afterCurrent.Description, afterRerun.Description);
    EXPECT_EQ(afterCurrent.History, afterRerun.History);
    EXPECT_EQ(afterCurrent.Names, afterRerun.Names);

    // The keyboard does the same as the double click: "школа" returns to the top and the order of
    // the entries is reversed once more.
    EXPECT_EQ(byKeys.Description, "название: *школа*"_cp);
    EXPECT_EQ(byKeys.History, (std::vector<AnsiString>{"название: *школа*"_cp, "название: *аптека*"_cp}));
    EXPECT_EQ(byKeys.ResultsPage, "tsList");
}

// A region switch drops the history with its rows: a search there that finds nothing shows the
// history page with no row left of the old region's entries, and the last search of the old
// region runs again in the new one. A switch made while the history page is in front hides its
// tab and brings the found list, with the new region's organisations, to the front.
TEST_F(MainWindowSearch, AfterARegionSwitchTheHistoryHasNoRowsOfTheOldRegion)
{
    // The searches "школа" and "аптека" are made in the first region, "щщщщ" and "аптека" in the
    // second. The views taken between them show what the switch removed and what the new region
    // built up.
    SearchView before, switched, nothingFound, again;
    Integer regionOrgs = 0;
    RunOnCity({[] { SearchByName("школа"_cp); },
               [] { SearchByName("аптека"_cp); },
               [&] {
                   Find<TcxPageControl>("pcResults")->SetActivePage(Find<TcxTabSheet>("tsHistory"));
                   before = ReadView();
                   // The switch and both readings share one step, so nothing else can account for
                   // the difference between them.
                   ASSERT_TRUE(Window()->SwitchRegion(47, "Ленинградская область"_cp));
                   switched = ReadView();
                   // GetCount is taken here, whereas ReadView goes by GetOrgCount. Their being
                   // equal later means that the list shows the new region without any search
                   // condition.
                   regionOrgs = OrgList()->GetCount();
               },
               [] { SearchByName("щщщщ"_cp); },
               [&] { nothingFound = ReadView(); },
               [] { SearchByName("аптека"_cp); },
               [&] { again = ReadView(); }});
    // The header and the two entries of the old region, so there was something to drop.
    EXPECT_EQ(before.HistoryRows, 3);
    EXPECT_EQ(before.ResultsPage, "tsHistory");
    EXPECT_FALSE(switched.HistoryTab);
    EXPECT_EQ(switched.ResultsPage, "tsList");
    EXPECT_EQ(switched.Names.size(), std::size_t(regionOrgs));
    EXPECT_TRUE(nothingFound.History.empty());
    // A search brings the tab back even if it finds nothing and the history stays empty.
    EXPECT_TRUE(nothingFound.HistoryTab);
    EXPECT_EQ(nothingFound.HistoryRows, 2) << "one empty row, as for any empty history";
    EXPECT_EQ(again.Description, "название: *аптека*"_cp);
    // The text equals the last search of the old region, yet it counts as a new one here: had it
    // been taken for a repeat, it would have changed nothing and left the history empty.
    EXPECT_EQ(again.History, std::vector<AnsiString>{"название: *аптека*"_cp});
    EXPECT_EQ(again.HistoryRows, 2);
}

namespace
{
// Gives the code of the organisation on the grid's current row, or -1 on the header or on a row
// with no organisation behind it, such as the message row of an empty result.
Integer SearchTestCurrentOrgCode()
{
    const Integer row = dynamic_cast<TRxDrawGrid*>(fmMain()->FindComponent("dgOrgList"))->GetRow();
    if (row < 1 || row > OrgList()->GetOrgCount())
        return -1;
    TOrgRecord org;
    // Row 1 is index 0, hence the subtraction.
    OrgList()->GetOrg(row - 1, org);
    return org.Code();
}

// The sort kind and the organisation current after a press on the found list's header.
struct SearchTestSortStep
{
    // 1 is by name and 2 by name descending; 3 and 4 are the two directions of the address order.
    Byte Kind = 0;
    Integer CurrentCode = -1;
    // Beeps sounded during this step alone, not since the start of the program.
    int Beeps = 0;
    // Component names of the sort buttons that are down, separated by spaces, so a second pressed
    // button shows up as a mismatch.
    std::string PressedButton;
};
} // namespace

// Picks an organisation, then changes the order by headers and by the menu. After each change the
// same organisation must still be current and exactly the button that matches the order must be
// down. The postal index button and a region switch are checked on the way.
TEST_F(MainWindowSearch, TheTableViewSortsByItsHeadersAndButtonsKeepingTheCurrentOrganisation)
{
    Integer picked = -1;
    Integer tableColumns = 0, tableRight = 0, listClientWidth = 0;
    std::vector<SearchTestSortStep> steps;
    AnsiString address, addressAtStart;
    bool postalButtonDownAtStart = false;
    Integer postalIndex = -1;
    SearchTestSortStep afterRegionSwitch;
    // The sort buttons of the ribbon's group that are down: one, that of the list's order.
    const auto PressedSortButton = [] {
        std::string pressed;
        for (const char* name : {"bbListSortByName", "bbListSortByAddress", "bbListSortByNameDesc", "bbListSortByAddressDesc"})
            if (Find<TdxBarButton>(name)->GetDown())
                pressed += pressed.empty() ? name : std::string(" ") + name;
        return pressed;
    };
    // Returns a step to be run later. The column is captured by value because the parameter is
    // gone by then; the locals of the test are captured by reference and outlive the run.
    const auto pressHeader = [&](Integer col) {
        return [&, col] {
            // The counter keeps growing, so the beeps of one press are the difference between two
            // readings.
            const int beeps = MessageBeepCount();
            test_driver::Click(CellPoint(Grid("dgOrgList"), col, 0));
            steps.push_back(
                {OrgList()->GetSortKind(), SearchTestCurrentOrgCode(), MessageBeepCount() - beeps, PressedSortButton()});
        };
    };
    const auto openMenu = [] {
        TRxDrawGrid* list = Grid("dgOrgList");
        // Clicking the current row opens the menu without making another organisation current. The
        // step that follows picks a command from this menu, so the two must stay next to each
        // other.
        test_driver::Click(CellPoint(list, 1, list->GetRow()), MouseButton::Right);
    };
    RunOnCity({[] { SearchByName("аптека"_cp); },
               [&] {
                   // A row other than the first, so that keeping the organisation can be told from
                   // jumping back to the top. The search has to find at least four organisations.
                   test_driver::Click(CellPoint(Grid("dgOrgList"), 1, 4));
                   picked = SearchTestCurrentOrgCode();
               },
               // The list's own menu, opened by the right button on the current row.
               openMenu,
               [&] {
                   ASSERT_TRUE(ribbon_test_driver::ClickItem(Window(), "bbListViewGrid"));
                   TRxDrawGrid* list = Grid("dgOrgList");
                   tableColumns = list->GetColCount();
                   // Columns count from 0, so column 3 is the last of the four; its right edge is
                   // compared with the width available.
                   tableRight = list->CellRect(3, 1).Right;
                   listClientWidth = list->GetClientWidth();
                   Shot("table_view.png");
               },
               pressHeader(1), pressHeader(1), pressHeader(2), pressHeader(2), pressHeader(3),
               openMenu,
               [&] {
                   ASSERT_TRUE(ribbon_test_driver::ClickItem(Window(), "bbListSortByNameDesc"));
                   // Recorded in the same form as the header presses, to keep one entry per row of
                   // the table below. The beeps are not measured here and are entered as 0.
                   steps.push_back({OrgList()->GetSortKind(), SearchTestCurrentOrgCode(), 0, PressedSortButton()});
               },
               openMenu,
               [&] {
                   // The list shows the indexes from the start, the button down with it; the
                   // first press hides them.
                   postalButtonDownAtStart = Find<TdxBarButton>("bbListPostCodeVisible")->GetDown();
                   OrgList()->GetAddressText(Grid("dgOrgList")->GetRow() - 1, addressAtStart);
                   ASSERT_TRUE(ribbon_test_driver::ClickItem(Window(), "bbListPostCodeVisible"));
                   // Read for the same row as before the press, so the two texts differ only by
                   // what the button switched.
                   OrgList()->GetAddressText(Grid("dgOrgList")->GetRow() - 1, address);
                   // Finds the picked organisation in the sample by its code. If it is missing the
                   // index stays -1, and the later check for a positive index stops the test.
                   for (const SampleOrg& org : SearchTestCity().Orgs)
                       if (org.Code == SearchTestCurrentOrgCode())
                           postalIndex = org.PostalIndex;
                   Shot("table_view_postal_index.png");
               },
               pressHeader(2),
               [&] {
                   // A region switch sorts the list by name again, and the ribbon says so.
                   ASSERT_TRUE(Window()->SwitchRegion(47, "Ленинградская область"_cp));
                   // Only the order and the button matter after the switch; the code and the beeps
                   // are fillers that are not compared.
                   afterRegionSwitch = {OrgList()->GetSortKind(), -1, 0, PressedSortButton()};
               }});

    EXPECT_EQ(tableColumns, 4);
    EXPECT_LE(tableRight, listClientWidth) << "the number column is shown whole";
    // SearchTestCurrentOrgCode answers -1 when no organisation is current, which would make the
    // comparisons in the loop worthless.
    ASSERT_GT(picked, 0);
    struct Expected
    {
        const char* press;
        Byte kind;
        int beeps;
    };
    // The list starts in order 1. The name header turns it to 2 and back to 1, the address header
    // gives 3 and then 4. The number header sorts nothing: the order stays 4 and one beep sounds.
    // The menu button sets 2, and from there the address header starts at 3 again.
    const Expected expected[] = {{"name header", 2, 0},        {"name header again", 1, 0}, {"address header", 3, 0},
                                 {"address header again", 4, 0}, {"number header", 4, 1},     {"name descending button", 2, 0},
                                 {"address header after", 3, 0}};
    // The loop uses one index for both, so unequal lengths have to end the test here.
    ASSERT_EQ(steps.size(), std::size(expected));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].Kind, expected[i].kind) << expected[i].press;
        EXPECT_EQ(steps[i].CurrentCode, picked) << expected[i].press;
        EXPECT_EQ(steps[i].Beeps, expected[i].beeps) << expected[i].press;
        EXPECT_EQ(steps[i].PressedButton, OrgSortButtonOfKind(expected[i].kind)) << expected[i].press;
    }
    EXPECT_EQ(afterRegionSwitch.Kind, 1);
    EXPECT_EQ(afterRegionSwitch.PressedButton, "bbListSortByName");
    ASSERT_GT(postalIndex, 0);
    EXPECT_TRUE(postalButtonDownAtStart) << "the button agrees with the list";
    // With start position 0, rfind can match only at the very beginning, so 0 means that the
    // address starts with the index. The same digits further on do not count.
    EXPECT_EQ(addressAtStart.rfind(std::to_string(postalIndex), 0), 0u) << addressAtStart;
    // The reverse check: once the button is released the address no longer starts with the index.
    EXPECT_NE(address.rfind(std::to_string(postalIndex), 0), 0u) << address;
}

// A region whose organisation file does not read: every command of the search panel, the found
// list and the history stays safe, and the window answers with the empty list.
TEST_F(MainWindowSearch, AfterAFailedOrganisationFileEveryCommandStaysSafe)
{
    // The damage is done to a copy, so the data set at ProgramRoot stays whole for other tests.
    const std::string damaged = TempRoot + "program/";
    fs::copy(ProgramRoot, damaged, fs::copy_options::recursive);
    {
        // The block closes the stream at its end, so the text is on disk before the program reads
        // the file. Truncating first leaves nothing of the old contents.
        std::ofstream org(damaged + "base/78/org.dat", std::ios::binary | std::ios::trunc);
        org << "broken";
    }
    // Has to come before Run, because the region's files are read from this folder during the run.
    SetProgramFolderForTests(damaged);

    SearchView afterStart, afterSearch, afterAll;
    const auto clickList = [](MouseButton button, Integer col, Integer row) {
        // The arguments are captured by value, since the returned step runs after clickList has
        // ended.
        return [=] { test_driver::Click(CellPoint(Grid("dgOrgList"), col, row), button); };
    };
    // Written out with its own pick and close steps, because RunOnCity has no way to pass answers
    // for message boxes. The menu commands are clicked without asserting their result; what counts
    // is the state read at the end.
    const std::vector<std::function<void()>> steps = {
        PickRegion("nbiNorvel"),
        [&] { afterStart = ReadView(); },
        [] { SearchByName("аптека"_cp); },
        [&] { afterSearch = ReadView(); },
        [] {
            Find<TcxBarEditItem>("bcSearchSimpleType")->SetEditValue(Variant("по улице и дому"_cp));
            ASSERT_TRUE(ribbon_test_driver::TypeIntoItem(Window(), "bcSearchSimpleLine", "Лесная ул., 28"_cp));
            test_driver::PressKey(VK_RETURN);
        },
        clickList(MouseButton::Left, 1, 0),
        clickList(MouseButton::Left, 1, 1),
        [] { test_driver::DoubleClick(CellPoint(Grid("dgOrgList"), 1, 1)); },
        clickList(MouseButton::Right, 1, 1),
        [] { ribbon_test_driver::ClickItem(Window(), "bbListViewGrid"); },
        clickList(MouseButton::Left, 2, 0),
        clickList(MouseButton::Right, 1, 1),
        [] { ribbon_test_driver::ClickItem(Window(), "bbListPostCodeVisible"); },
        clickList(MouseButton::Right, 1, 1),
        [] { ribbon_test_driver::ClickItem(Window(), "bbListOpenCard"); },
        [] {
            Find<TcxPageControl>("pcResults")->SetActivePage(Find<TcxTabSheet>("tsHistory"));
            test_driver::DoubleClick(CellPoint(Grid("dgHistory"), 1, 1));
        },
        [&] {
            afterAll = ReadView();
            Shot("failed_org_file.png");
        },
        CloseMainWindow()};
    // The region's load reports its broken file; the boxes are answered as a user would.
    EXPECT_EQ(Run(steps, {mrOk, mrOk}), 0);
    // Other boxes may appear too, so only those with the caption of an error are counted.
    int errorBoxes = 0;
    for (const MessageBoxRecord& box : ShownMessageBoxes())
        errorBoxes += box.Caption == "Ошибка"_cp;
    EXPECT_GE(errorBoxes, 1) << "the broken file is reported";

    EXPECT_TRUE(afterStart.Names.empty());
    EXPECT_FALSE(afterStart.OpenCardEnabled) << "nothing to open from the start";
    EXPECT_FALSE(afterStart.AddToFavouritesEnabled);
    EXPECT_TRUE(afterSearch.Names.empty());
    // The header and the message row, as after any search without hits.
    EXPECT_EQ(afterSearch.ListRows, 2);
    EXPECT_FALSE(afterSearch.OpenCardEnabled);
    EXPECT_TRUE(afterAll.Names.empty());
    // Neither of the two searches found anything, so neither left an entry for the double click on
    // the history page to show.
    EXPECT_TRUE(afterAll.History.empty());
    EXPECT_EQ(afterAll.Cursor, crDefault);
    EXPECT_EQ(afterAll.ListRows, 2);
    EXPECT_FALSE(afterAll.OpenCardEnabled);
    EXPECT_EQ(form_test_driver::FindForm("fmInfoPage"), nullptr) << "no card opened";
}

namespace
{
// The screen point of a button of a bar edit item's editor, counted from the right end of the
// item's link (0 the rightmost).
TPoint SearchTestEditorButtonPoint(TComponent* root, const char* itemName, int fromRight)
{
    auto* item = dynamic_cast<TdxBarItem*>(root->FindComponent(itemName));
    // An item may have several links, each on a bar of its own, and only one on a visible bar can
    // be clicked.
    for (Integer i = 0; i < item->GetLinkCount(); ++i) {
        TdxBarItemLink* link = item->GetLink(i);
        TCustomdxBarControl* bar = link->GetBarControl();
        // The order of the tests matters: the handle is used only once the bar and its window are
        // known to exist.
        if (bar == nullptr || !bar->HandleAllocated() || !IsWindowVisible(bar->GetHandle()))
            continue;
        const TRect r = link->GetItemRect();
        // Buttons are taken as 16 wide, with the first centre 8 from the right edge. With the link
        // ending at 500, button 0 is hit at 492 and button 1 at 476. The point is then converted
        // from bar to screen coordinates.
        return bar->ClientToScreen(TPoint{r.Right - 8 - 16 * fromRight, (r.Top + r.Bottom) / 2});
    }
    return {};
}

// Goes through the screen's forms and keeps the last modal one, or returns nullptr when no dialog
// is open. Callers assert on that before they touch the dialog.
TCustomForm* SearchTestModalForm()
{
    TCustomForm* modal = nullptr;
    for (int i = 0; i < Screen()->FormCount(); ++i)
        if (TCustomForm* form = Screen()->Forms(i); form->FormState().Contains(fsModal))
            modal = form;
    return modal;
}
} // namespace

// The dialog stays open from one step to the next: one step presses the field's button, the
// following one finds the modal form, works in it and closes it with OK. Only then is the field of
// the main window read.
TEST_F(MainWindowSearch, TheCityPickerFillsTheCityFieldAndItsXButtonEmptiesIt)
{
    AnsiString pickerClass, picked, afterX;
    std::vector<AnsiString> places;
    // Counted from the right, button 0 is the X that empties the field and button 1 opens the
    // picker. The item is clicked first so that its editor is there with its buttons.
    const auto clickCityButton = [](int fromRight) {
        return [fromRight] {
            ASSERT_TRUE(ribbon_test_driver::ClickItem(Window(), "beSearchCity"));
            test_driver::Click(SearchTestEditorButtonPoint(Window(), "beSearchCity", fromRight));
        };
    };
    RunOnCity({[] { ASSERT_TRUE(ribbon_test_driver::PickTab(Ribbon(), "Расширенный поиск"_cp)); },
               clickCityButton(1),
               [&] {
                   TCustomForm* picker = SearchTestModalForm();
                   ASSERT_NE(picker, nullptr) << "the settlement picker is not shown";
                   pickerClass = picker->ClassName();
                   auto* grid = dynamic_cast<TRxDrawGrid*>(picker->FindComponent("dgSettlement"));
                   ASSERT_NE(grid, nullptr);
                   // The last row of the grid, which in the sample city is "Ломоносов".
                   test_driver::Click(CellPoint(grid, 0, grid->GetRowCount() - 1));
                   Shot("city_picker.png");
                   // The button is looked up in the dialog, not in the main window.
                   ASSERT_TRUE(ribbon_test_driver::ClickItem(picker, "bbOK"));
               },
               [&] {
                   picked = VarToStr(Find<TcxBarEditItem>("beSearchCity")->GetEditValue());
                   // The city is the only condition set, so the settlements shown depend on the
                   // picked value alone.
                   ASSERT_TRUE(ribbon_test_driver::ClickItem(Window(), "bbSearchDo"));
                   places = ShownSettlements();
               },
               clickCityButton(0),
               [&] { afterX = VarToStr(Find<TcxBarEditItem>("beSearchCity")->GetEditValue()); }});
    EXPECT_EQ(pickerClass, "TfmSettlementSelectDlg");
    EXPECT_EQ(picked, "Ломоносов"_cp);
    // Without this, a search that found nothing would pass, as the loop would have no row to
    // check.
    ASSERT_FALSE(places.empty());
    for (const AnsiString& place : places)
        EXPECT_EQ(place, "Ломоносов"_cp);
    EXPECT_EQ(afterX, "");
}

// Every data set lists the same regions; the pickers of a region other than the first one start
// in that region and list its streets and settlements at once.
TEST_F(MainWindowSearch, ThePickersStartInTheLoadedRegion)
{
    // One pair per picker, filled by its own step while the dialog is open.
    struct Shown
    {
        AnsiString Region;
        Integer Rows = 0;
    } streets, settlements;
    const auto openPicker = [](const char* field) {
        return [field] {
            ASSERT_TRUE(ribbon_test_driver::ClickItem(Window(), field));
            test_driver::Click(SearchTestEditorButtonPoint(Window(), field, 1));
        };
    };
    // The list is passed as a function and asked only when the step runs, as it is filled by
    // opening the picker. Both getters are cast to the common base so that one helper serves both
    // dialogs.
    const auto readAndCancel = [](Shown& shown, TLookupList* (*list)()) {
        return [&shown, list] {
            TCustomForm* picker = SearchTestModalForm();
            ASSERT_NE(picker, nullptr) << "the picker is not shown";
            shown.Region = dynamic_cast<TdxBarCombo*>(picker->FindComponent("bcRegion"))->GetText();
            shown.Rows = list()->GetCount();
            // Closing the dialog is needed before the next step can use the main window again.
            ASSERT_TRUE(ribbon_test_driver::ClickItem(picker, "bbCancel"));
        };
    };
    // Calls Run directly, because RunOnCity picks "nbiNorvel" and this test needs another region.
    EXPECT_EQ(Run({PickRegion("nbiArkhangelsk"),
                   [] { ASSERT_TRUE(ribbon_test_driver::PickTab(Ribbon(), "Расширенный поиск"_cp)); },
                   openPicker("beSearchStreet"),
                   readAndCancel(streets, [] { return static_cast<TLookupList*>(StreetList()); }),
                   openPicker("beSearchCity"),
                   readAndCancel(settlements, [] { return static_cast<TLookupList*>(SettlementList()); }),
                   CloseMainWindow()}),
              0);
    EXPECT_EQ(streets.Region, "Архангельская область"_cp);
    EXPECT_GT(streets.Rows, 0);
    EXPECT_EQ(settlements.Region, "Архангельская область"_cp);
    EXPECT_GT(settlements.Rows, 0);
}

// The fields whose button opens a picker dialog show the dialog button (three dots), not the
// arrow of a list that would drop down.
TEST_F(MainWindowSearch, ThePickerFieldsShowADialogButton)
{
    // Collects the names of failing fields, so that one run reports both and not just the first.
    std::vector<std::string> wrong;
    RunOnCity({[&] {
        ASSERT_TRUE(ribbon_test_driver::PickTab(Ribbon(), "Расширенный поиск"_cp));
        Shot("search_tab_pickers.png");
        for (const char* field : {"beSearchCity", "beSearchStreet"}) {
            auto* properties = dynamic_cast<TcxCustomEditProperties*>(Find<TcxBarEditItem>(field)->GetProperties());
            ASSERT_NE(properties, nullptr) << field;
            // Button 0 of the properties is the one that opens the dialog; the other buttons are
            // left unchecked.
            if (properties->GetButtons()->GetItem(0)->GetKind() != bkEllipsis)
                wrong.push_back(field);
        }
    }});
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

// Three fields and their keys: the quick line drops its placeholder on entry and restores it on
// exit, Delete empties the district while it is being edited, and Enter in the metro list starts
// no search.
TEST_F(MainWindowSearch, TheQuickLinePlaceholderAndTheFieldKeys)
{
    AnsiString lineOnEnter, lineOnExit, districtChosen, districtAfterDelete, districtShownAfterDelete;
    AnsiString descriptionAfterMetroEnter;
    bool sortImagesFound = false;
    const auto districtValue = [] { return VarToStr(Find<TcxBarEditItem>("bcSearchDistrict")->GetEditValue()); };
    RunOnCity({[&] {
                   // Asked while the main window is open, since the images come from it.
                   sortImagesFound = SortModeImages() != nullptr;
                   ASSERT_TRUE(ribbon_test_driver::ClickItem(Window(), "bcSearchSimpleLine"));
                   // GetCurEditValue reads the text in the open editor, whereas GetEditValue below
                   // reads the value the item has stored.
                   lineOnEnter = VarToStr(Find<TcxBarEditItem>("bcSearchSimpleLine")->GetCurEditValue());
                   // Leaving the empty line for another field puts the placeholder back.
                   ASSERT_TRUE(ribbon_test_driver::PickTab(Ribbon(), "Расширенный поиск"_cp));
                   ASSERT_TRUE(ribbon_test_driver::ClickItem(Window(), "beSearchName"));
                   lineOnExit = VarToStr(Find<TcxBarEditItem>("bcSearchSimpleLine")->GetEditValue());
               },
               [&] {
                   TcxBarEditItem* district = Find<TcxBarEditItem>("bcSearchDistrict");
                   TStrings* names = static_cast<TcxComboBoxProperties*>(district->GetProperties())->GetItems();
                   // Entry 1 is used next, so the list needs at least two.
                   ASSERT_GT(names->Count(), 1);
                   district->SetEditValue(Variant(names->Strings(1)));
                   districtChosen = districtValue();
                   ASSERT_TRUE(ribbon_test_driver::ClickItem(Window(), "bcSearchDistrict"));
                   test_driver::PressKey(VK_DELETE);
                   // Lets the work triggered by the key finish before the value is read.
                   test_driver::PumpUntilIdle();
                   districtAfterDelete = districtValue();
                   // What the editor shows while the focus is still in it.
                   auto* control = dynamic_cast<TcxBarEditItemControl*>(district->GetEditingControl());
                   // The editing control exists only during editing, so this also shows that
                   // Delete did not end it.
                   ASSERT_NE(control, nullptr) << "the district field is still being edited";
                   ASSERT_NE(control->GetEditor(), nullptr);
                   districtShownAfterDelete = control->GetEditor()->GetDisplayValue();
               },
               [&] {
                   ASSERT_TRUE(ribbon_test_driver::ClickItem(Window(), "bcSearchMetroSt"));
                   test_driver::PressKey(VK_RETURN);
                   // No earlier step of this test runs a search, so an empty description proves
                   // that Enter did not start one.
                   descriptionAfterMetroEnter = Window()->GetSearchDescription();
               }});
    EXPECT_TRUE(sortImagesFound) << "the sort arrows of the pickers come from the main window";
    EXPECT_EQ(lineOnEnter, "");
    EXPECT_EQ(lineOnExit, "быстрый поиск"_cp);
    EXPECT_FALSE(districtChosen.empty());
    EXPECT_EQ(districtAfterDelete, "");
    EXPECT_EQ(districtShownAfterDelete, "");
    EXPECT_EQ(descriptionAfterMetroEnter, "") << "Enter in the metro list runs no search";
}

// Picking a street also fills in its settlement. Clearing then empties the fields and ticks the
// rubrics again, but the street picker still opens on the settlement chosen before.
TEST_F(MainWindowSearch, TheStreetPickerFillsStreetAndCityAndClearingTheFieldsKeepsThePickedSettlement)
{
    AnsiString pickedStreet, pickerStreet, pickerSettlement, city, street, description;
    AnsiString clearedCity, clearedStreet, clearedName, settlementShownAgain;
    Integer tickedAfterClear = -1, rubricRows = -1;
    const auto openStreetPicker = [] {
        ASSERT_TRUE(ribbon_test_driver::ClickItem(Window(), "beSearchStreet"));
        test_driver::Click(SearchTestEditorButtonPoint(Window(), "beSearchStreet", 1));
    };
    RunOnCity({[] { ASSERT_TRUE(ribbon_test_driver::PickTab(Ribbon(), "Расширенный поиск"_cp)); },
               openStreetPicker,
               [&] {
                   TCustomForm* picker = SearchTestModalForm();
                   ASSERT_NE(picker, nullptr) << "the street picker is not shown";
                   auto* grid = dynamic_cast<TRxDrawGrid*>(picker->FindComponent("dgStreets"));
                   ASSERT_NE(grid, nullptr);
                   test_driver::Click(CellPoint(grid, 1, 3));
                   Shot("street_picker.png");
                   ASSERT_TRUE(ribbon_test_driver::ClickItem(picker, "bbOK"));
               },
               [&] {
                   // Both fields are read before the clearing below; the city is the value the
                   // second picker is compared with.
                   city = VarToStr(Find<TcxBarEditItem>("beSearchCity")->GetEditValue());
                   street = VarToStr(Find<TcxBarEditItem>("beSearchStreet")->GetEditValue());
                   ASSERT_TRUE(ribbon_test_driver::TypeIntoItem(Window(), "beSearchName", "кафе"_cp));
                   ASSERT_TRUE(ribbon_test_driver::ClickItem(Window(), "bbSearchClear"));
                   clearedCity = VarToStr(Find<TcxBarEditItem>("beSearchCity")->GetEditValue());
                   clearedStreet = VarToStr(Find<TcxBarEditItem>("beSearchStreet")->GetEditValue());
                   clearedName = VarToStr(Find<TcxBarEditItem>("beSearchName")->GetEditValue());
                   rubricRows = RubricList()->GetCount();
                   // Compared with the row count read just before: after clearing, no shown rubric
                   // may be left without its tick.
                   tickedAfterClear = RubricList()->GetCheckedCount();
               },
               // The picked settlement stays the street picker's start after the fields are cleared.
               openStreetPicker,
               [&] {
                   TCustomForm* picker = SearchTestModalForm();
                   ASSERT_NE(picker, nullptr);
                   settlementShownAgain =
                       VarToStr(dynamic_cast<TcxBarEditItem*>(picker->FindComponent("beSettlement"))->GetEditValue());
                   ASSERT_TRUE(ribbon_test_driver::ClickItem(picker, "bbCancel"));
               }});
    EXPECT_FALSE(city.empty()) << "the street's settlement goes to the city field";
    EXPECT_FALSE(street.empty());
    EXPECT_EQ(clearedCity, "");
    EXPECT_EQ(clearedStreet, "");
    EXPECT_EQ(clearedName, "");
    EXPECT_EQ(tickedAfterClear, rubricRows) << "every shown rubric ticked";
    EXPECT_EQ(settlementShownAgain, city);
}

// Tab from "Название" moves the typing into "Рубрика": the letters land in that field, not in the
// found list's search by first letters behind the ribbon.
TEST_F(MainWindowSearch, TabFromTheNameFieldTypesIntoTheRubricField)
{
    // A first search by one letter fills the found list, so that letters going astray would have
    // rows to move through.
    AnsiString name, rubric;
    Integer rowBefore = -1, rowAfter = -1;
    RunOnCity({[] { SearchByName("а"_cp); },
               [&] {
                   // Taken before any typing, to be compared with the row afterwards.
                   rowBefore = Grid("dgOrgList")->GetRow();
                   // Types without pressing Enter, so the found list is not refilled and its row
                   // can change only through misdirected keys.
                   TypeSearch("beSearchName", "апт"_cp);
                   test_driver::PressKey(VK_TAB);
                   // Goes to whichever control has the focus after Tab, which is exactly what is
                   // being tested.
                   test_driver::TypeText("бан"_cp);
               },
               [&] {
                   name = VarToStr(Find<TcxBarEditItem>("beSearchName")->GetEditValue());
                   // The rubric field is still being edited, so its text is read from the editor;
                   // the name field has been left and is read from its stored value.
                   rubric = VarToStr(Find<TcxBarEditItem>("beSearchRubric")->GetCurEditValue());
                   rowAfter = Grid("dgOrgList")->GetRow();
               }});
    EXPECT_EQ(name, "апт"_cp);
    EXPECT_EQ(rubric, "бан"_cp);
    EXPECT_EQ(rowAfter, rowBefore) << "the typed letters moved the found list";
}
