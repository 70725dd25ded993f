#pragma once

#include "platform/rtl/windows_types.h"

// The platform gives a wheel step to the control that has the keys. Over a map the user means the
// map: a step whose cursor stands over a shown map view of a window that takes input goes to that
// view, so the map zooms without being clicked first (the main window's map and a card's alike).

// Gives msg to the map view under its cursor when it is a wheel step meant for another window;
// answers whether it did (the message is then handled).
bool RouteWheelToMapUnderCursor(const MSG& msg);

// The application's message hook that does it for the program's run.
void InstallMapWheelRouting();
void RemoveMapWheelRouting();
