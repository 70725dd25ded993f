/*
 * Drives GIF pictures through parsing, frame decoding, composing on a screen and writing back.
 * Input comes from GifBytes, which assembles a stream block by block, from sample files, or from
 * frames encoded in the test. ParseGif yields a GifImage, which GifComposer then plays one frame
 * per Next() call, reporting the changed area and the pixel bytes it keeps. Later tests pin down
 * the limits: declared sizes far beyond what the data could fill, or too many kept pixels, end in
 * EInvalidGraphicOperation.
 */
#include "imaging/gif_composer.h"
#include "imaging/gif_image.h"
#include "imaging/gif_lzw.h"
#include "imaging/imaging_errors.h"
#include "imaging/stream_bytes.h"
#include "platform/rtl/streams.h"
#include "tests/imaging/libpng_reference.h"
#include "tests/imaging/gif_screen_support.h"
#include "tests/support/test_data.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// Builds GIF bytes field by field.
struct GifBytes
{
    std::vector<std::uint8_t> Bytes;
    GifBytes& Raw(std::initializer_list<int> values)
    {
        // Each value is cut to its low byte, so U16 can pass v >> 8 without masking it.
        for (int v : values)
            Bytes.push_back(std::uint8_t(v));
        return *this;
    }
    GifBytes& Text(std::string_view s)
    {
        Bytes.insert(Bytes.end(), s.begin(), s.end());
        return *this;
    }
    // GIF numbers are stored low byte first: 300 becomes 0x2C, 0x01.
    GifBytes& U16(int v) { return Raw({v & 0xFF, v >> 8}); }
    // Header "GIF89a", a 4 x 2 screen and a global table of 4 colours: black, red, green, blue.
    GifBytes& Start(std::string_view version = "GIF89a")
    {
        // In 0x81 the top bit announces a global colour table and the low three bits, here 1, give
        // its size as 2 << 1 = 4 entries. The two zeros are the background index and the aspect
        // ratio. Changing the number of colours in the next line means changing this byte too.
        Text(version).U16(4).U16(2).Raw({0x81, 0, 0});
        return Raw({0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
    }
    GifBytes& GraphicControl(int packed, int delay, int index)
    {
        // The 4 is the length of the block's body and the last 0 ends the block. In packed, bit 0
        // switches the transparent index on and bits 2 to 4 hold the disposal, so 0x08 | 0x01 is
        // disposal 2 with transparency. The delay counts hundredths of a second.
        return Raw({0x21, 0xF9, 4, packed}).U16(delay).Raw({index, 0});
    }
    // An image of 4 x 2 pixels 0,1,2,3 / 3,2,1,0 (width 0 keeps the screen's).
    GifBytes& Image(int width = 4)
    {
        // The descriptor gives left, top, width and height; its closing 0 means no colour table of
        // the frame's own and no interlacing, so the frame relies on the table from Start().
        Raw({0x2C}).U16(0).U16(0).U16(width).U16(2).Raw({0});
        DibImage dib = MakeDib(4, 2, 4);
        // At 4 bits two pixels share a byte, the left one in the high half: 0x01 is pixel 0
        // followed by pixel 1.
        dib.TopRow(0)[0] = 0x01;
        dib.TopRow(0)[1] = 0x23;
        dib.TopRow(1)[0] = 0x32;
        dib.TopRow(1)[1] = 0x10;
        // The encoder's output already begins with the minimum code size and is cut into
        // sub-blocks, so it can follow the descriptor as it is.
        const auto data = EncodeLZW(dib, false);
        Bytes.insert(Bytes.end(), data.begin(), data.end());
        return *this;
    }
};
}  // namespace

TEST(GifImage, ReadsScreenFramesAndExtensions)
{
    GifBytes gif;
    gif.Start();
    // The loop count sits low byte first after the sub-block length 3 and the marker 1; the last 0
    // ends the extension.
    gif.Raw({0x21, 0xFF, 11}).Text("NETSCAPE2.0").Raw({3, 1, 0xFF, 0xFF, 0});  // loop 65535
    gif.GraphicControl(0x01, 7, 2);                                             // delay 70 ms, green
    gif.GraphicControl(0x08 | 0x01, 3, 1);                                      // restore background, red
    gif.Image(/*width=*/0);
    // no trailer: the data simply ends
    const GifImage image = ParseGif(gif.Bytes);
    EXPECT_EQ(image.FormatVersion, 2);
    EXPECT_EQ(image.LogicalWidth, 4);
    EXPECT_EQ(image.ScreenBackground, RGB(0, 0, 0));
    EXPECT_TRUE(image.LoopFlag);
    // A stored count of 65535 is read as 30000, so the field does not simply repeat the file's
    // number.
    EXPECT_EQ(image.LoopCount, 30000);
    ASSERT_EQ(image.Frames.size(), 1u);
    const GifFrame& frame = image.Frames[0];
    EXPECT_EQ(frame.Item->Width, 4);  // width 0 takes the screen's
    // The two blocks give 7 and 3 hundredths of a second, that is 70 and 30 ms.
    EXPECT_EQ(frame.DelayMs, 70);     // the larger delay of the two
    EXPECT_EQ(frame.Disposal, 2);     // the last one's disposal and transparency
    EXPECT_EQ(frame.TransparentRGB, RGB(255, 0, 0));
    GifFrame decoded = frame;
    const DibImage dib = DecodeFrame(decoded);
    EXPECT_EQ(dib.PixelValue(1, 0), 1u);
    EXPECT_EQ(dib.PixelValue(0, 1), 3u);
}

TEST(GifImage, RefusesBadSignaturesAndUnknownExtensions)
{
    struct Case
    {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
        std::string Message;
    };
    GifBytes unknownLabel;
    // Label 0x02 is no extension the reader knows, and the message must name it as two hex digits.
    unknownLabel.Start().Raw({0x21, 0x02, 0});
    GifBytes strayBlock;
    // A complete one-letter comment comes first, so the reader is at a block boundary when it
    // meets 0x55, which starts neither an extension (0x21), an image (0x2C) nor the trailer
    // (0x3B).
    strayBlock.Start().Raw({0x21, 0xFE, 1, 'a', 0, 0x55});
    const Case cases[] = {
        {"version", GifBytes().Start("GIF88a").Bytes, "Неизвестная версия рисунка GIF"_cp},
        {"not a GIF", GifBytes().Start("PNG89a").Bytes, "Неизвестная версия рисунка GIF"_cp},
        {"extension label", unknownLabel.Bytes, "Неизвестный блок расширения рисунка GIF: 02"_cp},
        {"stray block", strayBlock.Bytes, "Ошибка чтения: данные неполны или повреждены"_cp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Only EInvalidGraphicOperation is caught. Another exception type leaves the loop and
        // fails the test, so the type is checked along with the message.
        try {
            ParseGif(c.Bytes);
            ADD_FAILURE() << "no exception";
        } catch (const EInvalidGraphicOperation& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
    EXPECT_NO_THROW(ParseGif(GifBytes().Start("gif87a").Bytes));  // the signature ignores case
    // A good signature with nothing after it is a read error, not a refused picture: the screen
    // size is missing.
    EXPECT_THROW(ParseGif(GifBytes().Text("GIF89a").Bytes), EReadError);
}

TEST(GifImage, TruncatedImageDataFlagsTheFrame)
{
    GifBytes gif;
    gif.Start().Image();
    // Cuts into the tail of the LZW data. The parser must still return the frame and mark it, not
    // throw.
    gif.Bytes.resize(gif.Bytes.size() - 3);
    GifImage image = ParseGif(gif.Bytes);
    ASSERT_EQ(image.Frames.size(), 1u);
    EXPECT_TRUE(image.Frames[0].Corrupted);
}

TEST(GifImage, WritingAndReadingBackKeepsEveryFrame)
{
    for (const auto& entry : std::filesystem::directory_iterator(TestDataPath("gifsuite"))) {
        if (entry.path().extension() != ".gif")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        GifImage original = ParseGif(ReadFileBytes(entry.path().string()));
        GifImage copy = original;
        GifImage reread = ParseGif(ComposeGif(copy));
        // The loop block is written only for more than one frame, so a single looping frame loses
        // its flag on the way.
        EXPECT_EQ(reread.LoopFlag, original.LoopFlag && original.Frames.size() > 1);
        ASSERT_EQ(reread.Frames.size(), original.Frames.size());
        // Both pictures are played in step, so each comparison below looks at the same frame index
        // on both sides.
        GifComposer before(original), after(reread);
        while (before.Next()) {
            ASSERT_TRUE(after.Next());
            // Writing grows the screen to hold frames that reach past it; the original screen's
            // area must be unchanged.
            ASSERT_GE(after.Width(), before.Width());
            ASSERT_GE(after.Height(), before.Height());
            const std::vector<std::uint8_t> beforeScreen = WholeScreenRgba(before);
            const std::vector<std::uint8_t> afterScreen = WholeScreenRgba(after);
            for (int y = 0; y < before.Height(); ++y) {
                // Rows are found with each screen's own width, as the reread one may be wider:
                // with widths 10 and 12, row 2 starts at byte 80 in one and 96 in the other. Only
                // the first screen's width is then compared.
                const auto* a = beforeScreen.data() + std::size_t(y) * std::size_t(before.Width()) * 4;
                const auto* b = afterScreen.data() + std::size_t(y) * std::size_t(after.Width()) * 4;
                ASSERT_TRUE(std::equal(a, a + before.Width() * 4, b)) << "frame " << before.FrameIndex() << " row " << y;
            }
            const GifFrame& a = original.Frames[before.FrameIndex()];
            const GifFrame& b = reread.Frames[before.FrameIndex()];
            EXPECT_EQ(a.DelayMs, b.DelayMs);
            EXPECT_EQ(a.Disposal, b.Disposal);
            EXPECT_EQ(a.TransparentRGB, b.TransparentRGB);
        }
    }
}

TEST(GifImage, EncodedFramesAndCommentsSurviveWriting)
{
    GifImage image;
    image.FormatVersion = 1;
    for (int bits : {1, 4, 8}) {
        DibImage dib = MakeDib(5 + bits, 3, bits);
        // The factor is odd, so no two entries agree in their low 24 bits and a mixed-up index
        // shows as a wrong colour.
        for (int i = 0; i < (1 << bits); ++i)
            dib.Palette[std::size_t(i)] = std::uint32_t(i * 0x010203);
        for (std::size_t i = 0; i < dib.Pixels.size(); ++i)
            dib.Pixels[i] = std::uint8_t(i * 37);
        GifFrame frame;
        frame.Left = bits;
        EncodeFrame(image, frame, dib);
        image.Frames.push_back(frame);
    }
    image.Comment = {"first line", "second"};
    image.LoopFlag = true;
    image.LoopCount = 3;
    // With withSize the stream is preceded by its own length in 4 bytes, low byte first, not
    // counting those 4. The parser does not expect them, so they are skipped before reading back.
    const std::vector<std::uint8_t> bytes = ComposeGif(image, /*withSize=*/true);
    EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24, int(bytes.size() - 4));
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 10), "GIF89a");  // a comment needs 89a
    GifImage reread = ParseGif(std::span(bytes).subspan(4));
    EXPECT_EQ(reread.Comment, image.Comment);
    EXPECT_EQ(reread.LoopCount, 3);
    ASSERT_EQ(reread.Frames.size(), 3u);
    EXPECT_FALSE(reread.Frames[0].OwnColorTable);  // the first frame's table became the global one
    EXPECT_TRUE(reread.Frames[1].OwnColorTable);
    for (std::size_t i = 0; i < 3; ++i) {
        GifFrame original = image.Frames[i];
        const DibImage a = DecodeFrame(original);
        const DibImage b = DecodeFrame(reread.Frames[i]);
        ASSERT_EQ(a.Width, b.Width);
        for (int y = 0; y < a.Height; ++y)
            for (int x = 0; x < a.Width; ++x)
                ASSERT_EQ(a.Palette[a.PixelValue(x, y)] & 0xFFFFFF, b.Palette[b.PixelValue(x, y)] & 0xFFFFFF);
    }
}

TEST(GifImage, SingleLoopingFrameIsWrittenWithoutTheLoopBlock)
{
    GifImage image = ParseGif(GifBytes().Start().Image().Raw({0x3B}).Bytes);
    image.LoopFlag = true;
    const auto bytes = ComposeGif(image);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find("NETSCAPE2.0"), std::string::npos);
    // A picture without frames cannot be written. Dereferencing the pointer gives an lvalue, which
    // GifImage{} would not be, and the object lives until the call is over.
    EXPECT_THROW(ComposeGif(*std::make_unique<GifImage>()), EInvalidGraphicOperation);
}

