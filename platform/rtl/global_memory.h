#pragma once

#include "platform/rtl/windows_types.h"

#include <cstddef>

// Sized memory blocks handed around by handle: the clipboard, printer settings and streams over
// memory pass them. A handle is an id in a table, never an address, so a freed or invented handle
// fails cleanly. The memory is reached only through GlobalLock, also for GMEM_FIXED blocks (whose
// handle is the address on the original system; no caller here relies on that).
inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GMEM_MODIFY = 0x0080;
inline constexpr UINT GMEM_SHARE = 0x2000;
inline constexpr UINT GMEM_DDESHARE = 0x2000;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// The last error for unlocking a block that is not locked (the general codes are in sync.h).
inline constexpr DWORD ERROR_NOT_LOCKED = 158;

// The largest block we hand out; beyond it the size comes from a damaged record, not a need.
inline constexpr std::size_t kMaxGlobalBlockBytes = std::size_t(256) << 20;

// Allocates a block of `bytes` bytes (0 is allowed); GMEM_ZEROINIT clears it. Answers nullptr and
// sets ERROR_NOT_ENOUGH_MEMORY for sizes over the limit or unknown flags (ERROR_INVALID_PARAMETER).
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);

// Locks the block and answers its first byte; the address stays valid until the block is resized
// or freed. Each lock is matched by one GlobalUnlock.
void* GlobalLock(HGLOBAL memory);

// Answers TRUE while the block stays locked, FALSE when this was the last lock (last error
// ERROR_SUCCESS) or the block was not locked (ERROR_NOT_LOCKED) or the handle is stale.
BOOL GlobalUnlock(HGLOBAL memory);

// Answers nullptr on success and the handle itself when it was stale.
HGLOBAL GlobalFree(HGLOBAL memory);

// The size asked for at allocation or the last resize; 0 for a stale handle.
std::size_t GlobalSize(HGLOBAL memory);

// Resizes the block, keeping its contents up to the smaller size and clearing grown bytes under
// GMEM_ZEROINIT. A locked block moves only when GMEM_MOVEABLE is passed. GMEM_MODIFY changes only
// the moveable attribute and keeps the size. Answers the same handle, or nullptr on failure.
HGLOBAL GlobalReAlloc(HGLOBAL memory, std::size_t bytes, UINT flags);

// The number of blocks alive, so tests can see that every block was freed.
std::size_t GlobalBlockCount();
