/*
 * Checks how a ribbon tab places its groups side by side and scrolls them when they are wider than
 * the area. The RibbonGroupsScrolling tests run the scroll arithmetic without a window:
 * ScrollState feeds groups of known width to the view info, so offsets can be worked out by hand.
 * The RibbonGroupsDock tests build a real form and read window positions, scroll buttons and
 * clicks from it. There a form has to be made first, because TabWithGroups uses the manager and
 * ribbon that the form helpers create.
 */
#include "controls/ribbon/ribbon_dock_controls.h"

#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/ribbon/ribbon_controller.h"
#include "controls/ribbon/ribbon_groups_site.h"
#include "controls/ribbon/ribbon_view_info.h"
#include "platform/forms/bitmap.h"
#include "tests/controls/foundation/foundation_test_support.h"
#include "tests/controls/ribbon/ribbon_fixture.h"

#include <gtest/gtest.h>

namespace
{
// A group of a fixed width.
class FixedGroup : public IdxRibbonGroupFitTarget
{
public:
    // With ReduceWidth and CanCollapse both refusing, a group keeps the width given here, so a
    // total that is too wide can only be scrolled.
    explicit FixedGroup(int width) : Width(width) {}
    void PrepareLayout() override {}
    void CalculateLayout() override {}
    int GetWidth() override { return Width; }
    int GetHeight() override { return 86; }
    void PrepareReducing() override {}
    bool ReduceWidth(TdxBarItemViewLevel) override { return false; }
    bool CanCollapse() override { return false; }
    void Collapse() override {}
    void FinishLayout() override {}
    TControl* GetBarControl() override { return nullptr; }
    // Must stay assignable: erasing from the vector in ScrollState moves elements over one
    // another.
    int Width;
};

// The scroll state of a groups area without a window: three groups of 100 with gaps of 2.
class ScrollState : public TdxRibbonGroupsDockControlViewInfo
{
public:
    ScrollState() : TdxRibbonGroupsDockControlViewInfo(nullptr) {}
    std::vector<FixedGroup> Fixed{FixedGroup(100), FixedGroup(100), FixedGroup(100)};

protected:
    // Hands out pointers into Fixed, which the vector keeps owning. Adding or erasing elements can
    // invalidate pointers collected earlier.
    void CollectGroups(std::vector<IdxRibbonGroupFitTarget*>& groups) override
    {
        for (FixedGroup& g : Fixed)
            groups.push_back(&g);
    }
};

// A button in the set means that part of the groups is hidden on that side; the empty set means
// everything fits.
const TdxRibbonScrollButtons kNoScrollButtons{}, kLeft{rsbLeft}, kRight{rsbRight}, kBoth{rsbLeft, rsbRight};
} // namespace

TEST(RibbonGroupsScrolling, GroupsThatFitShowNoButtonsWhateverTheOffset)
{
    ScrollState s;
    // Three groups and the two gaps between them: 3 * 100 + 2 * 2 = 304.
    EXPECT_EQ(s.GetGroupsWidth(), 304);
    // At width 200 the groups overflow by 104, so one step gives an offset of -10. Without it the
    // offset would be 0 from the start, and the check after widening would prove nothing.
    s.UpdateScrollState(200);
    s.ScrollStep(true, 200);
    ASSERT_EQ(s.GetScrollOffset(), -10);
    s.UpdateScrollState(304);
    EXPECT_EQ(s.GetScrollButtons(), kNoScrollButtons);
    EXPECT_EQ(s.GetScrollOffset(), 0);
}

// Offsets are zero or negative and go no lower than the area's width less the groups' width, here
// 250 - 304 = -54. The sixth step is therefore cut from 10 pixels to 4, and a seventh changes
// nothing.
TEST(RibbonGroupsScrolling, StepsOfTenStopExactlyWhenTheLastGroupReachesTheEdge)
{
    ScrollState s;
    s.UpdateScrollState(250);
    EXPECT_EQ(s.GetScrollButtons(), kRight);  // the groups start at the left edge
    EXPECT_EQ(s.GetScrollOffset(), 0);
    const int expected[] = {-10, -20, -30, -40, -50, -54, -54};
    for (int offset : expected) {
        s.ScrollStep(true, 250);
        EXPECT_EQ(s.GetScrollOffset(), offset);
        EXPECT_EQ(s.GetScrollButtons(), offset == -54 ? kLeft : kBoth) << offset;
        EXPECT_GE(304 + s.GetScrollOffset(), 250);  // the right end never leaves the edge
    }
    // Carries on from the -54 the first loop left. Going back in tens reaches -4, the next step is
    // cut to stop at 0, and a further one has no effect.
    for (int offset : {-44, -34, -24, -14, -4, 0, 0}) {
        s.ScrollStep(false, 250);
        EXPECT_EQ(s.GetScrollOffset(), offset);
        EXPECT_EQ(s.GetScrollButtons(), offset == 0 ? kRight : kBoth) << offset;
    }
}

