/*
 * Lays out small navigation bars and compares the rectangles, hit tests, drop positions, scroll
 * buttons, hints and colours with exact values. A test fills the bar through the fixture's
 * helpers, sets options on the bar, group or item, then calls Layout and reads the view info it
 * returns. Group view infos come from that object and link view infos from the groups, so a
 * changed setting is followed by a new Layout before positions are read again. The expected pixels
 * all follow from the font metrics below and a bar 150 wide.
 */
#include "tests/controls/navbar/navbar_test_support.h"

// Geometry in the test font: -11 pixels high, every character 6 wide; a group caption is
// 6 + 11 = 17 high and a link caption 11 + 4 = 15.

namespace
{

class NavBarViewInfoTest : public NavBarFormTest
{
protected:
    // The bar is made after the base set-up has run, so each test can add groups straight away.
    void SetUp() override
    {
        NavBarFormTest::SetUp();
        MakeBar();
    }
};

}  // namespace

TEST_F(NavBarViewInfoTest, SmallLinksOfTheActiveGroupStackUnderItsCaption)
{
    TdxNavBarGroup* group = AddGroup("Regions");
    AddItem(group, "Item");
    AddItem(group, "Second");
    TdxNavBarViewInfo* info = Layout();
    ASSERT_EQ(info->GroupCount(), 1);
    TdxNavBarGroupViewInfo* g = info->Groups(0);
    EXPECT_EQ(g->CaptionRect(), Rect(0, 0, 150, 17));
    EXPECT_EQ(g->CaptionTextRect(), Rect(2, 1, 148, 16));
    ASSERT_EQ(g->LinkCount(), 2);
    // Image 16 x 16 at the indent, half the spacing down; the caption beside it, centred on it.
    EXPECT_EQ(g->Links(0)->ImageRect(), Rect(4, 28, 20, 44));
    // The text starts 4 right of the image, at 4 + 16 + 4 = 24, and "Item" takes 4 * 6 = 24, which
    // gives the right edge 48.
    EXPECT_EQ(g->Links(0)->CaptionRect(), Rect(24, 29, 48, 40));
    // The height is the image plus the spacing, 16 + 6 = 22, so the next link starts at 47. Link
    // rectangles end at 149, one pixel short of the group's 150.
    EXPECT_EQ(g->Links(0)->Rect(), Rect(0, 25, 149, 47));
    EXPECT_EQ(g->Links(1)->Rect(), Rect(0, 47, 149, 69));
    EXPECT_EQ(g->Links(1)->CaptionRect(), Rect(24, 51, 60, 62));
    // The second link ends at 69 and the same 8 as above the first link follows, which makes 77.
    EXPECT_EQ(g->Rect(), Rect(0, 0, 150, 77));
    EXPECT_EQ(g->ItemsRect(), Rect(0, 17, 150, 77));
    EXPECT_TRUE(g->Links(0)->IsImageVisible());
}

TEST_F(NavBarViewInfoTest, LargeLinksCentreTheImageAndTheCaptionUnderIt)
{
    TdxNavBarGroup* group = AddGroup("Large");
    group->SetLinksUseSmallImages(false);
    AddItem(group, "Item");
    TdxNavBarLinkViewInfo* link = Layout()->Groups(0)->Links(0);
    // The image is now 32 x 32 and centred in the width: (150 - 32) / 2 = 59.
    EXPECT_EQ(link->ImageRect(), Rect(59, 28, 91, 60));
    EXPECT_EQ(link->CaptionRect(), Rect(63, 64, 87, 75));
    // Height 53 is the image 32, the caption 15 and the spacing 6, so the link runs from 25 to 78.
    EXPECT_EQ(link->Rect(), Rect(0, 25, 149, 78));
}

