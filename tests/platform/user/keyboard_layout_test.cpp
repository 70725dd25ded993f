/*
 * Checks key translation, character lookup, key mapping and layout switching against tables of
 * expected results for the US and Russian layouts. Translation cases go through Typed, which folds
 * the success flag and the typed byte into one int, so a single comparison covers both "no
 * character" and a wrong character. The active layout is state shared between tests: lookups
 * without a layout argument depend on it, and the fixture puts the US layout back after each test.
 */
#include "platform/user/keyboard_layout.h"

#include "platform/rtl/ansi_string.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Takes the element at index 0, so each literal passed in has to hold a single character.
char Cp(const AnsiString& one)
{
    return one.at(0);
}

// The character a key makes as an unsigned byte, or -1 when it makes none.
int Typed(int vk, UINT shiftState, HKL layout)
{
    char out = 0;
    if (!TranslateVirtualKey(vk, 0, shiftState, layout, out))
        return -1;
    // Going through unsigned char keeps bytes from 0x80 up positive where char is signed;
    // otherwise byte 0xFF would come out as -1 and look like "no character".
    return static_cast<unsigned char>(out);
}

class KeyboardLayoutTest : public ::testing::Test
{
protected:
    // Runs even when an assertion in the test has failed, so a test that switched to Russian can't
    // change what the next one sees.
    void TearDown() override { SetActiveKeyboardLayout(LayoutUS()); }
};
} // namespace

TEST_F(KeyboardLayoutTest, KeysTypeTheCharactersOfEachLayout)
{
    struct Case
    {
        int Vk;
        UINT Shift;
        char Us;
        char Ru;
    };
    const Case cases[] = {
        {'Q', 0, 'q', Cp("й"_cp)},
        {'Q', kShiftDown, 'Q', Cp("Й"_cp)},
        {'F', 0, 'f', Cp("а"_cp)},
        {'M', 0, 'm', Cp("ь"_cp)},
        {VK_OEM_3, 0, '`', Cp("ё"_cp)},
        {VK_OEM_3, kShiftDown, '~', Cp("Ё"_cp)},
        {VK_OEM_1, 0, ';', Cp("ж"_cp)},
        {VK_OEM_7, kShiftDown, '"', Cp("Э"_cp)},
        {VK_OEM_4, 0, '[', Cp("х"_cp)},
        {VK_OEM_6, kShiftDown, '}', Cp("Ъ"_cp)},
        {VK_OEM_COMMA, 0, ',', Cp("б"_cp)},
        {VK_OEM_PERIOD, kShiftDown, '>', Cp("Ю"_cp)},
        {VK_OEM_2, 0, '/', '.'},
        {VK_OEM_2, kShiftDown, '?', ','},
        {'3', kShiftDown, '#', Cp("№"_cp)},
        {'2', kShiftDown, '@', '"'},
        {'7', kShiftDown, '&', '?'},
        {VK_OEM_5, kShiftDown, '|', '/'},
        {VK_SPACE, kShiftDown, ' ', ' '},
        {VK_RETURN, 0, '\r', '\r'},
        {VK_BACK, 0, '\b', '\b'},
    };
    for (const Case& c : cases) {
        // The expected char gets the same cast as in Typed, or a Cyrillic byte would compare as a
        // negative number where char is signed.
        EXPECT_EQ(Typed(c.Vk, c.Shift, LayoutUS()), static_cast<unsigned char>(c.Us)) << "vk " << c.Vk;
        EXPECT_EQ(Typed(c.Vk, c.Shift, LayoutRussian()), static_cast<unsigned char>(c.Ru)) << "vk " << c.Vk;
    }
}

