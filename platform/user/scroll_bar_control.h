#pragma once

#include "platform/rtl/windows_types.h"
#include "platform/user/messages.h"

// The standard "SCROLLBAR" class: a child bar (SBS_HORZ or SBS_VERT) that keeps its own range,
// page and position, answers the SBM_ messages (and so the SB_CTL calls of scroll_bars.h), and
// reports arrow, page and thumb actions to its parent as WM_HSCROLL / WM_VSCROLL with itself in
// lParam. Like the window bars it moves only when the parent sets the new position. SBS_SIZEGRIP
// and SBS_SIZEBOX draw the size grip instead.

inline constexpr char kScrollBarClassName[] = "SCROLLBAR";

inline constexpr DWORD SBS_HORZ = 0x0000;
inline constexpr DWORD SBS_VERT = 0x0001;
inline constexpr DWORD SBS_TOPALIGN = 0x0002;
inline constexpr DWORD SBS_LEFTALIGN = 0x0002;
inline constexpr DWORD SBS_BOTTOMALIGN = 0x0004;
inline constexpr DWORD SBS_RIGHTALIGN = 0x0004;
inline constexpr DWORD SBS_SIZEBOXTOPLEFTALIGN = 0x0002;
inline constexpr DWORD SBS_SIZEBOXBOTTOMRIGHTALIGN = 0x0004;
inline constexpr DWORD SBS_SIZEBOX = 0x0008;
inline constexpr DWORD SBS_SIZEGRIP = 0x0010;

// Timer ids the bar uses for repeating arrows and pages while the button is held.
inline constexpr UINT_PTR kScrollBarRepeatTimer = 0x5B01;

LRESULT ScrollBarWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
