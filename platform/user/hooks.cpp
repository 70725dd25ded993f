#include "platform/user/timers.h"
#include "platform/user/user_internal.h"

#include "platform/rtl/sync.h"
#include "platform/rtl/system_info.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>

using namespace user_internal;

// Hook filters of one kind form a chain per thread, run in the order they were installed. Each
// filter decides whether to call the next (CallNextHookEx). A filter removed while a chain runs
// stays in the list, marked, until no chain runs, so that CallNextHookEx from it still finds its
// successor.

namespace
{

constexpr std::uintptr_t kFirstHookId = 0x30000;

struct Hook
{
    HHOOK Handle = nullptr;
    int Type = 0;
    HOOKPROC Proc = nullptr;
    DWORD ThreadId = 0;
    bool IsRemoved = false;
};

struct HookTable
{
    std::vector<Hook> Hooks;
    std::uintptr_t NextId = kFirstHookId;
};

std::mutex gHookMutex;
std::unique_ptr<HookTable> gHooks;

// How many live filters of each kind there are, of any thread: every message sent asks whether
// its kind has one, and with none installed the answer needs neither the lock nor the list.
std::array<std::atomic<int>, WH_MOUSE_LL - WH_MSGFILTER + 1> gLiveHooks{};

// Chains running in any thread. A removal marks its filter and leaves it for the last chain to end
// (gPurgePending), which takes the lock only then.
std::atomic<int> gRunningChains{0};
std::atomic<bool> gPurgePending{false};

// Changed, under the lock, at every filter installed or removed. Each thread keeps its own live
// filters as they were at a generation: while nothing came or went since, a chain runs from that
// copy, without the lock, as every message sent or taken runs one or two chains.
std::atomic<unsigned> gHookGeneration{1};

// Set when the thread's copy is destroyed. A thread's own storage goes before the process's exit
// handlers run on it, and those may still destroy windows and send messages: they read the
// filters from the table instead. Plain data, so it outlives the copy.
thread_local bool tOwnHooksGone = false;

struct OwnHooks
{
    unsigned Generation = 0;
    std::vector<Hook> Live;  // this thread's filters not removed, in the order installed
    ~OwnHooks() { tOwnHooksGone = true; }
};
thread_local OwnHooks tOwnHooks;

std::atomic<int>& LiveHooks(int type)
{
    return gLiveHooks[std::size_t(type - WH_MSGFILTER)];
}

HookTable& Table()
{
    if (!gHooks)
        gHooks = std::make_unique<HookTable>();
    return *gHooks;
}

void BumpHookGeneration()
{
    gHookGeneration.fetch_add(1, std::memory_order_acq_rel);
}

// The caller holds the lock. A removal sets gPurgePending before asking whether chains run, and a
// chain ending asks for it after counting itself out: one of the two always purges.
void PurgeRemoved()
{
    if (gRunningChains.load() > 0 || !gHooks)
        return;
    gPurgePending.store(false);
    std::vector<Hook>& hooks = gHooks->Hooks;
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [](const Hook& h) { return h.IsRemoved; }), hooks.end());
}

// The first live hook of the type and thread at or after position start; the caller holds the lock.
bool FindFrom(std::size_t start, int type, DWORD threadId, Hook& found)
{
    const auto& hooks = Table().Hooks;
    for (std::size_t i = start; i < hooks.size(); ++i) {
        if (!hooks[i].IsRemoved && hooks[i].Type == type && hooks[i].ThreadId == threadId) {
            found = hooks[i];
            return true;
        }
    }
    return false;
}

// Reads this thread's live filters from the table into live; answers the generation read.
unsigned ReadOwnLiveHooks(std::vector<Hook>& live)
{
    std::lock_guard lock(gHookMutex);
    live.clear();
    const DWORD self = GetCurrentThreadId();
    if (gHooks)
        for (const Hook& h : gHooks->Hooks)
            if (!h.IsRemoved && h.ThreadId == self)
                live.push_back(h);
    // Every change is counted under the lock: this is the generation of the list just read.
    return gHookGeneration.load(std::memory_order_relaxed);
}

// This thread's live filters: its kept copy, or, once that is gone, a fresh one in scratch.
const std::vector<Hook>& OwnLiveHooks(std::vector<Hook>& scratch)
{
    if (tOwnHooksGone) {
        ReadOwnLiveHooks(scratch);
        return scratch;
    }
    if (tOwnHooks.Generation != gHookGeneration.load(std::memory_order_acquire))
        tOwnHooks.Generation = ReadOwnLiveHooks(tOwnHooks.Live);
    return tOwnHooks.Live;
}

LRESULT Run(const Hook& hook, int code, WPARAM wParam, LPARAM lParam)
{
    struct Running
    {
        Running() { gRunningChains.fetch_add(1); }
        ~Running()
        {
            if (gRunningChains.fetch_sub(1) == 1 && gPurgePending.load()) {
                std::lock_guard lock(gHookMutex);
                PurgeRemoved();
            }
        }
    } running;
    return hook.Proc(code, wParam, lParam);
}

