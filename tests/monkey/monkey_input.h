#pragma once

#include "tests/monkey/monkey_event.h"

#include <memory>

// Delivers gestures to the program as the display would: headless through the platform's native
// input door, under X11 as real X events through the XTest extension.
class GestureInput
{
public:
    virtual ~GestureInput() = default;
    virtual void Send(const Gesture& gesture) = 0;
};

std::unique_ptr<GestureInput> CreateHeadlessInput();
// nullptr when the display cannot be opened or lacks XTest.
std::unique_ptr<GestureInput> CreateXTestInput();
