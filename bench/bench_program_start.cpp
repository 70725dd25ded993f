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
// - BM_LoadLargeRegionRecords against BM_InflateLargeRegionRecords: the same on the large profile
//   (program_bench_support.h): the record files loaded at once on worker threads, against one core
//   reading and inflating them with zlib, both into memory kept warm from the run before. Target:
//   at most 0.5 times.
// - BM_StartProgramSample and BM_StartProgramLarge: the program's executable started headless on
//   the sample region and on the large profile, from exec to its first painted found list (it
//   ends there: ORMILAN_EXIT_AT_FIRST_PAINT), each beside reading and inflating the same record
//   files (BM_InflateRegionRecords, BM_InflateLargeRegionRecords). The process's peak memory is
//   counted per organisation (peak_kb_per_org).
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
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>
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

// Reads a record file whole into bytes with one read and inflates its blocks; what follows them
// is copied as it is.
void InflateRecordFile(const std::string& path, std::size_t recordSize, std::string& bytes,
                       std::vector<Byte>& records, std::vector<Byte>& rest)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    bytes.resize(std::size_t(std::max<std::streamoff>(0, in.tellg())));
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    const std::size_t end = record_file_bench::InflateRecordBlocks(bytes, recordSize, records);
    rest.assign(bytes.begin() + std::ptrdiff_t(end), bytes.end());
}

// One output buffer for each file and one for the files' bytes, kept from one run to the next as
// the store keeps its record memory and the pages of the blocks it gathers: both sides read and
// write into warm pages.
struct InflatedFiles
{
    std::vector<Byte> Records[std::size(kRecordFiles)];
    std::string Bytes;
    std::vector<Byte> Rest;
};

void InflateRegionFolder(const std::string& folder, InflatedFiles& out)
{
    for (std::size_t i = 0; i < std::size(kRecordFiles); ++i) {
        InflateRecordFile(folder + kRecordFiles[i].Name, kRecordFiles[i].RecordSize, out.Bytes, out.Records[i],
                          out.Rest);
        benchmark::DoNotOptimize(out.Records[i].data());
        benchmark::DoNotOptimize(out.Rest.data());
    }
}

void BM_InflateRegionRecords(benchmark::State& state)
{
    InflatedFiles files;
    for (auto _ : state)
        for (const char* region : {"29", "78"})
            InflateRegionFolder(Folders().RecordsOnly + "base/" + region + "/", files);
}
BENCHMARK(BM_InflateRegionRecords)->Unit(benchmark::kMillisecond);

// The large profile's record files, without its map, as the loader and its peer read them.
const std::string& LargeRecordsOnly()
{
    static const std::string folder = [] {
        const Integer organisations = program_bench::LargeProfileOrganisations();
        const std::string root = program_bench::LargeProfileFolder(organisations);
        program_bench::WriteLargeProfileOnce(root, organisations);
        const std::string records = root + "records/";
        fs::remove_all(records);
        fs::create_directories(records + "base/78");
        for (const fs::directory_entry& file : fs::directory_iterator(root + "base/78"))
            if (file.path().extension() == ".dat")
                fs::create_symlink(file.path(), records + "base/78/" + file.path().filename().string());
        return records;
    }();
    return folder;
}

