/*
 * Checks the navigation pane view: which groups are shown as captions, which move to the overflow
 * panel, and how the customize menu, splitter, hints, colours, drop targets and custom drawing
 * follow from that. MakePane builds and shows the bar, and Pane runs a layout and returns its view
 * info. The view info puts the active group's links in slot 0 and caption buttons in the slots
 * after it; groups that exceed the configured maximum or the available height become overflow
 * buttons. The maximum is the state shared by the menu, the splitter and the layout, and -1 stands
 * for no limit. Mouse tests post native input and pump messages until idle before they check
 * anything.
 */
#include "tests/controls/navbar/views/navbar_views_test_support.h"

#include "controls/foundation/office2003_colors.h"
#include "controls/navbar/navbar_hint_window.h"
#include "controls/navbar/views/navbar_navigation_pane.h"
#include "platform/forms/image_list.h"
#include "platform/forms/menus.h"
#include "tests/controls/foundation/fake_theme.h"

namespace
{

// A bar in the navigation pane view with five groups; the first holds three links.
class NavBarNavigationPaneTest : public NavBarViewsTest
{
protected:
    // The name table has six entries, so groups must lie between 0 and 6. Groups are appended to
    // Group, so a test that calls this twice has to delete the bar and clear the vector in
    // between.
    TdxNavBarOffice11NavPaneViewInfo* MakePane(Integer width = 150, Integer height = 400, Integer groups = 5)
    {
        MakeBar(width, height);
        Bar->SetView(13);
        const char* names[] = {"Центр", "Северо-Запад", "Юг", "Урал", "Сибирь", "Дальний Восток"};
        for (Integer i = 0; i < groups; ++i)
            Group.push_back(AddGroup(AnsiString(Utf8ToCp1251(names[i]))));
        // With no groups there is no Group[0] to put the links in.
        if (groups > 0)
            for (const char* link : {"Москва", "Тверь", "Калуга"})
                AddItem(Group[0], AnsiString(Utf8ToCp1251(link)));
        ShowForm();
        return Pane();
    }
    // Runs a layout on each call, so call it again after a change and before reading bounds. The
    // cast is unchecked and relies on the view set by MakePane.
    TdxNavBarOffice11NavPaneViewInfo* Pane() { return static_cast<TdxNavBarOffice11NavPaneViewInfo*>(Layout()); }
    // The groups of the overflow list, in order.
    std::vector<TdxNavBarGroup*> Overflow()
    {
        // Takes the view info as it stands, without a layout, so a test can look at the state
        // between two steps of the calculation.
        auto* info = static_cast<TdxNavBarOffice11NavPaneViewInfo*>(Bar->ViewInfo());
        std::vector<TdxNavBarGroup*> groups;
        for (Integer i = 0; i < info->OverflowButtonCount(); ++i)
            groups.push_back(info->OverflowButtons(i).Group);
        return groups;
    }
    static Integer Height(const TRect& r) { return r.Bottom - r.Top; }
    // The height property includes the bar's frame, so the difference between outer and client
    // height is added to get exactly the client height asked for.
    void SetClientHeight(Integer height) { Bar->SetHeight(height + (Bar->GetHeight() - Bar->GetClientHeight())); }
    TPoint Screen(const TPoint& client) { return form_test_driver::ScreenPointOf(Bar, client); }
    void Mouse(NativeMouseAction action, const TPoint& client)
    {
        // Native input takes screen coordinates. Pumping afterwards lets the bar handle the
        // message before the caller checks the result.
        PostNativeMouse(action, Screen(client));
        test_driver::PumpUntilIdle();
    }

    // Holds the groups in the order they were added. The pointers are of no use once the bar has
    // been deleted.
    std::vector<TdxNavBarGroup*> Group;
};

}  // namespace

