/*
 * Loads PNG suite files or hand-painted bitmaps into TPNGObject and judges the result by what
 * reaches a bitmap canvas, a reloaded copy or a decoded buffer. Several drawing tests first lay
 * down a known background, so that a pixel the picture left alone can be told from one it painted.
 * The extension lookups depend on a class registry shared by the whole program, so the test that
 * shuts it down has to start it again.
 */
#include "imaging/png_picture.h"

#include "imaging/gdiplus_png_codec.h"
#include "imaging/gif_picture.h"
#include "imaging/png_errors.h"
#include "platform/forms/jpeg_image.h"
#include "platform/forms/picture.h"
#include "platform/gdi/gdiplus.h"
#include "platform/user/clipboard.h"
#include "tests/imaging/libpng_reference.h"
#include "tests/imaging/picture_test_support.h"
#include "tests/support/test_data.h"

namespace {
using PngPictureTest = PictureClassesTest;

// The stream is gone on return, so later reads of the picture depend on png having taken what it
// needs during LoadFromStream.
void LoadPng(TPNGObject& png, const std::string& suiteFile)
{
    TMemoryStream stream;
    LoadBytes(stream, ReadFileBytes(TestDataPath("pngsuite/" + suiteFile)));
    png.LoadFromStream(&stream);
}

// A colour as the canvas reads it, from red, green and blue bytes.
TColor ColourOf(const std::uint8_t* rgb)
{
    // RGB puts red in the low byte, so the bytes 1, 2, 3 give 0x030201. Just three bytes are read,
    // which lets callers point into four-byte RGBA data.
    return TColor(RGB(rgb[0], rgb[1], rgb[2]));
}
} // namespace

TEST_F(PngPictureTest, RegisteredClassesAnswerTheirExtensions)
{
    EXPECT_EQ(GraphicClassOfExtension("png"), ClassOf<TPNGObject>());
    // A leading dot and upper case make no difference to the lookup.
    EXPECT_EQ(GraphicClassOfExtension(".PNG"), ClassOf<TPNGObject>());
    EXPECT_EQ(GraphicClassOfExtension("gif"), ClassOf<TGIFImage>());
    EXPECT_EQ(GraphicClassOfExtension("jpg"), ClassOf<TJPEGImage>());
    EXPECT_NE(GraphicFilter(ClassOf<TGraphic>()).find("Portable Network Graphics (*.png)"), AnsiString::npos);
    EXPECT_NE(GraphicFilter(ClassOf<TGraphic>()).find("CompuServe GIF Image (*.gif)"), AnsiString::npos);
    FinalizeImaging();
    EXPECT_EQ(GraphicClassOfExtension("png"), nullptr);
    EXPECT_EQ(GraphicClassOfExtension("gif"), nullptr);
    InitializeImaging(); // the fixture finalises once more
}

TEST_F(PngPictureTest, OpaqueSuitePicturesDrawTheirOwnPixels)
{
    for (const char* file : {"basn2c08.png", "basn3p04.png", "basn0g02.png", "basn2c16.png"}) {
        TPicture picture;
        picture.LoadFromFile(TestDataPath(std::string("pngsuite/") + file));
        auto* png = dynamic_cast<TPNGObject*>(picture.GetGraphic());
        ASSERT_NE(png, nullptr) << file;
        // Four bytes per pixel, row after row: in a picture 32 wide, pixel (1, 2) starts at (2 *
        // 32 + 1) * 4 = 260.
        const std::vector<std::uint8_t> rgba = PngToRgba(png->Document());
        TBitmap target;
        target.SetSize(png->GetWidth(), png->GetHeight());
        target.GetCanvas()->Draw(0, 0, png);
        for (int y = 0; y < png->GetHeight(); ++y)
            for (int x = 0; x < png->GetWidth(); ++x)
                ASSERT_EQ(
                    target.GetCanvas()->GetPixels(x, y),
                    ColourOf(&rgba[(std::size_t(y) * std::size_t(png->GetWidth()) + std::size_t(x)) * 4]))
                    << file << " at " << x << "," << y;
    }
}

