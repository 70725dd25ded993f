#pragma once

#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

// The menu bar of a top-level window: one row under the caption (SM_CYMENU high, deeper when a
// picture item needs it), showing the items of the menu given to SetMenu left to right. The frame
// code calls these at the matching points of the non-client protocol, as it does for the window's
// scroll bars:
// - WM_NCCALCSIZE: AdjustClientForMenuBar takes the bar's row off the client rectangle;
// - WM_NCPAINT: PaintMenuBar draws it into the window DC;
// - WM_NCHITTEST: HitTestMenuBar answers HTMENU over the bar;
// - WM_NCLBUTTONDOWN on HTMENU: TrackMenuBar drops the item's menu down;
// - Alt+letter (WM_SYSCOMMAND SC_KEYMENU with the letter): TrackMenuBar from the keyboard;
// - Alt or F10 alone (SC_KEYMENU without a letter): SelectMenuBar.

// The bar's row in window coordinates (empty when the window has no menu).
TRect MenuBarRect(HWND wnd);
void AdjustClientForMenuBar(HWND wnd, TRect& client);
void PaintMenuBar(HWND wnd, HDC windowDC);
int HitTestMenuBar(HWND wnd, const TPoint& screen);
// The bar item under a screen point, or -1.
int MenuBarItemAt(HWND wnd, const TPoint& screen);
// The item's rectangle in screen coordinates (empty for no such item).
TRect MenuBarItemRect(HWND wnd, int item);
// Drops down the menu of a bar item and runs the menu loop; Left and Right (and the pointer moving
// over the bar) step to the neighbouring items. An item without a sub-menu, or a chosen
// command, is sent to the window as WM_COMMAND. Answers the command chosen, or 0.
UINT TrackMenuBar(HWND wnd, int item, bool fromKeyboard);
// Selects the bar's first item from the keyboard without dropping its menu; Left and Right step
// along the bar, Enter, Down or a marked letter drop a menu down (then as TrackMenuBar), Escape,
// Alt, F10 or a click leave. Answers the command chosen, or 0.
UINT SelectMenuBar(HWND wnd);
// The bar item whose caption marks the letter with "&", or -1 (Alt+letter opens it).
int MenuBarItemForLetter(HWND wnd, char letter);
