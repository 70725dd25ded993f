/*
 * Checks FitRibbonGroups, which narrows a row of ribbon groups until they fit a given width, by
 * running it on fake groups and reading back what it did to them. FakeFitGroup puts a real
 * TdxRibbonGroupLayoutCalculator over a FakeGroupTarget, so a reduction changes real item bounds,
 * while a collapse only swaps in a fixed width. The calculator lives from PrepareLayout to
 * FinishLayout; the content size lives in the target and can still be read afterwards. The fixed
 * cases compare a log of the steps taken, and the random test checks the resulting geometry.
 */
#include "controls/ribbon/ribbon_group_fitting.h"

#include "tests/controls/ribbon/ribbon_group_layout_fakes.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

namespace
{
constexpr int kFrameWidth = 6;
constexpr int kCollapsedWidth = 20;

// A group window as the fitting sees it: a real calculator over a fake group.
class FakeFitGroup : public IdxRibbonGroupFitTarget
{
public:
    FakeFitGroup(std::string name, std::vector<std::string>* log) : Name(std::move(name)), Log(log) {}

    // Must come before the other layout calls, since they dereference Calculator. It also clears
    // Collapsed, so a new pass starts from the expanded group.
    void PrepareLayout() override
    {
        Calculator = std::make_unique<TdxRibbonGroupLayoutCalculator>(kFakeRowHeight, 3);
        Calculator->CalcInit(Target);
        Collapsed = false;
    }
    void CalculateLayout() override
    {
        // A collapsed group keeps the item bounds and content size of its last expanded layout,
        // because its width no longer depends on them.
        if (!Collapsed)
            Calculator->CalcLayout(Target);
    }
    // Reads only Target and Collapsed, not Calculator, so the width can still be asked for after
    // FinishLayout. Three 40-pixel large buttons give 2 + 120 + 2 = 124 of content and 130 with
    // the frame.
    int GetWidth() override { return Collapsed ? kCollapsedWidth : Target.ContentSize.cx + kFrameWidth; }
    int GetHeight() override { return 86; }
    void PrepareReducing() override { Calculator->PrepareReducing(Target); }
    bool ReduceWidth(TdxBarItemViewLevel level) override
    {
        if (ThrowOnReduce)
            throw std::runtime_error("reduce");
        // Turns a fitting loop that would not end into an exception, and so into a failed test
        // instead of a hang. The count covers the object's whole life, as PrepareLayout does not
        // reset it.
        if (++ReduceCalls > 10000)
            throw std::runtime_error("reduction does not end");
        const bool changed = Calculator->ReduceWidth(Target, level);
        // Only steps that changed something are logged, so refused reductions leave no trace and
        // the expected logs stay short.
        if (changed && Log != nullptr)
            Log->push_back(Name + ":" + std::to_string(int(level)));
        return changed;
    }
    bool CanCollapse() override { return Collapsible; }
    void Collapse() override
    {
        Collapsed = true;
        if (Log != nullptr)
            Log->push_back(Name + ":collapse");
    }
    void FinishLayout() override
    {
        // Counted so that the tests can demand exactly one call per pass, also when the pass ends
        // in an exception.
        ++Finished;
        Calculator.reset();
    }
    TControl* GetBarControl() override { return nullptr; }

    std::string Name;
    // Not owned and may be null, in which case nothing is recorded. Groups that share one log show
    // the order of steps across groups.
    std::vector<std::string>* Log;
    FakeGroupTarget Target;
    std::unique_ptr<TdxRibbonGroupLayoutCalculator> Calculator;
    bool Collapsible = true;
    bool Collapsed = false;
    bool ThrowOnReduce = false;
    int Finished = 0;
    int ReduceCalls = 0;
};

// Two groups of three large buttons each: 130 wide, 70 with small buttons, 32 with icons only.
struct TwoGroups
{
    std::vector<std::string> Log;
    FakeFitGroup G1{"G1", &Log};
    FakeFitGroup G2{"G2", &Log};
    TwoGroups()
    {
        // Large, the three buttons stand side by side: 2 + 3 * 40 + 2 + 6 = 130. Small, they stack
        // into one column: 2 + 60 + 2 + 6 = 70 with text and 2 + 22 + 2 + 6 = 32 without.
        for (FakeFitGroup* g : {&G1, &G2})
            for (int i = 0; i < 3; ++i)
                g->Target.Add(LargeButton(40, 60, 22));
    }
    // The pointers refer to members of this struct, so they must not outlive it.
    std::vector<IdxRibbonGroupFitTarget*> Groups() { return {&G1, &G2}; }
};
} // namespace

