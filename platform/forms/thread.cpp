/*
 * Runs worker threads and carries calls from them to the GUI thread through one shared queue. A
 * worker appends a request, wakes the GUI thread and, for Synchronize, sleeps until
 * CheckSynchronize has marked the request done or CancelSynchronize has dropped it. The queue's
 * lock and condition variable also announce the end of a thread, so WaitFor on the GUI thread can
 * watch for both at once; starting and suspending use each thread's own lock. SetMainThread has to
 * come first, since until then no thread counts as the GUI thread and queued calls stay put.
 */
#include "platform/forms/thread.h"

#include "platform/rtl/format.h"
#include "platform/user/window_api.h"

#include <deque>
#include <memory>

namespace
{
// One call handed to the GUI thread.
struct SyncRequest
{
    TThreadMethod Method;
    bool Waited = true;  // Synchronize waits for it; Queue does not
    bool Done = false;
    bool Cancelled = false;
    std::exception_ptr Error;
};

struct SyncState
{
    std::mutex Lock;
    std::condition_variable Changed;  // a request finished, a new one arrived, or a thread ended
    std::deque<std::shared_ptr<SyncRequest>> Pending;
    bool Cancelling = false;
    std::thread::id MainThread;
    DWORD MainWindowsThread = 0;
};

SyncState& Sync()
{
    static SyncState state;
    return state;
}

// Posts an empty message so that a message loop asleep for input turns once more. Waiters on
// Changed are not reached by this, which is why callers also notify.
void WakeMainThread()
{
    const DWORD id = Sync().MainWindowsThread;
    if (id != 0)
        PostThreadMessage(id, WM_NULL, 0, 0);
}
}  // namespace

void SetMainThread(std::thread::id id, DWORD windowsThreadId)
{
    std::lock_guard lock(Sync().Lock);
    Sync().MainThread = id;
    Sync().MainWindowsThread = windowsThreadId;
}

bool IsMainThread()
{
    return std::this_thread::get_id() == Sync().MainThread;
}

bool CheckSynchronize()
{
    if (!IsMainThread())
        return false;
    bool ranAny = false;
    for (;;) {
        std::shared_ptr<SyncRequest> request;
        {
            std::lock_guard lock(Sync().Lock);
            if (Sync().Pending.empty())
                break;
            // Taken off under the lock but run outside it: the mutex is not recursive, and other
            // threads must be able to add requests while the method runs.
            request = Sync().Pending.front();
            Sync().Pending.pop_front();
        }
        ranAny = true;
        try {
            request->Method();
        } catch (...) {
            // The throw leaves this loop early; requests behind this one stay in Pending for the
            // next call.
            if (!request->Waited)
                throw;  // nobody waits for a queued call: the loop's handler shows it
            request->Error = std::current_exception();
        }
        std::lock_guard lock(Sync().Lock);
        request->Done = true;
        Sync().Changed.notify_all();
    }
    return ranAny;
}

void CancelSynchronize()
{
    std::lock_guard lock(Sync().Lock);
    Sync().Cancelling = true;
    // A request that CheckSynchronize has already taken off is not in Pending, so it still
    // completes normally.
    for (auto& request : Sync().Pending)
        request->Cancelled = true;
    Sync().Pending.clear();
    Sync().Changed.notify_all();
}

void ResetSynchronize()
{
    std::lock_guard lock(Sync().Lock);
    Sync().Cancelling = false;
}

int PendingSynchronizeCount()
{
    std::lock_guard lock(Sync().Lock);
    return int(Sync().Pending.size());
}

void TThread::Synchronize(TThread* /*thread*/, TThreadMethod method)
{
    // Queueing here would block the one thread that empties the queue.
    if (IsMainThread()) {
        method();
        return;
    }
    auto request = std::make_shared<SyncRequest>();
    request->Method = method;
    {
        std::unique_lock lock(Sync().Lock);
        // Tested under the same lock as the push, so no request can slip in after
        // CancelSynchronize has emptied the queue.
        if (Sync().Cancelling)
            throw EThread(SSyncCancelled);
        Sync().Pending.push_back(request);
        Sync().Changed.notify_all();
    }
    WakeMainThread();
    std::unique_lock lock(Sync().Lock);
    Sync().Changed.wait(lock, [&] { return request->Done || request->Cancelled; });
    if (request->Cancelled)
        throw EThread(SSyncCancelled);
    if (request->Error)
        std::rethrow_exception(request->Error);
}

