/*
 * Checks dragging bar items while customizing, in two ways. Some tests set the state of a
 * TdxBarDragInfo directly and ask what a drop would do or where the insertion line goes. The
 * others queue mouse and key input, pump it and compare the links left in the bars; they first
 * pump the bars idle, since the points to press and release are worked out from item rectangles.
 * Dropping into a sub-item's menu needs input posted once the drag is idle, which the fixture
 * queues as an idle action.
 */
#include "controls/bars/bar_drag_info.h"

#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_sub_item_controls.h"
#include "controls/bars/bar_sub_items.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "platform/forms/message_box.h"
#include "platform/forms/screen.h"
#include "platform/user/display_backend.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "tests/controls/bars/bar_toolbar_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class DragInfoTest : public ToolbarTest
{
protected:
    std::vector<AnsiString> Captions(TdxBar* bar)
    {
        std::vector<AnsiString> captions;
        for (Integer i = 0; i < bar->GetItemLinks()->Count(); ++i)
            captions.push_back(bar->GetItemLinks()->GetLink(i)->GetCaption());
        return captions;
    }
    TdxBarItemLink* Link(TdxBar* bar, int index) { return bar->GetItemLinks()->GetLink(index); }
    // Once the drag waits for input: the mouse goes to the first entry of the sub-item's menu (to
    // the sub-item itself when no menu opened) and is released there.
    void DropOnTheMenusFirstEntryOnceIdle(TdxBar* bar, TdxBarSubItem* file, TdxBarSubItemControl* control, bool& opened)
    {
        // opened is captured by reference and written when the action runs, so the caller's
        // variable must live until the pumping is over.
        test_driver::QueueIdleAction([this, bar, file, control, &opened] {
            TdxBarSubMenuControl* menu = control->GetMenu();
            opened = menu != nullptr;
            TPoint target = PointOf(bar, 1);
            if (menu != nullptr) {
                const TRect r = file->GetItemLinks()->GetLink(0)->GetItemRect();
                // A point 10 pixels in and 2 below the top edge falls in the upper part of the
                // entry, so the dropped link goes before it.
                target = menu->ClientToScreen({r.Left + 10, r.Top + 2});
            }
            PostNativeMouse(NativeMouseAction::Move, target);
            // Released whether or not a menu opened, so that the drag ends in both cases.
            PostNativeMouse(NativeMouseAction::Release, target);
        });
    }
    // A docked bar "A", "File" whose sub-item holds "Open", while the manager customizes.
    TdxBar* CustomizeBarWithFileMenu(TdxBarSubItem*& file)
    {
        file = NewItem<TdxBarSubItem>("file", "File");
        file->GetItemLinks()->AddItem(NewButton("Open"));
        TdxBar* bar = NewBar("Tools");
        bar->GetItemLinks()->AddItem(NewButton("A"));
        bar->GetItemLinks()->AddItem(file);
        bar->SetDockingStyle(dsTop);
        bar->SetVisible(true);
        Manager->SetCustomizing(true);
        test_driver::PumpUntilIdle();
        return bar;
    }
    // A screen point of a link: fraction 0.25 lies in its first half, 0.75 in its second.
    TPoint PointOf(TdxBar* bar, int index, double fraction = 0.5)
    {
        // Item rectangles are in the bar window's client coordinates. A link from 40 to 80 gives x
        // = 50 for 0.25 and x = 70 for 0.75.
        const TRect r = Link(bar, index)->GetItemRect();
        return WindowOf(bar)->ClientToScreen(
            {r.Left + int(r.Width() * fraction), (r.Top + r.Bottom) / 2});
    }
    // Press at from, move past the drag threshold and on to to in a few steps, then release; keys
    // go in between as asked. Everything is queued before it is pumped, as a user's input is.
    void DragWithKeys(const TPoint& from, const TPoint& to, bool ctrlDown, bool ctrlUpBeforeRelease, bool escape = false)
    {
        test_driver::AdvanceClock(1000);  // a press right after another one would be a double click
        PostNativeMouse(NativeMouseAction::Move, from);
        PostNativeMouse(NativeMouseAction::Press, from);
        // Multiplying before dividing makes the fourth step land exactly on the target. For a drag
        // of 3 pixels the steps are 0, 1, 2 and 3, so a short nudge does not overshoot.
        for (int step = 1; step <= 4; ++step)
            PostNativeMouse(NativeMouseAction::Move,
                            {from.X + (to.X - from.X) * step / 4, from.Y + (to.Y - from.Y) * step / 4});
        // Ctrl goes down after the last move, so the drop has to follow the key without further
        // mouse movement.
        if (ctrlDown)
            PostNativeKey(VK_CONTROL, true);
        if (ctrlDown && ctrlUpBeforeRelease)
            PostNativeKey(VK_CONTROL, false);
        if (escape)
            PostNativeKey(VK_ESCAPE, true);
        PostNativeMouse(NativeMouseAction::Release, to);
        // Keys still held are let go after the drop, so that the next drag starts with them up.
        if (ctrlDown && !ctrlUpBeforeRelease)
            PostNativeKey(VK_CONTROL, false);
        if (escape)
            PostNativeKey(VK_ESCAPE, false);
        test_driver::PumpUntilIdle();
    }
};