TEST(RibbonGroupsScrolling, ResizingKeepsTheScrollPositionWhereItCan)
{
    struct Case
    {
        const char* name;
        int scrollSteps;  // to the right, at width 250
        int newWidth;
        TdxRibbonScrollButtons buttons;
        int offset;
    };
    // The lowest offset allowed is newWidth - 304. Six steps leave -54, which width 280 raises to
    // -24. Three steps leave -30: width 280 raises that to -24 as well, but width 260 allows down
    // to -44, so -30 stands and both buttons show.
    const Case cases[] = {
        {"scrolled to the end, wider: the right end stays", 6, 280, kLeft, -24},
        {"scrolled to the end, wide enough", 6, 304, kNoScrollButtons, 0},
        {"in the middle, the right end comes into view", 3, 280, kLeft, -24},
        {"in the middle, the right end still beyond", 3, 260, kBoth, -30},
        {"not scrolled, narrower", 0, 200, kRight, 0},
    };
    for (const Case& c : cases) {
        ScrollState s;
        s.UpdateScrollState(250);
        for (int i = 0; i < c.scrollSteps; ++i)
            s.ScrollStep(true, 250);
        // No step is made here, so whatever changes in the offset comes from the new width alone.
        s.UpdateScrollState(c.newWidth);
        EXPECT_EQ(s.GetScrollButtons(), c.buttons) << c.name;
        EXPECT_EQ(s.GetScrollOffset(), c.offset) << c.name;
    }
}

TEST(RibbonGroupsScrolling, CanFitGroupsAddsGapsAfterEachGroup)
{
    ScrollState s;
    EXPECT_TRUE(s.CanFitGroups(304));
    EXPECT_FALSE(s.CanFitGroups(303));
    // Leaves one group. Its width of 100, not 102, shows that a gap counts only between two
    // groups, and that the groups are collected anew after Fixed changes.
    s.Fixed.erase(s.Fixed.begin() + 1, s.Fixed.end());
    EXPECT_EQ(s.GetGroupsWidth(), 100);
    EXPECT_TRUE(s.CanFitGroups(100));
}

namespace
{
class RibbonGroupsDock : public RibbonTest
{
protected:
    // A tab whose groups are toolbars of two buttons each, shown as they are docked.
    TdxRibbonTab* TabWithGroups(int groupCount)
    {
        TdxRibbonTab* tab = AddTab("Главная"_cp);
        for (int i = 0; i < groupCount; ++i) {
            // The index keeps the component names apart: barGroup0, barGroup1 and so on.
            TdxBar* bar = NewBar(("barGroup" + std::to_string(i)).c_str());
            for (int k = 0; k < 2; ++k) {
                auto* button = static_cast<TdxBarButton*>(Manager->CreateItem(ClassOf<TdxBarButton>()));
                button->SetCaption("Кнопка"_cp);
                bar->GetItemLinks()->AddItem(button);
            }
            AddGroup(tab, bar);
        }
        Ribbon->SetActiveTab(tab);
        // Callers read window bounds as soon as this returns, so pending messages are handled
        // first.
        test_driver::PumpUntilIdle();
        return tab;
    }
    // Returns the windows in the view info's order, which the tests take as left to right. The
    // pointers are borrowed.
    std::vector<TControl*> GroupWindows(TdxRibbonTab* tab)
    {
        std::vector<TControl*> windows;
        for (IdxRibbonGroupFitTarget* group : tab->GetGroupsDockControl()->GetViewInfo()->GetGroups())
            windows.push_back(group->GetBarControl());
        return windows;
    }
};
} // namespace

