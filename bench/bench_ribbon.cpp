// Repainting the main window's ribbon frame (1106 pixels, seven tabs, the form caption with a
// document name, the application button) against Cairo painting the same nine-grid cells at the
// same places and Pango laying out and drawing the same texts in the same font.

#include "controls/bars/bar_manager.h"
#include "controls/bars/bars_startup.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/control_unit_startup.h"
#include "controls/foundation/drawing_startup.h"
#include "controls/foundation/gdiplus_binding.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/ribbon/bar_skin.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_fonts.h"
#include "controls/ribbon/ribbon_form.h"
#include "controls/ribbon/ribbon_painter.h"
#include "controls/ribbon/ribbon_skin.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "controls/ribbon/ribbon_view_info.h"
#include "imaging/imaging_startup.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/forms.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/ansi_string.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "platform/user/window_api.h"

#include <benchmark/benchmark.h>

#include <cairo/cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1106;

// The Blue skin, noting where each element of a frame lands (the peer draws nine cells there).
class NotingSkin : public TdxBlueRibbonSkin
{
public:
    std::vector<TRect> Places;
    bool Noting = false;
    void Note(const TRect& r)
    {
        if (Noting)
            Places.push_back(r);
    }
    void DrawTab(HDC dc, const TRect& r, int state) override
    {
        Note(r);
        TdxBlueRibbonSkin::DrawTab(dc, r, state);
    }
    void DrawTabGroupsArea(HDC dc, const TRect& r) override
    {
        Note(r);
        TdxBlueRibbonSkin::DrawTabGroupsArea(dc, r);
    }
    void DrawApplicationButton(HDC dc, const TRect& r, int state) override
    {
        Note(r);
        TdxBlueRibbonSkin::DrawApplicationButton(dc, r, state);
    }
    void DrawDefaultGlyph(HDC dc, const TRect& r) override
    {
        Note(r);
        TdxBlueRibbonSkin::DrawDefaultGlyph(dc, r);
    }
    void DrawFormCaption(HDC dc, const TRect& r, bool active, bool noSideEdges) override
    {
        Note(r);
        TdxBlueRibbonSkin::DrawFormCaption(dc, r, active, noSideEdges);
    }
};

struct Frame
{
    Frame()
    {
        InitializeGdi();
        InitializeWindowSystem(CreateHeadlessBackend(HeadlessConfig{}));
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
        RegisterRibbonSkins();  // also registers the atlases
        Skin = CreateRibbonSkin<NotingSkin>();
        Form = new TdxRibbonForm(nullptr);
        Form->SetBounds(0, 0, kWidth, 750);
        Form->SetCaption("CD. Ормилан. 2010"_cp);
        auto* manager = new TdxBarManager(Form);
        Ribbon = new TdxRibbon(Form);
        Ribbon->SetBarManager(manager);
        Ribbon->SetParent(Form);
        for (int i = 0; i < 3; ++i) {
            Ribbon->GetFonts()->GetFontByIndex(i)->SetName("Tahoma");
            Ribbon->GetFonts()->GetFontByIndex(i)->SetHeight(-11);
        }
        for (const char* caption : {"Рубрикатор", "Карта", "Расширенный поиск", "Найденное", "Избранное", "Настройки",
                                    "Справка"}) {
            Ribbon->GetTabs()->Add()->SetCaption(Utf8ToCp1251(caption));
            Texts.push_back(caption);
        }
        Ribbon->SetSupportNonClientDrawing(true);
        Ribbon->SetDocumentName("Аптеки"_cp);
        Ribbon->SetSkin(Skin.get());
        Form->Show();
        test_driver::PumpUntilIdle();
        Texts.push_back(Cp1251ToUtf8(Ribbon->GetViewInfo()->GetDocumentName() + Ribbon->GetViewInfo()->GetCaption()));
        Target.SetPixelFormat(pf32bit);
        Target.SetSize(kWidth, Ribbon->GetHeight());
        Canvas = std::make_unique<TcxCanvas>(Target.GetCanvas());
        Skin->Noting = true;
        Paint();
        Skin->Noting = false;
    }
    void Paint()
    {
        Canvas->PushClipRegion();
        Ribbon->GetRibbonPainter()->Paint(Canvas.get());
        Canvas->PopClipRegion();
        Ribbon->DrawRibbonFormCaption(Canvas.get(), {0, 0, kWidth, Ribbon->GetCaptionHeight()}, "", true, false);
    }

    std::unique_ptr<NotingSkin> Skin;
    TForm* Form = nullptr;
    TdxRibbon* Ribbon = nullptr;
    TBitmap Target;
    std::unique_ptr<TcxCanvas> Canvas;
    std::vector<std::string> Texts;  // UTF-8, for Pango
};

Frame& Shared()
{
    static Frame frame;
    return frame;
}

void BM_RibbonFrame(benchmark::State& state)
{
    Frame& frame = Shared();
    for (auto _ : state)
        frame.Paint();
    state.SetItemsProcessed(state.iterations());
}

// Nine cells of a 24 x 24 source with 3-pixel margins, scaled into r.
void NineCells(cairo_t* cr, cairo_surface_t* source, const TRect& r)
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

void BM_CairoPangoFrame(benchmark::State& state)
{
    Frame& frame = Shared();
    std::vector<std::uint32_t> pixels(24 * 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            pixels[size_t(y * 24 + x)] = 0xFF000000u | std::uint32_t(0xC0 + y) << 8 | 0xFF;
    cairo_surface_t* source = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                  CAIRO_FORMAT_ARGB32, 24, 24, 24 * 4);
    const int height = frame.Ribbon->GetHeight();
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, height);
    cairo_t* cr = cairo_create(target);
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(fontMap);
    pango_cairo_update_context(cr, context);
    PangoFontDescription* font = pango_font_description_from_string("Tahoma");
    pango_font_description_set_absolute_size(font, 11 * PANGO_SCALE);
    // The texts where the ribbon puts them: the tab captions in their headers, the caption line.
    std::vector<TRect> textPlaces;
    TdxRibbonTabsViewInfo* tabs = frame.Ribbon->GetViewInfo()->GetTabsViewInfo();
    for (int i = 0; i < tabs->Count(); ++i)
        textPlaces.push_back(tabs->Items(i)->GetTextBounds());
    textPlaces.push_back(frame.Ribbon->GetViewInfo()->GetCaptionTextRect());
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 0.75, 0.86, 1.0);
        cairo_paint(cr);
        for (const TRect& r : frame.Skin->Places)
            NineCells(cr, source, r);
        for (size_t i = 0; i < frame.Texts.size(); ++i) {
            PangoLayout* layout = pango_layout_new(context);
            pango_layout_set_font_description(layout, font);
            pango_layout_set_text(layout, frame.Texts[i].data(), int(frame.Texts[i].size()));
            pango_layout_set_width(layout, (textPlaces[i].Right - textPlaces[i].Left) * PANGO_SCALE);
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
            pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
            cairo_move_to(cr, textPlaces[i].Left, textPlaces[i].Top);
            cairo_set_source_rgb(cr, 0.08, 0.26, 0.55);
            pango_cairo_show_layout(cr, layout);
            g_object_unref(layout);
        }
        cairo_surface_flush(target);
    }
    state.SetItemsProcessed(state.iterations());
    pango_font_description_free(font);
    g_object_unref(context);
    g_object_unref(fontMap);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
}

} // namespace

BENCHMARK(BM_RibbonFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CairoPangoFrame)->Unit(benchmark::kMicrosecond);
