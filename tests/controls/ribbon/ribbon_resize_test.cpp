/*
 * Narrows the main window's ribbon and checks how its groups shrink, collapse and open as popups.
 * The fixture builds the ribbon on a plain form and activates one tab; SetWidth changes the form
 * and pumps the queue, after which Groups and LastCollapsedGroup read the new layout. The popup
 * tests go to a width of 420, where a group is collapsed, click its middle and then close the
 * popup by a second press, by Esc, by a press elsewhere, by running a button or by changing the
 * ribbon under it.
 */
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_item_control.h"
#include "controls/foundation/control_routines.h"
#include "controls/ribbon/ribbon_bar_controls.h"
#include "controls/ribbon/ribbon_group_popups.h"
#include "controls/ribbon/ribbon_dock_controls.h"
#include "tests/controls/ribbon/main_window_ribbon_builder.h"
#include "tests/controls/ribbon/ribbon_view_test_support.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

// The main window's ribbon on a plain form, its busiest tab active.
class RibbonResizeTest : public RibbonViewTest
{
protected:
    // The item units are started before the build and stopped only after the form is gone. The
    // build runs inside one update, so the ribbon is laid out for the finished content and not
    // after each added part.
    void SetUp() override
    {
        RibbonViewTest::SetUp();
        main_window_ribbon::StartItemUnits();
        NewRibbon({});
        Ribbon->BeginUpdate();
        main_window_ribbon::Build(Manager, Ribbon);
        Ribbon->EndUpdate();
        Ribbon->SetActiveTab(Tab(1));
        test_driver::PumpUntilIdle();
    }
    // Form may already be null when a test has deleted it, and deleting null does nothing. It is
    // cleared here so that the base class does not meet a dangling pointer.
    void TearDown() override
    {
        delete Form;
        Form = nullptr;
        main_window_ribbon::StopItemUnits();
        RibbonViewTest::TearDown();
    }
    // Changes the width alone and waits for the layout, so callers can read the groups at once.
    void SetWidth(int width)
    {
        Form->SetBounds(Form->GetLeft(), Form->GetTop(), width, Form->GetHeight());
        test_driver::PumpUntilIdle();
    }
    // The cast is unchecked: it relies on Tab(1) having a groups dock control of this class.
    TdxRibbonGroupsDockControl* Site() { return static_cast<TdxRibbonGroupsDockControl*>(Tab(1)->GetGroupsDockControl()); }
    std::vector<TdxRibbonGroupBarControl*> Groups() { return main_window_ribbon::GroupWindows(Tab(1)); }
    // Goes through all the groups and keeps the latest match, so the rightmost collapsed one wins;
    // null when none is collapsed.
    TdxRibbonGroupBarControl* LastCollapsedGroup()
    {
        TdxRibbonGroupBarControl* collapsed = nullptr;
        for (TdxRibbonGroupBarControl* group : Groups())
            if (group->GetCollapsed())
                collapsed = group;
        return collapsed;
    }
};

TEST_F(RibbonResizeTest, EveryGroupIsARibbonGroupWindowDockedInItsTab)
{
    for (TdxRibbonGroupBarControl* group : Groups()) {
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetDockControl(), Site());
        EXPECT_EQ(group->GetRibbon(), Ribbon);
        EXPECT_FALSE(group->GetCollapsed()) << "all fits at the main window's width";
    }
    // Empty scroll buttons mean that the site does not scroll, which is expected where all the
    // groups fit.
    EXPECT_TRUE(Site()->GetViewInfo()->GetScrollButtons().Empty());
}

