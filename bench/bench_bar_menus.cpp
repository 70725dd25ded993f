// Opening a popup menu of 40 commands: the bar manager's menu window (made, placed against the
// work area, laid out and painted for the first time, then closed) beside the platform's own popup
// menu of the same 40 entries opened by TrackPopupMenu and dismissed once it has painted, and
// beside Cairo and Pango measuring the same entries and drawing the menu on a surface of its size.
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/bars/bars_startup.h"
#include "controls/foundation/look_and_feel.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/forms_startup.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/user/display_backend.h"
#include "platform/user/menu_window.h"
#include "platform/user/menus.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"
#include "platform/user/test_driver.h"

#include "bench/cairo_bench_support.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace
{
constexpr int kEntries = 40;

struct Scene
{
    TForm* Form = nullptr;
    TdxBarManager* Manager = nullptr;
    TdxBarPopupMenu* Popup = nullptr;
    HMENU PlatformMenu = nullptr;
};

std::string EntryCaption(int i)
{
    return "Command number " + std::to_string(i + 1);
}

Scene& GetScene()
{
    static Scene* scene = [] {
        InitializeGdi();
        InitializeWindowSystem(CreateHeadlessBackend());
        InitializeGraphics();
        InitializeControls();
        InitializeForms();
        InitializeStandardControls();
        InitializeLookAndFeelUnit();
        InitializeBarsUnit();
        auto* s = new Scene;
        s->Form = new TForm(nullptr);
        s->Form->SetBounds(0, 0, 640, 480);
        s->Form->Show();
        s->Manager = new TdxBarManager(s->Form);
        s->Popup = new TdxBarPopupMenu(s->Form);
        s->PlatformMenu = CreatePopupMenu();
        for (int i = 0; i < kEntries; ++i) {
            auto* button = static_cast<TdxBarButton*>(s->Manager->CreateItem(ClassOf<TdxBarButton>()));
            button->SetCaption(EntryCaption(i));
            s->Popup->GetItemLinks()->AddItem(button);
            AppendMenu(s->PlatformMenu, MF_STRING, UINT_PTR(100 + i), EntryCaption(i).c_str());
        }
        s->Popup->WaitForCloseUp = false;
        test_driver::PumpUntilIdle();
        return s;
    }();
    return *scene;
}

void BM_OpenBarPopupMenu(benchmark::State& state)
{
    Scene& s = GetScene();
    for (auto _ : state) {
        s.Popup->Popup(60, 20);
        TdxBarSubMenuControl* menu = s.Popup->GetBarControl();
        if (menu == nullptr) {
            state.SkipWithError("the menu did not open");
            break;
        }
        menu->Close();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_OpenBarPopupMenu);

void BM_OpenPlatformPopupMenu(benchmark::State& state)
{
    Scene& s = GetScene();
    for (auto _ : state) {
        // The loop paints its window before it waits for input; waiting, it finds this action,
        // which dismisses the menu and wakes the loop to see it.
        test_driver::QueueIdleAction([] {
            menus_internal::CancelMenuLoop();
            PostMessage(nullptr, WM_NULL, 0, 0);
        });
        TrackPopupMenu(s.PlatformMenu, TPM_LEFTALIGN | TPM_TOPALIGN, 60, 20, 0, s.Form->GetHandle(), nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_OpenPlatformPopupMenu);

// The entries measured for the menu's width, then a surface of the menu's size made (as the
// window is) and painted: the face, the frame, the glyph column and each caption.
void BM_CairoPopupMenuDrawing(benchmark::State& state)
{
    GetScene();
    TCairoPeer peer(1, 1);
    for (auto _ : state) {
        int width = 0, rowHeight = 0;
        for (int i = 0; i < kEntries; ++i) {
            const TSize size = peer.Measure(EntryCaption(i));
            width = std::max(width, size.cx);
            rowHeight = std::max(rowHeight, size.cy + 6);
        }
        const int menuWidth = 24 + width + 24, menuHeight = kEntries * rowHeight + 4;
        peer.Resize(menuWidth, menuHeight);
        peer.Fill({0, 0, menuWidth, menuHeight}, clMenu);
        peer.Fill({2, 2, 24, menuHeight - 2}, clBtnFace);
        peer.Frame({0, 0, menuWidth, menuHeight}, clBtnShadow);
        for (int i = 0; i < kEntries; ++i) {
            const int top = 2 + i * rowHeight;
            peer.Text({28, top, menuWidth - 2, top + rowHeight}, EntryCaption(i), clMenuText);
        }
        peer.Flush();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_CairoPopupMenuDrawing);
} // namespace

BENCHMARK_MAIN();
