/*
 * Translates between virtual keys, characters and scan codes for the US and Russian layouts.
 * Character keys live in four rows of parallel strings that are searched both ways: by key through
 * FindCharKey when typing, and by character through ScanLayout when looking up a key. ToAscii
 * packs a key state array into shift flags and hands them to TranslateVirtualKey, which
 * MapVirtualKeyEx also uses for its character mapping, while scan codes come from a table of their
 * own. Functions that take no layout work with gActiveLayout, which only SetActiveKeyboardLayout
 * changes.
 */
#include "platform/user/keyboard_layout.h"

#include "platform/rtl/ansi_string.h"

#include <array>
#include <string_view>

namespace {
// One key that types characters: its virtual key and what it makes unshifted and shifted in
// each layout. Letters are written lower case; Shift and Caps Lock work out the capital.
struct CharKey
{
    int Vk;
    char UsPlain;
    char UsShifted;
    char RuPlain;
    char RuShifted;
};

// Builds the table from rows of characters written the way the keys lie on the keyboard, so the
// Russian positions can be read against the Latin ones.
struct KeyRow
{
    // The five strings of a row must have equal length. The searches bound their index by
    // Vks.size() alone and use the same index in the other four.
    std::string_view Vks; // one byte per key: the virtual key
    std::string_view UsPlain;
    std::string_view UsShifted;
    std::string_view RuPlain;
    std::string_view RuShifted;
};

// These codes lie above 0x7F and turn negative where char is signed, so the searches cast each
// byte back through unsigned char before comparing: VK_OEM_1 is 0xBA, stored as -70, read back as
// 186.
constexpr char kVkOem1 = char(VK_OEM_1), kVkOemPlus = char(VK_OEM_PLUS), kVkOemComma = char(VK_OEM_COMMA),
               kVkOemMinus = char(VK_OEM_MINUS), kVkOemPeriod = char(VK_OEM_PERIOD), kVkOem2 = char(VK_OEM_2),
               kVkOem3 = char(VK_OEM_3), kVkOem4 = char(VK_OEM_4), kVkOem5 = char(VK_OEM_5),
               kVkOem6 = char(VK_OEM_6), kVkOem7 = char(VK_OEM_7);

// The closing 0 ends the string when KeyRow takes the array as a string_view. Without it the view
// would run past the array.
constexpr char kRowDigitsVk[] = {kVkOem3, '1', '2', '3',         '4',        '5',     '6', '7',
                                 '8',     '9', '0', kVkOemMinus, kVkOemPlus, kVkOem5, 0};
constexpr char kRowTopVk[] = {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', kVkOem4, kVkOem6, 0};
constexpr char kRowHomeVk[] = {'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', kVkOem1, kVkOem7, 0};
constexpr char kRowBottomVk[] = {'Z', 'X', 'C', 'V', 'B', 'N', 'M', kVkOemComma, kVkOemPeriod, kVkOem2, 0};

// The index must be in 0..kRowCount-1; it is not checked here. The table is built on the first
// call.
const KeyRow& Row(int index)
{
    static const KeyRow rows[] = {
        {kRowDigitsVk, "`1234567890-=\\", "~!@#$%^&*()_+|", "ё1234567890-=\\"_cpv, "Ё!\"№;%:?*()_+/"_cpv},
        {kRowTopVk, "qwertyuiop[]", "QWERTYUIOP{}", "йцукенгшщзхъ"_cpv, "ЙЦУКЕНГШЩЗХЪ"_cpv},
        {kRowHomeVk, "asdfghjkl;'", "ASDFGHJKL:\"", "фывапролджэ"_cpv, "ФЫВАПРОЛДЖЭ"_cpv},
        {kRowBottomVk, "zxcvbnm,./", "ZXCVBNM<>?", "ячсмитьбю."_cpv, "ЯЧСМИТЬБЮ,"_cpv},
    };
    return rows[index];
}

// Must equal the number of rows listed in Row().
constexpr int kRowCount = 4;

// Finds the key of vk in the rows; false for keys that are not character keys.
bool FindCharKey(int vk, CharKey& key)
{
    for (int r = 0; r < kRowCount; ++r) {
        const KeyRow& row = Row(r);
        for (std::size_t i = 0; i < row.Vks.size(); ++i)
            if (static_cast<unsigned char>(row.Vks[i]) == vk) {
                key = {vk, row.UsPlain[i], row.UsShifted[i], row.RuPlain[i], row.RuShifted[i]};
                return true;
            }
    }
    return false;
}

// A handle that is neither layout answers false here, so TranslateVirtualKey falls back to the US
// characters for it.
bool IsRussianLayout(HKL layout)
{
    return IdFromHandle(layout) == kLayoutIdRussian;
}
bool IsKnownLayout(HKL layout)
{
    return IdFromHandle(layout) == kLayoutIdUS || IdFromHandle(layout) == kLayoutIdRussian;
}

// A letter is a key whose shifted character differs from the plain one only by case: Caps Lock
// applies to those and to no punctuation.
bool IsLetterKey(int vk, bool russian)
{
    if (vk >= 'A' && vk <= 'Z')
        return true;
    if (!russian)
        return false;
    // With the 26 Latin letter keys these seven carry the 33 Russian letters: Ж, Ё, Х, Ъ, Э, Б and
    // Ю in the order tested. VK_OEM_2 is absent because it types a full stop and a comma in
    // Russian too.
    return vk == VK_OEM_1 || vk == VK_OEM_3 || vk == VK_OEM_4 || vk == VK_OEM_6 || vk == VK_OEM_7 ||
           vk == VK_OEM_COMMA || vk == VK_OEM_PERIOD;
}

HKL gActiveLayout = HandleFromId<HKL>(kLayoutIdUS);

// Set-1 scan codes of the keys, indexed by virtual key; 0 where the key has none.
struct ScanEntry
{
    int Vk;
    UINT Scan;
};
// Searched from the front in both directions, so order decides which key a shared scan code maps
// back to. 0x1D gives VK_CONTROL because it precedes VK_LCONTROL, and 0x35 gives VK_OEM_2 rather
// than VK_DIVIDE.
constexpr ScanEntry kScanCodes[] = {
    {VK_ESCAPE, 0x01},
    {'1', 0x02},
    {'2', 0x03},
    {'3', 0x04},
    {'4', 0x05},
    {'5', 0x06},
    {'6', 0x07},
    {'7', 0x08},
    {'8', 0x09},
    {'9', 0x0A},
    {'0', 0x0B},
    {VK_OEM_MINUS, 0x0C},
    {VK_OEM_PLUS, 0x0D},
    {VK_BACK, 0x0E},
    {VK_TAB, 0x0F},
    {'Q', 0x10},
    {'W', 0x11},
    {'E', 0x12},
    {'R', 0x13},
    {'T', 0x14},
    {'Y', 0x15},
    {'U', 0x16},
    {'I', 0x17},
    {'O', 0x18},
    {'P', 0x19},
    {VK_OEM_4, 0x1A},
    {VK_OEM_6, 0x1B},
    {VK_RETURN, 0x1C},
    {VK_CONTROL, 0x1D},
    {'A', 0x1E},
    {'S', 0x1F},
    {'D', 0x20},
    {'F', 0x21},
    {'G', 0x22},
    {'H', 0x23},
    {'J', 0x24},
    {'K', 0x25},
    {'L', 0x26},
    {VK_OEM_1, 0x27},
    {VK_OEM_7, 0x28},
    {VK_OEM_3, 0x29},
    {VK_SHIFT, 0x2A},
    {VK_OEM_5, 0x2B},
    {'Z', 0x2C},
    {'X', 0x2D},
    {'C', 0x2E},
    {'V', 0x2F},
    {'B', 0x30},
    {'N', 0x31},
    {'M', 0x32},
    {VK_OEM_COMMA, 0x33},
    {VK_OEM_PERIOD, 0x34},
    {VK_OEM_2, 0x35},
    {VK_MULTIPLY, 0x37},
    {VK_MENU, 0x38},
    {VK_SPACE, 0x39},
    {VK_CAPITAL, 0x3A},
    {VK_F1, 0x3B},
    {VK_F2, 0x3C},
    {VK_F3, 0x3D},
    {VK_F4, 0x3E},
    {VK_F5, 0x3F},
    {VK_F6, 0x40},
    {VK_F7, 0x41},
    {VK_F8, 0x42},
    {VK_F9, 0x43},
    {VK_F10, 0x44},
    {VK_NUMLOCK, 0x45},
    {VK_SCROLL, 0x46},
    // The navigation block shares its scan codes with the numeric pad (it sends them extended);
    // listed first, it is what a scan code maps back to.
    {VK_HOME, 0x47},
    {VK_UP, 0x48},
    {VK_PRIOR, 0x49},
    {VK_LEFT, 0x4B},
    {VK_RIGHT, 0x4D},
    {VK_END, 0x4F},
    {VK_DOWN, 0x50},
    {VK_NEXT, 0x51},
    {VK_INSERT, 0x52},
    {VK_DELETE, 0x53},
    {VK_NUMPAD7, 0x47},
    {VK_NUMPAD8, 0x48},
    {VK_NUMPAD9, 0x49},
    {VK_SUBTRACT, 0x4A},
    {VK_NUMPAD4, 0x4B},
    {VK_NUMPAD5, 0x4C},
    {VK_NUMPAD6, 0x4D},
    {VK_ADD, 0x4E},
    {VK_NUMPAD1, 0x4F},
    {VK_NUMPAD2, 0x50},
    {VK_NUMPAD3, 0x51},
    {VK_NUMPAD0, 0x52},
    {VK_DECIMAL, 0x53},
    {VK_OEM_102, 0x56},
    {VK_F11, 0x57},
    {VK_F12, 0x58},
    {VK_LWIN, 0x5B},
    {VK_RWIN, 0x5C},
    {VK_APPS, 0x5D},
    {VK_DIVIDE, 0x35},
    {VK_LSHIFT, 0x2A},
    {VK_RSHIFT, 0x36},
    {VK_LCONTROL, 0x1D},
    {VK_RCONTROL, 0x1D},
    {VK_LMENU, 0x38},
    {VK_RMENU, 0x38},
};

// Keys that type the same character in every layout and with any Shift.
bool FixedCharacter(int vk, UINT shiftState, bool russian, char& out)
{
    const bool ctrl = (shiftState & kCtrlDown) != 0;
    switch (vk) {
    case VK_BACK:
        out = ctrl ? char(0x7F) : char(0x08);
        return true;
    case VK_TAB:
        // Ctrl+Tab types nothing: ControlCharacter, tried next, has no entry for Tab either.
        if (ctrl)
            return false;
        out = '\t';
        return true;
    case VK_RETURN:
        out = ctrl ? '\n' : '\r';
        return true;
    case VK_ESCAPE:
        out = char(0x1B);
        return true;
    case VK_SPACE:
        out = ' ';
        return true;
    case VK_CANCEL:
        if (!ctrl)
            return false;
        out = char(0x03);
        return true;
    default:
        break;
    }
    // The numeric pad makes no character with Ctrl. The keys above had to be handled first,
    // because most of them do answer with Ctrl held.
    if (ctrl)
        return false;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        if ((shiftState & kNumLockOn) == 0)
            return false;
        out = char('0' + (vk - VK_NUMPAD0));
        return true;
    }
    switch (vk) {
    case VK_MULTIPLY:
        out = '*';
        return true;
    case VK_ADD:
        out = '+';
        return true;
    case VK_SUBTRACT:
        out = '-';
        return true;
    case VK_DIVIDE:
        out = '/';
        return true;
    case VK_DECIMAL:
        // Only the digits and the decimal key depend on Num Lock; the four operators type in
        // either state.
        if ((shiftState & kNumLockOn) == 0)
            return false;
        // The Russian layout's pad types the decimal comma of the locale.
        out = russian ? ',' : '.';
        return true;
    default:
        return false;
    }
}

// Ctrl with a character key: letters give 1..26 by their Latin key; the bracket keys give the
// three control characters the US layout assigns them, in either layout.
bool ControlCharacter(int vk, UINT shiftState, char& out)
{
    // Tested before Shift, so Ctrl+C and Ctrl+Shift+C both give 'C' - 'A' + 1 = 3.
    if (vk >= 'A' && vk <= 'Z') {
        out = char(vk - 'A' + 1);
        return true;
    }
    if (shiftState & kShiftDown) {
        if (vk == '2') {
            // The character is 0 but the answer is true, so callers must go by the result and not
            // by the character.
            out = char(0x00);
            return true;
        }
        if (vk == '6') {
            out = char(0x1E);
            return true;
        }
        if (vk == VK_OEM_MINUS) {
            out = char(0x1F);
            return true;
        }
        return false;
    }
    if (vk == VK_OEM_4) {
        out = char(0x1B);
        return true;
    }
    if (vk == VK_OEM_5) {
        out = char(0x1C);
        return true;
    }
    if (vk == VK_OEM_6) {
        out = char(0x1D);
        return true;
    }
    return false;
}

// Answers the key in the low byte, with 0x100 added when Shift is needed: in the US layout '1'
// gives 0x31 and '!' gives 0x131. Capitals count as shifted, and Caps Lock plays no part. -1 means
// the layout has no key for the character.
SHORT ScanLayout(char ch, bool russian)
{
    for (int r = 0; r < kRowCount; ++r) {
        const KeyRow& row = Row(r);
        for (std::size_t i = 0; i < row.Vks.size(); ++i) {
            const int vk = static_cast<unsigned char>(row.Vks[i]);
            const char plain = russian ? row.RuPlain[i] : row.UsPlain[i];
            const char shifted = russian ? row.RuShifted[i] : row.UsShifted[i];
            if (ch == plain)
                return SHORT(vk);
            if (ch == shifted)
                return SHORT(0x100 | vk);
        }
    }
    return -1;
}
} // namespace

