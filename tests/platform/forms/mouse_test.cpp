/*
 * Drives simulated mouse input through a panel and checks which control receives it, in what order
 * and in whose coordinates. Most tests use the same layout, a windowless child beside a windowed
 * one, because the parent must find and serve the first itself while the second has its own
 * window. Input is given in screen points, and results are read from event handlers, a wrapped
 * window procedure or the shared log that the logging controls fill. Each test deletes its root
 * panel at the end.
 */
#include "tests/platform/forms/controls_test_support.h"

#include "platform/forms/std_edit.h"
#include "platform/user/cursors.h"

namespace
{
using MouseEvents = ControlsTest;

// A panel with a windowless child and a windowed child side by side.
struct MouseFixture
{
    TPanel* Root = nullptr;
    TLoggingGraphic* Graphic = nullptr;
    TLoggingControl* Windowed = nullptr;
};

// The graphic covers 10 to 50 across and the windowed child 100 to 140, both 10 to 50 down, so
// bare panel lies between and beyond them. The tests' coordinates depend on these numbers. Pumping
// at the end lets messages from the setup pass before a test starts to count.
MouseFixture MakeMouseFixture(TPanel* root)
{
    MouseFixture f{root, new TLoggingGraphic(nullptr), new TLoggingControl(nullptr)};
    f.Graphic->SetBounds(10, 10, 40, 40);
    f.Graphic->SetParent(root);
    f.Windowed->SetBounds(100, 10, 40, 40);
    f.Windowed->SetParent(root);
    test_driver::PumpUntilIdle();
    return f;
}

// Works for the windowless child too, as the control converts from its own origin, not from that
// of the window it is drawn in.
TPoint ScreenOf(TControl* control, const TPoint& client)
{
    return control->ClientToScreen(client);
}

TEST_F(MouseEvents, EnterAndLeaveCarryTheControlAndReachItsParent)
{
    MouseFixture f = MakeMouseFixture(CreateRoot());
    std::vector<std::pair<UINT, LPARAM>> rootLog;
    TWndMethod rootProc = f.Root->WindowProc;
    // Wraps the panel's procedure to record two messages and passes each message on to the
    // original, so the panel behaves as before. The copy in rootProc is needed both for that call
    // and to put the procedure back at the end.
    f.Root->WindowProc = TWndMethod([&](TMessage& m) {
        if (m.Msg == CM_MOUSEENTER || m.Msg == CM_MOUSELEAVE)
            rootLog.push_back({m.Msg, m.LParam});
        rootProc(m);
    });
    int enters = 0;
    int leaves = 0;
    f.Graphic->OnMouseEnter = TNotifyEvent([&](TObject*) { ++enters; });
    f.Graphic->OnMouseLeave = TNotifyEvent([&](TObject*) { ++leaves; });

    test_driver::MoveMouse(ScreenOf(f.Graphic, {5, 5}));
    test_driver::MoveMouse(ScreenOf(f.Graphic, {20, 20}));  // still inside: nothing new
    test_driver::MoveMouse(ScreenOf(f.Windowed, {5, 5}));
    const LPARAM graphic = reinterpret_cast<LPARAM>(f.Graphic);
    const LPARAM windowed = reinterpret_cast<LPARAM>(f.Windowed);

    // The log is shared by both logging controls and holds other messages as well, so only the
    // graphic's enter and leave are picked out.
    const std::vector<ControlMessage> graphicLog = [&] {
        std::vector<ControlMessage> out;
        for (const ControlMessage& m : gControlLog)
            if (m.Control == f.Graphic && (m.Msg == CM_MOUSEENTER || m.Msg == CM_MOUSELEAVE))
                out.push_back(m);
        return out;
    }();
    ASSERT_EQ(graphicLog.size(), 2u);
    EXPECT_EQ(graphicLog[0].Msg, CM_MOUSEENTER);
    EXPECT_EQ(graphicLog[0].LParam, graphic);
    EXPECT_EQ(graphicLog[1].Msg, CM_MOUSELEAVE);
    EXPECT_EQ(graphicLog[1].LParam, graphic);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(leaves, 1);
    // The parent hears of each child's entry and exit, with the child in lParam.
    const std::vector<std::pair<UINT, LPARAM>> expected{
        {CM_MOUSEENTER, graphic}, {CM_MOUSELEAVE, graphic}, {CM_MOUSEENTER, windowed}};
    EXPECT_EQ(rootLog, expected);
    EXPECT_EQ(GetMouseControl(), f.Windowed);
    f.Root->WindowProc = rootProc;
    delete f.Root;
}

TEST_F(MouseEvents, ClickAndDoubleClickAreMadeFromPressAndRelease)
{
    MouseFixture f = MakeMouseFixture(CreateRoot());
    int clicks = 0;
    int doubles = 0;
    std::vector<std::string> events;
    // The list type is spelled out because the two pointers have different types, which a plain
    // braced list could not combine.
    for (TControl* c : std::initializer_list<TControl*>{f.Graphic, f.Windowed}) {
        c->OnClick = TNotifyEvent([&](TObject*) { ++clicks; });
        c->OnDblClick = TNotifyEvent([&](TObject*) { ++doubles; });
    }
    f.Graphic->OnMouseDown = TMouseEvent([&](TObject*, TMouseButton b, TShiftState s, int x, int y) {
        events.push_back("down " + std::to_string(b) + (s.Contains(ssDouble) ? " double" : "") + " " +
                         std::to_string(x) + "," + std::to_string(y));
    });
    test_driver::Click(ScreenOf(f.Graphic, {7, 8}));
    EXPECT_EQ(clicks, 1);
    test_driver::Click(ScreenOf(f.Windowed, {7, 8}));
    EXPECT_EQ(clicks, 2);
    test_driver::DoubleClick(ScreenOf(f.Graphic, {3, 4}));
    EXPECT_EQ(doubles, 1);
    // Button 0 is the left one. A double click gives two presses, and only the second carries
    // ssDouble. The press on the windowed child is missing because only the graphic records its
    // presses.
    const std::vector<std::string> expected{"down 0 7,8", "down 0 3,4", "down 0 double 3,4"};
    EXPECT_EQ(events, expected);
    delete f.Root;
}

TEST_F(MouseEvents, CaptureKeepsThePressedControlUntilReleaseAndNoClickOutside)
{
    MouseFixture f = MakeMouseFixture(CreateRoot());
    int clicks = 0;
    int windowedDowns = 0;
    std::vector<TPoint> moves;
    std::vector<TPoint> ups;
    f.Graphic->OnClick = TNotifyEvent([&](TObject*) { ++clicks; });
    f.Graphic->OnMouseMove = TMouseMoveEvent([&](TObject*, TShiftState, int x, int y) { moves.push_back({x, y}); });
    f.Graphic->OnMouseUp = TMouseEvent([&](TObject*, TMouseButton, TShiftState, int x, int y) { ups.push_back({x, y}); });
    f.Windowed->OnMouseDown = TMouseEvent([&](TObject*, TMouseButton, TShiftState, int, int) { ++windowedDowns; });

    // Pressed on the windowless child, dragged over the windowed sibling, released there.
    test_driver::Drag(ScreenOf(f.Graphic, {5, 5}), ScreenOf(f.Windowed, {5, 5}), 2);
    ASSERT_FALSE(moves.empty());
    // The windowed child's point 5,5 is 105,15 in the panel; less the graphic's origin of 10,10
    // that gives 95,5, well outside its width of 40.
    EXPECT_EQ(moves.back(), (TPoint{95, 5})) << "moves stay in the pressed control's coordinates";
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0], (TPoint{95, 5}));
    EXPECT_EQ(clicks, 0) << "released outside: not a click";
    EXPECT_EQ(windowedDowns, 0);
    // Both levels must be free after the release: the window that holds the system's capture and
    // the control on whose behalf it was held.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetCaptureControl(), nullptr);
    delete f.Root;
}

