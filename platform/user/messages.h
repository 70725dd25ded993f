/*
 * Defines the constants and plain structs through which the window manager, hooks and window
 * procedures exchange messages. A message is a number with two parameters: MSG holds it while
 * queued, TMessage hands it to a procedure bound to an object, and the CWP records show it to a
 * hook. The code groups give meaning to those parameters or to the returned result, while larger
 * structs travel as a pointer in lParam, some of them edited in place by the receiver. Struct
 * members have initialisers, so a fresh record starts out empty except for its size field, where
 * it has one. A few constexpr helpers pack and unpack the 16-bit halves, and no mutable state is
 * kept.
 */
#pragma once

#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <cstdint>

// Message numbers, message records and the small codes that travel with messages. The numbers
// and record layouts are the ones callers compare against and pack by hand, so none may change.

using UINT_PTR = std::uintptr_t;
using ULONG_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using DWORD_PTR = std::uintptr_t;

// ---------------------------------------------------------------------------------------------
// Window messages.

inline constexpr UINT WM_NULL = 0x0000;
// Numeric order is not delivery order: a new window sees WM_NCCREATE and WM_NCCALCSIZE before
// WM_CREATE, and WM_NCDESTROY comes after WM_DESTROY, which makes it the place to release
// per-window data.
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETREDRAW = 0x000B;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
// Made on demand while an update region exists, not stored like a posted message. A handler that
// never validates the region, normally through BeginPaint and EndPaint, keeps receiving it.
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUERYENDSESSION = 0x0011;
// Ends a message loop: GetMessage returns 0 on retrieving it, so it is not dispatched to a window
// procedure.
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_QUERYOPEN = 0x0013;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
inline constexpr UINT WM_ENDSESSION = 0x0016;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_CTLCOLOR = 0x0019;
inline constexpr UINT WM_WININICHANGE = 0x001A;
// Same number as WM_WININICHANGE, so one switch cannot have a case for both; the compiler rejects
// the duplicate label.
inline constexpr UINT WM_SETTINGCHANGE = 0x001A;
inline constexpr UINT WM_DEVMODECHANGE = 0x001B;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_FONTCHANGE = 0x001D;
inline constexpr UINT WM_TIMECHANGE = 0x001E;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_CHILDACTIVATE = 0x0022;
inline constexpr UINT WM_QUEUESYNC = 0x0023;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_PAINTICON = 0x0026;
inline constexpr UINT WM_ICONERASEBKGND = 0x0027;
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
inline constexpr UINT WM_SPOOLERSTATUS = 0x002A;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_MEASUREITEM = 0x002C;
inline constexpr UINT WM_DELETEITEM = 0x002D;
inline constexpr UINT WM_VKEYTOITEM = 0x002E;
inline constexpr UINT WM_CHARTOITEM = 0x002F;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_SETHOTKEY = 0x0032;
inline constexpr UINT WM_GETHOTKEY = 0x0033;
inline constexpr UINT WM_QUERYDRAGICON = 0x0037;
inline constexpr UINT WM_COMPAREITEM = 0x0039;
inline constexpr UINT WM_GETOBJECT = 0x003D;
inline constexpr UINT WM_COMPACTING = 0x0041;
// The WINDOWPOS behind lParam is still open to edits here, and changes made to it take effect. By
// WM_WINDOWPOSCHANGED the move is done and the record only reports it.
inline constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_POWER = 0x0048;
inline constexpr UINT WM_COPYDATA = 0x004A;
inline constexpr UINT WM_CANCELJOURNAL = 0x004B;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_INPUTLANGCHANGEREQUEST = 0x0050;
inline constexpr UINT WM_INPUTLANGCHANGE = 0x0051;
inline constexpr UINT WM_TCARD = 0x0052;
inline constexpr UINT WM_HELP = 0x0053;
inline constexpr UINT WM_USERCHANGED = 0x0054;
inline constexpr UINT WM_NOTIFYFORMAT = 0x0055;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_STYLECHANGING = 0x007C;
inline constexpr UINT WM_STYLECHANGED = 0x007D;
inline constexpr UINT WM_DISPLAYCHANGE = 0x007E;
inline constexpr UINT WM_GETICON = 0x007F;
inline constexpr UINT WM_SETICON = 0x0080;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCCALCSIZE = 0x0083;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
inline constexpr UINT WM_SYNCPAINT = 0x0088;

