#pragma once

#include "platform/gdi/region.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <algorithm>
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

// Strokes the current path as cairo_stroke would, with the page's scale moved from the matrix into
// the line width and the dashes: Cairo writes a stroke made under a scaled matrix with a matrix of
// its own around it, a dozen numbers for every line of a page. A matrix that turns or shears
// stays as it is.
inline void StrokeAtPageScale(cairo_t* cr)
{
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    const double scale = matrix.xx;
    if (matrix.xy != 0 || matrix.yx != 0 || matrix.yy != scale || scale <= 0) {
        cairo_stroke(cr);
        return;
    }
    cairo_save(cr);
    const double width = cairo_get_line_width(cr) * scale;
    cairo_set_line_width(cr, width);
    // The PDF gets the stroke as it is, round ends and corners included; Cairo's tolerance only
    // shapes the polygon it works out each stroke's extents from, and a round pen's polygon costs
    // a sine and a cosine a side. At a tolerance from the pen's radius (its width, clear of the
    // radius's rounding) up to four radii it has four sides, near enough for that.
    if (cairo_get_line_cap(cr) == CAIRO_LINE_CAP_ROUND || cairo_get_line_join(cr) == CAIRO_LINE_JOIN_ROUND)
        cairo_set_tolerance(cr, std::max(cairo_get_tolerance(cr), width));
    if (const int count = cairo_get_dash_count(cr); count > 0) {
        std::vector<double> dashes(static_cast<std::size_t>(count));
        double offset = 0;
        cairo_get_dash(cr, dashes.data(), &offset);
        for (double& dash : dashes)
            dash *= scale;
        cairo_set_dash(cr, dashes.data(), count, offset * scale);
    }
    cairo_identity_matrix(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
}

inline void ClipToRegion(cairo_t* cr, const Region& region)
{
    ClipToRects(cr, region.Rects());
}
