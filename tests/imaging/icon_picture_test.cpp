/*
 * Exercises icon lists, the clipboard icon, animated cursors and colour reduction through their
 * picture classes. Lists and cursors are loaded from test data, then copied, edited, painted or
 * converted, and the result is read back or drawn for comparison. Ownership matters throughout: a
 * list and the steps of a cursor hold icon objects of their own, and a list reports changes,
 * including those made to its icons, through OnChange.
 */
#include "imaging/icon_picture.h"

#include "imaging/colour_reduction_api.h"
#include "imaging/gif_picture.h"
#include "imaging/icon_list_stream.h"
#include "imaging/not_implemented.h"
#include "platform/forms/picture.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/clipboard.h"
#include "platform/user/cursors.h"
#include "tests/imaging/libpng_reference.h"
#include "tests/imaging/picture_test_support.h"
#include "tests/support/test_data.h"

namespace {
using IconPictureTest = PictureClassesTest;

void LoadIconList(TIconList& list, const std::string& file)
{
    TMemoryStream stream;
    LoadBytes(stream, ReadFileBytes(OwnTestDataPath(file)));
    list.ReadIcons(stream);
}

void LoadCursor(TAnimatedCursorImage& cursor, const std::string& file)
{
    TMemoryStream stream;
    LoadBytes(stream, ReadFileBytes(OwnTestDataPath(file)));
    cursor.LoadFromStream(stream);
}
} // namespace

TEST_F(IconPictureTest, IconListWritesAndReadsAnEmptyEntryBack)
{
    TIconList list;
    int changes = 0;
    // Attached before the load, so that notifications sent during the read are counted too.
    list.OnChange = [&](TObject*) { ++changes; };
    LoadIconList(list, "icon/three_entries.icolist");
    EXPECT_EQ(changes, 1); // one change for the whole read
    ASSERT_EQ(list.IconCount(), 3);
    EXPECT_NE(list.IconAt(0), nullptr);
    // An empty entry keeps its index and answers with a null pointer, so callers must test the
    // result before using it.
    EXPECT_EQ(list.IconAt(1), nullptr);
    ASSERT_NE(list.IconAt(2), nullptr);
    EXPECT_FALSE(list.IconAt(2)->Empty());

    TMemoryStream written;
    list.WriteIcons(written);
    // Writing leaves the position behind the last entry; without the rewind the copy would start
    // reading there.
    written.SetPosition(0);
    TIconList copy;
    copy.ReadIcons(written);
    ASSERT_EQ(copy.IconCount(), 3);
    EXPECT_EQ(copy.IconAt(1), nullptr);
    EXPECT_EQ(copy.IconAt(2)->GetWidth(), list.IconAt(2)->GetWidth());
}

TEST_F(IconPictureTest, IconListEditsNotifyOnceAndOwnTheirCopies)
{
    TIconList source;
    LoadIconList(source, "icon/three_entries.icolist");
    TIconList list;
    int changes = 0;
    list.OnChange = [&](TObject*) { ++changes; };
    list.Assign(&source);
    // Three entries arrive but one notification is sent, as with a read from a stream.
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(list.IconCount(), 3);
    EXPECT_NE(list.IconAt(0), source.IconAt(0)); // copies, not the same objects

    // This pointer follows one object through the edits. Moving and swapping change its index from
    // 0 to 2 and back, but the icon itself stays the same.
    TIcon* first = list.IconAt(0);
    list.MoveEntry(0, 2);
    EXPECT_EQ(list.IndexOfIcon(first), 2);
    list.SwapEntries(0, 2);
    EXPECT_EQ(list.IndexOfIcon(first), 0);
    // Reset so that notifications from the move and the swap do not count here.
    changes = 0;
    first->Assign(source.IconAt(2)); // changing an icon is a change of the list
    EXPECT_EQ(changes, 1);
    list.PutIcon(1, source.IconAt(0)); // the empty entry gets an icon
    ASSERT_NE(list.IconAt(1), nullptr);
    list.PutIcon(3, source.IconAt(0)); // the count appends
    EXPECT_EQ(list.IconCount(), 4);
    // Entry 0 is the icon that first points to, and the list owns it, so the pointer must not be
    // used after this.
    list.DeleteAt(0);
    EXPECT_EQ(list.IconCount(), 3);
    // Three entries are left at indexes 0 to 2, so 3 is just past the end. PutIcon accepts that
    // index, IconAt raises.
    EXPECT_THROW(list.IconAt(3), EListError);
    list.ClearAll();
    EXPECT_EQ(list.IconCount(), 0);
}

