/*
 * Implements a scroll bar that is a window of its own. Each window has a Bar in a shared map,
 * added on WM_NCCREATE and erased on WM_NCDESTROY, and messages for a window without one go to
 * DefWindowProc. Painting and hit testing both compute a fresh Layout from the Bar's numbers, so
 * they agree without a cached geometry. Mouse, timer and key input just sends requests to the
 * parent; the position changes through the SBM_ setters, which clamp it before it is used again.
 */
#include "platform/user/scroll_bar_control.h"

#include "platform/gdi/drawing.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/user_drawing.h"
#include "platform/user/control_parent.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <map>

namespace {

enum class Part { None, FirstArrow, PageBefore, Thumb, PageAfter, LastArrow };

struct Bar
{
    int Min = 0;
    int Max = 100;
    int Page = 0;
    int Pos = 0;
    // The position under the dragged thumb. It stays apart from Pos, which the parent sets.
    int TrackPos = 0;
    UINT DisabledArrows = ESB_ENABLE_BOTH;
    Part Pressed = Part::None;
    bool Tracking = false;
    int ThumbGrab = 0;  // the pointer's offset within the thumb while dragging
    // The request that the timer sends again while an arrow or page area is held.
    WORD RepeatCode = 0;
};

struct Layout
{
    int Length = 0;     // along the bar
    int Arrow = 0;
    int ThumbStart = 0;
    int ThumbLength = 0;
};

std::map<HWND, Bar>& Bars()
{
    // Map nodes stay in place when others are added or removed, so a Bar reference survives the
    // creation of other bars.
    static std::map<HWND, Bar> bars;
    return bars;
}

bool IsVertical(HWND wnd)
{
    return (DWORD(GetWindowLong(wnd, GWL_STYLE)) & SBS_VERT) != 0;
}

bool IsGrip(HWND wnd)
{
    return (DWORD(GetWindowLong(wnd, GWL_STYLE)) & (SBS_SIZEBOX | SBS_SIZEGRIP)) != 0;
}

int MaxPos(const Bar& b)
{
    // The last page must end at Max, so the highest position is a page less one below it: Max 100
    // with Page 10 gives 91. Page 0 counts as one position and gives 100.
    return b.Max - std::max(b.Page - 1, 0);
}

// Restores the limits after a change of numbers. Page comes first because MaxPos depends on it.
// With 0..50, Page 20 and Pos 45, MaxPos is 31 and Pos drops to 31. If Max lies below Min, Page
// becomes 0 and Pos becomes Min.
void Clamp(Bar& b)
{
    const int range = std::max(0, b.Max - b.Min + 1);
    b.Page = std::clamp(b.Page, 0, range);
    b.Pos = std::clamp(b.Pos, b.Min, std::max(b.Min, MaxPos(b)));
}

bool HasNothingToScroll(const Bar& b)
{
    // The page shows everything once it equals the count of positions: for 0..9, Page 10 exceeds
    // 9.
    return b.Min >= b.Max || b.Page > b.Max - b.Min;
}

// Places the arrows and thumb as offsets along the bar. For a bar 132 long and 16 thick, range
// 0..99 and Page 50, the track is 100 and the thumb 50 (if kMinThumbLength is no larger); position
// 25 puts it at 16 + 50 * 25 / 50 = 41. The caller passes the position to show, which differs from
// Pos during a drag.
Layout LayoutOf(HWND wnd, const Bar& b, int shownPos)
{
    TRect client;
    GetClientRect(wnd, &client);
    const bool vertical = IsVertical(wnd);
    Layout l;
    l.Length = vertical ? client.Height() : client.Width();
    const int thickness = vertical ? client.Width() : client.Height();
    // A bar shorter than two square arrows splits its length between them.
    l.Arrow = std::min(thickness, l.Length / 2);
    const int track = l.Length - 2 * l.Arrow;
    const int range = b.Max - b.Min + 1;
    // A ThumbLength of zero is the sign for no thumb that PartAt and Paint test.
    if (HasNothingToScroll(b) || track < kMinThumbLength) {
        l.ThumbLength = 0;
        return l;
    }
    // The product is taken in 64 bits since track times Page can exceed an int. Without a page the
    // thumb is as long as the bar is thick.
    l.ThumbLength = b.Page > 0 ? std::max(kMinThumbLength, int(std::int64_t(track) * b.Page / range)) : thickness;
    l.ThumbLength = std::min(l.ThumbLength, track);
    const int span = std::max(1, MaxPos(b) - b.Min);
    l.ThumbStart = l.Arrow + int(std::int64_t(track - l.ThumbLength) * (shownPos - b.Min) / span);
    return l;
}

Part PartAt(const Layout& l, int offset)
{
    // The arrows are tested before the thumb, so they still answer on a bar with no thumb. Offsets
    // beyond either end count as the nearer arrow.
    if (offset < l.Arrow)
        return Part::FirstArrow;
    if (offset >= l.Length - l.Arrow)
        return Part::LastArrow;
    if (l.ThumbLength == 0)
        return Part::None;
    if (offset < l.ThumbStart)
        return Part::PageBefore;
    if (offset < l.ThumbStart + l.ThumbLength)
        return Part::Thumb;
    return Part::PageAfter;
}

int OffsetOf(HWND wnd, LPARAM lParam)
{
    return IsVertical(wnd) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
}

void Notify(HWND wnd, WORD code, int pos)
{
    HWND parent = GetParent(wnd);
    // The position travels in 16 bits, so 70000 arrives as 4464. During SB_THUMBTRACK the parent
    // can read the full value as nTrackPos through SBM_GETSCROLLINFO.
    if (parent != nullptr)
        SendMessage(parent, IsVertical(wnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, WORD(pos)),
                    reinterpret_cast<LPARAM>(wnd));
}

WORD CodeOf(Part part)
{
    switch (part) {
    // The left and right requests have the same values as up and down, so one set serves both
    // directions.
    case Part::FirstArrow: return SB_LINEUP;
    case Part::LastArrow: return SB_LINEDOWN;
    case Part::PageBefore: return SB_PAGEUP;
    case Part::PageAfter: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
    }
}

bool IsDisabled(HWND wnd, const Bar& b)
{
    return !IsWindowEnabled(wnd) || b.DisabledArrows == ESB_DISABLE_BOTH || HasNothingToScroll(b);
}

TRect PartRect(HWND wnd, int from, int to)
{
    TRect client;
    GetClientRect(wnd, &client);
    return IsVertical(wnd) ? Rect(0, from, client.Width(), to) : Rect(from, 0, to, client.Height());
}

void Paint(HWND wnd, Bar& b)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    if (dc == nullptr)
        return;
    TRect client;
    GetClientRect(wnd, &client);
    if (IsGrip(wnd)) {
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        if (DWORD(GetWindowLong(wnd, GWL_STYLE)) & SBS_SIZEGRIP)
            DrawFrameControl(dc, &client, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
        EndPaint(wnd, &ps);
        return;
    }
    const bool vertical = IsVertical(wnd);
    const bool disabled = IsDisabled(wnd, b);
    // During a drag the thumb is drawn at TrackPos, so it follows the pointer even if the parent
    // leaves Pos alone.
    const Layout l = LayoutOf(wnd, b, b.Tracking ? b.TrackPos : b.Pos);
    HBRUSH track = ControlBrush(wnd, dc, WM_CTLCOLORSCROLLBAR, COLOR_SCROLLBAR);
    TRect first = PartRect(wnd, 0, l.Arrow);
    TRect last = PartRect(wnd, l.Length - l.Arrow, l.Length);
    const UINT firstKind = vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT;
    const UINT lastKind = vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT;
    const bool firstOff = disabled || (b.DisabledArrows & ESB_DISABLE_LTUP);
    const bool lastOff = disabled || (b.DisabledArrows & ESB_DISABLE_RTDN);
    DrawFrameControl(dc, &first, DFC_SCROLL,
                     firstKind | (firstOff ? DFCS_INACTIVE : 0) | (b.Pressed == Part::FirstArrow ? DFCS_PUSHED : 0));
    DrawFrameControl(dc, &last, DFC_SCROLL,
                     lastKind | (lastOff ? DFCS_INACTIVE : 0) | (b.Pressed == Part::LastArrow ? DFCS_PUSHED : 0));
    TRect area = PartRect(wnd, l.Arrow, l.Length - l.Arrow);
    FillRect(dc, &area, track);
    if (l.ThumbLength > 0 && !disabled) {
        // The held page area is painted over the track just filled, and the thumb goes on last.
        if (b.Pressed == Part::PageBefore) {
            TRect page = PartRect(wnd, l.Arrow, l.ThumbStart);
            FillRect(dc, &page, GetSysColorBrush(COLOR_3DDKSHADOW));
        } else if (b.Pressed == Part::PageAfter) {
            TRect page = PartRect(wnd, l.ThumbStart + l.ThumbLength, l.Length - l.Arrow);
            FillRect(dc, &page, GetSysColorBrush(COLOR_3DDKSHADOW));
        }
        TRect thumb = PartRect(wnd, l.ThumbStart, l.ThumbStart + l.ThumbLength);
        FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
    }
    EndPaint(wnd, &ps);
}

int SetInfo(HWND wnd, Bar& b, const SCROLLINFO* info, bool redraw)
{
    if (info == nullptr)
        return b.Pos;
    if (info->fMask & SIF_RANGE) {
        b.Min = info->nMin;
        b.Max = info->nMax;
    }
    if (info->fMask & SIF_PAGE)
        b.Page = int(std::min<UINT>(info->nPage, 0x7FFFFFFF));
    if (info->fMask & SIF_POS)
        b.Pos = info->nPos;
    // Clamping waits until all the given fields are stored, so a new position is judged against
    // the new range and page, not the old ones.
    Clamp(b);
    if (redraw)
        InvalidateRect(wnd, nullptr, TRUE);
    return b.Pos;
}

void StartRepeat(HWND wnd, Bar& b, Part part)
{
    b.RepeatCode = CodeOf(part);
    // The first step happens at once; the timer then waits the longer first delay before WM_TIMER
    // takes over with the repeat interval.
    Notify(wnd, b.RepeatCode, 0);
    SetTimer(wnd, kScrollBarRepeatTimer, kScrollFirstRepeatDelay, nullptr);
}

}  // namespace

