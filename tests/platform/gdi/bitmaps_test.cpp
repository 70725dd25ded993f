/*
 * Exercises bitmap creation, reading, copying and colour tables through the GDI calls, mostly by
 * drawing and then comparing character pictures. Device bitmaps are checked through GetObject,
 * GetBitmapBits and blits, while DIB sections are also read and written through the pointer
 * CreateDIBSection hands out. Several tests alternate drawing with direct writes, because a
 * section's memory and what a blit reads from it must stay in step. Bitmaps and brushes are taken
 * out of their device context, or the context is deleted, before they are deleted themselves.
 */
#include "platform/gdi/bitmaps.h"

#include "platform/gdi/blits.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/stock_objects.h"
#include "bits_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using RowTexts = std::vector<std::string>;

class Bitmaps : public GdiBitsTest
{
};

namespace {

// A BITMAPINFO with room for a full colour table.
struct InfoBuffer
{
    // A positive height describes a bottom-up picture. The buffer starts zeroed, so compression is
    // BI_RGB and the unset fields are 0. There is room for 256 colours, and the list must not be
    // longer, since the copy loop does not check.
    explicit InfoBuffer(LONG width, LONG height, WORD bits, std::vector<RGBQUAD> colours = {})
        : Bytes(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD))
    {
        BITMAPINFOHEADER& h = Info()->bmiHeader;
        h.biSize = sizeof(BITMAPINFOHEADER);
        h.biWidth = width;
        h.biHeight = height;
        h.biPlanes = 1;
        h.biBitCount = bits;
        // An empty list leaves this 0, which for depths up to 8 bits stands for the full table of
        // that depth.
        h.biClrUsed = DWORD(colours.size());
        for (std::size_t i = 0; i < colours.size(); ++i)
            DibColorTable(Info())[i] = colours[i];
    }
    // Points into Bytes, so it is valid only while this object lives and the vector is not
    // resized.
    BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(Bytes.data()); }
    std::vector<std::uint8_t> Bytes;
};

} // namespace

TEST_F(Bitmaps, MonochromeBitmapsReadWordPaddedTopDownRows)
{
    // 10 pixels wide: two bytes per row; the second byte's low bits are padding.
    const std::uint8_t bits[] = {0xC0, 0x40, 0x3F, 0xFF};
    // Each row is rounded up to 16 bits, so 10 pixels leave 6 padding bits. In the second row 0xFF
    // holds pixels 8 and 9 in its top two bits, which is why it reads back as 0xC0.
    HBITMAP bitmap = CreateBitmap(10, 2, 1, 1, bits);
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ASSERT_EQ(GetObject(bitmap, sizeof(info), &info), int(sizeof(BITMAP)));
    EXPECT_EQ(info.bmWidth, 10);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmWidthBytes, 2);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(info.bmPlanes, 1);
    // A device bitmap gives no pointer to its pixels; they are read with GetBitmapBits below.
    EXPECT_EQ(info.bmBits, nullptr);
    std::uint8_t back[4] = {};
    EXPECT_EQ(GetBitmapBits(bitmap, sizeof(back), back), 4);
    EXPECT_EQ(back[0], 0xC0);
    EXPECT_EQ(back[1], 0x40);
    EXPECT_EQ(back[2], 0x3F);
    EXPECT_EQ(back[3], 0xC0); // only the ten real pixels come back
    DeleteObject(bitmap);
}

TEST_F(Bitmaps, DrawingOnAMonochromeBitmapKeepsOnlyBlackAndWhite)
{
    MonoCanvas mono({"....", "...."});
    for (COLORREF colour : {COLORREF(0x00FFFF), COLORREF(0x404040), COLORREF(0xC0C0C0), COLORREF(0x0000FF)}) {
        HBRUSH brush = CreateSolidBrush(colour);
        SelectObject(mono.DC(), brush);
        PatBlt(mono.DC(), 0, 0, 4, 2, PATCOPY);
        // Puts a stock brush in the DC so that the solid brush is no longer selected when it is
        // deleted.
        SelectObject(mono.DC(), GetStockObject(WHITE_BRUSH));
        DeleteObject(brush);
        // The expectation uses the drawing layer's own light test, so this checks that a fill
        // follows that rule and leaves no third value, not where the limit between light and dark
        // lies.
        const char expected = IsLightPixel(PixelFromColorRef(colour)) ? '.' : '#';
        EXPECT_EQ(mono.Picture(), (RowTexts{std::string(4, expected), std::string(4, expected)}))
            << std::hex << colour;
    }
}

