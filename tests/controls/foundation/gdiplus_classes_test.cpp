/*
 * Exercises the GDI+ wrappers and the PNG picture built on them: loading, blending, stretching,
 * saving, copying and failing. Pictures travel through memory streams, which have to be rewound to
 * position 0 between writing and reading, and results are read back as pixels from a canvas bitmap
 * or from scan lines. The fixture starts imaging and registers the picture class before each test.
 * Tests that take GDI+ away finalise it themselves, because its availability is remembered between
 * queries.
 */
#include "controls/foundation/gdiplus_classes.h"

#include "controls/foundation/gdiplus_binding.h"
#include "controls/foundation/gdiplus_png_picture.h"
#include "imaging/imaging_startup.h"
#include "imaging/png_document.h"
#include "platform/forms/picture.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/libraries.h"
#include "platform/rtl/streams.h"
#include "tests/controls/foundation/foundation_test_support.h"
#include "tests/support/test_data.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// GDI+ decodes PNG through the picture codecs, whose encoder the PNG picture also needs.
class GdiPlusClassesTest : public FoundationDrawingTest
{
protected:
    // The codecs are started before the picture class is registered, and TearDown undoes the steps
    // in reverse order.
    void SetUp() override
    {
        FoundationDrawingTest::SetUp();
        InitializeImaging();
        InitializeGdiPlusPictures();
    }
    void TearDown() override
    {
        FinalizeGdiPlusPictures();
        FinalizeImaging();
        FoundationDrawingTest::TearDown();
    }
};

// Binary mode keeps newline translation from altering the bytes. A file that cannot be opened
// gives an empty vector and no error, so a wrong path only shows up later, when the bytes are
// decoded.
std::vector<std::uint8_t> FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Leaves the stream rewound, so the caller can load from it at once.
void WriteBytes(TStream& stream, const std::vector<std::uint8_t>& bytes)
{
    stream.WriteBuffer(bytes.data(), Longint(bytes.size()));
    stream.SetPosition(0);
}

// Each channel of two colours within tolerance.
::testing::AssertionResult Near(TColor actual, TColor expected, int tolerance = 2)
{
    // Shifts 0, 8 and 16 visit the three colour bytes; the top byte is ignored. With tolerance 2,
    // a channel of 0x10 is near 0x12 but not 0x13.
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(GdiPlusClassesTest, APngWithAlphaLoadsThroughThePictureAndBlendsOverTheBackground)
{
    const std::string path = TestDataPath("pngsuite/basn6a08.png");
    TPicture picture;
    picture.LoadFromFile(path);
    auto* png = dynamic_cast<TdxPNGImage*>(picture.GetGraphic());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->GetWidth(), 32);
    EXPECT_EQ(png->GetHeight(), 32);
    EXPECT_TRUE(png->GetTransparent());

    // A gradient from dark blue to pale yellow behind the picture, painted by the gradient brush.
    CanvasBitmap target(112, 72);
    {
        // The inner block destroys the GDI+ graphics before ordinary canvas drawing uses the same
        // bitmap, so no GDI+ output is still pending on its device context.
        TdxGPGraphics graphics(target.DC());
        TdxGPLinearGradientBrush brush({0, 0, 112, 72}, 0xFF203070, 0xFFF0E8A0, LinearGradientModeHorizontal);
        ASSERT_EQ(brush.GetStatus(), Ok);
        graphics.FillRectangle(&brush, {0, 0, 112, 72});
        ASSERT_EQ(graphics.GetLastStatus(), Ok);
    }
    // Sampled before the picture is drawn over this spot; the last check needs it to differ from
    // white, which shows that the gradient was there to blend with.
    const TColor background = target.At(20, 20);
    // A copy of the bare gradient, because the blend below needs the colour that stood under each
    // pixel before the picture was drawn.
    CanvasBitmap plain(112, 72);
    plain.Bitmap.Assign(&target.Bitmap);

    target.Bitmap.GetCanvas()->Draw(4, 4, png);
    target.Bitmap.GetCanvas()->StretchDraw({44, 4, 108, 68}, png);
    SaveScreenshot(target.Bitmap, "gdiplus_png_over_gradient");

    // Every pixel of the 1:1 copy is the file's colour blended over what was there.
    PngDocument reference;
    reference.LoadFromBytes(FileBytes(path));
    const std::vector<std::uint8_t> rgba = PngToRgba(reference);
    int transparent = 0, opaque = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Four bytes per pixel, row after row: pixel x = 1, y = 2 starts at (2 * 32 + 1) * 4 =
            // 260.
            const std::uint8_t* p = &rgba[(y * 32 + x) * 4];
            const TColor under = plain.At(x + 4, y + 4);
            int blended[3];
            for (int c = 0; c < 3; ++c) {
                const int back = (under >> (8 * c)) & 0xFF;
                // Adding 127 before the division rounds to the nearest value. Colour 200 at alpha
                // 128 over 100 gives (25600 + 12700 + 127) / 255 = 150.
                blended[c] = (p[c] * p[3] + back * (255 - p[3]) + 127) / 255;
            }
            // A TColor keeps red in its lowest byte, the same order as the RGBA bytes, so the
            // channels are packed without a swap.
            const TColor expected = TColor(blended[0] | blended[1] << 8 | blended[2] << 16);
            ASSERT_TRUE(Near(target.At(x + 4, y + 4), expected)) << "pixel " << x << "," << y;
            // Counts the fully clear and fully solid pixels. Both kinds must turn up, or the loop
            // would not have tested the two ends of the blend.
            transparent += p[3] == 0;
            opaque += p[3] == 255;
        }
    }
    EXPECT_GT(transparent, 0);
    EXPECT_GT(opaque, 0);
    EXPECT_NE(background, clWhite);
}

