/*
 * Measures, paints, hit-tests and tracks the parts of a window outside its client area.
 * DefaultNonClient is where the messages enter: a hit test names the part under the pointer, a
 * press on that part is mostly turned into a WM_SYSCOMMAND, and the command then runs the move or
 * size loop or changes the show state. The caption's layout is computed from the window's styles
 * and size on each call and is not stored, while the active look comes from a flag that
 * WM_NCACTIVATE sets and the painter reads. The modal loops dispatch messages that may destroy the
 * window, so they keep its handle and look the object up again.
 */
#include "platform/user/user_internal.h"

#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/region.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/stock_objects.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/user_drawing.h"
#include "platform/user/caption_icon.h"
#include "platform/user/menu_bar.h"
#include "platform/user/menus.h"
#include "platform/user/nonclient_hooks.h"
#include "platform/user/window_menu.h"
#include "platform/user/sounds.h"
#include "platform/user/system_metrics.h"

#include <algorithm>

using namespace user_internal;

// The classic non-client area: frame, caption with its buttons, and client edge, laid out the
// same way for painting and for hit testing. Moving and sizing run a modal loop of their own on
// the window manager's side, as the caption and border answers of WM_NCHITTEST ask.

namespace
{

constexpr int kCornerZone = 16;      // along each edge, the part that resizes two edges at once
constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 14;
constexpr int kSmallButtonWidth = 12;
constexpr int kSmallButtonHeight = 11;
constexpr int kIconSide = 16;

// A part the window does not have keeps an empty rectangle. Painting tests for that with
// IsRectEmpty, and no point lies in an empty rectangle, so hit testing needs no further check.
struct CaptionLayout
{
    int Frame = 0;           // the outer frame, without client or static edges
    bool HasCaption = false;
    TRect Caption{};         // window coordinates
    TRect Close{};
    TRect Maximize{};
    TRect Minimize{};
    TRect Icon{};
};

int OuterFrame(const Window& window)
{
    // Passing no extended styles keeps the client and static edges out of the insets, so the left
    // inset is the outer frame alone.
    const FrameInsets all = StandardFrameInsets(window.Style, 0);
    return all.Left;
}

CaptionLayout LayOut(const Window& window)
{
    CaptionLayout layout;
    const int width = window.WindowRect.Width();
    layout.Frame = OuterFrame(window);
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be present; a plain
    // nonzero test would give a caption to a window with only a border.
    layout.HasCaption = (window.Style & WS_CAPTION) == WS_CAPTION;
    if (!layout.HasCaption)
        return layout;
    // Only the tool window bit is passed on: it selects the small caption, while a client edge
    // would add to the top inset and make the caption too tall.
    const FrameInsets insets = StandardFrameInsets(window.Style, window.ExStyle & WS_EX_TOOLWINDOW);
    const int f = layout.Frame;
    // The caption's last row is the line between caption and client area.
    layout.Caption = {f, f, width - f, insets.Top - 1};
    const bool small = (window.ExStyle & WS_EX_TOOLWINDOW) != 0;
    const int bw = small ? kSmallButtonWidth : kButtonWidth;
    const int bh = small ? kSmallButtonHeight : kButtonHeight;
    // With a frame of 4, a top inset of 23 and a width of 200, the caption is {4, 4, 196, 22}. It
    // is 18 high, so a button 14 high starts at 4 + (18 - 14) / 2 = 6.
    const int top = layout.Caption.Top + (layout.Caption.Height() - bh) / 2;
    int right = layout.Caption.Right - 2;
    if (window.Style & WS_SYSMENU) {
        // In the same 200-wide window right starts at 194: Close spans 178 to 194, and after a gap
        // of 2 Maximize spans 160 to 176 and Minimize 144 to 160, touching it.
        layout.Close = Bounds(right - bw, top, bw, bh);
        right -= bw + 2;
        // Either style bit lays out both buttons; the painter greys the one whose own bit is
        // missing.
        if (!small && (window.Style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX))) {
            layout.Maximize = Bounds(right - bw, top, bw, bh);
            layout.Minimize = Bounds(right - 2 * bw, top, bw, bh);
        }
        if (!small && CaptionShowsIcon(window))
            layout.Icon = Bounds(layout.Caption.Left + 2,
                                 layout.Caption.Top + std::max(0, (layout.Caption.Height() - kIconSide) / 2),
                                 kIconSide, std::min(kIconSide, layout.Caption.Height()));
    }
    return layout;
}