TEST_F(NavBarViewInfoTest, AnIconViewWrapsToARowStartingAtTheGroupsLeft)
{
    TdxNavBarGroup* group = AddGroup("Icons");
    group->SetShowAsIconView(true);
    group->SetLinksUseSmallImages(false);
    for (const char* caption : {"1", "2", "3", "4", "5"})
        AddItem(group, caption);
    TdxNavBarGroupViewInfo* g = Layout()->Groups(0);
    ASSERT_EQ(g->LinkCount(), 5);
    // A cell is the 32 pixel image with 4 on each side, 40 in all. Three cells reach 120; a fourth
    // would end at 160, beyond the bar, so it opens the next row at x = 0 and y = 25 + 40 = 65.
    const TRect expected[] = {Rect(0, 25, 40, 65), Rect(40, 25, 80, 65), Rect(80, 25, 120, 65), Rect(0, 65, 40, 105),
                              Rect(40, 65, 80, 105)};
    for (Integer i = 0; i < 5; ++i)
        EXPECT_EQ(g->Links(i)->Rect(), expected[i]) << i;
    EXPECT_EQ(g->Links(3)->ImageRect(), Rect(4, 69, 36, 101));
    // The icon view shows no text, so the caption rectangle must be empty rather than merely
    // unused.
    EXPECT_TRUE(IsRectEmpty(g->Links(0)->CaptionRect()));
    EXPECT_EQ(g->Rect().Bottom, 105 + 8);
}

TEST_F(NavBarViewInfoTest, ThreeGroupsStackWithOnlyTheActiveOnesLinks)
{
    TdxNavBarGroup* a = AddGroup("A");
    TdxNavBarGroup* b = AddGroup("B");
    TdxNavBarGroup* c = AddGroup("C");
    AddItem(a, "a1");
    AddItem(b, "b1");
    AddItem(c, "c1");
    Bar->SetActiveGroup(b);
    Bar->SetSpaceBetweenGroups(3);
    TdxNavBarViewInfo* info = Layout();
    ASSERT_EQ(info->GroupCount(), 3);
    // The gap of 3 also comes before the first group: 3 + 17 = 20, and 20 + 3 = 23 for the next
    // caption.
    EXPECT_EQ(info->Groups(0)->Rect(), Rect(0, 3, 150, 20));
    EXPECT_EQ(info->Groups(0)->LinkCount(), 0);
    EXPECT_EQ(info->Groups(1)->CaptionRect(), Rect(0, 23, 150, 40));
    EXPECT_EQ(info->Groups(1)->LinkCount(), 1);
    // Caption bottom, margin, one small link of 22, margin: 78. The gap of 3 then puts the third
    // group at 81.
    EXPECT_EQ(info->Groups(1)->Rect().Bottom, 40 + 8 + 22 + 8);
    EXPECT_EQ(info->Groups(2)->Rect(), Rect(0, 81, 150, 98));
    EXPECT_EQ(info->Groups(1)->State(), TdxNavBarElementState{} + esActive + esExpanded);
    EXPECT_EQ(info->GroupAt(TPoint{10, 85}), c);
    // The only link spans 48 to 70, and x = 10 lies on its image, which counts as a hit just like
    // the text.
    EXPECT_EQ(info->LinkAt(TPoint{10, 56}), b->Links(0));
    EXPECT_EQ(info->LinkAt(TPoint{100, 56}), nullptr) << "right of the caption text is no hit";
}

TEST_F(NavBarViewInfoTest, WithoutGroupCaptionsOnlyTheActiveGroupIsLaidOut)
{
    AddGroup("A");
    TdxNavBarGroup* b = AddGroup("B");
    AddItem(b, "b1");
    Bar->SetActiveGroup(b);
    Bar->SetShowGroupCaptions(false);
    TdxNavBarViewInfo* info = Layout();
    ASSERT_EQ(info->GroupCount(), 1);
    EXPECT_EQ(info->Groups(0)->Group(), b);
    EXPECT_FALSE(info->Groups(0)->IsCaptionVisible());
    EXPECT_EQ(info->Groups(0)->CaptionRect(), Rect(0, 0, 150, 0));
    // With a caption of height 0 only the margin of 8 remains above the first link.
    EXPECT_EQ(info->Groups(0)->Links(0)->Rect().Top, 8);
}