TEST_F(GdiPlusClassesTest, AStretchSamplesOnePixelShortOfTheSource)
{
    TdxPNGImage png;
    TMemoryStream stream;
    {
        TdxPNGImage source;
        source.Assign(&png);
        EXPECT_TRUE(source.GetEmpty()) << "an empty picture copies as an empty one";
        CanvasBitmap bits(16, 16);
        bits.Bitmap.GetCanvas()->GetBrush()->SetColor(clBlue);
        // Columns 0 to 14 are blue and only column 15 is red, so red in a result means that the
        // last source column was sampled.
        bits.Bitmap.GetCanvas()->FillRect({0, 0, 15, 16});
        bits.Bitmap.GetCanvas()->GetBrush()->SetColor(clRed);
        bits.Bitmap.GetCanvas()->FillRect({15, 0, 16, 16});
        source.Assign(&bits.Bitmap);
        source.SaveToStream(&stream);
    }
    stream.SetPosition(0);
    png.LoadFromStream(&stream);
    ASSERT_EQ(png.GetWidth(), 16);

    // 16 x 16 into 32 x 32 reads a 15 x 15 area: the red column shows only at the very edge.
    CanvasBitmap target(32, 32);
    png.DrawTo(target.DC(), {0, 0, 32, 32});
    // Over a 15 pixel source, column 29 maps to about 29 * 15 / 32 = 13.6, still among the blue
    // columns. Over all 16 it would map to 14.5, halfway to the red one.
    const TColor nearEdge = target.At(29, 8);
    EXPECT_GT(GetBValue(nearEdge), GetRValue(nearEdge)) << std::hex << nearEdge;
    EXPECT_EQ(target.At(0, 0), clBlue);

    // Drawn 1:1 every pixel comes from its own source pixel, the last column red.
    CanvasBitmap same(16, 16);
    png.DrawTo(same.DC(), {0, 0, 16, 16});
    EXPECT_EQ(same.At(15, 3), clRed);
    EXPECT_EQ(same.At(14, 3), clBlue);
}

