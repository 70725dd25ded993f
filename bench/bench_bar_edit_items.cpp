// The pointer moving across a toolbar of 50 editor-hosting items (each move recalculating the
// hot item's look and repainting what changed), beside 50 windowed text editors of the editor
// library given the same moves, and beside Cairo and Pango repainting, at each move, the editors
// whose hot look changed.
#include "controls/bars/bar.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bars_startup.h"
#include "controls/editors/button_edit.h"
#include "controls/editors/editors_unit.h"
#include "controls/editors/specialised/specialised_editors_unit.h"
#include "controls/editors/text_edit.h"
#include "controls/foundation/container_popup.h"
#include "controls/foundation/control_unit_startup.h"
#include "controls/foundation/drawing_startup.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/ribbon/bar_edit_item.h"
#include "controls/ribbon/bar_extra_items_unit.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/forms_startup.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "platform/user/window_api.h"

#include "bench/cairo_bench_support.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
constexpr int kEditors = 50;
constexpr int kEditorWidth = 60;
constexpr int kStep = 7;  // pixels between two pointer positions

TForm* gToolbarForm = nullptr;
TForm* gEditorsForm = nullptr;

void StartUp()
{
    static const bool started = [] {
        InitializeGdi();
        HeadlessConfig config;
        config.ScreenWidth = 4000;
        config.ScreenHeight = 768;
        InitializeWindowSystem(CreateHeadlessBackend(config));
        InitializeGraphics();
        InitializeControls();
        InitializeForms();
        InitializeStandardControls();
        InitializeFoundationDrawing();
        InitializeControlUnit();
        InitializeLookAndFeelUnit();
        InitializeBarsUnit();
        InitializeContainerUnit();
        InitializeEditorsUnit();
        InitializeTextEditUnit();
        InitializeButtonEditUnit();
        InitializeSpecialisedEditors();
        InitializeExtraBarItemsUnit();
        return true;
    }();
    (void)started;
}

// The editor units hold windows of their own: they go before the window system does.
void ShutDown()
{
    delete gToolbarForm;
    delete gEditorsForm;
    FinalizeExtraBarItemsUnit();
    FinalizeSpecialisedEditors();
    FinalizeButtonEditUnit();
    FinalizeTextEditUnit();
    FinalizeEditorsUnit();
    FinalizeContainerUnit();
    FinalizeBarsUnit();
    FinalizeLookAndFeelUnit();
    FinalizeControlUnit();
    FinalizeFoundationDrawing();
    FinalizeStandardControls();
    FinalizeForms();
    FinalizeControls();
    FinalizeGraphics();
    FinalizeWindowSystem();
    FinalizeGdi();
}

// A shown form wide enough for the 50 editors in one row.
TForm* NewForm()
{
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, kEditors * (kEditorWidth + 8) + 80, 120);
    form->Show();
    return form;
}

struct Row
{
    HWND Window;  // where the pointer moves
    int Width;
};

Row EditItemToolbar()
{
    static const Row row = [] {
        StartUp();
        TForm* form = gToolbarForm = NewForm();
        auto* manager = new TdxBarManager(form);
        manager->SetStyle(bmsOffice11);
        TdxBar* bar = manager->GetBars()->AddBar();
        for (int i = 0; i < kEditors; ++i) {
            auto* item = static_cast<TcxBarEditItem*>(manager->CreateItem(ClassOf<TcxBarEditItem>()));
            item->SetWidth(kEditorWidth);
            item->SetEditValue("Value " + std::to_string(i));
            bar->GetItemLinks()->AddItem(item);
        }
        bar->SetDockingStyle(dsTop);
        bar->SetVisible(true);
        test_driver::PumpUntilIdle();
        HWND wnd = bar->GetBarControl()->Handle();
        RECT r;
        GetClientRect(wnd, &r);
        return Row{wnd, int(r.Right)};
    }();
    return row;
}

Row WindowedEditors()
{
    static const Row row = [] {
        StartUp();
        TForm* form = gEditorsForm = NewForm();
        for (int i = 0; i < kEditors; ++i) {
            auto* edit = new TcxTextEdit(form);
            edit->SetParent(form);
            edit->SetBounds(4 + i * (kEditorWidth + 8), 4, kEditorWidth, 21);
            edit->SetEditValue("Value " + std::to_string(i));
        }
        test_driver::PumpUntilIdle();
        HWND wnd = form->Handle();
        RECT r;
        GetClientRect(wnd, &r);
        return Row{wnd, int(r.Right)};
    }();
    return row;
}

// One sweep of the pointer along the row, each move dispatched and painted before the next.
void Sweep(const Row& row)
{
    for (int x = 2; x < row.Width; x += kStep) {
        test_driver::MoveMouse(test_driver::ScreenPointOf(row.Window, {x, 11}));
        test_driver::PumpUntilIdle();
    }
}

void BM_EditItemToolbarMouseSweep(benchmark::State& state)
{
    const Row row = EditItemToolbar();
    for (auto _ : state)
        Sweep(row);
}
BENCHMARK(BM_EditItemToolbarMouseSweep)->Unit(benchmark::kMillisecond);

void BM_WindowedTextEditsMouseSweep(benchmark::State& state)
{
    const Row row = WindowedEditors();
    for (auto _ : state)
        Sweep(row);
}
BENCHMARK(BM_WindowedTextEditsMouseSweep)->Unit(benchmark::kMillisecond);

// The row of 50 editors as one surface: at each pointer position the editor under the pointer is
// found, and when it changes the one left and the one entered are drawn again (frame in the idle
// or hot colour, ground and value).
void BM_CairoEditsMouseSweep(benchmark::State& state)
{
    const int width = kEditors * (kEditorWidth + 8) + 80;
    TCairoPeer peer(width, 30);
    std::vector<AnsiString> values;
    for (int i = 0; i < kEditors; ++i)
        values.push_back("Value " + std::to_string(i));
    auto editorAt = [](int x) {
        const int i = (x - 4) / (kEditorWidth + 8);
        return x >= 4 && i < kEditors && x < 4 + i * (kEditorWidth + 8) + kEditorWidth ? i : -1;
    };
    auto draw = [&](int i, bool hot) {
        const TRect r{4 + i * (kEditorWidth + 8), 4, 4 + i * (kEditorWidth + 8) + kEditorWidth, 25};
        peer.Frame(r, hot ? clHighlight : clBtnShadow);
        peer.Fill({r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, clWindow);
        peer.Text({r.Left + 3, r.Top + 1, r.Right - 1, r.Bottom - 1}, values[std::size_t(i)], clWindowText);
    };
    for (auto _ : state) {
        int hot = -1;
        for (int x = 2; x < width; x += kStep) {
            const int now = editorAt(x);
            if (now != hot) {
                if (hot >= 0)
                    draw(hot, false);
                if (now >= 0)
                    draw(now, true);
                hot = now;
            }
        }
        peer.Flush();
    }
}
BENCHMARK(BM_CairoEditsMouseSweep)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    StartUp();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ShutDown();
    return 0;
}