// Leaves the client area out of a window DC, so that frame painting never touches it.
void ExcludeClient(HDC dc, const Window& window)
{
    // Both rectangles share one coordinate system, while a window DC has its origin at the
    // window's corner, so the window's position is taken off first.
    TRect client = window.ClientRect;
    OffsetRect(client, -window.WindowRect.Left, -window.WindowRect.Top);
    ExcludeClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
}

int SizingHitCode(const Window& window, const TPoint& local)
{
    const int width = window.WindowRect.Width();
    const int height = window.WindowRect.Height();
    const int f = OuterFrame(window);
    // Only points in the outer frame can resize. With a frame of 4, (10, 2) is on the top edge
    // within 16 of the left and gives HTTOPLEFT, (50, 2) gives HTTOP, and (10, 10) is in no edge
    // and gives HTNOWHERE.
    const bool left = local.X < f;
    const bool right = local.X >= width - f;
    const bool top = local.Y < f;
    const bool bottom = local.Y >= height - f;
    const bool nearLeft = local.X < kCornerZone;
    const bool nearRight = local.X >= width - kCornerZone;
    const bool nearTop = local.Y < kCornerZone;
    const bool nearBottom = local.Y >= height - kCornerZone;
    // Corners come before sides, because a corner point also passes the plain side tests below.
    if ((top && nearLeft) || (left && nearTop))
        return HTTOPLEFT;
    if ((top && nearRight) || (right && nearTop))
        return HTTOPRIGHT;
    if ((bottom && nearLeft) || (left && nearBottom))
        return HTBOTTOMLEFT;
    if ((bottom && nearRight) || (right && nearBottom))
        return HTBOTTOMRIGHT;
    if (left)
        return HTLEFT;
    if (right)
        return HTRIGHT;
    if (top)
        return HTTOP;
    if (bottom)
        return HTBOTTOM;
    return HTNOWHERE;
}

TRect ApplyDrag(const TRect& original, int hitCode, int dx, int dy)
{
    // The offsets count from the start of the drag, so the result does not depend on earlier
    // steps. An edge pulled past its opposite leaves a negative width or height here, which
    // ClampSize raises to the minimum.
    TRect rect = original;
    switch (hitCode) {
    case HTCAPTION: OffsetRect(rect, dx, dy); break;
    case HTLEFT: rect.Left += dx; break;
    case HTRIGHT: rect.Right += dx; break;
    case HTTOP: rect.Top += dy; break;
    case HTBOTTOM: rect.Bottom += dy; break;
    case HTTOPLEFT: rect.Left += dx; rect.Top += dy; break;
    case HTTOPRIGHT: rect.Right += dx; rect.Top += dy; break;
    case HTBOTTOMLEFT: rect.Left += dx; rect.Bottom += dy; break;
    case HTBOTTOMRIGHT: rect.Right += dx; rect.Bottom += dy; break;
    default: break;
    }
    return rect;
}

// Keeps a resized rectangle within the window's tracking limits, holding the edge that is not
// being dragged.
TRect ClampSize(const TRect& rect, int hitCode, const MINMAXINFO& info)
{
    TRect result = rect;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires; when the limits contradict each other, the minimum wins.
    const int width = std::clamp<int>(rect.Width(), info.ptMinTrackSize.X, std::max(info.ptMinTrackSize.X, info.ptMaxTrackSize.X));
    const int height = std::clamp<int>(rect.Height(), info.ptMinTrackSize.Y, std::max(info.ptMinTrackSize.Y, info.ptMaxTrackSize.Y));
    // Example: the left edge of a window from 100 to 400 is dragged to 350 with a minimum width of
    // 112. The width of 50 becomes 112 and Left becomes 400 - 112 = 288, so the right edge stays
    // at 400. Moving Right instead would push the whole window along.
    const bool movesLeft = hitCode == HTLEFT || hitCode == HTTOPLEFT || hitCode == HTBOTTOMLEFT;
    const bool movesTop = hitCode == HTTOP || hitCode == HTTOPLEFT || hitCode == HTTOPRIGHT;
    if (movesLeft)
        result.Left = result.Right - width;
    else
        result.Right = result.Left + width;
    if (movesTop)
        result.Top = result.Bottom - height;
    else
        result.Bottom = result.Top + height;
    return result;
}