TEST_F(IconPictureTest, IconTravelsThroughTheClipboardFormat)
{
    TIconList list;
    LoadIconList(list, "icon/three_entries.icolist");
    ASSERT_NE(IconClipboardFormat(), 0u);
    EXPECT_TRUE(TPicture::SupportsClipboardFormat(Word(IconClipboardFormat())));
    TClipboardIcon icon;
    icon.Assign(list.IconAt(0));
    Word format = 0;
    HANDLE data = nullptr;
    HPALETTE palette = nullptr;
    icon.SaveToClipboardFormat(format, data, palette);
    // Registering a name again returns the identifier it already has, so this ties the format to
    // its exact name.
    EXPECT_EQ(format, Word(RegisterClipboardFormat("Morvex Icon")));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    ASSERT_NE(SetClipboardData(format, data), nullptr);
    TPicture picture;
    // The handle belongs to the clipboard, so it has to be read before EmptyClipboard. The drawing
    // further down shows that the picture keeps an icon of its own.
    picture.LoadFromClipboardFormat(format, GetClipboardData(format), nullptr);
    EmptyClipboard();
    CloseClipboard();
    auto* pasted = dynamic_cast<TIcon*>(picture.GetGraphic());
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetWidth(), icon.GetWidth());
    TBitmap a, b;
    // Both bitmaps get the same size and start out alike, so pixels the icon's mask leaves alone
    // cannot cause a difference.
    a.SetSize(icon.GetWidth(), icon.GetHeight());
    b.SetSize(icon.GetWidth(), icon.GetHeight());
    a.GetCanvas()->Draw(0, 0, &icon);
    b.GetCanvas()->Draw(0, 0, pasted);
    EXPECT_EQ(Picture(a), Picture(b));
}

TEST_F(IconPictureTest, AnimatedCursorStepsOwnTheirIconsAndBecomePictures)
{
    TAnimatedCursorImage cursor;
    LoadCursor(cursor, "icon/sequenced.ani");
    ASSERT_EQ(cursor.StepCount(), 4);
    // Steps that show one icon still hold icon objects of their own.
    for (Integer i = 0; i < cursor.StepCount(); ++i)
        for (Integer j = i + 1; j < cursor.StepCount(); ++j)
            EXPECT_NE(cursor.Step(i)->Icon(), cursor.Step(j)->Icon());
    // The file's sequence begins with its second icon, which has index 1.
    EXPECT_EQ(cursor.Step(0)->Sequence, 1);

    TAnimatedCursorImage copy;
    copy.Assign(&cursor);
    ASSERT_EQ(copy.StepCount(), 4);
    EXPECT_EQ(copy.Step(2)->Jiffies, cursor.Step(2)->Jiffies);

    const int width = cursor.Step(0)->Icon()->GetWidth();
    TBitmap strip;
    cursor.PaintStrip(strip, clWhite, /*vertical=*/false, /*reduceColours=*/false);
    // One cell for each of the four steps, side by side here and stacked below. The same bitmap
    // serves both calls, so PaintStrip has to set its size and format anew.
    EXPECT_EQ(strip.GetWidth(), width * 4);
    cursor.PaintStrip(strip, clWhite, /*vertical=*/true, /*reduceColours=*/true);
    EXPECT_EQ(strip.GetHeight(), cursor.Step(0)->Icon()->GetHeight() * 4);
    // Reduced to the cursor's own colour count, at least 16.
    EXPECT_EQ(strip.GetPixelFormat(), cursor.MaxColours() <= 16 ? pf4bit : pf8bit);

    TIconList list;
    // Called through the base class, so the conversion from a cursor also works for code that
    // knows the list just as a TPersistent.
    TPersistent* asList = &list;
    asList->Assign(&cursor);
    EXPECT_EQ(list.IconCount(), 4);

    TGIFImage gif;
    gif.Assign(&cursor);
    ASSERT_EQ(gif.Count(), 4);
    // A jiffy is a sixtieth of a second, or 100/6 ms. Multiplying first keeps the precision: 5
    // jiffies give 500 / 6 = 83 ms, while 5 * (100 / 6) would give 80.
    EXPECT_EQ(gif.Frame(0)->GetDelayMs(), Word(cursor.Step(0)->Jiffies * 100 / 6));

    // The caller owns the new handle, hence the DestroyCursor below.
    HCURSOR handle = cursor.CreateStepCursor(0);
    ASSERT_NE(handle, nullptr);
    IconImage image;
    ASSERT_TRUE(GetIconImage(handle, image));
    EXPECT_FALSE(image.IsIcon);
    EXPECT_EQ(image.HotSpot, cursor.Step(0)->HotSpot);
    DestroyCursor(handle);
    // The step count as an index is out of range and gives a null handle, not an exception as in
    // an icon list.
    EXPECT_EQ(cursor.CreateStepCursor(4), nullptr);
}

