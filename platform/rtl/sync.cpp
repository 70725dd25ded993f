/*
 * Provides Windows-style events, mutexes, waits and critical sections on top of the standard mutex
 * and condition variable. Handles are ids in one process-wide table, whose single lock also guards
 * the state of the events and mutexes. CreateNamed makes or opens objects, ChangeObject alters
 * them and wakes the waiters, and WaitForMultipleObjects rechecks its own objects after each
 * wake-up. Critical sections stay outside the table, each with its own lock and condition.
 * Failures of the handle functions are reported through a per-thread last error, which TEvent
 * copies into its own field.
 */
#include "platform/rtl/sync.h"

#include "platform/rtl/system_info.h"
#include "platform/rtl/verify.h"

#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

// One value per thread, so a failure in one thread does not overwrite the code another is about to
// read.
thread_local DWORD tLastError = ERROR_SUCCESS;

// Ids start well above small numbers, so that a count or an index passed by mistake is never a
// live handle, and step by four like kernel handles; they are never reused.
constexpr std::uintptr_t kFirstHandleId = 0x1000;
constexpr std::uintptr_t kHandleStep = 4;

// Objects holds strong references and Names weak ones, so a name alone does not keep an object
// alive. Several ids may refer to the same object.
struct KernelTable
{
    std::mutex Guard;
    std::condition_variable Changed;  // any object's state changed
    std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> Objects;
    std::unordered_map<std::string, std::weak_ptr<KernelObject>> Names;
    std::uintptr_t NextId = kFirstHandleId;
};

KernelTable& Table()
{
    // Built on first use, so static initialisers elsewhere can already create handles.
    static KernelTable table;
    return table;
}

// Called with the table locked.
HANDLE AddLocked(KernelTable& table, std::shared_ptr<KernelObject> object)
{
    // The first handle gets 0x1000, the next 0x1004.
    std::uintptr_t id = table.NextId;
    table.NextId += kHandleStep;
    table.Objects.emplace(id, std::move(object));
    return HandleFromId<HANDLE>(id);
}

std::shared_ptr<KernelObject> FindLocked(KernelTable& table, HANDLE handle)
{
    // An unknown or closed handle gives a null pointer, which callers turn into
    // ERROR_INVALID_HANDLE.
    auto it = table.Objects.find(IdFromHandle(handle));
    return it == table.Objects.end() ? nullptr : it->second;
}

// Has no lock of its own: its state is read and changed with the table locked. A manual-reset
// event stays set through a wait, while an auto-reset one is cleared by the wait it satisfies, so
// one set lets one wait through.
class EventObject : public KernelObject
{
public:
    EventObject(bool manualReset, bool signaled) : FManualReset(manualReset), FSignaled(signaled) {}
    bool IsSignaled(DWORD) const override { return FSignaled; }
    void OnWaitSatisfied(DWORD) override
    {
        if (!FManualReset)
            FSignaled = false;
    }
    void Set(bool signaled) { FSignaled = signaled; }

private:
    bool FManualReset;
    bool FSignaled;
};

// A recursive lock: owner 0 means free, and the owning thread sees it as signaled and may take it
// again. FCount is the number of releases still owed.
class MutexObject : public KernelObject
{
public:
    bool IsSignaled(DWORD threadId) const override { return FOwner == 0 || FOwner == threadId; }
    void OnWaitSatisfied(DWORD threadId) override
    {
        FOwner = threadId;
        ++FCount;
    }
    bool Release(DWORD threadId)
    {
        // A refused release changes nothing; the count test also keeps the unsigned FCount from
        // wrapping below zero.
        if (FOwner != threadId || FCount == 0)
            return false;
        // After two waits by one thread, the first release leaves FCount at 1 and the owner in
        // place; the second frees the mutex.
        if (--FCount == 0)
            FOwner = 0;
        return true;
    }

private:
    DWORD FOwner = 0;
    unsigned FCount = 0;
};

