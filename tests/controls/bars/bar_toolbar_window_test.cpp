/*
 * Drives toolbar windows the way a user and a program would, and compares what comes out: where
 * the windows and their buttons stand, which links are shown, the window styles and the events
 * fired. The tests build bars through the fixture's NewToolbar or NewBar, change the form, the bar
 * or the mouse, let the message queue run dry with PumpUntilIdle, and then read the layout back
 * from the bar's window and item links. Expected sizes are mostly derived from measured widths and
 * the painter's own metrics, so few depend on a font. A bar's window is usually looked up again
 * after its docking changes. Static state, such as the active MDI child, the drag hook and the
 * redraw hook, has to be put back by the test that sets it.
 */
#include "tests/controls/bars/bar_toolbar_test_support.h"

#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_painter.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/form_test_driver.h"
#include "platform/rtl/system_info.h"
#include "platform/user/layered_windows.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace
{
using Toolbars = ToolbarTest;

// With a single bar in the top site, the site has no thickness of its own: its height must equal
// the bar's, and the bar starts at the site's origin.
TEST_F(Toolbars, ATopToolbarSitsInItsSiteWithItsButtonsInALine)
{
    TdxBar* bar = NewToolbar("Tools", {"Open", "Save", "Print"});
    TdxBarControl* window = WindowOf(bar);
    ASSERT_NE(window, nullptr);
    TdxDockControl* site = Site(dsTop);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(window->GetParent(), site);
    EXPECT_TRUE(IsWindowVisible(window->Handle()));
    EXPECT_EQ(site->GetHeight(), window->GetHeight());
    EXPECT_EQ(window->GetLeft(), 0);
    EXPECT_EQ(window->GetTop(), 0);
    TdxBarItemLinks* links = bar->GetItemLinks();
    ASSERT_EQ(links->GetShownLinkCount(), 3);
    // Starts at 0, so the first button has to begin at the client's left edge and the next ones
    // exactly where their neighbour ended. A gap or an overlap of one pixel fails.
    int previousRight = 0;
    for (int i = 0; i < 3; ++i) {
        const TRect r = links->GetShownLink(i)->GetControl()->GetItemRect();
        EXPECT_FALSE(IsRectEmpty(r));
        EXPECT_EQ(r.Left, previousRight);
        previousRight = r.Right;
        EXPECT_LE(r.Bottom, window->GetClientHeight());
    }
    // The window is as long as its content, its borders and the mark the default look shows.
    ASSERT_TRUE(window->IsMarkVisible());
    // previousRight is now the end of the last button. With buttons ending at 120, borders of 14
    // and a mark of 11, the window would have to be 145 wide.
    EXPECT_EQ(window->GetWidth(), previousRight + window->GetBorderSize(dsTop).cx + window->GetPainter()->GetMarkSize());
}
} // namespace

namespace
{
// A floating toolbar in the middle of the screen, all its buttons in one row.
TdxBar* NewFloatingBar(TdxBar* bar)
{
    // The bar is hidden while its floating place and width are stored, so it is shown once, with
    // all of them in force. The 1000 is room to lay out in, not the resulting width: the short
    // captions used here fit one row, and the window then shrinks to that row.
    bar->SetVisible(false);
    bar->SetFloatLeft(200);
    bar->SetFloatTop(200);
    bar->SetFloatClientWidth(1000);
    bar->SetDockingStyle(dsNone);
    bar->SetVisible(true);
    test_driver::PumpUntilIdle();
    return bar;
}

// The client width of a floating bar is always the length of its longest row: no slack.
int LongestRow(TdxBar* bar)
{
    // Item rectangles count from the client's left edge, so the greatest right end is the length
    // of the longest row. A bar that shows no links gives 0.
    int right = 0;
    TdxBarItemLinks* links = bar->GetItemLinks();
    for (int i = 0; i < links->GetShownLinkCount(); ++i)
        right = std::max(right, int(links->GetShownLink(i)->GetControl()->GetItemRect().Right));
    return right;
}

// The bar goes from row 1 to floating and back by two double clicks. The other bar keeps row 0
// occupied, so a bar that came back to the wrong row would be noticed.
TEST_F(Toolbars, DoubleClickingTheFingerFloatsTheBarAndTheCaptionDocksItBack)
{
    NewToolbar("First", {"One", "Two"});
    TdxBar* bar = NewToolbar("Tools", {"Open", "Save"}, dsTop, 1, 40);
    TdxBarControl* window = WindowOf(bar);
    // The second bar's top must be the height of the first: row 1 starts where row 0 ends.
    ASSERT_EQ(window->GetTop(), WindowOf(Manager->GetBars()->GetBar(0))->GetHeight());
    const int dockedLeft = window->GetLeft();

    // One pixel from the left end and halfway down the window lies the finger. The point is taken
    // from the window's outer corner, not from its client area.
    test_driver::DoubleClick(WindowPoint(window, 1, window->GetHeight() / 2));
    test_driver::PumpUntilIdle();
    ASSERT_EQ(bar->GetDockingStyle(), dsNone);
    // The window is asked for again, as a change of docking style may give the bar another one.
    window = WindowOf(bar);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetParent(), nullptr);
    EXPECT_TRUE(IsWindowVisible(window->Handle()));
    EXPECT_EQ(Site(dsTop)->GetHeight(), WindowOf(Manager->GetBars()->GetBar(0))->GetHeight()) << "the site shrinks";

    TdxBarPainter* painter = window->GetPainter();
    // The point is counted from the window's corner past the frame, 6 pixels along and 3 down,
    // which lands in the caption and not on the sizing border.
    test_driver::DoubleClick(WindowPoint(window, painter->GetFrameWidth() + 6, painter->GetFrameHeight() + 3));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(bar->GetDockingStyle(), dsTop);
    EXPECT_EQ(window->GetParent(), Site(dsTop));
    EXPECT_EQ(bar->GetRow(), 1) << "back to the row it left";
    EXPECT_EQ(window->GetLeft(), dockedLeft) << "and to its place in it";
}

// Layout asks a button for its caption's width many times a pass and keeps the answer: a new
// caption or a new font must still be measured again.
TEST_F(Toolbars, ButtonsMeasureTheirCaptionsAgainWhenTheTextOrTheFontChanges)
{
    // Width is compared in four states: the short caption, a longer caption, the longer caption in
    // a font of double size, and the first state restored.
    TdxBar* bar = NewToolbar("Tools", {"Open", "Save"});
    TdxBarItemLink* link = bar->GetItemLinks()->GetLink(0);
    // Goes through the link to its control at each call, so it still reads the right rectangle if
    // the control was built anew in between.
    const auto width = [&] { return link->GetControl()->GetItemRect().Width(); };
    const int first = width();
    ASSERT_GT(first, 0);
    link->GetItem()->SetCaption("Open every file");
    test_driver::PumpUntilIdle();
    const int longer = width();
    EXPECT_GT(longer, first);
    // The manager's font, given to the window's canvas and laid out again.
    Manager->SetScaled(false);  // a scaled manager keeps the system's height
    // This is the manager's own font object, so setting its size below changes the font the bars
    // are given. The old size is kept to undo it.
    TFont* font = Manager->GetFont();
    const int size = font->GetSize();
    const auto relayout = [&] {
        // Two steps in this order: the window's canvas has to take the new font before the site
        // lays out its bars, or the buttons would be measured with the old one.
        WindowOf(bar)->UpdateFont();
        Site(dsTop)->UpdateDock();
        test_driver::PumpUntilIdle();
    };
    font->SetSize(size * 2);
    relayout();
    EXPECT_GT(width(), longer);
    // Caption and font size both go back, and the width must be exactly the first one. An answer
    // kept from the longer text or the doubled font would show here.
    link->GetItem()->SetCaption("Open");
    font->SetSize(size);
    relayout();
    EXPECT_EQ(width(), first);
}

