#pragma once

#include "controls/bars/bars_fwd.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <functional>

// How a bar manager follows the form it belongs to: its bars look active while the form (or a
// modal window over it) is active, floating toolbars hide while the application is inactive or
// the form minimised, menus close when the focus leaves, floating toolbars come back onto a
// changed work area, colours and fonts follow the system, F1 asks for the help of the command
// under the cursor, and the layout is saved when the form goes.

// The manager's handler of its owner's window messages; the library start-up gives it to the
// call-window-procedure hook.
void HandleBarOwnerMessage(TdxBarManager* manager, HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);
void SetBarManagerActive(TdxBarManager* manager, bool active, bool hiding, HWND otherWindow);
void ActivateBars(TdxBarManager* manager, bool active, bool hiding, HWND otherWindow);
bool IsBarOwnerShowing(TdxBarManager* manager);
void KeepFloatingBarsOnWorkArea(TdxBarManager* manager);
// The rectangle moved, keeping its size, so that as much of it as fits lies on the area.
TRect ShiftedOntoArea(TRect r, const TRect& area);
// Changes HideFloatingBarsWhenInactive and applies it to the floating toolbars at once.
void SetHideFloatingBarsWhenInactive(TdxBarManager* manager, bool value);

// Steps that other parts of the library fill in; without one the step does nothing.
struct TdxBarOwnerWindowHandlers
{
    // Writes the layout when the form is destroyed at run time: toRegistry for StoreInRegistry
    // (to RegistryPath), otherwise for StoreInIniFile (to IniFileName). Without one the manager's
    // own layout store writes it.
    std::function<void(TdxBarManager* manager, bool toRegistry)> SaveLayout;
    // Keyboard navigation drops its selected object (no bar window was active to close).
    std::function<void()> DropNavigationSelection;
    // The quick-customization popup closes when it is open.
    std::function<void()> CloseQuickCustomizingPopup;
    // The window of the open customizing dialog, 0 when none is open.
    std::function<HWND()> CustomizingDialogWindow;
    // The customizing dialog and the sub-menu editor show and hide with the form (the flags of
    // the form's window-position change).
    std::function<void(UINT windowPosFlags)> CustomizingWindowsFollowOwner;
};
TdxBarOwnerWindowHandlers& BarOwnerWindowHandlers();

// Gives the handler to the hooks, or takes it back (library start-up and shutdown).
void InstallBarOwnerWindowHandler();
void RemoveBarOwnerWindowHandler();
