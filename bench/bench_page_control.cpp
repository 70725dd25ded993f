// A full repaint of a page control by the Office 2003 painter: one the size of the program's
// condition panel (three pages, tabs at the bottom) and one of 40 tabs with scroll arrows; beside
// each, the same gradients, lines and captions drawn directly with the platform's calls at the
// places the layout gives, and through Cairo and Pango.
#include "controls/foundation/canvas.h"
#include "controls/foundation/control_unit_startup.h"
#include "controls/foundation/drawing_startup.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/foundation/office2003_colors.h"
#include "controls/pagecontrol/page_control.h"
#include "controls/pagecontrol/painters/office11_painter.h"
#include "controls/pagecontrol/painters/painters_registration.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/forms.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/forms_startup.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/cp1251.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"

#include "bench/cairo_bench_support.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

// Times six benchmarks, each pairing one of two fixed scenes with one of three ways of drawing it.
// WithPages does the untimed part: it starts the platform, builds a form with a page control for
// the scene, lends the control and a bitmap to a callback, and takes everything down again. The
// callbacks hold the timed loops. PainterRepaint runs the control's own painter into the bitmap,
// while DirectRepaint and CairoRepaint first copy the finished layout out through PictureOf and
// then redraw it without asking the control again. The control and bitmap pointers are good only
// inside the callback.
struct Scene
{
    int Width, Height, Tabs;
    TcxTabPosition Position;
};

// Three tabs stay at or below the limit of 3 tested in WithPages, so page 0 is the active one
// here.
constexpr Scene kCondition{340, 380, 3, tpBottom};
// 40 tabs on 600 pixels leave 15 pixels for each, too little for the captions, so just part of the
// row is shown and PictureOf has to work with a range. Page 5 is active here.
constexpr Scene kManyTabs{600, 300, 40, tpTop};

// Gives tab i a caption in code page 1251. The six words repeat, and from the seventh tab on the
// index is appended to keep captions distinct: i = 2 gives words[2] alone, i = 8 gives words[2]
// followed by " 8".
AnsiString Caption(int i)
{
    static const char* const words[] = {"Рубрикатор", "Карта", "О справочнике", "Найденное", "Избранное",
                                        "История поиска"};
    return Utf8ToCp1251(words[i % 6]) + (i >= 6 ? " " + std::to_string(i) : std::string());
}

// Starts the headless application, places the scene's page control and runs measure with it and
// a 32-bit bitmap of its size.
void WithPages(const Scene& scene, const std::function<void(TcxPageControl*, TBitmap*)>& measure)
{
    // The start order matters: the units are finalized below in exactly the reverse order, so a
    // unit outlives those started after it. The library may call a benchmark function several
    // times while it looks for an iteration count, so this whole start and stop has to be
    // repeatable within one process.
    InitializeGdi();
    InitializeWindowSystem(CreateHeadlessBackend(HeadlessConfig{}));
    InitializeGraphics();
    InitializeControls();
    InitializeForms();
    InitializeFoundationDrawing();
    InitializeControlUnit();
    InitializeLookAndFeelUnit();
    // Registered before the page control is created and unregistered after the form is deleted, so
    // the painter classes are there for the control's whole life.
    RegisterTabPainters();
    {
        auto* form = new TForm(nullptr);
        form->SetBounds(0, 0, 800, 600);
        auto* pages = new TcxPageControl(form);
        pages->SetParent(form);
        pages->SetBounds(0, 0, scene.Width, scene.Height);
        // The style has to select the Office 11 painter, because PictureOf casts the control's
        // painter to TcxPCOffice11Painter and uses the result directly.
        pages->SetStyle(8);
        pages->SetTabPosition(scene.Position);
        pages->SetHotTrack(true);
        for (int i = 0; i < scene.Tabs; ++i) {
            auto* sheet = new TcxTabSheet(form);
            sheet->SetCaption(Caption(i));
            sheet->SetParent(pages);
        }
        // Page 5 exists only in the larger scene; the three-page scene has indexes 0 to 2 and
        // takes the first page.
        pages->SetActivePageIndex(scene.Tabs > 3 ? 5 : 0);
        form->Show();
        // Handles the messages queued by showing the form before anything is measured, so they
        // don't fall into the timed loop.
        test_driver::PumpUntilIdle();
        // Lives in the inner block, so it is destroyed before the graphics and GDI units are
        // finalized below.
        TBitmap bitmap;
        bitmap.SetPixelFormat(pf32bit);
        bitmap.SetSize(scene.Width, scene.Height);
        measure(pages, &bitmap);
        // The page control and the sheets were created with the form as their owner and go with
        // it. This has to come before the painters are unregistered.
        delete form;
    }
    UnregisterTabPainters();
    FinalizeLookAndFeelUnit();
    FinalizeControlUnit();
    FinalizeFoundationDrawing();
    FinalizeForms();
    FinalizeControls();
    FinalizeGraphics();
    FinalizeWindowSystem();
    FinalizeGdi();
}