TEST(GifImage, ReadsFromTheRuntimesStreams)
{
    const std::vector<std::uint8_t> gif = GifBytes().Start().Image().Raw({0x3B}).Bytes;
    TMemoryStream stream;
    stream.Write("xy", 2);  // bytes before the picture stay unread
    stream.Write(gif.data(), Longint(gif.size()));
    stream.SetPosition(2);
    EXPECT_EQ(ParseGif(ReadRestOfStream(stream)).Frames.size(), 1u);
    stream.SetPosition(2);
    // Exactly gif.size() bytes remain after position 2, so one more must raise an error instead of
    // giving a short result.
    EXPECT_THROW(ReadStreamBytes(stream, Longint(gif.size()) + 1), EReadError);
}

TEST(GifImage, ScreensAboveTheLimitAreNotComposed)
{
    GifImage image = ParseGif(GifBytes().Start().Image().Raw({0x3B}).Bytes);
    image.LogicalWidth = 65535;
    image.LogicalHeight = 65535;
    // The refusal comes from the constructor, before any call of Next().
    EXPECT_THROW(GifComposer{image}, EInvalidGraphicOperation);
}

TEST(GifImage, TrueColourFramesAreReducedBeforeEncoding)
{
    DibImage dib = MakeDib(6, 4, 24);
    const std::uint32_t colours[] = {0x102030, 0xA0B0C0, 0xFF0000};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            // The colours run in diagonal stripes, so neighbouring pixels always differ and a
            // shifted row or column cannot go unnoticed.
            const std::uint32_t c = colours[(x + y) % 3];
            std::uint8_t* p = dib.TopRow(y) + x * 3;
            // 24-bit DIB pixels are stored blue, green, red.
            p[0] = std::uint8_t(c);
            p[1] = std::uint8_t(c >> 8);
            p[2] = std::uint8_t(c >> 16);
        }
    for (bool grey : {false, true}) {
        SCOPED_TRACE(grey ? "grey scale" : "colour");
        GifImage image;
        GifFrame frame;
        frame.GreyScale = grey;
        EncodeFrameFromBitmap(image, frame, dib);
        const DibImage decoded = DecodeFrame(frame);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                const std::uint32_t c = colours[(x + y) % 3];
                const std::uint32_t shown = decoded.Palette[decoded.PixelValue(x, y)] & 0xFFFFFF;
                // The weights add up to 256, so the shift by 8 brings the sum back to 0..255. For
                // 0x102030 it is 77 * 16 + 150 * 32 + 29 * 48 = 7424, which gives 29 and the shown
                // colour 0x1D1D1D.
                const std::uint32_t grey8 = (77 * (c >> 16) + 150 * ((c >> 8) & 0xFF) + 29 * (c & 0xFF)) >> 8;
                // Three colours fit easily into a GIF palette, so the reduction has to return them
                // exactly, not just nearly.
                EXPECT_EQ(shown, grey ? grey8 * 0x010101 : c) << x << ", " << y;
            }
    }
    GifImage image;
    GifFrame frame;
    // A default-made DIB has no picture in it and must be refused.
    EXPECT_THROW(EncodeFrameFromBitmap(image, frame, DibImage{}), EInvalidGraphicOperation);
}

