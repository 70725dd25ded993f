/*
 * Checks how the explorer bar views of TdxNavBar lay out, scroll and colour their groups. A
 * fixture test builds a bar with MakeRegionBar, changes a size, style, view or expansion state,
 * and reads the result from the view info or the default styles. Rectangles and colours come from
 * a layout pass, so a test that changes the bar calls Layout again before it reads them. Layout
 * and scroll bar depend on each other: content that is too high shows the bar, the bar narrows the
 * client, and the groups are then calculated a second time.
 */
#include "tests/controls/navbar/views/navbar_views_test_support.h"

#include "controls/foundation/office2003_colors.h"
#include "platform/forms/screen.h"
#include "platform/user/cursors.h"

namespace
{

using NavBarExplorerBarTest = NavBarViewsTest;

// The cast is unchecked, so the bar's current view must be one whose view info derives from
// TdxNavBarExplorerBarViewInfo.
TdxNavBarExplorerBarViewInfo* Explorer(TdxNavBar* bar)
{
    return static_cast<TdxNavBarExplorerBarViewInfo*>(bar->ViewInfo());
}

}  // namespace

// The page is Height * Height / Content, the visible share of the content scaled to the client
// height. For 300 / 700 that is 90000 / 700 = 128.57, so 129.
TEST(NavBarExplorerBarPage, IsRoundedToTheNearestWithTiesToEven)
{
    struct Case
    {
        Integer Height, Content, Page;
    };
    // The first four rows land exactly on a half and go to the even neighbour: 2.5 gives 2, but
    // 3.5 gives 4. Rounding halves up would return 3 and 5 for the first and third rows, and
    // truncation would return 3 and 5 for the second and fourth.
    const Case cases[] = {
        {5, 10, 2},    // 2.5
        {7, 14, 4},    // 3.5
        {9, 18, 4},    // 4.5
        {11, 22, 6},   // 5.5
        {300, 400, 225},
        {300, 700, 129},  // 128.57
        {100, 101, 99},   // 99.01
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExplorerBarScrollPage(c.Height, c.Content), c.Page) << c.Height << " / " << c.Content;
}

TEST_F(NavBarExplorerBarTest, TheScrollBarAppearsOnlyForContentHigherThanTheClientWithOneMoreCalculation)
{
    MakeRegionBar(200, 400);
    ShowForm();
    TdxNavBarExplorerBarViewInfo* info = Explorer(Bar);
    Layout();
    // The content ends one group gap below the last group, so the gap counts towards the height
    // that has to fit.
    const Integer content = info->Groups(1)->Rect().Bottom + info->GroupGap();
    // The heights set below are derived from this starting point, so the test stops here if the
    // content does not fit to begin with.
    ASSERT_LT(content, Bar->GetClientHeight());
    EXPECT_FALSE(Bar->ScrollBar()->Visible());
    EXPECT_EQ(info->LastCalculationPasses(), 1);

    // Exactly as high as the client: still no bar.
    Bar->SetHeight(Bar->GetHeight() - (Bar->GetClientHeight() - content));
    Layout();
    ASSERT_EQ(Bar->GetClientHeight(), content);
    EXPECT_FALSE(Bar->ScrollBar()->Visible());
    EXPECT_EQ(info->LastCalculationPasses(), 1);

    // One pixel less: the bar appears, narrows the client, and the layout runs once more.
    const Integer wide = Bar->GetClientWidth();
    // The previous height was an exact fit, so a single pixel is enough to cross the limit.
    Bar->SetHeight(Bar->GetHeight() - 1);
    Layout();
    EXPECT_TRUE(Bar->ScrollBar()->Visible());
    EXPECT_LT(Bar->GetClientWidth(), wide);
    EXPECT_EQ(info->LastCalculationPasses(), 2);
    EXPECT_EQ(info->Groups(1)->Rect().Right, Bar->GetClientWidth() - 10) << "laid out in the narrower client";
    const Integer h = Bar->GetClientHeight();
    EXPECT_EQ(Bar->ScrollBar()->PageSize(), ExplorerBarScrollPage(h, content));
    // Max is the hidden height plus one page, so Max less the page is the part that does not fit.
    // With content 400 and client 300 the page is 225 and Max is 100 + 225 = 325.
    EXPECT_EQ(Bar->ScrollBar()->Max(), content - h + Bar->ScrollBar()->PageSize());
    EXPECT_EQ(Bar->ScrollBar()->SmallChange(), 18);

    // A calculation that keeps the bar visible does not recurse.
    Layout();
    // The count belongs to the latest calculation and does not add up. The client is already
    // narrow when this one starts, so a single pass settles it.
    EXPECT_EQ(info->LastCalculationPasses(), 1);
    EXPECT_TRUE(Bar->ScrollBar()->Visible());
}