// Runs the first filter of the type at or after position start of own, a list of this thread's
// live filters. The filter is copied out first: a chain it runs may make the list again.
LRESULT RunOwnFrom(const std::vector<Hook>& own, std::size_t start, int type, int code, WPARAM wParam,
                   LPARAM lParam)
{
    for (std::size_t i = start; i < own.size(); ++i)
        if (own[i].Type == type) {
            const Hook hook = own[i];
            return Run(hook, code, wParam, lParam);
        }
    return 0;
}

bool IsLiveType(int type)
{
    return type >= WH_MSGFILTER && type <= WH_MOUSE_LL && LiveHooks(type).load(std::memory_order_acquire) != 0;
}

bool IsKnownType(int type)
{
    return type >= WH_MSGFILTER && type <= WH_MOUSE_LL && type != 8;
}

}  // namespace

namespace user_internal
{

LRESULT CallHookChain(int idHook, int code, WPARAM wParam, LPARAM lParam)
{
    std::vector<Hook> scratch;
    return IsLiveType(idHook) ? RunOwnFrom(OwnLiveHooks(scratch), 0, idHook, code, wParam, lParam) : 0;
}

bool HasHooks(int idHook)
{
    if (!IsLiveType(idHook))
        return false;
    std::vector<Hook> scratch;
    const std::vector<Hook>& own = OwnLiveHooks(scratch);
    return std::any_of(own.begin(), own.end(), [&](const Hook& h) { return h.Type == idHook; });
}

int HookCount()
{
    std::lock_guard lock(gHookMutex);
    if (!gHooks)
        return 0;
    return static_cast<int>(std::count_if(gHooks->Hooks.begin(), gHooks->Hooks.end(),
                                          [](const Hook& h) { return !h.IsRemoved; }));
}

void ResetHooks()
{
    std::lock_guard lock(gHookMutex);
    gHooks.reset();
    for (std::atomic<int>& count : gLiveHooks)
        count.store(0, std::memory_order_release);
    gRunningChains.store(0);
    gPurgePending.store(false);
    BumpHookGeneration();
}

}  // namespace user_internal

int ActiveHookCount()
{
    return HookCount();
}

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE /*module*/, DWORD threadId)
{
    // Journal hooks and low-level hooks have no meaning here; the others are kept, though only
    // WH_CALLWNDPROC(RET), WH_GETMESSAGE, WH_KEYBOARD and WH_MOUSE are ever called.
    if (!proc || !IsKnownType(idHook) || idHook == WH_JOURNALRECORD || idHook == WH_JOURNALPLAYBACK) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::lock_guard lock(gHookMutex);
    HookTable& table = Table();
    Hook hook;
    hook.Handle = HandleFromId<HHOOK>(table.NextId);
    table.NextId += 2;
    hook.Type = idHook;
    hook.Proc = proc;
    hook.ThreadId = threadId ? threadId : GetCurrentThreadId();
    table.Hooks.push_back(hook);
    LiveHooks(idHook).fetch_add(1, std::memory_order_release);
    BumpHookGeneration();
    return hook.Handle;
}

HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId)
{
    return SetWindowsHookEx(idHook, proc, module, threadId);
}

BOOL UnhookWindowsHookEx(HHOOK hook)
{
    std::lock_guard lock(gHookMutex);
    if (gHooks) {
        for (Hook& h : gHooks->Hooks) {
            if (h.Handle == hook && !h.IsRemoved) {
                h.IsRemoved = true;
                LiveHooks(h.Type).fetch_sub(1, std::memory_order_release);
                BumpHookGeneration();
                gPurgePending.store(true);
                PurgeRemoved();
                return TRUE;
            }
        }
    }
    SetLastError(ERROR_INVALID_HOOK_HANDLE);
    return FALSE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    std::vector<Hook> scratch;
    const std::vector<Hook>& own = OwnLiveHooks(scratch);
    for (std::size_t i = 0; i < own.size(); ++i)
        if (own[i].Handle == hook)
            return RunOwnFrom(own, i + 1, own[i].Type, code, wParam, lParam);
    // A filter removed while it runs (still in the table until its chain ends), or one of another
    // thread: its successor is found in the table.
    Hook next;
    {
        std::lock_guard lock(gHookMutex);
        if (!gHooks)
            return 0;
        const auto& hooks = gHooks->Hooks;
        auto it = std::find_if(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.Handle == hook; });
        if (it == hooks.end() || !IsLiveType(it->Type) ||
            !FindFrom(std::size_t(it - hooks.begin()) + 1, it->Type, GetCurrentThreadId(), next))
            return 0;
    }
    return Run(next, code, wParam, lParam);
}
