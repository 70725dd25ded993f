#pragma once

#include "platform/classes/component.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/windows_types.h"
#include "platform/user/messages.h"

#include <string_view>

inline constexpr std::string_view SNoTimers = "Not enough timers available";

// A window timer as a component: OnTimer fires every Interval milliseconds while Enabled.
// The timer runs only while Enabled, Interval is not 0 and a handler is assigned; changing any
// of them starts the count again. The ticks arrive through a hidden window of its own
// (AllocateHWnd), so they come from the message loop of the thread that made the timer.
class TTimer : public TComponent
{
    DECLARE_CLASS(TTimer, TComponent)

public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value);
    Cardinal GetInterval() const { return FInterval; }
    void SetInterval(Cardinal value);
    TNotifyEvent GetOnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent value);
    // Whether a window timer is set now.
    bool Running() const { return FRunning; }

protected:
    virtual void Timer();
    void Loaded() override;

private:
    friend struct ClassDescription<TTimer>;
    // Kills the window timer and sets it again when the timer should run; raises
    // EOutOfResources when the window manager has no timer left.
    void UpdateTimer();
    void WndProc(TMessage& message);

    bool FEnabled = true;
    Cardinal FInterval = 1000;
    TNotifyEvent FOnTimer;
    HWND FWindow = nullptr;
    bool FRunning = false;
};
