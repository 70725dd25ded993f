/*
 * Exercises the global memory calls through their handles: allocate, lock to get a pointer,
 * unlock, resize and free. Return values are checked together with GetLastError, since a null or
 * false result alone does not always tell failure from success. GlobalBlockCount is compared
 * before and after some tests to show that neither a freed block nor a refused request leaves a
 * block behind.
 */
#include "platform/rtl/global_memory.h"

#include "platform/rtl/sync.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

TEST(GlobalMemory, ZeroInitialisedBlockKeepsWhatIsWrittenThroughTheLock)
{
    const std::size_t before = GlobalBlockCount();
    HGLOBAL memory = GlobalAlloc(GHND | GMEM_SHARE, 16);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(GlobalSize(memory), 16u);
    auto* bytes = static_cast<std::uint8_t*>(GlobalLock(memory));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(bytes[i], 0) << "byte " << i;
    // Fifteen bytes are the 14 characters and the terminating zero, which the string comparison
    // after the second lock needs.
    std::memcpy(bytes, "clipboard text", 15);
    // False here means the last lock is gone, not that the call failed.
    EXPECT_FALSE(GlobalUnlock(memory));

    auto* again = static_cast<const char*>(GlobalLock(memory));
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again, "clipboard text");
    GlobalUnlock(memory);
    EXPECT_EQ(GlobalFree(memory), nullptr);
    EXPECT_EQ(GlobalBlockCount(), before);
}

TEST(GlobalMemory, FreedHandleFailsEverywhere)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_NE(memory, nullptr);
    ASSERT_EQ(GlobalFree(memory), nullptr);
    // A later block never reuses the id, so the stale handle keeps failing.
    HGLOBAL later = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_NE(later, memory);

    // Clears the error first, so the code read below must come from this GlobalLock.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GlobalLock(memory), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GlobalSize(memory), 0u);
    EXPECT_FALSE(GlobalUnlock(memory));
    EXPECT_EQ(GlobalReAlloc(memory, 16, GMEM_MOVEABLE), nullptr);
    // GlobalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(memory), memory);
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
    GlobalFree(later);
}

TEST(GlobalMemory, UnlockCountsLocks)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 4);
    ASSERT_NE(memory, nullptr);
    ASSERT_NE(GlobalLock(memory), nullptr);
    ASSERT_NE(GlobalLock(memory), nullptr);
    EXPECT_TRUE(GlobalUnlock(memory));
    // Plants an unrelated error, so ERROR_SUCCESS below must have been written by the unlock. That
    // is what separates the unlock that reaches zero from the next one, which also returns false
    // but sets ERROR_NOT_LOCKED.
    SetLastError(ERROR_INVALID_DATA);
    EXPECT_FALSE(GlobalUnlock(memory));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_FALSE(GlobalUnlock(memory));
    EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
    GlobalFree(memory);
}

TEST(GlobalMemory, ReAllocKeepsContentsAndClearsGrownBytes)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 4);
    ASSERT_NE(memory, nullptr);
    std::memcpy(GlobalLock(memory), "abcd", 4);
    GlobalUnlock(memory);

    ASSERT_EQ(GlobalReAlloc(memory, 8, GMEM_MOVEABLE), memory);
    EXPECT_EQ(GlobalSize(memory), 8u);
    auto* bytes = static_cast<const char*>(GlobalLock(memory));
    // The explicit length 8 is needed because a string built from the literal alone would stop at
    // the first zero.
    EXPECT_EQ(std::string(bytes, 8), std::string("abcd\0\0\0\0", 8));
    GlobalUnlock(memory);

    ASSERT_EQ(GlobalReAlloc(memory, 2, 0), memory);
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(memory)), 2), "ab");
    GlobalUnlock(memory);

    // With GMEM_MODIFY the size argument is ignored, so the block stays at 2 bytes.
    ASSERT_EQ(GlobalReAlloc(memory, 100, GMEM_MODIFY), memory);
    EXPECT_EQ(GlobalSize(memory), 2u);
    GlobalFree(memory);
}

TEST(GlobalMemory, LockedBlockMovesOnlyWhenAllowed)
{
    HGLOBAL memory = GlobalAlloc(GMEM_FIXED, 4);
    ASSERT_NE(memory, nullptr);
    auto* locked = static_cast<char*>(GlobalLock(memory));
    std::memcpy(locked, "wxyz", 4);
    // The lock is still held and the flags do not permit a move, so growing to 4096 is refused and
    // the old pointer and contents stay valid.
    EXPECT_EQ(GlobalReAlloc(memory, 4096, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(GlobalSize(memory), 4u);
    EXPECT_EQ(std::string(locked, 4), "wxyz");

    // The handle stays the same but the memory may move, so the pointer is fetched again instead
    // of reusing locked.
    ASSERT_EQ(GlobalReAlloc(memory, 4096, GMEM_MOVEABLE), memory);
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(memory)), 4), "wxyz");
    GlobalFree(memory);
}

TEST(GlobalMemory, RefusesAbsurdSizesAndUnknownFlags)
{
    const std::size_t before = GlobalBlockCount();
    // One byte over the limit and the largest possible size must both be refused; adding anything
    // to SIZE_MAX would wrap to a small number.
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, kMaxGlobalBlockBytes + 1), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, SIZE_MAX), nullptr);
    EXPECT_EQ(GlobalAlloc(0x8000, 4), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GlobalBlockCount(), before);

    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 4);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(GlobalReAlloc(memory, SIZE_MAX, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalSize(memory), 4u);
    GlobalFree(memory);
}

TEST(GlobalMemory, ZeroSizedBlockStillLocks)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(memory, nullptr);
    // A size of 0 is also what a stale handle reports; here the lock still yields a non-null
    // pointer.
    EXPECT_EQ(GlobalSize(memory), 0u);
    EXPECT_NE(GlobalLock(memory), nullptr);
    GlobalUnlock(memory);
    EXPECT_EQ(GlobalFree(memory), nullptr);
}
