/*
 * Tests middle-button panning, from the pure calculations of direction, speed and cursor to the
 * live loop on a form. In the form tests, input steps are queued first and a middle press then
 * starts the loop, which takes the steps one by one while it waits. TPannedControl records the
 * scrolls it is asked for, and the tests read that record and the window state once the loop has
 * ended. Time moves through the test driver's clock, which makes tick counts exact.
 */
#include "controls/foundation/pan_scroll.h"

#include "controls/foundation/control_cursors.h"
#include "platform/forms/screen.h"
#include "platform/gdi/system_colors.h"
#include "platform/user/cursors.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/foundation/foundation_app_test_support.h"

#include <vector>

TEST(PanScroll, MotionFollowsTheDistanceFromTheStart)
{
    struct Case
    {
        TPoint Point;
        TcxPanBars Bars;
        TcxScrollDirection Direction;
        Integer Speed;
    };
    const TPoint start{100, 100};
    const TcxPanBars both{true, true}, horizontal{true, false}, vertical{false, true};
    // Offsets up to 16 pixels are neutral and speed stops at 12. For {150, 120} the longer offset
    // is 50, giving (50 - 16) div 5 + 1 = 7; for {400, 117} the vertical 17 gives 1 div 5 + 1 = 1.
    const Case cases[] = {
        {{100, 140}, both, dirDown, 5},          // (40 - 16) div 5 + 1
        {{110, 90}, both, dirNone, 0},           // inside the indicator's square
        {{100, 60}, both, dirUp, 5},
        {{150, 120}, both, dirRight, 7},         // the longer offset picks the axis
        {{70, 70}, both, dirUp, 3},              // a tie goes to the vertical axis
        {{100, 900}, both, dirDown, 12},         // capped
        {{100, 400}, horizontal, dirNone, 0},    // a hidden bar's axis stays neutral
        {{40, 400}, horizontal, dirLeft, 9},
        {{400, 100}, vertical, dirNone, 0},
        {{400, 117}, vertical, dirDown, 1},      // just outside the square
    };
    for (const Case& c : cases) {
        const TcxPanMotion motion = CalculatePanMotion(start, c.Point, c.Bars);
        EXPECT_EQ(motion.Direction, c.Direction) << c.Point.X << "," << c.Point.Y;
        EXPECT_EQ(motion.Speed, c.Speed) << c.Point.X << "," << c.Point.Y;
    }
}

TEST(PanScroll, CursorShowsTheDirectionOrTheBarsAtRest)
{
    // At rest the visible bars choose the cursor; once there is a direction, the direction does.
    EXPECT_EQ(PanCursor(dirNone, {true, true}), crcxFullScroll);
    EXPECT_EQ(PanCursor(dirNone, {true, false}), crcxHorScroll);
    EXPECT_EQ(PanCursor(dirNone, {false, true}), crcxVerScroll);
    EXPECT_EQ(PanCursor(dirLeft, {true, true}), crcxLeftScroll);
    EXPECT_EQ(PanCursor(dirRight, {true, false}), crcxRightScroll);
    EXPECT_EQ(PanCursor(dirUp, {false, true}), crcxUpScroll);
    EXPECT_EQ(PanCursor(dirDown, {true, true}), crcxDownScroll);
}

namespace
{

// A control with a large content, so both bars show, recording every scroll it is asked for.
class TPannedControl : public TcxControl
{
public:
    explicit TPannedControl(TComponent* owner) : TcxControl(owner) {}

