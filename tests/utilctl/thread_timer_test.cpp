#include "utilctl/thread_timer.h"

#include "tests/platform/forms/forms_app_test_support.h"

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Lets the timer thread through one interval at a time and tells the test where the thread is.
// The test blocks on the same condition the thread uses; nothing here reads a clock.
class StepWaiter : public TTimerWaiter
{
public:
    bool SleepInterval(std::unique_lock<std::mutex>& lock, Cardinal intervalMs,
                       const std::function<bool()>& interrupted) override
    {
        FIntervals.push_back(intervalMs);
        FChanged.notify_all();
        FChanged.wait(lock, [&] { return interrupted() || FReleased > 0; });
        if (interrupted())
            return false;
        --FReleased;
        return true;
    }
    void AwaitTick(std::unique_lock<std::mutex>& lock, const std::function<bool()>& finished) override
    {
        ++FTicksHanded;
        FChanged.notify_all();
        FChanged.wait(lock, finished);
    }

    // Ends the sleep the thread is in (or its next one).
    void Release()
    {
        {
            std::lock_guard lock(FMutex);
            ++FReleased;
        }
        FChanged.notify_all();
    }
    void WaitForSleeps(std::size_t count)
    {
        std::unique_lock lock(FMutex);
        FChanged.wait(lock, [&] { return FIntervals.size() >= count; });
    }
    void WaitForHandedTicks(int count)
    {
        std::unique_lock lock(FMutex);
        FChanged.wait(lock, [&] { return FTicksHanded >= count; });
    }
    std::vector<Cardinal> Intervals()
    {
        std::lock_guard lock(FMutex);
        return FIntervals;
    }

private:
    std::vector<Cardinal> FIntervals; // the interval of every sleep begun
    int FReleased = 0;
    int FTicksHanded = 0;
};

class ThreadTimerTest : public FormsAppTest
{
protected:
    // A threaded timer on a step waiter, ticking every 100 ms into Ticks.
    TRxTimer* MakeTimer()
    {
        auto* timer = new TRxTimer(nullptr);
        auto waiter = std::make_unique<StepWaiter>();
        Waiter = waiter.get();
        timer->SetWaiter(std::move(waiter));
        timer->SetInterval(100);
        timer->SetOnTimer([this](TObject*) {
            ++Ticks;
            OnGuiThread = OnGuiThread && IsMainThread();
        });
        return timer;
    }
    // Runs the calls handed to the GUI thread until done() holds; waits for messages only while
    // nothing is waiting to run.
    static void PumpUntil(const std::function<bool()>& done)
    {
        while (!done())
            if (!CheckSynchronize())
                Application()->HandleMessage();
    }
    void PumpUntilTicks(int count)
    {
        PumpUntil([&] { return Ticks >= count; });
    }

    StepWaiter* Waiter = nullptr; // owned by the timer
    std::atomic<int> Ticks{0};
    std::atomic<bool> OnGuiThread{true};
};

TEST_F(ThreadTimerTest, TicksRunOnTheGuiThreadOncePerInterval)
{
    TRxTimer* timer = MakeTimer();
    EXPECT_TRUE(timer->Thread()->Ticking());
    for (int tick = 1; tick <= 3; ++tick) {
        Waiter->WaitForSleeps(std::size_t(tick));
        EXPECT_EQ(Ticks, tick - 1); // nothing fires before the interval has passed
        Waiter->Release();
        PumpUntilTicks(tick);
    }
    EXPECT_TRUE(OnGuiThread);
    Waiter->WaitForSleeps(4);
    EXPECT_EQ(Waiter->Intervals(), (std::vector<Cardinal>{100, 100, 100, 100}));
    delete timer;
    EXPECT_EQ(Ticks, 3);
}

