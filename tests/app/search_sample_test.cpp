/*
 * Gives the search tests their region. The data set is written to a temporary folder on the first
 * call, and each call then points the program at it and rebuilds the global objects. The folders
 * must be set before LoadRegionData, whose path is relative.
 */
#include "tests/app/search_sample.h"

#include "directory/directory_messages.h"
#include "directory/region_data.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/rtl/program_paths.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
struct SearchSampleFiles
{
    std::string Root;
    std::string UserData;
    SampleRegion Model;
};

const SearchSampleFiles& SearchSampleFilesOnce()
{
    // Never deleted, so the model reference handed out stays valid until the process ends.
    static const SearchSampleFiles* files = [] {
        InitializeGraphics();
        auto* f = new SearchSampleFiles;
        const auto base = std::filesystem::temp_directory_path() / ("app_search_" + std::to_string(getpid()));
        // Process ids are reused, so a folder of the same name may be left from an earlier run.
        std::filesystem::remove_all(base);
        f->Root = (base / "program").string() + "/";
        f->UserData = (base / "user").string();
        WriteSampleDataSet(f->Root);
        f->Model = MakeSampleRegion(SampleProfile{.RegionCode = 78, .OrgCount = 2500, .Seed = 78});
        return f;
    }();
    return *files;
}
} // namespace

const SampleRegion& LoadSearchSample()
{
    const SearchSampleFiles& files = SearchSampleFilesOnce();
    setenv("XDG_DATA_HOME", files.UserData.c_str(), 1);
    SetProgramFolderForTests(files.Root);
    FreeCommonData();
    CreateCommonData();
    LoadRegionData("base\\78\\");
    return files.Model;
}
