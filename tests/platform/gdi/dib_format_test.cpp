/*
 * Checks how bitmap headers are serialised and validated, and how single rows of 1 to 32 bits
 * become 0xAARRGGBB pixels and back. The row tests share one path: Header builds a
 * BITMAPINFOHEADER, DescribeDib combines it with colours or masks into an optional layout, and
 * UnpackDibRow or PackDibRow follows that layout. A refused header gives an empty optional, so
 * those tests assert the layout before dereferencing it. Expectations are literal bytes and
 * pixels, so a mistake made equally in packing and unpacking cannot cancel out.
 */
#include "platform/gdi/dib_format.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A negative height is legal and means the top row is stored first, so callers pass one to get a
// top-down image.
BITMAPINFOHEADER Header(LONG width, LONG height, WORD bits, DWORD compression = BI_RGB)
{
    BITMAPINFOHEADER h;
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bits;
    h.biCompression = compression;
    return h;
}

// RGBQUAD members run blue, green, red, reserved, which matters as soon as an entry is not grey.
const RGBQUAD kBlackWhite[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
const DWORD kMasks565[3] = {0xF800, 0x07E0, 0x001F};

} // namespace

TEST(DibFormat, RowsArePaddedToFourBytes)
{
    struct Case
    {
        int width, bits, bytes;
    };
    // A row takes ((width * bits + 31) / 32) * 4 bytes. Nine 4-bit pixels need 36 bits and so 8
    // bytes, while 32 one-bit pixels fill 4 bytes exactly and a 33rd doubles the row.
    const Case cases[] = {{1, 1, 4}, {32, 1, 4}, {33, 1, 8},  {5, 4, 4},  {9, 4, 8},
                          {5, 8, 8}, {3, 16, 8}, {3, 24, 12}, {1, 24, 4}, {3, 32, 12}};
    for (const Case& c : cases)
        EXPECT_EQ(DibRowBytes(c.width, c.bits), c.bytes) << c.width << "x" << c.bits;
}

TEST(DibFormat, HeadersAreWrittenAndReadFieldByField)
{
    BITMAPINFOHEADER header = Header(300, -20, 24);
    // The sizes agree with each other: 300 pixels of 3 bytes make 900 bytes, which needs no
    // padding, times 20 rows is 18000, and the 14 + 40 header bytes bring the file to 18054.
    header.biSizeImage = 18000;
    header.biXPelsPerMeter = 3780;
    std::vector<std::uint8_t> bytes;
    BITMAPFILEHEADER file;
    file.bfType = kBitmapFileType;
    file.bfSize = 18054;
    file.bfOffBits = 54;
    WriteBitmapFileHeader(bytes, file);
    ASSERT_EQ(bytes.size(), kBitmapFileHeaderSize);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    // The writers append, so the info header starts at offset 14 and its biHeight sits 8 bytes
    // further on, after biSize and biWidth.
    WriteBitmapInfoHeader(bytes, header);
    ASSERT_EQ(bytes.size(), kBitmapFileHeaderSize + kBitmapInfoHeaderSize);
    EXPECT_EQ(bytes[14 + 8], 0xEC); // biHeight -20, little-endian two's complement
    EXPECT_EQ(bytes[14 + 11], 0xFF);

    ByteReader reader(bytes);
    const BITMAPFILEHEADER readFile = ReadBitmapFileHeader(reader);
    const BITMAPINFOHEADER readInfo = ReadBitmapInfoHeader(reader);
    EXPECT_EQ(readFile.bfSize, 18054u);
    EXPECT_EQ(readFile.bfOffBits, 54u);
    EXPECT_EQ(readInfo.biWidth, 300);
    EXPECT_EQ(readInfo.biHeight, -20);
    EXPECT_EQ(readInfo.biBitCount, 24);
    EXPECT_EQ(readInfo.biSizeImage, 18000u);
    EXPECT_EQ(readInfo.biXPelsPerMeter, 3780);
    // Both readers together must consume exactly the 54 bytes written, or whatever follows the
    // headers would be read from the wrong offset.
    EXPECT_TRUE(reader.AtEnd());
}

