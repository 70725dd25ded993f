#pragma once

#include "platform/rtl/windows_types.h"
#include "platform/user/absent_libraries.h"

// Translucent windows. SetLayeredWindowAttributes (declared with the absent libraries, LWA_ALPHA
// and LWA_COLORKEY beside it) records a window's layered attributes; a top-level window that has
// WS_EX_LAYERED shows its alpha through the display backend (under X11 the compositor's
// _NET_WM_WINDOW_OPACITY), headless the value is only recorded. With LWA_COLORKEY every pixel of
// the key colour is a hole: the window shows what lies beneath there and passes the mouse on. The
// headless screen (ReadPixel, Screenshot) composes the holes; under X11 the Shape extension cuts
// them out of the native window after each present. Taking WS_EX_LAYERED away drops the
// attributes and the window is whole and opaque again. A window that does not exist is refused
// (ERROR_INVALID_WINDOW_HANDLE).

// FALSE (ERROR_INVALID_PARAMETER) while the window has no layered attributes.
BOOL GetLayeredWindowAttributes(HWND wnd, COLORREF* key, BYTE* alpha, DWORD* flags);

// The opacity the headless backend was last told for the window's native window (255 when never
// told, when the window has none, or under another backend).
int HeadlessNativeOpacity(HWND wnd);
