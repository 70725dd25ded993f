#include "controls/foundation/cx_timer.h"

#include "controls/foundation/message_window.h"
#include "platform/rtl/class_tables.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

// The shared window of every TcxTimer: a tick whose id is a running timer's fires it; a tick for
// a timer stopped between posting and delivery is dropped.
class TcxTimerWindow : public TcxMessageWindow
{
public:
    void Add(TcxTimer* timer) { FRunning.push_back(timer); }
    void Remove(TcxTimer* timer) { std::erase(FRunning, timer); }

protected:
    void WndProc(TMessage& message) override
    {
        if (message.Msg != WM_TIMER) {
            TcxMessageWindow::WndProc(message);
            return;
        }
        const auto found = std::find_if(FRunning.begin(), FRunning.end(), [&](TcxTimer* timer) {
            return reinterpret_cast<WPARAM>(timer) == message.WParam;
        });
        if (found != FRunning.end())
            (*found)->TimerEvent();
    }

private:
    std::vector<TcxTimer*> FRunning;  // links; a timer leaves the list when it stops
};

TcxTimerWindow* gTimerWindow = nullptr;  // owned; freed by FreeTimerWindow

TcxTimerWindow& TimerWindow()
{
    if (gTimerWindow == nullptr)
        gTimerWindow = std::make_unique<TcxTimerWindow>().release();
    return *gTimerWindow;
}

}  // namespace

template <>
void ClassDescription<TcxTimer>::Describe(TClassTables& t)
{
    t.Property("Enabled", &TcxTimer::GetEnabled, &TcxTimer::SetEnabled).Default(true);
    t.Property("Interval", &TcxTimer::GetInterval, &TcxTimer::SetInterval).Default(1000);
    t.Field("OnTimer", &TcxTimer::FOnTimer);
}
IMPLEMENT_CLASS(TcxTimer)

TcxTimer::TcxTimer(TComponent* owner) : TComponent(owner), FTimerId(reinterpret_cast<std::uintptr_t>(this))
{
}

TcxTimer::~TcxTimer()
{
    KillTimer();
}

void TcxTimer::SetEnabled(bool value)
{
    if (FEnabled == value)
        return;
    FEnabled = value;
    UpdateTimer();
}

void TcxTimer::SetInterval(Cardinal value)
{
    if (value == 0 || value == FInterval)
        return;
    FInterval = value;
    UpdateTimer();
}

void TcxTimer::SetOnTimer(TNotifyEvent value)
{
    FOnTimer = value;
    UpdateTimer();
}

void TcxTimer::TimerEvent()
{
    // A handler may free its timer (a tracking timer does); call a copy, not the member.
    if (const TNotifyEvent handler = FOnTimer)
        handler(this);
}

void TcxTimer::UpdateTimer()
{
    KillTimer();
    SetTimer();
}

void TcxTimer::SetTimer()
{
    if (!CanSetTimer())
        return;
    FRunning = ::SetTimer(TimerWindow().GetHandle(), FTimerId, FInterval, nullptr) != 0;
    if (FRunning)
        TimerWindow().Add(this);
}

void TcxTimer::KillTimer()
{
    if (!FRunning)
        return;
    ::KillTimer(TimerWindow().GetHandle(), FTimerId);
    TimerWindow().Remove(this);
    FRunning = false;
}

void FreeTimerWindow()
{
    std::unique_ptr<TcxTimerWindow> window(gTimerWindow);
    gTimerWindow = nullptr;
}
