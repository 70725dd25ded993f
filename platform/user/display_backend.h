#pragma once

#include "platform/gdi/pixel_view.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <functional>
#include <memory>

class Region;

// What lies beneath the window manager: native top-level windows, their pixels, native input,
// pointer grabs and cursor shapes. The window manager never asks which backend it has; where
// backends differ, it asks HasCapability. No display-system type appears here.
//
// Only top-level windows (no WS_CHILD, or reparented to the desktop) become native windows.
// Children live inside their top-level window's surface.

enum class BackendCapability
{
    NativeWindows,    // windows appear on a real display
    PointerGrab,      // GrabPointer confines native pointer events to one window
    PointerWarp,      // WarpPointer moves the visible pointer
    CursorShapes,     // SetCursorShape changes what the user sees
    WindowShapes,     // SetNativeShape cuts the native window to a region
    SystemSelection,  // the clipboard is shared with other programs
    VirtualTime,      // time moves only when a test advances Clock()
    TranslucentWindows, // a compositor shows windows made with HasAlphaChannel through their alpha
    // A desktop (a window manager) keeps a minimised window as an icon the user can restore it
    // from; without one a minimised window would be lost, so windows are not minimised.
    MinimizedWindows,
};

struct NativeWindowParams
{
    TRect Bounds{};            // screen coordinates, frame included
    bool IsPopup = false;      // placed exactly, undecorated, not managed (menus, hints, drop-downs)
    bool IsTopmost = false;
    bool IsToolWindow = false;
    HWND Owner = nullptr;      // top-level owner, for stacking above it
    // The window's pixels carry a premultiplied alpha the screen is to show (a layered window,
    // with TranslucentWindows); others are opaque whatever their alpha bytes hold.
    bool HasAlphaChannel = false;
    AnsiString Title{};
};

class DisplayBackend
{
public:
    virtual ~DisplayBackend() = default;

    virtual const char* Name() const = 0;
    virtual bool HasCapability(BackendCapability capability) const = 0;
    virtual TSize ScreenSize() const = 0;
    // The screen minus what the desktop keeps for itself (a panel strip), screen coordinates.
    virtual TRect WorkArea() const = 0;
    // The clock timers and message times run on: a virtual one under test, nullptr for the real
    // monotonic clock. The window system installs it as the tick source while it runs.
    virtual TickSource* Clock() { return nullptr; }

    // Native windows. Bounds and visibility are the window manager's decision; the backend
    // mirrors them and reports changes made by the outside world through the input door.
    virtual void CreateNativeWindow(HWND wnd, const NativeWindowParams& params) = 0;
    virtual void DestroyNativeWindow(HWND wnd) = 0;
    virtual void ShowNativeWindow(HWND wnd, bool visible, bool activate) = 0;
    virtual void SetNativeBounds(HWND wnd, const TRect& bounds) = 0;
    // Restacks the native window directly below `below` (nullptr: on top of all).
    virtual void RestackNativeWindow(HWND wnd, HWND below) = 0;
    virtual void SetNativeTitle(HWND wnd, const AnsiString& title) = 0;
    // Window coordinates; nullptr returns to the full rectangle.
    virtual void SetNativeShape(HWND /*wnd*/, const Region* /*shape*/) {}
    virtual void SetNativeFocus(HWND /*wnd*/) {}
    // Whether a window made with HasAlphaChannel shows its pixels' alpha (a layered window once
    // given its per-pixel image) or stays opaque, as it starts.
    virtual void SetNativePixelAlpha(HWND /*wnd*/, bool /*shown*/) {}

    // Shows part of a top-level window's pixels. The view covers the whole window (frame
    // included) and is valid only during the call; dirty is in window coordinates.
    virtual void Present(HWND wnd, const PixelView& pixels, const TRect& dirty) = 0;

    // Moves native input that has arrived into the window system through the Post* door below,
    // waiting up to timeoutMs (INFINITE allowed) for some to arrive. Returns early when WakeUp is
    // called. Called on the GUI thread only.
    virtual void PumpNativeInput(DWORD timeoutMs) = 0;
    // Any thread: ends a PumpNativeInput wait (a worker posted a message).
    virtual void WakeUp() = 0;

