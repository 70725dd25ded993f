#pragma once

#include "platform/rtl/delegate.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"
#include "platform/rtl/windows_types.h"

#include <atomic>

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

inline constexpr std::string_view SThreadCreateError = "Thread creation error: %s";
inline constexpr std::string_view SSyncCancelled = "Synchronize was cancelled: the application is shutting down";
inline constexpr std::string_view SThreadWaitSelf = "A thread cannot wait for itself";

class EThread : public Exception { public: using Exception::Exception; };

enum TThreadPriority
{
    tpIdle,
    tpLowest,
    tpLower,
    tpNormal,
    tpHigher,
    tpHighest,
    tpTimeCritical
};

using TThreadMethod = TDelegate<void()>;

// A worker thread. Execute runs on the thread; it should look at Terminated now and then.
//
// The system thread starts on the first Resume: a constructor cannot run the derived class's
// Execute safely, so a thread created "not suspended" is started with StartThread (or by calling
// Resume after construction). Suspending is cooperative: Suspend asks, and the worker stops in
// CheckSuspended (a condition variable) until Resume.
//
// Synchronize hands a call to the GUI thread's message loop and blocks the worker until it has
// run there (an exception it raises comes back to the worker). At shut-down the pending and
// later calls are cancelled: Synchronize raises EThread, which ends Execute cleanly.
class TThread : public TObject
{
public:
    explicit TThread(bool createSuspended);
    // Terminates the thread, lets it run if suspended, and waits for it.
    ~TThread() override;

    void Resume();
    void Suspend();
    bool GetSuspended() const;
    void SetSuspended(bool value);
    void Terminate();
    bool Terminated() const { return FTerminated.load(); }
    // Waits until Execute has returned and answers ReturnValue. On the GUI thread the wait keeps
    // running Synchronize calls, so a worker that synchronizes cannot dead-lock against it.
    Integer WaitFor();
    bool Finished() const { return FFinished.load(); }

    bool GetFreeOnTerminate() const { return FFreeOnTerminate; }
    void SetFreeOnTerminate(bool value) { FFreeOnTerminate = value; }
    // Kept and reported; the system scheduler of an ordinary user cannot raise priorities, so
    // the value does not change how the thread is scheduled.
    TThreadPriority GetPriority() const { return FPriority; }
    void SetPriority(TThreadPriority value) { FPriority = value; }
    Integer ReturnValue() const { return FReturnValue; }
    // The exception that ended Execute, or null.
    std::exception_ptr FatalException() const { return FFatalException; }
    std::thread::id ThreadID() const { return FThreadId; }

    // Runs method on the GUI thread; from the GUI thread itself it runs at once.
    static void Synchronize(TThread* thread, TThreadMethod method);
    // Queues method for the GUI thread without waiting for it.
    static void Queue(TThread* thread, TThreadMethod method);

    // Fires on the GUI thread once Execute has returned (skipped when shutting down).
    TNotifyEvent OnTerminate;

protected:
    virtual void Execute() = 0;
    virtual void DoTerminate();
    void Synchronize(TThreadMethod method) { Synchronize(this, method); }
    void Queue(TThreadMethod method) { Queue(this, method); }
    // Where the worker stops while suspended.
    void CheckSuspended();
    Integer FReturnValue = 0;

private:
    void Run();

    std::thread FThread;
    std::thread::id FThreadId;
    mutable std::mutex FLock;
    std::condition_variable FResumed;
    bool FStarted = false;
    bool FSuspended = true;
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFinished{false};
    bool FFreeOnTerminate = false;
    TThreadPriority FPriority = tpNormal;
    std::exception_ptr FFatalException;
};

// Creates a thread of type T and starts it: what "created not suspended" means here.
template <typename T, typename... Args>
T* StartThread(Args&&... args)
{
    T* thread = new T(std::forward<Args>(args)...);
    thread->Resume();
    return thread;
}

// The GUI side of Synchronize and Queue.
// Runs the calls waiting for the GUI thread; answers whether any ran. The application's loop calls it.
bool CheckSynchronize();
// The thread whose loop serves Synchronize: set by the forms start-up.
void SetMainThread(std::thread::id id, DWORD windowsThreadId);
bool IsMainThread();
// Cancels the waiting calls (their workers get EThread) and every later one; for shut-down.
void CancelSynchronize();
// Accepts Synchronize calls again (after CancelSynchronize, for a new start-up).
void ResetSynchronize();
// The calls waiting for the GUI thread.
int PendingSynchronizeCount();
