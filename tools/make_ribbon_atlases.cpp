// Writes the ribbon skins' seven PNG atlases into a folder (resources/ribbon/RCDATA in the
// repository): make_ribbon_atlases <output folder>.

#include "tools/ribbon_atlas_art.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

// Takes each entry of the atlas table in turn, builds its PNG in memory from the entry's atlas and
// scheme, and writes it under the entry's name, stopping with exit code 1 at the first failure.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_ribbon_atlases <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const TdxRibbonAtlasFile& file : RibbonAtlasFiles()) {
        const std::vector<std::uint8_t> bytes = RibbonAtlasPng(file.Atlas, file.Scheme);
        std::ofstream out(folder / (std::string(file.Name) + ".png"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Writing zero bytes succeeds, so an empty result needs its own test; a failed open also
        // shows here, since the stream keeps its error state.
        if (bytes.empty() || !out) {
            std::fprintf(stderr, "make_ribbon_atlases: could not write %s\n", file.Name);
            return 1;
        }
    }
    return 0;
}
