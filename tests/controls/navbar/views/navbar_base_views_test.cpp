/*
 * Checks the six views with ids 0 to 5, in which the active group fills the height its neighbours'
 * captions leave. MakeThreeGroups builds a bar in a given view with the middle group active, shows
 * the form and lays it out; the tests then change the active group, height, links or mouse
 * position and lay out again where positions depend on it. Expected values are mostly derived from
 * other measured rectangles, so they hold whatever the font's size. Tests that loop over views
 * delete the bar at the end of each pass and build a new one.
 */
#include "tests/controls/navbar/views/navbar_views_test_support.h"

#include "controls/navbar/views/navbar_office_views.h"
#include "controls/navbar/views/navbar_tool_box_view.h"

namespace
{

// A bar of three groups, the middle one holding links, laid out in the view under test.
class NavBarBaseViewsTest : public NavBarViewsTest
{
protected:
    // The bar is made anew, and the view is chosen before the groups are added. First gets one
    // link and Middle the requested number; with 0 links the minimum height can be tested without
    // a link's influence. The returned view info belongs to the layout made after the form is
    // shown.
    TdxNavBarViewInfo* MakeThreeGroups(Integer view, Integer height = 300, Integer links = 3)
    {
        MakeBar(150, height);
        Bar->SetView(view);
        First = AddGroup("Центр"_cp);
        Middle = AddGroup("Северо-Запад"_cp);
        Last = AddGroup("Юг"_cp);
        AddItem(First, "Москва"_cp);
        for (Integer i = 0; i < links; ++i)
            AddItem(Middle, AnsiString("Ссылка "_cp) + AnsiString(std::to_string(i)));
        Bar->SetActiveGroup(Middle);
        ShowForm();
        return Layout();
    }
    // Asks the bar for its current view info at every call, so it can be used after a new Layout
    // where a stored group view info might be out of date.
    TdxNavBarGroupViewInfo* Info(TdxNavBarGroup* group) { return Bar->ViewInfo()->GroupViewInfoOf(group); }
    Integer Height(const TRect& r) { return r.Bottom - r.Top; }

    // Reassigned by each MakeThreeGroups. After a test deletes the bar they still hold the old
    // values until the next call.
    TdxNavBarGroup* First = nullptr;
    TdxNavBarGroup* Middle = nullptr;
    TdxNavBarGroup* Last = nullptr;
};

}  // namespace

TEST_F(NavBarBaseViewsTest, TheActiveGroupTakesTheRestOfTheHeightAndTheLaterCaptionsSitAtTheBottom)
{
    for (Integer view : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(view);
        TdxNavBarViewInfo* info = MakeThreeGroups(view);
        // Taken from the view, since the gap differs: the views with ids 0 and 1 have none by
        // default, the others 1.
        const Integer gap = info->GroupGap();
        EXPECT_EQ(Info(First)->Rect().Top, gap);
        EXPECT_EQ(Info(Middle)->Rect().Top, Info(First)->Rect().Bottom + gap);
        // The middle group's links fill everything down to the last caption, which ends at the bottom.
        EXPECT_EQ(Info(Last)->Rect().Top, Info(Middle)->Rect().Bottom + gap);
        EXPECT_EQ(Info(Last)->Rect().Bottom, Bar->GetClientHeight());
        EXPECT_EQ(Info(Middle)->ItemsRect().Bottom, Info(Middle)->Rect().Bottom);
        EXPECT_EQ(Info(First)->LinkCount(), 0) << "only the active group shows its links";
        // The pointer is cleared with the bar, so that the next pass, or the end of the test, does
        // not meet a deleted bar.
        delete Bar;
        Bar = nullptr;
    }
}

TEST_F(NavBarBaseViewsTest, MetricsOfTheViews)
{
    struct Case
    {
        Integer View;
        const char* Name;
        Integer CaptionPadding, Space, LargeSpacing;
        bool WholeLink;
    };
    // Only Office3View spaces large links by 16, and only it and VSToolBoxView react over the
    // whole link; the other views share the base values in those two columns.
    const Case cases[] = {
        {0, "BaseView", 6, 0, 6, false},   {1, "FlatView", 6, 0, 6, false},   {2, "Office1View", 8, 1, 6, false},
        {3, "Office2View", 8, 1, 6, false}, {4, "Office3View", 8, 1, 16, true}, {5, "VSToolBoxView", 4, 1, 6, true},
    };
    TdxNavBarViewsFactory* views = TdxNavBarViewsFactory::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Names takes a position in the factory's list, not a view id, so the id goes through
        // IndexOf first.
        EXPECT_EQ(views->Names(views->IndexOf(c.View)), AnsiString(c.Name));
        TdxNavBarViewInfo* info = MakeThreeGroups(c.View);
        EXPECT_EQ(info->GroupCaptionPadding(), c.CaptionPadding);
        EXPECT_EQ(info->DefaultSpaceBetweenGroups(), c.Space);
        EXPECT_EQ(info->LargeLinkSpacing(), c.LargeSpacing);
        EXPECT_EQ(info->HitTestsWholeLink(), c.WholeLink);
        delete Bar;
        Bar = nullptr;
    }
}

