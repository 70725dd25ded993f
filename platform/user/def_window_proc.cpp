/*
 * Supplies the default answer to window messages. Each one is offered to DefaultNonClient first,
 * and only what that declines reaches the switch, which keeps the window's text and icons, erases
 * and prints it, and turns raw input and position changes into messages such as WM_CONTEXTMENU,
 * WM_SYSCOMMAND and WM_SIZE. Child windows hand cursor, wheel and help messages to their parent,
 * whose own default does the same, so these climb until a window answers. Handlers run through
 * SendMessage may destroy windows, so some steps check or look them up again. The Alt-key flag is
 * the state kept between calls.
 */
#include "platform/user/user_internal.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/sync.h"
#include "platform/user/cursors.h"
#include "platform/user/resource_names.h"

#include <algorithm>
#include <cstring>
#include <utility>

using namespace user_internal;

namespace
{

// Whether the last key pressed was Alt, alone: releasing it then selects the menu bar. One
// keyboard, one flag.
constinit bool gAltPressedAlone = false;

// Class backgrounds given as a system colour index + 1 are within this range.
constexpr std::uintptr_t kLastColorBackground = kSysColorCount;

// A class background is either a brush handle or a system colour index plus 1; the added 1 keeps
// index 0 apart from null, which means no background. COLOR_BTNFACE, index 15, arrives as 16 and
// becomes the system brush for 15. Null and real handles come back unchanged.
HBRUSH ResolveBackground(HBRUSH brush)
{
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    if (value > 0 && value <= kLastColorBackground)
        return GetSysColorBrush(int(value - 1));
    return brush;
}

// Opposite edges and corners share one double-headed cursor: HTTOPLEFT and HTBOTTOMRIGHT both give
// IDC_SIZENWSE. Any hit that is not a sizing edge gets the arrow.
HCURSOR CursorForHit(int hit)
{
    int id = IDC_ARROW;
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: id = IDC_SIZEWE; break;
    case HTTOP:
    case HTBOTTOM: id = IDC_SIZENS; break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: id = IDC_SIZENWSE; break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: id = IDC_SIZENESW; break;
    default: break;
    }
    return LoadCursor(nullptr, MAKEINTRESOURCE(std::uintptr_t(id)));
}

LRESULT PassToParent(Window& window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if ((window.Style & WS_CHILD) && window.Parent)
        return SendMessage(window.Parent, msg, wParam, lParam);
    return 0;
}

// The size counts the terminating zero but the result does not: "Hello" with size 4 stores "Hel"
// and returns 3. Size 0 must be turned away before 1 is subtracted, as the unsigned value would
// wrap to a huge count.
LRESULT CopyText(const Window& window, WPARAM size, LPARAM buffer)
{
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0)
        return 0;
    const std::size_t count = std::min<std::size_t>(window.Text.size(), std::size_t(size) - 1);
    std::memcpy(out, window.Text.data(), count);
    out[count] = 0;
    return LRESULT(count);
}

void SetText(Window& window, const char* text)
{
    window.Text = text ? text : "";
    if (window.HasNativeWindow)
        if (DisplayBackend* backend = CurrentBackend())
            backend->SetNativeTitle(window.Handle, window.Text);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so the test compares with the
    // whole value; a plain bit test would also accept a window that has just a border.
    if ((window.Style & WS_CAPTION) == WS_CAPTION && IsWindowVisible(window.Handle))
        PaintNonClientDefault(window, nullptr);
}

void Print(Window& window, HDC dc, LPARAM flags)
{
    const HWND wnd = window.Handle;
    if ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(wnd))
        return;
    TRect client = window.ClientRect;
    // Makes the client area relative to the window's corner: a window at (100, 50) whose client
    // area starts at (104, 73) gives (4, 23), the shift applied below once the frame is drawn.
    OffsetRect(client, -window.WindowRect.Left, -window.WindowRect.Top);
    if (flags & PRF_NONCLIENT) {
        // Saving the DC keeps the pens, colours and clipping chosen for the frame from leaking
        // into the client parts.
        const int saved = SaveDC(dc);
        DrawClassicFrame(window, dc);
        RestoreDC(dc, saved);
    }
    // The client parts draw with the DC's origin at the client area's corner.
    TPoint previous{};
    const bool offset = (flags & PRF_NONCLIENT) != 0;
    if (offset)
        OffsetViewportOrgEx(dc, client.Left, client.Top, &previous);
    if (flags & PRF_ERASEBKGND)
        SendMessage(wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    if (flags & PRF_CLIENT)
        SendMessage(wnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), flags);
    if (flags & PRF_CHILDREN) {
        // The messages sent above may have destroyed the window or changed its children, so it is
        // looked up afresh and the list copied; each child is then looked up again just before its
        // turn.
        Window* current = FindWindowObject(wnd);
        std::vector<HWND> children = current ? current->Children : std::vector<HWND>{};
        // Bottom first, so that the top child's pixels win.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            Window* child = FindWindowObject(*it);
            if (!child || !(child->Style & WS_VISIBLE))
                continue;
            TPoint before{};
            // A child's rectangle is relative to this client area, so the origin moves to the
            // child's corner. PRF_NONCLIENT is forced on below, so the child draws its frame there
            // and shifts to its own client area itself.
            OffsetViewportOrgEx(dc, child->WindowRect.Left, child->WindowRect.Top, &before);
            SendMessage(*it, WM_PRINT, reinterpret_cast<WPARAM>(dc), flags | PRF_NONCLIENT);
            SetViewportOrgEx(dc, before.X, before.Y, nullptr);
        }
    }
    if (offset)
        SetViewportOrgEx(dc, previous.X, previous.Y, nullptr);
}

}  // namespace

