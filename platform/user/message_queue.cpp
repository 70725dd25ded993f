/*
 * Gives threads their message queues and runs the cycle of posting, sending, retrieving and
 * dispatching. GetMessage and PeekMessage go through TakeNext, which answers sent messages first
 * and then looks at posted messages, quit, input, painting and timers; GetMessage sleeps in
 * WaitForWork when there is nothing. Two levels of locking are used: gQueuesMutex for the queue
 * map, the results of sent messages and the registered names, and each queue's Lock for its
 * contents. Neither is held while a window procedure or hook runs, because that code may call back
 * in here. Input and painting are served only on the thread named by SetGuiThread.
 */
#include "platform/user/user_internal.h"

#include "platform/rtl/clock.h"
#include "platform/rtl/sync.h"
#include "platform/rtl/system_info.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>

using namespace user_internal;

// Each thread that touches the window system has a queue. Posted messages may come from any
// thread; everything else in the queue is touched only by its own thread. A SendMessage to a
// window of another thread is queued to that thread as a sent message and the sender waits,
// answering messages sent to itself meanwhile, so two threads sending to each other do not lock.

namespace
{

// One message on its way to another thread. Sender and receiver share it by pointer, because a
// sender may give up when the window disappears while the receiver still holds the record.
struct SentMessage
{
    HWND Wnd = nullptr;
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    // Result and IsDone are guarded by gQueuesMutex, not by the queue's lock, since the sender
    // waits on gSentDone with that mutex.
    LRESULT Result = 0;
    bool IsDone = false;
    bool HasWaiter = true;
};

// Lock guards Posted, Sent and the two quit fields, and Wake is waited on with it.
struct ThreadQueue
{
    DWORD ThreadId = 0;
    std::mutex Lock;
    std::condition_variable Wake;
    std::deque<MSG> Posted;
    std::deque<std::shared_ptr<SentMessage>> Sent;
    // Quit is a flag and not an entry in Posted, so it comes after the messages already there, and
    // repeated calls of PostQuitMessage merge into one WM_QUIT with the last code.
    bool IsQuitPending = false;
    int QuitCode = 0;
    // Owning thread only.
    DWORD LastTime = 0;
    POINT LastPos{};
    // A count, because a procedure answering another thread may pump messages and so answer a
    // further one inside the first.
    int CrossThreadDepth = 0;
};

std::mutex gQueuesMutex;
// One condition serves the waiting senders together, so a finished answer wakes them all and each
// checks its own record.
std::condition_variable gSentDone;
std::unique_ptr<std::map<DWORD, std::shared_ptr<ThreadQueue>>> gQueues;
std::atomic<DWORD> gGuiThread{0};

// With create false a thread without a queue is reported as nullptr instead of being given one.
// The caller gets its own shared pointer, so the queue outlives the release of the mutex.
std::shared_ptr<ThreadQueue> QueueOf(DWORD threadId, bool create)
{
    std::lock_guard lock(gQueuesMutex);
    if (!gQueues) {
        if (!create)
            return nullptr;
        gQueues = std::make_unique<std::map<DWORD, std::shared_ptr<ThreadQueue>>>();
    }
    auto it = gQueues->find(threadId);
    if (it != gQueues->end())
        return it->second;
    if (!create)
        return nullptr;
    auto queue = std::make_shared<ThreadQueue>();
    queue->ThreadId = threadId;
    gQueues->emplace(threadId, queue);
    return queue;
}

ThreadQueue& OwnQueue()
{
    // The shared pointer in the map keeps the queue alive; a thread's own queue is never removed
    // while the window system runs.
    return *QueueOf(GetCurrentThreadId(), true);
}

// Two zeros mean no filter. A filterMin of 0x0400 with filterMax 0 counts as reversed and lets
// through 0x0400 and above, and also 0.
bool InRange(UINT message, UINT filterMin, UINT filterMax)
{
    if (filterMin == 0 && filterMax == 0)
        return true;
    if (filterMin <= filterMax)
        return message >= filterMin && message <= filterMax;
    // A reversed range means everything outside it.
    return message >= filterMin || message <= filterMax;
}

bool MatchesWindow(HWND msgWnd, HWND filter)
{
    if (!filter)
        return true;
    // The handle with all bits set selects messages that belong to no window, such as those from
    // PostThreadMessage.
    if (filter == reinterpret_cast<HWND>(~std::uintptr_t(0)))
        return msgWnd == nullptr;
    return msgWnd == filter || IsChild(filter, msgWnd);
}

TPoint CursorNow()
{
    POINT point{};
    GetCursorPos(&point);
    return point;
}

bool PostTo(ThreadQueue& queue, const MSG& msg)
{
    {
        std::lock_guard lock(queue.Lock);
        queue.Posted.push_back(msg);
    }
    // The lock has to be released by now: WakeQueueOf takes the same mutex, which is not
    // recursive, so calling it from inside the block would deadlock.
    WakeQueueOf(queue.ThreadId);
    return true;
}

void AnswerSentMessages(ThreadQueue& queue)
{
    for (;;) {
        std::shared_ptr<SentMessage> sent;
        {
            std::lock_guard lock(queue.Lock);
            if (queue.Sent.empty())
                return;
            // Taken off the queue before the procedure runs, so a nested call from inside that
            // procedure goes on with the next message and does not repeat this one.
            sent = queue.Sent.front();
            queue.Sent.pop_front();
        }
        // If the window is gone the answer is 0, but the record is still marked done below,
        // otherwise the sender would get no reply from here.
        LRESULT result = 0;
        if (Window* window = FindWindowObject(sent->Wnd)) {
            ++queue.CrossThreadDepth;
            result = SendToWindow(*window, sent->Msg, sent->WParam, sent->LParam);
            --queue.CrossThreadDepth;
        }
        {
            // The sender tests IsDone and goes to sleep under this mutex, so the answer cannot
            // slip in between those two steps unnoticed.
            std::lock_guard lock(gQueuesMutex);
            sent->Result = result;
            sent->IsDone = true;
        }
        gSentDone.notify_all();
    }
}

bool HasQueuedWork(ThreadQueue& queue)
{
    {
        std::lock_guard lock(queue.Lock);
        if (!queue.Posted.empty() || !queue.Sent.empty() || queue.IsQuitPending)
            return true;
    }
    // Input and painting are asked about only for the GUI thread and without the queue's lock
    // held.
    if (queue.ThreadId == gGuiThread.load() && HasPendingInput())
        return true;
    HWND paint = nullptr;
    if (queue.ThreadId == gGuiThread.load() && FindPaintWindow(nullptr, queue.ThreadId, paint))
        return true;
    DWORD due = 0;
    // The signed difference stays right when the tick count wraps: with due at 5 and the clock at
    // 0xFFFFFFFB it is 10, so the timer is still ahead, although 5 is the smaller number.
    return NextTimerDue(queue.ThreadId, due) && int(due - GetTickCount()) <= 0;
}

// Waits until the queue may have something, at most timeoutMs (INFINITE allowed).
void WaitForWork(ThreadQueue& queue, DWORD timeoutMs)
{
    // May return with nothing to retrieve, so callers that need a message have to look again.
    if (HasQueuedWork(queue))
        return;
    if (queue.ThreadId == gGuiThread.load())
        PresentDeferred();
    DWORD wait = timeoutMs;
    DWORD due = 0;
    const bool hasTimer = NextTimerDue(queue.ThreadId, due);
    DisplayBackend* backend = CurrentBackend();
    const bool virtualTime = backend && backend->HasCapability(BackendCapability::VirtualTime);
    // On a real clock the wait is cut to the next timer: INFINITE with a timer due in 30 ms
    // becomes 30, and an overdue timer makes it 0. INFINITE is the largest DWORD, so the minimum
    // works without a special case.
    if (hasTimer && !virtualTime) {
        const int left = std::max(0, int(due - GetTickCount()));
        wait = std::min<DWORD>(wait, DWORD(left));
    }
    // The GUI thread sleeps inside the backend, not on Wake, so that native input can end the
    // wait. WakeQueueOf calls the backend's WakeUp for the same reason.
    if (queue.ThreadId == gGuiThread.load() && backend) {
        // Under virtual time a timer becomes due only when someone advances the clock, so the
        // backend decides how to wait (its idle handler may act as the user).
        backend->PumpNativeInput(wait);
        return;
    }
    std::unique_lock lock(queue.Lock);
    // The condition is tested under the lock before sleeping, so a message posted after the check
    // at the top is not missed.
    auto ready = [&] { return !queue.Posted.empty() || !queue.Sent.empty() || queue.IsQuitPending; };
    // INFINITE needs its own branch: taken as milliseconds it would end after about 49.7 days.
    if (wait == INFINITE)
        queue.Wake.wait(lock, ready);
    else
        queue.Wake.wait_for(lock, std::chrono::milliseconds(wait), ready);
}

// One pass over the queue in retrieval order. Answers true with msg filled when a message is
// ready; hooks that swallow input make the pass go on to the next candidate.
bool TakeNext(ThreadQueue& queue, MSG& msg, HWND filter, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    // Sent messages are answered right here and do not come out as an MSG, so even a peek with a
    // narrow filter lets other threads proceed.
    AnswerSentMessages(queue);
    bool found = false;
    {
        std::lock_guard lock(queue.Lock);
        // The oldest matching message wins; those that do not match stay where they are, in order.
        for (auto it = queue.Posted.begin(); it != queue.Posted.end(); ++it) {
            if (InRange(it->message, filterMin, filterMax) && MatchesWindow(it->hwnd, filter)) {
                msg = *it;
                if (remove)
                    queue.Posted.erase(it);
                found = true;
                break;
            }
        }
        // Reached only when no posted message matched. The filters are not applied, so a loop that
        // asks for a narrow range still learns that it should end.
        if (!found && queue.IsQuitPending) {
            msg = MSG{nullptr, WM_QUIT, WPARAM(queue.QuitCode), 0, GetTickCount(), CursorNow()};
            if (remove)
                queue.IsQuitPending = false;
            found = true;
        }
    }
    if (!found && queue.ThreadId == gGuiThread.load())
        found = CookNextInput(filter, filterMin, filterMax, msg, remove);
    // Windows belong to the GUI thread; other threads' loops (worker timers) never walk them.
    const bool ownsWindows = queue.ThreadId == gGuiThread.load();
    // WM_PAINT is made up on the spot from a window that needs painting. PM_REMOVE takes nothing
    // away here; the window stops being offered once its area is validated.
    if (!found && ownsWindows && InRange(WM_PAINT, filterMin, filterMax)) {
        HWND paint = nullptr;
        if (FindPaintWindow(filter, queue.ThreadId, paint)) {
            msg = MSG{paint, WM_PAINT, 0, 0, GetTickCount(), CursorNow()};
            found = true;
        }
    }
    // Timers come last, so a steady flow of other messages holds them back.
    if (!found && InRange(WM_TIMER, filterMin, filterMax))
        found = FindDueTimer(filter, queue.ThreadId, GetTickCount(), msg, remove);
    if (!found) {
        if (ownsWindows)
            PresentDeferred();
        return false;
    }
    // The key state follows the keyboard, not what a hook lets through: a filter that swallows
    // Alt's press must not make the keys pressed with it look unmodified.
    if (remove) {
        // Only a removed message sets what GetMessageTime and GetMessagePos report; a peek with
        // PM_NOREMOVE leaves the earlier values.
        queue.LastTime = msg.time;
        queue.LastPos = msg.pt;
        UpdateKeyStateForMessage(msg);
    }
    // The hooks get the address of the caller's message and can change it before the caller sees
    // it. The last argument tells them whether it was removed or only looked at.
    if (HasHooks(WH_GETMESSAGE))
        CallHookChain(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE, reinterpret_cast<LPARAM>(&msg));
    return true;
}

// Points at the map owned by gRegisteredOwner; the two are set and cleared together under
// gQueuesMutex.
std::map<AnsiString, UINT>* gRegisteredMessages = nullptr;
std::unique_ptr<std::map<AnsiString, UINT>> gRegisteredOwner;
constexpr UINT kFirstRegisteredMessage = 0xC000;

}  // namespace