void BM_LoadLargeRegionRecords(benchmark::State& state)
{
    const std::string& records = LargeRecordsOnly();
    program_bench::UseProgramFolders(records, Folders().Scratch);
    const StoreUnits units;
    // The first load takes fresh pages; the timed ones get them back from the record memory pool.
    LoadRegionData("base\\78\\");
    for (auto _ : state) {
        FreeCommonData();
        CreateCommonData();
        LoadRegionData("base\\78\\");
        benchmark::DoNotOptimize(OrgList()->GetCount());
    }
    state.counters["orgs"] = double(OrgList()->GetCount());
}
BENCHMARK(BM_LoadLargeRegionRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InflateLargeRegionRecords(benchmark::State& state)
{
    const std::string folder = LargeRecordsOnly() + "base/78/";
    InflatedFiles files;
    InflateRegionFolder(folder, files);
    for (auto _ : state)
        InflateRegionFolder(folder, files);
}
BENCHMARK(BM_InflateLargeRegionRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- The whole process ---------------------------------------------------------------------

// The executable beside this benchmark's folder: <build>/app/ormilan.
std::string ProgramExecutable()
{
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "ormilan").string();
}

// A program folder of its own for a data set: the executable (linked, or copied across file
// systems) beside links to the data set's base/ and about/. The program finds its data beside itself.
std::string ProgramFolderFor(const std::string& dataRoot, const std::string& name)
{
    const std::string folder = Folders().Scratch + "start_" + name + "/";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::error_code linked;
    fs::create_hard_link(ProgramExecutable(), folder + "ormilan", linked);
    if (linked)
        fs::copy_file(ProgramExecutable(), folder + "ormilan");
    for (const char* part : {"base", "about"})
        if (fs::exists(dataRoot + part))
            fs::create_directory_symlink(dataRoot + part, folder + part);
    return folder;
}

struct ProcessRun
{
    bool Painted = false;
    long PeakKilobytes = 0;
    unsigned Orgs = 0;
};

// Starts the program headless (no DISPLAY) with the start-up settings of UseProgramFolders, and
// waits for it to end at its first painted list.
ProcessRun RunProgramOnce(const std::string& folder)
{
    std::vector<std::string> variables{"ORMILAN_EXIT_AT_FIRST_PAINT=1"};
    for (char** v = environ; *v != nullptr; ++v)
        if (std::strncmp(*v, "DISPLAY=", 8) != 0)
            variables.emplace_back(*v);
    std::vector<char*> env;
    for (std::string& v : variables)
        env.push_back(v.data());
    env.push_back(nullptr);
    std::string program = folder + "ormilan";
    char* argv[] = {program.data(), nullptr};
    int out[2];
    ProcessRun run;
    if (pipe(out) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string said;
    char buffer[256];
    ssize_t n = 0;
    while (started && (n = read(out[0], buffer, sizeof buffer)) > 0)
        said.append(buffer, std::size_t(n));
    close(out[0]);
    int status = 0;
    if (!started || waitpid(pid, &status, 0) != pid)
        return run;
    // The program tells its own peak: the child's rusage would count the benchmark's pages, which
    // the spawn shared until the exec.
    run.Painted = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                  std::sscanf(said.c_str(), "painted %u peak_kb %ld", &run.Orgs, &run.PeakKilobytes) == 2;
    return run;
}

void StartProgram(benchmark::State& state, const std::string& dataRoot, const std::string& name)
{
    const std::string folder = ProgramFolderFor(dataRoot, name);
    program_bench::UseProgramFolders(folder, Folders().Scratch);
    SetProgramFolderForTests("");
    ProcessRun run;
    for (auto _ : state) {
        run = RunProgramOnce(folder);
        if (!run.Painted) {
            state.SkipWithError("the program did not paint its list");
            return;
        }
    }
    state.counters["orgs"] = double(run.Orgs);
    state.counters["peak_mb"] = double(run.PeakKilobytes) / 1024.0;
    state.counters["peak_kb_per_org"] = run.Orgs > 0 ? double(run.PeakKilobytes) / double(run.Orgs) : 0.0;
}

void BM_StartProgramSample(benchmark::State& state)
{
    StartProgram(state, Folders().Program, "sample");
}
BENCHMARK(BM_StartProgramSample)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartProgramLarge(benchmark::State& state)
{
    LargeRecordsOnly();
    StartProgram(state, program_bench::LargeProfileFolder(program_bench::LargeProfileOrganisations()), "large");
}
BENCHMARK(BM_StartProgramLarge)->Unit(benchmark::kMillisecond)->UseRealTime();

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
