// Writes the pictures of the program's small windows into a folder (resources/app/RCDATA in the
// repository): make_window_art <folder> gives SPLASH.png and REGION_HINT.png.

#include "tools/window_art.h"

#include "platform/forms/forms_graphics_startup.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace
{
bool WritePicture(const std::filesystem::path& path, const GdiplusPixels& picture)
{
    const std::vector<std::uint8_t> bytes = WindowArtFile(picture);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (bytes.empty() || !out) {
        std::fprintf(stderr, "make_window_art: could not write %s\n", path.string().c_str());
        return false;
    }
    return true;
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
                         WritePicture(folder / "REGION_HINT.png", DrawRegionHintPicture());
    FinalizeGraphics();
    return written ? 0 : 1;
}
