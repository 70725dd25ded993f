/*
 * Loads, draws, saves and picks icons, and checks that damaged files are refused. The files are
 * built byte by byte in memory, so the tests know the offset of each field and can change a single
 * one. Most tests pass such bytes through LoadIcon into a TIcon and compare the drawn pixels with
 * small text pictures; the cursor test uses the codec functions directly, since it looks at hot
 * spots and raw bits.
 */
#include "platform/forms/icon.h"

#include "forms_test_support.h"
#include "platform/forms/ico_codec.h"
#include "platform/user/cursors.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {
// Icon files are little-endian, so the low byte goes first: 0x0102 is stored as 02 01.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
// Low half first, for the same byte order. The palette value 0x00FF0000 becomes 00 00 FF 00, which
// is blue, green, red and a reserved byte.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A one-image icon file: 2 x 2, 1 bit, black and red, the bottom-left pixel masked out (and
// black, so the XOR step leaves what is under it).
std::vector<std::uint8_t> SmallIcoFile()
{
    std::vector<std::uint8_t> out;
    Put16(out, 0);                       // reserved
    Put16(out, 1);                       // icon
    Put16(out, 1);                       // one image
    out.insert(out.end(), {2, 2, 2, 0}); // width, height, colours, reserved
    Put16(out, 1);                       // planes
    Put16(out, 1);                       // bits
    // Info header, two palette entries of 4 bytes, two colour rows and two mask rows. Each row is
    // padded to 4 bytes although it holds only 2 bits.
    Put32(out, 40 + 8 + 8 + 8);          // image bytes
    // The image follows the 6-byte file header and one directory entry of 16 bytes.
    Put32(out, 22);                      // image offset
    Put32(out, 40);                      // info header
    Put32(out, 2);                       // width
    Put32(out, 4);                       // height: colour rows and mask rows
    Put16(out, 1);
    Put16(out, 1);
    for (int i = 0; i < 6; ++i)
        Put32(out, 0);      // compression .. important colours
    Put32(out, 0x00000000); // black
    Put32(out, 0x00FF0000); // red
    // Rows are stored bottom up, with the leftmost pixel in the highest bit of the first byte:
    // 0x40 is 01, so palette entry 0 and then entry 1.
    Put32(out, 0x40);       // bottom row: black, red
    Put32(out, 0x80);       // top row: red, black
    Put32(out, 0x80);       // bottom mask: the left pixel is transparent
    Put32(out, 0x00);       // top mask
    return out;
}

// Lets exceptions from the load pass through; the broken-file test depends on that.
void LoadIcon(TIcon& icon, const std::vector<std::uint8_t>& bytes)
{
    TMemoryStream stream;
    LoadBytes(stream, bytes);
    icon.LoadFromStream(&stream);
}
} // namespace

class Icon : public FormsGraphicsTest
{
};

TEST_F(Icon, DrawsThroughItsMask)
{
    TIcon icon;
    LoadIcon(icon, SmallIcoFile());
    EXPECT_EQ(icon.GetWidth(), 2);
    EXPECT_EQ(icon.GetHeight(), 2);
    TBitmap dest;
    Paint(dest, {"yyy", "yyy"});
    dest.GetCanvas()->Draw(1, 0, &icon);
    // Drawn one pixel in from the left, the icon leaves column 0 yellow. Its bottom-left pixel is
    // masked out, so yellow shows there too.
    EXPECT_EQ(Picture(dest), (Rows{"yr#", "yyr"}));
    // An icon that already holds an image can't be resized; a size may only be requested while it
    // is empty, as PicksTheImageNearestTheSystemSize does.
    EXPECT_THROW(icon.SetWidth(16), EInvalidGraphicOperation);
}

TEST_F(Icon, AnIconMadeFromBitmapsSavesAndLoadsBack)
{
    TBitmap color, mask;
    Paint(color, {"##b", "g##"}); // black under the transparent pixels, as icons keep them
    Paint(mask, {"..#", "#.."});  // white: transparent
    mask.SetMonochrome(true);
    // TRUE asks for an icon rather than a cursor, and the two zeros are the hot spot.
    // CreateIconIndirect copies both bitmaps, so color and mask still own theirs.
    ICONINFO info{TRUE, 0, 0, mask.GetHandle(), color.GetHandle()};
    TIcon icon;
    icon.SetHandle(CreateIconIndirect(&info));
    TMemoryStream stream;
    icon.SaveToStream(&stream);
    const std::vector<std::uint8_t> bytes = StreamBytes(stream);

    TIcon loaded;
    LoadIcon(loaded, bytes);
    TBitmap a, b;
    Paint(a, {"...", "..."});
    Paint(b, {"...", "..."});
    a.GetCanvas()->Draw(0, 0, &icon);
    b.GetCanvas()->Draw(0, 0, &loaded);
    EXPECT_EQ(Picture(a), (Rows{"..b", "g.."}));
    EXPECT_EQ(Picture(b), Picture(a));
    TMemoryStream again;
    loaded.SaveToStream(&again);
    EXPECT_EQ(StreamBytes(again), bytes) << "a loaded file is saved as it was read";
}

