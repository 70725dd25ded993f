#include "tests/controls/navbar/navbar_test_support.h"

#include "controls/foundation/cx_timer.h"
#include "controls/navbar/navbar_hint_window.h"
#include "platform/forms/application.h"
#include "platform/forms/screen.h"
#include "platform/user/cursors.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/window_styles.h"

namespace
{

// A child with its own vertical scroll bar in use that takes every wheel message it gets.
class TWheelBox : public TCustomControl
{
public:
    explicit TWheelBox(TComponent* owner) : TCustomControl(owner) {}
    int Wheels = 0;

protected:
    void CreateParams(TCreateParams& params) override
    {
        TCustomControl::CreateParams(params);
        // The scroll bar has to be part of the creation style, so that the window already has one
        // when CreateWnd sets its range.
        params.Style |= WS_VSCROLL;
    }
    void CreateWnd() override
    {
        TCustomControl::CreateWnd();
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        info.nMin = 0;
        info.nMax = 100;
        info.nPage = 10;
        SetScrollInfo(GetHandle(), SB_VERT, &info, TRUE);
    }
    void WndProc(TMessage& message) override
    {
        // Returning without the inherited handler ends the message here, so the counter is its
        // only effect and nothing is passed on to the parent.
        if (message.Msg == WM_MOUSEWHEEL) {
            ++Wheels;
            message.Result = 1;
            return;
        }
        TCustomControl::WndProc(message);
    }
};

class NavBarMouseTest : public NavBarFormTest
{
protected:
    void SetUp() override
    {
        NavBarFormTest::SetUp();
        MakeBar();
        Group = AddGroup("Group");
        // Each item's tag equals its link's index, so Clicked reads as a list of link indexes.
        for (int i = 0; i < 20; ++i)
            AddItem(Group, "Link " + std::to_string(i), i);
        Bar->OnLinkClick = TdxNavBarLinkEvent([this](TObject*, TdxNavBarItemLink* link) {
            Clicked.push_back(link->GetItem()->Tag());
        });
    }
    void Show()
    {
        ShowForm();
        SetApplicationActive(true);
    }
    void SetApplicationActive(bool active)
    {
        // SendMessage returns after the message is handled, so the state can be checked at once. A
        // failed ASSERT leaves only this helper; the calling test carries on.
        SendMessage(Application()->Handle(), WM_ACTIVATEAPP, active ? 1 : 0, 0);
        ASSERT_EQ(Application()->Active(), active);
    }
    // Inside the fixture this name hides the global Screen(), which therefore has to be written
    // ::Screen().
    TPoint Screen(const TPoint& client) { return form_test_driver::ScreenPointOf(Bar, client); }
    void Mouse(NativeMouseAction action, const TPoint& client)
    {
        PostNativeMouse(action, Screen(client));
        test_driver::PumpUntilIdle();
    }
    // The centre of a link's caption.
    TPoint LinkPoint(Integer index)
    {
        // Reads the current layout, so the bar must be laid out first, and a point has to be asked
        // for again once links have moved.
        const TRect r = Bar->ViewInfo()->LinkViewInfoOf(Group->Links(index))->CaptionRect();
        return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    TdxNavBarGroup* Group = nullptr;
    std::vector<Integer> Clicked;
};

}  // namespace

TEST_F(NavBarMouseTest, ThreePixelsStillClickAndFourStartADragOnlyWhereDraggingIsAllowed)
{
    Show();
    const TPoint p = LinkPoint(1);
    Mouse(NativeMouseAction::Press, p);
    // Both axes move by 3, a straight-line distance of about 4.2. As 4 along one axis does start a
    // drag further down, this shows that the axes are judged separately.
    Mouse(NativeMouseAction::Move, TPoint{p.X + 3, p.Y - 3});
    EXPECT_FALSE(Bar->IsDragging());
    Mouse(NativeMouseAction::Release, TPoint{p.X + 3, p.Y - 3});
    EXPECT_EQ(Clicked, std::vector<Integer>{1});

    // With no flags set, a move of 4 is still no drag, and the release counts as a second click.
    Bar->SetDragDropFlags(TdxNavBarDragDropFlags{});
    Mouse(NativeMouseAction::Press, p);
    Mouse(NativeMouseAction::Move, TPoint{p.X, p.Y + 4});
    EXPECT_FALSE(Bar->IsDragging()) << "nothing is dragged from the region dialog's bar";
    Mouse(NativeMouseAction::Release, TPoint{p.X, p.Y + 4});
    EXPECT_EQ(Clicked, (std::vector<Integer>{1, 1}));

    Bar->SetDragDropFlags(TdxNavBarDragDropFlags{} + fAllowDragLink);
    Mouse(NativeMouseAction::Press, p);
    Mouse(NativeMouseAction::Move, TPoint{p.X + 4, p.Y});
    EXPECT_TRUE(Bar->IsDragging());
    Mouse(NativeMouseAction::Release, TPoint{p.X + 4, p.Y});
    EXPECT_FALSE(Bar->IsDragging());
    EXPECT_EQ(Clicked, (std::vector<Integer>{1, 1})) << "a drag is no click";
}

TEST_F(NavBarMouseTest, AReleaseElsewhereOnTheBarClicksThePressedLink)
{
    Show();
    // Dragging is switched off because the way from link 2 to link 5 would otherwise be long
    // enough to start a drag.
    Bar->SetDragDropFlags(TdxNavBarDragDropFlags{});
    Mouse(NativeMouseAction::Press, LinkPoint(2));
    EXPECT_EQ(Bar->PressedLookLink(), Group->Links(2));
    Mouse(NativeMouseAction::Move, LinkPoint(5));
    Mouse(NativeMouseAction::Release, LinkPoint(5));
    // The click belongs to link 2, where the button went down, not to link 5 under the release.
    EXPECT_EQ(Clicked, std::vector<Integer>{2});
    EXPECT_EQ(Bar->PressedLookLink(), nullptr);

    Mouse(NativeMouseAction::Press, TPoint{140, 30});  // right of every caption: nothing pressed
    Mouse(NativeMouseAction::Release, LinkPoint(3));
    EXPECT_EQ(Clicked, std::vector<Integer>{2});
}

TEST_F(NavBarMouseTest, AHintShowsAfterASecondOnlyWhileTheApplicationIsActive)
{
    Show();
    Bar->SetFocus();  // the wheel goes to the focused window
    Bar->SetShowLinksHint(true);
    Group->Links(1)->GetItem()->SetHint("First part|second part");
    Group->Links(2)->GetItem()->SetHint("Other");

    // An inactive application still tracks the hot link, but 1500 ms, well past the one-second
    // delay, brings up no hint.
    SetApplicationActive(false);
    Mouse(NativeMouseAction::Move, LinkPoint(1));
    EXPECT_EQ(Bar->HotTrackedLink(), Group->Links(1));
    test_driver::AdvanceClock(1500);
    EXPECT_FALSE(Bar->HintWindow()->IsShowing());

    SetApplicationActive(true);
    // Link 1 is already hot, so the mouse goes to another link to begin a new wait: nothing at 999
    // ms, the hint at 1000.
    Mouse(NativeMouseAction::Move, LinkPoint(2));
    test_driver::AdvanceClock(999);
    EXPECT_FALSE(Bar->HintWindow()->IsShowing());
    test_driver::AdvanceClock(1);
    ASSERT_TRUE(Bar->HintWindow()->IsShowing());
    EXPECT_EQ(Bar->HintWindow()->HintText(), "Other");
    const TPoint mouse = Screen(LinkPoint(2));
    EXPECT_EQ(Bar->HintWindow()->GetLeft(), mouse.X + 20);

    Mouse(NativeMouseAction::Move, LinkPoint(1));
    EXPECT_FALSE(Bar->HintWindow()->IsShowing()) << "another link hides it";
    test_driver::AdvanceClock(1000);
    // Of a hint text with a vertical bar in it, only the part before the bar is shown.
    EXPECT_EQ(Bar->HintWindow()->HintText(), "First part");
    PostNativeMouse(NativeMouseAction::Wheel, Screen(LinkPoint(1)), MouseButton::Left, 120);
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(Bar->HintWindow()->IsShowing()) << "the wheel hides it";
}

TEST_F(NavBarMouseTest, AHintAtTheDesktopsEdgeIsMovedBackInside)
{
    Show();
    TdxNavBarHintWindow* hint = Bar->HintWindow();
    // The rectangle is 60 by 30 and passes the 800 by 600 desktop by 50 to the right and 20 below.
    // It is shifted by those amounts with its size kept, giving 740, 570, 800, 600.
    hint->ShowHintAt("edge", Rect(790, 590, 850, 620));
    EXPECT_EQ(hint->GetBoundsRect(), Rect(740, 570, 800, 600));
    // At the other corner it is shifted right by 30 and down by 5, so a 40 by 20 window lands at
    // the origin.
    hint->ShowHintAt("edge", Rect(-30, -5, 10, 15));
    EXPECT_EQ(hint->GetBoundsRect(), Rect(0, 0, 40, 20));
    hint->HideHint();
}

TEST_F(NavBarMouseTest, TheBottomScrollButtonStepsEveryThreeHundredMillisecondsWhileTheMouseIsOnIt)
{
    TStandInViewInfo::GrowsActiveGroup = true;
    Show();
    const TRect button = Bar->ViewInfo()->BottomScrollButtonRect();
    ASSERT_FALSE(IsRectEmpty(button));
    const TPoint centre{(button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2};
    Mouse(NativeMouseAction::Move, centre);
    // The press itself makes the first step; the timer adds one more every 300 ms, so the index is
    // 1 at once, 2 at 300 ms and 3 at 600.
    Mouse(NativeMouseAction::Press, centre);
    EXPECT_EQ(Group->GetTopVisibleLinkIndex(), 1) << "at once";
    EXPECT_TRUE(Bar->ViewInfo()->BottomScrollButtonState().Contains(esPressed));
    EXPECT_FALSE(Bar->ViewInfo()->TopScrollButtonState().Contains(esPressed));
    test_driver::AdvanceClock(299);
    EXPECT_EQ(Group->GetTopVisibleLinkIndex(), 1);
    test_driver::AdvanceClock(1);
    EXPECT_EQ(Group->GetTopVisibleLinkIndex(), 2);
    test_driver::AdvanceClock(300);
    EXPECT_EQ(Group->GetTopVisibleLinkIndex(), 3);

    // The timer is still running when the mouse leaves. The next tick finds it outside, takes no
    // step and switches the timer off, so the 900 ms after that change nothing.
    Mouse(NativeMouseAction::Move, TPoint{20, 150});
    test_driver::AdvanceClock(300);
    EXPECT_EQ(Group->GetTopVisibleLinkIndex(), 3) << "outside the button the tick stops";
    EXPECT_FALSE(Bar->ScrollTimer()->GetEnabled());
    test_driver::AdvanceClock(900);
    EXPECT_EQ(Group->GetTopVisibleLinkIndex(), 3);
    Mouse(NativeMouseAction::Release, TPoint{20, 150});
    // The release happened over the bar, but the press was on a button and not on a link, so no
    // click is reported.
    EXPECT_TRUE(Clicked.empty());

    Mouse(NativeMouseAction::Move, centre);
    Mouse(NativeMouseAction::Press, centre);
    EXPECT_EQ(Group->GetTopVisibleLinkIndex(), 4);
    Mouse(NativeMouseAction::Release, centre);
    EXPECT_FALSE(Bar->ScrollTimer()->GetEnabled()) << "releasing stops it at once";
    // Time for two more ticks, which would have brought the index to 6.
    test_driver::AdvanceClock(600);
    EXPECT_EQ(Group->GetTopVisibleLinkIndex(), 4);
}

TEST_F(NavBarMouseTest, TheWheelGoesToAChildWithItsOwnScrollBarFirst)
{
    TStandInViewInfo::ScrollsWithWindowBar = true;
    Show();
    TdxNavBarScrollBar* scrollBar = Bar->ScrollBar();
    ASSERT_TRUE(scrollBar->Visible()) << "twenty links are taller than the bar";
    auto* child = new TWheelBox(Form);
    child->SetParent(Bar);
    // Covers 60 to 120 across and 200 to 260 down, so the wheel at (80, 220) is over the child and
    // the one at (20, 100) is not.
    child->SetBounds(60, 200, 60, 60);
    test_driver::PumpUntilIdle();

    Mouse(NativeMouseAction::Press, TPoint{60, 8});  // focuses the bar
    Mouse(NativeMouseAction::Release, TPoint{60, 8});
    PostNativeMouse(NativeMouseAction::Wheel, Screen(TPoint{80, 220}), MouseButton::Left, -120);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(child->Wheels, 1);
    EXPECT_EQ(scrollBar->Position(), 0);

    PostNativeMouse(NativeMouseAction::Wheel, Screen(TPoint{20, 100}), MouseButton::Left, -120);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(child->Wheels, 1);
    EXPECT_EQ(scrollBar->Position(), 16) << "one line down";
    EXPECT_EQ(Bar->ViewInfo()->Groups(0)->CaptionRect().Top, -16);
    PostNativeMouse(NativeMouseAction::Wheel, Screen(TPoint{20, 100}), MouseButton::Left, 120);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(scrollBar->Position(), 0);
    // Freed while its parent still exists, because TearDown deletes the bar.
    delete child;
}

TEST_F(NavBarMouseTest, TheCursorShowsWhatIsUnderIt)
{
    Show();
    Bar->SetHotTrackedGroupCursor(crHandPoint);
    Group->Links(3)->GetItem()->SetEnabled(false);
    test_driver::PumpUntilIdle();  // the layout is recalculated before the mouse is tracked
    struct Zone
    {
        const char* Name;
        TPoint Point;
        TCursor Cursor;
    };
    // The disabled link and the empty room both expect the default cursor, so a hot state left
    // over from the zone before would show up as a wrong cursor.
    const Zone zones[] = {
        {"an enabled link", LinkPoint(1), dxcrLinks},
        {"a group caption", TPoint{60, 8}, crHandPoint},
        {"a disabled link", LinkPoint(3), crDefault},
        {"empty room", TPoint{145, 60}, crDefault},
    };
    for (const Zone& zone : zones) {
        SCOPED_TRACE(zone.Name);
        // The cursor is set before the move reaches the bar, so the second move shows the first's hot state.
        Mouse(NativeMouseAction::Move, zone.Point);
        Mouse(NativeMouseAction::Move, TPoint{zone.Point.X, zone.Point.Y + 1});
        EXPECT_EQ(GetCursor(), ::Screen()->GetCursors(zone.Cursor));
    }
}

TEST_F(NavBarMouseTest, LeavingTheBarForgetsWhatWasHot)
{
    Show();
    Mouse(NativeMouseAction::Move, LinkPoint(1));
    EXPECT_EQ(Bar->HotTrackedLink(), Group->Links(1));
    int leaves = 0;
    Bar->OnMouseLeave = TNotifyEvent([&](TObject*) { ++leaves; });
    // At 300 across, the point is on the form but well to the right of the 150-pixel bar.
    PostNativeMouse(NativeMouseAction::Move, form_test_driver::ScreenPointOf(Form, TPoint{300, 100}));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Bar->HotTrackedLink(), nullptr);
    EXPECT_EQ(Bar->MousePoint(), (TPoint{-1, -1}));
    EXPECT_EQ(leaves, 1);
}

TEST_F(NavBarMouseTest, TheScrollBarClampsItsPositionAndRefusesABadRange)
{
    TdxNavBarScrollBar* bar = Bar->ScrollBar();
    // Refused because the minimum 10 lies above the maximum 5; the next call is refused because a
    // page of 60 is larger than the range of 50.
    EXPECT_THROW(bar->SetParams(10, 5, 0, 0), EInvalidOperation);
    EXPECT_THROW(bar->SetParams(0, 50, 60, 0), EInvalidOperation);
    try {
        bar->SetParams(0, 50, 60, 0);
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "Scrollbar property out of range");
    }
    // The highest position is 500 - 300 = 200, so 450 is cut to 200. The page size also becomes
    // the large change.
    bar->SetParams(0, 500, 300, 450);
    EXPECT_EQ(bar->Position(), 200) << "at most the maximum less the page";
    EXPECT_EQ(bar->LargeChange(), 300);
    bar->SetParams(0, 500, 300, -20);
    EXPECT_EQ(bar->Position(), 0);
    bar->ResetInfo();
    EXPECT_EQ(bar->Max(), 100);
    EXPECT_EQ(bar->PageSize(), 0);
    EXPECT_FALSE(bar->Visible());
}

