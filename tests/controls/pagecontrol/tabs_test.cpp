#include "controls/pagecontrol/tabs.h"

#include "platform/classes/type_info.h"
#include "tests/controls/pagecontrol/tab_control_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{


// Asks the tabs for their own stored index, in list order. After a correct renumbering the answer
// is 0, 1, 2 and so on up to the count less one.
std::vector<int> ListIndexes(TcxTabs* tabs)
{
    std::vector<int> indexes;
    for (int i = 0; i < tabs->GetCount(); ++i)
        indexes.push_back(tabs->GetTab(i)->GetListIndex());
    return indexes;
}

}  // namespace

// The first entry is found too: a plain lower bound, found when the entry there equals the value.
TEST(VisibleTabList, FindAnswersThePositionAndWhetherFound)
{
    const std::vector<int> items{1, 4, 9};
    struct Case
    {
        int Value;
        bool Found;
        int Position;
    };
    // For a missing value the position is where it would be inserted: 2 goes before 4, at 1, and
    // 10 goes after the last entry, at 3, which equals the size.
    const Case cases[] = {{2, false, 1}, {10, false, 3}, {9, true, 2}, {1, true, 0}, {0, false, 0}, {4, true, 1}};
    for (const Case& c : cases) {
        // Starts at -1, which is no valid answer, so an output that was never written shows up in
        // the comparison.
        int position = -1;
        EXPECT_EQ(FindInSortedIndexes(items, c.Value, position), c.Found) << c.Value;
        EXPECT_EQ(position, c.Position) << c.Value;
    }
    int position = -1;
    // An empty list still sets the position: not found, insert at 0.
    EXPECT_FALSE(FindInSortedIndexes({}, 3, position));
    EXPECT_EQ(position, 0);
}

using TabsTest = TabControlTest;

TEST_F(TabsTest, TheFirstVisibleTabHasItsVisibleIndex)
{
    TTestTabControl* control = MakeControl({"A", "B", "C"});
    // Hiding and showing the first tab takes index 0 out of the visible list and puts it back. It
    // has to return to the front, ahead of 1 and 2, and the later tabs must get their old visible
    // indexes again.
    control->GetTabs()->GetTab(0)->SetVisible(false);
    control->GetTabs()->GetTab(0)->SetVisible(true);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(control->GetTabs()->GetTab(i)->GetVisibleIndex(), i);
    EXPECT_EQ(control->GetVisibleTabs()->Items(), (std::vector<int>{0, 1, 2}));
}

