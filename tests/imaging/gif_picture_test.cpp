/*
 * Checks that a TGIFImage built from a bitmap keeps its pixels, key colour, comment and frames
 * when it is saved, reloaded, shared, written as form data or put on the clipboard. Many tests
 * start from the small kFlag bitmap, which MakeFlag turns into a one-frame GIF. The bytes travel
 * through SavedBytes and LoadBytes, and DrawnOver paints the result over a ground of y letters for
 * comparison. A y left in the result marks a pixel the GIF did not paint, so transparency and
 * missing pixels both show up there.
 */
#include "imaging/gif_picture.h"

#include "imaging/imaging_strings.h"
#include "platform/forms/picture.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/global_memory.h"
#include "platform/user/clipboard.h"
#include "tests/imaging/picture_test_support.h"
#include "tests/support/test_data.h"

#include <cstdio>
#include <filesystem>

namespace {
// No letter here is y, so a y in a drawn result can come just from the ground. The dots are white:
// the transparency test keys clWhite, and those two pixels are the ones that turn to y.
const Rows kFlag = {
    "rrgg",
    "rrgg",
    "bb..",
    "bb##",
};

class GifPictureTest : public PictureClassesTest
{
protected:
    // A one-frame GIF made from the flag bitmap.
    void MakeFlag(TGIFImage& gif)
    {
        // The bitmap dies when this helper returns, so whatever the tests draw later must come
        // from data the GIF holds itself.
        TBitmap bitmap;
        Paint(bitmap, kFlag);
        gif.Assign(&bitmap);
    }
};

std::vector<std::uint8_t> SavedBytes(TGraphic& graphic)
{
    // An exception from SaveToStream passes straight to the caller; the test of empty images
    // relies on that.
    TMemoryStream stream;
    graphic.SaveToStream(&stream);
    return StreamBytes(stream);
}
} // namespace

TEST_F(GifPictureTest, BitmapSavedAndReloadedDrawsTheSamePixels)
{
    TGIFImage gif;
    MakeFlag(gif);
    EXPECT_EQ(gif.Count(), 1);
    EXPECT_EQ(gif.GetWidth(), 4);
    // One frame without a key colour stays at version 1; the last test sees 2 once a second frame
    // is appended.
    EXPECT_EQ(gif.GetFormatVersion(), 1);
    const std::vector<std::uint8_t> bytes = SavedBytes(gif);
    // An ASSERT, since the string below reads three bytes and a shorter vector would be read past
    // its end.
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "GIF");

    TGIFImage reloaded;
    TMemoryStream stream;
    LoadBytes(stream, bytes);
    reloaded.LoadFromStream(&stream);
    EXPECT_EQ(reloaded.GetWidth(), 4);
    EXPECT_EQ(reloaded.GetHeight(), 4);
    // The target rectangle has the picture's own size, so no scaling can hide a shifted row or
    // column.
    EXPECT_EQ(DrawnOver(reloaded, Rows(4, "yyyy"), TRect{0, 0, 4, 4}), kFlag);
    // Saving what was read gives the same bytes back.
    EXPECT_EQ(SavedBytes(reloaded), bytes);
}

TEST_F(GifPictureTest, LoadsThroughThePictureByExtensionAndDrawsScaled)
{
    TGIFImage gif;
    MakeFlag(gif);
    // The extension matters: LoadFromFile gets nothing but the path to choose a graphic class
    // from, and the cast below checks that choice.
    const std::string path = (std::filesystem::temp_directory_path() / "imgclasses_flag.gif").string();
    gif.SaveToFile(path);
    TPicture picture;
    picture.LoadFromFile(path);
    // Removed before the first ASSERT, which would leave the test on failure and the file on disk.
    // It also shows that the loaded picture no longer needs its file.
    std::filesystem::remove(path);
    auto* loaded = dynamic_cast<TGIFImage*>(picture.GetGraphic());
    ASSERT_NE(loaded, nullptr);
    // Four pixels drawn into eight make each source pixel a two by two block: the row "bb.."
    // becomes two rows of "bbbb....".
    const Rows expected = {
        "rrrrgggg", "rrrrgggg", "rrrrgggg", "rrrrgggg", "bbbb....", "bbbb....", "bbbb####", "bbbb####",
    };
    EXPECT_EQ(DrawnOver(*loaded, Rows(8, "yyyyyyyy"), TRect{0, 0, 8, 8}), expected);
}

