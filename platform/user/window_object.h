#pragma once

#include "platform/gdi/region.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"
#include "platform/user/window_api.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The window record, shared inside the window manager: the scroll-bar code, the standard window
// classes and the backends read it. Everyone else goes through the Windows-shaped calls.

class WindowSurface;

// Per-window state that another part of the window manager keeps (the window's scroll bars, a
// standard control's model). Freed with the window.
class WindowExtra
{
public:
    virtual ~WindowExtra() = default;
};

struct WindowClassRecord
{
    AnsiString Name;
    ATOM Atom = 0;
    UINT Style = 0;
    WNDPROC Proc = nullptr;
    int ClassExtraBytes = 0;
    int WindowExtraBytes = 0;
    HINSTANCE Instance = nullptr;
    HICON Icon = nullptr;
    HICON SmallIcon = nullptr;
    HCURSOR Cursor = nullptr;
    HBRUSH Background = nullptr;  // a brush, or a system colour index + 1
    AnsiString MenuName;
    std::vector<BYTE> ClassExtra;
    int WindowCount = 0;          // live windows of the class; UnregisterClass refuses while > 0
};

class Window
{
public:
    HWND Handle = nullptr;
    DWORD ThreadId = 0;            // the creating thread, which owns the window and its messages
    WindowClassRecord* Class = nullptr;
    DWORD Style = 0;
    DWORD ExStyle = 0;

    // Both rectangles are in the parent's client coordinates, or screen coordinates for a
    // top-level window, so moving a parent leaves its children's records alone. ClientRect is
    // what WM_NCCALCSIZE answered. Use the helpers below for screen coordinates.
    TRect WindowRect{};
    TRect ClientRect{};

    HWND Parent = nullptr;         // nullptr for top-level windows
    HWND Owner = nullptr;          // top-level windows only
    std::vector<HWND> Children;    // z-order, top first

    WNDPROC Proc = nullptr;        // head of the procedure chain (GWL_WNDPROC)
    LONG_PTR Id = 0;               // GWL_ID: the child id given as the menu handle
    LONG_PTR UserData = 0;         // GWL_USERDATA
    HINSTANCE Instance = nullptr;
    std::vector<BYTE> Extra;       // the class's extra window bytes (cbWndExtra)
    AnsiString Text;               // what DefWindowProc keeps for WM_SETTEXT
    std::vector<std::pair<AnsiString, HANDLE>> Properties;
    HICON BigIcon = nullptr;
    HICON SmallIcon = nullptr;
    HFONT Font = nullptr;          // DefWindowProc does not keep fonts; standard classes may

    // Painting state. Update is in window coordinates (frame included); it is empty when nothing
    // is invalid.
    Region Update;
    bool NeedsErase = false;       // WM_ERASEBKGND due at the next BeginPaint
    bool NeedsNonClientPaint = false;
    bool HasInternalPaint = false; // RDW_INTERNALPAINT: WM_PAINT even with an empty update region
    bool IsRedrawOff = false;      // WM_SETREDRAW FALSE
    bool IsInPaint = false;        // between BeginPaint and EndPaint
    bool IsNonClientActive = false; // the caption shows the active colours (WM_NCACTIVATE)
    // Kept by the list of windows awaiting paint: on it, and the place in the window tree's
    // order (parents before children, siblings top first) of the last numbering that reached it.
    bool IsPaintQueued = false;
    unsigned PaintOrder = 0;
    unsigned PaintOrderPass = 0;

    // SetWindowRgn: window coordinates; clips painting and masks hit testing.
    std::optional<Region> Shape;
    // The visible regions worked out at one geometry generation, one for each combination of
    // ComputeVisibleRegion's switches (whole window, clip children, clip siblings); a generation of
    // 0 is none. Every repaint asks for them, and working one out walks the siblings above.
    struct VisibleRegionMemo
    {
        unsigned Generation = 0;
        Region Visible;
    };
    std::array<VisibleRegionMemo, 8> VisibleRegions;

    // Placement kept while minimised or maximised.
    TRect NormalRect{};
    TPoint MinPosition{-1, -1};
    TPoint MaxPosition{-1, -1};
    bool RestoresToMaximized = false;  // minimised from maximised: SW_RESTORE maximises again

    // Lifetime.
    bool IsCreated = false;        // WM_NCCREATE answered TRUE
    bool IsDestroying = false;     // WM_DESTROY under way or done
    bool HasNativeWindow = false;  // top-level windows mirrored by the backend
    bool HasPixelAlpha = false;    // UpdateLayeredWindow gave the surface its alpha: shown translucent

    std::unique_ptr<WindowSurface> Surface;  // top-level windows: their pixels, frame included
    std::unique_ptr<WindowExtra> ScrollBars; // kept by the scroll-bar code
    std::unique_ptr<WindowExtra> ClassData;  // kept by a standard window class

    bool IsChildWindow() const { return Parent != nullptr; }
    bool IsVisibleFlag() const { return (Style & WS_VISIBLE) != 0; }
};

// nullptr for a stale, foreign or null handle; it does not set the last error.
Window* FindWindowObject(HWND wnd);
// As FindWindowObject, but sets ERROR_INVALID_WINDOW_HANDLE when there is no such window.
Window* CheckWindowObject(HWND wnd);

// Screen coordinates of the window's frame and client area.
TRect WindowRectOnScreen(const Window& window);
TRect ClientRectOnScreen(const Window& window);
// The top-level window that holds the window's pixels (itself for a top-level window).
Window* TopLevelOf(Window& window);
// Top-level windows, top of the z-order first.
const std::vector<HWND>& TopLevelWindows();

// Frame thickness the window manager gives a style: the classic non-client layout that
// DefWindowProc's WM_NCCALCSIZE uses. Window-relative insets of the client area, without scroll
// bars.
struct FrameInsets
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};
FrameInsets StandardFrameInsets(DWORD style, DWORD exStyle);