TEST_F(IconPictureTest, BrokenCursorsFailWithTheReadErrorAndSavingAborts)
{
    TAnimatedCursorImage cursor;
    TMemoryStream junk;
    // A well-formed RIFF start, but with the form type of a video where a cursor needs ACON.
    LoadBytes(junk, {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '});
    EXPECT_THROW(cursor.LoadFromStream(junk), EReadError);
    EXPECT_EQ(cursor.StepCount(), 0);
    AnsiString shown;
    // The handler catches the text that SaveToStream shows before it aborts. It refers to the
    // local string, so the previous handler must be put back before the test ends; EXPECT_THROW
    // does not leave the test, so that line is reached.
    const InformationBoxHandler previous =
        SetInformationBoxHandler([&](const AnsiString& text) { shown = text; });
    TMemoryStream out;
    EXPECT_THROW(cursor.SaveToStream(out), EAbort);
    SetInformationBoxHandler(previous);
    EXPECT_EQ(shown, "Function not yet implemented");
}

TEST_F(IconPictureTest, ColourReductionWritesTheWantedDepth)
{
    const Rows rows = {"rgby", "....", "####", "rgby"};
    TBitmap bitmap;
    Paint(bitmap, rows);
    // How far a channel may move: exact methods keep these six colours, median cut keeps 4 bits of
    // each channel, grey scale loses the colour.
    struct Case
    {
        TPixelFormat Format;
        ReductionMethod Method;
        // The largest allowed difference of a channel on the scale 0 to 255. Four lost low bits
        // can amount to 15, and -1 marks the case whose picture must differ from the source.
        int Tolerance;
    };
    const Case cases[] = {
        {pf8bit, ReductionMethod::Popularity, 0},  {pf8bit, ReductionMethod::MedianCut, 15},
        {pf8bit, ReductionMethod::Cube6, 0},       {pf4bit, ReductionMethod::Popularity, 0},
        {pf24bit, ReductionMethod::Popularity, 0}, {pf8bit, ReductionMethod::GreyScale, -1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TMemoryStream> stream = ReduceBitmapToStream(bitmap, c.Format, c.Method);
        // The stream comes back rewound, so it can be loaded without setting its position.
        EXPECT_EQ(stream->Position(), 0);
        TBitmap reduced;
        reduced.LoadFromStream(stream.get());
        EXPECT_EQ(reduced.GetPixelFormat(), c.Format) << int(c.Method);
        if (c.Tolerance < 0) {
            EXPECT_NE(Picture(reduced), rows);
            continue;
        }
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const COLORREF want = ColorToRGB(bitmap.GetCanvas()->GetPixels(x, y));
                const COLORREF got = ColorToRGB(reduced.GetCanvas()->GetPixels(x, y));
                // The shifts pick red, green and blue out of a COLORREF, whose lowest byte is red:
                // 0x0000FF gives 255, 0, 0.
                for (int shift : {0, 8, 16})
                    EXPECT_LE(std::abs(int(want >> shift & 0xFF) - int(got >> shift & 0xFF)), c.Tolerance)
                        << int(c.Format) << " " << int(c.Method) << " at " << x << "," << y;
            }
    }
    std::unique_ptr<TMemoryStream> two = ReduceBitmapByColors(bitmap, 2);
    TBitmap mono;
    mono.LoadFromStream(two.get());
    // Two colours fit in one bit, so here the colour count decides the depth instead of a format
    // argument.
    EXPECT_EQ(mono.GetPixelFormat(), pf1bit);

    TBitmap empty;
    // The two refusals differ in type: an empty source is an invalid graphic, while an unsupported
    // target depth aborts.
    EXPECT_THROW(ReduceBitmapToStream(empty, pf8bit), EInvalidGraphic);
    EXPECT_THROW(ReduceBitmapToStream(bitmap, pf16bit), EAbort);
}
