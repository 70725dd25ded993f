#pragma once

#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

// The caret: one per thread, owned by one window, drawn by inverting its rectangle in the
// window's client area so that drawing it twice leaves the picture as it was. It blinks on a
// window-less timer, so under the headless backend it blinks only when a test advances the clock.

// The default blink interval.
inline constexpr UINT kDefaultCaretBlinkTime = 500;
// GetCaretBlinkTime answers this when the caret does not blink.
inline constexpr UINT kCaretNoBlink = 0xFFFFFFFF;

// bitmap nullptr: a solid block; (HBITMAP)1: a grey (checkered) block; any other: the bitmap's
// pixels are XORed in and its size is used. A width or height of 0 takes the border width or
// height. Destroys any caret the thread had; the new caret is hidden until ShowCaret.
BOOL CreateCaret(HWND wnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
// Each HideCaret needs a ShowCaret to undo it; ShowCaret beyond the first shows nothing more.
// wnd nullptr means whichever window owns the caret; another window fails.
BOOL ShowCaret(HWND wnd);
BOOL HideCaret(HWND wnd);
BOOL SetCaretPos(int x, int y); // client coordinates of the owner
BOOL GetCaretPos(TPoint* point);
BOOL SetCaretBlinkTime(UINT milliseconds);
UINT GetCaretBlinkTime();

// Hooks of the window manager. Painting over a window would leave a shown caret's inverted
// pixels in the picture, so the caret is taken off before the window's paint handler runs and
// put back after; a window that goes away takes its caret with it.
void CaretBeforePaint(HWND wnd);
void CaretAfterPaint(HWND wnd);
void CaretWindowDestroyed(HWND wnd);

// For tests: whether the caret's pixels are inverted on the screen right now.
bool IsCaretDrawn();
HWND CaretOwner();