namespace
{
// Runs every step the picture's users take: parse, compose every frame, write back.
void PlayThrough(const std::vector<std::uint8_t>& bytes)
{
    GifImage image = ParseGif(bytes);
    GifComposer composer(image);
    // The body is empty because Next() itself composes the frame.
    while (composer.Next()) {
    }
    // The bytes are dropped; what counts is that writing ends normally or with a library
    // exception.
    ComposeGif(image);
}
} // namespace

TEST(GifImage, KeptCrashersPlayThroughOrFailCleanly)
{
    for (const auto& entry : std::filesystem::directory_iterator(OwnTestDataPath("gif/crashers"))) {
        SCOPED_TRACE(entry.path().filename().string());
        try {
            PlayThrough(ReadFileBytes(entry.path().string()));
        } catch (const Exception&) {
            // A clean refusal is as good as playing it.
        }
    }
}

TEST(GifImage, AZeroWidthScreenComposesWithoutTouchingPixels)
{
    GifImage image = ParseGif(ReadFileBytes(OwnTestDataPath("gif/crashers/zero_width_screen_restore_background.gif")));
    ASSERT_EQ(image.LogicalWidth, 0);
    ASSERT_FALSE(image.Frames.empty());
    // Disposal 2 makes the composer clear the frame's area before the next one, which has to work
    // on a screen without columns too.
    EXPECT_EQ(image.Frames[0].Disposal, 2);
    GifComposer composer(image);
    EXPECT_TRUE(composer.Next());
    EXPECT_TRUE(composer.Changed().IsEmpty());
    while (composer.Next()) {
    }
    EXPECT_FALSE(composer.Next()) << "asking again after the end stays at the end";
    EXPECT_EQ(composer.KeptBytes(), 0u);
}

