// Repainting an Office 2003 toolbar of 100 buttons (outline, two-stage bar gradient, a dotted
// finger, separators every tenth button, every fifth button hot with its own gradient and frame,
// glyphs and captions) through the Office 2003 painter, beside Cairo and Pango drawing the same
// gradients, lines, glyphs and texts straight onto an image surface.
#include "controls/bars/bar.h"
#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_button_controls.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_office2003_colors.h"
#include "controls/bars/bars_startup.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/foundation/office2003_colors.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/forms_startup.h"
#include "platform/forms/image_list.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/user/display_backend.h"

#include "bench/bar_bench_support.h"

#include <benchmark/benchmark.h>
#include <cairo/cairo.h>
#include <pango/pangocairo.h>

#include <string>

namespace
{
// Draws one toolbar in two ways from a shared scene. GetScene sets up the manager, the window and
// the cell rectangles once; the painter case then draws into the scene's bitmap, and the Cairo
// case onto a surface of the same size. Both walk the same cells and use the same rules for
// separators and hot buttons, so a change to one picture needs the matching change in the other.
// The Cairo side takes its bar colours from BarOffice11Color by index, and its offsets are written
// out as numbers.
constexpr int kButtons = 100;
constexpr int kHeight = 26;

// A docked toolbar stand-in that fills its background through its painter.
class TBenchToolbar : public TBarBenchControl
{
public:
    using TBarBenchControl::TBarBenchControl;
    void DrawBackground(HDC dc, const TRect& r, HBRUSH brush, TColor color) override
    {
        // The painter takes the colour before the brush, the reverse of this method's own order.
        // The whole window's rectangle goes ahead of r, just as the repaint case passes its whole
        // rectangle ahead of the inner one.
        GetPainter()->DrawBarBackground(this, dc, color, brush, {0, 0, GetWidth(), GetHeight()}, r);
    }
};

struct Scene
{
    TForm* Form = nullptr;
    TdxBarManager* Manager = nullptr;
    TImageList* Images = nullptr;
    TBenchToolbar* Window = nullptr;
    // One rectangle per button, indexed like the shown links, in coordinates of the bar.
    std::vector<TRect> Cells;
    int Width = 0;
    TBitmap Target;
};

Scene& GetScene()
{
    static Scene* scene = [] {
        auto* s = new Scene;
        const TBarBenchScene base = MakeBarBenchScene(kButtons, TColor(0x5CC8F0), {2, 4, 14, 13});
        s->Form = base.Form;
        s->Manager = base.Manager;
        s->Images = base.Images;
        // The style is set before anything is measured, because the finger width and separator
        // size below come from the manager's current painter.
        s->Manager->SetStyle(bmsOffice11);
        TdxBar* bar = base.Bar;
        s->Window = new TBenchToolbar(s->Manager);
        s->Window->SetParent(s->Form);
        s->Window->SetItemLinks(bar->GetItemLinks());
        s->Window->HandleNeeded();
        // The bar is rebuilt before the loop below, which asks each shown link for its control and
        // measures with it.
        s->Window->RebuildBar(true);
        int x = 2 + s->Manager->GetPainter()->GetFingerWidth();
        for (int i = 0; i < kButtons; ++i) {
            // Room for a separator is left before buttons 10, 20, ... 90, nine in total. The gap
            // ends exactly at the left edge of the next cell, which is where the repaint case
            // looks for it.
            if (i > 0 && i % 10 == 0)
                x += s->Manager->GetPainter()->GetBarSeparatorSize();
            TdxBarItemControl* control = bar->GetItemLinks()->GetShownLink(i)->GetControl();
            s->Cells.push_back({x, 2, x + control->CalcHeight(), kHeight - 2});
            x += control->CalcHeight();
        }
        s->Width = x + 4;
        s->Window->SetBounds(0, 0, s->Width, kHeight);
        s->Window->SetDockingStyle(dsTop);
        s->Target.SetPixelFormat(pf32bit);
        s->Target.SetSize(s->Width, kHeight);
        return s;
    }();
    return *scene;
}

void BM_Office2003ToolbarRepaint(benchmark::State& state)
{
    Scene& s = GetScene();
    TdxBarPainter* painter = s.Manager->GetPainter();
    // The device context and the canvas wrapper both come from the bitmap's canvas, so whichever
    // of them the painter uses, the drawing lands in the same bitmap.
    HDC dc = s.Target.GetCanvas()->GetHandle();
    TcxCanvas canvas(s.Target.GetCanvas());
    TdxBarItemLinks* links = s.Window->GetItemLinks();
    const TRect whole{0, 0, s.Width, kHeight};
    for (auto _ : state) {
        // Outline first, then background, then separators and buttons: each layer paints over the
        // one before, so the order has to stay.
        painter->DrawBarNonClientArea(s.Window, dc, s.Window->GetBarBrush(), whole);
        painter->DrawBarBackground(s.Window, dc, clNone, s.Window->GetBarBrush(), whole, {2, 1, s.Width - 2, kHeight - 1});
        for (int i = 0; i < kButtons; ++i) {
            const TRect& cell = s.Cells[std::size_t(i)];
            if (i > 0 && i % 10 == 0)
                painter->DrawBarSeparator(s.Window, dc, false, s.Window->GetBarBrush(),
                                          {cell.Left - painter->GetBarSeparatorSize(), 2, cell.Left, kHeight - 2});
            TdxBarItemControl* control = links->GetShownLink(i)->GetControl();
            // The parameters are recalculated before the canvas and the selected flag are set, so
            // the values given here are the ones the painter sees.
            control->CalcDrawParams(true);
            TdxBarItemControlDrawParams* p = control->GetDrawParams();
            p->Canvas = &canvas;
            // Buttons 0, 5, ... 95 are drawn hot, 20 of the 100; the Cairo case applies the same
            // test.
            p->Selected = i % 5 == 0;
            painter->DrawButtonLikeControl(p, cell);
        }
    }
    state.SetItemsProcessed(state.iterations() * kButtons);
}
BENCHMARK(BM_Office2003ToolbarRepaint)->Unit(benchmark::kMicrosecond);

void SetColor(cairo_t* cr, TColor color)
{
    // A COLORREF keeps red in its lowest byte and Cairo wants parts from 0 to 1. For 0x5CC8F0 this
    // gives red 240, green 200 and blue 92, or about 0.94, 0.78 and 0.36.
    const COLORREF c = ColorToRGB(color);
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// The gradient's axis is given separately from the rectangle it fills: equal y values make it run
// across, equal x values make it run down. Beyond the ends of the axis Cairo continues the end
// colours.
void FillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, const TRect& r, TColor a, TColor b)
{
    cairo_pattern_t* pattern = cairo_pattern_create_linear(x0, y0, x1, y1);
    const COLORREF ca = ColorToRGB(a), cb = ColorToRGB(b);
    cairo_pattern_add_color_stop_rgb(pattern, 0, GetRValue(ca) / 255.0, GetGValue(ca) / 255.0, GetBValue(ca) / 255.0);
    cairo_pattern_add_color_stop_rgb(pattern, 1, GetRValue(cb) / 255.0, GetGValue(cb) / 255.0, GetBValue(cb) / 255.0);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, r.Left, r.Top, r.Width(), r.Height());
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so releasing this one leaves the source
    // valid.
    cairo_pattern_destroy(pattern);
}