TEST_F(PngPictureTest, AlphaPictureBlendsIntoTheTargetRectangleOnly)
{
    TPNGObject png;
    LoadPng(png, "basn6a08.png"); // 32 x 32, alpha from 0 to 255 across
    ASSERT_EQ(png.TransparencyKind(), PngTransparency::Alpha);
    TBitmap target;
    target.SetSize(80, 80);
    target.GetCanvas()->GetBrush()->SetColor(clBlue);
    target.GetCanvas()->FillRect(TRect{0, 0, 80, 80});
    const TRect rect{10, 10, 74, 42}; // twice as wide as the picture, as tall
    target.GetCanvas()->StretchDraw(rect, &png);
    int changed = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            // Right and bottom are exclusive: the rectangle holds x from 10 to 73 and y from 10 to
            // 41, which is 64 x 32 pixels.
            const bool inside = x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
            const TColor pixel = target.GetCanvas()->GetPixels(x, y);
            if (!inside)
                ASSERT_EQ(pixel, clBlue) << x << "," << y;
            else if (pixel != clBlue)
                ++changed;
        }
    // The right half of the rectangle shows the picture's opaque side.
    EXPECT_NE(target.GetCanvas()->GetPixels(rect.Right - 1, rect.Bottom - 1), clBlue);
    // Pixels of alpha 0 stay blue and are not counted, so the test asks for more than half of the
    // 2048 pixels, not for all.
    EXPECT_GT(changed, 64 * 32 / 2);
}

TEST_F(PngPictureTest, ColourKeyedPictureKeepsTheBackgroundAndBecomesATransparentBitmap)
{
    TPNGObject png;
    LoadPng(png, "tbbn3p08.png");
    ASSERT_EQ(png.TransparencyKind(), PngTransparency::ColourKey);
    const COLORREF key = png.KeyColour();
    TBitmap bitmap;
    png.AssignToBitmap(bitmap);
    EXPECT_TRUE(bitmap.GetTransparent());
    EXPECT_EQ(ColorToRGB(bitmap.GetTransparentColor()), key);
    EXPECT_EQ(bitmap.GetWidth(), png.GetWidth());

    TBitmap target;
    target.SetSize(png.GetWidth(), png.GetHeight());
    target.GetCanvas()->GetBrush()->SetColor(clLime);
    target.GetCanvas()->FillRect(TRect{0, 0, png.GetWidth(), png.GetHeight()});
    target.GetCanvas()->Draw(0, 0, &png);
    int background = 0;
    for (int y = 0; y < png.GetHeight(); ++y)
        for (int x = 0; x < png.GetWidth(); ++x) {
            // A pixel showing the key colour must let the lime through; the rest must keep the
            // picture's own colour.
            const bool keyed = png.GetPixels(x, y) == TColor(key);
            const TColor pixel = target.GetCanvas()->GetPixels(x, y);
            ASSERT_EQ(pixel, keyed ? clLime : png.GetPixels(x, y)) << x << "," << y;
            background += keyed;
        }
    // Without at least one keyed pixel the loop would prove nothing about transparency.
    EXPECT_GT(background, 0);
}

TEST_F(PngPictureTest, BitmapToPngAndBackIsLosslessThroughSaving)
{
    const Rows rows = {"rg.#", "by#.", "....", "#rgb"};
    TBitmap source;
    Paint(source, rows);
    TPNGObject png;
    png.Assign(&source);
    EXPECT_EQ(png.GetWidth(), 4);
    EXPECT_EQ(png.HeaderChunk().ColorType, 2); // a device bitmap becomes 24-bit colour

    TMemoryStream stream;
    png.SaveToStream(&stream);
    // Saving leaves the position at the end of the data and loading starts from the current
    // position, so without the rewind there would be nothing to read.
    stream.SetPosition(0);
    TPNGObject reloaded;
    reloaded.LoadFromStream(&stream);
    TBitmap back;
    reloaded.AssignToBitmap(back);
    EXPECT_EQ(Picture(back), rows);
    EXPECT_FALSE(back.GetTransparent());

    // An 8-bit bitmap becomes a palette image.
    source.SetPixelFormat(pf8bit);
    png.Assign(&source);
    EXPECT_EQ(png.HeaderChunk().ColorType, 3);
    EXPECT_NE(png.GetPalette(), nullptr);
    EXPECT_EQ(DrawnOver(png, Rows(4, "...."), TRect{0, 0, 4, 4}), rows);
}

TEST_F(PngPictureTest, ClipboardTakesTheDrawnBitmap)
{
    TPNGObject png;
    TBitmap source;
    Paint(source, {"rg", "b#"});
    png.Assign(&source);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    Word format = 0;
    HANDLE data = nullptr;
    HPALETTE palette = nullptr;
    // The call fills in its arguments by reference; format and data then go to the clipboard,
    // which owns the handle once SetClipboardData succeeds.
    png.SaveToClipboardFormat(format, data, palette);
    ASSERT_NE(SetClipboardData(format, data), nullptr);
    TPNGObject pasted;
    pasted.LoadFromClipboardFormat(format, GetClipboardData(format), nullptr);
    // Emptying frees the handle, so it has to wait until pasted has read the data.
    EmptyClipboard();
    CloseClipboard();
    // No pixel of the source uses the background's letter, so one left undrawn would show.
    EXPECT_EQ(DrawnOver(pasted, Rows(2, "yy"), TRect{0, 0, 2, 2}), Rows({"rg", "b#"}));
}

