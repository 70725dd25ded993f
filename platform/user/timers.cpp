/*
 * Keeps the timers of all threads in one list behind a single mutex and works out which of them is
 * due. SetTimer adds or restarts an entry, KillTimer and KillWindowTimers take entries out,
 * FindDueTimer turns a thread's longest overdue entry into a WM_TIMER message, and NextTimerDue
 * tells when its next one falls due. Nothing here waits or calls a timer procedure. SetTimer
 * creates the list when first needed and ResetTimers drops it, so the other functions take a
 * missing list to mean that there are no timers.
 */
#include "platform/user/timers.h"

#include "platform/user/user_internal.h"

#include "platform/rtl/clock.h"
#include "platform/rtl/sync.h"
#include "platform/rtl/system_info.h"

#include <algorithm>
#include <mutex>

using namespace user_internal;

// One timer service for every thread: each timer fires on its owner's queue as a WM_TIMER made up
// when nothing else is waiting. A timer that falls behind fires once, not once per missed
// interval, and its next due time counts from when it was taken.

namespace
{

// Shorter intervals are raised to this, as callers ask for 10 ms and never less.
constexpr UINT kMinimumInterval = 10;
// Keeps a due time within half the tick range: from 0x80000001 on, IsDue would take a new timer
// for one already due.
constexpr UINT kMaximumInterval = 0x7FFFFFFF;
// Ids of window-less timers; they never collide with one another.
constexpr UINT_PTR kFirstWindowlessId = 0x7F00;

struct Timer
{
    HWND Wnd = nullptr;
    UINT_PTR Id = 0;
    UINT Interval = 0;
    DWORD Due = 0;
    TIMERPROC Proc = nullptr;
    DWORD ThreadId = 0;
};

std::mutex gTimerMutex;
std::vector<Timer>* gTimers = nullptr;
std::unique_ptr<std::vector<Timer>> gTimersOwner;
int gCapacity = kDefaultTimerCapacity;
UINT_PTR gNextWindowlessId = kFirstWindowlessId;

// Creates the list at need. Call it with gTimerMutex held, as it takes no lock itself.
std::vector<Timer>& Timers()
{
    if (!gTimersOwner) {
        gTimersOwner = std::make_unique<std::vector<Timer>>();
        gTimers = gTimersOwner.get();
    }
    return *gTimers;
}

// The signed difference survives the wrap of the tick counter: due 0xFFFFFFF0 and now 0x10 are 32
// apart, so the timer is due although now is the smaller number.
bool IsDue(DWORD due, DWORD now)
{
    return int(now - due) >= 0;
}

}  // namespace

void SetTimerCapacity(int capacity)
{
    std::lock_guard lock(gTimerMutex);
    gCapacity = std::max(0, capacity);
}

int ActiveTimerCount()
{
    return TimerCount();
}

namespace user_internal
{

// gTimerMutex is not recursive, so code that already holds it must not call this.
int TimerCount()
{
    std::lock_guard lock(gTimerMutex);
    return gTimersOwner ? static_cast<int>(gTimersOwner->size()) : 0;
}

void ResetTimers()
{
    std::lock_guard lock(gTimerMutex);
    gTimersOwner.reset();
    gTimers = nullptr;
    gCapacity = kDefaultTimerCapacity;
    gNextWindowlessId = kFirstWindowlessId;
}

void KillWindowTimers(HWND wnd)
{
    std::lock_guard lock(gTimerMutex);
    if (!gTimersOwner)
        return;
    auto& list = Timers();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Timer& t) { return t.Wnd == wnd; }), list.end());
}