TEST_F(ThreadTimerTest, IntervalChangeAppliesFromTheNextSleep)
{
    TRxTimer* timer = MakeTimer();
    Waiter->WaitForSleeps(1);
    timer->SetInterval(250); // the thread is asleep on 100 and stays so
    EXPECT_EQ(timer->Thread()->GetInterval(), 250u);
    Waiter->Release();
    PumpUntilTicks(1);
    Waiter->WaitForSleeps(2);
    EXPECT_EQ(Waiter->Intervals(), (std::vector<Cardinal>{100, 250}));
    delete timer;
}

TEST_F(ThreadTimerTest, TimerRunsOnlyWithIntervalEnabledAndHandler)
{
    struct Case
    {
        const char* Name;
        void (*Spoil)(TRxTimer*);
        void (*Mend)(TRxTimer*);
    };
    static const TNotifyEvent handler = [](TObject*) {};
    const Case cases[] = {
        {"interval 0", [](TRxTimer* t) { t->SetInterval(0); }, [](TRxTimer* t) { t->SetInterval(100); }},
        {"disabled", [](TRxTimer* t) { t->SetEnabled(false); }, [](TRxTimer* t) { t->SetEnabled(true); }},
        {"no handler", [](TRxTimer* t) { t->SetOnTimer(nullptr); }, [](TRxTimer* t) { t->SetOnTimer(handler); }},
    };
    const int timersBefore = ActiveTimerCount();
    for (const Case& c : cases) {
        for (bool threaded : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (threaded ? " threaded" : " window timer"));
            auto* timer = new TRxTimer(nullptr);
            timer->SetWaiter(std::make_unique<StepWaiter>());
            timer->SetInterval(100);
            timer->SetOnTimer(handler);
            timer->SetThreaded(threaded);
            c.Spoil(timer);
            EXPECT_FALSE(timer->Thread()->Ticking());
            EXPECT_FALSE(timer->HasWindowTimer());
            EXPECT_EQ(ActiveTimerCount(), timersBefore);
            c.Mend(timer);
            EXPECT_EQ(timer->Thread()->Ticking(), threaded);
            EXPECT_EQ(timer->HasWindowTimer(), !threaded);
            EXPECT_EQ(ActiveTimerCount(), timersBefore + (threaded ? 0 : 1));
            delete timer;
        }
    }
    EXPECT_EQ(ActiveTimerCount(), timersBefore);
}

TEST_F(ThreadTimerTest, SwitchingThreadedMovesTheTicksBetweenThreadAndWindowTimer)
{
    const int timersBefore = ActiveTimerCount();
    const int windowsBefore = AllocatedHWndCount();
    TRxTimer* timer = MakeTimer();
    Waiter->WaitForSleeps(1);
    timer->SetThreaded(false);
    // The thread is paused before the window timer starts: its sleep was cut short, not finished.
    EXPECT_FALSE(timer->Thread()->Ticking());
    EXPECT_TRUE(timer->HasWindowTimer());
    EXPECT_EQ(ActiveTimerCount(), timersBefore + 1);
    test_driver::AdvanceClock(350);
    EXPECT_EQ(Ticks, 3);
    EXPECT_TRUE(OnGuiThread);

    timer->SetThreaded(true);
    EXPECT_FALSE(timer->HasWindowTimer());
    EXPECT_EQ(ActiveTimerCount(), timersBefore);
    EXPECT_EQ(AllocatedHWndCount(), windowsBefore); // the utility window went with the timer
    EXPECT_TRUE(timer->Thread()->Ticking());
    Waiter->WaitForSleeps(2);
    Waiter->Release();
    PumpUntilTicks(4);
    delete timer;
}

TEST_F(ThreadTimerTest, NoWindowTimerLeftRaisesOutOfResources)
{
    TRxTimer* timer = MakeTimer();
    SetTimerCapacity(ActiveTimerCount());
    try {
        timer->SetThreaded(false);
        ADD_FAILURE() << "no exception";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), "Not enough timers available");
    }
    SetTimerCapacity(kDefaultTimerCapacity);
    EXPECT_FALSE(timer->HasWindowTimer());
    delete timer;
}