// Non-client mouse messages: each is its client form minus 352 (0x160).
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_NCLBUTTONUP = 0x00A2;
inline constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr UINT WM_NCRBUTTONUP = 0x00A5;
inline constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
inline constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
inline constexpr UINT WM_NCMBUTTONUP = 0x00A8;
inline constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;
inline constexpr UINT WM_NCXBUTTONDOWN = 0x00AB;
inline constexpr UINT WM_NCXBUTTONUP = 0x00AC;
inline constexpr UINT WM_NCXBUTTONDBLCLK = 0x00AD;
// Add this to a non-client number to get the client one: 0x00A1 + 0x0160 = 0x0201, WM_LBUTTONDOWN.
// Shifting the number alone does not convert a message, since the non-client form carries a
// hit-test code in wParam and screen coordinates in lParam. The wheel has no counterpart, which is
// why 0x00AA is skipped above.
inline constexpr UINT kNonClientMouseOffset = 0x0160;

// Lower bound for range filters, equal to WM_KEYDOWN, so a switch may use one of the two names but
// not both.
inline constexpr UINT WM_KEYFIRST = 0x0100;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_DEADCHAR = 0x0103;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_SYSDEADCHAR = 0x0107;
// Inclusive upper bound. WM_UNICHAR at 0x0109 lies just past it, so a filter from WM_KEYFIRST to
// WM_KEYLAST does not catch that message.
inline constexpr UINT WM_KEYLAST = 0x0108;
inline constexpr UINT WM_UNICHAR = 0x0109;
inline constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
inline constexpr UINT WM_IME_ENDCOMPOSITION = 0x010E;
inline constexpr UINT WM_IME_COMPOSITION = 0x010F;
// Upper bound sharing its value with WM_IME_COMPOSITION, so a range test on it must be inclusive
// or the composition message is lost.
inline constexpr UINT WM_IME_KEYLAST = 0x010F;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
// Low-priority like WM_PAINT: it is produced when the queue has nothing more urgent, and missed
// ticks are not piled up, so handlers must not count ticks to measure time.
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_INITMENU = 0x0116;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_MENUSELECT = 0x011F;
inline constexpr UINT WM_MENUCHAR = 0x0120;
inline constexpr UINT WM_ENTERIDLE = 0x0121;
inline constexpr UINT WM_MENURBUTTONUP = 0x0122;
inline constexpr UINT WM_UNINITMENUPOPUP = 0x0125;
inline constexpr UINT WM_CHANGEUISTATE = 0x0127;
inline constexpr UINT WM_UPDATEUISTATE = 0x0128;
inline constexpr UINT WM_QUERYUISTATE = 0x0129;
// First of seven consecutive numbers, 0x0132 to 0x0138, that split by control kind what
// WM_CTLCOLOR covers with one number.
inline constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
inline constexpr UINT WM_CTLCOLOREDIT = 0x0133;
inline constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORDLG = 0x0136;
inline constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;

inline constexpr UINT WM_MOUSEFIRST = 0x0200;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// lParam holds screen coordinates here, unlike the button and move messages around it, which use
// client coordinates. Convert before comparing the point with client rectangles.
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_XBUTTONDOWN = 0x020B;
inline constexpr UINT WM_XBUTTONUP = 0x020C;
inline constexpr UINT WM_XBUTTONDBLCLK = 0x020D;
inline constexpr UINT WM_MOUSEHWHEEL = 0x020E;
// Inclusive bound equal to WM_MOUSEHWHEEL; a filter from WM_MOUSEFIRST to here takes moves,
// buttons and both wheels, but none of the non-client messages.
inline constexpr UINT WM_MOUSELAST = 0x020E;

