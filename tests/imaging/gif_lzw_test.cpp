/*
 * Checks the GIF flavour of LZW from both ends: generated pictures are encoded, decoded and
 * compared pixel by pixel, and one code stream is walked by hand to check code widths. Other tests
 * cut data short or pair it with a deeper colour table, and pin down the interlaced row order and
 * the frames that are refused. Random pictures use fixed seeds, so a failure repeats.
 */
#include "imaging/gif_image.h"
#include "imaging/gif_lzw.h"
#include "imaging/imaging_errors.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// A DIB whose pixel values come from value(x, y), masked to the depth.
template <class Value> DibImage MakePicture(int width, int height, int bits, Value value)
{
    DibImage dib = MakeDib(width, height, bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t v = std::uint8_t(value(x, y) & ((1 << bits) - 1));
            std::uint8_t* row = dib.TopRow(y);
            // The smaller depths are packed from the high bits down: at 4 bits pixel 2 goes to the
            // high half of byte 1, at 1 bit pixel 10 goes to bit 5 of byte 1. The bits are only
            // ORed in, which relies on MakeDib giving zeroed rows.
            if (bits == 8)
                row[x] = v;
            else if (bits == 4)
                row[x >> 1] |= std::uint8_t((x & 1) ? v : v << 4);
            else
                row[x >> 3] |= std::uint8_t(v << (7 - (x & 7)));
        }
    return dib;
}

void ExpectSamePixels(const DibImage& expected, const DibImage& actual)
{
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(expected.Width, actual.Width);
    ASSERT_EQ(expected.Height, actual.Height);
    for (int y = 0; y < expected.Height; ++y)
        for (int x = 0; x < expected.Width; ++x)
            ASSERT_EQ(expected.PixelValue(x, y), actual.PixelValue(x, y)) << "pixel " << x << ", " << y;
}
}  // namespace

