#include "tests/controls/bars/bars_test_support.h"

#include <algorithm>

namespace
{
class Recent : public BarsTest
{
protected:
    TdxBarItemLinks* Build(int count)
    {
        NewManager();
        TdxBar* bar = NewBar("Menu");
        TdxBarItemLinks* links = bar->GetItemLinks();
        for (int i = 0; i < count; ++i)
            links->AddItem(NewItem<TdxBarButton>(("b" + std::to_string(i)).c_str()));
        return links;
    }
    static std::vector<int> UseCounts(TdxBarItemLinks* links)
    {
        std::vector<int> counts;
        for (Integer i = 0; i < links->Count(); ++i)
            counts.push_back(links->GetLink(i)->UseCount);
        return counts;
    }
};

TEST_F(Recent, NewLinksStartAtTheThreshold)
{
    TdxBarItemLinks* links = Build(2);
    EXPECT_EQ(UseCounts(links), (std::vector<int>{20, 20}));
    Manager->SetMostRecentItemsPercents(100);
    links->AddItem(NewItem<TdxBarButton>("late"));
    EXPECT_EQ(links->GetLink(2)->UseCount, 0);
    links->GetLink(0)->SetMostRecentlyUsed(false);
    EXPECT_EQ(links->GetLink(0)->UseCount, 0);
    EXPECT_EQ(links->GetLink(0)->GetRecentIndex(), 2);
}

TEST_F(Recent, HowManyLinksAShortenedMenuShows)
{
    struct Case { std::vector<int> counts; std::vector<int> order; int expected; };
    const Case cases[] = {
        {{20, 20, 21}, {0, 1, 2}, -1},  // threshold 20: every link qualifies
        {{20, 0, 0}, {0, 1, 2}, 1},
        {{0, 20, 0}, {0, 1, 2}, 2},
        {{0, 0, 20}, {2, 0, 1}, 1},
        {{0, 0, 0}, {0, 1, 2}, -1},
    };
    for (const Case& c : cases) {
        TdxBarItemLinks* links = Build(3);
        for (int i = 0; i < 3; ++i)
            links->GetLink(i)->UseCount = c.counts[std::size_t(i)];
        for (int position = 0; position < 3; ++position)
            links->MoveInRecentList(links->GetLink(c.order[std::size_t(position)]), position);
        EXPECT_EQ(links->CalcRecentLinkCount(), c.expected) << c.counts[0] << c.counts[1] << c.counts[2];
        delete Manager;
        Manager = nullptr;
    }
}

TEST_F(Recent, HiddenLinksDoNotShortenTheMenu)
{
    // Four links, the hidden one most recent: only links that can be shown count along the order.
    TdxBarItemLinks* links = Build(4);
    links->GetLink(3)->SetVisible(false);
    for (int i = 0; i < 4; ++i)
        links->GetLink(i)->UseCount = i == 2 ? 0 : 20;
    links->MoveInRecentList(links->GetLink(3), 0);
    links->MoveInRecentList(links->GetLink(2), 3);
    // Recent order: hidden b3, b0, b1, b2 (0 uses). Showable: b0, b1, b2.
    EXPECT_EQ(links->CalcRecentLinkCount(), 2);
    links->SetRecentLinkCount(links->CalcRecentLinkCount());
    ASSERT_EQ(links->GetShownLinkCount(), 2);
    EXPECT_EQ(links->GetShownLink(0), links->GetLink(0));
    EXPECT_EQ(links->GetShownLink(1), links->GetLink(1));
}

TEST_F(Recent, AHiddenLinkEarlyInTheOrderDoesNotCutOffAUsedOne)
{
    // Recent order: b0 (20 uses), hidden b3, b1 (no use), b2 (20 uses). Counting from the third
    // position of the whole order would stop at b0 and leave b2 out; all three showable links
    // qualify up to b2, so the menu shows everything.
    TdxBarItemLinks* links = Build(4);
    links->GetLink(3)->SetVisible(false);
    links->GetLink(0)->UseCount = 20;
    links->GetLink(1)->UseCount = 0;
    links->GetLink(2)->UseCount = 20;
    links->GetLink(3)->UseCount = 0;
    const int order[] = {0, 3, 1, 2};
    for (int position = 0; position < 4; ++position)
        links->MoveInRecentList(links->GetLink(order[position]), position);
    EXPECT_EQ(links->CalcRecentLinkCount(), -1);
}

TEST_F(Recent, UsesCountAndStandardStyleShowsAll)
{
    TdxBarItemLinks* links = Build(3);
    links->BringToTopInRecentList(links->GetLink(2), /*countUse=*/true);
    EXPECT_EQ(links->GetLink(2)->UseCount, 21);
    EXPECT_EQ(links->GetLink(2)->GetRecentIndex(), 0);
    links->GetLink(1)->SetVisible(false);
    EXPECT_EQ(links->GetLink(1)->GetRecentIndex(), 2);  // hiding moves a link to the end
    Manager->SetStyle(bmsStandard);
    EXPECT_EQ(links->CalcRecentLinkCount(), -1);
    links->SetRecentLinkCount(1);
    EXPECT_EQ(links->GetRecentLinkCount(), -1);
}

// Applying loaded data resets every link's place in one pass: the same order, use counts and
// remembered places as resetting the links one by one, the last first.
TEST_F(Recent, ResettingTheLoadedOrderAtOnceMovesAsOneLinkAtATime)
{
    struct Case
    {
        const char* name;
        std::vector<int> recent;  // links flagged most recently used
        std::vector<int> order;   // the recent order before, by link
    };
    const Case cases[] = {
        {"none flagged", {}, {0, 1, 2, 3, 4, 5}},
        {"all flagged", {0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}},
        {"mixed, shuffled", {1, 4}, {3, 0, 5, 1, 2, 4}},
        {"mixed, in order", {0, 2, 5}, {0, 1, 2, 3, 4, 5}},
    };
    struct State
    {
        std::vector<Integer> places, uses, previous;
    };
    for (const Case& c : cases) {
        State states[2];
        for (int way = 0; way < 2; ++way) {
            TdxBarItemLinks* links = Build(6);
            for (int i = 0; i < 6; ++i)
                links->GetLink(i)->SetMostRecentlyUsed(
                    std::find(c.recent.begin(), c.recent.end(), i) != c.recent.end());
            for (int position = 0; position < 6; ++position)
                links->MoveInRecentList(links->GetLink(c.order[std::size_t(position)]), position);
            if (way == 0) {
                links->ApplyLoadedRecentData(/*applyVisible=*/false);
                // Places looked up in the sorted list, as a layout's save asks them, are the walk's.
                const auto places = links->RecentPlaces();
                for (Integer i = 0; i < links->Count(); ++i)
                    EXPECT_EQ(TdxBarItemLinks::RecentPlaceIn(places, links->GetLink(i)),
                              links->RecentIndexOf(links->GetLink(i)))
                        << c.name;
            } else {
                for (Integer i = links->Count() - 1; i >= 0; --i)
                    links->ResetRecentState(links->GetLink(i));
            }
            for (Integer i = 0; i < links->Count(); ++i) {
                states[way].places.push_back(links->GetLink(i)->GetRecentIndex());
                states[way].uses.push_back(links->GetLink(i)->UseCount);
                states[way].previous.push_back(links->GetLink(i)->PrevRecentIndex);
            }
            delete Manager;
            Manager = nullptr;
        }
        EXPECT_EQ(states[0].places, states[1].places) << c.name;
        EXPECT_EQ(states[0].uses, states[1].uses) << c.name;
        EXPECT_EQ(states[0].previous, states[1].previous) << c.name;
    }
}

TEST_F(Recent, LoadedPositionsApplyInIncreasingOrder)
{
    TdxBarItemLinks* links = Build(4);
    links->GetLink(0)->LoadedRecentIndex = 2;
    links->GetLink(0)->LoadedUseCount = 7;
    links->GetLink(3)->LoadedRecentIndex = 0;
    links->GetLink(3)->LoadedUseCount = 9;
    links->ApplyLoadedRecentData(/*applyVisible=*/false);
    EXPECT_EQ(links->GetLink(3)->GetRecentIndex(), 0);
    EXPECT_EQ(links->GetLink(0)->GetRecentIndex(), 2);
    EXPECT_EQ(links->GetLink(0)->UseCount, 7);
    EXPECT_EQ(links->GetLink(0)->LoadedRecentIndex, -1);
}
} // namespace