TEST_F(NavBarNavigationPaneTest, TheActiveGroupComesFirstAndTheLastGroupsGoToTheOverflow)
{
    MakePane();
    Bar->SetNavigationPaneMaxVisibleGroups(3);
    TdxNavBarOffice11NavPaneViewInfo* info = Pane();
    info->CreateInfo();
    // The active group's links without a caption, then the captions of the first three groups.
    ASSERT_EQ(info->GroupCount(), 4);
    EXPECT_EQ(info->Groups(0)->Group(), Group[0]);
    EXPECT_FALSE(info->Groups(0)->IsCaptionVisible());
    EXPECT_EQ(info->Groups(0)->LinkCount(), 3);
    // Slot 0 is taken by the active group's links, so captions are shifted by one: slot 1 is
    // Group[0] again, this time as a button without links.
    for (Integer i = 1; i < 4; ++i) {
        EXPECT_EQ(info->Groups(i)->Group(), Group[i - 1]);
        EXPECT_TRUE(info->Groups(i)->IsCaptionVisible());
        EXPECT_EQ(info->Groups(i)->LinkCount(), 0);
    }
    EXPECT_EQ(Overflow(), (std::vector<TdxNavBarGroup*>{Group[3], Group[4]}));

    // Without captions nothing goes to the overflow when the layouts are made; the fitting then
    // leaves the active group alone.
    Bar->SetShowGroupCaptions(false);
    info->CreateInfo();
    EXPECT_EQ(info->OverflowButtonCount(), 0);
    // Five groups plus the active group's link layout. Nothing has been measured yet, so nothing
    // has been removed.
    EXPECT_EQ(info->GroupCount(), 6);
    // Fitting happens here and not in CreateInfo, which is why the counts are checked once before
    // and once after this call.
    info->CalculateBounds();
    EXPECT_EQ(info->GroupCount(), 1);
    EXPECT_EQ(info->OverflowButtonCount(), 5);
}

TEST_F(NavBarNavigationPaneTest, HeaderGroupsSplitterAndOverflowPanelStackToTheBottom)
{
    TdxNavBarOffice11NavPaneViewInfo* info = MakePane();
    const Integer w = Bar->GetClientWidth();
    const Integer h = Bar->GetClientHeight();
    // The pane keeps one pixel free at the left and right for its border; header, splitter and
    // overflow panel share these edges.
    EXPECT_EQ(info->HeaderBounds(), (TRect{1, 0, w - 1, info->HeaderHeight()}));
    EXPECT_EQ(info->HeaderHeight(), 8 + FontTextHeight(info->NavigationPaneHeaderFont()));
    ASSERT_EQ(info->GroupCount(), 6);
    EXPECT_EQ(info->Groups(0)->Rect().Top, info->HeaderBounds().Bottom);
    // The splitter is 7 pixels high and starts right where the active group ends, without a gap.
    EXPECT_EQ(info->SplitterBounds(), (TRect{1, info->Groups(0)->Rect().Bottom, w - 1, info->Groups(0)->Rect().Bottom + 7}));
    EXPECT_EQ(info->Groups(1)->Rect().Top, info->SplitterBounds().Bottom);
    for (Integer i = 2; i < 6; ++i)
        EXPECT_EQ(info->Groups(i)->Rect().Top, info->Groups(i - 1)->Rect().Bottom);
    // A caption is at least as high as its image and the padding around it.
    EXPECT_GE(Height(info->Groups(1)->CaptionRect()), 16 + 2 * 4);
    const TRect panel = info->OverflowBounds();
    EXPECT_EQ(panel, (TRect{1, info->Groups(5)->Rect().Bottom, w - 1, h}));
    // A 16 pixel image plus 8 pixels of space give 24, the panel height the fitting test below
    // also counts with.
    EXPECT_EQ(Height(panel), 16 + 8);
    EXPECT_EQ(info->MoreButtonBounds(), (TRect{w - 1 - 20, panel.Top + 1, w - 1, panel.Bottom - 1}));
    EXPECT_EQ(info->OverflowShownCount(), 0);
    // Three pixels down is the middle row of the 7 pixel splitter.
    EXPECT_TRUE(info->IsOnSplitter(TPoint{10, info->SplitterBounds().Top + 3}));
    EXPECT_TRUE(info->IsOnHeader(TPoint{10, 2}));
    EXPECT_TRUE(info->IsOnOverflowMoreButton(TPoint{w - 5, panel.Top + 5}));
}

