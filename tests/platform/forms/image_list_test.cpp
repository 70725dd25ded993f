/*
 * Checks an image list mainly by what it paints: small bitmaps are built from rows of colour
 * letters, cut into images, drawn on a background and read back as letters. FillList gives several
 * tests the same two-image list, and DrawOn uses a new destination for every call, so one drawing
 * cannot colour the next. The letters seen here are r, g, b and y for red, lime, blue and yellow,
 * with a dot for white and # for black. The remaining tests follow change notices, the stream form
 * and the published properties.
 */
#include "platform/forms/image_list.h"

#include "forms_test_support.h"
#include "platform/classes/type_info.h"
#include "platform/forms/icon.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/system_colors.h"

#include <gtest/gtest.h>

namespace {
// A list of 2 x 2 images with two images: "rg/gb" and "yr/ry", green masked out.
void FillList(TCustomImageList& list)
{
    // The size comes first because the strip is cut by it: a strip 4 pixels wide gives 4 / 2 = 2
    // images.
    list.SetSize(2, 2);
    TBitmap strip;
    Paint(strip, {"rgyr", "gbry"});
    // The result is the index of the first image added, so 0 here, and the count of 2 below, hold
    // only if the list was empty before.
    EXPECT_EQ(list.AddMasked(&strip, clLime), 0);
    EXPECT_EQ(list.GetCount(), 2);
}

// The destination takes its size from the background, so the rows passed in also decide how much
// of the picture can be seen. Masked pixels show up as the background's own letters.
Rows DrawOn(TCustomImageList& list, int index, const Rows& background, int x = 0, int y = 0,
            bool enabled = true)
{
    TBitmap dest;
    Paint(dest, background);
    list.Draw(dest.GetCanvas(), x, y, index, enabled);
    return Picture(dest);
}
} // namespace

class ImageList : public FormsGraphicsTest
{
};

TEST_F(ImageList, AddMaskedCutsTheStripIntoImagesAndLeavesTheKeyColourOut)
{
    TImageList list(nullptr);
    FillList(list);
    // Drawn at x = 1, the image fills columns 1 and 2. Column 0 and the two masked lime pixels
    // keep the white background.
    EXPECT_EQ(DrawOn(list, 0, {"...", "..."}, 1), (Rows{".r.", "..b"}));
    EXPECT_EQ(DrawOn(list, 1, {"##", "##"}), (Rows{"yr", "ry"}));
    // With a background colour set, masked pixels are painted in that colour, so black appears
    // where the white destination showed through before.
    list.SetBkColor(clBlack);
    EXPECT_EQ(DrawOn(list, 0, {"..", ".."}), (Rows{"r#", "#b"}));
}

TEST_F(ImageList, AddTakesWhiteMaskPixelsAsTransparent)
{
    TImageList list(nullptr);
    list.SetSize(2, 2);
    TBitmap image, mask;
    Paint(image, {"rb", "gy"});
    // White mask pixels lie over r and y, which gives way to the black background. The black ones
    // lie over b and g, which stay.
    Paint(mask, {".#", "#."});
    EXPECT_EQ(list.Add(&image, &mask), 0);
    EXPECT_EQ(DrawOn(list, 0, {"##", "##"}), (Rows{"#b", "g#"}));
    // Without a mask every pixel shows.
    EXPECT_EQ(list.Add(&image, nullptr), 1);
    EXPECT_EQ(DrawOn(list, 1, {"##", "##"}), (Rows{"rb", "gy"}));
}

