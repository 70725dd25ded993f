/*
 * Drives drags of links, groups and items over navigation bars and checks where they land. Most
 * tests post native mouse and key input and pump the message loop, so the bar's own handlers
 * start, follow and end the drag; the last one begins the drag itself and sends CM_DRAG messages
 * by hand. The bars share a single drag object, which must be gone when a test ends. Points are
 * worked out from the current layout, so the form is shown before they are asked for, and item
 * tags tell which link ended where.
 */
#include "tests/controls/navbar/navbar_test_support.h"

#include "controls/navbar/navbar_drag_drop.h"
#include "platform/forms/screen.h"
#include "platform/user/cursors.h"
#include "platform/user/virtual_keys.h"

#include <string>
#include <vector>

namespace
{

// A layout whose caption click (and a drag held over a caption) activates the group, as the
// views that show one group's links at a time do.
class TActivatingViewInfo : public TStandInViewInfo
{
public:
    using TStandInViewInfo::TStandInViewInfo;
    void ExpandGroup(TdxNavBarGroup* group) override { Bar()->SetActiveGroup(group); }
};

// Views are registered by painter class and the painter creates the layout, so this class is
// needed to get the layout above into a bar. The declare and implement macros supply the class
// object that ClassOf hands to the factory.
class TActivatingPainter : public TStandInPainter
{
    DECLARE_CLASS(TActivatingPainter, TStandInPainter)

public:
    using TStandInPainter::TStandInPainter;
    TdxNavBarViewInfo* CreateViewInfo() override { return new TActivatingViewInfo(this); }
};

IMPLEMENT_CLASS(TActivatingPainter)

class NavBarDragDropTest : public NavBarFormTest
{
protected:
    // Group A's tags 0 to 5 equal the starting positions of its links, B holds a single link
    // tagged 100 and C is empty, so a list of tags shows both the order and the origin of links
    // after a drop.
    void SetUp() override
    {
        NavBarFormTest::SetUp();
        MakeBar();
        Bar->SetName("Bar");
        A = AddGroup("Group A");
        for (int i = 0; i < 6; ++i)
            AddItem(A, "Link " + std::to_string(i), i);
        B = AddGroup("Group B");
        AddItem(B, "Other", 100);
        C = AddGroup("Group C");
        Bar->SetActiveGroup(A);
    }
    // Ctrl is released even if the test never pressed it, so that a test that stopped halfway
    // leaves no key down for the next. The second bar goes before the form is torn down, and the
    // drag object is checked last, when no bar is left that could still end the drag.
    void TearDown() override
    {
        PostNativeKey(VK_CONTROL, false);
        test_driver::PumpUntilIdle();
        delete Second;
        Second = nullptr;
        NavBarFormTest::TearDown();
        EXPECT_EQ(NavBarDragObject(), nullptr);
    }
    // The same painter goes under the ids 0 to 13, so whichever of these views a bar is set to,
    // expanding a group activates it.
    void RegisterViews() override
    {
        for (Integer id = 0; id < 14; ++id)
            TdxNavBarViewsFactory::Instance()->Register(id, "Activating" + std::to_string(id),
                                                        ClassOf<TActivatingPainter>());
    }
    void Show()
    {
        ShowForm();
        // Sent and not posted, so the application has handled its activation before any mouse
        // input follows.
        SendMessage(Application()->Handle(), WM_ACTIVATEAPP, 1, 0);
    }
    // A second bar beside the first, with one group of one link.
    TdxNavBar* MakeSecondBar()
    {
        Second = new TdxNavBar(Form);
        Second->SetView(12);
        Second->SetParent(Form);
        // Starting at x 200 keeps this bar clear of the first one, which is 150 wide, so a point
        // never falls on both.
        Second->SetBounds(200, 0, 150, 300);
        TdxNavBarGroup* group = Second->GetGroups()->Add();
        group->SetCaption("Second");
        TdxNavBarItem* item = Second->GetItems()->Add();
        item->SetCaption("Far");
        group->CreateLink(item);
        Second->SetActiveGroup(group);
        // Lets the new bar be laid out before a test asks for points on it.
        test_driver::PumpUntilIdle();
        return Second;
    }
    // The point is relative to the bar given and is converted to screen coordinates. Pumping
    // before returning means the bar has reacted by the time the caller checks its state.
    void Mouse(NativeMouseAction action, TdxCustomNavBar* bar, const TPoint& client)
    {
        PostNativeMouse(action, form_test_driver::ScreenPointOf(bar, client));
        test_driver::PumpUntilIdle();
    }
    // Presses at from, moves past the three pixels and on to to (in steps), and stays pressed.
    void DragTo(const TPoint& from, TdxCustomNavBar* target, const TPoint& to)
    {
        Mouse(NativeMouseAction::Press, Bar, from);
        Mouse(NativeMouseAction::Move, Bar, TPoint{from.X + 5, from.Y});
        ASSERT_TRUE(Bar->IsDragging());
        // Arriving one pixel low first makes the last move a real change of position, so the
        // target is told of exactly this point. That matters most when from and to are equal, as
        // when a group is dragged over its own caption.
        Mouse(NativeMouseAction::Move, target, TPoint{to.X, to.Y + 1});
        Mouse(NativeMouseAction::Move, target, to);
    }
    void Drop(TdxCustomNavBar* target, const TPoint& at) { Mouse(NativeMouseAction::Release, target, at); }
    static TPoint Centre(const TRect& r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
    // Takes the vertical middle of the whole link, shifted by dy: a negative dy lands in the upper
    // half, which means the gap above the link, and a positive one in the lower half, the gap
    // below. The link must be part of the current layout, since its layout object is used
    // unchecked.
    TPoint LinkPoint(TdxCustomNavBar* bar, TdxNavBarItemLink* link, Integer dy = 0)
    {
        TdxNavBarLinkViewInfo* info = bar->ViewInfo()->LinkViewInfoOf(link);
        const TRect caption = info->CaptionRect();
        const TRect r = info->Rect();
        return TPoint{(caption.Left + caption.Right) / 2, (r.Top + r.Bottom) / 2 + dy};
    }
    TPoint CaptionPoint(TdxCustomNavBar* bar, TdxNavBarGroup* group)
    {
        return Centre(bar->ViewInfo()->GroupViewInfoOf(group)->CaptionRect());
    }
    static std::vector<Integer> Tags(TdxNavBarGroup* group)
    {
        std::vector<Integer> tags;
        for (Integer i = 0; i < group->LinkCount(); ++i)
            tags.push_back(group->Links(i)->GetItem()->Tag());
        return tags;
    }
    // Turns a cursor number into the handle that GetCursor returns, so the two can be compared.
    HCURSOR CursorOf(TCursor cursor) { return Screen()->GetCursors(cursor); }

    TdxNavBarGroup* A = nullptr;
    TdxNavBarGroup* B = nullptr;
    TdxNavBarGroup* C = nullptr;
    TdxNavBar* Second = nullptr;
};

}  // namespace

TEST_F(NavBarDragDropTest, ALinkDroppedBesideItselfIsRefusedAndLowerInItsGroupLandsOneBeforeTheIndex)
{
    Show();
    // The link and its point are taken once and serve all three drags, because the two refused
    // drops leave the order and the layout as they were.
    TdxNavBarItemLink* link = A->Links(1);
    const TPoint from = LinkPoint(Bar, link);
    // Its own upper half (before itself) and the lower half of the link above (after it).
    for (const TPoint to : {LinkPoint(Bar, link, -2), LinkPoint(Bar, A->Links(0), 3)}) {
        DragTo(from, Bar, to);
        EXPECT_EQ(Bar->DraggedLink(), link);
        EXPECT_EQ(Bar->TargetGroup(), A);
        EXPECT_TRUE(Bar->TargetLinkBefore() == link || Bar->TargetLinkAfter() == link);
        EXPECT_EQ(GetCursor(), CursorOf(crNoDrop)) << "refused";
        Drop(Bar, to);
        EXPECT_FALSE(Bar->IsDragging());
        EXPECT_EQ(Tags(A), (std::vector<Integer>{0, 1, 2, 3, 4, 5}));
    }

    // The lower half of link 4: between 4 and 5, index 5; the link leaves index 1 first.
    const TPoint to = LinkPoint(Bar, A->Links(4), 3);
    DragTo(from, Bar, to);
    // The index counts gaps while the dragged link is still in place. TargetLinkBefore is the link
    // above the gap and TargetLinkAfter the one below it.
    EXPECT_EQ(Bar->DropIndex(), 5);
    EXPECT_EQ(Bar->TargetLinkBefore(), A->Links(4));
    EXPECT_EQ(Bar->TargetLinkAfter(), A->Links(5));
    EXPECT_EQ(Bar->MousePoint(), to) << "the painter draws the target at the drag's point";
    EXPECT_EQ(GetCursor(), CursorOf(dxcrDrag));
    Drop(Bar, to);
    // Taking out tag 1 leaves 0, 2, 3, 4, 5 and moves the gap from index 5 to 4, so the link lands
    // between 4 and 5.
    EXPECT_EQ(Tags(A), (std::vector<Integer>{0, 2, 3, 4, 1, 5}));
    EXPECT_EQ(Bar->DropIndex(), -1);
    EXPECT_EQ(Bar->DraggedLink(), nullptr);
}

TEST_F(NavBarDragDropTest, CtrlCopiesALinkIntoAnotherGroupWithTheCopyCursorAndAPlainDragMovesIt)
{
    Show();
    TdxNavBarItem* item = A->Links(2)->GetItem();
    // Ctrl has to be down, and its message handled, before the drag starts.
    PostNativeKey(VK_CONTROL, true);
    test_driver::PumpUntilIdle();
    DragTo(LinkPoint(Bar, A->Links(2)), Bar, CaptionPoint(Bar, B));
    // A copying drag reports the item it carries; the plain drag further down reports none.
    EXPECT_EQ(Bar->DraggedItem(), item);
    EXPECT_EQ(Bar->TargetGroup(), B);
    // A caption stands for the top of its group, so the copy goes in at index 0, ahead of the link
    // tagged 100.
    EXPECT_EQ(Bar->DropIndex(), 0);
    EXPECT_EQ(GetCursor(), CursorOf(dxcrDragCopy));
    Drop(Bar, CaptionPoint(Bar, B));
    EXPECT_EQ(Tags(A), (std::vector<Integer>{0, 1, 2, 3, 4, 5})) << "the dragged link stays";
    EXPECT_EQ(Tags(B), (std::vector<Integer>{2, 100}));

    PostNativeKey(VK_CONTROL, false);
    test_driver::PumpUntilIdle();
    // Selects the link that is about to leave. Afterwards the selection must be empty and not pass
    // to the link tagged 4, which takes over index 3.
    A->SetSelectedLinkIndex(3);
    DragTo(LinkPoint(Bar, A->Links(3)), Bar, CaptionPoint(Bar, C));
    EXPECT_EQ(Bar->DraggedItem(), nullptr);
    EXPECT_EQ(GetCursor(), CursorOf(dxcrDrag));
    Drop(Bar, CaptionPoint(Bar, C));
    EXPECT_EQ(Tags(A), (std::vector<Integer>{0, 1, 2, 4, 5})) << "moved";
    EXPECT_EQ(Tags(C), std::vector<Integer>{3});
    EXPECT_EQ(A->GetSelectedLinkIndex(), -1);
}

TEST_F(NavBarDragDropTest, ALinkHeldOverACaptionActivatesThatGroupAfter300Milliseconds)
{
    Show();
    DragTo(LinkPoint(Bar, A->Links(0)), Bar, CaptionPoint(Bar, B));
    // The test clock stops 10 milliseconds short of the timer's 300, then covers the rest, which
    // pins the activation to the full interval.
    test_driver::AdvanceClock(290);
    EXPECT_EQ(Bar->ActiveGroup(), A);
    test_driver::AdvanceClock(10);
    EXPECT_EQ(Bar->ActiveGroup(), B);
    EXPECT_FALSE(Bar->ActivateGroupTimer()->GetEnabled()) << "fires once";

    // Left before the time is up: the group does not open.
    Mouse(NativeMouseAction::Move, Bar, CaptionPoint(Bar, C));
    // 100 milliseconds over the caption and 400 away from it add up to more than the interval, so
    // the group would have opened had the timer kept running.
    test_driver::AdvanceClock(100);
    Mouse(NativeMouseAction::Move, Bar, TPoint{5, 295});
    test_driver::AdvanceClock(400);
    EXPECT_EQ(Bar->ActiveGroup(), B);
    Drop(Bar, TPoint{5, 295});
}

TEST_F(NavBarDragDropTest, ALinkHeldOverAScrollButtonScrollsEvery300Milliseconds)
{
    // Set before the form is shown so that the first layout already uses it. With 30 links the
    // group is too long for the bar, which brings up the bottom scroll button.
    TStandInViewInfo::GrowsActiveGroup = true;
    for (int i = 6; i < 30; ++i)
        AddItem(A, "Link " + std::to_string(i), i);
    Show();
    TdxNavBarViewInfo* info = Bar->ViewInfo();
    ASSERT_TRUE(info->IsBottomScrollButtonVisible());
    const TPoint button = Centre(info->BottomScrollButtonRect());
    DragTo(LinkPoint(Bar, A->Links(0)), Bar, button);
    // Reaching the button scrolls nothing yet; the first step comes with the first tick.
    EXPECT_EQ(A->GetTopVisibleLinkIndex(), 0);
    test_driver::AdvanceClock(300);
    EXPECT_EQ(A->GetTopVisibleLinkIndex(), 1);
    test_driver::AdvanceClock(300);
    EXPECT_EQ(A->GetTopVisibleLinkIndex(), 2);
    Mouse(NativeMouseAction::Move, Bar, LinkPoint(Bar, A->Links(5)));
    // Two intervals pass, which would have brought the top link to 4 if scrolling had gone on.
    test_driver::AdvanceClock(600);
    EXPECT_EQ(A->GetTopVisibleLinkIndex(), 2) << "the next tick finds the pointer gone and stops";
    EXPECT_FALSE(Bar->ScrollTimer()->GetEnabled());
    Drop(Bar, LinkPoint(Bar, A->Links(5)));
}

TEST_F(NavBarDragDropTest, AGroupDroppedOnTheFirstCaptionMovesToIndexZeroWithOverDropAndEndInOrder)
{
    Show();
    std::vector<std::string> events;
    // A drag raises this event many times, so repeats in a row are logged once and the log shows
    // only the order of the phases.
    Bar->OnDragOver = TDragOverEvent([&](TObject*, TObject*, Integer, Integer, TDragState, bool&) {
        if (events.empty() || events.back() != "over")
            events.push_back("over");
    });
    Bar->OnDragDrop = TDragDropEvent([&](TObject*, TObject*, Integer, Integer) { events.push_back("drop"); });
    Bar->OnEndDrag = TEndDragEvent([&](TObject*, TObject*, Integer, Integer) {
        // Notes whether the drag object still exists at this moment, since an end handler may want
        // to read from it.
        events.push_back(NavBarDragObject() != nullptr ? "end" : "end without drag object");
    });
    // Over its own caption the group is refused; over the first caption it is taken.
    DragTo(CaptionPoint(Bar, C), Bar, CaptionPoint(Bar, C));
    EXPECT_EQ(Bar->DraggedGroup(), C);
    EXPECT_EQ(GetCursor(), CursorOf(crNoDrop));
    Mouse(NativeMouseAction::Move, Bar, CaptionPoint(Bar, A));
    EXPECT_EQ(Bar->TargetGroup(), A);
    EXPECT_EQ(GetCursor(), CursorOf(dxcrDrag));
    Drop(Bar, CaptionPoint(Bar, A));
    // C moves from index 2 to 0 and pushes A from 0 to 1.
    EXPECT_EQ(C->GetIndex(), 0);
    EXPECT_EQ(A->GetIndex(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"over", "drop", "end"}));