WPARAM SizingEdge(int hitCode)
{
    // The eight border hit codes and the WMSZ codes run in the same order, so a shift converts
    // them: HTBOTTOMRIGHT, 17, gives 17 - 10 + 1 = 8, WMSZ_BOTTOMRIGHT. The SC_SIZE case in
    // DefaultNonClient shifts back.
    return WPARAM(hitCode - HTLEFT + WMSZ_LEFT);
}

// Tracks a caption button until release; true when released over the same button.
bool TrackCaptionButton(Window& window, int hitCode)
{
    const HWND wnd = window.Handle;
    // Capture brings the release here even when the pointer has left the window, and its loss
    // tells the loop to give up.
    SetCapture(wnd);
    bool pressed = true;
    for (;;) {
        MSG msg;
        // The null window takes messages for every window of the thread, so the others go on
        // painting while the button is held.
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) {
            // This loop has taken the quit message out of the queue, so it is posted again for the
            // outer message loop, which would otherwise never end.
            PostQuitMessage(int(msg.wParam));
            pressed = false;
            break;
        }
        if (msg.message == WM_LBUTTONUP) {
            // Messages dispatched earlier in the loop may have destroyed the window, so the object
            // is looked up again. The hit test is called directly, without sending WM_NCHITTEST to
            // the window procedure.
            Window* current = FindWindowObject(wnd);
            pressed = current && DefaultHitTest(*current, msg.pt) == hitCode;
            break;
        }
        // Moves are dropped, since only the point of release decides the answer.
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE)
            continue;
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            pressed = false;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        // A handler that took the capture, or destroyed the window, cancels the press.
        if (GetCapture() != wnd) {
            pressed = false;
            break;
        }
    }
    // Released only while still held here, so that a capture another window has taken meanwhile is
    // left alone.
    if (GetCapture() == wnd)
        ReleaseCapture();
    return pressed;
}

}  // namespace

