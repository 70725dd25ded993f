/*
 * Gives windows their own scroll bars in the frame, and offers the scroll calls for both these and
 * scroll bar controls. The numbers of a window's two bars hang on its Window object, while the
 * style bits decide whether a bar is there. The frame hooks cut the bars out of the client area,
 * paint them, hit-test them and run a modal loop for a press. That loop sends requests to the
 * window and moves the thumb by TrackPos; Pos changes through SetScrollInfo, which clamps it. Sent
 * messages can destroy the window, so state is looked up again after them.
 */
#include "platform/user/scroll_bars.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/user_drawing.h"
#include "platform/rtl/sync.h"
#include "platform/user/absent_libraries.h"
#include "platform/user/system_metrics.h"
#include "platform/user/user_internal.h"
#include "platform/user/window_object.h"

#include <algorithm>
#include <cstdint>

namespace {
// The parts of a bar, in order along it.
enum class BarPart
{
    None,
    LineUp,
    PageUp,
    Thumb,
    PageDown,
    LineDown,
};

// One bar's numbers and interaction state. IsNothingToScroll marks a bar kept visible but
// disabled by SIF_DISABLENOSCROLL; DisabledArrows holds the ESB_ bits of EnableScrollBar.
struct BarState
{
    int Min = 0;
    int Max = 100;
    UINT Page = 0;
    int Pos = 0;
    bool IsNothingToScroll = false;
    UINT DisabledArrows = ESB_ENABLE_BOTH;
    bool IsTracking = false;
    // The position under the dragged thumb, meaningful while IsTracking is set.
    int TrackPos = 0;
    BarPart Pressed = BarPart::None;
};

// Owned by the window through its ScrollBars pointer. The array is indexed by SB_HORZ and SB_VERT,
// which are 0 and 1, so IsWindowBar must be checked before indexing.
class WindowScrollBars : public WindowExtra
{
public:
    BarState Bars[2];
};

// The timer id of arrow and page repeats; far above the ids callers choose.
constexpr UINT_PTR kRepeatTimerId = 0xFFFFFFF0u;

bool IsWindowBar(int bar)
{
    return bar == SB_HORZ || bar == SB_VERT;
}
DWORD StyleBit(int bar)
{
    return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

// Finds the window's bar numbers, or attaches default ones if create is set. The returned pointer
// lasts as long as the window keeps the object, so it must not be held across code that may
// destroy the window.
WindowScrollBars* BarsOf(Window& window, bool create)
{
    if (auto* bars = dynamic_cast<WindowScrollBars*>(window.ScrollBars.get()))
        return bars;
    if (!create)
        return nullptr;
    auto bars = std::make_unique<WindowScrollBars>();
    WindowScrollBars* raw = bars.get();
    window.ScrollBars = std::move(bars);
    return raw;
}

BarState* StateOf(HWND wnd, int bar, bool create, Window** windowOut = nullptr)
{
    Window* window = CheckWindowObject(wnd);
    if (window == nullptr || !IsWindowBar(bar))
        return nullptr;
    // Set even when there is no state to return, which lets GetScrollInfo tell a bad window from a
    // window without bar numbers.
    if (windowOut != nullptr)
        *windowOut = window;
    WindowScrollBars* bars = BarsOf(*window, create);
    return bars != nullptr ? &bars->Bars[bar] : nullptr;
}

std::int64_t RangeOf(const BarState& s)
{
    // Counts both ends, so 0..100 is 101 positions. 64 bits are needed because the full int range
    // has 4294967296.
    return std::int64_t(s.Max) - s.Min + 1;
}

// Nothing to scroll: an empty range, or a page that shows all of it.
bool HasNothingToScroll(const BarState& s)
{
    return s.Max <= s.Min || std::int64_t(s.Page) >= RangeOf(s);
}

// Restores the limits after a change: Page at most the range, then Pos between Min and the last
// full page. With 0..99, Page 10 and Pos 95, highest is 99 - 9 = 90 and Pos becomes 90. An
// inverted range leaves Page 0 and Pos at Min.
void Clamp(BarState& s)
{
    const std::int64_t range = std::max<std::int64_t>(RangeOf(s), 0);
    if (std::int64_t(s.Page) > range)
        s.Page = UINT(range);
    const std::int64_t highest = std::int64_t(s.Max) - std::max<std::int64_t>(std::int64_t(s.Page) - 1, 0);
    s.Pos = int(std::clamp<std::int64_t>(s.Pos, s.Min, std::max<std::int64_t>(highest, s.Min)));
}

TRect ClientInWindow(const Window& window)
{
    const TRect frame = WindowRectOnScreen(window);
    TRect client = ClientRectOnScreen(window);
    // Window coordinates start at the frame's corner, the origin that a window DC paints from.
    OffsetRect(client, -frame.Left, -frame.Top);
    return client;
}

// Finds a bar's place in window coordinates, just outside the client edge from which
// AdjustClientForScrollBars took its strip. Returns false when the style bit is off or the strip
// is empty.
bool BarRect(const Window& window, int bar, TRect& rect)
{
    if ((window.Style & StyleBit(bar)) == 0)
        return false;
    const TRect client = ClientInWindow(window);
    if (bar == SB_VERT) {
        const int width = GetSystemMetrics(SM_CXVSCROLL);
        if (window.ExStyle & WS_EX_LEFTSCROLLBAR)
            rect = {client.Left - width, client.Top, client.Left, client.Bottom};
        else
            rect = {client.Right, client.Top, client.Right + width, client.Bottom};
    } else {
        rect = {client.Left, client.Bottom, client.Right, client.Bottom + GetSystemMetrics(SM_CYHSCROLL)};
    }
    return rect.Right > rect.Left && rect.Bottom > rect.Top;
}

// Where things lie along a bar: offsets from its top or left edge.
struct BarLayout
{
    TRect Rect{}; // window coordinates
    bool IsVertical = false;
    int Length = 0;
    int Arrow = 0;
    bool HasThumb = false;
    int ThumbStart = 0;
    int ThumbEnd = 0;
    // Equals the highest position that Clamp allows, less Min.
    std::int64_t Steps = 0; // positions the thumb can take, minus one
    int Travel = 0;         // pixels the thumb can move
};

bool IsBarDisabled(const BarState& s, HWND wnd)
{
    return s.IsNothingToScroll || s.DisabledArrows == ESB_DISABLE_BOTH || !IsWindowEnabled(wnd);
}

// Computes where the arrows and thumb lie. For length 232, thickness 16, range 0..99 and Page 20,
// the track is 200, the thumb 40 (if kMinThumbLength is no larger), Steps 80 and Travel 160; Pos
// 40 then puts the thumb at 16 + 160 * 40 / 80 = 96.
BarLayout Layout(const TRect& rect, bool vertical, const BarState& s, bool disabled)
{
    BarLayout l;
    l.Rect = rect;
    l.IsVertical = vertical;
    l.Length = vertical ? rect.Height() : rect.Width();
    const int thickness = vertical ? rect.Width() : rect.Height();
    l.Arrow = std::min(thickness, l.Length / 2);
    const int track = l.Length - 2 * l.Arrow;
    // A disabled bar keeps its arrows but has no thumb, so PartAt finds nothing between them.
    if (disabled || track <= 0)
        return l;
    const std::int64_t range = RangeOf(s);
    // The division is reached with a page above zero, and Clamp keeps such a page within the
    // range, so the range is not zero here.
    int thumb = s.Page == 0
                    ? GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB)
                    : int(std::max<std::int64_t>(kMinThumbLength, track * std::int64_t(s.Page) / range));
    // A thumb that does not fit is left out and not shortened.
    if (thumb > track)
        return l;
    l.HasThumb = true;
    // No page counts as a page of one, so 0..100 gives 100 steps.
    l.Steps = range - std::max<std::int64_t>(s.Page, 1);
    l.Travel = track - thumb;
    const int pos = s.IsTracking ? s.TrackPos : s.Pos;
    const std::int64_t offset =
        l.Steps > 0 ? std::int64_t(l.Travel) * (std::int64_t(pos) - s.Min) / l.Steps : 0;
    l.ThumbStart = l.Arrow + int(std::clamp<std::int64_t>(offset, 0, l.Travel));
    l.ThumbEnd = l.ThumbStart + thumb;
    return l;
}

bool LayoutOf(Window& window, int bar, BarLayout& layout)
{
    TRect rect{};
    // A window created with the scroll style may have no numbers yet; it gets the defaults of
    // BarState, and PaintBar can then rely on them being there.
    WindowScrollBars* bars = BarsOf(window, /*create=*/true);
    if (!BarRect(window, bar, rect))
        return false;
    const BarState& s = bars->Bars[bar];
    layout = Layout(rect, bar == SB_VERT, s, IsBarDisabled(s, window.Handle));
    return true;
}

// The position a thumb starting at `thumbStart` stands for.
int PositionFromThumb(const BarLayout& l, const BarState& s, int thumbStart)
{
    if (!l.HasThumb || l.Travel <= 0)
        return s.Min;
    const std::int64_t moved = std::clamp(thumbStart - l.Arrow, 0, l.Travel);
    // The inverse of Layout, rounded to the nearest position. With Travel 160 and Steps 80, a
    // thumb at 96 behind a 16 pixel arrow has moved 80, and (6400 + 80) / 160 gives 40. The far
    // end, 160, gives 80.
    return int(s.Min + (moved * l.Steps + l.Travel / 2) / l.Travel);
}

BarPart PartAt(const BarLayout& l, int offset)
{
    // Offsets past the ends belong to no part, so dragging off the bar releases a held arrow on
    // screen.
    if (offset < 0 || offset >= l.Length)
        return BarPart::None;
    if (offset < l.Arrow)
        return BarPart::LineUp;
    if (offset >= l.Length - l.Arrow)
        return BarPart::LineDown;
    if (!l.HasThumb)
        return BarPart::None;
    if (offset < l.ThumbStart)
        return BarPart::PageUp;
    if (offset < l.ThumbEnd)
        return BarPart::Thumb;
    return BarPart::PageDown;
}

// Turns a stretch along the bar into a window rectangle as wide as the bar is thick.
TRect PartRect(const BarLayout& l, int from, int to)
{
    const TRect& r = l.Rect;
    return l.IsVertical ? TRect{r.Left, r.Top + from, r.Right, r.Top + to}
                        : TRect{r.Left + from, r.Top, r.Left + to, r.Bottom};
}

bool IsArrowDisabled(const BarState& s, HWND wnd, bool first)
{
    // An arrow is off when the whole bar is, or when its own ESB_ bit is set.
    return IsBarDisabled(s, wnd) || (s.DisabledArrows & (first ? ESB_DISABLE_LTUP : ESB_DISABLE_RTDN)) != 0;
}

// The classic track: a checkerboard of the highlight and face colours.
void FillTrack(HDC dc, const TRect& area, bool pressed)
{
    if (area.Right <= area.Left || area.Bottom <= area.Top)
        return;
    if (pressed) {
        FillRect(dc, &area, GetSysColorBrush(COLOR_3DDKSHADOW));
        return;
    }
    static constexpr BYTE kChecker[16] = {0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0,
                                          0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0};
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, kChecker);
    HBRUSH brush = pattern != nullptr ? CreatePatternBrush(pattern) : nullptr;
    // If the pattern cannot be made, the track is still filled, in the plain scroll bar colour.
    if (brush == nullptr) {
        FillRect(dc, &area, GetSysColorBrush(COLOR_SCROLLBAR));
    } else {
        // A monochrome pattern takes its two colours from the DC's text and background colours.
        // The DC belongs to the caller, so both are put back afterwards.
        const COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
        const COLORREF oldBk = SetBkColor(dc, GetSysColor(COLOR_3DFACE));
        FillRect(dc, &area, brush);
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBk);
        DeleteObject(brush);
    }
    // Freed here on both paths, also when the bitmap was made but the brush was not.
    if (pattern != nullptr)
        DeleteObject(pattern);
}

