// Opening the Customize dialog on a manager of 2,000 commands in 20 categories and switching to a
// second category (the dialog made from its description, its lists filled and painted, then
// closed), beside a platform form whose list box is filled with the same captions (the category
// names and the commands of both categories) and painted, and beside Cairo and Pango drawing that
// form and the list's visible rows from the same captions.
#include "bench/bar_bench_support.h"
#include "bench/cairo_bench_support.h"
#include "controls/bars/bar_customize_dialog.h"
#include "platform/forms/std_list_box.h"
#include "platform/user/test_driver.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
constexpr int kCategories = 20;
constexpr int kCommands = 2000;

struct Scene
{
    TForm* Form = nullptr;
    TdxBarManager* Manager = nullptr;
};

Scene& GetScene()
{
    static Scene* scene = [] {
        StartBarBenchUnits();
        auto* s = new Scene;
        s->Form = new TForm(nullptr);
        s->Form->SetBounds(0, 0, 640, 480);
        s->Form->Show();
        s->Manager = new TdxBarManager(s->Form);
        TStrings* categories = s->Manager->GetCategoriesStrings();
        categories->Clear();
        for (int c = 0; c < kCategories; ++c)
            categories->Add(AnsiString("Category " + std::to_string(c + 1)));
        for (int i = 0; i < kCommands; ++i) {
            TdxBarItem* item = s->Manager->CreateItem(ClassOf<TdxBarButton>());
            item->SetCaption(AnsiString("Command number " + std::to_string(i + 1)));
            item->SetCategory(i % kCategories);
        }
        test_driver::PumpUntilIdle();
        return s;
    }();
    return *scene;
}

void BM_CustomizeDialogOpenAndSwitchCategory(benchmark::State& state)
{
    Scene& s = GetScene();
    for (auto _ : state) {
        s.Manager->SetCustomizing(true);
        TdxBarCustomizingForm* dialog = GetBarCustomizingForm();
        auto* categories = static_cast<TListBox*>(dialog->FindComponent("lbCategories"));
        categories->SetItemIndex(1);
        dialog->lbCategoriesClick(categories);
        test_driver::PumpUntilIdle();
        s.Manager->SetCustomizing(false);
    }
}
BENCHMARK(BM_CustomizeDialogOpenAndSwitchCategory)->Unit(benchmark::kMillisecond);

void BM_PlatformListBoxWithTheSameCaptions(benchmark::State& state)
{
    Scene& s = GetScene();
    for (auto _ : state) {
        auto* form = new TForm(nullptr);
        form->SetBounds(100, 100, 372, 335);
        auto* list = new TListBox(form);
        list->SetParent(form);
        list->SetBounds(8, 8, 340, 280);
        TStrings* rows = list->GetItems();
        TStrings* categories = s.Manager->GetCategoriesStrings();
        rows->BeginUpdate();
        for (int c = 0; c < categories->Count(); ++c)
            rows->Add(categories->Strings(c));
        for (int category = 0; category < 2; ++category)
            for (int i = category; i < kCommands; i += kCategories)
                rows->Add(s.Manager->GetItem(i)->GetCaption());
        rows->EndUpdate();
        form->Show();
        test_driver::PumpUntilIdle();
        delete form;
    }
}
BENCHMARK(BM_PlatformListBoxWithTheSameCaptions)->Unit(benchmark::kMillisecond);

// The captions gathered as the list box holds them, then the form's surface made and painted: the
// face, the list's frame and ground, and the rows that fit in it.
void BM_CairoListWithTheSameCaptions(benchmark::State& state)
{
    Scene& s = GetScene();
    TCairoPeer peer(1, 1);
    const int rowHeight = peer.Measure("Wg").cy + 2;
    for (auto _ : state) {
        std::vector<AnsiString> rows;
        TStrings* categories = s.Manager->GetCategoriesStrings();
        for (int c = 0; c < categories->Count(); ++c)
            rows.push_back(categories->Strings(c));
        for (int category = 0; category < 2; ++category)
            for (int i = category; i < kCommands; i += kCategories)
                rows.push_back(s.Manager->GetItem(i)->GetCaption());
        peer.Resize(372, 335);
        peer.Fill({0, 0, 372, 335}, clBtnFace);
        const TRect list{8, 8, 348, 288};
        peer.Frame(list, clBtnShadow);
        peer.Fill({list.Left + 1, list.Top + 1, list.Right - 1, list.Bottom - 1}, clWindow);
        for (std::size_t i = 0; i < rows.size() && int(i + 1) * rowHeight <= list.Bottom - list.Top - 2; ++i) {
            const int top = list.Top + 1 + int(i) * rowHeight;
            peer.Text({list.Left + 3, top, list.Right - 1, top + rowHeight}, rows[i], clWindowText);
        }
        peer.Flush();
    }
}
BENCHMARK(BM_CairoListWithTheSameCaptions)->Unit(benchmark::kMillisecond);

} // namespace
