#pragma once

#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <functional>

// The popup menu windows and the modal menu loop behind TrackPopupMenu and the menu bar.
//
// A popup level is a window of class "#32768" placed at the point asked for and kept on the
// screen. The loop takes keys and mouse input itself:
// - Up/Down move the selection (past separators, wrapping), Right or Enter opens a sub-menu,
//   Left or Escape closes the deepest one, Enter runs the selected item, a letter runs the item
//   whose caption marks it with "&" (several such items: the selection cycles among them; none:
//   the owner is asked with WM_MENUCHAR), Alt or F10 closes everything.
// - Hovering selects; a sub-menu under the pointer opens after the menu show delay of the virtual
//   clock; a button released on an item runs it; a press outside every level closes the menu
//   and is then delivered to the window under it, so the click still does what it was meant to.
// The owner hears WM_ENTERMENULOOP, WM_INITMENUPOPUP for every level opened, WM_MENUSELECT as
// the selection moves, WM_UNINITMENUPOPUP, WM_EXITMENULOOP; owner-drawn items are measured and
// drawn through WM_MEASUREITEM and WM_DRAWITEM sent to it.
namespace menus_internal
{

struct TrackRequest
{
    HMENU Menu = nullptr;
    UINT Flags = 0;            // TPM_ alignment, TPM_NONOTIFY
    TPoint At{};               // screen point the popup is aligned to
    TRect Exclude{};           // screen area the popup must not cover (empty: none)
    HWND Owner = nullptr;
    bool SelectFirst = false;  // opened from the keyboard: the first item starts selected
    bool FromBar = false;      // a drop-down of the menu bar: Left/Right step along the bar
    // The bar item under a screen point, or -1; lets hovering another bar item switch to it.
    std::function<int(const TPoint& screen)> BarItemAt;
    int BarItem = -1;
};

struct TrackResult
{
    bool Chosen = false;
    UINT Command = 0;
    int Step = 0;              // -1 / +1: the user asked for the previous / next bar item
    int SwitchTo = -1;         // the bar item the pointer moved onto
    bool Failed = false;       // another loop was running
};

TrackResult RunMenuLoop(const TrackRequest& request);

// Whether a menu loop is running (the bar and TrackPopupMenu refuse to nest).
bool MenuLoopActive();
// Asks a running loop to close as though dismissed.
void CancelMenuLoop();

// Paints a single menu item; shared by the popup windows and the menu bar.
void PaintMenuItemText(HDC dc, const TRect& rect, const char* text, int length, bool disabled, bool selected,
                       bool bar);

}  // namespace menus_internal
