/*
 * Exercises the clipboard through its open, empty, set, close cycle: text conversion, ownership of
 * data and of the clipboard, registered formats, delayed rendering and the bridge to foreign text.
 * Data travels as global memory blocks made by Block and read by BlockBytes. A successful
 * SetClipboardData hands the block to the clipboard, while refused data stays with the caller. The
 * fixture counts live blocks before and after each test, so a mistake in either direction of that
 * rule shows up as a leak.
 */
#include "platform/user/clipboard.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/gdi_object.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/global_memory.h"
#include "platform/rtl/sync.h"
#include "services_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
// The caller owns the new block until SetClipboardData accepts it. No terminator is added, so text
// that needs one must carry it in the bytes.
HGLOBAL Block(const std::string& bytes)
{
    // A moveable block is reached only through GlobalLock, hence the lock and unlock around the
    // copy.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

// Copies the whole block by GlobalSize rather than up to the first zero, so terminators and
// embedded zeros can be compared. The block is only borrowed and stays with its owner.
std::string BlockBytes(HANDLE data)
{
    auto* block = static_cast<HGLOBAL>(data);
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    std::string result(bytes, GlobalSize(block));
    GlobalUnlock(block);
    return result;
}

class ClipboardTest : public HeadlessServicesTest
{
protected:
    void SetUp() override
    {
        HeadlessServicesTest::SetUp();
        // Taken after the base set-up, so blocks allocated there are not counted against the test.
        FBlocksBefore = GlobalBlockCount();
    }
    void TearDown() override
    {
        // Whatever the test left on the clipboard is still owned by it and would count as a leak,
        // so it is released before the comparison.
        ResetClipboard();
        EXPECT_EQ(GlobalBlockCount(), FBlocksBefore) << "a clipboard block leaked";
        HeadlessServicesTest::TearDown();
    }

private:
    std::size_t FBlocksBefore = 0;
};

// Keeps each reported change in order, with an empty optional standing for contents that have no
// text.
class RecordingBridge : public ClipboardBridge
{
public:
    void ClipboardChanged(const std::optional<std::string>& utf8Text) override
    {
        Changes.push_back(utf8Text);
    }
    std::vector<std::optional<std::string>> Changes;
};
} // namespace

TEST_F(ClipboardTest, TextComesBackInBothTextFormats)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    const AnsiString text = "Привет, мир"_cp;
    ASSERT_NE(SetClipboardData(CF_TEXT, Block(text + '\0')), nullptr);
    ASSERT_TRUE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    // One format was set, but the converted one counts as well.
    EXPECT_EQ(CountClipboardFormats(), 2);

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(BlockBytes(GetClipboardData(CF_TEXT)), text + '\0');
    const std::string wide = BlockBytes(GetClipboardData(CF_UNICODETEXT));
    const std::u16string expected = u"Привет, мир";
    // Eleven UTF-16 units and a terminator, two bytes each: 24 bytes.
    ASSERT_EQ(wide.size(), (expected.size() + 1) * 2);
    // Units are stored low byte first. The unsigned casts stop a byte above 0x7F from being
    // sign-extended and spoiling the combined value.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(char16_t(static_cast<unsigned char>(wide[2 * i]) |
                           static_cast<unsigned char>(wide[2 * i + 1]) << 8),
                  expected[i]);
    // Enumeration starts from 0 and feeds each result into the next call. The closing 0 comes with
    // ERROR_SUCCESS, which tells the end of the list from a failure.
    EXPECT_EQ(EnumClipboardFormats(0), CF_TEXT);
    EXPECT_EQ(EnumClipboardFormats(CF_TEXT), CF_UNICODETEXT);
    EXPECT_EQ(EnumClipboardFormats(CF_UNICODETEXT), 0u);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_TRUE(CloseClipboard());
}

