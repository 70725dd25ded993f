/*
 * Keeps the bars in step with the active document of a multiple-document frame. A message of a
 * document window leads to its client, whose active child is read into the shared
 * TdxBarControl::ActiveMDIChild; then the managers whose owner is the frame's window check their
 * merge. The two main-form queries ask the client afresh and leave that shared state alone.
 * FindBarOwnerForm stands apart and climbs from a manager's owner to a form.
 */
#include "controls/bars/bar_mdi_client.h"

#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_toolbar_control.h"
#include "platform/forms/application.h"
#include "platform/forms/custom_form.h"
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
    // The lack of a close command is a style of the window class, so it is read there, while the
    // two boxes are styles of the window itself.
    state.Greyed[2] = (GetClassLong(state.Window, GCL_STYLE) & CS_NOCLOSE) != 0;
    return state;
}

void FollowMDIClient(HWND client)
{
    const HWND frame = GetParent(client);
    TdxBarControl::ActiveMDIChild = ReadActiveMDIChild(client);
    // The shared state is set before this loop because the managers merge by it. The loop walks
    // its own local vector, so a change to the registered list during a call cannot invalidate the
    // iteration.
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

namespace
{
HWND MainFormClient()
{
    TApplication* application = ApplicationOrNull();
    TCustomForm* main = application != nullptr ? application->GetMainForm() : nullptr;
    return main != nullptr ? main->GetClientHandle() : nullptr;
}
} // namespace

TdxBarMDIChildState ReadMainFormActiveMDIChild()
{
    const HWND client = MainFormClient();
    return client != nullptr ? ReadActiveMDIChild(client) : TdxBarMDIChildState{};
}

HWND GetActiveMDIChildHandle()
{
    const HWND client = MainFormClient();
    return client != nullptr ? reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)) : nullptr;
}

TCustomForm* FindBarOwnerForm(TdxBarManager* manager, bool stopAtMDIChild)
{
    TWinControl* owner = manager != nullptr ? manager->GetOwnerControl() : nullptr;
    TCustomForm* found = nullptr;
    // Each form met replaces the one before, so a walk that is not stopped ends with the outermost
    // form.
    const auto visit = [&](TControl* control) {
        auto* form = dynamic_cast<TCustomForm*>(control);
        if (form != nullptr)
            found = form;
        return stopAtMDIChild && form != nullptr && form->GetFormStyle() == fsMDIChild &&
               !form->ComponentState().Contains(csDesigning);
    };
    // With no window to climb from, the walk follows the controls' own parents; a null owner skips
    // the loop and gives nullptr.
    if (owner == nullptr || !owner->HandleAllocated()) {
        for (TControl* control = owner; control != nullptr; control = control->GetParent())
            if (visit(control))
                break;
        return found;
    }
    for (HWND wnd = owner->Handle(); wnd != nullptr; wnd = GetParent(wnd)) {
        if (visit(FindControl(wnd)))
            break;
        // For a top-level window GetParent can answer its owner, so the walk ends here, after
        // visiting that window, and does not run on into another form.
        if ((GetWindowLong(wnd, GWL_STYLE) & WS_CHILD) == 0)
            break;
    }
    return found;
}
