/*
 * Builds a popup menu from a fixed table of system commands, graying those that the window's style
 * bits or the backend rule out, then runs it and turns the pick into a WM_SYSCOMMAND.
 * CreateWindowMenu can be used alone; TrackWindowMenu calls it, owns the menu during the loop and
 * destroys it before the command is sent.
 */
#include "platform/user/window_menu.h"

#include "platform/user/menu_window.h"
#include "platform/user/menus.h"
#include "platform/user/system_metrics.h"
#include "platform/user/user_internal.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <string>

namespace
{

struct WindowMenuItem
{
    UINT Command;
    std::string_view Text;
};

// Table order is menu order. Close stays last because CreateWindowMenu puts the separator in front
// of it.
constexpr WindowMenuItem kItems[] = {
    {SC_RESTORE, SWindowMenuRestore},   {SC_MOVE, SWindowMenuMove},         {SC_SIZE, SWindowMenuSize},
    {SC_MINIMIZE, SWindowMenuMinimize}, {SC_MAXIMIZE, SWindowMenuMaximize}, {SC_CLOSE, SWindowMenuClose},
};

// Whether a command makes sense for a window in its present state and style.
bool IsAvailable(UINT command, DWORD style)
{
    const bool minimized = (style & WS_MINIMIZE) != 0;
    const bool maximized = (style & WS_MAXIMIZE) != 0;
    const bool normal = !minimized && !maximized;
    switch (command) {
    case SC_RESTORE: return !normal;
    case SC_MOVE: return !maximized;
    case SC_SIZE: return normal && (style & WS_THICKFRAME) != 0;
    case SC_MINIMIZE: return !minimized && (style & WS_MINIMIZEBOX) != 0;
    case SC_MAXIMIZE: return !maximized && (style & WS_MAXIMIZEBOX) != 0;
    default: return true;
    }
}

}  // namespace

HMENU CreateWindowMenu(HWND wnd)
{
    if (!IsWindow(wnd))
        return nullptr;
    const DWORD style = DWORD(GetWindowLong(wnd, GWL_STYLE));
    const Window* window = FindWindowObject(wnd);
    // Minimise is also grayed where ShowWindow would refuse to minimise.
    const bool minimizable = window != nullptr && user_internal::CanMinimize(*window);
    HMENU menu = CreatePopupMenu();
    for (const WindowMenuItem& item : kItems) {
        if (item.Command == SC_CLOSE)
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        // A string_view promises no terminating zero, which AppendMenu needs.
        const std::string text(item.Text);
        const bool available = IsAvailable(item.Command, style) && (item.Command != SC_MINIMIZE || minimizable);
        AppendMenu(menu, MF_STRING | (available ? 0 : MF_GRAYED), item.Command, text.c_str());
    }
    // FALSE makes SC_CLOSE a command identifier, not a position.
    SetMenuDefaultItem(menu, SC_CLOSE, FALSE);
    return menu;
}

UINT TrackWindowMenu(HWND wnd)
{
    HMENU menu = CreateWindowMenu(wnd);
    if (menu == nullptr)
        return 0;
    RECT frame{};
    GetWindowRect(wnd, &frame);
    const int captionBottom = frame.Top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    menus_internal::TrackRequest request;
    request.Menu = menu;
    // TPM_RETURNCMD hands the choice back here, so this function sends it.
    request.Flags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD;
    request.At = {frame.Left, captionBottom};
    request.Owner = wnd;
    request.SelectFirst = true;  // opened from the keyboard
    const menus_internal::TrackResult result = menus_internal::RunMenuLoop(request);
    const UINT command = result.Chosen ? result.Command : 0;
    DestroyMenu(menu);
    // Handlers run during the loop may have destroyed the window.
    if (command != 0 && IsWindow(wnd))
        SendMessage(wnd, WM_SYSCOMMAND, command, 0);
    return command;
}
