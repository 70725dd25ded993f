/*
 * Checks bitmaps from pixel formats and scan lines through reading and writing BMP data to
 * drawing, resources and comparison. Pictures are written as rows of letters, one per pixel: r, g,
 * b and y are red, green, blue and yellow, # is black and a dot is white. Paint turns such rows
 * into a bitmap and Picture turns a bitmap back into rows. For the reader, MakeBmp builds files
 * byte by byte from BmpFields, so a test can produce layouts that SaveToStream would not write, as
 * well as broken ones.
 */
#include "platform/forms/bitmap.h"

#include "forms_test_support.h"
#include "platform/classes/classes_errors.h"
#include "platform/classes/resources.h"
#include "platform/forms/bmp_codec.h"
#include "platform/forms/icon.h"
#include "platform/user/cursors.h"
#include "platform/forms/forms_strings.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {
// Low byte first, as BMP files store numbers: 0x1234 becomes 34 12. Bits above the low 16 are
// dropped by the casts.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
// Low half first, which together with Put16 gives four bytes in little-endian order. A height of
// -2 arrives as 0xFFFFFFFE and is written as FE FF FF FF.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The test tables fill this struct by position, so changing the order of the fields would silently
// change what those cases mean.
struct BmpFields
{
    int Width = 2;
    int Height = 2; // negative: top-down
    int Bits = 24;
    std::uint32_t Compression = 0;
    std::vector<std::uint32_t> Colors; // 0x00RRGGBB entries
    std::vector<std::uint32_t> Masks;  // written after the header for BI_BITFIELDS
    // Pixel bytes exactly as stored, in file order and including the padding of each row to a
    // multiple of four bytes. MakeBmp adds no padding of its own.
    std::vector<std::uint8_t> Rows;
};

// A BMP file: file header, 40-byte info header, colours or masks, rows.
std::vector<std::uint8_t> MakeBmp(const BmpFields& fields)
{
    const std::uint32_t tableBytes = std::uint32_t(fields.Colors.size() * 4 + fields.Masks.size() * 4);
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, std::uint32_t(14 + 40 + tableBytes + fields.Rows.size())); // file size
    Put32(out, 0);                                                        // reserved
    Put32(out, 14 + 40 + tableBytes);                                     // offset of the rows
    Put32(out, 40);                                                       // info header size
    Put32(out, std::uint32_t(fields.Width));
    Put32(out, std::uint32_t(fields.Height));
    Put16(out, 1); // planes
    Put16(out, std::uint32_t(fields.Bits));
    Put32(out, fields.Compression);
    Put32(out, std::uint32_t(fields.Rows.size()));
    Put32(out, 0); // pixels per metre
    Put32(out, 0);
    // The number of table entries present. It may be smaller than the depth allows, for example 3
    // in a 4-bit file that could use 16.
    Put32(out, std::uint32_t(fields.Colors.size()));
    Put32(out, 0); // important colours
    for (std::uint32_t mask : fields.Masks)
        Put32(out, mask);
    // An entry 0x00RRGGBB written low byte first comes out as blue, green, red, zero, the order a
    // BMP colour table uses.
    for (std::uint32_t color : fields.Colors)
        Put32(out, color);
    out.insert(out.end(), fields.Rows.begin(), fields.Rows.end());
    return out;
}

void LoadBmp(TBitmap& bitmap, const std::vector<std::uint8_t>& bytes)
{
    TMemoryStream stream;
    LoadBytes(stream, bytes);
    bitmap.LoadFromStream(&stream);
}

std::vector<std::uint8_t> SaveBmp(TBitmap& bitmap)
{
    TMemoryStream stream;
    bitmap.SaveToStream(&stream);
    return StreamBytes(stream);
}
} // namespace

class Bitmap : public FormsGraphicsTest
{
};

