#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_toolbar_control.h"
#include "tests/controls/bars/bars_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Bars that wait for the owner's window: a manager on a form whose window is not made yet.
class PendingBarsTest : public BarsTest
{
protected:
    void SetUp() override
    {
        BarsTest::SetUp();
        NewManager();
        Manager->OnBarVisibleChange = TdxBarEvent([this](TdxBarManager*, TdxBar* bar) {
            Shown.push_back(bar->GetCaption().c_str());
        });
    }
    TdxBar* HiddenBar(const char* caption, TdxBarDockingStyle docking = dsTop)
    {
        TdxBar* bar = NewBar(caption);
        bar->SetDockingStyle(docking);
        return bar;
    }
    std::vector<std::string> Shown;
};
} // namespace

// The owner's window creation shows the waiting bars from the last added to the first, each once,
// and the list goes with them.
TEST_F(PendingBarsTest, OwnersWindowCreationShowsThemLastFirst)
{
    ASSERT_FALSE(Form->HandleAllocated());
    TdxBar* standard = HiddenBar("Standard");
    TdxBar* search = HiddenBar("Search");
    TdxBar* map = HiddenBar("Map", dsLeft);
    Manager->BeginPendingBars();
    for (TdxBar* bar : {standard, search, map, standard})
        Manager->AddPendingBar(bar);
    EXPECT_TRUE(standard->GetBarControl() == nullptr && !standard->GetVisible()) << "nothing shows before the window";
    Form->HandleNeeded();
    EXPECT_EQ(Shown, (std::vector<std::string>{"Map", "Search", "Standard"}));
    for (TdxBar* bar : {standard, search, map})
        EXPECT_TRUE(bar->GetVisible()) << bar->GetCaption().c_str();
    EXPECT_FALSE(Manager->HasPendingBars()) << "the emptied list is freed";
}

// A bar leaves the list when it is removed, when it is hidden while hidden, or when it is shown
// by other means; the rest still wait. Without a list nothing is kept.
TEST_F(PendingBarsTest, BarsLeaveTheListBeforeTheWindowComes)
{
    TdxBar* removed = HiddenBar("Removed");
    TdxBar* hiddenAgain = HiddenBar("Hidden again");
    TdxBar* shownEarly = HiddenBar("Shown early");
    TdxBar* waiting = HiddenBar("Waiting");
    Manager->AddPendingBar(waiting);
    EXPECT_FALSE(Manager->IsPendingBar(waiting)) << "no list, no waiting";
    Manager->BeginPendingBars();
    for (TdxBar* bar : {removed, hiddenAgain, shownEarly, waiting})
        Manager->AddPendingBar(bar);
    Manager->RemovePendingBar(removed);
    hiddenAgain->SetVisible(false);
    shownEarly->SetVisible(true);
    struct Case
    {
        TdxBar* Bar;
        bool Pending;
    } cases[] = {{removed, false}, {hiddenAgain, false}, {shownEarly, false}, {waiting, true}};
    for (const Case& c : cases)
        EXPECT_EQ(Manager->IsPendingBar(c.Bar), c.Pending) << c.Bar->GetCaption().c_str();
    Shown.clear();
    Form->HandleNeeded();
    EXPECT_EQ(Shown, std::vector<std::string>{"Waiting"});
    EXPECT_FALSE(removed->GetVisible());
    EXPECT_FALSE(hiddenAgain->GetVisible());
}

// Ending the list before the window comes leaves the bars hidden.
TEST_F(PendingBarsTest, EndedListShowsNothing)
{
    TdxBar* bar = HiddenBar("Standard");
    Manager->BeginPendingBars();
    Manager->AddPendingBar(bar);
    Manager->EndPendingBars();
    EXPECT_FALSE(Manager->HasPendingBars());
    Form->HandleNeeded();
    EXPECT_TRUE(Shown.empty());
    EXPECT_FALSE(bar->GetVisible());
}

// Making the form's window anew keeps its toolbars: they show again on the new window and nothing
// is left waiting.
TEST_F(PendingBarsTest, ToolbarsComeBackWithTheFormsNewWindow)
{
    Form->Show();
    TdxBar* bar = HiddenBar("Standard");
    bar->GetItemLinks()->AddItem(NewItem<TdxBarButton>("Find", "Найти"));
    bar->SetVisible(true);
    test_driver::PumpUntilIdle();
    ASSERT_NE(bar->GetBarControl(), nullptr);
    Form->RecreateWnd();
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(bar->GetVisible());
    ASSERT_NE(bar->GetBarControl(), nullptr);
    EXPECT_TRUE(IsWindowVisible(bar->GetBarControl()->Handle()));
    EXPECT_EQ(GetAncestor(bar->GetBarControl()->Handle(), GA_ROOT), Form->Handle());
    EXPECT_FALSE(Manager->HasPendingBars());
}

// A bar docked in a placeable site waits for the site's window, not the form's: the owner's
// window shows only the bars whose site is the form's edge or has its window; each site's window
// then shows the bars docked in it, and no other site's.
TEST_F(PendingBarsTest, BarsInAPlaceableSiteWaitForThatSitesWindow)
{
    auto* left = new TdxBarDockControl(Form);
    auto* right = new TdxBarDockControl(Form);
    left->SetBarManager(Manager);
    right->SetBarManager(Manager);
    TdxBar* edge = HiddenBar("Edge");
    TdxBar* inLeft = HiddenBar("In left");
    TdxBar* inRight = HiddenBar("In right");
    inLeft->SetDockControl(left);
    inRight->SetDockControl(right);
    Manager->BeginPendingBars();
    for (TdxBar* bar : {edge, inLeft, inRight})
        Manager->AddPendingBar(bar);
    Form->HandleNeeded();
    EXPECT_EQ(Shown, std::vector<std::string>{"Edge"});
    left->SetParent(Form);
    left->HandleNeeded();
    EXPECT_EQ(Shown, (std::vector<std::string>{"Edge", "In left"}));
    EXPECT_TRUE(Manager->IsPendingBar(inRight));
    right->SetParent(Form);
    right->HandleNeeded();
    EXPECT_EQ(Shown, (std::vector<std::string>{"Edge", "In left", "In right"}));
    EXPECT_FALSE(Manager->HasPendingBars());
}