TEST_F(NavBarExplorerBarTest, CaptionClicksCollapseAndExpandOnlyExpandableGroups)
{
    MakeRegionBar();
    ShowForm();
    TdxNavBarViewInfo* info = Layout();
    ASSERT_TRUE(District->GetExpanded());
    info->GroupCaptionClick(District);
    EXPECT_FALSE(District->GetExpanded());
    info->GroupCaptionClick(District);
    EXPECT_TRUE(District->GetExpanded());

    // Expandable blocks the click in both directions: the group keeps whatever state it had, which
    // is why the expanded and the collapsed case are both tried.
    District->SetExpandable(false);
    info->GroupCaptionClick(District);
    EXPECT_TRUE(District->GetExpanded()) << "not collapsed";
    // Expandable has to be on for a moment so that a click can collapse the group; the lock is
    // then put back to try the other direction.
    District->SetExpandable(true);
    info->GroupCaptionClick(District);
    District->SetExpandable(false);
    info->GroupCaptionClick(District);
    EXPECT_FALSE(District->GetExpanded()) << "not expanded either";
}

TEST_F(NavBarExplorerBarTest, MakeLinkVisibleExpandsItsGroupAndScrollsItTwoPixelsBelowTheTop)
{
    // A height of 120 leaves the content higher than the client. Without that there would be
    // nothing to scroll and the position would stay 0.
    MakeRegionBar(200, 120);
    ShowForm();
    // The link starts inside a collapsed group, so MakeLinkVisible has to expand the group before
    // it can scroll to the link.
    District->SetExpanded(false);
    TdxNavBarViewInfo* info = Layout();
    TdxNavBarItemLink* link = District->Links(2);
    info->MakeLinkVisible(link);
    EXPECT_TRUE(District->GetExpanded());
    EXPECT_GT(Bar->ScrollBar()->Position(), 0);
    // The rectangle is read after a fresh layout because link rectangles are in client coordinates
    // with the scroll offset taken off: a Top of 2 means two pixels below the visible edge,
    // wherever the link lies in the content.
    Layout();
    EXPECT_EQ(info->LinkViewInfoOf(link)->Rect().Top, 2);

    // City lies above District, so this call has to scroll back up, the opposite direction to the
    // one before.
    info->MakeGroupVisible(City);
    Layout();
    EXPECT_EQ(info->GroupViewInfoOf(City)->Rect().Top, 2);
}

