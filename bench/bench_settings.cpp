// Reading INI files and the settings store: both must take time in proportion to the number of
// sections and keys, so items per second stays level from the small case to the large one.
#include "platform/classes/ini_files.h"
#include "platform/classes/settings_store.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
// Sections of two keys each, every name distinct.
std::string MakeIniText(std::size_t sections)
{
    std::string text;
    for (std::size_t i = 0; i < sections; ++i) {
        const std::string n = std::to_string(i);
        text += "[Section" + n + "]\r\nLeft = " + n + "\r\nTop=" + n + "\r\n";
    }
    return text;
}

// Keys of two values each, half of them beside each other under one parent.
std::string MakeSettingsText(std::size_t keys)
{
    std::string text = "ORMILAN SETTINGS 1\n";
    for (std::size_t i = 0; i < keys; ++i) {
        const std::string n = std::to_string(i);
        text += "[HKEY_CURRENT_USER\\Software\\Key" + n + "]\n\"Name\"=sz:\"value " + n +
                "\"\n\"Flags\"=dword:00000002\n";
    }
    return text;
}

void BM_IniTextParse(benchmark::State& state)
{
    const std::string text = MakeIniText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        IniText parsed = IniText::Parse(text);
        benchmark::DoNotOptimize(parsed.Sections.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(BM_IniTextParse)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_SettingsStoreLoad(benchmark::State& state)
{
    const std::string text = MakeSettingsText(static_cast<std::size_t>(state.range(0)));
    SettingsStore store;
    for (auto _ : state) {
        store.LoadText(text);
        benchmark::DoNotOptimize(store.Root(HKEY_CURRENT_USER));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(BM_SettingsStoreLoad)->Arg(10'000)->Arg(100'000)->Arg(200'000)->Arg(400'000)->Unit(benchmark::kMillisecond);
}  // namespace