TEST_F(Bitmap, ANewSizeIsWhiteAndResizingKeepsWhatFits)
{
    TBitmap bitmap;
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.GetHandle(), nullptr);
    EXPECT_EQ(bitmap.GetPixelFormat(), pfDevice);
    EXPECT_EQ(bitmap.GetHandleType(), bmDDB);
    bitmap.SetSize(3, 2);
    EXPECT_EQ(Picture(bitmap), (Rows{"...", "..."}));
    Paint(bitmap, {"rgb", "#y."});
    // The added column is white and the old pixels stay at the top left; the smaller size below
    // cuts off the right and bottom instead.
    bitmap.SetWidth(4);
    EXPECT_EQ(Picture(bitmap), (Rows{"rgb.", "#y.."}));
    bitmap.SetSize(2, 1);
    EXPECT_EQ(Picture(bitmap), (Rows{"rg"}));
    // A size of zero in one direction is enough to make the bitmap empty again.
    bitmap.SetHeight(0);
    EXPECT_TRUE(bitmap.Empty());
}

TEST_F(Bitmap, PixelFormatsConvertThePicture)
{
    struct Case
    {
        TPixelFormat format;
        TBitmapHandleType type;
        Rows expected;
    };
    // With one bit each pixel goes to the nearer of two colours. Pure green is 255 away from black
    // in one channel but from white in two, so it turns black; yellow is one channel from white
    // and turns white.
    const Case cases[] = {
        {pf1bit, bmDIB, {"###", "#.."}}, // the nearer of black and white
        {pf4bit, bmDIB, {"rgb", "#y."}},   {pf8bit, bmDIB, {"rgb", "#y."}},  {pf15bit, bmDIB, {"rgb", "#y."}},
        {pf16bit, bmDIB, {"rgb", "#y."}},  {pf24bit, bmDIB, {"rgb", "#y."}}, {pf32bit, bmDIB, {"rgb", "#y."}},
        {pfDevice, bmDDB, {"rgb", "#y."}},
    };
    for (const Case& c : cases) {
        TBitmap bitmap;
        // Painting in 32 bits first means that each case converts an existing picture, instead of
        // painting straight into the target format.
        bitmap.SetPixelFormat(pf32bit);
        Paint(bitmap, {"rgb", "#y."});
        bitmap.SetPixelFormat(c.format);
        EXPECT_EQ(bitmap.GetPixelFormat(), c.format) << c.format;
        EXPECT_EQ(bitmap.GetHandleType(), c.type) << c.format;
        EXPECT_EQ(Picture(bitmap), c.expected) << c.format;
    }
}

TEST_F(Bitmap, MonochromeKeepsLightAndDark)
{
    TBitmap bitmap;
    Paint(bitmap, {"y#", ".b"});
    bitmap.SetMonochrome(true);
    EXPECT_TRUE(bitmap.GetMonochrome());
    EXPECT_EQ(Picture(bitmap), (Rows{".#", ".#"}));
    bitmap.SetMonochrome(false);
    EXPECT_FALSE(bitmap.GetMonochrome());
    // Turning monochrome off gives a device bitmap, not the format the bitmap had before.
    EXPECT_EQ(bitmap.GetPixelFormat(), pfDevice);
}