// The control at a point is kept for the next question about the same point (the hit test and
// the move ask in turn). After each change of the layout the same points find what a search of
// the controls' bounds finds.
TEST_F(Toolbars, TheControlAtAPointFollowsEveryChangeOfTheLayout)
{
    TdxBar* bar = NewToolbar("Tools", {"Open", "Save", "Close"});
    TdxBarControl* window = WindowOf(bar);
    ASSERT_NE(window, nullptr);
    // The plain answer to compare with: it walks the view infos in order and returns the first
    // whose bounds hold the point, or null. It captures the window variable by reference, so it
    // follows the reassignment in the loop below.
    auto searched = [&](const TPoint& p) -> TdxBarItemControl* {
        TCustomdxBarControlViewInfo* info = window->GetViewInfo();
        for (int i = 0; i < info->GetItemControlViewInfoCount(); ++i)
            if (PtInRect(info->GetItemControlViewInfo(i)->GetBounds(), p))
                return info->GetItemControlViewInfo(i)->GetControl();
        return nullptr;
    };
    // Points near the edges of the controls shown, added to those asked about before the change.
    std::vector<TPoint> points;
    // Adds two points per control and keeps the old ones, so places that belonged to another
    // button before a change are asked about again after it. That is where an outdated answer
    // would be caught.
    auto addEdges = [&] {
        for (int i = 0; i < bar->GetItemLinks()->Count(); ++i) {
            TdxBarItemControl* control = bar->GetItemLinks()->GetLink(i)->GetControl();
            if (control == nullptr)
                continue;
            // PtInRect counts the left edge as inside and the right edge as outside. For a button
            // from 0 to 50 the points are at 1 and 48, both inside it.
            const TRect r = control->GetItemRect();
            points.push_back({r.Left + 1, (r.Top + r.Bottom) / 2});
            points.push_back({r.Right - 2, (r.Top + r.Bottom) / 2});
        }
    };
    // The changes build on each other in this order. "The first hidden" therefore hides the button
    // the step before put in front, and the bar that floats at the end has that button hidden.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"as it was", [] {}},
        {"a longer caption first", [&] { bar->GetItemLinks()->GetLink(0)->GetItem()->SetCaption("Open every file"); }},
        {"a button in front",
         [&] {
             // AddItem appends, so the new link has the last index: with three buttons there
             // before, it is moved from 3 to 0.
             TdxBarItemLinks* links = bar->GetItemLinks();
             links->AddItem(NewButton("New"));
             links->MoveLink(links->Count() - 1, 0);
         }},
        {"the first hidden", [&] { bar->GetItemLinks()->GetLink(0)->SetVisible(false); }},
        {"the bar floating", [&] { bar->SetDockingStyle(dsNone); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        test_driver::PumpUntilIdle();
        // Looked up after every change because the last one makes the bar float. Both the question
        // and the searched answer then use the current window.
        window = WindowOf(bar);
        ASSERT_NE(window, nullptr);
        addEdges();
        int found = 0;
        for (const TPoint& p : points) {
            // Asked twice in a row: the second question repeats the point of the first and may be
            // answered from what was kept. Both answers must agree with the search.
            for (int ask = 0; ask < 2; ++ask)
                EXPECT_EQ(window->ItemControlAtPos(p), searched(p)) << p.X << "," << p.Y << " ask " << ask;
            found += searched(p) != nullptr ? 1 : 0;
        }
        // Two null answers are equal too, so at least one point has to hit a control for the
        // comparison to mean anything.
        EXPECT_GT(found, 0);
    }
}

// The bar's blend value takes effect through UpdateAlphaBlend. The test takes it through floating
// with 150, floating with 255 and docked with 150.
TEST_F(Toolbars, AFloatingBarShowsItsTranslucencyAndADockedOneIsOpaque)
{
    TdxBar* bar = NewToolbar("Tools", {"Open", "Save"});
    bar->FAlphaBlendValue = 150;
    NewFloatingBar(bar);
    TdxBarControl* window = WindowOf(bar);
    // Reads the extended style afresh at each call, from whichever window the variable holds at
    // that time.
    const auto layered = [&] { return (GetWindowLong(window->Handle(), GWL_EXSTYLE) & LONG(WS_EX_LAYERED)) != 0; };
    ASSERT_TRUE(window->UpdateAlphaBlend());
    EXPECT_TRUE(layered());
    BYTE alpha = 0;
    // The colour key and the flags are of no interest here, so null is passed for both and the
    // alpha alone is read. The native window's opacity is compared separately below.
    ASSERT_TRUE(GetLayeredWindowAttributes(window->Handle(), nullptr, &alpha, nullptr));
    EXPECT_EQ(alpha, 150);
    EXPECT_EQ(HeadlessNativeOpacity(window->Handle()), 150);

    // Fully opaque: an ordinary window again.
    bar->FAlphaBlendValue = 255;
    ASSERT_TRUE(window->UpdateAlphaBlend());
    EXPECT_FALSE(layered());
    EXPECT_EQ(HeadlessNativeOpacity(window->Handle()), 255);

    // The value goes back to 150 before docking. Left at 255, the window would be unlayered anyway
    // and the last check would prove nothing about docking.
    bar->FAlphaBlendValue = 150;
    bar->SetDockingStyle(dsTop);
    test_driver::PumpUntilIdle();
    window = WindowOf(bar);
    ASSERT_TRUE(window->UpdateAlphaBlend());
    EXPECT_FALSE(layered()) << "docked bars are opaque";
}

// A floating bar's width moves in steps given by its buttons: the dragged edge says how much room
// there is, and the window takes the length of the longest row that fits in it.
TEST_F(Toolbars, DraggingAFloatingBarsEdgeSizesItInContentSteps)
{
    TdxBar* bar = NewFloatingBar(NewToolbar("Tools", {"Open", "Save", "Print", "Close"}, dsNone));
    TdxBarControl* window = WindowOf(bar);
    const int oneRow = window->GetHeight();
    // NewFloatingBar offered 1000 pixels, yet the client area is as long as its single row.
    // Because of this, any narrowing at all must push a button to the next row.
    EXPECT_EQ(window->GetClientWidth(), LongestRow(bar));
    const int width = window->GetWidth();
    // Two pixels inside the right edge and halfway down: on the sizing border, away from the
    // corners. The hit test is checked first, so the drag is known to start as a resize.
    const TPoint edge = WindowPoint(window, window->GetWidth() - 2, window->GetHeight() / 2);
    ASSERT_EQ(SendMessage(window->Handle(), WM_NCHITTEST, 0, MAKELPARAM(edge.X, edge.Y)), HTRIGHT);

    test_driver::Drag(edge, {edge.X - 5, edge.Y}, 5);
    // The edge was dragged by 5 pixels, but the window loses more than that: without the last
    // button, the longest row is shorter by far than the room offered.
    EXPECT_LT(window->GetWidth(), width - 5) << "the last button went to a second row";
    EXPECT_GT(window->GetHeight(), oneRow);
    EXPECT_EQ(window->GetClientWidth(), LongestRow(bar));
    const int twoRows = window->GetWidth();

    const TPoint edge2 = WindowPoint(window, window->GetWidth() - 2, window->GetHeight() / 2);
    test_driver::Drag(edge2, {edge2.X + 3, edge2.Y}, 3);
    EXPECT_EQ(window->GetWidth(), twoRows) << "3 more pixels fit no button: no step";
    EXPECT_EQ(bar->GetFloatClientWidth(), window->GetClientWidth()) << "the bar keeps the size the user gave";

    // Floating toolbars never size from a corner: the corner answers the edge.
    const TPoint corner = WindowPoint(window, window->GetWidth() - 1, window->GetHeight() - 1);
    EXPECT_EQ(SendMessage(window->Handle(), WM_NCHITTEST, 0, MAKELPARAM(corner.X, corner.Y)), HTBOTTOM);
}

// A press on the close button closes the bar when the release comes on the button too. Both halves
// are tested with the same starting point.
TEST_F(Toolbars, PressingTheCloseButtonAndReleasingOutsideDoesNothing)
{
    TdxBar* bar = NewFloatingBar(NewToolbar("Tools", {"Open", "Save"}, dsNone));
    TdxBarControl* window = WindowOf(bar);
    std::vector<TdxBar*> closed;
    Manager->OnBarClose = TdxBarEvent([&closed](TdxBarManager*, TdxBar* b) { closed.push_back(b); });
    TRect close;
    // The rectangle is in client coordinates, so its centre goes through ClientToScreen before it
    // is given to the mouse.
    window->GetCloseButtonRect(close);
    ASSERT_FALSE(IsRectEmpty(close));
    const TPoint centre = window->ClientToScreen({(close.Left + close.Right) / 2, (close.Top + close.Bottom) / 2});

    // The release comes 60 pixels to the left and 80 below the button's centre. Afterwards the
    // button must have dropped its pressed state and the window its mouse capture, or later input
    // would go astray.
    test_driver::Drag(centre, {centre.X - 60, centre.Y + 80}, 4);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(bar->GetVisible());
    EXPECT_TRUE(closed.empty());
    EXPECT_EQ(window->GetCloseButtonState(), 0);
    EXPECT_EQ(GetCapture(), nullptr);

    // A full click at the same point does close the bar and fires the event once. This also shows
    // that the press above really was on the button.
    test_driver::Click(centre);
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(bar->GetVisible());
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0], bar);
}