TEST_F(NavBarNavigationPaneTest, FittingMovesGroupsToTheOverflowOneByOne)
{
    TdxNavBarOffice11NavPaneViewInfo* info = MakePane();
    // Measured while the five captions are shown. The heights below are built from this one value,
    // so the captions must be equally high.
    const Integer caption = Height(info->Groups(1)->Rect());
    const Integer minimum = info->MinActiveGroupHeight();
    // The height at which the active group has exactly its minimum with all five captions shown.
    const Integer full = info->HeaderHeight() + minimum + 7 + 5 * caption + 24;
    struct Case
    {
        Integer Height, Moved;
    };
    // Each moved group frees one caption height, so the number moved is the missing height divided
    // by the caption height, rounded up, with 5 as the limit. If a caption were 30 high, 1 or 30
    // missing pixels would move one group, 31 would move two, and 180 would still move just five.
    const Case cases[] = {
        {full + 40, 0}, {full, 0}, {full - 1, 1}, {full - caption, 1}, {full - caption - 1, 2},
        {full - 2 * caption, 2}, {full - 3 * caption - 1, 4}, {full - 5 * caption, 5}, {full - 6 * caption, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Height);
        SetClientHeight(c.Height);
        Pane();
        // The loop goes from tall to short on the same bar, so each layout has to start again from
        // the full list of groups.
        EXPECT_EQ(info->OverflowButtonCount(), c.Moved);
        EXPECT_EQ(info->GroupCount(), 6 - c.Moved);
        // The active group keeps its minimum while captions are left to give; below that it gives
        // up what is still missing.
        const Integer lowest = full - 5 * caption;
        // The last row is one whole caption below the lowest height that keeps the minimum. No
        // caption is left to give up then, so the link area loses that amount.
        if (c.Height >= lowest)
            EXPECT_GE(Height(info->Groups(0)->ItemsRect()), minimum);
        else
            EXPECT_EQ(Height(info->Groups(0)->ItemsRect()), minimum - (lowest - c.Height));
        EXPECT_EQ(info->OverflowBounds().Bottom, Bar->GetClientHeight()) << "the panel closes the pane";
        // The moved groups are the last ones, in group order.
        for (Integer i = 0; i < c.Moved; ++i)
            EXPECT_EQ(info->OverflowButtons(i).Group, Group[5 - c.Moved + i]);
    }
}