TEST_F(Bitmap, ScanLinesShowAndTakeThePixels)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    Paint(bitmap, {"r.", "#b"});
    auto* top = static_cast<std::uint8_t*>(bitmap.ScanLine(0));
    EXPECT_EQ(top[0], 0x00); // blue, green, red of a red pixel
    EXPECT_EQ(top[2], 0xFF);
    auto* bottom = static_cast<std::uint8_t*>(bitmap.ScanLine(1));
    // Pixels take three bytes here, so pixel 1 starts at byte 3. Its bytes go from FF 00 00 to 00
    // FF 00, and the red byte at index 5 is already zero.
    bottom[3] = 0x00; // the blue pixel becomes green
    bottom[4] = 0xFF;
    EXPECT_EQ(Picture(bitmap), (Rows{"r.", "#g"}));
    // A height of 2 allows rows 0 and 1. Both neighbours of that range must raise, since a pointer
    // outside the pixels would be handed out otherwise.
    EXPECT_THROW(bitmap.ScanLine(2), EInvalidGraphicOperation);
    EXPECT_THROW(bitmap.ScanLine(-1), EInvalidGraphicOperation);

    TBitmap device;
    Paint(device, {"rg"});
    auto* pixels = static_cast<std::uint32_t*>(device.ScanLine(0)); // becomes a 32-bit DIB
    EXPECT_EQ(device.GetHandleType(), bmDIB);
    // The top byte of a 32-bit pixel is masked off because it carries no colour.
    EXPECT_EQ(pixels[1] & 0xFFFFFF, 0x00FF00u);
}

TEST_F(Bitmap, SavedFilesLoadBackAtEveryDepth)
{
    const TPixelFormat formats[] = {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfDevice};
    for (TPixelFormat format : formats) {
        TBitmap bitmap;
        bitmap.SetPixelFormat(pf32bit);
        // Five pixels a row leave a remainder at several depths: in 24 bits a row has 15 bytes and
        // is padded to 16, so wrong padding would shift the second row.
        Paint(bitmap, {"rgb.#", "yy#..", "b.r.g"});
        bitmap.SetPixelFormat(format);
        // Taken after the conversion, because one bit loses the colours. The loaded file is
        // compared with what the format kept, not with what was painted.
        const Rows picture = Picture(bitmap);
        const std::vector<std::uint8_t> bytes = SaveBmp(bitmap);

        TBitmap loaded;
        LoadBmp(loaded, bytes);
        EXPECT_EQ(Picture(loaded), picture) << format;
        // Holds for pfDevice too: a device bitmap is saved as a file and comes back as a DIB.
        EXPECT_EQ(loaded.GetHandleType(), bmDIB);
        EXPECT_EQ(SaveBmp(loaded), bytes) << "a loaded file saves to the same bytes, format " << format;
    }
}

TEST_F(Bitmap, ReadsTheLayoutsWritersUse)
{
    struct Case
    {
        const char* what;
        BmpFields fields;
        Rows expected;
    };
    // The first two cases share their bytes. The first stored row is red (0, 0, FF), green (0, FF,
    // 0) and two padding bytes; it is the bottom row when the height is positive and the top row
    // when it is negative. In the 4-bit case 0x12 0x00 gives indexes 1, 2, 0, hence blue, white,
    // red. In the 1-bit case 0xA5 is 10100101 and the ninth pixel is the top bit of 0x80.
    const Case cases[] = {
        {"bottom-up 24 bits",
         {2, 2, 24, 0, {}, {}, {0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0}},
         {"b.", "rg"}},
        {"top-down 24 bits",
         {2, -2, 24, 0, {}, {}, {0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0}},
         {"rg", "b."}},
        {"4 bits, short table",
         {3, 1, 4, 0, {0xFF0000, 0x0000FF, 0xFFFFFF}, {}, {0x12, 0x00, 0, 0}},
         {"b.r"}},
        {"1 bit", {9, 1, 1, 0, {0x000000, 0xFFFF00}, {}, {0xA5, 0x80, 0, 0}}, {"y#y##y#yy"}},
        {"8 bits", {2, 1, 8, 0, {0x00FF00, 0x000000}, {}, {1, 0, 0, 0}}, {"#g"}},
        {"16 bits 5-6-5", {2, 1, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, {0x00, 0xF8, 0xE0, 0x07}}, {"rg"}},
        {"16 bits 5-5-5", {2, 1, 16, 0, {}, {}, {0x1F, 0x00, 0xE0, 0x03}}, {"bg"}},
        {"32 bits with masks", {1, 1, 32, 3, {}, {0xFF0000, 0xFF00, 0xFF}, {0, 0, 0xFF, 0}}, {"r"}},
    };
    for (const Case& c : cases) {
        TBitmap bitmap;
        // An exception here would leave no picture to compare, so the assertion stops the test and
        // names the layout.
        ASSERT_NO_THROW(LoadBmp(bitmap, MakeBmp(c.fields))) << c.what;
        EXPECT_EQ(Picture(bitmap), c.expected) << c.what;
    }
}