// From 1106 down to 200 pixels: at every width the groups fit or scroll, their items stay inside
// them, reduction only ever goes on, and groups collapse from the last one.
TEST_F(RibbonResizeTest, NarrowingReducesThenCollapsesFromTheRightAndAlwaysFitsOrScrolls)
{
    // The last view level seen for each item. A higher level is a more compact one, so levels may
    // only rise while the ribbon narrows.
    std::map<TdxBarItemControlViewInfo*, int> lastLevel;
    int collapsedBefore = 0;
    bool sawReduced = false, sawCollapsed = false;
    for (int width = 1106; width >= 200; width -= 2) {
        SetWidth(width);
        const std::vector<TdxRibbonGroupBarControl*> groups = Groups();
        TdxRibbonGroupsDockControlViewInfo* site = Site()->GetViewInfo();
        const bool scrolls = !site->GetScrollButtons().Empty();
        // When the site scrolls, the last group may reach past its edge, so the right edge is
        // checked only without scrolling.
        if (!scrolls && Site()->GetWidth() > 0) {
            ASSERT_LE(groups.back()->GetLeft() + groups.back()->GetWidth(), Site()->GetClientWidth()) << width;
        }
        int collapsed = 0;
        for (size_t g = 0; g < groups.size(); ++g) {
            TdxRibbonGroupBarControl* group = groups[g];
            // A collapsed group's items are not laid out in it, so only the group is counted and
            // its items are skipped.
            if (group->GetCollapsed()) {
                ++collapsed;
                continue;
            }
            // Groups run from left to right, so an expanded one must not follow a collapsed one:
            // expanded, expanded, collapsed passes, while expanded, collapsed, expanded stops at
            // the third.
            ASSERT_EQ(collapsed, 0) << width << ": a group collapsed left of an expanded one";
            TCustomdxBarControlViewInfo* info = group->GetViewInfo();
            for (int i = 0; i < info->GetItemControlViewInfoCount(); ++i) {
                TdxBarItemControlViewInfo* item = info->GetItemControlViewInfo(i);
                const TRect r = item->GetControl()->GetItemRect();
                ASSERT_GE(r.Left, 0) << width;
                ASSERT_LE(r.Right, group->GetClientWidth()) << width;
                ASSERT_LE(r.Bottom, group->GetClientHeight()) << width;
                const int level = item->GetViewLevel();
                auto it = lastLevel.find(item);
                // An item met for the first time has nothing to be compared with and is only
                // recorded.
                if (it != lastLevel.end()) {
                    ASSERT_GE(level, it->second) << width << ": an item grew again while the ribbon narrowed";
                    sawReduced |= level > it->second;
                }
                lastLevel[item] = level;
            }
        }
        ASSERT_GE(collapsed, collapsedBefore) << width << ": a collapsed group expanded while the ribbon narrowed";
        sawCollapsed |= collapsed > 0;
        collapsedBefore = collapsed;
    }
    // Without these two the sweep could pass on a ribbon that never reduced an item or collapsed a
    // group.
    EXPECT_TRUE(sawReduced);
    EXPECT_TRUE(sawCollapsed);
}

