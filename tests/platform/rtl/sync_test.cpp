/*
 * Checks the Windows-style synchronization calls: events, mutexes, critical sections, registered
 * waitable objects and the last error. A wait with timeout 0 only polls, so state can be tested
 * without blocking; infinite waits are used where the object is already set or another thread will
 * set it. OnOtherThread joins before returning, which keeps steps that depend on thread ownership
 * in a fixed order. Tests with a longer-lived worker pass control through events and join before
 * reading its plain result variables.
 */
#include "platform/rtl/sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

// Runs fn on another thread and waits for it to finish.
template <typename Fn>
auto OnOtherThread(Fn fn)
{
    // The result type must be default-constructible. The thread writes it and join comes before
    // the read, so no lock is needed. An exception leaving fn would end the program.
    decltype(fn()) result{};
    std::thread([&] { result = fn(); }).join();
    return result;
}

}  // namespace

TEST(Events, AutoResetEventReleasesOneWait)
{
    // The second argument selects manual reset and the third the initial state: this event starts
    // set and clears itself when a wait succeeds.
    HANDLE event = CreateEvent(nullptr, FALSE, TRUE, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(SetEvent(event));
    // Cancels the signal before any wait has taken it, so the next poll times out.
    EXPECT_TRUE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(CloseHandle(event));
}

TEST(Events, ManualResetEventStaysSignalled)
{
    HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    SetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    ResetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(Events, SetFromAnotherThreadWakesAnInfiniteWait)
{
    HANDLE ready = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    HANDLE go = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    DWORD result = WAIT_FAILED;
    std::thread worker([&] {
        SetEvent(ready);
        // The main thread may set the event before this wait begins; an auto-reset event stays set
        // until a wait takes it, so the wake-up is not lost.
        result = WaitForSingleObject(go, INFINITE);
    });
    ASSERT_EQ(WaitForSingleObject(ready, INFINITE), WAIT_OBJECT_0);
    SetEvent(go);
    worker.join();
    EXPECT_EQ(result, WAIT_OBJECT_0);
    CloseHandle(ready);
    CloseHandle(go);
}

TEST(Events, StaleHandlesFailWithInvalidHandle)
{
    HANDLE event = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    ASSERT_TRUE(CloseHandle(event));
    // Ids are never reused, so a new object does not bring the closed handle back to life.
    HANDLE other = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    EXPECT_NE(other, event);

    // Cleared first, so that the code found afterwards must come from the failed call.
    SetLastError(0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    SetLastError(0);
    EXPECT_FALSE(SetEvent(event));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseHandle(event));
    EXPECT_FALSE(ResetEvent(nullptr));
    // A mutex is not an event.
    HANDLE mutex = CreateMutex(nullptr, FALSE, nullptr);
    EXPECT_FALSE(SetEvent(mutex));
    EXPECT_FALSE(ReleaseMutex(other));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(mutex);
    CloseHandle(other);
}

TEST(Events, NamesShareOneObject)
{
    HANDLE first = CreateEvent(nullptr, TRUE, FALSE, "rtl-test-event");
    // Creating a new object sets the last error to success, which is how a caller tells it from
    // opening an existing one.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE second = CreateEvent(nullptr, TRUE, FALSE, "rtl-test-event");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    ASSERT_NE(second, nullptr);
    // Two handles with different values refer to one event, so setting it through the first
    // satisfies a wait on the second.
    EXPECT_NE(first, second);
    SetEvent(first);
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
    // The name belongs to an event: a mutex cannot take it.
    EXPECT_EQ(CreateMutex(nullptr, FALSE, "rtl-test-event"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(first);
    CloseHandle(second);
    // Once every handle is closed the name is free and a new event starts afresh.
    HANDLE third = CreateEvent(nullptr, TRUE, FALSE, "rtl-test-event");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(WaitForSingleObject(third, 0), WAIT_TIMEOUT);
    CloseHandle(third);
}

TEST(Events, WaitForMultipleObjects)
{
    HANDLE a = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE b = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    HANDLE both[] = {a, b};
    // Only b is set, and the result adds its index in the array, 1.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
    SetEvent(a);
    // With both set, the lowest index is reported.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
    SetLastError(0);
    EXPECT_EQ(WaitForMultipleObjects(0, both, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // The array holds only two handles, so an excessive count must be refused before the handles
    // are read.
    EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, both, FALSE, 0), WAIT_FAILED);
    CloseHandle(a);
    CloseHandle(b);
}

TEST(Events, EventObjectsReportTheirWaits)
{
    TSimpleEvent event;
    EXPECT_EQ(event.WaitFor(0), wrTimeout);
    event.SetEvent();
    EXPECT_EQ(event.WaitFor(0), wrSignaled);
    EXPECT_EQ(event.WaitFor(INFINITE), wrSignaled);  // manual reset: still set
    event.ResetEvent();
    EXPECT_EQ(event.WaitFor(0), wrTimeout);

    // Starts set and resets itself, so the first wait takes the signal and the second times out.
    TEvent autoEvent(nullptr, /*manualReset=*/false, /*initialState=*/true, "");
    EXPECT_EQ(autoEvent.WaitFor(0), wrSignaled);
    EXPECT_EQ(autoEvent.WaitFor(0), wrTimeout);
    // Closing the handle underneath makes the next wait an error, not a crash.
    CloseHandle(autoEvent.Handle());
    EXPECT_EQ(autoEvent.WaitFor(0), wrError);
    EXPECT_EQ(autoEvent.LastError(), ERROR_INVALID_HANDLE);
}

TEST(Mutexes, OwnerMayReenterOthersWait)
{
    // TRUE makes this thread the owner from the start, so the ownership count is already 1.
    HANDLE mutex = CreateMutex(nullptr, TRUE, nullptr);
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(OnOtherThread([&] { return WaitForSingleObject(mutex, 0); }), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // owned twice now
    // A release by a thread that is not the owner is refused and does not lower the count.
    EXPECT_EQ(OnOtherThread([&] { return ReleaseMutex(mutex); }), FALSE);
    // The count goes from 2 to 1, so the other thread still cannot get in; only the second release
    // frees the mutex.
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(OnOtherThread([&] { return WaitForSingleObject(mutex, 0); }), WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(mutex));
    SetLastError(0);
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    // Free now: another thread takes it and, having taken it, may release it.
    EXPECT_EQ(OnOtherThread([&] {
                  // Taking and releasing happen in one call because ownership belongs to the
                  // thread, and this thread ends when the call returns.
                  DWORD got = WaitForSingleObject(mutex, 0);
                  return got == WAIT_OBJECT_0 && ReleaseMutex(mutex);
              }),
              true);
    EXPECT_TRUE(CloseHandle(mutex));
}

TEST(CriticalSections, RecursiveAndExclusive)
{
    TRTLCriticalSection section;
    InitializeCriticalSection(section);
    EnterCriticalSection(section);
    EXPECT_TRUE(TryEnterCriticalSection(section));
    // Entering twice counts as 2 and needs two leaves; after the first, other threads are still
    // shut out.
    EXPECT_EQ(section.RecursionCount, 2);
    EXPECT_EQ(OnOtherThread([&] { return TryEnterCriticalSection(section); }), FALSE);
    LeaveCriticalSection(section);
    EXPECT_EQ(OnOtherThread([&] { return TryEnterCriticalSection(section); }), FALSE);
    LeaveCriticalSection(section);
    EXPECT_EQ(section.OwningThread, 0u);
    EXPECT_EQ(OnOtherThread([&] {
                  BOOL got = TryEnterCriticalSection(&section);
                  if (got)
                      LeaveCriticalSection(&section);
                  return got;
              }),
              TRUE);
    DeleteCriticalSection(section);
}

TEST(CriticalSections, BlockedEnterProceedsWhenTheOwnerLeaves)
{
    TCriticalSection lock;
    lock.Enter();
    // Atomic because this thread reads it while the worker is still running.
    std::atomic<bool> entered{false};
    HANDLE started = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    std::thread worker([&] {
        SetEvent(started);
        lock.Acquire();
        entered = true;
        lock.Release();
    });
    WaitForSingleObject(started, INFINITE);
    // The started event shows only that the worker runs, not that it is already blocked in
    // Acquire; the expectation holds either way, because entered is set under the lock.
    EXPECT_FALSE(entered);  // it cannot have entered while we hold the lock
    lock.Leave();
    worker.join();
    EXPECT_TRUE(entered);
    EXPECT_TRUE(lock.TryEnter());
    lock.Leave();
    CloseHandle(started);
}

namespace
{

// A waitable of another part of the platform, such as a thread that signals when it ends.
class Flag : public KernelObject
{
public:
    // The argument is ignored, so the answer is the same for every waiter.
    bool IsSignaled(DWORD) const override { return FRaised; }
    // Changes only the flag and notifies nobody, so a thread may already be waiting in vain unless
    // the call is made through UpdateKernelObjects.
    void Raise() { FRaised = true; }

private:
    bool FRaised = false;
};

}  // namespace

TEST(KernelObjects, RegisteredObjectsWakeWaitersWhenUpdated)
{
    auto flag = std::make_shared<Flag>();
    HANDLE handle = AddKernelObject(flag);
    EXPECT_EQ(FindKernelObject(handle), flag);
    EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_TIMEOUT);
    DWORD result = WAIT_FAILED;
    std::thread waiter([&] { result = WaitForSingleObject(handle, INFINITE); });
    // The order of the threads does not matter: a waiter that is already blocked is woken, and one
    // that starts later finds the flag raised.
    UpdateKernelObjects([&] { flag->Raise(); });
    waiter.join();
    EXPECT_EQ(result, WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(handle));
    // Closing the last handle removes the entry, although the shared pointer here still keeps the
    // object alive.
    EXPECT_EQ(FindKernelObject(handle), nullptr);
}

TEST(LastError, IsKeptPerThread)
{
    SetLastError(ERROR_ACCESS_DENIED);
    // The other thread sets and reads its own code, and the one set here before must come through
    // unchanged.
    EXPECT_EQ(OnOtherThread([] {
                  SetLastError(ERROR_FILE_NOT_FOUND);
                  return GetLastError();
              }),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}
