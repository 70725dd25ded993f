#pragma once

#include <cstdint>

// Resources named by number: the number travels in the name pointer, below 0x10000, so one
// parameter carries either a name or an id.
inline const char* MAKEINTRESOURCE(std::uintptr_t id)
{
    return reinterpret_cast<const char*>(id & 0xFFFF);
}
inline const char* MAKEINTRESOURCEA(std::uintptr_t id)
{
    return MAKEINTRESOURCE(id);
}
inline bool IS_INTRESOURCE(const char* name)
{
    return reinterpret_cast<std::uintptr_t>(name) < 0x10000;
}
inline int ResourceId(const char* name)
{
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
}
