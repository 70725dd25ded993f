#pragma once

#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"
#include "platform/user/nonclient_hooks.h"

// The scroll bars a window has of its own (WS_HSCROLL, WS_VSCROLL): their ranges and positions,
// their place in the non-client area, classic drawing, and the mouse tracking that sends
// WM_HSCROLL / WM_VSCROLL. Child SCROLLBAR controls (SB_CTL) answer the same calls through the
// SBM_ messages of their class.

// Bars.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
inline constexpr int SB_BOTH = 3;

// WM_HSCROLL / WM_VSCROLL request codes (low word of wParam).
inline constexpr WORD SB_LINEUP = 0;
inline constexpr WORD SB_LINELEFT = 0;
inline constexpr WORD SB_LINEDOWN = 1;
inline constexpr WORD SB_LINERIGHT = 1;
inline constexpr WORD SB_PAGEUP = 2;
inline constexpr WORD SB_PAGELEFT = 2;
inline constexpr WORD SB_PAGEDOWN = 3;
inline constexpr WORD SB_PAGERIGHT = 3;
inline constexpr WORD SB_THUMBPOSITION = 4;
inline constexpr WORD SB_THUMBTRACK = 5;
inline constexpr WORD SB_TOP = 6;
inline constexpr WORD SB_LEFT = 6;
inline constexpr WORD SB_BOTTOM = 7;
inline constexpr WORD SB_RIGHT = 7;
inline constexpr WORD SB_ENDSCROLL = 8;

// SCROLLINFO masks.
inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// EnableScrollBar arrows.
inline constexpr UINT ESB_ENABLE_BOTH = 0x0000;
inline constexpr UINT ESB_DISABLE_BOTH = 0x0003;
inline constexpr UINT ESB_DISABLE_LEFT = 0x0001;
inline constexpr UINT ESB_DISABLE_RIGHT = 0x0002;
inline constexpr UINT ESB_DISABLE_UP = 0x0001;
inline constexpr UINT ESB_DISABLE_DOWN = 0x0002;
inline constexpr UINT ESB_DISABLE_LTUP = ESB_DISABLE_LEFT;
inline constexpr UINT ESB_DISABLE_RTDN = ESB_DISABLE_RIGHT;

// Messages of the SCROLLBAR class, which SB_CTL calls are passed on as.
inline constexpr UINT SBM_SETPOS = 0x00E0;
inline constexpr UINT SBM_GETPOS = 0x00E1;
inline constexpr UINT SBM_SETRANGE = 0x00E2;
inline constexpr UINT SBM_GETRANGE = 0x00E3;
inline constexpr UINT SBM_ENABLE_ARROWS = 0x00E4;
inline constexpr UINT SBM_SETRANGEREDRAW = 0x00E6;
inline constexpr UINT SBM_SETSCROLLINFO = 0x00E9;
inline constexpr UINT SBM_GETSCROLLINFO = 0x00EA;
inline constexpr UINT SBM_GETSCROLLBARINFO = 0x00EB;

struct SCROLLINFO
{
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};
using TScrollInfo = SCROLLINFO;
static_assert(sizeof(SCROLLINFO) == 28);

// GetScrollBarInfo objects and record (cbSize 60). rgstate: 0 the bar, 1 the top or left arrow,
// 2 the page area above the thumb, 3 the thumb, 4 the page area below it, 5 the other arrow.
inline constexpr LONG OBJID_HSCROLL = LONG(0xFFFFFFFA);
inline constexpr LONG OBJID_VSCROLL = LONG(0xFFFFFFFB);
inline constexpr int CCHILDREN_SCROLLBAR = 5;
struct SCROLLBARINFO
{
    DWORD cbSize = sizeof(SCROLLBARINFO);
    TRect rcScrollBar{};   // screen coordinates
    int dxyLineButton = 0; // length of an arrow button
    int xyThumbTop = 0;    // thumb start and end, from the bar's top or left edge
    int xyThumbBottom = 0;
    int reserved = 0;
    DWORD rgstate[CCHILDREN_SCROLLBAR + 1] = {};
};
static_assert(sizeof(SCROLLBARINFO) == 60, "callers pass cbSize 60");

// Window scroll bars start with the range 0..100, page 0, position 0. The page is kept within
// the range (0 .. max - min + 1) and the position within min .. max - max(page - 1, 0). A bar whose
// range leaves nothing to scroll (min >= max, or a page covering the whole range) is hidden, or
// with SIF_DISABLENOSCROLL shown disabled; a bar with something to scroll is shown and enabled.
// Answers the position after the change.
int SetScrollInfo(HWND wnd, int bar, const SCROLLINFO* info, BOOL redraw);
// FALSE when the mask asks for nothing or the bar is unknown. SIF_TRACKPOS answers the thumb's
// position while the user drags it, the position otherwise.
BOOL GetScrollInfo(HWND wnd, int bar, SCROLLINFO* info);
// Answer the previous position (SetScrollPos) and the current one (GetScrollPos).
int SetScrollPos(HWND wnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND wnd, int bar);
BOOL SetScrollRange(HWND wnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND wnd, int bar, int* minPos, int* maxPos);
// Adds or removes WS_HSCROLL / WS_VSCROLL and recalculates the frame.
BOOL ShowScrollBar(HWND wnd, int bar, BOOL show);
// FALSE when the arrows were already in that state.
BOOL EnableScrollBar(HWND wnd, UINT bar, UINT arrows);
BOOL GetScrollBarInfo(HWND wnd, LONG object, SCROLLBARINFO* info);

// Where a bar lies, in the window's coordinates (frame included); false when it is hidden.
bool GetScrollBarRect(HWND wnd, int bar, TRect& rect);

// Repeat timing of the arrows and page areas while the button is held: the first repeat waits
// longer so that a click scrolls once.
inline constexpr UINT kScrollFirstRepeatDelay = 250;
inline constexpr UINT kScrollRepeatInterval = 50;
// The minimum thumb length.
inline constexpr int kMinThumbLength = 8;
