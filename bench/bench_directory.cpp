// The directory store on the large profile, side by side with its references: loading against bare
// zlib inflate of the same files, searches against SQLite (in memory, the same rows, the same
// question in SQL). Targets: loading at most 1.2 times the inflate time; every search at least
// twice as fast as SQLite. The profile (DIRECTORY_BENCH_ORGS organisations, 1,000,000 by default)
// is generated once into the temporary folder and reused; the program itself runs on it, headless.
//
// What a user does in the main window on the same profile, each beside SQLite:
// - BM_NameSearchToPaintedList: a one-word and a two-word name search from the search button's
//   click to the painted found list (filter, ordered subset, the first screen's row heights,
//   paint). Targets: under 0.5 s, and no slower than BM_SqliteNameSearchFirstScreen, SQLite
//   counting the same organisations in its stored lower-case names and answering the first screen
//   of them ordered by name.
// - BM_SortSwitchWholeList: a press on the name header of the found list holding every
//   organisation, from the click to the painted list, the sort turned over each time; no slower
//   than BM_SqliteOrderByFirstScreen, SQLite's first screen of the same rows ordered by name.
// - BM_IncrementalKeyNoMatch: a key typed into the found list's address column that no address
//   begins with (every address is read), at most twice BM_SqlitePrefixScan, SQLite's prefix scan of
//   the same address texts.
#include "bench/program_bench_support.h"
#include "bench/record_file_support.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_test_driver.h"
#include "directory/comm_list.h"
#include "directory/constraints.h"
#include "directory/directory_messages.h"
#include "directory/lookup_lists.h"
#include "directory/org_history.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "directory/rubric_list.h"
#include "directory/sample_region.h"
#include "platform/forms/form_test_driver.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/files.h"
#include "platform/rtl/program_paths.h"
#include "platform/rtl/streams.h"
#include "utilctl/rx_draw_grid.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace
{
class BytesStream : public TCustomMemoryStream
{
public:
    BytesStream(std::string& bytes) { SetPointer(bytes.data(), Longint(bytes.size())); }
};

struct Profile
{
    std::string Root; // holds base/78/
    Integer Orgs = 0;
    sqlite3* Db = nullptr;
    TfmMain* Window = nullptr; // the program on the profile, for the life of the process
};

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", error ? error : "?");
        std::abort();
    }
}

// SQLite keeps its text in UTF-8; each name goes in beside its lower-case form, folded once while
// filling through the code page's own table (the store's), so that a query compares stored texts
// as the store compares its folded names.
std::string LowerUtf8(std::string_view cp1251)
{
    return Cp1251ToUtf8(AnsiLowerCase(cp1251));
}

void BindUtf8(sqlite3_stmt* s, int column, const std::string& utf8)
{
    sqlite3_bind_text(s, column, utf8.data(), int(utf8.size()), SQLITE_TRANSIENT);
}

void BindText(sqlite3_stmt* s, int column, std::string_view cp1251)
{
    BindUtf8(s, column, Cp1251ToUtf8(cp1251));
}

