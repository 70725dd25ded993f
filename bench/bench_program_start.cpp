// The program's warm start-up on the sample city, region 78, with the region dialog skipped: from
// nothing to the enabled, painted main window. Target: under 1 s on this machine class. The case
// reports the shares of its four phases (platform and units, the main window's description,
// the region load on WM_USER+1, the first paint) as counters in seconds per start.
#include "app/main_window.h"
#include "app/program_entry.h"
#include "app/program_settings.h"
#include "directory/sample_region.h"
#include "platform/classes/settings_store.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/rtl/program_paths.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The sample set and a settings file that skips the dialog, made once in the temporary folder.
void PrepareOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const fs::path base = fs::temp_directory_path() / ("bench_program_" + std::to_string(getpid()));
    fs::remove_all(base);
    InitializeGraphics();
    WriteSampleDataSet((base / "program").string() + "/");
    FinalizeGraphics();
    setenv("XDG_DATA_HOME", (base / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
    SetProgramFolderForTests((base / "program").string());
    UseSettingsStore(nullptr);
    ProgramSettings settings;
    settings.SkipRegionDialog = true;
    WriteStartupSettings(settings);
    UseSettingsStore(nullptr);
}

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

void BM_WarmStartup(benchmark::State& state)
{
    PrepareOnce();
    double platform = 0, forms = 0, region = 0, paint = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        if (!StartProgram(CreateHeadlessBackend())) {
            state.SkipWithError("the platform did not start");
            return;
        }
        const Clock::time_point t1 = Clock::now();
        TfmMain* window = CreateForm<TfmMain>(nullptr);
        const Clock::time_point t2 = Clock::now();
        window->Show();
        while (!window->IsStartupDone() || !window->GetEnabled())
            test_driver::PumpUntilIdle(1);
        const Clock::time_point t3 = Clock::now();
        window->Repaint();
        test_driver::PumpUntilIdle();
        const Clock::time_point t4 = Clock::now();
        state.PauseTiming();
        delete window;
        test_driver::PumpUntilIdle();
        StopProgram();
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
} // namespace
