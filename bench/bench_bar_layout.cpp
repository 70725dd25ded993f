// Saving and loading the stored layout of a manager with 30 toolbars of 100 links each (300
// commands, every seventh link with a user caption) through an in-memory INI store, beside GLib's
// key-file writer and parser handling the same sections, keys and values. And a layout of 52 KB
// whose 1,024 bars each claim 16,384 links and store none: its load must do the work of the
// sections stored, well within a second, not of the counts multiplied.
#include "controls/bars/bar.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_layout_store.h"
#include "controls/bars/bar_manager.h"
#include "platform/classes/ini_files.h"
#include "platform/forms/custom_form.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/string_list.h"

#include "bench/bar_bench_support.h"

#include <benchmark/benchmark.h>
#include <glib.h>

#include <string>
#include <tuple>
#include <vector>

namespace
{
// Builds one large layout and times writing and reading it on both sides. The scene is made on
// first use and shared: its saved text feeds the manager's load and GLib's parser, while the same
// text split into section, key and value feeds GLib's writer and its lookups. The case with
// claimed counts stays apart from that scene, with a form, a manager and a handwritten text of its
// own. Loads in the shared case go into the very manager the save case writes from.
constexpr int kBars = 30;
constexpr int kLinksPerBar = 100;
constexpr int kCommands = 300;

// Reached through a static pointer and kept until the program ends, so the cases can hold
// references to it.
struct Scene
{
    TForm* Form = nullptr;
    TdxBarManager* Manager = nullptr;
    AnsiString Text;  // the saved layout
    std::vector<std::tuple<std::string, std::string, std::string>> Values;  // section, key, value in order
};

// The units are started once for the program, whichever case runs first.
void StartUnitsOnce()
{
    // The comma operator runs the start-up call and then yields true, which gives the static a
    // value to be initialised with once.
    static const bool started = (StartBarBenchUnits(), true);
    (void)started;
}

Scene& GetScene()
{
    static Scene* scene = [] {
        StartUnitsOnce();
        auto* s = new Scene;
        s->Form = new TForm(nullptr);
        s->Form->SetName("MainForm");
        s->Manager = new TdxBarManager(s->Form);
        s->Manager->SetName("BarManager");
        std::vector<TdxBarItem*> items;
        for (int i = 0; i < kCommands; ++i) {
            TdxBarItem* item = s->Manager->CreateItem(ClassOf<TdxBarButton>());
            item->SetName("bbCommand" + IntToStr(i));
            item->SetCaption("Command " + IntToStr(i));
            items.push_back(item);
        }
        for (int b = 0; b < kBars; ++b) {
            TdxBar* bar = s->Manager->GetBars()->AddBar();
            bar->SetCaption("Toolbar " + IntToStr(b));
            for (int i = 0; i < kLinksPerBar; ++i) {
                // Each bar starts seven commands after the one before and wraps at 300: bar 0
                // links commands 0 to 99, bar 1 links 7 to 106, and bar 29 links 203 to 299 and
                // then 0 to 2. Bars thus share commands, but no bar links the same one twice.
                TdxBarItemLink* link = bar->GetItemLinks()->AddItem(items[std::size_t((b * 7 + i) % kCommands)]);
                // This holds for i = 0, 7, ... 98, so 15 links of a bar and 450 of the 3,000 carry
                // a caption of their own.
                if (i % 7 == 0)
                    link->SetUserCaption("Own caption " + IntToStr(i));
                link->SetBeginGroup(i % 10 == 0);
            }
        }
        TMemIniFile ini("");
        s->Manager->SaveToIniFile(&ini, s->Manager->GetLayoutBase(), kBarLayoutIniKind);
        s->Text = ini.GetText();
        TStringList sections, lines;
        ini.ReadSections(sections);
        for (Integer i = 0; i < sections.Count(); ++i) {
            ini.ReadSectionValues(sections.Strings(i), lines);
            for (Integer j = 0; j < lines.Count(); ++j) {
                const AnsiString& line = lines.Strings(j);
                // The split is at the first equals sign, so a value may contain further ones:
                // "Key=a=b" gives "Key" and "a=b".
                const std::size_t eq = line.find('=');
                s->Values.emplace_back(sections.Strings(i), line.substr(0, eq), line.substr(eq + 1));
            }
        }
        return s;
    }();
    return *scene;
}

void BM_BarLayoutSave(benchmark::State& state)
{
    Scene& s = GetScene();
    for (auto _ : state) {
        // A new store for each pass makes the save start from nothing instead of overwriting the
        // values of the pass before.
        TMemIniFile ini("");
        s.Manager->SaveToIniFile(&ini, s.Manager->GetLayoutBase(), kBarLayoutIniKind);
        AnsiString text = ini.GetText();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["values"] = double(s.Values.size());
}
BENCHMARK(BM_BarLayoutSave)->Unit(benchmark::kMillisecond);

void BM_GKeyFileWrite(benchmark::State& state)
{
    Scene& s = GetScene();
    for (auto _ : state) {
        GKeyFile* file = g_key_file_new();
        // set_value stores the text as it is, without the escaping that set_string would add, so
        // both sides write the same raw values.
        for (const auto& [section, key, value] : s.Values)
            g_key_file_set_value(file, section.c_str(), key.c_str(), value.c_str());
        gsize length = 0;
        // GLib allocates the returned text for the caller, hence the g_free inside the pass.
        gchar* data = g_key_file_to_data(file, &length, nullptr);
        benchmark::DoNotOptimize(data);
        g_free(data);
        g_key_file_free(file);
    }
}
BENCHMARK(BM_GKeyFileWrite)->Unit(benchmark::kMillisecond);

void BM_BarLayoutLoad(benchmark::State& state)
{
    Scene& s = GetScene();
    for (auto _ : state) {
        TMemIniFile ini("");
        // Parsing the text is timed together with applying it, as the GLib case also parses in
        // each pass.
        ini.SetText(s.Text);
        s.Manager->LoadFromIniFile(&ini, s.Manager->GetLayoutBase(), kBarLayoutIniKind);
    }
    // Reads the link count of the last bar, index 29, so the loaded state is used after the loop.
    benchmark::DoNotOptimize(s.Manager->GetBars()->GetBar(kBars - 1)->GetItemLinks()->Count());
}
BENCHMARK(BM_BarLayoutLoad)->Unit(benchmark::kMillisecond);

void BM_BarLayoutLoadClaimedCounts(benchmark::State& state)
{
    constexpr int kClaimingBars = 1024;
    StartUnitsOnce();
    auto* form = new TForm(nullptr);
    form->SetName("MainForm");
    auto* manager = new TdxBarManager(form);
    manager->SetName("BarManager");
    // The sections are addressed by the form and manager names set above, so those names and this
    // text must change together. The bars are numbered from 0 to 1023, and their claims add up to
    // 1,024 * 16,384 = 16,777,216 links.
    std::string text = "[MainForm.BarManager.Main]\r\nBarCount=" + std::to_string(kClaimingBars) + "\r\n";
    for (int n = 0; n < kClaimingBars; ++n)
        text += "[MainForm.BarManager.Bar" + std::to_string(n) + "]\r\nItemLinkCount=16384\r\n";
    for (auto _ : state) {
        TMemIniFile ini("");
        ini.SetText(text);
        manager->LoadFromIniFile(&ini, manager->GetLayoutBase(), kBarLayoutIniKind);
    }
    // A load that skipped the bars would look very fast, so a wrong bar count turns the result
    // into an error instead of a time.
    if (manager->GetBars()->GetCount() != kClaimingBars)
        state.SkipWithError("the layout's bars were not read");
    state.counters["bytes"] = double(text.size());
    // This form was made for this case alone, unlike the shared scene's, so it is deleted here.
    delete form;
}
BENCHMARK(BM_BarLayoutLoadClaimedCounts)->Unit(benchmark::kMillisecond);

// Parsing the same text and reading every value, as a load reads them all.
void BM_GKeyFileParse(benchmark::State& state)
{
    Scene& s = GetScene();
    for (auto _ : state) {
        GKeyFile* file = g_key_file_new();
        g_key_file_load_from_data(file, s.Text.data(), s.Text.size(), G_KEY_FILE_NONE, nullptr);
        for (const auto& [section, key, value] : s.Values) {
            // get_value hands back a newly allocated copy, or null for a missing key; g_free
            // accepts both.
            gchar* read = g_key_file_get_value(file, section.c_str(), key.c_str(), nullptr);
            benchmark::DoNotOptimize(read);
            g_free(read);
        }
        g_key_file_free(file);
    }
}
BENCHMARK(BM_GKeyFileParse)->Unit(benchmark::kMillisecond);

} // namespace
