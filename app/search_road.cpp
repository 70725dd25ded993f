/*
 * Runs searches over the loaded region's organisation list and keeps the search history in step
 * with what is shown. Run compares a key with the current search, then looks for it in the
 * history, and filters the list only when neither matches. Opening a favourites section skips both
 * shortcuts and rebuilds its history entry. A key's origin is written into the entry's comment and
 * parsed back from it, so writer and parser must keep to the same marks.
 */
#include "app/search_road.h"

#include "directory/constraints.h"
#include "directory/org_history.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "platform/forms/screen.h"
#include "platform/rtl/int_text.h"

#include <charconv>

namespace {
// The origin of a history entry rides in its comment, which the search history has no other use
// for. The marks begin with a control character no typed text holds.
constexpr std::string_view kSectionMark = "\x01"
                                          "section";
// The literal is split after the escape because b and a are hex digits and would otherwise be read
// as part of \x01.
constexpr std::string_view kBannerMark = "\x01"
                                         "banner ";

// A typed search gets an empty mark, so an entry without a comment reads back as a typed one.
AnsiString SearchOriginMark(const SearchKey& key)
{
    switch (key.Origin) {
    case SearchOrigin::Section:
        return AnsiString(kSectionMark);
    case SearchOrigin::Banner:
        return AnsiString(kBannerMark) + IntToStr(key.OrgCode);
    case SearchOrigin::Fields:
        break;
    }
    return {};
}

SearchKey SearchKeyOfItem(const TOrgHistoryItem& item)
{
    std::string_view mark = item.Comment;
    if (mark == kSectionMark)
        return SearchKey::Section(item.Text);
    if (mark.starts_with(kBannerMark)) {
        mark.remove_prefix(kBannerMark.size());
        Integer code = 0;
        // For code 57 the mark ends in "banner 57" and the digits left after the prefix give 57.
        // If they do not parse, code stays 0.
        std::from_chars(mark.data(), mark.data() + mark.size(), code);
        return SearchKey::Banner(code, item.Text);
    }
    return SearchKey::Typed(item.Text);
}

void AddSearchHistoryEntry(TOrgListHistory& history, const TIndexArray& orgs, const SearchKey& key)
{
    // Add takes no comment, so the new entry is read back from index 0, marked and stored again.
    // This relies on Add placing it on top.
    history.Add(orgs, key.Description);
    TOrgHistoryItem item;
    history.GetItem(0, item);
    item.Comment = SearchOriginMark(key);
    history.SetItem(0, item);
}

bool SearchRegionLoaded()
{
    return OrgList() != nullptr && SearchHistory() != nullptr;
}
} // namespace

Integer SearchRoad::IndexOfKey(const TOrgListHistory& history, const SearchKey& key)
{
    const AnsiString mark = SearchOriginMark(key);
    for (Integer i = 0; i < history.GetCount(); ++i) {
        const TOrgHistoryItem& item = history.Item(i);
        if (item.Text == key.Description && item.Comment == mark)
            return i;
    }
    return -1;
}

SearchKey SearchRoad::KeyOfEntry(const TOrgListHistory& history, Integer index)
{
    return SearchKeyOfItem(history.Item(index));
}

SearchRunResult SearchRoad::Run(TConstraintList* constraints, const SearchKey& key)
{
    // A default key, as left by Reset, equals a typed search with an empty description, so that
    // search also counts as current.
    if (!SearchRegionLoaded() || key == FCurrent)
        return {SearchRunStep::Unchanged, false, SearchRegionLoaded() ? OrgList()->GetOrgCount() : 0};
    TOrgListHistory& history = *SearchHistory();
    const Integer index = IndexOfKey(history, key);
    if (index >= 0)
        return ShowEntry(history, index, key);
    if (constraints == nullptr)
        return {SearchRunStep::Unchanged, false, OrgList()->GetOrgCount()};

    TScreenCursorScope hourglass;
    TIndexArray found;
    OrgList()->Filter(*constraints, found);
    OrgList()->SetSubset(found);
    const bool foundAny = !found.empty();
    // An empty result still becomes the shown subset and the current search, but leaves no entry
    // to reuse later.
    if (foundAny)
        AddSearchHistoryEntry(history, found, key);
    FCurrent = key;
    return {SearchRunStep::Filtered, foundAny, OrgList()->GetOrgCount()};
}

SearchRunResult SearchRoad::RunHistoryEntry(Integer index)
{
    if (!SearchRegionLoaded() || index < 0 || index >= SearchHistory()->GetCount())
        return {SearchRunStep::Unchanged, false, SearchRegionLoaded() ? OrgList()->GetOrgCount() : 0};
    // No constraints are needed, since the key comes from an entry the history holds.
    return Run(nullptr, KeyOfEntry(*SearchHistory(), index));
}

SearchRunResult SearchRoad::OpenSection(Integer index)
{
    TOrgSelections* favourites = Favourites();
    if (!SearchRegionLoaded() || favourites == nullptr || index < 0 || index >= favourites->GetCount())
        return {SearchRunStep::Unchanged, false, SearchRegionLoaded() ? OrgList()->GetOrgCount() : 0};
    const TOrgHistoryItem& section = favourites->Item(index);
    const SearchKey key = SearchKey::Section(section.Text);
    TOrgListHistory& history = *SearchHistory();
    const Integer old = IndexOfKey(history, key);
    // The old entry goes first, or two entries would share one key and the lower one could never
    // be found by it.
    if (old >= 0)
        history.Delete(old);
    AddSearchHistoryEntry(history, section.Orgs, key);
    return ShowEntry(history, 0, key);
}

SearchRunResult SearchRoad::ShowEntry(TOrgListHistory& history, Integer index, const SearchKey& key)
{
    // Raising moves the entry to the top, so its organisations are read from item 0 and no longer
    // from index.
    history.RaiseItem(index);
    OrgList()->SetSubset(history.Item(0).Orgs);
    FCurrent = key;
    return {SearchRunStep::Reused, true, OrgList()->GetOrgCount()};
}
