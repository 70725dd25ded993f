#pragma once

// What the ribbon benches share: the start-up of the units a ribbon needs on a headless screen,
// and the Cairo and Pango peer drawing a skin cell as a nine-grid part and a text in its place.

#include "controls/bars/bars_startup.h"
#include "controls/foundation/control_unit_startup.h"
#include "controls/foundation/drawing_startup.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/ribbon/ribbon.h"
#include "imaging/imaging_startup.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/forms.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/geometry.h"
#include "platform/user/display_backend.h"

#include <cairo/cairo.h>
#include <pango/pangocairo.h>

#include <string>

// The window system on a headless screen, and every unit up to the ribbon's.
inline void StartRibbonBenchUnits(const HeadlessConfig& screen = {})
{
    InitializeGdi();
    InitializeWindowSystem(CreateHeadlessBackend(screen));
    InitializeGraphics();
    InitializeControls();
    InitializeForms();
    InitializeFoundationDrawing();
    InitializeControlUnit();
    InitializeLookAndFeelUnit();
    InitializeStandardControls();
    InitializeImaging();
    InitializeBarsUnit();
    InitializeRibbonUnit();
}

// A UTF-8 text centred in place on one line, cut with an ellipsis, in the ribbon's text colour.
inline void DrawPangoText(cairo_t* cr, PangoContext* context, PangoFontDescription* font, const std::string& text,
                          const TRect& place)
{
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, text.data(), int(text.size()));
    pango_layout_set_width(layout, (place.Right - place.Left) * PANGO_SCALE);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    cairo_move_to(cr, place.Left, place.Top);
    cairo_set_source_rgb(cr, 0.08, 0.26, 0.55);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

// Nine cells of a 24 x 24 source with 3-pixel margins, scaled into r.
inline void NineCells(cairo_t* cr, cairo_surface_t* source, const TRect& r)
{
    constexpr int kSize = 24, kMargin = 3;
    const int xs[4] = {0, kMargin, kSize - kMargin, kSize};
    const int ys[4] = {0, kMargin, kSize - kMargin, kSize};
    const int tx[4] = {r.Left, r.Left + kMargin, r.Right - kMargin, r.Right};
    const int ty[4] = {r.Top, r.Top + kMargin, r.Bottom - kMargin, r.Bottom};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const int sw = xs[column + 1] - xs[column], sh = ys[row + 1] - ys[row];
            const int dw = tx[column + 1] - tx[column], dh = ty[row + 1] - ty[row];
            if (dw <= 0 || dh <= 0)
                continue;
            cairo_save(cr);
            cairo_rectangle(cr, tx[column], ty[row], dw, dh);
            cairo_clip(cr);
            cairo_translate(cr, tx[column], ty[row]);
            cairo_scale(cr, double(dw) / sw, double(dh) / sh);
            cairo_set_source_surface(cr, source, -xs[column], -ys[row]);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_paint(cr);
            cairo_restore(cr);
        }
}