inline constexpr UINT WM_PARENTNOTIFY = 0x0210;
inline constexpr UINT WM_ENTERMENULOOP = 0x0211;
inline constexpr UINT WM_EXITMENULOOP = 0x0212;
inline constexpr UINT WM_NEXTMENU = 0x0213;
inline constexpr UINT WM_SIZING = 0x0214;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_MOVING = 0x0216;
inline constexpr UINT WM_POWERBROADCAST = 0x0218;
inline constexpr UINT WM_DEVICECHANGE = 0x0219;
inline constexpr UINT WM_MDICREATE = 0x0220;
inline constexpr UINT WM_MDIDESTROY = 0x0221;
inline constexpr UINT WM_MDIACTIVATE = 0x0222;
inline constexpr UINT WM_MDIRESTORE = 0x0223;
inline constexpr UINT WM_MDINEXT = 0x0224;
inline constexpr UINT WM_MDIMAXIMIZE = 0x0225;
inline constexpr UINT WM_MDITILE = 0x0226;
inline constexpr UINT WM_MDICASCADE = 0x0227;
inline constexpr UINT WM_MDIICONARRANGE = 0x0228;
inline constexpr UINT WM_MDIGETACTIVE = 0x0229;
inline constexpr UINT WM_MDISETMENU = 0x0230;
inline constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
inline constexpr UINT WM_EXITSIZEMOVE = 0x0232;
inline constexpr UINT WM_DROPFILES = 0x0233;
inline constexpr UINT WM_MDIREFRESHMENU = 0x0234;
inline constexpr UINT WM_IME_SETCONTEXT = 0x0281;
inline constexpr UINT WM_IME_NOTIFY = 0x0282;
inline constexpr UINT WM_IME_CONTROL = 0x0283;
inline constexpr UINT WM_IME_COMPOSITIONFULL = 0x0284;
inline constexpr UINT WM_IME_SELECT = 0x0285;
inline constexpr UINT WM_IME_CHAR = 0x0286;
inline constexpr UINT WM_IME_KEYDOWN = 0x0290;
inline constexpr UINT WM_IME_KEYUP = 0x0291;
inline constexpr UINT WM_NCMOUSEHOVER = 0x02A0;
inline constexpr UINT WM_MOUSEHOVER = 0x02A1;
inline constexpr UINT WM_NCMOUSELEAVE = 0x02A2;
// Sent only after a TrackMouseEvent request with TME_LEAVE, and that request is used up by the
// delivery, so tracking has to be asked for again when the mouse returns.
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;

inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr UINT WM_CLEAR = 0x0303;
inline constexpr UINT WM_UNDO = 0x0304;
inline constexpr UINT WM_RENDERFORMAT = 0x0305;
inline constexpr UINT WM_RENDERALLFORMATS = 0x0306;
inline constexpr UINT WM_DESTROYCLIPBOARD = 0x0307;
inline constexpr UINT WM_DRAWCLIPBOARD = 0x0308;
inline constexpr UINT WM_PAINTCLIPBOARD = 0x0309;
inline constexpr UINT WM_VSCROLLCLIPBOARD = 0x030A;
inline constexpr UINT WM_SIZECLIPBOARD = 0x030B;
inline constexpr UINT WM_ASKCBFORMATNAME = 0x030C;
inline constexpr UINT WM_CHANGECBCHAIN = 0x030D;
inline constexpr UINT WM_HSCROLLCLIPBOARD = 0x030E;
inline constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
inline constexpr UINT WM_PALETTEISCHANGING = 0x0310;
inline constexpr UINT WM_PALETTECHANGED = 0x0311;
inline constexpr UINT WM_HOTKEY = 0x0312;
inline constexpr UINT WM_PRINT = 0x0317;
inline constexpr UINT WM_PRINTCLIENT = 0x0318;
inline constexpr UINT WM_APPCOMMAND = 0x0319;
inline constexpr UINT WM_THEMECHANGED = 0x031A;
inline constexpr UINT WM_DWMCOMPOSITIONCHANGED = 0x031E;

// Private ranges. The system's own numbers (WM_USER + 1 .. + 3, WM_APP + 0x65 .. + 0x68 and the
// 0xB000 and 0xBC00 control-message ranges) are never used by the window manager itself.
inline constexpr UINT WM_USER = 0x0400;
// Numbers from WM_USER up to 0x7FFF belong to a window class and can mean different things to
// different classes. Messages meant for the whole application start here, which avoids clashes
// with control messages.
inline constexpr UINT WM_APP = 0x8000;

// ---------------------------------------------------------------------------------------------
// Codes carried by messages.

