/*
 * Checks how a tab control lays out its tabs: which tabs one row shows and when it needs arrow
 * buttons, how several rows are filled, balanced and ordered, and where the page area lies for
 * each tab position. Tab widths, gap, height and button length come from the static
 * StandInMetrics, so a test sets those, makes a control and compares its rows and rectangles with
 * sums worked out by hand. The row balancer is also run by itself on plain extents, with fixed and
 * random input. A metric changed once the control exists needs a new layout to take effect.
 */
#include "controls/pagecontrol/row_balance.h"

#include "tests/controls/pagecontrol/tab_control_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using LayoutTest = TabControlTest;

namespace
{

// Entry i is the width of tab i. Entries past the end of the list keep their old values, so a test
// that reuses the table clears it first.
void SetWidths(std::initializer_list<int> widths)
{
    int i = 0;
    for (int width : widths)
        StandInMetrics::Widths[i++] = width;
}

// The result is indexed by position among the visible tabs, which equals the tab index while no
// tab is hidden. It reads LayoutRow because DisplayRow shifts with the active tab.
std::vector<int> LayoutRows(TcxCustomTabControl* control)
{
    std::vector<int> rows;
    for (int i = 0; i < control->GetVisibleTabs()->Count(); ++i)
        rows.push_back(control->GetTabs()->GetVisibleTab(i)->LayoutRow);
    return rows;
}

}  // namespace

// Three tabs of 60 with gaps of 2 start at 0, 62 and 124 and end at 184. That fits in 190 but not
// in 180, where the two arrows appear and take their own length from the row.
TEST_F(LayoutTest, ThreeTabsFitInOneRowOrNeedTheArrows)
{
    SetWidths({60, 60, 60});
    TTestTabControl* control = MakeControl({"A", "B", "C"}, 190);
    EXPECT_TRUE(control->GetShownButtons().Empty());
    EXPECT_EQ(control->GetAvailableLength(), 190);
    EXPECT_EQ(control->GetLastShownIndex(), 2);
    EXPECT_TRUE(control->GetLastTabFits());
    const TRect last = control->GetTabs()->GetTab(2)->NormalRect();
    EXPECT_EQ(last.Right - 1, 183) << "far edge";
    EXPECT_EQ(control->GetTabs()->GetTab(1)->NormalRect().Left, 62);

    control->SetWidth(180);
    EXPECT_EQ(control->GetShownButtons(), (TcxPCNavigatorButtons{nbBack, nbForward}));
    EXPECT_EQ(control->GetAvailableLength(), 180 - 2 * StandInMetrics::ButtonLength);
    EXPECT_EQ(control->GetButtonState(nbBack), nbsDisabled);
    EXPECT_EQ(control->GetButtonState(nbForward), nbsNormal);
    EXPECT_FALSE(control->GetLastTabFits());
    EXPECT_EQ(control->GetLastShownIndex(), 2) << "the last tab is shown in part";
    EXPECT_TRUE(control->GetTabs()->GetTab(2)->IsShown());
}

// Five tabs of 40 with four gaps of 2 need 208, more than 200, so the arrows are shown. From tab 2
// on the tabs take 124 and from tab 1 on 166, which still fits beside the arrows, so the first
// index goes back to 1. From tab 0 on it would be 208 again.
TEST_F(LayoutTest, TheRowMovesFirstShownIndexBackWhileTheLastTabFits)
{
    SetWidths({40, 40, 40, 40, 40});
    TTestTabControl* control = MakeControl({"A", "B", "C", "D", "E"}, 200);
    ASSERT_FALSE(control->GetShownButtons().Empty());
    control->SetFirstShownIndex(2);
    control->LayoutChanged();
    EXPECT_EQ(control->GetFirstShownIndex(), 1);
    EXPECT_EQ(control->GetLastShownIndex(), 4);
    EXPECT_TRUE(control->GetLastTabFits());
    EXPECT_EQ(control->GetButtonState(nbForward), nbsDisabled);
    EXPECT_EQ(control->GetButtonState(nbBack), nbsNormal);
}

