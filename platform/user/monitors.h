#pragma once

#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

// The one virtual monitor. Its rectangle is the virtual screen of the drawing layer (size from
// the headless configuration or the X display); its work area is the screen minus a bottom strip
// where a taskbar would sit, which tests set to check that popups flip and clamp.

inline constexpr DWORD MONITOR_DEFAULTTONULL = 0;
inline constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
inline constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
inline constexpr DWORD MONITORINFOF_PRIMARY = 1;
inline constexpr int CCHDEVICENAME = 32;

struct MONITORINFO
{
    DWORD cbSize = 0;
    TRect rcMonitor{};
    TRect rcWork{};
    DWORD dwFlags = 0;
};
using TMonitorInfo = MONITORINFO;

struct MONITORINFOEX
{
    DWORD cbSize = 0;
    TRect rcMonitor{};
    TRect rcWork{};
    DWORD dwFlags = 0;
    char szDevice[CCHDEVICENAME] = {};
};
using MONITORINFOEXA = MONITORINFOEX;
static_assert(sizeof(MONITORINFO) == 40 && sizeof(MONITORINFOEX) == 72,
              "callers set cbSize from these sizes");

// The handle of the one monitor.
HMONITOR PrimaryMonitor();

// Screen rectangle and work area in screen coordinates.
TRect MonitorScreenRect();
TRect MonitorWorkArea();

// The monitor holding the point or meeting the rectangle; otherwise nullptr under
// MONITOR_DEFAULTTONULL and the one monitor for the other two flags (with one monitor the
// nearest and the primary are the same).
HMONITOR MonitorFromPoint(TPoint point, DWORD flags);
HMONITOR MonitorFromRect(const TRect* rect, DWORD flags);
// By the window's rectangle; a stale handle answers as a point outside every monitor.
HMONITOR MonitorFromWindow(HWND window, DWORD flags);

// Fills a MONITORINFO (cbSize 40) or MONITORINFOEX (cbSize 72, device "\\.\DISPLAY1"). FALSE for
// another monitor handle, a null record or another cbSize.
BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info);
BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info);

// Work area settings: a bottom strip of the given height (0: the whole screen), or an explicit
// rectangle, clipped to the screen (FALSE when nothing of it is on the screen). The strip follows
// later screen size changes; an explicit rectangle stays as set.
void SetWorkAreaBottomStrip(int height);
BOOL SetWorkAreaRect(const TRect& area);
// Back to the whole screen.
void ResetWorkArea();