    TSize Content{1000, 1000};
    std::vector<std::pair<TScrollBarKind, TScrollCode>> Scrolls;
    bool FreeOnScroll = false;

protected:
    void InitScrollBarsParameters() override
    {
        // The ranges run from 0 to the content size less one, against the client size. Content of
        // 1000 by 1000 in a 300 by 200 control needs both bars, while 10 by 10 needs neither.
        const TRect client = GetClientBounds();
        SetScrollBarInfo(sbHorizontal, 0, Content.cx - 1, 1, client.Width(), 0, true, true);
        SetScrollBarInfo(sbVertical, 0, Content.cy - 1, 1, client.Height(), 0, true, true);
    }
    void Scroll(TScrollBarKind kind, TScrollCode code, Integer&) override
    {
        // The position argument is left untouched, so the record shows requests and not movement.
        Scrolls.push_back({kind, code});
        // After this delete no member may be touched, and the calling code has to cope with the
        // control being gone.
        if (FreeOnScroll)
            delete this;
    }
};

class PanScrollTest : public FoundationFormTest
{
protected:
    void SetUp() override
    {
        FoundationFormTest::SetUp();
        Control = new TPannedControl(Form);
        Control->SetParent(Form);
        Control->SetBounds(10, 10, 300, 200);
        ShowForm();
        // The bars are refreshed once the form is shown, and the start point comes from the
        // control's window handle. The mouse is moved there last, so a pan begins with no offset.
        Control->UpdateScrollBars();
        Start = test_driver::ScreenPointOf(Control->GetHandle(), {100, 80});
        test_driver::MoveMouse(Start);
    }
    void TearDown() override
    {
        // Queued steps may hold references to a finished test's local variables, so leftovers must
        // be dropped before the form is torn down.
        test_driver::ClearIdleActions();
        FoundationFormTest::TearDown();
    }
    // Presses the middle button, which runs the pan loop until the queued input ends it.
    void PanWith(std::vector<std::function<void()>> input)
    {
        // Steps are queued before the press because the pan loop runs inside PumpUntilIdle, which
        // cannot return until the loop ends. Steps still unused are cleared afterwards.
        for (auto& action : input)
            test_driver::QueueIdleAction(std::move(action));
        PostNativeMouse(NativeMouseAction::Press, Start, MouseButton::Middle);
        test_driver::PumpUntilIdle();
        test_driver::ClearIdleActions();
    }
    std::size_t CountScrolls(TScrollBarKind kind, TScrollCode code) const
    {
        std::size_t count = 0;
        for (const auto& scroll : Control->Scrolls)
            count += scroll == std::make_pair(kind, code) ? 1 : 0;
        return count;
    }
    // Looks for any window of this class, so another STATIC window in the test would be mistaken
    // for the indicator.
    HWND Indicator() const { return test_driver::FindWindowByClass("STATIC"); }

    TPannedControl* Control = nullptr;
    TPoint Start;
};

}  // namespace

TEST_F(PanScrollTest, ScrollsALineEveryFewTicksByTheDistanceUntilAButtonEndsIt)
{
    // These are filled in while the loop runs and checked afterwards. The window handle is kept so
    // that the test can tell that this very window was destroyed.
    HWND indicatorSeen = nullptr;
    bool panningSeen = false;
    PanWith({
        [&] {
            indicatorSeen = Indicator();
            panningSeen = Control->IsPanScrolling();
            EXPECT_EQ(GetCursor(), Screen()->GetCursors(crcxFullScroll));
            EXPECT_TRUE(test_driver::Screenshot("foundation_pan_indicator.png"));
            // The down arrow of the indicator centred on the start point.
            EXPECT_EQ(test_driver::ReadPixel({Start.X, Start.Y + 11}), GetSysColor(COLOR_WINDOWTEXT));
            test_driver::AdvanceClock(200);
            EXPECT_TRUE(Control->Scrolls.empty()) << "nothing scrolls at rest";
        },
        [&] {
            PostNativeMouse(NativeMouseAction::Move, {Start.X, Start.Y + 40});  // speed 5
        },
        [&] {
            EXPECT_EQ(GetCursor(), Screen()->GetCursors(crcxDownScroll));
            test_driver::AdvanceClock(8 * cxPanTimerInterval * 3);  // three lines, one each 8th tick
        },
        [&] { PostNativeMouse(NativeMouseAction::Press, Start, MouseButton::Left); },
    });
    ASSERT_NE(indicatorSeen, nullptr);
    EXPECT_TRUE(panningSeen);
    EXPECT_EQ(CountScrolls(sbVertical, scLineDown), 3u);
    // Together with the count above, this shows that no other kind of scroll was requested.
    EXPECT_EQ(Control->Scrolls.size(), 3u);
    EXPECT_FALSE(Control->IsPanScrolling());
    EXPECT_FALSE(IsWindow(indicatorSeen)) << "the indicator goes with the loop";
    EXPECT_EQ(GetCapture(), nullptr);
    // The presses were simulated, so matching releases are sent before the clock runs on to show
    // that no further scroll comes.
    PostNativeMouse(NativeMouseAction::Release, Start, MouseButton::Left);
    PostNativeMouse(NativeMouseAction::Release, Start, MouseButton::Middle);
    test_driver::PumpUntilIdle();
    test_driver::AdvanceClock(500);
    EXPECT_EQ(Control->Scrolls.size(), 3u) << "the timer stopped";
}

