#include "platform/rtl/cp1251.h"
#include "platform/user/keyboard_layout.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/x11_private.h"

// Keys: X keysyms to virtual-key codes and CP1251 characters. The virtual key names the key's
// position (what a US keyboard prints on it), whichever layout the user has switched to, so that
// accelerators keep working in Russian; the character is what the layout types.

namespace x11 {
namespace {

// The Cyrillic keysym block 0x6c0..0x6df lists the small letters in KOI8 order; the capitals at
// 0x6e0..0x6ff follow the same order, 0x20 code points lower.
constexpr char16_t kCyrillicSmall[32] = {
    0x44E, 0x430, 0x431, 0x446, 0x434, 0x435, 0x444, 0x433, 0x445, 0x438, 0x439,
    0x43A, 0x43B, 0x43C, 0x43D, 0x43E, 0x43F, 0x44F, 0x440, 0x441, 0x442, 0x443,
    0x436, 0x432, 0x44C, 0x44B, 0x437, 0x448, 0x44D, 0x449, 0x447, 0x44A,
};

// 0x6a1..0x6bf: the letters of the other Cyrillic alphabets and the numero sign.
constexpr char16_t kCyrillicOther[31] = {
    0x452, 0x453, 0x451, 0x454, 0x455,  0x456, 0x457, 0x458, 0x459, 0x45A, 0x45B,
    0x45C, 0x491, 0x45E, 0x45F, 0x2116, 0x402, 0x403, 0x401, 0x404, 0x405, 0x406,
    0x407, 0x408, 0x409, 0x40A, 0x40B,  0x40C, 0x490, 0x40E, 0x40F,
};

struct SymbolCode
{
    KeySym Sym;
    char32_t CodePoint;
};

// Typographic keysyms that keyboard layouts put on third levels.
constexpr SymbolCode kTypographic[] = {
    {0xaa9, 0x2014},  // emdash
    {0xaaa, 0x2013},  // endash
    {0xaae, 0x2026},  // ellipsis
    {0xad0, 0x2018},  // leftsinglequotemark
    {0xad1, 0x2019},  // rightsinglequotemark
    {0xad2, 0x201C},  // leftdoublequotemark
    {0xad3, 0x201D},  // rightdoublequotemark
    {0xafe, 0x201E},  // doublelowquotemark
    {0x20ac, 0x20AC}, // EuroSign
};

// The Unicode character of a keysym, 0 when it types none.
char32_t CodePointOfKeysym(KeySym sym)
{
    if ((sym >= 0x20 && sym <= 0x7e) || (sym >= 0xa0 && sym <= 0xff))
        return char32_t(sym);
    if (sym >= 0x6c0 && sym <= 0x6df)
        return kCyrillicSmall[sym - 0x6c0];
    if (sym >= 0x6e0 && sym <= 0x6ff)
        return char32_t(kCyrillicSmall[sym - 0x6e0] - 0x20);
    if (sym >= 0x6a1 && sym <= 0x6bf)
        return kCyrillicOther[sym - 0x6a1];
    // Unicode keysyms carry the code point; the control range is not typed through them.
    if (sym >= 0x1000100 && sym <= 0x110ffff)
        return char32_t(sym - 0x1000000);
    for (const SymbolCode& s : kTypographic)
        if (s.Sym == sym)
            return s.CodePoint;
    return 0;
}

bool IsCyrillicKeysym(KeySym sym)
{
    return (sym >= 0x6a1 && sym <= 0x6ff && sym != XK_numerosign) || (sym >= 0x1000400 && sym <= 0x10004ff);
}

bool IsLatinLetterKeysym(KeySym sym)
{
    return (sym >= 'a' && sym <= 'z') || (sym >= 'A' && sym <= 'Z');
}

bool IsKeypadKeysym(KeySym sym)
{
    return sym >= XK_KP_Space && sym <= XK_KP_9;
}

struct NamedKey
{
    KeySym Sym;
    WORD Vk;
};

// Keys that type nothing, or whose key matters more than their character.
constexpr NamedKey kNamedKeys[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Clear, VK_CLEAR},
    {XK_Return, VK_RETURN},
    {XK_Pause, VK_PAUSE},
    {XK_Scroll_Lock, VK_SCROLL},
    {XK_Sys_Req, VK_SNAPSHOT},
    {XK_Escape, VK_ESCAPE},
    {XK_Delete, VK_DELETE},
    {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_Select, VK_SELECT},
    {XK_Print, VK_SNAPSHOT},
    {XK_Execute, VK_EXECUTE},
    {XK_Insert, VK_INSERT},
    {XK_Menu, VK_APPS},
    {XK_Help, VK_HELP},
    {XK_Break, VK_CANCEL},
    {XK_Num_Lock, VK_NUMLOCK},
    {XK_KP_Space, VK_SPACE},
    {XK_KP_Tab, VK_TAB},
    {XK_KP_Enter, VK_RETURN},
    {XK_KP_Home, VK_HOME},
    {XK_KP_Left, VK_LEFT},
    {XK_KP_Up, VK_UP},
    {XK_KP_Right, VK_RIGHT},
    {XK_KP_Down, VK_DOWN},
    {XK_KP_Prior, VK_PRIOR},
    {XK_KP_Next, VK_NEXT},
    {XK_KP_End, VK_END},
    {XK_KP_Begin, VK_CLEAR},
    {XK_KP_Insert, VK_INSERT},
    {XK_KP_Delete, VK_DELETE},
    {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD},
    {XK_KP_Separator, VK_SEPARATOR},
    {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, VK_DIVIDE},
    {XK_Shift_L, VK_LSHIFT},
    {XK_Shift_R, VK_RSHIFT},
    {XK_Control_L, VK_LCONTROL},
    {XK_Control_R, VK_RCONTROL},
    {XK_Caps_Lock, VK_CAPITAL},
    {XK_Shift_Lock, VK_CAPITAL},
    {XK_Alt_L, VK_LMENU},
    {XK_Alt_R, VK_RMENU},
    {XK_Meta_L, VK_LMENU},
    {XK_Meta_R, VK_RMENU},
    {XK_ISO_Level3_Shift, VK_RMENU},
    {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},
    // Shifted digits and punctuation name the key they are on, as a US keyboard lays them out.
    {XK_space, VK_SPACE},
    {XK_exclam, '1'},
    {XK_at, '2'},
    {XK_numbersign, '3'},
    {XK_dollar, '4'},
    {XK_percent, '5'},
    {XK_asciicircum, '6'},
    {XK_ampersand, '7'},
    {XK_asterisk, '8'},
    {XK_parenleft, '9'},
    {XK_parenright, '0'},
    {XK_grave, VK_OEM_3},
    {XK_asciitilde, VK_OEM_3},
    {XK_minus, VK_OEM_MINUS},
    {XK_underscore, VK_OEM_MINUS},
    {XK_equal, VK_OEM_PLUS},
    {XK_plus, VK_OEM_PLUS},
    {XK_bracketleft, VK_OEM_4},
    {XK_braceleft, VK_OEM_4},
    {XK_bracketright, VK_OEM_6},
    {XK_braceright, VK_OEM_6},
    {XK_backslash, VK_OEM_5},
    {XK_bar, VK_OEM_5},
    {XK_semicolon, VK_OEM_1},
    {XK_colon, VK_OEM_1},
    {XK_apostrophe, VK_OEM_7},
    {XK_quotedbl, VK_OEM_7},
    {XK_comma, VK_OEM_COMMA},
    {XK_less, VK_OEM_COMMA},
    {XK_period, VK_OEM_PERIOD},
    {XK_greater, VK_OEM_PERIOD},
    {XK_slash, VK_OEM_2},
    {XK_question, VK_OEM_2},
};

} // namespace