// A right click makes the floating bar the active one; the press on its close button that ends
// that must still come before its release, or the button's loop keeps the mouse captured.
TEST_F(Toolbars, ARightClickOnACommandLeavesTheCloseButtonsPressWithoutCapture)
{
    TdxBar* bar = NewFloatingBar(NewToolbar("Tools", {"Open", "Save"}, dsNone));
    TdxBarControl* window = WindowOf(bar);
    // Both rectangles are read before any input is queued, since the points must be fixed while
    // the bar still stands there.
    const TRect open = bar->GetItemLinks()->GetShownLink(0)->GetControl()->GetItemRect();
    TRect close;
    window->GetCloseButtonRect(close);
    const TPoint command = window->ClientToScreen({(open.Left + open.Right) / 2, (open.Top + open.Bottom) / 2});
    const TPoint closer = window->ClientToScreen({(close.Left + close.Right) / 2, (close.Top + close.Bottom) / 2});
    // All of it queued first, as a quick hand gives it.
    PostNativeMouse(NativeMouseAction::Move, command);
    PostNativeMouse(NativeMouseAction::Press, command, MouseButton::Right);
    PostNativeMouse(NativeMouseAction::Release, command, MouseButton::Right);
    PostNativeMouse(NativeMouseAction::Move, closer);
    PostNativeMouse(NativeMouseAction::Press, closer);
    PostNativeMouse(NativeMouseAction::Release, closer);
    // A loop still waiting for the mouse runs this; the next click then ends it.
    bool waiting = false;
    // An idle action runs once there is no more input to handle. If the button's loop has missed
    // its release, it is still running at that moment; the flag records this, and the extra click
    // lets the test end with a failure instead of hanging.
    test_driver::QueueIdleAction([&] {
        waiting = true;
        PostNativeMouse(NativeMouseAction::Press, closer);
        PostNativeMouse(NativeMouseAction::Release, closer);
    });
    test_driver::PumpUntilIdle();
    // In the good case the action was not run. It refers to local variables of this test, so it
    // must be taken off the queue before they go.
    test_driver::ClearIdleActions();
    EXPECT_FALSE(waiting) << "the close button's loop waited for a release it had been given";
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(bar->GetVisible()) << "the click closes the bar";
}

// Hiding and showing a floating toolbar puts it back where it stood, also where code placed it.
TEST_F(Toolbars, AFloatingBarShownAgainStandsWhereItWasHidden)
{
    NewToolbar("First", {"One"});
    TdxBar* bar = NewToolbar("Tools", {"Open", "Save"}, dsTop, 1, 40);
    bar->SetDockingStyle(dsNone);  // floats where it stood, with no size stored yet
    test_driver::PumpUntilIdle();
    TdxBarControl* window = WindowOf(bar);
    ASSERT_EQ(window->GetParent(), nullptr);
    // Asks the bar for its window at each call, since a bar that was hidden and shown again need
    // not have the window it had before.
    const auto place = [&] { return TPoint{WindowOf(bar)->GetLeft(), WindowOf(bar)->GetTop()}; };
    const auto hideAndShow = [&] {
        bar->SetVisible(false);
        test_driver::PumpUntilIdle();
        bar->SetVisible(true);
        test_driver::PumpUntilIdle();
    };
    const TPoint floated = place();
    hideAndShow();
    EXPECT_EQ(place(), floated);
    window = WindowOf(bar);
    // Moves the window itself, not the bar's stored floating position. The bar has to take this
    // place over, or it would come back at the old one.
    window->SetBounds(150, 160, window->GetWidth(), window->GetHeight());
    // The second round checks that showing the bar again does not shift it or lose the place: what
    // was restored once must be restored again.
    for (int round = 0; round < 2; ++round) {
        hideAndShow();
        EXPECT_EQ(place(), (TPoint{150, 160})) << round;
    }
}

// A painter whose toolbars offer quick customizing, with the mark in the floating caption, left
// of the close button.
class TMarkPainter : public TdxBarPainter
{
public:
    // Holds for any bar control; together with the rectangle below, it gives the floating window a
    // mark to hover over.
    bool BarAllowQuickCustomizing(TCustomdxBarControl*) override { return true; }
    void CalcBarSizingRect(TCustomdxBarControl* barControl, TRect& r) override
    {
        // The caption lies above the client area, hence the negative heights. For a client right
        // edge of 200 the mark is {170, -12, 181, -1}, a square of 11 by 11 pixels.
        const TRect client = barControl->GetClientRect();
        r = {client.Right - 30, -12, client.Right - 19, -1};
    }
};

