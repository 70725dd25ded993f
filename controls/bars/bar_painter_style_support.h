#pragma once

#include "controls/bars/bar.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item_control.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/drawing.h"

// Small lookups and fills the style painters share.
namespace bar_style
{
inline TdxBar* BarOf(TCustomdxBarControl* barControl)
{
    return barControl != nullptr ? dynamic_cast<TdxBar*>(barControl->GetOwnerObject()) : nullptr;
}

inline TCustomdxBarControl* BarControlOf(TdxBarItemControl* control)
{
    return control != nullptr ? control->GetBarControl() : nullptr;
}

inline bool InMenu(TdxBarItemControl* control)
{
    TCustomdxBarControl* bar = BarControlOf(control);
    return bar != nullptr && bar->GetPaintType() == kBarOrientationMenu;
}

// The states a button face is drawn from, read from the control's draw parameters.
inline TdxBarButtonStates ButtonStatesOf(TdxBarItemControlDrawParams* params)
{
    TdxBarButtonStates states;
    states.Enabled = params->Enabled;
    states.Selected = params->Selected;
    states.Pressed = params->Pressed;
    states.DroppedDown = params->DroppedDown;
    states.Orientation = params->Orientation;
    if (auto* b = dynamic_cast<TdxBarButtonLikeControlDrawParams*>(params)) {
        states.Down = b->Down;
        states.Lowered = b->Lowered;
        states.ArrowPart = b->IsButton && b->DropDown;
    }
    states.RarelyUsed = params->Control->RarelyUsed;
    states.OwnColor = params->Control->HasOwnBrush();
    return states;
}

inline void FrameWith(HDC dc, const TRect& r, HBRUSH brush)
{
    TRect rect = r;
    FrameRect(dc, &rect, brush);
}

inline void FillWith(HDC dc, const TRect& r, HBRUSH brush)
{
    TRect rect = r;
    FillRect(dc, &rect, brush);
}
} // namespace bar_style
