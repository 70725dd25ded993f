#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <string_view>

class TConstraintList;
class TOrgListHistory;

// Where a search came from. A favourites section or a banner names its search with a text the
// user may also type (a section's name, a banner's hint), so their history entries carry their
// origin and never stand for a typed search of the same text, nor for each other.
enum class SearchOrigin : Byte
{
    Fields,  // the search panel, the quick search, a rubric, the map
    Section, // a favourites section, opened
    Banner   // an advertised organisation
};

struct SearchKey
{
    SearchOrigin Origin = SearchOrigin::Fields;
    Integer OrgCode = 0; // the banner's organisation; two banners with one hint are two searches
    AnsiString Description;

    static SearchKey Typed(std::string_view description)
    {
        return {SearchOrigin::Fields, 0, AnsiString(description)};
    }
    static SearchKey Section(std::string_view name) { return {SearchOrigin::Section, 0, AnsiString(name)}; }
    static SearchKey Banner(Integer orgCode, std::string_view hint)
    {
        return {SearchOrigin::Banner, orgCode, AnsiString(hint)};
    }
    bool operator==(const SearchKey&) const = default;
};

// What a run changed, for the window to show.
enum class SearchRunStep
{
    Unchanged, // the current search again: the window changes nothing
    Filtered,  // the organisation list was filtered
    Reused     // a history entry's organisations are shown, the entry raised
};

struct SearchRunResult
{
    SearchRunStep Step = SearchRunStep::Unchanged;
    bool HistoryChanged = false; // an entry was added or raised: the history grid selects row 1
    Integer FoundCount = 0;      // organisations shown
};

// The one road of every search of the main window: the current search, the search history and the
// found subset of the organisation list. It works on the loaded region's objects and does nothing
// while there are none.
class SearchRoad
{
public:
    // The search the constraints describe under key. Nothing when key is the current search; a
    // history entry of key is raised and its organisations shown without filtering; else the list
    // is filtered and, when something was found, an entry added on top. Without constraints only
    // an entry already in the history can be shown.
    SearchRunResult Run(TConstraintList* constraints, const SearchKey& key);
    // The history entry at index, shown again.
    SearchRunResult RunHistoryEntry(Integer index);
    // The favourites section at index, always with the organisations it holds now: its entry in
    // the history is replaced, and it is shown even when it is the current search.
    SearchRunResult OpenSection(Integer index);

    const SearchKey& Current() const { return FCurrent; }
    const AnsiString& CurrentDescription() const { return FCurrent.Description; }
    // A region switch: no search is current.
    void Reset() { FCurrent = SearchKey(); }

    // The history's entry for key, or -1.
    static Integer IndexOfKey(const TOrgListHistory& history, const SearchKey& key);
    // The key a history entry stands for.
    static SearchKey KeyOfEntry(const TOrgListHistory& history, Integer index);

private:
    SearchRunResult ShowEntry(TOrgListHistory& history, Integer index, const SearchKey& key);

    SearchKey FCurrent;
};