    virtual void GrabPointer(HWND wnd) = 0;
    virtual void UngrabPointer() = 0;
    virtual void SetCursorShape(HCURSOR cursor) = 0;
    virtual void WarpPointer(const TPoint& screen) = 0;
};

// ---------------------------------------------------------------------------------------------
// Headless: no display. Deterministic: time is a virtual clock that moves only when a test
// advances it, windows are pixel buffers, input comes from tests through the door below.

struct HeadlessConfig
{
    int ScreenWidth = 1024;
    int ScreenHeight = 768;
    int WorkAreaBottomStrip = 0;      // height of a panel along the bottom edge
    VirtualClock* Clock = nullptr;    // not owned; nullptr gives the backend its own, starting at 0
    bool Composited = false;          // a compositor runs: TranslucentWindows
    bool WindowManager = true;        // a desktop keeps minimised windows: MinimizedWindows
};

std::unique_ptr<DisplayBackend> CreateHeadlessBackend(const HeadlessConfig& config = {});

// The headless backend's virtual clock, or nullptr under another backend.
VirtualClock* HeadlessClock();
// Called when a message loop under the headless backend has nothing to do and would wait: a test
// queues the actions that a user would take while a modal loop runs (answer a dialog). It returns
// true when it did something. With no handler, or one that did nothing, a wait that only another
// thread could end blocks for real until that thread posts.
void SetHeadlessIdleHandler(std::function<bool()> handler);
// How many times Present was called for the window, and the union of the dirty areas since the
// last ResetHeadlessPresentLog (window coordinates). For tests of what reaches the screen.
int HeadlessPresentCount(HWND wnd);
TRect HeadlessPresentedArea(HWND wnd);
void ResetHeadlessPresentLog();
// The title the desktop would show for the native window (its task bar, window lists).
AnsiString HeadlessNativeTitle(HWND wnd);

// ---------------------------------------------------------------------------------------------
// Choosing the backend, once at start-up.

// Takes the backend, installs its clock as the tick source and registers the built-in window
// classes. Calling it again without FinalizeWindowSystem fails (returns false).
bool InitializeWindowSystem(std::unique_ptr<DisplayBackend> backend);
// Destroys the remaining windows, kills timers and hooks, releases the backend and the tick
// source.
void FinalizeWindowSystem();
bool IsWindowSystemInitialized();
// nullptr before InitializeWindowSystem.
DisplayBackend* CurrentBackend();

// ---------------------------------------------------------------------------------------------
// The one door for native input. Backends call these from PumpNativeInput; tests call them
// directly. Input is queued on the window system's GUI thread and turned into messages when a
// message loop takes it: mouse events go to the capture window or to the window under the point
// (WM_NCHITTEST decides, HTTRANSPARENT passes the point on), with WM_SETCURSOR, WM_MOUSEACTIVATE
// on presses, double clicks for classes with CS_DBLCLKS and non-client forms outside the client
// area; keys go to the focus window (or the active window), as WM_SYSKEY* while Alt is held.

enum class MouseButton
{
    Left,
    Right,
    Middle,
};

enum class NativeMouseAction
{
    Move,
    Press,
    Release,
    Wheel,
};

// screen: screen coordinates. wheelDelta: multiples of WHEEL_DELTA, positive away from the user.
void PostNativeMouse(NativeMouseAction action, const TPoint& screen, MouseButton button = MouseButton::Left,
                     int wheelDelta = 0);
// A key going down or up. character is the CP1251 character the keyboard layout produced for it
// (0 for none); TranslateMessage turns it into WM_CHAR.
void PostNativeKey(WORD virtualKey, bool isDown, BYTE character = 0, WORD scanCode = 0, bool isExtended = false);
// Text that arrives without a key (input methods, pasted keystrokes): a WM_CHAR to the focus.
void PostNativeChar(BYTE character);
// The native window's area (window coordinates) must be shown again.
void PostNativeExpose(HWND wnd, const TRect& area);
// The outside world moved or resized the native window (screen coordinates, frame included).
void PostNativeResize(HWND wnd, const TRect& bounds);
// The native window gained or lost the keyboard focus of the display.
void PostNativeFocus(HWND wnd, bool gained);
// The user asked to close the native window: WM_SYSCOMMAND SC_CLOSE.
void PostNativeClose(HWND wnd);