TEST_F(NavBarExplorerBarTest, TheTaskPaneFallsBackToItsPaletteWhereStylesLeaveColoursUnset)
{
    MakeRegionBar();
    ShowForm();
    TdxNavBarViewInfo* info = Layout();
    TdxNavBarGroupViewInfo* group = info->GroupViewInfoOf(City);
    TdxNavBarLinkViewInfo* link = group->Links(0);
    // Shorthand for an entry of the palette, so that each expectation below shows which index an
    // element falls back to.
    auto c = [](int i) { return Office11NavBarColor(i); };
    EXPECT_EQ(info->BackgroundBackColor(), c(0));
    EXPECT_EQ(info->BackgroundBackColor2(), c(1));
    EXPECT_EQ(info->BackgroundGradientMode(), gmVertical);
    EXPECT_EQ(group->BackgroundBackColor(), c(2));
    EXPECT_EQ(group->BackgroundBackColor2(), c(3));
    EXPECT_EQ(group->CaptionBackColor(), c(4));
    EXPECT_EQ(group->CaptionBackColor2(), c(5));
    EXPECT_EQ(group->CaptionGradientMode(), gmHorizontal);
    EXPECT_EQ(group->BorderColor(), c(6));
    EXPECT_EQ(group->CaptionFontColor(), c(7));
    EXPECT_EQ(link->FontColor(), c(8));
    EXPECT_TRUE(group->CaptionFont()->GetStyle().Contains(fsBold));
    EXPECT_EQ(group->CaptionFont()->GetSize(), 10);

    // Styles with real colours win, for their own elements only.
    TdxNavBarStyleItem* caption = Bar->GetStyles()->Add();
    caption->GetStyle()->SetBackColor(clRed);
    caption->GetStyle()->SetBackColor2(clMaroon);
    caption->GetStyle()->GetFont()->SetColor(clYellow);
    City->SetStyleHeader(caption);
    TdxNavBarStyleItem* background = Bar->GetStyles()->Add();
    background->GetStyle()->SetBackColor(clGreen);
    background->GetStyle()->SetBackColor2(clLime);
    Bar->SetBarStyle(TdxCustomNavBar::bsBackground, background);
    // The view info and the group layout are fetched again instead of reusing the pointers taken
    // before the styles changed.
    info = Layout();
    group = info->GroupViewInfoOf(City);
    EXPECT_EQ(info->BackgroundBackColor(), clGreen);
    EXPECT_EQ(info->BackgroundBackColor2(), clLime);
    EXPECT_EQ(group->CaptionBackColor(), clRed);
    EXPECT_EQ(group->CaptionFontColor(), clYellow);
    EXPECT_EQ(group->BorderColor(), clMaroon) << "the inherited frame colour: the caption's second colour";
    EXPECT_EQ(group->BackgroundBackColor(), c(2)) << "the group area still takes the palette";
    EXPECT_EQ(info->GroupViewInfoOf(District)->CaptionBackColor(), c(4));

    // The first caption colour is still red here. One unset colour of the pair is enough to send
    // the frame back to the palette.
    caption->GetStyle()->SetBackColor2(clNone);
    info = Layout();
    EXPECT_EQ(info->GroupViewInfoOf(City)->BorderColor(), c(6)) << "one caption colour unset: the palette's frame";
}

TEST_F(NavBarExplorerBarTest, TheAdvancedExplorerBarChoosesColoursByState)
{
    const TColor a = TColor(RGB(10, 20, 30));
    const TColor b = TColor(RGB(200, 100, 50));
    struct Case
    {
        TdxNavBarElementState State;
        TColor Expected;
    };
    // Disabled outranks hot tracked: the fifth row expects the normal colour blended with white,
    // not the hot one. Expanded and active have no influence, so the last row gives the same
    // colour as the empty state.
    const Case cases[] = {
        {{}, a},
        {TdxNavBarElementState{} + esHotTracked, b},
        {TdxNavBarElementState{} + esPressed, b},
        {TdxNavBarElementState{} + esSelected, b},
        {TdxNavBarElementState{} + esDisabled + esHotTracked, BlendColorWithWhite(a, 40)},
        {TdxNavBarElementState{} + esExpanded + esActive, a},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseStateColor(a, b, c.State), c.Expected);

    MakeRegionBar();
    Bar->SetView(10);
    ShowForm();
    TdxNavBarViewInfo* info = Layout();
    TdxNavBarGroupViewInfo* group = info->GroupViewInfoOf(City);
    EXPECT_EQ(info->CaptionSignSize(), 22);
    EXPECT_EQ(info->BackgroundBackColor(), AdvExplorerBarColor(0));
    EXPECT_EQ(group->CaptionBackColor(), AdvExplorerBarColor(5));
    EXPECT_EQ(group->CaptionFontColor(), AdvExplorerBarColor(9));
    EXPECT_EQ(group->CaptionSignColor(), AdvExplorerBarColor(7));
    EXPECT_EQ(group->Links(0)->FontColor(), AdvExplorerBarColor(2));
    // The frame is white unless the group background is white itself, where it would vanish; a
    // blend of the highlight colour is used then. ColorToRGB resolves system colours first, so
    // that a system colour which happens to be white is recognised too.
    const TColor frame = ColorToRGB(group->BackgroundBackColor()) == 0xFFFFFF ? BlendColorWithWhite(clHighlight, 40)
                                                                              : TColor(0xFFFFFF);
    EXPECT_EQ(group->BorderColor(), frame);
}

