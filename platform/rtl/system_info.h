#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/windows_types.h"

#include <cstdint>

// Facts about the "operating system" that callers branch on. The answers are fixed so that every
// folder takes the same branches: Windows NT 6.1 build 7601, Service Pack 1, a 32-bit Intel
// machine with the real page size and processor count.

inline constexpr DWORD VER_PLATFORM_WIN32s = 0;
inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

// The 148-byte record callers allocate and pass with its size filled in.
struct OSVERSIONINFO
{
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];
};
static_assert(sizeof(OSVERSIONINFO) == 148);
using OSVERSIONINFOA = OSVERSIONINFO;

// The 156-byte extended form; GetVersionEx fills the extra fields when the size says so.
struct OSVERSIONINFOEX
{
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
};
static_assert(sizeof(OSVERSIONINFOEX) == 156);
using OSVERSIONINFOEXA = OSVERSIONINFOEX;

inline constexpr BYTE VER_NT_WORKSTATION = 1;

// Fills the record when dwOSVersionInfoSize is 148 or 156; otherwise FALSE with
// ERROR_INSUFFICIENT_BUFFER. A null record fails with
// ERROR_INVALID_PARAMETER.
BOOL GetVersionEx(OSVERSIONINFO* info);
BOOL GetVersionEx(OSVERSIONINFOEX* info);
BOOL GetVersionExA(OSVERSIONINFO* info);
// Major version in the low byte, minor in the next, build in the high word.
DWORD GetVersion();

// The runtime's copies of the version, read by callers as globals.
int Win32Platform();
int Win32MajorVersion();
int Win32MinorVersion();
int Win32BuildNumber();
AnsiString Win32CSDVersion();
// True when the version is at least major.minor.
bool CheckWin32Version(int major, int minor = 0);

inline constexpr WORD PROCESSOR_ARCHITECTURE_INTEL = 0;
inline constexpr DWORD PROCESSOR_INTEL_PENTIUM = 586;

struct SYSTEM_INFO
{
    union
    {
        DWORD dwOemId;
        struct
        {
            WORD wProcessorArchitecture;
            WORD wReserved;
        };
    };
    DWORD dwPageSize;
    void* lpMinimumApplicationAddress;
    void* lpMaximumApplicationAddress;
    std::uintptr_t dwActiveProcessorMask;
    DWORD dwNumberOfProcessors;
    DWORD dwProcessorType;
    DWORD dwAllocationGranularity;
    WORD wProcessorLevel;
    WORD wProcessorRevision;
};

// Page size from the system, allocation granularity 64 KiB, the online processors.
void GetSystemInfo(SYSTEM_INFO* info);
void GetSystemInfo(SYSTEM_INFO& info);

DWORD GetCurrentProcessId();
DWORD GetCurrentThreadId();

// Records the calling thread as the main (GUI) thread. The program calls it first thing in
// main, and test programs in their set-up; until then MainThreadID() answers 0.
void InitializeRuntime();
DWORD MainThreadID();