TEST(GifImage, WorkIsBoundedByTheFileBytesNotTheDeclaredFrameSizes)
{
    // 200 frames of 2048 x 2048 in a few kilobytes: composing them all would touch a billion pixels.
    const std::vector<std::uint8_t> bytes = EmptyFramesGif(2048, 2048, 200);
    ASSERT_LT(bytes.size(), 6000u);
    GifImage image = ParseGif(bytes);
    ASSERT_EQ(image.Frames.size(), 200u);
    GifComposer composer(image);
    std::size_t composed = 0;
    // Parsing and constructing stand outside this check on purpose: the allowance is spent frame
    // by frame in Next(). One frame is 2048 * 2048 = 4194304 pixels, and at most two may be
    // composed before the refusal.
    EXPECT_THROW(
        while (composer.Next()) ++composed, EInvalidGraphicOperation);
    EXPECT_LT(composed, 3u);

    // The same frames at a size the data could fill play through.
    GifImage small = ParseGif(EmptyFramesGif(64, 64, 200));
    GifComposer smallComposer(small);
    composed = 0;
    while (smallComposer.Next())
        ++composed;
    EXPECT_EQ(composed, 200u);
}

TEST(GifImage, SeekingBackComposesAnewAndChangedCoversOnlyTheFrame)
{
    GifBytes gif;
    gif.Start();
    gif.GraphicControl(0x04, 0, 0).Image();           // frame 0: keep, the whole 4 x 2 screen
    gif.GraphicControl(0x04, 0, 0);                    // frame 1: keep, a 1 x 1 frame at (2, 1)
    gif.Raw({0x2C}).U16(2).U16(1).U16(1).U16(1).Raw({0});
    // The first 2 is the minimum code size, the second the sub-block length. Read from the lowest
    // bit in steps of 3, 0x5C 0x01 gives 4 (clear), 3 (the pixel) and 5 (end).
    gif.Raw({2, 2, 0x5C, 0x01, 0});                    // clear, index 3, end
    gif.Raw({0x3B});
    GifImage image = ParseGif(gif.Bytes);
    ASSERT_EQ(image.Frames.size(), 2u);
    GifComposer composer(image);
    composer.SeekTo(1);
    EXPECT_EQ(composer.FrameIndex(), 1u);
    const GifComposer::Area changed = composer.Changed();
    EXPECT_EQ(changed.Left, 2);
    EXPECT_EQ(changed.Top, 1);
    // Right and Bottom lie one past the last pixel, so 2..3 by 1..2 is a single pixel.
    EXPECT_EQ(changed.Right, 3);
    EXPECT_EQ(changed.Bottom, 2);
    const std::vector<std::uint8_t> second = WholeScreenRgba(composer);
    composer.SeekTo(0);
    EXPECT_EQ(composer.FrameIndex(), 0u);
    // Frame 0 has index 1, red, at (2, 1), where frame 1 paints index 3, blue. The screens must
    // therefore differ, and if they did not, frame 1's pixel would have stayed behind.
    EXPECT_NE(WholeScreenRgba(composer), second);
    composer.SeekTo(1);
    EXPECT_EQ(WholeScreenRgba(composer), second);
}

