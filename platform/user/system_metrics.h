#pragma once

#include "platform/gdi/fonts.h"
#include "platform/rtl/windows_types.h"

// System metrics and settings: one fixed classic table (17-pixel scroll bars, 19-pixel caption,
// 4-pixel sizing frame, "MS Sans Serif" at 11 pixels for every system font), so that every
// caller's layout arithmetic gives the same numbers on every machine. Tests change single values
// through the injectors, which also tell the windows when the test asks for it.

// GetSystemMetrics indices.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CXFIXEDFRAME = 7;
inline constexpr int SM_CYFIXEDFRAME = 8;
inline constexpr int SM_CYVTHUMB = 9;
inline constexpr int SM_CXHTHUMB = 10;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXCURSOR = 13;
inline constexpr int SM_CYCURSOR = 14;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CXFULLSCREEN = 16;
inline constexpr int SM_CYFULLSCREEN = 17;
inline constexpr int SM_CYKANJIWINDOW = 18;
inline constexpr int SM_MOUSEPRESENT = 19;
inline constexpr int SM_CYVSCROLL = 20;
inline constexpr int SM_CXHSCROLL = 21;
inline constexpr int SM_DEBUG = 22;
inline constexpr int SM_SWAPBUTTON = 23;
inline constexpr int SM_CXMIN = 28;
inline constexpr int SM_CYMIN = 29;
inline constexpr int SM_CXSIZE = 30;
inline constexpr int SM_CYSIZE = 31;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
inline constexpr int SM_CXSIZEFRAME = 32;
inline constexpr int SM_CYSIZEFRAME = 33;
inline constexpr int SM_CXMINTRACK = 34;
inline constexpr int SM_CYMINTRACK = 35;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CXICONSPACING = 38;
inline constexpr int SM_CYICONSPACING = 39;
inline constexpr int SM_MENUDROPALIGNMENT = 40;
inline constexpr int SM_DBCSENABLED = 42;
inline constexpr int SM_CMOUSEBUTTONS = 43;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
inline constexpr int SM_CXMINSPACING = 47;
inline constexpr int SM_CYMINSPACING = 48;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;
inline constexpr int SM_CYSMCAPTION = 51;
inline constexpr int SM_CXSMSIZE = 52;
inline constexpr int SM_CYSMSIZE = 53;
inline constexpr int SM_CXMENUSIZE = 54;
inline constexpr int SM_CYMENUSIZE = 55;
inline constexpr int SM_ARRANGE = 56;
inline constexpr int SM_CXMINIMIZED = 57;
inline constexpr int SM_CYMINIMIZED = 58;
inline constexpr int SM_CXMAXTRACK = 59;
inline constexpr int SM_CYMAXTRACK = 60;
inline constexpr int SM_CXMAXIMIZED = 61;
inline constexpr int SM_CYMAXIMIZED = 62;
inline constexpr int SM_NETWORK = 63;
inline constexpr int SM_CLEANBOOT = 67;
inline constexpr int SM_CXDRAG = 68;
inline constexpr int SM_CYDRAG = 69;
inline constexpr int SM_SHOWSOUNDS = 70;
inline constexpr int SM_CXMENUCHECK = 71;
inline constexpr int SM_CYMENUCHECK = 72;
inline constexpr int SM_SLOWMACHINE = 73;
inline constexpr int SM_MIDEASTENABLED = 74;
inline constexpr int SM_MOUSEWHEELPRESENT = 75;
inline constexpr int SM_XVIRTUALSCREEN = 76;
inline constexpr int SM_YVIRTUALSCREEN = 77;
inline constexpr int SM_CXVIRTUALSCREEN = 78;
inline constexpr int SM_CYVIRTUALSCREEN = 79;
inline constexpr int SM_CMONITORS = 80;
inline constexpr int SM_SAMEDISPLAYFORMAT = 81;
inline constexpr int SM_IMMENABLED = 82;
inline constexpr int SM_CXFOCUSBORDER = 83;
inline constexpr int SM_CYFOCUSBORDER = 84;
inline constexpr int SM_TABLETPC = 86;
inline constexpr int SM_MEDIACENTER = 87;
inline constexpr int SM_CXPADDEDBORDER = 92;
inline constexpr int SM_CMETRICS = 97;
inline constexpr int SM_REMOTESESSION = 0x1000;

