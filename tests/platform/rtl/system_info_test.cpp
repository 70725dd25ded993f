/*
 * Checks that the Win32-style system queries report a fixed Windows 7 SP1 version, while the page
 * size and process id come from the host. Each test stands alone, except that InitializeRuntime
 * has to run before MainThreadID is asked.
 */
#include "platform/rtl/system_info.h"

#include "platform/rtl/sync.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <unistd.h>

TEST(SystemInfo, VersionIsWindows7ServicePack1)
{
    OSVERSIONINFO info;
    // The 0xCC fill exposes fields the call leaves unwritten: the last character of szCSDVersion
    // is checked for zero, far behind the end of the text.
    std::memset(&info, 0xCC, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionEx(&info));
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(info.dwMajorVersion, 6u);
    EXPECT_EQ(info.dwMinorVersion, 1u);
    EXPECT_EQ(info.dwBuildNumber, 7601u);
    EXPECT_STREQ(info.szCSDVersion, "Service Pack 1");
    EXPECT_EQ(info.szCSDVersion[127], 0);

    EXPECT_EQ(Win32Platform(), 2);
    EXPECT_EQ(Win32MajorVersion(), 6);
    EXPECT_EQ(Win32MinorVersion(), 1);
    EXPECT_TRUE(CheckWin32Version(5, 1));
    EXPECT_TRUE(CheckWin32Version(6, 1));
    EXPECT_FALSE(CheckWin32Version(6, 2));
    // The packed form holds the major version in the lowest byte, the minor in the next and the
    // build in the high word: 0x1DB1 is 7601.
    EXPECT_EQ(GetVersion(), 0x1DB10106u);
}

TEST(SystemInfo, ExtendedRecordAndWrongSizes)
{
    OSVERSIONINFOEX ex{};
    ex.dwOSVersionInfoSize = sizeof ex;
    // Callers pass the extended record through the plain pointer type.
    ASSERT_TRUE(GetVersionEx(reinterpret_cast<OSVERSIONINFO*>(&ex)));
    EXPECT_EQ(ex.dwMajorVersion, 6u);
    EXPECT_EQ(ex.wServicePackMajor, 1);
    EXPECT_EQ(ex.wProductType, VER_NT_WORKSTATION);

    OSVERSIONINFO info{};
    // 100 is the size of neither record, so the call must refuse it and leave the zeroed fields
    // alone.
    info.dwOSVersionInfoSize = 100;
    SetLastError(0);
    EXPECT_FALSE(GetVersionEx(&info));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(info.dwMajorVersion, 0u);
    EXPECT_FALSE(GetVersionEx(static_cast<OSVERSIONINFO*>(nullptr)));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(SystemInfo, SystemInfoUsesTheRealPageSize)
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_EQ(info.dwPageSize, static_cast<DWORD>(sysconf(_SC_PAGESIZE)));
    EXPECT_EQ(info.dwAllocationGranularity, 65536u);
    EXPECT_GE(info.dwNumberOfProcessors, 1u);
    EXPECT_EQ(info.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_INTEL);
}

TEST(SystemInfo, ProcessAndThreadIdentity)
{
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
    DWORD self = GetCurrentThreadId();
    EXPECT_EQ(GetCurrentThreadId(), self);
    DWORD other = 0;
    // The join comes before the read of `other`, so there is no race.
    std::thread([&] { other = GetCurrentThreadId(); }).join();
    EXPECT_NE(other, 0u);
    EXPECT_NE(other, self);

    InitializeRuntime();
    EXPECT_EQ(MainThreadID(), self);
    // A worker is not the main thread, and asking from it does not change the answer.
    DWORD seenByWorker = 0;
    std::thread([&] { seenByWorker = MainThreadID(); }).join();
    EXPECT_EQ(seenByWorker, self);
}