// Creates the object or, for a name already in use, opens the existing one.
template <typename Object, typename Make>
HANDLE CreateNamed(const char* name, Make make)
{
    // The lock is held from the name lookup to the insertion, so two threads creating the same
    // name end up with one object.
    KernelTable& table = Table();
    std::lock_guard<std::mutex> lock(table.Guard);
    if (name != nullptr && *name != 0) {
        auto it = table.Names.find(name);
        if (it != table.Names.end()) {
            // A name can outlast its object, as CloseHandle keeps it while a wait still holds the
            // object. Then lock() gives null, and a new object is made and takes over the entry.
            if (std::shared_ptr<KernelObject> existing = it->second.lock()) {
                // Events and mutexes share one set of names, so a name held by the other kind is
                // an error.
                if (dynamic_cast<Object*>(existing.get()) == nullptr) {
                    SetLastError(ERROR_INVALID_HANDLE);
                    return nullptr;
                }
                // The opener gets its own handle, to be closed separately. make is not called, so
                // the requested initial state or ownership has no effect on the existing object.
                HANDLE handle = AddLocked(table, existing);
                SetLastError(ERROR_ALREADY_EXISTS);
                return handle;
            }
        }
    }
    std::shared_ptr<Object> object = make();
    if (name != nullptr && *name != 0)
        table.Names[name] = object;
    // Clears an earlier code, so that ERROR_ALREADY_EXISTS after a successful call means the
    // object was opened, not made.
    SetLastError(ERROR_SUCCESS);
    return AddLocked(table, object);
}

// Runs change on the object with the table locked. When change returns false, it must have set the
// last error itself, and no waiter is woken.
template <typename Object, typename Change>
BOOL ChangeObject(HANDLE handle, Change change)
{
    KernelTable& table = Table();
    std::lock_guard<std::mutex> lock(table.Guard);
    // The temporary shared pointer is gone after this line, but the table's own reference keeps
    // the object alive while the lock bars CloseHandle. An unknown handle and an object of another
    // type both end up as null.
    auto* object = dynamic_cast<Object*>(FindLocked(table, handle).get());
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!change(*object))
        return FALSE;
    // All waiters share one condition variable, so waking just one could pick a thread waiting for
    // a different object and leave the right one asleep.
    table.Changed.notify_all();
    return TRUE;
}

}  // namespace

DWORD GetLastError()
{
    return tLastError;
}

void SetLastError(DWORD error)
{
    tLastError = error;
}

// ---------------------------------------------------------------------------------------------
// Critical sections

void InitializeCriticalSection(TRTLCriticalSection& section)
{
    std::lock_guard<std::mutex> lock(section.Guard);
    section.OwningThread = 0;
    section.RecursionCount = 0;
}

// Guard is held only while the owner fields are examined or changed, not for as long as the
// section is owned; contenders sleep on Released.
void EnterCriticalSection(TRTLCriticalSection& section)
{
    DWORD self = GetCurrentThreadId();
    std::unique_lock<std::mutex> lock(section.Guard);
    // The second test lets the owner enter again instead of waiting for itself.
    section.Released.wait(lock, [&] { return section.OwningThread == 0 || section.OwningThread == self; });
    section.OwningThread = self;
    ++section.RecursionCount;
}

BOOL TryEnterCriticalSection(TRTLCriticalSection& section)
{
    DWORD self = GetCurrentThreadId();
    std::lock_guard<std::mutex> lock(section.Guard);
    // Returns at once when another thread owns the section, leaving the count untouched.
    if (section.OwningThread != 0 && section.OwningThread != self)
        return FALSE;
    section.OwningThread = self;
    ++section.RecursionCount;
    return TRUE;
}

void LeaveCriticalSection(TRTLCriticalSection& section)
{
    DWORD self = GetCurrentThreadId();
    std::lock_guard<std::mutex> lock(section.Guard);
    // The caller must be the owning thread, with one leave for each successful enter.
    Verify(section.OwningThread == self && section.RecursionCount > 0);
    if (--section.RecursionCount == 0) {
        section.OwningThread = 0;
        // One waiter is enough, since only one thread can take the section. Another thread may get
        // in first, and then the woken one finds it owned and sleeps again.
        section.Released.notify_one();
    }
}

