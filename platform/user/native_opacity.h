#pragma once

// Inside the window manager only: how a window's layered alpha reaches the screen.

#include "platform/rtl/windows_types.h"

// A backend that can show a top-level window's constant alpha implements this beside
// DisplayBackend (255: opaque). A backend without it shows every window opaque.
class NativeOpacity
{
public:
    virtual ~NativeOpacity() = default;
    virtual void SetNativeOpacity(HWND wnd, BYTE alpha) = 0;
};

// Tells the backend the opacity a top-level window shows: its layered alpha while it has
// WS_EX_LAYERED and LWA_ALPHA attributes, else opaque. Nothing for a window without a native one.
void ApplyNativeOpacity(HWND wnd);
// The window lost WS_EX_LAYERED or is going: its attributes go.
void ForgetLayeredAttributes(HWND wnd);
