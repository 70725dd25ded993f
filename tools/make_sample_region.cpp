// Writes the sample data set (base/<code>/ and about/) under a folder, or with --large a large
// region for the benchmarks.
#include "directory/sample_region.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/exceptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Turns the folder argument into CP1251 and hands it to one of two generators, the full data set
// or a single region sized by the caller. A library exception from either ends the run with its
// message as UTF-8 and exit code 1.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_sample_region <folder> [--large <organisations>]\n");
        return 2;
    }
    try {
        InitializeGraphics();
        const AnsiString folder = Utf8ToCp1251(argv[1]);
        // The count must follow the switch: with fewer than four arguments argv[3] is no number to
        // read, and the ordinary data set is written.
        if (argc >= 4 && std::strcmp(argv[2], "--large") == 0) {
            SampleProfile profile;
            profile.RegionCode = 78;
            profile.OrgCount = std::atoi(argv[3]);
            profile.WithPictures = false;
            WriteSampleRegion(MakeSampleRegion(profile), folder);
        } else {
            WriteSampleDataSet(folder);
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "make_sample_region: %s\n", Cp1251ToUtf8(e.Message()).c_str());
        return 1;
    }
    return 0;
}
