/*
 * Checks the reserve, commit, decommit and release steps of VirtualAlloc and VirtualFree against
 * real memory. Most tests reserve a block through a small owner, commit some of its pages, write
 * to them and read them back, so a wrong page state shows up as wrong bytes or a wrong address.
 * The refusal tests pair a null or false answer with the code left in GetLastError. Sizes are
 * multiples of the running system's page size, so nothing assumes 4096.
 */
#include "platform/rtl/virtual_memory.h"

#include "platform/rtl/sync.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace
{
std::size_t Page()
{
    return VirtualPageSize();
}

bool AllZero(const void* memory, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(memory);
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0)
            return false;
    }
    return true;
}

// Releases a reservation at the end of a test, also when an expectation failed midway.
struct Reservation
{
    // Reserves address space without committing it, so a test must commit pages before touching
    // them. A refused reservation leaves Base null, which is why the tests assert on it first; the
    // destructor then has nothing to release.
    explicit Reservation(std::size_t size) : Base(static_cast<std::uint8_t*>(VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS))) {}
    ~Reservation()
    {
        if (Base)
            VirtualFree(Base, 0, MEM_RELEASE);
    }
    std::uint8_t* Base;
};
}

TEST(VirtualMemory, PageSizeIsTheSystemPageSize)
{
    EXPECT_EQ(Page(), static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
}

TEST(VirtualMemory, RecommittedPagesReadAsZeroWhileNeighboursKeepTheirBytes)
{
    Reservation block(4 * Page());
    ASSERT_NE(block.Base, nullptr);
    std::uint8_t* first = block.Base;
    std::uint8_t* second = block.Base + Page();
    ASSERT_EQ(VirtualAlloc(first, 2 * Page(), MEM_COMMIT, PAGE_READWRITE), first);
    EXPECT_TRUE(AllZero(first, 2 * Page()));
    std::memset(first, 0x11, Page());
    std::memset(second, 0x22, Page());

    // Only the second page is given back. Its 0x22 bytes must be gone after the new commit, while
    // the 0x11 page beside it stays committed throughout.
    ASSERT_TRUE(VirtualFree(second, Page(), MEM_DECOMMIT));
    ASSERT_EQ(VirtualAlloc(second, Page(), MEM_COMMIT, PAGE_READWRITE), second);
    EXPECT_TRUE(AllZero(second, Page()));
    // The first and last byte are enough to catch a decommit that reached one page too low.
    EXPECT_EQ(first[0], 0x11);
    EXPECT_EQ(first[Page() - 1], 0x11);
}

TEST(VirtualMemory, CommitAnswersThePageHoldingTheAddress)
{
    Reservation block(2 * Page());
    ASSERT_NE(block.Base, nullptr);
    // Ten bytes that straddle the page boundary commit both pages.
    std::uint8_t* inside = block.Base + Page() - 5;
    // The ten bytes run from Page() - 5 to Page() + 4. The answer is the start of the page holding
    // the first byte, not the address passed in.
    ASSERT_EQ(VirtualAlloc(inside, 10, MEM_COMMIT, PAGE_READWRITE), block.Base);
    block.Base[2 * Page() - 1] = 7;
    EXPECT_EQ(block.Base[2 * Page() - 1], 7);
}

TEST(VirtualMemory, DecommitWithSizeZeroKeepsTheReservation)
{
    Reservation block(3 * Page());
    ASSERT_NE(block.Base, nullptr);
    ASSERT_NE(VirtualAlloc(block.Base, 3 * Page(), MEM_COMMIT, PAGE_READWRITE), nullptr);
    std::memset(block.Base, 0x5A, 3 * Page());
    // Size zero with the base address decommits the whole block. The commit that follows names the
    // same address, which can only succeed while the reservation still exists.
    ASSERT_TRUE(VirtualFree(block.Base, 0, MEM_DECOMMIT));
    ASSERT_EQ(VirtualAlloc(block.Base, 3 * Page(), MEM_COMMIT, PAGE_READWRITE), block.Base);
    EXPECT_TRUE(AllZero(block.Base, 3 * Page()));
}

TEST(VirtualMemory, ReserveAndCommitInOneCall)
{
    // MEM_COMMIT alone with a null address must reserve as well, so both types are expected to
    // behave the same.
    for (DWORD type : {DWORD(MEM_RESERVE | MEM_COMMIT), MEM_COMMIT}) {
        auto* base = static_cast<std::uint8_t*>(VirtualAlloc(nullptr, 100, type, PAGE_READWRITE));
        ASSERT_NE(base, nullptr) << "type " << type;
        EXPECT_TRUE(AllZero(base, Page()));
        // The request was for 100 bytes, but whole pages are committed, so the page's last byte
        // must be writable too.
        base[Page() - 1] = 1;
        EXPECT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
    }
}

TEST(VirtualMemory, ReleaseTakesTheBaseAndSizeZeroOnce)
{
    auto* base = static_cast<std::uint8_t*>(VirtualAlloc(nullptr, 2 * Page(), MEM_RESERVE, PAGE_NOACCESS));
    ASSERT_NE(base, nullptr);
    // MEM_RELEASE takes no partial size and no inner address. Both refusals must leave the
    // reservation intact, or the proper release below would fail.
    EXPECT_FALSE(VirtualFree(base, Page(), MEM_RELEASE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(VirtualFree(base + Page(), 0, MEM_RELEASE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
    EXPECT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
    // Gone: neither a second release nor a commit finds it.
    EXPECT_FALSE(VirtualFree(base, 0, MEM_RELEASE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
    EXPECT_EQ(VirtualAlloc(base, Page(), MEM_COMMIT, PAGE_READWRITE), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
}

TEST(VirtualMemory, RefusedRequestsSetTheLastError)
{
    Reservation block(2 * Page());
    ASSERT_NE(block.Base, nullptr);
    int local = 0;
    struct Case
    {
        const char* What;
        void* Address;
        std::size_t Size;
        DWORD Type;
        DWORD Protect;
        DWORD Error;
    };
    // The block is two pages long. The first case starts on page two and asks for one byte more
    // than is left; the second has base + 1 + SIZE_MAX wrap round to the base, so a plain end
    // comparison would accept it.
    const Case cases[] = {
        {"commit past the reservation's end", block.Base + Page(), Page() + 1, MEM_COMMIT, PAGE_READWRITE, ERROR_INVALID_ADDRESS},
        {"commit of a size that wraps", block.Base + 1, SIZE_MAX, MEM_COMMIT, PAGE_READWRITE, ERROR_INVALID_ADDRESS},
        {"commit outside every reservation", &local, 4, MEM_COMMIT, PAGE_READWRITE, ERROR_INVALID_ADDRESS},
        {"commit of zero bytes", block.Base, 0, MEM_COMMIT, PAGE_READWRITE, ERROR_INVALID_PARAMETER},
        {"reservation at a chosen address", block.Base, Page(), MEM_RESERVE, PAGE_NOACCESS, ERROR_INVALID_ADDRESS},
        {"reservation of zero bytes", nullptr, 0, MEM_RESERVE, PAGE_NOACCESS, ERROR_INVALID_PARAMETER},
        {"absurd reservation", nullptr, kMaxReservationBytes + 1, MEM_RESERVE, PAGE_NOACCESS, ERROR_NOT_ENOUGH_MEMORY},
        {"unknown protection", block.Base, Page(), MEM_COMMIT, 0x40, ERROR_INVALID_PARAMETER},
        {"unknown allocation type", nullptr, Page(), MEM_DECOMMIT, PAGE_READWRITE, ERROR_INVALID_PARAMETER},
        {"large pages asked of a commit", block.Base, Page(), MEM_COMMIT | MEM_LARGE_PAGES, PAGE_READWRITE, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        // Cleared before each call, because neighbouring cases expect the same code and a leftover
        // one would hide a refusal that set nothing.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(VirtualAlloc(c.Address, c.Size, c.Type, c.Protect), nullptr) << c.What;
        EXPECT_EQ(GetLastError(), c.Error) << c.What;
    }
    EXPECT_FALSE(VirtualFree(block.Base, Page(), MEM_DECOMMIT | MEM_RELEASE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Two pages counted from the second page end one page beyond the reservation.
    EXPECT_FALSE(VirtualFree(block.Base + Page(), 2 * Page(), MEM_DECOMMIT));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
}
