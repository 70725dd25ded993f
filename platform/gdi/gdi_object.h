#pragma once

#include "platform/rtl/windows_types.h"

#include <cstddef>
#include <memory>

// GetObjectType values, kept from the original.
inline constexpr DWORD OBJ_PEN = 1;
inline constexpr DWORD OBJ_BRUSH = 2;
inline constexpr DWORD OBJ_DC = 3;
inline constexpr DWORD OBJ_PAL = 5;
inline constexpr DWORD OBJ_FONT = 6;
inline constexpr DWORD OBJ_BITMAP = 7;
inline constexpr DWORD OBJ_REGION = 8;
inline constexpr DWORD OBJ_MEMDC = 10;
inline constexpr DWORD OBJ_EXTPEN = 11;
inline constexpr DWORD OBJ_ENHMETADC = 12;

// Every pen, brush, font, bitmap, region and palette lives in one table and is reached by its
// handle, an id; a stale handle finds nothing. Stock objects are never deleted, and an object
// selected into a DC is not deleted while selected.
class GdiObject
{
public:
    virtual ~GdiObject() = default;
    virtual DWORD ObjectType() const = 0;
    // GetObject: copies the object's description into buffer (nullptr asks for the size needed);
    // returns the bytes written, or 0 when size is too small for the description.
    virtual int Describe(int size, void* buffer) const = 0;

    bool IsStock = false;
    int SelectionCount = 0;  // DCs that have it selected
};

HGDIOBJ AddGdiObject(std::unique_ptr<GdiObject> object);
GdiObject* FindGdiObject(HGDIOBJ handle);

template <typename T>
T* FindGdiObjectOf(HGDIOBJ handle)
{
    return dynamic_cast<T*>(FindGdiObject(handle));
}

BOOL DeleteObject(HGDIOBJ handle);
DWORD GetObjectType(HGDIOBJ handle);
int GetObject(HGDIOBJ handle, int size, void* buffer);
