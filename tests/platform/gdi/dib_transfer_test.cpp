/*
 * Exercises the calls that move pixels between bitmaps and caller-owned DIB memory: GetDIBits,
 * SetDIBits, StretchDIBits, SetDIBitsToDevice and CreateDIBitmap. Pictures are painted and read
 * back as rows of letters, one letter per pixel with the top row first, so a flipped or shifted
 * image shows up directly. DibInfoBuffer supplies the header and colour table, and GetDIBits
 * writes into it as well as reading it, so the order of calls on one buffer matters. Much of the
 * checking concerns row order, since a positive height puts the bottom row first in memory.
 */
#include "platform/gdi/dib_transfer.h"

#include "platform/gdi/stretch.h"
#include "bits_test_support.h"

#include <gtest/gtest.h>

#include <vector>

using RowTexts = std::vector<std::string>;

class DibTransfer : public GdiBitsTest
{
};

namespace {

// BITMAPINFO declares room for a single colour, so this owns enough bytes for the header and a
// full 256-entry table, which GetDIBits may fill for indexed depths.
struct DibInfoBuffer
{
    // The vector starts zeroed, so the fields not set here stay 0, which makes biCompression
    // BI_RGB.
    DibInfoBuffer(LONG width, LONG height, WORD bits) : Bytes(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD))
    {
        BITMAPINFOHEADER& h = Info()->bmiHeader;
        h.biSize = sizeof(BITMAPINFOHEADER);
        h.biWidth = width;
        h.biHeight = height;
        h.biPlanes = 1;
        h.biBitCount = bits;
    }
    // The pointer goes into Bytes and is valid only while this buffer lives and the vector is not
    // resized.
    BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(Bytes.data()); }
    std::vector<std::uint8_t> Bytes;
};

} // namespace

TEST_F(DibTransfer, EveryDepthRoundTripsBothWays)
{
    // Colours every depth can hold exactly: black and white only for 1 bit, VGA colours beyond.
    const RowTexts colourful = {"rgbym", "y#.rg", "bym#."};
    const RowTexts blackWhite = {"#.#..", ".##.#", "....#"};
    for (WORD depth : {1, 4, 8, 16, 24, 32})
        for (bool topDown : {false, true}) {
            const RowTexts& picture = depth == 1 ? blackWhite : colourful;
            BitsCanvas source(5, 3), dest(5, 3);
            source.Paint(picture);
            DibInfoBuffer buffer(5, topDown ? -3 : 3, depth);
            std::vector<std::uint8_t> bits(std::size_t(DibRowBytes(5, depth)) * 3);
            // For indexed depths this call also stores the colour table that SetDIBits needs below
            // to interpret the same bits, so both must use one buffer.
            ASSERT_EQ(
                GetDIBits(source.DC(), source.Bitmap(), 0, 3, bits.data(), buffer.Info(), DIB_RGB_COLORS), 3)
                << depth;
            EXPECT_EQ(buffer.Info()->bmiHeader.biSizeImage, bits.size());
            ASSERT_EQ(SetDIBits(dest.DC(), dest.Bitmap(), 0, 3, bits.data(), buffer.Info(), DIB_RGB_COLORS),
                      3)
                << depth;
            EXPECT_EQ(dest.Picture(), picture) << depth << " bits, top-down " << topDown;
        }
}