void PaintBar(HDC dc, Window& window, int bar)
{
    BarLayout l;
    if (!LayoutOf(window, bar, l))
        return;
    const BarState& s = BarsOf(window, true)->Bars[bar];
    const HWND wnd = window.Handle;
    const bool vertical = l.IsVertical;
    // Draws one arrow button; a disabled arrow is drawn inactive and does not show as pressed.
    auto arrow = [&](int from, int to, UINT glyph, bool first, BarPart part) {
        TRect r = PartRect(l, from, to);
        UINT state = glyph;
        if (IsArrowDisabled(s, wnd, first))
            state |= DFCS_INACTIVE;
        else if (s.Pressed == part)
            state |= DFCS_PUSHED | DFCS_FLAT;
        DrawFrameControl(dc, &r, DFC_SCROLL, state);
    };
    arrow(0, l.Arrow, vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT, true, BarPart::LineUp);
    arrow(l.Length - l.Arrow, l.Length, vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT, false, BarPart::LineDown);
    // With no thumb there are no page areas, so the track is one unpressed strip.
    if (!l.HasThumb) {
        FillTrack(dc, PartRect(l, l.Arrow, l.Length - l.Arrow), false);
        return;
    }
    FillTrack(dc, PartRect(l, l.Arrow, l.ThumbStart), s.Pressed == BarPart::PageUp);
    FillTrack(dc, PartRect(l, l.ThumbEnd, l.Length - l.Arrow), s.Pressed == BarPart::PageDown);
    TRect thumb = PartRect(l, l.ThumbStart, l.ThumbEnd);
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

// Fills the square where the bars meet, which belongs to neither of them. It exists when both bars
// are there: its width comes from the vertical bar and its height from the horizontal one.
void PaintCorner(HDC dc, Window& window)
{
    TRect vertical{}, horizontal{};
    if (!BarRect(window, SB_VERT, vertical) || !BarRect(window, SB_HORZ, horizontal))
        return;
    TRect corner{vertical.Left, horizontal.Top, vertical.Right, horizontal.Bottom};
    FillRect(dc, &corner, GetSysColorBrush(COLOR_3DFACE));
    // The grip suits the bottom right corner, so it is left out when the vertical bar is on the
    // left.
    if ((window.Style & WS_THICKFRAME) && !(window.ExStyle & WS_EX_LEFTSCROLLBAR))
        DrawFrameControl(dc, &corner, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

void RedrawBar(HWND wnd, int bar)
{
    Window* window = FindWindowObject(wnd);
    if (window == nullptr || !IsWindowVisible(wnd) || (window->Style & StyleBit(bar)) == 0)
        return;
    // A bar follows every change of its numbers, many of them in a row when rows are measured
    // or a range grows: the screen gets the bar with the window's next picture.
    user_internal::DeferPresents presentWithWindow;
    HDC dc = GetWindowDC(wnd);
    if (dc == nullptr)
        return;
    PaintBar(dc, *window, bar);
    ReleaseDC(wnd, dc);
}

// SWP_FRAMECHANGED makes the window work out its client area again, while the other flags keep its
// place, size, order and activation.
void RecalculateFrame(HWND wnd)
{
    SetWindowPos(wnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Adds or removes the style bits of the bars named and recalculates the frame when any changed.
void SetBarsVisible(HWND wnd, DWORD bits, bool visible)
{
    Window* window = FindWindowObject(wnd);
    if (window == nullptr)
        return;
    const DWORD before = window->Style;
    if (visible)
        window->Style |= bits;
    else
        window->Style &= ~bits;
    // Recalculating the frame can run the window's own code, so callers must look the window up
    // again before using it.
    if (window->Style != before)
        RecalculateFrame(wnd);
}

UINT ScrollMessage(int bar)
{
    return bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
}

WORD RequestOf(BarPart part)
{
    switch (part) {
    case BarPart::LineUp:
        return SB_LINEUP;
    case BarPart::PageUp:
        return SB_PAGEUP;
    case BarPart::PageDown:
        return SB_PAGEDOWN;
    case BarPart::LineDown:
        return SB_LINEDOWN;
    default:
        return SB_ENDSCROLL;
    }
}

// The offset along the bar of a screen point; false when the window went away.
bool OffsetAlong(HWND wnd, int bar, const TPoint& screen, BarLayout& layout, int& offset)
{
    Window* window = FindWindowObject(wnd);
    // The layout is computed anew each time, since a scroll handler may have changed the numbers
    // since the last call.
    if (window == nullptr || !LayoutOf(*window, bar, layout))
        return false;
    const TRect frame = WindowRectOnScreen(*window);
    // With the frame's top at 100 and the bar 30 below it, a point at y 150 lies at offset 20.
    offset =
        layout.IsVertical ? screen.Y - frame.Top - layout.Rect.Top : screen.X - frame.Left - layout.Rect.Left;
    return true;
}

void SetPressed(HWND wnd, int bar, BarPart part)
{
    BarState* s = StateOf(wnd, bar, false);
    // An unchanged part costs no repaint, so this can be called on each mouse move.
    if (s == nullptr || s->Pressed == part)
        return;
    s->Pressed = part;
    RedrawBar(wnd, bar);
}

void Notify(HWND wnd, int bar, WORD request, int pos)
{
    // The zero lParam tells the window that the request comes from its own bar; a scroll bar
    // control puts its handle there.
    if (IsWindow(wnd))
        SendMessage(wnd, ScrollMessage(bar), MAKEWPARAM(request, WORD(pos)), 0);
}

// The modal loop of one press on a bar. It runs until the button goes up, the capture is taken
// away or the window goes; other messages are dispatched as usual meanwhile.
void TrackBar(HWND wnd, int bar, const TPoint& start)
{
    BarLayout layout;
    int offset = 0;
    if (!OffsetAlong(wnd, bar, start, layout, offset))
        return;
    BarState* s = StateOf(wnd, bar, false);
    if (s == nullptr || IsBarDisabled(*s, wnd))
        return;
    const BarPart part = PartAt(layout, offset);
    if (part == BarPart::None)
        return;
    if ((part == BarPart::LineUp && IsArrowDisabled(*s, wnd, true)) ||
        (part == BarPart::LineDown && IsArrowDisabled(*s, wnd, false)))
        return;

    const bool isThumb = part == BarPart::Thumb;
    // Where in the thumb the press landed; subtracting it later keeps that spot under the pointer.
    const int grab = offset - layout.ThumbStart;
    // Kept in screen coordinates and updated on moves, so timer repeats know the pointer's place.
    TPoint pointer = start;
    // One arrow or page request. A page press repeats only while the pointer stays over the page
    // area: once the thumb reaches the pointer the part under it is the thumb, and the press
    // stops acting until the pointer moves back onto the page area.
    auto request = [&] {
        Notify(wnd, bar, RequestOf(part), 0);
        BarLayout now;
        int at = 0;
        // The request may have moved the thumb under the pointer, so the part is tested again
        // after it.
        if (OffsetAlong(wnd, bar, pointer, now, at) && PartAt(now, at) != part)
            SetPressed(wnd, bar, BarPart::None);
    };
    SetCapture(wnd);
    if (isThumb) {
        // Tracking starts before the repaint, because Layout chooses between TrackPos and Pos by
        // this flag.
        s->IsTracking = true;
        s->TrackPos = s->Pos;
        SetPressed(wnd, bar, BarPart::Thumb);
    } else {
        SetPressed(wnd, bar, part);
        // The first step comes at once, and the timer follows with the longer first delay.
        request();
        SetTimer(wnd, kRepeatTimerId, kScrollFirstRepeatDelay, nullptr);
    }

    MSG msg{};
    // A handler may destroy the window or take the capture during any dispatched message, and
    // either ends the press.
    while (IsWindow(wnd) && GetCapture() == wnd) {
        const BOOL got = GetMessage(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(int(msg.wParam)); // the outer loop must see it too
            break;
        }
        // The button release is used up here and not dispatched.
        if (got == -1 || msg.message == WM_LBUTTONUP)
            break;
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == wnd) {
            pointer = LParamToPoint(msg.lParam);
            ClientToScreen(wnd, &pointer);
            if (!OffsetAlong(wnd, bar, pointer, layout, offset))
                break;
            // Messages handled since the last turn may have ended the window's state, so the
            // pointer is fetched again.
            s = StateOf(wnd, bar, false);
            if (s == nullptr)
                break;
            if (isThumb) {
                const int pos = PositionFromThumb(layout, *s, offset - grab);
                if (pos != s->TrackPos) {
                    // Stored before the notification, so a handler that calls GetScrollInfo reads
                    // the full value as nTrackPos; the message itself carries 16 bits.
                    s->TrackPos = pos;
                    RedrawBar(wnd, bar);
                    Notify(wnd, bar, SB_THUMBTRACK, pos);
                }
            } else {
                // Moving off the pressed part shows it released and pauses the repeats; coming
                // back presses it again.
                SetPressed(wnd, bar, PartAt(layout, offset) == part ? part : BarPart::None);
            }
            continue;
        }
        if (msg.message == WM_TIMER && msg.hwnd == wnd && msg.wParam == kRepeatTimerId) {
            // Setting the same timer again replaces the first delay with the repeat interval.
            SetTimer(wnd, kRepeatTimerId, kScrollRepeatInterval, nullptr);
            s = StateOf(wnd, bar, false);
            // Skips the step while the pointer is off the part, but leaves the timer running for
            // its return.
            if (s != nullptr && s->Pressed == part)
                request();
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }

    if (!isThumb && IsWindow(wnd))
        KillTimer(wnd, kRepeatTimerId);
    if (isThumb) {
        // Sent while IsTracking is still set, so the handler can read the final position in full
        // as nTrackPos.
        if (BarState* now = StateOf(wnd, bar, false))
            Notify(wnd, bar, SB_THUMBPOSITION, now->TrackPos);
        // Looked up again because the handler may have destroyed the window.
        if (BarState* now = StateOf(wnd, bar, false))
            now->IsTracking = false;
    }
    SetPressed(wnd, bar, BarPart::None);
    // With tracking over, the thumb is drawn at Pos and goes back to its old place unless the
    // handler set a new one.
    RedrawBar(wnd, bar);
    if (GetCapture() == wnd)
        ReleaseCapture();
    // Goes out last, after the capture has been given up.
    Notify(wnd, bar, SB_ENDSCROLL, 0);
}

// Builds the state bits of one part. The first flag picks which arrow's ESB_ bit counts and has no
// effect on the other parts.
DWORD PartState(const BarState& s, HWND wnd, BarPart part, bool first)
{
    DWORD state = 0;
    if (part == BarPart::LineUp || part == BarPart::LineDown) {
        if (IsArrowDisabled(s, wnd, first))
            state |= STATE_SYSTEM_UNAVAILABLE;
    } else if (IsBarDisabled(s, wnd)) {
        state |= STATE_SYSTEM_UNAVAILABLE;
    }
    if (s.Pressed == part)
        state |= STATE_SYSTEM_PRESSED;
    return state;
}

// Sets the error and returns FALSE, so a call can refuse its arguments in one statement.
BOOL Invalid()
{
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Non-client hooks.

void AdjustClientForScrollBars(HWND wnd, TRect& client)
{
    Window* window = FindWindowObject(wnd);
    if (window == nullptr)
        return;
    if (window->Style & WS_VSCROLL) {
        const int width = GetSystemMetrics(SM_CXVSCROLL);
        if (window->ExStyle & WS_EX_LEFTSCROLLBAR)
            client.Left = std::min(client.Right, client.Left + width);
        else
            client.Right = std::max(client.Left, client.Right - width);
    }
    if (window->Style & WS_HSCROLL)
        client.Bottom = std::max(client.Top, client.Bottom - GetSystemMetrics(SM_CYHSCROLL));
}

void PaintWindowScrollBars(HWND wnd, HDC windowDC)
{
    Window* window = FindWindowObject(wnd);
    if (window == nullptr || windowDC == nullptr)
        return;
    PaintBar(windowDC, *window, SB_VERT);
    PaintBar(windowDC, *window, SB_HORZ);
    // The corner needs both bars present and does nothing otherwise.
    PaintCorner(windowDC, *window);
}

int HitTestScrollBars(HWND wnd, TPoint screen)
{
    Window* window = FindWindowObject(wnd);
    if (window == nullptr)
        return HTNOWHERE;
    const TRect frame = WindowRectOnScreen(*window);
    const TPoint local{screen.X - frame.Left, screen.Y - frame.Top};
    TRect rect{};
    if (BarRect(*window, SB_VERT, rect) && PtInRect(rect, local))
        return HTVSCROLL;
    if (BarRect(*window, SB_HORZ, rect) && PtInRect(rect, local))
        return HTHSCROLL;
    // The corner between two bars lands here as well, since it lies in neither rectangle.
    return HTNOWHERE;
}

void TrackWindowScrollBar(HWND wnd, int hitCode, TPoint screen)
{
    if (hitCode == HTVSCROLL)
        TrackBar(wnd, SB_VERT, screen);
    else if (hitCode == HTHSCROLL)
        TrackBar(wnd, SB_HORZ, screen);
}

// ---------------------------------------------------------------------------------------------
// The calls.

int SetScrollInfo(HWND wnd, int bar, const SCROLLINFO* info, BOOL redraw)
{
    if (bar == SB_CTL)
        return int(SendMessage(wnd, SBM_SETSCROLLINFO, WPARAM(redraw), reinterpret_cast<LPARAM>(info)));
    // The form four bytes shorter lacks the final nTrackPos, which this call does not read.
    if (info == nullptr || (info->cbSize != sizeof(SCROLLINFO) && info->cbSize != sizeof(SCROLLINFO) - 4)) {
        Invalid();
        return 0;
    }
    Window* window = nullptr;
    BarState* s = StateOf(wnd, bar, true, &window);
    if (s == nullptr) {
        Invalid();
        return 0;
    }
    if (info->fMask & SIF_RANGE) {
        s->Min = info->nMin;
        s->Max = info->nMax;
    }
    if (info->fMask & SIF_PAGE)
        s->Page = info->nPage;
    if (info->fMask & SIF_POS)
        s->Pos = info->nPos;
    // Runs after all the given fields are stored, so a new position is measured against the new
    // range and page.
    Clamp(*s);
    // Copied now because changing the frame below can run window code, after which s may be gone.
    const int pos = s->Pos;
    // A change of position alone does not show or hide the bar.
    if (info->fMask & (SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL)) {
        const bool nothing = HasNothingToScroll(*s);
        const bool keep = (info->fMask & SIF_DISABLENOSCROLL) != 0;
        // With 0..9 and Page 10 there is nothing to scroll: the bar stays but is disabled under
        // SIF_DISABLENOSCROLL, and is hidden without it.
        s->IsNothingToScroll = nothing && keep;
        const DWORD before = window->Style;
        SetBarsVisible(wnd, StyleBit(bar), !nothing || keep);
        // A bar that appeared or went away was painted with the recalculated frame.
        const Window* after = FindWindowObject(wnd);
        if (after == nullptr || after->Style != before)
            return pos;
    }
    if (redraw)
        RedrawBar(wnd, bar);
    return pos;
}

BOOL GetScrollInfo(HWND wnd, int bar, SCROLLINFO* info)
{
    if (bar == SB_CTL)
        return SendMessage(wnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) != 0 ? TRUE : FALSE;
    if (info == nullptr || (info->fMask & SIF_ALL) == 0)
        return Invalid();
    Window* window = nullptr;
    BarState* s = StateOf(wnd, bar, false, &window);
    // Also taken when the bar is not SB_HORZ or SB_VERT, as StateOf then returns before it sets
    // the window.
    if (window == nullptr)
        return FALSE;
    // A window that has the style but no numbers yet answers with the defaults, 0..100 at position
    // 0.
    if (s == nullptr && (window->Style & StyleBit(bar)) == 0)
        return Invalid();
    const BarState values = s != nullptr ? *s : BarState{};
    if (info->fMask & SIF_RANGE) {
        info->nMin = values.Min;
        info->nMax = values.Max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = values.Page;
    if (info->fMask & SIF_POS)
        info->nPos = values.Pos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = values.IsTracking ? values.TrackPos : values.Pos;
    return TRUE;
}

int SetScrollPos(HWND wnd, int bar, int pos, BOOL redraw)
{
    if (bar == SB_CTL)
        return int(SendMessage(wnd, SBM_SETPOS, WPARAM(pos), redraw));
    // Read first, because SetScrollInfo returns the new position and not the old one.
    const int previous = GetScrollPos(wnd, bar);
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = pos;
    SetScrollInfo(wnd, bar, &info, redraw);
    return previous;
}

int GetScrollPos(HWND wnd, int bar)
{
    if (bar == SB_CTL)
        return int(SendMessage(wnd, SBM_GETPOS, 0, 0));
    SCROLLINFO info;
    info.fMask = SIF_POS;
    // Zero is also the answer on failure, so it does not prove that the bar stands at zero.
    return GetScrollInfo(wnd, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND wnd, int bar, int minPos, int maxPos, BOOL redraw)
{
    if (bar == SB_CTL)
        return SendMessage(wnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, WPARAM(minPos), maxPos) != 0
                   ? TRUE
                   : FALSE;
    // The distance is taken in 64 bits and must fit an int: -1..2147483647 spans 2147483648 and is
    // refused.
    if (std::int64_t(maxPos) - minPos > 0x7FFFFFFF)
        return Invalid();
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMin = minPos;
    info.nMax = maxPos;
    // Checked here because SetScrollInfo returns a position, from which a failure could not be
    // told.
    if (StateOf(wnd, bar, true) == nullptr)
        return FALSE;
    SetScrollInfo(wnd, bar, &info, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND wnd, int bar, int* minPos, int* maxPos)
{
    if (minPos == nullptr || maxPos == nullptr)
        return Invalid();
    if (bar == SB_CTL) {
        SendMessage(wnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(minPos), reinterpret_cast<LPARAM>(maxPos));
        return TRUE;
    }
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    if (!GetScrollInfo(wnd, bar, &info)) {
        *minPos = *maxPos = 0;
        return FALSE;
    }
    *minPos = info.nMin;
    *maxPos = info.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND wnd, int bar, BOOL show)
{
    if (bar == SB_CTL) {
        // For SB_CTL the handle is the bar itself, so the whole window is shown or hidden.
        ShowWindow(wnd, show ? SW_SHOW : SW_HIDE);
        return IsWindow(wnd);
    }
    if (CheckWindowObject(wnd) == nullptr)
        return FALSE;
    DWORD bits = 0;
    if (bar == SB_HORZ || bar == SB_BOTH)
        bits |= WS_HSCROLL;
    if (bar == SB_VERT || bar == SB_BOTH)
        bits |= WS_VSCROLL;
    if (bits == 0)
        return Invalid();
    // Just the style bits change; range, page and position are kept for when the bar comes back.
    SetBarsVisible(wnd, bits, show != FALSE);
    return TRUE;
}

BOOL EnableScrollBar(HWND wnd, UINT bar, UINT arrows)
{
    if (bar == UINT(SB_CTL))
        return SendMessage(wnd, SBM_ENABLE_ARROWS, arrows, 0) != 0 ? TRUE : FALSE;
    // ESB_DISABLE_BOTH is both arrow bits together, so a larger value has bits that mean nothing
    // here.
    if (CheckWindowObject(wnd) == nullptr || arrows > ESB_DISABLE_BOTH)
        return FALSE;
    bool changed = false;
    for (int b : {SB_HORZ, SB_VERT}) {
        if (bar != UINT(b) && bar != UINT(SB_BOTH))
            continue;
        // The window was checked above and create is set, so there is a state to write to.
        BarState* s = StateOf(wnd, b, true);
        if (s->DisabledArrows != arrows) {
            s->DisabledArrows = arrows;
            changed = true;
            RedrawBar(wnd, b);
        }
    }
    // FALSE also means that the arrows were already as asked.
    return changed ? TRUE : FALSE;
}

BOOL GetScrollBarInfo(HWND wnd, LONG object, SCROLLBARINFO* info)
{
    if (info == nullptr || info->cbSize != sizeof(SCROLLBARINFO))
        return Invalid();
    // With OBJID_CLIENT the handle is a scroll bar control, which fills in the structure itself.
    if (object == OBJID_CLIENT)
        return SendMessage(wnd, SBM_GETSCROLLBARINFO, 0, reinterpret_cast<LPARAM>(info)) != 0 ? TRUE : FALSE;
    const int bar = object == OBJID_VSCROLL ? SB_VERT : object == OBJID_HSCROLL ? SB_HORZ : -1;
    if (bar < 0)
        return Invalid();
    Window* window = CheckWindowObject(wnd);
    if (window == nullptr)
        return FALSE;
    const BarState s = StateOf(wnd, bar, true) != nullptr ? *StateOf(wnd, bar, true) : BarState{};
    // Saved because the reset on the next line wipes it.
    const DWORD size = info->cbSize;
    *info = SCROLLBARINFO{};
    info->cbSize = size;
    BarLayout layout;
    // A bar that is not there is still a good answer: marked invisible, with TRUE returned.
    if (!LayoutOf(*window, bar, layout)) {
        info->rgstate[0] = STATE_SYSTEM_INVISIBLE;
        return TRUE;
    }
    const TRect frame = WindowRectOnScreen(*window);
    info->rcScrollBar = layout.Rect;
    // Layout works in window coordinates, while callers get the rectangle on the screen.
    OffsetRect(info->rcScrollBar, frame.Left, frame.Top);
    info->dxyLineButton = layout.Arrow;
    info->xyThumbTop = layout.ThumbStart;
    info->xyThumbBottom = layout.ThumbEnd;
    info->rgstate[0] = IsBarDisabled(s, wnd) ? STATE_SYSTEM_UNAVAILABLE : 0;
    // A bar squeezed out of the window (its window too small to hold it) is off screen.
    const TRect whole{0, 0, frame.Width(), frame.Height()};
    TRect inside{};
    if (!IntersectRect(inside, layout.Rect, whole) || !IsWindowVisible(wnd))
        info->rgstate[0] |= STATE_SYSTEM_OFFSCREEN;
    info->rgstate[1] = PartState(s, wnd, BarPart::LineUp, true);
    info->rgstate[2] = PartState(s, wnd, BarPart::PageUp, true);
    info->rgstate[3] = PartState(s, wnd, BarPart::Thumb, true);
    info->rgstate[4] = PartState(s, wnd, BarPart::PageDown, false);
    info->rgstate[5] = PartState(s, wnd, BarPart::LineDown, false);
    // Without a thumb there are no page areas either, so the three middle states are replaced, not
    // added to.
    if (!layout.HasThumb)
        info->rgstate[2] = info->rgstate[3] = info->rgstate[4] = STATE_SYSTEM_INVISIBLE;
    return TRUE;
}

bool GetScrollBarRect(HWND wnd, int bar, TRect& rect)
{
    Window* window = FindWindowObject(wnd);
    // The rectangle is in window coordinates; false means a bad window, a bad bar or a bar that is
    // not shown.
    return window != nullptr && IsWindowBar(bar) && BarRect(*window, bar, rect);
}
