#pragma once

// The independent peer of the control benchmarks: Cairo filling, framing and blending onto a 32-bit
// image surface and Pango measuring and writing the texts, in the face our controls' default font
// resolves to (Liberation Sans, 11 pixels), so that a control's time can be read against what a
// program drawing the same picture with those libraries would spend.
#include "platform/forms/colors.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/geometry.h"

#include <cairo/cairo.h>
#include <pango/pangocairo.h>

#include <string>
#include <string_view>

class TCairoPeer
{
public:
    enum class TAlign { Left, Center, Right };

    TCairoPeer(int width, int height)
    {
        FFontMap = pango_cairo_font_map_new();
        FContext = pango_font_map_create_context(FFontMap);
        FFont = pango_font_description_from_string("Liberation Sans");
        pango_font_description_set_absolute_size(FFont, 11 * PANGO_SCALE);
        FGlyph = MakeGlyph();
        Resize(width, height);
    }
    ~TCairoPeer()
    {
        Release();
        cairo_surface_destroy(FGlyph);
        pango_font_description_free(FFont);
        g_object_unref(FContext);
        g_object_unref(FFontMap);
    }
    TCairoPeer(const TCairoPeer&) = delete;
    TCairoPeer& operator=(const TCairoPeer&) = delete;

    // A new surface of this size, as a window of a new size gets (a menu or a hint opening).
    void Resize(int width, int height)
    {
        Release();
        FSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        FCr = cairo_create(FSurface);
        cairo_set_antialias(FCr, CAIRO_ANTIALIAS_NONE);
        cairo_set_line_width(FCr, 1);
        pango_cairo_update_context(FCr, FContext);
        FLayout = pango_layout_new(FContext);
        pango_layout_set_font_description(FLayout, FFont);
    }

    cairo_t* Cr() const { return FCr; }

    void Fill(const TRect& r, TColor color)
    {
        SetColor(color);
        cairo_rectangle(FCr, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
        cairo_fill(FCr);
    }
    // A one-pixel frame on the rectangle's inside edge.
    void Frame(const TRect& r, TColor color)
    {
        SetColor(color);
        cairo_rectangle(FCr, r.Left + 0.5, r.Top + 0.5, r.Right - r.Left - 1, r.Bottom - r.Top - 1);
        cairo_stroke(FCr);
    }
    void Line(int x0, int y0, int x1, int y1, TColor color)
    {
        SetColor(color);
        cairo_move_to(FCr, x0 + 0.5, y0 + 0.5);
        cairo_line_to(FCr, x1 + 0.5, y1 + 0.5);
        cairo_stroke(FCr);
    }
    void Gradient(const TRect& r, TColor from, TColor to, bool horizontal)
    {
        cairo_pattern_t* pattern = horizontal ? cairo_pattern_create_linear(r.Left, 0, r.Right, 0)
                                              : cairo_pattern_create_linear(0, r.Top, 0, r.Bottom);
        AddStop(pattern, 0, from);
        AddStop(pattern, 1, to);
        cairo_set_source(FCr, pattern);
        cairo_rectangle(FCr, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
        cairo_fill(FCr);
        cairo_pattern_destroy(pattern);
    }
    // The benchmarks' 16 x 16 glyph (a navy square on a transparent ground), blended at x, y.
    void Glyph(int x, int y)
    {
        cairo_set_source_surface(FCr, FGlyph, x, y);
        cairo_paint(FCr);
    }
    // Width and height in pixels of a caption in the system's code page.
    TSize Measure(std::string_view caption)
    {
        SetText(caption);
        int width = 0, height = 0;
        pango_layout_get_pixel_size(FLayout, &width, &height);
        return {width, height};
    }
    // One line centred vertically in r, placed horizontally as align says.
    void Text(const TRect& r, std::string_view caption, TColor color, TAlign align = TAlign::Left)
    {
        const TSize size = Measure(caption);
        int x = r.Left;
        if (align == TAlign::Center)
            x = (r.Left + r.Right - size.cx) / 2;
        else if (align == TAlign::Right)
            x = r.Right - size.cx;
        SetColor(color);
        cairo_move_to(FCr, x, (r.Top + r.Bottom - size.cy) / 2);
        pango_cairo_show_layout(FCr, FLayout);
    }
    // Ends the picture: what is drawn reaches the surface's pixels. The next picture shapes its
    // texts anew, as a repaint of a changed picture would.
    void Flush()
    {
        cairo_surface_flush(FSurface);
        FText.clear();
    }

private:
    void SetColor(TColor color)
    {
        const COLORREF c = ColorToRGB(color);
        cairo_set_source_rgb(FCr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
    }
    static void AddStop(cairo_pattern_t* pattern, double offset, TColor color)
    {
        const COLORREF c = ColorToRGB(color);
        cairo_pattern_add_color_stop_rgb(pattern, offset, GetRValue(c) / 255.0, GetGValue(c) / 255.0,
                                         GetBValue(c) / 255.0);
    }
    // Captions are kept in the system's code page; Pango takes UTF-8. A caption measured and then
    // drawn within one picture is shaped once, as a program holding its layout would: setting the
    // same text again would have Pango shape it anew.
    void SetText(std::string_view caption)
    {
        std::string text = Cp1251ToUtf8(caption);
        if (text == FText && !FText.empty())
            return;
        FText = std::move(text);
        pango_layout_set_text(FLayout, FText.data(), int(FText.size()));
    }
    static cairo_surface_t* MakeGlyph()
    {
        cairo_surface_t* glyph = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
        cairo_t* cr = cairo_create(glyph);
        cairo_set_source_rgb(cr, 0, 0, 0.5);
        cairo_rectangle(cr, 3, 3, 10, 10);
        cairo_fill(cr);
        cairo_destroy(cr);
        return glyph;
    }
    void Release()
    {
        if (FLayout != nullptr)
            g_object_unref(FLayout);
        if (FCr != nullptr)
            cairo_destroy(FCr);
        if (FSurface != nullptr)
            cairo_surface_destroy(FSurface);
        FLayout = nullptr;
        FText.clear();
        FCr = nullptr;
        FSurface = nullptr;
    }

    PangoFontMap* FFontMap = nullptr;
    PangoContext* FContext = nullptr;
    PangoFontDescription* FFont = nullptr;
    PangoLayout* FLayout = nullptr;
    cairo_surface_t* FSurface = nullptr;
    cairo_surface_t* FGlyph = nullptr;
    cairo_t* FCr = nullptr;
    std::string FText;
};
