#pragma once

#include "platform/forms/forms.h"
#include "platform/user/window_api.h"

#include <functional>

// For smoke tests on a real X server: runs the application's loop and waits for the server, a
// bounded number of rounds, until the condition holds.
inline bool PumpUntil(const std::function<bool()>& condition)
{
    for (int round = 0; round < 400; ++round) {
        Application()->ProcessMessages();
        if (condition())
            return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 25, QS_ALLINPUT);
    }
    return condition();
}