TEST_F(NavBarExplorerBarTest, TheExplorerBarsDefaultStyles)
{
    MakeRegionBar();
    Bar->SetView(8);
    // This pointer is used again after the view changes below, so the bar must refill the same
    // styles object and not replace it.
    TdxNavBarDefaultStyles* styles = Bar->GetDefaultStyles();
    EXPECT_EQ(styles->Items(dsBackground)->GetBackColor(), clWindow);
    EXPECT_EQ(styles->Items(dsGroupHeader)->GetBackColor2(), clBtnFace);
    EXPECT_TRUE(styles->Items(dsGroupHeader)->GetFont()->GetStyle().Contains(fsBold));
    EXPECT_EQ(styles->Items(dsGroupHeaderActive)->GetBackColor(), clActiveCaption);
    EXPECT_EQ(styles->Items(dsGroupHeaderActive)->GetFont()->GetColor(), clCaptionText);
    EXPECT_TRUE(styles->Items(dsGroupHeaderActive)->GetFont()->GetStyle().Contains(fsBold)) << "a copy of the header";
    EXPECT_EQ(styles->Items(dsItemDisabled)->GetFont()->GetColor(), clGrayText);
    EXPECT_TRUE(styles->Items(dsItemHotTracked)->GetFont()->GetStyle().Contains(fsUnderline));
    EXPECT_EQ(styles->Items(dsItemHotTracked)->GetHAlignment(), haCenter);
    // Changing the view overwrites just the entries the new view lists. The background goes from
    // clWindow to clNone, while the underline of the hot item is left from view 8.
    Bar->SetView(12);
    EXPECT_EQ(styles->Items(dsBackground)->GetBackColor(), clNone);
    EXPECT_EQ(styles->Items(dsGroupHeaderActive)->GetFont()->GetSize(), 10);
    EXPECT_EQ(styles->Items(dsItemHotTracked)->GetFont()->GetStyle().Contains(fsUnderline), true)
        << "not listed by the task pane: the explorer bar's value stays";
}

TEST_F(NavBarExplorerBarTest, AScrollBarWhoseAppearanceWouldMakeItUnneededStaysShown)
{
    MakeRegionBar(200, 400);
    ShowForm();
    ASSERT_FALSE(Bar->ScrollBar()->Visible());
    // Groups that are higher the wider the client: without the bar the content overflows, in the
    // narrower client with the bar it would fit.
    const Integer wide = Bar->GetClientWidth();
    // The handler reads the client width while the layout is running, so its answer changes
    // between the two passes. In the wide pass two groups of 200 plus their captions exceed a bar
    // 400 high; in the narrow pass the group areas need just 80.
    Bar->OnCalcGroupClientHeight = TdxNavBarCalcGroupClientHeightEvent(
        [this, wide](TObject*, TdxNavBarGroupViewInfo*, Integer& height) {
            height = Bar->GetClientWidth() == wide ? 200 : 40;
        });
    TdxNavBarExplorerBarViewInfo* info = Explorer(Bar);
    Layout();
    EXPECT_TRUE(Bar->ScrollBar()->Visible()) << "the second pass would hide it again: it stays";
    EXPECT_EQ(info->LastCalculationPasses(), 2) << "one extra calculation, no flipping back and forth";
    EXPECT_LT(Bar->GetClientWidth(), wide);
    // The rectangles must come from the second, narrow pass. A right edge taken from the wide pass
    // would reach under the scroll bar.
    EXPECT_EQ(info->Groups(0)->Rect().Right, Bar->GetClientWidth() - 10);
}

TEST_F(NavBarExplorerBarTest, EveryVisibleGroupHasALayoutEvenWithoutGroupCaptions)
{
    MakeRegionBar();
    TdxNavBarGroup* hidden = AddGroup("hidden");
    hidden->SetVisible(false);
    Bar->SetShowGroupCaptions(false);
    ShowForm();
    TdxNavBarViewInfo* info = Layout();
    // The view info indexes visible groups, not the groups of the bar: three exist, and the hidden
    // one takes no place.
    ASSERT_EQ(info->GroupCount(), 2);
    EXPECT_EQ(info->Groups(0)->Group(), City);
    EXPECT_EQ(info->Groups(1)->Group(), District);
    // Dropping the captions must not drop the contents: the second group still lays out its links.
    EXPECT_EQ(info->Groups(1)->LinkCount(), 9);
    EXPECT_FALSE(info->Groups(1)->IsCaptionVisible());
}
