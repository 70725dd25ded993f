#pragma once

#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

// The window's own scroll bars live in its non-client area. The scroll-bar code provides these and
// DefWindowProc calls them at the matching points of the non-client protocol.

// From WM_NCCALCSIZE: takes the bars' space off client, which is in the same coordinates as the
// window rectangle being calculated (the parent's client coordinates).
void AdjustClientForScrollBars(HWND wnd, TRect& client);
// From WM_NCPAINT: draws the visible bars; windowDC has its origin at the window's top-left
// corner and is clipped to the non-client area.
void PaintWindowScrollBars(HWND wnd, HDC windowDC);
// From WM_NCHITTEST: HTHSCROLL, HTVSCROLL or HTNOWHERE for a screen point.
int HitTestScrollBars(HWND wnd, TPoint screen);
// From WM_NCLBUTTONDOWN on HTHSCROLL/HTVSCROLL: runs the tracking loop, sending WM_HSCROLL or
// WM_VSCROLL to the window.
void TrackWindowScrollBar(HWND wnd, int hitCode, TPoint screen);