// Moving onto the mark sets its hot state, starts a timer and shows a hint. Once the pointer is
// outside the window no mouse message arrives, so the timer has to find out and undo all three.
TEST_F(Toolbars, TheMarksHotStateEndsWithinOneTimerTick)
{
    TdxBar* bar = NewFloatingBar(NewToolbar("Tools", {"Open", "Save"}, dsNone));
    TdxBarControl* window = WindowOf(bar);
    TMarkPainter painter;
    // The window keeps a pointer to this local painter, so it has to be taken away again before
    // the test returns. The repaint makes the bar lay itself out with the mark.
    window->SetOwnPainter(&painter);
    window->RepaintBar();
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(window->IsMarkVisible());
    TRect mark;
    window->GetSizingRect(mark);
    // Four pixels in from the mark's corner, well inside its 11 by 11 square. The point has a
    // negative client height, as the mark stands in the caption.
    test_driver::MoveMouse(window->ClientToScreen({mark.Left + 4, mark.Top + 4}));
    EXPECT_EQ(window->GetMarkState(), 1);
    EXPECT_TRUE(window->IsMarkTimerRunning());
    EXPECT_EQ(window->ShownHint, "Ещё кнопки"_cp);

    // The pointer leaves for the desktop, where the bar hears nothing of it.
    test_driver::MoveMouse({5, 590});
    // Moves the test clock on by 50 ms, which is enough for the timer to tick. One tick must clear
    // the state, the hint and the timer itself.
    test_driver::AdvanceClock(50);
    EXPECT_EQ(window->GetMarkState(), 0);
    EXPECT_FALSE(window->IsMarkTimerRunning());
    EXPECT_TRUE(window->ShownHint.empty());
    // The painter is about to go out of scope while the window lives on, so the window goes back
    // to its usual painter.
    window->SetOwnPainter(nullptr);
}
} // namespace

namespace
{
// Covers three widths of the site: room for both bars in the row, 30 pixels too few, and less than
// two buttons need. At the end, a one-button bar is stretched over a row of its own.
TEST_F(Toolbars, ARowTooShortShrinksItsLastBarAndAWholeRowBarSpansTheSite)
{
    TdxBar* first = NewToolbar("First", {"Открыть"_cp, "Сохранить"_cp, "Печать"_cp});
    TdxBar* second = NewToolbar("Second", {"Вырезать"_cp, "Копировать"_cp, "Вставить"_cp}, dsTop, 0, 400);
    TdxBarControl* a = WindowOf(first);
    TdxBarControl* b = WindowOf(second);
    // The full lengths are taken while both bars fit. The widths set below are computed from them.
    const int fullA = a->GetWidth(), fullB = b->GetWidth();
    ASSERT_LT(fullA + fullB, Site(dsTop)->GetClientWidth()) << "both fit at first";
    EXPECT_EQ(b->GetLeft(), Site(dsTop)->GetClientWidth() - fullB) << "pulled back from past the end";

    // The difference of form width and client width is added so that the client area itself is 30
    // pixels short. With bars of 200 and 180 it becomes 350: the first keeps 200, and the second
    // starts at 200 and gets 150.
    Form->SetWidth(fullA + fullB - 30 + (Form->GetWidth() - Form->GetClientWidth()));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(a->GetLeft(), 0);
    EXPECT_EQ(a->GetWidth(), fullA) << "the first bar keeps its length";
    EXPECT_EQ(b->GetLeft(), fullA);
    EXPECT_EQ(b->GetLeft() + b->GetWidth(), Site(dsTop)->GetClientWidth()) << "the last bar gives up the room";
    EXPECT_TRUE(b->GetTruncated());
    // Fewer buttons show (a personalised bar keeps its most recently used ones).
    EXPECT_EQ(b->GetViewInfo()->GetItemControlViewInfoCount(), 2);

    // So narrow that not even one button fits: the first shown one still shows.
    Form->SetWidth(60);
    test_driver::PumpUntilIdle();
    // Both bars are checked, as the first one also has to give way now. The view holds exactly one
    // item for each, even if that button is cut off.
    for (TdxBar* bar : {first, second}) {
        TdxBarItemLinks* links = bar->GetItemLinks();
        ASSERT_GE(links->GetShownLinkCount(), 1);
        EXPECT_FALSE(IsRectEmpty(links->GetShownLink(0)->GetControl()->GetItemRect())) << bar->GetCaption();
        EXPECT_EQ(WindowOf(bar)->GetViewInfo()->GetItemControlViewInfoCount(), 1);
    }

    TdxBar* whole = NewToolbar("Whole", {"Одна"_cp}, dsTop, 1);
    whole->SetWholeRow(true);
    Form->SetWidth(520);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(WindowOf(whole)->GetLeft(), 0);
    EXPECT_EQ(WindowOf(whole)->GetWidth(), Site(dsTop)->GetClientWidth());
}

// A resize that leaves the site's height as it was lays its rows out once: every bar stands where
// a further pass over the rows puts it, with the same buttons shown, through widths that shorten
// bars, bring them back and move a row's second bar.
TEST_F(Toolbars, OnePassOverTheRowsLaysThemOutAsASecondPassWould)
{
    const std::vector<TdxBar*> bars{
        NewToolbar("First", {"Открыть"_cp, "Сохранить"_cp, "Печать"_cp}),
        NewToolbar("Second", {"Вырезать"_cp, "Копировать"_cp, "Вставить"_cp}, dsTop, 0, 300),
        NewToolbar("Third", {"Одна"_cp, "Две"_cp, "Три"_cp, "Четыре"_cp}, dsTop, 1)};
    // A snapshot of each bar's bounds and of how many items its view holds. Both matter: a second
    // pass could leave a bar in place and still show other buttons in it.
    const auto layout = [&] {
        std::vector<std::pair<TRect, int>> placed;
        for (TdxBar* bar : bars)
            placed.emplace_back(WindowOf(bar)->GetBoundsRect(),
                                WindowOf(bar)->GetViewInfo()->GetItemControlViewInfoCount());
        return placed;
    };
    // The widths go down, up, far down and up again, so bars are shortened and also have to
    // recover their length. A layout that starts from the shortened size instead of the full one
    // would differ here.
    for (const int width : {500, 260, 180, 420, 90, 520}) {
        const int height = Site(dsTop)->GetHeight();
        Form->SetWidth(width);
        test_driver::PumpUntilIdle();
        // The rule is about resizes that leave the site's height alone, so this condition is
        // asserted before the layouts are compared.
        ASSERT_EQ(Site(dsTop)->GetHeight(), height) << "the rows keep their thickness";
        const auto once = layout();
        // This is the further pass. If the resize has settled everything, it finds nothing to move
        // and the two snapshots are equal.
        Site(dsTop)->AlignRows();
        test_driver::PumpUntilIdle();
        EXPECT_EQ(layout(), once) << "at width " << width;
    }
}

// In a vertical site the axes swap: buttons share their left edge and follow each other downwards,
// and the site's width is the bar's width.
TEST_F(Toolbars, VerticalSitesStackTheirButtonsDownAndTheRightSiteKeepsItsEdge)
{
    TdxBar* left = NewToolbar("Left", {"Один"_cp, "Два"_cp}, dsLeft);
    TdxBar* right = NewToolbar("Right", {"Три"_cp, "Четыре"_cp}, dsRight);
    TdxBarControl* window = WindowOf(left);
    EXPECT_TRUE(window->IsVerticalDocked());
    TdxBarItemLinks* links = left->GetItemLinks();
    const TRect r0 = links->GetLink(0)->GetControl()->GetItemRect();
    const TRect r1 = links->GetLink(1)->GetControl()->GetItemRect();
    EXPECT_EQ(r1.Top, r0.Bottom) << "down the bar";
    EXPECT_EQ(r1.Left, r0.Left);
    EXPECT_GT(r0.Height(), r0.Width()) << "captions run along the bar";
    EXPECT_EQ(Site(dsLeft)->GetWidth(), window->GetWidth());
    // The right site's far edge stays on the edge of the client area, so the thickness it takes
    // for its bar grows to the left.
    EXPECT_EQ(Site(dsRight)->GetLeft() + Site(dsRight)->GetWidth(), Form->GetClientWidth());
    EXPECT_EQ(Site(dsRight)->GetWidth(), WindowOf(right)->GetWidth());
}

// The height of the drop point decides between joining a row and opening a new one, and its
// horizontal position gives the bar's place in the row.
TEST_F(Toolbars, ABarDroppedInTheStripOpensARowAndBeforeItJoinsTheRow)
{
    TdxBar* first = NewToolbar("First", {"One"});
    TdxBar* moved = NewToolbar("Moved", {"Two"}, dsTop, 1);
    TdxDockControl* site = Site(dsTop);
    ASSERT_EQ(site->GetRows()->RowCount(), 2);
    // Before row 0's strip (0 + 9): the bar joins row 0 at the point.
    site->InsertBar(WindowOf(moved), site->ClientToScreen({200, 4}));
    // The bar was the only one in row 1. Once it has joined row 0 the empty row is gone, and the
    // bar's left edge is the 200 of the drop point.
    EXPECT_EQ(site->GetRows()->RowCount(), 1);
    EXPECT_EQ(moved->GetRow(), 0);
    EXPECT_EQ(WindowOf(moved)->GetLeft(), 200);
    // In the strip of row 0: a new row after it.
    site->InsertBar(WindowOf(moved), site->ClientToScreen({10, 11}));
    EXPECT_EQ(site->GetRows()->RowCount(), 2);
    // Height 11 is past the 9 where the strip starts, so the bar gets a row after row 0. The first
    // bar keeps its row, and the site is two bars high again.
    EXPECT_EQ(moved->GetRow(), 1);
    EXPECT_EQ(first->GetRow(), 0);
    EXPECT_EQ(site->GetHeight(), 2 * WindowOf(first)->GetHeight());
    // Setting the row moves the window at once.
    moved->SetRow(0);
    // Nothing is pumped between setting the row and these checks: the layout has to be finished
    // when SetRow returns.
    EXPECT_EQ(WindowOf(moved)->GetTop(), 0);
    EXPECT_EQ(site->GetHeight(), WindowOf(first)->GetHeight());
}
} // namespace

