// Writes the program's icon in every size into a folder (resources/app/icons in the repository)
// as ormilan-<size>.png: make_app_icon <output folder>. With --glyphs it writes the pickers' two
// button pictures instead (into resources/app/RCDATA).

#include "tools/app_art.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
bool WritePng(const std::filesystem::path& path, const GdiplusPixels& pixels)
{
    const std::vector<std::uint8_t> bytes = ArtPng(pixels);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (bytes.empty() || !out) {
        std::fprintf(stderr, "make_app_icon: could not write %s\n", path.string().c_str());
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    const bool glyphs = argc == 3 && std::string(argv[1]) == "--glyphs";
    if (argc != 2 && !glyphs) {
        std::fprintf(stderr, "usage: make_app_icon <output folder>\n       make_app_icon --glyphs <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[argc - 1];
    std::filesystem::create_directories(folder);
    if (glyphs) {
        for (PickerGlyph glyph : {PickerGlyph::Choose, PickerGlyph::Cancel})
            if (!WritePng(folder / (std::string(PickerGlyphResourceName(glyph)) + ".png"), DrawPickerGlyph(glyph)))
                return 1;
        return 0;
    }
    for (int size : AppIconSizes())
        if (!WritePng(folder / ("ormilan-" + std::to_string(size) + ".png"), DrawAppIcon(size)))
            return 1;
    return 0;
}