TEST_F(NavBarNavigationPaneTest, ANarrowBarShowsFewerOverflowButtonsAndTheMenuListsTheOthers)
{
    TdxNavBarOffice11NavPaneViewInfo* info = MakePane(150);
    // A maximum of 0 sends the five groups to the overflow whatever the height, which leaves the
    // width as the one thing that limits the buttons.
    Bar->SetNavigationPaneMaxVisibleGroups(0);
    info = Pane();
    ASSERT_EQ(info->OverflowButtonCount(), 5);
    // In a client 150 wide, 148 pixels remain inside the edges and 128 beside the more button.
    // That is room for six buttons of 20, so the five fit.
    EXPECT_EQ(info->OverflowShownCount(), 5);
    // Right-aligned before the more button, 16 + 2 x 2 wide, one pixel in from the panel's edges.
    const TRect panel = info->OverflowBounds();
    for (Integer i = 0; i < 5; ++i) {
        const TdxNavBarOverflowButton& b = info->OverflowButtons(i);
        // The last button touches the more button and the earlier ones go left from there: i = 4
        // subtracts 0, i = 0 subtracts 80.
        const Integer right = info->MoreButtonBounds().Left - (4 - i) * 20;
        EXPECT_EQ(b.Bounds, (TRect{right - 20, panel.Top + 1, right, panel.Bottom - 1}));
        // The image is 16 by 16, with 2 pixels on each side and 4 pixels above and below it inside
        // the 24 pixel panel.
        EXPECT_EQ(b.ImageBounds, (TRect{right - 18, panel.Top + 4, right - 2, panel.Top + 20}));
        EXPECT_EQ(info->OverflowButtonAt(TPoint{right - 10, panel.Top + 5}), i);
    }

    // 70 pixels: 68 inside the edges, 20 for the more button, room for two buttons of 20.
    Bar->SetWidth(70 + (Bar->GetWidth() - Bar->GetClientWidth()));
    info = Pane();
    EXPECT_EQ(info->OverflowShownCount(), 2);
    // A button without room stays in the list but gets an empty rectangle, so the shown count and
    // the button count differ.
    EXPECT_EQ(info->OverflowButtons(2).Bounds, (TRect{0, 0, 0, 0}));
    info->BuildCustomizeMenu();
    TMenuItem* root = info->CustomizeMenu()->GetItems();
    // Three commands and a separator come first, then one item for each overflow group that got no
    // button: 5 - 2 = 3.
    ASSERT_EQ(root->Count(), 4 + 3);
    EXPECT_TRUE(root->Items(3)->IsLine());
    for (Integer i = 0; i < 3; ++i) {
        EXPECT_EQ(root->Items(4 + i)->GetCaption(), Group[2 + i]->GetCaption());
        EXPECT_EQ(root->Items(4 + i)->GetImageIndex(), 2) << "the default small picture";
    }
    EXPECT_FALSE(root->Items(4)->GetChecked());
    // Item 5 is the second entry after the four fixed ones. Two groups have buttons, so it stands
    // for Group[2 + 1], and clicking it activates that group.
    root->Items(5)->Click();
    EXPECT_EQ(Bar->ActiveGroup(), Group[3]);
}

TEST_F(NavBarNavigationPaneTest, TheMenuEnablesItsCommandsByTheHiddenGroups)
{
    struct Case
    {
        Integer Groups;
        bool Captions;
        Integer Max;
        bool More, Fewer, AddOrRemove;
    };
    // With -1 nothing is hidden, so there is no more to show; with 0 no caption is left, so there
    // is no fewer. A maximum of 2 leaves both directions open. Without captions neither step is
    // enabled, although groups can still be added or removed. With no groups the three commands
    // are disabled.
    const Case cases[] = {
        {5, true, -1, false, true, true}, {5, true, 0, true, false, true}, {5, true, 2, true, true, true},
        {5, false, 2, false, false, true}, {0, true, -1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Groups << " " << c.Captions << " " << c.Max);
        TdxNavBarOffice11NavPaneViewInfo* info = MakePane(150, 400, c.Groups);
        Bar->SetShowGroupCaptions(c.Captions);
        Bar->SetNavigationPaneMaxVisibleGroups(c.Max);
        info = Pane();
        info->BuildCustomizeMenu();
        TMenuItem* root = info->CustomizeMenu()->GetItems();
        EXPECT_EQ(root->Items(0)->GetEnabled(), c.More);
        EXPECT_EQ(root->Items(1)->GetEnabled(), c.Fewer);
        EXPECT_EQ(root->Items(2)->GetEnabled(), c.AddOrRemove);
        // The submenu lists each group, including those in the overflow, so its length does not
        // depend on the maximum.
        EXPECT_EQ(root->Items(2)->Count(), c.Groups);
        EXPECT_EQ(root->Items(0)->GetImageIndex(), 0);
        EXPECT_EQ(root->Items(1)->GetImageIndex(), 1);
        EXPECT_EQ(info->MenuImages()->GetCount(), 3) << "arrow up, arrow down, the default picture";
        // The next round builds a new bar. Group is cleared as well, because MakePane appends to
        // it and Group[0] would otherwise still be a group of the deleted bar.
        delete Bar;
        Bar = nullptr;
        Group.clear();
    }
}