// Six tabs of 40 need 250 in a width of 150. Tab 5 has to come into view whole, not in part, hence
// the check of GetLastTabFits.
TEST_F(LayoutTest, SelectingATabBeyondTheRowScrollsItIntoView)
{
    SetWidths({40, 40, 40, 40, 40, 40});
    TTestTabControl* control = MakeControl({"A", "B", "C", "D", "E", "F"}, 150);
    EXPECT_EQ(control->GetFirstShownIndex(), 0);
    control->SetTabIndex(5);
    EXPECT_EQ(control->GetLastShownIndex(), 5);
    EXPECT_TRUE(control->GetLastTabFits());
    EXPECT_TRUE(control->GetTabs()->GetTab(5)->IsShown());
    EXPECT_FALSE(control->GetTabs()->GetTab(0)->IsShown());
    control->SetTabIndex(0);
    EXPECT_EQ(control->GetFirstShownIndex(), 0);
}

TEST_F(LayoutTest, TabsAtTheBottomLieAtTheEndOfTheRowSpace)
{
    SetWidths({50, 50});
    TTestTabControl* control = MakeControl({"A", "B"}, 200, 100);
    control->SetTabPosition(tpBottom);
    const int t = StandInMetrics::TabHeight;
    EXPECT_EQ(control->GetTabs()->GetTab(0)->NormalRect().Top, 100 - StandInMetrics::Inset - t);
    EXPECT_EQ(control->GetNearRowCount(), 0);
    // With no frame and no near rows the page area starts at 0 and ends where the far tab area
    // begins; the expected bottom reduces to that area's Top.
    const TRect display = control->GetDisplayRect();
    EXPECT_EQ(display.Top, 0);
    EXPECT_EQ(display.Bottom, 100 - (100 - control->GetFarTabArea().Top));
    EXPECT_EQ(control->GetFarTabArea().Top, 100 - StandInMetrics::Inset - t);
}

TEST_F(LayoutTest, PageAreaTurnsTheCanonicalMarginsByTabPosition)
{
    SetWidths({50, 50});
    TTestTabControl* control = MakeControl({"A", "B"}, 200, 100);
    control->SetShowFrame(true);
    const int tabSide = StandInMetrics::Inset + StandInMetrics::TabHeight;
    struct Case
    {
        TcxTabPosition Position;
        TRect Display;
    };
    // The side with the tabs loses the strip's depth, tabSide, plus 1 for the frame; the other
    // three sides lose 1. For tpRight in a width of 200 the area runs from 1 to 200 - tabSide - 1.
    const Case cases[] = {{tpTop, {1, tabSide + 1, 199, 99}},
                          {tpBottom, {1, 1, 199, 100 - tabSide - 1}},
                          {tpLeft, {tabSide + 1, 1, 199, 99}},
                          {tpRight, {1, 1, 200 - tabSide - 1, 99}}};
    for (const Case& c : cases) {
        control->SetTabPosition(c.Position);
        EXPECT_EQ(control->GetDisplayRect(), c.Display) << int(c.Position);
        TRect frame = c.Display;
        InflateRect(frame, 1, 1);
        EXPECT_EQ(control->GetPageFrameRect(), frame) << int(c.Position);
    }
    // The position is still tpRight here, so a right edge of 199 shows that hidden tabs give up
    // their strip.
    control->SetHideTabs(true);
    EXPECT_EQ(control->GetDisplayRect(), (TRect{1, 1, 199, 99}));
}

TEST_F(LayoutTest, AStripTooSmallShowsNoTabs)
{
    TTestTabControl* control = MakeControl({"A", "B"}, 200, 100);
    control->SetOptions(control->GetOptions() + TcxPCOptions{pcoCloseButton});
    // One button as long as the whole strip leaves no length for tabs. The control is not told
    // that the metric changed, so LayoutChanged has to follow.
    StandInMetrics::ButtonLength = 200;
    control->LayoutChanged();
    EXPECT_LT(control->GetAvailableLength(), 1);
    EXPECT_FALSE(control->GetTabs()->GetTab(0)->IsShown());
    EXPECT_EQ(control->GetTabAtPoint(10, 10), -1);
}

