#include "controls/foundation/brush_cache.h"

#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/system_colors.h"
#include "tests/controls/foundation/foundation_test_support.h"

using BrushCacheTest = FoundationDrawingTest;

TEST_F(BrushCacheTest, SystemColoursAnswerTheSystemBrushes)
{
    TcxSolidBrushCache& cache = *SolidBrushCache();
    EXPECT_EQ(cache.GetBrush(clBtnFace), GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(cache.Depth(), 0);
}

TEST_F(BrushCacheTest, RepeatedRequestsShareOneBrushAndCountUses)
{
    TcxSolidBrushCache cache(4);
    HBRUSH red = cache.GetBrush(clRed);
    EXPECT_EQ(cache.GetBrush(clRed), red);
    EXPECT_EQ(cache.GetBrush(clRed), red);
    LOGBRUSH log;
    ASSERT_NE(GetObject(red, sizeof(log), &log), 0);
    EXPECT_EQ(log.lbColor, COLORREF(clRed));
    EXPECT_EQ(cache.CountAt(0), 3);  // the first request counts too
}

TEST_F(BrushCacheTest, AFullCacheEvictsTheLeastUsedAndStaysSorted)
{
    TcxSolidBrushCache cache(3);
    cache.GetBrush(0x30);
    cache.GetBrush(0x10);
    cache.GetBrush(0x20);
    cache.GetBrush(0x30);
    cache.GetBrush(0x20);
    // 0x10 has the fewest uses; a new colour takes its place.
    cache.GetBrush(0x05);
    ASSERT_EQ(cache.Depth(), 3);
    EXPECT_EQ(cache.ColorAt(0), 0x05);
    EXPECT_EQ(cache.ColorAt(1), 0x20);
    EXPECT_EQ(cache.ColorAt(2), 0x30);
    // The entry just made is not the next to go: with counts equal the earliest colour goes.
    cache.GetBrush(0x40);
    EXPECT_EQ(cache.ColorAt(0), 0x20);
    EXPECT_EQ(cache.ColorAt(2), 0x40);
}

TEST_F(BrushCacheTest, ABrushStillSelectedOutlivesItsEviction)
{
    TcxSolidBrushCache cache(1);
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH red = cache.GetBrush(clRed);
    HGDIOBJ old = SelectObject(dc, red);
    cache.GetBrush(clBlue);  // evicts red while the DC holds it
    EXPECT_NE(FindGdiObject(red), nullptr);
    SelectObject(dc, old);
    cache.GetBrush(clLime);  // the next change deletes what is no longer selected
    EXPECT_EQ(FindGdiObject(red), nullptr);
    DeleteDC(dc);
}

TEST_F(BrushCacheTest, ASystemColourChangeEmptiesTheCache)
{
    TcxSolidBrushCache cache(4);
    HBRUSH before = cache.GetBrush(clRed);
    cache.SystemPaletteChanged();
    EXPECT_EQ(cache.Depth(), 0);
    EXPECT_EQ(FindGdiObject(before), nullptr);
    EXPECT_NE(cache.GetBrush(clRed), nullptr);
    EXPECT_EQ(cache.Depth(), 1);
}
