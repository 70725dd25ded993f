#pragma once

#include "platform/rtl/windows_types.h"

#include <cstddef>

// Reserved and committed address space. A reservation claims a range of addresses with no memory
// behind it; committing pages inside it makes them usable, and every committed page reads as zero
// the first time, also when it was decommitted and committed again. Failures return nullptr or
// FALSE and set the last error, as callers test return values.
inline constexpr DWORD MEM_COMMIT = 0x1000;
inline constexpr DWORD MEM_RESERVE = 0x2000;
inline constexpr DWORD MEM_DECOMMIT = 0x4000;
inline constexpr DWORD MEM_RELEASE = 0x8000;
// With MEM_RESERVE: back the range with large pages where the system offers them. A hint here,
// never a failure: a system that declines it leaves the range on ordinary pages.
inline constexpr DWORD MEM_LARGE_PAGES = 0x20000000;

inline constexpr DWORD PAGE_NOACCESS = 0x01;
inline constexpr DWORD PAGE_READONLY = 0x02;
inline constexpr DWORD PAGE_READWRITE = 0x04;

// The last error for an address outside every reservation (the general codes are in sync.h).
inline constexpr DWORD ERROR_INVALID_ADDRESS = 487;

// The largest reservation we grant. Our callers reserve one list of fixed-size records each; a
// request beyond this comes from a corrupt record count, not from a real need.
inline constexpr std::size_t kMaxReservationBytes = std::size_t(16) << 30;

// MEM_RESERVE (optionally with MEM_COMMIT) takes a null address and returns the page-aligned base
// of a new reservation. MEM_COMMIT alone commits the pages covering [address, address + size)
// inside one reservation and returns the first page's address; a null address with MEM_COMMIT
// reserves and commits in one step.
void* VirtualAlloc(void* address, std::size_t size, DWORD allocationType, DWORD protect);

// MEM_DECOMMIT returns the pages covering [address, address + size) to the system (size 0 with the
// base address: the whole reservation); the reservation stays. MEM_RELEASE takes the base address
// and size 0 and gives the whole reservation back.
BOOL VirtualFree(void* address, std::size_t size, DWORD freeType);

// The size of one page, for callers that commit page by page.
std::size_t VirtualPageSize();