TEST_F(GdiPlusClassesTest, ABitmapKeepsItsAlphaOnlyWhenItHasThirtyTwoBits)
{
    struct Case
    {
        TPixelFormat Format;
        std::uint32_t ExpectedAlpha;
    };
    // Both cases start from the same 32-bit pixels with alpha 0x80. Going to 24 bits drops the
    // alpha byte, so the image has to report those pixels as opaque, 0xFF.
    for (const Case c : {Case{pf24bit, 0xFF}, Case{pf32bit, 0x80}}) {
        TBitmap bitmap;
        bitmap.SetPixelFormat(pf32bit);
        bitmap.SetSize(3, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                static_cast<std::uint32_t*>(bitmap.ScanLine(y))[x] = 0x80402010u;
        bitmap.SetPixelFormat(c.Format);
        auto image = TdxGPImage::CreateFromBitmap(&bitmap);
        ASSERT_NE(image->GetBits(), nullptr);
        ASSERT_EQ(image->GetBits()->size(), 6u);
        for (std::uint32_t pixel : *image->GetBits())
            EXPECT_EQ(pixel >> 24, c.ExpectedAlpha) << "bits " << BitsOfPixelFormat(c.Format);
        // The colour comes through as 0x402010 in both formats, which also shows that it is not
        // multiplied by the alpha of 0x80.
        EXPECT_EQ(image->GetBits()->front() & 0xFFFFFF, 0x402010u);
    }
}

TEST_F(GdiPlusClassesTest, ABitmapFileLoadsThroughThePngPicture)
{
    CanvasBitmap bitmap(5, 4, clRed);
    TMemoryStream stream;
    bitmap.Bitmap.SaveToStream(&stream);
    stream.SetPosition(0);
    TdxPNGImage png;
    png.LoadFromStream(&stream);
    EXPECT_EQ(png.GetWidth(), 5);
    EXPECT_EQ(png.GetHeight(), 4);
    // An image loaded from a bitmap file keeps its pixels in an array, unlike the decoded PNG
    // further down, whose GetBits is null.
    ASSERT_NE(png.GetImage()->GetBits(), nullptr);
    std::unique_ptr<TBitmap> back = png.GetAsBitmap();
    ASSERT_EQ(back->GetWidth(), 5);
    // The last pixel of the last row. Scan line pixels hold alpha, red, green and blue from the
    // top byte down, so clRed, 0x0000FF as a TColor, reads here as 0xFFFF0000.
    EXPECT_EQ(static_cast<const std::uint32_t*>(back->ScanLine(3))[4], 0xFFFF0000u);

    // A copy of a pixel image shares its pixels; a copy of a decoded one is a native clone.
    TdxPNGImage copy;
    copy.Assign(&png);
    EXPECT_EQ(copy.GetImage()->GetBits(), png.GetImage()->GetBits());
    TMemoryStream saved;
    png.SaveToStream(&saved);
    saved.SetPosition(0);
    TdxPNGImage decoded, decodedCopy;
    decoded.LoadFromStream(&saved);
    decodedCopy.Assign(&decoded);
    EXPECT_EQ(decodedCopy.GetImage()->GetBits(), nullptr);
    // Two separate native handles mean that freeing one picture leaves the other usable.
    EXPECT_NE(decodedCopy.GetImage()->GetHandle(), decoded.GetImage()->GetHandle());
    EXPECT_EQ(decodedCopy.GetWidth(), 5);
}

TEST_F(GdiPlusClassesTest, SavingWritesPngThatReadsBackToTheSamePixels)
{
    // One opaque colour, one half transparent, one fully transparent and opaque white, so the
    // round trip covers both ends of the alpha range and a value between.
    auto pixels = std::make_shared<TdxRGBColors>(TdxRGBColors{0xFF102030u, 0x80402010u, 0x00000000u, 0xFFFFFFFFu});
    TdxPNGImage png;
    {
        TdxPNGImage source;
        TMemoryStream empty;
        source.SaveToStream(&empty);
        EXPECT_EQ(empty.Size(), 0) << "an empty picture writes nothing";
    }
    TMemoryStream stream;
    {
        // Through a bitmap of those pixels, since the picture takes its image from bitmaps and streams.
        TBitmap bitmap;
        bitmap.SetPixelFormat(pf32bit);
        bitmap.SetSize(2, 2);
        // Index i walks two rows of two: i = 3 is row 3 / 2 = 1 and column 3 % 2 = 1.
        for (int i = 0; i < 4; ++i)
            static_cast<std::uint32_t*>(bitmap.ScanLine(i / 2))[i % 2] = (*pixels)[i];
        png.SetBitmap(&bitmap);
        png.SaveToStream(&stream);
    }
    ASSERT_GT(stream.Size(), 8);
    const auto* bytes = static_cast<const std::uint8_t*>(stream.Memory());
    // A PNG signature has one byte before the letters, hence the + 1.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes) + 1, 3), "PNG");

    stream.SetPosition(0);
    TdxPNGImage back;
    back.LoadFromStream(&stream);
    std::unique_ptr<TBitmap> bitmap = back.GetAsBitmap();
    ASSERT_EQ(bitmap->GetWidth(), 2);
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t pixel = static_cast<const std::uint32_t*>(bitmap->ScanLine(i / 2))[i % 2];
        // Alpha has to survive exactly, while each colour channel may be off by one.
        EXPECT_EQ(pixel >> 24, (*pixels)[i] >> 24) << "pixel " << i;
        // Both values have blue in the low byte, the reverse of a real TColor. Near compares byte
        // with byte, so the order makes no difference as long as the two sides agree.
        EXPECT_TRUE(Near(TColor(pixel & 0xFFFFFF), TColor((*pixels)[i] & 0xFFFFFF), 1)) << "pixel " << i;
    }
}