TEST_F(NavBarMouseTest, TheWindowScrollBarsCodesMoveTheBar)
{
    TStandInViewInfo::ScrollsWithWindowBar = true;
    Show();
    TdxNavBarScrollBar* scrollBar = Bar->ScrollBar();
    ASSERT_TRUE(scrollBar->Visible());
    // The furthest position: there the page ends exactly at the maximum.
    const Integer last = scrollBar->Max() - scrollBar->PageSize();
    struct Step
    {
        WORD Code;
        Integer Position;
    };
    ASSERT_LT(last, 16 + scrollBar->PageSize()) << "a page down from 16 is clamped to the last position";
    // The steps build on each other: two lines down and one up leave 16, from where a page down
    // stops at the last position. A line down at the end and a page up at the top must change
    // nothing.
    const Step steps[] = {{SB_LINEDOWN, 16}, {SB_LINEDOWN, 32},      {SB_LINEUP, 16},    {SB_PAGEDOWN, last},
                          {SB_LINEUP, last - 16}, {SB_BOTTOM, last}, {SB_LINEDOWN, last}, {SB_TOP, 0},
                          {SB_PAGEUP, 0}};
    for (const Step& step : steps) {
        Bar->Perform(WM_VSCROLL, step.Code, 0);
        EXPECT_EQ(scrollBar->Position(), step.Position) << step.Code;
    }
    // The scroll code travels in the low word and the thumb's position in the high word. Position
    // 40 puts the first caption at -40.
    Bar->Perform(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40), 0);
    EXPECT_EQ(scrollBar->Position(), 40);
    EXPECT_EQ(Bar->ViewInfo()->Groups(0)->CaptionRect().Top, -40) << "the layout follows at once";
}