LRESULT ScrollBarWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        Bars()[wnd] = Bar();
        return DefWindowProc(wnd, msg, wParam, lParam);
    }
    auto it = Bars().find(wnd);
    if (it == Bars().end())
        return DefWindowProc(wnd, msg, wParam, lParam);
    Bar& b = it->second;
    switch (msg) {
    case WM_NCDESTROY:
        KillTimer(wnd, kScrollBarRepeatTimer);
        // This ends the life of b, so nothing below may touch it.
        Bars().erase(it);
        return DefWindowProc(wnd, msg, wParam, lParam);
    case WM_PAINT:
        Paint(wnd, b);
        return 0;
    case WM_ERASEBKGND:
        // Paint covers the whole client area, so erasing first would just add flicker.
        return 1;
    case WM_ENABLE:
        InvalidateRect(wnd, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE:
        // Asks a dialog to leave the arrow keys to the bar instead of moving the focus with them.
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click and has to scroll like the first.
    case WM_LBUTTONDBLCLK: {
        if (IsGrip(wnd) || IsDisabled(wnd, b))
            return 0;
        const Layout l = LayoutOf(wnd, b, b.Pos);
        const int offset = OffsetOf(wnd, lParam);
        const Part part = PartAt(l, offset);
        if (part == Part::None)
            return 0;
        if ((part == Part::FirstArrow && (b.DisabledArrows & ESB_DISABLE_LTUP)) ||
            (part == Part::LastArrow && (b.DisabledArrows & ESB_DISABLE_RTDN)))
            return 0;
        SetCapture(wnd);
        b.Pressed = part;
        if (part == Part::Thumb) {
            b.Tracking = true;
            b.TrackPos = b.Pos;
            // Remembers where the thumb was gripped, so it does not jump to the pointer: a press
            // at 46 on a thumb starting at 41 keeps 5.
            b.ThumbGrab = offset - l.ThumbStart;
        } else {
            StartRepeat(wnd, b, part);
        }
        InvalidateRect(wnd, nullptr, TRUE);
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (!b.Tracking)
            return 0;
        const Layout l = LayoutOf(wnd, b, b.Pos);
        const int track = l.Length - 2 * l.Arrow - l.ThumbLength;
        int pos = b.Min;
        if (track > 0) {
            const int start = std::clamp(OffsetOf(wnd, lParam) - b.ThumbGrab - l.Arrow, 0, track);
            // The inverse of the thumb placement in LayoutOf, with half of track added to round to
            // the nearest position. Over 50 pixels and 20 steps, start 14 gives (280 + 25) / 50 =
            // 6, where plain division gives 5.
            pos = b.Min + int((std::int64_t(start) * (MaxPos(b) - b.Min) + track / 2) / track);
        }
        // Moves that stay within one position send nothing.
        if (pos != b.TrackPos) {
            b.TrackPos = pos;
            Notify(wnd, SB_THUMBTRACK, pos);
            InvalidateRect(wnd, nullptr, TRUE);
        }
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
        // A single press ends once. Pressed is cleared before ReleaseCapture, so a
        // WM_CAPTURECHANGED caused by that call stops here.
        if (b.Pressed == Part::None)
            return 0;
        const bool wasTracking = b.Tracking;
        b.Pressed = Part::None;
        b.Tracking = false;
        KillTimer(wnd, kScrollBarRepeatTimer);
        if (msg == WM_LBUTTONUP && GetCapture() == wnd)
            ReleaseCapture();
        if (wasTracking)
            Notify(wnd, SB_THUMBPOSITION, b.TrackPos);
        Notify(wnd, SB_ENDSCROLL, 0);
        InvalidateRect(wnd, nullptr, TRUE);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kScrollBarRepeatTimer && b.Pressed != Part::None && !b.Tracking) {
            SetTimer(wnd, kScrollBarRepeatTimer, kScrollRepeatInterval, nullptr);
            // A page repeat stops once the thumb reaches the pointer's place.
            POINT cursor;
            // WM_TIMER carries no pointer position, so it is asked for on each tick.
            GetCursorPos(&cursor);
            ScreenToClient(wnd, &cursor);
            const Layout l = LayoutOf(wnd, b, b.Pos);
            const Part now = PartAt(l, IsVertical(wnd) ? cursor.Y : cursor.X);
            if (now == b.Pressed)
                Notify(wnd, b.RepeatCode, 0);
            return 0;
        }
        return DefWindowProc(wnd, msg, wParam, lParam);
    case WM_KEYDOWN: {
        WORD code;
        switch (wParam) {
        // Both pairs of arrow keys work whichever way the bar lies.
        case VK_UP: case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN: case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: return DefWindowProc(wnd, msg, wParam, lParam);
        }
        if (!IsGrip(wnd) && !IsDisabled(wnd, b))
            Notify(wnd, code, 0);
        return 0;
    }
    case WM_KEYUP:
        if (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_PRIOR ||
            wParam == VK_NEXT || wParam == VK_HOME || wParam == VK_END) {
            if (!IsGrip(wnd) && !IsDisabled(wnd, b))
                Notify(wnd, SB_ENDSCROLL, 0);
            return 0;
        }
        return DefWindowProc(wnd, msg, wParam, lParam);

    case SBM_SETPOS: {
        const int previous = b.Pos;
        b.Pos = int(wParam);
        Clamp(b);
        if (lParam)
            InvalidateRect(wnd, nullptr, TRUE);
        // Returns the position from before the change, whereas SBM_SETSCROLLINFO returns the new,
        // clamped one.
        return previous;
    }
    case SBM_GETPOS:
        return b.Pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        const int previous = b.Pos;
        b.Min = int(wParam);
        b.Max = int(lParam);
        // A narrower range can move the position, so it is clamped here too.
        Clamp(b);
        if (msg == SBM_SETRANGEREDRAW)
            InvalidateRect(wnd, nullptr, TRUE);
        return previous;
    }
    case SBM_GETRANGE:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = b.Min;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = b.Max;
        return 0;
    case SBM_ENABLE_ARROWS: {
        const UINT arrows = UINT(wParam) & ESB_DISABLE_BOTH;
        // FALSE tells the sender that nothing changed, not that the message failed.
        if (arrows == b.DisabledArrows)
            return FALSE;
        b.DisabledArrows = arrows;
        InvalidateRect(wnd, nullptr, TRUE);
        return TRUE;
    }
    case SBM_SETSCROLLINFO:
        return SetInfo(wnd, b, reinterpret_cast<const SCROLLINFO*>(lParam), wParam != 0);
    case SBM_GETSCROLLINFO: {
        SCROLLINFO* info = reinterpret_cast<SCROLLINFO*>(lParam);
        if (info == nullptr || (info->fMask & SIF_ALL) == 0)
            return FALSE;
        if (info->fMask & SIF_RANGE) {
            info->nMin = b.Min;
            info->nMax = b.Max;
        }
        if (info->fMask & SIF_PAGE)
            info->nPage = UINT(b.Page);
        if (info->fMask & SIF_POS)
            info->nPos = b.Pos;
        // Outside a drag the tracking position is simply the current one.
        if (info->fMask & SIF_TRACKPOS)
            info->nTrackPos = b.Tracking ? b.TrackPos : b.Pos;
        return TRUE;
    }
    case SBM_GETSCROLLBARINFO: {
        SCROLLBARINFO* info = reinterpret_cast<SCROLLBARINFO*>(lParam);
        if (info == nullptr || info->cbSize != sizeof(SCROLLBARINFO))
            return FALSE;
        RECT window;
        GetWindowRect(wnd, &window);
        info->rcScrollBar = window;
        const Layout l = LayoutOf(wnd, b, b.Tracking ? b.TrackPos : b.Pos);
        info->dxyLineButton = l.Arrow;
        // Thumb bounds are offsets along the bar, while rcScrollBar is in screen coordinates.
        info->xyThumbTop = l.ThumbStart;
        info->xyThumbBottom = l.ThumbStart + l.ThumbLength;
        const DWORD unavailable = 0x0001;  // STATE_SYSTEM_UNAVAILABLE
        const DWORD invisible = 0x8000;    // STATE_SYSTEM_INVISIBLE
        for (DWORD& state : info->rgstate)
            state = 0;
        if (!IsWindowVisible(wnd))
            info->rgstate[0] |= invisible;
        if (IsDisabled(wnd, b))
            info->rgstate[0] |= unavailable;
        // Entry 0 describes the bar as a whole and entry 3 its thumb.
        if (l.ThumbLength == 0)
            info->rgstate[3] |= invisible;
        return TRUE;
    }
    default:
        return DefWindowProc(wnd, msg, wParam, lParam);
    }
}
