#pragma once

#include "platform/classes/component.h"
#include "platform/forms/thread.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/windows_types.h"
#include "platform/user/messages.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

class TRxTimer;

// What the timer thread waits on. Every wait of the thread goes through one mutex and one condition
// variable owned here, so a change of settings wakes it at once and a paused thread never sits at an
// arbitrary point: it waits on the condition. The clock waiter sleeps for real; tests put in a waiter
// that lets the thread through one interval at a time.
class TTimerWaiter
{
public:
    virtual ~TTimerWaiter() = default;

    std::mutex& Mutex() { return FMutex; }
    // Wakes the thread so it looks at its state again; call with the mutex held or not.
    void Notify() { FChanged.notify_all(); }
    // With the mutex held: waits until wake() holds (the paused state).
    void WaitUntil(std::unique_lock<std::mutex>& lock, const std::function<bool()>& wake)
    {
        FChanged.wait(lock, wake);
    }
    // With the mutex held: sleeps one interval. True after the whole interval; false when
    // interrupted() became true first (paused or stopped).
    virtual bool SleepInterval(std::unique_lock<std::mutex>& lock, Cardinal intervalMs,
                               const std::function<bool()>& interrupted) = 0;
    // With the mutex held: waits while a tick handed to the GUI thread runs there, until finished()
    // holds (the tick has run, was dropped, or the thread is told to stop).
    virtual void AwaitTick(std::unique_lock<std::mutex>& lock, const std::function<bool()>& finished)
    {
        FChanged.wait(lock, finished);
    }

protected:
    std::mutex FMutex;
    std::condition_variable FChanged;
};

// Sleeps on the steady clock.
class TClockTimerWaiter final : public TTimerWaiter
{
public:
    bool SleepInterval(std::unique_lock<std::mutex>& lock, Cardinal intervalMs,
                       const std::function<bool()>& interrupted) override;
};

// The worker thread of a threaded TRxTimer. It sleeps for its interval (read afresh for every
// sleep), then hands the tick to the GUI thread and waits until it has run there (SyncEvent on), or
// runs the handler itself (SyncEvent off). Settings come from the GUI thread under the waiter's
// mutex. The owner stops and joins it before freeing it; a tick still queued for the GUI thread then
// finds its timer gone and does nothing.
class TTimerThread : public TThread
{
public:
    TTimerThread(TRxTimer* owner, std::unique_ptr<TTimerWaiter> waiter);
    // Stops the thread and waits for it.
    ~TTimerThread() override;

    // What the GUI thread tells the thread; each wakes it when needed.
    struct Settings
    {
        Cardinal Interval = 1000;
        bool Ticking = false;   // sleeping and ticking, rather than paused
        bool Enabled = true;
        bool SyncEvent = true;
        TNotifyEvent OnTimer;   // the handler run on the thread when SyncEvent is off
    };
    void Apply(const Settings& settings);
    Cardinal GetInterval() const;
    // Sleeping and ticking, not paused.
    bool Ticking() const;
    // Tells the thread to end and wakes it; it ends after its current step.
    void Stop();
    bool Stopping() const;
    // Detaches the owner: ticks queued for the GUI thread and not yet run do nothing. GUI thread only.
    void CancelPendingTicks();

protected:
    void Execute() override;

private:
    // What a tick queued for the GUI thread reaches the timer through; cleared by CancelPendingTicks.
    // Read and written on the GUI thread only.
    struct TickLink
    {
        TRxTimer* Owner = nullptr;
        TTimerThread* Thread = nullptr;
    };
    void HandTickToGuiThread(std::unique_lock<std::mutex>& lock);
    void RunHandlerHere(std::unique_lock<std::mutex>& lock);
    void TickFinished();
    // Sends an exception of the handler run on this thread to the application, on the GUI thread.
    void ReportException(std::exception_ptr error);

    TRxTimer* const FOwner; // the sender of the handler run on this thread
    std::unique_ptr<TTimerWaiter> FWaiter;
    std::shared_ptr<TickLink> FLink; // shared with the ticks queued for the GUI thread
    // Guarded by FWaiter->Mutex().
    Settings FSettings;
    bool FStop = false;
    bool FTickRunning = false;
    unsigned FPauses = 0; // how often ticking was paused; a sleep across a pause is cut short
};

// A timer component that ticks from a thread of its own (Threaded, the default) or from a window
// timer. The thread keeps ticking while the GUI thread sits in a modal loop; with SyncEvent on each
// tick still runs OnTimer on the GUI thread. The timer runs while Enabled, Interval is not 0 and a
// handler is assigned.
class TRxTimer : public TComponent
{
    DECLARE_CLASS(TRxTimer, TComponent)

public:
    explicit TRxTimer(TComponent* owner);
    // Stops and joins the thread, drops its queued ticks and kills the window timer before freeing.
    ~TRxTimer() override;

    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value);
    Cardinal GetInterval() const { return FInterval; }
    void SetInterval(Cardinal value);
    TNotifyEvent GetOnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent value);
    bool GetSyncEvent() const { return FSyncEvent; }
    void SetSyncEvent(bool value);
    bool GetThreaded() const { return FThreaded; }
    void SetThreaded(bool value);
    TThreadPriority GetThreadPriority() const { return FThreadPriority; }
    void SetThreadPriority(TThreadPriority value);

    // Runs method on the GUI thread through the timer thread; directly on the calling thread when
    // there is no thread or it is paused or stopping.
    void RunSynchronized(TThreadMethod method);
    // Fires OnTimer when Enabled, not being destroyed, and a handler is assigned.
    virtual void FireTimer();

    // Replaces what the thread sleeps on (a new thread takes over with the same settings).
    void SetWaiter(std::unique_ptr<TTimerWaiter> waiter);
    TTimerThread* Thread() const { return FThread.get(); }
    // Whether the window timer of the non-threaded variant is set.
    bool HasWindowTimer() const { return FWindowTimerSet; }

protected:
    void Loaded() override;

private:
    friend struct ClassDescription<TRxTimer>;
    void ApplySettings();
    bool ShouldRun() const { return FInterval != 0 && FEnabled && FOnTimer.IsAssigned(); }
    void PauseThread();
    // Stops the thread, drops its queued ticks and joins it before freeing it.
    void EndThread();
    void KillWindowTimer();
    void ReleaseWindow();
    void WndProc(TMessage& message);

    bool FEnabled = true;
    Cardinal FInterval = 1000;
    TNotifyEvent FOnTimer;
    HWND FWindow = nullptr;       // the utility window of the window timer, made when first needed
    bool FWindowTimerSet = false;
    std::unique_ptr<TTimerThread> FThread;
    bool FSyncEvent = true;
    bool FThreaded = true;
    TThreadPriority FThreadPriority = tpNormal;
};

extern const TEnumInfo ThreadPriorityInfo;