TEST_F(NavBarNavigationPaneTest, TheMenuCommandsStepTheVisibleGroups)
{
    TdxNavBarOffice11NavPaneViewInfo* info = MakePane();
    struct Case
    {
        Integer Item, Before, After;
    };
    // 0 shows more, 1 shows fewer; five visible groups.
    const Case cases[] = {{0, 4, -1}, {0, 2, 3}, {1, -1, 4}, {1, 7, 4}, {1, 3, 2}};
    // Steps count from the groups really visible. From 4, one more reaches all five and is stored
    // as -1. From -1 or 7 the count starts at 5, so one fewer gives 4 in both cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Item << " from " << c.Before);
        Bar->SetNavigationPaneMaxVisibleGroups(c.Before);
        info = Pane();
        info->BuildCustomizeMenu();
        info->CustomizeMenu()->GetItems()->Items(c.Item)->Click();
        EXPECT_EQ(Bar->GetNavigationPaneMaxVisibleGroups(), c.After);
    }
}

TEST_F(NavBarNavigationPaneTest, HidingTheActiveGroupHandsTheHeaderToTheFirstVisibleOne)
{
    TdxNavBarOffice11NavPaneViewInfo* info = MakePane();
    Bar->SetActiveGroup(Group[1]);
    info = Pane();
    // The menu reflects the state at the time it is built, so it is built after the active group
    // and the layout have been updated.
    info->BuildCustomizeMenu();
    TMenuItem* addOrRemove = info->CustomizeMenu()->GetItems()->Items(2);
    // Submenu items follow the group order and are checked while the group is visible, so clicking
    // item 1 hides Group[1].
    ASSERT_TRUE(addOrRemove->Items(1)->GetChecked());
    addOrRemove->Items(1)->Click();
    EXPECT_FALSE(Group[1]->GetVisible());
    info = Pane();
    EXPECT_EQ(Bar->ActiveGroup(), Group[0]);
    EXPECT_EQ(info->Groups(0)->Group(), Group[0]);
    EXPECT_EQ(info->Groups(0)->LinkCount(), 3);
    // The active group's links plus one caption for each of the four groups still visible.
    EXPECT_EQ(info->GroupCount(), 1 + 4);

    // Every group hidden: no layouts; the splitter and the panel go to the bottom.
    for (TdxNavBarGroup* group : Group)
        group->SetVisible(false);
    // Hiding the active group again and again ends with no candidate left, so the active group
    // becomes null and the layout must cope with that.
    info = Pane();
    EXPECT_EQ(info->GroupCount(), 0);
    EXPECT_EQ(Bar->ActiveGroup(), nullptr);
    EXPECT_EQ(info->OverflowBounds().Bottom, Bar->GetClientHeight());
    EXPECT_EQ(info->SplitterBounds().Bottom, info->OverflowBounds().Top);
    // Measured up from the bottom: 24 pixels for the overflow panel, then 7 for the splitter.
    EXPECT_EQ(info->SplitterBounds().Top, Bar->GetClientHeight() - 24 - 7);
}