// WM_NCHITTEST answers.
inline constexpr int HTERROR = -2;
// Negative answers need a signed comparison after the LRESULT is narrowed. This one sends the hit
// test on to windows of the same thread lying underneath.
inline constexpr int HTTRANSPARENT = -1;
inline constexpr int HTNOWHERE = 0;
inline constexpr int HTCLIENT = 1;
inline constexpr int HTCAPTION = 2;
inline constexpr int HTSYSMENU = 3;
inline constexpr int HTGROWBOX = 4;
inline constexpr int HTSIZE = 4;
inline constexpr int HTMENU = 5;
inline constexpr int HTHSCROLL = 6;
inline constexpr int HTVSCROLL = 7;
inline constexpr int HTMINBUTTON = 8;
inline constexpr int HTREDUCE = 8;
inline constexpr int HTMAXBUTTON = 9;
inline constexpr int HTZOOM = 9;
// The eight sizing codes run from 10 to 17 without gaps, in the same order as the WMSZ_ edges, so
// a hit code minus 9 gives the edge: HTBOTTOMRIGHT 17 - 9 = 8 = WMSZ_BOTTOMRIGHT. Inserting or
// reordering a value would break range tests and that mapping.
inline constexpr int HTLEFT = 10;
inline constexpr int HTRIGHT = 11;
inline constexpr int HTTOP = 12;
inline constexpr int HTTOPLEFT = 13;
inline constexpr int HTTOPRIGHT = 14;
inline constexpr int HTBOTTOM = 15;
inline constexpr int HTBOTTOMLEFT = 16;
inline constexpr int HTBOTTOMRIGHT = 17;
inline constexpr int HTBORDER = 18;
inline constexpr int HTOBJECT = 19;
inline constexpr int HTCLOSE = 20;
inline constexpr int HTHELP = 21;

// WM_SYSCOMMAND codes; the low four bits are the window manager's own and are masked off.
inline constexpr UINT SC_SIZE = 0xF000;
inline constexpr UINT SC_MOVE = 0xF010;
inline constexpr UINT SC_MINIMIZE = 0xF020;
inline constexpr UINT SC_ICON = 0xF020;
inline constexpr UINT SC_MAXIMIZE = 0xF030;
inline constexpr UINT SC_ZOOM = 0xF030;
inline constexpr UINT SC_NEXTWINDOW = 0xF040;
inline constexpr UINT SC_PREVWINDOW = 0xF050;
inline constexpr UINT SC_CLOSE = 0xF060;
inline constexpr UINT SC_VSCROLL = 0xF070;
inline constexpr UINT SC_HSCROLL = 0xF080;
inline constexpr UINT SC_MOUSEMENU = 0xF090;
inline constexpr UINT SC_KEYMENU = 0xF100;
inline constexpr UINT SC_ARRANGE = 0xF110;
inline constexpr UINT SC_RESTORE = 0xF120;
inline constexpr UINT SC_TASKLIST = 0xF130;
inline constexpr UINT SC_SCREENSAVE = 0xF140;
inline constexpr UINT SC_HOTKEY = 0xF150;
inline constexpr UINT SC_DEFAULT = 0xF160;
inline constexpr UINT SC_MONITORPOWER = 0xF170;
inline constexpr UINT SC_CONTEXTHELP = 0xF180;
// Its low bits are set, so masking with 0xFFF0 turns it into 0xF000, which is SC_SIZE. A test for
// this code has to come before the mask.
inline constexpr UINT SC_SEPARATOR = 0xF00F;

// WM_MOUSEACTIVATE answers.
inline constexpr int MA_ACTIVATE = 1;
// The activating click is discarded after the window becomes active; MA_ACTIVATE lets the same
// click through to the window as well.
inline constexpr int MA_ACTIVATEANDEAT = 2;
inline constexpr int MA_NOACTIVATE = 3;
inline constexpr int MA_NOACTIVATEANDEAT = 4;

// WM_ACTIVATE low word.
inline constexpr WORD WA_INACTIVE = 0;
// Compare only the low word of wParam with these values. The high word is nonzero for a minimised
// window, so comparing the whole wParam fails in that case.
inline constexpr WORD WA_ACTIVE = 1;
inline constexpr WORD WA_CLICKACTIVE = 2;

// WM_GETDLGCODE answers.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
// Same bit as DLGC_WANTALLKEYS, so the two answers cannot be told apart. The codes are flags and
// are combined with OR.
inline constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

