/*
 * Checks JPEG images by a round trip: Quadrants paints a known bitmap, Encode turns it into bytes,
 * and Load reads them into a TJPEGImage whose pixels, size and progress are compared. Colours are
 * compared through Near, since the format loses detail. The last tests feed damaged bytes, or
 * headers whose size SetFrameSize has rewritten, and expect EJPEG with the image object left as it
 * was.
 */
#include "platform/forms/jpeg_image.h"

#include "forms_test_support.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace {
// A 16 x 16 picture of four solid quadrants: red, lime, blue, white.
void Quadrants(TBitmap& bitmap)
{
    bitmap.SetSize(16, 16);
    TCanvas* canvas = bitmap.GetCanvas();
    const TColor colors[4] = {clRed, clLime, clBlue, clWhite};
    for (int i = 0; i < 4; ++i) {
        canvas->GetBrush()->SetColor(colors[i]);
        // The remainder gives the column and the quotient the row: i = 2 lands at (0, 8), so blue
        // is at the bottom left.
        canvas->FillRect(Bounds((i % 2) * 8, (i / 2) * 8, 8, 8));
    }
}

// Every call uses an image object of its own, so the settings of one encoding cannot carry over
// into the next.
std::vector<std::uint8_t> Encode(TBitmap& bitmap, int quality, bool grayscale = false,
                                 bool progressive = false)
{
    TJPEGImage jpeg;
    jpeg.Assign(&bitmap);
    jpeg.SetCompressionQuality(quality);
    jpeg.SetGrayscale(grayscale);
    jpeg.SetProgressiveEncoding(progressive);
    TMemoryStream stream;
    jpeg.SaveToStream(&stream);
    return StreamBytes(stream);
}

// Exceptions from LoadFromStream pass through to the caller, which is how the tests for broken
// data see them.
void Load(TJPEGImage& jpeg, const std::vector<std::uint8_t>& bytes)
{
    TMemoryStream stream;
    LoadBytes(stream, bytes);
    jpeg.LoadFromStream(&stream);
}

// Rewrites the size in the frame header: FF C0, length, precision, then height and width,
// big-endian. False when there is no such header.
bool SetFrameSize(std::vector<std::uint8_t>& bytes, int width, int height)
{
    // The search starts after the two-byte start marker, and the bound keeps bytes[i + 8] in
    // range. FF C0 marks a baseline frame; a progressive one uses FF C2 and is not matched.
    for (std::size_t i = 2; i + 9 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            // The high byte goes first: 60000 is 0xEA60 and is written as EA, 60. Sixteen bits
            // limit each side to 65535.
            bytes[i + 5] = std::uint8_t(height >> 8);
            bytes[i + 6] = std::uint8_t(height);
            bytes[i + 7] = std::uint8_t(width >> 8);
            bytes[i + 8] = std::uint8_t(width);
            return true;
        }
    return false;
}

bool Near(COLORREF a, COLORREF b, int tolerance)
{
    // The channel values are promoted to int before the subtraction, so a negative difference
    // reaches abs intact.
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}
} // namespace

class JPEGImage : public FormsGraphicsTest
{
};

TEST_F(JPEGImage, BitmapsRoundTripWithinTheLossOfTheQuality)
{
    TBitmap original;
    Quadrants(original);
    for (bool progressive : {false, true}) {
        TJPEGImage jpeg;
        Load(jpeg, Encode(original, 95, false, progressive));
        EXPECT_EQ(jpeg.GetWidth(), 16);
        EXPECT_EQ(jpeg.GetHeight(), 16);
        TBitmap decoded;
        decoded.Assign(&jpeg);
        // One point in each quadrant, at least three pixels from the borders at 8, where lossy
        // coding may mix neighbouring colours.
        for (const TPoint p : {Point(3, 3), Point(12, 3), Point(3, 12), Point(12, 12)}) {
            const COLORREF want = COLORREF(original.GetCanvas()->GetPixels(p.X, p.Y));
            const COLORREF got = COLORREF(decoded.GetCanvas()->GetPixels(p.X, p.Y));
            EXPECT_TRUE(Near(got, want, 12))
                << std::hex << got << " for " << want << (progressive ? " progressive" : "");
        }
    }
}

TEST_F(JPEGImage, QualityGrayscaleAndScaleDoWhatTheySay)
{
    TBitmap original;
    Quadrants(original);
    EXPECT_LT(Encode(original, 10).size(), Encode(original, 95).size());

    TJPEGImage grey;
    Load(grey, Encode(original, 90, /*grayscale=*/true));
    // The point lies in the red quadrant, so equal channels show that the colour was really
    // dropped.
    const COLORREF pixel = COLORREF(grey.GetBitmap()->GetCanvas()->GetPixels(3, 3));
    EXPECT_EQ(GetRValue(pixel), GetGValue(pixel));
    EXPECT_EQ(GetGValue(pixel), GetBValue(pixel));

    struct Case
    {
        TJPEGScale scale;
        int side;
    };
    for (const Case c : {Case{jsFullSize, 16}, Case{jsHalf, 8}, Case{jsQuarter, 4}, Case{jsEighth, 2}}) {
        TJPEGImage jpeg;
        // The scale is set before loading, and the reported size is the scaled one: 16 / 8 = 2 for
        // jsEighth.
        jpeg.SetScale(c.scale);
        Load(jpeg, Encode(original, 90));
        EXPECT_EQ(jpeg.GetWidth(), c.side) << c.scale;
        EXPECT_EQ(jpeg.GetBitmap()->GetHeight(), c.side) << c.scale;
    }
}