TEST_F(PanScrollTest, AMiddleClickWithoutMovementKeepsPanningUntilEscape)
{
    bool stillPanning = false;
    PanWith({
        [&] { PostNativeMouse(NativeMouseAction::Release, Start, MouseButton::Middle); },
        [&] {
            // The middle button was released before any movement, so the control must still be
            // panning and hold the mouse capture.
            stillPanning = Control->IsPanScrolling() && GetCapture() == Control->GetHandle();
            // An offset of 60 to the left gives (60 - 16) div 5 + 1 = 9, so four ticks bring
            // exactly one line.
            PostNativeMouse(NativeMouseAction::Move, {Start.X - 60, Start.Y});
        },
        [&] {
            test_driver::AdvanceClock(cxPanTimerInterval * 4);  // speed 9: every 4th tick
            PostNativeKey(VK_ESCAPE, true);
        },
    });
    EXPECT_TRUE(stillPanning);
    EXPECT_EQ(CountScrolls(sbHorizontal, scLineUp), 1u);
    EXPECT_FALSE(Control->IsPanScrolling());
    EXPECT_EQ(Indicator(), nullptr);
    PostNativeKey(VK_ESCAPE, false);
    test_driver::PumpUntilIdle();
}

TEST_F(PanScrollTest, ReleasingTheMiddleButtonAfterMovingEndsThePan)
{
    // The offset of 30 lies outside the neutral 16 pixels, so this release counts as the end of a
    // drag and not as a click.
    PanWith({
        [&] { PostNativeMouse(NativeMouseAction::Move, {Start.X, Start.Y - 30}); },
        [&] { PostNativeMouse(NativeMouseAction::Release, Start, MouseButton::Middle); },
    });
    EXPECT_FALSE(Control->IsPanScrolling());
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(PanScrollTest, WithoutVisibleBarsNothingStarts)
{
    Control->Content = {10, 10};
    Control->UpdateScrollBars();
    bool started = false;
    // The step runs only if a pan loop waits for input, so the flag staying false shows that none
    // started.
    PanWith({[&] { started = true; }});
    EXPECT_FALSE(started) << "no loop waited for input";
    EXPECT_EQ(Indicator(), nullptr);
    PostNativeMouse(NativeMouseAction::Release, Start, MouseButton::Middle);
    test_driver::PumpUntilIdle();
}

TEST_F(PanScrollTest, AControlFreedByItsScrollEndsThePanSafely)
{
    Control->FreeOnScroll = true;
    Control->SetFocusOnClick(false);  // the form would keep a freed active control
    // An offset of 100 gives 84 div 5 + 1 = 17, capped at 12, and the 20 ticks that follow are
    // enough for a first scroll, which deletes the control.
    PanWith({
        [&] { PostNativeMouse(NativeMouseAction::Move, {Start.X, Start.Y + 100}); },
        [&] { test_driver::AdvanceClock(cxPanTimerInterval * 20); },
        [&] { PostMessage(Form->GetHandle(), WM_NULL, 0, 0); },  // the loop looks up
    });
    // Control now points to a deleted object, so the checks ask only about the indicator and the
    // mouse capture.
    EXPECT_EQ(Indicator(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    PostNativeMouse(NativeMouseAction::Release, Start, MouseButton::Middle);
    test_driver::PumpUntilIdle();
}
