/*
 * Drives toolbar drags with posted mouse and key input and checks where the bar ends up: along its
 * row, in a new row, in another site or floating. Drag posts the whole gesture, and pumping the
 * messages then runs the move loop. To look at a bar in the middle of a move, a test leaves out
 * the release and queues idle actions, which run in turn while the loop waits. Time comes from a
 * headless clock that the actions advance by hand, so the docking delay is exact. A move left
 * without a release needs one from a queued action, or Esc, to finish before TearDown checks that
 * nothing is still moving.
 */
#include "tests/controls/bars/bar_toolbar_test_support.h"

#include "controls/bars/bar_move_loop.h"
#include "controls/bars/bar_toolbar_layout.h"
#include "platform/forms/custom_panel.h"
#include "platform/user/layered_windows.h"
#include "platform/rtl/clock.h"
#include "platform/user/display_backend.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"

#include <gtest/gtest.h>

namespace
{
// The row a point across a site matches is the row the centre line was asked for.
TEST(DockRowCentre, MatchesTheRowItWasAskedFor)
{
    // Each span starts where the one before it ends, so the three rows fill 0 to 74 without a gap,
    // and 74 is also the size passed to both functions below.
    const std::vector<TdxDockSpan> rows{{0, 26}, {26, 48}, {48, 74}};
    struct Case
    {
        bool Leading;
        int Index;
        bool NewRow;
    };
    // Index 3 is one past the last row, so it is used just with NewRow set, where it stands for a
    // row opened after all the others.
    const Case cases[] = {{true, 0, false}, {true, 1, false},  {true, 2, false}, {true, 0, true},
                          {true, 2, true},  {true, 3, true},   {false, 0, false}, {false, 1, false},
                          {false, 2, false}, {false, 1, true}, {false, 3, true}};
    for (const Case& c : cases) {
        // The test is a round trip: the centre computed for a row is handed to the function that
        // finds the row at a point. It pins no pixel values, only that the two functions agree on
        // the index and on whether a new row opens.
        const int centre = DockRowCentre(rows, c.Leading, 74, kDockingZoneSize, c.Index, c.NewRow);
        bool newRow = false;
        EXPECT_EQ(DockRowIndexAtPoint(rows, c.Leading, 74, centre, kDockingZoneSize, newRow), c.Index)
            << c.Leading << " " << c.Index << " " << c.NewRow;
        EXPECT_EQ(newRow, c.NewRow) << c.Leading << " " << c.Index;
    }
}

class MoveLoop : public ToolbarTest
{
protected:
    // Queued actions hold references to locals of the test body, so leftovers are dropped before
    // anything can pump again. The checks that the move, its timer and the mouse capture are gone
    // come before the base class takes the windows down.
    void TearDown() override
    {
        test_driver::ClearIdleActions();
        EXPECT_FALSE(BarMoveState().Moving);
        EXPECT_EQ(BarMoveWaitTimer(), 0u) << "the wait timer goes with the move";
        EXPECT_EQ(GetCapture(), nullptr);
        ToolbarTest::TearDown();
    }
    // A point on the finger of a docked bar (screen).
    TPoint Finger(TdxBar* bar)
    {
        // One pixel in from the left edge and halfway down, which suits a bar lying flat. A bar
        // docked upright is grabbed near its top edge instead.
        TdxBarControl* window = WindowOf(bar);
        return WindowPoint(window, 1, window->GetHeight() / 2);
    }
    // A point on the caption of a floating bar (screen).
    TPoint Caption(TdxBar* bar)
    {
        TdxBarControl* window = WindowOf(bar);
        const TPoint client = window->ClientToScreen({0, 0});
        RECT r;
        ::GetWindowRect(window->Handle(), &r);
        // The caption lies between the window's top edge and the top of its client area, so the
        // midpoint of the two falls inside it. With a window top at 300 and a client top at 320, Y
        // would be 310.
        const TPoint p{r.Left + window->GetWidth() / 3, (r.Top + client.Y) / 2};
        // Makes the window work out its hit code for this point. A point that misses the caption
        // then fails here, and not later as a drag that never starts.
        SendMessage(window->Handle(), WM_NCHITTEST, 0, MAKELPARAM(p.X, p.Y));
        EXPECT_EQ(window->GetHitCode(), HTCAPTION);
        return p;
    }
    // Presses at from, moves through the points and releases. Without the release nothing runs
    // yet: the test queues what happens while the loop waits, then pumps.
    void Drag(const TPoint& from, std::initializer_list<TPoint> path, bool release = true)
    {
        // The cursor is brought to the starting point before the button goes down there.
        PostNativeMouse(NativeMouseAction::Move, from);
        PostNativeMouse(NativeMouseAction::Press, from);
        // Starting from the press point means an empty path still releases somewhere sensible, at
        // the place where the button went down.
        TPoint last = from;
        for (const TPoint& p : path) {
            PostNativeMouse(NativeMouseAction::Move, p);
            last = p;
        }
        if (!release)
            return;
        PostNativeMouse(NativeMouseAction::Release, last);
        test_driver::PumpUntilIdle();
    }
    TdxBar* Floating(const char* caption)
    {
        TdxBar* bar = NewToolbar(caption, {"Open", "Save"}, dsNone);
        // The bar is hidden while its floating position is set and shown afterwards, so it first
        // appears at 300, 300. The pump lets the window settle before a test measures it.
        bar->SetVisible(false);
        bar->SetFloatLeft(300);
        bar->SetFloatTop(300);
        bar->SetDockingStyle(dsNone);
        bar->SetVisible(true);
        test_driver::PumpUntilIdle();
        return bar;
    }
};

TEST_F(MoveLoop, ADockedBarMovesAlongItsRowAndToANewRow)
{
    TdxBar* first = NewToolbar("First", {"One", "Two"});
    TdxBar* bar = NewToolbar("Tools", {"Open", "Save"}, dsTop, 0, 200);
    TdxDockControl* site = Site(dsTop);
    const int h = WindowOf(bar)->GetHeight();
    ASSERT_EQ(WindowOf(bar)->GetLeft(), 200);

    // Along the row, with the cursor wandering a few pixels across it: the grabbed spot follows.
    const TPoint f = Finger(bar);
    // The last point is 60 to the right of the press, which takes the bar from 200 to 260. The 3
    // and 4 pixels across the row are too little to open another one.
    Drag(f, {{f.X + 20, f.Y + 3}, {f.X + 60, f.Y - 4}});
    EXPECT_EQ(bar->GetDockingStyle(), dsTop);
    EXPECT_EQ(site->GetRows()->RowCount(), 1);
    EXPECT_EQ(WindowOf(bar)->GetLeft(), 260);
    EXPECT_EQ(bar->GetDockedLeft(), 260);
    EXPECT_FALSE(WindowOf(bar)->IsMoving());

    // Down by a row's height: a second row opens for it.
    const TPoint g = Finger(bar);
    // The net movement is 100 to the left and one bar height down. From 260 the bar comes to 160,
    // in a row of its own below the first, so the site becomes two heights tall.
    Drag(g, {{g.X, g.Y + h / 2}, {g.X - 100, g.Y + h}});
    ASSERT_EQ(site->GetRows()->RowCount(), 2);
    EXPECT_EQ(first->GetRow(), 0);
    EXPECT_EQ(bar->GetRow(), 1);
    EXPECT_EQ(WindowOf(bar)->GetTop(), WindowOf(first)->GetHeight());
    EXPECT_EQ(WindowOf(bar)->GetLeft(), 160);
    EXPECT_EQ(site->GetHeight(), 2 * h);

    // And back up into the first row.
    const TPoint k = Finger(bar);
    // The grab point was measured again because the bar has moved. One height up brings it back to
    // the first row, and the row it leaves empty must go, or the site would keep its double
    // height.
    Drag(k, {{k.X, k.Y - h}});
    EXPECT_EQ(site->GetRows()->RowCount(), 1);
    EXPECT_EQ(bar->GetRow(), 0);
    EXPECT_EQ(site->GetHeight(), h);
}

TEST_F(MoveLoop, ADockedBarChangesSiteAtOnceAndFloatsWhenDraggedAway)
{
    TdxBar* bar = NewToolbar("Tools", {"Open", "Save"});
    const TPoint f = Finger(bar);
    const TPoint formTop = Form->ClientToScreen({0, 0});
    // Down the form's left edge, below the top site's zone: the left site takes it without waiting.
    const TPoint left{formTop.X + 4, formTop.Y + 120};
    // No clock is advanced here, so the change from the top site to the left one cannot depend on
    // the docking delay.
    Drag(f, {{f.X + 2, f.Y + 60}, left});
    ASSERT_EQ(bar->GetDockingStyle(), dsLeft);
    TdxBarControl* window = WindowOf(bar);
    EXPECT_EQ(window->GetParent(), Site(dsLeft));
    EXPECT_TRUE(IsWindowVisible(window->Handle()));
    EXPECT_GT(window->GetHeight(), window->GetWidth()) << "docked left, the bar stands upright";

    // Into the middle of the form: it floats there, the cursor over the caption.
    const TPoint g = WindowPoint(window, window->GetWidth() / 2, 1);
    const TPoint middle{formTop.X + 260, formTop.Y + 170};
    Drag(g, {{g.X + 100, g.Y + 30}, middle});
    ASSERT_EQ(bar->GetDockingStyle(), dsNone);
    window = WindowOf(bar);
    EXPECT_EQ(window->GetParent(), nullptr);
    EXPECT_TRUE(IsWindowVisible(window->Handle()));
    RECT r;
    ::GetWindowRect(window->Handle(), &r);
    EXPECT_TRUE(PtInRect(TRect{r.Left, r.Top, r.Right, r.Bottom}, middle)) << "the window stays under the cursor";
    // The stored floating position has to match the real window rectangle, not merely the point
    // the cursor reached.
    EXPECT_EQ(bar->GetFloatLeft(), r.Left);
    EXPECT_EQ(bar->GetFloatTop(), r.Top);
}

TEST_F(MoveLoop, AFloatingBarDocksOnlyOnceTheMouseRestsOverASite)
{
    TdxBar* bar = Floating("Tools");
    TdxDockControl* top = Manager->GetDockSite(dsTop);
    const TPoint over = top->ClientToScreen({250, 4});
    const TPoint c = Caption(bar);

    // Moving on and letting go: it stays floating.
    Drag(c, {{c.X - 50, c.Y - 100}, over, {over.X + 10, over.Y}});
    EXPECT_EQ(bar->GetDockingStyle(), dsNone);

    // Resting WaitForDockingTime (21 ms) there: it docks at the top.
    const TPoint c2 = Caption(bar);
    Drag(c2, {{c2.X - 50, c2.Y - 100}, over}, false);
    // The first step reaches 10 ms, short of the 21 ms delay, and the second brings the total to
    // 25 ms, past it. The release is queued last, because letting go earlier would end the move
    // while the bar still floats.
    test_driver::QueueIdleAction([] { HeadlessClock()->Advance(10); });
    test_driver::QueueIdleAction([&] { EXPECT_EQ(bar->GetDockingStyle(), dsNone) << "10 ms is too early"; });
    test_driver::QueueIdleAction([] { HeadlessClock()->Advance(15); });
    test_driver::QueueIdleAction([&] { PostNativeMouse(NativeMouseAction::Release, over); });
    test_driver::PumpUntilIdle();
    ASSERT_EQ(bar->GetDockingStyle(), dsTop);
    EXPECT_EQ(WindowOf(bar)->GetParent(), top);
    EXPECT_TRUE(IsWindowVisible(WindowOf(bar)->Handle()));
}

TEST_F(MoveLoop, CtrlKeepsTheBarFloating)
{
    TdxBar* bar = Floating("Tools");
    const TPoint over = Manager->GetDockSite(dsTop)->ClientToScreen({250, 4});
    const TPoint c = Caption(bar);
    // The key goes down before the drag begins and comes up after the move has ended, so Ctrl
    // holds for the whole gesture.
    PostNativeKey(VK_CONTROL, true);
    Drag(c, {{c.X - 50, c.Y - 100}, over}, false);
    // 50 ms is well over the 21 ms delay, so it is Ctrl that keeps the bar from docking and not a
    // lack of time.
    test_driver::QueueIdleAction([] { HeadlessClock()->Advance(50); });
    test_driver::QueueIdleAction([&] { PostNativeMouse(NativeMouseAction::Release, over); });
    test_driver::PumpUntilIdle();
    PostNativeKey(VK_CONTROL, false);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(bar->GetDockingStyle(), dsNone);

    // A docked bar over its own site with Ctrl going down mid-drag floats at once, no move needed.
    TdxBar* docked = NewToolbar("Docked", {"One"});
    const TPoint f = Finger(docked);
    Drag(f, {{f.X + 30, f.Y}}, false);
    // No mouse message follows the key before the check in the next action, so the key press by
    // itself must make the bar float.
    test_driver::QueueIdleAction([] { PostNativeKey(VK_CONTROL, true); });
    test_driver::QueueIdleAction([&] {
        EXPECT_EQ(docked->GetDockingStyle(), dsNone);
        PostNativeMouse(NativeMouseAction::Release, {f.X + 30, f.Y});
    });
    test_driver::PumpUntilIdle();
    PostNativeKey(VK_CONTROL, false);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(docked->GetDockingStyle(), dsNone);
}

TEST_F(MoveLoop, TheLeftSiteWinsWhereItsZoneMeetsTheTopOne)
{
    TdxBar* bar = NewToolbar("Tools", {"Open", "Save"}, dsTop, 0, 100);
    TdxDockControl* top = Site(dsTop);
    const TPoint formTop = Form->ClientToScreen({0, 0});
    // Just below the top site: inside its zone and the left site's.
    const TPoint corner{formTop.X + 3, formTop.Y + top->GetHeight() + 16};
    TdxDockControl* site = nullptr;
    // The lookup is checked directly first, with the site it returns, and the real drag to the
    // same point must then give the same result.
    ASSERT_EQ(FindDockStyle(bar, corner, site), dsLeft);
    EXPECT_EQ(site, Site(dsLeft));
    const TPoint f = Finger(bar);
    Drag(f, {corner});
    EXPECT_EQ(bar->GetDockingStyle(), dsLeft);
}

TEST_F(MoveLoop, EscEndsTheMoveWhereTheLastStepPutTheBar)
{
    TdxBar* bar = NewToolbar("Tools", {"Open", "Save"});
    const TPoint formTop = Form->ClientToScreen({0, 0});
    const TPoint middle{formTop.X + 260, formTop.Y + 170};
    const TPoint f = Finger(bar);
    Drag(f, {middle}, false);
    // The drag was posted without a release, so Esc is what ends the loop here. The bar stays
    // floating where the last step left it and does not go back to the top site.
    test_driver::QueueIdleAction([] { PostNativeKey(VK_ESCAPE, true); });
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(BarMoveState().Moving);
    EXPECT_EQ(bar->GetDockingStyle(), dsNone);
    // Later moves do not drag it any more.
    const TPoint floatAt{bar->GetFloatLeft(), bar->GetFloatTop()};
    // The button is still down from the drag, so a move and then a release are sent to show that
    // the finished move no longer follows them. The key is let up as well, so that it does not
    // stay pressed.
    PostNativeMouse(NativeMouseAction::Move, {middle.X + 40, middle.Y + 40});
    PostNativeMouse(NativeMouseAction::Release, {middle.X + 40, middle.Y + 40});
    PostNativeKey(VK_ESCAPE, false);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(bar->GetFloatLeft(), floatAt.X);
    EXPECT_EQ(bar->GetFloatTop(), floatAt.Y);
}

TEST_F(MoveLoop, NotDockingRulesHoldTheBar)
{
    // A bar that may not float stays in its site however far it goes.
    TdxBar* bar = NewToolbar("Tools", {"Open", "Save"});
    // With dsNone in the set floating is ruled out. The drag ends in the middle of the form, a
    // place where an unrestricted bar would float, yet the bar keeps its top site.
    bar->FNotDocking.Include(dsNone);
    const TPoint formTop = Form->ClientToScreen({0, 0});
    const TPoint f = Finger(bar);
    Drag(f, {{formTop.X + 260, formTop.Y + 170}});
    EXPECT_EQ(bar->GetDockingStyle(), dsTop);

    // The manager's rule keeps it off the left edge; the event may overrule it.
    bar->FNotDocking.Exclude(dsNone);
    Manager->FNotDocking.Include(dsLeft);
    TdxDockControl* site = nullptr;
    const TPoint left{formTop.X + 4, formTop.Y + 150};
    EXPECT_EQ(FindDockStyle(bar, left, site), dsNone);
    // The handler receives the answer the rules gave and may change it. It keeps a true answer and
    // turns a refusal into a yes for dsLeft, so the same point that gave dsNone now gives the left
    // site.
    Manager->OnDocking = TdxBarCanDockingEvent(
        [](TdxBar*, TdxBarDockingStyle style, TObject*, bool& can) { can = can || style == dsLeft; });
    EXPECT_EQ(FindDockStyle(bar, left, site), dsLeft);
}

TEST_F(MoveLoop, ASiteCoveredAtThePointByAnotherWindowIsPassedOver)
{
    TdxBar* bar = NewToolbar("Tools", {"Open", "Save"});
    auto* holder = new TPanel(Form);
    holder->SetParent(Form);
    // In form coordinates the holder starts at 20, 120 and the cover spans 20 to 170 across and
    // 100 to 150 down. The open point lies at 270, 124, clear of the cover, and the covered point
    // at 80, 124, beneath it.
    holder->SetBounds(20, 120, 300, 100);
    auto* site = new TdxBarDockControl(Form);
    site->SetParent(holder);
    site->SetBarManager(Manager);
    auto* cover = new TPanel(Form);
    cover->SetParent(Form);
    cover->SetBounds(20, 100, 150, 50);
    test_driver::PumpUntilIdle();
    // Raises the cover above its sibling, the holder. The zero position and size are ignored
    // because of the flags.
    SetWindowPos(cover->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_EQ(site->GetHeight(), 0) << "an empty site at run time";
    const TPoint open = holder->ClientToScreen({250, 4});
    const TPoint covered = holder->ClientToScreen({60, 4});
    TdxDockControl* found = nullptr;
    EXPECT_EQ(FindDockStyle(bar, open, found), dsTop);
    // The style alone would not tell this site from the form's own top one, so the returned
    // pointer is compared too.
    EXPECT_EQ(found, site);
    EXPECT_EQ(FindDockStyle(bar, covered, found), dsNone);
    EXPECT_EQ(found, nullptr);
    // Moved aside, the cover no longer hides the site there.
    cover->SetLeft(330);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(FindDockStyle(bar, covered, found), dsTop);
    EXPECT_EQ(found, site);
}

// A docked bar dragged off its site floats in the window prepared when the move began, and docks
// back into the window it had; the one not in use goes when the move ends.
TEST_F(MoveLoop, EachShapeKeepsItsWindowThroughADragThereAndBack)
{
    TdxBar* bar = NewToolbar("Tools", {"Open", "Save"}, dsTop, 0, 100);
    // A value other than fully opaque, so the checks below can tell whether the floating window
    // took it over.
    bar->FAlphaBlendValue = 180;
    TdxBarControl* window = WindowOf(bar);
    TdxDockControl* top = Site(dsTop);
    const HWND docked = window->Handle();
    const TPoint formTop = Form->ClientToScreen({0, 0});
    const TPoint middle{formTop.X + 260, formTop.Y + 170};
    const TPoint over = top->ClientToScreen({150, 4});
    HWND floating = nullptr;
    const TPoint f = Finger(bar);
    Drag(f, {middle}, false);
    test_driver::QueueIdleAction([&] {
        ASSERT_EQ(bar->GetDockingStyle(), dsNone);
        // The control object stays the same through the whole drag. What changes is the window
        // behind its Handle, so both handles are kept and compared.
        ASSERT_EQ(WindowOf(bar), window);
        floating = window->Handle();
        EXPECT_NE(floating, docked);
        EXPECT_EQ(window->GetDockedHandle(), docked);
        EXPECT_EQ(window->GetFloatingHandle(), floating);
        EXPECT_EQ(FindControl(floating), window);
        // The docked window is hidden and not destroyed while the bar floats, since the drag may
        // still bring the bar back into it.
        EXPECT_TRUE(IsWindow(docked));
        EXPECT_FALSE(IsWindowVisible(docked));
        EXPECT_TRUE(IsWindowVisible(floating));
        EXPECT_EQ(GetWindowLong(floating, GWL_STYLE) & LONG(WS_CHILD), 0);
        // The floating window shows the bar's translucency.
        BYTE alpha = 0;
        EXPECT_TRUE(GetLayeredWindowAttributes(floating, nullptr, &alpha, nullptr));
        EXPECT_EQ(alpha, 180);
        EXPECT_EQ(HeadlessNativeOpacity(floating), 180);
        // The next step is posted from inside the action, after the checks, so the bar cannot
        // leave the floating state before it has been examined.
        PostNativeMouse(NativeMouseAction::Move, over);
    });
    // 25 ms is more than the 21 ms a floating bar must rest over a site before it docks.
    test_driver::QueueIdleAction([] { HeadlessClock()->Advance(25); });
    test_driver::QueueIdleAction([&] {
        ASSERT_EQ(bar->GetDockingStyle(), dsTop);
        EXPECT_EQ(window->Handle(), docked) << "back in the window it had";
        EXPECT_EQ(::GetParent(docked), top->Handle());
        EXPECT_TRUE(IsWindowVisible(docked));
        // Until the button is released the floating window is also kept, hidden, in case the bar
        // is dragged off again.
        EXPECT_TRUE(IsWindow(floating));
        EXPECT_FALSE(IsWindowVisible(floating));
        PostNativeMouse(NativeMouseAction::Release, over);
    });
    test_driver::PumpUntilIdle();
    EXPECT_EQ(window->Handle(), docked);
    EXPECT_FALSE(IsWindow(floating)) << "the window not in use goes with the move";
    EXPECT_EQ(FindControl(floating), nullptr);
    EXPECT_EQ(window->GetDockedHandle(), nullptr);
    EXPECT_EQ(window->GetFloatingHandle(), nullptr);
    EXPECT_EQ(GetWindowLong(docked, GWL_EXSTYLE) & LONG(WS_EX_LAYERED), 0) << "a docked bar is opaque";
    // The docked window has no sibling after it and is the site's first child, which together show
    // that the site holds no other window.
    EXPECT_EQ(GetWindow(docked, GW_HWNDNEXT), nullptr) << "the site holds the bar's window alone";
    EXPECT_EQ(GetWindow(top->Handle(), GW_CHILD), docked);
}

// A floating bar docked by the drag and floated again by it is back in its own window; the
// docked one made for the move goes.
TEST_F(MoveLoop, AFloatingBarDockedAndFloatedAgainKeepsItsWindow)
{
    TdxBar* bar = Floating("Tools");
    TdxBarControl* window = WindowOf(bar);
    const HWND floating = window->Handle();
    TdxDockControl* top = Manager->GetDockSite(dsTop);
    const TPoint over = top->ClientToScreen({250, 4});
    const TPoint formTop = Form->ClientToScreen({0, 0});
    const TPoint middle{formTop.X + 200, formTop.Y + 180};
    HWND docked = nullptr;
    const TPoint c = Caption(bar);
    Drag(c, {{c.X - 50, c.Y - 100}, over}, false);
    test_driver::QueueIdleAction([] { HeadlessClock()->Advance(25); });
    test_driver::QueueIdleAction([&] {
        ASSERT_EQ(bar->GetDockingStyle(), dsTop);
        // Read only at this point, because the docked window comes into being through the move and
        // has no handle to record earlier.
        docked = window->Handle();
        EXPECT_NE(docked, floating);
        EXPECT_EQ(window->GetDockedHandle(), docked);
        EXPECT_EQ(::GetParent(docked), top->Handle());
        EXPECT_FALSE(IsWindowVisible(floating));
        // Floating again needs no rest, so the next action checks the result without advancing the
        // clock.
        PostNativeMouse(NativeMouseAction::Move, middle);
    });
    test_driver::QueueIdleAction([&] {
        ASSERT_EQ(bar->GetDockingStyle(), dsNone);
        EXPECT_EQ(window->Handle(), floating);
        EXPECT_TRUE(IsWindowVisible(floating));
        PostNativeMouse(NativeMouseAction::Release, middle);
    });
    test_driver::PumpUntilIdle();
    EXPECT_EQ(window->Handle(), floating);
    EXPECT_FALSE(IsWindow(docked));
    EXPECT_EQ(GetWindow(top->Handle(), GW_CHILD), nullptr) << "nothing is left in the site";
    // The left site is examined too, so a docked window left behind in a different site would also
    // be noticed.
    EXPECT_EQ(GetWindow(Manager->GetDockSite(dsLeft)->Handle(), GW_CHILD), nullptr);
}
} // namespace

namespace
{
// The Office 2003 look: a toolbar dragged off its row floats under the cursor mid-drag, then
// docks in a second row of the top site.
TEST_F(MoveLoop, ScreenshotsOfADragInTheOffice2003Look)
{
    Manager->SetStyle(bmsOffice11);
    Form->SetCaption("Справочник организаций"_cp);
    // This toolbar stays in the first row throughout. It keeps that row alive while the other bar
    // is away, so the dragged bar can come back as a second row.
    NewToolbar("Поиск"_cp.c_str(), {"Найти"_cp, "Очистить"_cp, "Печать"_cp});
    TdxBar* bar = NewToolbar("Рубрики"_cp.c_str(), {"Аптеки"_cp, "Банки"_cp, "Кафе"_cp}, dsTop, 0, 260);
    const int h = WindowOf(bar)->GetHeight();
    const TPoint formTop = Form->ClientToScreen({0, 0});
    const TPoint f = Finger(bar);
    const TPoint middle{formTop.X + 200, formTop.Y + 150};
    Drag(f, {{f.X - 40, f.Y + 60}, middle}, false);
    bool floatedMidDrag = false;
    test_driver::QueueIdleAction([&] {
        // The state is stored here and checked once the pump has finished, so a queued action that
        // never ran also counts as a failure.
        floatedMidDrag = bar->GetDockingStyle() == dsNone && BarMoveState().Moving;
        EXPECT_TRUE(test_driver::Screenshot("bars_move_mid_drag.png"));
        // The top site is one row of height h while the bar floats, so a point 4 pixels below it
        // asks for a new row after the first.
        PostNativeMouse(NativeMouseAction::Move, {formTop.X + 60, formTop.Y + h + 4});
    });
    // The 30 ms pass with the cursor at rest and before the release, which is what lets the
    // floating bar dock.
    test_driver::QueueIdleAction([] { HeadlessClock()->Advance(30); });
    test_driver::QueueIdleAction([&] { PostNativeMouse(NativeMouseAction::Release, {formTop.X + 60, formTop.Y + h + 4}); });
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(floatedMidDrag);
    ASSERT_EQ(bar->GetDockingStyle(), dsTop);
    EXPECT_EQ(bar->GetRow(), 1);
    EXPECT_EQ(Site(dsTop)->GetRows()->RowCount(), 2);
    EXPECT_TRUE(test_driver::Screenshot("bars_move_second_row.png"));
}
} // namespace
