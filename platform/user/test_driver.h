#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"
#include "platform/user/display_backend.h"

#include <functional>
#include <string>

// The low layer of the test driver: acts as a user would on the headless display and reads back
// what a user would see. Every action ends by pumping the queue until it is idle, so that its
// effects are in place when the call returns. Nothing here sleeps; time moves only through
// AdvanceClock.
namespace test_driver
{

// Windows by what they show. Searches top-level windows (top first) and their children, depth
// first; index picks among several matches. nullptr when none matches.
HWND FindWindowByText(const AnsiString& text, HWND within = nullptr, int index = 0);
HWND FindWindowByClass(const AnsiString& className, HWND within = nullptr, int index = 0);
AnsiString ReadText(HWND wnd);

// A point of a window's client area in screen coordinates; the centre when no point is given.
TPoint ScreenPointOf(HWND wnd);
TPoint ScreenPointOf(HWND wnd, const TPoint& client);

enum Modifier : unsigned
{
    kNoModifier = 0,
    kShift = 1,
    kCtrl = 2,
    kAlt = 4,
};

void MoveMouse(const TPoint& screen);
void Click(const TPoint& screen, MouseButton button = MouseButton::Left);
void Click(HWND wnd, MouseButton button = MouseButton::Left);
void DoubleClick(const TPoint& screen);
void DoubleClick(HWND wnd);
// Presses at from, moves in steps to to, releases there. Clicks and drags queue all their input
// before pumping, so a modal loop the press starts finds the rest waiting.
void Drag(const TPoint& from, const TPoint& to, int steps = 4);
void Wheel(const TPoint& screen, int notches);
// Types CP1251 text: each character through its key on the US or Russian layout (with Shift
// when the layout needs it), or as a bare character when no key makes it.
void TypeText(const AnsiString& text);
void PressKey(WORD virtualKey, unsigned modifiers = kNoModifier);

// Pixels as a user sees them: the topmost window at the screen point, or the desktop colour.
COLORREF ReadPixel(const TPoint& screen);
// A pixel of a window's own surface, window coordinates of its top-level window included.
COLORREF ReadWindowPixel(HWND wnd, const TPoint& client);
// Writes the whole screen as a PNG file; false when it cannot be written.
bool Screenshot(const std::string& path);

// Runs messages until none is waiting (WM_QUIT is left in the queue for its loop). Answers how
// many were dispatched; stops after limit, which catches a window that keeps itself busy.
int PumpUntilIdle(int limit = 100000);
// Moves the virtual clock forward, stopping at each timer's due time to let it fire, so a 100 ms
// timer fires ten times in one second.
void AdvanceClock(DWORD milliseconds);
// Actions to run, one at a time, when a message loop would otherwise wait (inside a modal loop,
// for instance). Cleared by ClearIdleActions and at shut-down.
void QueueIdleAction(std::function<void()> action);
void ClearIdleActions();

}  // namespace test_driver
