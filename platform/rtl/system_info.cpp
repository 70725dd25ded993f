/*
 * Answers questions about the platform from fixed version constants plus a few live values taken
 * from the host. The version calls draw on the same constants, so the record, packed and
 * single-value forms agree with one another. Failures in GetVersionEx are reported through
 * SetLastError and a FALSE result. MainThreadID depends on an earlier InitializeRuntime, which
 * stores the calling thread's id in the one piece of shared mutable state here.
 */
#include "platform/rtl/system_info.h"

#include "platform/rtl/sync.h"

#include <atomic>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{

constexpr DWORD kMajorVersion = 6;
constexpr DWORD kMinorVersion = 1;
constexpr DWORD kBuildNumber = 7601;
constexpr char kServicePack[] = "Service Pack 1";
constexpr DWORD kAllocationGranularity = 65536;

// Atomic because threads may read it while InitializeRuntime stores it.
std::atomic<DWORD> gMainThreadId{0};

void FillVersion(OSVERSIONINFO& info)
{
    info.dwMajorVersion = kMajorVersion;
    info.dwMinorVersion = kMinorVersion;
    info.dwBuildNumber = kBuildNumber;
    info.dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(info.szCSDVersion, 0, sizeof info.szCSDVersion);
    // sizeof counts the terminating zero, so 15 bytes are copied into the 128-byte field.
    std::memcpy(info.szCSDVersion, kServicePack, sizeof kServicePack);
}

}  // namespace

BOOL GetVersionEx(OSVERSIONINFO* info)
{
    if (info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The size field, not the pointer's type, decides which record is filled: a size of 156 goes
    // to the extended overload. Each overload forwards only the other's size, so the two cannot
    // call each other endlessly. A caller stating 156 must really own 156 bytes.
    if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEX))
        return GetVersionEx(reinterpret_cast<OSVERSIONINFOEX*>(info));
    if (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    FillVersion(*info);
    return TRUE;
}

BOOL GetVersionEx(OSVERSIONINFOEX* info)
{
    if (info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFO))
        return GetVersionEx(reinterpret_cast<OSVERSIONINFO*>(info));
    if (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEX)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    // The leading fields are laid out as OSVERSIONINFO's.
    info->dwMajorVersion = kMajorVersion;
    info->dwMinorVersion = kMinorVersion;
    info->dwBuildNumber = kBuildNumber;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    std::memcpy(info->szCSDVersion, kServicePack, sizeof kServicePack);
    info->wServicePackMajor = 1;
    info->wServicePackMinor = 0;
    info->wSuiteMask = 0;
    info->wProductType = VER_NT_WORKSTATION;
    info->wReserved = 0;
    return TRUE;
}

BOOL GetVersionExA(OSVERSIONINFO* info)
{
    return GetVersionEx(info);
}

DWORD GetVersion()
{
    // With 6, 1 and 7601 (0x1DB1) the result is 0x1DB10106.
    return kMajorVersion | (kMinorVersion << 8) | (kBuildNumber << 16);
}

int Win32Platform()
{
    return static_cast<int>(VER_PLATFORM_WIN32_NT);
}

int Win32MajorVersion()
{
    return static_cast<int>(kMajorVersion);
}

int Win32MinorVersion()
{
    return static_cast<int>(kMinorVersion);
}

int Win32BuildNumber()
{
    return static_cast<int>(kBuildNumber);
}

AnsiString Win32CSDVersion()
{
    return kServicePack;
}

bool CheckWin32Version(int major, int minor)
{
    // The minor number counts only when the majors are equal: against 6.1, (5, 9) and (6, 1) pass
    // while (6, 2) fails.
    return Win32MajorVersion() > major || (Win32MajorVersion() == major && Win32MinorVersion() >= minor);
}

void GetSystemInfo(SYSTEM_INFO& info)
{
    std::memset(&info, 0, sizeof info);
    info.wProcessorArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
    long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 on failure; 4096 then stands in.
    info.dwPageSize = pageSize > 0 ? static_cast<DWORD>(pageSize) : 4096;
    // The range a 32-bit process with a 2 GiB user space sees.
    info.lpMinimumApplicationAddress = reinterpret_cast<void*>(std::uintptr_t{0x00010000});
    info.lpMaximumApplicationAddress = reinterpret_cast<void*>(std::uintptr_t{0x7FFEFFFF});
    long processors = sysconf(_SC_NPROCESSORS_ONLN);
    if (processors < 1)
        processors = 1;
    if (processors > 32)  // the mask is as wide as a 32-bit process's
        processors = 32;
    info.dwNumberOfProcessors = static_cast<DWORD>(processors);
    // One bit per processor, so 4 processors give 0xF. The full mask is written out because
    // shifting by 32 is undefined where uintptr_t has 32 bits.
    info.dwActiveProcessorMask =
        processors >= 32 ? std::uintptr_t{0xFFFFFFFF} : (std::uintptr_t{1} << processors) - 1;
    info.dwProcessorType = PROCESSOR_INTEL_PENTIUM;
    info.dwAllocationGranularity = kAllocationGranularity;
    info.wProcessorLevel = 6;
    info.wProcessorRevision = 0;
}

void GetSystemInfo(SYSTEM_INFO* info)
{
    if (info != nullptr)
        GetSystemInfo(*info);
}

DWORD GetCurrentProcessId()
{
    return static_cast<DWORD>(getpid());
}

DWORD GetCurrentThreadId()
{
    // Initialised once per thread, so later calls on that thread skip the system call.
    thread_local DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
    return id;
}

void InitializeRuntime()
{
    gMainThreadId = GetCurrentThreadId();
}

DWORD MainThreadID()
{
    return gMainThreadId;
}