namespace
{
// A window standing in for the active MDI child: it records the system commands it is sent.
class TChildForm : public TForm
{
public:
    using TForm::TForm;
    std::vector<WPARAM> Commands;

protected:
    // System commands are noted and not passed on. The base class would otherwise act on them, and
    // a close or restore would change the window under test.
    void WndProc(TMessage& message) override
    {
        if (message.Msg == WM_SYSCOMMAND) {
            Commands.push_back(message.WParam);
            return;
        }
        TForm::WndProc(message);
    }
};

// Clicks on the menu bar's system buttons must reach the child as WM_SYSCOMMAND. The same buttons
// serve the manager's own close button when there is no maximised child.
TEST_F(Toolbars, TheMainMenuShowsTheMaximisedChildsButtonsAndSendsTheirCommands)
{
    // Created without an owner, so the test deletes it at the end. HandleNeeded makes its window
    // without showing the form, because the menu needs a handle to send commands to.
    auto* child = new TChildForm(nullptr);
    child->HandleNeeded();
    // Stands for the child that a real MDI frame would report. The inner flags go with the three
    // buttons: the first is true, and button 0 is then found disabled. The member is static, so it
    // is cleared further down.
    TdxBarControl::ActiveMDIChild = {child->Handle(), true, true, {true, false, false}};
    TdxBar* menu = NewBar("Menu");
    menu->GetItemLinks()->AddItem(NewButton("Файл"_cp));
    menu->SetIsMainMenu(true);
    menu->SetDockingStyle(dsTop);
    menu->SetVisible(true);
    test_driver::PumpUntilIdle();
    TdxBarControl* window = WindowOf(menu);
    ASSERT_TRUE(window->HasSystemMenu());
    TRect buttons[3];
    for (int i = 0; i < 3; ++i)
        window->GetSystemButtonRect(i, buttons[i]);
    // The buttons are placed from the right. With 16-pixel buttons in a client width of 400,
    // button 2 spans 384 to 400, button 1 spans 366 to 382 after a gap of 2, and button 0 ends at
    // 366.
    EXPECT_EQ(buttons[2].Right, window->GetClientWidth()) << "at the far end of the line";
    EXPECT_EQ(buttons[1].Right, buttons[2].Left - 2);
    EXPECT_EQ(buttons[0].Right, buttons[1].Left);
    EXPECT_FALSE(window->IsSystemButtonEnabled(0)) << "its command is greyed in the child's menu";
    EXPECT_TRUE(window->IsSystemButtonEnabled(1));
    auto centre = [&](int i) {
        return window->ClientToScreen({(buttons[i].Left + buttons[i].Right) / 2, (buttons[i].Top + buttons[i].Bottom) / 2});
    };

    test_driver::Click(centre(1));
    test_driver::Click(centre(0));  // disabled: nothing
    test_driver::Drag(centre(2), {centre(2).X - 80, centre(2).Y + 60}, 3);  // released away: nothing
    test_driver::Click(centre(2));
    test_driver::PumpUntilIdle();
    // Four actions, two commands: the click on button 1 restores and the last click on button 2
    // closes. The disabled button and the drag off button 2 must leave no entry.
    EXPECT_EQ(child->Commands, (std::vector<WPARAM>{SC_RESTORE, SC_CLOSE}));
    EXPECT_EQ(TdxBarControl::PressedSystemButton(), -1);

    // Without a maximised child only the manager's close button shows, and it calls the manager.
    TdxBarControl::ActiveMDIChild = {};
    Manager->SetShowCloseButton(true);
    int closeClicks = 0;
    Manager->OnCloseButtonClick = TNotifyEvent([&closeClicks](TObject*) { ++closeClicks; });
    // The child and the manager's setting were changed behind the window's back, so it is asked to
    // lay itself out again before its rectangles are read.
    window->RepaintBar();
    test_driver::PumpUntilIdle();
    TRect close;
    window->GetSystemButtonRect(0, buttons[0]);
    window->GetSystemButtonRect(2, close);
    // Button 0 belongs to the maximised child and has an empty rectangle without one. The
    // manager's close button takes the place with index 2.
    EXPECT_TRUE(IsRectEmpty(buttons[0]));
    ASSERT_FALSE(IsRectEmpty(close));
    test_driver::Click(window->ClientToScreen({(close.Left + close.Right) / 2, (close.Top + close.Bottom) / 2}));
    EXPECT_EQ(closeClicks, 1);
    // Deleted after ActiveMDIChild was cleared, so the menu bar is not left with the handle of a
    // destroyed window.
    delete child;
}
} // namespace

namespace
{
// SetBounds on a floating bar is limited to the work area at once, without pumping messages. Only
// the coordinate that is out of range changes.
TEST_F(Toolbars, AFloatingBarMovedOffTheScreenComesBackToTheWorkArea)
{
    TdxBar* bar = NewFloatingBar(NewToolbar("Tools", {"Open"}, dsNone));
    TdxBarControl* window = WindowOf(bar);
    // The pointer is put on the same point the work area is asked for, so the expected limits are
    // those of the screen the pointer is on.
    test_driver::MoveMouse({400, 300});
    const TRect work = GetWorkArea({400, 300});
    window->SetBounds(work.Right + 500, 200, window->GetWidth(), window->GetHeight());
    // The left edge asked for was 500 pixels past the work area. The bar is pulled back until its
    // right edge touches the limit, and its top stays at 200.
    EXPECT_EQ(window->GetLeft() + window->GetWidth(), work.Right);
    EXPECT_EQ(window->GetTop(), 200);
    window->SetBounds(100, -900, window->GetWidth(), window->GetHeight());
    EXPECT_EQ(window->GetTop(), work.Top);
    window->SetBounds(90, 100, window->GetWidth(), window->GetHeight());
    EXPECT_EQ(window->GetLeft(), 90) << "a place on the screen is kept";
}

// A site without bars takes no room when the program runs. In design mode it gets 3 pixels so that
// there is something to see and drop on, unless AllowZeroSizeInDesignTime is set.
TEST_F(Toolbars, AnEmptyPlaceableSiteIsThreePixelsHighOnlyAtDesignTime)
{
    auto* site = new TdxBarDockControl(Form);
    site->SetParent(Form);
    site->SetBarManager(Manager);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(site->GetRowsSize(), 0);
    EXPECT_EQ(site->GetHeight(), 0);
    site->SetDesigning(true);
    EXPECT_EQ(site->GetRowsSize(), 3);
    site->AllowZeroSizeInDesignTime = true;
    EXPECT_EQ(site->GetRowsSize(), 0);
}
} // namespace

