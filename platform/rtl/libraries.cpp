/*
 * Answers run-time library loading from a table in memory instead of mapping real modules. A name
 * is first reduced to a key by NormalizedName, and a handle is just the numeric Id of a record, so
 * handle calls search the table for that number. Registration and availability setters create
 * records on demand, while loads and queries only look them up. The table is shared state guarded
 * by gLibraryLock; it is built with its defaults on first use, so start-up functions may register
 * in whatever order they run.
 */
#include "platform/rtl/libraries.h"

#include "platform/rtl/sync.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace
{
struct LibraryRecord
{
    bool Available = false;
    bool Resident = false;  // always mapped into the process while present
    // Changed only by LoadLibrary and FreeLibrary. Making the library absent leaves it alone, so
    // references still held count again once the library is back.
    int ReferenceCount = 0;
    std::uintptr_t Id = 0;
    // The transparent comparer lets GetProcAddress search with a string_view without building a
    // string.
    std::map<std::string, void*, std::less<>> Entries;
    std::map<int, void*> Ordinals;
    LibraryLoadHandler LoadHandler = nullptr;

    // A resident library counts as loaded with no references, but absence overrides both residency
    // and references.
    bool IsLoaded() const { return Available && (Resident || ReferenceCount > 0); }
};

// Handles look like module base addresses: far above 32, spaced apart. The program itself has
// the first one.
constexpr std::uintptr_t kProgramModuleId = 0x400000;
constexpr std::uintptr_t kFirstLibraryId = 0x10000000;
constexpr std::uintptr_t kLibraryIdStep = 0x10000;
// Ordinals are 16-bit: a pointer value below this is an ordinal, not a name.
constexpr std::uintptr_t kOrdinalLimit = 0x10000;

struct LibraryTable
{
    std::map<std::string, LibraryRecord, std::less<>> Records;
    std::uintptr_t NextId = kFirstLibraryId;
};

// Not recursive. The helpers in this namespace never lock; they expect the caller to hold it, and
// a public function called under it would deadlock.
constinit std::mutex gLibraryLock;
constinit std::unique_ptr<LibraryTable> gLibraries;

// "C:\Windows\System32\User32.DLL" and "user32" name one library.
std::string NormalizedName(std::string_view name)
{
    const std::size_t slash = name.find_last_of("\\/");
    if (slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    std::string key(name);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    // The length test keeps a bare ".dll" from becoming an empty key. One suffix is removed:
    // "a.dll.dll" becomes "a.dll".
    if (key.size() > 4 && key.compare(key.size() - 4, 4, ".dll") == 0)
        key.resize(key.size() - 4);
    return key;
}

// Finds or creates. A new record starts unavailable, so registering an entry for an unknown
// library does not make it loadable until SetLibraryAvailable does. The reference stays valid
// while other records are added, since map nodes do not move.
LibraryRecord& RecordOf(LibraryTable& table, std::string_view library)
{
    std::string key = NormalizedName(library);
    auto it = table.Records.find(key);
    if (it == table.Records.end()) {
        it = table.Records.emplace(std::move(key), LibraryRecord{}).first;
        it->second.Id = table.NextId;
        // Ids go up in creation order: 0x10000000, then 0x10010000, then 0x10020000.
        table.NextId += kLibraryIdStep;
    }
    return it->second;
}

void FillDefaults(LibraryTable& table)
{
    struct Default
    {
        std::string_view Name;
        bool Available;
        bool Resident;
    };
    static constexpr Default kDefaults[] = {
        {"user32", true, true},    {"kernel32", true, true}, {"gdi32", true, true},
        {"msimg32", true, false},  {"gdiplus", true, false}, {"comctl32", true, false},
        {"shell32", true, false},  {"msftedit", true, false}, {"riched20", true, false},
        {"riched32", true, false}, {"uxtheme", false, false}, {"dwmapi", false, false},
        {"oleacc", false, false},
    };
    // The array order fixes the default handles: user32 is created first and gets kFirstLibraryId.
    for (const Default& entry : kDefaults) {
        LibraryRecord& record = RecordOf(table, entry.Name);
        record.Available = entry.Available;
        record.Resident = entry.Resident;
    }
}

LibraryTable& Libraries()
{
    if (!gLibraries) {
        gLibraries = std::make_unique<LibraryTable>();
        FillDefaults(*gLibraries);
    }
    return *gLibraries;
}

// Compares numbers and never dereferences the handle, so a stale or invented one simply yields
// nullptr. The program's own handle has no record here either.
LibraryRecord* RecordOfHandle(HMODULE module)
{
    const std::uintptr_t id = IdFromHandle(module);
    for (auto& [name, record] : Libraries().Records) {
        if (record.Id == id)
            return &record;
    }
    return nullptr;
}

HMODULE HandleOf(const LibraryRecord& record)
{
    return HandleFromId<HMODULE>(record.Id);
}
}

HMODULE LoadLibrary(const char* name)
{
    if (name == nullptr || *name == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    LibraryLoadHandler handler = nullptr;
    HMODULE module = nullptr;
    {
        std::lock_guard<std::mutex> guard(gLibraryLock);
        LibraryTable& table = Libraries();
        // Uses find rather than RecordOf, so asking for an unknown name adds nothing to the table.
        auto it = table.Records.find(NormalizedName(name));
        if (it == table.Records.end() || !it->second.Available) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        LibraryRecord& record = it->second;
        // Tests the count before raising it: the step from 0 to 1 picks up the handler, the step
        // from 1 to 2 does not.
        if (record.ReferenceCount++ == 0)
            handler = record.LoadHandler;
        module = HandleOf(record);
    }
    // Outside the lock: a handler registers window classes and may look libraries up itself.
    if (handler)
        handler();
    return module;
}

HMODULE LoadLibraryA(const char* name)
{
    return LoadLibrary(name);
}

BOOL FreeLibrary(HMODULE module)
{
    std::lock_guard<std::mutex> guard(gLibraryLock);
    LibraryRecord* record = RecordOfHandle(module);
    // Refusing a zero count keeps it from going negative. Availability is not checked, so
    // references to a library made absent meanwhile can still be returned.
    if (!record || record->ReferenceCount == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    --record->ReferenceCount;
    return TRUE;
}

HMODULE GetModuleHandle(const char* name)
{
    if (name == nullptr)
        return HandleFromId<HMODULE>(kProgramModuleId);
    std::lock_guard<std::mutex> guard(gLibraryLock);
    LibraryTable& table = Libraries();
    auto it = table.Records.find(NormalizedName(name));
    if (it == table.Records.end() || !it->second.IsLoaded()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return HandleOf(it->second);
}

HMODULE GetModuleHandleA(const char* name)
{
    return GetModuleHandle(name);
}

FARPROC GetProcAddress(HMODULE module, const char* nameOrOrdinal)
{
    std::lock_guard<std::mutex> guard(gLibraryLock);
    LibraryRecord* record = RecordOfHandle(module);
    if (!record || !record->IsLoaded()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    void* found = nullptr;
    const auto value = reinterpret_cast<std::uintptr_t>(nameOrOrdinal);
    // This test must come before any use as text: an ordinal is not a readable address. A null
    // pointer also lands here, as ordinal 0.
    if (value < kOrdinalLimit) {
        auto it = record->Ordinals.find(static_cast<int>(value));
        if (it != record->Ordinals.end())
            found = it->second;
    } else {
        auto it = record->Entries.find(std::string_view(nameOrOrdinal));
        if (it != record->Entries.end())
            found = it->second;
    }
    // An entry registered with a null function is reported the same way as a missing one.
    if (!found) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(found);
}

void RegisterLibraryEntry(std::string_view library, std::string_view entryName, void* function)
{
    std::lock_guard<std::mutex> guard(gLibraryLock);
    RecordOf(Libraries(), library).Entries[std::string(entryName)] = function;
}

void RegisterLibraryOrdinal(std::string_view library, int ordinal, void* function)
{
    std::lock_guard<std::mutex> guard(gLibraryLock);
    RecordOf(Libraries(), library).Ordinals[ordinal] = function;
}

void SetLibraryAvailable(std::string_view library, bool available)
{
    std::lock_guard<std::mutex> guard(gLibraryLock);
    // Only the flag changes; entries, ordinals, references and the load handler survive.
    RecordOf(Libraries(), library).Available = available;
}

bool IsLibraryAvailable(std::string_view library)
{
    std::lock_guard<std::mutex> guard(gLibraryLock);
    LibraryTable& table = Libraries();
    auto it = table.Records.find(NormalizedName(library));
    return it != table.Records.end() && it->second.Available;
}

void SetLibraryLoadHandler(std::string_view library, LibraryLoadHandler handler)
{
    std::lock_guard<std::mutex> guard(gLibraryLock);
    // Storing a handler does not run it, even if the library is already loaded; nullptr removes
    // it.
    RecordOf(Libraries(), library).LoadHandler = handler;
}

int LibraryReferenceCount(std::string_view library)
{
    std::lock_guard<std::mutex> guard(gLibraryLock);
    LibraryTable& table = Libraries();
    auto it = table.Records.find(NormalizedName(library));
    return it == table.Records.end() ? 0 : it->second.ReferenceCount;
}

void ResetLibraryTable()
{
    std::lock_guard<std::mutex> guard(gLibraryLock);
    // The old table must go first, because Libraries() builds only when there is none.
    // Registrations, handlers and references are lost, but default libraries get the same ids
    // again.
    gLibraries.reset();
    Libraries();
}