// A drop is a no-op when neither the order nor the group starts would change. B dropped on the
// second half of A lands between A and B, where it already is; if B starts a group, the same drop
// counts as a change.
TEST_F(DragInfoTest, IsNoOpAroundTheDraggedLink)
{
    TdxBar* bar = NewToolbar("Tools", {"A", "B", "C", "D"});
    TdxBarDragInfo info(Manager);
    struct Case
    {
        const char* name;
        int dragged;
        int over;  // -1: no target at all
        bool firstHalf;
        bool inGap;
        int groupAt;  // the link that begins a group, -1 for none
        bool noOp;
    };
    const Case cases[] = {
        {"second half of the previous link", 1, 0, false, false, -1, true},
        {"first half of the previous link", 1, 0, true, false, -1, false},
        {"second half of the previous link, dragged link starts a group", 1, 0, false, false, 1, false},
        {"itself", 1, 1, false, false, -1, true},
        {"first half of its own group gap", 1, 1, true, true, 1, false},
        {"first half of the next link", 1, 2, true, false, -1, true},
        {"second half of the next link", 1, 2, false, false, -1, false},
        {"first half of the next link, which starts a group", 1, 2, true, false, 2, false},
        {"first half of the gap before the next link", 1, 2, true, true, 2, true},
        {"a link further on", 1, 3, true, false, -1, false},
        {"the last link, after the previous one", 3, 2, false, false, -1, true},
        {"the last link, before the previous one", 3, 2, true, false, -1, false},
        {"nowhere", 1, -1, false, false, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the flag on all four links, so a group start from the previous case is cleared.
        for (int i = 0; i < 4; ++i)
            Link(bar, i)->SetBeginGroup(i == c.groupAt);
        info.StartDrag(Link(bar, c.dragged)->GetItem(), Link(bar, c.dragged));
        info.SetDragOver(c.over >= 0 ? WindowOf(bar) : nullptr, c.over >= 0 ? Link(bar, c.over) : nullptr, false,
                         c.firstHalf, c.inGap);
        EXPECT_EQ(info.IsNoOp(), c.noOp);
        info.EndDrag();
    }
    // A command from the list always places something.
    info.StartDrag(Link(bar, 0)->GetItem(), nullptr);
    // With no source link the item comes from the command list. Dropping A onto its own link then
    // adds a second link, whereas a dragged link dropped on itself is a no-op.
    info.SetDragOver(WindowOf(bar), Link(bar, 0), false, false, false);
    EXPECT_FALSE(info.IsNoOp());
    EXPECT_TRUE(info.IsCopy());
    info.EndDrag();
}

// Each case drags B, the link at index 1, and compares the captions left. In the first case B
// leaves A, C, D behind and goes in ahead of D, giving A, C, B, D; the copy keeps the original B
// as well.
TEST_F(DragInfoTest, DropsMoveCopyRemoveOrRegroup)
{
    struct Case
    {
        const char* name;
        int targetIndex;  // -1: off every bar
        double fraction;
        int offsetX;  // a nudge in place instead of a target (with targetIndex -2)
        bool ctrl;
        bool ctrlUpFirst;
        std::vector<AnsiString> expected;
        bool beginGroupOfB;
    };
    const Case cases[] = {
        {"before the last link", 3, 0.25, 0, false, false, {"A", "C", "B", "D"}, false},
        {"after the last link", 3, 0.75, 0, false, false, {"A", "C", "D", "B"}, false},
        {"right after the previous link: no change", 0, 0.75, 0, false, false, {"A", "B", "C", "D"}, false},
        {"Ctrl held at release copies", 3, 0.25, 0, true, false, {"A", "B", "C", "B", "D"}, false},
        {"Ctrl released before the button moves", 3, 0.25, 0, true, true, {"A", "C", "B", "D"}, false},
        {"off every bar removes", -1, 0, 0, false, false, {"A", "C", "D"}, false},
        {"3 pixels right in place: no change", -2, 0, 3, false, false, {"A", "B", "C", "D"}, false},
        {"4 pixels right in place starts a group", -2, 0, 4, false, false, {"A", "B", "C", "D"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TdxBar* bar = NewToolbar("Tools", {"A", "B", "C", "D"});
        Manager->SetCustomizing(true);
        test_driver::PumpUntilIdle();
        const TPoint from = PointOf(bar, 1);
        TPoint to;
        if (c.targetIndex >= 0)
            to = PointOf(bar, c.targetIndex, c.fraction);
        else if (c.targetIndex == -1)
            to = Form->ClientToScreen({200, 200});
        else
            to = {from.X + c.offsetX, from.Y};
        DragWithKeys(from, to, c.ctrl, c.ctrlUpFirst);
        EXPECT_EQ(Captions(bar), c.expected);
        // Index 1 is B in the unmoved cases and C after a move, where no group start is expected.
        // A copy leaves five links and a removal three, so both are skipped.
        if (bar->GetItemLinks()->Count() == 4) {
            EXPECT_EQ(Link(bar, 1)->GetBeginGroupValue(), c.beginGroupOfB);
        }
        // Whatever the outcome, the drag must be over and the mouse capture given up, or the next
        // case would start inside the old drag.
        EXPECT_FALSE(Manager->IsDragging());
        EXPECT_EQ(GetCapture(), nullptr);
        Manager->SetCustomizing(false);
        delete bar;
        test_driver::PumpUntilIdle();
    }
}

// When a link goes, the group start depends on the place: a link that becomes the first one loses
// its start, while a start taken away from the middle passes to the next link.
TEST_F(DragInfoTest, TheFirstLinkDraggedAwayHandsNoGroupStartOn)
{
    TdxBar* bar = NewToolbar("Tools", {"A", "B", "C"});
    Link(bar, 1)->SetBeginGroup(true);
    Manager->SetCustomizing(true);
    test_driver::PumpUntilIdle();
    DragWithKeys(PointOf(bar, 0), Form->ClientToScreen({200, 200}), false, false);
    ASSERT_EQ(Captions(bar), (std::vector<AnsiString>{"B", "C"}));
    EXPECT_FALSE(Link(bar, 0)->GetBeginGroupValue()) << "the new first link starts no group";
    // A link that starts a group hands the start on to the next one.
    Link(bar, 0)->SetBeginGroup(true);
    Manager->SetCustomizing(false);
    Manager->SetCustomizing(true);
    test_driver::PumpUntilIdle();
    TdxBar* other = NewToolbar("More", {"X", "Y", "Z"}, dsTop, 1);
    Link(other, 1)->SetBeginGroup(true);
    Manager->SetCustomizing(false);
    Manager->SetCustomizing(true);
    test_driver::PumpUntilIdle();
    // Y starts the group at index 1. After its removal Z stands there and has taken over the
    // start, though it had none.
    DragWithKeys(PointOf(other, 1), Form->ClientToScreen({200, 200}), false, false);
    ASSERT_EQ(Captions(other), (std::vector<AnsiString>{"X", "Z"}));
    EXPECT_TRUE(Link(other, 1)->GetBeginGroupValue());
    Manager->SetCustomizing(false);
}

TEST_F(DragInfoTest, EscapeCancelsAndAnEmptyBarTakesTheLink)
{
    TdxBar* bar = NewToolbar("Tools", {"A", "B"});
    TdxBar* empty = NewToolbar("Empty", {}, dsTop, 1);
    Manager->SetCustomizing(true);
    test_driver::PumpUntilIdle();
    ASSERT_NE(WindowOf(empty), nullptr);
    // With no links there is no item rectangle to aim at, so the target is the middle of the
    // window, already in screen coordinates.
    RECT r;
    GetWindowRect(WindowOf(empty)->Handle(), &r);
    const TPoint onEmpty{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};

    DragWithKeys(PointOf(bar, 0), onEmpty, false, false, true);
    EXPECT_EQ(Captions(bar), (std::vector<AnsiString>{"A", "B"})) << "Esc drops nothing";
    EXPECT_EQ(empty->GetItemLinks()->Count(), 0);
    EXPECT_EQ(GetCapture(), nullptr);

    // The same drag without Esc, to the same point, so the lack of effect above came from the key
    // and not from the target.
    DragWithKeys(PointOf(bar, 0), onEmpty, false, false);
    EXPECT_EQ(Captions(bar), (std::vector<AnsiString>{"B"}));
    EXPECT_EQ(Captions(empty), (std::vector<AnsiString>{"A"}));
    Manager->SetCustomizing(false);
}

// Drawing the line a second time over the same pixels undoes the first, which lets it be removed
// without repainting the window.
TEST_F(DragInfoTest, DrawingTheInsertionLineTwiceRestoresThePixels)
{
    TdxBar* bar = NewToolbar("Tools", {"Alpha", "Beta"});
    TdxBarControl* window = WindowOf(bar);
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        const TRect r = Link(bar, 1)->GetItemRect();
        const TRect bounds = TdxBarDragInfo::DragLineBounds(r, vertical, true);
        // Filled row by row; the later loops run in the same order, so a running index pairs the
        // pixels.
        std::vector<COLORREF> before;
        for (int y = bounds.Top; y < bounds.Bottom; ++y)
            for (int x = bounds.Left; x < bounds.Right; ++x)
                before.push_back(test_driver::ReadWindowPixel(window->Handle(), {x, y}));
        HDC dc = GetDC(window->Handle());
        TdxBarDragInfo::DrawDragLine(dc, r, vertical, true);
        int changed = 0;
        std::size_t i = 0;
        for (int y = bounds.Top; y < bounds.Bottom; ++y)
            for (int x = bounds.Left; x < bounds.Right; ++x)
                changed += test_driver::ReadWindowPixel(window->Handle(), {x, y}) != before[i++];
        // Six strokes: two caps of 6 and 4 pixels at each end and a stem two pixels thick.
        const int stem = (vertical ? r.Width() : r.Height()) - 4;
        // The sum holds when no stroke overlaps another, since a pixel drawn twice would be back
        // at its old colour. For a height of 22 the stem is 18 and the count 20 + 36 = 56.
        EXPECT_EQ(changed, 2 * (6 + 4) + 2 * stem);
        TdxBarDragInfo::DrawDragLine(dc, r, vertical, true);
        ReleaseDC(window->Handle(), dc);
        i = 0;
        for (int y = bounds.Top; y < bounds.Bottom; ++y)
            for (int x = bounds.Left; x < bounds.Right; ++x)
                ASSERT_EQ(test_driver::ReadWindowPixel(window->Handle(), {x, y}), before[i++]) << x << "," << y;
    }
}

TEST_F(DragInfoTest, TheInsertionLineStandsBeforeTheNextLinkOrAtAnEmptyBarsStart)
{
    TdxBar* bar = NewToolbar("Tools", {"A", "B", "C"});
    Link(bar, 2)->SetBeginGroup(true);
    TdxBarDragInfo info(Manager);
    info.StartDrag(Link(bar, 0)->GetItem(), nullptr);
    struct Case
    {
        int over;
        bool firstHalf;
        bool inGap;
        int placeOf;
        bool atStart;
    };
    // Past the middle of A the line belongs to B's start, as no group gap separates them. Past the
    // middle of B it stays at B's end, because C lies beyond the gap.
    const Case cases[] = {
        {0, true, false, 0, true},    // first half: at the link's start
        {0, false, false, 1, true},   // second half: at the next link's start
        {1, false, false, 1, false},  // the next link starts a group: at this link's end
        {2, true, true, 1, false},    // first half of the gap: after the previous link
        {2, false, true, 2, true},    // second half of the gap: before the link
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.over);
        info.SetDragOver(WindowOf(bar), Link(bar, c.over), false, c.firstHalf, c.inGap);
        info.CalcDragLineRect();
        EXPECT_EQ(info.GetDragLineRect(), Link(bar, c.placeOf)->GetItemRect());
        EXPECT_EQ(info.GetDragLineAtStart(), c.atStart);
    }
    // A window without a link is how a bar with no links looks to the drag. The line then takes
    // the client rectangle of the window and stands at its start.
    info.SetDragOver(WindowOf(bar), nullptr, false, false, false);
    info.CalcDragLineRect();
    EXPECT_EQ(info.GetDragLineRect(), WindowOf(bar)->GetClientRect());
    EXPECT_TRUE(info.GetDragLineAtStart());
    info.EndDrag();
}

// The input queued first stops short of the release, so the drag waits over the sub-item and its
// menu gets to open. The release is posted from the idle action, once the menu's position is
// known.
TEST_F(DragInfoTest, ACommandDraggedOverAClosedSubItemOpensItsMenu)
{
    TdxBarSubItem* file = nullptr;
    TdxBar* bar = CustomizeBarWithFileMenu(file);
    auto* control = dynamic_cast<TdxBarSubItemControl*>(Link(bar, 1)->GetControl());
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->GetMenu(), nullptr);

    // Over the sub-item the menu opens; then the drop goes onto its first entry.
    PostNativeMouse(NativeMouseAction::Move, PointOf(bar, 0));
    PostNativeMouse(NativeMouseAction::Press, PointOf(bar, 0));
    // From the middle to nine tenths of A: the drag can begin on A itself before the mouse moves
    // on to the sub-item.
    PostNativeMouse(NativeMouseAction::Move, PointOf(bar, 0, 0.9));
    PostNativeMouse(NativeMouseAction::Move, PointOf(bar, 1));
    bool opened = false;
    DropOnTheMenusFirstEntryOnceIdle(bar, file, control, opened);
    test_driver::PumpUntilIdle();
    test_driver::ClearIdleActions();
    EXPECT_TRUE(opened);
    // Open was there alone; the dragged link was dropped on its upper part and so stands before
    // it.
    EXPECT_EQ(file->GetItemLinks()->Count(), 2);
    EXPECT_EQ(file->GetItemLinks()->GetLink(0)->GetCaption(), "A");
    Manager->SetCustomizing(false);
}

