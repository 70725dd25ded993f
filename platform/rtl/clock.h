#pragma once

#include "platform/rtl/windows_types.h"

#include <atomic>
#include <cstdint>

// The millisecond tick counter. It reads a replaceable source so that tests and the headless
// display can run on virtual time; without one it is the real monotonic clock, counted from an
// arbitrary start and wrapping after 2^32 ms, as callers that subtract tick counts expect.
class TickSource
{
public:
    virtual ~TickSource() = default;
    virtual DWORD Now() = 0;
};

// Installs a source (not owned; the caller keeps it alive while installed). nullptr returns to
// the real clock.
void SetTickSource(TickSource* source);
TickSource* GetTickSourceOverride();  // nullptr when the real clock is in use

// Virtual time: it moves only when told to. Thread-safe, since a worker thread may read it.
class VirtualClock : public TickSource
{
public:
    explicit VirtualClock(DWORD start = 0) : FTicks(start) {}
    DWORD Now() override;
    void Advance(DWORD milliseconds);
    void Set(DWORD ticks);

private:
    std::atomic<std::uint64_t> FTicks;
};

DWORD GetTickCount();
std::uint64_t GetTickCount64();

// Real sleeps on the real clock. With a tick source installed, Sleep does not block: when the
// source is a VirtualClock it advances that clock by the time asked (so loops that sleep and
// then wait for the tick count to move still end), and any other source is left alone.
void Sleep(DWORD milliseconds);
// As Sleep; alertable waits have no queued calls to run here, so the answer is always 0.
DWORD SleepEx(DWORD milliseconds, BOOL alertable);

// The high-resolution counter counts nanoseconds (frequency 10^9). With a tick source installed
// it follows that source, so that virtual time stays consistent with GetTickCount.
union LARGE_INTEGER
{
    struct
    {
        DWORD LowPart;
        LONG HighPart;
    };
    std::int64_t QuadPart;
};
BOOL QueryPerformanceCounter(LARGE_INTEGER* counter);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