// Key flags of mouse messages (wParam).
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;
inline constexpr WPARAM MK_XBUTTON1 = 0x0020;
inline constexpr WPARAM MK_XBUTTON2 = 0x0040;

// One notch of the wheel; WM_MOUSEWHEEL carries the signed delta in the high word of wParam.
inline constexpr int WHEEL_DELTA = 120;
// The cast to short restores the sign. A high word of 0xFF88 becomes -120, one notch towards the
// user; left as a WORD it would read as 65416. Deltas need not be whole multiples of WHEEL_DELTA,
// so keep the remainder when counting notches.
inline constexpr short GET_WHEEL_DELTA_WPARAM(WPARAM wParam) { return static_cast<short>(HIWORD(wParam)); }
// Takes the low half, which holds the MK_ flags. Wheel messages must go through this before an
// equality test, because the delta occupies the other half.
inline constexpr WORD GET_KEYSTATE_WPARAM(WPARAM wParam) { return LOWORD(wParam); }

// Key data (lParam of keyboard messages): repeat count in bits 0-15, scan code 16-23, extended
// key 24, Alt held 29, previous state 30, transition (1 on release) 31.
inline constexpr LPARAM KF_EXTENDED_BIT = LPARAM(1) << 24;
inline constexpr LPARAM KF_ALTDOWN_BIT = LPARAM(1) << 29;
inline constexpr LPARAM KF_REPEAT_BIT = LPARAM(1) << 30;
// With a 64-bit LPARAM this is a positive value, while with a 32-bit one it is the sign bit. Test
// it with AND against zero, not with a less-than or greater-than comparison.
inline constexpr LPARAM KF_UP_BIT = LPARAM(1) << 31;
// The KF_ words apply to the high word of lParam, so each is the matching bit moved down by 16:
// bit 24 becomes bit 8, 0x0100. Applied to the full lParam they would test the repeat count
// instead.
inline constexpr WORD KF_EXTENDED = 0x0100;
inline constexpr WORD KF_DLGMODE = 0x0800;
inline constexpr WORD KF_MENUMODE = 0x1000;
inline constexpr WORD KF_ALTDOWN = 0x2000;
inline constexpr WORD KF_REPEAT = 0x4000;
inline constexpr WORD KF_UP = 0x8000;

// WM_SHOWWINDOW lParam (status) values.
inline constexpr LPARAM SW_PARENTCLOSING = 1;
inline constexpr LPARAM SW_OTHERZOOM = 2;
inline constexpr LPARAM SW_PARENTOPENING = 3;
inline constexpr LPARAM SW_OTHERUNZOOM = 4;

// WM_PRINT / WM_PRINTCLIENT flags.
inline constexpr LPARAM PRF_CHECKVISIBLE = 0x0001;
inline constexpr LPARAM PRF_NONCLIENT = 0x0002;
inline constexpr LPARAM PRF_CLIENT = 0x0004;
inline constexpr LPARAM PRF_ERASEBKGND = 0x0008;
inline constexpr LPARAM PRF_CHILDREN = 0x0010;
inline constexpr LPARAM PRF_OWNED = 0x0020;

// WM_GETICON / WM_SETICON.
inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;

// WM_NCCALCSIZE answers when wParam is TRUE.
inline constexpr LRESULT WVR_ALIGNTOP = 0x0010;
inline constexpr LRESULT WVR_ALIGNLEFT = 0x0020;
inline constexpr LRESULT WVR_ALIGNBOTTOM = 0x0040;
inline constexpr LRESULT WVR_ALIGNRIGHT = 0x0080;
inline constexpr LRESULT WVR_HREDRAW = 0x0100;
inline constexpr LRESULT WVR_VREDRAW = 0x0200;
// Both redraw bits together, 0x0100 | 0x0200, so testing for it with a plain nonzero AND also
// succeeds when just one of them is set.
inline constexpr LRESULT WVR_REDRAW = 0x0300;
// Tells the window manager that rgrc[1] and rgrc[2] now hold the destination and source rectangles
// of the pixels to preserve. Return it only after filling both in.
inline constexpr LRESULT WVR_VALIDRECTS = 0x0400;