// The metric; 0 for an unknown index. Screen sizes come from the virtual monitor.
int GetSystemMetrics(int index);

// SystemParametersInfo actions.
inline constexpr UINT SPI_GETBEEP = 1;
inline constexpr UINT SPI_SETBEEP = 2;
inline constexpr UINT SPI_GETBORDER = 5;
inline constexpr UINT SPI_GETKEYBOARDSPEED = 10;
inline constexpr UINT SPI_ICONHORIZONTALSPACING = 13;
inline constexpr UINT SPI_GETSCREENSAVETIMEOUT = 14;
inline constexpr UINT SPI_GETSCREENSAVEACTIVE = 16;
inline constexpr UINT SPI_GETKEYBOARDDELAY = 22;
inline constexpr UINT SPI_ICONVERTICALSPACING = 24;
inline constexpr UINT SPI_GETICONTITLEWRAP = 25;
inline constexpr UINT SPI_GETMENUDROPALIGNMENT = 27;
inline constexpr UINT SPI_GETICONTITLELOGFONT = 31;
inline constexpr UINT SPI_GETDRAGFULLWINDOWS = 38;
inline constexpr UINT SPI_GETNONCLIENTMETRICS = 41;
inline constexpr UINT SPI_SETNONCLIENTMETRICS = 42;
inline constexpr UINT SPI_SETWORKAREA = 47;
inline constexpr UINT SPI_GETWORKAREA = 48;
inline constexpr UINT SPI_GETSHOWSOUNDS = 56;
inline constexpr UINT SPI_GETKEYBOARDPREF = 68;
inline constexpr UINT SPI_GETSCREENREADER = 70;
inline constexpr UINT SPI_GETFONTSMOOTHING = 74;
inline constexpr UINT SPI_GETMOUSEHOVERWIDTH = 98;
inline constexpr UINT SPI_GETMOUSEHOVERHEIGHT = 100;
inline constexpr UINT SPI_GETMOUSEHOVERTIME = 102;
inline constexpr UINT SPI_GETWHEELSCROLLLINES = 104;
inline constexpr UINT SPI_SETWHEELSCROLLLINES = 105;
inline constexpr UINT SPI_GETMENUSHOWDELAY = 106;
inline constexpr UINT SPI_GETWHEELSCROLLCHARS = 108;
inline constexpr UINT SPI_GETSCREENSAVERRUNNING = 114;
inline constexpr UINT SPI_GETACTIVEWINDOWTRACKING = 0x1000;
inline constexpr UINT SPI_GETMENUANIMATION = 0x1002;
inline constexpr UINT SPI_GETCOMBOBOXANIMATION = 0x1004;
inline constexpr UINT SPI_GETLISTBOXSMOOTHSCROLLING = 0x1006;
inline constexpr UINT SPI_GETGRADIENTCAPTIONS = 0x1008;
inline constexpr UINT SPI_GETKEYBOARDCUES = 0x100A;
inline constexpr UINT SPI_SETKEYBOARDCUES = 0x100B;
inline constexpr UINT SPI_GETMENUUNDERLINES = SPI_GETKEYBOARDCUES;
inline constexpr UINT SPI_GETHOTTRACKING = 0x100E;
inline constexpr UINT SPI_GETMENUFADE = 0x1012;
inline constexpr UINT SPI_GETSELECTIONFADE = 0x1014;
inline constexpr UINT SPI_GETTOOLTIPANIMATION = 0x1016;
inline constexpr UINT SPI_SETTOOLTIPANIMATION = 0x1017;
inline constexpr UINT SPI_GETTOOLTIPFADE = 0x1018;
inline constexpr UINT SPI_SETTOOLTIPFADE = 0x1019;
inline constexpr UINT SPI_GETCURSORSHADOW = 0x101A;
inline constexpr UINT SPI_GETFLATMENU = 0x1022;
inline constexpr UINT SPI_GETDROPSHADOW = 0x1024;
inline constexpr UINT SPI_GETUIEFFECTS = 0x103E;
inline constexpr UINT SPI_GETFOCUSBORDERWIDTH = 0x200E;
inline constexpr UINT SPI_GETFOCUSBORDERHEIGHT = 0x2010;