TEST_F(NavBarViewInfoTest, AHiddenItemHasNoLinkAndADropBelowTheLastLinkAppends)
{
    TdxNavBarGroup* group = AddGroup("G");
    AddItem(group, "one");
    AddItem(group, "hidden")->SetVisible(false);
    AddItem(group, "three");
    TdxNavBarViewInfo* info = Layout();
    TdxNavBarGroupViewInfo* g = info->Groups(0);
    ASSERT_EQ(g->LinkCount(), 2);
    // View infos count shown links only, while the group's own list keeps the hidden one: the
    // second view info belongs to the link at index 2.
    EXPECT_EQ(g->Links(1)->Link(), group->Links(2));

    TdxNavBarGroup* target = nullptr;
    TdxNavBarItemLink* next = nullptr;
    TdxNavBarItemLink* previous = nullptr;
    struct Case
    {
        TPoint Point;
        Integer Index;
        TdxNavBarItemLink* Next;
        TdxNavBarItemLink* Previous;
    };
    // Indexes returned here are positions in the group's list, hidden link included. The shown
    // links span 25 to 47 and 47 to 69, and the first is split at 36: y = 30 inserts before it, y
    // = 40 before the next shown link, index 2, skipping the hidden index 1.
    const Case cases[] = {
        {{10, 74}, 3, nullptr, group->Links(2)},         // below the last shown link
        {{10, 30}, 0, group->Links(0), nullptr},         // upper half of the first
        {{10, 40}, 2, group->Links(2), group->Links(0)}, // lower half of the first
        {{10, 5}, 0, group->Links(0), nullptr},          // on the caption
        {{10, 290}, -1, nullptr, nullptr},               // below every group
    };
    for (const Case& c : cases) {
        // The same out variables serve all cases, so a null expected after a link was returned
        // proves that the call clears them.
        EXPECT_EQ(info->DropTargetAt(c.Point, target, next, previous), c.Index) << c.Point.Y;
        EXPECT_EQ(next, c.Next) << c.Point.Y;
        EXPECT_EQ(previous, c.Previous) << c.Point.Y;
    }
}

TEST_F(NavBarViewInfoTest, TheIconViewDropPositionFollowsTheHalvesOfALink)
{
    TdxNavBarGroup* group = AddGroup("Icons");
    group->SetShowAsIconView(true);
    group->SetLinksUseSmallImages(false);
    for (const char* caption : {"1", "2", "3", "4"})
        AddItem(group, caption);
    TdxNavBarViewInfo* info = Layout();
    TdxNavBarGroupViewInfo* g = nullptr;
    TdxNavBarLinkViewInfo* next = nullptr;
    TdxNavBarLinkViewInfo* previous = nullptr;
    // The second cell spans 40 to 80 and is split at x = 60: 45 drops before it, at index 1, and
    // 75 after it, at index 2.
    EXPECT_EQ(info->GetDropTargetLinks(TPoint{45, 40}, g, next, previous), 1);
    EXPECT_EQ(next->Link(), group->Links(1));
    EXPECT_EQ(info->GetDropTargetLinks(TPoint{75, 40}, g, next, previous), 2);
    EXPECT_EQ(previous->Link(), group->Links(1));
    EXPECT_EQ(info->GetDropTargetLinks(TPoint{130, 40}, g, next, previous), 3) << "right of a row's last link";
    EXPECT_EQ(info->GetDropTargetLinks(TPoint{10, 110}, g, next, previous), 4) << "below the last row";
}