TEST(GifLzw, EncodedPicturesDecodeToTheSamePixels)
{
    std::mt19937 random(7);
    struct Case
    {
        const char* Name;
        int Width, Height, Bits;
        bool Interlaced;
        bool Noise;  // random pixels fill the code table many times over and force restarts
    };
    const Case cases[] = {
        {"one pixel", 1, 1, 8, false, false},
        {"1-bit odd width", 13, 5, 1, false, false},
        {"4-bit", 31, 17, 4, false, false},
        {"8-bit interlaced", 40, 23, 8, true, false},
        {"3 rows interlaced", 9, 3, 4, true, false},
        {"8-bit noise", 300, 200, 8, false, true},
        {"4-bit noise interlaced", 257, 131, 4, true, true},
        {"one long run", 1000, 3, 8, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const DibImage source = MakePicture(c.Width, c.Height, c.Bits, [&](int x, int y) {
            if (c.Noise)
                return int(random());
            // The pattern gives 0 to 10, and MakePicture masks it to the depth: at 1 bit, 10
            // becomes 0.
            return std::string_view(c.Name) == "one long run" ? 5 : (x * 3 + y * 7) % 11;
        });
        const std::vector<std::uint8_t> encoded = EncodeLZW(source, c.Interlaced);
        DibImage decoded = MakeDib(c.Width, c.Height, c.Bits);
        // DecodeLZW returns true for data that ends too early. The interlace flag must be the one
        // used for encoding, or rows land in the wrong places.
        EXPECT_FALSE(DecodeLZW(encoded, decoded, c.Interlaced));
        ExpectSamePixels(source, decoded);
    }
}

TEST(GifLzw, EncoderNeverWritesCodesWiderThanTwelveBits)
{
    std::mt19937 random(3);
    const DibImage source = MakePicture(512, 512, 8, [&](int, int) { return int(random()); });
    const std::vector<std::uint8_t> encoded = EncodeLZW(source, false);
    // Walk the codes as a decoder does and check every code size and value.
    std::vector<std::uint8_t> data;
    // Byte 0 is the minimum code size. After it each sub-block is a length byte and that many data
    // bytes, and a length of 0 ends the list.
    for (std::size_t pos = 1; pos < encoded.size() && encoded[pos] != 0; pos += encoded[pos] + 1u)
        data.insert(data.end(), encoded.begin() + std::ptrdiff_t(pos + 1),
                    encoded.begin() + std::ptrdiff_t(pos + 1 + encoded[pos]));
    const int minimum = encoded[0];
    const int clear = 1 << minimum;
    // For 8 bits, clear is 256 and end is 257, so the first free entry is 258 and codes start 9
    // bits wide.
    int size = minimum + 1, next = clear + 2, largest = 0, clears = 0;
    std::size_t bit = 0;
    bool first = true;
    while (bit + std::size_t(size) <= data.size() * 8) {
        int code = 0;
        for (int i = 0; i < size; ++i, ++bit)
            code |= ((data[bit / 8] >> (bit % 8)) & 1) << i;
        if (code == clear + 1)
            break;
        largest = std::max(largest, code);
        if (code == clear) {
            ++clears;
            size = minimum + 1;
            next = clear + 2;
            first = true;
            continue;
        }
        // The first code after a clear has no predecessor and adds no entry; each later one adds
        // one until the table holds 4096. When next reaches 512, codes grow from 9 to 10 bits, and
        // so on up to 12. Testing this in another order would put the walk out of step with the
        // stream.
        if (!first && next < 4096 && ++next == (1 << size) && size < 12)
            ++size;
        first = false;
    }
    EXPECT_LE(largest, 4094);
    EXPECT_GT(clears, 2);
}

TEST(GifLzw, OneBitPicturesUseMinimumCodeSizeTwo)
{
    const DibImage source = MakePicture(8, 2, 1, [](int x, int) { return x; });
    // One bit per pixel would suggest a size of 1, but GIF requires at least 2.
    EXPECT_EQ(EncodeLZW(source, false)[0], 2);
}

TEST(GifLzw, CodesBelowTheClearCodeArePixelsWhateverTheTableDepth)
{
    // Data written with minimum code size 2 for a frame whose colour table has 256 entries: codes 4
    // and above are table entries, not colours, even though the table would have room for them.
    const DibImage source = MakePicture(24, 4, 1, [](int x, int y) { return (x / 3 + y) % 2; });
    GifFrame frame;
    frame.Item->EncodedData = EncodeLZW(source, false);
    // Makes sure the data really has clear code 4, without which the test would prove nothing.
    ASSERT_EQ(frame.Item->EncodedData[0], 2);
    frame.Item->Width = 24;
    frame.Item->Height = 4;
    frame.Item->BitsPerPixel = 8;
    frame.Item->ColorTable.Count = 256;
    const DibImage decoded = DecodeFrame(frame);
    EXPECT_FALSE(frame.Corrupted);
    ASSERT_EQ(decoded.BitsPerPixel, 8);
    // The depths differ, 1 bit against 8, but the comparison uses pixel values and not bytes.
    ExpectSamePixels(source, decoded);
}

TEST(GifLzw, TruncatedDataLeavesTheRestBlankAndFlagsTheFrame)
{
    // Every pixel has a non-zero value, so a blank pixel can only be one that was never decoded.
    std::mt19937 random(11);
    const DibImage source = MakePicture(64, 64, 8, [&](int, int) { return 1 + int(random() % 200); });
    std::vector<std::uint8_t> encoded = EncodeLZW(source, false);
    encoded.resize(encoded.size() / 2);
    DibImage decoded = MakeDib(64, 64, 8);
    EXPECT_TRUE(DecodeLZW(encoded, decoded, false));
    int decodedRows = 0;
    for (int y = 0; y < 64; ++y) {
        bool complete = true;
        for (int x = 0; x < 64; ++x)
            complete = complete && decoded.PixelValue(x, y) == source.PixelValue(x, y);
        if (!complete)
            break;
        ++decodedRows;
    }
    EXPECT_GT(decodedRows, 5);
    EXPECT_LT(decodedRows, 63);
    // The row at decodedRows broke off somewhere and may hold some decoded pixels, so blank rows
    // are expected only from the next one on.
    for (int y = decodedRows + 1; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(decoded.PixelValue(x, y), 0u) << "pixel " << x << ", " << y;
}

TEST(GifLzw, InterlacedRowsComeInFourPasses)
{
    EXPECT_EQ(InterlacedRowOrder(3), (std::vector<std::int32_t>{0, 2, 1}));
    // The passes take every 8th row from 0, every 8th from 4, every 4th from 2 and every 2nd from
    // 1: 0 8, 4, 2 6, 1 3 5 7 9. With 3 rows the second pass is empty.
    EXPECT_EQ(InterlacedRowOrder(10), (std::vector<std::int32_t>{0, 8, 4, 2, 6, 1, 3, 5, 7, 9}));
    EXPECT_TRUE(InterlacedRowOrder(0).empty());
}

TEST(GifFrameDecode, EmptyAndOversizedFramesAreNotDecoded)
{
    GifFrame empty;
    empty.Item->BitsPerPixel = 8;
    empty.Item->Width = 0;
    empty.Item->Height = 10;
    // A minimum code size followed at once by the end of the sub-blocks: well formed, but without
    // a single code.
    empty.Item->EncodedData = {2, 0};
    EXPECT_EQ(DecodeFrame(empty).Width, 0);

    GifFrame huge;
    huge.Item->BitsPerPixel = 8;
    // 65535 * 65535 pixels is more than a signed 32-bit number holds, so the size has to be
    // refused rather than allocated.
    huge.Item->Width = 65535;
    huge.Item->Height = 65535;
    huge.Item->EncodedData = {2, 0};
    EXPECT_THROW(DecodeFrame(huge), EInvalidGraphicOperation);

    GifFrame noTable;
    noTable.Item->BitsPerPixel = 0;
    EXPECT_THROW(DecodeFrame(noTable), EInvalidGraphicOperation);
}
