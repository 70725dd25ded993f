/*
 * Checks the numbers behind a menu's layout without opening a menu. A table of inputs for an 800
 * by 600 work area pins where a menu is placed, when it changes side and when it is moved or cut
 * to fit. Two further tests pin the scroll arrow size and the heights of the expand strip and
 * check glyph, the latter by searching for a font that gives the text height needed.
 */
#include "controls/bars/bar_painter.h"
#include "controls/foundation/canvas.h"
#include "platform/forms/graphics_objects.h"
#include "tests/controls/bars/bar_menu_test_support.h"

#include <gtest/gtest.h>

namespace
{
struct PlacementCase
{
    const char* Name;
    TdxSubMenuPlacementInput In;
    TRect Bounds;
    bool FlippedH;
    bool FlippedV;
};

// The owner's size selects the kind of menu: both zero for a menu opened at a point, a width for a
// cascade beside its parent item, a height for a drop-down at a button.
TdxSubMenuPlacementInput At(int l, int t, int w, int h, int ownerW = 0, int ownerH = 0, bool openDown = true,
                            bool openRight = true)
{
    TdxSubMenuPlacementInput in;
    in.WorkArea = {0, 0, 800, 600};
    in.Left = l;
    in.Top = t;
    in.Width = w;
    in.Height = h;
    in.OwnerWidth = ownerW;
    in.OwnerHeight = ownerH;
    in.OpenDown = openDown;
    in.OpenRight = openRight;
    return in;
}
} // namespace

TEST(MenuPlacement, FlipsShortensAndClampsAgainstTheWorkArea)
{
    // Flips go past the owner. The left-opening cascade would end at 900, and it has 580 free on
    // the left against 100 on the right, so it starts at 700 - 120 - 200 = 380. The drop-down at
    // 500 ends above its button at 500 - 20 = 480 and starts at 180. Moving a menu to fit does not
    // count as a flip: the cascade at 500 with height 200 slides up to 400 and both flags stay
    // false.
    const PlacementCase cases[] = {
        {"fits", At(100, 100, 200, 300), {100, 100, 300, 400}, false, false},
        {"point near the right edge moves left by its width", At(700, 100, 200, 100), {500, 100, 700, 200}, true, false},
        {"too wide for either side is clamped", At(150, 100, 700, 100), {100, 100, 800, 200}, false, false},
        {"cascade opens left when the left has more room", At(700, 100, 200, 100, 120), {380, 100, 580, 200}, true, false},
        {"cascade stays right when the left has less room", At(250, 100, 600, 100, 100), {200, 100, 800, 200}, false, false},
        {"drop-down flips above its button", At(500, 500, 100, 300, 0, 20), {500, 180, 600, 480}, false, true},
        {"drop-down keeps its top and becomes shorter", At(200, 200, 100, 500, 0, 20), {200, 200, 300, 600}, false, false},
        {"point near the bottom opens upward", At(100, 550, 100, 100), {100, 450, 200, 550}, false, true},
        {"point below the screen opens on its bottom", At(-40, 900, 100, 100), {0, 500, 100, 600}, false, true},
        {"taller than the room above sits on the bottom", At(100, 100, 100, 550), {100, 50, 200, 600}, false, false},
        {"cascade near the bottom moves up", At(100, 500, 100, 200, 90), {100, 400, 200, 600}, false, false},
        {"upward drop-down without room above moves below", At(100, -250, 100, 300, 0, 20, false), {100, 70, 200, 370},
         false, true},
        {"above the top with OpenDown is pushed down", At(100, -50, 100, 100), {100, 0, 200, 100}, false, false},
        {"flipped above the top is cut to the work area", At(100, 450, 100, 500, 0, 20), {100, 0, 200, 430}, false, true},
    };
    for (const PlacementCase& c : cases) {
        const TdxSubMenuPlacement p = CalcSubMenuPlacement(c.In);
        EXPECT_EQ(p.Bounds, c.Bounds) << c.Name;
        EXPECT_EQ(p.FlippedH, c.FlippedH) << c.Name;
        EXPECT_EQ(p.FlippedV, c.FlippedV) << c.Name;
    }
}

TEST(MenuPainterMetrics, ScrollArrowSizeAndRest)
{
    TdxBarPainter painter;
    const struct
    {
        int TextHeight, Size, Rest;
    } cases[] = {{13, 3, 1}, {12, 3, 0}, {19, 5, 1}, {2, -1, 2}};
    // These rows fit size = height / 3 - 1 and rest = height % 3 in whole numbers: 19 gives 5 and
    // 1. A height of 2 gives -1, so the size is not held at zero.
    for (const auto& c : cases) {
        int size = 0, rest = 0;
        painter.CalcScrollArrowSize(c.TextHeight, size, rest);
        EXPECT_EQ(size, c.Size) << c.TextHeight;
        EXPECT_EQ(rest, c.Rest) << c.TextHeight;
    }
}

class MenuGlyphSizeTest : public MenuTest
{
};

// The expand strip is one more than the height of "0"; an odd check size makes it even again.
TEST_F(MenuGlyphSizeTest, MarkHeightFollowsTheZeroTextHeight)
{
    TdxBarPainter painter;
    TcxScreenCanvas canvas;
    TFont font;
    font.SetName("Tahoma");
    const struct
    {
        int ZeroHeight, MarkHeight;
    } cases[] = {{13, 14}, {15, 14}};
    for (const auto& c : cases) {
        bool found = false;
        // Which font height yields a given text height depends on the installed fonts, so heights
        // of both signs are tried until one fits. In GDI a negative height measures the characters
        // and a positive one the whole cell.
        for (int h = -40; h < 40 && !found; ++h) {
            font.SetHeight(h);
            canvas.SetFont(&font);
            if (canvas.GetTextHeight("0") != c.ZeroHeight)
                continue;
            found = true;
            int mark = 0, glyph = 0;
            painter.CalcSubMenuGlyphSize(&canvas, 16, mark, glyph);
            EXPECT_EQ(mark, c.MarkHeight) << c.ZeroHeight;
            EXPECT_EQ(glyph, 13);
        }
        // Without this check a case whose text height no font reaches would pass with nothing
        // tested.
        EXPECT_TRUE(found) << "no font height gives a \"0\" height of " << c.ZeroHeight;
    }
}
