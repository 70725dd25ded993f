#pragma once

// The program run headless for the benchmarks that measure what a user does in its main window: a
// data set under the temporary folder, per-user and configuration folders of their own beside it,
// the settings that skip the region dialog, and the real start-up up to the enabled, painted main
// window on region 78.
#include "app/main_window.h"
#include "app/program_entry.h"
#include "app/program_settings.h"
#include "directory/sample_region.h"
#include "platform/classes/settings_store.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/rtl/files.h"
#include "platform/rtl/program_paths.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace program_bench
{
// The temporary folder the benchmarks keep their data sets in ($TMPDIR, else /tmp), with a '/'.
inline std::string TemporaryFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/";
}

// The number of organisations of the large profile: DIRECTORY_BENCH_ORGS, 1,000,000 when unset.
inline Integer LargeProfileOrganisations()
{
    const char* count = std::getenv("DIRECTORY_BENCH_ORGS");
    return count != nullptr ? std::atoi(count) : 1'000'000;
}

// The folder that holds the large profile of that many organisations (base/78/).
inline std::string LargeProfileFolder(Integer organisations)
{
    return TemporaryFolder() + "directory_bench_" + std::to_string(organisations) + "/";
}

// The data set of the large profile under root (base/78/ only): organisations in number, no
// pictures. Written once and kept for later runs.
inline void WriteLargeProfileOnce(const std::string& root, Integer organisations)
{
    if (FileExists(root + "base/78/comms.dat"))
        return;
    SampleProfile profile;
    profile.OrgCount = organisations;
    profile.WithPictures = false;
    InitializeGraphics();
    WriteSampleRegion(MakeSampleRegion(profile), root + "base/78/");
    FinalizeGraphics();
}

// The program's whole sample data set under root (base/78/, base/29/, base/47/, about/).
inline void WriteSampleDataSetOnce(const std::string& root)
{
    if (FileExists(root + "base/29/comms.dat"))
        return;
    InitializeGraphics();
    WriteSampleDataSet(root);
    FinalizeGraphics();
}

// Points the program at programRoot, with empty per-user and configuration folders under
// scratch, and stores the settings that skip the region dialog at start-up (region 78).
inline void UseProgramFolders(const std::string& programRoot, const std::string& scratch)
{
    std::filesystem::remove_all(scratch + "data");
    std::filesystem::remove_all(scratch + "config");
    setenv("XDG_DATA_HOME", (scratch + "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (scratch + "config").c_str(), 1);
    SetProgramFolderForTests(programRoot);
    UseSettingsStore(nullptr);
    ProgramSettings settings;
    settings.SkipRegionDialog = true;
    WriteStartupSettings(settings);
    UseSettingsStore(nullptr);
}

// The steps of a start-up, each timed apart by the start-up benchmark.
inline bool StartPlatform(const HeadlessConfig& screen = {})
{
    return StartProgram(CreateHeadlessBackend(screen));
}

inline TfmMain* MakeMainWindow()
{
    return CreateForm<TfmMain>(nullptr);
}

// Shows the window and runs its loop until the start-up (the region load on WM_USER+1) has
// enabled it.
inline void RunStartup(TfmMain* window)
{
    window->Show();
    while (!window->IsStartupDone() || !window->GetEnabled())
        test_driver::PumpUntilIdle(1);
}

inline void PaintWholeWindow(TfmMain* window)
{
    window->Repaint();
    test_driver::PumpUntilIdle();
}

inline void CloseProgram(TfmMain* window)
{
    delete window;
    test_driver::PumpUntilIdle();
    StopProgram();
}

// The program started on the folders set, its main window enabled and painted; nullptr when the
// platform did not start.
inline TfmMain* OpenProgram(const HeadlessConfig& screen = {})
{
    if (!StartPlatform(screen))
        return nullptr;
    TfmMain* window = MakeMainWindow();
    RunStartup(window);
    PaintWholeWindow(window);
    return window;
}
inline TfmMain*& LargeProfileWindow()
{
    static TfmMain* window = nullptr;
    return window;
}

// The program on the large profile, started at the first call; every case of a benchmark program
// shares it and the region it loaded. RunBenchmarks closes it.
inline TfmMain* ProgramOnLargeProfile()
{
    TfmMain*& window = LargeProfileWindow();
    if (window != nullptr)
        return window;
    const Integer organisations = LargeProfileOrganisations();
    const std::string root = LargeProfileFolder(organisations);
    WriteLargeProfileOnce(root, organisations);
    UseProgramFolders(root, root + "user/");
    window = OpenProgram();
    if (window == nullptr) {
        std::fputs("the program did not start on the large profile\n", stderr);
        std::abort();
    }
    return window;
}

// The main of a benchmark program that runs the program: the program is closed after the last
// case, while the process still has everything it stands on (the drawing layer's per-thread
// scratch is gone by the time static objects are destroyed).
inline int RunBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (TfmMain*& window = LargeProfileWindow()) {
        CloseProgram(window);
        window = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
} // namespace program_bench
