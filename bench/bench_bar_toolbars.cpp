// A top dock site of 10 toolbars with 30 buttons each (glyph and caption), laid out again and
// repainted after the form is resized, beside the platform's own tool bar holding the same 300
// buttons through the same resize and repaint, and beside Cairo and Pango measuring the same
// captions and drawing the ten rows at each width; and the wrap sizing of a floating toolbar, which
// must grow linearly with the number of its links; and a form of many toolbars, each on a row of
// its own, read and shown, which must grow linearly with the number of toolbars.
#include "controls/bars/bar.h"
#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/bars/bar_toolbar_layout.h"
#include "controls/bars/bars_startup.h"
#include "controls/foundation/look_and_feel.h"
#include "platform/classes/form_reader.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/forms_startup.h"
#include "platform/forms/image_list.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/forms/std_tool_bar.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"

#include "bench/cairo_bench_support.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
constexpr int kBars = 10;
constexpr int kButtonsPerBar = 30;

void StartUp()
{
    static const bool started = [] {
        InitializeGdi();
        InitializeWindowSystem(CreateHeadlessBackend());
        InitializeGraphics();
        InitializeControls();
        InitializeForms();
        InitializeStandardControls();
        InitializeLookAndFeelUnit();
        InitializeBarsUnit();
        return true;
    }();
    (void)started;
}

TImageList* NewImages(TComponent* owner)
{
    TBitmap glyph;
    glyph.SetPixelFormat(pf24bit);
    glyph.SetSize(16, 16);
    TCanvas* c = glyph.GetCanvas();
    c->GetBrush()->SetColor(clFuchsia);
    c->FillRect({0, 0, 16, 16});
    c->GetBrush()->SetColor(clNavy);
    c->FillRect({3, 3, 13, 13});
    auto* images = new TImageList(owner);
    images->SetWidth(16);
    images->SetHeight(16);
    images->AddMasked(&glyph, clFuchsia);
    return images;
}

AnsiString Caption(int bar, int button)
{
    return "Cmd " + std::to_string(bar) + "." + std::to_string(button);
}

TForm* ToolbarsForm()
{
    static TForm* form = [] {
        StartUp();
        auto* f = new TForm(nullptr);
        f->SetBounds(0, 0, 1000, 700);
        auto* manager = new TdxBarManager(f);
        manager->SetStyle(bmsStandard);
        manager->GetImageOptions()->SetImages(NewImages(f));
        f->Show();
        for (int b = 0; b < kBars; ++b) {
            TdxBar* bar = manager->GetBars()->AddBar();
            bar->SetCaption("Bar " + std::to_string(b));
            for (int i = 0; i < kButtonsPerBar; ++i) {
                auto* button = static_cast<TdxBarButton*>(manager->CreateItem(ClassOf<TdxBarButton>()));
                button->SetCaption(Caption(b, i));
                button->SetImageIndex(0);
                button->SetPaintStyle(psCaptionGlyph);
                bar->GetItemLinks()->AddItem(button);
            }
            bar->SetDockingStyle(dsTop);
            bar->SetRow(b);
            bar->SetVisible(true);
        }
        test_driver::PumpUntilIdle();
        return f;
    }();
    return form;
}

TForm* ToolBarForm()
{
    static TForm* form = [] {
        StartUp();
        auto* f = new TForm(nullptr);
        f->SetBounds(0, 0, 1000, 700);
        auto* bar = new TToolBar(f);
        bar->SetParent(f);
        bar->SetAlign(alTop);
        bar->SetAutoSize(true);
        bar->SetImages(NewImages(f));
        bar->SetShowCaptions(true);
        bar->SetWrapable(true);
        for (int b = 0; b < kBars; ++b)
            for (int i = 0; i < kButtonsPerBar; ++i) {
                auto* button = new TToolButton(f);
                button->SetParent(bar);
                button->SetCaption(Caption(b, i));
                button->SetImageIndex(0);
            }
        f->Show();
        test_driver::PumpUntilIdle();
        return f;
    }();
    return form;
}

// Each step narrows or widens the form by 100 pixels and lets every window lay itself out and
// paint before the next.
void ResizeAndRepaint(benchmark::State& state, TForm* form)
{
    int step = 0;
    for (auto _ : state) {
        form->SetWidth(++step % 2 == 0 ? 1000 : 900);
        RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        test_driver::PumpUntilIdle();
    }
    state.SetItemsProcessed(state.iterations() * kBars * kButtonsPerBar);
}

void BM_DockSiteResizeAndRepaint(benchmark::State& state)
{
    ResizeAndRepaint(state, ToolbarsForm());
}
BENCHMARK(BM_DockSiteResizeAndRepaint);

void BM_PlatformToolBarResizeAndRepaint(benchmark::State& state)
{
    ResizeAndRepaint(state, ToolBarForm());
}
BENCHMARK(BM_PlatformToolBarResizeAndRepaint);