BYTE Cp1251FromKeysym(KeySym sym)
{
    switch (sym) {
    case XK_BackSpace:
        return 8;
    case XK_Tab:
    case XK_ISO_Left_Tab:
    case XK_KP_Tab:
        return 9;
    case XK_Return:
    case XK_KP_Enter:
        return 13;
    case XK_Escape:
        return 27;
    case XK_KP_Space:
        return ' ';
    case XK_KP_Multiply:
        return '*';
    case XK_KP_Add:
        return '+';
    case XK_KP_Subtract:
        return '-';
    case XK_KP_Decimal:
        return '.';
    case XK_KP_Divide:
        return '/';
    default:
        break;
    }
    if (sym >= XK_KP_0 && sym <= XK_KP_9)
        return BYTE('0' + (sym - XK_KP_0));
    const char32_t codePoint = CodePointOfKeysym(sym);
    if (codePoint == 0)
        return 0;
    const int byte = CodePointToCp1251(codePoint);
    return byte < 0 ? 0 : BYTE(byte);
}

WORD VirtualKeyFromKeysym(KeySym sym)
{
    if (sym >= 'a' && sym <= 'z')
        return WORD(sym - 'a' + 'A');
    if ((sym >= 'A' && sym <= 'Z') || (sym >= '0' && sym <= '9'))
        return WORD(sym);
    if (sym >= XK_KP_0 && sym <= XK_KP_9)
        return WORD(VK_NUMPAD0 + (sym - XK_KP_0));
    if (sym >= XK_F1 && sym <= XK_F24)
        return WORD(VK_F1 + (sym - XK_F1));
    for (const NamedKey& key : kNamedKeys)
        if (key.Sym == sym)
            return key.Vk;
    if (IsCyrillicKeysym(sym)) {
        // A Cyrillic letter lies where the Russian layout puts it.
        const BYTE ch = Cp1251FromKeysym(sym);
        if (ch != 0) {
            const SHORT scan = VkKeyScanEx(char(ch), LayoutRussian());
            if (scan != -1)
                return WORD(scan & 0xFF);
        }
    }
    return 0;
}

