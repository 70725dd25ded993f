// Reading a bar manager from its form description and running its Loaded (links resolved by
// name, pending values applied, the default layout saved), beside the platform's own readers of
// as many commands: an action list of the same number of actions and a main menu of as many
// items as the manager has links. Each case is run at scales 1 to 4 (1,000 items, 30 bars and
// 3,000 links at scale 1), so its growth can be read off the output. GLib's markup parser reading
// the same actions and menu entries from a description into GIO's action group and menu model is
// the independent peer. Freeing such a form is
// timed too, at the same scales, to show it grows linearly.
#include "controls/bars/bars_startup.h"
#include "controls/foundation/look_and_feel.h"
#include "platform/classes/form_reader.h"
#include "platform/forms/actions.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/forms_startup.h"
#include "platform/forms/menus.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/user/display_backend.h"

#include <benchmark/benchmark.h>
#include <gio/gio.h>
#include <malloc.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int kItems = 1000;
constexpr int kBars = 30;
constexpr int kLinks = 3000;

void Initialize()
{
    // Freed memory stays with the program between the timed reads. Otherwise whether freeing the
    // last form hands memory back to the system depends on where the allocator's chunks happen to
    // lie, and the next read pays page faults for all of it or none: a case's figure moved by
    // half between builds that differ in one allocation.
    static const bool heapKept = mallopt(M_TRIM_THRESHOLD, 1 << 30) == 1 && mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1;
    (void)heapKept;
    static const bool initialized =
        (InitializeGdi(), InitializeWindowSystem(CreateHeadlessBackend()), InitializeGraphics(), InitializeControls(),
         InitializeForms(), InitializeStandardControls(), InitializeActions(), InitializeMenus(),
         InitializeLookAndFeelUnit(), InitializeBarsUnit(), true);
    (void)initialized;
}

std::string ManagerText(int scale)
{
    const int items = kItems * scale, bars = kBars * scale, links = kLinks * scale;
    std::string text = "object f: TForm\n  object m: TdxBarManager\n    Categories.Strings = (\n      'One'\n      'Two')\n";
    for (int b = 0; b < bars; ++b) {
        text += "    object bar" + std::to_string(b) + ": TdxBar\n      Caption = 'Bar " + std::to_string(b) +
                "'\n      DockingStyle = dsTop\n      Row = " + std::to_string(b) + "\n      Visible = True\n      ItemLinks = <";
        for (int l = b; l < links; l += bars)
            text += "\n        item\n          ItemName = 'i" + std::to_string((l * 7) % items) + "'\n        end";
        text += ">\n    end\n";
    }
    for (int i = 0; i < items; ++i)
        text += "    object i" + std::to_string(i) + ": TdxBarButton\n      Caption = 'Command " + std::to_string(i) +
                "'\n      Category = " + std::to_string(i % 2) + "\n      Visible = ivAlways\n    end\n";
    return text + "  end\nend\n";
}

std::string ActionsText(int scale)
{
    std::string text = "object f: TForm\n  object list: TActionList\n";
    for (int i = 0; i < kItems * scale; ++i)
        text += "    object a" + std::to_string(i) + ": TAction\n      Caption = 'Command " + std::to_string(i) + "'\n    end\n";
    return text + "  end\nend\n";
}

std::string MenuText(int scale)
{
    std::string text = "object f: TForm\n  object menu: TMainMenu\n";
    for (int i = 0; i < kLinks * scale; ++i)
        text += "    object m" + std::to_string(i) + ": TMenuItem\n      Caption = 'Command " + std::to_string(i) + "'\n    end\n";
    return text + "  end\nend\n";
}

TForm* ReadForm(const std::string& text)
{
    auto* form = new TForm(nullptr);
    ReadComponentText(form, text);
    return form;
}

// Reads each of the texts into a form of its own per iteration, timing only the reads.
void ReadForms(benchmark::State& state, const std::vector<std::string>& texts, int commands)
{
    // One untimed read first: the first form read by the program pays for caches filled once
    // (class look-ups, fonts, the platform's tables), which is no part of a read's cost.
    for (const std::string& text : texts)
        delete ReadForm(text);
    std::vector<TForm*> forms;
    for (auto _ : state) {
        for (const std::string& text : texts)
            forms.push_back(ReadForm(text));
        state.PauseTiming();
        for (TForm* form : forms)
            delete form;
        forms.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * commands);
}

// Frees a form read from the text per iteration, timing only the free.
void FreeForms(benchmark::State& state, const std::string& text, int commands)
{
    delete ReadForm(text);
    for (auto _ : state) {
        state.PauseTiming();
        TForm* form = ReadForm(text);
        state.ResumeTiming();
        delete form;
    }
    state.SetItemsProcessed(state.iterations() * commands);
}