HKL GetKeyboardLayout(DWORD /*threadId*/)
{
    return gActiveLayout;
}

HKL ActivateKeyboardLayout(HKL /*layout*/, UINT /*flags*/)
{
    return gActiveLayout;
}

void SetActiveKeyboardLayout(HKL layout)
{
    if (IsKnownLayout(layout))
        gActiveLayout = layout;
}

bool TranslateVirtualKey(int vk, UINT /*scanCode*/, UINT shiftState, HKL layout, char& out)
{
    const bool russian = IsRussianLayout(layout);
    const bool ctrl = (shiftState & kCtrlDown) != 0;
    if (ctrl && (shiftState & kAltDown))
        return false;
    // Must come before the Ctrl branch, which would otherwise answer false for Ctrl+Enter and
    // Ctrl+Backspace.
    if (FixedCharacter(vk, shiftState, russian, out))
        return true;
    if (ctrl)
        return ControlCharacter(vk, shiftState, out);
    CharKey key{};
    if (!FindCharKey(vk, key))
        return false;
    bool shifted = (shiftState & kShiftDown) != 0;
    // Caps Lock inverts Shift instead of adding to it, so both together type a small letter. With
    // Caps Lock alone VK_OEM_COMMA gives a capital Б in Russian but still a comma in the US
    // layout.
    if ((shiftState & kCapsLockOn) && IsLetterKey(vk, russian))
        shifted = !shifted;
    if (russian)
        out = shifted ? key.RuShifted : key.RuPlain;
    else
        out = shifted ? key.UsShifted : key.UsPlain;
    return true;
}