TEST(GifImage, ARestoreToPreviousFrameCostsItsOwnArea)
{
    // A spinner: a 400 x 300 screen, a background kept, then 400 small frames each restoring what
    // was under it. Charged the whole screen twice a frame, these would pass the file's allowance.
    GifImage image;
    image.FormatVersion = 2;
    DibImage background = MakeDib(400, 300, 8);
    background.Palette[0] = 0x00F0F0F0;
    background.Palette[1] = 0x00202020;
    GifFrame first;
    // Disposal 1 leaves the background in place, so it is what each blade's restore brings back.
    first.Disposal = 1;
    EncodeFrame(image, first, background);
    image.Frames.push_back(first);
    const int kFrames = 400;
    for (int i = 0; i < kFrames; ++i) {
        DibImage blade = MakeDib(40, 40, 8);
        blade.Palette = background.Palette;
        for (int y = 0; y < 40; ++y)
            std::fill_n(blade.TopRow(y), 40, std::uint8_t(1));
        GifFrame frame;
        // Disposal 3 puts back what the frame covered. A blade is 40 * 40 = 1600 pixels against
        // 120000 for the whole screen.
        frame.Disposal = 3;
        // The left edge runs from 180 to 215 and then starts again, so the blades span 180 to 255.
        // The limits 175 and 260 checked below leave 5 pixels of slack on both sides.
        frame.Left = 180 + (i % 8) * 5;
        frame.Top = 130;
        EncodeFrame(image, frame, blade);
        image.Frames.push_back(frame);
    }
    image.LogicalWidth = 400;
    image.LogicalHeight = 300;
    GifComposer composer(image);
    ASSERT_TRUE(composer.Next());
    // Taken while only the background is drawn; the expected picture at the end is built from this
    // copy.
    const std::vector<std::uint8_t> backgroundOnly = WholeScreenRgba(composer);
    int composed = 0;
    while (composer.Next()) {
        ++composed;
        const GifComposer::Area changed = composer.Changed();
        EXPECT_GE(changed.Left, 175) << "only the frames' own area changes";
        EXPECT_LE(changed.Right, 260);
    }
    EXPECT_EQ(composed, kFrames);
    composer.SeekTo(1);
    composer.Next(); // frame 2: frame 1 was taken away, frame 2 drawn
    std::vector<std::uint8_t> expected = backgroundOnly;
    const std::uint8_t dark[4] = {0x20, 0x20, 0x20, 0xFF};
    // Frame 2 is the blade with i = 1, at left 185. Frame 1 stood at 180, so columns 180 to 184
    // must show the background again.
    for (int y = 130; y < 170; ++y)
        for (int x = 185; x < 225; ++x)
            std::copy_n(dark, 4, expected.begin() + (y * 400 + x) * 4);
    EXPECT_EQ(WholeScreenRgba(composer), expected) << "what lay under frame 1 came back";
}

