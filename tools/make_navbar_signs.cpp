// Writes the navigation bar's sign and navigation-pane pictures as BMP files into a folder
// (resources/navbar_views/BITMAP in the repository): make_navbar_signs <output folder>.

#include "controls/navbar/views/navbar_sign_art.h"
#include "platform/forms/bitmap.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_navbar_signs <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (TdxNavBarSignArt art : kNavBarSignArts) {
        TBitmap bitmap;
        DrawNavBarSignArt(&bitmap, art);
        const std::string path = (folder / (std::string(NavBarSignArtName(art)) + ".bmp")).string();
        bitmap.SaveToFile(path);
        if (!std::filesystem::exists(path)) {
            std::fprintf(stderr, "make_navbar_signs: could not write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
