// Draws the mini map's overview picture from a region's map file: make_mini_map <data.map>
// <folder> writes <folder>/MINI_MAP.png. The program's picture is drawn from the sample city's map
// (region 78), which the build writes into build/app/base/78/data.map:
//   make_mini_map build-dev/app/base/78/data.map resources/app/RCDATA

#include "tools/art_canvas.h"
#include "tools/mini_map_art.h"

#include "platform/forms/forms_graphics_startup.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/exceptions.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_mini_map <data.map> <output folder>\n");
        return 2;
    }
    InitializeGraphics();
    bool written = false;
    try {
        written = art::WriteArtPng(std::filesystem::path(argv[2]) / "MINI_MAP.png",
                                   DrawMiniMapPicture(Utf8ToCp1251(argv[1])), "make_mini_map");
    } catch (const Exception& e) {
        std::fprintf(stderr, "make_mini_map: %s\n", Cp1251ToUtf8(e.Message()).c_str());
    }
    FinalizeGraphics();
    return written ? 0 : 1;
}