    // A start handler that cancels leaves no drag state behind.
    Bar->OnStartDrag = TStartDragEvent([](TObject*, TDragObject*&) { CancelDrag(); });
    // Pressed and moved by hand, because DragTo insists on a drag being under way after the first
    // move, and here the start handler has already cancelled it.
    Mouse(NativeMouseAction::Press, Bar, CaptionPoint(Bar, B));
    Mouse(NativeMouseAction::Move, Bar, TPoint{CaptionPoint(Bar, B).X + 5, CaptionPoint(Bar, B).Y});
    EXPECT_FALSE(Bar->IsDragging());
    EXPECT_EQ(NavBarDragObject(), nullptr);
    Mouse(NativeMouseAction::Release, Bar, CaptionPoint(Bar, B));
}

TEST_F(NavBarDragDropTest, ATargetBarWithoutDropLinkRefusesALinkUnlessItsOwnHandlerAccepts)
{
    Show();
    MakeSecondBar();
    TdxNavBarGroup* far = Second->GetGroups()->Items(0);
    // The lower half of the only link means index 1. The point stays valid for the later drags,
    // since the link dropped there goes below this one.
    const TPoint to = LinkPoint(Second, far->Links(0), 3);

    // Allowed: the link moves from the first bar to the second.
    DragTo(LinkPoint(Bar, A->Links(0)), Second, to);
    EXPECT_TRUE(Second->IsDragging()) << "every bar answers from the one drag";
    EXPECT_EQ(Second->TargetGroup(), far);
    EXPECT_EQ(Second->MousePoint(), to);
    EXPECT_EQ(Bar->MousePoint(), (TPoint{-1, -1})) << "the pointer left the first bar";
    Drop(Second, to);
    EXPECT_EQ(Tags(A), (std::vector<Integer>{1, 2, 3, 4, 5}));
    ASSERT_EQ(far->LinkCount(), 2);
    EXPECT_EQ(far->Links(1)->GetItem()->Tag(), 0);

    Second->SetDragDropFlags(kAllDragDropFlags - fAllowDropLink);
    int drops = 0;
    Second->OnDragDrop = TDragDropEvent([&](TObject*, TObject*, Integer, Integer) { ++drops; });
    DragTo(LinkPoint(Bar, A->Links(0)), Second, to);
    EXPECT_EQ(GetCursor(), CursorOf(crNoDrop));
    Drop(Second, to);
    // A refused drop does not reach OnDragDrop at all, so the handler's count stays at 0.
    EXPECT_EQ(drops, 0);
    EXPECT_EQ(far->LinkCount(), 2);

    // The bar's handler may take the drop; the bar itself still adds no link.
    Second->OnDragOver = TDragOverEvent([](TObject*, TObject*, Integer, Integer, TDragState, bool& accept) {
        accept = true;
    });
    DragTo(LinkPoint(Bar, A->Links(0)), Second, to);
    EXPECT_EQ(GetCursor(), CursorOf(dxcrDrag)) << "the second bar's drag cursor";
    Drop(Second, to);
    // Accepting in the handler lets OnDragDrop run, but neither bar changes its links: the target
    // gains none and the source keeps the one dragged.
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(far->LinkCount(), 2);
    EXPECT_EQ(Tags(A), (std::vector<Integer>{1, 2, 3, 4, 5}));
}

