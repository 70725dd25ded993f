#pragma once

#include "platform/rtl/windows_types.h"

#include <cstdint>
#include <string_view>

// Libraries bound at run time. The system loads optional libraries by name and looks their
// functions up; here one binding table answers instead. Each platform library registers the
// functions it implements from its start-up function, and the table says which libraries exist,
// so a caller takes exactly the branch it would take on a machine where the library is present
// (or absent). Tests flip availability to walk both branches.
//
// Names are matched ignoring ASCII case and a trailing ".dll": "USER32", "user32.dll" and
// "User32.DLL" are one library. Entry names are matched exactly, as the original does.
//
// Present by default: user32, kernel32, gdi32, msimg32, gdiplus, comctl32, shell32 and the
// rich-edit pseudo-modules msftedit, riched20 and riched32. Absent: uxtheme, dwmapi, oleacc and
// every name nobody made available. A present library answers only the entries someone
// registered; all others answer nullptr (so shell32's style-sheet and ordinal-bound entries are
// missing until a library registers them).

// A function found in a library; callers cast it to the function type they expect. It takes and
// answers nothing so that the compilers accept that cast from it without a warning.
using FARPROC = void (*)();

// Module handles start above 32: callers test "handle > 32" for success, as the original's
// old-style loaders did.
HMODULE LoadLibrary(const char* name);
HMODULE LoadLibraryA(const char* name);

// Drops one reference taken by LoadLibrary. FALSE for a handle that is not loaded.
BOOL FreeLibrary(HMODULE module);

// The handle of a library that is loaded, without taking a reference; nullptr otherwise.
// Libraries the process always has (user32, kernel32, gdi32) count as loaded while present.
HMODULE GetModuleHandle(const char* name);
HMODULE GetModuleHandleA(const char* name);

// Looks an entry up by name, or by ordinal when `nameOrOrdinal` is a small integer cast to a
// pointer (a value below 0x10000, as MAKEINTRESOURCE makes it). nullptr when the module is not
// loaded or the entry is not registered.
FARPROC GetProcAddress(HMODULE module, const char* nameOrOrdinal);

// Registration from start-up functions. Registering the same name again replaces the function.
void RegisterLibraryEntry(std::string_view library, std::string_view entryName, void* function);
void RegisterLibraryOrdinal(std::string_view library, int ordinal, void* function);

template <typename Result, typename... Args>
void RegisterLibraryEntry(std::string_view library, std::string_view entryName, Result (*function)(Args...))
{
    RegisterLibraryEntry(library, entryName, reinterpret_cast<void*>(function));
}

template <typename Result, typename... Args>
void RegisterLibraryOrdinal(std::string_view library, int ordinal, Result (*function)(Args...))
{
    RegisterLibraryOrdinal(library, ordinal, reinterpret_cast<void*>(function));
}

// Makes a library present or absent. An absent library fails to load, and a handle taken while
// it was present finds nothing more.
void SetLibraryAvailable(std::string_view library, bool available);
bool IsLibraryAvailable(std::string_view library);

// Called once each time the library goes from not loaded to loaded: loading a rich-edit module
// registers its window class this way.
using LibraryLoadHandler = void (*)();
void SetLibraryLoadHandler(std::string_view library, LibraryLoadHandler handler);

// The number of LoadLibrary references the library holds now.
int LibraryReferenceCount(std::string_view library);

// Forgets every registration and restores the default availability, for tests and shut-down.
void ResetLibraryTable();
