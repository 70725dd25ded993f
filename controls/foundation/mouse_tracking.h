#pragma once

#include "controls/foundation/cx_timer.h"
#include "platform/classes/interfaces.h"
#include "platform/rtl/geometry.h"

class TWinControl;

// Told when the cursor has left the area it asked to be tracked.
class IcxMouseTrackingCaller : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{84A4BCBE-E001-4D60-B7A6-75E2B0DCD3E9}");
    virtual void MouseLeave() = 0;

protected:
    ~IcxMouseTrackingCaller() = default;
};

// A caller that decides itself whether a point (client coordinates of the tracked control) still
// lies in its area.
class IcxMouseTrackingHitTest : public IcxMouseTrackingCaller
{
public:
    static constexpr TGUID IID = TGUID::FromText("{3A5D973B-F016-4F22-80B6-1D35668D7743}");
    virtual bool PtInCaller(const TPoint& point) = 0;

protected:
    ~IcxMouseTrackingHitTest() = default;
};

// Polls the cursor every 10 ms for one caller. When the cursor has left, it sends CM_MOUSELEAVE
// to the control (if the cursor left its client area too), tells the caller, and frees itself.
class TMouseTrackingTimer : public TcxTimer
{
    DECLARE_CLASS(TMouseTrackingTimer, TcxTimer)

public:
    TMouseTrackingTimer(TWinControl* control, const TRect& screenBounds, IcxMouseTrackingCaller* caller);

    IcxMouseTrackingCaller* GetCaller() const { return FCaller.Get(); }

private:
    void TimerHandler(TObject* sender);
    bool IsCursorInside(const TPoint& screenCursor);

    InterfacePtr<IcxMouseTrackingCaller> FCaller;  // held for as long as it is tracked
    TWinControl* FControl;                         // link; callers end tracking before it goes
    TRect FBounds;                                 // screen coordinates
};

// Starts tracking bounds (client coordinates of control) for caller, unless the caller is tracked
// already or the unit was finalised.
void BeginMouseTracking(TWinControl* control, const TRect& bounds, IcxMouseTrackingCaller* caller);
void EndMouseTracking(IcxMouseTrackingCaller* caller);
bool IsMouseTracking(IcxMouseTrackingCaller* caller);
TMouseTrackingTimer* FindMouseTrackingTimer(IcxMouseTrackingCaller* caller);

// The unit's start-up and shut-down of tracking. Finalisation frees timers left running; after it
// every tracking routine does nothing until the unit starts again.
void InitializeMouseTracking();
void FinalizeMouseTracking();