namespace user_internal
{

bool IsGuiThread()
{
    return GetCurrentThreadId() == gGuiThread.load();
}

DWORD GuiThreadId()
{
    return gGuiThread.load();
}

void SetGuiThread(DWORD threadId)
{
    gGuiThread.store(threadId);
}

// Call this after the change is in the queue and with its lock released. A thread without a queue
// is not waiting on one, so there is nothing to notify.
void WakeQueueOf(DWORD threadId)
{
    std::shared_ptr<ThreadQueue> queue = QueueOf(threadId, false);
    if (queue) {
        std::lock_guard lock(queue->Lock);
        queue->Wake.notify_all();
    }
    // The GUI thread waits in the backend, where the notification above does not reach it.
    if (threadId == gGuiThread.load())
        if (DisplayBackend* backend = CurrentBackend())
            backend->WakeUp();
}

// Destroys queues that OwnQueue hands out as bare references, so no thread may still be in a
// message call. Registered names are forgotten too, and numbering starts again at 0xC000.
void ResetQueues()
{
    std::lock_guard lock(gQueuesMutex);
    gQueues.reset();
    gRegisteredOwner.reset();
    gRegisteredMessages = nullptr;
}

// Has to run on the window's own thread, because it looks only at the calling thread's queue. Sent
// messages stay queued; AnswerSentMessages answers them with 0 once the window is gone.
void ForgetWindowMessages(HWND wnd)
{
    std::shared_ptr<ThreadQueue> queue = QueueOf(GetCurrentThreadId(), false);
    if (!queue)
        return;
    std::lock_guard lock(queue->Lock);
    queue->Posted.erase(std::remove_if(queue->Posted.begin(), queue->Posted.end(),
                                       [&](const MSG& m) { return m.hwnd == wnd; }),
                        queue->Posted.end());
}

LRESULT SendToWindow(Window& window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (HasHooks(WH_CALLWNDPROC)) {
        CWPSTRUCT record{lParam, wParam, msg, window.Handle};
        CallHookChain(WH_CALLWNDPROC, HC_ACTION, 1, reinterpret_cast<LPARAM>(&record));
        // A hook may have destroyed the window, and the reference passed in would then be dead, so
        // it is looked up again before use.
        if (!FindWindowObject(record.hwnd))
            return 0;
    }
    // The procedure may destroy the window too, so the handle is copied for the hooks that run
    // afterwards.
    const HWND wnd = window.Handle;
    const LRESULT result = window.Proc ? window.Proc(wnd, msg, wParam, lParam) : 0;
    if (HasHooks(WH_CALLWNDPROCRET)) {
        CWPRETSTRUCT record{result, lParam, wParam, msg, wnd};
        CallHookChain(WH_CALLWNDPROCRET, HC_ACTION, 1, reinterpret_cast<LPARAM>(&record));
    }
    return result;
}

bool DispatchOnePending()
{
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    if (msg.message == WM_QUIT) {
        // Loops that pump on behalf of others leave WM_QUIT for the loop that owns it.
        PostQuitMessage(int(msg.wParam));
        // The false answer ends a loop that runs while this function answers true. Otherwise it
        // would fetch the same quit again and again.
        return false;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    return true;
}

}  // namespace user_internal

// ---------------------------------------------------------------------------------------------

LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (wnd == HWND_BROADCAST) {
        // Works on a copy of the list, since the procedures called may create or destroy top-level
        // windows during the loop.
        for (HWND top : std::vector<HWND>(TopLevelWindows()))
            SendMessage(top, msg, wParam, lParam);
        return 0;
    }
    DWORD threadId = 0;
    Window* window = nullptr;
    {
        window = FindWindowObject(wnd);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        threadId = window->ThreadId;
    }
    const DWORD self = GetCurrentThreadId();
    // On the same thread this is a plain nested call that goes ahead of anything in the queue.
    if (threadId == self)
        return SendToWindow(*window, msg, wParam, lParam);
    std::shared_ptr<ThreadQueue> target = QueueOf(threadId, true);
    auto sent = std::make_shared<SentMessage>();
    sent->Wnd = wnd;
    sent->Msg = msg;
    sent->WParam = wParam;
    sent->LParam = lParam;
    {
        std::lock_guard lock(target->Lock);
        target->Sent.push_back(sent);
    }
    WakeQueueOf(threadId);
    ThreadQueue& own = OwnQueue();
    for (;;) {
        // Done before each check, and without gQueuesMutex held, because AnswerSentMessages locks
        // that mutex itself.
        AnswerSentMessages(own);
        std::unique_lock lock(gQueuesMutex);
        if (sent->IsDone)
            return sent->Result;
        // A window destroyed before it could answer ends the wait with 0.
        if (!IsWindow(wnd))
            return 0;
        // The short timeout is needed because a message sent to this thread signals its queue's
        // Wake, not gSentDone. Without it two threads sending to each other could both sleep here.
        gSentDone.wait_for(lock, std::chrono::milliseconds(5));
    }
}

