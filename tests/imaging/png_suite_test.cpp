#include "imaging/png_document.h"
#include "imaging/png_errors.h"
#include "tests/imaging/libpng_reference.h"
#include "tests/support/test_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

namespace
{
// The picture shows colour samples through a gamma map built from the file's gamma for a display
// gamma of 2.2: 255 x (v / 255) ^ (1 / (gamma x 2.2)), rounded halves to even. Alpha is not mapped.
std::array<std::uint8_t, 256> DisplayGammaMap(std::uint32_t gammaValue)
{
    std::array<std::uint8_t, 256> map;
    for (int v = 0; v < 256; ++v)
        map[std::size_t(v)] = gammaValue == 0
                                  ? std::uint8_t(v)
                                  : std::uint8_t(std::nearbyint(255.0 * std::pow(v / 255.0, 100000.0 / (gammaValue * 2.2))));
    return map;
}

std::vector<std::filesystem::path> SuiteFiles(bool broken)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(TestDataPath("pngsuite")))
        if (entry.path().extension() == ".png" && (entry.path().filename().string()[0] == 'x') == broken)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}
}  // namespace

TEST(PngSuite, EveryValidFileDecodesAsLibpngDecodesIt)
{
    const auto files = SuiteFiles(/*broken=*/false);
    ASSERT_GE(files.size(), 150u);
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        const auto bytes = ReadFileBytes(path.string());
        PngDocument image;
        ASSERT_NO_THROW(image.LoadFromBytes(bytes));
        ReferenceImage expected = DecodeWithLibpng(path.string());
        ASSERT_TRUE(expected.Ok);
        ASSERT_EQ(image.Width(), expected.Width);
        ASSERT_EQ(image.Height(), expected.Height);
        const std::vector<std::uint8_t> ours = PngToRgba(image);
        const auto gamma = DisplayGammaMap(expected.GammaValue);
        for (std::size_t i = 0; i < expected.Rgba.size(); ++i)
            if (i % 4 != 3)
                expected.Rgba[i] = gamma[expected.Rgba[i]];
        // A colour-keyed picture hides every pixel that shows the key colour, so where the key's
        // 16-bit or pre-gamma value differs only in what the display drops, more pixels hide than in
        // libpng's exact comparison. Every pixel libpng hides must hide, and every other hidden pixel
        // must show exactly the key colour.
        if (image.TransparencyKind() == PngTransparency::ColourKey) {
            const COLORREF key = image.KeyColour();
            for (std::size_t i = 0; i < expected.Rgba.size(); i += 4) {
                const std::uint8_t* e = expected.Rgba.data() + i;
                if (e[3] == 255 && ours[i + 3] == 0 && RGB(e[0], e[1], e[2]) == key)
                    expected.Rgba[i + 3] = 0;
            }
        }
        std::size_t differing = 0;
        std::string first;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            const bool isAlpha = i % 4 == 3;
            const bool hidden = ours[i | 3] == 0 && expected.Rgba[i | 3] == 0;
            if (hidden && !isAlpha)
                continue;  // colour under full transparency is not shown
            if (ours[i] != expected.Rgba[i]) {
                if (differing++ == 0)
                    first = "pixel " + std::to_string(i / 4) + " channel " + std::to_string(i % 4) + ": ours " +
                            std::to_string(ours[i]) + " libpng " + std::to_string(expected.Rgba[i]);
            }
        }
        EXPECT_EQ(differing, 0u) << first;
    }
}

TEST(PngSuite, EveryBrokenFileFailsWithItsPngError)
{
    using Check = std::function<void(PngDocument&, const std::vector<std::uint8_t>&)>;
    auto expect = [](auto tag) -> Check {
        using Error = decltype(tag);
        return [](PngDocument& image, const std::vector<std::uint8_t>& bytes) {
            EXPECT_THROW(image.LoadFromBytes(bytes), Error);
        };
    };
    const std::map<std::string, Check> cases = {
        {"xc1n0g08.png", expect(EPngInvalidIHDR(""))},          // colour type 1
        {"xc9n2c08.png", expect(EPngInvalidIHDR(""))},          // colour type 9
        {"xcrn0g04.png", expect(EPNGInvalidFileHeader(""))},    // line ends rewritten in the signature
        {"xcsn0g01.png", expect(EPngInvalidCRC(""))},           // image data check value
        {"xd0n2c08.png", expect(EPngInvalidIHDR(""))},          // bit depth 0
        {"xd3n2c08.png", expect(EPngInvalidIHDR(""))},          // bit depth 3
        {"xd9n2c08.png", expect(EPngInvalidIHDR(""))},          // bit depth 99
        {"xdtn0g01.png", expect(EPNGNoImageData(""))},          // no image data
        {"xhdn0g08.png", expect(EPngInvalidCRC(""))},           // header check value
        {"xlfn0g04.png", expect(EPNGInvalidFileHeader(""))},    // line feeds rewritten
        {"xs1n0g01.png", expect(EPNGInvalidFileHeader(""))},    // signature bytes
        {"xs2n0g01.png", expect(EPNGInvalidFileHeader(""))},
        {"xs4n0g01.png", expect(EPNGInvalidFileHeader(""))},
        {"xs7n0g01.png", expect(EPNGInvalidFileHeader(""))},
    };
    const auto files = SuiteFiles(/*broken=*/true);
    ASSERT_FALSE(files.empty());
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        const auto found = cases.find(path.filename().string());
        ASSERT_NE(found, cases.end()) << "no expectation for this broken file";
        PngDocument image;
        found->second(image, ReadFileBytes(path.string()));
    }
}