TEST(DibFormat, ShortOrUndersizedHeadersAreReadErrors)
{
    std::vector<std::uint8_t> bytes;
    WriteBitmapInfoHeader(bytes, Header(1, 1, 32));
    // One byte short of the 40-byte header, so the read must fail on its last field instead of
    // returning a partly filled header.
    std::vector<std::uint8_t> shortBytes(bytes.begin(), bytes.begin() + 39);
    ByteReader shortReader(shortBytes);
    EXPECT_THROW(ReadBitmapInfoHeader(shortReader), EReadError);
    bytes[0] = 12; // an old 12-byte core header is not one we read
    ByteReader coreReader(bytes);
    EXPECT_THROW(ReadBitmapInfoHeader(coreReader), EReadError);
}

TEST(DibFormat, MalformedLayoutsAreRefused)
{
    struct Case
    {
        BITMAPINFOHEADER header;
        bool withColours;
        bool withMasks;
        const char* what;
    };
    // Differs from the 32-bit header accepted at the end of the test only in its plane count.
    BITMAPINFOHEADER planes = Header(4, 4, 32);
    planes.biPlanes = 2;
    // The first mask has bits 12 to 15 and 20 to 23 set but 16 to 19 clear, so it is not one
    // contiguous channel.
    const DWORD gappy[3] = {0xF0F000, 0xFF00, 0xFF};
    // Rows supply colours or masks where their absence could itself cause the refusal: the RLE8
    // case has a colour table and the 24-bit case has masks. In the "too many pixels" case each
    // side is exactly at the limit, so only the product can be refused.
    const Case cases[] = {
        {Header(0, 4, 32), false, false, "zero width"},
        {Header(-4, 4, 32), false, false, "negative width"},
        {Header(4, 0, 32), false, false, "zero height"},
        {Header(4, 4, 7), false, false, "unknown depth"},
        {Header(4, 4, 8, BI_RLE8), true, false, "compressed rows"},
        {Header(4, 4, 24, BI_BITFIELDS), false, true, "masks on 24 bits"},
        {Header(4, 4, 8), false, false, "indexed without a colour table"},
        {Header(kMaxDibSide + 1, 1, 32), false, false, "too wide"},
        {Header(1, -kMaxDibSide - 1, 32), false, false, "too tall"},
        {Header(kMaxDibSide, kMaxDibSide, 32), false, false, "too many pixels"},
        {planes, false, false, "two planes"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(
            DescribeDib(c.header,
                        c.withColours ? std::span<const RGBQUAD>(kBlackWhite) : std::span<const RGBQUAD>(),
                        c.withMasks ? std::span<const DWORD>(kMasks565) : std::span<const DWORD>())
                .has_value())
            << c.what;
    EXPECT_FALSE(DescribeDib(Header(4, 4, 32, BI_BITFIELDS), {}, gappy).has_value()) << "mask with a gap";
    BITMAPINFO info{};
    info.bmiHeader = Header(4, 4, 32);
    EXPECT_FALSE(DescribeDib(&info, DIB_PAL_COLORS).has_value()) << "palette indices";
    // The same info is accepted with DIB_RGB_COLORS, which pins the refusal above on the usage
    // argument.
    EXPECT_TRUE(DescribeDib(&info, DIB_RGB_COLORS).has_value());
}

TEST(DibFormat, IndexedRowsUnpackMostSignificantBitsFirst)
{
    // Indices 0 to 3 are black, white, red and green; the remaining entries are zero and so repeat
    // black. Black must still pack back to index 0, so a tie has to go to the lowest index.
    const RGBQUAD colours[256] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}};
    struct Case
    {
        WORD bits;
        std::vector<std::uint8_t> row;
        std::vector<std::uint32_t> pixels;
    };
    // 0xA0 is 1010 in its top bits, giving white, black, white, black. 0x21 0x30 reads high nibble
    // first as indices 2, 1, 3, 0. Unpacked pixels are opaque although the table's reserved bytes
    // are zero.
    const Case cases[] = {
        {1, {0xA0, 0, 0, 0}, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000}},
        {4, {0x21, 0x30, 0, 0}, {0xFFFF0000, 0xFFFFFFFF, 0xFF00FF00, 0xFF000000}},
        {8, {3, 2, 1, 0}, {0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF, 0xFF000000}},
    };
    for (const Case& c : cases) {
        // The table is cut to 2, 16 or 256 entries to match the depth.
        std::optional<DibLayout> layout = DescribeDib(
            Header(4, 1, c.bits), std::span<const RGBQUAD>(colours, std::size_t(1) << c.bits), {});
        ASSERT_TRUE(layout);
        std::vector<std::uint32_t> pixels(4);
        UnpackDibRow(*layout, c.row.data(), pixels.data());
        EXPECT_EQ(pixels, c.pixels) << c.bits << " bits";
        // Filling with 0xEE shows that packing writes the whole row: unused low bits and padding
        // bytes must come out zero to match.
        std::vector<std::uint8_t> packed(std::size_t(layout->RowBytes), 0xEE);
        PackDibRow(*layout, pixels.data(), packed.data());
        EXPECT_EQ(packed, c.row) << c.bits << " bits";
    }
}