TEST_F(NavBarNavigationPaneTest, DraggingTheSplitterShowsFewerAndMoreGroups)
{
    // The splitter moves in whole captions: the distance dragged from the press point decides how
    // many groups are gained or lost.
    TdxNavBarOffice11NavPaneViewInfo* info = MakePane();
    const Integer caption = Height(info->Groups(1)->Rect());
    const TPoint start{40, info->SplitterBounds().Top + 3};
    Mouse(NativeMouseAction::Move, start);
    Mouse(NativeMouseAction::Press, start);
    // Down by more than one caption: one group fewer.
    Mouse(NativeMouseAction::Move, TPoint{40, start.Y + caption + 2});
    // Checked before the button is released, because the maximum already changes during the drag.
    EXPECT_EQ(Bar->GetNavigationPaneMaxVisibleGroups(), 4);
    Mouse(NativeMouseAction::Release, TPoint{40, start.Y + caption + 2});
    info = Pane();
    EXPECT_EQ(Overflow(), (std::vector<TdxNavBarGroup*>{Group[4]}));

    // Up by more than a caption from the splitter's new place: every group again.
    const TPoint again{40, info->SplitterBounds().Top + 3};
    // The layout has moved the splitter, so the second drag starts from its new bounds; the old
    // start point may no longer lie on it.
    Mouse(NativeMouseAction::Press, again);
    Mouse(NativeMouseAction::Move, TPoint{40, again.Y - caption - 2});
    Mouse(NativeMouseAction::Release, TPoint{40, again.Y - caption - 2});
    // Reaching the full number stores -1 and not 5, the same rule the menu commands follow.
    EXPECT_EQ(Bar->GetNavigationPaneMaxVisibleGroups(), -1);
}

TEST_F(NavBarNavigationPaneTest, TheMoreButtonHintSaysConfigureButtons)
{
    TdxNavBarOffice11NavPaneViewInfo* info = MakePane();
    Bar->SetNavigationPaneMaxVisibleGroups(2);
    info = Pane();
    const TRect more = info->MoreButtonBounds();
    const TPoint p{(more.Left + more.Right) / 2, (more.Top + more.Bottom) / 2};
    Mouse(NativeMouseAction::Move, p);
    Mouse(NativeMouseAction::Move, TPoint{p.X + 1, p.Y});
    EXPECT_TRUE(Bar->MoreButtonHot());
    // The hint waits for a delay. Moving the test clock on replaces real waiting, and the pump
    // then handles what has become due.
    test_driver::AdvanceClock(1000);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(Bar->IsHintShown());
    EXPECT_EQ(info->HintText(), AnsiString("Configure buttons"));
    // Over an overflow button: its group's caption.
    const TRect button = info->OverflowButtons(1).Bounds;
    Mouse(NativeMouseAction::Move, TPoint{button.Left + 5, button.Top + 5});
    test_driver::AdvanceClock(1000);
    test_driver::PumpUntilIdle();
    // The index counts overflow buttons, not groups: with two captions shown, button 1 belongs to
    // Group[2 + 1].
    EXPECT_EQ(Bar->HotOverflowButton(), 1);
    EXPECT_EQ(info->HintText(), Group[3]->GetCaption());
    // Takes the pointer off the overflow panel before the test ends.
    Mouse(NativeMouseAction::Move, TPoint{10, 10});
}