TEST_F(LayoutTest, GetTabAtPointFindsTheShownTab)
{
    SetWidths({50, 50, 50});
    TTestTabControl* control = MakeControl({"A", "B", "C"}, 300, 100);
    struct Case
    {
        TPoint Point;
        int Tab;
    };
    // Tabs of 50 with gaps of 2 cover 0 to 49, 52 to 101 and 104 to 153, so 51 falls in a gap and
    // 155 beyond the last tab. The last two points lie above and below the row.
    const Case cases[] = {{{10, 10}, 0}, {{51, 10}, -1}, {{52, 10}, 1}, {{150, 10}, 2}, {{155, 10}, -1}, {{10, 1}, -1}, {{10, 60}, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(control->GetTabAtPoint(c.Point.X, c.Point.Y), c.Tab) << c.Point.X << "," << c.Point.Y;
}

// The greedy rows hold 90 and 40 in a width of 100. A row counts as 2 to the power of its free
// space, so the emptier row dominates 2^10 + 2^60. Moving tab 2 down gives rows of 60 and 70 and
// the far smaller 2^40 + 2^30.
TEST(RowBalance, GreedyRowsAreBalancedWithTheStatedPasses)
{
    const TabRowBalancer balancer({30, 30, 30, 30, 10}, 100, 0);
    std::vector<LineSpan> spans{{0, 2}, {3, 4}};
    EXPECT_EQ(balancer.Total(spans), std::ldexp(1.0, 10) + std::ldexp(1.0, 60));
    std::vector<std::string> trace;
    balancer.Balance(spans, &trace);
    // The trace fixes the order of the tries as well as the result. One entry ends in a plus,
    // matching the one tab that changed rows.
    EXPECT_EQ(trace, (std::vector<std::string>{"A-", "B+1-", "B-1+", "A-", "B+1-", "B-1-"}));
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].Last, 1);
    EXPECT_EQ(spans[1].First, 2);
    EXPECT_EQ(balancer.Total(spans), std::ldexp(1.0, 40) + std::ldexp(1.0, 30));
}

// The free space is an exponent, and 2^1023 is the largest power of two a double holds. A tab of
// 10 leaves exactly 1023 in 1033, but 1990 in 2000, which overflows to infinity.
TEST(RowBalance, ARowThatIsFarTooShortCountsAsInfinite)
{
    const TabRowBalancer balancer({10}, 2000, 0);
    EXPECT_TRUE(std::isinf(balancer.Deviation({0, 0})));
    const TabRowBalancer near({10}, 1033, 0);
    EXPECT_EQ(near.Deviation({0, 0}), std::ldexp(1.0, 1023));
}

TEST_F(LayoutTest, MultiLineRowsAreBuiltGreedilyThenBalanced)
{
    StandInMetrics::Gap = 0;
    struct Case
    {
        std::initializer_list<int> Widths;
        std::vector<int> Rows;
    };
    // In the first case greedy rows of 90 and 40 become 60 and 70. In the second, rows of 80 and
    // 90 stay, because moving a tab either way would make a row of 120 or 110.
    const Case cases[] = {{{30, 30, 30, 30, 10}, {0, 0, 1, 1, 1}},
                          {{50, 30, 30, 30, 30}, {0, 0, 1, 1, 1}},
                          // A long tab gets its own row; the tabs before it balance only among themselves.
                          {{30, 30, 30, 30, 150, 20}, {0, 0, 1, 1, 2, 3}}};
    for (const Case& c : cases) {
        StandInMetrics::Widths.clear();
        SetWidths(c.Widths);
        std::vector<const char*> captions(c.Widths.size(), "T");
        TTestTabControl* control = MakeControl({}, 100, 200);
        for (const char* caption : captions)
            control->GetTabs()->Add(caption);
        control->SetMultiLine(true);
        EXPECT_EQ(LayoutRows(control), c.Rows);
        delete control;
    }
}

// B is too long to share a row with A or C, so the rows are A, B, and C with D. Stretching and
// shrinking show in Placement.Length; with SetRaggedRight the short tabs go back to their measured
// width.
TEST_F(LayoutTest, ALongTabIsShrunkToTheRowAndRowsAreStretched)
{
    StandInMetrics::Gap = 0;
    SetWidths({30, 150, 20, 20});
    TTestTabControl* control = MakeControl({"A", "B", "C", "D"}, 100, 200);
    control->SetMultiLine(true);
    EXPECT_EQ(control->GetRowCount(), 3);
    EXPECT_EQ(control->GetTabs()->GetTab(1)->Placement.Length, 100);
    // The first row's single tab of 30 is stretched to the whole row.
    EXPECT_EQ(control->GetTabs()->GetTab(0)->Placement.Length, 100);
    // 20 and 20 share 60 more in proportion.
    EXPECT_EQ(control->GetTabs()->GetTab(2)->Placement.Length, 50);
    EXPECT_EQ(control->GetTabs()->GetTab(3)->Placement.Length, 50);
    control->SetRaggedRight(true);
    EXPECT_EQ(control->GetTabs()->GetTab(2)->Placement.Length, 20);
}

