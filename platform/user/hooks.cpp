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
    int RunningChains = 0;
};

std::mutex gHookMutex;
std::unique_ptr<HookTable> gHooks;

// How many live filters of each kind there are, of any thread: every message sent asks whether
// its kind has one, and with none installed the answer needs neither the lock nor the list.
std::array<std::atomic<int>, WH_MOUSE_LL - WH_MSGFILTER + 1> gLiveHooks{};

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

void PurgeRemoved()
{
    HookTable& table = Table();
    if (table.RunningChains > 0)
        return;
    table.Hooks.erase(std::remove_if(table.Hooks.begin(), table.Hooks.end(), [](const Hook& h) { return h.IsRemoved; }),
                      table.Hooks.end());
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

LRESULT RunFrom(std::size_t start, int type, int code, WPARAM wParam, LPARAM lParam)
{
    if (type < WH_MSGFILTER || type > WH_MOUSE_LL || LiveHooks(type).load(std::memory_order_acquire) == 0)
        return 0;
    Hook hook;
    {
        // Found and counted as running under one taking of the lock.
        std::lock_guard lock(gHookMutex);
        if (!FindFrom(start, type, GetCurrentThreadId(), hook))
            return 0;
        ++Table().RunningChains;
    }
    const LRESULT result = hook.Proc(code, wParam, lParam);
    {
        std::lock_guard lock(gHookMutex);
        --Table().RunningChains;
        PurgeRemoved();
    }
    return result;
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
    return RunFrom(0, idHook, code, wParam, lParam);
}

bool HasHooks(int idHook)
{
    if (idHook < WH_MSGFILTER || idHook > WH_MOUSE_LL || LiveHooks(idHook).load(std::memory_order_acquire) == 0)
        return false;
    std::lock_guard lock(gHookMutex);
    if (!gHooks)
        return false;
    const DWORD self = GetCurrentThreadId();
    return std::any_of(gHooks->Hooks.begin(), gHooks->Hooks.end(),
                       [&](const Hook& h) { return !h.IsRemoved && h.Type == idHook && h.ThreadId == self; });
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
    std::size_t next = 0;
    int type = 0;
    {
        std::lock_guard lock(gHookMutex);
        if (!gHooks)
            return 0;
        const auto& hooks = gHooks->Hooks;
        auto it = std::find_if(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.Handle == hook; });
        if (it == hooks.end())
            return 0;
        next = std::size_t(it - hooks.begin()) + 1;
        type = it->Type;
    }
    return RunFrom(next, type, code, wParam, lParam);
}