TEST_F(Bitmap, ReadsTheCoreHeader)
{
    // The 14-byte file header, with the rows at 14 + 12 + 6 = 32. The file size field is left at
    // zero, and the reader is expected to accept that.
    std::vector<std::uint8_t> bytes = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 14 + 12 + 6, 0, 0, 0};
    Put32(bytes, 12);                                      // core header size
    Put16(bytes, 2);                                       // width
    Put16(bytes, 1);                                       // height
    Put16(bytes, 1);                                       // planes
    Put16(bytes, 1);                                       // bits
    const std::uint8_t table[] = {0, 0, 0xFF, 0xFF, 0, 0}; // red, blue as 3-byte entries
    bytes.insert(bytes.end(), table, table + 6);
    // The top bits of 0x40 are 0 and 1, so the first pixel takes entry 0, red, and the second
    // takes entry 1, blue.
    const std::uint8_t row[] = {0x40, 0, 0, 0};
    bytes.insert(bytes.end(), row, row + 4);
    TBitmap bitmap;
    LoadBmp(bitmap, bytes);
    EXPECT_EQ(Picture(bitmap), (Rows{"rb"}));
}

TEST_F(Bitmap, BrokenFilesFailWithTheBitmapMessage)
{
    // Two pixels of one byte each are padded to four, so two rows need exactly the 8 bytes given.
    // Each case below starts from this valid file.
    const BmpFields good{2, 2, 8, 0, {0xFF0000, 0x00FF00}, {}, std::vector<std::uint8_t>(8, 1)};
    // Changes the fields before the file is built, so the sizes and offsets in the header agree
    // with the changed vectors.
    auto with = [&](auto change) {
        BmpFields fields = good;
        change(fields);
        return MakeBmp(fields);
    };
    // Overwrites four bytes of the finished file, so the rest of the header no longer matches. A
    // patch can cover two fields: 0x00080002 at offset 26 sets planes to 2 and writes the depth of
    // 8 back unchanged.
    auto patched = [&](std::size_t offset, std::uint32_t value) {
        std::vector<std::uint8_t> bytes = MakeBmp(good);
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Offsets count from the start of the file: 10 is where the rows begin, 14 the header size, 18
    // the width, 46 the number of colours. Rows at 20 would lie inside the headers, which end at
    // 62, and rows at 200 lie beyond the 70 bytes of the file. A count of 300 exceeds the 256
    // colours of 8 bits.
    const Case cases[] = {
        {"signature", patched(0, 0x00004D43)},
        {"zero width", with([](BmpFields& s) { s.Width = 0; })},
        {"negative width", with([](BmpFields& s) { s.Width = -2; })},
        {"zero height", with([](BmpFields& s) { s.Height = 0; })},
        {"depth 7", with([](BmpFields& s) { s.Bits = 7; })},
        {"run-length rows", with([](BmpFields& s) { s.Compression = 1; })},
        {"masks on 24 bits", with([](BmpFields& s) {
             s.Bits = 24;
             s.Compression = 3;
             s.Masks = {0xFF, 0xFF00, 0xFF0000};
         })},
        {"broken mask", with([](BmpFields& s) {
             s.Bits = 16;
             s.Colors = {};
             s.Compression = 3;
             // The first mask, 0xF0F0, has a gap in its bits. The masks do not overlap and the 8
             // row bytes still fit two rows of 16-bit pixels, so the gap is what must be refused.
             s.Masks = {0xF0F0, 0x0F00, 0x000F};
         })},
        {"more colours than the depth has", patched(46, 300)},
        {"planes 2", patched(26, 0x00080002)},
        {"header size 41", patched(14, 41)},
        {"rows before the headers end", patched(10, 20)},
        {"rows past the end", patched(10, 200)},
        {"huge width", patched(18, 0x7FFFFFFF)},
    };
    for (const Case& c : cases) {
        TBitmap bitmap;
        try {
            LoadBmp(bitmap, c.bytes);
            ADD_FAILURE() << c.what << " loaded";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), "Точечный рисунок повреждён"_cp) << c.what;
        }
        // A failed load must not leave a half-read picture behind.
        EXPECT_TRUE(bitmap.Empty()) << c.what;
    }
    // Every truncation of a good file fails the same way.
    const std::vector<std::uint8_t> full = MakeBmp(good);
    // Runs over the lengths 1 to 69. Even the longest fails, although the one byte it lacks is
    // just padding of the last row.
    for (std::size_t size = 1; size < full.size(); ++size) {
        TBitmap bitmap;
        EXPECT_THROW(LoadBmp(bitmap, {full.begin(), full.begin() + std::ptrdiff_t(size)}), EInvalidGraphic)
            << size;
    }
}

