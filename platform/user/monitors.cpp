/*
 * Answers monitor queries for a screen that is one rectangle at the origin, measured afresh from
 * the virtual screen on each call. The MonitorFrom functions reduce their argument to a yes or no
 * about being on screen, and Answer turns that and the flags into the one handle or nullptr. Two
 * file-level settings shape the work area: an explicit rectangle wins while it is set, and setting
 * a strip drops it.
 */
#include "platform/user/monitors.h"

#include "platform/gdi/device_caps.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {
constexpr std::uintptr_t kPrimaryMonitorId = 0x10001;

// The taskbar-like strip at the bottom, or an explicit work area set through SPI_SETWORKAREA.
int gBottomStrip = 0;
std::optional<TRect> gExplicitWorkArea;

bool OnScreen(const TRect& rect)
{
    TRect meet{};
    return IntersectRect(meet, rect, MonitorScreenRect());
}

HMONITOR Answer(bool found, DWORD flags)
{
    // Every flag value but MONITOR_DEFAULTTONULL falls back to the monitor, unknown values
    // included.
    if (found || flags != MONITOR_DEFAULTTONULL)
        return PrimaryMonitor();
    return nullptr;
}
} // namespace

HMONITOR PrimaryMonitor()
{
    return HandleFromId<HMONITOR>(kPrimaryMonitorId);
}

TRect MonitorScreenRect()
{
    const VirtualScreen& screen = GetVirtualScreen();
    return Rect(0, 0, screen.Width, screen.Height);
}

TRect MonitorWorkArea()
{
    const TRect screen = MonitorScreenRect();
    if (gExplicitWorkArea) {
        TRect area{};
        // The rectangle was clipped when it was set, but the screen may have shrunk since, so it
        // is clipped again; if nothing is left, the whole screen serves.
        if (IntersectRect(area, *gExplicitWorkArea, screen))
            return area;
        return screen;
    }
    TRect area = screen;
    // A strip of 700 on a screen 600 high gives Bottom 0, an empty area, not an inverted one.
    area.Bottom = std::max(area.Top, area.Bottom - gBottomStrip);
    return area;
}

HMONITOR MonitorFromPoint(TPoint point, DWORD flags)
{
    return Answer(PtInRect(MonitorScreenRect(), point), flags);
}

HMONITOR MonitorFromRect(const TRect* rect, DWORD flags)
{
    return Answer(rect != nullptr && OnScreen(*rect), flags);
}

HMONITOR MonitorFromWindow(HWND window, DWORD flags)
{
    TRect bounds{};
    if (!IsWindow(window) || !GetWindowRect(window, &bounds))
        return Answer(false, flags);
    // A window of no size (hidden popups are often 0x0) counts by its corner.
    if (IsRectEmpty(bounds))
        return Answer(PtInRect(MonitorScreenRect(), bounds.TopLeft()), flags);
    return Answer(OnScreen(bounds), flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info)
{
    if (monitor != PrimaryMonitor() || info == nullptr)
        return FALSE;
    // The size tells which record the caller owns, so it is checked before anything is written.
    if (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEX))
        return FALSE;
    info->rcMonitor = MonitorScreenRect();
    info->rcWork = MonitorWorkArea();
    info->dwFlags = MONITORINFOF_PRIMARY;
    if (info->cbSize == sizeof(MONITORINFOEX)) {
        auto* extended = reinterpret_cast<MONITORINFOEX*>(info);
        constexpr char kDevice[] = "\\\\.\\DISPLAY1";
        std::memset(extended->szDevice, 0, sizeof(extended->szDevice));
        std::memcpy(extended->szDevice, kDevice, sizeof(kDevice));
    }
    return TRUE;
}

BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info)
{
    return GetMonitorInfo(monitor, info);
}

void SetWorkAreaBottomStrip(int height)
{
    gExplicitWorkArea.reset();
    gBottomStrip = std::max(0, height);
}

BOOL SetWorkAreaRect(const TRect& area)
{
    TRect clipped{};
    // A rectangle wholly off the screen leaves the earlier setting in force.
    if (!IntersectRect(clipped, area, MonitorScreenRect()))
        return FALSE;
    gExplicitWorkArea = clipped;
    return TRUE;
}

void ResetWorkArea()
{
    gExplicitWorkArea.reset();
    gBottomStrip = 0;
}
