/*
 * Checks transparent bitmap drawing, bitmap resources, cell text and the utility cursors by
 * looking at the pixels or images that come out. Pictures are rows of characters, one for each
 * pixel: Paint puts such rows on a bitmap and Picture reads a bitmap back, so results compare as
 * text. The shared fixture starts the utility routines before each test and ends them after it.
 */
#include "utilctl/cell_text.h"
#include "utilctl/parent_background.h"
#include "utilctl/transparent_drawing.h"
#include "utilctl/utility_cursors.h"

#include "platform/classes/resources.h"
#include "platform/user/cursors.h"
#include "platform/user/resource_names.h"
#include "platform/user/system_bitmaps.h"
#include "tests/utilctl/utilctl_test_support.h"

namespace {
using UtilityDrawingTest = UtilityRoutinesTest;

// The single # sits in the bottom-left corner, so a key taken from that pixel and a white key
// leave out different pixels.
const Rows kSprite = {
    "..r.",
    ".rr.",
    "rrrr",
    "#...",
};

// Draws the sprite on a green background and returns the result. The sprite holds no g, so each g
// in the picture is a pixel that was left out. With the last four arguments at 0 the whole sprite
// is drawn.
Rows DrawSprite(TColor key, const TRect& to, const Rows& background = Rows(4, "gggg"))
{
    TBitmap sprite;
    Paint(sprite, kSprite);
    TBitmap target;
    Paint(target, background);
    DrawBitmapTransparent(target.GetCanvas(), &sprite, key, to.Left, to.Top, to.Width(), to.Height(), 0, 0, 0,
                          0);
    return Picture(target);
}
} // namespace

TEST_F(UtilityDrawingTest, TransparentBitmapLeavesTheKeyColourOut)
{
    struct Case
    {
        const char* Name;
        TColor Key;
        Rows Expected;
    };
    // With the white key the first row "..r." over "gggg" gives "ggrg". With clDefault the key is
    // the # of the corner, so the white dots are painted and the last row becomes "g...".
    const Case cases[] = {
        {"white key", clWhite, {"ggrg", "grrg", "rrrr", "#ggg"}},
        {"bottom-left pixel", clDefault, {"..r.", ".rr.", "rrrr", "g..."}},
        {"no key: a plain copy", clNone, kSprite},
        {"a colour it does not hold", clBlue, kSprite},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawSprite(c.Key, TRect{0, 0, 0, 0}), c.Expected) << c.Name; // size 0: the bitmap's
}

TEST_F(UtilityDrawingTest, TransparentBitmapStretchesAndTakesASourceRectangle)
{
    TBitmap sprite;
    Paint(sprite, kSprite);
    TBitmap target;
    Paint(target, Rows(8, "gggggggg"));
    // The top-right 2 x 2 of the sprite, doubled, at (2, 4).
    StretchBitmapRectTransparent(target.GetCanvas(), 2, 4, 4, 4, TRect{2, 0, 4, 2}, &sprite, clWhite);
    // Columns 2 and 3 of the sprite's first two rows both read "r.". Doubled they give "rr..", and
    // the white half is left out, so rows 4 to 7 turn red at columns 2 and 3 and stay green at 4
    // and 5.
    Rows want = Rows(8, "gggggggg");
    want[4] = "ggrrgggg";
    want[5] = "ggrrgggg";
    want[6] = "ggrrgggg";
    want[7] = "ggrrgggg";
    EXPECT_EQ(Picture(target), want);
}

TEST_F(UtilityDrawingTest, MonochromeBitmapsKeyOnWhite)
{
    TBitmap sprite;
    Paint(sprite, {"#.", ".#"});
    sprite.SetMonochrome(true);
    TBitmap target;
    Paint(target, Rows(2, "gg"));
    // The key passed is black, yet the black pixels are drawn and the white ones left out: the
    // argument does not choose the key here.
    DrawBitmapTransparent(target.GetCanvas(), &sprite, clBlack, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Picture(target), Rows({"#g", "g#"}));
}

TEST_F(UtilityDrawingTest, BitmapResourcesThatAreMissingGiveNothing)
{
    EXPECT_EQ(LoadBitmapResource(HInstance, "NO_SUCH_BITMAP"), nullptr);
    EXPECT_EQ(LoadBitmapResource(HInstance, MAKEINTRESOURCE(31999)), nullptr);
    // A null instance asks for one of the system's own bitmaps.
    std::unique_ptr<TBitmap> system = LoadBitmapResource(nullptr, MAKEINTRESOURCE(OBM_CLOSE));
    ASSERT_NE(system, nullptr);
    EXPECT_FALSE(system->Empty());
}

TEST_F(UtilityDrawingTest, CellTextWithALineBreakGoesThroughTheSharedBitmap)
{
    TBitmap target;
    Paint(target, Rows(20, std::string(60, '.')));
    TCanvas* canvas = target.GetCanvas();
    canvas->GetFont()->SetColor(clBlack);
    canvas->GetBrush()->SetColor(clWhite);
    const TRect cell{5, 4, 55, 18};
    DrawTextInRect(canvas, cell, 2, 2, "Ab", 0, /*wordWrap=*/false, /*rightToLeft=*/false);
    EXPECT_EQ(CellTextBitmap(), nullptr); // plain text is drawn directly
    // The line break alone is enough to bring in the shared bitmap, as word wrap is off in both
    // calls.
    DrawTextInRect(canvas, cell, 2, 2, "Ab\r\ncd", 0, /*wordWrap=*/false, /*rightToLeft=*/false);
    ASSERT_NE(CellTextBitmap(), nullptr);
    // The cell is 55 - 5 = 50 pixels wide; the bitmap may be wider.
    EXPECT_GE(CellTextBitmap()->GetWidth(), 50);
    int inked = 0;
    const Rows pixels = Picture(target);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            // Right and bottom are exclusive, so the last pixel inside is (54, 17).
            const bool inside = x >= cell.Left && x < cell.Right && y >= cell.Top && y < cell.Bottom;
            if (pixels[std::size_t(y)][std::size_t(x)] != '.') {
                ASSERT_TRUE(inside) << "ink outside the cell at " << x << "," << y;
                ++inked;
            }
        }
    // Without this the test would also pass if no text were drawn at all.
    EXPECT_GT(inked, 0);
}

TEST_F(UtilityDrawingTest, HandAndDragCursorsAreMadeAtStartUp)
{
    for (TCursor number : {crHand, crDragHand}) {
        HCURSOR cursor = UtilityCursorHandle(number);
        ASSERT_NE(cursor, nullptr) << number;
        IconImage image;
        ASSERT_TRUE(GetIconImage(cursor, image));
        EXPECT_EQ(image.Width, 32);
        EXPECT_EQ(image.Height, 32);
        EXPECT_FALSE(image.IsIcon);
    }
    EXPECT_NE(UtilityCursorHandle(crHand), UtilityCursorHandle(crDragHand));
    EXPECT_EQ(UtilityCursorHandle(crDefault), nullptr);
    FinalizeUtilityRoutines();
    EXPECT_EQ(UtilityCursorHandle(crHand), nullptr);
    // Started again so that TearDown finds the routines initialised, as after SetUp.
    InitializeUtilityRoutines();
}