TEST_F(MouseEvents, PressingAnotherControlCancelsTheFocusedControlsMode)
{
    MouseFixture f = MakeMouseFixture(CreateRoot());
    f.Windowed->SetFocus();
    test_driver::PumpUntilIdle();
    // Cleared after the focus change has settled, so the log holds only what the click causes.
    gControlLog.clear();
    test_driver::Click(f.Graphic->ClientToScreen({5, 5}));
    std::vector<LPARAM> senders;
    for (const ControlMessage& m : gControlLog)
        if (m.Control == f.Windowed && m.Msg == CM_CANCELMODE)
            senders.push_back(m.LParam);
    // Exactly one message is expected, and its lParam names the pressed control, which lets the
    // focused one tell who interrupted it.
    EXPECT_EQ(senders, std::vector<LPARAM>{reinterpret_cast<LPARAM>(f.Graphic)});
    delete f.Root;
}

TEST_F(MouseEvents, WheelGoesUpToTheParentUntilSomeoneHandlesIt)
{
    MouseFixture f = MakeMouseFixture(CreateRoot());
    std::vector<std::string> events;
    f.Windowed->OnMouseWheel = TMouseWheelEvent([&](TObject*, TShiftState, int delta, TPoint, bool& handled) {
        events.push_back("child " + std::to_string(delta));
        // Leaving handled false is what sends the wheel on to the parent.
        handled = false;
    });
    // The panel has a handler for the downward direction only. One notch down arrives as -120, and
    // the negative sign selects this event.
    f.Root->OnMouseWheelDown = TMouseWheelUpDownEvent([&](TObject*, TShiftState, TPoint, bool& handled) {
        events.push_back("root down");
        handled = true;
    });
    f.Windowed->SetFocus();
    test_driver::PumpUntilIdle();
    test_driver::Wheel(ScreenOf(f.Windowed, {5, 5}), -1);
    const std::vector<std::string> expected{"child -120", "root down"};
    EXPECT_EQ(events, expected);

    // A handler on the child stops it there.
    events.clear();
    // Replaces the first handler. With handled true the panel's handler, still in place, must not
    // add its entry.
    f.Windowed->OnMouseWheel = TMouseWheelEvent([&](TObject*, TShiftState, int, TPoint, bool& handled) {
        events.push_back("child");
        handled = true;
    });
    test_driver::Wheel(ScreenOf(f.Windowed, {5, 5}), -1);
    EXPECT_EQ(events, std::vector<std::string>{"child"});
    delete f.Root;
}

