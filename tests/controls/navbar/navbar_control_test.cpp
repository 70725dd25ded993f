/*
 * Checks a navigation bar's construction defaults, click dispatch, repaint requests, view
 * selection and off-screen bitmap, mostly by calling the bar's own methods instead of posting
 * input. The fixture supplies a bar with one group that holds one linked item. What the bar asks
 * to have repainted is read from the shared gInvalidations record, so a test clears it just before
 * the step it measures; otherwise requests from earlier setters would be compared too. Tests that
 * depend on painting or idle processing show the form first.
 */
#include "tests/controls/navbar/navbar_test_support.h"

#include "platform/forms/actions.h"
#include "platform/forms/image_list.h"

#include <functional>

namespace
{

class NavBarControlTest : public NavBarFormTest
{
protected:
    void SetUp() override
    {
        NavBarFormTest::SetUp();
        MakeBar();
        Group = AddGroup("Group");
        Item = AddItem(Group, "Item", 7);
        // The record is cleared last, once the bar, group, item and painter are in place, so
        // requests raised while building them stay out of a test's expectations.
        Bar->Painter();
        gInvalidations.clear();
    }
    TdxNavBarGroup* Group = nullptr;
    TdxNavBarItem* Item = nullptr;
};

}  // namespace

TEST_F(NavBarControlTest, CreatedWithTheStatedDefaults)
{
    // A separate bar without an owner is used instead of the fixture's, so the values read are
    // those of construction and not something MakeBar set.
    TdxNavBar bar(nullptr);
    EXPECT_EQ(bar.GetWidth(), 150);
    EXPECT_EQ(bar.GetHeight(), 300);
    EXPECT_EQ(bar.GetDragCursor(), -1120);
    EXPECT_EQ(bar.GetDragCopyCursor(), -1119);
    EXPECT_EQ(bar.GetHotTrackedLinkCursor(), -1118);
    EXPECT_EQ(bar.GetHotTrackedGroupCursor(), crDefault);
    EXPECT_EQ(bar.GetDragDropFlags(), kAllDragDropFlags);
    EXPECT_EQ(bar.GetNavigationPaneMaxVisibleGroups(), -1);
    EXPECT_TRUE(bar.GetShowGroupCaptions());
    for (TcxTimer* timer : {bar.ActivateGroupTimer(), bar.ScrollTimer(), bar.HintTimer()})
        EXPECT_FALSE(timer->GetEnabled());
    EXPECT_EQ(bar.ActivateGroupTimer()->GetInterval(), 300u);
    EXPECT_EQ(bar.ScrollTimer()->GetInterval(), 300u);
    EXPECT_EQ(bar.HintTimer()->GetInterval(), 1000u);
    EXPECT_EQ(bar.GetDefaultStyles()->Items(dsBackground)->GetBackColor(), clAppWorkSpace);
    EXPECT_EQ(bar.GetDefaultStyles()->Items(dsDropTargetGroup)->GetAlphaBlending(), 60);
    EXPECT_TRUE(bar.GetDefaultStyles()->Items(dsBackground)->HasDefaultValues());
}