TEST_F(ClipboardTest, WideTextIsOfferedAsCodePageText)
{
    const std::u16string wide = u"Ёлка";
    std::string bytes;
    for (char16_t unit : wide) {
        // Low byte first, so U+0401 becomes 01 04.
        bytes.push_back(char(unit & 0xFF));
        bytes.push_back(char(unit >> 8));
    }
    // The wide terminator takes two zero bytes.
    bytes.append(2, '\0');
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, Block(bytes));
    EXPECT_EQ(BlockBytes(GetClipboardData(CF_TEXT)), "Ёлка"_cp + '\0');
    // Setting text anew drops the copy made from the old text.
    SetClipboardData(CF_UNICODETEXT, Block(std::string("A\0\0\0", 4)));
    // The explicit length keeps the terminator in the expected value; a plain literal would stop
    // before it.
    EXPECT_EQ(BlockBytes(GetClipboardData(CF_TEXT)), std::string("A\0", 2));
    CloseClipboard();
}

TEST_F(ClipboardTest, CallsThatNeedTheClipboardOpenFailWithoutIt)
{
    HGLOBAL block = Block("x");
    // Clears the error, so that a code left by an earlier call cannot satisfy the check below.
    SetLastError(0);
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());
    // Returns 0 just as at the end of the list; only the error code shows that the clipboard was
    // not open.
    EXPECT_EQ(EnumClipboardFormats(0), 0u);
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
    // The failed calls did not take the block, so it is still the test's to free.
    GlobalFree(block);

    ASSERT_TRUE(OpenClipboard(nullptr));
    SetLastError(0);
    // Format 0 is not a format, even with the clipboard open.
    EXPECT_EQ(SetClipboardData(0, nullptr), nullptr);
    EXPECT_EQ(SetClipboardData(CF_TEXT, HandleFromId<HGLOBAL>(0x5555)), nullptr); // not a live block
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    HGLOBAL notBitmap = Block("not a bitmap");
    // A bitmap format needs a bitmap handle, so a live memory block is refused.
    EXPECT_EQ(SetClipboardData(CF_BITMAP, notBitmap), nullptr);
    GlobalFree(notBitmap); // refused data stays the caller's
    CloseClipboard();
    ResetClipboard();
}

TEST_F(ClipboardTest, ReplacedAndEmptiedDataIsFreed)
{
    const std::size_t before = GlobalBlockCount();
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, Block("one"));
    SetClipboardData(CF_TEXT, Block("two"));
    // Setting the same format again frees the old block, so two sets add just one.
    EXPECT_EQ(GlobalBlockCount(), before + 1);
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    // Bitmaps are handed over like memory blocks, though they are GDI objects and need a different
    // way of being deleted.
    ASSERT_EQ(SetClipboardData(CF_BITMAP, bitmap), bitmap);
    EXPECT_EQ(GetClipboardData(CF_BITMAP), bitmap);
    EmptyClipboard();
    EXPECT_EQ(GlobalBlockCount(), before);
    EXPECT_EQ(GetObjectType(bitmap), 0u) << "the clipboard deletes the bitmap it owned";
    CloseClipboard();
}

TEST_F(ClipboardTest, RegisteredFormatsKeepOneNumberPerName)
{
    const UINT gif = RegisterClipboardFormat("GIF Image");
    const UINT icon = RegisterClipboardFormat("Morvex Icon");
    EXPECT_GE(gif, kFirstRegisteredClipboardFormat);
    EXPECT_NE(gif, icon);
    // Names are matched without regard to case.
    EXPECT_EQ(RegisterClipboardFormat("gif image"), gif);
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
    char name[8];
    // The name has nine characters, but the buffer of 8 holds seven and the terminator; the result
    // counts the characters copied.
    EXPECT_EQ(GetClipboardFormatName(gif, name, sizeof(name)), 7);
    EXPECT_STREQ(name, "GIF Ima");
    // Predefined formats have no registered name to give.
    EXPECT_EQ(GetClipboardFormatName(CF_TEXT, name, sizeof(name)), 0);

    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(gif, Block("GIF89a"));
    SetClipboardData(CF_METAFILEPICT, Block(std::string(sizeof(METAFILEPICT), '\0')));
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(gif));
    EXPECT_FALSE(IsClipboardFormatAvailable(icon));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(BlockBytes(GetClipboardData(gif)), "GIF89a");
    // Formats come back in the order they were set, not by number: the registered one is larger
    // but was set first.
    EXPECT_EQ(EnumClipboardFormats(0), gif);
    EXPECT_EQ(EnumClipboardFormats(gif), CF_METAFILEPICT);
    CloseClipboard();
}