TEST_F(MouseEvents, PointerShowsTheCursorOfTheControlUnderIt)
{
    MouseFixture f = MakeMouseFixture(CreateRoot());
    f.Graphic->SetCursor(crHandPoint);
    f.Root->SetCursor(crIBeam);
    struct Case
    {
        TControl* Over;
        TCursor Expected;
    };
    const Case cases[] = {{f.Graphic, crHandPoint}, {f.Root, crIBeam}};
    for (const Case& c : cases) {
        // The point 300,200 lies clear of both children, so the panel's own cursor is expected
        // there.
        const TPoint screen = c.Over == f.Root ? f.Root->ClientToScreen({300, 200}) : c.Over->ClientToScreen({5, 5});
        test_driver::MoveMouse(screen);
        EXPECT_EQ(GetCursor(), CursorHandleOf(c.Expected)) << c.Expected;
    }
    delete f.Root;
}

TEST_F(MouseEvents, ContextPopupCanBeHandledBeforeTheMenu)
{
    MouseFixture f = MakeMouseFixture(CreateRoot());
    std::vector<TPoint> asked;
    f.Graphic->OnContextPopup = TContextPopupEvent([&](TObject*, TPoint pos, bool& handled) {
        asked.push_back(pos);
        handled = true;
    });
    const TPoint screen = ScreenOf(f.Graphic, {6, 9});
    // Sent to the panel's window because the graphic has none. The message carries a screen point,
    // from which the panel finds the child; the handler then gets the point in the child's own
    // coordinates, 6,9.
    SendMessage(f.Root->GetHandle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(f.Root->GetHandle()),
                PointToLParam(screen));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (TPoint{6, 9}));
    delete f.Root;
}
}  // namespace

TEST_F(MouseEvents, ControlsOverStandardWindowsKeepTheirDoubleClicks)
{
    TPanel* root = CreateRoot();
    auto* edit = new TEdit(root);
    edit->SetBounds(10, 10, 80, 21);
    edit->SetParent(root);
    int doubles = 0;
    edit->OnDblClick = TNotifyEvent([&](TObject*) { ++doubles; });
    // Windows makes double-click messages only for window classes with CS_DBLCLKS, so a control
    // built on a standard window class must have the style as well, or OnDblClick would not fire.
    EXPECT_NE(GetClassLong(edit->GetHandle(), GCL_STYLE) & CS_DBLCLKS, 0u);
    test_driver::DoubleClick(edit->GetHandle());
    EXPECT_EQ(doubles, 1);
    delete root;
}