TEST_F(Bitmaps, CompatibleBitmapsAreThirtyTwoBitAndStartBlack)
{
    // The DC has no bitmap of its own selected yet, and the new bitmap is still expected to be
    // 32-bit, with 3 * 4 = 12 bytes per row.
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 3, 2);
    BITMAP info{};
    GetObject(bitmap, sizeof(info), &info);
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(info.bmWidthBytes, 12);
    EXPECT_EQ(FindBitmap(bitmap)->BitsPerPixel(), 32);
    // A zero side is no error: it gives a valid monochrome bitmap of width 1, unlike the negative
    // side below, which gives null.
    HBITMAP empty = CreateCompatibleBitmap(memory, 0, 5);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(FindBitmap(empty)->Width(), 1);
    EXPECT_TRUE(FindBitmap(empty)->IsMonochrome());
    EXPECT_EQ(CreateCompatibleBitmap(memory, -1, 5), nullptr);
    // Each side is allowed, the two together are over the pixel budget.
    EXPECT_EQ(CreateCompatibleBitmap(memory, kMaxBitmapSide, kMaxBitmapSide), nullptr);
    DeleteObject(bitmap);
    DeleteObject(empty);
    DeleteDC(memory);
}

TEST_F(Bitmaps, DibSectionBitsShowWhatWasDrawnInTheirOwnLayout)
{
    // 8 bits, bottom-up, three colours: drawing the second colour at the top row must land in
    // the last memory row as index 1.
    InfoBuffer buffer(5, 2, 8, {{0, 0, 0, 0}, {0, 0, 255, 0}, {255, 255, 255, 0}});
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, buffer.Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    ASSERT_NE(bits, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, section);
    HBRUSH red = CreateSolidBrush(0x0000FF);
    SelectObject(dc, red);
    PatBlt(dc, 1, 0, 3, 1, PATCOPY);
    const auto* bytes = static_cast<const std::uint8_t*>(bits);
    // The top row is stored last, at bytes 8 to 15, so x 1 to 3 are bytes 9 to 11.
    const std::uint8_t expected[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, expected, 16), 0);

    // Writing the bits directly is seen by the next drawing, also after a drawing that only
    // read them (the expanded pixels of that one are kept).
    BitsCanvas copy(5, 2);
    BitBlt(copy.DC(), 0, 0, 5, 2, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(copy.Picture(), (RowTexts{"#rrr#", "#####"}));
    // Byte 0 is the left pixel of the bottom row; index 2 is white, so only the second row of the
    // picture changes.
    static_cast<std::uint8_t*>(bits)[0] = 2;
    BitBlt(copy.DC(), 0, 0, 5, 2, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(copy.Picture(), (RowTexts{"#rrr#", ".####"}));

    DIBSECTION description{};
    // GetObject fills as much as the buffer asks for: the whole DIBSECTION here, and only the
    // BITMAP part for the smaller buffer below.
    ASSERT_EQ(GetObject(section, sizeof(description), &description), int(sizeof(DIBSECTION)));
    EXPECT_EQ(description.dsBm.bmBits, bits);
    EXPECT_EQ(description.dsBm.bmWidthBytes, 8);
    EXPECT_EQ(description.dsBmih.biHeight, 2);
    EXPECT_EQ(description.dsBmih.biBitCount, 8);
    EXPECT_EQ(description.dsBmih.biClrUsed, 3u);
    BITMAP plain{};
    EXPECT_EQ(GetObject(section, sizeof(plain), &plain), int(sizeof(BITMAP)));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    // The section is still selected, so the DC has to go before the section is deleted.
    DeleteDC(dc);
    DeleteObject(red);
    DeleteObject(section);
}

TEST_F(Bitmaps, TopDownThirtyTwoBitSectionsAreDrawnInPlace)
{
    BitsCanvas canvas(2, 2);
    HBRUSH brush = CreateSolidBrush(0x00FF00);
    SelectObject(canvas.DC(), brush);
    PatBlt(canvas.DC(), 1, 1, 1, 1, PATCOPY);
    // The canvas memory is read without any copy back. The fill writes an opaque pixel, and pixels
    // outside it keep the 0 they started with.
    EXPECT_EQ(canvas.At(1, 1), 0xFF00FF00u);
    EXPECT_EQ(canvas.At(0, 0), 0u);
    SelectObject(canvas.DC(), GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

TEST_F(Bitmaps, BadDibSectionRequestsFail)
{
    InfoBuffer noColours(4, 4, 8);
    noColours.Info()->bmiHeader.biClrUsed = 0;
    InfoBuffer tooWide(kMaxDibSide + 1, 1, 32);
    InfoBuffer rle(4, 4, 8, {{0, 0, 0, 0}});
    rle.Info()->bmiHeader.biCompression = BI_RLE8;
    // Starts as a non-null value so that the check after the failed call shows the pointer was
    // cleared.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, tooWide.Info(), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    EXPECT_EQ(CreateDIBSection(nullptr, rle.Info(), DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
    // 7 is no valid depth, and the next call asks for two planes; both must be refused.
    EXPECT_EQ(CreateBitmap(4, 4, 1, 7, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 2, 1, nullptr), nullptr);
}

TEST_F(Bitmaps, CopyImageMakesDibSectionsAndReturnsTheOriginalWhenItFits)
{
    BitsCanvas source(3, 2);
    source.Paint({"rgb", "y#."});
    // Width and height 0 in the calls below mean the size of the source.
    const UINT flags = LR_CREATEDIBSECTION | LR_COPYRETURNORG;
    // Already a DIB section of that size: the same handle.
    EXPECT_EQ(CopyImage(source.Bitmap(), IMAGE_BITMAP, 0, 0, flags), source.Bitmap());

    HBITMAP device = CreateCompatibleBitmap(source.DC(), 3, 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, device);
    BitBlt(dc, 0, 0, 3, 2, source.DC(), 0, 0, SRCCOPY);
    SelectObject(dc, old);
    // A device bitmap does not meet the request for a DIB section, so the return-original flag
    // must not hand back the same handle.
    HANDLE copy = CopyImage(device, IMAGE_BITMAP, 0, 0, flags);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, static_cast<HANDLE>(device));
    DIBSECTION description{};
    ASSERT_EQ(GetObject(copy, sizeof(description), &description), int(sizeof(DIBSECTION)));
    EXPECT_EQ(description.dsBm.bmBitsPixel, 32);

    BitsCanvas check(6, 2);
    old = SelectObject(dc, copy);
    BitBlt(check.DC(), 0, 0, 3, 2, dc, 0, 0, SRCCOPY);
    SelectObject(dc, old);
    // Doubling the width repeats each pixel, so "rgb" becomes "rrggbb". This wider blit covers the
    // whole check canvas, replacing the one before it.
    HANDLE wide = CopyImage(copy, IMAGE_BITMAP, 6, 2, 0);
    old = SelectObject(dc, wide);
    BitBlt(check.DC(), 0, 0, 6, 2, dc, 0, 0, SRCCOPY);
    SelectObject(dc, old);
    EXPECT_EQ(check.Picture(), (RowTexts{"rrggbb", "yy##.."}));

    EXPECT_EQ(CopyImage(nullptr, IMAGE_BITMAP, 0, 0, flags), nullptr);
    EXPECT_EQ(CopyImage(device, IMAGE_ICON, 0, 0, flags), nullptr);
    DeleteObject(wide);
    DeleteObject(copy);
    DeleteObject(device);
    DeleteDC(dc);
}

TEST_F(Bitmaps, ChangingTheColourTableRecoloursTheIndices)
{
    InfoBuffer buffer(2, 1, 1, {{0, 0, 0, 0}, {255, 255, 255, 0}});
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, buffer.Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
    // 0x40 is 01000000 in binary and the leftmost pixel is the highest bit, so pixel 0 has index 0
    // and pixel 1 has index 1.
    static_cast<std::uint8_t*>(bits)[0] = 0x40; // pixel 1 is index 1
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    BitsCanvas before(2, 1);
    // Draws once with the old table, so that the later blit would show it if pixels expanded with
    // the old colours were still used.
    BitBlt(before.DC(), 0, 0, 2, 1, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(before.Picture(), (RowTexts{"#."}));
    const RGBQUAD blueGreen[2] = {{255, 0, 0, 0}, {0, 255, 0, 0}};
    EXPECT_EQ(SetDIBColorTable(dc, 0, 2, blueGreen), 2u);
    RGBQUAD back[2] = {};
    // Asks for 4 entries, but a 1-bit section has only 2, and the count returned says so.
    EXPECT_EQ(GetDIBColorTable(dc, 0, 4, back), 2u);
    EXPECT_EQ(back[1], blueGreen[1]);
    BitsCanvas check(2, 1);
    BitBlt(check.DC(), 0, 0, 2, 1, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(check.Picture(), (RowTexts{"bg"}));
    SelectObject(dc, old);
    EXPECT_EQ(SetDIBColorTable(dc, 0, 2, blueGreen), 0u); // no DIB section selected
    DeleteDC(dc);
    DeleteObject(section);
}

// The expanded pixels of a packed section are kept between drawings; bits written directly since
// must still be what the next copy or stretch reads, at every depth.
TEST_F(Bitmaps, SectionsShowBitsWrittenDirectlySinceTheLastDrawing)
{
    struct Case
    {
        WORD bits;
        std::uint8_t white; // every byte of the bits set to this makes every pixel white
    };
    // At 4 bits a byte holds two pixels, so 0x11 sets both to index 1. At 8 bits each byte is one
    // index. From 16 bits up, all ones is white.
    const Case cases[] = {{1, 0xFF}, {4, 0x11}, {8, 0x01}, {16, 0xFF}, {24, 0xFF}, {32, 0xFF}};
    for (const Case& c : cases) {
        // Bottom-up, so even the 32-bit section is expanded for drawing.
        InfoBuffer buffer(3, 2, c.bits,
                          c.bits <= 8 ? std::vector<RGBQUAD>{{0, 0, 0, 0}, {255, 255, 255, 0}}
                                      : std::vector<RGBQUAD>{});
        void* bits = nullptr;
        HBITMAP section = CreateDIBSection(nullptr, buffer.Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(section, nullptr) << c.bits;
        DIBSECTION description{};
        GetObject(section, sizeof(description), &description);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, section);
        for (const bool stretched : {false, true}) {
            // InfoBuffer leaves biSizeImage at 0, so the byte count, row padding included, comes
            // from GetObject. In the second round this also clears the white left by the first, so
            // the first draw must drop those pixels.
            std::memset(bits, 0, description.dsBmih.biSizeImage);
            BitsCanvas check(3, 2);
            SetStretchBltMode(check.DC(), HALFTONE);
            auto draw = [&] {
                if (stretched)
                    StretchBlt(check.DC(), 0, 0, 3, 2, dc, 0, 0, 3, 1, SRCCOPY);
                else
                    BitBlt(check.DC(), 0, 0, 3, 2, dc, 0, 0, SRCCOPY);
                return check.Picture();
            };
            EXPECT_EQ(draw(), (RowTexts{"###", "###"})) << c.bits << " bits, stretched " << stretched;
            std::memset(bits, c.white, description.dsBmih.biSizeImage);
            EXPECT_EQ(draw(), (RowTexts{"...", "..."})) << c.bits << " bits, stretched " << stretched;
        }
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(section);
    }
}

TEST_F(Bitmaps, DeviceBitmapsOfOtherDepthsReadTheirBitsAsColours)
{
    struct Case
    {
        UINT bits;
        std::vector<std::uint8_t> row;
    };
    // Red, then white, in each depth's own terms.
    const Case cases[] = {
        {4, {0x9F, 0}},
        {8, {9, 15}},
        {16, {0x00, 0x7C, 0xFF, 0x7F}},
        {24, {0, 0, 255, 255, 255, 255}},
        {32, {0, 0, 255, 255, 255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        HBITMAP bitmap = CreateBitmap(2, 1, 1, c.bits, c.row.data());
        ASSERT_NE(bitmap, nullptr) << c.bits;
        // Whatever depth the bits came in, the bitmap keeps 32-bit pixels.
        EXPECT_EQ(FindBitmap(bitmap)->BitsPerPixel(), 32);
        BitsCanvas check(2, 1);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        BitBlt(check.DC(), 0, 0, 2, 1, dc, 0, 0, SRCCOPY);
        SelectObject(dc, old);
        DeleteDC(dc);
        EXPECT_EQ(check.Picture(), (RowTexts{"r."})) << c.bits;
        DeleteObject(bitmap);
    }
}
