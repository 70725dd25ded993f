#pragma once

#include "platform/user/display_backend.h"

#include <functional>
#include <memory>

// The whole program: the platform on the given display (nullptr: X11 when $DISPLAY is set, else
// headless), the libraries' start-ups in their order, the splash window, the main window, the
// message loop, then every finalisation in reverse. Answers the process's exit code. Tests call
// it with a headless backend; started runs once the platform is up and before the main window is
// made, so that they can queue the idle actions that drive the run.
int RunProgram(std::unique_ptr<DisplayBackend> backend = nullptr, const std::function<void()>& started = {});

// The steps of RunProgram around the loop, for tests and benchmarks that run the loop themselves.
// StartProgram answers false (after saying why on standard error) when no display can be opened.
bool StartProgram(std::unique_ptr<DisplayBackend> backend);
void StopProgram();