void DeleteCriticalSection(TRTLCriticalSection& section)
{
    std::lock_guard<std::mutex> lock(section.Guard);
    section.OwningThread = 0;
    section.RecursionCount = 0;
}

// The pointer forms dereference at once, so section must not be null.
void InitializeCriticalSection(TRTLCriticalSection* section) { InitializeCriticalSection(*section); }
void EnterCriticalSection(TRTLCriticalSection* section) { EnterCriticalSection(*section); }
void LeaveCriticalSection(TRTLCriticalSection* section) { LeaveCriticalSection(*section); }
BOOL TryEnterCriticalSection(TRTLCriticalSection* section) { return TryEnterCriticalSection(*section); }
void DeleteCriticalSection(TRTLCriticalSection* section) { DeleteCriticalSection(*section); }

TCriticalSection::TCriticalSection()
{
    InitializeCriticalSection(FSection);
}

TCriticalSection::~TCriticalSection()
{
    DeleteCriticalSection(FSection);
}

void TCriticalSection::Acquire()
{
    EnterCriticalSection(FSection);
}

void TCriticalSection::Release()
{
    LeaveCriticalSection(FSection);
}

bool TCriticalSection::TryEnter()
{
    return TryEnterCriticalSection(FSection) != FALSE;
}

// ---------------------------------------------------------------------------------------------
// The object table

HANDLE AddKernelObject(std::shared_ptr<KernelObject> object)
{
    // A null entry would look like an unknown handle to FindLocked.
    Verify(object != nullptr);
    KernelTable& table = Table();
    std::lock_guard<std::mutex> lock(table.Guard);
    return AddLocked(table, std::move(object));
}

// The returned pointer keeps the object alive even if the handle is closed afterwards, but the
// table is no longer locked when the caller uses it.
std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle)
{
    KernelTable& table = Table();
    std::lock_guard<std::mutex> lock(table.Guard);
    return FindLocked(table, handle);
}

// Lets code outside change object state under the same lock the waits use, so a waiter cannot miss
// the change between its check and its sleep. change must not call functions that lock the table,
// such as SetEvent or FindKernelObject: the mutex is not recursive.
void UpdateKernelObjects(const std::function<void()>& change)
{
    KernelTable& table = Table();
    std::lock_guard<std::mutex> lock(table.Guard);
    change();
    table.Changed.notify_all();
}

BOOL CloseHandle(HANDLE handle)
{
    KernelTable& table = Table();
    std::lock_guard<std::mutex> lock(table.Guard);
    // Only this handle goes; the object lives on while another handle or a wait holds it. If this
    // was the last reference, its destructor runs with the table locked and must not call back
    // into the table.
    if (table.Objects.erase(IdFromHandle(handle)) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Forget names whose objects are gone, so the table does not grow with them.
    for (auto it = table.Names.begin(); it != table.Names.end();)
        it = it->second.expired() ? table.Names.erase(it) : std::next(it);
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    DWORD self = GetCurrentThreadId();
    KernelTable& table = Table();
    // Checking the objects and taking them happen under one lock, released only while sleeping.
    // Being declared before objects, it also outlives them, so their references are dropped with
    // the table still locked.
    std::unique_lock<std::mutex> lock(table.Guard);
    // Held for the whole wait: an object closed meanwhile stays alive until the wait ends.
    std::vector<std::shared_ptr<KernelObject>> objects;
    objects.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        std::shared_ptr<KernelObject> object = FindLocked(table, handles[i]);
        // One bad handle fails the whole wait before any object has been taken.
        if (object == nullptr) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(object));
    }
    // A fixed point in time, so wake-ups caused by other objects do not lengthen the wait. It is
    // not used for INFINITE.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (waitAll) {
            bool all = true;
            for (const auto& object : objects)
                all = all && object->IsSignaled(self);
            // Objects are taken only once all are signaled together; until then none is held or
            // reset.
            if (all) {
                for (const auto& object : objects)
                    object->OnWaitSatisfied(self);
                return WAIT_OBJECT_0;
            }
        } else {
            // The lowest signaled index wins and only that object is taken; the others stay
            // signaled for later waits.
            for (DWORD i = 0; i < count; ++i) {
                if (objects[i]->IsSignaled(self)) {
                    objects[i]->OnWaitSatisfied(self);
                    return WAIT_OBJECT_0 + i;
                }
            }
        }
        // A zero timeout makes this a poll: the objects are checked once, without sleeping.
        if (milliseconds == 0)
            return WAIT_TIMEOUT;
        if (milliseconds == INFINITE)
            table.Changed.wait(lock);
        else if (table.Changed.wait_until(lock, deadline) == std::cv_status::timeout)
            milliseconds = 0;  // one last look, then time out
    }
}