TEST_F(NavBarViewInfoTest, ScrollButtonsShowOnlyWhereTheLinksCanMove)
{
    // Set before Layout, because the flag decides how the active group is sized while the layout
    // is built.
    TStandInViewInfo::GrowsActiveGroup = true;
    TdxNavBarGroup* group = AddGroup("Many");
    for (int i = 0; i < 20; ++i)
        AddItem(group, "Link " + std::to_string(i));
    TdxNavBarViewInfo* info = Layout();
    EXPECT_FALSE(info->IsTopScrollButtonVisible()) << "scrolled to the first link";
    EXPECT_TRUE(info->TopScrollButtonState().Contains(esDisabled));
    ASSERT_TRUE(info->IsBottomScrollButtonVisible());
    // A 16 x 16 button keeps 6 from the right edge, 150 - 6 = 144; the top button below keeps the
    // same 6 under the caption, 17 + 6 = 23.
    EXPECT_EQ(info->BottomScrollButtonRect(), Rect(128, 278, 144, 294));
    EXPECT_EQ(info->LinkAt(TPoint{130, 280}), nullptr) << "a scroll button hides the link under it";

    group->SetTopVisibleLinkIndex(3);
    info = Layout();
    EXPECT_EQ(info->TopScrollButtonRect(), Rect(128, 23, 144, 39));
    EXPECT_EQ(info->Groups(0)->Links(3)->Rect().Top, 25) << "the top visible link starts where the first did";

    // With the last of the 20 links on top nothing is left to scroll to below.
    group->SetTopVisibleLinkIndex(19);
    info = Layout();
    EXPECT_FALSE(info->IsBottomScrollButtonVisible());
}

TEST_F(NavBarViewInfoTest, TheHintTakesTheTextBeforeTheBarAndSitsRightOfTheMouse)
{
    TdxNavBarGroup* group = AddGroup("G");
    TdxNavBarItem* item = AddItem(group, "Item");
    ShowForm();
    // The point lies on the link's text, which covers 24 to 48 by 29 to 40, so the bar has a link
    // under the mouse for CalcHint to use.
    Bar->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(30, 35));
    for (const auto& [hint, shown] : std::vector<std::pair<const char*, const char*>>{
             {"a|b", "a"}, {"whole", "whole"}, {"|tail", ""}}) {
        item->SetHint(hint);
        TdxNavBarViewInfo* info = Bar->ViewInfo();
        info->CalcHint();
        EXPECT_EQ(info->HintText(), shown) << hint;
    }
    item->SetHint("abc");
    TdxNavBarViewInfo* info = Bar->ViewInfo();
    info->CalcHint();
    const TPoint mouse = Bar->ClientToScreen(TPoint{30, 35});
    // Three characters make 18, and the box adds 6 to the text in both directions; its left edge
    // is 20 right of the mouse.
    EXPECT_EQ(info->HintRect(), Rect(mouse.X + 20, mouse.Y, mouse.X + 20 + 18 + 6, mouse.Y + 11 + 6));
}

TEST_F(NavBarViewInfoTest, AStyleItemGivesOnlyTheValuesItAssigns)
{
    TdxNavBarGroup* group = AddGroup("G");
    AddItem(group, "Item");
    TdxNavBarStyleItem* style = Bar->GetStyles()->Add();
    group->SetStyleBackground(style);
    TdxNavBarGroupViewInfo* g = Layout()->Groups(0);
    // The getters answer with defaults, white and left, though nothing was assigned. The group
    // must tell a default from an assigned value, or its background would turn white here.
    EXPECT_EQ(style->GetStyle()->GetBackColor(), clWhite);
    EXPECT_EQ(style->GetStyle()->GetHAlignment(), haLeft);
    EXPECT_EQ(g->BackgroundBackColor(), clAppWorkSpace) << "a new style item assigns nothing";
    style->GetStyle()->SetBackColor(clRed);
    // Read from the same group view info without a new Layout, so the colour has to be looked up
    // at the call and not stored by the layout.
    EXPECT_EQ(g->BackgroundBackColor(), clRed);
    EXPECT_EQ(g->BackgroundBackColor2(), clAppWorkSpace);
    EXPECT_EQ(g->ControlBackColor(), clRed) << "without colours of its own the panel takes the group's";
    // The group still refers to the style when it is deleted and must drop the reference, or it
    // would keep a dangling pointer.
    delete style;
    EXPECT_EQ(group->GetStyleBackground(), nullptr);
}
