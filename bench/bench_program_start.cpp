// The program's start-up and region switches on the sample set.
//
// - BM_WarmStartup: from nothing to the enabled, painted main window on region 78, the region
//   dialog skipped. Target: under 1 s on this machine class. The case reports the shares of its
//   four phases (platform and units, the main window's description, the region load on
//   WM_USER+1, the first paint) as counters in seconds per start.
// - BM_SwitchRegion: the main window switching 78 -> 29 -> 78, each switch painted.
// - BM_LoadRegionRecords against BM_InflateRegionRecords: the record files of both regions loaded
//   as a switch loads them, against reading the same files and inflating their blocks with bare
//   zlib. Target: at most 1.3 times.
// - BM_LoadRegionMaps and BM_DrawRegionMaps: the maps' share of a switch, loading both maps and
//   drawing each whole on a view of the map page's size.
#include "bench/program_bench_support.h"
#include "bench/record_file_support.h"
#include "directory/comm_list.h"
#include "directory/directory_messages.h"
#include "directory/img_cache.h"
#include "directory/lookup_lists.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "directory/rubric_list.h"
#include "map/map.h"
#include "map/map_surface.h"
#include "platform/gdi/gdi_startup.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The folders of the benchmark: the sample set (written once and kept), its two regions' record
// files without the maps, and the per-user and configuration folders (emptied at every start).
struct StartFolders
{
    std::string Scratch;
    std::string Program;
    std::string RecordsOnly;
};

const StartFolders& Folders()
{
    static const StartFolders folders = [] {
        StartFolders f;
        f.Scratch = program_bench::TemporaryFolder() + "bench_program/";
        f.Program = f.Scratch + "program/";
        f.RecordsOnly = f.Scratch + "records/";
        program_bench::WriteSampleDataSetOnce(f.Program);
        fs::remove_all(f.RecordsOnly);
        for (const char* region : {"78", "29"}) {
            const fs::path from = fs::path(f.Program) / "base" / region;
            const fs::path to = fs::path(f.RecordsOnly) / "base" / region;
            fs::create_directories(to);
            for (const fs::directory_entry& file : fs::directory_iterator(from))
                if (file.path().extension() == ".dat")
                    fs::create_symlink(file.path(), to / file.path().filename());
        }
        return f;
    }();
    return folders;
}

void UseSampleSet()
{
    program_bench::UseProgramFolders(Folders().Program, Folders().Scratch);
}

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

void BM_WarmStartup(benchmark::State& state)
{
    UseSampleSet();
    double platform = 0, forms = 0, region = 0, paint = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        if (!program_bench::StartPlatform()) {
            state.SkipWithError("the platform did not start");
            return;
        }
        const Clock::time_point t1 = Clock::now();
        TfmMain* window = program_bench::MakeMainWindow();
        const Clock::time_point t2 = Clock::now();
        program_bench::RunStartup(window);
        const Clock::time_point t3 = Clock::now();
        program_bench::PaintWholeWindow(window);
        const Clock::time_point t4 = Clock::now();
        state.PauseTiming();
        program_bench::CloseProgram(window);
        state.ResumeTiming();
        platform += Seconds(t0, t1);
        forms += Seconds(t1, t2);
        region += Seconds(t2, t3);
        paint += Seconds(t3, t4);
    }
    const double n = double(state.iterations());
    state.counters["platform_s"] = platform / n;
    state.counters["forms_s"] = forms / n;
    state.counters["region_load_s"] = region / n;
    state.counters["first_paint_s"] = paint / n;
}
BENCHMARK(BM_WarmStartup)->Unit(benchmark::kMillisecond)->UseRealTime();

// One switch as the region dialog's choice makes it, and the window painted after it.
double SwitchAndPaint(TfmMain* window, Integer code, const AnsiString& name)
{
    const Clock::time_point start = Clock::now();
    window->SwitchRegion(code, name);
    program_bench::PaintWholeWindow(window);
    return Seconds(start, Clock::now());
}

void BM_SwitchRegion(benchmark::State& state)
{
    UseSampleSet();
    TfmMain* window = program_bench::OpenProgram();
    if (window == nullptr) {
        state.SkipWithError("the platform did not start");
        return;
    }
    double to29 = 0, to78 = 0;
    for (auto _ : state) {
        to29 += SwitchAndPaint(window, 29, "Архангельская область"_cp);
        to78 += SwitchAndPaint(window, 78, "Норвель и Норвельская область"_cp);
    }
    program_bench::CloseProgram(window);
    state.counters["to_29_s"] = to29 / double(state.iterations());
    state.counters["to_78_s"] = to78 / double(state.iterations());
}
BENCHMARK(BM_SwitchRegion)->Unit(benchmark::kMillisecond)->UseRealTime();