TEST_F(GifPictureTest, TransparentColourLeavesTheBackground)
{
    TBitmap bitmap;
    Paint(bitmap, kFlag);
    // Key colour and switch are set on the bitmap before Assign, because the GIF takes both over
    // from it at that moment.
    bitmap.SetTransparentColor(clWhite);
    bitmap.SetTransparent(true);
    TGIFImage gif;
    gif.Assign(&bitmap);
    ASSERT_TRUE(gif.GetTransparent());
    // Through the file too: the key travels in the graphic control extension.
    TGIFImage reloaded;
    TMemoryStream stream;
    LoadBytes(stream, SavedBytes(gif));
    reloaded.LoadFromStream(&stream);
    EXPECT_EQ(reloaded.Frame(0)->GetTransparentRGB(), clWhite);
    // Only the third row differs from kFlag: the two white pixels of "bb.." are skipped, so the
    // ground shows and the row reads "bbyy".
    const Rows expected = {"rrgg", "rrgg", "bbyy", "bb##"};
    EXPECT_EQ(DrawnOver(reloaded, Rows(4, "yyyy"), TRect{0, 0, 4, 4}), expected);
    // With the graphic's own switch off the key is drawn.
    reloaded.SetTransparent(false);
    EXPECT_EQ(DrawnOver(reloaded, Rows(4, "yyyy"), TRect{0, 0, 4, 4}), kFlag);
}

TEST_F(GifPictureTest, CopiesShareTheImageData)
{
    TGIFImage gif;
    MakeFlag(gif);
    gif.SetComment({"first"});
    TGIFImage copy;
    copy.Assign(&gif);
    EXPECT_EQ(copy.SharedData(), gif.SharedData());
    // Two holders, gif and copy, counted on the one object both refer to. Assigning from another
    // TGIFImage adds a reference instead of copying frames.
    EXPECT_EQ(copy.SharedData()->RefCount(), 2);
    EXPECT_TRUE(copy.Equals(&gif));
    EXPECT_EQ(copy.Comment(), std::vector<std::string>{"first"});
    EXPECT_EQ(DrawnOver(copy, Rows(4, "yyyy"), TRect{0, 0, 4, 4}), kFlag);

    TGIFImage other;
    MakeFlag(other);
    EXPECT_FALSE(other.Equals(&gif)); // same pixels, other data

    copy.ResetImage(); // lets go of the shared data; the source keeps it
    EXPECT_EQ(gif.SharedData()->RefCount(), 1);
    EXPECT_EQ(gif.Comment(), std::vector<std::string>{"first"});
    EXPECT_TRUE(copy.Empty());
}

TEST_F(GifPictureTest, AnimatedSuiteFileKeepsItsFramesThroughSaving)
{
    TPicture picture;
    picture.LoadFromFile(TestDataPath("gifsuite/animated_loop.gif"));
    auto* gif = dynamic_cast<TGIFImage*>(picture.GetGraphic());
    ASSERT_NE(gif, nullptr);
    // With a single frame the loop below could not tell whether frames keep their order and their
    // own delays.
    ASSERT_GT(gif->Count(), 1);
    EXPECT_TRUE(gif->GetLoopFlag());
    EXPECT_EQ(gif->GetCurrentFrame(), 0);

    TGIFImage reloaded;
    TMemoryStream stream;
    LoadBytes(stream, SavedBytes(*gif));
    reloaded.LoadFromStream(&stream);
    // An ASSERT, because the loop uses one index for both images.
    ASSERT_EQ(reloaded.Count(), gif->Count());
    EXPECT_TRUE(reloaded.GetLoopFlag());
    for (Integer i = 0; i < gif->Count(); ++i) {
        gif->SetCurrentFrame(i);
        reloaded.SetCurrentFrame(i);
        TBitmap a, b;
        // A bitmap assigned from a GIF receives the selected frame, so both images have to be
        // moved to frame i first.
        a.Assign(gif);
        b.Assign(&reloaded);
        ASSERT_EQ(a.GetWidth(), b.GetWidth()) << "frame " << i;
        // Steps of seven in both directions visit x and y at 0, 7, 14 and so on, about one pixel
        // in 49, which keeps the number of GetPixels calls low.
        for (int y = 0; y < a.GetHeight(); y += 7)
            for (int x = 0; x < a.GetWidth(); x += 7)
                ASSERT_EQ(a.GetCanvas()->GetPixels(x, y), b.GetCanvas()->GetPixels(x, y))
                    << "frame " << i << " at " << x << "," << y;
        EXPECT_EQ(reloaded.Frame(i)->GetDelayMs(), gif->Frame(i)->GetDelayMs());
    }
}

