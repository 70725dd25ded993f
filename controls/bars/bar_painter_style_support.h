#pragma once

#include "controls/bars/bar.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/office2003_colors.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/system_colors.h"

// Small lookups and fills the style painters share.
namespace bar_style
{
inline TdxBar* BarOf(TCustomdxBarControl* barControl)
{
    return barControl != nullptr ? dynamic_cast<TdxBar*>(barControl->GetOwnerObject()) : nullptr;
}

inline TdxBarControl* ToolbarOf(TCustomdxBarControl* barControl)
{
    return dynamic_cast<TdxBarControl*>(barControl);
}

inline TdxBarSubMenuControl* AsMenu(TCustomdxBarControl* control)
{
    return dynamic_cast<TdxBarSubMenuControl*>(control);
}

inline HDC MenuDC(TCustomdxBarControl* menu)
{
    return menu->GetCxCanvas()->GetHandle();
}

inline HBRUSH Sys(int index)
{
    return GetSysColorBrush(index);
}

inline void FillSolid(HDC dc, const TRect& r, TColor color)
{
    TRect rect = r;
    HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

inline void Pixel(HDC dc, int x, int y, TColor color)
{
    FillRectSolid(dc, {x, y, x + 1, y + 1}, color);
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
    if (auto* b = params->AsButtonLike()) {
        states.Down = b->Down;
        states.Lowered = b->Lowered;
        states.ArrowPart = b->IsButton && b->DropDown;
    }
    states.RarelyUsed = params->Control->RarelyUsed;
    states.OwnColor = params->Control->HasOwnBrush();
    return states;
}

// Whether the control shows a glyph: it has an image at its icon size and paints the glyph part.
inline bool GlyphShown(TdxBarItemControl* control)
{
    if (control == nullptr || !control->HasImage(control->GetCurrentIconSize()))
        return false;
    TdxBarItemControlDrawParams* params = control->GetDrawParams();
    return params == nullptr || (params->PaintParts & kPaintPartGlyph) != 0;
}

// A button-like item in a menu of the classic and themed looks: the glyph (or check mark) in the
// glyph column with its edges, the column's surroundings and the text area in the hot brush when
// selected (the column's only for an item without glyph), and the item's text.
void DrawGlyphColumnMenuItem(TdxBarPainter* painter, TdxBarItemControlDrawParams* params, const TRect& r);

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

// The mark of a docked toolbar: the last 11 pixels along the bar, across its whole thickness.
// False (and R untouched) for a floating bar.
inline bool DockedMarkRect(TCustomdxBarControl* barControl, TRect& r)
{
    const TRect client = barControl->GetClientRect();
    const int w = client.Right, h = client.Bottom;
    switch (barControl->GetDockingStyle()) {
    case dsLeft:
    case dsRight: r = {0, h - 11, w, h}; return true;
    case dsTop:
    case dsBottom: r = {w - 11, 0, w, h}; return true;
    default: return false;
    }
}
} // namespace bar_style