TEST_F(DibTransfer, ScanLinesCountFromTheBottomOfABottomUpDib)
{
    BitsCanvas canvas(1, 3);
    canvas.Paint({"r", "g", "b"});
    for (bool topDown : {false, true}) {
        DibInfoBuffer buffer(1, topDown ? -3 : 3, 32);
        std::uint32_t pixel = 0;
        // A single 32-bit pixel is a whole 4-byte row, so one integer can hold the scan line. Scan
        // 0 is the bottom row, blue, when the height is positive and the top row, red, when it is
        // negative; COLORREF keeps red in its low byte.
        ASSERT_EQ(GetDIBits(canvas.DC(), canvas.Bitmap(), 0, 1, &pixel, buffer.Info(), DIB_RGB_COLORS), 1);
        EXPECT_EQ(ColorRefFromPixel(pixel), topDown ? 0x0000FFu : 0xFF0000u) << topDown;
    }
    // Writing scan 2 of a bottom-up DIB sets the top row.
    DibInfoBuffer buffer(1, 3, 32);
    const std::uint32_t yellow = PixelFromColorRef(0x00FFFF);
    EXPECT_EQ(SetDIBits(canvas.DC(), canvas.Bitmap(), 2, 1, &yellow, buffer.Info(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(canvas.Picture(), (RowTexts{"y", "g", "b"}));
    // Three rows have scans 0 to 2, so starting at 3 copies nothing and returns 0.
    EXPECT_EQ(SetDIBits(canvas.DC(), canvas.Bitmap(), 3, 1, &yellow, buffer.Info(), DIB_RGB_COLORS), 0);
}

TEST_F(DibTransfer, HeaderQueriesDescribeTheBitmap)
{
    HBITMAP mono = CreateBitmap(9, 4, 1, 1, nullptr);
    // A bit count of 0 with no bits pointer asks only for the header to be filled in.
    DibInfoBuffer buffer(0, 0, 0);
    EXPECT_EQ(GetDIBits(nullptr, mono, 0, 0, nullptr, buffer.Info(), DIB_RGB_COLORS), 4);
    const BITMAPINFOHEADER& h = buffer.Info()->bmiHeader;
    EXPECT_EQ(h.biWidth, 9);
    EXPECT_EQ(h.biHeight, 4);
    EXPECT_EQ(h.biBitCount, 1);
    // Nine 1-bit pixels pad to 4 bytes a row, and 4 rows make 16.
    EXPECT_EQ(h.biSizeImage, 16u);
    // Asking again with a depth fills in the colour table.
    EXPECT_EQ(GetDIBits(nullptr, mono, 0, 0, nullptr, buffer.Info(), DIB_RGB_COLORS), 4);
    EXPECT_EQ(DibColorTable(buffer.Info())[0], (RGBQUAD{0, 0, 0, 0}));
    EXPECT_EQ(DibColorTable(buffer.Info())[1], (RGBQUAD{255, 255, 255, 0}));
    // A null bitmap and a depth of 3 both give 0, the failure result.
    EXPECT_EQ(GetDIBits(nullptr, nullptr, 0, 1, nullptr, buffer.Info(), DIB_RGB_COLORS), 0);
    buffer.Info()->bmiHeader.biBitCount = 3;
    EXPECT_EQ(GetDIBits(nullptr, mono, 0, 0, nullptr, buffer.Info(), DIB_RGB_COLORS), 0);
    DeleteObject(mono);
}

TEST_F(DibTransfer, StretchDibitsDrawsABottomUpDibUpright)
{
    // 24 bits, two rows, bottom row first in memory: "bg" at the bottom, "ry" at the top.
    DibInfoBuffer buffer(2, 2, 24);
    // Each row is two blue-green-red triples plus 2 padding bytes, 8 in total.
    const std::uint8_t bits[16] = {255, 0, 0, 0, 255, 0, 0, 0, /* */ 0, 0, 255, 0, 255, 255, 0, 0};
    BitsCanvas canvas(4, 3);
    canvas.Paint({"....", "....", "...."});
    // COLORONCOLOR repeats pixels without blending, so doubling the width gives exact colours that
    // still map to letters.
    SetStretchBltMode(canvas.DC(), COLORONCOLOR);
    EXPECT_EQ(
        StretchDIBits(canvas.DC(), 0, 0, 4, 2, 0, 0, 2, 2, bits, buffer.Info(), DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(canvas.Picture(), (RowTexts{"rryy", "bbgg", "...."}));
    // The source y is measured from the bottom: row 1 from the bottom is the top row.
    EXPECT_NE(
        StretchDIBits(canvas.DC(), 0, 2, 2, 1, 0, 1, 2, 1, bits, buffer.Info(), DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(canvas.Picture(), (RowTexts{"rryy", "bbgg", "ry.."}));
}

TEST_F(DibTransfer, SetDibitsToDeviceDrawsOnlyTheScanLinesGiven)
{
    DibInfoBuffer buffer(2, 3, 32);
    // Scan lines 1 and 2 of a bottom-up DIB: the middle and the top rows.
    const std::uint32_t bits[4] = {PixelFromColorRef(0x0000FF), PixelFromColorRef(0x00FF00),
                                   PixelFromColorRef(0xFF0000), PixelFromColorRef(0x00FFFF)};
    BitsCanvas canvas(2, 3);
    canvas.Paint({"..", "..", ".."});
    // The destination covers 3 rows but only scans 1 and 2 are supplied, so the bottom row, scan
    // 0, keeps its background and the result is 2.
    EXPECT_EQ(SetDIBitsToDevice(canvas.DC(), 0, 0, 2, 3, 0, 0, 1, 2, bits, buffer.Info(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(canvas.Picture(), (RowTexts{"by", "rg", ".."}));
}

TEST_F(DibTransfer, CreateDibitmapInitialisesACompatibleBitmap)
{
    DibInfoBuffer buffer(2, -1, 24);
    const std::uint8_t bits[8] = {0, 0, 255, 255, 0, 0}; // red, blue
    HBITMAP bitmap =
        CreateDIBitmap(nullptr, &buffer.Info()->bmiHeader, CBM_INIT, bits, buffer.Info(), DIB_RGB_COLORS);
    ASSERT_NE(bitmap, nullptr);
    // The header's 24 bits describe only the input; with a null DC the new bitmap has 32 bits per
    // pixel.
    EXPECT_EQ(FindBitmap(bitmap)->BitsPerPixel(), 32);
    BitsCanvas check(2, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(check.DC(), 0, 0, 2, 1, dc, 0, 0, SRCCOPY);
    // The bitmap has to be selected out of the DC before DeleteObject can free it.
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_EQ(check.Picture(), (RowTexts{"rb"}));
    DeleteObject(bitmap);
    // An unsupported depth in the bitmap info must give a null handle, even though the bits
    // pointer is valid.
    buffer.Info()->bmiHeader.biBitCount = 7;
    EXPECT_EQ(
        CreateDIBitmap(nullptr, &buffer.Info()->bmiHeader, CBM_INIT, bits, buffer.Info(), DIB_RGB_COLORS),
        nullptr);
}