void BM_ReadBarManager(benchmark::State& state)
{
    Initialize();
    const int scale = int(state.range(0));
    ReadForms(state, {ManagerText(scale)}, (kItems + kLinks) * scale);
}

// Freeing a form that holds the manager and its items: a removal reaches only the form's
// components that hear their siblings' removals (bar items decline), so this grows linearly.
void BM_FreeBarManagerForm(benchmark::State& state)
{
    Initialize();
    const int scale = int(state.range(0));
    FreeForms(state, ManagerText(scale), (kItems + kLinks) * scale);
}

// Freeing a form that holds the main menu: the form frees its items last first, and each leaves
// its parent's list, so this grows linearly only when the removal finds the item at once.
void BM_FreeMainMenuForm(benchmark::State& state)
{
    Initialize();
    const int scale = int(state.range(0));
    FreeForms(state, MenuText(scale), kLinks * scale);
}

void BM_ReadActionList(benchmark::State& state)
{
    Initialize();
    const int scale = int(state.range(0));
    ReadForms(state, {ActionsText(scale)}, kItems * scale);
}

void BM_ReadMainMenu(benchmark::State& state)
{
    Initialize();
    const int scale = int(state.range(0));
    ReadForms(state, {MenuText(scale)}, kLinks * scale);
}

// The peer of the manager's read as one case, so that the two can be compared as a pair: the
// action list and the main menu read one after the other in each iteration.
void BM_ReadPlatformPeer(benchmark::State& state)
{
    Initialize();
    const int scale = int(state.range(0));
    ReadForms(state, {ActionsText(scale), MenuText(scale)}, (kItems + kLinks) * scale);
}
// The same commands as a markup description: the actions, then the menu's entries.
std::string GioText(int scale)
{
    std::string text = "<interface>\n <actions>\n";
    for (int i = 0; i < kItems * scale; ++i)
        text += "  <action name=\"a" + std::to_string(i) + "\" label=\"Command " + std::to_string(i) + "\"/>\n";
    text += " </actions>\n <menu>\n";
    for (int i = 0; i < kLinks * scale; ++i)
        text += "  <item action=\"m" + std::to_string(i) + "\" label=\"Command " + std::to_string(i) + "\"/>\n";
    return text + " </menu>\n</interface>\n";
}

struct TGioRead
{
    GSimpleActionGroup* Actions = g_simple_action_group_new();
    GMenu* Menu = g_menu_new();
};

const gchar* GioAttribute(const gchar** names, const gchar** values, const char* name)
{
    for (; *names != nullptr; ++names, ++values)
        if (std::strcmp(*names, name) == 0)
            return *values;
    return "";
}

void GioStartElement(GMarkupParseContext*, const gchar* element, const gchar** names, const gchar** values,
                     gpointer data, GError**)
{
    auto* read = static_cast<TGioRead*>(data);
    if (std::strcmp(element, "action") == 0) {
        GSimpleAction* action = g_simple_action_new(GioAttribute(names, values, "name"), nullptr);
        g_object_set_data_full(G_OBJECT(action), "label", g_strdup(GioAttribute(names, values, "label")), g_free);
        g_action_map_add_action(G_ACTION_MAP(read->Actions), G_ACTION(action));
        g_object_unref(action);
    } else if (std::strcmp(element, "item") == 0) {
        g_menu_append(read->Menu, GioAttribute(names, values, "label"), GioAttribute(names, values, "action"));
    }
}

void BM_ReadGioPeer(benchmark::State& state)
{
    const std::string text = GioText(int(state.range(0)));
    const GMarkupParser parser{GioStartElement, nullptr, nullptr, nullptr, nullptr};
    for (auto _ : state) {
        TGioRead read;
        GMarkupParseContext* context = g_markup_parse_context_new(&parser, GMarkupParseFlags(0), &read, nullptr);
        const bool parsed = g_markup_parse_context_parse(context, text.data(), gssize(text.size()), nullptr) &&
                            g_markup_parse_context_end_parse(context, nullptr);
        g_markup_parse_context_free(context);
        state.PauseTiming();
        if (!parsed || g_menu_model_get_n_items(G_MENU_MODEL(read.Menu)) != kLinks * state.range(0))
            state.SkipWithError("the description was not read whole");
        g_object_unref(read.Menu);
        g_object_unref(read.Actions);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (kItems + kLinks) * state.range(0));
}
} // namespace

BENCHMARK(BM_ReadBarManager)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeBarManagerForm)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeMainMenuForm)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadActionList)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMainMenu)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPlatformPeer)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGioPeer)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
