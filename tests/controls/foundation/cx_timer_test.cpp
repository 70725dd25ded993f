/*
 * Drives TcxTimer with a clock the tests advance by hand, so tick counts are exact and no real
 * time passes. The tests give a timer an interval and a handler that raises Fired, move the clock
 * with Tick and compare the count. Some also check the window and timer counts, to show that
 * nothing stays behind.
 */
#include "controls/foundation/cx_timer.h"

#include "tests/controls/foundation/foundation_app_test_support.h"

#include <memory>

namespace
{

class CxTimerTest : public FoundationAppTest
{
protected:
    void Tick(DWORD milliseconds) { test_driver::AdvanceClock(milliseconds); }
    int Fired = 0;
    TNotifyEvent Counter() { return TNotifyEvent([this](TObject*) { ++Fired; }); }
};

}  // namespace

TEST_F(CxTimerTest, RunsOnlyWhileEnabledWithAHandler)
{
    TcxTimer timer(nullptr);
    EXPECT_TRUE(timer.GetEnabled());
    EXPECT_EQ(timer.GetInterval(), 1000u);
    EXPECT_FALSE(timer.IsRunning()) << "no handler yet";
    timer.SetInterval(100);
    timer.SetOnTimer(Counter());
    EXPECT_TRUE(timer.IsRunning());
    Tick(1000);
    EXPECT_EQ(Fired, 10);
    timer.SetEnabled(false);
    Tick(1000);
    EXPECT_EQ(Fired, 10);
    EXPECT_EQ(ActiveTimerCount(), 0);
}

TEST_F(CxTimerTest, ZeroIntervalKeepsThePreviousOneAndChangesRestartTheCount)
{
    TcxTimer timer(nullptr);
    timer.SetInterval(100);
    timer.SetOnTimer(Counter());
    Tick(60);
    timer.SetInterval(0);
    EXPECT_EQ(timer.GetInterval(), 100u);
    // The 60 ms already waited are dropped: the new period ends at 110, so nothing has fired at
    // 100.
    timer.SetInterval(50);  // starts again from now
    Tick(40);
    EXPECT_EQ(Fired, 0);
    Tick(10);
    EXPECT_EQ(Fired, 1);
}

TEST_F(CxTimerTest, ManyTimersShareOneWindowAndAFreedTimerNeverFires)
{
    auto first = std::make_unique<TcxTimer>(nullptr);
    TcxTimer second(nullptr);
    first->SetInterval(10);
    second.SetInterval(30);
    first->SetOnTimer(Counter());
    second.SetOnTimer(Counter());
    const int windowsWithTimers = AllocatedHWndCount();
    Tick(30);
    // Three ticks of the 10 ms timer plus one of the 30 ms timer, all into one counter.
    EXPECT_EQ(Fired, 4);
    // A tick already queued for the first timer must not reach it once it is gone.
    PostMessage(nullptr, WM_NULL, 0, 0);
    first.reset();
    Tick(30);
    EXPECT_EQ(Fired, 5);
    EXPECT_EQ(AllocatedHWndCount(), windowsWithTimers);
}

TEST_F(CxTimerTest, AHandlerMayFreeItsOwnTimer)
{
    TcxTimer* timer = new TcxTimer(nullptr);
    timer->SetInterval(10);
    timer->SetOnTimer(TNotifyEvent([&](TObject* sender) {
        ++Fired;
        // The timer has no owner, so this is its only delete, and the handler touches nothing
        // afterwards.
        delete static_cast<TcxTimer*>(sender);
    }));
    Tick(50);
    EXPECT_EQ(Fired, 1);
    EXPECT_EQ(ActiveTimerCount(), 0);
}
