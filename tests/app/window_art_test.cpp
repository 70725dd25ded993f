/*
 * Draws each picture, checks its size and compares its PNG bytes with the stored file. Because
 * bytes and not pixels are compared, a file saved again by another program fails even if it looks
 * the same.
 */
#include "tools/art_canvas.h"
#include "tools/command_art.h"
#include "tools/window_art.h"

#include "platform/forms/forms_graphics_startup.h"
#include "tests/support/test_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

// The checked-in pictures are exactly what the generator draws: the artwork is changed by running
// make_window_art, never by editing the PNGs.
TEST(WindowArt, ThePictureFilesAreWhatTheGeneratorDraws)
{
    struct Case
    {
        const char* file;
        // A function and not a finished picture, so that nothing is drawn before
        // InitializeGraphics has run.
        GdiplusPixels (*draw)();
        int width, height;
    };
    const Case cases[] = {{"SPLASH.png", &DrawSplashPicture, 500, 337},
                          {"REGION_HINT.png", &DrawRegionHintPicture, 41, 41},
                          {"FAVOURITES_HINT.png", &DrawFavouritesHintPicture, 24, 24}};
    InitializeGraphics();
    for (const Case& c : cases) {
        const GdiplusPixels picture = c.draw();
        EXPECT_EQ(picture.Width, c.width) << c.file;
        EXPECT_EQ(picture.Height, c.height) << c.file;
        std::ifstream in(OwnTestDataPath(std::string("../../resources/app/RCDATA/") + c.file), std::ios::binary);
        // A file that cannot be opened reads as no bytes, which the next check reports by name.
        const std::vector<std::uint8_t> stored{std::istreambuf_iterator<char>(in), {}};
        EXPECT_FALSE(stored.empty()) << c.file;
        EXPECT_EQ(art::ArtPngBytes(picture), stored) << c.file;
    }
    FinalizeGraphics();
}