// A sub-item's own link dropped into the menu it opened would make the menu hold itself: the drop
// is refused with the reason, and the bar and the menu keep their links (no empty link is left).
TEST_F(DragInfoTest, ASubItemDroppedIntoItsOwnMenuIsRefused)
{
    TdxBarSubItem* file = nullptr;
    TdxBar* bar = CustomizeBarWithFileMenu(file);
    auto* control = dynamic_cast<TdxBarSubItemControl*>(Link(bar, 1)->GetControl());
    ASSERT_NE(control, nullptr);
    ClearShownMessageBoxes();
    // The refusal is shown in a message box during the drop, so its answer has to be queued
    // beforehand.
    QueueMessageBoxAnswer(mrOk);

    test_driver::AdvanceClock(1000);
    PostNativeMouse(NativeMouseAction::Move, PointOf(bar, 1, 0.2));
    PostNativeMouse(NativeMouseAction::Press, PointOf(bar, 1, 0.2));
    // Both points lie inside the sub-item, so its own link is dragged while the mouse stays over
    // it until the menu opens.
    PostNativeMouse(NativeMouseAction::Move, PointOf(bar, 1, 0.8));
    bool opened = false;
    DropOnTheMenusFirstEntryOnceIdle(bar, file, control, opened);
    test_driver::PumpUntilIdle();
    test_driver::ClearIdleActions();
    EXPECT_TRUE(opened) << "hovering over the sub-item opens its menu";
    EXPECT_FALSE(Manager->IsDragging());
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].Text, "Подменю не может входить само в себя"_cp);
    EXPECT_EQ(Captions(bar), (std::vector<AnsiString>{"A", "File"}));
    ASSERT_EQ(file->GetItemLinks()->Count(), 1);
    EXPECT_EQ(file->GetItemLinks()->GetLink(0)->GetCaption(), "Open");
    Manager->SetCustomizing(false);
}

}  // namespace