TEST_F(NavBarDragDropTest, AnItemDraggedInIsDroppedAsANewLinkAndAFreedTargetIsForgotten)
{
    Show();
    TdxNavBarItem* item = B->Links(0)->GetItem();
    // Begins a drag that carries only an item and no link, without any mouse input. It stays on
    // until EndNavBarDrag, so the drop message further down does not end it.
    ASSERT_TRUE(BeginNavBarDrag(new TdxNavBarDragObject(nullptr, item, nullptr, nullptr)));
    EXPECT_FALSE(BeginNavBarDrag(new TdxNavBarDragObject(nullptr, item, nullptr, nullptr))) << "one at a time";
    EXPECT_TRUE(Bar->IsDragging());
    EXPECT_EQ(Bar->DraggedItem(), item);
    bool accept = false;
    const TPoint at = LinkPoint(Bar, A->Links(2), -3);
    Bar->Perform(CM_DRAG, WPARAM(dmDragMove), 0);  // no drag record: ignored
    TDragObject platformObject;
    TDragRec rec{form_test_driver::ScreenPointOf(Bar, at), &platformObject, Bar, false};
    accept = Bar->Perform(CM_DRAG, WPARAM(dmDragMove), reinterpret_cast<LPARAM>(&rec)) != 0;
    EXPECT_TRUE(accept);
    EXPECT_EQ(Bar->DropIndex(), 2);
    Bar->Perform(CM_DRAG, WPARAM(dmDragDrop), reinterpret_cast<LPARAM>(&rec));
    // The point in the upper half of link 2 gives index 2. No link is being moved, so nothing is
    // taken out first and tag 100 goes in exactly there.
    EXPECT_EQ(Tags(A), (std::vector<Integer>{0, 1, 100, 2, 3, 4, 5}));

    // A link freed since the last paint: the next drag-over lays the bar out again first rather
    // than reading the freed link's old layout object.
    A->RemoveLink(3);
    // The higher index goes first so that the lower one does not shift. Tags 2 and 100 are
    // removed, leaving 0, 1, 3, 4, 5, and the same point now means the gap above the link tagged
    // 3.
    A->RemoveLink(2);
    Bar->Perform(CM_DRAG, WPARAM(dmDragMove), reinterpret_cast<LPARAM>(&rec));
    EXPECT_TRUE(Bar->Painter()->IsLayoutReady());
    EXPECT_EQ(Bar->TargetLinkAfter(), A->Links(2));
    EXPECT_EQ(Bar->DropIndex(), 2);

    // The target group goes while the drag is on: nothing points at it any more.
    rec.Pos = form_test_driver::ScreenPointOf(Bar, CaptionPoint(Bar, C));
    Bar->Perform(CM_DRAG, WPARAM(dmDragMove), reinterpret_cast<LPARAM>(&rec));
    ASSERT_EQ(Bar->TargetGroup(), C);
    delete C;
    // The fixture's pointer is cleared along with the group, so nothing can use it after the
    // delete.
    C = nullptr;
    EXPECT_EQ(Bar->TargetGroup(), nullptr);
    EXPECT_EQ(Bar->DropIndex(), -1);
    // No mouse release will end this drag, and TearDown expects the shared drag object to be gone.
    EndNavBarDrag();
    EXPECT_FALSE(Bar->IsDragging());
}