TEST_F(JPEGImage, LoadingReportsItsProgress)
{
    TBitmap original;
    Quadrants(original);
    TJPEGImage jpeg;
    std::vector<std::pair<TProgressStage, int>> stages;
    TRect last;
    jpeg.OnProgress = [&](TObject*, TProgressStage stage, Byte percent, bool, const TRect& rect,
                          const AnsiString&) {
        stages.push_back({stage, percent});
        last = rect;
    };
    Load(jpeg, Encode(original, 80));
    // Exactly two reports are expected, a start at 0 and an end at 100, with no running stage
    // between them.
    EXPECT_EQ(stages, (std::vector<std::pair<TProgressStage, int>>{{psStarting, 0}, {psEnding, 100}}));
    EXPECT_EQ(last, Rect(0, 0, 16, 16));
}

TEST_F(JPEGImage, DrawsItsPictureScaledIntoTheRectangle)
{
    TBitmap original, dest;
    Quadrants(original);
    TJPEGImage jpeg;
    Load(jpeg, Encode(original, 95));
    dest.SetSize(8, 8);
    dest.GetCanvas()->StretchDraw(Rect(0, 0, 8, 8), &jpeg);
    // Halving the picture puts (1, 1) in the red quadrant and (6, 6) in the white one. COLORREF
    // keeps red in the low byte, so 0x0000FF is red.
    EXPECT_TRUE(Near(COLORREF(dest.GetCanvas()->GetPixels(1, 1)), 0x0000FF, 16));
    EXPECT_TRUE(Near(COLORREF(dest.GetCanvas()->GetPixels(6, 6)), 0xFFFFFF, 16));
}

TEST_F(JPEGImage, BrokenFilesFailCleanlyAndLeaveThePicture)
{
    TBitmap original;
    Quadrants(original);
    const std::vector<std::uint8_t> good = Encode(original, 90);
    TJPEGImage jpeg;
    Load(jpeg, good);

    // In order: no data, a foreign signature, a frame header cut short, a file cut after 20 bytes,
    // one cut in half, and one missing its two-byte end marker.
    std::vector<std::vector<std::uint8_t>> broken = {
        {},
        {'B', 'M', 0, 0},
        {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x02},
        {good.begin(), good.begin() + 20},
        {good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2)},
        {good.begin(), good.end() - 2},
    };
    std::vector<std::uint8_t> garbage = good;
    // The first third and the last two bytes stay as they were, so the damage lies between them.
    // This case must be pushed last, because the loop recognises it by its index.
    for (std::size_t i = good.size() / 3; i < good.size() - 2; ++i)
        garbage[i] = std::uint8_t(i * 7);
    broken.push_back(garbage);
    for (std::size_t i = 0; i < broken.size(); ++i) {
        try {
            Load(jpeg, broken[i]);
            // Scrambled scan data can still decode to some picture; what matters is that nothing
            // breaks and the size stays sane.
            EXPECT_EQ(i, broken.size() - 1) << "case " << i << " loaded";
        } catch (const EJPEG& e) {
            EXPECT_FALSE(e.Message().empty()) << "case " << i;
        }
        // The same object goes through all the cases, so a failed load must leave the earlier
        // 16-pixel picture in place.
        EXPECT_EQ(jpeg.GetWidth(), 16) << "case " << i;
    }
}

TEST_F(JPEGImage, OversizedHeadersAreRefusedBeforeDecoding)
{
    TBitmap original;
    Quadrants(original);
    std::vector<std::uint8_t> bytes = Encode(original, 90);
    // 60000 x 60000 is 3.6 billion pixels, more than a signed 32-bit integer can hold. The
    // assertion makes sure that a header was found and changed.
    ASSERT_TRUE(SetFrameSize(bytes, 60000, 60000));
    try {
        TJPEGImage jpeg;
        Load(jpeg, bytes);
        ADD_FAILURE() << "loaded";
    } catch (const EJPEG& e) {
        EXPECT_EQ(e.Message(), "Рисунок JPEG слишком велик"_cp);
    }
    int width = 0, height = 0;
    // Here the side limit of 65535 lets 60000 pass, so the pixel limit of 1000 must cause the
    // refusal.
    EXPECT_THROW(
        ReadJpegSize(bytes, jsFullSize, width, height, JpegLimits{.MaxSide = 65535, .MaxPixels = 1000}),
        EJPEG);
}

// A few hundred bytes that claim 12 million pixels cannot hold them: such a header is refused
// before the decoder allocates and fills the whole picture.
TEST_F(JPEGImage, HeadersClaimingFarMorePixelsThanTheBytesHoldAreRefused)
{
    TBitmap original;
    Quadrants(original);
    std::vector<std::uint8_t> bytes = Encode(original, 90);
    // Fewer than 2000 bytes for 12,000,000 pixels means over 6000 pixels to a byte, which is what
    // the refusal rests on.
    ASSERT_LT(bytes.size(), 2000u);
    ASSERT_TRUE(SetFrameSize(bytes, 4000, 3000));
    TJPEGImage jpeg;
    try {
        Load(jpeg, bytes);
        ADD_FAILURE() << "loaded";
    } catch (const EJPEG& e) {
        EXPECT_EQ(e.Message(), "Рисунок JPEG слишком велик"_cp);
    }
    EXPECT_TRUE(jpeg.GetEmpty());
}
