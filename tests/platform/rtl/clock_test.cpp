/*
 * Checks the tick functions against a replaceable time source. SetTickSource installs a global
 * override, and each test that uses one wraps it in a TickSourceScope so that the next test starts
 * on the real clock. With a VirtualClock, time moves by Set, Advance and the sleep calls, which
 * makes exact values testable.
 */
#include "platform/rtl/clock.h"

#include <gtest/gtest.h>

namespace
{

class TickSourceScope
{
public:
    explicit TickSourceScope(TickSource* source) { SetTickSource(source); }
    // Sets no override instead of the former one, so scopes must not be nested. Declared after its
    // source, a scope is destroyed first and leaves no pointer to a dead object.
    ~TickSourceScope() { SetTickSource(nullptr); }
};

class FixedTicks : public TickSource
{
public:
    DWORD Now() override { return 777; }
};

}  // namespace

TEST(Clock, VirtualClockMovesOnlyWhenTold)
{
    VirtualClock clock(1000);
    TickSourceScope scope(&clock);
    EXPECT_EQ(GetTickCount(), 1000u);
    EXPECT_EQ(GetTickCount(), 1000u);
    clock.Advance(250);
    EXPECT_EQ(GetTickCount(), 1250u);
    // Sleeping advances virtual time instead of blocking.
    Sleep(100);
    EXPECT_EQ(GetTickCount(), 1350u);
    EXPECT_EQ(SleepEx(50, TRUE), 0u);
    EXPECT_EQ(GetTickCount(), 1400u);
}

TEST(Clock, TickCountWrapsLikeA32BitCounter)
{
    VirtualClock clock;
    TickSourceScope scope(&clock);
    clock.Set(0xFFFFFFF0u);
    clock.Advance(0x20);
    // 0xFFFFFFF0 + 0x20 passes 2^32 and leaves 0x10.
    EXPECT_EQ(GetTickCount(), 0x10u);
    // Elapsed time computed by unsigned subtraction survives the wrap.
    EXPECT_EQ(GetTickCount() - 0xFFFFFFF0u, 0x20u);
}

TEST(Clock, LoopWaitingForTheNextTickEndsOnVirtualTime)
{
    // The shape of an animation frame: read the tick, sleep a little, spin until it moves.
    VirtualClock clock;
    TickSourceScope scope(&clock);
    DWORD start = GetTickCount();
    Sleep(1);
    int spins = 0;
    // The limit of 1000 makes a clock that stands still fail the check below instead of hanging
    // the test.
    while (GetTickCount() == start && spins < 1000)
        ++spins;
    EXPECT_EQ(spins, 0);
}

TEST(Clock, OtherSourcesAreLeftAloneBySleep)
{
    FixedTicks fixed;
    TickSourceScope scope(&fixed);
    Sleep(5000);  // returns at once
    EXPECT_EQ(GetTickCount(), 777u);
    // Sleep must neither advance nor replace a source that is not a VirtualClock.
    EXPECT_EQ(GetTickSourceOverride(), &fixed);
}

TEST(Clock, PerformanceCounterFollowsTheTickSource)
{
    LARGE_INTEGER frequency{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 1000000000);
    VirtualClock clock(10);
    TickSourceScope scope(&clock);
    LARGE_INTEGER before{}, after{};
    QueryPerformanceCounter(&before);
    clock.Advance(3);
    QueryPerformanceCounter(&after);
    // 3 ms at 1,000,000,000 counts a second is 3,000,000 counts.
    EXPECT_EQ(after.QuadPart - before.QuadPart, 3 * frequency.QuadPart / 1000);
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

TEST(Clock, RealClockIsMonotonic)
{
    // Stops here if an override is still installed, since the checks below would then not test the
    // real clock.
    ASSERT_EQ(GetTickSourceOverride(), nullptr);
    std::uint64_t first = GetTickCount64();
    std::uint64_t second = GetTickCount64();
    EXPECT_LE(first, second);
    LARGE_INTEGER a{}, b{};
    QueryPerformanceCounter(&a);
    QueryPerformanceCounter(&b);
    EXPECT_LE(a.QuadPart, b.QuadPart);
}
