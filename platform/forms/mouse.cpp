/*
 * Passes pointer position, capture and wheel questions to the window manager, and keeps just the
 * drag settings itself.
 */
#include "platform/forms/mouse.h"

#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"

TMouse::TMouse()
{
    SettingChanged();
}

void TMouse::SettingChanged()
{
    // A metric of zero or less gives 5 pixels. A threshold set through SetDragThreshold is
    // overwritten here.
    const int drag = GetSystemMetrics(SM_CXDRAG);
    FDragThreshold = drag > 0 ? drag : 5;
}

TPoint TMouse::GetCursorPos() const
{
    TPoint point{};
    ::GetCursorPos(&point);
    return point;
}

void TMouse::SetCursorPos(const TPoint& value)
{
    ::SetCursorPos(value.X, value.Y);
}

HWND TMouse::GetCapture() const
{
    return ::GetCapture();
}

void TMouse::SetCapture(HWND value)
{
    // A null window means giving the capture up.
    if (value == nullptr)
        ReleaseCapture();
    else
        ::SetCapture(value);
}

bool TMouse::MousePresent() const
{
    return GetSystemMetrics(SM_MOUSEPRESENT) != 0;
}

bool TMouse::WheelPresent() const
{
    return GetSystemMetrics(SM_MOUSEWHEELPRESENT) != 0;
}

Integer TMouse::WheelScrollLines() const
{
    // Three lines is the answer when the setting cannot be read.
    UINT lines = 3;
    if (!SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
        return 3;
    return Integer(lines);
}
