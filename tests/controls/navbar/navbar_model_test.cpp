/*
 * Exercises the bar's data model through its setters, with no mouse input: groups, items, the
 * links that tie an item to a group, and the indexes that point at those links. A typical test
 * adds groups and items to the bar made in SetUp, changes a property and reads back what should
 * have followed from it. Tests that select a link first switch selection on in the bar, because
 * the selected index otherwise stays at -1. The pointers they hold are borrowed, since the base
 * fixture deletes the bar.
 */
#include "tests/controls/navbar/navbar_test_support.h"

IMPLEMENT_CLASS(TStandInPainter)

namespace
{

class NavBarModelTest : public NavBarFormTest
{
protected:
    void SetUp() override
    {
        // Has to run first: MakeBar needs the form and a registered view 12, and both exist only
        // after the base SetUp.
        NavBarFormTest::SetUp();
        MakeBar();
    }
};

}  // namespace

TEST_F(NavBarModelTest, IndexSettersClampToTheLinks)
{
    Bar->SetAllowSelectLinks(true);
    TdxNavBarGroup* empty = AddGroup("Empty");
    // With no links there is nothing to select, so 0 becomes -1. The top index has no such "none"
    // value and ends at 0 even though no link 0 exists.
    empty->SetSelectedLinkIndex(0);
    EXPECT_EQ(empty->GetSelectedLinkIndex(), -1);
    empty->SetTopVisibleLinkIndex(5);
    EXPECT_EQ(empty->GetTopVisibleLinkIndex(), 0);

    TdxNavBarGroup* group = AddGroup("Three");
    for (const char* caption : {"a", "b", "c"})
        AddItem(group, caption);
    struct Case
    {
        Integer Set;
        Integer Selected;
        Integer Top;
    };
    // One value goes to both setters. With three links 7 is cut to 2 for both, while -5 becomes -1
    // as a selection and 0 as a top link. The -1 case follows 1, so it has a real selection to
    // clear.
    for (const Case& c : {Case{7, 2, 2}, Case{-5, -1, 0}, Case{1, 1, 1}, Case{-1, -1, 0}}) {
        group->SetSelectedLinkIndex(c.Set);
        group->SetTopVisibleLinkIndex(c.Set);
        EXPECT_EQ(group->GetSelectedLinkIndex(), c.Selected) << c.Set;
        EXPECT_EQ(group->GetTopVisibleLinkIndex(), c.Top) << c.Set;
    }
}

TEST_F(NavBarModelTest, SelectionFollowsTheBarsTwoSwitches)
{
    TdxNavBarGroup* a = AddGroup("A");
    TdxNavBarGroup* b = AddGroup("B");
    AddItem(a, "a1");
    AddItem(b, "b1");
    int changes = 0;
    a->OnSelectedLinkChanged = TNotifyEvent([&](TObject*) { ++changes; });

    a->SetSelectedLinkIndex(0);
    EXPECT_EQ(a->GetSelectedLinkIndex(), -1) << "selection is off";
    EXPECT_EQ(changes, 0);

    Bar->SetAllowSelectLinks(true);
    a->SetSelectedLinkIndex(0);
    b->SetSelectedLinkIndex(0);
    EXPECT_EQ(a->GetSelectedLinkIndex(), -1) << "one selection in the whole bar";
    EXPECT_EQ(b->GetSelectedLinkIndex(), 0);
    // The handler sits on group a only: it runs once when a gains its selection and once when
    // selecting in b takes it away.
    EXPECT_EQ(changes, 2);

    Bar->SetEachGroupHasSelectedLink(true);
    a->SetSelectedLinkIndex(0);
    EXPECT_EQ(a->GetSelectedLinkIndex(), 0);
    EXPECT_EQ(b->GetSelectedLinkIndex(), 0);
    EXPECT_TRUE(a->Links(0)->IsSelected());

    // Both groups hold a selection here, so switching the feature off has to clear more than one.
    Bar->SetAllowSelectLinks(false);
    EXPECT_EQ(a->GetSelectedLinkIndex(), -1);
    EXPECT_EQ(b->GetSelectedLinkIndex(), -1);
}

