// The navigation bar's layout store: saving and loading a bar of 50 groups of 40 links with 20
// style items into an in-memory ini file, against writing and reading the same sections, keys and
// values straight through the same ini file.
#include "controls/navbar/navbar.h"
#include "controls/navbar/navbar_unit.h"
#include "platform/classes/ini_files.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/forms_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/string_list.h"
#include "platform/user/display_backend.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{

constexpr int kGroups = 50;
constexpr int kLinksPerGroup = 40;
constexpr int kStyles = 20;

class TBenchPainter : public TdxNavBarCustomPainter
{
    DECLARE_CLASS(TBenchPainter, TdxNavBarCustomPainter)

public:
    explicit TBenchPainter(TdxCustomNavBar* bar) : TdxNavBarCustomPainter(bar) {}
    void DrawControl() override {}
    void DrawGroupControl(TCanvas*, const TRect&, TdxNavBarGroupViewInfo*) override {}
    void DrawHint() override {}
};

}  // namespace

IMPLEMENT_CLASS(TBenchPainter)

namespace
{

void StartPlatform()
{
    static const bool started = [] {
        InitializeGdi();
        InitializeWindowSystem(CreateHeadlessBackend(HeadlessConfig{}));
        InitializeGraphics();
        InitializeControls();
        InitializeForms();
        InitializeNavBarUnit();
        TdxNavBarViewsFactory::Instance()->Register(0, "Bench", ClassOf<TBenchPainter>());
        return true;
    }();
    (void)started;
}

// Every group links 40 items of its own; every style item assigns colours and a font; groups and
// items refer to styles.
TdxNavBar* MakeBar()
{
    auto* bar = new TdxNavBar(nullptr);
    for (int s = 0; s < kStyles; ++s) {
        TdxNavBarStyle* style = bar->GetStyles()->Add()->GetStyle();
        style->SetBackColor(0x102030 + s);
        style->SetBackColor2(0x302010 + s);
        style->GetFont()->SetName("Tahoma");
        style->GetFont()->SetHeight(-11 - s % 3);
    }
    for (int g = 0; g < kGroups; ++g) {
        TdxNavBarGroup* group = bar->GetGroups()->Add();
        group->SetName("nbgGroup" + std::to_string(g));
        group->SetCaption("Group " + std::to_string(g));
        group->SetStyleHeader(bar->GetStyles()->Items(g % kStyles));
        for (int l = 0; l < kLinksPerGroup; ++l) {
            TdxNavBarItem* item = bar->GetItems()->Add();
            item->SetName("nbiItem" + std::to_string(g * kLinksPerGroup + l));
            item->SetCaption("Organisation " + std::to_string(g * kLinksPerGroup + l));
            item->SetTag(g * kLinksPerGroup + l);
            if (l % 10 == 0)
                item->SetStyle(bar->GetStyles()->Items(l % kStyles));
            group->CreateLink(item);
        }
    }
    bar->SetBarStyle(TdxCustomNavBar::bsHint, bar->GetStyles()->Items(2));
    bar->SetActiveGroupIndex(0);
    return bar;
}

struct Entry
{
    AnsiString Section, Key, Value;
};

// What the bar writes, section by section and key by key.
std::vector<Entry> Entries(TMemIniFile& store)
{
    std::vector<Entry> entries;
    TStringList sections;
    store.ReadSections(sections);
    for (Integer s = 0; s < sections.Count(); ++s) {
        TStringList keys;
        store.ReadSection(sections.Strings(s), keys);
        for (Integer k = 0; k < keys.Count(); ++k)
            entries.push_back({sections.Strings(s), keys.Strings(k),
                               store.ReadString(sections.Strings(s), keys.Strings(k), "")});
    }
    return entries;
}

void BM_NavBarSaveLayout(benchmark::State& state)
{
    StartPlatform();
    TdxNavBar* bar = MakeBar();
    for (auto _ : state) {
        TMemIniFile store("");
        bar->SaveLayout(&store, true);
        benchmark::DoNotOptimize(store.ReadString("Layout", "GroupCount", ""));
    }
    delete bar;
}

void BM_IniWriteSameKeys(benchmark::State& state)
{
    StartPlatform();
    TdxNavBar* bar = MakeBar();
    TMemIniFile written("");
    bar->SaveLayout(&written, true);
    delete bar;
    const std::vector<Entry> entries = Entries(written);
    for (auto _ : state) {
        TMemIniFile store("");
        for (const Entry& e : entries)
            store.WriteString(e.Section, e.Key, e.Value);
        benchmark::DoNotOptimize(store.ReadString("Layout", "GroupCount", ""));
    }
    state.counters["keys"] = double(entries.size());
}

// Loading into a bar that already holds the same groups and items, as a program restoring its
// own layout does: everything is found by name, reordered and updated.
void BM_NavBarLoadLayout(benchmark::State& state)
{
    StartPlatform();
    TdxNavBar* bar = MakeBar();
    TMemIniFile store("");
    bar->SaveLayout(&store, true);
    for (auto _ : state)
        bar->LoadLayout(&store, true);
    benchmark::DoNotOptimize(bar->GetGroups()->Count());
    delete bar;
}

void BM_IniReadSameKeys(benchmark::State& state)
{
    StartPlatform();
    TdxNavBar* bar = MakeBar();
    TMemIniFile store("");
    bar->SaveLayout(&store, true);
    delete bar;
    const std::vector<Entry> entries = Entries(store);
    for (auto _ : state) {
        std::size_t total = 0;
        for (const Entry& e : entries)
            total += store.ReadString(e.Section, e.Key, "").size();
        benchmark::DoNotOptimize(total);
    }
}

}  // namespace

BENCHMARK(BM_NavBarSaveLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IniWriteSameKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavBarLoadLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IniReadSameKeys)->Unit(benchmark::kMillisecond);
