/*
 * Brings the window system's side services up and down as a pair. Start-up first takes the screen
 * size and work area from the display backend, so a backend has to be set beforehand for that step
 * to have an effect. It then publishes entry points by library and name, hooks colour changes and
 * registers the standard window classes. Shut-down detaches the hooks and puts shared state back.
 */
#include "platform/user/user_services.h"

#include "platform/gdi/device_caps.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/libraries.h"
#include "platform/user/absent_libraries.h"
#include "platform/user/caret.h"
#include "platform/user/clipboard.h"
#include "platform/user/cursors.h"
#include "platform/user/display_backend.h"
#include "platform/user/help.h"
#include "platform/user/keyboard_layout.h"
#include "platform/user/messages.h"
#include "platform/user/monitors.h"
#include "platform/user/rich_edit.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/sounds.h"
#include "platform/user/standard_classes.h"
#include "platform/user/system_metrics.h"

namespace {
void SysColorsChanged()
{
    SendToTopLevelWindows(WM_SYSCOLORCHANGE, 0, 0);
}

// The backend knows the screen it shows on and what the desktop keeps of it; the drawing layer's
// virtual screen and the work area follow it.
void TakeScreenFromBackend()
{
    // Without a backend the virtual screen and work area stay as they were.
    DisplayBackend* backend = CurrentBackend();
    if (backend == nullptr)
        return;
    const TSize size = backend->ScreenSize();
    VirtualScreen screen = GetVirtualScreen();
    // A backend that reports a zero or negative size leaves the current screen size standing, and
    // an unchanged size skips the update.
    if (size.cx > 0 && size.cy > 0 && (screen.Width != size.cx || screen.Height != size.cy)) {
        screen.Width = size.cx;
        screen.Height = size.cy;
        SetVirtualScreen(screen);
    }
    const TRect whole = MonitorScreenRect();
    const TRect work = backend->WorkArea();
    // A work area that differs from the screen only at the bottom is stored as a strip height:
    // with a screen bottom of 1080 and a work bottom of 1040, the strip is 40. Other shapes are
    // stored as a rectangle.
    if (work == whole || IsRectEmpty(work))
        ResetWorkArea();
    else if (work.Left == whole.Left && work.Top == whole.Top && work.Right == whole.Right)
        SetWorkAreaBottomStrip(whole.Bottom - work.Bottom);
    else
        SetWorkAreaRect(work);
}
} // namespace

void InitializeUserServices()
{
    TakeScreenFromBackend();
    RegisterLibraryEntry("USER32", "MonitorFromPoint", &MonitorFromPoint);
    RegisterLibraryEntry("USER32", "MonitorFromRect", &MonitorFromRect);
    RegisterLibraryEntry("USER32", "MonitorFromWindow", &MonitorFromWindow);
    RegisterLibraryEntry("USER32", "GetMonitorInfo", &GetMonitorInfo);
    RegisterLibraryEntry("USER32", "GetMonitorInfoA", &GetMonitorInfoA);
    RegisterLibraryEntry("USER32", "GetScrollBarInfo", &GetScrollBarInfo);
    RegisterAbsentLibraries();
    SetSysColorChangeListener(SysColorsChanged);
    RegisterStandardClasses();
    InstallRichEditLibraries();
}

void FinalizeUserServices()
{
    // Detached first, so that the resets below cannot broadcast WM_SYSCOLORCHANGE through
    // SysColorsChanged.
    SetSysColorChangeListener(nullptr);
    if (HWND owner = CaretOwner())
        CaretWindowDestroyed(owner);
    ResetClipboard();
    SetClipboardBridge(nullptr);
    ResetIconTable();
    SetModuleCursorLoader(nullptr);
    ResetSystemMetrics();
    ResetWorkArea();
    RemoveThemeTable();
    SetActiveKeyboardLayout(LayoutUS());
    ResetSoundLog();
    ResetWinHelpLog();
    SetWinHelpHook(nullptr);
}