void FillSqlite(Profile& p)
{
    sqlite3_open(":memory:", &p.Db);
    Exec(p.Db, "CREATE TABLE org(code INTEGER, name TEXT, settlement INTEGER, street INTEGER, house INTEGER,"
               " x REAL, y REAL, lname TEXT);"
               "CREATE TABLE comm(org INTEGER, rubric INTEGER, kind INTEGER, number TEXT, comment TEXT);"
               "CREATE TABLE settlement(code INTEGER, name TEXT, lname TEXT);"
               "CREATE TABLE street(code INTEGER, name TEXT, lname TEXT);"
               "BEGIN");
    sqlite3_stmt* org = nullptr;
    sqlite3_stmt* comm = nullptr;
    sqlite3_prepare_v2(p.Db, "INSERT INTO org VALUES(?,?,?,?,?,?,?,?)", -1, &org, nullptr);
    sqlite3_prepare_v2(p.Db, "INSERT INTO comm VALUES(?,?,?,?,?)", -1, &comm, nullptr);
    TOrgList* orgs = OrgList();
    for (Cardinal i = 0; i < orgs->GetCount(); ++i) {
        TOrgRecord r;
        std::memcpy(r.Bytes.data(), orgs->RecordPtr(i), TOrgRecord::kSize);
        sqlite3_bind_int(org, 1, r.Code());
        BindText(org, 2, r.Name());
        sqlite3_bind_int(org, 3, r.SettlementCode());
        sqlite3_bind_int(org, 4, r.StreetCode());
        sqlite3_bind_int(org, 5, r.House());
        sqlite3_bind_double(org, 6, r.MapX());
        sqlite3_bind_double(org, 7, r.MapY());
        BindUtf8(org, 8, LowerUtf8(r.Name()));
        sqlite3_step(org);
        sqlite3_reset(org);
    }
    TCommList* comms = CommList();
    for (Cardinal i = 0; i < comms->GetCount(); ++i) {
        TCommRecord r;
        std::memcpy(r.Bytes.data(), comms->RecordPtr(i), TCommRecord::kSize);
        sqlite3_bind_int(comm, 1, r.OrgCode());
        sqlite3_bind_int(comm, 2, r.RubricCode());
        sqlite3_bind_int(comm, 3, r.Kind());
        BindText(comm, 4, r.Number());
        BindText(comm, 5, r.Comment());
        sqlite3_step(comm);
        sqlite3_reset(comm);
    }
    sqlite3_finalize(org);
    sqlite3_finalize(comm);
    auto fillNames = [&p](const char* table, TLookupList* list) {
        sqlite3_stmt* s = nullptr;
        const std::string sql = std::string("INSERT INTO ") + table + " VALUES(?,?,?)";
        sqlite3_prepare_v2(p.Db, sql.c_str(), -1, &s, nullptr);
        for (Cardinal i = 0; i < list->TLinearStorage::GetCount(); ++i) {
            sqlite3_bind_int(s, 1, list->CodeAt(i));
            BindText(s, 2, list->NameAt(i));
            BindUtf8(s, 3, LowerUtf8(list->NameAt(i)));
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
    };
    fillNames("settlement", SettlementList());
    fillNames("street", StreetList());
    Exec(p.Db, "COMMIT");
}

// The program started on the profile loads it, so the store's cases and the window's share one
// load; the SQLite copy is filled from it.
Profile& Large()
{
    static Profile* profile = [] {
        auto* p = new Profile;
        p->Orgs = program_bench::LargeProfileOrganisations();
        p->Root = program_bench::LargeProfileFolder(p->Orgs);
        p->Window = program_bench::ProgramOnLargeProfile();
        FillSqlite(*p);
        return p;
    }();
    return *profile;
}

// The organisation file loaded by the store beside bare zlib inflating it, both warm: one untimed
// run first, so that the store's record memory and the peer's output buffer both hold pages that
// were written before. The peer's buffer lives across the benchmark's repetitions, as the store's
// pool does. The store's count also tells what SQLite's copy of the same organisations takes.
void BM_LoadOrgList(benchmark::State& state)
{
    std::string bytes = FileBytes(Large().Root + "base/78/org.dat");
    const auto loadOnce = [&bytes] {
        BytesStream stream(bytes);
        TOrgList list;
        list.LoadFromStream(&stream);
        benchmark::DoNotOptimize(list.GetOrgCount());
        return list.GetOrgCount();
    };
    const Integer orgs = loadOnce();
    for (auto _ : state)
        loadOnce();
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
    sqlite3_stmt* pages = nullptr;
    double sqliteBytes = 0;
    if (sqlite3_prepare_v2(Large().Db,
                           "SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()", -1,
                           &pages, nullptr) == SQLITE_OK &&
        sqlite3_step(pages) == SQLITE_ROW)
        sqliteBytes = double(sqlite3_column_int64(pages, 0));
    sqlite3_finalize(pages);
    state.counters["sqlite_mb"] = sqliteBytes / double(1 << 20);
    state.counters["sqlite_kb_per_org"] = orgs > 0 ? sqliteBytes / 1024.0 / double(orgs) : 0.0;
}

void BM_InflateOrgFile(benchmark::State& state)
{
    const std::string bytes = FileBytes(Large().Root + "base/78/org.dat");
    static std::vector<Byte> out;
    static std::vector<Integer> orders;
    const auto inflateOnce = [&bytes] {
        const std::size_t pos = record_file_bench::InflateRecordBlocks(bytes, TOrgRecord::kSize, out);
        orders.assign(reinterpret_cast<const Integer*>(bytes.data() + pos),
                      reinterpret_cast<const Integer*>(bytes.data() + bytes.size()));
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(orders.data());
    };
    inflateOnce();
    for (auto _ : state)
        inflateOnce();
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

void BM_LoadCommList(benchmark::State& state)
{
    std::string bytes = FileBytes(Large().Root + "base/78/comms.dat");
    for (auto _ : state) {
        BytesStream stream(bytes);
        TCommList list;
        list.LoadFromStream(&stream);
        benchmark::DoNotOptimize(list.GetCount());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

void BM_InflateCommFile(benchmark::State& state)
{
    const std::string bytes = FileBytes(Large().Root + "base/78/comms.dat");
    std::vector<Byte> out;
    for (auto _ : state) {
        record_file_bench::InflateRecordBlocks(bytes, TCommRecord::kSize, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

TIndexArray TwentyRubrics()
{
    TIndexArray codes;
    for (Integer c = 100; c < 120; ++c)
        codes.push_back(c);
    return codes;
}

// The searches, each once in the store and once in SQL.
enum SearchKind
{
    kNameMask,
    kAddress,
    kRubrics,
    kPhone,
    kArea,
    kCombined
};

void BuildSearch(SearchKind kind, TConstraintList& list, const TIndexArray& rubrics)
{
    switch (kind) {
    case kNameMask: list.AddOrgName("*северная*звезда*"_cp, kMatchMask); break;
    case kAddress:
        list.AddSettlements(nullptr, "санкт"_cp, kMatchContains);
        list.AddStreets({}, "садовая"_cp, kMatchContains);
        list.AddHouse("1", kMatchBeginsWith);
        break;
    case kRubrics: list.AddRubrics(rubrics); break;
    case kPhone: list.AddComm({}, "45-6", 0, kMatchContains, {}, 0); break;
    case kArea: list.AddArea({10, 10, 40, 30}, 0); break;
    case kCombined:
        list.AddRubrics(rubrics);
        list.AddArea({0, 0, 60, 60}, 0);
        list.AddOrgName("*ая*"_cp, kMatchMask);
        break;
    }
}

std::string SearchSql(SearchKind kind)
{
    const std::string rubrics = "(100,101,102,103,104,105,106,107,108,109,110,111,112,113,114,115,116,117,118,119)";
    switch (kind) {
    case kNameMask: return "SELECT rowid FROM org WHERE lname LIKE '%" + std::string("северная%звезда") + "%'";
    case kAddress:
        return "SELECT rowid FROM org WHERE settlement IN (SELECT code FROM settlement WHERE lname LIKE '%" +
               std::string("санкт") + "%') AND street IN (SELECT code FROM street WHERE lname LIKE '%" + std::string("садовая") +
               "%') AND CAST(house AS TEXT) LIKE '1%'";
    case kRubrics: return "SELECT rowid FROM org WHERE code IN (SELECT org FROM comm WHERE rubric IN " + rubrics + ")";
    case kPhone:
        return "SELECT rowid FROM org WHERE code IN (SELECT org FROM comm WHERE kind IN (1,2,4,6,7) AND "
               "replace(replace(number,' ',''),'-','') LIKE '%456%')";
    case kArea: return "SELECT rowid FROM org WHERE x BETWEEN 10 AND 40 AND y BETWEEN 10 AND 30";
    case kCombined:
        return "SELECT rowid FROM org WHERE code IN (SELECT org FROM comm WHERE rubric IN " + rubrics +
               ") AND x BETWEEN 0 AND 60 AND y BETWEEN 0 AND 60 AND lname LIKE '%" + std::string("ая") + "%'";
    }
    return {};
}

void BM_StoreSearch(benchmark::State& state)
{
    Large();
    const auto kind = SearchKind(state.range(0));
    const TIndexArray rubrics = TwentyRubrics();
    TIndexArray found;
    for (auto _ : state) {
        TConstraintList list;
        BuildSearch(kind, list, rubrics);
        OrgList()->Filter(list, found);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = double(found.size());
    state.SetItemsProcessed(std::int64_t(state.iterations()) * Large().Orgs);
}

void BM_SqliteSearch(benchmark::State& state)
{
    Profile& p = Large();
    const std::string sql = SearchSql(SearchKind(state.range(0)));
    std::vector<std::int64_t> found;
    for (auto _ : state) {
        found.clear();
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(p.Db, sql.c_str(), -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            found.push_back(sqlite3_column_int64(s, 0));
        sqlite3_finalize(s);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = double(found.size());
    state.SetItemsProcessed(std::int64_t(state.iterations()) * p.Orgs);
}

void BM_BuildSortOrders(benchmark::State& state)
{
    Large();
    TIndexArray ascending, descending;
    for (auto _ : state)
        for (Byte kind : {Byte(1), Byte(3)}) {
            OrgList()->BuildSortOrderPair(kind, ascending, descending);
            benchmark::DoNotOptimize(ascending.data());
            benchmark::DoNotOptimize(descending.data());
        }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * 4 * Large().Orgs);
}

// SQLite building indexes for the same orders, for comparison: by name, and by street and house
// (its table keeps no sort group, fraction or address texts, and collates bytewise, so its work is
// the lighter one). One index serves both directions in SQL.
void BM_SqliteBuildSortIndexes(benchmark::State& state)
{
    Profile& p = Large();
    for (auto _ : state) {
        Exec(p.Db, "CREATE INDEX org_name ON org(name); CREATE INDEX org_address ON org(street, house);");
        state.PauseTiming();
        Exec(p.Db, "DROP INDEX org_name; DROP INDEX org_address;");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * 2 * p.Orgs);
}

// --- What a user does in the main window on the profile -------------------------------------------

TfmMain* Window()
{
    return Large().Window;
}

TRxDrawGrid* FoundList()
{
    return dynamic_cast<TRxDrawGrid*>(Window()->FindComponent("dgOrgList"));
}

TPoint CellOnScreen(TRxDrawGrid* grid, Integer col, Integer row)
{
    const TRect r = grid->CellRect(col, row);
    return form_test_driver::ScreenPointOf(grid, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
}

// The words typed into the name field (one, then two: range 0), and the same search in SQL.
struct NameQuery
{
    std::string_view Typed, Like;
};
constexpr NameQuery kNameQueries[] = {{"северная", "%северная%"}, {"северная звезда", "%северная%звезда%"}};

void BM_NameSearchToPaintedList(benchmark::State& state)
{
    TfmMain* window = Window();
    auto* ribbon = dynamic_cast<TdxCustomRibbon*>(window->FindComponent("Ribbon"));
    const NameQuery& query = kNameQueries[state.range(0)];
    if (!ribbon_test_driver::PickTab(ribbon, "Расширенный поиск"_cp) ||
        !ribbon_test_driver::ClickItem(window, "bbSearchClear") ||
        !ribbon_test_driver::TypeIntoItem(window, "beSearchName", Utf8ToCp1251(query.Typed))) {
        state.SkipWithError("the search panel's name field cannot be reached");
        return;
    }
    test_driver::PumpUntilIdle();
    for (auto _ : state) {
        // A new search each time: the same one again would only be raised in the history.
        state.PauseTiming();
        window->Road().Reset();
        SearchHistory()->Clear();
        state.ResumeTiming();
        if (!ribbon_test_driver::ClickItem(window, "bbSearchDo")) {
            state.SkipWithError("the search button cannot be clicked");
            return;
        }
        test_driver::PumpUntilIdle();
    }
    state.counters["found"] = double(OrgList()->GetOrgCount());
}

// SQLite answering what the found list shows first: how many there are, and the first screen of
// them ordered by name.
void BM_SqliteNameSearchFirstScreen(benchmark::State& state)
{
    Profile& p = Large();
    const int screenRows = std::max<int>(1, FoundList()->GetVisibleRowCount());
    const std::string where = " FROM org WHERE lname LIKE '" + std::string(kNameQueries[state.range(0)].Like) + "'";
    const std::string countSql = "SELECT count(*)" + where;
    const std::string rowsSql = "SELECT rowid, name" + where + " ORDER BY name LIMIT " + std::to_string(screenRows);
    std::int64_t found = 0;
    std::vector<std::string> names;
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(p.Db, countSql.c_str(), -1, &s, nullptr);
        if (sqlite3_step(s) == SQLITE_ROW)
            found = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        names.clear();
        sqlite3_prepare_v2(p.Db, rowsSql.c_str(), -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        sqlite3_finalize(s);
        benchmark::DoNotOptimize(names.data());
    }
    state.counters["found"] = double(found);
    state.counters["rows"] = double(names.size());
}

// A press on the name header turns the name order over: ascending, descending, ascending ...
void BM_SortSwitchWholeList(benchmark::State& state)
{
    Window();
    if (OrgList()->GetOrgCount() != Integer(OrgList()->GetCount())) {
        state.SkipWithError("the found list no longer holds every organisation");
        return;
    }
    TRxDrawGrid* list = FoundList();
    for (auto _ : state) {
        const Byte before = OrgList()->GetSortKind();
        test_driver::Click(CellOnScreen(list, 1, 0));
        test_driver::PumpUntilIdle();
        if (OrgList()->GetSortKind() == before) {
            state.SkipWithError("the header press did not change the order");
            return;
        }
    }
    state.counters["rows"] = double(OrgList()->GetOrgCount());
}

// SQLite answering what the whole list shows after the press: the first screen of every
// organisation ordered by name, the direction turned over each time as the press turns it.
void BM_SqliteOrderByFirstScreen(benchmark::State& state)
{
    Profile& p = Large();
    const std::string limit = " LIMIT " + std::to_string(std::max<int>(1, FoundList()->GetVisibleRowCount()));
    const std::string sql[] = {"SELECT rowid, name FROM org ORDER BY name DESC" + limit,
                               "SELECT rowid, name FROM org ORDER BY name" + limit};
    std::vector<std::string> names;
    std::size_t turn = 0;
    for (auto _ : state) {
        names.clear();
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(p.Db, sql[turn++ % 2].c_str(), -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        sqlite3_finalize(s);
        benchmark::DoNotOptimize(names.data());
    }
    state.counters["rows"] = double(p.Orgs);
}

// The key no address begins with: every address is read, then the key is dropped again.
constexpr char kUnmatchedKey = 'q';

void BM_IncrementalKeyNoMatch(benchmark::State& state)
{
    TfmMain* window = Window();
    auto* ribbon = dynamic_cast<TdxCustomRibbon*>(window->FindComponent("Ribbon"));
    if (!ribbon_test_driver::PickTab(ribbon, "Найденное"_cp) || !ribbon_test_driver::ClickItem(window, "bbListViewGrid")) {
        state.SkipWithError("the table view cannot be chosen");
        return;
    }
    test_driver::PumpUntilIdle();
    TRxDrawGrid* list = FoundList();
    test_driver::Click(CellOnScreen(list, 2, list->GetTopRow()));
    test_driver::PumpUntilIdle();
    const Integer row = list->GetRow();
    if (list->GetCol() != 2) {
        state.SkipWithError("the address column is not current");
        return;
    }
    for (auto _ : state) {
        form_test_driver::TypeText(AnsiString(1, kUnmatchedKey));
        test_driver::PumpUntilIdle();
    }
    if (list->GetRow() != row)
        state.SkipWithError("an address matched the key");
    state.counters["rows"] = double(OrgList()->GetOrgCount());
}

// The address texts the found list shows, in its order, in a table of their own.
void FillAddressTable(Profile& p)
{
    static bool filled = false;
    if (filled)
        return;
    filled = true;
    Exec(p.Db, "CREATE TABLE address(text TEXT); BEGIN");
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(p.Db, "INSERT INTO address VALUES(?)", -1, &s, nullptr);
    AnsiString text;
    for (Integer row = 0; row < OrgList()->GetOrgCount(); ++row) {
        OrgList()->GetAddressText(row, text);
        BindText(s, 1, text);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    Exec(p.Db, "COMMIT");
}

void BM_SqlitePrefixScan(benchmark::State& state)
{
    Profile& p = Large();
    FillAddressTable(p);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(p.Db, "SELECT rowid FROM address WHERE text LIKE ?1 || '%' LIMIT 1", -1, &s, nullptr);
    const std::string key(1, kUnmatchedKey);
    std::int64_t found = 0;
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
        found = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    if (found != 0)
        state.SkipWithError("an address matched the key");
}

// 400,000 favourites in 4,000 sections, as the file holds them.
std::string& FavouritesBytes()
{
    static std::string bytes = [] {
        TOrgSelections favourites;
        for (Integer section = 0; section < 4000; ++section) {
            favourites.AddSection("Раздел "_cp + std::to_string(section), "");
            for (Integer k = 0; k < 100; ++k)
                favourites.AddOrg(section, section * 100 + k);
        }
        TMemoryStream stream;
        favourites.SaveToStream(&stream);
        return std::string(static_cast<const char*>(stream.Memory()), std::size_t(stream.Size()));
    }();
    return bytes;
}

// The favourites file read from disk, beside the same bytes read from memory: reading field by
// field must not cost a system call per field.
void BM_FavouritesLoadFile(benchmark::State& state)
{
    const std::string path = program_bench::TemporaryFolder() + "bench-favourites.dat";
    std::ofstream(path, std::ios::binary) << FavouritesBytes();
    for (auto _ : state) {
        TOrgSelections favourites;
        favourites.LoadFromFile(Utf8ToCp1251(path), -1, false);
        benchmark::DoNotOptimize(favourites.GetCount());
    }
    std::remove(path.c_str());
}

void BM_FavouritesLoadMemory(benchmark::State& state)
{
    for (auto _ : state) {
        BytesStream stream(FavouritesBytes());
        TOrgSelections favourites;
        favourites.LoadFromStream(&stream, -1, false);
        benchmark::DoNotOptimize(favourites.GetCount());
    }
}

void SearchArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"search"});
    for (int k = kNameMask; k <= kCombined; ++k)
        b->Arg(k);
}
}

BENCHMARK(BM_FavouritesLoadFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FavouritesLoadMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadOrgList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateOrgFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCommList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateCommFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreSearch)->Apply(SearchArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteSearch)->Apply(SearchArgs)->Unit(benchmark::kMillisecond);
// The window's cases: the sort switch and the key run on the list of every organisation, as the
// start leaves it, before the name search narrows it.
BENCHMARK(BM_SortSwitchWholeList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteOrderByFirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IncrementalKeyNoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqlitePrefixScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameSearchToPaintedList)->ArgName("words")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteNameSearchFirstScreen)->ArgName("words")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSortOrders)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SqliteBuildSortIndexes)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return program_bench::RunBenchmarks(argc, argv);
}
