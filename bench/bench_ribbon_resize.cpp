// Narrowing the main window's ribbon, with all its groups, from 1106 to 300 pixels one pixel at a
// time: each step re-lays the groups out (fitting, reduction, collapse) and repaints the window.
// The repaint is measured against Cairo painting the same nine-grid cells at the same places and
// Pango the same texts.

#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bars_startup.h"
#include "controls/editors/format_controller.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/control_unit_startup.h"
#include "controls/foundation/drawing_startup.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/ribbon/bar_skin.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_bar_controls.h"
#include "controls/ribbon/ribbon_fonts.h"
#include "controls/ribbon/ribbon_form.h"
#include "controls/ribbon/ribbon_skin.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "imaging/imaging_startup.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/forms.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "platform/user/window_api.h"
#include "tests/controls/ribbon/main_window_ribbon_builder.h"

#include "bench/ribbon_bench_support.h"

#include <benchmark/benchmark.h>

#include <cairo/cairo.h>
#include <pango/pangocairo.h>

#include <chrono>
#include <ctime>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

constexpr int kWidest = 1106;
constexpr int kNarrowest = 300;

// Under the sanitizers (CI runs every bench once there, only to see that it does not crash) a sweep
// of every width takes minutes: there the sweep takes every 40th width and each case runs once.
// The optimised build measures every width.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RIBBON_RESIZE_SMOKE_RUN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RIBBON_RESIZE_SMOKE_RUN 1
#endif
#if defined(RIBBON_RESIZE_SMOKE_RUN)
constexpr int kStep = 40;
constexpr int kSweeps = 1;
#else
constexpr int kStep = 1;
constexpr int kSweeps = 3;
#endif
constexpr int kSteps = (kWidest - kNarrowest) / kStep + 1;

// A piece of text where the window shows it, in window coordinates.
struct PlacedText
{
    std::string Text;  // UTF-8, for Pango
    TRect Place;
};

// What one step paints, noted once: the skin cells and the texts, in form window coordinates.
struct StepPicture
{
    std::vector<TRect> Cells;
    std::vector<PlacedText> Texts;
};

// The Blue skin, noting where the cells of the ribbon, its groups and their buttons land.
class NotingSkin : public TdxBlueRibbonSkin
{
public:
    std::vector<TRect>* Places = nullptr;
    TPoint Origin{};  // of the DC being painted, in form window coordinates
    void Note(const TRect& r)
    {
        if (Places != nullptr)
            Places->push_back({r.Left + Origin.X, r.Top + Origin.Y, r.Right + Origin.X, r.Bottom + Origin.Y});
    }
#define NOTE_STATE(Name)                                   \
    void Name(HDC dc, const TRect& r, int state) override  \
    {                                                      \
        Note(r);                                           \
        TdxBlueRibbonSkin::Name(dc, r, state);             \
    }
    NOTE_STATE(DrawTab)
    NOTE_STATE(DrawTabGroupBackground)
    NOTE_STATE(DrawTabGroupCaption)
    NOTE_STATE(DrawLargeButton)
    NOTE_STATE(DrawButton)
    NOTE_STATE(DrawButtonGroup)
    NOTE_STATE(DrawCollapsedGroup)
    NOTE_STATE(DrawCollapsedGroupGlyphFrame)
    NOTE_STATE(DrawApplicationButton)
#undef NOTE_STATE
    void DrawTabGroupsArea(HDC dc, const TRect& r) override
    {
        Note(r);
        TdxBlueRibbonSkin::DrawTabGroupsArea(dc, r);
    }
    void DrawEditFrame(HDC dc, const TRect& r) override
    {
        Note(r);
        TdxBlueRibbonSkin::DrawEditFrame(dc, r);
    }
    void DrawFormCaption(HDC dc, const TRect& r, bool active, bool noSideEdges) override
    {
        Note(r);
        TdxBlueRibbonSkin::DrawFormCaption(dc, r, active, noSideEdges);
    }
};