TEST_F(ImageList, DeleteReplaceAndBadIndices)
{
    TImageList list(nullptr);
    FillList(list);
    list.Delete(0);
    EXPECT_EQ(list.GetCount(), 1);
    // The second image has moved down to index 0, so indices kept from before a Delete no longer
    // fit.
    EXPECT_EQ(DrawOn(list, 0, {"..", ".."}), (Rows{"yr", "ry"}));
    TBitmap other;
    Paint(other, {"bb", "b."});
    list.Replace(0, &other, nullptr);
    EXPECT_EQ(DrawOn(list, 0, {"##", "##"}), (Rows{"bb", "b."}));
    // The same picture again, now with white as the key colour: its one white pixel turns
    // transparent and lets the black background through.
    list.ReplaceMasked(0, &other, clWhite);
    EXPECT_EQ(DrawOn(list, 0, {"##", "##"}), (Rows{"bb", "b#"}));
    // One image is left, so 0 is the only valid index. The value 1 tests the boundary, where the
    // index equals the count.
    for (int bad : {-1, 1, 5}) {
        try {
            list.Delete(bad);
            ADD_FAILURE() << bad;
        } catch (const EInvalidOperation& e) {
            EXPECT_EQ(e.Message(), "Invalid ImageList Index");
        }
    }
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(ImageList, StylesAndImageTypes)
{
    TImageList list(nullptr);
    FillList(list);
    // This type draws the mask itself, black for kept pixels and white for transparent ones, and
    // covers the red background completely.
    list.SetImageType(itMask);
    EXPECT_EQ(DrawOn(list, 0, {"rr", "rr"}), (Rows{"#.", ".#"}));
    list.SetImageType(itImage);

    TImageList plain(nullptr);
    plain.SetSize(1, 1);
    TBitmap red;
    Paint(red, {"r"});
    plain.Add(&red, nullptr);
    plain.SetBlendColor(clBlue);
    plain.SetDrawingStyle(dsSelected); // half the blend colour
    TBitmap dest;
    Paint(dest, {"."});
    plain.Draw(dest.GetCanvas(), 0, 0, 0);
    const COLORREF half = COLORREF(dest.GetCanvas()->GetPixels(0, 0));
    // Half of red 255 and half of blue 255 give about 128 and 127. The tolerance of 1 allows for
    // rounding.
    EXPECT_NEAR(GetRValue(half), 128, 1);
    EXPECT_EQ(GetGValue(half), 0);
    EXPECT_NEAR(GetBValue(half), 127, 1);
    plain.SetDrawingStyle(dsFocus); // a quarter
    plain.Draw(dest.GetCanvas(), 0, 0, 0);
    const COLORREF quarter = COLORREF(dest.GetCanvas()->GetPixels(0, 0));
    // The blue share is now a quarter: 255 * 3/4 is about 191 for red and 255 / 4 about 64 for
    // blue. The unmasked image covers the earlier result, so the two blends do not add up.
    EXPECT_NEAR(GetRValue(quarter), 191, 1);
    EXPECT_NEAR(GetBValue(quarter), 64, 1);
}

TEST_F(ImageList, DisabledImagesAreGreyedOutlines)
{
    TImageList list(nullptr);
    list.SetSize(3, 3);
    TBitmap glyph;
    Paint(glyph, {"...", ".#.", "..."});
    list.AddMasked(&glyph, clWhite);
    TBitmap dest;
    // The destination is one pixel larger than the 3 x 3 image each way. The single black pixel at
    // (1, 1) becomes a shadow there and a highlight one pixel right and down; the masked rest
    // stays yellow.
    Paint(dest, {"yyyy", "yyyy", "yyyy", "yyyy"});
    list.Draw(dest.GetCanvas(), 0, 0, 0, /*enabled=*/false);
    const TColor shadow = TColor(GetSysColor(COLOR_BTNSHADOW));
    const TColor highlight = TColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(dest.GetCanvas()->GetPixels(1, 1), shadow);
    EXPECT_EQ(dest.GetCanvas()->GetPixels(2, 2), highlight);
    EXPECT_EQ(dest.GetCanvas()->GetPixels(0, 0), clYellow);
    EXPECT_EQ(dest.GetCanvas()->GetPixels(3, 3), clYellow);
}

TEST_F(ImageList, AlphaImagesBlendByTheirAlpha)
{
    TImageList list(nullptr);
    list.SetSize(2, 1);
    TBitmap image;
    image.SetPixelFormat(pf32bit);
    image.SetSize(2, 1);
    // The rows can be read as 32-bit words only because the bitmap is pf32bit; each word is alpha,
    // red, green, blue from the high byte down.
    auto* pixels = static_cast<std::uint32_t*>(image.ScanLine(0));
    pixels[0] = 0x80800000; // red at half alpha, premultiplied
    pixels[1] = 0xFF0000FF; // opaque blue
    list.Add(&image, nullptr);
    TBitmap dest;
    Paint(dest, {".."});
    list.Draw(dest.GetCanvas(), 0, 0, 0);
    const COLORREF blended = COLORREF(dest.GetCanvas()->GetPixels(0, 0));
    // Premultiplied blending adds the source to the background times (1 - alpha): red is 128 + 127
    // = 255, green is 0 + 127 over white.
    EXPECT_EQ(GetRValue(blended), 255);
    EXPECT_NEAR(GetGValue(blended), 127, 1);
    EXPECT_EQ(dest.GetCanvas()->GetPixels(1, 0), clBlue);
}

TEST_F(ImageList, ImageInfoGivesTheListsOwnBitmapsInAGridOfFour)
{
    TImageList list(nullptr);
    list.SetSize(2, 2);
    TBitmap strip;
    strip.SetSize(12, 2);
    list.Add(&strip, nullptr);
    ASSERT_EQ(list.GetCount(), 6);
    IMAGEINFO info;
    ASSERT_TRUE(ImageList_GetImageInfo(list.GetHandle(), 5, &info));
    // With four images to a row, index 5 falls in column 5 % 4 = 1 and row 5 / 4 = 1, so its 2 x 2
    // cell starts at (2, 2).
    EXPECT_EQ(info.rcImage, Rect(2, 2, 4, 4));
    EXPECT_FALSE(DeleteObject(info.hbmImage)) << "the list keeps its bitmaps selected";
    EXPECT_NE(FindBitmap(info.hbmImage), nullptr);
    EXPECT_FALSE(ImageList_GetImageInfo(list.GetHandle(), 6, &info));
}

TEST_F(ImageList, GetBitmapAndIconsGoBothWays)
{
    TImageList list(nullptr);
    FillList(list);
    TBitmap out;
    Paint(out, {"##", "##"});
    ASSERT_TRUE(list.GetBitmap(1, &out));
    EXPECT_EQ(Picture(out), (Rows{"yr", "ry"}));
    TIcon icon;
    list.GetIcon(0, &icon);
    ASSERT_FALSE(icon.Empty());
    EXPECT_EQ(list.AddIcon(&icon), 2);
    // Image 0 has masked pixels, so equal drawings show that both its colours and its mask
    // survived the trip through the icon.
    EXPECT_EQ(DrawOn(list, 2, {"..", ".."}), DrawOn(list, 0, {"..", ".."}));
}

TEST_F(ImageList, ChangeLinksHearOfChangesAndOfTheListGoing)
{
    // The link is declared outside the inner block so that it outlives the list and can show that
    // the list's destructor cleared Sender.
    TChangeLink link;
    int changes = 0;
    link.OnChange = [&](TObject*) { ++changes; };
    {
        TImageList list(nullptr);
        list.RegisterChanges(&link);
        EXPECT_EQ(link.Sender, &list);
        FillList(list);
        EXPECT_EQ(changes, 1);
        // Changes are held back until EndUpdate, which reports the two deletions as one.
        list.BeginUpdate();
        list.Delete(0);
        list.Delete(0);
        EXPECT_EQ(changes, 1);
        list.EndUpdate();
        EXPECT_EQ(changes, 2);
    }
    EXPECT_EQ(link.Sender, nullptr);
}

TEST_F(ImageList, StreamFormKeepsImagesAndMasks)
{
    TImageList list(nullptr), copy(nullptr);
    FillList(list);
    list.SetBkColor(clBlue);
    TMemoryStream stream;
    list.WriteData(stream);
    const std::vector<std::uint8_t> bytes = StreamBytes(stream);
    ASSERT_GT(bytes.size(), 28u);
    EXPECT_EQ(bytes[0], 'I');
    EXPECT_EQ(bytes[1], 'L');
    stream.SetPosition(0);
    copy.ReadData(stream);
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.GetWidth(), 2);
    // Without a background colour the masked pixels must let the white destination through, which
    // proves that the mask was read back too.
    copy.SetBkColor(clNone);
    EXPECT_EQ(DrawOn(copy, 0, {"..", ".."}), (Rows{"r.", ".b"}));
    EXPECT_EQ(DrawOn(copy, 1, {"..", ".."}), (Rows{"yr", "ry"}));
    // ReadData must stop exactly at the end of its own data.
    EXPECT_EQ(stream.Position(), stream.Size());

    // Cuts range from nothing to one byte short. The earlier check that the stream is longer than
    // 28 bytes makes the cut at 28 a real one.
    for (std::size_t size :
         {std::size_t(0), std::size_t(10), std::size_t(28), bytes.size() / 2, bytes.size() - 1}) {
        TMemoryStream broken;
        LoadBytes(broken, {bytes.begin(), bytes.begin() + std::ptrdiff_t(size)});
        try {
            copy.ReadData(broken);
            ADD_FAILURE() << size << " read";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), "Не удалось прочитать список рисунков"_cp);
        }
    }
}

TEST_F(ImageList, PublishedPropertiesAndSizeRules)
{
    TImageList list(nullptr);
    // Setting by name goes through the type information, and the plain getter then confirms that
    // the value arrived.
    SetEnumProp(&list, "DrawingStyle", "dsTransparent");
    EXPECT_EQ(list.GetDrawingStyle(), dsTransparent);
    SetOrdProp(&list, "Width", 24);
    EXPECT_EQ(list.GetWidth(), 24);
    EXPECT_THROW(list.SetHeight(0), EInvalidOperation);
    FillList(list);
    list.SetSize(4, 4); // a new size empties the list
    EXPECT_EQ(list.GetCount(), 0);
}