TEST_F(PngPictureTest, EmptyPictureAnswersPlainlyAndCannotBeResized)
{
    TPNGObject png;
    EXPECT_TRUE(png.Empty());
    EXPECT_EQ(png.GetWidth(), 0);
    EXPECT_FALSE(png.GetTransparent());
    EXPECT_EQ(png.GetPixels(0, 0), 0);
    // Size, transparency and pixels have plain answers without a header, but asking for the
    // palette throws.
    EXPECT_THROW(png.GetPalette(), EPNGHeaderNotPresent);
    EXPECT_EQ(DrawnOver(png, Rows(2, "yy"), TRect{0, 0, 2, 2}), Rows(2, "yy"));
    EXPECT_THROW(png.SetWidth(3), EPngError);
    // 1000 is too low a limit and is raised to 65535.
    png.SetIdatLimit(1000);
    EXPECT_EQ(png.GetIdatLimit(), 65535u);
}

TEST_F(PngPictureTest, CopiesHaveTheSameChunksAndPixels)
{
    TPNGObject png;
    LoadPng(png, "ctzn0g04.png"); // text chunks of both kinds
    TPNGObject copy;
    copy.Assign(&png);
    // The sizes must match before the loop, which indexes both lists with one counter.
    ASSERT_EQ(copy.ChunkList().size(), png.ChunkList().size());
    for (std::size_t i = 0; i < png.ChunkList().size(); ++i)
        EXPECT_EQ(copy.ChunkList()[i]->ChunkType(), png.ChunkList()[i]->ChunkType()) << i;
    ASSERT_NE(copy.FindChunk<TChunktEXt>(), nullptr);
    EXPECT_EQ(copy.FindChunk<TChunktEXt>()->Key, png.FindChunk<TChunktEXt>()->Key);
    for (int y = 0; y < png.GetHeight(); y += 5)
        for (int x = 0; x < png.GetWidth(); x += 5)
            ASSERT_EQ(copy.GetPixels(x, y), png.GetPixels(x, y));
}

TEST_F(PngPictureTest, GdiplusCodecRoundTripsPremultipliedPixels)
{
    GdiplusPixels image;
    image.Width = 3;
    image.Height = 2;
    // Opaque red, half-transparent green (premultiplied), fully transparent, opaque white, two greys.
    image.Pixels = {0xFFFF0000, 0x80008000, 0x00000000, 0xFFFFFFFF, 0xFF808080, 0x40202020};
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(EncodePngForGdiplus(image, bytes));
    GdiplusPixels decoded;
    ASSERT_TRUE(DecodePngForGdiplus(bytes, decoded));
    EXPECT_EQ(decoded.Width, 3);
    EXPECT_EQ(decoded.Height, 2);
    // PNG stores colour not multiplied by alpha, so encoding divides and decoding multiplies
    // again: grey 32 at alpha 64 becomes about 128 and must return as 32.
    EXPECT_EQ(decoded.Pixels, image.Pixels);
    EXPECT_FALSE(DecodePngForGdiplus(std::vector<std::uint8_t>{1, 2, 3}, decoded));

    // The GDI+ subset reads PNG streams through the codec start-up installed.
    TPNGObject png;
    LoadPng(png, "basn2c08.png");
    EXPECT_TRUE(DecodePngForGdiplus(ReadFileBytes(TestDataPath("pngsuite/basn2c08.png")), decoded));
    // A TColor holds red in its low byte and a GDI+ pixel holds blue there, so the two change
    // places: 0x112233 becomes 0x332211. Alpha is forced to 255 on both sides, which leaves just
    // the colour to compare.
    EXPECT_EQ(decoded.Pixels[0] | 0xFF000000u,
              0xFF000000u | (std::uint32_t(ColorToRGB(png.GetPixels(0, 0))) & 0xFF) << 16 |
                  (std::uint32_t(ColorToRGB(png.GetPixels(0, 0))) & 0xFF00) |
                  (std::uint32_t(ColorToRGB(png.GetPixels(0, 0))) >> 16 & 0xFF));
}
