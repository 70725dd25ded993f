/*
 * Keeps memory blocks in a table keyed by id and hands out the id as the handle. A caller
 * allocates, locks to get the address, unlocks, and finally frees; an unknown handle is reported
 * through the last error. One mutex guards the table and each block's size, flags and lock count,
 * but not the bytes, which callers use after the mutex is released.
 */
#include "platform/rtl/global_memory.h"

#include "platform/rtl/sync.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace
{
struct GlobalBlock
{
    std::unique_ptr<std::byte[]> Bytes;
    // The size asked for, so 0 stays 0 although one byte is allocated.
    std::size_t Size = 0;
    UINT Flags = 0;
    unsigned LockCount = 0;
};

// Ids only grow, so a handle that was freed never finds a later block.
struct GlobalTable
{
    std::map<std::uintptr_t, GlobalBlock> Blocks;
    // Starts at 1, so id 0 is not handed out.
    std::uintptr_t NextId = 1;
};

constinit std::mutex gGlobalLock;
constinit std::unique_ptr<GlobalTable> gGlobals;

// Creates the table on first use. Call it only with gGlobalLock held, since the check and the
// creation are separate steps.
GlobalTable& Globals()
{
    if (!gGlobals)
        gGlobals = std::make_unique<GlobalTable>();
    return *gGlobals;
}

// GMEM_FIXED is zero and so needs no bit here; GMEM_MODIFY is left out because only a resize
// accepts it.
constexpr UINT kKnownAllocFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE;

// Needs gGlobalLock held, and the pointer is good only while it stays held, as another thread may
// erase the block afterwards.
GlobalBlock* Find(HGLOBAL memory)
{
    auto& blocks = Globals().Blocks;
    auto it = blocks.find(IdFromHandle(memory));
    if (it == blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return &it->second;
}

// A zero-sized block still owns one byte, so that a lock answers a real address.
std::unique_ptr<std::byte[]> AllocateBytes(std::size_t size)
{
    return std::unique_ptr<std::byte[]>(new (std::nothrow) std::byte[size == 0 ? 1 : size]);
}
}

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes)
{
    if ((flags & ~kKnownAllocFlags) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (bytes > kMaxGlobalBlockBytes) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The block is allocated and cleared before the mutex is taken, so a large request does not
    // hold up other threads.
    GlobalBlock block;
    block.Bytes = AllocateBytes(bytes);
    if (!block.Bytes) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (flags & GMEM_ZEROINIT)
        std::memset(block.Bytes.get(), 0, bytes);
    block.Size = bytes;
    block.Flags = flags;

    std::lock_guard<std::mutex> guard(gGlobalLock);
    GlobalTable& table = Globals();
    const std::uintptr_t id = table.NextId++;
    table.Blocks.emplace(id, std::move(block));
    return HandleFromId<HGLOBAL>(id);
}

void* GlobalLock(HGLOBAL memory)
{
    std::lock_guard<std::mutex> guard(gGlobalLock);
    GlobalBlock* block = Find(memory);
    if (!block)
        return nullptr;
    ++block->LockCount;
    return block->Bytes.get();
}

BOOL GlobalUnlock(HGLOBAL memory)
{
    std::lock_guard<std::mutex> guard(gGlobalLock);
    GlobalBlock* block = Find(memory);
    if (!block)
        return FALSE;
    if (block->LockCount == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    // Going from 2 locks to 1 answers TRUE; from 1 to 0 falls through to FALSE, with ERROR_SUCCESS
    // telling it from a failure.
    if (--block->LockCount > 0)
        return TRUE;
    SetLastError(ERROR_SUCCESS);
    return FALSE;
}

HGLOBAL GlobalFree(HGLOBAL memory)
{
    std::lock_guard<std::mutex> guard(gGlobalLock);
    // The lock count is not consulted: freeing ends the life of any address GlobalLock gave.
    if (Globals().Blocks.erase(IdFromHandle(memory)) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return memory;
    }
    return nullptr;
}

std::size_t GlobalSize(HGLOBAL memory)
{
    std::lock_guard<std::mutex> guard(gGlobalLock);
    const GlobalBlock* block = Find(memory);
    return block ? block->Size : 0;
}

HGLOBAL GlobalReAlloc(HGLOBAL memory, std::size_t bytes, UINT flags)
{
    if ((flags & ~(kKnownAllocFlags | GMEM_MODIFY)) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(gGlobalLock);
    GlobalBlock* block = Find(memory);
    if (!block)
        return nullptr;
    // Handled before the size checks, because bytes is ignored here.
    if (flags & GMEM_MODIFY) {
        block->Flags = (block->Flags & ~GMEM_MOVEABLE) | (flags & GMEM_MOVEABLE);
        return memory;
    }
    if (bytes > kMaxGlobalBlockBytes) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Nothing moves, so this succeeds even for a locked block.
    if (bytes == block->Size)
        return memory;
    // A locked block cannot move unless the caller says it may: its lock address would dangle.
    if (block->LockCount > 0 && (flags & GMEM_MOVEABLE) == 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The old bytes are replaced only once the new ones exist, so a failed allocation leaves the
    // block as it was.
    std::unique_ptr<std::byte[]> grown = AllocateBytes(bytes);
    if (!grown) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Resizing 100 to 40 copies 40; resizing 40 to 100 copies 40 and clears 60.
    const std::size_t kept = bytes < block->Size ? bytes : block->Size;
    std::memcpy(grown.get(), block->Bytes.get(), kept);
    // Grown bytes are cleared even without GMEM_ZEROINIT, so nothing left over leaks into a block.
    if (bytes > kept)
        std::memset(grown.get() + kept, 0, bytes - kept);
    block->Bytes = std::move(grown);
    block->Size = bytes;
    return memory;
}

std::size_t GlobalBlockCount()
{
    std::lock_guard<std::mutex> guard(gGlobalLock);
    return Globals().Blocks.size();
}