TEST_F(NavBarControlTest, ALinkClickRunsTheFirstHandlerThereIs)
{
    TAction action(Form);
    std::vector<std::string> calls;
    action.OnExecute = TNotifyEvent([&](TObject*) { calls.push_back("action"); });
    Bar->OnLinkClick = TdxNavBarLinkEvent([&](TObject* sender, TdxNavBarItemLink* link) {
        EXPECT_EQ(sender, Bar);
        EXPECT_EQ(link, Group->Links(0));
        calls.push_back("bar");
    });
    const TNotifyEvent itemClick([&](TObject* sender) {
        EXPECT_EQ(sender, Item);
        calls.push_back("item");
    });
    struct Row
    {
        const char* Name;
        std::function<void()> Arrange;
        std::vector<std::string> Calls;
        bool Repaints;
    };
    // The rows run in order on the same item, each starting from what the previous one left. The
    // second drops OnClick while the action stays; the third drops the action too, which leaves
    // only the OnLinkClick set above. The fourth puts OnClick back, so its empty list comes from
    // the disabled state and not from a lack of handlers.
    const std::vector<Row> rows = {
        {"item OnClick first", [&] { Item->OnClick = itemClick; Item->SetAction(&action); }, {"item"}, true},
        {"else the action", [&] { Item->OnClick = nullptr; Item->SetAction(&action); }, {"action"}, true},
        {"else OnLinkClick", [&] { Item->SetAction(nullptr); }, {"bar"}, true},
        {"a disabled item does nothing", [&] { Item->OnClick = itemClick; Item->SetEnabled(false); }, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        row.Arrange();
        // Arrange goes through setters that may ask for a repaint themselves, so both records are
        // emptied between arranging and clicking.
        calls.clear();
        gInvalidations.clear();
        Bar->DoLinkClick(Group->Links(0));
        EXPECT_EQ(calls, row.Calls);
        EXPECT_EQ(gInvalidations, row.Repaints ? std::vector<TdxNavBarChangeType>{doRecalc}
                                               : std::vector<TdxNavBarChangeType>{});
    }
    // The action is a local of this test while the item belongs to the fixture, so the two are
    // parted before the action is destroyed.
    Item->SetAction(nullptr);
}

TEST_F(NavBarControlTest, IdlePassesRefreshTheActionsOfTheItemsTheBarShows)
{
    // The action belongs to no list: only the bar, as an action client, brings it up to date.
    TAction action(Form);
    bool canRun = false;
    // The action follows canRun only when OnUpdate runs, so a change in the item's enabled state
    // shows that an update pass took place.
    action.OnUpdate = TNotifyEvent([&](TObject*) { action.SetEnabled(canRun); });
    Item->SetAction(&action);
    Form->Show();
    // Leaving done false says that idle work remains, so HandleMessage need not block on an empty
    // queue.
    Application()->OnIdle = [](TObject*, bool& done) { done = false; };
    test_driver::PumpUntilIdle();
    // The pump has drained the queue, so this call finds nothing to dispatch and makes the idle
    // pass that updates the action.
    Application()->HandleMessage();
    EXPECT_FALSE(Item->GetEnabled());
    canRun = true;
    test_driver::PumpUntilIdle();  // the repaint the change asked for comes first
    Application()->HandleMessage();
    EXPECT_TRUE(Item->GetEnabled());
    // The handler is held by the application and not by the form, so it would stay set after this
    // test if it were not removed.
    Application()->OnIdle = nullptr;
    Item->SetAction(nullptr);
}

TEST_F(NavBarControlTest, AClickSelectsThePressedLinkOnlyWithSelectionOn)
{
    // A second link makes the expected index 1, distinct from the first link and from the -1 that
    // stands for no selection.
    AddItem(Group, "Second");
    Bar->DoLinkMouseDown(Group->Links(1));
    Bar->DoLinkClick(Group->Links(1));
    EXPECT_EQ(Group->GetSelectedLinkIndex(), -1);
    Bar->SetAllowSelectLinks(true);
    // The press comes first because it records the pressed link; the click then selects that link
    // and clears the pressed state.
    Bar->DoLinkMouseDown(Group->Links(1));
    EXPECT_EQ(Bar->PressedLookLink(), Group->Links(1));
    Bar->DoLinkClick(Group->Links(1));
    EXPECT_EQ(Group->GetSelectedLinkIndex(), 1);
    EXPECT_EQ(Bar->PressedLookLink(), nullptr);
    EXPECT_EQ(Bar->PressedLink(), nullptr);
}

TEST_F(NavBarControlTest, AGroupClickRunsItsOwnHandlerElseTheBars)
{
    std::vector<std::string> calls;
    Bar->OnGroupClick = TdxNavBarGroupEvent([&](TObject*, TdxNavBarGroup* group) {
        EXPECT_EQ(group, Group);
        calls.push_back("bar");
    });
    // The group has no handler yet, so this click reaches the bar's. The later click finds both
    // assigned and must run the group's alone, which is why the log holds two entries and not
    // three.
    Bar->DoGroupClick(Group);
    Group->OnClick = TNotifyEvent([&](TObject* sender) {
        EXPECT_EQ(sender, Group);
        calls.push_back("group");
    });
    gInvalidations.clear();
    Bar->DoGroupClick(Group);
    EXPECT_EQ(calls, (std::vector<std::string>{"bar", "group"}));
    EXPECT_EQ(gInvalidations, std::vector<TdxNavBarChangeType>{doRecalc});
}

TEST_F(NavBarControlTest, EveryChangeAsksForItsRepaintKind)
{
    TdxNavBarStyleItem* style = Bar->GetStyles()->Add();
    TCustomImageList images(Form);
    struct Row
    {
        const char* Change;
        std::function<void()> Act;
        TdxNavBarChangeType Kind;
    };
    // The rows share one bar and their order counts. A new group caption asks for doRecalc in the
    // first row but for doRecreate near the end, because the row before that one has set a limit
    // of 2 visible groups.
    const std::vector<Row> rows = {
        {"a group's caption", [&] { Group->SetCaption("New"); }, doRecalc},
        {"a group expanded", [&] { Group->SetExpanded(false); }, doRecreate},
        {"a group added", [&] { Bar->GetGroups()->Add(); }, doRecreate},
        {"an item's caption", [&] { Item->SetCaption("New"); }, doRecalc},
        {"an item hidden", [&] { Item->SetVisible(false); }, doRecreate},
        {"a style item's colour", [&] { style->GetStyle()->SetBackColor(clRed); }, doRecreate},
        {"a style item's values copied", [&] { style->GetStyle()->Assign(style->GetStyle()); }, doRecreate},
        {"a default style", [&] { Bar->GetDefaultStyles()->Items(dsItem)->SetBackColor(clRed); }, doRecreate},
        {"an image list", [&] { Bar->SetSmallImages(&images); }, doRecreate},
        {"ShowGroupCaptions", [&] { Bar->SetShowGroupCaptions(false); }, doRecreate},
        {"ShowSpecialGroup", [&] { Bar->SetShowSpecialGroup(true); }, doRecreate},
        {"NavigationPaneOverflowPanelUseSmallImages", [&] { Bar->SetNavigationPaneOverflowPanelUseSmallImages(false); }, doRecreate},
        {"a bar style", [&] { Bar->SetBarStyle(TdxCustomNavBar::bsHint, style); }, doRecreate},
        {"SpaceBetweenGroups", [&] { Bar->SetSpaceBetweenGroups(4); }, doRecalc},
        {"AllowSelectLinks", [&] { Bar->SetAllowSelectLinks(true); }, doRedraw},
        {"EachGroupHasSelectedLink", [&] { Bar->SetEachGroupHasSelectedLink(true); }, doRedraw},
        {"a system colour", [&] { Bar->Perform(CM_SYSCOLORCHANGE, 0, 0); }, doRedraw},
        {"NavigationPaneMaxVisibleGroups", [&] { Bar->SetNavigationPaneMaxVisibleGroups(2); }, doRecreate},
        {"a group's caption with a group limit", [&] { Group->SetCaption("Limited"); }, doRecreate},
        {"the bounds", [&] { Bar->SetBounds(0, 0, 170, 280); }, doRecalc},
    };
    ShowForm();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Change);
        gInvalidations.clear();
        row.Act();
        // Stops the test here because front() on an empty vector is undefined. Only the first
        // request is compared, so a change may raise further ones.
        ASSERT_FALSE(gInvalidations.empty());
        EXPECT_EQ(gInvalidations.front(), row.Kind);
    }
    gInvalidations.clear();
    // Values below the range are raised to its lower end: a spacing of -3 becomes 0, and a group
    // limit of -7 becomes -1, the value a new bar starts with.
    Bar->SetSpaceBetweenGroups(-3);
    EXPECT_EQ(Bar->GetSpaceBetweenGroups(), 0);
    Bar->SetNavigationPaneMaxVisibleGroups(-7);
    EXPECT_EQ(Bar->GetNavigationPaneMaxVisibleGroups(), -1);
    // The image list is a local, so the bar, which outlives it, has to let go of it first.
    Bar->SetSmallImages(nullptr);
}

