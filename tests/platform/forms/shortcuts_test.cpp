/*
 * Checks the conversions between keys, shift states, shortcut values and their texts, then the
 * reading of accelerators from captions. These are plain functions, so the tests need no window or
 * fixture, and keyboard state is passed in as made-up values.
 */
#include "platform/forms/shortcuts.h"

#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"

#include <gtest/gtest.h>

namespace
{
TEST(ShortCuts, WordsAndTextsConvertBothWays)
{
    struct Case
    {
        Word Key;
        TShiftState Shift;
        TShortCut Expected;
        const char* Text;
    };
    // A shortcut is the key code with modifier flags added above it: Enter is 13 and Ctrl adds
    // 16384, giving 16397. In the text the modifiers come in the order Shift, Ctrl, Alt.
    const Case cases[] = {
        {VK_RETURN, {ssCtrl}, 16397, "Ctrl+Enter"},
        {'A', {}, 'A', "A"},
        {VK_F5, {ssShift, ssCtrl}, VK_F5 | scShift | scCtrl, "Shift+Ctrl+F5"},
        {VK_DELETE, {ssAlt}, VK_DELETE | scAlt, "Alt+Del"},
        {VK_INSERT, {}, VK_INSERT, "Ins"},
        {'7', {ssCtrl}, '7' | scCtrl, "Ctrl+7"},
        {VK_F12, {}, VK_F12, "F12"},
        {VK_ESCAPE, {}, VK_ESCAPE, "Esc"},
        {VK_NEXT, {ssCtrl, ssAlt}, VK_NEXT | scCtrl | scAlt, "Ctrl+Alt+PgDn"},
    };
    for (const Case& c : cases) {
        const TShortCut shortCut = ShortCut(c.Key, c.Shift);
        EXPECT_EQ(shortCut, c.Expected) << c.Text;
        EXPECT_EQ(ShortCutToText(shortCut), c.Text);
        EXPECT_EQ(TextToShortCut(c.Text), c.Expected) << c.Text;
        Word key = 0;
        TShiftState shift;
        ShortCutToKey(shortCut, key, shift);
        EXPECT_EQ(key, c.Key);
        EXPECT_EQ(shift, c.Shift - TShiftState{}) << c.Text;
    }
}

TEST(ShortCuts, UnknownTextsAndKeysGiveNothing)
{
    EXPECT_EQ(TextToShortCut(""), scNone);
    // A modifier that was read correctly is not kept when the key after it is absent or unknown:
    // the whole result is scNone.
    EXPECT_EQ(TextToShortCut("Ctrl+"), scNone);
    EXPECT_EQ(TextToShortCut("Ctrl+Banana"), scNone);
    EXPECT_EQ(TextToShortCut("ctrl+shift+a"), 'A' | scCtrl | scShift) << "names ignore case";
    EXPECT_EQ(ShortCutToText(0xFF | scCtrl), "") << "a key without a name";
    EXPECT_EQ(ShortCut(0x1FF, {ssCtrl}), scNone) << "a key outside the low byte";
}

TEST(ShortCuts, MouseKeyFlagsBecomeShiftStates)
{
    EXPECT_EQ(KeysToShiftState(Word(MK_SHIFT | MK_LBUTTON)), (TShiftState{ssShift, ssLeft}));
    EXPECT_EQ(KeysToShiftState(Word(MK_CONTROL | MK_RBUTTON | MK_MBUTTON)), (TShiftState{ssCtrl, ssRight, ssMiddle}));
    Byte state[256] = {};
    // In a keyboard state array the high bit means the key is down and the low bit that it is
    // toggled on.
    state[VK_MENU] = 0x80;
    state[VK_LBUTTON] = 0x80;
    state[VK_CAPITAL] = 0x01;  // toggled only: not a modifier
    EXPECT_EQ(KeyboardStateToShiftState(state), (TShiftState{ssAlt, ssLeft}));
    // This is bit 29 of a key message's data, set while Alt is held.
    EXPECT_TRUE(KeyDataToShiftState(0x20000000).Contains(ssAlt));
}

TEST(ShortCuts, AcceleratorsComeFromTheAmpersandInCaptions)
{
    EXPECT_TRUE(IsAccel('F', "&File"));
    EXPECT_TRUE(IsAccel(Byte("ф"_cp[0]), "&Файл"_cp)) << "Cyrillic, ignoring case";
    EXPECT_FALSE(IsAccel('F', "Fi&le"));
    EXPECT_FALSE(IsAccel('A', "Save && Exit"));
    // A doubled ampersand stands for a literal one and marks nothing, so the search goes on to the
    // single one before "x". Stripping turns the pair into one and drops the single.
    EXPECT_EQ(GetHotkey("Save && E&xit"), 'x');
    EXPECT_EQ(StripHotkey("Save && E&xit"), "Save & Exit");
}
}  // namespace
