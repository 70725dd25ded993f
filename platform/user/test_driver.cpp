/*
 * Drives windows from a test as a user would and reads back what they show. The input functions
 * queue native mouse and key events and then call PumpUntilIdle, so the resulting messages are
 * dispatched before they return. Window searches walk the tree of window objects. ReadPixel and
 * Screenshot compose the top-level surfaces over the desktop colour themselves, while
 * ReadWindowPixel looks at a single surface. AdvanceClock moves the virtual clock from timer to
 * timer, and queued idle actions run one at a time through the headless idle handler.
 */
#include "platform/user/test_driver.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/png_dump.h"
#include "platform/gdi/system_colors.h"
#include "platform/user/keyboard_layout.h"
#include "platform/user/native_opacity.h"
#include "platform/user/user_internal.h"
#include "platform/user/window_surface.h"

#include "platform/rtl/system_info.h"

#include <algorithm>
#include <deque>

using namespace user_internal;

namespace test_driver
{

namespace
{

// Null until the first QueueIdleAction and again after ClearIdleActions.
std::unique_ptr<std::deque<std::function<void()>>> gIdleActions;

// Runs at most one action per call and reports whether there was one.
bool RunIdleAction()
{
    if (!gIdleActions || gIdleActions->empty())
        return false;
    // The action is moved out and removed before it runs, so it may queue further actions or clear
    // the queue without destroying itself in the middle of the call.
    std::function<void()> action = std::move(gIdleActions->front());
    gIdleActions->pop_front();
    action();
    return true;
}

// Depth first: a window is tested before its children, and these before its next sibling. The
// index is a reference shared by the whole recursion, so it counts matches across the tree: with
// index 1, a matching window whose child also matches yields the child.
HWND Search(const std::vector<HWND>& list, const std::function<bool(HWND)>& matches, int& index)
{
    for (HWND wnd : list) {
        Window* window = FindWindowObject(wnd);
        if (!window)
            continue;
        // The decrement runs only for a match, so the index is zero-based among matches.
        if (matches(wnd) && index-- == 0)
            return wnd;
        if (HWND found = Search(window->Children, matches, index))
            return found;
    }
    return nullptr;
}

HWND Find(HWND within, int index, const std::function<bool(HWND)>& matches)
{
    // The window given is not itself a candidate, only what lies below it. If it no longer exists
    // the answer is nullptr, not a search of all windows.
    if (within) {
        Window* window = FindWindowObject(within);
        return window ? Search(window->Children, matches, index) : nullptr;
    }
    return Search(TopLevelWindows(), matches, index);
}

// The CP1251 character a plain key gives, for keys pressed by virtual-key code.
BYTE CharacterOfKey(WORD vk, unsigned modifiers)
{
    // Ctrl makes control characters of letters, a line feed of Return (as the keyboard layout
    // does) and nothing of other keys; Alt keeps the character, which then arrives as WM_SYSCHAR.
    if (modifiers & kCtrl) {
        if (vk == VK_RETURN)
            return '\n';
        // Virtual-key codes of letters equal their capitals, so Ctrl+C gives 'C' - 'A' + 1 = 3.
        // Shift plays no part once Ctrl is down.
        return vk >= 'A' && vk <= 'Z' ? BYTE(vk - 'A' + 1) : 0;
    }
    char out = 0;
    if (TranslateVirtualKey(vk, 0, (modifiers & kShift) ? 1 : 0, GetKeyboardLayout(0), out))
        return BYTE(out);
    return 0;
}

// A drawing target over plain memory, which lets Screenshot compose pixels directly and then wrap
// them in a DC for the PNG writer. Rows follow each other without padding, so the pixel at x, y is
// at y * width + x.
class ScreenPicture : public DrawingTarget
{
public:
    ScreenPicture(int width, int height) : FWidth(width), FHeight(height), FPixels(std::size_t(width) * height) {}
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    PixelView BeginDraw() override { return {FPixels.data(), FWidth, FHeight, FWidth}; }
    void EndDraw(bool) override {}
    std::vector<std::uint32_t>& Pixels() { return FPixels; }

private:
    int FWidth;
    int FHeight;
    std::vector<std::uint32_t> FPixels;
};

}  // namespace

HWND FindWindowByText(const AnsiString& text, HWND within, int index)
{
    return Find(within, index, [&](HWND wnd) { return GetWindowTextString(wnd) == text; });
}

HWND FindWindowByClass(const AnsiString& className, HWND within, int index)
{
    return Find(within, index, [&](HWND wnd) { return GetClassNameString(wnd) == className; });
}

AnsiString ReadText(HWND wnd)
{
    return GetWindowTextString(wnd);
}

// Aims at the middle of the client area: 100 by 40 gives client point 50, 20.
TPoint ScreenPointOf(HWND wnd)
{
    RECT client{};
    GetClientRect(wnd, &client);
    return ScreenPointOf(wnd, {client.Width() / 2, client.Height() / 2});
}

TPoint ScreenPointOf(HWND wnd, const TPoint& client)
{
    POINT point = client;
    ClientToScreen(wnd, &point);
    return point;
}

void MoveMouse(const TPoint& screen)
{
    PostNativeMouse(NativeMouseAction::Move, screen);
    PumpUntilIdle();
}

void Click(const TPoint& screen, MouseButton button)
{
    // All of it is queued before pumping, so that a modal loop started by the press (tracking a
    // button, moving a window) finds the release waiting.
    PostNativeMouse(NativeMouseAction::Move, screen);
    PostNativeMouse(NativeMouseAction::Press, screen, button);
    PostNativeMouse(NativeMouseAction::Release, screen, button);
    PumpUntilIdle();
}

void Click(HWND wnd, MouseButton button)
{
    Click(ScreenPointOf(wnd), button);
}

// Both press and release pairs are queued before pumping, so the second press is already waiting
// while the first is handled.
void DoubleClick(const TPoint& screen)
{
    PostNativeMouse(NativeMouseAction::Move, screen);
    for (int i = 0; i < 2; ++i) {
        PostNativeMouse(NativeMouseAction::Press, screen);
        PostNativeMouse(NativeMouseAction::Release, screen);
    }
    PumpUntilIdle();
}

void DoubleClick(HWND wnd)
{
    DoubleClick(ScreenPointOf(wnd));
}

void Drag(const TPoint& from, const TPoint& to, int steps)
{
    // At least one step is needed, or the mouse would be released at the target without having
    // moved there.
    steps = std::max(1, steps);
    PostNativeMouse(NativeMouseAction::Move, from);
    PostNativeMouse(NativeMouseAction::Press, from);
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing keeps the rounding small and makes the last step land
        // exactly on the target: 0 to 10 in 3 steps gives 3, 6, 10.
        const TPoint at{from.X + (to.X - from.X) * i / steps, from.Y + (to.Y - from.Y) * i / steps};
        PostNativeMouse(NativeMouseAction::Move, at);
    }
    PostNativeMouse(NativeMouseAction::Release, to);
    PumpUntilIdle();
}

