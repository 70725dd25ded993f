#include "utilctl/thread_timer.h"

#include "platform/forms/application.h"
#include "platform/forms/object_window.h"
#include "platform/forms/timer.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/window_api.h"

#include <chrono>

namespace
{
// The one window timer of the non-threaded variant.
constexpr UINT_PTR kTimerId = 1;
} // namespace

const TEnumInfo ThreadPriorityInfo{
    {"tpIdle", "tpLowest", "tpLower", "tpNormal", "tpHigher", "tpHighest", "tpTimeCritical"}};

bool TClockTimerWaiter::SleepInterval(std::unique_lock<std::mutex>& lock, Cardinal intervalMs,
                                      const std::function<bool()>& interrupted)
{
    return !FChanged.wait_for(lock, std::chrono::milliseconds(intervalMs), interrupted);
}

// --- TTimerThread ------------------------------------------------------------------------------

TTimerThread::TTimerThread(TRxTimer* owner, std::unique_ptr<TTimerWaiter> waiter)
    : TThread(/*createSuspended=*/true), FOwner(owner), FWaiter(std::move(waiter)),
      FLink(std::make_shared<TickLink>())
{
    Verify(FWaiter != nullptr);
    FLink->Owner = owner;
    FLink->Thread = this;
}

TTimerThread::~TTimerThread()
{
    Stop();
    // Execute reads this class's members: it must have returned before they go.
    WaitFor();
}

void TTimerThread::Apply(const Settings& settings)
{
    {
        std::lock_guard lock(FWaiter->Mutex());
        const bool wasTicking = FSettings.Ticking;
        FSettings = settings;
        if (FSettings.Interval == 0)
            FSettings.Ticking = false;
        if (wasTicking && !FSettings.Ticking)
            ++FPauses;
    }
    FWaiter->Notify();
    // The system thread starts with the first tick wanted; Resume after that only wakes it.
    if (settings.Ticking && GetSuspended())
        Resume();
}

Cardinal TTimerThread::GetInterval() const
{
    std::lock_guard lock(FWaiter->Mutex());
    return FSettings.Interval;
}

bool TTimerThread::Ticking() const
{
    std::lock_guard lock(FWaiter->Mutex());
    return FSettings.Ticking && !FStop;
}

void TTimerThread::Stop()
{
    {
        std::lock_guard lock(FWaiter->Mutex());
        FStop = true;
        FSettings.Ticking = false;
        FSettings.OnTimer = nullptr;
    }
    Terminate();
    FWaiter->Notify();
}

bool TTimerThread::Stopping() const
{
    std::lock_guard lock(FWaiter->Mutex());
    return FStop;
}

void TTimerThread::CancelPendingTicks()
{
    FLink->Owner = nullptr;
    FLink->Thread = nullptr;
}

void TTimerThread::Execute()
{
    std::unique_lock lock(FWaiter->Mutex());
    for (;;) {
        FWaiter->WaitUntil(lock, [this] { return FStop || FSettings.Ticking; });
        if (FStop)
            break;
        const Cardinal interval = FSettings.Interval; // read afresh for every sleep
        // A pause ends the sleep even when ticking resumed before this thread woke to see it.
        const unsigned pauses = FPauses;
        const bool full = FWaiter->SleepInterval(
            lock, interval, [this, pauses] { return FStop || !FSettings.Ticking || FPauses != pauses; });
        if (!full || FStop || !FSettings.Enabled)
            continue;
        if (FSettings.SyncEvent)
            HandTickToGuiThread(lock);
        else
            RunHandlerHere(lock);
    }
}

void TTimerThread::HandTickToGuiThread(std::unique_lock<std::mutex>& lock)
{
    FTickRunning = true;
    std::shared_ptr<TickLink> link = FLink;
    lock.unlock();
    // Queued rather than synchronised: the thread waits below on its own condition, so a timer
    // freed by its own handler can still stop this thread and join it.
    Queue([link] {
        if (link->Owner == nullptr)
            return; // the timer was freed while the tick waited
        struct FinishGuard
        {
            const std::shared_ptr<TickLink>& Link;
            ~FinishGuard()
            {
                if (Link->Thread != nullptr)
                    Link->Thread->TickFinished();
            }
        } finish{link};
        TApplication* app = ApplicationOrNull();
        if (app != nullptr && app->Terminated())
            return;
        try {
            link->Owner->FireTimer();
        } catch (...) {
            if (app == nullptr)
                throw;
            app->HandleException(link->Owner);
        }
    });
    lock.lock();
    FWaiter->AwaitTick(lock, [this] { return !FTickRunning || FStop; });
    FTickRunning = false;
}

void TTimerThread::TickFinished()
{
    {
        std::lock_guard lock(FWaiter->Mutex());
        FTickRunning = false;
    }
    FWaiter->Notify();
}

void TTimerThread::RunHandlerHere(std::unique_lock<std::mutex>& lock)
{
    // A copy taken under the lock: the GUI thread may assign another handler meanwhile.
    const TNotifyEvent handler = FSettings.OnTimer;
    if (!handler)
        return;
    lock.unlock();
    try {
        handler(FOwner); // alive: the owner joins this thread before it is freed
    } catch (const EAbort&) {
        // Abort is how a handler leaves quietly.
    } catch (...) {
        ReportException(std::current_exception());
    }
    lock.lock();
}

void TTimerThread::ReportException(std::exception_ptr error)
{
    Queue([link = FLink, error] {
        TApplication* app = ApplicationOrNull();
        if (app == nullptr)
            std::rethrow_exception(error);
        try {
            std::rethrow_exception(error);
        } catch (...) {
            app->HandleException(link->Owner);
        }
    });
}

// --- TRxTimer ----------------------------------------------------------------------------------

