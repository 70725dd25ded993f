/*
 * Checks that the GDI+ function table is filled on demand: the first query loads the library,
 * binds its entries and starts it, and FinalizeGdiPlus unloads it and forgets the outcome. A
 * failed attempt stays in force until that finalisation, so the failure tests restore the library
 * or entry, see the old answer once more, and finalise before expecting success.
 */
#include "controls/foundation/gdiplus_binding.h"

#include "platform/rtl/libraries.h"
#include "tests/controls/foundation/foundation_test_support.h"

using GdiPlusBindingTest = FoundationDrawingTest;

TEST_F(GdiPlusBindingTest, LoadsBindsAndStartsOnFirstNeed)
{
    ASSERT_TRUE(GdiPlusAvailable());
    EXPECT_NE(GetModuleHandle("gdiplus"), nullptr);
    ASSERT_NE(GdiPlus().GdipCreateSolidFill, nullptr);
    GpSolidFill* brush = nullptr;
    EXPECT_EQ(GdiPlus().GdipCreateSolidFill(0xFF102030, &brush), Ok);
    ARGB color = 0;
    EXPECT_EQ(GdiPlus().GdipGetSolidFillColor(brush, &color), Ok);
    EXPECT_EQ(color, 0xFF102030u);
    GdiPlus().GdipDeleteBrush(brush);
    FinalizeGdiPlus();
    EXPECT_EQ(GetModuleHandle("gdiplus"), nullptr);
}

TEST_F(GdiPlusBindingTest, AMissingLibraryIsRememberedNotRetried)
{
    SetLibraryAvailable("gdiplus", false);
    EXPECT_FALSE(GdiPlusAvailable());
    SetLibraryAvailable("gdiplus", true);
    // The failure stands until finalisation, so the library is not loaded again on every query.
    EXPECT_FALSE(GdiPlusAvailable());
    EXPECT_EQ(GetModuleHandle("gdiplus"), nullptr);
    FinalizeGdiPlus();
    EXPECT_TRUE(GdiPlusAvailable());
}

TEST_F(GdiPlusBindingTest, AMissingEntryFreesTheLibraryAndLeavesNothingBound)
{
    // A single null entry fails the whole binding, so GdipAlloc reads as null too.
    RegisterLibraryEntry("gdiplus", "GdipCloneBitmapAreaI", static_cast<void*>(nullptr));
    EXPECT_FALSE(GdiPlusAvailable());
    EXPECT_EQ(GetModuleHandle("gdiplus"), nullptr);
    EXPECT_EQ(GdiPlus().GdipAlloc, nullptr);
    RegisterLibraryEntry("gdiplus", "GdipCloneBitmapAreaI", &::GdipCloneBitmapAreaI);
    EXPECT_FALSE(GdiPlusAvailable());
    FinalizeGdiPlus();
    EXPECT_TRUE(GdiPlusAvailable());
}

TEST(GdiPlusRect, IsLeftTopWidthHeight)
{
    // Right 15 less left 10 gives the width 5, bottom 60 less top 20 the height 40.
    const GpRect r = RectToGdipRect({10, 20, 15, 60});
    EXPECT_EQ(r.X, 10);
    EXPECT_EQ(r.Y, 20);
    EXPECT_EQ(r.Width, 5);
    EXPECT_EQ(r.Height, 40);
}