// Each tab fills a row alone. The display row is the layout row moved round until the active one
// is last: with five rows and row 2 active, (row + 2) % 5 gives 2, 3, 4, 0, 1.
TEST_F(LayoutTest, MainRowTouchesThePagesAndScrollOppositeSplitsTheRows)
{
    StandInMetrics::Gap = 0;
    SetWidths({100, 100, 100, 100, 100});
    TTestTabControl* control = MakeControl({"A", "B", "C", "D", "E"}, 100, 300);
    control->SetMultiLine(true);
    ASSERT_EQ(control->GetRowCount(), 5);
    control->SetTabIndex(2);
    // The main row becomes the last, next to the pages; the others keep their order after it.
    std::vector<int> display;
    for (int i = 0; i < 5; ++i)
        display.push_back(control->GetTabs()->GetTab(i)->DisplayRow);
    EXPECT_EQ(display, (std::vector<int>{2, 3, 4, 0, 1}));
    EXPECT_EQ(control->GetNearRowCount(), 5);

    // Rows up to the active one stay near; the later ones go to the far side in layout order with
    // the last outermost, so tab 3 lies against the pages and tab 4 at the edge.
    control->SetScrollOpposite(true);
    EXPECT_EQ(control->GetNearRowCount(), 3) << "rows 0 to 2 near, 3 and 4 far";
    const int t = StandInMetrics::TabHeight;
    EXPECT_EQ(control->GetTabs()->GetTab(0)->Placement.Origin.Y, StandInMetrics::Inset);
    EXPECT_EQ(control->GetTabs()->GetTab(4)->Placement.Origin.Y, 300 - StandInMetrics::Inset - t);
    EXPECT_EQ(control->GetTabs()->GetTab(3)->Placement.Origin.Y, 300 - StandInMetrics::Inset - 2 * t);
    const TRect display2 = control->GetDisplayRect();
    EXPECT_EQ(display2.Top, StandInMetrics::Inset + 3 * t);
    EXPECT_EQ(display2.Bottom, 300 - StandInMetrics::Inset - 2 * t);
}

// Hiding tab 0 lowers the active tab's layout row from 3 to 2 although the selection did not
// change, so the shift has to be worked out again from the new row and the new count of 4.
TEST_F(LayoutTest, HidingATabBeforeTheActiveOneKeepsTheActiveRowNextToThePages)
{
    StandInMetrics::Gap = 0;
    SetWidths({100, 100, 100, 100, 100});
    TTestTabControl* control = MakeControl({"A", "B", "C", "D", "E"}, 100, 300);
    control->SetMultiLine(true);
    control->SetTabIndex(3);
    ASSERT_EQ(control->GetTabs()->GetTab(3)->DisplayRow, 4);
    control->GetTabs()->GetTab(0)->SetVisible(false);
    ASSERT_EQ(control->GetRowCount(), 4);
    EXPECT_EQ(control->GetTabs()->GetTab(3)->DisplayRow, 3) << "the active tab's row, next to the pages";
    control->GetTabs()->GetTab(0)->SetVisible(true);
    EXPECT_EQ(control->GetTabs()->GetTab(3)->DisplayRow, 4);
}

// Two tabs of 100 in a width of 100 need two rows, so the count of 2 also shows that the
// multi-line setting was kept although the call that set it threw.
TEST_F(LayoutTest, AnExceptionDuringARelayoutLeavesLaterRelayoutsWorking)
{
    StandInMetrics::Gap = 0;
    SetWidths({100, 100, 100});
    TTestTabControl* control = MakeControl({"A", "B", "C"}, 100, 300);
    StandInMetrics::ThrowOnNextMeasure = true;
    EXPECT_THROW(control->SetMultiLine(true), Exception);
    control->GetTabs()->GetTab(2)->SetVisible(false);
    EXPECT_EQ(control->GetRowCount(), 2) << "the next relayout ran";
}

