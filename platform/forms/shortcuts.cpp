/*
 * Converts between shortcut words, their text and shift-state sets, and reads the "&" marks of
 * captions. KeyText is the one source of key names: ShortCutToText prints them, and TextToShortCut
 * finds a key by comparing the text with the name of each code in turn, so a name added there
 * works in both directions. Nothing is stored between calls, but some of the shift-state functions
 * also read the current keyboard state.
 */
#include "platform/forms/shortcuts.h"

#include "platform/rtl/char_case.h"
#include "platform/user/keyboard_layout.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <string>

namespace
{
// The names of the keys a shortcut text spells out; letters, digits and F-keys are made up.
struct KeyName
{
    Word Key;
    std::string_view Name;
};
constexpr KeyName kKeyNames[] = {
    {VK_BACK, "BkSp"}, {VK_TAB, "Tab"},     {VK_ESCAPE, "Esc"}, {VK_RETURN, "Enter"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},  {VK_END, "End"},    {VK_HOME, "Home"},    {VK_LEFT, "Left"},
    {VK_UP, "Up"},     {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},  {VK_INSERT, "Ins"},   {VK_DELETE, "Del"},
};
constexpr std::string_view kShiftName = "Shift+";
constexpr std::string_view kCtrlName = "Ctrl+";
constexpr std::string_view kAltName = "Alt+";

// A key without a name gives an empty string, which callers take as "no such key". VK_F1 + 23 is
// F24; key 0x74 gives 0x74 - 0x70 + 1 = 5, so "F5".
AnsiString KeyText(Word key)
{
    for (const KeyName& k : kKeyNames)
        if (k.Key == key)
            return AnsiString(k.Name);
    if (key >= '0' && key <= '9')
        return AnsiString(1, char(key));
    if (key >= 'A' && key <= 'Z')
        return AnsiString(1, char(key));
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return AnsiString(1, char('0' + key - VK_NUMPAD0));
    if (key >= VK_F1 && key <= VK_F1 + 23)
        return "F" + std::to_string(key - VK_F1 + 1);
    return {};
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (AnsiUpperChar(text[i]) != AnsiUpperChar(prefix[i]))
            return false;
    return true;
}

bool SameNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && StartsWithNoCase(a, b);
}
}  // namespace

TShortCut ShortCut(Word key, TShiftState shift)
{
    // A code above 0xFF would run into the modifier bits, so it is refused. Shift+F5 becomes
    // 0x2000 | 0x74 = 0x2074; mouse buttons in the set are ignored.
    if ((key & 0xFF00) != 0)
        return scNone;
    TShortCut result = TShortCut(key & 0xFF);
    if (shift.Contains(ssShift))
        result |= scShift;
    if (shift.Contains(ssCtrl))
        result |= scCtrl;
    if (shift.Contains(ssAlt))
        result |= scAlt;
    return result;
}

void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift)
{
    key = shortCut & 0xFF;
    shift.Clear();
    if (shortCut & scShift)
        shift.Include(ssShift);
    if (shortCut & scCtrl)
        shift.Include(ssCtrl);
    if (shortCut & scAlt)
        shift.Include(ssAlt);
}

// The text does not tell the keypad from the main row: keypad 5 (0x65) is written "5", which
// TextToShortCut reads back as 0x35.
AnsiString ShortCutToText(TShortCut shortCut)
{
    const AnsiString name = KeyText(shortCut & 0xFF);
    if (name.empty())
        return {};
    AnsiString result;
    if (shortCut & scShift)
        result += kShiftName;
    if (shortCut & scCtrl)
        result += kCtrlName;
    if (shortCut & scAlt)
        result += kAltName;
    return result + name;
}