TEST_F(ClipboardTest, OnlyOneWindowHasItOpenAndTheEmptierOwnsIt)
{
    HWND first = CreateTestWindow(WS_POPUP, Rect(0, 0, 50, 50));
    HWND second = CreateTestWindow(WS_POPUP, Rect(60, 0, 110, 50));
    ASSERT_TRUE(OpenClipboard(first));
    // The window that has the clipboard open may open it again, and the single CloseClipboard
    // below still closes it.
    EXPECT_TRUE(OpenClipboard(first));
    SetLastError(0);
    EXPECT_FALSE(OpenClipboard(second));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(GetOpenClipboardWindow(), first);
    EXPECT_TRUE(EmptyClipboard());
    // The owner is the window that had the clipboard open when it was emptied.
    EXPECT_EQ(GetClipboardOwner(), first);
    SetClipboardData(CF_TEXT, Block(std::string("a\0", 2)));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);

    // Opening does not take ownership; emptying does, and tells the old owner.
    Messages().clear();
    ASSERT_TRUE(OpenClipboard(second));
    EXPECT_EQ(GetClipboardOwner(), first);
    EmptyClipboard();
    EXPECT_EQ(GetClipboardOwner(), second);
    CloseClipboard();
    const auto destroyed = Received({WM_DESTROYCLIPBOARD});
    ASSERT_EQ(destroyed.size(), 1u);
    // The notice goes to the previous owner, not to the window that did the emptying.
    EXPECT_EQ(destroyed[0].Window, first);
    DestroyWindow(first);
    DestroyWindow(second);
}

TEST_F(ClipboardTest, DelayedFormatsAreRenderedByTheOwnerWhenAsked)
{
    HWND owner = CreateTestWindow(WS_POPUP, Rect(0, 0, 50, 50));
    // Plays the owner's part: supplies the promised text when asked. It does not open the
    // clipboard itself, because whoever asks for the data already has it open.
    Handler() = [](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_RENDERFORMAT && wParam == CF_TEXT)
            SetClipboardData(CF_TEXT, Block(std::string("late\0", 5)));
        return std::nullopt;
    };
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    // Null data is a promise to render later. The result is null here too, so it cannot be used to
    // tell success from failure.
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    // Asking whether the format is available must not trigger the rendering.
    EXPECT_TRUE(Received({WM_RENDERFORMAT}).empty());
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(BlockBytes(GetClipboardData(CF_TEXT)), std::string("late\0", 5));
    // The request reaches the owner although the clipboard was opened without a window.
    EXPECT_EQ(Received({WM_RENDERFORMAT}).size(), 1u);
    CloseClipboard();
    DestroyWindow(owner);
}

TEST_F(ClipboardTest, TheBridgeHearsOfChangesAndBringsForeignText)
{
    RecordingBridge bridge;
    SetClipboardBridge(&bridge);
    ASSERT_TRUE(OpenClipboard(nullptr));
    CloseClipboard(); // nothing changed: nothing to tell
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // Text goes in as code page bytes and reaches the bridge as UTF-8, without the terminator.
    SetClipboardData(CF_TEXT, Block("Да"_cp + '\0'));
    CloseClipboard();
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(RegisterClipboardFormat("GIF Image"), Block("GIF"));
    CloseClipboard();
    // Three sessions ended but only two changed anything, and each of those is told once, at
    // closing.
    ASSERT_EQ(bridge.Changes.size(), 2u);
    EXPECT_EQ(bridge.Changes[0], std::optional<std::string>("Да"));
    EXPECT_EQ(bridge.Changes[1], std::nullopt);

    ReceiveForeignClipboardText("Снег");
    // Foreign text was put there by no window of this program.
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(BlockBytes(GetClipboardData(CF_TEXT)), "Снег"_cp + '\0');
    CloseClipboard();
    // Text that came from outside is not reported back, or the two sides could keep echoing it to
    // each other.
    EXPECT_EQ(bridge.Changes.size(), 2u);
    // The bridge is a local object, so it is detached before it goes out of scope; TearDown still
    // resets the clipboard afterwards.
    SetClipboardBridge(nullptr);
}