// A stream that claims far more bytes than any picture, without holding them.
class HugeStream : public TStream
{
public:
    using TStream::Seek;
    // Delivers whatever count is asked for and reports no end, so only a check of the size can
    // stop a loader from reading on.
    Longint Read(void* buffer, Longint count) override
    {
        std::memset(buffer, 'x', std::size_t(count));
        FPosition += count;
        return count;
    }
    Longint Write(const void*, Longint) override { return 0; }
    Int64 Seek(Int64 offset, TSeekOrigin origin) override
    {
        // Seeking from the end ignores the offset and lands on 2^40, the size the stream claims.
        FPosition = origin == soBeginning ? offset : origin == soCurrent ? FPosition + offset : Int64(1) << 40;
        return FPosition;
    }
    Int64 Size() override { return Int64(1) << 40; }

private:
    Int64 FPosition = 0;
};

TEST_F(GdiPlusClassesTest, BadBytesFailAsAGdiPlusAssertionAndKeepThePicture)
{
    TdxPNGImage png;
    CanvasBitmap bitmap(3, 3, clLime);
    png.Assign(&bitmap.Bitmap);

    TMemoryStream garbage;
    // Forty bytes are more than the 13 that count as no picture below, so they get as far as GDI+,
    // which recognises no format in them.
    WriteBytes(garbage, std::vector<std::uint8_t>(40, 0x5A));
    try {
        png.LoadFromStream(&garbage);
        FAIL() << "garbage loaded";
    } catch (const EAssertionFailed& e) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. The line number after the prefix is left open, so edits to that source do
        // not break the test.
        EXPECT_EQ(std::string(e.Message()).rfind("Invalid operation in GDI+ (gdiplus_classes.cpp, line ", 0), 0u)
            << e.Message();
    }
    // The old width shows that a failed load leaves the previous picture in place.
    EXPECT_EQ(png.GetWidth(), 3);

    HugeStream huge;
    // A size out of range is refused with a graphic error of its own, not with the GDI+ assertion.
    EXPECT_THROW(png.LoadFromStream(&huge), EInvalidGraphic);
    EXPECT_EQ(png.GetWidth(), 3);

    // Thirteen bytes or fewer are no picture at all.
    TMemoryStream tiny;
    WriteBytes(tiny, std::vector<std::uint8_t>(13, 0x5A));
    // Unlike the two failures above, this load raises nothing and does replace the picture, with
    // an empty one.
    png.LoadFromStream(&tiny);
    EXPECT_TRUE(png.GetEmpty());
}

TEST_F(GdiPlusClassesTest, WithoutGdiPlusThePictureIsNotRegisteredAndLoadsNothing)
{
    EXPECT_EQ(GraphicClassOfExtension("png"), ClassOf<TdxPNGImage>());
    FinalizeGdiPlusPictures();
    EXPECT_EQ(GraphicClassOfExtension("png"), nullptr);

    // GDI+ was already found available during SetUp. Without this call the remembered success
    // would hide that the library is now missing.
    FinalizeGdiPlus();
    SetLibraryAvailable("gdiplus", false);
    InitializeGdiPlusPictures();
    EXPECT_EQ(GraphicClassOfExtension("png"), nullptr);
    CLSID clsid{};
    // The result 1 means that no encoder was found; success is 0.
    EXPECT_EQ(GetEncoderClsid("image/png", clsid), 1);
    TMemoryStream stream;
    WriteBytes(stream, FileBytes(TestDataPath("pngsuite/basn6a08.png")));
    TdxPNGImage png;
    png.LoadFromStream(&stream);
    // Loading without GDI+ does not raise: the picture gets an image object, but one without a
    // native handle, and that counts as empty.
    ASSERT_NE(png.GetImage(), nullptr);
    EXPECT_EQ(png.GetImage()->GetHandle(), nullptr);
    EXPECT_TRUE(png.GetEmpty());
    // Making the library available is not enough, as the failure is remembered; the finalisation
    // drops it so that later tests can load GDI+ again.
    SetLibraryAvailable("gdiplus", true);
    FinalizeGdiPlus();
}

