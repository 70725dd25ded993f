#pragma once

#include "platform/rtl/geometry.h"
#include "platform/rtl/types.h"
#include "platform/rtl/windows_types.h"

// What this desktop does not offer: per-pixel layered windows, window animation, desktop
// composition, visual styles and the accessibility library. Callers probe for them through the binding table
// (LoadLibrary / GetProcAddress) and take their classic branch when the probe fails; the direct
// calls below answer "not available" for callers that skip the probe. Tests of themed painters
// install a fake theme table, which makes the theme library present with the fake's entries.

// Layered windows and window animation.
inline constexpr DWORD ULW_COLORKEY = 0x00000001;
inline constexpr DWORD ULW_ALPHA = 0x00000002;
inline constexpr DWORD ULW_OPAQUE = 0x00000004;
inline constexpr DWORD LWA_COLORKEY = 0x00000001;
inline constexpr DWORD LWA_ALPHA = 0x00000002;
inline constexpr DWORD AW_HOR_POSITIVE = 0x00000001;
inline constexpr DWORD AW_HOR_NEGATIVE = 0x00000002;
inline constexpr DWORD AW_VER_POSITIVE = 0x00000004;
inline constexpr DWORD AW_VER_NEGATIVE = 0x00000008;
inline constexpr DWORD AW_CENTER = 0x00000010;
inline constexpr DWORD AW_HIDE = 0x00010000;
inline constexpr DWORD AW_ACTIVATE = 0x00020000;
inline constexpr DWORD AW_SLIDE = 0x00040000;
inline constexpr DWORD AW_BLEND = 0x00080000;

// A window's constant alpha is offered (layered_windows.cpp, see layered_windows.h).
BOOL SetLayeredWindowAttributes(HWND wnd, COLORREF key, BYTE alpha, DWORD flags);
// Per-pixel alpha, offered in the binding table only where a compositor shows it (see
// layered_windows.h); the direct call works anywhere and the headless screen composes it.
struct BLENDFUNCTION;
BOOL UpdateLayeredWindow(HWND wnd, HDC screenDC, const TPoint* destination, const TSize* size, HDC source,
                         const TPoint* sourcePoint, COLORREF key, const BLENDFUNCTION* blend, DWORD flags);
// FALSE with ERROR_CALL_NOT_IMPLEMENTED: nothing is animated here.
BOOL AnimateWindow(HWND wnd, DWORD time, DWORD flags);

// Desktop composition: off.
inline constexpr DWORD DWMWA_CAPTION_BUTTON_BOUNDS = 5;
// Answers S_OK with FALSE.
HRESULT DwmIsCompositionEnabled(BOOL* enabled);

// Accessibility: WM_GETOBJECT answers 0, and these stay for internal keyboard navigation.
inline constexpr LONG OBJID_WINDOW = 0x00000000;
inline constexpr LONG OBJID_CLIENT = LONG(0xFFFFFFFC);
inline constexpr DWORD STATE_SYSTEM_UNAVAILABLE = 0x00000001;
inline constexpr DWORD STATE_SYSTEM_SELECTED = 0x00000002;
inline constexpr DWORD STATE_SYSTEM_FOCUSED = 0x00000004;
inline constexpr DWORD STATE_SYSTEM_PRESSED = 0x00000008;
inline constexpr DWORD STATE_SYSTEM_CHECKED = 0x00000010;
inline constexpr DWORD STATE_SYSTEM_HOTTRACKED = 0x00000080;
inline constexpr DWORD STATE_SYSTEM_INVISIBLE = 0x00008000;
inline constexpr DWORD STATE_SYSTEM_OFFSCREEN = 0x00010000;
inline constexpr DWORD STATE_SYSTEM_FOCUSABLE = 0x00100000;
inline constexpr LONG NAVDIR_UP = 1;
inline constexpr LONG NAVDIR_DOWN = 2;
inline constexpr LONG NAVDIR_LEFT = 3;
inline constexpr LONG NAVDIR_RIGHT = 4;
inline constexpr LONG NAVDIR_NEXT = 5;
inline constexpr LONG NAVDIR_PREVIOUS = 6;
inline constexpr LONG NAVDIR_FIRSTCHILD = 7;
inline constexpr LONG NAVDIR_LASTCHILD = 8;

// Visual styles. The library's name in the binding table, its entry names (in the order callers
// bind them), and the signatures of the entries a fake can supply.
inline constexpr const char* kThemeLibraryName = "uxtheme";
inline constexpr int kThemeEntryCount = 52;
extern const char* const kThemeEntryNames[kThemeEntryCount];

using HTHEME = HANDLE;
enum THEMESIZE
{
    TS_MIN = 0,
    TS_TRUE = 1,
    TS_DRAW = 2,
};

// The entries a fake theme supplies; a null member stays missing from the library.
struct ThemeTable
{
    HTHEME (*OpenThemeData)(HWND wnd, const WideChar* classList) = nullptr;
    HRESULT (*CloseThemeData)(HTHEME theme) = nullptr;
    BOOL (*IsThemeActive)() = nullptr;
    BOOL (*IsAppThemed)() = nullptr;
    HRESULT (*GetCurrentThemeName)
    (WideChar* fileName, int fileNameSize, WideChar* colorName, int colorSize, WideChar* sizeName,
     int sizeNameSize) = nullptr;
    HRESULT (*DrawThemeBackground)
    (HTHEME theme, HDC dc, int part, int state, const TRect* rect, const TRect* clip) = nullptr;
    HRESULT (*DrawThemeParentBackground)(HWND wnd, HDC dc, const TRect* rect) = nullptr;
    HRESULT (*DrawThemeText)
    (HTHEME theme, HDC dc, int part, int state, const WideChar* text, int count, DWORD flags, DWORD flags2,
     const TRect* rect) = nullptr;
    HRESULT (*DrawThemeEdge)
    (HTHEME theme, HDC dc, int part, int state, const TRect* rect, UINT edge, UINT flags,
     TRect* content) = nullptr;
    HRESULT (*GetThemeBackgroundContentRect)
    (HTHEME theme, HDC dc, int part, int state, const TRect* bounds, TRect* content) = nullptr;
    HRESULT (*GetThemeBackgroundRegion)
    (HTHEME theme, HDC dc, int part, int state, const TRect* rect, HRGN* region) = nullptr;
    HRESULT (*GetThemePartSize)
    (HTHEME theme, HDC dc, int part, int state, const TRect* rect, THEMESIZE kind, TSize* size) = nullptr;
    HRESULT (*GetThemeColor)(HTHEME theme, int part, int state, int property, COLORREF* color) = nullptr;
    BOOL (*IsThemeBackgroundPartiallyTransparent)(HTHEME theme, int part, int state) = nullptr;
};

// Makes the theme library present with the table's entries (the others missing). The table is
// copied. RemoveThemeTable makes the library absent again, as it is at start.
void InstallThemeTable(const ThemeTable& table);
void RemoveThemeTable();

// Puts the absent answers into the binding table: the theme, composition and accessibility
// libraries absent, and the animation entry missing from USER32 (SetLayeredWindowAttributes is
// present, UpdateLayeredWindow only when the display backend shows translucent windows). Called by
// InitializeUserServices, after the backend is chosen.
void RegisterAbsentLibraries();
