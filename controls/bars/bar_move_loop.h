#pragma once

#include "controls/bars/bars_fwd.h"
#include "platform/rtl/geometry.h"
#include "platform/user/messages.h"

class TdxBar;
class TdxBarControl;
class TdxDockControl;

// The state of the one toolbar move that can run at a time (the mouse capture is one): which
// window moves, the style it started in, how far the cursor is pulled across to its row's centre
// line and where it grabbed the window.
struct TdxBarMoveState
{
    bool Moving = false;
    bool InWaitTimer = false;
    TdxBarControl* MovingBarControl = nullptr;
    TdxBarDockingStyle StartDockingStyle = dsNone;
    // Added to the cursor so that a docked bar keeps its row while the cursor wanders off its
    // centre line; only the coordinate across the site is non-zero.
    TPoint DockOffset{};
    // The cursor's place inside the window when the move started.
    TPoint GrabPoint{};
};

TdxBarMoveState& BarMoveState();

// The modal loop that moves a toolbar window with the mouse: it docks, moves inside its site,
// changes site or floats as the cursor goes, until the button is released (or Esc, which keeps
// the bar where the last step put it). Ctrl keeps the bar floating. A floating bar over a site
// docks only once the mouse has rested there for the manager's WaitForDockingTime.
void MoveBar(TdxBarControl* barControl);
// One step of the loop for a screen point (the cursor plus the dock offset).
void MoveBarTo(TdxBarControl* barControl, const TPoint& point);
// The docking style (dsNone for floating) and site under a screen point: left, right, top and
// bottom sites are tried in that order, the form-edge sites before the placeable ones.
TdxBarDockingStyle FindDockStyle(TdxBar* bar, const TPoint& point, TdxDockControl*& dockControl);
// The window's point that stays under the cursor for a style while it moves (window coordinates).
TPoint BarDragOffset(TdxBarControl* barControl, TdxBarDockingStyle style);
// The wait timer that docks a resting floating bar runs (0 when none).
UINT_PTR BarMoveWaitTimer();