namespace
{
// A placeable site paints a colour of its own once given one, and its own bitmap tiled before
// that; the bars docked in it continue the site's background. Clearing the own colour gives the
// site back its parent's.
TEST_F(Toolbars, APlaceableSitePaintsItsOwnColourAndBitmapBehindItsBars)
{
    // Two sites, so that colour and bitmap are tested apart: this one keeps its default alignment
    // and the other goes to the bottom of the form.
    auto* coloured = new TdxBarDockControl(Form);
    coloured->SetParent(Form);
    coloured->SetBarManager(Manager);
    auto* tiled = new TdxBarDockControl(Form);
    tiled->SetParent(Form);
    tiled->SetAlign(alBottom);
    tiled->SetBarManager(Manager);
    // NewToolbar docks a bar at the form's top edge first; SetDockControl then moves it to the
    // placeable site.
    NewToolbar("Правка"_cp.c_str(), {"Найти"_cp, "Заменить"_cp})->SetDockControl(coloured);
    NewToolbar("Вид"_cp.c_str(), {"Карта"_cp, "Список"_cp})->SetDockControl(tiled);
    EXPECT_FALSE(coloured->GetUseOwnColor());
    EXPECT_TRUE(coloured->GetParentColor());

    // Giving a colour also switches UseOwnColor on, which was off until now.
    coloured->SetOwnColor(TColor(0x80E0FF));
    EXPECT_TRUE(coloured->GetUseOwnColor());
    TBitmap tile;
    tile.SetSize(8, 8);
    // The whole tile is filled with one colour and two opposite quarters are then painted over.
    // The result is a chequered pattern in which a shifted or stretched tile shows up.
    tile.GetCanvas()->GetBrush()->SetColor(TColor(0xD8C0A8));
    tile.GetCanvas()->FillRect({0, 0, 8, 8});
    tile.GetCanvas()->GetBrush()->SetColor(TColor(0xF0E0D0));
    tile.GetCanvas()->FillRect({0, 0, 4, 4});
    tile.GetCanvas()->FillRect({4, 4, 8, 8});
    tiled->SetBackgroundBitmap(&tile);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot("bars_dock_site_background.png"));

    // The empty end of each site, past its bar.
    const int x = coloured->GetClientWidth() - 3;
    EXPECT_EQ(form_test_driver::ReadPixel(coloured, {x, 2}), ColorToRGB(TColor(0x80E0FF)));
    // The pattern starts at the site's client origin, so the remainders by 8 give the tile's
    // pixel. For x = 500 the three points read tile pixels (4, 1), (4, 6) and (7, 1): the second
    // lies in a repainted quarter, the others in the first colour.
    for (const TPoint p : {TPoint{x, 1}, TPoint{x, 6}, TPoint{x - 5, 1}})
        EXPECT_EQ(form_test_driver::ReadPixel(tiled, p), ColorToRGB(tile.GetCanvas()->GetPixels(p.X % 8, p.Y % 8)))
            << p.X << "," << p.Y;

    coloured->SetUseOwnColor(false);
    EXPECT_TRUE(coloured->GetParentColor());
    EXPECT_EQ(coloured->GetColor(), Form->GetColor());
}
} // namespace

namespace
{
// Asks the painter directly with a made-up caption rectangle, without reading anything from the
// screen.
TEST_F(Toolbars, AFloatingCaptionWithoutCaptionButtonsKeepsItsStart)
{
    TdxBar* bar = NewFloatingBar(NewToolbar("Tools", {"Open"}, dsNone));
    TdxBarPainter* painter = WindowOf(bar)->GetPainter();
    TRect caption{4, 4, 100, 20};
    int x = caption.Left + 2;
    // The position is passed by reference and would be moved past buttons standing at the
    // caption's start. It goes in as 4 + 2 = 6 and must come out as 6.
    painter->GetFloatingCaptionTextOffset(WindowOf(bar), x, caption);
    EXPECT_EQ(x, 6) << "no caption buttons: the text starts inside the caption";
}
} // namespace