namespace user_internal
{

int DefaultHitTest(Window& window, const TPoint& screen)
{
    const TRect frame = WindowRectOnScreen(window);
    if (!PtInRect(frame, screen))
        return HTNOWHERE;
    // The client area is answered first; what follows deals only with the non-client ring around
    // it.
    if (PtInRect(ClientRectOnScreen(window), screen))
        return HTCLIENT;
    if (!(window.Style & WS_CHILD)) {
        const int menu = HitTestMenuBar(window.Handle, screen);
        if (menu != HTNOWHERE)
            return menu;
    }
    if (window.Style & (WS_HSCROLL | WS_VSCROLL)) {
        const int bar = HitTestScrollBars(window.Handle, screen);
        if (bar != HTNOWHERE)
            return bar;
    }
    const TPoint local{screen.X - frame.Left, screen.Y - frame.Top};
    // A maximised or minimised window has no resizing edges, so its frame falls through to the
    // tests below.
    if ((window.Style & WS_THICKFRAME) && !(window.Style & (WS_MAXIMIZE | WS_MINIMIZE))) {
        const int sizing = SizingHitCode(window, local);
        if (sizing != HTNOWHERE)
            return sizing;
    }
    const CaptionLayout layout = LayOut(window);
    // The caption rectangle lies inside the outer frame, so the sizing test above takes no point
    // from it. The buttons and the icon lie within the caption and must be tried before HTCAPTION.
    if (layout.HasCaption && PtInRect(layout.Caption, local)) {
        if (PtInRect(layout.Close, local))
            return HTCLOSE;
        if (PtInRect(layout.Maximize, local))
            return HTMAXBUTTON;
        if (PtInRect(layout.Minimize, local))
            return HTMINBUTTON;
        if (PtInRect(layout.Icon, local))
            return HTSYSMENU;
        return HTCAPTION;
    }
    // What is left, such as the line under the caption, a client edge or a frame that cannot
    // resize, is HTBORDER, for which WM_NCLBUTTONDOWN does nothing.
    return HTBORDER;
}

void DrawClassicFrame(Window& window, HDC dc)
{
    const int width = window.WindowRect.Width();
    const int height = window.WindowRect.Height();
    // Each step draws along the rim of this rectangle and then shrinks it, so the drawing order is
    // the nesting order from the outside in.
    TRect rect{0, 0, width, height};
    const int f = OuterFrame(window);
    if ((window.Style & WS_THICKFRAME) || (window.Style & WS_DLGFRAME) || (window.ExStyle & WS_EX_DLGMODALFRAME)) {
        DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
        // The raised edge has used two pixels and BF_ADJUST has moved the rectangle in by them;
        // one-pixel rings fill the rest of the frame, two of them when it is 4 wide.
        for (int i = 2; i < f; ++i) {
            FrameRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
            InflateRect(rect, -1, -1);
        }
    } else if (window.Style & WS_BORDER) {
        FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(rect, -1, -1);
    }
    const CaptionLayout layout = LayOut(window);
    if (layout.HasCaption) {
        const bool active = window.IsNonClientActive;
        TRect caption = layout.Caption;
        FillRect(dc, &caption, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        // The caption rectangle stops one row short of the top inset, and this line fills that
        // row.
        TRect line{caption.Left, caption.Bottom, caption.Right, caption.Bottom + 1};
        FillRect(dc, &line, GetSysColorBrush(COLOR_BTNFACE));
        if (!IsRectEmpty(layout.Icon))
            DrawCaptionIcon(dc, window, layout.Icon.Left, layout.Icon.Top, kIconSide);
        TRect text = caption;
        // The text runs from the icon, or the caption's left end, to the leftmost button present,
        // with 2 pixels free at each side. With an icon ending at 22 and Minimize starting at 144,
        // it gets 24 to 142.
        text.Left = (IsRectEmpty(layout.Icon) ? caption.Left : layout.Icon.Right) + 2;
        text.Right = (IsRectEmpty(layout.Minimize) ? (IsRectEmpty(layout.Close) ? caption.Right : layout.Close.Left)
                                                   : layout.Minimize.Left) - 2;
        if (!window.Text.empty() && text.Right > text.Left) {
            // The caption font of the non-client metrics: bold, as captions are.
            NONCLIENTMETRICS metrics;
            // The call identifies the version of the structure by this size, so it has to be set
            // beforehand.
            metrics.cbSize = sizeof(metrics);
            SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
            HFONT font = CreateFontIndirect(&metrics.lfCaptionFont);
            HGDIOBJ oldFont = SelectObject(dc, font != nullptr ? HGDIOBJ(font) : GetStockObject(DEFAULT_GUI_FONT));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
            DrawText(dc, window.Text.c_str(), int(window.Text.size()), &text,
                     DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            // The old font goes back before the new one is deleted, because a font still selected
            // into a DC must not be deleted. The stock font used as a fallback is not deleted.
            SelectObject(dc, oldFont);
            if (font != nullptr)
                DeleteObject(font);
        }
        if (!IsRectEmpty(layout.Close)) {
            TRect button = layout.Close;
            DrawFrameControl(dc, &button, DFC_CAPTION, DFCS_CAPTIONCLOSE);
        }
        if (!IsRectEmpty(layout.Maximize)) {
            TRect button = layout.Maximize;
            // A maximised window shows the restore picture, matching the command that a press on
            // the button sends.
            DrawFrameControl(dc, &button, DFC_CAPTION,
                             ((window.Style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX) |
                                 ((window.Style & WS_MAXIMIZEBOX) ? 0u : DFCS_INACTIVE));
        }
        if (!IsRectEmpty(layout.Minimize)) {
            TRect button = layout.Minimize;
            DrawFrameControl(dc, &button, DFC_CAPTION,
                             DFCS_CAPTIONMIN | ((window.Style & WS_MINIMIZEBOX) ? 0u : DFCS_INACTIVE));
        }
        // The client edges below belong under the caption and its line, so the remaining rectangle
        // starts there.
        rect.Top = layout.Caption.Bottom + 1;
    }
    if (window.ExStyle & WS_EX_CLIENTEDGE)
        DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (window.ExStyle & WS_EX_STATICEDGE)
        DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    if (!(window.Style & WS_CHILD))
        PaintMenuBar(window.Handle, dc);
    if (window.Style & (WS_HSCROLL | WS_VSCROLL))
        PaintWindowScrollBars(window.Handle, dc);
}

void PaintNonClientDefault(Window& window, HRGN update)
{
    const HWND wnd = window.Handle;
    // WM_NCPAINT passes 1 for the whole frame, and WM_NCACTIVATE passes null here for the same
    // purpose; only other values are real region handles.
    const bool isRegion = update && reinterpret_cast<std::uintptr_t>(update) > 1;
    HRGN copy = nullptr;
    if (isRegion) {
        // The DC takes its region over; the sender keeps the one it passed.
        copy = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(copy, update, nullptr, RGN_COPY);
    }
    HDC dc = GetDCEx(wnd, copy, DCX_WINDOW | (isRegion ? DCX_INTERSECTRGN : 0));
    if (!dc)
        return;
    // This must come before the drawing, since the frame code fills and edges whole rectangles.
    ExcludeClient(dc, window);
    DrawClassicFrame(window, dc);
    ReleaseDC(wnd, dc);
}

// A top-level window moved by the user keeps this much of its top edge, caption included, on the
// work area: however far the pointer went, the user can take it there again.
constexpr int kReachableEdge = 40;

TRect KeepCaptionReachable(const TRect& frame)
{
    DisplayBackend* backend = CurrentBackend();
    if (backend == nullptr)
        return frame;
    const TRect work = backend->WorkArea();
    // With a work area from 0 to 1024 and a frame 300 wide, Left may run from 0 + 40 - 300 = -260
    // to 1024 - 40 = 984, so 40 pixels stay in view at either side.
    const int left = std::clamp(frame.Left, work.Left + kReachableEdge - frame.Width(), work.Right - kReachableEdge);
    // The top may not rise above the work area at all, since that would hide the caption first.
    const int top = std::clamp(frame.Top, work.Top, work.Bottom - kReachableEdge);
    return Bounds(left, top, frame.Width(), frame.Height());
}

// Where the pointer was when the message now handled was taken.
TPoint PointerOfLastMessage()
{
    return LParamToPoint(LPARAM(GetMessagePos()));
}

void RunMoveSizeLoop(Window& windowIn, int hitCode, const TPoint& start, bool pressed)
{
    // Only the handle is taken from the reference: the very next message may destroy the window.
    const HWND wnd = windowIn.Handle;
    SendMessage(wnd, WM_ENTERSIZEMOVE, 0, 0);
    Window* window = FindWindowObject(wnd);
    if (!window)
        return;
    // Two starting rectangles are kept: the drag is worked out in screen coordinates, as the
    // pointer is, while SetWindowPos wants parent coordinates.
    const TRect original = window->WindowRect;  // parent coordinates
    const TRect originalScreen = WindowRectOnScreen(*window);
    SetCapture(wnd);
    MINMAXINFO limits;
    FillMinMaxInfo(*window, limits);
    // The defaults are filled in first, so a window that ignores the message still has usable
    // limits. They are asked for once and hold for the whole drag.
    SendMessage(wnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    for (;;) {
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));
            break;
        }
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == wnd) {
            // A loop started by a press ends when the button is found up, even if its release was
            // handled before the loop began (a press handed on by a window the mouse passes
            // through): otherwise the next pointer move would drag the window with no button held.
            if (pressed && (msg.wParam & MK_LBUTTON) == 0)
                break;
            TRect next = ApplyDrag(originalScreen, hitCode, msg.pt.X - start.X, msg.pt.Y - start.Y);
            if (hitCode != HTCAPTION) {
                next = ClampSize(next, hitCode, limits);
                // The window procedure may change the rectangle through the pointer, and its
                // answer is used without clamping again; the same goes for WM_MOVING.
                SendMessage(wnd, WM_SIZING, SizingEdge(hitCode), reinterpret_cast<LPARAM>(&next));
            } else {
                // A child's position is not held to the work area, which concerns top-level
                // windows only.
                if (!window->Parent)
                    next = KeepCaptionReachable(next);
                SendMessage(wnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&next));
            }
            // The handler may have destroyed the window. There is then nothing left to position or
            // notify, so the function returns at once.
            window = FindWindowObject(wnd);
            if (!window)
                return;
            // Back from screen to parent coordinates.
            OffsetRect(next, original.Left - originalScreen.Left, original.Top - originalScreen.Top);
            SetWindowPos(wnd, nullptr, next.Left, next.Top, next.Width(), next.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE | (hitCode == HTCAPTION ? SWP_NOSIZE : 0u));
            // The move is used up here and not dispatched, so the window procedure gets no
            // WM_MOUSEMOVE for it.
            continue;
        }
        if (msg.message == WM_LBUTTONUP)
            break;
        if (msg.message == WM_KEYDOWN && (msg.wParam == VK_ESCAPE || msg.wParam == VK_RETURN)) {
            // Escape puts the starting rectangle back, whereas Return ends the loop and keeps the
            // current one.
            if (msg.wParam == VK_ESCAPE)
                SetWindowPos(wnd, nullptr, original.Left, original.Top, original.Width(), original.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        // Any dispatched message may destroy the window or move the capture elsewhere, and either
        // ends the drag where it stands.
        if (!IsWindow(wnd) || GetCapture() != wnd)
            break;
    }
    if (GetCapture() == wnd)
        ReleaseCapture();
    // Balances the WM_ENTERSIZEMOVE sent at the start, provided the window still exists.
    if (IsWindow(wnd))
        SendMessage(wnd, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace user_internal

// ---------------------------------------------------------------------------------------------

namespace user_internal
{

// The parts of DefWindowProc that speak the non-client protocol; answers true when handled.
bool DefaultNonClient(Window& window, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Sends and modal loops in the cases below may destroy the window, so after them the code goes
    // on with this handle and does not touch the reference again.
    const HWND wnd = window.Handle;
    switch (msg) {
    case WM_NCCALCSIZE: {
        // With a nonzero wParam, lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the
        // proposed window; otherwise it points to a single rectangle. Either one is turned in
        // place from window to client area.
        TRect* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<TRect*>(lParam);
        if (!rect || (window.Style & WS_MINIMIZE)) {
            result = 0;
            return true;
        }
        const FrameInsets insets = StandardFrameInsets(window.Style, window.ExStyle);
        rect->Left += insets.Left;
        rect->Top += insets.Top;
        rect->Right -= insets.Right;
        rect->Bottom -= insets.Bottom;
        // The menu bar sits right under the caption, above the scroll bars' space.
        if (!(window.Style & WS_CHILD))
            AdjustClientForMenuBar(wnd, *rect);
        if (window.Style & (WS_HSCROLL | WS_VSCROLL))
            AdjustClientForScrollBars(wnd, *rect);
        // Insets larger than the window would turn the rectangle inside out; it collapses to zero
        // width or height instead.
        rect->Right = std::max(rect->Left, rect->Right);
        rect->Bottom = std::max(rect->Top, rect->Bottom);
        result = 0;
        return true;
    }
    case WM_NCHITTEST:
        result = DefaultHitTest(window, LParamToPoint(lParam));
        return true;
    case WM_NCPAINT:
        PaintNonClientDefault(window, reinterpret_cast<HRGN>(wParam));
        result = 0;
        return true;
    case WM_NCACTIVATE:
        // Stored before painting, since DrawClassicFrame picks the caption colours from this flag.
        window.IsNonClientActive = wParam != 0;
        // lParam -1 asks for the state change alone, without repainting the frame.
        if (lParam != -1 && (window.Style & WS_CAPTION) == WS_CAPTION && IsWindowVisible(wnd))
            PaintNonClientDefault(window, nullptr);
        // TRUE lets the change of activation go ahead; FALSE would refuse a deactivation.
        result = TRUE;
        return true;
    case WM_NCLBUTTONDOWN: {
        const int hit = int(wParam);
        const TPoint screen = LParamToPoint(lParam);
        if (hit == HTCAPTION) {
            // Presses are sent on as system commands, not acted on here, so the window procedure
            // can see or refuse them first. The low four bits carry the detail: SC_MOVE with
            // HTCAPTION is 0xF012, and SC_SIZE from the bottom right corner is 0xF008.
            SendMessage(wnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
        } else if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) {
            SendMessage(wnd, WM_SYSCOMMAND, SC_SIZE | SizingEdge(hit), lParam);
        } else if (hit == HTCLOSE || hit == HTMINBUTTON || hit == HTMAXBUTTON) {
            if (TrackCaptionButton(window, hit)) {
                // Chosen after the release, so a window whose state changed during tracking gets
                // the command that fits it now.
                const WPARAM command = hit == HTCLOSE     ? SC_CLOSE
                                       : hit == HTMINBUTTON ? SC_MINIMIZE
                                       : IsZoomed(wnd)      ? SC_RESTORE
                                                            : SC_MAXIMIZE;
                SendMessage(wnd, WM_SYSCOMMAND, command, lParam);
            }
        } else if (hit == HTHSCROLL || hit == HTVSCROLL) {
            TrackWindowScrollBar(wnd, hit, screen);
        } else if (hit == HTMENU) {
            const int item = MenuBarItemAt(wnd, screen);
            if (item >= 0)
                TrackMenuBar(wnd, item, false);
        }
        result = 0;
        return true;
    }
    case WM_NCLBUTTONDBLCLK:
        if (int(wParam) == HTCAPTION && (window.Style & WS_MAXIMIZEBOX))
            SendMessage(wnd, WM_SYSCOMMAND, IsZoomed(wnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        else if (int(wParam) == HTHSCROLL || int(wParam) == HTVSCROLL)
            TrackWindowScrollBar(wnd, int(wParam), LParamToPoint(lParam));
        result = 0;
        return true;
    case WM_NCRBUTTONUP:
        if (int(wParam) == HTCAPTION || int(wParam) == HTSYSMENU)
            SendMessage(wnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd), lParam);
        result = 0;
        return true;
    case WM_SYSCOMMAND: {
        // Strips the detail from the low four bits, so 0xF012 is recognised as SC_MOVE, 0xF010.
        const UINT command = UINT(wParam) & 0xFFF0;
        switch (command) {
        case SC_MOVE:
            // A maximised window stays where it is.
            if (!(window.Style & WS_MAXIMIZE))
                // From the window menu the move starts with no press: from where the pointer was
                // when the command was chosen.
                RunMoveSizeLoop(window, HTCAPTION, lParam ? LParamToPoint(lParam) : PointerOfLastMessage(), lParam != 0);
            break;
        case SC_SIZE:
            // The low bits must name an edge, as 0 is no edge. The hit code is recovered by
            // undoing SizingEdge: 8 + 10 - 1 = 17, HTBOTTOMRIGHT.
            if ((wParam & 0xF) != 0 && !(window.Style & WS_MAXIMIZE))
                RunMoveSizeLoop(window, int(wParam & 0xF) + HTLEFT - int(WMSZ_LEFT), LParamToPoint(lParam), true);
            break;
        case SC_MINIMIZE: ShowWindow(wnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(wnd, SW_SHOWMAXIMIZED); break;
        case SC_RESTORE: ShowWindow(wnd, SW_RESTORE); break;
        // Sent as WM_CLOSE and not carried out here, so the window procedure decides whether the
        // window really goes.
        case SC_CLOSE: SendMessage(wnd, WM_CLOSE, 0, 0); break;
        case SC_KEYMENU: {
            // lParam carries the letter typed with Alt: a space opens the window menu, another
            // letter the bar item it marks; 0 (Alt or F10 alone) selects the bar without
            // dropping a menu. The bar belongs to the top-level window.
            HWND top = GetAncestor(wnd, GA_ROOT);
            if (top == nullptr)
                break;
            if (lParam == ' ') {
                TrackWindowMenu(top);
                break;
            }
            if (GetMenu(top) == nullptr)
                break;
            if (lParam == 0) {
                SelectMenuBar(top);
                break;
            }
            const int item = MenuBarItemForLetter(top, char(lParam));
            if (item < 0) {
                MessageBeep(0);
                break;
            }
            TrackMenuBar(top, item, true);
            break;
        }
        default: break;
        }
        // Every system command ends here with 0 and counts as handled, including those the switch
        // does not know and those that broke off early.
        result = 0;
        return true;
    }
    default:
        // The result is left unset, so the caller may read it only after true.
        return false;
    }
}

}  // namespace user_internal