TEST_F(Bitmap, PicturesLargerThanTheLimitAreRefusedBeforeAllocating)
{
    // 16384 pixels at one bit take 2048 bytes a row, so the header claims 33554432 bytes of rows
    // while the file brings 16.
    BmpFields fields{16384, 16384, 1, 0, {0, 0xFFFFFF}, {}, {}};
    std::vector<std::uint8_t> bytes = MakeBmp(fields);
    bytes.resize(bytes.size() + 16); // far fewer rows than the header claims
    EXPECT_THROW(ReadBmp(bytes), EInvalidGraphic);
    EXPECT_THROW(ReadBmp(bytes, BmpLimits{.MaxPixels = 1000}), EInvalidGraphic);
    fields.Width = 40;
    fields.Height = 40;
    // 40 pixels at one bit take 5 bytes, padded to 8, for each of 40 rows.
    fields.Rows.assign(8 * 40, 0);
    EXPECT_NO_THROW(ReadBmp(MakeBmp(fields)));
    // The picture has 40 * 40 = 1600 pixels, one more than this limit, while the default limit
    // above lets the same file through.
    EXPECT_THROW(ReadBmp(MakeBmp(fields), BmpLimits{.MaxPixels = 1599}), EInvalidGraphic);
}

TEST_F(Bitmap, LoadingLeavesTheStreamAfterThePicture)
{
    TBitmap first, second;
    Paint(first, {"rg"});
    Paint(second, {"b", "y"});
    TMemoryStream stream;
    first.SaveToStream(&stream);
    second.SaveToStream(&stream);
    // Saving leaves the stream at its end, so it is rewound once. There is no rewind between the
    // two loads: the second works only if the first stopped exactly at the end of its own picture.
    stream.SetPosition(0);
    TBitmap a, b;
    a.LoadFromStream(&stream);
    b.LoadFromStream(&stream);
    EXPECT_EQ(Picture(a), (Rows{"rg"}));
    EXPECT_EQ(Picture(b), (Rows{"b", "y"}));
    EXPECT_EQ(stream.Position(), stream.Size());
}

TEST_F(Bitmap, FormDataKeepsALengthBeforeTheFile)
{
    TBitmap bitmap, copy;
    Paint(bitmap, {"r#", "gb"});
    TMemoryStream stream;
    bitmap.WriteData(&stream);
    const std::vector<std::uint8_t> bytes = StreamBytes(stream);
    std::uint32_t length = 0;
    std::memcpy(&length, bytes.data(), 4);
    // The length counts the file that follows and not its own four bytes.
    EXPECT_EQ(length, bytes.size() - 4);
    stream.SetPosition(0);
    copy.ReadData(&stream);
    EXPECT_EQ(Picture(copy), (Rows{"r#", "gb"}));
    // Low byte first this reads as 65535, far more than the stream holds, so ReadData must refuse
    // it.
    std::memcpy(stream.Memory(), "\xFF\xFF\x00\x00", 4);
    stream.SetPosition(0);
    EXPECT_THROW(copy.ReadData(&stream), EInvalidGraphic);
}

