// Incremental search of the lookup combo: every keystroke of a typed name runs the data set's
// Locate (case-insensitive, partial key) over the list field, measured against SQLite in memory
// answering the same question with LIKE over the same unindexed column.
#include "platform/forms/mem_data_set.h"
#include "platform/rtl/cp1251.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Organisation names: a kind and a place from short lists and a number, in UTF-8; the typed name
// appears once, near the end, and shares no first letter with the others, so that every
// keystroke's search reads nearly every record.
std::vector<std::string> MakeNames(int count)
{
    const char* const kinds[] = {"Аптека", "Библиотека", "Гостиница", "Детский сад", "Магазин", "Музей",
                                 "Поликлиника", "Почта", "Столовая", "Школа", "Ателье", "Банк"};
    const char* const places[] = {"Северная", "Центральная", "Приморская", "Лесная", "Речная", "Заводская"};
    std::vector<std::string> names;
    names.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        names.push_back(std::string(kinds[(i * 7) % 12]) + " " + places[(i * 5) % 6] + " " + std::to_string(i));
    names[std::size_t(count - count / 100)] = "Ямальская геологическая экспедиция";
    return names;
}

const std::string kTyped = "Ямальская гео";

// The prefixes the user has typed after each keystroke (UTF-8 characters kept whole).
std::vector<std::string> Keystrokes(const std::string& typed)
{
    std::vector<std::string> prefixes;
    for (std::size_t i = 1; i <= typed.size(); ++i)
        if (i == typed.size() || (static_cast<unsigned char>(typed[i]) & 0xC0) != 0x80)
            prefixes.push_back(typed.substr(0, i));
    return prefixes;
}

void BM_LookupLocate(benchmark::State& state)
{
    const int count = int(state.range(0));
    const std::vector<std::string> names = MakeNames(count);
    TMemDataSet set;
    set.AddField("Id", ftInteger);
    set.AddField("Name", ftString, 60);
    set.Open();
    set.Reserve(count);
    set.DisableControls();
    for (int i = 0; i < count; ++i)
        set.AppendRecord({i + 1, AnsiString(Utf8ToCp1251(names[std::size_t(i)]))});
    set.EnableControls();
    std::vector<AnsiString> keys;
    for (const std::string& prefix : Keystrokes(kTyped))
        keys.push_back(AnsiString(Utf8ToCp1251(prefix)));
    for (auto _ : state) {
        set.First();
        for (const AnsiString& key : keys) {
            const bool found = set.Locate("Name", key, {loCaseInsensitive, loPartialKey});
            benchmark::DoNotOptimize(found);
        }
    }
    if (set.FieldByName("Id")->GetAsInteger() != count - count / 100 + 1)
        state.SkipWithError("the search did not find the typed name");
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(keys.size()) * count);
}

void BM_SqliteLike(benchmark::State& state)
{
    const int count = int(state.range(0));
    const std::vector<std::string> names = MakeNames(count);
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "CREATE TABLE towns (id INTEGER, name TEXT)", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO towns VALUES (?, ?)", -1, &insert, nullptr);
    for (int i = 0; i < count; ++i) {
        sqlite3_bind_int(insert, 1, i + 1);
        sqlite3_bind_text(insert, 2, names[std::size_t(i)].c_str(), -1, SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT id FROM towns WHERE name LIKE ?1 || '%' LIMIT 1", -1, &query, nullptr);
    const std::vector<std::string> keys = Keystrokes(kTyped);
    int found = 0;
    for (auto _ : state) {
        for (const std::string& key : keys) {
            sqlite3_bind_text(query, 1, key.c_str(), int(key.size()), SQLITE_STATIC);
            if (sqlite3_step(query) == SQLITE_ROW)
                found = sqlite3_column_int(query, 0);
            sqlite3_reset(query);
        }
    }
    if (found != count - count / 100 + 1)
        state.SkipWithError("the query did not find the typed name");
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(keys.size()) * count);
    sqlite3_finalize(query);
    sqlite3_close(db);
}
} // namespace

BENCHMARK(BM_LookupLocate)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteLike)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
