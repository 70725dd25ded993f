#pragma once

#include "tests/monkey/monkey_checks.h"

#include <memory>

// The X server's own account of the program's top-level windows, read through a connection of
// its own ($DISPLAY): whether a window is viewable, and the stacking order of the root's
// children. Windows are found by their title (_NET_WM_NAME). nullptr when the display does not
// open.
std::unique_ptr<ScreenWitness> CreateX11Witness();