TEST_F(Bitmap, AssignMakesAnIndependentCopy)
{
    for (TPixelFormat format : {pfDevice, pf8bit, pf24bit}) {
        TBitmap original, copy;
        original.SetPixelFormat(format);
        Paint(original, {"rg", "b."});
        original.SetTransparentColor(clLime);
        copy.Assign(&original);
        EXPECT_EQ(copy.GetPixelFormat(), format);
        EXPECT_EQ(copy.GetTransparentColor(), clLime);
        // Draws on the copy after Assign. If both still shared their pixels, the original would
        // turn black at the top left as well.
        copy.GetCanvas()->SetPixels(0, 0, clBlack);
        EXPECT_EQ(Picture(original), (Rows{"rg", "b."})) << format;
        EXPECT_EQ(Picture(copy), (Rows{"#g", "b."})) << format;
    }
}

TEST_F(Bitmap, TransparentDrawingLeavesTheKeyColourOut)
{
    TBitmap sprite, dest;
    Paint(sprite, {"gr", "gg"}); // bottom-left is the automatic key
    EXPECT_EQ(sprite.GetTransparentMode(), tmAuto);
    EXPECT_EQ(sprite.GetTransparentColor(), clLime);
    sprite.SetTransparent(true);
    Paint(dest, {"bbb", "bbb"});
    // Drawn one column to the right, the sprite's red pixel at (1, 0) lands at (2, 0). Its three
    // green pixels match the key and leave the blue below them as it was.
    dest.GetCanvas()->Draw(1, 0, &sprite);
    EXPECT_EQ(Picture(dest), (Rows{"bbr", "bbb"}));

    // Setting a colour also switches the mode from automatic to fixed. Now red is left out and the
    // green pixels are drawn, so the gap appears at (1, 0).
    sprite.SetTransparentColor(clRed);
    EXPECT_EQ(sprite.GetTransparentMode(), tmFixed);
    Paint(dest, {"bbb", "bbb"});
    dest.GetCanvas()->Draw(0, 0, &sprite);
    EXPECT_EQ(Picture(dest), (Rows{"gbb", "ggb"}));
}

TEST_F(Bitmap, MonochromePicturesDrawBlackAndWhiteOnAnyCanvas)
{
    TBitmap mask, dest;
    Paint(mask, {"#.", ".#"});
    mask.SetMonochrome(true);
    Paint(dest, {"rrr", "rrr"});
    // GDI colours a monochrome source with the text and background colours of the target. Blue and
    // yellow are set here so that a Draw which let them through would show in the result.
    dest.GetCanvas()->GetFont()->SetColor(clBlue);
    dest.GetCanvas()->GetBrush()->SetColor(clYellow);
    dest.GetCanvas()->Draw(1, 0, &mask);
    EXPECT_EQ(Picture(dest), (Rows{"r#.", "r.#"}));
}

TEST_F(Bitmap, StretchDrawScalesAndDrawHonoursTheCopyMode)
{
    TBitmap picture, dest;
    Paint(picture, {"rg"});
    Paint(dest, {"....", "...."});
    // The right and bottom edges of a rectangle are exclusive, so this is 4 by 2 and each source
    // pixel covers two columns and two rows.
    dest.GetCanvas()->StretchDraw(Rect(0, 0, 4, 2), &picture);
    EXPECT_EQ(Picture(dest), (Rows{"rrgg", "rrgg"}));
    dest.GetCanvas()->SetCopyMode(cmSrcAnd);
    TBitmap black;
    Paint(black, {"#"});
    dest.GetCanvas()->Draw(3, 1, &black);
    EXPECT_EQ(Picture(dest), (Rows{"rrgg", "rrg#"}));
}