TEST(GifImage, FramesThatRepeatTheScreenChangeNothing)
{
    // Frames restoring to the background, each painting over the whole of the last: the screen is
    // not cleared in between, and a frame showing what is already there changes no pixel.
    GifImage image = ParseGif(EmptyFramesGif(64, 64, 5));
    GifComposer composer(image);
    ASSERT_TRUE(composer.Next());
    EXPECT_FALSE(composer.Changed().IsEmpty()) << "the first frame shows the whole screen";
    while (composer.Next())
        EXPECT_TRUE(composer.Changed().IsEmpty()) << composer.FrameIndex();
}

TEST(GifImage, ALargeScreenOfSmallFramesKeepsOnlyWhatTheFramesCover)
{
    GifImage image = ParseGif(LargeScreenSmallFramesGif());
    ASSERT_EQ(image.LogicalWidth, 4096);
    ASSERT_EQ(image.Frames.size(), 2u);
    GifComposer composer(image);
    EXPECT_EQ(composer.Width(), 4096);
    // The covered area and the kept bytes are known from construction on, before the first Next().
    const GifComposer::Area covered = composer.Covered();
    EXPECT_EQ(std::vector<int>({covered.Left, covered.Top, covered.Right, covered.Bottom}),
              std::vector<int>({2000, 2010, 2004, 2012}));
    // The covered bounds are 4 x 2 = 8 pixels, but the two frames are stored as separate pieces of
    // one pixel each.
    EXPECT_EQ(composer.KeptBytes(), 2u * 4u) << "the pixels of the two frames only";
    auto colour = [&](int x, int y) {
        const std::uint8_t* p = composer.PixelAt(x, y);
        return std::vector<int>({p[0], p[1], p[2], p[3]});
    };
    ASSERT_TRUE(composer.Next());
    EXPECT_EQ(colour(2000, 2010), std::vector<int>({0, 0, 255, 255}));
    // Its frame has not been drawn yet, so this pixel is fully transparent although it already has
    // storage.
    EXPECT_EQ(colour(2003, 2011), std::vector<int>({0, 0, 0, 0}));
    ASSERT_TRUE(composer.Next());
    const GifComposer::Area changed = composer.Changed();
    EXPECT_EQ(std::vector<int>({changed.Left, changed.Top, changed.Right, changed.Bottom}),
              std::vector<int>({2003, 2011, 2004, 2012}));
    EXPECT_EQ(colour(2000, 2010), std::vector<int>({0, 0, 255, 255})) << "the first frame is kept";
    EXPECT_EQ(colour(2003, 2011), std::vector<int>({255, 0, 0, 255}));
}

