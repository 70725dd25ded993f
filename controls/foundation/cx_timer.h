#pragma once

#include "platform/classes/component.h"
#include "platform/rtl/delegate.h"

#include <cstdint>

// A timer component whose instances share one hidden window. It runs while Enabled with an
// OnTimer handler; every change of Enabled, Interval or OnTimer starts the count again.
class TcxTimer : public TComponent
{
    DECLARE_CLASS(TcxTimer, TComponent)

public:
    explicit TcxTimer(TComponent* owner);
    ~TcxTimer() override;

    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value);
    Cardinal GetInterval() const { return FInterval; }
    // 0 and the current value are ignored.
    void SetInterval(Cardinal value);
    TNotifyEvent GetOnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent value);
    bool IsRunning() const { return FRunning; }

    // Fires OnTimer; the shared window calls it for this timer's ticks.
    virtual void TimerEvent();

private:
    friend struct ClassDescription<TcxTimer>;
    bool CanSetTimer() const { return FEnabled && !FRunning && FOnTimer; }
    void UpdateTimer();
    void KillTimer();
    void SetTimer();

    bool FEnabled = true;
    Cardinal FInterval = 1000;
    TNotifyEvent FOnTimer;
    std::uintptr_t FTimerId;  // the object's own address, unique among live timers
    bool FRunning = false;
};

// Frees the shared timer window (the base-control unit's finalisation).
void FreeTimerWindow();
