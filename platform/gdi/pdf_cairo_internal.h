#pragma once

#include "platform/gdi/region.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <vector>

#include <cairo.h>

// Small pieces every part of the PDF page uses to speak to Cairo in device pixels.

inline void SetSourceColor(cairo_t* cr, COLORREF color)
{
    cairo_set_source_rgb(cr, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0);
}

inline void AddRect(cairo_t* cr, const TRect& r)
{
    cairo_rectangle(cr, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

inline void ClipToRects(cairo_t* cr, const std::vector<TRect>& rects)
{
    cairo_new_path(cr);
    for (const TRect& r : rects)
        AddRect(cr, r);
    cairo_clip(cr);
}

inline void ClipToRegion(cairo_t* cr, const Region& region)
{
    ClipToRects(cr, region.Rects());
}
