/*
 * Draws the icons and picker glyphs afresh, compares their PNG encodings byte for byte with the
 * checked-in files, and samples the icons' alpha at two pixels.
 */
#include "tests/support/test_data.h"
#include "tools/app_art.h"
#include "tools/art_canvas.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{
std::vector<std::uint8_t> CheckedInBytes(const std::string& relative)
{
    std::ifstream in(OwnTestDataPath("../../" + relative), std::ios::binary);
    // A file that can't be opened gives an empty vector, so a missing picture fails the caller's
    // comparison.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The checked-in pictures are exactly what the generator draws: a change of the artwork is made
// by running make_app_icon, never by editing the PNGs.
TEST(AppArt, TheIconFilesAreWhatTheGeneratorDraws)
{
    for (int size : AppIconSizes()) {
        const GdiplusPixels icon = DrawAppIcon(size);
        ASSERT_EQ(icon.Width, size);
        ASSERT_EQ(icon.Height, size);
        EXPECT_EQ(art::ArtPngBytes(icon), CheckedInBytes("resources/app/icons/ormilan-" + std::to_string(size) + ".png"))
            << "size " << size;
    }
}

TEST(AppArt, ThePickerGlyphFilesAreWhatTheGeneratorDraws)
{
    // The glyphs are listed by hand, so a new one is compared only once it is added here.
    for (PickerGlyph glyph : {PickerGlyph::Choose, PickerGlyph::Cancel})
        EXPECT_EQ(art::ArtPngBytes(DrawPickerGlyph(glyph)),
                  CheckedInBytes(std::string("resources/app/RCDATA/") + PickerGlyphResourceName(glyph) + ".png"))
            << PickerGlyphResourceName(glyph);
}

TEST(AppArt, TheIconIsOpaqueInsideAndClearAtItsCorners)
{
    for (int size : AppIconSizes()) {
        const GdiplusPixels icon = DrawAppIcon(size);
        // Alpha is a pixel's top byte; 0 is fully transparent.
        EXPECT_EQ(icon.Pixels[0] >> 24, 0u) << "size " << size;
        // The centre pixel, with size pixels to a row: size 16 gives 8 * 16 + 8 = 136.
        EXPECT_EQ(icon.Pixels[std::size_t(size / 2) * std::size_t(size) + std::size_t(size / 2)] >> 24, 255u)
            << "size " << size;
    }
}
} // namespace
