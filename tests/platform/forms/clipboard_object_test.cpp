/*
 * Puts text, raw memory blocks and pictures on the clipboard through the clipboard object and
 * reads them back, partly into TPicture and TBitmap through Assign. It also checks how nested
 * openings count and what happens when another window holds the clipboard. The clipboard is state
 * shared by all the tests, so the fixture empties it after each one.
 */
#include "platform/forms/clipboard_object.h"

#include "forms_app_test_support.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/picture.h"
#include "platform/rtl/global_memory.h"
#include "platform/user/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {
class ClipboardObjectTest : public FormsAppTest
{
protected:
    void TearDown() override
    {
        ResetClipboard();
        FormsAppTest::TearDown();
    }
};

// Copies exactly the given bytes and adds no terminating NUL. The block is movable, as the
// clipboard requires, so it has to be locked to get a pointer. The tests hand it over to the
// clipboard and do not free it themselves.
HGLOBAL Block(const std::string& bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

// Only the bottom right pixel is blue, so a picture that came back flipped or mirrored would fail
// the check at (2, 1).
std::unique_ptr<TBitmap> RedAndBlue()
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(3, 2);
    bitmap->GetCanvas()->GetBrush()->SetColor(clRed);
    bitmap->GetCanvas()->FillRect(TRect{0, 0, 3, 2});
    bitmap->GetCanvas()->SetPixels(2, 1, clBlue);
    return bitmap;
}
} // namespace

TEST_F(ClipboardObjectTest, TextReplacesWhatWasThereUnlessOpenedAroundSeveralCalls)
{
    TClipboard& clipboard = *Clipboard();
    clipboard.SetAsText("первый"_cp);
    clipboard.SetAsText("второй"_cp);
    EXPECT_EQ(clipboard.GetAsText(), "второй"_cp);
    EXPECT_TRUE(clipboard.HasFormat(CF_TEXT));

    // One opening: the first thing put there empties the clipboard, the next adds to it.
    const Word custom = static_cast<Word>(RegisterClipboardFormat("Test Format"));
    clipboard.Open();
    clipboard.Open();
    clipboard.SetAsHandle(custom, Block("data"));
    // Matches the inner Open only. The count goes from 2 to 1 and the clipboard stays open, so the
    // text below joins the custom format instead of replacing it.
    clipboard.Close();
    clipboard.SetAsText("третий"_cp);
    clipboard.Close();
    EXPECT_TRUE(clipboard.HasFormat(custom)) << "the inner Close closed, and the text emptied the clipboard";
    EXPECT_EQ(clipboard.GetAsText(), "третий"_cp);
    // Formats are listed in the order they were put there, and an index past the end gives 0
    // rather than an exception.
    EXPECT_EQ(clipboard.Formats(0), custom);
    EXPECT_EQ(clipboard.Formats(1), CF_TEXT);
    EXPECT_EQ(clipboard.Formats(99), 0);

    clipboard.Clear();
    EXPECT_FALSE(clipboard.HasFormat(CF_TEXT));
    EXPECT_EQ(clipboard.FormatCount(), 0);
    EXPECT_EQ(clipboard.GetAsText(), "");
}

TEST_F(ClipboardObjectTest, TextWithoutItsNulIsReadToTheEndOfTheBlock)
{
    // The block is three bytes long with no NUL, so the reader has to stop at the size of the
    // block and not search for a terminator beyond it.
    Clipboard()->SetAsHandle(CF_TEXT, Block("abc"));
    EXPECT_EQ(Clipboard()->GetAsText(), "abc");
}

TEST_F(ClipboardObjectTest, OpeningWhileAnotherWindowHoldsTheClipboardRaises)
{
    TForm* form = new TForm(Application());
    // The form's window now holds the clipboard, so both SetAsText, which opens it by itself, and
    // an explicit Open must fail. Without this hold the two checks below would mean nothing.
    ASSERT_TRUE(OpenClipboard(form->GetHandle()));
    EXPECT_THROW(Clipboard()->SetAsText("x"), EClipboardException);
    EXPECT_THROW(Clipboard()->Open(), EClipboardException);
    CloseClipboard();
    // A failed Open leaves nothing counted: the next call opens and closes normally.
    Clipboard()->SetAsText("x");
    EXPECT_EQ(Clipboard()->GetAsText(), "x");
    delete form;
}

TEST_F(ClipboardObjectTest, PicturesGoBothWays)
{
    TClipboard& clipboard = *Clipboard();
    const Word pictureFormat = ClipboardPictureFormat();
    clipboard.SetAsText("text only");
    EXPECT_FALSE(clipboard.HasFormat(pictureFormat));
    TPicture picture;
    // Text alone offers no graphic, so both kinds of target refuse it with EInvalidGraphic.
    EXPECT_THROW(picture.Assign(&clipboard), EInvalidGraphic);
    TBitmap bitmap;
    EXPECT_THROW(bitmap.Assign(&clipboard), EInvalidGraphic);

    const std::unique_ptr<TBitmap> source = RedAndBlue();
    clipboard.Assign(source.get());
    EXPECT_TRUE(clipboard.HasFormat(CF_BITMAP));
    EXPECT_TRUE(clipboard.HasFormat(pictureFormat));
    EXPECT_FALSE(clipboard.HasFormat(CF_TEXT)) << "a picture replaces what was there";

    picture.Assign(&clipboard);
    auto* loaded = dynamic_cast<TBitmap*>(picture.GetGraphic());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetWidth(), 3);
    EXPECT_EQ(loaded->GetHeight(), 2);
    EXPECT_EQ(loaded->GetCanvas()->GetPixels(0, 0), clRed);
    EXPECT_EQ(loaded->GetCanvas()->GetPixels(2, 1), clBlue);

    // The same bitmap refused the text earlier; the failed Assign must not keep it from loading
    // now.
    bitmap.Assign(&clipboard);
    EXPECT_EQ(bitmap.GetCanvas()->GetPixels(2, 1), clBlue);

    // A picture goes on the clipboard as its graphic does.
    clipboard.Clear();
    // The clipboard was just cleared, so the format found next can only come from the picture.
    clipboard.Assign(&picture);
    EXPECT_TRUE(clipboard.HasFormat(pictureFormat));
    TBitmap again;
    again.Assign(&clipboard);
    EXPECT_EQ(again.GetCanvas()->GetPixels(0, 0), clRed);
}
