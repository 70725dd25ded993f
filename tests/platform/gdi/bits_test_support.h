/*
 * Gives the bitmap tests small canvases that are painted from and read back as rows of characters.
 * BitsCanvas wraps a 32-bit section whose memory is reached directly, and MonoCanvas wraps a
 * monochrome device bitmap whose pixels are reached through its object. Each creates its bitmap
 * and DC together and releases them in its destructor. GdiBitsTest starts GDI before a test body
 * and stops it after, so canvases belong inside the body: as fixture members they would be built
 * before SetUp and destroyed after TearDown.
 */
#pragma once

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/gdi/top_down_dib.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Colours of the character pictures the bitmap tests draw and read back.
inline const std::map<char, COLORREF>& PictureColours()
{
    // COLORREF keeps red in the low byte, so 0x0000FF is red. The colours must stay distinct, or
    // Picture() could not tell their characters apart.
    static const std::map<char, COLORREF> colours = {
        {'.', 0xFFFFFF}, {'#', 0x000000}, {'r', 0x0000FF}, {'g', 0x00FF00},
        {'b', 0xFF0000}, {'y', 0x00FFFF}, {'m', 0xFF00FF}, {'o', 0x008080},
    };
    return colours;
}

// A memory DC over a top-down 32-bit DIB section of the given size, so the test can read and
// write the pixels directly.
class BitsCanvas
{
public:
    BitsCanvas(int width, int height) : FWidth(width), FHeight(height)
    {
        void* bits = nullptr;
        FBitmap = CreateTopDownDib32(width, height, &bits);
        FPixels = static_cast<std::uint32_t*>(bits);
        FDC = CreateCompatibleDC(nullptr);
        // The previous bitmap is kept so that the destructor can put it back and delete FBitmap
        // unselected.
        FOld = SelectObject(FDC, FBitmap);
    }
    ~BitsCanvas()
    {
        SelectObject(FDC, FOld);
        DeleteDC(FDC);
        DeleteObject(FBitmap);
    }
    // A copy would hold the same handles, and both destructors would delete them.
    BitsCanvas(const BitsCanvas&) = delete;
    BitsCanvas& operator=(const BitsCanvas&) = delete;

    HDC DC() const { return FDC; }
    HBITMAP Bitmap() const { return FBitmap; }
    // Rows of 32-bit pixels need no padding, so the row step is the width. The position is not
    // checked against the size.
    std::uint32_t& At(int x, int y) { return FPixels[y * FWidth + x]; }

    // Pixels beyond the given rows keep their value, and rows or characters beyond the canvas are
    // ignored. A character missing from PictureColours() makes at() throw.
    void Paint(const std::vector<std::string>& rows)
    {
        for (int y = 0; y < FHeight && y < int(rows.size()); ++y)
            for (int x = 0; x < FWidth && x < int(rows[y].size()); ++x)
                At(x, y) = PixelFromColorRef(PictureColours().at(rows[y][x]));
    }
    // The picture; a pixel of no known colour reads '?'.
    std::vector<std::string> Picture()
    {
        std::vector<std::string> rows;
        for (int y = 0; y < FHeight; ++y) {
            std::string row;
            for (int x = 0; x < FWidth; ++x) {
                char c = '?';
                for (const auto& [key, colour] : PictureColours())
                    if (ColorRefFromPixel(At(x, y)) == colour)
                        c = key;
                row += c;
            }
            rows.push_back(row);
        }
        return rows;
    }

private:
    int FWidth;
    int FHeight;
    HBITMAP FBitmap = nullptr;
    // Points into the memory of FBitmap, so it must not be used after that bitmap is deleted.
    std::uint32_t* FPixels = nullptr;
    HDC FDC = nullptr;
    HGDIOBJ FOld = nullptr;
};

// A memory DC over a monochrome bitmap drawn from a picture of '.' (white) and '#' (black).
class MonoCanvas
{
public:
    // Needs at least one row, and the first sets the width, so no later row may be shorter. A
    // character other than '.' becomes black.
    explicit MonoCanvas(const std::vector<std::string>& rows)
        : FWidth(int(rows[0].size())), FHeight(int(rows.size()))
    {
        FBitmap = CreateBitmap(FWidth, FHeight, 1, 1, nullptr);
        auto* bitmap = FindGdiObjectOf<DeviceBitmap>(FBitmap);
        for (int y = 0; y < FHeight; ++y)
            for (int x = 0; x < FWidth; ++x)
                bitmap->View().At(x, y) = rows[y][x] == '.' ? kMonoWhite : kMonoBlack;
        FDC = CreateCompatibleDC(nullptr);
        FOld = SelectObject(FDC, FBitmap);
    }
    ~MonoCanvas()
    {
        SelectObject(FDC, FOld);
        DeleteDC(FDC);
        DeleteObject(FBitmap);
    }
    MonoCanvas(const MonoCanvas&) = delete;
    MonoCanvas& operator=(const MonoCanvas&) = delete;

    HDC DC() const { return FDC; }
    HBITMAP Bitmap() const { return FBitmap; }
    // Reads the stored values themselves, without a blit, so a value that is neither black nor
    // white shows as '?'.
    std::vector<std::string> Picture() const
    {
        auto* bitmap = FindGdiObjectOf<DeviceBitmap>(FBitmap);
        std::vector<std::string> rows;
        for (int y = 0; y < FHeight; ++y) {
            std::string row;
            for (int x = 0; x < FWidth; ++x)
                row += bitmap->View().At(x, y) == kMonoWhite   ? '.'
                       : bitmap->View().At(x, y) == kMonoBlack ? '#'
                                                               : '?';
            rows.push_back(row);
        }
        return rows;
    }

private:
    int FWidth;
    int FHeight;
    HBITMAP FBitmap = nullptr;
    HDC FDC = nullptr;
    HGDIOBJ FOld = nullptr;
};

// Starts and stops the drawing layer around each test.
class GdiBitsTest : public ::testing::Test
{
protected:
    // A derived fixture with its own SetUp has to call this one before it uses GDI.
    void SetUp() override { InitializeGdi(); }
    void TearDown() override { FinalizeGdi(); }
};
