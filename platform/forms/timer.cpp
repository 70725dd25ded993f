/*
 * Turns a window timer into a component event. The setters and Loaded all lead to UpdateTimer,
 * which kills the running timer and sets a new one when the settings allow it, with FRunning
 * recording whether one is set. Each WM_TIMER then goes through WndProc to Timer, which calls the
 * handler.
 */
#include "platform/forms/timer.h"

#include "platform/forms/application.h"
#include "platform/forms/object_window.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/window_api.h"

namespace
{
constexpr UINT_PTR kTimerId = 1;
}

TTimer::TTimer(TComponent* owner) : TComponent(owner)
{
    FWindow = AllocateHWnd(TWndMethod(this, &TTimer::WndProc));
}

TTimer::~TTimer()
{
    FEnabled = false;
    // The timer is set on FWindow, so it is killed before that window goes.
    if (FRunning)
        KillTimer(FWindow, kTimerId);
    FRunning = false;
    DeallocateHWnd(FWindow);
}

void TTimer::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    UpdateTimer();
}

void TTimer::SetInterval(Cardinal value)
{
    if (value == FInterval)
        return;
    FInterval = value;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent value)
{
    FOnTimer = value;
    UpdateTimer();
}

void TTimer::Loaded()
{
    TComponent::Loaded();
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    if (FRunning)
        KillTimer(FWindow, kTimerId);
    // Lowered before SetTimer is tried, so a throw leaves the object marked as not running.
    FRunning = false;
    // While a form description is read the values arrive one by one; Loaded starts the timer.
    if (FComponentState.Contains(csLoading))
        return;
    if (FInterval != 0 && FEnabled && FOnTimer) {
        if (SetTimer(FWindow, kTimerId, FInterval, nullptr) == 0)
            throw EOutOfResources(SNoTimers);
        FRunning = true;
    }
}

void TTimer::Timer()
{
    // Tested again because KillTimer does not remove a WM_TIMER already in the queue.
    if (FEnabled && FOnTimer && !FComponentState.Contains(csDestroying))
        FOnTimer(this);
}

void TTimer::WndProc(TMessage& message)
{
    if (message.Msg == WM_TIMER) {
        try {
            Timer();
        } catch (...) {
            // A handler's exception goes to the application object if there is one, otherwise on
            // to the caller.
            if (TApplication* app = ApplicationOrNull())
                app->HandleException(this);
            else
                throw;
        }
        return;
    }
    message.Result = DefWindowProc(FWindow, message.Msg, message.WParam, message.LParam);
}

template <>
void ClassDescription<TTimer>::Describe(TClassTables& t)
{
    t.Property("Enabled", &TTimer::GetEnabled, &TTimer::SetEnabled).Default(true);
    t.Property("Interval", &TTimer::GetInterval, &TTimer::SetInterval).Default(1000);
    t.Property("OnTimer", &TTimer::GetOnTimer, &TTimer::SetOnTimer);
}
IMPLEMENT_CLASS(TTimer)
