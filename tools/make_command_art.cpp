// Writes the main window's command pictures into a folder (resources/app/RCDATA in the
// repository): make_command_art <folder> gives MAIN_SMALL_IMAGES.png (16-pixel pictures side by
// side), MAIN_LARGE_IMAGES.png (the same at 32 pixels) and SORT_ARROWS.png.

#include "app/main_window_images.h"
#include "tools/art_canvas.h"
#include "tools/command_art.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {
bool WriteStrip(const std::filesystem::path& folder, const char* name, const GdiplusPixels& pixels)
{
    return art::WriteArtPng(folder / (std::string(name) + ".png"), pixels, "make_command_art");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_command_art <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const bool written = WriteStrip(folder, kSmallImagesResource, DrawCommandImageStrip(16)) &&
                         WriteStrip(folder, kLargeImagesResource, DrawCommandImageStrip(32)) &&
                         WriteStrip(folder, kSortArrowsResource, DrawSortArrowStrip());
    return written ? 0 : 1;
}
