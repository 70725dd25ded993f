/*
 * Saves a small canvas as PNG through its DC and through its bitmap, then checks the bytes read
 * back. Signature and header fields are read at fixed offsets; pixels are checked by comparing
 * whole files. Failed saves must return false and leave nothing behind.
 */
#include "platform/gdi/png_dump.h"

#include "bits_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

class PngDump : public GdiBitsTest
{
};

namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path)
{
    // Text mode on Windows would turn the signature's CR LF into LF and shift the later offsets.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t BigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    // Without the cast, a first byte of 0x80 or more would overflow a signed int. Needs at + 3
    // inside the vector.
    return std::uint32_t(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
}

} // namespace

TEST_F(PngDump, WritesThePixelsOfADcAndOfABitmap)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "gdibits_png_dump";
    std::filesystem::create_directories(folder);
    BitsCanvas canvas(3, 2);
    canvas.Paint({"rgb", "y#."});
    ASSERT_TRUE(SaveSurfaceAsPng(canvas.DC(), (folder / "dc.png").string()));
    ASSERT_TRUE(SaveSurfaceAsPng(canvas.Bitmap(), (folder / "bitmap.png").string()));
    const std::vector<std::uint8_t> dc = ReadFile(folder / "dc.png");
    // 8 signature bytes plus the 25-byte IHDR chunk; stopping here keeps the fixed offsets below
    // in range.
    ASSERT_GE(dc.size(), 33u);
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, dc.begin()));
    EXPECT_EQ(BigEndian(dc, 16), 3u); // IHDR width
    EXPECT_EQ(BigEndian(dc, 20), 2u); // IHDR height
    EXPECT_EQ(dc[25], 2);             // colour type: RGB, opaque as a screen shows it
    EXPECT_EQ(ReadFile(folder / "bitmap.png"), dc);

    canvas.At(2, 1) = 0x80808080; // translucent: only an alpha dump keeps the alpha
    ASSERT_TRUE(SaveSurfaceAsPng(canvas.Bitmap(), (folder / "alpha.png").string(), /*keepAlpha=*/true));
    EXPECT_EQ(ReadFile(folder / "alpha.png")[25], 6); // RGBA

    // Different pixels give a different file.
    canvas.Paint({"ggg"});
    ASSERT_TRUE(SaveSurfaceAsPng(canvas.DC(), (folder / "changed.png").string()));
    EXPECT_NE(ReadFile(folder / "changed.png"), dc);

    EXPECT_FALSE(SaveSurfaceAsPng(canvas.DC(), (folder / "missing" / "x.png").string()));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    // The cast selects the DC overload.
    EXPECT_FALSE(SaveSurfaceAsPng(static_cast<HDC>(nullptr), (folder / "none.png").string()));
    EXPECT_FALSE(std::filesystem::exists(folder / "none.png"));
    std::filesystem::remove_all(folder);
}
