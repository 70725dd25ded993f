#include "platform/user/mdi_client.h"

#include "platform/gdi/drawing.h"
#include "platform/gdi/system_colors.h"
#include "platform/user/menus.h"
#include "platform/user/messages.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include "platform/user/mdi_internal.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace mdi_internal
{
namespace
{
// The clients' states, made with the first client; the GUI thread alone reaches them.
std::unordered_map<HWND, ClientState>* gMdiClients = nullptr;
} // namespace

ClientState* StateOf(HWND client)
{
    if (gMdiClients == nullptr)
        return nullptr;
    const auto it = gMdiClients->find(client);
    return it == gMdiClients->end() ? nullptr : &it->second;
}

bool IsChildOf(HWND client, HWND child)
{
    return child != nullptr && IsWindow(child) && GetParent(child) == client &&
           (GetWindowLong(child, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0;
}

std::vector<HWND> VisibleChildrenOf(HWND client)
{
    const ClientState* state = StateOf(client);
    const HWND leaving = state != nullptr ? state->Leaving : nullptr;
    std::vector<HWND> children;
    for (HWND child = GetWindow(client, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (child != leaving && IsChildOf(client, child) && IsWindowVisible(child))
            children.push_back(child);
    return children;
}

const std::vector<HWND>& DocumentsInOrder(HWND client)
{
    static const std::vector<HWND> kNone;
    ClientState* state = StateOf(client);
    if (state == nullptr)
        return kNone;
    std::vector<HWND>& documents = state->Documents;
    const HWND leaving = state->Leaving;
    const auto isGone = [client, leaving](HWND child) { return child == leaving || !IsChildOf(client, child); };
    std::erase_if(documents, isGone);
    // A document not seen yet is newer than those seen; among several, the lower one is older.
    std::vector<HWND> unseen;
    for (HWND child = GetWindow(client, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (!isGone(child) && std::find(documents.begin(), documents.end(), child) == documents.end())
            unseen.push_back(child);
    documents.insert(documents.end(), unseen.rbegin(), unseen.rend());
    return documents;
}

namespace
{
void ActivateMdiChild(HWND client, HWND child)
{
    ClientState* state = StateOf(client);
    if (state == nullptr || state->Active == child || (child != nullptr && !IsChildOf(client, child)))
        return;
    const HWND old = state->Active != nullptr && IsWindow(state->Active) ? state->Active : nullptr;
    const bool wasMaximized = old != nullptr && IsZoomed(old);
    state->Active = child;
    if (old != nullptr) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_MDIACTIVATE, WPARAM(old), LPARAM(child));
    }
    if (child == nullptr) {
        DocumentsChanged(client);
        return;
    }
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
    DocumentsChanged(client);
}

// The child after (or before) start among the visible children, wrapping; nullptr when no other.
HWND NextMdiChild(HWND client, HWND start, bool backwards)
{
    const std::vector<HWND> children = VisibleChildrenOf(client);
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

// A child went (destroyed or hidden): the frame stops listing it, and when it was the active one
// the next visible child takes over.
void MdiChildLeft(HWND client, HWND child)
{
    ClientState* state = StateOf(client);
    if (state == nullptr)
        return;
    if (state->IsClosing) {
        if (state->Active == child)
            state->Active = nullptr;
        return;
    }
    if (state->Active != child) {
        DocumentsChanged(client);
        return;
    }
    HWND next = nullptr;
    for (HWND candidate : VisibleChildrenOf(client))
        if (candidate != child) {
            next = candidate;
            break;
        }
    ActivateMdiChild(client, next);
}

// The child is being destroyed: from now on it is no longer one of the client's documents.
void MdiChildDestroyed(HWND client, HWND child)
{
    ClientState* state = StateOf(client);
    if (state == nullptr)
        return;
    const HWND before = state->Leaving;
    state->Leaving = child;
    MdiChildLeft(client, child);
    PostScrollRecalculation(client);
    if ((state = StateOf(client)) != nullptr)
        state->Leaving = before;
}

// A maximised child's client area is the whole client: its frame and caption lie outside, out of
// sight, and the frame's caption names it instead.
void KeepFrameOutsideClient(HWND client, HWND child, WINDOWPOS& pos)
{
    if ((pos.flags & SWP_NOSIZE) != 0 && (pos.flags & SWP_NOMOVE) != 0)
        return;
    RECT bounds;
    GetClientRect(client, &bounds);
    AdjustWindowRectEx(&bounds, DWORD(GetWindowLong(child, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLong(child, GWL_EXSTYLE)));
    pos.x = bounds.Left;
    pos.y = bounds.Top;
    pos.cx = bounds.Right - bounds.Left;
    pos.cy = bounds.Bottom - bounds.Top;
    pos.flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
}

// The client's creation parameter: the frame's window menu and its first document's command.
void ReadClientCreateStruct(HWND client, LPARAM lParam)
{
    const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
    ClientState* state = StateOf(client);
    if (state == nullptr || create == nullptr || create->lpCreateParams == nullptr)
        return;
    const auto* params = static_cast<const CLIENTCREATESTRUCT*>(create->lpCreateParams);
    state->WindowMenu = static_cast<HMENU>(params->hWindowMenu);
    state->IdFirstChild = params->idFirstChild;
}

// WM_MDISETMENU: a new frame menu (when given) and a new window menu (when given); the old frame
// menu is the answer.
LRESULT SetFrameMenus(HWND client, HMENU frameMenu, HMENU windowMenu)
{
    const HWND frame = GetParent(client);
    const HMENU old = frame != nullptr ? GetMenu(frame) : nullptr;
    ClientState* state = StateOf(client);
    if (windowMenu != nullptr && state != nullptr && windowMenu != state->WindowMenu) {
        ClearWindowMenu(client);
        state->WindowMenu = windowMenu;
    }
    if (frameMenu != nullptr && frame != nullptr)
        SetMenu(frame, frameMenu);
    RefreshWindowMenu(client);
    return LRESULT(old);
}

} // namespace
} // namespace mdi_internal

LRESULT MdiClientWindowProc(HWND client, UINT msg, WPARAM wParam, LPARAM lParam)
{
    using namespace mdi_internal;
    switch (msg) {
    case WM_ERASEBKGND: {
        RECT area;
        GetClientRect(client, &area);
        FillRect(reinterpret_cast<HDC>(wParam), &area, GetSysColorBrush(COLOR_APPWORKSPACE));
        return 1;
    }
    case WM_NCCREATE:
        if (gMdiClients == nullptr)
            gMdiClients = new std::unordered_map<HWND, ClientState>();
        (*gMdiClients)[client] = {};
        break;
    case WM_DESTROY:
        if (ClientState* state = StateOf(client))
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
        const ClientState* state = StateOf(client);
        const HWND active = state != nullptr ? state->Active : nullptr;
        if (lParam != 0)
            *reinterpret_cast<BOOL*>(lParam) = active != nullptr && IsZoomed(active) ? TRUE : FALSE;
        return LRESULT(active);
    }
    case WM_MDIMAXIMIZE:
    case WM_MDIRESTORE: {
        const HWND child = reinterpret_cast<HWND>(wParam);
        if (IsChildOf(client, child))
            ShowWindow(child, msg == WM_MDIMAXIMIZE ? SW_SHOWMAXIMIZED : SW_SHOWNOACTIVATE);
        return 0;
    }
    case WM_MDINEXT: {
        const ClientState* state = StateOf(client);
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
        if (IsChildOf(client, child))
            DestroyWindow(child);
        return 0;
    }
    case WM_CREATE:
        ReadClientCreateStruct(client, lParam);
        if (ClientState* state = StateOf(client)) {
            state->CanScroll = (GetWindowLong(client, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) != 0;
            RecalculateScrollBars(client);
        }
        break;
    case WM_MDICALCCHILDSCROLL:
        if (ClientState* state = StateOf(client))
            state->IsScrollPending = false;
        RecalculateScrollBars(client);
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        ScrollDocuments(client, msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam), short(HIWORD(wParam)));
        return 0;
    case WM_MDISETMENU:
        return SetFrameMenus(client, reinterpret_cast<HMENU>(wParam), reinterpret_cast<HMENU>(lParam));
    case WM_MDIREFRESHMENU: {
        RefreshWindowMenu(client);
        const HWND frame = GetParent(client);
        return LRESULT(frame != nullptr ? GetMenu(frame) : nullptr);
    }
    case WM_MDITILE:
        return TileChildren(client, UINT(wParam)) ? TRUE : FALSE;
    case WM_MDICASCADE:
        return CascadeChildren(client, UINT(wParam)) ? TRUE : FALSE;
    case WM_MDIICONARRANGE:
        ArrangeIcons(client);
        return 0;
    case WM_SIZE: {
        // A maximised child keeps filling the client.
        const ClientState* state = StateOf(client);
        if (state != nullptr && state->Active != nullptr && IsZoomed(state->Active))
            ShowWindow(state->Active, SW_SHOWMAXIMIZED);
        PostScrollRecalculation(client);
        break;
    }
    default:
        break;
    }
    return DefWindowProc(client, msg, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    using namespace mdi_internal;
    const HWND client = GetParent(wnd);
    switch (msg) {
    // The child's own activation goes straight to the client, not as a WM_MDIACTIVATE request:
    // watchers of the client's messages take such a request for a change of the active child.
    case WM_CHILDACTIVATE:
    case WM_SETFOCUS:
        ActivateMdiChild(client, wnd);
        break;
    case WM_MOUSEACTIVATE:
        ActivateMdiChild(client, wnd);
        return MA_ACTIVATE;
    case WM_WINDOWPOSCHANGING:
        if (IsZoomed(wnd))
            KeepFrameOutsideClient(client, wnd, *reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if ((pos->flags & SWP_STATECHANGED) != 0 && IsIconic(wnd))
            PlaceIcon(client, wnd);
        // A maximised child covers the others, so it is the active one.
        const bool maximized = (pos->flags & SWP_STATECHANGED) != 0 && IsZoomed(wnd);
        if ((pos->flags & SWP_SHOWWINDOW) != 0 || maximized)
            ActivateMdiChild(client, wnd);
        else if ((pos->flags & SWP_HIDEWINDOW) != 0)
            MdiChildLeft(client, wnd);
        // Maximised or restored: the frame's caption names the document, or no longer does.
        if ((pos->flags & SWP_STATECHANGED) != 0 && StateOf(client) != nullptr)
            RefreshFrameTitle(client);
        PostScrollRecalculation(client);
        break;
    }
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProc(wnd, msg, wParam, lParam);
        if (StateOf(client) != nullptr)
            DocumentsChanged(client);
        return result;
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
        MdiChildDestroyed(client, wnd);
        break;
    default:
        break;
    }
    return DefWindowProc(wnd, msg, wParam, lParam);
}

LRESULT DefFrameProc(HWND frame, HWND client, UINT msg, WPARAM wParam, LPARAM lParam)
{
    using namespace mdi_internal;
    if (client == nullptr || StateOf(client) == nullptr)
        return DefWindowProc(frame, msg, wParam, lParam);
    switch (msg) {
    case WM_SETFOCUS: {
        const HWND active = reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0));
        SetFocus(active != nullptr ? active : client);
        return 0;
    }
    case WM_SETTEXT:
        if (SetFrameTitle(client, reinterpret_cast<const char*>(lParam)))
            return TRUE;
        break;
    case WM_COMMAND:
        // A document chosen from the window menu comes forward, restored when it was an icon.
        if (HIWORD(wParam) == 0 && lParam == 0) {
            const UINT command = LOWORD(wParam);
            const bool isMoreWindows = IsMoreWindowsCommand(client, command);
            const HWND document = isMoreWindows ? ChooseDocumentFromList(client) : DocumentOfCommand(client, command);
            if (document != nullptr) {
                if (IsIconic(document))
                    SendMessage(client, WM_MDIRESTORE, WPARAM(document), 0);
                SendMessage(client, WM_MDIACTIVATE, WPARAM(document), 0);
                return 0;
            }
            if (isMoreWindows)
                return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProc(frame, msg, wParam, lParam);
}

