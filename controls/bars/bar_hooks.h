#pragma once

#include "controls/bars/bars_fwd.h"
#include "platform/forms/shortcuts.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <functional>

class TComponent;
class TControl;
class TCustomdxBarControl;
class TdxBarManager;

// The keyboard, mouse and call-window-procedure hooks of the bar library: installed on the GUI
// thread with the first bar manager and removed with the last one. The keyboard and mouse filters
// route input to the active bar window, close open menus on outside clicks and run shortcuts and
// accelerators wherever the focus is; the call-window-procedure filter hands window messages to the
// managers concerned.

// Called by the manager's constructor after it joined the manager list, and by its destructor
// after it left it: the first installs the three hooks, the last removes them.
void BarManagerRegistered();
void BarManagerUnregistered();
bool AreBarHooksInstalled();
// Whether the mouse hook is closing the active bar windows for a press outside them.
bool AreBarMenusClosingOnPress();

// The managers: whose owner is the component (or the component itself); of the platform control
// of a window; of a control or its nearest windowed owner and ancestors; in customizing mode.
TdxBarManager* FindBarManagerOfWindow(HWND wnd);
TdxBarManager* FindBarManagerOfControl(TComponent* control);
TdxBarManager* GetCustomizingManager();
// The next manager (forward or back, wrapping) whose owner lies in the same top-level form; the
// manager itself when there is none.
TdxBarManager* GetNextRelatedManager(TdxBarManager* manager, bool forward);
// The manager that serves the keyboard now (see the keyboard filter); nullptr when none or when a
// bar window of it (or of a related manager) is already active for the keyboard.
TdxBarManager* FindKeyboardManager(bool menuKey);

// 2 when no bar window is active; 1 when the active bar window's selected control is an in-place
// editor that is editing; else 0.
int GetBarKeyboardState();
bool IsMouseDownMessage(UINT message);
// True while a press outside the open bar windows closes them: a menu's close-up then knows that a
// press, on its way to its target, closed it.
bool AreBarMenusClosingOnAPress();

// The keyboard filter called directly by an in-place editor: the key is examined as by the hook,
// the next hook is not called, and the answer is 1 when the filter consumed the key (the editor
// then drops it, so it is not acted on twice), else 0.
LRESULT CallBarKeyboardFilter(WPARAM key, LPARAM keyData);

// Set while a toolbar window runs its keyboard move or size mode: every key is swallowed.
void SetBarSwallowAllKeys(bool value);
// Set while a modal move of a bar or a drag of items runs: the active bar gets no keys.
void SetBarDragLoopRunning(bool value);

// Seams filled by later parts. Each is optional; without it the step does nothing.
struct TdxBarHookHandlers
{
    // Keyboard navigation of the menus (Alt or F10 released alone), from the manager found.
    std::function<void(TdxBarManager* manager, bool byF10)> StartMenuNavigation;
    // Whether keyboard navigation takes this key now (key-down flag); and whether it still has a
    // selected object afterwards.
    std::function<bool(WPARAM key, bool keyDown)> NavigationKey;
    std::function<bool()> NavigationHasSelection;
    // A mouse press anywhere ends keyboard navigation.
    std::function<void()> EndNavigation;
    // The popup menu of a control through the manager's popup-menu links, at a screen point
    // ((-1, -1) for the keyboard position); answers whether a menu was shown.
    std::function<bool(TdxBarManager* manager, TControl* control, const TPoint& p)> ShowContextMenu;
    // Popup-menu links offered a shortcut for the focused control first; answers whether handled.
    std::function<bool(TdxBarManager* manager, TControl* control, TShortCut shortCut)> PopupMenuShortCut;
    // The manager's handler of the window messages the call-window-procedure filter dispatches.
    std::function<void(TdxBarManager* manager, HWND wnd, UINT message, WPARAM wParam, LPARAM lParam)> ManagerMessage;
    // The ribbon's lookup of the manager that serves the menu keys at a window.
    std::function<TdxBarManager*(HWND wnd)> MenuKeyManagerLookup;
};
TdxBarHookHandlers& BarHookHandlers();
