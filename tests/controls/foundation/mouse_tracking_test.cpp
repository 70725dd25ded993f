/*
 * Checks the timer-driven tracking that tells a caller when the mouse has left a rectangle of a
 * control. The tests place the real cursor with the test driver and then advance a simulated
 * clock, because a leave is noticed on a timer tick and not at the move itself. A caller is
 * identified by its interface pointer, and it is told once, after which its tracking ends. The
 * fixture supplies a form with one box, whose logged messages show whether the control was sent a
 * mouse leave as well.
 */
#include "controls/foundation/mouse_tracking.h"

#include "tests/controls/foundation/foundation_app_test_support.h"

#include <memory>

namespace
{

// A tracking caller whose references are not counted; with UseHitTest it also answers the hit
// test, saying "inside" while InsideByHitTest is set.
class TTrackingCaller : public TObject, public IcxMouseTrackingHitTest
{
public:
    // The hit-test interface is admitted to only while UseHitTest is set, so one class can stand
    // for both kinds of caller. Set the flag before tracking begins.
    HRESULT QueryInterface(const TGUID& iid, void** object) override
    {
        if (UseHitTest)
            return QueryInterfaces<IcxMouseTrackingHitTest, IcxMouseTrackingCaller, IInterface>(this, iid, object);
        return QueryInterfaces<IcxMouseTrackingCaller, IInterface>(this, iid, object);
    }
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }
    void MouseLeave() override { ++Leaves; }
    bool PtInCaller(const TPoint&) override { return InsideByHitTest; }

    bool UseHitTest = false;
    bool InsideByHitTest = false;
    int Leaves = 0;
};

// Box is owned by Form and goes with it, so teardown deletes the form alone.
class MouseTrackingTest : public FoundationAppTest
{
protected:
    void SetUp() override
    {
        FoundationAppTest::SetUp();
        Form = new TLoggingForm(nullptr);
        Form->SetBounds(100, 100, 300, 200);
        Box = new TFocusBox(Form);
        Box->SetParent(Form);
        Box->SetBounds(10, 10, 100, 50);
        Form->Show();
        test_driver::PumpUntilIdle();
        // Showing the form produces messages of its own. Clearing the log after the queue is idle
        // keeps them out of the counts.
        gFormLog.clear();
    }
    void TearDown() override
    {
        delete Form;
        gFormLog.clear();
        FoundationAppTest::TearDown();
    }
    void MoveTo(const TPoint& client) { test_driver::MoveMouse(test_driver::ScreenPointOf(Box->GetHandle(), client)); }
    // The window manager can add its own CM_MOUSELEAVE, so tests compare this count with one taken
    // just before the clock advances.
    int MouseLeavesOfBox() const
    {
        int count = 0;
        for (UINT msg : MessagesOf(Box))
            count += msg == CM_MOUSELEAVE;
        return count;
    }

    TLoggingForm* Form = nullptr;
    TFocusBox* Box = nullptr;
    TTrackingCaller Caller;
};

}  // namespace

TEST_F(MouseTrackingTest, ReportsTheLeaveOnceAndStops)
{
    MoveTo({15, 15});
    BeginMouseTracking(Box, Rect(10, 10, 30, 30), &Caller);
    // This wider rectangle would contain the later position (50, 15). The leave reported there
    // shows that the first rectangle stayed in force.
    BeginMouseTracking(Box, Rect(0, 0, 100, 50), &Caller);  // already tracked: ignored
    EXPECT_TRUE(IsMouseTracking(&Caller));
    test_driver::AdvanceClock(50);
    EXPECT_EQ(Caller.Leaves, 0);

    MoveTo({50, 15});  // out of the tracked square but still over the control
    const int platformLeaves = MouseLeavesOfBox();
    test_driver::AdvanceClock(10);
    EXPECT_EQ(Caller.Leaves, 1);
    EXPECT_EQ(MouseLeavesOfBox(), platformLeaves) << "the cursor is still in the control";
    EXPECT_FALSE(IsMouseTracking(&Caller));
    // More ticks' worth of time must not repeat the report, since the timer ended with the first
    // one.
    test_driver::AdvanceClock(100);
    EXPECT_EQ(Caller.Leaves, 1);
}

TEST_F(MouseTrackingTest, LeavingTheControlAlsoSendsItMouseLeave)
{
    MoveTo({15, 15});
    BeginMouseTracking(Box, Rect(10, 10, 30, 30), &Caller);
    // The box is 100 pixels wide, so x = 150 is outside the control and not just outside the
    // tracked square. That is what makes the tracker send the extra CM_MOUSELEAVE.
    MoveTo({150, 15});
    const int platformLeaves = MouseLeavesOfBox();  // the window manager's own notice
    test_driver::AdvanceClock(10);
    EXPECT_EQ(Caller.Leaves, 1);
    EXPECT_EQ(MouseLeavesOfBox(), platformLeaves + 1);
}

TEST_F(MouseTrackingTest, ACallersOwnHitTestKeepsTheTimerOutsideTheRectangle)
{
    Caller.UseHitTest = true;
    Caller.InsideByHitTest = true;
    MoveTo({15, 15});
    BeginMouseTracking(Box, Rect(10, 10, 30, 30), &Caller);
    // (80, 40) is outside the square that ends at 30, so the rectangle alone would report a leave.
    // The caller's own answer takes precedence over it.
    MoveTo({80, 40});
    test_driver::AdvanceClock(50);
    EXPECT_EQ(Caller.Leaves, 0);
    EXPECT_TRUE(IsMouseTracking(&Caller));
    Caller.InsideByHitTest = false;
    test_driver::AdvanceClock(10);
    EXPECT_EQ(Caller.Leaves, 1);
}

TEST_F(MouseTrackingTest, EndStopsTrackingAndFinalisationFreesForgottenTimers)
{
    MoveTo({15, 15});
    BeginMouseTracking(Box, Rect(10, 10, 30, 30), &Caller);
    EndMouseTracking(&Caller);
    // Ending a caller that is no longer tracked does nothing.
    EndMouseTracking(&Caller);
    MoveTo({150, 15});
    test_driver::AdvanceClock(50);
    EXPECT_EQ(Caller.Leaves, 0);

    TTrackingCaller forgotten;
    BeginMouseTracking(Box, Rect(10, 10, 30, 30), &forgotten);
    // Finalising with a caller still tracked has to free its timer. It also keeps the timer from
    // reaching the local caller after this test returns.
    EXPECT_NO_THROW(FinalizeMouseTracking());
    EXPECT_EQ(ActiveTimerCount(), 0);
    EXPECT_FALSE(IsMouseTracking(&forgotten));
    BeginMouseTracking(Box, Rect(10, 10, 30, 30), &forgotten);
    EXPECT_FALSE(IsMouseTracking(&forgotten)) << "nothing is tracked after finalisation";
    // Tracking stays off after finalisation until it is initialised again, so this puts the shared
    // state back for the tests that follow.
    InitializeMouseTracking();
}
