#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"
#include "platform/user/messages.h"

#include <cstdint>
#include <vector>

// Menus of the window manager: a table of HMENU handles, each a list of items (strings,
// separators, owner-drawn items, sub-menus), shown by our own popup windows (menu_window.h) and
// by the menu bar of a top-level window (menu_bar.h). Calls fail the way callers test for: FALSE,
// nullptr, 0 or UINT(-1), with ERROR_INVALID_MENU_HANDLE for a stale HMENU; none throws. Strings
// are CP1251.

// Item flags (the MF_ words of AppendMenu/InsertMenu/ModifyMenu and GetMenuState).
inline constexpr UINT MF_INSERT = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_BITMAP = 0x0004;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_MENUBARBREAK = 0x0020;
inline constexpr UINT MF_MENUBREAK = 0x0040;
inline constexpr UINT MF_HILITE = 0x0080;
inline constexpr UINT MF_OWNERDRAW = 0x0100;
inline constexpr UINT MF_USECHECKBITMAPS = 0x0200;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_DEFAULT = 0x1000;
inline constexpr UINT MF_SYSMENU = 0x2000;
inline constexpr UINT MF_HELP = 0x4000;
inline constexpr UINT MF_RIGHTJUSTIFY = 0x4000;
inline constexpr UINT MF_MOUSESELECT = 0x8000;

inline constexpr UINT MFT_STRING = MF_STRING;
inline constexpr UINT MFT_BITMAP = MF_BITMAP;
inline constexpr UINT MFT_MENUBARBREAK = MF_MENUBARBREAK;
inline constexpr UINT MFT_MENUBREAK = MF_MENUBREAK;
inline constexpr UINT MFT_OWNERDRAW = MF_OWNERDRAW;
inline constexpr UINT MFT_RADIOCHECK = 0x0200;
inline constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;
inline constexpr UINT MFT_RIGHTJUSTIFY = MF_RIGHTJUSTIFY;
inline constexpr UINT MFS_GRAYED = 0x0003;
inline constexpr UINT MFS_DISABLED = MFS_GRAYED;
inline constexpr UINT MFS_CHECKED = MF_CHECKED;
inline constexpr UINT MFS_HILITE = MF_HILITE;
inline constexpr UINT MFS_ENABLED = MF_ENABLED;
inline constexpr UINT MFS_UNCHECKED = MF_UNCHECKED;
inline constexpr UINT MFS_DEFAULT = MF_DEFAULT;

// MENUITEMINFO masks.
inline constexpr UINT MIIM_STATE = 0x0001;
inline constexpr UINT MIIM_ID = 0x0002;
inline constexpr UINT MIIM_SUBMENU = 0x0004;
inline constexpr UINT MIIM_CHECKMARKS = 0x0008;
inline constexpr UINT MIIM_TYPE = 0x0010;
inline constexpr UINT MIIM_DATA = 0x0020;
inline constexpr UINT MIIM_STRING = 0x0040;
inline constexpr UINT MIIM_BITMAP = 0x0080;
inline constexpr UINT MIIM_FTYPE = 0x0100;

// Pictures a menu item may name instead of a bitmap.
inline constexpr std::intptr_t HBMMENU_CALLBACK = -1;
inline constexpr std::intptr_t HBMMENU_SYSTEM = 1;
inline constexpr std::intptr_t HBMMENU_POPUP_CLOSE = 8;
inline constexpr std::intptr_t HBMMENU_POPUP_RESTORE = 9;
inline constexpr std::intptr_t HBMMENU_POPUP_MAXIMIZE = 10;
inline constexpr std::intptr_t HBMMENU_POPUP_MINIMIZE = 11;

// TrackPopupMenu flags.
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_HORIZONTAL = 0x0000;
inline constexpr UINT TPM_VERTICAL = 0x0040;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;
inline constexpr UINT TPM_RECURSE = 0x0001;

// WM_MENUCHAR answers (high word).
inline constexpr WORD MNC_IGNORE = 0;
inline constexpr WORD MNC_CLOSE = 1;
inline constexpr WORD MNC_EXECUTE = 2;
inline constexpr WORD MNC_SELECT = 3;

inline constexpr DWORD ERROR_POPUP_ALREADY_ACTIVE = 1446;
inline constexpr DWORD ERROR_MENU_ITEM_NOT_FOUND = 1456;

// The window class of popup menu windows.
inline constexpr const char* kPopupMenuClassName = "#32768";