void TThread::Queue(TThread* /*thread*/, TThreadMethod method)
{
    if (IsMainThread()) {
        method();
        return;
    }
    auto request = std::make_shared<SyncRequest>();
    request->Method = method;
    request->Waited = false;
    {
        std::lock_guard lock(Sync().Lock);
        if (Sync().Cancelling)
            return;
        Sync().Pending.push_back(request);
        Sync().Changed.notify_all();
    }
    WakeMainThread();
}

TThread::TThread(bool createSuspended) : FSuspended(true)
{
    (void)createSuspended;  // started by Resume either way (see the class comment)
}

TThread::~TThread()
{
    // WaitFor comes before join because on the GUI thread it keeps serving Synchronize; a bare
    // join would hang on a worker waiting for such a call.
    if (FThread.joinable() && std::this_thread::get_id() != FThreadId) {
        Terminate();
        {
            std::lock_guard lock(FLock);
            FSuspended = false;
        }
        FResumed.notify_all();
        WaitFor();
        FThread.join();
    } else if (FThread.joinable()) {
        FThread.detach();  // a self-freeing thread deletes itself from its own thread
    }
}

void TThread::Resume()
{
    {
        std::lock_guard lock(FLock);
        FSuspended = false;
        if (FStarted) {
            FResumed.notify_all();
            return;
        }
        FStarted = true;
    }
    try {
        // Run takes this lock first, so the new thread cannot reach Execute before FThreadId is
        // stored.
        std::lock_guard lock(FLock);
        FThread = std::thread([this] { Run(); });
        FThreadId = FThread.get_id();
    } catch (const std::system_error& error) {
        std::lock_guard lock(FLock);
        // Undone so that a later Resume tries to start the thread again.
        FStarted = false;
        FSuspended = true;
        throw EThread(Format(SThreadCreateError, {AnsiString(error.what())}));
    }
}

void TThread::Suspend()
{
    std::lock_guard lock(FLock);
    FSuspended = true;
}

bool TThread::GetSuspended() const
{
    std::lock_guard lock(FLock);
    return FSuspended;
}

void TThread::SetSuspended(bool value)
{
    if (value)
        Suspend();
    else
        Resume();
}

void TThread::Terminate()
{
    FTerminated = true;
    // Taking the lock after setting the flag means a worker in CheckSuspended either sees the flag
    // or is already asleep and gets the notification.
    std::lock_guard lock(FLock);
    FResumed.notify_all();
}

void TThread::CheckSuspended()
{
    std::unique_lock lock(FLock);
    FResumed.wait(lock, [&] { return !FSuspended || FTerminated.load(); });
}

void TThread::DoTerminate()
{
    if (OnTerminate)
        Synchronize([this] { OnTerminate(this); });
}

void TThread::Run()
{
    {
        // Resume stores the id too; taking the lock orders this read after it.
        std::lock_guard lock(FLock);
    }
    try {
        if (!FTerminated)
            Execute();
    } catch (...) {
        FFatalException = std::current_exception();
    }
    // An exception leaving the thread function would end the process.
    try {
        DoTerminate();
    } catch (...) {
        // Cancelled at shut-down: nobody is left to tell.
    }
    // Copied first: once FFinished is set, a waiting owner may delete the object.
    const bool freeSelf = FFreeOnTerminate;
    {
        std::lock_guard lock(Sync().Lock);
        FFinished = true;
        Sync().Changed.notify_all();
    }
    WakeMainThread();
    if (freeSelf)
        delete this;
}

Integer TThread::WaitFor()
{
    if (FStarted && std::this_thread::get_id() == FThreadId)
        throw EThread(SThreadWaitSelf);
    if (!FStarted)
        return FReturnValue;
    if (IsMainThread()) {
        for (;;) {
            CheckSynchronize();
            std::unique_lock lock(Sync().Lock);
            Sync().Changed.wait(lock, [&] { return FFinished.load() || !Sync().Pending.empty(); });
            // Finishing alone is not enough. If the worker queues two calls and ends, FFinished is
            // true with two pending, so the loop goes round, runs both and only then leaves.
            if (FFinished && Sync().Pending.empty())
                break;
        }
    } else {
        std::unique_lock lock(Sync().Lock);
        Sync().Changed.wait(lock, [&] { return FFinished.load(); });
    }
    return FReturnValue;
}