// At each width: the dock's face, then per bar its row, a grip and the buttons that fit before
// the chevron, each measured and drawn with its glyph and caption.
void BM_CairoToolbarsResizeAndRepaint(benchmark::State& state)
{
    constexpr int kRowHeight = 26, kHeight = kBars * kRowHeight;
    TCairoPeer peer(1000, kHeight);
    int step = 0;
    for (auto _ : state) {
        const int width = ++step % 2 == 0 ? 1000 : 900;
        peer.Resize(width, kHeight);
        peer.Fill({0, 0, width, kHeight}, clBtnFace);
        for (int b = 0; b < kBars; ++b) {
            const TRect row{0, b * kRowHeight, width, (b + 1) * kRowHeight};
            peer.Frame(row, clBtnShadow);
            peer.Line(3, row.Top + 3, 3, row.Bottom - 3, clBtnHighlight);
            peer.Line(4, row.Top + 3, 4, row.Bottom - 3, clBtnShadow);
            int x = 8;
            for (int i = 0; i < kButtonsPerBar; ++i) {
                const AnsiString caption = Caption(b, i);
                const int buttonWidth = 23 + peer.Measure(caption).cx + 4;
                if (x + buttonWidth > width - 12)
                    break;
                peer.Glyph(x + 3, row.Top + 5);
                peer.Text({x + 23, row.Top, x + buttonWidth, row.Bottom}, caption, clBtnText);
                x += buttonWidth;
            }
        }
        peer.Flush();
    }
    state.SetItemsProcessed(state.iterations() * kBars * kButtonsPerBar);
}
BENCHMARK(BM_CairoToolbarsResizeAndRepaint);

// The rows of a wrapping bar of n links with a group start every seventh link.
void BM_WrapSizing(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::vector<TdxToolbarItem> items(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        items[std::size_t(i)].Along = 23 + (i * 37) % 41;
        items[std::size_t(i)].Across = 22;
        items[std::size_t(i)].BeginGroup = i % 7 == 0;
    }
    for (auto _ : state) {
        TSize size{60, 22};
        CalcToolbarWrappedSize(items, 400, 0, 6, {}, size);
        benchmark::DoNotOptimize(size);
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_WrapSizing)->RangeMultiplier(4)->Range(64, 16384)->Complexity(benchmark::oN);

// The same through a floating toolbar window: measuring its links and breaking its rows.
void BM_FloatingToolbarWrapSizing(benchmark::State& state)
{
    StartUp();
    const int count = int(state.range(0));
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 600, 400);
    auto* manager = new TdxBarManager(form);
    form->Show();
    TdxBar* bar = manager->GetBars()->AddBar();
    for (int i = 0; i < count; ++i) {
        auto* button = static_cast<TdxBarButton*>(manager->CreateItem(ClassOf<TdxBarButton>()));
        button->SetCaption(Caption(0, i));
        button->SetPaintStyle(psCaption);
        bar->GetItemLinks()->AddItem(button);
    }
    bar->SetFloatClientWidth(300);
    bar->SetVisible(true);
    test_driver::PumpUntilIdle();
    TdxBarControl* window = bar->GetBarControl();
    for (auto _ : state) {
        TSize size;
        window->CalcSize(dsNone, 300, size);
        benchmark::DoNotOptimize(size);
    }
    state.SetComplexityN(count);
    delete form;
    test_driver::PumpUntilIdle();
}
BENCHMARK(BM_FloatingToolbarWrapSizing)->RangeMultiplier(4)->Range(16, 1024)->Complexity(benchmark::oN);
// A form description whose manager docks count toolbars of one button at the top, each on a row
// of its own.
std::string OwnRowsFormText(int count)
{
    std::string text = "object f: TForm\n  Left = 0\n  Top = 0\n  Width = 800\n  Height = 600\n"
                       "  object m: TdxBarManager\n";
    for (int b = 0; b < count; ++b)
        text += "    object bar" + std::to_string(b) + ": TdxBar\n      Caption = 'Bar " + std::to_string(b) +
                "'\n      DockingStyle = dsTop\n      Row = " + std::to_string(b) +
                "\n      Visible = True\n      ItemLinks = <\n        item\n          ItemName = 'b" +
                std::to_string(b) + "'\n        end>\n    end\n";
    for (int b = 0; b < count; ++b)
        text += "    object b" + std::to_string(b) + ": TdxBarButton\n      Caption = 'Cmd " + std::to_string(b) +
                "'\n    end\n";
    return text + "  end\nend\n";
}

// Reading the form, showing it and letting it lay out and paint: each row is laid out where the
// rows before it end, which must not cost a pass over those rows.
void BM_ToolbarsOnOwnRowsLoadAndShow(benchmark::State& state)
{
    StartUp();
    const int count = int(state.range(0));
    const std::string text = OwnRowsFormText(count);
    for (auto _ : state) {
        auto* form = new TForm(nullptr);
        ReadComponentText(form, text);
        form->Show();
        test_driver::PumpUntilIdle();
        state.PauseTiming();
        delete form;
        test_driver::PumpUntilIdle();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_ToolbarsOnOwnRowsLoadAndShow)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
