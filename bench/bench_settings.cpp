// Reading INI files and the settings store: both must take time in proportion to the number of
// sections and keys, so items per second stays level from the small case to the large one; and
// the largest settings file the store takes.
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

// Keys of one value each, all beside each other under one parent.
std::string MakeSettingsText(std::size_t keys)
{
    std::string text = "ORMILAN SETTINGS 1\n";
    for (std::size_t i = 0; i < keys; ++i) {
        const std::string n = std::to_string(i);
        text += "[HKEY_CURRENT_USER\\Software\\Key" + n + "]\n\"Name\"=sz:\"value " + n + "\"\n";
    }
    return text;
}

// The costliest file the store takes: as many keys as its entry limit allows, under one parent,
// each name too long to be kept inside its string.
std::string MakeSettingsTextAtLimit()
{
    std::string text = "ORMILAN SETTINGS 1\n";
    for (std::size_t i = 0; i + 1 < kMaxSettingsEntries; ++i)
        text += "[HKEY_CURRENT_USER\\S\\a key name of some length " + std::to_string(i) + "]\n";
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
BENCHMARK(BM_SettingsStoreLoad)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Target: within a second, as the program's start takes it.
void BM_SettingsStoreLoadAtLimit(benchmark::State& state)
{
    const std::string text = MakeSettingsTextAtLimit();
    for (auto _ : state) {
        SettingsStore store;
        store.LoadText(text);
        benchmark::DoNotOptimize(store.Root(HKEY_CURRENT_USER));
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(BM_SettingsStoreLoadAtLimit)->Unit(benchmark::kMillisecond);
}  // namespace