TEST(DibFormat, MaskedDepthsWidenChannelsToFullRange)
{
    // Without masks, 16 bits means 5-5-5; the 5-6-5 layout has to be requested with BI_BITFIELDS
    // and its three masks.
    std::optional<DibLayout> rgb555 = DescribeDib(Header(3, 1, 16), {}, {});
    std::optional<DibLayout> rgb565 = DescribeDib(Header(3, 1, 16, BI_BITFIELDS), {}, kMasks565);
    ASSERT_TRUE(rgb555 && rgb565);
    // Pixels are little-endian words, so 0x10, 0x42 is 0x4210 with each channel at 16. Widened, 16
    // * 255 / 31 is about 132, or 0x84, and a full 31 must reach 255.
    const std::uint8_t row555[8] = {0xFF, 0x7F, 0x00, 0x7C, 0x10, 0x42}; // white, red, 16/31 grey
    const std::uint8_t row565[8] = {0xFF, 0xFF, 0x00, 0xF8, 0xE0, 0x07}; // white, red, green
    std::uint32_t pixels[3];
    UnpackDibRow(*rgb555, row555, pixels);
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[1], 0xFFFF0000u);
    EXPECT_EQ(pixels[2], 0xFF848484u);
    UnpackDibRow(*rgb565, row565, pixels);
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[1], 0xFFFF0000u);
    EXPECT_EQ(pixels[2], 0xFF00FF00u);
    std::uint8_t packed[8] = {};
    PackDibRow(*rgb565, pixels, packed);
    // Three pixels fill 6 of the 8 row bytes, so the two padding bytes are left out of the
    // comparison.
    EXPECT_TRUE(std::equal(packed, packed + 6, row565));
}

TEST(DibFormat, ThirtyTwoBitRowsKeepTheAlphaByte)
{
    std::optional<DibLayout> layout = DescribeDib(Header(2, 1, 32), {}, {});
    ASSERT_TRUE(layout && layout->IsPlain32());
    // Half-transparent and fully transparent pixels must pass through as stored, unlike indexed
    // and 16-bit rows, which unpack with alpha 0xFF.
    const std::uint32_t row[2] = {0x80402010, 0x00000000};
    std::uint32_t pixels[2];
    UnpackDibRow(*layout, reinterpret_cast<const std::uint8_t*>(row), pixels);
    EXPECT_EQ(pixels[0], 0x80402010u);
    EXPECT_EQ(pixels[1], 0u);
}

TEST(DibFormat, PackingToAPalettePicksTheNearestColour)
{
    const std::span<const std::uint32_t> vga = DefaultPalette(4);
    EXPECT_EQ(NearestPaletteIndex(vga, 0xFFFE0101), 9); // almost red
    EXPECT_EQ(NearestPaletteIndex(vga, 0xFFC8C8C8), 7); // light grey
    EXPECT_EQ(NearestPaletteIndex(vga, 0xFF101010), 0);
    EXPECT_EQ(DefaultPalette(8).size(), 256u);
    // Entry 231 is the last of the 216 (6 * 6 * 6) colours counted from index 16.
    EXPECT_EQ(DefaultPalette(8)[16 + 215], 0xFFFFFFFFu); // the cube ends in white
}