TEST_F(GdiPlusClassesTest, EncodersAreFoundByMimeTypeWhateverTheCase)
{
    CLSID clsid{};
    EXPECT_EQ(GetEncoderClsid("IMAGE/Png", clsid), 0);
    EXPECT_EQ(clsid, kPngEncoderClsid);
    EXPECT_EQ(GetEncoderClsid("image/bmp", clsid), 0);
    EXPECT_EQ(clsid, kBmpEncoderClsid);
    // A mere beginning of a type is no match; the whole name has to agree.
    EXPECT_EQ(GetEncoderClsid("image/pn", clsid), 1);
    EXPECT_EQ(clsid, kBmpEncoderClsid) << "left alone when nothing matches";
}

TEST_F(GdiPlusClassesTest, BrushesAndGraphicsKeepTheirStatusInsteadOfRaising)
{
    TdxGPLinearGradientBrush gradient({0, 0, 10, 10}, 0xFF000000, 0xFFFFFFFF, LinearGradientModeVertical);
    ASSERT_EQ(gradient.GetStatus(), Ok);
    std::unique_ptr<TdxGPBrush> copy = gradient.Clone();
    EXPECT_EQ(copy->GetStatus(), Ok);
    EXPECT_NE(copy->GetHandle(), gradient.GetHandle());
    // Starts at a value that is no brush type, so a call that wrote nothing would be noticed.
    int type = -1;
    EXPECT_EQ(GdiPlus().GdipGetBrushType(copy->GetHandle(), &type), Ok);
    EXPECT_EQ(type, BrushTypeLinearGradient);

    // An empty rectangle makes no gradient; the status says so and the clone carries it.
    TdxGPLinearGradientBrush flat({0, 0, 0, 0}, 0xFF000000, 0xFFFFFFFF, LinearGradientModeHorizontal);
    EXPECT_NE(flat.GetStatus(), Ok);
    EXPECT_EQ(flat.Clone()->GetStatus(), flat.GetStatus());

    // A null device context gives a graphics object that holds an error status, and the
    // constructor does not throw.
    TdxGPGraphics nowhere(nullptr);
    EXPECT_NE(nowhere.GetLastStatus(), Ok);
    CanvasBitmap target(4, 4);
    TdxGPGraphics graphics(target.DC());
    // The failed gradient cannot fill anything, and the graphics object records that failure as
    // its own last status.
    graphics.FillRectangle(&flat, {0, 0, 4, 4});
    EXPECT_NE(graphics.GetLastStatus(), Ok);
    graphics.FillRectangle(copy.get(), {0, 0, 4, 4});
    EXPECT_NE(graphics.GetLastStatus(), Ok) << "a later success does not clear the last failure";
}

} // namespace

namespace {

TEST_F(GdiPlusClassesTest, PicturesAndBrushesOutlivingGdiPlusAreFreedQuietly)
{
    CanvasBitmap bitmap(4, 4, clRed);
    // The objects are held by pointers so that each can be destroyed at a chosen stage: one after
    // the object list is cleared, the other two after GDI+ is shut down.
    auto cleared = std::make_unique<TdxPNGImage>();
    cleared->Assign(&bitmap.Bitmap);
    auto unloaded = std::make_unique<TdxPNGImage>();
    unloaded->Assign(&bitmap.Bitmap);
    auto brush = std::make_unique<TdxGPLinearGradientBrush>(GpRect{0, 0, 4, 4}, 0xFF000000, 0xFFFFFFFF,
                                                            LinearGradientModeHorizontal);

    // The drawing layer cleared its objects away: the picture's native image is gone already.
    ClearGdiplusObjects();
    cleared.reset();
    // GDI+ itself was shut down: nothing is bound to hand the native objects back to.
    FinalizeGdiPlus();
    unloaded.reset();
    brush.reset();
    // The count has to be zero at the end, although two of the objects were destroyed after the
    // shutdown.
    EXPECT_EQ(GdiplusObjectCount(), 0);
}

}  // namespace