namespace
{
// When a bar is too short, the buttons used last stay and the others give way, wherever they
// stand. The room is computed so that exactly three buttons and the mark fit.
TEST_F(Toolbars, APersonalisedToolbarShowsTheRecentlyUsedButtonsThatFit)
{
    TdxBar* bar = NewToolbar("Tools", {"Один"_cp, "Два"_cp, "Три"_cp, "Четыре"_cp, "Пять"_cp});
    TdxBarItemLinks* links = bar->GetItemLinks();
    ASSERT_TRUE(links->UsesRecentItems());
    // The second, fourth and fifth buttons are the ones used last.
    for (int i : {1, 3, 4})
        links->GetLink(i)->BringToTopInRecentList(true);
    TdxBarControl* window = WindowOf(bar);
    // Measured while all five buttons are shown, since a button left out later may have no
    // rectangle to read.
    int widths[5];
    for (int i = 0; i < 5; ++i)
        widths[i] = links->GetLink(i)->GetControl()->GetItemRect().Right - links->GetLink(i)->GetControl()->GetItemRect().Left;
    const int frame = Form->GetWidth() - Form->GetClientWidth();
    const int border = window->GetBorderSize(dsTop).cx;
    const int mark = window->GetPainter()->GetMarkSize();
    // A shortened bar keeps room for its mark once: the three recent buttons and the mark fit.
    Form->SetWidth(frame + border + mark + widths[1] + widths[3] + widths[4] + 2);
    test_driver::PumpUntilIdle();
    // Buttons 0 and 2 drop out although they stand before others that stay. The links shown keep
    // the toolbar's order 1, 3, 4 and are not sorted by use.
    ASSERT_EQ(links->GetShownLinkCount(), 3);
    EXPECT_EQ(links->GetShownLink(0), links->GetLink(1));
    EXPECT_EQ(links->GetShownLink(1), links->GetLink(3));
    EXPECT_EQ(links->GetShownLink(2), links->GetLink(4));
    EXPECT_EQ(links->GetRecentLinkCount(), 3);

    // Wide enough for all five again. The count of recent links then is -1, which means no
    // selection, and not 5.
    Form->SetWidth(600);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(links->GetShownLinkCount(), 5);
    EXPECT_EQ(links->GetRecentLinkCount(), -1) << "all fit: every link shows";
}

// A press on the finger must reach the drag loop with the bar's own window, and a press on a
// button must not.
TEST_F(Toolbars, PressingTheFingerHandsTheBarToTheDragLoop)
{
    TdxBar* bar = NewToolbar("Tools", {"Open", "Save"});
    std::vector<TdxBarControl*> dragged;
    // The hook notes the window that the loop is called for, so the test can count the drags.
    TdxBarControl::DragDockLoopHook = [&dragged](TdxBarControl* window) { dragged.push_back(window); };
    TdxBarControl* window = WindowOf(bar);
    test_driver::Click(WindowPoint(window, 1, window->GetHeight() / 2));
    TdxBarItemLinks* links = bar->GetItemLinks();
    const TRect button = links->GetLink(0)->GetControl()->GetItemRect();
    test_driver::Click(window->ClientToScreen({(button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2}));
    // Cleared before the checks: a failing ASSERT leaves the test at once, and a hook left behind
    // would still refer to the local vector.
    TdxBarControl::DragDockLoopHook = nullptr;
    ASSERT_EQ(dragged.size(), 1u) << "the finger drags, a button does not";
    EXPECT_EQ(dragged[0], window);
}
} // namespace

namespace
{
// DockControl and DockingStyle depend on each other. Docking in a site gives the bar the style of
// that site, and setting a style takes the bar out of the site.
TEST_F(Toolbars, ABarDocksInAPlaceableSiteAndLeavesItForANewStyle)
{
    auto* site = new TdxBarDockControl(Form);
    site->SetParent(Form);
    site->SetAlign(alBottom);
    site->SetBarManager(Manager);
    TdxBar* bar = NewToolbar("Tools", {"Открыть"_cp, "Сохранить"_cp});
    bar->SetDockControl(site);
    test_driver::PumpUntilIdle();
    TdxBarControl* window = WindowOf(bar);
    EXPECT_EQ(bar->GetDockingStyle(), dsBottom) << "the site's style";
    EXPECT_EQ(window->GetParent(), site);
    EXPECT_EQ(site->GetHeight(), window->GetHeight());
    EXPECT_EQ(Site(dsTop)->GetHeight(), 0) << "the edge site it left is empty";

    bar->SetDockingStyle(dsTop);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(bar->GetDockControl(), nullptr);
    // The pointer from before is used on purpose: the bar keeps its window and only the parent
    // changes.
    EXPECT_EQ(window->GetParent(), Site(dsTop));
    EXPECT_EQ(site->GetHeight(), 0);

    bar->SetDockControl(site);
    test_driver::PumpUntilIdle();
    // The window pointer held above is invalid from here on, so the checks ask the bar itself.
    delete site;  // the bar's window goes with it and the bar floats
    EXPECT_EQ(bar->GetDockControl(), nullptr);
    EXPECT_EQ(bar->GetDockingStyle(), dsNone);
    EXPECT_EQ(bar->GetBarControl(), nullptr);
}
} // namespace

namespace
{
// A bar that wraps while docked at the side turns its rows into columns, and the column with the
// first buttons stands at the right.
TEST_F(Toolbars, AWrappingBarDockedLeftLaysItsRowsOutAsColumnsFromTheRight)
{
    // Built by hand because NewToolbar shows its bar at once, while this one is to be set to
    // several lines before it is shown.
    TdxBar* bar = NewBar("Left");
    for (const AnsiString& text : {"Первая"_cp, "Вторая"_cp, "Третья"_cp, "Четвёртая"_cp, "Пятая"_cp, "Шестая"_cp})
        bar->GetItemLinks()->AddItem(NewButton(text));
    bar->SetMultiLine(true);
    bar->SetDockingStyle(dsLeft);
    bar->SetVisible(true);
    // Too low for six captions one below the other, so the bar has to wrap.
    Form->SetHeight(260);
    test_driver::PumpUntilIdle();
    TdxBarControl* window = WindowOf(bar);
    TdxBarItemLinks* links = bar->GetItemLinks();
    const TRect client = window->GetClientRect();
    const TRect first = links->GetLink(0)->GetControl()->GetItemRect();
    const TRect last = links->GetLink(5)->GetControl()->GetItemRect();
    EXPECT_EQ(first.Right, client.Right) << "the first column stands at the right";
    // The same as last.Right <= first.Left: the columns may touch but not overlap.
    EXPECT_LT(last.Right, first.Left + 1) << "the next column left of it";
    for (int i = 0; i < 6; ++i) {
        const TRect r = links->GetLink(i)->GetControl()->GetItemRect();
        EXPECT_GE(r.Top, 0);
        EXPECT_LE(r.Bottom, client.Bottom) << i;
        EXPECT_GE(r.Left, 0) << i;
    }
    EXPECT_EQ(Site(dsLeft)->GetWidth(), window->GetWidth());
}
} // namespace

namespace
{
// The sunken border belongs to the site and not to its client area, so the bars inside keep their
// place and the site gets larger around them.
TEST_F(Toolbars, ASunkenSiteGrowsByItsBorderAndADoubleClickOnItStartsCustomizing)
{
    TdxBar* bar = NewToolbar("Tools", {"Open"});
    TdxDockControl* site = Site(dsTop);
    const int plain = site->GetHeight();
    // The field is set directly, which changes no existing window. The site's window is made again
    // to get the border, and then UpdateDock computes the new height.
    Manager->FSunkenBorder = true;
    site->RecreateWnd();
    site->UpdateDock();
    test_driver::PumpUntilIdle();
    // One pixel each above and below: a site of 26 becomes 28 high while its client area stays at
    // 26.
    EXPECT_EQ(site->GetHeight(), plain + 2);
    EXPECT_EQ(WindowOf(bar)->GetTop(), 0) << "inside the border";
    EXPECT_EQ(site->GetClientHeight(), plain);

    ASSERT_FALSE(Manager->IsCustomizing());
    // Twenty pixels before the right end is bare site, as the single short button lies at the
    // left.
    test_driver::DoubleClick(site->ClientToScreen({site->GetClientWidth() - 20, plain / 2}));
    EXPECT_TRUE(Manager->IsCustomizing());
    Manager->SetCustomizing(false);
}
} // namespace

// A press and release on a docked toolbar's button runs the button's click once; on a disabled
// button nothing runs.
TEST_F(Toolbars, ClickingADockedButtonRunsItsClick)
{
    TdxBar* bar = NewToolbar("Main", {"Найти"_cp, "Печать"_cp});
    int clicks = 0;
    // The cast holds because NewToolbar fills its bars with TdxBarButton items.
    auto* find = static_cast<TdxBarButton*>(bar->GetItemLinks()->GetLink(0)->GetItem());
    find->OnClick = TNotifyEvent([&clicks](TObject*) { ++clicks; });
    TdxBarControl* window = WindowOf(bar);
    const TRect r = bar->GetItemLinks()->GetLink(0)->GetItemRect();
    const TPoint centre = window->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    test_driver::Click(centre);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(GetActiveBarControl(), nullptr);
    // The click goes to the same point as before, so the unchanged count is due to the disabled
    // button and not to a miss.
    find->SetEnabled(false);
    test_driver::Click(centre);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(clicks, 1);
}

// A link added at run time shows on the toolbar's window at once, and a link moved, beginning a
// group or removed takes its place with it, without anyone rebuilding the window.
TEST_F(Toolbars, TheWindowFollowsLinksAddedMovedAndRemovedAtRunTime)
{
    TdxBar* bar = NewToolbar("Main", {"Найти"_cp, "Печать"_cp});
    TdxBarControl* window = WindowOf(bar);
    TdxBarItemLinks* links = bar->GetItemLinks();
    // The width and the first button's place are kept to compare with at the end, when the added
    // link is gone again.
    const int width = window->GetWidth();
    const TRect first = links->GetLink(0)->GetItemRect();
    TdxBarItemLink* added = links->AddItem(NewButton("Сохранить"_cp));
    test_driver::PumpUntilIdle();
    ASSERT_NE(added->GetControl(), nullptr);
    EXPECT_EQ(added->GetItemRect().Left, links->GetLink(1)->GetItemRect().Right);
    EXPECT_GT(window->GetWidth(), width);

    // The new link goes from index 2 to 0, so index 1 now is the button that was first.
    links->MoveLink(2, 0);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(added->GetItemRect().Right, links->GetLink(1)->GetItemRect().Left);
    links->GetLink(1)->SetBeginGroup(true);
    test_driver::PumpUntilIdle();
    EXPECT_GT(links->GetLink(1)->GetItemRect().Left, added->GetItemRect().Right) << "a separator comes between";
    // Taken back before the link is deleted, or the room for the separator could remain and the
    // final width would differ from the one at the start.
    links->GetLink(1)->SetBeginGroup(false);

    // Deleting the link also takes it out of the bar's links. The bar must return to its old
    // width, with the first button exactly where it was.
    delete added;
    test_driver::PumpUntilIdle();
    EXPECT_EQ(window->GetWidth(), width);
    EXPECT_EQ(links->GetLink(0)->GetItemRect(), first);
}

namespace
{
// A shortened bar of a look without quick customizing reserves its mark's room once: the links
// that fit beside the mark all show.
TEST_F(Toolbars, AShortenedBarShowsEveryLinkThatFitsBesideItsMark)
{
    // The style is set before the bars are made, so they are measured in this look from the start.
    Manager->SetStyle(bmsStandard);
    TdxBar* first = NewToolbar("First", {"Open", "Save"});
    TdxBar* second = NewToolbar("Second", {"Cut", "Copy", "Paste"}, dsTop, 0, 400);
    TdxBarControl* a = WindowOf(first);
    TdxBarControl* b = WindowOf(second);
    ASSERT_FALSE(b->IsMarkVisible()) << "a bar at full length shows no mark in this look";
    TdxBarItemLinks* links = second->GetItemLinks();
    // Both widths are read at full length; the width given to the form below depends on them.
    const int w0 = links->GetLink(0)->GetControl()->GetItemRect().Width();
    const int w1 = links->GetLink(1)->GetControl()->GetItemRect().Width();
    const int mark = b->GetPainter()->GetMarkSize();
    // Room for two buttons, the mark and 5 pixels to spare; a shortened bar of this look shows its
    // finger too.
    TdxBarPainter* painter = b->GetPainter();
    // The finger's width comes in and the border's extra goes out. With borders of 6, a finger of
    // 10 and an extra of 3 this gives 13; buttons of 50 and 40 and a mark of 11 then make a room
    // of 119 with the 5 spare pixels.
    const int border = b->GetBorderSize(dsTop).cx + painter->GetFingerWidth() - painter->GetBorderExtra();
    const int room = border + w0 + w1 + mark + 5;
    // The first bar keeps its full length, so whatever the client area has beyond that is the
    // second bar's room.
    Form->SetWidth(a->GetWidth() + room + (Form->GetWidth() - Form->GetClientWidth()));
    test_driver::PumpUntilIdle();
    ASSERT_EQ(b->GetWidth(), room);
    ASSERT_TRUE(b->GetTruncated());
    EXPECT_EQ(b->GetViewInfo()->GetItemControlViewInfoCount(), 2);
    const TRect second1 = links->GetLink(1)->GetControl()->GetItemRect();
    EXPECT_EQ(second1.Right, w0 + w1);
    EXPECT_EQ(b->GetClientWidth() - second1.Right, mark + 5) << "the mark and the spare pixels, no more";
}

// What the sites were told of redrawing, in order.
std::vector<std::pair<HWND, WPARAM>> gRedrawLog;
// Global like the log, because a hook procedure is a plain function and gets no pointer to the
// test's own data.
HHOOK gRedrawHook = nullptr;

// WH_CALLWNDPROC shows messages sent to windows of the hooked thread before their window procedure
// runs. A wParam of 0 stops redrawing and 1 allows it again. A negative code has to be passed on
// without looking at the message.
LRESULT RecordRedraw(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code >= 0 && message->message == WM_SETREDRAW)
        gRedrawLog.emplace_back(message->hwnd, message->wParam);
    return CallNextHookEx(gRedrawHook, code, wParam, lParam);
}

TEST_F(Toolbars, AnUpdateBracketFreezesTheSitesOnceAndRebuildsTheBarsThatChangedInIt)
{
    TdxBar* bar = NewToolbar("A", {"One", "Two"});
    // Every edge site of the form is frozen, the empty ones too.
    std::vector<std::pair<HWND, WPARAM>> frozen, thawed;
    // The order of the styles matters: the log is compared entry by entry, so the sites have to be
    // frozen in this same order and later released in it.
    for (TdxBarDockingStyle style : {dsLeft, dsTop, dsRight, dsBottom}) {
        frozen.emplace_back(Site(style)->Handle(), 0);
        thawed.emplace_back(Site(style)->Handle(), 1);
    }
    // Building the toolbar may have left entries, so the log is emptied just before the hook is
    // set.
    gRedrawLog.clear();
    gRedrawHook = SetWindowsHookExA(WH_CALLWNDPROC, &RecordRedraw, nullptr, GetCurrentThreadId());

    TdxBarItemLink* second = bar->GetItemLinks()->GetLink(1);
    TRect before;
    WindowOf(bar)->GetItemControlRect(second->GetControl(), before);
    // Two nested brackets. The first call freezes the sites, and the second must add nothing to
    // the log.
    Manager->BeginUpdate();
    Manager->BeginUpdate();
    TdxBarItemLink* added = bar->GetItemLinks()->AddItem(NewButton("Three"));
    second->GetItem()->SetCaption("Second and longer");
    EXPECT_EQ(added->GetControl(), nullptr) << "the bar waits for the bracket's end";
    EXPECT_TRUE(WindowOf(bar)->IsRebuildPending());
    // Ends the inner bracket. The log still holds the four freezing messages and no release.
    Manager->EndUpdate();
    EXPECT_EQ(gRedrawLog, frozen) << "only the outer pair acts";
    // Ends the outer bracket, which releases the sites and rebuilds the bar within the call: no
    // messages are pumped before the checks below.
    Manager->EndUpdate();
    UnhookWindowsHookEx(gRedrawHook);
    gRedrawHook = nullptr;

    // The whole expected log is the four freezes followed by the four releases, eight entries in
    // all.
    frozen.insert(frozen.end(), thawed.begin(), thawed.end());
    EXPECT_EQ(gRedrawLog, frozen);
    ASSERT_NE(added->GetControl(), nullptr);
    EXPECT_FALSE(WindowOf(bar)->IsRebuildPending());
    TRect last;
    WindowOf(bar)->GetItemControlRect(added->GetControl(), last);
    TRect after;
    WindowOf(bar)->GetItemControlRect(second->GetControl(), after);
    EXPECT_GT(after.Width(), before.Width()) << "the longer caption was measured again";
    EXPECT_GE(last.Left, after.Right) << "the new button is laid out after the others";
    EXPECT_GT(last.Width(), 0);
}
} // namespace

namespace
{
// Arrows, Tab and every other key go to a toolbar window rather than to dialog navigation.
TEST_F(Toolbars, AToolbarWindowWantsArrowsTabAndAllKeys)
{
    TdxBar* bar = NewToolbar("Tools", {"Open", "Save"});
    // The whole answer is compared, so a further flag would fail the test just as a lacking one
    // would.
    EXPECT_EQ(SendMessage(WindowOf(bar)->Handle(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS);
}
} // namespace