TEST_F(NavBarControlTest, ViewKeepsARegisteredIdAndTakesTheNearestOtherwise)
{
    for (const auto& [set, expected] : std::vector<std::pair<Integer, Integer>>{{99, 13}, {-5, 0}, {12, 12}, {7, 7}}) {
        Bar->SetView(set);
        EXPECT_EQ(Bar->GetView(), expected) << set;
        EXPECT_NO_THROW(Bar->Painter());
    }
    // Leaves the ids 0, 4, 8 and 12, so an id no longer matches its position among the registered
    // views.
    for (Integer id : {1, 2, 3, 5, 6, 7, 9, 10, 11, 13})
        TdxNavBarViewsFactory::Instance()->Unregister(id);
    ASSERT_EQ(TdxNavBarViewsFactory::Instance()->Count(), 4);
    // 6 is two away from both 4 and 8 and goes to the lower, as 10 goes to 8. With four views the
    // positions end at 3, so the id 12 must be looked up and not used as an index.
    for (const auto& [set, expected] :
         std::vector<std::pair<Integer, Integer>>{{12, 12}, {6, 4}, {10, 8}, {99, 12}, {-5, 0}, {9, 8}}) {
        Bar->SetView(set);
        EXPECT_EQ(Bar->GetView(), expected) << set;
        EXPECT_NO_THROW(Bar->Painter()) << "view 12 of four is no position to fail on";
    }
}

TEST_F(NavBarControlTest, EachPaintSizesTheBitmapToTheClient)
{
    ShowForm();
    // The pointer is fetched once and read again after each resize, so the bar has to resize this
    // bitmap and not replace it.
    TBitmap* bitmap = Bar->OffscreenBitmap();
    EXPECT_EQ(bitmap->GetWidth(), 150);
    EXPECT_EQ(bitmap->GetHeight(), 300);
    // One size is larger than the initial 150 by 300 and one smaller, so shrinking is covered as
    // well as growing.
    for (const TSize& size : {TSize{220, 340}, TSize{90, 120}}) {
        gInvalidations.clear();
        Bar->SetBounds(0, 0, size.cx, size.cy);
        EXPECT_EQ(gInvalidations, std::vector<TdxNavBarChangeType>{doRecalc}) << "a resize only asks to recalculate";
        Bar->Repaint();
        EXPECT_EQ(bitmap->GetWidth(), size.cx);
        EXPECT_EQ(bitmap->GetHeight(), size.cy);
    }
}
