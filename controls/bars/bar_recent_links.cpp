#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"

#include <algorithm>
#include <climits>

// The recent-use bookkeeping of a link collection: an order of its links by recency, a use count
// per link, and the rule deciding how many links a shortened menu shows.

bool TdxBarItemLinks::UsesRecentItems() const
{
    if (FBarManager == nullptr || FBarManager->GetEffectiveStyle() == bmsStandard || !FUseRecentItems)
        return false;
    return ParentLink == nullptr || ParentLink->GetLinks() == nullptr || ParentLink->GetLinks()->UsesRecentItems();
}

void TdxBarItemLinks::SetUseRecentItems(bool value)
{
    FUseRecentItems = value;
}

Integer TdxBarItemLinks::RecentIndexOf(const TdxBarItemLink* link) const
{
    const auto it = std::find(FRecentOrder.begin(), FRecentOrder.end(), link);
    return it == FRecentOrder.end() ? -1 : Integer(it - FRecentOrder.begin());
}

void TdxBarItemLinks::MoveInRecentList(TdxBarItemLink* link, Integer index)
{
    MoveInRecentOrder(link, index);
    RebuildLists();
}

void TdxBarItemLinks::MoveInRecentOrder(TdxBarItemLink* link, Integer index)
{
    const Integer current = RecentIndexOf(link);
    if (current < 0) {
        link->PrevRecentIndex = index;
        return;
    }
    FRecentOrder.erase(FRecentOrder.begin() + current);
    index = std::clamp<Integer>(index, 0, Integer(FRecentOrder.size()));
    FRecentOrder.insert(FRecentOrder.begin() + index, link);
}

void TdxBarItemLinks::MoveToEndOfRecentList(TdxBarItemLink* link)
{
    MoveInRecentList(link, Integer(FRecentOrder.size()));
}

void TdxBarItemLinks::ResetRecentState(TdxBarItemLink* link)
{
    ResetRecentOrder(link);
    RebuildLists();
}

void TdxBarItemLinks::ResetRecentOrder(TdxBarItemLink* link)
{
    if (link->GetMostRecentlyUsed()) {
        link->UseCount = FBarManager != nullptr ? FBarManager->GetRecentItemsThreshold() : 0;
        MoveInRecentOrder(link, 0);
    } else {
        link->UseCount = 0;
        MoveInRecentOrder(link, Integer(FRecentOrder.size()));
    }
}

void TdxBarItemLinks::BringToTopInRecentList(TdxBarItemLink* link, bool countUse)
{
    if (!link->IsShowable())
        return;
    if (UsesRecentItems()) {
        MoveInRecentList(link, 0);
        if (countUse)
            ++link->UseCount;
    }
    // A use counts for the link that opened this menu too.
    if (ParentLink != nullptr && ParentLink->GetLinks() != nullptr)
        ParentLink->GetLinks()->BringToTopInRecentList(ParentLink->GetOriginLink(), countUse);
}

Integer TdxBarItemLinks::CalcRecentLinkCount() const
{
    if (!UsesRecentItems())
        return -1;
    Integer minUse = INT_MAX, maxUse = 0;
    for (TdxBarItemLink* link : FShowable) {
        minUse = std::min(minUse, link->UseCount);
        maxUse = std::max(maxUse, link->UseCount);
    }
    const Integer showable = GetShowableLinkCount();
    if (showable == 0)
        return -1;
    const Integer share = 100 - FBarManager->GetMostRecentItemsPercents();
    const Integer threshold = minUse + Integer((Int64(maxUse - minUse) * share * 2 + 100) / 200);
    // Along the recent order, counting only the links that can be shown: up to the last one
    // that still reaches the threshold.
    Integer result = 0, position = 0;
    for (TdxBarItemLink* link : FRecentOrder) {
        if (std::find(FShowable.begin(), FShowable.end(), link) == FShowable.end())
            continue;
        ++position;
        if (link->UseCount >= threshold)
            result = position;
    }
    return result == showable ? -1 : result;
}

void TdxBarItemLinks::SetRecentLinkCount(Integer count)
{
    FPrevRecentLinkCount = FRecentLinkCount;
    FRecentLinkCount = UsesRecentItems() ? count : -1;
    RebuildLists();
}

void TdxBarItemLinks::RestoreRecentLinkCount()
{
    FRecentLinkCount = FPrevRecentLinkCount;
    RebuildLists();
}