// Times the control's own painter. The control's canvas is pointed at the bitmap's device context
// for the whole loop, so Paint draws into memory and the window is not involved.
void PainterRepaint(benchmark::State& state, const Scene& scene)
{
    WithPages(scene, [&](TcxPageControl* pages, TBitmap* bitmap) {
        TCanvas* canvas = pages->GetCanvas();
        // The lock is held from before the handle is replaced until after it is taken away again.
        canvas->Lock();
        canvas->SetHandle(bitmap->GetCanvas()->GetHandle());
        for (auto _ : state) {
            // The push and pop bracket each repaint, so clipping set up by Paint does not pile up
            // from one iteration to the next.
            pages->GetCxCanvas()->PushClipRegion();
            pages->GetPainter()->Paint();
            pages->GetCxCanvas()->PopClipRegion();
        }
        // Detaches the bitmap's context before the callback returns, since WithPages destroys the
        // bitmap soon afterwards while the control's canvas still exists.
        canvas->SetHandle(nullptr);
        canvas->Unlock();
    });
}

// The places the layout gives: the page, the shown tabs with their captions, the main one among
// them, and the scroll buttons.
struct TTabsPicture
{
    TRect Page;
    std::vector<TRect> Tabs;
    std::vector<AnsiString> Captions;
    // Index into Tabs and Captions, not into the control's own visible tabs.
    int Main = 0;
    std::vector<TRect> Buttons;
};

// Copies the layout out once, before the timed loop, so the direct and Cairo versions pay for
// drawing only and not for finding places.
TTabsPicture PictureOf(TcxPageControl* pages)
{
    TTabsPicture p;
    p.Page = pages->GetDisplayRect();
    int first, last;
    // Both ends are inclusive, hence the <= in the loop.
    pages->GetShownRange(first, last);
    for (int i = first; i <= last; ++i) {
        p.Tabs.push_back(pages->GetTabs()->GetVisibleTab(i)->ShownRect());
        p.Captions.push_back(pages->GetTabs()->GetVisibleTab(i)->GetCaption());
    }
    // Rebased to the first shown tab: with first = 3 and the main tab at visible index 5, Main is
    // 2. If the main tab is scrolled out of the range, the value matches no entry and no tab is
    // drawn as the main one.
    p.Main = pages->GetMainVisibleIndex() - first;
    auto* painter = dynamic_cast<TcxPCOffice11Painter*>(pages->GetPainter());
    for (const TcxPCNavigatorButtonPosition& button : painter->NavigatorButtons())
        p.Buttons.push_back(button.Bounds);
    return p;
}

