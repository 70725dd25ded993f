#pragma once

#include "platform/user/display_backend.h"

#include <memory>

// Starts every layer of the platform for a program, lowest first, so that each finds the layers
// it stands on ready: the runtime, the class library, the graphics device layer, the window
// system on the given display backend, then the graphics, control, form, menu and grid classes.
void InitializePlatform(std::unique_ptr<DisplayBackend> backend);
// Stops them in the reverse order. The platform can be started again afterwards.
void FinalizePlatform();
