/*
 * Checks what a bar or one link shows when it overrides the shared look: its own font, a
 * background bitmap and a user glyph. Each test builds a toolbar, changes one property at a time,
 * pumps messages until idle so that layout and painting catch up, then measures window heights or
 * counts pixels of a colour. Each also switches the override off and expects the starting state
 * back. A check placed before the pump could still see the old picture.
 */
#include "controls/bars/bar_item_link.h"
#include "platform/forms/bitmap.h"
#include "tests/controls/bars/bar_toolbar_test_support.h"

#include <gtest/gtest.h>

namespace
{
using BarOwnLook = ToolbarTest;

// Gives the area in client coordinates, so it starts at 0, 0 wherever the bar is docked.
TRect BarClientRect(TdxBarControl* window)
{
    return {0, 0, window->GetClientWidth(), window->GetClientHeight()};
}

std::unique_ptr<TBitmap> SolidBitmap(int size, TColor color)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(size, size);
    bitmap->GetCanvas()->GetBrush()->SetColor(color);
    bitmap->GetCanvas()->FillRect({0, 0, size, size});
    return bitmap;
}

// A bar paints with its own font only while UseOwnFont is set.
TEST_F(BarOwnLook, ABarsOwnFontCountsOnlyWithUseOwnFont)
{
    TdxBar* bar = NewToolbar("Поиск"_cp.c_str(), {"Найти"_cp, "Очистить"_cp});
    // Both later comparisons rest on this height, taken before the bar's font is touched.
    const int plainHeight = WindowOf(bar)->GetHeight();
    // Takes over the name of the font in use, so the size of 18 is what makes the bar taller.
    bar->GetFont()->SetName(WindowOf(bar)->GetFont()->GetName());
    bar->GetFont()->SetSize(18);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(WindowOf(bar)->GetHeight(), plainHeight) << "the manager's font still counts";
    bar->SetUseOwnFont(true);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(WindowOf(bar)->GetFont(), bar->GetFont());
    EXPECT_GT(WindowOf(bar)->GetHeight(), plainHeight) << "the larger own font lays the bar out anew";
    bar->SetUseOwnFont(false);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(WindowOf(bar)->GetHeight(), plainHeight);
}

// A bar's background bitmap is tiled behind its items, and goes when it is emptied.
TEST_F(BarOwnLook, ABackgroundBitmapIsPaintedBehindTheItems)
{
    TdxBar* bar = NewToolbar("Поиск"_cp.c_str(), {"Найти"_cp});
    TdxBarControl* window = WindowOf(bar);
    ASSERT_EQ(CountPixels(window, BarClientRect(window), clLime), 0);
    bar->SetBackgroundBitmap(SolidBitmap(8, clLime).get());
    test_driver::PumpUntilIdle();
    ASSERT_FALSE(bar->GetBackgroundBitmap()->GetEmpty());
    // An 8 x 8 bitmap painted once gives 64 lime pixels. Four full rows of the client area are
    // more than that once the bar is wider than 16 pixels, so a single untiled copy would fail
    // here.
    EXPECT_GT(CountPixels(window, BarClientRect(window), clLime), window->GetClientWidth() * 4);
    bar->SetBackgroundBitmap(nullptr);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(CountPixels(window, BarClientRect(window), clLime), 0);
}

// A link's own glyph is the one drawn while its flag is set; clearing the flag shows the item's
// (here none) again.
TEST_F(BarOwnLook, ALinksUserGlyphIsDrawn)
{
    TdxBar* bar = NewToolbar("Поиск"_cp.c_str(), {"Найти"_cp});
    TdxBarItemLink* link = bar->GetItemLinks()->GetLink(0);
    link->GetItem()->SetPaintStyle(psCaptionGlyph);
    test_driver::PumpUntilIdle();
    // Looks up the window and the item's rectangle on each call, because a new glyph can change
    // the layout between two counts.
    auto redInLink = [&] { return CountPixels(WindowOf(bar), link->GetControl()->GetItemRect(), clRed); };
    ASSERT_EQ(redInLink(), 0);
    auto glyph = SolidBitmap(16, clRed);
    glyph->GetCanvas()->SetPixels(0, 15, clFuchsia);  // the bottom-left pixel is the transparent colour
    link->SetUserGlyph(glyph.get());
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(link->GetUserDefine().Contains(udGlyph));
    EXPECT_EQ(link->GetGlyph(), link->GetUserGlyph());
    test_driver::Screenshot("bars_user_glyph.png");
    // The glyph has 16 x 16 - 1 = 255 red pixels, so 100 leaves room for a look that covers or
    // alters some of them.
    EXPECT_GT(redInLink(), 100);
    link->SetUserDefine({});
    test_driver::PumpUntilIdle();
    EXPECT_EQ(redInLink(), 0);
    EXPECT_TRUE(link->GetUserGlyph()->GetEmpty()) << "clearing the flag empties the user glyph";
}
} // namespace
