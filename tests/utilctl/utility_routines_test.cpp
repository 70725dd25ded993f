/*
 * Checks the small helper routines for numbers, memory, words, replacement, scrambling and
 * resource errors, largely through tables of inputs and expected results. Those tests need no
 * window system and stand without a fixture. The last two use the fixture, since they work with
 * the information box and the thread's message queue.
 */
#include "utilctl/utility_routines.h"

#include "platform/classes/classes_errors.h"
#include "platform/rtl/global_memory.h"
#include "platform/rtl/system_info.h"
#include "platform/user/messages.h"
#include "platform/user/resource_names.h"
#include "platform/user/window_api.h"
#include "tests/utilctl/utilctl_test_support.h"

#include <cstring>

TEST(UtilityNumbers, MinimumMaximumWidthsAndPaletteColours)
{
    struct Case
    {
        Integer A, B, Larger, Smaller;
    };
    // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit an
    // int, so its negation would not be an int literal.
    const Case cases[] = {
        {1, 2, 2, 1}, {-5, -7, -5, -7}, {3, 3, 3, 3}, {-2147483647 - 1, 0, 0, -2147483647 - 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(LargerOf(c.A, c.B), c.Larger) << c.A << "," << c.B;
        EXPECT_EQ(SmallerOf(c.A, c.B), c.Smaller) << c.A << "," << c.B;
    }
    // Right and bottom are exclusive: 10 - 3 = 7 and 20 - 4 = 16, with no 1 added.
    EXPECT_EQ(RectWidth(TRect{3, 4, 10, 20}), 7);
    EXPECT_EQ(RectHeight(TRect{3, 4, 10, 20}), 16);
    // The high byte becomes 0x02, the Windows mark for a palette-relative colour; the three colour
    // bytes stay as they are.
    EXPECT_EQ(PaletteRelativeColor(0x00123456), 0x02123456u);
}

TEST(UtilityMemory, SameBytesFindsADifferenceAtEveryPosition)
{
    const char text[] = "abcdefghij";
    // One bit is flipped at each position of each length, 55 differing pairs in all, so a
    // comparison that works in larger steps cannot skip its tail bytes. Length 0 counts as equal.
    for (Integer length = 0; length <= 10; ++length) {
        EXPECT_TRUE(SameBytes(text, text, length));
        for (Integer at = 0; at < length; ++at) {
            char other[11];
            std::memcpy(other, text, 11);
            other[at] ^= 1;
            EXPECT_FALSE(SameBytes(text, other, length)) << "length " << length << " at " << at;
        }
    }
    // The zeroed array supplies the terminator after the four copied bytes.
    char copy[11] = {};
    CopyBytes(copy, text, 4);
    EXPECT_STREQ(copy, "abcd");
    EXPECT_EQ(static_cast<char*>(OffsetPointer(copy, 2)), copy + 2);
}

TEST(UtilityMemory, ZeroedBlocksAreFreedAndTheirPointerCleared)
{
    const std::size_t before = GlobalBlockCount();
    EXPECT_EQ(AllocZeroedBlock(0), nullptr);
    EXPECT_EQ(AllocZeroedBlock(-3), nullptr);
    void* block = AllocZeroedBlock(100);
    ASSERT_NE(block, nullptr);
    // One more block than before also shows that the calls with sizes 0 and -3 left none behind.
    EXPECT_EQ(GlobalBlockCount(), before + 1);
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    FreeBlock(block);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(GlobalBlockCount(), before);
    FreeBlock(block); // a cleared pointer is left alone
}

TEST(UtilityStrings, WordsByDelimiters)
{
    struct Case
    {
        const char* Text;
        const char* Delimiters;
        Integer N;
        Integer Count;
        Integer Position;
        const char* Word;
    };
    // Positions count from 1, and 0 with an empty word means there is no such word. In
    // "10,20,30,40" the third word follows the six characters "10,20,", so it starts at 7. Runs of
    // delimiters make no empty words, and each character of the delimiter text separates on its
    // own, as in "a;b c".
    const Case cases[] = {
        {"10,20,30,40", ",", 3, 4, 7, "30"},
        {",,a,,b", ",", 1, 2, 3, "a"}, // leading delimiters are skipped
        {",,a,,b", ",", 2, 2, 6, "b"},
        {"one two", " ", 3, 2, 0, ""}, // beyond the count
        {",,,", ",", 1, 0, 0, ""},     // delimiters only
        {"", ",", 1, 0, 0, ""},
        {"a;b c", "; ", 3, 3, 5, "c"},
        {"Слово,другое", ",", 2, 2, 7, "другое"},
    };
    for (const Case& c : cases) {
        // In code page 1251 a Cyrillic letter is one byte, so the second word of the last case
        // starts at 5 letters + 1 comma + 1 = 7. In UTF-8 the position would be larger.
        const AnsiString text = Utf8ToCp1251(c.Text);
        EXPECT_EQ(WordCountOf(text, c.Delimiters), c.Count) << c.Text;
        EXPECT_EQ(WordPositionOf(c.N, text, c.Delimiters), c.Position) << c.Text;
        EXPECT_EQ(NthWord(c.N, text, c.Delimiters), Utf8ToCp1251(c.Word)) << c.Text;
    }
}

TEST(UtilityStrings, ReplaceAllSearchesAfterEachReplacement)
{
    struct Case
    {
        const char* Text;
        const char* Find;
        const char* Replacement;
        const char* Expected;
    };
    // Matches are taken from the left without overlap: in "aaa" the first two letters become "b"
    // and the search goes on at the third, giving "ba". An empty search text changes nothing.
    const Case cases[] = {
        {"a.b.c", ".", "..", "a..b..c"}, // the replacement is not searched again
        {"aaa", "aa", "b", "ba"},        {"none", "x", "y", "none"},
        {"abc", "", "y", "abc"},         {"xx", "x", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceAllText(c.Text, c.Find, c.Replacement), c.Expected) << c.Text;
}

TEST(UtilityScrambling, ScrambledTextsComeBackWithTheSameKey)
{
    EXPECT_EQ(ScrambleText("", "AZ"), "415a");  // no key: plain hexadecimal
    EXPECT_EQ(ScrambleText("k", "AB"), "2a29"); // 'A' ^ 'k' = 0x2a, 'B' ^ 'k' = 0x29
    const AnsiString keys[] = {"", "k", Utf8ToCp1251("ключ")};
    const AnsiString texts[] = {"password", Utf8ToCp1251("Пароль 123"), ""};
    for (const AnsiString& key : keys) {
        for (const AnsiString& text : texts) {
            const AnsiString scrambled = ScrambleText(key, text);
            // Each byte becomes two hexadecimal digits, so the 8 characters of "password" give 16.
            EXPECT_EQ(scrambled.size(), text.size() * 2);
            EXPECT_EQ(UnscrambleText(key, scrambled), text);
        }
    }
    EXPECT_EQ(UnscrambleText("", "41zz4"),
              "A "); // a pair that is no number gives a blank; the odd end is dropped
    EXPECT_EQ(UnscrambleText("", "4A5a"), "JZ"); // either case of digit
}

TEST(UtilityErrors, ResourceNotFoundNamesTheResourceOrItsNumber)
{
    try {
        RaiseResourceNotFound("LOGO");
        FAIL();
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), "Resource LOGO not found");
    }
    try {
        // Here the name is a number packed into a pointer, so the routine must tell it from text
        // before reading any characters.
        RaiseResourceNotFound(MAKEINTRESOURCE(1234));
        FAIL();
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), "Resource 1234 not found");
    }
    EXPECT_EQ(ResourceText("text"), "text");
}

