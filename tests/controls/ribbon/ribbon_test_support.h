/*
 * Helpers for drawing tests on GDI+ bitmaps: TestAtlas fills a bitmap from a function of x and y,
 * GdipPixel reads one pixel back in the same premultiplied format, and RibbonSkinTest requires
 * GDI+ before a test body runs.
 */
#pragma once

#include "controls/foundation/gdiplus_binding.h"
#include "controls/ribbon/bar_skin.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <cstdint>
#include <functional>

// A PARGB GDI+ bitmap whose pixels the test sets; disposed with the holder.
struct TestAtlas
{
    TestAtlas(int width, int height, const std::function<std::uint32_t(int, int)>& pixel)
    {
        EXPECT_EQ(GdiPlus().GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppPARGB, nullptr, &Bitmap), Ok);
        BitmapData data;
        const GpRect all{0, 0, width, height};
        EXPECT_EQ(GdiPlus().GdipBitmapLockBits(Bitmap, &all, ImageLockModeWrite, PixelFormat32bppPARGB, &data), Ok);
        for (int y = 0; y < height; ++y) {
            // Stride counts bytes, not pixels, so the row address is worked out on a byte pointer
            // before it is cast.
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(data.Scan0) + y * data.Stride);
            for (int x = 0; x < width; ++x)
                row[x] = pixel(x, y);
        }
        // The pixels written under the lock belong to the bitmap only once it is unlocked.
        GdiPlus().GdipBitmapUnlockBits(Bitmap, &data);
    }
    ~TestAtlas() { GdiPlus().GdipDisposeImage(Bitmap); }
    // The destructor disposes of the bitmap, so a copy would dispose of it twice.
    TestAtlas(const TestAtlas&) = delete;
    TestAtlas& operator=(const TestAtlas&) = delete;
    GpBitmap* Bitmap = nullptr;
};

// The premultiplied pixel of a GDI+ bitmap.
inline std::uint32_t GdipPixel(GpBitmap* bitmap, int x, int y)
{
    BitmapData data;
    const GpRect one{x, y, 1, 1};
    GdiPlus().GdipBitmapLockBits(bitmap, &one, ImageLockModeRead, PixelFormat32bppPARGB, &data);
    const std::uint32_t value = *static_cast<const std::uint32_t*>(data.Scan0);
    GdiPlus().GdipBitmapUnlockBits(bitmap, &data);
    return value;
}

class RibbonSkinTest : public FoundationDrawingTest
{
protected:
    void SetUp() override
    {
        FoundationDrawingTest::SetUp();
        ASSERT_TRUE(GdiPlusAvailable());
    }
    void TearDown() override
    {
        // The skin manager goes before the base fixture is torn down, the reverse of the setup
        // order.
        FinalizeBarSkinManager();
        FoundationDrawingTest::TearDown();
    }
};