TEST_F(NavBarNavigationPaneTest, PaneColoursFollowTheSchemeOrTheSystemColours)
{
    // The colours are computed once and kept, so they have to be refreshed after each change of
    // theme. This first part checks the values used without a colour scheme.
    UpdateOffice11Colors();
    EXPECT_EQ(Office11NavPaneColor(npcBorder), GetNearestDisplayColor(clBtnShadow));
    EXPECT_EQ(Office11NavPaneColor(npcHeader1), Office11NavPaneColor(npcBorder));
    EXPECT_EQ(Office11NavPaneColor(npcHeaderFont), clHighlightText);
    EXPECT_EQ(Office11NavPaneColor(npcActive1), MixSystemColors(41, 11, 48));
    EXPECT_EQ(Office11NavPaneColor(npcSplitter1), GetNearestDisplayColor(clBtnFace));
    EXPECT_EQ(Office11NavPaneColor(npcSplitter2), Office11NavPaneColor(npcBorder));

    // Holds the colours that differ between schemes. The hot, active hot and header font colours
    // checked in the loop are the same for the three, so they stand there as constants.
    struct Case
    {
        const char16_t* Color;
        TColor Border, Caption2, Header1, Header2;
    };
    const Case cases[] = {
        {u"NormalColor", TColor(0x962D00), TColor(0xE4AE88), TColor(0xD68759), TColor(0x933803)},
        {u"HomeStead", TColor(0x5E8D75), TColor(0x97C9BC), TColor(0x82C0AF), TColor(0x447A63)},
        {u"Metallic", TColor(0x947C7C), TColor(0xBA9EA0), TColor(0xBFA7A8), TColor(0x916F70)},
    };
    FakeTheme::Install();
    for (const Case& c : cases) {
        // The scheme is switched first and the colours recomputed after it; in the other order the
        // checks would see the previous scheme.
        FakeTheme::Reset(c.Color);
        UpdateOffice11Colors();
        EXPECT_EQ(Office11NavPaneColor(npcBorder), c.Border);
        EXPECT_EQ(Office11NavPaneColor(npcCaption2), c.Caption2);
        EXPECT_EQ(Office11NavPaneColor(npcHot1), TColor(0xDCFFFF));
        EXPECT_EQ(Office11NavPaneColor(npcActiveHot2), TColor(0x7CDAF7));
        EXPECT_EQ(Office11NavPaneColor(npcSplitter1), c.Header1) << "the splitter takes the header's pair";
        EXPECT_EQ(Office11NavPaneColor(npcSplitter2), c.Header2);
        EXPECT_EQ(Office11NavPaneColor(npcHeaderFont), TColor(0xFFFFFF));
    }
    FakeTheme::Remove();
    // The palette is shared beyond this test, so it is recomputed once the fake theme is gone.
    // Otherwise later tests would start with the Metallic colours.
    UpdateOffice11Colors();
}

TEST_F(NavBarNavigationPaneTest, DroppingOnTheActiveGroupsCaptionTargetsItsFirstLink)
{
    TdxNavBarOffice11NavPaneViewInfo* info = MakePane();
    const TRect caption = info->Groups(1)->CaptionRect();  // the active group's caption button
    ASSERT_EQ(info->Groups(1)->Group(), Group[0]);
    // These three are filled in by reference. Starting from null makes it certain that a non-null
    // value was set by the call.
    TdxNavBarGroupViewInfo* group = nullptr;
    TdxNavBarLinkViewInfo* next = nullptr;
    TdxNavBarLinkViewInfo* previous = nullptr;
    EXPECT_EQ(info->GetDropTargetLinks(TPoint{caption.Left + 10, caption.Top + 3}, group, next, previous), 0);
    EXPECT_EQ(group, info->Groups(0)) << "the layout with the links, not the caption button";
    // A next link without a previous one means the drop position is before the first link of the
    // group.
    EXPECT_EQ(next, info->Groups(0)->Links(0));
    EXPECT_EQ(previous, nullptr);
    // Another group's caption keeps the inherited answer: that caption layout, which has no links.
    const TRect other = info->Groups(2)->CaptionRect();
    // The variables still hold the answer of the first call, so the null check on next also shows
    // that the call resets what it does not find.
    info->GetDropTargetLinks(TPoint{other.Left + 10, other.Top + 3}, group, next, previous);
    EXPECT_EQ(group, info->Groups(2));
    EXPECT_EQ(next, nullptr);
}

