// Writes the splash window's picture: make_splash_art <folder> (resources/app/RCDATA in the
// repository) gives <folder>/SPLASH.png.

#include "tools/splash_art.h"

#include "platform/forms/forms_graphics_startup.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

// Builds the whole PNG in memory while graphics are up, then writes it with plain file output. The
// folder must already exist, as nothing here creates it.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_splash_art <output folder>\n");
        return 2;
    }
    InitializeGraphics();
    // The bytes are held in an ordinary vector, so they outlive the graphics shutdown on the next
    // line.
    const std::vector<std::uint8_t> bytes = SplashPictureFile();
    FinalizeGraphics();
    const std::filesystem::path path = std::filesystem::path(argv[1]) / "SPLASH.png";
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (bytes.empty() || !out) {
        std::fprintf(stderr, "make_splash_art: could not write %s\n", path.string().c_str());
        return 1;
    }
    return 0;
}