// WM_SIZING edges.
inline constexpr WPARAM WMSZ_LEFT = 1;
inline constexpr WPARAM WMSZ_RIGHT = 2;
inline constexpr WPARAM WMSZ_TOP = 3;
inline constexpr WPARAM WMSZ_TOPLEFT = 4;
inline constexpr WPARAM WMSZ_TOPRIGHT = 5;
inline constexpr WPARAM WMSZ_BOTTOM = 6;
inline constexpr WPARAM WMSZ_BOTTOMLEFT = 7;
inline constexpr WPARAM WMSZ_BOTTOMRIGHT = 8;

// UI state (WM_CHANGEUISTATE / WM_UPDATEUISTATE).
inline constexpr WORD UIS_SET = 1;
inline constexpr WORD UIS_CLEAR = 2;
inline constexpr WORD UIS_INITIALIZE = 3;
inline constexpr WORD UISF_HIDEFOCUS = 0x1;
inline constexpr WORD UISF_HIDEACCEL = 0x2;

// PeekMessage removal flags.
inline constexpr UINT PM_NOREMOVE = 0x0000;
// PM_NOREMOVE is zero, so it cannot be tested as a bit; the absence of PM_REMOVE is what leaves a
// message in the queue.
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT PM_NOYIELD = 0x0002;

// Queue status bits (MsgWaitForMultipleObjects, GetQueueStatus).
inline constexpr DWORD QS_KEY = 0x0001;
inline constexpr DWORD QS_MOUSEMOVE = 0x0002;
inline constexpr DWORD QS_MOUSEBUTTON = 0x0004;
inline constexpr DWORD QS_POSTMESSAGE = 0x0008;
inline constexpr DWORD QS_TIMER = 0x0010;
inline constexpr DWORD QS_PAINT = 0x0020;
inline constexpr DWORD QS_SENDMESSAGE = 0x0040;
inline constexpr DWORD QS_HOTKEY = 0x0080;
// Not part of QS_ALLEVENTS or QS_ALLINPUT below, so a wait that needs it must add it explicitly.
inline constexpr DWORD QS_ALLPOSTMESSAGE = 0x0100;
inline constexpr DWORD QS_MOUSE = QS_MOUSEMOVE | QS_MOUSEBUTTON;
inline constexpr DWORD QS_INPUT = QS_MOUSE | QS_KEY;
// Comes to 0x00BF and leaves out QS_SENDMESSAGE; QS_ALLINPUT adds that bit to give 0x00FF. A
// thread waiting with this mask is not woken to report a message sent from another thread.
inline constexpr DWORD QS_ALLEVENTS = QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY;
inline constexpr DWORD QS_ALLINPUT = QS_ALLEVENTS | QS_SENDMESSAGE;
inline constexpr DWORD MWMO_WAITALL = 0x0001;
inline constexpr DWORD MWMO_ALERTABLE = 0x0002;
// Lets the wait return for input that is already queued but was seen by an earlier peek. Without
// it such input does not count as new, and the thread can sleep with messages pending.
inline constexpr DWORD MWMO_INPUTAVAILABLE = 0x0004;

// TrackMouseEvent.
inline constexpr DWORD TME_HOVER = 0x00000001;
inline constexpr DWORD TME_LEAVE = 0x00000002;
inline constexpr DWORD TME_NONCLIENT = 0x00000010;
// Turns the call into a question: the struct is filled with the current tracking state and nothing
// is started.
inline constexpr DWORD TME_QUERY = 0x40000000;
// Combined with the flags of the request to drop, for example TME_CANCEL | TME_LEAVE.
inline constexpr DWORD TME_CANCEL = 0x80000000;
inline constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

// ---------------------------------------------------------------------------------------------
// Hooks.

inline constexpr int WH_MSGFILTER = -1;
// Hook ids start at -1 with WH_MSGFILTER, so a table indexed by id needs an offset of one, and the
// value 8 is a gap in the sequence.
inline constexpr int WH_JOURNALRECORD = 0;
inline constexpr int WH_JOURNALPLAYBACK = 1;
inline constexpr int WH_KEYBOARD = 2;
inline constexpr int WH_GETMESSAGE = 3;
inline constexpr int WH_CALLWNDPROC = 4;
inline constexpr int WH_CBT = 5;
inline constexpr int WH_SYSMSGFILTER = 6;
inline constexpr int WH_MOUSE = 7;
inline constexpr int WH_DEBUG = 9;
inline constexpr int WH_SHELL = 10;
inline constexpr int WH_FOREGROUNDIDLE = 11;
inline constexpr int WH_CALLWNDPROCRET = 12;
// Low-level hooks are called in the thread that installed them, so that thread must keep pumping
// messages or input is held up.
inline constexpr int WH_KEYBOARD_LL = 13;
inline constexpr int WH_MOUSE_LL = 14;

