/*
 * Keeps the table of window classes and answers registration, lookup and class data calls from it.
 * Registration checks a request, copies it into a heap record and hands back a fresh atom; lookups
 * then accept either the name or that atom. Windows point straight at their class record, so a
 * record must outlive its windows, and a window count on the record guards this when a class is
 * unregistered. The A-suffixed calls forward to their plain counterparts, and the failing paths
 * set the last error for the caller to read.
 */
#include "platform/user/user_internal.h"

#include "platform/rtl/sync.h"

#include <algorithm>
#include <cstring>

using namespace user_internal;

namespace
{

// Class atoms start where registered atoms do, so that an atom never looks like a small integer.
constexpr ATOM kFirstClassAtom = 0xC000;
// A limit on class extra bytes keeps a bad request from allocating without bound.
constexpr int kMaxExtraBytes = 40 * 1024;

// Records are held through unique_ptr so their addresses stay fixed while the vector grows or
// shrinks; windows keep raw pointers to them. NextAtom only moves forward, so unregistering a
// class does not free its number for the next one.
struct ClassTable
{
    std::vector<std::unique_ptr<WindowClassRecord>> Classes;
    ATOM NextAtom = kFirstClassAtom;
};

// Only the GUI thread registers classes; created with the first registration.
std::unique_ptr<ClassTable> gClasses;

ClassTable& Classes()
{
    // Lookups come through here too, so even a search before the first registration creates the
    // empty table.
    if (!gClasses)
        gClasses = std::make_unique<ClassTable>();
    return *gClasses;
}

char LowerAscii(char c)
{
    // Works on ASCII letters alone and independently of the locale: 'B' gives 66 - 65 + 97 = 98,
    // which is 'b', while CP1251 letters above 127 pass unchanged and so compare by exact byte.
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool SameName(const AnsiString& a, const char* b)
{
    // The argument b must be a real, non-null string; FindByNameOrAtom sorts out null and atoms
    // before calling.
    const std::size_t length = std::strlen(b);
    if (a.size() != length)
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

// Class names may also be given as an atom in the low word of the pointer.
WindowClassRecord* FindByNameOrAtom(const char* name)
{
    if (!name)
        return nullptr;
    const auto value = reinterpret_cast<std::uintptr_t>(name);
    for (auto& record : Classes().Classes) {
        // A pointer value below 0x10000 is an atom and must not be read as text. In a fresh table
        // the second class registered has atom 0xC001, so a pointer holding 0xC001 finds it.
        if (value < 0x10000) {
            if (record->Atom == value)
                return record.get();
        } else if (SameName(record->Name, name)) {
            return record.get();
        }
    }
    return nullptr;
}

// Shared by both registration forms. Answers the new atom, or 0 with the last error set and the
// table unchanged.
ATOM Register(const WNDCLASSEX& wc)
{
    // The range test comes before the dereference, because a class name passed as an atom cannot
    // be read; a new class needs a non-empty text name. Extra byte counts must lie between 0 and
    // kMaxExtraBytes, which also keeps the later conversion to size_t from turning a negative into
    // a huge size.
    if (!wc.lpszClassName || reinterpret_cast<std::uintptr_t>(wc.lpszClassName) < 0x10000 ||
        !*wc.lpszClassName || !wc.lpfnWndProc || wc.cbClsExtra < 0 || wc.cbWndExtra < 0 ||
        wc.cbClsExtra > kMaxExtraBytes || wc.cbWndExtra > kMaxExtraBytes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (FindByNameOrAtom(wc.lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto record = std::make_unique<WindowClassRecord>();
    // Names are copied, so the caller may release its strings after the call.
    record->Name = wc.lpszClassName;
    record->Atom = Classes().NextAtom++;
    record->Style = wc.style;
    record->Proc = wc.lpfnWndProc;
    record->ClassExtraBytes = wc.cbClsExtra;
    record->WindowExtraBytes = wc.cbWndExtra;
    record->Instance = wc.hInstance;
    record->Icon = wc.hIcon;
    record->SmallIcon = wc.hIconSm;
    record->Cursor = wc.hCursor;
    record->Background = wc.hbrBackground;
    // A menu name given as an integer resource id is not a readable string, so it is stored as
    // empty.
    record->MenuName = wc.lpszMenuName && reinterpret_cast<std::uintptr_t>(wc.lpszMenuName) >= 0x10000
                           ? AnsiString(wc.lpszMenuName)
                           : AnsiString();
    record->ClassExtra.assign(std::size_t(wc.cbClsExtra), 0);
    // Read before the move below, which leaves the local pointer null.
    const ATOM atom = record->Atom;
    Classes().Classes.push_back(std::move(record));
    return atom;
}

WNDCLASSEX FromPlain(const WNDCLASS& wc)
{
    // The fields not copied keep their defaults: cbSize is the size of the extended structure and
    // hIconSm is nullptr.
    WNDCLASSEX ex;
    ex.style = wc.style;
    ex.lpfnWndProc = wc.lpfnWndProc;
    ex.cbClsExtra = wc.cbClsExtra;
    ex.cbWndExtra = wc.cbWndExtra;
    ex.hInstance = wc.hInstance;
    ex.hIcon = wc.hIcon;
    ex.hCursor = wc.hCursor;
    ex.hbrBackground = wc.hbrBackground;
    ex.lpszMenuName = wc.lpszMenuName;
    ex.lpszClassName = wc.lpszClassName;
    return ex;
}

// The name pointers written here point into the record, not to copies. They go stale when the
// class is unregistered or the table is reset, so callers that need them longer must copy the
// text. cbSize is left as the caller had it.
void Describe(const WindowClassRecord& record, WNDCLASSEX& wc)
{
    wc.style = record.Style;
    wc.lpfnWndProc = record.Proc;
    wc.cbClsExtra = record.ClassExtraBytes;
    wc.cbWndExtra = record.WindowExtraBytes;
    wc.hInstance = record.Instance;
    wc.hIcon = record.Icon;
    wc.hCursor = record.Cursor;
    wc.hbrBackground = record.Background;
    wc.lpszMenuName = record.MenuName.empty() ? nullptr : record.MenuName.c_str();
    wc.lpszClassName = record.Name.c_str();
    wc.hIconSm = record.SmallIcon;
}

}  // namespace

namespace user_internal
{

// Leaves the last error alone when nothing matches, so each caller can report the failure in its
// own terms, as CreateWindowEx does.
WindowClassRecord* FindClassRecord(const char* name)
{
    return FindByNameOrAtom(name);
}

void ResetClasses()
{
    // Frees the records that windows point to, so the windows must be gone by now: FreeWindow
    // still lowers the count in its class record. The next use builds a new table whose atoms
    // start at kFirstClassAtom again.
    gClasses.reset();
}

}  // namespace user_internal

ATOM RegisterClassEx(const WNDCLASSEX* wndClass)
{
    if (!wndClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Register(*wndClass);
}

ATOM RegisterClassExA(const WNDCLASSEX* wndClass)
{
    return RegisterClassEx(wndClass);
}

ATOM RegisterClass(const WNDCLASS* wndClass)
{
    if (!wndClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Register(FromPlain(*wndClass));
}

ATOM RegisterClassA(const WNDCLASS* wndClass)
{
    return RegisterClass(wndClass);
}

BOOL UnregisterClass(const char* className, HINSTANCE /*instance*/)
{
    WindowClassRecord* record = FindByNameOrAtom(className);
    if (!record) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // CreateWindowEx raises this count and FreeWindow lowers it. Erasing a record while it is
    // above zero would leave live windows with a dangling Class pointer.
    if (record->WindowCount > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    auto& list = Classes().Classes;
    // Matches by address, since the lookup has already resolved the name or atom to one record.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& r) { return r.get() == record; }),
               list.end());
    return TRUE;
}

BOOL UnregisterClassA(const char* className, HINSTANCE instance)
{
    return UnregisterClass(className, instance);
}

BOOL GetClassInfoEx(HINSTANCE /*instance*/, const char* className, WNDCLASSEX* wndClass)
{
    WindowClassRecord* record = FindByNameOrAtom(className);
    if (!record) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // A null structure is accepted, which lets a caller ask just whether the class exists.
    if (wndClass)
        Describe(*record, *wndClass);
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* wndClass)
{
    // Goes through the extended form so that lookup and errors stay in one place; the small icon
    // has no field in WNDCLASS and is dropped.
    WNDCLASSEX ex;
    if (!GetClassInfoEx(instance, className, &ex))
        return FALSE;
    if (wndClass) {
        wndClass->style = ex.style;
        wndClass->lpfnWndProc = ex.lpfnWndProc;
        wndClass->cbClsExtra = ex.cbClsExtra;
        wndClass->cbWndExtra = ex.cbWndExtra;
        wndClass->hInstance = ex.hInstance;
        wndClass->hIcon = ex.hIcon;
        wndClass->hCursor = ex.hCursor;
        wndClass->hbrBackground = ex.hbrBackground;
        wndClass->lpszMenuName = ex.lpszMenuName;
        wndClass->lpszClassName = ex.lpszClassName;
    }
    return TRUE;
}

BOOL GetClassInfoA(HINSTANCE instance, const char* className, WNDCLASS* wndClass)
{
    return GetClassInfo(instance, className, wndClass);
}

int GetClassName(HWND wnd, char* buffer, int maxCount)
{
    Window* window = CheckWindowObject(wnd);
    if (!window || !buffer || maxCount <= 0) {
        if (window)
            SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // One byte is reserved for the terminator and a longer name is cut. For "Button" and maxCount
    // 4, min(6, 3) gives 3, so the buffer holds "But" plus a zero and the answer is 3.
    const int length = std::min<int>(static_cast<int>(window->Class->Name.size()), maxCount - 1);
    std::memcpy(buffer, window->Class->Name.data(), std::size_t(length));
    buffer[length] = 0;
    return length;
}

int GetClassNameA(HWND wnd, char* buffer, int maxCount)
{
    return GetClassName(wnd, buffer, maxCount);
}

AnsiString GetClassNameString(HWND wnd)
{
    Window* window = CheckWindowObject(wnd);
    return window ? window->Class->Name : AnsiString();
}

// Named indices select fields of the class record; an index from 0 up is a byte offset into the
// class extra bytes. A stored zero also answers 0, so the result alone does not tell failure from
// an empty value.
LONG_PTR GetClassLongPtr(HWND wnd, int index)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return 0;
    WindowClassRecord& record = *window->Class;
    switch (index) {
    case GCL_HBRBACKGROUND: return reinterpret_cast<LONG_PTR>(record.Background);
    case GCL_HCURSOR: return reinterpret_cast<LONG_PTR>(record.Cursor);
    case GCL_HICON: return reinterpret_cast<LONG_PTR>(record.Icon);
    case GCL_HICONSM: return reinterpret_cast<LONG_PTR>(record.SmallIcon);
    case GCL_HMODULE: return reinterpret_cast<LONG_PTR>(record.Instance);
    case GCL_CBWNDEXTRA: return record.WindowExtraBytes;
    case GCL_CBCLSEXTRA: return record.ClassExtraBytes;
    case GCL_WNDPROC: return reinterpret_cast<LONG_PTR>(record.Proc);
    case GCL_STYLE: return record.Style;
    case GCW_ATOM: return record.Atom;
    default: break;
    }
    // The whole LONG must fit. With 8 extra bytes and a four-byte LONG, index 4 passes (4 + 4 = 8)
    // and index 5 fails (9 > 8). The copy goes through memcpy because the offset need not be
    // aligned.
    if (index >= 0 && std::size_t(index) + sizeof(LONG) <= record.ClassExtra.size()) {
        LONG value = 0;
        std::memcpy(&value, record.ClassExtra.data() + index, sizeof(value));
        return value;
    }
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

DWORD GetClassLong(HWND wnd, int index)
{
    // Narrows the value to a DWORD, so pointer-sized entries on a 64-bit build should be read with
    // GetClassLongPtr.
    return static_cast<DWORD>(GetClassLongPtr(wnd, index));
}

LONG_PTR SetClassLongPtr(HWND wnd, int index, LONG_PTR value)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return 0;
    WindowClassRecord& record = *window->Class;
    // Read before the switch overwrites the field, since callers get the previous value back.
    const LONG_PTR old = GetClassLongPtr(wnd, index);
    switch (index) {
    case GCL_HBRBACKGROUND: record.Background = reinterpret_cast<HBRUSH>(value); return old;
    case GCL_HCURSOR: record.Cursor = reinterpret_cast<HCURSOR>(value); return old;
    case GCL_HICON: record.Icon = reinterpret_cast<HICON>(value); return old;
    case GCL_HICONSM: record.SmallIcon = reinterpret_cast<HICON>(value); return old;
    // CreateWindowEx copies the procedure into each window, so a change here reaches windows
    // created afterwards and leaves the Proc of existing ones alone.
    case GCL_WNDPROC: record.Proc = reinterpret_cast<WNDPROC>(value); return old;
    case GCL_STYLE: record.Style = static_cast<UINT>(value); return old;
    default: break;
    }
    if (index >= 0 && std::size_t(index) + sizeof(LONG) <= record.ClassExtra.size()) {
        const LONG next = static_cast<LONG>(value);
        std::memcpy(record.ClassExtra.data() + index, &next, sizeof(next));
        return old;
    }
    // Reached as well for indices that can be read but not set, such as GCW_ATOM or
    // GCL_CBWNDEXTRA.
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

DWORD SetClassLong(HWND wnd, int index, LONG value)
{
    return static_cast<DWORD>(SetClassLongPtr(wnd, index, value));
}