TEST(RibbonGroupFitting, GroupsReduceLevelByLevelFromTheLastAndCollapseLast)
{
    struct Case
    {
        int width;
        bool g2Collapsible;
        bool fits;
        std::vector<std::string> log;
    };
    // The group widths explain each log. Together they start at 260, too much for 250; G2 at level
    // 1 gives 200, and G1 as well gives 140, enough for 150. For 100, G2 at level 2 still leaves
    // 102, so G1 follows and 64 remain. For 60, collapsing G2 gives 20 + 32 = 52. At 30 even two
    // collapsed groups need 40, so the result is false.
    const Case cases[] = {
        {300, true, true, {}},
        {250, true, true, {"G2:1"}},
        {150, true, true, {"G2:1", "G1:1"}},
        {100, true, true, {"G2:1", "G1:1", "G2:2", "G1:2"}},
        {80, true, true, {"G2:1", "G1:1", "G2:2", "G1:2"}},
        {60, true, true, {"G2:1", "G1:1", "G2:2", "G1:2", "G2:collapse"}},
        {30, true, false, {"G2:1", "G1:1", "G2:2", "G1:2", "G2:collapse", "G1:collapse"}},
        {30, false, false, {"G2:1", "G1:1", "G2:2", "G1:2", "G1:collapse"}},
    };
    for (const Case& c : cases) {
        // Built anew for each case, since the log, the levels and the Finished counters would
        // otherwise carry over.
        TwoGroups t;
        t.G2.Collapsible = c.g2Collapsible;
        EXPECT_EQ(FitRibbonGroups(t.Groups(), c.width, 2), c.fits) << c.width;
        EXPECT_EQ(t.Log, c.log) << c.width;
        EXPECT_EQ(t.G1.Finished, 1);
        EXPECT_EQ(t.G2.Finished, 1);
    }
}

TEST(RibbonGroupFitting, ALargeOnlyItemNeverShrinks)
{
    std::vector<std::string> log;
    FakeFitGroup g{"G", &log};
    FakeItemViewInfo* large = g.Target.Add(LargeOnlyButton(80));
    // Gives the group one item that can shrink. It is already small with text, so no step at level
    // 1 is logged; the first effective one is level 2, from 60 to 22.
    g.Target.Add(SmallButton());
    std::vector<IdxRibbonGroupFitTarget*> groups{&g};
    // Even collapsed, the group is 20 wide and misses the 10 allowed, so the result is false.
    EXPECT_FALSE(FitRibbonGroups(groups, 10, 2));
    EXPECT_EQ(large->Level, ivlLargeIconWithText);
    EXPECT_EQ(log, (std::vector<std::string>{"G:2", "G:collapse"}));
}

TEST(RibbonGroupFitting, EveryGroupFinishesItsPassWhenReductionThrows)
{
    TwoGroups t;
    // At width 100 G2 is reduced first, so the exception from G1 arrives in the middle of the
    // reduction, after one group has already changed.
    t.G1.ThrowOnReduce = true;
    EXPECT_THROW(FitRibbonGroups(t.Groups(), 100, 2), std::runtime_error);
    EXPECT_EQ(t.G1.Finished, 1);
    EXPECT_EQ(t.G2.Finished, 1);
    EXPECT_EQ(t.G1.Calculator, nullptr);
}

