#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/geometry.h"
#include "platform/user/absent_libraries.h"

#include <vector>

// The visual-styles library, bound by name at run time, and the theme manager over it: one theme
// handle per kind of themed object for the whole program, and notification of theme changes.
// Where the library is missing (as it always is on this desktop) every availability test answers
// false and the painters draw their own styles.

// The kinds of themed object, each with the class name that opens its theme.
enum TdxThemedObjectType : int
{
    totButton, totClock, totComboBox, totEdit, totExplorerBar, totHeader, totListView, totMenu, totPage,
    totProgress, totRebar, totScrollBar, totSpin, totStartPanel, totStatus, totTab, totTaskBand, totTaskBar,
    totToolBar, totToolTip, totTrackBar, totTrayNotify, totTreeView, totWindow,
    totCount
};
// A set of types: bit i for type i.
using TdxThemedObjectTypes = unsigned;
constexpr TdxThemedObjectTypes ThemeTypeBit(TdxThemedObjectType type) { return 1u << type; }

// Start-up and shut-down of the binding and the theme manager.
void InitializeVisualStyles();
void FinalizeVisualStyles();

bool ThemeLibraryBound();
bool RunsOnWindowsXPOrNewer();
DWORD WindowsMajorVersion();

bool AreVisualStylesAvailable(TdxThemedObjectTypes types = 0);
bool IsThemeTypeAvailable(TdxThemedObjectType type);
// The one way controls get theme handles; they never close them. classList nullptr reopens with
// the cached class list or the type's own class name.
HTHEME GetThemeHandle(TdxThemedObjectType type, const WideChar* classList = nullptr);
int CloseThemeHandle(TdxThemedObjectType type);
void CloseAllThemeHandles();
bool IsLunaOrRoyaleTheme();
bool TextEqualsIgnoreCase(const AnsiString& s1, const AnsiString& s2);
// The current theme's file, colour and size names; false when the call fails.
bool GetCurrentThemeNames(WideString& file, WideString& color, WideString& size);
WideString UpperWide(const WideString& text);
WideString UpperFileNamePart(const WideString& path);
// The receiver of WM_THEMECHANGED (nullptr without the library).
HWND ThemeChangeReceiverWindow();

// Forwarding routines: callers use them only after AreVisualStylesAvailable or with a handle
// GetThemeHandle gave; a missing entry answers failure.
HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const TRect& r, const TRect* clip = nullptr);
HRESULT DrawThemeEdge(HTHEME theme, HDC dc, int part, int state, const TRect& r, UINT edge, UINT flags,
                      TRect* content);
HRESULT DrawThemeTextAnsi(HTHEME theme, HDC dc, int part, int state, const AnsiString& text, DWORD flags,
                          const TRect& r);
HRESULT GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state, const TRect& bounds,
                                      TRect& content);
HRESULT GetThemePartSize(HTHEME theme, HDC dc, int part, int state, const TRect* r, THEMESIZE kind, TSize& size);
HRESULT GetThemeColor(HTHEME theme, int part, int state, int property, COLORREF& color);
bool IsThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state);
// Keeps the DC's font selected across the call.
HRESULT DrawThemeParentBackground(HWND wnd, HDC dc, const TRect* r);

// Told of every theme change while the library is loaded; owned by the object that listens.
class TdxThemeChangedNotificator
{
public:
    TdxThemeChangedNotificator();
    ~TdxThemeChangedNotificator();
    TdxThemeChangedNotificator(const TdxThemeChangedNotificator&) = delete;
    TdxThemeChangedNotificator& operator=(const TdxThemeChangedNotificator&) = delete;

    TDelegate<void()> OnThemeChanged;
};