LRESULT DefWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* window = FindWindowObject(wnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LRESULT result = 0;
    if (DefaultNonClient(*window, msg, wParam, lParam, result))
        return result;
    switch (msg) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (create && create->lpszName)
            window->Text = create->lpszName;
        // Zero here would make the window's creation fail.
        return TRUE;
    }
    case WM_SETTEXT:
        SetText(*window, reinterpret_cast<const char*>(lParam));
        return TRUE;
    case WM_GETTEXT:
        return CopyText(*window, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return LRESULT(window->Text.size());
    case WM_CLOSE:
        DestroyWindow(wnd);
        return 0;
    case WM_PAINT: {
        // The empty pair validates the update region; without it WM_PAINT would keep coming back.
        PAINTSTRUCT paint;
        BeginPaint(wnd, &paint);
        EndPaint(wnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = ResolveBackground(window->Class ? window->Class->Background : nullptr);
        // Returning 0 tells the sender that the background is still not erased.
        if (!brush || !wParam)
            return 0;
        TRect client;
        GetClientRect(wnd, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        return 1;
    }
    case WM_PRINT:
        Print(*window, reinterpret_cast<HDC>(wParam), lParam);
        return 0;
    case WM_SETREDRAW:
        window->IsRedrawOff = wParam == 0;
        BumpGeometryGeneration();
        return 0;
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        // Size limits apply to windows with a sizing frame and to overlapped ones, which are
        // neither popup nor child. Minimised and maximised windows keep the size they are given.
        const bool tracked = (window->Style & WS_THICKFRAME) || !(window->Style & (WS_POPUP | WS_CHILD));
        if (pos && !(pos->flags & SWP_NOSIZE) && tracked && !(window->Style & (WS_MINIMIZE | WS_MAXIMIZE))) {
            MINMAXINFO info;
            // The defaults go in first, so a window that handles WM_GETMINMAXINFO need change only
            // the fields it cares about.
            FillMinMaxInfo(*window, info);
            SendMessage(wnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
            // std::clamp needs its lower bound not to exceed the upper, so the maximum wins a
            // conflict: with minimum 200 and maximum 150, every width becomes 150.
            pos->cx = std::clamp<int>(pos->cx, std::min(info.ptMinTrackSize.X, info.ptMaxTrackSize.X), info.ptMaxTrackSize.X);
            pos->cy = std::clamp<int>(pos->cy, std::min(info.ptMinTrackSize.Y, info.ptMaxTrackSize.Y), info.ptMaxTrackSize.Y);
        }
        return 0;
    }
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!pos)
            return 0;
        // Copied because the WM_MOVE handler may destroy the window; WM_SIZE below then reads the
        // copy, after IsWindow has confirmed that the handle still lives.
        const TRect client = window->ClientRect;
        if (!(pos->flags & SWP_NOCLIENTMOVE) || (pos->flags & SWP_STATECHANGED))
            SendMessage(wnd, WM_MOVE, 0, MAKELPARAM(WORD(SHORT(client.Left)), WORD(SHORT(client.Top))));
        if (!IsWindow(wnd))
            return 0;
        if (!(pos->flags & SWP_NOCLIENTSIZE) || (pos->flags & SWP_STATECHANGED)) {
            const WPARAM kind = IsIconic(wnd) ? SIZE_MINIMIZED : IsZoomed(wnd) ? SIZE_MAXIMIZED : SIZE_RESTORED;
            SendMessage(wnd, WM_SIZE, kind, MAKELPARAM(WORD(client.Width()), WORD(client.Height())));
        }
        return 0;
    }
    case WM_SETCURSOR: {
        // The parent is asked first, and a non-zero answer from it means the cursor is settled and
        // must not be changed here.
        if ((window->Style & WS_CHILD) && window->Parent && SendMessage(window->Parent, msg, wParam, lParam))
            return TRUE;
        // Hit codes are signed 16-bit values; without the SHORT cast a negative one such as
        // HTERROR would never compare equal.
        const int hit = SHORT(LOWORD(lParam));
        if (hit == HTERROR)
            return FALSE;
        if (hit == HTCLIENT) {
            if (window->Class && window->Class->Cursor) {
                SetCursor(window->Class->Cursor);
                return TRUE;
            }
            return FALSE;
        }
        SetCursor(CursorForHit(hit));
        return TRUE;
    }
    case WM_MOUSEACTIVATE: {
        if ((window->Style & WS_CHILD) && window->Parent) {
            const LRESULT answer = SendMessage(window->Parent, msg, wParam, lParam);
            if (answer)
                return answer;
        }
        return MA_ACTIVATE;
    }
    case WM_ACTIVATE:
        // A non-zero high word means the window is minimised, and then it does not take the focus.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            SetFocus(wnd);
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_CONTEXTMENU:
    case WM_APPCOMMAND:
    case WM_HELP:
        return PassToParent(*window, msg, wParam, lParam);
    case WM_RBUTTONUP: {
        // WM_RBUTTONUP carries client coordinates but WM_CONTEXTMENU expects screen ones.
        POINT screen = LParamToPoint(lParam);
        ClientToScreen(wnd, &screen);
        SendMessage(wnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd), PointToLParam(screen));
        return 0;
    }
    case WM_KEYDOWN:
        // Any ordinary key press means that Alt is no longer alone, so its release must not open
        // the menu.
        gAltPressedAlone = false;
        return 0;
    case WM_SYSKEYDOWN:
        // Alt pressed and released with no key between selects the menu bar, as F10 does.
        gAltPressedAlone = wParam == VK_MENU;
        if (wParam == VK_F4 && (lParam & KF_ALTDOWN_BIT)) {
            // The close command goes to the top-level window, even when a child has the focus, and
            // is posted so that it runs after this key message has been dealt with.
            Window* top = TopLevelOf(*window);
            PostMessage(top->Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        } else if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)) {
            // Shift+F10 asks for the context menu from the keyboard: no point (-1).
            SendMessage(wnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd), -1);
        } else if (wParam == VK_F10) {
            // F10 alone opens the menu bar from the keyboard.
            Window* top = TopLevelOf(*window);
            SendMessage(top->Handle, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCHAR:
        // Alt+letter opens the bar item the letter marks, Alt+Space the window menu.
        if (lParam & KF_ALTDOWN_BIT) {
            Window* top = TopLevelOf(*window);
            SendMessage(top->Handle, WM_SYSCOMMAND, SC_KEYMENU, LPARAM(wParam & 0xFF));
        }
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (wParam == VK_APPS)
            SendMessage(wnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd), -1);
        // std::exchange reads and clears the flag in one step, so one Alt press opens the menu at
        // most once. It runs only for VK_MENU; releasing another key leaves the flag alone.
        if (wParam == VK_MENU && std::exchange(gAltPressedAlone, false))
            SendMessage(TopLevelOf(*window)->Handle, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    case WM_CANCELMODE:
        if (GetCapture() == wnd)
            ReleaseCapture();
        return 0;
    case WM_GETICON:
        return reinterpret_cast<LRESULT>(wParam == ICON_SMALL ? window->SmallIcon : window->BigIcon);
    case WM_SETICON: {
        HICON& slot = wParam == ICON_SMALL ? window->SmallIcon : window->BigIcon;
        // The previous icon goes back to the sender and is not destroyed here.
        HICON old = slot;
        slot = reinterpret_cast<HICON>(lParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_SYNCPAINT:
        RedrawWindow(wnd, nullptr, nullptr, RDW_ERASENOW | RDW_FRAME | RDW_ALLCHILDREN);
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR: {
        // The brush returned fills the control's background, while the colours set on the DC are
        // for its text; outside scroll bars the two match, so text leaves no differently coloured
        // boxes.
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(msg == WM_CTLCOLORSCROLLBAR ? COLOR_SCROLLBAR : COLOR_BTNFACE));
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    default:
        return 0;
    }
}

LRESULT DefWindowProcA(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(wnd, msg, wParam, lParam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return proc(wnd, msg, wParam, lParam);
}

LRESULT CallWindowProcA(WNDPROC proc, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProc(proc, wnd, msg, wParam, lParam);
}