TEST_F(NavBarModelTest, ADestroyedItemLeavesEveryGroupAndClampsTheTopLink)
{
    Bar->SetAllowSelectLinks(true);
    TdxNavBarGroup* a = AddGroup("A");
    TdxNavBarGroup* b = AddGroup("B");
    AddItem(a, "first");
    TdxNavBarItem* shared = AddItem(a, "shared");
    b->CreateLink(shared);
    AddItem(b, "other");
    // Both indexes of a point at the shared item's link, the one about to disappear.
    a->SetTopVisibleLinkIndex(1);
    a->SetSelectedLinkIndex(1);

    // Deleting the item itself, not its links, must remove it from both groups. Group a shrinks
    // from two links to one, so its top index 1 is clamped to 0 and the lost selection becomes -1.
    delete shared;
    ASSERT_EQ(a->LinkCount(), 1);
    ASSERT_EQ(b->LinkCount(), 1);
    EXPECT_EQ(a->Links(0)->GetItem()->GetCaption(), "first");
    EXPECT_EQ(b->Links(0)->GetItem()->GetCaption(), "other");
    EXPECT_EQ(a->GetTopVisibleLinkIndex(), 0);
    EXPECT_EQ(a->GetSelectedLinkIndex(), -1);
}

TEST_F(NavBarModelTest, SetLinkedItemsKeepsTheLinksInPlaceAndFreesTheRest)
{
    Bar->SetAllowSelectLinks(true);
    TdxNavBarGroup* group = AddGroup("G");
    TdxNavBarItem* a = AddItem(group, "a");
    TdxNavBarItem* b = AddItem(group, "b");
    TdxNavBarItem* c = AddItem(group, "c");
    // Belongs to the bar but has no link yet, so the case that uses it needs a new link.
    TdxNavBarItem* d = Bar->GetItems()->Add();
    struct Case
    {
        std::vector<TdxNavBarItem*> Items;
        Integer KeptLinks;  // leading links that must be the very objects linked before
    };
    // The kept count is the length of the prefix shared with a, b, c: {a, c, b, d} agrees only at
    // a, giving 1, and {b, b} differs at once, giving 0. The last case also links one item twice.
    const Case cases[] = {{{a, b, c}, 3}, {{a}, 1}, {{a, c, b, d}, 1}, {{}, 0}, {{b, b}, 0}};
    for (const Case& test : cases) {
        group->SetLinkedItems({a, b, c});
        std::vector<TdxNavBarItemLink*> before;
        for (Integer i = 0; i < group->LinkCount(); ++i)
            before.push_back(group->Links(i));
        group->SetTopVisibleLinkIndex(2);
        group->SetSelectedLinkIndex(1);

        group->SetLinkedItems(test.Items);
        ASSERT_EQ(group->LinkCount(), Integer(test.Items.size()));
        for (Integer i = 0; i < group->LinkCount(); ++i)
            EXPECT_EQ(group->Links(i)->GetItem(), test.Items[std::size_t(i)]) << i;
        for (Integer i = 0; i < test.KeptLinks; ++i)
            EXPECT_EQ(group->Links(i), before[std::size_t(i)]) << i;
        // The selection goes even when the selected link survives, as it does in the first case.
        EXPECT_EQ(group->GetSelectedLinkIndex(), -1);
        // For the empty list the count less one is -1, so the bound is raised to 0.
        EXPECT_LE(group->GetTopVisibleLinkIndex(), std::max(0, group->LinkCount() - 1));
    }
}