TEST_F(ThreadTimerTest, RaisingHandlerWithSyncEventOffKeepsTicking)
{
    TRxTimer* timer = MakeTimer();
    std::atomic<int> raised{0};
    std::atomic<bool> onTimerThread{true};
    timer->SetSyncEvent(false);
    timer->SetOnTimer([&](TObject*) {
        onTimerThread = onTimerThread && !IsMainThread();
        if (++raised == 2)
            Abort(); // a quiet exception is not reported
        throw Exception("tick failed");
    });
    std::vector<AnsiString> reported;
    Application()->OnException = [&](TObject* sender, const Exception& e) {
        EXPECT_EQ(sender, timer);
        reported.push_back(e.Message());
    };
    for (std::size_t sleep = 1; sleep <= 3; ++sleep) {
        Waiter->WaitForSleeps(sleep);
        Waiter->Release();
    }
    Waiter->WaitForSleeps(4); // the thread went on after each failure
    PumpUntil([&] { return reported.size() >= 2; });
    EXPECT_EQ(raised, 3);
    EXPECT_TRUE(onTimerThread);
    EXPECT_EQ(reported, (std::vector<AnsiString>{"tick failed", "tick failed"}));
    delete timer;
    Application()->OnException = nullptr;
}

TEST_F(ThreadTimerTest, HandlerThatFreesItsTimerEndsTheThreadCleanly)
{
    TRxTimer* timer = MakeTimer();
    timer->SetOnTimer([&](TObject* sender) {
        ++Ticks;
        EXPECT_EQ(sender, timer);
        delete timer;
        timer = nullptr;
    });
    Waiter->WaitForSleeps(1);
    Waiter->Release();
    PumpUntilTicks(1);
    EXPECT_EQ(timer, nullptr);
    EXPECT_EQ(PendingSynchronizeCount(), 0);
}

TEST_F(ThreadTimerTest, FreeingTheTimerDropsATickWaitingForTheGuiThread)
{
    TRxTimer* timer = MakeTimer();
    Waiter->WaitForSleeps(1);
    Waiter->Release();
    Waiter->WaitForHandedTicks(1);
    EXPECT_EQ(PendingSynchronizeCount(), 1);
    delete timer;
    Application()->ProcessMessages();
    EXPECT_EQ(Ticks, 0);
    EXPECT_EQ(PendingSynchronizeCount(), 0);
}

TEST_F(ThreadTimerTest, HandlerOnTheThreadMaySynchronizeWhileItsTimerIsFreed)
{
    TRxTimer* timer = MakeTimer();
    TTimerThread* thread = timer->Thread(); // joined before it is freed
    timer->SetSyncEvent(false);
    std::atomic<int> onGuiThread{0};
    std::atomic<int> onTimerThread{0};
    const TThreadMethod count = [&] { ++(IsMainThread() ? onGuiThread : onTimerThread); };
    timer->SetOnTimer([&](TObject*) {
        timer->RunSynchronized(count); // handed to the GUI thread while the timer lives
        while (!thread->Stopping())
            std::this_thread::yield();
        // The timer is being freed by now and must still be whole; the call runs here.
        timer->RunSynchronized(count);
    });
    Waiter->WaitForSleeps(1);
    Waiter->Release();
    PumpUntil([&] { return onGuiThread > 0; });
    delete timer;
    EXPECT_EQ(onGuiThread, 1);
    EXPECT_EQ(onTimerThread, 1);
}

TEST_F(ThreadTimerTest, PublishedDefaults)
{
    TRxTimer timer(nullptr);
    EXPECT_TRUE(timer.GetEnabled());
    EXPECT_EQ(timer.GetInterval(), 1000u);
    EXPECT_TRUE(timer.GetSyncEvent());
    EXPECT_TRUE(timer.GetThreaded());
    EXPECT_EQ(timer.GetThreadPriority(), tpNormal);
    EXPECT_FALSE(timer.Thread()->Ticking()); // no handler: the thread is made but never started
    EXPECT_TRUE(timer.Thread()->GetSuspended());
}
} // namespace