struct Sweep
{
    Sweep()
    {
        HeadlessConfig screen;
        screen.ScreenWidth = 1280;  // room for the main window at its full width
        screen.ScreenHeight = 1024;
        StartRibbonBenchUnits(screen);
        main_window_ribbon::StartItemUnits();
        RegisterRibbonSkins();
        Skin = CreateRibbonSkin<NotingSkin>();
        Form = new TdxRibbonForm(nullptr);
        Form->SetBounds(0, 0, kWidest, 750);
        Form->SetCaption("CD. Ормилан. 2010"_cp);
        Manager = new TdxBarManager(Form);
        Ribbon = new TdxRibbon(Form);
        Ribbon->SetBarManager(Manager);
        Ribbon->SetParent(Form);
        for (int i = 0; i < 3; ++i) {
            Ribbon->GetFonts()->GetFontByIndex(i)->SetName("Tahoma");
            Ribbon->GetFonts()->GetFontByIndex(i)->SetHeight(-11);
        }
        Ribbon->BeginUpdate();
        main_window_ribbon::Build(Manager, Ribbon);
        Ribbon->EndUpdate();
        Ribbon->SetSupportNonClientDrawing(true);
        Ribbon->SetSkin(Skin.get());
        Form->Show();
        Ribbon->SetActiveTab(Ribbon->GetTabs()->Items(1));
        test_driver::PumpUntilIdle();
    }
    ~Sweep()
    {
        // The editors' format controller lets go of its message window while the window system
        // still runs (the benches never shut the rest down).
        FreeFormatController();
    }
    // The form narrowed to width and laid out: the size change and whatever it posted run, and
    // the paints they asked for wait for Repaint, which paints the whole window anyway. (A queue
    // hands out WM_PAINT only once nothing else waits, so the first paint ends the layout's work.)
    void Relayout(int width)
    {
        Form->SetBounds(0, 0, width, 750);
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_PAINT && msg.message != WM_QUIT &&
               PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    void Repaint()
    {
        RedrawWindow(Form->Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    // Each step's cells and texts, for the Cairo peer.
    void NotePictures()
    {
        Pictures.clear();
        for (int width = kWidest; width >= kNarrowest; width -= kStep) {
            Relayout(width);
            StepPicture picture;
            Skin->Places = &picture.Cells;
            Repaint();
            Skin->Places = nullptr;
            NoteTexts(picture);
            Pictures.push_back(std::move(picture));
        }
    }
    void NoteTexts(StepPicture& picture)
    {
        RECT window;
        ::GetWindowRect(Form->Handle(), &window);
        TdxRibbonTab* tab = Ribbon->GetActiveTab();
        for (int g = 0; g < tab->GetGroups()->Count(); ++g) {
            TdxBar* bar = tab->GetGroups()->Items(g)->GetToolBar();
            TdxBarControl* group = bar->GetBarControl();
            if (group == nullptr || !group->HandleAllocated())
                continue;
            RECT r;
            ::GetWindowRect(group->Handle(), &r);
            const TPoint at{r.Left - window.Left, r.Top - window.Top};
            picture.Texts.push_back({Cp1251ToUtf8(bar->GetCaption()),
                                     {at.X, at.Y + group->GetHeight() - 16, at.X + group->GetWidth(),
                                      at.Y + group->GetHeight()}});
            const TPoint client = group->ClientToScreen({0, 0});
            for (int i = 0; i < bar->GetItemLinks()->Count(); ++i) {
                TdxBarItemLink* link = bar->GetItemLinks()->GetLink(i);
                TRect place = link->GetItemRect();
                if (IsRectEmpty(place))
                    continue;
                OffsetRect(place, client.X - window.Left, client.Y - window.Top);
                picture.Texts.push_back({Cp1251ToUtf8(link->GetItem()->GetCaption()), place});
            }
        }
    }

    std::unique_ptr<NotingSkin> Skin;
    TForm* Form = nullptr;
    TdxBarManager* Manager = nullptr;
    TdxRibbon* Ribbon = nullptr;
    std::vector<StepPicture> Pictures;
};

Sweep& Shared()
{
    static Sweep sweep;
    return sweep;
}

using Clock = std::chrono::steady_clock;

// The benchmark thread's CPU time in seconds. On a machine shared with other work the wall clock
// of a timed section carries the waiting for a core; its CPU time does not.
double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Wall and CPU time of the timed sections of one sweep.
struct SweepTimer
{
    double Seconds = 0;
    double CpuSeconds = 0;
    template <typename Body>
    void Time(Body&& body)
    {
        const auto start = Clock::now();
        const double cpuStart = ThreadCpuSeconds();
        body();
        CpuSeconds += ThreadCpuSeconds() - cpuStart;
        Seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
};

// The manual time of a sweep is its wall time; "timed_cpu_s" is the CPU time of the timed sections
// per sweep.
void Report(benchmark::State& state, const SweepTimer& timer, double& cpuTotal)
{
    state.SetIterationTime(timer.Seconds);
    cpuTotal += timer.CpuSeconds;
}

void Finish(benchmark::State& state, double cpuTotal, int64_t steps)
{
    state.counters["timed_cpu_s"] = state.iterations() > 0 ? cpuTotal / double(state.iterations()) : 0.0;
    state.SetItemsProcessed(state.iterations() * steps);
}

// The re-layout of every step of the sweep: the size change and the layout it causes, no paint.
void BM_RibbonResizeRelayout(benchmark::State& state)
{
    Sweep& sweep = Shared();
    double cpu = 0;
    for (auto _ : state) {
        SweepTimer timer;
        for (int width = kWidest; width >= kNarrowest; width -= kStep) {
            timer.Time([&] { sweep.Relayout(width); });
            sweep.Repaint();
        }
        Report(state, timer, cpu);
    }
    Finish(state, cpu, kSteps);
}

// The repaint of every step of the sweep: the whole form with its frame and children.
void BM_RibbonResizeRepaint(benchmark::State& state)
{
    Sweep& sweep = Shared();
    double cpu = 0;
    for (auto _ : state) {
        SweepTimer timer;
        for (int width = kWidest; width >= kNarrowest; width -= kStep) {
            sweep.Relayout(width);
            timer.Time([&] { sweep.Repaint(); });
        }
        Report(state, timer, cpu);
    }
    Finish(state, cpu, kSteps);
}

// Cairo and Pango painting each step's cells and texts at the same places.
void BM_CairoPangoResizeRepaint(benchmark::State& state)
{
    Sweep& sweep = Shared();
    if (sweep.Pictures.empty())
        sweep.NotePictures();
    std::vector<std::uint32_t> pixels(24 * 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            pixels[size_t(y * 24 + x)] = 0xFF000000u | std::uint32_t(0xC0 + y) << 8 | 0xFF;
    cairo_surface_t* source = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                  CAIRO_FORMAT_ARGB32, 24, 24, 24 * 4);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidest, 750);
    cairo_t* cr = cairo_create(target);
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(fontMap);
    pango_cairo_update_context(cr, context);
    PangoFontDescription* font = pango_font_description_from_string("Tahoma");
    pango_font_description_set_absolute_size(font, 11 * PANGO_SCALE);
    int width = kWidest;
    double cpu = 0;
    for (auto _ : state) {
        SweepTimer timer;
        for (const StepPicture& picture : sweep.Pictures) {
            timer.Time([&] {
                cairo_save(cr);
                cairo_rectangle(cr, 0, 0, width, 750);
                cairo_clip(cr);
                cairo_set_source_rgb(cr, 0.75, 0.86, 1.0);
                cairo_paint(cr);
                for (const TRect& r : picture.Cells)
                    NineCells(cr, source, r);
                for (const PlacedText& text : picture.Texts)
                    DrawPangoText(cr, context, font, text.Text, text.Place);
                cairo_restore(cr);
                cairo_surface_flush(target);
            });
            width -= kStep;
        }
        width = kWidest;
        Report(state, timer, cpu);
    }
    Finish(state, cpu, int64_t(sweep.Pictures.size()));
    pango_font_description_free(font);
    g_object_unref(context);
    g_object_unref(fontMap);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
}

} // namespace

BENCHMARK(BM_RibbonResizeRelayout)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kSweeps);
BENCHMARK(BM_RibbonResizeRepaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kSweeps);
BENCHMARK(BM_CairoPangoResizeRepaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kSweeps);