// The first argument is ignored. Nonzero values of the two flags count as true.
HANDLE CreateEvent(void*, BOOL manualReset, BOOL initialState, const char* name)
{
    return CreateNamed<EventObject>(
        name, [&] { return std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE); });
}

HANDLE CreateEventA(void* attributes, BOOL manualReset, BOOL initialState, const char* name)
{
    return CreateEvent(attributes, manualReset, initialState, name);
}

BOOL SetEvent(HANDLE event)
{
    return ChangeObject<EventObject>(event, [](EventObject& e) {
        // The event stays set if nobody is waiting, so the next wait passes at once. Setting an
        // auto-reset event twice before a wait still lets only one through.
        e.Set(true);
        return true;
    });
}

BOOL ResetEvent(HANDLE event)
{
    return ChangeObject<EventObject>(event, [](EventObject& e) {
        // This wakes waiters too, but they find the event clear and sleep again.
        e.Set(false);
        return true;
    });
}

HANDLE CreateMutex(void*, BOOL initialOwner, const char* name)
{
    DWORD self = GetCurrentThreadId();
    return CreateNamed<MutexObject>(name, [&] {
        auto mutex = std::make_shared<MutexObject>();
        // Initial ownership is taken the way a wait takes it, leaving FCount at 1, so the creator
        // owes one ReleaseMutex.
        if (initialOwner)
            mutex->OnWaitSatisfied(self);
        return mutex;
    });
}

HANDLE CreateMutexA(void* attributes, BOOL initialOwner, const char* name)
{
    return CreateMutex(attributes, initialOwner, name);
}

BOOL ReleaseMutex(HANDLE mutex)
{
    DWORD self = GetCurrentThreadId();
    return ChangeObject<MutexObject>(mutex, [self](MutexObject& m) {
        if (m.Release(self))
            return true;
        // Returning false also keeps ChangeObject from waking waiters for a mutex that did not
        // change.
        SetLastError(ERROR_NOT_OWNER);
        return false;
    });
}

// ---------------------------------------------------------------------------------------------
// The class library's wrappers

THandleObject::~THandleObject()
{
    if (FHandle != nullptr)
        CloseHandle(FHandle);
}

TEvent::TEvent(void* attributes, bool manualReset, bool initialState, const AnsiString& name)
{
    // An empty name is passed as null and makes an unnamed event.
    FHandle = CreateEvent(attributes, manualReset ? TRUE : FALSE, initialState ? TRUE : FALSE,
                          name.empty() ? nullptr : name.c_str());
    // Creation failure, as when the name belongs to a mutex, does not throw; it leaves a null
    // handle and the error code.
    if (FHandle == nullptr)
        FLastError = GetLastError();
}

// Manual-reset, initially clear and unnamed: once set, it stays set until ResetEvent.
TEvent::TEvent() : TEvent(nullptr, true, false, AnsiString())
{
}

TWaitResult TEvent::WaitFor(DWORD timeout)
{
    switch (WaitForSingleObject(FHandle, timeout)) {
    case WAIT_OBJECT_0: return wrSignaled;
    case WAIT_TIMEOUT: return wrTimeout;
    case WAIT_ABANDONED: return wrAbandoned;
    default:
        // Read straight after the failed wait, before another call in this thread can replace the
        // code.
        FLastError = GetLastError();
        return wrError;
    }
}

void TEvent::SetEvent()
{
    ::SetEvent(FHandle);
}

void TEvent::ResetEvent()
{
    ::ResetEvent(FHandle);
}