// Opens the same group twice, first with room below the ribbon and then with the form moved down,
// and compares the popup's window with the ribbon's on the screen.
TEST_F(RibbonResizeTest, ACollapsedGroupOpensBelowTheRibbonOrAboveItNearTheScreensBottom)
{
    SetWidth(420);
    TdxRibbonGroupBarControl* collapsed = LastCollapsedGroup();
    ASSERT_NE(collapsed, nullptr);
    const TPoint centre = collapsed->ClientToScreen({collapsed->GetClientWidth() / 2, collapsed->GetClientHeight() / 2});
    test_driver::Click(centre);
    test_driver::PumpUntilIdle();
    TdxRibbonCollapsedGroupPopupBarControl* popup = collapsed->GetCollapsedPopup();
    ASSERT_NE(popup, nullptr);
    RECT ribbon, shown;
    ::GetWindowRect(Ribbon->Handle(), &ribbon);
    ::GetWindowRect(popup->Handle(), &shown);
    // Below the ribbon the popup touches its bottom edge and lines up with the collapsed group's
    // left edge; above the ribbon a gap of 2 pixels is left.
    EXPECT_EQ(shown.Top, ribbon.Bottom);
    RECT group;
    ::GetWindowRect(collapsed->Handle(), &group);
    EXPECT_EQ(shown.Left, group.Left);
    EXPECT_FALSE(popup->GetCollapsed());
    EXPECT_GT(popup->GetWidth(), collapsed->GetWidth()) << "the whole group shows";
    // Its items have their own places; the collapsed group's links stay empty.
    EXPECT_TRUE(IsRectEmpty(collapsed->GetBar()->GetItemLinks()->GetLink(0)->GetItemRect()));
    EXPECT_FALSE(IsRectEmpty(popup->GetItemLinks()->GetLink(0)->GetItemRect()));

    // A second press closes it.
    test_driver::Click(centre);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(collapsed->GetCollapsedPopup(), nullptr);

    // Near the bottom of the screen it opens above the ribbon.
    const TRect work = GetMonitorWorkArea(centre);
    // Leaves at most 40 pixels between the ribbon and the bottom of the work area, too few for the
    // popup. With a bottom of 1040 and a ribbon 150 high the form's top goes to 850.
    Form->SetBounds(Form->GetLeft(), work.Bottom - Ribbon->GetHeight() - 40, Form->GetWidth(), Form->GetHeight());
    test_driver::PumpUntilIdle();
    // The form has moved, so the earlier screen point no longer lies on the group.
    const TPoint low = collapsed->ClientToScreen({collapsed->GetClientWidth() / 2, collapsed->GetClientHeight() / 2});
    test_driver::Click(low);
    test_driver::PumpUntilIdle();
    // The first popup was closed, so its pointer must be replaced before it is used again.
    popup = collapsed->GetCollapsedPopup();
    ASSERT_NE(popup, nullptr);
    ::GetWindowRect(Ribbon->Handle(), &ribbon);
    ::GetWindowRect(popup->Handle(), &shown);
    EXPECT_EQ(shown.Bottom, ribbon.Top - 2);

    // Esc closes it too.
    SendMessage(popup->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(collapsed->GetCollapsedPopup(), nullptr);
}

// A collapsed group's popup is open when the ribbon changes under it: it goes with its group and
// nothing uses it afterwards (the address sanitizer watches).
enum class RibbonUnderPopupChange
{
    Minimized,
    GroupBecomesQuickAccessToolbar,
    FormGoes,
};

// Adds the kind of change as the parameter to the resize fixture, so each change starts from a
// freshly built ribbon.
class RibbonCollapsedPopupTest : public RibbonResizeTest, public ::testing::WithParamInterface<RibbonUnderPopupChange>
{
};

TEST_P(RibbonCollapsedPopupTest, AnOpenPopupGoesWhenTheRibbonChangesUnderIt)
{
    SetWidth(420);
    TdxRibbonGroupBarControl* collapsed = LastCollapsedGroup();
    ASSERT_NE(collapsed, nullptr);
    test_driver::Click(collapsed->ClientToScreen({collapsed->GetClientWidth() / 2, collapsed->GetClientHeight() / 2}));
    test_driver::PumpUntilIdle();
    ASSERT_NE(collapsed->GetCollapsedPopup(), nullptr);
    // Each branch takes away what the popup rests on: the shown groups, the group's toolbar or the
    // whole form.
    switch (GetParam()) {
    case RibbonUnderPopupChange::Minimized:
        Ribbon->SetShowTabGroups(false);  // what Ctrl+F1 and a double click on the tab do
        break;
    case RibbonUnderPopupChange::GroupBecomesQuickAccessToolbar:
        Ribbon->GetQuickAccessToolbar()->SetToolbar(collapsed->GetBar());
        break;
    case RibbonUnderPopupChange::FormGoes:
        delete Form;
        // Cleared so that TearDown does not delete the form a second time.
        Form = nullptr;
        break;
    }
    test_driver::PumpUntilIdle();
    // Asked globally and not through the collapsed group, because that window may be gone by now,
    // as it is when the form is deleted.
    EXPECT_EQ(GetActiveBarControl(), nullptr) << "no popup is left active";
}

INSTANTIATE_TEST_SUITE_P(Changes, RibbonCollapsedPopupTest,
                         ::testing::Values(RibbonUnderPopupChange::Minimized,
                                           RibbonUnderPopupChange::GroupBecomesQuickAccessToolbar,
                                           RibbonUnderPopupChange::FormGoes));

TEST_F(RibbonResizeTest, APressOutsideACollapsedGroupsPopupClosesItAndOneInsideActs)
{
    SetWidth(420);
    TdxRibbonGroupBarControl* collapsed = LastCollapsedGroup();
    ASSERT_NE(collapsed, nullptr);
    // The first group must still be expanded, since its caption serves as a place outside the
    // popup.
    TdxRibbonGroupBarControl* first = Groups().front();
    ASSERT_FALSE(first->GetCollapsed());
    const TPoint centre = collapsed->ClientToScreen({collapsed->GetClientWidth() / 2, collapsed->GetClientHeight() / 2});
    // The points are worked out once, before any popup is open; opening and closing popups does
    // not move the form.
    const struct
    {
        const char* what;
        TPoint at;
    } outside[] = {
        {"the caption of another group", first->ClientToScreen({4, first->GetHeight() - 4})},
        {"the form below the ribbon", Form->ClientToScreen({Form->GetClientWidth() / 2, Form->GetClientHeight() - 10})},
    };
    for (const auto& c : outside) {
        test_driver::Click(centre);
        test_driver::PumpUntilIdle();
        ASSERT_NE(collapsed->GetCollapsedPopup(), nullptr) << c.what;
        // The popup has to be active before the press outside, or its closing would prove nothing
        // about that press.
        EXPECT_TRUE(collapsed->GetCollapsedPopup()->GetIsActive());
        test_driver::Click(c.at);
        test_driver::PumpUntilIdle();
        EXPECT_EQ(collapsed->GetCollapsedPopup(), nullptr) << c.what;
        EXPECT_NE(collapsed->GetMarkState(), 2) << c.what << ": the collapsed button no longer shows pressed";
        EXPECT_EQ(GetBarDesignController()->QuickControl(), nullptr) << "no quick customizing popup";
    }

    // A press inside, on no item, keeps it open; a button released in it runs and closes it.
    test_driver::Click(centre);
    test_driver::PumpUntilIdle();
    TdxRibbonCollapsedGroupPopupBarControl* popup = collapsed->GetCollapsedPopup();
    ASSERT_NE(popup, nullptr);
    test_driver::Click(popup->ClientToScreen({1, 1}));
    test_driver::PumpUntilIdle();
    // The same pointer is expected, so a popup that closed and opened again would not pass.
    ASSERT_EQ(collapsed->GetCollapsedPopup(), popup);
    TdxBarItemLinks* links = popup->GetItemLinks();
    // Looks for the first enabled link that acts as a plain button; one with a drop-down would
    // open a menu instead of running and closing the popup.
    TdxBarItemLink* button = nullptr;
    for (int i = 0; i < links->Count() && button == nullptr; ++i)
        if (links->GetLink(i)->GetControl() != nullptr && links->GetLink(i)->GetControl()->IsButtonLike() &&
            !links->GetLink(i)->GetControl()->IsDropDown() && links->GetLink(i)->GetItem()->GetEnabled())
            button = links->GetLink(i);
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    TdxBarItem* item = button->GetItem();
    // The item's own handler is set aside so that the click only counts. It must be put back
    // before clicks goes out of scope, because the lambda refers to that local; no check that
    // could end the test stands in between.
    const TNotifyEvent saved = item->OnClick;
    item->OnClick = TNotifyEvent([&clicks](TObject*) { ++clicks; });
    // The rectangle is read while the popup is open, since the click closes it.
    const TRect r = button->GetItemRect();
    test_driver::Click(popup->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
    test_driver::PumpUntilIdle();
    item->OnClick = saved;
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(collapsed->GetCollapsedPopup(), nullptr);
}

} // namespace