int ToAscii(UINT vk, UINT scanCode, const BYTE* keyState, WORD* out, UINT /*flags*/)
{
    // On every path that answers 0, *out is left untouched.
    if (keyState == nullptr || out == nullptr || vk > 0xFF)
        return 0;
    UINT shiftState = 0;
    // Held keys are read from bit 0x80 and locks from bit 0x01. Only the generic Shift, Ctrl and
    // Alt entries are looked at, so the caller has to fill those and not just the left and right
    // ones.
    if (keyState[VK_SHIFT] & 0x80)
        shiftState |= kShiftDown;
    if (keyState[VK_CONTROL] & 0x80)
        shiftState |= kCtrlDown;
    if (keyState[VK_MENU] & 0x80)
        shiftState |= kAltDown;
    if (keyState[VK_CAPITAL] & 0x01)
        shiftState |= kCapsLockOn;
    if (keyState[VK_NUMLOCK] & 0x01)
        shiftState |= kNumLockOn;
    char ch = 0;
    if (!TranslateVirtualKey(int(vk), scanCode, shiftState, gActiveLayout, ch))
        return 0;
    *out = WORD(static_cast<unsigned char>(ch));
    return 1;
}

SHORT VkKeyScanEx(char ch, HKL layout)
{
    switch (ch) {
    case '\b':
        return SHORT(VK_BACK);
    case '\t':
        return SHORT(VK_TAB);
    case '\r':
        return SHORT(VK_RETURN);
    // The reverse of FixedCharacter, where Ctrl+Enter types a line feed.
    case '\n':
        return SHORT(0x200 | VK_RETURN);
    case char(0x1B):
        return SHORT(VK_ESCAPE);
    case ' ':
        return SHORT(VK_SPACE);
    default:
        break;
    }
    const auto byte = static_cast<unsigned char>(ch);
    // Backspace, Tab, line feed and carriage return also lie in 1..26, so the switch must take
    // them first. The rest become Ctrl with a letter: 3 gives 0x200 | 0x43, which is Ctrl+C.
    if (byte >= 1 && byte <= 26)
        return SHORT(0x200 | ('A' + byte - 1));
    // Checked only now, so the layout-independent answers above hold for an unknown handle too.
    if (!IsKnownLayout(layout))
        return -1;
    return ScanLayout(ch, IsRussianLayout(layout));
}