bool SyncLockToggles(unsigned state, unsigned numLockMask, BYTE* keyState)
{
    bool changed = false;
    auto sync = [&](WORD vk, bool on) {
        if (((keyState[vk] & 0x01) != 0) != on) {
            keyState[vk] = BYTE(keyState[vk] ^ 0x01);
            changed = true;
        }
    };
    sync(VK_CAPITAL, (state & LockMask) != 0);
    if (numLockMask != 0)
        sync(VK_NUMLOCK, (state & numLockMask) != 0);
    return changed;
}

KeyInput TranslateKey(KeySym baseSym, KeySym typedSym, unsigned state, unsigned keycode)
{
    KeyInput key;
    // The keypad's keys change meaning with Num Lock (a digit or an arrow), so what they type names
    // them; every other key is named by its place, which the first group tells.
    const KeySym nameSym = IsKeypadKeysym(typedSym) ? typedSym : baseSym;
    key.VirtualKey = VirtualKeyFromKeysym(nameSym);
    if (key.VirtualKey == 0)
        key.VirtualKey = VirtualKeyFromKeysym(typedSym);
    const bool ctrl = (state & ControlMask) != 0;
    const bool alt = (state & Mod1Mask) != 0;
    if (key.VirtualKey == 0) {
        // No key of ours, but it may still type something (a character on a third level).
        if (!ctrl)
            key.Character = Cp1251FromKeysym(typedSym);
        return key;
    }
    // Evdev keycodes are the PC scan codes moved up by 8.
    if (keycode >= 8 && keycode < 8 + 0x80)
        key.ScanCode = WORD(keycode - 8);
    key.IsExtended = IsKeypadKeysym(typedSym) ? (typedSym == XK_KP_Enter || typedSym == XK_KP_Divide)
                                              : IsExtendedKey(key.VirtualKey);

    if (IsCyrillicKeysym(typedSym))
        key.LayoutId = kLayoutIdRussian;
    else if (IsLatinLetterKeysym(typedSym))
        key.LayoutId = kLayoutIdUS;

    if (ctrl && alt)
        return key;
    if (ctrl) {
        // Control characters come from the key, not from the layout: Ctrl+C is 3 in Russian too.
        UINT shiftState = kCtrlDown;
        if (state & ShiftMask)
            shiftState |= kShiftDown;
        char out = 0;
        if (TranslateVirtualKey(key.VirtualKey, key.ScanCode, shiftState, LayoutUS(), out))
            key.Character = BYTE(out);
        return key;
    }
    key.Character = Cp1251FromKeysym(typedSym);
    return key;
}

} // namespace x11
