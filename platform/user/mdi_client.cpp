#include "platform/user/mdi_client.h"

#include "platform/gdi/drawing.h"
#include "platform/gdi/system_colors.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <unordered_map>
#include <vector>

namespace
{
struct MdiClientState
{
    HWND Active = nullptr;
    bool IsClosing = false;  // the client is being destroyed: its children go without handing on
};

// The clients' states, made with the first client; the GUI thread alone reaches them.
std::unordered_map<HWND, MdiClientState>* gMdiClients = nullptr;

MdiClientState* MdiStateOf(HWND client)
{
    if (gMdiClients == nullptr)
        return nullptr;
    const auto it = gMdiClients->find(client);
    return it == gMdiClients->end() ? nullptr : &it->second;
}

bool IsMdiChildOf(HWND client, HWND child)
{
    return child != nullptr && IsWindow(child) && GetParent(child) == client &&
           (GetWindowLong(child, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0;
}

// The client's visible children, topmost first.
std::vector<HWND> MdiChildrenOf(HWND client)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(client, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (IsMdiChildOf(client, child) && IsWindowVisible(child))
            children.push_back(child);
    return children;
}

void ActivateMdiChild(HWND client, HWND child)
{
    MdiClientState* state = MdiStateOf(client);
    if (state == nullptr || state->Active == child || (child != nullptr && !IsMdiChildOf(client, child)))
        return;
    const HWND old = state->Active != nullptr && IsWindow(state->Active) ? state->Active : nullptr;
    const bool wasMaximized = old != nullptr && IsZoomed(old);
    state->Active = child;
    if (old != nullptr) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_MDIACTIVATE, WPARAM(old), LPARAM(child));
    }
    if (child == nullptr)
        return;
    // The maximised state passes to the child that takes over; the one left is restored first, so
    // that the new one ends on top.
    if (wasMaximized && !IsZoomed(child))
        ShowWindow(old, SW_SHOWNOACTIVATE);
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (wasMaximized && !IsZoomed(child))
        ShowWindow(child, SW_SHOWMAXIMIZED);
    SendMessage(child, WM_NCACTIVATE, TRUE, 0);
    SendMessage(child, WM_MDIACTIVATE, WPARAM(old), LPARAM(child));
    const HWND frame = GetParent(client);
    if (frame != nullptr && GetActiveWindow() == frame && state->Active == child)
        SetFocus(child);
}

// The child after (or before) start among the visible children, wrapping; nullptr when no other.
HWND NextMdiChild(HWND client, HWND start, bool backwards)
{
    const std::vector<HWND> children = MdiChildrenOf(client);
    if (children.empty())
        return nullptr;
    std::size_t at = 0;
    while (at < children.size() && children[at] != start)
        ++at;
    if (at == children.size())
        return children.front();
    const std::size_t next = backwards ? (at + children.size() - 1) % children.size() : (at + 1) % children.size();
    return children[next] != start ? children[next] : nullptr;
}

// The active child went (destroyed or hidden): the next visible child takes over.
void MdiChildLeft(HWND client, HWND child)
{
    MdiClientState* state = MdiStateOf(client);
    if (state == nullptr || state->Active != child)
        return;
    if (state->IsClosing) {
        state->Active = nullptr;
        return;
    }
    HWND next = nullptr;
    for (HWND candidate : MdiChildrenOf(client))
        if (candidate != child) {
            next = candidate;
            break;
        }
    ActivateMdiChild(client, next);
}

} // namespace

