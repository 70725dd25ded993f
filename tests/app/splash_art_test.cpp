#include "tools/splash_art.h"

#include "platform/forms/forms_graphics_startup.h"
#include "tests/support/test_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

// The checked-in splash picture is exactly what the generator draws: the artwork is changed by
// running make_splash_art, never by editing the PNG.
TEST(SplashArt, TheSplashFileIsWhatTheGeneratorDraws)
{
    InitializeGraphics();
    const GdiplusPixels picture = DrawSplashPicture();
    const std::vector<std::uint8_t> drawn = SplashPictureFile();
    FinalizeGraphics();
    ASSERT_EQ(picture.Width, 500);
    ASSERT_EQ(picture.Height, 337);
    std::ifstream in(OwnTestDataPath("../../resources/app/RCDATA/SPLASH.png"), std::ios::binary);
    const std::vector<std::uint8_t> stored{std::istreambuf_iterator<char>(in), {}};
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(drawn, stored);
}
