#pragma once

#include "controls/bars/bars_fwd.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/windows_types.h"

class TObject;

// The process-wide hint state of the bar managers: one hint at a time in the shared hint window,
// shown after the window's pause, switched at once between neighbours, hidden after the window's
// hide pause, and shown at once again within 400 ms of being hidden by a move to a place without
// a hint.

inline constexpr UINT kBarHintGracePeriod = 400;

// The manager's hint request: an object under the mouse (hintObject), a fixed text, or nothing
// (show false, or show true with neither: the mouse moved where there is no hint).
void UpdateBarHint(TdxBarManager* manager, bool show, const AnsiString& hintText, TObject* hintObject);
// Shows the hint of the current request now (the show timer's action and the immediate path).
void ShowBarHintNow(TdxBarManager* manager);
// Shows hint (with shortCut) for the manager and starts the hide timer when it showed.
bool ShowBarHintText(TdxBarManager* manager, const AnsiString& hint, const AnsiString& shortCut);
void KillBarHintTimer();
// Hides whatever hint shows or waits to show, whoever asked for it: the window it was asked for
// stopped taking input (a modal window opened over it).
void CancelBarHint();
void KillBarHintGraceTimer();

// The state, for the bar windows and for tests.
bool IsBarHintActive();
bool IsBarHintGraceRunning();
bool IsBarHintShownByTimer();
bool IsBarHintTimerRunning();
bool IsBarHintVisible();

// A manager going: its running show or hide timer is killed and its hint hidden, the grace timer
// is killed; with the last manager the hint window goes too.
void BarManagerHintsDestroying(TdxBarManager* manager);
// An object that may be a manager's hint object is going.
void BarHintObjectDestroyed(TdxBarManager* manager, TObject* object);
