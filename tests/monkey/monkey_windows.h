#pragma once

#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <string>
#include <vector>

// The program's windows as the random user sees them.

// Visible top-level windows, topmost first.
std::vector<HWND> VisibleTopLevelWindows();
// The window and every visible window inside it, the window first.
std::vector<HWND> VisibleWindowsWithin(HWND top);
// Screen rectangle of the window.
TRect ScreenRectOf(HWND wnd);
// "class 'text'" in UTF-8, for logs and replay files.
std::string DescribeWindow(HWND wnd);