TEST_F(NavBarNavigationPaneTest, HandledCustomDrawsReplaceTheHeaderSplitterAndOverflowPanel)
{
    TdxNavBarOffice11NavPaneViewInfo* info = MakePane();
    // Records the handlers in the order they are called, so one comparison covers order, number of
    // calls and missing calls.
    std::vector<std::string> drawn;
    // The returned handler outlives this call, so name and color are captured by value. The list
    // is captured by reference and has to exist for as long as the bar may paint.
    auto handler = [&](const char* name, TColor color) {
        return TdxNavBarCustomDrawEvent([&drawn, name, color](TObject*, TCanvas* canvas, TdxNavBarViewInfo* viewInfo,
                                                              bool& handled) {
            drawn.push_back(name);
            auto* pane = static_cast<TdxNavBarOffice11NavPaneViewInfo*>(viewInfo);
            // Copied into a std::string so that the comparisons below compare text and not
            // pointers.
            const std::string which = name;
            const TRect r = which == "header" ? pane->HeaderBounds()
                            : which == "splitter" ? pane->SplitterBounds()
                                                  : pane->OverflowBounds();
            canvas->GetBrush()->SetColor(color);
            canvas->FillRect(r);
            // Tells the bar to leave out its own drawing of this part; without it the default
            // drawing would cover the fill.
            handled = true;
        });
    };
    Bar->OnCustomDrawNavigationPaneHeader = handler("header", clRed);
    Bar->OnCustomDrawNavigationPaneSplitter = handler("splitter", clLime);
    Bar->OnCustomDrawNavigationPaneOverflowPanel = handler("overflow", clBlue);
    Bar->Repaint();
    test_driver::PumpUntilIdle();
    // The overflow panel is drawn before the splitter although it lies below it, and one repaint
    // calls each handler exactly once.
    EXPECT_EQ(drawn, (std::vector<std::string>{"header", "overflow", "splitter"}));
    TCanvas* canvas = Bar->OffscreenBitmap()->GetCanvas();
    // Pixels are read from the offscreen bitmap, so the result does not depend on other windows
    // covering the form. The centre is compared because default content drawn over the fill would
    // show up there.
    auto centre = [&](const TRect& r) { return ColorToRGB(canvas->GetPixels((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2)); };
    EXPECT_EQ(centre(info->HeaderBounds()), ColorToRGB(clRed)) << "no caption text drawn over it";
    EXPECT_EQ(centre(info->SplitterBounds()), ColorToRGB(clLime)) << "no grip";
    EXPECT_EQ(centre(info->MoreButtonBounds()), ColorToRGB(clBlue)) << "no more button";
    // The border is drawn last, over everything.
    EXPECT_EQ(ColorToRGB(canvas->GetPixels(0, info->HeaderBounds().Top + 3)), ColorToRGB(Office11NavPaneColor(npcBorder)));
}

TEST_F(NavBarNavigationPaneTest, TheOverflowHintRectangleIsOfferedWithTheHotButtonsGroup)
{
    MakePane();
    Bar->SetNavigationPaneMaxVisibleGroups(2);
    TdxNavBarOffice11NavPaneViewInfo* info = Pane();
    std::vector<TdxNavBarGroup*> offered;
    // The rectangle is passed by reference and the handler changes its width alone, so the
    // position checked below is still the one the pane worked out.
    Bar->OnCalcNavigationPaneOverflowPanelHintRect =
        TdxNavBarCalcGroupHintRectEvent([&](TObject*, TdxNavBarGroup* group, TdxNavBarViewInfo*, TRect& r) {
            offered.push_back(group);
            r.Right = r.Left + 77;
        });
    const TRect button = info->OverflowButtons(0).Bounds;
    Mouse(NativeMouseAction::Move, TPoint{button.Left + 5, button.Top + 5});
    Mouse(NativeMouseAction::Move, TPoint{button.Left + 6, button.Top + 5});
    test_driver::AdvanceClock(1000);
    test_driver::PumpUntilIdle();
    // The handler may run more than once, so the last call is the one compared. Calling back() on
    // an empty vector is undefined, hence the assert.
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.back(), Group[2]);
    EXPECT_EQ(info->HintRect().Right - info->HintRect().Left, 77);
    // The mouse point is converted to screen coordinates, the system the hint rectangle uses. The
    // hint starts 20 pixels right of the pointer and level with it.
    const TPoint mouse = Bar->ClientToScreen(Bar->MousePoint());
    EXPECT_EQ(info->HintRect().Left, mouse.X + 20);
    EXPECT_EQ(info->HintRect().Top, mouse.Y);
    Mouse(NativeMouseAction::Move, TPoint{10, 10});
}