// The same picture with the platform's calls: the page's gradient, the row's gradient, the main
// tab's hot gradient and outline, the separators, the row border and the captions.
void DirectRepaint(benchmark::State& state, const Scene& scene)
{
    WithPages(scene, [&](TcxPageControl* pages, TBitmap* bitmap) {
        HDC dc = bitmap->GetCanvas()->GetHandle();
        const bool bottom = scene.Position == tpBottom;
        const TTabsPicture picture = PictureOf(pages);
        const TRect page = picture.Page;
        const std::vector<TRect>& tabs = picture.Tabs;
        const std::vector<AnsiString>& captions = picture.Captions;
        const int main = picture.Main;
        const std::vector<TRect>& buttons = picture.Buttons;
        HFONT font = pages->GetFont()->GetHandle();
        for (auto _ : state) {
            // The colours are fetched inside the loop, so looking them up counts as part of the
            // repaint.
            const TColor border = Office11SelectionBorderColor();
            FillGradientRect(dc, page, Office11BarLightColor(), Office11BarDarkColor(), false);
            // The tab row is whatever the page leaves free: below it for tabs at the bottom, above
            // it otherwise.
            const TRect row = bottom ? TRect{0, page.Bottom, scene.Width, scene.Height}
                                     : TRect{0, 0, scene.Width, page.Top};
            FillGradientRect(dc, row, Office11BarLightColor(), Office11BarDarkColor(), false);
            // A line one pixel high, two pixels away from the page. With page.Top = 30 it fills y
            // = 27, and the band below fills y = 28 and 29, right up to the page.
            FillRectSolid(dc, bottom ? TRect{0, page.Bottom + 2, scene.Width, page.Bottom + 3}
                                     : TRect{0, page.Top - 3, scene.Width, page.Top - 2},
                          border);
            const TRect band = bottom ? TRect{0, page.Bottom, scene.Width, page.Bottom + 2}
                                      : TRect{0, page.Top - 2, scene.Width, page.Top};
            FillRectSolid(dc, band, Office11HotDarkColor());
            for (const TRect& r : buttons) {
                FillGradientRect(dc, r, Office11BarLightColor(), Office11BarDarkColor(), false);
                FrameRectSolid(dc, r, border);
                // A triangle 4 pixels wide and 8 high pointing right, the same for every button;
                // Polygon draws it with the pen and brush current in the context.
                const TPoint arrow[3] = {{r.Left + 5, r.Top + 3}, {r.Left + 9, r.Top + 7}, {r.Left + 5, r.Top + 11}};
                Polygon(dc, arrow, 3);
            }
            SelectObject(dc, font);
            // Without transparent mode DrawText would paint a background box over the gradients.
            SetBkMode(dc, TRANSPARENT);
            for (std::size_t i = 0; i < tabs.size(); ++i) {
                const TRect& r = tabs[i];
                if (int(i) == main) {
                    FillGradientRect(dc, r, Office11HotLightColor(), Office11HotDarkColor(), false);
                    FrameRectSolid(dc, r, border);
                } else {
                    // The separator is two one-pixel columns just outside the tab's right edge.
                    // The light one is shifted one pixel right and down from the dark one, which
                    // gives an etched look.
                    FillRectSolid(dc, {r.Right, r.Top + 3, r.Right + 1, r.Bottom}, Office11SeparatorDarkColor());
                    FillRectSolid(dc, {r.Right + 1, r.Top + 4, r.Right + 2, r.Bottom + 1},
                                  Office11SeparatorLightColor());
                }
                TRect text = r;
                // The length -1 makes DrawText read up to the terminating zero. The tab's
                // rectangle is copied first because the call takes a pointer to a modifiable one.
                DrawText(dc, captions[i].c_str(), -1, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
            }
        }
    });
}

// The same picture through Cairo and Pango.
void CairoRepaint(benchmark::State& state, const Scene& scene)
{
    WithPages(scene, [&](TcxPageControl* pages, TBitmap*) {
        const bool bottom = scene.Position == tpBottom;
        const TTabsPicture picture = PictureOf(pages);
        const TRect page = picture.Page;
        // Draws on a surface of its own with the scene's size, which is why the callback ignores
        // the bitmap.
        TCairoPeer peer(scene.Width, scene.Height);
        cairo_t* cr = peer.Cr();
        for (auto _ : state) {
            const TColor border = Office11SelectionBorderColor();
            peer.Gradient(page, Office11BarLightColor(), Office11BarDarkColor(), false);
            const TRect row = bottom ? TRect{0, page.Bottom, scene.Width, scene.Height}
                                     : TRect{0, 0, scene.Width, page.Top};
            peer.Gradient(row, Office11BarLightColor(), Office11BarDarkColor(), false);
            peer.Fill(bottom ? TRect{0, page.Bottom + 2, scene.Width, page.Bottom + 3}
                             : TRect{0, page.Top - 3, scene.Width, page.Top - 2},
                      border);
            peer.Fill(bottom ? TRect{0, page.Bottom, scene.Width, page.Bottom + 2}
                             : TRect{0, page.Top - 2, scene.Width, page.Top},
                      Office11HotDarkColor());
            for (const TRect& r : picture.Buttons) {
                peer.Gradient(r, Office11BarLightColor(), Office11BarDarkColor(), false);
                peer.Frame(r, border);
                cairo_move_to(cr, r.Left + 5, r.Top + 3);
                cairo_line_to(cr, r.Left + 9, r.Top + 7);
                cairo_line_to(cr, r.Left + 5, r.Top + 11);
                cairo_close_path(cr);
                // Filling also clears the current path, so the next button's triangle starts from
                // an empty one.
                cairo_fill(cr);
            }
            for (std::size_t i = 0; i < picture.Tabs.size(); ++i) {
                const TRect& r = picture.Tabs[i];
                if (int(i) == picture.Main) {
                    peer.Gradient(r, Office11HotLightColor(), Office11HotDarkColor(), false);
                    peer.Frame(r, border);
                } else {
                    peer.Fill({r.Right, r.Top + 3, r.Right + 1, r.Bottom}, Office11SeparatorDarkColor());
                    peer.Fill({r.Right + 1, r.Top + 4, r.Right + 2, r.Bottom + 1}, Office11SeparatorLightColor());
                }
                peer.Text(r, picture.Captions[i], clBtnText, TCairoPeer::TAlign::Center);
            }
            // Flushed inside the loop, so that work put off until then is charged to the iteration
            // that caused it.
            peer.Flush();
        }
    });
}

// The registration macro needs a function taking just the state, so these wrappers bind the scene.
void BM_Office11Repaint_Condition(benchmark::State& state) { PainterRepaint(state, kCondition); }
void BM_DirectRepaint_Condition(benchmark::State& state) { DirectRepaint(state, kCondition); }
void BM_Office11Repaint_40Tabs(benchmark::State& state) { PainterRepaint(state, kManyTabs); }
void BM_DirectRepaint_40Tabs(benchmark::State& state) { DirectRepaint(state, kManyTabs); }
void BM_CairoRepaint_Condition(benchmark::State& state) { CairoRepaint(state, kCondition); }
void BM_CairoRepaint_40Tabs(benchmark::State& state) { CairoRepaint(state, kManyTabs); }

}  // namespace

BENCHMARK(BM_Office11Repaint_Condition)->Name("BM_Office11Repaint/condition")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectRepaint_Condition)->Name("BM_DirectRepaint/condition")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Office11Repaint_40Tabs)->Name("BM_Office11Repaint/40_tabs")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectRepaint_40Tabs)->Name("BM_DirectRepaint/40_tabs")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CairoRepaint_Condition)->Name("BM_CairoRepaint/condition")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CairoRepaint_40Tabs)->Name("BM_CairoRepaint/40_tabs")->Unit(benchmark::kMicrosecond);
