#pragma once

#include "platform/rtl/geometry.h"
#include "platform/rtl/types.h"
#include "platform/rtl/windows_types.h"

// The pointer: its position, the capture, and the system's drag and wheel settings. Mouse()
// answers the one instance; it keeps no state of its own beyond the window manager's.
class TMouse
{
public:
    TPoint GetCursorPos() const;
    void SetCursorPos(const TPoint& value);
    HWND GetCapture() const;
    void SetCapture(HWND value);
    // Pixels the pointer must move with a button down before a drag starts.
    Integer GetDragThreshold() const { return FDragThreshold; }
    void SetDragThreshold(Integer value) { FDragThreshold = value; }
    bool GetDragImmediate() const { return FDragImmediate; }
    void SetDragImmediate(bool value) { FDragImmediate = value; }
    bool MousePresent() const;
    bool WheelPresent() const;
    // Lines a wheel notch scrolls.
    Integer WheelScrollLines() const;

    // Reads the system settings again (after a settings change).
    void SettingChanged();
    TMouse();

private:
    Integer FDragThreshold = 5;
    bool FDragImmediate = true;
};

TMouse* Mouse();