TEST_F(NavBarBaseViewsTest, TheMinimumHeightPushesTheLaterCaptionsBelowTheBar)
{
    // Without links the minimum is room for two scroll buttons and three margins.
    TdxNavBarViewInfo* info = MakeThreeGroups(0, 300, 0);
    // The minimum height belongs to the base class of these views, hence the cast. The pointer is
    // kept across the layouts below, while groups and links are looked up again after each.
    auto* base = static_cast<TdxNavBarBaseViewInfo*>(info);
    EXPECT_EQ(base->MinActiveGroupHeight(), 2 * 16 + 3 * 6);

    // A bar lower than the three captions and 50: the group keeps 50, the last caption drops out.
    const Integer captions = Height(Info(First)->CaptionRect()) + Height(Info(Middle)->CaptionRect()) +
                             Height(Info(Last)->CaptionRect());
    // SetHeight takes the outer height, so the difference between outer and client height is added
    // to leave a client area of exactly captions + 20.
    Bar->SetHeight(captions + 20 + (Bar->GetHeight() - Bar->GetClientHeight()));
    Layout();
    EXPECT_EQ(Height(Info(Middle)->ItemsRect()), 50);
    // Only 20 pixels are free but the group takes 50, so the last caption is pushed 30 down. It
    // still follows the group directly, as this view has no gap.
    EXPECT_EQ(Info(Last)->Rect().Top, Info(Middle)->Rect().Bottom);
    EXPECT_GT(Info(Last)->Rect().Bottom, Bar->GetClientHeight());

    // A large link higher than 50 - 8 sets the minimum: its height and the links' spacing.
    Middle->SetLinksUseSmallImages(false);
    AddItem(Middle, "Большая ссылка"_cp);
    Layout();
    const Integer link = Height(Info(Middle)->Links(0)->Rect());
    ASSERT_GT(link + 8, 50);
    // The larger of the two minimums wins: a link of 60, say, would need 68 and replace the 50 for
    // the scroll buttons.
    EXPECT_EQ(base->MinActiveGroupHeight(), link + 8);
    EXPECT_EQ(Height(Info(Middle)->ItemsRect()), link + 8);
}

TEST_F(NavBarBaseViewsTest, CaptionClicksActivateOtherGroupsOnly)
{
    TdxNavBarViewInfo* info = MakeThreeGroups(2);
    gInvalidations.clear();
    // A click on the caption of the group that is already active must leave it active, not close
    // it.
    info->GroupCaptionClick(Middle);
    EXPECT_EQ(Bar->ActiveGroup(), Middle);
    EXPECT_TRUE(info->IsGroupActive(Middle));
    EXPECT_FALSE(info->IsGroupActive(Last));
    info->GroupCaptionClick(Last);
    EXPECT_EQ(Bar->ActiveGroup(), Last);
    Layout();
    // The last group open at the bottom: the captions before it at the top.
    EXPECT_EQ(Info(Last)->Rect().Bottom, Bar->GetClientHeight());
    // A group that is not active consists of its caption alone, so both bottoms coincide.
    EXPECT_EQ(Info(Middle)->Rect().Bottom, Info(Middle)->CaptionRect().Bottom);
}

TEST_F(NavBarBaseViewsTest, MakeLinkVisibleActivatesTheGroupAndScrollsTheLinkToTheTop)
{
    MakeThreeGroups(0, 300, 8);
    // Another group is made active first, so that MakeLinkVisible has to switch groups as well as
    // scroll.
    Bar->SetActiveGroup(First);
    Layout();
    TdxNavBarItemLink* target = Middle->Links(5);
    Bar->ViewInfo()->MakeLinkVisible(target);
    EXPECT_EQ(Bar->ActiveGroup(), Middle);
    EXPECT_EQ(Middle->GetTopVisibleLinkIndex(), 5);
    // MakeLinkVisible changes the active group and the top index; the link's new position is read
    // after the next layout.
    TdxNavBarViewInfo* info = Layout();
    const TRect link = info->LinkViewInfoOf(target)->Rect();
    EXPECT_EQ(link.Top, Info(Middle)->ItemsRect().Top + info->LinksSpacing());
    EXPECT_TRUE(info->IsTopScrollButtonVisible()) << "links above it can be scrolled back";

    // With the items of the first two links hidden the link still comes to the top.
    Middle->Links(0)->GetItem()->SetVisible(false);
    Middle->Links(1)->GetItem()->SetVisible(false);
    // Scrolled back to the start and with another group active again, so the second call cannot
    // pass on what the first one left behind.
    Middle->SetTopVisibleLinkIndex(0);
    Bar->SetActiveGroup(First);
    Layout();
    Bar->ViewInfo()->MakeLinkVisible(target);
    info = Layout();
    // The position is compared and not the index, because hidden links take no room above the
    // target.
    EXPECT_EQ(info->LinkViewInfoOf(target)->Rect().Top, Info(Middle)->ItemsRect().Top + info->LinksSpacing());
}