LRESULT SendMessageA(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return SendMessage(wnd, msg, wParam, lParam);
}

LRESULT SendMessageTimeout(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT /*flags*/, UINT /*timeout*/,
                           DWORD_PTR* result)
{
    // The return value tells whether the message was delivered, and the procedure's own answer
    // goes to result. The flags and the timeout have no effect, so the call waits as long as
    // SendMessage does.
    if (!IsWindow(wnd) && wnd != HWND_BROADCAST) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    const LRESULT answer = SendMessage(wnd, msg, wParam, lParam);
    if (result)
        *result = DWORD_PTR(answer);
    return 1;
}

BOOL SendNotifyMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (wnd == HWND_BROADCAST) {
        for (HWND top : std::vector<HWND>(TopLevelWindows()))
            SendNotifyMessage(top, msg, wParam, lParam);
        return TRUE;
    }
    Window* window = FindWindowObject(wnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (window->ThreadId == GetCurrentThreadId()) {
        // On the caller's own thread the procedure has already run when this returns. For another
        // thread the message is only queued, so whatever its parameters point to must remain valid
        // until it is handled.
        SendToWindow(*window, msg, wParam, lParam);
        return TRUE;
    }
    std::shared_ptr<ThreadQueue> target = QueueOf(window->ThreadId, true);
    auto sent = std::make_shared<SentMessage>();
    sent->Wnd = wnd;
    sent->Msg = msg;
    sent->WParam = wParam;
    sent->LParam = lParam;
    sent->HasWaiter = false;
    {
        std::lock_guard lock(target->Lock);
        target->Sent.push_back(sent);
    }
    WakeQueueOf(window->ThreadId);
    return TRUE;
}

