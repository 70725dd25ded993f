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

#include "bench/ribbon_bench_support.h"

#include <benchmark/benchmark.h>

#include <cairo/cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Times two ways of producing one picture, both fed by a single Frame that is built on first use.
// Its constructor sets up the form and ribbon, lets the layout settle, then paints once with the
// skin recording the rectangles it is asked to draw. One benchmark repeats that paint into a
// bitmap. The other replays the recorded rectangles and the stored texts through Cairo and Pango,
// so it depends on the constructor having finished its recording pass.
constexpr int kWidth = 1106;

// The Blue skin, noting where each element of a frame lands (the peer draws nine cells there).
class NotingSkin : public TdxBlueRibbonSkin
{
public:
    // Kept in drawing order, so the peer's replay overlaps the cells the same way the skin did.
    std::vector<TRect> Places;
    bool Noting = false;
    void Note(const TRect& r)
    {
        // Recording is on for a single paint only. Left on, every timed repaint would append the
        // same rectangles again and the peer would draw them many times over.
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
        StartRibbonBenchUnits();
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
            // A negative height asks for the character height without internal leading, here 11
            // pixels. The Pango font is set to the same 11 pixels.
            Ribbon->GetFonts()->GetFontByIndex(i)->SetHeight(-11);
        }
        for (const char* caption : {"Рубрикатор", "Карта", "Расширенный поиск", "Найденное", "Избранное", "Настройки",
                                    "Справка"}) {
            Ribbon->GetTabs()->Add()->SetCaption(Utf8ToCp1251(caption));
            // Added in tab order, because the peer pairs Texts[i] with the i-th text rectangle.
            Texts.push_back(caption);
        }
        Ribbon->SetSupportNonClientDrawing(true);
        Ribbon->SetDocumentName("Аптеки"_cp);
        Ribbon->SetSkin(Skin.get());
        Form->Show();
        // Runs the messages that showing the form posted before the view info and the ribbon
        // height are read below.
        test_driver::PumpUntilIdle();
        // Document name and caption form one string, so the caption line is a single text after
        // the seven tabs, at index 7.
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
        // Popping the clip keeps any clipping done by the painter away from the caption drawn next
        // and from the following repaint.
        Canvas->PushClipRegion();
        Ribbon->GetRibbonPainter()->Paint(Canvas.get());
        Canvas->PopClipRegion();
        Ribbon->DrawRibbonFormCaption(Canvas.get(), {0, 0, kWidth, Ribbon->GetCaptionHeight()}, "", true, false);
    }

    // The ribbon is handed only a raw pointer to this skin, so it has to live as long as the
    // ribbon paints with it.
    std::unique_ptr<NotingSkin> Skin;
    TForm* Form = nullptr;
    TdxRibbon* Ribbon = nullptr;
    TBitmap Target;
    // Declared after Target so that it is destroyed first, as it wraps that bitmap's canvas.
    std::unique_ptr<TcxCanvas> Canvas;
    std::vector<std::string> Texts;  // UTF-8, for Pango
};

Frame& Shared()
{
    // Built by whichever benchmark runs first, before its timing loop, so setup is not measured
    // and either one can run alone.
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

void BM_CairoPangoFrame(benchmark::State& state)
{
    Frame& frame = Shared();
    std::vector<std::uint32_t> pixels(24 * 24);
    // Opaque pixels whose green rises with the row: row 0 is 0xFF00C0FF and row 23 is 0xFF00D7FF.
    // With full alpha, Cairo's premultiplied format needs no adjustment.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            pixels[size_t(y * 24 + x)] = 0xFF000000u | std::uint32_t(0xC0 + y) << 8 | 0xFF;
    // Cairo uses the vector's memory without copying it, so pixels must outlive this surface. The
    // stride is 24 * 4 = 96 bytes.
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
    // Must follow the order of Frame::Texts, tabs first and caption last, since the drawing loop
    // uses one index for both lists.
    for (int i = 0; i < tabs->Count(); ++i)
        textPlaces.push_back(tabs->Items(i)->GetTextBounds());
    textPlaces.push_back(frame.Ribbon->GetViewInfo()->GetCaptionTextRect());
    for (auto _ : state) {
        // The fill covers the previous iteration's picture, so each pass starts from the same
        // background.
        cairo_set_source_rgb(cr, 0.75, 0.86, 1.0);
        cairo_paint(cr);
        for (const TRect& r : frame.Skin->Places)
            NineCells(cr, source, r);
        for (size_t i = 0; i < frame.Texts.size(); ++i)
            DrawPangoText(cr, context, font, frame.Texts[i], textPlaces[i]);
        // Completes any pending drawing within the timed iteration.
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