TEST_F(NavBarBaseViewsTest, Office3ReactsOverTheWholeLinkAndFramesIt)
{
    for (Integer view : {2, 4}) {
        SCOPED_TRACE(view);
        TdxNavBarViewInfo* info = MakeThreeGroups(view);
        TdxNavBarLinkViewInfo* link = Info(Middle)->Links(0);
        // Right of the centred caption, inside the link's rectangle.
        const TPoint p{link->Rect().Right - 2, link->CaptionRect().Top + 1};
        ASSERT_GT(p.X, link->CaptionRect().Right);
        EXPECT_EQ(info->LinkHitTest(p) == link, view == 4);
        TRect selection{};
        link->GetSelectionRect(selection);
        TRect expected = view == 4 ? link->Rect() : link->ImageRect();
        // A negative amount shrinks the rectangle: Office3View frames the whole link one pixel
        // inside its edge, while Office1View frames the image two pixels outside it.
        InflateRect(expected, view == 4 ? -1 : 2, view == 4 ? -1 : 2);
        EXPECT_EQ(selection, expected);
        delete Bar;
        Bar = nullptr;
    }
}

TEST_F(NavBarBaseViewsTest, OfficeDefaultStylesUseTheButtonFace)
{
    MakeThreeGroups(2);
    TdxNavBarDefaultStyles* styles = Bar->GetDefaultStyles();
    EXPECT_EQ(styles->Items(dsBackground)->GetBackColor(), clBtnFace);
    EXPECT_EQ(styles->Items(dsGroupBackground)->GetBackColor2(), clBtnFace);
    EXPECT_EQ(styles->Items(dsGroupHeader)->GetFont()->GetColor(), clBtnText);
    EXPECT_EQ(styles->Items(dsGroupHeader)->GetHAlignment(), haCenter);
    EXPECT_EQ(styles->Items(dsItemDisabled)->GetFont()->GetColor(), clBtnShadow);
    // The alignment has to come along with the copy, since the disabled style differs from the
    // item style in its font colour.
    EXPECT_EQ(styles->Items(dsItemDisabled)->GetHAlignment(), haCenter) << "a copy of the item style";
}

TEST_F(NavBarBaseViewsTest, ToolBoxScrollButtonsAreSquaresBesideTheCaptions)
{
    // Forty links are more than the height can show, so the active group has something to scroll.
    TdxNavBarViewInfo* info = MakeThreeGroups(5, 300, 40);
    const Integer w = Bar->GetClientWidth();
    const TRect middle = Info(Middle)->CaptionRect();
    const TRect last = Info(Last)->CaptionRect();
    const Integer h = Height(middle);
    // The active caption and the one after it end early; the buttons fill the room they leave.
    EXPECT_EQ(middle.Right, w - h - 2);
    EXPECT_EQ(last.Right, w - Height(last) - 2);
    // A caption before the active group has no button beside it and keeps the full width.
    EXPECT_EQ(Info(First)->CaptionRect().Right, w);
    EXPECT_EQ(info->TopScrollButtonRect(), (TRect{w - h, middle.Top, w, middle.Bottom}));
    EXPECT_EQ(info->BottomScrollButtonRect(), (TRect{w - Height(last), last.Top, w, last.Bottom}));

    // With the active group last the lower button sits at the bottom of its client area.
    Bar->SetActiveGroup(Last);
    AddItem(Last, "Краснодар"_cp);
    Layout();
    const TRect active = Info(Last)->CaptionRect();
    const Integer items = Height(Info(Last)->ItemsRect());
    // No caption follows to hold the lower button, so it is the active caption's square moved down
    // by the height of the items area, which ends at the bottom of the bar.
    EXPECT_EQ(info->BottomScrollButtonRect(),
              (TRect{w - Height(active), active.Top + items, w, active.Bottom + items}));
    EXPECT_EQ(info->BottomScrollButtonRect().Bottom, Bar->GetClientHeight());
}