bool FindDueTimer(HWND filter, DWORD threadId, DWORD now, MSG& msg, bool remove)
{
    std::lock_guard lock(gTimerMutex);
    if (!gTimersOwner)
        return false;
    Timer* best = nullptr;
    for (Timer& timer : Timers()) {
        if (timer.ThreadId != threadId || !IsDue(timer.Due, now))
            continue;
        if (filter && timer.Wnd != filter && !IsChild(filter, timer.Wnd))
            continue;
        // The earliest due time wins; on a tie the timer nearer the front of the list stays.
        if (!best || int(timer.Due - best->Due) < 0)
            best = &timer;
    }
    if (!best)
        return false;
    POINT cursor{};
    GetCursorPos(&cursor);
    msg = MSG{best->Wnd, WM_TIMER, best->Id, reinterpret_cast<LPARAM>(best->Proc), now, cursor};
    // A peek leaves Due alone, so the same timer is found again. Taken at 1350 with an interval of
    // 100, it is next due at 1450.
    if (remove)
        best->Due = now + best->Interval;
    return true;
}

// Writes due only when the thread has a timer. The incoming value is never read, as the first
// match is taken as it is.
bool NextTimerDue(DWORD threadId, DWORD& due)
{
    std::lock_guard lock(gTimerMutex);
    if (!gTimersOwner)
        return false;
    bool found = false;
    for (const Timer& timer : Timers()) {
        if (timer.ThreadId != threadId)
            continue;
        if (!found || int(timer.Due - due) < 0)
            due = timer.Due;
        found = true;
    }
    return found;
}

}  // namespace user_internal

UINT_PTR SetTimer(HWND wnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    const DWORD self = GetCurrentThreadId();
    if (wnd) {
        Window* window = CheckWindowObject(wnd);
        if (!window)
            return 0;
        if (window->ThreadId != self) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
    }
    const UINT interval = std::clamp(elapse, kMinimumInterval, kMaximumInterval);
    const DWORD now = GetTickCount();
    std::lock_guard lock(gTimerMutex);
    auto& list = Timers();
    // Setting an existing timer again restarts it with the new interval.
    const bool reuse = wnd != nullptr || id != 0;
    if (reuse) {
        for (Timer& timer : list) {
            // The thread check matters for window-less timers: another thread's id is not
            // restarted, and a new timer is made instead.
            if (timer.Wnd == wnd && timer.Id == id && timer.ThreadId == self) {
                timer.Interval = interval;
                timer.Proc = proc;
                timer.Due = now + interval;
                return wnd ? (id ? id : 1) : id;
            }
        }
    }
    // Restarts have returned above, so a full list refuses new timers only.
    if (static_cast<int>(list.size()) >= gCapacity) {
        SetLastError(ERROR_NO_TIMERS_AVAILABLE);
        return 0;
    }
    Timer timer;
    timer.Wnd = wnd;
    timer.Interval = interval;
    timer.Due = now + interval;
    timer.Proc = proc;
    timer.ThreadId = self;
    if (wnd) {
        timer.Id = id;
    } else {
        auto taken = [&](UINT_PTR candidate) {
            return std::any_of(list.begin(), list.end(),
                               [&](const Timer& t) { return !t.Wnd && t.Id == candidate; });
        };
        do {
            timer.Id = gNextWindowlessId++;
            // On wrap-around the counter skips 0, which would read as failure, and starts over.
            if (gNextWindowlessId == 0)
                gNextWindowlessId = kFirstWindowlessId;
        } while (taken(timer.Id));
    }
    list.push_back(timer);
    // A timer id of 0 on a window is legal; the answer must still be nonzero.
    return wnd ? (id ? id : 1) : timer.Id;
}

BOOL KillTimer(HWND wnd, UINT_PTR id)
{
    const DWORD self = GetCurrentThreadId();
    std::lock_guard lock(gTimerMutex);
    if (!gTimersOwner) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto& list = Timers();
    // Any thread may kill a window's timer, but a window-less one only its own thread. The stored
    // id is compared, so a timer set with id 0 is killed with 0, not with the 1 that SetTimer
    // answered.
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const Timer& t) { return t.Wnd == wnd && t.Id == id && (wnd || t.ThreadId == self); });
    if (it == list.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    list.erase(it);
    return TRUE;
}