// Hook codes below zero are not listed because the procedure must pass them to CallNextHookEx
// without acting on them.
inline constexpr int HC_ACTION = 0;
inline constexpr int HC_GETNEXT = 1;
inline constexpr int HC_SKIP = 2;
inline constexpr int HC_NOREMOVE = 3;
inline constexpr int HC_NOREM = 3;

// ---------------------------------------------------------------------------------------------
// Message records.

struct MSG
{
    // Null for a message posted to a thread instead of a window. DispatchMessage has no procedure
    // to call for it, so the loop itself must handle it.
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // Millisecond tick count that wraps around after about 49.7 days. Subtract two values as
    // unsigned numbers to get an interval; a plain later-than comparison fails across the wrap.
    DWORD time = 0;
    POINT pt{};
};
using TMsg = MSG;
using LPMSG = MSG*;

// Reached through lParam in WM_NCCREATE and WM_CREATE and valid only during those calls, so copy
// what must outlive them.
struct CREATESTRUCT
{
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    HMENU hMenu = nullptr;
    HWND hwndParent = nullptr;
    // Height comes before width and y before x, the reverse of WINDOWPOS. Positional
    // initialisation in the usual x, y, cx, cy order would compile and silently swap the values.
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    LONG style = 0;
    const char* lpszName = nullptr;
    // May carry a class atom in its low word instead of an address, so check for that before
    // reading it as text.
    const char* lpszClass = nullptr;
    DWORD dwExStyle = 0;
};
using CREATESTRUCTA = CREATESTRUCT;
using TCreateStruct = CREATESTRUCT;

// A default record is not neutral: a null hwndInsertAfter equals HWND_TOP and zero flags leave
// position and size in force. The SWP_ flags decide which of the other fields count.
struct WINDOWPOS
{
    HWND hwnd = nullptr;
    HWND hwndInsertAfter = nullptr;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
};
using TWindowPos = WINDOWPOS;

// Arrives already filled with defaults in WM_GETMINMAXINFO; the handler overwrites just the limits
// it wants to change and leaves the rest as they are.
struct MINMAXINFO
{
    POINT ptReserved{};
    POINT ptMaxSize{};
    POINT ptMaxPosition{};
    POINT ptMinTrackSize{};
    POINT ptMaxTrackSize{};
};
using TMinMaxInfo = MINMAXINFO;

// WM_NCCALCSIZE with wParam TRUE: rgrc[0] is the new window rectangle on entry and the new client
// rectangle on return; rgrc[1] and rgrc[2] are the old window and client rectangles, all in the
// parent's client coordinates. With wParam FALSE, lParam points to a single RECT.
struct NCCALCSIZE_PARAMS
{
    RECT rgrc[3]{};
    WINDOWPOS* lppos = nullptr;
};
using TNCCalcSizeParams = NCCALCSIZE_PARAMS;

// BeginPaint fills it and EndPaint needs the same record back, so keep it unchanged between the
// two. The hdc must not be used after EndPaint.
struct PAINTSTRUCT
{
    HDC hdc = nullptr;
    // Nonzero when the background still has to be erased, which is then left to the painting code.
    BOOL fErase = FALSE;
    RECT rcPaint{};
    BOOL fRestore = FALSE;
    BOOL fIncUpdate = FALSE;
    BYTE rgbReserved[32]{};
};
using TPaintStruct = PAINTSTRUCT;

// Serves both WM_STYLECHANGING, where a handler may alter styleNew, and WM_STYLECHANGED, where it
// is just a report. wParam tells whether ordinary or extended styles are meant.
struct STYLESTRUCT
{
    DWORD styleOld = 0;
    DWORD styleNew = 0;
};

