#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/object.h"
#include "platform/rtl/windows_types.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// Error codes of the Windows-shaped API. The last error is kept per thread.
inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_INVALID_FUNCTION = 1;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_INVALID_DATA = 13;
inline constexpr DWORD ERROR_OUTOFMEMORY = 14;
inline constexpr DWORD ERROR_NO_MORE_FILES = 18;
inline constexpr DWORD ERROR_WRITE_FAULT = 29;
inline constexpr DWORD ERROR_READ_FAULT = 30;
inline constexpr DWORD ERROR_GEN_FAILURE = 31;
inline constexpr DWORD ERROR_SHARING_VIOLATION = 32;
inline constexpr DWORD ERROR_HANDLE_EOF = 38;
inline constexpr DWORD ERROR_NOT_SUPPORTED = 50;
inline constexpr DWORD ERROR_FILE_EXISTS = 80;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_CALL_NOT_IMPLEMENTED = 120;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr DWORD ERROR_INVALID_NAME = 123;
inline constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
inline constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
inline constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;
inline constexpr DWORD ERROR_NO_MORE_ITEMS = 259;
inline constexpr DWORD ERROR_NOT_OWNER = 288;
inline constexpr DWORD ERROR_INVALID_FLAGS = 1004;
inline constexpr DWORD ERROR_NO_ASSOCIATION = 1155;
inline constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr DWORD ERROR_TIMEOUT = 1460;

DWORD GetLastError();
void SetLastError(DWORD error);

// ---------------------------------------------------------------------------------------------
// Critical sections: recursive locks owned by a thread, as callers expect; a thread may enter
// again and must leave as often. Leaving a section one does not own is a bug and stops the
// program.
struct TRTLCriticalSection
{
    DWORD OwningThread = 0;  // 0 when free
    int RecursionCount = 0;
    std::mutex Guard;                     // protects the two fields above
    std::condition_variable Released;     // signalled when the section becomes free
};
using CRITICAL_SECTION = TRTLCriticalSection;
using TRTLCriticalSectionPtr = TRTLCriticalSection*;

void InitializeCriticalSection(TRTLCriticalSection& section);
void EnterCriticalSection(TRTLCriticalSection& section);
void LeaveCriticalSection(TRTLCriticalSection& section);
BOOL TryEnterCriticalSection(TRTLCriticalSection& section);
void DeleteCriticalSection(TRTLCriticalSection& section);
void InitializeCriticalSection(TRTLCriticalSection* section);
void EnterCriticalSection(TRTLCriticalSection* section);
void LeaveCriticalSection(TRTLCriticalSection* section);
BOOL TryEnterCriticalSection(TRTLCriticalSection* section);
void DeleteCriticalSection(TRTLCriticalSection* section);

class TSynchroObject : public TObject
{
public:
    virtual void Acquire() {}
    virtual void Release() {}
};

class TCriticalSection : public TSynchroObject
{
public:
    TCriticalSection();
    ~TCriticalSection() override;
    void Acquire() override;
    void Release() override;
    bool TryEnter();
    void Enter() { Acquire(); }
    void Leave() { Release(); }

private:
    TRTLCriticalSection FSection;
};

// ---------------------------------------------------------------------------------------------
// Kernel objects (events, mutexes, and whatever else registers itself, such as threads) live in
// one table; a HANDLE is the object's id there, never an address, and ids are not reused, so a
// closed handle fails with ERROR_INVALID_HANDLE.

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
inline constexpr DWORD WAIT_ABANDONED = 0x00000080;
inline constexpr DWORD WAIT_ABANDONED_0 = 0x00000080;
inline constexpr DWORD WAIT_TIMEOUT = 0x00000102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// A waitable object. Its methods are called with the table's lock held; state changes made from
// outside go through UpdateKernelObjects so that waiters wake up.
class KernelObject
{
public:
    virtual ~KernelObject() = default;
    // True when a wait by the given thread would be satisfied now.
    virtual bool IsSignaled(DWORD threadId) const = 0;
    // The wait by the thread was satisfied: an auto-reset event resets, a mutex is taken.
    virtual void OnWaitSatisfied(DWORD /*threadId*/) {}
};

HANDLE AddKernelObject(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle);
// Runs change under the table's lock and wakes every waiter to look again.
void UpdateKernelObjects(const std::function<void()>& change);

// Closes any handle of the table. FALSE with ERROR_INVALID_HANDLE for an unknown one.
BOOL CloseHandle(HANDLE handle);
// Waits on the real monotonic clock (threads are real). WAIT_FAILED with ERROR_INVALID_HANDLE
// for an unknown handle.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// WAIT_OBJECT_0 + index of the first signalled one, or (waitAll) WAIT_OBJECT_0 once all are
// signalled together. WAIT_FAILED with ERROR_INVALID_PARAMETER for 0 or more than
// MAXIMUM_WAIT_OBJECTS handles.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

// Events. A named event is shared within the process: creating the name again returns a new
// handle to the same event and sets ERROR_ALREADY_EXISTS. Security attributes are ignored.
HANDLE CreateEvent(void* attributes, BOOL manualReset, BOOL initialState, const char* name);
HANDLE CreateEventA(void* attributes, BOOL manualReset, BOOL initialState, const char* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Mutexes: recursive, owned by a thread. ReleaseMutex by a thread that does not own it fails
// with ERROR_NOT_OWNER. Names behave as for events.
HANDLE CreateMutex(void* attributes, BOOL initialOwner, const char* name);
HANDLE CreateMutexA(void* attributes, BOOL initialOwner, const char* name);
BOOL ReleaseMutex(HANDLE mutex);

enum TWaitResult
{
    wrSignaled,
    wrTimeout,
    wrAbandoned,
    wrError
};

// The class library's event object over an event handle.
class THandleObject : public TSynchroObject
{
public:
    ~THandleObject() override;
    HANDLE Handle() const { return FHandle; }
    DWORD LastError() const { return FLastError; }

protected:
    HANDLE FHandle = nullptr;
    DWORD FLastError = 0;
};

class TEvent : public THandleObject
{
public:
    TEvent(void* attributes, bool manualReset, bool initialState, const AnsiString& name);
    TEvent();  // manual reset, initially clear, unnamed
    TWaitResult WaitFor(DWORD timeout);
    void SetEvent();
    void ResetEvent();
};

class TSimpleEvent : public TEvent
{
public:
    TSimpleEvent() : TEvent(nullptr, true, false, AnsiString()) {}
};