LRESULT MdiClientWindowProc(HWND client, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ERASEBKGND: {
        RECT area;
        GetClientRect(client, &area);
        FillRect(reinterpret_cast<HDC>(wParam), &area, GetSysColorBrush(COLOR_APPWORKSPACE));
        return 1;
    }
    case WM_NCCREATE:
        if (gMdiClients == nullptr)
            gMdiClients = new std::unordered_map<HWND, MdiClientState>();
        (*gMdiClients)[client] = {};
        break;
    case WM_DESTROY:
        if (MdiClientState* state = MdiStateOf(client))
            state->IsClosing = true;
        break;
    case WM_NCDESTROY:
        if (gMdiClients != nullptr)
            gMdiClients->erase(client);
        break;
    case WM_MDIACTIVATE:
        ActivateMdiChild(client, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MDIGETACTIVE: {
        const MdiClientState* state = MdiStateOf(client);
        const HWND active = state != nullptr ? state->Active : nullptr;
        if (lParam != 0)
            *reinterpret_cast<BOOL*>(lParam) = active != nullptr && IsZoomed(active) ? TRUE : FALSE;
        return LRESULT(active);
    }
    case WM_MDIMAXIMIZE:
    case WM_MDIRESTORE: {
        const HWND child = reinterpret_cast<HWND>(wParam);
        if (IsMdiChildOf(client, child))
            ShowWindow(child, msg == WM_MDIMAXIMIZE ? SW_SHOWMAXIMIZED : SW_SHOWNOACTIVATE);
        return 0;
    }
    case WM_MDINEXT: {
        const MdiClientState* state = MdiStateOf(client);
        const HWND old = state != nullptr ? state->Active : nullptr;
        const HWND start = wParam != 0 ? reinterpret_cast<HWND>(wParam) : old;
        const HWND next = NextMdiChild(client, start, lParam != 0);
        if (next == nullptr)
            return 0;
        ActivateMdiChild(client, next);
        // Going on sends the one left to the bottom, so that repeating visits every child.
        if (lParam == 0 && old != nullptr && old != next)
            SetWindowPos(old, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return 0;
    }
    case WM_MDIDESTROY: {
        const HWND child = reinterpret_cast<HWND>(wParam);
        if (IsMdiChildOf(client, child))
            DestroyWindow(child);
        return 0;
    }
    case WM_MDIREFRESHMENU:
    case WM_MDISETMENU:
        return 0;
    case WM_SIZE: {
        // A maximised child keeps filling the client.
        const MdiClientState* state = MdiStateOf(client);
        if (state != nullptr && state->Active != nullptr && IsZoomed(state->Active))
            ShowWindow(state->Active, SW_SHOWMAXIMIZED);
        break;
    }
    default:
        break;
    }
    return DefWindowProc(client, msg, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const HWND client = GetParent(wnd);
    switch (msg) {
    case WM_CHILDACTIVATE:
    case WM_SETFOCUS:
        SendMessage(client, WM_MDIACTIVATE, WPARAM(wnd), 0);
        break;
    case WM_MOUSEACTIVATE:
        SendMessage(client, WM_MDIACTIVATE, WPARAM(wnd), 0);
        return MA_ACTIVATE;
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if ((pos->flags & SWP_SHOWWINDOW) != 0)
            SendMessage(client, WM_MDIACTIVATE, WPARAM(wnd), 0);
        else if ((pos->flags & SWP_HIDEWINDOW) != 0)
            MdiChildLeft(client, wnd);
        break;
    }
    case WM_SYSCOMMAND:
        switch (UINT(wParam) & 0xFFF0) {
        case SC_MAXIMIZE: SendMessage(client, WM_MDIMAXIMIZE, WPARAM(wnd), 0); return 0;
        case SC_RESTORE: SendMessage(client, WM_MDIRESTORE, WPARAM(wnd), 0); return 0;
        case SC_NEXTWINDOW: SendMessage(client, WM_MDINEXT, WPARAM(wnd), 0); return 0;
        default: break;
        }
        break;
    case WM_DESTROY:
        MdiChildLeft(client, wnd);
        break;
    default:
        break;
    }
    return DefWindowProc(wnd, msg, wParam, lParam);
}

LRESULT DefFrameProc(HWND frame, HWND client, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SETFOCUS && client != nullptr) {
        const HWND active = reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0));
        SetFocus(active != nullptr ? active : client);
        return 0;
    }
    return DefWindowProc(frame, msg, wParam, lParam);
}