SHORT VkKeyScan(char ch)
{
    const SHORT own = VkKeyScanEx(ch, gActiveLayout);
    if (own != -1)
        return own;
    // With the US layout active 'ф' is not found above, and the Russian rows then give the 'A'
    // key.
    return VkKeyScanEx(ch, IsRussianLayout(gActiveLayout) ? LayoutUS() : LayoutRussian());
}

UINT MapVirtualKeyEx(UINT code, UINT mapType, HKL layout)
{
    switch (mapType) {
    case MAPVK_VK_TO_VSC:
        for (const ScanEntry& e : kScanCodes)
            if (UINT(e.Vk) == code)
                return e.Scan;
        return 0;
    case MAPVK_VSC_TO_VK:
        // The table holds this code only as VK_RSHIFT; answering here makes both Shift keys map
        // back to the generic VK_SHIFT.
        if (code == 0x36)
            return VK_SHIFT;
        for (const ScanEntry& e : kScanCodes)
            if (e.Scan == code)
                return UINT(e.Vk);
        return 0;
    case MAPVK_VK_TO_CHAR: {
        if (code > 0xFF)
            return 0;
        const int vk = int(code);
        char ch = 0;
        const bool russian = IsRussianLayout(layout);
        // Letter keys are asked with Shift to get the capital. Other keys are asked with Num Lock
        // on, without which the pad digits and the decimal key would answer 0.
        if (IsLetterKey(vk, russian)) {
            if (!TranslateVirtualKey(vk, 0, kShiftDown, layout, ch))
                return 0;
        } else if (!TranslateVirtualKey(vk, 0, kNumLockOn, layout, ch)) {
            return 0;
        }
        // Goes through unsigned char so that a Cyrillic byte above 0x7F is not sign-extended into
        // a huge UINT.
        return static_cast<unsigned char>(ch);
    }
    default:
        return 0;
    }
}

UINT MapVirtualKey(UINT code, UINT mapType)
{
    return MapVirtualKeyEx(code, mapType, gActiveLayout);
}
UINT MapVirtualKeyA(UINT code, UINT mapType)
{
    return MapVirtualKeyEx(code, mapType, gActiveLayout);
}

bool IsExtendedKey(int vk)
{
    // Needs the side-specific codes: VK_RCONTROL and VK_RMENU answer true, while the generic
    // VK_CONTROL and VK_MENU answer false.
    switch (vk) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_RCONTROL:
    case VK_RMENU:
    case VK_APPS:
    case VK_LWIN:
    case VK_RWIN:
    case VK_DIVIDE:
    case VK_SNAPSHOT:
        return true;
    default:
        return false;
    }
}
