#include "controls/bars/bar_mdi_client.h"

#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_toolbar_control.h"
#include "platform/forms/win_control.h"
#include "platform/user/mdi_client.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <vector>

namespace
{
bool IsMDIDocument(HWND wnd)
{
    return wnd != nullptr && (GetWindowLong(wnd, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0;
}

// The client's active child and its state, as the main menu bar shows it.
TdxBarMDIChildState ReadActiveMDIChild(HWND client)
{
    TdxBarMDIChildState state;
    BOOL maximized = FALSE;
    state.Window = reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized)));
    if (state.Window == nullptr)
        return state;
    const DWORD style = DWORD(GetWindowLong(state.Window, GWL_STYLE));
    state.Maximized = maximized != FALSE;
    state.HasSystemMenu = (style & WS_SYSMENU) != 0;
    state.Greyed[0] = (style & WS_MINIMIZEBOX) == 0;
    state.Greyed[1] = (style & WS_MAXIMIZEBOX) == 0;
    return state;
}

void FollowMDIClient(HWND client)
{
    const HWND frame = GetParent(client);
    TdxBarControl::ActiveMDIChild = ReadActiveMDIChild(client);
    const std::vector<TdxBarManager*> managers = BarManagers();
    for (TdxBarManager* manager : managers) {
        TWinControl* owner = manager->GetOwnerControl();
        if (owner != nullptr && owner->HandleAllocated() && owner->Handle() == frame)
            manager->CheckActiveMDIChild();
    }
}
} // namespace

void FollowMDIClientMessage(HWND wnd, UINT message)
{
    switch (message) {
    case WM_MDIACTIVATE:
    case WM_WINDOWPOSCHANGED:
    case WM_DESTROY:
        break;
    default:
        return;
    }
    if (!IsMDIDocument(wnd))
        return;
    const HWND client = GetParent(wnd);
    if (client != nullptr && GetClassNameString(client) == kMdiClientClassName)
        FollowMDIClient(client);
}