TEST_F(Bitmap, ChangesCanBeGatheredIntoOneEvent)
{
    TBitmap bitmap;
    int changes = 0;
    bitmap.OnChange = [&](TObject*) { ++changes; };
    bitmap.SetSize(2, 2);
    EXPECT_EQ(changes, 1);
    // From here to EndUpdate changes are only noted. Two pixels and a new width then raise one
    // event together, taking the count from 1 to 2.
    bitmap.BeginUpdate();
    bitmap.GetCanvas()->SetPixels(0, 0, clRed);
    bitmap.GetCanvas()->SetPixels(1, 0, clRed);
    bitmap.SetWidth(3);
    EXPECT_EQ(changes, 1);
    bitmap.EndUpdate();
    EXPECT_EQ(changes, 2);
}

TEST_F(Bitmap, LoadsProgramResourcesWithOrWithoutTheFileHeader)
{
    TBitmap source;
    Paint(source, {"rgb", "#.y"});
    const std::vector<std::uint8_t> file = SaveBmp(source);
    const BmpImage image = ReadBmp(file);
    // The same picture without the 14-byte file header, which is how Windows programs store bitmap
    // resources.
    const std::vector<std::uint8_t> dib = WriteDib(image);
    RegisterResource(RT_BITMAP, "FILEFORM", file);
    RegisterResource(RT_BITMAP, "DIBFORM", dib);
    RegisterResource(RT_BITMAP, IntResource{120}, dib);
    // The second name is in lower case although it was registered in upper case: resource names
    // are found regardless of case.
    for (const char* name : {"FILEFORM", "dibform"}) {
        TBitmap bitmap;
        bitmap.LoadFromResourceName(HInstance, name);
        EXPECT_EQ(Picture(bitmap), (Rows{"rgb", "#.y"})) << name;
    }
    TBitmap byId;
    byId.LoadFromResourceID(HInstance, 120);
    EXPECT_EQ(Picture(byId), (Rows{"rgb", "#.y"}));
    try {
        byId.LoadFromResourceName(HInstance, "NOPE");
        ADD_FAILURE() << "loaded";
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), "Resource NOPE not found");
    }
    // Registered resources stay until they are cleared, so they would be visible to later tests.
    ClearResources();
}

TEST_F(Bitmap, AssigningAnotherPictureDrawsItOnWhite)
{
    TBitmap color, mask;
    Paint(color, {"r#", "#b"});
    // An icon is drawn by ANDing the mask and then XORing the colours. White mask with black
    // colour leaves the background alone; another colour there would alter it. On the new white
    // bitmap those two pixels therefore stay white.
    Paint(mask, {"#.", ".#"}); // white: transparent, where the colour picture is black
    mask.SetMonochrome(true);
    ICONINFO info{TRUE, 0, 0, mask.GetHandle(), color.GetHandle()};
    TIcon icon;
    icon.SetHandle(CreateIconIndirect(&info));
    TBitmap bitmap;
    bitmap.Assign(&icon);
    EXPECT_EQ(bitmap.GetWidth(), 2);
    EXPECT_EQ(Picture(bitmap), (Rows{"r.", ".b"}));
}

TEST_F(Bitmap, EqualsComparesTheSavedPictures)
{
    TBitmap a, b, c;
    Paint(a, {"rg"});
    Paint(b, {"rg"});
    Paint(c, {"gr"});
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_FALSE(a.Equals(&c));
    TBitmap empty1, empty2;
    // Two empty bitmaps count as equal, while a picture and an empty one do not, so Equals must
    // cope with having nothing to save.
    EXPECT_TRUE(empty1.Equals(&empty2));
    EXPECT_FALSE(a.Equals(&empty1));
}