TEST_F(GifPictureTest, FormDataCarriesASizePrefix)
{
    TGIFImage gif;
    MakeFlag(gif);
    TMemoryStream stream;
    gif.WriteData(&stream);
    const std::vector<std::uint8_t> data = StreamBytes(stream);
    ASSERT_GT(data.size(), 4u);
    // The prefix is little-endian and does not count its own four bytes. A size of 300 is stored
    // as 44, 1, 0, 0 and comes back as 44 + 256. The top byte is cast first because shifting it by
    // 24 as a signed int could reach the sign bit.
    const std::uint32_t size = data[0] | data[1] << 8 | data[2] << 16 | std::uint32_t(data[3]) << 24;
    EXPECT_EQ(size, data.size() - 4);
    // Bytes after the picture stay unread.
    stream.WriteBuffer("tail", 4);
    stream.SetPosition(0);
    TGIFImage read;
    read.ReadData(&stream);
    // ReadData has to stop at prefix plus size, four bytes before the end here. Reading on would
    // swallow whatever a form stream holds next.
    EXPECT_EQ(stream.Position(), Int64(data.size()));
    EXPECT_EQ(DrawnOver(read, Rows(4, "yyyy"), TRect{0, 0, 4, 4}), kFlag);
}

TEST_F(GifPictureTest, ClipboardCarriesTheBitmapAndTheWholeGif)
{
    TGIFImage gif;
    MakeFlag(gif);
    SavedBytes(gif); // encodes the frame, so the GIF data goes on the clipboard too
    ASSERT_NE(GifClipboardFormat(), 0u);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    Word format = 0;
    HANDLE data = nullptr;
    HPALETTE palette = nullptr;
    // The bitmap comes back through format and data, while the GIF bytes are put on the clipboard
    // by the call itself. The clipboard must therefore be open and already emptied; emptying it
    // afterwards would lose them.
    gif.SaveToClipboardFormat(format, data, palette);
    EXPECT_EQ(format, CF_BITMAP);
    // Once this succeeds the system owns the handle, so the test must not free it.
    ASSERT_NE(SetClipboardData(format, data), nullptr);
    ASSERT_TRUE(IsClipboardFormatAvailable(GifClipboardFormat()));
    EXPECT_TRUE(TPicture::SupportsClipboardFormat(Word(GifClipboardFormat())));

    TPicture picture;
    picture.LoadFromClipboardFormat(Word(GifClipboardFormat()), GetClipboardData(GifClipboardFormat()),
                                    nullptr);
    auto* pasted = dynamic_cast<TGIFImage*>(picture.GetGraphic());
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetCurrentFrame(), 0);
    EXPECT_EQ(DrawnOver(*pasted, Rows(4, "yyyy"), TRect{0, 0, 4, 4}), kFlag);

    // A plain bitmap on the clipboard becomes a one-frame GIF.
    TGIFImage fromBitmap;
    fromBitmap.LoadFromClipboardFormat(CF_BITMAP, GetClipboardData(CF_BITMAP), nullptr);
    EXPECT_EQ(fromBitmap.Count(), 1);
    EXPECT_EQ(DrawnOver(fromBitmap, Rows(4, "yyyy"), TRect{0, 0, 4, 4}), kFlag);
    // Emptying invalidates the handles GetClipboardData returned, so it has to wait until both
    // loads are done.
    EmptyClipboard();
    CloseClipboard();
}