TEST(RibbonGroupFitting, RandomGroupsAlwaysEndInsideTheirGroupsAndFitOrCollapse)
{
    // The fixed seed makes a failing round repeatable with the same standard library; the sequence
    // a distribution draws may differ between libraries.
    std::mt19937 random(20261213);
    auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 300; ++round) {
        std::vector<std::unique_ptr<FakeFitGroup>> owned;
        std::vector<IdxRibbonGroupFitTarget*> groups;
        const int groupCount = pick(1, 5);
        for (int g = 0; g < groupCount; ++g) {
            owned.push_back(std::make_unique<FakeFitGroup>("G" + std::to_string(g), nullptr));
            FakeFitGroup* group = owned.back().get();
            group->Collapsible = pick(0, 3) != 0;
            group->Target.CaptionWidth = pick(0, 90);
            const int itemCount = pick(0, 9);
            for (int i = 0; i < itemCount; ++i) {
                // Narrower at each smaller level; a level the item lacks is 0.
                std::array<int, 4> widths{};
                int width = pick(30, 90);
                for (int level = 0; level < 4; ++level) {
                    // Each level is present two times in three. If the first three were all left
                    // out, the last is forced, so that an item has at least one level to be shown
                    // at.
                    if (pick(0, 2) != 0 || (level == 3 && widths == std::array<int, 4>{}))
                        widths[size_t(level)] = width;
                    // Keeps widths from growing towards smaller levels and stops them at 8. A
                    // start of 30 that loses 30 becomes 8, not 0, which would mark the level as
                    // missing.
                    width = std::max(8, width - pick(0, 30));
                }
                FakeItemViewInfo* item = group->Target.Add(std::make_unique<FakeItemViewInfo>(widths));
                item->BeginGroup = pick(0, 5) == 0;
                item->Position = TdxBarItemPosition(pick(0, 2));
                item->ButtonGroup = TdxBarButtonGroupPosition(pick(0, 2));
                item->Align = TdxBarItemAlign(pick(0, 3));
            }
            groups.push_back(group);
        }
        const int width = pick(40, 900);
        bool fits = false;
        ASSERT_NO_THROW(fits = FitRibbonGroups(groups, width, 2)) << "round " << round;
        // Recomputes the answer from the groups' final widths, so the returned value must agree
        // with the state the fitting left behind.
        EXPECT_EQ(fits, RibbonGroupsFit(groups, width, 2)) << "round " << round;
        // Failure is acceptable only once the last resort is used up: a group still expanded must
        // be one that cannot collapse.
        if (!fits) {
            for (const auto& group : owned)
                EXPECT_TRUE(group->Collapsed || !group->Collapsible) << "round " << round << " " << group->Name;
        }
        for (const auto& group : owned) {
            EXPECT_EQ(group->Finished, 1);
            // The bounds of a collapsed group are left over from before the collapse, so they say
            // nothing about the result.
            if (group->Collapsed)
                continue;
            const TSize content = group->Target.ContentSize;
            const auto& items = group->Target.Items;
            for (size_t i = 0; i < items.size(); ++i) {
                const TRect r = items[i]->Bounds;
                EXPECT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= content.cx && r.Bottom <= content.cy &&
                            r.Width() > 0 && r.Height() > 0)
                    << "round " << round << " " << group->Name << " item " << i << " (" << r.Left << ","
                    << r.Top << "," << r.Right << "," << r.Bottom << ") in " << content.cx;
                for (size_t j = 0; j < i; ++j) {
                    const TRect o = items[j]->Bounds;
                    // The comparisons are strict, so items that merely share an edge, as stacked
                    // rows and button group members do, do not count as overlapping.
                    const bool overlap = r.Left < o.Right && o.Left < r.Right && r.Top < o.Bottom && o.Top < r.Bottom;
                    EXPECT_FALSE(overlap) << "round " << round << " " << group->Name << " items " << j << " and " << i;
                }
            }
        }
    }
}
