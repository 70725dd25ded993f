#pragma once

#include "platform/forms/graphics_objects.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

class TSizeConstraints;
class TWinControl;
class TcxCustomEditStyle;

// What an editor's layout and painting ask of the editor control they serve. The editor control
// answers through this; an inplace painter without a control has none, and the view data and view
// info then take the answers of an editor without a window.
class EditViewHost
{
public:
    virtual ~EditViewHost() = default;

    // The window the view info invalidates and whose parent shows through.
    virtual TWinControl* HostControl() = 0;
    // The style of the editor's current state (normal, focused, hot or disabled).
    virtual TcxCustomEditStyle* ActiveStyle() = 0;
    virtual bool HostFocused() = 0;
    // The index of the button the mouse pressed, -1 for none.
    virtual int PressedButtonIndex() = 0;
    virtual bool HasMouseCapture() = 0;
    // The part of bounds in which the mouse makes the editor hot.
    virtual TRect ActiveAreaRect(const TRect& bounds) = 0;
    virtual bool NeedEraseBackground() = 0;
    virtual bool IsPaintingCopy() = 0;
    virtual bool HasInnerEdit() = 0;
    virtual bool IsInnerEditVisible() = 0;
    virtual TRect InnerEditBounds() = 0;
    virtual bool HasInnerControl() = 0;
    // True when dc belongs to one of the editor's child windows, which must not get the buttons.
    virtual bool IsChildControlDC(HDC dc) = 0;
    virtual bool IsTransparent() = 0;
    virtual bool IsNativeParentBackground() = 0;
    // The editor takes its parent's colour whatever its style says.
    virtual bool UsesParentColor() = 0;
    virtual TSizeConstraints* SizeConstraints() = 0;
};
