#include "platform/user/user_internal.h"

using namespace user_internal;

// Changes the outside world made to native windows: shown again, moved, resized.

void PostNativeExpose(HWND wnd, const TRect& area)
{
    // Every top-level window keeps its whole picture, so showing it again needs no repaint.
    Window* window = FindWindowObject(wnd);
    if (window && !window->Parent)
        PresentWindow(*window, area);
}

void PostNativeResize(HWND wnd, const TRect& bounds)
{
    Window* window = FindWindowObject(wnd);
    if (!window || window->Parent || window->WindowRect == bounds)
        return;
    SetWindowPos(wnd, nullptr, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}