TEST_F(GifPictureTest, SizeCannotBeSetAndEmptyImagesAnswerPlainly)
{
    TGIFImage gif;
    EXPECT_TRUE(gif.Empty());
    EXPECT_EQ(gif.GetWidth(), 0);
    EXPECT_EQ(gif.LogicalWidth(), 0);
    EXPECT_FALSE(gif.GetTransparent());
    // A try block instead of EXPECT_THROW, since the message is checked as well as the type.
    try {
        gif.SetWidth(5);
        FAIL() << "no exception";
    } catch (const EInvalidGraphicOperation& e) {
        EXPECT_EQ(e.Message(), "Cannot change the Size of a GIF image");
    }
    EXPECT_THROW(SavedBytes(gif), EInvalidGraphicOperation); // "No GIF Data to write"
    TMemoryStream junk;
    // A signature with an unknown version and nothing behind it, so there is no screen descriptor
    // to read either.
    LoadBytes(junk, {'G', 'I', 'F', '9', '9', 'a'});
    EXPECT_THROW(gif.LoadFromStream(&junk), EInvalidGraphicOperation);
}

TEST_F(GifPictureTest, LoadingReportsItsStartAndEnd)
{
    TGIFImage gif;
    MakeFlag(gif);
    const std::vector<std::uint8_t> bytes = SavedBytes(gif);
    std::vector<std::pair<TProgressStage, int>> stages;
    AnsiString lastMessage;
    TGIFImage loaded;
    // The callback writes to stages and lastMessage, which are declared before loaded and so
    // outlive it. The percentage is stored as int, so a failure prints a number and not a
    // character.
    loaded.OnProgress = [&](TObject*, TProgressStage stage, Byte percent, bool, const TRect&,
                            const AnsiString& message) {
        stages.emplace_back(stage, percent);
        lastMessage = message;
    };
    TMemoryStream stream;
    LoadBytes(stream, bytes);
    loaded.LoadFromStream(&stream);
    EXPECT_EQ(stages, (std::vector<std::pair<TProgressStage, int>>{{psStarting, 0}, {psEnding, 100}}));
    stages.clear();
    // Version 88a is neither of the two GIF versions, 87a and 89a. The list was cleared first, so
    // the counts below belong to this load alone.
    LoadBytes(stream, {'G', 'I', 'F', '8', '8', 'a'});
    EXPECT_THROW(loaded.LoadFromStream(&stream), EInvalidGraphicOperation);
    // A failing load still sends its end report, so a listener that showed something at the start
    // can take it down. The message of that report gives the reason.
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[1].first, psEnding);
    EXPECT_EQ(lastMessage, "Неизвестная версия рисунка GIF"_cp);
    // A failed load leaves the picture as it was.
    EXPECT_EQ(DrawnOver(loaded, Rows(4, "yyyy"), TRect{0, 0, 4, 4}), kFlag);
}

TEST_F(GifPictureTest, AppendedFramesRaiseTheVersionAndTheLogicalSize)
{
    TGIFImage gif;
    MakeFlag(gif);
    TBitmap wide;
    wide.SetSize(6, 2);
    EXPECT_EQ(gif.AppendFrame(&wide), 1);
    EXPECT_EQ(gif.GetCurrentFrame(), 1);
    EXPECT_EQ(gif.GetFormatVersion(), 2);
    // Both frames start at the origin, so the logical size is the larger of each side: 6 from the
    // new frame's width, 4 from the first frame's height.
    EXPECT_EQ(gif.LogicalWidth(), 6);
    EXPECT_EQ(gif.LogicalHeight(), 4);
    gif.Frame(1)->SetOrigin(TPoint{1, 3});
    // Moving the 6 by 2 frame to (1, 3) puts its right edge at 1 + 6 = 7 and its bottom at 3 + 2 =
    // 5, both beyond the first frame's 4 by 4. The size follows the origin without a further call.
    EXPECT_EQ(gif.LogicalWidth(), 7);
    EXPECT_EQ(gif.LogicalHeight(), 5);
}
