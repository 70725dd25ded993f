/*
 * Redirects a mouse wheel step to the map view under the cursor when it was addressed to another
 * window. The OnMessage hook marks a redirected message handled, so its first addressee does not
 * act on it too.
 */
#include "app/map_wheel.h"

#include "map/map_surface.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"

bool RouteWheelToMapUnderCursor(const MSG& msg)
{
    if (msg.message != WM_MOUSEWHEEL)
        return false;
    // Wheel messages carry screen coordinates, which is what WindowFromPoint expects.
    const TPoint cursor = LParamToPoint(msg.lParam);
    HWND under = WindowFromPoint(POINT{cursor.X, cursor.Y});
    if (under == nullptr || under == msg.hwnd)
        return false;
    auto* view = dynamic_cast<ThsMapSurface*>(FindControl(under));
    if (view == nullptr || view->GetMap() == nullptr)
        return false;
    // A window below a modal one takes no input, the wheel included.
    HWND top = GetAncestor(under, GA_ROOT);
    if (!IsWindowEnabled(under) || (top != nullptr && !IsWindowEnabled(top)))
        return false;
    // Sent, not posted, so it bypasses the queue and does not enter this hook again.
    SendMessage(under, WM_MOUSEWHEEL, msg.wParam, msg.lParam);
    return true;
}

void InstallMapWheelRouting()
{
    Application()->OnMessage = [](MSG& msg, bool& handled) {
        if (!handled)
            handled = RouteWheelToMapUnderCursor(msg);
    };
}

void RemoveMapWheelRouting()
{
    Application()->OnMessage = TMessageEvent();
}
