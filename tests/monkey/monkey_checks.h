#pragma once

#include "platform/rtl/windows_types.h"

#include <string>

// What the display server says about the program's top-level windows, where it can differ from
// what the program believes (under X11: mapping and stacking). Headless, the program's own view
// is the screen.
class ScreenWitness
{
public:
    virtual ~ScreenWitness() = default;
    virtual bool IsShown(HWND top) = 0;
    // Whether upper is stacked above lower on the screen.
    virtual bool IsAbove(HWND upper, HWND lower) = 0;
};

// What a user would find wrong with the program's windows after a gesture, empty when nothing:
// a modal window unmapped, below its owner or not taking input; the focus on a window that is
// gone or hidden; a window out of the screen's work area. witness may be null.
std::string CheckWindows(ScreenWitness* witness);