void Wheel(const TPoint& screen, int notches)
{
    PostNativeMouse(NativeMouseAction::Move, screen);
    // Negative notches turn the wheel the other way.
    PostNativeMouse(NativeMouseAction::Wheel, screen, MouseButton::Left, notches * WHEEL_DELTA);
    PumpUntilIdle();
}

// Each character becomes a key press where a layout has a key for it, with pumping in between, so
// a window can react before the next one.
void TypeText(const AnsiString& text)
{
    for (char ch : text) {
        SHORT scan = VkKeyScanEx(ch, GetKeyboardLayout(0));
        // When the current layout lacks the character, the key is borrowed from the other one. The
        // active layout is not switched; the character itself travels with the press below.
        if (scan == -1)
            scan = VkKeyScanEx(ch, GetKeyboardLayout(0) == LayoutRussian() ? LayoutUS() : LayoutRussian());
        // Neither layout has a key for it, so the bare character is posted without a key press or
        // release.
        if (scan == -1) {
            PostNativeChar(BYTE(ch));
            PumpUntilIdle();
            continue;
        }
        // VkKeyScanEx packs the key in the low byte and the shift state above it: 'A' on the US
        // layout is 0x141, key 0x41 with Shift.
        const WORD vk = WORD(scan & 0xFF);
        const bool shift = (scan & 0x100) != 0;
        if (shift)
            PostNativeKey(VK_SHIFT, true);
        PostNativeKey(vk, true, BYTE(ch));
        PostNativeKey(vk, false);
        if (shift)
            PostNativeKey(VK_SHIFT, false);
        PumpUntilIdle();
    }
}

// The modifiers go down before the key and come up after it in reverse order, all queued before
// pumping, so they are held around the key as on a real keyboard.
void PressKey(WORD virtualKey, unsigned modifiers)
{
    if (modifiers & kShift)
        PostNativeKey(VK_SHIFT, true);
    if (modifiers & kCtrl)
        PostNativeKey(VK_CONTROL, true);
    if (modifiers & kAlt)
        PostNativeKey(VK_MENU, true);
    PostNativeKey(virtualKey, true, CharacterOfKey(virtualKey, modifiers));
    PostNativeKey(virtualKey, false);
    if (modifiers & kAlt)
        PostNativeKey(VK_MENU, false);
    if (modifiers & kCtrl)
        PostNativeKey(VK_CONTROL, false);
    if (modifiers & kShift)
        PostNativeKey(VK_SHIFT, false);
    PumpUntilIdle();
}