void IgnoreStoreMessage(void*, const AnsiString&, const AnsiString&) {}

// The store's units alone: what loading records needs without a window.
struct StoreUnits
{
    StoreUnits()
    {
        InitializeGdi();
        SetDirectoryErrorSink(&IgnoreStoreMessage, nullptr);
        CreateCommonData();
    }
    ~StoreUnits()
    {
        FreeCommonData();
        SetDirectoryErrorSink(nullptr, nullptr);
        SetProgramFolderForTests("");
        FinalizeGdi();
    }
};

void BM_LoadRegionRecords(benchmark::State& state)
{
    program_bench::UseProgramFolders(Folders().RecordsOnly, Folders().Scratch);
    const StoreUnits units;
    for (auto _ : state)
        for (const char* region : {"base\\29\\", "base\\78\\"}) {
            FreeCommonData();
            CreateCommonData();
            LoadRegionData(region);
            benchmark::DoNotOptimize(OrgList()->GetCount());
        }
}
BENCHMARK(BM_LoadRegionRecords)->Unit(benchmark::kMillisecond);

// Every record list file of a region folder with the size of its records, in the order the
// loader reads them.
struct RecordFile
{
    const char* Name;
    std::size_t RecordSize;
};
constexpr RecordFile kRecordFiles[] = {
    {"rubric.dat", TRubricRecord::kSize},         {"region.dat", TRegionRecord::kSize},
    {"settlement.dat", TSettlementRecord::kSize}, {"street.dat", TStreetRecord::kSize},
    {"district.dat", TDistrictRecord::kSize},     {"metro.dat", TMetroStRecord::kSize},
    {"department.dat", TDepartmentRecord::kSize}, {"org.dat", TOrgRecord::kSize},
    {"comms.dat", TCommRecord::kSize},            {"payed.dat", TPayedRecord::kSize},
};

// Reads a record file and inflates its blocks; what follows them is copied as it is.
void InflateRecordFile(const std::string& path, std::size_t recordSize, std::vector<Byte>& records,
                       std::vector<Byte>& rest)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::size_t end = record_file_bench::InflateRecordBlocks(bytes, recordSize, records);
    rest.assign(bytes.begin() + std::ptrdiff_t(end), bytes.end());
}

void BM_InflateRegionRecords(benchmark::State& state)
{
    std::vector<Byte> records, rest;
    for (auto _ : state)
        for (const char* region : {"29", "78"})
            for (const RecordFile& file : kRecordFiles) {
                InflateRecordFile(Folders().RecordsOnly + "base/" + region + "/" + file.Name, file.RecordSize, records,
                                  rest);
                benchmark::DoNotOptimize(records.data());
                benchmark::DoNotOptimize(rest.data());
            }
}
BENCHMARK(BM_InflateRegionRecords)->Unit(benchmark::kMillisecond);

// The map page's view on the default 1024 x 768 headless screen.
constexpr int kMapViewWidth = 1016;
constexpr int kMapViewHeight = 512;

std::string RegionMapFile(const char* region)
{
    return Folders().Program + "base/" + region + "/data.map";
}

void BM_LoadRegionMaps(benchmark::State& state)
{
    InitializeGdi();
    for (auto _ : state)
        for (const char* region : {"29", "78"}) {
            ThsMap map;
            map.LoadFromFile(RegionMapFile(region));
            benchmark::DoNotOptimize(map.GetLayerCount());
        }
    FinalizeGdi();
}
BENCHMARK(BM_LoadRegionMaps)->Unit(benchmark::kMillisecond);

// Each map shown whole, as a switch leaves it, with the vertical stretch of its region.
void BM_DrawRegionMaps(benchmark::State& state)
{
    InitializeGdi();
    {
        ThsMap maps[2];
        maps[0].LoadFromFile(RegionMapFile("29"));
        maps[1].LoadFromFile(RegionMapFile("78"));
        const Extended ratios[2] = {3.0L, 1.0L};
        ThsMapSurface view(nullptr, kMapViewWidth, kMapViewHeight);
        const Extended kept = MapYXRatio;
        for (auto _ : state)
            for (int i = 0; i < 2; ++i) {
                MapYXRatio = ratios[i];
                view.SetMap(&maps[i]);
                view.ShowAllMap();
                view.UpdateView(true);
            }
        view.SetMap(nullptr);
        MapYXRatio = kept;
    }
    FinalizeGdi();
}
BENCHMARK(BM_DrawRegionMaps)->Unit(benchmark::kMillisecond);
} // namespace
