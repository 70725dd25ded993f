/*
 * Watches the cursor for callers that want to know when it leaves an area, polling with one timer
 * for each caller. Starting to track puts a timer in a shared list; the first poll that finds the
 * cursor outside notifies the caller and, where needed, the control, then ends the tracking, which
 * removes and deletes the timer. After shut-down, starts and lookups do nothing until tracking is
 * initialised again.
 */
#include "controls/foundation/mouse_tracking.h"

#include "platform/forms/control_messages.h"
#include "platform/forms/win_control.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

constexpr Cardinal kTrackingInterval = 10;

bool gTrackingFinalized = false;
std::vector<TMouseTrackingTimer*>* gTimers = nullptr;  // owned, and the timers in it

std::vector<TMouseTrackingTimer*>& Timers()
{
    if (gTimers == nullptr)
        gTimers = new std::vector<TMouseTrackingTimer*>;
    return *gTimers;
}

bool SameCaller(IcxMouseTrackingCaller* a, IcxMouseTrackingCaller* b)
{
    // Interfaces of one object may be reached through different pointers; compare identities.
    return dynamic_cast<void*>(a) == dynamic_cast<void*>(b);
}

}  // namespace

IMPLEMENT_CLASS(TMouseTrackingTimer)

TMouseTrackingTimer::TMouseTrackingTimer(TWinControl* control, const TRect& screenBounds,
                                         IcxMouseTrackingCaller* caller)
    : TcxTimer(nullptr), FCaller(caller), FControl(control), FBounds(screenBounds)
{
    SetInterval(kTrackingInterval);
    SetOnTimer(TNotifyEvent(this, &TMouseTrackingTimer::TimerHandler));
}

bool TMouseTrackingTimer::IsCursorInside(const TPoint& screenCursor)
{
    if (auto hitTest = Supports<IcxMouseTrackingHitTest>(FCaller.Get())) {
        // Without a window handle there is no client area to convert to; answering "outside" ends
        // the tracking.
        if (!FControl->HandleAllocated())
            return false;
        POINT client = screenCursor;
        ScreenToClient(FControl->GetHandle(), &client);
        return hitTest->PtInCaller(client);
    }
    // The right and bottom edges count as outside: with bounds from 300 to 350 across, x = 349 is
    // inside and x = 350 has left.
    return PtInRect(FBounds, screenCursor);
}

void TMouseTrackingTimer::TimerHandler(TObject*)
{
    POINT cursor{};
    GetCursorPos(&cursor);
    if (IsCursorInside(cursor))
        return;
    // The caller may drop its last other reference while it is told; hold it through the calls.
    InterfacePtr<IcxMouseTrackingCaller> caller = FCaller;
    if (FControl->HandleAllocated()) {
        POINT client = cursor;
        ScreenToClient(FControl->GetHandle(), &client);
        if (!PtInRect(FControl->GetClientRect(), client))
            SendMessage(FControl->GetHandle(), CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(FControl));
    }
    // Uses the local reference, not FCaller: a handler of the message above may have ended the
    // tracking and deleted this timer.
    caller->MouseLeave();
    // Deletes this timer unless MouseLeave has already ended the tracking, so no member may be
    // touched afterwards.
    EndMouseTracking(caller.Get());
}

TMouseTrackingTimer* FindMouseTrackingTimer(IcxMouseTrackingCaller* caller)
{
    if (gTrackingFinalized || gTimers == nullptr)
        return nullptr;
    const auto found = std::find_if(gTimers->begin(), gTimers->end(),
                                    [caller](TMouseTrackingTimer* t) { return SameCaller(t->GetCaller(), caller); });
    return found != gTimers->end() ? *found : nullptr;
}

bool IsMouseTracking(IcxMouseTrackingCaller* caller)
{
    return FindMouseTrackingTimer(caller) != nullptr;
}

void BeginMouseTracking(TWinControl* control, const TRect& bounds, IcxMouseTrackingCaller* caller)
{
    if (gTrackingFinalized || caller == nullptr || IsMouseTracking(caller))
        return;
    // The area is fixed in screen coordinates here: (0, 0, 50, 20) in a client area at (300, 200)
    // becomes (300, 200, 350, 220), and does not follow a control that moves later.
    POINT corners[2] = {bounds.TopLeft(), bounds.BottomRight()};
    MapWindowPoints(control->GetHandle(), nullptr, corners, 2);
    const TRect screenBounds = Rect(corners[0], corners[1]);
    Timers().push_back(std::make_unique<TMouseTrackingTimer>(control, screenBounds, caller).release());
}

void EndMouseTracking(IcxMouseTrackingCaller* caller)
{
    TMouseTrackingTimer* timer = FindMouseTrackingTimer(caller);
    if (timer == nullptr)
        return;
    // The entry goes first, so that a lookup made while the timer releases its caller does not
    // meet a half-destroyed timer.
    std::erase(*gTimers, timer);
    delete timer;
}

void InitializeMouseTracking()
{
    gTrackingFinalized = false;
}

void FinalizeMouseTracking()
{
    // A user that forgot to end its tracking leaves a timer here; free it rather than fail the
    // program's shut-down over it.
    if (gTimers != nullptr) {
        for (TMouseTrackingTimer* timer : *gTimers)
            delete timer;
        delete gTimers;
        gTimers = nullptr;
    }
    gTrackingFinalized = true;
}