namespace {
// A translucent window's premultiplied pixel over what lies beneath it.
std::uint32_t OverPixel(std::uint32_t source, std::uint32_t beneath)
{
    // The share of the lower pixel that stays visible: a source alpha of 128 keeps 127 parts of
    // 255.
    const std::uint32_t keep = 255 - (source >> 24);
    std::uint32_t result = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
        // The source channel is already multiplied by its alpha, so it is added as it is: 64 at
        // alpha 128 over 255 gives 64 + 255 * 127 / 255 = 191.
        const std::uint32_t channel = ((source >> shift) & 0xFF) + ((beneath >> shift) & 0xFF) * keep / 255;
        // Without the limit, a channel larger than its alpha could carry into the neighbouring
        // one.
        result |= std::min<std::uint32_t>(channel, 255) << shift;
    }
    return result;
}

// The screen's pixel at a point, from the top-level windows at index first and below.
std::uint32_t ScreenPixelFrom(const std::vector<HWND>& tops, std::size_t first, const TPoint& screen)
{
    // Goes from the top down; the first window that shows something at the point decides the
    // pixel.
    for (std::size_t i = first; i < tops.size(); ++i) {
        Window* window = FindWindowObject(tops[i]);
        if (!window || !(window->Style & WS_VISIBLE) || !window->Surface)
            continue;
        const TRect frame = window->WindowRect;
        if (!PtInRect(frame, screen))
            continue;
        const TPoint local{screen.X - frame.Left, screen.Y - frame.Top};
        if (!ShowsWindowPixel(*window, local))
            continue;
        const std::uint32_t pixel = window->Surface->PixelAt(local.X, local.Y);
        // Alpha needs the colour beneath, so the search restarts at the next window down. It ends
        // at a window without pixel alpha or at the desktop colour.
        return window->HasPixelAlpha ? OverPixel(pixel, ScreenPixelFrom(tops, i + 1, screen)) : pixel;
    }
    return PixelFromColorRef(GetSysColor(COLOR_BACKGROUND));
}
} // namespace

COLORREF ReadPixel(const TPoint& screen)
{
    return ColorRefFromPixel(ScreenPixelFrom(TopLevelWindows(), 0, screen));
}

COLORREF ReadWindowPixel(HWND wnd, const TPoint& client)
{
    Window* window = FindWindowObject(wnd);
    if (!window)
        return CLR_INVALID;
    // The pixel is read from the top-level window's surface, so unlike ReadPixel the result does
    // not depend on other top-level windows lying over it.
    Window* top = TopLevelOf(*window);
    if (!top->Surface)
        return CLR_INVALID;
    const TRect clientOnScreen = ClientRectOnScreen(*window);
    const TRect topOnScreen = WindowRectOnScreen(*top);
    // Converts the client point to surface coordinates: a client area at 104 in a window at 100
    // turns x 10 into 14.
    const int x = clientOnScreen.Left - topOnScreen.Left + client.X;
    const int y = clientOnScreen.Top - topOnScreen.Top + client.Y;
    if (x < 0 || y < 0 || x >= top->Surface->Width() || y >= top->Surface->Height())
        return CLR_INVALID;
    return ColorRefFromPixel(top->Surface->PixelAt(x, y));
}

namespace {

// Copies the pixels of one top-level window inside `area` (window coordinates) onto the picture,
// row by row; what the window's surface does not cover comes out as 0, as PixelAt gives it.
void CopyWindowArea(ScreenPicture& picture, WindowSurface& surface, const TRect& frame, TRect area)
{
    // Clips to the window and to the picture at once. A window at -20 starts at its column 20; one
    // at 700 on a picture 800 wide stops at column 100.
    area.Left = std::max<int>({int(area.Left), 0, int(-frame.Left)});
    area.Top = std::max<int>({int(area.Top), 0, int(-frame.Top)});
    area.Right = std::min<int>({int(area.Right), int(frame.Width()), picture.Width() - int(frame.Left)});
    area.Bottom = std::min<int>({int(area.Bottom), int(frame.Height()), picture.Height() - int(frame.Top)});
    if (area.Left >= area.Right || area.Top >= area.Bottom)
        return;
    const PixelView view = surface.View();
    // The surface may be smaller than the frame: a view 90 wide under an area from 0 to 100 covers
    // 90 columns, and the other 10 are filled with 0.
    const int covered = std::clamp(view.Width - int(area.Left), 0, int(area.Right - area.Left));
    for (int y = area.Top; y < area.Bottom; ++y) {
        std::uint32_t* out = picture.Pixels().data() + std::size_t(y + frame.Top) * std::size_t(picture.Width()) +
                             std::size_t(area.Left + frame.Left);
        const int copied = y < view.Height ? covered : 0;
        if (copied > 0)
            std::copy_n(view.Row(y) + area.Left, copied, out);
        std::fill(out + copied, out + (area.Right - area.Left), 0u);
    }
}

}  // namespace