// A rotated tab takes TabHeight along the row, and its caption length runs across it. All tabs
// share one such length, the widest of 60, 90 and 70, so the row has an even depth.
TEST_F(LayoutTest, RotatedTabsShareTheWidestLengthCappedByMaxRotatedTabWidth)
{
    SetWidths({60, 90, 70});
    TTestTabControl* control = MakeControl({"A", "B", "C"}, 300, 200);
    control->SetRotate(true);
    EXPECT_EQ(control->GetRotatedTabWidth(), 90);
    EXPECT_EQ(control->GetTabs()->GetTab(0)->RowExtent(), StandInMetrics::TabHeight);
    EXPECT_EQ(control->GetTabs()->GetTab(0)->NormalRect().Height(), 90);
    control->SetMaxRotatedTabWidth(40);
    EXPECT_EQ(control->GetRotatedTabWidth(), 40);
    control->SetMaxRotatedTabWidth(5);
    EXPECT_EQ(control->GetMaxRotatedTabWidth(), 10) << "raised to the painter's minimum";
    control->SetMaxRotatedTabWidth(-3);
    EXPECT_EQ(control->GetMaxRotatedTabWidth(), 0);
}

// Random extents, widths and gaps: rows keep visible order, none is empty, each fits unless it
// holds one longer tab; balancing never raises D above the greedy rows'.
TEST_F(LayoutTest, RowsOfRandomTabsAreOrderedNonEmptyAndFit)
{
    // A fixed seed lets a failing round be repeated.
    std::mt19937 random(20261213);
    for (int round = 0; round < 40; ++round) {
        const int w = std::uniform_int_distribution<int>(60, 260)(random);
        StandInMetrics::Gap = std::uniform_int_distribution<int>(0, 4)(random);
        StandInMetrics::Widths.clear();
        const int count = std::uniform_int_distribution<int>(1, 14)(random);
        TTestTabControl* control = MakeControl({}, w, 600);
        for (int i = 0; i < count; ++i) {
            // Widths reach w + 40, so some tabs are longer than the row and must stand alone. The
            // width is stored before Add, so a layout set off by adding already finds it.
            StandInMetrics::Widths[i] = std::uniform_int_distribution<int>(11, w + 40)(random);
            control->GetTabs()->Add("T");
        }
        control->SetMultiLine(true);
        const std::vector<int> rows = LayoutRows(control);
        ASSERT_EQ(rows.front(), 0);
        for (int i = 1; i < count; ++i)
            ASSERT_TRUE(rows[i] == rows[i - 1] || rows[i] == rows[i - 1] + 1) << "order, no empty row";
        for (int row = 0; row <= rows.back(); ++row) {
            int length = 0, tabs = 0;
            for (int i = 0; i < count; ++i)
                if (rows[i] == row) {
                    // The sum uses the measured widths, since Placement.Length has been stretched
                    // or shrunk to the row.
                    length += StandInMetrics::Widths[i] + (tabs > 0 ? StandInMetrics::Gap : 0);
                    ++tabs;
                }
            ASSERT_GT(tabs, 0);
            EXPECT_TRUE(length <= w || tabs == 1) << "row " << row << " of " << length << " in " << w;
        }
        delete control;
    }
    for (int round = 0; round < 200; ++round) {
        const int w = std::uniform_int_distribution<int>(40, 300)(random);
        const int g = std::uniform_int_distribution<int>(0, 5)(random);
        std::vector<int> extents(std::uniform_int_distribution<int>(2, 20)(random));
        // Extents stay below w, so each tab fits a row and the length check needs no exception.
        // With w at most 300 the free space stays far below 1024 and the totals remain finite.
        for (int& e : extents)
            e = std::uniform_int_distribution<int>(1, w - 1)(random);
        // Greedy rows.
        std::vector<LineSpan> spans{{0, 0}};
        // used already holds the gap before the next tab, so used + extents[i] is the row's length
        // with that tab added. For w = 100 and g = 5, extents 50 and 45 give 55 + 45 = 100 and
        // still share a row.
        int used = extents[0] + g;
        for (int i = 1; i < int(extents.size()); ++i) {
            if (w < used + extents[i]) {
                spans.push_back({i, i});
                used = extents[i] + g;
            } else {
                spans.back().Last = i;
                used += extents[i] + g;
            }
        }
        const TabRowBalancer balancer(extents, w, g);
        const double greedy = balancer.Total(spans);
        balancer.Balance(spans);
        EXPECT_LE(balancer.Total(spans), greedy);
        for (size_t j = 0; j < spans.size(); ++j) {
            EXPECT_LE(spans[j].First, spans[j].Last);
            EXPECT_LE(balancer.Length(spans[j]), w);
            if (j > 0) {
                EXPECT_EQ(spans[j].First, spans[j - 1].Last + 1);
            }
        }
    }
}
