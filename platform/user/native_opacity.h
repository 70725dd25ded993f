#pragma once

// Inside the window manager only: how a window's layered alpha reaches the screen.

#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <optional>

class Window;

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

// The colour a window's layered colour key cuts out: set while it has WS_EX_LAYERED and
// LWA_COLORKEY attributes.
std::optional<COLORREF> WindowColorKey(HWND wnd);
// Whether a top-level window shows at local (window coordinates, frame included): inside its
// window region and not a pixel of its colour key. A key-coloured pixel is a hole: it shows what
// lies beneath and passes the mouse on, as outside the window.
bool ShowsWindowPixel(const Window& window, const TPoint& local);
// Hands a backend that can cut native windows the shape the window shows: its window region,
// less every pixel of its colour key. Called after each present of a keyed window and when its
// layered attributes change.
void ApplyNativeShape(Window& window);
