#include "controls/foundation/image_list32.h"

#include "controls/foundation/bitmap32.h"
#include "controls/foundation/draw_image.h"
#include "tests/controls/foundation/foundation_test_support.h"

namespace {
using Rows = std::vector<std::string>;
// A 4x4 glyph: a red 2x2 square in the middle, transparent around it.
const Rows kSquare{"....", ".rr.", ".rr.", "...."};
// The half see-through square over white: pink.
const Rows kHalfSquare{"....", ".pp.", ".pp.", "...."};

// A red picture with no alpha and a mask that is white (transparent) around the middle square.
void AddMaskedSquare(TcxImageList& list)
{
    TBitmap image, mask;
    image.SetPixelFormat(pf24bit);
    image.SetSize(4, 4);
    image.GetCanvas()->GetBrush()->SetColor(clRed);
    image.GetCanvas()->FillRect({0, 0, 4, 4});
    mask.SetMonochrome(true);
    mask.SetSize(4, 4);
    mask.GetCanvas()->GetBrush()->SetColor(clWhite);
    mask.GetCanvas()->FillRect({0, 0, 4, 4});
    mask.GetCanvas()->GetBrush()->SetColor(clBlack);
    mask.GetCanvas()->FillRect({1, 1, 3, 3});
    list.AddBitmap(&image, &mask);
}

// The same square carried by alpha alone, half see-through, added without a mask. (Alpha bytes
// that are only 0 and 255 count as no alpha in a masked list.)
void AddAlphaSquare(TcxImageList& list)
{
    TcxBitmap image(4, 4);
    TRGBColors pixels(16, 0);
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 3; ++x)
            pixels[std::size_t(y) * 4 + x] = 0x80800000u;  // red at alpha 128, premultiplied
    image.SetPixels(pixels);
    list.AddBitmap(&image, nullptr);
}

Rows DrawnRows(TcxImageList& list, int index, bool enabled = true)
{
    CanvasBitmap target(4, 4);
    list.Draw(target.Bitmap.GetCanvas(), 0, 0, index, enabled);
    return target.Rows({{clWhite, '.'}, {clBlack, '#'}, {clRed, 'r'}, {TColor(0x7F7FFF), 'p'}});
}
} // namespace

using ImageListTest = FoundationDrawingTest;

TEST_F(ImageListTest, MaskedAndAlphaImagesDrawOnlyTheirOpaquePixels)
{
    TcxImageList list(nullptr);
    list.SetSize(4, 4);
    AddMaskedSquare(list);
    AddAlphaSquare(list);
    EXPECT_TRUE(list.HasAlpha());
    EXPECT_EQ(TcxImageList::GetPixelFormat(list.GetHandle()), 32);
    EXPECT_EQ(DrawnRows(list, 0), kSquare);
    EXPECT_EQ(DrawnRows(list, 1), kHalfSquare);
}

TEST_F(ImageListTest, DisabledImagesTakeTheDisabledLook)
{
    TcxImageList list(nullptr);
    list.SetSize(4, 4);
    AddMaskedSquare(list);
    AddAlphaSquare(list);
    for (int index : {0, 1}) {
        const Rows rows = DrawnRows(list, index, /*enabled=*/false);
        EXPECT_NE(rows[1][1], 'r') << index;
        EXPECT_EQ(rows[0][0], '.') << index;
    }
}

TEST_F(ImageListTest, AssignCopiesEveryImageWithItsMask)
{
    TcxImageList source(nullptr);
    source.SetSize(4, 4);
    AddMaskedSquare(source);
    AddAlphaSquare(source);
    TcxImageList copy(nullptr);
    int changes = 0;
    copy.OnChange = [&](TObject*) { ++changes; };
    copy.Assign(&source);
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(DrawnRows(copy, 0), kSquare);
    EXPECT_EQ(DrawnRows(copy, 1), kHalfSquare);
}

TEST_F(ImageListTest, DrawImageInModeTakesTheGlyphFromTheList)
{
    TcxImageList list(nullptr);
    list.SetSize(4, 4);
    AddMaskedSquare(list);
    CanvasBitmap target(8, 4);
    DrawImageInMode(target.DC(), {4, 0, 8, 4}, {0, 0, 8, 4}, nullptr, &list, 0, idmNormal);
    EXPECT_EQ(target.Rows(), (Rows{"........", ".....rr.", ".....rr.", "........"}));
    // An index outside the list draws nothing.
    DrawImageInMode(target.DC(), {0, 0, 4, 4}, {0, 0, 4, 4}, nullptr, &list, 1, idmNormal);
    EXPECT_EQ(target.Rows()[1], ".....rr.");
}