TRxTimer::TRxTimer(TComponent* owner) : TComponent(owner)
{
    FThread = std::make_unique<TTimerThread>(this, std::make_unique<TClockTimerWaiter>());
}

TRxTimer::~TRxTimer()
{
    FEnabled = false;
    FOnTimer = nullptr;
    EndThread();
    KillWindowTimer();
    ReleaseWindow();
}

void TRxTimer::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    ApplySettings();
}

void TRxTimer::SetInterval(Cardinal value)
{
    if (value == FInterval)
        return;
    FInterval = value;
    ApplySettings();
}

void TRxTimer::SetOnTimer(TNotifyEvent value)
{
    const bool wasAssigned = FOnTimer.IsAssigned();
    FOnTimer = value;
    if (wasAssigned != FOnTimer.IsAssigned())
        ApplySettings();
    else if (FThreaded && !FSyncEvent)
        ApplySettings(); // the thread runs the handler itself and keeps its own copy
}

void TRxTimer::SetSyncEvent(bool value)
{
    if (value == FSyncEvent)
        return;
    FSyncEvent = value;
    ApplySettings();
}

void TRxTimer::SetThreaded(bool value)
{
    if (value == FThreaded)
        return;
    FThreaded = value;
    ApplySettings();
}

void TRxTimer::SetThreadPriority(TThreadPriority value)
{
    if (value == FThreadPriority)
        return;
    FThreadPriority = value;
    if (FThreaded && FThread)
        FThread->SetPriority(value);
}

void TRxTimer::SetWaiter(std::unique_ptr<TTimerWaiter> waiter)
{
    EndThread();
    FThread = std::make_unique<TTimerThread>(this, std::move(waiter));
    ApplySettings();
}

void TRxTimer::EndThread()
{
    if (!FThread)
        return;
    FThread->CancelPendingTicks();
    FThread->Stop();
    // Joined while the pointer still holds it: a handler running on the thread may reach FThread
    // through RunSynchronized until it returns.
    FThread->WaitFor();
    FThread.reset();
}

void TRxTimer::Loaded()
{
    TComponent::Loaded();
    ApplySettings();
}

void TRxTimer::ApplySettings()
{
    // While a form description is read the values arrive one by one; Loaded applies them.
    if (FComponentState.Contains(csLoading) || FComponentState.Contains(csDestroying))
        return;
    if (FThreaded) {
        KillWindowTimer();
        ReleaseWindow();
        TTimerThread::Settings settings;
        settings.Interval = FInterval;
        settings.Ticking = ShouldRun();
        settings.Enabled = FEnabled;
        settings.SyncEvent = FSyncEvent;
        settings.OnTimer = FOnTimer;
        if (settings.Ticking)
            FThread->SetPriority(FThreadPriority);
        FThread->Apply(settings);
        return;
    }
    PauseThread();
    if (FWindowTimerSet)
        KillWindowTimer();
    else if (FWindow == nullptr)
        FWindow = AllocateHWnd(TWndMethod(this, &TRxTimer::WndProc));
    if (ShouldRun()) {
        if (SetTimer(FWindow, kTimerId, FInterval, nullptr) == 0)
            throw EOutOfResources(SNoTimers);
        FWindowTimerSet = true;
    }
}

void TRxTimer::PauseThread()
{
    TTimerThread::Settings settings;
    settings.Interval = FInterval;
    settings.Ticking = false;
    settings.Enabled = FEnabled;
    settings.SyncEvent = FSyncEvent;
    FThread->Apply(settings);
}

void TRxTimer::KillWindowTimer()
{
    if (FWindowTimerSet)
        KillTimer(FWindow, kTimerId);
    FWindowTimerSet = false;
}

void TRxTimer::ReleaseWindow()
{
    if (FWindow != nullptr)
        DeallocateHWnd(FWindow);
    FWindow = nullptr;
}

void TRxTimer::RunSynchronized(TThreadMethod method)
{
    if (!FThread || !FThread->Ticking() || FThread->Stopping()) {
        method();
        return;
    }
    TThread::Synchronize(FThread.get(), method);
}

void TRxTimer::FireTimer()
{
    if (!FEnabled || FComponentState.Contains(csDestroying) || !FOnTimer)
        return;
    // A copy: a handler that frees the timer must not free the delegate it is running in.
    const TNotifyEvent handler = FOnTimer;
    handler(this);
}

void TRxTimer::WndProc(TMessage& message)
{
    if (message.Msg == WM_TIMER) {
        try {
            FireTimer();
        } catch (...) {
            TApplication* app = ApplicationOrNull();
            if (app == nullptr)
                throw;
            app->HandleException(this);
        }
        return;
    }
    message.Result = DefWindowProc(FWindow, message.Msg, message.WParam, message.LParam);
}

template <>
void ClassDescription<TRxTimer>::Describe(TClassTables& t)
{
    t.Property("Enabled", &TRxTimer::GetEnabled, &TRxTimer::SetEnabled).Default(true);
    t.Property("Interval", &TRxTimer::GetInterval, &TRxTimer::SetInterval).Default(1000);
    t.Property("SyncEvent", &TRxTimer::GetSyncEvent, &TRxTimer::SetSyncEvent).Default(true);
    t.Property("Threaded", &TRxTimer::GetThreaded, &TRxTimer::SetThreaded).Default(true);
    t.Property("ThreadPriority", &TRxTimer::GetThreadPriority, &TRxTimer::SetThreadPriority,
               ThreadPriorityInfo)
        .Default(tpNormal);
    t.Property("OnTimer", &TRxTimer::GetOnTimer, &TRxTimer::SetOnTimer);
}
IMPLEMENT_CLASS(TRxTimer)
