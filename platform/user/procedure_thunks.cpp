#include "platform/user/window_api.h"

#include "platform/rtl/sync.h"

#include <array>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// A window procedure is a plain function pointer, yet the class library binds procedures to
// objects. Each slot of a fixed pool is a distinct function that forwards to the callable stored
// for it; handing out a slot hands out that function's address.

namespace
{

struct ThunkPool
{
    std::array<WindowProcedureFunction, kProcedureThunkCount> Functions;
    std::vector<int> FreeSlots;
    int NextUnused = 0;
};

std::mutex gThunkMutex;
std::unique_ptr<ThunkPool> gPool;

ThunkPool& Pool()
{
    if (!gPool)
        gPool = std::make_unique<ThunkPool>();
    return *gPool;
}

[[gnu::noinline]] LRESULT CallSlot(int slot, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Copied out so that the callable may free its own slot while it runs.
    WindowProcedureFunction function;
    {
        std::lock_guard lock(gThunkMutex);
        function = Pool().Functions[slot];
    }
    return function ? function(wnd, msg, wParam, lParam) : 0;
}

// Each entry only names its slot: thousands of them are instantiated, so the work stays in one
// shared function (this keeps the file quick to compile, with sanitizers too).
template <int Slot>
LRESULT ThunkEntry(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CallSlot(Slot, wnd, msg, wParam, lParam);
}

template <int... Slots>
constexpr std::array<WNDPROC, sizeof...(Slots)> MakeEntries(std::integer_sequence<int, Slots...>)
{
    return {&ThunkEntry<Slots>...};
}

constexpr std::array<WNDPROC, kProcedureThunkCount> kEntries =
    MakeEntries(std::make_integer_sequence<int, kProcedureThunkCount>{});

}  // namespace

WNDPROC AllocateProcedureThunk(WindowProcedureFunction function)
{
    std::lock_guard lock(gThunkMutex);
    ThunkPool& pool = Pool();
    int slot = -1;
    if (!pool.FreeSlots.empty()) {
        slot = pool.FreeSlots.back();
        pool.FreeSlots.pop_back();
    } else if (pool.NextUnused < kProcedureThunkCount) {
        slot = pool.NextUnused++;
    } else {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    pool.Functions[std::size_t(slot)] = std::move(function);
    return kEntries[std::size_t(slot)];
}

void FreeProcedureThunk(WNDPROC thunk)
{
    if (!thunk)
        return;
    std::lock_guard lock(gThunkMutex);
    for (int slot = 0; slot < kProcedureThunkCount; ++slot) {
        if (kEntries[std::size_t(slot)] == thunk) {
            if (Pool().Functions[std::size_t(slot)]) {
                Pool().Functions[std::size_t(slot)] = nullptr;
                Pool().FreeSlots.push_back(slot);
            }
            return;
        }
    }
}
