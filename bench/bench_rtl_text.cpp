// Sorting organisation names and formatting numbers are the runtime's text paths that scale with the
// data set; these cases show their cost per item.
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/format.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/string_list.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// Names alike in their first words, as organisation names are, built from a fixed seed.
std::vector<AnsiString> MakeNames(std::size_t count)
{
    const AnsiString prefixes[] = {"ООО \"Ромашка"_cp, "ЗАО Север"_cp, "Аптека №"_cp, "Магазин «Ёлка»"_cp,
                                   "Kafe Nord"_cp,     "ИП Петров"_cp, "Санкт-Петербургский"_cp};
    std::vector<AnsiString> names;
    names.reserve(count);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        AnsiString name = prefixes[state % 7];
        name += ' ';
        name += static_cast<char>(0xC0 + (state >> 8) % 32);
        name += static_cast<char>(0xE0 + (state >> 13) % 32);
        name += std::to_string((state >> 18) % 1000);
        names.push_back(std::move(name));
    }
    return names;
}

void BM_SortNamesAnsiCompareStr(benchmark::State& state)
{
    const std::vector<AnsiString> names = MakeNames(static_cast<std::size_t>(state.range(0)));
    std::vector<AnsiString> work;
    for (auto _ : state) {
        work = names;
        std::sort(work.begin(), work.end(),
                  [](const AnsiString& a, const AnsiString& b) { return AnsiCompareStr(a, b) < 0; });
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortNamesAnsiCompareStr)->Arg(10'000)->Arg(100'000);

// Adding names in their random order to a sorted list: each lands in the middle on average, so
// the cost is in moving what lies behind it.
void BM_SortedStringListAdd(benchmark::State& state)
{
    const std::vector<AnsiString> names = MakeNames(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        TStringList list;
        list.SetSorted(true);
        list.SetDuplicates(dupAccept);
        for (const AnsiString& name : names)
            list.Add(name);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortedStringListAdd)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

// The same sorted inserts done by hand: each name copied, its place found by a binary search with
// the list's comparison (AnsiCompareText), and a pointer to it inserted in a vector of pointers.
void BM_PointerVectorSortedInsert(benchmark::State& state)
{
    const std::vector<AnsiString> names = MakeNames(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::unique_ptr<AnsiString>> copies;
        std::vector<const AnsiString*> sorted;
        for (const AnsiString& name : names) {
            copies.push_back(std::make_unique<AnsiString>(name));
            const auto place = std::lower_bound(sorted.begin(), sorted.end(), copies.back().get(),
                                                [](const AnsiString* a, const AnsiString* b) {
                                                    return AnsiCompareText(*a, *b) < 0;
                                                });
            sorted.insert(place, copies.back().get());
        }
        benchmark::DoNotOptimize(sorted.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PointerVectorSortedInsert)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

// Inserting every name at the front of an unsorted list: each insert moves all that is there.
void BM_StringListInsertFront(benchmark::State& state)
{
    const std::vector<AnsiString> names = MakeNames(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        TStringList list;
        for (const AnsiString& name : names)
            list.Insert(0, name);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StringListInsertFront)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

void BM_FloatToStrF(benchmark::State& state)
{
    Extended value = 1234.5678L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloatToStrF(value, ffFixed, 15, 2, FormatSettings()));
        value += 0.01L;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloatToStrF);

void BM_FormatColour(benchmark::State& state)
{
    int colour = 0x1FA005;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            Format("$%.2x%.2x%.2x", {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF}));
        ++colour;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatColour);
}
