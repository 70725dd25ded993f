#pragma once

#include "platform/forms/control.h"
#include "platform/rtl/windows_types.h"

// Hidden message windows bound to a method: timers, the thread synchroniser and other
// window-less objects take their messages through one of these. The window is a never-shown
// top-level popup; its procedure calls the method with a TMessage and answers its Result.
HWND AllocateHWnd(TWndMethod method);
// Destroys a window made by AllocateHWnd and frees its procedure. The method is not called
// again, not even for WM_DESTROY. nullptr is ignored.
void DeallocateHWnd(HWND wnd);
// Windows made by AllocateHWnd and not yet deallocated (for leak checks).
int AllocatedHWndCount();