TEST_F(KeyboardLayoutTest, CapsLockTurnsLettersOnlyAndShiftTurnsThemBack)
{
    struct Case
    {
        int Vk;
        UINT Shift;
        HKL Layout;
        char Expected;
    };
    // Shift and Caps Lock cancel out on letters, and the layout decides what counts as a letter:
    // VK_OEM_1 stays ';' on US but becomes a capital on Russian.
    const Case cases[] = {
        {'A', kCapsLockOn, LayoutUS(), 'A'},
        {'A', kCapsLockOn | kShiftDown, LayoutUS(), 'a'},
        {VK_OEM_1, kCapsLockOn, LayoutUS(), ';'}, // punctuation ignores Caps Lock
        {'1', kCapsLockOn, LayoutUS(), '1'},
        {VK_OEM_1, kCapsLockOn, LayoutRussian(), Cp("Ж"_cp)}, // a letter on the Russian layout
        {VK_OEM_3, kCapsLockOn | kShiftDown, LayoutRussian(), Cp("ё"_cp)},
        {VK_OEM_2, kCapsLockOn, LayoutRussian(), '.'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Typed(c.Vk, c.Shift, c.Layout), static_cast<unsigned char>(c.Expected)) << "vk " << c.Vk;
}

TEST_F(KeyboardLayoutTest, ControlAndNumericPadFollowTheirOwnRules)
{
    struct Case
    {
        int Vk;
        UINT Shift;
        int Expected; // -1: no character
    };
    // Ctrl with a letter gives its place in the Latin alphabet, A being 1 and Z 26 (0x1A), and
    // adding Shift makes no difference.
    const Case cases[] = {
        {'A', kCtrlDown, 0x01},
        {'Z', kCtrlDown | kShiftDown, 0x1A},
        {VK_OEM_4, kCtrlDown, 0x1B},
        {'1', kCtrlDown, -1},
        {'A', kCtrlDown | kAltDown, -1}, // no third-level characters
        {VK_RETURN, kCtrlDown, '\n'},
        {VK_TAB, kCtrlDown, -1},
        {VK_NUMPAD7, 0, -1}, // Num Lock off: a navigation key
        {VK_NUMPAD7, kNumLockOn, '7'},
        {VK_MULTIPLY, 0, '*'},
        {VK_F1, 0, -1},
        {VK_LEFT, kShiftDown, -1},
    };
    // The same table holds for both layouts: Ctrl with the 'A' key gives 0x01 even on Russian,
    // where that key types a Cyrillic letter.
    for (HKL layout : {LayoutUS(), LayoutRussian()})
        for (const Case& c : cases)
            EXPECT_EQ(Typed(c.Vk, c.Shift, layout), c.Expected) << "vk " << c.Vk;
    // Alt alone still types (as WM_SYSCHAR), in the layout's alphabet.
    EXPECT_EQ(Typed('A', kAltDown, LayoutUS()), 'a');
    EXPECT_EQ(Typed('A', kAltDown, LayoutRussian()), static_cast<unsigned char>(Cp("ф"_cp)));
    // The keypad's decimal key follows the layout's separator, a point on US and a comma on
    // Russian.
    EXPECT_EQ(Typed(VK_DECIMAL, kNumLockOn, LayoutUS()), '.');
    EXPECT_EQ(Typed(VK_DECIMAL, kNumLockOn, LayoutRussian()), ',');
}

TEST_F(KeyboardLayoutTest, VkKeyScanFindsTheKeyThatTypesEveryCharacter)
{
    // Every printable byte either has no key in a layout or has one that types it back.
    for (HKL layout : {LayoutUS(), LayoutRussian()}) {
        int found = 0;
        // The counter is an int because a char could never get past 0xFF to end the loop.
        for (int byte = 0x20; byte <= 0xFF; ++byte) {
            const char ch = static_cast<char>(byte);
            const SHORT scan = VkKeyScanEx(ch, layout);
            // This has to come before the result is unpacked: -1 has all its bits set and would
            // read as key 0xFF with Shift.
            if (scan == -1)
                continue;
            ++found;
            // The low byte is the key and bit 0x100 means Shift, so 0x100 | VK_OEM_1 unpacks to
            // VK_OEM_1 with kShiftDown.
            const UINT shift = (scan & 0x100) ? kShiftDown : 0;
            EXPECT_EQ(Typed(scan & 0xFF, shift, layout), byte) << "byte " << byte;
        }
        // Both layouts type 95 characters: the US one all of printable ASCII, the Russian one
        // 66 letters, the digits, 18 punctuation marks and the space.
        EXPECT_EQ(found, 95);
    }
}

TEST_F(KeyboardLayoutTest, VkKeyScanFallsBackToTheOtherLayout)
{
    // VkKeyScan takes no layout and starts from the active one, so each group of checks sets it
    // first.
    SetActiveKeyboardLayout(LayoutUS());
    EXPECT_EQ(VkKeyScan(Cp("ж"_cp)), SHORT(VK_OEM_1));
    EXPECT_EQ(VkKeyScan(Cp("Ж"_cp)), SHORT(0x100 | VK_OEM_1));
    EXPECT_EQ(VkKeyScan(','), SHORT(VK_OEM_COMMA)); // own layout first
    SetActiveKeyboardLayout(LayoutRussian());
    // On Russian the comma is Shift with VK_OEM_2, and that wins over the separate comma key of
    // the US layout.
    EXPECT_EQ(VkKeyScan(','), SHORT(0x100 | VK_OEM_2));
    EXPECT_EQ(VkKeyScan('f'), SHORT('F'));
    // With an explicit layout there is no fallback, so a Latin letter isn't found on Russian.
    EXPECT_EQ(VkKeyScanEx('f', LayoutRussian()), -1);
    // Bit 0x200 means Ctrl: character 1 is Ctrl+A. The carriage return below yields the Enter key
    // itself, not Ctrl+M.
    EXPECT_EQ(VkKeyScan('\x01'), SHORT(0x200 | 'A'));
    EXPECT_EQ(VkKeyScan('\r'), SHORT(VK_RETURN));
}

TEST_F(KeyboardLayoutTest, MapVirtualKeyConvertsBetweenKeysScanCodesAndCharacters)
{
    EXPECT_EQ(MapVirtualKey('A', MAPVK_VK_TO_VSC), 0x1Eu);
    EXPECT_EQ(MapVirtualKey(VK_ESCAPE, MAPVK_VK_TO_VSC), 0x01u);
    EXPECT_EQ(MapVirtualKey(0x4B, MAPVK_VSC_TO_VK), UINT(VK_LEFT));
    EXPECT_EQ(MapVirtualKey(0x36, MAPVK_VSC_TO_VK), UINT(VK_SHIFT));
    // The round trip fails if two letters share a scan code or one has none.
    for (int vk = 'A'; vk <= 'Z'; ++vk)
        EXPECT_EQ(MapVirtualKey(MapVirtualKey(UINT(vk), MAPVK_VK_TO_VSC), MAPVK_VSC_TO_VK), UINT(vk)) << vk;
    EXPECT_EQ(MapVirtualKey('A', MAPVK_VK_TO_CHAR), UINT('A'));
    EXPECT_EQ(MapVirtualKey(VK_OEM_MINUS, MAPVK_VK_TO_CHAR), UINT('-'));
    EXPECT_EQ(MapVirtualKey(VK_F4, MAPVK_VK_TO_CHAR), 0u);
    EXPECT_EQ(MapVirtualKeyEx('A', MAPVK_VK_TO_CHAR, LayoutRussian()),
              UINT(static_cast<unsigned char>(Cp("Ф"_cp))));
    // 7 is not a known mapping type, and the result is zero.
    EXPECT_EQ(MapVirtualKey('A', 7), 0u);
}

TEST_F(KeyboardLayoutTest, ActivatingALayoutChangesNothingButTheTestSwitchDoes)
{
    EXPECT_EQ(GetKeyboardLayout(0), LayoutUS());
    // The return value is the previously active layout, and the next check shows that the call
    // left it in place.
    EXPECT_EQ(ActivateKeyboardLayout(LayoutRussian(), 0), LayoutUS());
    EXPECT_EQ(GetKeyboardLayout(0), LayoutUS());
    SetActiveKeyboardLayout(LayoutRussian());
    EXPECT_EQ(GetKeyboardLayout(0), LayoutRussian());
    SetActiveKeyboardLayout(HandleFromId<HKL>(0x04070407)); // unknown: ignored
    EXPECT_EQ(GetKeyboardLayout(0), LayoutRussian());

    BYTE state[256] = {};
    // The high bit of a key's entry marks it as held down.
    state[VK_SHIFT] = 0x80;
    WORD out = 0;
    // No layout is passed, so the Russian one set above applies and Shift+Q gives a capital
    // Cyrillic letter. The return value counts the characters written, hence 0 for F1 below.
    EXPECT_EQ(ToAscii('Q', 0x10, state, &out, 0), 1);
    EXPECT_EQ(out, WORD(static_cast<unsigned char>(Cp("Й"_cp))));
    EXPECT_EQ(ToAscii(VK_F1, 0x3B, state, &out, 0), 0);
}
