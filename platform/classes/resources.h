#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"
#include "platform/rtl/windows_types.h"

#include <cstdint>
#include <span>
#include <string_view>

// Resources compiled into the program: form descriptions, bitmaps, cursors, icons, PNG atlases
// and string tables, looked up by (type, name or integer id). The table is filled at start-up
// by the registration functions that the build generates (cmake/EmbedResources.cmake); nothing
// registers itself before main.
//
// Names and types follow the Windows convention: a const char* is either a name (compared
// ignoring case; "#123" means id 123) or an id below 0x10000 carried in the pointer.

struct HRSRC__;
using HRSRC = HRSRC__*;

// An integer resource type or name, usable wherever a name pointer is expected.
struct IntResource
{
    Word Id;
    operator const char*() const { return reinterpret_cast<const char*>(std::uintptr_t(Id)); }
};

inline constexpr IntResource RT_CURSOR{1};
inline constexpr IntResource RT_BITMAP{2};
inline constexpr IntResource RT_ICON{3};
inline constexpr IntResource RT_MENU{4};
inline constexpr IntResource RT_DIALOG{5};
inline constexpr IntResource RT_STRING{6};
inline constexpr IntResource RT_FONTDIR{7};
inline constexpr IntResource RT_FONT{8};
inline constexpr IntResource RT_ACCELERATOR{9};
inline constexpr IntResource RT_RCDATA{10};
inline constexpr IntResource RT_MESSAGETABLE{11};
inline constexpr IntResource RT_GROUP_CURSOR{12};
inline constexpr IntResource RT_GROUP_ICON{14};
inline constexpr IntResource RT_VERSION{16};
inline constexpr IntResource RT_HTML{23};

// The program's module handle, as the system's code passes it (FindResource(HInstance, ...)).
struct ProgramInstance
{
    operator HINSTANCE() const;
};
inline constexpr ProgramInstance HInstance{};

// Adds a resource. The bytes are kept by reference: they are the generated static arrays.
// A second resource of the same type and name replaces the first.
void RegisterResource(const char* type, const char* name, std::span<const std::uint8_t> bytes);
void ClearResources();

// The bytes of a resource; false when there is none. The instance is not consulted: the program
// is one module.
bool FindResourceBytes(const char* name, const char* type, std::span<const std::uint8_t>& bytes);

// The Windows-shaped calls: nullptr / 0 / FALSE on failure, never an exception.
HRSRC FindResource(HINSTANCE instance, const char* name, const char* type);
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
const void* LockResource(HGLOBAL data);
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);
BOOL FreeResource(HGLOBAL data);

// A read-only stream over a resource. A missing one raises EResNotFound "Resource %s not found".
class TResourceStream : public TCustomMemoryStream
{
public:
    TResourceStream(HINSTANCE instance, const AnsiString& name, const char* type);
    TResourceStream(HINSTANCE instance, Integer id, const char* type);  // CreateFromID
};

// String tables. A table is an RT_STRING resource of UTF-8 text, one "id=text" line per string
// (";" starts a comment; \n \t \\ stand for a line break, a tab and a backslash). Strings are
// CP1251 once loaded. A malformed table is a build fault and raises EResNotFound naming it.
// LoadResString answers "" for a missing id and at most 1023 characters.
AnsiString LoadResString(Integer id);
// Copies the string into buffer (NUL-terminated, at most bufferMax - 1 characters) and answers
// its length; 0 for a missing id.
int LoadString(HINSTANCE instance, UINT id, char* buffer, int bufferMax);
inline constexpr int kMaxResString = 1023;

// Loads the form description registered for a component's class (type RT_RCDATA, the class
// name) into it: a form's constructor calls this. False when the class has none.
class TComponent;
bool ReadComponentResource(TComponent* instance);