TEST_F(NavBarBaseViewsTest, ToolBoxLinksUseSmallImagesAndReactOverTheirWidth)
{
    TdxNavBarViewInfo* info = MakeThreeGroups(5);
    // Asks for large images on purpose: this view must go on using the 16 pixel ones whatever the
    // group says.
    Middle->SetLinksUseSmallImages(false);
    Layout();
    TdxNavBarLinkViewInfo* link = Info(Middle)->Links(1);
    EXPECT_TRUE(Info(Middle)->UsesSmallLinkImages());
    EXPECT_EQ(link->ImageRect().Right - link->ImageRect().Left, 16);
    // The point is near the link's right edge and one below its top, away from image and text, so
    // only a test of the whole link can find it.
    EXPECT_EQ(info->LinkHitTest(TPoint{link->Rect().Right - 2, link->Rect().Top + 1}), link);
    TRect selection{};
    link->GetSelectionRect(selection);
    TRect expected = link->Rect();
    InflateRect(expected, -1, -1);
    EXPECT_EQ(selection, expected);
}

TEST_F(NavBarBaseViewsTest, ToolBoxHintsCopyTheLinkAndWidenOnlyForCutCaptions)
{
    // Starts without links, so the two items added next are links 0 and 1 of the group, which the
    // lambda below relies on.
    MakeThreeGroups(5, 300, 0);
    TdxNavBarItem* shortItem = AddItem(Middle, "Псков"_cp);
    TdxNavBarItem* longItem = AddItem(Middle, "Ленинградская область и Санкт-Петербург"_cp);
    shortItem->SetHint("");
    Bar->SetShowLinksHint(true);
    Layout();
    TdxNavBarViewInfo* info = Bar->ViewInfo();
    TdxNavBarHintWindow* window = Bar->HintWindow();
    // Moves the real mouse onto the link's text, then one pixel further so that the bar sees
    // movement within the link, and advances the test clock by 1000 to let the hint's delay run
    // out. The queue is emptied after each step, so that messages are handled before the next one.
    auto hover = [&](TdxNavBarItem* item) {
        TdxNavBarLinkViewInfo* link = info->LinkViewInfoOf(Middle->Links(item == shortItem ? 0 : 1));
        const TRect r = link->CaptionRect();
        const TPoint p = form_test_driver::ScreenPointOf(Bar, TPoint{r.Left + 3, (r.Top + r.Bottom) / 2});
        PostNativeMouse(NativeMouseAction::Move, p);
        test_driver::PumpUntilIdle();
        PostNativeMouse(NativeMouseAction::Move, TPoint{p.X + 1, p.Y});
        test_driver::PumpUntilIdle();
        test_driver::AdvanceClock(1000);
        test_driver::PumpUntilIdle();
        // The layout may have been rebuilt meanwhile: the link's layout as it is now.
        return info->LinkViewInfoOf(Middle->Links(item == shortItem ? 0 : 1));
    };

    // A caption that fits: the hint is the link's selection rectangle, on the screen, with its caption.
    TdxNavBarLinkViewInfo* link = hover(shortItem);
    ASSERT_TRUE(window->IsShowing());
    EXPECT_EQ(info->HintText(), "Псков"_cp) << "an empty hint shows the caption";
    TRect selection{};
    link->GetSelectionRect(selection);
    const TPoint origin = Bar->ClientToScreen(TPoint{0, 0});
    // The selection rectangle is in the bar's client coordinates and the hint's in screen
    // coordinates; without the shift they could only agree for a bar at the screen's origin.
    OffsetRect(selection, origin.X, origin.Y);
    EXPECT_EQ(info->HintRect(), selection);

    // A caption cut by the bar: the hint grows to the whole text and paints the link again.
    link = hover(longItem);
    ASSERT_TRUE(window->IsShowing());
    EXPECT_EQ(info->HintText(), longItem->GetCaption());
    const Integer width = info->HintRect().Right - info->HintRect().Left;
    EXPECT_GT(width, link->Rect().Right - link->Rect().Left);
    // Both links start at the same x, so the first link's shifted rectangle still gives the left
    // edge: the hint grows to the right only.
    EXPECT_EQ(info->HintRect().Left, selection.Left);
    // A point near the right end, in the hint window's own client coordinates.
    const TPoint inside{window->GetClientWidth() - 3, window->GetClientHeight() / 2};
    EXPECT_NE(test_driver::ReadWindowPixel(window->GetHandle(), inside), ColorToRGB(clInfoBk))
        << "the link's copy, not the hint style's box";
}