TEST_F(RibbonGroupsDock, GroupsStandSideBySideTwoPixelsApart)
{
    NewRibbonForm(900, 400);
    TdxRibbonTab* tab = TabWithGroups(3);
    TdxRibbonGroupsDockControl* dock = tab->GetGroupsDockControl();
    EXPECT_FALSE(dock->AllowDocking);
    EXPECT_EQ(dock->GetPainter(), Ribbon->GetGroupsPainter());
    EXPECT_EQ(dock->GetBoundsRect(), tab->GetGroupsDockControlBounds());
    const std::vector<TControl*> windows = GroupWindows(tab);
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[0]->GetLeft(), 0);
    // Starts at the second window, as each is measured against the one before it.
    for (size_t i = 1; i < windows.size(); ++i)
        EXPECT_EQ(windows[i]->GetLeft(), windows[i - 1]->GetLeft() + windows[i - 1]->GetWidth() + 2) << i;
    EXPECT_EQ(dock->GetViewInfo()->GetScrollButtons(), TdxRibbonScrollButtons{});
}

// A link added to a group's toolbar at run time shows in its window at once, the groups after
// it making room; removing it gives the room back.
TEST_F(RibbonGroupsDock, ALinkAddedOrRemovedAtRunTimeReshapesItsGroupAtOnce)
{
    NewRibbonForm(900, 400);
    TdxRibbonTab* tab = TabWithGroups(2);
    // These pointers are used again after the link is added and removed, so the test also relies
    // on the group windows being resized, not replaced.
    const std::vector<TControl*> windows = GroupWindows(tab);
    ASSERT_EQ(windows.size(), 2u);
    const int firstWidth = windows[0]->GetWidth(), secondLeft = windows[1]->GetLeft();
    TdxBarItemLinks* links = tab->GetGroups()->Items(0)->GetToolBar()->GetItemLinks();
    auto* button = static_cast<TdxBarButton*>(Manager->CreateItem(ClassOf<TdxBarButton>()));
    button->SetCaption("Печать на принтере"_cp);
    TdxBarItemLink* added = links->AddItem(button);
    added->SetBeginGroup(true);
    test_driver::PumpUntilIdle();

    ASSERT_NE(added->GetControl(), nullptr) << "the window made a control for the new link";
    const TRect r = added->GetItemRect();
    EXPECT_FALSE(IsRectEmpty(r));
    EXPECT_LE(r.Right, windows[0]->GetClientWidth());
    EXPECT_GT(windows[0]->GetWidth(), firstWidth);
    EXPECT_EQ(windows[1]->GetLeft(), windows[0]->GetLeft() + windows[0]->GetWidth() + 2);
    EXPECT_TRUE(test_driver::Screenshot("ribbon_group_link_added.png"));

    // Deleting the link takes it off the toolbar. The pointer is dead from here on, so the checks
    // below compare with the bounds saved before the link was added.
    delete added;
    test_driver::PumpUntilIdle();
    EXPECT_EQ(windows[0]->GetWidth(), firstWidth);
    EXPECT_EQ(windows[1]->GetLeft(), secondLeft);
}

TEST_F(RibbonGroupsDock, ScrollingStopsWhenTheLastGroupReachesTheRightEdge)
{
    NewRibbonForm(320, 400);
    TdxRibbonTab* tab = TabWithGroups(16);
    TdxRibbonGroupsDockControl* dock = tab->GetGroupsDockControl();
    TdxRibbonGroupsDockControlViewInfo* info = dock->GetViewInfo();
    // The scroll checks mean something only if sixteen groups still overflow the narrow form after
    // layout.
    ASSERT_GT(info->GetGroupsWidth(), dock->GetWidth());
    EXPECT_EQ(info->GetScrollButtons(), kRight);
    EXPECT_TRUE(Ribbon->GetGroupsDockControlSite()->GetViewInfo().CanScrollRight());
    int steps = 0;
    // The limit of 200 steps turns scrolling that never reaches the end into a failed assertion
    // instead of an endless loop.
    while (info->GetScrollButtons().Contains(rsbRight) && steps < 200) {
        tab->ScrollGroups(true);
        ++steps;
    }
    ASSERT_LT(steps, 200);
    EXPECT_EQ(info->GetScrollButtons(), kLeft);
    const TControl* last = GroupWindows(tab).back();
    // In the groups area's coordinates the last group ends exactly at its right edge.
    EXPECT_EQ(dock->GetLeft() + last->GetLeft() + last->GetWidth(), tab->GetGroupsDockControlBounds().Right);
    EXPECT_TRUE(Ribbon->GetGroupsDockControlSite()->GetViewInfo().CanScrollLeft());

    // Keyboard navigation brings the first group back into view.
    const TControl* first = GroupWindows(tab).front();
    // The first group must be out of view to the left, or MakeRectVisible would have nothing to
    // bring back.
    ASSERT_LT(first->GetLeft(), 0);
    dock->MakeRectVisible(first->GetBoundsRect());
    EXPECT_EQ(GroupWindows(tab).front()->GetLeft(), 0);
    EXPECT_EQ(info->GetScrollButtons(), kRight);
}