TEST_F(NavBarModelTest, CaptionFollowsARenameOnlyWhileItEqualsTheName)
{
    TdxNavBarItem* same = Bar->GetItems()->Add();
    same->SetName("nbiSame");
    same->SetCaption("nbiSame");
    TdxNavBarItem* own = Bar->GetItems()->Add();
    own->SetName("nbiOwn");
    own->SetCaption("Own caption");
    same->SetName("nbiRenamed");
    own->SetName("nbiOwnRenamed");
    EXPECT_EQ(same->GetCaption(), "nbiRenamed");
    EXPECT_EQ(own->GetCaption(), "Own caption");
    EXPECT_EQ(Bar->GetItems()->ItemByName("nbiRenamed"), same);
    EXPECT_EQ(Bar->GetItems()->ItemByName("nbirenamed"), nullptr) << "names compare exactly";
    EXPECT_EQ(Bar->GetItems()->ItemByCaption("Own caption"), own);
}

TEST_F(NavBarModelTest, HidingTheActiveGroupFallsBackToTheFirstVisibleOne)
{
    TdxNavBarGroup* a = AddGroup("A");
    TdxNavBarGroup* b = AddGroup("B");
    TdxNavBarGroup* c = AddGroup("C");
    Bar->SetActiveGroup(b);
    b->SetVisible(false);
    EXPECT_EQ(Bar->ActiveGroup(), a);
    a->SetVisible(false);
    EXPECT_EQ(Bar->ActiveGroup(), c);
    c->SetVisible(false);
    EXPECT_EQ(Bar->ActiveGroup(), nullptr);
    EXPECT_EQ(Bar->GetActiveGroupIndex(), -1);
    b->SetVisible(true);
    EXPECT_EQ(Bar->ActiveGroup(), b) << "a group shown while none is active becomes active";
}

TEST_F(NavBarModelTest, SetIndexClampsAndMovesTheGroup)
{
    TdxNavBarGroup* a = AddGroup("A");
    TdxNavBarGroup* b = AddGroup("B");
    // Two groups make 1 the highest index, so 9 is cut to 1 and b moves to 0. Then -3 is raised to
    // 0 and b is back at 1.
    a->SetIndex(9);
    EXPECT_EQ(a->GetIndex(), 1);
    a->SetIndex(-3);
    EXPECT_EQ(a->GetIndex(), 0);
    EXPECT_EQ(b->GetIndex(), 1);
}

TEST_F(NavBarModelTest, UseControlCreatesAndDestroysTheHostedPanel)
{
    TdxNavBarGroup* group = AddGroup("Panel");
    group->SetName("nbgPanel");
    // Setting this flag alone must also turn UseControl on and create the panel, which takes its
    // name from the group's; that is why the group is named first.
    group->SetShowControl(true);
    ASSERT_NE(group->GetControl(), nullptr);
    EXPECT_TRUE(group->GetUseControl());
    EXPECT_EQ(group->GetControl()->Name(), "nbgPanelControl");
    EXPECT_EQ(group->GetControl()->GetParent(), Bar);
    EXPECT_EQ(group->GetControl()->GetGroup(), group);
    group->SetUseControl(false);
    EXPECT_EQ(group->GetControl(), nullptr);
    EXPECT_FALSE(group->GetShowControl());
    EXPECT_EQ(Form->FindComponent("nbgPanelControl"), nullptr);
}

TEST_F(NavBarModelTest, AGroupControlOnlyMovesToItsOwnBar)
{
    TdxNavBarGroup* group = AddGroup("Panel");
    group->SetUseControl(true);
    TdxNavBarGroupControl* control = group->GetControl();
    TdxNavBar other(Form);
    EXPECT_THROW(control->SetParent(Form), EInvalidOperation);
    EXPECT_THROW(control->SetParent(&other), EInvalidOperation);
    // EXPECT_THROW swallows the exception, so the call is repeated here to read its text.
    try {
        control->SetParent(Form);
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "Invalid the TdxNavBarGroupControl parent or group.");
    }
    EXPECT_EQ(control->GetParent(), Bar);
}