TEST_F(Icon, AlphaChannelsBlend)
{
    std::vector<std::uint8_t> out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 1);
    out.insert(out.end(), {1, 1, 0, 0});
    Put16(out, 1);
    Put16(out, 32);
    // One 32-bit pixel and one padded mask row; at this depth there is no palette.
    Put32(out, 40 + 4 + 4);
    Put32(out, 22);
    Put32(out, 40);
    Put32(out, 1);
    // Twice the real height of 1, for the colour row and the mask row.
    Put32(out, 2);
    Put16(out, 1);
    Put16(out, 32);
    for (int i = 0; i < 6; ++i)
        Put32(out, 0);
    Put32(out, 0x80FF0000); // half-transparent red, not premultiplied
    Put32(out, 0);          // mask
    TIcon icon;
    LoadIcon(icon, out);
    TBitmap dest;
    Paint(dest, {"."});
    dest.GetCanvas()->Draw(0, 0, &icon);
    const COLORREF pixel = COLORREF(dest.GetCanvas()->GetPixels(0, 0));
    // Alpha 0x80 is 128 of 255. Over white, red stays 255, while green and blue keep 255 * 127 /
    // 255 = 127; the tolerance of 1 allows for rounding.
    EXPECT_EQ(GetRValue(pixel), 255);
    EXPECT_NEAR(GetGValue(pixel), 127, 1);
    EXPECT_NEAR(GetBValue(pixel), 127, 1);
}

TEST_F(Icon, PicksTheImageNearestTheSystemSize)
{
    // Two images: 2 x 2 and a 32 x 32 one; without a request the 32 x 32 one shows.
    TBitmap color, mask;
    color.SetSize(32, 32);
    mask.SetSize(32, 32);
    mask.SetMonochrome(true);
    IcoImage big;
    // The height here is that of the image alone, 32, not doubled as in the file.
    big.Dib.Header = BITMAPINFOHEADER{40, 32, 32, 1, 32, 0, 0, 0, 0, 0, 0};
    big.Dib.Bits.assign(32 * 32 * 4, 0);
    // A mask row of 32 one-bit pixels takes 4 bytes, and there are 32 rows.
    big.Dib.MaskBits.assign(4 * 32, 0);
    const std::vector<std::uint8_t> small = SmallIcoFile();
    const IcoDirectory directory = ReadIcoDirectory(small);
    const IcoImage little = ReadIcoImage(small, directory.Entries[0]);
    // The small image comes first, so simply taking the first entry would fail the 32-pixel check.
    const std::vector<std::uint8_t> both = WriteIco({little, big});

    TIcon icon;
    LoadIcon(icon, both);
    EXPECT_EQ(icon.GetWidth(), 32);
    TIcon asked;
    // Set before loading, the size acts as a request that steers the choice of image.
    asked.SetWidth(2);
    asked.SetHeight(2);
    LoadIcon(asked, both);
    EXPECT_EQ(asked.GetWidth(), 2);
}

TEST_F(Icon, BrokenFilesFailWithTheIconMessage)
{
    const std::vector<std::uint8_t> good = SmallIcoFile();
    // Overwrites bytes in a copy of the good file without changing its length; at() throws if an
    // offset lies past the end.
    auto patched = [&](std::size_t offset, std::vector<std::uint8_t> bytes) {
        std::vector<std::uint8_t> copy = good;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            copy.at(offset + i) = bytes[i];
        return copy;
    };
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // The directory entry starts at byte 6, with the image size at 14 and the image offset at 18;
    // the info header starts at 22. For example, 200 entries would need 6 + 200 * 16 = 3206 bytes,
    // far more than the file has, and an odd height can't be split into equal colour and mask
    // halves.
    const Case cases[] = {
        {"reserved word", patched(0, {1})},
        {"type 3", patched(2, {3})},
        {"no images", patched(4, {0})},
        {"more entries than bytes", patched(4, {200})},
        {"image inside the directory", patched(18, {6})},
        {"image past the end", patched(14, {0xFF, 0xFF})},
        {"odd height", patched(22 + 8, {3})},
        {"depth 3", patched(22 + 14, {3})},
        {"PNG image", patched(22, {0x89, 'P', 'N', 'G'})},
    };
    for (const Case& c : cases) {
        TIcon icon;
        try {
            LoadIcon(icon, c.bytes);
            ADD_FAILURE() << c.what << " loaded";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), "Значок повреждён"_cp) << c.what;
        }
        // A failed load must not leave a half-read image behind.
        EXPECT_TRUE(icon.Empty()) << c.what;
    }
    // Cuts the file at each possible length, from no bytes at all to one byte short, and each cut
    // has to raise the same exception type.
    for (std::size_t size = 0; size < good.size(); ++size) {
        TIcon icon;
        EXPECT_THROW(LoadIcon(icon, {good.begin(), good.begin() + std::ptrdiff_t(size)}), EInvalidGraphic)
            << size;
    }
}

TEST_F(Icon, CursorsKeepTheirHotSpot)
{
    std::vector<std::uint8_t> bytes = SmallIcoFile();
    // In a cursor file the two entry fields that hold planes and bits for an icon hold the hot
    // spot instead, so the colour depth has to come from the info header.
    bytes[2] = 2;  // cursor
    bytes[10] = 1; // hot spot x
    bytes[12] = 1; // hot spot y
    const IcoDirectory directory = ReadIcoDirectory(bytes);
    EXPECT_EQ(directory.Type, kIcoTypeCursor);
    const IcoImage image = ReadIcoImage(bytes, directory.Entries[0]);
    EXPECT_EQ(image.HotX, 1);
    EXPECT_EQ(image.HotY, 1);
    // The type is passed on explicitly, so that the entry is written with the hot spot.
    const std::vector<std::uint8_t> written = WriteIco({image}, kIcoTypeCursor);
    const IcoDirectory again = ReadIcoDirectory(written);
    EXPECT_EQ(again.Type, kIcoTypeCursor);
    const IcoImage reread = ReadIcoImage(written, again.Entries[0]);
    EXPECT_EQ(reread.HotX, 1);
    EXPECT_EQ(reread.HotY, 1);
    EXPECT_EQ(reread.Dib.Bits, image.Dib.Bits);
    EXPECT_EQ(reread.Dib.MaskBits, image.Dib.MaskBits);
}
