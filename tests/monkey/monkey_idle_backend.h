#pragma once

#include "platform/user/display_backend.h"

#include <functional>
#include <memory>

// A display backend that asks idle whenever the program's loop, in whatever nesting, has nothing
// left to do and would wait; idle answers whether it did something (sent input, say). Everything
// else is the wrapped backend's. Headless the backend's own idle door serves; this is for a real
// display, where a wait is a wait for the server.
std::unique_ptr<DisplayBackend> WrapWithIdleHook(std::unique_ptr<DisplayBackend> backend, std::function<bool()> idle);