// fWinIni flags.
inline constexpr UINT SPIF_UPDATEINIFILE = 0x0001;
inline constexpr UINT SPIF_SENDCHANGE = 0x0002;
inline constexpr UINT SPIF_SENDWININICHANGE = SPIF_SENDCHANGE;

// The 340-byte record of SPI_GETNONCLIENTMETRICS; callers set cbSize first.
struct NONCLIENTMETRICS
{
    UINT cbSize = 0;
    int iBorderWidth = 0;
    int iScrollWidth = 0;
    int iScrollHeight = 0;
    int iCaptionWidth = 0;
    int iCaptionHeight = 0;
    LOGFONT lfCaptionFont{};
    int iSmCaptionWidth = 0;
    int iSmCaptionHeight = 0;
    LOGFONT lfSmCaptionFont{};
    int iMenuWidth = 0;
    int iMenuHeight = 0;
    LOGFONT lfMenuFont{};
    LOGFONT lfStatusFont{};
    LOGFONT lfMessageFont{};
};
using NONCLIENTMETRICSA = NONCLIENTMETRICS;
using TNonClientMetrics = NONCLIENTMETRICS;
static_assert(sizeof(NONCLIENTMETRICS) == 340, "callers pass the record with cbSize 340");

// Answers TRUE and fills pvParam for the actions above. SPI_GETNONCLIENTMETRICS needs cbSize 340
// (in the record, or in uiParam); SPI_GETWORKAREA fills a TRect; the boolean settings fill a BOOL;
// the counts and times fill a UINT. SPI_SETWORKAREA, SPI_SETNONCLIENTMETRICS,
// SPI_SETWHEELSCROLLLINES, SPI_SETKEYBOARDCUES and the tooltip settings change the setting and,
// with SPIF_SENDCHANGE, send WM_SETTINGCHANGE with the action to every top-level window.
// FALSE with ERROR_INVALID_PARAMETER for an unknown action, a null pvParam or a wrong size.
BOOL SystemParametersInfo(UINT action, UINT uiParam, void* pvParam, UINT winIni);
BOOL SystemParametersInfoA(UINT action, UINT uiParam, void* pvParam, UINT winIni);

// The system font every non-client metric names: "MS Sans Serif", 11 pixels, the given weight.
LOGFONT SystemLogFont(LONG weight);

// Injectors for tests. Each replaces one value of the table; when `notify` is true the windows
// are told as they would be told of a change by the user: a metric sends WM_SETTINGCHANGE with
// SPI_SETNONCLIENTMETRICS, a setting sends WM_SETTINGCHANGE with its SET action (or `action`
// itself when it has none).
void SetSystemMetricForTest(int index, int value, bool notify);
void SetSystemParameterForTest(UINT getAction, UINT value, bool notify);
// Changes the virtual screen size and sends WM_DISPLAYCHANGE (32 bits, width and height) when
// notify is true.
void SetScreenSizeForTest(int width, int height, bool notify);
// Sends WM_THEMECHANGED to every top-level window, as a theme switch would.
void NotifyThemeChangedForTest();
// Back to the classic table, without telling anyone.
void ResetSystemMetrics();

// Sends a message to every top-level window, as a change of a system-wide setting does.
void SendToTopLevelWindows(UINT message, WPARAM wParam, LPARAM lParam);
