#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/windows_types.h"

#include <string_view>

// The window menu that Alt+Space opens on a top-level window: restore, move, size, minimise,
// maximise and close, each enabled as the window's state and style allow. The choice is sent to
// the window as WM_SYSCOMMAND.

inline constexpr std::string_view SWindowMenuRestore = "&Восстановить"_cpv;
inline constexpr std::string_view SWindowMenuMove = "&Переместить"_cpv;
inline constexpr std::string_view SWindowMenuSize = "&Размер"_cpv;
inline constexpr std::string_view SWindowMenuMinimize = "&Свернуть"_cpv;
inline constexpr std::string_view SWindowMenuMaximize = "Р&азвернуть"_cpv;
inline constexpr std::string_view SWindowMenuClose = "&Закрыть\tAlt+F4"_cpv;

// A new popup menu of the window menu's items, each enabled as the window's state and style allow
// (Close is the default item); the caller destroys it. nullptr for a window that does not exist.
HMENU CreateWindowMenu(HWND wnd);

// Opens the window menu under the window's top-left corner from the keyboard (its first enabled
// item selected) and runs the choice. Answers the command chosen, or 0.
UINT TrackWindowMenu(HWND wnd);
