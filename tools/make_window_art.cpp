// Writes the pictures of the program's small windows into a folder (resources/app/RCDATA in the
// repository): make_window_art <folder> gives SPLASH.png, REGION_HINT.png and FAVOURITES_HINT.png.

#include "tools/art_canvas.h"
#include "tools/command_art.h"
#include "tools/window_art.h"

#include "platform/forms/forms_graphics_startup.h"

#include <cstdio>
#include <filesystem>

namespace
{
bool WritePicture(const std::filesystem::path& path, const GdiplusPixels& picture)
{
    return art::WriteArtPng(path, picture, "make_window_art");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_window_art <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    InitializeGraphics();
    const bool written = WritePicture(folder / "SPLASH.png", DrawSplashPicture()) &&
                         WritePicture(folder / "REGION_HINT.png", DrawRegionHintPicture()) &&
                         WritePicture(folder / "FAVOURITES_HINT.png", DrawFavouritesHintPicture());
    FinalizeGraphics();
    return written ? 0 : 1;
}
