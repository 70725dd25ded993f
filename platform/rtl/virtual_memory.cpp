#include "platform/rtl/virtual_memory.h"

#include "platform/rtl/sync.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace
{
// Reservations by base address, so that a release with size 0 knows how much to unmap and a
// commit can be checked to lie inside one reservation.
struct ReservationTable
{
    std::map<std::uintptr_t, std::size_t> SizeByBase;
};

constinit std::mutex gReservationLock;
constinit std::unique_ptr<ReservationTable> gReservations;

ReservationTable& Reservations()
{
    if (!gReservations)
        gReservations = std::make_unique<ReservationTable>();
    return *gReservations;
}

std::uintptr_t PageSize()
{
    return static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
}

bool ProtectionFor(DWORD protect, int& prot)
{
    switch (protect) {
    case PAGE_NOACCESS: prot = PROT_NONE; return true;
    case PAGE_READONLY: prot = PROT_READ; return true;
    case PAGE_READWRITE: prot = PROT_READ | PROT_WRITE; return true;
    default: return false;
    }
}

void* Fail(DWORD error)
{
    SetLastError(error);
    return nullptr;
}

BOOL FailFalse(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

// The pages covering [address, address + size), checked to lie within one reservation. The caller
// holds the lock. Fails when the range wraps or leaves the reservation.
bool PagesInReservation(std::uintptr_t address, std::size_t size, std::uintptr_t& first,
                        std::uintptr_t& end, std::uintptr_t& reservationBase, std::size_t& reservationSize)
{
    const auto& table = Reservations().SizeByBase;
    auto it = table.upper_bound(address);
    if (it == table.begin())
        return false;
    --it;
    reservationBase = it->first;
    reservationSize = it->second;
    const std::uintptr_t limit = reservationBase + reservationSize;
    if (address >= limit || size > limit - address)
        return false;
    const std::uintptr_t page = PageSize();
    first = address & ~(page - 1);
    end = (address + size + page - 1) & ~(page - 1);
    return true;
}

void* Reserve(std::size_t size, bool commit, int prot, bool largePages)
{
    const std::size_t page = PageSize();
    if (size == 0 || size > kMaxReservationBytes)
        return Fail(size == 0 ? ERROR_INVALID_PARAMETER : ERROR_NOT_ENOUGH_MEMORY);
    const std::size_t rounded = (size + page - 1) / page * page;
    void* base = mmap(nullptr, rounded, commit ? prot : PROT_NONE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED)
        return Fail(ERROR_NOT_ENOUGH_MEMORY);
    // One fault for each two-megabyte page instead of each four-kilobyte one, when the range is
    // written whole.
    if (largePages)
        madvise(base, rounded, MADV_HUGEPAGE);
    Reservations().SizeByBase.emplace(reinterpret_cast<std::uintptr_t>(base), rounded);
    return base;
}
}

std::size_t VirtualPageSize()
{
    return PageSize();
}

void* VirtualAlloc(void* address, std::size_t size, DWORD allocationType, DWORD protect)
{
    int prot = PROT_NONE;
    if (!ProtectionFor(protect, prot))
        return Fail(ERROR_INVALID_PARAMETER);
    const bool largePages = (allocationType & MEM_LARGE_PAGES) != 0;
    allocationType &= ~MEM_LARGE_PAGES;
    if (allocationType != MEM_RESERVE && allocationType != MEM_COMMIT &&
        allocationType != (MEM_RESERVE | MEM_COMMIT))
        return Fail(ERROR_INVALID_PARAMETER);
    if (largePages && !(allocationType & MEM_RESERVE))
        return Fail(ERROR_INVALID_PARAMETER);

    std::lock_guard<std::mutex> guard(gReservationLock);
    if (allocationType & MEM_RESERVE) {
        // Placing a reservation at a chosen address is not offered: nobody asks for it, and mmap
        // would have to displace whatever lives there.
        if (address != nullptr)
            return Fail(ERROR_INVALID_ADDRESS);
        return Reserve(size, (allocationType & MEM_COMMIT) != 0, prot, largePages);
    }
    if (address == nullptr)
        return Reserve(size, true, prot, false);
    if (size == 0)
        return Fail(ERROR_INVALID_PARAMETER);

    std::uintptr_t first = 0, end = 0, base = 0;
    std::size_t reserved = 0;
    if (!PagesInReservation(reinterpret_cast<std::uintptr_t>(address), size, first, end, base, reserved))
        return Fail(ERROR_INVALID_ADDRESS);
    if (mprotect(reinterpret_cast<void*>(first), end - first, prot) != 0)
        return Fail(ERROR_NOT_ENOUGH_MEMORY);
    return reinterpret_cast<void*>(first);
}

BOOL VirtualFree(void* address, std::size_t size, DWORD freeType)
{
    if (address == nullptr)
        return FailFalse(ERROR_INVALID_ADDRESS);
    const auto where = reinterpret_cast<std::uintptr_t>(address);

    std::lock_guard<std::mutex> guard(gReservationLock);
    auto& table = Reservations().SizeByBase;
    if (freeType == MEM_RELEASE) {
        if (size != 0)
            return FailFalse(ERROR_INVALID_PARAMETER);
        auto it = table.find(where);
        if (it == table.end())
            return FailFalse(ERROR_INVALID_ADDRESS);
        if (munmap(address, it->second) != 0)
            return FailFalse(ERROR_INVALID_ADDRESS);
        table.erase(it);
        return TRUE;
    }
    if (freeType != MEM_DECOMMIT)
        return FailFalse(ERROR_INVALID_PARAMETER);

    std::uintptr_t first = 0, end = 0, base = 0;
    std::size_t reserved = 0;
    if (size == 0) {
        auto it = table.find(where);
        if (it == table.end())
            return FailFalse(ERROR_INVALID_ADDRESS);
        first = where;
        end = where + it->second;
    } else if (!PagesInReservation(where, size, first, end, base, reserved)) {
        return FailFalse(ERROR_INVALID_ADDRESS);
    }
    // Dropping the pages first makes the next commit hand out zero-filled pages; taking the access
    // away makes a stray read of a decommitted page fault as it would on the original system.
    void* start = reinterpret_cast<void*>(first);
    if (madvise(start, end - first, MADV_DONTNEED) != 0 || mprotect(start, end - first, PROT_NONE) != 0)
        return FailFalse(ERROR_INVALID_ADDRESS);
    return TRUE;
}
