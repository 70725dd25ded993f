// Writes the program's icon in every size into a folder (resources/app/icons in the repository)
// as ormilan-<size>.png: make_app_icon <output folder>. With --glyphs it writes the pickers' two
// button pictures instead (into resources/app/RCDATA).

#include "tools/app_art.h"
#include "tools/art_canvas.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
bool WritePng(const std::filesystem::path& path, const GdiplusPixels& pixels)
{
    return art::WriteArtPng(path, pixels, "make_app_icon");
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