TEST(GifImage, HostileScreensKeepOnlyTheFramesPiecesOrAreRefused)
{
    // Frames far apart keep a piece each, not the bounds of them all; frames that overlap share
    // one. Whatever is left costs at most the kept-pixel limit, and more is refused.
    using A = GifComposer::Area;
    // Neighbours overlap by 10 pixels, so all 80 merge into one piece from 0 to 79 * 50 + 60 =
    // 4010 both ways. That is over 16 million pixels, and the case is refused.
    std::vector<A> chain; // each frame overlaps the next, from corner to corner
    for (int i = 0; i < 80; ++i)
        chain.push_back({i * 50, i * 50, i * 50 + 60, i * 50 + 60});
    std::vector<A> scattered; // one pixel every 64 along the diagonal
    for (int i = 0; i < 64; ++i)
        scattered.push_back({i * 64, i * 64, i * 64 + 1, i * 64 + 1});
    // KeptBytes counts 4 bytes for each kept pixel. Two frames at (10, 10) and (60, 60), each 100
    // wide and high, merge into 150 x 150. A frame from 4000 to 4200 on a 4096 screen keeps 96 x
    // 96.
    struct Case
    {
        const char* Name;
        int Width, Height;
        std::vector<A> Frames;
        std::size_t KeptBytes; // 0: refused
    };
    const Case cases[] = {
        {"two pixels at opposite corners", 4096, 4096, {{0, 0, 1, 1}, {4095, 4095, 4096, 4096}}, 2 * 4},
        {"a pixel in each corner and the middle", 4096, 4096,
         {{0, 0, 1, 1}, {4095, 0, 4096, 1}, {0, 4095, 1, 4096}, {4095, 4095, 4096, 4096}, {2048, 2048, 2049, 2049}},
         5 * 4},
        {"scattered pixels", 4096, 4096, scattered, 64 * 4},
        {"a wide thin screen", 65535, 200, {{0, 0, 2, 2}, {65533, 198, 65535, 200}}, 8 * 4},
        {"two overlapping frames share their bounds", 4096, 4096, {{10, 10, 110, 110}, {60, 60, 160, 160}},
         150 * 150 * 4},
        {"frames reaching past the screen keep what is on it", 4096, 4096, {{4000, 4000, 4200, 4200}}, 96 * 96 * 4},
        {"a chain of overlapping frames across the screen", 4096, 4096, chain, 0},
        {"one frame over the whole of a large screen", 4096, 4096, {{0, 0, 4096, 4096}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GifImage image = ParseGif(FramesAtGif(c.Width, c.Height, c.Frames));
        ASSERT_EQ(image.Frames.size(), c.Frames.size());
        if (c.KeptBytes == 0) {
            // The pieces are worked out when the composer is made, so too large a picture fails
            // here and not during play.
            EXPECT_THROW(GifComposer{image}, EInvalidGraphicOperation);
            continue;
        }
        GifComposer composer(image);
        while (composer.Next()) {
        }
        // Checked after the last frame, so playing must not have added to the storage.
        EXPECT_EQ(composer.KeptBytes(), c.KeptBytes);
    }
}