BOOL SendNotifyMessageA(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return SendNotifyMessage(wnd, msg, wParam, lParam);
}

BOOL PostMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (wnd == HWND_BROADCAST) {
        for (HWND top : std::vector<HWND>(TopLevelWindows()))
            PostMessage(top, msg, wParam, lParam);
        return TRUE;
    }
    if (!wnd)
        return PostThreadMessage(GetCurrentThreadId(), msg, wParam, lParam);
    DWORD threadId = GetWindowThreadProcessId(wnd, nullptr);
    if (!threadId)
        return FALSE;  // the last error is set
    std::shared_ptr<ThreadQueue> queue = QueueOf(threadId, true);
    // Time and cursor position are those of the posting, not of the retrieval, and GetMessageTime
    // later reports them unchanged.
    return PostTo(*queue, MSG{wnd, msg, wParam, lParam, GetTickCount(), CursorNow()}) ? TRUE : FALSE;
}

BOOL PostMessageA(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return PostMessage(wnd, msg, wParam, lParam);
}

BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A thread may post to itself before it has a queue and gets one here. Another thread must
    // already have one, otherwise the call fails.
    std::shared_ptr<ThreadQueue> queue = QueueOf(threadId, threadId == GetCurrentThreadId());
    if (!queue) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return PostTo(*queue, MSG{nullptr, msg, wParam, lParam, GetTickCount(), CursorNow()}) ? TRUE : FALSE;
}

BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return PostThreadMessage(threadId, msg, wParam, lParam);
}

void PostQuitMessage(int exitCode)
{
    // The queue is the caller's own, so no other thread needs waking; the flag is seen at the next
    // retrieval.
    ThreadQueue& queue = OwnQueue();
    std::lock_guard lock(queue.Lock);
    queue.IsQuitPending = true;
    queue.QuitCode = exitCode;
}

BOOL PeekMessage(MSG* msg, HWND wnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (wnd && wnd != reinterpret_cast<HWND>(~std::uintptr_t(0)) && !IsWindow(wnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    ThreadQueue& queue = OwnQueue();
    // Native input is collected first without waiting, so a loop that only peeks still sees keys
    // and mouse.
    if (queue.ThreadId == GuiThreadId())
        if (DisplayBackend* backend = CurrentBackend())
            backend->PumpNativeInput(0);
    return TakeNext(queue, *msg, wnd, filterMin, filterMax, removeFlags) ? TRUE : FALSE;
}

BOOL PeekMessageA(MSG* msg, HWND wnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    return PeekMessage(msg, wnd, filterMin, filterMax, removeFlags);
}

BOOL GetMessage(MSG* msg, HWND wnd, UINT filterMin, UINT filterMax)
{
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        // The BOOL has three values here: -1 for an error, 0 for WM_QUIT and 1 for any other
        // message. A loop that tests only for nonzero goes on after an error.
        return -1;
    }
    if (wnd && wnd != reinterpret_cast<HWND>(~std::uintptr_t(0)) && !IsWindow(wnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    ThreadQueue& queue = OwnQueue();
    for (;;) {
        if (TakeNext(queue, *msg, wnd, filterMin, filterMax, PM_REMOVE))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        WaitForWork(queue, INFINITE);
    }
}

BOOL GetMessageA(MSG* msg, HWND wnd, UINT filterMin, UINT filterMax)
{
    return GetMessage(msg, wnd, filterMin, filterMax);
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg)
        return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
        return (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP) ? TRUE : FALSE;
    const BYTE character = CharacterOfKeyMessage(*msg);
    // Keys without a character, such as arrows, still answer TRUE; they just add no further
    // message.
    if (!character)
        return TRUE;
    ThreadQueue& queue = OwnQueue();
    const UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    {
        // The character comes next, ahead of anything posted after the key.
        std::lock_guard lock(queue.Lock);
        queue.Posted.push_front(MSG{msg->hwnd, charMessage, WPARAM(character), msg->lParam, msg->time, msg->pt});
    }
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A timer set with a callback carries its address in lParam; the callback is run directly and
    // no window procedure sees the message.
    if ((msg->message == WM_TIMER) && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    // Messages posted to a thread have no window, so the loop has to handle them before
    // dispatching or they are lost.
    if (!msg->hwnd)
        return 0;
    Window* window = FindWindowObject(msg->hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The procedure is called directly and not through SendToWindow, so the WH_CALLWNDPROC and
    // WH_CALLWNDPROCRET hooks do not see dispatched messages.
    const LRESULT result = window->Proc ? window->Proc(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
    if (msg->message == WM_PAINT) {
        // A procedure that neither painted nor validated would be asked again for ever.
        if (Window* painted = FindWindowObject(msg->hwnd))
            if (!painted->Update.IsEmpty() || painted->HasInternalPaint)
                ValidateRect(msg->hwnd, nullptr);
    }
    return result;
}

LRESULT DispatchMessageA(const MSG* msg)
{
    return DispatchMessage(msg);
}

BOOL WaitMessage()
{
    WaitForWork(OwnQueue(), INFINITE);
    return TRUE;
}

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD /*wakeMask*/,
                                  DWORD flags)
{
    if (count > MAXIMUM_WAIT_OBJECTS || (count && !handles)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    const BOOL waitAll = (flags & MWMO_WAITALL) ? TRUE : FALSE;
    ThreadQueue& queue = OwnQueue();
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (count) {
            // A check with no waiting. It comes before the queue, so a signalled handle is
            // reported even when messages are there too.
            const DWORD result = WaitForMultipleObjects(count, handles, waitAll, 0);
            if (result != WAIT_TIMEOUT)
                return result;
        }
        if (queue.ThreadId == GuiThreadId())
            if (DisplayBackend* backend = CurrentBackend())
                backend->PumpNativeInput(0);
        // Messages are reported as the index after the last handle: with 2 handles the answer is
        // WAIT_OBJECT_0 + 2. Nothing is taken from the queue.
        if (HasQueuedWork(queue))
            return WAIT_OBJECT_0 + count;
        if (milliseconds != INFINITE) {
            // Waits for kernel objects are real waits (other threads are real), also under
            // virtual time.
            const auto spent = std::chrono::steady_clock::now() - start;
            if (spent >= std::chrono::milliseconds(milliseconds))
                return WAIT_TIMEOUT;
        }
        if (count) {
            WaitForMultipleObjects(count, handles, waitAll, 1);
        } else {
            // With a time limit the sleep is cut into 1 ms pieces so the deadline above is checked
            // again; without one the queue alone decides when to wake.
            WaitForWork(queue, milliseconds == INFINITE ? INFINITE : 1);
        }
    }
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask)
{
    return MsgWaitForMultipleObjectsEx(count, handles, milliseconds, wakeMask, waitAll ? MWMO_WAITALL : 0);
}

DWORD GetQueueStatus(UINT /*flags*/)
{
    ThreadQueue& queue = OwnQueue();
    DWORD status = 0;
    {
        std::lock_guard lock(queue.Lock);
        if (!queue.Posted.empty())
            status |= QS_POSTMESSAGE;
        if (!queue.Sent.empty())
            status |= QS_SENDMESSAGE;
    }
    if (queue.ThreadId == GuiThreadId() && HasPendingInput())
        status |= QS_INPUT;
    HWND paint = nullptr;
    if (queue.ThreadId == GuiThreadId() && FindPaintWindow(nullptr, queue.ThreadId, paint))
        status |= QS_PAINT;
    DWORD due = 0;
    if (NextTimerDue(queue.ThreadId, due) && int(due - GetTickCount()) <= 0)
        status |= QS_TIMER;
    // Both words carry the same bits: what is waiting now, without telling new arrivals from older
    // ones.
    return MAKELONG(WORD(status), WORD(status));
}

BOOL InSendMessage()
{
    // True only inside a procedure that is answering another thread; a send within one thread does
    // not raise the count.
    return OwnQueue().CrossThreadDepth > 0 ? TRUE : FALSE;
}

BOOL ReplyMessage(LRESULT /*result*/)
{
    // Senders here wait for the procedure's own answer; an early reply is not offered.
    return FALSE;
}

DWORD GetMessageTime()
{
    return OwnQueue().LastTime;
}

DWORD GetMessagePos()
{
    const POINT pos = OwnQueue().LastPos;
    // The cast to SHORT keeps the sign bits of positions left of or above the origin: x = -5 and y
    // = 10 give 0x000AFFFB. Callers have to read both halves back as signed.
    return MAKELONG(WORD(SHORT(pos.X)), WORD(SHORT(pos.Y)));
}

UINT RegisterWindowMessage(const char* name)
{
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard lock(gQueuesMutex);
    if (!gRegisteredOwner) {
        gRegisteredOwner = std::make_unique<std::map<AnsiString, UINT>>();
        gRegisteredMessages = gRegisteredOwner.get();
    }
    AnsiString key = name;
    // Names are compared without regard to case, but only for the letters a to z: "MyMsg" and
    // "MYMSG" share an id, while other bytes have to match exactly.
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    auto it = gRegisteredMessages->find(key);
    if (it != gRegisteredMessages->end())
        return it->second;
    // Names are not removed one by one, so the map's size is the next free number: the first name
    // gets 0xC000, the third 0xC002. Past 0xFFFF the call fails without adding the name.
    const UINT id = kFirstRegisteredMessage + UINT(gRegisteredMessages->size());
    if (id > 0xFFFF) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    gRegisteredMessages->emplace(key, id);
    return id;
}

UINT RegisterWindowMessageA(const char* name)
{
    return RegisterWindowMessage(name);
}