// The record of GetMenuItemInfo / SetMenuItemInfo / InsertMenuItem. Callers pass records of 44
// bytes (without hbmpItem) or 48 bytes; cbSize says which, so hbmpItem is touched only in the
// longer one. Any other size fails with ERROR_INVALID_PARAMETER.
struct MENUITEMINFO
{
    UINT cbSize = 48;
    UINT fMask = 0;
    UINT fType = 0;
    UINT fState = 0;
    UINT wID = 0;
    HMENU hSubMenu = nullptr;
    HBITMAP hbmpChecked = nullptr;
    HBITMAP hbmpUnchecked = nullptr;
    ULONG_PTR dwItemData = 0;
    char* dwTypeData = nullptr;  // text buffer (GetMenuItemInfo) or text (Set/Insert)
    UINT cch = 0;
    HBITMAP hbmpItem = nullptr;
};
using MENUITEMINFOA = MENUITEMINFO;
using TMenuItemInfo = MENUITEMINFO;
inline constexpr UINT kMenuItemInfoShortSize = 44;
inline constexpr UINT kMenuItemInfoLongSize = 48;

struct TPMPARAMS
{
    UINT cbSize = sizeof(TPMPARAMS);
    TRect rcExclude{};
};

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and, recursively, its sub-menus.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// newItem is a command id, or the sub-menu's HMENU with MF_POPUP (the sub-menu then belongs to
// this menu and goes with it). text is the item's string (MF_STRING), its item data
// (MF_OWNERDRAW, as a pointer-sized value) or its HBITMAP (MF_BITMAP).
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR newItem, const char* text);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR newItem, const char* text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, const char* text);
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, const char* text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, const char* text);
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, const char* text);
// RemoveMenu detaches an item and leaves its sub-menu alive; DeleteMenu destroys the sub-menu.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);

int GetMenuItemCount(HMENU menu);  // -1 for a bad handle
UINT GetMenuItemID(HMENU menu, int position);  // UINT(-1) for a sub-menu or no such item
// The item's flags; for a sub-menu the item count in the high byte of the low word. UINT(-1)
// when there is no such item.
UINT GetMenuState(HMENU menu, UINT id, UINT flags);
int GetMenuString(HMENU menu, UINT id, char* buffer, int maxCount, UINT flags);
int GetMenuStringA(HMENU menu, UINT id, char* buffer, int maxCount, UINT flags);
AnsiString GetMenuStringValue(HMENU menu, UINT id, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);
// The previous state (MF_CHECKED / MF_GRAYED bits), or DWORD(-1) when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT id, UINT check);
BOOL EnableMenuItem(HMENU menu, UINT id, UINT enable);
// Checks item check among first..last with a radio mark and clears the others.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL HiliteMenuItem(HWND wnd, HMENU menu, UINT id, UINT hilite);
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags);  // UINT(-1) when none
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info);
BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info);
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
// The size of the check column's mark: width in the low word, height in the high word. Bitmaps
// given to SetMenuItemBitmaps are meant to be this size; larger ones widen the column.
LONG GetMenuCheckMarkDimensions();
// Sets the bitmaps an item shows in its check column instead of the standard mark: checked when
// the item is checked, unchecked when it is not. Either may be nullptr: a checked item without
// its bitmap shows the standard mark, an unchecked one nothing. The bitmaps stay the caller's to
// free, after the menu no longer names them.
BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked);

// Windows have no system menu here: the answer is nullptr, so callers that gray its items find
// nothing to change.
HMENU GetSystemMenu(HWND wnd, BOOL revert);

// The menu bar of a top-level window. SetMenu recalculates the frame so the bar takes its row.
BOOL SetMenu(HWND wnd, HMENU menu);
HMENU GetMenu(HWND wnd);
BOOL DrawMenuBar(HWND wnd);

// Shows the popup menu at a screen point and runs the modal menu loop until an item is chosen or
// the menu is dismissed. With TPM_RETURNCMD the answer is the chosen command (0 when none);
// otherwise the chosen command is posted to owner as WM_COMMAND (unless TPM_NONOTIFY) and the
// answer is TRUE. A WM_QUIT that arrives during the loop closes the menu and is posted again.
// Fails with ERROR_POPUP_ALREADY_ACTIVE while another menu is being tracked.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const TRect* rect);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params);
BOOL EndMenu();

// A new font for menu text, from the non-client metrics; the caller deletes it.
HFONT CreateMenuFont();

// ----- For the popup windows and the menu bar ---------------------------------------------------

namespace menus_internal
{
struct MenuItem
{
    UINT Type = 0;       // MFT_ bits
    UINT State = 0;      // MFS_ bits
    UINT Id = 0;
    HMENU SubMenu = nullptr;
    AnsiString Text;
    ULONG_PTR Data = 0;
    HBITMAP Bitmap = nullptr;           // hbmpItem, or the picture of an MF_BITMAP item
    HBITMAP CheckedBitmap = nullptr;    // check column pictures; not owned (the caller frees them)
    HBITMAP UncheckedBitmap = nullptr;
};

// nullptr for a stale handle (and the last error set).
std::vector<MenuItem>* ItemsOf(HMENU menu);
HWND BarWindowOf(HMENU menu);
// Frees every menu left; the window system's shut-down and tests call it.
void ResetMenus();
}  // namespace menus_internal
