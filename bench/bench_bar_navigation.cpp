// One arrow key of keyboard navigation over a top dock site of 20 toolbars with 30 buttons each:
// along a bar (the next link), and across the bars (the geometric search over every element of
// the site, the bar left behind letting its item go and the bar below taking the keyboard). Each
// key is followed by the messages it posted, so repainting the two items counts.
#include "bench/bar_bench_support.h"
#include "controls/bars/bar_accessibility_helpers.h"
#include "controls/bars/bar_navigation.h"
#include "controls/bars/bar_toolbar_control.h"
#include "platform/user/test_driver.h"
#include "platform/user/virtual_keys.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
constexpr int kBars = 20;
constexpr int kButtonsPerBar = 30;

struct Scene
{
    TForm* Form = nullptr;
    TdxBarManager* Manager = nullptr;
    std::vector<TdxBar*> Bars;
};

Scene& NavigationScene()
{
    static Scene scene = [] {
        StartBarBenchUnits();
        Scene s;
        s.Form = new TForm(nullptr);
        s.Form->SetBounds(0, 0, 1600, 800);
        s.Manager = new TdxBarManager(s.Form);
        s.Manager->BeginUpdate();
        for (int b = 0; b < kBars; ++b) {
            TdxBar* bar = s.Manager->GetBars()->AddBar();
            bar->SetCaption("Bar " + std::to_string(b));
            for (int i = 0; i < kButtonsPerBar; ++i) {
                auto* button = static_cast<TdxBarButton*>(s.Manager->CreateItem(ClassOf<TdxBarButton>()));
                button->SetCaption("C" + std::to_string(i));
                button->SetPaintStyle(psCaption);
                bar->GetItemLinks()->AddItem(button);
            }
            bar->SetDockingStyle(dsTop);
            bar->SetRow(b);
            bar->SetVisible(true);
            s.Bars.push_back(bar);
        }
        s.Manager->EndUpdate();
        s.Form->Show();
        test_driver::PumpUntilIdle();
        return s;
    }();
    return scene;
}

// Selects button index of bar row through the controller, as a key would.
void SelectButton(Scene& s, int row, int index)
{
    TdxBarItemControl* control = s.Bars[std::size_t(row)]->GetItemLinks()->GetLink(index)->GetControl();
    GetBarNavigationController()->ChangeSelectedObject(false, QueryBarAccessibilityHelper(control), nullptr);
    test_driver::PumpUntilIdle();
}

// Down and Up in turn between two bars in the middle of the site.
void BM_ArrowAcrossBars(benchmark::State& state)
{
    Scene& s = NavigationScene();
    SelectButton(s, kBars / 2, kButtonsPerBar / 2);
    TdxBarNavigationController* controller = GetBarNavigationController();
    bool down = true;
    for (auto _ : state) {
        controller->HandleNavigationKey(down ? VK_DOWN : VK_UP);
        test_driver::PumpUntilIdle();
        down = !down;
    }
    if (GetActiveBarControl() == nullptr)
        state.SkipWithError("the keys lost the selection");
}
BENCHMARK(BM_ArrowAcrossBars)->Unit(benchmark::kMicrosecond);

// Right along one bar, round its 30 buttons.
void BM_ArrowAlongABar(benchmark::State& state)
{
    Scene& s = NavigationScene();
    SelectButton(s, kBars / 2, 0);
    TdxBarNavigationController* controller = GetBarNavigationController();
    for (auto _ : state) {
        controller->HandleNavigationKey(VK_RIGHT);
        test_driver::PumpUntilIdle();
    }
    if (GetActiveBarControl() == nullptr)
        state.SkipWithError("the keys lost the selection");
}
BENCHMARK(BM_ArrowAlongABar)->Unit(benchmark::kMicrosecond);
} // namespace