TEST_F(RibbonGroupsDock, ClicksOnTheGroupsAreasScrollButtonsScrollTheGroups)
{
    NewRibbonForm(320, 400);
    TdxRibbonTab* tab = TabWithGroups(16);
    TdxRibbonGroupsDockControlViewInfo* info = tab->GetGroupsDockControl()->GetViewInfo();
    TdxRibbonGroupsDockControlSite* site = Ribbon->GetGroupsDockControlSite();
    // Button rectangles are in the site's client coordinates, so the centre is converted to screen
    // coordinates for the click. Messages are pumped so that the scrolling is done before the
    // offset is read.
    auto click = [&](const TRect& button) {
        const TPoint centre{(button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2};
        test_driver::Click(test_driver::ScreenPointOf(site->Handle(), centre));
        test_driver::PumpUntilIdle();
    };
    ASSERT_EQ(info->GetScrollButtons(), kRight);
    click(site->GetViewInfo().GetRightButtonBounds());
    // Kept to compare directions only: the right button must make the offset negative, and the
    // left one must raise it again.
    const int scrolled = info->GetScrollOffset();
    EXPECT_LT(scrolled, 0);
    EXPECT_EQ(info->GetScrollButtons(), kBoth);
    // Makes sure there is a left button before its bounds are used; at offset 0 only the right one
    // shows.
    ASSERT_TRUE(site->GetViewInfo().CanScrollLeft());
    click(site->GetViewInfo().GetLeftButtonBounds());
    EXPECT_GT(info->GetScrollOffset(), scrolled);

    // The button under the mouse shows hot.
    const TRect right = site->GetViewInfo().GetRightButtonBounds();
    test_driver::MoveMouse(test_driver::ScreenPointOf(site->Handle(), {(right.Left + right.Right) / 2, right.Top + 20}));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Ribbon->GetController()->GetHotPart(), rhpGroupScrollRight);
    EXPECT_TRUE(test_driver::Screenshot("ribbon_group_scroll_hot.png"));
}

TEST_F(RibbonGroupsDock, ADoubleClickOnTheGroupsAreaDoesNothingAtRunTime)
{
    NewRibbonForm(600, 400);
    TdxRibbonTab* tab = TabWithGroups(1);
    // Customizing is allowed here, so a ban on it cannot be the reason the double click does
    // nothing.
    Manager->FCanCustomize = true;
    TdxRibbonGroupsDockControl* dock = tab->GetGroupsDockControl();
    EXPECT_EQ(SendMessage(dock->Handle(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5)), 0);
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(Manager->IsCustomizing());
}

TEST_F(RibbonGroupsDock, TheMainWindowsGroupsAreaIs93PixelsHigh)
{
    // The heights below belong to the ribbon read from the form description, not to the empty one
    // NewRibbonForm makes.
    LoadMainWindow();
    // Rows of 22 (16-pixel images, Tahoma 8), a caption of 14 and the group part's offsets.
    EXPECT_EQ(Ribbon->GetGroupRowHeight(), 22);
    EXPECT_EQ(Ribbon->GetGroupCaptionHeight(), 14);
    EXPECT_EQ(ViewInfo()->GetGroupsSiteBounds().Height(), 93);
    EXPECT_EQ(ViewInfo()->GetTabsHeight(), 24);
}

TEST_F(RibbonGroupsDock, ScrolledGroupsPicture)
{
    // Groups too wide for the ribbon, scrolled to the middle: both scroll buttons, the groups
    // area's background continuing under the dock site.
    NewRibbonForm(320, 300);
    TdxRibbonTab* tab = TabWithGroups(16);
    // Four steps have to move the groups off the left edge without reaching the right end; the
    // assertion on both buttons confirms it before the picture is made.
    for (int i = 0; i < 4; ++i)
        tab->ScrollGroups(true);
    test_driver::PumpUntilIdle();
    ASSERT_EQ(tab->GetGroupsDockControl()->GetViewInfo()->GetScrollButtons(), kBoth);
    TBitmap picture;
    picture.SetPixelFormat(pf32bit);
    picture.SetSize(Ribbon->GetWidth(), Ribbon->GetHeight());
    // Paints into the bitmap's own canvas, which was sized to the ribbon beforehand, so the
    // picture does not depend on what the screen shows.
    Ribbon->PaintTo(picture.GetCanvas()->GetHandle(), 0, 0);
    SaveScreenshot(picture, "ribbon_groups_scrolled");
}
