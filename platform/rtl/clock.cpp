/*
 * Answers tick, sleep and high-resolution counter calls from one shared pointer to a tick source.
 * While a source is installed, the readings derive from its Now(); with nullptr they come from
 * CLOCK_MONOTONIC. Each call loads the pointer once into a local, so a swap halfway through cannot
 * mix the two clocks within that call.
 */
#include "platform/rtl/clock.h"

#include "platform/rtl/sync.h"

#include <cerrno>
#include <ctime>
#include <unistd.h>

namespace
{

std::atomic<TickSource*> gTickSource{nullptr};

std::uint64_t RealMilliseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000 + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000;
}

void RealSleep(DWORD milliseconds)
{
    if (milliseconds == INFINITE) {
        // pause() returns after every handled signal, so only the loop makes the wait endless.
        for (;;)
            pause();
    }
    // Splitting keeps tv_nsec below 10^9, as nanosleep requires: 2500 ms becomes 2 s and 500000000
    // ns.
    timespec request{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000};
    timespec remaining{};
    // A signal ends nanosleep early with the unslept time in remaining; sleeping again for that
    // keeps the total length.
    while (nanosleep(&request, &remaining) != 0 && errno == EINTR)
        request = remaining;
}

}  // namespace

void SetTickSource(TickSource* source)
{
    gTickSource = source;
}

TickSource* GetTickSourceOverride()
{
    return gTickSource;
}

DWORD VirtualClock::Now()
{
    return static_cast<DWORD>(FTicks.load());
}

void VirtualClock::Advance(DWORD milliseconds)
{
    FTicks.fetch_add(milliseconds);
}

void VirtualClock::Set(DWORD ticks)
{
    FTicks.store(ticks);
}

DWORD GetTickCount()
{
    if (TickSource* source = gTickSource)
        return source->Now();
    return static_cast<DWORD>(RealMilliseconds());
}

std::uint64_t GetTickCount64()
{
    if (TickSource* source = gTickSource)
        return source->Now();
    return RealMilliseconds();
}

void Sleep(DWORD milliseconds)
{
    if (TickSource* source = gTickSource) {
        if (auto* virtualClock = dynamic_cast<VirtualClock*>(source))
            virtualClock->Advance(milliseconds);
        return;
    }
    RealSleep(milliseconds);
}

DWORD SleepEx(DWORD milliseconds, BOOL)
{
    Sleep(milliseconds);
    return 0;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter)
{
    if (counter == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (TickSource* source = gTickSource) {
        // Milliseconds to nanoseconds, matching the fixed frequency: tick 250 reads as 250000000.
        counter->QuadPart = static_cast<std::int64_t>(source->Now()) * 1000000;
        return TRUE;
    }
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    counter->QuadPart = static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    if (frequency == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    frequency->QuadPart = 1000000000;
    return TRUE;
}
