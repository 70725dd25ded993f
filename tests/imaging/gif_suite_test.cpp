/*
 * Plays the GIFs of a test folder through ParseGif and GifComposer and compares each composed
 * screen with a PNG that libpng decodes. WholeScreenRgba first joins the composer's pieces into
 * one top-down RGBA buffer laid out like the reference. Width and height are asserted before the
 * pixels, because CountDifferences indexes the expected buffer by the length of ours.
 */
#include "imaging/gif_composer.h"
#include "imaging/gif_image.h"
#include "tests/imaging/gif_screen_support.h"
#include "tests/imaging/libpng_reference.h"
#include "tests/support/test_data.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// Counts differing pixels and reports the first, comparing only visible pixels' colours.
std::size_t CountDifferences(const std::vector<std::uint8_t>& ours, const ReferenceImage& expected, std::string& first)
{
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 3 < ours.size(); i += 4) {
        const bool oursVisible = ours[i + 3] != 0;
        const bool expectedVisible = expected.Rgba[i + 3] != 0;
        // Alpha counts just as zero or not zero. Two transparent pixels are the same whatever
        // colour bytes lie under them.
        bool same = oursVisible == expectedVisible;
        if (same && oursVisible)
            same = ours[i] == expected.Rgba[i] && ours[i + 1] == expected.Rgba[i + 1] &&
                   ours[i + 2] == expected.Rgba[i + 2];
        // The post-increment runs for differing pixels alone and yields 0 for the first of them,
        // so the text is written once while the count goes on.
        if (!same && differing++ == 0) {
            // Four bytes make a pixel: offset 40 in a picture 4 wide is pixel 10, reported as (2,
            // 2).
            const std::size_t pixel = i / 4;
            first = "pixel (" + std::to_string(pixel % expected.Width) + ", " +
                    std::to_string(pixel / expected.Width) + ") ours " + std::to_string(ours[i]) + "," +
                    std::to_string(ours[i + 1]) + "," + std::to_string(ours[i + 2]) + "," +
                    std::to_string(ours[i + 3]) + " expected " + std::to_string(expected.Rgba[i]) + "," +
                    std::to_string(expected.Rgba[i + 1]) + "," + std::to_string(expected.Rgba[i + 2]) + "," +
                    std::to_string(expected.Rgba[i + 3]);
        }
    }
    return differing;
}
}  // namespace

TEST(GifSuite, EveryFileMatchesItsExpectedFrames)
{
    const std::filesystem::path folder = TestDataPath("gifsuite");
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".gif")
            continue;
        ++files;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> bytes = ReadFileBytes(entry.path().string());
        GifImage image = ParseGif(bytes);
        ASSERT_FALSE(image.Frames.empty());
        GifComposer composer(image);
        std::size_t compared = 0;
        // Next has to succeed before a screen is read; it moves to the following frame and ends
        // the loop by returning false.
        while (composer.Next()) {
            // A single-frame picture's expected frame carries no frame number.
            auto framePath = folder / "frames" / (name + "-" + std::to_string(composer.FrameIndex()) + ".png");
            if (image.Frames.size() == 1)
                framePath = folder / "frames" / (name + ".png");
            ASSERT_TRUE(std::filesystem::exists(framePath)) << framePath;
            const ReferenceImage expected = DecodeWithLibpng(framePath.string());
            ASSERT_TRUE(expected.Ok);
            ASSERT_EQ(expected.Width, std::uint32_t(composer.Width()));
            ASSERT_EQ(expected.Height, std::uint32_t(composer.Height()));
            std::string first;
            EXPECT_EQ(CountDifferences(WholeScreenRgba(composer), expected, first), 0u)
                << "frame " << composer.FrameIndex() << ": " << first;
            ++compared;
        }
        // Without this a composer that yields no frame would pass, having compared nothing.
        EXPECT_GT(compared, 0u);
        for (const GifFrame& frame : image.Frames)
            EXPECT_FALSE(frame.Corrupted);
    }
    // A lower bound on the files, so an empty folder cannot pass.
    EXPECT_GE(files, 10u);
}