TEST_F(UtilityRoutinesTest, NotImplementedShowsItsBoxThenAborts)
{
    std::vector<AnsiString> shown;
    // The handler refers to the local vector, so the previous one has to be put back before the
    // test ends. EXPECT_THROW does not leave the test on failure, so that line is still reached.
    const InformationBoxHandler previous =
        SetInformationBoxHandler([&](const AnsiString& text) { shown.push_back(text); });
    EXPECT_THROW(ReportNotImplemented(), EAbort);
    SetInformationBoxHandler(previous);
    EXPECT_EQ(shown, std::vector<AnsiString>{"Function not yet implemented"});
}

TEST_F(UtilityRoutinesTest, RemovingAPendingMessagePostsAQuitAgain)
{
    PostQuitMessage(7);
    // The quit message is taken out like any other but posted again with its exit code 7, so the
    // loop that should end still sees it.
    RemovePendingMessage(nullptr, WM_QUIT);
    MSG msg{};
    // Reading with PM_REMOVE also keeps the quit from staying in the queue for later tests.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, WPARAM(7));

    // The two messages carry 0 and 1. One call removes the older, so 1 is found next and then
    // nothing.
    for (int i = 0; i < 2; ++i)
        PostThreadMessage(GetCurrentThreadId(), WM_USER + 5, WPARAM(i), 0);
    RemovePendingMessage(nullptr, WM_USER + 5); // one of the two
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 5, WM_USER + 5, PM_REMOVE));
    EXPECT_EQ(msg.wParam, WPARAM(1));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_USER + 5, WM_USER + 5, PM_REMOVE));
    PlainBeep();
}