TShortCut TextToShortCut(std::string_view text)
{
    TShortCut shift = 0;
    // Modifiers are taken off the front in whatever order they stand: "ctrl+shift+f5" gathers
    // 0x4000 | 0x2000, leaves "f5" and ends as 0x6074. ShortCutToText writes that as
    // "Shift+Ctrl+F5".
    for (;;) {
        if (StartsWithNoCase(text, kShiftName)) {
            shift |= scShift;
            text.remove_prefix(kShiftName.size());
        } else if (StartsWithNoCase(text, kCtrlName)) {
            shift |= scCtrl;
            text.remove_prefix(kCtrlName.size());
        } else if (StartsWithNoCase(text, kAltName)) {
            shift |= scAlt;
            text.remove_prefix(kAltName.size());
        } else {
            break;
        }
    }
    // Covers an empty text and also modifiers without a key, such as "Ctrl+".
    if (text.empty())
        return scNone;
    for (Word key = 0x08; key <= 0xFF; ++key) {
        const AnsiString name = KeyText(key);
        // Digits name both the main row and the keypad; the main row wins, as it comes first.
        if (!name.empty() && SameNoCase(name, text))
            return TShortCut(key | shift);
    }
    return scNone;
}

TShiftState KeysToShiftState(Word keys)
{
    TShiftState result;
    if (keys & MK_SHIFT)
        result.Include(ssShift);
    if (keys & MK_CONTROL)
        result.Include(ssCtrl);
    if (keys & MK_LBUTTON)
        result.Include(ssLeft);
    if (keys & MK_RBUTTON)
        result.Include(ssRight);
    if (keys & MK_MBUTTON)
        result.Include(ssMiddle);
    // The MK_ flags have none for Alt, so it is read from the keyboard; a negative value means the
    // key is down.
    if (GetKeyState(VK_MENU) < 0)
        result.Include(ssAlt);
    return result;
}

TShiftState KeyDataToShiftState(Longint keyData)
{
    constexpr Longint kAltMask = 0x20000000;
    TShiftState result;
    if (GetKeyState(VK_SHIFT) < 0)
        result.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0)
        result.Include(ssCtrl);
    if (keyData & kAltMask)
        result.Include(ssAlt);
    return result;
}

TShiftState KeyboardStateToShiftState(const Byte* keyboardState)
{
    TShiftState result;
    // The high bit of a byte means the key is down. The low bit is the toggle state, so a plain
    // test for non-zero would be wrong here.
    if (keyboardState[VK_SHIFT] & 0x80)
        result.Include(ssShift);
    if (keyboardState[VK_CONTROL] & 0x80)
        result.Include(ssCtrl);
    if (keyboardState[VK_MENU] & 0x80)
        result.Include(ssAlt);
    if (keyboardState[VK_LBUTTON] & 0x80)
        result.Include(ssLeft);
    if (keyboardState[VK_RBUTTON] & 0x80)
        result.Include(ssRight);
    if (keyboardState[VK_MBUTTON] & 0x80)
        result.Include(ssMiddle);
    return result;
}

TShiftState KeyboardStateToShiftState()
{
    // Zeroed, so that a failed GetKeyboardState gives an empty set.
    Byte state[256] = {};
    GetKeyboardState(state);
    return KeyboardStateToShiftState(state);
}

char GetHotkey(std::string_view caption)
{
    // Stops one short of the end, so a trailing "&" marks nothing. In "&&&A" the first pair is
    // skipped and A is returned.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] != '&')
            return caption[i + 1];
        ++i;  // "&&" is a plain ampersand
    }
    return 0;
}

bool IsAccel(Word virtualKeyOrChar, std::string_view caption)
{
    const char hotkey = GetHotkey(caption);
    // A caption without a mark gives 0, which must not match a key code of zero.
    return hotkey != 0 && AnsiUpperChar(hotkey) == AnsiUpperChar(char(virtualKeyOrChar & 0xFF));
}

AnsiString StripHotkey(std::string_view caption)
{
    AnsiString result;
    // Pairs have to be read as GetHotkey reads them: "&&&A" becomes "&A", with A as the
    // accelerator. A lone "&" at the end is dropped.
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                result += '&';
                ++i;
            }
            continue;
        }
        result += caption[i];
    }
    return result;
}
