#pragma once

#include "platform/classes/interfaces.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/types.h"
#include "platform/rtl/windows_types.h"

#include <cstdint>

// The shell's namespace as the start-up code sees it: the shared allocator, folders that name,
// describe and open their items, and the answers they give names in. This desktop has no shell
// namespace: the entries that reach it ("SHGetMalloc", "SHGetDesktopFolder",
// "SHGetSpecialFolderLocation", "SHGetPathFromIDListA" and "...W") are looked up in shell32
// through the binding table, where nothing registers them, so every call answers "absent". A
// test registers its own namespace there.

// An item-id list: items of a 16-bit little-endian size (counting the size field) followed by
// their data, ended by an item of size 0.
using PItemIDList = const std::uint8_t*;

// Raised when the shell answers a failure code where it must not.
class EOleError : public Exception { public: using Exception::Exception; };

class IMalloc : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{00000002-0000-0000-C000-000000000046}");
    virtual void* Alloc(ULONG size) = 0;
    virtual void Free(void* memory) = 0;

protected:
    ~IMalloc() = default;
};

// How a folder answers a name: a wide text the caller frees through the shared allocator, an
// offset of ANSI text inside the item asked about, or ANSI text held here.
inline constexpr UINT STRRET_WSTR = 0;
inline constexpr UINT STRRET_OFFSET = 1;
inline constexpr UINT STRRET_CSTR = 2;
struct STRRET
{
    UINT uType = STRRET_CSTR;
    WideChar* pOleStr = nullptr;
    UINT uOffset = 0;
    char cStr[260] = {};
};

inline constexpr DWORD SHGDN_NORMAL = 0;
inline constexpr DWORD SHGDN_INFOLDER = 1;
inline constexpr ULONG SFGAO_FOLDER = 0x20000000;
inline constexpr ULONG SFGAO_HIDDEN = 0x00080000;

class IShellFolder : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{000214E6-0000-0000-C000-000000000046}");
    virtual HRESULT BindToObject(PItemIDList item, void* bindContext, const TGUID& iid, void** object) = 0;
    virtual HRESULT GetDisplayNameOf(PItemIDList item, DWORD flags, STRRET* name) = 0;
    virtual HRESULT GetAttributesOf(UINT count, PItemIDList* items, ULONG* attributes) = 0;

protected:
    ~IShellFolder() = default;
};

// The signatures of the shell32 entries.
using TSHGetMalloc = HRESULT (*)(IMalloc** malloc);
using TSHGetDesktopFolder = HRESULT (*)(IShellFolder** folder);
using TSHGetSpecialFolderLocation = HRESULT (*)(HWND owner, int folder, std::uint8_t** list);
using TSHGetPathFromIDListA = BOOL (*)(PItemIDList list, char* path);
using TSHGetPathFromIDListW = BOOL (*)(PItemIDList list, WideChar* path);