TEST_F(TabsTest, ListOperationsRenumberAndKeepTheVisibleListAscending)
{
    TTestTabControl* control = MakeControl({"A", "B", "C", "D"});
    TcxTabs* tabs = control->GetTabs();
    // C is hidden through the whole test, so the visible list has a gap that must move with it.
    // Inserting X at 1 pushes C from 2 to 3, which leaves 0, 1, 2, 4 visible.
    tabs->GetTab(2)->SetVisible(false);
    tabs->Insert(1, "X");
    EXPECT_EQ(tabs->Text(), "A\r\nX\r\nB\r\nC\r\nD\r\n");
    EXPECT_EQ(ListIndexes(tabs), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(control->GetVisibleTabs()->Items(), (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(tabs->GetTab(1)->GetRawImageIndex(), 1) << "a new tab's image is its list index";
    // D goes from the end to the front and pushes C to 4, the last place, so the visible indexes
    // become 0 to 3 without a gap.
    tabs->Move(4, 0);
    EXPECT_EQ(tabs->Text(), "D\r\nA\r\nX\r\nB\r\nC\r\n");
    EXPECT_EQ(ListIndexes(tabs), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(control->GetVisibleTabs()->Items(), (std::vector<int>{0, 1, 2, 3}));
    tabs->Delete(0);
    EXPECT_EQ(tabs->Text(), "A\r\nX\r\nB\r\nC\r\n");
    EXPECT_EQ(control->GetVisibleTabs()->Items(), (std::vector<int>{0, 1, 2}));
    tabs->Clear();
    EXPECT_EQ(tabs->GetCount(), 0);
    EXPECT_EQ(control->GetVisibleTabs()->Count(), 0);
}

TEST_F(TabsTest, FreeingATabDirectlyRemovesItsCaption)
{
    TTestTabControl* control = MakeControl({"A", "B", "C"});
    TcxTabs* tabs = control->GetTabs();
    // The tab is deleted itself, not through TcxTabs::Delete, so its destruction has to take it
    // out of the list, drop its caption and renumber C from 2 to 1.
    delete tabs->GetTab(1);
    EXPECT_EQ(tabs->Text(), "A\r\nC\r\n");
    EXPECT_EQ(tabs->GetTab(1)->GetListIndex(), 1);
    EXPECT_EQ(control->GetVisibleTabs()->Items(), (std::vector<int>{0, 1}));
}

TEST_F(TabsTest, AFirstTabIsSelectedWithoutEvents)
{
    // The control starts without tabs but with its handlers attached, so an event raised by the
    // first Add would be logged.
    TTestTabControl* control = MakeControl({});
    control->GetTabs()->Add("Only");
    EXPECT_EQ(control->GetTabIndex(), 0);
    EXPECT_TRUE(Events.empty());
    control->GetTabs()->Add("Second");
    EXPECT_EQ(control->GetTabIndex(), 0);
}

TEST_F(TabsTest, IndexErrorsNameTheOperationAndChangeNothing)
{
    TTestTabControl* control = MakeControl({"A", "B", "C"});
    TcxTabs* tabs = control->GetTabs();
    // Errors about a list index quote the index alone, while errors about a visible index also
    // quote the valid range, 0 to 2 for three visible tabs.
    EXPECT_EQ(ErrorOf([&] { tabs->Delete(3); }), "TcxTabs.Delete: Tab's index (3) out of bounds");
    EXPECT_EQ(ErrorOf([&] { tabs->Insert(5, "Z"); }), "TcxTabs.Insert: Tab's index (5) out of bounds");
    EXPECT_EQ(ErrorOf([&] { tabs->Strings(-1); }), "TcxTabs.Get: Tab's index (-1) out of bounds");
    EXPECT_EQ(ErrorOf([&] { tabs->GetTab(7); }), "TcxTabs.GetTab: Tab's index (7) out of bounds");
    EXPECT_EQ(ErrorOf([&] { tabs->GetVisibleTab(3); }),
              "TcxTabs.GetVisibleTab: TabVisibleIndex (3) must be between 0 and 2");
    EXPECT_EQ(ErrorOf([&] { control->GetVisibleTabs()->GetTab(3); }),
              "TcxVisibleTabList.GetTab: TabVisibleIndex (3) must be between 0 and 2");
    // The refused Delete and Insert must have left the three tabs alone.
    EXPECT_EQ(tabs->GetCount(), 3);
    tabs->Clear();
    // With nothing visible there is no range to quote, so this case has a message of its own.
    EXPECT_EQ(ErrorOf([&] { control->GetVisibleTabs()->GetTab(0); }),
              "TcxVisibleTabList.GetTab: There are no visible tabs");
}

TEST_F(TabsTest, SettersStoreTheirRules)
{
    TTestTabControl* control = MakeControl({"A", "B", "C", "D"});
    TcxTab* tab = control->GetTabs()->GetTab(3);
    // A negative index is not kept as given: -5 is stored as -1.
    tab->SetImageIndex(-5);
    EXPECT_EQ(tab->GetRawImageIndex(), -1);
    // The image index is stored only when it differs from the list index.
    const TPropInfo* info = GetPropInfo(tab, "ImageIndex");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(IsStoredProp(tab, *info));
    // The tab's list index is 3 as well, so an image index of 3 is the default and is not
    // streamed.
    tab->SetImageIndex(3);
    EXPECT_FALSE(IsStoredProp(tab, *info));
    // Without multi-selection only the selected tab may be Selected; clearing always works.
    control->GetTabs()->GetTab(2)->SetSelected(true);
    EXPECT_FALSE(control->GetTabs()->GetTab(2)->GetSelected());
    // Tab 0 became the selected tab when it was added first, so it may be marked where tab 2 was
    // refused.
    control->GetTabs()->GetTab(0)->SetSelected(true);
    EXPECT_TRUE(control->GetTabs()->GetTab(0)->GetSelected());
    control->GetTabs()->GetTab(0)->SetSelected(false);
    EXPECT_FALSE(control->GetTabs()->GetTab(0)->GetSelected());
}

TEST_F(TabsTest, MultiSelectStyleSwitchesMultiSelectModeOn)
{
    TTestTabControl* control = MakeControl({"A", "B", "C"});
    control->SetStyle(2);
    // One tab marked in this way leaves the mode off; marking tab 2 as well turns it on. Clearing
    // both marks later does not undo that.
    control->GetTabs()->GetTab(1)->SetSelected(true);
    EXPECT_FALSE(control->GetMultiSelectMode());
    control->GetTabs()->GetTab(2)->SetSelected(true);
    EXPECT_TRUE(control->GetMultiSelectMode());
    control->GetTabs()->GetTab(2)->SetSelected(false);
    control->GetTabs()->GetTab(1)->SetSelected(false);
    EXPECT_TRUE(control->GetMultiSelectMode()) << "never switched off";
}

TEST_F(TabsTest, AssignCopiesAllButTheColour)
{
    TTestTabControl* control = MakeControl({"Source", "Target"});
    TcxTab* source = control->GetTabs()->GetTab(0);
    TcxTab* target = control->GetTabs()->GetTab(1);
    // Set on the source so that the target's clDefault below proves the colour was left out of the
    // copy.
    source->SetColor(clRed);
    source->SetEnabled(false);
    source->SetHighlighted(true);
    source->SetImageIndex(7);
    target->Assign(source);
    EXPECT_EQ(target->GetCaption(), "Source");
    EXPECT_FALSE(target->GetEnabled());
    EXPECT_TRUE(target->GetHighlighted());
    EXPECT_EQ(target->GetColor(), clDefault);
    EXPECT_EQ(target->GetRawImageIndex(), -1) << "the effective index: no images";
}

TEST_F(TabsTest, OrientationCodeBySideAndRotation)
{
    struct Case
    {
        TcxTabPosition Position;
        bool Rotate;
        bool TopToBottom;
        int Code;
    };
    // Text running top to bottom is paired with rotated tabs at the top and bottom, but with
    // unrotated tabs at the sides. The twelve cases give the codes 1 to 12 once each: top 1 to 3,
    // left 4 to 6, right 7 to 9, bottom 10 to 12.
    const Case cases[] = {{tpTop, false, false, 1},   {tpTop, true, false, 2},    {tpTop, true, true, 3},
                          {tpBottom, false, false, 10}, {tpBottom, true, false, 11}, {tpBottom, true, true, 12},
                          {tpLeft, false, false, 4},  {tpLeft, false, true, 5},   {tpLeft, true, false, 6},
                          {tpRight, false, false, 7}, {tpRight, false, true, 8},  {tpRight, true, false, 9}};
    TTestTabControl* control = MakeControl({"A"});
    for (const Case& c : cases) {
        control->SetTabPosition(c.Position);
        control->SetRotate(c.Rotate);
        // The option set is read, changed in one member and written back, so the other options
        // survive. Both branches are needed because the control still carries the previous case's
        // setting.
        TcxPCOptions options = control->GetOptions();
        if (c.TopToBottom)
            options.Include(pcoTopToBottomText);
        else
            options.Exclude(pcoTopToBottomText);
        control->SetOptions(options);
        EXPECT_EQ(control->GetTabs()->GetTab(0)->OrientationCode(), c.Code) << int(c.Position) << c.Rotate;
    }
}

// Each setter ends in one notification: a repaint of the tab with its change kind, or a relayout.
TEST_F(TabsTest, SettersNotifyWithTheirChangeKind)
{
    TTestTabControl* control = MakeControl({"Alpha", "Beta", "Gamma"});
    ShowForm();
    TcxTab* tab = control->GetTabs()->GetTab(1);
    struct Case
    {
        const char* Name;
        std::function<void()> Change;
        std::string Expected;
    };
    // The order matters, as the cases change the same tab one after another. "same width" needs
    // the fixed width set below, "longer" needs it gone, and "hidden" comes last because a hidden
    // tab no longer notifies.
    const Case cases[] = {
        {"colour", [&] { tab->SetColor(clYellow); }, "tab 1 kind 1"},
        {"enabled", [&] { tab->SetEnabled(false); }, "tab 1 kind 2"},
        {"highlighted", [&] { tab->SetHighlighted(true); }, "tab 1 kind 4"},
        {"hot", [&] { control->GetTabs()->SetHotTab(1); }, "tab 1 kind 5"},
        {"main", [&] { control->SetTabIndex(1); }, "tab 1 kind 6"},
        {"image", [&] { tab->SetImageIndex(4); }, "layout"},
        {"same width", [&] { tab->SetCaption("Bete"); }, "tab 1 kind 0"},
        {"longer", [&] { tab->SetCaption("Beta and more"); }, "layout"},
        {"hidden", [&] { tab->SetVisible(false); }, "layout"},
    };
    // Fixes the width of tab 1 at 60, so changing "Beta" to "Bete" cannot alter the layout and
    // ends in a repaint. LayoutChanged applies the width before the first case runs.
    StandInMetrics::Widths[1] = 60;
    control->LayoutChanged();
    for (const Case& c : cases) {
        if (std::string(c.Name) == "longer")
            StandInMetrics::Widths.clear();
        // Emptied before each change, so an entry found afterwards belongs to that change. The
        // search accepts other entries beside the expected one.
        StandInMetrics::Log.clear();
        c.Change();
        EXPECT_NE(std::find(StandInMetrics::Log.begin(), StandInMetrics::Log.end(), c.Expected),
                  StandInMetrics::Log.end())
            << c.Name;
    }
    StandInMetrics::Log.clear();
    // The last case left the tab hidden, so neither the colour nor the caption may reach the
    // painter.
    tab->SetColor(clRed);
    EXPECT_TRUE(StandInMetrics::Log.empty()) << "a hidden tab only stores";
    tab->SetCaption("Quiet");
    EXPECT_TRUE(StandInMetrics::Log.empty());
}

TEST_F(TabsTest, AnOwnerDrawnTabIsLeftToTheEvent)
{
    TTestTabControl* control = MakeControl({"One", "Two"});
    ShowForm();
    std::vector<std::string> drawn;
    control->OnDrawTab = TcxDrawTabEvent([&](TcxCustomTabControl*, TcxTab* tab, bool& defaultDraw) {
        drawn.push_back(tab->GetCaption());
        // Asks for default drawing of every tab but number 1, so DrawTabByEvent below answers true
        // for 1 and false for 0.
        defaultDraw = tab->GetListIndex() != 1;
    });
    control->Invalidate();
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(drawn.empty()) << "only with OwnerDraw";
    // No Invalidate follows, so switching OwnerDraw on has to cause the repaint itself.
    control->SetOwnerDraw(true);
    test_driver::PumpUntilIdle();
    // Sorted because the order of painting is not under test; the comparison still demands that
    // each tab was offered exactly once.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::string>{"One", "Two"}));
    EXPECT_TRUE(control->GetPainter()->DrawTabByEvent(1));
    EXPECT_FALSE(control->GetPainter()->DrawTabByEvent(0));
}
