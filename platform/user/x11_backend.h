#pragma once

#include "platform/user/display_backend.h"

#include <memory>

// The display of a desktop running X: top-level windows become X windows, input comes from the
// server. No Xlib type appears here; the backend lives in the x11_*.cpp files.

// Opens the display $DISPLAY names. nullptr when it is unset, cannot be opened, or offers no
// true-colour visual to show our pixels on.
std::unique_ptr<DisplayBackend> CreateX11Backend();

// The backend the program starts on: X11 when a display is set and opens, headless otherwise.
std::unique_ptr<DisplayBackend> CreateDisplayBackend();
