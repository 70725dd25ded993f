#pragma once

// Calls between the control classes' own files; nothing outside them uses these.

#include "platform/rtl/types.h"

#include <vector>

class TWinControl;

// Gives back the window DCs control canvases borrowed during a message (control_canvas.cpp).
void FreeDeviceContexts();
// Shut-down: the DC list, the window-to-control table and the drag manager go.
void ForgetDeviceContextList();
void ForgetControlWindows();
void FinalizeDragManager();
// How far from its parent's origin a control may lie, and how large it may be: farther than any
// screen, and near enough that the positions of many nested windows add up within the integers.
inline constexpr Integer kMaxControlCoordinate = 1 << 24;
// Brings a restored or stored position and size, which may be anything, within that (control.cpp).
void KeepWithinControlCoordinates(Integer& left, Integer& top, Integer& width, Integer& height);
// The controls whose DockSite is set, in the order it was set (docking.cpp): the drag manager asks
// them for a dock drag's target.
const std::vector<TWinControl*>& RegisteredDockSites();