// The same picture through Cairo and Pango: dock and bar gradients, the outline lines, the grip
// dots, separators, hot gradients with frames, a glyph and a caption per button.
void BM_CairoToolbarRepaint(benchmark::State& state)
{
    Scene& s = GetScene();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.Width, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_surface_t* glyph = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
    {
        cairo_t* g = cairo_create(glyph);
        SetColor(g, TColor(0x5CC8F0));
        // This is the rectangle {2, 4, 14, 13} given to the scene for its images, written as
        // position and size: 12 wide and 9 high. The rest of the new surface is transparent, so
        // the button shows through around it.
        cairo_rectangle(g, 2, 4, 12, 9);
        cairo_fill(g);
        cairo_destroy(g);
    }
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(fontMap);
    pango_cairo_update_context(cr, context);
    PangoFontDescription* font = pango_font_description_from_string("Liberation Sans");
    // An absolute size is in device units, here 11 pixels, and does not depend on a resolution as
    // a size in points would.
    pango_font_description_set_absolute_size(font, 11 * PANGO_SCALE);
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, font);
    TdxBarItemLinks* links = s.Window->GetItemLinks();
    for (auto _ : state) {
        // The horizontal dock gradient covers the whole surface. The vertical bar gradient then
        // goes over it from x = 2 and from y = 1 to 25, leaving the first two columns and the top
        // and bottom rows in the dock's colours.
        FillLinear(cr, 0, 0, s.Width, 0, {0, 0, s.Width, kHeight}, BarOffice11Color(2), BarOffice11Color(3));
        FillLinear(cr, 0, 1, 0, kHeight - 1, {2, 1, s.Width, kHeight - 1}, BarOffice11Color(0), BarOffice11Color(1));
        SetColor(cr, BarOffice11Color(10));
        cairo_rectangle(cr, 4, kHeight - 1, s.Width - 6, 1);
        cairo_fill(cr);
        // With a height of 26 the condition allows y = 5, 9, 13 and 17, so the grip has four dots.
        // Each is two squares of 2 by 2 pixels; the second lies one pixel up and to the left and
        // covers one pixel of the first.
        for (int y = 5; y + 4 <= kHeight - 5; y += 4) {
            SetColor(cr, BarOffice11Color(13));
            cairo_rectangle(cr, 6, y + 1, 2, 2);
            cairo_fill(cr);
            SetColor(cr, BarOffice11Color(12));
            cairo_rectangle(cr, 5, y, 2, 2);
            cairo_fill(cr);
        }
        for (int i = 0; i < kButtons; ++i) {
            const TRect& cell = s.Cells[std::size_t(i)];
            if (i > 0 && i % 10 == 0) {
                SetColor(cr, BarOffice11Color(14));
                cairo_rectangle(cr, cell.Left - 3, 5, 1, kHeight - 11);
                cairo_fill(cr);
                SetColor(cr, BarOffice11Color(15));
                // The second line is one pixel to the right of the first and one lower, covering y
                // = 6 to 21 beside 5 to 20.
                cairo_rectangle(cr, cell.Left - 2, 6, 1, kHeight - 11);
                cairo_fill(cr);
            }
            if (i % 5 == 0) {
                FillLinear(cr, 0, cell.Top, 0, cell.Bottom, cell, BarOffice11Color(22), BarOffice11Color(23));
                SetColor(cr, BarOffice11Color(21));
                // A line one pixel wide is centred on its path, so the half-pixel shift makes it
                // cover whole pixels: a top edge at 2.5 fills the row from 2 to 3. Without it the
                // frame would be smeared over two rows. The size is one less so that the far edges
                // stay inside the cell.
                cairo_rectangle(cr, cell.Left + 0.5, cell.Top + 0.5, cell.Width() - 1, cell.Height() - 1);
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
            }
            // The offset puts the glyph's origin three pixels into the cell. cairo_paint has no
            // rectangle, but outside the 16 by 16 surface the source is transparent, so nothing
            // else changes.
            cairo_set_source_surface(cr, glyph, cell.Left + 3, cell.Top + 3);
            cairo_paint(cr);
            const AnsiString caption = links->GetShownLink(i)->GetCaption();
            // Pango takes the length in bytes, which is what size() returns, so captions with
            // multibyte characters work too.
            pango_layout_set_text(layout, caption.c_str(), int(caption.size()));
            // The glyph surface replaced the current source, so the text colour must be set again
            // for each button.
            SetColor(cr, BarOffice11Color(30));
            // The caption starts at 23, which is the glyph's offset of 3, its width of 16 and a
            // gap of 4.
            cairo_move_to(cr, cell.Left + 23, cell.Top + 3);
            pango_cairo_show_layout(cr, layout);
        }
        // Flushing inside the loop makes Cairo finish pending drawing within the measured pass.
        cairo_surface_flush(surface);
    }
    state.SetItemsProcessed(state.iterations() * kButtons);
    g_object_unref(layout);
    pango_font_description_free(font);
    g_object_unref(context);
    g_object_unref(fontMap);
    cairo_surface_destroy(glyph);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoToolbarRepaint)->Unit(benchmark::kMicrosecond);
} // namespace

// Supplies the program's main function, which runs the cases registered through BENCHMARK.
BENCHMARK_MAIN();