bool Screenshot(const std::string& path)
{
    DisplayBackend* backend = CurrentBackend();
    if (!backend)
        return false;
    const TSize size = backend->ScreenSize();
    ScreenPicture picture(size.cx, size.cy);
    std::fill(picture.Pixels().begin(), picture.Pixels().end(), PixelFromColorRef(GetSysColor(COLOR_BACKGROUND)));
    const std::vector<HWND>& tops = TopLevelWindows();
    // The list starts with the topmost window, so it is painted backwards and higher windows
    // overwrite lower ones.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window* window = FindWindowObject(*it);
        if (!window || !(window->Style & WS_VISIBLE) || !window->Surface)
            continue;
        const TRect frame = window->WindowRect;
        const bool layered = (window->ExStyle & WS_EX_LAYERED) != 0 || window->HasPixelAlpha;
        // Opaque rectangular windows can be copied by whole rows; the pixel-by-pixel path below is
        // kept for layered ones.
        if (!layered && !window->Shape) {
            CopyWindowArea(picture, *window->Surface, frame, TRect{0, 0, frame.Width(), frame.Height()});
            continue;
        }
        if (!layered) {
            // A shaped window shows only inside its shape, whose rectangles never overlap.
            for (const TRect& part : window->Shape->Rects())
                CopyWindowArea(picture, *window->Surface, frame, part);
            continue;
        }
        // A layered window's colour key shows what lies beneath, and its alpha blends onto it.
        for (int y = std::max(0, int(frame.Top)); y < std::min<int>(size.cy, frame.Bottom); ++y)
            for (int x = std::max(0, int(frame.Left)); x < std::min<int>(size.cx, frame.Right); ++x) {
                const TPoint local{x - frame.Left, y - frame.Top};
                if (!ShowsWindowPixel(*window, local))
                    continue;
                std::uint32_t& shown = picture.Pixels()[std::size_t(y) * std::size_t(size.cx) + std::size_t(x)];
                const std::uint32_t pixel = window->Surface->PixelAt(local.X, local.Y);
                // Painting runs from the bottom up, so the picture already holds what lies beneath
                // and no recursion is needed as in ScreenPixelFrom.
                shown = window->HasPixelAlpha ? OverPixel(pixel, shown) : pixel;
            }
    }
    // The DC refers to the local picture, so it must be deleted before this function returns.
    HDC dc = CreateSurfaceDC(&picture);
    if (!dc)
        return false;
    const bool saved = SaveSurfaceAsPng(dc, path);
    DeleteDC(dc);
    return saved;
}

// Returns the number of messages dispatched. The limit stops a window that keeps posting to itself
// from holding the test forever.
int PumpUntilIdle(int limit)
{
    int count = 0;
    while (count < limit) {
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            break;
        if (msg.message == WM_QUIT) {
            // PeekMessage has already removed the quit message, so it is posted again for the
            // outer message loop to see.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        ++count;
    }
    return count;
}

// Stops at each due timer instead of jumping: 250 ms with a timer due every 100 go as 100, 100 and
// 50. Without a headless clock it does nothing.
void AdvanceClock(DWORD milliseconds)
{
    VirtualClock* clock = HeadlessClock();
    if (!clock)
        return;
    // Messages still waiting may start or stop timers, so they are handled before the first due
    // time is read.
    PumpUntilIdle();
    DWORD remaining = milliseconds;
    while (remaining > 0) {
        DWORD due = 0;
        DWORD step = remaining;
        if (NextTimerDue(GetCurrentThreadId(), due)) {
            // The signed difference stays right when the tick count wraps: due 5 at time
            // 0xFFFFFFFB gives 10.
            const int until = int(due - clock->Now());
            // A timer already due gives 0 or less; the clock then moves by 1 ms, so the loop
            // always comes to an end.
            if (until > 0 && DWORD(until) < step)
                step = DWORD(until);
            else if (until <= 0)
                step = std::min<DWORD>(remaining, 1);
        }
        clock->Advance(step);
        remaining -= step;
        PumpUntilIdle();
    }
}

void QueueIdleAction(std::function<void()> action)
{
    if (!gIdleActions)
        gIdleActions = std::make_unique<std::deque<std::function<void()>>>();
    gIdleActions->push_back(std::move(action));
    // Set on each call, since ClearIdleActions takes the handler away again.
    SetHeadlessIdleHandler(&RunIdleAction);
}

void ClearIdleActions()
{
    // Drops the actions that have not run yet.
    gIdleActions.reset();
    SetHeadlessIdleHandler(nullptr);
}

}  // namespace test_driver
