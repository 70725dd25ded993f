#pragma once

#include "platform/forms/graphics_objects.h"

// Whether a control's font already shows the style's font in the given colour. Assigning a font,
// even an equal one, frees its handle and tells the control, which then measures and repaints
// again: an editor that keeps its inner control's look in step assigns only a font that differs.
inline bool SameFont(TFont* style, TFont* control, TColor color)
{
    return style->GetName() == control->GetName() && style->GetHeight() == control->GetHeight() &&
           style->GetStyle() == control->GetStyle() && style->GetCharset() == control->GetCharset() &&
           style->GetPitch() == control->GetPitch() && style->GetOrientation() == control->GetOrientation() &&
           style->GetPixelsPerInch() == control->GetPixelsPerInch() && control->GetColor() == color;
}
