#pragma once

#include "platform/rtl/windows_types.h"

#include <cstdint>

// Colours in the engines are COLORREF values (red in the low byte), as the picture classes keep them.
// clNone: no colour. The forms library names it; the engines need it before that library exists.
inline constexpr COLORREF kNoColour = 0x1FFFFFFF;
