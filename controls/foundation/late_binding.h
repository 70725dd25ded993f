#pragma once

#include "platform/rtl/libraries.h"

// Looks an entry of a loaded library up by name into a typed function pointer; answers whether it
// was found (the pointer is nullptr otherwise).
template <typename F>
bool BindEntry(HMODULE library, const char* name, F& function)
{
    function = reinterpret_cast<F>(GetProcAddress(library, name));
    return function != nullptr;
}