// WH_CALLWNDPROC record (lParam of the hook; wParam is nonzero for a message sent by this thread).
struct CWPSTRUCT
{
    // The fields run opposite to MSG, parameters first and window last, so the two records cannot
    // be cast or block-copied into each other.
    LPARAM lParam = 0;
    WPARAM wParam = 0;
    UINT message = 0;
    HWND hwnd = nullptr;
};
using TCWPStruct = CWPSTRUCT;

struct CWPRETSTRUCT
{
    // The result sits in front of the fields shared with CWPSTRUCT, so a pointer to one record
    // must not be read as the other.
    LRESULT lResult = 0;
    LPARAM lParam = 0;
    WPARAM wParam = 0;
    UINT message = 0;
    HWND hwnd = nullptr;
};

// WH_MOUSE record (wParam of the hook is the mouse message).
struct MOUSEHOOKSTRUCT
{
    POINT pt{};
    HWND hwnd = nullptr;
    // Unsigned, so HTTRANSPARENT (-1) is stored as 0xFFFFFFFF. Cast to int before testing for a
    // negative or a range of HT codes.
    UINT wHitTestCode = 0;
    ULONG_PTR dwExtraInfo = 0;
};
using TMouseHookStruct = MOUSEHOOKSTRUCT;

// What mouse filters actually receive: the wheel delta rides in the high word of mouseData.
struct MOUSEHOOKSTRUCTEX : MOUSEHOOKSTRUCT
{
    // Added after the whole base record, so code that knows just MOUSEHOOKSTRUCT can read the same
    // pointer. Inserting a field into the base would move this one.
    DWORD mouseData = 0;
};

struct TRACKMOUSEEVENT
{
    // A default-made record already has the right size. Clearing it with memset or initialising it
    // by position loses that value, and the call then rejects the record.
    DWORD cbSize = sizeof(TRACKMOUSEEVENT);
    DWORD dwFlags = 0;
    HWND hwndTrack = nullptr;
    // Starts at 0, not at HOVER_DEFAULT, so store the wanted time when asking for TME_HOVER.
    DWORD dwHoverTime = 0;
};
using TTrackMouseEvent = TRACKMOUSEEVENT;

struct WINDOWPLACEMENT
{
    // Must hold the record size before GetWindowPlacement or SetWindowPlacement is called; the
    // initialiser takes care of that as long as the record is not zeroed afterwards.
    UINT length = sizeof(WINDOWPLACEMENT);
    UINT flags = 0;
    UINT showCmd = 0;
    POINT ptMinPosition{};
    POINT ptMaxPosition{};
    // The restored rectangle, kept even while the window is minimised or maximised. For ordinary
    // top-level windows it is in workspace coordinates, so it can differ from GetWindowRect when a
    // taskbar takes the top or left edge.
    RECT rcNormalPosition{};
};
using TWindowPlacement = WINDOWPLACEMENT;

struct HELPINFO
{
    UINT cbSize = sizeof(HELPINFO);
    int iContextType = 0;
    int iCtrlId = 0;
    // A window or a menu handle depending on iContextType, so check that field before using it.
    HANDLE hItemHandle = nullptr;
    DWORD_PTR dwContextId = 0;
    POINT MousePos{};
};

// The class library's message record: what a window procedure bound to an object receives.
struct TMessage
{
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    // Carries the answer back to the sender, a slot MSG lacks. It starts at 0, so a handler that
    // leaves it alone answers 0.
    LRESULT Result = 0;
};

// Helpers for packing points into LPARAM as mouse messages do (16-bit signed halves).
inline constexpr LPARAM PointToLParam(const TPoint& p)
{
    // X goes in the low word and Y in the high word. Going through SHORT and WORD keeps a negative
    // value from spilling into the other half: (-5, 10) gives low word 0xFFFB and high word
    // 0x000A. Coordinates outside -32768 to 32767 wrap, so 40000 comes back as -25536.
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(p.X)), static_cast<WORD>(static_cast<SHORT>(p.Y)));
}
// Undoes PointToLParam by sign-extending each half, so 0xFFFB reads as -5 again. Plain LOWORD and
// HIWORD would give 65531, wrong for points left of or above the origin, as on a second monitor or
// during mouse capture.
inline constexpr TPoint LParamToPoint(LPARAM value) { return {GET_X_LPARAM(value), GET_Y_LPARAM(value)}; }
