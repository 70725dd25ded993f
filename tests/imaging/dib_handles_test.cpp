/*
 * Paints small bitmaps from rows of letters and checks their handles as DIBs: first the header and
 * block sizes for a wanted pixel format, then the pixels read out into a DibImage. Sizes are
 * compared with figures worked out by hand, pixels with the source canvas. Asking sizes of a null
 * handle, or a 16-bit read, must raise EInvalidGraphic.
 */
#include "imaging/dib_handles.h"

#include "imaging/imaging_errors.h"
#include "tests/imaging/picture_test_support.h"

namespace {
class DibHandlesTest : public PictureClassesTest
{
};

TEST_F(DibHandlesTest, HeaderAndSizesFollowTheWantedFormat)
{
    TBitmap bitmap;
    Paint(bitmap, {"rgb.", "#..y", "...."});
    struct Case
    {
        TPixelFormat Format;
        WORD Bits;
        std::size_t InfoSize;
    };
    // The info size is the 40-byte header plus 4 bytes per palette entry: 2 entries make 8, 16
    // make 64, 256 make 1024, and 24-bit pixels have none.
    const Case cases[] = {{pf1bit, 1, 40 + 8}, {pf4bit, 4, 40 + 64}, {pf8bit, 8, 40 + 1024}, {pf24bit, 24, 40}};
    for (const Case& c : cases) {
        BITMAPINFOHEADER header;
        BitmapInfoForFormat(bitmap.GetHandle(), header, c.Format);
        EXPECT_EQ(header.biSize, 40u);
        EXPECT_EQ(header.biWidth, 4);
        EXPECT_EQ(std::abs(header.biHeight), 3);
        EXPECT_EQ(header.biPlanes, 1);
        EXPECT_EQ(header.biBitCount, c.Bits);
        EXPECT_EQ(header.biSizeImage, DWORD(DibRowBytes(4, c.Bits) * 3));
        const DibSizes sizes = DIBSizesOf(bitmap.GetHandle(), c.Format);
        EXPECT_EQ(sizes.InfoSize, c.InfoSize) << c.Bits;
        EXPECT_EQ(sizes.ImageSize, header.biSizeImage);
    }
    EXPECT_THROW(DIBSizesOf(nullptr, pf8bit), EInvalidGraphic);
}

TEST_F(DibHandlesTest, ReadsAnIndexedSectionThroughItsOwnColourTable)
{
    TBitmap source;
    Paint(source, {"rg", "by"});
    source.SetPixelFormat(pf8bit);
    const DibImage dib = ReadDIBits(source.GetHandle(), nullptr, pf8bit);
    ASSERT_EQ(dib.Width, 2);
    ASSERT_EQ(dib.Height, 2);
    EXPECT_EQ(dib.PaletteCount, 256);
    // Each pixel's index leads through the table back to the colour painted there.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            const std::uint32_t entry = dib.Palette[dib.PixelValue(x, y)];
            const COLORREF painted = ColorToRGB(source.GetCanvas()->GetPixels(x, y));
            // A palette entry holds red in bits 16 to 23 but a COLORREF holds it in the lowest
            // byte, so the channels are reordered before comparing.
            const COLORREF read = RGB(entry >> 16 & 0xFF, entry >> 8 & 0xFF, entry & 0xFF);
            EXPECT_EQ(read, painted) << x << "," << y;
        }
    const DibImage wide = ReadDIBits(source.GetHandle(), nullptr, pf24bit);
    EXPECT_EQ(wide.PixelValue(1, 1), 0xFFFF00u);  // yellow as 0x00RRGGBB
    EXPECT_THROW(ReadDIBits(source.GetHandle(), nullptr, pf16bit), EInvalidGraphic);
}
} // namespace