std::vector<std::pair<const TdxBarItemLink*, Integer>> TdxBarItemLinks::RecentPlaces() const
{
    std::vector<std::pair<const TdxBarItemLink*, Integer>> places;
    places.reserve(FRecentOrder.size());
    for (std::size_t i = 0; i < FRecentOrder.size(); ++i)
        places.emplace_back(FRecentOrder[i], Integer(i));
    // The first place of a link wins, as RecentIndexOf finds it.
    std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return places;
}

Integer TdxBarItemLinks::RecentPlaceIn(const std::vector<std::pair<const TdxBarItemLink*, Integer>>& places,
                                      const TdxBarItemLink* link)
{
    const auto it = std::lower_bound(places.begin(), places.end(), link,
                                     [](const auto& place, const TdxBarItemLink* l) { return place.first < l; });
    return it != places.end() && it->first == link ? it->second : -1;
}

void TdxBarItemLinks::ResetLoadedRecentOrder()
{
    // What ResetRecentOrder does to each link with an item, from the last link to the first,
    // done in one pass: the most recently used links come to the front (the first link first),
    // the others go to the end (the last link first), and the links it leaves keep their order
    // between them. Moving one link at a time searched the order for each: square in a bar's links.
    std::vector<TdxBarItemLink*> ordered(FRecentOrder);
    std::sort(ordered.begin(), ordered.end());
    if (std::adjacent_find(ordered.begin(), ordered.end()) != ordered.end()) {
        for (Integer i = Count() - 1; i >= 0; --i)  // a link twice in the order: moved as it always was
            if (GetLink(i)->GetItem() != nullptr)
                ResetRecentOrder(GetLink(i));
        return;
    }
    const Integer size = Integer(FRecentOrder.size());
    std::vector<TdxBarItemLink*> front, back, moved;
    for (Integer i = Count() - 1; i >= 0; --i) {
        TdxBarItemLink* link = GetLink(i);
        if (link->GetItem() == nullptr)
            continue;
        const bool recent = link->GetMostRecentlyUsed();
        link->UseCount = recent && FBarManager != nullptr ? FBarManager->GetRecentItemsThreshold() : 0;
        if (!std::binary_search(ordered.begin(), ordered.end(), link)) {
            link->PrevRecentIndex = recent ? 0 : size;
            continue;
        }
        (recent ? front : back).push_back(link);
        moved.push_back(link);
    }
    if (moved.empty())
        return;
    std::sort(moved.begin(), moved.end());
    std::vector<TdxBarItemLink*> order(front.rbegin(), front.rend());
    order.reserve(FRecentOrder.size());
    for (TdxBarItemLink* link : FRecentOrder)
        if (!std::binary_search(moved.begin(), moved.end(), link))
            order.push_back(link);
    order.insert(order.end(), back.begin(), back.end());
    FRecentOrder = std::move(order);
}

void TdxBarItemLinks::ApplyLoadedRecentData(bool applyVisible)
{
    // The lists are rebuilt once at the end, not at every move.
    ResetLoadedRecentOrder();
    if (applyVisible)
        for (Integer i = Count() - 1; i >= 0; --i) {
            TdxBarItemLink* link = GetLink(i);
            if (link->FVisible != link->LoadedVisible) {
                link->FVisible = link->LoadedVisible;
                link->LoadedVisible = true;
            }
        }
    std::vector<TdxBarItemLink*> placed;
    for (Integer i = 0; i < Count(); ++i)
        if (GetLink(i)->LoadedRecentIndex >= 0 && GetLink(i)->LoadedRecentIndex < Count())
            placed.push_back(GetLink(i));
    std::stable_sort(placed.begin(), placed.end(), [](TdxBarItemLink* a, TdxBarItemLink* b) {
        return a->LoadedRecentIndex < b->LoadedRecentIndex;
    });
    for (TdxBarItemLink* link : placed) {
        link->UseCount = link->LoadedUseCount;
        MoveInRecentOrder(link, link->LoadedRecentIndex);
        link->LoadedRecentIndex = -1;
    }
    RebuildLists();
}

void TdxBarItemLinks::CompactRecentOrder()
{
    std::stable_partition(FRecentOrder.begin(), FRecentOrder.end(),
                          [](TdxBarItemLink* link) { return link->IsShowable(); });
    RebuildLists();
}
