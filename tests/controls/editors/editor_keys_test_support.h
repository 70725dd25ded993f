#pragma once

#include "platform/forms/form_test_driver.h"
#include "platform/user/test_driver.h"

// A key pressed and released on the focused control, as a user's hand would, with modifiers held.
inline void Press(WORD key, unsigned modifiers = test_driver::kNoModifier)
{
    form_test_driver::PressKey(key, modifiers);
}
