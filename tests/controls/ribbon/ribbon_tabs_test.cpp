/*
 * Tests how ribbon tabs are named, activated, filled with groups and copied. A group ties a
 * toolbar to a tab by docking it in that tab's dock control, and the ribbon shows the dock control
 * of the active tab alone. The tests change tabs and groups through the ribbon's own objects and
 * then read the docking, visibility and captions back.
 */
#include "tests/controls/ribbon/ribbon_fixture.h"

#include "controls/bars/bar_dock_control.h"
#include "controls/ribbon/ribbon_controller.h"

namespace
{
class RibbonTabs : public RibbonTest
{
};

TEST_F(RibbonTabs, NewTabsAreNamedAfterTheRibbonAndCaptionsFollowNames)
{
    NewRibbonForm();
    TdxRibbonTab* first = Ribbon->GetTabs()->Add();
    TdxRibbonTab* second = Ribbon->GetTabs()->Add();
    EXPECT_EQ(first->Name(), "RibbonTab1");
    EXPECT_EQ(second->Name(), "RibbonTab2");
    first->SetCaption("RibbonTab1");
    // A caption follows a new name only while the two are equal. After the caption is set to a
    // text of its own, the next renaming leaves it alone.
    first->SetName("rtCatalog");
    EXPECT_EQ(first->GetCaption(), "rtCatalog");  // the caption equalled the name: it follows
    first->SetCaption("Рубрикатор"_cp);
    first->SetName("rtRubrics");
    EXPECT_EQ(first->GetCaption(), "Рубрикатор"_cp);
    EXPECT_EQ(first->GetDisplayName(), "rtRubrics - '" + "Рубрикатор"_cp + "'");
}

TEST_F(RibbonTabs, ARibbonDroppedAtDesignTimeBringsOneTabNamedAfterIt)
{
    Form = new TRibbonTestForm(nullptr);
    // The form must be in design mode before the ribbon is constructed, because the constructor
    // itself adds the tab.
    Form->SetDesigning(true);
    Manager = new TdxBarManager(Form);
    auto* ribbon = new TdxRibbon(Form);
    EXPECT_EQ(ribbon->GetBarManager(), Manager);
    ASSERT_EQ(ribbon->GetTabs()->Count(), 1);
    // Naming the ribbon renames the tab it brought, and the tab's caption follows because it still
    // equals the name.
    ribbon->SetName("dxRibbon1");
    TdxRibbonTab* tab = ribbon->GetTabs()->Items(0);
    EXPECT_EQ(tab->Name(), "dxRibbon1Tab1");
    EXPECT_EQ(tab->GetCaption(), "dxRibbon1Tab1");
    EXPECT_EQ(ribbon->GetActiveTab(), tab);
}

TEST_F(RibbonTabs, OnlyTheActiveTabsGroupsAreDockedAndShown)
{
    NewRibbonForm();
    TdxRibbonTab* a = AddTab("A");
    TdxRibbonTab* b = AddTab("B");
    TdxBar* one = NewBar("barOne");
    TdxBar* two = NewBar("barTwo");
    AddGroup(a, one);
    AddGroup(b, two);
    EXPECT_EQ(one->GetDockControl(), a->GetGroupsDockControl());
    EXPECT_EQ(two->GetDockControl(), b->GetGroupsDockControl());
    EXPECT_TRUE(a->GetGroupsDockControl()->GetVisible());
    EXPECT_FALSE(b->GetGroupsDockControl()->GetVisible());
    EXPECT_EQ(a->GetGroupsDockControl()->GetParent(), Ribbon->GetGroupsDockControlSite());
    // The dock control fills the groups site less the area's offsets.
    const TRect site = Ribbon->GetViewInfo()->GetGroupsSiteBounds();
    // With a site of 592 by 90 the dock control is 584 wide and 83 high.
    EXPECT_EQ(a->GetGroupsDockControl()->GetBoundsRect(), Rect(4, 3, site.Width() - 4, site.Height() - 4));
    b->SetActive(true);
    EXPECT_FALSE(a->GetGroupsDockControl()->GetVisible());
    EXPECT_TRUE(b->GetGroupsDockControl()->GetVisible());
    // Minimised: no groups shown until the ribbon opens them again.
    Ribbon->SetShowTabGroups(false);
    EXPECT_FALSE(b->GetGroupsDockControl()->GetVisible());
    EXPECT_FALSE(Ribbon->GetGroupsDockControlSite()->GetVisible());
    Ribbon->SetShowTabGroups(true);
    EXPECT_TRUE(b->GetGroupsDockControl()->GetVisible());
    // Writing False to Active does nothing.
    b->SetActive(false);
    // A tab is left only by activating another, so the ribbon is not left without an active tab.
    EXPECT_EQ(Ribbon->GetActiveTab(), b);
}

TEST_F(RibbonTabs, DeletingAGroupReleasesItsToolbar)
{
    NewRibbonForm();
    TdxRibbonTab* a = AddTab("A");
    TdxBar* bar = NewBar("barOne");
    AddGroup(a, bar);
    a->GetGroups()->Delete(0);
    // Deleting the group undocks the toolbar but does not destroy it, so the same bar can be put
    // in a new group below.
    EXPECT_EQ(bar->GetDockControl(), nullptr);
    EXPECT_EQ(bar->GetDockingStyle(), dsNone);
    // Clearing a group's toolbar frees the group.
    AddGroup(a, bar)->SetToolBar(nullptr);
    EXPECT_EQ(a->GetGroups()->Count(), 0);
}

TEST_F(RibbonTabs, AssigningATabCopiesCaptionGroupsAndVisibility)
{
    NewRibbonForm();
    TdxRibbonTab* source = AddTab("Source");
    TdxRibbonTab* copy = AddTab("Copy");
    TdxBar* bar = NewBar("barOne");
    TdxRibbonTabGroup* group = AddGroup(source, bar);
    group->SetCanCollapse(false);
    source->SetVisible(false);
    copy->Assign(source);
    EXPECT_EQ(copy->GetCaption(), "Source");
    EXPECT_FALSE(copy->GetVisible());
    ASSERT_EQ(copy->GetGroups()->Count(), 1);
    // The copied group refers to the same toolbar as the source; the toolbar itself is not
    // duplicated.
    EXPECT_EQ(copy->GetGroups()->Items(0)->GetToolBar(), bar);
    EXPECT_FALSE(copy->GetGroups()->Items(0)->GetCanCollapse());
}
} // namespace
